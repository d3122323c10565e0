// The table on paper: the table picture replays as a direct paint by the
// print rules (black frames, crossed cells, no selection, black texts),
// from the table's origin whatever the scroll position; the header and
// footer pictures; the fitted picture.

#include "views/table/table_fixture.h"

#include <QApplication>

#include <utility>
#include <vector>

// The same table is drawn twice, by replaying the recorded picture and by painting directly, and
// compared pixel by pixel; single points then prove the print rules. Columns are 50 wide and rows
// 30 high, so cell (3, 2) covers x 150..199 and y 60..89.
TEST_F(TableControlTest, TablePictureReplaysAsTheDirectPrint)
{
    Table.Cells(0, 0)->Items.Add()->Text = QStringLiteral("Round 1");
    TDravoTableCellItem *name = Table.Cells(1, 1)->Items.Add();
    name->Text = QStringLiteral("Smith, J.");
    // Red: the low byte of the colour value is the red part. The scan for red pixels further down
    // depends on it.
    name->FontColor = 0x0000FF;
    name->FontBold = true;
    TDravoTableCell *crossed = Table.Cells(2, 1); // x 100..149, y 30..59
    crossed->ReplaceColorWhenPrinting = true;
    crossed->Color = Green;
    for (TDravoTableCell *cell : Table.DravoTableRows.Items(2)->DravoTableCells) {
        cell->FrameBottom = cell->FrameRight = true;
        cell->Color = Green;
    }
    Table.Cells(3, 2)->Indicator = true;
    Table.SetColRow(3, 2); // selected on screen, not in print

    const std::unique_ptr<QPicture> picture = Table.PaintToMetaFile();
    ASSERT_FALSE(picture->isNull());
    EXPECT_EQ(picture->boundingRect(), QRect(0, 0, Table.TotalColWidth(), Table.TotalRowHeight()));
    const QImage replayed = Replay(*picture);
    const QImage direct = Table.PaintPrinted();
    // The loop reads both images at the coordinates of the direct one, so the sizes must agree
    // first.
    ASSERT_EQ(replayed.size(), direct.size());
    int differing = 0;
    QRect where;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x)
            if (replayed.pixel(x, y) != direct.pixel(x, y)) {
                // Besides the count, the smallest rectangle around the differing pixels is
                // gathered, so a failure tells where to look.
                ++differing;
                where = where.united(QRect(x, y, 1, 1));
            }
    EXPECT_EQ(differing, 0) << where.x() << "," << where.y() << " " << where.width() << "x" << where.height();

    // Crossed, not filled; frames black; no selection, no corner mark.
    EXPECT_EQ(At(replayed, 100, 30), QColor(Qt::black));
    // The cell's centre is at about (124.5, 44.5). One black pixel in the 4 x 4 block around it is
    // enough, which leaves room for the rounding of the lines.
    bool crossing = false; // both diagonals meet near the centre
    for (int y = 43; y <= 46; ++y)
        for (int x = 123; x <= 126; ++x)
            crossing = crossing || At(replayed, x, y) == QColor(Qt::black);
    EXPECT_TRUE(crossing);
    EXPECT_EQ(At(replayed, 125, 35), QColor(Qt::white));
    // This point and the next lie on the bottom and right frame of cell (2, 2).
    EXPECT_EQ(At(replayed, 125, 89), QColor(Qt::black));
    EXPECT_EQ(At(replayed, 149, 75), QColor(Qt::black));
    // The middle of cell (3, 2), which is green and current on screen but white on paper; (196,
    // 61) is its upper right corner, where the indicator would show.
    EXPECT_EQ(At(replayed, 175, 75), QColor(Qt::white));
    EXPECT_EQ(At(replayed, 196, 61), QColor(Qt::white));
    // Texts print black without PrintColor.
    bool red = false;
    // Scans cell (1, 1), which holds the red name. The limits also catch the paler edge pixels of
    // red letters, while black and grey ones pass.
    for (int y = 30; y < 60; ++y)
        for (int x = 50; x < 100; ++x)
            red = red || (At(replayed, x, y).red() > 150 && At(replayed, x, y).green() < 100);
    EXPECT_FALSE(red);

    // With PrintColor the backgrounds print.
    Table.PrintColor = true;
    // A picture holds the drawing as it was recorded, so it has to be recorded again after
    // PrintColor changes.
    const QImage colour = Replay(*Table.PaintToMetaFile());
    EXPECT_EQ(At(colour, 175, 75), Q(Green));
    EXPECT_EQ(At(colour, 125, 35), QColor(Qt::white)); // crossed cells stay unfilled
}

TEST_F(TableControlTest, PrintIgnoresTheScrollPosition)
{
    Table.SetScrollBars(ssBoth);
    Table.resize(120, 80);
    QApplication::processEvents();
    Table.Cells(3, 2)->Color = Green;
    Table.SetScrollPosition(sbHorizontal, 40);
    // Makes sure that the table really is scrolled; at offset 0 the check below would prove
    // nothing.
    EXPECT_GT(Table.HorzScrollOffset(), 0);
    Table.PrintColor = true;
    const QImage printed = Replay(*Table.PaintToMetaFile());
    // Moved by the 40 asked for, cell (3, 2) would lie at x 110..159 and miss this point.
    EXPECT_EQ(At(printed, 175, 75), Q(Green));
}

