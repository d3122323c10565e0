// The player's rankings, points, ratings, levels, WTN and UTR for an
// event: which of the stored values counts, by the tournament's switches
// and the event's gender, type and ages, and the seeding values derived
// from them. Nothing here changes the model.

#include "model/people/player.h"

#include "common/currency.h"
#include "model/competition/entry.h"
#include "model/competition/entry_comparers.h"
#include "model/competition/event.h"
#include "model/competition/ranking_order.h"
#include "model/people/player_level.h"
#include "model/people/player_level_entry.h"
#include "model/people/player_utr.h"
#include "model/people/player_wtn.h"
#include "model/people/ranking_category.h"
#include "model/people/ranking_entry.h"
#include "model/people/rating_entry.h"
#include "model/people/team_player.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/code_texts.h"
#include "model/vocabulary/organisations.h"
#include "model/vocabulary/sports.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns a missing value, which this code stores as 0, into empty text, so a list shows a blank
// instead of "0".
QString NonZeroText(int value)
{
    return value != 0 ? QString::number(value) : QString();
}

// A player outside a tournament counts as organisation 0, so callers can compare or format without
// testing for null first.
int OrganizationOf(const TTournament *t)
{
    return t ? t->Organization : 0;
}

// The stored ranking of the junior list of that maximum age; -1 when the
// age has none.
int JuniorRanking(const TPlayer *p, int maxAge)
{
    // Only these exact ages have a list: 14 gives Ranking14, while 13 gives -1. The -1 is distinct
    // from a stored 0, which EventRanking accepts as an answer.
    switch (maxAge) {
    case 12:
        return p->Ranking12;
    case 14:
        return p->Ranking14;
    case 16:
        return p->Ranking16;
    case 18:
        return p->Ranking18;
    default:
        return -1;
    }
}

// Follows the same rule as JuniorRanking, keyed on the minimum age from 35 to 80 in steps of five.
// Any other age gives -1, which tells EventRanking to keep its base ranking.
int SeniorRanking(const TPlayer *p, int minAge)
{
    switch (minAge) {
    case 35:
        return p->Ranking35;
    case 40:
        return p->Ranking40;
    case 45:
        return p->Ranking45;
    case 50:
        return p->Ranking50;
    case 55:
        return p->Ranking55;
    case 60:
        return p->Ranking60;
    case 65:
        return p->Ranking65;
    case 70:
        return p->Ranking70;
    case 75:
        return p->Ranking75;
    case 80:
        return p->Ranking80;
    default:
        return -1;
    }
}

// A closed range: both From and To belong to the band.
struct TBand {
    int From, To, Value;
};

// The first band that holds the value wins. A value outside them all gives 0, so no band may carry
// 0 as its own Value.
template <size_t N>
int BandOf(const TBand (&bands)[N], int value)
{
    for (const TBand &b : bands)
        if (value >= b.From && value <= b.To)
            return b.Value;
    return 0;
}

// The LTA points of a rating code (the rating in tenths).
int LTATeamPoints(int code)
{
    // The order of the table is the scale, because the points come from the position: code 11 at
    // index 0 gives 32, code 62 at index 11 gives 21 and code 134 at index 31 gives 1. Inserting
    // or moving a code shifts the points of the codes around it.
    static constexpr int codes[] = {11, 12, 21,  22,  31,  32,  41,  42,  51,  52,  61,  62,  71,  72,  81,  82,
                                    91, 92, 101, 102, 111, 112, 113, 114, 121, 122, 123, 124, 131, 132, 133, 134};
    for (int i = 0; i < static_cast<int>(std::size(codes)); ++i)
        if (codes[i] == code)
            return 32 - i;
    return 0;
}

// Scales up, rounds to a whole number and scales back: 3.14159 becomes 31415.9, then 31416, then
// 3.1416. Infinities and NaN are returned before the rounding.
double RoundTo4Decimals(double value)
{
    if (!std::isfinite(value))
        return value;
    return RoundHalfEven(value * 10000) / 10000;
}

} // namespace

// ---------------------------------------------------------------------------
// Rankings

