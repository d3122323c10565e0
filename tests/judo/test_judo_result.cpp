/*
 * Loads contests into the judo match J and checks what J takes from them, then scores them and
 * checks what SaveResult writes back to the TMatch. Init reads the contest time through the
 * match's draw, event and league, and the display settings through SettingsSource. Scoring or the
 * passing of time settles J.Winner, and SaveResult turns that into the winner and the points of
 * set 1. Time moves by Clock.Advance, so time-up comes at an exact point of a test. The
 * tournament's save and upload events are recorded, which lets a test check that they fired and
 * how often.
 */
#include "judo/judo_fixture.h"

#include "model/draws/score.h"

#include <memory>
#include <vector>

namespace {

// Set 1 as the two sides' points, every other value of the score as an
// empty set has it.
TScore Result(int side1, int side2)
{
    // Clear comes first, since the tests compare whole scores: a value left unset in another set
    // would make equal results differ.
    TScore s;
    s.Clear();
    s.Set(1, 1, side1);
    s.Set(1, 2, side2);
    return s;
}

} // namespace

class JudoResultTest : public JudoTest {
protected:
    JudoResultTest()
    {
        T.OnSaveMatch = [this](TMatch *m) { Saved.push_back(m); };
        T.OnUploadMatch = [this](TMatch *m) { Uploaded.push_back(m); };
    }

    // The matches in the order their events fired, repeats included, so a match saved twice stands
    // here twice.
    std::vector<TMatch *> Saved, Uploaded;
};

TEST_F(JudoResultTest, CreatedState)
{
    // Another match's changed colours are not the new one's.
    J.ScoreboardColors.Side2Color = 1;
    TManualJudoClock clock;
    TJudoMatch j(&clock);
    // No contest is loaded yet, and the pause screen is on from the start.
    EXPECT_EQ(j.Match, nullptr);
    EXPECT_TRUE(j.Pause());
    EXPECT_TRUE(j.UseGoldenScore);
    EXPECT_EQ(j.OpponentColor(), 0);
    EXPECT_EQ(j.HoudGreepTime, 20);
    EXPECT_EQ(j.ScoreboardColors.Side1Background, 16777215);
    EXPECT_EQ(j.ScoreboardColors.Side2Color, 14242348);
    EXPECT_EQ(j.ScoreboardColors.ClockColor, 255);
    EXPECT_EQ(j.ScoreboardColors.InfoBackground, 0);
    EXPECT_EQ(j.ScoreboardColors.Side1Text, 0);
    EXPECT_EQ(j.ScoreboardColors.Side2Text, 16777215);
    EXPECT_EQ(j.ScoreboardColors.InfoText, 11250607);
    EXPECT_EQ(j.ScoreboardColors.ClockRunning, 2672425);
    EXPECT_EQ(j.ScoreboardColors.ClockStopped, 255);
    EXPECT_EQ(j.ScoreboardColors.GoldenScore, 3651831);
}

