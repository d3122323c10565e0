// The frame: packing, reading with its limits, and the body as any gzip
// reader sees it.
#include "hostlink_test_util.h"

#include "hostlink/wire/fxmc_base.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"
#include "hostlink/wire/read_runner.h"
#include "xml/dravo_flat_testing.h"
#include "xml/simple_xml.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>
#include <utility>
#include <zlib.h>

using namespace hostlink_test;

namespace {

TFrameStatus ReadFromBytes(const QByteArray &bytes, QByteArray &body)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return ReadFrame(buffer, 100, 100, body);
}

// Inflates a gzip member with zlib alone.
QByteArray PlainGunzip(const QByteArray &member, bool &ok)
{
    z_stream zs{};
    ok = inflateInit2(&zs, 16 + MAX_WBITS) == Z_OK;
    if (!ok)
        return {};
    QByteArray out;
    char chunk[16384];
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(member.constData()));
    zs.avail_in = uInt(member.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef *>(chunk);
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof chunk - zs.avail_out));
    }
    ok = rc == Z_STREAM_END && zs.avail_in == 0;
    inflateEnd(&zs);
    return out;
}

} // namespace

TEST(FXMCFrame, PackedFrameReadsBack)
{
    const QByteArray text = "\xEF\xBB\xBF<?xml version=\"1.0\"?><DRAVOXML/>";
    const QByteArray frame = PackFrame(text);
    ASSERT_GT(frame.size(), 4);
    EXPECT_EQ(qFromBigEndian<qint32>(frame.constData()), frame.size() - 4);
    QByteArray body;
    ASSERT_EQ(ReadFromBytes(frame, body), TFrameStatus::Ok);
    EXPECT_EQ(body, frame.mid(4));
    EXPECT_EQ(UnpackFrameBody(body), text);
    // An empty text still makes a gzip member, so the frame is not empty.
    EXPECT_GT(PackFrame(QByteArray()).size(), 4 + 18);
}

TEST(FXMCFrame, LengthsOutsideTheLimitsAreRefusedBeforeReadingOn)
{
    struct Case {
        const char *Name;
        QByteArray Bytes;
        TFrameStatus Expected;
    };
    const QByteArray good = PackFrame("x");
    const Case cases[] = {
        {"zero", LengthPrefix(0) + "abc", TFrameStatus::BadLength},
        {"negative", LengthPrefix(-5) + "abc", TFrameStatus::BadLength},
        {"minimum", LengthPrefix(std::numeric_limits<qint32>::min()), TFrameStatus::BadLength},
        {"above 64 MiB", LengthPrefix(MaxFrameBodySize + 1) + "abc", TFrameStatus::TooLarge},
        // Bytes that end within the frame: a frame cut short.
        {"64 MiB announced, 3 bytes sent", LengthPrefix(MaxFrameBodySize) + "abc", TFrameStatus::ClosedHalfway},
        {"short length", QByteArray("\0\0", 2), TFrameStatus::ClosedHalfway},
        {"nothing", QByteArray(), TFrameStatus::Closed},
        {"truncated body", good.left(good.size() - 1), TFrameStatus::ClosedHalfway},
        {"whole", good, TFrameStatus::Ok},
    };
    for (const Case &c : cases) {
        QByteArray body;
        EXPECT_EQ(ReadFromBytes(c.Bytes, body), c.Expected) << c.Name;
        if (c.Expected != TFrameStatus::Ok) {
            EXPECT_TRUE(body.isEmpty()) << c.Name;
        }
    }
}