int TPlayer::EventRanking(const TEvent *event) const
{
    if (!event)
        return 0;
    const TTournament *t = Tournament();
    // This organisation has two lists of its own, split at minimum age 30. They are chosen before
    // any switch is read, so doubles, mixed, junior and senior settings have no effect here.
    if (OrganizationOf(t) == OrganisationDtbRankings)
        return event->MinAge < 30 ? DTBRGJUAK : DTBRGSEN;
    int base = Ranking1;
    if (event->IsDoubles()) {
        // Mixed doubles takes Ranking3 only with its own switch on; otherwise it is treated like
        // other doubles, which fall back to Ranking1 when doubles rankings are off.
        if (t && t->UseMixedRanking && event->Gender == 3)
            base = Ranking3;
        else
            base = t && t->UseDoublesRanking ? Ranking2 : Ranking1;
    }
    // An age list replaces the base ranking even in doubles and mixed. A stored 0 is returned as
    // it is: with a maximum age of 14 and Ranking14 at 0 the result is 0, not Ranking1.
    if (t && t->UseJuniorRanking) {
        const int junior = JuniorRanking(this, event->MaxAge);
        if (junior >= 0)
            return junior;
    }
    // Reached only when no junior list matched, so the junior list wins for an event that fits
    // both.
    if (t && t->UseSeniorRanking) {
        const int senior = SeniorRanking(this, event->MinAge);
        if (senior >= 0)
            return senior;
    }
    return base;
}

// Finds the tournament's category for exactly these criteria, then reads the player's rank in it
// from RankingEntries. The two zeros are the ranking type and edition that SeniorAgeBandPoints
// passes explicitly.
int TPlayer::CategoryRank(int gender, int gameType, int minAge, int maxAge, const TPlayerLevel *level,
                          const TParaClass *paraClass) const
{
    const TTournament *t = Tournament();
    if (!t)
        return 0;
    return RankingEntries.RankingCategoryRank(
        t->RankingCategories->FindCategory(gender, gameType, minAge, maxAge, 0, 0, level, paraClass));
}

double TPlayer::CategoryPoints(int gender, int gameType, int minAge, int maxAge, const TPlayerLevel *level,
                               const TParaClass *paraClass) const
{
    const TTournament *t = Tournament();
    if (!t)
        return 0;
    return RankingEntries.RankingCategoryPoints(
        t->RankingCategories->FindCategory(gender, gameType, minAge, maxAge, 0, 0, level, paraClass));
}

// Uses the event's gender, type and ages as they stand. The tournament's switches are not
// consulted, unlike in EventRankingCategory.
int TPlayer::Rank(const TEvent *event) const
{
    if (!event)
        return 0;
    return CategoryRank(event->Gender, event->EventType, event->MinAge, event->MaxAge, event->MaxLevel,
                        event->ParaClass);
}

// In an event of gender 6 the rank of a player of gender 2 counts double: rank 5 seeds as 10. A
// rank of 0 stays 0.
int TPlayer::WheelSeedRank(const TEvent *event) const
{
    const int rank = Rank(event);
    return event && event->Gender == 6 && Gender == 2 ? rank * 2 : rank;
}

// Tries the event's age band and then the three bands above it, and takes the first positive rank.
// For a minimum age of 40 the order is 40, 45, 50, 55, so a rank at 40 wins even when the one at
// 45 is better.
int TPlayer::SeniorSeedRank(const TEvent *event) const
{
    if (!event)
        return 0;
    int rank = 0;
    for (int k : {0, 5, 10, 15}) {
        rank = CategoryRank(event->Gender, event->EventType, event->MinAge + k, event->MaxAge, event->MaxLevel,
                            event->ParaClass);
        if (rank > 0)
            return rank;
    }
    return rank;
}

// Called on a person with the team as argument: the event comes from the team's first entry, the
// ranking from this person.
int TPlayer::TeamRanking(const TPlayer *team) const
{
    if (!team || team->Entries.Count() == 0)
        return 0;
    return EventRanking(team->Entries.First()->Event());
}

