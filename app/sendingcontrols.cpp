#include "app/sendingcontrols.h"

#include "session/session.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

SendingControls::SendingControls(Session &session, QObject *parent) : QObject(parent), session_(session)
{
    connect(&session_, &Session::busyChanged, this, &SendingControls::refresh);
}

void SendingControls::bind(QAbstractButton *button, std::function<void()> work)
{
    connect(button, &QAbstractButton::clicked, this, [this, work = std::move(work)] { session_.run(work); });
    add(button);
}

void SendingControls::bind(QAction *action, std::function<void()> work)
{
    connect(action, &QAction::triggered, this, [this, work = std::move(work)] { session_.run(work); });
    add(action);
}

void SendingControls::add(QObject *control, bool available)
{
    controls_.insert(control, available);
    connect(control, &QObject::destroyed, this, [this, control] { controls_.remove(control); });
    refresh();
}

void SendingControls::setAvailable(QObject *control, bool available)
{
    controls_[control] = available;
    refresh();
}

void SendingControls::refresh()
{
    const bool idle = !session_.busy();
    for (auto it = controls_.cbegin(); it != controls_.cend(); ++it) {
        if (auto *widget = qobject_cast<QWidget *>(it.key()))
            widget->setEnabled(idle && it.value());
        else if (auto *action = qobject_cast<QAction *>(it.key()))
            action->setEnabled(idle && it.value());
    }
}
