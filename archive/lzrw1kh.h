// LZRW1/KH block coder of the archive's fast kind, and the framing of its
// blocks into a stream (4-byte little-endian length, then the block).
//
// Block format: byte 0 is 0x40 (compressed) or 0x80 (copied: the source
// bytes follow unchanged). A compressed block holds 16-bit control words
// (high byte first, first item in the highest bit), each followed by up to
// 16 items: a literal byte (bit 0), a copy of 3..18 bytes from 1..4095
// bytes back (bit 1, two bytes) or a run of 16..4111 equal bytes (bit 1,
// four bytes 00 H L V).
#pragma once

#include "archive/archive_errors.h"

#include <QtGlobal>

#include <cstdint>
#include <functional>

class QIODevice;

// Raised when the coder's hash table cannot be created.
class ELzrw1KHCompressor : public EFXError {
public:
    using EFXError::EFXError;
};

// Largest source block, and the size of a work buffer that holds any
// encoded or decoded block.
constexpr int LZRW1KH_MAX_CHUNK = 32768;
constexpr int LZRW1KH_BUFFER_SIZE = 32783;
// Largest encoded block (a copied block of LZRW1KH_MAX_CHUNK bytes).
constexpr int LZRW1KH_MAX_BLOCK = LZRW1KH_MAX_CHUNK + 1;

// Room the encoder needs in Dest for N source bytes.
constexpr int LZRW1KHCompressBound(int N)
{
    return N + 6;
}

// Encodes N (0..32768) source bytes into Dest and returns the block's size,
// at most N + 1. Returns -1 when N is out of range or DestCapacity is below
// LZRW1KHCompressBound(N). Uses the program's one hash table under a lock.
// Raises ELzrw1KHCompressor when that table cannot be created.
int LZRW1KHCompress(const uint8_t *Source, int N, uint8_t *Dest, int DestCapacity);

// Decodes a block of N bytes into Dest and returns the number of bytes
// produced (0 for N < 2). Returns -1 for a corrupt block: an item cut off
// by the block's end, a copy from before the block's first output byte, or
// output beyond DestCapacity. Never touches memory outside both buffers.
int LZRW1KHDecompress(const uint8_t *Source, int N, uint8_t *Dest, int DestCapacity);

// Block records in memory (no compressor header): the source cut into
// chunks of 32768 bytes, each written as a 4-byte length and its block.
// Returns the number of bytes written, 0 for ASourceSize <= 0, -1 on any
// failure (Dest too small included).
int LZRW1KHBlockRecordsBound(int ASourceSize);
int LZRW1KHCompressBlockRecords(const uint8_t *Source, int ASourceSize, uint8_t *Dest, int DestCapacity);
// Reads block records until ASourceSize bytes of Source are used; returns
// the number of bytes produced, -1 for a corrupt record or output beyond
// DestCapacity.
int LZRW1KHDecompressBlockRecords(const uint8_t *Source, int ASourceSize, uint8_t *Dest, int DestCapacity);

// ---- Stream framing -------------------------------------------------------
// The block records that follow the fast compressor's header. Failures are
// returned rather than raised so that the compressor can raise them with its
// own exception classes; the message texts are fixed.
enum class TLzrw1KHStreamError {
    None,
    UnexpectedEOF,     // EStreamError "Unexpected EOF."
    CompressError,     // EStreamError "Compress Error."
    DecompressError,   // EStreamError "Decompress Error."
    ReadError,         // EStreamError "Read Error."
    WriteError,        // EStreamError "Write Error."
    ChunkSizeTooLarge, // ECompressorError "Chunk size too large."
};
const char *LZRW1KHStreamErrorMessage(TLzrw1KHStreamError AError);
// True for the errors of the compressor's own class (ECompressorError),
// false for the stream errors.
bool LZRW1KHIsCompressorError(TLzrw1KHStreamError AError);

// Byte transfer: read returns the number of bytes delivered (0 at the end),
// write the number taken. Progress gets offset, total size and the action
// (1 read, 2 write: the values of the compressor's TIOAction).
using TLzrw1KHRead = std::function<qint64(char *AData, qint64 ACount)>;
using TLzrw1KHWrite = std::function<qint64(const char *AData, qint64 ACount)>;
using TLzrw1KHProgress = std::function<void(int AOffset, int ATotalSize, int AIOAction)>;

// Reads ASourceSize bytes in chunks of 32768 and writes one block record per
// chunk, reporting progress before reading and before writing each chunk.
TLzrw1KHStreamError LZRW1KHWriteBlockRecords(const TLzrw1KHRead &ARead, const TLzrw1KHWrite &AWrite, int ASourceSize,
                                             const TLzrw1KHProgress &AProgress = {});
// Reads block records worth APackedDataSize bytes and writes their decoded
// bytes; progress as the fast compressor reports it, the last call included.
TLzrw1KHStreamError LZRW1KHReadBlockRecords(const TLzrw1KHRead &ARead, const TLzrw1KHWrite &AWrite, int APackedDataSize,
                                            const TLzrw1KHProgress &AProgress = {});

TLzrw1KHStreamError LZRW1KHWriteBlockRecords(QIODevice &ASource, QIODevice &ADest, int ASourceSize,
                                             const TLzrw1KHProgress &AProgress = {});
TLzrw1KHStreamError LZRW1KHReadBlockRecords(QIODevice &ASource, QIODevice &ADest, int APackedDataSize,
                                            const TLzrw1KHProgress &AProgress = {});
