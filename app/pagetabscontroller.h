#pragma once

#include <QObject>

class Frontend;
class PageTabs;
class Session;

// Binds the page tabs to the session: showing a page switches the device to its channel, and
// the extended table's page shows while an extended file is loaded. Over the TCP connection
// no channel switch reaches the device; showing the extended page then says so, once for each
// connection.
class PageTabsController : public QObject
{
    Q_OBJECT
public:
    PageTabsController(PageTabs &tabs, Session &session, Frontend &ui, QObject *parent = nullptr);

private:
    void tellChannelNotSwitched();

    Session &session_;
    Frontend &ui_;
    bool toldThisConnection_ = false;
};
