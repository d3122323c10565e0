// Feeds arbitrary bytes to the LZRW1/KH decoders (one block, block records
// in memory, block records in a stream) and round-trips them through the
// encoder.
#include "archive/lzrw1kh.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int n = int(std::min<size_t>(size, LZRW1KH_BUFFER_SIZE));
    std::vector<uint8_t> out(LZRW1KH_BUFFER_SIZE);

    // One block, into the work buffer and into a small one.
    const int got = LZRW1KHDecompress(data, n, out.data(), int(out.size()));
    if (got > LZRW1KH_BUFFER_SIZE)
        std::abort();
    std::vector<uint8_t> small(64);
    if (LZRW1KHDecompress(data, n, small.data(), int(small.size())) > 64)
        std::abort();

    // Block records, in memory and from a stream.
    std::vector<uint8_t> records(1 << 16);
    if (LZRW1KHDecompressBlockRecords(data, int(size), records.data(), int(records.size())) > int(records.size()))
        std::abort();
    QByteArray in(reinterpret_cast<const char *>(data), qsizetype(size)), sink;
    QBuffer src(&in), dst(&sink);
    src.open(QIODevice::ReadOnly);
    dst.open(QIODevice::WriteOnly);
    LZRW1KHReadBlockRecords(src, dst, int(size));

    // Encoding any chunk and decoding it gives the chunk back.
    const int chunk = int(std::min<size_t>(size, LZRW1KH_MAX_CHUNK));
    std::vector<uint8_t> packed(size_t(LZRW1KHCompressBound(chunk)));
    const int p = LZRW1KHCompress(data, chunk, packed.data(), int(packed.size()));
    if (p < 1 || p > chunk + 1)
        std::abort();
    const int back = LZRW1KHDecompress(packed.data(), p, out.data(), int(out.size()));
    if (back != chunk || std::memcmp(out.data(), data, size_t(chunk)) != 0)
        std::abort();
    return 0;
}
