/*
 * Judges set scores, works out winners and fills up unfinished scores by the sport's rules.
 * IsValidSetScore sorts a pair into higher and lower and passes it to the check the sport selects;
 * IsMatchDecided counts the sets that pass, and CompleteSetScores consults both before it fills
 * each set. WinnerFromScore goes another way and counts leads or points without asking whether a
 * set is finished. Nothing is stored between calls, but sport and points type come from the
 * format's tournament or the open one, so the same score can be judged differently under another
 * tournament.
 */
#include "model/draws/score_rules.h"

#include "model/vocabulary/points_types.h"
#include "model/vocabulary/score_statuses.h"
#include "model/vocabulary/set_types.h"
#include "model/vocabulary/sports.h"
#include "model/vocabulary/winners.h"

#include "model/competition/scoring_format.h"
#include "model/draws/match.h"
#include "model/tournament/sport_rules.h"
#include "model/tournament/tournament.h"

#include <algorithm>

// A score without a format (or a format made outside the tournament)
// follows the match's tournament, else the open tournament.
const TTournament *ScoreRulesTournament(const TScoringFormat *format, const TMatch *match)
{
    if (format && format->Tournament())
        return format->Tournament();
    if (match && match->Tournament())
        return match->Tournament();
    // Null when no tournament is open, so callers check the result before reading from it.
    return CurrentTournament;
}

