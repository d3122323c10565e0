/*
 * Holds the behaviour of a player or team: normalising what is set, composing names, computing
 * ages and money, saving, deleting and lookup. PlayerType steers much of it: 1 is a person and 2 a
 * team, each with its own club list, tournament list, batch list and events, while other types are
 * not saved. Many results depend on settings of the tournament and fall back to a default when the
 * player has none. Deletion is the most order-sensitive part: dependent records go first, then
 * stray references, then the report, and the collection frees the object at the very end.
 */
#include "model/people/player.h"

#include "model/people/person_names.h"

#include "common/money_sums.h"
#include "common/text_compare.h"
#include "model/base/string_utils.h"
#include "model/competition/entry.h"
#include "model/competition/online_entry.h"
#include "model/competition/player_entry_form_item.h"
#include "model/competition/replacement.h"
#include "model/competition/withdrawal.h"
#include "model/draws/code_violation.h"
#include "model/draws/draw.h"
#include "model/draws/match_warning.h"
#include "model/draws/sub_match.h"
#include "model/people/club.h"
#include "model/people/payment.h"
#include "model/people/player_check.h"
#include "model/people/player_level_entry.h"
#include "model/people/player_prize_money.h"
#include "model/people/player_utr.h"
#include "model/people/player_wtn.h"
#include "model/people/ranking_entry.h"
#include "model/people/rating_entry.h"
#include "model/people/team_player.h"
#include "model/schedule/availability.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/note.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "model/tournament/tournament_message.h"
#include "model/tournament/transaction.h"
#include "model/vocabulary/organisations.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// The larger of two sizes is refused: a picture file must be smaller.
constexpr qint64 MaxPictureFileSize = 71680;
// The average length of a year with a leap day every fourth year; WholeYears divides by it.
constexpr double DaysPerYear = 365.25;

// Formats other than 1 and 2 only trim. The setters pass 0 when there is no tournament, so a name
// set before the player belongs to one keeps its case.
QString FormatByCase(const QString &value, int format)
{
    QString s = value.trimmed();
    switch (format) {
    case 1:
        return ProperCase(s);
    case 2:
        return s.toUpper();
    default:
        return s;
    }
}

// The local year. Reading the date from the clock goes through the time
// zone every time, and a load sets thousands of dates of birth: the year is
// kept with the span of the clock's time it holds for, and read again only
// outside that span.
int CurrentYear()
{
    // One set per thread, so no lock is needed. The span starts empty (0 to 0), which forces a
    // reading on the first call.
    thread_local int year = 0;
    thread_local qint64 from = 0;
    thread_local qint64 until = 0;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The test on both sides also catches a clock that was set back. The end is exclusive: the
    // first millisecond of the new year already reads again.
    if (now < from || now >= until) {
        year = QDate::currentDate().year();
        from = QDate(year, 1, 1).startOfDay().toMSecsSinceEpoch();
        until = QDate(year + 1, 1, 1).startOfDay().toMSecsSinceEpoch();
    }
    return year;
}

// Works with an average year, so the count can change a day beside the birthday: 1 January 2001 to
// 1 January 2011 is 3652 days, or 9.99 years, and gives 9. AgeAtDate compares calendar dates
// instead.
int WholeYears(TDateTime from, TDateTime to)
{
    return static_cast<int>(std::trunc((to - from) / DaysPerYear));
}

// A member ID names a file only when it is made of letters, digits, '-'
// and '_': nothing that could leave the picture folder.
bool IsSafeFileStem(const QString &s)
{
    if (s.isEmpty())
        return false;
    // Dots and slashes fail here, so neither a parent folder nor another extension can be spelled.
    // Letters and digits of any script pass.
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_'))
            return false;
    return true;
}

// Delete each record of a copy of the list, then empty the list: whatever
// each Delete unlinks, the player keeps no pointer to a freed record.
template <typename List>
void DeleteAll(List &list)
{
    // Walking the list itself would go wrong as soon as a Delete unlinks its record, as
    // TPayment::Delete does through SetPlayer.
    const List copy = list;
    for (auto *item : copy)
        if (item)
            item->Delete();
    list.Clear();
}

} // namespace

// ---------------------------------------------------------------------------

TPlayer::TPlayer()
{
    FPlayerWTN.Player = this;
    FPlayerUTR.Player = this;
}

