// Each simulated unit of one dtusim run has an IMEI of its own.

#include "sim/unitidentity.h"

#include <QTest>

class TestUnitIdentity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyUnitHasItsOwnImei_data()
    {
        // The IMEI is the base with its trailing run of digits counted up by the index. Index 0
        // keeps the base unchanged, and 890123 plus 999 gives 891122.
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("imei");
        QTest::newRow("the first unit")
            << QByteArray("861234567890123") << 0 << QByteArray("861234567890123");
        QTest::newRow("the next") << QByteArray("861234567890123") << 1 << QByteArray("861234567890124");
        QTest::newRow("the last of a thousand")
            << QByteArray("861234567890123") << 999 << QByteArray("861234567891122");
        // Overflow wraps within the run's width: A99 plus 1 becomes A00. A base with no trailing
        // digit, even an empty one, gets "-" and the index appended.
        QTest::newRow("trailing digits wrap, keeping their width")
            << QByteArray("A99") << 1 << QByteArray("A00");
        QTest::newRow("no trailing digit") << QByteArray("SIM") << 2 << QByteArray("SIM-2");
        QTest::newRow("empty") << QByteArray() << 3 << QByteArray("-3");
    }
    void everyUnitHasItsOwnImei()
    {
        QFETCH(QByteArray, base);
        QFETCH(int, index);
        QFETCH(QByteArray, imei);
        QCOMPARE(UnitImei(base, index), imei);
    }
};

QTEST_GUILESS_MAIN(TestUnitIdentity)
#include "test_unitidentity.moc"
