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
    WindowFrontend &ui = window.frontend();
    connect(window.CentreListen, &QAction::toggled, this, &DataCentreWiring::setListening);
    connect(&listener_, &DataCentreListener::connected, this,
            [&ui](const QString &peer) { ui.addLog(CentreLabel + QStringLiteral("连接：") + peer); });
    connect(&listener_, &DataCentreListener::disconnected, this,
            [&ui](const QString &peer) { ui.addLog(CentreLabel + QStringLiteral("断开：") + peer); });
    connect(&listener_, &DataCentreListener::received, this,
            [&ui](const QString &peer, const QByteArray &bytes) {
                ui.addLog(CentreLabel + DataCentreLine(peer, bytes));
            });
}

void DataCentreWiring::setListening(bool on)
{
    WindowFrontend &ui = window_.frontend();
    window_.CentrePort->setEnabled(!on);
    if (!on) {
        listener_.close();
        ui.addLog(CentreLabel + QStringLiteral("监听已停止"));
        return;
    }
    if (listener_.listen(QHostAddress::Any, quint16(window_.CentrePort->value()))) {
        ui.addLog(CentreLabel + QStringLiteral("正在监听 ") + listener_.address());
        return;
    }
    ui.addLog(CentreLabel + QStringLiteral("监听失败：") + listener_.errorText());
    const QSignalBlocker quiet(window_.CentreListen);
    window_.CentreListen->setChecked(false);
    window_.CentrePort->setEnabled(true);
}
