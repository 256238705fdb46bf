#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <span>
#include <string_view>

// The serial rates and frame formats offered for choice, in the order offered: by the window's
// port lists and by the built-in parameters that set the DTU's own ports.

// The rates a DTU's serial ports take.
inline constexpr std::array<std::u16string_view, 12> DeviceBaudRates{
    u"300",   u"600",   u"1200",  u"2400",  u"4800",  u"9600",
    u"14400", u"19200", u"28800", u"38400", u"57600", u"115200",
};
// Faster rates a PC's port offers besides, listed after them.
inline constexpr std::array<std::u16string_view, 3> FastBaudRates{u"230400", u"460800", u"921600"};
// Data bits ('8', '7'), parity ('N', 'E', 'O'), stop bits ('1', '2').
inline constexpr std::array<std::u16string_view, 12> SerialFormatCodes{
    u"8N1", u"8E1", u"8O1", u"7N1", u"7E1", u"7O1", u"8N2", u"8E2", u"8O2", u"7N2", u"7E2", u"7O2",
};

inline QString ChoiceText(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

inline QStringList ChoiceTexts(std::span<const std::u16string_view> texts)
{
    QStringList list;
    list.reserve(qsizetype(texts.size()));
    for (const std::u16string_view text : texts)
        list.append(ChoiceText(text));
    return list;
}
