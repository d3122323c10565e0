// What the grid control paints: the visible cells in their order,
// backgrounds and the current cell, corner marks, frame lines, the
// selection shading, texts by alignment and rotation, and pictures.

#include "views/grid/grid_control.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace DravoGrid;

namespace {

// Records the cells in the order they are filled for painting.
class RecordingGrid : public TCustomDravoGrid {
public:
    // Each pair is column first, then row, and the expected lists below are written the same way
    // round.
    std::vector<std::pair<int, int>> Filled;
    void UpdateCellInformation(TDravoGridCell *cell) override { Filled.emplace_back(cell->Col(), cell->Row()); }
};

// Each test gets a fresh grid of 300 by 200 pixels, already on screen. A test changes cells, calls
// Paint() and then reads single pixels or the ink box from the image it returns.
class GridPaintTest : public ::testing::Test {
protected:
    GridPaintTest()
    {
        // Without scroll bars the cell counts and pixel positions below follow from the size
        // alone, whatever bar width the platform's style has.
        Grid.SetScrollBars(ssNone);
        Grid.resize(300, 200);
        Grid.show();
        // The fatal ASSERT_ macros cannot be used in a constructor, so a failed wait is recorded
        // here and the test body still runs.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Grid));
    }
    // The client area as painted now.
    QImage Paint()
    {
        // Showing or resizing the window may already have painted cells. Clearing first leaves in
        // Filled just the cells of the grab that follows.
        Grid.Filled.clear();
        // One fixed pixel format for each grab lets the tests compare whole images as well as
        // single pixels.
        return Grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static QColor At(const QImage &image, int x, int y) { return QColor(image.pixel(x, y)); }
    // System colours such as clHighlight have no value of their own, so they are looked up in the
    // application's palette before a comparison.
    static QColor Q(TColor c) { return ToQColor(c, QApplication::palette()); }
    // The bounding box of the dark pixels (ink) inside a rectangle.
    static QRect Ink(const QImage &image, const QRect &area)
    {
        // Uniting with a null rectangle gives back the other one, so the first dark pixel starts
        // the box. With no ink the result stays null, which callers test with isNull().
        QRect box;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(image.pixel(x, y)) < 110)
                    box = box.united(QRect(x, y, 1, 1));
        return box;
    }
    TDravoGridCellItem *AddText(int c, int r, const QString &text)
    {
        // The pointer is handed back so that a test can change the item between two paints,
        // without looking it up again.
        TDravoGridCellItem *item = Grid.Cells(c, r)->Items.Add();
        item->Text = text;
        return item;
    }

    RecordingGrid Grid;
};

TEST_F(GridPaintTest, PaintsTheVisibleCellsFixedFirst)
{
    Grid.resize(200, 100);
    Paint();
    // Column 0 and columns 1 to 6 start inside the width, row 0 and rows 1
    // to 4 inside the height.
    ASSERT_EQ(Grid.Filled.size(), 7u * 5u);
    // The fixed row comes first over its whole width, then the fixed column below it, and then the
    // scrolling cells row by row from (1, 1).
    const std::vector<std::pair<int, int>> first = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0},
                                                    {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 1}, {2, 1}};
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(Grid.Filled[i], first[i]) << i;
    EXPECT_EQ(Grid.Filled.back(), (std::pair<int, int>(6, 4)));

    // From here the grid's end limits the count, not the window: four columns of 30 fill 120 of
    // the 200 pixels, three rows of 20 fill 60 of the 100.
    Grid.SetLeftCol(7);
    Grid.SetTopRow(8);
    Paint();
    EXPECT_EQ(Grid.Filled.size(), 4u * 3u); // columns 0, 7 to 9; rows 0, 8, 9
}

TEST_F(GridPaintTest, BackgroundsAndTheCurrentCell)
{
    // A TColor keeps red in its low byte, so 255 is pure red, as the QColor(255, 0, 0) expected
    // below.
    Grid.Cells(2, 2)->Color = 255;
    Grid.Cells(1, 1)->Color = 255; // the current cell
    // The current cell is expected in the lightened highlight colour, so neither its own red nor
    // this green selection colour may show at its centre.
    Grid.SetSelectionColor(0x00FF00);
    const QImage image = Paint();
    EXPECT_EQ(At(image, Grid.CellRect(2, 2).center().x(), Grid.CellRect(2, 2).center().y()), QColor(255, 0, 0));
    const QPoint current = Grid.CellRect(1, 1).center();
    EXPECT_EQ(At(image, current.x(), current.y()), Q(LightenColor(clHighlight, 70)));
    const QPoint plain = Grid.CellRect(4, 3).center();
    EXPECT_EQ(At(image, plain.x(), plain.y()), QApplication::palette().color(QPalette::Base));
}

