/*
 * Checks streams that spread one run of data over several files, or lie over a memory stream,
 * behind a 16-byte header. Callers see logical positions that leave the header out: position p
 * lies at p + 16 in the joined files, and dividing that by the fragment size gives the file and
 * the offset in it. Only the first file has the header, which records the fragment size and the
 * number and size of the last fragment. Most tests write 2500 bytes in fragments of 1000, close
 * the stream and then look at the files or read them back through a new stream.
 */
#include "archive_test_util.h"

#include "archive/buffered_stream.h"
#include "archive/fragmented_stream.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The bytes repeat after 253, which divides neither 1000 nor 16, so data taken from the wrong
// fragment or shifted by the header does not match by chance.
QByteArray Pattern(int ASize)
{
    QByteArray data;
    for (int i = 0; i < ASize; ++i)
        data.append(static_cast<char>(i % 253));
    return data;
}

// The 16 bytes as they lie in the file: version, fragment size, number of the last fragment and
// its size, each a 32-bit value with the low byte first.
QByteArray FragmentHeader(qint32 AVersion, qint32 AMax, qint32 ALastNr, qint32 ALastSize)
{
    return Int32LE(AVersion) + Int32LE(AMax) + Int32LE(ALastNr) + Int32LE(ALastSize);
}

class FragmentedStreamTest : public ::testing::Test {
protected:
    QString Path(const QString &AName) const { return Dir.filePath(AName); }

    // Writes 2500 bytes with fragments of 1000 bytes.
    QByteArray WriteThreeFragments()
    {
        const QByteArray data = Pattern(2500);
        // Header and data make 2516 bytes, so the files take 1000, 1000 and 516. The first one has
        // room for 984 bytes of data.
        TFragmentedStream stream(Path("ARCHIVE.DAT"), fmCreate, 1000);
        EXPECT_EQ(stream.Write(data.constData(), data.size()), data.size());
        EXPECT_EQ(stream.NrFragments(), 3);
        // Closed before returning, so that the callers find finished files.
        stream.Close();
        return data;
    }

    QTemporaryDir Dir;
};

TEST_F(FragmentedStreamTest, OneFileStreamRecordsItsSize)
{
    {
        // Without a fragment size the header holds -1 and the data stays in one file.
        TFragmentedStream stream(Path("one.dat"), fmCreate);
        const QByteArray data = Pattern(100);
        EXPECT_EQ(stream.Write(data.constData(), 100), 100);
        EXPECT_EQ(stream.Position(), 100);
        EXPECT_EQ(stream.Size(), 100);
    }
    const QByteArray file = ReadWholeFile(Path("one.dat"));
    ASSERT_EQ(file.size(), 116);
    // The recorded size counts the header, 16 + 100, while Position and Size above leave it out.
    EXPECT_EQ(file.left(16), FragmentHeader(100, -1, 0, 116));
    EXPECT_EQ(file.mid(16), Pattern(100));

    TFragmentedStream reader(Path("one.dat"), fmShareDenyNone);
    EXPECT_EQ(reader.Seek(0, soEnd), 100); // LastFragmentSize - 16
    EXPECT_EQ(reader.Seek(10, soEnd), 90); // a positive offset counts back
    char buf[20];
    EXPECT_EQ(reader.Read(buf, 20), 10); // beyond the end: fewer bytes
    EXPECT_EQ(QByteArray(buf, 10), Pattern(100).mid(90));
    // Writing to a stream opened for reading returns 0 and raises nothing.
    EXPECT_EQ(reader.Write("x", 1), 0); // opened for reading
}

TEST_F(FragmentedStreamTest, EmptyNewStreamCountsItsHeader)
{
    {
        // Creating and closing alone must leave a valid file, with a last size of 16 for the
        // header itself.
        TFragmentedStream stream(Path("empty.dat"), fmCreate);
    }
    EXPECT_EQ(ReadWholeFile(Path("empty.dat")), FragmentHeader(100, -1, 0, 16));
    TFragmentedStream reader(Path("empty.dat"), fmOpenRead);
    EXPECT_EQ(reader.Size(), 0);
    EXPECT_EQ(reader.Seek(0, soEnd), 0);
}

