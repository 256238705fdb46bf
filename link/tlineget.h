#pragma once

#include "core/appstate.h"
#include "core/frontend.h"
#include "core/timetext.h"

#include <QByteArray>
#include <QString>
#include <functional>

// Received bytes on their way to the transparent test's dialogue display. Every show adds
// one line and counts the bytes in RxCount.
class TLineGet
{
public:
    TLineGet(AppState &state, Frontend &ui) : state_(state), ui_(ui) {}

    void append(const QByteArray &bytes) { buffer_.append(bytes); }
    // "<time> 收到数据：" + optional "{41 00 42 }" + the bytes as GBK text (0x00 shown as 0x01).
    void show();

    // The line show() would add for these bytes.
    QString lineFor(const QByteArray &bytes) const;

    // The transparent test's " 显示十六进制值     " box.
    void setHexView(bool on) { hexView_ = on; }
    bool hexView() const { return hexView_; }
    // Where the time of each line comes from; the system clock unless replaced.
    std::function<QString()> clockText = CurrentTimeOfDayText;

private:
    AppState &state_;
    Frontend &ui_;
    QByteArray buffer_;
    bool hexView_ = false;
};
