#pragma once
// The pictures the scoreboard painter keeps between paints.
//
// TFlagCache: the country flags read from the picture archive, by country
// code, for the life of the judo match (reading one means opening the
// archive and unpacking the entry). Each is kept as the framed 390 x 192
// picture the painter stretches into the flag rectangle. A code the archive
// has no flag for is not kept, so it is looked up again at the next paint.
//
// TPausePicture: the pause picture last read, kept while its file stays
// the same (name, size and time of change), so that a pause screen
// repainted at every tick of the clock does not decode the file each time.

#include <QDateTime>
#include <QImage>
#include <QString>

#include <map>

class TFlagCache {
public:
    // The framed picture of the code, or null when it is not cached.
    const QImage *Find(const QString &ACode) const;
    void Add(const QString &ACode, const QImage &APicture);
    bool Contains(const QString &ACode) const { return FFlags.count(ACode) != 0; }
    int Count() const { return static_cast<int>(FFlags.size()); }
    void Clear() { FFlags.clear(); }

private:
    std::map<QString, QImage> FFlags;
};

class TPausePicture {
public:
    // The picture of the file; a null image when the file does not exist
    // or is no picture the toolkit reads.
    const QImage &Get(const QString &AFileName);

private:
    QString FFileName;
    qint64 FSize = -1;
    QDateTime FModified;
    QImage FPicture;
};
