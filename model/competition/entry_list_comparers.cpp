// The entry list's own comparers: acceptance and seeding keys of single
// entries and the acceptance-method family that chains them.
//
// Each comparer is a strict weak order: its answer follows from a key of
// each entry alone. Where a tie-break applies only "when both entries"
// have some property, an entry without it takes the key's blank value
// (an entry not entered counts as having no ITF order, accept type or
// accept position), so that three entries can never answer in a circle.
// A null entry, or one without players or event, has blank keys too.

#include "model/competition/entry_list.h"

#include "common/text_compare.h"
#include "model/base/utils.h"
#include "model/competition/entry.h"
#include "model/competition/entry_comparers.h"
#include "model/competition/entry_list_seed_values.h"
#include "model/competition/event.h"
#include "model/competition/ranking_order.h"
#include "model/competition/stage.h"
#include "model/competition/stage_entry.h"
#include "model/people/country.h"
#include "model/people/player.h"
#include "model/tournament/entry_age_group.h"

#include <algorithm>
#include <cmath>

namespace {

// Decides which of two entries sorts first, by one key or by a chain of keys that stops at the
// first difference. Small helpers read players and event through null tests and give each entry a
// key on its own; CompareOrder, OrderValue and OrderText then compare the two keys. The public
// single-key comparers are thin uses of these helpers, and the acceptance-method family joins them
// in the order each kind of event needs. Senior seeding values are split into a gathering and a
// comparing half, with TEntryAgeGroups carrying the one piece of state kept between calls.
constexpr int NoOrder = 99999;

// CompareValue, with a value that is not a number after all others.
int OrderValue(double a, double b)
{
    // A NaN compares false with every number, so a plain comparison could call it equal to both 1
    // and 2 and break the sort's ordering. Two NaN values are level.
    const bool nanA = std::isnan(a), nanB = std::isnan(b);
    if (nanA || nanB)
        return CompareOrder(int(nanA), int(nanB));
    return CompareValue(a, b);
}

int OrderText(const QString &a, const QString &b)
{
    // Only the sign of the CompareStr answer matters, so it is compared with 0.
    return CompareOrder(CompareStr(a, b), 0);
}

// Only 0 is replaced. A negative ranking passes through unchanged and would sort ahead of ranking
// 1.
int Rank(int ranking)
{
    return ranking == 0 ? Unranked : ranking;
}

// With P2 and Ev, lets the keys below be written without a separate test for a null entry: a null
// entry and an entry without the player look the same.
const TPlayer *P1(const TEntry *e)
{
    return e ? e->Player1() : nullptr;
}

const TPlayer *P2(const TEntry *e)
{
    return e ? e->Player2() : nullptr;
}

const TEvent *Ev(const TEntry *e)
{
    return e ? e->Event() : nullptr;
}

// A field of player 1 as a ranking; unranked without player 1.
template <int TPlayer::*Field>
int PlayerRank(const TEntry *e)
{
    const TPlayer *p = P1(e);
    return p ? Rank(p->*Field) : Unranked;
}

// The field is chosen at compile time, so each use is an ordinary two-entry comparer. An entry
// without player 1 is level with one whose field is 0.
template <int TPlayer::*Field>
int ComparePlayerRank(const TEntry *a, const TEntry *b)
{
    return CompareOrder(PlayerRank<Field>(a), PlayerRank<Field>(b));
}

// The same for a ranking that TEntry works out itself. The method is called anew in every
// comparison, and a null entry is level with a result of 0.
template <int (TEntry::*Value)() const>
int CompareEntryRank(const TEntry *a, const TEntry *b)
{
    auto key = [](const TEntry *e) { return e ? Rank((e->*Value)()) : Unranked; };
    return CompareOrder(key(a), key(b));
}

// Unlike the ranking helpers this one leaves 0 as it is: the lower value goes first, so a null
// entry, taken as 0.0, stands before any positive rating.
template <double (TEntry::*Value)() const>
int CompareEntryDouble(const TEntry *a, const TEntry *b)
{
    auto key = [](const TEntry *e) { return e ? (e->*Value)() : 0.0; };
    return OrderValue(key(a), key(b));
}

// An acceptance text; none becomes "zzzz" so that it sorts last.
QString OrLast(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("zzzz") : text;
}

// The text function is called only with a non-null entry, so the lambdas passed in may dereference
// their argument without a test.
template <typename Text>
int CompareTexts(const TEntry *a, const TEntry *b, Text text)
{
    auto key = [&text](const TEntry *e) { return OrLast(e ? text(e) : QString()); };
    return OrderText(key(a), key(b));
}

int AcceptTypeOf(const TEntry *e)
{
    return e ? e->AcceptType : 0;
}

// Types that share a rank are level: 5 ties with 2, and 6 and 7 tie with 3. Type 0, which
// AcceptTypeOf also gives for a null entry, goes behind the listed types with 99.
int AcceptTypeRank(int acceptType)
{
    switch (acceptType) {
    case 0:
        return 99;
    case 5:
        return 2;
    case 6:
    case 7:
        return 3;
    default:
        return acceptType;
    }
}

// Here the unlisted types lead instead of trailing: type 0 gets rank 0 and goes before type 5,
// whereas AcceptTypeRank puts it at 99. The resulting order is the unlisted types, then 5, 2, 6
// with 7, and 3.
int AcceptTypeRankEuropeImport(int acceptType)
{
    switch (acceptType) {
    case 5:
        return 1;
    case 2:
        return 2;
    case 6:
    case 7:
        return 11;
    case 3:
        return 12;
    default:
        return 0;
    }
}

// Accept types whose accept positions carry no order among themselves.
bool HasFreeAcceptPosition(int acceptType)
{
    return acceptType == 4 || acceptType == 11;
}

// The accept position as a key: 0 (level) for the free accept types,
// else the position with none (0) last.
int AcceptPositionKey(const TEntry *e)
{
    // The key 0 makes types 4 and 11 level with each other and also puts them ahead of every
    // position from 1 up. A null entry is treated likewise.
    if (!e || HasFreeAcceptPosition(e->AcceptType))
        return 0;
    return e->AcceptPosition == 0 ? NoOrder : e->AcceptPosition;
}

// An ITF order of 0 and a null entry share the key 99999, so they are level and follow every lower
// order.
int ITFOrderKey(const TEntry *e)
{
    return e && e->ITFOrder != 0 ? e->ITFOrder : NoOrder;
}

bool IsEntered(const TEntry *e)
{
    return e && e->Entered;
}

// The keys that apply when both entries are entered: an entry that is not
// entered has no ITF order, accept type or position.
int CompareEnteredITFOrder(const TEntry *a, const TEntry *b)
{
    // An entry with ITF order 3 that is not entered gets 99999 and so follows an entered one with
    // order 5. Testing for two entered entries inside the comparison instead would make the answer
    // depend on the pair and could produce a circle.
    auto key = [](const TEntry *e) { return IsEntered(e) ? ITFOrderKey(e) : NoOrder; };
    return CompareOrder(key(a), key(b));
}

int CompareEnteredAcceptType(const TEntry *a, const TEntry *b)
{
    // Not entered is turned into accept type 0, which AcceptTypeRank maps to 99.
    auto key = [](const TEntry *e) { return AcceptTypeRank(IsEntered(e) ? e->AcceptType : 0); };
    return CompareOrder(key(a), key(b));
}

int CompareEnteredAcceptPosition(const TEntry *a, const TEntry *b)
{
    // Not entered gives 99999, while an entered entry of type 4 or 11 gives 0, so the two stay far
    // apart.
    auto key = [](const TEntry *e) { return IsEntered(e) ? AcceptPositionKey(e) : NoOrder; };
    return CompareOrder(key(a), key(b));
}

// Entries not signed in (0) of accept type 11 first; the key that applies
// when neither entry is signed in.
int CompareUnsignedOSWC(const TEntry *a, const TEntry *b)
{
    // Meant to follow CompareSignedIn. The test is for exactly 0: an unknown sign-in state ties
    // with 0 there but gets the key 1 here.
    auto key = [](const TEntry *e) { return e && e->SignedIn == 0 && e->AcceptType == 11 ? 0 : 1; };
    return CompareOrder(key(a), key(b));
}

// Used as a gate once CompareSignedIn has answered 0. State 3 has a priority of its own, so if one
// of the two entries is in state 3 the other is too; the gate therefore splits whole groups and
// cannot make the order depend on the pair.
bool BothSignedIn(const TEntry *a, const TEntry *b)
{
    return a && b && a->SignedIn == 3 && b->SignedIn == 3;
}

// The test for 3 has to come first, since 3 also lies within 1 to 14. Zero, negative states and
// states above 14 share the last place.
int SignedInPriority(int signedIn)
{
    if (signedIn == 3)
        return 1;
    if (signedIn >= 1 && signedIn <= 14)
        return 5;
    return 10;
}

// The middle range ends at 5 here: state 8 ranks as 5 in SignedInPriority but as 10 in this
// function.
int SignedInConsolationPriority(int signedIn)
{
    if (signedIn == 3)
        return 1;
    if (signedIn >= 1 && signedIn <= 5)
        return 5;
    return 10;
}

// The first non-zero key decides.
template <typename... Keys>
int Chain(const TEntry *a, const TEntry *b, Keys... keys)
{
    // The fold over || stops at the first key that answers non-zero, so later keys are not even
    // calculated. The order of the arguments is therefore the order of importance. Each key must
    // be callable with just two entries.
    int r = 0;
    (void)(((r = keys(a, b)) != 0) || ...);
    return r;
}

// The better (lower) of the two players' values, 0 counted as unranked;
// unranked for a missing player.
template <int TPlayer::*Field>
int BetterOfPair(const TEntry *e)
{
    const TPlayer *p1 = P1(e), *p2 = P2(e);
    return std::min(p1 ? Rank(p1->*Field) : Unranked, p2 ? Rank(p2->*Field) : Unranked);
}

// Only the better player counts: a pair ranked 40 and 0 has the key 40 and goes before a pair
// ranked 50 and 51.
template <int TPlayer::*Field>
int CompareBetterOfPair(const TEntry *a, const TEntry *b)
{
    return CompareOrder(BetterOfPair<Field>(a), BetterOfPair<Field>(b));
}

// Tells whether the players' season ages fall in the bracket that belongs to the MaxAge of the
// entry's own event. With MaxAge 14 both ages must be 13 or 14, so a pair aged 12 and 14 is
// outside.
bool InOwnAgeGroup(const TEntry *e)
{
    const TEvent *event = Ev(e);
    const TPlayer *p1 = P1(e), *p2 = P2(e);
    // A limit of 20 or more is handled like no limit, which asks for ages of 19 and up. An entry
    // without an event is treated the same way.
    int limit = event ? event->MaxAge : 0;
    if (limit >= 20)
        limit = 0;
    const int b = p1 ? p1->SeasonAge() : 0;
    // In singles player 1's age stands in for the second one, so that the tests for two players
    // below hold for both kinds of event. A missing player has age 0 and fails every bracket that
    // has a lower bound.
    const int c = event && !event->IsDoubles() ? b : (p2 ? p2->SeasonAge() : 0);
    auto both = [b, c](int from, int to) { return b >= from && b <= to && c >= from && c <= to; };
    switch (limit) {
    case 0:
        return b >= 19 && c >= 19;
    case 8:
        return b <= 8 && c <= 8;
    case 9:
        return both(9, 9);
    case 10:
        return both(10, 10);
    case 12:
        return both(11, 12);
    case 14:
        return both(13, 14);
    case 16:
        return both(15, 16);
    case 18:
        return both(17, 18);
    // Any other limit, such as 11 or 19, has no bracket, and every entry counts as inside.
    default:
        return true;
    }
}

// The main-draw figures of one entry as CompareNumRankingsMD needs them; ProtectedUsed holds how
// many of the two players used a protected ranking, 0 to 2.
struct TMerits {
    int BestSiRnkUsed = 0, CombinedMerit = 0, BestMerit = 0, ProtectedUsed = 0;
};

// A null entry keeps all figures at 0. The two flags are local because only their number is
// compared.
TMerits MeritsOf(const TEntry *e)
{
    TMerits m;
    bool used1 = false, used2 = false;
    if (e)
        e->CalculateMeritsMD(m.BestSiRnkUsed, m.CombinedMerit, m.BestMerit, used1, used2);
    m.ProtectedUsed = int(used1) + int(used2);
    return m;
}

// The players' seed ranks (0 for a missing partner).
template <typename Rank>
void PairRanks(const TEntry *e, Rank rank, int &r1, int &r2)
{
    // The ranks are handed out raw, with 0 for unranked, because RankedCount must still be able to
    // tell the unranked players. The callback never receives a null player, but the event may be
    // null. Inside this template the name Rank means the callback's type, not the function above.
    const TEvent *event = Ev(e);
    r1 = P1(e) ? rank(P1(e), event) : 0;
    r2 = P2(e) ? rank(P2(e), event) : 0;
}

int RankedCount(int r1, int r2)
{
    return int(r1 > 0) + int(r2 > 0);
}

} // namespace

