// The planning grid: placing date-times among the days and their slots,
// and the court capacity per slot in the three capacity modes.

#include "model/match_test_helpers.h"

#include "model/schedule/availability.h"
#include "model/schedule/location_capacity.h"
#include "model/schedule/tournament_day.h"
#include "model/schedule/tournament_time.h"

#include <QPoint>

namespace {

// Builds a small grid of two days in May 2026 and checks how the tournament reads it. One group of
// tests turns a date-time into a grid position or a slot object. The other plans matches with
// Planned, runs CalculateCourtAvailability and then reads the counts stored on the slots, so the
// plan, the capacities and the matches must be set before that call. T.CourtAvailability chooses
// the capacity mode: 0 reads numbers set per location, 1 counts the courts that are not blocked,
// and 2 sets no limit.
class PlanningGridTest : public MatchRecordTest {
protected:
    // Days 4 and 5 May; day 4 has slots at 10:00 and 10:15, day 5 at
    // 09:00, 12:00 and 14:00.
    PlanningGridTest()
    {
        // Days and times are added in ascending order, so the indexes the tests expect can be read
        // straight from these two lines: 12:00 on 5 May is slot 1 of day 1.
        Day1 = AddDay(4, {{10, 0}, {10, 15}});
        Day2 = AddDay(5, {{9, 0}, {12, 0}, {14, 0}});
    }
    TTournamentDay *AddDay(int day, std::initializer_list<std::pair<int, int>> times)
    {
        TTournamentDay *d = T.TournamentDays->Add();
        d->Date = EncodeDate(2026, 5, day);
        for (auto [h, m] : times)
            d->AddTime(EncodeTime(h, m));
        return d;
    }
    // A playable match (two entry lines) planned at the time.
    TMatch *Planned(TDateTime time)
    {
        // The two source lines carry the entries that make the match playable. The counter is
        // raised before use, so the first match gets 101 and the next 102.
        TDraw *d = DefaultDraw();
        TMatch *s1 = Line(d, 0, 0, NewEntry(1));
        TMatch *s2 = Line(d, 0, 0, NewEntry(2));
        TMatch *m = Line(d, ++FNextID, 2001);
        m->Source1 = s1;
        m->Source2 = s2;
        m->SetPlayTime(time);
        return m;
    }
    TTournamenttime *Slot(TTournamentDay *day, int i) { return day->TournamentTimes.Items(i); }

