// The cell item types a sheet fills from a hand-made draw: the entry with
// its seed and a partner wanted, a link's and an open line's texts, the
// source texts with and without the winner wording, the score of the
// line the winner goes to, the standings title and a standings name.

#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/link.h"
#include "model/competition/stage.h"
#include "model/competition/stage_entry.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "views/draws/data/draw_sheet_data.h"

#include <gtest/gtest.h>

namespace {

struct THandDraw {
    THandDraw()
    {
        Event = T.Events->Add();
        Event->Name = QStringLiteral("Mixed");
        Stage = T.Stages->Add();
        Draw = T.Draws->Add();
        Draw->ID = 7;
        Draw->Name = QStringLiteral("Main");
        Draw->DrawType = 1;
        Draw->DrawSize = 4;
        Draw->SetEvent(Event);
        Draw->SetStage(Stage);
        Player = T.Players->Add();
        Player->Name = QStringLiteral("Aoki");
        Player->FirstName = QStringLiteral("Ken");
        Entry = T.Entries->Add();
        Entry->SetEvent(Event);
        Entry->SetPlayer1(Player);
        Entry->PartnerWanted = true;
        TStageEntry *se = T.StageEntries->Add();
        se->SetStage(Stage);
        se->SetEntry(Entry);
        se->Seed1 = 3;
        Link = T.Links->Add();
        Link->Name = QStringLiteral("Winner Pool A");
        WithEntry = Line(3001);
        WithEntry->SetEntry(Entry);
        WithLink = Line(3002);
        WithLink->SetLink(Link);
        Open = Line(3003);
        Next = Line(2001);
        Next->Source1 = WithEntry;
        Next->Source2 = WithLink;
        WithEntry->WinnerTo = Next;
        WithLink->WinnerTo = Next;
    }
    TMatch *Line(int planning)
    {
        TMatch *m = T.Matches->Add();
        m->ID = planning;
        m->Planning = planning;
        m->SetDraw(Draw);
        return m;
    }
    // One row of cells, each with one item of the type, bound by tag.
    void Lay(const std::vector<std::pair<int, int>> &tagsAndTypes)
    {
        Sheet.Draw = Draw;
        Sheet.ID = Draw->ID;
        Sheet.SetRows(2);
        Sheet.DravoTableRows[1]->SetCols(static_cast<int>(tagsAndTypes.size()));
        for (size_t i = 0; i < tagsAndTypes.size(); ++i) {
            TDravoTableCell *cell = Sheet.Cells(static_cast<int>(i), 1);
            cell->Tag = tagsAndTypes[i].first;
            cell->Items.Add()->ItemType = tagsAndTypes[i].second;
        }
        Sheet.InitMatches();
        for (TDravoTableCell *cell : Sheet.DravoTableRows[1]->DravoTableCells)
            Sheet.UpdateCellInformation(cell, nullptr);
    }
    QString Text(int col) const { return Sheet.Cells(col, 1)->Items[0]->Text; }

    TTournament T;
    TEvent *Event = nullptr;
    TStage *Stage = nullptr;
    TDraw *Draw = nullptr;
    TPlayer *Player = nullptr;
    TEntry *Entry = nullptr;
    TLink *Link = nullptr;
    TMatch *WithEntry = nullptr, *WithLink = nullptr, *Open = nullptr, *Next = nullptr;
    TDrawSheetData Sheet;
};

} // namespace

TEST(DrawSheetCells, TextsOfEachItemType)
{
    THandDraw d;
    d.Next->matchNr = 12;
    d.Lay({{3001, 5}, {3002, 5}, {3003, 5}, {3003, 7}, {2001, 10}, {3001, 10}, {3001, 9}, {1000, 11}, {3001, 0}});
    EXPECT_EQ(d.Text(0), d.Player->GetFormatName() + QStringLiteral(" [3]\n<Partner Wanted>"));
    EXPECT_EQ(d.Text(1), QStringLiteral("Winner Pool A"));
    EXPECT_EQ(d.Text(2), d.Open->SourceName(false));
    EXPECT_EQ(d.Text(3), d.Open->SourceName(false));
    // Type 10 without an entry: the source with the winner wording, green
    // when the line has a source.
    EXPECT_EQ(d.Text(4), d.Next->SourceName(true));
    EXPECT_EQ(d.Sheet.Cells(4, 1)->Items[0]->FontColor, DrawSheetColors::SourceGreen);
    EXPECT_EQ(d.Text(5),
              d.WithEntry->Player1Line({}, d.Sheet.Cells(5, 1)->StoredWidth(), true, d.Sheet.PrintScheduledDate));
    EXPECT_EQ(d.Sheet.Cells(5, 1)->Items[0]->FontColor, DravoTable::clBlack);
    EXPECT_EQ(d.Text(6), d.Next->ScoreLine(true, d.Sheet.PrintScheduledDate));
    // No match on the standings title's tag: the title of a ranking set
    // by hand (there is none yet).
    EXPECT_EQ(d.Sheet.Cells(7, 1)->Data, nullptr);
    EXPECT_EQ(d.Text(7), QStringLiteral("Standings - Manual"));
    // Type 0 keeps its fixed text.
    EXPECT_TRUE(d.Text(8).isEmpty());
}