// ---------------------------------------------------------------------------
// Single keys

int TEntryList::CompareGender(const TEntry *entry1, const TEntry *entry2)
{
    // The lower gender code goes first, and an entry without player 1 counts as 0.
    auto key = [](const TEntry *e) { return P1(e) ? P1(e)->Gender : 0; };
    return CompareOrder(key(entry1), key(entry2));
}

int TEntryList::CompareEntryType(const TEntry *entry1, const TEntry *entry2)
{
    return CompareOrder(entry1 ? entry1->EntryType : 0, entry2 ? entry2->EntryType : 0);
}

int TEntryList::CompareDOB(const TEntry *entry1, const TEntry *entry2)
{
    // A pair is represented by its younger player, whose date of birth is the larger number. A
    // missing partner does not take part, so a singles entry is compared by player 1 alone.
    auto key = [](const TEntry *e) {
        const double d1 = P1(e) ? P1(e)->DateOfBirth : 0;
        return P2(e) ? std::max(d1, double(P2(e)->DateOfBirth)) : d1;
    };
    return OrderValue(key(entry1), key(entry2));
}

int TEntryList::CompareNotAvailable(const TEntry *entry1, const TEntry *entry2)
{
    auto key = [](const TEntry *e) { return e ? e->NotAvailablePercentage(0) : 0; };
    return CompareOrder(key(entry1), key(entry2));
}