    TTournamentDay *Day1;
    TTournamentDay *Day2;

private:
    int FNextID = 100;
};

TEST_F(PlanningGridTest, Positions)
{
    struct Case {
        const char *What;
        // A member pointer lets one table drive three finders with the same signature. In the
        // resulting point x is the slot within the day and y is the day, and -1 marks a part that
        // was not found.
        QPoint (TTournament::*Find)(TDateTime) const;
        TDateTime At;
        QPoint Expected;
    } cases[] = {
        {"exact slot", &TTournament::DateTimeToXY, At(4, 10, 15), {1, 0}},
        {"midnight of a day", &TTournament::DateTimeToXY, EncodeDate(2026, 5, 5), {-1, 1}},
        {"between slots", &TTournament::DateTimeToXY, At(4, 10, 7), {-1, 0}},
        {"no day", &TTournament::DateTimeToXY, At(6, 10, 0), {-1, -1}},
        {"zero", &TTournament::DateTimeToXY, 0, {-1, -1}},
        {"not before 10:07", &TTournament::DateTimeToNotBeforeXY, At(4, 10, 7), {0, 0}},
        {"not before 07:00 of day 2", &TTournament::DateTimeToNotBeforeXY, At(5, 7, 0), {1, 0}},
        {"not before 07:00 of day 1", &TTournament::DateTimeToNotBeforeXY, At(4, 7, 0), {-1, -1}},
        {"not before 23:00", &TTournament::DateTimeToNotBeforeXY, At(5, 23, 0), {2, 1}},
        {"not after 10:07", &TTournament::DateTimeToNotAfterXY, At(4, 10, 7), {1, 0}},
        {"not after 10:15:30", &TTournament::DateTimeToNotAfterXY, At(4, 10, 15) + EncodeTime(0, 0, 30), {1, 0}},
        {"not after 11:00 of day 1", &TTournament::DateTimeToNotAfterXY, At(4, 11, 0), {0, 1}},
        {"not after 23:00 of the last day", &TTournament::DateTimeToNotAfterXY, At(5, 23, 0), {-1, -1}},
    };
    // The two searching finders cross day borders: 07:00 on day 2 falls back to the last slot of
    // day 1, and 11:00 on day 1 moves on to the first slot of day 2. DateTimeToNotAfterXY still
    // accepts the 10:15 slot for 10:15:30, so seconds past a slot do not push it to the next one.
    for (const Case &c : cases)
        EXPECT_EQ((T.*c.Find)(c.At), c.Expected) << c.What;
}

TEST_F(PlanningGridTest, TournamentTimeOnlyAtAnExactSlot)
{
    EXPECT_EQ(T.DateTimeToTournamentTime(At(5, 12, 0)), Slot(Day2, 1));
    // One millisecond past the slot is already no match.
    EXPECT_EQ(T.DateTimeToTournamentTime(At(5, 12, 0) + EncodeTime(0, 0, 0, 1)), nullptr);
    EXPECT_EQ(T.DateTimeToTournamentTime(0), nullptr);
}

TEST_F(PlanningGridTest, UnlimitedCapacity)
{
    T.CourtAvailability = 2;
    TLocation *hall = NewLocation(1, QStringLiteral("Hall"));
    Planned(At(4, 10, 0));
    T.CalculateCourtAvailability(nullptr, nullptr);
    for (TTournamentDay *day : {Day1, Day2}) {
        for (TTournamenttime *slot : day->TournamentTimes) {
            // No court exists here, yet the slots report the unlimited figure, for the hall too.
            // Usage is still counted, as the last check shows.
            EXPECT_EQ(slot->TotalCourtsAvailable(), 999999);
            EXPECT_EQ(slot->PlanCourtsAvailable(), 999999);
            EXPECT_EQ(slot->GetLocationCapacity(hall), 999999);
        }
    }
    EXPECT_EQ(Slot(Day1, 0)->TotalCourtsUsed, 1);
}

TEST_F(PlanningGridTest, LocationCapacity)
{
    T.CourtAvailability = 0;
    TLocation *a = NewLocation(1, QStringLiteral("A"));
    TLocation *b = NewLocation(2, QStringLiteral("B"));
    Slot(Day1, 0)->SetLocationCapacity(a, 3);
    Slot(Day1, 0)->SetLocationCapacity(b, 2);
    // With a location given, only its own number counts (3). With none, the locations are summed:
    // 3 + 2 = 5. A slot without numbers gives 0.
    T.CalculateCourtAvailability(nullptr, a);
    EXPECT_EQ(Slot(Day1, 0)->TotalCourtsAvailable(), 3);
    EXPECT_EQ(Slot(Day1, 1)->TotalCourtsAvailable(), 0);
    T.CalculateCourtAvailability(nullptr, nullptr);
    EXPECT_EQ(Slot(Day1, 0)->PlanCourtsAvailable(), 5);
}

TEST_F(PlanningGridTest, CourtAvailabilityCountsFreeCourts)
{
    T.CourtAvailability = 1;
    TLocation *hall = NewLocation(1, QStringLiteral("Hall"));
    TCourt *c1 = NewCourt(1, QStringLiteral("1"), hall);
    NewCourt(2, QStringLiteral("2"), hall);
    TAvailability *blocked = T.Availabilities->Add();
    blocked->Date = Day1->Date;
    // Bits stand for quarter hours from midnight: 40 * 15 minutes = 600 minutes = 10:00.
    SetAvailabilityBit(blocked->AvailabilityBits, 40); // 10:00-10:15
    c1->Availability.Add(blocked);
    TCourtList plan;
    plan.Add(c1);
    T.CalculateCourtAvailability(&plan, nullptr);
    // At 10:00 one of the two courts is blocked, which leaves 1 in total and 0 in the plan, as the
    // plan holds just the blocked court. At 10:15 both are free: 2 and 1.
    EXPECT_EQ(Slot(Day1, 0)->TotalCourtsAvailable(), 1);
    EXPECT_EQ(Slot(Day1, 0)->PlanCourtsAvailable(), 0);
    EXPECT_EQ(Slot(Day1, 0)->GetLocationCapacity(hall), 1);
    EXPECT_EQ(Slot(Day1, 1)->TotalCourtsAvailable(), 2);
    EXPECT_EQ(Slot(Day1, 1)->PlanCourtsAvailable(), 1);
}

TEST_F(PlanningGridTest, MatchesOfALocationTakeItsCourtsInTurn)
{
    T.CourtAvailability = 2;
    TLocation *hall = NewLocation(1, QStringLiteral("Hall"));
    TCourt *c1 = NewCourt(1, QStringLiteral("1"), hall);
    TCourt *c2 = NewCourt(2, QStringLiteral("2"), hall);
    for (int i = 0; i < 3; ++i)
        Planned(At(4, 10, 0))->SetLocation(hall);
    // This match names its court itself, so it takes c2 and not the first court of the hall.
    TMatch *onCourt = Planned(At(4, 10, 15));
    onCourt->SetCourt(c2);
    TCourtList plan;
    plan.Add(c1);
    T.CalculateCourtAvailability(&plan, nullptr);

    TTournamenttime *slot = Slot(Day1, 0);
    // Three matches share two courts, so the third wraps round to c1. The plan holds c1 alone and
    // therefore counts 2 uses, while the location counts all 3.
    ASSERT_EQ(slot->UsedCourts.Count(), 3);
    EXPECT_EQ(slot->UsedCourts.Items(0), c1);
    EXPECT_EQ(slot->UsedCourts.Items(1), c2);
    EXPECT_EQ(slot->UsedCourts.Items(2), c1);
    EXPECT_EQ(slot->TotalCourtsUsed, 3);
    EXPECT_EQ(slot->PlanCourtsUsed, 2);
    TLocationCapacity *cap = slot->FindLocationCapacity(hall);
    EXPECT_EQ(cap->PlanCourtsUsed, 3);
    EXPECT_EQ(cap->UsedCourts.Count(), 3);

    EXPECT_EQ(Slot(Day1, 1)->UsedCourts.Count(), 1);
    EXPECT_EQ(Slot(Day1, 1)->UsedCourts.Items(0), c2);
    EXPECT_EQ(Slot(Day1, 1)->PlanCourtsUsed, 0);
}

TEST_F(PlanningGridTest, FinishedAndUnplacedMatchesTakeNoCourt)
{
    T.CourtAvailability = 2;
    NewCourt(1, QStringLiteral("1"));
    Planned(At(4, 10, 0))->SetWinner(1);
    // 10:07 lies between two slots, so this match must not be rounded into either of them.
    Planned(At(4, 10, 7));
    T.CalculateCourtAvailability(nullptr, nullptr);
    EXPECT_EQ(Slot(Day1, 0)->TotalCourtsUsed, 0);
    EXPECT_EQ(Slot(Day1, 1)->TotalCourtsUsed, 0);
}

} // namespace
