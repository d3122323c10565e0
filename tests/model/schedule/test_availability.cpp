// Availability records: the bit text and the period text, the links to
// their objects, the mapping of quarter hours onto a day's time slots (the
// 10 % rule and the walk back over the match duration), the day ranges and
// deleting inside a save batch.

#include "model/model_fixture.h"

#include "model/base/date_texts.h"
#include "model/schedule/availability.h"
#include "model/tournament/transaction.h"

#include <QStringList>

#include <vector>

namespace {

// Builds availability records from quarter-hour numbers and checks their texts, their links to
// objects and their conversion to a day's time slots. A record carries two bit sets:
// AvailabilityBits has 96 quarters of a day, and ConvertedBits has one bit per slot of the
// tournament day with the same date. SetConvertedBits fills the second from the first, so the day
// and its slots must exist before it is called. The helpers keep the two sides on matching dates
// in May 2026.
class AvailabilityTest : public ModelTest {
protected:
    // Both ends of a range are included, and quarter q starts q * 15 minutes after midnight: {32,
    // 39} covers 08:00 up to 10:00. Without ranges the record has no quarter set.
    TAvailability *NewRecord(int day, std::initializer_list<std::pair<int, int>> setRanges = {})
    {
        TAvailability *a = T.Availabilities->Add();
        a->Date = EncodeDate(2026, 5, day);
        for (const auto &[from, to] : setRanges)
            for (int q = from; q <= to; ++q)
                SetAvailabilityBit(a->AvailabilityBits, q);
        return a;
    }
    // A day of the 4th with slots at the given hours and minutes.
    TTournamentDay *DayWithSlots(std::initializer_list<std::pair<int, int>> times)
    {
        // The date is the one NewRecord(4) gives its records; conversion finds the day by that
        // date.
        TTournamentDay *d = T.TournamentDays->Add();
        d->Date = EncodeDate(2026, 5, 4);
        for (const auto &[h, m] : times)
            d->AddTime(EncodeTime(h, m));
        return d;
    }
    // The converted bits of the first `n` slots as "0"/"1" characters.
    static QString Converted(const TAvailability *a, int n)
    {
        // The position in the text is the slot's index in the day, not a quarter of an hour.
        QString s;
        for (int j = 0; j < n; ++j)
            s += TestAvailabilityBit(a->ConvertedBits, j) ? u'1' : u'0';
        return s;
    }
};

} // namespace

TEST_F(AvailabilityTest, BitStringHasOneCharacterPerQuarterHour)
{
    // Quarter 95 is the last of the day, 23:45 to midnight, and so the last character of the text.
    TAvailability *a = NewRecord(4, {{95, 95}});
    EXPECT_EQ(a->AsBitString(), QString(95, u'0') + u'1');
    EXPECT_EQ(NewRecord(4)->AsBitString(), QString(96, u'0'));
}

TEST_F(AvailabilityTest, PeriodsAreWrittenAsTimeRanges)
{
    T.TimeDisplayStyle = 1; // 24-hour "hh:nn"
    // A period ends where its last quarter ends: 39 is followed by quarter 40, 40 * 15 = 600
    // minutes, 10:00. The end of quarter 95 would be 24:00 and is written 23:59. A space follows
    // each period, the last one too.
    EXPECT_EQ(NewRecord(4, {{32, 39}, {72, 95}})->AsString(), QStringLiteral("08:00-10:00 18:00-23:59 "));
    // Midnight is written as no time at all.
    EXPECT_EQ(NewRecord(4, {{0, 95}})->AsString(), QStringLiteral("-23:59 "));
    // Quarter 4 is not set, so the run breaks there: 0 to 3 ends at 01:00 and 5 alone runs from
    // 01:15 to 01:30.
    EXPECT_EQ(NewRecord(4, {{0, 3}, {5, 5}})->AsString(), QStringLiteral("-01:00 01:15-01:30 "));
    EXPECT_EQ(NewRecord(4)->AsString(), QString());
}

