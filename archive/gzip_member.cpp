#include "archive/gzip_member.h"

#include "common/cp1252.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

constexpr uint8_t ID1 = 0x1F;
constexpr uint8_t ID2 = 0x8B;
constexpr uint8_t CMDeflate = 8;
constexpr uint8_t FHCRC = 2;
constexpr uint8_t FEXTRA = 4;
constexpr uint8_t FNAME = 8;
constexpr uint8_t FCOMMENT = 16;
constexpr uint8_t FReserved = 32 | 64 | 128;

constexpr qint64 InputBlock = 32768;
// Members are mostly small messages: a modest buffer, refilled as often
// as needed, serves big ones as well.
constexpr size_t OutputBuffer = 65536;
constexpr double UnixEpochDays = 25569.0; // 1970-01-01 in days since 1899-12-30

[[noreturn]] void DataError()
{
    throw EZDecompressionError("Data error");
}

void PutLE32(QByteArray &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

uint32_t GetLE32(const unsigned char *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void WriteAll(QIODevice &dest, const char *data, qint64 size)
{
    if (size > 0 && dest.write(data, size) != size)
        throw EZCompressionError("Stream write error");
}

// Reads up to n bytes, as many as the device has.
qint64 ReadUpTo(QIODevice &device, char *buffer, qint64 n)
{
    qint64 got = 0;
    while (got < n) {
        const qint64 r = device.read(buffer + got, n - got);
        if (r <= 0)
            break;
        got += r;
    }
    return got;
}

uint32_t UnixTime(double dateTime)
{
    if (dateTime == 0 || !std::isfinite(dateTime))
        return 0;
    const double secs = std::round((dateTime - UnixEpochDays) * 86400.0);
    if (secs < 0 || secs > 4294967295.0)
        return 0; // not representable in the 32-bit field
    return uint32_t(secs);
}

// A text field of the header: bytes up to a zero byte or the end.
QString ReadZeroTerminated(QIODevice &source)
{
    QString out;
    char c;
    while (source.getChar(&c) && c != 0)
        out += QChar(Cp1252ToUnicode(uint8_t(c)));
    return out;
}

struct Buffers {
    std::unique_ptr<char[]> In = std::make_unique_for_overwrite<char[]>(size_t(InputBlock));
    std::unique_ptr<char[]> Out = std::make_unique_for_overwrite<char[]>(OutputBuffer);
};

struct Deflater {
    z_stream Z{};
    bool Open = false;
    ~Deflater()
    {
        if (Open)
            deflateEnd(&Z);
    }
};

struct Inflater {
    z_stream Z{};
    bool Open = false;
    ~Inflater()
    {
        if (Open)
            inflateEnd(&Z);
    }
};

} // namespace

void GZipCompress(QIODevice &source, QIODevice &dest)
{
    GZipCompress(source, dest, QString(), QString(), 0);
}

void GZipCompress(QIODevice &source, QIODevice &dest, const QString &fileName, const QString &comment, double dateTime)
{
    QByteArray header;
    header += char(ID1);
    header += char(ID2);
    header += char(CMDeflate);
    uint8_t flags = 0;
    if (!fileName.isEmpty())
        flags |= FNAME;
    if (!comment.isEmpty())
        flags |= FCOMMENT;
    header += char(flags);
    PutLE32(header, UnixTime(dateTime));
    header += char(0); // XFL
    header += char(0); // OS
    if (flags & FNAME) {
        header += EncodeCp1252(fileName, true);
        header += char(0);
    }
    if (flags & FCOMMENT) {
        header += EncodeCp1252(comment, true);
        header += char(0);
    }
    WriteAll(dest, header.constData(), header.size());

    Deflater d;
    if (deflateInit2(&d.Z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EZCompressionError(zError(Z_MEM_ERROR));
    d.Open = true;

    // One pass over the source from its position: the CRC-32 and the size
    // count exactly the bytes that are deflated.
    Buffers buf;
    uLong crc = crc32(0L, Z_NULL, 0);
    uint64_t total = 0;
    int flush = Z_NO_FLUSH;
    do {
        const qint64 n = ReadUpTo(source, buf.In.get(), InputBlock);
        if (n < InputBlock)
            flush = Z_FINISH;
        crc = crc32(crc, reinterpret_cast<const Bytef *>(buf.In.get()), uInt(n));
        total += uint64_t(n);
        d.Z.next_in = reinterpret_cast<Bytef *>(buf.In.get());
        d.Z.avail_in = uInt(n);
        do {
            d.Z.next_out = reinterpret_cast<Bytef *>(buf.Out.get());
            d.Z.avail_out = uInt(OutputBuffer);
            const int ret = deflate(&d.Z, flush);
            if (ret == Z_STREAM_ERROR)
                throw EZCompressionError(zError(ret));
            WriteAll(dest, buf.Out.get(), qint64(OutputBuffer - d.Z.avail_out));
        } while (d.Z.avail_out == 0);
    } while (flush != Z_FINISH);

    QByteArray trailer;
    PutLE32(trailer, uint32_t(crc));
    PutLE32(trailer, uint32_t(total & 0xFFFFFFFFu));
    WriteAll(dest, trailer.constData(), trailer.size());
}

void GZipDecompress(QIODevice &source, QIODevice &dest, qint64 maxSize)
{
    QString fileName, comment;
    double dateTime = 0;
    GZipDecompress(source, dest, fileName, comment, dateTime, maxSize);
}

namespace {

// Where inflated bytes go: a device (through the output buffer), or
// straight into storage of a fixed size.
struct TInflateTarget {
    QIODevice *Device = nullptr;
    char *Direct = nullptr;
    qint64 DirectSize = 0;
    const std::function<void(qint64)> *Written = nullptr;
};

// Reads one member; with prefixOnly, inflating stops after maxSize bytes
// and the result is false when the member went on beyond them (nothing
// past that point is checked), instead of failing.
bool Inflate(QIODevice &source, const TInflateTarget &target, QString &fileName, QString &comment, double &dateTime,
             qint64 maxSize, bool prefixOnly)
{
    fileName.clear();
    comment.clear();
    dateTime = 0;

    unsigned char header[10];
    if (ReadUpTo(source, reinterpret_cast<char *>(header), 10) != 10)
        DataError();
    if (header[0] != ID1 || header[1] != ID2 || header[2] != CMDeflate || (header[3] & FReserved))
        DataError();
    const uint8_t flags = header[3];
    const uint32_t mtime = GetLE32(header + 4);
    if (mtime != 0)
        dateTime = UnixEpochDays + double(mtime) / 86400.0;

    if (flags & FEXTRA) {
        unsigned char len[2];
        if (ReadUpTo(source, reinterpret_cast<char *>(len), 2) != 2)
            DataError();
        source.skip(qint64(len[0]) | qint64(len[1]) << 8);
    }
    if (flags & FNAME)
        fileName = ReadZeroTerminated(source);
    if (flags & FCOMMENT)
        comment = ReadZeroTerminated(source);
    if (flags & FHCRC)
        source.skip(2);

    char probe;
    if (source.peek(&probe, 1) != 1)
        DataError(); // no compressed data

    Inflater inf;
    if (inflateInit2(&inf.Z, -15) != Z_OK)
        throw EZDecompressionError(zError(Z_MEM_ERROR));
    inf.Open = true;

    Buffers buf;
    uLong crc = crc32(0L, Z_NULL, 0);
    qint64 total = 0;
    bool inputEnded = false;
    int ret = Z_OK;
    while (ret != Z_STREAM_END) {
        if (inf.Z.avail_in == 0) {
            const qint64 n = ReadUpTo(source, buf.In.get(), InputBlock);
            inputEnded = n == 0;
            inf.Z.next_in = reinterpret_cast<Bytef *>(buf.In.get());
            inf.Z.avail_in = uInt(n);
        }
        do {
            // Straight into the target while it has room; once it is full,
            // into the buffer, where any byte more is one too many.
            const qint64 room = target.Direct ? std::min<qint64>(target.DirectSize - total, qint64(OutputBuffer)) : 0;
            char *const out = room > 0 ? target.Direct + total : buf.Out.get();
            const size_t outSize = room > 0 ? size_t(room) : OutputBuffer;
            inf.Z.next_out = reinterpret_cast<Bytef *>(out);
            inf.Z.avail_out = uInt(outSize);
            ret = inflate(&inf.Z, Z_NO_FLUSH);
            if (ret == Z_NEED_DICT)
                ret = Z_DATA_ERROR;
            if (ret == Z_DATA_ERROR || ret == Z_MEM_ERROR || ret == Z_STREAM_ERROR)
                throw EZDecompressionError(zError(ret));
            const qint64 have = qint64(outSize - inf.Z.avail_out);
            if (have > maxSize - total) {
                if (!prefixOnly)
                    DataError(); // inflates beyond what a member may hold
                const qint64 part = maxSize - total;
                if (part > 0 && target.Device->write(buf.Out.get(), part) != part)
                    throw EZDecompressionError("Stream write error");
                return false;
            }
            if (target.Device && have > 0 && target.Device->write(buf.Out.get(), have) != have)
                throw EZDecompressionError("Stream write error");
            crc = crc32(crc, reinterpret_cast<const Bytef *>(out), uInt(have));
            total += have;
            if (target.Written && have > 0)
                (*target.Written)(total);
        } while (inf.Z.avail_out == 0 && ret != Z_STREAM_END);
        if (ret != Z_STREAM_END && inputEnded)
            DataError(); // the deflate stream ends before its last block
    }

    // The trailer follows the compressed data: first what the inflater
    // read ahead, then the rest from the source.
    unsigned char trailer[8];
    qint64 have = qMin<qint64>(inf.Z.avail_in, 8);
    memcpy(trailer, inf.Z.next_in, size_t(have));
    const qint64 surplus = qint64(inf.Z.avail_in) - have;
    if (have < 8)
        have += ReadUpTo(source, reinterpret_cast<char *>(trailer) + have, 8 - have);
    else if (surplus > 0 && !source.isSequential())
        source.seek(source.pos() - surplus); // leave the source just after the member
    if (have < 8)
        DataError();
    if (GetLE32(trailer) != uint32_t(crc) || GetLE32(trailer + 4) != uint32_t(uint64_t(total) & 0xFFFFFFFFu))
        DataError();
    if (target.Direct && total != target.DirectSize)
        DataError(); // fewer bytes than the target was made for
    return true;
}

} // namespace

void GZipDecompress(QIODevice &source, QIODevice &dest, QString &fileName, QString &comment, double &dateTime,
                    qint64 maxSize)
{
    Inflate(source, {&dest}, fileName, comment, dateTime, maxSize, false);
}

void GZipDecompressInto(QIODevice &source, char *dest, qint64 size, const std::function<void(qint64)> &written)
{
    QString fileName, comment;
    double dateTime = 0;
    const qint64 room = std::max<qint64>(size, 0);
    Inflate(source, {nullptr, dest, room, written ? &written : nullptr}, fileName, comment, dateTime, room, false);
}

namespace {

// The member's header at p (size bytes): where its deflate data starts, or
// -1 for a header the piecewise reader would not pass over as it is.
qint64 DeflateStart(const unsigned char *p, qint64 size)
{
    if (size < 10 || p[0] != ID1 || p[1] != ID2 || p[2] != CMDeflate || (p[3] & FReserved))
        return -1;
    const uint8_t flags = p[3];
    qint64 at = 10;
    if (flags & FEXTRA) {
        if (size - at < 2)
            return -1;
        at += 2 + (qint64(p[at]) | qint64(p[at + 1]) << 8);
        if (at > size)
            return -1;
    }
    for (const uint8_t field : {FNAME, FCOMMENT}) {
        if (!(flags & field))
            continue;
        const void *zero = std::memchr(p + at, 0, size_t(size - at));
        if (!zero)
            return -1;
        at = static_cast<const unsigned char *>(zero) - p + 1;
    }
    if (flags & FHCRC)
        at += 2;
    return at < size ? at : -1;
}

// The member inflated in one pass into exactly the size bytes at dest,
// its CRC-32 and size checked; false for anything else (dest may then
// hold anything, within its size). The inflater is the piecewise
// reader's own, zlib, so that the two take and refuse the same members:
// inflaters differ on what they let through (a length code beyond the 29
// defined, a code-length repeat running past the lengths it may fill).
bool InflateWhole(QByteArrayView member, char *dest, qint64 size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(member.data());
    const qint64 from = DeflateStart(p, member.size());
    if (from < 0 || size < 0)
        return false;
    Inflater inf;
    if (inflateInit2(&inf.Z, -15) != Z_OK)
        return false;
    inf.Open = true;
    // zlib counts in 32 bits: the member is handed over in slices.
    constexpr qint64 Slice = qint64(1) << 30;
    qint64 inLeft = member.size() - from;
    qint64 outLeft = size;
    inf.Z.next_in = const_cast<Bytef *>(p + from);
    inf.Z.next_out = reinterpret_cast<Bytef *>(dest);
    int ret = Z_OK;
    while (ret == Z_OK) {
        if (inf.Z.avail_in == 0 && inLeft > 0) {
            inf.Z.avail_in = uInt(std::min(inLeft, Slice));
            inLeft -= inf.Z.avail_in;
        }
        if (inf.Z.avail_out == 0 && outLeft > 0) {
            inf.Z.avail_out = uInt(std::min(outLeft, Slice));
            outLeft -= inf.Z.avail_out;
        }
        ret = inflate(&inf.Z, Z_NO_FLUSH);
    }
    if (ret != Z_STREAM_END || outLeft > 0 || inf.Z.avail_out > 0)
        return false;
    const qint64 trailer = member.size() - inLeft - qint64(inf.Z.avail_in);
    if (member.size() - trailer < 8)
        return false;
    return GetLE32(p + trailer) == libdeflate_crc32(0, dest, size_t(size)) &&
           GetLE32(p + trailer + 4) == uint32_t(uint64_t(size) & 0xFFFFFFFFu);
}

} // namespace

void GZipDecompressInto(QByteArrayView member, char *dest, qint64 size)
{
    if (InflateWhole(member, dest, size))
        return;
    // What the one pass does not take is read again piece by piece, whose
    // verdict and error are the reader's.
    QByteArray bytes = QByteArray::fromRawData(member.data(), member.size());
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    GZipDecompressInto(source, dest, size);
}

bool GZipDecompressPrefix(QIODevice &source, QIODevice &dest, qint64 prefixSize)
{
    QString fileName, comment;
    double dateTime = 0;
    return Inflate(source, {&dest}, fileName, comment, dateTime, prefixSize, true);
}
