// Feeds arbitrary bytes to the readers of an archive's start: the fragment
// header, the archive header and the file table, both held in memory and
// in a file opened through the fragmented stream.
#include "archive/archive_errors.h"
#include "archive/archive_fat.h"
#include "archive/fragmented_stream.h"
#include "archive/streams.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

void ReadArchiveStart(TStream &AStream)
{
    TArchiveHeader header;
    TArchiveFAT fat;
    try {
        header.LoadFromStream(AStream);
        fat.LoadFromStream(AStream);
    } catch (const EFXError &) {
        // A damaged start is an error; what was read stays listed.
    }
    for (int i = 0; i < fat.Count(); ++i) {
        const TArchiveFATEntry *entry = fat.GetFATEntry(i);
        (void)entry->AsString();
        (void)entry->FullName();
        // Seek to where each entry claims its data is and read a little.
        try {
            AStream.SetPosition(entry->Position);
            char buffer[64];
            (void)AStream.Read(buffer, sizeof buffer);
            (void)AStream.Seek(entry->SizeInArchive, soEnd);
        } catch (const EFXError &) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(Data), static_cast<qsizetype>(Size));

    // The file table alone, and behind a fragment header in memory.
    {
        TMemoryStream plain(bytes);
        ReadArchiveStart(plain);
        TMemoryStream memory(bytes);
        try {
            TFragmentedMemoryStream fragmented(memory);
            ReadArchiveStart(fragmented);
        } catch (const EFXError &) {
        }
    }

    // The same bytes as an archive file on disk.
    static QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("FUZZ.DAT"));
    {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(bytes);
    }
    try {
        TFragmentedStream stream(fileName, fmShareDenyNone);
        ReadArchiveStart(stream);
    } catch (const EFXError &) {
    }
    return 0;
}
