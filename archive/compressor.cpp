/*
 * Holds what the compressor kinds share: progress reporting, the 8-byte kind header (version, type
 * and size) and the store kind, which copies bytes unchanged. A kind's header class routes its
 * virtual load and save through LoadKindHeader and SaveKindHeader, which move the two words first
 * and the size last.
 */
#include "archive/compressor.h"

#include "archive/archive_errors.h"
#include "archive/streams.h"

#include <QtEndian>

#include <cstring>

TCompressor::~TCompressor() = default;

// Not pure virtual, so a kind that works on streams alone can leave the block operations out.
int TCompressor::CompressBlock(const void *, void *, int)
{
    throw EAbstractError();
}

int TCompressor::DecompressBlock(const void *, void *, int)
{
    throw EAbstractError();
}

void TCompressor::DoProgress(qint64 AOffset, qint64 ATotalSize, TIOAction AIOAction)
{
    // Calling an empty std::function would throw, so a compressor without a listener skips the
    // report.
    if (OnProgress)
        OnProgress(AOffset, ATotalSize, AIOAction);
}

// ---- TCompressorHeader ----

TCompressorHeader::~TCompressorHeader() = default;

namespace {

bool ReadWord(TStream &AStream, quint16 &AValue)
{
    uchar bytes[2];
    if (AStream.Read(bytes, 2) != 2)
        return false;
    AValue = qFromLittleEndian<quint16>(bytes);
    return true;
}

bool WriteWord(TStream &AStream, quint16 AValue)
{
    uchar bytes[2];
    qToLittleEndian(AValue, bytes);
    return AStream.Write(bytes, 2) == 2;
}

} // namespace

void TCompressorHeader::LoadFromStream(TStream &AStream)
{
    // The || keeps the order, version before type, and skips the second read once the first has
    // failed.
    if (!ReadWord(AStream, Version) || !ReadWord(AStream, CompressorType))
        throw ECompressorHeaderError("Cannot read header");
}

void TCompressorHeader::SaveToStream(TStream &AStream)
{
    if (!WriteWord(AStream, Version) || !WriteWord(AStream, CompressorType))
        throw ECompressorHeaderError("Cannot write header");
}

void TCompressorHeader::LoadKindHeader(TStream &AStream, quint16 AType, qint32 &ASize)
{
    // The class name switches off virtual dispatch. A kind's LoadFromStream calls this method, so
    // a plain call would come back here without end.
    TCompressorHeader::LoadFromStream(AStream);
    // Only an exact match passes, unlike the archive headers, which also accept older versions.
    if (Version != CurrentVersion)
        throw ECompressorHeaderError("Version error.");
    if (CompressorType != AType)
        throw ECompressorHeaderError("Compressor type error.");
    // A short read of the size leaves it at 0, which every kind's size
    // check then rejects as a corrupt entry.
    uchar bytes[4] = {0, 0, 0, 0};
    ASize = AStream.Read(bytes, 4) == 4 ? qFromLittleEndian<qint32>(bytes) : 0;
}

void TCompressorHeader::SaveKindHeader(TStream &AStream, quint16 AType, qint32 ASize)
{
    // Set on every save, so values left by an earlier load cannot reach the stream.
    Version = CurrentVersion;
    CompressorType = AType;
    TCompressorHeader::SaveToStream(AStream);
    uchar bytes[4];
    qToLittleEndian(ASize, bytes);
    if (AStream.Write(bytes, 4) != 4)
        throw ECompressorHeaderError("Cannot write header");
}

// ---- TCompressorNull ----

void TCompressorNull::Copy(TStream &Source, TStream &Dest, qint64 ASourceSize, TIOAction AAction)
{
    DoProgress(0, ASourceSize, AAction);
    // A size of 0 or less copies nothing, yet both progress reports still go out.
    if (ASourceSize > 0)
        Dest.CopyFrom(Source, ASourceSize);
    DoProgress(ASourceSize, ASourceSize, AAction);
}

void TCompressorNull::CompressStream(TStream &Source, TStream &Dest, qint64 ASourceSize)
{
    Copy(Source, Dest, ASourceSize, IOWrite);
}

void TCompressorNull::DecompressStream(TStream &Source, TStream &Dest, qint64 ASourceSize)
{
    Copy(Source, Dest, ASourceSize, IORead);
}

int TCompressorNull::CompressBlock(const void *Source, void *Dest, int ASourceSize)
{
    if (ASourceSize <= 0)
        return 0;
    // memmove allows Source and Dest to overlap.
    std::memmove(Dest, Source, static_cast<size_t>(ASourceSize));
    return ASourceSize;
}

int TCompressorNull::DecompressBlock(const void *Source, void *Dest, int ASourceSize)
{
    return CompressBlock(Source, Dest, ASourceSize);
}
