// The judo day plan: cutting events into parts, the free mat times, placing
// the parts side by side on neighbouring mats, splitting an item, the
// records' references and deletes, and a generated day checked mat by mat.

#include "model/competition/event_part.h"
#include "model/model_fixture.h"
#include "model/schedule/event_schedule.h"
#include "model/schedule/event_schedule_block.h"
#include "model/schedule/event_schedule_item.h"

#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace {

// Times are fractions of a day, as in Busy, where 540 minutes become 540 / 1440 = 0.375.
TDateTime TimeAt(int hour, int minute = 0)
{
    return EncodeTime(hour, minute);
}

int Minutes(TDateTime t)
{
    // Rounds to the nearest minute instead of cutting. A time held as a binary fraction can come
    // back as 599.9999 minutes, and a plain cast would then turn 10:00 into 599.
    return static_cast<int>(std::lround(t * 24 * 60));
}

// Gives each test one day, one schedule for four mats and one block from 09:00. A test adds events
// with JudoEvent or booked mats with Busy, runs the block, and reads the outcome as text through
// Placement or FreeTimes, so that a failure shows mats and minutes at once.
class EventScheduleTest : public ModelTest {
protected:
    void SetUp() override
    {
        Day = T.TournamentDays->Add();
        Day->ID = 1;
        Day->Date = EncodeDate(2026, 5, 16);
        Schedule = T.EventSchedules->Add();
        Schedule->ID = 1;
        Schedule->TournamentDay = Day;
        // Limits how many mats the plan may use. Tests lower it to 2 or 1 to take room away,
        // although all four mats still exist.
        Schedule->NumCourts = 4;
        // The mats are made in the order of their numbers, so Mats[0] is Mat 1, and neighbours in
        // this vector are neighbours for the plan.
        for (int i = 1; i <= 4; ++i)
            Mats.push_back(NewCourt(i, QStringLiteral("Mat %1").arg(i)));
        Block = NewBlock(1, TimeAt(9));
    }

    // Start is a time of day without a date, which comes from the schedule's day. The maximum is
    // in minutes and decides into how many parts an event is cut; 0 means no maximum.
    TEventScheduleBlock *NewBlock(int id, TDateTime start, int maxDuration = 60)
    {
        TEventScheduleBlock *b = T.EventScheduleBlocks->Add();
        b->ID = id;
        b->SetEventSchedule(Schedule);
        b->StartTime = start;
        b->MaxDuration = maxDuration;
        return b;
    }
    // Builds an event that MakeSchedule will cut into parts. The match total has to be above zero
    // for that, hence the default of 10; an event with none loses its parts. Without a block of
    // its own the event goes into the fixture's block.
    TEvent *JudoEvent(int id, int duration, int entries = 4, int totalMatches = 10,
                      TEventScheduleBlock *block = nullptr)
    {
        TEvent *e = NewEvent(id, QStringLiteral("E%1").arg(id));
        e->Duration = duration;
        e->TotalMatches = totalMatches;
        for (int i = 0; i < entries; ++i)
            T.Entries->Add()->SetEvent(e);
        // The setter also puts the event into the block's own totals, which TotalDuration and
        // Progress are tested on later.
        e->SetBlock(block ? block : Block);
        return e;
    }
    // An item on a mat from..to (minutes of the day) of the block.
    TEventScheduleItem *Busy(TCourt *mat, int from, int to, TEventScheduleBlock *block = nullptr)
    {
        TEventScheduleItem *item = T.EventScheduleItems->Add();
        item->SetBlock(block ? block : Block);
        item->Court = mat;
        // The 24.0 makes this a floating-point division. With whole numbers 540 / 1440 would be 0,
        // and every item would start at midnight.
        item->StartTime = from / (24.0 * 60);
        item->EndTime = to / (24.0 * 60);
        return item;
    }
    // "mat from-to" (minutes of the day) of each free time.
    QStringList FreeTimes() const
    {
        QStringList out;
        // Reads what the last FindAvailableCourtTimes left in the block, so that call has to come
        // first.
        for (const TAvailableCourtTime *f : Block->AvailableCourtTimes)
            out << QStringLiteral("%1 %2-%3").arg(f->Court->Name).arg(Minutes(f->StartTime)).arg(Minutes(f->EndTime));
        return out;
    }
    TCourtList AllMats() const
    {
        TCourtList list;
        for (TCourt *c : Mats)
            list.Add(c);
        return list;
    }
    // The parts of one event and where they went.
    QStringList Placement(const TEvent *e) const
    {
        QStringList out;
        for (const TEventPart *p : e->EventParts) {
            // Null as long as the part has no place, which is a normal result when there is no
            // room. It is shown as "unplaced" so that the list keeps one entry for each part.
            const TEventScheduleItem *item = p->EventScheduleItem();
            out << (item ? QStringLiteral("%1 %2-%3")
                               .arg(item->Court->Name)
                               .arg(Minutes(item->StartTime))
                               .arg(Minutes(item->EndTime))
                         : QStringLiteral("unplaced"));
        }
        return out;
    }

