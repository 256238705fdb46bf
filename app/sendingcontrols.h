#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QAction;
class QWidget;
class Session;

// The controls that send, or change what a running exchange works on. Each is registered once,
// where it is wired; it is enabled when its own condition holds and nothing runs on the link.
class SendingControls : public QObject
{
    Q_OBJECT
public:
    SendingControls(Session &session, QObject *parent = nullptr);

    // A click runs the work through the session's one-action guard.
    void bind(QAbstractButton *button, std::function<void()> work);
    void bind(QAction *action, std::function<void()> work);
    // A control that runs its work through the guard itself (a list that reopens the port,
    // the tab bar), or one that has no work yet and stays off (available false).
    void add(QObject *control, bool available = true);
    // The control's own condition, beside the link being free.
    void setAvailable(QObject *control, bool available);

private:
    void refresh();

    Session &session_;
    QHash<QObject *, bool> controls_;
};
