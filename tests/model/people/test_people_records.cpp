/*
 * Checks the records around the players: clubs, districts, officials and their match assignments,
 * player levels, notes and team memberships. Most tests add records to the tournament's
 * collections, link them through setters and then verify lookups, derived values and the lists on
 * the other side of a link. Deletes get the most attention: dependent records must be removed or
 * lose their pointer, and the tournament's hook must fire at the right moment. The fixture's
 * helpers build the longer chains, from club member to entry and from event through block and
 * schedule to a day.
 */
#include "model/competition/event.h"
#include "model/draws/match_official.h"
#include "model/draws/sub_match.h"
#include "model/people/club.h"
#include "model/people/district.h"
#include "model/people/official.h"
#include "model/people/official_function.h"
#include "model/people/payment.h"
#include "model/people/player_level.h"
#include "model/people/team_player.h"
#include "model/schedule/event_schedule.h"
#include "model/schedule/event_schedule_block.h"
#include "model/tournament/note.h"

#include "model/model_fixture.h"

class PeopleRecordsTest : public ModelTest {
protected:
    // The ID passed is 0 for every member, so the tests tell members apart by pointer and not by
    // ID.
    TPlayer *Member(TClub *club, const QString &name)
    {
        TPlayer *p = NewPlayer(0, name);
        p->SetClub(club);
        return p;
    }
    // An event scheduled on the day through a block of its day plan.
    TEvent *EventOnDay(TTournamentDay *day)
    {
        TEventSchedule *schedule = T.EventSchedules->Add();
        schedule->TournamentDay = day;
        TEventScheduleBlock *block = T.EventScheduleBlocks->Add();
        block->SetEventSchedule(schedule);
        // The number follows from the events already present, so several events made in one test
        // get different numbers.
        TEvent *ev = NewEvent(T.Events->Count() + 1, "Judo");
        ev->SetBlock(block);
        return ev;
    }
    // The entry joins player and event; a club's judoka count and its total fee are both reached
    // through such entries.
    void Enter(TPlayer *p, TEvent *ev)
    {
        TEntry *e = T.Entries->Add();
        e->SetPlayer1(p);
        e->SetEvent(ev);
    }
};

TEST_F(PeopleRecordsTest, CoachCards)
{
    TTournamentDay *day = T.TournamentDays->Add();
    TTournamentDay *otherDay = T.TournamentDays->Add();
    TEvent *ev = EventOnDay(day);
    TEvent *later = EventOnDay(otherDay);
    struct Case {
        int judoka, perCoach, maxCoaches, cards;
    } cases[] = {{11, 5, 5, 3}, {10, 5, 5, 2}, {0, 5, 5, 0}, {30, 5, 5, 5}, {30, 5, 9, 6}, {1, 5, 5, 1}};
    for (const Case &c : cases) {
        // Every case needs its own club, because the event is shared and keeps the entries of the
        // earlier cases.
        TClub *club = T.Clubs->Add();
        for (int i = 0; i < c.judoka; ++i)
            Enter(Member(club, "J"), ev);
        // This extra member plays on the other day and must not be counted. In the case with 0
        // judoka the club still has a member, yet gets no card.
        Enter(Member(club, "Other day"), later);
        T.PlayersPerCoach = c.perCoach;
        T.MaxCoaches = c.maxCoaches;
        EXPECT_EQ(club->JudoPlayers(day), c.judoka);
        EXPECT_EQ(club->CoachCards(day), c.cards) << c.judoka << " judoka";
    }
    // Both events were scheduled the same way, but each has its own block, so this block lists one
    // event.
    EXPECT_EQ(ev->Block()->Events.Count(), 1);
}