    TTournamentDay *Day = nullptr;
    TEventSchedule *Schedule = nullptr;
    TEventScheduleBlock *Block = nullptr;
    // Counts from 0 while the mat names count from 1: Mats[2] is Mat 3.
    std::vector<TCourt *> Mats;
};

// The number of parts doubles until a part fits the maximum: 200 gives 100, then 50, so four
// parts. The planned time is the actual one rounded up to a quarter of an hour, 50 to 60 and 7 to
// 15.
TEST_F(EventScheduleTest, EventsAreCutByMaxDuration)
{
    const struct {
        int duration, maxDuration;
        int parts, actual, planned;
    } cases[] = {
        {100, 60, 2, 50, 60}, // 100 > 60, 50 <= 60
        {50, 60, 1, 50, 60},  // one part, rounded up to the quarter
        {60, 60, 1, 60, 60},  // already a multiple of 15
        {200, 60, 4, 50, 60}, // 200 > 60, 100 > 60
        {30, 0, 4, 7, 15},    // no maximum: always four parts
        {121, 60, 2, 60, 60}, // 121 / 2 = 60.5 rounds to even 60: not above 60
    };
    int id = 1;
    for (const auto &c : cases) {
        // Each case has a block of its own, so its maximum applies to that one event. Numbers from
        // 101 on stay clear of the fixture's block 1.
        TEventScheduleBlock *b = NewBlock(100 + id, TimeAt(9), c.maxDuration);
        // The number goes up here, after the block above has used it, so event 1 belongs to block
        // 101.
        TEvent *e = JudoEvent(id++, c.duration, 4, 10, b);
        b->MakeSchedule();
        // Stops the test on a wrong count, because the loop below reads the parts by index up to
        // the expected number.
        ASSERT_EQ(e->EventParts.Count(), c.parts) << c.duration << "/" << c.maxDuration;
        for (int k = 0; k < c.parts; ++k) {
            const TEventPart *p = e->EventParts.GetEventPart(k);
            EXPECT_EQ(p->PartNr, k + 1);
            EXPECT_EQ(p->TotalParts, c.parts);
            EXPECT_EQ(p->ActualDuration, c.actual);
            EXPECT_EQ(p->Duration, c.planned);
            // The link is checked from both ends: the part knows its block, and the block's list
            // holds the part.
            EXPECT_EQ(p->Block(), b);
            EXPECT_TRUE(b->EventParts.Contains(p));
        }
        // The sum is taken over whole minutes per part, so it can be less than the event's
        // duration: 121 minutes in two parts give 2 * 60 = 120, and 30 in four give 4 * 7 = 28.
        EXPECT_EQ(e->EventParts.TotalActualDuration(), c.parts * c.actual);
    }
}

