// The metafile player: files written by the test writer, played onto an
// image and read back pixel by pixel; sizes; malformed files.
#include "wmf_test_writer.h"

#include "archive/streams.h"
#include "platform/wmf_player.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The alpha byte is 0xFF because pixels of an RGB32 image read back as opaque, and the tests
// compare the whole value.
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Green = 0xFF00FF00;
constexpr QRgb Blue = 0xFF0000FF;

// Style numbers as Windows GDI defines them, written out so that the tests need no Windows header.
// A null pen draws no outline and a null brush no filling.
constexpr int PS_SOLID = 0, PS_NULL = 5;
constexpr int BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2;

// Plays the bytes onto a white image of ASize, over ATarget (the whole
// image when empty).
QImage Played(const QByteArray &ABytes, QSize ASize = QSize(100, 100), QRect ATarget = QRect())
{
    // A malformed file throws here, before a painter exists, so callers of this helper pass files
    // that load.
    TMetafile metafile;
    metafile.LoadFromBytes(ABytes);
    QImage image(ASize, QImage::Format_RGB32);
    image.fill(White);
    QPainter painter(&image);
    metafile.Play(painter, ATarget.isNull() ? QRect(QPoint(0, 0), ASize) : ATarget);
    // Painting has to end before the image is returned and its pixels are read.
    painter.end();
    return image;
}

// A file with a null pen in slot 0 and a solid brush of AColor in slot 1.
TTestWmf Filled(QRgb AColor)
{
    // Creation order decides the slots: the pen gets 0 and the brush 1, so the next object a test
    // adds gets 2. These four records also count in the tests that check RecordCount.
    TTestWmf w;
    w.Pen(PS_NULL, 0, 0).Select(0).Brush(BS_SOLID, AColor).Select(1);
    return w;
}

// Gives the refusal's text, or "(loaded)" when nothing was thrown, so that a file accepted by
// mistake shows up as an ordinary mismatch in the table. On refusal it also checks that the
// picture was left empty.
std::string Message(const QByteArray &ABytes)
{
    TMetafile metafile;
    try {
        metafile.LoadFromBytes(ABytes);
    } catch (const EInvalidGraphic &e) {
        EXPECT_TRUE(metafile.Empty());
        return e.what();
    }
    return "(loaded)";
}

} // namespace

TEST(WmfPlayer, SizeComesFromThePlaceableBoxOrTheFirstWindow)
{
    struct TCase {
        const char *Name;
        QByteArray Bytes;
        int Width, Height;
        bool Placeable;
        QRect Frame;
    };
    // A placeable box is converted to 96 pixels per inch: 1440 units at 1440 per inch give 96, and
    // 720 give 48. Without that header the first window extent counts and the later 9 by 9 is
    // ignored. Its height of -30 gives a size of 30, while the frame keeps the sign. With no
    // window at all the size is 0, yet the picture is not empty.
    const TCase cases[] = {
        {"placeable at 1440 per inch", TTestWmf().Bytes(true, QRect(0, 0, 1440, 720), 1440), 96, 48, true,
         QRect(0, 0, 1440, 720)},
        {"placeable at 96 per inch", TTestWmf().Bytes(true, QRect(-10, 5, 30, 20), 96), 30, 20, true,
         QRect(-10, 5, 30, 20)},
        {"first window of the records", TTestWmf().WindowOrg(5, 6).WindowExt(40, -30).WindowExt(9, 9).Bytes(false), 40,
         30, false, QRect(5, 6, 40, -30)},
        {"no window at all", TTestWmf().Rectangle(0, 0, 5, 5).Bytes(false), 0, 0, false, QRect()},
    };
    for (const TCase &c : cases) {
        TMetafile metafile;
        metafile.LoadFromBytes(c.Bytes);
        EXPECT_EQ(metafile.Width(), c.Width) << c.Name;
        EXPECT_EQ(metafile.Height(), c.Height) << c.Name;
        EXPECT_EQ(metafile.Placeable(), c.Placeable) << c.Name;
        EXPECT_EQ(metafile.Frame(), c.Frame) << c.Name;
        EXPECT_FALSE(metafile.Empty()) << c.Name;
    }
}

