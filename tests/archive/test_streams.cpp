/*
 * Checks that the stream classes behave alike where callers may swap them, and how the buffered
 * file stream orders its reads, writes and seeks. The seek cases run against memory, device, file
 * and buffered streams holding the same 100 bytes. The rest covers short reads against exact ones,
 * error texts, and when pending bytes reach the disk, judged by reading the file or its size from
 * outside the stream.
 */
#include "archive_test_util.h"

#include "archive/buffered_stream.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace {

// Every stream of ours follows one convention for seeks from the end.
struct SeekCase {
    qint64 Offset;
    TSeekOrigin Origin;
    // An offset from soEnd is subtracted, so a positive one moves back: with 100 bytes, 10 gives
    // 90 and 100 gives 0.
    qint64 Expected;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// SeekCase.
void PrintTo(const SeekCase &c, std::ostream *out)
{
    *out << c.Offset << " origin " << int(c.Origin);
}

class SeekConvention : public ::testing::TestWithParam<SeekCase> {};

TEST_P(SeekConvention, MemoryDeviceFileAndBufferedStreamsAgree)
{
    const QByteArray data(100, 'x');
    // Declared ahead of the streams, the folder is destroyed after them, when its file is closed
    // and can be removed.
    QTemporaryDir dir;
    const QString fileName = dir.filePath("seek.bin");
    WriteWholeFile(fileName, data);

    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);

