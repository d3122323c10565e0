// The draw sheet window: it binds and paints a sample's draw, moves the
// cursor along the lines, repaints when a match of its draw is saved
// elsewhere or its draw asks for it, and lets go of its records around a
// refresh of the tournament, binding again afterwards. Every knock-out
// sheet of the samples, painted at zoom 100, puts no text over another
// and cuts none.

#include "views/draws/dravo_draw.h"

#include "hostlink/save_hooks.h"
#include "model/competition/entry.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "state/tournament_notifier.h"
#include "tools/sample-tournament/sample_tournament.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The lines of the draw's main sheet: its main block (the repechage has a
// sheet of its own).
int MainLines(const TDraw &draw)
{
    int n = 0;
    for (const TMatch *m : draw.Matches)
        n += m->Planning < 100000 ? 1 : 0;
    return n;
}

TDraw *FirstKnockOut(TTournament &t)
{
    for (TDraw *d : *t.Draws)
        if (!d->IsRoundRobin() && d->DrawSize >= 8 && d->Matches.Count() > 0)
            return d;
    return nullptr;
}

struct TSheetFixture : ::testing::Test {
    TSheetFixture()
    {
        BuildSample(TSampleSport::Judo, T, {});
        Notifier.Attach(T);
        Draw = FirstKnockOut(T);
    }
    ~TSheetFixture() override { Notifier.Detach(); }

    void Build(TDravoDraw &sheet)
    {
        sheet.resize(600, 400);
        sheet.Build(Draw, DrawSheetPlans(*Draw).front());
        sheet.Follow(Notifier);
    }

    QTemporaryDir Dir;
    TTournament T;
    TDM Hooks{nullptr, Dir.filePath(QStringLiteral("saves.log"))};
    TTournamentNotifier Notifier{Hooks};
    TDraw *Draw = nullptr;
};

} // namespace

TEST_F(TSheetFixture, BindsPaintsAndMovesAlongTheLines)
{
    ASSERT_NE(Draw, nullptr);
    TDravoDraw sheet;
    Build(sheet);
    sheet.show();
    EXPECT_EQ(sheet.BoundMatchCount(), MainLines(*Draw));
    EXPECT_EQ(sheet.TabName(), Draw->Name);
    // Painting fills the cells through the painter's font.
    const QImage picture = sheet.grab().toImage();
    EXPECT_FALSE(picture.isNull());
    // The cursor starts on the first line; Right goes to where its player
    // goes, Left back to where it came from.
    TMatch *first = sheet.SelectedMatch();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(QPoint(sheet.Col(), sheet.Row()), sheet.HomePos);
    ASSERT_NE(first->WinnerTo, nullptr);
    QTest::keyClick(&sheet, Qt::Key_Right);
    EXPECT_EQ(sheet.SelectedMatch(), first->WinnerTo);
    QTest::keyClick(&sheet, Qt::Key_Left);
    EXPECT_EQ(sheet.SelectedMatch(), first->WinnerTo->Source1);
    // Down goes to the next line of the column, skipping the cells of the
    // same line.
    const int tag = sheet.Cells(sheet.Col(), sheet.Row())->Tag;
    QTest::keyClick(&sheet, Qt::Key_Down);
    ASSERT_NE(sheet.SelectedMatch(), nullptr);
    EXPECT_NE(sheet.Cells(sheet.Col(), sheet.Row())->Tag, tag);
    QTest::keyClick(&sheet, Qt::Key_Up);
    EXPECT_EQ(sheet.Cells(sheet.Col(), sheet.Row())->Tag, tag);
    // A header cell never takes the cursor.
    EXPECT_FALSE(sheet.CanSelectCell(sheet.Cells(1, 0)));
}

TEST_F(TSheetFixture, RepaintsOnSavesAndInvalidationsOfItsOwnDraw)
{
    ASSERT_NE(Draw, nullptr);
    TDravoDraw sheet;
    Build(sheet);
    TMatch *m = Draw->Matches[0];
    ASSERT_NE(m, nullptr);
    m->Save();
    EXPECT_EQ(sheet.NotifiedRepaints(), 1);
    Draw->Invalidate();
    EXPECT_EQ(sheet.NotifiedRepaints(), 2);
    // Another draw's save or invalidation leaves the sheet alone.
    for (TDraw *other : *T.Draws)
        if (other != Draw && other->Matches.Count() > 0) {
            other->Matches[0]->Save();
            other->Invalidate();
            break;
        }
    EXPECT_EQ(sheet.NotifiedRepaints(), 2);
}

