#pragma once
// The pictures the scoreboard painter (scoreboard_painter.h) keeps between
// paints.
//
// TFlagCache: the country flags read from the picture archive, by country
// code, for the life of the painter (reading one means opening the
// archive and unpacking the entry). Each is kept as the framed 390 x 192
// picture the painter stretches into the flag rectangle. A code the archive
// has no flag for is not kept, so it is looked up again at the next paint.
//
// TTextCache: the texts painted, each as a transparent picture of its
// rectangle. Large glyphs are drawn from their outlines every time, which
// makes the board's big names and digits its costliest part; between two
// paints usually one text changes (a second of the clock), so the others
// come from here. Bounded in bytes; the oldest go first.
//
// TPausePicture: the pause picture last read, kept while its file stays
// the same (name, size and time of change), so that a pause screen
// repainted at every tick of the clock does not decode the file each time.

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QString>

#include <list>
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

class TTextCache {
public:
    // The most the pictures take together.
    static constexpr qint64 MaxBytes = 48 * 1024 * 1024;

    // The text in the font and colour on one line, aligned in a rectangle
    // of the size and clipped to it, on a transparent picture.
    const QImage &Get(const QFont &AFont, const QColor &AColor, const QSize &ASize, int AFlags, const QString &AText);
    int Count() const { return static_cast<int>(FEntries.size()); }
    qint64 Bytes() const { return FBytes; }

private:
    struct TEntry {
        QString Key;
        QImage Picture;
    };
    std::list<TEntry> FEntries; // the most recently used first
    std::map<QString, std::list<TEntry>::iterator> FIndex;
    qint64 FBytes = 0;
};
