// The structure derivations of a draw: entry-line lookups, round numbers,
// round names, match numbers and the round questions.

#include "model/draws/draw_structure.h"

#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/organisations.h"
#include "model/vocabulary/sports.h"
#include "model/vocabulary/winners.h"

#include "model/competition/fixture_template.h"
#include "model/draws/bye_tables.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/tournament/tournament.h"

#include <QHash>
#include <QSet>

#include <cstdint>
#include <vector>

// ---------------------------------------------------------------------------
// Planning numbers and logarithms

namespace DrawPlanning {

// Row r has 2^(r-1) regular positions: row 3 holds 1 to 4, so position 5 lies beyond. Rows outside
// 1 to 31 must be turned away first, because Power2 gives 0 for them and every positive position
// would count as beyond.
bool BeyondRegular(int row, int position)
{
    if (row < 1 || row > 31)
        return false;
    return position > Power2(row - 1);
}

// Gives 0 for an exponent outside 0 to 30 instead of shifting into or past the sign bit of an int.
int Power2(int k)
{
    return (k >= 0 && k <= 30) ? (1 << k) : 0;
}

// The smallest k with 2^k >= n: 1 gives 0, 8 gives 3 and 9 gives 4. The result -1 marks an n below
// 1, so callers test the size before building a planning number from it.
int CeilLog2(int n)
{
    if (n < 1)
        return -1;
    int k = 0;
    // The shift is done in 64 bits because k reaches 31 for an n above 2^30, a power that an int
    // cannot hold.
    while ((std::int64_t(1) << k) < n)
        ++k;
    return k;
}

namespace {
// Rounded log2(a / b) for a >= b >= 1. log2 of a ratio of integers never
// lies exactly halfway between two integers (that would make a / b an odd
// power of the square root of 2), so comparing squares decides exactly.
int RoundedLog2RatioUp(std::int64_t a, std::int64_t b)
{
    const std::uint64_t aa = std::uint64_t(a) * std::uint64_t(a);
    const std::uint64_t bb = std::uint64_t(b) * std::uint64_t(b);
    // Shifting a^2 down instead of b^2 up cannot overflow and decides the same comparison for
    // integers. For a = 6 and b = 1, 36 shifted by 1, 3 and 5 gives 18, 4 and 1, and by 7 gives 0,
    // so j ends at 3 (log2 of 6 is about 2.58).
    int j = 0;
    // While a^2 >= b^2 x 2^(2j+1), log2(a / b) is at least j + 1/2.
    while (2 * j + 1 < 64 && (aa >> (2 * j + 1)) >= bb)
        ++j;
    return j;
}
} // namespace

// Rounds to the nearest power where CeilLog2 rounds up: 5 gives 2 here and 3 there. The two agree
// on exact powers of two and on -1 for an n below 1.
int RoundedLog2(int n)
{
    return n < 1 ? -1 : RoundedLog2RatioUp(n, 1);
}

// The helper needs its larger argument first, so a ratio below 1 is turned over and the result
// negated: 4 to 16 gives -2. A result of 0 means either a ratio close to 1 or an argument below 1.
int RoundedLog2Ratio(int a, int b)
{
    if (a < 1 || b < 1)
        return 0;
    return a >= b ? RoundedLog2RatioUp(a, b) : -RoundedLog2RatioUp(b, a);
}

// Repetitions of a pool grid by draw type (legs of a pairing are two per
// repetition, or one in the mirrored last repetition).
int PoolRepetitions(int drawType)
{
    // The 0 for other draw types keeps the repetition loop of InitRoundRobinRoundNrs from running.
    switch (drawType) {
    case DrawTypeRoundRobin:
    case DrawTypeRoundRobin2Times:
        return 1;
    case DrawTypeRoundRobin3Times:
    case DrawTypeRoundRobin4Times:
        return 2;
    case DrawTypeRoundRobin5Times:
    case DrawTypeRoundRobin6Times:
        return 3;
    default:
        return 0;
    }
}

} // namespace DrawPlanning

using namespace DrawPlanning;

