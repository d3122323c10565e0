/*
 * Steps a TJudoMatch through time on the manual clock and checks its timers, match clock,
 * hold-downs, golden score and blinking. A test loads a match with Init, sets scores or starts a
 * clock, then calls Clock.Advance, which fires the due timers before it returns, so the fields of
 * J and the counters Paints and Sounds can be read straight after it. The fixture's paint handler
 * only counts, so the tests call EvaluateVirtualScore themselves before they look at virtual
 * scores. The counters run on across table rows, so a test zeroes them or compares with an earlier
 * value.
 */
#include "judo/judo_fixture.h"

#include <QTemporaryFile>

#include <stdexcept>

namespace {

// The members stand in the order of the columns in TimerOnOffTable. The defaulted comparison lets
// one EXPECT_EQ check all five together.
struct TTimerStates {
    bool Match, Blink, HoudGreep, Pause, NextMatch;
    bool operator==(const TTimerStates &) const = default;
};

// GoogleTest uses this operator to print both sides of a failed comparison; without it the message
// would show raw bytes.
std::ostream &operator<<(std::ostream &os, const TTimerStates &s)
{
    return os << "match " << s.Match << ", blink " << s.Blink << ", hold-down " << s.HoudGreep << ", pause " << s.Pause
              << ", next match " << s.NextMatch;
}

} // namespace

class JudoClockTest : public JudoTest {
protected:
    TTimerStates Timers() const
    {
        // The flags are also compared with the clock's own table, so a timer that changed its flag
        // without telling the clock fails here. The checks are EXPECTs because an ASSERT does not
        // compile in a function that returns a value.
        const TTimerStates s{J.tmrMatchDuration.Enabled(), J.tmrBlink.Enabled(), J.tmrHoudGreep.Enabled(),
                             J.tmrPause.Enabled(), J.tmrNextMatch.Enabled()};
        // The clock runs exactly the timers that are on.
        EXPECT_EQ(Clock.Armed(J.tmrMatchDuration), s.Match);
        EXPECT_EQ(Clock.Armed(J.tmrBlink), s.Blink);
        EXPECT_EQ(Clock.Armed(J.tmrHoudGreep), s.HoudGreep);
        EXPECT_EQ(Clock.Armed(J.tmrPause), s.Pause);
        EXPECT_EQ(Clock.Armed(J.tmrNextMatch), s.NextMatch);
        return s;
    }

