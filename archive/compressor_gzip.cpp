/*
 * Packs a stream as a compressor header followed by zlib data, and unpacks it again. Packing
 * writes the header twice, since the size it records is measured from what was read, so Dest must
 * allow seeking back. Unpacking takes that size both as the output limit and as the exact length
 * required.
 */
#include "archive/compressor_gzip.h"

#include "archive/archive_errors.h"
#include "archive/streams.h"
#include "archive/zlib_stream.h"

TCompressorHeaderGZip::TCompressorHeaderGZip()
{
    Version = CurrentVersion;
    CompressorType = HeaderType;
}

void TCompressorHeaderGZip::LoadFromStream(TStream &AStream)
{
    LoadKindHeader(AStream, HeaderType, OriginalDataSize);
}

void TCompressorHeaderGZip::SaveToStream(TStream &AStream)
{
    SaveKindHeader(AStream, HeaderType, OriginalDataSize);
}

TCompressorGZip::TCompressorGZip() = default;
TCompressorGZip::~TCompressorGZip() = default;

void TCompressorGZip::CompressStream(TStream &Source, TStream &Dest, qint64 ASourceSize)
{
    const qint64 headerPosition = Dest.Position();
    // Holds the header's place; the size it carries here is overwritten once the data is through.
    Header.SaveToStream(Dest);
    Header.OriginalDataSize = static_cast<qint32>(ASourceSize);
    ProgressOffset = 0;
    ProgressSize = ASourceSize;
    DoProgress(0, ASourceSize, IORead);
    IOAction = IORead;
    const qint64 sourceStart = Source.Position();
    ZLibCompressStream(Source, Dest);
    // Source moving from 100 to 350 records 250, whatever ASourceSize announced.
    Header.OriginalDataSize = static_cast<qint32>(Source.Position() - sourceStart);
    const qint64 end = Dest.Position();
    Dest.SetPosition(headerPosition);
    Header.SaveToStream(Dest);
    // Returns behind the compressed data, so that the next write does not land on it.
    Dest.SetPosition(end);
    DoProgress(ProgressSize, ProgressSize, IOWrite);
}

void TCompressorGZip::DecompressStream(TStream &Source, TStream &Dest, qint64 ASourceSize)
{
    try {
        Header.LoadFromStream(Source);
        ProgressOffset = 0;
        ProgressSize = ASourceSize;
        DoProgress(0, ASourceSize, IORead);
        const qint64 destStart = Dest.Position();
        IOAction = IORead;
        const qint64 expected = Header.OriginalDataSize;
        // A negative recorded size gives a limit of 0 and then fails the comparison below.
        const bool withinSize = ZLibDecompressStream(Source, Dest, expected < 0 ? 0 : expected);
        if (!withinSize || Dest.Position() - destStart != expected)
            throw ECompressorError("Archive Corrupt, extracted file corrupt");
    } catch (...) {
        DoProgress(ProgressSize, ProgressSize, IOWrite);
        throw;
    }
    DoProgress(ProgressSize, ProgressSize, IOWrite);
}