int TEntryList::CompareNumEvents(const TEntry *entry1, const TEntry *entry2)
{
    // Fewer entries go first. A player's entries are counted from the player's own list, and a
    // missing player adds 0.
    auto key = [](const TEntry *e) {
        return (P1(e) ? P1(e)->Entries.Count() : 0) + (P2(e) ? P2(e)->Entries.Count() : 0);
    };
    return CompareOrder(key(entry1), key(entry2));
}

int TEntryList::CompareRandom(const TEntry *entry1, const TEntry *entry2)
{
    return CompareEntryRandomTags(entry1, entry2);
}

int TEntryList::CompareMemberID(const TEntry *entry1, const TEntry *entry2)
{
    // An entry without player 1 has the empty ID, which sorts before every other text.
    auto key = [](const TEntry *e) { return P1(e) ? P1(e)->MemberID : QString(); };
    return OrderText(key(entry1), key(entry2));
}

int TEntryList::CompareLTAPseudoRating(const TEntry *entry1, const TEntry *entry2)
{
    return CompareEntryDouble<&TEntry::Rating>(entry1, entry2);
}

int TEntryList::CompareAvgRating(const TEntry *entry1, const TEntry *entry2)
{
    return CompareEntryDouble<&TEntry::AvgRating>(entry1, entry2);
}

int TEntryList::CompareTeamRating(const TEntry *entry1, const TEntry *entry2)
{
    return CompareEntryDouble<&TEntry::TeamRating>(entry1, entry2);
}

int TEntryList::CompareRecentForm(const TEntry *entry1, const TEntry *entry2)
{
    return CompareEntryRecentForm(entry1, entry2);
}

int TEntryList::CompareOwnAgeGroup(const TEntry *entry1, const TEntry *entry2)
{
    // Each entry is measured against its own event. CompareBooleans puts false first, as
    // CompareEntered uses it, so the minus sign brings the entries inside their age group to the
    // front.
    return -CompareBooleans(InOwnAgeGroup(entry1), InOwnAgeGroup(entry2));
}

int TEntryList::CompareReserve(const TEntry *entry1, const TEntry *entry2)
{
    // 999 stands for no reserve number, so the key keeps its meaning for numbers below 999 only.
    auto key = [](const TEntry *e) { return e && e->Reserve != 0 ? e->Reserve : 999; };
    return CompareOrder(key(entry1), key(entry2));
}

int TEntryList::CompareRGJUAK(const TEntry *entry1, const TEntry *entry2)
{
    return ComparePlayerRank<&TPlayer::DTBRGJUAK>(entry1, entry2);
}

int TEntryList::CompareRGSEN(const TEntry *entry1, const TEntry *entry2)
{
    return ComparePlayerRank<&TPlayer::DTBRGSEN>(entry1, entry2);
}

int TEntryList::CompareNumWins(const TEntry *entry1, const TEntry *entry2)
{
    // Looks at player 1 only, also in doubles, and puts the lower number first; CompareNumMatches
    // works the same way.
    return CompareOrder(P1(entry1) ? P1(entry1)->NumWins : 0, P1(entry2) ? P1(entry2)->NumWins : 0);
}

int TEntryList::CompareNumMatches(const TEntry *entry1, const TEntry *entry2)
{
    return CompareOrder(P1(entry1) ? P1(entry1)->NumMatches : 0, P1(entry2) ? P1(entry2)->NumMatches : 0);
}

int TEntryList::CompareWeight(const TEntry *entry1, const TEntry *entry2)
{
    // An entry without player 1 weighs 0.0 and so goes before the weighed players.
    auto key = [](const TEntry *e) { return P1(e) ? P1(e)->CurrentWeight() : 0.0; };
    return OrderValue(key(entry1), key(entry2));
}

int TEntryList::CompareStagetype(const TEntry *entry1, const TEntry *entry2)
{
    // Only the first stage entry counts. The stage types are mapped to ranks because the raw
    // numbers would put an unlisted type such as 3 between the listed ones; mapped to 999 it
    // follows even 9999. A missing stage entry or stage becomes -1 and ends there too.
    auto key = [](const TEntry *e) {
        const TStageEntry *se = e ? e->StageEntries.First() : nullptr;
        switch (se && se->Stage() ? se->Stage()->StageType : -1) {
        case 1:
            return 1;
        case 2:
            return 2;
        case 4:
            return 3;
        case 9998:
            return 98;
        case 9999:
            return 99;
        default:
            return 999;
        }
    };
    return CompareOrder(key(entry1), key(entry2));
}

int TEntryList::CompareFinalPosition(const TEntry *entry1, const TEntry *entry2)
{
    // Position2 leads and Position1 only breaks ties. A position of 0 is compared as it is, so
    // entries without positions come first.
    if (const int r = CompareOrder(entry1 ? entry1->Position2 : 0, entry2 ? entry2->Position2 : 0))
        return r;
    return CompareOrder(entry1 ? entry1->Position1 : 0, entry2 ? entry2->Position1 : 0);
}

int TEntryList::CompareAcceptMethod(const TEntry *entry1, const TEntry *entry2)
{
    return CompareTexts(entry1, entry2, [](const TEntry *e) { return e->AcceptMethod(1); });
}

int TEntryList::CompareQAcceptMethod(const TEntry *entry1, const TEntry *entry2)
{
    return CompareTexts(entry1, entry2, [](const TEntry *e) { return e->AcceptMethod(2); });
}

