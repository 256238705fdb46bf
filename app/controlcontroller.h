#pragma once

#include <QObject>

class ControlTab;
class Session;

// Binds the control-mode tab to the session's device commands.
class ControlController : public QObject
{
    Q_OBJECT
public:
    ControlController(ControlTab &tab, Session &session, QObject *parent = nullptr);

    // The window became active: the device family known by now decides whether the state
    // can be read.
    void windowActivated();

private:
    ControlTab &tab_;
    Session &session_;
};
