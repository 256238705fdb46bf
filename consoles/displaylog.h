#pragma once

#include "core/wholefile.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

// The texts the window shows as they go by (the log pane, the dialogue displays), kept in
// files: saved whole on request, or appended line by line while the tool runs.

// Saves a display's text as UTF-8, whole and atomically like every file the tool saves.
WholeFileWrite SaveDisplayText(const QString &path, const QString &text);
// "日志没有保存：PATH" and the reason on a second line.
QString DisplayNotSavedText(const QString &path, const QString &reason);

// A line as the appending log writes it: date and time, a blank, the line.
QString StampedLine(const QDateTime &when, const QString &line);

// Appends every line it is given, with the date and time, to a file the person chose. The
// file grows and is never replaced: appending is not atomic, each line is written on its own
// as it comes so a crash loses none before it. A write that fails ends the appending and is
// reported once (stopped); the tool goes on without it.
class AppendingLog : public QObject
{
    Q_OBJECT
public:
    explicit AppendingLog(QObject *parent = nullptr);
    ~AppendingLog() override;

    // Starts appending to path, made when it is not there; a log already running there or
    // elsewhere ends first. False, with the reason as the person reads it, when the file cannot
    // be opened for appending or is no regular file (a folder, a device, a FIFO).
    bool Start(const QString &path, QString *reason = nullptr);
    // Ends the appending; the file keeps what was written.
    void Stop();
    bool active() const { return fd_ >= 0; }
    QString path() const { return path_; }

    // Appends each line of text (a text with line breaks gives several lines), each with the
    // present date and time. Nothing while no log runs.
    void Append(const QString &text);

    // Where the date and time come from (tests fix it).
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

Q_SIGNALS:
    // A write failed: the appending has ended. Said once per Start.
    void stopped(const QString &path, const QString &reason);

private:
    int fd_ = -1;
    QString path_;
};
