#pragma once
// TJudoMatch: the one judo contest fought on the station's mat. It holds the
// scores and penalties of both sides, decides the winner after every
// change, runs the match clock (down in regular time, up in golden score),
// the hold-down clock and the blink phase, and writes the result into the
// tournament's match.
//
// Side 1 is the match's team 1, side 2 its team 2. The main window owns
// one judo match for the life of the program, takes its five events, loads
// a match with Init and saves the result with SaveResult when the operator
// window closes; the operator window changes scores and clocks. The
// scoreboard is painted from it by TScoreboardPainter
// (judo/scoreboard/scoreboard_painter.h), which asks it first what the
// board shows (EvaluateBoardDisplay).
//
// Time comes from a TJudoClock (judo/contest/judo_clock.h): the program's QTimers
// and monotonic counter by default, a stepped clock in tests. Everything
// runs on the main thread.

#include "judo/contest/dravo_stopwatch.h"
#include "judo/contest/judo_clock.h"
#include "judo/contest/judo_settings.h"
#include "judo/scoreboard/scoreboard_colors.h"
#include "model/base/color.h"

#include <QString>

#include <functional>

class TMatch;

class TJudoMatch {
public:
    using TJudoMatchEvent = std::function<void(TJudoMatch *)>;

    // Contest time in minutes when neither the match's league nor its
    // tournament gives one, and the longest contest time taken.
    static constexpr int FallbackContestTime = 4;
    static constexpr int MaxContestTime = 999;
    // Timer intervals in milliseconds.
    static constexpr int ClockInterval = 20;
    static constexpr int RotationInterval = 10000;

    // No match, pause set (its timer off), the five timers off, golden
    // score on, side 2 blue. The clock defaults to SystemJudoClock().
    explicit TJudoMatch(TJudoClock *clock = nullptr);
    virtual ~TJudoMatch();
    TJudoMatch(const TJudoMatch &) = delete;
    TJudoMatch &operator=(const TJudoMatch &) = delete;

    // ---- fields ----
    // Pause picture now shown (0 the first, 1 the second) and how many
    // pictures rotate (1 or 2).
    int PauseIndex = 0;
    int NumPause = 1;
    // The info panel shows the next match (true) or the round and event.
    bool NextMatchStatus = false;
    // The match on the scoreboard and the next match (set by the operator
    // window); neither is owned.
    TMatch *Match = nullptr;
    TMatch *NextMatch = nullptr;

    int Winner = 0; // 0 none, 1 side 1, 2 side 2
    int Ippon1 = 0, Wazari1 = 0, Shido1 = 0, Hantei1 = 0;
    int Ippon2 = 0, Wazari2 = 0, Shido2 = 0, Hantei2 = 0;
    // Scores when the current hold-down began.
    int HoudGreepStartIppon1 = 0, HoudGreepStartIppon2 = 0, HoudGreepStartWazari1 = 0, HoudGreepStartWazari2 = 0;
    // Scores as shown, with what a hold-down gives (EvaluateVirtualScore).
    int VirtualIppon1 = 0, VirtualIppon2 = 0, VirtualWazari1 = 0, VirtualWazari2 = 0;
    // Golden score follows when the regular time runs out.
    bool UseGoldenScore = true;
    // The regular time is over and golden score is on.
    bool GoldenScoreActive = false;
    // Side of the hold-down (0 none) and its length in seconds (20, or 10
    // when the holder had a waza-ari when it began).
    int HoudGreep = 0;
    int HoudGreepTime = 20;
    // Contest time in seconds.
    int TotalTime = 0;
    // Seconds last taken over for display.
    int DisplayGoldenScoreTime = 0, DisplayRemainingTime = 0, DisplayHoudGreepTime = 0;
    // Blink phase the painter last used, and the current one.
    bool DisplayBlinkStatus = false;
    bool BlinkStatus = false;

    // ---- events (each fired only when assigned) ----
    // After every change that alters the display.
    TJudoMatchEvent OnPaintScoreBoard;
    // Whenever the match timer is switched on or off by SetClockRunning.
    TJudoMatchEvent OnToggleMatchClock;
    // At time-up, at the end of a hold-down, and by PlaySound.
    TJudoMatchEvent OnPlaySound;
    // At the end of Init.
    TJudoMatchEvent OnNewMatch;
    // Only by RefreshTournament.
    TJudoMatchEvent OnRefreshTournament;

    // The scoreboard's colours: those of the creation, then the side 2
    // colour (SetOpponentColor) and the clock colour (the clocks) as the
    // contest goes; the painters and the operator window read them.
    TScoreboardColors ScoreboardColors;

    // The station's settings as they are now; unassigned, the defaults.
    std::function<TJudoSettings()> SettingsSource;
    // SettingsSource's settings, or the defaults.
    TJudoSettings Settings() const;

    // ---- timers and stopwatches ----
    TJudoTimer tmrMatchDuration;
    TJudoTimer tmrBlink;
    TJudoTimer tmrHoudGreep;
    TJudoTimer tmrPause;
    TJudoTimer tmrNextMatch;
    TDravoStopwatch MatchStopWatch;
    TDravoStopwatch BlinkStopWatch;
    TDravoStopwatch HoudGreepStopWatch;