namespace {

// The first cell of the list with each planning number.
class TCellIndex {
public:
    explicit TCellIndex(const TMatchList &cells)
    {
        // The first cell wins when a planning number occurs twice, the same choice that
        // FirstWithPlanning makes. The index is built once, so it does not follow later changes to
        // the list or to Planning.
        for (TMatch *m : cells)
            if (m && !FCells.contains(m->Planning))
                FCells.insert(m->Planning, m);
    }
    TMatch *Find(int planning) const { return planning == 0 ? nullptr : FCells.value(planning, nullptr); }

private:
    QHash<int, TMatch *> FCells;
};

// A linear scan, enough for a single lookup; the pool numbering, which looks up many cells, builds
// a TCellIndex instead. Planning number 0 means no cell and is never searched for.
TMatch *FirstWithPlanning(const TMatchList &cells, int planning)
{
    if (planning == 0)
        return nullptr;
    for (TMatch *m : cells)
        if (m && m->Planning == planning)
            return m;
    return nullptr;
}

QString Fmt2(int a, int b)
{
    return QStringLiteral("%1/%2").arg(a).arg(b);
}

QString FmtOrg(int a, int b)
{
    return QStringLiteral("%1 (%2)").arg(a).arg(b);
}

QString RoundOfPlayers(int players)
{
    return QStringLiteral("R%1").arg(players);
}

// The name of a play-off cell in row r at position p: the places it
// decides; empty above row 10.
QString PlayOffName(int r, int p)
{
    // In row 1 the position is itself the better place, so position 3 gives "3/4". Higher rows
    // group positions in blocks of 2^r: row 2, position 5 has k = 4 and q = 1, which gives "5/8".
    if (r == 1)
        return Fmt2(p, p + 1);
    if (r >= 2 && r <= 10) {
        const int k = Power2(r);
        const int q = (p - 1) / k;
        return Fmt2(q * k + 1, (q + 1) * k);
    }
    return QString();
}

// (highest - lowest planning above 100000) div 1000 over all cells.
int ConsolationRowSpan(const TMatchList &cells)
{
    bool any = false;
    int lo = 0, hi = 0;
    for (const TMatch *m : cells) {
        if (m->Planning <= 100000)
            continue;
        if (!any) {
            lo = hi = m->Planning;
            any = true;
        } else {
            lo = std::min(lo, m->Planning);
            hi = std::max(hi, m->Planning);
        }
    }
    // Cells from 101001 to 104008 give 3007 / 1000 = 3, one less than the number of rows they
    // cover. When the top row holds the entry lines, that is the number of consolation rounds.
    // Without consolation cells the result is 0.
    return any ? (hi - lo) / 1000 : 0;
}

// The round name of a full feed-in consolation row (the part after "C-"),
// or empty when the row falls outside the feed-in steps.
QString FeedInRoundName(int drawSize, int lastFeedInRound, int planning)
{
    const int half = lastFeedInRound / 2;
    const int ceilRows = CeilLog2(drawSize);
    if (half < 1 || ceilRows < 0)
        return QString();
    // Each of the e feed-in steps adds a step to the ordinary halving. Draw size 16 with
    // lastFeedInRound 8 has half = 4, e = 2 and 4 + 1 + 2 = 7 steps, whose player counts are 16,
    // 16, 8, 8, 4, 2, 1.
    const int e = RoundedLog2Ratio(drawSize, half);
    const int steps = ceilRows + 1 + e;
    if (steps < 1 || steps > 64)
        return QString();
    std::vector<int> players(static_cast<size_t>(steps) + 1, 0);
    int c = drawSize;
    for (int i = 1; i <= steps; ++i) {
        players[static_cast<size_t>(i)] = c;
        // The odd steps 1, 3, .. 2e-1 feed losers in and keep the count.
        const bool feedIn = (i % 2 == 1) && i <= 2 * e - 1;
        if (!feedIn)
            c /= 2;
    }
    // Steps count from the first round and planning rows from the final, so the order is turned
    // round. In the example above row 1 is step 7 with count 1, the "Final", and row 5 is step 3
    // with count 8, "R16".
    const int j = steps + 1 - (planning % 100000) / 1000;
    if (j < 1 || j > steps)
        return QString();
    int n = players[static_cast<size_t>(j)];
    bool qualifying = false;
    // A count equal to the one before marks the second step of a pair, which is named after the
    // round it leads to. In the example row 4 is step 4, where 8 repeats, so it becomes "QF-Q",
    // just ahead of the "QF" in row 3.
    if (j > 1 && n == players[static_cast<size_t>(j - 1)]) {
        n /= 2;
        qualifying = true;
    }
    QString name;
    if (n == 1)
        name = QStringLiteral("Final");
    else if (n == 2)
        name = QStringLiteral("SF");
    else if (n == 4)
        name = QStringLiteral("QF");
    else if (n >= 8 && n <= 512 && (n & (n - 1)) == 0)
        name = RoundOfPlayers(2 * n);
    if (qualifying)
        name += QStringLiteral("-Q");
    return name;
}

// Round of a walk back along Source1 (types 5, 7 and 10): 1 + the real
// matches met until a cell without Source1. From a loser line the walk goes
// on at the match its Source1 feeds. A broken or cyclic structure ends it.
int WalkedRoundNr(const TMatch *cell, int maxSteps)
{
    int count = 0;
    const TMatch *cur = cell;
    // The step limit is what stops a cycle; the callers pass the cell count plus one, more than a
    // walk without repeats can need.
    for (int step = 0; step < maxSteps && cur->Source1; ++step) {
        const TMatch *next = cur->IsLoser() ? cur->Source1->WinnerTo : cur->Source1;
        if (!next)
            break;
        if (next->IsMatch())
            ++count;
        cur = next;
    }
    // A match whose walk meets only entry cells is in round 1, and each real match on the way back
    // adds one.
    return 1 + count;
}

// Gives 0 for a draw without a tournament, so the naming code need not test the pointer.
int Organization(const TDraw *draw)
{
    const TTournament *t = draw->Tournament();
    return t ? t->Organization : 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Entry lines

TMatch *TDraw::EntryMatchByLineNr(int lineNr) const
{
    if (lineNr > DrawSize)
        return nullptr;
    int target = 0;
    switch (DrawType) {
    case DrawTypeKnockOut:
    case DrawTypeKnockOutAllPlaces:
    case DrawTypeCompass:
    case DrawTypeQualifying:
    case DrawTypeContinuous:
    case DrawTypeKnockOutInlineConsolation:
        if (DrawSize < 1)
            return nullptr;
        target = CeilLog2(DrawSize) * 1000 + 1000 + lineNr;
        break;
    case DrawTypeMatchPlay:
        target = 5000 + lineNr;
        break;
    case DrawTypeDoubleElimination:
    case DrawTypeDoubleEliminationConsFinal:
        if (DrawSize < 1)
            return nullptr;
        target = RoundedLog2(DrawSize) * 1000 + 3000 + lineNr;
        break;
    case DrawTypeRoundRobin:
    case DrawTypeRoundRobin2Times:
    case DrawTypeRoundRobin3Times:
    case DrawTypeRoundRobin4Times:
    case DrawTypeRoundRobin5Times:
    case DrawTypeRoundRobin6Times:
    case DrawTypeSwiss:
        target = lineNr * 1000;
        break;
    default:
        return nullptr;
    }
    return FirstWithPlanning(Matches, target);
}

TMatch *TDraw::EntryConsolationMatchByLineNr(int lineNr) const
{
    if (lineNr > DrawSize)
        return nullptr;
    if (DrawType != DrawTypeKnockOut && DrawType != DrawTypeQualifying)
        return nullptr;
    if (DrawSize / 2 < 1)
        return nullptr;
    return FirstWithPlanning(Matches, RoundedLog2(DrawSize / 2) * 1000 + 101000 + lineNr);
}

bool TDraw::IsConsolationPlayoff(int planning)
{
    // These cells lie just past the regular positions of consolation rows 1 and 2, which have one
    // and two, up to position 4.
    switch (planning) {
    case 101002:
    case 101003:
    case 101004:
    case 102003:
    case 102004:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Round numbers

void TDraw::InitRoundNrs()
{
    // A draw with Fixture set keeps the round numbers that its matches already have.
    if (Fixture)
        return;
    // This is -1 for a size below 1; the cases that use it return on haveSize first.
    const int r0 = RoundedLog2(DrawSize);
    const bool haveSize = DrawSize >= 1;

    switch (DrawType) {
    case DrawTypeKnockOut:
    case DrawTypeQualifying: {
        if (!haveSize)
            return;
        // The consolation has its own number of rows, so its rounds are counted from its own span
        // and not from r0.
        const int c = Consolation != ConsolationTypeNone ? ConsolationRowSpan(Matches) : 0;
        for (TMatch *m : Matches) {
            if (!m->IsMatch())
                continue;
            // Rows count down to the final while rounds count up. In a draw of 16, row 4 gets 4 -
            // 4 + 1 = 1 and row 1 gets 4; with a consolation span of 3, row 103 gets 1 and row 101
            // gets 3.
            if (m->Planning > 100000)
                m->RoundNr = c - (m->Planning - 100000) / 1000 + 1;
            else
                m->RoundNr = r0 - m->Planning / 1000 + 1;
        }
        break;
    }
    case DrawTypeKnockOutAllPlaces:
    case DrawTypeDoubleElimination:
        if (!haveSize)
            return;
        // The 3 allows for the two extra rows of double elimination: with size 16 the first round
        // is row 6, 4 - 6 + 3 = 1, and row 1 is round 6.
        for (TMatch *m : Matches)
            if (m->IsMatch())
                m->RoundNr = r0 - m->Planning / 1000 + (DrawType == DrawTypeDoubleElimination ? 3 : 1);
        break;
    case DrawTypeKnockOutInlineConsolation:
        if (!haveSize)
            return;
        for (TMatch *m : Matches) {
            if (!m->IsMatch())
                continue;
            const int row = m->Planning / 1000;
            // Cells beyond the regular positions come one round later than the regular ones of
            // their row. With size 16, position 2 of row 3 is in round 2 and position 5 of row 3
            // in round 3.
            m->RoundNr = r0 - row + 1 + (BeyondRegular(row, DrawPlanning::Position(m->Planning)) ? 1 : 0);
        }
        break;
    case DrawTypeCompass:
    case DrawTypeMatchPlay:
    case DrawTypeContinuous:
        // The planning rows are not used for these types; the round follows from the Source1
        // links, which must be in place before this runs.
        for (TMatch *m : Matches)
            if (m->IsMatch())
                m->RoundNr = WalkedRoundNr(m, Matches.Count() + 1);
        break;
    case DrawTypeRoundsFromLastRow: {
        int highest = 0;
        bool any = false;
        for (const TMatch *m : Matches) {
            // The highest number is taken over all cells, not just matches, so an entry row on top
            // counts as round 0. With a highest cell of 5008, a match at 4001 is in round 1.
            highest = any ? std::max(highest, m->Planning) : m->Planning;
            any = true;
        }
        for (TMatch *m : Matches)
            if (m->IsMatch())
                m->RoundNr = highest / 1000 - m->Planning / 1000;
        break;
    }
    case DrawTypeSwiss:
        // The column of a Swiss cell is its round, which leaves the entry cells in column 0 with
        // round 0.
        for (TMatch *m : Matches)
            m->RoundNr = m->Planning % 1000;
        break;
    case DrawTypeRoundRobin:
    case DrawTypeRoundRobin2Times:
    case DrawTypeRoundRobin3Times:
    case DrawTypeRoundRobin4Times:
    case DrawTypeRoundRobin5Times:
    case DrawTypeRoundRobin6Times:
        InitRoundRobinRoundNrs();
        break;
    default:
        break;
    }
}

// Builds a schedule of pairings first and then writes its round numbers to the grid cells. Row a,
// column b + q * DrawSize holds the meeting of a and b in repetition q.
void TDraw::InitRoundRobinRoundNrs()
{
    if (DrawSize < 2 || !IsRoundRobinWithoutSwiss(DrawType))
        return;
    const int n = DrawSize + (DrawSize % 2); // place n is "free" in odd pools
    const int m = n - 1;                     // rounds per leg
    const int h = n / 2;                     // pairings per round

    struct TPairing {
        int Team1, Team2;
    };
    // Circle method.
    std::vector<std::vector<TPairing>> circle(static_cast<size_t>(m));
    // Place n stays fixed while the others rotate. For n = 4 the rounds are 1-4 2-3, then 2-4 3-1,
    // then 3-4 1-2, so every pair meets once.
    for (int k = 0; k < m; ++k)
        for (int i = 0; i < h; ++i)
            circle[static_cast<size_t>(k)].push_back({((k + i) % m) + 1, i == 0 ? n : ((m - i + k) % m) + 1});
    // Even new rounds take the old rounds 0, 1, ..; odd ones h, h + 1, ..;
    // an odd new round swaps home and away of its first pairing.
    std::vector<std::vector<TPairing>> rounds(static_cast<size_t>(m));
    for (int t = 0; t < m; ++t) {
        // Since m is odd and h is (m + 1) / 2, this uses each old round exactly once. For four
        // places the order becomes old rounds 0, 2, 1, and the middle one opens with 4-3 after the
        // swap.
        const int old = (t % 2 == 0) ? t / 2 : h + t / 2;
        rounds[static_cast<size_t>(t)] = circle[static_cast<size_t>(old)];
        if (t % 2 == 1 && !rounds[static_cast<size_t>(t)].empty())
            std::swap(rounds[static_cast<size_t>(t)][0].Team1, rounds[static_cast<size_t>(t)][0].Team2);
    }

    const TCellIndex cells(Matches);
    const TTournament *tournament = Tournament();
    const bool balance = tournament && tournament->BalanceHomeAway();
    const int reps = PoolRepetitions(DrawType);
    const int N = DrawSize;
    auto cellAt = [&](int row, int column) { return cells.Find(row * 1000 + column); };

    for (int t = 1; t <= m; ++t) {
        for (const TPairing &pairing : rounds[static_cast<size_t>(t - 1)]) {
            // In an odd pool the added place has no cells; whoever is paired with it is free in
            // this round.
            if (pairing.Team1 > N || pairing.Team2 > N)
                continue;
            for (int q = 0; q < reps; ++q) {
                int a = pairing.Team1, b = pairing.Team2;
                // The last repetition of an odd number of meetings holds a single match, seen from
                // two mirrored cells. Both therefore get the same round instead of rounds m apart.
                if (IsRoundRobinOddMeetings(DrawType) && q == reps - 1) {
                    // Without balancing, the cell in the row of the lower place is always the
                    // unreversed one: pairing 2-3 becomes a = 3, b = 2 and x is the cell in row 2,
                    // column 3. With balancing, the order from the schedule is kept and decides
                    // the flags.
                    if (!balance && a < b)
                        std::swap(a, b);
                    TMatch *x = cellAt(b, a + q * N);
                    TMatch *y = cellAt(a, b + q * N);
                    const int round = t + 2 * q * m;
                    if (x) {
                        x->RoundNr = round;
                        x->ReverseHomeAway = balance;
                    }
                    if (y) {
                        y->RoundNr = round;
                        // Without the first cell its flag has nothing to
                        // oppose; it stays as it is.
                        if (x)
                            y->ReverseHomeAway = !x->ReverseHomeAway;
                    }
                } else {
                    // A repetition takes 2 * m rounds, the return match coming m rounds after the
                    // first. With four places, four legs and t = 1, the rounds are 1 and 4, then 7
                    // and 10.
                    if (TMatch *home = cellAt(a, b + q * N))
                        home->RoundNr = t + 2 * q * m;
                    if (TMatch *away = cellAt(b, a + q * N))
                        away->RoundNr = t + (2 * q + 1) * m;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Round names

void TDraw::InitRoundNames()
{
    // Several types name their rounds by RoundNr, so InitRoundNrs has to run first. Where no rule
    // applies, most cases leave the existing name alone.
    const int r0 = RoundedLog2(DrawSize);
    const int org = Organization(this);

    // "Final", "SF", "QF" by distance to the final; else "R" + 2^row.
    auto mainName = [&](TMatch *m, int row, bool withIDs) {
        // x is the distance from the final: with size 16, round 4 gives 1, "Final", and round 1
        // gives 4, which falls through to "R16" from row 4. RoundNameID is set only for the three
        // named rounds.
        const int x = r0 + 1 - m->RoundNr;
        if (x >= 1 && x <= 3) {
            static const char *const names[] = {"Final", "SF", "QF"};
            m->RoundName = QString::fromLatin1(names[x - 1]);
            if (withIDs)
                m->RoundNameID = 10100 + x;
        } else {
            m->RoundName = RoundOfPlayers(Power2(row));
        }
    };

    switch (DrawType) {
    case DrawTypeKnockOut: {
        if (DrawSize < 1)
            return;
        const int c = Consolation != ConsolationTypeNone ? ConsolationRowSpan(Matches) : 0;
        for (TMatch *m : Matches) {
            if (!m->IsMatch())
                continue;
            m->RoundName.clear();
            const int P = m->Planning;
            if (P <= 100000) {
                const int r = Row(P), p = DrawPlanning::Position(P);
                // This test comes first because a place match shares its row with regular matches:
                // 1003 is in the row of the final but must become "3/4".
                if (BeyondRegular(r, p))
                    m->RoundName = PlayOffName(r, p);
                else
                    mainName(m, r, true);
                continue;
            }
            QString prefix = QStringLiteral("C-");
            int rest = P % 100000;
            QString name;
            if (Consolation == ConsolationTypeTriplePlate) {
                // The hundred thousands tell the three plates apart, so the highest limit has to
                // be tested first.
                prefix = P > 300000 ? QStringLiteral("CP-") : P > 200000 ? QStringLiteral("SP-") : QStringLiteral("P-");
            } else if (Consolation == ConsolationTypeFullFeedIn) {
                name = prefix + FeedInRoundName(DrawSize, LastFeedInRound(), P);
            }
            // This cell is named ahead of the feed-in and row rules, since its row alone would
            // make it a final. Its prefix is "C-" whatever the type of consolation.
            if (P == 101003) {
                m->RoundName = QStringLiteral("C-3/4");
                continue;
            }
            if (Consolation == ConsolationTypeFullFeedIn) {
                // A row outside the feed-in steps keeps no name.
                m->RoundName = name == prefix ? QString() : name;
                continue;
            }
            // The row within the block decides the name. Where the organisation is
            // OrganisationCounties, the earlier rows show their round number and half the draw
            // size: size 32 with a span of 4 gives row 4 the name "C-1 (16)", where others get
            // "C-R16".
            const int rr = rest / 1000;
            if (rr == 1)
                m->RoundName = prefix + QStringLiteral("Final");
            else if (rr == 2)
                m->RoundName = prefix + QStringLiteral("SF");
            else if (rr == 3)
                m->RoundName = prefix + QStringLiteral("QF");
            else if (org == OrganisationCounties)
                m->RoundName = prefix + FmtOrg(c + 1 - rr, DrawSize / 2);
            else
                m->RoundName = prefix + RoundOfPlayers(Power2(rr));
        }
        break;
    }
    case DrawTypeKnockOutAllPlaces:
        if (DrawSize < 1)
            return;
        for (TMatch *m : Matches) {
            if (!m->IsMatch())
                continue;
            const int r = Row(m->Planning), p = DrawPlanning::Position(m->Planning);
            if (BeyondRegular(r, p)) {
                // PlayOffName is empty above row 10, so the test keeps an existing name from being
                // wiped.
                if (r <= 10)
                    m->RoundName = PlayOffName(r, p);
            } else {
                mainName(m, r, true);
            }
        }
        break;
    case DrawTypeCompass: {
        if (DrawSize < 1)
            return;
        static const char *const prefixes[] = {"", "W-", "NE-", "SW-", "N-", "NW-", "S-", "SE-"};
        for (TMatch *m : Matches) {
            if (!m->IsMatch())
                continue;
            const int P = m->Planning;
            const int x = r0 + 1 - m->RoundNr;
            QString name;
            // The last round of every block is at distance 1, but only position 1 of row 1 is
            // called "Final"; the others show the places played for, such as "3/4".
            if (x == 1)
                name = (P % 100000 == 1001) ? QStringLiteral("Final")
                                            : Fmt2(DrawPlanning::Position(P), DrawPlanning::Position(P) + 1);
            else if (x == 2)
                name = QStringLiteral("SF");
            else if (x == 3)
                name = QStringLiteral("QF");
            else
                name = RoundOfPlayers(r0 + 1 - Row(P));
            // Block 0 has no prefix; blocks 1 to 7 put theirs before the name.
            const int block = Block(P);
            if (block >= 1 && block <= 7)
                name = QString::fromLatin1(prefixes[block]) + name;
            m->RoundName = name;
        }
        break;
    }
    case DrawTypeQualifying:
        if (DrawSize < 1)
            return;
        for (TMatch *m : Matches) {
            if (!m->IsMatch())
                continue;
            // The number after "R" is the round here, not a count of players: size 16 and row 4
            // give "R1", or "1 (16)" for OrganisationCounties.
            const int n = r0 + 1 - m->Planning / 1000;
            m->RoundName = org == OrganisationCounties ? FmtOrg(n, DrawSize) : RoundOfPlayers(n);
        }
        break;
    case DrawTypeMatchPlay:
        for (TMatch *m : Matches) {
            if (!m->IsMatch())
                continue;
            const bool consolation = m->Planning > 100000;
            // Match play has its entries in row 5 whatever the draw size, so row r is round 5 - r.
            // A cell at 104003 reduces to row 4 and becomes "C-R1".
            const int r = consolation ? (m->Planning / 1000) % 100 : m->Planning / 1000;
            const QString name = org == OrganisationCounties ? FmtOrg(5 - r, DrawSize) : RoundOfPlayers(5 - r);
            m->RoundName = consolation ? QStringLiteral("C-") + name : name;
        }
        break;
    case DrawTypeContinuous: {
        if (DrawSize < 1)
            return;
        const int rr = r0 + 1;
        struct TRange {
            int From, To;
            const char *Name;
        };
        static const TRange ranges[] = {
            {2003, 2004, "C-SF"},   {3005, 3008, "C-SF-Q"}, {4009, 4012, "C-QF"},
            {5017, 5024, "C-QF-Q"}, {6033, 6040, "C-R16"},  {7033, 7048, "C-R16-Q"},
        };
        for (TMatch *m : Matches) {
            if (!m->IsMatch())
                continue;
            const int P = m->Planning;
            const int r = Row(P), p = DrawPlanning::Position(P);
            // Only regular cells in rows that belong to a bracket of this size are named by their
            // distance from the final; the rest are play-off or consolation cells.
            if (!BeyondRegular(r, p) && r <= rr) {
                const int x = r0 + 1 - m->RoundNr;
                if (x == 1)
                    m->RoundName = QStringLiteral("Final");
                else if (x == 2)
                    m->RoundName = QStringLiteral("SF");
                else if (x == 3)
                    m->RoundName = QStringLiteral("QF");
                else if (x >= 4 && x <= 8)
                    m->RoundName = RoundOfPlayers(Power2(r));
            } else if (r == 1 || r == 2 || r == 3) {
                m->RoundName = PlayOffName(r, p);
            } else {
                m->RoundName = RoundOfPlayers(m->RoundNr);
            }
            // The table must come last, because it overrides names given above: 2003 is first
            // named "1/4" and then becomes "C-SF".
            for (const TRange &range : ranges)
                if (P >= range.From && P <= range.To)
                    m->RoundName = QString::fromLatin1(range.Name);
        }
        break;
    }
    case DrawTypeDoubleElimination: {
        static const char *const names[] = {"Final", "SF", "QF-Q", "QF", "R16-Q", "R16", "R32", "R64"};
        for (TMatch *m : Matches) {
            if (!m->IsMatch())
                continue;
            const int r = m->Planning / 1000;
            // The row alone decides the name here, whatever the round number; rows above 8 keep
            // the name they have.
            if (r >= 1 && r <= 8)
                m->RoundName = QString::fromLatin1(names[r - 1]);
        }
        break;
    }
    case DrawTypeKnockOutInlineConsolation: {
        static const char *const regular[] = {"Final", "SF", "QF", "R16"};
        for (TMatch *m : Matches) {
            if (!m->IsMatch())
                continue;
            const int r = m->Planning / 1000, p = DrawPlanning::Position(m->Planning);
            if (!BeyondRegular(r, p)) {
                if (r >= 1 && r <= 4)
                    m->RoundName = QString::fromLatin1(regular[r - 1]);
            } else if (r == 1) {
                m->RoundName = Fmt2(p, p + 1);
            } else if (r == 2) {
                // Positions are taken in blocks of four, as PlayOffName does for row 2: position 5
                // has q = 1 and gives "5/8".
                const int q = (p - 1) / 4;
                m->RoundName = Fmt2(q * 4 + 1, (q + 1) * 4);
            } else if (r == 3) {
                m->RoundName = QStringLiteral("CP- QF");
            } else if (r == 4) {
                m->RoundName = QStringLiteral("CP- R16");
            }
        }
        break;
    }
    case DrawTypeRoundsFromLastRow:
    case DrawTypeRoundsAsSet:
    case DrawTypeSwiss:
        // Round 0 marks cells outside the rounds, such as the Swiss entry cells, and these keep
        // their name.
        for (TMatch *m : Matches)
            if (m->RoundNr != 0)
                m->RoundName = QString::number(m->RoundNr);
        break;
    case DrawTypeRoundRobin:
    case DrawTypeRoundRobin2Times:
    case DrawTypeRoundRobin3Times:
    case DrawTypeRoundRobin4Times:
    case DrawTypeRoundRobin5Times:
    case DrawTypeRoundRobin6Times:
        for (TMatch *m : Matches)
            if (m->IsMatch())
                m->RoundName = QStringLiteral("RR") + QString::number(m->RoundNr);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Match numbers

bool TDraw::ApplyDefaultFixtureTemplate()
{
    // Pools take the tournament's default fixture template for their size
    // and number of legs.
    int legs = 0;
    switch (DrawType) {
    case DrawTypeRoundRobin:
        legs = 1;
        break;
    case DrawTypeRoundRobin2Times:
        legs = 2;
        break;
    case DrawTypeRoundRobin3Times:
        legs = 3;
        break;
    case DrawTypeRoundRobin4Times:
        legs = 4;
        break;
    case DrawTypeRoundRobin5Times:
        legs = 5;
        break;
    case DrawTypeRoundRobin6Times:
        legs = 6;
        break;
    default:
        return false;
    }
    TTournament *t = Tournament();
    if (!t)
        return false;
    // The first default template with this size and number of legs wins. It is stored in the draw
    // before it is executed, and the result true tells InitMatchNrs to leave the numbering to it.
    for (TFixtureTemplate *f : *t->FixtureTemplates) {
        if (f->IsDefault && f->DrawSize == DrawSize && f->Stages == legs) {
            FixtureTemplate = f;
            f->Execute(this);
            return true;
        }
    }
    return false;
}

// Needs the round numbers from InitRoundNrs, since pools are numbered in round order. Unless a
// fixture template takes over, the matches get consecutive numbers from 1, which are then copied
// to FixtureMatchNr.
void TDraw::InitMatchNrs()
{
    if (ApplyDefaultFixtureTemplate())
        return;

    // A match and its mirrored cell are one meeting, so both carry the same number.
    auto number = [](TMatch *m, int nr) {
        m->matchNr = nr;
        if (TMatch *mirror = m->GetReverseMatch())
            mirror->matchNr = nr;
    };

    int rounds = 0;
    switch (DrawType) {
    case DrawTypeRoundRobin:
    case DrawTypeRoundRobin2Times:
        // An upper limit, not the exact count: a leg has at most DrawSize rounds, reached in odd
        // pools. Two legs of five places end at round 10, those of four places at round 6.
        rounds = 2 * DrawSize;
        break;
    case DrawTypeRoundRobin3Times:
    case DrawTypeRoundRobin4Times:
        rounds = 4 * DrawSize;
        break;
    case DrawTypeRoundRobin5Times:
    case DrawTypeRoundRobin6Times:
        rounds = 6 * DrawSize;
        break;
    default:
        break;
    }

    if (IsRoundRobinWithoutSwiss(DrawType)) {
        // Round by round, each in the order of Matches.
        QHash<int, std::vector<TMatch *>> byRound;
        for (TMatch *m : Matches)
            if (m->IsMatch() && m->RoundNr >= 1 && m->RoundNr <= rounds)
                byRound[m->RoundNr].push_back(m);
        int next = 1;
        for (int i = 1; i <= rounds; ++i) {
            auto it = byRound.constFind(i);
            // A round without matches uses up no number, so the numbering stays without gaps.
            if (it == byRound.constEnd())
                continue;
            for (TMatch *m : *it)
                number(m, next++);
        }
    } else {
        // The sort reorders Matches itself, and that order stays after the numbering.
        if (DrawType == DrawTypeRoundsFromLastRow)
            Matches.SortRoundNr();
        else
            Matches.SortInitMatchNr();
        int next = 1;
        const TMatchList cells = Matches;
        for (TMatch *m : cells)
            if (m->IsMatch())
                number(m, next++);
    }

    const TTournament *t = Tournament();
    // This has to follow the numbering: the matches taken out lose their round and number, while
    // the others are not renumbered and a gap remains.
    if (t && t->Sport == SportTableTennis && DrawType == DrawTypeRoundRobin) {
        for (TMatch *m : Matches) {
            if (!m->IsMatch())
                continue;
            bool flag = false;
            if (IsUnnumberedByeMatch(DrawSize, m->Planning / 1000, m->Planning % 1000, flag)) {
                m->RoundNr = 0;
                m->matchNr = 0;
                if (TMatch *mirror = m->GetReverseMatch()) {
                    mirror->RoundNr = 0;
                    mirror->matchNr = 0;
                }
            }
        }
    }

    for (TMatch *m : Matches) {
        // Matches without a number, including those just reset, keep the FixtureMatchNr they had.
        if (m->matchNr == 0)
            continue;
        m->FixtureMatchNr = m->matchNr;
        if (TMatch *mirror = m->GetReverseMatch())
            mirror->FixtureMatchNr = mirror->matchNr;
    }
}

// Numbers a pool by play time instead of by pairing schedule: the real matches are sorted by time
// and then cut into rounds and stages in that order. It overwrites earlier round and match numbers
// and saves every match it changes.
void TDraw::GenerateScheduledFixture()
{
    if (!IsRoundRobin())
        return;
    TMatchList list;
    for (TMatch *m : Matches)
        if (m->IsMatch())
            list.Add(m);
    list.SortTime();
    const int b = DrawSize + (DrawSize % 2);
    // Without places, half would be 0 and the divisions below would fail.
    if (b < 2)
        return;
    const int half = b / 2;
    int k = 0;
    for (TMatch *m : list) {
        m->FixtureMatchNr = k + 1;
        m->matchNr = k + 1;
        // Every half matches start a new round, and every b - 1 rounds a new stage. With four
        // places, k = 0 and 1 give round 1 and k = 2 gives round 2; rounds 1 to 3 are stage 1 and
        // round 4 is stage 2.
        m->RoundNr = (half + k) / half;
        m->Stage = (m->RoundNr + b - 2) / (b - 1);
        m->Save();
        // The mirrored cell is a record of its own, so it gets the same four values and its own
        // save.
        if (TMatch *mirror = m->GetReverseMatch()) {
            mirror->Stage = m->Stage;
            mirror->FixtureMatchNr = m->FixtureMatchNr;
            mirror->matchNr = m->matchNr;
            mirror->RoundNr = m->RoundNr;
            mirror->Save();
        }
        ++k;
    }
}

// ---------------------------------------------------------------------------
// Round lists and questions

void TDraw::Rounds(TMatchList &matchList) const
{
    UniqueRoundNames(matchList);
}

// Replaces the contents of matchList with the first match found for each round name, sorted by
// round. Two rounds that share a name yield one entry, and matches without a name count as one
// round.
void TDraw::UniqueRoundNames(TMatchList &matchList) const
{
    matchList.Clear();
    QSet<QString> names;
    for (TMatch *m : Matches) {
        if (!m->IsMatch() || names.contains(m->RoundName))
            continue;
        names.insert(m->RoundName);
        matchList.Add(m);
    }
    matchList.SortRoundNr();
}

// Works as UniqueRoundNames does but goes by number, so differently named matches of one round,
// such as a final and a place match, give a single entry.
void TDraw::UniqueRoundNrs(TMatchList &matchList) const
{
    matchList.Clear();
    QSet<int> rounds;
    for (TMatch *m : Matches) {
        if (!m->IsMatch() || rounds.contains(m->RoundNr))
            continue;
        rounds.insert(m->RoundNr);
        matchList.Add(m);
    }
    matchList.SortRoundNr();
}

// Unlike the two methods above, this keeps what matchList already holds and adds a match only for
// rounds not yet represented. The additions follow the order of Matches and are not sorted.
void TDraw::GetMatchForEachRound(TMatchList &matchList) const
{
    QSet<int> rounds;
    for (const TMatch *m : matchList)
        if (m)
            rounds.insert(m->RoundNr);
    for (TMatch *m : Matches) {
        if (!m->IsMatch() || rounds.contains(m->RoundNr))
            continue;
        rounds.insert(m->RoundNr);
        matchList.Add(m);
    }
}

// One match without a winner is enough for false. A round number that no match has gives true, so
// the caller must know that the round exists.
bool TDraw::IsRoundCompleted(int roundNr) const
{
    for (const TMatch *m : Matches)
        if (m->IsMatch() && m->RoundNr == roundNr && m->Winner() == WinnerNone)
            return false;
    return true;
}

int TDraw::FreeTeamInRound(int roundNr) const
{
    // With an even number of places nobody is left over, so 0 is the answer there, as it is for
    // draws that are not pools.
    if (!IsRoundRobin() || DrawSize % 2 == 0 || DrawSize < 1)
        return 0;
    std::vector<bool> marked(static_cast<size_t>(DrawSize) + 1, false);
    auto mark = [&](const TMatch *source) {
        if (!source)
            return;
        // The thousands of a source cell are its row in the pool grid, which is the place of the
        // team.
        const int row = source->Planning / 1000;
        if (row >= 1 && row <= DrawSize)
            marked[static_cast<size_t>(row)] = true;
    };
    for (const TMatch *m : Matches) {
        if (!m->IsMatch() || m->RoundNr != roundNr)
            continue;
        mark(m->Source1);
        mark(m->Source2);
    }
    // With five places and a round of 1-2 and 3-4, only 5 is unmarked and is returned. If several
    // are unmarked, the highest place is given.
    for (int place = DrawSize; place >= 1; --place)
        if (!marked[static_cast<size_t>(place)])
            return place;
    return 0;
}
