// TJudoMatch: the match clock, golden score, the hold-down clock, the
// virtual scores a hold-down gives, what a paint of the scoreboard shows,
// the blink phase and the timer ticks.

#include "judo/contest/judo_match.h"

#include "model/competition/entry.h"
#include "model/draws/match.h"

#include <algorithm>

namespace {

// Rounds towards zero: 59,999 ms gives 59 and -500 ms gives 0. The clamp to plus or minus 2^30
// keeps the narrowing to int in range and leaves headroom for the sums the readings below do with
// it.
int WholeSeconds(qint64 milliseconds)
{
    return int(std::clamp<qint64>(milliseconds / 1000, -(qint64(1) << 30), qint64(1) << 30));
}

bool HasSidePlayer(const TMatch *match, int side)
{
    if (!match)
        return false;
    const TEntry *entry = side == 1 ? match->Entry1() : match->Entry2();
    return entry && entry->Player1();
}

} // namespace

// ---------------------------------------------------------------------------
// Readings

int TJudoMatch::RemainingTime() const
{
    return std::max(TotalTime - WholeSeconds(MatchStopWatch.ElapsedMilliseconds()), 0);
}

int TJudoMatch::GoldenScoreTime() const
{
    if (!GoldenScoreActive)
        return 0;
    return std::max(WholeSeconds(MatchStopWatch.ElapsedMilliseconds()), 0);
}

int TJudoMatch::ElapsedContestSeconds() const
{
    if (GoldenScoreActive)
        return TotalTime + GoldenScoreTime();
    // Goes through RemainingTime, so seconds past the end, as during a hold-down at 0, don't
    // count: with TotalTime 240 and 250 elapsed it gives 240.
    return std::max(TotalTime - RemainingTime(), 0);
}

int TJudoMatch::ContestDurationMinutes() const
{
    const int seconds = ElapsedContestSeconds();
    if (seconds <= 0)
        return 0;
    // Rounds to the nearest minute, halves up, but gives a started contest at least 1: 89 seconds
    // give 1, 90 give 2, and 10 give 1 by the lower bound.
    return std::clamp((seconds + 30) / 60, 1, MaxContestTime);
}

int TJudoMatch::HoudGreepSeconds() const
{
    return std::min(WholeSeconds(HoudGreepStopWatch.ElapsedMilliseconds()), HoudGreepTime);
}

void TJudoMatch::CalculateBlinkStatus()
{
    BlinkStatus = (BlinkStopWatch.ElapsedMilliseconds() / 500) % 2 != 0;
}

// ---------------------------------------------------------------------------
// The match clock

void TJudoMatch::SetClockRunning(bool value)
{
    tmrMatchDuration.SetEnabled(value);
    if (OnToggleMatchClock)
        OnToggleMatchClock(this);
}

void TJudoMatch::StartClock()
{
    SetClockRunning(true);
    MatchStopWatch.Start();
    ScoreboardColors.ClockColor = GoldenScoreActive ? ScoreboardColors.GoldenScore : ScoreboardColors.ClockRunning;
    Invalidate();
}

void TJudoMatch::HaltClock()
{
    // No Invalidate here, unlike StopClock: EvaluateVirtualScore halts the clock this way while
    // working out what a paint shows.
    SetClockRunning(false);
    MatchStopWatch.Stop();
    ScoreboardColors.ClockColor = ScoreboardColors.ClockStopped;
}

void TJudoMatch::StopClock()
{
    HaltClock();
    Invalidate();
}

void TJudoMatch::ToggleClock()
{
    tmrMatchDuration.SetEnabled(!tmrMatchDuration.Enabled());
    if (tmrMatchDuration.Enabled()) {
        MatchStopWatch.Start();
        ScoreboardColors.ClockColor = GoldenScoreActive ? ScoreboardColors.GoldenScore : ScoreboardColors.ClockRunning;
    } else {
        MatchStopWatch.Stop();
        ScoreboardColors.ClockColor = ScoreboardColors.ClockStopped;
    }
    Invalidate();
}

void TJudoMatch::AddSecond()
{
    MatchStopWatch.AddSecond();
    Invalidate();
}

void TJudoMatch::SubtractSecond()
{
    MatchStopWatch.SubtractSecond();
    Invalidate();
}

