// Tournament days and their time slots: the slot count of every day, the
// look-ups, the counters that a slot without a time reads as 0, the
// capacity records per location, the sorts and deleting a day.

#include "model/model_fixture.h"
#include "model/text_test_helpers.h"

#include "model/base/date_texts.h"
#include "model/schedule/event_schedule.h"
#include "model/schedule/location_capacity.h"
#include "model/schedule/tournament_schedule.h"

#include <QStringList>

namespace {

// Fixture for days and slots. Its delete hooks record what the model reports, the number of slots
// and the IDs of days, so a test can check deletions that happen as a side effect of another call.
class TournamentDayTest : public ModelTest {
protected:
    TournamentDayTest()
    {
        T.OnDeleteTournamentTime = [this](TTournamenttime *) { ++DeletedSlots; };
        T.OnDeleteTournamentDay = [this](TTournamentDay *d) { DeletedDays << d->ID; };
    }
    TTournamentDay *NewDay(int id, int day)
    {
        TTournamentDay *d = T.TournamentDays->Add();
        d->ID = id;
        d->Date = EncodeDate(2026, 5, day);
        return d;
    }
    int DeletedSlots = 0;
    QList<int> DeletedDays;
};

} // namespace

// The slot count is a setting of the whole collection: changing it adds or deletes slots on the
// existing days, and a day added later starts with that many.
TEST_F(TournamentDayTest, EveryDayHasNrOfTimesPerDaySlots)
{
    TTournamentDay *first = NewDay(1, 4);
    EXPECT_EQ(first->TournamentTimes.Count(), 0);
    T.TournamentDays->SetNrOfTimesPerDay(3);
    TTournamentDay *second = NewDay(2, 5);
    for (const TTournamentDay *d : {first, second}) {
        ASSERT_EQ(d->TournamentTimes.Count(), 3);
        for (const TTournamenttime *slot : d->TournamentTimes)
            EXPECT_EQ(slot->TournamentDay, d);
    }
    // Going from 3 slots to 1 deletes two on each of the two days, hence 4 reports.
    T.TournamentDays->SetNrOfTimesPerDay(1);
    EXPECT_EQ(first->TournamentTimes.Count(), 1);
    EXPECT_EQ(DeletedSlots, 4);
    // A negative number is taken as 0. The last slot of each day goes, which brings the reports
    // from 4 to 6.
    T.TournamentDays->SetNrOfTimesPerDay(-1);
    EXPECT_EQ(T.TournamentDays->NrOfTimesPerDay(), 0);
    EXPECT_EQ(first->TournamentTimes.Count(), 0);
    EXPECT_EQ(second->TournamentTimes.Count(), 0);
    EXPECT_EQ(DeletedSlots, 6);
}

TEST_F(TournamentDayTest, LookUpsByDateIDAndSlotID)
{
    TTournamentDay *d4 = NewDay(7, 4);
    TTournamentDay *d5 = NewDay(8, 5);
    // Only the date part is compared, so 14:30 on 5 May finds the day stored for that date.
    EXPECT_EQ(T.TournamentDays->ItemByDate(At(5, 14, 30)), d5);
    EXPECT_EQ(T.TournamentDays->ItemByDate(At(6, 0, 0)), nullptr);
    EXPECT_EQ(T.TournamentDays->ItemByID(7), d4);
    EXPECT_EQ(T.TournamentDays->ItemByID(0), nullptr);
    EXPECT_EQ(T.TournamentDays->IndexOf(d5), 1);
    d5->AddTime(EncodeTime(9, 0))->ID = 33;
    // This slot really has ID 0, yet TimeByID(0) finds nothing: 0 counts as no ID.
    d4->AddTime(EncodeTime(9, 0))->ID = 0;
    // The search runs over the slots of all days, and 33 sits on the second one.
    EXPECT_EQ(T.TournamentDays->TimeByID(33), d5->TournamentTimes.Items(0));
    EXPECT_EQ(T.TournamentDays->TimeByID(0), nullptr);
    EXPECT_EQ(T.TournamentDays->TimeByID(34), nullptr);
}

