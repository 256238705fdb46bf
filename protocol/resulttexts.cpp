#include "protocol/resulttexts.h"

QString ResultText(int result, const ResultTexts &texts)
{
    if (result > 0 || result < -4)
        return QString();
    return QString::fromUtf8(texts[-result]);
}

void ReportResult(Frontend &ui, int result, const ResultTexts &texts)
{
    const QString text = ResultText(result, texts);
    if (!text.isEmpty())
        ui.setResult(text);
    ui.logResult();
}
