/*
 * Pins the archive's stored form byte by byte: the two headers, file table entries in the UTF-16
 * and the older short-string form, and whole archives, either split over fragment files or held in
 * memory. Most tests write a structure to a memory stream, compare the bytes, then load them back
 * or load a damaged copy and compare the error text. FlagsEntry and FlagsBytes are the same entry
 * as an object and as bytes, so a change to the entry layout has to be made in both. The fragment
 * test shows the order a writer needs: save the header and table to reserve room, write the data
 * while noting positions, then go back and save both again.
 */
#include "archive_test_util.h"

#include "archive/archive_fat.h"
#include "archive/compressor.h"
#include "archive/compressor_gzip.h"
#include "archive/fragmented_stream.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {

// Puts a zero byte after each character, which is little-endian UTF-16 for ASCII text only. It
// adds neither a count nor a terminator, so callers put the count in front themselves.
QByteArray Utf16(const char *AText)
{
    QByteArray result;
    for (const char *p = AText; *p; ++p)
        result.append(*p).append('\0');
    return result;
}

TEST(ArchiveHeaders, Layouts)
{
    TArchiveHeader header;
    header.NrArchiveFiles = 3;
    TMemoryStream stream;
    header.SaveToStream(stream);
    // The order is a four-byte version (0x66 is 102), one byte for the number of files and a
    // four-byte size limit. The limit was not set, so its default of -1 is written as four 0xFF
    // bytes.
    EXPECT_EQ(stream.Data(), Bytes({0x66, 0, 0, 0, 3, 0xFF, 0xFF, 0xFF, 0xFF}));

    TArchiveFATHeader fat;
    fat.NrFATEntries = 2;
    TMemoryStream fatStream;
    fat.SaveToStream(fatStream);
    // Here the count takes four bytes, not one, so this header is 8 bytes long against 9 for the
    // archive header.
    EXPECT_EQ(fatStream.Data(), Bytes({0x67, 0, 0, 0, 2, 0, 0, 0}));
}

// Message is the text expected from FX_ERROR_MESSAGE, where "(none)" stands for a load that raised
// nothing.
struct VersionCase {
    bool Fat;
    qint32 Version;
    std::string Message;
};

// googletest finds this by argument lookup, so it has to stay in the namespace of VersionCase; it
// makes a failing case show as, say, "fat 104".
void PrintTo(const VersionCase &c, std::ostream *out)
{
    *out << (c.Fat ? "fat " : "archive ") << c.Version;
}

class ArchiveHeaderVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(ArchiveHeaderVersion, NewerVersionsAreRefused)
{
    const VersionCase c = GetParam();
    // One body serves both kinds. The archive header reads it as count 1 and limit 16; the table
    // header takes the first four bytes as its count, 0x1001, and leaves the fifth unread.
    TMemoryStream stream(Int32LE(c.Version) + Bytes({1, 0x10, 0, 0, 0}));
    std::unique_ptr<TArchiveCustomHeader> header;
    if (c.Fat)
        header = std::make_unique<TArchiveFATHeader>();
    else
        header = std::make_unique<TArchiveHeader>();
    EXPECT_EQ(FX_ERROR_MESSAGE(header->LoadFromStream(stream)), c.Message);
}

// The newest version accepted differs: 102 for the archive header, 103 for the table header. The
// cases lie on both sides of each limit, and an older version is still read.
INSTANTIATE_TEST_SUITE_P(Archive, ArchiveHeaderVersion,
                         ::testing::Values(VersionCase{false, 101, "(none)"}, VersionCase{false, 102, "(none)"},
                                           VersionCase{false, 103, "Version error."}, VersionCase{true, 102, "(none)"},
                                           VersionCase{true, 103, "(none)"}, VersionCase{true, 104, "Version error."}));

