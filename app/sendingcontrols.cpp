/*
 * Keeps each registered control's own availability and enables the control only when that holds
 * and the link is not busy; each change re-applies all controls.
 */
#include "app/sendingcontrols.h"

#include <QAction>
#include <QWidget>

SendingControls::SendingControls(QObject *parent) : QObject(parent) {}

void SendingControls::add(QObject *control, bool available)
{
    controls_.insert(control, available);
    // A destroyed control is dropped so later refreshes never touch it.
    connect(control, &QObject::destroyed, this, [this, control] { controls_.remove(control); });
    refresh();
}

void SendingControls::setAvailable(QObject *control, bool available)
{
    controls_[control] = available;
    refresh();
}

void SendingControls::setLinkBusy(bool busy)
{
    busy_ = busy;
    refresh();
}

void SendingControls::refresh()
{
    for (auto it = controls_.cbegin(); it != controls_.cend(); ++it) {
        const bool enabled = !busy_ && it.value();
        // Keys that are neither widgets nor actions are kept but left as they are.
        if (auto *widget = qobject_cast<QWidget *>(it.key()))
            widget->setEnabled(enabled);
        else if (auto *action = qobject_cast<QAction *>(it.key()))
            action->setEnabled(enabled);
    }
}