int TEntryList::CompareWTN(const TEntry *entry1, const TEntry *entry2)
{
    // The lower WTN goes first. A value of 0 means none and becomes 999999, so 12.5 goes before
    // it. The entry's own event is passed along, so the same player may have different values in
    // two entries.
    auto key = [](const TEntry *e) {
        const double wtn = P1(e) ? P1(e)->EventWTN(Ev(e)) : 0;
        return wtn == 0 ? double(Unranked) : wtn;
    };
    return OrderValue(key(entry1), key(entry2));
}

int TEntryList::CompareAcceptTB(const TEntry *entry1, const TEntry *entry2)
{
    return CompareOrder(entry1 ? entry1->AcceptTieBreak : 0, entry2 ? entry2->AcceptTieBreak : 0);
}

int TEntryList::CompareEntered(const TEntry *entry1, const TEntry *entry2)
{
    return CompareBooleans(IsEntered(entry1), IsEntered(entry2));
}

int TEntryList::CompareLostInRound(const TEntry *entry1, const TEntry *entry2)
{
    auto key = [](const TEntry *e) {
        // A result of -1, also used for a null entry, becomes 99999. Left as it is, it would sort
        // before every round.
        const int round = e ? e->GetIntegerValue(205, e->Player1(), nullptr) : -1;
        return round == -1 ? 99999 : round;
    };
    return CompareOrder(key(entry1), key(entry2));
}

// The last two parameters have no effect. Default arguments do not travel with a function pointer,
// which is why the chains below wrap this comparer in a lambda that takes two entries.
int TEntryList::CompareSignedIn(const TEntry *entry1, const TEntry *entry2, int, int)
{
    return CompareOrder(SignedInPriority(entry1 ? entry1->SignedIn : 0),
                        SignedInPriority(entry2 ? entry2->SignedIn : 0));
}

int TEntryList::CompareSignedInConsolation(const TEntry *entry1, const TEntry *entry2)
{
    return CompareOrder(SignedInConsolationPriority(entry1 ? entry1->SignedInConsolation : 0),
                        SignedInConsolationPriority(entry2 ? entry2->SignedInConsolation : 0));
}

namespace {
QString RankingCountryCode(const TEntry *e)
{
    const TPlayer *p = P1(e);
    // As text, ZZZ follows the usual codes in capital letters. A ranking country whose code is
    // empty does not fall back to it and sorts first.
    return p && p->RankingCountry ? p->RankingCountry->Code : QStringLiteral("ZZZ");
}
} // namespace

int TEntryList::CompareNationalRanking(const TEntry *entry1, const TEntry *entry2)
{
    // National rankings are comparable only within one country, so the code decides first: number
    // 50 of FRA goes before number 1 of GBR.
    if (const int r = OrderText(RankingCountryCode(entry1), RankingCountryCode(entry2)))
        return r;
    return ComparePlayerRank<&TPlayer::NationalRanking>(entry1, entry2);
}

int TEntryList::CompareAcceptNationalRanking(const TEntry *entry1, const TEntry *entry2)
{
    // Grouped by country for the same reason as in CompareNationalRanking; only the ranking field
    // differs.
    if (const int r = OrderText(RankingCountryCode(entry1), RankingCountryCode(entry2)))
        return r;
    return ComparePlayerRank<&TPlayer::AcceptNationalRanking>(entry1, entry2);
}

// In this comparer and the next five, the ranking comes from player 1 alone, so in doubles the
// partner has no influence.
int TEntryList::CompareAcceptanceProRanking(const TEntry *entry1, const TEntry *entry2)
{
    return ComparePlayerRank<&TPlayer::AcceptProRanking>(entry1, entry2);
}

int TEntryList::CompareAcceptanceRanking(const TEntry *entry1, const TEntry *entry2)
{
    return ComparePlayerRank<&TPlayer::AcceptRanking>(entry1, entry2);
}

int TEntryList::CompareProRanking7Day(const TEntry *entry1, const TEntry *entry2)
{
    return ComparePlayerRank<&TPlayer::ProRankingSi7Day>(entry1, entry2);
}

int TEntryList::CompareRanking7Day(const TEntry *entry1, const TEntry *entry2)
{
    return ComparePlayerRank<&TPlayer::RankingSi7Day>(entry1, entry2);
}

int TEntryList::CompareAcceptRankingPro(const TEntry *entry1, const TEntry *entry2)
{
    return ComparePlayerRank<&TPlayer::AcceptRankingPro>(entry1, entry2);
}

int TEntryList::CompareSeedRankingITFPro(const TEntry *entry1, const TEntry *entry2)
{
    return ComparePlayerRank<&TPlayer::SeedRankingPro>(entry1, entry2);
}

int TEntryList::CompareSeedRankingITFJunior(const TEntry *entry1, const TEntry *entry2)
{
    return ComparePlayerRank<&TPlayer::SeedRankingJunior>(entry1, entry2);
}

int TEntryList::CompareBestPro_or_ITFRanking(const TEntry *entry1, const TEntry *entry2)
{
    // From here to CompareJuniorDoublesSeedRanking the value belongs to the whole entry and comes
    // from a TEntry method; the comparers differ only in the method they name.
    return CompareEntryRank<&TEntry::CombinedPro_or_ITFRanking>(entry1, entry2);
}

int TEntryList::CompareBestProRanking(const TEntry *entry1, const TEntry *entry2)
{
    return CompareEntryRank<&TEntry::CombinedProRanking>(entry1, entry2);
}

int TEntryList::CompareCombinedRanking(const TEntry *entry1, const TEntry *entry2)
{
    return CompareEntryRank<&TEntry::CombinedRanking>(entry1, entry2);
}

int TEntryList::CompareCombinedSeedRanking(const TEntry *entry1, const TEntry *entry2)
{
    return CompareEntryRank<&TEntry::CombinedSeedRanking>(entry1, entry2);
}

int TEntryList::CompareBestSinglesRanking(const TEntry *entry1, const TEntry *entry2)
{
    return CompareEntryRank<&TEntry::BestSinglesRanking>(entry1, entry2);
}

int TEntryList::CompareBestDoublesRanking(const TEntry *entry1, const TEntry *entry2)
{
    return CompareEntryRank<&TEntry::BestDoublesRanking>(entry1, entry2);
}

int TEntryList::CompareVirtualJuniorDoublesSeedRanking(const TEntry *entry1, const TEntry *entry2)
{
    return CompareEntryRank<&TEntry::VirtualSeedRankingJunior>(entry1, entry2);
}

int TEntryList::CompareJuniorDoublesSeedRanking(const TEntry *entry1, const TEntry *entry2)
{
    return CompareEntryRank<&TEntry::CombinedRankingJunior>(entry1, entry2);
}