// Maps the pro ranking to a junior equivalent through the table for the player's gender and seeds
// on the better of that and the junior ranking. For gender 1, pro 480 maps to 6, so with junior
// ranking 10 the result is 6. The event plays no part.
int TPlayer::VirtualSeedRanking(const TEvent *) const
{
    static constexpr TBand men[] = {{1, 250, 1},    {251, 350, 2},  {351, 450, 4},  {451, 500, 6}, {501, 550, 12},
                                    {551, 600, 18}, {601, 650, 24}, {651, 700, 30}, {701, 750, 35}};
    static constexpr TBand women[] = {{1, 150, 1},    {151, 175, 2},  {176, 200, 4},  {201, 225, 6},
                                      {226, 250, 8},  {251, 275, 11}, {276, 300, 14}, {301, 325, 19},
                                      {326, 350, 24}, {351, 375, 29}, {376, 400, 35}};
    int v = 0;
    if (Gender == 1)
        v = BandOf(men, SeedRankingPro);
    else if (Gender == 2)
        v = BandOf(women, SeedRankingPro);
    const int j = SeedRankingJunior;
    // A 0 on either side means no ranking and must not win the minimum, so the other value is
    // taken. When both are 0 the result becomes Unranked.
    int result = v == 0 ? j : j == 0 ? v : std::min(j, v);
    return result == 0 ? Unranked : result;
}

int TPlayer::RankingGroup() const
{
    return JuniorProPriorityGroup(SeedRankingJunior, SeedRankingPro, Gender);
}