TEST_F(AvailabilityTest, LinkToObjectFindsTheObjectOfItsKind)
{
    TPlayer *p = NewPlayer(11, QStringLiteral("Ann"));
    TCourt *c = NewCourt(12, QStringLiteral("Court 1"));
    TEvent *e = NewEvent(13, QStringLiteral("Singles"));
    TLocation *l = NewLocation(14, QStringLiteral("Hall"));
    struct TCase {
        int Type, ObjectID;
        TAvailabilityList *List;
    };
    // The type chooses the collection in which the ID is looked up. {2, 11} finds nothing although
    // player 11 exists, since type 2 is none of the four kinds, and {1, 99} names no player.
    const TCase cases[] = {{1, 11, &p->Availability}, {3, 12, &c->Availability}, {4, 13, &e->Availability},
                           {5, 14, &l->Availability}, {2, 11, nullptr},          {1, 99, nullptr}};
    for (const TCase &k : cases) {
        TAvailability *a = NewRecord(4);
        a->ObjectType = k.Type;
        a->ObjectID = k.ObjectID;
        a->LinkToObject();
        // Checking the four lists for every record shows that it joins the right one and stays out
        // of the other three.
        for (TAvailabilityList *list : {&p->Availability, &c->Availability, &e->Availability, &l->Availability})
            EXPECT_EQ(list->Contains(a), list == k.List) << k.Type << " " << k.ObjectID;
    }
    // Deleting a record takes it off every object, the venue included.
    TAvailability *linked = l->Availability.First();
    linked->Delete();
    EXPECT_EQ(l->Availability.Count(), 0);
}

TEST_F(AvailabilityTest, ASlotIsMarkedFromATenthOfItsQuarterHours)
{
    struct TCase {
        const char *Name;
        std::vector<std::pair<int, int>> Slots;
        int SetQuarter;
        const char *Expected;
    };
    // The share is counted over the slot's own length, which runs to the next slot's start. One
    // quarter of 4 is 25 % and one of 8 is 12.5 %, both enough; one of 12 is 8.3 % and is not. In
    // the unsorted row 12:00 covers quarters 48 to 51, so 49 marks it.
    const std::vector<TCase> cases = {
        // The last slot runs an hour: 11:00-12:00 is quarters 44 to 47.
        {"hourly, one in four", {{9, 0}, {10, 0}, {11, 0}}, 44, "001"},
        {"hourly, just after the last slot", {{9, 0}, {10, 0}, {11, 0}}, 48, "000"},
        {"two hours, one in eight", {{9, 0}, {11, 0}, {13, 0}}, 40, "100"},
        {"three hours, one in twelve", {{9, 0}, {12, 0}, {15, 0}}, 40, "000"},
        // A slot whose successor starts earlier covers one hour.
        {"unsorted slots", {{12, 0}, {9, 0}}, 49, "10"},
        {"23:00 runs to 23:59", {{23, 0}}, 94, "1"},
    };
    for (const TCase &c : cases) {
        // Each row needs its own 4 May; a day left from the row before would answer to the same
        // date.
        ClearModel();
        TTournamentDay *d = T.TournamentDays->Add();
        d->Date = EncodeDate(2026, 5, 4);
        for (const auto &[h, m] : c.Slots)
            d->AddTime(EncodeTime(h, m));
        TAvailability *a = NewRecord(4, {{c.SetQuarter, c.SetQuarter}});
        // With false the match duration plays no part, so just the share of quarters decides.
        a->SetConvertedBits(false);
        EXPECT_EQ(Converted(a, static_cast<int>(c.Slots.size())), QString::fromLatin1(c.Expected)) << c.Name;
    }
}