// The client's rule on a clock of the test's: a host that sends bytes
// (its frame) at a steady rate, after firstMs, stopping after stopAfter
// bytes (when below). What the rule says, and when: Waiting at the end
// means the frame came whole (at doneMs).
struct TPaced {
    TFrameProgress::TVerdict Verdict;
    qint64 AtMs;
};
TPaced RunPaced(qint64 bytes, qint64 bytesPerSecond, qint64 stopAfter = -1, qint64 firstMs = 20, qint64 piece = 1460)
{
    TFrameProgressRule rule;
    rule.MinBytes = ClientStallMinBytes;
    rule.WindowMs = ClientStallWindowMs;
    rule.GraceMs = ClientSlowGraceMs;
    rule.MinAverageRate = ClientMinBytesPerSecond;
    rule.MaxMs = ClientMaxReplyMs;
    TFrameProgress progress(rule, 0);
    const qint64 Piece = piece;
    const qint64 sent = stopAfter >= 0 ? std::min(stopAfter, bytes) : bytes;
    qint64 at = 0;
    // Every millisecond is looked at, as a reader that waits in slices.
    for (qint64 now = 0; now <= 10 * 60 * 1000; ++now) {
        while (at < sent && firstMs + (at + 1) * 1000 / bytesPerSecond <= now) {
            const qint64 got = std::min(Piece, sent - at);
            at += got;
            progress.Add(got, bytes - at, now);
        }
        if (at == bytes)
            return {TFrameProgress::Waiting, now};
        if (const TFrameProgress::TVerdict v = progress.Verdict(now); v != TFrameProgress::Waiting)
            return {v, now};
    }
    return {TFrameProgress::Waiting, -1};
}

TEST(FXMCFrame, TheClientsRuleWaitsForASteadySlowHostAndLeavesOneThatStopsOrCrawls)
{
    constexpr qint64 KiB = 1024;
    struct TCase {
        const char *Name;
        qint64 Bytes, Rate, StopAfter;
        TFrameProgress::TVerdict Verdict;
        qint64 FromMs, ToMs;
        qint64 Piece = 1460;
    } cases[] = {
        // The 2,000-player sample's frame at a steady 32 KiB/s: whole after
        // 8.5 s (an older deadline of 3 s plus its length at 64 KiB/s had
        // ended it at 7.2 s).
        {"278 KiB at 32 KiB/s", 278 * KiB, 32 * KiB, -1, TFrameProgress::Waiting, 8400, 8800},
        // Half the least rate is waited for until twice the grace.
        {"620 KiB at 32 KiB/s", 620 * KiB, 32 * KiB, -1, TFrameProgress::Waiting, 19300, 19500},
        {"700 KiB at 32 KiB/s", 700 * KiB, 32 * KiB, -1, TFrameProgress::TooSlow, 19900, 20100},
        // A crawl is left once the grace and what came at the least rate
        // are over: 10 s plus 1/8 of that.
        {"8 KiB/s", 10 * 1024 * KiB, 8 * KiB, -1, TFrameProgress::TooSlow, 11300, 11500},
        // A host that stops: one stall window after its last progress.
        {"stops after 100 KiB", 10 * 1024 * KiB, 1024 * KiB, 100 * KiB, TFrameProgress::Stalled, 10090, 10200},
        // The least rate and more, but longer than a minute in all.
        {"5 MiB at 64 KiB/s", 5 * 1024 * KiB, 64 * KiB, -1, TFrameProgress::TooSlow, 60000, 60002},
        {"3 MiB at 64 KiB/s", 3 * 1024 * KiB, 64 * KiB, -1, TFrameProgress::Waiting, 48000, 48100},
        // Less than 4 KiB in 10 s has stopped, whichever part of the rule
        // ends the wait (here the grace, a moment before the window).
        {"the length, then nothing", 10 * 1024 * KiB, 1024 * KiB, 4, TFrameProgress::Stalled, 10000, 10030},
        {"1 B/s", 10 * 1024 * KiB, 1, -1, TFrameProgress::Stalled, 10000, 10030, 1},
        {"100 B/s", 10 * 1024 * KiB, 100, -1, TFrameProgress::Stalled, 10000, 10030, 1},
        {"400 B/s", 10 * 1024 * KiB, 400, -1, TFrameProgress::Stalled, 10000, 10070, 1},
        // More is too slow, however it is cut.
        {"500 B/s", 10 * 1024 * KiB, 500, -1, TFrameProgress::TooSlow, 10050, 10100, 1},
        {"1 KiB/s", 10 * 1024 * KiB, KiB, -1, TFrameProgress::TooSlow, 10100, 10200, 1},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TPaced r = RunPaced(c.Bytes, c.Rate, c.StopAfter, 20, c.Piece);
        EXPECT_EQ(r.Verdict, c.Verdict);
        EXPECT_GE(r.AtMs, c.FromMs);
        EXPECT_LE(r.AtMs, c.ToMs);
    }
}

