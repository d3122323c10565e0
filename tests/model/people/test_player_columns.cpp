// The player's list columns by ID: the texts of the fields and of the
// records the player refers to, the numbers behind the ranking columns,
// and the columns whose text depends on more than one field.

#include "model/base/date_texts.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/people/club.h"
#include "model/people/country.h"
#include "model/people/district.h"
#include "model/people/para_class.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/people/team_player.h"
#include "model/schedule/location.h"
#include "model/schedule/tournament_day.h"
#include "model/schedule/tournament_time.h"

#include "model/model_fixture.h"

#include <QLocale>

// Holds one player with a known name, ID and gender, so that a test sets only the fields its
// columns need.
class PlayerColumnsTest : public ModelTest {
protected:
    PlayerColumnsTest()
    {
        P = T.Players->Add();
        // The ID is set by hand after Add, because column 1 shows it as text and as a number.
        P->ID = 42;
        P->Name = QStringLiteral("Jansen");
        P->FirstName = QStringLiteral("Piet");
        P->MiddleName = QStringLiteral("van");
        P->MemberID = QStringLiteral("M-1");
        P->Gender = 1;
        // An unvalidated player gets a line in the flags column, 103. With true that column is
        // empty, until the text test clears the field.
        P->Validated = true;
    }
    // Setting the player and the event links the entry at both ends, so it also appears in
    // P->Entries, the list that the event columns read.
    TEntry *Enter(TEvent *event)
    {
        TEntry *e = T.Entries->Add();
        e->SetPlayer1(P);
        e->SetEvent(event);
        return e;
    }
    TPlayer *P = nullptr;
};

