// Opens arbitrary bytes as an archive and extracts every entry: the
// fragmented-stream header, archive header, file table and each kind's
// decoder behind them, from memory and through a file on disk.
#include "archive/archive.h"
#include "archive/archive_errors.h"
#include "archive/streams.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

void ExtractEverything(TArchive &AArchive)
{
    for (int i = 0; i < AArchive.FAT().Count(); ++i) {
        const TArchiveFATEntry *entry = AArchive.FAT().GetFATEntry(i);
        TMemoryStream out;
        try {
            AArchive.ExtractFileToStream(out, i);
            if (out.Size() != entry->Size)
                __builtin_trap();
        } catch (const EFXError &) {
            // Never more than the table's size for the entry.
            if (out.Size() > std::max<qint64>(entry->Size, 0))
                __builtin_trap();
        }
        if (AArchive.FilenameToIndex(entry->FullName()) > i)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(Data), static_cast<qsizetype>(Size));
    {
        TMemoryStream source(bytes);
        TArchive archive;
        try {
            archive.OpenFromStream(source);
            ExtractEverything(archive);
        } catch (const EFXError &) {
            if (archive.FAT().Count() == 0 && archive.State() != asNoFileLoaded)
                __builtin_trap();
        }
    }
    {
        static QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("FUZZ.DAT"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        out.write(bytes);
        out.close();
        TArchive archive;
        try {
            archive.Open(file);
        } catch (const EFXError &) {
            if (archive.State() != asNoFileLoaded)
                __builtin_trap();
            return 0;
        }
        ExtractEverything(archive);
    }
    return 0;
}
