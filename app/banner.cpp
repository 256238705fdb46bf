/*
 * Paints the fixed 89-pixel banner itself: a left-to-right blue gradient, a mast with three arcs,
 * a bold title and a smaller subtitle.
 */
#include "app/banner.h"

#include <QLinearGradient>
#include <QPainter>

Banner::Banner(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Image1"));
    setFixedHeight(89);
}

void Banner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(rect().topLeft(), rect().topRight());
    sky.setColorAt(0.0, QColor(16, 42, 96));
    sky.setColorAt(0.6, QColor(40, 96, 160));
    sky.setColorAt(1.0, QColor(150, 190, 225));
    p.fillRect(rect(), sky);

    // Radio waves from a small mast on the right.
    const QPointF mast(width() - 70.0, height() / 2.0 + 6);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.drawLine(mast, mast + QPointF(0, 26));
    p.setBrush(Qt::NoBrush);
    // r takes 10, 22 and 34. drawArc counts angles in sixteenths of a degree, so each arc starts
    // at 30 degrees and spans 120, opening upward around the mast.
    for (int r = 10; r <= 34; r += 12)
        p.drawArc(QRectF(mast.x() - r, mast.y() - r, 2.0 * r, 2.0 * r), 30 * 16, 120 * 16);

    QFont title = font();
    title.setPixelSize(30);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    // The bottom inset of 14 lifts the vertically centred title above the subtitle, which is drawn
    // along the bottom edge.
    p.drawText(rect().adjusted(24, 0, 0, -14), Qt::AlignLeft | Qt::AlignVCenter, tr("DTU 参数配置"));

    QFont sub = font();
    sub.setPixelSize(13);
    p.setFont(sub);
    p.setPen(QColor(220, 232, 245));
    p.drawText(rect().adjusted(26, 0, 0, -12), Qt::AlignLeft | Qt::AlignBottom,
               tr("串口 / TCP 维护端口  ·  参数读写  ·  透明传输测试"));
}
