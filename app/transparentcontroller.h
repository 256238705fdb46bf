#pragma once

#include <QObject>

class Session;
class TransparentTab;

// Binds the transparent test's tab to the session: the send, the counters, the hex view.
class TransparentController : public QObject
{
    Q_OBJECT
public:
    TransparentController(TransparentTab &tab, Session &session, QObject *parent = nullptr);
};