TEST_F(AvailabilityTest, TheMatchDurationMarksTheSlotsBeforeAnUnavailablePeriod)
{
    T.ScheduleMatchDuration = 90;
    DayWithSlots({{10, 30}, {10, 45}, {11, 30}, {12, 0}});
    // The 12:00 slot is marked by its own quarters. With the duration counted, a match begun at
    // 11:30 would run until 13:00, into the unavailable period, so that earlier slot is marked
    // too. The one at 10:30 ends exactly at 12:00.
    TAvailability *a = NewRecord(4, {{48, 95}}); // from 12:00
    a->SetConvertedBits(false);
    EXPECT_EQ(Converted(a, 4), QStringLiteral("0001"));
    a->SetConvertedBits(true);
    // 11:30 and 10:45 start after 10:30 (12:00 less 90 minutes); 10:30 stays.
    EXPECT_EQ(Converted(a, 4), QStringLiteral("0111"));
}

TEST_F(AvailabilityTest, ADateWithoutATournamentDayMarksNothing)
{
    DayWithSlots({{9, 0}});
    TAvailability *a = NewRecord(5, {{0, 95}});
    // The stale bit shows that a conversion clears the old result even when no tournament day
    // matches the date.
    SetAvailabilityBit(a->ConvertedBits, 3);
    a->SetConvertedBits(true);
    EXPECT_EQ(Converted(a, 8), QStringLiteral("00000000"));
    // A slot without a time is never marked.
    ClearModel();
    TTournamentDay *d = DayWithSlots({});
    // A time of 0 means that no time is set, so the slot stays unmarked although the whole day is
    // set in the record.
    d->AddTime(0);
    TAvailability *b = NewRecord(4, {{0, 95}});
    b->SetConvertedBits(false);
    EXPECT_EQ(Converted(b, 1), QStringLiteral("0"));
}

TEST_F(AvailabilityTest, DaysAsStringWritesRunsOfDays)
{
    TAvailabilityList list;
    for (int day : {7, 2, 1, 8, 3})
        list.Add(NewRecord(day));
    auto date = [](int day) { return FormatDisplayDate(EncodeDate(2026, 5, day), 2); };
    // Days 1, 2, 3 and 7, 8 form two runs, each closed by a carriage return. The records were
    // added out of order; the text comes out sorted, and the list itself is left sorted, as the
    // next check shows.
    EXPECT_EQ(list.DaysAsString(), date(1) + " - " + date(3) + QChar(13) + date(7) + " - " + date(8) + QChar(13));
    EXPECT_EQ(list.First()->Date, EncodeDate(2026, 5, 1));
    TAvailabilityList single;
    single.Add(NewRecord(9));
    // A run of one day is still written as a range, with the same date at both ends.
    EXPECT_EQ(single.DaysAsString(), date(9) + " - " + date(9) + QChar(13));
    EXPECT_EQ(TAvailabilityList().DaysAsString(), QString());
}

TEST_F(AvailabilityTest, SavingAndDeletingInsideABatch)
{
    QList<int> deleted;
    T.OnDeleteAvailability = [&deleted](TAvailability *a) { deleted << a->ID; };
    int saved = 0;
    T.OnSaveAvailability = [&saved](TAvailability *) { ++saved; };
    TAvailability *a = NewRecord(4);
    a->ID = 5;
    a->Save();
    EXPECT_EQ(saved, 1);

    T.Transaction->BeginTransaction();
    TAvailability *b = NewRecord(4);
    // Both records carry ID 5, which lets the deletes below show that the batch holds an ID once.
    b->ID = 5;
    b->Save();
    // Inside a batch a save is queued as a pointer, so a later delete has to take the record out
    // of this list again.
    EXPECT_TRUE(T.Transaction->AvailabilityListSave.Contains(b));
    a->Delete();
    b->Delete();
    // Deletes are queued by ID, because the records are gone from the collection at once. The
    // delete hook is not called while the batch is open.
    EXPECT_EQ(T.Transaction->AvailabilityListDelete, std::vector<int>{5});
    EXPECT_FALSE(T.Transaction->AvailabilityListSave.Contains(b));
    EXPECT_EQ(T.Availabilities->Count(), 0);
    EXPECT_TRUE(deleted.isEmpty());
    // Emptied before the commit, so that no deletion is left for it to carry out.
    T.Transaction->AvailabilityListDelete.clear();
    T.Transaction->Commit();
}
