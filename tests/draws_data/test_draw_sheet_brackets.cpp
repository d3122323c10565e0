// The bracket layouts drawn straight onto the grid and the template and
// Monrad sheets: small sheets compared in full as text dumps, one table
// over the layouts' shapes (rows, columns, tags of the first and the
// winner's line, titles), the labels of qualifiers and progressive groups,
// and constructed draws whose every line must be on one of their sheets.

#include "model/competition/event.h"
#include "model/competition/stage.h"
#include "model/draws/draw.h"
#include "model/draws/draw_generator.h"
#include "model/draws/match.h"
#include "model/tournament/tournament.h"
#include "sheet_dump.h"
#include "views/draws/data/draw_sheet_data.h"
#include "views/draws/designer/draw_designer.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct TSheetFixture {
    explicit TSheetFixture(int drawType = 1, int size = 8)
    {
        Event = T.Events->Add();
        Event->EventType = 1;
        Draw = T.Draws->Add();
        Draw->ID = 7;
        Draw->Name = QStringLiteral("Main");
        Draw->DrawType = drawType;
        Draw->DrawSize = size;
        Draw->SetEvent(Event);
        Sheet.Draw = Draw;
        Sheet.IsConsolation = true;
    }
    // An empty grid for the pieces, which only add to a sheet.
    void Grid(int rows, int cols)
    {
        Sheet.SetRows(rows);
        for (TDravoTableRow *row : Sheet.DravoTableRows)
            row->SetCols(cols);
    }
    TTournament T;
    TEvent *Event = nullptr;
    TDraw *Draw = nullptr;
    TDrawSheetData Sheet;
};

QString Text(const TDrawSheetData &sheet, int col, int row, int item = 0)
{
    const TDravoTableCell *cell = sheet.Cells(col, row);
    return cell && cell->Items.Count() > item ? cell->Items[item]->Text : QString();
}

int Tag(const TDrawSheetData &sheet, int col, int row)
{
    const TDravoTableCell *cell = sheet.Cells(col, row);
    return cell ? cell->Tag : -1;
}

} // namespace

TEST(DrawSheetBrackets, SpecialPlateOfTwoAsADump)
{
    TSheetFixture f;
    f.Sheet.DrawSubType = ddSpecialPlate;
    f.Sheet.DrawEliminationConsolation(2);
    const char *expected = "0: 0_| 1_[0\"Final\":bv] 2_[0\"Winner\":bv]\n"
                           "1: 0| 1#202001[2:v1]\n"
                           "2: 0_|[0\"1\":vc] 1_#202001[1:v1]\n"
                           "3: 0| 1|#202001[7:B] 2#201001[2:v1]\n"
                           "4: 0| 1| 2_#201001[1:v1]\n"
                           "5: 0| 1|#202002[2:v1] 2#201001[3:Bs1]\n"
                           "6: 0_|[0\"2\":vc] 1_|#202002[1:v1]\n"
                           "7: 0| 1#202002[7:B]\n";
    EXPECT_EQ(DumpSheet(f.Sheet).toStdString(), expected);
    EXPECT_EQ(f.Sheet.Cells(1, 0)->StoredWidth(), 160);
    EXPECT_EQ(f.Sheet.Cells(2, 0)->StoredWidth(), 160);
}

TEST(DrawSheetBrackets, BracketPieceOfTwoWithItsRightTitle)
{
    TSheetFixture f;
    f.Grid(6, 4);
    f.Sheet.DrawBracket(0, 0, 1, 2, 0, QString(), QStringLiteral("1."));
    const char *expected = "0:\n"
                           "1: 1#2001[2:vs1]\n"
                           "2: 1_#2001[1:vs1] 2#1001[2:vs1]\n"
                           "3: 1|#2002[2:vs1] 2_#1001[1:vs1] 3[0\"1.\":bv]\n"
                           "4: 1_|#2002[1:vs1] 2#1001[3:Bs1]\n"
                           "5: 2#1001[8:iR]\n";
    EXPECT_EQ(DumpSheet(f.Sheet).toStdString(), expected);
    EXPECT_EQ(f.Sheet.HomePos, QPoint(1, 2));
    EXPECT_EQ(f.Sheet.EndPos, QPoint(1, 4));
    // Placed further right and down, the first line's place for the
    // cursor still names column 1; an empty title adds no item.
    TSheetFixture g;
    g.Grid(10, 6);
    g.Sheet.DrawBracket(2, 3, 5, 2, 0, QString(), QString());
    EXPECT_EQ(Tag(g.Sheet, 3, 5), 2005);
    EXPECT_EQ(Tag(g.Sheet, 4, 6), 1005);
    EXPECT_EQ(g.Sheet.HomePos, QPoint(1, 5));
    EXPECT_EQ(g.Sheet.Cells(5, 6)->Items.Count(), 0);
}

