/*
 * Checks how the judo match turns scores into a winner, and what a decision does to its clocks and
 * events. An Inc or Dec operation changes a score within its range, works out the winner again and
 * repaints; a decision also stops the clocks. Some tests write the score fields directly to reach
 * a state without those side effects, then call CheckWinner or one operation. The fixture's
 * counters tell how often an event fired, and Clock.Advance moves the time.
 */
#include "judo/judo_fixture.h"

#include <functional>

namespace {

// Scores start at 0, so a case names just those that matter. Designated initializers must follow
// the order of declaration, which is why side 1 comes before side 2 in the cases.
struct TScores {
    int Ippon1 = 0, Wazari1 = 0, Shido1 = 0, Hantei1 = 0;
    int Ippon2 = 0, Wazari2 = 0, Shido2 = 0, Hantei2 = 0;
};

// Writes the fields without the operations: no range is applied, nothing repaints, and Winner
// keeps its old value until CheckWinner runs. All eight are overwritten, so nothing of the
// previous case remains.
void Apply(TJudoMatch &j, const TScores &s)
{
    j.Ippon1 = s.Ippon1;
    j.Wazari1 = s.Wazari1;
    j.Shido1 = s.Shido1;
    j.Hantei1 = s.Hantei1;
    j.Ippon2 = s.Ippon2;
    j.Wazari2 = s.Wazari2;
    j.Shido2 = s.Shido2;
    j.Hantei2 = s.Hantei2;
}

} // namespace

// The rules in their order, each that holds overriding the earlier ones.
TEST_F(JudoTest, CheckWinnerRuleOrder)
{
    // Where both sides meet the same rule, the later check wins: side 2 for ippon and hantei, but
    // side 1 for three shido each. Hantei overrides ippon and shido, while a golden score waza-ari
    // gives way to an ippon.
    struct Case {
        const char *name;
        TScores scores;
        bool golden;
        int winner;
    } cases[] = {
        {"nothing", {}, false, 0},
        {"ippon 1", {.Ippon1 = 1}, false, 1},
        {"ippon 2", {.Ippon2 = 1}, false, 2},
        {"ippon on both sides", {.Ippon1 = 1, .Ippon2 = 1}, false, 2},
        {"ippon 1 and three shido of side 1", {.Ippon1 = 1, .Shido1 = 3}, false, 2},
        {"ippon 2 and three shido of side 2", {.Ippon2 = 1, .Shido2 = 3}, false, 1},
        {"three shido each", {.Shido1 = 3, .Shido2 = 3}, false, 1},
        {"fewer shido decide nothing here", {.Shido1 = 2}, false, 0},
        {"waza-ari in regular time", {.Wazari1 = 1}, false, 0},
        {"waza-ari 1 in golden score", {.Wazari1 = 1}, true, 1},
        {"waza-ari 2 in golden score", {.Wazari2 = 1}, true, 2},
        {"equal waza-ari in golden score", {.Wazari1 = 1, .Wazari2 = 1}, true, 0},
        {"golden score waza-ari after an ippon", {.Wazari1 = 1, .Ippon2 = 1}, true, 2},
        {"hantei 2 over ippon 1", {.Ippon1 = 1, .Hantei2 = 1}, false, 2},
        {"hantei 1 over ippon 2", {.Hantei1 = 1, .Ippon2 = 1}, false, 1},
        {"hantei 1 over three shido of side 1", {.Shido1 = 3, .Hantei1 = 1}, false, 1},
        {"hantei on both sides", {.Hantei1 = 1, .Hantei2 = 1}, false, 2},
    };
    for (const Case &c : cases) {
        Apply(J, c.scores);
        J.GoldenScoreActive = c.golden;
        // Winner still holds the previous case's side, so the cases expecting 0 also prove that
        // CheckWinner clears it: "three shido each" leaves 1, and the case after it must bring 0.
        J.CheckWinner();
        EXPECT_EQ(J.Winner, c.winner) << c.name;
    }
}

TEST_F(JudoTest, SecondWazariBecomesIppon)
{
    for (int side : {1, 2}) {
        // Clears the scores and the winner that the first side's round left behind.
        J.Init(ContestMatch());
        // A pointer to the operation lets both sides go through the same steps.
        auto inc = side == 1 ? &TJudoMatch::IncWazari1 : &TJudoMatch::IncWazari2;
        (J.*inc)();
        EXPECT_EQ(side == 1 ? J.Wazari1 : J.Wazari2, 1);
        EXPECT_EQ(J.Winner, 0) << "one waza-ari decides nothing in regular time";
        (J.*inc)();
        // The second waza-ari is not kept as a count of 2: the count returns to 0 and one ippon
        // takes its place.
        EXPECT_EQ(side == 1 ? J.Wazari1 : J.Wazari2, 0) << side;
        EXPECT_EQ(side == 1 ? J.Ippon1 : J.Ippon2, 1) << side;
        EXPECT_EQ(J.Winner, side);
        EXPECT_EQ(J.Score1(), side == 1 ? QStringLiteral("10") : QStringLiteral("00"));
        EXPECT_EQ(J.Score2(), side == 2 ? QStringLiteral("10") : QStringLiteral("00"));
    }
}