// A Time of 0 means that the slot has no time. The available courts are then hidden, not erased,
// while the used courts keep counting.
TEST_F(TournamentDayTest, ASlotWithoutATimeReadsNoCourtsAvailable)
{
    TTournamentDay *d = NewDay(1, 4);
    TTournamenttime *slot = d->AddTime(0);
    slot->SetPlanCourtsAvailable(5);
    slot->SetTotalCourtsAvailable(6);
    slot->PlanCourtsUsed = 2;
    slot->TotalCourtsUsed = 1;
    EXPECT_EQ(slot->PlanCourtsAvailable(), 0);
    // Nothing available minus 2 used gives -2, so free courts can go below zero.
    EXPECT_EQ(slot->PlanCourtsFree(), -2);
    EXPECT_EQ(slot->TotalCourtsFree(), -1);
    EXPECT_EQ(slot->AsString(), QString());
    // Setting a time brings the stored figures back: 5 - 2 = 3 planned courts free and 6 - 1 = 5
    // in total.
    slot->Time = EncodeTime(9, 30);
    EXPECT_EQ(slot->PlanCourtsAvailable(), 5);
    EXPECT_EQ(slot->PlanCourtsFree(), 3);
    EXPECT_EQ(slot->TotalCourtsFree(), 5);
    T.TimeDisplayStyle = 1;
    EXPECT_EQ(slot->AsString(), QStringLiteral("09:30"));
    // The slot holds only a time of day; the date comes from the day it belongs to.
    EXPECT_EQ(slot->DateTime(), At(4, 9, 30));

    // The day's sums; the used courts only while CourtAvailability is 0 to 2.
    TTournamenttime *other = d->AddTime(EncodeTime(10, 0));
    other->SetPlanCourtsAvailable(4);
    other->PlanCourtsUsed = 1;
    // The slots give (5 - 2) + (4 - 1) free courts and 2 + 1 used ones.
    EXPECT_EQ(d->FreeCourts(), 3 + 3);
    EXPECT_EQ(d->UsedCourts(), 3);
    T.CourtAvailability = 3;
    EXPECT_EQ(d->UsedCourts(), 0);
}

// A slot keeps one capacity record per location, and the record is listed by both the slot and the
// location.
TEST_F(TournamentDayTest, CapacityRecordsPerLocation)
{
    TTournamentDay *d = NewDay(1, 4);
    TTournamenttime *slot = d->AddTime(EncodeTime(9, 0));
    TLocation *hall = NewLocation(1, QStringLiteral("Hall"));
    TLocation *park = NewLocation(2, QStringLiteral("Park"));

    struct TStep {
        TLocation *Location;
        int Capacity;
        int NumCourts;
        bool Updated;
    };
    // A new record with 0 courts changes nothing; a new value is an update,
    // the same value again is not.
    const TStep steps[] = {{hall, 0, 0, false}, {hall, 4, 4, true}, {hall, 4, 4, false}, {park, 2, 2, true}};
    for (const TStep &s : steps) {
        slot->SetLocationCapacity(s.Location, s.Capacity);
        // The record must exist after the first step too, although a capacity of 0 changed no
        // value.
        TLocationCapacity *c = slot->LocationCapacityList.ItemByLocation(s.Location);
        ASSERT_NE(c, nullptr) << s.Location->Name.toStdString();
        EXPECT_EQ(c->NumCourts, s.NumCourts);
        EXPECT_EQ(c->Updated, s.Updated);
    }
    // Setting a capacity without a location is ignored, so the count stays at the two records for
    // Hall and Park.
    slot->SetLocationCapacity(nullptr, 9);
    EXPECT_EQ(T.LocationCapacities->Count(), 2);
    EXPECT_EQ(hall->LocationCapacityList.Count(), 1);
    EXPECT_EQ(slot->GetLocationCapacity(hall), 4);

    // A record without a location counts for no location's sum.
    TLocationCapacity *loose = slot->FindLocationCapacity(nullptr);
    // Unlike the setter, FindLocationCapacity does create a record for a null location.
    ASSERT_NE(loose, nullptr);
    loose->NumCourts = 10;
    // Asked without a location, the slot sums the records that have one, 4 + 2 = 6. TotalCapacity
    // also takes in the loose 10 and gives 16.
    EXPECT_EQ(slot->GetLocationCapacity(nullptr), 6);
    EXPECT_EQ(slot->LocationCapacityList.TotalCapacity(), 16);

    // Plan figures back to the capacity; free courts per location.
    TLocationCapacity *hallCap = slot->FindLocationCapacity(hall);
    hallCap->PlanCourtsUsed = 3;
    // The reset clears the used courts as well as restoring the available ones; with 3 still used,
    // only 1 of the 4 would be free.
    slot->ResetPlanCourts();
    EXPECT_EQ(hallCap->PlanCourtsAvailable(), 4);
    EXPECT_EQ(slot->LocationPlanCourtsFree(hall), 4);

    // A slot without a time: its records read nothing available and add
    // nothing to a total.
    slot->Time = 0;
    // The record reads its slot's time on each call, so clearing that time is enough to hide the 4
    // courts.
    EXPECT_EQ(hallCap->PlanCourtsAvailable(), 0);
    EXPECT_EQ(slot->LocationCapacityList.TotalCapacity(), 0);

    // Unlinking takes the record off both lists and keeps it.
    hallCap->Delete();
    EXPECT_FALSE(slot->LocationCapacityList.Contains(hallCap));
    EXPECT_EQ(hall->LocationCapacityList.Count(), 0);
    // The three records are those for Hall, Park and no location; the unlinked one still counts.
    EXPECT_EQ(T.LocationCapacities->Count(), 3);
}

