/*
 * Packs blocks of bytes into literals, short copies and runs, and unpacks them, with longer data
 * split into chunks that each become a record: a 4-byte length and then the block. LZRW1KHCompress
 * and LZRW1KHDecompress handle one block, and the record functions call them in a loop, either
 * between memory buffers or between streams. Blocks don't depend on each other, since the hash
 * table is cleared for each one. That table is shared by the whole program, so compression runs
 * one block at a time under a lock, while decompression needs neither. Buffer functions report
 * failure as -1, stream functions as an error code.
 */
#include "archive/lzrw1kh.h"
#include "archive/io_action.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr uint8_t FlagCompressed = 0x40;
constexpr uint8_t FlagCopied = 0x80;
constexpr int HashSize = 4096;
// The largest distance that fits the 12 bits of a copy item; distance 0 is kept free to mark a
// run.
constexpr int MaxDistance = 4095;
// A copy's length has 4 bits and is stored less 3, so 0 to 15 stand for 3 to 18.
constexpr int MaxCopy = 18;
constexpr int MinCopy = 3;
constexpr int MinRun = 16;
// A run's length is stored less 16 in 12 bits: 4095 becomes 4079, which fits.
constexpr int MaxRun = 4095;

// The program's one hash table (4096 signed 16-bit positions), made on first
// use. Only one encoding may use it at a time.
std::mutex &HashLock()
{
    static std::mutex lock;
    return lock;
}

int16_t *HashTable()
{
    // If the allocation throws, the static stays unset and the next call tries again.
    static std::unique_ptr<int16_t[]> table = [] {
        try {
            return std::make_unique<int16_t[]>(HashSize);
        } catch (const std::bad_alloc &) {
            throw ELzrw1KHCompressor("LZRW1KH : no memory for HASH table");
        }
    }();
    return table.get();
}

// Looks up the string at X and records X in its slot. Bytes past the end of
// the block hash as 0: no match can start there anyway (it needs 3 bytes).
bool GetMatch(const uint8_t *Source, int X, int N, int16_t *Hash, int &Size, int &Distance)
{
    const unsigned b0 = Source[X];
    const unsigned b1 = X + 1 < N ? Source[X + 1] : 0;
    const unsigned b2 = X + 2 < N ? Source[X + 2] : 0;
    // Mixes the three bytes into one of the 4096 slots. Different strings can share a slot, so the
    // bytes themselves are compared below.
    const unsigned h = (((((b0 << 4) ^ b1) << 4) ^ b2) << 4) & 0xFFFF;
    const unsigned index = ((h & 0x0FFF) * 3679) & 0x0FFF;
    const int p = Hash[index];
    bool found = false;
    // -1 marks a slot not used in this block. A position further back than MaxDistance could not
    // be written in 12 bits.
    if (p != -1 && X - p <= MaxDistance) {
        int s = 0;
        // p lies before X, so the check on X + s covers both reads.
        while (s < MaxCopy && X + s < N && Source[X + s] == Source[p + s])
            ++s;
        if (s >= MinCopy) {
            Size = s;
            Distance = X - p;
            found = true;
        }
    }
    // Stored whether or not a match was found, so the slot holds the latest position. It must fit
    // 16 signed bits, which rules out chunks above 32768 bytes.
    Hash[index] = static_cast<int16_t>(X);
    return found;
}

void PutWord(uint8_t *Dest, int At, uint16_t Value)
{
    // High byte first, unlike the record lengths, which PutInt32 writes low byte first.
    Dest[At] = static_cast<uint8_t>(Value >> 8);
    Dest[At + 1] = static_cast<uint8_t>(Value & 0xFF);
}

void PutInt32(uint8_t *Dest, int32_t Value)
{
    const auto v = static_cast<uint32_t>(Value);
    for (int i = 0; i < 4; ++i)
        Dest[i] = static_cast<uint8_t>(v >> (8 * i));
}

int32_t GetInt32(const uint8_t *Source)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(Source[i]) << (8 * i);
    return static_cast<int32_t>(v);
}

} // namespace

