#pragma once

#include "core/appstate.h"
#include "core/devicelink.h"
#include "core/frontend.h"
#include "core/translatabletext.h"
#include "core/waiter.h"
#include "protocol/frame.h"
#include "script/scripthost.h"

#include <QByteArray>

// How an exchange, a parameter write or a read ended, as one type: whoever gives each
// outcome its own word or text names them all, and the compiler checks that none is missed.
enum class Outcome {
    Ok,
    Refused,
    NoReply,
    BadHeader,
    BadChecksum,
    LinkLost, // no link to send on, or it went while the reply was awaited
    WrongWord,
    Echo,
    InvalidValue, // a value that does not encode: nothing was sent
    NoSuchRow,    // the caption names no row: nothing was sent
};

// The outcome of a FrameResult; a value without a name of its own is NoReply.
Outcome OutcomeOfFrame(int frameResult);

// The code-byte replies and the texts shown when their reply word is wrong.
struct CodeByteMember {
    int timeoutMs;
    quint16 replyWord;
    const char *failureText; // UTF-8, marked QT_TRANSLATE_NOOP("ResultTexts", …)
};
extern const CodeByteMember StatusRead; // 4000 ms, 0xE004
extern const CodeByteMember SignalRead; // 10000 ms, 0xE023

// Reply waits.
constexpr int ShortAckTimeoutMs = 500;
constexpr int AckTimeoutMs = 3000;
constexpr int AckTimeout7000Ms = 9000;
constexpr int DataTimeoutMs = 4000;
constexpr int PollStepMs = 10;
// After a wait that ended with nothing, the request's reply is still looked for this long
// before the next request goes out, and dropped: a slow unit's late acknowledgement would
// otherwise pass for the next request's. Longer would double the time a silent unit costs.
constexpr int LateReplyGraceMs = 1000;
constexpr int IdlePollsEndingReply = 40; // the 41st empty poll in a row ends a reply
// With fast replies the link is looked at every millisecond, so a reply ends close to its last
// byte; the waits themselves (first byte, quiet gap) keep their lengths in time.
constexpr int FastPollStepMs = 1;
// A device that never falls silent cannot keep a wait going for ever.
constexpr int MaxReplyBytes = 64 * 1024;
constexpr int MaxReplyCollectMs = 20000;

// Everything one command/reply exchange needs, bundled: the program-wide state, the script,
// the link, the way to wait and the person. Device commands and parameter operations take it.
class Exchange
{
public:
    Exchange(AppState &appState, ScriptHost &scriptHost, DeviceLink &deviceLink, Waiter &waiting,
             Frontend &person)
        : state(appState), script(scriptHost), link(deviceLink), waiter(waiting), ui(person)
    {
    }

    // Builds a frame with the prefix from PrevCmd(); sets LastPrefix; traces it. Throws ScriptError,
    // or FrameTooLong (before anything is traced or sent).
    QByteArray BuildFrame(quint16 word, const QByteArray &data = {});
    // Collects one reply: up to timeoutMs for the first byte, then until about 410 ms of silence
    // (or 64 KiB, or 20 s). A limitMs above 0 also ends the collection that long after the
    // call, whatever the line does. With FastReplies a reply that forms one whole frame ends
    // at once; anything else still ends the way above.
    QByteArray CollectReply(int timeoutMs, int limitMs = 0);

    int AwaitAck();
    int AwaitShortAck();
    // The data byte, or a negative FrameResult. A wrong reply word reports the member's text.
    int AwaitCodeByte(const CodeByteMember &member);
    // The data of a reply that carries replyWord: a late answer to an earlier request carries
    // another word and is wrong-word (UnknownWord), never taken for this one's.
    struct DataReply {
        QByteArray data;
        int result = FrameResult::NoReply; // Acknowledged, or a negative FrameResult
    };
    DataReply AwaitData(bool withPrefix, quint16 replyWord);
    // Unframed bytes (transparent test), traced down-link.
    void SendRaw(const QByteArray &bytes);

    // BuildFrame, then WriteLink; the frame is kept in LastFrame. Whatever came in since the
    // last reply is dropped first; after a request that went unanswered, its late reply is
    // looked for (LateReplyGraceMs) and dropped, so it is never taken for this request's.
    void SendFrame(quint16 word, const QByteArray &data = {});
    // SendFrame, then AwaitAck.
    int Command(quint16 word, const QByteArray &data = {});
    // The command word the script gives for a name. Throws ScriptError.
    quint16 ScriptCommand(const QString &name);

    void trace(const QString &label, const QByteArray &bytes);

    // The frame SendFrame wrote last, so a check can tell the line's echo of it from a reply.
    QByteArray LastFrame;

    AppState &state;
    ScriptHost &script;
    DeviceLink &link;
    Waiter &waiter;
    Frontend &ui;

private:
    // The last reply wait ended with nothing: its reply may still come.
    bool unanswered_ = false;
};

// Shown when an action that must send finds neither the serial port nor the TCP connection open.
extern const TranslatableText NoLinkMessage;

// The labels of the traced frames, down to the device and up from it.
extern const TranslatableText DownLabel;
extern const TranslatableText UpLabel;
