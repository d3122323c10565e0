#include "reports/lists/match_list_texts.h"

#include "model/competition/entry.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/country.h"
#include "model/people/official.h"

TMatchListSides MatchListSides(const TMatch &AMatch)
{
    TMatchListSides sides;
    const bool reverse = AMatch.ReverseHomeAway;
    const TEntry *home = reverse ? AMatch.Entry2() : AMatch.Entry1();
    const TEntry *away = reverse ? AMatch.Entry1() : AMatch.Entry2();
    const int winner = AMatch.Winner();
    sides.Swapped = reverse ? winner == 1 : winner == 2;
    sides.FirstEntry = sides.Swapped ? away : home;
    sides.SecondEntry = sides.Swapped ? home : away;
    // The home side is source 1's unless the sides are reversed.
    sides.FirstIsSource1 = reverse == sides.Swapped;
    sides.FirstWon = winner == 1 || winner == 2;
    return sides;
}

QString MatchListSideName(const TMatch &AMatch, const TMatchListSides &ASides, bool AFirst, bool AShortName)
{
    const bool home = AFirst != ASides.Swapped;
    return home ? AMatch.Team1(false, AShortName, false) : AMatch.Team2(false, AShortName, false);
}

QString MatchListExtraText(const TEntry *AEntry, TMatchExtra AExtra)
{
    if (!AEntry)
        return QString();
    switch (AExtra) {
    case meCountry:
        return AEntry->CountryCode();
    case meMemberID:
        return AEntry->MemberID();
    case meClub:
        return AEntry->Club();
    case meState:
        return AEntry->StateCode();
    case meNone:
        break;
    }
    return QString();
}

QString MatchListSeedText(const TMatch &AMatch, const TEntry *AEntry)
{
    if (!AEntry)
        return QString();
    const TStage *stage = AMatch.Draw() ? AMatch.Draw()->Stage : nullptr;
    if (!AEntry->HasStageSeed(stage, false))
        return QString();
    return QStringLiteral("[") + AEntry->StageSeed(stage) + QStringLiteral("]");
}

QString MatchListScore(const TMatch &AMatch, const TMatchListSides &ASides)
{
    return ASides.FirstIsSource1 ? AMatch.GetScore() : AMatch.GetReverseScore();
}

QString MatchListOfficialText(const TOfficial *AOfficial, bool AShowCountry)
{
    if (!AOfficial)
        return QString();
    QString text = AOfficial->InitialName();
    if (AShowCountry && AOfficial->Country)
        text += QStringLiteral(" (") + AOfficial->Country->Code + QStringLiteral(")");
    return text;
}
