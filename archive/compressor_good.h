// The good kind of the archive: an LZHUF bit stream behind the compressor
// header, whose size field is the number of source bytes.
#pragma once

#include "archive/compressor.h"

class TCompressorHeaderGood : public TCompressorHeader {
public:
    static constexpr quint16 HeaderType = 2;

    TCompressorHeaderGood();

    qint32 OriginalDataSize = 0;

    void LoadFromStream(TStream &AStream) override;
    void SaveToStream(TStream &AStream) override;
};

class TCompressorGood : public TCompressor {
public:
    TCompressorGood();
    ~TCompressorGood() override;

    // Encodes Source from its position to its end (ASourceSize only scales
    // the progress); OriginalDataSize becomes the number of bytes read.
    void CompressStream(TStream &Source, TStream &Dest, qint64 ASourceSize) override;
    // Reads at most ASourceSize bytes, header included (a smaller value: up
    // to the end of Source), and raises ECompressorError "Archive Corrupt,
    // extracted file corrupt" when they do not decode to exactly
    // OriginalDataSize bytes.
    void DecompressStream(TStream &Source, TStream &Dest, qint64 ASourceSize) override;

    TCompressorHeaderGood Header;
    qint64 ProgressOffset = 0;
    qint64 ProgressSize = 0;
};