int LZRW1KHCompress(const uint8_t *Source, int N, uint8_t *Dest, int DestCapacity)
{
    if (N < 0 || N > LZRW1KH_MAX_CHUNK || !Dest || DestCapacity < LZRW1KHCompressBound(N) || (N > 0 && !Source))
        return -1;
    // Held until the return, because the table is in use for the whole block.
    std::lock_guard<std::mutex> guard(HashLock());
    int16_t *hash = HashTable();
    // Positions left from an earlier block would point into other data.
    std::fill_n(hash, HashSize, int16_t(-1));

    Dest[0] = FlagCompressed;
    // x is the next source byte and y the next free byte of Dest. z is the place of the current
    // control word, reserved before its up to 16 items and filled in after them.
    int x = 0, y = 3, z = 1, bit = 0;
    uint16_t command = 0;
    // Gives up as soon as the output is longer than the source. One pass can add 6 bytes, 2 for a
    // control word and 4 for a run, so y may go past N before this test sees it, and Dest needs
    // room for that.
    while (x < N && y <= N) {
        // A new control word is reserved only when another item is sure to follow; the decoder
        // rejects a block that ends in a control word without items.
        if (bit > 15) {
            PutWord(Dest, z, command);
            z = y;
            y += 2;
            bit = 0;
        }
        int run = 1;
        while (x + run < N && run < MaxRun && Source[x] == Source[x + run])
            ++run;
        int size = 0, distance = 0;
        // Runs are tried before copies, since 4 bytes can stand for up to 4095. A run of 20
        // becomes 0, 0, 4 and the byte. The zero byte and the zero upper half of the next one read
        // as distance 0.
        if (run >= MinRun) {
            Dest[y] = 0;
            Dest[y + 1] = static_cast<uint8_t>((run - MinRun) >> 8);
            Dest[y + 2] = static_cast<uint8_t>((run - MinRun) & 0xFF);
            Dest[y + 3] = Source[x];
            y += 4;
            x += run;
            command = static_cast<uint16_t>((command << 1) + 1);
        } else if (GetMatch(Source, x, N, hash, size, distance)) {
            // Distance 100 and size 5 give 100 * 16 + 2 = 0x0642, which the decoder splits back
            // into 0x064 and 2 + 3.
            const unsigned key = unsigned(distance) * 16 + unsigned(size - MinCopy);
            PutWord(Dest, y, static_cast<uint16_t>(key));
            y += 2;
            x += size;
            command = static_cast<uint16_t>((command << 1) + 1);
        } else {
            Dest[y] = Source[x];
            y += 1;
            x += 1;
            command = static_cast<uint16_t>(command << 1);
        }
        ++bit;
    }
    // The decoder takes flags from the highest bit down, so a part-filled word is moved up: after
    // 3 items, by 13 bits.
    command = static_cast<uint16_t>((uint32_t(command) << (16 - bit)) & 0xFFFF);
    PutWord(Dest, z, command);
    // Also true when the loop stopped early, with source bytes left over. The result is thus never
    // longer than N + 1; an empty source gives the flag byte alone.
    if (y > N) {
        // Not smaller than the source: store the bytes as they are.
        Dest[0] = FlagCopied;
        if (N > 0)
            std::memcpy(Dest + 1, Source, size_t(N));
        return N + 1;
    }
    return y;
}

int LZRW1KHDecompress(const uint8_t *Source, int N, uint8_t *Dest, int DestCapacity)
{
    // Covers the lone flag byte of an empty source, which unpacks to nothing.
    if (N < 2)
        return 0;
    if (!Source || DestCapacity < 0 || (!Dest && DestCapacity > 0))
        return -1;
    if (Source[0] == FlagCopied) {
        if (N - 1 > DestCapacity)
            return -1;
        std::memcpy(Dest, Source + 1, size_t(N - 1));
        return N - 1;
    }
    if (N < 3)
        return 0; // a control word cut off: no items
    unsigned command = (unsigned(Source[1]) << 8) | Source[2];
    int bit = 16, x = 3, y = 0;
    while (x < N) {
        // The next control word is read only when a further item is due, matching the way the
        // compressor reserves them.
        if (bit == 0) {
            if (x + 1 >= N)
                return -1;
            command = (unsigned(Source[x]) << 8) | Source[x + 1];
            bit = 16;
            x += 2;
            if (x >= N)
                return -1; // a control word without items
        }
        if (command & 0x8000) {
            if (x + 1 >= N)
                return -1;
            const int distance = Source[x] * 16 + (Source[x + 1] >> 4);
            if (distance == 0) {
                // A run takes 4 bytes, so its last two must be there as well.
                if (x + 3 >= N)
                    return -1;
                const int length = (((Source[x + 1] & 0x0F) << 8) | Source[x + 2]) + MinRun;
                // Compared with the room left rather than by adding to y, so the sum can't
                // overflow.
                if (length > DestCapacity - y)
                    return -1;
                std::memset(Dest + y, Source[x + 3], size_t(length));
                y += length;
                x += 4;
            } else {
                const int length = (Source[x + 1] & 0x0F) + MinCopy;
                // A distance beyond y would copy from before the start of Dest.
                if (distance > y || length > DestCapacity - y)
                    return -1;
                for (int k = 0; k < length; ++k) // may overlap what it produces
                    Dest[y + k] = Dest[y - distance + k];
                y += length;
                x += 2;
            }
        } else {
            if (y >= DestCapacity)
                return -1;
            Dest[y++] = Source[x++];
        }
        // Brings the flag of the next item to the top bit.
        command = (command << 1) & 0xFFFF;
        --bit;
    }
    return y;
}

