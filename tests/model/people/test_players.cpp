/*
 * Checks the player record: its name forms, dates and ages, the money due, the finders, its links
 * to clubs, entries and teams, and its picture file. Each test builds a small tournament in the
 * shared T, calls the player and then reads the result from the player, from the records linked to
 * it or from T's lists and callbacks. Settings in T, such as name formats, organization and break
 * time, change what a player returns, so they are set before the call that depends on them. Adding
 * a player to T.Players does not put it in T.PlayersList; Save does that.
 */
#include "model/draws/sub_match.h"
#include "model/people/club.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/people/player_utr.h"
#include "model/people/player_wtn.h"
#include "model/people/team_player.h"
#include "model/tournament/tournament_information.h"
#include "model/tournament/tournament_message.h"

#include "model/model_fixture.h"
#include "model/text_test_helpers.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
} // namespace

class PlayersTest : public ModelTest {
protected:
    // Writes the fields directly and not through the setters, so untrimmed and unformatted texts
    // reach the methods under test as they are. The ID stays at -1 until a test sets it.
    TPlayer *Person(const QString &last, const QString &first = QString(), const QString &middle = QString())
    {
        TPlayer *p = T.Players->Add();
        p->Name = last;
        p->FirstName = first;
        p->MiddleName = middle;
        return p;
    }
    // Uses the setters, which also put the entry in the lists of its players and its event. Both
    // the partner and the event may be null.
    TEntry *Enter(TPlayer *p1, TPlayer *p2 = nullptr, TEvent *event = nullptr)
    {
        TEntry *e = T.Entries->Add();
        e->SetPlayer1(p1);
        e->SetPlayer2(p2);
        e->SetEvent(event);
        return e;
    }
    // A test that needs an exact raw amount sets Amount again on the payment returned. That works
    // because the total is taken from the payments when it is asked for.
    TPayment *Pay(TPlayer *p, double amount)
    {
        TPayment *pay = T.Payments->Add();
        pay->Amount = Currency::FromDouble(amount);
        pay->SetPlayer(p);
        return pay;
    }
};

TEST_F(PlayersTest, NameForms)
{
    // Format 0 puts the last name first and format 1 the initial first. With format 2, InitialName
    // and FormatName return an empty text, while LFName, FLName and Initials take no notice of the
    // format. An Asian name has the last name first without a comma, in format 0 and 1 alike.
    struct Case {
        const char *last, *first, *middle;
        bool asian;
        int format;
        // In the last case LFName trims the last name, but FLName trims just the middle name:
        // "Piet van" and " Jansen " give two spaces in the middle and one at the end.
        const char *lf, *fl, *initialName, *initials, *formatName;
    } cases[] = {
        {"Jansen", "Piet", "van", false, 0, "Jansen, Piet van", "Piet van Jansen", "Jansen, P van", "PvJ",
         "Jansen, Piet van"},
        {"Jansen", "Piet", "van", false, 1, "Jansen, Piet van", "Piet van Jansen", "P. van Jansen", "PvJ",
         "Piet van Jansen"},
        {"Jansen", "Piet", "", false, 1, "Jansen, Piet", "Piet Jansen", "P. Jansen", "PJ", "Piet Jansen"},
        {"Jansen", "", "", false, 0, "Jansen", "Jansen", "Jansen", "J", "Jansen"},
        {"Jansen", "Piet", "van", false, 2, "Jansen, Piet van", "Piet van Jansen", "", "PvJ", ""},
        {"Kim", "Jun", "", true, 0, "Kim Jun", "Kim Jun", "Kim J. ", "KJ", "Kim Jun"},
        {"Kim", "Jun", "", true, 1, "Kim Jun", "Kim Jun", "Kim J. ", "KJ", "Kim Jun"},
        {" Jansen ", "Piet", " van ", false, 0, "Jansen, Piet van", "Piet van  Jansen ", "Jansen, P van", "PvJ",
         "Jansen, Piet van"},
    };
    for (const Case &c : cases) {
        TPlayer *p = Person(S(c.last), S(c.first), S(c.middle));
        p->HasAsianName = c.asian;
        // Set after the player is made: the format is read when a name is asked for and is not
        // stored with the player.
        T.PlayerNameFormat = c.format;
        SCOPED_TRACE(std::string(c.last) + "/" + c.first + "/" + c.middle + " format " + std::to_string(c.format));
        EXPECT_EQ(p->LFName(), S(c.lf));
        EXPECT_EQ(p->FLName(), S(c.fl));
        EXPECT_EQ(p->InitialName(), S(c.initialName));
        EXPECT_EQ(p->Initials(), S(c.initials));
        EXPECT_EQ(p->FormatName(), S(c.formatName));
    }
}

