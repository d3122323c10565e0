#pragma once
// TImageList: a numbered set of pictures of one size, as the main window
// keeps its icons (16 x 16, 32 x 32) and the flags of countries (21 x 14).
// Controls are handed an image list and draw its pictures by index; the
// list is not owned by them.
//
// Pictures may be made when first needed: a range of numbered pictures
// whose source draws each one the first time it is asked for or drawn
// (AddPictures), or a whole list that its loader fills the first time
// anything is asked of it (SetLoader). Either way a reader sees the same
// pictures at the same numbers as if they had been added at once. Main
// thread only.

#include <QPixmap>
#include <QSize>

#include <functional>
#include <vector>

class QImage;
class QPainter;

class TImageList {
public:
    TImageList(int AWidth, int AHeight) : FSize(AWidth, AHeight) {}

    int Width() const { return FSize.width(); }
    int Height() const { return FSize.height(); }
    QSize Size() const { return FSize; }
    int Count() const
    {
        Load();
        return static_cast<int>(FImages.size());
    }
    // Drops every picture, the pictures still to be made and the loader.
    void Clear();

    // Appends the picture (scaled to the list's size when it differs) and
    // returns its index.
    int Add(const QPixmap &APicture);
    // Cuts the strip into pictures of the list's size, left to right, and
    // appends them all; a rest narrower than one picture is dropped.
    // Returns the index of the first, or -1 when the strip holds none.
    int AddStrip(const QImage &AStrip);
    // Appends ACount pictures at once, each made by the source (with its
    // number from 0 in this range) the first time it is asked for or
    // drawn, and scaled as Add scales. Returns the index of the first.
    int AddPictures(int ACount, std::function<QPixmap(int AIndex)> ASource);
    // The loader fills the list (through Add, AddStrip, AddPictures) the
    // first time its pictures or their count are asked for; it runs once.
    void SetLoader(std::function<void(TImageList &AList)> ALoader);

    // The picture at the index; a null pixmap out of range.
    QPixmap Image(int AIndex) const;
    // Draws the picture with its top-left corner at (X, Y), keeping its
    // transparency; nothing for an index out of range.
    void Draw(QPainter &ACanvas, int X, int Y, int AIndex) const;

private:
    struct TPictureSource {
        int First;
        int Count;
        std::function<QPixmap(int)> Make;
    };
    void Load() const;
    QPixmap Scaled(const QPixmap &APicture) const;
    // The picture at a valid index, made now when it is still to be made.
    const QPixmap &Picture(int AIndex) const;

    QSize FSize;
    mutable std::vector<QPixmap> FImages;
    // Per picture: still to be made by its source.
    mutable std::vector<bool> FPending;
    std::vector<TPictureSource> FSources;
    mutable std::function<void(TImageList &)> FLoader;
};
