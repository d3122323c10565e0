// The walks around a match that the scheduler reads: the other pool
// matches of its lines, the matches of its round, the times between which
// it must be played, who may still play in it, and its priority.

#include "model/draw_fixture.h"

#include "model/base/availability_bits.h"
#include "model/competition/link.h"
#include "model/competition/stage_entry.h"
#include "model/schedule/availability.h"

#include <algorithm>

namespace {

// Builds small pools and knock-outs in memory, books some of their cells and compares what the
// walks return with lists and times worked out by hand. In a knock-out a cell's number is its
// round times 1000 plus its place, counted down to the final at 1001, with the entry lines in the
// highest round; in a pool it names the two lines that meet. The walks write into a list or time
// that the caller passes in, so a test resets it when it wants a fresh start.
class MatchBoundsTest : public DrawTest {
protected:
    TDraw *FullKnockOut(int size)
    {
        TDraw *d = KnockOut(size);
        for (int line = 1; line <= size; ++line)
            Place(d, line, QStringLiteral("%1-%2").arg(d->ID).arg(line));
        return d;
    }
    static std::vector<int> Plannings(const TMatchList &list)
    {
        std::vector<int> plannings;
        for (const TMatch *m : list)
            plannings.push_back(m->Planning);
        return plannings;
    }
    static std::vector<QString> Names(const TPlayerList &players)
    {
        std::vector<QString> names;
        for (const TPlayer *p : players)
            names.push_back(p->Name);
        // Sorting makes a test compare who was found and not in which order the walk met them.
        std::sort(names.begin(), names.end());
        return names;
    }
    // A day from `day` with slots at 9, 10 and 11 o'clock.
    TTournamentDay *Day(int day)
    {
        TTournamentDay *d = T.TournamentDays->Add();
        d->Date = At(day, 0, 0);
        // AddTime gets the slot as an offset from the day's midnight, so the date is taken off
        // first.
        for (int hour : {9, 10, 11})
            d->AddTime(At(day, hour, 0) - d->Date);
        return d;
    }
    // The player is away in the quarters [from, to) of the day.
    void Away(TPlayer *p, const TTournamentDay *day, int from, int to)
    {
        TAvailability *a = T.Availabilities->Add();
        a->Date = day->Date;
        // A quarter is 15 minutes counted from midnight, so q = 36 starts at 9:00; `to` itself
        // stays free.
        for (int q = from; q < to; ++q)
            SetAvailabilityBit(a->AvailabilityBits, q);
        p->Availability.Add(a);
    }
};

} // namespace

TEST_F(MatchBoundsTest, OtherPoolMatchesOfTheLines)
{
    TDraw *pool = Pool(3);
    TMatchList list;
    Cell(pool, 1002)->GetOtherRoundRobinMatches(list, false);
    EXPECT_EQ(Plannings(list), (std::vector<int>{1003, 2003}));

    // Home and away: the return match shares both lines and comes twice.
    TDraw *twice = Pool(3, 4);
    list.Clear();
    Cell(twice, 1002)->GetOtherRoundRobinMatches(list, false);
    EXPECT_EQ(std::count(list.begin(), list.end(), Cell(twice, 2001)), 2);
    EXPECT_EQ(std::count(list.begin(), list.end(), Cell(twice, 1003)), 1);

    list.Clear();
    TDraw *ko = KnockOut(4);
    Cell(ko, 2001)->GetOtherRoundRobinMatches(list, true);
    EXPECT_EQ(list.Count(), 0) << "pools only";
}

TEST_F(MatchBoundsTest, OtherPoolMatchesFollowTheLinksIntoALaterStage)
{
    TStage *groups = T.Stages->Add();
    // The lower display order is the later stage here: groups at 2 lead into the main draw at 1.
    // The ASSERT on IsLaterStage guards this, since otherwise the walk would have no link to
    // follow.
    groups->SetDisplayOrder(2);
    TStage *main = T.Stages->Add();
    main->SetDisplayOrder(1);
    TDraw *pool = Pool(3);
    pool->Stage = groups;
    TDraw *ko = KnockOut(4);
    ko->Stage = main;
    TLink *link = T.Links->Add();
    link->SetSourceDraw(pool);
    link->SourceRanking = 1;
    Cell(ko, 3001)->SetLink(link);
    ASSERT_TRUE(link->IsLaterStage(Cell(ko, 3001)));
    TMatchList list;
    Cell(pool, 1002)->GetOtherRoundRobinMatches(list, true);
    EXPECT_EQ(Plannings(list), (std::vector<int>{1003, 2003, 2001, 1001}));
}