TEST_F(FragmentedStreamTest, WritingSpreadsOverFragmentFiles)
{
    const QByteArray data = WriteThreeFragments();
    const QByteArray main = ReadWholeFile(Path("ARCHIVE.DAT"));
    // The number of the fragment takes the place of the extension; the first file keeps its own
    // name.
    const QByteArray one = ReadWholeFile(Path("ARCHIVE.1"));
    const QByteArray two = ReadWholeFile(Path("ARCHIVE.2"));
    ASSERT_EQ(main.size(), 1000);
    ASSERT_EQ(one.size(), 1000);
    ASSERT_EQ(two.size(), 516);
    // The last number and size are known only after the data is written, so the header at the
    // front must be brought up to date afterwards.
    EXPECT_EQ(main.left(16), FragmentHeader(100, 1000, 2, 516));
    EXPECT_EQ(main.mid(16) + one + two, data);
    EXPECT_FALSE(QFileInfo::exists(Path("ARCHIVE.3")));
}

// Position is what Seek must return for Offset and Origin; Expected is less than Count where the
// data ends first.
struct ReadCase {
    qint64 Offset;
    TSeekOrigin Origin;
    qint64 Position;
    qint64 Count;
    qint64 Expected; // bytes read
};

void PrintTo(const ReadCase &c, std::ostream *out)
{
    *out << c.Offset << " origin " << int(c.Origin) << " count " << c.Count;
}

class FragmentedRead : public FragmentedStreamTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(FragmentedRead, ReadsThroughLogicalPositions)
{
    const QByteArray data = WriteThreeFragments();
    const ReadCase c = GetParam();
    TFragmentedStream reader(Path("ARCHIVE.DAT"), fmOpenRead);
    EXPECT_EQ(reader.Header.LastFragmentNr, 2);
    EXPECT_EQ(reader.Size(), 2500);
    EXPECT_EQ(reader.Seek(c.Offset, c.Origin), c.Position);
    QByteArray buf(c.Count, '\0');
    EXPECT_EQ(reader.Read(buf.data(), c.Count), c.Expected);
    EXPECT_EQ(buf.left(c.Expected), data.mid(c.Position, c.Expected));
    // The position moves by the bytes really read, not by the number asked for.
    EXPECT_EQ(reader.Position(), c.Position + c.Expected);
}

// Position 984 plus 16 is 1000, the first byte of fragment 1. Reading 30 bytes from 980 takes 4
// from the first file and 26 from the next. An offset of 1500 from the end gives position 1000,
// byte 16 of fragment 1: 984 bytes come from there and 16 from fragment 2.
INSTANTIATE_TEST_SUITE_P(Fragments, FragmentedRead,
                         ::testing::Values(ReadCase{0, soBeginning, 0, 2500, 2500},   // all three files
                                           ReadCase{984, soBeginning, 984, 10, 10},   // offset 0 of fragment 1
                                           ReadCase{980, soBeginning, 980, 30, 30},   // across a boundary
                                           ReadCase{0, soEnd, 2500, 10, 0},           // at the end
                                           ReadCase{16, soEnd, 2484, 100, 16},        // beyond the end
                                           ReadCase{1500, soEnd, 1000, 1000, 1000})); // fragment 1 into 2

