// TJudoMatch: creation, the scores, the winner, loading a match and saving
// its result, the pause screen and the events.

#include "judo/contest/judo_match.h"

#include "common/datetime.h"

#include "model/base/message_service.h"
#include "model/competition/event.h"
#include "model/competition/league.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_result.h"
#include "model/schedule/court_assignment.h"
#include "model/tournament/tournament.h"

#include <QFileInfo>

#include <algorithm>

namespace {

TJudoClock &ClockOrSystem(TJudoClock *clock)
{
    return clock ? *clock : SystemJudoClock();
}

void IncAtMostOne(int &value)
{
    if (value <= 0)
        ++value;
}

void DecAboveZero(int &value)
{
    if (value > 0)
        --value;
}

void IncShidoBelowThree(int &value)
{
    if (value < 3)
        ++value;
}

} // namespace

TJudoMatch::TJudoMatch(TJudoClock *clock)
    : tmrMatchDuration(ClockOrSystem(clock), ClockInterval, [this] { tmrMatchDurationTimer(); }),
      tmrBlink(ClockOrSystem(clock), ClockInterval, [this] { tmrBlinkTimer(); }),
      tmrHoudGreep(ClockOrSystem(clock), ClockInterval, [this] { tmrHoudGreepTimer(); }),
      tmrPause(ClockOrSystem(clock), RotationInterval, [this] { tmrPauseTimer(); }),
      tmrNextMatch(ClockOrSystem(clock), RotationInterval, [this] { tmrNextMatchTimer(); }),
      MatchStopWatch(TDravoStopwatch::Create(&ClockOrSystem(clock))),
      BlinkStopWatch(TDravoStopwatch::Create(&ClockOrSystem(clock))),
      HoudGreepStopWatch(TDravoStopwatch::Create(&ClockOrSystem(clock)))
{
}

TJudoMatch::~TJudoMatch() = default; // the timers switch themselves off

// ---------------------------------------------------------------------------
// Properties and events

TJudoSettings TJudoMatch::Settings() const
{
    return SettingsSource ? SettingsSource() : TJudoSettings();
}

void TJudoMatch::SetOpponentColor(int value)
{
    FOpponentColor = value;
    ScoreboardColors.Side2Color = value == 1 ? TScoreboardColors::OpponentRed : TScoreboardColors::DefaultSide2Color;
    Invalidate();
}

void TJudoMatch::SetShowDistrict(bool value)
{
    FShowDistrict = value;
    Invalidate();
}

void TJudoMatch::SetShowCountry(bool value)
{
    FShowCountry = value;
    Invalidate();
}

void TJudoMatch::SetPause(bool value)
{
    FPause = value;
    if (FPause) {
        PauseIndex = 0;
        const QString second = Settings().JudoPauseScreen2;
        NumPause = !second.isEmpty() && QFileInfo::exists(second) ? 2 : 1;
    }
    tmrPause.SetEnabled(FPause);
    Invalidate();
}

void TJudoMatch::Invalidate()
{
    if (OnPaintScoreBoard)
        OnPaintScoreBoard(this);
}

void TJudoMatch::PlaySound()
{
    if (OnPlaySound)
        OnPlaySound(this);
}

void TJudoMatch::RefreshTournament()
{
    if (OnRefreshTournament)
        OnRefreshTournament(this);
}

QString TJudoMatch::Score1() const
{
    return QString::asprintf("%d%d", Ippon1, Wazari1);
}

QString TJudoMatch::Score2() const
{
    return QString::asprintf("%d%d", Ippon2, Wazari2);
}

// ---------------------------------------------------------------------------
// Scores

void TJudoMatch::IncIppon1()
{
    IncAtMostOne(Ippon1);
    CheckWinner();
    Invalidate();
}

void TJudoMatch::DecIppon1()
{
    DecAboveZero(Ippon1);
    CheckWinner();
    Invalidate();
}

void TJudoMatch::IncWazari1()
{
    if (Wazari1 < 2) {
        ++Wazari1;
        // A waza-ari given during the side's own hold-down, while no
        // virtual waza-ari is shown, counts as scored before the hold-down.
        if (HoudGreep == 1 && VirtualWazari1 == 0)
            HoudGreepStartWazari1 = Wazari1;
    }
    VirtualWazari1 = 0;
    if (Wazari1 > 1) {
        Wazari1 = 0;
        Ippon1 = 1;
    }
    CheckWinner();
    Invalidate();
}

void TJudoMatch::DecWazari1()
{
    DecAboveZero(Wazari1);
    CheckWinner();
    Invalidate();
}

void TJudoMatch::IncShido1()
{
    IncShidoBelowThree(Shido1);
    CheckWinner();
    Invalidate();
}

void TJudoMatch::DecShido1()
{
    DecAboveZero(Shido1);
    CheckWinner();
    Invalidate();
}

void TJudoMatch::IncHantei1()
{
    IncAtMostOne(Hantei1);
    CheckWinner();
    Invalidate();
}

void TJudoMatch::DecHantei1()
{
    DecAboveZero(Hantei1);
    CheckWinner();
    Invalidate();
}

void TJudoMatch::IncIppon2()
{
    IncAtMostOne(Ippon2);
    CheckWinner();
    Invalidate();
}

void TJudoMatch::DecIppon2()
{
    DecAboveZero(Ippon2);
    CheckWinner();
    Invalidate();
}

void TJudoMatch::IncWazari2()
{
    if (Wazari2 < 2) {
        ++Wazari2;
        if (HoudGreep == 2 && VirtualWazari2 == 0)
            HoudGreepStartWazari2 = Wazari2;
    }
    VirtualWazari2 = 0;
    if (Wazari2 > 1) {
        Wazari2 = 0;
        Ippon2 = 1;
    }
    CheckWinner();
    Invalidate();
}

