#pragma once
// TImageList: a numbered set of pictures of one size, as the main window
// keeps its icons (16 x 16, 32 x 32) and the flags of countries (21 x 14).
// Controls are handed an image list and draw its pictures by index; the
// list is not owned by them.

#include <QPixmap>
#include <QSize>
#include <vector>

class QImage;
class QPainter;

class TImageList {
public:
    TImageList(int AWidth, int AHeight) : FSize(AWidth, AHeight) {}

    int Width() const { return FSize.width(); }
    int Height() const { return FSize.height(); }
    QSize Size() const { return FSize; }
    int Count() const { return static_cast<int>(FImages.size()); }
    void Clear() { FImages.clear(); }

    // Appends the picture (scaled to the list's size when it differs) and
    // returns its index.
    int Add(const QPixmap &APicture);
    // Cuts the strip into pictures of the list's size, left to right, and
    // appends them all; a rest narrower than one picture is dropped.
    // Returns the index of the first, or -1 when the strip holds none.
    int AddStrip(const QImage &AStrip);

    // The picture at the index; a null pixmap out of range.
    QPixmap Image(int AIndex) const;
    // Draws the picture with its top-left corner at (X, Y), keeping its
    // transparency; nothing for an index out of range.
    void Draw(QPainter &ACanvas, int X, int Y, int AIndex) const;

private:
    QSize FSize;
    std::vector<QPixmap> FImages;
};
