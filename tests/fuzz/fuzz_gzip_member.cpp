// Reads arbitrary bytes as a gzip member (errors are expected, crashes and
// unbounded allocation are not), and checks that the bytes written as a
// member read back unchanged.
#include "archive/gzip_member.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QBuffer src;
        src.setData(bytes);
        src.open(QIODevice::ReadOnly);
        QBuffer dst;
        dst.open(QIODevice::ReadWrite);
        QString name, comment;
        double dateTime = 0;
        try {
            GZipDecompress(src, dst, name, comment, dateTime, 4 * 1024 * 1024);
        } catch (const EZLibError &) {
        }
        if (dst.size() > 4 * 1024 * 1024)
            std::abort();
    }
    {
        QBuffer src;
        src.setData(bytes);
        src.open(QIODevice::ReadOnly);
        QBuffer dst;
        dst.open(QIODevice::ReadWrite);
        try {
            GZipDecompressPrefix(src, dst, 64 * 1024);
        } catch (const EZLibError &) {
        }
        if (dst.size() > 64 * 1024)
            std::abort();
    }
    {
        QBuffer src;
        src.setData(bytes);
        src.open(QIODevice::ReadOnly);
        QBuffer member;
        member.open(QIODevice::ReadWrite);
        const QString name = QString::fromLatin1(bytes.left(8));
        GZipCompress(src, member, name, name, size % 2 ? 45000.5 : 0);
        member.seek(0);
        QBuffer back;
        back.open(QIODevice::ReadWrite);
        QString readName, readComment;
        double dateTime = 0;
        GZipDecompress(member, back, readName, readComment, dateTime);
        if (back.data() != bytes)
            std::abort();
    }
    return 0;
}
