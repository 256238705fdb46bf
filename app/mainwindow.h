#pragma once

#include "core/eventloopwaiter.h"
#include "session/session.h"

#include <QMainWindow>
#include <memory>

class AccessField;
class CommsTab;
class ControlTab;
class Dialogs;
class ExtendedTab;
class LogPane;
class QAction;
class QLabel;
class QSpinBox;
class QTabWidget;
class QTimer;
class SendingControls;
class TransparentTab;
class WindowFrontend;

// The main window: lays out the tabs, log pane, menu and status bar, and hands the person's
// actions to the core. The work itself lives in the core libraries.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(Dialogs &dialogs, QWidget *parent = nullptr);
    ~MainWindow() override;

    Session &session() { return *session_; }
    WindowFrontend &frontend() { return *frontend_; }
    SendingControls &sending() { return *sending_; }
    // Arms the one-shot receive poll unless it is armed already or the program is closing.
    void startReceivePoll();

    QTabWidget *PageControl1 = nullptr;
    CommsTab *TabSheet1 = nullptr;
    TransparentTab *TabSheet2 = nullptr;
    ControlTab *TabSheet3 = nullptr;
    ExtendedTab *TabSheet5 = nullptr;
    LogPane *Memo1 = nullptr;
    AccessField *MaskEdit3 = nullptr;
    QLabel *StatusPanels[4] = {};
    QLabel *ProgressPanel = nullptr; // where a long write stands; shown only while it runs

    QAction *N1 = nullptr;  // 恢复出厂默认设置
    QAction *N6 = nullptr;  // 复位设备
    QAction *N5 = nullptr;  // 调入参数文件
    QAction *ba1 = nullptr; // 保存参数文件
    QAction *N4 = nullptr;  // 批量写参数
    QAction *N7 = nullptr;  // 与设备参数比较: lists the rows the device holds otherwise
    QAction *N3 = nullptr;  // 自动获取参数

    QTimer *Timer1 = nullptr; // the receive poll, 100 ms after bytes arrive
    QTimer *Timer3 = nullptr; // the one-shot start-up reload

    // The "数据中心监听" menu: the port to listen on, and the switch.
    QSpinBox *CentrePort = nullptr;
    QAction *CentreListen = nullptr;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Layout: widgets only.
    void buildMenu();
    void buildCentreMenu();
    QWidget *buildCentre();
    void buildStatusBar();
    void placeOnScreen();

    // Timers: the receive poll runs when bytes arrive, and once at showing and activation.
    void buildTimers();

    void FormCreate();
    void FormActivate();

    // Wiring: each control to the session operation it runs (the *Wiring classes).
    void wire();
    void onBusyChanged(bool busy);

    Dialogs &dialogs_;
    EventLoopWaiter waiter_;
    std::unique_ptr<WindowFrontend> frontend_;
    std::unique_ptr<Session> session_;
    SendingControls *sending_ = nullptr;
    bool closePending_ = false;
};