    TMemoryStream memory(data);
    TDeviceStream device(&buffer);
    TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
    TBufferedFileStream buffered(fileName, fmOpenRead);
    TStream *streams[] = {&memory, &device, &file, &buffered};
    const SeekCase c = GetParam();
    for (TStream *s : streams) {
        // The soCurrent cases count from here: 40 + 5 = 45 and 40 - 15 = 25.
        s->SetPosition(40);
        EXPECT_EQ(s->Seek(c.Offset, c.Origin), c.Expected);
        EXPECT_EQ(s->Position(), c.Expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, SeekConvention,
                         ::testing::Values(SeekCase{10, soBeginning, 10}, SeekCase{5, soCurrent, 45},
                                           SeekCase{-15, soCurrent, 25}, SeekCase{0, soEnd, 100},
                                           SeekCase{10, soEnd, 90}, SeekCase{100, soEnd, 0}));

TEST(Streams, BadSeeksRaise)
{
    TMemoryStream memory(QByteArray(10, 'x'));
    EXPECT_EQ(FX_ERROR_MESSAGE(memory.Seek(0, static_cast<TSeekOrigin>(3))), "Invalid seek origin.");
    // 11 back from the end of 10 bytes is position -1; a target before the start raises, whichever
    // origin leads there.
    EXPECT_EQ(FX_ERROR_MESSAGE(memory.Seek(11, soEnd)), "Seek error.");
    EXPECT_EQ(FX_ERROR_MESSAGE(memory.Seek(-1, soBeginning)), "Seek error.");
}

TEST(Streams, MemoryStreamReadsShortAtTheEndAndGrowsOnWrite)
{
    TMemoryStream memory(QByteArray("abc"));
    char buf[8];
    EXPECT_EQ(memory.Read(buf, 8), 3);
    EXPECT_EQ(memory.Read(buf, 8), 0);
    // A position past the end is allowed and reads nothing. The write at 5 then fills the gap at 3
    // and 4 with zeros, giving 6 bytes. Read reports a short count, while ReadBuffer raises when
    // it cannot deliver in full.
    memory.SetPosition(5);
    EXPECT_EQ(memory.Read(buf, 1), 0);
    memory.WriteBuffer("Z", 1);
    EXPECT_EQ(memory.Data(), QByteArray("abc\0\0Z", 6));
    EXPECT_EQ(FX_ERROR_MESSAGE(memory.ReadBuffer(buf, 1)), "Stream read error");
}

TEST(Streams, CopyFromCopiesExactlyOrRaises)
{
    TMemoryStream source(QByteArray("0123456789"));
    TMemoryStream dest;
    source.SetPosition(2);
    EXPECT_EQ(dest.CopyFrom(source, 5), 5);
    EXPECT_EQ(dest.Data(), QByteArray("23456"));
    // A count of 0 copies nothing; it does not mean the rest of the source, which would return 3.
    // The next call asks for 4 bytes with those 3 left.
    EXPECT_EQ(dest.CopyFrom(source, 0), 0);
    EXPECT_EQ(FX_ERROR_MESSAGE(dest.CopyFrom(source, 4)), "Stream read error");
}

TEST(Streams, FileStreamOpenErrorsNameTheFile)
{
    QTemporaryDir dir;
    const std::string message = FX_ERROR_MESSAGE(TFileStream(dir.filePath("missing.dat"), fmOpenRead));
    EXPECT_EQ(message.rfind("Cannot open file \"", 0), 0u) << message;
    EXPECT_NE(message.find("missing.dat"), std::string::npos);
    EXPECT_THROW(TFileStream(dir.filePath("no/such/folder/x.dat"), fmCreate), EFCreateError);
}

TEST(BufferedFileStream, WritesReadsAndOverwritesThroughTheBuffer)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("buffered.bin");
    QByteArray data;
    // The low byte of i * 7 repeats only after 256 steps, so a block written at a slightly wrong
    // offset shows up in the comparison.
    for (int i = 0; i < 40000; ++i)
        data.append(static_cast<char>(i * 7));
    {
        TBufferedFileStream stream(fileName, fmCreate);
        // Many small writes, more than one buffer's worth.
        for (int i = 0; i < data.size(); i += 100)
            ASSERT_EQ(stream.Write(data.constData() + i, std::min<qint64>(100, data.size() - i)),
                      std::min<qint64>(100, data.size() - i));
        EXPECT_EQ(stream.Size(), data.size());
        EXPECT_EQ(stream.Position(), data.size());
        // Read back after a seek, then overwrite in the middle of read-ahead.
        stream.SetPosition(20000);
        char buf[10];
        ASSERT_EQ(stream.Read(buf, 10), 10);
        EXPECT_EQ(QByteArray(buf, 10), data.mid(20000, 10));
        // The position is the caller's, not that of the file behind the read-ahead; the write
        // below must land at 20010.
        EXPECT_EQ(stream.Position(), 20010);
        ASSERT_EQ(stream.Write("HELLO", 5), 5);
        data.replace(20010, 5, "HELLO");
        EXPECT_EQ(stream.Position(), 20015);
        // Closing comes before the file is read back, so that bytes still in the buffer are on
        // disk.
        stream.Close();
    }
    EXPECT_EQ(ReadWholeFile(fileName), data);

    TBufferedFileStream reader(fileName, fmOpenRead);
    QByteArray back(data.size() + 10, '\0');
    // Asking for ten bytes too many gives a short count, not an error.
    EXPECT_EQ(reader.Read(back.data(), back.size()), data.size());
    EXPECT_EQ(reader.State(), ssUnknown);
}

TEST(BufferedFileStream, SeekToOwnPositionWritesNothing)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("pending.bin");
    TBufferedFileStream stream(fileName, fmCreate);
    stream.WriteBuffer("abcdef", 6);
    EXPECT_EQ(stream.Seek(6, soBeginning), 6);
    // The end is measured with the six pending bytes, although the file still has size 0. Both
    // seeks resolve to the current position, so the stream stays in ssWrite. Each check builds a
    // new QFileInfo because an existing one may hold a cached size.
    EXPECT_EQ(stream.Seek(0, soEnd), 6);
    EXPECT_EQ(stream.State(), ssWrite);
    EXPECT_EQ(QFileInfo(fileName).size(), 0);
    // A seek elsewhere writes the pending bytes first.
    EXPECT_EQ(stream.Seek(2, soEnd), 4);
    EXPECT_EQ(QFileInfo(fileName).size(), 6);
    EXPECT_EQ(stream.State(), ssUnknown);
}

} // namespace
