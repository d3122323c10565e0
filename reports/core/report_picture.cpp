/*
 * Holds a report picture, either a bitmap or a metafile, and the band component that shows it on
 * the screen and on paper. The loaders all empty the picture first, so at most one of the two
 * graphics is set and a failed load leaves none. The component lets callers draw on its bitmap
 * through a painter it keeps open; that painter must be ended before the bitmap is read or
 * replaced, which is why painting, printing and the picture setters call EndCanvas first. Changes
 * of the picture go through PictureChanged, which brings size and opacity up to date and then
 * tells OnChange.
 */
#include "reports/core/report_picture.h"

#include "reports/core/report_tools.h"

#include "platform/program_helpers.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

constexpr qint64 ReadPiece = 64 * 1024;

bool LooksLikeMetafile(const QByteArray &AData)
{
    // A standard header is 18 bytes, 9 words; less than that cannot be a metafile, and the tests
    // below may read the first bytes.
    if (AData.size() < 18)
        return false;
    const auto *b = reinterpret_cast<const unsigned char *>(AData.constData());
    // The placeable header's key, or a standard header (memory or disk
    // metafile, 9 words of header).
    if (b[0] == 0xD7 && b[1] == 0xCD && b[2] == 0xC6 && b[3] == 0x9A)
        return true;
    return (b[0] == 1 || b[0] == 2) && b[1] == 0 && b[2] == 9 && b[3] == 0;
}

} // namespace

int TReportPicture::Width() const
{
    return FImage.isNull() ? FMetafile.Width() : FImage.width();
}

int TReportPicture::Height() const
{
    return FImage.isNull() ? FMetafile.Height() : FImage.height();
}

void TReportPicture::Clear()
{
    FImage = QImage();
    FMetafile.Clear();
}

void TReportPicture::SetBitmap(const QImage &AImage)
{
    Clear();
    FImage = AImage;
}

bool TReportPicture::LoadFromBytes(const QByteArray &AData)
{
    Clear();
    if (AData.isEmpty())
        return false;
    // Tested before the bitmap formats; data that looks like a metafile but fails to load is not
    // tried as a bitmap.
    if (LooksLikeMetafile(AData)) {
        try {
            FMetafile.LoadFromBytes(AData);
            return !FMetafile.Empty();
        } catch (const std::exception &) {
            FMetafile.Clear();
            return false;
        }
    }
    QImage image;
    if (!image.loadFromData(AData))
        return false;
    FImage = image;
    return true;
}

bool TReportPicture::LoadFromFile(const QString &AFileName)
{
    Clear();
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize)
        return false;
    // Piece by piece: a read of MaxFileSize at once would first take that
    // much memory for every logo, however small.
    QByteArray data;
    // The limit is kept here as well, since a file can grow after its size was asked. A file of
    // 100 KB comes in as 64 KB, 36 KB and an empty piece that ends the loop.
    while (data.size() < MaxFileSize) {
        const QByteArray part = file.read(std::min<qint64>(ReadPiece, MaxFileSize - data.size()));
        if (part.isEmpty())
            break;
        data += part;
    }
    return LoadFromBytes(data);
}

bool TReportPicture::LoadFromHostName(const QString &AName)
{
    Clear();
    const QString file = HostPictureFileName(AName);
    // A folder or a pipe is turned away before anything opens it.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    return LoadFromFile(file);
}

void TReportPicture::Draw(QPainter &APainter, const QRectF &ATarget) const
{
    if (!FImage.isNull())
        APainter.drawImage(ATarget, FImage);
    else if (!FMetafile.Empty())
        FMetafile.Play(APainter, ATarget);
}

TQRDravoImage::TQRDravoImage()
{
    SetPixelSize(105, 105);
}

TQRDravoImage::~TQRDravoImage()
{
    EndCanvas();
}

QPainter *TQRDravoImage::Canvas()
{
    // The same painter is handed out until EndCanvas, so its pen, font and position last over
    // several calls.
    if (FCanvas)
        return FCanvas.get();
    if (FPicture.Empty()) {
        QImage bitmap(std::max(1, PixelWidth()), std::max(1, PixelHeight()), QImage::Format_RGB32);
        bitmap.fill(Qt::white);
        FPicture.SetBitmap(bitmap);
        // Told before the painter is opened, so an OnChange that repaints at once does not end the
        // canvas about to be returned.
        PictureChanged();
    }
    QImage *bitmap = FPicture.EditBitmap();
    if (!bitmap)
        return nullptr;
    FCanvas = std::make_unique<QPainter>(bitmap);
    return FCanvas.get();
}

// Const, with FCanvas mutable, because Paint is const and must still finish the drawing before it
// reads the bitmap.
void TQRDravoImage::EndCanvas() const
{
    if (FCanvas) {
        FCanvas->end();
        FCanvas.reset();
    }
}

