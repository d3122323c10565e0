// The pool, Swiss ladder, compass, continuous and match-play sheets,
// compared as text dumps of their cells with golden dumps in
// tests/data/draw_sheets/; on every case each cell the model made for the
// draw is bound on one of the draw's sheets. The edge cases of the
// layouts (tags, widths, promotion marks, empty sheets) are checked by
// name.

#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/draw_generator.h"
#include "model/draws/match.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/stat.h"
#include "views/draws/data/draw_sheet_data.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace {

// One line per row: "<row>:", the row's height when it is not the
// default 20 ("h40"), the widths of its cells when they differ from the
// row above ("{30,140,80x3}"), then each visible cell that holds
// something, numbered among the row's visible cells: "[" left, "^" top,
// "_" bottom and "|" right frames, "#<tag>", "g" light grey, "G" the
// diagonal's grey (kept in print: "G!"), and each item as
// [type"text":flags] with the flags b bold, i italic, v bottom-, m
// centre-aligned vertically, c centred, r right-aligned, B blue, R red,
// s shrink-to-fit, 1 single-line, T top half, L lower half, t<n> the
// item's tag.
QString DumpLayout(const TDravoTableData &sheet)
{
    QStringList rows;
    QString lastWidths;
    for (int r = 0; r < sheet.Rows(); ++r) {
        const TDravoTableRow *row = sheet.DravoTableRows[r];
        QString line = QString::number(r) + QLatin1Char(':');
        if (row->Height != 20)
            line += QStringLiteral(" h%1").arg(row->Height);
        QStringList widths;
        int previous = -1, repeat = 0;
        const auto flush = [&widths, &previous, &repeat] {
            if (repeat > 0)
                widths << (repeat == 1 ? QString::number(previous) : QStringLiteral("%1x%2").arg(previous).arg(repeat));
        };
        for (const TDravoTableCell *cell : row->DravoTableCells) {
            if (!cell->Visible)
                continue;
            if (cell->StoredWidth() == previous) {
                ++repeat;
                continue;
            }
            flush();
            previous = cell->StoredWidth();
            repeat = 1;
        }
        flush();
        const QString rowWidths = QLatin1Char('{') + widths.join(QLatin1Char(',')) + QLatin1Char('}');
        if (rowWidths != lastWidths)
            line += QLatin1Char(' ') + rowWidths;
        lastWidths = rowWidths;
        int visible = 0;
        for (const TDravoTableCell *cell : row->DravoTableCells) {
            if (!cell->Visible)
                continue;
            const int col = visible++;
            const bool coloured = cell->Color != DravoTable::clWindow;
            if (!cell->FrameBottom && !cell->FrameRight && !cell->FrameLeft && !cell->FrameTop && cell->Tag == 0 &&
                cell->Items.Count() == 0 && !coloured)
                continue;
            QString token = QStringLiteral(" %1").arg(col);
            if (cell->FrameLeft)
                token += QLatin1Char('[');
            if (cell->FrameTop)
                token += QLatin1Char('^');
            if (cell->FrameBottom)
                token += QLatin1Char('_');
            if (cell->FrameRight)
                token += QLatin1Char('|');
            if (cell->Tag != 0)
                token += QStringLiteral("#%1").arg(cell->Tag);
            if (cell->Color == DrawSheetColors::LightGrey)
                token += QLatin1Char('g');
            else if (cell->Color == 0xE0E0E0)
                token += QLatin1Char('G');
            else if (coloured)
                token += QStringLiteral("c%1").arg(cell->Color, 0, 16);
            if (cell->ReplaceColorWhenPrinting)
                token += QLatin1Char('!');
            for (const TDravoTableCellItem *item : cell->Items) {
                QString flags;
                if (item->FontBold)
                    flags += QLatin1Char('b');
                if (item->FontItalic)
                    flags += QLatin1Char('i');
                if (item->VerticalAlignment == DravoTable::vaBottom)
                    flags += QLatin1Char('v');
                if (item->VerticalAlignment == DravoTable::vaCenter)
                    flags += QLatin1Char('m');
                if (item->HorizontalAlignment == DravoTable::haCenter)
                    flags += QLatin1Char('c');
                if (item->HorizontalAlignment == DravoTable::haRight)
                    flags += QLatin1Char('r');
                if (item->FontColor == DrawSheetColors::Blue)
                    flags += QLatin1Char('B');
                if (item->FontColor == DrawSheetColors::Red)
                    flags += QLatin1Char('R');
                if (item->ShrinkToFit)
                    flags += QLatin1Char('s');
                if (!item->MultiLine)
                    flags += QLatin1Char('1');
                if (item->ItemAlignment == DravoTable::iaTopHalf)
                    flags += QLatin1Char('T');
                if (item->ItemAlignment == DravoTable::iaBottomHalf)
                    flags += QLatin1Char('L');
                if (item->Tag != 0)
                    flags += QStringLiteral("t%1").arg(item->Tag);
                token += QStringLiteral("[%1").arg(item->ItemType);
                if (!item->Text.isEmpty())
                    token += QLatin1Char('"') + item->Text + QLatin1Char('"');
                if (!flags.isEmpty())
                    token += QLatin1Char(':') + flags;
                token += QLatin1Char(']');
            }
            line += token;
        }
        rows << line;
    }
    return rows.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString Golden(const QString &name)
{
    QFile file(QStringLiteral(FX_TEST_DATA_DIR "/draw_sheets/") + name + QStringLiteral(".txt"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no golden dump %1)").arg(name);
    return QString::fromUtf8(file.readAll());
}

// A tournament with one event and one draw of the model's cells.
struct TLaidDraw {
    TLaidDraw(int drawType, int size, bool doubles = false, int rounds = 0)
    {
        // The pools' statistics: two of one column and one of three.
        for (int id : {4, 2, 51})
            T.StatList.Add(T.Stats->ItemByID(id));
        for (int id : {3, 4, 23, 51, 52})
            T.SwissStatList.Add(T.Stats->ItemByID(id));
        Event = T.Events->Add();
        Event->EventType = doubles ? 2 : 1;
        Draw = T.Draws->Add();
        Draw->ID = 7;
        Draw->Name = QStringLiteral("Pool A");
        Draw->DrawType = static_cast<TDrawType>(drawType);
        Draw->DrawSize = size;
        Draw->DrawRounds = rounds;
        Draw->SetEvent(Event);
        TDrawGenerator generator;
        if (MakeDrawStructure(*Draw, generator))
            AddGeneratedCells(Draw, generator.DBMatches);
    }
    // Every sheet of the draw's plans, in order.
    void BuildSheets()
    {
        for (const TDrawSheetPlan &plan : DrawSheetPlans(*Draw)) {
            auto sheet = std::make_unique<TDrawSheetData>();
            sheet->Build(Draw, plan);
            Sheets.push_back(std::move(sheet));
        }
    }
    // The cells of the draw bound on none of its sheets.
    QStringList Unbound() const
    {
        QSet<const void *> bound;
        for (const auto &sheet : Sheets)
            for (TDravoTableRow *row : sheet->DravoTableRows)
                for (TDravoTableCell *cell : row->DravoTableCells)
                    if (cell->Data)
                        bound.insert(cell->Data);
        QStringList missing;
        for (const TMatch *m : Draw->Matches)
            if (!bound.contains(m))
                missing << QString::number(m->Planning);
        return missing;
    }
    TTournament T;
    TEvent *Event = nullptr;
    TDraw *Draw = nullptr;
    std::vector<std::unique_ptr<TDrawSheetData>> Sheets;
};

} // namespace

TEST(DrawSheetPoolLayouts, SheetsMatchTheirGoldenDumpsAndBindEveryCell)
{
    struct TCase {
        const char *Name;
        int DrawType, Size;
        bool Doubles;
        int Rounds;
        // The sheet compared (index in the draw's plans).
        int Sheet;
        std::function<void(TDraw &)> Setup;
    };
    const TCase cases[] = {
        {"pool3", 2, 3, false, 0, 0, {}},
        {"pool4_twice", 8, 4, false, 0, 0, {}},
        {"pool5_up2_down1", 2, 5, false, 0, 0,
         [](TDraw &d) {
             d.NumEntriesUp = 2;
             d.NumEntriesDown = 1;
         }},
        {"pool6_doubles", 2, 6, true, 0, 0, {}},
        {"swiss4_3rounds", 17, 4, false, 3, 0, {}},
        {"compass8", 5, 8, false, 0, 0, {}},
        {"compass16", 5, 16, false, 0, 0, {}},
        {"continuous16_main", 10, 16, false, 0, 0, {}},
        {"continuous16_consolation", 10, 16, false, 0, 1, {}},
        {"matchplay8", 7, 8, false, 0, 0, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TLaidDraw d(c.DrawType, c.Size, c.Doubles, c.Rounds);
        ASSERT_GT(d.Draw->Matches.Count(), 0);
        if (c.Setup)
            c.Setup(*d.Draw);
        d.BuildSheets();
        ASSERT_LT(c.Sheet, static_cast<int>(d.Sheets.size()));
        EXPECT_EQ(DumpLayout(*d.Sheets[static_cast<size_t>(c.Sheet)]).toStdString(),
                  Golden(QString::fromLatin1(c.Name)).toStdString());
        EXPECT_EQ(d.Unbound().join(QLatin1Char(' ')).toStdString(), "");
    }
}

TEST(DrawSheetPoolLayouts, PoolTagsWidthsAndMarks)
{
    // A pool of 4 played twice: 10 grid columns; column 6 is the second
    // meeting with opponent 1, tag 1005 on row 1.
    TLaidDraw twice(8, 4);
    twice.BuildSheets();
    TDrawSheetData &sheet = *twice.Sheets.front();
    const int extra = sheet.DrawColumns.Count();
    EXPECT_EQ(sheet.DravoTableRows[1]->Cols(), 10 + extra);
    const int grid = extra; // grid column q stands at sheet column q + extra (q >= 1)
    EXPECT_EQ(sheet.Cells(grid + 6, 1)->Tag, 1005);
    // On row 1 that is entry 1 against itself: no match, the diagonal's
    // grey; on row 2 the second meeting of entries 2 and 1.
    EXPECT_EQ(sheet.Cells(grid + 6, 1)->Data, nullptr);
    EXPECT_EQ(sheet.Cells(grid + 6, 1)->Color, TColor(0xE0E0E0));
    ASSERT_NE(sheet.Cells(grid + 6, 2)->Data, nullptr);
    EXPECT_EQ(static_cast<TMatch *>(sheet.Cells(grid + 6, 2)->Data)->Planning, 2005);
    EXPECT_EQ(sheet.Cells(grid + 6, 0)->Items[0]->Text, QStringLiteral("1"));
    EXPECT_EQ(sheet.HomePos, QPoint(0, 1));
    EXPECT_EQ(sheet.EndPos, QPoint(0, 4));
    // The standings title: tag 1001, never bound (no match against itself).
    EXPECT_EQ(sheet.Cells(1, 5)->Tag, 1001);
    EXPECT_EQ(sheet.Cells(1, 5)->Data, nullptr);
    EXPECT_EQ(sheet.Cells(1, 5)->Items[0]->ItemType, 11);
    // Standings widths: 140 for the names; "Sets" (70 wide, three cells)
    // 0/70/0 on the header, 31/8/30 on the ranks.
    EXPECT_EQ(sheet.Cells(1, 6)->StoredWidth(), 140);
    const TStat *sets = twice.T.Stats->ItemByID(51);
    ASSERT_EQ(sets->Width, 70);
    EXPECT_EQ(sheet.Cells(4, 5)->StoredWidth(), 0);
    EXPECT_EQ(sheet.Cells(5, 5)->StoredWidth(), 70);
    EXPECT_EQ(sheet.Cells(6, 5)->StoredWidth(), 0);
    EXPECT_EQ(sheet.Cells(4, 6)->StoredWidth(), 31);
    EXPECT_EQ(sheet.Cells(5, 6)->StoredWidth(), 8);
    EXPECT_EQ(sheet.Cells(6, 6)->StoredWidth(), 30);
    EXPECT_EQ(sheet.Cells(4, 7)->Tag, -(2 * 1000 + 4));
    EXPECT_EQ(sheet.Cells(5, 7)->Tag, 0);
    EXPECT_EQ(sheet.Cells(5, 7)->Items[0]->Text, QStringLiteral("-"));

    // 2 up and 1 down in a pool of 5: ranks 1, 2 and 5 are light grey.
    TLaidDraw marked(2, 5);
    marked.Draw->NumEntriesUp = 2;
    marked.Draw->NumEntriesDown = 1;
    marked.BuildSheets();
    TDrawSheetData &pool = *marked.Sheets.front();
    for (int k = 1; k <= 5; ++k) {
        const TDravoTableRow *row = pool.DravoTableRows[6 + k];
        const bool grey = k == 1 || k == 2 || k == 5;
        for (const TDravoTableCell *cell : row->DravoTableCells)
            EXPECT_EQ(cell->Color == DrawSheetColors::LightGrey, grey) << "rank " << k;
    }
}

TEST(DrawSheetPoolLayouts, SizesWithoutAPictureGiveEmptyOrPlainSheets)
{
    // A compass of 4: no headers, no number column, no extra columns.
    TLaidDraw compass4(5, 4);
    compass4.BuildSheets();
    const TDrawSheetData &small = *compass4.Sheets.front();
    EXPECT_EQ(small.Rows(), 9);
    EXPECT_EQ(small.DravoTableRows[0]->Cols(), 6);
    for (const TDravoTableCell *cell : small.DravoTableRows[0]->DravoTableCells)
        EXPECT_EQ(cell->Items.Count(), 0);
    EXPECT_EQ(compass4.Unbound().join(QLatin1Char(' ')).toStdString(), "");

    // A compass of 32: its NE, NW, SW and SE sheets stay empty.
    TLaidDraw compass32(5, 32);
    compass32.BuildSheets();
    ASSERT_EQ(compass32.Sheets.size(), 8u);
    for (const auto &sheet : compass32.Sheets) {
        const bool empty = sheet->DrawSubType == ddCompassNE || sheet->DrawSubType == ddCompassNW ||
                           sheet->DrawSubType == ddCompassSW || sheet->DrawSubType == ddCompassSE;
        EXPECT_EQ(sheet->Rows() == 0, empty) << sheet->DrawSubType;
    }

    // A continuous draw of 8: one row of a single column.
    TLaidDraw continuous8(10, 8);
    continuous8.BuildSheets();
    const TDrawSheetData &plain = *continuous8.Sheets.front();
    EXPECT_EQ(plain.Rows(), 1);
    EXPECT_EQ(plain.DravoTableRows[0]->Cols(), 1);

    // A continuous draw of 32: the main, the consolation and the places
    // sheets together show every cell.
    TLaidDraw continuous32(10, 32);
    continuous32.BuildSheets();
    ASSERT_EQ(continuous32.Sheets.size(), 3u);
    EXPECT_EQ(continuous32.Sheets[0]->Rows(), 68);
    EXPECT_EQ(continuous32.Sheets[1]->Rows(), 72);
    EXPECT_EQ(continuous32.Sheets[2]->Rows(), 104);
    EXPECT_EQ(continuous32.Unbound().join(QLatin1Char(' ')).toStdString(), "");

    // Match play of 16: the fixed round numbers on both sides.
    TLaidDraw matchplay(7, 16);
    matchplay.BuildSheets();
    QSet<int> tags;
    for (TDravoTableRow *row : matchplay.Sheets.front()->DravoTableRows)
        for (TDravoTableCell *cell : row->DravoTableCells)
            if (cell->Tag > 0)
                tags.insert(cell->Tag);
    QSet<int> expected;
    for (int i = 1; i <= 16; ++i)
        expected.insert(5000 + i);
    for (int i = 1; i <= 8; ++i)
        expected << 4000 + i << 104000 + i;
    for (int i = 1; i <= 4; ++i)
        expected << 3000 + i << 103000 + i;
    EXPECT_EQ(tags, expected);
    EXPECT_EQ(matchplay.Unbound().join(QLatin1Char(' ')).toStdString(), "");
}