// The club's lists are not touched: the tournament frees clubs and players
// together.
TPlayer::~TPlayer() = default;

// ---------------------------------------------------------------------------
// Setters

void TPlayer::SetName(const QString &value)
{
    Name = FormatByCase(value, Tournament() ? Tournament()->LastNameFormat : 0);
}

void TPlayer::SetFirstName(const QString &value)
{
    FirstName = FormatByCase(value, Tournament() ? Tournament()->FirstNameFormat : 0);
}

void TPlayer::SetMiddleName(const QString &value)
{
    MiddleName = value.trimmed();
}

void TPlayer::SetMemberID(const QString &value)
{
    MemberID = value.trimmed();
}

// Gives code outside this unit the cached year, which can be passed to the SetDateOfBirth that
// takes the year.
int CurrentLocalYear()
{
    return CurrentYear();
}

void TPlayer::SetDateOfBirth(TDateTime value)
{
    // A zero date returns before the year is looked at, so the clock is not read for it.
    SetDateOfBirth(value, value == 0 ? 0 : CurrentYear());
}

namespace {

// Dates of the years 1 to 9999 by their day numbers (days since
// 1899-12-30) and back, Gregorian as QDate counts them there, without the
// calendar's calls: a load sets thousands of dates of birth.
constexpr int FirstDay = -693593; // 0001-01-01
constexpr int LastDay = 2958465;  // 9999-12-31

// Counts in years that begin on 1 March, so the leap day falls at the end of a year and needs no
// special case. Day 0 gives z 693899, era 4, doe 109511, yoe 299, doy 304 and mp 9, which is 30
// December 1899.
void DayToDate(int dayNumber, int &year, int &month, int &day)
{
    const int z = dayNumber + 693899; // days since 0000-03-01
    // 400 Gregorian years have 146097 days, so doe runs from 0 to 146096 within its era.
    const int era = z / 146097;       // (z > 0 here)
    const int doe = z - era * 146097;
    // Takes out the leap days passed so far, puts back those skipped at centuries, and then
    // divides by plain years; yoe runs from 0 to 399.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Five months from March on have 153 days (31, 30, 31, 30, 31), a pattern that repeats from
    // August. The formula turns the day of the year into a month, with 0 for March and 11 for
    // February.
    const int mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next calendar year.
    year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

// The day number of a date of the years 1 to 9999; false for none.
bool DateToDay(int year, int month, int day, int &number)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month is tested before it indexes the table; the order of these conditions keeps the
    // index within 0 to 11.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > days[month - 1] + (month == 2 && leap ? 1 : 0))
        return false;
    // The reverse of DayToDate, with the same March-based years. For 30 December 1899 it finds era
    // 4, yoe 299 and doy 304, and so number 0.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = y / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    number = era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 693899;
    return true;
}

} // namespace

// A year after currentYear is taken to be one century too late: with 2030 as the current year,
// 2065 becomes 1965 while 2030 stays. The shift is made once, so a year far ahead can remain in
// the future. The time of day is dropped.
void TPlayer::SetDateOfBirth(TDateTime value, int currentYear)
{
    if (value == 0) {
        DateOfBirth = 0;
        return;
    }
    // (What the calendar's way below gives, by day numbers.)
    if (const int number = DateOf(value); number >= FirstDay && number <= LastDay) {
        int year = 0, month = 0, day = 0;
        DayToDate(number, year, month, day);
        if (year > currentYear) {
            // 29 February 2064 moves to 1964, also a leap year. 29 February 2400 would land in
            // 2300, which has no such day, so DateToDay refuses it and the date is kept as given.
            if (int moved = 0; DateToDay(year - 100, month, day, moved)) {
                DateOfBirth = moved;
                return;
            }
        }
        DateOfBirth = number;
        return;
    }
    // Day numbers outside the years 1 to 9999 are left to the general calendar functions, under
    // the same rule.
    int year = 0, month = 0, day = 0;
    DecodeDate(value, year, month, day);
    if (year > currentYear) {
        TDateTime moved = 0;
        // 29 February of a year that is no leap year stays as given.
        if (TryEncodeDate(year - 100, month, day, moved)) {
            DateOfBirth = moved;
            return;
        }
    }
    DateOfBirth = EncodeDate(year, month, day);
}

