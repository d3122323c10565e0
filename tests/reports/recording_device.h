/*
 * Captures what a QPainter draws so that tests can look up texts, boxes, lines and images by
 * content and position. A painter opened on the device gets the engine from paintEngine(), and Qt
 * then calls the engine's draw functions, which map coordinates with the painter's combined
 * transform and append the result to one of four vectors. Tests read those through Engine(), Find
 * or TextsInOrder. The vectors are not cleared between painters, so a second drawing on the same
 * device adds to the first.
 */
#pragma once
// A paint device that keeps what is drawn on it as texts and rectangles
// (not pixels), at 254 pixels per inch: one device pixel is a tenth of a
// millimetre, so a report page played onto it gives report units.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTextItem>

#include <vector>

struct TRecordedText {
    QString Text;
    QPointF Baseline;
    double PointSize = 0;
    bool Bold = false;
};

class TRecordingEngine : public QPaintEngine {
public:
    // With all features claimed, QPainter passes primitives on in logical coordinates instead of
    // emulating transforms, so each draw function has to apply combinedTransform() itself.
    TRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // State changes are dropped: pen and brush are not recorded, and a clip does not trim what is.
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return QPaintEngine::User; }

    // The baseline is mapped to device units, but the point size is the font's own, not scaled by
    // the transform; Qt gives -1 for a font sized in pixels.
    void drawTextItem(const QPointF &APoint, const QTextItem &AItem) override
    {
        Texts.push_back(
            {AItem.text(), painter()->combinedTransform().map(APoint), AItem.font().pointSizeF(), AItem.font().bold()});
    }
    void drawRects(const QRectF *ARects, int ACount) override
    {
        for (int i = 0; i < ACount; ++i)
            Rects.push_back(painter()->combinedTransform().mapRect(ARects[i]));
    }
    void drawRects(const QRect *ARects, int ACount) override
    {
        for (int i = 0; i < ACount; ++i)
            Rects.push_back(painter()->combinedTransform().mapRect(QRectF(ARects[i])));
    }
    void drawLines(const QLineF *ALines, int ACount) override
    {
        for (int i = 0; i < ACount; ++i)
            Lines.push_back(painter()->combinedTransform().map(ALines[i]));
    }
    void drawPath(const QPainterPath &APath) override { AddShape(APath.boundingRect()); }
    void drawPolygon(const QPointF *APoints, int ACount, PolygonDrawMode) override
    {
        AddShape(QPolygonF(QList<QPointF>(APoints, APoints + ACount)).boundingRect());
    }
    void drawPixmap(const QRectF &ARect, const QPixmap &, const QRectF &) override
    {
        Images.push_back(painter()->combinedTransform().mapRect(ARect));
    }
    void drawImage(const QRectF &ARect, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        Images.push_back(painter()->combinedTransform().mapRect(ARect));
    }

    // A straight line drawn with a wide pen comes as a path or a polygon
    // of no height (or width).
    void AddShape(const QRectF &ABox)
    {
        const QRectF box = painter()->combinedTransform().mapRect(ABox);
        // Tested after mapping: a box of 500 x 0 at (100, 200) becomes the line from (100, 200) to
        // (600, 200).
        if (box.width() == 0 || box.height() == 0)
            Lines.push_back(QLineF(box.topLeft(), box.bottomRight()));
        else
            Rects.push_back(box);
    }

    std::vector<TRecordedText> Texts;
    std::vector<QRectF> Rects;
    std::vector<QLineF> Lines;
    std::vector<QRectF> Images;
};

class TRecordingDevice : public QPaintDevice {
public:
    static constexpr int Dpi = 254;
    TRecordingDevice(int AWidth = 2100, int AHeight = 2970) : FWidth(AWidth), FHeight(AHeight) {}
    QPaintEngine *paintEngine() const override { return &FEngine; }
    TRecordingEngine &Engine() const { return FEngine; }

    // The first text that equals AText; null when none does.
    const TRecordedText *Find(const QString &AText) const
    {
        for (const TRecordedText &t : FEngine.Texts)
            if (t.Text == AText)
                return &t;
        return nullptr;
    }
    std::vector<QString> TextsInOrder() const
    {
        std::vector<QString> result;
        for (const TRecordedText &t : FEngine.Texts)
            result.push_back(t.Text);
        return result;
    }

protected:
    int metric(PaintDeviceMetric AMetric) const override
    {
        switch (AMetric) {
        case PdmWidth:
            return FWidth;
        case PdmHeight:
            return FHeight;
        case PdmWidthMM:
            // Integer division drops a part of a millimetre: 2100 gives 210, and so does 2105.
            return FWidth / 10;
        case PdmHeightMM:
            return FHeight / 10;
        case PdmNumColors:
            return 1 << 24;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return Dpi;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    int FWidth;
    int FHeight;
    // Mutable because paintEngine() is const in QPaintDevice yet must return a pointer that can be
    // drawn through.
    mutable TRecordingEngine FEngine;
};
