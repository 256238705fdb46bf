/*
 * Turns bytes arriving on standard input into trimmed lines: a QSocketNotifier calls readInput
 * whenever stdin is readable, the bytes gather in partial_, and each complete non-blank line is
 * emitted through line. End of input or a read error disables the notifier.
 */
#include "sim/controlinput.h"

#include <QSocketNotifier>
#include <QString>

#include <unistd.h>

namespace
{
constexpr qsizetype MaxControlLine = 4096;
} // namespace

ControlInput::ControlInput(QObject *parent) : QObject(parent)
{
    notifier_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ControlInput::readInput);
}

void ControlInput::readInput()
{
    char buffer[1024];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
        notifier_->setEnabled(false);
        return;
    }
    partial_.append(buffer, n);
    qsizetype end;
    while ((end = partial_.indexOf('\n')) >= 0) {
        const QString text = QString::fromLocal8Bit(partial_.left(end)).trimmed();
        partial_.remove(0, end + 1);
        // The first newline after an overflow ends the dropped line, so its tail is discarded
        // instead of emitted as a line.
        if (skipping_)
            skipping_ = false;
        else if (!text.isEmpty())
            Q_EMIT line(text);
    }
    if (partial_.size() > MaxControlLine) {
        partial_.clear();
        skipping_ = true;
    }
}
