#include "hostlink/wire/fxmc_frame.h"

#include "archive/archive_errors.h"
#include "archive/gzip_member.h"
#include "common/text_compare.h"
#include "hostlink/wire/fxmc_xml.h"
#include "hostlink/wire/read_runner.h"
#include "xml/dravo_flat.h"
#include "xml/simple_xml.h"

#include <QAbstractSocket>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QtEndian>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

namespace {

constexpr char FrameTooLargeText[] = "The reply is larger than the station accepts.";
constexpr char ReplyTooDeepText[] = "Document nests too deep";

// Waits are cut into slices of this length so that an abort request is
// seen soon.
constexpr int WaitSliceMs = 50;

// The rule's clock when the caller gives none: monotonic milliseconds.
qint64 MonotonicMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock.elapsed();
}

// Reads a frame's bytes from a device, under the idle time-out, the total
// time-out and the progress rule, and tells why it gave up.
class TFrameReader {
public:
    TFrameReader(QIODevice &device, int idleTimeoutMs, int totalTimeoutMs, const std::atomic<bool> *abort,
                 const TFrameProgressRule &rule)
        : FDevice(device), FSocket(qobject_cast<QAbstractSocket *>(&device)), FIdleMs(idleTimeoutMs),
          FTotal(totalTimeoutMs > 0 ? QDeadlineTimer(totalTimeoutMs) : QDeadlineTimer(QDeadlineTimer::Forever)),
          FAbort(abort), FRuled(rule.Active()), FNow(rule.NowMs ? rule.NowMs : std::function<qint64()>(MonotonicMs)),
          FProgress(rule, FNow()), FReceived(rule.Received)
    {
        if (FReceived) {
            FReceived->Bytes = 0;
            FReceived->Length = 0;
        }
    }

    // Reads exactly count bytes into out (appending); left is what the
    // frame lacks after them (-1 while its length is not known).
    bool ReadExactly(qint64 count, QByteArray &out, qint64 left)
    {
        constexpr qint64 Chunk = 64 * 1024;
        while (count > 0) {
            if (FDevice.bytesAvailable() <= 0) {
                if (!WaitForBytes())
                    return false;
                continue;
            }
            // Grow with the bytes that actually arrived, not with the
            // length the peer announced.
            const qint64 want = std::min({count, Chunk, FDevice.bytesAvailable()});
            const qsizetype old = out.size();
            out.resize(old + want);
            const qint64 got = FDevice.read(out.data() + old, want);
            if (got <= 0) {
                out.resize(old);
                FStatus = Closed();
                return false;
            }
            out.resize(old + got);
            count -= got;
            FFrameBytes += got;
            FProgress.Add(got, left < 0 ? -1 : left + count, FNow());
            if (FReceived && FLength > 0)
                FReceived->Bytes = FFrameBytes - 4;
        }
        return true;
    }
    void SetLength(qint64 length)
    {
        FLength = length;
        if (FReceived) {
            FReceived->Length = length;
            FReceived->Bytes = 0;
        }
    }
    TFrameStatus Status() const { return FStatus; }

private:
    // A close is a frame cut short once any byte of it has come.
    TFrameStatus Closed() const { return FFrameBytes > 0 ? TFrameStatus::ClosedHalfway : TFrameStatus::Closed; }