TEST_F(FragmentedStreamTest, MissingFragmentEndsTheReadOrIsAskedFor)
{
    const QByteArray data = WriteThreeFragments();
    ASSERT_TRUE(QDir().mkpath(Path("volume3")));
    // Takes the last fragment away, which leaves 984 + 1000 = 1984 readable bytes.
    ASSERT_TRUE(QFile::rename(Path("ARCHIVE.2"), Path("volume3/ARCHIVE.2")));

    TFragmentedStream reader(Path("ARCHIVE.DAT"), fmOpenRead);
    QByteArray buf(2500, '\0');
    EXPECT_EQ(reader.Read(buf.data(), 2500), 1984); // without a handler

    QStringList asked;
    // The handler answers through its reference parameters. The action comes in as daRetry, and
    // daCancel ends the read short without an exception. The number passed counts from 1, so
    // ARCHIVE.2 is announced as 3.
    reader.OnDiskChange = [&](QString &ADirectory, const QString &AFilename, TDiskChangeAction &AAction,
                              qint64 AFragmentNr) {
        asked << QStringLiteral("%1 %2 %3").arg(QFileInfo(ADirectory).fileName(), AFilename).arg(AFragmentNr);
        EXPECT_EQ(AAction, daRetry);
        AAction = daCancel;
    };
    reader.SetPosition(0);
    EXPECT_EQ(reader.Read(buf.data(), 2500), 1984);
    EXPECT_EQ(buf.left(1984), data.left(1984));
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.value(0).endsWith("ARCHIVE.2 3")) << asked.value(0).toStdString();

    // A handler that names the folder where the volume is now.
    int calls = 0;
    // Changes only the folder and leaves the action at daRetry, so the stream looks again in the
    // new place and one call is enough.
    reader.OnDiskChange = [&](QString &ADirectory, const QString &, TDiskChangeAction &, qint64) {
        ++calls;
        ADirectory = Path("volume3");
    };
    reader.SetPosition(0);
    EXPECT_EQ(reader.Read(buf.data(), 2500), 2500);
    EXPECT_EQ(buf, data);
    EXPECT_EQ(calls, 1);
}