TEST(ArchiveHeaders, ShortTransfersRaise)
{
    // The lengths stop before and inside the version, right after it, and one byte short of the
    // full 9.
    for (int size : {0, 3, 4, 8}) {
        TMemoryStream stream(Bytes({0x66, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}).left(size));
        TArchiveHeader header;
        EXPECT_EQ(FX_ERROR_MESSAGE(header.LoadFromStream(stream)), "Read error.") << size;
    }
    TMemoryStream fatStream(Bytes({0x67, 0, 0, 0, 1, 0}));
    TArchiveFATHeader fat;
    EXPECT_EQ(FX_ERROR_MESSAGE(fat.LoadFromStream(fatStream)), "Read error.");
    // Room for 0, 4 or 5 bytes makes the version, the count and the limit fail in turn, so each of
    // the three writes has to check its own result.
    for (int capacity : {0, 4, 5}) {
        TLimitedStream out(capacity);
        TArchiveHeader header;
        EXPECT_EQ(FX_ERROR_MESSAGE(header.SaveToStream(out)), "Write error.") << capacity;
    }
}

// Returns a fresh copy each time, so a test may change or save it without touching the others.
// Path stays empty and Action is left alone, as Action is not stored.
TArchiveFATEntry FlagsEntry()
{
    TArchiveFATEntry entry;
    entry.Name = "flags.bmp";
    entry.Size = 0x1234;
    entry.Position = 0x21;
    entry.SizeInArchive = 0x0456;
    entry.CompressMode = cmGZip;
    return entry;
}

// The count in front of the name is in characters, not bytes: 9 stands before 18 bytes of text.
// The empty path is just a zero count. Size, Position and SizeInArchive follow as four bytes each,
// then one byte for the mode, 39 bytes in all.
const QByteArray FlagsBytes = Bytes({9, 0, 0, 0}) + Utf16("flags.bmp") + Bytes({0, 0, 0, 0}) +
                              Bytes({0x34, 0x12, 0, 0, 0x21, 0, 0, 0, 0x56, 0x04, 0, 0, 3});

TEST(ArchiveFATEntry, FlagsBmpAtTheTopByteForByte)
{
    TMemoryStream stream;
    FlagsEntry().SaveToStream(stream, 103);
    EXPECT_EQ(stream.Data(), FlagsBytes);
    EXPECT_EQ(stream.Size(), 4 + 18 + 4 + 13);

    stream.SetPosition(0);
    TArchiveFATEntry back;
    // Set to something other than aNothing first, so that the check at the end proves that loading
    // resets Action.
    back.Action = aAdd;
    back.LoadFromStream(stream, 103);
    EXPECT_EQ(back.Name, "flags.bmp");
    EXPECT_EQ(back.Path, "");
    EXPECT_EQ(back.FullName(), "flags.bmp");
    EXPECT_EQ(back.Size, 0x1234);
    EXPECT_EQ(back.Position, 0x21);
    EXPECT_EQ(back.SizeInArchive, 0x456);
    EXPECT_EQ(back.CompressMode, cmGZip);
    EXPECT_EQ(back.Action, aNothing);
}

// Offsets in the 39 bytes explain the numbers: the path count starts at 22, Size at 26, Position
// at 30, SizeInArchive at 34 and the mode is at 38. Cutting 6 bytes leaves 33, so Position lacks
// its last byte and is the field named; cutting 5 leaves 34, so Position is whole and
// SizeInArchive fails.
TEST(ArchiveFATEntry, NumbersCutShortNameTheField)
{
    struct Case {
        int Cut; // bytes removed from the end
        const char *Message;
    };
    const Case cases[] = {{1, "Read error : CompressMode."},
                          {2, "Read error : SizeInArchive."},
                          {5, "Read error : SizeInArchive."},
                          {6, "Read error : Position."},
                          {10, "Read error : Size."},
                          {13, "Read error : Size."},
                          {14, ""}, // inside the path: the text routine's stream error
                          {static_cast<int>(FlagsBytes.size()), ""}};
    for (const Case &c : cases) {
        TMemoryStream stream(FlagsBytes.left(FlagsBytes.size() - c.Cut));
        TArchiveFATEntry entry;
        EXPECT_EQ(FX_ERROR_MESSAGE(entry.LoadFromStream(stream, 103)), c.Message) << c.Cut;
    }
    // The same offsets seen from the writing side: room for 26 bytes holds both strings but
    // nothing of Size. Room for 3 fails inside the name's count, where the error carries no text.
    const std::pair<int, const char *> writes[] = {{26, "Write error : Size."},
                                                   {33, "Write error : Position."},
                                                   {37, "Write error : SizeInArchive."},
                                                   {38, "Write error : CompressMode."},
                                                   {3, ""}};
    for (const auto &[capacity, message] : writes) {
        TLimitedStream out(capacity);
        EXPECT_EQ(FX_ERROR_MESSAGE(FlagsEntry().SaveToStream(out, 103)), message) << capacity;
    }
}