// A person stands in the club's Players and a team in its Teams; for other types just the pointer
// is written. The list is picked by the present PlayerType, so the type has to be right before a
// club is set: changing it afterwards would make the next call search the wrong list. RemoveAll
// also clears doubled occurrences.
void TPlayer::SetClub(TClub *value)
{
    if (PlayerType == 1 || PlayerType == 2) {
        if (FClub)
            (PlayerType == 1 ? FClub->Players : FClub->Teams).RemoveAll(this);
        FClub = value;
        if (FClub)
            (PlayerType == 1 ? FClub->Players : FClub->Teams).Add(this);
        return;
    }
    FClub = value;
}

// ---------------------------------------------------------------------------
// Names

QString TPlayer::AsianName() const
{
    QString s = Name.trimmed();
    if (!FirstName.isEmpty())
        s += u' ' + FirstName;
    const QString middle = MiddleName.trimmed();
    if (!middle.isEmpty())
        s += u' ' + middle;
    return s;
}

QString TPlayer::LFName() const
{
    // An Asian name has one order, last name first without a comma, so LFName and FLName agree for
    // such players.
    if (HasAsianName)
        return AsianName();
    return LastFirstName(Name, FirstName, MiddleName);
}

QString TPlayer::FLName() const
{
    if (HasAsianName)
        return AsianName();
    return FirstLastName(Name, FirstName, MiddleName);
}

QString TPlayer::FormatName() const
{
    // Without a tournament the last name comes first. A format other than 0 and 1 yields an empty
    // text, here and in InitialName.
    const int format = Tournament() ? Tournament()->PlayerNameFormat : 0;
    switch (format) {
    case 0:
        return LFName();
    case 1:
        return FLName();
    default:
        return QString();
    }
}

// For Piet van Jansen, format 0 gives "Jansen, P van" and format 1 gives "P. van Jansen". An Asian
// name puts the initial after the last name and leaves the middle name out.
QString TPlayer::InitialName() const
{
    const QString first = FirstName.trimmed();
    const QString middle = MiddleName.trimmed();
    if (HasAsianName) {
        QString s = Name + u' ' + first.left(1);
        if (!FirstName.isEmpty())
            s += QStringLiteral(". ");
        return s;
    }
    const int format = Tournament() ? Tournament()->PlayerNameFormat : 0;
    if (format == 0) {
        QString s = Name.trimmed();
        if (!FirstName.isEmpty())
            s += QStringLiteral(", ") + first.left(1);
        if (!middle.isEmpty())
            s += u' ' + middle;
        return s;
    }
    if (format == 1) {
        QString s = first.left(1);
        if (!FirstName.isEmpty())
            s += QStringLiteral(". ");
        if (!middle.isEmpty())
            s += middle + u' ';
        return (s + Name).trimmed();
    }
    return QString();
}

// Piet van Jansen becomes "PvJ"; an Asian name gives the last name's letter first and skips the
// middle name.
QString TPlayer::Initials() const
{
    const QString first = FirstName.trimmed().left(1);
    const QString last = Name.trimmed().left(1);
    if (HasAsianName)
        return last + first;
    return first + MiddleName.trimmed().left(1) + last;
}

QString TPlayer::AsLabel() const
{
    const QString crlf = QStringLiteral("\r\n");
    QString s = FLName() + crlf + Address + crlf;
    // The second and third address lines vanish when blank, whereas the first keeps its line even
    // when empty.
    if (!Address2.trimmed().isEmpty())
        s += Address2 + crlf;
    if (!Address3.trimmed().isEmpty())
        s += Address3 + crlf;
    // This organisation's labels put city, state and postal code on separate lines and end without
    // a line break. Others have postal code and city together on one closed line.
    if (Tournament() && Tournament()->Organization == OrganisationCounties) {
        s += City + crlf;
        if (!State.trimmed().isEmpty())
            s += State + crlf;
        return s + PostalCode;
    }
    return s + PostalCode + u' ' + City + crlf;
}

// Reads the digits at the very end of the name: "Utrecht 12" gives 12, "Utrecht 2B" gives 0. A
// number too large for an int also gives 0, the same answer as for no number.
int TPlayer::FindTeamNr() const
{
    qsizetype start = Name.size();
    while (start > 0 && Name[start - 1] >= u'0' && Name[start - 1] <= u'9')
        --start;
    if (start == Name.size())
        return 0;
    bool ok = false;
    const int nr = Name.mid(start).toInt(&ok);
    return ok ? nr : 0;
}

