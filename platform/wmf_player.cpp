/*
 * Checks the bytes of a Windows metafile and replays its drawing records through a QPainter.
 * TMetafile::LoadFromBytes validates the headers and the length of each record up to the end
 * record, then keeps the bytes and a list of references into them. Play hands those references, in
 * file order, to a new TPlayer, which reads parameters without bounds checks and so depends on
 * that validation. TPlayer keeps the drawing state the records change, a table of objects that
 * records address by slot number, and a stack of saved states. Coordinates pass through its Map
 * from the metafile's window to the target rectangle.
 */
#include "platform/wmf_player.h"

#include "archive/streams.h"
#include "platform/arc_geometry.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <queue>

namespace {

// Record functions.
constexpr quint16 META_EOF = 0x0000;
constexpr quint16 META_SAVEDC = 0x001E;
constexpr quint16 META_SETBKMODE = 0x0102;
constexpr quint16 META_SETPOLYFILLMODE = 0x0106;
constexpr quint16 META_RESTOREDC = 0x0127;
constexpr quint16 META_SELECTOBJECT = 0x012D;
constexpr quint16 META_DELETEOBJECT = 0x01F0;
constexpr quint16 META_SETBKCOLOR = 0x0201;
constexpr quint16 META_SETWINDOWORG = 0x020B;
constexpr quint16 META_SETWINDOWEXT = 0x020C;
constexpr quint16 META_LINETO = 0x0213;
constexpr quint16 META_MOVETO = 0x0214;
constexpr quint16 META_CREATEPENINDIRECT = 0x02FA;
constexpr quint16 META_CREATEFONTINDIRECT = 0x02FB;
constexpr quint16 META_CREATEBRUSHINDIRECT = 0x02FC;
constexpr quint16 META_POLYGON = 0x0324;
constexpr quint16 META_POLYLINE = 0x0325;
constexpr quint16 META_ELLIPSE = 0x0418;
constexpr quint16 META_RECTANGLE = 0x041B;
constexpr quint16 META_POLYPOLYGON = 0x0538;
constexpr quint16 META_ROUNDRECT = 0x061C;
constexpr quint16 META_PATBLT = 0x061D;
constexpr quint16 META_ARC = 0x0817;
constexpr quint16 META_PIE = 0x081A;
constexpr quint16 META_CHORD = 0x0830;
// Records that make an object without a use for it here.
constexpr quint16 META_CREATEPALETTE = 0x00F7;
constexpr quint16 META_DIBCREATEPATTERNBRUSH = 0x0142;
constexpr quint16 META_CREATEPATTERNBRUSH = 0x01F9;
constexpr quint16 META_CREATEREGION = 0x06FF;

constexpr quint32 PlaceableKey = 0x9AC6CDD7;
// These sizes are in bytes, while the file counts in 16-bit words, hence the halving and doubling
// in LoadFromBytes: the header of 18 bytes states its own size as 9.
constexpr int PlaceableSize = 22;
constexpr int HeaderSize = 18;
constexpr int RecordHeaderSize = 6;
constexpr int MaxObjects = 65536; // object indexes are 16-bit
constexpr int MaxSavedStates = 1024;
constexpr double MaxPenWidth = 32767;

// Pen styles, brush styles, hatches, modes and raster operations.
constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5;
// A pen style packs three choices, which MakePen masks apart: the dash pattern in the low four
// bits, the cap in 0x0F00 and the join in 0xF000. So 0x1201 is a dashed pen with flat caps and
// bevelled joins; zero bits mean round.
constexpr int PS_ENDCAP_SQUARE = 0x0100, PS_ENDCAP_FLAT = 0x0200;
constexpr int PS_JOIN_BEVEL = 0x1000, PS_JOIN_MITER = 0x2000;
constexpr int BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2;
constexpr int ALTERNATE = 1;
constexpr int OPAQUE = 2;
constexpr quint32 PATCOPY = 0x00F00021, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;

[[noreturn]] void Invalid(const char *AWhat)
{
    throw EInvalidGraphic(QStringLiteral("Metafile is not valid: %1.").arg(QLatin1String(AWhat)));
}

[[noreturn]] void InvalidRecord(qsizetype AOffset, const char *AWhat)
{
    throw EInvalidGraphic(
        QStringLiteral("Metafile is not valid: the record at byte %1 %2.").arg(AOffset).arg(QLatin1String(AWhat)));
}

// Puts the low byte first whatever the machine's byte order: 0x34 0x12 gives 0x1234. The casts to
// uchar matter where char is signed, as a byte of 0xFF would otherwise turn into -1 and set all
// the high bits. The caller must know that both bytes exist.
quint16 U16(const QByteArray &AData, qsizetype AAt)
{
    return static_cast<quint16>(static_cast<uchar>(AData[AAt]) | (static_cast<uchar>(AData[AAt + 1]) << 8));
}

qint16 I16(const QByteArray &AData, qsizetype AAt)
{
    return static_cast<qint16>(U16(AData, AAt));
}

quint32 U32(const QByteArray &AData, qsizetype AAt)
{
    return U16(AData, AAt) | (quint32(U16(AData, AAt + 2)) << 16);
}

// The parameters of one record, read by 16-bit word.
class TParams {
public:
    // AOffset is the first byte after the record's header. Metafile records store their parameters
    // last to first, so for a point word 0 is y and word 1 is x. The data is held by reference and
    // must outlive this object.
    TParams(const QByteArray &AData, qint32 AOffset) : FData(AData), FOffset(AOffset) {}
    qint16 I(int AWord) const { return I16(FData, FOffset + 2 * AWord); }
    quint16 U(int AWord) const { return U16(FData, FOffset + 2 * AWord); }
    // A COLORREF: red, green, blue and a flags byte.
    QColor Color(int AWord) const
    {
        const qsizetype at = FOffset + 2 * AWord;
        return QColor(static_cast<uchar>(FData[at]), static_cast<uchar>(FData[at + 1]),
                      static_cast<uchar>(FData[at + 2]));
    }

private:
    const QByteArray &FData;
    qint32 FOffset;
};

// The parameter bytes a record of a played kind needs at least, given its
// parameters; -1 for a negative count; 0 for kinds that are skipped.
qint64 NeededLength(quint16 AFunction, const QByteArray &AData, qint32 AOffset, qint32 ALength)
{
    // TPlayer::Record must not read a word beyond the length given here, because its readers do
    // not check. A kind of record that is newly played needs its case here too.
    switch (AFunction) {
    case META_SETBKMODE:
    case META_SETPOLYFILLMODE:
    case META_SELECTOBJECT:
    case META_DELETEOBJECT:
    case META_RESTOREDC:
        return 2;
    case META_SETBKCOLOR:
    case META_SETWINDOWORG:
    case META_SETWINDOWEXT:
    case META_MOVETO:
    case META_LINETO:
        return 4;
    case META_CREATEBRUSHINDIRECT:
    case META_RECTANGLE:
    case META_ELLIPSE:
        return 8;
    case META_CREATEPENINDIRECT:
        return 10;
    case META_ROUNDRECT:
    case META_PATBLT:
        return 12;
    case META_ARC:
    case META_PIE:
    case META_CHORD:
        return 16;
    case META_POLYGON:
    case META_POLYLINE: {
        // The count itself is missing; asking for its 2 bytes makes the caller refuse the record
        // before the count is read.
        if (ALength < 2)
            return 2;
        const qint16 count = I16(AData, AOffset);
        // A count of 3 needs 2 + 4 * 3 = 14 bytes.
        return count < 0 ? -1 : 2 + 4 * qint64(count);
    }
    case META_POLYPOLYGON: {
        if (ALength < 2)
            return 2;
        // The layout is the number of polygons, one point count for each, then all the points. Two
        // polygons of 3 and 4 points need 2 + 4 + 12 + 16 = 34 bytes.
        const qint64 polygons = U16(AData, AOffset);
        qint64 needed = 2 + 2 * polygons;
        // The point counts have to fit before they are added up, or the loop would read past the
        // record. The sum is 64-bit because 65535 polygons of 65535 points would come to some 17
        // thousand million bytes.
        if (needed > ALength)
            return needed;
        for (qint64 i = 0; i < polygons; ++i)
            needed += 4 * qint64(U16(AData, AOffset + 2 + 2 * i));
        return needed;
    }
    default:
        return 0;
    }
}

// Each of these records takes a slot in the object table, even when nothing here draws with the
// object. Leaving one out would shift the slot numbers that later select and delete records use.
bool CreatesObject(quint16 AFunction)
{
    switch (AFunction) {
    case META_CREATEPENINDIRECT:
    case META_CREATEBRUSHINDIRECT:
    case META_CREATEFONTINDIRECT:
    case META_CREATEPALETTE:
    case META_CREATEPATTERNBRUSH:
    case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEREGION:
        return true;
    default:
        return false;
    }
}

int MulDivRounded(int ANumber, int ANumerator, int ADenominator)
{
    // Adding half the denominator rounds to the nearest for values that are not negative: 1000
    // units at 1440 to the inch give (96000 + 720) / 1440 = 67 pixels.
    return static_cast<int>((qint64(ANumber) * ANumerator + ADenominator / 2) / ADenominator);
}

// Playing -----------------------------------------------------------------

struct TPenSpec {
    bool Null = false;
    int Style = PS_SOLID;
    int Width = 0; // logical units; 0 is one pixel
    QColor Color = Qt::black;
};

struct TBrushSpec {
    int Style = BS_SOLID;
    int Hatch = 0;
    QColor Color = Qt::white;
};

// One slot of the object table. None marks an empty slot; Other holds the place of an object that
// is numbered but not drawn with.
struct TObject {
    enum TKind { None, Pen, Brush, Other } Kind = None;
    TPenSpec PenSpec;
    TBrushSpec BrushSpec;
};

// What META_SAVEDC copies and META_RESTOREDC brings back. The pen and brush are held by value, so
// deleting an object that is still selected does not change the drawing. The object table is not
// part of it and is unaffected by a restore.
struct TState {
    QPoint WindowOrg;
    QPoint WindowExt;
    // While false the scale is 1; once true, neither part of WindowExt is zero, so ScaleX and
    // ScaleY can divide by it.
    bool HasWindowExt = false;
    TPenSpec Pen;
    TBrushSpec Brush;
    Qt::FillRule FillRule = Qt::OddEvenFill;
    bool OpaqueBackground = true;
    QColor BackgroundColor = Qt::white;
    QPoint Position;
};

// Carries out the records of one playing. Start comes before the first Record, since it sets up
// the window and the slots. The painter and the data are references and must outlive the player.
class TPlayer {
public:
    TPlayer(QPainter &APainter, const QRectF &ATarget, const QByteArray &AData)
        : FPainter(APainter), FTarget(ATarget), FData(AData)
    {
    }

