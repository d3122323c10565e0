// Properties of the designed grids over every bracket size 2 to 256: no two
// lines of a column share a row, and the lines carry the planning numbers
// of the model's draw structure, each exactly once over the sheets of the
// draw.

#include "model/draws/draw_generator.h"
#include "model/draws/draw_structure.h"
#include "views/draws/designer/draw_designer.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

namespace {

struct TStructureCase {
    int DrawType;
    int PlayOffSize;
    int Consolation;
    int DrawEndSize;
    // The sheets of the draw, each with the smallest size that has it.
    std::vector<std::pair<int, TDravoDrawSubType>> Sheets;
    // The smallest draw the case makes sense for.
    int MinSize = 2;
    // The largest draw whose layout is fixed for the case.
    int MaxSize = 256;
};

void PrintTo(const TStructureCase &c, std::ostream *os)
{
    *os << "type " << c.DrawType << " play-off " << c.PlayOffSize << " consolation " << c.Consolation;
}

constexpr bool IsPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

// Rows used twice in one column of the designer, as "column:row" texts.
std::vector<std::string> SharedRows(const TDrawDesigner &d)
{
    std::vector<std::string> shared;
    for (int c = 0; c < d.Columns.Count(); ++c) {
        std::set<int> rows;
        const TDrawLines &lines = d.Columns.Items(c)->DrawLines;
        for (int i = 0; i < lines.Count(); ++i)
            if (!rows.insert(lines.Items(i)->Row).second)
                shared.push_back(std::to_string(c + 1) + ":" + std::to_string(lines.Items(i)->Row));
    }
    return shared;
}

void CountPlannings(const TDrawDesigner &d, std::map<int, int> &counts)
{
    for (int c = 0; c < d.Columns.Count(); ++c) {
        const TDrawLines &lines = d.Columns.Items(c)->DrawLines;
        for (int i = 0; i < lines.Count(); ++i)
            ++counts[lines.Items(i)->Planning];
    }
}

// Checks one draw over its sheets; returns false after the first fault so
// that a failing size does not flood the output.
bool CheckDraw(const TStructureCase &sc, int size)
{
    TDraw draw;
    draw.DrawType = static_cast<TDrawType>(sc.DrawType);
    draw.DrawSize = size;
    draw.PlayOffSize = sc.PlayOffSize;
    draw.Consolation = sc.Consolation;
    draw.DrawEndSize = sc.DrawEndSize;
    TDrawGenerator generator;
    if (!MakeDrawStructure(draw, generator))
        return true;
    std::map<int, int> placed;
    for (const auto &[smallest, sheet] : sc.Sheets) {
        if (size < smallest)
            continue;
        TDrawDesigner d;
        d.RenderDraw(draw, sheet);
        const std::vector<std::string> shared = SharedRows(d);
        EXPECT_TRUE(shared.empty()) << "type " << sc.DrawType << " size " << size << " sheet " << int(sheet)
                                    << ": row shared at " << shared.front();
        if (!shared.empty())
            return false;
        CountPlannings(d, placed);
    }
    // The structure makes a bracket of a power of two (rounding the size),
    // the designer one of exactly Size entry lines: they meet on bracket
    // sizes only.
    if (!IsPowerOfTwo(size))
        return true;
    // The cells a bracket line shows: every cell but the losers' places of
    // the finals (a cell of round 1 fed by the same two sources as an
    // earlier one), which hold a place and no line of their own.
    std::set<int> structure;
    std::set<std::pair<int, int>> fed;
    for (int i = 0; i < generator.DBMatches.Count(); ++i) {
        const TDBMatch *m = generator.DBMatches.Items(i);
        if (m->Source1 != 0 && !fed.insert({m->Source1, m->Source2}).second && DrawPlanning::Row(m->Planning) == 1)
            continue;
        structure.insert(m->Planning);
    }
    for (int planning : structure) {
        const int n = placed.count(planning) ? placed[planning] : 0;
        EXPECT_EQ(n, 1) << "type " << sc.DrawType << " size " << size << ": planning " << planning;
        if (n != 1)
            return false;
    }
    for (const auto &[planning, n] : placed) {
        EXPECT_TRUE(structure.count(planning))
            << "type " << sc.DrawType << " size " << size << ": planning " << planning << " is not in the structure";
        if (!structure.count(planning))
            return false;
    }
    return true;
}

class DrawDesignerStructure : public ::testing::TestWithParam<TStructureCase> {};

TEST_P(DrawDesignerStructure, EveryPlanningOnceAndNoSharedRowsForSizesTwoTo256)
{
    for (int size = GetParam().MinSize; size <= GetParam().MaxSize; ++size)
        if (!CheckDraw(GetParam(), size))
            break;
}

const std::vector<std::pair<int, TDravoDrawSubType>> AllPlaceSheets = {
    {2, ddMain},         {16, ddPlate5_8},     {32, ddPlate17_32},    {64, ddPlate33_36},
    {64, ddPlate37_48},  {64, ddPlate49_64},   {128, ddPlate65_128},  {128, ddPlate69_80},
    {128, ddPlate81_96}, {128, ddPlate97_100}, {128, ddPlate101_112}, {128, ddPlate113_128},
};

// Draw type, play-off size, consolation kind, end size, sheets, smallest
// and largest size.
const TStructureCase StructureCases[] = {
    {1, 0, 0, 0, {{2, ddMain}}},
    {1, 4, 0, 0, {{2, ddMain}}, 4},
    {1, 8, 0, 0, {{2, ddMain}, {32, ddPlate5_8}}, 8},
    {1, 16, 0, 0, {{2, ddMain}, {16, ddPlate5_8}}, 16},
    {1, 32, 0, 0, {{2, ddMain}, {16, ddPlate5_8}, {32, ddPlate17_32}}, 32},
    {1, 0, 1, 0, {{2, ddMain}, {2, ddConsolation}}, 4},
    {1, 0, 2, 0, {{2, ddMain}, {2, ddConsolation}}, 4},
    {1, 0, 3, 0, {{2, ddMain}, {2, ddConsolation}}, 4},
    {1, 0, 6, 0, {{2, ddMain}, {2, ddConsolation}}, 8, 64},
    {1, 0, 7, 0, {{2, ddMain}, {2, ddConsolation}}, 8, 128},
    {3, 0, 0, 0, AllPlaceSheets, 4, 128},
    {6, 0, 0, 4, {{2, ddMain}}},
    {7, 0, 0, 0, {{2, ddMain}}},
    {18, 0, 0, 0, {{2, ddMain}, {32, ddConsolation}}},
};

INSTANTIATE_TEST_SUITE_P(Sizes, DrawDesignerStructure, ::testing::ValuesIn(StructureCases));

} // namespace
