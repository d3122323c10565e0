// Reads arbitrary bytes as a Windows metafile and plays what loads onto a
// small image, straight and mirrored: loading either succeeds or raises
// EInvalidGraphic with the picture left empty, and playing never reads
// outside the file.
#include "platform/wmf_player.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(Data), static_cast<qsizetype>(Size));
    TMetafile metafile;
    try {
        metafile.LoadFromBytes(bytes);
    } catch (const EInvalidGraphic &) {
        if (!metafile.Empty())
            __builtin_trap();
        return 0;
    }
    if (Size > 0 && metafile.Empty())
        __builtin_trap();
    static QImage image(48, 32, QImage::Format_RGB32);
    QPainter painter(&image);
    metafile.Play(painter, QRectF(0, 0, 48, 32));
    metafile.Play(painter, QRectF(40, 30, -32, -24));
    return 0;
}
