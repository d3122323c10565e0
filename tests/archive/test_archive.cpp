// The archive: building with every kind, finding, extracting, replacing,
// deleting, rebuilding (also cancelled or failing), fragmented archives and
// entries whose stored names would leave the target folder.
#include "archive_test_util.h"
#include "test_archive_samples.h"

#include "archive/archive.h"
#include "archive/streams.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <map>
#include <vector>

namespace {

// The order matters: BuildFullArchive adds the entries kind by kind in this order, and the first
// test computes an entry's kind from its index.
const TCompressMode AllKinds[] = {cmStore, cmFast, cmGood, cmGZip};

// The mode itself is the index, so the names must stay in the order of the enum's values; a mode
// outside these four would read past the array.
QString KindFolder(TCompressMode AMode)
{
    static const char *const names[] = {"store", "fast", "good", "gzip"};
    return QString::fromLatin1(names[AMode]);
}

// Gives a test its own temporary folder and keeps in Expected what the archive should hold. Add
// fills both the source folder and Expected, but deleting an entry from an archive does not touch
// Expected: the test has to erase the name itself before it calls ExpectContents.
class ArchiveTest : public ::testing::Test {
protected:
    // Without a valid folder the test body does not run, because GoogleTest skips it after a fatal
    // failure in SetUp.
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    QString Path(const QString &AName) const { return Dir.filePath(AName); }

    // Writes AData as a source file below "src" (backslashes become folders).
    void PutSource(const QString &AStoredName, const QByteArray &AData)
    {
        QString name = AStoredName;
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString file = Path(QStringLiteral("src/") + name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        WriteWholeFile(file, AData);
        // The key keeps the backslashes of the stored name, since that is the form FilenameToIndex
        // looks up. Writing the same name again replaces the expected bytes.
        Expected[AStoredName] = AData;
    }

    void Add(TArchive &AArchive, TCompressMode AMode, const QString &AStoredName, const QByteArray &AData)
    {
        // The source must be on disk before AddFile, which refuses a missing file, and must stay
        // there until ProcessChanges, which reads it.
        PutSource(AStoredName, AData);
        // An entry takes the mode in force when it is added, so one archive can mix the kinds
        // before a single ProcessChanges.
        AArchive.CompressMode = AMode;
        AArchive.AddFile(Path(QStringLiteral("src")), AStoredName);
    }

    // An archive holding every sample with every kind, "<kind>\<sample>.bin".
    void BuildFullArchive(const QString &AFilename, qint32 AMaxFileSize = -1)
    {
        TArchive archive;
        // With -1 the archive stays in one file; a positive value splits it into fragments of
        // limited size.
        archive.SetMaxArchiveFileSize(AMaxFileSize);
        archive.New(AFilename);
        for (TCompressMode mode : AllKinds)
            for (const TArchiveSample &sample : ArchiveRoundTripSamples())
                Add(archive, mode, KindFolder(mode) + QLatin1Char('\\') + sample.Name + QStringLiteral(".bin"),
                    sample.Data);
        archive.ProcessChanges();
    }

    static QByteArray Extract(TArchive &AArchive, int AIndex)
    {
        TMemoryStream out;
        AArchive.ExtractFileToStream(out, AIndex);
        return out.Data();
    }

    // Every expected entry is there once and extracts to its bytes.
    void ExpectContents(const QString &AFilename)
    {
        // A fresh TArchive reads the file again, so the check covers what was saved and not what
        // another object holds in memory.
        TArchive archive;
        archive.Open(AFilename);
        // Equal counts together with a hit for each expected name rule out both missing and
        // surplus entries.
        ASSERT_EQ(archive.FAT().Count(), int(Expected.size()));
        for (const auto &[name, data] : Expected) {
            SCOPED_TRACE(name.toStdString());
            const int index = archive.FilenameToIndex(name);
            ASSERT_GE(index, 0);
            EXPECT_EQ(archive.FAT().GetFATEntry(index)->Size, data.size());
            EXPECT_EQ(Extract(archive, index), data);
        }
    }

    // Subfolders such as "src" are left out, while hidden files are listed, so a forgotten
    // temporary archive shows up. Sorting by name lets the result be compared with a fixed list.
    QStringList FilesInDir() const { return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir Dir;
    std::map<QString, QByteArray> Expected;
};

TEST_F(ArchiveTest, EveryKindExtractsIdenticallyAlsoAfterARebuild)
{
    const QString file = Path(QStringLiteral("TEST.DAT"));
    BuildFullArchive(file);
    ExpectContents(file);

    {
        TArchive archive;
        archive.Open(file);
        for (int i = 0; i < archive.FAT().Count(); ++i) {
            const TArchiveFATEntry *entry = archive.FAT().GetFATEntry(i);
            // Entries keep the order in which they were added. With N samples, indexes 0 to N-1
            // are cmStore, N to 2N-1 are cmFast, and so on.
            EXPECT_EQ(entry->CompressMode, TCompressMode(AllKinds[i / ArchiveRoundTripSamples().size()]));
            EXPECT_EQ(entry->Action, aNothing);
        }
        // Rebuild with one entry gone and one more: the rest is copied.
        const QString gone = QStringLiteral("good\\text.bin");
        archive.DeleteFile(archive.FilenameToIndex(gone));
        Expected.erase(gone);
        Add(archive, cmFast, QStringLiteral("extra\\more\\late.txt"), archive_samples::Text(9000, 99));
        // Changes are pending until ProcessChanges writes them; the state then returns from
        // asFileModified to asFileLoaded.
        EXPECT_EQ(archive.State(), asFileModified);
        archive.ProcessChanges();
        EXPECT_EQ(archive.State(), asFileLoaded);
        // One entry went and one came, so the table must match Expected, from which the deleted
        // name was erased and to which Add wrote the new one.
        EXPECT_EQ(archive.FAT().Count(), int(Expected.size()));
    }
    ExpectContents(file);
    // A rebuild must leave nothing beside the archive, such as its temporary file.
    EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("TEST.DAT")});

