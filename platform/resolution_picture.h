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

// The box a text was laid out in, in the picture's coordinates, the text
// as drawn, and the rectangle it was drawn over (which lies outside the
// box where the text does not fit it).
struct TTextBox {
    QRectF Box;
    QString Text;
    QRectF Drawn;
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

// Notes ABox (in APainter's coordinates) as the box of AText, drawn over
// ADrawn (none: within ABox), when APainter records a TResolutionPicture;
// elsewhere (and for an empty box) it does nothing.
inline void NoteTextBox(QPainter &APainter, const QRectF &ABox, const QString &AText, const QRectF &ADrawn = QRectF())
{
    if (AText.isEmpty() || ABox.isEmpty())
        return;
    if (auto *picture = dynamic_cast<TResolutionPicture *>(APainter.device())) {
        const QTransform &world = APainter.worldTransform();
        picture->TextBoxes.push_back({world.mapRect(ABox), AText, world.mapRect(ADrawn.isEmpty() ? ABox : ADrawn)});
    }
}

// QPainter::drawText in ABox, noting ABox as the text's box.
inline void DrawTextInBox(QPainter &APainter, const QRect &ABox, int AFlags, const QString &AText,
                          QRect *ADrawn = nullptr)
{
    QRect drawn;
    APainter.drawText(ABox, AFlags, AText, &drawn);
    NoteTextBox(APainter, ABox, AText, drawn);
    if (ADrawn)
        *ADrawn = drawn;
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
            NoteTextBox(APainter, box.Box, box.Text, box.Drawn);
        APainter.restore();
    }
}