void TJudoMatch::PlaySoundIgnoringFailure()
{
    try {
        PlaySound();
    } catch (...) {
        // A buzzer that fails must not stop the clock's own steps.
    }
}

void TJudoMatch::tmrMatchDurationTimer()
{
    // Golden score has no time-up here: the tick only refreshes the shown seconds, and the clock
    // runs until something else halts it.
    if (GoldenScoreActive) {
        const int t = GoldenScoreTime();
        if (t != DisplayGoldenScoreTime) {
            DisplayGoldenScoreTime = t;
            Invalidate();
        }
        return;
    }
    const int r = RemainingTime();
    // While a hold-down side is set the clock runs on at 0 and time-up waits.
    if (r == 0 && HoudGreep == 0) {
        MatchStopWatch.Stop();
        SetClockRunning(false);
        PlaySoundIgnoringFailure();
        ScoreboardColors.ClockColor = ScoreboardColors.ClockStopped;
        // More waza-ari decides first; an equal count leaves Winner as it is. Shidos are compared
        // only without golden score, where fewer wins: 1 against 2 makes side 1 the winner.
        if (Winner == 0) {
            if (Wazari1 > Wazari2)
                Winner = 1;
            else if (Wazari2 > Wazari1)
                Winner = 2;
        }
        if (UseGoldenScore) {
            GoldenScoreActive = true;
            // GoldenScoreTime reads this same stopwatch, so it must begin again from zero; the
            // clock then waits, stopped, for StartClock.
            MatchStopWatch.Reset();
            DisplayGoldenScoreTime = 0;
        } else if (Winner == 0) {
            if (Shido1 < Shido2)
                Winner = 1;
            else if (Shido2 < Shido1)
                Winner = 2;
        }
        Invalidate();
    }
    if (r != DisplayRemainingTime) {
        DisplayRemainingTime = r;
        Invalidate();
    }
}

// ---------------------------------------------------------------------------
// The hold-down clock

void TJudoMatch::StartHoudGreep(int side)
{
    // Scores are noted only when no side holds yet. Resuming a stopped hold-down or handing it to
    // the other side keeps the first notes, against which EvaluateVirtualScore tests whether a
    // waza-ari has since been given.
    if (HoudGreep == 0) {
        HoudGreepStartIppon1 = Ippon1;
        HoudGreepStartIppon2 = Ippon2;
        HoudGreepStartWazari1 = Wazari1;
        HoudGreepStartWazari2 = Wazari2;
    }
    HoudGreep = side;
    StartClock();
    // A holder who already has a waza-ari needs 10 seconds, as a second one makes ippon; otherwise
    // the full 20.
    HoudGreepTime = (side == 1 ? Wazari1 : Wazari2) > 0 ? 10 : 20;
    tmrHoudGreep.SetEnabled(true);
    // A stopwatch stopped and not reset continues, whichever side holds.
    HoudGreepStopWatch.Start();
}

void TJudoMatch::StartHoudGreep1()
{
    StartHoudGreep(1);
}

void TJudoMatch::StartHoudGreep2()
{
    StartHoudGreep(2);
}

void TJudoMatch::HaltHoudGreep()
{
    // HoudGreep and the elapsed time stay, so the hold-down can go on from here and its virtual
    // score still shows.
    tmrHoudGreep.SetEnabled(false);
    HoudGreepStopWatch.Stop();
}

void TJudoMatch::StopHoudGreep()
{
    HaltHoudGreep();
    Invalidate();
}

void TJudoMatch::ResetHoudGreep()
{
    // Side 0 lets the match clock reach time-up again and makes the next StartHoudGreep note the
    // scores afresh.
    HoudGreep = 0;
    HoudGreepStopWatch.Reset();
    // The shown time of the reset hold-down goes with it: a new hold-down
    // must not take over the seconds of the last one.
    DisplayHoudGreepTime = 0;
    Invalidate();
}

