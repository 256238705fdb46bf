/*
 * Connects session signals to the status bar view: the port text, write progress and work-mode
 * attempts go to their panels, and a panel's cut-short text goes to the frontend's log.
 */
#include "app/statusbarcontroller.h"

#include "app/statusbarview.h"
#include "session/session.h"

StatusBarController::StatusBarController(StatusBarView &bar, Session &session, Frontend &frontend,
                                         QObject *parent)
    : QObject(parent)
{
    connect(&bar, &StatusBarView::textCutShort, this,
            [&frontend](const QString &text) { frontend.addLog(text); });
    connect(&session, &Session::portStateChanged, &bar,
            [&bar](const PortState &state) { bar.showPortText(state.panelText()); });
    connect(&session, &Session::writeProgress, &bar, [&bar](const WriteProgress &progress) {
        // Progress 3 of 10 shows as "3/10" followed by the caption and the name.
        bar.showProgress(QStringLiteral("%1/%2 %3 %4")
                             .arg(progress.number)
                             .arg(progress.total)
                             .arg(progress.caption, progress.name));
    });
    connect(&session, &Session::workModeAttempt, &bar, [&bar](int attempt, int total) {
        //: Status bar: the attempt and the number of attempts.
        bar.showProgress(tr("工作模式切换 %1/%2").arg(attempt).arg(total));
    });
    // Progress stays visible while the session is busy and hides when it goes idle.
    connect(&session, &Session::busyChanged, &bar, [&bar](bool busy) {
        if (!busy)
            bar.hideProgress();
    });
}