// 100 minutes exceed the maximum of 60, so there are two parts of 50, each planned as 60. Both
// start at 540, which is 09:00, and end at 600.
TEST_F(EventScheduleTest, AHundredMinuteEventRunsOnTwoNeighbouringMats)
{
    TEvent *e = JudoEvent(1, 100);
    std::vector<int> savedParts, savedItems;
    // Set after the event is made, so that the vectors hold just the saves that MakeSchedule
    // causes.
    T.OnSaveEventPart = [&](TEventPart *p) { savedParts.push_back(p->PartNr); };
    T.OnSaveEventScheduleItem = [&](TEventScheduleItem *) { savedItems.push_back(1); };
    Block->MakeSchedule();
    EXPECT_EQ(Placement(e), (QStringList{"Mat 1 540-600", "Mat 2 540-600"}));
    EXPECT_EQ(savedParts, (std::vector<int>{1, 2, 1, 2})); // made, then placed
    EXPECT_EQ(savedItems.size(), 2u);
    EXPECT_EQ(Block->EventScheduleItems.Count(), 2);
    EXPECT_TRUE(Schedule->IsUsed());
    // The block holds a bare time of day, and the event's start joins it to the date of the
    // schedule's day.
    EXPECT_DOUBLE_EQ(e->JudoStartTime(), EncodeDateTime(2026, 5, 16, 9, 0));
}

// Running the plan again must also clean up: once the event has no matches, the parts of the first
// run are deleted, and each deletion is announced.
TEST_F(EventScheduleTest, AnEventWithoutMatchesLosesItsParts)
{
    TEvent *e = JudoEvent(1, 100);
    Block->MakeSchedule();
    ASSERT_EQ(e->EventParts.Count(), 2);
    e->TotalMatches = 0;
    int deleted = 0;
    // Set between the two runs, so the count of 2 belongs to the second run.
    T.OnDeleteEventPart = [&](TEventPart *) { ++deleted; };
    Block->MakeSchedule();
    EXPECT_EQ(e->EventParts.Count(), 0);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(T.EventParts->Count(), 0);
    // The items of the first run stay: only MakeSchedule's parts go.
    EXPECT_EQ(Block->EventScheduleItems.Count(), 2);
    // Two items are still in the block here, so items without parts do not make a schedule count
    // as used.
    EXPECT_FALSE(Schedule->IsUsed());
}

// A mat is free from the block's start, 540, until 23:45, minute 1425, less whatever is booked on
// it. Bookings of other blocks in the same schedule count too: the morning item keeps Mat 1 taken
// until 600, and the item from 660 to 720 then splits the rest.
TEST_F(EventScheduleTest, FreeTimesFollowTheItemsOfTheWholeSchedule)
{
    TEventScheduleBlock *morning = NewBlock(2, TimeAt(8));
    Busy(Mats[0], 8 * 60, 10 * 60, morning); // covers the block's start
    Busy(Mats[0], 11 * 60, 12 * 60);
    Busy(Mats[1], 7 * 60, 8 * 60, morning);    // ends before the block: ignored
    // 23:50 is minute 1430, past the end of the free window at 1425, so Mat 3 stays free for the
    // whole window.
    Busy(Mats[2], 23 * 60 + 50, 23 * 60 + 55); // from 23:45 on: ignored
    Block->FindAvailableCourtTimes(AllMats());
    EXPECT_EQ(FreeTimes(),
              (QStringList{"Mat 1 600-660", "Mat 1 720-1425", "Mat 2 540-1425", "Mat 3 540-1425", "Mat 4 540-1425"}));
}

TEST_F(EventScheduleTest, TheFreePointNeverMovesBackwards)
{
    // A long item and a shorter one inside it: the free time after the
    // short one's end is still booked by the long one.
    Busy(Mats[0], 9 * 60, 12 * 60);
    // Ends at 660 while the item around it runs to 720. If the free point were set to the end of
    // the latest item read, Mat 1 would be offered from 660 on and booked twice.
    Busy(Mats[0], 10 * 60, 11 * 60);
    // The same nesting after a gap: 540 to 600 is free, then the long item holds the mat until
    // 780, whatever the short one inside it says.
    Busy(Mats[1], 10 * 60, 13 * 60);
    Busy(Mats[1], 10 * 60 + 30, 11 * 60);
    // The search covers the mats it is given. Mats 3 and 4 are free all day and still do not show
    // up in the result.
    TCourtList two;
    two.Add(Mats[0]);
    two.Add(Mats[1]);
    Block->FindAvailableCourtTimes(two);
    EXPECT_EQ(FreeTimes(), (QStringList{"Mat 1 720-1425", "Mat 2 540-600", "Mat 2 780-1425"}));
}