TEST(FXMCFrame, ABodyWhoseTextPassesTheBoundIsTooLarge)
{
    // A member that says it holds 300 MB (its trailer), and one that holds
    // more than a smaller bound: both refused as too large, not as broken.
    QByteArray noise;
    quint32 seed = 7;
    for (int i = 0; i < 400 * 1024; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise.append(char(seed >> 24));
    }
    QByteArray body = PackFrame(noise).mid(4);
    qToLittleEndian<quint32>(300u * 1000 * 1000, body.data() + body.size() - 4);
    EXPECT_THROW(UnpackFrameBody(body), EFrameTooLarge);
    EXPECT_THROW(UnpackFrameBody(PackFrame(QByteArray(1024 * 1024, 'x')).mid(4), 64 * 1024), EFrameTooLarge);
    EXPECT_EQ(UnpackFrameBody(PackFrame(noise).mid(4)), noise);
}

TEST(FXMCFrame, BodyThatIsNoGzipMemberRaises)
{
    for (const QByteArray &body : {QByteArray("plain text"), PackFrame("abc").mid(4, 12), QByteArray(1, '\x1f')}) {
        EXPECT_THROW(UnpackFrameBody(body), EFXError);
    }
}

TEST(FXMCFrame, CapturedRequestDecodesWithPlainZlib)
{
    TRawPeer peer([](QTcpSocket &, const QByteArray &) {});
    TFXMCBase link;
    link.SetTimeout(2000);
    link.SetServerName(QStringLiteral("127.0.0.1"));
    link.SetServerPort(peer.Port);
    TFXMCXml request(QStringLiteral("LOGIN"), QStringLiteral("s3cret"), QString());
    TFXMCXml reply;
    EXPECT_FALSE(link.SendXml(request, reply));
    peer.Join();

    const QByteArray frame = peer.Received;
    ASSERT_GE(frame.size(), 4 + 18);
    const quint32 length = (quint32(quint8(frame[0])) << 24) | (quint32(quint8(frame[1])) << 16) |
                           (quint32(quint8(frame[2])) << 8) | quint32(quint8(frame[3]));
    ASSERT_EQ(qsizetype(length), frame.size() - 4);
    const QByteArray member = frame.mid(4);
    // ID1 ID2 CM FLG MTIME(4): deflate, no name, no comment, no time.
    EXPECT_EQ(quint8(member[0]), 0x1f);
    EXPECT_EQ(quint8(member[1]), 0x8b);
    EXPECT_EQ(quint8(member[2]), 8);
    EXPECT_EQ(quint8(member[3]), 0);
    EXPECT_EQ(member.mid(4, 4), QByteArray(4, '\0'));

    bool ok = false;
    const QByteArray text = PlainGunzip(member, ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(text.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\""));
    EXPECT_TRUE(text.contains("<DRAVOXML VERSION=\"1.0\">"));
    EXPECT_TRUE(text.contains("<ITEM ID=\"ID\" TYPE=\"String\">LOGIN</ITEM>"));
    EXPECT_TRUE(text.contains("s3cret"));
    EXPECT_FALSE(text.contains("Unicode"));
    EXPECT_EQ(text, TextOf(request));
}

