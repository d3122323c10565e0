// Feeds arbitrary bytes to the LZHUF decoder (the first 4 bytes give the
// byte count asked for) and round-trips them through the encoder.
#include "archive/lzhuf.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size >= 4) {
        int32_t count = 0;
        for (int i = 0; i < 4; ++i)
            count |= int32_t(uint32_t(data[i]) << (8 * i));
        QByteArray in(reinterpret_cast<const char *>(data + 4), qsizetype(size - 4)), sink;
        QBuffer src(&in), dst(&sink);
        src.open(QIODevice::ReadOnly);
        dst.open(QIODevice::WriteOnly);
        const TLzhStreamResult r = LzhDecompressStream(src, dst, count, qsizetype(size - 4), int(size));
        // Output stays within what the input can code: 60 bytes per bit.
        if (r.BytesWritten > qint64(size) * 8 * 60 + 60 || r.BytesWritten != sink.size())
            std::abort();
        if (r.Error == TLzhStreamError::None && r.BytesWritten != count)
            std::abort();
    }

    const std::span<const uint8_t> source(data, size);
    const std::vector<uint8_t> packed = LzhEncode(source);
    const std::vector<uint8_t> back = LzhDecode(packed, qint64(size));
    if (back.size() != size || !std::equal(back.begin(), back.end(), data))
        std::abort();
    return 0;
}
