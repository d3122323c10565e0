/*
 * Two ID sets, one for matches and one for rubbers, grow with printing and shrink when an unmarked
 * record is saved. Restore then checks them against the imported records, so the import must be
 * finished first.
 */
#include "reports/sheets/printed_marks.h"

#include "model/draws/match.h"
#include "model/draws/sub_match.h"
#include "model/tournament/tournament.h"

void TPrintedMarks::Marked(const TMatch &AMatch)
{
    // A record the host does not know yet has no ID to find it by.
    if (AMatch.ID > 0)
        FMatches.insert(AMatch.ID);
}

void TPrintedMarks::Marked(const TSubMatch &ARubber)
{
    if (ARubber.ID > 0)
        FRubbers.insert(ARubber.ID);
}

void TPrintedMarks::Saved(const TMatch &AMatch)
{
    if (!AMatch.ScoreSheetPrinted)
        FMatches.erase(AMatch.ID);
    // Rubbers carry marks of their own, so each is checked whatever the match's mark; erasing an
    // ID not in the set does nothing.
    for (const TSubMatch *rubber : AMatch.SubMatches)
        if (rubber && !rubber->ScoreSheetPrinted)
            FRubbers.erase(rubber->ID);
}

void TPrintedMarks::Saved(const TSubMatch &ARubber)
{
    if (!ARubber.ScoreSheetPrinted)
        FRubbers.erase(ARubber.ID);
}

int TPrintedMarks::Restore(const QString &ACode, TTournament &ATournament)
{
    // IDs are followed for one tournament only, so the sets are emptied before any lookup.
    if (ACode != FCode) {
        FCode = ACode;
        FMatches.clear();
        FRubbers.clear();
    }
    if (Empty())
        return 0;
    int restored = 0;
    // Collects only the IDs marked again: with 4, 7 and 9 followed, 4 back unmarked, 7 marked and
    // 9 gone, only 4 stays and 1 is returned.
    std::set<int> matches, rubbers;
    for (TMatch *match : *ATournament.Matches) {
        if (FMatches.count(match->ID)) {
            if (!match->ScoreSheetPrinted) {
                match->ScoreSheetPrinted = true;
                ++restored;
                matches.insert(match->ID);
            }
        }
        for (TSubMatch *rubber : match->SubMatches) {
            if (!rubber || !FRubbers.count(rubber->ID))
                continue;
            if (!rubber->ScoreSheetPrinted) {
                rubber->ScoreSheetPrinted = true;
                ++restored;
                rubbers.insert(rubber->ID);
            }
        }
    }
    // Records gone, and marks the host kept, are no longer followed.
    FMatches = std::move(matches);
    FRubbers = std::move(rubbers);
    return restored;
}