    // Waits for more bytes. False when none can come any more or the
    // frame may not be waited for any longer (FStatus says why).
    bool WaitForBytes()
    {
        if (!FSocket) {
            // A device with all its bytes at hand: what is not there never
            // comes.
            FStatus = Closed();
            return false;
        }
        // The first byte within the idle time-out; after it the rule, or
        // without one the idle time-out again for each wait.
        const bool byRule = FRuled && FFrameBytes > 0;
        const QDeadlineTimer idle = byRule ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(FIdleMs);
        for (;;) {
            if (FAbort && FAbort->load()) {
                FStatus = TFrameStatus::Aborted;
                return false;
            }
            if (FSocket->state() != QAbstractSocket::ConnectedState) {
                FStatus = Closed();
                return false;
            }
            qint64 left = -1; // -1: no end
            if (byRule) {
                const qint64 now = FNow();
                switch (FProgress.Verdict(now)) {
                case TFrameProgress::Stalled:
                    FStatus = TFrameStatus::Stalled;
                    return false;
                case TFrameProgress::TooSlow:
                    FStatus = TFrameStatus::TooSlow;
                    return false;
                case TFrameProgress::Waiting:
                    break;
                }
                if (const qint64 end = FProgress.WaitEnd(); end >= 0)
                    left = std::max<qint64>(end - now + 1, 1);
            } else if (idle.hasExpired()) {
                // Once the length is known the peer was reached: it stopped.
                FStatus = FLength > 0 ? TFrameStatus::Stalled : TFrameStatus::TimedOut;
                return false;
            } else {
                left = std::max<qint64>(idle.remainingTime(), 1);
            }
            if (FTotal.hasExpired()) {
                FStatus = FLength > 0 ? TFrameStatus::TooSlow : TFrameStatus::TimedOut;
                return false;
            }
            if (!FTotal.isForever())
                left = left < 0 ? std::max<qint64>(FTotal.remainingTime(), 1)
                                : std::min(left, std::max<qint64>(FTotal.remainingTime(), 1));
            // Cut into slices, so that an abort (and an injected clock) is
            // seen soon.
            const int slice = left < 0 ? WaitSliceMs : int(std::min<qint64>(left, WaitSliceMs));
            if (FSocket->waitForReadyRead(slice) || FSocket->bytesAvailable() > 0)
                return true;
            if (FSocket->error() != QAbstractSocket::SocketTimeoutError &&
                FSocket->state() != QAbstractSocket::ConnectedState) {
                FStatus = Closed();
                return false;
            }
        }
    }

    QIODevice &FDevice;
    QAbstractSocket *FSocket;
    int FIdleMs;
    QDeadlineTimer FTotal;
    const std::atomic<bool> *FAbort;
    bool FRuled;
    std::function<qint64()> FNow;
    TFrameProgress FProgress;
    TFrameReceived *FReceived;
    qint64 FFrameBytes = 0;
    qint64 FLength = 0;
    TFrameStatus FStatus = TFrameStatus::Ok;
};

} // namespace

QByteArray PackFrame(const QByteArray &text)
{
    QByteArray source = text;
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    QByteArray packed;
    QBuffer out(&packed);
    out.open(QIODevice::WriteOnly);
    out.write("\0\0\0\0", 4);
    GZipCompress(in, out);
    out.close();
    qToBigEndian<qint32>(qint32(packed.size() - 4), packed.data());
    return packed;
}

QByteArray PackMessage(const TFXMCXml &message)
{
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    message.SaveToStream(buffer);
    buffer.close();
    return PackFrame(text);
}

TFrameProgress::TFrameProgress(const TFrameProgressRule &rule, qint64 startMs) : FRule(rule), FStart(startMs) {}

qint64 TFrameProgress::SlotOf(qint64 nowMs) const
{
    return std::max<qint64>(nowMs - FStart, 0) / std::max(FRule.WindowMs / RateSlots, 1);
}

void TFrameProgress::Add(qint64 got, qint64 left, qint64 nowMs)
{
    FReceived += got;
    if (FRule.MinBytes <= 0 || FRule.WindowMs <= 0)
        return;
    if (FFirstByte < 0)
        FFirstByte = nowMs;
    const qint64 slot = SlotOf(nowMs);
    for (qint64 s = std::max(FLastSlot + 1, slot - RateSlots + 1); s <= slot; ++s)
        FSlots[size_t(s % RateSlots)] = 0;
    FLastSlot = std::max(FLastSlot, slot);
    FSlots[size_t(slot % RateSlots)] += got;
    FGot += got;
    // The window starts with the first byte, and again each time it had
    // what it needed; the end of the frame counts as progress, however few
    // bytes it is.
    if (!FStarted || FGot >= FNeeded) {
        FStarted = true;
        FWindowStart = nowMs;
        FGot = 0;
        FNeeded = left < 0 ? FRule.MinBytes : std::min(FRule.MinBytes, std::max<qint64>(left, 1));
    }
}