int TEntryList::CompareBestDoublesAcceptRanking(const TEntry *entry1, const TEntry *entry2)
{
    // Counts the protected doubles rankings of the pair. This key goes ahead of all rankings, so a
    // pair without one precedes a better ranked pair that has one.
    auto protectedCount = [](const TEntry *e) {
        return e ? int(e->ProtectedRanking1D) + int(e->ProtectedRanking2D) : 0;
    };
    if (const int r = CompareOrder(protectedCount(entry1), protectedCount(entry2)))
        return r;
    // A later list is consulted only when the pairs' better values on all earlier lists are equal.
    // With pro singles rankings 0 and 40 against 60 and 61 the keys are 40 and 60, and the first
    // pair goes first.
    return Chain(entry1, entry2, &CompareBetterOfPair<&TPlayer::ProRankingSi7Day>,
                 &CompareBetterOfPair<&TPlayer::ProRankingDo7Day>, &CompareBetterOfPair<&TPlayer::RankingSi7Day>,
                 &CompareBetterOfPair<&TPlayer::RankingDo7Day>);
}

int TEntryList::CompareNumRankingsMD(const TEntry *entry1, const TEntry *entry2)
{
    // Pairs accepted by "A" are compared by their combined merit, pairs
    // accepted by "B" by their best merit; the two kinds, and every other
    // text, stay apart so that the order remains transitive.
    auto group = [](const TEntry *e) {
        const QString text = e ? e->AcceptMethod(1) : QString();
        return text == QLatin1String("A") ? 0 : text == QLatin1String("B") ? 1 : 2;
    };
    const int g1 = group(entry1), g2 = group(entry2);
    // The merits of the two kinds are different measures and are never set against each other:
    // every pair accepted by A goes before every pair accepted by B.
    if (g1 != g2)
        return CompareOrder(g1, g2);
    // Answers before any merits are worked out, since other texts have no order among themselves
    // here.
    if (g1 == 2)
        return 0;
    const TMerits m1 = MeritsOf(entry1), m2 = MeritsOf(entry2);
    // For both kinds the number of protected rankings used comes before any merit.
    if (const int r = CompareOrder(m1.ProtectedUsed, m2.ProtectedUsed))
        return r;
    if (g1 == 0) {
        if (const int r = CompareOrder(m1.CombinedMerit, m2.CombinedMerit))
            return r;
        // The combined merits are equal at this point, so testing the first entry's is enough.
        // Merits 2 and 3 are refined by the best singles ranking used, 4 by the best doubles
        // ranking, and any other merit stays level.
        if (m1.CombinedMerit == 2 || m1.CombinedMerit == 3)
            return CompareOrder(m1.BestSiRnkUsed, m2.BestSiRnkUsed);
        if (m1.CombinedMerit == 4)
            return CompareBestDoublesRanking(entry1, entry2);
        return 0;
    }
    // Pairs accepted by B have no such cases: the best merit decides, then the best singles
    // ranking used.
    if (const int r = CompareOrder(m1.BestMerit, m2.BestMerit))
        return r;
    return CompareOrder(m1.BestSiRnkUsed, m2.BestSiRnkUsed);
}

// Stands in the junior and the Europe chain as a step that never decides, so the key after it
// takes over.
int TEntryList::CompareAcceptRankingJunior(const TEntry *, const TEntry *)
{
    return 0;
}

int TEntryList::CompareSeedRankingJunior(const TEntry *, const TEntry *)
{
    return 0;
}

// Answers 0 for a null player or one without a tournament. Otherwise it keeps the tournament's
// reference value from the previous call and works it out again only when the tournament changes.
int TEntryAgeGroups::Of(const TPlayer *player)
{
    const TTournament *t = player ? player->Tournament() : nullptr;
    if (!t)
        return 0;
    // Only the pointer is compared, so a change inside the same tournament does not renew the
    // reference; an object of this type should not outlive the sort it serves.
    if (t != FTournament) {
        FTournament = t;
        FReference = EntryAgeGroupReference(*t);
    }
    return EntryAgeGroupAt(*t, player->DateOfBirth, player->Gender, FReference);
}

// Gathers the keys of CompareSeniorSeedValues for one entry, so that a sort can calculate them
// once per entry and not once per comparison. The caller owns ageGroups and gains from passing the
// same object for all entries.
TSeniorSeedValues SeniorSeedValues(const TEntry *entry, TEntryAgeGroups &ageGroups)
{
    TSeniorSeedValues values;
    if (const TPlayer *p = P1(entry)) {
        values.Points = p->SeniorSeedPoints(Ev(entry));
        values.AgeGroup = ageGroups.Of(p);
        values.Rank = Rank(p->SeniorSeedRank(Ev(entry)));
    } else
        values.Rank = Unranked;
    return values;
}

int CompareSeniorSeedValues(const TSeniorSeedValues &values1, const TSeniorSeedValues &values2)
{
    // The operands are swapped so that the higher points win: 120 goes before 80. With equal
    // points the lower age group goes first, and then the lower rank.
    if (const int r = OrderValue(values2.Points, values1.Points))
        return r;
    if (const int r = CompareOrder(values1.AgeGroup, values2.AgeGroup))
        return r;
    return CompareOrder(values1.Rank, values2.Rank);
}

int TEntryList::CompareSeedPointsSenior(const TEntry *entry1, const TEntry *entry2)
{
    // Compares the points alone, without the age group and rank that CompareSeniorSeedValues adds.
    // An entry without player 1 counts as 0 points.
    auto key = [](const TEntry *e) { return P1(e) ? P1(e)->SeniorSeedPoints(Ev(e)) : 0.0; };
    return OrderValue(key(entry2), key(entry1));
}

int TEntryList::CompareSeedRankingSenior(const TEntry *entry1, const TEntry *entry2)
{
    auto key = [](const TEntry *e) { return P1(e) ? Rank(P1(e)->SeniorSeedRank(Ev(e))) : Unranked; };
    return CompareOrder(key(entry1), key(entry2));
}

int TEntryList::CompareSeedRankWheel(const TEntry *entry1, const TEntry *entry2)
{
    auto key = [](const TEntry *e) { return P1(e) ? Rank(P1(e)->WheelSeedRank(Ev(e))) : Unranked; };
    // Players with the same wheelchair seed rank, which includes all unranked ones, are separated
    // by gender code.
    if (const int r = CompareOrder(key(entry1), key(entry2)))
        return r;
    return CompareGender(entry1, entry2);
}

