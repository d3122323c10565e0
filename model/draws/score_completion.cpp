// The completion rules of the score box: the opposing score of a set, filled
// in by the sport's rule when the operator types one side.

#include "model/draws/score_rules.h"

#include "model/tournament/sport_rules.h"
#include "model/vocabulary/set_types.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool IsOneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Completion rule of the tennis-scored sports.
bool TennisCompletion(int t, int a, int v, int &value)
{
    if (IsOneOf(t, {SetTypeDefault, SetTypeSixGames, SetTypeShortSet, SetTypeProSet})) {
        // In these three helpers t is the set type, a the set's winning score and v the typed
        // score. With a = 6, a typed 5 or 6 gives 7 and a typed 4 gives 6.
        value = (v == a - 1 || v == a) ? a + 1 : a;
        return true;
    }
    if (IsOneOf(t, {SetTypeMatchTieBreak10, SetTypeMatchTieBreak7, SetTypeAdvantageSet, SetTypeTenPoints,
                    SetTypeSevenPoints, SetTypeMatchTieBreak15})) {
        // A two-point lead is needed: with a = 10, a typed 7 or 8 gives 10, 9 gives 11 and 12
        // gives 14.
        value = v < a - 2 ? a : v + 2;
        return true;
    }
    if (t == SetTypeMatchTieBreakOnePoint) {
        value = 1;
        return true;
    }
    if (IsOneOf(t, {SetTypeFastFour, SetTypeMatchTieBreak10SuddenDeath, SetTypeFastFour111,
                    SetTypeMatchTieBreak7SuddenDeath, SetTypeFastFour114, SetTypeFormatScore})) {
        // One point is enough to win here, so the opposing side gets the winning score whatever
        // was typed.
        value = a;
        return true;
    }
    if (t == SetTypePointTotals) {
        value = v + 2;
        return true;
    }
    // A set type not named above leaves value untouched.
    return false;
}

bool SquashCompletion(int t, int a, int v, int &value)
{
    switch (t) {
    case SetTypeDefault:
    case SetTypeElevenTwoClear:
        // The target 11 is fixed here and a is not consulted: a typed 9 gives 11, a typed 10 gives
        // 12.
        value = v < 10 ? 11 : v + 2;
        return true;
    case SetTypeNinePoints:
        value = (v == a - 1 || v == a) ? a + 1 : a;
        return true;
    case SetTypeElevenSuddenDeath:
    case SetTypeFormatScore:
        value = a;
        return true;
    case SetTypePointTotals:
        // The two-point lead starts at 20: a typed 19 gives a, a typed 20 gives 22.
        value = v < 20 ? a : v + 2;
        return true;
    default:
        return false;
    }
}

// Sets: value when the condition holds; false otherwise.
bool Fill(bool condition, int fill, int &value)
{
    if (condition)
        value = fill;
    return condition;
}

// The named set types carry their own targets; a and other matter only in the default branch. A
// condition that fails in Fill leaves value as it was.
bool BadmintonCompletion(int t, int setNr, int a, int v, int other, int &value)
{
    switch (t) {
    case SetTypeDefault:
    case SetTypeTwentyOne:
        if (v < 20)
            return Fill(true, 21, value);
        if (v < 29)
            return Fill(true, v + 2, value);
        // The set is capped at 30: a typed 28 gave 30 through the line above, 29 gives 30 as well,
        // and 30 or more fills nothing.
        return Fill(v == 29, 30, value);
    case SetTypeElevenPoints:
        return Fill(v < 11, 11, value);
    case SetTypeNineAndFive:
        if (setNr <= 4)
            return Fill(v < 9, 9, value);
        // From the fifth set on, a typed 0 gives 3 and 1 gives 4, the three-point leads that
        // ValidSport2 accepts in set 5; from 2 on the target is 5.
        return Fill(true, v < 2 ? v + 3 : 5, value);
    case SetTypeFifteenSuddenDeath:
        return Fill(v < 15, 15, value);
    case SetTypeElevenUpTo15:
        if (v < 10)
            return Fill(true, 11, value);
        if (v < 14)
            return Fill(true, v + 2, value);
        // Capped at 15: a typed 13 gives 15 by the two-point lead, and 14 gives 15 by a single
        // point.
        return Fill(v == 14, 15, value);
    case SetTypeElevenOr13:
        if (v < 10)
            return Fill(true, 11, value);
        return Fill(v < 13, 13, value);
    case SetTypeFifteenUpTo21:
        if (v < 14)
            return Fill(true, 15, value);
        if (v < 20)
            return Fill(true, v + 2, value);
        return Fill(v == 20, 21, value);
    case SetTypeMultipleOf11:
    case SetTypeMultipleOf15:
        // The winning score may be any multiple, so the typed score does not determine it.
        return false;
    case SetTypeElevenUpTo13:
        if (v < 10)
            return Fill(true, 11, value);
        if (v == 10)
            return Fill(true, 12, value);
        return Fill(v < 13, 13, value);
    case SetTypeSixteenPoints:
        return Fill(true, v + 2, value);
    default:
        // Fills only an empty opposing side, and not when the typed score is itself the winning
        // one: with a = 21, a typed 15 against 0 gives 21, a typed 21 leaves the 0.
        return Fill(other == 0 && v != a, a, value);
    }
}

bool VolleyballCompletion(int t, int v, int &value)
{
    switch (t) {
    case SetTypeFifteenPoints:
        return Fill(true, v < 14 ? 15 : v + 2, value);
    case SetTypeTwentyFivePoints:
        return Fill(true, v < 24 ? 25 : v + 2, value);
    default:
        return false;
    }
}

} // namespace

// AValue is written exactly when the result is true. ASetNr matters only to the badminton rule.
bool AutoCompleteScore(int ASport, int ASetType, int ASetNr, int ASetScore, int ATyped, int AOther, int &AValue)
{
    const int a = ASetScore, v = ATyped;
    switch (SportRules(ASport).Completion) {
    case TScoreCompletion::Tennis:
        return TennisCompletion(ASetType, a, v, AValue);
    case TScoreCompletion::Squash:
        return SquashCompletion(ASetType, a, v, AValue);
    case TScoreCompletion::Badminton:
        return BadmintonCompletion(ASetType, ASetNr, a, v, AOther, AValue);
    case TScoreCompletion::TableTennis:
        // The winning score, not the set type, selects the rule here.
        if (a == 11)
            return Fill(true, v < 10 ? 11 : v + 2, AValue);
        return Fill(AOther == 0 && v != a, a, AValue);
    case TScoreCompletion::Volleyball:
        return VolleyballCompletion(ASetType, v, AValue);
    case TScoreCompletion::None:
        return false;
    case TScoreCompletion::WinningScore:
        // Leaves the switch for the general rule below, which fills an opposing side that is still
        // 0.
        break;
    }
    return Fill(AOther == 0 && v != a, a, AValue);
}