    // A rebuild without changes keeps the file byte for byte.
    const QByteArray before = ReadWholeFile(file);
    {
        TArchive archive;
        archive.Open(file);
        archive.ProcessChanges();
    }
    EXPECT_EQ(ReadWholeFile(file), before);
}

TEST_F(ArchiveTest, ExtractAllWritesTheFoldersOfTheEntries)
{
    const QString file = Path(QStringLiteral("TEST.DAT"));
    BuildFullArchive(file);
    TArchive archive;
    archive.Open(file);
    const QString out = Path(QStringLiteral("out"));
    archive.ExtractAll(out);
    for (const auto &[name, data] : Expected) {
        // Stored names use backslashes; on disk they must have become real folders, hence the
        // slashes for the lookup.
        QString disk = name;
        disk.replace(QLatin1Char('\\'), QLatin1Char('/'));
        EXPECT_EQ(ReadWholeFile(out + QLatin1Char('/') + disk), data) << name.toStdString();
    }
    // Without folders every entry lands in the target itself.
    archive.RecurseSubdirectories = false;
    // The stored folder "gzip" is dropped here, so the file is expected as flat/bitmap.bin and not
    // as flat/gzip/bitmap.bin.
    archive.ExtractFile(Path(QStringLiteral("flat")), archive.FilenameToIndex(QStringLiteral("gzip\\bitmap.bin")));
    EXPECT_EQ(ReadWholeFile(Path(QStringLiteral("flat/bitmap.bin"))), archive_samples::BitmapLike());
}

TEST_F(ArchiveTest, FilenameToIndexIgnoresTheCaseOfTheFullName)
{
    const QString file = Path(QStringLiteral("FXNETWORK.DAT"));
    {
        TArchive archive;
        archive.New(file);
        Add(archive, cmGZip, QStringLiteral("flags.bmp"), archive_samples::BitmapLike(21, 14));
        Add(archive, cmGood, QStringLiteral("flag\\ned.wmf"), archive_samples::MetafileLike(20));
        Add(archive, cmFast, QStringLiteral("flag\\ger.wmf"), archive_samples::MetafileLike(30));
        archive.ProcessChanges();
    }
    TArchive archive;
    archive.Open(file);
    // Indexes follow the order of adding: flags.bmp is 0, flag\ned.wmf is 1 and flag\ger.wmf is 2.
    EXPECT_EQ(archive.FilenameToIndex(QStringLiteral("FLAG\\NED.WMF")), 1);
    EXPECT_EQ(archive.FilenameToIndex(QStringLiteral("Flag\\Ger.Wmf")), 2);
    EXPECT_EQ(archive.FilenameToIndex(QStringLiteral("FLAGS.BMP")), 0);
    EXPECT_EQ(archive.FilenameToIndex(QStringLiteral("ned.wmf")), -1); // the name alone
    // A slash is not taken for a backslash in the lookup, so callers must pass the stored form of
    // the name.
    EXPECT_EQ(archive.FilenameToIndex(QStringLiteral("flag/ned.wmf")), -1);
    // The stored name is split at the backslash, and neither part keeps it.
    EXPECT_EQ(archive.FAT().GetFATEntry(1)->Path, QStringLiteral("flag"));
    EXPECT_EQ(archive.FAT().GetFATEntry(1)->Name, QStringLiteral("ned.wmf"));
    EXPECT_EQ(Extract(archive, 1), archive_samples::MetafileLike(20));
}

TEST_F(ArchiveTest, AddingANameAgainReplacesItAddingFromAStreamKeepsBoth)
{
    const QString file = Path(QStringLiteral("TEST.DAT"));
    TArchive archive;
    archive.New(file);
    Add(archive, cmGZip, QStringLiteral("flag\\ned.wmf"), "old");
    archive.ProcessChanges();
    // The name differs from the first one in case alone, which still counts as the same entry.
    Add(archive, cmGood, QStringLiteral("FLAG\\NED.WMF"), "new contents");
    // The replacement already shows in the table before the rebuild, so the count does not pass
    // through 2.
    EXPECT_EQ(archive.FAT().Count(), 1);
    archive.ProcessChanges();
    ASSERT_EQ(archive.FAT().Count(), 1);
    EXPECT_EQ(Extract(archive, 0), QByteArray("new contents"));
    EXPECT_EQ(archive.FAT().GetFATEntry(0)->CompressMode, cmGood);

    TMemoryStream stream(QByteArray("from a stream"));
    // The position is moved off the start on purpose: if the archive read from here, "from a
    // stream" would lose its first five bytes.
    stream.SetPosition(5);
    archive.CompressMode = cmFast;
    // This call saves by itself, so no ProcessChanges follows. Unlike AddFile it does not replace
    // an entry of the same name but appends a second one.
    archive.AddFileStreamAndSave(Path(QStringLiteral("src")), QStringLiteral("flag\\ned.wmf"), stream);
    ASSERT_EQ(archive.FAT().Count(), 2);
    EXPECT_EQ(Extract(archive, 1), QByteArray("from a stream")); // from the stream's start
    // With two entries of the same name the lookup returns the first; the streamed one can be
    // reached by its index alone.
    EXPECT_EQ(archive.FilenameToIndex(QStringLiteral("flag\\ned.wmf")), 0);
}

TEST_F(ArchiveTest, AddFileStreamAndSaveTakesTheOtherPendingFilesFromDisk)
{
    const QString file = Path(QStringLiteral("TEST.DAT"));
    TArchive archive;
    archive.New(file);
    // This entry is still pending when the stream is added, so the save below has to fetch it from
    // its source file and take the stream's bytes for the other entry alone.
    Add(archive, cmGood, QStringLiteral("pending.txt"), archive_samples::Text(3000));
    TMemoryStream stream(archive_samples::Noise(500));
    archive.AddFileStreamAndSave(QString(), QStringLiteral("streamed.bin"), stream);
    // The stream did not go through Add, so its expected bytes are entered by hand.
    Expected[QStringLiteral("streamed.bin")] = archive_samples::Noise(500);
    // Closed first, so that the check opens a finished file.
    archive.Close();
    ExpectContents(file);
}

TEST_F(ArchiveTest, AddFileOfAMissingFileIsRefused)
{
    TArchive archive;
    archive.New(Path(QStringLiteral("TEST.DAT")));
    EXPECT_EQ(FX_ERROR_MESSAGE(archive.AddFile(Dir.path(), QStringLiteral("nothing\\here.txt"))), "File not found.");
    EXPECT_THROW(archive.AddFile(Dir.path(), QStringLiteral("nothing.txt")), EArchiveError);
    // A refused file must leave no half-made entry in the table.
    EXPECT_EQ(archive.FAT().Count(), 0);
}

TEST_F(ArchiveTest, RebuildMovesEntriesUpByWhatWasRemovedBeforeThem)
{
    const QString file = Path(QStringLiteral("TEST.DAT"));
    TArchive archive;
    archive.New(file);
    Add(archive, cmStore, QStringLiteral("first.bin"), archive_samples::Noise(1000));
    Add(archive, cmStore, QStringLiteral("empty.bin"), QByteArray());
    Add(archive, cmGZip, QStringLiteral("last.txt"), archive_samples::Text(4000));
    archive.ProcessChanges();
    const qint32 firstSize = archive.FAT().GetFATEntry(0)->SizeInArchive;
    const qint32 lastPosition = archive.FAT().GetFATEntry(2)->Position;
    // cmStore keeps the bytes as they are, so 1000 bytes take 1000 in the archive. The move
    // computed below relies on that.
    EXPECT_EQ(firstSize, 1000);
    EXPECT_EQ(archive.FAT().GetFATEntry(1)->SizeInArchive, 0);

    // The entry leaves the table at once, and those behind it move down by one index.
    archive.DeleteFile(0);
    archive.DeleteFile(7); // outside the table: nothing
    archive.ProcessChanges();
    ASSERT_EQ(archive.FAT().Count(), 2);
    EXPECT_EQ(archive.FAT().GetFATEntry(0)->Name, QStringLiteral("empty.bin"));
    // The table shrank by the first entry's record too.
    const qint32 tableRecord = 4 + 2 * 9 + 4 + 4 * 3 + 1;
    // Positions also count the table in front of the data. The nine characters of "first.bin" take
    // two bytes each, so its record is 4 + 18 + 4 + 12 + 1 = 39 bytes, and the last entry moves up
    // by 1000 + 39 = 1039.
    EXPECT_EQ(archive.FAT().GetFATEntry(1)->Position, lastPosition - firstSize - tableRecord);
    // An entry without data must survive the rebuild and extract to nothing, without an error.
    EXPECT_EQ(Extract(archive, 0), QByteArray());
    EXPECT_EQ(Extract(archive, 1), archive_samples::Text(4000));
}

TEST_F(ArchiveTest, UnknownKindIndexAndNothingLoadedAreRefused)
{
    const QString file = Path(QStringLiteral("TEST.DAT"));
    TArchive archive;
    // Nothing has been opened or created yet, so this complaint must come before any check of the
    // index.
    EXPECT_EQ(FX_ERROR_MESSAGE({
                  TMemoryStream out;
                  archive.ExtractFileToStream(out, 0);
              }),
              "No archive loaded.");
    archive.New(file);
    Add(archive, cmGZip, QStringLiteral("a.txt"), "abc");
    archive.ProcessChanges();
    // The kind is changed in the loaded table alone; 7 lies outside the four known kinds.
    archive.FAT().GetFATEntry(0)->CompressMode = TCompressMode(7);
    TMemoryStream out;
    EXPECT_EQ(FX_ERROR_MESSAGE(archive.ExtractFileToStream(out, 0)), "Unknown compression type.");
    EXPECT_EQ(FX_ERROR_MESSAGE(archive.ExtractFileToStream(out, 1)), "File index out of range.");
    EXPECT_EQ(FX_ERROR_MESSAGE(archive.ExtractFileToStream(out, -1)), "File index out of range.");
    const QString target = Path(QStringLiteral("never.txt"));
    EXPECT_THROW(archive.ExtractToFile(target, 3), EArchiveError);
    // A bad index must be noticed before the target is created, or an empty file would be left
    // behind.
    EXPECT_FALSE(QFileInfo::exists(target));
    // A rebuild copies such an entry as it is.
    archive.ProcessChanges();
    // Copying needs no decoding, so the unknown kind passes through the rebuild and is refused
    // again only when the entry is extracted.
    EXPECT_EQ(archive.FAT().GetFATEntry(0)->CompressMode, TCompressMode(7));
    EXPECT_EQ(FX_ERROR_MESSAGE(archive.ExtractFileToStream(out, 0)), "Unknown compression type.");
    EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("TEST.DAT")});
}