TEST_F(PlayersTest, NameSettersTrimAndFormat)
{
    TPlayer *p = Person("");
    // Format 0 only trims, 1 also starts each part with a capital, including those after an
    // apostrophe or a hyphen, and 2 makes capitals of everything. The result is stored in the
    // player, so a later change of format leaves existing names alone.
    struct Case {
        int format;
        const char *in, *out;
    } cases[] = {
        {0, "  o'neil-smith ", "o'neil-smith"}, {1, "  o'neil-smith ", "O'Neil-Smith"}, {2, "de boer", "DE BOER"}};
    for (const Case &c : cases) {
        T.LastNameFormat = c.format;
        T.FirstNameFormat = c.format;
        p->SetName(S(c.in));
        p->SetFirstName(S(c.in));
        EXPECT_EQ(p->Name, S(c.out)) << c.format;
        EXPECT_EQ(p->FirstName, S(c.out)) << c.format;
    }
    // Both name formats are still 2 here, yet the middle name keeps its small letters: it is
    // trimmed and nothing more.
    p->SetMiddleName("  van der ");
    p->SetMemberID(" 123 ");
    EXPECT_EQ(p->MiddleName, "van der");
    EXPECT_EQ(p->MemberID, "123");
}

TEST_F(PlayersTest, DateOfBirthInAFutureYearMovesBackACentury)
{
    const int year = QDate::currentDate().year();
    TPlayer *p = Person("A");
    // Nine years ahead less a hundred is 91 years ago. The time of day is dropped.
    p->SetDateOfBirth(EncodeDateTime(year + 9, 3, 1, 14, 30));
    EXPECT_EQ(p->DateOfBirth, EncodeDate(year - 91, 3, 1));
    // Only the years are compared, so a day later in the current year is not moved.
    p->SetDateOfBirth(EncodeDate(year, 12, 31));
    EXPECT_EQ(p->DateOfBirth, EncodeDate(year, 12, 31));
    p->SetDateOfBirth(EncodeDateTime(1990, 6, 2, 8, 0));
    EXPECT_EQ(p->DateOfBirth, EncodeDate(1990, 6, 2));
    // 29 February 2400 has no day in 2300: the date stays as given.
    p->SetDateOfBirth(EncodeDate(2400, 2, 29));
    EXPECT_EQ(p->DateOfBirth, EncodeDate(2400, 2, 29));
}

// A year given once (as a load gives it) reads every date as the clock's
// year does, and a year given earlier moves what the clock would not.
TEST_F(PlayersTest, DateOfBirthWithTheYearGiven)
{
    const int year = CurrentLocalYear();
    EXPECT_EQ(year, QDate::currentDate().year());
    TPlayer *byClock = Person("A");
    TPlayer *given = Person("B");
    // Zero is no date and stays zero. The last one is 29 February in the next year that divides by
    // four: from 2026 that is 2026 + 4 - 2 = 2028, which moves back to 1928.
    const TDateTime dates[] = {0,
                               EncodeDateTime(year + 1, 1, 1, 0, 0),
                               EncodeDateTime(year + 9, 3, 1, 14, 30),
                               EncodeDate(year, 12, 31),
                               EncodeDate(year, 1, 1),
                               EncodeDateTime(1990, 6, 2, 8, 0),
                               EncodeDate(1, 1, 1),
                               EncodeDate(9999, 12, 31),
                               EncodeDate(2400, 2, 29),
                               EncodeDate(year + 4 - year % 4, 2, 29)};
    for (const TDateTime d : dates) {
        byClock->SetDateOfBirth(d);
        given->SetDateOfBirth(d, year);
        EXPECT_EQ(given->DateOfBirth, byClock->DateOfBirth) << d;
    }
    // The clock's year would leave this date alone, but it lies after the year given, so it goes
    // back a century.
    given->SetDateOfBirth(EncodeDate(year, 5, 1), year - 1);
    EXPECT_EQ(given->DateOfBirth, EncodeDate(year - 100, 5, 1));
}