TEST(DrawSheetBrackets, MiniBracketOfOneIsOneLineWithoutScore)
{
    TSheetFixture f;
    f.Grid(4, 3);
    f.Sheet.DrawMiniBracket(0, 0, 1002, 1, 0, QString());
    EXPECT_EQ(DumpSheet(f.Sheet).toStdString(), "0:\n1: 1#1002[2:vs1]\n2: 1_#1002[1:vs1]\n3:\n");
    // Of two: the empty pair and its connector, the planning on the single
    // line with its score and official, the title beside it.
    TSheetFixture g;
    g.Grid(10, 4);
    g.Sheet.DrawMiniBracket(0, 0, 1003, 2, 4, QStringLiteral("3."));
    const char *expected = "0:\n"
                           "1:\n"
                           "2: 1_\n"
                           "3: 1| 2#1003[2:vs1]\n"
                           "4: 1| 2_#1003[1:vs1] 3[0\"3.\":bv]\n"
                           "5: 1| 2#1003[3:Bs1]\n"
                           "6: 1_| 2#1003[8:iR]\n"
                           "7:\n8:\n9:\n";
    EXPECT_EQ(DumpSheet(g.Sheet).toStdString(), expected);
    EXPECT_EQ(g.Sheet.EndPos, QPoint(1, 6));
}

TEST(DrawSheetBrackets, TemplateSheetAsADump)
{
    TSheetFixture f(15, 2);
    const QStringList lines = {QStringLiteral("Kind;Planning;a;b;c;d;Column;Row;e;Caption;Width"),
                               QStringLiteral("Entry;2001;;;;;0;2;;"), QStringLiteral("Entry;2002;;;;;0;4;;"),
                               QStringLiteral("Entry;1001;;;;;1;3;;"), QStringLiteral("Colwidth;0;;;;;1;;;;120")};
    f.Sheet.LoadFromTemplate(lines);
    const char *expected = "0: 0_| 1_[0:bv] 2_[0:bv]\n"
                           "1: 0|\n"
                           "2: 0_|[0\"1\":vc] 1_#2001[10:vs1]\n"
                           "3: 0| 1|#2001[9:Bs1] 2_#1001[10:vs1]\n"
                           "4: 0_|[0\"2\":vc] 1_|#2002[10:vs1] 2#1001[9:Bs1]\n"
                           "5:\n6:\n";
    EXPECT_EQ(DumpSheet(f.Sheet).toStdString(), expected);
    EXPECT_EQ(f.Sheet.Cells(1, 3)->StoredWidth(), 160);
    EXPECT_EQ(f.Sheet.Cells(2, 3)->StoredWidth(), 120);
    EXPECT_EQ(f.Sheet.HomePos, QPoint(1, 2));
    EXPECT_EQ(f.Sheet.EndPos, QPoint(1, 4));

    // A refused template lays out nothing.
    TSheetFixture g(15, 2);
    g.Sheet.LoadFromTemplate({lines[0], QStringLiteral("Entry;2001;;;;;0;2;")});
    EXPECT_EQ(g.Sheet.Rows(), 0);
}

