/*
 * Finds countries by code or name and rebuilds the tournament's table from the built-in rows. The
 * finders of TCountries scan the list at each call, while TCountryIndex folds one field into a
 * hash for many lookups. InitCountries first clears the pointers into the old table, then empties
 * and refills it.
 */
#include "model/people/country.h"

#include "common/text_compare.h"
#include "model/people/club.h"
#include "model/people/official.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/country_table.h"

void TCountries::SetItem(int index, const TCountry &value)
{
    if (TCountry *c = Items(index))
        *c = value;
}

TCountry *TCountries::FindText(const QString &text, QString TCountry::*field) const
{
    if (text.trimmed().isEmpty())
        return nullptr;
    for (TCountry *c : *this)
        if (SameText(c->*field, text))
            return c;
    return nullptr;
}

TCountryIndex::TCountryIndex(const TCountries &countries, QString TCountry::*field)
{
    FItems.reserve(countries.Count());
    for (TCountry *c : countries) {
        // Find folds its text the same way, which is what makes the lookup ignore case. The index
        // holds plain pointers, so it must not be used after the table is cleared.
        const QString key = AsciiUpperCase(c->*field);
        if (!FItems.contains(key)) // the first one stays
            FItems.insert(key, c);
    }
}

TCountry *TCountryIndex::Find(const QString &text) const
{
    if (text.trimmed().isEmpty())
        return nullptr;
    // The text is not trimmed: " NED" does not find NED.
    return FItems.value(AsciiUpperCase(text), nullptr);
}

TCountry *TCountries::FindCode(const QString &countryCode) const
{
    return FindText(countryCode, &TCountry::Code);
}

TCountry *TCountries::FindDravoCode(const QString &dravoCode) const
{
    return FindText(dravoCode, &TCountry::DravoCode);
}

TCountry *TCountries::FindISOCode(const QString &isoCode) const
{
    return FindText(isoCode, &TCountry::ISOCode);
}

TCountry *TCountries::FindName(const QString &name) const
{
    return FindText(name, &TCountry::Name);
}

TCountry *AddCountry(TTournament &tournament, int ID, const QString &Name, const QString &DravoCode,
                     const QString &Code, const QString &ISOCode)
{
    TCountry *c = tournament.Countries->Add();
    c->ID = ID;
    c->Name = Name;
    c->DravoCode = DravoCode;
    c->Code = Code;
    c->ISOCode = ISOCode;
    c->ImageIndex = ID;
    return c;
}

namespace {
// The old table is freed: players, clubs and officials loaded earlier keep
// no pointer into it.
void ForgetCountries(TTournament &t)
{
    for (TPlayers *players : {t.Players.get(), t.Teams.get()})
        for (TPlayer *p : *players) {
            p->Country = nullptr;
            p->RankingCountry = nullptr;
        }
    for (TClub *c : *t.Clubs)
        c->Country = nullptr;
    for (TOfficial *o : *t.Officials)
        o->Country = nullptr;
}
} // namespace

void InitCountries(TTournament &tournament)
{
    // Has to come before Clear, which frees the countries these pointers lead to.
    ForgetCountries(tournament);
    tournament.Countries->Clear();
    // Sport and Organization select the rows, so both must be set before this call.
    for (const TCountryRow &row : BuiltInCountryRows(tournament.Sport, tournament.Organization))
        AddCountry(tournament, row.ID, row.Name, row.DravoCode, row.Code, row.ISOCode);
}
