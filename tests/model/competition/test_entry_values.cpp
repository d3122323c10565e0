// The entry's ranking, rating and acceptance values, the entry columns that
// show them, and the event's values built on them (the top-four rating,
// the top-eight ranking, the level check) with the rating sections that an
// event's deletion and merge take along.

#include "model/draw_fixture.h"
#include "model/text_test_helpers.h"

#include "model/competition/event_sub_match.h"
#include "model/competition/stage_entry.h"
#include "model/people/country.h"
#include "model/people/para_class.h"
#include "model/people/player_level.h"
#include "model/people/player_level_entry.h"
#include "model/people/player_utr.h"
#include "model/people/player_wtn.h"
#include "model/people/ranking_category.h"
#include "model/people/ranking_entry.h"
#include "model/people/rating_entry.h"
#include "model/people/rating_section.h"
#include "model/people/team_player.h"
#include "model/tournament/tournament_settings.h"

#include <climits>
#include <vector>

namespace {

// Checks the ranking, rating and acceptance values that an entry derives from its players, the
// column texts that show them, and the event's averages, level check, merge and deletion. SetUp
// gives each test a singles and a doubles event in the tournament T, and the helpers add players,
// entries, stage entries and ratings to them. Tests then change fields of those objects step by
// step and ask for the value again, so an expectation often depends on the assignments left over
// from earlier lines. Moving or dropping a step can change the results further down.
class EntryValuesTest : public DrawTest {
protected:
    TEvent *Singles = nullptr;
    TEvent *Doubles = nullptr;