namespace {

// The text of a reply with the envelope's result items and a tournament of
// players.
QByteArray TournamentReply(int players)
{
    TFXMCXml reply(QStringLiteral("REPLY"), QString(), QStringLiteral("T1"));
    reply.AddActionResult(QStringLiteral("SENDTOURNAMENTINFO"), FXMC_RESULT_OK, QStringLiteral("fine"));
    TXMLNode *tournament =
        reply.AddGroup(reply.AddGroup(reply.XmlRoot(), QStringLiteral("Result")), QStringLiteral("Tournament"));
    TXMLNode *group = reply.AddGroup(tournament, QStringLiteral("Players"));
    for (int n = 0; n < players; ++n) {
        TXMLNode *p = reply.AddPlayer(group, n + 1);
        reply.AddStringItem(p, QStringLiteral("FirstName"), QStringLiteral("Zo\u00eb <%1>").arg(n));
    }
    return TextOf(reply);
}

TXMLNode *ReplyTournament(const TFXMCXml &reply)
{
    TXMLNode *result = reply.GetGroup(reply.XmlRoot(), QStringLiteral("Result"));
    return result ? reply.GetGroup(result, QStringLiteral("Tournament")) : nullptr;
}

} // namespace

TEST(NetworkMessage, AReplysTournamentStaysUnparsedUntilRead)
{
    const QByteArray text = TournamentReply(50);
    TFXMCXml eager;
    LoadBytes(eager, text);
    TFXMCXml reply;
    LoadNetworkMessage(reply, text);
    // The envelope reads as before.
    ASSERT_TRUE(reply.HasRoot());
    EXPECT_EQ(reply.GetItemAsString(reply.ActionNode(), QStringLiteral("Action")), "SENDTOURNAMENTINFO");
    EXPECT_EQ(reply.GetItemAsInteger(reply.ActionNode(), QStringLiteral("Result")), FXMC_RESULT_OK);
    EXPECT_EQ(reply.GetItemAsString(reply.ActionNode(), QStringLiteral("Message")), "fine");
    EXPECT_FALSE(reply.XmlDoc()->DeferContent());

    TXMLNode *tournament = ReplyTournament(reply);
    ASSERT_TRUE(tournament);
    ASSERT_TRUE(tournament->ContentDeferred());
    const QByteArray content = tournament->DeferredContent();
    const QByteArray open = "<GROUP ID=\"Tournament\">";
    const qsizetype at = text.indexOf(open) + open.size();
    EXPECT_EQ(content, text.mid(at, text.indexOf("</GROUP></GROUP></DRAVOXML>") - at));
    EXPECT_TRUE(content.startsWith("<GROUP ID=\"Players\">"));

    // Reading it parses it, as the whole load would have.
    EXPECT_NO_THROW(MaterializeNetworkContent(*tournament));
    EXPECT_FALSE(tournament->ContentDeferred());
    EXPECT_EQ(Layout(tournament), Layout(ReplyTournament(eager)));
    EXPECT_EQ(reply.XmlDoc()->AsString(), eager.XmlDoc()->AsString());
}

