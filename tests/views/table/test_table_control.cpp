// The table control on screen: backgrounds, the cursor cell, frames and
// their dotted style, the corner mark, the progress shading, the header
// bar, clipped texts, the zoom, the mouse, the wheel and the keys, and the
// shrink-to-fit floor.

#include "views/table/table_fixture.h"

#include <QApplication>
#include <QWheelEvent>

TEST_F(TableControlTest, BackgroundsCursorCellAndFrames)
{
    Table.Cells(2, 2)->Color = Green;
    TDravoTableCell *framed = Table.Cells(2, 1);
    framed->FrameLeft = framed->FrameRight = framed->FrameTop = framed->FrameBottom = true;
    const QImage image = Paint();
    EXPECT_EQ(At(image, 125, 75), Q(Green));
    EXPECT_EQ(At(image, 75, 45), Q(DefaultSelectionColor)); // the cursor cell (1, 1)
    EXPECT_EQ(At(image, 25, 15), Q(White));
    // Cell (2, 1) spans x 100..149, y 30..59; its frames are silver.
    EXPECT_EQ(At(image, 100, 45), Q(clSilver));
    EXPECT_EQ(At(image, 149, 45), Q(clSilver));
    EXPECT_EQ(At(image, 125, 30), Q(clSilver));
    EXPECT_EQ(At(image, 125, 59), Q(clSilver));
    EXPECT_EQ(At(image, 101, 45), Q(White));
    EXPECT_EQ(At(image, 150, 45), Q(White));
    // Nothing is painted right of or below the table.
    EXPECT_EQ(At(image, 250, 150), Q(White));
}

TEST_F(TableControlTest, TextsAreClippedToTheirCell)
{
    TDravoTableCellItem *item = Table.Cells(1, 0)->Items.Add(); // x 50..99, y 0..29
    item->Text = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
    item->MultiLine = false;
    item->FontSize = 14;
    const QImage image = Paint();
    int inside = 0, beside = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 50; x < 100; ++x)
            inside += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        for (int x = 100; x < 150; ++x)
            beside += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(beside, 0);
}

TEST_F(TableControlTest, CornerMarkShadingHeaderBarAndDottedBottom)
{
    TDravoTableCell *cell = Table.Cells(2, 2); // x 100..149, y 60..89
    cell->Indicator = true;
    cell->Progress = 50;
    TDravoTableCell *header = Table.Cells(3, 2); // x 150..199
    header->HeaderStatus = hsVisible;
    header->HeaderColor = Blue;
    TDravoTableCell *dotted = Table.Cells(3, 0); // x 150..199, y 0..29
    dotted->FrameBottom = true;
    dotted->BottomPenStyle = psUserStyle;
    const QImage image = Paint();

    // The red triangle (144, 60), (148, 60), (148, 64), under the shading.
    const QColor shadedRed(189, 0, 0);
    EXPECT_TRUE(Near(At(image, 147, 61), shadedRed)) << At(image, 147, 61).name().toStdString();
    // The top 15 rows darkened by 66 of 255: 255 x 189 / 255.
    EXPECT_TRUE(Near(At(image, 110, 60), QColor(189, 189, 189))) << At(image, 110, 60).name().toStdString();
    EXPECT_TRUE(Near(At(image, 110, 74), QColor(189, 189, 189)));
    EXPECT_EQ(At(image, 110, 75), Q(White));
    // A bar of three rows from T + 1 in the header colour.
    EXPECT_EQ(At(image, 160, 60), Q(White));
    EXPECT_EQ(At(image, 160, 61), Q(Blue));
    EXPECT_EQ(At(image, 160, 63), Q(Blue));
    EXPECT_EQ(At(image, 160, 64), Q(White));
    // One pixel on, two off along y = 29.
    int on = 0;
    for (int x = 150; x < 198; ++x)
        on += At(image, x, 29) == Q(clSilver) ? 1 : 0;
    EXPECT_GE(on, 14);
    EXPECT_LE(on, 18);
}

TEST_F(TableControlTest, ZoomShrinksThePicture)
{
    Table.Cells(2, 2)->Color = Green; // table x 100..149, y 60..89
    struct {
        int zoom;
        QPoint inside, outside;
    } const cases[] = {
        {100, {125, 75}, {160, 75}},
        {50, {62, 37}, {80, 37}},
        {10, {12, 7}, {17, 7}},
    };
    for (const auto &c : cases) {
        Table.SetZoom(c.zoom);
        const QImage image = Paint();
        EXPECT_TRUE(Near(At(image, c.inside.x(), c.inside.y()), Q(Green), 40)) << c.zoom;
        EXPECT_FALSE(Near(At(image, c.outside.x(), c.outside.y()), Q(Green), 40)) << c.zoom;
    }
    // Right of the shrunk table the client is white.
    Table.SetZoom(50);
    EXPECT_EQ(At(Paint(), 250, 150), QColor(Qt::white));
}

