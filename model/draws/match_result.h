#pragma once
// Entering a match's result: the one road by which a result reaches the
// model, whichever window took it. The match dialog fills the whole input
// (court, officials, score, winner, check-in, warnings, duration, note,
// discounts); the judo scoreboard fills the winner, the score and the
// contest's length.
// The steps run in a fixed order (EnterMatchResult below) and every record
// they change is saved through its own Save, so the save hooks queue it
// for the host. The time is an argument: nothing here reads the clock.

#include "common/currency.h"
#include "common/datetime.h"
#include "model/draws/score.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

class TCourt;
class TMatch;
class TOfficial;
class TScoringFormat;

// Where a result comes from; each source has its own steps.
enum class TMatchResultSource {
    // The match dialog: everything it shows is written back, on every
    // apply, also without a winner.
    MatchDialog,
    // The judo scoreboard: only a decided contest is written (winner and
    // score), the match is saved, then the winner moves on.
    Scoreboard,
    // A click in the round-robin results window (round_robin_result.h):
    // only a decided pairing is written (winner and score), then winner
    // processing moves it on and saves it.
    RoundRobinResults,
};

// What the operator entered. Per-player values are in the match's own
// numbering: index 0..3 is TMatch::Player1 .. Player4.
struct TMatchResultInput {
    TMatchResultSource Source = TMatchResultSource::MatchDialog;

    // The result (both sources).
    TScore Scores;
    int Winner = 0;

    // The match dialog's other fields.
    TCourt *Court = nullptr;
    TOfficial *Umpire = nullptr;
    TOfficial *ServiceJudge = nullptr;
    // No value keeps the match's own (a code the dialog's list does not hold).
    std::optional<int> ScoreStatus;
    bool ForwardLoser = false;
    // No value keeps the match's own format.
    std::optional<TScoringFormat *> ScoringFormat;
    std::array<bool, 4> Present{};
    std::array<bool, 4> Warned{};
    std::array<bool, 4> FirstCheckIn{};
    int Duration = 0;
    int Shuttles = 0;
    // No value keeps the match's own highlight.
    std::optional<int> Highlight;
    QString Note;
    bool NoteChanged = false;
    // The match's winner when the dialog was filled: the end time and the
    // players' last time on court are stamped when it was 0 and the match
    // now has a winner.
    int StartWinner = 0;
    // No value leaves the player's discount as it is.
    std::array<std::optional<Currency>, 4> Discounts{};
};

// What the caller needs to know afterwards.
struct TMatchResultOutcome {
    // False when nothing was written (a scoreboard without a decision, or
    // a refused input).
    bool Entered = false;
    // Not empty when the input was refused before anything was written:
    // what the operator is told (MatchResultRefusal).
    QString Refusal;
    // The winner differs from the one the match had before this call.
    bool WinnerChanged = false;
    // A result has just been entered: the end time was stamped.
    bool ResultStamped = false;
    // The match is decided and stands on a court of its own: the court
    // overview shows it differently now.
    bool CourtRepaint = false;
    // The courts still holding the decided match (the caller frees them
    // when the result is final).
    std::vector<TCourt *> CourtsToFree;
};

// The text of a score with a set without a score before a set with one,
// refused for the match of that ID (the save hooks refuse such a match
// with the same text).
QString ScoreGapMessage(int matchID);

// Why the input cannot be entered into the match, or an empty text when it
// can: its score has a set without a score before a set with one
// (HasEmptySetBeforeScoredSet). Changes nothing; EnterMatchResult asks it
// first, so a window may ask it before anything else it does.
QString MatchResultRefusal(const TMatch &AMatch, const TMatchResultInput &AInput);

// The duration the match dialog offers: the match's own, or, for a
// started match without a duration and without a winner, the minutes from
// its start to ANow, rounded (none before the start, at most 999). Changes
// nothing: the duration is stored only by a result entered with a winner.
int OfferedDuration(const TMatch &AMatch, TDateTime ANow);

// Writes the input into the match, in this order:
//  1. court, umpire, service judge (dialog);
//  2. the scores of sets 1..7 and the winner; score status, forward
//     loser and scoring format (dialog);
//  3. status bits: presence bits 0..3 and warned bits 4..7 (dialog);
//  4. warnings of the match per player, first check-in (dialog);
//  5. the status byte, then the players' own check-in under check-in
//     type 1, every such player saved (dialog);
//  6. duration (kept only with a winner), shuttles, highlight, note and
//     its time stamp (dialog); the contest's length as the duration when
//     the scoreboard's clock ran (scoreboard);
//  7. end time and last time on court when a result has just been
//     entered (dialog);
//  8. the scoreboard saves the match first; then (every source) winner
//     processing, which moves the winner on and saves the match;
//  9. the complete-match move in tennis (dialog);
// 10. discounts, each changed one saved (dialog).
// Players are visited in the order the dialog shows them (side 2 first for
// a match with ReverseHomeAway) where each is saved on its own.
// An input that MatchResultRefusal refuses writes nothing and saves
// nothing: the outcome carries the text.
TMatchResultOutcome EnterMatchResult(TMatch &AMatch, const TMatchResultInput &AInput, TDateTime ANow);