int LZRW1KHBlockRecordsBound(int ASourceSize)
{
    if (ASourceSize <= 0)
        return 0;
    // Rounds up, so a part-filled last chunk counts as one. Each chunk costs at most 4 bytes of
    // length and 1 flag byte on top of its data.
    const int chunks = (ASourceSize + LZRW1KH_MAX_CHUNK - 1) / LZRW1KH_MAX_CHUNK;
    return ASourceSize + chunks * (4 + 1);
}

int LZRW1KHCompressBlockRecords(const uint8_t *Source, int ASourceSize, uint8_t *Dest, int DestCapacity)
{
    if (ASourceSize <= 0)
        return 0;
    if (!Source || !Dest || DestCapacity < 0)
        return -1;
    try {
        // Blocks are packed here first, because LZRW1KHCompress insists on room for its worst
        // case, which the rest of Dest may not have even when the packed block would fit.
        std::vector<uint8_t> buffer(LZRW1KH_BUFFER_SIZE);
        int written = 0;
        for (int sum = 0; sum < ASourceSize;) {
            const int n = std::min(LZRW1KH_MAX_CHUNK, ASourceSize - sum);
            const int packed = LZRW1KHCompress(Source + sum, n, buffer.data(), int(buffer.size()));
            if (packed < 0 || 4 + packed > DestCapacity - written)
                return -1;
            PutInt32(Dest + written, packed);
            std::memcpy(Dest + written + 4, buffer.data(), size_t(packed));
            written += 4 + packed;
            sum += n;
        }
        return written;
    } catch (...) {
        // Running out of memory, for this buffer or the hash table, is reported like the other
        // failures.
        return -1;
    }
}

int LZRW1KHDecompressBlockRecords(const uint8_t *Source, int ASourceSize, uint8_t *Dest, int DestCapacity)
{
    if (ASourceSize <= 0)
        return 0;
    if (!Source || DestCapacity < 0 || (!Dest && DestCapacity > 0))
        return -1;
    int produced = 0;
    for (int used = 0; used < ASourceSize;) {
        if (ASourceSize - used < 4)
            return -1;
        const int32_t length = GetInt32(Source + used);
        used += 4;
        // Checked against both the largest block and the bytes left, so a damaged length can't
        // lead reads past the end of Source. Length 0 is accepted and produces nothing.
        if (length < 0 || length > LZRW1KH_BUFFER_SIZE || length > ASourceSize - used)
            return -1;
        const int n = LZRW1KHDecompress(Source + used, length, Dest + produced, DestCapacity - produced);
        if (n < 0)
            return -1;
        produced += n;
        used += length;
    }
    // The total comes from the blocks alone; a caller that expects a certain size has to compare
    // it.
    return produced;
}

// ---- Stream framing -------------------------------------------------------

const char *LZRW1KHStreamErrorMessage(TLzrw1KHStreamError AError)
{
    switch (AError) {
    case TLzrw1KHStreamError::None:
        return "";
    case TLzrw1KHStreamError::UnexpectedEOF:
        return "Unexpected EOF.";
    case TLzrw1KHStreamError::CompressError:
        return "Compress Error.";
    case TLzrw1KHStreamError::DecompressError:
        return "Decompress Error.";
    case TLzrw1KHStreamError::ReadError:
        return "Read Error.";
    case TLzrw1KHStreamError::WriteError:
        return "Write Error.";
    case TLzrw1KHStreamError::ChunkSizeTooLarge:
        return "Chunk size too large.";
    }
    return "";
}

bool LZRW1KHIsCompressorError(TLzrw1KHStreamError AError)
{
    return AError == TLzrw1KHStreamError::ChunkSizeTooLarge;
}