TEST(ArchiveFATEntry, HostileNameCountsFailWithoutAllocating)
{
    // Only six bytes follow the count, so each count promises more than there is or is negative.
    // The reader has to compare it with what remains before it reserves memory; a bad_alloc would
    // not match the catch below and would fail the test.
    for (qint32 count : {0x7FFFFFFF, -1, 1000}) {
        TMemoryStream stream(Int32LE(count) + Utf16("abc"));
        TArchiveFATEntry entry;
        try {
            entry.LoadFromStream(stream, 103);
            ADD_FAILURE() << count;
        } catch (const EStreamError &e) {
            EXPECT_STREQ(e.what(), "");
        }
    }
}

// Version 102 stores a string as one length byte and then one byte per character in the Windows
// code page, so the accented letter becomes 0xE9 and the euro sign 0x80.
TEST(ArchiveFATEntry, ShortStringsInTheAnsiCodePage)
{
    TArchiveFATEntry entry;
    entry.Name = QString::fromUtf8("caf\u00e9\u20ac.wmf");
    entry.Path = "flag";
    TMemoryStream stream;
    entry.SaveToStream(stream, 102);
    // The two strings take 10 and 5 bytes; the sixteenth byte is already the first of Size, which
    // is 0.
    EXPECT_EQ(stream.Data().left(16),
              Bytes({9, 'c', 'a', 'f', 0xE9, 0x80, '.', 'w', 'm', 'f', 4, 'f', 'l', 'a', 'g', 0}));
    stream.SetPosition(0);
    TArchiveFATEntry back;
    back.LoadFromStream(stream, 102);
    EXPECT_EQ(back.Name, entry.Name);
    EXPECT_EQ(back.FullName(), QString::fromUtf8("flag\\caf\u00e9\u20ac.wmf"));

    TMemoryStream unmappable;
    WriteShortString(unmappable, QString::fromUtf8("\u4e2d"));
    // A character the code page lacks is written as a question mark without an error, so such a
    // name does not survive a round trip.
    EXPECT_EQ(unmappable.Data(), Bytes({1, '?'}));

    // The length byte can hold at most 255, so 256 characters have to be refused, not cut or
    // wrapped round to a length of 0.
    entry.Name = QString(256, 'a');
    TMemoryStream out;
    EXPECT_EQ(FX_ERROR_MESSAGE(entry.SaveToStream(out, 102)),
              "Strings longer than 255 characters cannot be converted.");
    entry.Name = QString(255, 'a');
    EXPECT_NO_THROW(entry.SaveToStream(out, 102));
}