TEST_F(PlayersTest, Ages)
{
    TPlayer *p = Person("A");
    EXPECT_EQ(p->Age(), 0);
    p->DateOfBirth = EncodeDate(2000, 5, 15);
    // The birthday itself counts as the new age; the day before, and a day in an earlier month, do
    // not.
    EXPECT_EQ(p->AgeAtDate(EncodeDate(2026, 5, 15)), 26);
    EXPECT_EQ(p->AgeAtDate(EncodeDate(2026, 5, 14)), 25);
    EXPECT_EQ(p->AgeAtDate(EncodeDate(2026, 4, 30)), 25);
    EXPECT_GE(p->Age(), 25);

    EXPECT_EQ(p->ITFAge(), 0); // no tournament days
    T.TournamentDays->Add()->Date = EncodeDate(2026, 5, 1);
    T.TournamentDays->Add()->Date = EncodeDate(2027, 1, 2);
    // SeasonAge goes by the year of the last tournament day: 2027 - 2000 = 27, although the 27th
    // birthday is still months away on 2 January.
    EXPECT_EQ(p->SeasonAge(), 27);
    // ITFAge is the real age on the first tournament day: on 1 May 2026 the 26th birthday is two
    // weeks off.
    EXPECT_EQ(p->ITFAge(), 25);
    TTournamentInformation *men = T.TournamentInformations->Add();
    men->MainDrawStart = EncodeDate(2030, 6, 1);
    T.MensInformation = men;
    p->Gender = 1;
    // For gender 1 the start of the men's main draw takes the place of the first day, and on 1
    // June 2030 the player is 30.
    EXPECT_EQ(p->ITFAge(), 30);
    p->Gender = 2; // no women's information: the first day
    EXPECT_EQ(p->ITFAge(), 25);
}

TEST_F(PlayersTest, AmountDueIsExact)
{
    TEvent *ev = NewEvent(1, "MS");
    ev->Fee = Currency::FromInt(25);
    TPlayer *p = Person("A");
    Enter(p, nullptr, ev);
    Pay(p, 30);
    EXPECT_EQ(p->TotalFee(), Currency::FromInt(25));
    EXPECT_EQ(p->AmountDue().ToString(2), "-5.00");
    p->Discount = Currency::FromDouble(0.1);
    Pay(p, 0.2);
    // 25 less the discount of 0.1 less 30.2 paid. Sums of such fractions in doubles need not come
    // out at exactly -5.3.
    EXPECT_EQ(p->AmountDue(), Currency::FromDouble(-5.3));
}

TEST_F(PlayersTest, AmountsDueAtTheEndOfTheRangeStayThere)
{
    // A fee and payments from a hostile or broken document: what is due
    // stays at the end of the range instead of wrapping round to the other
    // sign.
    TEvent *ev = NewEvent(1, "MS");
    // Minus a payment of -10 this comes to INT64_MAX + 5. Wrapped round it would be negative, and
    // OwesMoney would say no.
    ev->Fee = Currency::FromRaw(INT64_MAX - 5);
    TPlayer *owes = Person("A");
    Enter(owes, nullptr, ev);
    // The raw amount replaces the one from Pay, because a double cannot hold every 64-bit value.
    Pay(owes, 0)->Amount = Currency::FromRaw(-10);
    EXPECT_EQ(owes->AmountDue().Raw(), INT64_MAX);
    EXPECT_TRUE(owes->OwesMoney());
    TPlayer *paid = Person("B");
    Pay(paid, 0)->Amount = Currency::FromRaw(INT64_MAX);
    Pay(paid, 0)->Amount = Currency::FromRaw(INT64_MAX);
    // The sum of the payments is held at the end of the range by itself, before the amount due is
    // worked out from it.
    EXPECT_EQ(paid->Payments.Total().Raw(), INT64_MAX);
    paid->Discount = Currency::FromRaw(100);
    // 0 - 100 - INT64_MAX lies 99 below INT64_MIN, so the lower end holds as well.
    EXPECT_EQ(paid->AmountDue().Raw(), INT64_MIN);
    EXPECT_FALSE(paid->OwesMoney());
}

