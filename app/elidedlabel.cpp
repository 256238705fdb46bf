/*
 * Draws a sunken-frame label whose text is cut, with a trailing ellipsis, to the contents width
 * less the margins, and keeps the whole text as the tooltip while it is cut. updateToolTip runs on
 * construction, on resize and on every paint. It emits cutShort once for each new text first found
 * cut while the label is visible.
 */
#include "app/elidedlabel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    updateToolTip();
}

bool ElidedLabel::elides() const
{
    // Example: with a 100-pixel contents width and a margin of 2, a text 97 pixels wide elides,
    // since only 96 pixels are free.
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width() - 2 * margin();
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for the frame and "…": the layout may shrink the panel, never make it overlap.
    const QSize hint = QLabel::minimumSizeHint();
    return {frameWidth() * 2 + 2 * margin() + fontMetrics().horizontalAdvance(QStringLiteral("…")),
            hint.height()};
}

void ElidedLabel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event); // the sunken frame
    updateToolTip();           // the text may have changed since the last paint
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&painter, area, int(alignment()), option.palette, isEnabled(), shown,
                          foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updateToolTip();
}

void ElidedLabel::updateToolTip()
{
    const bool cut = elides();
    const QString tip = cut ? text() : QString();
    if (toolTip() != tip)
        setToolTip(tip);
    if (cut && isVisible() && text() != reported_) {
        reported_ = text();
        Q_EMIT cutShort(reported_);
    }
}