TEST_F(ArchiveTest, AnArchiveOfANewerVersionDoesNotOpen)
{
    const QString file = Path(QStringLiteral("TEST.DAT"));
    {
        TArchive archive;
        archive.New(file);
    }
    QByteArray bytes = ReadWholeFile(file);
    bytes.replace(16, 4, Int32LE(103)); // the archive header after the fragment header
    WriteWholeFile(file, bytes);
    TArchive archive;
    // Version 103 is refused while 101, written further down, opens.
    EXPECT_EQ(FX_ERROR_MESSAGE(archive.Open(file)), "Version error.");
    // After a failed open the object must be as good as unused, with no state or size left from
    // the attempt.
    EXPECT_EQ(archive.State(), asNoFileLoaded);
    EXPECT_EQ(archive.FileSize(), 0);
    bytes.replace(16, 4, Int32LE(101));
    WriteWholeFile(file, bytes);
    archive.Open(file);
    EXPECT_EQ(archive.State(), asFileLoaded);
    // The check asks for some EFXError without fixing its text.
    EXPECT_EQ(FX_ERROR_MESSAGE(archive.Open(Path(QStringLiteral("missing.dat")))) != "(none)", true);
    // The archive loaded just before is given up as well: a failed Open does not fall back to it.
    EXPECT_EQ(archive.State(), asNoFileLoaded);
}

