/*
 * Turns a fixture template into numbers, rounds, locations and play times for the matches of a
 * draw. Execute finds the match of each template row by its planning number, copies the row to it
 * and its mirror match, then dates both from the fixture item of the same round, optionally moved
 * to the home team's own day and time. The rest keeps fixtures and their items linked and deletes
 * them in an order that leaves no draw pointing at a removed fixture.
 */
#include "model/competition/fixture.h"

#include "common/text_compare.h"
#include "model/competition/fixture_item.h"
#include "model/competition/fixture_template.h"
#include "model/competition/fixture_template_item.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/draw_types.h"

#include <QDate>
#include <cmath>

namespace {

// Pools in which a pairing meets more than once in the same direction:
// each repetition has its own planning number.
bool RepeatsPairings(int drawType)
{
    switch (drawType) {
    case DrawTypeRoundRobin3Times:
    case DrawTypeRoundRobin4Times:
    case DrawTypeRoundRobin5Times:
    case DrawTypeRoundRobin6Times:
        return true;
    default:
        return false;
    }
}

double DatePart(TDateTime value)
{
    // A TDateTime counts days, with the time as the fraction: 45000.75 splits into day 45000 and
    // 0.75, which is 18:00.
    return std::floor(value);
}

double TimePart(TDateTime value)
{
    return value - std::floor(value);
}

void TakeRow(TMatch *match, const TFixtureTemplateRow &row, bool reversed)
{
    // Clears any earlier time, so a match whose round has no fixture item ends up without one.
    match->SetPlayTime(0);
    match->Stage = row.Stage;
    match->matchNr = row.MatchNr;
    match->FixtureMatchNr = row.MatchNr;
    match->TeamLocation = row.Location;
    match->RoundNr = row.Round;
    match->ReverseHomeAway = reversed;
}

} // namespace

std::vector<TFixtureTemplateRow> TFixture::TemplateRows(const TFixtureTemplate *fixtureTemplate)
{
    std::vector<TFixtureTemplateRow> rows;
    if (!fixtureTemplate)
        return rows;
    rows.reserve(size_t(fixtureTemplate->FixtureTemplateItems.Count()));
    // The template's order is kept, since Execute counts earlier rows to number repeated pairings.
    for (const TFixtureTemplateItem *item : fixtureTemplate->FixtureTemplateItems) {
        if (!item)
            continue;
        TFixtureTemplateRow row;
        row.Team1 = item->Team1;
        row.Team2 = item->Team2;
        row.Round = item->Round;
        row.MatchNr = item->matchNr;
        row.Stage = item->Stage;
        row.Location = item->Location;
        rows.push_back(row);
    }
    return rows;
}

void TFixture::Execute(TDraw *draw)
{
    if (!draw || !draw->Fixture)
        return;
    Execute(draw, TemplateRows(draw->Fixture->FixtureTemplate));
}

void TFixture::Execute(TDraw *draw, const std::vector<TFixtureTemplateRow> &rows)
{
    if (!draw)
        return;
    const TFixture *fixture = draw->Fixture;
    if (!fixture || !fixture->FixtureTemplate)
        return;
    const bool repeats = RepeatsPairings(draw->DrawType);
    for (size_t r = 0; r < rows.size(); ++r) {
        const TFixtureTemplateRow &row = rows[r];
        // Team 3 against team 5 gives 3005.
        int planning = row.Team1 * 1000 + row.Team2;
        if (repeats) {
            int k = 0;
            for (size_t e = 0; e < r; ++e)
                if (rows[e].Team1 == row.Team1 && rows[e].Team2 == row.Team2)
                    ++k;
            // Each earlier row with the same teams in the same direction shifts the number by
            // DrawSize. In a draw of 6 the second 3 against 5 has k = 1 and gets 5 + 6 + 3000 =
            // 3011.
            planning = row.Team2 + k * draw->DrawSize + row.Team1 * 1000;
        }
        TMatch *match = draw->Matches.ItemByDrawPlanning(draw->ID, planning);
        if (!match)
            continue;
        TMatch *mirror = match->GetReverseMatch();
        TakeRow(match, row, false);
        // When the mirror is the match itself, a second call would wrongly mark it as reversed.
        if (mirror && mirror != match)
            TakeRow(mirror, row, true);

        const TPlayer *home = match->Player1();
        const bool homeDay = DateSetting == FixtureSettingFromHomeTeam && home;
        // The loop does not stop at a hit, so if several items carry the same round the last one
        // sets the time.
        for (const TFixtureItem *item : fixture->FixtureItems) {
            if (!item || item->Round != row.Round)
                continue;
            double date = DatePart(item->PlayTime);
            double time = TimePart(item->PlayTime);
            if (homeDay) {
                // Monday 1 .. Sunday 7; a team without a day of its own (0)
                // plays on the round's date.
                const int teamDay = home->DayOfWeek;
                // Moves the date within its Monday to Sunday week: from a Saturday (6), team day 3
                // gives -3, the Wednesday before, and team day 7 gives +1, the Sunday after.
                if (teamDay >= 1 && teamDay <= 7)
                    date += teamDay - ToQDate(item->PlayTime).dayOfWeek();
                // The home team's time is used just when the date setting follows the home team
                // too.
                if (TimeSetting == FixtureSettingFromHomeTeam)
                    time = TimePart(home->PlanTime);
            }
            match->SetPlayTime(date + time);
            if (mirror && mirror != match)
                mirror->SetPlayTime(date + time);
        }
    }
    // Comes after the loop, when the rows' round numbers have been written to the matches.
    draw->InitRoundNames();
    if (TTournament *t = draw->Tournament())
        t->ClassifyMatches(draw->Matches);
}

void TFixture::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveFixture);
}

void TFixture::Delete()
{
    // Each item's Delete takes it off this list, which is what moves the loop on. An item that
    // belongs to another fixture would not do so and would keep the loop running, hence the
    // separate removal.
    while (TFixtureItem *item = FixtureItems.First()) {
        if (item->Fixture() != this) {
            FixtureItems.RemoveAll(item); // listed past its setter
            continue;
        }
        item->Delete();
    }
    FixtureTemplate = nullptr;
    TTournament *t = Tournament();
    if (!t)
        return;
    // Draws are detached and saved while the fixture still exists, because removing it from the
    // collection afterwards would leave them with a dangling pointer.
    for (TDraw *d : *t->Draws) {
        if (d->Fixture == this) {
            d->Fixture = nullptr;
            d->Save();
        }
    }
    DeleteRecord(this, &TTournamentEvents::OnDeleteFixture);
    t->Fixtures->Remove(this);
}

TFixture *TFixtures::FindName(const QString &name) const
{
    // A blank name finds nothing, even if some fixture has no name. Trimming serves this test
    // alone; the comparison uses the name as given.
    if (name.trimmed().isEmpty())
        return nullptr;
    return FindIf([&](const TFixture *f) { return SameText(f->Name, name); });
}

void TFixtureItem::SetFixture(TFixture *value)
{
    if (FFixture)
        FFixture->FixtureItems.Remove(this);
    FFixture = value;
    if (FFixture)
        FFixture->FixtureItems.Add(this);
}

void TFixtureItem::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveFixtureItem);
}

void TFixtureItem::Delete()
{
    // Must come first, also when there is no tournament: TFixture::Delete depends on the item
    // leaving its list.
    SetFixture(nullptr);
    TTournament *t = Tournament();
    if (!t)
        return;
    DeleteRecord(this, &TTournamentEvents::OnDeleteFixtureItem);
    t->FixtureItems->Remove(this);
}
