#pragma once
// A picture that tells its painters a resolution of its own (dots per
// inch), so that fonts given in points take the size they have at that
// resolution and keep it when the picture plays on a device of another
// one: a table recorded in its own units, a report page at the printer's.
// It also keeps the box each text was laid out in (NoteTextBox), so that
// a page's layout can be checked against what a reader finds on paper.

#include <QPainter>
#include <QPicture>
#include <QRectF>
#include <QString>

#include <vector>

// The box a text was laid out in, in the picture's coordinates, and the
// text as drawn.
struct TTextBox {
    QRectF Box;
    QString Text;
};

class TResolutionPicture : public QPicture {
public:
    explicit TResolutionPicture(int AResolution) : FResolution(AResolution) {}

    std::vector<TTextBox> TextBoxes;

protected:
    int metric(PaintDeviceMetric AMetric) const override
    {
        switch (AMetric) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return FResolution;
        default:
            return QPicture::metric(AMetric);
        }
    }

private:
    int FResolution;
};

// Notes ABox (in APainter's coordinates) as the box of AText when
// APainter records a TResolutionPicture; elsewhere (and for an empty
// box: a text placed at a point has none) it does nothing.
inline void NoteTextBox(QPainter &APainter, const QRectF &ABox, const QString &AText)
{
    if (AText.isEmpty() || ABox.isEmpty())
        return;
    if (auto *picture = dynamic_cast<TResolutionPicture *>(APainter.device()))
        picture->TextBoxes.push_back({APainter.worldTransform().mapRect(ABox), AText});
}

// QPainter::drawText in ABox, noting ABox as the text's box.
inline void DrawTextInBox(QPainter &APainter, const QRect &ABox, int AFlags, const QString &AText,
                          QRect *ADrawn = nullptr)
{
    APainter.drawText(ABox, AFlags, AText, ADrawn);
    NoteTextBox(APainter, ABox, AText);
}

// Plays APicture at APoint, and notes the boxes it kept as boxes of the
// picture APainter records.
inline void DrawPictureWithTextBoxes(QPainter &APainter, const QPointF &APoint, const QPicture &APicture)
{
    APainter.drawPicture(APoint, APicture);
    if (const auto *played = dynamic_cast<const TResolutionPicture *>(&APicture)) {
        // A picture plays scaled from its resolution to the device's.
        const QPaintDevice *device = APainter.device();
        APainter.save();
        APainter.translate(APoint);
        APainter.scale(double(device->logicalDpiX()) / played->logicalDpiX(),
                       double(device->logicalDpiY()) / played->logicalDpiY());
        for (const TTextBox &box : played->TextBoxes)
            NoteTextBox(APainter, box.Box, box.Text);
        APainter.restore();
    }
}