TEST_F(GridPaintTest, CornerMarksAndTheLowerRightHalf)
{
    struct Case {
        int col;
        // A pointer to member lets one loop switch on a different flag in each cell.
        bool TDravoGridCell::*flag;
        QPoint inside; // from the cell's top left (negative: from its right/bottom edge)
        QPoint outside;
        QColor color;
    };
    // The first three marks are small: a point six pixels further along the same line must already
    // have another colour. For the lower right half the outside point lies in the opposite corner.
    const Case cases[] = {
        {2, &TDravoGridCell::Indicator, {-3, 1}, {-9, 1}, QColor(255, 0, 0)},
        {3, &TDravoGridCell::Indicator2, {1, 1}, {7, 1}, QColor(0xDB, 0x87, 0x00)},
        {4, &TDravoGridCell::Indicator3, {-3, -4}, {-9, -4}, QColor(255, 0, 255)},
        {5, &TDravoGridCell::ShowBottomRightColor, {-3, -3}, {2, 2}, QColor(0, 0, 255)},
    };
    for (const Case &c : cases) {
        Grid.Cells(c.col, 2)->*(c.flag) = true;
        // Each cell gets the colour but just column 5 sets the flag that shows it. 0xFF0000 is
        // blue here, since blue is the high byte of a TColor.
        Grid.Cells(c.col, 2)->BottomRightColor = 0xFF0000;
    }
    const QImage image = Paint();
    // Negative offsets count back from left + width, because QRect::right() is already one pixel
    // less. In a cell 30 wide, -3 gives left + 27 and -1 would give the last pixel.
    auto point = [](const QRect &r, QPoint p) {
        return QPoint(p.x() < 0 ? r.left() + r.width() + p.x() : r.left() + p.x(),
                      p.y() < 0 ? r.top() + r.height() + p.y() : r.top() + p.y());
    };
    for (const Case &c : cases) {
        const QRect r = Grid.CellRect(c.col, 2);
        const QPoint in = point(r, c.inside), out = point(r, c.outside);
        EXPECT_EQ(At(image, in.x(), in.y()), c.color) << c.col;
        EXPECT_NE(At(image, out.x(), out.y()), c.color) << c.col;
    }
}

TEST_F(GridPaintTest, FrameLinesOnTheirEdges)
{
    TDravoGridCell *cell = Grid.Cells(3, 2);
    // A white background makes a missing line and a line on the wrong pixel both read as white
    // instead of grey.
    cell->Color = 0xFFFFFF;
    cell->FrameRight = true;
    cell->FrameBottom = true;
    TDravoGridCell *dashed = Grid.Cells(5, 2);
    dashed->Color = 0xFFFFFF;
    dashed->FrameTop = true;
    dashed->TopPenStyle = Qt::DashLine;
    const QImage image = Paint();
    const QColor grey(224, 224, 224), white(255, 255, 255);

    const QRect r = Grid.CellRect(3, 2);
    // R and B lie one past the cell, so R - 1 and B - 1 are its last pixels. The line must sit
    // there and be one pixel thick, which the white at R - 2 and B - 2 shows.
    const int R = r.left() + r.width(), B = r.top() + r.height();
    EXPECT_EQ(At(image, R - 1, r.top() + 5), grey);
    EXPECT_EQ(At(image, R - 2, r.top() + 5), white);
    EXPECT_EQ(At(image, r.left() + 5, B - 1), grey);
    EXPECT_EQ(At(image, r.left() + 5, B - 2), white);
    EXPECT_EQ(At(image, r.left(), r.top() + 5), white); // no left line
    EXPECT_EQ(At(image, r.left() + 5, r.top()), white); // no top line

    const QRect d = Grid.CellRect(5, 2);
    // Counting the grey pixels along the top edge leaves open where the dash pattern begins, so
    // the test does not depend on its phase.
    int greyPixels = 0;
    for (int x = d.left(); x < d.left() + d.width(); ++x)
        greyPixels += At(image, x, d.top()) == grey ? 1 : 0;
    EXPECT_GT(greyPixels, 5);
    EXPECT_LT(greyPixels, d.width()); // dashes, not a solid line
}

