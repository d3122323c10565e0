#pragma once
// A judo match on a stepped clock, in a tournament built for the test, with
// its five events counted:
//
//   TMatch *m = ContestMatch(4);   // a semi-final of a 4-minute league
//   J.Init(m);
//   J.StartClock();
//   Clock.Advance(240'000);        // every 20 ms tick on the way fires

#include "judo/contest/judo_match.h"
#include "judo/manual_judo_clock.h"
#include "judo/scoreboard/scoreboard_colors.h"

#include "model/match_test_helpers.h"

class JudoTest : public MatchRecordTest {
protected:
    JudoTest() : J(&Clock)
    {
        J.OnPaintScoreBoard = [this](TJudoMatch *sender) {
            EXPECT_EQ(sender, &J);
            ++Paints;
        };
        J.OnToggleMatchClock = [this](TJudoMatch *sender) {
            EXPECT_EQ(sender, &J);
            ++Toggles;
        };
        J.OnPlaySound = [this](TJudoMatch *sender) {
            EXPECT_EQ(sender, &J);
            ++Sounds;
        };
        J.OnNewMatch = [this](TJudoMatch *sender) {
            EXPECT_EQ(sender, &J);
            ++NewMatches;
        };
        J.OnRefreshTournament = [this](TJudoMatch *sender) {
            EXPECT_EQ(sender, &J);
            ++Refreshes;
        };
    }

    // The first semi-final of a knock-out of four in an event of a league
    // whose contests last `minutes` (no league when 0).
    TMatch *ContestMatch(int minutes = 4)
    {
        Bracket b = NewBracket(10 + FBrackets++);
        TEvent *event = NewEvent(100 + FBrackets, QStringLiteral("-60 kg"));
        if (minutes > 0) {
            TLeague *league = T.Leagues->Add();
            league->ID = 200 + FBrackets;
            league->Name = QStringLiteral("Seniors");
            league->ContestTime = minutes;
            event->SetLeague(league);
        }
        b.Draw->Event = event;
        return b.Semi1;
    }

    // A loaded contest of `minutes` with the clock running.
    void StartContest(int minutes = 4)
    {
        J.Init(ContestMatch(minutes));
        J.StartClock();
    }

    int Paints = 0, Toggles = 0, Sounds = 0, NewMatches = 0, Refreshes = 0;
    TManualJudoClock Clock;
    TJudoMatch J;

private:
    int FBrackets = 0;
};