TEST(ArchiveFAT, SavesLoadsAndAppends)
{
    TArchiveFAT fat;
    fat.AddFile("flags.bmp", "", "/tmp/flags.bmp", 100, cmGZip);
    // The returned pointer is the table's own entry, not a copy, so callers can fill in Position
    // and SizeInArchive through it later.
    TArchiveFATEntry *ned = fat.AddFile("NED.wmf", "flag", "/tmp/NED.wmf", 20, cmStore);
    EXPECT_EQ(ned->Action, aAdd);
    EXPECT_EQ(ned->Position, 0);
    EXPECT_EQ(fat.Count(), 2);
    EXPECT_EQ(fat.GetFATEntry(1), ned);
    // An index past either end gives a null pointer, not an exception, so callers have to test the
    // result.
    EXPECT_EQ(fat.GetFATEntry(2), nullptr);
    EXPECT_EQ(fat.GetFATEntry(-1), nullptr);

    TMemoryStream stream;
    fat.SaveToStream(stream);
    // The count of 2 comes from the entries themselves, as nothing here sets NrFATEntries.
    EXPECT_EQ(stream.Data().left(8), Bytes({0x67, 0, 0, 0, 2, 0, 0, 0}));

    TArchiveFAT back;
    stream.SetPosition(0);
    back.LoadFromStream(stream);
    stream.SetPosition(0);
    back.LoadFromStream(stream); // without New: every entry twice
    ASSERT_EQ(back.Count(), 4);
    EXPECT_EQ(back.GetFATEntry(3)->FullName(), "flag\\NED.wmf");
    EXPECT_EQ(back.GetFATEntry(3)->Action, aNothing);
    EXPECT_EQ(back.GetFATEntry(2)->CompressMode, cmGZip);

    // Removing entry 0 moves the others down by one, so an index taken earlier no longer fits.
    // Index 7 is out of range and is ignored.
    back.DeleteFile(0);
    back.DeleteFile(7);
    EXPECT_EQ(back.Count(), 3);
    EXPECT_EQ(back.GetFATEntry(0)->FullName(), "flag\\NED.wmf");
    // DeleteAll puts the header back to version 103 as well, so a table loaded from an older
    // archive is written in the newer string form once it has been emptied.
    back.Header.Version = 102;
    back.DeleteAll();
    EXPECT_EQ(back.Count(), 0);
    EXPECT_EQ(back.Header.Version, 103);
}

TEST(ArchiveFAT, OlderTableReadsShortStrings)
{
    // The version in the table's header decides how the strings of its entries are read. The entry
    // is "a.b" with an empty path, size 5, position 7, packed size 5 and mode 0.
    const QByteArray table =
        Int32LE(102) + Int32LE(1) + Bytes({3, 'a', '.', 'b', 0}) + Int32LE(5) + Int32LE(7) + Int32LE(5) + Bytes({0});
    TMemoryStream stream(table);
    TArchiveFAT fat;
    fat.LoadFromStream(stream);
    ASSERT_EQ(fat.Count(), 1);
    EXPECT_EQ(fat.GetFATEntry(0)->Name, "a.b");
    EXPECT_EQ(fat.GetFATEntry(0)->CompressMode, cmStore);
    // Reading has to stop exactly at the table's end, since entry data can follow directly.
    EXPECT_EQ(stream.Position(), table.size());
}

TEST(ArchiveFAT, CountBeyondTheFileEndsInAReadErrorKeepingWhatWasRead)
{
    TMemoryStream entries;
    FlagsEntry().SaveToStream(entries, 103);
    FlagsEntry().SaveToStream(entries, 103);
    // The count claims over two thousand million entries, but only two are whole. The last two
    // bytes cut the third entry's name count short, which gives the error without text.
    TMemoryStream stream(Int32LE(103) + Int32LE(0x7FFFFFFF) + entries.Data() + Bytes({1, 0}));
    TArchiveFAT fat;
    EXPECT_EQ(FX_ERROR_MESSAGE(fat.LoadFromStream(stream)), "");
    // The failing entry is not added, and those read before it stay in the table.
    EXPECT_EQ(fat.Count(), 2);
}

