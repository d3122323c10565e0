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

// Waits are cut into slices of this length so that an abort request is
// seen soon.
constexpr int WaitSliceMs = 50;

// Waits for more bytes on device. False when none can come any more or
// the time ran out (status says which).
bool WaitForBytes(QIODevice &device, QDeadlineTimer idle, QDeadlineTimer total, const std::atomic<bool> *abort,
                  TFrameStatus &status)
{
    auto *socket = qobject_cast<QAbstractSocket *>(&device);
    if (!socket) {
        // A device with all its bytes at hand: what is not there never comes.
        status = TFrameStatus::Closed;
        return false;
    }
    for (;;) {
        if (abort && abort->load()) {
            status = TFrameStatus::Aborted;
            return false;
        }
        if (socket->state() != QAbstractSocket::ConnectedState) {
            status = TFrameStatus::Closed;
            return false;
        }
        // remainingTime() is -1 for a deadline that never expires.
        const qint64 idleLeft = idle.remainingTime();
        const qint64 totalLeft = total.remainingTime();
        const qint64 left = idleLeft < 0 ? totalLeft : totalLeft < 0 ? idleLeft : std::min(idleLeft, totalLeft);
        if (left == 0) {
            status = TFrameStatus::TimedOut;
            return false;
        }
        const int slice = left < 0 ? WaitSliceMs : int(std::min<qint64>(left, WaitSliceMs));
        if (socket->waitForReadyRead(slice) || socket->bytesAvailable() > 0)
            return true;
        if (socket->error() != QAbstractSocket::SocketTimeoutError &&
            socket->state() != QAbstractSocket::ConnectedState) {
            status = TFrameStatus::Closed;
            return false;
        }
    }
}

// The progress a body has made since its last checkpoint, against the
// least progress its reader asks for.
class TProgressWatch {
public:
    TProgressWatch(TFrameProgressRule rule, qint64 length) : FRule(rule), FLeft(length)
    {
        FClock.start();
        if (FRule.Received) {
            FRule.Received->Bytes = 0;
            FRule.Received->Length = length;
        }
        if (Active())
            Checkpoint();
    }
    bool Active() const { return FRule.MinBytes > 0 && FRule.WindowMs > 0; }
    bool Bounded() const { return (FRule.GraceMs > 0 && FRule.MinAverageRate > 0) || FRule.MaxMs > 0; }
    // When the current window ends.
    QDeadlineTimer WindowEnd() const { return Active() ? FWindowEnd : QDeadlineTimer(QDeadlineTimer::Forever); }
    // The window ended without the progress asked for.
    bool Stalled() const { return Active() && FWindowEnd.hasExpired(); }
    // When the body's time ends with what has come so far.
    QDeadlineTimer SlowEnd() const
    {
        qint64 allowed = -1;
        if (FRule.GraceMs > 0 && FRule.MinAverageRate > 0)
            allowed = qint64(FRule.GraceMs) + FReceived * 1000 / FRule.MinAverageRate;
        if (FRule.MaxMs > 0)
            allowed = allowed < 0 ? FRule.MaxMs : std::min<qint64>(allowed, FRule.MaxMs);
        if (allowed < 0)
            return QDeadlineTimer(QDeadlineTimer::Forever);
        return QDeadlineTimer(std::max<qint64>(allowed - FClock.elapsed(), 0));
    }
    bool TooSlow() const { return Bounded() && SlowEnd().hasExpired(); }
    void Add(qint64 got)
    {
        FReceived += got;
        if (FRule.Received)
            FRule.Received->Bytes = FReceived;
        if (!Active())
            return;
        FGot += got;
        FLeft -= got;
        if (FGot >= FNeeded)
            Checkpoint();
    }

private:
    void Checkpoint()
    {
        // The end of the body counts as progress, however few bytes it is.
        FNeeded = std::min(FRule.MinBytes, std::max<qint64>(FLeft, 1));
        FGot = 0;
        FWindowEnd = QDeadlineTimer(FRule.WindowMs);
    }

    TFrameProgressRule FRule;
    qint64 FLeft;
    qint64 FNeeded = 0;
    qint64 FGot = 0;
    qint64 FReceived = 0;
    QDeadlineTimer FWindowEnd;
    QElapsedTimer FClock;
};