TEST_F(MatchBoundsTest, MatchesOfTheSameRound)
{
    TEvent *event = NewEvent(1, QStringLiteral("MS"));
    TDraw *a = KnockOut(4);
    TDraw *b = KnockOut(4);
    TDraw *later = KnockOut(4);
    // Only the stage sets this draw apart from a and b. Its semi-finals must stay out, so the
    // first list has four matches and not six.
    later->Stage = T.Stages->Add();
    for (TDraw *d : {a, b, later}) {
        d->Event = event;
        event->Draws.Add(d);
        for (TMatch *m : d->Matches) {
            m->RoundNr = m->Planning / 1000;
            // F is given to every cell outside round 2, not just to the final, yet the search by
            // name is expected to bring the two finals alone.
            m->RoundName = m->RoundNr == 2 ? QStringLiteral("SF") : QStringLiteral("F");
        }
    }
    TMatchList list;
    // A leftover on purpose: the call has to empty the list first, or 1001 would head the result.
    list.Add(Cell(a, 1001));
    Cell(a, 2001)->MatchesInSameRound(list, false);
    EXPECT_EQ(Plannings(list), (std::vector<int>{2001, 2002, 2001, 2002}));
    Cell(a, 2001)->MatchesInSameRound(list, true);
    EXPECT_EQ(Plannings(list), (std::vector<int>{2001, 2002}));
    Cell(b, 1001)->MatchesInSameRoundName(list, false);
    EXPECT_EQ(Plannings(list), (std::vector<int>{1001, 1001}));
}

TEST_F(MatchBoundsTest, FirstTimeLooksBackToTheLatestUnfinishedFeeder)
{
    TDraw *d = FullKnockOut(8);
    // Both semi-finals stay without a time, so the walk from the final must go on to the first
    // round. Of its matches 3003 at 11:00 is already won and drops out, which leaves 10:00 and
    // 9:00, and the later one counts.
    Cell(d, 3001)->SetPlayTime(At(4, 10, 0));
    Cell(d, 3003)->SetPlayTime(At(4, 11, 0));
    Cell(d, 3003)->SetWinner(1);
    Cell(d, 3004)->SetPlayTime(At(4, 9, 0));
    TDateTime t = 0;
    Cell(d, 1001)->FindMatchFirstTime(t);
    EXPECT_EQ(t, At(4, 10, 0));
    t = At(4, 12, 0);
    Cell(d, 1001)->FindMatchFirstTime(t);
    EXPECT_EQ(t, At(4, 12, 0)) << "only raised";
    t = 0;
    Cell(d, 3002)->FindMatchFirstTime(t);
    EXPECT_EQ(t, 0) << "its lines hold entries";
}

TEST_F(MatchBoundsTest, FirstTimeThroughALinkFromAPool)
{
    TDraw *pool = Pool(3);
    TDraw *ko = FullKnockOut(4);
    // The line gives up its entry, so who plays there is open until the pool is done.
    Cell(ko, 3001)->SetEntry(nullptr);
    TLink *link = T.Links->Add();
    link->SetSourceDraw(pool);
    Cell(ko, 3001)->SetLink(link);
    Cell(pool, 1002)->SetPlayTime(At(3, 9, 0));
    Cell(pool, 2003)->SetPlayTime(At(3, 15, 0));
    TDateTime t = 0;
    Cell(ko, 2001)->FindMatchFirstTime(t);
    EXPECT_EQ(t, At(3, 15, 0)) << "the pool's last scheduled match";
}

