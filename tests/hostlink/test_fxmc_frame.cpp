// The frame: packing, reading with its limits, and the body as any gzip
// reader sees it.
#include "hostlink_test_util.h"

#include "hostlink/wire/fxmc_base.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"

#include <QBuffer>

#include <gtest/gtest.h>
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
        {"above 64 MiB", LengthPrefix(MaxFrameBodySize + 1) + "abc", TFrameStatus::BadLength},
        {"64 MiB announced, 3 bytes sent", LengthPrefix(MaxFrameBodySize) + "abc", TFrameStatus::Closed},
        {"short length", QByteArray("\0\0", 2), TFrameStatus::Closed},
        {"nothing", QByteArray(), TFrameStatus::Closed},
        {"truncated body", good.left(good.size() - 1), TFrameStatus::Closed},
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
