// The player's list columns: the text (and for the ranking columns the
// number) of a column chosen by its ID, as the player lists, the entry
// lists, the reports and the weigh-in show them.

#include "model/people/player.h"

#include "model/base/availability_bits.h"
#include "model/base/date_texts.h"
#include "model/base/utils.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/people/club.h"
#include "model/people/country.h"
#include "model/people/district.h"
#include "model/people/para_class.h"
#include "model/people/player_level.h"
#include "model/people/ranking_entry.h"
#include "model/people/team_player.h"
#include "model/schedule/availability.h"
#include "model/schedule/location.h"
#include "model/schedule/tournament_day.h"
#include "model/schedule/tournament_time.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/code_texts.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

namespace {

// Two switches keyed by column ID turn a player's state into list cells. GetStringValue reads
// plain fields directly and calls the player's other queries for fees, ratings, levels and flags,
// while the small helpers here turn a zero number or a null pointer into a blank cell. For the
// ranking columns it takes the number from GetIntegerValue, so the text and the number of such a
// column agree. NotAvailablePercentage makes its own pass over the tournament days and supplies
// column 43. No text is cached: each call works its value out again.
QString NonZero(int value)
{
    return value != 0 ? QString::number(value) : QString();
}

// Follows the default locale, so the text differs between systems and is for display, not for
// parsing. It has no test for 0 (not given); the callers make that test first.
QString ShortDate(TDateTime value)
{
    return QLocale().toString(ToQDate(value), QLocale::ShortFormat);
}

QString LevelName(const TPlayerLevel *level)
{
    return level ? level->Name : QString();
}

QString LocationName(const TLocation *location)
{
    return location ? location->Name : QString();
}

// Only a missing entry is blank. An entry whose rank is 0 shows "0", unlike the columns that go
// through NonZero.
QString RankOf(const TRankingEntry *entry)
{
    return entry ? QString::number(entry->Rank) : QString();
}

} // namespace

// Counts slots rather than hours, so a short slot weighs as much as a long one. A day without an
// availability record still adds its slots to the total, as available ones.
int TPlayer::NotAvailablePercentage(bool fromToday) const
{
    const TTournament *t = Tournament();
    if (!t)
        return 100;
    const int today = DateOf(Now());
    int counted = 0;
    int unavailable = 0;
    for (const TTournamentDay *day : *t->TournamentDays) {
        // Both sides are cut to whole days, so today counts in full, including slots whose time
        // has already passed.
        if (fromToday && DateOf(day->Date) < today)
            continue;
        // May be null, which the slot loop tests again for each slot. With a record,
        // SetConvertedBits runs before that loop because the loop reads ConvertedBits.
        TAvailability *a = Availability.ItemByDate(day->Date);
        if (a)
            a->SetConvertedBits(false);
        for (int j = 0; j < day->TournamentTimes.Count(); ++j) {
            // A slot with time 0 is left out of both counts, but j still moves on, since the bit
            // number is the slot's position in the day. With times 0, 09:00 and 10:00, bits 1 and
            // 2 are tested and counted grows by 2.
            if (day->TournamentTimes.Items(j)->Time == 0)
                continue;
            ++counted;
            if (a && TestAvailabilityBit(a->ConvertedBits, j))
                ++unavailable;
        }
    }
    if (counted == 0)
        return 100;
    // The 100.0 forces a floating-point division: 1 of 3 slots gives 33.33 and so 33. The return
    // above keeps counted from being 0 here.
    return static_cast<int>(RoundHalfEven(unavailable * 100.0 / counted));
}

int TPlayer::GetIntegerValue(int value) const
{
    switch (value) {
    case 1:
        return ID;
    case 23:
    case 24:
    case 25:
        return Ranking1;
    case 45:
        return BackNr;
    case 55:
        return Ranking12;
    case 56:
        return Ranking14;
    case 57:
        return Ranking16;
    case 58:
        return Ranking18;
    case 96:
        return TeamPlayers.Count();
    default:
        return 0;
    }
}

