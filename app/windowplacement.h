#pragma once

#include <QRect>

// Where the window starts: its designed size, centred in the screen's available area. Where
// that area is too low for the designed height plus the title bar (a 1366×768 laptop with a
// panel), the window starts as high as the area allows instead, so its bottom stays on screen.
QRect InitialWindowGeometry(QSize designed, const QRect &available, int titleBarHeight);