TEST(DrawSheetBrackets, TemplateDrawsSheetReadsTheTournamentsTemplateAndBinds)
{
    TSheetFixture f(15, 2);
    TDrawGenerator generator;
    generator.DBMatches.Add(2001, 0, 0, 1001, 0);
    generator.DBMatches.Add(2002, 0, 0, 1001, 0);
    generator.DBMatches.Add(1001, 2001, 2002, 0, 0);
    ASSERT_EQ(AddGeneratedCells(f.Draw, generator.DBMatches), 3);
    f.T.OnReadDrawTemplate = [](TDraw *, QStringList *lines) {
        *lines << QStringLiteral("header") << QStringLiteral("Entry;2001;;;;;0;2;;")
               << QStringLiteral("Entry;2002;;;;;0;4;;") << QStringLiteral("Entry;1001;;;;;1;3;;");
    };
    const std::vector<TDrawSheetPlan> plans = DrawSheetPlans(*f.Draw);
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0].Layout, TDrawSheetLayout::Template);
    TDrawSheetData sheet;
    sheet.Build(f.Draw, plans[0]);
    EXPECT_EQ(sheet.BoundMatchCount(), 3);
    // The extra columns stand after the number column; the one beside the
    // winner's score takes no tag.
    const int first = 1 + sheet.DrawColumns.Count();
    EXPECT_EQ(Tag(sheet, first, 2), 2001);
    EXPECT_EQ(Tag(sheet, 1, 2), 2001);
    EXPECT_EQ(sheet.Cells(1, 2)->Items[0]->ItemType, sheet.DrawColumns[0]->Type1);
    EXPECT_FALSE(sheet.Cells(1, 2)->FrameRight);
}

TEST(DrawSheetBrackets, MonradSheetKeepsItsRowsAndSpansTwiceTheSize)
{
    TSheetFixture f(1, 8);
    f.Sheet.IsConsolation = false;
    f.Sheet.DrawMonrad(8, 0);
    EXPECT_EQ(f.Sheet.Rows(), 0);
    EXPECT_EQ(f.Sheet.HomePos, QPoint(1, 1));
    EXPECT_EQ(f.Sheet.EndPos, QPoint(1, 16));
    // Into rows that exist, the extra columns go as on a line layout:
    // framed on the right only down to twice the size.
    TSheetFixture g(1, 2);
    g.Grid(7, 2);
    g.Sheet.DrawMonrad(2, 0);
    ASSERT_EQ(g.Sheet.DravoTableRows[0]->Cols(), 2 + g.Sheet.DrawColumns.Count());
    EXPECT_TRUE(g.Sheet.Cells(1, 4)->FrameRight);
    EXPECT_FALSE(g.Sheet.Cells(1, 5)->FrameRight);
    EXPECT_EQ(g.Sheet.Cells(1, 5)->Items[0]->ItemType, g.Sheet.DrawColumns[0]->Type2);
}

namespace {

// One layout on a fresh sheet and what its shape must be.
struct TLayoutCase {
    const char *Name;
    TDravoDrawSubType SubType;
    std::function<void(TDrawSheetData &)> Lay;
    int Rows;
    int Cols;
    // Column 1's first and last lines and the last column's (single) line:
    // row and tag.
    int FirstRow, FirstTag;
    int LastRow, LastTag;
    int WinnerCol, WinnerRow, WinnerTag;
    QStringList Titles;
};

void PrintTo(const TLayoutCase &c, std::ostream *os)
{
    *os << c.Name;
}

const TLayoutCase LayoutCases[] = {
    {"SpecialPlateOf8",
     ddSpecialPlate,
     [](TDrawSheetData &s) { s.DrawEliminationConsolation(8); },
     32,
     5,
     2,
     204001,
     30,
     204008,
     4,
     16,
     201001,
     {"Quarterfinals", "Semifinals", "Final", "Winner"}},
    {"ConsolationPlayOffOf2",
     ddConsolationPlayoff,
     [](TDrawSheetData &s) { s.DrawEliminationConsolation(2); },
     8,
     3,
     2,
     102003,
     6,
     102004,
     2,
     4,
     101003,
     {"Final", "3rd place"}},
    {"ConsolationPlateOf4",
     ddConsolationPlate,
     [](TDrawSheetData &s) { s.DrawEliminationConsolation(4); },
     16,
     4,
     2,
     303001,
     14,
     303004,
     3,
     8,
     301001,
     {"Semifinals", "Final", "Winner"}},
    {"FirstMatchConsolationOf8",
     ddConsolation,
     [](TDrawSheetData &s) { s.DrawFirstMatchConsolation(8); },
     // Columns of 8, 8, 4, 2, 1 lines starting on rows 2, 4, 6, 10, 18;
     // the second column's last line on row 32.
     34,
     6,
     2,
     105001,
     30,
     105008,
     5,
     18,
     101001,
     {"Round 1", "Quarterfinals", "Semifinals", "Final", "Winner"}},
    {"ISTSOf8",
     ddMain,
     [](TDrawSheetData &s) { s.DrawISTS(8); },
     34,
     6,
     2,
     5001,
     30,
     5008,
     5,
     18,
     1001,
     {"Round 1", "Quarterfinals", "Semifinals", "Final", "Winner"}},
    {"ISTSOf16",
     ddConsolation,
     [](TDrawSheetData &s) { s.DrawISTS(16); },
     // 16, 16, 8, 8, 4, 2, 1 lines from rows 2, 4, 6, 10, 14, 22, 38
     // (the last line of the fourth column on row 66).
     68,
     8,
     2,
     107001,
     62,
     107016,
     7,
     38,
     101001,
     {"Round 1", "Round 2", "Round 3", "Quarterfinals", "Semifinals", "Final", "Winner"}},
    {"QualifyingOf8To2",
     ddMain,
     [](TDrawSheetData &s) { s.DrawQualifying(8, 2); },
     18,
     5,
     2,
     4001,
     16,
     4008,
     3,
     5,
     2001,
     {"Semifinals", "Final", "Winner"}},
};

class DrawSheetLayoutShapes : public ::testing::TestWithParam<TLayoutCase> {};

} // namespace