// ---------------------------------------------------------------------------
// Ages

int TPlayer::Age() const
{
    // Zero stands for no date of birth, and dates before 30 December 1899 have negative day
    // numbers; both give age 0.
    if (DateOfBirth <= 0)
        return 0;
    return WholeYears(DateOfBirth, Now());
}

int TPlayer::AgeAtDate(TDateTime aDate) const
{
    int by = 0, bm = 0, bd = 0, y = 0, m = 0, d = 0;
    DecodeDate(DateOfBirth, by, bm, bd);
    DecodeDate(aDate, y, m, d);
    int age = y - by;
    // One year less while the birthday is still to come in that year: born on 15 June 2010, the
    // age is 13 on 14 June 2024 and 14 a day later.
    if (m < bm || (m == bm && d < bd))
        --age;
    return age;
}

// The age reached by the end of the year in which the last listed tournament day falls, or of the
// current year when there are no days. As 31 December is never before a birthday, this is the
// difference of the years: born in 2011 and a last day in 2025 give 14.
int TPlayer::SeasonAge() const
{
    int year = CurrentYear();
    if (Tournament() && Tournament()->TournamentDays->Count() > 0) {
        const TTournamentDays &days = *Tournament()->TournamentDays;
        int m = 0, d = 0;
        DecodeDate(days.Items(days.Count() - 1)->Date, year, m, d);
    }
    return AgeAtDate(EncodeDate(year, 12, 31));
}

int TPlayer::ITFAge() const
{
    // The count is tested before the first day is read below. Zero also stands for an unknown age.
    if (!Tournament() || Tournament()->TournamentDays->Count() == 0 || DateOfBirth == 0)
        return 0;
    TDateTime reference = Tournament()->TournamentDays->Items(0)->Date;
    // Men and women can have their own start of the main draw, which goes before the first
    // tournament day. Other gender codes keep that first day.
    if (Gender == 1 || Gender == 2) {
        const TTournamentInformation *info =
            Gender == 1 ? Tournament()->MensInformation : Tournament()->WomensInformation;
        // Without that information the first day stands in for it.
        if (info && info->MainDrawStart != 0)
            reference = info->MainDrawStart;
    }
    return WholeYears(DateOfBirth, reference);
}

// ---------------------------------------------------------------------------
// Money

Currency TPlayer::TotalFee() const
{
    // Without a tournament there are no fee rules, so the fee is zero and AmountDue subtracts from
    // that.
    if (!Tournament())
        return Currency();
    return Tournament()->CalculateFee(Entries, PlayerEntryFormItems);
}

Currency TPlayer::AmountDue() const
{
    return AmountDueWithDiscount(Discount);
}

Currency TPlayer::AmountDueWithDiscount(Currency ADiscount) const
{
    // Fee less payments less discount: 50, 30 and 5 leave 15. Overpayment gives a negative amount,
    // and extreme values stop at the limit of Currency. The discount is a parameter, so another
    // one can be tried without changing the player.
    return SaturatingSubtract(SaturatingSubtract(TotalFee(), Payments.Total()), ADiscount);
}

bool TPlayer::OwesMoney() const
{
    // Strictly more than zero: a player who has paid exactly, or too much, owes nothing.
    return AmountDue() > Currency();
}

// ---------------------------------------------------------------------------
// Entries and matches

int TPlayer::EventsPlayed() const
{
    // Counts entries that have at least one match, so an entry that was never drawn does not
    // count. Null items are skipped.
    return static_cast<int>(
        std::count_if(Entries.begin(), Entries.end(), [](const TEntry *e) { return e && e->Matches.Count() > 0; }));
}

bool TPlayer::HasMatches() const
{
    return EventsPlayed() > 0;
}

bool TPlayer::CanDelete() const
{
    // Matches are reached through the entries but rubbers through the player's own list, so both
    // are tested. Delete does not ask this itself.
    return !HasMatches() && SubMatches.Count() == 0;
}

// ---------------------------------------------------------------------------
// Tournament lists and persistence

void TPlayer::CopyToPlayersList()
{
    // Save comes through here each time, and the Contains test keeps the player from being listed
    // twice.
    if (PlayerType == 1 && Tournament() && !Tournament()->PlayersList.Contains(this))
        Tournament()->PlayersList.Add(this);
}

