#include "model/draws/score_rules.h"

#include "model/competition/scoring_format.h"
#include "model/tournament/tournament.h"

#include <algorithm>

namespace {

// The tournament whose rules a score follows: that of its scoring format;
// a score without a format (or a format made outside the tournament)
// follows the open tournament, as the station's score entry does.
const TTournament *RulesTournament(const TScoringFormat *format)
{
    if (format && format->Tournament())
        return format->Tournament();
    return CurrentTournament;
}

int Sport(const TScoringFormat *format)
{
    const TTournament *t = RulesTournament(format);
    return t ? t->Sport : 0;
}

int FormatNumSets(const TScoringFormat *format)
{
    if (format)
        return format->NumSets;
    const TTournament *t = RulesTournament(nullptr);
    return t ? t->NumSets : 0;
}

int FormatNumSetsToWin(const TScoringFormat *format)
{
    if (format)
        return format->NumSetsToWin();
    int n = FormatNumSets(nullptr);
    return n == 1 ? 1 : n / 2 + 1;
}

int FormatSetType(const TScoringFormat *format, int setNum)
{
    return format ? format->SetTypeForSet(setNum) : 0;
}

int FormatSetScore(const TScoringFormat *format, int setNum)
{
    if (format)
        return format->SetScore(setNum);
    const TTournament *t = RulesTournament(nullptr);
    return SetTypeScore(0, 0, t ? t->DefaultScore : 0);
}

int At(const TScore &score, int setNum, int side)
{
    return score.Get(setNum, side);
}

// Rules of sports 0 and 15 (H the higher, L the lower score).
bool ValidTennis(int t, int h, int l)
{
    switch (t) {
    case 0:
    case 100:
        return (h == 6 && l <= 4) || (h == 7 && (l == 5 || l == 6));
    case 101:
    case 106:
        return (h == 10 && l <= 8) || (h > 10 && h == l + 2);
    case 102:
        return h == 1 && l == 0;
    case 103:
    case 107:
        return (h == 7 && l <= 5) || (h > 7 && h == l + 2);
    case 104:
        return (h == 5 && (l == 3 || l == 4)) || (h == 4 && l <= 2);
    case 105:
        return (h == 6 && l <= 4) || (h > 6 && h == l + 2);
    case 108:
        return (h == 8 && l <= 6) || (h == 9 && (l == 7 || l == 8));
    case 109:
    case 111:
    case 114:
        return h == 4 && l <= 3;
    case 110:
        return h == 10 && l <= 9;
    case 112:
        return h == 7 && l <= 6;
    case 113:
        return (h == 15 && l <= 13) || (h > 15 && h == l + 2);
    default:
        return true;
    }
}

// Sport 1. Beyond 11 a set may end one or two points apart.
bool ValidSport1(int t, int target, int h, int l)
{
    switch (t) {
    case 204:
        return (h == 9 && l <= 7) || (h == 10 && (l == 8 || l == 9));
    case 206:
        return h == 11 && l <= 10;
    case 299:
        return true;
    default:
        if (target != 11)
            return true;
        return (h == 11 && l <= 10) || (h > 11 && h - l >= 1 && h - l <= 2);
    }
}

bool ValidSport2(int t, int setNum, int h, int l)
{
    switch (t) {
    case 0:
    case 300:
        return (h == 21 && l <= 19) || (h >= 22 && h <= 29 && h == l + 2) || (h == 30 && (l == 28 || l == 29));
    case 301:
        return h == 11 && l <= 10;
    case 302:
        if (setNum == 5)
            return (h == 5 && l <= 4) || (l <= 1 && h == l + 3);
        return h == 9 && l <= 8;
    case 303:
        return h == 15 && l <= 14;
    case 304:
        return (h == 11 && l <= 9) || (h >= 12 && h <= 15 && h == l + 2) || (h == 15 && l == 14);
    case 305:
        return (h == 11 && l <= 9) || (h == 13 && l >= 10 && l <= 12);
    case 307:
        return h % 11 == 0;
    case 308:
        return h % 15 == 0;
    case 309:
        return (h == 11 && l <= 9) || (h == 12 && l == 10) || (h == 13 && (l == 11 || l == 12));
    case 351:
        return (h == 16 && l <= 14) || (h > 16 && h == l + 2);
    default:
        return true;
    }
}

bool ValidSport4(int t, int h, int l)
{
    switch (t) {
    case 1101:
        return (h == 15 && l <= 13) || (h > 15 && h == l + 2);
    case 1102:
        return (h == 25 && l <= 23) || (h > 25 && h == l + 2);
    default:
        return true;
    }
}

}  // namespace