TEST_P(DrawSheetLayoutShapes, RowsColumnsTagsAndTitles)
{
    const TLayoutCase &c = GetParam();
    TSheetFixture f(1, 8);
    f.Sheet.DrawSubType = c.SubType;
    f.Sheet.IsConsolation = false;
    f.Sheet.DrawColumns.Init();
    // The qualifying layout inserts extra columns: compare without them.
    f.Sheet.DrawColumns.Clear();
    c.Lay(f.Sheet);
    ASSERT_EQ(f.Sheet.Rows(), c.Rows);
    for (TDravoTableRow *row : f.Sheet.DravoTableRows)
        EXPECT_EQ(row->Cols(), c.Cols);
    EXPECT_EQ(Tag(f.Sheet, 1, c.FirstRow), c.FirstTag);
    EXPECT_EQ(Tag(f.Sheet, 1, c.LastRow), c.LastTag);
    EXPECT_EQ(Tag(f.Sheet, c.WinnerCol, c.WinnerRow), c.WinnerTag);
    EXPECT_TRUE(f.Sheet.Cells(c.WinnerCol, c.WinnerRow)->FrameBottom);
    EXPECT_EQ(Text(f.Sheet, 0, c.FirstRow), QStringLiteral("1"));
    for (int col = 1; col <= c.Titles.size(); ++col)
        EXPECT_EQ(Text(f.Sheet, col, 0), c.Titles[col - 1]) << col;
    // Every line's tag stands on one line only.
    QSet<int> lineTags;
    int lines = 0;
    for (int r = 1; r < f.Sheet.Rows(); ++r)
        for (int col = 1; col < c.Cols; ++col) {
            const TDravoTableCell *cell = f.Sheet.Cells(col, r);
            if (cell->FrameBottom && cell->Tag != 0) {
                lineTags.insert(cell->Tag);
                ++lines;
            }
        }
    EXPECT_EQ(lineTags.size(), lines);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DrawSheetLayoutShapes, ::testing::ValuesIn(LayoutCases),
                         [](const testing::TestParamInfo<TLayoutCase> &info) { return std::string(info.param.Name); });