TEST(NetworkMessage, AReplysTournamentIsReadFlatAsItLoads)
{
    // With a group after the tournament, which the load must still read.
    QByteArray text = TournamentReply(40);
    const QByteArray tail = "</GROUP></GROUP></DRAVOXML>";
    ASSERT_TRUE(text.contains(tail));
    text.replace(tail, "</GROUP><GROUP ID=\"After\"><ITEM ID=\"a\">1</ITEM></GROUP></GROUP></DRAVOXML>");
    TFXMCXml reply;
    LoadNetworkMessage(reply, text);
    TXMLNode *tournament = ReplyTournament(reply);
    ASSERT_TRUE(tournament);
    ASSERT_TRUE(tournament->ContentDeferred());
    const TDravoFlatDoc *flat = reply.FlatContent(*tournament);
    ASSERT_TRUE(flat);
    qsizetype from = 0;
    qsizetype to = 0;
    const QByteArray source = tournament->DeferredSource(from, to);
    TDravoFlatTestDoc bounded;
    ASSERT_TRUE(bounded.Parse(source, from, to));
    EXPECT_TRUE(bounded.SameElements(*flat));
    EXPECT_GT(TDravoFlatTestDoc::CountOf(*flat), 40 * 3);
    TXMLNode *result = reply.GetGroup(reply.XmlRoot(), QStringLiteral("Result"));
    EXPECT_EQ(reply.GetItemAsInteger(reply.GetGroup(result, QStringLiteral("After")), QStringLiteral("a")), 1);
    EXPECT_EQ(reply.FlatContent(*result), nullptr);

    // Not for a tournament loaded since, nor after Clear.
    LoadBytes(reply, TournamentReply(3));
    ASSERT_TRUE(ReplyTournament(reply));
    EXPECT_EQ(reply.FlatContent(*ReplyTournament(reply)), nullptr);
    LoadNetworkMessage(reply, text);
    ASSERT_TRUE(reply.FlatContent(*ReplyTournament(reply)));
    reply.Clear();
    TFXMCXml other;
    LoadNetworkMessage(other, text);
    EXPECT_EQ(reply.FlatContent(*ReplyTournament(other)), nullptr);

    // What the flat form does not take is left to the tree, read as before.
    QByteArray commented = TournamentReply(5);
    commented.insert(commented.indexOf("<GROUP ID=\"Players\">"), "<!-- note -->");
    TFXMCXml tree;
    LoadNetworkMessage(tree, commented);
    ASSERT_TRUE(ReplyTournament(tree));
    EXPECT_EQ(tree.FlatContent(*ReplyTournament(tree)), nullptr);
    EXPECT_TRUE(ReplyTournament(tree)->ContentDeferred());
    EXPECT_NO_THROW(MaterializeNetworkContent(*ReplyTournament(tree)));
    EXPECT_TRUE(tree.GetGroup(ReplyTournament(tree), QStringLiteral("Players")));
}

namespace {

// A reply whose tournament is large enough to be read in two parts.
const QByteArray &LargeReply()
{
    static const QByteArray text = [] {
        QByteArray t = TournamentReply(20000);
        EXPECT_GE(t.size(), 2 * 1024 * 1024);
        return t;
    }();
    return text;
}

// What a load gave, the deferred tournament's flat read included.
struct TLoaded {
    QString Text;
    QStringList Tournament;
    bool Flat = false;
};

TLoaded Loaded(TFXMCXml &reply)
{
    TLoaded loaded;
    if (TXMLNode *tournament = ReplyTournament(reply)) {
        if (const TDravoFlatDoc *flat = reply.FlatContent(*tournament)) {
            qsizetype from = 0;
            qsizetype to = 0;
            const QByteArray source = tournament->DeferredSource(from, to);
            TDravoFlatTestDoc bounded;
            EXPECT_TRUE(bounded.Parse(source, from, to) && bounded.SameElements(*flat));
            loaded.Flat = true;
        }
        MaterializeNetworkContent(*tournament);
        loaded.Tournament = Layout(tournament);
    }
    loaded.Text = reply.XmlDoc()->AsString();
    return loaded;
}

} // namespace

// A reply's frame body loads as its unpacked text does, large or small,
// wherever its tournament starts, and when the flat form does not take it.
TEST(NetworkMessage, ManyRecordsOutsideTheTournamentAreRefusedWithinTheReplysBudget)
{
    // Their tree would take more than the reply's budget leaves it.
    QByteArray other = LargeReply();
    other.replace("<GROUP ID=\"Tournament\">", "<GROUP ID=\"Elsewhere\">");
    TFXMCXml message;
    EXPECT_THROW(LoadNetworkMessage(message, other), EXMLError);
    EXPECT_FALSE(message.HasRoot());
    TFXMCXml reply;
    EXPECT_THROW(LoadNetworkReply(reply, PackFrame(other).mid(4)), EXMLError);
    EXPECT_FALSE(reply.HasRoot());
}