TEST_F(ArchiveTest, ExtractMatchesTheNameExactlyWithoutWildcards)
{
    const QString file = Path(QStringLiteral("TEST.DAT"));
    TArchive archive;
    archive.New(file);
    Add(archive, cmGood, QStringLiteral("flag\\NED.wmf"), "ned");
    Add(archive, cmGood, QStringLiteral("card\\ned.wmf"), "card");
    Add(archive, cmGood, QStringLiteral("flag\\ger.wmf"), "ger");
    archive.ProcessChanges();
    const QString out = Path(QStringLiteral("out"));
    archive.Extract(out, QStringLiteral("*.wmf"));
    // The asterisk is taken literally and matches no entry, so not even the target folder is
    // created.
    EXPECT_FALSE(QFileInfo::exists(out));
    // The pattern is compared with the name without its folder and without regard to case, so it
    // finds entries in two folders. The files written keep the case of their stored names.
    archive.Extract(out, QStringLiteral("ned.WMF"));
    EXPECT_EQ(ReadWholeFile(out + QStringLiteral("/flag/NED.wmf")), QByteArray("ned"));
    EXPECT_EQ(ReadWholeFile(out + QStringLiteral("/card/ned.wmf")), QByteArray("card"));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/flag/ger.wmf")));
}

// One stored path and name that must not be extracted, and whether the folders are used for it.
struct UnsafeName {
    const char *Path;
    const char *Name;
    bool WithPath; // RecurseSubdirectories
};