void TPlayer::CopyToTeamsList()
{
    if (PlayerType == 2 && Tournament() && !Tournament()->TeamsList.Contains(this))
        Tournament()->TeamsList.Add(this);
}

void TPlayer::Save()
{
    TTournament *t = Tournament();
    if (!t || (PlayerType != 1 && PlayerType != 2))
        return;
    const bool person = PlayerType == 1;
    if (person)
        CopyToPlayersList();
    else
        CopyToTeamsList();
    // With Once, repeated saves within an open batch leave a single occurrence, unlike payments,
    // which are added again on each save.
    if (person)
        SaveRecord(this, &TDravoTransaction::PlayerListSave, &TTournamentEvents::OnSavePlayer, TBatchAdd::Once);
    else
        SaveRecord(this, &TDravoTransaction::TeamListSave, &TTournamentEvents::OnSaveTeam, TBatchAdd::Once);
}

// Works from the outside in. Records that belong to the player are deleted, shared ones only lose
// their reference, and the player is reported and freed last. Each loop over the tournament's
// collections catches pointers that the player's own lists do not show. A new kind of record that
// points at players needs a step here, before the removal at the end.
void TPlayer::Delete()
{
    TTournament *t = Tournament();
    if (!t)
        return;

    // Done while PlayerType still tells which of the club's lists holds the player.
    SetClub(nullptr);

    DeleteAll(RankingEntries);
    DeleteAll(PlayerLevelEntries);
    DeleteAll(RatingEntries);
    FPlayerWTN.Delete();
    FPlayerUTR.Delete();

    DeleteAll(PlayerEntryFormItems);
    DeleteAll(TournamentMessages);
    DeleteAll(CodeViolations);
    DeleteAll(PlayerPrizeMoneys);
    DeleteAll(Withdrawals);
    DeleteAll(MatchWarnings);
    DeleteAll(Payments);

    // A single's entry goes; in a pair the partner stays as the only player.
    const TEntryList entries = Entries;
    // Deleting an entry or changing its players can alter Entries, so the loop walks the copy.
    for (TEntry *e : entries) {
        if (!e)
            continue;
        if (!e->Player2()) {
            e->Delete();
        } else if (e->Player1() == this) {
            // The partner moves up to first place because an empty Player2 is what marks an entry
            // as a single, as the test above shows. It is read before any setter runs, and the
            // changed entry is then saved.
            TPlayer *partner = e->Player2();
            e->SetPlayer1(nullptr);
            e->SetPlayer1(partner);
            e->SetPlayer2(nullptr);
            e->Save();
        } else if (e->Player2() == this) {
            e->SetPlayer2(nullptr);
            e->Save();
        }
    }
    Entries.Clear();

    DeleteAll(OnlineEntries);
    DeleteAll(TeamPlayers);
    const TAvailabilityList availability = Availability;
    for (TAvailability *a : availability) {
        // Unlinked before its Delete, so Availability is empty after the loop without a separate
        // Clear; null items leave the same way.
        Availability.RemoveAll(a);
        if (a)
            a->Delete();
    }

    // No replacement names this player; each changed one is saved once.
    for (TReplacement *r : *t->Replacements) {
        bool changed = false;
        // The fields are visited by address so that the matching ones can be emptied in place; one
        // player may stand in several of them.
        for (TPlayer **p : {&r->Player1, &r->Player2, &r->Replacing1, &r->Replacing2}) {
            if (*p == this) {
                *p = nullptr;
                changed = true;
            }
        }
        if (changed)
            r->Save();
    }

    // No draw keeps this player as a representative; each changed draw is
    // saved once.
    for (TDraw *d : *t->Draws) {
        bool changed = false;
        for (TPlayer **r : {&d->Representative1, &d->Representative2}) {
            if (*r == this) {
                *r = nullptr;
                changed = true;
            }
        }
        if (changed)
            d->Save();
    }

    // Rubbers point at their players: none may keep pointing at this one.
    for (TSubMatch *s : *t->SubMatches) {
        // These six pointers are cleared in memory, without a Save for the rubber.
        for (TPlayer **p : {&s->Team1Player1, &s->Team1Player2, &s->Team1Player3, &s->Team2Player1, &s->Team2Player2,
                            &s->Team2Player3})
            if (*p == this)
                *p = nullptr;
    }
    SubMatches.Clear();
    for (TTeamPlayer *tp : *t->TeamPlayers)
        if (tp->WithDrawalReplacedByPlayer == this)
            tp->WithDrawalReplacedByPlayer = nullptr;
    for (TNote *n : *t->Notes)
        if (n->Player == this)
            n->Player = nullptr;
    for (TPlayerCheck *c : *t->PlayerCheckList)
        if (c->Player == this)
            c->Player = nullptr;
    // Records that name the player without standing in its lists.
    for (TPayment *pay : *t->Payments)
        if (pay->Player() == this)
            pay->SetPlayer(nullptr);
    for (TMatchWarning *w : *t->MatchWarnings)
        if (w->Player() == this)
            w->SetPlayer(nullptr);
    for (TPlayerEntryFormItem *answer : *t->PlayerEntryFormItems)
        if (answer->Player() == this)
            answer->SetPlayer(nullptr);
    for (TCodeViolation *v : *t->CodeViolations)
        if (v->Player() == this)
            v->SetPlayer(nullptr);
    for (TPlayerPrizeMoney *row : *t->PlayerPrizeMoneys)
        if (row->Player() == this)
            row->SetPlayer(nullptr);

    const bool person = PlayerType == 1;
    // Both lists are swept whatever the present type, so no pointer survives from a time when the
    // type was different.
    t->PlayersList.RemoveAll(this);
    t->TeamsList.RemoveAll(this);
    // The batch keeps no pointer to a freed player, whatever its type.
    ForgetSavedRecord(this, &TDravoTransaction::PlayerListSave);
    ForgetSavedRecord(this, &TDravoTransaction::TeamListSave);
    // Reported after the dependent records and while the object still exists, since the call is
    // handed the player itself. Types other than 1 and 2 go without a report.
    if (person)
        DeleteRecord(this, &TDravoTransaction::PlayerListDelete, &TTournamentEvents::OnDeletePlayer);
    else if (PlayerType == 2)
        DeleteRecord(this, &TDravoTransaction::TeamListDelete, &TTournamentEvents::OnDeleteTeam);

    // Messages that name the player without being in its own list. Counting down keeps the index
    // right when a deleted message leaves the collection.
    for (int i = t->TournamentMessages->Count() - 1; i >= 0; --i) {
        TTournamentMessage *m = t->TournamentMessages->Items(i);
        if (m && m->Player() == this)
            m->Delete();
    }

    // The queues have to let go of the pointer before the next step frees it.
    ReleaseFromQueues(t->QueueRelease.ReleasePlayer, this);
    // The player stands in one of two collections; Teams is tried when Players does not have it.
    // The object is gone afterwards, so nothing may follow.
    if (!t->Players->Remove(this))
        t->Teams->Remove(this);
}