TEST(WmfPlayer, EmptyBytesGiveAnEmptyPictureThatPlaysNothing)
{
    TMetafile metafile;
    // Filled first, so that loading from an empty stream has something to clear. No bytes at all
    // is not an error, unlike a header that is cut short.
    metafile.LoadFromBytes(Filled(Red).Rectangle(0, 0, 100, 100).Bytes());
    ASSERT_FALSE(metafile.Empty());
    TMemoryStream empty;
    metafile.LoadFromStream(empty);
    EXPECT_TRUE(metafile.Empty());
    EXPECT_EQ(metafile.Width(), 0);
    const QImage image = Played(QByteArray());
    EXPECT_EQ(At(image, 50, 50), White);
}

TEST(WmfPlayer, LoadsFromTheStreamPosition)
{
    const QByteArray file = Filled(Green).Rectangle(0, 0, 100, 100).Bytes();
    TMemoryStream stream(QByteArray("junk") + file);
    // Skips the four bytes of "junk". A loader that went back to the start of the stream would
    // find no valid header.
    stream.SetPosition(4);
    TMetafile metafile;
    metafile.LoadFromStream(stream);
    EXPECT_EQ(metafile.Width(), 100);
    // Pen, select, brush, select and rectangle; the closing record is not counted.
    EXPECT_EQ(metafile.RecordCount(), 5);
}

TEST(WmfPlayer, RectangleWithoutPenFillsItsBoxExactly)
{
    // One unit is one pixel here. The right and bottom edges are exclusive, so the box covers
    // columns 20 to 59 and rows 30 to 69.
    const QImage image = Played(Filled(Red).Rectangle(20, 30, 60, 70).Bytes());
    EXPECT_EQ(At(image, 20, 30), Red);
    EXPECT_EQ(At(image, 59, 69), Red);
    EXPECT_EQ(At(image, 40, 50), Red);
    EXPECT_EQ(At(image, 60, 50), White);
    EXPECT_EQ(At(image, 40, 70), White);
    EXPECT_EQ(At(image, 19, 50), White);
    EXPECT_EQ(At(image, 40, 29), White);
}

TEST(WmfPlayer, OutlineStaysInsideTheBox)
{
    TTestWmf w;
    // A pen of width 0 still draws a line one pixel wide. It has to fall on 20 and 59, the first
    // and last pixels of the box, not on 60.
    w.Pen(PS_SOLID, 0, Black).Select(0).Brush(BS_NULL, 0).Select(1).Rectangle(20, 20, 60, 60);
    const QImage image = Played(w.Bytes());
    EXPECT_EQ(At(image, 20, 40), Black);
    EXPECT_EQ(At(image, 59, 40), Black);
    EXPECT_EQ(At(image, 40, 20), Black);
    EXPECT_EQ(At(image, 40, 59), Black);
    EXPECT_EQ(At(image, 60, 40), White);
    EXPECT_EQ(At(image, 40, 60), White);
    EXPECT_EQ(At(image, 40, 40), White); // no brush
}

TEST(WmfPlayer, PenWidthScalesWithTheWindow)
{
    // A window of 100 units over 200 pixels: a 10-unit pen is 20 pixels wide.
    TTestWmf w;
    // The line is centred on y = 50, which is pixel row 100, so its 20 pixels reach from about 90
    // to 110. Rows 92 and 108 are inside, 86 and 114 outside, each with a margin for rounding.
    w.WindowOrg(0, 0).WindowExt(100, 100).Pen(PS_SOLID, 10, Blue).Select(0).MoveTo(0, 50).LineTo(100, 50);
    const QImage image = Played(w.Bytes(false), QSize(200, 200));
    EXPECT_EQ(At(image, 100, 100), Blue);
    EXPECT_EQ(At(image, 100, 92), Blue);
    EXPECT_EQ(At(image, 100, 108), Blue);
    EXPECT_EQ(At(image, 100, 86), White);
    EXPECT_EQ(At(image, 100, 114), White);
}

