// The common shape of the stream compressors: the abstract TCompressor
// with its progress event, the versioned header that every compressing kind
// writes in front of its data, and the store kind TCompressorNull.
#pragma once

#include "archive/io_action.h"

#include <QtGlobal>

#include <functional>
#include <limits>

class TStream;

using TProgressEvent = std::function<void(qint64 AOffset, qint64 ATotalSize, TIOAction AIOAction)>;

// A size as the block coders take it: 0 below 0, INT_MAX above it.
inline int ClampToInt(qint64 AValue)
{
    if (AValue < 0)
        return 0;
    return AValue > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(AValue);
}

// Advances an untyped buffer pointer by ACount bytes.
inline void *AdvancePointer(void *APointer, qint64 ACount)
{
    return static_cast<char *>(APointer) + ACount;
}
inline const void *AdvancePointer(const void *APointer, qint64 ACount)
{
    return static_cast<const char *>(APointer) + ACount;
}

class TCompressor {
public:
    TCompressor() = default;
    TCompressor(const TCompressor &) = delete;
    TCompressor &operator=(const TCompressor &) = delete;
    virtual ~TCompressor();

    // Streams are processed from their current positions and left after
    // what was read and written. For decompression ASourceSize is the number
    // of bytes the compressed form occupies in Source, header included.
    virtual void CompressStream(TStream &Source, TStream &Dest, qint64 ASourceSize) = 0;
    virtual void DecompressStream(TStream &Source, TStream &Dest, qint64 ASourceSize) = 0;
    // Kinds without block operations raise EAbstractError.
    virtual int CompressBlock(const void *Source, void *Dest, int ASourceSize);
    virtual int DecompressBlock(const void *Source, void *Dest, int ASourceSize);

    TProgressEvent OnProgress;

protected:
    void DoProgress(qint64 AOffset, qint64 ATotalSize, TIOAction AIOAction);
};

// Version and kind in front of a compressor's data (little-endian words).
class TCompressorHeader {
public:
    static constexpr quint16 CurrentVersion = 100;

    virtual ~TCompressorHeader();

    quint16 Version = 0;
    quint16 CompressorType = 0;

    // The two words; a short transfer raises ECompressorHeaderError
    // "Cannot read header" / "Cannot write header".
    virtual void LoadFromStream(TStream &AStream);
    virtual void SaveToStream(TStream &AStream);

protected:
    // The two words with the checks of a kind's header ("Version error.",
    // "Compressor type error."), then the kind's 4-byte size.
    void LoadKindHeader(TStream &AStream, quint16 AType, qint32 &ASize);
    void SaveKindHeader(TStream &AStream, quint16 AType, qint32 ASize);
};

// The store kind: the bytes themselves, no header.
class TCompressorNull : public TCompressor {
public:
    void CompressStream(TStream &Source, TStream &Dest, qint64 ASourceSize) override;
    void DecompressStream(TStream &Source, TStream &Dest, qint64 ASourceSize) override;
    int CompressBlock(const void *Source, void *Dest, int ASourceSize) override;
    int DecompressBlock(const void *Source, void *Dest, int ASourceSize) override;

private:
    void Copy(TStream &Source, TStream &Dest, qint64 ASourceSize, TIOAction AAction);
};
