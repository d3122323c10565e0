// Venues and court types: look-ups by name and foreign ID, saving, whether
// they can be deleted, and deleting them without leaving a reference
// behind.

#include "model/model_fixture.h"

#include "model/people/club.h"
#include "model/schedule/availability.h"
#include "model/schedule/court_type.h"
#include "model/schedule/location_capacity.h"
#include "model/schedule/tournament_schedule.h"

#include <QStringList>

namespace {

// Writes each save, upload and delete into one list, so that a test can check which hooks ran and
// also in which order.
class LocationTest : public ModelTest {
protected:
    LocationTest()
    {
        T.OnSaveLocation = [this](TLocation *l) { Log << "save " + l->Name; };
        T.OnUploadLocation = [this](TLocation *l) { Log << "upload " + l->Name; };
        T.OnDeleteLocation = [this](TLocation *l) { Log << "delete " + l->Name; };
        T.OnDeleteCourt = [this](TCourt *c) { Log << "delete " + c->Name; };
        T.OnSaveDraw = [this](TDraw *d) { Log << "save " + d->Name; };
    }
    // Hook calls in the order they came, as "action name".
    QStringList Log;
};

} // namespace

// Names and foreign IDs are compared as a whole and without regard to case: "Sports" does not find
// "Sports Hall".
TEST_F(LocationTest, FoundByNameAndForeignIDWithoutRegardToCase)
{
    TLocation *hall = NewLocation(1, QStringLiteral("Sports Hall"));
    hall->ForeignID = QStringLiteral("ab-12");
    TLocation *blank = NewLocation(2, QStringLiteral("Park"));
    // A foreign ID of blanks counts as none. Looking up the very same three blanks finds nothing,
    // so records without a real ID cannot be mistaken for each other.
    blank->ForeignID = QStringLiteral("   ");
    EXPECT_EQ(T.Locations->ItemByName(QStringLiteral("sports HALL")), hall);
    EXPECT_EQ(T.Locations->ItemByName(QStringLiteral("Sports")), nullptr);
    struct TCase {
        const char *ForeignID;
        TLocation *Expected;
    };
    const TCase cases[] = {
        {"AB-12", hall}, {"ab-12", hall}, {"ab-12 ", nullptr}, {"   ", nullptr}, {"", nullptr}, {"ab", nullptr},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(T.Locations->ItemByForeignID(QString::fromLatin1(c.ForeignID)), c.Expected) << c.ForeignID;
    EXPECT_EQ(T.Locations->ItemByID(2), blank);
    EXPECT_EQ(T.Locations->ItemByID(0), nullptr);
}

TEST_F(LocationTest, SavingAnnouncesAndUploads)
{
    NewLocation(1, QStringLiteral("Hall"))->Save();
    EXPECT_EQ(Log, (QStringList{"save Hall", "upload Hall"}));
}

TEST_F(LocationTest, AVenueWithAPlacedMatchCannotBeDeleted)
{
    TLocation *hall = NewLocation(1, QStringLiteral("Hall"));
    EXPECT_TRUE(hall->CanDelete());
    TMatch *m = NewMatch(1, nullptr, 1001);
    m->SetLocation(hall);
    EXPECT_FALSE(hall->CanDelete());
    // Undoes the first cause, so that the refusal below is brought about by setting the court.
    m->SetLocation(nullptr);
    // A court with a match on it cannot go either.
    TCourt *c = NewCourt(5, QStringLiteral("Court 1"), hall);
    m->SetCourt(c);
    EXPECT_FALSE(hall->CanDelete());
}

// Gives the hall one reference of each kind, deletes it and checks every holder. Records that
// merely point to it are kept and lose the pointer; its courts, time-slot capacity, availability
// and schedule are removed with it.
TEST_F(LocationTest, DeletingAVenueLeavesNoReferenceToItOrItsCourts)
{
    TLocation *hall = NewLocation(1, QStringLiteral("Hall"));
    TLocation *park = NewLocation(2, QStringLiteral("Park"));
    TCourt *c1 = NewCourt(11, QStringLiteral("Court 1"), hall);
    NewCourt(12, QStringLiteral("Court 2"), hall);
    TCourt *other = NewCourt(13, QStringLiteral("Court 3"), park);
    TMatch *m = NewMatch(1, nullptr, 1001);
    m->SetCourt(c1);
    m->SetLocation(hall);
    TDraw *d = NewDraw(3, QStringLiteral("Main"));
    d->Location = hall;
    TEvent *e = NewEvent(4, QStringLiteral("Singles"));
    e->Location = hall;
    TClub *club = T.Clubs->Add();
    club->Location = hall;
    // The filter is a pointer held by the tournament itself, so it has to be cleared as well.
    T.SetLocationFilter(hall);

    TTournamentDay *day = T.TournamentDays->Add();
    TTournamenttime *slot = day->AddTime(EncodeTime(9, 0));
    slot->SetLocationCapacity(hall, 2);
    // Kept so that the record can be asked after the deletion whether it has let go of both the
    // venue and its time slot.
    TLocationCapacity *cap = slot->FindLocationCapacity(hall);
    TAvailability *a = T.Availabilities->Add();
    a->ObjectType = 5;
    // The number of the hall. LinkToObject turns the stored numbers into a link, so it has to run
    // after both are set.
    a->ObjectID = 1;
    a->LinkToObject();
    TTournamentSchedule *ts = T.TournamentSchedules->Add();
    ts->Location = hall;
    // A second schedule at the other venue shows that just the hall's own one goes.
    T.TournamentSchedules->Add()->Location = park;

    hall->Delete();
    // The courts go first and the hall last. The draw is saved in between because its location has
    // changed.
    EXPECT_EQ(Log, (QStringList{"delete Court 1", "delete Court 2", "save Main", "delete Hall"}));
    EXPECT_EQ(T.Locations->Count(), 1);
    EXPECT_EQ(T.Courts->Count(), 1);
    EXPECT_EQ(T.Courts->Items(0), other);
    EXPECT_EQ(m->Court(), nullptr);
    EXPECT_EQ(m->Location(), nullptr);
    EXPECT_EQ(d->Location, nullptr);
    EXPECT_EQ(e->Location, nullptr);
    EXPECT_EQ(club->Location, nullptr);
    EXPECT_EQ(T.LocationFilter(), nullptr);
    EXPECT_EQ(cap->Location(), nullptr);
    EXPECT_EQ(cap->TournamentTime(), nullptr);
    EXPECT_EQ(slot->LocationCapacityList.Count(), 0);
    EXPECT_EQ(T.Availabilities->Count(), 0);
    EXPECT_EQ(T.TournamentSchedules->Count(), 1);
    EXPECT_EQ(T.TournamentSchedules->Items(0)->Location, park);
}

TEST_F(LocationTest, CourtTypesInUseStayAndDeletedOnesLeaveNoReference)
{
    QStringList events;
    T.OnSaveCourtType = [&events](TCourtType *t) { events << "save " + t->Name; };
    T.OnDeleteCourtType = [&events](TCourtType *t) { events << "delete " + t->Name; };
    TCourtType *clay = T.CourtTypes->Add();
    clay->ID = 3;
    clay->Name = QStringLiteral("Clay");
    clay->Save();
    TCourt *c = NewCourt(1, QStringLiteral("Court 1"));
    EXPECT_TRUE(clay->CanDelete());
    c->CourtType = clay;
    EXPECT_FALSE(clay->CanDelete());
    EXPECT_EQ(T.CourtTypes->ItemByID(3), clay);
    // Delete does not ask CanDelete: the court still uses the type here, and the type goes all the
    // same. The caller has to check first; the court's pointer is cleared either way.
    clay->Delete();
    EXPECT_EQ(events, (QStringList{"save Clay", "delete Clay"}));
    EXPECT_EQ(T.CourtTypes->Count(), 0);
    EXPECT_EQ(c->CourtType, nullptr);
}