TEST_F(PlayersTest, APlayerOwesMoneyOnlyWhileSomethingIsDue)
{
    TEvent *ev = NewEvent(1, "MS");
    ev->Fee = Currency::FromInt(25);
    TPlayer *p = Person("A");
    EXPECT_FALSE(p->OwesMoney()); // nothing entered
    Enter(p, nullptr, ev);
    EXPECT_TRUE(p->OwesMoney());
    Pay(p, 24.99);
    EXPECT_TRUE(p->OwesMoney()); // a cent is still due
    Pay(p, 0.01);
    EXPECT_EQ(p->AmountDue(), Currency());
    EXPECT_FALSE(p->OwesMoney()); // paid exactly
    Pay(p, 5);
    EXPECT_FALSE(p->OwesMoney()); // paid too much
    // A negative discount adds to what is due: 25 + 10 - 30 paid leaves 5.
    p->Discount = Currency::FromInt(-10);
    EXPECT_TRUE(p->OwesMoney()); // the discount counts
}

TEST_F(PlayersTest, FindersByIDAndTexts)
{
    // This player really has ID 0, and still a search for 0 finds nobody.
    TPlayer *zero = Person("Zero");
    zero->ID = 0;
    // Out of order on purpose: the finder has to work when the list is not sorted by ID.
    for (int id : {5, 9, 2, 14, 7}) {
        TPlayer *p = Person(QStringLiteral("P%1").arg(id));
        p->ID = id;
    }
    EXPECT_EQ(T.Players->ItemByID(0), nullptr);
    for (int id : {5, 9, 2, 14, 7})
        EXPECT_EQ(T.Players->ItemByID(id)->Name, QStringLiteral("P%1").arg(id));
    EXPECT_EQ(T.Players->ItemByID(3), nullptr);

    TPlayer *p = Person("Jansen", "Piet", "van");
    p->MemberID = "AB12";
    p->ForeignID = "F-1";
    p->OnlineEntrantID = 44;
    EXPECT_EQ(T.Players->ItemByMemberID("ab12"), p);
    // The other players have no member ID, and a blank text must not match them.
    EXPECT_EQ(T.Players->ItemByMemberID("   "), nullptr);
    EXPECT_EQ(T.Players->ItemByMemberID(" AB12"), nullptr);
    EXPECT_EQ(T.Players->ItemByForeignID("f-1"), p);
    EXPECT_EQ(T.Players->ItemByOnlineEntrantID(44), p);
    EXPECT_EQ(T.Players->ItemByOnlineEntrantID(0), nullptr);
    EXPECT_EQ(T.Players->ItemByName("JANSEN", "piet", "Van"), p);
    // All three parts of the name have to match; leaving out the middle name finds nobody.
    EXPECT_EQ(T.Players->ItemByName("Jansen", "Piet", ""), nullptr);
    EXPECT_EQ(T.Players->ItemByName(" ", "Piet", "van"), nullptr);
    TEvent *ev = NewEvent(1, "MS");
    // The name alone is not enough here: the player is found once he has an entry in the event.
    EXPECT_EQ(T.Players->ItemByNameEvent("Jansen", "Piet", "van", ev), nullptr);
    Enter(p, nullptr, ev);
    EXPECT_EQ(T.Players->ItemByNameEvent("Jansen", "Piet", "van", ev), p);
}

