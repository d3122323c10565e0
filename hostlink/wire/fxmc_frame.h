#pragma once
// The host-link frame, the same in both directions: the body's length N as
// a 32-bit signed big-endian integer, then N bytes holding one gzip member
// whose data is the message's UTF-8 text. One frame goes each way per
// connection.
//
// Bytes from the peer are bounded: a length of 0 or less, or above
// MaxFrameBodySize, is refused before anything more is read, and a body
// never inflates to more than MaxFrameTextSize.

#include "common/fx_error.h"
#include "xml/simple_xml.h"

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <functional>

class QIODevice;
class TFXMCXml;
class TXMLNode;

constexpr qint32 MaxFrameBodySize = 64 * 1024 * 1024;
constexpr qint64 MaxFrameTextSize = 256LL * 1024 * 1024;

// A request is read only as far as this many bytes of its text (its
// envelope: Header and Action come first) until its password is known to
// be right; a wrong password, or a request before login, is answered from
// them.
constexpr qint64 EnvelopePrefixSize = 64 * 1024;

// A document from the network is built within NetworkMemoryFactor times
// the size of its text (and never less than NetworkMemoryFloor): a
// tournament document takes about 7.5 times its UTF-8 text (an element
// costs TSimpleXML::ElementCost, 160 bytes, an attribute 48), while a
// text of empty elements ("<a/>", 4 bytes each) would take about 41 times.
constexpr qint64 NetworkMemoryFactor = 16;
constexpr qint64 NetworkMemoryFloor = 1024 * 1024;
qint64 NetworkMemoryBudget(qint64 textSize);

// A reply (LoadNetworkMessage) is held within ReplyMemoryFactor times its
// text (at least ReplyMemoryFloor), every element wherever it stands: the
// tree of its envelope and of anything else around its tournament, and
// the tournament read flat, share that one budget: together they may take
// half of what it leaves after the text, the rest is for what the import
// builds of the tournament. A tree of the tournament itself (the import
// builds one only when the flat form does not take its text) is held
// within NetworkMemoryBudget. A tournament content that would
// take more as it is read is not read (the flat document says OverBudget
// and stays the reply's FlatContent), and the import refuses it.
constexpr qint64 ReplyMemoryFactor = 8;
constexpr qint64 ReplyMemoryFloor = 16 * 1024 * 1024;
qint64 ReplyMemoryBudget(qint64 textSize);

// A request whose password is right is read whole, but never past this
// many bytes of text, and within RequestMemoryFactor times its text (at
// least NetworkMemoryFloor): a listener serves several peers at once.
constexpr qint64 MaxRequestTextSize = 4 * 1024 * 1024;
constexpr qint64 RequestMemoryFactor = 8;
// Loads a request's whole text after its password was found right, within
// the request budget; raises EXMLError "Document exceeds its memory
// budget" (the message then stays empty) when it does not fit.
void LoadNetworkRequest(TFXMCXml &message, const QByteArray &text);

// Loads the first bytes of a request's text within their memory budget,
// keeping what fits (the envelope comes first); false when not all of
// them fitted.
bool LoadNetworkEnvelope(TFXMCXml &message, const QByteArray &prefix);
// A reply whose text holds more elements than the reply's budget for its
// size allows (the host answered, but with more than the station takes).
class EReplyOverBudget : public EXMLError {
public:
    using EXMLError::EXMLError;
};

// A reply whose elements nest deeper than the station reads: its
// tournament's deeper than the flat reader takes (TDravoFlatDoc::MaxDepth
// levels inside the tournament), or any of them deeper than the element
// tree takes (TSimpleXML::MaxDepth).
class EReplyTooDeep : public EXMLError {
public:
    using EXMLError::EXMLError;
};

