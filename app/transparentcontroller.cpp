/*
 * Connects a transparent test tab to the session. The tab's send, counter-clear and hex-view
 * requests become session calls. The session's counter text and busy state flow back to the tab.
 */
#include "app/transparentcontroller.h"

#include "app/transparenttab.h"
#include "session/session.h"

TransparentController::TransparentController(TransparentTab &tab, Session &session, QObject *parent)
    : QObject(parent)
{
    connect(&tab, &TransparentTab::sendRequested, this,
            [&tab, &session](const QString &input, InputMode mode, const QString &repeatText) {
                session.run([&] {
                    // The input is cleared only when the outcome is Sent, so a refused or failed
                    // send leaves the text in place to correct.
                    if (session.SendTransparent(input, mode, repeatText) == SendOutcome::Sent)
                        tab.clearInput();
                });
            });
    connect(&tab, &TransparentTab::clearCountersRequested, this, [&session] { session.ClearCounters(); });
    connect(&tab, &TransparentTab::hexViewToggled, this, [&session](bool on) { session.SetHexView(on); });
    connect(&session, &Session::countersChanged, &tab, &TransparentTab::setCounterText);
    connect(&session, &Session::busyChanged, &tab, &TransparentTab::setLinkBusy);
    // busyChanged reports only later changes, so the current state is copied once here.
    tab.setLinkBusy(session.busy());
}
