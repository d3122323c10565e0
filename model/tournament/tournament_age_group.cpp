// The entry age group of a player: the age at the tournament's reference
// date, banded into the junior and senior groups.

#include "model/tournament/tournament.h"

#include "model/tournament/entry_age_group.h"

#include "common/datetime.h"
#include "model/schedule/tournament_day.h"

#include <QDate>

namespace {

// Each band's bounds are inclusive. Ages below 1, from 22 to 29 and above 120 give 0, which stands
// for no age group.
int AgeGroupOf(int age, int gender)
{
    struct TBand {
        int From, To, Group;
    };
    static constexpr TBand bands[] = {{1, 12, 12},  {13, 14, 14}, {15, 16, 16}, {17, 18, 18}, {19, 21, 21},
                                      {22, 29, 0},  {30, 34, 30}, {35, 39, 35}, {40, 44, 40}, {45, 49, 45},
                                      {50, 54, 50}, {55, 59, 55}, {60, 64, 60}, {65, 69, 65}, {70, 74, 70},
                                      {75, 79, 75}, {80, 84, 80}, {85, 89, 85}};
    for (const TBand &b : bands)
        if (age >= b.From && age <= b.To)
            return b.Group;
    // The top group needs gender 1 or 2; with another value a player of 90 or more gets 0.
    if (age >= 90 && age <= 120)
        return gender == 1 || gender == 2 ? 90 : 0;
    return 0;
}

} // namespace

// Takes the date of the last day in list order, or today when the tournament has no days.
TDateTime EntryAgeGroupReference(const TTournament &tournament)
{
    const int days = tournament.TournamentDays->Count();
    if (days > 0)
        return tournament.TournamentDays->Items(days - 1)->Date;
    const QDate today = QDate::currentDate();
    return EncodeDate(today.year(), today.month(), today.day());
}

int EntryAgeGroupAt(const TTournament &tournament, TDateTime dob, int gender, TDateTime reference)
{
    int ry, rm, rd;
    DecodeDate(reference, ry, rm, rd);
    int by, bm, bd;
    DecodeDate(dob, by, bm, bd);
    // Players born more than 25 years before the reference year are aged as of 31 December. With a
    // reference of 10 May 2024, someone born 20 November 1989 counts as 35, not 34.
    if (by < ry - 25) {
        rm = 12;
        rd = 31;
    }
    // Replaces only the year, after the 25-year test has used the reference's own year.
    if (tournament.TournamentYear > 2000)
        ry = tournament.TournamentYear;
    int age = ry - by;
    if (rm < bm || (rm == bm && rd < bd))
        --age;
    return AgeGroupOf(age, gender);
}

int TTournament::CalcEntryAgeGroup(TDateTime dob, int gender) const
{
    return EntryAgeGroupAt(*this, dob, gender, EntryAgeGroupReference(*this));
}
