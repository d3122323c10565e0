// Putting a match on a court and freeing a court: the refusal and the
// questions a put raises, what the put and the freeing change and save.

#include "model/match_test_helpers.h"

#include "model/schedule/court_assignment.h"

#include <QStringList>

namespace {

// Puts matches on courts and frees courts, and checks the links, start times, durations and saves
// that result. CheckCourtAssignment reports what stands against a put, AssignMatchToCourt carries
// the put out, and ReleaseCourt and ReleaseCourtsOfMatch undo it from the court's or the match's
// side. A match and its court point at each other, but the two pointers can differ: a match may
// name a court that doesn't hold it. The save hooks write both kinds of record into one list, so
// their order can be compared.
class CourtAssignmentTest : public MatchRecordTest {
protected:
    CourtAssignmentTest()
    {
        T.OnSaveMatch = [this](TMatch *m) { Saves << QStringLiteral("match %1").arg(m->ID); };
        T.OnSaveCourt = [this](TCourt *c) { Saves << QStringLiteral("court %1").arg(c->ID); };
        North = NewLocation(1, QStringLiteral("North"));
        South = NewLocation(2, QStringLiteral("South"));
        C1 = NewCourt(1, QStringLiteral("C1"), North);
        C2 = NewCourt(2, QStringLiteral("C2"), North);
        C3 = NewCourt(3, QStringLiteral("C3"), South);
        Draw = NewDraw(10, QStringLiteral("MS"));
        for (int i = 0; i < 4; ++i) {
            // Each entry has one player with the same number, so matches that share an entry share
            // a player.
            Entries[i] = NewEntry(i + 1);
            Entries[i]->SetPlayer1(NewPlayer(i + 1, QStringLiteral("P%1").arg(i + 1)));
        }
    }

    // A match of the two entries, each from a line of its own.
    TMatch *Between(int id, TEntry *a, TEntry *b)
    {
        // Each side is fed from a line holding one entry. For id 1 the feeding lines are 11 and
        // 12, for id 2 they are 21 and 22, so the small ids used here don't collide.
        TMatch *m = Line(Draw, id, 100 + id);
        Feed(Line(Draw, id * 10 + 1, 1000 + id * 10 + 1, a), m, 1);
        Feed(Line(Draw, id * 10 + 2, 1000 + id * 10 + 2, b), m, 2);
        return m;
    }
    // The match on the court, as a put leaves it.
    static void OnCourt(TMatch *m, TCourt *c)
    {
        // Both pointers are set: the court's Match says what is being played on it, the match's
        // court where it is scheduled.
        c->Match = m;
        m->SetCourt(c);
    }