TEST_F(EventScheduleTest, TwoPartsSkipABusyMatAndPairsThatAreNotNeighbours)
{
    // Mat 3 is busy: mats 1 and 2 take the two parts.
    Busy(Mats[2], 9 * 60, 12 * 60);
    // Needs two parts side by side at one time, since 100 minutes are above the block's maximum.
    TEvent *e = JudoEvent(1, 100);
    Block->MakeSchedule();
    EXPECT_EQ(Placement(e), (QStringList{"Mat 1 540-600", "Mat 2 540-600"}));
}

TEST_F(EventScheduleTest, WithoutNeighboursFreeTheStartMovesOn)
{
    // At 09:00 only mats 1 and 3 are free; at 10:00 mat 2 is free too.
    Busy(Mats[1], 9 * 60, 10 * 60);
    // Without this booking Mats 3 and 4 would be a free pair at 09:00, and the start would have no
    // reason to move.
    Busy(Mats[3], 9 * 60, 12 * 60);
    TEvent *e = JudoEvent(1, 100);
    Block->MakeSchedule();
    // At 600 Mats 2 and 3 are free together as well; the pair with the lower numbers is taken.
    EXPECT_EQ(Placement(e), (QStringList{"Mat 1 600-660", "Mat 2 600-660"}));
}

TEST_F(EventScheduleTest, TheLastCandidateStartIsTriedToo)
{
    // Only after 20:00 are two neighbouring mats free at once, and that
    // start is the latest free time of all.
    Schedule->NumCourts = 2;
    // Mat 1 becomes free at 1080 and Mat 2 at 1200. A search that stopped before its last
    // candidate start would leave the event unplaced.
    Busy(Mats[0], 9 * 60, 18 * 60);
    Busy(Mats[1], 9 * 60, 20 * 60);
    TEvent *e = JudoEvent(1, 100);
    Block->MakeSchedule();
    EXPECT_EQ(Placement(e), (QStringList{"Mat 1 1200-1260", "Mat 2 1200-1260"}));
}

// Four parts need four mats at one time. Placing is all or nothing: one part would fit on the
// single mat, yet none gets an item, and the parts themselves remain.
TEST_F(EventScheduleTest, AGroupWithoutRoomStaysUnplaced)
{
    Schedule->NumCourts = 1; // four parts, one mat
    TEvent *e = JudoEvent(1, 200);
    Block->MakeSchedule();
    EXPECT_EQ(Placement(e), (QStringList{"unplaced", "unplaced", "unplaced", "unplaced"}));
    EXPECT_EQ(Block->EventScheduleItems.Count(), 0);
}

TEST_F(EventScheduleTest, AnEventWithALocationUsesItsMats)
{
    TLocation *hall = NewLocation(1, "Hall");
    TCourt *m5 = NewCourt(5, "Mat 5", hall);
    TEvent *e = JudoEvent(1, 50);
    // A location takes the place of the general choice of mats. Mat 1 is free at 09:00 too, but it
    // does not belong to the hall.
    e->Location = hall;
    Block->MakeSchedule();
    EXPECT_EQ(Placement(e), (QStringList{"Mat 5 540-600"}));
    EXPECT_EQ(e->EventParts.GetEventPart(0)->EventScheduleItem()->Court, m5);
}

// The parts last 15, 30 and 45 minutes and follow each other from the item's start: 540 to 555, to
// 585, to 630. The last one ends after the item's old end of 600, because the durations decide and
// not the old length.
TEST_F(EventScheduleTest, SplitPutsThePartsOneAfterTheOther)
{
    TEventScheduleItem *item = Busy(Mats[0], 9 * 60, 10 * 60);
    TEvent *e = JudoEvent(1, 0);
    for (int k = 1; k <= 3; ++k) {
        TEventPart *p = T.EventParts->Add();
        p->PartNr = k;
        p->Duration = 15 * k;
        // Placement walks the event's parts, so each hand-made part has to be linked to the event
        // as well as to the item.
        p->SetEvent(e);
        p->SetEventScheduleItem(item);
    }
    item->Split();
    EXPECT_EQ(Placement(e), (QStringList{"Mat 1 540-555", "Mat 1 555-585", "Mat 1 585-630"}));
    EXPECT_EQ(Block->EventScheduleItems.Count(), 3);
    // The original item keeps one part; two new items take the others.
    EXPECT_EQ(item->EventParts.Count(), 1);
    // This call adds the fourth item itself. The count of 4 below shows that Split added no more.
    Busy(Mats[1], 0, 0)->Split(); // fewer than two parts: nothing
    EXPECT_EQ(T.EventScheduleItems->Count(), 4);
}

