#pragma once

#include <QObject>

class QSocketNotifier;

// Lines typed (or written by a test) on standard input. End of input just stops listening, so
// the simulator also runs in the background with stdin closed.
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
};