void TJudoMatch::tmrHoudGreepTimer()
{
    const int t = HoudGreepSeconds();
    // HoudGreepSeconds is capped at HoudGreepTime, so the end reads exactly 10 or 20. The shown
    // time is still updated below, since EvaluateVirtualScore works from that.
    if (t >= HoudGreepTime) {
        HoudGreepStopWatch.Stop();
        tmrHoudGreep.SetEnabled(false);
        PlaySoundIgnoringFailure();
        Invalidate();
    }
    if (t != DisplayHoudGreepTime) {
        DisplayHoudGreepTime = t;
        Invalidate();
    }
}

// Starts from the real scores on each call and adds what the hold-down or the opponent's shidos
// would give, leaving the real ones alone. It is more than a reading: a decisive hold-down score
// halts the match clock.
TJudoMatch::TScoreDisplay TJudoMatch::EvaluateVirtualScore(int side)
{
    TScoreDisplay display;
    if (side != 1 && side != 2)
        return display;
    const bool first = side == 1;
    int &virtualIppon = first ? VirtualIppon1 : VirtualIppon2;
    int &virtualWazari = first ? VirtualWazari1 : VirtualWazari2;
    const int ippon = first ? Ippon1 : Ippon2;
    const int wazari = first ? Wazari1 : Wazari2;
    const int startWazari = first ? HoudGreepStartWazari1 : HoudGreepStartWazari2;
    const int opponentShido = first ? Shido2 : Shido1;

    virtualIppon = ippon;
    virtualWazari = wazari;
    if (HoudGreep == side) {
        if (DisplayHoudGreepTime >= 20) {
            virtualIppon = 1;
            HaltClock();
        } else if (DisplayHoudGreepTime >= 10 && startWazari == wazari) {
            // No waza-ari given to the holder since the hold-down began.
            if (GoldenScoreActive) {
                HaltHoudGreep();
                HaltClock();
            }
            // With 0 waza-ari at 12 seconds this shows 1. Once the operator enters it, the count
            // differs from the noted start and nothing more is added.
            virtualWazari = wazari + 1;
            if (virtualWazari >= 2) {
                virtualWazari = 0;
                virtualIppon = 1;
                // Side 2's hold-down clock runs on to its duration.
                if (first)
                    HaltHoudGreep();
                HaltClock();
            }
        }
    }
    if (opponentShido >= 3) {
        virtualWazari = 0;
        virtualIppon = 1;
    }
    // An ippon that isn't in the real score blinks. The waza-ari then goes back to the real count,
    // so it doesn't seem to vanish: 1 stays 1 instead of 0.
    display.IpponBlinks = virtualIppon != ippon;
    if (display.IpponBlinks)
        virtualWazari = wazari;
    display.WazariBlinks = Winner == 0 && virtualWazari != wazari;
    return display;
}

TJudoMatch::TBoardDisplay TJudoMatch::EvaluateBoardDisplay(bool IsPreview)
{
    TBoardDisplay display;
    display.Board = Match && !(FPause && !IsPreview);
    if (!display.Board)
        return display;
    for (int side = 1; side <= 2; ++side) {
        // Notes the phase of this display; tmrBlinkTimer compares with it and asks for a paint
        // only when the phase has turned.
        if (HasSidePlayer(Match, side))
            DisplayBlinkStatus = BlinkStatus;
        display.Sides[side - 1] = EvaluateVirtualScore(side);
        if (side == 1)
            display.ClockColor = ScoreboardColors.ClockColor;
    }
    display.GoldenScoreBanner =
        GoldenScoreActive && !IsRunning() && MatchStopWatch.ElapsedMilliseconds() == 0 && Winner == 0;
    if (display.GoldenScoreBanner)
        ScoreboardColors.ClockColor = ScoreboardColors.GoldenScore;
    return display;
}

// ---------------------------------------------------------------------------
// The display timers

void TJudoMatch::tmrBlinkTimer()
{
    CalculateBlinkStatus();
    if (BlinkStatus != DisplayBlinkStatus)
        Invalidate();
}

void TJudoMatch::tmrPauseTimer()
{
    // Runs from 0 to NumPause - 1 and round again; a NumPause of 0 keeps it at 0.
    ++PauseIndex;
    if (PauseIndex >= NumPause)
        PauseIndex = 0;
    Invalidate();
}

void TJudoMatch::tmrNextMatchTimer()
{
    NextMatchStatus = !NextMatchStatus;
    Invalidate();
}
