// TMatch: the numbers a match gives the standings (games, sets, their
// differences, standing points) and its score text.

#include "model/draws/match.h"

#include "common/text_compare.h"

#include "model/base/utils.h"
#include "model/vocabulary/points_types.h"
#include "model/vocabulary/score_statuses.h"
#include "model/vocabulary/set_types.h"
#include "model/vocabulary/sports.h"
#include "model/vocabulary/winners.h"

#include "model/competition/scoring_format.h"
#include "model/competition/stage.h"
#include "model/draws/draw.h"
#include "model/draws/score_rules.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/code_texts.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// A set at 0-0 counts as having no scores, so callers can skip it. The set's third value, its
// tie-break, plays no part in the test.
bool SetHasScores(const TScore &score, int set)
{
    return score.Get(set, 1) != 0 || score.Get(set, 2) != 0;
}

// +1 when a is ahead of b, -1 when b is ahead, 0 when level.
int SetLead(int a, int b)
{
    return (a > b) - (a < b);
}

// The points of a margin m in steps of one up to `steps` each way:
// values[0] for m <= -steps ... values[steps] for m = 0 ... values[2 *
// steps] for m >= steps.
template <size_t N>
int ByMargin(qint64 m, const int (&values)[N])
{
    // The array needs an odd size, so that its middle element stands for a level margin. With
    // seven values steps is 3: a margin of 5 is cut to 3 and reads values[6], while -2 reads
    // values[1]. Callers that subtract two scores widen them to 64 bits first, so the difference
    // cannot overflow.
    constexpr qint64 steps = static_cast<qint64>(N / 2);
    if (m > steps)
        m = steps;
    if (m < -steps)
        m = -steps;
    return values[m + steps];
}

// The winner is held as a side number, so reverse swaps the two words to speak for side 2. A level
// match reads the same both ways. Other values give an empty string, which ScoreText tests before
// it adds a separating space.
QString ResultWord(int winner, bool reverse)
{
    switch (winner) {
    case WinnerSide1:
        return reverse ? QCoreApplication::translate("TMatch", "Lost") : QCoreApplication::translate("TMatch", "Won");
    case WinnerSide2:
        return reverse ? QCoreApplication::translate("TMatch", "Won") : QCoreApplication::translate("TMatch", "Lost");
    case WinnerLevel:
        return QCoreApplication::translate("TMatch", "Draw");
    default:
        return QString();
    }
}

// The statuses whose word follows the sets in a score text.
bool HasTrailingStatusWord(int scoreStatus)
{
    // ScoreText returns early for walkovers and for ScoreStatusNoMatch, so this is asked only
    // about the statuses left after those.
    switch (scoreStatus) {
    case ScoreStatusRetired:
    case ScoreStatusDisqualified:
    case ScoreStatusPenalties:
    case ScoreStatusAbandoned:
    case ScoreStatusNotPlayed:
    case ScoreStatusWithdrawal:
    case ScoreStatusNoShow:
    case ScoreStatusExtraTime:
    case ScoreStatusPromoted:
    case ScoreStatusDefault:
    case ScoreStatusDefaultMisconduct:
    case ScoreStatusDefaultOther:
        return true;
    default:
        return false;
    }
}

// The word of a status in a score text: the three defaults read "Def.".
QString StatusWord(int scoreStatus)
{
    if (scoreStatus == ScoreStatusDefaultMisconduct || scoreStatus == ScoreStatusDefaultOther)
        scoreStatus = ScoreStatusDefault;
    return ScoreStatusName(scoreStatus);
}

} // namespace

// ---------------------------------------------------------------------------
// Games and sets