TEST(WmfPlayer, WindowMapsOntoTheTargetAndDrawingIsClippedToIt)
{
    // y grows upwards: logical (0..100, 0..100) is the lower left quarter.
    TTestWmf w = Filled(Red);
    // The negative height puts logical y = 200 at the top and 0 at the bottom. With 200 units on
    // 50 pixels, the first rectangle covers x 20 to 45 and y 35 to 60 of the image. The second is
    // far wider and taller than the window, so without clipping it would paint outside the target.
    w.WindowOrg(0, 200).WindowExt(200, -200).Rectangle(0, 0, 100, 100).Rectangle(-500, 150, 500, 1000);
    QImage image = Played(w.Bytes(false), QSize(100, 100), QRect(20, 10, 50, 50));
    EXPECT_EQ(At(image, 30, 50), Red);   // lower left of the target
    EXPECT_EQ(At(image, 55, 40), White); // lower right
    EXPECT_EQ(At(image, 30, 15), Red);   // the wide band at the top
    EXPECT_EQ(At(image, 10, 15), White); // beyond the target's left edge
    EXPECT_EQ(At(image, 30, 5), White);  // above it
    EXPECT_EQ(At(image, 80, 15), White); // beyond its right edge
}

TEST(WmfPlayer, PlaceableBoxIsTheFirstWindow)
{
    // There is no window record, so the box alone supplies the scale: 1000 units on 100 pixels
    // puts the rectangle at 50 to 100.
    const QImage image = Played(Filled(Blue).Rectangle(500, 500, 1000, 1000).Bytes(true, QRect(0, 0, 1000, 1000)));
    EXPECT_EQ(At(image, 75, 75), Blue);
    EXPECT_EQ(At(image, 25, 25), White);
    EXPECT_EQ(At(image, 49, 75), White);
}

TEST(WmfPlayer, FillModeDecidesTheMiddleOfAStar)
{
    struct TCase {
        int Mode;
        QRgb Middle;
    };
    // The star's outline runs twice round its middle. Mode 1 fills where the number of crossings
    // is odd, so the middle stays free; mode 2 fills wherever the outline winds round at all. The
    // top point is enclosed once and filled in both modes.
    for (const TCase c : {TCase{1, White}, TCase{2, Red}}) {
        TTestWmf w = Filled(Red);
        w.FillMode(c.Mode).Polygon({{50, 5}, {79, 95}, {3, 39}, {97, 39}, {21, 95}});
        const QImage image = Played(w.Bytes());
        EXPECT_EQ(At(image, 50, 55), c.Middle) << "mode " << c.Mode;
        EXPECT_EQ(At(image, 50, 15), Red) << "mode " << c.Mode; // the top point
        EXPECT_EQ(At(image, 5, 90), White) << "mode " << c.Mode;
    }
}

TEST(WmfPlayer, PolyPolygonLeavesItsHole)
{
    TTestWmf w = Filled(Green);
    // Both outlines run in the same direction and no fill mode is set, so the hole relies on the
    // default odd-crossings rule and on both outlines being filled as one shape. Filled one after
    // the other, they would cover the middle.
    w.PolyPolygon({{{10, 10}, {90, 10}, {90, 90}, {10, 90}}, {{30, 30}, {70, 30}, {70, 70}, {30, 70}}});
    const QImage image = Played(w.Bytes());
    EXPECT_EQ(At(image, 20, 50), Green);
    EXPECT_EQ(At(image, 80, 50), Green);
    EXPECT_EQ(At(image, 50, 50), White);
    EXPECT_EQ(At(image, 95, 50), White);
}

TEST(WmfPlayer, EllipseAndRoundRectangleKeepTheirCornersFree)
{
    TTestWmf w = Filled(Red);
    w.Ellipse(0, 0, 50, 50).RoundRect(50, 50, 100, 100, 30, 30);
    const QImage image = Played(w.Bytes());
    EXPECT_EQ(At(image, 25, 25), Red);
    EXPECT_EQ(At(image, 2, 2), White);
    EXPECT_EQ(At(image, 25, 2), Red);
    EXPECT_EQ(At(image, 75, 75), Red);
    EXPECT_EQ(At(image, 75, 51), Red);
    // The corner ellipse of 30 by 30 has a radius of 15 and its centre at (65, 65). This point is
    // almost 20 away, so it lies outside the curve, while (75, 51) is on the straight part of the
    // edge.
    EXPECT_EQ(At(image, 51, 51), White);
}