TEST(ArchiveFAT, ListingLines)
{
    EXPECT_EQ(TArchiveFAT::DisplayHeader1(), "Name         Path               Mode Position     Size   Packed Ratio");
    EXPECT_EQ(TArchiveFAT::DisplayHeader2(), QString(70, '-'));

    TArchiveFATEntry entry;
    entry.Name = "NED.wmf";
    entry.Path = "flag";
    entry.CompressMode = cmGood;
    entry.Position = 33;
    entry.Size = 800;
    entry.SizeInArchive = 404; // 50.5 % rounds to the even 50
    // The listing shows name and path in upper case, whereas FullName keeps them as they were
    // stored.
    EXPECT_EQ(entry.AsString(), "NED.WMF      FLAG               Good       33      800      404   50%");
    entry.SizeInArchive = 412; // 51.5 % rounds to 52
    EXPECT_TRUE(entry.AsString().endsWith("  52%"));
    entry.CompressMode = cmGZip;
    // Columns 28 to 35 hold the mode, set to the right. The listing has no word for the gzip mode
    // and shows Unknown.
    EXPECT_EQ(entry.AsString().mid(28, 8), " Unknown");
    entry.CompressMode = cmStore;
    // With a size of 0 there is nothing to divide by, so the ratio is given as 0 although
    // SizeInArchive is still 412.
    entry.Size = 0;
    EXPECT_TRUE(entry.AsString().endsWith("    0%"));
    EXPECT_EQ(entry.AsString().mid(28, 8), "   Store");
}

TEST(ArchiveText, PathRoutines)
{
    // The backslash goes from "flag\" but stays on "C:\", where it marks the root. It also stays
    // on the two-character "a\", so the rule is not about drive roots alone.
    const std::pair<const char *, const char *> trailing[] = {{"flag\\", "flag"}, {"C:\\", "C:\\"}, {"a\\", "a\\"},
                                                              {"\\", "\\"},       {"", ""},         {"a\\b", "a\\b"}};
    for (const auto &[in, out] : trailing)
        EXPECT_EQ(RemoveTrailingBackslash(in), out) << in;
    EXPECT_EQ(RemoveLeadingBackslash("\\flag\\x"), "flag\\x");
    EXPECT_EQ(RemoveLeadingBackslash("flag"), "flag");
    EXPECT_EQ(PathWithBackslash(""), "");
    EXPECT_EQ(PathWithBackslash("flag"), "flag\\");
    EXPECT_EQ(PathWithBackslash("flag\\"), "flag\\");
    EXPECT_EQ(PadRight("ab", 4), "ab  ");
    EXPECT_EQ(PadLeft("ab", 4), "  ab");
    // Padding never shortens: text wider than the column is returned whole and pushes the rest of
    // the line to the right.
    EXPECT_EQ(PadLeft("abcde", 4), "abcde");
}

