#include "app/datacentrecontroller.h"

#include "app/mainmenu.h"
#include "session/session.h"

namespace
{
const QString CentreLabel = QStringLiteral("数据中心 ");
} // namespace

DataCentreController::DataCentreController(MainMenu &menu, Session &session, Frontend &frontend,
                                           QObject *parent)
    : QObject(parent), menu_(menu), session_(session), frontend_(frontend)
{
    connect(&menu_, &MainMenu::centreListeningToggled, this, &DataCentreController::setListening);
    connect(&session_, &Session::centreConnected, this,
            [this](const QString &peer) { frontend_.addLog(CentreLabel + QStringLiteral("连接：") + peer); });
    connect(&session_, &Session::centreDisconnected, this,
            [this](const QString &peer) { frontend_.addLog(CentreLabel + QStringLiteral("断开：") + peer); });
    connect(&session_, &Session::centreReceived, this, [this](const QString &peer, const QByteArray &bytes) {
        frontend_.addLog(CentreLabel + DataCentreLine(peer, bytes));
    });
}

void DataCentreController::setListening(bool on, quint16 port)
{
    if (!on) {
        session_.StopCentreListener();
        frontend_.addLog(CentreLabel + QStringLiteral("监听已停止"));
        menu_.showCentreListening(false);
        return;
    }
    const CentreListening started = session_.StartCentreListener(port);
    menu_.showCentreListening(started.listening);
    if (started.listening)
        frontend_.addLog(CentreLabel + QStringLiteral("正在监听 ") + started.address);
    else
        frontend_.addLog(CentreLabel + QStringLiteral("监听失败：") + started.error);
}
