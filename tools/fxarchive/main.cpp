// fxarchive: a small command-line front end to TArchive.
//
//   fxarchive list ARCHIVE
//   fxarchive add ARCHIVE --kind store|fast|good|gzip --name STORED-NAME FILE
//   fxarchive extract ARCHIVE STORED-NAME OUTFILE
//
// Exit status 0 on success, 1 with a message on stderr otherwise.
#include "archive/archive.h"
#include "archive/streams.h"
#include "common/c_numbers.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <exception>
#include <optional>

namespace {

// Ends in a newline of its own, because main writes the message of a TUsageError without adding
// one.
const char *const Usage = "usage: fxarchive list ARCHIVE\n"
                          "       fxarchive add ARCHIVE --kind store|fast|good|gzip --name STORED-NAME FILE\n"
                          "       fxarchive extract ARCHIVE STORED-NAME OUTFILE\n";

struct TKindName {
    TCompressMode Mode;
    const char *Name;
};

// The one table for both directions, so a kind that list prints is a word that --kind accepts. A
// new mode needs a row here, or it is listed as unknown and cannot be chosen.
constexpr TKindName KindNames[] = {{cmStore, "store"}, {cmFast, "fast"}, {cmGood, "good"}, {cmGZip, "gzip"}};

QString KindText(TCompressMode AMode)
{
    for (const TKindName &kind : KindNames)
        if (kind.Mode == AMode)
            return QString::fromLatin1(kind.Name);
    // A mode outside the table is shown by its number instead of raising, so one odd entry does
    // not end the listing.
    return QStringLiteral("unknown(%1)").arg(int(AMode));
}

// The match is exact, case included: "store" is found, "Store" gives nullopt, which Add turns into
// an error of its own.
std::optional<TCompressMode> KindFromText(const QString &AText)
{
    for (const TKindName &kind : KindNames)
        if (AText == QLatin1String(kind.Name))
            return kind.Mode;
    return std::nullopt;
}

// A failure the user caused; reported as it is.
struct TUsageError {
    // The complete text with its newline; main puts no program name before it.
    QString Message;
};

int List(const QStringList &AArgs)
{
    if (AArgs.size() != 1)
        throw TUsageError{QString::fromLatin1(Usage)};
    TArchive archive;
    archive.Open(AArgs[0]);
    QTextStream out(stdout);
    for (int i = 0; i < archive.FAT().Count(); ++i) {
        const TArchiveFATEntry *entry = archive.FAT().GetFATEntry(i);
        out << entry->FullName() << '\t' << KindText(entry->CompressMode) << '\t' << entry->Size << '\n';
    }
    return 0;
}

int Add(const QStringList &AArgs)
{
    QString archiveName, name, file;
    std::optional<TCompressMode> kind;
    QStringList rest;
    for (qsizetype i = 0; i < AArgs.size(); ++i) {
        const QString &arg = AArgs[i];
        // The two options may stand anywhere among the arguments, and the last use of one wins.
        // One without a value after it falls through to rest, where it counts as a plain argument:
        // "add A --kind store --name" ends with an empty name and so with the usage text.
        if ((arg == QLatin1String("--kind") || arg == QLatin1String("--name")) && i + 1 < AArgs.size()) {
            const QString value = AArgs[++i];
            if (arg == QLatin1String("--name")) {
                name = value;
            } else {
                kind = KindFromText(value);
                if (!kind)
                    throw TUsageError{QStringLiteral("fxarchive: unknown kind \"%1\"\n").arg(value)};
            }
        } else {
            rest << arg;
        }
    }
    if (rest.size() != 2 || !kind || name.isEmpty())
        throw TUsageError{QString::fromLatin1(Usage)};
    archiveName = rest[0];
    file = rest[1];
    // Tested before the archive is touched, so a mistyped path neither creates an archive nor
    // deletes the entry that was to be replaced.
    if (!QFileInfo(file).isFile())
        throw TUsageError{QStringLiteral("fxarchive: %1: file not found\n").arg(file)};

    TArchive archive;
    // Has to be asked before New makes the file; the catch block relies on it to tell an archive
    // made here from one that was there already.
    const bool created = !QFileInfo::exists(archiveName);
    try {
        if (created)
            archive.New(archiveName);
        else
            archive.Open(archiveName);
        // Adding a name already stored replaces that entry.
        for (int index = archive.FilenameToIndex(name); index >= 0; index = archive.FilenameToIndex(name))
            archive.DeleteFile(index);
        // The mode is a setting of the archive and no argument of the add call, so it is set
        // first. The check above makes sure that kind holds a value.
        archive.CompressMode = *kind;
        TFileStream source(file, fmOpenRead | fmShareDenyWrite);
        // The entry gets the name from --name, which need not resemble the name of the file on
        // disk.
        archive.AddFileStreamAndSave(QFileInfo(file).absolutePath(), name, source);
    } catch (...) {
        if (created) {
            try {
                // Closed before the removal, because Windows does not delete a file that is held
                // open. An error from Close is swallowed so that the first one is what the user
                // gets to see.
                archive.Close();
            } catch (...) {
            }
            QFile::remove(archiveName); // an archive made for this addition alone goes again
        }
        throw;
    }
    return 0;
}

int Extract(const QStringList &AArgs)
{
    if (AArgs.size() != 3)
        throw TUsageError{QString::fromLatin1(Usage)};
    TArchive archive;
    archive.Open(AArgs[0]);
    const int index = archive.FilenameToIndex(AArgs[1]);
    // Refused before any output is opened, so a mistyped entry name leaves an existing OUTFILE as
    // it was.
    if (index < 0)
        throw TUsageError{QStringLiteral("fxarchive: %1: no entry named \"%2\"\n").arg(AArgs[0], AArgs[1])};
    try {
        archive.ExtractToFile(AArgs[2], index);
    } catch (...) {
        QFile::remove(AArgs[2]); // no half-written output is left behind
        throw;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Numbers in files the C way, whatever LANG says.
    UseCNumbersInFiles();
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QTextStream err(stderr);
    // TUsageError does not derive from std::exception and so needs a handler of its own. Both
    // handlers fall through to the status 1 at the end; a command that succeeds returns from
    // inside the block.
    try {
        if (args.isEmpty())
            throw TUsageError{QString::fromLatin1(Usage)};
        const QString command = args.takeFirst();
        if (command == QLatin1String("list"))
            return List(args);
        if (command == QLatin1String("add"))
            return Add(args);
        if (command == QLatin1String("extract"))
            return Extract(args);
        throw TUsageError{QString::fromLatin1(Usage)};
    } catch (const TUsageError &e) {
        err << e.Message;
    } catch (const std::exception &e) {
        err << "fxarchive: " << QString::fromUtf8(e.what()) << '\n';
    }
    return 1;
}