namespace {

// No match is passed on, so a null format leads straight to CurrentTournament.
const TTournament *RulesTournament(const TScoringFormat *format)
{
    return ScoreRulesTournament(format, nullptr);
}

int Sport(const TScoringFormat *format)
{
    const TTournament *t = RulesTournament(format);
    // Without a tournament the score is judged as tennis.
    return t ? t->Sport : SportTennis;
}

int FormatNumSets(const TScoringFormat *format)
{
    return SetCountOf(format, RulesTournament(format));
}

int FormatNumSetsToWin(const TScoringFormat *format)
{
    if (format)
        return format->NumSetsToWin();
    int n = FormatNumSets(nullptr);
    // A majority of the sets: 3 sets need 2, 5 need 3, and an even 4 also needs 3. A format
    // supplies its own number instead.
    return n == 1 ? 1 : n / 2 + 1;
}

int FormatSetType(const TScoringFormat *format, int setNum)
{
    return format ? format->SetTypeForSet(setNum) : SetTypeDefault;
}

int FormatSetScore(const TScoringFormat *format, int setNum)
{
    if (format)
        return format->SetScore(setNum);
    const TTournament *t = RulesTournament(nullptr);
    // Without a format the winning score is derived from set type 0 and the tournament's default
    // score, or 0 when there is no tournament.
    return SetTypeScore(SetTypeDefault, 0, t ? t->DefaultScore : 0);
}

int At(const TScore &score, int setNum, int side)
{
    return score.Get(setNum, side);
}

// Rules of sports 0 and 15 (H the higher, L the lower score).
bool ValidTennis(int t, int h, int l)
{
    switch (t) {
    case SetTypeDefault:
    case SetTypeSixGames:
        // 6-4, 7-5 and 7-6 are finished sets; 6-5 is not.
        return (h == 6 && l <= 4) || (h == 7 && (l == 5 || l == 6));
    case SetTypeMatchTieBreak10:
    case SetTypeTenPoints:
        // Past the target the lead must be exactly two, because play would have stopped there:
        // 10-8 and 12-10 pass, 10-9 and 13-10 do not.
        return (h == 10 && l <= 8) || (h > 10 && h == l + 2);
    case SetTypeMatchTieBreakOnePoint:
        return h == 1 && l == 0;
    case SetTypeMatchTieBreak7:
    case SetTypeSevenPoints:
        return (h == 7 && l <= 5) || (h > 7 && h == l + 2);
    case SetTypeShortSet:
        // The set is won at 4 with a two-game lead, else at 5: 4-2, 5-3 and 5-4 pass, 4-3 does
        // not.
        return (h == 5 && (l == 3 || l == 4)) || (h == 4 && l <= 2);
    case SetTypeAdvantageSet:
        return (h == 6 && l <= 4) || (h > 6 && h == l + 2);
    case SetTypeProSet:
        return (h == 8 && l <= 6) || (h == 9 && (l == 7 || l == 8));
    case SetTypeFastFour:
    case SetTypeFastFour111:
    case SetTypeFastFour114:
        return h == 4 && l <= 3;
    case SetTypeMatchTieBreak10SuddenDeath:
        return h == 10 && l <= 9;
    case SetTypeMatchTieBreak7SuddenDeath:
        return h == 7 && l <= 6;
    case SetTypeMatchTieBreak15:
        return (h == 15 && l <= 13) || (h > 15 && h == l + 2);
    default:
        // A set type without a rule accepts every score that reaches this point; level ones were
        // already refused by IsValidSetScore.
        return true;
    }
}

// Sport 1. Beyond 11 a set may end one or two points apart.
bool ValidSport1(int t, int target, int h, int l)
{
    switch (t) {
    case SetTypeNinePoints:
        return (h == 9 && l <= 7) || (h == 10 && (l == 8 || l == 9));
    case SetTypeElevenSuddenDeath:
        return h == 11 && l <= 10;
    case SetTypePointTotals:
        return true;
    default:
        // The rule below is written for sets to 11; another winning score is accepted unchecked.
        if (target != 11)
            return true;
        // 11-10, 12-11 and 13-11 pass; 14-11 does not.
        return (h == 11 && l <= 10) || (h > 11 && h - l >= 1 && h - l <= 2);
    }
}

bool ValidSport2(int t, int setNum, int h, int l)
{
    switch (t) {
    case SetTypeDefault:
    case SetTypeTwentyOne:
        // Two clear from 22 to 29, with 30 as the cap: 22-20, 30-28 and 30-29 pass, 21-20 and
        // 31-29 do not.
        return (h == 21 && l <= 19) || (h >= 22 && h <= 29 && h == l + 2) || (h == 30 && (l == 28 || l == 29));
    case SetTypeElevenPoints:
        return h == 11 && l <= 10;
    case SetTypeNineAndFive:
        // The fifth set ends at 5 or as soon as a side leads 3-0 or 4-1; the other sets go to 9.
        if (setNum == 5)
            return (h == 5 && l <= 4) || (l <= 1 && h == l + 3);
        return h == 9 && l <= 8;
    case SetTypeFifteenSuddenDeath:
        return h == 15 && l <= 14;
    case SetTypeElevenUpTo15:
        // At the cap of 15 a single point is enough, so 15-14 passes while 14-13 does not.
        return (h == 11 && l <= 9) || (h >= 12 && h <= 15 && h == l + 2) || (h == 15 && l == 14);
    case SetTypeElevenOr13:
        return (h == 11 && l <= 9) || (h == 13 && l >= 10 && l <= 12);
    case SetTypeMultipleOf11:
        // The lower score is not tested, so 22-15 passes. Since 0 is a multiple too, 0-0 is kept
        // out only by the level test in IsValidSetScore.
        return h % 11 == 0;
    case SetTypeMultipleOf15:
        return h % 15 == 0;
    case SetTypeElevenUpTo13:
        return (h == 11 && l <= 9) || (h == 12 && l == 10) || (h == 13 && (l == 11 || l == 12));
    case SetTypeSixteenPoints:
        return (h == 16 && l <= 14) || (h > 16 && h == l + 2);
    default:
        return true;
    }
}

bool ValidSport4(int t, int h, int l)
{
    switch (t) {
    case SetTypeFifteenPoints:
        return (h == 15 && l <= 13) || (h > 15 && h == l + 2);
    case SetTypeTwentyFivePoints:
        return (h == 25 && l <= 23) || (h > 25 && h == l + 2);
    default:
        return true;
    }
}

} // namespace

