// The event's match estimate and its entries' final positions.

#include "model/competition/event.h"

#include "model/competition/entry.h"
#include "model/competition/event_settings.h"
#include "model/competition/stage.h"
#include "model/draws/draw.h"
#include "model/draws/draw_final_position.h"
#include "model/draws/draw_structure.h"
#include "model/draws/match.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/organisations.h"
#include "model/vocabulary/score_statuses.h"
#include "model/vocabulary/stage_types.h"
#include "model/vocabulary/winners.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

using DrawPlanning::Power2;

namespace {

using int64 = std::int64_t;

// Saturates at the limits of int, so an oversized 64-bit match count sticks at the limit instead
// of wrapping to a wrong or negative number.
int Clamp(int64 v)
{
    return static_cast<int>(std::clamp<int64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Smallest integer not below a / b (b > 0).
int64 CeilDiv(int64 a, int64 b)
{
    // Integer division truncates toward zero, which is already the ceiling for a negative a: -5 /
    // 2 gives -(5 / 2) = -2. Only a non-negative a needs b - 1 added first.
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

// a / b rounded to the nearest integer, halves to even (b > 0).
int64 RoundDiv(int64 a, int64 b)
{
    int64 q = a / b;
    int64 r = a % b;
    // The remainder takes the sign of a, so a negative one is moved into 0 .. b - 1 and the
    // quotient lowered to the floor. The rounding test below relies on that range.
    if (r < 0) {
        r += b;
        --q;
    }
    // On an exact half only an odd quotient goes up: 12 / 8 is 1 remainder 4 and becomes 2, while
    // 20 / 8 is 2 remainder 4 and stays 2.
    if (2 * r > b || (2 * r == b && q % 2 != 0))
        ++q;
    return q;
}

// log2 of a whole number rounded to the nearest integer; 0 below 1.
int RoundedLog2OrZero(int n)
{
    return n < 1 ? 0 : DrawPlanning::RoundedLog2(n);
}

// The matches of the groups when p players are dealt in turn to g groups
// (g > 0): a knock-out per group (k - 1) or a pool per group (k(k-1)/2).
int64 GroupMatches(int64 p, int64 g, bool pools)
{
    if (p <= 0 || g <= 0)
        return 0;
    const int64 base = p / g;
    // Ten players in 4 groups give base 2 and extra 2, so two groups of 3 and two of 2: 2 * 2 + 2
    // * 1 = 6 knock-out matches, or 2 * 3 + 2 * 1 = 8 pool matches.
    const int64 extra = p % g; // groups with base + 1 players
    auto matches = [pools](int64 k) -> int64 {
        // With fewer players than groups base is 0; without this test an empty knock-out group
        // would count as -1 match.
        if (k < 1)
            return 0;
        return pools ? k * (k - 1) / 2 : k - 1;
    };
    return extra * matches(base + 1) + (g - extra) * matches(base);
}

// The draw types whose entries CalculateFinalPositions places from the draws' final position lists
// instead of from the planning numbers of their matches.
bool IsPoolOrOtherStructure(int drawType)
{
    switch (drawType) {
    case DrawTypeRoundRobin:
    case DrawTypeRoundRobin2Times:
    case DrawTypeCompass:
    case DrawTypeMatchPlay:
    case DrawTypeRoundRobin3Times:
    case DrawTypeRoundRobin4Times:
    case DrawTypeRoundRobin5Times:
    case DrawTypeRoundRobin6Times:
    case DrawTypeKnockOutInlineConsolation:
    case DrawTypeSwiss:
    case DrawTypeDoubleEliminationConsFinal:
        return true;
    default:
        return false;
    }
}

// Tells whether the entry went on into a consolation, in which case its main draw range may have
// to give way to the consolation's.
bool HasConsolationMatch(const TEntry *entry)
{
    for (const TMatch *m : entry->Matches)
        if (m && m->MatchDrawType() == MatchDrawTypeConsolation)
            return true;
    return false;
}

// The full feed-in consolation's places by the last feed-in round (2, 4,
// 8, 16) and the consolation row 101 .. 109: a fixed range, or a range by
// the row's width (adjusted: narrowed by a decided next match).
struct TFeedInPlace {
    // fpFixed takes First and Last as they stand. For the other kinds both are 0 and unused: the
    // caller works out the range from the match position (fpPos) or from the row width j.
    enum TKind { fpFixed, fpPos, fpJRange, fpJRangeAdjusted } Kind;
    int First, Last;
};

TFeedInPlace FeedInPlace(int lastFeedInRound, int row)
{
    using K = TFeedInPlace;
    // Rows of the table are consolation rows 101 to 109 from top to bottom. The places count from
    // 1 within the consolation; the caller adds half the last feed-in round and the draw's own
    // starting place.
    static const TFeedInPlace table[9][4] = {
        // F = 2, 4, 8, 16
        {{K::fpPos, 0, 0}, {K::fpJRange, 0, 0}, {K::fpJRange, 0, 0}, {K::fpJRange, 0, 0}},
        {{K::fpFixed, 2, 2}, {K::fpJRangeAdjusted, 0, 0}, {K::fpJRangeAdjusted, 0, 0}, {K::fpJRangeAdjusted, 0, 0}},
        {{K::fpFixed, 3, 3}, {K::fpFixed, 3, 4}, {K::fpJRangeAdjusted, 0, 0}, {K::fpJRangeAdjusted, 0, 0}},
        {{K::fpFixed, 4, 5}, {K::fpFixed, 5, 6}, {K::fpFixed, 5, 8}, {K::fpJRangeAdjusted, 0, 0}},
        {{K::fpFixed, 6, 7}, {K::fpFixed, 7, 10}, {K::fpFixed, 9, 12}, {K::fpFixed, 9, 16}},
        {{K::fpFixed, 8, 11}, {K::fpFixed, 11, 14}, {K::fpFixed, 13, 20}, {K::fpFixed, 17, 24}},
        {{K::fpFixed, 12, 15}, {K::fpFixed, 15, 22}, {K::fpFixed, 21, 28}, {K::fpFixed, 25, 40}},
        {{K::fpFixed, 16, 23}, {K::fpFixed, 23, 30}, {K::fpFixed, 29, 44}, {K::fpFixed, 41, 56}},
        {{K::fpFixed, 24, 31}, {K::fpFixed, 31, 46}, {K::fpFixed, 45, 60}, {K::fpFixed, 57, 88}},
    };
    int column = -1;
    switch (lastFeedInRound) {
    case 2:
        column = 0;
        break;
    case 4:
        column = 1;
        break;
    case 8:
        column = 2;
        break;
    case 16:
        column = 3;
        break;
    default:
        break;
    }
    // A feed-in round or row outside the table answers the fixed range 1 .. 1, which keeps the
    // index below within bounds.
    if (column < 0 || row < 101 || row > 109)
        return {K::fpFixed, 1, 1};
    return table[row - 101][column];
}

// The places of the repechage rows (kinds 6 and 7) by consolation row;
// false for a row the kind does not place.
bool RepechagePlace(int consolation, int row, int &first, int &last)
{
    struct TRow {
        int Row, First, Last;
    };
    static const TRow semiFinalists[] = {{101, 3, 3}, {102, 5, 5}};
    static const TRow allRounds[] = {{101, 3, 3},   {102, 5, 5},   {103, 7, 8},   {104, 9, 12},
                                     {105, 13, 16}, {106, 17, 24}, {107, 25, 32}, {108, 33, 48},
                                     {109, 49, 64}, {110, 65, 96}, {111, 97, 128}};
    // Leaves first and last untouched when the row is not listed, so the caller must test the
    // result before using them.
    auto find = [&](const auto &rows) {
        for (const TRow &r : rows)
            if (r.Row == row) {
                first = r.First;
                last = r.Last;
                return true;
            }
        return false;
    };
    return consolation == ConsolationTypeRepechageSemiFinalists ? find(semiFinalists) : find(allRounds);
}

bool IsRealMatchOf(const TMatch *m, const TEntry *entry)
{
    // Walkovers (1, 6, 15) and no-match (4).
    if (IsWalkover(m->ScoreStatus()) || m->ScoreStatus() == ScoreStatusNoMatch)
        return false;
    // A win against an empty side is a bye, whatever the score status says. The next test does the
    // same for side 2.
    if (m->Entry1() == entry && !m->Entry2() && m->Winner() == WinnerSide1)
        return false;
    if (m->Entry2() == entry && !m->Entry1() && m->Winner() == WinnerSide2)
        return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// The match estimate

void TEvent::CalculateMatches(const TEventSettings *eventSettings)
{
    // Cleared before the null test, so that missing settings still leave all four counts at 0
    // while Duration keeps its value.
    TotalMatches = NumMainDrawMatches = NumQualificationMatches = NumConsolationMatches = 0;
    if (!eventSettings)
        return;
    const TEventSettings &es = *eventSettings;
    const int64 s = es.MainDrawSize;
    const int64 n = NumCompleteTeams();
    const int64 w = Tournament() ? Tournament()->JudoCalculationWithDrawals : 0;

    // The expected players, the ceiling of (100 - w)% of min(S, n), and the
    // expected empty lines, in whole numbers.
    const int64 c = CeilDiv((100 - w) * std::min(s, n), 100);
    const int64 e = std::max<int64>(s - c, 0);

    int64 m = 0;
    switch (es.MainDrawType) {
    case 1:
        // A knock-out loses one player per match, hence c - 1. The tests that follow each replace
        // this value when they apply, so their order is a priority: the consolation play-off size
        // wins over the play-off size, which wins over the qualification groups.
        m = c - 1;
        if (es.NumQualifications >= 1 && es.QualificationType >= 1)
            m = es.NumLinks == 2 ? 2LL * es.NumQualifications - 1 : int64(es.NumQualifications) - 1;
        if (es.PlayOffSize > 0)
            m = es.PlayOffSize / 2 - 1;
        if (es.ConsolationPlayOffSize > 0)
            m = es.ConsolationPlayOffSize / 2 - 1;
        break;
    case 2:
        // Every player meets every other once in each of the NumMainDraws draws; cases 4, 8 and 9
        // are the same pairing played two, three and four times, for a single draw.
        m = int64(es.NumMainDraws) * (c * (c - 1) / 2);
        break;
    case 3:
        // One round per halving of the draw size, each with c / 2 matches; an odd player sits out.
        // Size 16 with 13 players gives 4 * 6 = 24.
        m = RoundedLog2OrZero(es.MainDrawSize) * (c / 2);
        break;
    case 4:
        m = c * (c - 1);
        break;
    case 5:
        m = 32;
        break;
    case 7:
        m = 24;
        break;
    case 8:
        // c(c - 1) is even: one and a half times it is whole.
        m = 3 * c * (c - 1) / 2;
        break;
    case 9:
        m = 2 * c * (c - 1);
        break;
    default:
        break;
    }
    // No expected players would make the knock-out formula -1.
    m = std::max<int64>(m, 0);

    const int64 h = s / 2, q = s / 4, o = s / 8;
    // Eighths of the draw size, used as thresholds for the number of players: for size 16, r(5),
    // r(6) and r(7) are 10, 12 and 14.
    auto r = [s](int eighths) { return RoundDiv(eighths * s, 8); };
    int64 cons = 0;
    switch (es.Consolation) {
    case ConsolationTypeFirstRound:
    case ConsolationTypeCustom:
        // An empty line in the first round means a match without a loser. Size 16 with 4 empty
        // lines leaves 8 - 4 = 4 losers, who need 3 matches.
        cons = h - e - 1;
        break;
    case ConsolationTypeFirstMatch:
        // Size 16 with 13 players: 13 is above r(6) = 12, so (13 - 8 - 1) + 4 - 1 = 7 matches.
        cons = (c > r(6) ? c - h - 1 : q - 1) + q - std::llabs(r(6) - c);
        break;
    case ConsolationTypeFullFeedIn: {
        // For size 16, h is 8 and k is 3, so the sum is 1 + 2 + 8 = 11 matches, from which the
        // empty lines are taken off.
        const int k = RoundedLog2OrZero(Clamp(h));
        int64 sum = 0;
        for (int i = 1; i <= k; ++i)
            sum += i == 1 ? 1 : i == 2 ? 2 : Power2(i);
        cons = sum - e;
        break;
    }
    case ConsolationTypeTriplePlate: {
        // One term for each of the three plates. A full draw of 16 gives a = 7, b = 3 and d = 3,
        // together 13. An odd number of players above the r(6) threshold costs the first plate one
        // match.
        const int64 a = c > r(6) ? (c % 2 != 0 ? h - 2 : h - 1) : c - 1 - q;
        const int64 b = c <= r(6) ? o - 1 : (c >= r(7) ? (c % 2 != 0 ? q - 2 : q - 1) : c - r(6) + o - 1);
        const int64 d = c > r(5) ? q - 1 : c - r(4) + o - 1;
        cons = a + b + d;
        break;
    }
    case ConsolationTypeRepechageSemiFinalists:
        // Fixed counts by draw size; a size that is not listed leaves no consolation matches. The
        // same holds for the other repechage kind below.
        switch (s) {
        case 8:
            cons = 4;
            break;
        case 16:
            cons = 8;
            break;
        case 32:
            cons = 12;
            break;
        case 64:
            cons = 16;
            break;
        case 128:
            cons = 20;
            break;
        case 256:
            cons = 24;
            break;
        default:
            break;
        }
        break;
    case ConsolationTypeRepechageAllRounds:
        switch (s) {
        case 8:
            cons = 4;
            break;
        case 16:
            cons = 12;
            break;
        case 32:
            cons = 28;
            break;
        case 64:
            cons = 60;
            break;
        case 128:
            cons = 124;
            break;
        default:
            break;
        }
        if (e < cons)
            cons -= e;
        break;
    default:
        break;
    }
    // Fewer players than a consolation expects leave no consolation
    // matches, never a negative number of them.
    cons = std::max<int64>(cons, 0);

    int64 qual = 0;
    const int64 g = es.NumQualifications;
    if (g > 0) {
        // Places in all qualification groups together; entries beyond it are not counted as
        // playing.
        const int64 capacity = g * es.QualificationSize;
        switch (es.QualificationType) {
        case 1:
            // The main draw keeps g of its s places for qualifiers, so s - g entries go in
            // directly and the others must qualify. With 40 entries, size 32 and 4 groups of 4
            // that is 12 players, 3 per group, and 4 * 2 = 8 matches.
            qual = GroupMatches(std::min(n - s + g, capacity), g, false);
            break;
        case 2:
            // Here all entries start in the groups, not just those left over by the main draw: 14
            // entries in 4 pools of 4 make two pools of 4 and two of 3, so 2 * 6 + 2 * 3 = 18
            // matches.
            qual = GroupMatches(std::min(n, capacity), g, true);
            break;
        case 6:
            // Each match removes one player until the end size is reached.
            qual = c - es.QualificationEndSize;
            break;
        default:
            break;
        }
    }
    // Fewer entries than direct places give a negative count, which means no qualifying is needed.
    qual = std::max<int64>(qual, 0);

    NumMainDrawMatches = Clamp(m);
    NumConsolationMatches = Clamp(cons);
    NumQualificationMatches = Clamp(qual);
    // Summed in 64 bits from the clamped counts, so the addition itself cannot overflow.
    const int64 t = int64(NumMainDrawMatches) + NumConsolationMatches + NumQualificationMatches;
    TotalMatches = Clamp(t);
    // The matches are taken as played one after another, with a break between two of them but none
    // after the last; the break is divided by 60 to give minutes. With 11 matches, a break of 90
    // and a contest time of 4: 10 * 90 / 60 + 11 * 4 = 59.
    if (t >= 1)
        Duration = Clamp((t - 1) * es.MatchBreak / 60 + t * ContestTime);
    else
        Duration = 0;
}

// ---------------------------------------------------------------------------
// Final positions

void TEvent::ApplyPositionRange(TEntry *entry, int first, int last)
{
    if (!entry)
        return;
    // Position1 of 0 marks an entry without a range, so the first range offered is always stored.
    if (entry->Position1 != 0) {
        // Both ends must be better. An entry holding 3 .. 4 keeps it against 5 .. 6 (better) and
        // against 1 .. 8 (narrower), but one holding 5 .. 6 takes 3 .. 4, because an equal width
        // is not narrower.
        const bool better = entry->Position1 < first && entry->Position2 < last;
        const bool narrower = entry->Position2 - entry->Position1 < last - first;
        if (better || narrower)
            return;
    }
    entry->Position1 = first;
    entry->Position2 = last;
}

void TEvent::CalculateFinalPositions(TEntryList &entryList)
{
    // Ranges from an earlier run must go first, or ApplyPositionRange would weigh the new ones
    // against them.
    for (TEntry *e : Entries)
        e->Position1 = e->Position2 = 0;
    const TTournament *t = Tournament();
    const int organization = t ? t->Organization : 0;

    TStage *lastStage = Stages.LastStage(true);
    // Done for every draw before the code below reads MaxPosition or the final position lists.
    for (TDraw *d : Draws)
        d->CalculateFinalPositions();
    // The number of places taken by the last stage, by its largest MaxPosition. Draws of other
    // stages that start at place 1 are moved behind it. It stays 0 for a single draw.
    int offset = 0;
    if (Draws.Count() != 1)
        for (TDraw *d : Draws)
            if (d->Stage == lastStage && lastStage)
                offset = std::max(offset, d->MaxPosition());

    TDrawList visit;
    for (TDraw *d : Draws) {
        const int stageType = d->Stage ? d->Stage->StageType : 0;
        // These draws give no places of their own. Consolation matches held within a knock-out
        // draw are still handled below.
        if (stageType == StageTypeConsolation || (organization == OrganisationCounties && stageType == StageTypeExtra))
            continue;
        visit.Add(d);
    }
    // The order matters: the qualifying and pool branches skip entries that are already listed, so
    // the draw visited first decides their place.
    visit.SortFinalPositions();

    // Entries the caller passes in already listed count as placed too, for the same reason.
    auto add = [&entryList](TEntry *e) {
        if (!entryList.Contains(e))
            entryList.Add(e);
    };

    for (TDraw *d : visit) {
        int m = d->MaxPosition();
        const int type = d->DrawType;
        // Outside the last stage only these five types give places.
        if (d->Stage != lastStage && type != DrawTypeKnockOut && type != DrawTypeRoundRobin &&
            type != DrawTypeKnockOutAllPlaces && type != DrawTypeCompass && type != DrawTypeQualifying)
            continue;
        TMatchList matches;
        for (TMatch *match : d->Matches)
            if (match)
                matches.Add(match);
        // Lower planning numbers are nearer the end of the draw, so the first line met for an
        // entry is the furthest it reached. The qualifying and repechage steps depend on this.
        matches.SortPlanningAsc();
        int p0 = d->Position;
        const int stageType = d->Stage ? d->Stage->StageType : 0;

        if (type == DrawTypeKnockOut || type == DrawTypeKnockOutAllPlaces) {
            TEntryList repechagePlaced;
            for (TMatch *match : matches) {
                TEntry *entry = match->Entry();
                if (!entry)
                    continue;
                add(entry);
                // Planning holds the row in thousands and the position in the remainder, and
                // starts at 100000 for consolation lines: 3002 is row 3, position 2.
                const int pos = match->Planning % 1000;
                int first = 1, last = 1;
                if (match->Planning < 100000) {
                    const int row = match->Planning / 1000;
                    const int j = Power2(row - 1);
                    if (j < 1)
                        continue;
                    // The row is cut into blocks of j positions, each standing for j places.
                    // Position 2 in row 3 (j = 4) is block 1 and places 1 .. 4; position 5 is
                    // block 2 and places 5 .. 8.
                    const int k = (pos - 1) / j + 1;
                    if (d->Consolation != 0 && HasConsolationMatch(entry)) {
                        const bool fedIn = d->Consolation == ConsolationTypeFullFeedIn && d->LastFeedInRound() <= j;
                        const bool firstRound = d->Consolation == ConsolationTypeFirstRound && d->DrawSize / 2 <= j;
                        // Skipped so the consolation lines decide the place: the better main draw
                        // range would otherwise win in ApplyPositionRange. For the first-round
                        // kind this concerns rows with j of at least half the draw size. The entry
                        // has already been added to the list.
                        if (fedIn || firstRound || d->Consolation == ConsolationTypeRepechageAllRounds)
                            continue;
                    }
                    first = j * k - j + 1;
                    last = j * k;
                    // A decided next match halves the range: 1 .. 4 becomes 1 .. 2 for its winner
                    // and 3 .. 4 for its loser.
                    if (match->WinnerTo && match->WinnerTo->Completed()) {
                        if (match->WinnerTo->Entry() == entry)
                            last = j / 2 + first - 1;
                        else
                            first = last - j / 2 + 1;
                    }
                    // Moves the range to where the draw starts: with Position 9, 1 .. 4 becomes 9
                    // .. 12.
                    first += p0 - 1;
                    last += p0 - 1;
                    if (last > m) {
                        last = m;
                        if (first > last)
                            first = last;
                    }
                    ApplyPositionRange(entry, first, last);
                    continue;
                }
                // g keeps the leading 100 that the place tables use, while row drops it for the
                // width: 103002 gives g = 103, row = 3 and position 2.
                const int g = match->Planning / 1000;
                const int row = (match->Planning % 100000) / 1000;
                const int j = Power2(row - 1);
                if (j < 1)
                    continue;
                const int k = (pos - 1) / j + 1;
                switch (d->Consolation) {
                case ConsolationTypeFirstRound:
                    last = j * k;
                    first = last - j + 1;
                    if (match->WinnerTo && match->WinnerTo->Entry())
                        first = last - j / 2 + 1;
                    first += p0 - 1 + d->DrawSize / 2;
                    last += p0 - 1 + d->DrawSize / 2;
                    ApplyPositionRange(entry, first, last);
                    break;
                case ConsolationTypeFullFeedIn: {
                    const int f = d->LastFeedInRound();
                    // Example: last feed-in round 4 and row 103 give the fixed places 3 .. 4, and
                    // adding f / 2 = 2 makes them 5 .. 6 for a draw starting at place 1.
                    const TFeedInPlace place = FeedInPlace(f, g);
                    switch (place.Kind) {
                    case TFeedInPlace::fpFixed:
                        first = place.First;
                        last = place.Last;
                        break;
                    case TFeedInPlace::fpPos:
                        first = last = pos;
                        break;
                    case TFeedInPlace::fpJRange:
                    case TFeedInPlace::fpJRangeAdjusted:
                        first = j * k - j + 1;
                        last = j * k;
                        // Only the loser's half is set here; the winner of the next match has its
                        // better range from the line met earlier.
                        if (place.Kind == TFeedInPlace::fpJRangeAdjusted && match->WinnerTo &&
                            match->WinnerTo->Completed())
                            first = last - j / 2 + 1;
                        break;
                    }
                    first += p0 - 1 + f / 2;
                    last += p0 - 1 + f / 2;
                    // A range wholly beyond the draw's places is dropped; one that only reaches
                    // beyond is cut to m below.
                    if (first > m && last > m)
                        break;
                    if (last > m) {
                        last = m;
                        if (first > last)
                            first = last;
                    }
                    ApplyPositionRange(entry, first, last);
                    break;
                }
                case ConsolationTypeRepechageSemiFinalists:
                case ConsolationTypeRepechageAllRounds:
                    // The repechage decides the place of everyone who
                    // reached it, over the range the main draw gave (a
                    // semi-finalist who loses the bronze match is fifth,
                    // not third to fourth): the furthest repechage line,
                    // met first in planning order, replaces that range. A
                    // row the repechage does not place keeps the main
                    // draw's range.
                    if (!RepechagePlace(d->Consolation, g, first, last) || repechagePlaced.Contains(entry))
                        break;
                    repechagePlaced.Add(entry);
                    // Written directly because ApplyPositionRange would keep the main draw's 3 ..
                    // 4 as better than 5 .. 5.
                    entry->Position1 = first;
                    entry->Position2 = last;
                    break;
                default:
                    break;
                }
            }
        } else if (type == DrawTypeQualifying) {
            const int endSize = d->DrawEndSize;
            // The row in which the qualifiers stand: an end size of 4 gives 2 + 1 = 3. Rows below
            // it are not placed.
            const int r0 = endSize >= 1 ? DrawPlanning::CeilLog2(endSize) + 1 : 1;
            const bool qualifyingStage = IsQualifyingStageType(stageType);
            if (qualifyingStage && p0 == 1 && offset > 0)
                m = m + offset - endSize;
            for (TMatch *match : matches) {
                TEntry *entry = match->Entry();
                // Qualifiers already placed by a draw visited earlier keep that place, and of an
                // entry's several lines here only the furthest counts.
                if (!entry || entryList.Contains(entry))
                    continue;
                add(entry);
                const int row = match->Planning / 1000;
                if (match->Planning >= 100000 || row < r0 || endSize < 1)
                    continue;
                const int k = row - r0;
                int first = 0, last = 0;
                if (qualifyingStage) {
                    // j is the number of places the row shares out and sum the last of them. With
                    // end size 4 and no offset, row 4 gives j = 4 and sum = 8, so 5 .. 8. With
                    // offset 32 the qualifiers are left out of the sum, giving 1 .. 4 and then 33
                    // .. 36.
                    const int64 j = k == 0 ? endSize : int64(Power2(k - 1)) * endSize;
                    int64 sum = 0;
                    for (int jr = r0; jr <= row; ++jr)
                        sum += jr == r0 ? (offset > 0 ? 0 : endSize) : int64(Power2(jr - r0 - 1)) * endSize;
                    int64 f = sum - j + 1, l = sum;
                    if (f < 0) {
                        f = 1;
                        l = j;
                    }
                    if (offset > 0 && p0 == 1) {
                        f += offset;
                        l += offset;
                    }
                    f += p0 - 1;
                    l += p0 - 1;
                    l = std::min<int64>(l, m);
                    first = Clamp(f);
                    last = Clamp(l);
                } else {
                    const int j = d->DrawSize / endSize;
                    const int w = Power2(k);
                    if (w < 1)
                        continue;
                    const int kk = (match->Planning % 1000 - 1) / w + 1;
                    first = last = (kk - 1) * j + w + p0 - 1;
                }
                ApplyPositionRange(entry, first, last);
            }
        } else if (IsPoolOrOtherStructure(type)) {
            // Every entry of the stage's draws that is not yet placed (one
            // standing in two of them twice), in the order of its place in
            // the stage.
            TEntryList work;
            int limit = 0;
            for (TDraw *other : Draws) {
                if (!d->IsSameStage(other))
                    continue;
                limit += other->MaxPosition();
                // Collecting the whole stage at once means its later draws find these entries
                // already listed and place nothing again.
                for (const TDrawFinalPosition *f : *other->DrawFinalPositionList)
                    if (f->Entry && !entryList.Contains(f->Entry))
                        work.Add(f->Entry);
            }
            work.SortDrawFinalPosition(d->Stage);
            // Packs both ends of the stage range into one number so that equal ranges compare
            // equal: 3 .. 4 becomes 300004. An entry without a stage position gets 0.
            auto key = [stage = d->Stage](const TEntry *e) -> int64 {
                const TDrawFinalPosition *f = e->StageFinalPosition(stage);
                return f ? int64(f->Position1) * 100000 + f->Position2 : 0;
            };
            if (stageType != StageTypeMain && p0 == 1)
                limit += offset;
            for (int i = 0; i < work.Count();) {
                int j = i;
                // Neighbours with the same key share a range. For keys A, B, B, C and a draw
                // starting at place 1 the ranges are 1 .. 1, 2 .. 3 and 4 .. 4.
                while (j + 1 < work.Count() && key(work[j + 1]) == key(work[i]))
                    ++j;
                int first = i + p0;
                int last = j + p0;
                if (d->Stage != lastStage && p0 == 1) {
                    first += offset;
                    last += offset;
                }
                last = std::min(last, limit);
                for (int x = i; x <= j; ++x) {
                    TEntry *entry = work[x];
                    // Skips the second appearance of an entry that stands in two draws; it has
                    // still taken up a place in the count.
                    if (entryList.Contains(entry))
                        continue;
                    entryList.Add(entry);
                    ApplyPositionRange(entry, first, last);
                }
                i = j + 1;
            }
        }
    }

    // An entry that played no real match (byes, walkovers and no-matches
    // only) has no final position.
    for (int i = entryList.Count() - 1; i >= 0; --i) {
        // Runs from the end because Delete moves the later entries down. Only here are ranges
        // taken back, after all draws had a chance to place the entry.
        TEntry *entry = entryList[i];
        TMatchList toPlay;
        entry->GetMatchesToPlay(toPlay, true, false);
        int real = 0;
        for (const TMatch *match : toPlay)
            if (IsRealMatchOf(match, entry))
                ++real;
        if (real == 0) {
            entry->Position1 = entry->Position2 = 0;
            entryList.Delete(i);
        }
    }
}