TEST_F(PlayersTest, SortedIDsAreFoundByTheBinarySearch)
{
    // The IDs 3, 6 up to 150 are added in rising order, the opposite of the test above, and leave
    // gaps so that a search for 4 has to miss between two neighbours.
    for (int id = 1; id <= 50; ++id)
        Person("P")->ID = id * 3;
    for (int id = 1; id <= 50; ++id)
        ASSERT_EQ(T.Players->ItemByID(id * 3)->ID, id * 3);
    EXPECT_EQ(T.Players->ItemByID(4), nullptr);
}

TEST_F(PlayersTest, TeamNumberAndLabel)
{
    struct Case {
        const char *name;
        int nr;
    } cases[] = {{"Team 12", 12}, {"12", 12}, {"Team", 0}, {"", 0}, {"A1B", 0}, {"Team 99999999999999", 0}};
    // The digits must end the name, so "A1B" gives 0, and a number too large for an int gives 0
    // instead of a wrong value.
    for (const Case &c : cases)
        EXPECT_EQ(Person(S(c.name))->FindTeamNr(), c.nr) << c.name;

    TPlayer *p = Person("Jansen", "Piet");
    p->Address = "Main 1";
    p->Address2 = " ";
    p->Address3 = "Floor 2";
    p->PostalCode = "1234 AB";
    p->City = "Delft";
    p->State = "ZH";
    // The blank second address line is left out, and the state is not printed. Each line ends in a
    // line break, the last one too.
    EXPECT_EQ(p->AsLabel(), "Piet Jansen\r\nMain 1\r\nFloor 2\r\n1234 AB Delft\r\n");
    T.Organization = 17;
    // For this organization the city, state and postal code each get their own line, and the last
    // has no line break.
    EXPECT_EQ(p->AsLabel(), "Piet Jansen\r\nMain 1\r\nFloor 2\r\nDelft\r\nZH\r\n1234 AB");
}

TEST_F(PlayersTest, CreationDefaults)
{
    TPlayer *p = T.Players->Add();
    EXPECT_EQ(p->ID, -1);
    EXPECT_EQ(p->PlayerType, 1);
    // The WTN and UTR records are there from the start and point back to their player, so callers
    // need not create them.
    EXPECT_EQ(p->PlayerWTN()->Player, p);
    EXPECT_EQ(p->PlayerUTR()->Player, p);
    EXPECT_EQ(p->Club(), nullptr);
    EXPECT_FALSE(p->HasAsianName);
    EXPECT_EQ(p->BackNr, 0);
    EXPECT_TRUE(p->Discount.IsZero());
    // The default is taken from the organization when the player is added, so the setting has to
    // come first.
    T.Organization = 69;
    EXPECT_TRUE(T.Players->Add()->HasAsianName);
}

TEST_F(PlayersTest, ClubKeepsPersonsAndTeamsApart)
{
    TClub *a = T.Clubs->Add();
    TClub *b = T.Clubs->Add();
    TPlayer *person = Person("P");
    TPlayer *team = T.Teams->Add();
    // The type is set before the club because it decides whether SetClub uses the club's Players
    // or its Teams.
    team->PlayerType = 2;
    person->SetClub(a);
    team->SetClub(a);
    EXPECT_EQ(a->Players.Count(), 1);
    EXPECT_EQ(a->Teams.Count(), 1);
    // Setting another club also takes the player off the list of the old one.
    person->SetClub(b);
    EXPECT_EQ(a->Players.Count(), 0);
    EXPECT_TRUE(b->Players.Contains(person));
    // The team is still in this club, and a team blocks its deletion just as a person does.
    EXPECT_FALSE(a->CanDelete());
    team->SetClub(nullptr);
    EXPECT_TRUE(a->CanDelete());
}