TEST_F(PlayerColumnsTest, FieldColumns)
{
    TCountry *ned = T.Countries->Add();
    ned->Name = QStringLiteral("Netherlands");
    ned->Code = QStringLiteral("NED");
    // Country and county share the type TCountry but come from separate collections. The country
    // appears twice below: by name in column 7 and by code in column 102.
    P->Country = ned;
    TCountry *county = T.Counties->Add();
    county->Code = QStringLiteral("NH");
    P->County = county;
    TDistrict *district = T.Districts->Add();
    district->Code = QStringLiteral("D7");
    TClub *club = T.Clubs->Add();
    club->Name = QStringLiteral("LTC & Co");
    // The player has no district of its own in this test. Column 16 finds D7 by going from the
    // player to the club and from there to the district.
    club->SetDistrict(district);
    P->SetClub(club);
    TParaClass *para = T.ParaClasses->Add();
    para->Name = QStringLiteral("Open");
    P->ParaClass = para;
    // Status 2 is shown as the letter R in column 60, apart from the class name in column 59.
    P->ParaClassStatus = 2;
    TLocation *park = NewLocation(1, QStringLiteral("Park"));
    P->PreferredLocation2 = park;
    P->Address = QStringLiteral("Street 1");
    P->PostalCode = QStringLiteral("1234 AB");
    P->City = QStringLiteral("Haarlem");
    P->State = QStringLiteral("NH");
    P->PhoneHome = QStringLiteral("023");
    P->PhoneOffice = QStringLiteral("020");
    P->Email = QStringLiteral("p@x.nl");
    // One field feeds three columns here: 23, 24 and 25 all show 12.
    P->Ranking1 = 12;
    // Column 55 shows this value. Its neighbours 54 and 56 have no value in this test and show an
    // empty text instead of 0.
    P->Ranking12 = 3;
    P->BackNr = 7;
    P->PlaysPreviousWeek = true;
    P->CheckedIn = true;
    P->ShirtColor = QStringLiteral("red");
    P->ForeignID = QStringLiteral("F9");
    // Stored as a number and shown as a word: 1 becomes Internet in column 61.
    P->EntryMethod = 1;
    P->Address2 = QStringLiteral("a2");
    P->Address3 = QStringLiteral("a3");
    P->Fax = QStringLiteral("fax");
    P->Contact = QStringLiteral("mum");
    P->BankAccount = QStringLiteral("NL01");
    P->BankAccountName = QStringLiteral("P Jansen");
    P->OnlineEntryInfo = QStringLiteral("web");
    P->MemberShipCompleted = true;
    P->Weight = 71.3;
    // Days count from Monday as 1, as in QLocale. Column 90 gives the name in the user's language,
    // so the expected text is taken from QLocale too and not written out.
    P->DayOfWeek = 1;
    // Date and time are summed into one value. Column 89 shows just the time part, with leading
    // zeros: 09:05.
    P->PlanTime = EncodeDate(2026, 12, 15) + EncodeTime(9, 5, 0, 0);

    struct Case {
        // An empty text is expected in two situations: a column whose value is not filled in, and
        // an ID that has no column, such as 0 or -1. GetStringValue gives the same answer for
        // both, so a caller cannot tell them apart.
        int id;
        QString text;
    } cases[] = {
        {1, QStringLiteral("42")},
        {2, QStringLiteral("Jansen, Piet van")},
        {3, QStringLiteral("Street 1")},
        {4, QStringLiteral("1234 AB")},
        {5, QStringLiteral("Haarlem")},
        {6, QStringLiteral("NH")},
        {7, QStringLiteral("Netherlands")},
        {8, QStringLiteral("023")},
        {9, QStringLiteral("020")},
        {10, QString()},
        {11, QStringLiteral("p@x.nl")},
        {12, QString()},
        {13, QStringLiteral("M")},
        {14, QStringLiteral("M-1")},
        {15, QStringLiteral("LTC & Co")},
        {16, QStringLiteral("D7")},
        {23, QStringLiteral("12")},
        {24, QStringLiteral("12")},
        {25, QStringLiteral("12")},
        {27, QString()},
        {28, QString()},
        {29, QString()},
        {30, QString()},
        {31, QStringLiteral("NH")},
        {32, QStringLiteral("NL01")},
        {33, QStringLiteral("P Jansen")},
        {34, QStringLiteral("M-1")},
        {35, QStringLiteral("NH")},
        {39, QStringLiteral("Jansen")},
        {40, QStringLiteral("Piet")},
        {41, QStringLiteral("van")},
        {42, QStringLiteral("web")},
        {45, QStringLiteral("7")},
        {47, QStringLiteral("Yes")},
        {48, QStringLiteral("red")},
        {49, QStringLiteral("Yes")},
        {50, QString()},
        {52, QStringLiteral("71.3")},
        {53, QStringLiteral("F9")},
        {54, QString()},
        {55, QStringLiteral("3")},
        {56, QString()},
        {59, QStringLiteral("Open")},
        {60, QStringLiteral("R")},
        {61, QStringLiteral("Internet")},
        {62, QStringLiteral("023")},
        {89, QStringLiteral("09:05")},
        {90, QLocale().dayName(1, QLocale::LongFormat)},
        {91, QStringLiteral("a2")},
        {92, QStringLiteral("a3")},
        {95, QString()},
        {96, QString()},
        {97, QStringLiteral("fax")},
        {98, QStringLiteral("mum")},
        {102, QStringLiteral("NED")},
        {103, QString()},
        {106, QString()},
        {107, QStringLiteral("Park")},
        {121, QString()},
        // IDs without a column.
        {0, QString()},
        {36, QString()},
        {44, QString()},
        {51, QString()},
        {64, QString()},
        {88, QString()},
        {93, QString()},
        {100, QString()},
        {101, QString()},
        {104, QString()},
        {120, QString()},
        {129, QString()},
        {-1, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(P->GetStringValue(c.id), c.text) << "column " << c.id;
}

TEST_F(PlayerColumnsTest, IntegerValues)
{
    // The rankings have different values, so a column that read the wrong field would show up.
    // Columns 23, 24 and 25 must give 5, the value of Ranking1, and not 6 or 7.
    P->Ranking1 = 5;
    P->Ranking2 = 6;
    P->Ranking3 = 7;
    P->Ranking12 = 12;
    P->Ranking14 = 14;
    P->Ranking16 = 16;
    P->Ranking18 = 18;
    P->BackNr = 3;
    TPlayer *team = T.Teams->Add();
    // A team is itself a TPlayer, with PlayerType 2 and kept in T.Teams. That is why a membership
    // links two objects of the same type.
    team->PlayerType = 2;
    team->Name = QStringLiteral("Team 1");
    TTeamPlayer *tp = T.TeamPlayers->Add();
    tp->SetTeam(team);
    tp->SetPlayer(P);
    // Columns 2 and 99 hold text and give 0 as a number. Column 54 is numeric but has no value
    // here, so it gives 0 as well. Column 96 counts the team memberships, one in this test.
    const std::pair<int, int> cases[] = {{1, 42},  {23, 5},  {24, 5},  {25, 5}, {45, 3}, {54, 0}, {55, 12},
                                         {56, 14}, {57, 16}, {58, 18}, {96, 1}, {2, 0},  {99, 0}};
    for (const auto &[id, value] : cases)
        EXPECT_EQ(P->GetIntegerValue(id), value) << "column " << id;
    EXPECT_EQ(P->GetStringValue(94), QStringLiteral("Team 1"));
    EXPECT_EQ(P->GetStringValue(96), QStringLiteral("1"));
}

TEST_F(PlayerColumnsTest, TextRules)
{
    // Column 26: each CR and each LF becomes a blank.
    P->Memo = QStringLiteral("one\r\ntwo\nthree");
    // The pair CR LF becomes two blanks, so the text keeps its length.
    EXPECT_EQ(P->GetStringValue(26), QStringLiteral("one  two three"));
    // Column 62: a mobile of blanks gives the home phone.
    P->PhoneHome = QStringLiteral("023");
    // The fallback tests for a blank text, not merely an empty one. With three blanks a plain
    // isEmpty() check would show the blanks instead of 023.
    P->Mobile = QStringLiteral("   ");
    EXPECT_EQ(P->GetStringValue(62), QStringLiteral("023"));
    P->Mobile = QStringLiteral("06");
    EXPECT_EQ(P->GetStringValue(62), QStringLiteral("06"));
    // Column 90 outside Monday .. Sunday.
    for (unsigned short day : {0, 8}) {
        // These are the values just outside the valid range 1 to 7. Both must give an empty text.
        P->DayOfWeek = day;
        EXPECT_EQ(P->GetStringValue(90), QString()) << day;
    }
    // Column 2 under name format 2.
    T.PlayerNameFormat = 2;
    // The name fields are still filled in. Only the tournament's name format changed, and it
    // empties the column.
    EXPECT_EQ(P->GetStringValue(2), QString());
    // Column 43 without time slots.
    EXPECT_EQ(P->GetStringValue(43), QStringLiteral("100"));
    // Column 103: the flags without an entry.
    P->Validated = false;
    // The line ends in a lone CR, which is part of the column's text. Code that splits or compares
    // this column has to allow for it.
    EXPECT_EQ(P->GetStringValue(103), QStringLiteral("Not validated\r"));
}

TEST_F(PlayerColumnsTest, AmountDueShownWhenNegative)
{
    TPayment *pay = T.Payments->Add();
    pay->Amount = Currency::FromInt(30);
    pay->SetPlayer(P);
    // There are no entries and so no fees, which makes the amount due 0 - 30 = -30. The test stops
    // here if that fails, since the column text would then prove nothing.
    ASSERT_EQ(P->AmountDue(), Currency::FromInt(-30));
    EXPECT_EQ(P->GetStringValue(29), FormatCurrencyAmount(Currency::FromInt(-30)));
    // A due amount of zero shows as an empty text, as the field test expects for this column. A
    // negative amount is money to give back and must stay visible, so the text may not be empty.
    EXPECT_FALSE(P->GetStringValue(29).isEmpty());
}

TEST_F(PlayerColumnsTest, EventColumnsSortTheEntryList)
{
    TEvent *early = NewEvent(1, QStringLiteral("Singles"));
    TEvent *late = NewEvent(2, QStringLiteral("Doubles"));
    Enter(late);
    Enter(early);
    ASSERT_EQ(P->Entries.Count(), 2);
    // Puts the later event in front whatever order the setters left, so that the list is surely
    // unsorted before the column is read.
    if (P->Entries.Get(0)->Event() != late)
        P->Entries.Exchange(0, 1);
    ASSERT_EQ(P->Entries.Get(0)->Event(), late);
    // Reading this column has a side effect: it sorts P->Entries itself, as the next check
    // confirms. Do not call it while looping over that list. Singles comes before Doubles, so the
    // order is not alphabetical.
    EXPECT_EQ(P->GetStringValue(99), early->FullName() + QStringLiteral("; ") + late->FullName());
    EXPECT_EQ(P->Entries.Get(0)->Event(), early);
    EXPECT_EQ(P->GetStringValue(27), QStringLiteral("2"));

    // Column 105: the events of the teams the player belongs to.
    TPlayer *team = T.Teams->Add();
    team->PlayerType = 2;
    TTeamPlayer *tp = T.TeamPlayers->Add();
    tp->SetTeam(team);
    tp->SetPlayer(P);
    TEntry *teamEntry = T.Entries->Add();
    // The team is the entrant and the player is not on this entry. Column 105 gets there through
    // the membership, so the player's own two events stay out of it.
    teamEntry->SetPlayer1(team);
    teamEntry->SetEvent(late);
    EXPECT_EQ(P->GetStringValue(105), late->FullName());

    // Column 50: the draw with the player's DrawID.
    TDraw *d = NewDraw(77, QStringLiteral("Main"), early);
    P->DrawID = 77;
    EXPECT_EQ(P->GetStringValue(50), d->FullDrawName());
    // No draw has this number. The column must then be empty, and must not keep the name found for
    // 77.
    P->DrawID = 78;
    EXPECT_EQ(P->GetStringValue(50), QString());
}

TEST_F(PlayerColumnsTest, AvailabilityColumn)
{
    TTournamentDay *day = T.TournamentDays->Add();
    day->Date = EncodeDate(2026, 12, 15);
    for (int h : {9, 10, 11, 12}) {
        TTournamenttime *slot = day->TournamentTimes.Add();
        // The four slots start at 9, 10, 11 and 12 hours, each as a part of a day without a date;
        // the date is held by the day.
        slot->Time = EncodeTime(h, 0, 0, 0);
        // Adding the slot to the day's list is followed by setting its pointer back to the day by
        // hand.
        slot->TournamentDay = day;
    }
    // With slots present and no availability recorded for the player the column gives 0. Without
    // slots it gives 100, as the text test shows, so 0 does not mean that there is nothing to
    // plan.
    EXPECT_EQ(P->GetStringValue(43), QStringLiteral("0"));
}
