#include "app/extendedcontroller.h"

#include "app/extendedtab.h"
#include "app/paramtablebinding.h"
#include "app/readfailure.h"
#include "session/session.h"

// Attaches the extended table to the session through a binding this controller owns. Reads and
// pending writes run inside session.run, and a failed read goes to ShowReadFailure. The tab's
// buttons follow the session's busy state.
ExtendedController::ExtendedController(ExtendedTab &tab, Session &session, Frontend &ui, QObject *parent)
    : QObject(parent)
{
    new ParamTableBinding(tab.table(), TableKind::Extended, session, this);
    connect(&tab, &ExtendedTab::readRequested, this,
            [&session, &ui] { session.run([&] { ShowReadFailure(ui, session.ReadExtendedTable()); }); });
    connect(&tab, &ExtendedTab::writeRequested, this,
            [&session] { session.run([&session] { session.WritePendingParams(); }); });
    connect(&session, &Session::busyChanged, &tab, &ExtendedTab::setLinkBusy);
    tab.setLinkBusy(session.busy());
}