    void Start(const QRect &AFrame, bool AHasFrame, int AObjectCount)
    {
        // The slots the header announces all start empty, and the queue gives out the smallest
        // index first, so objects are numbered 0, 1, 2 in the order they are made.
        FObjects.resize(static_cast<size_t>(AObjectCount));
        for (int i = 0; i < AObjectCount; ++i)
            FFreeSlots.push(i);
        FState.WindowOrg = AFrame.topLeft();
        if (AHasFrame) {
            FState.WindowExt = QPoint(AFrame.width(), AFrame.height());
            FState.HasWindowExt = true;
        }
    }

    void Record(quint16 AFunction, qint32 AOffset);

private:
    double ScaleX() const { return FState.HasWindowExt ? FTarget.width() / FState.WindowExt.x() : 1.0; }
    double ScaleY() const { return FState.HasWindowExt ? FTarget.height() / FState.WindowExt.y() : 1.0; }
    QPointF Map(int AX, int AY) const
    {
        // With a target 200 wide at 10, and a window 100 wide starting at 20, x = 70 lands at 10 +
        // 50 * 2 = 110. A negative extent gives a negative scale and mirrors that axis.
        return QPointF(FTarget.left() + (AX - FState.WindowOrg.x()) * ScaleX(),
                       FTarget.top() + (AY - FState.WindowOrg.y()) * ScaleY());
    }
    QRectF MapRect(int ALeft, int ATop, int ARight, int ABottom) const
    {
        // Mirroring or swapped corners would give a negative width or height; normalised, the box
        // can be inset and tested for size.
        return QRectF(Map(ALeft, ATop), Map(ARight, ABottom)).normalized();
    }
    double PenWidth() const;
    QPen MakePen() const;
    QBrush MakeBrush() const;
    void CreateObject(const TObject &AObject);
    // Fills with the brush and outlines with the pen.
    void DrawShape(const QPainterPath &APath);
    // A box shape whose outline lies inside its box, as the system draws
    // rectangles and ellipses.
    QRectF InsideBox(const QRectF &ABox) const;
    void DrawArcShape(quint16 AFunction, const TParams &AParams);
    QPolygonF Points(qint32 AAt, int ACount) const;

