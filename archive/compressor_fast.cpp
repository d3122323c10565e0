/*
 * Connects the LZRW1/KH block-record coder to the archive's streams, errors and progress event.
 * Compressing writes the header, lets the coder pull from Source and push to Dest through lambdas,
 * then goes back to put the packed size into the header. Decompressing reads that header first and
 * lets its size decide how much to decode. The block methods work on bare records in memory, with
 * no header.
 */
#include "archive/compressor_fast.h"

#include "archive/archive_errors.h"
#include "archive/lzrw1kh.h"
#include "archive/streams.h"

#include <QtEndian>

#include <limits>

TCompressorHeaderFast::TCompressorHeaderFast()
{
    Version = CurrentVersion;
    CompressorType = HeaderType;
}

void TCompressorHeaderFast::LoadFromStream(TStream &AStream)
{
    LoadKindHeader(AStream, HeaderType, PackedDataSize);
}

void TCompressorHeaderFast::SaveToStream(TStream &AStream)
{
    SaveKindHeader(AStream, HeaderType, PackedDataSize);
}

namespace {

// Sorts the coder's error codes into the two exception classes that callers can catch; it does not
// return.
[[noreturn]] void RaiseBlockError(TLzrw1KHStreamError AError)
{
    const char *message = LZRW1KHStreamErrorMessage(AError);
    if (LZRW1KHIsCompressorError(AError))
        throw ECompressorError(message);
    throw EStreamError(message);
}

} // namespace

TCompressorFast::TCompressorFast() = default;
TCompressorFast::~TCompressorFast() = default;

void TCompressorFast::CompressStream(TStream &Source, TStream &Dest, qint64 ASourceSize)
{
    const qint64 headerPosition = Dest.Position();
    // Reserves the header's place, since the packed size is known only after coding. Dest must
    // therefore be able to seek back.
    Header.SaveToStream(Dest);
    const qint64 dataStart = Dest.Position();
    const TLzrw1KHStreamError error = LZRW1KHWriteBlockRecords(
        [&](char *AData, qint64 ACount) { return Source.Read(AData, ACount); },
        [&](const char *AData, qint64 ACount) { return Dest.Write(AData, ACount); }, ClampToInt(ASourceSize),
        [&](int AOffset, int ATotal, int AAction) { DoProgress(AOffset, ATotal, TIOAction(AAction)); });
    if (error != TLzrw1KHStreamError::None)
        RaiseBlockError(error);
    const qint64 end = Dest.Position();
    // Counts the records without the header: with the header at 0, data from 8 and the end at 108,
    // this is 100.
    Header.PackedDataSize = static_cast<qint32>(end - dataStart);
    Dest.SetPosition(headerPosition);
    Header.SaveToStream(Dest);
    // Leaves Dest after the data, so the next write does not run over the records just stored.
    Dest.SetPosition(end);
    DoProgress(ASourceSize, ASourceSize, IOWrite);
}

void TCompressorFast::DecompressStream(TStream &Source, TStream &Dest, qint64)
{
    Header.LoadFromStream(Source);
    const TLzrw1KHStreamError error = LZRW1KHReadBlockRecords(
        [&](char *AData, qint64 ACount) { return Source.Read(AData, ACount); },
        [&](const char *AData, qint64 ACount) { return Dest.Write(AData, ACount); }, Header.PackedDataSize,
        [&](int AOffset, int ATotal, int AAction) { DoProgress(AOffset, ATotal, TIOAction(AAction)); });
    if (error != TLzrw1KHStreamError::None)
        RaiseBlockError(error);
}

int TCompressorFast::CompressBlock(const void *Source, void *Dest, int ASourceSize)
{
    // The caller's promise about the size of Dest becomes the capacity that the checked form works
    // with.
    return CompressBlock(Source, Dest, ASourceSize, LZRW1KHBlockRecordsBound(ASourceSize));
}

int TCompressorFast::CompressBlock(const void *Source, void *Dest, int ASourceSize, int ADestCapacity)
{
    return LZRW1KHCompressBlockRecords(static_cast<const uint8_t *>(Source), ASourceSize, static_cast<uint8_t *>(Dest),
                                       ADestCapacity);
}

int TCompressorFast::DecompressBlock(const void *Source, void *Dest, int ASourceSize)
{
    // The room a caller gives for well-formed records: one full chunk each.
    const auto *bytes = static_cast<const uchar *>(Source);
    // Walks the length fields to count the records. Lengths 10 and 20 in 38 bytes put the fields
    // at 0 and 14 and give 2 records, so the capacity is two full chunks.
    qint64 records = 0;
    for (qint64 used = 0; used + 4 <= ASourceSize; ++records) {
        const qint32 length = qFromLittleEndian<qint32>(bytes + used);
        // A negative length would move the walk backwards, so it fails here.
        if (length < 0)
            return -1;
        // Adding in 64 bits keeps a huge length from overflowing; it ends the loop instead.
        used += 4 + qint64(length);
    }
    return DecompressBlock(Source, Dest, ASourceSize, ClampToInt(records * LZRW1KH_MAX_CHUNK));
}

int TCompressorFast::DecompressBlock(const void *Source, void *Dest, int ASourceSize, int ADestCapacity)
{
    return LZRW1KHDecompressBlockRecords(static_cast<const uint8_t *>(Source), ASourceSize,
                                         static_cast<uint8_t *>(Dest), ADestCapacity);
}