// Takes the temporary folder and helpers from ArchiveTest and adds the parameter, so each value
// below runs as a test with a folder of its own.
class ArchiveUnsafeNames : public ArchiveTest, public ::testing::WithParamInterface<UnsafeName> {};

TEST_P(ArchiveUnsafeNames, AreRefusedAndWriteNothing)
{
    const QString file = Path(QStringLiteral("TEST.DAT"));
    TArchive archive;
    archive.New(file);
    Add(archive, cmStore, QStringLiteral("victim.txt"), "evil");
    archive.ProcessChanges();
    // The entry is added under a harmless name and then renamed in the loaded table, because
    // AddFile needs a source file that exists under the name it is given.
    TArchiveFATEntry *entry = archive.FAT().GetFATEntry(0);
    entry->Path = QString::fromUtf8(GetParam().Path);
    entry->Name = QString::fromUtf8(GetParam().Name);
    archive.RecurseSubdirectories = GetParam().WithPath;

    // The target lies three levels deep so that a climb stays inside the temporary folder: with
    // the path ".." the file would land in a/b, where the last check looks.
    const QString target = Path(QStringLiteral("a/b/c"));
    ASSERT_TRUE(QDir().mkpath(target));
    const QStringList before = FilesInDir();
    EXPECT_EQ(FX_ERROR_MESSAGE(archive.ExtractFile(target, 0)), "Unsafe file name.");
    EXPECT_THROW(archive.ExtractAll(target), EArchiveError);
    EXPECT_EQ(FilesInDir(), before);
    // The refusal must come before anything is created, so not even an empty folder may appear in
    // the target.
    EXPECT_TRUE(QDir(target).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_TRUE(QDir(Path(QStringLiteral("a/b"))).entryList(QDir::Files).isEmpty());
}

// The values cover climbing with both separators, rooted paths and drive letters, in the path and
// in the name, and a control character. Those with false show that the name is checked even when
// folders are switched off. The escape \x01 ends before the "n" because that is no hex digit; a
// letter from a to f there would become part of it.
INSTANTIATE_TEST_SUITE_P(Archive, ArchiveUnsafeNames,
                         ::testing::Values(UnsafeName{"..", "x.txt", true}, UnsafeName{"..\\..", "x.txt", true},
                                           UnsafeName{"flag\\..\\..", "x.txt", true},
                                           UnsafeName{"flag/../..", "x.txt", true}, UnsafeName{"\\tmp", "x.txt", true},
                                           UnsafeName{"/tmp", "x.txt", true}, UnsafeName{"C:\\temp", "x.txt", true},
                                           UnsafeName{"C:", "x.txt", true}, UnsafeName{"", "..\\x.txt", true},
                                           UnsafeName{"", "../x.txt", true}, UnsafeName{"", "..", true},
                                           UnsafeName{"", "", true}, UnsafeName{"", "c:x.txt", true},
                                           UnsafeName{"", "..\\x.txt", false}, UnsafeName{"", "/x.txt", false},
                                           UnsafeName{"ok", "bad\x01name", true}));

TEST_F(ArchiveTest, SafeFoldersAreCreatedBelowTheTarget)
{
    const QString file = Path(QStringLiteral("TEST.DAT"));
    TArchive archive;
    archive.New(file);
    // Two dots inside a name are no climb, so "x..y.txt" must be accepted; a plain search for ".."
    // would refuse it.
    Add(archive, cmGood, QStringLiteral("flag\\deep\\x..y.txt"), "fine");
    archive.ProcessChanges();
    archive.ExtractFile(Path(QStringLiteral("out")), 0);
    EXPECT_EQ(ReadWholeFile(Path(QStringLiteral("out/flag/deep/x..y.txt"))), QByteArray("fine"));
    // With folders switched off a climbing path does not matter.
    archive.FAT().GetFATEntry(0)->Path = QStringLiteral("..\\..");
    // The path is then not used at all, so it is not checked either, and the file goes straight
    // into "flat".
    archive.RecurseSubdirectories = false;
    archive.ExtractFile(Path(QStringLiteral("flat")), 0);
    EXPECT_EQ(ReadWholeFile(Path(QStringLiteral("flat/x..y.txt"))), QByteArray("fine"));
}

TEST_F(ArchiveTest, ACancelledRebuildLeavesTheArchiveAsItWas)
{
    const QString file = Path(QStringLiteral("TEST.DAT"));
    BuildFullArchive(file);
    const QByteArray before = ReadWholeFile(file);

    TArchive archive;
    archive.Open(file);
    std::vector<std::pair<int, QString>> calls;
    // Records the calls and cancels from inside the report for 5, in the middle of the rebuild.
    // ProcessChanges then ends with EAbort.
    archive.OnProgress = [&](int ACurrent, int, const QString &AName) {
        calls.emplace_back(ACurrent, AName);
        if (ACurrent == 5)
            archive.CancelCurrentOperation();
    };
    archive.DeleteFile(0);
    Add(archive, cmGood, QStringLiteral("new.txt"), "added");
    EXPECT_THROW(archive.ProcessChanges(), EAbort);
    // The reports for 0 to 5 make six, so none may follow the one that cancelled.
    EXPECT_EQ(calls.size(), 6u);
    EXPECT_EQ(ReadWholeFile(file), before);
    EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("TEST.DAT")});

    // The table still describes the old file, the changes still wait.
    for (int i = 0; i < archive.FAT().Count() - 1; ++i) {
        const TArchiveFATEntry *entry = archive.FAT().GetFATEntry(i);
        // The loop stops before the last entry, new.txt, because its data is not in the old file
        // yet. The entry deleted above has already left the table, so index 0 is now the second
        // sample.
        EXPECT_EQ(Extract(archive, i), Expected[entry->FullName()]) << entry->FullName().toStdString();
    }
    calls.clear();
    // The handler is replaced because the first one would cancel again at 5.
    archive.OnProgress = [&](int ACurrent, int, const QString &AName) { calls.emplace_back(ACurrent, AName); };
    archive.ProcessChanges();
    ASSERT_FALSE(calls.empty());
    // The closing report carries the number of entries as its current value and "Ready." in place
    // of a file name.
    EXPECT_EQ(calls.back(), std::make_pair(archive.FAT().Count(), QStringLiteral("Ready.")));
    // DeleteFile(0) above removed this entry, the first one built; it has to leave Expected before
    // the contents are compared.
    Expected.erase(QStringLiteral("store\\text.bin"));
    ExpectContents(file);
}

