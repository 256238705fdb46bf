#pragma once

#include "script/scripthost.h"
#include "sim/frameassembler.h"
#include "sim/paramstore.h"
#include "sim/ptyport.h"
#include "sim/simdevice.h"
#include "sim/simsession.h"

#include <QString>
#include <utility>
#include <vector>

// A simulated unit served on a pseudo-terminal by the test's own process, with the words of a
// script: it answers while the tool waits on the same event loop. The set frames it receives
// (a parameter id as command word) are kept in order, exactly as they arrived.
class InProcessUnit
{
public:
    explicit InProcessUnit(const QString &scriptPath, const ParamStore &values = {})
        : device_(words(scriptPath), values)
    {
        QString error;
        if (!pty_.open(&error))
            qFatal("no pseudo-terminal: %s", qPrintable(error));
        session_ = new SimSession(
            device_, [this](const QByteArray &bytes) { pty_.write(bytes); }, {}, &pty_);
        QObject::connect(&pty_, &PtyPort::received, session_, &SimSession::receive);
        QObject::connect(&pty_, &PtyPort::received, &pty_, [this](const QByteArray &bytes) {
            for (const Received &item : frames_.feed(bytes))
                if (item.kind == Received::Frame && item.frame.word < 0x7000)
                    setFrames.push_back({item.frame.word, item.frame.data});
        });
    }

    QString path() const { return pty_.slavePath(); }
    ParamValues &values() { return device_.params.main; }

    std::vector<std::pair<quint16, QByteArray>> setFrames;

private:
    static CommandWords words(const QString &scriptPath)
    {
        ScriptHost script;
        if (!script.LoadScript(scriptPath))
            qFatal("no script at %s", qPrintable(scriptPath));
        return CommandWordsFromScript(script, nullptr);
    }

    SimDevice device_;
    PtyPort pty_;
    SimSession *session_ = nullptr;
    FrameAssembler frames_{0};
};