    QPainter &FPainter;
    QRectF FTarget;
    const QByteArray &FData;
    std::vector<TObject> FObjects;
    // The empty slots below FObjects.size(), lowest on top.
    std::priority_queue<int, std::vector<int>, std::greater<int>> FFreeSlots;
    TState FState;
    std::vector<TState> FSaved;
};

// The pen's width in the target's units, scaled by the horizontal scale alone: 3 at a scale of 2
// is 6. Width 0 counts as 1 here so that InsideBox still makes room for the line, while MakePen
// passes 0 to QPen, which draws it one pixel wide at any scale.
double TPlayer::PenWidth() const
{
    if (FState.Pen.Width == 0)
        return 1.0;
    // A wider pen would cover far more than any picture; QPen refuses it.
    return std::min(std::abs(FState.Pen.Width * ScaleX()), MaxPenWidth);
}

QPen TPlayer::MakePen() const
{
    if (FState.Pen.Null)
        return QPen(Qt::NoPen);
    QPen pen(FState.Pen.Color);
    pen.setWidthF(FState.Pen.Width == 0 ? 0.0 : PenWidth());
    switch (FState.Pen.Style & 0x0F) {
    case PS_DASH:
        pen.setStyle(Qt::DashLine);
        break;
    case PS_DOT:
        pen.setStyle(Qt::DotLine);
        break;
    case PS_DASHDOT:
        pen.setStyle(Qt::DashDotLine);
        break;
    case PS_DASHDOTDOT:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    default:
        pen.setStyle(Qt::SolidLine);
        break;
    }
    const int cap = FState.Pen.Style & 0x0F00;
    pen.setCapStyle(cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : cap == PS_ENDCAP_FLAT ? Qt::FlatCap : Qt::RoundCap);
    const int join = FState.Pen.Style & 0xF000;
    pen.setJoinStyle(join == PS_JOIN_BEVEL ? Qt::BevelJoin : join == PS_JOIN_MITER ? Qt::MiterJoin : Qt::RoundJoin);
    return pen;
}

QBrush TPlayer::MakeBrush() const
{
    switch (FState.Brush.Style) {
    case BS_NULL:
        return QBrush(Qt::NoBrush);
    case BS_HATCHED: {
        static constexpr Qt::BrushStyle Hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                     Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        // The hatch number comes straight from the file and indexes the table, so a value outside
        // 0 to 5 must not reach it; such a brush paints solid in its colour.
        const int hatch = FState.Brush.Hatch;
        return QBrush(FState.Brush.Color, hatch >= 0 && hatch < 6 ? Hatches[hatch] : Qt::SolidPattern);
    }
    default:
        // Solid, and the pattern kinds, whose pictures are not read: their colour.
        return QBrush(FState.Brush.Color);
    }
}

void TPlayer::CreateObject(const TObject &AObject)
{
    // The lowest empty slot, as the system fills its object table; a full
    // table of the largest size takes nothing more.
    if (!FFreeSlots.empty()) {
        FObjects[static_cast<size_t>(FFreeSlots.top())] = AObject;
        FFreeSlots.pop();
    } else if (FObjects.size() < static_cast<size_t>(MaxObjects)) {
        // A file may make more objects than its header announces; the table then grows by one
        // slot, and the new object gets the next number.
        FObjects.push_back(AObject);
    }
}

// Qt paints only the lines of a hatch and leaves the gaps alone. In opaque mode the background
// colour is therefore laid down first; filled afterwards, it would cover the hatch.
void TPlayer::DrawShape(const QPainterPath &APath)
{
    if (FState.Brush.Style == BS_HATCHED && FState.OpaqueBackground)
        FPainter.fillPath(APath, FState.BackgroundColor);
    FPainter.setPen(MakePen());
    FPainter.setBrush(MakeBrush());
    FPainter.drawPath(APath);
}

QRectF TPlayer::InsideBox(const QRectF &ABox) const
{
    if (FState.Pen.Null)
        return ABox;
    // A line is centred on its path, so the box moves in by half the pen: a pen of 4 turns 20 x 10
    // into 16 x 6. The limit of half the box lets a thick pen shrink it to nothing but not turn it
    // inside out.
    const double half = std::min({PenWidth() / 2, ABox.width() / 2, ABox.height() / 2});
    return ABox.adjusted(half, half, -half, -half);
}

QPolygonF TPlayer::Points(qint32 AAt, int ACount) const
{
    QPolygonF points;
    points.reserve(ACount);
    // Points in a list are stored x first and then y, the reverse of single parameters, at four
    // bytes each.
    for (int i = 0; i < ACount; ++i)
        points << Map(I16(FData, AAt + 4 * i), I16(FData, AAt + 4 * i + 2));
    return points;
}

void TPlayer::DrawArcShape(quint16 AFunction, const TParams &AParams)
{
    // yEnd, xEnd, yStart, xStart, bottom, right, top, left
    const QRectF box = InsideBox(MapRect(AParams.I(7), AParams.I(6), AParams.I(5), AParams.I(4)));
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const TArcAngles angles = ArcAngles(box, Map(AParams.I(3), AParams.I(2)), Map(AParams.I(1), AParams.I(0)));
    QPainterPath path;
    // A pie starts at the centre, and arcTo adds the line out to the arc. The other two begin on
    // the arc itself: a chord is closed by the line between its ends, while an arc stays open and
    // is only stroked, without the brush.
    if (AFunction == META_PIE) {
        path.moveTo(box.center());
        path.arcTo(box, angles.Start, angles.Span);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, angles.Start);
        path.arcTo(box, angles.Start, angles.Span);
        if (AFunction == META_CHORD)
            path.closeSubpath();
    }
    if (AFunction == META_ARC)
        FPainter.strokePath(path, MakePen());
    else
        DrawShape(path);
}

