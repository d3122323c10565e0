// The player list: the finder by member ID and the sorts by column, with
// their tie-breaks and the reversal by SortAscending.

#include "model/draws/sub_match.h"
#include "model/people/club.h"
#include "model/people/country.h"
#include "model/people/payment.h"
#include "model/people/player_level.h"
#include "model/people/player_level_entry.h"
#include "model/people/player_wtn.h"
#include "model/people/rating_entry.h"
#include "model/people/team_player.h"

#include "model/model_fixture.h"

namespace {

// The tests sort List, which holds just the players given to Add in the order they were added, so
// each test controls both the contents and the starting order.
class PlayerListTest : public ModelTest {
protected:
    // The player is returned so that a test can set the key under test in the same statement, as
    // in Add(1, "A")->Ranking1 = 0.
    TPlayer *Add(int id, const QString &name, const QString &first = QString())
    {
        TPlayer *p = NewPlayer(id, name, first);
        List.Add(p);
        return p;
    }
    // Players are told apart by ID alone, so a test must give each one its own ID for the expected
    // order to mean anything.
    std::vector<int> Order() const
    {
        std::vector<int> ids;
        for (const TPlayer *p : List)
            ids.push_back(p->ID);
        return ids;
    }
    // All three ratings get the same value, so one set of players serves both SortRating1 and
    // SortRating3. A value of 0 still makes an entry, which is not the same as a player without
    // one.
    void Rate(TPlayer *p, double singles)
    {
        TRatingEntry *r = T.RatingEntries->Add();
        r->RatingType = 1;
        r->Rating1 = singles;
        r->Rating2 = singles;
        r->Rating3 = singles;
        p->RatingEntries.Add(r);
    }

