// The ranking, rating and acceptance values of an entry: the players'
// values for the entry's event combined over the pair, the combined
// doubles rankings, the merit figures of a main-draw pair and the letters
// of the acceptance methods. Everything is computed on demand.

#include "model/competition/entry.h"

#include "model/competition/event.h"
#include "model/competition/event_sub_match.h"
#include "model/competition/ranking_order.h"
#include "model/competition/stage_entry.h"
#include "model/people/player.h"
#include "model/people/player_level.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/code_texts.h"
#include "model/vocabulary/organisations.h"

#include <algorithm>
#include <climits>

namespace {

// A player without a group counts as 999, so a pair of group 3 and no group gives 1002 instead of
// passing for a 3.
constexpr int NoGroup = 999;

// The sum of two figures of the pair, held within the integer range: the
// host's values are not trusted to be small.
int Sum(int a, int b)
{
    // The addition runs in 64 bits because two large ints would overflow before the clamp could
    // see the result. INT_MAX plus 1 comes back as INT_MAX.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// Counts the players (of those given) for which the test holds.
template <typename Test>
int CountPlayers(std::initializer_list<const TPlayer *> players, Test test)
{
    int n = 0;
    // A null player is passed over before the test runs, so the tests handed in may dereference
    // their argument without checking it.
    for (const TPlayer *p : players)
        n += p && test(p) ? 1 : 0;
    return n;
}

} // namespace

// ---------------------------------------------------------------------------
// Single values

int TEntry::Ranking() const
{
    // An empty place in the pair counts as Unranked (999999) and not as 0. A doubles entry with
    // one player ranked 40 and no partner therefore gives 1000039, well behind the complete ranked
    // pairs.
    auto ranking = [this](const TPlayer *p) { return p ? OrUnranked(p->EventRanking(FEvent)) : Unranked; };
    // Without an event the entry is handled like singles and only the first player counts. Most
    // value methods below use the same test.
    if (FEvent && FEvent->IsDoubles())
        return Sum(ranking(FPlayer1), ranking(FPlayer2));
    return ranking(FPlayer1);
}

int TEntry::RankingGroup() const
{
    auto group = [](const TPlayer *p) {
        // The player's own 0 and a missing player come out alike, so two players without a group
        // give 1998.
        const int g = p ? p->RankingGroup() : 0;
        return g == 0 ? NoGroup : g;
    };
    if (FEvent && FEvent->IsDoubles())
        return Sum(group(FPlayer1), group(FPlayer2));
    return group(FPlayer1);
}

double TEntry::WTN() const
{
    auto wtn = [this](const TPlayer *p) {
        const double v = p ? p->EventWTN(FEvent) : 0;
        // A WTN of 0 means there is none. Left as 0 it would look like a very low figure, so it
        // becomes 999999. The pair is added as doubles, which needs no clamping.
        return v == 0 ? double(Unranked) : v;
    };
    if (FEvent && FEvent->IsDoubles())
        return wtn(FPlayer1) + wtn(FPlayer2);
    return wtn(FPlayer1);
}

int TEntry::WTNConfidence() const
{
    // Only a missing player becomes Unranked here; a confidence of 0 from an existing player is
    // kept, unlike the 0 in WTN.
    auto confidence = [this](const TPlayer *p) { return p ? p->EventWTNConfidence(FEvent) : Unranked; };
    if (FEvent && FEvent->IsDoubles())
        return Sum(confidence(FPlayer1), confidence(FPlayer2));
    return confidence(FPlayer1);
}

double TEntry::UTR() const
{
    // A missing player adds 0, the opposite of WTN: a pair with 8.5 and an empty place gives 8.5.
    auto utr = [this](const TPlayer *p) { return p ? p->EventUTR(FEvent) : 0.0; };
    if (FEvent && FEvent->IsDoubles())
        return utr(FPlayer1) + utr(FPlayer2);
    return utr(FPlayer1);
}

double TEntry::Rating() const
{
    const TTournament *t = Tournament();
    const double missing = t && t->RatingLowToHigh ? 0.0 : double(Unranked);
    auto rating = [this, missing](const TPlayer *p) {
        const double v = p ? p->EventRating(FEvent) : 0;
        return v == 0 ? missing : v;
    };
    if (FEvent && FEvent->IsDoubles())
        return rating(FPlayer1) + rating(FPlayer2);
    return rating(FPlayer1);
}

int TEntry::LTAPseudoRating() const
{
    auto index = [this](const TPlayer *p) {
        // The rating is first turned into an index, and the pair's indexes are added rather than
        // its ratings. An index of 0 stands for no usable rating and becomes Unranked.
        const int i = p ? LTARatingIndex(p->EventRating(FEvent)) : 0;
        return i == 0 ? Unranked : i;
    };
    if (FEvent && FEvent->IsDoubles())
        return Sum(index(FPlayer1), index(FPlayer2));
    return index(FPlayer1);
}

double TEntry::TeamRating() const
{
    // Only the first player is asked for the team rating; the event contributes nothing but its
    // number of singles rubbers.
    if (!FPlayer1)
        return 0;
    int singlesRubbers = 0;
    if (FEvent) {
        for (const TEventSubMatch *rubber : FEvent->EventSubMatches) {
            // A null rubber becomes type 0 and is not counted. The listed codes are numbers that
            // TEvent::MatchType returns for events that are not doubles; its code 7 does not count
            // here.
            switch (rubber ? rubber->MatchType : 0) {
            case 1:
            case 2:
            case 11:
            case 12:
            case 101:
                ++singlesRubbers;
                break;
            default:
                break;
            }
        }
    }
    return FPlayer1->LTATeamRating(singlesRubbers);
}

int TEntry::Level() const
{
    // There is no doubles test in this method: both places are added whatever the event is, and an
    // empty place or a player without a level adds NoLevel.
    auto level = [this](const TPlayer *p) {
        const TPlayerLevel *l = p ? p->EventLevel(FEvent) : nullptr;
        return l ? l->ID : NoLevel;
    };
    return Sum(level(FPlayer1), level(FPlayer2));
}

double TEntry::Points() const
{
    // A missing partner adds nothing, so an incomplete pair keeps the first player's points.
    double points = FPlayer1 ? FPlayer1->EventPoints(FEvent) : 0;
    if (FEvent && FEvent->IsDoubles() && FPlayer2)
        points += FPlayer2->EventPoints(FEvent);
    return points;
}

double TEntry::AvgRating() const
{
    // Ratings of 6 and 8 give 7. In doubles a missing second player gives 0 rather than half of
    // the first player's rating.
    const double r1 = FPlayer1 ? FPlayer1->EventRating(FEvent) : 0;
    if (!FEvent || !FEvent->IsDoubles())
        return r1;
    if (!FPlayer2)
        return 0;
    return (r1 + FPlayer2->EventRating(FEvent)) / 2;
}

// ---------------------------------------------------------------------------
// Combined doubles rankings

namespace {
// The sum of the two figures, a figure of 999999 adding nothing.
int SumOfRanked(int a, int b)
{
    // Rankings of 120 and Unranked give 120. Two unranked players give 0, which is also what the
    // callers return when there is no complete doubles pair.
    return Sum(a == Unranked ? 0 : a, b == Unranked ? 0 : b);
}
} // namespace

int TEntry::CombinedPro_or_ITFRanking() const
{
    if (!FEvent || !FEvent->IsDoubles() || !FPlayer1 || !FPlayer2)
        return 0;
    auto figure = [](const TPlayer *p) {
        int si = p->ProRankingSi7Day, d = p->ProRankingDo7Day;
        // The other rankings are used only when both pro figures are 0. A player with a pro
        // doubles ranking of 300 and no pro singles ranking stays with the pro figures, so the two
        // kinds are not mixed within one player.
        if (si == 0 && d == 0) {
            si = p->RankingSi7Day;
            d = p->RankingDo7Day;
        }
        // OrUnranked is applied to the figures before they are compared, because a missing ranking
        // of 0 would otherwise win as the smallest.
        return std::min(OrUnranked(si), OrUnranked(d));
    };
    return SumOfRanked(figure(FPlayer1), figure(FPlayer2));
}

int TEntry::CombinedProRanking() const
{
    if (!FEvent || !FEvent->IsDoubles() || !FPlayer1 || !FPlayer2)
        return 0;
    // Unlike CombinedPro_or_ITFRanking, there is no fallback: a player without pro figures adds
    // nothing to the sum.
    auto figure = [](const TPlayer *p) {
        return std::min(OrUnranked(p->ProRankingSi7Day), OrUnranked(p->ProRankingDo7Day));
    };
    return SumOfRanked(figure(FPlayer1), figure(FPlayer2));
}

int TEntry::CombinedRankWheel() const
{
    if (!FEvent || !FEvent->IsDoubles() || !FPlayer1 || !FPlayer2)
        return 0;
    const int r1 = FPlayer1->WheelSeedRank(FEvent), r2 = FPlayer2->WheelSeedRank(FEvent);
    // Both players need a rank. Ranks 4 and 0 give 0, whereas SumOfRanked would let the ranked
    // player count alone.
    return r1 != 0 && r2 != 0 ? Sum(r1, r2) : 0;
}

int TEntry::BestSinglesRanking() const
{
    if (!FEvent || !FEvent->IsDoubles() || !FPlayer1 || !FPlayer2)
        return 0;
    // The lower figure of the two wins. When neither player is ranked the result is Unranked, so 0
    // is left to mean that there is no complete doubles pair. BestDoublesRanking follows the same
    // rule.
    return std::min(OrUnranked(FPlayer1->RankingSi7Day), OrUnranked(FPlayer2->RankingSi7Day));
}

int TEntry::BestDoublesRanking() const
{
    if (!FEvent || !FEvent->IsDoubles() || !FPlayer1 || !FPlayer2)
        return 0;
    return std::min(OrUnranked(FPlayer1->RankingDo7Day), OrUnranked(FPlayer2->RankingDo7Day));
}

int TEntry::CombinedJuniorRankingGroup() const
{
    if (!FEvent || !FEvent->IsDoubles() || !FPlayer1 || !FPlayer2)
        return 0;
    auto odd = [](const TPlayer *p) {
        // Groups are taken in twos: an even group moves down to the odd one before it, so groups 4
        // and 5 count as 3 and 5 and give 8. Group 0 becomes -1 here, which the g > 0 test then
        // turns into 999.
        int g = p->RankingGroup();
        if (g % 2 == 0)
            --g;
        return g > 0 ? g : NoGroup;
    };
    return Sum(odd(FPlayer1), odd(FPlayer2));
}

int TEntry::CombinedSeedRankingJunior() const
{
    if (!FEvent || !FEvent->IsDoubles() || !FPlayer1 || !FPlayer2)
        return 0;
    const int a = FPlayer1->SeedRankingJunior, b = FPlayer2->SeedRankingJunior;
    // One missing seed ranking voids the sum: 12 and 0 give 0. CombinedRankingJunior reads the
    // same fields but keeps such pairs comparable.
    return a != 0 && b != 0 ? Sum(a, b) : 0;
}

int TEntry::CombinedSeedRankingPro() const
{
    if (!FEvent || !FEvent->IsDoubles() || !FPlayer1 || !FPlayer2)
        return 0;
    const int a = FPlayer1->SeedRankingPro, b = FPlayer2->SeedRankingPro;
    return a != 0 && b != 0 ? Sum(a, b) : 0;
}

int TEntry::CombinedRankingJunior() const
{
    if (!FEvent || !FEvent->IsDoubles() || !FPlayer1 || !FPlayer2)
        return 0;
    // A missing ranking becomes Unranked, so 12 and 0 give 1000011 here and 0 in
    // CombinedSeedRankingJunior.
    auto ranking = [](int v) { return v > 0 ? v : Unranked; };
    return Sum(ranking(FPlayer1->SeedRankingJunior), ranking(FPlayer2->SeedRankingJunior));
}

int TEntry::VirtualSeedRankingJunior() const
{
    // Two players are enough; the event is not tested for doubles, only handed on to
    // VirtualSeedRanking.
    if (!FPlayer1 || !FPlayer2)
        return 0;
    auto ranking = [this](const TPlayer *p) {
        const int v = p->VirtualSeedRanking(FEvent);
        return v > 0 ? v : Unranked;
    };
    return Sum(ranking(FPlayer1), ranking(FPlayer2));
}

int TEntry::CombinedRankingPro() const
{
    if (!FEvent || !FEvent->IsDoubles() || !FPlayer1 || !FPlayer2)
        return 0;
    // The fields are added as they stand, so 30 and 0 give 30, while CombinedSeedRankingPro gives
    // 0 for the same pair.
    return Sum(FPlayer1->SeedRankingPro, FPlayer2->SeedRankingPro);
}

// ---------------------------------------------------------------------------
// Merits and seeding priority

void TEntry::CalculateMeritsMD(int &BestSiRnkUsed, int &CombinedMerit, int &BestMerit, bool &ProtectedRankingUsedP1,
                               bool &ProtectedRankingUsedP2) const
{
    // An incomplete pair leaves all five output arguments untouched, so the caller must set them
    // before the call.
    if (!FPlayer1 || !FPlayer2)
        return;
    const int s1 = OrUnranked(FPlayer1->RankingSi7Day), d1 = OrUnranked(FPlayer1->RankingDo7Day);
    const int s2 = OrUnranked(FPlayer2->RankingSi7Day), d2 = OrUnranked(FPlayer2->RankingDo7Day);
    const int m1 = std::min(s1, d1), m2 = std::min(s2, d2);
    // A player's merit is 1 when the singles ranking is the better one or equal, and 2 when the
    // doubles ranking is better. Rankings 80 singles and 120 doubles against 200 singles and 90
    // doubles give merits 1 and 2, so CombinedMerit is 3 and BestMerit is 1.
    const int merit1 = s1 == m1 ? 1 : 2, merit2 = s2 == m2 ? 1 : 2;
    CombinedMerit = merit1 + merit2;
    BestMerit = std::min(merit1, merit2);
    // A singles ranking counts only for a player whose merit came from singles. In the example
    // above the result is 80, and the second player's 200 plays no part.
    BestSiRnkUsed = std::min(s1 == m1 ? s1 : Unranked, s2 == m2 ? s2 : Unranked);
    // A protected ranking is reported only when it belongs to the ranking that decided the merit.
    // With equal singles and doubles rankings either one is enough.
    ProtectedRankingUsedP1 = (s1 == m1 && ProtectedRanking1) || (d1 == m1 && ProtectedRanking1D);
    ProtectedRankingUsedP2 = (s2 == m2 && ProtectedRanking2) || (d2 == m2 && ProtectedRanking2D);
}

QString TEntry::ITFProDoublesSeedPrio() const
{
    if (!FPlayer2 || !FPlayer1)
        return QStringLiteral("ZZZ");
    // The two counts exclude each other, because the second test asks for ProRanking2 to be 0. One
    // pro player and one without any ranking therefore match no letter and fall to ZZZ, which
    // sorts after A, B and C as text.
    const int pro = CountPlayers({FPlayer1, FPlayer2}, [](const TPlayer *p) { return p->ProRanking2 != 0; });
    const int others =
        CountPlayers({FPlayer1, FPlayer2}, [](const TPlayer *p) { return p->ProRanking2 == 0 && p->Ranking2 != 0; });
    if (pro == 2)
        return QStringLiteral("A");
    if (pro == 1 && others == 1)
        return QStringLiteral("B");
    if (others == 2)
        return QStringLiteral("C");
    return QStringLiteral("ZZZ");
}

// ---------------------------------------------------------------------------
// Acceptance methods

namespace {

// The player's singles entry for an event of that maximum age: the first
// in a singles event, replaced by each later one of the same maximum age.
const TEntry *SinglesEntryFor(const TPlayer *p, int maxAge)
{
    // The result may belong to another maximum age when the player has no singles entry for the
    // one wanted, so the caller has to compare MaxAge itself. Entries for ages 14, 16 and 16 with
    // 16 wanted give the second 16. The player must not be null.
    const TEntry *chosen = nullptr;
    for (const TEntry *e : p->Entries) {
        const TEvent *event = e ? e->Event() : nullptr;
        if (!event || event->IsDoubles() || event->EventType != 1)
            continue;
        if (!chosen || event->MaxAge == maxAge)
            chosen = e;
    }
    return chosen;
}

bool IsSignedIn(int signedIn)
{
    // Any code other than 0 counts as signed in; some of the methods below also look at the code
    // itself.
    return signedIn != 0;
}

} // namespace

QString TEntry::AcceptMethod(int StageType) const
{
    const TTournament *t = Tournament();
    if (!FEvent)
        return QString();
    const bool doubles = FEvent->IsDoubles();
    // Counties have letters of their own and return before the sign-in and AcceptType tests
    // further down, so those do not affect them.
    if (t && t->Organization == OrganisationCounties) {
        if (!doubles)
            return QStringLiteral("A");
        if (!FPlayer1 || !FPlayer2)
            return QString();
        int same = 0, other = 0;
        for (const TPlayer *p : {FPlayer1, FPlayer2}) {
            const TEntry *singles = SinglesEntryFor(p, FEvent->MaxAge);
            // A player who has no singles entry, or one that is not on the main list, goes into
            // neither count. With one player in the same age group, the partner's singles entry in
            // another age group makes the pair B, and no such entry makes it C.
            if (!singles || !singles->IsOnMainList())
                continue;
            if (singles->Event()->MaxAge == FEvent->MaxAge)
                ++same;
            else
                ++other;
        }
        if (same == 2)
            return QStringLiteral("A");
        if (same == 1 && other == 1)
            return QStringLiteral("B");
        if (same == 1)
            return QStringLiteral("C");
        return QStringLiteral("D");
    }
    const int mt = FEvent->MatchType();
    // Match types 1 and 2 need the sign-in only for stage type 2, while types 3, 4 and 5 need it
    // for every stage type.
    if ((mt == 1 || mt == 2) && StageType == 2 && !IsSignedIn(SignedIn))
        return QString();
    if ((mt == 3 || mt == 4 || mt == 5) && !IsSignedIn(SignedIn))
        return QString();
    if (AcceptType == 0 || (FEvent->Gender != 1 && FEvent->Gender != 2))
        return QString();
    if (doubles) {
        if (!FPlayer2 || !FPlayer1)
            return QString();
        // The leading space belongs to the value: in a plain character comparison it comes before
        // the letters, so these pairs stand ahead of Aa to Af.
        if (Entered)
            return QStringLiteral(" ADE");
        auto isPro = [](const TPlayer *p) { return p->ProRankingSi7Day > 0 || p->ProRankingDo7Day > 0; };
        const int pro = CountPlayers({FPlayer1, FPlayer2}, isPro);
        const int others = CountPlayers({FPlayer1, FPlayer2}, [&isPro](const TPlayer *p) {
            return !isPro(p) && (p->RankingSi7Day > 0 || p->RankingDo7Day > 0);
        });
        // The order of the tests matters, since d and e are only right once b is ruled out. One
        // pro player with an unranked partner gives Ad, one otherwise ranked player with an
        // unranked partner gives Ae, and two unranked players give Af.
        const char *letter = pro == 2                  ? "a"
                             : pro == 1 && others == 1 ? "b"
                             : others == 2             ? "c"
                             : pro == 1                ? "d"
                             : others == 1             ? "e"
                                                       : "f";
        return QStringLiteral("A") + QLatin1String(letter);
    }
    if (!FPlayer1)
        return QString();
    const TPlayer *p = FPlayer1;
    if (Entered) {
        // The first figure that is not 0 decides, in the order pro, ranking, national. These are
        // the Accept figures; an entry that is not Entered is judged by the other ranking fields
        // below.
        QString method = p->AcceptProRanking != 0        ? QStringLiteral("A")
                         : p->AcceptRanking != 0         ? QStringLiteral("B")
                         : p->AcceptNationalRanking != 0 ? QStringLiteral("C1")
                                                         : QStringLiteral("C2");
        const TStageEntry *se = StageEntries.FindStageType(StageType);
        // One of these three statuses in the stage asked for replaces the letter found from the
        // rankings. An entry that does not stand in that stage keeps its letter.
        if (se && (se->Status == 8 || se->Status == 9 || se->Status == 10))
            method = QStringLiteral("D");
        return method;
    }
    if (p->ProRankingSi7Day != 0)
        return QStringLiteral("E");
    if (p->RankingSi7Day != 0)
        return QStringLiteral("F");
    // A national ranking counts only together with a ranking country; without one the player falls
    // to G2.
    if (p->NationalRanking != 0 && p->RankingCountry)
        return QStringLiteral("G1");
    return QStringLiteral("G2");
}

QString TEntry::SeniorAcceptMethod() const
{
    if (!IsSignedIn(SignedIn) || !Entered)
        return QString();
    // Only sign-in codes 5 and 1 have a letter; an entry signed in with another code gets an empty
    // text.
    if (SignedIn == 5)
        return QStringLiteral("AB");
    if (SignedIn == 1)
        return QStringLiteral("C");
    return QString();
}

QString TEntry::SeniorAcceptMethodDoubles() const
{
    if (!IsSignedIn(SignedIn) || !FPlayer2 || !FPlayer1)
        return QString();
    const TTournament *t = Tournament();
    // Without a tournament the type is 0, which ends in the default and gives an empty text.
    switch (t ? t->TournamentType : 0) {
    case 1:
    case 3:
    case 4: {
        // Two players with points give A1, one gives A2 and none gives A3.
        const int n = CountPlayers({FPlayer1, FPlayer2},
                                   [this](const TPlayer *p) { return p->SeniorSeedPointsDoubles(FEvent) > 0; });
        return QStringLiteral("A") + QString::number(n == 2 ? 1 : n == 1 ? 2 : 3);
    }
    case 2:
    case 5:
        // Points do not matter for these tournament types; only Entered separates B1 from B2.
        return Entered ? QStringLiteral("B1") : QStringLiteral("B2");
    default:
        return QString();
    }
}

QString TEntry::BeachAcceptMethod() const
{
    if (!IsSignedIn(SignedIn) || !FEvent || !FEvent->IsDoubles())
        return QString();
    const int n = CountPlayers({FPlayer1, FPlayer2}, [this](const TPlayer *p) { return p->EventPoints(FEvent) > 0; });
    // The number of players with points, 0 to 2, is the index into these tables, so their order
    // runs from none to both. An entered pair gets A when both have points and C when neither has;
    // the others get D to F.
    static const char *entered[] = {"C", "B", "A"};
    static const char *notEntered[] = {"F", "E", "D"};
    return QLatin1String(Entered ? entered[n] : notEntered[n]);
}

QString TEntry::WheelAcceptMethod() const
{
    return Entered && (SignedIn == 1 || SignedIn == 6) ? QStringLiteral("A") : QString();
}

QString TEntry::WheelAcceptMethodDoubles() const
{
    if (!IsSignedIn(SignedIn) || !FPlayer2 || !FPlayer1)
        return QString();
    const int n = CountPlayers({FPlayer1, FPlayer2}, [this](const TPlayer *p) { return p->Rank(FEvent) > 0; });
    return QStringLiteral("A") + QString::number(n == 2 ? 1 : n == 1 ? 2 : 3);
}

QString TEntry::JuniorAcceptMethod() const
{
    if (!IsSignedIn(SignedIn) || !FPlayer1)
        return QString();
    const TPlayer *p = FPlayer1;
    // An entry that is not Entered is judged by its seed ranking alone, and AcceptType and gender
    // do not count.
    if (!Entered)
        return p->SeedRankingJunior != 0 ? QStringLiteral("D") : QStringLiteral("E");
    if (p->AcceptRankingJunior != 0)
        return QStringLiteral("A");
    const int gender = FEvent ? FEvent->Gender : 0;
    const bool men = gender == 1 || gender == 4, women = gender == 2 || gender == 5;
    // A limit of 0 shuts out the pro ranking altogether, since no figure is both above 0 and at
    // most 0. For gender 1 a pro ranking of 600 fails the 550 of AcceptType 1 and gives C, but
    // passes the 750 of AcceptType 2 and gives A.
    int limit = 0;
    if (AcceptType == 1)
        limit = men ? 550 : women ? 350 : 0;
    else if (AcceptType == 2)
        limit = men ? 750 : women ? 500 : 0;
    if (p->AcceptRankingPro > 0 && p->AcceptRankingPro <= limit)
        return QStringLiteral("A");
    return QStringLiteral("C");
}

void TEntry::JuniorDoublesNumMainDraw(int &NumSinglesMainDraw, int &NumSinglesQualorMainWC) const
{
    NumSinglesMainDraw = 0;
    NumSinglesQualorMainWC = 0;
    const int maxAge = FEvent ? FEvent->MaxAge : 0;
    for (const TPlayer *p : {FPlayer1, FPlayer2}) {
        if (!p)
            continue;
        for (const TEntry *e : p->Entries) {
            const TEvent *event = e ? e->Event() : nullptr;
            if (!event || event->EventType != 1 || event->MaxAge != maxAge)
                continue;
            if (e->IsOnMainList()) {
                // A main-stage status above 1 counts as main draw and a status of exactly 1 goes
                // into the second figure. An entry on the main list without a main-stage entry, or
                // with a lower status, is counted nowhere.
                const TStageEntry *main = e->StageEntries.FindStageType(1);
                if (main && main->Status > 1)
                    ++NumSinglesMainDraw;
                else if (main && main->Status == 1)
                    ++NumSinglesQualorMainWC;
            } else if (e->IsOnQualList()) {
                ++NumSinglesQualorMainWC;
            }
        }
    }
}

QString TEntry::JuniorAcceptMethodDoubles() const
{
    if (!IsSignedIn(SignedIn) || !FPlayer2 || !FPlayer1)
        return QString();
    int m = 0, q = 0;
    JuniorDoublesNumMainDraw(m, q);
    QString method;
    // The digit comes from the singles entries and the letter from the number of ranked players.
    // One main-draw entry and one in the second figure with both players ranked give 2A; no
    // counted entries and no ranked player give 6C.
    if (m == 2)
        method = QStringLiteral("1");
    else if (m == 1 && q == 1)
        method = QStringLiteral("2");
    else if (m == 1 && q == 0)
        method = QStringLiteral("3");
    else if (q == 2)
        method = QStringLiteral("4");
    else if (q == 1)
        method = QStringLiteral("5");
    else
        method = QStringLiteral("6");
    const int ranked = JuniorDoublesNumRanked();
    return method + (ranked == 2 ? u'A' : ranked == 1 ? u'B' : u'C');
}

QString TEntry::EuropeAcceptMethod() const
{
    if (!IsSignedIn(SignedIn) || !FPlayer1)
        return QString();
    const int a = FPlayer1->EventAcceptRanking(FEvent);
    const int r = FPlayer1->EventRanking(FEvent);
    // An entered player is judged by the acceptance ranking. Otherwise the event ranking decides,
    // and it earns C only with AcceptType 4.
    if (Entered)
        return a != 0 ? QStringLiteral("A") : QStringLiteral("B");
    if (AcceptType == 4 && r != 0)
        return QStringLiteral("C");
    return QStringLiteral("D");
}
