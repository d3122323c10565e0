/*
 * Keeps finished pictures in memory so that a repaint need not read, decode or draw them again.
 * The pause picture lasts until its file changes, and text pictures until the byte limit pushes
 * out those unused longest. Results point into the caches, so a later call may replace or drop the
 * picture behind them.
 */
#include "judo/scoreboard/scoreboard_pictures.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

const QImage *TFlagCache::Find(const QString &ACode) const
{
    const auto it = FFlags.find(ACode);
    return it == FFlags.end() ? nullptr : &it->second;
}

void TFlagCache::Add(const QString &ACode, const QImage &APicture)
{
    FFlags[ACode] = APicture;
}

const QImage &TPausePicture::Get(const QString &AFileName)
{
    const QFileInfo info(AFileName);
    if (AFileName.isEmpty() || !info.isFile()) {
        // Forgetting the key as well makes a file that comes back be read again, even with its old
        // size and time.
        FFileName.clear();
        FSize = -1;
        FModified = QDateTime();
        FPicture = QImage();
        return FPicture;
    }
    if (AFileName == FFileName && info.size() == FSize && info.lastModified() == FModified)
        return FPicture;
    FFileName = AFileName;
    FSize = info.size();
    FModified = info.lastModified();
    QImageReader reader(AFileName);
    reader.setAutoTransform(true);
    // A failed read leaves a null picture under the new key, so the file is not tried again until
    // it changes.
    FPicture = reader.read();
    return FPicture;
}

const QImage &TTextCache::Get(const QFont &AFont, const QColor &AColor, const QSize &ASize, int AFlags,
                              const QString &AText)
{
    const QString key = AFont.key() + QLatin1Char('|') + QString::number(AColor.rgba(), 16) + QLatin1Char('|') +
                        QString::number(ASize.width()) + QLatin1Char('x') + QString::number(ASize.height()) +
                        QLatin1Char('|') + QString::number(AFlags) + QLatin1Char('|') + AText;
    const auto found = FIndex.find(key);
    if (found != FIndex.end()) {
        // Splicing moves the node without invalidating its iterator, so FIndex stays right.
        FEntries.splice(FEntries.begin(), FEntries, found->second);
        return FEntries.front().Picture;
    }
    QImage picture(ASize.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setFont(AFont);
        p.setPen(AColor);
        p.drawText(QRect(QPoint(0, 0), ASize), AFlags, AText);
    }
    const qint64 bytes = picture.sizeInBytes();
    // At 4 bytes a pixel a 1920 x 400 text takes 3,072,000 bytes, so 16 of them fit.
    while (!FEntries.empty() && FBytes + bytes > MaxBytes) {
        FBytes -= FEntries.back().Picture.sizeInBytes();
        // The index goes first, as the key lives in the entry popped next.
        FIndex.erase(FEntries.back().Key);
        FEntries.pop_back();
    }
    FEntries.push_front(TEntry{key, picture});
    FIndex[key] = FEntries.begin();
    FBytes += bytes;
    return FEntries.front().Picture;
}
