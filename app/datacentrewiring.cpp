/*
 * Wires the window's CentreListen action to the session's data-centre listener on the port in
 * CentrePort. The session's connect, disconnect and receive signals become log lines that all
 * begin with CentreLabel. The port box is locked while listening, so the port shown stays the one
 * in use.
 */
#include "app/datacentrewiring.h"

#include "app/mainwindow.h"
#include "app/windowfrontend.h"

#include <QAction>
#include <QSignalBlocker>
#include <QSpinBox>

namespace
{
const QString CentreLabel = QStringLiteral("数据中心 ");
} // namespace

DataCentreWiring::DataCentreWiring(MainWindow &window, QObject *parent) : QObject(parent), window_(window)
{
    // The frontend is captured by reference, so these connections rely on the window's frontend
    // outliving this object, which is the context that ends them.
    WindowFrontend &ui = window.frontend();
    Session &session = window.session();
    connect(window.CentreListen, &QAction::toggled, this, &DataCentreWiring::setListening);
    connect(&session, &Session::centreConnected, this,
            [&ui](const QString &peer) { ui.addLog(CentreLabel + QStringLiteral("连接：") + peer); });
    connect(&session, &Session::centreDisconnected, this,
            [&ui](const QString &peer) { ui.addLog(CentreLabel + QStringLiteral("断开：") + peer); });
    connect(&session, &Session::centreReceived, this, [&ui](const QString &peer, const QByteArray &bytes) {
        ui.addLog(CentreLabel + DataCentreLine(peer, bytes));
    });
}

void DataCentreWiring::setListening(bool on)
{
    WindowFrontend &ui = window_.frontend();
    Session &session = window_.session();
    window_.CentrePort->setEnabled(!on);
    if (!on) {
        session.StopCentreListener();
        ui.addLog(CentreLabel + QStringLiteral("监听已停止"));
        return;
    }
    const CentreListening started = session.StartCentreListener(quint16(window_.CentrePort->value()));
    if (started.listening) {
        ui.addLog(CentreLabel + QStringLiteral("正在监听 ") + started.address);
        return;
    }
    ui.addLog(CentreLabel + QStringLiteral("监听失败：") + started.error);
    // The blocker keeps the untick below from re-entering setListening through toggled, which
    // would stop a listener that never started and log that it stopped.
    const QSignalBlocker quiet(window_.CentreListen);
    window_.CentreListen->setChecked(false);
    window_.CentrePort->setEnabled(true);
}