TEST_F(EventScheduleTest, ScheduleStartAndEnd)
{
    // Has neither blocks nor a day. It shows the default hours of 09:00 and 23:00, and further
    // down it is the match for a look-up without a day.
    TEventSchedule *empty = T.EventSchedules->Add();
    EXPECT_DOUBLE_EQ(empty->StartTime(), TimeAt(9));
    EXPECT_DOUBLE_EQ(empty->EndTime(), TimeAt(23));
    Block->StartTime = TimeAt(10);
    NewBlock(2, TimeAt(8, 30));
    // The earliest block counts, whatever the order they were added in: 08:30 comes before 10:00.
    EXPECT_DOUBLE_EQ(Schedule->StartTime(), TimeAt(8, 30));
    for (TEventScheduleBlock *b : Schedule->Blocks)
        b->StartTime = TimeAt(23, 50);
    // The start is held at 23:45 at the latest, even with every block at 23:50.
    EXPECT_DOUBLE_EQ(Schedule->StartTime(), TimeAt(23, 45));
    EXPECT_EQ(T.EventSchedules->ItemByDay(Day), Schedule);
    EXPECT_EQ(T.EventSchedules->ItemByDay(nullptr), empty);
}

// Both ends belong to the free time, so a booking may fill it exactly from 09:00 to 11:00. Running
// over at either side is refused.
TEST_F(EventScheduleTest, FreeTimeDurationAndRoom)
{
    TAvailableCourtTime free;
    free.StartTime = TimeAt(9);
    free.EndTime = TimeAt(11);
    EXPECT_EQ(free.Duration(), 120);
    EXPECT_TRUE(free.IsAvailable(TimeAt(10), TimeAt(11)));
    EXPECT_TRUE(free.IsAvailable(TimeAt(9), TimeAt(11)));
    EXPECT_FALSE(free.IsAvailable(TimeAt(10, 30), TimeAt(12)));
    EXPECT_FALSE(free.IsAvailable(TimeAt(8, 45), TimeAt(10)));
}

TEST_F(EventScheduleTest, BlockTextsTotalsAndOrder)
{
    // Built with the same default locale as the code under test, so the comparison holds for any
    // language or clock style.
    const QString time = QLocale().toString(QTime(9, 0), QLocale::ShortFormat);
    EXPECT_EQ(Block->AsString(), time);
    EXPECT_TRUE(Block->AsDateString().endsWith(QLatin1Char(' ') + time));
    // Longer than the space and the time together, so there is some date text in front without
    // fixing its format.
    EXPECT_GT(Block->AsDateString().size(), time.size() + 1);
    TEventScheduleBlock *loose = T.EventScheduleBlocks->Add();
    // A block without a schedule has no date to show; the separating space stays, and an unset
    // start reads as midnight.
    EXPECT_EQ(loose->AsDateString(), QLatin1Char(' ') + QLocale().toString(QTime(0, 0), QLocale::ShortFormat));

    TEvent *a = JudoEvent(1, 40);
    TEvent *b = JudoEvent(2, 25);
    a->DrawStats.NumMatches = 6;
    a->DrawStats.NumResults = 3;
    b->DrawStats.NumMatches = 2;
    b->DrawStats.NumResults = 1;
    EXPECT_EQ(Block->TotalDuration(), 65);
    // Three of six and one of two matches have a result, so both events, and with them the block,
    // are half done.
    EXPECT_DOUBLE_EQ(Block->Progress(), 0.5);
    // No matches at all gives 0 and not a division by zero.
    EXPECT_DOUBLE_EQ(loose->Progress(), 0.0);

    // By the day's date, then the time of day.
    TTournamentDay *earlier = T.TournamentDays->Add();
    earlier->Date = EncodeDate(2026, 5, 15);
    TEventSchedule *earlierSchedule = T.EventSchedules->Add();
    earlierSchedule->TournamentDay = earlier;
    TEventScheduleBlock *late = NewBlock(4, TimeAt(14));
    // Has the latest time of day of the three but the earliest date, so it sorts first only if the
    // date is compared before the time.
    TEventScheduleBlock *dayBefore = NewBlock(5, TimeAt(16));
    // The setter moves the block: it leaves the first schedule's list and joins the other, which
    // the two counts below check.
    dayBefore->SetEventSchedule(earlierSchedule);
    EXPECT_EQ(Schedule->Blocks.Count(), 2);
    EXPECT_EQ(earlierSchedule->Blocks.Count(), 1);
    TEventScheduleBlockList list;
    list.Add(late);
    list.Add(Block);
    list.Add(dayBefore);
    list.Sort();
    EXPECT_EQ(list.GetBlock(0), dayBefore);
    EXPECT_EQ(list.GetBlock(1), Block);
    EXPECT_EQ(list.GetBlock(2), late);
}