// ---------------------------------------------------------------------------
// Other

void TPlayer::LoadPicture()
{
    // Whenever a check fails the method returns early and the present Picture stays as it was.
    const QString memberID = MemberID.trimmed();
    if (!Tournament() || !IsSafeFileStem(memberID) || Tournament()->PictureDir.trimmed().isEmpty())
        return;
    const QDir folder(Tournament()->PictureDir);
    const QFileInfo info(folder.filePath(memberID + QStringLiteral(".jpg")));
    // The file itself must lie in the picture folder (no link out of it).
    const QString canonicalFolder = folder.canonicalPath();
    // Resolves links, and is empty when the file does not exist. Comparing the resolved folder
    // with the picture folder refuses a link that leads elsewhere.
    const QString canonicalFile = info.canonicalFilePath();
    if (canonicalFolder.isEmpty() || canonicalFile.isEmpty() || !info.isFile() ||
        QFileInfo(canonicalFile).absolutePath() != canonicalFolder)
        return;
    if (info.size() >= MaxPictureFileSize)
        return;
    QFile file(canonicalFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The file can grow after its size was tested, so the read is bounded too, and a result that
    // fills the bound is refused as too large.
    const QByteArray data = file.read(MaxPictureFileSize);
    if (data.isEmpty() || data.size() >= MaxPictureFileSize || file.error() != QFileDevice::NoError)
        return;
    Picture.Data = data;
    Picture.Format = QStringLiteral("jpg");
}

// The whole minutes of rest still due, rounded down. Off court at 10:00 with a break of 30, a
// player has 17 minutes left at 10:12:30; in the last minute and after the break the answer is 0.
int TPlayer::BreakTime(TDateTime now) const
{
    const int breakMinutes = Tournament() ? Tournament()->PlayerBreakTime : 30;
    // Counted in whole milliseconds, and widened to 64 bits before the multiplication so that a
    // long break cannot overflow an int.
    const int64_t end = ToMSecs(LastTimeOnCourt) + int64_t(breakMinutes) * 60000;
    const int64_t nowMSecs = ToMSecs(now);
    return nowMSecs < end ? static_cast<int>((end - nowMSecs) / 60000) : 0;
}

// ---------------------------------------------------------------------------
// TPlayers

TPlayer *TPlayers::Add()
{
    TPlayer *p = TRecordCollection<TPlayer>::Add();
    // The flag is set at creation, so the name methods use the right order from the start.
    if (Tournament() && Tournament()->Organization == OrganisationAsianNames)
        p->HasAsianName = true;
    return p;
}

// Tries a binary search first, which finds a player quickly when the list is in ascending order of
// ID. ID 0 means none and is never looked up.
TPlayer *TPlayers::ItemByID(int id) const
{
    if (id == 0)
        return nullptr;
    int low = 0, high = Count() - 1;
    while (low <= high) {
        // For 0 and 3 the middle is 2, for 2 and 3 it is also 2. With equal IDs in the list this
        // rounding decides which player is found, and that need not be the first.
        const int sum = low + high;
        // The middle rounded to the nearest, halves to even.
        const int mid = (sum % 2 == 0) ? sum / 2 : ((sum / 2) % 2 == 0 ? sum / 2 : sum / 2 + 1);
        TPlayer *p = Items(mid);
        if (p->ID == id)
            return p;
        if (p->ID < id)
            low = mid + 1;
        else
            high = mid - 1;
    }
    // A miss above proves nothing when the list is out of order, so the whole list is read; an
    // absent ID costs this scan each time.
    for (TPlayer *p : *this)
        if (p->ID == id)
            return p;
    return nullptr;
}

TPlayer *TPlayers::ItemByMemberID(const QString &memberID) const
{
    // Without this test a blank text could match a player who has no member ID. The text is
    // compared as given, and SetMemberID stores trimmed IDs, so callers should pass a trimmed one.
    if (memberID.trimmed().isEmpty())
        return nullptr;
    for (TPlayer *p : *this)
        if (SameText(p->MemberID, memberID))
            return p;
    return nullptr;
}

TPlayer *TPlayers::ItemByForeignID(const QString &foreignID) const
{
    if (foreignID.trimmed().isEmpty())
        return nullptr;
    for (TPlayer *p : *this)
        if (SameText(p->ForeignID, foreignID))
            return p;
    return nullptr;
}

TPlayer *TPlayers::ItemByOnlineEntrantID(int onlineEntrantID) const
{
    // Zero marks players without an online entrant, so it must not match them.
    if (onlineEntrantID == 0)
        return nullptr;
    for (TPlayer *p : *this)
        if (p->OnlineEntrantID == onlineEntrantID)
            return p;
    return nullptr;
}

TPlayer *TPlayers::ItemByName(const QString &lastName, const QString &firstName, const QString &middleName) const
{
    if (lastName.trimmed().isEmpty())
        return nullptr;
    // All three parts have to agree, without regard to case: an empty middle name finds just
    // players who have none. Among namesakes the first in the list wins.
    for (TPlayer *p : *this)
        if (SameText(p->Name, lastName) && SameText(p->FirstName, firstName) && SameText(p->MiddleName, middleName))
            return p;
    return nullptr;
}

TPlayer *TPlayers::ItemByNameEvent(const QString &lastName, const QString &firstName, const QString &middleName,
                                   const TEvent *event) const
{
    if (lastName.trimmed().isEmpty())
        return nullptr;
    // A namesake who is not entered in the event is passed over and the search goes on, so this
    // can find a player whom ItemByName would hide behind an earlier one.
    for (TPlayer *p : *this)
        if (SameText(p->Name, lastName) && SameText(p->FirstName, firstName) && SameText(p->MiddleName, middleName) &&
            p->Entries.FindEvent(event))
            return p;
    return nullptr;
}
