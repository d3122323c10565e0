// Reads arbitrary bytes as a gzip member (errors are expected, crashes and
// unbounded allocation are not), held whole as piece by piece with the
// same outcome, and checks that the bytes written as a member read back
// unchanged.
#include "archive/gzip_member.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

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
        // Held whole, into storage of the size its trailer says (within a
        // bound): the same bytes or the same error as piece by piece, and
        // nothing written past the storage.
        qint64 told = 0;
        if (size >= 4)
            told = qint64(data[size - 4]) | qint64(data[size - 3]) << 8 | qint64(data[size - 2]) << 16 |
                   qint64(data[size - 1]) << 24;
        const qint64 room = told % (4 * 1024 * 1024);
        auto inflate = [&](auto &&read) {
            QByteArray storage(qsizetype(room) + 16, '#');
            std::string error;
            try {
                read(storage.data());
            } catch (const EZLibError &e) {
                error = e.what();
            }
            if (storage.right(16) != QByteArray(16, '#'))
                std::abort();
            return std::make_pair(error, error.empty() ? storage.left(qsizetype(room)) : QByteArray());
        };
        const auto whole = inflate([&](char *dest) { GZipDecompressInto(QByteArrayView(bytes), dest, room); });
        const auto pieces = inflate([&](char *dest) {
            QBuffer src;
            src.setData(bytes);
            src.open(QIODevice::ReadOnly);
            GZipDecompressInto(src, dest, room);
        });
        if (whole != pieces)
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