// The pictures of every row recorded at once are those of each row
// recorded alone, whole or a part of the columns, below a fixed row too.
TEST_F(TableControlTest, EachRowRecordedAtOnceIsTheRowRecordedAlone)
{
    Table.SetRows(6);
    for (int r = 0; r < Table.Rows(); ++r) {
        TDravoTableRow *row = Table.DravoTableRows.Items(r);
        // Heights of 20, 23, 26 up to 35 make a row drawn with a neighbour's height or offset show
        // up.
        row->Height = 20 + 3 * r;
        // Tops up rows with fewer than four cells, so that the columns from 50 to 150 exist in
        // each row.
        while (row->Cols() < 4)
            row->DravoTableCells.Add()->SetWidth(50);
        for (int c = 0; c < row->Cols(); ++c) {
            TDravoTableCell *cell = row->DravoTableCells.Items(c);
            cell->Items.Add()->Text = QStringLiteral("r%1 c%2").arg(r).arg(c);
            // Frames alternate from row to row, so a line taken over from the row above or below
            // would differ.
            cell->FrameBottom = (r + c) % 2 == 0;
            cell->FrameRight = c % 2 == 1;
        }
    }
    Table.SetFixedRows(1);
    for (const auto &[left, right] : {std::pair{0, Table.TotalColWidth()}, std::pair{50, 150}}) {
        const std::vector<std::unique_ptr<QPicture>> rows = Table.RecordEachRow(96, left, right);
        ASSERT_EQ(int(rows.size()), Table.Rows());
        for (int r = 0; r < Table.Rows(); ++r) {
            // The second number is the row after the last one recorded, so r to r + 1 is a single
            // row.
            const std::unique_ptr<QPicture> alone = Table.RecordRows(r, r + 1, 96, left, right);
            EXPECT_EQ(rows[size_t(r)]->boundingRect(), alone->boundingRect()) << r;
            const QImage a = Replay(*rows[size_t(r)]);
            const QImage b = Replay(*alone);
            EXPECT_TRUE(a == b) << "row " << r << " from " << left;
        }
    }
}

// Replaying on green shows which pixels a picture paints: the header covers its area with black
// corners and a white inside, whereas the footer, one pixel high, leaves the sampled pixels green.
TEST_F(TableControlTest, HeaderAndFooterPictures)
{
    const std::unique_ptr<QPicture> header = Table.PaintHeaderToMetaFile();
    EXPECT_EQ(header->boundingRect(), QRect(0, 0, 690, 100));
    const QImage head = Replay(*header, Qt::green);
    EXPECT_EQ(At(head, 0, 0), QColor(Qt::black));
    EXPECT_EQ(At(head, 689, 99), QColor(Qt::black));
    EXPECT_EQ(At(head, 300, 50), QColor(Qt::white));

    const std::unique_ptr<QPicture> footer = Table.PaintFooterToMetaFile();
    EXPECT_EQ(footer->boundingRect(), QRect(0, 0, 690, 1));
    const QImage foot = Replay(*footer, Qt::green);
    for (int x = 0; x < 690; x += 23)
        EXPECT_EQ(At(foot, x, 0), QColor(Qt::green)) << x;

    // A hidden table records nothing, so its pictures are empty.
    Table.hide();
    EXPECT_TRUE(Table.PaintHeaderToMetaFile()->isNull());
    EXPECT_TRUE(Table.PaintHeaderToMetaFile()->boundingRect().isNull());
    EXPECT_TRUE(Table.PaintToMetaFile()->isNull());
    EXPECT_TRUE(Table.PaintFooterToMetaFile()->boundingRect().isNull());
}

TEST(TableText, DrawPictureFitsAndCentres)
{
    // The longer side becomes 100 and the other keeps the proportion, cut to a whole number. For
    // 300 x 290 the height is 290 * 100 / 300 = 96.67, so 96, and the top is (100 - 96) / 2 = 2.
    struct {
        QSize picture;
        QRect drawn;
    } const cases[] = {
        {{200, 100}, {0, 25, 100, 50}}, // wide
        {{50, 100}, {25, 0, 50, 100}},  // tall
        {{300, 290}, {0, 2, 100, 96}},  // wide, height by Trunc
        {{100, 100}, {0, 0, 100, 100}}, // square
    };
    for (const auto &c : cases) {
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QImage target(100, 100, QImage::Format_RGB32);
        target.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels of its target are read.
            QPainter canvas(&target);
            TCustomDravoTable::DrawPicture(canvas, picture, 0, 0, 100, 100);
        }
        // Starts as a null rectangle, which united replaces by the first red pixel's.
        QRect red;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (target.pixel(x, y) == QColor(Qt::red).rgb())
                    red = red.united(QRect(x, y, 1, 1));
        EXPECT_EQ(red, c.drawn) << c.picture.width() << "x" << c.picture.height();
    }
    QImage target(10, 10, QImage::Format_RGB32);
    // Declared after the image, so it is destroyed first; a painter must not outlive what it
    // paints on.
    QPainter canvas(&target);
    TCustomDravoTable::DrawPicture(canvas, QImage(), 0, 0, 10, 10); // nothing, no division by zero
}
