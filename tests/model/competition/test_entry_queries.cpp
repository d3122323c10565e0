// Entry and player match queries: the matches still to play across a pool
// and the knock-out it feeds through a link, scheduled matches, matches on
// a day, activity, the court an entry is on, its furthest positions, its
// standing, the players' unavailability, and the player sums over entries.

#include "model/draw_fixture.h"

#include "model/base/availability_bits.h"
#include "model/competition/link.h"
#include "model/draws/entry_stats.h"
#include "model/schedule/availability.h"
#include "model/text_test_helpers.h"

namespace {

class EntryQueriesTest : public DrawTest {
protected:
    TStage *NewStage(int stageType, int displayOrder)
    {
        TStage *s = T.Stages->Add();
        s->StageType = stageType;
        s->SetDisplayOrder(displayOrder);
        return s;
    }
    // A pool of three (Ann, Bob, Cid) in the qualifying stage whose winner
    // goes to line 1 of a knock-out of four in the main stage (Dan, Eve and
    // Fay on lines 2 to 4).
    void TwoStages()
    {
        Event = NewEvent(1, S("MS"));
        PoolDraw = Pool(3);
        PoolDraw->Stage = NewStage(2, 1);
        Main = KnockOut(4);
        Main->Stage = NewStage(1, 2);
        for (TDraw *d : {PoolDraw, Main}) {
            d->Event = Event;
            Event->Draws.Add(d);
        }
        Ann = Place(PoolDraw, 1, S("Ann"));
        Place(PoolDraw, 2, S("Bob"));
        Place(PoolDraw, 3, S("Cid"));
        for (int line = 2; line <= 4; ++line)
            Place(Main, line, QString(QChar(u'C' + line)));
        Ann->SetEvent(Event);
        Link = T.Links->Add();
        Link->SetSourceDraw(PoolDraw);
        Link->SourceRanking = 1;
        Cell(Main, 3001)->SetLink(Link);
    }
    static void Win(TMatch *m, int winner = 1, int status = 0)
    {
        m->SetScores(1, 1, 6);
        m->SetScores(1, 2, 3);
        m->SetWinner(winner);
        m->SetScoreStatus(status);
    }
    std::vector<int> Plannings(const TMatchList &list)
    {
        std::vector<int> p;
        for (const TMatch *m : list)
            p.push_back(m->Planning);
        return p;
    }
    std::vector<int> ToPlay(const TEntry *e, bool includeFinished, bool includeNotScheduled)
    {
        TMatchList list;
        e->GetMatchesToPlay(list, includeFinished, includeNotScheduled);
        return Plannings(list);
    }