TEST_F(TournamentDayTest, SortsByDateAndByTimeWithTimelessSlotsLast)
{
    NewDay(1, 6);
    TTournamentDay *d = NewDay(2, 4);
    NewDay(3, 5);
    T.TournamentDays->Sort();
    QList<int> ids;
    for (const TTournamentDay *day : *T.TournamentDays)
        ids << day->ID;
    EXPECT_EQ(ids, (QList<int>{2, 3, 1}));

    d->AddTime(EncodeTime(10, 0))->ID = 10;
    d->AddTime(0)->ID = 0;
    d->AddTime(EncodeTime(9, 0))->ID = 9;
    // Timeless slots hold 0, which as a plain number would come first, so the sort has to place
    // them last explicitly.
    SortTournamentTimes(d->TournamentTimes);
    ids.clear();
    for (const TTournamenttime *slot : d->TournamentTimes)
        ids << slot->ID;
    EXPECT_EQ(ids, (QList<int>{9, 10, 0}));
}

// A day and a match are not linked. CanDelete compares the day's date with the play times of the
// matches, so 23:15 on the same date blocks it and moving the match to 5 May frees the day.
TEST_F(TournamentDayTest, ADayWithAPlannedMatchCannotBeDeleted)
{
    TTournamentDay *d = NewDay(1, 4);
    EXPECT_TRUE(d->CanDelete());
    TMatch *m = NewMatch(1, nullptr, 1001);
    m->SetPlayTime(At(4, 23, 15));
    EXPECT_FALSE(d->CanDelete());
    m->SetPlayTime(At(5, 9, 0));
    EXPECT_TRUE(d->CanDelete());
}

TEST_F(TournamentDayTest, AsStringIsTheDateInTheTournamentsStyle)
{
    // Numbers and month names in the texts of the C locale, whatever the
    // machine's locale is.
    const LocaleGuard locale(QLocale::c());
    TTournamentDay *d = NewDay(1, 4);
    T.DateDisplayStyle = 3;
    // The first check ties AsString to the shared formatter, the second pins the actual text.
    EXPECT_EQ(d->AsString(), FormatDisplayDate(d->Date, 3));
    EXPECT_EQ(d->AsString(), QStringLiteral("04 May 2026"));
    // A date of 0 means no date and gives an empty text.
    d->Date = 0;
    EXPECT_EQ(d->AsString(), QString());
}

// Deleting a day takes along its orders of play with their items, its event and tournament
// schedules and its slots. The second day has plans of its own to show that only the deleted day's
// are removed.
TEST_F(TournamentDayTest, DeletingADayTakesItsPlansAndSlotsWithIt)
{
    // The slot count is set first, so that both days are created with two slots.
    T.TournamentDays->SetNrOfTimesPerDay(2);
    TTournamentDay *d = NewDay(1, 4);
    TTournamentDay *keep = NewDay(2, 5);
    TLocation *hall = NewLocation(1, QStringLiteral("Hall"));
    d->TournamentTimes.Items(0)->SetLocationCapacity(hall, 3);
    // It is the only capacity record so far, so index 0 is the one just made for Hall.
    TLocationCapacity *cap = T.LocationCapacities->Items(0);

    TOrderOfPlay *oop = T.OrderOfPlays->Add();
    oop->TournamentDay = d;
    TOrderOfPlayItem *cell = T.OrderOfPlayItems->Add();
    cell->SetOrderOfPlay(oop);
    TMatch *m = NewMatch(5, nullptr, 1001);
    cell->SetMatch(m);
    T.OrderOfPlays->Add()->TournamentDay = keep;
    TEventSchedule *schedule = T.EventSchedules->Add();
    schedule->TournamentDay = d;
    TTournamentSchedule *ts = T.TournamentSchedules->Add();
    ts->TournamentDay = d;
    T.TournamentSchedules->Add()->TournamentDay = keep;
    // Counting restarts here, so the 2 below are the slots removed by this Delete alone.
    DeletedSlots = 0;

    d->Delete();
    EXPECT_EQ(DeletedDays, QList<int>{1});
    EXPECT_EQ(DeletedSlots, 2);
    EXPECT_EQ(T.TournamentDays->Count(), 1);
    EXPECT_EQ(T.OrderOfPlays->Count(), 1);
    EXPECT_EQ(T.OrderOfPlays->Items(0)->TournamentDay, keep);
    EXPECT_EQ(T.OrderOfPlayItems->Count(), 0);
    // The match outlives the day, so the deleted cell must also leave the match's own list.
    EXPECT_EQ(m->OrderOfPlayItems.Count(), 0);
    EXPECT_EQ(T.EventSchedules->Count(), 0);
    EXPECT_EQ(T.TournamentSchedules->Count(), 1);
    // The slot's capacity record stays, pointing nowhere.
    EXPECT_EQ(cap->TournamentTime(), nullptr);
    EXPECT_EQ(cap->Location(), nullptr);
    // The location is not deleted with the day, so its list has to let go of the record as well.
    EXPECT_EQ(hall->LocationCapacityList.Count(), 0);
}