    TPlayerList List;
};

// Text keys: rank 1 is "x", rank 2 is "Y" (no regard to case: x before Y).
QString Text(int rank)
{
    // By character code "Y" (89) comes before "x" (120), so a sort that did regard case would put
    // rank 2 first and fail.
    return rank == 1 ? QStringLiteral("x") : QStringLiteral("Y");
}

// One sortable column. Set must give rank 1 a key that comes first in ascending order and give
// equal keys for equal ranks, since the test relies on three players tying.
struct KeyCase {
    const char *Name;
    // A sort without arguments, so one loop can run them all. SortEventRanking takes an event and
    // therefore has its own test.
    void (TPlayerList::*Sort)();
    // A plain function pointer takes only lambdas without captures, which is why the tournament is
    // passed in.
    void (*Set)(TTournament &t, TPlayer *p, int rank);
};

const KeyCase KeyCases[] = {
    {"Club", &TPlayerList::SortClub,
     [](TTournament &t, TPlayer *p, int rank) {
         // Each player gets a club of his own, so the three of rank 2 have different clubs that
         // are all named "Y". They tie only if the sort compares names and not the club objects.
         TClub *c = t.Clubs->Add();
         c->Name = Text(rank);
         p->SetClub(c);
     }},
    {"State", &TPlayerList::SortState, [](TTournament &, TPlayer *p, int rank) { p->State = Text(rank); }},
    {"Memo", &TPlayerList::SortMemo, [](TTournament &, TPlayer *p, int rank) { p->Memo = Text(rank); }},
    {"Email", &TPlayerList::SortEmail, [](TTournament &, TPlayer *p, int rank) { p->Email = Text(rank); }},
    {"Contact", &TPlayerList::SortContact, [](TTournament &, TPlayer *p, int rank) { p->Contact = Text(rank); }},
    {"PhoneHome", &TPlayerList::SortPhoneHome, [](TTournament &, TPlayer *p, int rank) { p->PhoneHome = Text(rank); }},
    {"PhoneOffice", &TPlayerList::SortPhoneOffice,
     [](TTournament &, TPlayer *p, int rank) { p->PhoneOffice = Text(rank); }},
    {"Mobile", &TPlayerList::SortMobile, [](TTournament &, TPlayer *p, int rank) { p->Mobile = Text(rank); }},
    {"MemberID", &TPlayerList::SortMemberID, [](TTournament &, TPlayer *p, int rank) { p->MemberID = Text(rank); }},
    {"ForeignID", &TPlayerList::SortForeignID, [](TTournament &, TPlayer *p, int rank) { p->ForeignID = Text(rank); }},
    {"Country", &TPlayerList::SortCountry,
     [](TTournament &t, TPlayer *p, int rank) {
         // A new country for each player again, so the tie must come from equal codes.
         p->Country = t.Countries->Add();
         p->Country->Code = Text(rank);
     }},
    {"County", &TPlayerList::SortCounty,
     [](TTournament &t, TPlayer *p, int rank) {
         p->County = t.Countries->Add();
         p->County->Code = Text(rank);
     }},
    {"BackNr", &TPlayerList::SortBackNr, [](TTournament &, TPlayer *p, int rank) { p->BackNr = rank; }},
    {"EntryDate", &TPlayerList::SortEntryDate,
     [](TTournament &, TPlayer *p, int rank) { p->entryDate = EncodeDate(2026, 1, rank); }},
    {"DOB", &TPlayerList::SortDOB,
     [](TTournament &, TPlayer *p, int rank) { p->DateOfBirth = EncodeDate(1990 + rank, 1, 1); }},
    {"Gender", &TPlayerList::SortGender, [](TTournament &, TPlayer *p, int rank) { p->Gender = rank * 7; }},
    {"GenderIssued", &TPlayerList::SortGenderIssued, [](TTournament &, TPlayer *p, int rank) { p->Gender = rank; }},
    {"AmountDue", &TPlayerList::SortAmountDue,
     [](TTournament &, TPlayer *p, int rank) { p->Discount = Currency::FromInt(-rank); }},
    {"Events", &TPlayerList::SortEvents,
     [](TTournament &t, TPlayer *p, int rank) {
         // The event reaches the player through an entry, so the key needs both records.
         TEvent *e = t.Events->Add();
         e->Name = Text(rank);
         TEntry *entry = t.Entries->Add();
         entry->SetPlayer1(p);
         entry->SetEvent(e);
     }},
    {"Team", &TPlayerList::SortTeam,
     [](TTournament &t, TPlayer *p, int rank) {
         // A team is a TPlayer too, with PlayerType 2, and the TTeamPlayer joins the person to it.
         // The key is the name of that team.
         TPlayer *team = t.Teams->Add();
         team->PlayerType = 2;
         team->Name = Text(rank);
         TTeamPlayer *tp = t.TeamPlayers->Add();
         tp->SetTeam(team);
         tp->SetPlayer(p);
     }},
    {"NumPlayers", &TPlayerList::SortNumPlayers,
     [](TTournament &t, TPlayer *p, int rank) {
         // Here p stands on the team side: rank 1 gets one membership and rank 2 gets two. No
         // member is set on them, so the memberships themselves are what is counted.
         for (int i = 0; i < rank; ++i)
             t.TeamPlayers->Add()->SetTeam(p);
     }},
    {"MatchCount", &TPlayerList::SortMatchCount,
     [](TTournament &t, TPlayer *p, int rank) {
         // The count is 1 or 2 rubbers, put straight into the player's own list.
         for (int i = 0; i < rank; ++i)
             p->SubMatches.Add(t.SubMatches->Add());
     }},
    {"Ranking1", &TPlayerList::SortRanking1, [](TTournament &, TPlayer *p, int rank) { p->Ranking1 = rank; }},
    {"WTN1", &TPlayerList::SortWTN1,
     [](TTournament &, TPlayer *p, int rank) { p->PlayerWTN()->WTNSinglesPoints = 10.5 * rank; }},
    {"WTN2", &TPlayerList::SortWTN2,
     [](TTournament &, TPlayer *p, int rank) { p->PlayerWTN()->WTNDoublesPoints = 10.5 * rank; }},
    {"Level1", &TPlayerList::SortLevel1,
     [](TTournament &t, TPlayer *p, int rank) {
         // Players of equal rank pass equal arguments, (21, 1, "Y") for rank 2, so they tie
         // whichever of these the sort compares.
         TPlayerLevelEntry *e = t.PlayerLevelEntries->Add();
         e->LevelType = 1;
         e->Level1 = t.PlayerLevels->AddLevel(10 * rank + 1, 1, Text(rank));
         p->PlayerLevelEntries.Add(e);
     }},
    {"Level3", &TPlayerList::SortLevel3,
     [](TTournament &t, TPlayer *p, int rank) {
         TPlayerLevelEntry *e = t.PlayerLevelEntries->Add();
         e->LevelType = 1;
         e->Level3 = t.PlayerLevels->AddLevel(10 * rank + 3, 1, Text(rank));
         p->PlayerLevelEntries.Add(e);
     }},
    {"LevelKids", &TPlayerList::SortLevelKids,
     [](TTournament &t, TPlayer *p, int rank) {
         // This column goes by an entry of LevelType 2, where Level1 and Level3 above use
         // LevelType 1. The value still sits in the entry's Level1.
         TPlayerLevelEntry *e = t.PlayerLevelEntries->Add();
         e->LevelType = 2;
         e->Level1 = t.PlayerLevels->AddLevel(10 * rank + 2, 2, Text(rank));
         p->PlayerLevelEntries.Add(e);
     }},
    {"Rating2", &TPlayerList::SortRating2,
     [](TTournament &t, TPlayer *p, int rank) {
         // Only Rating2 is filled, with 2.5 or 5, so a sort that read another rating would find no
         // difference between the players.
         TRatingEntry *r = t.RatingEntries->Add();
         r->RatingType = 1;
         r->Rating2 = 2.5 * rank;
         p->RatingEntries.Add(r);
     }},
    {"CheckedIn", &TPlayerList::SortCheckedIn, [](TTournament &, TPlayer *p, int rank) { p->CheckedIn = rank == 2; }},
};

} // namespace