TEST_F(EventScheduleTest, DeletesLeaveNoReferenceBehind)
{
    TEvent *e = JudoEvent(1, 100);
    Block->MakeSchedule();
    ASSERT_EQ(Block->EventScheduleItems.Count(), 2);

    // An item lets its part go; the part is saved without item.
    TEventScheduleItem *item = Block->EventScheduleItems.GetEventScheduleItem(0);
    // Fetched before the item is deleted, since the way to the part through the item is gone
    // afterwards.
    TEventPart *part = item->EventParts.GetEventPart(0);
    std::vector<TEventPart *> savedParts;
    T.OnSaveEventPart = [&](TEventPart *p) { savedParts.push_back(p); };
    item->Delete();
    EXPECT_EQ(part->EventScheduleItem(), nullptr);
    EXPECT_EQ(savedParts, std::vector<TEventPart *>{part});
    EXPECT_EQ(Block->EventScheduleItems.Count(), 1);

    // Deleting the event deletes its parts off the block and the items.
    e->Delete();
    EXPECT_EQ(Block->EventParts.Count(), 0);
    EXPECT_EQ(T.EventParts->Count(), 0);
    EXPECT_EQ(Block->EventScheduleItems.GetEventScheduleItem(0)->EventParts.Count(), 0);

    // A block deletes its items and leaves its schedule; its events lose
    // it and are saved.
    TEvent *other = JudoEvent(2, 50);
    std::vector<TEvent *> savedEvents;
    T.OnSaveEvent = [&](TEvent *x) { savedEvents.push_back(x); };
    int blocksDeleted = 0, itemsDeleted = 0, schedulesDeleted = 0;
    T.OnDeleteEventScheduleBlock = [&](TEventScheduleBlock *) { ++blocksDeleted; };
    T.OnDeleteEventScheduleItem = [&](TEventScheduleItem *) { ++itemsDeleted; };
    T.OnDeleteEventSchedule = [&](TEventSchedule *) { ++schedulesDeleted; };
    Schedule->Delete();
    EXPECT_EQ(schedulesDeleted, 1);
    EXPECT_EQ(blocksDeleted, 1);
    // One, because the first of the two items was already deleted above.
    EXPECT_EQ(itemsDeleted, 1);
    EXPECT_EQ(other->Block(), nullptr);
    EXPECT_EQ(savedEvents, std::vector<TEvent *>{other});
    EXPECT_EQ(T.EventSchedules->Count(), 0);
    EXPECT_EQ(T.EventScheduleBlocks->Count(), 0);
    EXPECT_EQ(T.EventScheduleItems->Count(), 0);
}

TEST_F(EventScheduleTest, DeletingAMatClearsTheDayPlan)
{
    TEvent *e = JudoEvent(1, 50);
    Block->MakeSchedule();
    // Run after the placing, so that the list holds a free time of Mat 1, from 600 on, when that
    // mat is deleted.
    Block->FindAvailableCourtTimes(AllMats());
    TEventScheduleItem *item = e->EventParts.GetEventPart(0)->EventScheduleItem();
    ASSERT_EQ(item->Court, Mats[0]);
    Mats[0]->Delete();
    EXPECT_EQ(item->Court, nullptr);
    for (const TAvailableCourtTime *f : Block->AvailableCourtTimes)
        EXPECT_NE(f->Court, nullptr);
}