TEST_F(PeopleRecordsTest, ClubMoneyAndNames)
{
    TClub *club = T.Clubs->Add();
    club->Name = "Alpha";
    EXPECT_EQ(club->AmountDue(), Currency());
    EXPECT_EQ(club->DisplayName(), "Alpha");
    // The abbreviation takes precedence over the name as soon as it is filled in.
    club->Abbreviation = "ALP";
    EXPECT_EQ(club->DisplayName(), "ALP");
    TEvent *ev = NewEvent(1, "MS");
    ev->Fee = Currency::FromDouble(12.5);
    Enter(Member(club, "A"), ev);
    Enter(Member(club, "B"), ev);
    TPayment *pay = T.Payments->Add();
    pay->Amount = Currency::FromInt(20);
    pay->SetClub(club);
    EXPECT_EQ(club->TotalFee(), Currency::FromInt(25));
    // Two entries at 12.50 make a total fee of 25, and the payment of 20 leaves 5 due.
    EXPECT_EQ(club->AmountDue(), Currency::FromInt(5));

    EXPECT_EQ(T.Clubs->FindName("alpha"), club);
    // The lookup ignores case but does not trim the text it is given, and a name of blanks finds
    // nothing.
    EXPECT_EQ(T.Clubs->FindName("  Alpha"), nullptr);
    EXPECT_EQ(T.Clubs->FindName("  "), nullptr);
    EXPECT_EQ(T.Clubs->FindAbbreviation("alp"), club);
    club->ForeignID = "X9";
    club->ClubID = "007";
    EXPECT_EQ(T.Clubs->ItemByForeignID("x9"), club);
    EXPECT_EQ(T.Clubs->FindClubID("007"), club);

    club->SetNumCourts(3, 4);
    // An index outside the accepted range is ignored on writing and reads as 0, so callers need no
    // check of their own.
    club->SetNumCourts(8, 1);
    EXPECT_EQ(club->GetNumCourts(3), 4);
    EXPECT_EQ(club->GetNumCourts(8), 0);
    EXPECT_EQ(club->GetNumCourts(0), 0);
}

TEST_F(PeopleRecordsTest, DistrictsKeepTheirClubs)
{
    TDistrict *north = T.Districts->Add();
    TDistrict *south = T.Districts->Add();
    north->Name = "North";
    north->Code = "N1";
    TClub *club = T.Clubs->Add();
    club->SetDistrict(north);
    // A district with a club cannot be deleted according to CanDelete. Moving the club away must
    // update the old district's list, or this answer would stay false.
    EXPECT_FALSE(north->CanDelete());
    club->SetDistrict(south);
    EXPECT_TRUE(north->CanDelete());
    EXPECT_TRUE(south->Clubs.Contains(club));
    EXPECT_EQ(T.Districts->FindName("NORTH"), north);
    EXPECT_EQ(T.Districts->FindDistrictCode("n1"), north);
    EXPECT_EQ(north->DisplayName(), "North");

    int deleted = 0;
    T.OnDeleteDistrict = [&](TDistrict *) { ++deleted; };
    // Delete does not enforce CanDelete: south still holds the club here. The club survives and
    // loses its district.
    south->Delete();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(club->District(), nullptr);
    EXPECT_EQ(T.Districts->Count(), 1);
}

TEST_F(PeopleRecordsTest, DeletingAClubClearsEveryReference)
{
    TClub *club = T.Clubs->Add();
    TDistrict *district = T.Districts->Add();
    club->SetDistrict(district);
    TPlayer *p = Member(club, "P");
    TOfficial *o = T.Officials->Add();
    o->Club = club;
    TPayment *pay = T.Payments->Add();
    pay->SetClub(club);
    int deletedClubs = 0, deletedPayments = 0;
    T.OnDeleteClub = [&](TClub *) { ++deletedClubs; };
    T.OnDeletePayment = [&](TPayment *) { ++deletedPayments; };
    // The club's payment is deleted along with it and fires its own event. The player and the
    // official stay and only have their club pointer cleared.
    club->Delete();
    EXPECT_EQ(deletedClubs, 1);
    EXPECT_EQ(deletedPayments, 1);
    EXPECT_EQ(T.Payments->Count(), 0);
    EXPECT_EQ(district->Clubs.Count(), 0);
    EXPECT_EQ(p->Club(), nullptr);
    EXPECT_EQ(o->Club, nullptr);
    EXPECT_EQ(T.Clubs->Count(), 0);
}

TEST_F(PeopleRecordsTest, ClubSaveFiresItsEvent)
{
    TClub *club = T.Clubs->Add();
    int saved = 0;
    // The comparison adds 1 only for this club, so an event with another club would not be
    // counted.
    T.OnSaveClub = [&](TClub *c) { saved += c == club; };
    club->Save();
    EXPECT_EQ(saved, 1);
}