TEST(WmfPlayer, PieRunsCounterclockwiseFromItsStartRadial)
{
    // From 3 o'clock counterclockwise to 12 o'clock: the upper right quarter.
    TTestWmf w = Filled(Blue);
    // The two points are the start and the end of the arc, seen from the centre (50, 50): right of
    // it is 3 o'clock, above it is 12 o'clock. Swapping them selects the remaining part of the
    // circle.
    w.ArcKind(0x081A, QRect(0, 0, 100, 100), QPoint(100, 50), QPoint(50, 0));
    const QImage pie = Played(w.Bytes());
    EXPECT_EQ(At(pie, 75, 25), Blue);
    EXPECT_EQ(At(pie, 25, 25), White);
    EXPECT_EQ(At(pie, 25, 75), White);
    EXPECT_EQ(At(pie, 75, 75), White);

    // The same two points the other way round: three quarters.
    TTestWmf v = Filled(Blue);
    v.ArcKind(0x081A, QRect(0, 0, 100, 100), QPoint(50, 0), QPoint(100, 50));
    const QImage large = Played(v.Bytes());
    EXPECT_EQ(At(large, 75, 25), White);
    EXPECT_EQ(At(large, 25, 25), Blue);
    EXPECT_EQ(At(large, 25, 75), Blue);
    EXPECT_EQ(At(large, 75, 75), Blue);
}

TEST(WmfPlayer, ChordCutsAlongItsRadialPoints)
{
    TTestWmf w = Filled(Red);
    // From 3 o'clock counterclockwise to 9 o'clock is the upper half. The straight cut runs along
    // y = 50.
    w.ArcKind(0x0830, QRect(0, 0, 100, 100), QPoint(100, 50), QPoint(0, 50));
    const QImage image = Played(w.Bytes());
    EXPECT_EQ(At(image, 50, 25), Red);
    EXPECT_EQ(At(image, 50, 75), White);
}

TEST(WmfPlayer, LinesAndPolylinesUseThePen)
{
    TTestWmf w;
    // MoveTo sets the position without drawing and LineTo draws from there, so the separate line
    // starts at (10, 50) and is not joined to the polyline's last point.
    w.Pen(PS_SOLID, 0, Black).Select(0).Polyline({{10, 10}, {90, 10}, {90, 90}}).MoveTo(10, 50).LineTo(50, 50);
    const QImage image = Played(w.Bytes());
    EXPECT_EQ(At(image, 50, 10), Black);
    EXPECT_EQ(At(image, 90, 50), Black);
    EXPECT_EQ(At(image, 30, 50), Black);
    EXPECT_EQ(At(image, 50, 90), White); // a polyline is not closed
    EXPECT_EQ(At(image, 70, 50), White);
}

TEST(WmfPlayer, DeletedSlotsAreReusedLowestFirst)
{
    // The table grows past the header's object count when a file needs more.
    for (const int objects : {8, 0}) {
        TTestWmf w;
        w.Pen(PS_NULL, 0, 0).Select(0);
        // Red takes slot 1 and green slot 2. The first Delete frees slot 1, the second finds it
        // already empty and must do no harm. Blue then goes into slot 1 rather than 3, so
        // Select(1) paints blue and Select(2) still means green.
        w.Brush(BS_SOLID, Red).Brush(BS_SOLID, Green).Delete(1).Delete(1).Brush(BS_SOLID, Blue);
        w.Select(1).Rectangle(0, 0, 50, 100).Select(2).Rectangle(50, 0, 100, 100);
        const QImage image = Played(w.Bytes(true, QRect(0, 0, 100, 100), 96, objects));
        EXPECT_EQ(At(image, 25, 50), Blue) << objects;
        EXPECT_EQ(At(image, 75, 50), Green) << objects;
    }
}

TEST(WmfPlayer, ObjectsOfKindsNotPlayedStillTakeTheirSlot)
{
    // A font (slot 0) and a region (slot 1) before the brush (slot 2).
    TTestWmf w;
    w.Rec(0x02FB, std::vector<int>(9, 0)).Rec(0x06FF, std::vector<int>(11, 0)).Brush(BS_SOLID, Red);
    // Selecting the font or the region must not disturb the drawing, and slot 40 lies far beyond
    // the table of three. If the first two records took no slot, red would be in slot 0 and
    // Select(2) would miss it.
    w.Select(0).Select(1).Select(2).Select(40).Rectangle(0, 0, 100, 100);
    const QImage image = Played(w.Bytes(true, QRect(0, 0, 100, 100), 96, 3));
    EXPECT_EQ(At(image, 50, 50), Red);
}

