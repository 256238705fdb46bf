#pragma once

#include "sim/faults.h"
#include "sim/frameassembler.h"
#include "sim/paramstore.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <map>

class ScriptHost;

// The command words the device answers to and the prefix its frames carry, as script.js gives
// them to the tool, so both sides agree.
struct CommandWords {
    quint16 getParam = 0xE001;
    quint16 replyConfig = 0xE081;
    quint16 reset = 0xE002;
    quint16 setDefault = 0xE003;
    quint16 getStatus = 0xE004;
    quint16 setStatus = 0xE005;
    quint16 getCsq = 0xE023;
    quint16 getVersion = 0xE024;
    bool family7000 = false; // CMD_GETPARAM is "7000"
    QByteArray prefix;       // PrevCmd()
};

// Asks the script for every word; a word the script cannot give keeps its default and adds a
// warning.
CommandWords CommandWordsFromScript(ScriptHost &script, QStringList *warnings);

class SimDevice;
struct SimCommand {
    enum class Ack { Prefixed, Short }; // the acknowledgement layout the command uses
    const char *name;
    QByteArray (*handler)(SimDevice &, const SimFrame &);
    Ack ack = Ack::Prefixed;
};

// The simulated DTU: its state and the answer to each command frame.
class SimDevice
{
public:
    SimDevice(const CommandWords &commandWords, const ParamStore &initial);

    // The reply to one frame before the link shapes it (faults); empty for no reply.
    QByteArray answer(const SimFrame &frame);

    // The device clock as "YYYY-MM-DD HH:MM:SS".
    QString clockText() const;
    bool setClock(const QString &text);
    // The values of the channel the device is switched to.
    ParamValues &currentParams() { return channel == 0 ? params.extended : params.main; }

    CommandWords words;
    ParamStore defaults;
    ParamStore params;
    Faults faults;
    NoiseRandom noise; // the noise fault's draws; dtusim seeds it from --seed
    int channel = 1;
    quint8 workMode = 0;
    quint8 status = 2;
    quint8 csq = 23;
    QByteArray version = "DTUSIM V1.0";
    QByteArray imei = "861234567890123";
    int modeSwitchAttempts = 0;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    std::function<void(const QString &)> log = [](const QString &) {};

private:
    const SimCommand *commandFor(quint16 word) const;

    std::map<quint16, SimCommand> commands_;
    qint64 clockOffsetSecs_ = 0;
};