TEST(DrawSheetBrackets, QualifyingLabelsItsQualifiersByTheStage)
{
    struct TCase {
        int StageType;
        int Position;
        QStringList Labels;
    } cases[] = {
        {2, 1, {"Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", "Q8"}},
        {4, 1, {"Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", "Q8"}},
        {1, 1, {"1.", "3.", "5.", "7.", "9.", "11.", "13.", "15."}},
        {1, 5, {"5.", "7.", "9.", "11.", "13.", "15.", "17.", "19."}},
        {5, 1, {"", "", "", "", "", "", "", ""}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "stage type " << c.StageType << " position " << c.Position);
        TSheetFixture f(6, 32);
        TStage stage;
        stage.StageType = c.StageType;
        f.Draw->Stage = &stage;
        f.Draw->Position = c.Position;
        f.Sheet.DrawColumns.Clear();
        f.Sheet.DrawQualifying(32, 8);
        // Three bracket columns of 32, 16 and 8 lines; the labels right of
        // the 8 qualifiers' lines (rows 9, 17, ... 65) in the narrow column.
        ASSERT_EQ(f.Sheet.Rows(), 66);
        ASSERT_EQ(f.Sheet.DravoTableRows[0]->Cols(), 5);
        EXPECT_EQ(f.Sheet.Cells(4, 0)->StoredWidth(), 30);
        EXPECT_EQ(Tag(f.Sheet, 1, 2), 6001);
        EXPECT_EQ(Tag(f.Sheet, 2, 3), 5001);
        for (int k = 1; k <= 8; ++k) {
            const int row = 5 + (k - 1) * 8;
            EXPECT_EQ(Tag(f.Sheet, 3, row), 4000 + k);
            ASSERT_EQ(f.Sheet.Cells(4, row)->Items.Count(), 1);
            EXPECT_EQ(Text(f.Sheet, 4, row), c.Labels[k - 1]);
        }
        // The qualifiers' column has no connectors.
        EXPECT_FALSE(f.Sheet.Cells(3, 8)->FrameRight);
        f.Draw->Stage = nullptr;
    }
}

TEST(DrawSheetBrackets, ProgressiveGridOfEight)
{
    TSheetFixture f(1, 8);
    f.Sheet.DrawColumns.Clear();
    f.Sheet.DrawProgressive(8);
    // Five columns (the numbers and A to D), nine rows.
    ASSERT_EQ(f.Sheet.Rows(), 9);
    ASSERT_EQ(f.Sheet.DravoTableRows[0]->Cols(), 5);
    EXPECT_EQ(f.Sheet.DravoTableRows[1]->Height, 40);
    EXPECT_EQ(f.Sheet.DravoTableRows[0]->Height, 20);
    EXPECT_EQ(Text(f.Sheet, 2, 0), QStringLiteral("B"));
    EXPECT_EQ(f.Sheet.Cells(2, 0)->Items[0]->ItemType, 4);
    EXPECT_EQ(Text(f.Sheet, 0, 3), QStringLiteral("3"));
    EXPECT_EQ(Tag(f.Sheet, 1, 1), 4001);
    EXPECT_EQ(Tag(f.Sheet, 4, 8), 1008);
    // Column A: the two players, and one group label for all 8.
    ASSERT_EQ(f.Sheet.Cells(1, 1)->Items.Count(), 3);
    EXPECT_EQ(Text(f.Sheet, 1, 1, 2), QStringLiteral("1/8"));
    EXPECT_EQ(f.Sheet.Cells(1, 2)->Items.Count(), 2);
    // Column B: groups 1-4 and 5-8.
    EXPECT_EQ(Text(f.Sheet, 2, 1, 1), QStringLiteral("1/4"));
    EXPECT_EQ(Text(f.Sheet, 2, 5, 1), QStringLiteral("5/8"));
    EXPECT_EQ(f.Sheet.Cells(2, 3)->Items.Count(), 1);
    const TDravoTableCellItem *label = f.Sheet.Cells(2, 5)->Items[1];
    EXPECT_EQ(label->FontSize, 6);
    EXPECT_TRUE(label->FontBold);
    EXPECT_EQ(label->HorizontalAlignment, DravoTable::haRight);
    // The last column labels every row with its position.
    for (int j = 1; j <= 8; ++j)
        EXPECT_EQ(Text(f.Sheet, 4, j, 1), QString::number(j));
    // Dotted lines under the odd rows.
    EXPECT_EQ(f.Sheet.Cells(3, 1)->BottomPenStyle, Qt::DotLine);
    EXPECT_EQ(f.Sheet.Cells(3, 2)->BottomPenStyle, Qt::SolidLine);
    EXPECT_TRUE(f.Sheet.Cells(0, 4)->FrameLeft);
    EXPECT_TRUE(f.Sheet.Cells(3, 0)->FrameTop);

    // With the extra columns: a player-1 and a player-2 half, plain
    // captions.
    TSheetFixture g(1, 8);
    g.Sheet.DrawColumns.Init();
    g.Sheet.DrawProgressive(8);
    const TDrawColumn *column = g.Sheet.DrawColumns[0];
    EXPECT_FALSE(g.Sheet.Cells(1, 0)->Items[0]->FontBold);
    ASSERT_EQ(g.Sheet.Cells(1, 3)->Items.Count(), 2);
    EXPECT_EQ(g.Sheet.Cells(1, 3)->Items[0]->ItemType, column->Type1);
    EXPECT_EQ(g.Sheet.Cells(1, 3)->Items[1]->ItemType, column->Type2);
    EXPECT_EQ(g.Sheet.Cells(1, 3)->Items[1]->ItemAlignment, DravoTable::iaBottomHalf);
}