// A whole archive laid over fragment files of 64 bytes: fragment header,
// archive header, file table, then each entry's stored data.
TEST(FragmentedArchive, WritesAndReadsEntriesThroughLogicalPositions)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("FXNETWORK.DAT");
    QByteArray flags;
    for (int i = 0; i < 3000; ++i)
        flags.append(static_cast<char>(i % 13));
    const QByteArray ned("NED flag picture bytes, stored as they are");

    {
        TFragmentedStream stream(fileName, fmCreate, 64);
        TArchiveHeader header;
        // Has to agree with the 64 given to the stream above, as the reader gets the limit from
        // this header.
        header.MaxArchiveFileSize = 64;
        TArchiveFAT fat;
        fat.AddFile("flags.bmp", "", "", flags.size(), cmGZip);
        fat.AddFile("NED.wmf", "flag", "", ned.size(), cmStore);
        header.SaveToStream(stream);
        // The entries still lack their positions here. Names and paths do not change afterwards
        // and the numbers have a fixed width, so the second save covers exactly the same bytes and
        // does not run into the data.
        fat.SaveToStream(stream); // reserves the table's room

        TMemoryStream flagsSource(flags), nedSource(ned);
        TArchiveFATEntry *e0 = fat.GetFATEntry(0);
        // Taken before compressing, because the packed size is known only afterwards as the
        // distance the stream has moved.
        e0->Position = static_cast<qint32>(stream.Position());
        TCompressorGZip().CompressStream(flagsSource, stream, flags.size());
        e0->SizeInArchive = static_cast<qint32>(stream.Position() - e0->Position);
        TArchiveFATEntry *e1 = fat.GetFATEntry(1);
        e1->Position = static_cast<qint32>(stream.Position());
        TCompressorNull().CompressStream(nedSource, stream, ned.size());
        e1->SizeInArchive = static_cast<qint32>(stream.Position() - e1->Position);

        stream.SetPosition(0);
        // The number of fragments is settled only when all data is written, so the header cannot
        // be completed earlier. The field is one byte wide.
        header.NrArchiveFiles = static_cast<quint8>(stream.NrFragments());
        header.SaveToStream(stream);
        fat.SaveToStream(stream);
        EXPECT_GT(stream.NrFragments(), 2);
        stream.Close();
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("FXNETWORK.1")));
    EXPECT_TRUE(QFile::exists(dir.filePath("FXNETWORK.2")));

    TFragmentedStream stream(fileName, fmShareDenyNone);
    TArchiveHeader header;
    header.LoadFromStream(stream);
    EXPECT_EQ(header.MaxArchiveFileSize, 64);
    EXPECT_EQ(header.NrArchiveFiles, stream.NrFragments());
    TArchiveFAT fat;
    fat.LoadFromStream(stream);
    ASSERT_EQ(fat.Count(), 2);

    // Read the entries in the opposite order: every read seeks.
    const TArchiveFATEntry *e1 = fat.GetFATEntry(1);
    EXPECT_EQ(e1->FullName(), "flag\\NED.wmf");
    TMemoryStream nedOut;
    stream.SetPosition(e1->Position);
    TCompressorNull().DecompressStream(stream, nedOut, e1->SizeInArchive);
    EXPECT_EQ(nedOut.Data(), ned);
    EXPECT_EQ(stream.Position(), stream.Size());
    // An offset from the end counts backwards as a positive number: the last entry's packed size
    // leads to its first byte.
    EXPECT_EQ(stream.Seek(e1->SizeInArchive, soEnd), e1->Position);

    const TArchiveFATEntry *e0 = fat.GetFATEntry(0);
    TMemoryStream flagsOut;
    stream.SetPosition(e0->Position);
    TCompressorGZip().DecompressStream(stream, flagsOut, e0->SizeInArchive);
    EXPECT_EQ(flagsOut.Data(), flags);
    // The entries lie next to each other, so the gzip reader has to stop at the end of its own
    // data and not keep bytes it read beyond it.
    EXPECT_EQ(stream.Position(), e1->Position);
}

TEST(FragmentedArchive, OneFileArchiveHeldInMemory)
{
    TMemoryStream memory;
    TFragmentedStreamHeader fragmentHeader;
    fragmentHeader.SaveToStream(memory);
    TArchiveHeader header;
    header.NrArchiveFiles = 1;
    header.SaveToStream(memory);
    TArchiveFAT fat;
    TArchiveFATEntry *entry = fat.AddFile("flags.bmp", "", "", 5, cmStore);
    // Archive header 9, table header 8 and one entry of 39 bytes give 56. The fragment header
    // written first is not counted, because positions are logical ones that leave it out.
    entry->Position = 9 + 8 + 39;
    entry->SizeInArchive = 5;
    fat.SaveToStream(memory);
    memory.WriteBuffer("HELLO", 5);

    // The wrapper is handed the memory from its first byte, where the fragment header lies.
    memory.SetPosition(0);
    TFragmentedMemoryStream stream(memory);
    TArchiveHeader readHeader;
    readHeader.LoadFromStream(stream);
    TArchiveFAT readFat;
    readFat.LoadFromStream(stream);
    ASSERT_EQ(readFat.Count(), 1);
    // The data starts right behind the table, so the next read needs no seek.
    EXPECT_EQ(stream.Position(), readFat.GetFATEntry(0)->Position);
    TMemoryStream out;
    TCompressorNull().DecompressStream(stream, out, readFat.GetFATEntry(0)->SizeInArchive);
    EXPECT_EQ(out.Data(), QByteArray("HELLO"));
}

} // namespace