TEST_F(ArchiveTest, AFailedRebuildLosesNothing)
{
    const QString file = Path(QStringLiteral("TEST.DAT"));
    BuildFullArchive(file);
    const QByteArray before = ReadWholeFile(file);
    TArchive archive;
    archive.Open(file);
    Add(archive, cmGood, QStringLiteral("vanishing.txt"), "soon gone");
    // The file is removed after AddFile accepted it, so the failure comes in the middle of the
    // rebuild, when the source is read.
    QFile::remove(Path(QStringLiteral("src/vanishing.txt")));
    EXPECT_THROW(archive.ProcessChanges(), EStreamError);
    EXPECT_EQ(ReadWholeFile(file), before);
    EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("TEST.DAT")});
    // The same object can still read the old file after the failure, without being opened again.
    EXPECT_EQ(Extract(archive, 3), Expected[archive.FAT().GetFATEntry(3)->FullName()]);
}

TEST_F(ArchiveTest, TheTemporaryArchiveNeverTakesAnExistingName)
{
    const QString file = Path(QStringLiteral("TEST.DAT"));
    const QString bystander = Path(QStringLiteral("TEST.$T$"));
    // The file occupies a name that the rebuild might choose for its temporary archive; it must be
    // neither overwritten nor deleted.
    WriteWholeFile(bystander, "not an archive");
    TArchive archive;
    archive.New(file);
    Add(archive, cmFast, QStringLiteral("a.txt"), "abc");
    archive.ProcessChanges();
    EXPECT_EQ(ReadWholeFile(bystander), QByteArray("not an archive"));
    EXPECT_EQ(FilesInDir(), (QStringList{QStringLiteral("TEST.$T$"), QStringLiteral("TEST.DAT")}));
    EXPECT_EQ(Extract(archive, 0), QByteArray("abc"));
}