bool IsValidSetScore(const TScoringFormat *format, int setNum, int a, int b)
{
    if (a == b)
        return false;
    const int h = std::max(a, b);
    const int l = std::min(a, b);
    const int t = FormatSetType(format, setNum);
    switch (Sport(format)) {
    case 0:
    case 15:
        return ValidTennis(t, h, l);
    case 1:
        return ValidSport1(t, FormatSetScore(format, setNum), h, l);
    case 2:
        return ValidSport2(t, setNum, h, l);
    case 3:
        if (FormatSetScore(format, setNum) == 11)
            return (h == 11 && l <= 9) || (h > 11 && h == l + 2);
        return true;
    case 4:
        return ValidSport4(t, h, l);
    case 13:
        if (t == 0)
            return (h == 1 || h == 5 || h == 7 || h == 10) && l == 0;
        return true;
    default:
        return true;
    }
}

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
    calcScore = score;
    const int sport = Sport(format);
    const TTournament *t = RulesTournament(format);
    const int pointsType = t ? t->PointsType : 0;
    const bool sportCompletes = sport == 0 || sport == 1 || sport == 2 || sport == 3 || sport == 15 || sport == 16;
    if (!sportCompletes && pointsType != 10 && pointsType != 102 && pointsType != 300)
        return;
    if (winner != 1 && winner != 2)
        return;
    const int loser = 3 - winner;

    switch (scoreStatus) {
    case 1:
    case 15: {
        const int toWin = std::min(FormatNumSetsToWin(format), 7);
        for (int set = 1; set <= toWin; ++set) {
            calcScore.Set(set, winner, FormatSetScore(format, set));
            calcScore.Set(set, loser, 0);
        }
        break;
    }
    case 2:
    case 8:
    case 10:
    case 11: {
        const int numSets = std::min(FormatNumSets(format), 7);
        for (int set = 1; set <= numSets; ++set) {
            if (IsMatchDecided(format, calcScore))
                break;
            if (IsValidSetScore(format, set, At(calcScore, set, 1), At(calcScore, set, 2)))
                continue;
            const int b = FormatSetScore(format, set);
            const int t = FormatSetType(format, set);
            const int d = At(calcScore, set, loser);
            int w = At(calcScore, set, winner);
            switch (t) {
            case 0:
            case 100:
            case 104:
            case 108:
            case 114:
                w = (d == b - 1 || d == b) ? b + 1 : b;
                break;
            case 101:
            case 103:
            case 105:
            case 106:
            case 107:
            case 113:
                w = d < b - 2 ? b : d + 2;
                break;
            case 102:
                w = 1;
                break;
            case 109:
            case 111:
                w = 4;
                break;
            case 110:
                w = 10;
                break;
            case 112:
                w = 7;
                break;
            case 999:
                w = b;
                break;
            default:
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
    if (t && t->PointsType == 2) {
        int total1 = 0, total2 = 0;
        return WinnerFromPoints(score, total1, total2);
    }
    return WinnerFromSets(score, format);
}

int WinnerFromSets(const TScore &score, const TScoringFormat *format)
{
    const int n = FormatNumSets(format);
    const int t = format ? format->SetType : 0;
    const int needed = n / 2 + 1;
    int played = 0, w1 = 0, w2 = 0, total1 = 0, total2 = 0;
    for (int set = 1; set <= 7; ++set) {
        const int a = At(score, set, 1), b = At(score, set, 2);
        if (a != 0 || b != 0)
            ++played;
        if (a > b)
            ++w1;
        else if (b > a)
            ++w2;
        total1 += a;
        total2 += b;
    }
    int result = 0;
    if (t == 299) {
        if (total1 > total2)
            result = 1;
        else if (total2 > total1)
            result = 2;
        if (played > 0 && total1 == total2)
            result = 3;
        return result;
    }
    if (w1 > w2 && w1 >= needed)
        result = 1;
    else if (w2 > w1 && w2 >= needed)
        result = 2;
    if (played > 0 && w1 == w2)
        result = 3;
    return result;
}

int WinnerFromPoints(const TScore &score, int &total1, int &total2)
{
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
        return 1;
    if (total2 > total1)
        return 2;
    if (total1 > 0)
        return 3;
    return 0;
}
