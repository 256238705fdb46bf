#pragma once

#include "core/serialchoices.h"

#include <QSerialPort>
#include <QString>
#include <QStringList>

// The choices offered by the window's baud and format lists, in their order.
inline const QStringList BaudRateEntries = ChoiceTexts(DeviceBaudRates) + ChoiceTexts(FastBaudRates);
inline const QStringList FormatEntries = ChoiceTexts(SerialFormatCodes);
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
