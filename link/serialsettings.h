#pragma once

#include <QSerialPort>
#include <QString>
#include <QStringList>

// The choices offered by the window's baud and format lists, in their order.
inline const QStringList BaudRateEntries = {
    QStringLiteral("300"),    QStringLiteral("600"),    QStringLiteral("1200"),   QStringLiteral("2400"),
    QStringLiteral("4800"),   QStringLiteral("9600"),   QStringLiteral("14400"),  QStringLiteral("19200"),
    QStringLiteral("28800"),  QStringLiteral("38400"),  QStringLiteral("57600"),  QStringLiteral("115200"),
    QStringLiteral("230400"), QStringLiteral("460800"), QStringLiteral("921600"),
};
inline const QStringList FormatEntries = {
    QStringLiteral("8N1"), QStringLiteral("8E1"), QStringLiteral("8O1"), QStringLiteral("7N1"),
    QStringLiteral("7E1"), QStringLiteral("7O1"), QStringLiteral("8N2"), QStringLiteral("8E2"),
    QStringLiteral("8O2"), QStringLiteral("7N2"), QStringLiteral("7E2"), QStringLiteral("7O2"),
};
inline const QString DefaultBaudText = QStringLiteral("57600");
inline const QString DefaultFormatText = QStringLiteral("8N1");

// "COM1" on Windows, "/dev/ttyUSB0" elsewhere.
QString DefaultDeviceName();
// The serial devices present now, for an editable list (pseudo-terminals are not listed).
QStringList AvailablePortNames();

// What the person chose: texts as the window's controls (or a definition file) hold them.
struct SerialSettings {
    QString deviceName = DefaultDeviceName();
    QString baudText = DefaultBaudText;
    QString formatText = DefaultFormatText;
    bool operator==(const SerialSettings &) const = default;
};

// How a baud text was understood. Qt takes any integer rate; the kind records whether the
// text named a standard rate, one of the custom rates the device family uses, or nothing
// known (then the rate is 9600).
enum class RateKind { Standard, Custom, Unknown };
struct RateChoice {
    qint32 rate = 9600;
    RateKind kind = RateKind::Unknown;
    bool operator==(const RateChoice &) const = default;
};
RateChoice ChooseRate(const QString &baudText);

struct SerialFormat {
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    bool operator==(const SerialFormat &) const = default;
};

// "8N1" style codes: data bits ('8', '7'), parity ('N', 'E', 'O'), stop bits ('1', '2').
// A character that is none of these, or a missing one, keeps the previous setting.
SerialFormat ApplyFormatCode(const QString &code, const SerialFormat &previous);
