#pragma once

#include <QObject>

class ExtendedTab;
class Frontend;
class Session;

// Binds the extended table's tab to the session: its table, reading and writing it.
class ExtendedController : public QObject
{
    Q_OBJECT
public:
    ExtendedController(ExtendedTab &tab, Session &session, Frontend &ui, QObject *parent = nullptr);
};
