/*
 * Connects the LZHUF stream coder to the archive's streams, errors and progress event. Compressing
 * writes the header twice: first to hold its place, then with the number of source bytes, once the
 * coder has read them. Decompressing hands that number to the coder as the expected output size,
 * together with a limit on the packed bytes.
 */
#include "archive/compressor_good.h"

#include "archive/archive_errors.h"
#include "archive/lzhuf.h"
#include "archive/streams.h"

#include <limits>

TCompressorHeaderGood::TCompressorHeaderGood()
{
    Version = CurrentVersion;
    CompressorType = HeaderType;
}

void TCompressorHeaderGood::LoadFromStream(TStream &AStream)
{
    LoadKindHeader(AStream, HeaderType, OriginalDataSize);
}

void TCompressorHeaderGood::SaveToStream(TStream &AStream)
{
    SaveKindHeader(AStream, HeaderType, OriginalDataSize);
}

namespace {

// Two 2-byte words and a 4-byte size, as SaveKindHeader writes them.
constexpr qint64 HeaderSize = 8;

} // namespace

TCompressorGood::TCompressorGood() = default;
TCompressorGood::~TCompressorGood() = default;

void TCompressorGood::CompressStream(TStream &Source, TStream &Dest, qint64 ASourceSize)
{
    const qint64 headerPosition = Dest.Position();
    Header.SaveToStream(Dest);
    ProgressOffset = 0;
    ProgressSize = ASourceSize;
    const qint64 sourceStart = Source.Position();
    const TLzhStreamResult result = LzhCompressStream(
        [&](char *AData, qint64 ACount) { return Source.Read(AData, ACount); },
        [&](const char *AData, qint64 ACount) { return Dest.Write(AData, ACount); }, ClampToInt(ASourceSize),
        [&](int AOffset, int ATotal, int AAction) {
            ProgressOffset = AOffset;
            DoProgress(AOffset, ATotal, TIOAction(AAction));
        });
    if (result.Error != TLzhStreamError::None)
        throw ECompressorError(LzhStreamErrorMessage(result.Error));
    // Measures what the coder really took from Source, since ASourceSize does not limit the
    // reading.
    const qint64 read = Source.Position() - sourceStart;
    // The size field has 32 bits, so the check must come before the cast. The coded data is
    // already in Dest by then.
    if (read > std::numeric_limits<qint32>::max())
        throw ECompressorError("Source too large.");
    Header.OriginalDataSize = static_cast<qint32>(read);
    const qint64 end = Dest.Position();
    Dest.SetPosition(headerPosition);
    Header.SaveToStream(Dest);
    // Returns to the end of the data after the header is rewritten, so later writes follow this
    // entry.
    Dest.SetPosition(end);
    DoProgress(ProgressSize, ProgressSize, IOWrite);
}

void TCompressorGood::DecompressStream(TStream &Source, TStream &Dest, qint64 ASourceSize)
{
    ProgressOffset = 0;
    ProgressSize = ASourceSize;
    try {
        Header.LoadFromStream(Source);
    } catch (...) {
        // The coder has not started when the header fails, so the closing progress is reported
        // here before the same exception goes on.
        DoProgress(ProgressSize, ProgressSize, IOWrite);
        throw;
    }
    // ASourceSize bounds the bit stream to this entry's bytes; a size below
    // a header's means it is not known. The coder reports the closing
    // progress itself, also after an error.
    const TLzhStreamResult result = LzhDecompressStream(
        [&](char *AData, qint64 ACount) { return Source.Read(AData, ACount); },
        [&](const char *AData, qint64 ACount) { return Dest.Write(AData, ACount); }, Header.OriginalDataSize,
        ASourceSize >= HeaderSize ? ASourceSize - HeaderSize : -1, ClampToInt(ASourceSize),
        [&](int AOffset, int ATotal, int AAction) {
            ProgressOffset = AOffset;
            DoProgress(AOffset, ATotal, TIOAction(AAction));
        });
    if (result.Error != TLzhStreamError::None)
        throw ECompressorError(LzhStreamErrorMessage(result.Error));
}
