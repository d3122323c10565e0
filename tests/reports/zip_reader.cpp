/*
 * Finds entries through the central directory at the end of the file and unpacks them in memory.
 * WalkDirectory locates the directory and hands each record to a visitor; ZipEntryNames collects
 * all names, while ZipEntry stops at the first match, then follows its offset to the local header
 * and the data behind it.
 */
#include "zip_reader.h"

#include <zlib.h>

#include <functional>

namespace {

// Builds a little-endian number from its highest byte down: bytes 34 12 (hex) give 0x1234. The
// caller must have checked the range.
quint32 Le(const QByteArray &AData, qint64 AAt, int ABytes)
{
    quint32 value = 0;
    for (int i = ABytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(AData[AAt + i]);
    return value;
}

struct TZipEntry {
    QString Name;
    quint32 Method = 0;
    quint32 CompressedSize = 0;
    quint32 Size = 0;
    quint32 LocalOffset = 0;
};

// Calls AVisit for every central directory entry; false when the
// directory cannot be read.
bool WalkDirectory(const QByteArray &AZip, const std::function<bool(const TZipEntry &)> &AVisit)
{
    const qint64 size = AZip.size();
    if (size < 22)
        return false;
    qint64 end = -1;
    // The end record is 22 bytes plus a comment of at most 65535, so the search runs backwards
    // over just that stretch.
    for (qint64 at = size - 22; at >= 0 && at >= size - 22 - 65535; --at)
        if (Le(AZip, at, 4) == 0x06054b50) {
            end = at;
            break;
        }
    if (end < 0)
        return false;
    const quint32 count = Le(AZip, end + 10, 2);
    qint64 at = Le(AZip, end + 16, 4);
    for (quint32 i = 0; i < count; ++i) {
        if (at < 0 || at + 46 > size || Le(AZip, at, 4) != 0x02014b50)
            return false;
        TZipEntry entry;
        entry.Method = Le(AZip, at + 10, 2);
        entry.CompressedSize = Le(AZip, at + 20, 4);
        entry.Size = Le(AZip, at + 24, 4);
        const quint32 nameLength = Le(AZip, at + 28, 2);
        const quint32 extraLength = Le(AZip, at + 30, 2);
        const quint32 commentLength = Le(AZip, at + 32, 2);
        entry.LocalOffset = Le(AZip, at + 42, 4);
        if (at + 46 + nameLength > size)
            return false;
        entry.Name = QString::fromUtf8(AZip.mid(at + 46, nameLength));
        // A visitor's false means it has seen enough, which still counts as success.
        if (!AVisit(entry))
            return true;
        at += 46 + nameLength + extraLength + commentLength;
    }
    return true;
}

} // namespace

QStringList ZipEntryNames(const QByteArray &AZip)
{
    QStringList names;
    if (!WalkDirectory(AZip, [&](const TZipEntry &e) {
            names << e.Name;
            return true;
        }))
        return {};
    return names;
}

std::optional<QByteArray> ZipEntry(const QByteArray &AZip, const QString &AName)
{
    std::optional<TZipEntry> found;
    // The result is not needed: an entry found before a damaged record is still used.
    WalkDirectory(AZip, [&](const TZipEntry &e) {
        if (e.Name != AName)
            return true;
        found = e;
        return false;
    });
    if (!found || found->Size > ZipMaxEntrySize)
        return std::nullopt;
    const qint64 local = found->LocalOffset;
    if (local + 30 > AZip.size() || Le(AZip, local, 4) != 0x04034b50)
        return std::nullopt;
    // The local header has its own name and extra lengths, which may differ from the directory's,
    // so the data start is computed from these.
    const qint64 data = local + 30 + Le(AZip, local + 26, 2) + Le(AZip, local + 28, 2);
    if (data + found->CompressedSize > AZip.size())
        return std::nullopt;
    const QByteArray packed = AZip.mid(data, found->CompressedSize);
    if (found->Method == 0)
        return packed.size() == static_cast<qint64>(found->Size) ? std::optional<QByteArray>(packed) : std::nullopt;
    if (found->Method != 8)
        return std::nullopt;
    QByteArray out(static_cast<qsizetype>(found->Size), '\0');
    z_stream z{};
    // Negative window bits select raw deflate, as zip data carries no zlib header.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    // The buffer has exactly the declared size, so one call must reach the stream's end and fill
    // it; longer, shorter or broken data is refused.
    const bool whole = rc == Z_STREAM_END && z.total_out == found->Size;
    inflateEnd(&z);
    if (!whole)
        return std::nullopt;
    return out;
}
