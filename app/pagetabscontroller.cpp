#include "app/pagetabscontroller.h"

#include "app/pagetabs.h"
#include "session/session.h"

PageTabsController::PageTabsController(PageTabs &tabs, Session &session, QObject *parent) : QObject(parent)
{
    connect(&tabs, &PageTabs::pageShown, this,
            [&session](Page page) { session.run([&] { session.ShowPage(page); }); });
    connect(&session, &Session::definitionLoaded, &tabs, [&tabs](const DefinitionLoadResult &loaded) {
        if (loaded.extendedTabVisible)
            tabs.setExtendedPageVisible(*loaded.extendedTabVisible);
    });
    connect(&session, &Session::busyChanged, &tabs, &PageTabs::setLinkBusy);
    tabs.setLinkBusy(session.busy());
}
