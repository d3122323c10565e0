/*
 * Works out which side of a match stands first in a list and builds the texts that depend on it.
 * MatchListSides is called first; its result goes to the name and score functions, so that names,
 * extras and score keep the same order. The entry and official functions accept null and return an
 * empty text.
 */
#include "reports/lists/match_list_texts.h"

#include "model/competition/entry.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/shown_sides.h"
#include "model/people/country.h"
#include "model/people/official.h"
#include "model/vocabulary/winners.h"

TMatchListSides MatchListSides(const TMatch &AMatch)
{
    TMatchListSides sides;
    const TEntry *home = ShownEntry(AMatch, 1);
    const TEntry *away = ShownEntry(AMatch, 2);
    const int winner = AMatch.Winner();
    // Without a win for side 2 the home side stays first, also when nobody has won yet.
    sides.Swapped = ShownWinner(AMatch, winner) == WinnerSide2;
    sides.FirstEntry = sides.Swapped ? away : home;
    sides.SecondEntry = sides.Swapped ? home : away;
    // The side shown first on the list, in the match's own numbering.
    sides.FirstIsSource1 = ShownSide(AMatch, sides.Swapped ? 2 : 1) == 1;
    sides.FirstWon = IsSideWinner(winner);
    return sides;
}

QString MatchListSideName(const TMatch &AMatch, const TMatchListSides &ASides, bool AFirst, bool AShortName)
{
    // First and not swapped, or second and swapped, is the home side; the other two cases are the
    // away side.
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
    // A match without a draw has no stage, and the seed is then asked for with null.
    const TStage *stage = AMatch.Draw() ? AMatch.Draw()->Stage : nullptr;
    if (!AEntry->HasStageSeed(stage, false))
        return QString();
    return QStringLiteral("[") + AEntry->StageSeed(stage) + QStringLiteral("]");
}

QString MatchListScore(const TMatch &AMatch, const TMatchListSides &ASides)
{
    // The score is turned round when the first column shows source 2's side.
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