bool IsValidSetScore(const TScoringFormat *format, int setNum, int a, int b)
{
    // Must come before the sport checks: several of them accept any pair, and an unplayed 0-0
    // would then count as a finished set.
    if (a == b)
        return false;
    const int h = std::max(a, b);
    const int l = std::min(a, b);
    const int t = FormatSetType(format, setNum);
    switch (SportRules(Sport(format)).Validity) {
    case TSetValidity::Tennis:
        return ValidTennis(t, h, l);
    case TSetValidity::Squash:
        return ValidSport1(t, FormatSetScore(format, setNum), h, l);
    case TSetValidity::Badminton:
        return ValidSport2(t, setNum, h, l);
    case TSetValidity::TableTennis:
        if (FormatSetScore(format, setNum) == 11)
            return (h == 11 && l <= 9) || (h > 11 && h == l + 2);
        return true;
    case TSetValidity::Volleyball:
        return ValidSport4(t, h, l);
    case TSetValidity::Judo:
        if (t == SetTypeDefault)
            return (h == 1 || h == 5 || h == 7 || h == 10) && l == 0;
        return true;
    case TSetValidity::Any:
        return true;
    }
    return true;
}

// Runs over all seven sets and skips unfinished ones instead of stopping at them. With two sets
// needed, 6-4, 3-2, 6-3 in tennis is decided: the first and third set count.
bool IsMatchDecided(const TScoringFormat *format, const TScore &score)
{
    int w1 = 0, w2 = 0;
    for (int set = 1; set <= 7; ++set) {
        const int a = At(score, set, 1), b = At(score, set, 2);
        if (!IsValidSetScore(format, set, a, b))
            continue;
        if (a > b)
            ++w1;
        else if (b > a)
            ++w2;
    }
    const int needed = FormatNumSetsToWin(format);
    return w1 >= needed || w2 >= needed;
}

void CompleteSetScores(const TScoringFormat *format, int scoreStatus, int winner, TScore &calcScore,
                       const TScore &score)
{
    // The copy comes first so that every early return below leaves calcScore equal to score; from
    // here on only calcScore is read and changed.
    calcScore = score;
    const int sport = Sport(format);
    const TTournament *t = RulesTournament(format);
    const int pointsType = t ? t->PointsType : 0;
    if (!SportRules(sport).CompletesDecidedScores && !CompletesScoresInEverySport(pointsType))
        return;
    if (!IsSideWinner(winner))
        return;
    // Gives 2 for side 1 and 1 for side 2, which holds only after the winner check above.
    const int loser = 3 - winner;

    switch (scoreStatus) {
    case ScoreStatusWalkover:
    case ScoreStatusMedicalWalkover: {
        // A walkover overwrites the sets needed to win, whatever they held: with two sets to win
        // at 6 the result is 6-0, 6-0. Later sets and the tie-break column keep their values. The
        // cap of 7 keeps the index inside TScore.
        const int toWin = std::min(FormatNumSetsToWin(format), 7);
        for (int set = 1; set <= toWin; ++set) {
            calcScore.Set(set, winner, FormatSetScore(format, set));
            calcScore.Set(set, loser, 0);
        }
        break;
    }
    case ScoreStatusRetired:
    case ScoreStatusDefault:
    case ScoreStatusDefaultMisconduct:
    case ScoreStatusDefaultOther: {
        const int numSets = std::min(FormatNumSets(format), 7);
        for (int set = 1; set <= numSets; ++set) {
            // Asked again before each set, because the set just filled may have decided the match;
            // no further set is then invented.
            if (IsMatchDecided(format, calcScore))
                break;
            // A finished set stands, whichever side won it.
            if (IsValidSetScore(format, set, At(calcScore, set, 1), At(calcScore, set, 2)))
                continue;
            const int b = FormatSetScore(format, set);
            const int t = FormatSetType(format, set);
            // The loser's score is kept and only the winner's is set. Take best of three, set type
            // 0, b = 6, side 1 winning: 4-6, 2-1 keeps set 1, makes set 2 6-1 and the empty set 3
            // 6-0. From 6-4, 3-5, set 2 becomes 7-5 and the loop stops.
            const int d = At(calcScore, set, loser);
            int w = At(calcScore, set, winner);
            switch (t) {
            case SetTypeDefault:
            case SetTypeSixGames:
            case SetTypeShortSet:
            case SetTypeProSet:
            case SetTypeFastFour114:
                w = (d == b - 1 || d == b) ? b + 1 : b;
                break;
            case SetTypeMatchTieBreak10:
            case SetTypeMatchTieBreak7:
            case SetTypeAdvantageSet:
            case SetTypeTenPoints:
            case SetTypeSevenPoints:
            case SetTypeMatchTieBreak15:
                // With b = 10, a loser on 8 gives 10 and a loser on 9 gives 11.
                w = d < b - 2 ? b : d + 2;
                break;
            case SetTypeMatchTieBreakOnePoint:
                w = 1;
                break;
            case SetTypeFastFour:
            case SetTypeFastFour111:
                w = 4;
                break;
            case SetTypeMatchTieBreak10SuddenDeath:
                w = 10;
                break;
            case SetTypeMatchTieBreak7SuddenDeath:
                w = 7;
                break;
            case SetTypeFormatScore:
                w = b;
                break;
            default:
                // Any other set type keeps the winner's present value, so the write below changes
                // nothing.
                break;
            }
            calcScore.Set(set, winner, w);
        }
        break;
    }
    default:
        break;
    }
}