TEST(DrawSheetBrackets, OutOfRangeSizesLayOutNothing)
{
    for (int size : {0, -4, 4096}) {
        TSheetFixture f;
        f.Sheet.DrawEliminationConsolation(size);
        f.Sheet.DrawFirstMatchConsolation(size);
        f.Sheet.DrawISTS(size);
        f.Sheet.DrawQualifying(size, 2);
        f.Sheet.DrawProgressive(size);
        f.Sheet.DrawBracket(0, 0, 1, size, 0, QString(), QString());
        f.Sheet.DrawMiniBracket(0, 0, 1, size, 2, QString());
        EXPECT_EQ(f.Sheet.Rows(), 0) << size;
    }
    // Pieces on a grid too small for them touch only the cells there are.
    TSheetFixture g;
    g.Grid(3, 2);
    g.Sheet.DrawBracket(0, 0, 1, 64, 0, QStringLiteral("left"), QStringLiteral("right"));
    g.Sheet.DrawMiniBracket(5, 9, 1, 8, 4, QStringLiteral("t"));
    EXPECT_EQ(Tag(g.Sheet, 1, 2), 7001);
}

namespace {

// A draw of the type with the consolation kind, its lines made as the
// model makes them (the inline-consolation type's main lines from its
// sheets' compositions), and every sheet it is shown on.
struct TConsolationDraw {
    TConsolationDraw(int drawType, int consolation, int size)
    {
        TEvent *event = T.Events->Add();
        event->EventType = 1;
        Draw = T.Draws->Add();
        Draw->ID = 11;
        Draw->Name = QStringLiteral("Cons");
        Draw->DrawType = drawType;
        Draw->DrawSize = size;
        Draw->Consolation = consolation;
        Draw->SetEvent(event);
        TDrawGenerator main;
        if (drawType == 14) {
            for (TDravoDrawSubType part : {ddMain, ddPlate}) {
                TDrawDesigner designer;
                designer.RenderDraw(*Draw, part);
                for (const TDrawDesignerColumn *column : designer.Columns)
                    for (const TDrawLine *line : column->DrawLines)
                        main.DBMatches.Add(line->Planning, 0, 0, 0, 0);
            }
        } else {
            // The main lines alone: the consolation's are added below for
            // every type alike.
            Draw->Consolation = 0;
            MakeDrawStructure(*Draw, main);
            Draw->Consolation = consolation;
        }
        TDrawGenerator cons;
        switch (consolation) {
        case 1:
            cons.MakeConsolationFirstRound(size);
            break;
        case 2:
            cons.MakeConsolationFirstMatch(size);
            break;
        case 3:
            cons.MakeConsolationFullFeedIn(size, Draw->LastFeedInRound());
            break;
        case 4:
            cons.MakeConsolationCustom(size, 0);
            break;
        case 5:
            cons.MakeConsolationTriplePlate(size);
            break;
        case 6:
            cons.MakeConsolationRepechage(size);
            break;
        case 7:
            cons.MakeConsolationFullRepechage(size);
            break;
        default:
            break;
        }
        for (const TDBMatch *m : cons.DBMatches)
            main.DBMatches.Add(m->Planning, m->Source1, m->Source2, m->WinnerTo, m->LoserTo);
        AddGeneratedCells(Draw, main.DBMatches);
        for (const TDrawSheetPlan &plan : DrawSheetPlans(*Draw)) {
            auto sheet = std::make_unique<TDrawSheetData>();
            sheet->Build(Draw, plan);
            Sheets.push_back(std::move(sheet));
        }
    }
    // The planning numbers of the lines on no sheet.
    QList<int> Unbound() const
    {
        QSet<const void *> bound;
        for (const auto &sheet : Sheets)
            for (TDravoTableRow *row : sheet->DravoTableRows)
                for (TDravoTableCell *cell : row->DravoTableCells)
                    if (cell->Data)
                        bound.insert(cell->Data);
        QList<int> unbound;
        for (const TMatch *m : Draw->Matches)
            if (!bound.contains(m))
                unbound << m->Planning;
        return unbound;
    }
    TTournament T;
    TDraw *Draw = nullptr;
    std::vector<std::unique_ptr<TDrawSheetData>> Sheets;
};

struct TConsolationCase {
    int DrawType;
    int Consolation;
    int Size;
};

void PrintTo(const TConsolationCase &c, std::ostream *os)
{
    *os << "type " << c.DrawType << " consolation " << c.Consolation << " size " << c.Size;
}

std::vector<TConsolationCase> ConsolationCases()
{
    std::vector<TConsolationCase> cases;
    for (int type : {1, 3, 14})
        for (int kind = 1; kind <= 7; ++kind)
            for (int size : {8, 16})
                cases.push_back({type, kind, size});
    return cases;
}

class DrawSheetConsolations : public ::testing::TestWithParam<TConsolationCase> {};

} // namespace