TEST_F(ArchiveTest, FragmentedArchivesRebuildIntoTheirOwnFragments)
{
    const QString file = Path(QStringLiteral("FRAG.DAT"));
    BuildFullArchive(file, 65536);
    const QStringList files = FilesInDir();
    // The count includes FRAG.DAT itself; the sources lie in a subfolder and are not counted.
    EXPECT_GT(files.size(), 5);
    EXPECT_TRUE(files.contains(QStringLiteral("FRAG.1")));
    ExpectContents(file);
    {
        TArchive archive;
        archive.Open(file);
        // The limit was not set on this object: Open has to take it from the archive, so that a
        // rebuild splits the file in the same way.
        EXPECT_EQ(archive.MaxArchiveFileSize(), 65536);
        EXPECT_EQ(archive.NrArchiveFiles(), files.size());
        // Fewer bytes: the fragments no longer needed go.
        for (TCompressMode mode : {cmStore, cmFast})
            for (const TArchiveSample &sample : ArchiveRoundTripSamples()) {
                const QString name = KindFolder(mode) + QLatin1Char('\\') + sample.Name + QStringLiteral(".bin");
                // The index is looked up anew for each name, since each deletion moves the later
                // entries down.
                archive.DeleteFile(archive.FilenameToIndex(name));
                Expected.erase(name);
            }
        archive.ProcessChanges();
        // Fragments left over from the larger archive would make the folder hold more files than
        // the archive counts.
        EXPECT_EQ(archive.NrArchiveFiles(), FilesInDir().size());
    }
    EXPECT_LT(FilesInDir().size(), files.size());
    for (const QString &name : FilesInDir())
        EXPECT_TRUE(name.startsWith(QStringLiteral("FRAG."))) << name.toStdString();
    ExpectContents(file);

    // Into one file again.
    {
        TArchive archive;
        archive.Open(file);
        archive.SetMaxArchiveFileSize(-1);
        // A new size limit alone counts as a change, so ProcessChanges has work to do although no
        // entry was added or deleted.
        EXPECT_EQ(archive.State(), asFileModified);
        archive.ProcessChanges();
    }
    EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("FRAG.DAT")});
    ExpectContents(file);
}

TEST_F(ArchiveTest, OpenFromStreamReadsButDoesNotRebuild)
{
    const QString file = Path(QStringLiteral("TEST.DAT"));
    {
        TArchive archive;
        archive.New(file);
        Add(archive, cmGood, QStringLiteral("flag\\ned.wmf"), archive_samples::MetafileLike(50));
        Add(archive, cmGZip, QStringLiteral("flags.bmp"), archive_samples::BitmapLike(40, 20));
        archive.ProcessChanges();
    }
    // Declared before the archive and therefore destroyed after it, so the stream is still there
    // whenever the archive reads from it.
    TMemoryStream stream(ReadWholeFile(file));
    TArchive archive;
    archive.OpenFromStream(stream);
    // No file name belongs to an archive opened this way, and ProcessChanges further down refuses
    // to rebuild it.
    EXPECT_TRUE(archive.Filename().isEmpty());
    EXPECT_EQ(archive.FAT().Count(), 2);
    EXPECT_EQ(Extract(archive, archive.FilenameToIndex(QStringLiteral("FLAGS.BMP"))),
              archive_samples::BitmapLike(40, 20));
    EXPECT_EQ(Extract(archive, 0), archive_samples::MetafileLike(50));
    archive.DeleteFile(0);
    EXPECT_THROW(archive.ProcessChanges(), EArchiveError);
    // The deletion stays in the table although the rebuild was refused: the bitmap has moved from
    // index 1 to 0 and still extracts.
    EXPECT_EQ(Extract(archive, 0), archive_samples::BitmapLike(40, 20));
}