// The same four players are sorted by every column in KeyCases, so the two expected orders hold
// for the whole table. A new column needs only a new row there.
TEST_F(PlayerListTest, EachColumnSortGoesByItsKeyThenNameThenIDAndReverses)
{
    for (const KeyCase &c : KeyCases) {
        // The IDs are used again for each column, so both the model and List start empty.
        // Otherwise List would still hold the players of the column before.
        ClearModel();
        List.Clear();
        // Cole has the lower key; the three others tie on the key, two of
        // them also on the name.
        struct Row {
            int ID;
            const char *Name;
            int Rank;
        } rows[] = {{4, "Bell", 2}, {9, "avery", 2}, {5, "Cole", 1}, {2, "Avery", 2}};
        for (const Row &r : rows)
            c.Set(T, Add(r.ID, QString::fromLatin1(r.Name)), r.Rank);
        // The column before left this false.
        List.SortAscending = true;
        (List.*c.Sort)();
        // Cole (5) leads by his key. Of the three that tie, "Avery" and "avery" are the same name,
        // so ID 2 goes before 9, and Bell (4) follows. With regard to case, Bell would come
        // between them.
        EXPECT_EQ(Order(), (std::vector<int>{5, 2, 9, 4})) << c.Name;
        List.SortAscending = false;
        (List.*c.Sort)();
        // The exact mirror image: the flag turns the tie-breaks by name and ID round as well, not
        // just the key.
        EXPECT_EQ(Order(), (std::vector<int>{4, 9, 2, 5})) << c.Name;
    }
}

