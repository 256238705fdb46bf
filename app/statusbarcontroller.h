#pragma once

#include <QObject>

class Frontend;
class Session;
class StatusBarView;

// Binds the main status bar to the session: the port's state, and where a long action stands.
// The result panel is the frontend's. A text cut short in a panel goes whole into the log pane.
class StatusBarController : public QObject
{
    Q_OBJECT
public:
    StatusBarController(StatusBarView &bar, Session &session, Frontend &frontend, QObject *parent = nullptr);
};