// The earlier of two deadlines.
QDeadlineTimer Earlier(QDeadlineTimer a, QDeadlineTimer b)
{
    if (a.isForever())
        return b;
    if (b.isForever())
        return a;
    return a.deadline() <= b.deadline() ? a : b;
}

// Reads exactly count bytes into out (appending).
bool ReadExactly(QIODevice &device, qint64 count, QByteArray &out, int idleTimeoutMs, QDeadlineTimer total,
                 const std::atomic<bool> *abort, TFrameStatus &status, TProgressWatch *progress = nullptr)
{
    constexpr qint64 Chunk = 64 * 1024;
    while (count > 0) {
        if (device.bytesAvailable() <= 0) {
            // What has come is read first; the window is judged before
            // waiting for more.
            if (progress && progress->Stalled()) {
                status = TFrameStatus::Stalled;
                return false;
            }
            if (progress && progress->TooSlow()) {
                status = TFrameStatus::TooSlow;
                return false;
            }
            const QDeadlineTimer until =
                progress ? Earlier(Earlier(total, progress->WindowEnd()), progress->SlowEnd()) : total;
            if (!WaitForBytes(device, QDeadlineTimer(idleTimeoutMs), until, abort, status)) {
                if (status == TFrameStatus::TimedOut && progress) {
                    // Once the length is known the host was reached: either
                    // it stopped sending, or it sends too slowly.
                    if (progress->Stalled())
                        status = TFrameStatus::Stalled;
                    else if (progress->TooSlow() || total.hasExpired())
                        status = TFrameStatus::TooSlow;
                    else
                        status = TFrameStatus::Stalled;
                }
                return false;
            }
            continue;
        }
        // Grow with the bytes that actually arrived, not with the length
        // the peer announced.
        const qint64 want = std::min({count, Chunk, device.bytesAvailable()});
        const qsizetype old = out.size();
        out.resize(old + want);
        const qint64 got = device.read(out.data() + old, want);
        if (got <= 0) {
            out.resize(old);
            status = TFrameStatus::Closed;
            return false;
        }
        out.resize(old + got);
        count -= got;
        if (progress)
            progress->Add(got);
    }
    return true;
}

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

TFrameStatus ReadFrame(QIODevice &device, int idleTimeoutMs, int totalTimeoutMs, QByteArray &body,
                       const std::atomic<bool> *abort, qint64 minBytesPerSecond)
{
    return ReadFrame(device, idleTimeoutMs, totalTimeoutMs, body, abort, minBytesPerSecond, TFrameProgressRule());
}

TFrameStatus ReadFrame(QIODevice &device, int idleTimeoutMs, int totalTimeoutMs, QByteArray &body,
                       const std::atomic<bool> *abort, qint64 minBytesPerSecond, TFrameProgressRule progressRule)
{
    QElapsedTimer clock;
    clock.start();
    QDeadlineTimer total =
        totalTimeoutMs > 0 ? QDeadlineTimer(totalTimeoutMs) : QDeadlineTimer(QDeadlineTimer::Forever);
    TFrameStatus status = TFrameStatus::Ok;
    QByteArray head;
    if (!ReadExactly(device, 4, head, idleTimeoutMs, total, abort, status))
        return status;
    const qint32 length = qFromBigEndian<qint32>(head.constData());
    if (length <= 0)
        return TFrameStatus::BadLength;
    if (length > MaxFrameBodySize)
        return TFrameStatus::TooLarge;
    if (minBytesPerSecond > 0) {
        // The whole frame within the first-bytes wait plus its length at
        // the slowest rate allowed, counted from the start.
        const qint64 allowed = qint64(idleTimeoutMs) + qint64(length) * 1000 / minBytesPerSecond;
        const QDeadlineTimer byRate(std::max<qint64>(allowed - clock.elapsed(), 0));
        if (total.isForever() || byRate.deadline() < total.deadline())
            total = byRate;
    }
    QByteArray data;
    TProgressWatch progress(progressRule, length);
    if (!ReadExactly(device, length, data, idleTimeoutMs, total, abort, status, &progress))
        return status;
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
    } catch (...) {
        doc.SetDeferContent({});
        doc.SetDeferredMemoryBudget(0);
        throw;
    }
    doc.SetDeferContent({});
    doc.SetDeferredMemoryBudget(0);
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