// The result reaches the match complete: the winner, the winner's points
// in set 1, 0 for the loser and no other set, whatever the match held
// before; then the match is saved and its upload announced.
TEST_F(JudoResultTest, SaveResultTable)
{
    // The score function runs on J after Init; result is the whole score expected in the match
    // afterwards, not just its set 1.
    struct Case {
        const char *name;
        std::function<void(TJudoMatch &)> score;
        int winner;
        TScore result;
    } cases[] = {
        {"ippon 1", [](TJudoMatch &j) { j.IncIppon1(); }, 1, Result(10, 0)},
        {"ippon 2", [](TJudoMatch &j) { j.IncIppon2(); }, 2, Result(0, 10)},
        {"two waza-ari of side 1", [](TJudoMatch &j) { j.IncWazari1(), j.IncWazari1(); }, 1, Result(10, 0)},
        {"three shido of side 2", [](TJudoMatch &j) { j.IncShido2(), j.IncShido2(), j.IncShido2(); }, 1, Result(10, 0)},
        {"three shido of side 1 with a waza-ari of side 2",
         [](TJudoMatch &j) { j.IncWazari2(), j.IncShido1(), j.IncShido1(), j.IncShido1(); }, 2, Result(0, 10)},
        {"waza-ari at time-up",
         [](TJudoMatch &j) {
             j.IncWazari2();
             j.UseGoldenScore = false;
             // Shortened to one second after Init, which would set the contest's own time again.
             // The loop's advance of 1000 ms then reaches time-up, and with golden score off the
             // single waza-ari decides: 7 points.
             j.TotalTime = 1;
             j.StartClock();
         },
         2, Result(0, 7)},
        {"waza-ari in golden score",
         [](TJudoMatch &j) {
             // Set before the waza-ari is given, because the winner is worked out as the score is
             // added, and in regular time one waza-ari decides nothing.
             j.GoldenScoreActive = true;
             j.IncWazari1();
         },
         1, Result(7, 0)},
        {"hantei 1", [](TJudoMatch &j) { j.IncHantei1(); }, 1, Result(1, 0)},
        {"hantei 2 over an ippon of side 1", [](TJudoMatch &j) { j.IncIppon1(), j.IncHantei2(); }, 2, Result(0, 1)},
        {"fewer shido at time-up",
         [](TJudoMatch &j) {
             // Side 1 has one shido and side 2 none, so side 2 wins at time-up with 0 points on
             // both sides. The winner can't be read back from such a score.
             j.IncShido1();
             j.UseGoldenScore = false;
             j.TotalTime = 1;
             j.StartClock();
         },
         2, Result(0, 0)},
    };
    for (const Case &c : cases) {
        TMatch *m = ContestMatch();
        // An earlier result of the same contest, the other way round.
        m->SetWinner(3 - c.winner);
        // Old values in both set 1 and set 2: a SaveResult that overwrote just the two points of
        // set 1 would leave set 2 behind and fail the comparison.
        m->SetScores(1, 1, 7);
        m->SetScores(1, 2, 3);
        m->SetScores(2, 1, 10);
        m->SetScores(2, 3, 4);
        m->CacheUpdate();

        J.Init(m);
        // Two of the cases switch golden score off and Init keeps that choice, so it is put back
        // for the next case.
        J.UseGoldenScore = true;
        c.score(J);
        // Runs out the one-second contests. The other cases are decided by now.
        Clock.Advance(1000);
        // An assertion, as the checks of the saved result mean nothing with the wrong winner.
        ASSERT_EQ(J.Winner, c.winner) << c.name;
        // Emptied right before SaveResult, so that what is recorded comes from that call and not
        // from the setup or an earlier case.
        Saved.clear();
        Uploaded.clear();
        J.SaveResult();
        EXPECT_EQ(m->Winner(), c.winner) << c.name;
        EXPECT_EQ(m->Scores(), c.result) << c.name;
        // Saved with its result, then again by the winner processing that
        // puts the winner on the line.
        EXPECT_EQ(Saved, (std::vector<TMatch *>{m, m})) << c.name;
        EXPECT_EQ(Uploaded, std::vector<TMatch *>{m}) << c.name << ": the changed result goes to the host";
        EXPECT_EQ(m->Entry(), c.winner == 1 ? m->Entry1() : m->Entry2()) << c.name << ": the winner moves on";
    }
}

TEST_F(JudoResultTest, SaveResultWritesNothingUndecided)
{
    TMatch *m = ContestMatch();
    // A value to lose: had SaveResult written an undecided result, the 7 would be gone.
    m->SetScores(1, 1, 7);
    J.Init(m);
    J.IncWazari1(); // regular time: no winner
    J.SaveResult();
    J.Init(nullptr);
    // The opposite case, a winner but no match. It is set after Init, which puts Winner back to 0.
    J.Winner = 1;
    J.SaveResult();
    EXPECT_EQ(m->Winner(), 0);
    EXPECT_EQ(m->GetScores(1, 1), 7);
    EXPECT_TRUE(Saved.empty());
    EXPECT_TRUE(Uploaded.empty());
}

