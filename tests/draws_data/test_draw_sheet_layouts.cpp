// The knock-out sheets laid out from the draw designer, compared as text
// dumps of their cells: a bracket of 4 in full, the sheet of 8 with and
// without its 3-4 play-off, a doubles event's swapped player items and the
// single elimination bracket with its extra columns; on the samples every
// designer-laid sheet carries each designer line where the designer put it.

#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/tournament/tournament.h"
#include "sheet_dump.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/draws/data/draw_sheet_data.h"
#include "views/draws/designer/draw_designer.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

struct TKnockOut {
    TKnockOut(int size, int playOffSize, bool doubles = false)
    {
        Event = T.Events->Add();
        Event->EventType = doubles ? 2 : 1;
        Draw = T.Draws->Add();
        Draw->ID = 3;
        Draw->Name = QStringLiteral("Main");
        Draw->DrawType = 1;
        Draw->DrawSize = size;
        Draw->PlayOffSize = playOffSize;
        Draw->SetEvent(Event);
    }
    TDrawSheetData &Lay(TDrawSheetLayout layout, TDravoDrawSubType subType = ddMain, int size = 0)
    {
        TDrawSheetPlan plan;
        plan.SubType = subType;
        plan.Layout = layout;
        plan.Size = size != 0 ? size : Draw->DrawSize;
        Sheet.Build(Draw, plan);
        return Sheet;
    }
    TTournament T;
    TEvent *Event = nullptr;
    TDraw *Draw = nullptr;
    TDrawSheetData Sheet;
};

QString Text(TDrawSheetData &sheet, int col, int row)
{
    const TDravoTableCell *cell = sheet.Cells(col, row);
    return cell && cell->Items.Count() > 0 ? cell->Items[0]->Text : QString();
}

// Extra columns stand in sheet columns 1 to 14; bracket column c is 14 + c.
constexpr int Bracket = 14;

} // namespace

TEST(DrawSheetLayouts, GenericBracketOfFourAsADump)
{
    TKnockOut k(4, 0);
    ASSERT_FALSE(k.Event->IsDoubles());
    const char *expected = "0: 0_| 1_[0\"Semifinals\":bv] 2_[0\"Final\":bv] 3_[0\"Winner\":bv]\n"
                           "1: 0| 1#3001[2:vs1]\n"
                           "2: 0_|[0\"1\":vc] 1_#3001[1:vs1] 2#2001[2:vs1]\n"
                           "3: 0| 1|#3002[2:vs1] 2_#2001[1:vs1]\n"
                           "4: 0_|[0\"2\":vc] 1_|#3002[1:vs1] 2|#2001[3:Bs1] 3#1001[2:vs1]\n"
                           "5: 0| 1#3003[2:vs1] 2|#2001[8:iR] 3_#1001[1:vs1]\n"
                           "6: 0_|[0\"3\":vc] 1_#3003[1:vs1] 2|#2002[2:vs1] 3#1001[3:Bs1]\n"
                           "7: 0| 1|#3004[2:vs1] 2_|#2002[1:vs1] 3#1001[8:iR]\n"
                           "8: 0_|[0\"4\":vc] 1_|#3004[1:vs1] 2#2002[3:Bs1]\n"
                           "9: 2#2002[8:iR]\n"
                           "10:\n";
    EXPECT_EQ(DumpSheet(k.Lay(TDrawSheetLayout::Generic)).toStdString(), expected);
    EXPECT_EQ(k.Sheet.HomePos, QPoint(1, 2));
    EXPECT_EQ(k.Sheet.EndPos, QPoint(1, 8));
}

TEST(DrawSheetLayouts, KnockOutsOfEightWithAndWithoutPlayOff)
{
    struct TCase {
        TDrawSheetLayout Layout;
        int PlayOffSize;
        int Rows;
    } cases[] = {
        {TDrawSheetLayout::Generic, 0, 19},
        {TDrawSheetLayout::Generic, 4, 23},
        {TDrawSheetLayout::Elimination, 0, 19},
        {TDrawSheetLayout::Elimination, 4, 23},
    };
    for (const TCase &c : cases) {
        TKnockOut k(8, c.PlayOffSize);
        TDrawSheetData &sheet = k.Lay(c.Layout);
        const bool generic = c.Layout == TDrawSheetLayout::Generic;
        SCOPED_TRACE(testing::Message() << (generic ? "generic " : "elimination ") << c.PlayOffSize);
        ASSERT_EQ(sheet.Rows(), c.Rows);
        for (TDravoTableRow *row : sheet.DravoTableRows)
            EXPECT_EQ(row->Cols(), 5 + Bracket);
        const QStringList titles = {QStringLiteral("Quarterfinals"), QStringLiteral("Semifinals"),
                                    QStringLiteral("Final"), QStringLiteral("Winner")};
        for (int col = 1; col <= 4; ++col) {
            EXPECT_EQ(Text(sheet, Bracket + col, 0), titles[col - 1]);
            EXPECT_EQ(sheet.Cells(Bracket + col, 0)->StoredWidth(), 160);
        }
        // The entry lines on rows 2, 4, ... 16, numbered 1 to 8; the final's
        // line on row 9 with its score and official below.
        for (int i = 1; i <= 8; ++i) {
            EXPECT_EQ(Text(sheet, 0, 2 * i), QString::number(i));
            EXPECT_EQ(sheet.Cells(Bracket + 1, 2 * i)->Tag, 4000 + i);
        }
        EXPECT_EQ(sheet.Cells(Bracket + 4, 9)->Tag, 1001);
        EXPECT_EQ(sheet.Cells(Bracket + 4, 10)->Items[0]->ItemType, 3);
        EXPECT_EQ(sheet.Cells(Bracket + 4, 11)->Items[0]->ItemType, 8);
        if (c.PlayOffSize == 0)
            continue;
        // The 3-4 play-off below: its two lines in the semi-final column and
        // its winner's line in the final's column; the generic sheet
        // captions it on the left.
        EXPECT_EQ(sheet.Cells(Bracket + 3, 18)->Tag, 2003);
        EXPECT_EQ(sheet.Cells(Bracket + 3, 20)->Tag, 2004);
        EXPECT_EQ(sheet.Cells(Bracket + 4, 19)->Tag, 1003);
        EXPECT_TRUE(sheet.Cells(Bracket + 3, 19)->FrameRight);
        EXPECT_TRUE(sheet.Cells(Bracket + 3, 20)->FrameRight);
        EXPECT_EQ(Text(sheet, Bracket + 2, 18), generic ? QStringLiteral("Position 3-4") : QString());
        // Only the first column is numbered.
        EXPECT_EQ(sheet.Cells(0, 18)->Items.Count(), 0);
    }
}

