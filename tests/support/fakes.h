#pragma once

#include "core/devicelink.h"
#include "core/frontend.h"
#include "core/waiter.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <functional>
#include <map>

// A clock that moves only when someone waits on it, so a 10-second time-out takes no time.
class VirtualClock : public Waiter
{
public:
    void sleep(int ms) override
    {
        now_ += ms;
        if (onSleep)
            onSleep(now_);
    }
    qint64 now() const override { return now_; }
    void advance(qint64 ms) { now_ += ms; }

    std::function<void(qint64)> onSleep; // e.g. close the window at a given time

private:
    qint64 now_ = 0;
};

// An in-memory link: records what is written and delivers scripted bytes at given times.
class FakeLink : public DeviceLink
{
public:
    explicit FakeLink(VirtualClock &clock) : clock_(clock) {}

    bool serialOpen() const override { return serial; }
    bool tcpConnected() const override { return tcp; }

    void write(const QByteArray &bytes) override
    {
        written.append(bytes);
        if (onWrite)
            onWrite(bytes);
    }

    QByteArray read() override
    {
        QByteArray bytes;
        while (!pending_.empty() && pending_.begin()->first <= clock_.now()) {
            bytes.append(pending_.begin()->second);
            pending_.erase(pending_.begin());
        }
        return bytes;
    }

    // Bytes that arrive delayMs after now.
    void deliverIn(qint64 delayMs, const QByteArray &bytes)
    {
        pending_.emplace(clock_.now() + delayMs, bytes);
    }
    void deliverNow(const QByteArray &bytes) { deliverIn(0, bytes); }

    bool serial = true;
    bool tcp = false;
    QList<QByteArray> written;
    std::function<void(const QByteArray &)> onWrite; // a scripted device

private:
    VirtualClock &clock_;
    std::multimap<qint64, QByteArray> pending_;
};

// Records everything the core tells the person; questions get a preset answer.
class RecordingFrontend : public Frontend
{
public:
    void setResult(const QString &text) override { panel = text; }
    QString result() const override { return panel; }
    void addLog(const QString &line) override { log.append(line); }
    void showMessage(const QString &text) override { messages.append(text); }
    bool ask(const QString &title, const QString &text) override
    {
        questions.append(title + QLatin1Char('|') + text);
        return answer;
    }
    void showScriptError(const QString &text) override { scriptErrors.append(text); }
    void addConsoleLine(Console console, const QString &line) override
    {
        (console == Console::Transparent ? transparent : control).append(line);
    }

    QString panel;
    QStringList log, messages, questions, scriptErrors, transparent, control;
    bool answer = true;
};
