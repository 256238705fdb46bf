#pragma once

#include "core/eventloopwaiter.h"
#include "session/session.h"

#include <QMainWindow>
#include <memory>

class Dialogs;
class WindowFrontend;

// The main window: composes the views (menu, page tabs with the four tabs, log pane, status
// bar), the session and one controller per view, which binds the view to the session. It
// decides nothing itself; cross-view effects travel as the session's signals.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(Dialogs &dialogs, QWidget *parent = nullptr);
    ~MainWindow() override;

    Session &session() { return *session_; }
    WindowFrontend &frontend() { return *frontend_; }

private:
    void placeOnScreen();

    EventLoopWaiter waiter_;
    std::unique_ptr<WindowFrontend> frontend_;
    std::unique_ptr<Session> session_;
};