// Plays one record whose parameters begin at AOffset. Its length is not passed because
// NeededLength has already covered what each case reads. A kind without a case is passed over,
// apart from taking a slot when it makes an object.
void TPlayer::Record(quint16 AFunction, qint32 AOffset)
{
    const TParams p(FData, AOffset);
    switch (AFunction) {
    case META_SETWINDOWORG:
        FState.WindowOrg = QPoint(p.I(1), p.I(0));
        break;
    case META_SETWINDOWEXT:
        // An extent of zero would map everything onto one line: refused.
        if (p.I(0) != 0 && p.I(1) != 0) {
            FState.WindowExt = QPoint(p.I(1), p.I(0));
            FState.HasWindowExt = true;
        }
        break;
    case META_SETBKMODE:
        FState.OpaqueBackground = p.U(0) == OPAQUE;
        break;
    case META_SETBKCOLOR:
        FState.BackgroundColor = p.Color(0);
        break;
    case META_SETPOLYFILLMODE:
        FState.FillRule = p.U(0) == ALTERNATE ? Qt::OddEvenFill : Qt::WindingFill;
        break;
    case META_SAVEDC:
        // The cap bounds the memory a file can claim by saving again and again without restoring.
        if (FSaved.size() < MaxSavedStates)
            FSaved.push_back(FState);
        break;
    case META_RESTOREDC: {
        // Negative: that many levels back; positive: that saved level.
        const int level = p.I(0);
        const qint64 depth = static_cast<qint64>(FSaved.size());
        // With 3 states saved, level -1 gives index 2, the latest, and level 1 gives index 0, the
        // first. Level 0 and levels outside the stack change nothing.
        const qint64 target = level < 0 ? depth + level : qint64(level) - 1;
        if (level != 0 && target >= 0 && target < depth) {
            // Copied before the resize, which removes this state together with those saved after
            // it.
            FState = FSaved[static_cast<size_t>(target)];
            FSaved.resize(static_cast<size_t>(target));
        }
        break;
    }
    case META_CREATEPENINDIRECT: {
        TObject object;
        object.Kind = TObject::Pen;
        object.PenSpec.Style = p.U(0);
        // Only the low four bits decide, so a null pen stays null whatever cap or join bits come
        // with it.
        object.PenSpec.Null = (object.PenSpec.Style & 0x0F) == PS_NULL;
        // The width is stored as a point, of which only x is used; word 2, its y, is skipped, and
        // so the colour starts at word 3.
        object.PenSpec.Width = std::abs(int(p.I(1)));
        object.PenSpec.Color = p.Color(3);
        CreateObject(object);
        break;
    }
    case META_CREATEBRUSHINDIRECT: {
        TObject object;
        object.Kind = TObject::Brush;
        object.BrushSpec.Style = p.U(0);
        object.BrushSpec.Color = p.Color(1);
        object.BrushSpec.Hatch = p.U(3);
        CreateObject(object);
        break;
    }
    case META_SELECTOBJECT: {
        const size_t index = p.U(0);
        // An index beyond the table, an empty slot or an object of kind Other leaves the present
        // pen and brush selected.
        if (index < FObjects.size()) {
            if (FObjects[index].Kind == TObject::Pen)
                FState.Pen = FObjects[index].PenSpec;
            else if (FObjects[index].Kind == TObject::Brush)
                FState.Brush = FObjects[index].BrushSpec;
        }
        break;
    }
    case META_DELETEOBJECT: {
        const size_t index = p.U(0);
        // The test for None keeps a slot that is deleted twice from entering the queue twice,
        // which would later give two objects the same slot.
        if (index < FObjects.size() && FObjects[index].Kind != TObject::None) {
            FObjects[index] = TObject();
            FFreeSlots.push(static_cast<int>(index));
        }
        break;
    }
    case META_MOVETO:
        FState.Position = QPoint(p.I(1), p.I(0));
        break;
    case META_LINETO: {
        const QPoint to(p.I(1), p.I(0));
        if (!FState.Pen.Null) {
            FPainter.setPen(MakePen());
            FPainter.drawLine(Map(FState.Position.x(), FState.Position.y()), Map(to.x(), to.y()));
        }
        // The position moves on even with a null pen, so that the next line starts where the file
        // expects.
        FState.Position = to;
        break;
    }
    case META_POLYGON:
    case META_POLYLINE: {
        const int count = p.I(0);
        if (count < 2)
            break;
        QPainterPath path;
        path.setFillRule(FState.FillRule);
        path.addPolygon(Points(AOffset + 2, count));
        if (AFunction == META_POLYGON) {
            path.closeSubpath();
            DrawShape(path);
        } else if (!FState.Pen.Null) {
            FPainter.strokePath(path, MakePen());
        }
        break;
    }
    case META_POLYPOLYGON: {
        const int polygons = p.U(0);
        // All the polygons share one path so that the fill rule works across them: with the
        // odd-even rule, one lying inside another leaves a hole.
        QPainterPath path;
        path.setFillRule(FState.FillRule);
        // The points start after the number of polygons and their counts, so for 2 polygons at
        // AOffset + 6.
        qint32 at = AOffset + 2 + 2 * polygons;
        for (int i = 0; i < polygons; ++i) {
            const int count = p.U(1 + i);
            if (count >= 2) {
                path.addPolygon(Points(at, count));
                path.closeSubpath();
            }
            // Also done for a polygon too small to draw; otherwise the following ones would read
            // their points from the wrong place.
            at += 4 * count;
        }
        DrawShape(path);
        break;
    }
    case META_RECTANGLE:
    case META_ELLIPSE: {
        // bottom, right, top, left
        const QRectF box = InsideBox(MapRect(p.I(3), p.I(2), p.I(1), p.I(0)));
        QPainterPath path;
        if (AFunction == META_RECTANGLE)
            path.addRect(box);
        else
            path.addEllipse(box);
        DrawShape(path);
        break;
    }
    case META_ROUNDRECT: {
        // corner height, corner width, bottom, right, top, left
        const QRectF box = InsideBox(MapRect(p.I(5), p.I(4), p.I(3), p.I(2)));
        // The record gives the full width and height of the corner's ellipse and Qt wants radii: a
        // corner width of 20 at a scale of 2 gives a radius of 20, held to half the box.
        const double rx = std::abs(p.I(1) * ScaleX()) / 2;
        const double ry = std::abs(p.I(0) * ScaleY()) / 2;
        QPainterPath path;
        path.addRoundedRect(box, std::min(rx, box.width() / 2), std::min(ry, box.height() / 2));
        DrawShape(path);
        break;
    }
    case META_ARC:
    case META_PIE:
    case META_CHORD:
        DrawArcShape(AFunction, p);
        break;
    case META_PATBLT: {
        // raster operation (low word first), height, width, y, x
        const quint32 rop = p.U(0) | (quint32(p.U(1)) << 16);
        // Given as a corner and a size: x = 10 and width = 30 reach from 10 to 40 before mapping.
        // The pen plays no part, so the box is not inset, and raster operations other than the
        // three below draw nothing.
        const QRectF box = MapRect(p.I(5), p.I(4), p.I(5) + p.I(3), p.I(4) + p.I(2));
        if (rop == PATCOPY)
            FPainter.fillRect(box, MakeBrush());
        else if (rop == BLACKNESS)
            FPainter.fillRect(box, Qt::black);
        else if (rop == WHITENESS)
            FPainter.fillRect(box, Qt::white);
        break;
    }
    default:
        if (CreatesObject(AFunction)) {
            TObject object;
            object.Kind = TObject::Other;
            CreateObject(object);
        }
        break;
    }
}

} // namespace