int TMatch::SideGames(int side) const
{
    // A super tie-break set counts as one game for its winner, not as its points. With 6-4 3-6 and
    // a super tie-break of 10-8, side 1 gets 6 + 3 + 1 = 10 games and side 2 gets 4 + 6 + 0 = 10.
    // The side must be 1 or 2, since 3 - side gives the opponent. The sum runs in 64 bits and is
    // brought back to int at the end.
    const TScoringFormat *format = GetMatchScoringFormat();
    const int other = 3 - side;
    qint64 games = 0;
    for (int set = 1; set <= TScore::SetCount; ++set) {
        const int own = FCalcScores.Get(set, side);
        if (IsSuperTieBreakSetType(SetTypeOf(format, set)))
            games += own > FCalcScores.Get(set, other) ? 1 : 0;
        else
            games += own;
    }
    return HeldToInt(games);
}

// A set goes to the side with strictly more in it, so a level set, 0-0 included, counts for
// neither side.
int TMatch::SideSets(int side) const
{
    const int other = 3 - side;
    int sets = 0;
    for (int set = 1; set <= TScore::SetCount; ++set)
        sets += FCalcScores.Get(set, side) > FCalcScores.Get(set, other) ? 1 : 0;
    return sets;
}

int TMatch::GamesFor() const
{
    return SideGames(1);
}

int TMatch::GamesAgainst() const
{
    return SideGames(2);
}

int TMatch::SetsFor() const
{
    return SideSets(1);
}

int TMatch::SetsAgainst() const
{
    return SideSets(2);
}

// The games, sets and saldo methods read FCalcScores as it stands and do not call this themselves.
// SetCount and the set scores printed by ScoreText come from FScores instead, so the two must not
// be swapped.
void TMatch::InitCalcSore()
{
    CompleteSetScores(GetMatchScoringFormat(), FScoreStatus, FWinner, FCalcScores, FScores);
}

// Side 1's games minus side 2's, with the same super tie-break rule as SideGames: 6-4 3-6 and 10-8
// give 2 - 3 + 1 = 0. A positive result favours side 1, so code that speaks for side 2 has to
// negate it.
int TMatch::GameSaldo() const
{
    const TScoringFormat *format = GetMatchScoringFormat();
    qint64 saldo = 0;
    for (int set = 1; set <= TScore::SetCount; ++set) {
        const int a = FCalcScores.Get(set, 1), b = FCalcScores.Get(set, 2);
        saldo += IsSuperTieBreakSetType(SetTypeOf(format, set)) ? SetLead(a, b) : qint64(a) - b;
    }
    return HeldToInt(saldo);
}

int TMatch::SetSaldo() const
{
    int saldo = 0;
    for (int set = 1; set <= TScore::SetCount; ++set)
        saldo += SetLead(FCalcScores.Get(set, 1), FCalcScores.Get(set, 2));
    return saldo;
}

// This is the number of the highest set with scores, not a tally: scores in sets 1 and 3 alone
// give 3. The start value of 1 covers a decided match without scores when Show0_0 is on, the same
// condition under which ScoreText falls back to 0-0.
int TMatch::SetCount() const
{
    const TTournament *t = Tournament();
    int count = FWinner != WinnerNone && t && t->Show0_0 ? 1 : 0;
    for (int set = 1; set <= TScore::SetCount; ++set)
        if (SetHasScores(FScores, set) && set > count)
            count = set;
    return count;
}

// ---------------------------------------------------------------------------
// Standing points

