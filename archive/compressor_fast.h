// The fast kind of the archive: LZRW1/KH blocks of at most 32768 source
// bytes, each stored as a block record (4-byte length, then the block),
// behind the compressor header whose size field counts those records.
#pragma once

#include "archive/compressor.h"

class TCompressorHeaderFast : public TCompressorHeader {
public:
    static constexpr quint16 HeaderType = 1;

    TCompressorHeaderFast();

    // Bytes of block records that follow the header.
    qint32 PackedDataSize = 0;

    void LoadFromStream(TStream &AStream) override;
    void SaveToStream(TStream &AStream) override;
};

class TCompressorFast : public TCompressor {
public:
    TCompressorFast();
    ~TCompressorFast() override;

    // Encodes exactly ASourceSize bytes of Source; a Source that ends
    // earlier raises EStreamError "Unexpected EOF.".
    void CompressStream(TStream &Source, TStream &Dest, qint64 ASourceSize) override;
    // Follows the header's PackedDataSize (ASourceSize is not used). A
    // damaged record raises ECompressorError "Chunk size too large." or
    // EStreamError "Read Error." / "Decompress Error.".
    void DecompressStream(TStream &Source, TStream &Dest, qint64 ASourceSize) override;

    // Block records in memory, without the compressor header; -1 on any
    // failure. Dest must hold LZRW1KHBlockRecordsBound(ASourceSize) bytes
    // for compressing, and 32768 bytes per block record for decompressing;
    // the forms with ADestCapacity check against that capacity instead.
    int CompressBlock(const void *Source, void *Dest, int ASourceSize) override;
    int DecompressBlock(const void *Source, void *Dest, int ASourceSize) override;
    int CompressBlock(const void *Source, void *Dest, int ASourceSize, int ADestCapacity);
    int DecompressBlock(const void *Source, void *Dest, int ASourceSize, int ADestCapacity);

    TCompressorHeaderFast Header;
};
