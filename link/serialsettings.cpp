/*
 * Turns the texts the window offers into serial settings. It supplies the default device name,
 * lists the ports present now, reads a baud text as a rate and its kind, and lays a format code
 * over the previous format. SerialPortLink::open calls ChooseRate and ApplyFormatCode each time it
 * opens the port.
 */
#include "link/serialsettings.h"

#include <QSerialPortInfo>

QString DefaultDeviceName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("COM1");
#else
    return QStringLiteral("/dev/ttyUSB0");
#endif
}

QStringList AvailablePortNames()
{
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &port : ports) {
#ifdef Q_OS_WIN
        names.append(port.portName());
#else
        // Elsewhere the full device path is listed, so the chosen text can be opened as it stands;
        // on Windows it is the bare port name.
        names.append(port.systemLocation());
#endif
    }
    // The sort compares strings, so "/dev/ttyUSB10" comes before "/dev/ttyUSB2".
    names.sort();
    return names;
}

RateChoice ChooseRate(const QString &baudText)
{
    static const QStringList standard = {"300",  "600",   "1200",  "2400",  "4800",
                                         "9600", "19200", "38400", "57600", "115200"};
    static const QStringList custom = {"14400", "28800", "33600", "76800", "230400", "460800", "921600"};
    // Only an exact text match counts: "9600" is Standard, while " 9600" or "9600.0" fall through
    // to Unknown.
    if (standard.contains(baudText))
        return {baudText.toInt(), RateKind::Standard};
    if (custom.contains(baudText))
        return {baudText.toInt(), RateKind::Custom};
    return {9600, RateKind::Unknown};
}

SerialFormat ApplyFormatCode(const QString &code, const SerialFormat &previous)
{
    SerialFormat format = previous;
    // A position the code does not reach becomes a null QChar, which matches no case below. So
    // "7E" applied over 8N1 gives 7E1.
    const QChar data = code.size() > 0 ? code.at(0) : QChar();
    const QChar parity = code.size() > 1 ? code.at(1) : QChar();
    const QChar stop = code.size() > 2 ? code.at(2) : QChar();

    // Matching is case-sensitive: "8n1" changes the data bits and stop bits but keeps the previous
    // parity.
    if (data == u'8')
        format.dataBits = QSerialPort::Data8;
    else if (data == u'7')
        format.dataBits = QSerialPort::Data7;

    if (parity == u'N')
        format.parity = QSerialPort::NoParity;
    else if (parity == u'E')
        format.parity = QSerialPort::EvenParity;
    else if (parity == u'O')
        format.parity = QSerialPort::OddParity;

    if (stop == u'1')
        format.stopBits = QSerialPort::OneStop;
    else if (stop == u'2')
        format.stopBits = QSerialPort::TwoStop;
    return format;
}
