#include "model/draws/match_result.h"

#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/score_rules.h"
#include "model/draws/shown_sides.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/check_in_types.h"
#include "model/vocabulary/sports.h"

#include <algorithm>
#include <cmath>

namespace {

std::array<TPlayer *, 4> PlayersOf(const TMatch &AMatch)
{
    return {AMatch.Player1(), AMatch.Player2(), AMatch.Player3(), AMatch.Player4()};
}

void WriteScores(TMatch &AMatch, const TScore &AScores)
{
    for (int set = 1; set <= TScore::SetCount; ++set)
        for (int column = 1; column <= TScore::ColumnCount; ++column)
            AMatch.SetScores(set, column, AScores.Get(set, column));
}

} // namespace

QString ScoreGapMessage(int matchID)
{
    return QStringLiteral("The score of match %1 has a set without a score before a set with a score. "
                          "The result is not sent to Fixtra: enter the sets in order.")
        .arg(matchID);
}

QString MatchResultRefusal(const TMatch &AMatch, const TMatchResultInput &AInput)
{
    if (HasEmptySetBeforeScoredSet(AInput.Scores))
        return ScoreGapMessage(AMatch.ID);
    return QString();
}

int OfferedDuration(const TMatch &AMatch, TDateTime ANow)
{
    if (AMatch.Duration() != 0 || AMatch.StartTime == 0 || AMatch.Winner() != 0)
        return AMatch.Duration();
    // 1000 minutes or more show as the 999 that TMatch::SetDuration would
    // store.
    const double minutes = (ANow - AMatch.StartTime) * 24.0 * 60.0;
    return static_cast<int>(std::lround(std::clamp(minutes, 0.0, 999.0)));
}

TMatchResultOutcome EnterMatchResult(TMatch &AMatch, const TMatchResultInput &AInput, TDateTime ANow)
{
    TMatchResultOutcome outcome;
    // A refused input changes nothing.
    outcome.Refusal = MatchResultRefusal(AMatch, AInput);
    if (!outcome.Refusal.isEmpty())
        return outcome;
    const bool dialog = AInput.Source == TMatchResultSource::MatchDialog;
    // The scoreboard and the round-robin window write a decided result
    // only.
    if (!dialog && AInput.Winner == 0)
        return outcome;
    outcome.Entered = true;
    // The lines saved below are one change: each list is sorted and
    // reported once, when the result is in.
    const TMatchListSortGuard sortHold(AMatch.Tournament());
    const int previousWinner = AMatch.Winner();
    const TTournament *tournament = AMatch.Tournament();
    const std::array<TPlayer *, 4> players = PlayersOf(AMatch);
    const std::array<int, 4> shown = ShownOrder(AMatch);

    // 1. Court and officials.
    if (dialog) {
        AMatch.SetCourt(AInput.Court);
        AMatch.SetOfficial1(AInput.Umpire);
        AMatch.SetOfficial2(AInput.ServiceJudge);
    }
    // 2. The result.
    WriteScores(AMatch, AInput.Scores);
    AMatch.SetWinner(AInput.Winner);
    if (dialog) {
        if (AInput.ScoreStatus)
            AMatch.SetScoreStatus(*AInput.ScoreStatus);
        AMatch.ForwardLoser = AInput.ForwardLoser;
        if (AInput.ScoringFormat)
            AMatch.ScoringFormat = *AInput.ScoringFormat;
    }
    if (dialog) {
        // 3. The status byte: presence in bits 0..3, warned in bits 4..7.
        int status = 0;
        for (int i = 0; i < 4; ++i) {
            if (AInput.Present[i])
                status |= 1 << i;
            if (AInput.Warned[i])
                status |= 1 << (i + 4);
        }
        // 4. Warnings and first check-in.
        for (const int i : shown)
            AMatch.SetPlayerWarned(players[i], AInput.Warned[i]);
        for (const int i : shown) {
            TPlayer *player = players[i];
            if (player && AInput.FirstCheckIn[i] != player->FirstCheckIn) {
                player->FirstCheckIn = AInput.FirstCheckIn[i];
                player->Save();
            }
        }
        // 5. The eight bits of the byte (anything above them stays), then
        // the players' own check-in.
        AMatch.Status = (AMatch.Status & ~0xFF) | status;
        if (tournament && tournament->CheckInType == CheckInTypePerPlayer) {
            for (int i = 0; i < 4; ++i) {
                if (!players[i])
                    continue;
                players[i]->CheckedIn = AInput.Present[i];
                players[i]->Save();
            }
        }
        // 6. Duration (only a decided match has one), shuttles, highlight,
        // note.
        AMatch.SetDuration(AMatch.Winner() != 0 ? AInput.Duration : 0);
        AMatch.Shuttles = AInput.Shuttles;
        if (AInput.Highlight)
            AMatch.Highlight = *AInput.Highlight;
        AMatch.Note = AInput.Note;
        if (AInput.NoteChanged)
            AMatch.NoteTimeStamp = ANow;
    }
    const bool scoreboard = AInput.Source == TMatchResultSource::Scoreboard;
    // 6. The scoreboard's contest length, when its clock ran.
    if (scoreboard && AInput.Duration > 0)
        AMatch.SetDuration(AInput.Duration);
    // 7. A result has just been entered (dialog).
    if (dialog && AInput.StartWinner == 0 && AMatch.Winner() != 0) {
        AMatch.EndTime = ANow;
        outcome.ResultStamped = true;
        for (const int i : shown) {
            if (!players[i])
                continue;
            players[i]->LastTimeOnCourt = ANow;
            players[i]->Save();
        }
    }
    if (scoreboard) {
        // 8. The scoreboard saves the result before moving the winner on.
        AMatch.Save();
    }
    // 8. Winner processing saves the match itself.
    AMatch.ProcessWinner();
    if (dialog) {
        // 9. In tennis a match whose players are all present moves up
        // before the incomplete matches of its time slot, else down.
        if (tournament && tournament->Sport == SportTennis) {
            if (AMatch.IsComplete())
                AMatch.MoveCompleteMatch();
            else
                AMatch.MoveIncompleteMatch();
        }
        // 10. Discounts.
        for (const int i : shown) {
            TPlayer *player = players[i];
            if (!player || !AInput.Discounts[i] || *AInput.Discounts[i] == player->Discount)
                continue;
            player->Discount = *AInput.Discounts[i];
            player->Save();
        }
    }

    // Whoever shows the draw paints it again (nothing is saved by this).
    if (TDraw *draw = AMatch.Draw())
        draw->Invalidate();

    outcome.WinnerChanged = AMatch.Winner() != previousWinner;
    outcome.CourtRepaint = AMatch.Winner() != 0 && AMatch.Court();
    if (AMatch.Winner() != 0 && tournament) {
        for (TCourt *court : *tournament->Courts)
            if (court->Match == &AMatch)
                outcome.CourtsToFree.push_back(court);
    }
    return outcome;
}
