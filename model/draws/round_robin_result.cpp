#include "model/draws/round_robin_result.h"

#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_result.h"
#include "model/vocabulary/winners.h"

namespace {

// The side of the match whose line lies in the row; 0 when neither does.
int SideOfRow(const TMatch &AMatch, int ARow)
{
    if (AMatch.Source1 && AMatch.Source1->Planning / 1000 == ARow)
        return WinnerSide1;
    if (AMatch.Source2 && AMatch.Source2->Planning / 1000 == ARow)
        return WinnerSide2;
    return WinnerNone;
}

} // namespace

TRoundRobinClick RoundRobinClick(TMatch *ACell)
{
    TRoundRobinClick click;
    if (!ACell || !ACell->Draw() || !ACell->Draw()->IsRoundRobin())
        return click;
    const int row = ACell->Planning / 1000;
    // The mirrored cell of a pairing stands for the pairing's real match.
    TMatch *match = ACell->IsMatch() ? ACell : ACell->GetReverseMatch();
    if (!match || !match->IsMatch())
        return click;
    // The row's player wins. In a pool that meets once this is side 1
    // above the diagonal and side 2 below it; reading it from the lines
    // also holds for the later meetings of pools that meet more often,
    // whose column numbers run past the pool's size.
    const int side = SideOfRow(*match, row);
    if (side == WinnerNone)
        return click;
    click.Match = match;
    click.Side = side;
    click.AlreadyWon = match->Winner() == side;
    click.AskOverwrite = match->Winner() != WinnerNone && !click.AlreadyWon;
    return click;
}

TRoundRobinResultOutcome EnterRoundRobinWin(const TRoundRobinClick &AClick, TDateTime ANow)
{
    TRoundRobinResultOutcome outcome;
    TMatch *match = AClick.Match;
    if (!match || AClick.AlreadyWon || (AClick.Side != WinnerSide1 && AClick.Side != WinnerSide2))
        return outcome;
    TMatchResultInput input;
    input.Source = TMatchResultSource::RoundRobinResults;
    input.Winner = AClick.Side;
    input.Scores.Clear();
    input.Scores.Set(1, AClick.Side, 1);
    input.Scores.Set(1, 3 - AClick.Side, 0);
    const TMatchResultOutcome entered = EnterMatchResult(*match, input, ANow);
    outcome.Entered = entered.Entered;
    outcome.Refusal = entered.Refusal;
    const TDraw *draw = match->Draw();
    outcome.Tied = outcome.Entered && draw && draw->Ready() && !draw->IsRankingUnique();
    return outcome;
}