int WinnerFromScore(const TScore &score, const TScoringFormat *format)
{
    const TTournament *t = RulesTournament(format);
    if (t && t->PointsType == PointsTypePointTotals) {
        // The caller wants only the winner, so the totals are dropped.
        int total1 = 0, total2 = 0;
        return WinnerFromPoints(score, total1, total2);
    }
    return WinnerFromSets(score, format);
}

// Counts a set for whoever leads in it, so an unfinished 3-2 counts here although IsMatchDecided
// would skip it. The number needed is a majority of the sets, and the format's overall set type is
// used, not the type of each set.
int WinnerFromSets(const TScore &score, const TScoringFormat *format)
{
    const int n = FormatNumSets(format);
    const int t = format ? format->SetType : SetTypeDefault;
    const int needed = n / 2 + 1;
    int played = 0, w1 = 0, w2 = 0, total1 = 0, total2 = 0;
    for (int set = 1; set <= 7; ++set) {
        const int a = At(score, set, 1), b = At(score, set, 2);
        // Tells a score that is level from one that has not begun, since both have equal set
        // counts.
        if (a != 0 || b != 0)
            ++played;
        if (a > b)
            ++w1;
        else if (b > a)
            ++w2;
        total1 += a;
        total2 += b;
    }
    int result = WinnerNone;
    // Only the summed points matter here; the sets won are ignored.
    if (t == SetTypePointTotals) {
        if (total1 > total2)
            result = WinnerSide1;
        else if (total2 > total1)
            result = WinnerSide2;
        if (played > 0 && total1 == total2)
            result = WinnerLevel;
        return result;
    }
    if (w1 > w2 && w1 >= needed)
        result = WinnerSide1;
    else if (w2 > w1 && w2 >= needed)
        result = WinnerSide2;
    // Equal sets are level even below the number needed: in best of three, 6-4, 4-6 gives
    // WinnerLevel, while 6-4 alone gives WinnerNone.
    if (played > 0 && w1 == w2)
        result = WinnerLevel;
    return result;
}

int WinnerFromPoints(const TScore &score, int &total1, int &total2)
{
    // The totals are reset here, so the caller's earlier values do not count. 21-15, 10-18 gives
    // 31 and 33, a win for side 2. Tie-break points are left out.
    total1 = 0;
    total2 = 0;
    for (int set = 1; set <= 7; ++set) {
        const int a = At(score, set, 1), b = At(score, set, 2);
        if (a != 0 || b != 0) {
            total1 += a;
            total2 += b;
        }
    }
    if (total1 > total2)
        return WinnerSide1;
    if (total2 > total1)
        return WinnerSide2;
    // Equal totals above 0 are level; 0-0 means nothing was scored and falls through to
    // WinnerNone.
    if (total1 > 0)
        return WinnerLevel;
    return WinnerNone;
}

bool SetHoldsScore(const TScore &score, int setNr)
{
    // Tie-break points alone do not make a set scored.
    return score.Get(setNr, 1) != 0 || score.Get(setNr, 2) != 0;
}

bool HasEmptySetBeforeScoredSet(const TScore &score)
{
    bool gap = false;
    for (int setNr = 1; setNr <= TScore::SetCount; ++setNr) {
        // An empty set is only remembered, since empty sets at the end are normal: 6-4, 0-0, 6-3
        // returns true at set 3, while 6-4, 6-3 and a wholly empty score return false.
        if (!SetHoldsScore(score, setNr))
            gap = true;
        else if (gap)
            return true;
    }
    return false;
}