TEST(DrawSheetLayouts, DoublesPutThePlayersTheOtherWayRound)
{
    TKnockOut k(4, 0, true);
    ASSERT_TRUE(k.Event->IsDoubles());
    TDrawSheetData &sheet = k.Lay(TDrawSheetLayout::Generic);
    EXPECT_EQ(sheet.Cells(Bracket + 1, 2)->Items[0]->ItemType, 2);
    EXPECT_EQ(sheet.Cells(Bracket + 1, 1)->Items[0]->ItemType, 1);
}

TEST(DrawSheetLayouts, EliminationExtraColumnsFollowTheBracket)
{
    TKnockOut k(4, 0);
    TDrawSheetData &sheet = k.Lay(TDrawSheetLayout::Elimination);
    const TDrawColumn *member = sheet.DrawColumns[0];
    // Every new cell is framed on the right; within the bracket's 2 x 4
    // rows it shows the neighbour's player, below them player 2.
    EXPECT_TRUE(sheet.Cells(1, 3)->FrameRight);
    EXPECT_EQ(sheet.Cells(1, 2)->Items[0]->ItemType, member->Type1);
    EXPECT_EQ(sheet.Cells(1, 1)->Items[0]->ItemType, member->Type2);
    EXPECT_EQ(sheet.Cells(1, 2)->Tag, 3001);
    EXPECT_EQ(sheet.Cells(1, 9)->Items[0]->ItemType, member->Type2);
    EXPECT_EQ(sheet.Cells(1, 0)->Items[0]->Text, member->Caption);
    // A consolation-style bracket (the plate of a triple-plate draw) gets
    // no extra columns and shows the sources of its first column.
    TKnockOut plate(8, 0);
    plate.Draw->Consolation = 5;
    TDrawSheetData &p = plate.Lay(TDrawSheetLayout::Elimination, ddPlate, 4);
    EXPECT_EQ(p.Cells(1, 2)->Tag, 103001);
    EXPECT_EQ(p.Cells(1, 3)->Items[0]->ItemType, 7);
    EXPECT_EQ(p.DravoTableRows[0]->Cols(), 4);
}

TEST(DrawSheetLayouts, SampleKnockOutSheetsFollowTheirDesigner)
{
    int laid = 0;
    for (TSampleSport sport : {TSampleSport::Judo, TSampleSport::Badminton}) {
        TTournament t;
        BuildSample(sport, t, {});
        for (TDraw *draw : *t.Draws)
            for (const TDrawSheetPlan &plan : DrawSheetPlans(*draw)) {
                if (plan.Layout != TDrawSheetLayout::Generic)
                    continue;
                TDrawSheetData sheet;
                sheet.Build(draw, plan);
                TDrawDesigner designer;
                designer.RenderDraw(*draw, plan.SubType);
                SCOPED_TRACE(testing::Message() << draw->Name.toStdString() << " part " << int(plan.SubType));
                ASSERT_EQ(sheet.Rows(), designer.MaxRow() + 3);
                // Bracket column c stands right of the number column and the
                // extra columns (none on a consolation sheet).
                const int first = plan.IsConsolation ? 0 : Bracket;
                for (int c = 1; c <= designer.Columns.Count(); ++c) {
                    const TDrawLines &lines = designer.Columns.Items(c - 1)->DrawLines;
                    for (int k = 0; k < lines.Count(); ++k) {
                        const TDrawLine *line = lines.Items(k);
                        const TDravoTableCell *cell = sheet.Cells(first + c, line->Row);
                        ASSERT_NE(cell, nullptr);
                        EXPECT_EQ(cell->Tag, line->Planning);
                        EXPECT_TRUE(cell->FrameBottom);
                        EXPECT_EQ(sheet.Cells(first + c, line->Row - 1)->Tag, line->Planning);
                        ASSERT_NE(cell->Data, nullptr) << line->Planning;
                        if (c == 1 && k + 1 <= draw->DrawSize) {
                            EXPECT_EQ(Text(sheet, 0, line->Row), QString::number(k + 1));
                        }
                    }
                }
                ++laid;
            }
    }
    EXPECT_GT(laid, 1);
}