    void SetUp() override
    {
        Singles = NewEvent(1, QStringLiteral("MS"));
        Doubles = NewEvent(2, QStringLiteral("MD"));
        // EventType 2 turns this event into one for pairs. Singles keeps the default type, so the
        // same two players can give different values in the two events, as with
        // CombinedPro_or_ITFRanking.
        Doubles->EventType = 2;
    }
    TPlayer *Person(int gender = 1)
    {
        // Number and name both come from the player count before the call, so the first player is
        // number 1 and named P1. The default gender 1 matters in tests that match players with
        // ranking categories.
        TPlayer *p = NewPlayer(T.Players->Count() + 1, QStringLiteral("P%1").arg(T.Players->Count() + 1));
        p->Gender = gender;
        return p;
    }
    // Either player may be null. An entry without a partner in Doubles, or without any player, is
    // how the tests reach the fallback values.
    TEntry *Entry(TEvent *event, TPlayer *p1, TPlayer *p2 = nullptr)
    {
        TEntry *e = T.Entries->Add();
        e->SetEvent(event);
        e->SetPlayer1(p1);
        e->SetPlayer2(p2);
        return e;
    }
    // Puts the entry in the event's stage of the given type, here 1 for the main draw. The status
    // decides how the entry counts there: 4 for a place by acceptance and 1 for a wild card in the
    // junior tests.
    TStageEntry *InStage(TEntry *e, int stageType, int status)
    {
        TEvent *event = e->Event();
        TStage *stage = event->Stages.ItemByStageType(stageType);
        // The stage is made on first use, so a second entry of the same event and stage type joins
        // the existing stage instead of getting one of its own.
        if (!stage) {
            stage = T.Stages->Add();
            stage->StageType = stageType;
            stage->SetEvent(event);
        }
        TStageEntry *se = T.StageEntries->Add();
        se->SetStage(stage);
        se->SetEntry(e);
        se->Status = status;
        return se;
    }
    // Adds a new rating record on each call instead of changing an earlier one, so call it once
    // per player. A rating of 0 stands for no rating, as in the top-four test.
    void Rate(TPlayer *p, double singles, double doubles = 0)
    {
        TRatingEntry *r = T.RatingEntries->Add();
        r->SetPlayer(p);
        r->RatingType = 1;
        r->Rating1 = singles;
        r->Rating2 = doubles;
    }
    // Entries of the event on the odd lines of a knock-out, each losing its
    // first match to an opponent outside the event.
    std::vector<TPlayer *> PlayedEntries(TEvent *event, int count)
    {
        TDraw *ko = KnockOut(16);
        std::vector<TPlayer *> players;
        for (int i = 0; i < count; ++i) {
            TEntry *e = Place(ko, 2 * i + 1, QStringLiteral("Played %1").arg(i));
            e->SetEvent(event);
            TEntry *opponent = Place(ko, 2 * i + 2, QStringLiteral("Opponent %1").arg(i));
            // WinnerTo leads from the entry's line to the match that both lines feed. Storing the
            // opponent there, with a 3-6 set and winner 2, makes it a finished match that the
            // entry has lost but has played.
            TMatch *match = ko->EntryMatchByLineNr(2 * i + 1)->WinnerTo;
            match->SetEntry(opponent);
            match->SetScores(1, 1, 3);
            match->SetScores(1, 2, 6);
            match->SetWinner(2);
            players.push_back(e->Player1());
        }
        return players;
    }
};

// ---------------------------------------------------------------------------
// Single values

TEST_F(EntryValuesTest, RankingCountsTheUnrankedLast)
{
    // A player without a ranking counts as 999999, and so does a missing partner: 40 + 999999 =
    // 1000039 in both doubles entries. An entry without any player gives the same 999999 as an
    // unranked one.
    TPlayer *unranked = Person();
    EXPECT_EQ(Entry(Singles, unranked)->Ranking(), 999999);
    TPlayer *forty = Person();
    forty->Ranking2 = 40;
    EXPECT_EQ(Entry(Doubles, forty, unranked)->Ranking(), 1000039);
    EXPECT_EQ(Entry(Doubles, forty)->Ranking(), 1000039);
    EXPECT_EQ(Entry(Singles, nullptr)->Ranking(), 999999);
    // The seed ranking comes after the checks above because the player is reused. It feeds the
    // group, where 2 gives 3 and a player without one counts as 999.
    unranked->SeedRankingJunior = 2;
    EXPECT_EQ(Entry(Singles, unranked)->RankingGroup(), 3);
    EXPECT_EQ(Entry(Doubles, unranked, forty)->RankingGroup(), 3 + 999);
    // Values from the host too large to add stay at the integer's end.
    TPlayer *huge = Person();
    huge->Ranking2 = INT_MAX;
    // Adding INT_MAX twice would overflow a signed int, which C++ leaves undefined, so the sum has
    // to be capped before it is returned.
    EXPECT_EQ(Entry(Doubles, huge, huge)->Ranking(), INT_MAX);
}

TEST_F(EntryValuesTest, LevelRatingWTNPointsAndUTR)
{
    TPlayer *p = Person(), *q = Person();
    TPlayerLevel *level = T.PlayerLevels->AddLevel(3, 1, QStringLiteral("C"));
    TPlayerLevelEntry *l = T.PlayerLevelEntries->Add();
    l->SetPlayer(p);
    l->LevelType = 1;
    l->Level1 = level;
    TEntry *singles = Entry(Singles, p);
    EXPECT_EQ(singles->Level(), 100002);
    EXPECT_EQ(Entry(Singles, q)->Rating(), 999999);
    T.RatingLowToHigh = true;
    EXPECT_EQ(Entry(Singles, q)->Rating(), 0);
    T.RatingLowToHigh = false;
    Rate(p, 4.5, 3.5);
    // Player q has a doubles rating but no singles rating. The pair reads the doubles figures, 3.5
    // + 5.5 = 9 with an average of 4.5, while the singles entry of p reads 4.5 directly.
    Rate(q, 0, 5.5);
    EXPECT_EQ(singles->Rating(), 4.5);
    EXPECT_EQ(singles->AvgRating(), 4.5);
    TEntry *pair = Entry(Doubles, p, q);
    EXPECT_EQ(pair->Rating(), 9);
    EXPECT_EQ(pair->AvgRating(), 4.5);
    // Without a partner the average is 0 and not half of the one rating.
    EXPECT_EQ(Entry(Doubles, p)->AvgRating(), 0);
    EXPECT_EQ(singles->LTAPseudoRating(), 999999); // 45 is no LTA rating
    p->Points1 = 3;
    p->Points2 = 2;
    q->Points2 = 5;
    // A singles entry reads Points1 and a pair adds up Points2, so 3 stands against 2 + 5 = 7.
    EXPECT_EQ(singles->Points(), 3);
    EXPECT_EQ(pair->Points(), 7);
    p->PlayerWTN()->WTNDoublesPoints = 20;
    p->PlayerWTN()->WTNDoublesConfidence = 70;
    // The partner has no WTN points and adds 999999 to the sum. The confidence does not work that
    // way: it stays at the 70 of the player who has one, and 999999 comes back for an entry
    // without players.
    EXPECT_EQ(pair->WTN(), 20 + 999999);
    EXPECT_EQ(pair->WTNConfidence(), 70);
    EXPECT_EQ(Entry(Singles, nullptr)->WTNConfidence(), 999999);
    p->PlayerUTR()->SinglesPoints = 9.5;
    EXPECT_EQ(singles->UTR(), 9.5);
    EXPECT_EQ(singles->UTRStatus(), 0);
}

TEST_F(EntryValuesTest, TeamRatingCountsTheSinglesRubbers)
{
    TPlayer *team = T.Teams->Add();
    // A team is itself a TPlayer, with PlayerType 2, so it can stand as player 1 of an entry. Its
    // members hang on it through TTeamPlayer records.
    team->PlayerType = 2;
    for (double rating : {2.1, 4.2, 1.1}) {
        TPlayer *p = Person();
        Rate(p, rating);
        TTeamPlayer *tp = T.TeamPlayers->Add();
        tp->SetPlayer(p);
        tp->SetTeam(team);
    }
    TEvent *teams = NewEvent(3, QStringLiteral("Teams"));
    // Two rubbers of type 1 and one of type 3 make the average run over two players, although the
    // team has three rated members.
    for (int type : {1, 1, 3}) {
        TEventSubMatch *rubber = T.EventSubMatches->Add();
        rubber->MatchType = type;
        teams->EventSubMatches.Add(rubber);
    }
    EXPECT_DOUBLE_EQ(Entry(teams, team)->TeamRating(), (32 + 30) / 2.0); // 2 players
    EXPECT_EQ(Entry(teams, nullptr)->TeamRating(), 0);
}

// ---------------------------------------------------------------------------
// Combined doubles rankings

TEST_F(EntryValuesTest, CombinedRankings)
{
    TPlayer *p = Person(), *q = Person();
    p->RankingSi7Day = 120;
    p->RankingDo7Day = 80;
    q->ProRankingSi7Day = 300;
    TEntry *pair = Entry(Doubles, p, q);
    // Player 1 brings the better of 120 and 80, player 2 the professional 300, which makes 80 +
    // 300 = 380.
    EXPECT_EQ(pair->CombinedPro_or_ITFRanking(), 380);
    EXPECT_EQ(pair->CombinedProRanking(), 300); // player 1 has none
    EXPECT_EQ(pair->BestSinglesRanking(), 120);
    EXPECT_EQ(pair->BestDoublesRanking(), 80);
    // These combined values need a doubles event and both players. A singles entry or a missing
    // partner gives 0.
    EXPECT_EQ(Entry(Singles, p)->CombinedPro_or_ITFRanking(), 0);
    EXPECT_EQ(Entry(Doubles, p)->BestSinglesRanking(), 0);

    p->SeedRankingJunior = 4;
    q->SeedRankingJunior = 0;
    q->SeedRankingPro = 200;
    // The combined seed rankings drop to 0 as soon as one player has none, even though the other
    // has 4 or 200.
    EXPECT_EQ(pair->CombinedSeedRankingJunior(), 0);
    EXPECT_EQ(pair->CombinedSeedRankingPro(), 0);
    // Here the missing junior ranking is filled up with 999999 instead. The professional value
    // below is not: it stays at the 200 of the one player who has it.
    EXPECT_EQ(pair->CombinedRankingJunior(), 4 + 999999);
    EXPECT_EQ(pair->CombinedRankingPro(), 200);
    // Groups 5 and 2 (rounded down to 1).
    EXPECT_EQ(pair->CombinedJuniorRankingGroup(), 5 + 1);
    // Junior 4, and 200 pro (band 1) for player 2.
    EXPECT_EQ(pair->VirtualSeedRankingJunior(), 4 + 1);
    // The result stays 5 for an entry in the singles event, so this value depends on the two
    // players and not on the event type.
    EXPECT_EQ(Entry(Singles, p, q)->VirtualSeedRankingJunior(), 5);
    EXPECT_EQ(pair->CombinedRanking(), 0);
    EXPECT_EQ(pair->CombinedSeedRanking(), 0);
    EXPECT_EQ(pair->CombinedAcceptRanking(), 0);
}

TEST_F(EntryValuesTest, CombinedRankWheel)
{
    TRankingCategory *c = T.RankingCategories->Add();
    // Gender 1 matches the players that Person makes by default, and game type 2 is the doubles
    // list.
    c->Gender = 1;
    c->GameType = 2;
    TPlayer *p = Person(), *q = Person();
    for (auto [player, rank] : {std::pair{p, 3}, std::pair{q, 5}}) {
        TRankingEntry *r = T.RankingEntries->Add();
        r->SetPlayer(player);
        r->SetRankingCategory(c);
        r->Rank = rank;
    }
    EXPECT_EQ(Entry(Doubles, p, q)->CombinedRankWheel(), 8);
    // A partner without a rank in the list makes the whole sum 0 and not the partial 3, so 0 has
    // to be read as no combined ranking.
    EXPECT_EQ(Entry(Doubles, p, Person())->CombinedRankWheel(), 0);
}

TEST_F(EntryValuesTest, MeritsOfAMainDrawPair)
{
    TPlayer *p = Person(), *q = Person();
    p->RankingDo7Day = 50;
    q->RankingSi7Day = 70;
    TEntry *pair = Entry(Doubles, p, q);
    // Both protected flags are set, but only player 1 has a doubles ranking. Player 2 is ranked in
    // singles alone, so used1 comes back true and used2 false.
    pair->ProtectedRanking1D = true;
    pair->ProtectedRanking2D = true;
    // The start values differ from the expected results, -5 for the numbers and the opposite truth
    // value for the flags, so an output that the call did not write would show.
    int bestSingles = -5, combined = -5, best = -5;
    bool used1 = false, used2 = true;
    pair->CalculateMeritsMD(bestSingles, combined, best, used1, used2);
    EXPECT_EQ(combined, 3);
    EXPECT_EQ(best, 1);
    EXPECT_EQ(bestSingles, 70);
    EXPECT_TRUE(used1);
    EXPECT_FALSE(used2);
    // Without both players nothing changes.
    bestSingles = combined = best = -5;
    // The outputs keep what they held before the call, so a caller has to give them a value first.
    Entry(Doubles, p)->CalculateMeritsMD(bestSingles, combined, best, used1, used2);
    EXPECT_EQ(combined, -5);
}

TEST_F(EntryValuesTest, ITFProDoublesSeedPrio)
{
    auto player = [this](int pro, int doubles) {
        TPlayer *p = Person();
        p->ProRanking2 = pro;
        p->Ranking2 = doubles;
        return p;
    };
    struct TCase {
        int Pro1, Doubles1, Pro2, Doubles2;
        const char *Expected;
    };
    const std::vector<TCase> cases = {
        {5, 0, 9, 0, "A"}, {5, 0, 0, 20, "B"}, {0, 10, 0, 20, "C"}, {5, 0, 0, 0, "ZZZ"}, {0, 0, 0, 0, "ZZZ"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(Entry(Doubles, player(c.Pro1, c.Doubles1), player(c.Pro2, c.Doubles2))->ITFProDoublesSeedPrio(),
                  QString::fromLatin1(c.Expected));
    // A missing partner counts like one without rankings.
    EXPECT_EQ(Entry(Doubles, player(5, 0))->ITFProDoublesSeedPrio(), QStringLiteral("ZZZ"));
}

// ---------------------------------------------------------------------------
// Acceptance methods

TEST_F(EntryValuesTest, AcceptMethodOfASinglesEntry)
{
    TPlayer *p = Person();
    TEntry *e = Entry(Singles, p);
    e->AcceptType = 1;
    e->Entered = true;
    p->AcceptRanking = 12;
    // With status 9 the entry gets D although its acceptance ranking of 12 is set. The ranking
    // decides once the status becomes 4.
    TStageEntry *main = InStage(e, 1, 9);
    EXPECT_EQ(e->AcceptMethod(1), QStringLiteral("D"));
    main->Status = 4;
    EXPECT_EQ(e->AcceptMethod(1), QStringLiteral("B"));
    // The ranking of 12 is still in place, so A shows that the professional acceptance ranking
    // goes before it. Both are cleared next to reach C1, with a national ranking, and C2, without
    // one.
    p->AcceptProRanking = 3;
    EXPECT_EQ(e->AcceptMethod(1), QStringLiteral("A"));
    p->AcceptProRanking = 0;
    p->AcceptRanking = 0;
    p->AcceptNationalRanking = 4;
    EXPECT_EQ(e->AcceptMethod(1), QStringLiteral("C1"));
    p->AcceptNationalRanking = 0;
    EXPECT_EQ(e->AcceptMethod(1), QStringLiteral("C2"));
    // Once Entered is false the G, F and E results follow. The fields are filled from the weakest
    // to the strongest and earlier ones stay set, so each new letter shows which ranking takes
    // precedence.
    e->Entered = false;
    EXPECT_EQ(e->AcceptMethod(1), QStringLiteral("G2"));
    p->NationalRanking = 8;
    p->RankingCountry = T.Countries->Add();
    EXPECT_EQ(e->AcceptMethod(1), QStringLiteral("G1"));
    p->RankingSi7Day = 30;
    EXPECT_EQ(e->AcceptMethod(1), QStringLiteral("F"));
    p->ProRankingSi7Day = 30;
    EXPECT_EQ(e->AcceptMethod(1), QStringLiteral("E"));
    // The qualifying list needs a signed-in entry; no acceptance type or a
    // mixed gender gives nothing.
    EXPECT_EQ(e->AcceptMethod(2), QString());
    e->SignedIn = 1;
    EXPECT_EQ(e->AcceptMethod(2), QStringLiteral("E"));
    e->AcceptType = 0;
    EXPECT_EQ(e->AcceptMethod(1), QString());
    // The acceptance type is restored first, so that the empty result below comes from the gender
    // alone.
    e->AcceptType = 1;
    Singles->Gender = 6;
    EXPECT_EQ(e->AcceptMethod(1), QString());
}

TEST_F(EntryValuesTest, AcceptMethodOfADoublesPair)
{
    TPlayer *p = Person(), *q = Person();
    TEntry *pair = Entry(Doubles, p, q);
    pair->AcceptType = 1;
    // A pair has to be signed in even for the main draw list, whereas the singles entry in the
    // test above got its letter there without it.
    EXPECT_EQ(pair->AcceptMethod(1), QString()); // not signed in
    pair->SignedIn = 1;
    struct TCase {
        int Pro1, Itf1, Pro2, Itf2;
        const char *Expected;
    };
    const std::vector<TCase> cases = {
        {5, 0, 7, 0, "Aa"}, {5, 0, 0, 7, "Ab"}, {0, 5, 0, 7, "Ac"},
        {5, 0, 0, 0, "Ad"}, {0, 5, 0, 0, "Ae"}, {0, 0, 0, 0, "Af"},
    };
    for (const TCase &c : cases) {
        // The professional and ITF figures go into the doubles field of one player and the singles
        // field of the other, so either kind of ranking counts. The second letter runs from two
        // professional rankings (a) down to none at all (f).
        p->ProRankingDo7Day = c.Pro1;
        p->RankingSi7Day = c.Itf1;
        q->ProRankingSi7Day = c.Pro2;
        q->RankingDo7Day = c.Itf2;
        EXPECT_EQ(pair->AcceptMethod(1), QString::fromLatin1(c.Expected));
    }
    pair->Entered = true;
    // The last case left both players without rankings. The leading space belongs to the expected
    // text.
    EXPECT_EQ(pair->AcceptMethod(1), QStringLiteral(" ADE"));
}

TEST_F(EntryValuesTest, AcceptMethodUnderOrganisation17ReadsTheSinglesEntries)
{
    T.Organization = 17;
    Doubles->MaxAge = 18;
    TEvent *u18 = NewEvent(3, QStringLiteral("BS18"));
    u18->MaxAge = 18;
    TEvent *u16 = NewEvent(4, QStringLiteral("BS16"));
    u16->MaxAge = 16;
    TPlayer *p = Person(), *q = Person();
    TEntry *pair = Entry(Doubles, p, q);
    EXPECT_EQ(Entry(Singles, p)->AcceptMethod(1), QStringLiteral("A"));
    // Player p has a singles entry but it is in no stage, so the pair gets D. B follows once both
    // players stand in a main stage, one in the event for the same age and the other in a younger
    // one.
    EXPECT_EQ(pair->AcceptMethod(1), QStringLiteral("D"));
    InStage(Entry(u18, p), 1, 4);
    InStage(Entry(u16, q), 1, 4);
    EXPECT_EQ(pair->AcceptMethod(1), QStringLiteral("B"));
    // Without a partner there is no method, although p still holds the main draw place.
    EXPECT_EQ(Entry(Doubles, p)->AcceptMethod(1), QString());
}

TEST_F(EntryValuesTest, JuniorAcceptMethods)
{
    TPlayer *p = Person(2);
    TEntry *e = Entry(Singles, p);
    Singles->Gender = 2;
    e->Entered = true;
    p->AcceptRankingPro = 400;
    // With acceptance type 2 the professional ranking of 400 is enough for A. With type 1 it gives
    // C, and it takes the junior ranking of 9 to get back to A.
    e->AcceptType = 2;
    EXPECT_EQ(e->JuniorAcceptMethod(), QString()); // not signed in
    e->SignedIn = 1;
    EXPECT_EQ(e->JuniorAcceptMethod(), QStringLiteral("A"));
    e->AcceptType = 1;
    EXPECT_EQ(e->JuniorAcceptMethod(), QStringLiteral("C"));
    p->AcceptRankingJunior = 9;
    EXPECT_EQ(e->JuniorAcceptMethod(), QStringLiteral("A"));
    // The acceptance rankings are still set but no longer lead to A. For an entry with Entered
    // false the seed ranking makes the difference, from E to D.
    e->Entered = false;
    EXPECT_EQ(e->JuniorAcceptMethod(), QStringLiteral("E"));
    p->SeedRankingJunior = 3;
    EXPECT_EQ(e->JuniorAcceptMethod(), QStringLiteral("D"));

    // Both players in the main draw of the same-age singles.
    TPlayer *a = Person(), *b = Person();
    TEntry *pair = Entry(Doubles, a, b);
    pair->SignedIn = 1;
    InStage(Entry(Singles, a), 1, 4);
    TStageEntry *bMain = InStage(Entry(Singles, b), 1, 4);
    // Both counters start at -1, so the 2 and the 0 can only come from the call.
    int m = -1, q = -1;
    pair->JuniorDoublesNumMainDraw(m, q);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(q, 0);
    EXPECT_EQ(pair->JuniorAcceptMethodDoubles(), QStringLiteral("1C"));
    EXPECT_EQ(pair->EuropeAcceptMethodDoubles(), QStringLiteral("1C"));
    // The leading digit tells how the two players got into the singles: 1 when both have status 4,
    // 2 when one of them has a wild card, 3 when one is in no stage. The singles entry of b stays
    // after its stage entry is deleted.
    bMain->Status = 1; // a wild card
    EXPECT_EQ(pair->JuniorAcceptMethodDoubles(), QStringLiteral("2C"));
    bMain->Delete();
    EXPECT_EQ(pair->JuniorAcceptMethodDoubles(), QStringLiteral("3C"));
    TEntry *noPartner = Entry(Doubles, a);
    noPartner->SignedIn = 1;
    EXPECT_EQ(noPartner->JuniorAcceptMethodDoubles(), QString());
}

TEST_F(EntryValuesTest, SeniorBeachWheelAndEuropeAcceptMethods)
{
    TPlayer *p = Person(), *q = Person();
    TEntry *e = Entry(Singles, p);
    e->Entered = true;
    EXPECT_EQ(e->SeniorAcceptMethod(), QString());
    // The value of SignedIn matters and not just whether it is set: 5 gives AB and 1 gives C for
    // seniors, while the wheelchair method accepts 1 and gives nothing for 2.
    e->SignedIn = 5;
    EXPECT_EQ(e->SeniorAcceptMethod(), QStringLiteral("AB"));
    e->SignedIn = 1;
    EXPECT_EQ(e->SeniorAcceptMethod(), QStringLiteral("C"));
    EXPECT_EQ(e->WheelAcceptMethod(), QStringLiteral("A"));
    e->SignedIn = 2;
    EXPECT_EQ(e->WheelAcceptMethod(), QString());
    EXPECT_EQ(e->EuropeAcceptMethod(), QStringLiteral("B"));
    // Without Entered the Europe method looks at Ranking1, so 9 gives C and 0 gives D.
    e->Entered = false;
    e->AcceptType = 4;
    p->Ranking1 = 9;
    EXPECT_EQ(e->EuropeAcceptMethod(), QStringLiteral("C"));
    p->Ranking1 = 0;
    EXPECT_EQ(e->EuropeAcceptMethod(), QStringLiteral("D"));

    TEntry *pair = Entry(Doubles, p, q);
    pair->SignedIn = 1;
    EXPECT_EQ(pair->SeniorAcceptMethodDoubles(), QString()); // tournament type 0
    // The digit and letter for a senior pair depend on the tournament type, B2 for 2 and A3 for 1.
    // Type 1 stays set for the checks that follow.
    T.TournamentType = 2;
    EXPECT_EQ(pair->SeniorAcceptMethodDoubles(), QStringLiteral("B2"));
    T.TournamentType = 1;
    EXPECT_EQ(pair->SeniorAcceptMethodDoubles(), QStringLiteral("A3"));
    p->Points2 = 10;
    EXPECT_EQ(pair->BeachAcceptMethod(), QStringLiteral("E"));
    // Both changes together lift the pair from E to A: it is now marked as entered and the second
    // player has points too.
    pair->Entered = true;
    q->Points2 = 1;
    EXPECT_EQ(pair->BeachAcceptMethod(), QStringLiteral("A"));
    EXPECT_EQ(e->BeachAcceptMethod(), QString()); // a singles event
    EXPECT_EQ(pair->WheelAcceptMethodDoubles(), QStringLiteral("A3"));
}

// ---------------------------------------------------------------------------
// Entry columns

TEST_F(EntryValuesTest, ColumnsShowTheValues)
{
    // Numbers and month names in the texts of the C locale, whatever the
    // machine's locale is.
    const LocaleGuard locale(QLocale::c());
    T.UseDoublesRanking = true;
    TPlayer *p = Person(), *q = Person();
    p->Ranking2 = 12;
    p->Points2 = 4;
    Rate(p, 0, 5.25);
    TPlayerLevel *level = T.PlayerLevels->AddLevel(2, 1, QStringLiteral("Gold"));
    TPlayerLevelEntry *l = T.PlayerLevelEntries->Add();
    l->SetPlayer(p);
    l->LevelType = 1;
    l->Level2 = level;
    TParaClass *para = T.ParaClasses->Add();
    para->Name = QStringLiteral("W2");
    p->ParaClass = para;
    p->RankingSi7Day = 120;
    p->RankingDo7Day = 80;
    q->ProRankingSi7Day = 300;
    p->ProRanking1 = 7;
    p->PlayerWTN()->WTNDoublesPoints = 12;
    TEntry *pair = Entry(Doubles, p, q);
    struct TCase {
        int Column;
        const TPlayer *Player;
        const char *Text;
    };
    // Columns about one player take that player, and those about the pair take null. Ratings come
    // with four decimals and points with two, a value that is not there gives an empty text, and
    // 380 in column 40 is again 80 + 300.
    const std::vector<TCase> cases = {
        {9, p, "Gold"},    {10, p, "5.2500"},  {11, p, "12"},     {11, q, ""},          {12, p, "4.00"},
        {41, p, "4.00"},   {50, p, "W2"},      {50, q, ""},       {40, nullptr, "380"}, {43, nullptr, ""},
        {48, nullptr, ""}, {105, nullptr, ""}, {88, p, ""},       {109, p, "PRO 7"},    {109, q, ""},
        {115, p, "12"},    {118, p, ""},       {28, nullptr, ""},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(pair->GetStringValue(c.Column, c.Player, nullptr), QString::fromUtf8(c.Text)) << c.Column;
    pair->Entered = true;
    // Column 41 showed 4.00 for the same player a moment ago. It is blank once the entry has
    // Entered set.
    EXPECT_EQ(pair->GetStringValue(41, p, nullptr), QString());
}

TEST_F(EntryValuesTest, ProtectedRankingColumnOfAPair)
{
    TPlayer *p = Person(), *q = Person();
    p->RankingSi7Day = 20;
    q->RankingDo7Day = 30;
    TEntry *pair = Entry(Doubles, p, q);
    pair->ProtectedRanking1 = true;
    pair->ProtectedRanking2 = true; // player 2's doubles ranking counts
    EXPECT_EQ(pair->GetStringValue(33, p, nullptr), QStringLiteral("Yes"));
    EXPECT_EQ(pair->GetStringValue(33, q, nullptr), QString());
    TEntry *singles = Entry(Singles, q);
    // In singles q is player 1, so ProtectedRanking1 applies to him, and the doubles ranking that
    // kept the column empty in the pair does not matter here.
    singles->ProtectedRanking1 = true;
    EXPECT_EQ(singles->GetStringValue(33, q, nullptr), QStringLiteral("Yes"));
}

TEST_F(EntryValuesTest, RankingListColumns)
{
    TPlayer *p = Person(2);
    // Makes a category of its own for each rank, so the column has to find the right one by gender
    // and game type. Neither of the two made below feeds column 103, which stays empty.
    auto ranked = [&](int gender, int gameType, int rank) {
        TRankingCategory *c = T.RankingCategories->Add();
        c->Gender = gender;
        c->GameType = gameType;
        TRankingEntry *r = T.RankingEntries->Add();
        r->SetPlayer(p);
        r->SetRankingCategory(c);
        r->Rank = rank;
    };
    ranked(2, 1, 11);
    ranked(3, 2, 33);
    TEntry *e = Entry(Singles, p);
    EXPECT_EQ(e->GetStringValue(102, p, nullptr), QStringLiteral("11"));
    EXPECT_EQ(e->GetStringValue(103, p, nullptr), QString());
    EXPECT_EQ(e->GetStringValue(104, p, nullptr), QStringLiteral("33"));
    Singles->Name = QStringLiteral("WS");
    // The second entry is made for its side effect: column 101 lists the player's events, so it
    // names MD even when asked through the singles entry.
    Entry(Doubles, p);
    EXPECT_EQ(e->GetStringValue(101, p, nullptr), QStringLiteral("WS; MD"));
}

TEST_F(EntryValuesTest, AcceptMethodColumnsFollowTheStage)
{
    TPlayer *p = Person();
    TEntry *e = Entry(Singles, p);
    e->AcceptType = 1;
    e->Entered = true;
    e->SignedIn = 1;
    TStageEntry *main = InStage(e, 1, 8);
    EXPECT_EQ(e->GetStringValue(28, nullptr, main->Stage()), QStringLiteral("D"));
    // Without a stage the column gives the same D as for the main stage.
    EXPECT_EQ(e->GetStringValue(28, nullptr, nullptr), QStringLiteral("D"));
    EXPECT_EQ(e->GetStringValue(64, nullptr, nullptr), QStringLiteral("C"));
    EXPECT_EQ(e->GetStringValue(68, nullptr, nullptr), QStringLiteral("B"));
    EXPECT_EQ(e->GetStringValue(71, nullptr, nullptr), QStringLiteral("C"));
    EXPECT_EQ(e->GetStringValue(85, nullptr, nullptr), QStringLiteral("A"));
    EXPECT_EQ(e->GetStringValue(65, nullptr, nullptr), QString());
}

// ---------------------------------------------------------------------------
// The event's values

TEST_F(EntryValuesTest, EventTopFourRatingAndTopEightRank)
{
    // NumRanked is what an unranked player or an empty place counts for in the top eight. Three
    // ranks and five times 40 give (2 + 5 + 9 + 200) / 8 = 27.
    Singles->NumRanked = 40;
    const std::vector<std::pair<int, double>> values = {{2, 3.5}, {5, 0}, {9, 4.5}, {0, 2.5}, {0, 5.5}, {0, 6.5}};
    const std::vector<TPlayer *> players = PlayedEntries(Singles, static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        players[i]->Ranking1 = values[i].first;
        Rate(players[i], values[i].second);
    }
    // An entry that played no match takes no part.
    TPlayer *idle = Person();
    idle->Ranking1 = 1;
    Rate(idle, 1);
    Entry(Singles, idle);
    EXPECT_DOUBLE_EQ(Singles->Top8AVGRank(), 27);
    // The four lowest ratings count. The rating of 0 is skipped as missing, and 6.5 is the fifth.
    EXPECT_DOUBLE_EQ(Singles->Top4AVGRating(), (2.5 + 3.5 + 4.5 + 5.5) / 4);
}

TEST_F(EntryValuesTest, CheckPlayerLevelAgainstTheEventsLimits)
{
    TPlayerLevel *a = T.PlayerLevels->AddLevel(1, 1, QStringLiteral("A"));
    TPlayerLevel *b = T.PlayerLevels->AddLevel(2, 1, QStringLiteral("B"));
    TPlayerLevel *c = T.PlayerLevels->AddLevel(3, 1, QStringLiteral("C"));
    TPlayer *p = Person();
    TPlayerLevelEntry *l = T.PlayerLevelEntries->Add();
    l->SetPlayer(p);
    l->LevelType = 1;
    // Both limits are B, so A lies outside on one side and C on the other. Both give 1, while B
    // itself and a player without a level give 0.
    Singles->MaxLevel = b;
    Singles->MinLevel = b;
    EXPECT_EQ(Singles->CheckPlayerLevel(p), 0); // no level
    for (auto [level, expected] : {std::pair{a, 1}, std::pair{b, 0}, std::pair{c, 1}}) {
        l->Level1 = level;
        EXPECT_EQ(Singles->CheckPlayerLevel(p), expected) << level->Name.toStdString();
    }
}

TEST_F(EntryValuesTest, DeletingAndMergingAnEventTakeItsRatingSections)
{
    TEvent *from = NewEvent(5, QStringLiteral("From"));
    TEvent *to = NewEvent(6, QStringLiteral("To"));
    TPlayer *a = Person(), *b = Person();
    // Player a is entered in both events and b only in the one that is merged away. So one entry
    // meets a counterpart in the target and the other has to move over.
    TEntry *kept = Entry(to, a);
    TEntry *merged = Entry(from, a);
    TEntry *moved = Entry(from, b);
    TRatingSection *section = T.RatingSections->Add();
    section->SetEvent(from);
    merged->SetRatingSection(section);
    moved->SetRatingSection(section);
    TStage *stage = T.Stages->Add();
    stage->SetEvent(from);
    TStageEntry *se = T.StageEntries->Add();
    se->SetStage(stage);
    se->SetEntry(merged);
    std::vector<TRatingSection *> deleted;
    // The callback stays set for the rest of the test and holds the vector by reference, so the
    // vector has to outlive the deletions below.
    T.OnDeleteRatingSection = [&](TRatingSection *s) { deleted.push_back(s); };
    from->MergeTo(to);
    // The section is gone by now, so its pointer may be compared but not followed.
    EXPECT_EQ(deleted, std::vector<TRatingSection *>{section});
    EXPECT_EQ(T.RatingSections->Count(), 0);
    EXPECT_EQ(moved->RatingSection(), nullptr);
    EXPECT_EQ(moved->Event(), to);
    // The stage entry of the merged entry goes with it and is not handed to the entry that is
    // kept.
    EXPECT_EQ(T.StageEntries->Count(), 0);
    EXPECT_EQ(kept->StageEntries.Count(), 0);

    TRatingSection *other = T.RatingSections->Add();
    other->SetEvent(to);
    kept->SetRatingSection(other);
    to->Delete();
    EXPECT_EQ(T.RatingSections->Count(), 0);
    // The entry outlives its event here, so its pointer to the deleted section has to be cleared.
    EXPECT_EQ(kept->RatingSection(), nullptr);
}

} // namespace