TEST_F(TSheetFixture, LetsGoOfEveryRecordAroundARefreshAndBindsAgain)
{
    ASSERT_NE(Draw, nullptr);
    const int drawID = Draw->ID;
    const int count = MainLines(*Draw);
    TDravoDraw sheet;
    Build(sheet);
    sheet.show();
    {
        // The refresh: the model is cleared and filled with a fresh copy.
        auto fresh = std::make_unique<TTournament>();
        BuildSample(TSampleSport::Judo, *fresh, {});
        Notifier.BeginReset();
        EXPECT_EQ(sheet.Draw, nullptr);
        EXPECT_EQ(sheet.BoundMatchCount(), 0);
        T.SwapContent(*fresh);
        fresh.reset(); // the old records are freed here
        // A paint in between reads no record.
        sheet.grab();
        Notifier.EndReset();
    }
    ASSERT_NE(sheet.Draw, nullptr);
    EXPECT_EQ(sheet.Draw->ID, drawID);
    EXPECT_EQ(sheet.Draw, T.Draws->ItemByID(drawID));
    EXPECT_EQ(sheet.BoundMatchCount(), count);
    sheet.grab();
}

TEST_F(TSheetFixture, OddNamesStayInsideTheirCellsWithTheirBreaksMarked)
{
    ASSERT_NE(Draw, nullptr);
    // The first-round players get names a broken document could hold: very
    // long, with line breaks and control characters, with stacked marks.
    const QString stacked = QStringLiteral("Ze") + QString(40, QChar(0x0301)) + QStringLiteral("nith");
    const QString names[] = {QStringLiteral("Long") + QString(9996, QLatin1Char('w')), QStringLiteral("Two\r\nLines"),
                             QStringLiteral("Tab\there\x01"), stacked};
    int renamed = 0;
    for (TMatch *m : Draw->Matches)
        if (m->Planning < 100000 && !m->Source1 && m->Entry() && m->Entry()->Player1() && renamed < 4)
            m->Entry()->Player1()->Name = names[renamed++];
    ASSERT_EQ(renamed, 4);
    TDravoDraw sheet;
    Build(sheet);
    sheet.show();
    QImage image(sheet.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    sheet.viewport()->render(&image);
    // What the paint put into the cells: no line break, no control
    // character, at most two marks on a character, never more characters
    // than the cell has units across.
    int marked = 0, longest = 0;
    for (TDravoTableRow *row : sheet.DravoTableRows)
        for (TDravoTableCell *cell : row->DravoTableCells)
            for (TDravoTableCellItem *item : cell->Items) {
                if (item->MultiLine)
                    continue;
                const QString &text = item->Text;
                EXPECT_LE(text.size(), std::max(cell->StoredWidth(), 16)) << cell->Col() << "," << cell->Row();
                longest = std::max<int>(longest, text.size());
                int marks = 0;
                for (QChar c : text) {
                    EXPECT_FALSE(c.unicode() < 0x20) << qPrintable(text.left(40));
                    marks = c.isMark() ? marks + 1 : 0;
                    EXPECT_LE(marks, 2) << qPrintable(text.left(40));
                }
                marked += text.contains(QChar(0x00B6)) ? 1 : 0;
            }
    EXPECT_GT(marked, 0);
    EXPECT_GT(longest, 0);
}

namespace {

// Where one text of a sheet is drawn and the box it has.
struct TPlacedText {
    QString Text;
    QRect Drawn;
    QRect Box;
    QPoint Cell;
};

// The texts of every visible cell as painted at zoom 100 (the cells were
// filled by the paint): the box inside the cell's frames as the table
// narrows it, the font size shrink-to-fit gives there, and the extent of
// the text in the painter's font, placed by the item's alignment.
std::vector<TPlacedText> PlacedTexts(const TDravoDraw &sheet, const QFont &base)
{
    std::vector<TPlacedText> texts;
    int y = 0;
    for (int r = 0; r < sheet.Rows(); ++r) {
        const TDravoTableRow *row = sheet.DravoTableRows[r];
        int x = 0;
        for (int c = 0; c < row->Cols(); ++c) {
            const TDravoTableCell *cell = row->DravoTableCells[c];
            const QRect cellRect(x, y, cell->Width(), row->Height);
            x += cell->Width();
            if (cell->Width() == 0)
                continue;
            for (const TDravoTableCellItem *item : cell->Items) {
                if (item->Text.isEmpty())
                    continue;
                QRect itemRect = cellRect;
                if (item->ItemAlignment == DravoTable::iaTopHalf)
                    itemRect.setHeight(cellRect.height() / 2);
                else if (item->ItemAlignment == DravoTable::iaBottomHalf)
                    itemRect.setTop(cellRect.top() + cellRect.height() - cellRect.height() / 2);
                const int left = itemRect.left() + 1 + (cell->FrameLeft ? 1 : 0);
                const int right = itemRect.left() + itemRect.width() - 1 - (cell->FrameRight ? 1 : 0);
                const int top = itemRect.top() + (cell->FrameTop ? 1 : 0);
                const int bottom = itemRect.top() + itemRect.height() - (cell->FrameBottom ? 1 : 0);
                const QRect box(left, top, right - left, bottom - top);
                QFont font = base;
                font.setPointSize(std::max(TCustomDravoTable::FittedFontSize(base, *item, box), 1));
                font.setBold(item->FontBold);
                font.setItalic(item->FontItalic);
                const QFontMetrics metrics(font);
                const QRect extent = item->MultiLine
                                         ? metrics.boundingRect(box, Qt::TextWordWrap, item->Text)
                                         : QRect(0, 0, metrics.horizontalAdvance(item->Text), metrics.height());
                int tx = box.left();
                if (item->HorizontalAlignment == DravoTable::haRight)
                    tx = box.left() + box.width() - extent.width();
                else if (item->HorizontalAlignment == DravoTable::haCenter)
                    tx = box.left() + (box.width() - extent.width()) / 2;
                int ty = box.top();
                if (item->VerticalAlignment == DravoTable::vaBottom)
                    ty = box.top() + box.height() - extent.height();
                else if (item->VerticalAlignment == DravoTable::vaCenter)
                    ty = box.top() + (box.height() - extent.height()) / 2;
                texts.push_back({item->Text, QRect(tx, ty, extent.width(), extent.height()), box, QPoint(c, r)});
            }
        }
        y += row->Height;
    }
    return texts;
}

class SampleSheetTexts : public ::testing::TestWithParam<TSampleSport> {};

} // namespace

TEST_P(SampleSheetTexts, KnockOutSheetsPaintNoTextOverAnotherAndNoneCut)
{
    TTournament t;
    BuildSample(GetParam(), t, {});
    int sheets = 0;
    int probed = 0;
    for (TDraw *draw : *t.Draws)
        for (const TDrawSheetPlan &plan : DrawSheetPlans(*draw)) {
            if (plan.Layout != TDrawSheetLayout::Generic && plan.Layout != TDrawSheetLayout::Elimination &&
                plan.Layout != TDrawSheetLayout::EliminationConsolation)
                continue;
            TDravoDraw sheet;
            sheet.Build(draw, plan);
            sheet.SetScrollBars(DravoTable::ssNone);
            sheet.SetBorderStyle(DravoTable::bsNone);
            sheet.resize(sheet.TotalColWidth(), sheet.TotalRowHeight());
            sheet.show();
            QApplication::processEvents();
            ASSERT_EQ(sheet.Zoom(), 100);
            QImage image(sheet.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
            sheet.viewport()->render(&image);
            SCOPED_TRACE(testing::Message() << draw->Name.toStdString() << " part " << int(plan.SubType));
            EXPECT_GT(sheet.BoundMatchCount(), 0);
            const std::vector<TPlacedText> texts = PlacedTexts(sheet, sheet.viewport()->font());
            for (size_t i = 0; i < texts.size(); ++i) {
                const TPlacedText &a = texts[i];
                EXPECT_TRUE(a.Box.contains(a.Drawn))
                    << "cut: \"" << a.Text.toStdString() << "\" at (" << a.Cell.x() << ", " << a.Cell.y() << ")";
                for (size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(a.Drawn.intersects(texts[j].Drawn))
                        << "\"" << a.Text.toStdString() << "\" over \"" << texts[j].Text.toStdString() << "\"";
            }
            probed += static_cast<int>(texts.size());
            ++sheets;
        }
    EXPECT_GT(sheets, 0);
    // The names of the entries were painted and probed, not only titles.
    EXPECT_GT(probed, 4 * sheets);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleSheetTexts, ::testing::Values(TSampleSport::Judo, TSampleSport::Badminton));