TEST(WmfPlayer, RecordsOfOtherKindsAreSkipped)
{
    TTestWmf w = Filled(Green);
    // Each skipped record must be stepped over by its own stated size; otherwise the player would
    // lose its place and the rectangle at the end would not be drawn.
    w.Rec(0x0521, {5, 0x6548, 0x6C6C, 0x006F, 10, 10}) // text
        .Rec(0x7777, {1, 2, 3})                        // no such record
        .Rec(0x0F43, std::vector<int>(30, 0xFF))       // a bitmap
        .Rectangle(0, 0, 100, 100);
    const QImage image = Played(w.Bytes());
    EXPECT_EQ(At(image, 50, 50), Green);
}

TEST(WmfPlayer, RestoreDcGoesBackToTheSavedState)
{
    TTestWmf w;
    w.Pen(PS_NULL, 0, 0).Select(0).Brush(BS_SOLID, Red).Brush(BS_SOLID, Blue).Select(1);
    // Red is selected when the state is saved. The moved origin shifts the blue rectangle from x
    // 50..100 to 0..50. Restoring with -1 takes the latest saved state and brings back both the
    // red brush and the old origin, so the next rectangle lands at the lower left.
    w.SaveDC().Select(2).WindowOrg(50, 0).Rectangle(50, 0, 100, 50).RestoreDC(-1).Rectangle(0, 50, 50, 100);
    // A positive number names a saved level counted from the first. The earlier restore emptied
    // the list, so level 1 is the state saved here with red, and the one saved after it with blue
    // is passed over.
    w.SaveDC().Select(2).SaveDC().RestoreDC(1).Rectangle(50, 50, 100, 100);
    w.RestoreDC(-5).RestoreDC(3); // nothing saved that far back
    const QImage image = Played(w.Bytes());
    EXPECT_EQ(At(image, 25, 25), Blue);
    EXPECT_EQ(At(image, 25, 75), Red);
    EXPECT_EQ(At(image, 75, 75), Red);
    // It would be blue if the moved origin had been ignored.
    EXPECT_EQ(At(image, 75, 25), White);
}

TEST(WmfPlayer, PatBltFillsWithTheBrushOrBlackOrWhite)
{
    TTestWmf w;
    w.Brush(BS_SOLID, Green).Select(0);
    // The first operation fills the whole picture with the green brush, then two quarters are
    // overpainted in black and in white, whatever brush is selected.
    w.PatBlt(0, 0, 100, 100, 0x00F00021).PatBlt(0, 0, 50, 50, 0x00000042).PatBlt(50, 0, 50, 50, 0x00FF0062);
    // The quarter stays green, since an operation that needs a source is left out instead of being
    // drawn with the brush.
    w.PatBlt(0, 50, 50, 50, 0x00CC0020); // a copy of a source: no source here
    const QImage image = Played(w.Bytes());
    EXPECT_EQ(At(image, 25, 25), Black);
    EXPECT_EQ(At(image, 75, 25), White);
    EXPECT_EQ(At(image, 25, 75), Green);
    EXPECT_EQ(At(image, 75, 75), Green);
}

TEST(WmfPlayer, HatchedBrushOverAnOpaqueBackground)
{
    struct TCase {
        int BkMode;
        QRgb Gap;
    };
    // With background mode 2 the gaps between the hatch lines take the background colour; with
    // mode 1 they show what was there before, the white image.
    for (const TCase c : {TCase{2, Green}, TCase{1, White}}) {
        TTestWmf w;
        w.BkMode(c.BkMode).BkColor(Green).Pen(PS_NULL, 0, 0).Select(0).Brush(BS_HATCHED, Black, 0).Select(1);
        w.Rectangle(0, 0, 100, 100);
        const QImage image = Played(w.Bytes());
        int black = 0, gap = 0;
        for (int y = 10; y < 30; ++y) {
            const QRgb p = At(image, 50, y);
            black += p == Black;
            gap += p == c.Gap;
        }
        EXPECT_GT(black, 0) << "mode " << c.BkMode;
        // The 20 pixels read down the column must each be exactly black or the gap colour, so
        // blended pixels at the edges of the lines would fail too.
        EXPECT_EQ(black + gap, 20) << "mode " << c.BkMode;
    }
}

TEST(WmfPlayer, RecordsAfterTheClosingRecordAreIgnored)
{
    TTestWmf w = Filled(Red);
    // Text behind the closing record would be refused as a broken record if it were read. The
    // count is therefore the four records of Filled, without the closing one.
    w.Eof().Raw(QByteArray("not a record"));
    TMetafile metafile;
    metafile.LoadFromBytes(w.Bytes());
    EXPECT_EQ(metafile.RecordCount(), 4);
}