TEST_F(PeopleRecordsTest, Officials)
{
    TOfficial *o = T.Officials->Add();
    EXPECT_EQ(o->ID, 0);
    EXPECT_EQ(o->StartDate(), Today());
    o->SetEndDate(EncodeDate(2026, 1, 2));
    EXPECT_EQ(o->EndDate(), EncodeDate(2026, 1, 2));
    // An end date of 0 means none is set, and the getter then answers with today's date, as
    // StartDate() does on a new official.
    o->SetEndDate(0);
    EXPECT_EQ(o->EndDate(), Today());
    o->Name = "Jansen";
    o->FirstName = "Piet";
    o->MiddleName = "van";
    o->OfficialID = "U-7";
    EXPECT_EQ(o->LFName(), "Jansen, Piet van");
    EXPECT_EQ(o->FLName(), "Piet van Jansen");
    EXPECT_EQ(o->InitialName(), "P. van Jansen");
    EXPECT_EQ(T.Officials->ItemByName("jansen", "PIET"), o);
    // A blank last name finds nobody, even though the first name matches.
    EXPECT_EQ(T.Officials->ItemByName(" ", "Piet"), nullptr);
    EXPECT_EQ(T.Officials->ItemByOfficialID("u-7"), o);
    EXPECT_EQ(T.Officials->ItemByOfficialID(""), nullptr);
}

TEST_F(PeopleRecordsTest, MatchAssignmentsKeepBothListsAndLeaveAfterTheirEvent)
{
    TMatch *m = NewMatch(1, nullptr);
    TOfficial *o = T.Officials->Add();
    TOfficialfunction *umpire = T.OfficialFunctions->Add();
    TMatchOfficial *mo = T.MatchOfficials->Add();
    mo->SetMatch(m);
    mo->SetOfficial(o);
    mo->OfficialFunction = umpire;
    EXPECT_TRUE(m->MatchOfficials.Contains(mo));
    EXPECT_TRUE(o->MatchOfficials.Contains(mo));
    bool listedAtEvent = false;
    T.OnDeleteMatchOfficial = [&](TMatchOfficial *x) {
        // The hook must still see the assignment in both lists, so that a listener can reach its
        // match and official. Unlinking before the event would break this.
        listedAtEvent = m->MatchOfficials.Contains(x) && o->MatchOfficials.Contains(x);
    };
    mo->Delete();
    EXPECT_TRUE(listedAtEvent);
    EXPECT_EQ(m->MatchOfficials.Count(), 0);
    EXPECT_EQ(o->MatchOfficials.Count(), 0);
    EXPECT_EQ(T.MatchOfficials->Count(), 0);
}

TEST_F(PeopleRecordsTest, DeletingAnOfficialOrFunctionClearsItsReferences)
{
    TMatch *m = NewMatch(1, nullptr);
    TOfficial *o = T.Officials->Add();
    TOfficialfunction *umpire = T.OfficialFunctions->Add();
    m->SetOfficial1(o);
    TMatchOfficial *mo = T.MatchOfficials->Add();
    mo->SetMatch(m);
    mo->SetOfficial(o);
    mo->OfficialFunction = umpire;
    umpire->Delete();
    // The assignment outlives its function and, further on, its official. It only loses those
    // pointers and stays in the match's list.
    EXPECT_EQ(mo->OfficialFunction, nullptr);
    EXPECT_EQ(T.OfficialFunctions->Count(), 0);
    o->Delete();
    EXPECT_EQ(m->Official1(), nullptr);
    EXPECT_EQ(mo->Official(), nullptr);
    EXPECT_TRUE(m->MatchOfficials.Contains(mo));
    EXPECT_EQ(T.Officials->Count(), 0);
}