TEST_F(PlayersTest, SaveFillsTheListsAndFiresTheEventOfTheKind)
{
    std::vector<TPlayer *> persons, teams;
    T.OnSavePlayer = [&](TPlayer *p) { persons.push_back(p); };
    T.OnSaveTeam = [&](TPlayer *p) { teams.push_back(p); };
    TPlayer *p = Person("P");
    TPlayer *team = T.Teams->Add();
    team->PlayerType = 2;
    p->Save();
    // A second save fires the event again but does not put the player in the list twice.
    p->Save();
    team->Save();
    EXPECT_EQ(T.PlayersList.Count(), 1);
    EXPECT_EQ(T.TeamsList.Count(), 1);
    EXPECT_EQ(persons.size(), 2u);
    EXPECT_EQ(teams, std::vector<TPlayer *>{team});
    TPlayer *other = Person("X");
    // A type other than 1 or 2: saving it leaves the list of persons as it was.
    other->PlayerType = 3;
    other->Save();
    EXPECT_EQ(T.PlayersList.Count(), 1);
}

TEST_F(PlayersTest, DeleteUnlinksEverythingAndFreesThePlayer)
{
    TClub *club = T.Clubs->Add();
    TEvent *singles = NewEvent(1, "MS");
    TEvent *doubles = NewEvent(2, "MD");
    TPlayer *p = Person("Gone");
    p->ID = 11;
    TPlayer *partner = Person("Partner");
    TPlayer *team = T.Teams->Add();
    team->PlayerType = 2;
    p->SetClub(club);
    // The two entries end differently: this one has no other player and is deleted with him, while
    // the pair lives on with the partner.
    TEntry *single = Enter(p, nullptr, singles);
    TEntry *pair = Enter(p, partner, doubles);
    TPayment *pay = Pay(p, 10);
    (void)pay;
    TTeamPlayer *membership = T.TeamPlayers->Add();
    membership->SetPlayer(p);
    membership->SetTeam(team);
    TTournamentMessage *message = T.TournamentMessages->Add();
    message->SetPlayer(p);
    TSubMatch *rubber = T.SubMatches->Add();
    rubber->Team1Player1 = p;
    // Saved so that he is in T.PlayersList as well, and Delete has to take him out of both lists.
    p->Save();

    std::vector<int> deletedPlayers, deletedEntries;
    int deletedPayments = 0, deletedMessages = 0, deletedMemberships = 0, savedEntries = 0;
    // The ID is copied inside the callback, because the player is freed by the time Delete
    // returns.
    T.OnDeletePlayer = [&](TPlayer *x) { deletedPlayers.push_back(x->ID); };
    T.OnDeleteEntry = [&](TEntry *e) { deletedEntries.push_back(e->ID); };
    T.OnSaveEntry = [&](TEntry *) { ++savedEntries; };
    T.OnDeletePayment = [&](TPayment *) { ++deletedPayments; };
    T.OnDeleteTournamentMessage = [&](TTournamentMessage *) { ++deletedMessages; };
    T.OnDeleteTeamPlayer = [&](TTeamPlayer *) { ++deletedMemberships; };
    (void)single;

    // From here on p is gone, and so is his singles entry, so the checks go through the partner,
    // the team, the club and the lists.
    p->Delete();

    EXPECT_EQ(deletedPlayers, std::vector<int>{11});
    EXPECT_EQ(deletedEntries.size(), 1u);
    EXPECT_EQ(T.Entries->Count(), 1);
    // The partner moves up from second to first place, and the changed entry is saved once.
    EXPECT_EQ(pair->Player1(), partner);
    EXPECT_EQ(pair->Player2(), nullptr);
    EXPECT_EQ(partner->Entries.Count(), 1);
    EXPECT_EQ(savedEntries, 1);
    EXPECT_EQ(singles->Entries.Count(), 0);
    EXPECT_EQ(deletedPayments, 1);
    EXPECT_EQ(T.Payments->Count(), 0);
    EXPECT_EQ(deletedMessages, 1);
    EXPECT_EQ(T.TournamentMessages->Count(), 0);
    EXPECT_EQ(deletedMemberships, 1);
    EXPECT_EQ(team->TeamPlayers.Count(), 0);
    // The rubber itself stays; just its pointer to the player is cleared.
    EXPECT_EQ(rubber->Team1Player1, nullptr);
    EXPECT_EQ(club->Players.Count(), 0);
    EXPECT_EQ(T.PlayersList.Count(), 0);
    EXPECT_EQ(T.Players->Count(), 1);
    EXPECT_EQ(T.Players->Items(0), partner);
}