TEST_F(MatchBoundsTest, LastTimeTakesTheFirstFollowingScheduledMatch)
{
    TDraw *d = FullKnockOut(8);
    AddFirstRoundConsolation(d);
    Cell(d, 1001)->SetPlayTime(At(4, 16, 0));
    // Zero stands for no limit yet. Taken as a real time it could never be lowered, and the 16:00
    // of the final would not come through.
    TDateTime t = 0;
    Cell(d, 3001)->FindMatchLastTime(t, false);
    EXPECT_EQ(t, At(4, 16, 0)) << "through the unscheduled semi-final";
    Cell(d, 2001)->SetPlayTime(At(4, 14, 0));
    t = 0;
    Cell(d, 3001)->FindMatchLastTime(t, false);
    EXPECT_EQ(t, At(4, 14, 0));

    // From the start the loser's road counts too: the loser of 3001 goes to
    // 103001, whose match 102001 is earlier.
    Cell(d, 102001)->SetPlayTime(At(4, 12, 0));
    t = 0;
    Cell(d, 3001)->FindMatchLastTime(t, true);
    EXPECT_EQ(t, At(4, 12, 0));
    t = At(4, 11, 0);
    Cell(d, 3001)->FindMatchLastTime(t, true);
    EXPECT_EQ(t, At(4, 11, 0)) << "only lowered";
}

TEST_F(MatchBoundsTest, PlayersWhoMayStillTurnUp)
{
    TDraw *d = FullKnockOut(4);
    TPlayerList players;
    // The result tells whether the walk had anything to gather; for an entry line it is false and
    // the list stays empty.
    EXPECT_FALSE(Cell(d, 3001)->FindMatchPlayers(players)) << "a line of the first round";
    EXPECT_EQ(players.Count(), 0);
    EXPECT_TRUE(Cell(d, 1001)->FindMatchPlayers(players));
    EXPECT_EQ(players.Count(), 4);

    // A line fed from a pool brings every entry of the pool.
    TDraw *pool = Pool(3);
    Place(pool, 1, QStringLiteral("Ann"));
    Place(pool, 2, QStringLiteral("Bob"));
    TLink *link = T.Links->Add();
    link->SetSourceDraw(pool);
    Cell(d, 3001)->SetEntry(nullptr);
    Cell(d, 3001)->SetLink(link);
    players.Clear();
    EXPECT_TRUE(Cell(d, 2001)->FindMatchPlayers(players));
    EXPECT_EQ(Names(players),
              (std::vector<QString>{QStringLiteral("1-2"), QStringLiteral("Ann"), QStringLiteral("Bob")}));
}

TEST_F(MatchBoundsTest, UnavailabilityAndPriority)
{
    TDraw *d = FullKnockOut(2);
    TMatch *m = Cell(d, 1001);
    const TDateTime today = At(5, 0, 0);
    EXPECT_EQ(m->NotAvailablePercentage(today), 100) << "no days";
    TTournamentDay *past = Day(4);
    TTournamentDay *day = Day(6);
    // Quarters 36 to 47 run from 9:00 to 12:00 and would cover all three slots, but day 4 lies
    // before today.
    Away(m->Player1(), past, 36, 48);
    EXPECT_EQ(m->NotAvailablePercentage(today), 0) << "a past day does not count";
    // Quarters 40 to 43 are 10:00 to 11:00, which hits one slot of the three on the only day that
    // counts: 100 / 3 gives 33.
    Away(m->Player3(), day, 40, 44);
    EXPECT_EQ(m->NotAvailablePercentage(today), 33);

    // Seed 4, 33 / 4, and 4 for the one match to the final.
    m->Source1->Entry()->AddToStage(T.Stages->Add());
    // The seed is kept in the entry's stage entry, so the draw has to stand in that same stage for
    // the match to find it.
    d->Stage = T.Stages->Items(0);
    TStageEntry *se = m->Source1->Entry()->StageEntries.First();
    se->Seed1 = 1;
    // The middle term is a whole number: 33 / 4 is cut to 8, which makes 16 in all.
    EXPECT_EQ(m->CalculateSchedulePriority(today), 4 + 8 + 4);
    EXPECT_EQ(m->SchedulePriority, 16);

    m->Source2->SetEntry(nullptr);
    EXPECT_EQ(m->NotAvailablePercentage(today), 0) << "a side without entry";
}
