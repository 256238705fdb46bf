/*
 * Turns the control tab's request signals into device commands run through session_.run. It also
 * mirrors the session's busy state and loaded definitions on the tab.
 */
#include "app/controlcontroller.h"

#include "app/controltab.h"
#include "session/session.h"

ControlController::ControlController(ControlTab &tab, Session &session, QObject *parent)
    : QObject(parent), tab_(tab), session_(session)
{
    DeviceActions &device = session.device();
    // bind wraps the work of each parameterless request in session_.run. Setting the state needs
    // the chosen item, so it is connected separately below.
    auto bind = [this](void (ControlTab::*request)(), std::function<void()> work) {
        connect(&tab_, request, this, [this, work = std::move(work)] { session_.run(work); });
    };
    bind(&ControlTab::readStatusRequested, [&device] { device.ReadStatus(); });
    connect(&tab_, &ControlTab::setStatusRequested, this,
            [this, &device](int item) { session_.run([&device, item] { device.SetStatus(item); }); });
    bind(&ControlTab::readSignalRequested, [&device] { device.ReadSignal(); });
    bind(&ControlTab::readClockRequested, [&device] { device.ReadClock(); });
    bind(&ControlTab::setClockRequested, [&device] { device.SetClock(); });
    bind(&ControlTab::readVersionRequested, [&device] { device.ReadVersion(); });

    connect(&session_, &Session::busyChanged, &tab_, &ControlTab::setLinkBusy);
    connect(&session_, &Session::definitionLoaded, this, [this](const DefinitionLoadResult &loaded) {
        // A definition without a TCP address leaves the signal button's visibility as it was.
        if (loaded.tcpConfigIP)
            tab_.setSignalReadVisible(loaded.signalButtonVisible());
    });
    tab_.setLinkBusy(session_.busy());
}

void ControlController::windowActivated()
{
    // When family7000() is true the status read is made unavailable; nothing in this class makes
    // it available again.
    if (session_.family7000())
        tab_.setStatusReadAvailable(false);
}
