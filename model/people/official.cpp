/*
 * Builds an official's name forms, keeps its dates filled, saves and deletes it, and finds
 * officials by name or ID. Deletion reports the record first, then clears the pointers held by
 * matches, sub-matches, assignments and code violations, and lets the collection free the object
 * last. A new type of record that points at officials needs its own clearing step before that
 * removal.
 */
#include "model/people/official.h"

#include "model/people/person_names.h"

#include "common/text_compare.h"
#include "model/draws/code_violation.h"
#include "model/draws/match.h"
#include "model/draws/match_official.h"
#include "model/draws/sub_match.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

TOfficial::TOfficial() : TOfficial(Today()) {}

// Both dates start as whole days; the setters below keep any time of day they are given.
TOfficial::TOfficial(TDateTime today) : FEndDate(DateOf(today)), FStartDate(DateOf(today)) {}

void TOfficial::SetStartDate(TDateTime value)
{
    FStartDate = value == 0 ? Today() : value;
}

void TOfficial::SetEndDate(TDateTime value)
{
    FEndDate = value == 0 ? Today() : value;
}

QString TOfficial::LFName() const
{
    return LastFirstName(Name, FirstName, MiddleName);
}

QString TOfficial::FLName() const
{
    return FirstLastName(Name, FirstName, MiddleName);
}

QString TOfficial::InitialName() const
{
    // A first name of blanks gives no letter but still earns the separator, because the test below
    // looks at the untrimmed text.
    QString s = FirstName.trimmed().left(1);
    if (!FirstName.isEmpty())
        s += QStringLiteral(". ");
    const QString middle = MiddleName.trimmed();
    if (!middle.isEmpty())
        s += middle + u' ';
    return s + Name;
}

void TOfficial::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveOfficial);
}

void TOfficial::Delete()
{
    TTournament *t = Tournament();
    if (!t)
        return;
    DeleteRecord(this, &TTournamentEvents::OnDeleteOfficial);
    // Nothing keeps pointing at the freed official.
    for (TMatch *m : *t->Matches) {
        // Two separate tests, since one official may hold both places.
        if (m->Official1() == this)
            m->SetOfficial1(nullptr);
        if (m->Official2() == this)
            m->SetOfficial2(nullptr);
    }
    for (TSubMatch *s : *t->SubMatches) {
        if (s->Official1 == this)
            s->SetOfficial1(nullptr);
        if (s->Official2 == this)
            s->SetOfficial2(nullptr);
    }
    SubMatches.Clear();
    // SetOfficial takes the assignment out of MatchOfficials, so the loop walks a copy.
    for (TMatchOfficial *mo : TMatchOfficialList(MatchOfficials))
        mo->SetOfficial(nullptr);
    for (TCodeViolation *v : *t->CodeViolations)
        if (v->Official == this)
            v->Official = nullptr;
    t->Officials->Remove(this);
}

TOfficial *TOfficials::ItemByName(const QString &lastName, const QString &firstName) const
{
    if (lastName.trimmed().isEmpty())
        return nullptr;
    for (TOfficial *o : *this)
        if (SameText(o->Name, lastName) && SameText(o->FirstName, firstName))
            return o;
    return nullptr;
}

TOfficial *TOfficials::ItemByOfficialID(const QString &officialID) const
{
    // Without this test an empty text would match the first official that has no ID.
    if (officialID.isEmpty())
        return nullptr;
    for (TOfficial *o : *this)
        if (SameText(o->OfficialID, officialID))
            return o;
    return nullptr;
}