TEST_F(PlayerListTest, ItemByMemberIDComparesTheUntrimmedTextWithoutCase)
{
    TPlayer *a = Add(1, "A");
    a->MemberID = "ab12";
    TPlayer *b = Add(2, "B");
    b->MemberID = "AB12";
    // Both players match, and the first in the list is returned although b has the exact text.
    EXPECT_EQ(List.ItemByMemberID("AB12"), a);
    EXPECT_EQ(List.ItemByMemberID("   "), nullptr);
    EXPECT_EQ(List.ItemByMemberID(QString()), nullptr);
    // Spaces in the text searched for count, and a beginning of the member ID is not enough.
    EXPECT_EQ(List.ItemByMemberID(" ab12"), nullptr);
    EXPECT_EQ(List.ItemByMemberID("ab1"), nullptr);
}

TEST_F(PlayerListTest, SortNameAndSortNrEndInTheID)
{
    Add(3, "Jansen", "Piet");
    Add(1, "jansen", "piet");
    Add(2, "Jansen", "Anna");
    List.SortName();
    // The order is last name, first name, ID: Anna comes first, and the two Piets are equal
    // without case, so 1 goes before 3.
    EXPECT_EQ(Order(), (std::vector<int>{2, 1, 3}));
    List.SortAscending = false;
    List.SortName();
    EXPECT_EQ(Order(), (std::vector<int>{3, 1, 2}));
    List.SortNr();
    // SortAscending is still false, so the IDs run down.
    EXPECT_EQ(Order(), (std::vector<int>{3, 2, 1}));
}

TEST_F(PlayerListTest, SortRanking1PutsTheUnrankedLast)
{
    // Ranking 0 means unranked. Sorted as a plain number it would come before 12 and 5000.
    Add(1, "A")->Ranking1 = 0;
    Add(2, "B")->Ranking1 = 5000;
    Add(3, "C")->Ranking1 = 12;
    List.SortRanking1();
    EXPECT_EQ(Order(), (std::vector<int>{3, 2, 1}));
}

TEST_F(PlayerListTest, SortRating1FollowsTheTournamentsRatingDirection)
{
    TPlayer *unrated = Add(1, "A");
    Rate(Add(2, "B"), 7.5);
    Rate(Add(3, "C"), 3.0);
    Rate(unrated, 0);
    T.RatingLowToHigh = false;
    List.SortRating1();
    // With RatingLowToHigh false the 3.0 goes before the 7.5, and with true the 7.5 goes first.
    // The rating of 0 stays last both ways, so it is not simply reversed with the rest.
    EXPECT_EQ(Order(), (std::vector<int>{3, 2, 1}));
    T.RatingLowToHigh = true;
    List.SortRating1();
    EXPECT_EQ(Order(), (std::vector<int>{2, 3, 1}));
    List.SortRating3();
    EXPECT_EQ(Order(), (std::vector<int>{2, 3, 1}));
}

TEST_F(PlayerListTest, SortEventRankingWithoutEventLeavesNameAndID)
{
    Add(2, "B");
    Add(3, "A");
    Add(1, "B");
    TEvent *event = NewEvent(1, "MS");
    List.SortEventRanking(event);
    // The event is kept in the list after the sort, and the next call replaces it, also with null.
    EXPECT_EQ(List.RankingEvent, event);
    List.SortEventRanking(nullptr);
    EXPECT_EQ(List.RankingEvent, nullptr);
    // With no event there is no ranking to compare: A (3) goes first, then the two Bs by ID.
    EXPECT_EQ(Order(), (std::vector<int>{3, 1, 2}));
}

