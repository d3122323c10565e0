// Where the entries of a draw finished: the final-position list of a draw
// and the last place a draw hands out.

#include "model/draws/draw.h"

#include "model/draws/draw_final_position.h"
#include "model/draws/entry_stats.h"
#include "model/draws/match.h"
#include "model/vocabulary/draw_types.h"

namespace {

// A range of places, both ends included. First 0 means that the cell gives no place, which
// CalculateFinalPositions tests for.
struct TPlaces {
    int First = 0;
    int Last = 0;
};

// The compass sections' block offsets, E W NE SW N NW S SE.
constexpr int CompassE = 0, CompassW = 100000, CompassNE = 200000, CompassSW = 300000, CompassN = 400000,
              CompassNW = 500000, CompassS = 600000, CompassSE = 700000;

// The first place of each section of a compass draw of the size, by block
// offset; 0 for a section that hands out no places.
int CompassFirstPlace(int drawSize, int offset)
{
    // The distance between two sections' first places is the number of places a section hands out:
    // 2 up to size 16, 4 for size 32 and 8 for size 64. CompassPlaces must fill exactly these
    // ranges, or sections would overlap.
    struct TSection {
        int Offset, First;
    };
    static const TSection size4[] = {{CompassE, 1}, {CompassW, 3}};
    static const TSection size8[] = {{CompassE, 1}, {CompassN, 3}, {CompassW, 5}, {CompassS, 7}};
    static const TSection size16[] = {{CompassE, 1}, {CompassNE, 3},  {CompassN, 5},  {CompassNW, 7},
                                      {CompassW, 9}, {CompassSW, 11}, {CompassS, 13}, {CompassSE, 15}};
    static const TSection size32[] = {{CompassE, 1},  {CompassNE, 5},  {CompassN, 9},  {CompassNW, 13},
                                      {CompassW, 17}, {CompassSW, 21}, {CompassS, 25}, {CompassSE, 29}};
    static const TSection size64[] = {{CompassE, 1},  {CompassNE, 9},  {CompassN, 17}, {CompassNW, 25},
                                      {CompassW, 33}, {CompassSW, 41}, {CompassS, 49}, {CompassSE, 57}};
    // The tables differ in length, so the lambda is generic and takes each array by reference,
    // which keeps its size for the loop.
    auto find = [offset](const auto &sections) {
        for (const TSection &s : sections)
            if (s.Offset == offset)
                return s.First;
        return 0;
    };
    switch (drawSize) {
    case 4:
        return find(size4);
    case 8:
        return find(size8);
    case 16:
        return find(size16);
    case 32:
        return find(size32);
    case 64:
        return find(size64);
    default:
        return 0;
    }
}

TPlaces CompassPlaces(int drawSize, int planning)
{
    // The integer division cuts off the cell number. In a draw of 16, planning 302002 gives offset
    // 300000 and cell 2002; that section starts at place 11, so the cell means place 12.
    const int offset = (planning / 100000) * 100000;
    const int b = CompassFirstPlace(drawSize, offset);
    if (b == 0)
        return {};
    const int cell = planning - offset;
    if (cell == 1001)
        return {b, b};
    if (cell == 2001 || cell == 2002)
        return {b + 1, b + 1};
    if (drawSize == 32) {
        if (cell == 1003)
            return {b + 2, b + 2};
        if (cell == 2003 || cell == 2004)
            return {b + 3, b + 3};
        // These cells matter only for an entry that had none of the cells above, since the caller
        // keeps the first place it finds. Such entries share the section's third place.
        if (cell >= 3001 && cell <= 3004)
            return {b + 2, b + 2};
    }
    // Here the places stay ranges: in the section that starts at 1, cells 3001 to 3004 give 3-4
    // and cells 4001 to 4008 give 5-8.
    if (drawSize == 64) {
        if (cell >= 3001 && cell <= 3004)
            return {b + 2, b + 3};
        if (cell >= 4001 && cell <= 4008)
            return {b + 4, b + 7};
    }
    return {};
}

TPlaces MatchPlayPlaces(int planning)
{
    // Each group g hands out four places in a row. For g = 2, cell 3002 gives place 5, cells 4003
    // and 4004 place 6, cell 103002 place 7, and cells 104003 and 104004 place 8.
    for (int g = 1; g <= 4; ++g) {
        if (planning == 3000 + g)
            return {4 * g - 3, 4 * g - 3};
        if (planning == 4000 + 2 * g - 1 || planning == 4000 + 2 * g)
            return {4 * g - 2, 4 * g - 2};
        if (planning == 103000 + g)
            return {4 * g - 1, 4 * g - 1};
        if (planning == 104000 + 2 * g - 1 || planning == 104000 + 2 * g)
            return {4 * g, 4 * g};
    }
    return {};
}

TPlaces InlineConsolationPlaces(int planning)
{
    const int r = planning / 1000;
    const int p = planning % 1000;
    // In round 1 the cell number is the place itself: 1003 gives place 3.
    if (r == 1)
        return {p, p};
    // Both cells of a pair give the even place of that pair: 2003 and 2004 come to 2 * 2 = 4.
    // Their winner already has place 3 from cell 1003.
    if (r == 2)
        return {2 * ((p + 1) / 2), 2 * ((p + 1) / 2)};
    if (planning >= 3005 && planning <= 3008)
        return {5, 8};
    if (planning >= 3009 && planning <= 3012)
        return {9, 12};
    if (planning >= 3013 && planning <= 3016)
        return {13, 16};
    return {};
}

TPlaces DoubleEliminationPlaces(int planning)
{
    struct TRange {
        int From, To, First, Last;
    };
    // From and To are both included and the ranges do not overlap, so the order of the rows has no
    // effect. Planning 106005, for example, gives places 9-12.
    static const TRange ranges[] = {
        {1001, 1001, 1, 1},       {2001, 2002, 2, 2},       {102001, 102002, 3, 3},  {103001, 103002, 4, 4},
        {104001, 104004, 5, 6},   {105001, 105004, 7, 8},   {106001, 106008, 9, 12}, {107001, 107008, 13, 16},
        {108001, 108016, 17, 24}, {109001, 109016, 25, 32},
    };
    for (const TRange &r : ranges)
        if (planning >= r.From && planning <= r.To)
            return {r.First, r.Last};
    return {};
}

} // namespace

