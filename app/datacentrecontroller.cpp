/*
 * Turns the menu's listening toggle into starting or stopping the session's data-centre listener.
 * It also writes each connection, disconnection and received block reported by the session into
 * the frontend's log. The menu is told the outcome back, so its tick follows whether the session
 * actually listens rather than what was clicked.
 */
#include "app/datacentrecontroller.h"

#include "app/mainmenu.h"
#include "session/session.h"

DataCentreController::DataCentreController(MainMenu &menu, Session &session, Frontend &frontend,
                                           QObject *parent)
    : QObject(parent), menu_(menu), session_(session), frontend_(frontend)
{
    connect(&menu_, &MainMenu::centreListeningToggled, this, &DataCentreController::setListening);
    connect(&session_, &Session::centreConnected, this,
            [this](const QString &peer) { frontend_.addLog(tr("数据中心 连接：%1").arg(peer)); });
    connect(&session_, &Session::centreDisconnected, this,
            [this](const QString &peer) { frontend_.addLog(tr("数据中心 断开：%1").arg(peer)); });
    connect(&session_, &Session::centreReceived, this, [this](const QString &peer, const QByteArray &bytes) {
        //: What a DTU sent to the data centre: the peer and the data.
        frontend_.addLog(tr("数据中心 %1").arg(DataCentreLine(peer, bytes)));
    });
}

void DataCentreController::setListening(bool on, quint16 port)
{
    if (!on) {
        session_.StopCentreListener();
        frontend_.addLog(tr("数据中心 监听已停止"));
        menu_.showCentreListening(false);
        return;
    }
    const CentreListening started = session_.StartCentreListener(port);
    // The menu shows the real outcome, so a failed start unticks it again, and the log then gets
    // the error instead of the address.
    menu_.showCentreListening(started.listening);
    if (started.listening)
        //: %1 the address and port listened on.
        frontend_.addLog(tr("数据中心 正在监听 %1").arg(started.address));
    else
        frontend_.addLog(tr("数据中心 监听失败：%1").arg(started.error));
}
