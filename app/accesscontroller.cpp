/*
 * Shows the access field over the log pane when the pane asks for it. On Enter it passes the typed
 * code to the session and hides the field only when unlocking succeeds.
 */
#include "app/accesscontroller.h"

#include "app/logpane.h"
#include "session/session.h"

AccessController::AccessController(LogPane &pane, AccessField &field, Session &session, QObject *parent)
    : QObject(parent), field_(field), session_(session)
{
    connect(&pane, &LogPane::accessFieldRequested, this, [this, &pane] { field_.showOver(&pane); });
    connect(&field_, &QLineEdit::returnPressed, this, &AccessController::takeCode);
}

void AccessController::takeCode()
{
    const int level = session_.Unlock(field_.text());
    field_.clear();
    // A wrong code: cleared, and the field stays for another try.
    if (level > 0)
        field_.hide();
}