void TDraw::CalculateFinalPositions()
{
    DrawFinalPositionList->Clear();
    // The order matters for the cell-based types below: an entry keeps the place of the first cell
    // it is found in, so the lowest Planning has to come first.
    Matches.SortPlanningAsc();
    switch (DrawType) {
    case DrawTypeRoundRobin:
    case DrawTypeRoundRobin2Times:
    case DrawTypeRoundRobin3Times:
    case DrawTypeRoundRobin4Times:
    case DrawTypeRoundRobin5Times:
    case DrawTypeRoundRobin6Times:
    case DrawTypeSwiss: {
        TMatchList lines;
        GetRoundRobinEntryMatches(lines);
        for (TMatch *line : lines) {
            const TEntryStats *stats = line->EntryStats();
            // Ranking 0 counts as not ranked, and such a line gets no record.
            if (!line->Entry() || !stats || stats->Ranking() == 0)
                continue;
            TDrawFinalPosition *f = DrawFinalPositionList->Add();
            f->Entry = line->Entry();
            f->Draw = this;
            f->Position1 = f->Position2 = stats->Ranking();
        }
        break;
    }
    case DrawTypeCompass:
    case DrawTypeMatchPlay:
    case DrawTypeKnockOutInlineConsolation:
    case DrawTypeDoubleEliminationConsFinal:
        for (TMatch *m : Matches) {
            if (!m || !m->Entry())
                continue;
            TPlaces places;
            if (DrawType == DrawTypeCompass)
                places = CompassPlaces(DrawSize, m->Planning);
            else if (DrawType == DrawTypeMatchPlay)
                places = MatchPlayPlaces(m->Planning);
            else if (DrawType == DrawTypeKnockOutInlineConsolation)
                places = InlineConsolationPlaces(m->Planning);
            else
                places = DoubleEliminationPlaces(m->Planning);
            // The winner in cell 1001 also stands in 2001 or 2002. The record made for 1001 stops
            // the later cell from adding place 2 for the same entry.
            if (places.First == 0 || DrawFinalPositionList->FindEntry(m->Entry()))
                continue;
            TDrawFinalPosition *f = DrawFinalPositionList->Add();
            f->Entry = m->Entry();
            f->Draw = this;
            // The places from the tables count from 1 within the draw, and Position is the place
            // at which the draw starts. With Position 5, place 2 becomes 6.
            f->Position1 = places.First + Position - 1;
            f->Position2 = places.Last + Position - 1;
        }
        break;
    // Other draw types leave the list empty, as it was cleared above.
    default:
        break;
    }
    DrawFinalPositionList->Sort();
}

int TDraw::MaxPosition() const
{
    // Only lines that hold an entry count, not DrawSize: a draw of 8 with 6 entries at Position 9
    // ends at 9 + 6 - 1 = 14. A draw without entries returns Position itself.
    int count = 0;
    for (int line = 1; line <= DrawSize; ++line)
        if (const TMatch *m = EntryMatchByLineNr(line); m && m->Entry())
            ++count;
    return count > 0 ? Position + count - 1 : Position;
}
