#include "app/windowcontroller.h"

#include "app/apptexts.h"
#include "app/windowfrontend.h"
#include "session/session.h"

#include <QCloseEvent>
#include <QTimer>
#include <QWidget>

namespace
{
constexpr int StartupReloadDelayMs = 100;
} // namespace

WindowController::WindowController(QWidget &window, Session &session, WindowFrontend &frontend,
                                   QObject *parent)
    : QObject(parent), window_(window), session_(session), frontend_(frontend),
      receivePoll_(new QTimer(this)), startUp_(new QTimer(this))
{
    receivePoll_->setObjectName(QStringLiteral("Timer1"));
    receivePoll_->setInterval(ReceivePollIntervalMs);
    receivePoll_->setSingleShot(true); // armed by arriving bytes: no polling while nothing comes in
    connect(receivePoll_, &QTimer::timeout, this, &WindowController::pollReceived);
    connect(&session_, &Session::receivePending, this, &WindowController::armReceivePoll);

    // Asking the system for its serial ports and reloading the last file wait until the
    // window is up.
    startUp_->setObjectName(QStringLiteral("Timer3"));
    startUp_->setInterval(StartupReloadDelayMs);
    startUp_->setSingleShot(true);
    connect(startUp_, &QTimer::timeout, this, [this] {
        Q_EMIT started();
        session_.run([this] { session_.ReloadLastFile(); }); // a failed reload stays silent
    });

    connect(&session_, &Session::definitionLoaded, this, [this](const DefinitionLoadResult &loaded) {
        if (!loaded.windowTitle.isEmpty())
            window_.setWindowTitle(loaded.windowTitle);
    });
    connect(&session_, &Session::busyChanged, this, [this](bool busy) {
        if (!busy && closePending_) {
            closePending_ = false;
            QTimer::singleShot(0, &window_, &QWidget::close);
        }
    });
    window_.installEventFilter(this);

    loadScript();
    startUp_->start();
}

void WindowController::loadScript()
{
    // The program-wide state starts fresh; only the script is loaded here.
    QString reason;
    if (session_.LoadScript(ScriptPath, &reason))
        return;
    const QString text = tr("无法读取脚本文件 %1：%2\n没有脚本，设备命令无法执行。").arg(ScriptPath, reason);
    frontend_.addLog(text);
    // The window stays usable; the box comes once the window is on screen behind it.
    QTimer::singleShot(0, this, [this, text] { frontend_.showError(text); });
}

void WindowController::armReceivePoll()
{
    if (!receivePoll_->isActive() && !session_.closing())
        receivePoll_->start();
}

void WindowController::pollReceived()
{
    session_.PollReceived(); // the counters arrive as the session's countersChanged
    // The collector owned the link: look again once it is done.
    if (session_.ReceivePollDue())
        armReceivePoll();
}

bool WindowController::mayClose()
{
    session_.BeginClosing();
    if (session_.busy()) {
        // The running action's wait ends at its next step; close once it has unwound.
        closePending_ = true;
        return false;
    }
    receivePoll_->stop();
    startUp_->stop();
    return true;
}

bool WindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &window_)
        return false;
    switch (event->type()) {
    case QEvent::ActivationChange:
        if (window_.isActiveWindow()) {
            Q_EMIT activated();
            armReceivePoll();
        }
        break;
    case QEvent::Show:
        // A window that is shown but never activated (no window manager) still polls.
        armReceivePoll();
        break;
    case QEvent::Close:
        if (!mayClose()) {
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
