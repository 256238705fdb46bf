#pragma once

#include <QObject>

class PageTabs;
class Session;

// Binds the page tabs to the session: showing a page switches the device to its channel, and
// the extended table's page shows while an extended file is loaded.
class PageTabsController : public QObject
{
    Q_OBJECT
public:
    PageTabsController(PageTabs &tabs, Session &session, QObject *parent = nullptr);
};