TEST(WmfPlayer, MalformedFilesAreRefusedWithWhatIsWrong)
{
    QByteArray badChecksum = TTestWmf().Bytes();
    // The placeable header takes 22 bytes and its last two, from byte 20 on, are the checksum.
    // Flipping a single bit there leaves the other fields intact, so nothing but the checksum can
    // be the reason for refusal.
    badChecksum[20] = char(badChecksum[20] ^ 1);
    QByteArray badType = TTestWmf().Bytes(false);
    // Without a placeable header the type field is the very first word of the file.
    badType[0] = 7;
    struct TCase {
        const char *Name;
        QByteArray Bytes;
        const char *Message;
    };
    // The first record starts at byte 40 behind both headers (22 + 18), or at 18 without the
    // placeable one. A rectangle takes 14 bytes, hence 54. Sizes count 16-bit words and include
    // the three of the record's header, so 0 and 2 are too small. A size of 0xFFFFFFFF words would
    // wrap round if doubled in 32 bits and has to be caught as too long. The polygon's 0xFFFF
    // reads as -1, a negative count, but the poly-polygon's 60000 is unsigned and simply too many
    // points.
    const TCase cases[] = {
        {"short header", TTestWmf().Bytes(false).left(17),
         "Metafile is not valid: the file is too short for its header."},
        {"short placeable header", TTestWmf().Bytes().left(21),
         "Metafile is not valid: the file is too short for its header."},
        {"placeable header alone", TTestWmf().Bytes().left(30),
         "Metafile is not valid: the file is too short for its header."},
        {"checksum", badChecksum, "Metafile is not valid: the placeable header's checksum does not match."},
        {"no resolution", TTestWmf().Bytes(true, QRect(0, 0, 10, 10), 0),
         "Metafile is not valid: the placeable header gives no resolution."},
        {"header type", badType, "Metafile is not valid: the header is not a metafile header."},
        {"record cut off", TTestWmf().Raw(QByteArray("\x05\x00\x00", 3)).Bytes(),
         "Metafile is not valid: the record at byte 40 is cut off."},
        {"record smaller than its header", TTestWmf().Rectangle(0, 0, 1, 1).Rec(0x0418, {1, 2, 3, 4}, 2).Bytes(),
         "Metafile is not valid: the record at byte 54 is shorter than its own header."},
        {"record size zero", TTestWmf().Rec(0x0418, {}, 0).Bytes(false),
         "Metafile is not valid: the record at byte 18 is shorter than its own header."},
        {"record past the end", TTestWmf().Rec(0x0418, {1, 2, 3, 4}, 8).Bytes(),
         "Metafile is not valid: the record at byte 40 runs past the end of the file."},
        {"record size of 4 G words", TTestWmf().Rec(0x0418, {1, 2, 3, 4}, 0xFFFFFFFFLL).Bytes(),
         "Metafile is not valid: the record at byte 40 runs past the end of the file."},
        {"polygon count beyond its points", TTestWmf().Rec(0x0324, {5, 0, 0, 10, 10}).Bytes(),
         "Metafile is not valid: the record at byte 40 is too short for its contents."},
        {"polygon without count", TTestWmf().Rec(0x0325, {}).Bytes(),
         "Metafile is not valid: the record at byte 40 is too short for its contents."},
        {"negative polygon count", TTestWmf().Rec(0x0324, {0xFFFF, 0, 0}).Bytes(),
         "Metafile is not valid: the record at byte 40 has a negative count."},
        {"poly-polygon counts beyond the points", TTestWmf().Rec(0x0538, {2, 1, 60000, 0, 0}).Bytes(),
         "Metafile is not valid: the record at byte 40 is too short for its contents."},
        {"poly-polygon counts cut off", TTestWmf().Rec(0x0538, {9, 1}).Bytes(),
         "Metafile is not valid: the record at byte 40 is too short for its contents."},
        {"short pen", TTestWmf().Rec(0x02FA, {0, 1, 0, 0}).Bytes(),
         "Metafile is not valid: the record at byte 40 is too short for its contents."},
        {"short rectangle", TTestWmf().Rec(0x041B, {1, 2, 3}).Bytes(),
         "Metafile is not valid: the record at byte 40 is too short for its contents."},
        {"short pie", TTestWmf().Rec(0x081A, {1, 2, 3, 4, 5, 6, 7}).Bytes(),
         "Metafile is not valid: the record at byte 40 is too short for its contents."},
        {"short window", TTestWmf().Rec(0x020C, {1}).Bytes(),
         "Metafile is not valid: the record at byte 40 is too short for its contents."},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(Message(c.Bytes), c.Message) << c.Name;
}

TEST(WmfPlayer, AFailedLoadLeavesThePictureEmpty)
{
    TMetafile metafile;
    metafile.LoadFromBytes(Filled(Red).Rectangle(0, 0, 100, 100).Bytes());
    ASSERT_FALSE(metafile.Empty());
    // The polygon claims five points and has none. The headers before it are valid, so the size
    // and the record count have to be cleared again, and the earlier picture does not come back.
    EXPECT_THROW(metafile.LoadFromBytes(TTestWmf().Rec(0x0324, {5}).Bytes()), EInvalidGraphic);
    EXPECT_TRUE(metafile.Empty());
    EXPECT_EQ(metafile.Width(), 0);
    EXPECT_EQ(metafile.RecordCount(), 0);
}

TEST(WmfPlayer, ZeroWindowExtentIsRefusedAndTheOldWindowStays)
{
    TTestWmf w = Filled(Red);
    // The extent of 200 stays in force, so 100 units cover 50 pixels. An extent of 0 would leave
    // nothing to divide by when scaling. The record is dropped as a whole, so its usable height of
    // 50 is not taken over either.
    w.WindowOrg(0, 0).WindowExt(200, 200).WindowExt(0, 50).Rectangle(0, 0, 100, 100);
    const QImage image = Played(w.Bytes(false));
    EXPECT_EQ(At(image, 25, 25), Red);
    EXPECT_EQ(At(image, 75, 75), White);
}

TEST(WmfPlayer, ChangedBytesNeverCrashThePlayer)
{
    // Every byte of a file with each kind of record, changed at random:
    // each result either loads and plays or is refused with EInvalidGraphic.
    TTestWmf w;
    w.WindowOrg(0, 0).WindowExt(100, 100).FillMode(2).Pen(1, 3, Black).Brush(BS_HATCHED, Red, 3).Select(0).Select(1);
    w.Polygon({{1, 1}, {50, 90}, {90, 5}}).PolyPolygon({{{0, 0}, {9, 0}, {9, 9}}, {{20, 20}, {30, 20}, {30, 30}}});
    w.Polyline({{0, 0}, {100, 100}}).Ellipse(5, 5, 60, 60).RoundRect(1, 1, 99, 99, 10, 10).SaveDC().RestoreDC(-1);
    w.ArcKind(0x0817, QRect(0, 0, 50, 50), QPoint(0, 0), QPoint(50, 0)).PatBlt(0, 0, 10, 10, 0x00F00021).Eof();
    const QByteArray original = w.Bytes();
    // The fixed seed makes each run try the same files, since the standard prescribes the
    // generator's output, so a failure can be repeated.
    std::mt19937 random(20240517);
    QImage image(32, 24, QImage::Format_RGB32);
    int loaded = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = original;
        // One to four bytes change in each round. Positions may repeat and a new value may equal
        // the old one, so a round can also leave the file as it was.
        const int changes = 1 + int(random() % 4);
        for (int i = 0; i < changes; ++i)
            bytes[int(random() % bytes.size())] = char(random() & 0xFF);
        // About one file in eight is also cut to a shorter length. That can be 0, which loads as
        // an empty picture and counts as loaded.
        if (random() % 8 == 0)
            bytes.truncate(int(random() % bytes.size()));
        TMetafile metafile;
        try {
            metafile.LoadFromBytes(bytes);
        } catch (const EInvalidGraphic &) {
            // Any other type of exception is not caught here and fails the test.
            continue;
        }
        ++loaded;
        QPainter painter(&image);
        // No pixel is checked, so the image is neither cleared nor read; what matters is that
        // playing returns.
        metafile.Play(painter, QRect(0, 0, 32, 24));
    }
    // Guards the test itself: if nearly all files were refused on loading, Play would hardly be
    // tried.
    EXPECT_GT(loaded, 100);
}
