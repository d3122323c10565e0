/*
 * Serves decoded pictures from memory; Find and Get hand out a pointer and a reference into the
 * caches, which the next Add, Clear or Get may change or end.
 */
#include "judo/scoreboard_pictures.h"

#include <QFileInfo>
#include <QImageReader>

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
    // An unreadable file is remembered too: its null image stays until the size or time changes.
    QImageReader reader(AFileName);
    reader.setAutoTransform(true);
    FPicture = reader.read();
    return FPicture;
}