TEST_F(PlayersTest, CanDeleteOnlyWithoutDrawPositionsOrRubbers)
{
    TPlayer *p = Person("P");
    EXPECT_TRUE(p->CanDelete());
    EXPECT_EQ(p->EventsPlayed(), 0);
    TMatch *line = EntryLine(p);
    (void)line;
    EXPECT_TRUE(p->HasMatches());
    EXPECT_EQ(p->EventsPlayed(), 1);
    EXPECT_FALSE(p->CanDelete());
    TPlayer *q = Person("Q");
    // Q has no entry and no place in a draw, so the rubber alone is what blocks the deletion.
    q->SubMatches.Add(T.SubMatches->Add());
    EXPECT_FALSE(q->CanDelete());
}

TEST_F(PlayersTest, DeletingAPlayerInADrawLeavesNoDrawPositionPointingAtItsEntry)
{
    TPlayer *p = Person("P");
    TMatch *line = EntryLine(p);
    // CanDelete is false for such a player, as the test above shows, but Delete does not refuse:
    // asking first is up to the caller.
    p->Delete();
    EXPECT_EQ(line->Entry(), nullptr);
    EXPECT_EQ(T.Entries->Count(), 0);
}

TEST_F(PlayersTest, BreakTime)
{
    TPlayer *p = Person("P");
    // Without a last time on court there is no break to wait for.
    EXPECT_EQ(p->BreakTime(Now()), 0);
    // Times count in days, so ten minutes are 10 / MinsPerDay.
    p->LastTimeOnCourt = Now() - 10.0 / MinsPerDay;
    const int left = p->BreakTime(Now());
    // The default break is 30 minutes. A moment passes between the two calls of Now(), and part of
    // a minute is dropped, so 19 is as right as 20.
    EXPECT_GE(left, 19);
    EXPECT_LE(left, 20);
    T.PlayerBreakTime = 5;
    EXPECT_EQ(p->BreakTime(Now()), 0);
}

TEST_F(PlayersTest, BreakTimeCountsFromTheGivenTime)
{
    TPlayer *p = Person("P");
    const TDateTime court = EncodeDateTime(2026, 5, 2, 10, 0, 0, 0);
    p->LastTimeOnCourt = court;
    T.PlayerBreakTime = 30;
    struct Case {
        double minutesAfter;
        int left;
    };
    // What is left is cut to whole minutes: half a minute after leaving court 29.5 becomes 29, and
    // at 29.99 it is already 0. It does not go below 0, but a time before the player left court
    // gives more than the full break.
    const Case cases[] = {{-5, 35}, {0, 30}, {0.5, 29}, {10, 20}, {29.99, 0}, {30, 0}, {90, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(p->BreakTime(court + c.minutesAfter / MinsPerDay), c.left) << c.minutesAfter;
}

// The picture folder lies one level below the temporary folder, so a test can put files just
// outside it.
class PlayerPictureTest : public PlayersTest {
protected:
    // A failed ASSERT here keeps the test body from running, so no test works with a folder that
    // is not there.
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        ASSERT_TRUE(QDir(Folder.path()).mkdir("pictures"));
        T.PictureDir = Folder.filePath("pictures");
    }
    // Returns nothing because ASSERT_TRUE needs a void function. A failure leaves this function
    // but not the test that called it.
    void Write(const QString &path, qint64 size)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
    }
    // Each test gets its own folder, and it is removed with its contents when the fixture is
    // destroyed.
    QTemporaryDir Folder;
};