int TEntryList::CompareSeedRankBeachDoubles(const TEntry *entry1, const TEntry *entry2)
{
    int a, b, c, d;
    auto rank = [](const TPlayer *p, const TEvent *event) { return p->EventRanking(event); };
    PairRanks(entry1, rank, a, b);
    PairRanks(entry2, rank, c, d);
    // Swapped operands put the pair with more ranked players first: 500 and 600 go before 10 and
    // 0.
    if (const int r = CompareOrder(RankedCount(c, d), RankedCount(a, b)))
        return r;
    // The zeros may be replaced only after the count above, since afterwards both players of every
    // pair would look ranked.
    a = Rank(a), b = Rank(b), c = Rank(c), d = Rank(d);
    // The sum is taken in long long so that large rankings cannot overflow. With 10 and 0 it is 10
    // + 999999 = 1000009.
    if (const int r = CompareOrder(static_cast<long long>(a) + b, static_cast<long long>(c) + d))
        return r;
    // Equal sums are decided by the better player: 10 and 50 go before 20 and 40.
    return CompareOrder(std::min(a, b), std::min(c, d));
}

int TEntryList::CompareSeedRankWheelDoubles(const TEntry *entry1, const TEntry *entry2)
{
    int a, b, c, d;
    auto rank = [](const TPlayer *p, const TEvent *event) { return p->WheelSeedRank(event); };
    PairRanks(entry1, rank, a, b);
    PairRanks(entry2, rank, c, d);
    if (const int r = CompareOrder(RankedCount(c, d), RankedCount(a, b)))
        return r;
    // Raw ranks can be added here because both pairs have the same number of ranked players by
    // now. An unranked partner adds 0 on either side, so 10 and 0 compare with 30 and 0 as 10 with
    // 30.
    if (const int r = CompareOrder(static_cast<long long>(a) + b, static_cast<long long>(c) + d))
        return r;
    auto better = [](int r1, int r2) { return Rank(r2 != 0 && r2 < r1 ? r2 : r1); };
    return CompareOrder(better(a, b), better(c, d));
}

// The gathering half for senior doubles: the points of each player in the entry's event, 0 for a
// missing player. The two are kept apart because the comparison needs to know how many of them are
// above 0.
TSeniorDoublesValues SeniorDoublesValues(const TEntry *entry)
{
    auto points = [entry](const TPlayer *p) { return p ? p->SeniorSeedPointsDoubles(Ev(entry)) : 0.0; };
    return {points(P1(entry)), points(P2(entry))};
}

int CompareSeniorDoublesValues(const TSeniorDoublesValues &values1, const TSeniorDoublesValues &values2)
{
    const double a = values1.Points1, b = values1.Points2;
    const double c = values2.Points1, d = values2.Points2;
    // The operands are swapped so that the higher total goes first. Totals of 60 + 40 and 100 + 0
    // are equal, and the next key then prefers the first pair, where both players have points.
    if (const int r = OrderValue(c + d, a + b))
        return r;
    return CompareOrder(int(c > 0) + int(d > 0), int(a > 0) + int(b > 0));
}

int TEntryList::CompareSeedPointsSeniorDoubles(const TEntry *entry1, const TEntry *entry2)
{
    return CompareSeniorDoublesValues(SeniorDoublesValues(entry1), SeniorDoublesValues(entry2));
}

int TEntryList::CompareAgeGroup(const TEntry *entry1, const TEntry *entry2)
{
    auto key = [](const TEntry *e) { return P1(e) ? P1(e)->entryAgeGroup() : 0; };
    return CompareOrder(key(entry1), key(entry2));
}

int TEntryList::CompareSeedRankingPROItfDoubles(const TEntry *entry1, const TEntry *entry2)
{
    auto letter = [](const TEntry *e) { return e ? e->ITFProDoublesSeedPrio() : QStringLiteral("ZZZ"); };
    const QString l1 = letter(entry1), l2 = letter(entry2);
    // Beyond this point both entries have the same letter, so testing l1 is enough to pick the
    // ranking to add up.
    if (const int r = OrderText(l1, l2))
        return r;
    // The lower sum goes first. A missing partner adds nothing, and long long keeps large rankings
    // from overflowing.
    auto sum = [](const TEntry *e, auto value) {
        long long total = 0;
        for (const TPlayer *p : {P1(e), P2(e)})
            if (p)
                total += value(p);
        return total;
    };
    if (l1 == QLatin1String("A")) {
        auto pro = [](const TPlayer *p) { return p->ProRanking2; };
        return CompareOrder(sum(entry1, pro), sum(entry2, pro));
    }
    if (l1 == QLatin1String("B")) {
        // The choice between the two rankings is made for each player: ProRanking2 values of 30
        // and 0, the latter with a Ranking2 of 75, add up to 105.
        auto proOrRanking = [](const TPlayer *p) { return p->ProRanking2 != 0 ? p->ProRanking2 : p->Ranking2; };
        return CompareOrder(sum(entry1, proOrRanking), sum(entry2, proOrRanking));
    }
    if (l1 == QLatin1String("C")) {
        auto ranking = [](const TPlayer *p) { return p->Ranking2; };
        return CompareOrder(sum(entry1, ranking), sum(entry2, ranking));
    }
    // Entries with any other letter, null entries with ZZZ among them, are level.
    return 0;
}

int TEntryList::CompareSeedRankingPROItf(const TEntry *entry1, const TEntry *entry2)
{
    const TPlayer *p1 = P1(entry1), *p2 = P1(entry2);
    // The rankings stay raw, with 0 for a missing player, because the functions of ranking_order.h
    // receive them as they are, next to the priorities.
    const int pro1 = p1 ? p1->ProRanking1 : 0, pro2 = p2 ? p2->ProRanking1 : 0;
    const int rank1 = p1 ? p1->Ranking1 : 0, rank2 = p2 ? p2->Ranking1 : 0;
    const int gender = p1 ? p1->Gender : 0;
    return CompareProRankingPriority(ProRankingPriority(pro1, rank1, gender),
                                     ProRankingPriority(pro2, rank2, p2 ? p2->Gender : 0), pro1, pro2, rank1, rank2,
                                     gender);
}

int TEntryList::CompareJuniorDoublesGroupRanking(const TEntry *entry1, const TEntry *entry2)
{
    // Only the number for the main draw is used; the qualifying number is filled in because the
    // call returns both.
    auto mainDraw = [](const TEntry *e) {
        int numMain = 0, numQual = 0;
        if (e)
            e->JuniorDoublesNumMainDraw(numMain, numQual);
        return numMain;
    };
    // The first two keys have swapped operands, so more main draw players and then more ranked
    // players go first. The group and the two combined seed rankings that follow run the usual
    // way, lower first.
    if (const int r = CompareOrder(mainDraw(entry2), mainDraw(entry1)))
        return r;
    auto ranked = [](const TEntry *e) { return e ? e->JuniorDoublesNumRanked() : 0; };
    if (const int r = CompareOrder(ranked(entry2), ranked(entry1)))
        return r;
    auto group = [](const TEntry *e) { return e ? e->CombinedJuniorRankingGroup() : 999; };
    if (const int r = CompareOrder(group(entry1), group(entry2)))
        return r;
    return Chain(entry1, entry2, &CompareEntryRank<&TEntry::CombinedSeedRankingJunior>,
                 &CompareEntryRank<&TEntry::CombinedSeedRankingPro>);
}

