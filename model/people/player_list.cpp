// TPlayerList: the finder by member ID, the comparers and the sorts of the
// model's player lists.

#include "common/text_compare.h"
#include "model/base/list_sort.h"
#include "model/base/lists.h"
#include "model/base/utils.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/people/club.h"
#include "model/people/country.h"
#include "model/people/player.h"
#include "model/people/player_level.h"
#include "model/people/player_wtn.h"
#include "model/people/team_player.h"
#include "model/tournament/tournament.h"

#include <QStringList>

namespace {

// Stands in for a ranking or rating of 0, so that players without one come after all real values
// in ascending order.
constexpr int Unranked = 999999;
// The same idea for players without a level: it has to stay above every level ID in use.
constexpr int NoLevel = 99999;

// The sign of the difference is the order, which holds as long as the difference fits an int. As a
// last key it settles ties between players of the same name.
int ByID(TPlayer *p1, TPlayer *p2)
{
    return p1->ID - p2->ID;
}

// The first key that tells the two apart decides; the whole result is
// negated when the order is reversible and the list runs descending.
template <typename... Keys>
void QuickSortChain(TPlayerList &list, bool reversible, Keys... keys)
{
    // The sign applies to the whole chain, tie breakers included. In a descending list by club,
    // the players within one club thus run from Z to A as well.
    const int sign = reversible && !list.SortAscending ? -1 : 1;
    ListQuickSort(list, [&](TPlayer *p1, TPlayer *p2) {
        // Once a key has given a result other than 0, the later keys are not called. Costly keys
        // are therefore best placed late in the chain.
        int r = 0;
        ((r = r != 0 ? r : keys(p1, p2)), ...);
        return sign * r;
    });
}
// Key, then CompareName, then the ID; reversible.
template <typename Key>
void QuickSortKey(TPlayerList &list, Key key)
{
    // The shared form for most of the sorts below. Because the ID comes last, players with equal
    // key and name still get a definite order, which a quick sort does not promise for equal
    // elements.
    QuickSortChain(list, true, key, &TPlayerList::CompareName, ByID);
}

// Serves both country and county. A player without one is compared with an empty code.
QString CountryCode(const TCountry *country)
{
    return country ? country->Code : QString();
}

int Year(TDateTime value)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(value, year, month, day);
    return year;
}

// Reorders the player's own Entries before joining the names, which is why the player is not
// const. Without that step, two players in the same events could give different texts and would
// not be grouped together.
QString EventNames(TPlayer *p)
{
    p->Entries.SortEventOrder();
    QStringList names;
    for (const TEntry *e : p->Entries)
        if (e && e->Event())
            names << e->Event()->FullName();
    return names.join(QStringLiteral("; "));
}

// Takes the teams in the order in which they are stored and changes nothing, unlike EventNames.
// Links without a team are skipped.
QString TeamNames(const TPlayer *p)
{
    QStringList names;
    for (const TTeamPlayer *tp : p->TeamPlayers)
        if (tp && tp->Team())
            names << tp->Team()->Name;
    return names.join(QStringLiteral("; "));
}

bool RatingLowToHigh(const TPlayer *p)
{
    const TTournament *t = p->Tournament();
    return t && t->RatingLowToHigh;
}

// With RatingLowToHigh set the result is turned round: 8 comes before 5, and a 0 falls to the end
// by itself. Without it 5 comes before 8, and a 0 is read as 999999 to reach the end too. The
// setting is taken from the first player only, so both must belong to the same tournament.
int CompareRating(TPlayer *p1, TPlayer *p2, int matchType)
{
    const bool lowToHigh = RatingLowToHigh(p1);
    double r1 = p1->FindPlayerRating(1, matchType);
    double r2 = p2->FindPlayerRating(1, matchType);
    if (!lowToHigh) {
        if (r1 == 0)
            r1 = Unranked;
        if (r2 == 0)
            r2 = Unranked;
    }
    const int r = CompareValue(r1, r2);
    return lowToHigh ? -r : r;
}