void TJudoMatch::DecWazari2()
{
    DecAboveZero(Wazari2);
    CheckWinner();
    Invalidate();
}

void TJudoMatch::IncShido2()
{
    IncShidoBelowThree(Shido2);
    CheckWinner();
    Invalidate();
}

void TJudoMatch::DecShido2()
{
    DecAboveZero(Shido2);
    CheckWinner();
    Invalidate();
}

void TJudoMatch::IncHantei2()
{
    IncAtMostOne(Hantei2);
    CheckWinner();
    Invalidate();
}

void TJudoMatch::DecHantei2()
{
    DecAboveZero(Hantei2);
    CheckWinner();
    Invalidate();
}

void TJudoMatch::CheckWinner()
{
    // Each rule that holds overrides the earlier ones.
    int result = 0;
    if (Ippon1 > 0)
        result = 1;
    if (Ippon2 > 0)
        result = 2;
    if (Shido1 == 3)
        result = 2;
    if (Shido2 == 3)
        result = 1;
    // In regular time waza-ari decide only at time-up.
    if (GoldenScoreActive && result == 0) {
        if (Wazari1 > Wazari2)
            result = 1;
        else if (Wazari2 > Wazari1)
            result = 2;
    }
    if (Hantei1 > 0)
        result = 1;
    if (Hantei2 > 0)
        result = 2;
    Winner = result;
    if (Winner != 0) {
        SetClockRunning(false);
        MatchStopWatch.Stop();
        HoudGreepStopWatch.Stop();
    }
}

// ---------------------------------------------------------------------------
// Loading a match and saving its result

int TJudoMatch::ContestSeconds(const TMatch *match) const
{
    int minutes = 0;
    if (const TDraw *draw = match->Draw())
        if (const TEvent *event = draw->Event)
            if (const TLeague *league = event->League())
                minutes = league->ContestTime;
    // A match outside a league (or a league without a contest time) plays
    // the tournament's default.
    if (minutes <= 0)
        if (const TTournament *tournament = match->Tournament())
            minutes = tournament->DefaultContestTime;
    if (minutes <= 0)
        minutes = FallbackContestTime;
    return std::min(minutes, MaxContestTime) * 60;
}

void TJudoMatch::Init(TMatch *AMatch)
{
    Match = AMatch;
    NextMatchStatus = false;
    // Off and on again: the 10-second period starts anew.
    tmrNextMatch.SetEnabled(false);
    tmrNextMatch.SetEnabled(true);
    if (!AMatch)
        SetPause(true);
    tmrBlink.SetEnabled(true);

    MatchStopWatch.Reset();
    HoudGreepStopWatch.Reset();
    BlinkStopWatch.Reset();
    BlinkStopWatch.Start();

    Winner = 0;
    Ippon1 = Wazari1 = Shido1 = Hantei1 = 0;
    Ippon2 = Wazari2 = Shido2 = Hantei2 = 0;
    HoudGreep = 0;
    HoudGreepTime = 20;
    GoldenScoreActive = false;
    ScoreboardColors.ClockColor = ScoreboardColors.ClockStopped;

    if (AMatch)
        TotalTime = ContestSeconds(AMatch);
    DisplayRemainingTime = RemainingTime();
    DisplayHoudGreepTime = 0;

    const TJudoSettings settings = Settings();
    SetShowCountry(settings.JudoShowCountry);
    SetShowDistrict(settings.JudoShowDistrict);
    SetOpponentColor(settings.JudoOpponentColor);

    if (OnNewMatch)
        OnNewMatch(this);
}

void TJudoMatch::SaveResult()
{
    if (!Match || Winner == 0)
        return;
    // A complete result: the winner's points in set 1, the loser's 0 and
    // nothing else, so that a contest scored again leaves no points of the
    // earlier result behind.
    TMatchResultInput input;
    input.Source = TMatchResultSource::Scoreboard;
    input.Winner = Winner;
    input.Scores.Clear();
    auto points = [](int ippon, int wazari, int hantei, int opponentShido, int opponentWazari) {
        if (ippon == 1 || opponentShido == 3)
            return 10;
        if (wazari > opponentWazari)
            return 7;
        if (hantei == 1)
            return 1;
        return 0;
    };
    if (Winner == 1)
        input.Scores.Set(1, 1, points(Ippon1, Wazari1, Hantei1, Shido2, Wazari2));
    else if (Winner == 2)
        input.Scores.Set(1, 2, points(Ippon2, Wazari2, Hantei2, Shido1, Wazari1));
    // Saves the match, then moves the winner on in the draw, mirrors a
    // pool result into the reverse match and saves what that changes. A
    // result the model refuses changes nothing; the operator is told.
    // The contest's length from the judo clock; a contest decided without
    // its clock running gets what the match dialog offers (the minutes
    // since it went on the mat).
    input.Duration = ContestDurationMinutes();
    if (input.Duration == 0)
        input.Duration = OfferedDuration(*Match, Now());
    const TMatchResultOutcome outcome = EnterMatchResult(*Match, input, Now());
    if (!outcome.Refusal.isEmpty())
        ShowModelMessage(outcome.Refusal);
    // The result is final: the mats still holding the contest are free,
    // and saved, as after the match dialog.
    if (TTournament *tournament = Match->Tournament(); tournament && !outcome.CourtsToFree.empty())
        ReleaseCourtsOfMatch(*tournament, *Match);
}
