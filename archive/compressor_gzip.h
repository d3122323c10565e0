// The gzip kind of the archive: despite its name a zlib-format stream
// (RFC 1950) behind the compressor header, written at level 9.
#pragma once

#include "archive/compressor.h"

class TCompressorHeaderGZip : public TCompressorHeader {
public:
    static constexpr quint16 HeaderType = 3;

    TCompressorHeaderGZip();

    qint32 OriginalDataSize = 0;

    void LoadFromStream(TStream &AStream) override;
    void SaveToStream(TStream &AStream) override;
};

class TCompressorGZip : public TCompressor {
public:
    TCompressorGZip();
    ~TCompressorGZip() override;

    void CompressStream(TStream &Source, TStream &Dest, qint64 ASourceSize) override;
    // Raises ECompressorError "Archive Corrupt, extracted file corrupt"
    // when the data does not inflate to the header's OriginalDataSize; no
    // more than that many bytes are written.
    void DecompressStream(TStream &Source, TStream &Dest, qint64 ASourceSize) override;

    TCompressorHeaderGZip Header;
    qint64 ProgressOffset = 0;
    qint64 ProgressSize = 0;
    TIOAction IOAction = IOIdle;
};