    TEvent *Event = nullptr;
    TDraw *PoolDraw = nullptr;
    TDraw *Main = nullptr;
    TEntry *Ann = nullptr;
    TLink *Link = nullptr;
};

using P = std::vector<int>;

TEST_F(EntryQueriesTest, MatchesToPlayRunFromThePoolThroughTheLink)
{
    TwoStages();
    // The pool's two matches and the knock-out's next match; the final only
    // once it is scheduled or when unscheduled matches are asked for.
    EXPECT_EQ(ToPlay(Ann, false, false), (P{1002, 1003, 2001}));
    EXPECT_EQ(ToPlay(Ann, false, true), (P{1002, 1003, 2001, 1001}));
    Cell(Main, 1001)->SetPlayTime(At(12, 15, 0));
    EXPECT_EQ(ToPlay(Ann, false, false), (P{1002, 1003, 2001, 1001}));

    // A finished pool match only when asked for.
    Win(Cell(PoolDraw, 1002));
    EXPECT_EQ(ToPlay(Ann, false, false), (P{1003, 2001, 1001}));
    EXPECT_EQ(ToPlay(Ann, true, false), (P{1002, 1003, 2001, 1001}));

    // The caller's list is kept and never gets a match twice.
    TMatchList list;
    list.Add(Cell(Main, 2002));
    Ann->GetMatchesToPlay(list, false, false);
    Ann->GetMatchesToPlay(list, false, false);
    EXPECT_EQ(Plannings(list), (P{2002, 1003, 2001, 1001}));

    // Once the entry stands on a first-round line of the main stage, the
    // link adds nothing more of its own.
    Cell(Main, 3001)->SetEntry(Ann);
    EXPECT_EQ(ToPlay(Ann, false, false), (P{1003, 2001, 1001}));
}

TEST_F(EntryQueriesTest, KnockOutPositionAddsTheNextMatchAndScheduledLaterOnes)
{
    TDraw *ko = KnockOut(8);
    TEntry *e = Place(ko, 1, S("Ann"));
    for (int line = 2; line <= 8; ++line)
        Place(ko, line, QString(QChar(u'A' + line)));
    EXPECT_EQ(ToPlay(e, false, false), (P{3001}));
    Cell(ko, 1001)->SetPlayTime(At(12, 15, 0));
    EXPECT_EQ(ToPlay(e, false, false), (P{3001, 1001}));
    EXPECT_EQ(ToPlay(e, false, true), (P{3001, 2001, 1001}));

    // Lost in the quarter final: nothing more, the lost match only when
    // finished ones are asked for.
    Cell(ko, 3001)->SetEntry(Cell(ko, 4002)->Entry());
    Win(Cell(ko, 3001), 2);
    EXPECT_EQ(ToPlay(e, false, true), P{});
    EXPECT_EQ(ToPlay(e, true, true), (P{3001}));
    EXPECT_FALSE(e->Active());
    EXPECT_EQ(e->NumMatchesPlayedExclWalkovers(), 1);
}

TEST_F(EntryQueriesTest, ScheduledMatchesAndPlayedCounts)
{
    TwoStages();
    Cell(PoolDraw, 1003)->SetPlayTime(At(10, 9, 0));
    Ann->GetScheduledMatches();
    // Every pool match still to play, and the first match of a knock-out
    // position even unscheduled.
    EXPECT_EQ(Plannings(Ann->ScheduledMatches), (P{1002, 1003, 2001}));
    Ann->GetScheduledMatches_FirstMatch();
    EXPECT_EQ(Plannings(Ann->ScheduledMatches), (P{1003}));

    Win(Cell(PoolDraw, 1002), 1, 1); // a walkover
    Win(Cell(PoolDraw, 1003));
    EXPECT_EQ(Ann->NumMatchesPlayedExclWalkovers(), 1);
    Win(Cell(PoolDraw, 1003), 1, 4); // a no-match
    EXPECT_EQ(Ann->NumMatchesPlayedExclWalkovers(), 0);
}

TEST_F(EntryQueriesTest, MatchesOnDateCountsOnlyConnectedMatchesOfTheSameStage)
{
    TwoStages();
    TDraw *sister = Pool(3);
    sister->Event = Event;
    sister->Stage = PoolDraw->Stage;
    TEvent *other = NewEvent(2, S("WS"));
    TDraw *otherDraw = Pool(3);
    otherDraw->Event = other;
    for (TMatch *m : {Cell(PoolDraw, 1002), Cell(PoolDraw, 1003), Cell(sister, 1002), Cell(otherDraw, 1002)}) {
        m->SetPlayTime(At(10, 9, 0));
        Ann->ScheduledMatches.Add(m);
    }
    Cell(PoolDraw, 2003)->SetPlayTime(At(10, 9, 0));
    EXPECT_EQ(Ann->MatchesOnDate(At(10, 20, 0), Cell(PoolDraw, 2003)), 3); // own pool and the other event
    EXPECT_EQ(Ann->MatchesOnDate(At(10, 20, 0), Cell(sister, 2003)), 2);   // the sister pool and the other event
    EXPECT_EQ(Ann->MatchesOnDate(At(11, 9, 0), Cell(PoolDraw, 2003)), 0);

    // In a knock-out only the matches before and after count.
    Ann->ScheduledMatches.Clear();
    TDraw *ko = KnockOut(8);
    TMatch *qf1 = Cell(ko, 3001);
    TMatch *qf2 = Cell(ko, 3002);
    TMatch *semi = Cell(ko, 2001);
    for (TMatch *m : {qf2, semi, Cell(ko, 3003)}) {
        m->SetPlayTime(At(10, 9, 0));
        Ann->ScheduledMatches.Add(m);
    }
    EXPECT_EQ(Ann->MatchesOnDate(At(10, 9, 0), qf1), 1); // the semi final follows; the other quarter finals not
    EXPECT_EQ(Ann->MatchesOnDate(At(10, 9, 0), Cell(ko, 1001)), 3);
}

TEST_F(EntryQueriesTest, ActiveOnCourtAndMatchesToFinal)
{
    TwoStages();
    EXPECT_TRUE(Ann->Active());
    EXPECT_EQ(Ann->IsOnCourt(), nullptr);
    TCourt *court = NewCourt(1, S("Court 1"));
    TMatch *m = Cell(PoolDraw, 1003);
    m->SetCourt(court);
    court->Match = m;
    EXPECT_EQ(Ann->IsOnCourt(), court);
    EXPECT_EQ(Ann->Player1()->IsOnCourt(), court);
    court->Match = nullptr;
    EXPECT_EQ(Ann->IsOnCourt(), nullptr);

    EXPECT_EQ(Ann->MaxMatchesToFinal(), 2); // the pool's two matches
    TEntry *dan = Cell(Main, 3002)->Entry();
    EXPECT_EQ(dan->MaxMatchesToFinal(), 2); // semi final and final
    Win(Cell(PoolDraw, 1002));
    Win(Cell(PoolDraw, 1003));
    EXPECT_FALSE(Ann->Active());
    EXPECT_EQ(Ann->Player1()->ActiveEvents(), 0);
    EXPECT_EQ(dan->Player1()->ActiveEvents(), 1);
    EXPECT_EQ(dan->Player1()->MaxMatchesToFinal(), 2);
}

TEST_F(EntryQueriesTest, PlayerListsAreClearedAndSorted)
{
    TwoStages();
    TPlayer *ann = Ann->Player1();
    Cell(PoolDraw, 1003)->SetPlayTime(At(10, 9, 0));
    Cell(Main, 2001)->SetPlayTime(At(10, 8, 0));
    TMatchList list;
    list.Add(Cell(Main, 2002));
    ann->MatchesToPlay(list, false, false);
    EXPECT_EQ(Plannings(list), (P{1002, 2001, 1003})); // by time, unscheduled first
    ann->ScheduledMatches(list);
    EXPECT_EQ(Plannings(list), (P{1002, 2001, 1003}));
    // On the 10th: the pool match of the other stage and the semi final
    // that leads to the final.
    EXPECT_EQ(ann->MatchesOnDate(At(10, 0, 0), Cell(Main, 1001)), 2);
    EXPECT_EQ(ann->MatchesOnDatePerEvent(At(10, 0, 0), Cell(Main, 1001)), 2);
}

TEST_F(EntryQueriesTest, FurthestPositionPerDrawAndPart)
{
    TDraw *ko = KnockOut(4);
    TEntry *e = Place(ko, 1, S("Ann"));
    Cell(ko, 2001)->SetEntry(e);
    Cell(ko, 1001)->SetEntry(e);
    TDraw *compass = NewStructureDraw(5, 8);
    for (int planning : {104001, 203002, 102001})
        NewMatch(planning, compass, planning)->SetEntry(e);
    TDraw *swiss = NewStructureDraw(17, 4);
    NewMatch(500, swiss, 1000)->SetEntry(e);
    TMatchList list;
    e->FindInDraw(list);
    EXPECT_EQ(Plannings(list), (P{1001, 203002}));
}

TEST_F(EntryQueriesTest, StageRanking)
{
    TwoStages();
    EXPECT_EQ(Ann->StageRanking(PoolDraw->Stage), 999);
    TMatch *line = PoolDraw->EntryMatchByLineNr(1);
    line->AddRankingStats();
    line->EntryStats()->CalcRanking = 2;
    EXPECT_EQ(Ann->StageRanking(PoolDraw->Stage), 2);
    EXPECT_EQ(Ann->StageRanking(Main->Stage), 999);
}

TEST_F(EntryQueriesTest, NotAvailablePercentage)
{
    TEntry *e = T.Entries->Add();
    TPlayer *p = NewPlayer(1, S("Ann"));
    e->SetPlayer1(p);
    EXPECT_EQ(e->NotAvailablePercentage(0), 100); // no days

    TTournamentDay *day = T.TournamentDays->Add();
    day->Date = At(10, 0, 0);
    day->AddTime(0);
    EXPECT_EQ(e->NotAvailablePercentage(0), 100); // only a slot without time
    day->AddTime(At(10, 9, 0) - day->Date);
    day->AddTime(At(10, 10, 0) - day->Date);
    day->AddTime(At(10, 11, 0) - day->Date);
    EXPECT_EQ(e->NotAvailablePercentage(0), 0); // no availability record
    TAvailability *a = T.Availabilities->Add();
    a->Date = day->Date;
    for (int q = 40; q < 44; ++q) // 10:00 to 11:00
        SetAvailabilityBit(a->AvailabilityBits, q);
    p->Availability.Add(a);
    EXPECT_EQ(e->NotAvailablePercentage(0), 33);

    // A second day on which the partner is away counts only within maxDays.
    TTournamentDay *day2 = T.TournamentDays->Add();
    day2->Date = At(11, 0, 0);
    day2->AddTime(At(11, 9, 0) - day2->Date);
    TPlayer *partner = NewPlayer(2, S("Bob"));
    e->SetPlayer2(partner);
    TAvailability *b = T.Availabilities->Add();
    b->Date = day2->Date;
    for (int q = 36; q < 40; ++q)
        SetAvailabilityBit(b->AvailabilityBits, q);
    partner->Availability.Add(b);
    EXPECT_EQ(e->NotAvailablePercentage(0), 50);
    EXPECT_EQ(e->NotAvailablePercentage(1), 33);
}

TEST_F(EntryQueriesTest, EntryAgeGroups)
{
    TTournamentDay *day = T.TournamentDays->Add();
    day->Date = EncodeDate(2026, 5, 10);
    TPlayer *p = NewPlayer(1, S("Ann"));
    struct Case {
        int year, month, dayOfMonth, gender, tournamentYear, group;
    } cases[] = {
        {1986, 12, 15, 1, 0, 40},  // adults are counted at 31 December
        {2012, 6, 1, 2, 0, 14},    // 13 on 10 May
        {2012, 6, 1, 2, 2030, 18}, // the tournament year counts
        {2001, 5, 11, 1, 0, 0},    // 24
        {1931, 1, 1, 1, 0, 90},    {1931, 1, 1, 3, 0, 0}, {2026, 1, 1, 1, 0, 0},
    };
    for (const Case &c : cases) {
        p->DateOfBirth = EncodeDate(c.year, c.month, c.dayOfMonth);
        p->Gender = c.gender;
        T.TournamentYear = c.tournamentYear;
        EXPECT_EQ(p->entryAgeGroup(), c.group) << c.year << "-" << c.month << "-" << c.dayOfMonth;
    }
}

} // namespace