// The event of 90 minutes comes before the one of 30, and within an event the parts go by their
// number. The parts are added in the opposite order on both counts, so the sort has to move them.
TEST_F(EventScheduleTest, PartsSortByEventDurationThenNumber)
{
    TEvent *shortEvent = JudoEvent(1, 30);
    TEvent *longEvent = JudoEvent(2, 90);
    for (TEvent *e : {shortEvent, longEvent})
        for (int k = 2; k >= 1; --k) {
            TEventPart *p = T.EventParts->Add();
            p->SetEvent(e);
            p->PartNr = k;
        }
    T.EventParts->Sort();
    QStringList order;
    for (const TEventPart *p : *T.EventParts)
        order << QStringLiteral("%1.%2").arg(p->Event()->ID).arg(p->PartNr);
    EXPECT_EQ(order, (QStringList{"2.1", "2.2", "1.1", "1.2"}));
}

// A generated day: 20 events of 20 to 200 minutes on 4 mats. Every event's
// parts run at one time on neighbouring mats, and no mat holds two parts
// at any minute of the day.
TEST_F(EventScheduleTest, AGeneratedDayOfTwentyEventsHasNoOverlap)
{
    // The fixed seed repeats the same numbers on each run. The standard does not fix how a
    // distribution uses them, so another library may give another day; that is why the checks
    // below are rules and not exact times.
    std::mt19937 random(20260516);
    std::uniform_int_distribution<int> duration(20, 200);
    std::uniform_int_distribution<int> entries(2, 32);
    std::vector<TEvent *> events;
    for (int id = 1; id <= 20; ++id)
        events.push_back(JudoEvent(id, duration(random), entries(random)));
    Block->MakeSchedule();

    std::map<const TCourt *, std::vector<int>> minutesUsed; // per mat: one count per minute
    for (const TCourt *mat : Mats)
        minutesUsed[mat].assign(24 * 60, 0);
    int placed = 0;
    for (const TEvent *e : events) {
        ASSERT_GT(e->EventParts.Count(), 0);
        // The start of the first part is the measure for all parts of this event.
        const TEventScheduleItem *first = e->EventParts.GetEventPart(0)->EventScheduleItem();
        ASSERT_NE(first, nullptr) << "event " << e->ID << " was not placed";
        std::vector<int> matIndexes;
        for (const TEventPart *p : e->EventParts) {
            const TEventScheduleItem *item = p->EventScheduleItem();
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(Minutes(item->StartTime), Minutes(first->StartTime));
            // The booking is as long as the planned, rounded duration, not the actual one.
            EXPECT_EQ(Minutes(item->EndTime) - Minutes(item->StartTime), p->Duration);
            EXPECT_GE(Minutes(item->StartTime), 9 * 60);
            matIndexes.push_back(T.Courts->IndexOf(item->Court));
            // The end minute is left out, so parts from 540 to 600 and from 600 to 660 may share a
            // mat. The checked access makes the test fail for a part that runs past midnight or
            // lies on a mat outside the fixture.
            for (int m = Minutes(item->StartTime); m < Minutes(item->EndTime); ++m)
                ++minutesUsed[item->Court].at(static_cast<size_t>(m));
            ++placed;
        }
        // The parts need not lie on the mats in the order of their numbers, so the positions are
        // sorted before they are compared.
        std::sort(matIndexes.begin(), matIndexes.end());
        // A step of exactly 1 rules out gaps and also two parts of one event on the same mat.
        for (size_t k = 1; k < matIndexes.size(); ++k)
            EXPECT_EQ(matIndexes[k], matIndexes[k - 1] + 1) << "event " << e->ID;
    }
    // Each part was reached through its event, and no stray part is left in the tournament's list.
    EXPECT_EQ(placed, T.EventParts->Count());
    for (const auto &[mat, minutes] : minutesUsed)
        for (size_t m = 0; m < minutes.size(); ++m)
            ASSERT_LE(minutes[m], 1) << mat->Name.toStdString() << " at minute " << m;
}

} // namespace
