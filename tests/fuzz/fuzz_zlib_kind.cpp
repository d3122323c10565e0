// Feeds arbitrary bytes to the decompressing side of the archive's zlib
// kind: the compressor header, the inflate loop and the size check.
#include "archive/archive_errors.h"
#include "archive/compressor_gzip.h"
#include "archive/streams.h"
#include "archive/zlib_stream.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(Data), static_cast<qsizetype>(Size));

    // As an archive entry: header, zlib stream, maybe the next entry's bytes.
    {
        TMemoryStream source(bytes), dest;
        TCompressorGZip gzip;
        try {
            gzip.DecompressStream(source, dest, bytes.size());
            if (dest.Size() != gzip.Header.OriginalDataSize)
                __builtin_trap();
        } catch (const EFXError &) {
        }
        if (source.Position() > source.Size())
            __builtin_trap();
    }
    // The zlib stream alone, with the output held to a bound.
    {
        TMemoryStream source(bytes), dest;
        try {
            (void)ZLibDecompressStream(source, dest, 1 << 22);
        } catch (const EFXError &) {
        }
        if (dest.Size() > (1 << 22))
            __builtin_trap();
    }
    return 0;
}