// Loads a message's text that came from the network within the reply's
// memory budget. Raises EReplyOverBudget (an EXMLError) "Document exceeds
// its memory budget" (the message then stays empty) when it does not fit,
// and EReplyTooDeep "Document nests too deep" (the message then stays
// empty) when its elements nest deeper than the station reads.
//
// The content of a reply's tournament (DRAVOXML > GROUP ID="Result" >
// GROUP ID="Tournament") is left unparsed (TXMLNode::ContentDeferred): its
// bytes are at hand in DeferredContent, and anything that reaches its
// children parses it then, within the same budget. Whether it fits is
// therefore known only then; MaterializeNetworkContent tells.
void LoadNetworkMessage(TFXMCXml &message, const QByteArray &text);
// A reply frame's body loaded as LoadNetworkMessage(message,
// UnpackFrameBody(body)) loads it, with the same results and errors: the
// body inflated in one pass, then the text loaded, a large tournament read
// flat in two parts side by side (the second on a thread of ReadRunner's,
// read_runner.h, when the process may run on more than one core).
void LoadNetworkReply(TFXMCXml &message, const QByteArray &body);
// Parses node's deferred content now (nothing when there is none).
// Raises EXMLError "Document exceeds its memory budget" when it does not
// fit the budget of the load (the node keeps what fitted; the message is
// left for its owner to discard).
void MaterializeNetworkContent(const TXMLNode &node);

// The message's text (UTF-8 with byte-order mark) packed as one frame.
QByteArray PackMessage(const TFXMCXml &message);
// Any text packed as one frame.
QByteArray PackFrame(const QByteArray &text);

// Why ReadFrame gave up: BadLength for a length of 0 or less, TooLarge
// for one above MaxFrameBodySize; TimedOut when nothing came within the
// time-out; Closed when the peer closed before its first byte,
// ClosedHalfway when it closed after it (the frame cut short); Stalled
// when the frame's bytes stopped coming (the progress rule's window, or,
// without a rule, no byte within the idle time-out once the length was
// known); TooSlow when they kept coming but the rule's time ran out.
enum class TFrameStatus { Ok, BadLength, Closed, TimedOut, Aborted, Stalled, TooLarge, TooSlow, ClosedHalfway };

// How far a frame's body has come, for a progress bar on another thread:
// the announced length once known, and the bytes received of it.
struct TFrameReceived {
    std::atomic<qint64> Length{0};
    std::atomic<qint64> Bytes{0};
};

// The one rule a reply's frame is read by, once its first byte has come
// (the first byte itself within the reader's idle time-out):
// - at least MinBytes (or what is left of the frame, when less) within
//   each WindowMs, counted from the first byte and from each time that
//   much had come, or the peer has stopped (Stalled);
// - by any time t, counted from the start of the read, t at most GraceMs
//   plus what has come at MinAverageRate bytes a second (a time that grows
//   with what was received, not with what was announced), and never
//   beyond MaxMs (TooSlow).
// Whichever part ends the wait, a peer that sent less than MinBytes in the
// last WindowMs (in proportion, when its first byte came less than
// WindowMs ago) has stopped: Stalled, so that one rate is always told the
// same way.
// A zero leaves that part out; a rule of zeros is no rule (then the idle
// time-out bounds every wait, as it does for a request). Received, when
// given, is kept up to date as the body comes. NowMs, when given, is the
// clock the rule reads (milliseconds, any origin); else a monotonic one.
struct TFrameProgressRule {
    qint64 MinBytes = 0;
    int WindowMs = 0;
    int GraceMs = 0;
    qint64 MinAverageRate = 0;
    int MaxMs = 0;
    TFrameReceived *Received = nullptr;
    std::function<qint64()> NowMs;
    // Called once the frame's length has come (and is one the reader
    // takes), before its body is read: the peer has the whole frame by then.
    std::function<void()> Announced;

    bool Active() const { return (MinBytes > 0 && WindowMs > 0) || (GraceMs > 0 && MinAverageRate > 0) || MaxMs > 0; }
};