TEST(NetworkMessage, AReplysBodyLoadsAsItsText)
{
    QByteArray commented = LargeReply();
    commented.insert(commented.indexOf("<GROUP ID=\"Players\">"), "<!-- note -->");
    QByteArray late = LargeReply();
    late.insert(late.indexOf("<GROUP ID=\"Tournament\">"),
                "<GROUP ID=\"Before\"><ITEM ID=\"x\">" + QByteArray(EnvelopePrefixSize, 'x') + "</ITEM></GROUP>");
    // (Records outside the tournament are held in the tree within the
    // reply's budget, so they are few.)
    QByteArray other = TournamentReply(2000);
    other.replace("<GROUP ID=\"Tournament\">", "<GROUP ID=\"Elsewhere\">");
    struct TCase {
        const char *Name;
        QByteArray Text;
    };
    const TCase cases[] = {
        {"large", LargeReply()},
        {"small", TournamentReply(30)},
        {"refused by the flat form", commented},
        {"tournament after the first bytes", late},
        {"no tournament", other},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TFXMCXml expected;
        LoadNetworkMessage(expected, c.Text);
        const TLoaded want = Loaded(expected);
        TFXMCXml reply;
        LoadNetworkReply(reply, PackFrame(c.Text).mid(4));
        const TLoaded got = Loaded(reply);
        EXPECT_EQ(got.Text, want.Text);
        EXPECT_EQ(got.Tournament, want.Tournament);
        EXPECT_EQ(got.Flat, want.Flat);
    }
}

namespace {

// The calling thread runs on one of its cores only, for a scope (the
// runner asks the calling thread's cores).
class TOneCore {
public:
    TOneCore()
    {
        CPU_ZERO(&FHeld);
        EXPECT_EQ(sched_getaffinity(0, sizeof(FHeld), &FHeld), 0);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &FHeld)) {
                CPU_SET(c, &one);
                break;
            }
        EXPECT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    }
    ~TOneCore() { sched_setaffinity(0, sizeof(FHeld), &FHeld); }
    TOneCore(const TOneCore &) = delete;
    TOneCore &operator=(const TOneCore &) = delete;

private:
    cpu_set_t FHeld;
};

int CoresOfThisThread()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 1;
}

// The reply's tournament as loaded, and whether it was read in two parts.
std::pair<QStringList, bool> LoadedLarge()
{
    TFXMCXml reply;
    LoadNetworkReply(reply, PackFrame(LargeReply()).mid(4));
    TXMLNode *tournament = ReplyTournament(reply);
    EXPECT_TRUE(tournament);
    if (!tournament)
        return {};
    const TDravoFlatDoc *flat = reply.FlatContent(*tournament);
    EXPECT_TRUE(flat);
    const bool inParts = flat && TDravoFlatTestDoc::ReadInPartsOf(*flat);
    MaterializeNetworkContent(*tournament);
    return {Layout(tournament), inParts};
}

} // namespace

// The runner lends a thread per task where the process may run on more
// than one core; on one core it lends none, and a large tournament is read
// in one pass there, to the same records.
TEST(NetworkMessage, ALargeTournamentIsReadInTwoPartsOnlyWithTwoCores)
{
    std::pair<QStringList, bool> one;
    {
        const TOneCore pinned;
        bool ran = false;
        const TFlatWait wait = ReadRunner()([&] { ran = true; });
        EXPECT_FALSE(wait);
        EXPECT_FALSE(ran);
        one = LoadedLarge();
        EXPECT_FALSE(one.second);
    }
    if (CoresOfThisThread() < 2)
        GTEST_SKIP() << "the test runs on one core only";
    std::thread::id ranOn;
    const TFlatWait wait = ReadRunner()([&] { ranOn = std::this_thread::get_id(); });
    ASSERT_TRUE(wait);
    wait();
    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_NE(ranOn, std::this_thread::get_id());
    const std::pair<QStringList, bool> two = LoadedLarge();
    EXPECT_TRUE(two.second);
    EXPECT_EQ(two.first, one.first);
}

