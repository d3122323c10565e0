// The fxarchive tool: a small archive built, listed and unpacked from the
// command line with every kind, and its failures.
#include "archive_test_util.h"
#include "test_archive_samples.h"

#include "archive/archive.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// ExitCode stays -1 when the tool gave no result and is -2 when it crashed. Neither equals the 0
// or 1 that the tests expect, so both cases fail their checks.
struct TToolResult {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Googletest builds a new fixture for each test, so the tests have separate folders and can reuse
// file names such as A.DAT without seeing each other's archives.
class ArchiveTool : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef FXARCHIVE_EXE
        // The skip returns from SetUp and keeps the test body from running, so Run is not reached
        // without a tool to start.
        GTEST_SKIP() << "fxarchive is not built in this tree";
#endif
        ASSERT_TRUE(Dir.isValid());
    }

    // Starts the tool, blocks until it ends and returns the exit code with both output channels
    // kept apart. The arguments go over as a list without a shell, so backslashes and spaces in
    // them need no quoting.
    TToolResult Run(const QStringList &AArgs)
    {
        TToolResult result;
#ifdef FXARCHIVE_EXE
        QProcess process;
        process.start(QStringLiteral(FXARCHIVE_EXE), AArgs);
        // Waits up to 60 seconds. A program that could not be started also ends up here, because
        // the wait returns false then too. The failure is recorded and the result keeps ExitCode
        // -1 with empty output.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished(5000);
            ADD_FAILURE() << "fxarchive did not finish";
            return result;
        }
        // exitCode() means something only after a normal exit, so a crash gets a value of its own.
        result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        result.Out = QString::fromUtf8(process.readAllStandardOutput());
        result.Err = QString::fromUtf8(process.readAllStandardError());
#else
        Q_UNUSED(AArgs);
#endif
        return result;
    }

    QString Path(const QString &AName) const
    {
        return Dir.filePath(AName);
    }

    // Removes the folder and what is in it when the fixture is destroyed.
    QTemporaryDir Dir;
};

// Fills one archive by six separate runs of the tool, so that the later adds must keep what the
// earlier ones stored. The list has to show the entries in the order they were added.
TEST_F(ArchiveTool, BuildsListsAndExtractsWithEveryKind)
{
    const QString archive = Path(QStringLiteral("FXNETWORK.DAT"));
    struct Entry {
        const char *Kind;
        const char *Name;
        QByteArray Data;
    };
    const std::vector<Entry> entries = {
        {"gzip", "flags.bmp", archive_samples::BitmapLike()},
        {"good", "flag\\NED.wmf", archive_samples::MetafileLike(120)},
        {"fast", "flag\\GER.wmf", archive_samples::MetafileLike(80)},
        {"store", "card\\yellow.txt", archive_samples::Text(32769)},
        {"fast", "empty.bin", QByteArray()},
        {"good", "noise.bin", archive_samples::Noise(5000)},
    };
    for (const Entry &e : entries) {
        // The same source file is overwritten in each round, so the stored name can come only from
        // --name and not from the file on disk.
        const QString source = Path(QStringLiteral("source.tmp"));
        WriteWholeFile(source, e.Data);
        const TToolResult r =
            Run({QStringLiteral("add"), archive, QStringLiteral("--kind"), QString::fromLatin1(e.Kind),
                 QStringLiteral("--name"), QString::fromLatin1(e.Name), source});
        ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    }

    const TToolResult list = Run({QStringLiteral("list"), archive});
    ASSERT_EQ(list.ExitCode, 0) << list.Err.toStdString();
    // A line holds the name, the kind and the unpacked size, separated by tabs; the fourth entry
    // gives card\yellow.txt, store and 32769. The size comes from the original data, whatever the
    // packed length is.
    QStringList expectedLines;
    for (const Entry &e : entries)
        expectedLines << QStringLiteral("%1\t%2\t%3")
                             .arg(QString::fromLatin1(e.Name), QString::fromLatin1(e.Kind))
                             .arg(e.Data.size());
    // Splitting after the last line feed leaves an empty part, which has to be skipped for the
    // lists to match.
    EXPECT_EQ(list.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), expectedLines);

    for (const Entry &e : entries) {
        SCOPED_TRACE(e.Name);
        // The target is reused as well, so extracting must replace the old contents. The empty
        // entry follows one of 32769 bytes, and any bytes left over from that would show up in the
        // comparison.
        const QString out = Path(QStringLiteral("out.bin"));
        // Found without regard to case.
        const TToolResult r = Run({QStringLiteral("extract"), archive, QString::fromLatin1(e.Name).toUpper(), out});
        ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        EXPECT_EQ(ReadWholeFile(out), e.Data);
    }

    // The library reads what the tool wrote.
    TArchive reader;
    reader.Open(archive);
    EXPECT_EQ(reader.FAT().Count(), int(entries.size()));
    // Entry 1 is flag\NED.wmf, as the table counts from 0; Path holds the folder without the
    // trailing backslash.
    EXPECT_EQ(reader.FAT().GetFATEntry(1)->Path, QStringLiteral("flag"));
}