qint64 TFrameProgress::WaitEnd() const
{
    qint64 end = -1;
    const auto earlier = [&end](qint64 t) { end = end < 0 ? t : std::min(end, t); };
    if (FStarted && FRule.MinBytes > 0 && FRule.WindowMs > 0)
        earlier(FWindowStart + FRule.WindowMs);
    if (FRule.GraceMs > 0 && FRule.MinAverageRate > 0)
        earlier(FStart + FRule.GraceMs + FReceived * 1000 / FRule.MinAverageRate);
    if (FRule.MaxMs > 0)
        earlier(FStart + FRule.MaxMs);
    return end;
}

qint64 TFrameProgress::RecentBytes(qint64 nowMs) const
{
    const qint64 slot = SlotOf(nowMs);
    qint64 bytes = 0;
    for (qint64 s = std::max<qint64>(slot - RateSlots + 1, 0); s <= std::min(slot, FLastSlot); ++s)
        bytes += FSlots[size_t(s % RateSlots)];
    return bytes;
}

bool TFrameProgress::BelowStallRate(qint64 nowMs) const
{
    if (FRule.MinBytes <= 0 || FRule.WindowMs <= 0 || FFirstByte < 0)
        return false;
    const qint64 span = std::clamp<qint64>(nowMs - FFirstByte, 1, FRule.WindowMs);
    return RecentBytes(nowMs) * FRule.WindowMs < FRule.MinBytes * span;
}

TFrameProgress::TVerdict TFrameProgress::Verdict(qint64 nowMs) const
{
    if (FStarted && FRule.MinBytes > 0 && FRule.WindowMs > 0 && nowMs > FWindowStart + FRule.WindowMs)
        return Stalled;
    const bool late = (FRule.GraceMs > 0 && FRule.MinAverageRate > 0 &&
                       nowMs > FStart + FRule.GraceMs + FReceived * 1000 / FRule.MinAverageRate) ||
                      (FRule.MaxMs > 0 && nowMs > FStart + FRule.MaxMs);
    if (late)
        return BelowStallRate(nowMs) ? Stalled : TooSlow;
    return Waiting;
}

TFrameStatus ReadFrame(QIODevice &device, int idleTimeoutMs, int totalTimeoutMs, QByteArray &body,
                       const std::atomic<bool> *abort, const TFrameProgressRule &progress)
{
    TFrameReader reader(device, idleTimeoutMs, totalTimeoutMs, abort, progress);
    QByteArray head;
    if (!reader.ReadExactly(4, head, -1))
        return reader.Status();
    const qint32 length = qFromBigEndian<qint32>(head.constData());
    if (length <= 0)
        return TFrameStatus::BadLength;
    if (length > MaxFrameBodySize)
        return TFrameStatus::TooLarge;
    reader.SetLength(length);
    if (progress.Announced)
        progress.Announced();
    QByteArray data;
    if (!reader.ReadExactly(length, data, 0))
        return reader.Status();
    body = std::move(data);
    return TFrameStatus::Ok;
}

bool WriteFrame(QIODevice &device, const QByteArray &frame, int timeoutMs)
{
    if (device.write(frame) != frame.size())
        return false;
    auto *socket = qobject_cast<QAbstractSocket *>(&device);
    if (!socket)
        return true;
    const QDeadlineTimer deadline(timeoutMs);
    while (socket->bytesToWrite() > 0) {
        if (deadline.hasExpired() || socket->state() != QAbstractSocket::ConnectedState)
            return false;
        const qint64 left = deadline.remainingTime();
        if (!socket->waitForBytesWritten(left < 0 ? -1 : int(left)) && socket->bytesToWrite() > 0)
            return false;
    }
    return true;
}

namespace {

// The size a gzip member says its data has (the trailer's last four
// bytes), when it is one a body of body's size can inflate to within
// MaxFrameTextSize; -1 otherwise. Only a hint: the inflater checks it.
qint64 InflatedSizeHint(const QByteArray &body, qint64 maxTextSize = MaxFrameTextSize)
{
    // Header, an empty deflate stream and trailer take 18 bytes at least;
    // deflate packs at most 1032 bytes into one.
    if (body.size() < 18)
        return -1;
    const qint64 size = qFromLittleEndian<quint32>(body.constData() + body.size() - 4);
    return size <= std::min(maxTextSize, qint64(body.size()) * 1032) ? size : -1;
}

// Inflates body straight into the size bytes at out (the size it says
// it holds, which the inflater checks), in one pass.
void InflateBodyInto(const QByteArray &body, char *out, qint64 size)
{
    GZipDecompressInto(QByteArrayView(body), out, size);
}

} // namespace