// Not const because column 99 reorders Entries. The tournament may be null; the columns that use
// it here test for that.
QString TPlayer::GetStringValue(int value)
{
    const TTournament *t = Tournament();
    switch (value) {
    case 1:
        return QString::number(ID);
    case 2:
        return FormatName();
    case 3:
        return Address;
    case 4:
        return PostalCode;
    case 5:
    case 6:
        return value == 5 ? City : State;
    case 7:
        return Country ? Country->Name : QString();
    case 8:
        return PhoneHome;
    case 9:
        return PhoneOffice;
    case 10:
        return Mobile;
    case 11:
        return Email;
    case 12:
        return DateOfBirth != 0 ? ShortDate(DateOfBirth) : QString();
    case 13:
        return GenderAbbreviation(Gender);
    case 14:
        return MemberID;
    case 15:
        return FClub ? FClub->Name : QString();
    case 16:
        return FClub && FClub->District() ? FClub->District()->Code : QString();
    case 17:
    case 18:
    case 19:
        // The column ID gives the match type: 17, 18 and 19 become 1 singles, 2 doubles and 3
        // mixed, all for level type 1.
        return LevelName(FindPlayerLevel(1, value - 16));
    case 20:
        return Rating1AsString();
    case 21:
        return Rating2AsString();
    case 22:
        return Rating3AsString();
    case 23:
    case 24:
    case 25:
    case 54:
    case 55:
    case 56:
    case 57:
    case 58:
        return NonZero(GetIntegerValue(value));
    case 26: {
        QString memo = Memo;
        // Keeps the memo on one row of the list. Each character is replaced by itself, so a CR LF
        // pair becomes two spaces.
        memo.replace(u'\r', u' ');
        memo.replace(u'\n', u' ');
        return memo;
    }
    case 27:
        return NonZero(Entries.Count());
    case 28: {
        const Currency fee = TotalFee();
        return fee.IsZero() ? QString() : FormatCurrencyAmount(fee);
    }
    case 29: {
        // Only an exact zero is blank; an overpaid player shows a negative amount.
        const Currency due = AmountDue();
        return due.IsZero() ? QString() : FormatCurrencyAmount(due);
    }
    case 30:
        if (entryDate == 0)
            return QString();
        // Without a tournament the time falls back to display style 0.
        return ShortDate(entryDate) + u' ' + FormatDisplayTime(entryDate, t ? t->TimeDisplayStyle : 0);
    case 31:
        return State;
    case 32:
        return BankAccount;
    case 33:
        return BankAccountName;
    case 34:
        return IPINDisplay();
    case 35:
        return County ? County->Code : QString();
    case 39:
        return Name;
    case 40:
        return FirstName;
    case 41:
        return MiddleName;
    case 42:
        return OnlineEntryInfo;
    case 43:
        // Covers all tournament days, past ones included, and is never blank: without a tournament
        // or a countable slot it shows 100.
        return QString::number(NotAvailablePercentage(false));
    case 45:
        return NonZero(BackNr);
    case 46:
        return NonZero(entryAgeGroup());
    case 47:
        return PlaysPreviousWeek ? QStringLiteral("Yes") : QStringLiteral("No");
    case 48:
        return ShirtColor;
    case 49:
        return CheckedIn ? QStringLiteral("Yes") : QString();
    case 50: {
        if (DrawID == 0 || !t)
            return QString();
        // The first draw with this ID wins; an ID that matches no draw gives a blank cell.
        for (const TDraw *d : *t->Draws)
            if (d->ID == DrawID)
                return d->FullDrawName();
        return QString();
    }
    case 52: {
        const double weight = CurrentWeight();
        // The zero test comes before rounding, so 0.04 shows as "0.0" and not as blank. 72.46
        // shows as "72.5".
        return weight != 0 ? QString::number(weight, 'f', 1) : QString();
    }
    case 53:
        return ForeignID;
    case 59:
        return ParaClass ? ParaClass->Name : QString();
    case 60:
        switch (ParaClassStatus) {
        case 1:
            return QStringLiteral("N");
        case 2:
            return QStringLiteral("R");
        case 3:
            return QStringLiteral("C");
        default:
            return QString();
        }
    case 61:
        if (EntryMethod == 0)
            return QStringLiteral("Manual");
        return EntryMethod == 1 ? QStringLiteral("Internet") : QString();
    case 62:
        // The trim serves only the test: a mobile number of nothing but spaces gives way to the
        // home number, while any other is returned untrimmed.
        return Mobile.trimmed().isEmpty() ? PhoneHome : Mobile;
    case 63:
        return RatingPAsString();
    case 89:
        // Only the time of day is tested, so a plan time of exactly midnight is blank even when it
        // carries a date.
        return TimeOf(PlanTime) != 0 ? ToQTime(PlanTime).toString(QStringLiteral("hh:mm")) : QString();
    case 90:
        // Qt numbers the days from 1 for Monday to 7 for Sunday; anything else has no name to
        // show.
        if (DayOfWeek < 1 || DayOfWeek > 7)
            return QString();
        return QLocale().dayName(DayOfWeek, QLocale::LongFormat);
    case 91:
        return Address2;
    case 92:
        return Address3;
    case 94: {
        QStringList names;
        for (const TTeamPlayer *tp : TeamPlayers)
            if (tp)
                names << (tp->Team() ? tp->Team()->Name : QString());
        return names.join(QStringLiteral("; "));
    }
    case 95:
        return NonZero(SubMatches.Count());
    case 96:
        return NonZero(TeamPlayers.Count());
    case 97:
        return Fax;
    case 98:
        return Contact;
    case 99: {
        // Sorts the player's own list, not a copy, so the new order remains after the call for
        // everyone who reads Entries.
        Entries.SortEventOrder();
        QStringList names;
        for (const TEntry *e : Entries)
            if (e)
                names << (e->Event() ? e->Event()->FullName() : QString());
        return names.join(QStringLiteral("; "));
    }
    case 102:
        return Country ? Country->Code : QString();
    case 103:
        // No entry is at hand in a player list; Flags accepts null for it.
        return Flags(nullptr);
    case 105: {
        QStringList names;
        for (const TTeamPlayer *tp : TeamPlayers) {
            const TPlayer *team = tp ? tp->Team() : nullptr;
            // Here a membership without a team is skipped, unlike in column 94. The events of all
            // teams run into one list, and an event entered by two of them appears twice.
            if (!team)
                continue;
            for (const TEntry *e : team->Entries)
                if (e)
                    names << (e->Event() ? e->Event()->FullName() : QString());
        }
        return names.join(QStringLiteral("; "));
    }
    case 106:
        return LocationName(PreferredLocation1);
    case 107:
        return LocationName(PreferredLocation2);
    case 121:
        return RankOf(RankingEntries.FindCategory(Gender, 1));
    case 122:
        return RankOf(RankingEntries.FindCategory(Gender, 2));
    case 123:
        return RankOf(RankingEntries.FindCategory(3, 2));
    case 124:
        return LevelName(FindPlayerLevel(2, 1));
    case 125:
        return WTN1AsString();
    case 126:
        return WTN2AsString();
    case 127:
        return UTR1AsString();
    case 128:
        return UTR2AsString();
    default:
        return QString();
    }
}