int TQRDravoImage::PixelWidth() const
{
    // 254 report units are an inch and an inch is 96 pixels: a width of 127 units gives 48 pixels.
    return static_cast<int>(std::lround(Width * 96 / 254));
}

int TQRDravoImage::PixelHeight() const
{
    return static_cast<int>(std::lround(Height * 96 / 254));
}

void TQRDravoImage::SetPixelSize(int AWidth, int AHeight)
{
    Width = static_cast<double>(PixelsToMM(AWidth) * 10);
    Height = static_cast<double>(PixelsToMM(AHeight) * 10);
}

void TQRDravoImage::SetPicture(const TReportPicture &APicture)
{
    EndCanvas();
    FPicture = APicture;
    PictureChanged();
}

bool TQRDravoImage::LoadPicture(const QString &AFileName)
{
    EndCanvas();
    const bool loaded = FPicture.LoadFromFile(AFileName);
    // Also after a failure, because the old picture is gone by then.
    PictureChanged();
    return loaded;
}

void TQRDravoImage::SetAutoSize(bool AValue)
{
    FAutoSize = AValue;
    PictureChanged();
}

void TQRDravoImage::SetStretch(bool AValue)
{
    if (FStretch == AValue)
        return;
    FStretch = AValue;
    PictureChanged();
}

void TQRDravoImage::SetCenter(bool AValue)
{
    if (FCenter == AValue)
        return;
    FCenter = AValue;
    PictureChanged();
}

void TQRDravoImage::PictureChanged()
{
    // The size is taken over before the opacity is worked out, as that compares the picture with
    // the component's new size. Without AutoSize a bitmap of 200 x 100 in a component of 105 x 105
    // is not opaque, its height being too small.
    if (FAutoSize && FPicture.Width() > 0 && FPicture.Height() > 0)
        SetPixelSize(FPicture.Width(), FPicture.Height());
    FOpaque = FPicture.IsBitmap() && FPicture.Width() >= PixelWidth() && FPicture.Height() >= PixelHeight();
    if (OnChange)
        OnChange();
}

QRect TQRDravoImage::PaintRect(int AZoom) const
{
    // Stretch goes before Center. A centred picture larger than the component starts at a negative
    // offset and sticks out on both sides: 205 pixels in 105 start at -50.
    QRect rect;
    if (FStretch)
        rect = QRect(0, 0, PixelWidth(), PixelHeight());
    else if (FCenter)
        rect = QRect((PixelWidth() - FPicture.Width()) / 2, (PixelHeight() - FPicture.Height()) / 2, FPicture.Width(),
                     FPicture.Height());
    else
        rect = QRect(0, 0, FPicture.Width(), FPicture.Height());
    if (AZoom != 100)
        rect.setSize(QSize(AZoom * rect.width() / 100, AZoom * rect.height() / 100));
    return rect;
}

void TQRDravoImage::Paint(QPainter &APainter, int AZoom) const
{
    EndCanvas();
    if (FPicture.Empty())
        return;
    FPicture.Draw(APainter, PaintRect(AZoom));
}

void TQRDravoImage::Print(TReport &AReport, double OfsX, double OfsY)
{
    EndCanvas();
    if (!AReport.FinalPass() || !Enabled || !AReport.Printer().Canvas())
        return;
    const TReportPrinter &printer = AReport.Printer();
    const int left = printer.XPos(Left + OfsX);
    const int top = printer.YPos(Top + OfsY);
    // The far edges are converted as positions and the size is their difference, so rounding
    // cannot part the picture from neighbours that share an edge.
    const int right = printer.XPos(OfsX + Left + Width);
    const int bottom = printer.YPos(OfsY + Top + Height);
    // A picture that cannot be drawn is left out; the page goes on.
    try {
        QPainter &canvas = *printer.Canvas();
        canvas.save();
        DrawPictureFitted(canvas, FPicture, left, top, right - left, bottom - top);
        canvas.restore();
    } catch (const std::exception &) {
    }
}

void DrawPictureFitted(QPainter &ACanvas, const TReportPicture &APicture, int ALeft, int ATop, int AWidth, int AHeight)
{
    const QRect box = FittedPictureBox(APicture.Width(), APicture.Height(), ALeft, ATop, AWidth, AHeight);
    if (box.isNull())
        return;
    if (APicture.IsBitmap()) {
        StretchBitmapDIB(ACanvas, box, APicture.Bitmap(), APicture.Bitmap().rect());
        return;
    }
    // A metafile is drawn into a transparent bitmap, so what it leaves unpainted lets the page
    // show through.
    QImage bitmap(APicture.Width(), APicture.Height(), QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        return;
    bitmap.fill(Qt::transparent);
    {
        // The inner block ends this painter before the bitmap is read below.
        QPainter painter(&bitmap);
        APicture.Draw(painter, QRectF(0, 0, bitmap.width(), bitmap.height()));
    }
    StretchBitmapDIB(ACanvas, box, bitmap, bitmap.rect());
}