TEST_F(GridPaintTest, SelectionShadingDarkensEveryOtherPixel)
{
    // White cells in and around the selection mean that a black pixel can come from the shading
    // alone.
    for (int r = 1; r < 6; ++r)
        for (int c = 1; c < 8; ++c)
            Grid.Cells(c, r)->Color = 0xFFFFFF;
    Grid.SetDrawSelection(true);
    // The corners are given right to left and bottom to top. They still mean columns 2 to 4 and
    // rows 3 to 4, which is the 90 by 40 pixel area checked below.
    Grid.Selection = TGridRect{4, 4, 2, 3}; // unordered
    const QImage image = Paint();
    const QRect shaded(Grid.ColLeft(2), Grid.RowTop(3), 3 * 30, 2 * 20);
    for (int y = shaded.top(); y <= shaded.bottom(); ++y)
        for (int x = shaded.left(); x <= shaded.right(); ++x) {
            // The pattern is tied to the viewport's x + y and not to a cell's corner, so it runs
            // on without a seam from cell to cell. ASSERT stops at the first wrong pixel of the
            // 3600.
            const QColor expected = (x + y) % 2 == 0 ? QColor(0, 0, 0) : QColor(255, 255, 255);
            ASSERT_EQ(At(image, x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(At(image, shaded.left() - 2, shaded.top() + 2), QColor(255, 255, 255));
    EXPECT_EQ(At(image, shaded.right() + 2, shaded.top() + 2), QColor(255, 255, 255));

    // A selection reaching left of LeftCol starts at the first scrolling
    // column shown; the fixed column stays clear.
    Grid.SetLeftCol(3);
    // Columns 1 and 2 are scrolled away, so of this selection just column 3 is left, painted
    // directly right of the fixed column.
    Grid.Selection = TGridRect{1, 1, 3, 1};
    const QImage scrolled = Paint();
    const int y = Grid.RowTop(1) + 4;
    int darkInFixed = 0;
    for (int x = 0; x < 30; ++x)
        darkInFixed += At(scrolled, x, y) == QColor(0, 0, 0) ? 1 : 0;
    EXPECT_EQ(darkInFixed, 0);
    // The added remainder picks the first pixel with an even sum: with row 1 at 20, y is 24, 30 +
    // 24 is even and x stays 30.
    EXPECT_EQ(At(scrolled, 30 + (30 + y) % 2, y), QColor(0, 0, 0));
}

TEST_F(GridPaintTest, TextFollowsItsAlignment)
{
    // The cell is made much larger than the text, so that the five alignments leave the ink in
    // clearly different places.
    Grid.SetColWidth(2, 150);
    Grid.SetRowHeight(2, 60);
    const QRect r = Grid.CellRect(2, 2);
    struct Case {
        THorizontalAlignment h;
        TVerticalAlignment v;
        // Lambdas without a capture convert to a plain function pointer, so each case can carry
        // its own check.
        bool (*check)(const QRect &ink, const QRect &cell);
    };
    const Case cases[] = {
        {haLeft, vaTop,
         [](const QRect &i, const QRect &c) { return i.left() < c.left() + 6 && i.top() < c.top() + 8; }},
        {haRight, vaBottom,
         [](const QRect &i, const QRect &c) { return i.right() > c.right() - 6 && i.bottom() > c.bottom() - 8; }},
        {haCenter, vaCenter,
         [](const QRect &i, const QRect &c) {
             return std::abs(i.center().x() - c.center().x()) <= 3 && std::abs(i.center().y() - c.center().y()) <= 4;
         }},
        {haLeftHalf, vaTop,
         [](const QRect &i, const QRect &c) { return std::abs(i.center().x() - (c.left() + c.width() / 4)) <= 3; }},
        {haRightHalf, vaTop,
         [](const QRect &i, const QRect &c) { return std::abs(i.center().x() - (c.right() - c.width() / 4)) <= 3; }},
    };
    for (const Case &c : cases) {
        TDravoGridCell *cell = Grid.Cells(2, 2);
        // The same cell serves each case. An item left from the case before would add its ink to
        // the box and spoil the measurement.
        cell->Items.Clear();
        TDravoGridCellItem *item = AddText(2, 2, QStringLiteral("WWW"));
        item->HorizontalAlignment = c.h;
        item->VerticalAlignment = c.v;
        item->FontSize = 10;
        const QRect ink = Ink(Paint(), r);
        // A null box has meaningless edges and centre, so the test stops here instead of judging
        // them.
        ASSERT_FALSE(ink.isNull()) << c.h << "/" << c.v;
        EXPECT_TRUE(c.check(ink, r)) << c.h << "/" << c.v << " ink " << ink.x() << "," << ink.y() << " " << ink.width()
                                     << "x" << ink.height();
    }
}

TEST_F(GridPaintTest, TextIsClippedToItsCellAndWrapsWhenMultiLine)
{
    Grid.SetColWidth(2, 60);
    Grid.SetRowHeight(2, 60);
    TDravoGridCellItem *item = AddText(2, 2, QStringLiteral("WWWW WWWW WWWW"));
    // On one line the three words are wider than the 60 pixel cell, so the text has to be cut at
    // the edge for column 3 to stay free of ink.
    item->MultiLine = false;
    QImage image = Paint();
    const QRect r = Grid.CellRect(2, 2);
    EXPECT_TRUE(Ink(image, Grid.CellRect(3, 2)).isNull()); // nothing spills over
    const QRect oneLine = Ink(image, r);
    item->MultiLine = true;
    image = Paint();
    const QRect wrapped = Ink(image, r);
    // The bound is taken from the measured single line, so it holds for whatever font the platform
    // supplies.
    EXPECT_GT(wrapped.height(), 2 * oneLine.height());

    item->FontColor = 0xFF0000; // blue
    image = Paint();
    bool blue = false;
    // Smoothed glyph edges mix text and background, so one clearly blue pixel is enough. The limit
    // on red keeps out the white background, whose blue is high too.
    for (int y = r.top(); y < r.top() + r.height() && !blue; ++y)
        for (int x = r.left(); x < r.left() + r.width() && !blue; ++x)
            blue = At(image, x, y).blue() > 200 && At(image, x, y).red() < 80;
    EXPECT_TRUE(blue);
}

TEST_F(GridPaintTest, RotatedTextRunsDownTheStripInRegularWeight)
{
    Grid.SetRowHeight(0, 60);
    TDravoGridCellItem *item = AddText(3, 0, QStringLiteral(" 55-60 kg"));
    item->FontRotation = 2700;
    const QRect r = Grid.CellRect(3, 0);
    QImage image = Paint();
    const QRect ink = Ink(image, r);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GT(ink.height(), 2 * ink.width()); // runs downwards
    EXPECT_GE(ink.top(), r.top() + 2);
    QFont font = Grid.font();
    // Turned on its side, the text has its line height across the cell, so the ink may reach no
    // further from the left edge than one line at 8 points.
    font.setPointSize(8);
    EXPECT_GE(ink.left(), r.left());
    EXPECT_LE(ink.right(), r.left() + QFontMetrics(font).height());

    // Bold must make no difference to rotated text, so the cell is kept as an image and compared
    // pixel by pixel after the flag is set.
    const QImage plain = image.copy(r);
    item->FontBold = true;
    EXPECT_EQ(Paint().copy(r), plain);
}

TEST_F(GridPaintTest, PicturesByAlignment)
{
    QPixmap picture(8, 8);
    picture.fill(QColor(0, 0, 255));
    const QList<QPixmap> images{picture};
    // The grid receives the address of a local list, while the grid itself is a fixture member and
    // outlives it. The call with nullptr at the end takes the address back before the list is
    // gone.
    Grid.SetImages(&images);
    Grid.SetColWidth(2, 40);
    Grid.SetRowHeight(2, 40);
    TDravoGridCellItem *item = Grid.Cells(2, 2)->Items.Add();
    item->ImageIndex = 0;
    const QRect r = Grid.CellRect(2, 2);
    const QColor blue(0, 0, 255);

    QImage image = Paint();
    EXPECT_EQ(At(image, r.left(), r.top()), blue);
    EXPECT_EQ(At(image, r.left() + 7, r.top() + 7), blue);
    EXPECT_NE(At(image, r.left() + 8, r.top() + 8), blue);

    item->HorizontalAlignment = haCenter;
    item->VerticalAlignment = vaCenter;
    image = Paint();
    // Centred, the picture starts at (40 - 8) / 2 = 16 in both directions.
    EXPECT_EQ(At(image, r.left() + 16, r.top() + 16), blue);
    EXPECT_NE(At(image, r.left() + 2, r.top() + 2), blue);

    item->HorizontalAlignment = haRight;
    item->VerticalAlignment = vaBottom;
    image = Paint();
    // Right aligned, the picture covers columns 31 to 38 of the cell's 0 to 39, but rows 32 to 39:
    // the one pixel gap exists at the right and not at the bottom.
    EXPECT_EQ(At(image, r.left() + 40 - 2, r.top() + 40 - 1), blue);
    EXPECT_NE(At(image, r.left() + 40 - 1, r.top() + 40 - 1), blue); // one pixel in from the right

    item->ImageIndex = 3; // not in the list: nothing
    image = Paint();
    // This pixel was blue in the paint before, so the check also shows that the old picture is
    // gone.
    EXPECT_NE(At(image, r.left() + 40 - 2, r.top() + 40 - 1), blue);
    Grid.SetImages(nullptr);
}

} // namespace