TEST_F(TableControlTest, MouseSelectsTheEarlierCellOnAnEdgeAndFiresOnce)
{
    int changes = 0, downs = 0;
    Table.OnChange = [&](TDravoTableData *) { ++changes; };
    Table.OnMouseDown = [&](TCustomDravoTable *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++downs; };

    QTest::mouseClick(Table.viewport(), Qt::LeftButton, {}, QPoint(100, 60)); // corner of four cells
    EXPECT_EQ(Table.Col(), 1);
    EXPECT_EQ(Table.Row(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(downs, 1);

    QTest::mouseClick(Table.viewport(), Qt::LeftButton, {}, QPoint(120, 80));
    EXPECT_EQ(Table.Col(), 2);
    EXPECT_EQ(Table.Row(), 2);
    EXPECT_EQ(changes, 2);

    // Below the last row: nothing, not even OnMouseDown.
    QTest::mouseClick(Table.viewport(), Qt::LeftButton, {}, QPoint(120, 150));
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(changes, 2);

    // A cell that may not be selected still fires OnMouseDown.
    Table.Selectable = false;
    QTest::mouseClick(Table.viewport(), Qt::LeftButton, {}, QPoint(170, 40));
    EXPECT_EQ(downs, 3);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Table.Col(), 2);

    // At zoom 50 the point is doubled: (60, 20) is table point (120, 40).
    Table.Selectable = true;
    Table.SetZoom(50);
    QTest::mouseClick(Table.viewport(), Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_EQ(Table.Col(), 2);
    EXPECT_EQ(Table.Row(), 1);
}

TEST_F(TableControlTest, KeysMoveTheCursorAndSetTheZoom)
{
    struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int zoom;
    } const zooms[] = {
        {Qt::Key_5, {}, 50},
        {Qt::Key_Plus, Qt::KeypadModifier, 60},
        {Qt::Key_Minus, {}, 50},
        {Qt::Key_1, {}, 10},
        {Qt::Key_Minus, Qt::KeypadModifier, 10},
        {Qt::Key_0, {}, 100},
        {Qt::Key_Plus, {}, 100},
        {Qt::Key_9, {}, 90},
        {Qt::Key_Equal, {}, 100},
        {Qt::Key_3, Qt::KeypadModifier, 100}, // the numeric pad's digits do not zoom
    };
    for (const auto &z : zooms) {
        QTest::keyClick(&Table, static_cast<Qt::Key>(z.key), z.modifiers);
        EXPECT_EQ(Table.Zoom(), z.zoom) << z.key;
    }
    int keys = 0;
    Table.OnKeyDown = [&](TCustomDravoTable *, int, Qt::KeyboardModifiers) { ++keys; };
    QTest::keyClick(&Table, Qt::Key_Right);
    QTest::keyClick(&Table, Qt::Key_Down);
    EXPECT_EQ(Table.Col(), 2);
    EXPECT_EQ(Table.Row(), 2);
    QTest::keyClick(&Table, Qt::Key_Up);
    QTest::keyClick(&Table, Qt::Key_Up); // not into the fixed row
    QTest::keyClick(&Table, Qt::Key_Left);
    QTest::keyClick(&Table, Qt::Key_Left); // not into the fixed cell
    EXPECT_EQ(Table.Col(), 1);
    EXPECT_EQ(Table.Row(), 1);
    QTest::keyClick(&Table, Qt::Key_End);
    EXPECT_EQ(Table.Col(), 3);
    EXPECT_EQ(Table.Row(), 2);
    QTest::keyClick(&Table, Qt::Key_Home);
    EXPECT_EQ(Table.Col(), 1);
    EXPECT_EQ(Table.Row(), 1);
    EXPECT_EQ(keys, 8);
}

TEST_F(TableControlTest, WheelMovesOneRowPerNotification)
{
    auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(10, 10), Table.viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Table.viewport(), &event);
    };
    wheel(-360);
    EXPECT_EQ(Table.Row(), 2);
    wheel(0);
    EXPECT_EQ(Table.Row(), 2); // the last row
    wheel(120);
    EXPECT_EQ(Table.Row(), 1);
}