    TLocation *North = nullptr, *South = nullptr;
    TCourt *C1 = nullptr, *C2 = nullptr, *C3 = nullptr;
    TDraw *Draw = nullptr;
    TEntry *Entries[4] = {};
    QStringList Saves;
};

TEST_F(CourtAssignmentTest, TheCheckNamesTheRefusalAndEachQuestion)
{
    TMatch *a = Between(1, Entries[0], Entries[1]);
    TMatch *b = Between(2, Entries[2], Entries[3]);
    // x takes one player from a and one from b, so putting a and b on courts makes one or both of
    // its players busy.
    TMatch *x = Between(3, Entries[0], Entries[2]);
    // shown is the location on display, and null stands for all of them. The values after
    // xScheduled are the expected answers.
    struct Case {
        const char *name;
        TCourt *court;
        const TLocation *shown;
        bool aOnC1, bOnC2;
        TCourt *xScheduled;
        bool otherLocation, busy;
        int elsewhere;
        TCourt *scheduled;
    } cases[] = {
        {"free court, all locations", C3, nullptr, false, false, nullptr, false, false, 0, nullptr},
        {"another location", C3, North, false, false, nullptr, true, false, 0, nullptr},
        {"the shown location", C2, North, false, false, nullptr, false, false, 0, nullptr},
        {"busy court", C1, nullptr, true, false, nullptr, false, true, 1, nullptr},
        {"players on two courts", C3, nullptr, true, true, nullptr, false, false, 2, nullptr},
        {"scheduled elsewhere", C3, nullptr, false, false, C2, false, false, 0, C2},
        {"scheduled here", C3, nullptr, false, false, C3, false, false, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The matches and courts are shared by the rows, so links left by one row would raise
        // questions in the next.
        for (TCourt *court : {C1, C2, C3})
            court->Match = nullptr;
        for (TMatch *m : {a, b, x})
            m->SetCourt(nullptr);
        if (c.aOnC1)
            OnCourt(a, C1);
        if (c.bOnC2)
            OnCourt(b, C2);
        // Sets just the match's side: x is scheduled on the court while the court doesn't hold it,
        // so the court isn't busy with it.
        x->SetCourt(c.xScheduled);
        const TCourtAssignmentCheck check = CheckCourtAssignment(*x, *c.court, c.shown);
        EXPECT_EQ(check.OtherLocation, c.otherLocation);
        // A court of another location is the one refusal. A busy court, players elsewhere and
        // another scheduled court leave Refused false and are questions to put to the user.
        EXPECT_EQ(check.Refused(), c.otherLocation);
        EXPECT_EQ(check.CourtBusy, c.busy);
        EXPECT_EQ(int(check.PlayersElsewhere.size()), c.elsewhere);
        EXPECT_EQ(check.ScheduledCourt, c.scheduled);
    }
    // Side 1's player first, each with the court it is on.
    OnCourt(a, C1);
    OnCourt(b, C2);
    const TCourtAssignmentCheck check = CheckCourtAssignment(*x, *C3, nullptr);
    // Stops the test if the size is wrong, because the lines below index both elements.
    ASSERT_EQ(check.PlayersElsewhere.size(), 2u);
    EXPECT_EQ(check.PlayersElsewhere[0].Player, Entries[0]->Player1());
    EXPECT_EQ(check.PlayersElsewhere[0].Court, C1);
    EXPECT_EQ(check.PlayersElsewhere[1].Player, Entries[2]->Player1());
    EXPECT_EQ(check.PlayersElsewhere[1].Court, C2);
}

TEST_F(CourtAssignmentTest, APutMovesTheMatchOffItsOldCourtOntoTheNewOneAndStartsIt)
{
    TMatch *a = Between(1, Entries[0], Entries[1]);
    TMatch *b = Between(2, Entries[2], Entries[3]);
    OnCourt(a, C1);
    OnCourt(b, C2);
    const TDateTime now = At(3, 10, 15);
    // Onto the busy court C2: C1 lets go, C2 takes it; b keeps its court.
    const std::vector<TCourt *> released = AssignMatchToCourt(T, *a, *C2, now);
    // Only courts that let go of the moved match are returned. C2 gave up b for a but is not among
    // them.
    EXPECT_EQ(released, std::vector<TCourt *>{C1});
    EXPECT_EQ(C1->Match, nullptr);
    EXPECT_EQ(C2->Match, a);
    EXPECT_EQ(a->Court(), C2);
    EXPECT_EQ(a->StartTime, now);
    EXPECT_EQ(b->Court(), C2);
    EXPECT_EQ(Saves, (QStringList{"court 1", "court 2"})); // the match itself is not saved

    // Again on its own court: let go and taken again, and started anew.
    Saves.clear();
    // A TDateTime counts in days, so 1.0 / 24 is one hour later. The court is saved twice, once
    // when it lets go and once when it takes the match again.
    EXPECT_EQ(AssignMatchToCourt(T, *a, *C2, now + 1.0 / 24), std::vector<TCourt *>{C2});
    EXPECT_EQ(C2->Match, a);
    EXPECT_EQ(a->StartTime, now + 1.0 / 24);
    EXPECT_EQ(Saves, (QStringList{"court 2", "court 2"}));
}

TEST_F(CourtAssignmentTest, FreeingACourtGivesAStartedMatchWithoutDurationItsMinutes)
{
    const TDateTime now = At(3, 12, 0);
    struct Case {
        double startMinutesAgo; // 0: never started
        int duration, expected;
        bool set;
    } cases[] = {
        {47.6, 0, 48, true},  {10, 25, 25, false}, {0, 0, 0, false},
        {2000, 0, 999, true}, {-5, 0, 0, true}, // a start ahead of the clock: 0 minutes
    };
    TMatch *a = Between(1, Entries[0], Entries[1]);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.startMinutesAgo);
        Saves.clear();
        OnCourt(a, C1);
        // Minutes become a fraction of a day. The 0 row is kept apart, because now - 0 would mean
        // a match started this moment and not one that never started.
        a->StartTime = c.startMinutesAgo == 0 ? 0 : now - c.startMinutesAgo / MinsPerDay;
        a->SetDuration(c.duration);
        const TCourtRelease release = ReleaseCourt(*C1, now);
        EXPECT_EQ(release.Match, a);
        EXPECT_EQ(release.DurationSet, c.set);
        EXPECT_EQ(C1->Match, nullptr);
        EXPECT_EQ(a->Duration(), c.expected);
        // The court is saved before the match, and the match only when its duration was set here.
        EXPECT_EQ(Saves, (c.set ? QStringList{"court 1", "match 1"} : QStringList{"court 1"}));
    }
    // A free court is saved all the same and tells no match.
    Saves.clear();
    EXPECT_EQ(ReleaseCourt(*C1, now).Match, nullptr);
    EXPECT_EQ(Saves, QStringList{"court 1"});
}

TEST_F(CourtAssignmentTest, EveryCourtHoldingAMatchLetsGoOfIt)
{
    TMatch *a = Between(1, Entries[0], Entries[1]);
    // The match itself names no court, so the courts must be found by their own Match pointers.
    // More than one can hold the same match, and they are freed and saved in collection order.
    C1->Match = a;
    C3->Match = a;
    EXPECT_EQ(ReleaseCourtsOfMatch(T, *a), (std::vector<TCourt *>{C1, C3}));
    EXPECT_EQ(C1->Match, nullptr);
    EXPECT_EQ(C3->Match, nullptr);
    EXPECT_EQ(Saves, (QStringList{"court 1", "court 3"}));
    // Once freed, no court holds the match, so a repeated call finds nothing and returns an empty
    // list.
    EXPECT_TRUE(ReleaseCourtsOfMatch(T, *a).empty());
}

} // namespace
