#pragma once
// The texts the match lists (the matches-per-day report and its
// spreadsheet) print for a match: the two sides with the winner first,
// their extra information and seeds, the score seen from the first side
// and an official's name. Shared by the report and the spreadsheet so
// both read a match the same way.

#include <QString>

class TEntry;
class TMatch;
class TOfficial;

// The extra information next to a side's name, in the order the print
// dialog offers it.
enum TMatchExtra : int { meNone = 0, meCountry = 1, meMemberID = 2, meClub = 3, meState = 4 };

// The two sides of a match as a list shows them: the home side (the one
// TMatch::Team1 names) first, unless the away side won, so that a winner
// always stands in the first column.
struct TMatchListSides {
    // The away side is shown first.
    bool Swapped = false;
    const TEntry *FirstEntry = nullptr;
    const TEntry *SecondEntry = nullptr;
    // The first side shown is source 1's side.
    bool FirstIsSource1 = true;
    // The match has a winner (who then stands first).
    bool FirstWon = false;
};
TMatchListSides MatchListSides(const TMatch &AMatch);

// The side's name as TMatch::Team1/Team2 give it (no country, no seed),
// the full name or the short form.
QString MatchListSideName(const TMatch &AMatch, const TMatchListSides &ASides, bool AFirst, bool AShortName);
// The extra's text of an entry ("NED", a club ...); empty without entry.
QString MatchListExtraText(const TEntry *AEntry, TMatchExtra AExtra);
// "[seed]" when the entry has a seed in the stage of the match's draw.
QString MatchListSeedText(const TMatch &AMatch, const TEntry *AEntry);
// The score seen from the side in the first column.
QString MatchListScore(const TMatch &AMatch, const TMatchListSides &ASides);
// The official's initial name, with " (country code)" when asked and the
// official has a country; empty without an official.
QString MatchListOfficialText(const TOfficial *AOfficial, bool AShowCountry);