TEST_P(DrawSheetConsolations, EveryLineIsOnASheet)
{
    const TConsolationCase &c = GetParam();
    TConsolationDraw d(c.DrawType, c.Consolation, c.Size);
    ASSERT_GT(d.Draw->Matches.Count(), c.Size);
    QList<int> unbound = d.Unbound();
    // The all-places knock-out's sheets show each play-off's winner line
    // only: its runner-up lines (row 1, even positions) are on none.
    if (c.DrawType == 3)
        unbound.removeIf([](int planning) { return planning < 2000 && planning % 2 == 0; });
    QStringList names;
    for (int planning : unbound)
        names << QString::number(planning);
    EXPECT_TRUE(unbound.isEmpty()) << names.join(QLatin1Char(' ')).toStdString();
    // The consolation sheet binds lines of the consolation block.
    for (const auto &sheet : d.Sheets)
        if (sheet->IsConsolation) {
            EXPECT_GT(sheet->BoundMatchCount(), 0);
        }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DrawSheetConsolations, ::testing::ValuesIn(ConsolationCases()));

TEST(DrawSheetBrackets, InlineConsolationMainSheetNumbersOnlyTheDrawsLines)
{
    // The first column holds the 16 main lines and, below them, the 8
    // first lines of the first-match consolation.
    TSheetFixture f(14, 16);
    f.Sheet.DrawGeneric(16, 1);
    TDrawDesigner designer;
    designer.RenderDraw(*f.Draw, ddMain);
    const TDrawLines &first = designer.Columns.Items(0)->DrawLines;
    ASSERT_EQ(first.Count(), 24);
    for (int k = 0; k < first.Count(); ++k) {
        const int row = first.Items(k)->Row;
        EXPECT_EQ(Text(f.Sheet, 0, row), k < 16 ? QString::number(k + 1) : QString()) << k;
        EXPECT_TRUE(f.Sheet.Cells(0, row)->FrameBottom);
    }
    // No column titles on this draw type.
    for (int c = 1; c <= designer.Columns.Count(); ++c)
        EXPECT_EQ(Text(f.Sheet, c, 0), QString()) << c;
}

TEST(DrawSheetBrackets, CompassSectionOfTheEliminationLayoutIsNotConsolationStyle)
{
    TSheetFixture f(5, 32);
    f.Sheet.DrawSubType = ddCompassW;
    f.Sheet.IsConsolation = false;
    f.Sheet.DrawColumns.Clear();
    f.Sheet.DrawElimination(16);
    // At block 100000, lines two rows apart, no sources below them.
    EXPECT_EQ(Tag(f.Sheet, 1, 2), 105001);
    EXPECT_EQ(Tag(f.Sheet, 1, 4), 105002);
    for (int r = 1; r < f.Sheet.Rows(); ++r)
        for (const TDravoTableCell *cell : f.Sheet.DravoTableRows[r]->DravoTableCells)
            for (const TDravoTableCellItem *item : cell->Items)
                EXPECT_NE(item->ItemType, 7) << r;
}