// Works out which gender and game type to look up, one rule after another, then searches from the
// exact category to more general ones. The order matters, because later rules overwrite the gender
// and type set by earlier ones.
TRankingCategory *TPlayer::EventRankingCategory(const TEvent *event) const
{
    const TTournament *t = Tournament();
    if (!event || !t)
        return nullptr;
    const TRankingCategories &categories = *t->RankingCategories;
    auto find = [&](int g, int type, int minAge, int maxAge, const TPlayerLevel *level, const TParaClass *pc) {
        return categories.FindCategory(g, type, minAge, maxAge, 0, 0, level, pc);
    };
    const int organization = t->Organization;
    int g = event->Gender;
    int type = event->EventType;
    // Substituting the player's gender needs a known one; otherwise the event's gender stays in
    // place.
    const bool ownGender = Gender == 1 || Gender == 2;
    // Answered before the substitutions below, which would replace gender 6 or type 2. No fallback
    // search follows, so a missing category gives null.
    if (organization == OrganisationMiniDoubles && (event->MaxAge == 8 || event->MaxAge == 10) && type == 2 && g == 6)
        return find(g, type, event->MinAge, event->MaxAge, event->MaxLevel, event->ParaClass);
    // All senior ages share one category here: an event from 50 is looked up as 35 with no maximum
    // age.
    if (organization == OrganisationSenior35 && event->MinAge >= 35)
        return find(g, type, 35, 0, event->MaxLevel, event->ParaClass);
    if (g == 6 && !RanksByEventGender(organization) && ownGender)
        g = Gender;
    if (g == 3) {
        // For senior events the senior mixed switch decides alone. With it off, the player's own
        // gender is used even when UseMixedRanking is on.
        if (t->UseSeniorRanking && !t->UseSeniorMixedRanking && event->MinAge >= 30) {
            if (ownGender)
                g = Gender;
        } else if (!t->UseMixedRanking && ownGender) {
            g = Gender;
        }
    }
    // Doubles falls back to the singles category when the switch for its age group is off, and in
    // any case when UseDoublesRanking is off.
    if (type == 2) {
        if ((t->UseJuniorRanking && !t->UseJuniorDoublesRanking && event->MaxAge > 0 && event->MaxAge <= 21) ||
            (t->UseSeniorRanking && !t->UseSeniorDoublesRanking && event->MinAge >= 30) || !t->UseDoublesRanking)
            type = 1;
    }
    // Has to follow the gender rules above, since it overrides whatever they chose.
    if (t->UseGenderLessRanking)
        g = 3;
    if (organization == OrganisationGenderlessSingles && type == 1)
        g = 3;
    // Comes last because it fixes both values, whatever the event or the switches say.
    if (organization == OrganisationSinglesRatings) {
        type = 1;
        g = 0;
    }
    TRankingCategory *c = find(g, type, event->MinAge, event->MaxAge, event->MaxLevel, event->ParaClass);
    // Badminton retries one year lower, so an event up to 17 can use a category up to 16.
    if (!c && event->MaxAge < 20 && t->Sport == SportBadminton)
        c = find(g, type, event->MinAge, event->MaxAge - 1, event->MaxLevel, event->ParaClass);
    if (c)
        return c;
    // With age rankings in use, a missing category is final: the player must not be ranked by the
    // general list below.
    if (t->UseSeniorRanking || t->UseJuniorRanking)
        return nullptr;
    // The general category ignores the event's ages, level and para class.
    if ((c = find(g, type, 0, 0, nullptr, nullptr)))
        return c;
    // Gender 6 can survive to this point when the organisation ranks by the event's gender. The
    // player's own gender is then the last resort.
    if (g == 6) {
        if (ownGender)
            g = Gender;
        return find(g, type, 0, 0, nullptr, nullptr);
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Points

double TPlayer::EventPoints(const TEvent *event) const
{
    if (!event)
        return 0;
    // Doubles reads Points2 without asking for a doubles switch, unlike EventRanking; only mixed
    // has a switch, and without it also uses Points2.
    if (!event->IsDoubles())
        return Points1;
    const TTournament *t = Tournament();
    return t && t->UseMixedPoints && event->Gender == 3 ? Points3 : Points2;
}

// Takes the best of four age bands, not their sum, with older bands weighted down. With 100 points
// at 40 and 200 at 45, the second counts 0.7 * 200 = 140 and wins. The floor of 0.0 keeps the
// result from going negative.
double TPlayer::SeniorAgeBandPoints(int gender, int gameType, int minAge, int maxAge, int rankingType,
                                    int rankingEdition) const
{
    const TTournament *t = Tournament();
    if (!t)
        return 0;
    auto points = [&](int age) {
        return RankingEntries.RankingCategoryPoints(t->RankingCategories->FindCategory(
            gender, gameType, age, maxAge, rankingType, rankingEdition, nullptr, nullptr));
    };
    return std::max({std::max(points(minAge), 0.0), 0.7 * points(minAge + 5), 0.4 * points(minAge + 10),
                     0.1 * points(minAge + 15)});
}

double TPlayer::SeniorSeedPoints(const TEvent *event) const
{
    if (!event)
        return 0;
    return SeniorAgeBandPoints(event->Gender, event->EventType, event->MinAge, event->MaxAge, 0, 0);
}

// Points of game type 1 may stand in for the event's own type when they are higher.
double TPlayer::SeniorSeedPointsDoubles(const TEvent *event) const
{
    if (!event)
        return 0;
    return std::max(SeniorSeedPoints(event), SeniorAgeBandPoints(event->Gender, 1, event->MinAge, event->MaxAge, 0, 0));
}

// The age band comes from the player's entryAgeGroup, not from the event's ages.
double TPlayer::OAGPoints(const TEvent *event) const
{
    if (!event)
        return 0;
    return CategoryPoints(event->Gender, event->EventType, entryAgeGroup(), 0, nullptr, nullptr);
}

// Looks at game type 1 in the player's own gender and stops at the first band with points. With 0
// at 40, 30 at 45 and 80 at 50, the result is 30, not the highest.
double TPlayer::SiOAGPoints(const TEvent *event) const
{
    if (!event)
        return 0;
    double points = 0;
    for (int k : {0, 5, 10, 15}) {
        points = CategoryPoints(Gender, 1, event->MinAge + k, event->MaxAge, nullptr, nullptr);
        if (points > 0)
            return points;
    }
    return points;
}

double TPlayer::DoOAGPoints(const TEvent *event) const
{
    return std::max(OAGPoints(event), SiOAGPoints(event));
}

// ---------------------------------------------------------------------------
// Ratings and levels

double TPlayer::FindPlayerRating(int ratingType, int matchType) const
{
    const TRatingEntry *entry = RatingEntries.FindRatingType(ratingType);
    if (!entry)
        return 0;
    switch (matchType) {
    case 1:
        return entry->Rating1;
    case 2:
        return entry->Rating2;
    case 3:
        return entry->Rating3;
    default:
        return 0;
    }
}

// Mirrors FindPlayerRating for levels, with null as the answer for a missing entry or an unknown
// match type.
TPlayerLevel *TPlayer::FindPlayerLevel(int levelType, int matchType) const
{
    const TPlayerLevelEntry *entry = PlayerLevelEntries.FindPlayerLevelType(levelType);
    if (!entry)
        return nullptr;
    switch (matchType) {
    case 1:
        return entry->Level1;
    case 2:
        return entry->Level2;
    case 3:
        return entry->Level3;
    default:
        return nullptr;
    }
}

double TPlayer::EventRating(const TEvent *event) const
{
    if (!event)
        return 0;
    const TTournament *t = Tournament();
    // This grading has its own rating type, and its doubles value is returned without the rounding
    // applied below.
    if (OrganizationOf(t) == OrganisationGradedNrt && event->Grading == 14)
        return FindPlayerRating(3, 2);
    // Doubles keeps the singles rating unless one of the switches selects another.
    int matchType = 1;
    if (event->IsDoubles()) {
        if (t && t->UseMixedLevel && event->Gender == 3)
            matchType = 3;
        else if (t && t->UseDoublesRating)
            matchType = 2;
    }
    return RoundTo4Decimals(FindPlayerRating(1, matchType));
}

TPlayerLevel *TPlayer::EventLevel(const TEvent *event) const
{
    if (!event)
        return nullptr;
    const TTournament *t = Tournament();
    if (OrganizationOf(t) == OrganisationGradedNrt) {
        // The subgrading is tested before the grading, so an event that meets both conditions gets
        // level type 2.
        const int sub = event->SubGrading;
        if ((sub >= 110 && sub <= 112) || (sub >= 1103 && sub <= 1105))
            return FindPlayerLevel(2, 1);
        if (event->Grading == 14)
            return FindPlayerLevel(3, 2);
    }
    if (!event->IsDoubles())
        return FindPlayerLevel(1, 1);
    // Doubles uses the doubles level without asking UseDoublesRating, so level and rating can come
    // from different match types.
    return FindPlayerLevel(1, t && t->UseMixedLevel && event->Gender == 3 ? 3 : 2);
}

// Called on a team: converts the ratings of its first numPlayers members to LTA points and
// averages them. Ratings 6.2 and 7.1 become codes 62 and 71, worth 21 and 20 points, which gives
// 20.5.
double TPlayer::LTATeamRating(int numPlayers) const
{
    TPlayerList persons;
    // TeamPlayers lists memberships from both sides, so the test on Team() keeps only those in
    // which this record is the team.
    for (const TTeamPlayer *membership : TeamPlayers)
        if (membership && membership->Team() == this && membership->Player())
            persons.Add(membership->Player());
    // The sort must come before the cut at numPlayers, as it decides who is counted.
    persons.SortRating1();
    int sum = 0;
    int count = 0;
    for (int i = 0; i < persons.Count() && i < numPlayers; ++i) {
        const double rating = persons.GetPlayer(i)->FindPlayerRating(1, 1);
        // Skipped members still use up one of the numPlayers places. The size limit keeps the
        // conversion to int below within range.
        if (rating == 0 || !std::isfinite(rating) || std::fabs(rating) > 1e6)
            continue;
        const int points = LTATeamPoints(static_cast<int>(RoundHalfEven(rating * 10)));
        if (points != 0) {
            sum += points;
            ++count;
        }
    }
    // Divides by the members who scored, not by numPlayers, so an unrated member does not lower
    // the average.
    return count == 0 ? 0 : static_cast<double>(sum) / count;
}

// ---------------------------------------------------------------------------
// WTN and UTR

double TPlayer::EventWTN(const TEvent *event) const
{
    if (!event)
        return 0;
    return event->IsDoubles() ? FPlayerWTN.WTNDoublesPoints : FPlayerWTN.WTNSinglesPoints;
}

int TPlayer::EventWTNConfidence(const TEvent *event) const
{
    if (!event)
        return 0;
    return event->IsDoubles() ? FPlayerWTN.WTNDoublesConfidence : FPlayerWTN.WTNSinglesConfidence;
}

// Singles uses its own value. In doubles a value with status 1 beats one without, even when lower:
// singles 8.0 with status 1 wins over doubles 9.0 with status 0. When both or neither have status
// 1, the higher value counts.
double TPlayer::EventUTR(const TEvent *event) const
{
    if (!event)
        return 0;
    const TPlayerUTR &utr = FPlayerUTR;
    if (!event->IsDoubles())
        return utr.SinglesPoints;
    const bool singlesReliable = utr.SinglesStatus == 1;
    const bool doublesReliable = utr.DoublesStatus == 1;
    if (singlesReliable != doublesReliable)
        return singlesReliable ? utr.SinglesPoints : utr.DoublesPoints;
    return utr.SinglesPoints > utr.DoublesPoints ? utr.SinglesPoints : utr.DoublesPoints;
}

// Has to choose in step with EventUTR so that status and value belong together. Status 0 is
// reported as 9999, but a null event gives plain 0.
int TPlayer::EventUTRStatus(const TEvent *event) const
{
    if (!event)
        return 0;
    const TPlayerUTR &utr = FPlayerUTR;
    int status;
    if (!event->IsDoubles())
        status = utr.SinglesStatus;
    else if (utr.SinglesStatus == 1 || utr.DoublesStatus == 1)
        status = 1;
    else
        status = utr.DoublesPoints >= utr.SinglesPoints ? utr.DoublesStatus : utr.SinglesStatus;
    return status == 0 ? 9999 : status;
}

// ---------------------------------------------------------------------------
// Texts

QString TPlayer::EventRankingAsString(const TEvent *event) const
{
    return NonZeroText(EventRanking(event));
}

QString TPlayer::RankAsString(const TEvent *event) const
{
    return NonZeroText(Rank(event));
}

QString TPlayer::EventPointsAsString(const TEvent *event) const
{
    return FormatPoints(EventPoints(event), OrganizationOf(Tournament()));
}

QString TPlayer::EventRatingAsString(const TEvent *event) const
{
    return FormatRating(EventRating(event), OrganizationOf(Tournament()));
}

QString TPlayer::EventLevelAsString(const TEvent *event) const
{
    const TPlayerLevel *level = EventLevel(event);
    return level ? level->Name : QString();
}

QString TPlayer::EventWTNAsString(const TEvent *event) const
{
    return FormatWTN(EventWTN(event));
}

QString TPlayer::EventWTNConfAsString(const TEvent *event) const
{
    return NonZeroText(EventWTNConfidence(event));
}

QString TPlayer::EventUTRAsString(const TEvent *event) const
{
    return FormatUTR(EventUTR(event));
}

QString TPlayer::Rating1AsString() const
{
    return FormatRating(FindPlayerRating(1, 1), OrganizationOf(Tournament()));
}

QString TPlayer::Rating2AsString() const
{
    return FormatRating(FindPlayerRating(1, 2), OrganizationOf(Tournament()));
}

QString TPlayer::Rating3AsString() const
{
    return FormatRating(FindPlayerRating(1, 3), OrganizationOf(Tournament()));
}

// Reads the same rating type and match type that EventRating uses for grading 14.
QString TPlayer::RatingPAsString() const
{
    return FormatRating(FindPlayerRating(3, 2), OrganizationOf(Tournament()));
}

QString TPlayer::Points1AsString() const
{
    return FormatPoints(Points1, OrganizationOf(Tournament()));
}

QString TPlayer::Points2AsString() const
{
    return FormatPoints(Points2, OrganizationOf(Tournament()));
}

QString TPlayer::Points3AsString() const
{
    return FormatPoints(Points3, OrganizationOf(Tournament()));
}

QString TPlayer::WTN1AsString() const
{
    return FormatWTN(FPlayerWTN.WTNSinglesPoints);
}

QString TPlayer::WTN2AsString() const
{
    return FormatWTN(FPlayerWTN.WTNDoublesPoints);
}

QString TPlayer::UTR1AsString() const
{
    return FormatUTR(FPlayerUTR.SinglesPoints);
}

QString TPlayer::UTR2AsString() const
{
    return FormatUTR(FPlayerUTR.DoublesPoints);
}
