/*
 * Keeps a club's links to its district, players, teams and officials consistent, works out its
 * fees and coach cards, and finds clubs by text. The fees and the coach cards both start from the
 * entries of the club's Players; Teams play no part in them. Delete undoes the links in a fixed
 * order and ends by removing the club from the tournament's collection. The finders of TClubs
 * share one linear search that takes the field as a parameter.
 */
#include "model/people/club.h"

#include "common/money_sums.h"
#include "common/text_compare.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/people/district.h"
#include "model/people/official.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/schedule/event_schedule.h"
#include "model/schedule/event_schedule_block.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

void TClub::SetDistrict(TDistrict *value)
{
    // Leaves the old list before joining the new one, so the club is never in two districts.
    // Setting the same district again moves the club to the end of its list.
    if (FDistrict)
        FDistrict->Clubs.RemoveItem(this);
    FDistrict = value;
    if (FDistrict)
        FDistrict->Clubs.Add(this);
}

int TClub::GetNumCourts(int index) const
{
    return (index >= 1 && index <= 7) ? FNumCourts[static_cast<size_t>(index - 1)] : 0;
}

void TClub::SetNumCourts(int index, int value)
{
    if (index >= 1 && index <= 7)
        FNumCourts[static_cast<size_t>(index - 1)] = value;
}

QString TClub::DisplayName() const
{
    return Abbreviation.isEmpty() ? Name : Abbreviation;
}

Currency TClub::TotalFee() const
{
    if (!Tournament())
        return Currency();
    // The entries of all players go into one list, so the tournament calculates the fee over the
    // whole club at once.
    TEntryList entries;
    for (const TPlayer *p : Players)
        for (TEntry *e : p->Entries)
            entries.Add(e);
    return Tournament()->CalculateEntryFee(entries);
}

Currency TClub::AmountDue() const
{
    return SaturatingSubtract(TotalFee(), Payments.Total());
}

int TClub::JudoPlayers(const TTournamentDay *tournamentDay) const
{
    int n = 0;
    for (const TPlayer *p : Players) {
        for (const TEntry *e : p->Entries) {
            // Any missing link from entry to schedule leaves the entry out. A player with two
            // entries on the day counts twice.
            const TEvent *event = e ? e->Event() : nullptr;
            const TEventScheduleBlock *block = event ? event->Block() : nullptr;
            const TEventSchedule *schedule = block ? block->EventSchedule() : nullptr;
            if (schedule && schedule->TournamentDay == tournamentDay)
                ++n;
        }
    }
    return n;
}

int TClub::CoachCards(const TTournamentDay *tournamentDay) const
{
    const int perCoach = Tournament() ? Tournament()->PlayersPerCoach : 5;
    const int maxCoaches = Tournament() ? Tournament()->MaxCoaches : 5;
    // Adding perCoach - 1 rounds up: 12 players at 5 per coach give 16 / 5 = 3 cards, or 2 when
    // the maximum is 2.
    const int players = JudoPlayers(tournamentDay);
    // Without a sound number of players per coach there is one card per player.
    const int cards = perCoach > 0 ? (players + perCoach - 1) / perCoach : players;
    return std::min(cards, maxCoaches);
}

bool TClub::CanDelete() const
{
    return Players.Count() == 0 && Teams.Count() == 0;
}

void TClub::Save()
{
    SaveRecord(this, &TDravoTransaction::ClubListSave, &TTournamentEvents::OnSaveClub);
}

void TClub::Delete()
{
    TTournament *t = Tournament();
    if (!t)
        return;
    SetDistrict(nullptr);
    // A copy, so that the loop does not depend on what deleting a payment does to Payments.
    const TPaymentList payments = Payments;
    for (TPayment *p : payments)
        if (p)
            p->Delete();
    Payments.Clear();
    DeleteRecord(this, &TTournamentEvents::OnDeleteClub);
    // Nothing keeps pointing at the freed club.
    for (TPlayer *p : TPlayerList(Players))
        p->SetClub(nullptr);
    // Loops over a copy, as with Players, because SetClub takes the team out of the list.
    for (TPlayer *team : TPlayerList(Teams))
        team->SetClub(nullptr);
    for (TOfficial *o : *t->Officials)
        if (o->Club == this)
            o->Club = nullptr;
    ForgetSavedRecord(this, &TDravoTransaction::ClubListSave);
    // Must stay last, as it frees the club; t was fetched at the start for this reason.
    t->Clubs->Remove(this);
}

// ---------------------------------------------------------------------------

namespace {
template <typename Field>
TClub *FindClub(const TClubs &clubs, const QString &text, Field field)
{
    if (text.trimmed().isEmpty())
        return nullptr;
    // Only the blank test trims: a text with spaces around it is compared with them. Of several
    // equal clubs the first one wins.
    for (TClub *c : clubs)
        if (SameText(c->*field, text))
            return c;
    return nullptr;
}
} // namespace

TClub *TClubs::FindName(const QString &name) const
{
    return FindClub(*this, name, &TClub::Name);
}

TClub *TClubs::FindForeignID(const QString &foreignID) const
{
    return FindClub(*this, foreignID, &TClub::ForeignID);
}

TClub *TClubs::FindClubID(const QString &clubID) const
{
    return FindClub(*this, clubID, &TClub::ClubID);
}

TClub *TClubs::FindAbbreviation(const QString &abbreviation) const
{
    return FindClub(*this, abbreviation, &TClub::Abbreviation);
}