int TEntryList::CompareITFOrder(const TEntry *entry1, const TEntry *entry2)
{
    return CompareOrder(ITFOrderKey(entry1), ITFOrderKey(entry2));
}

int TEntryList::CompareHasOSWC(const TEntry *entry1, const TEntry *entry2)
{
    // Answers -998, 0 or 998, of which only the sign matters: with type 11 in the first entry
    // alone it is (0 - 1) * 998.
    return (int(AcceptTypeOf(entry2) == 11) - int(AcceptTypeOf(entry1) == 11)) * 998;
}

int TEntryList::CompareAcceptPosition(const TEntry *entry1, const TEntry *entry2)
{
    return CompareOrder(AcceptPositionKey(entry1), AcceptPositionKey(entry2));
}

int TEntryList::CompareQuad(const TEntry *entry1, const TEntry *entry2)
{
    // An entry without player 1 counts as not being a quad player.
    return CompareBooleans(P1(entry1) && P1(entry1)->QuadPlayer, P1(entry2) && P1(entry2)->QuadPlayer);
}

int TEntryList::CompareAcceptType(const TEntry *entry1, const TEntry *entry2)
{
    return CompareOrder(AcceptTypeRank(AcceptTypeOf(entry1)), AcceptTypeRank(AcceptTypeOf(entry2)));
}

int TEntryList::CompareAcceptTypeEuropeImport(const TEntry *entry1, const TEntry *entry2)
{
    return CompareOrder(AcceptTypeRankEuropeImport(AcceptTypeOf(entry1)),
                        AcceptTypeRankEuropeImport(AcceptTypeOf(entry2)));
}

int TEntryList::JuniorAcceptGroup(const QString &text)
{
    // The position in this array fixes the rank, counting down from 7: bQ has index 4 and gets 7 -
    // 4 = 3. Inserting a text shifts the ranks of its neighbours unless the start value changes as
    // well.
    static const char *const texts[] = {"F", "E", "D", "C", "bQ", "A", "bM"};
    int group = 7;
    for (const char *t : texts) {
        if (SameText(text, QLatin1String(t)))
            return group;
        --group;
    }
    return 99;
}

// ---------------------------------------------------------------------------
// The acceptance-method family

int TEntryList::CompareAcceptMethodMS(const TEntry *entry1, const TEntry *entry2, int, int stageType)
{
    int r;
    if (stageType == 2) {
        r = CompareSignedIn(entry1, entry2);
        if (r == 0)
            r = CompareUnsignedOSWC(entry1, entry2);
        // For two signed-in players the entry rankings come before the qualifying text, so the
        // text decides only among those with equal rankings.
        if (r == 0 && BothSignedIn(entry1, entry2))
            r = CompareEntryRankings(entry1, entry2);
        if (r == 0)
            r = CompareQAcceptMethod(entry1, entry2);
        if (r == 0)
            r = CompareEnteredITFOrder(entry1, entry2);
    } else {
        r = CompareAcceptMethod(entry1, entry2);
        // For reserve lists the ITF order counts ahead of the ranking of the acceptance text; for
        // the remaining stage types it is not used.
        if (r == 0 && stageType == 9998)
            r = CompareEnteredITFOrder(entry1, entry2);
    }
    if (r == 0) {
        // Entries accepted by one of these texts for the stage type are
        // ordered by the ranking that the text names; entries of different
        // texts keep the texts' order.
        static const char *const texts[] = {"A", "B", "C1", "E", "F"};
        // Gives the index of the text in the array, or 5 for any other text and for a null entry.
        // The match is exact, including case, unlike in JuniorAcceptGroup.
        auto group = [stageType](const TEntry *e) {
            const QString text = e ? e->AcceptMethod(stageType) : QString();
            int g = 0;
            for (const char *t : texts) {
                if (text == QLatin1String(t))
                    return g;
                ++g;
            }
            return g;
        };
        const int g = group(entry1);
        // For stage types 1 and 2 the texts are already equal here. For another type, such as
        // 9998, the texts compared so far were those of the main stage, so the groups can still
        // differ.
        r = CompareOrder(g, group(entry2));
        if (r == 0) {
            // The case numbers are indexes into texts, so the two must be changed together. Group
            // 5 has no ranking and goes straight on to the tie-breaks.
            switch (g) {
            case 0:
                r = CompareAcceptanceProRanking(entry1, entry2);
                break;
            case 1:
                r = CompareAcceptanceRanking(entry1, entry2);
                break;
            case 2:
                r = CompareAcceptNationalRanking(entry1, entry2);
                break;
            case 3:
                r = CompareProRanking7Day(entry1, entry2);
                break;
            case 4:
                r = CompareRanking7Day(entry1, entry2);
                break;
            default:
                break;
            }
        }
    }
    if (r == 0)
        r = Chain(entry1, entry2, &CompareAcceptTB, &CompareNationalRanking, &CompareAcceptType);
    return r;
}

int TEntryList::CompareAcceptMethodWS(const TEntry *entry1, const TEntry *entry2, int entryListType, int stageType)
{
    // Takes over the order of CompareAcceptMethodMS unchanged, so a change made there applies here
    // as well.
    return CompareAcceptMethodMS(entry1, entry2, entryListType, stageType);
}

int TEntryList::CompareAcceptMethodMD(const TEntry *entry1, const TEntry *entry2, int, int stageType)
{
    // Every stage type other than 2 is ordered by the main acceptance text. Unlike the singles
    // version this one does not look at the sign-in state.
    const int r = stageType == 2 ? CompareQAcceptMethod(entry1, entry2) : CompareAcceptMethod(entry1, entry2);
    if (r != 0)
        return r;
    // The accept tie-break stands last, so it decides only between pairs whose rankings are equal
    // throughout.
    return Chain(entry1, entry2, &CompareBestPro_or_ITFRanking, &CompareBestDoublesAcceptRanking, &CompareAcceptTB);
}

int TEntryList::CompareAcceptMethodWD(const TEntry *entry1, const TEntry *entry2, int entryListType, int stageType)
{
    // Follows CompareAcceptMethodMD in every step.
    return CompareAcceptMethodMD(entry1, entry2, entryListType, stageType);
}

