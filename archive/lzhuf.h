// LZHUF coder of the archive's good kind: LZSS over a 4096-byte ring
// (look-ahead 60, matches of 3 bytes or more, window pre-filled with
// blanks) followed by adaptive Huffman coding of literals and match lengths
// and a fixed code for match positions. The bit stream carries no length of
// its own: the decoder is told how many bytes to produce.
#pragma once

#include "archive/archive_errors.h"

#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class QByteArray;
class QIODevice;

class ElzhException : public EFXError {
public:
    using EFXError::EFXError;
};

// One byte per call. The read callback returns false when the source has no
// more bytes.
using TLzhReadByte = std::function<bool(uint8_t &AByte)>;
using TLzhWriteByte = std::function<void(uint8_t AByte)>;

// Encodes every byte the read callback delivers; returns how many it read.
// An empty source still codes one blank (the decoder never reaches it).
qint64 LzhEncode(const TLzhWriteByte &AWrite, const TLzhReadByte &ARead);

struct TLzhDecodeResult {
    qint64 Written = 0;          // bytes produced; a last match may run past the count
    bool InputExhausted = false; // the code needed bits beyond the end of the input
};
// Produces ACount bytes (none for ACount <= 0). Missing input bits read as
// zero; as soon as a decoded code used any of them, decoding stops with
// InputExhausted set, so a cut-off stream cannot pass for a whole one.
TLzhDecodeResult LzhDecode(qint64 ACount, const TLzhWriteByte &AWrite, const TLzhReadByte &ARead);

// Buffer forms: the raw bit stream in and out. LzhDecode raises
// ElzhException "Archive Corrupt, extracted file corrupt" when the stream
// does not decode to exactly ACount bytes.
std::vector<uint8_t> LzhEncode(std::span<const uint8_t> ASource);
std::vector<uint8_t> LzhDecode(std::span<const uint8_t> APacked, qint64 ACount);
QByteArray LzhEncode(const QByteArray &ASource);
QByteArray LzhDecode(const QByteArray &APacked, qint64 ACount);

// ---- Stream framing of the good compressor ------------------------------
// What follows its 8-byte header (whose size field is the number of source
// bytes): the bit stream, written through a 10,240-byte buffer, with
// progress every 1000 bytes of input as the compressor reports it. Failures
// are returned for the compressor to raise as ECompressorError.
enum class TLzhStreamError {
    None,
    CannotFlushBuffer, // "Cannot Flush Buffer"
    ArchiveCorrupt,    // "Archive Corrupt, extracted file corrupt"
};
const char *LzhStreamErrorMessage(TLzhStreamError AError);

using TLzhRead = std::function<qint64(char *AData, qint64 ACount)>;
using TLzhWrite = std::function<qint64(const char *AData, qint64 ACount)>;
// Offset, total size and action (1 read, 2 write: the compressor's TIOAction).
using TLzhProgress = std::function<void(int AOffset, int ATotalSize, int AIOAction)>;

struct TLzhStreamResult {
    TLzhStreamError Error = TLzhStreamError::None;
    qint64 BytesRead = 0;    // source bytes taken (compress: the OriginalDataSize)
    qint64 BytesWritten = 0; // bytes given to the destination
};

// Encodes the source to its end (ASourceSize only scales the progress) and
// writes the bit stream. The caller writes the header around it and reports
// the final progress.
TLzhStreamResult LzhCompressStream(const TLzhRead &ARead, const TLzhWrite &AWrite, int ASourceSize,
                                   const TLzhProgress &AProgress = {});
// Decodes AOriginalDataSize bytes. AInputLimit bounds the compressed bytes
// read (the entry's size less its header), negative for "to the source's
// end". Fails with ArchiveCorrupt when the output differs from
// AOriginalDataSize or the stream is cut off. Reports the final progress
// (ASourceSize, ASourceSize, write) in every case.
TLzhStreamResult LzhDecompressStream(const TLzhRead &ARead, const TLzhWrite &AWrite, int AOriginalDataSize,
                                     qint64 AInputLimit, int ASourceSize, const TLzhProgress &AProgress = {});

TLzhStreamResult LzhCompressStream(QIODevice &ASource, QIODevice &ADest, int ASourceSize,
                                   const TLzhProgress &AProgress = {});
TLzhStreamResult LzhDecompressStream(QIODevice &ASource, QIODevice &ADest, int AOriginalDataSize, qint64 AInputLimit,
                                     int ASourceSize, const TLzhProgress &AProgress = {});

namespace lzhuf_detail {
// Walks a bit stream as the decoder does and reports each code: a literal or
// match-length symbol (0..313) and, for a match, its position value (else
// -1). Lets tests see the coder's choices.
void TraceSymbols(std::span<const uint8_t> APacked, qint64 ACount,
                  const std::function<void(int ASymbol, int APosition)> &AOnCode);
} // namespace lzhuf_detail
