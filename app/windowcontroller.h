#pragma once

#include <QObject>

class QTimer;
class QWidget;
class Session;
class WindowFrontend;

// The main window's own life, bound to the session: the script loaded at start, the start-up
// reload of the last file, the receive poll, the caption a definition file gives, activation,
// and a close that waits for the running action to unwind.
class WindowController : public QObject
{
    Q_OBJECT
public:
    WindowController(QWidget &window, Session &session, WindowFrontend &frontend, QObject *parent = nullptr);

Q_SIGNALS:
    // The window is up (100 ms after it was built): the slow start-up work may run.
    void started();
    // The window became the active one.
    void activated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadScript();
    // Arms the one-shot receive poll unless it is armed already or the program is closing.
    void armReceivePoll();
    void pollReceived();
    // True when the window may close now; otherwise it closes once the action has unwound.
    bool mayClose();

    QWidget &window_;
    Session &session_;
    WindowFrontend &frontend_;
    QTimer *receivePoll_;
    QTimer *startUp_;
    bool closePending_ = false;
};