// The second add differs in the case of the name, in the kind and in the order of the options, yet
// must meet the first entry. A single line remains, with the new spelling, the new kind and the 17
// bytes of the second text.
TEST_F(ArchiveTool, AddingAStoredNameAgainReplacesIt)
{
    const QString archive = Path(QStringLiteral("A.DAT"));
    const QString source = Path(QStringLiteral("s.txt"));
    WriteWholeFile(source, "first");
    ASSERT_EQ(Run({QStringLiteral("add"), archive, QStringLiteral("--kind"), QStringLiteral("good"),
                   QStringLiteral("--name"), QStringLiteral("a\\b.txt"), source})
                  .ExitCode,
              0);
    WriteWholeFile(source, "second and longer");
    ASSERT_EQ(Run({QStringLiteral("add"), archive, QStringLiteral("--name"), QStringLiteral("A\\B.TXT"),
                   QStringLiteral("--kind"), QStringLiteral("fast"), source})
                  .ExitCode,
              0);
    const TToolResult list = Run({QStringLiteral("list"), archive});
    EXPECT_EQ(list.Out, QStringLiteral("A\\B.TXT\tfast\t17\n"));
}

TEST_F(ArchiveTool, FailuresExitWithOneAndAMessage)
{
    const QString archive = Path(QStringLiteral("A.DAT"));
    const QString source = Path(QStringLiteral("s.txt"));
    WriteWholeFile(source, "data");
    // One good entry is stored first, so that the end of the test can tell whether a failed
    // command changed the archive.
    ASSERT_EQ(Run({QStringLiteral("add"), archive, QStringLiteral("--kind"), QStringLiteral("gzip"),
                   QStringLiteral("--name"), QStringLiteral("s.txt"), source})
                  .ExitCode,
              0);
    const QString notAnArchive = Path(QStringLiteral("plain.txt"));
    WriteWholeFile(notAnArchive, "this is not an archive at all");
    const QString out = Path(QStringLiteral("out.bin"));

    // In order: no command, an unknown command, a missing argument, an absent archive, a file that
    // is no archive, an entry that is not stored, extracting from a file that is no archive, an
    // unknown kind, no --name, and an absent source for an existing and for a new archive.
    const std::vector<QStringList> failing = {
        {},
        {QStringLiteral("frobnicate")},
        {QStringLiteral("list")},
        {QStringLiteral("list"), Path(QStringLiteral("missing.dat"))},
        {QStringLiteral("list"), notAnArchive},
        {QStringLiteral("extract"), archive, QStringLiteral("nothing.txt"), out},
        {QStringLiteral("extract"), notAnArchive, QStringLiteral("s.txt"), out},
        {QStringLiteral("add"), archive, QStringLiteral("--kind"), QStringLiteral("best"), QStringLiteral("--name"),
         QStringLiteral("x"), source},
        {QStringLiteral("add"), archive, QStringLiteral("--kind"), QStringLiteral("fast"), source},
        {QStringLiteral("add"), archive, QStringLiteral("--kind"), QStringLiteral("fast"), QStringLiteral("--name"),
         QStringLiteral("x"), Path(QStringLiteral("missing.txt"))},
        {QStringLiteral("add"), Path(QStringLiteral("new.dat")), QStringLiteral("--kind"), QStringLiteral("fast"),
         QStringLiteral("--name"), QStringLiteral("x"), Path(QStringLiteral("missing.txt"))},
    };
    for (const QStringList &args : failing) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const TToolResult r = Run(args);
        // The value must be exactly 1, so a crash or a timeout does not pass as a reported
        // failure.
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_FALSE(r.Err.trimmed().isEmpty());
        // Messages belong on the error channel only, so that a script reading the output gets
        // nothing from a failed command.
        EXPECT_TRUE(r.Out.isEmpty());
    }
    // Checked once after the loop, since no command in it may leave anything behind: no extracted
    // file, no new archive for an absent source, and the old archive still with its one entry of 4
    // bytes.
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("new.dat"))));
    EXPECT_EQ(Run({QStringLiteral("list"), archive}).Out, QStringLiteral("s.txt\tgzip\t4\n"));
}

TEST_F(ArchiveTool, ADamagedEntryIsReportedAndLeavesNoOutput)
{
    const QString archive = Path(QStringLiteral("A.DAT"));
    const QString source = Path(QStringLiteral("s.txt"));
    WriteWholeFile(source, archive_samples::Text(20000));
    ASSERT_EQ(Run({QStringLiteral("add"), archive, QStringLiteral("--kind"), QStringLiteral("good"),
                   QStringLiteral("--name"), QStringLiteral("s.txt"), source})
                  .ExitCode,
              0);
    QByteArray bytes = ReadWholeFile(archive);
    // The cut must stay within the packed data. If it reached the table, the archive could fail on
    // opening with some other error.
    bytes.truncate(bytes.size() - 2000); // the table comes first; the data's end goes
    WriteWholeFile(archive, bytes);
    const QString out = Path(QStringLiteral("out.txt"));
    const TToolResult r = Run({QStringLiteral("extract"), archive, QStringLiteral("s.txt"), out});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("Archive Corrupt, extracted file corrupt"))) << r.Err.toStdString();
    // A failed extraction must not leave a partial file that could be taken for the whole entry.
    EXPECT_FALSE(QFileInfo::exists(out));
}

} // namespace