int TEntryList::CompareJuniorAcceptMethod(const TEntry *entry1, const TEntry *entry2, int, int stageType)
{
    int r = 0;
    // In qualifying the sign-in state goes before the acceptance group, and two signed-in players
    // are then taken by their rankings.
    if (stageType == 2) {
        r = CompareSignedIn(entry1, entry2);
        if (r == 0 && BothSignedIn(entry1, entry2))
            r = CompareEntryRankings(entry1, entry2);
    }
    if (r != 0)
        return r;
    // An entry without a text becomes zzzz, which JuniorAcceptGroup ranks 99, level with any
    // unlisted text. The lower rank goes first, so bM leads, followed by A.
    auto group = [](const TEntry *e) { return JuniorAcceptGroup(OrLast(e ? e->JuniorAcceptMethod() : QString())); };
    if ((r = CompareOrder(group(entry1), group(entry2))) != 0)
        return r;
    // For stage type 2 the sign-in states are already level here, so that step can decide only for
    // other stage types, where it ranks behind the ITF order and the accept tie-break.
    return Chain(
        entry1, entry2, &CompareEnteredITFOrder, &CompareAcceptTB,
        [](const TEntry *a, const TEntry *b) { return CompareSignedIn(a, b); }, &CompareAcceptRankingJunior,
        &CompareAcceptRankingPro, &CompareWTN, &CompareAcceptTB);
}

int TEntryList::CompareJuniorAcceptMethodDoubles(const TEntry *entry1, const TEntry *entry2, int, int)
{
    // The doubles texts are compared by character code and not through JuniorAcceptGroup, so a
    // capital letter goes before any small one.
    if (const int r = CompareTexts(entry1, entry2, [](const TEntry *e) { return e->JuniorAcceptMethodDoubles(); }))
        return r;
    return Chain(
        entry1, entry2, &CompareAcceptTB, [](const TEntry *a, const TEntry *b) { return CompareSignedIn(a, b); },
        &CompareVirtualJuniorDoublesSeedRanking);
}

int TEntryList::CompareSeniorAcceptMethod(const TEntry *entry1, const TEntry *entry2)
{
    if (const int r = CompareTexts(entry1, entry2, [](const TEntry *e) { return e->SeniorAcceptMethod(); }))
        return r;
    // The position is reached only between entries of equal accept type rank. Entries not entered
    // are level in both keys, so the seed points decide among them.
    return Chain(entry1, entry2, &CompareEnteredAcceptType, &CompareEnteredAcceptPosition, &CompareSeedPointsSenior,
                 &CompareAcceptTB);
}

int TEntryList::CompareSeniorAcceptMethodDoubles(const TEntry *entry1, const TEntry *entry2)
{
    if (const int r = CompareTexts(entry1, entry2, [](const TEntry *e) { return e->SeniorAcceptMethodDoubles(); }))
        return r;
    // Unlike in singles, accept type and position play no part for pairs.
    return Chain(entry1, entry2, &CompareSeedPointsSeniorDoubles, &CompareAcceptTB);
}

int TEntryList::CompareWheelsAcceptMethod(const TEntry *entry1, const TEntry *entry2)
{
    if (const int r = CompareTexts(entry1, entry2, [](const TEntry *e) { return e->WheelAcceptMethod(); }))
        return r;
    // Built like the senior singles chain, with the wheelchair seed rank and gender in place of
    // the seed points.
    return Chain(entry1, entry2, &CompareEnteredAcceptType, &CompareEnteredAcceptPosition, &CompareSeedRankWheel,
                 &CompareAcceptTB);
}

int TEntryList::CompareWheelsAcceptMethodDoubles(const TEntry *entry1, const TEntry *entry2)
{
    if (const int r = CompareTexts(entry1, entry2, [](const TEntry *e) { return e->WheelAcceptMethodDoubles(); }))
        return r;
    // The seed rank of the pair follows the text directly, as in senior doubles.
    return Chain(entry1, entry2, &CompareSeedRankWheelDoubles, &CompareAcceptTB);
}

int TEntryList::CompareBeachAcceptMethod(const TEntry *entry1, const TEntry *entry2, int, int)
{
    // Here the sign-in state outranks the acceptance text, for every stage type. The type 11 key
    // directly after it can separate only entries that are not signed in.
    return Chain(
        entry1, entry2, [](const TEntry *a, const TEntry *b) { return CompareSignedIn(a, b); }, &CompareUnsignedOSWC,
        [](const TEntry *a, const TEntry *b) {
            return CompareTexts(a, b, [](const TEntry *e) { return e->BeachAcceptMethod(); });
        },
        &CompareEnteredITFOrder, &CompareEnteredAcceptType, &CompareEnteredAcceptPosition, &CompareAcceptTB);
}

int TEntryList::CompareBeachAcceptMethodDoubles(const TEntry *entry1, const TEntry *entry2, int, int)
{
    // Differs from the singles chain after the text: the ITF order also counts for entries that
    // are not entered, and accept type and position are not consulted.
    return Chain(
        entry1, entry2, [](const TEntry *a, const TEntry *b) { return CompareSignedIn(a, b); }, &CompareUnsignedOSWC,
        [](const TEntry *a, const TEntry *b) {
            return CompareTexts(a, b, [](const TEntry *e) { return e->BeachAcceptMethod(); });
        },
        &CompareITFOrder, &CompareAcceptTB);
}

int TEntryList::CompareEuropeAcceptMethod(const TEntry *entry1, const TEntry *entry2, int, int)
{
    // The junior seed ranking that would follow for two entries of accept
    // type 4 compares every pair equal, so the step is left out.
    return Chain(
        entry1, entry2, [](const TEntry *a, const TEntry *b) { return CompareSignedIn(a, b); }, &CompareITFOrder,
        [](const TEntry *a, const TEntry *b) {
            return CompareTexts(a, b, [](const TEntry *e) { return e->EuropeAcceptMethod(); });
        },
        &CompareAcceptRankingJunior, &CompareAcceptTB);
}

int TEntryList::CompareEuropeAcceptMethodDoubles(const TEntry *entry1, const TEntry *entry2, int, int)
{
    // The text leads here and the sign-in state follows it, the reverse of the singles order.
    // Accept type and position come last, after the accept tie-break, and the type goes before the
    // position because positions are assigned to be read within a type.
    return Chain(
        entry1, entry2,
        [](const TEntry *a, const TEntry *b) {
            return CompareTexts(a, b, [](const TEntry *e) { return e->EuropeAcceptMethodDoubles(); });
        },
        [](const TEntry *a, const TEntry *b) { return CompareSignedIn(a, b); },
        [](const TEntry *a, const TEntry *b) {
            return CompareOrder(a ? a->CombinedRankingJunior() : 0, b ? b->CombinedRankingJunior() : 0);
        },
        &CompareAcceptTB, &CompareAcceptType, &CompareAcceptPosition);
}