    // A contest run to time-up with the scores given.
    void RunToTimeUp()
    {
        // The 240 seconds suit a contest of four minutes. If part of it has already run, time-up
        // comes earlier and the rest passes on a stopped clock.
        J.StartClock();
        Clock.Advance(240'000);
    }
};

TEST_F(JudoClockTest, TimerIntervals)
{
    // The 20 ms beat sets the precision of the tests below: a timer notices an event at its first
    // tick at or after the moment itself.
    EXPECT_EQ(J.tmrMatchDuration.Interval(), 20);
    EXPECT_EQ(J.tmrBlink.Interval(), 20);
    EXPECT_EQ(J.tmrHoudGreep.Interval(), 20);
    EXPECT_EQ(J.tmrPause.Interval(), 10'000);
    EXPECT_EQ(J.tmrNextMatch.Interval(), 10'000);
}

TEST_F(JudoClockTest, TimerOnOffTable)
{
    TMatch *match = ContestMatch();
    EXPECT_TRUE(J.Pause()) << "created with the pause set, its timer off";
    // Each step works on the state left by the steps before it, so rows cannot be moved or dropped
    // on their own. No time passes between them, so no tick takes part and the changes come from
    // the operations alone.
    struct Step {
        const char *name;
        std::function<void(TJudoMatch &)> op;
        TTimerStates states;
    } steps[] = {
        {"created", [](TJudoMatch &) {}, {false, false, false, false, false}},
        {"Init with a match", [match](TJudoMatch &j) { j.Init(match); }, {false, true, false, false, true}},
        {"StartClock", [](TJudoMatch &j) { j.StartClock(); }, {true, true, false, false, true}},
        {"StopClock", [](TJudoMatch &j) { j.StopClock(); }, {false, true, false, false, true}},
        {"StartHoudGreep1", [](TJudoMatch &j) { j.StartHoudGreep1(); }, {true, true, true, false, true}},
        {"StopHoudGreep", [](TJudoMatch &j) { j.StopHoudGreep(); }, {true, true, false, false, true}},
        {"StartHoudGreep2", [](TJudoMatch &j) { j.StartHoudGreep2(); }, {true, true, true, false, true}},
        {"ResetHoudGreep keeps the timer", [](TJudoMatch &j) { j.ResetHoudGreep(); }, {true, true, true, false, true}},
        {"HaltHoudGreep", [](TJudoMatch &j) { j.HaltHoudGreep(); }, {true, true, false, false, true}},
        {"ToggleClock", [](TJudoMatch &j) { j.ToggleClock(); }, {false, true, false, false, true}},
        {"ToggleClock again", [](TJudoMatch &j) { j.ToggleClock(); }, {true, true, false, false, true}},
        {"Init keeps the match timer", [match](TJudoMatch &j) { j.Init(match); }, {true, true, false, false, true}},
        {"HaltClock", [](TJudoMatch &j) { j.HaltClock(); }, {false, true, false, false, true}},
        {"SetPause on", [](TJudoMatch &j) { j.SetPause(true); }, {false, true, false, true, true}},
        {"SetPause off", [](TJudoMatch &j) { j.SetPause(false); }, {false, true, false, false, true}},
        {"Init without a match", [](TJudoMatch &j) { j.Init(nullptr); }, {false, true, false, true, true}},
    };
    for (const Step &s : steps) {
        s.op(J);
        EXPECT_EQ(Timers(), s.states) << s.name;
    }
}

// Init starts the next-match period anew; the info panel then alternates
// every 10 seconds.
TEST_F(JudoClockTest, NextMatchPeriodRestartsWithInit)
{
    TMatch *match = ContestMatch();
    J.Init(match);
    Clock.Advance(6000);
    // The second Init comes at 6 s and moves the first flip from 10 s to 16 s. The next advance
    // ends at 15'999 ms, where a period that had not restarted would already have flipped.
    J.Init(match);
    Clock.Advance(9999);
    EXPECT_FALSE(J.NextMatchStatus);
    Clock.Advance(1);
    EXPECT_TRUE(J.NextMatchStatus);
    Clock.Advance(10'000);
    EXPECT_FALSE(J.NextMatchStatus);
}

TEST_F(JudoClockTest, PausePicturesRotate)
{
    // The first row needs a file that exists to count two pictures. open() creates it and gives it
    // its name, and it is deleted with the object, so it has to outlive the loop.
    QTemporaryFile second;
    ASSERT_TRUE(second.open());
    struct Case {
        QString file;
        int numPause;
        int indexAfter10s, indexAfter20s;
    } cases[] = {
        {second.fileName(), 2, 1, 0},
        {QStringLiteral("/nonexistent/pause2.jpg"), 1, 0, 0},
        {QString(), 1, 0, 0},
    };
    for (const Case &c : cases) {
        J.SettingsSource = [&c] {
            TJudoSettings s;
            s.JudoPauseScreen2 = c.file;
            return s;
        };
        // Switching off first gives each row a real change from off to on, and the stale index 1
        // proves that switching on goes back to the first picture.
        J.SetPause(false);
        J.PauseIndex = 1;
        J.SetPause(true);
        EXPECT_EQ(J.PauseIndex, 0) << c.file.toStdString();
        EXPECT_EQ(J.NumPause, c.numPause) << c.file.toStdString();
        Clock.Advance(10'000);
        EXPECT_EQ(J.PauseIndex, c.indexAfter10s) << c.file.toStdString();
        Clock.Advance(10'000);
        EXPECT_EQ(J.PauseIndex, c.indexAfter20s) << c.file.toStdString();
    }
}

TEST_F(JudoClockTest, MatchClockCountsDownAndShowsWholeSeconds)
{
    J.Init(ContestMatch(4));
    J.tmrBlink.SetEnabled(false); // only the match clock paints here
    EXPECT_EQ(J.TotalTime, 240);
    EXPECT_EQ(J.DisplayRemainingTime, 240);
    EXPECT_EQ(J.ScoreboardColors.ClockColor, TScoreboardColors::ClockStoppedColor);
    J.StartClock();
    EXPECT_EQ(J.ScoreboardColors.ClockColor, TScoreboardColors::ClockRunningColor);
    // Taken after StartClock, so that a paint made by the start itself is not counted.
    const int paints = Paints;
    // The last tick in this stretch is at 980 ms. The one at 1000 ms finds a full second gone, so
    // the display goes from 240 to 239 with a single repaint.
    Clock.Advance(999);
    EXPECT_EQ(J.DisplayRemainingTime, 240);
    EXPECT_EQ(Paints, paints) << "no repaint while the shown second stands";
    Clock.Advance(1);
    EXPECT_EQ(J.DisplayRemainingTime, 239);
    EXPECT_EQ(Paints, paints + 1);
    J.StopClock();
    EXPECT_EQ(J.ScoreboardColors.ClockColor, TScoreboardColors::ClockStoppedColor);
    Clock.Advance(60'000);
    EXPECT_EQ(J.RemainingTime(), 239);
}

TEST_F(JudoClockTest, TimeUpTable)
{
    // With golden score on, shido 2:1 decides nothing at time-up. With it off, equal waza-ari are
    // settled in favour of the side with fewer shido, while a waza-ari lead goes first: 1:0 wins
    // even with 2 shido against it.
    struct Case {
        const char *name;
        int wazari1, wazari2, shido1, shido2;
        bool useGoldenScore;
        int winner;
    } cases[] = {
        {"waza-ari 1:0, golden score on", 1, 0, 0, 0, true, 1},
        {"equal, golden score on", 0, 0, 0, 0, true, 0},
        {"equal waza-ari, shido 2:1, golden score on", 1, 1, 2, 1, true, 0},
        {"waza-ari 0:1, golden score off", 0, 1, 0, 0, false, 2},
        {"waza-ari 1:0 against more shido, golden score off", 1, 0, 2, 0, false, 1},
        {"equal waza-ari, shido 2:1, golden score off", 0, 0, 2, 1, false, 2},
        {"equal waza-ari, shido 0:1, golden score off", 1, 1, 0, 1, false, 1},
        {"equal waza-ari and shido, golden score off", 1, 1, 1, 1, false, 0},
    };
    for (const Case &c : cases) {
        J.Init(ContestMatch(4));
        J.UseGoldenScore = c.useGoldenScore;
        // The scores are written straight into the fields, so no scoring method can decide the
        // contest before time-up.
        J.Wazari1 = c.wazari1;
        J.Wazari2 = c.wazari2;
        J.Shido1 = c.shido1;
        J.Shido2 = c.shido2;
        Sounds = 0;
        J.StartClock();
        // At 239'999 ms 239 whole seconds have run, which leaves 1. The tick at 240'000 ms, the
        // 12'000th, then brings time-up.
        Clock.Advance(239'999);
        EXPECT_TRUE(J.IsRunning()) << c.name;
        EXPECT_EQ(J.RemainingTime(), 1) << c.name;
        Clock.Advance(1);
        EXPECT_FALSE(J.IsRunning()) << c.name;
        EXPECT_EQ(Sounds, 1) << c.name;
        EXPECT_EQ(J.Winner, c.winner) << c.name;
        // Golden score becomes active even in the first row, where waza-ari 1:0 has already given
        // a winner. RemainingTime then reads a full 240 again while the display stays at 0, so the
        // two must not be taken for the same value.
        EXPECT_EQ(J.GoldenScoreActive, c.useGoldenScore) << c.name;
        EXPECT_EQ(J.RemainingTime(), c.useGoldenScore ? 240 : 0) << c.name << ": golden score resets the clock";
        EXPECT_EQ(J.GoldenScoreTime(), 0) << c.name;
        EXPECT_EQ(J.DisplayRemainingTime, 0) << c.name;
        EXPECT_EQ(J.ScoreboardColors.ClockColor, TScoreboardColors::ClockStoppedColor) << c.name;
        Clock.Advance(5000);
        EXPECT_EQ(Sounds, 1) << c.name << ": one buzzer";
    }
}

TEST_F(JudoClockTest, GoldenScoreCountsUpAndWazariDecides)
{
    J.Init(ContestMatch(4));
    // Time-up without scores leaves no winner and a stopped clock, so golden score begins to count
    // only with the StartClock below.
    RunToTimeUp();
    ASSERT_TRUE(J.GoldenScoreActive);
    ASSERT_EQ(J.Winner, 0);
    J.StartClock();
    EXPECT_EQ(J.ScoreboardColors.ClockColor, TScoreboardColors::GoldenScoreColor);
    Clock.Advance(65'500);
    EXPECT_EQ(J.GoldenScoreTime(), 65);
    EXPECT_EQ(J.DisplayGoldenScoreTime, 65);
    EXPECT_EQ(J.DisplayRemainingTime, 0);
    // The first score in golden score decides at once and stops the clock, so the 10 seconds that
    // follow add nothing to the 65.
    J.IncWazari2();
    EXPECT_EQ(J.Winner, 2);
    EXPECT_FALSE(J.IsRunning());
    Clock.Advance(10'000);
    EXPECT_EQ(J.GoldenScoreTime(), 65);
}

// "Plus 1 Sec" and "Min 1 Sec": nothing on a standing clock; one second
// either way on a running one; in golden score never below 0:00.
TEST_F(JudoClockTest, AddAndSubtractSecond)
{
    J.Init(ContestMatch(4));
    J.AddSecond();
    J.AddSecond();
    J.StartClock();
    Clock.Advance(10'000);
    EXPECT_EQ(J.RemainingTime(), 230) << "seconds added to a standing clock do not last";
    J.AddSecond();
    EXPECT_EQ(J.RemainingTime(), 231);
    J.SubtractSecond();
    J.SubtractSecond();
    EXPECT_EQ(J.RemainingTime(), 229);

    // Eleven seconds are already used here, so time-up comes after 229 s and the other 11 s pass
    // on the stopped clock.
    RunToTimeUp();
    ASSERT_TRUE(J.GoldenScoreActive);
    J.StartClock();
    Clock.Advance(1500);
    EXPECT_EQ(J.GoldenScoreTime(), 1);
    J.AddSecond();
    EXPECT_EQ(J.GoldenScoreTime(), 0);
    // The elapsed time goes from 1500 to 500 to -500 ms, and the reading stays at 0. The three
    // subtractions below lead to 2500 ms, read as 2; a stopwatch held at 0 would give 3.
    J.AddSecond();
    EXPECT_EQ(J.GoldenScoreTime(), 0) << "never below 0:00";
    J.SubtractSecond();
    J.SubtractSecond();
    J.SubtractSecond();
    EXPECT_EQ(J.GoldenScoreTime(), 2);
}

// Hold-downs: (side, waza-ari of the holder when it began, golden score)
// and what the score area shows at 9, 10 and the end.
TEST_F(JudoClockTest, HoldDownTable)
{
    // A holder without a waza-ari gets a virtual waza-ari at 10 s and a virtual ippon at 20 s. A
    // holder with one gets the virtual ippon at 10 s, the end of the shorter hold-down. In golden
    // score the virtual waza-ari at 10 s already stops both clocks.
    struct Case {
        const char *name;
        int side;
        int wazari; // the holder's waza-ari when the hold-down begins
        bool golden;
        int duration;
        // At 10 seconds.
        int virtualIppon10, virtualWazari10;
        bool ipponBlinks10, wazariBlinks10, matchRunning10, holdRunning10;
        // At 20 seconds (or the end of a 10-second hold-down).
        int virtualIppon20;
        bool ipponBlinks20, matchRunning20;
    } cases[] = {
        {"side 1, no waza-ari", 1, 0, false, 20, 0, 1, false, true, true, true, 1, true, false},
        {"side 2, no waza-ari", 2, 0, false, 20, 0, 1, false, true, true, true, 1, true, false},
        {"side 1 holding with a waza-ari", 1, 1, false, 10, 1, 1, true, false, false, false, 1, true, false},
        {"side 2 holding with a waza-ari", 2, 1, false, 10, 1, 1, true, false, false, false, 1, true, false},
        {"side 1 in golden score", 1, 0, true, 20, 0, 1, false, true, false, false, 0, false, false},
        {"side 2 in golden score", 2, 0, true, 20, 0, 1, false, true, false, false, 0, false, false},
    };
    for (const Case &c : cases) {
        // Ten minutes keep the ordinary time-up away from the hold-downs.
        J.Init(ContestMatch(10));
        if (c.golden) {
            // With TotalTime at 1 the regular time is over after one second, and without scores
            // golden score opens undecided. The match clock then stands until the hold-down starts
            // it.
            J.TotalTime = 1;
            J.StartClock();
            Clock.Advance(1000);
            ASSERT_TRUE(J.GoldenScoreActive) << c.name;
        }
        const bool first = c.side == 1;
        // The waza-ari has to come before the start, because the start sets HoudGreepTime: 10 for
        // a holder who has one, otherwise 20.
        if (c.wazari)
            first ? J.IncWazari1() : J.IncWazari2();
        Sounds = 0;
        first ? J.StartHoudGreep1() : J.StartHoudGreep2();
        EXPECT_EQ(J.HoudGreep, c.side) << c.name;
        EXPECT_EQ(J.HoudGreepTime, c.duration) << c.name;
        EXPECT_TRUE(J.IsRunning()) << c.name << ": the match clock runs with a hold-down";
        const int wazari = c.wazari;
        // These are references, so each check below reads what the latest EvaluateVirtualScore
        // call left in the fields.
        int &vi = first ? J.VirtualIppon1 : J.VirtualIppon2;
        int &vw = first ? J.VirtualWazari1 : J.VirtualWazari2;

        Clock.Advance(9999);
        TJudoMatch::TScoreDisplay d = J.EvaluateVirtualScore(c.side);
        EXPECT_EQ(J.DisplayHoudGreepTime, 9) << c.name;
        EXPECT_EQ(vi, 0) << c.name;
        EXPECT_EQ(vw, wazari) << c.name;
        EXPECT_FALSE(d.IpponBlinks || d.WazariBlinks) << c.name;

        Clock.Advance(1);
        d = J.EvaluateVirtualScore(c.side);
        EXPECT_EQ(vi, c.virtualIppon10) << c.name;
        EXPECT_EQ(vw, c.virtualWazari10) << c.name;
        EXPECT_EQ(d.IpponBlinks, c.ipponBlinks10) << c.name;
        EXPECT_EQ(d.WazariBlinks, c.wazariBlinks10) << c.name;
        EXPECT_EQ(J.IsRunning(), c.matchRunning10) << c.name;
        EXPECT_EQ(J.tmrHoudGreep.Enabled(), c.holdRunning10) << c.name;
        EXPECT_EQ(Sounds, c.duration == 10 ? 1 : 0) << c.name;
        // The other side's score area shows its own scores.
        const TJudoMatch::TScoreDisplay other = J.EvaluateVirtualScore(3 - c.side);
        EXPECT_FALSE(other.IpponBlinks || other.WazariBlinks) << c.name;

        // A golden score hold-down stopped at 10 s, so its seconds stay there and the buzzer,
        // which belongs to the full 20 s, is never heard. A 10-second hold-down has had its buzzer
        // already, and the count stays at 1.
        Clock.Advance(10'000);
        d = J.EvaluateVirtualScore(c.side);
        EXPECT_EQ(J.HoudGreepSeconds(), c.golden ? 10 : c.duration) << c.name;
        EXPECT_EQ(vi, c.virtualIppon20) << c.name;
        EXPECT_EQ(d.IpponBlinks, c.ipponBlinks20) << c.name;
        EXPECT_EQ(J.IsRunning(), c.matchRunning20) << c.name;
        EXPECT_FALSE(J.tmrHoudGreep.Enabled()) << c.name;
        EXPECT_EQ(Sounds, c.golden ? 0 : 1) << c.name << ": the buzzer at the end of the hold-down";
        EXPECT_EQ(J.Winner, 0) << c.name << ": virtual scores never decide";
        EXPECT_EQ(first ? J.Ippon1 : J.Ippon2, 0) << c.name;
    }
}

// A waza-ari given during the holder's own hold-down, while no virtual
// waza-ari shows, counts as scored before it; one that confirms the shown
// virtual waza-ari does not.
TEST_F(JudoClockTest, WazariDuringTheHoldDown)
{
    J.Init(ContestMatch(10));
    J.StartHoudGreep1();
    Clock.Advance(5000);
    // This evaluation at 5 s shows no virtual waza-ari yet, so the real one raises the start score
    // to 1. HoudGreepTime stays 20, but the virtual ippon now comes at 10 s and ends the hold-down
    // there.
    J.EvaluateVirtualScore(1);
    J.IncWazari1();
    EXPECT_EQ(J.HoudGreepStartWazari1, 1);
    EXPECT_EQ(J.HoudGreepTime, 20);
    Clock.Advance(5000);
    TJudoMatch::TScoreDisplay d = J.EvaluateVirtualScore(1);
    EXPECT_EQ(J.VirtualIppon1, 1);
    EXPECT_TRUE(d.IpponBlinks);
    EXPECT_FALSE(J.IsRunning());
    EXPECT_FALSE(J.tmrHoudGreep.Enabled());

    J.Init(ContestMatch(10));
    J.StartHoudGreep1();
    Clock.Advance(10'000);
    d = J.EvaluateVirtualScore(1);
    ASSERT_EQ(J.VirtualWazari1, 1);
    J.IncWazari1(); // the operator confirms the virtual waza-ari
    EXPECT_EQ(J.Wazari1, 1);
    // The start score stays 0, so the hold-down runs its full 20 s before it gives ippon. Counting
    // the confirmed waza-ari as an earlier one would give ippon here, at 10 s.
    EXPECT_EQ(J.HoudGreepStartWazari1, 0);
    d = J.EvaluateVirtualScore(1);
    EXPECT_FALSE(d.IpponBlinks || d.WazariBlinks);
    EXPECT_TRUE(J.IsRunning());
    Clock.Advance(10'000);
    d = J.EvaluateVirtualScore(1);
    EXPECT_EQ(J.VirtualIppon1, 1);
    EXPECT_TRUE(d.IpponBlinks);
    EXPECT_FALSE(J.IsRunning());
}

// Side 2's virtual ippon from a 20-second hold-down at 10 seconds halts
// the match clock only; its hold-down clock runs on to its duration.
TEST_F(JudoClockTest, VirtualIpponOfSideTwoLeavesItsHoldDownRunning)
{
    for (int side : {1, 2}) {
        J.Init(ContestMatch(10));
        side == 1 ? J.StartHoudGreep1() : J.StartHoudGreep2();
        // The waza-ari at 2 s leaves the duration at 20, so at 10 s the hold-down has not reached
        // its end. A stop here can only come from the virtual ippon, and that is where the two
        // sides differ.
        Clock.Advance(2000);
        side == 1 ? J.IncWazari1() : J.IncWazari2();
        Clock.Advance(8000);
        const TJudoMatch::TScoreDisplay d = J.EvaluateVirtualScore(side);
        EXPECT_TRUE(d.IpponBlinks) << side;
        EXPECT_FALSE(J.IsRunning()) << side;
        EXPECT_EQ(J.tmrHoudGreep.Enabled(), side == 2) << side;
    }
}

TEST_F(JudoClockTest, ThirdShidoOfTheOpponentShowsIpponAtOnce)
{
    for (int side : {1, 2}) {
        J.Init(ContestMatch());
        for (int i = 0; i < 3; ++i)
            side == 1 ? J.IncShido2() : J.IncShido1();
        // No hold-down runs and no time has passed. Unlike the virtual scores of a hold-down, this
        // ippon goes with a decided contest, as the Winner check shows.
        const TJudoMatch::TScoreDisplay d = J.EvaluateVirtualScore(side);
        EXPECT_EQ(side == 1 ? J.VirtualIppon1 : J.VirtualIppon2, 1) << side;
        EXPECT_EQ(side == 1 ? J.VirtualWazari1 : J.VirtualWazari2, 0) << side;
        EXPECT_TRUE(d.IpponBlinks) << side;
        EXPECT_FALSE(d.WazariBlinks) << side;
        EXPECT_EQ(J.Winner, side);
    }
}

TEST_F(JudoClockTest, StoppedHoldDownContinuesWithoutReset)
{
    J.Init(ContestMatch(10));
    J.StartHoudGreep1();
    Clock.Advance(4000);
    J.StopHoudGreep();
    EXPECT_EQ(J.HoudGreep, 1) << "a stopped hold-down stays shown";
    // Given between the two starts, this waza-ari makes the second start set a duration of 10,
    // while the start score recorded at the first start remains 0.
    J.IncWazari2();
    Clock.Advance(3000);
    EXPECT_EQ(J.HoudGreepSeconds(), 4);
    J.StartHoudGreep2();
    EXPECT_EQ(J.HoudGreep, 2);
    EXPECT_EQ(J.HoudGreepTime, 10);
    EXPECT_EQ(J.HoudGreepStartWazari2, 0) << "the scores of the first start stay";
    Clock.Advance(2000);
    // 4 s before the stop and 2 s after it; the 3 s in between do not count, even though another
    // side took over the hold.
    EXPECT_EQ(J.HoudGreepSeconds(), 6);
    J.ResetHoudGreep();
    EXPECT_EQ(J.HoudGreep, 0);
    EXPECT_EQ(J.HoudGreepSeconds(), 0);
}

// A new hold-down starts from 0 on the scoreboard too: the seconds shown of
// a hold-down that was reset give no virtual score to the next one.
TEST_F(JudoClockTest, NewHoldDownDoesNotTakeOverTheShownSeconds)
{
    J.Init(ContestMatch(10));
    J.StartHoudGreep1();
    Clock.Advance(20'000);
    J.EvaluateVirtualScore(1);
    ASSERT_EQ(J.VirtualIppon1, 1);
    J.ResetHoudGreep();
    EXPECT_EQ(J.DisplayHoudGreepTime, 0);
    J.StartClock();
    // A paint now evaluates the score, so 20 seconds left on the display would bring the virtual
    // ippon back inside StartHoudGreep1 and halt the match clock. No Advance follows, which leaves
    // that one moment to be checked.
    J.OnPaintScoreBoard = [this](TJudoMatch *) { J.EvaluateVirtualScore(1); };
    J.StartHoudGreep1(); // paints at once, before the first hold-down tick
    EXPECT_EQ(J.VirtualIppon1, 0);
    EXPECT_TRUE(J.IsRunning());
}

TEST_F(JudoClockTest, TimeUpWaitsForTheHoldDown)
{
    J.Init(ContestMatch(4));
    J.StartClock();
    Clock.Advance(230'000);
    J.StartHoudGreep2();
    // The match time runs out at 240 s and the hold-down at 250 s, yet at 260 s the finished
    // hold-down still keeps time-up waiting. Once ResetHoudGreep clears it, the next tick, at most
    // 20 ms later, carries out the time-up.
    Clock.Advance(30'000);
    EXPECT_EQ(Sounds, 1) << "the end of the hold-down";
    EXPECT_TRUE(J.IsRunning()) << "the clock runs on at 0:00";
    EXPECT_EQ(J.RemainingTime(), 0);
    EXPECT_FALSE(J.GoldenScoreActive);
    J.ResetHoudGreep();
    Clock.Advance(20);
    EXPECT_EQ(Sounds, 2);
    EXPECT_FALSE(J.IsRunning());
    EXPECT_TRUE(J.GoldenScoreActive);
}

TEST_F(JudoClockTest, FailingBuzzerIsIgnored)
{
    J.OnPlaySound = [](TJudoMatch *) { throw std::runtime_error("no sound device"); };
    J.Init(ContestMatch(1));
    J.StartHoudGreep1();
    // The match clock ran along with the hold-down, so 20 s of the one-minute contest are used and
    // the 40 s below reach time-up. The handler throws both times, and the stopping of the timers
    // and the change to golden score must still be completed.
    Clock.Advance(20'000);
    EXPECT_FALSE(J.tmrHoudGreep.Enabled());
    J.ResetHoudGreep();
    J.StartClock();
    Clock.Advance(40'000);
    EXPECT_TRUE(J.GoldenScoreActive);
    EXPECT_FALSE(J.IsRunning());
    EXPECT_EQ(J.ScoreboardColors.ClockColor, TScoreboardColors::ClockStoppedColor);
}

TEST_F(JudoClockTest, BlinkPhaseFlipsEvery500Milliseconds)
{
    J.Init(ContestMatch());
    // The phase is on in every odd half-second since Init: 1500 / 500 is 3, so on; 2250 / 500 is 4
    // in whole numbers, so off.
    struct Step {
        int at;
        bool phase;
    } steps[] = {{0, false}, {499, false}, {500, true}, {999, true}, {1000, false}, {1500, true}, {2250, false}};
    int now = 0;
    for (const Step &s : steps) {
        Clock.Advance(s.at - now);
        now = s.at;
        // Called directly, so that the result at 499 or 2250 ms does not depend on when the blink
        // timer last ticked.
        J.CalculateBlinkStatus();
        EXPECT_EQ(J.BlinkStatus, s.phase) << s.at;
    }

    // A repaint only when the phase differs from the one last painted.
    J.Init(ContestMatch());
    J.OnPaintScoreBoard = [this](TJudoMatch *) {
        ++Paints;
        // The handler has to record the phase it painted. Otherwise the two would go on differing
        // after a flip and further ticks would repaint as well.
        J.DisplayBlinkStatus = J.BlinkStatus;
    };
    Paints = 0;
    // The second Init falls at 2250 ms, between the beats at 2240 and 2260 of a timer that has
    // been on since 0. The flip 2000 ms after it is therefore painted at 2010 ms, and with those
    // at 500, 1000 and 1500 ms that makes four.
    Clock.Advance(2010); // the blink timer ticks on its own 20-ms beat
    EXPECT_EQ(Paints, 4);
}

// Pausing and adding seconds never drift: after a 4-minute contest of 50
// runs the elapsed time is exact to the millisecond, whatever the counter.
TEST_F(JudoClockTest, FiftyStopsAndStartsKeepTheTimeExact)
{
    // The exact checks below need counters whose ticks fall on whole milliseconds; one of
    // 3'579'545 Hz may read a run one tick short. Each round has its own clock and match, and
    // takes only the bracket from the fixture.
    for (qint64 frequency : {qint64(10'000'000), qint64(1'000'000'000), qint64(1000), qint64(0)}) {
        TManualJudoClock clock(frequency);
        TJudoMatch j(&clock);
        qint64 timeUpAt = -1;
        j.OnPlaySound = [&](TJudoMatch *m) { timeUpAt = m->MatchStopWatch.ElapsedMilliseconds(); };
        // Golden score would reset the clock at time-up, and RemainingTime could not read 0 at the
        // end.
        j.UseGoldenScore = false;
        j.Init(ContestMatch(4));
        // 50 runs of about 4.8 s that make exactly four minutes, with pauses
        // between them and a second added and taken back now and then.
        auto segment = [](int i) -> qint64 {
            // The corrections cancel out over 50 runs: 25 odd against 25 even numbers, and ten
            // runs a second longer against ten a second shorter, so 50 x 4800 = 240'000. Run 1
            // lasts 4800 + 123 - 1000 = 3923 ms, after which RemainingTime is 240 - 3 = 237.
            return 4800 + (i % 2 ? 123 : -123) + (i % 5 == 0 ? 1000 : 0) - (i % 5 == 1 ? 1000 : 0);
        };
        qint64 run = 0;
        for (int i = 1; i < 50; ++i) {
            j.StartClock();
            if (i % 10 == 0) {
                j.AddSecond();
                j.SubtractSecond();
            }
            clock.Advance(segment(i));
            j.StopClock();
            run += segment(i);
            ASSERT_EQ(j.MatchStopWatch.ElapsedMilliseconds(), run) << frequency << " run " << i;
            ASSERT_EQ(j.RemainingTime(), 240 - run / 1000) << frequency << " run " << i;
            // The pauses differ in length, from 713 ms after run 1 on, and none of this time may
            // show up in the next run's total.
            clock.Advance(700 + 13 * i);
        }
        ASSERT_EQ(run + segment(50), 240'000);
        j.StartClock();
        // The first 49 runs make 234'323 ms, so 5676 ms more bring the stopwatch to 239'999.
        clock.Advance(segment(50) - 1);
        ASSERT_TRUE(j.IsRunning()) << frequency;
        EXPECT_EQ(240'000 - j.MatchStopWatch.ElapsedMilliseconds(), 1) << frequency;
        // Ticks count from the last StartClock, so the first one past the end of the contest comes
        // 5680 ms into this run, at 240'003 ms on the stopwatch. One interval of 20 ms is enough
        // to include it.
        clock.Advance(20);
        EXPECT_FALSE(j.IsRunning()) << frequency;
        EXPECT_GE(timeUpAt, 240'000) << frequency;
        EXPECT_LT(timeUpAt, 240'020) << frequency << ": time-up within one tick";
        EXPECT_EQ(j.RemainingTime(), 0) << frequency;
    }
}