TEST_F(JudoTest, ScoreOperationsKeepTheirRanges)
{
    using Op = void (TJudoMatch::*)();
    struct Case {
        const char *name;
        Op op;
        // The field the operation works on, so that one loop can set it, run the operation and
        // read it back.
        int TJudoMatch::*field;
        // Ippon and hantei stay within 0 and 1, shido within 0 and 3. IncWazari is missing here
        // because its second call changes two fields.
        int before, after;
    } cases[] = {
        {"IncIppon1 at 1", &TJudoMatch::IncIppon1, &TJudoMatch::Ippon1, 1, 1},
        {"IncIppon2 at 0", &TJudoMatch::IncIppon2, &TJudoMatch::Ippon2, 0, 1},
        {"DecIppon1 at 0", &TJudoMatch::DecIppon1, &TJudoMatch::Ippon1, 0, 0},
        {"DecIppon2 at 1", &TJudoMatch::DecIppon2, &TJudoMatch::Ippon2, 1, 0},
        {"IncHantei1 at 1", &TJudoMatch::IncHantei1, &TJudoMatch::Hantei1, 1, 1},
        {"IncHantei2 at 0", &TJudoMatch::IncHantei2, &TJudoMatch::Hantei2, 0, 1},
        {"DecHantei1 at 0", &TJudoMatch::DecHantei1, &TJudoMatch::Hantei1, 0, 0},
        {"DecHantei2 at 1", &TJudoMatch::DecHantei2, &TJudoMatch::Hantei2, 1, 0},
        {"IncShido1 at 3", &TJudoMatch::IncShido1, &TJudoMatch::Shido1, 3, 3},
        {"IncShido2 at 2", &TJudoMatch::IncShido2, &TJudoMatch::Shido2, 2, 3},
        {"DecShido1 at 0", &TJudoMatch::DecShido1, &TJudoMatch::Shido1, 0, 0},
        {"DecShido2 at 3", &TJudoMatch::DecShido2, &TJudoMatch::Shido2, 3, 2},
        {"DecWazari1 at 0", &TJudoMatch::DecWazari1, &TJudoMatch::Wazari1, 0, 0},
        {"DecWazari2 at 1", &TJudoMatch::DecWazari2, &TJudoMatch::Wazari2, 1, 0},
    };
    for (const Case &c : cases) {
        // Starts from zero so that a score of the previous case can't decide this one.
        Apply(J, {});
        J.*c.field = c.before;
        // Compared as a difference, since Paints keeps counting through the cases.
        const int paints = Paints;
        (J.*c.op)();
        EXPECT_EQ(J.*c.field, c.after) << c.name;
        // This holds at the limits too: IncIppon1 at 1 changes nothing and still repaints.
        EXPECT_EQ(Paints, paints + 1) << c.name << ": every score change repaints once";
    }
}

// A decision stops the match clock and both stopwatches; the colour, the
// hold-down side and the hold-down timer stay. Taking the decision back
// leaves the clocks standing.
TEST_F(JudoTest, DecisionStopsTheClocks)
{
    // The match clock must be running, or the decision would have nothing to stop.
    StartContest();
    J.StartHoudGreep1();
    Clock.Advance(3000);
    const int toggles = Toggles;
    J.IncIppon2();
    EXPECT_EQ(J.Winner, 2);
    EXPECT_FALSE(J.IsRunning());
    // One toggle for the whole decision, though the match clock and two stopwatches stop.
    EXPECT_EQ(Toggles, toggles + 1);
    EXPECT_FALSE(J.MatchStopWatch.Running());
    EXPECT_FALSE(J.HoudGreepStopWatch.Running());
    EXPECT_EQ(J.ScoreboardColors.ClockColor, TScoreboardColors::ClockRunningColor);
    EXPECT_EQ(J.HoudGreep, 1);
    // The timer stays enabled while its stopwatch stands still, so the hold-down no longer gains
    // time.
    EXPECT_TRUE(J.tmrHoudGreep.Enabled());

    J.DecIppon2();
    EXPECT_EQ(J.Winner, 0);
    EXPECT_FALSE(J.IsRunning());
    Clock.Advance(5000);
    // Just the 3 seconds before the decision count: 240 - 3 = 237. The 5 seconds after it was
    // taken back are added neither here nor to the hold-down.
    EXPECT_EQ(J.RemainingTime(), 240 - 3);
    EXPECT_EQ(J.HoudGreepSeconds(), 3);
}

