/*
 * Tests how serial settings are parsed from text. ChooseRate turns a baud text into a rate and a
 * kind, falling back to 9600 when the text is not understood. ApplyFormatCode lays a data-bits,
 * parity, stop-bits code over a previous format and keeps each field it cannot read. The listed
 * baud and format entries and the defaults of SerialSettings are checked against both.
 */
#include "link/serialsettings.h"

#include <QTest>

// QTest columns need the type registered with the meta-type system.
Q_DECLARE_METATYPE(RateKind)

class TestSerialSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void chooseRate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rate");
        QTest::addColumn<RateKind>("kind");
        // Listed standard rates are Standard; other accepted rates, listed or not, are Custom;
        // anything else gives 9600 with kind Unknown.
        QTest::newRow("300") << "300" << 300 << RateKind::Standard;
        QTest::newRow("default") << "57600" << 57600 << RateKind::Standard;
        QTest::newRow("115200") << "115200" << 115200 << RateKind::Standard;
        QTest::newRow("listed custom") << "14400" << 14400 << RateKind::Custom;
        QTest::newRow("unlisted 33600") << "33600" << 33600 << RateKind::Custom;
        QTest::newRow("unlisted 76800") << "76800" << 76800 << RateKind::Custom;
        QTest::newRow("921600") << "921600" << 921600 << RateKind::Custom;
        QTest::newRow("unknown") << "12345" << 9600 << RateKind::Unknown;
        // Surrounding blanks are not trimmed, so " 57600" is not understood.
        QTest::newRow("blank around") << " 57600" << 9600 << RateKind::Unknown;
        QTest::newRow("empty") << "" << 9600 << RateKind::Unknown;
        QTest::newRow("text") << "fast" << 9600 << RateKind::Unknown;
    }
    void chooseRate()
    {
        QFETCH(QString, text);
        QFETCH(int, rate);
        QFETCH(RateKind, kind);
        QCOMPARE(ChooseRate(text), (RateChoice{rate, kind}));
    }

    void everyListedRateIsUnderstood()
    {
        // There are fifteen entries, and each must parse to its own number.
        QCOMPARE(BaudRateEntries.size(), 15);
        for (const QString &text : BaudRateEntries)
            QCOMPARE(ChooseRate(text).rate, text.toInt());
        // Looking the default up in the list checks that it is listed and that it reads 57600.
        QCOMPARE(BaudRateEntries.at(BaudRateEntries.indexOf(DefaultBaudText)), QString("57600"));
    }

    void formatCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<int>("parity");
        QTest::addColumn<int>("stopBits");
        // The previous setting in every row is 8 data bits, odd parity, one stop bit.
        QTest::newRow("7E2") << "7E2" << 7 << int(QSerialPort::EvenParity) << 2;
        QTest::newRow("8N1") << "8N1" << 8 << int(QSerialPort::NoParity) << 1;
        // X is no parity letter, so the previous Odd parity stays.
        QTest::newRow("X keeps parity") << "7X2" << 7 << int(QSerialPort::OddParity) << 2;
        // Letters are case-sensitive, so a lower-case e leaves parity unchanged.
        QTest::newRow("lower case is unknown") << "8e1" << 8 << int(QSerialPort::OddParity) << 1;
        // 9 is not a data-bit count, so the previous 8 stays while parity and stop bits still
        // change.
        QTest::newRow("9 keeps data bits") << "9N2" << 8 << int(QSerialPort::NoParity) << 2;
        // A one-character code changes only the data bits.
        QTest::newRow("short keeps the rest") << "7" << 7 << int(QSerialPort::OddParity) << 1;
        QTest::newRow("empty keeps all") << "" << 8 << int(QSerialPort::OddParity) << 1;
        // Characters after the third are ignored.
        QTest::newRow("extra ignored") << "7E2xyz" << 7 << int(QSerialPort::EvenParity) << 2;
    }
    void formatCode()
    {
        QFETCH(QString, code);
        QFETCH(int, dataBits);
        QFETCH(int, parity);
        QFETCH(int, stopBits);
        // Odd parity is chosen as the previous value so that a kept parity differs from both N and
        // E.
        const SerialFormat previous{QSerialPort::Data8, QSerialPort::OddParity, QSerialPort::OneStop};
        const SerialFormat format = ApplyFormatCode(code, previous);
        QCOMPARE(int(format.dataBits), dataBits);
        QCOMPARE(int(format.parity), parity);
        QCOMPARE(int(format.stopBits), stopBits);
    }

    void everyListedFormatIsUnderstood()
    {
        QCOMPARE(FormatEntries.size(), 12);
        // The start format is one no listed code produces, so every entry must set all three
        // fields to count as understood.
        const SerialFormat odd{QSerialPort::Data5, QSerialPort::SpaceParity, QSerialPort::OneAndHalfStop};
        for (const QString &code : FormatEntries) {
            const SerialFormat format = ApplyFormatCode(code, odd);
            QVERIFY(format.dataBits != odd.dataBits && format.parity != odd.parity &&
                    format.stopBits != odd.stopBits);
        }
    }

    void defaults()
    {
        const SerialSettings settings;
#ifdef Q_OS_WIN
        // The default device differs by platform.
        QCOMPARE(settings.deviceName, QString("COM1"));
#else
        QCOMPARE(settings.deviceName, QString("/dev/ttyUSB0"));
#endif
        QCOMPARE(settings.baudText, QString("57600"));
        QCOMPARE(settings.formatText, QString("8N1"));
    }
};

QTEST_GUILESS_MAIN(TestSerialSettings)
#include "test_serialsettings.moc"