void TMetafile::Clear()
{
    FData.clear();
    FRecords.clear();
    FObjectCount = 0;
    FPlaceable = false;
    FFrame = QRect();
    FWidth = 0;
    FHeight = 0;
}

void TMetafile::LoadFromStream(TStream &AStream)
{
    // Reads from the stream's present position to its end. A position past the end gives a
    // negative count, which is taken as no bytes and so as an empty metafile.
    const qint64 count = AStream.Size() - AStream.Position();
    if (count > MaxSize) {
        Clear();
        Invalid("the file is larger than 16 MB");
    }
    QByteArray bytes(static_cast<qsizetype>(std::max<qint64>(count, 0)), '\0');
    if (!bytes.isEmpty())
        AStream.ReadBuffer(bytes.data(), bytes.size());
    LoadFromBytes(bytes);
}

void TMetafile::LoadFromBytes(const QByteArray &AData)
{
    // Emptied first, and the members are filled only after the whole file has passed, so an error
    // on the way leaves an empty metafile and not a half-loaded one.
    Clear();
    if (AData.isEmpty())
        return;
    if (AData.size() > MaxSize)
        Invalid("the file is larger than 16 MB");
    const qsizetype size = AData.size();
    qsizetype pos = 0;
    bool placeable = false;
    QRect frame;
    bool hasFrame = false;
    int width = 0;
    int height = 0;

    if (size >= 4 && U32(AData, 0) == PlaceableKey) {
        if (size < PlaceableSize)
            Invalid("the file is too short for its header");
        // The exclusive or of the ten words in bytes 0 to 19 must equal the word at byte 20.
        quint16 checksum = 0;
        for (int i = 0; i < 10; ++i)
            checksum ^= U16(AData, 2 * i);
        if (checksum != U16(AData, 20))
            Invalid("the placeable header's checksum does not match");
        const int inch = U16(AData, 14);
        if (inch == 0)
            Invalid("the placeable header gives no resolution");
        const int left = I16(AData, 6), top = I16(AData, 8), right = I16(AData, 10), bottom = I16(AData, 12);
        placeable = true;
        if (right != left && bottom != top) {
            // The frame keeps the signs of its width and height, so that a mirrored picture plays
            // mirrored; the size in pixels, at 96 to the inch, is made positive.
            frame = QRect(left, top, right - left, bottom - top);
            hasFrame = true;
            width = MulDivRounded(std::abs(right - left), 96, inch);
            height = MulDivRounded(std::abs(bottom - top), 96, inch);
        }
        pos = PlaceableSize;
    }

    if (size - pos < HeaderSize)
        Invalid("the file is too short for its header");
    const quint16 type = U16(AData, pos);
    const quint16 headerWords = U16(AData, pos + 2);
    if ((type != 1 && type != 2) || headerWords != HeaderSize / 2)
        Invalid("the header is not a metafile header");
    const int objectCount = U16(AData, pos + 10);
    pos += HeaderSize;

    std::vector<TRecordRef> records;
    bool windowOrgSeen = false, windowExtSeen = false;
    QPoint windowOrg, windowExt;
    // Stops at the end record or where the data ends, so a file without an end record is accepted.
    while (pos < size) {
        if (size - pos < RecordHeaderSize)
            InvalidRecord(pos, "is cut off");
        const quint32 words = U32(AData, pos);
        const quint16 function = U16(AData, pos + 4);
        // The length includes the record's own 3 header words. A length of 0 would otherwise leave
        // the position where it is and the loop would not end.
        if (words < RecordHeaderSize / 2)
            InvalidRecord(pos, "is shorter than its own header");
        // Doubled in 64 bits, since a 32-bit length from the file could overflow and appear to
        // fit.
        if (qint64(words) * 2 > size - pos)
            InvalidRecord(pos, "runs past the end of the file");
        const auto offset = static_cast<qint32>(pos + RecordHeaderSize);
        const auto length = static_cast<qint32>(qint64(words) * 2 - RecordHeaderSize);
        const qint64 needed = NeededLength(function, AData, offset, length);
        if (needed < 0)
            InvalidRecord(pos, "has a negative count");
        if (needed > length)
            InvalidRecord(pos, "is too short for its contents");
        if (function == META_EOF)
            break;
        // The first origin and the first extent without a zero are noted as a possible frame; the
        // records themselves are still kept and played.
        if (function == META_SETWINDOWORG && !windowOrgSeen) {
            windowOrg = QPoint(I16(AData, offset + 2), I16(AData, offset));
            windowOrgSeen = true;
        } else if (function == META_SETWINDOWEXT && !windowExtSeen && I16(AData, offset) != 0 &&
                   I16(AData, offset + 2) != 0) {
            windowExt = QPoint(I16(AData, offset + 2), I16(AData, offset));
            windowExtSeen = true;
        }
        records.push_back(TRecordRef{function, offset, length});
        pos += qint64(words) * 2;
    }

    // Without a placeable header the file states no resolution, so one window unit counts as one
    // pixel.
    if (!placeable && windowExtSeen) {
        frame = QRect(windowOrg.x(), windowOrg.y(), windowExt.x(), windowExt.y());
        hasFrame = true;
        width = std::abs(windowExt.x());
        height = std::abs(windowExt.y());
    }

    FData = AData;
    FRecords = std::move(records);
    FObjectCount = objectCount;
    FPlaceable = placeable;
    FFrame = hasFrame ? frame : QRect();
    FWidth = width;
    FHeight = height;
}

void TMetafile::Play(QPainter &APainter, const QRectF &ATarget) const
{
    if (Empty())
        return;
    APainter.save();
    // Intersecting keeps any clip the painter already has; the save and restore around the playing
    // give the caller back its pen, brush and clip.
    APainter.setClipRect(ATarget.normalized(), Qt::IntersectClip);
    TPlayer player(APainter, ATarget, FData);
    // Compared with zero rather than tested with isEmpty, which would also reject the negative
    // sizes of a mirrored frame.
    const bool hasFrame = FFrame.width() != 0 && FFrame.height() != 0;
    player.Start(FFrame, hasFrame, FObjectCount);
    for (const TRecordRef &record : FRecords)
        player.Record(record.Function, record.Offset);
    APainter.restore();
}