QByteArray UnpackFrameBody(const QByteArray &body)
{
    return UnpackFrameBody(body, MaxFrameTextSize);
}

QByteArray UnpackFrameBody(const QByteArray &body, qint64 maxTextSize)
{
    maxTextSize = std::min(maxTextSize, MaxFrameTextSize);
    if (const qint64 size = InflatedSizeHint(body, maxTextSize); size >= 0) {
        QByteArray text(qsizetype(size), Qt::Uninitialized);
        InflateBodyInto(body, text.data(), size);
        return text;
    }
    // A member that says it holds more than the bound (and could) is not
    // inflated at all.
    if (InflatedSizeHint(body, std::numeric_limits<qint64>::max()) > maxTextSize)
        throw EFrameTooLarge(FrameTooLargeText);
    QByteArray source = body;
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    QByteArray text;
    QBuffer out(&text);
    out.open(QIODevice::WriteOnly);
    try {
        GZipDecompress(in, out, maxTextSize);
    } catch (const EZDecompressionError &) {
        // The inflater stops at the bound.
        if (text.size() >= maxTextSize)
            throw EFrameTooLarge(FrameTooLargeText);
        throw;
    }
    out.close();
    return text;
}

namespace {

// The bytes at the end of text that begin a UTF-8 character and lack the
// rest of it (0 when none do).
qsizetype IncompleteUtf8Tail(const QByteArray &text)
{
    const qsizetype size = text.size();
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, size); ++back) {
        const uchar c = uchar(text[size - back]);
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: its lead is further back
        const qsizetype needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return needed > back ? back : 0;
    }
    return 0;
}

} // namespace

QByteArray UnpackFramePrefix(const QByteArray &body, bool &complete)
{
    QByteArray source = body;
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    QByteArray text;
    QBuffer out(&text);
    out.open(QIODevice::WriteOnly);
    complete = GZipDecompressPrefix(in, out, EnvelopePrefixSize);
    out.close();
    // A text cut inside a UTF-8 character ends before it: a text without
    // the mark is read as UTF-8 only where every byte of it is.
    if (!complete)
        text.chop(IncompleteUtf8Tail(text));
    return text;
}

qint64 NetworkMemoryBudget(qint64 textSize)
{
    return std::max(NetworkMemoryFloor, NetworkMemoryFactor * std::max<qint64>(textSize, 0));
}

qint64 ReplyMemoryBudget(qint64 textSize)
{
    return std::max(ReplyMemoryFloor, ReplyMemoryFactor * std::max<qint64>(textSize, 0));
}

namespace {

// What the elements of a reply may take, wherever they stand (the tree of
// its envelope and around its tournament, and the tournament read flat),
// with its text: half of what the reply's budget leaves after the text,
// as the flat read keeps to; the rest is for what the import builds.
qint64 ReplyElementsBudget(qint64 textSize)
{
    const qint64 all = ReplyMemoryBudget(textSize);
    return textSize + (all - textSize) / 2;
}

// Loads text into message within the budget of its size; false when the
// load stopped at the budget (what was read so far stays).
bool LoadWithinBudget(TFXMCXml &message, const QByteArray &text, qint64 budget = -1)
{
    QByteArray bytes = text;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TSimpleXML &doc = *message.XmlDoc();
    doc.SetMemoryBudget(budget > 0 ? budget : NetworkMemoryBudget(text.size()));
    try {
        message.LoadFromStream(buffer);
    } catch (...) {
        doc.SetMemoryBudget(0);
        throw;
    }
    const bool fits = !doc.OverBudget();
    doc.SetMemoryBudget(0);
    return fits;
}

bool IsGroup(const TXMLNode &node, QStringView id)
{
    if (!SameText(node.Name(), u"GROUP"))
        return false;
    const TXMLAttribute *a = node.FindAttribute(u"ID");
    return a && SameText(a->Value, id);
}

// The reply's tournament, GROUP ID="Tournament" in GROUP ID="Result" in
// the root DRAVOXML: the bulk of a tournament fetch, which the import
// reads from its bytes.
bool IsReplyTournament(const TXMLNode &element, int depth)
{
    if (depth != 3 || !IsGroup(element, u"Tournament"))
        return false;
    const TXMLNode *result = element.Parent();
    const TXMLNode *root = result ? result->Parent() : nullptr;
    return root && IsGroup(*result, u"Result") && SameText(root->Name(), u"DRAVOXML");
}

} // namespace