TEST(TableText, ShrinkToFitStopsAtFourPoints)
{
    QFont font(QStringLiteral("Sans"));
    TDravoTableCellItem item;
    item.Text = QStringLiteral("A name much too long for this narrow cell");
    item.ShrinkToFit = true;
    item.FontSize = 12;
    const QRect narrow(0, 0, 10, 6);
    item.MultiLine = false;
    EXPECT_EQ(TCustomDravoTable::FittedFontSize(font, item, narrow), MinShrinkFontSize);
    item.MultiLine = true;
    EXPECT_EQ(TCustomDravoTable::FittedFontSize(font, item, narrow), MinShrinkFontSize);

    const QRect wide(0, 0, 2000, 200);
    EXPECT_EQ(TCustomDravoTable::FittedFontSize(font, item, wide), 12);
    item.MultiLine = false;
    EXPECT_EQ(TCustomDravoTable::FittedFontSize(font, item, wide), 12);
    // Between the two: smaller than asked, above the floor.
    const int fitted = TCustomDravoTable::FittedFontSize(font, item, QRect(0, 0, 160, 20));
    EXPECT_LT(fitted, 12);
    EXPECT_GT(fitted, MinShrinkFontSize);
    item.ShrinkToFit = false;
    EXPECT_EQ(TCustomDravoTable::FittedFontSize(font, item, narrow), 12);
}

TEST(TableText, ALineTooWideAtTheFloorEndsInAnEllipsis)
{
    QFont font(QStringLiteral("Sans"));
    TDravoTableCellItem item;
    // A name of 72 characters on a line of a sheet.
    item.Text = QStringLiteral("Maximiliane Alexandra Konstantina von Hohenberg-Wittelsbach-Sigmaringens");
    ASSERT_EQ(item.Text.size(), 72);
    item.ShrinkToFit = true;
    item.MultiLine = false;
    item.FontSize = 8;
    const QRect line(0, 0, 120, 14);
    ASSERT_EQ(TCustomDravoTable::FittedFontSize(font, item, line), MinShrinkFontSize);
    const QString shown = TCustomDravoTable::FittedText(font, item, line);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << qPrintable(shown);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Maxim"))) << qPrintable(shown);
    QFont floor = font;
    floor.setPointSize(MinShrinkFontSize);
    EXPECT_LE(QFontMetrics(floor).horizontalAdvance(shown), line.width());
    // What fits, shrunk or not, is shown whole; without shrinking nothing
    // is elided.
    EXPECT_EQ(TCustomDravoTable::FittedText(font, item, QRect(0, 0, 2000, 14)), item.Text);
    item.ShrinkToFit = false;
    EXPECT_EQ(TCustomDravoTable::FittedText(font, item, line), item.Text);
}

// The viewport rendered onto an image first filled with the colour.
QImage RenderOnto(TCustomDravoTable &table, QColor underneath)
{
    QImage image(table.viewport()->size(), QImage::Format_RGB32);
    image.fill(underneath);
    table.viewport()->render(&image);
    return image;
}

TEST(TablePainting, EveryPixelOfTheClientIsPaintedWhereverTheCellsEndAndHoweverItScrolls)
{
    // Rows of different lengths and heights, cells of different widths
    // and colours, an invisible cell, a row without cells, one or two
    // fixed rows and columns, scrolled or not: what the cells leave is
    // the window colour, and nothing of what lay underneath shows.
    struct TCase {
        int FixedRows, FixedCols, Horizontal, Vertical;
    };
    const TCase cases[] = {{1, 1, 0, 0}, {1, 1, 70, 45}, {2, 2, 130, 100}, {0, 0, 35, 20}, {1, 1, 400, 300}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.FixedRows << " " << c.FixedCols << " " << c.Horizontal << " "
                                        << c.Vertical);
        TCustomDravoTable table;
        table.SetBorderStyle(bsNone);
        table.resize(320, 240);
        table.SetRows(16);
        for (int r = 0; r < table.Rows(); ++r) {
            TDravoTableRow *row = table.DravoTableRows[r];
            row->Height = 14 + (r * 7) % 23;
            row->SetCols(r == 5 ? 0 : 2 + (r * 5) % 9);
            for (int k = 0; k < row->Cols(); ++k) {
                TDravoTableCell *cell = row->DravoTableCells[k];
                cell->SetWidth(20 + (r * 13 + k * 29) % 61);
                cell->Color = (r + k) % 3 == 0 ? Green : White;
                cell->Visible = !(r == 3 && k == 1);
            }
        }
        table.SetFixedRows(c.FixedRows);
        table.SetFixedCols(c.FixedCols);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        table.UpdateScrollRange();
        table.SetScrollPosition(sbHorizontal, c.Horizontal);
        table.SetScrollPosition(sbVertical, c.Vertical);
        const QImage onMagenta = RenderOnto(table, Qt::magenta);
        const QImage onCyan = RenderOnto(table, Qt::cyan);
        EXPECT_EQ(onMagenta, onCyan);
        // Below the last row and right of the longest one: the window
        // colour.
        const QColor window = table.palette().color(QPalette::Base);
        const QImage &image = onMagenta;
        EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1).rgb(), window.rgb());
    }
}