TEST_F(PlayerPictureTest, LoadsOnlySmallFilesInThePictureFolder)
{
    // One byte under 70 * 1024 = 71680 is loaded, and a file of exactly that size is not. The
    // content is no real image, so loading does not depend on decoding it.
    Write(T.PictureDir + "/A-1_b.jpg", 71679);
    Write(T.PictureDir + "/BIG.jpg", 71680);
    // This file exists and is small, so "../outside" would load if the member ID were used as a
    // path without a check.
    Write(Folder.filePath("outside.jpg"), 10);
    struct Case {
        const char *memberID;
        bool loaded;
    } cases[] = {{" A-1_b ", true}, {"BIG", false}, {"missing", false}, {"../outside", false},
                 {"..", false},     {"", false},    {"a/b", false}};
    for (const Case &c : cases) {
        TPlayer *p = Person("P");
        // Set directly, so the spaces in " A-1_b " are still there and LoadPicture has to trim
        // them to find the file.
        p->MemberID = S(c.memberID);
        p->LoadPicture();
        EXPECT_EQ(!p->Picture.IsEmpty(), c.loaded) << c.memberID;
    }
}

TEST_F(PlayerPictureTest, ALinkOutOfTheFolderIsNotFollowed)
{
    Write(Folder.filePath("outside.jpg"), 10);
    // The name is valid and the target is small, so where the link leads is the one reason to
    // refuse it.
    ASSERT_TRUE(QFile::link(Folder.filePath("outside.jpg"), T.PictureDir + "/LINK.jpg"));
    TPlayer *p = Person("P");
    p->MemberID = "LINK";
    p->LoadPicture();
    EXPECT_TRUE(p->Picture.IsEmpty());
}

// A date of birth is set as the calendar's own decoding and encoding set
// it, for every day of years at the calendar's edges and turns and for a
// current year before, at and after them (a century back where that year
// has the day, else the date as given), times of day and days outside the
// calendar's years included.
TEST_F(PlayersTest, DateOfBirthIsSetAsTheCalendarSetsIt)
{
    // Works out the answer through the calendar functions alone: zero stays zero, a later year
    // goes back a century if that day exists, and encoding the date again drops the time.
    auto expected = [](TDateTime value, int currentYear) -> TDateTime {
        if (value == 0)
            return 0;
        int year = 0, month = 0, day = 0;
        DecodeDate(value, year, month, day);
        // TryEncodeDate reports a missing day by its result. For 29 February 2400 it fails, as
        // 2300 is not a leap year, and the date falls through as given.
        TDateTime moved = 0;
        if (year > currentYear && TryEncodeDate(year - 100, month, day, moved))
            return moved;
        return EncodeDate(year, month, day);
    };
    TPlayer *p = Person("A");
    const int years[] = {1,    2,    99,   100,  101,  102,  200,  1600, 1700,
                         1899, 1900, 1901, 1999, 2000, 2024, 2100, 2400, 9999};
    for (const int y : years) {
        const int first = DateOf(EncodeDate(y, 1, 1));
        const int last = DateOf(EncodeDate(y, 12, 31));
        // One day beyond each end takes in the turn of the year, and for the years 1 and 9999 it
        // steps outside the calendar.
        for (int n = first - 1; n <= last + 1; ++n)
            for (const double time : {0.0, 0.25, 0.999})
                for (const int current : {y - 1, y, y + 1, 2026}) {
                    // Below zero the time of day still counts away from zero: 6:00 on day -2 is
                    // -2.25, not -1.75.
                    const TDateTime value = n >= 0 ? n + time : n - time;
                    p->SetDateOfBirth(value, current);
                    // ASSERT stops at the first difference, since one mistake could otherwise be
                    // reported many thousands of times.
                    ASSERT_EQ(p->DateOfBirth, expected(value, current))
                        << y << " " << n << " " << time << " " << current;
                }
    }
    // The calendar runs from day -693593, 1 January of year 1, to day 2958465, 31 December 9999.
    // The values lie on both sides of each end and far beyond.
    for (const TDateTime value : {-693594.0, -693593.5, 2958466.0, 2958465.75, 3e6, -1e6})
        for (const int current : {1, 2026, 9999}) {
            p->SetDateOfBirth(value, current);
            EXPECT_EQ(p->DateOfBirth, expected(value, current)) << value << " " << current;
        }
}
