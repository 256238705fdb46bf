#pragma once

#include <QObject>

class Session;
class StatusBarView;

// Binds the main status bar to the session: the port's state, and where a long action stands.
// The result panel is the frontend's.
class StatusBarController : public QObject
{
    Q_OBJECT
public:
    StatusBarController(StatusBarView &bar, Session &session, QObject *parent = nullptr);
};
