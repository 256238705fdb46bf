#include "app/windowplacement.h"

#include <algorithm>

QRect InitialWindowGeometry(QSize designed, const QRect &available, int titleBarHeight)
{
    const QSize size(std::min(designed.width(), available.width()),
                     std::min(designed.height(), available.height() - titleBarHeight));
    QRect placed(QPoint(), size);
    placed.moveCenter(available.center());
    // The frame's title bar sits above the client area: keep it inside the available area.
    placed.moveTop(std::max(placed.top(), available.top() + titleBarHeight));
    return placed;
}