TEST_F(ArchiveTest, DamagedEntriesRaiseTheirKindsErrors)
{
    const QString file = Path(QStringLiteral("TEST.DAT"));
    {
        TArchive archive;
        archive.New(file);
        for (TCompressMode mode : {cmFast, cmGood, cmGZip})
            Add(archive, mode, KindFolder(mode) + QStringLiteral(".txt"), archive_samples::Text(20000));
        archive.ProcessChanges();
    }
    // The entries are copied by value, so their positions and sizes stay usable after the archive
    // that held them is gone.
    std::vector<TArchiveFATEntry> entries;
    {
        TArchive archive;
        archive.Open(file);
        for (int i = 0; i < archive.FAT().Count(); ++i)
            entries.push_back(*archive.FAT().GetFATEntry(i));
    }
    QByteArray bytes = ReadWholeFile(file);
    // Garbage in the middle of each entry's data, past its header.
    for (const TArchiveFATEntry &entry : entries)
        for (int k = 0; k < 64; ++k)
            bytes[16 + entry.Position + 12 + entry.SizeInArchive / 3 + k] = char(0xA5 ^ k);
    // The 16 skips the fragment header in front of the positions. The damage starts 12 bytes plus
    // a third of the packed size into each entry, and its 64 bytes all differ from each other, A5,
    // A4, A7 and so on in hex.
    WriteWholeFile(file, bytes);

    TArchive archive;
    archive.Open(file);
    for (int i = 0; i < archive.FAT().Count(); ++i) {
        SCOPED_TRACE(i);
        TMemoryStream out;
        EXPECT_THROW(archive.ExtractFileToStream(out, i), EFXError);
        // Some output may have been written before the error, but not more than the size of the
        // original text.
        EXPECT_LE(out.Size(), 20000);
    }
}

TEST_F(ArchiveTest, AnEntryThatDoesNotDecodeToItsSizeIsCorrupt)
{
    const QString file = Path(QStringLiteral("TEST.DAT"));
    TArchive archive;
    archive.New(file);
    for (TCompressMode mode : AllKinds)
        Add(archive, mode, KindFolder(mode) + QStringLiteral(".txt"), archive_samples::Text(40000));
    archive.ProcessChanges();
    for (int i = 0; i < archive.FAT().Count(); ++i) {
        TArchiveFATEntry *entry = archive.FAT().GetFATEntry(i);
        SCOPED_TRACE(entry->FullName().toStdString());
        for (const qint32 size : {40001, 39999, 0, -1}) {
            // The true size is 40000, and the packed data stays intact. One more, one less, zero
            // and a negative size must all end in the same error, for each of the four kinds.
            entry->Size = size;
            TMemoryStream out;
            EXPECT_EQ(FX_ERROR_MESSAGE(archive.ExtractFileToStream(out, i)), "Archive Corrupt, extracted file corrupt");
            // A size that is too small must also limit what is written: at most 39999 bytes for
            // 39999, and nothing for 0 or -1.
            EXPECT_LE(out.Size(), std::max(size, 0));
        }
    }
}

TEST_F(ArchiveTest, FileProgressReachesTheCompressors)
{
    const QString file = Path(QStringLiteral("TEST.DAT"));
    TArchive archive;
    archive.New(file);
    Add(archive, cmGood, QStringLiteral("a.txt"), archive_samples::Text(5000));
    int calls = 0;
    archive.OnFileProgress = [&](qint64, qint64, TIOAction) { ++calls; };
    archive.ProcessChanges();
    EXPECT_GT(calls, 0);
    // Set back so that the second check counts the reports of the extraction alone and not those
    // of the rebuild.
    calls = 0;
    TMemoryStream out;
    archive.ExtractFileToStream(out, 0);
    EXPECT_GT(calls, 0);
}

} // namespace