namespace {

void Report(const TLzrw1KHProgress &AProgress, int AOffset, int ATotal, int AAction)
{
    if (AProgress)
        AProgress(AOffset, ATotal, AAction);
}

// Reads until ACount bytes came or the source delivers nothing more.
qint64 ReadFull(const TLzrw1KHRead &ARead, char *AData, qint64 ACount)
{
    qint64 got = 0;
    while (got < ACount) {
        const qint64 n = ARead(AData + got, ACount - got);
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}

bool WriteFull(const TLzrw1KHWrite &AWrite, const char *AData, qint64 ACount)
{
    // A write may take only part of the data, so the rest is offered again. A result of 0 counts
    // as failure, as the loop would otherwise never end.
    qint64 done = 0;
    while (done < ACount) {
        const qint64 n = AWrite(AData + done, ACount - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

TLzrw1KHStreamError LZRW1KHWriteBlockRecords(const TLzrw1KHRead &ARead, const TLzrw1KHWrite &AWrite, int ASourceSize,
                                             const TLzrw1KHProgress &AProgress)
{
    std::vector<uint8_t> chunk(LZRW1KH_MAX_CHUNK);
    // The 4 extra bytes in front hold the length, so that a whole record goes out in one piece.
    std::vector<uint8_t> block(LZRW1KH_BUFFER_SIZE + 4);
    int sum = 0;
    while (sum < ASourceSize) {
        Report(AProgress, sum, ASourceSize, IORead);
        // The last chunk stops where the ASourceSize bytes end, so that a
        // longer source is not encoded beyond them.
        const int want = std::min(LZRW1KH_MAX_CHUNK, ASourceSize - sum);
        const int got = int(ReadFull(ARead, reinterpret_cast<char *>(chunk.data()), want));
        // A source that ends early still gets its last partial chunk written; the pass after that
        // reads nothing and ends here.
        if (got <= 0)
            return TLzrw1KHStreamError::UnexpectedEOF;
        const int packed = LZRW1KHCompress(chunk.data(), got, block.data() + 4, LZRW1KH_BUFFER_SIZE);
        if (packed < 0)
            return TLzrw1KHStreamError::CompressError;
        Report(AProgress, sum, ASourceSize, IOWrite);
        PutInt32(block.data(), packed);
        if (!WriteFull(AWrite, reinterpret_cast<const char *>(block.data()), 4 + packed))
            return TLzrw1KHStreamError::WriteError;
        sum += got;
    }
    return TLzrw1KHStreamError::None;
}

TLzrw1KHStreamError LZRW1KHReadBlockRecords(const TLzrw1KHRead &ARead, const TLzrw1KHWrite &AWrite, int APackedDataSize,
                                            const TLzrw1KHProgress &AProgress)
{
    std::vector<uint8_t> block(LZRW1KH_BUFFER_SIZE);
    std::vector<uint8_t> output(LZRW1KH_BUFFER_SIZE);
    int sum = 0;
    while (sum < APackedDataSize) {
        Report(AProgress, sum, APackedDataSize, IORead);
        uint8_t lengthBytes[4];
        if (ReadFull(ARead, reinterpret_cast<char *>(lengthBytes), 4) != 4)
            return TLzrw1KHStreamError::ReadError;
        const int32_t length = GetInt32(lengthBytes);
        // The length is checked before anything is read into the buffer; a
        // record must also lie within the packed data.
        if (length > LZRW1KH_BUFFER_SIZE)
            return TLzrw1KHStreamError::ChunkSizeTooLarge;
        // The 4 length bytes just read are not yet in sum, so they are taken off as well.
        if (length < 0 || length > APackedDataSize - sum - 4)
            return TLzrw1KHStreamError::ReadError;
        if (ReadFull(ARead, reinterpret_cast<char *>(block.data()), length) != length)
            return TLzrw1KHStreamError::ReadError;
        const int n = LZRW1KHDecompress(block.data(), length, output.data(), int(output.size()));
        if (n < 0)
            return TLzrw1KHStreamError::DecompressError;
        // Counts packed bytes with their length fields, the measure APackedDataSize uses, not the
        // bytes unpacked.
        sum += length + 4;
        Report(AProgress, sum, APackedDataSize, IOWrite);
        if (!WriteFull(AWrite, reinterpret_cast<const char *>(output.data()), n))
            return TLzrw1KHStreamError::WriteError;
    }
    // Sent even when there are no records, so that a successful call ends with a write report.
    Report(AProgress, sum, APackedDataSize, IOWrite);
    return TLzrw1KHStreamError::None;
}

TLzrw1KHStreamError LZRW1KHWriteBlockRecords(QIODevice &ASource, QIODevice &ADest, int ASourceSize,
                                             const TLzrw1KHProgress &AProgress)
{
    return LZRW1KHWriteBlockRecords([&](char *d, qint64 n) { return ASource.read(d, n); },
                                    [&](const char *d, qint64 n) { return ADest.write(d, n); }, ASourceSize, AProgress);
}

TLzrw1KHStreamError LZRW1KHReadBlockRecords(QIODevice &ASource, QIODevice &ADest, int APackedDataSize,
                                            const TLzrw1KHProgress &AProgress)
{
    return LZRW1KHReadBlockRecords([&](char *d, qint64 n) { return ASource.read(d, n); },
                                   [&](const char *d, qint64 n) { return ADest.write(d, n); }, APackedDataSize,
                                   AProgress);
}