TEST_F(PeopleRecordsTest, PlayerLevels)
{
    TPlayerLevel *first = T.PlayerLevels->Add();
    TPlayerLevel *second = T.PlayerLevels->Add();
    EXPECT_EQ(first->ID, 1);
    EXPECT_EQ(second->ID, 2);
    EXPECT_EQ(first->LevelType(), 1);
    // A level type of 0 is refused and the earlier value stays.
    first->SetLevelType(0);
    EXPECT_EQ(first->LevelType(), 1);
    // AddLevel takes the ID as given, whereas Add numbers the levels itself from 1.
    TPlayerLevel *a = T.PlayerLevels->AddLevel(10, 2, "A");
    EXPECT_EQ(a->ID, 10);
    EXPECT_EQ(T.PlayerLevels->FindName(2, "a"), a);
    EXPECT_EQ(T.PlayerLevels->FindName(1, "A"), nullptr);
    EXPECT_EQ(T.PlayerLevels->FindName(2, " "), nullptr);
    EXPECT_EQ(T.PlayerLevels->ItemByLevelTypeID(2, 10), a);
    EXPECT_EQ(T.PlayerLevels->ItemByLevelTypeID(1, 10), nullptr);
    // ID 0 finds nothing, and the level type must match as well as the ID.
    EXPECT_EQ(T.PlayerLevels->ItemByLevelTypeID(2, 0), nullptr);
    TEvent *ev = NewEvent(1, "MS");
    ev->MinLevel = a;
    int deleted = 0;
    T.OnDeletePlayerLevel = [&](TPlayerLevel *) { ++deleted; };
    a->Delete();
    EXPECT_EQ(deleted, 1);
    // The event must drop its minimum level, or it would keep a pointer to the deleted record.
    EXPECT_EQ(ev->MinLevel, nullptr);
    EXPECT_EQ(T.PlayerLevels->Count(), 2);
}

TEST_F(PeopleRecordsTest, NotesSaveAndDelete)
{
    TNote *n = T.Notes->Add();
    // A new note starts at -1, unlike a new official or payment, which starts at 0.
    EXPECT_EQ(n->ID, -1);
    int saved = 0, deleted = 0;
    T.OnSaveNote = [&](TNote *) { ++saved; };
    T.OnDeleteNote = [&](TNote *) { ++deleted; };
    n->Save();
    n->Delete();
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(T.Notes->Count(), 0);
}

TEST_F(PeopleRecordsTest, TeamMemberships)
{
    TPlayer *person = NewPlayer(1, "P");
    TPlayer *team = T.Teams->Add();
    team->PlayerType = 2;
    TTeamPlayer *tp = T.TeamPlayers->Add();
    TTeamPlayer *second = T.TeamPlayers->Add();
    EXPECT_EQ(tp->ID, 0);
    EXPECT_EQ(second->ID, 1);
    EXPECT_EQ(T.TeamPlayers->ItemByID(1), second);
    // Memberships are numbered from 0, but a lookup of 0 gives null. The first membership
    // therefore cannot be found by its ID, and callers need ItemByTeamPlayer for it.
    EXPECT_EQ(T.TeamPlayers->ItemByID(0), nullptr);
    tp->SetPlayer(person);
    tp->SetTeam(team);
    EXPECT_EQ(T.TeamPlayers->ItemByTeamPlayer(team, person), tp);
    // The team comes first; with the arguments swapped there is no match, although both are of
    // type TPlayer.
    EXPECT_EQ(T.TeamPlayers->ItemByTeamPlayer(person, team), nullptr);
    EXPECT_EQ(person->TeamPlayers.FindPlayer(person), tp);

    // Role 0 comes last on purpose for the check after the loop: setting 0 reads back as 1, so it
    // counts as a player, while 2 does not.
    for (auto [role, isPlayer] : {std::pair{1, true}, {4, true}, {5, true}, {2, false}, {0, true}}) {
        tp->SetRole(role);
        EXPECT_EQ(tp->IsPlayer(), isPlayer) << role;
    }
    EXPECT_EQ(tp->Role(), 1);

    // A rubber in which the person plays for the team on side 2.
    TMatch *teamMatch = NewMatch(5, nullptr);
    TMatch *side2 = EntryLine(team);
    teamMatch->Source2 = side2;
    TSubMatch *rubber = T.SubMatches->Add();
    rubber->Match = teamMatch;
    rubber->Team1Player1 = person;
    // The team is on side 2 through Source2, so a place on side 1 does not tie the person to this
    // team. Only Team2Player2 makes the membership undeletable.
    EXPECT_TRUE(tp->CanDelete());
    rubber->Team2Player2 = person;
    EXPECT_FALSE(tp->CanDelete());

    bool listedAtEvent = false;
    // As with match assignments, the event comes before the unlinking. Payments do it the other
    // way round and have left their lists by then.
    T.OnDeleteTeamPlayer = [&](TTeamPlayer *x) { listedAtEvent = team->TeamPlayers.Contains(x); };
    tp->Delete();
    EXPECT_TRUE(listedAtEvent);
    EXPECT_EQ(person->TeamPlayers.Count(), 0);
    EXPECT_EQ(team->TeamPlayers.Count(), 0);
}
