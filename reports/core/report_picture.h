#pragma once
// A picture for reports: a bitmap (PNG, JPEG, BMP ...) or a Windows
// metafile, with its natural size in pixels at 96 per inch, and the
// printable picture component of report bands.

#include "reports/core/report.h"

#include "platform/wmf_player.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QRectF;

class TReportPicture {
public:
    // The largest picture file read.
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

    bool Empty() const { return FImage.isNull() && FMetafile.Empty(); }
    int Width() const;
    int Height() const;
    bool IsBitmap() const { return !FImage.isNull(); }
    const QImage &Bitmap() const { return FImage; }
    // The bitmap to draw on; null when the graphic is not a bitmap.
    QImage *EditBitmap() { return FImage.isNull() ? nullptr : &FImage; }

    void Clear();
    void SetBitmap(const QImage &AImage);
    // Reads a bitmap or a metafile from the bytes; false (and an empty
    // picture) when they are neither.
    bool LoadFromBytes(const QByteArray &AData);
    // Reads the file; false (and an empty picture) when it is missing,
    // larger than MaxFileSize or not a picture.
    bool LoadFromFile(const QString &AFileName);
    // Reads a picture the host names (a tournament's logo or banner): only
    // a plain file name inside the program's picture folder
    // (HostPictureFileName), and only a regular file; false (and an empty
    // picture) for a name with a folder part, a missing file or one that
    // is not a picture.
    bool LoadFromHostName(const QString &AName);
    // Draws the graphic stretched into ATarget.
    void Draw(QPainter &APainter, const QRectF &ATarget) const;

private:
    QImage FImage;
    TMetafile FMetafile;
};

// The picture component. Its size on paper is Width x Height (report
// units); on the screen it has a size in pixels (PixelWidth,
// PixelHeight). On paper the picture is fitted into the component's box,
// its aspect ratio kept; on the screen Stretch fills the component, Center
// centres the natural size, else the natural size stands at the top left.
class TQRDravoImage : public TReportComponent {
public:
    TQRDravoImage();
    ~TQRDravoImage() override;
    TQRDravoImage(const TQRDravoImage &) = delete;
    TQRDravoImage &operator=(const TQRDravoImage &) = delete;

    const TReportPicture &Picture() const { return FPicture; }
    void SetPicture(const TReportPicture &APicture);
    // Loads the picture from a file; a failure leaves the picture empty.
    bool LoadPicture(const QString &AFileName);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool AValue);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool AValue);
    bool Center() const { return FCenter; }
    void SetCenter(bool AValue);
    // Opaque when the graphic is a bitmap at least as large as the
    // component.
    bool Opaque() const { return FOpaque; }

    int PixelWidth() const;
    int PixelHeight() const;
    void SetPixelSize(int AWidth, int AHeight);

    // The canvas of the picture's bitmap, to draw the picture with: an
    // empty picture first becomes a white bitmap of the component's pixel
    // size. Null when the graphic is not a bitmap (a metafile). What is
    // drawn is in the picture at the next Paint or Print; the canvas
    // lasts until then (or until the picture is changed).
    QPainter *Canvas();

    // The screen drawing at AZoom percent, from the painter's origin.
    void Paint(QPainter &APainter, int AZoom = 100) const;
    // The rectangle Paint draws into.
    QRect PaintRect(int AZoom = 100) const;
    void Print(TReport &AReport, double OfsX, double OfsY) override;

    // Told after every change of the picture (a repaint on the screen).
    std::function<void()> OnChange;

private:
    void PictureChanged();
    void EndCanvas() const;

    TReportPicture FPicture;
    mutable std::unique_ptr<QPainter> FCanvas;
    bool FAutoSize = false;
    bool FStretch = false;
    bool FCenter = false;
    bool FOpaque = false;
};

// Draws APicture at the largest size that keeps its aspect ratio, centred
// in the box (device pixels). A picture without size draws nothing. The
// picture is rendered at its natural size first and the pixels stretched.
void DrawPictureFitted(QPainter &ACanvas, const TReportPicture &APicture, int ALeft, int ATop, int AWidth, int AHeight);
