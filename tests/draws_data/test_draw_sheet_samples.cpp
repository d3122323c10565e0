// Draw sheets on the sample tournaments: every draw's sheets bind all of
// its cells, the cells show the model's texts and colours per item type on
// a pool and a knock-out, the extra columns show and hide, and a sheet
// that let go of its records before its tournament was freed reads none
// of them afterwards (the address sanitizer watches) and binds again to a
// tournament with the same IDs.

#include "model/competition/entry.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/club.h"
#include "model/people/official.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/draws/data/draw_columns.h"
#include "views/draws/data/draw_sheet_data.h"
#include "views/draws/data/highlight_colors.h"

#include <gtest/gtest.h>

#include <QSet>

#include <memory>
#include <vector>

namespace {

using TSheets = std::vector<std::unique_ptr<TDrawSheetData>>;

// Builds one sheet per plan, in the order of the plans. The tests rely on that order: front() is
// the draw's first sheet, and back() is its consolation when it has one.
TSheets BuildSheets(TDraw *draw)
{
    TSheets sheets;
    for (const TDrawSheetPlan &plan : DrawSheetPlans(*draw)) {
        auto sheet = std::make_unique<TDrawSheetData>();
        sheet->Build(draw, plan);
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// Collects the distinct matches behind the cells. A match bound to several cells, or on two
// sheets, counts once, so the size can be compared with the draw's own match count. Only addresses
// are gathered; no match is read.
QSet<const void *> BoundMatches(const TSheets &sheets)
{
    QSet<const void *> bound;
    for (const auto &sheet : sheets)
        for (TDravoTableRow *row : sheet->DravoTableRows)
            for (TDravoTableCell *cell : row->DravoTableCells)
                if (cell->Data)
                    bound.insert(cell->Data);
    return bound;
}

// Every cell of the sheet, filled as before a paint.
void FillAll(TDrawSheetData &sheet)
{
    for (TDravoTableRow *row : sheet.DravoTableRows)
        for (TDravoTableCell *cell : row->DravoTableCells)
            sheet.UpdateCellInformation(cell, nullptr);
}

// Returns the first cell, row by row, that passes the test, or null. The search starts at row 1
// because row 0 holds the headers and is never bound. Unbound cells are passed too, so a test must
// check Data before it uses the match.
TDravoTableCell *FindCell(TDrawSheetData &sheet, const std::function<bool(TDravoTableCell *)> &test)
{
    for (int r = 1; r < sheet.Rows(); ++r)
        for (TDravoTableCell *cell : sheet.DravoTableRows[r]->DravoTableCells)
            if (test(cell))
                return cell;
    return nullptr;
}

// The -1 for a cell without items equals none of the types the tests look for, so they need no
// emptiness check of their own.
int FirstItemType(const TDravoTableCell *cell)
{
    return cell->Items.Count() > 0 ? cell->Items[0]->ItemType : -1;
}

// The cast from the untyped Data is unchecked. It gives null for an unbound cell, and a pointer
// that may be used only while the tournament that owns the match lives.
TMatch *MatchOf(const TDravoTableCell *cell)
{
    return static_cast<TMatch *>(cell->Data);
}

// Draws without matches are passed over, as their sheets would give the tests nothing to probe.
// The result can be null, so callers assert it before use.
TDraw *FirstDraw(TTournament &t, bool pool)
{
    for (TDraw *d : *t.Draws)
        if (d->IsRoundRobin() == pool && d->Matches.Count() > 0)
            return d;
    return nullptr;
}

// The fixture holds no state: each test builds its own tournament for the sport it gets as
// parameter.
class SampleSheets : public ::testing::TestWithParam<TSampleSport> {};

} // namespace

TEST_P(SampleSheets, EveryDrawsSheetsBindAllItsCells)
{
    TTournament t;
    BuildSample(GetParam(), t, {});
    ASSERT_GT(t.Draws->Count(), 0);
    for (TDraw *draw : *t.Draws) {
        const TSheets sheets = BuildSheets(draw);
        ASSERT_FALSE(sheets.empty());
        // Counted over all sheets of the draw together: a match that no sheet shows makes the
        // number too low, while one shown on two sheets does not raise it.
        EXPECT_EQ(BoundMatches(sheets).size(), draw->Matches.Count()) << draw->Name.toStdString();
        for (const auto &sheet : sheets) {
            EXPECT_EQ(sheet->ID, draw->ID);
            EXPECT_FALSE(sheet->TabName().isEmpty());
            // Row 0 is never bound.
            if (sheet->Rows() > 0) {
                for (TDravoTableCell *cell : sheet->DravoTableRows[0]->DravoTableCells)
                    EXPECT_EQ(cell->Data, nullptr);
            }
        }
        EXPECT_EQ(sheets.front()->TabName(), draw->Name);
        EXPECT_EQ(sheets.front()->DrawName(), draw->DrawName());
        // A draw with a consolation has that sheet as its last plan, so back() is checked here and
        // not a fixed index.
        if (draw->Consolation > 0) {
            EXPECT_EQ(sheets.back()->TabName(), draw->Name + QStringLiteral(" - Consolation"));
            EXPECT_EQ(sheets.back()->SheetID, 3);
        }
    }
}

TEST_P(SampleSheets, KnockOutCellsShowTheModelsTexts)
{
    TTournament t;
    BuildSample(GetParam(), t, {});
    TDraw *draw = FirstDraw(t, false);
    ASSERT_NE(draw, nullptr);
    // Switched on before the sheet is built and filled, because case 8 below compares the
    // official's text.
    t.ShowOfficials = true;
    TDrawSheetData sheet;
    sheet.Build(draw, DrawSheetPlans(*draw).front());
    FillAll(sheet);
    int probed = 0;
    for (TDravoTableRow *row : sheet.DravoTableRows)
        for (TDravoTableCell *cell : row->DravoTableCells) {
            const TMatch *m = MatchOf(cell);
            // Headers and other unbound cells have no match to compare with, and a cell without
            // items has no text.
            if (!m || cell->Items.Count() == 0)
                continue;
            const TDravoTableCellItem *item = cell->Items[0];
            // The expected texts come from the same model calls, with the cell's own stored width,
            // so no sample names are written out here. Types 1 and 2 are the two player lines, 3
            // is the score and 8 the first official.
            switch (item->ItemType) {
            case 1:
                EXPECT_EQ(item->Text, m->Player1Line({}, cell->StoredWidth(), true, sheet.PrintScheduledDate));
                ++probed;
                break;
            case 2:
                EXPECT_EQ(item->Text, m->Player2Line({}, cell->StoredWidth(), true, sheet.PrintScheduledDate));
                ++probed;
                break;
            case 3:
                EXPECT_EQ(item->Text, m->ScoreLine(true, sheet.PrintScheduledDate));
                // A knock-out score carries no state picture; the pool test below expects one on
                // its scores.
                EXPECT_EQ(item->StateIndex, -1);
                ++probed;
                break;
            case 8:
                // A match without an official must show an empty text, not a leftover one.
                EXPECT_EQ(item->Text, m->Official1() ? m->Official1()->InitialName() : QString());
                ++probed;
                break;
            default:
                break;
            }
        }
    // Without this count the test would pass if no cell had one of the four item types.
    EXPECT_GT(probed, 0);
    // An entry's line shows its entry's player.
    // (One away from the cursor's entry, whose lines are tinted.)
    const TEntry *cursorEntry = sheet.SelectedMatch() ? sheet.SelectedMatch()->Entry() : nullptr;
    // When there is no cursor entry the last condition excludes nothing, since the cell's own
    // entry is known to be set by then.
    TDravoTableCell *named = FindCell(sheet, [cursorEntry](TDravoTableCell *c) {
        return c->Data && FirstItemType(c) == 1 && MatchOf(c)->Entry() && MatchOf(c)->Entry()->Player1() &&
               MatchOf(c)->Entry() != cursorEntry;
    });
    ASSERT_NE(named, nullptr);
    // Only containment is asked, so the line may carry more than the player's name.
    EXPECT_TRUE(named->Items[0]->Text.contains(MatchOf(named)->Entry()->Player1()->Name))
        << named->Items[0]->Text.toStdString();

    // Highlights: 1 to 6 paint their colour, any other code none.
    TMatch *m = MatchOf(named);
    // Codes 3 and 6 lie inside the range, 7 is just above it, and 0 and -2 are below it. The cell
    // is filled again after each change, and only then is its colour read.
    for (auto [code, colour] : {std::pair{3, HighlightColor(3)},
                                {6, HighlightColor(6)},
                                {7, DravoTable::clWindow},
                                {-2, DravoTable::clWindow},
                                {0, DravoTable::clWindow}}) {
        m->Highlight = code;
        sheet.UpdateCellInformation(named, nullptr);
        EXPECT_EQ(named->Color, colour) << code;
    }
    // Put back to none, so that the tint checked below can only come from the cursor.
    m->Highlight = 0;

    // The cursor on an entry's line tints every line of that entry.
    ASSERT_TRUE(sheet.SelectMatch(m));
    EXPECT_EQ(sheet.SelectedMatch(), m);
    // All cells are filled again, because the selection changed after the last fill.
    FillAll(sheet);
    EXPECT_EQ(named->Color, DrawSheetColors::PaleBlue);
    EXPECT_TRUE(sheet.IsCellSelected(named));
}

TEST(SamplePoolSheet, MarksTheCursorsPlayersAndCarriesTheStatePicture)
{
    TTournament t;
    BuildSample(TSampleSport::Judo, t, {});
    TDraw *draw = FirstDraw(t, true);
    ASSERT_NE(draw, nullptr);
    TDrawSheetData sheet;
    sheet.Build(draw, DrawSheetPlans(*draw).front());
    // A real match of the pool (its score cell) under the cursor: both
    // players' entry lines (tags row x 1000 and column x 1000) turn light
    // grey.
    TDravoTableCell *matchCell = FindCell(sheet, [](TDravoTableCell *c) {
        // The remainder test leaves out the entry lines, whose tags are whole thousands; the rest
        // keeps real matches whose first item is the score.
        return c->Data && c->Tag % 1000 != 0 && MatchOf(c)->IsMatch() && FirstItemType(c) == 3;
    });
    ASSERT_NE(matchCell, nullptr);
    const TMatch *m = MatchOf(matchCell);
    ASSERT_TRUE(sheet.SelectMatch(m));
    FillAll(sheet);
    // The planning number holds row and column of the grid. For 2003, 2003 / 1000 * 1000 gives
    // 2000 for the row's entry line, and (2003 % 1000) * 1000 gives 3000 for the column's.
    const int rowLine = m->Planning / 1000 * 1000;
    const int colLine = (m->Planning % 1000) * 1000;
    int marked = 0;
    for (TDravoTableRow *row : sheet.DravoTableRows)
        for (TDravoTableCell *cell : row->DravoTableCells) {
            if (!cell->Data)
                continue;
            const bool related = cell->Tag == rowLine || cell->Tag == colLine;
            if (related) {
                EXPECT_EQ(cell->Color, DrawSheetColors::LightGrey) << cell->Tag;
                ++marked;
            }
            for (TDravoTableCellItem *item : cell->Items) {
                if (item->ItemType == 3) {
                    // A match with ReverseHomeAway set shows no picture; the others carry the pool
                    // picture.
                    EXPECT_EQ(item->StateIndex, MatchOf(cell)->ReverseHomeAway ? -1 : PoolMatchStateIndex);
                }
            }
        }
    // Guards against a pass in which no cell had either tag.
    EXPECT_GT(marked, 0);
    sheet.ReleaseRecords();
    // Binding again to the tournament that is still alive must lead back to the very same draw
    // object.
    sheet.Rebind(&t);
    EXPECT_EQ(sheet.Draw, draw);
}

TEST_P(SampleSheets, ExtraColumnsShowAndHide)
{
    TTournament t;
    BuildSample(GetParam(), t, {});
    TDraw *draw = FirstDraw(t, false);
    ASSERT_NE(draw, nullptr);
    // Set before Build, which then shows just these two columns from the start.
    draw->Columns = DrawColumnBits::Club | DrawColumnBits::MemberID;
    TDrawSheetData sheet;
    sheet.Build(draw, DrawSheetPlans(*draw).front());
    // The 14 columns stand after the number column, each in its own sheet
    // column; only the mask's are visible.
    const TDravoTableRow *header = sheet.DravoTableRows[0];
    // Cell 0 of the header is the number column, so extra column k stands at 1 + k. Hidden columns
    // are there as well, with their caption; only Visible differs.
    for (int k = 0; k < sheet.DrawColumns.Count(); ++k) {
        const TDrawColumn *column = sheet.DrawColumns[k];
        const TDravoTableCell *cell = header->DravoTableCells[1 + k];
        EXPECT_EQ(cell->Items[0]->Text, column->Caption);
        EXPECT_EQ(cell->Visible, column->ID == DrawColumnBits::Club || column->ID == DrawColumnBits::MemberID)
            << column->Caption.toStdString();
    }
    FillAll(sheet);
    // Item type 161 is the club text. The search asks for a player with a club, so that the text
    // compared below has a source.
    TDravoTableCell *club = FindCell(sheet, [](TDravoTableCell *c) {
        return c->Data && FirstItemType(c) == 161 && MatchOf(c)->Entry() && MatchOf(c)->Entry()->Player1() &&
               MatchOf(c)->Entry()->Player1()->Club();
    });
    ASSERT_NE(club, nullptr);
    EXPECT_TRUE(club->Visible);
    EXPECT_EQ(club->Items[0]->Text, MatchOf(club)->Entry()->Player1()->Club()->DisplayName());
    EXPECT_FALSE(club->Items[0]->Text.isEmpty());
    const int clubCol = club->Col();
    // A mask of 0 hides every extra column. Header and body cells are both checked, since they
    // have to change together.
    sheet.SetVisibleColumns(0);
    EXPECT_FALSE(club->Visible);
    EXPECT_FALSE(sheet.Cells(clubCol, 0)->Visible);
    sheet.SetVisibleColumns(DrawColumnBits::Club);
    EXPECT_TRUE(club->Visible);
    EXPECT_TRUE(sheet.Cells(clubCol, 0)->Visible);
    // Column 1 is the first extra column. It must stay hidden, so the mask shows the club's column
    // and not simply all of them.
    EXPECT_FALSE(sheet.Cells(1, 0)->Visible);
}

TEST_P(SampleSheets, SheetsLetGoOfRecordsBeforeTheTournamentIsFreedAndBindAgain)
{
    // Held by pointer so that it can be freed in mid-test while the sheets live on.
    auto first = std::make_unique<TTournament>();
    BuildSample(GetParam(), *first, {});
    std::vector<TSheets> all;
    // Noted now because the draws are gone when the numbers are compared at the end. The index is
    // the same as in the list of sheets.
    std::vector<int> counts;
    for (TDraw *draw : *first->Draws) {
        all.push_back(BuildSheets(draw));
        counts.push_back(draw->Matches.Count());
    }
    // This has to come before the reset: the cells hold plain pointers to matches that the
    // tournament frees.
    for (TSheets &sheets : all)
        for (auto &sheet : sheets)
            sheet->ReleaseRecords();
    first.reset();
    for (TSheets &sheets : all)
        for (auto &sheet : sheets) {
            EXPECT_EQ(sheet->Draw, nullptr);
            EXPECT_EQ(sheet->BoundMatchCount(), 0);
            // Filling a released sheet must work without a draw; a pointer left in a cell would be
            // read here after its match was freed.
            FillAll(*sheet);
            EXPECT_EQ(sheet->SelectedMatch(), nullptr);
            EXPECT_TRUE(sheet->TabName().isEmpty());
        }
    // The same sample again: the same IDs, so every sheet finds its draw.
    TTournament second;
    BuildSample(GetParam(), second, {});
    for (size_t i = 0; i < all.size(); ++i) {
        for (auto &sheet : all[i]) {
            sheet->Rebind(&second);
            // Rebind finds the draw by ID, so the second sample must be of the same sport as the
            // first. The assertion stops the test before an unbound sheet is filled.
            ASSERT_NE(sheet->Draw, nullptr);
            FillAll(*sheet);
        }
        EXPECT_EQ(BoundMatches(all[i]).size(), counts[i]);
    }
}

// Runs the four parameterised tests once per sport, eight runs in all; the pool test stands apart
// and uses Judo only.
INSTANTIATE_TEST_SUITE_P(Samples, SampleSheets, ::testing::Values(TSampleSport::Judo, TSampleSport::Badminton));
