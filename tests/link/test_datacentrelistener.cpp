#include "link/datacentrelistener.h"

#include <QTest>

class TestDataCentreListener : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A port that cannot be had is explained in Chinese, not in Qt's English.
    void reasonsForAPortThatCannotBeHad()
    {
        DataCentreListener first;
        QVERIFY(first.listen(QHostAddress::LocalHost, 0));

        DataCentreListener second;
        QVERIFY(!second.listen(QHostAddress::LocalHost, first.port()));
        QCOMPARE(second.errorText(), QString("地址已被占用"));

        // An address of no interface here (a documentation network): nothing is sent.
        DataCentreListener elsewhere;
        QVERIFY(!elsewhere.listen(QHostAddress(QStringLiteral("192.0.2.1")), 0));
        QCOMPARE(elsewhere.errorText(), QString("地址不可用"));
    }
};

QTEST_GUILESS_MAIN(TestDataCentreListener)
#include "test_datacentrelistener.moc"
