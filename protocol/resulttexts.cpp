/*
 * Maps a FrameResult code to an operation's translated text and shows it.
 */
#include "protocol/resulttexts.h"

#include "protocol/frame.h"

#include <QCoreApplication>

QString ResultText(int result, const ResultTexts &texts)
{
    constexpr std::size_t echoText = 5;
    if (result == FrameResult::Echo)
        return QCoreApplication::translate("ResultTexts",
                                           texts[echoText] ? texts[echoText] : texts[-FrameResult::Refused]);
    // Only 0 to -4 index the table directly: -3 takes texts[3], while LinkClosed and UnknownWord
    // give the empty text.
    if (result > 0 || result < -4)
        return QString();
    return QCoreApplication::translate("ResultTexts", texts[std::size_t(-result)]);
}

void ReportResult(Frontend &ui, int result, const ResultTexts &texts)
{
    const QString text = ResultText(result, texts);
    if (!text.isEmpty())
        ui.setResult(text);
    ui.logResult();
}