bool LoadNetworkEnvelope(TFXMCXml &message, const QByteArray &prefix)
{
    return LoadWithinBudget(message, prefix);
}

namespace {

// LoadNetworkMessage: the reply's tournament is read flat, a large one in
// two parts, the second on a thread of ReadRunner's.
void LoadMessage(TFXMCXml &message, const QByteArray &text)
{
    TSimpleXML &doc = *message.XmlDoc();
    // The tournament is read flat as it is met, which also finds its end;
    // what the flat form does not take is left to the tree.
    message.SetFlatContent(nullptr, 0);
    bool read = false;
    doc.SetDeferContent(IsReplyTournament, [&](const TXMLNode &, const QByteArray &source, qsizetype from) {
        if (read)
            return qsizetype(-1);
        read = true;
        auto flat = std::make_unique<TDravoFlatDoc>(message.LocalFormatSettings, ReadRunner());
        flat->SetMemoryBudget(ReplyMemoryBudget(source.size()));
        qsizetype end = -1;
        if (!flat->ParseContent(source, from, end)) {
            // Nested deeper than the import reads: nothing more is read
            // (a tree of it would only be refused later).
            if (flat->TooDeep())
                throw EReplyTooDeep(ReplyTooDeepText);
            // Too large for its text: kept to say so, and the content is
            // left to the scan (nothing of it is built).
            if (flat->OverBudget())
                message.SetFlatContent(std::move(flat), from);
            return qsizetype(-1);
        }
        // Its elements count against the reply's one budget, with the
        // elements of the tree around it (the text is counted once).
        doc.ChargeMemory(flat->MemoryUse() - flat->Text().size());
        message.SetFlatContent(std::move(flat), from);
        return end;
    });
    // The tournament, should anything build its tree (the import does
    // when the flat form did not take it), is held within the bound of a
    // document from the network: a tree takes several times what the
    // flat form takes of the same records.
    doc.SetDeferredMemoryBudget(NetworkMemoryBudget(text.size()));
    bool fits = false;
    try {
        fits = LoadWithinBudget(message, text, ReplyElementsBudget(text.size()));
    } catch (const EReplyTooDeep &) {
        doc.SetDeferContent({});
        doc.SetDeferredMemoryBudget(0);
        message.Clear();
        throw;
    } catch (...) {
        doc.SetDeferContent({});
        doc.SetDeferredMemoryBudget(0);
        throw;
    }
    doc.SetDeferContent({});
    doc.SetDeferredMemoryBudget(0);
    // The tree stopped where its elements nest too deep: what it holds is
    // not the reply. Unless no message began: a text whose every tag
    // opens an element (UTF-16 without its mark, read as UTF-8, has a zero
    // byte in each name) is no reply at all, not one nested too deep.
    if (doc.NestedTooDeep()) {
        const bool began = message.HasRoot();
        message.Clear();
        if (!began)
            return;
        throw EReplyTooDeep(ReplyTooDeepText);
    }
    if (!fits) {
        message.Clear();
        throw EReplyOverBudget("Document exceeds its memory budget");
    }
}

} // namespace

void LoadNetworkRequest(TFXMCXml &message, const QByteArray &text)
{
    const qint64 budget = std::max(NetworkMemoryFloor, RequestMemoryFactor * qint64(text.size()));
    bool fits = false;
    try {
        fits = LoadWithinBudget(message, text, budget);
    } catch (...) {
        message.Clear();
        throw;
    }
    if (!fits) {
        message.Clear();
        throw EXMLError("Document exceeds its memory budget");
    }
}

void LoadNetworkMessage(TFXMCXml &message, const QByteArray &text)
{
    LoadMessage(message, text);
}

void LoadNetworkReply(TFXMCXml &message, const QByteArray &body)
{
    LoadNetworkMessage(message, UnpackFrameBody(body));
}

void MaterializeNetworkContent(const TXMLNode &node)
{
    if (!node.Materialize())
        throw EXMLError("Document exceeds its memory budget");
}