TEST_F(PlayerListTest, SortCompanyIgnoresSortAscendingAndSortDrawHonoursIt)
{
    Add(1, "B")->Company = "acme";
    Add(2, "A")->Company = "Zeta";
    Add(3, "A")->Company = "ACME";
    List.SortAscending = false;
    List.SortCompany();
    // "acme" and "ACME" tie, so the name puts A (3) before B (1), and Zeta ends the list. This is
    // ascending order although the flag is false.
    EXPECT_EQ(Order(), (std::vector<int>{3, 1, 2}));

    List.Clear();
    Add(4, "Adams")->DrawID = 1;
    Add(5, "Young")->DrawID = 1;
    Add(6, "Mills")->DrawID = 9;
    List.SortDraw();
    // Clear left SortAscending false, so draw 9 goes before draw 1, and within draw 1 Young goes
    // before Adams.
    EXPECT_EQ(Order(), (std::vector<int>{6, 5, 4}));
}

TEST_F(PlayerListTest, SortPostalCodeIsAnExchangeSortByCodeThenID)
{
    Add(3, "A")->PostalCode = "1234 ab";
    Add(1, "B")->PostalCode = "1234 AB";
    Add(2, "C")->PostalCode = "1000";
    List.SortAscending = false; // not honoured
    List.SortPostalCode();
    // The two spellings of 1234 AB tie, and ID 1 goes before 3. A tie-break by name would have put
    // 3, named A, first.
    EXPECT_EQ(Order(), (std::vector<int>{2, 1, 3}));
}

TEST_F(PlayerListTest, SortGenderIssuedThenRandomSortsSkipTheName)
{
    TPlayer *a = Add(1, "Z");
    TPlayer *b = Add(2, "A");
    TPlayer *c = Add(3, "M");
    // With equal genders PaymentIssued decides: 0, 1, 2 gives players 1, 3, 2, whereas the names
    // alone would give 2, 3, 1.
    a->Gender = b->Gender = c->Gender = 1;
    a->PaymentIssued = 0;
    b->PaymentIssued = 2;
    c->PaymentIssued = 1;
    List.SortGenderIssued();
    EXPECT_EQ(Order(), (std::vector<int>{1, 3, 2}));

    a->RandomTag = 50;
    b->RandomTag = 50;
    c->RandomTag = 7;
    // Club, birth date and level are not set, so the players tie on them as on gender, and one
    // expected order fits all four sorts.
    for (void (TPlayerList::*sort)() : {&TPlayerList::SortGenderRandom, &TPlayerList::SortClubRandom,
                                        &TPlayerList::SortYOBRandom, &TPlayerList::SortLevelRandom}) {
        List.SortAscending = true;
        (List.*sort)();
        // Tag 7 goes first. The two tags of 50 fall back on the ID, although by name A (2) would
        // go before Z (1).
        EXPECT_EQ(Order(), (std::vector<int>{3, 1, 2}));
        List.SortAscending = false;
        (List.*sort)();
        EXPECT_EQ(Order(), (std::vector<int>{2, 1, 3}));
    }
}

TEST_F(PlayerListTest, PublicComparersWithoutASort)
{
    TPlayer *a = Add(1, "A");
    TPlayer *b = Add(2, "B");
    a->Points1 = 12.5;
    b->Points1 = 3;
    // More points go first, so 12.5 against 3 is negative.
    EXPECT_LT(TPlayerList::ComparePoints1(a, b), 0);
    EXPECT_EQ(TPlayerList::ComparePoints2(a, b), 0);
    TPayment *pay = T.Payments->Add();
    pay->Amount = Currency::FromInt(5);
    pay->SetPlayer(b);
    // Payments run the other way: a has paid nothing and goes before b, who paid 5.
    EXPECT_LT(TPlayerList::ComparePaid(a, b), 0);
    EXPECT_GT(TPlayerList::ComparePaid(b, a), 0);
    // Doubles a hair apart are equal.
    a->Points3 = 0.1 + 0.2;
    b->Points3 = 0.3;
    // In binary 0.1 + 0.2 gives 0.30000000000000004, so an exact comparison would not return 0
    // here.
    EXPECT_EQ(TPlayerList::ComparePoints3(a, b), 0);
}
