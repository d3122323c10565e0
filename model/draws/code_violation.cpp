/*
 * Links a violation to its match, sub-match and player, derives the code of an entry offence, and
 * searches, sums and sorts lists of violations. The three setters keep the record and those lists
 * in step, and Delete goes through them before the record is freed. CalculateOffence writes Code,
 * which AutoAppeal reads together with Reason, so after a change of the entry offence the
 * calculation has to come first. ITFReportSection works from EntryOffence instead and supplies the
 * first key of SortITF.
 */
#include "model/draws/code_violation.h"

#include "common/text_compare.h"
#include "model/base/list_sort.h"
#include "model/draws/match.h"
#include "model/draws/sub_match.h"
#include "model/people/player.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "model/vocabulary/organisations.h"

TCodeViolation::TCodeViolation() : Date(Today()) {}

void TCodeViolation::SetMatch(TMatch *value)
{
    // Leaving comes first because it needs the old pointer. Setting the same match again moves the
    // violation to the end of that match's list.
    if (FMatch)
        FMatch->CodeViolations.Remove(this);
    FMatch = value;
    if (FMatch)
        FMatch->CodeViolations.Add(this);
}

void TCodeViolation::SetSubMatch(TSubMatch *value)
{
    if (FSubMatch)
        FSubMatch->CodeViolations.Remove(this);
    FSubMatch = value;
    if (FSubMatch)
        FSubMatch->CodeViolations.Add(this);
}

void TCodeViolation::SetPlayer(TPlayer *value)
{
    if (FPlayer)
        FPlayer->CodeViolations.Remove(this);
    FPlayer = value;
    if (FPlayer)
        FPlayer->CodeViolations.Add(this);
}

void TCodeViolation::CalculateOffence()
{
    const TTournament *t = Tournament();
    // On each early return Code keeps its former value; it is not reset to 0.
    if (OffenceType != cvoEntryOffence || !FPlayer || !t)
        return;
    if (t->Organization == OrganisationCounties) {
        // For example, 52 gives 152.
        if (EntryOffence >= 51 && EntryOffence <= 53)
            Code = EntryOffence + 100;
        return;
    }
    const TTournamentInformation *info = FPlayer->Gender == 2 ? t->WomensInformation : t->MensInformation;
    // The record is required even for kinds 2 and 6, whose codes do not depend on the prize money.
    if (!info)
        return;
    // Exactly 60000 is no longer small: kind 4 gives 103 at 59999 and 104 at 60000.
    const bool smallTournament = info->PrizeMoney() < 60000;
    switch (EntryOffence) {
    case 2:
        Code = 35;
        break;
    case 3:
        Code = smallTournament ? 111 : 112;
        break;
    case 4:
        Code = smallTournament ? 103 : 104;
        break;
    case 5:
        Code = smallTournament ? 131 : 132;
        break;
    case 6:
        Code = 45;
        break;
    case 7:
        Code = smallTournament ? 135 : 136;
        break;
    // Kind 1 ends here, and so does a value without a case of its own, such as 0.
    default:
        Code = smallTournament ? 101 : 102;
        break;
    }
}

bool TCodeViolation::AutoAppeal() const
{
    // Of the codes that CalculateOffence can set, 35, 45, 103, 104 and 151 to 153 reach the
    // default and are not appealed.
    switch (Code) {
    case 101:
    case 102:
    case 105:
    case 106:
        return Reason == 2 || Reason == 3 || Reason == 5;
    case 107:
    case 108:
    case 111:
    case 112:
    case 131:
    case 132:
    case 135:
    case 136:
        return Reason == 3;
    default:
        return false;
    }
}

QString TCodeViolation::ITFReportSection() const
{
    // A kind left in EntryOffence has no effect on an offence during a match.
    if (OffenceType != cvoEntryOffence)
        return QStringLiteral("A");
    switch (EntryOffence) {
    case 1:
        return QStringLiteral("B");
    case 3:
        return QStringLiteral("C");
    case 4:
    case 6:
        return QStringLiteral("D");
    case 5:
    case 7:
        return QStringLiteral("E");
    default:
        return QStringLiteral("A");
    }
}

void TCodeViolation::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveCodeViolation);
}

void TCodeViolation::Delete()
{
    // Every occurrence goes, also one that was added past the setters.
    if (FMatch)
        FMatch->CodeViolations.RemoveAll(this);
    SetMatch(nullptr);
    if (FSubMatch)
        FSubMatch->CodeViolations.RemoveAll(this);
    SetSubMatch(nullptr);
    if (FPlayer)
        FPlayer->CodeViolations.RemoveAll(this);
    SetPlayer(nullptr);
    TTournament *t = Tournament();
    if (!t)
        return;
    // The event fires while the record still exists, but its match, sub-match and player are
    // already null. The removal after it frees the record, so it must stay the last step, and it
    // uses the local t.
    DeleteRecord(this, &TTournamentEvents::OnDeleteCodeViolation);
    t->CodeViolations->Remove(this);
}

// ---------------------------------------------------------------------------
// TCodeViolationList

namespace {

int ComparePlayerNames(const TCodeViolation *v1, const TCodeViolation *v2)
{
    const TPlayer *p1 = v1->Player();
    const TPlayer *p2 = v2->Player();
    // A violation without a player compares as one with empty names.
    if (int r = CompareText(p1 ? p1->Name : QString(), p2 ? p2->Name : QString()))
        return r;
    return CompareText(p1 ? p1->FirstName : QString(), p2 ? p2->FirstName : QString());
}

int CompareNameMatchOrder(const TCodeViolation *v1, const TCodeViolation *v2)
{
    if (int r = ComparePlayerNames(v1, v2))
        return r;
    // Two players with the same names are not told apart, so their violations mix by match ID. No
    // match counts as ID 0.
    const int m1 = v1->Match() ? v1->Match()->ID : 0;
    const int m2 = v2->Match() ? v2->Match()->ID : 0;
    if (m1 != m2)
        return m1 < m2 ? -1 : 1;
    // The two comparisons give -1, 0 or 1 without the overflow that a subtraction could cause.
    return (v1->SortOrder > v2->SortOrder) - (v1->SortOrder < v2->SortOrder);
}

} // namespace

TCodeViolation *TCodeViolationList::FindEntryOffence(const TPlayer *player, const TEvent *event) const
{
    // Null arguments are compared like any other: a null event finds the player's entry offence
    // that has no event.
    for (TCodeViolation *v : *this)
        if (v && v->Player() == player && v->Event == event && v->OffenceType == cvoEntryOffence)
            return v;
    return nullptr;
}

Currency TCodeViolationList::TotalFines() const
{
    Currency total;
    for (const TCodeViolation *v : *this)
        if (v)
            total += v->Fine;
    return total;
}

void TCodeViolationList::Sort()
{
    ListExchangeSort(*this, CompareNameMatchOrder);
}

void TCodeViolationList::SortITF()
{
    ListExchangeSort(*this, [](const TCodeViolation *v1, const TCodeViolation *v2) {
        if (int r = CompareText(v1->ITFReportSection(), v2->ITFReportSection()))
            return r;
        // Only the day counts, so violations at different times of one day go on to the name
        // order.
        const int d1 = DateOf(v1->Date);
        const int d2 = DateOf(v2->Date);
        if (d1 != d2)
            return d1 < d2 ? -1 : 1;
        return CompareNameMatchOrder(v1, v2);
    });
}
