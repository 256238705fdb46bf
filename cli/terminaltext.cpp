/*
 * Escapes control characters in text bound for a terminal. A first scan returns text that has none
 * of them untouched.
 */
#include "cli/terminaltext.h"

#include <QStringList>

namespace
{
bool isControl(char16_t c)
{
    // Covers C0 (below 0x20), DEL and C1 (0x80 to 0x9F). Tab and newline fall in C0 but get their
    // own escapes below.
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}
} // namespace

QString TerminalSafe(const QString &text)
{
    bool plain = true;
    for (const QChar c : text)
        plain = plain && !isControl(c.unicode());
    if (plain)
        return text;
    QString safe;
    safe.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == u'\t')
            safe += QStringLiteral("\\t");
        else if (c == u'\n')
            safe += QStringLiteral("\\n");
        else if (isControl(c.unicode()))
            safe += QStringLiteral("\\x%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0'));
        else
            safe += c;
    }
    return safe;
}

QString TerminalSafeFields(const QStringList &fields)
{
    QStringList safe;
    for (const QString &field : fields)
        safe << TerminalSafe(field);
    // The joining tabs are added after escaping, so only they stay raw tabs.
    return safe.join(QLatin1Char('\t'));
}