TEST_F(FragmentedStreamTest, OverwritingAcrossABoundaryKeepsLaterFragments)
{
    QByteArray data = Pattern(2500);
    {
        TFragmentedStream stream(Path("ARCHIVE.DAT"), fmCreate, 1000);
        stream.WriteBuffer(data.constData(), data.size());
        // The 36 bytes from 980 on put 4 at the end of the first file and 32 at the start of
        // fragment 1.
        stream.SetPosition(980);
        stream.WriteBuffer("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 36);
        data.replace(980, 36, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        EXPECT_EQ(stream.Position(), 1016);
        // Going back to an earlier fragment must not shorten the data: the size stays 2500, and
        // the header checked below still names fragment 2 with 516 bytes as the last.
        EXPECT_EQ(stream.Size(), 2500);
        // Read back what was just written, through the same object.
        stream.SetPosition(970);
        char buf[50];
        EXPECT_EQ(stream.Read(buf, 50), 50);
        EXPECT_EQ(QByteArray(buf, 50), data.mid(970, 50));
    }
    EXPECT_EQ(ReadWholeFile(Path("ARCHIVE.DAT")).left(16), FragmentHeader(100, 1000, 2, 516));
    TFragmentedStream reader(Path("ARCHIVE.DAT"), fmOpenRead);
    QByteArray back(2500, '\0');
    EXPECT_EQ(reader.Read(back.data(), 2500), 2500);
    EXPECT_EQ(back, data);
}

struct HeaderCase {
    QByteArray Header;
    std::string Message;
};

void PrintTo(const HeaderCase &c, std::ostream *out)
{
    *out << c.Header.toHex().toStdString();
}

class FragmentedHeader : public FragmentedStreamTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(FragmentedHeader, DamagedHeadersAreRefused)
{
    // The 40 bytes bring the file to 56, the last size given in the headers, so only the field
    // under test can be at fault.
    WriteWholeFile(Path("bad.dat"), GetParam().Header + QByteArray(40, 'x'));
    EXPECT_EQ(FX_ERROR_MESSAGE(TFragmentedStream(Path("bad.dat"), fmOpenRead)), GetParam().Message);
}

// A fragment size of 16 would leave no room for data behind the header, so 17 is the smallest one
// accepted; -1 passes as no limit.
INSTANTIATE_TEST_SUITE_P(Fragments, FragmentedHeader,
                         ::testing::Values(HeaderCase{FragmentHeader(100, -1, 0, 56), "(none)"},
                                           HeaderCase{FragmentHeader(101, -1, 0, 56), "Version error."},
                                           HeaderCase{FragmentHeader(100, 0, 0, 56), "Read header error."},
                                           HeaderCase{FragmentHeader(100, 16, 0, 56), "Read header error."},
                                           HeaderCase{FragmentHeader(100, 17, 0, 56), "(none)"}));

TEST_F(FragmentedStreamTest, ShortHeaderModesAndOrigins)
{
    // One byte less than a header.
    WriteWholeFile(Path("short.dat"), QByteArray(15, '\0'));
    EXPECT_EQ(FX_ERROR_MESSAGE(TFragmentedStream(Path("short.dat"), fmOpenRead)), "Read header error.");
    // The file does not exist, so this message shows that the mode is checked before anything is
    // opened.
    EXPECT_EQ(FX_ERROR_MESSAGE(TFragmentedStream(Path("x.dat"), fmOpenReadWrite)), "Unsupported filemode.");
    EXPECT_THROW(TFragmentedStream(Path("missing.dat"), fmOpenRead), EFOpenError);

    TFragmentedStream stream(Path("new.dat"), fmCreate);
    // The cast makes an origin outside the enumeration, which must be refused and not taken for
    // one of the known ones.
    EXPECT_EQ(FX_ERROR_MESSAGE(stream.Seek(0, static_cast<TSeekOrigin>(7))), "Invalid seek origin.");
    EXPECT_EQ(FX_ERROR_MESSAGE(stream.Seek(-1, soBeginning)), "Seek error.");
    TLimitedStream tooSmall(10);
    EXPECT_EQ(FX_ERROR_MESSAGE(stream.Header.SaveToStream(tooSmall)), "Write header error.");
}

TEST(FragmentedMemoryStream, MapsLogicalPositionsPastTheHeader)
{
    TMemoryStream memory(FragmentHeader(100, -1, 0, 26) + QByteArray("0123456789"));
    // The stream works on the caller's memory stream and reads its header at once, so logical
    // position 0 is byte 16 there.
    TFragmentedMemoryStream stream(memory);
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(stream.Size(), 10);
    EXPECT_EQ(stream.Seek(3, soEnd), 7);
    // Three back from the end is logical position 7, and 7 + 16 gives 23. Only three bytes are
    // left to read from there.
    EXPECT_EQ(memory.Position(), 23);
    char buf[8];
    EXPECT_EQ(stream.Read(buf, 8), 3);
    EXPECT_EQ(QByteArray(buf, 3), QByteArray("789"));
    EXPECT_EQ(stream.Seek(2, soBeginning), 2);
    EXPECT_EQ(stream.Seek(1, soCurrent), 3);
    // From position 3 this would lead to -1, in front of the data, where the header lies.
    EXPECT_EQ(FX_ERROR_MESSAGE(stream.Seek(-4, soCurrent)), "Seek error.");

    TMemoryStream wrong(FragmentHeader(99, -1, 0, 16));
    EXPECT_EQ(FX_ERROR_MESSAGE(TFragmentedMemoryStream{wrong}), "Version error.");
}

TEST(FragmentNames, StemAndFolders)
{
    EXPECT_EQ(RemoveExtension("/data/ARCHIVE.DAT"), "/data/ARCHIVE");
    // A dot in a folder name is not an extension, so only the part behind the last slash counts.
    EXPECT_EQ(RemoveExtension("/data.d/ARCHIVE"), "/data.d/ARCHIVE");
    EXPECT_EQ(RemoveExtension("a.b.c"), "a.b");
    // Adds a forward slash, and only where there is none yet.
    EXPECT_EQ(IncludeTrailingBackslash("/media/cd"), "/media/cd/");
    EXPECT_EQ(IncludeTrailingBackslash("/media/cd/"), "/media/cd/");
}

} // namespace
