#include "link/pseudoterminal.h"
#include "script/scripterror.h"
#include "support/fakes.h"
#include "support/sessiontestaccess.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QItemSelection>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

// The session's own rules: one action at a time, the access code, pages and channels, and
// the link keys stored only when asked to.
struct SessionRig {
    RecordingFrontend ui;
    VirtualClock clock;
    Session session{ui, clock};
};

class TestSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void actionsRunOneAtATimeAndSayWhenTheLinkIsBusy()
    {
        SessionRig rig;
        QSignalSpy busy(&rig.session, &Session::busyChanged);
        Session::Outcome nested{};
        const Session::Outcome outcome = rig.session.run([&] {
            QVERIFY(rig.session.busy());
            nested = rig.session.run([] {});
            // A transparent send inside the action is part of it, not a second action.
            QVERIFY(!SessionTestAccess::state(rig.session).Activity.running(LinkActivity::Kind::Sending));
        });
        QCOMPARE(outcome, Session::Outcome::Done);
        QCOMPARE(nested, Session::Outcome::Refused);
        QVERIFY(!rig.session.busy());
        QCOMPARE(busy.count(), 2);
        QCOMPARE(busy.at(0).at(0).toBool(), true);
        QCOMPARE(busy.at(1).at(0).toBool(), false);
    }

    // Opening a file names each row it refused, and each repeated CMDID, in the log pane.
    void openingAFileLogsItsRefusedRows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("m.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"Params":{
"0":{"CMDID":"0041","PVALUE":"HEX:1F9O"},
"1":{"CMDID":"0042","PVALUE":"HEX:01"},
"2":{"CMDID":"0042","PVALUE":"HEX:02"}
}})");
        file.close();
        SessionRig rig;
        // The open remembers the file in lastfile.log of the working directory.
        const QString wasCurrent = QDir::currentPath();
        QDir::setCurrent(dir.path());
        const DefinitionLoadResult loaded = rig.session.OpenDefinitionFile(path);
        QDir::setCurrent(wasCurrent);
        QVERIFY2(loaded.ok, qPrintable(loaded.error));
        QCOMPARE(loaded.rowProblems.size(), 2);
        for (const QString &problem : loaded.rowProblems)
            QVERIFY2(rig.ui.log.contains(problem), qPrintable(rig.ui.log.join('\n')));
    }

    void aScriptErrorIsShownOnceTheLinkIsFree()
    {
        SessionRig rig;
        bool busyWhenShown = true;
        QObject::connect(&rig.session, &Session::busyChanged,
                         [&](bool) { busyWhenShown = rig.session.busy(); });
        QCOMPARE(rig.session.run([] { throw ScriptError("ReferenceError: x"); }),
                 Session::Outcome::ScriptFailed);
        QCOMPARE(rig.ui.scriptErrors, QStringList{"ReferenceError: x"});
        QVERIFY(!busyWhenShown);

        // An action that fails once the window began closing has nobody left to tell.
        QCOMPARE(rig.session.run([&] {
            rig.session.BeginClosing();
            throw ScriptError("ReferenceError: y");
        }),
                 Session::Outcome::ScriptFailed);
        QCOMPARE(rig.ui.scriptErrors, QStringList{"ReferenceError: x"});
        QCOMPARE(rig.session.run([] {}), Session::Outcome::Refused); // and nothing starts
    }

    // A host that never answers ends the wait at the session's limit, as a time-out.
    void aTcpConnectionThatNeverComesUpTimesOut()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        SessionRig rig; // virtual time runs no events: the connection never comes up
        const TcpConnectOutcome outcome =
            rig.session.ConnectTcpAndWait({"127.0.0.1", server.serverPort(), "x"});
        QCOMPARE(outcome.result, TcpConnectOutcome::Result::TimedOut);
        QCOMPARE(outcome.reason, SocketErrorText(QAbstractSocket::SocketTimeoutError));
        QCOMPARE(rig.clock.now(), qint64(TcpConnectTimeoutMs));
    }

    // A right code typed while a read waits on a silent device is taken at once; the
    // catalogue replaces the main table as soon as the read has ended.
    void anAccessCodeDuringAnActionIsTakenAtOnce_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("level");
        QTest::newRow("trace") << "brond" << 1;
        QTest::newRow("advanced") << "plorivexmu" << 2;
        QTest::newRow("wrong") << "nothing" << 0;
    }
    void anAccessCodeDuringAnActionIsTakenAtOnce()
    {
        QFETCH(QString, code);
        QFETCH(int, level);
        SessionRig rig;
        QSignalSpy unlocked(&rig.session, &Session::accessUnlocked);
        int taken = -1;
        int rowsDuringAction = -1;
        rig.session.run([&] {
            taken = rig.session.Unlock(code);
            rowsDuringAction = rig.session.table(TableKind::Main).rowCount();
        });
        QCOMPARE(taken, level);
        QCOMPARE(unlocked.count(), level > 0 ? 1 : 0);
        QCOMPARE(rowsDuringAction, 0); // the running action kept its rows
        QCOMPARE(rig.session.table(TableKind::Main).rowCount(), level > 0 ? 48 : 0);
        QCOMPARE(rig.session.accessLevel(), level);
        QCOMPARE(SessionTestAccess::state(rig.session).AdvancedMode, level > 0);
    }

    void anAccessCodeWhileIdleUnlocksAtOnce()
    {
        SessionRig rig;
        QCOMPARE(rig.session.Unlock("plorivexmu"), 2);
        QCOMPARE(rig.session.table(TableKind::Main).rowCount(), 48);
        QCOMPARE(rig.session.accessLevel(), 2);
    }

    void showingAParameterPageDropsPendingEdits_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("main table") << int(Page::MainTable) << true;
        QTest::newRow("extended table") << int(Page::ExtendedTable) << true;
        QTest::newRow("a console") << int(Page::Console) << false;
    }
    void showingAParameterPageDropsPendingEdits()
    {
        QFETCH(int, page);
        QFETCH(bool, dropped);
        SessionRig rig;
        rig.session.UnlockLevel(2); // the catalogue in the main table
        SessionTestAccess::state(rig.session).PendingWrites = {"0030"};
        const int row = rig.session.table(TableKind::Main).findForDecode("0030");
        const QModelIndex caption = rig.session.model(TableKind::Main)->index(row, 0);
        QCOMPARE(caption.data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 200));
        // Views repaint the rows they are told changed; a dropped edit must not stay painted.
        QSignalSpy repainted(rig.session.model(TableKind::Main), &QAbstractItemModel::dataChanged);
        rig.session.ShowPage(Page(page));
        QCOMPARE(rig.session.pendingWrites().isEmpty(), dropped);
        QCOMPARE(!repainted.isEmpty(), dropped);
        if (dropped) {
            const QItemSelection changed(repainted.first().at(0).toModelIndex(),
                                         repainted.first().at(1).toModelIndex());
            QVERIFY(changed.contains(caption));
            QVERIFY(caption.data(Qt::ForegroundRole).value<QColor>() != QColor(0, 0, 200));
        }
    }

    // dtuctl leaves its input files alone; the window stores the port it opened.
    void linkKeysAreStoredOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("store");
        QTest::newRow("window") << true;
        QTest::newRow("dtuctl") << false;
    }
    void linkKeysAreStoredOnlyWhenAsked()
    {
        QFETCH(bool, store);
        PseudoTerminal pty;
        QVERIFY(pty.isValid());
        QTemporaryDir dir;
        RecordingFrontend ui;
        VirtualClock clock;
        Session session(ui, clock, SessionOptions{.storeLinkSettings = store});
        SessionTestAccess::script(session).evaluate(
            "function GetCmd(n){ return 'E001'; } function PrevCmd(){ return ''; }");
        DefinitionStore &kept = SessionTestAccess::store(session);
        kept.mainDocument = Json::object();
        kept.currentPath = dir.filePath("main.txt");

        QVERIFY(session.OpenPort({pty.slavePath(), "57600", "8N1"}).open());
        QCOMPARE(QFile::exists(kept.currentPath), store);
    }

    // "停止发送": a long transparent send stops between two writes, and says when it runs.
    void aRepeatedSendCanBeStopped()
    {
        PseudoTerminal pty;
        QVERIFY(pty.isValid());
        SessionRig rig;
        SessionTestAccess::script(rig.session)
            .evaluate("function GetCmd(n){ return 'E001'; } function PrevCmd(){ return ''; }");
        QVERIFY(rig.session.OpenPort({pty.slavePath(), "57600", "8N1"}).open());
        QSignalSpy running(&rig.session, &Session::repeatedSendChanged);
        int writes = 0;
        rig.clock.onSleep = [&](qint64) {
            if (++writes == 5)
                rig.session.StopSending();
        };
        QCOMPARE(rig.session.SendTransparent("ABCDE", InputMode::Text, "10000"), SendOutcome::Stopped);
        QCOMPARE(rig.session.counters().sent, 25);
        QCOMPARE(running.size(), 2);
        QCOMPARE(running.at(0).at(0).toBool(), true);
        QCOMPARE(running.at(1).at(0).toBool(), false);
        QVERIFY(!rig.session.repeatedSendRunning());
        QTRY_COMPARE(pty.receive().count("ABCDE"), 5);
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "test_session.moc"