// The rule applied to one frame: what has come when, and whether the
// frame may still be waited for. Times in the rule's milliseconds.
class TFrameProgress {
public:
    enum TVerdict { Waiting, Stalled, TooSlow };
    TFrameProgress(const TFrameProgressRule &rule, qint64 startMs);
    // got bytes of the frame (its length included) came at nowMs; left
    // is what the frame still lacks after them (-1 while its length is
    // not known).
    void Add(qint64 got, qint64 left, qint64 nowMs);
    qint64 Received() const { return FReceived; }
    TVerdict Verdict(qint64 nowMs) const;
    // The last moment at which the verdict is still Waiting if nothing
    // more comes (-1: no end).
    qint64 WaitEnd() const;

private:
    // What came in the last window, at nowMs (in whole slots: the last
    // RateSlots - 1 of them and the one of nowMs).
    qint64 RecentBytes(qint64 nowMs) const;
    // Less than the window's bytes came in the last window, or in
    // proportion since the first byte.
    bool BelowStallRate(qint64 nowMs) const;
    qint64 SlotOf(qint64 nowMs) const;

    TFrameProgressRule FRule;
    qint64 FStart;
    qint64 FReceived = 0;
    // The current window: since when, what it needs, what came in it.
    bool FStarted = false;
    qint64 FWindowStart = 0;
    qint64 FNeeded = 0;
    qint64 FGot = 0;
    // The bytes by when they came: a window cut into RateSlots slots, the
    // newest of them FLastSlot (counted from FStart), since FFirstByte.
    static constexpr int RateSlots = 20;
    std::array<qint64, RateSlots> FSlots{};
    qint64 FLastSlot = -1;
    qint64 FFirstByte = -1;
};

// Reads one frame's body from device (a socket, or any device holding the
// bytes). idleTimeoutMs bounds the wait for the first byte and, without a
// progress rule, each later wait for more; totalTimeoutMs, when above 0,
// bounds the whole frame; progress, when it is a rule, decides how long
// the frame's bytes are waited for once they have started to come. abort,
// when given, is polled while waiting. The body is only filled with Ok.
TFrameStatus ReadFrame(QIODevice &device, int idleTimeoutMs, int totalTimeoutMs, QByteArray &body,
                       const std::atomic<bool> *abort = nullptr, const TFrameProgressRule &progress = {});

// The station's client's rule for a reply (TFrameProgressRule): a host
// that sends less than ClientStallMinBytes in any ClientStallWindowMs has
// stalled, whatever length it announced; and the reply is whole within
// ClientSlowGraceMs plus what has come at ClientMinBytesPerSecond, and
// never beyond ClientMaxReplyMs, however steadily a slow host sends.
constexpr qint64 ClientMinBytesPerSecond = 64 * 1024;
constexpr qint64 ClientStallMinBytes = 4 * 1024;
constexpr int ClientStallWindowMs = 10000;
constexpr int ClientSlowGraceMs = 10000;
constexpr int ClientMaxReplyMs = 60000;

// A reply larger than the station accepts: a body above MaxFrameBodySize,
// or one whose text would pass MaxFrameTextSize.
class EFrameTooLarge : public EFXError {
public:
    using EFXError::EFXError;
};

// Writes all of frame within timeoutMs; false when the peer went away or
// the time ran out.
bool WriteFrame(QIODevice &device, const QByteArray &frame, int timeoutMs);

// The text of a frame's body: one gzip member inflated to at most
// MaxFrameTextSize bytes. Raises the gzip reader's error on a broken
// member, EFrameTooLarge on one whose text passes the bound.
QByteArray UnpackFrameBody(const QByteArray &body);
// The same with a smaller bound on the text.
QByteArray UnpackFrameBody(const QByteArray &body, qint64 maxTextSize);
// The first EnvelopePrefixSize bytes of a frame body's text; complete
// tells whether they are the whole text (then checked as UnpackFrameBody
// checks it). Raises the gzip reader's error on a broken start.
QByteArray UnpackFramePrefix(const QByteArray &body, bool &complete);