// Each event fires by its operations, and only when assigned.
TEST_F(JudoTest, EventsFireOnlyWhenAssigned)
{
    TMatch *match = ContestMatch();
    // The cases list their counts in this order. Comparing the struct as a whole also catches an
    // event that should not have fired.
    struct Counts {
        int paints, toggles, sounds, newMatches, refreshes;
        bool operator==(const Counts &) const = default;
    };
    struct Case {
        const char *name;
        std::function<void(TJudoMatch &)> op;
        // Similar operations differ here: StopClock repaints and toggles, HaltClock toggles
        // without a repaint, and ToggleClock repaints without firing the toggle event.
        Counts counts;
    } cases[] = {
        {"Invalidate", [](TJudoMatch &j) { j.Invalidate(); }, {1, 0, 0, 0, 0}},
        {"PlaySound", [](TJudoMatch &j) { j.PlaySound(); }, {0, 0, 1, 0, 0}},
        {"RefreshTournament", [](TJudoMatch &j) { j.RefreshTournament(); }, {0, 0, 0, 0, 1}},
        {"Init with a match", [match](TJudoMatch &j) { j.Init(match); }, {3, 0, 0, 1, 0}},
        {"Init without a match", [](TJudoMatch &j) { j.Init(nullptr); }, {4, 0, 0, 1, 0}},
        {"StartClock", [](TJudoMatch &j) { j.StartClock(); }, {1, 1, 0, 0, 0}},
        {"StopClock", [](TJudoMatch &j) { j.StopClock(); }, {1, 1, 0, 0, 0}},
        {"HaltClock", [](TJudoMatch &j) { j.HaltClock(); }, {0, 1, 0, 0, 0}},
        {"ToggleClock", [](TJudoMatch &j) { j.ToggleClock(); }, {1, 0, 0, 0, 0}},
        {"AddSecond", [](TJudoMatch &j) { j.AddSecond(); }, {1, 0, 0, 0, 0}},
        {"IncWazari1", [](TJudoMatch &j) { j.IncWazari1(); }, {1, 0, 0, 0, 0}},
        {"IncIppon1 decides", [](TJudoMatch &j) { j.IncIppon1(); }, {1, 1, 0, 0, 0}},
        {"SetPause", [](TJudoMatch &j) { j.SetPause(true); }, {1, 0, 0, 0, 0}},
        {"SetOpponentColor", [](TJudoMatch &j) { j.SetOpponentColor(1); }, {1, 0, 0, 0, 0}},
        {"StartHoudGreep2", [](TJudoMatch &j) { j.StartHoudGreep2(); }, {1, 1, 0, 0, 0}},
        {"StopHoudGreep", [](TJudoMatch &j) { j.StopHoudGreep(); }, {1, 0, 0, 0, 0}},
        {"ResetHoudGreep", [](TJudoMatch &j) { j.ResetHoudGreep(); }, {1, 0, 0, 0, 0}},
    };
    // A clock of its own, so that its time can pass without moving J's.
    TManualJudoClock quietClock;
    TJudoMatch quiet(&quietClock);
    for (const Case &c : cases) {
        // Resets the scores but leaves running timers alone, so a case may find the clock as the
        // one before left it. Keep that in mind when reordering the cases.
        J.Init(match);
        // Zeroed after Init, which itself fires three repaints and a new match.
        Paints = Toggles = Sounds = NewMatches = Refreshes = 0;
        c.op(J);
        EXPECT_EQ((Counts{Paints, Toggles, Sounds, NewMatches, Refreshes}), c.counts) << c.name;
        quiet.Init(match);
        c.op(quiet); // nothing assigned: nothing fires, nothing fails
    }
    // A whole contest without events, time-up and hold-down sounds included.
    quiet.Init(match);
    quiet.StartHoudGreep1();
    // Past the 20 seconds of a hold-down, so its end is reached with no sound handler assigned.
    quietClock.Advance(30'000);
    quiet.ResetHoudGreep();
    quiet.StartClock();
    quietClock.Advance(300'000);
    // Golden score starts at time-up with level scores, which proves that the time-up path ran to
    // its end without handlers.
    EXPECT_TRUE(quiet.GoldenScoreActive);
}
