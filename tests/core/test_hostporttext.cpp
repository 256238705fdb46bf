// Addresses as people write them: read and written in one place.

#include "core/hostporttext.h"

#include <QTest>

// ReadHostPort takes the text and the port to use when the text names none; HostPortText writes a
// host and port back as text.
class TestHostPortText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A port is read only in 1 to 65535 written as plain digits; an unbracketed IPv6 address is
    // read as a whole host, so its colons never start a port.
    void addressesReadAsEveryToolWritesThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("name and port") << "localhost:20900" << true << "localhost" << 20900;
        QTest::newRow("name alone") << "dtu.example" << true << "dtu.example" << 8888;
        QTest::newRow("IPv4 and port") << "192.0.2.7:1" << true << "192.0.2.7" << 1;
        QTest::newRow("IPv6 in brackets") << "[::1]:20900" << true << "::1" << 20900;
        QTest::newRow("IPv6 with a scope") << "[fe80::1%2]:8888" << true << "fe80::1%2" << 8888;
        QTest::newRow("IPv6 in brackets alone") << "[::1]" << true << "::1" << 8888;
        QTest::newRow("bare IPv6") << "::1" << true << "::1" << 8888;
        QTest::newRow("bare IPv6 with a scope") << "fe80::1%eth0" << true << "fe80::1%eth0" << 8888;
        // Each refused row puts "" and 0 in host and port; they are never compared, since the test
        // returns first.
        QTest::newRow("empty") << "" << false << "" << 0;
        QTest::newRow("no host") << ":8888" << false << "" << 0;
        QTest::newRow("empty brackets") << "[]:8888" << false << "" << 0;
        QTest::newRow("unclosed bracket") << "[::1:8888" << false << "" << 0;
        QTest::newRow("text after the bracket") << "[::1]8888" << false << "" << 0;
        QTest::newRow("port 0") << "localhost:0" << false << "" << 0;
        QTest::newRow("port too large") << "localhost:65536" << false << "" << 0;
        QTest::newRow("port with a sign") << "localhost:+80" << false << "" << 0;
        QTest::newRow("port not a number") << "localhost:http" << false << "" << 0;
        QTest::newRow("empty port") << "[::1]:" << false << "" << 0;
    }
    void addressesReadAsEveryToolWritesThem()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(QString, host);
        QFETCH(int, port);
        const std::optional<HostPort> address = ReadHostPort(text, 8888);
        QCOMPARE(address.has_value(), read);
        if (!address)
            return;
        QCOMPARE(address->host, host);
        QCOMPARE(int(address->port), port);
        // Written back, the address reads the same.
        const std::optional<HostPort> again = ReadHostPort(HostPortText(address->host, address->port), 1);
        QVERIFY(again);
        QCOMPARE(again->host, host);
        QCOMPARE(int(again->port), port);
    }

    // ZeroPort::AnyFree lets port 0 through for a listener; without it port 0 is refused.
    void aListenerMayAskForAnyFreePort()
    {
        QCOMPARE(ReadHostPort("127.0.0.1:0", 8888, ZeroPort::AnyFree)->port, quint16(0));
        QVERIFY(!ReadHostPort("127.0.0.1:0", 8888));
    }

    // IPv6 hosts, scope included, go inside brackets so that the colon before the port stands
    // apart; IPv4 hosts do not.
    void ipv6IsWrittenInBrackets()
    {
        QCOMPARE(HostPortText("::1", 8888), QString("[::1]:8888"));
        QCOMPARE(HostPortText("fe80::1%2", 80), QString("[fe80::1%2]:80"));
        QCOMPARE(HostPortText("127.0.0.1", 8888), QString("127.0.0.1:8888"));
    }
};

QTEST_GUILESS_MAIN(TestHostPortText)
#include "test_hostporttext.moc"