// Levels are ordered by their ID, not by their name, so the numbering decides what comes first.
int LevelID(const TPlayer *p, int levelType, int matchType)
{
    const TPlayerLevel *level = p->FindPlayerLevel(levelType, matchType);
    return level ? level->ID : NoLevel;
}

double OrUnranked(double value)
{
    return value == 0 ? Unranked : value;
}

} // namespace

// A blank ID finds nobody; otherwise it would match the first player who has no member ID. The
// text is compared as given, without trimming and without regard to case.
TPlayer *TPlayerList::ItemByMemberID(const QString &memberID) const
{
    if (memberID.trimmed().isEmpty())
        return nullptr;
    for (TPlayer *p : *this)
        if (p && SameText(p->MemberID, memberID))
            return p;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Comparers

int TPlayerList::CompareName(TPlayer *p1, TPlayer *p2)
{
    // The first name is looked at only when the names are equal. Most sorts below use this as
    // their second key.
    if (int r = CompareText(p1->Name, p2->Name))
        return r;
    return CompareText(p1->FirstName, p2->FirstName);
}

int TPlayerList::CompareBackNr(TPlayer *p1, TPlayer *p2)
{
    return p1->BackNr - p2->BackNr;
}

int TPlayerList::ComparePostalCode(TPlayer *p1, TPlayer *p2)
{
    return CompareText(p1->PostalCode, p2->PostalCode);
}

int TPlayerList::CompareCountry(TPlayer *p1, TPlayer *p2)
{
    return CompareText(CountryCode(p1->Country), CountryCode(p2->Country));
}

int TPlayerList::CompareCounty(TPlayer *p1, TPlayer *p2)
{
    return CompareText(CountryCode(p1->County), CountryCode(p2->County));
}

int TPlayerList::CompareClub(TPlayer *p1, TPlayer *p2)
{
    // A player without a club is compared with an empty name, so all such players stand together.
    return CompareText(p1->Club() ? p1->Club()->Name : QString(), p2->Club() ? p2->Club()->Name : QString());
}

int TPlayerList::CompareState(TPlayer *p1, TPlayer *p2)
{
    return CompareText(p1->State, p2->State);
}

int TPlayerList::CompareContact(TPlayer *p1, TPlayer *p2)
{
    return CompareText(p1->Contact, p2->Contact);
}

int TPlayerList::ComparePhoneHome(TPlayer *p1, TPlayer *p2)
{
    return CompareText(p1->PhoneHome, p2->PhoneHome);
}

int TPlayerList::ComparePhoneOffice(TPlayer *p1, TPlayer *p2)
{
    return CompareText(p1->PhoneOffice, p2->PhoneOffice);
}

int TPlayerList::CompareMobile(TPlayer *p1, TPlayer *p2)
{
    return CompareText(p1->Mobile, p2->Mobile);
}

int TPlayerList::CompareEmail(TPlayer *p1, TPlayer *p2)
{
    return CompareText(p1->Email, p2->Email);
}

int TPlayerList::CompareMemberID(TPlayer *p1, TPlayer *p2)
{
    return CompareText(p1->MemberID, p2->MemberID);
}

int TPlayerList::CompareForeignID(TPlayer *p1, TPlayer *p2)
{
    return CompareText(p1->ForeignID, p2->ForeignID);
}

int TPlayerList::CompareEntryDate(TPlayer *p1, TPlayer *p2)
{
    return CompareValue(p1->entryDate, p2->entryDate);
}

int TPlayerList::CompareDOB(TPlayer *p1, TPlayer *p2)
{
    return CompareValue(p1->DateOfBirth, p2->DateOfBirth);
}

int TPlayerList::CompareYOB(TPlayer *p1, TPlayer *p2)
{
    // Only the year counts, so everyone born in the same year is equal here. SortYOBRandom relies
    // on this to mix the players within a year.
    return Year(p1->DateOfBirth) - Year(p2->DateOfBirth);
}

int TPlayerList::CompareGender(TPlayer *p1, TPlayer *p2)
{
    return CompareOrder(p1->Gender, p2->Gender);
}

int TPlayerList::CompareTotalFee(TPlayer *p1, TPlayer *p2)
{
    return CompareOrder(p1->TotalFee(), p2->TotalFee());
}

int TPlayerList::CompareAmountDue(TPlayer *p1, TPlayer *p2)
{
    return CompareOrder(p1->AmountDue(), p2->AmountDue());
}

int TPlayerList::ComparePaid(TPlayer *p1, TPlayer *p2)
{
    return CompareOrder(p1->Payments.Total(), p2->Payments.Total());
}

int TPlayerList::CompareEvents(TPlayer *p1, TPlayer *p2)
{
    // Both texts are built anew for every comparison, and the entries of both players are sorted
    // each time, so this is one of the more costly keys on a long list.
    return CompareText(EventNames(p1), EventNames(p2));
}

int TPlayerList::CompareTeam(TPlayer *p1, TPlayer *p2)
{
    return CompareText(TeamNames(p1), TeamNames(p2));
}

int TPlayerList::CompareNumPlayers(TPlayer *p1, TPlayer *p2)
{
    return p1->TeamPlayers.Count() - p2->TeamPlayers.Count();
}

int TPlayerList::CompareMatchCount(TPlayer *p1, TPlayer *p2)
{
    return p1->SubMatches.Count() - p2->SubMatches.Count();
}

int TPlayerList::CompareRandom(TPlayer *p1, TPlayer *p2)
{
    // Compares tags already stored with the players and draws no numbers itself. The tags must be
    // set beforehand and stay unchanged during the sort, or the comparisons would contradict each
    // other.
    return CompareOrder(p1->RandomTag, p2->RandomTag);
}

int TPlayerList::CompareRanking1(TPlayer *p1, TPlayer *p2)
{
    // Ranking 12 against none gives 12 - 999999, a negative number, so the ranked player comes
    // first. Two players without a ranking are equal.
    return (p1->Ranking1 == 0 ? Unranked : p1->Ranking1) - (p2->Ranking1 == 0 ? Unranked : p2->Ranking1);
}

int TPlayerList::CompareRating1(TPlayer *p1, TPlayer *p2)
{
    return CompareRating(p1, p2, 1);
}

int TPlayerList::CompareRating2(TPlayer *p1, TPlayer *p2)
{
    return CompareRating(p1, p2, 2);
}

int TPlayerList::CompareRating3(TPlayer *p1, TPlayer *p2)
{
    return CompareRating(p1, p2, 3);
}

int TPlayerList::ComparePoints1(TPlayer *p1, TPlayer *p2)
{
    return CompareValue(p2->Points1, p1->Points1);
}

int TPlayerList::ComparePoints2(TPlayer *p1, TPlayer *p2)
{
    return CompareValue(p2->Points2, p1->Points2);
}

int TPlayerList::ComparePoints3(TPlayer *p1, TPlayer *p2)
{
    return CompareValue(p2->Points3, p1->Points3);
}

int TPlayerList::CompareLevel1(TPlayer *p1, TPlayer *p2)
{
    // The first number is the level type, the second the match type. The three level comparers
    // share type 1 and differ in the match type, while CompareLevelKids uses type 2.
    return LevelID(p1, 1, 1) - LevelID(p2, 1, 1);
}

int TPlayerList::CompareLevel2(TPlayer *p1, TPlayer *p2)
{
    return LevelID(p1, 1, 2) - LevelID(p2, 1, 2);
}

int TPlayerList::CompareLevel3(TPlayer *p1, TPlayer *p2)
{
    return LevelID(p1, 1, 3) - LevelID(p2, 1, 3);
}

int TPlayerList::CompareLevelKids(TPlayer *p1, TPlayer *p2)
{
    return LevelID(p1, 2, 1) - LevelID(p2, 2, 1);
}

// ---------------------------------------------------------------------------
// Sorts

void TPlayerList::SortName()
{
    // Calls the chain directly, since QuickSortKey would compare the names twice.
    QuickSortChain(*this, true, &TPlayerList::CompareName, ByID);
}

void TPlayerList::SortNr()
{
    QuickSortChain(*this, true, ByID);
}

void TPlayerList::SortPostalCode()
{
    // Differs from the other sorts in two ways: SortAscending has no effect, and players with the
    // same postal code follow by ID, not by name.
    ListExchangeSort(*this, [](TPlayer *p1, TPlayer *p2) {
        if (int r = ComparePostalCode(p1, p2))
            return r;
        return ByID(p1, p2);
    });
}

void TPlayerList::SortCompany()
{
    // Not reversible, so the companies run upwards whatever SortAscending says. The chain ends
    // with the name, and players equal in both have no fixed order.
    QuickSortChain(
        *this, false, [](TPlayer *p1, TPlayer *p2) { return CompareText(p1->Company, p2->Company); },
        &TPlayerList::CompareName);
}

void TPlayerList::SortDraw()
{
    // Players with the same DrawID follow by name. There is no ID key after it, so full namesakes
    // within one DrawID have no fixed order.
    QuickSortChain(
        *this, true, [](TPlayer *p1, TPlayer *p2) { return p1->DrawID - p2->DrawID; }, &TPlayerList::CompareName);
}

void TPlayerList::SortClub()
{
    QuickSortKey(*this, &TPlayerList::CompareClub);
}

void TPlayerList::SortState()
{
    QuickSortKey(*this, &TPlayerList::CompareState);
}

void TPlayerList::SortMemo()
{
    QuickSortKey(*this, [](TPlayer *p1, TPlayer *p2) { return CompareText(p1->Memo, p2->Memo); });
}

void TPlayerList::SortTotalFee()
{
    QuickSortKey(*this, &TPlayerList::CompareTotalFee);
}

void TPlayerList::SortAmountDue()
{
    QuickSortKey(*this, &TPlayerList::CompareAmountDue);
}

void TPlayerList::SortEvents()
{
    QuickSortKey(*this, &TPlayerList::CompareEvents);
}

void TPlayerList::SortCountry()
{
    QuickSortKey(*this, &TPlayerList::CompareCountry);
}

void TPlayerList::SortCounty()
{
    QuickSortKey(*this, &TPlayerList::CompareCounty);
}

void TPlayerList::SortDOB()
{
    QuickSortKey(*this, &TPlayerList::CompareDOB);
}

void TPlayerList::SortBackNr()
{
    QuickSortKey(*this, &TPlayerList::CompareBackNr);
}

void TPlayerList::SortEntryDate()
{
    QuickSortKey(*this, &TPlayerList::CompareEntryDate);
}

void TPlayerList::SortEmail()
{
    QuickSortKey(*this, &TPlayerList::CompareEmail);
}

void TPlayerList::SortTeam()
{
    QuickSortKey(*this, &TPlayerList::CompareTeam);
}

void TPlayerList::SortContact()
{
    QuickSortKey(*this, &TPlayerList::CompareContact);
}

void TPlayerList::SortPhoneHome()
{
    QuickSortKey(*this, &TPlayerList::ComparePhoneHome);
}

void TPlayerList::SortPhoneOffice()
{
    QuickSortKey(*this, &TPlayerList::ComparePhoneOffice);
}

void TPlayerList::SortMobile()
{
    QuickSortKey(*this, &TPlayerList::CompareMobile);
}

void TPlayerList::SortNumPlayers()
{
    QuickSortKey(*this, &TPlayerList::CompareNumPlayers);
}

void TPlayerList::SortGender()
{
    QuickSortKey(*this, &TPlayerList::CompareGender);
}

void TPlayerList::SortGenderIssued()
{
    // Within a gender the lower PaymentIssued comes first, then name and ID decide. In a
    // descending list all four keys are reversed together.
    QuickSortChain(
        *this, true, &TPlayerList::CompareGender,
        [](TPlayer *p1, TPlayer *p2) { return p1->PaymentIssued - p2->PaymentIssued; }, &TPlayerList::CompareName,
        ByID);
}

void TPlayerList::SortRanking1()
{
    QuickSortKey(*this, &TPlayerList::CompareRanking1);
}

void TPlayerList::SortEventRanking(TEvent *event)
{
    // The event is also kept in the list after the sort. The comparison itself works with the
    // captured parameter.
    RankingEvent = event;
    QuickSortKey(*this, [event](TPlayer *p1, TPlayer *p2) {
        // Without an event all players are equal on this key, so the list falls back to the order
        // by name and ID.
        if (!event)
            return 0;
        const int k1 = p1->EventRanking(event);
        const int k2 = p2->EventRanking(event);
        // An event ranking of 0 goes last in ascending order. In a descending list the whole
        // result is negated, so the unranked players come first.
        return (k1 == 0 ? Unranked : k1) - (k2 == 0 ? Unranked : k2);
    });
}

void TPlayerList::SortWTN1()
{
    // The lowest points come first and 0 goes last, the other way round from ComparePoints1.
    // PlayerWTN() is used without a test, so it has to give an object for every player in the
    // list.
    QuickSortKey(*this, [](TPlayer *p1, TPlayer *p2) {
        return CompareValue(OrUnranked(p1->PlayerWTN()->WTNSinglesPoints),
                            OrUnranked(p2->PlayerWTN()->WTNSinglesPoints));
    });
}

void TPlayerList::SortWTN2()
{
    QuickSortKey(*this, [](TPlayer *p1, TPlayer *p2) {
        return CompareValue(OrUnranked(p1->PlayerWTN()->WTNDoublesPoints),
                            OrUnranked(p2->PlayerWTN()->WTNDoublesPoints));
    });
}

void TPlayerList::SortRating1()
{
    QuickSortKey(*this, &TPlayerList::CompareRating1);
}

void TPlayerList::SortRating2()
{
    QuickSortKey(*this, &TPlayerList::CompareRating2);
}

void TPlayerList::SortRating3()
{
    QuickSortKey(*this, &TPlayerList::CompareRating3);
}

void TPlayerList::SortLevel1()
{
    QuickSortKey(*this, &TPlayerList::CompareLevel1);
}

void TPlayerList::SortLevel2()
{
    QuickSortKey(*this, &TPlayerList::CompareLevel2);
}

void TPlayerList::SortLevel3()
{
    QuickSortKey(*this, &TPlayerList::CompareLevel3);
}

void TPlayerList::SortLevelKids()
{
    QuickSortKey(*this, &TPlayerList::CompareLevelKids);
}

void TPlayerList::SortMatchCount()
{
    QuickSortKey(*this, &TPlayerList::CompareMatchCount);
}

void TPlayerList::SortCheckedIn()
{
    QuickSortKey(*this, [](TPlayer *p1, TPlayer *p2) { return CompareBooleans(p1->CheckedIn, p2->CheckedIn); });
}

void TPlayerList::SortMemberID()
{
    QuickSortKey(*this, &TPlayerList::CompareMemberID);
}

void TPlayerList::SortForeignID()
{
    QuickSortKey(*this, &TPlayerList::CompareForeignID);
}

void TPlayerList::SortClubRandom()
{
    // Keeps the players of a club together and mixes them by their random tag. The name is left
    // out on purpose of the mixing, and the ID decides only between equal tags.
    QuickSortChain(*this, true, &TPlayerList::CompareClub, &TPlayerList::CompareRandom, ByID);
}

void TPlayerList::SortYOBRandom()
{
    // The groups are birth years here, so the full date of birth has no influence on the order
    // within a year.
    QuickSortChain(*this, true, &TPlayerList::CompareYOB, &TPlayerList::CompareRandom, ByID);
}

void TPlayerList::SortGenderRandom()
{
    QuickSortChain(*this, true, &TPlayerList::CompareGender, &TPlayerList::CompareRandom, ByID);
}

void TPlayerList::SortLevelRandom()
{
    // Groups by the ID of the first level. Players without a level form one group of their own,
    // which is last in ascending order and first in descending order.
    QuickSortChain(*this, true, &TPlayerList::CompareLevel1, &TPlayerList::CompareRandom, ByID);
}
