/*
 * Connects the page tabs to the session. A shown page is run through the session as ShowPage; a
 * loaded definition decides whether the extended page is visible; busy state disables the tabs. On
 * the extended page it may log, once per TCP state, that TCP cannot switch the channel.
 */
#include "app/pagetabscontroller.h"

#include "app/pagetabs.h"
#include "core/frontend.h"
#include "session/session.h"

PageTabsController::PageTabsController(PageTabs &tabs, Session &session, Frontend &ui, QObject *parent)
    : QObject(parent), session_(session), ui_(ui)
{
    connect(&tabs, &PageTabs::pageShown, this, [this](Page page) {
        session_.run([&] { session_.ShowPage(page); });
        if (page == Page::ExtendedTable)
            tellChannelNotSwitched();
    });
    // An empty extendedTabVisible leaves the page's visibility as it was.
    connect(&session, &Session::definitionLoaded, &tabs, [&tabs](const DefinitionLoadResult &loaded) {
        if (loaded.extendedTabVisible)
            tabs.setExtendedPageVisible(*loaded.extendedTabVisible);
    });
    // Any TCP state change re-arms the message, so a new connection tells it once again.
    connect(&session, &Session::tcpStateChanged, this, [this] { toldThisConnection_ = false; });
    connect(&session, &Session::busyChanged, &tabs, &PageTabs::setLinkBusy);
    tabs.setLinkBusy(session.busy());
}

void PageTabsController::tellChannelNotSwitched()
{
    // The serial port, when open, is the link used, and it does switch the channel.
    if (toldThisConnection_ || !session_.tcpConnected() || session_.portOpen())
        return;
    toldThisConnection_ = true;
    ui_.addLog(tr("通过TCP连接无法将设备切换到接口参数表的通道，接口参数页读写的是设备当前所在的通道"));
}