    // ---- properties ----
    int OpponentColor() const { return FOpponentColor; }
    // Stores the value, sets the side 2 colour (1 red, else blue), repaints.
    void SetOpponentColor(int value);
    bool ShowDistrict() const { return FShowDistrict; }
    void SetShowDistrict(bool value);
    bool ShowCountry() const { return FShowCountry; }
    void SetShowCountry(bool value);
    bool Pause() const { return FPause; }
    // Switched on: the first picture, and two pictures when the file of
    // the second exists. The pause timer runs exactly while the pause is
    // on. Repaints.
    void SetPause(bool value);

    // ---- the contest ----
    // Loads a match, or none (the pause screen), onto the scoreboard.
    void Init(TMatch *AMatch);
    // Score changes; each ends with CheckWinner and Invalidate.
    void IncIppon1();
    void DecIppon1();
    void IncWazari1();
    void DecWazari1();
    void IncShido1();
    void DecShido1();
    void IncHantei1();
    void DecHantei1();
    void IncIppon2();
    void DecIppon2();
    void IncWazari2();
    void DecWazari2();
    void IncShido2();
    void DecShido2();
    void IncHantei2();
    void DecHantei2();
    // Decides Winner from the scores; a decision stops the clocks.
    void CheckWinner();
    // Writes the winner and the points into the match, saves it and moves
    // the winner on. Nothing without a match or a winner.
    void SaveResult();
    // Fires OnPaintScoreBoard.
    void Invalidate();
    // Fires OnPlaySound.
    void PlaySound();
    // Fires OnRefreshTournament.
    void RefreshTournament();
    // Ippon and waza-ari of the side, ippon digit first ("10").
    QString Score1() const;
    QString Score2() const;

    // ---- the clocks ----
    // The match timer is on.
    bool IsRunning() const { return tmrMatchDuration.Enabled(); }
    // Contest seconds left, never below 0.
    int RemainingTime() const;
    // Golden score seconds (0 outside golden score and when negative).
    int GoldenScoreTime() const;
    // The contest's length so far in seconds: the regular time used, and
    // in golden score the whole regular time and the golden score's.
    int ElapsedContestSeconds() const;
    // That length as the match's duration: whole minutes, rounded, at
    // least 1 once the clock has run, at most 999.
    int ContestDurationMinutes() const;
    // Hold-down seconds, at most HoudGreepTime.
    int HoudGreepSeconds() const;
    // The blink phase flips every 500 ms.
    void CalculateBlinkStatus();
    // Match timer on or off; fires OnToggleMatchClock.
    void SetClockRunning(bool value);
    // "Hajime": the clock runs, in the golden score colour in golden score.
    void StartClock();
    // The clock stops in the stopped colour; no repaint.
    void HaltClock();
    // "Mate": HaltClock and repaint.
    void StopClock();
    // The match timer to the other state without OnToggleMatchClock.
    void ToggleClock();
    // One second less (more) elapsed on a running match clock; repaint.
    void AddSecond();
    void SubtractSecond();
    // Hold-down of side 1 or 2; the match clock runs with it.
    void StartHoudGreep1();
    void StartHoudGreep2();
    // Hold-down timer off and its stopwatch stopped; no repaint.
    void HaltHoudGreep();
    // HaltHoudGreep and repaint; the hold-down stays shown, frozen.
    void StopHoudGreep();
    // No hold-down; its stopwatch reset; the hold-down timer keeps its
    // state.
    void ResetHoudGreep();

    // What a side's score area shows: whether its ippon and its waza-ari
    // digit blink (a blinking digit is visible while BlinkStatus is false).
    struct TScoreDisplay {
        bool IpponBlinks = false;
        bool WazariBlinks = false;
    };
    // The virtual scores of side 1 or 2 from the hold-down and the
    // opponent's shido. A virtual ippon halts the clocks.
    TScoreDisplay EvaluateVirtualScore(int side);

    // What one paint of the scoreboard shows.
    struct TBoardDisplay {
        // The match's board; false: the pause screen.
        bool Board = false;
        // Side 1's and side 2's blinking digits.
        TScoreDisplay Sides[2];
        // The background of the clock area.
        TColor ClockColor = 0;
        // The golden score banner covers the bottom strip.
        bool GoldenScoreBanner = false;
    };
    // Decided just before each paint of the board, on the display
    // (IsPreview false) or in the preview. The pause screen shows without
    // a match, and with Pause on on the display. For the board, in this
    // order: a side with a player takes over the blink phase
    // (DisplayBlinkStatus); side 1's virtual scores are evaluated; the
    // clock area takes the clock colour of that moment; side 2's are
    // evaluated (so a hold-down of side 2 that halts the clocks shows in
    // the clock's colour from the next paint on); the banner shows in
    // golden score before its clock has first run while there is no
    // winner, and makes the golden score colour the clock colour.
    TBoardDisplay EvaluateBoardDisplay(bool IsPreview);

    // ---- timer handlers ----
    void tmrMatchDurationTimer();
    void tmrBlinkTimer();
    void tmrHoudGreepTimer();
    void tmrPauseTimer();
    void tmrNextMatchTimer();

private:
    void StartHoudGreep(int side);
    // OnPlaySound from a timer: a failure of the sound is ignored.
    void PlaySoundIgnoringFailure();
    // The contest time of the match in seconds.
    int ContestSeconds(const TMatch *match) const;

    int FOpponentColor = 0;
    bool FShowDistrict = false;
    bool FShowCountry = false;
    bool FPause = true;
};