TEST_F(JudoResultTest, InitTakesTheContestTime)
{
    // In minutes, as is the league's time, while J counts seconds: 3 gives the 180 expected below.
    T.DefaultContestTime = 3;
    // Built with a league of 5 minutes, so a time still taken from it would show as 300 instead of
    // 180.
    auto withoutEvent = [this] {
        TMatch *m = ContestMatch(5);
        m->Draw()->Event = nullptr;
        return m;
    };
    auto withoutDraw = [this] { return T.Matches->Add(); };
    // Sets the time on an existing league, because ContestMatch(0) gives an event without any
    // league. Zero and negative minutes fall back to the default, and large ones end at 999
    // minutes, 59,940 seconds. Two billion minutes times 60 would not fit a 32-bit int, so the
    // bound has to apply before the multiplication.
    auto leagueTime = [this](int minutes) {
        TMatch *m = ContestMatch(1);
        m->Draw()->Event->League()->ContestTime = minutes;
        return m;
    };
    struct Case {
        const char *name;
        TMatch *match;
        int totalTime;
    } cases[] = {
        {"league of 4 minutes", ContestMatch(4), 240},
        {"league of 5 minutes", ContestMatch(5), 300},
        {"event without a league", ContestMatch(0), 180},
        {"draw without an event", withoutEvent(), 180},
        {"match without a draw", withoutDraw(), 180},
        {"league without a contest time", leagueTime(0), 180},
        {"league with a negative contest time", leagueTime(-2), 180},
        {"league with a contest time out of bounds", leagueTime(2'000'000'000), 999 * 60},
    };
    for (const Case &c : cases) {
        J.Init(c.match);
        EXPECT_EQ(J.TotalTime, c.totalTime) << c.name;
        EXPECT_EQ(J.DisplayRemainingTime, c.totalTime) << c.name;
        EXPECT_EQ(J.RemainingTime(), c.totalTime) << c.name;
    }

    // Without a default of the tournament, or outside any tournament.
    T.DefaultContestTime = 0;
    // With neither a league nor a default, four minutes remain: 240 seconds.
    J.Init(ContestMatch(0));
    EXPECT_EQ(J.TotalTime, 240);
    auto loose = std::make_unique<TMatch>();
    // TotalTime is 240 from the Init before, so without this the check would pass even if Init
    // left it alone.
    J.TotalTime = 0;
    J.Init(loose.get());
    EXPECT_EQ(J.TotalTime, 240);
}

// Init loads a contest from zero and leaves what the Part keeps: the
// pause with a match, golden score's choice, the running timers, the
// hold-down start scores and the virtual scores.
TEST_F(JudoResultTest, InitStartsFromZero)
{
    TMatch *m = ContestMatch(4);
    J.Init(m);
    J.StartClock();
    J.StartHoudGreep1();
    Clock.Advance(5000);
    J.IncWazari1();
    J.IncShido2();
    J.VirtualIppon2 = 1; // as a painter leaves it
    J.SetPause(false);
    J.UseGoldenScore = false;
    // Set after the waza-ari: the other way round it would have decided the contest and stopped
    // the clocks this test needs running.
    J.GoldenScoreActive = true;

    TMatch *next = ContestMatch(5);
    J.Init(next);
    EXPECT_EQ(J.Match, next);
    EXPECT_EQ(J.Winner, 0);
    for (int v : {J.Ippon1, J.Wazari1, J.Shido1, J.Hantei1, J.Ippon2, J.Wazari2, J.Shido2, J.Hantei2})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(J.HoudGreep, 0);
    EXPECT_EQ(J.HoudGreepTime, 20);
    EXPECT_FALSE(J.GoldenScoreActive);
    // The full new time, although the match timer is still enabled: the 5 seconds already played
    // are dropped.
    EXPECT_EQ(J.RemainingTime(), 300);
    EXPECT_EQ(J.HoudGreepSeconds(), 0);
    EXPECT_EQ(J.DisplayHoudGreepTime, 0);
    EXPECT_EQ(J.ScoreboardColors.ClockColor, TScoreboardColors::ClockStoppedColor);
    EXPECT_FALSE(J.Pause());
    EXPECT_FALSE(J.UseGoldenScore);
    EXPECT_TRUE(J.tmrMatchDuration.Enabled());
    // Still 1 while Wazari1 is back at 0.
    EXPECT_EQ(J.HoudGreepStartWazari1, 1);
    EXPECT_EQ(J.VirtualIppon2, 1);

    // Without a match: the contest time stays and the pause screen shows.
    J.Init(nullptr);
    EXPECT_EQ(J.Match, nullptr);
    // The 300 of the contest loaded before, not a default.
    EXPECT_EQ(J.TotalTime, 300);
    // Pause was switched off above, so it is this Init that switches it on.
    EXPECT_TRUE(J.Pause());
    EXPECT_TRUE(J.tmrPause.Enabled());
}

TEST_F(JudoResultTest, InitTakesTheDisplaySettings)
{
    struct Case {
        bool country, district;
        // Of these values 1 alone gives side 2 the colour 255. The 7 is handed back unchanged by
        // OpponentColor, yet it colours side 2 as 0 does.
        int opponentColor;
        TColor side2;
    } cases[] = {
        {true, false, 1, 255},
        {false, true, 0, 14242348},
        {true, true, 7, 14242348},
    };
    for (const Case &c : cases) {
        // Assigned before Init, which is what reads the settings.
        J.SettingsSource = [&c] {
            TJudoSettings s;
            s.JudoShowCountry = c.country;
            s.JudoShowDistrict = c.district;
            s.JudoOpponentColor = c.opponentColor;
            return s;
        };
        J.Init(ContestMatch());
        EXPECT_EQ(J.ShowCountry(), c.country);
        EXPECT_EQ(J.ShowDistrict(), c.district);
        EXPECT_EQ(J.OpponentColor(), c.opponentColor);
        EXPECT_EQ(J.ScoreboardColors.Side2Color, c.side2);
    }
}
