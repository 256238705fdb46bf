#pragma once

#include <QObject>

class QSocketNotifier;

// Lines typed (or written by a test) on standard input. End of input just stops listening, so
// the simulator also runs in the background with stdin closed. A line longer than any control
// line is dropped, so input without newlines (a file of zeros) cannot grow the buffer.
class ControlInput : public QObject
{
    Q_OBJECT
public:
    explicit ControlInput(QObject *parent = nullptr);

Q_SIGNALS:
    void line(const QString &text);

private:
    void readInput();

    QSocketNotifier *notifier_;
    QByteArray partial_;
    bool skipping_ = false; // the rest of an overlong line is dropped up to its newline
};
