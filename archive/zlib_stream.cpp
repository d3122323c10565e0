/*
 * Compresses and decompresses zlib data between two streams, passing it through fixed input and
 * output buffers. Both directions first feed zlib until the input ends, then call it with Z_FINISH
 * to drain what it still holds. Negative zlib codes become exceptions, and guard objects release
 * the zlib state when one leaves the function. Decompression can step Source backwards, so Source
 * must support seeking.
 */
#include "archive/zlib_stream.h"

#include "archive/archive_errors.h"
#include "archive/streams.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int BufferSize = 32768;

// Ends the zlib state on every way out.
struct InflateGuard {
    z_stream *Stream;
    // Cleared just before the explicit end call, which can then have its result checked without
    // the state being ended twice.
    bool Active = true;
    ~InflateGuard()
    {
        if (Active)
            inflateEnd(Stream);
    }
};

// Created only after deflateInit has succeeded. The destructor ignores deflateEnd's result, which
// is an error code when compression is abandoned midway.
struct DeflateGuard {
    z_stream *Stream;
    bool Active = true;
    ~DeflateGuard()
    {
        if (Active)
            deflateEnd(Stream);
    }
};

// Writes the output produced into Buffer, keeping to the limit. Returns
// false when the limit cut the output short.
bool WriteOutput(TStream &Dest, const std::vector<Bytef> &Buffer, qint64 AProduced, qint64 AOutputLimit,
                 qint64 &AWritten)
{
    qint64 n = AProduced;
    bool withinLimit = true;
    // With a limit of 100 and 90 bytes written, 20 new bytes are cut to 10 and the result is
    // false. Reaching the limit exactly still returns true, and a negative limit turns the check
    // off.
    if (AOutputLimit >= 0 && AWritten + n > AOutputLimit) {
        n = AOutputLimit - AWritten;
        withinLimit = false;
    }
    Dest.WriteBuffer(Buffer.data(), n);
    AWritten += n;
    return withinLimit;
}

} // namespace

int ZLibCheck(int ACode)
{
    if (ACode < 0)
        throw EZCompressionError(zError(ACode));
    return ACode;
}

void ZLibCompressStream(TStream &Source, TStream &Dest)
{
    z_stream zs{};
    ZLibCheck(deflateInit(&zs, 9));
    DeflateGuard guard{&zs};
    std::vector<Bytef> in(BufferSize), out(BufferSize);

    qint64 n = Source.Read(in.data(), BufferSize);
    while (n > 0) {
        zs.next_in = in.data();
        zs.avail_in = static_cast<uInt>(n);
        // One call may fill the output buffer before using all its input, so it repeats with an
        // emptied buffer; next_in must not be refilled earlier.
        while (zs.avail_in > 0) {
            zs.next_out = out.data();
            zs.avail_out = BufferSize;
            ZLibCheck(deflate(&zs, Z_NO_FLUSH));
            Dest.WriteBuffer(out.data(), BufferSize - zs.avail_out);
        }
        n = Source.Read(in.data(), BufferSize);
    }
    int code;
    // Z_FINISH returns Z_OK while output remains. An empty Source also comes through here and
    // still yields a complete zlib stream.
    do {
        zs.next_out = out.data();
        zs.avail_out = BufferSize;
        code = ZLibCheck(deflate(&zs, Z_FINISH));
        Dest.WriteBuffer(out.data(), BufferSize - zs.avail_out);
    } while (code != Z_STREAM_END);
    guard.Active = false;
    ZLibCheck(deflateEnd(&zs));
}

bool ZLibDecompressStream(TStream &Source, TStream &Dest, qint64 AOutputLimit)
{
    z_stream zs{};
    ZLibCheck(inflateInit(&zs));
    InflateGuard guard{&zs};
    std::vector<Bytef> in(BufferSize), out(BufferSize);
    qint64 written = 0;

    auto inflateStep = [&](int flush) {
        zs.next_out = out.data();
        zs.avail_out = BufferSize;
        const int code = inflate(&zs, flush);
        // A preset dictionary is not part of the format; zlib would wait
        // for it forever.
        if (code == Z_NEED_DICT)
            throw EZCompressionError(zError(Z_NEED_DICT));
        return code;
    };

    bool ended = false;
    qint64 n = Source.Read(in.data(), BufferSize);
    while (n > 0) {
        zs.next_in = in.data();
        zs.avail_in = static_cast<uInt>(n);
        do {
            const int code = ZLibCheck(inflateStep(Z_NO_FLUSH));
            ended = code == Z_STREAM_END;
            if (!WriteOutput(Dest, out, BufferSize - zs.avail_out, AOutputLimit, written))
                return false;
        } while (!ended && zs.avail_in > 0);
        if (!ended) {
            n = Source.Read(in.data(), BufferSize);
        } else {
            // The last read may reach beyond the zlib stream: if 200 bytes of it are unused,
            // Source moves back 200. This must precede the loop below, which clears avail_in.
            if (zs.avail_in > 0)
                Source.Seek(-static_cast<qint64>(zs.avail_in), soCurrent);
            break;
        }
    }

    // Finish: what the inflater still holds. Without the end of the stream
    // and with no room used, zlib reports "buffer error" (data cut short).
    for (;;) {
        zs.next_in = nullptr;
        zs.avail_in = 0;
        int code = inflateStep(Z_FINISH);
        const qint64 produced = BufferSize - zs.avail_out;
        if (code == Z_BUF_ERROR && produced > 0)
            code = Z_OK; // output buffer full, more to come
        ZLibCheck(code);
        if (!WriteOutput(Dest, out, produced, AOutputLimit, written))
            return false;
        // A full buffer at the stream's end causes one more pass, which produces nothing and then
        // stops. Truncated or empty input instead reaches a pass without output, and ZLibCheck
        // raises; bytes decoded earlier are already in Dest.
        if (code == Z_STREAM_END && zs.avail_out > 0)
            break;
    }
    guard.Active = false;
    ZLibCheck(inflateEnd(&zs));
    return true;
}