// A broken body fails with the error its unpacking gives, whether the
// trailer's size is too large, too small, or the data itself is broken.
TEST(NetworkMessage, ABrokenReplyBodyFailsAsItsUnpacking)
{
    const QByteArray body = PackFrame(LargeReply()).mid(4);
    auto setSize = [](QByteArray b, qint64 delta) {
        const quint32 size = qFromLittleEndian<quint32>(b.constData() + b.size() - 4);
        qToLittleEndian<quint32>(quint32(size + delta), b.data() + b.size() - 4);
        return b;
    };
    QByteArray crc = body;
    crc[crc.size() - 8] = char(crc[crc.size() - 8] ^ 1);
    QByteArray data = body;
    data[data.size() / 2] = char(data[data.size() / 2] ^ 0x55);
    const QByteArray cases[] = {
        setSize(body, 1),           setSize(body, -1),         setSize(body, 1 << 20), crc, data,
        body.left(body.size() - 3), body.left(body.size() / 2)};
    for (const QByteArray &broken : cases) {
        std::string unpacking;
        try {
            UnpackFrameBody(broken);
        } catch (const std::exception &e) {
            unpacking = e.what();
        }
        ASSERT_FALSE(unpacking.empty());
        TFXMCXml reply;
        try {
            LoadNetworkReply(reply, broken);
            ADD_FAILURE() << "loaded";
        } catch (const std::exception &e) {
            EXPECT_EQ(e.what(), unpacking);
        }
    }
}

TEST(NetworkMessage, OnlyTheReplysTournamentIsDeferred)
{
    // A request's records, Update > Tournament, and a Tournament elsewhere.
    TFXMCXml request(QStringLiteral("SENDUPDATE"), QStringLiteral("pw"), QStringLiteral("T1"));
    TXMLNode *update = request.AddGroup(request.XmlRoot(), QStringLiteral("Update"));
    request.AddPlayer(request.AddGroup(request.AddGroup(update, QStringLiteral("Tournament")), QStringLiteral("P")), 1);
    TXMLNode *result = request.AddGroup(request.XmlRoot(), QStringLiteral("Result"));
    request.AddPlayer(request.AddGroup(request.AddGroup(result, QStringLiteral("Other")), QStringLiteral("P")), 2);
    TFXMCXml loaded;
    LoadNetworkMessage(loaded, TextOf(request));
    TXMLNodeList all;
    loaded.XmlDoc()->FindNodeName(u"GROUP", all);
    for (const TXMLNode *g : all)
        EXPECT_FALSE(g->ContentDeferred()) << g->AttributeAsString(u"ID").toStdString();

    // The envelope of a request is loaded whole, tournament or not.
    const QByteArray reply = TournamentReply(3);
    TFXMCXml envelope;
    EXPECT_TRUE(LoadNetworkEnvelope(envelope, reply));
    ASSERT_TRUE(ReplyTournament(envelope));
    EXPECT_FALSE(ReplyTournament(envelope)->ContentDeferred());
}

TEST(NetworkMessage, ATournamentOverTheBudgetShowsWhenRead)
{
    // Empty elements cost many times the bytes that spell them.
    QByteArray text = TournamentReply(0);
    const QByteArray open = "<GROUP ID=\"Tournament\">";
    const qsizetype at = text.indexOf(open) + open.size();
    text.insert(at, QByteArray("<a/>").repeated(1 << 18));

    TFXMCXml loaded;
    ASSERT_NO_THROW(LoadNetworkMessage(loaded, text));
    EXPECT_EQ(loaded.GetItemAsInteger(loaded.ActionNode(), QStringLiteral("Result")), FXMC_RESULT_OK);
    TXMLNode *tournament = ReplyTournament(loaded);
    ASSERT_TRUE(tournament);
    EXPECT_THROW(MaterializeNetworkContent(*tournament), EXMLError);
    EXPECT_TRUE(loaded.XmlDoc()->OverBudget());
    EXPECT_TRUE(tournament->ContentOverBudget());
    EXPECT_LT(tournament->Nodes().Count(), 1 << 18);
    EXPECT_THROW(MaterializeNetworkContent(*tournament), EXMLError);

    // A whole load of the same text would have been refused.
    TFXMCXml refused;
    TSimpleXML &doc = *refused.XmlDoc();
    doc.SetMemoryBudget(NetworkMemoryBudget(text.size()));
    LoadBytes(refused, text);
    EXPECT_TRUE(doc.OverBudget());
}
