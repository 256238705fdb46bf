/*
 * Checks that an access code maps to its level only on an exact match, and that unlocking at a
 * level turns on advanced mode and fills the main table with the whole catalogue.
 */
#include "core/appstate.h"
#include "params/paramtable.h"
#include "session/accesscodes.h"

#include <QTest>

class TestAccessCodes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void levels_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("level");
        QTest::newRow("advanced") << "plorivexmu" << 2;
        QTest::newRow("trace") << "brond" << 1;
        // Letter case and leading blanks are not forgiven: both rows give level 0, as the empty
        // code does.
        QTest::newRow("letter case counts") << "Brond" << 0;
        QTest::newRow("blank around") << " brond" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void levels()
    {
        QFETCH(QString, code);
        QFETCH(int, level);
        QCOMPARE(AccessLevelForCode(code), level);
    }

    void unlockingFillsTheWholeCatalogue()
    {
        AppState state;
        ParamTable main(TableKind::Main, &state);
        UnlockAccess(state, main, 1);
        QVERIFY(state.AdvancedMode);
        QCOMPARE(state.AccessLevel, 1);
        QCOMPARE(main.rowCount(), 48); // starred rows included
    }
};

QTEST_GUILESS_MAIN(TestAccessCodes)
#include "test_accesscodes.moc"