int TMatch::StandingPoints(bool side2) const
{
    const TTournament *t = Tournament();
    if (!t)
        return 0;
    const int side = side2 ? 2 : 1;
    const int other = 3 - side;
    const bool won = FWinner == side;
    const bool lost = FWinner == other;
    const bool level = FWinner == WinnerLevel;
    // The arguments stand in the order win, loss, draw, seen from the side asked for. A match
    // without a result gives 0 whatever the values are.
    auto byResult = [&](int w, int l, int d) { return won ? w : lost ? l : level ? d : 0; };
    const int own1 = FScores.Get(1, side), other1 = FScores.Get(1, other);

    switch (t->PointsType) {
    case PointsTypeResultValues:
        // The option takes away only the loser's points in a walkover; the winner still gets the
        // usual value below.
        if (lost && t->NoLoserPointsWalkover && IsWalkover(FScoreStatus))
            return 0;
        return byResult(t->PointsMatchWon, t->PointsMatchLost, t->PointsMatchDraw);
    case PointsTypeSetMargins: {
        // The order must run from the heaviest loss to the biggest win, because ByMargin indexes
        // by margin. A set won 6-1 has margin 5, which is cut to 3 and earns PointsSetWon3, while
        // the other side gets PointsSetLost3 for it. Sets without scores are skipped, as their
        // margin of 0 would otherwise earn PointsSetDraw.
        const int values[] = {t->PointsSetLost3, t->PointsSetLost2, t->PointsSetLost1, t->PointsSetDraw,
                              t->PointsSetWon1,  t->PointsSetWon2,  t->PointsSetWon3};
        int points = 0;
        for (int set = 1; set <= TScore::SetCount; ++set)
            if (SetHasScores(FScores, set))
                points += ByMargin(qint64(FScores.Get(set, side)) - FScores.Get(set, other), values);
        return points;
    }
    case PointsTypePointTotals:
    case PointsTypeHeadToHeadDifferencesTwoPoints:
    case PointsTypeRubbersHeadToHeadShares:
        // A win gives two points and a draw one, so a drawn match still shares out two points in
        // total.
        return byResult(2, 0, 1);
    case PointsTypeHeadToHeadShares:
    case PointsTypeHeadToHeadSharesCompleted:
    case PointsTypeRubberDifference:
    case PointsTypeHeadToHeadSharesAllCount:
    case PointsTypeFewestPlayed:
    case PointsTypeRubberDifferenceTwin:
    case PointsTypeHeadToHeadSharesVoidingOnly:
    case PointsTypeHeadToHeadDifferences:
    case PointsTypeDifferencesThenRelative:
    case PointsTypeRubbersHeadToHeadDifferences:
    case PointsTypeWonOneByRules:
    case PointsTypeSetsForHeadToHead:
    case PointsTypeRubbersHeadToHeadDifferencesWithdrawn:
    case PointsTypeGamesForHeadToHead:
        // Only a win counts under these types; a draw and a loss both give 0.
        return byResult(1, 0, 0);
    // These are the entered scores, with no super tie-break rule: a 10-8 super tie-break adds 10
    // here but only 1 in SideGames.
    case PointsTypeGameTotals: {
        qint64 points = 0;
        for (int set = 1; set <= TScore::SetCount; ++set)
            points += FScores.Get(set, side);
        return HeldToInt(points);
    }
    case PointsTypeSetDifferenceValues: {
        const int values[] = {t->SetsDifferenceLost3, t->SetsDifferenceLost2, t->SetsDifferenceLost1,
                              t->SetsDifferenceDraw,  t->SetsDifferenceWon1,  t->SetsDifferenceWon2,
                              t->SetsDifferenceWon3};
        // SetSaldo speaks for side 1, so its sign is turned for side 2. With sets at 2-0, side 1
        // reads SetsDifferenceWon2 and side 2 reads SetsDifferenceLost2.
        return ByMargin(side2 ? -SetSaldo() : SetSaldo(), values);
    }
    case PointsTypeFirstSetScore:
        return own1;
    case PointsTypeFirstSetMargin: {
        // Without this test a first set that has no scores would have margin 0 and earn the draw
        // value.
        if (!SetHasScores(FScores, 1))
            return 0;
        const int values[] = {
            t->MatchPointsDifferenceLost8, t->MatchPointsDifferenceLost7, t->MatchPointsDifferenceLost6,
            t->MatchPointsDifferenceLost5, t->MatchPointsDifferenceLost4, t->MatchPointsDifferenceLost3,
            t->MatchPointsDifferenceLost2, t->MatchPointsDifferenceLost1, t->MatchPointsDifferenceDraw,
            t->MatchPointsDifferenceWon1,  t->MatchPointsDifferenceWon2,  t->MatchPointsDifferenceWon3,
            t->MatchPointsDifferenceWon4,  t->MatchPointsDifferenceWon5,  t->MatchPointsDifferenceWon6,
            t->MatchPointsDifferenceWon7,  t->MatchPointsDifferenceWon8};
        // Seventeen values give eight steps each way, so a first set of 11-2, margin 9, is cut to
        // 8 and earns MatchPointsDifferenceWon8.
        return ByMargin(qint64(own1) - other1, values);
    }
    case PointsTypeFirstSetScale:
        // Only the side's own first-set score matters, not who won: a 4-2 first set gives 2 to one
        // side and 0 to the other.
        switch (own1) {
        case 3:
            return 1;
        case 4:
            return 2;
        case 5:
        case 6:
        case 7:
            return 3;
        default:
            return 0;
        }
    case PointsTypeRelativeRatioPasses:
    case PointsTypeRelativeGameRatioPasses:
        // A loser normally gets 1 point, but loses it when the match ended by retirement or
        // walkover.
        if (lost && (FScoreStatus == ScoreStatusRetired || IsWalkover(FScoreStatus)))
            return 0;
        return byResult(2, 1, 0);
    case PointsTypePenaltyShootOut:
        if (FScoreStatus == ScoreStatusPenalties)
            return side2 ? byResult(3, 2, 3) : byResult(3, 1, 2);
        return byResult(4, 1, 3);
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------
// Scoring format and score text

TScoringFormat *TMatch::GetMatchScoringFormat() const
{
    // The match's own format goes before those of the stage and the tournament.
    if (ScoringFormat)
        return ScoringFormat;
    TScoringFormat *format = nullptr;
    if (const TStage *stage = FDraw ? FDraw->Stage : nullptr) {
        switch (MatchDrawType()) {
        case MatchDrawTypeMain:
            format = stage->ScoringFormat();
            break;
        case MatchDrawTypePlayOff:
            // A play-off match falls back to the stage's main format when there is no consolation
            // one. A consolation match does not: it goes straight to the tournament default below.
            format = stage->ScoringFormatCons() ? stage->ScoringFormatCons() : stage->ScoringFormat();
            break;
        case MatchDrawTypeConsolation:
            format = stage->ScoringFormatCons();
            break;
        default:
            break;
        }
    }
    // This also serves a match without a draw or stage. The result can still be null when there is
    // no tournament, so callers that read its fields check it first.
    if (!format)
        if (TTournament *t = Tournament())
            format = t->ScoringFormats->DefaultScoring();
    return format;
}

QString TMatch::GetScore() const
{
    return ScoreText(false);
}

QString TMatch::GetReverseScore() const
{
    return ScoreText(true);
}

QString TMatch::ScoreText(bool reverse) const
{
    const TScoringFormat *format = GetMatchScoringFormat();
    const TTournament *t = Tournament();
    const bool roundRobin = FDraw && FDraw->IsRoundRobin();
    // The side shown first and the other one.
    const int first = reverse ? 2 : 1;
    const int second = 3 - first;
    // The result word is added only in a round robin, and it brings its own leading space.
    auto appendResultWord = [&](QString &text) {
        const QString word = ResultWord(FWinner, reverse);
        if (roundRobin && !word.isEmpty())
            text += u' ' + word;
    };

    QString text;
    if (IsWalkover(FScoreStatus)) {
        // Apart from the medical one, all walkover statuses share the same word.
        text = ScoreStatusName(FScoreStatus == ScoreStatusMedicalWalkover ? ScoreStatusMedicalWalkover
                                                                          : ScoreStatusWalkover);
        appendResultWord(text);
        return text;
    }
    if (FScoreStatus == ScoreStatusNoMatch)
        return ScoreStatusName(ScoreStatusNoMatch);

    // Table tennis shows the sets first, then one number for each set. Sets of 11-7 9-11 11-5 read
    // "2-1 (7 -9 5)", and in reverse "1-2 (-7 9 -5)".
    if (t && t->Sport == SportTableTennis) {
        const int setsFirst = reverse ? SetsAgainst() : SetsFor();
        const int setsSecond = reverse ? SetsFor() : SetsAgainst();
        // A win entered without its points (a pool's click: set 1 as
        // 1-0) has no set points to tell: the sets alone.
        bool setPoints = false;
        for (int set = 1; set <= TScore::SetCount; ++set)
            if (SetHasScores(FScores, set) && FScores.Get(set, 1) + FScores.Get(set, 2) > 1)
                setPoints = true;
        if ((setsFirst != 0 || setsSecond != 0) && !setPoints) {
            text = QStringLiteral("%1-%2").arg(setsFirst).arg(setsSecond);
        } else if (setsFirst != 0 || setsSecond != 0) {
            text = QStringLiteral("%1-%2 (").arg(setsFirst).arg(setsSecond);
            for (int set = 1; set <= TScore::SetCount; ++set) {
                if (set > 1)
                    text += u' ';
                if (!SetHasScores(FScores, set))
                    continue;
                // The points of the set's loser, negative when the side
                // shown first lost it.
                const int a = FScores.Get(set, first), b = FScores.Get(set, second);
                // The minus is put in as text so that a set lost 0-11 reads "-0"; a negated number
                // would drop the sign.
                text += a < b ? QStringLiteral("-%1").arg(a) : QString::number(b);
            }
            // Sets without scores have still added their separating space, and the trim removes
            // those left at the end.
            text = text.trimmed() + u')';
        }
    } else {
        const bool superTieBreakLast = format && IsSuperTieBreakSetType(format->LastSetType);
        for (int set = 1; set <= TScore::SetCount; ++set) {
            if (!SetHasScores(FScores, set))
                continue;
            const int a = FScores.Get(set, first), b = FScores.Get(set, second);
            // Brackets mark a deciding super tie-break, as in "6-4 3-6 [10-8]". They depend on the
            // set's number, so a match that ends earlier shows none.
            if (superTieBreakLast && set == format->NumSets)
                text += QStringLiteral("[%1-%2]").arg(a).arg(b);
            else
                text += QStringLiteral("%1-%2").arg(a).arg(b);
            const int tieBreak = FScores.Get(set, 3);
            // A negative value means no tie-break score, while 0 is a real one and prints as
            // "7-6(0)".
            if (tieBreak >= 0)
                text += QStringLiteral("(%1)").arg(tieBreak);
            text += u' ';
        }
        if (format && format->SetType == SetTypePointTotals && !text.isEmpty()) {
            int a = GameSaldo();
            // In an elimination draw the margin is shown without regard to side: a 15-21 match
            // reads "+6 (15-21)", whereas elsewhere it reads "-6 (15-21)".
            if (FDraw && FDraw->IsElimination() && a < 0)
                a = -a;
            text = (a < 0 ? QStringLiteral("%1 (%2)") : QStringLiteral("+%1 (%2)")).arg(a).arg(text.trimmed());
        }
    }

    if (HasTrailingStatusWord(FScoreStatus)) {
        // A retirement before any score still needs a score in front of its word; the space
        // separates the two.
        if (FScoreStatus == ScoreStatusRetired && text.isEmpty())
            text = QStringLiteral("0-0 ");
        text += StatusWord(FScoreStatus);
        appendResultWord(text);
    }
    // This is reached with empty text only when neither scores nor a status word were written, so
    // 0-0 never replaces other text.
    if (text.isEmpty() && FWinner != WinnerNone && t && t->Show0_0)
        text = QStringLiteral("0-0");
    return text;
}