TEST(DrawSheetCells, StandingsNamesAndNegativeTagsStayUnbound)
{
    THandDraw d;
    d.Draw->RankingList.Add(d.WithEntry);
    d.Lay({{-1001, 6}, {-2001, 6}});
    EXPECT_EQ(d.Sheet.Cells(0, 1)->Data, nullptr);
    // Item tag 1 is the names; the second rank has no line.
    d.Sheet.Cells(0, 1)->Items[0]->Tag = 1;
    d.Sheet.UpdateCellInformation(d.Sheet.Cells(0, 1), nullptr);
    EXPECT_EQ(d.Text(0), d.Player->GetFormatName());
    EXPECT_TRUE(d.Text(1).isEmpty());
}

TEST(DrawSheetCells, ExtraColumnValuesNeedTheirPlayer)
{
    THandDraw d;
    d.Player->MemberID = QStringLiteral("M-17");
    d.Player->City = QStringLiteral("Delft");
    QString text;
    int image = 5, state = 5;
    d.Sheet.Draw = d.Draw;
    d.Sheet.UpdateExtraColumnInformation(d.WithEntry, 101, text, image, state);
    EXPECT_EQ(text, QStringLiteral("M-17"));
    EXPECT_EQ(image, -1);
    EXPECT_EQ(state, -1);
    d.Sheet.UpdateExtraColumnInformation(d.WithEntry, 221, text, image, state);
    EXPECT_EQ(text, QStringLiteral("Delft"));
    // No player 2, no entry: empty.
    d.Sheet.UpdateExtraColumnInformation(d.WithEntry, 222, text, image, state);
    EXPECT_TRUE(text.isEmpty());
    d.Sheet.UpdateExtraColumnInformation(d.Open, 101, text, image, state);
    EXPECT_TRUE(text.isEmpty());
    // The status shows once per entry.
    d.Sheet.UpdateExtraColumnInformation(d.WithEntry, 132, text, image, state);
    EXPECT_TRUE(text.isEmpty());
}

TEST(DrawSheetCursor, ShowOpponentScrollsBothLinesOfAPairIntoView)
{
    THandDraw d;
    d.Draw->DrawSize = 64;
    // A column of 40 lines 20 units high: line pairs 3001/3002 far down.
    d.Sheet.Draw = d.Draw;
    d.Sheet.SetRows(40);
    for (TDravoTableRow *row : d.Sheet.DravoTableRows)
        row->SetCols(2);
    d.Sheet.Cells(1, 30)->Tag = 3001;
    d.Sheet.Cells(1, 31)->Tag = 3001;
    d.Sheet.Cells(1, 33)->Tag = 3002;
    d.Sheet.Cells(1, 34)->Tag = 3002;
    d.Sheet.InitMatches();
    d.Sheet.SetControlSize(200, 200);
    d.Sheet.UpdateScrollRange();
    d.Sheet.ResetRowCol();
    d.Sheet.SetScrollPosition(DravoTable::sbVertical, 0);
    // An even planning number, or no match: nothing moves.
    d.Sheet.ShowOpponent(d.WithLink);
    d.Sheet.ShowOpponent(nullptr);
    EXPECT_EQ(d.Sheet.ScrollPosition(DravoTable::sbVertical), 0);
    ASSERT_TRUE(d.Sheet.SelectMatch(d.WithEntry));
    d.Sheet.ShowOpponent(d.WithEntry);
    const int bottom = d.Sheet.RowTop(34) + 20;
    EXPECT_LE(bottom, d.Sheet.ClientHeight());
    EXPECT_GE(d.Sheet.RowTop(30), d.Sheet.DravoTableRows[0]->Height);
}
