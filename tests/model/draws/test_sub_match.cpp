// Rubbers: partner order, score texts, team points, the team result, the
// rubbers a team match makes from its event and their play order, and what
// a deleted rubber leaves behind.

#include "model/draws/sub_match.h"

#include "model/competition/entry.h"
#include "model/competition/event_sub_match.h"
#include "model/competition/scoring_format.h"
#include "model/people/official.h"
#include "model/people/team_player.h"
#include "model/tournament/transaction.h"
#include "model/vocabulary/sports.h"

#include "model/model_fixture.h"

#include <limits>
#include <vector>

// The number follows the type's letters and is left out when 0, so type 1 without a number is
// plain "MS". Type 0 has no letters, which leaves only the number.
TEST(SubMatch, MatchTypeNameAddsTheNumberWhenSet)
{
    struct Case {
        int type, number;
        const char *name;
    };
    const Case cases[] = {{3, 2, "MD2"}, {1, 0, "MS"}, {101, 12, "S12"}, {0, 1, "1"}};
    for (const Case &c : cases) {
        TSubMatch r;
        r.MatchType = c.type;
        r.MatchTypeNo = c.number;
        EXPECT_EQ(r.MatchTypeName(), QString::fromLatin1(c.name)) << c.type << " " << c.number;
    }
}

// Gender 1 is a man, 2 a woman and 0 not given. An unknown gender is allowed in every type listed,
// so a player without one is not shut out.
TEST(SubMatch, TypesTellPlayersPerSideAndAllowedGenders)
{
    struct Case {
        int type;
        int perTeam;
        bool manAllowed, womanAllowed;
    };
    // Types 11, 14 and 17 answer like 1, 4 and 5. Types 101 to 103 admit both genders and differ
    // in having one, two or three players per side.
    const Case cases[] = {{1, 1, true, false},  {2, 1, false, true},  {3, 2, true, false},  {4, 2, false, true},
                          {5, 2, true, true},   {11, 1, true, false}, {14, 2, false, true}, {17, 2, true, true},
                          {101, 1, true, true}, {102, 2, true, true}, {103, 3, true, true}};
    for (const Case &c : cases) {
        TSubMatch r;
        r.MatchType = c.type;
        EXPECT_EQ(r.NumPlayersPerTeam(), c.perTeam) << c.type;
        EXPECT_EQ(r.IsGenderAllowed(1), c.manAllowed) << c.type;
        EXPECT_EQ(r.IsGenderAllowed(2), c.womanAllowed) << c.type;
        EXPECT_TRUE(r.IsGenderAllowed(0)) << c.type;
    }
}

namespace {

// Players, draws and matches take their IDs from one counter, so no ID is repeated among what the
// helpers make in a test.
class RubberTest : public ModelTest {
protected:
    TPlayer *Person(const QString &name, int gender, const QString &firstName = QString())
    {
        TPlayer *p = NewPlayer(++FNextID, name, firstName);
        p->Gender = gender;
        return p;
    }
    // Without a match the rubber stands alone, which is enough for texts, points and partner
    // order. Its ID stays 0 unless a test sets one.
    TSubMatch *Rubber(TMatch *match, int type, int number = 0)
    {
        TSubMatch *s = T.SubMatches->Add();
        s->SetMatch(match);
        s->MatchType = type;
        s->MatchTypeNo = number;
        return s;
    }
    // Fills sets 1 to n and leaves later sets, tie-breaks and the winner as they were. Tests whose
    // result depends on the winner set it themselves.
    static void Sets(TSubMatch *s, std::initializer_list<std::pair<int, int>> sets)
    {
        int nr = 0;
        for (auto [a, b] : sets) {
            ++nr;
            s->SetScores(nr, 1, a);
            s->SetScores(nr, 2, b);
        }
    }

    // A team match of two team entries in a knock-out of the event: a real
    // match with its two entry lines.
    TMatch *TeamMatch(TEvent *event = nullptr)
    {
        TDraw *d = NewDraw(++FNextID, QStringLiteral("Teams"), event, 1);
        d->DrawSize = 2;
        TMatch *line1 = NewMatch(++FNextID, d, 2001);
        TMatch *line2 = NewMatch(++FNextID, d, 2002);
        TMatch *m = NewMatch(++FNextID, d, 1001);
        // The lines and the match are linked both ways. The match finds its two entries through
        // its sources, while WinnerTo leads from a line to the match.
        m->Source1 = line1;
        m->Source2 = line2;
        line1->WinnerTo = m;
        line2->WinnerTo = m;
        for (TMatch *line : {line1, line2}) {
            // A team is itself a player record of type 2, entered as Player1 of its entry. That is
            // why Entry1()->Player1() gives the team in the roster test.
            TPlayer *team = T.Players->Add();
            team->PlayerType = 2;
            team->Name = QStringLiteral("Team %1").arg(line->ID);
            TEntry *e = T.Entries->Add();
            e->SetPlayer1(team);
            line->SetEntry(e);
        }
        return m;
    }

    int FNextID = 0;
};

// ---------------------------------------------------------------------------
// Partner order

TEST_F(RubberTest, PartnersTakeTheirDisplayOrder)
{
    struct Case {
        const char *name;
        int type;
        int womenFirst;
        bool alpha;
        // Names and genders of the side as entered.
        const char *first;
        int firstGender;
        const char *second;
        int secondGender;
        bool swapped;
    };
    // The gender order is 1 for women first, 2 for men first and 0 for none; it applies to mixed
    // rubbers only. A partner without a gender is taken as the other one: a man with an unknown
    // partner changes places under women first.
    const Case cases[] = {
        {"mixed, women first: man, woman", 5, 1, true, "Adams", 1, "Brown", 2, true},
        {"mixed, women first: man, gender not given", 5, 1, true, "Adams", 1, "Brown", 0, true},
        {"mixed, women first: woman, man", 5, 1, true, "Adams", 2, "Brown", 1, false},
        {"mixed, men first: woman, man", 5, 2, true, "Adams", 2, "Brown", 1, true},
        {"mixed, men first: woman, gender not given", 5, 2, true, "Adams", 2, "Brown", 0, true},
        {"mixed, no gender order: not alphabetical either", 5, 0, true, "Zorn", 1, "Adams", 2, false},
        {"doubles, alphabetical", 3, 0, true, "Zorn", 1, "Adams", 1, true},
        {"doubles, in order", 3, 0, true, "Adams", 1, "Zorn", 1, false},
        {"doubles, not alphabetical", 3, 0, false, "Zorn", 1, "Adams", 1, false},
        {"doubles, accents removed", 3, 0, true, "Fabre", 1,
         "\xc3\x89"
         "bert",
         1, true},
        {"doubles, without regard to case", 3, 0, true, "Baker", 1, "adams", 1, true},
    };
    for (const Case &c : cases) {
        // Both settings must be in place before the players are set, since SetTeam1Players orders
        // the partners as it stores them.
        T.SetShowWomenFirst(c.womenFirst);
        T.SetShowPartnersAlpha(c.alpha);
        TSubMatch *s = Rubber(nullptr, c.type);
        // The names are read as UTF-8 because the accented one holds a two-byte letter. Its
        // literal is split after the second byte, as the following "b" and "e" are hex digits and
        // would be read as part of the escape.
        TPlayer *a = Person(QString::fromUtf8(c.first), c.firstGender);
        TPlayer *b = Person(QString::fromUtf8(c.second), c.secondGender);
        s->SetTeam1Players(a, b, nullptr);
        EXPECT_EQ(s->Team1Player1, c.swapped ? b : a) << c.name;
        EXPECT_EQ(s->Team1Player2, c.swapped ? a : b) << c.name;
        // The exchange leaves the players' rubber lists alone.
        EXPECT_TRUE(a->SubMatches.Contains(s) && b->SubMatches.Contains(s)) << c.name;
        // This setter reorders mixed rubbers already made, the current one included, so it is
        // called only after the row's checks.
        T.SetShowWomenFirst(0);
    }
}

// Both are Smith, so the last name cannot decide and Al goes before Ben.
TEST_F(RubberTest, PartnersTieOnTheLastNameGoByTheFirstName)
{
    TSubMatch *s = Rubber(nullptr, 3);
    TPlayer *ben = Person(QStringLiteral("Smith"), 1, QStringLiteral("Ben"));
    TPlayer *al = Person(QStringLiteral("Smith"), 1, QStringLiteral("Al"));
    s->SetTeam2Players(ben, al, nullptr);
    EXPECT_EQ(s->Team2Player1, al);
    EXPECT_EQ(s->Team2Player2, ben);
}

// Holds nest: with two begins, the first end leaves Zorn before Adams, and only the second puts
// them in order.
TEST_F(RubberTest, AHoldKeepsThePartnersUntilItCloses)
{
    TSubMatch *s = Rubber(nullptr, 3);
    // The ID marks the rubber as one the host knows; without it the exchange would not have to be
    // saved.
    s->ID = 7;
    int saves = 0;
    T.OnSaveSubMatch = [&](TSubMatch *) { ++saves; };
    TPlayer *zorn = Person(QStringLiteral("Zorn"), 1);
    TPlayer *adams = Person(QStringLiteral("Adams"), 1);
    s->BeginUpdatePlayers();
    s->BeginUpdatePlayers();
    s->SetTeam1Player1(zorn);
    s->SetTeam1Player2(adams);
    s->EndUpdatePlayers();
    EXPECT_EQ(s->Team1Player1, zorn);
    EXPECT_EQ(saves, 0);
    s->EndUpdatePlayers();
    EXPECT_EQ(s->Team1Player1, adams);
    // A rubber the host knows is saved when its partners changed places.
    EXPECT_EQ(saves, 1);
}

// The setter itself brings existing mixed rubbers into the new order: the partners change places
// although nothing is called on the rubber.
TEST_F(RubberTest, ChangingTheGenderOrderReordersMixedRubbers)
{
    T.SetShowWomenFirst(0);
    TSubMatch *s = Rubber(nullptr, 5);
    TPlayer *man = Person(QStringLiteral("Adams"), 1);
    TPlayer *woman = Person(QStringLiteral("Brown"), 2);
    s->SetTeam1Players(man, woman, nullptr);
    EXPECT_EQ(s->Team1Player1, man);
    T.SetShowWomenFirst(1);
    EXPECT_EQ(s->Team1Player1, woman);
}

// ---------------------------------------------------------------------------
// Score texts

TEST_F(RubberTest, ScoreTexts)
{
    // The default format serves the rubbers that have none of their own. Only the second format
    // makes the last set a tie-break to 10, which is what puts it in brackets.
    TScoringFormat *usual = T.ScoringFormats->Add();
    usual->IsDefault = true;
    usual->NumSets = 3;
    TScoringFormat *superTieBreak = T.ScoringFormats->Add();
    superTieBreak->NumSets = 3;
    superTieBreak->LastSetType = 101;
    struct Case {
        const char *name;
        bool walkover;
        std::vector<std::pair<int, int>> sets;
        int tieBreakSet1;
        int status, winner;
        bool superFormat;
        const char *score, *reverse;
    };
    // Each set is followed by a space, which stays at the end when no status word comes after it.
    // The reverse exchanges the games but not the tie-break number: 7-6(5) becomes 6-7(5). A
    // winner without sets shows as 0-0, and no winner and no sets as an empty text.
    const Case cases[] = {
        {"walkover hides the sets", true, {{6, 4}}, -1, 0, 1, false, "w.o.", "w.o."},
        {"retired without sets", false, {}, -1, 2, 1, false, "0-0 Ret.", "0-0 Ret."},
        {"retired after a set", false, {{6, 4}}, -1, 2, 1, false, "6-4 Ret.", "4-6 Ret."},
        {"super tie-break in brackets",
         false,
         {{6, 4}, {3, 6}, {10, 8}},
         -1,
         0,
         1,
         true,
         "6-4 3-6 [10-8] ",
         "4-6 6-3 [8-10] "},
        {"no brackets in the usual format",
         false,
         {{6, 4}, {3, 6}, {10, 8}},
         -1,
         0,
         1,
         false,
         "6-4 3-6 10-8 ",
         "4-6 6-3 8-10 "},
        {"tie-break kept in the reverse", false, {{7, 6}, {6, 4}}, 5, 0, 1, false, "7-6(5) 6-4 ", "6-7(5) 4-6 "},
        {"tie-break of 0", false, {{7, 6}}, 0, 0, 1, false, "7-6(0) ", "6-7(0) "},
        {"decided without sets", false, {}, -1, 0, 2, false, "0-0", "0-0"},
        {"nothing yet", false, {}, -1, 0, 0, false, "", ""},
        {"walkover status", false, {}, -1, 1, 1, false, "w.o.", "w.o."},
        {"abandoned", false, {{6, 4}}, -1, 7, 0, false, "6-4 Abandoned", "4-6 Abandoned"},
        {"not played", false, {}, -1, 9, 0, false, "Not Played", "Not Played"},
        {"disqualified", false, {}, -1, 3, 1, false, "Dis.", "Dis."},
        {"default", false, {}, -1, 8, 1, false, "Def.", "Def."},
        {"penalties", false, {{1, 1}}, -1, 5, 1, false, "1-1 Penalties", "1-1 Penalties"},
        {"extra time", false, {{2, 1}}, -1, 14, 1, false, "2-1 Extra Time", "1-2 Extra Time"},
        {"a status without a word", false, {{6, 4}}, -1, 12, 1, false, "6-4 ", "4-6 "},
    };
    for (const Case &c : cases) {
        TSubMatch *s = Rubber(nullptr, 1);
        s->ScoringFormat = c.superFormat ? superTieBreak : nullptr;
        s->Walkover = c.walkover;
        int nr = 0;
        for (auto [a, b] : c.sets) {
            ++nr;
            s->SetScores(nr, 1, a);
            s->SetScores(nr, 2, b);
        }
        // Value 3 of a set is its tie-break. -1 means none, because 0 is a real one and shows as
        // "7-6(0)".
        s->SetScores(1, 3, c.tieBreakSet1);
        s->ScoreStatus = c.status;
        s->Winner = c.winner;
        EXPECT_EQ(s->Score(), QString::fromLatin1(c.score)) << c.name;
        EXPECT_EQ(s->ReverseScore(), QString::fromLatin1(c.reverse)) << c.name;
    }
}

TEST_F(RubberTest, ASuperTieBreakCountsOneGameForItsWinner)
{
    TScoringFormat *f = T.ScoringFormats->Add();
    f->NumSets = 3;
    f->LastSetType = 101;
    TSubMatch *s = Rubber(nullptr, 1);
    s->ScoringFormat = f;
    Sets(s, {{6, 4}, {3, 6}, {10, 8}});
    s->Winner = 1;
    // Called once the sets and the winner are in place, before the totals are read.
    s->InitCalcScore();
    // The 10-8 counts as one game to none, which gives 10 games each.
    EXPECT_EQ(s->GamesFor(), 6 + 3 + 1);
    EXPECT_EQ(s->GamesAgainst(), 4 + 6 + 0);
    EXPECT_EQ(s->SetsFor(), 2);
    EXPECT_EQ(s->SetsAgainst(), 1);
    EXPECT_EQ(s->SetsPlayed(), 3);
    // Here the tie-break counts with all its points: 6+4 + 3+6 + 10+8 = 37.
    EXPECT_EQ(s->GamesPlayed(), 37);
    EXPECT_TRUE(s->HasScore());
    // Set 8 lies past the last of the seven sets and reads as not played.
    EXPECT_FALSE(s->SetPlayed(8));
}

// Rubber scores at the ends of the int range give games and team totals
// held to -INT_MAX..INT_MAX.
TEST_F(RubberTest, ScoresAtTheEndsOfTheIntRangeGiveHeldTotals)
{
    // Two sets of the largest value do not fit an int, and signed overflow is undefined, so the
    // sums have to be held at the limit. The lower limit is -INT_MAX rather than INT_MIN, which
    // keeps every total negatable.
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    TMatch *m = TeamMatch();
    for (int i = 0; i < 2; ++i) {
        TSubMatch *s = Rubber(m, 1, i + 1);
        Sets(s, {{most, least}, {most, least}});
        s->Winner = 1;
        s->InitCalcScore();
        EXPECT_EQ(s->GamesFor(), most);
        EXPECT_EQ(s->GamesAgainst(), -most);
    }
    TSubMatch *level = Rubber(nullptr, 1);
    Sets(level, {{most, most}});
    EXPECT_EQ(level->GamesPlayed(), most);
    EXPECT_EQ(m->TeamGamesFor(), most);
    EXPECT_EQ(m->TeamGamesAgainst(), -most);
    // The difference would be twice INT_MAX, so it is held as well. Sets are counted, not summed
    // from the scores: two rubbers of two sets give 4.
    EXPECT_EQ(m->TeamGameSaldo(), most);
    EXPECT_EQ(m->TeamSetsFor(), 4);
    EXPECT_EQ(m->TeamSetSaldo(), 4);
}

// CacheUpdate takes the result's text and the next Save compares against it. The text must
// therefore be taken before the change, and it serves one Save only.
TEST_F(RubberTest, SaveUploadsOnlyAChangedResult)
{
    TMatch *m = TeamMatch();
    TSubMatch *s = Rubber(m, 1);
    std::vector<TSubMatch *> rubbers;
    std::vector<TMatch *> matches;
    T.OnUploadSubMatch = [&](TSubMatch *r) { rubbers.push_back(r); };
    T.OnUploadMatch = [&](TMatch *x) { matches.push_back(x); };
    s->Save(); // no text taken: no upload
    s->CacheUpdate();
    s->Save(); // unchanged
    EXPECT_TRUE(rubbers.empty());
    s->CacheUpdate();
    Sets(s, {{6, 4}});
    s->Winner = 1;
    s->Save();
    EXPECT_EQ(rubbers, std::vector<TSubMatch *>{s});
    // The change of one rubber uploads its team match as well.
    EXPECT_EQ(matches, std::vector<TMatch *>{m});
    s->Save(); // the text was used up
    EXPECT_EQ(rubbers.size(), 1u);
}

TEST_F(RubberTest, LiveScoringStartsOnForCategories19And20)
{
    const struct {
        const char *category;
        int livescore;
    } cases[] = {{"19", 1}, {"20", 1}, {"18", 0}, {"", 0}, {"x19", 0}};
    // The whole category has to match: "x19" contains 19 and still leaves live scoring off.
    for (const auto &c : cases) {
        T.Category = QString::fromLatin1(c.category);
        EXPECT_EQ(T.SubMatches->Add()->Livescore(), c.livescore) << c.category;
    }
    // The rubber's own tournament decides, not the one open.
    TTournament other;
    other.Category = QStringLiteral("19");
    T.Category = QString();
    EXPECT_EQ(other.SubMatches->Add()->Livescore(), 1);
    // The open tournament is now the one with category 19, yet a rubber added to T starts with
    // live scoring off.
    CurrentTournament = &other;
    EXPECT_EQ(T.SubMatches->Add()->Livescore(), 0);
    // The pointer must return to T before the test ends, because the other tournament is a local
    // object that is destroyed with it.
    CurrentTournament = &T;
    TSubMatch *s = T.SubMatches->Add();
    EXPECT_EQ(s->ID, 0);
    // A new rubber has no tie-break in any of its seven sets; 0 would read as one lost to nil.
    for (int set = 1; set <= 7; ++set)
        EXPECT_EQ(s->GetScores(set, 3), -1) << set;
}

// Partners are joined by a slash, and the single player of side 2 stands without one. The rubber
// has no team match, so the places before MD2 are empty.
TEST_F(RubberTest, TheLogLineNamesTheRubbersPlayers)
{
    TSubMatch *s = Rubber(nullptr, 3, 2);
    s->ID = 5;
    TPlayer *a = Person(QStringLiteral("Adams"), 1, QStringLiteral("Al"));
    TPlayer *b = Person(QStringLiteral("Brown"), 1, QStringLiteral("Bo"));
    TPlayer *c = Person(QStringLiteral("Clark"), 1, QStringLiteral("Cy"));
    s->SetTeam1Players(a, b, nullptr);
    s->SetTeam2Player1(c);
    Sets(s, {{6, 4}});
    s->Winner = 1;
    EXPECT_EQ(s->LogInfo(), QStringLiteral("Match[ID:5]  - - MD2  %1/%2-%3 [Score:6-4 ][Winner:1]")
                                .arg(a->FLName(), b->FLName(), c->FLName()));
    // Without the team match's ITF ID there is none.
    EXPECT_EQ(s->ITFMatchID(), QString());
}

// ---------------------------------------------------------------------------
// Team points

TEST_F(RubberTest, TeamPointsBySubPointsType)
{
    // The set values all differ, so a wrong choice among them shows in the sum.
    T.PointsSubMatchWon = 2;
    T.PointsSubMatchLost = 0;
    T.PointsSubMatchDraw = 1;
    T.PointsSetWon1 = 11;
    T.PointsSetWon2 = 12;
    T.PointsSetWon3 = 13;
    T.PointsSetDraw = 10;
    T.PointsSetLost1 = 21;
    T.PointsSetLost2 = 22;
    T.PointsSetLost3 = 23;
    struct Case {
        const char *name;
        int subPointsType;
        std::vector<std::pair<int, int>> sets;
        int winner;
        int points1, points2;
    };
    // Type 1 picks the value by margin, with 3 as the highest step: 6-4 gives 12 and 22, 5-6 gives
    // 21 and 11, 3-3 gives 10 to both, and 0-6 gives 23 and 13. Type 4 adds the games: 6+5+3+0 =
    // 14 against 4+6+3+6 = 19.
    const Case cases[] = {
        {"type 0 won", 0, {{6, 4}}, 1, 2, 0},
        {"type 0 lost", 0, {{4, 6}}, 2, 0, 2},
        {"type 0 draw", 0, {{6, 6}}, 3, 1, 1},
        {"type 0 undecided", 0, {{6, 4}}, 0, 0, 0},
        // Margins 2, -1, 0, -6 for side 1; -2, 1, 0, 6 for side 2.
        {"type 1 by set margins", 1, {{6, 4}, {5, 6}, {3, 3}, {0, 6}}, 1, 12 + 21 + 10 + 23, 22 + 11 + 10 + 13},
        {"type 4 the games", 4, {{6, 4}, {5, 6}, {3, 3}, {0, 6}}, 2, 14, 19},
        // 6-5: 2, 6-3: 2, 5-6: 1, 2-6: 0, level: 1, 7-5: 1 for side 1.
        {"type 999", 999, {{6, 5}, {6, 3}, {5, 6}, {2, 6}, {4, 4}, {7, 5}}, 1, 7, 1 + 0 + 2 + 2 + 1 + 0},
        {"another type", 2, {{6, 4}}, 1, 0, 0},
    };
    for (const Case &c : cases) {
        T.SubPointsType = c.subPointsType;
        TSubMatch *s = Rubber(nullptr, 1);
        int nr = 0;
        for (auto [a, b] : c.sets) {
            ++nr;
            s->SetScores(nr, 1, a);
            s->SetScores(nr, 2, b);
        }
        s->Winner = c.winner;
        EXPECT_EQ(s->TeamPoints1(), c.points1) << c.name;
        EXPECT_EQ(s->TeamPoints2(), c.points2) << c.name;
    }
}

// The bonus comes on top of the usual points, and only while selection is enabled. Each side has
// its own flag, and the winner and the loser their own bonus: 2+5 and 0+3.
TEST_F(RubberTest, ABonusRubberAddsItsSidesBonusPoints)
{
    T.SubPointsType = 0;
    T.PointsSubMatchWon = 2;
    T.PointsSubMatchLost = 0;
    T.PointsBonusSubMatchWon = 5;
    T.PointsBonusSubMatchLost = 3;
    TSubMatch *s = Rubber(nullptr, 1);
    s->Winner = 1;
    s->Team1BonusMatch = true;
    s->Team2BonusMatch = true;
    EXPECT_EQ(s->TeamPoints1(), 2); // selection off
    T.EnableBonusMatchSelection = true;
    EXPECT_EQ(s->TeamPoints1(), 2 + 5);
    EXPECT_EQ(s->TeamPoints2(), 0 + 3);
    s->Team2BonusMatch = false;
    EXPECT_EQ(s->TeamPoints2(), 0);
    // Without a winner neither the rubber nor its bonus gives points, although side 1 is still
    // flagged.
    s->Winner = 0;
    EXPECT_EQ(s->TeamPoints1(), 0);
}

// ---------------------------------------------------------------------------
// The team result

TEST_F(RubberTest, TheTeamResult)
{
    struct RubberSpec {
        int number;
        std::vector<std::pair<int, int>> sets;
        int winner;
    };
    struct Case {
        const char *name;
        int sport;
        std::vector<RubberSpec> rubbers;
        int result;
    };
    // Rubbers won come first, then sets, then games. In "sets decide" the rubbers are 1-1 and the
    // sets 3-2; in "games decide" the sets are 1-1 as well and the games 10-6. Rubbers go by their
    // stored winner, not by their score: the 6-0 in the first row counts for side 2.
    const Case cases[] = {
        {"more rubbers", SportTennis, {{1, {{6, 0}}, 2}, {2, {{6, 4}}, 1}, {3, {{6, 4}}, 1}}, 1},
        {"fewer rubbers", SportTennis, {{1, {{6, 4}}, 1}, {2, {{0, 6}}, 2}, {3, {{4, 6}}, 2}}, 2},
        {"sets decide", SportTennis, {{1, {{6, 4}, {6, 4}}, 1}, {2, {{6, 4}, {4, 6}, {4, 6}}, 2}}, 1},
        {"games decide", SportTennis, {{1, {{6, 0}}, 1}, {2, {{4, 6}}, 2}}, 1},
        {"level is a draw", SportTennis, {{1, {{4, 6}}, 2}, {2, {{6, 4}}, 1}}, 3},
        // Rubbers, sets and games level: number 1's winner decides.
        {"squash: rubber 1 decides", SportSquash, {{1, {{6, 4}, {4, 6}}, 2}, {2, {{6, 4}, {4, 6}}, 1}}, 2},
        {"squash: rubber 1 undecided", SportSquash, {{1, {}, 0}, {2, {}, 0}}, 3},
    };
    for (const Case &c : cases) {
        T.Sport = static_cast<unsigned char>(c.sport);
        // Every case gets a team match of its own, so rubbers of earlier cases do not count.
        TMatch *m = TeamMatch();
        for (const RubberSpec &r : c.rubbers) {
            TSubMatch *s = Rubber(m, 1, r.number);
            int nr = 0;
            for (auto [a, b] : r.sets) {
                ++nr;
                s->SetScores(nr, 1, a);
                s->SetScores(nr, 2, b);
            }
            s->Winner = r.winner;
        }
        int score1 = 0, score2 = 0, result = 0;
        m->CalculateTeamScore(score1, score2, result);
        EXPECT_EQ(result, c.result) << c.name;
    }
}

// Side 1 wins two rubbers to one, so it gets the bonus of 3 and side 2 gets 1. Types 0, 1 and 4
// add this bonus; types 106 and 2 do not.
TEST_F(RubberTest, TheTeamScoreBySubPointsType)
{
    T.PointsSubMatchWon = 2;
    T.PointsSubMatchLost = 0;
    T.BonusPointsRubbersWon = 3;
    T.BonusPointsRubbersLost = 1;
    T.PointsSetWon1 = 1;
    T.PointsSetWon2 = 1;
    T.PointsSetWon3 = 1;
    T.PointsSetLost1 = T.PointsSetLost2 = T.PointsSetLost3 = 0;
    TMatch *m = TeamMatch();
    TSubMatch *a = Rubber(m, 1, 1);
    Sets(a, {{6, 4}, {6, 3}});
    a->Winner = 1;
    TSubMatch *b = Rubber(m, 1, 2);
    Sets(b, {{2, 6}, {6, 1}, {6, 2}});
    b->Winner = 1;
    TSubMatch *c = Rubber(m, 3);
    Sets(c, {{3, 6}, {4, 6}});
    c->Winner = 2;
    struct Case {
        int type, score1, score2;
    };
    // Type 0 adds rubber points, 4 and 2 before the bonus. Type 1 adds one point per set won, 4
    // and 3. Type 4 adds games, 12+14+7 = 33 and 7+9+12 = 28. Type 106 shows 3-6 from the doubles,
    // and type 2 gives nothing.
    const Case cases[] = {
        {0, 2 + 2 + 0 + 3, 0 + 0 + 2 + 1},
        {1, 2 + 2 + 0 + 3, 0 + 1 + 2 + 1},
        {4, 12 + 14 + 7 + 3, 7 + 9 + 12 + 1},
        {106, 3, 6}, // the first set of the last decided rubber
        {2, 0, 0},
    };
    for (const Case &k : cases) {
        T.SubPointsType = k.type;
        EXPECT_EQ(m->Team1CalcScore(), k.score1) << k.type;
        EXPECT_EQ(m->Team2CalcScore(), k.score2) << k.type;
    }
    EXPECT_EQ(m->TeamSetsFor(), 2 + 2 + 0);
    EXPECT_EQ(m->TeamSetSaldo(), 4 - 3);
    // The difference in games comes from the sets alone, without the bonus points that type 4
    // adds.
    EXPECT_EQ(m->TeamGameSaldo(), 33 - 28);
    // An entry line is no real match: no team score.
    T.SubPointsType = 0;
    // The rubber added to the line is won and would score under type 0, so the 0 comes from the
    // line not being a real match.
    TMatch *line = m->Source1;
    Rubber(line, 1)->Winner = 1;
    EXPECT_EQ(line->Team1CalcScore(), 0);
}

TEST_F(RubberTest, RubberStatesOfATeamMatch)
{
    TMatch *m = TeamMatch();
    // Without rubbers nothing is open: the match counts as completed and finished, but not as in
    // progress.
    EXPECT_TRUE(m->TeamMatchCompleted());
    EXPECT_TRUE(m->SubMatchesFinished());
    EXPECT_FALSE(m->SubMatchesInProgress());
    TSubMatch *singles = Rubber(m, 1);
    TSubMatch *doubles = Rubber(m, 3);
    singles->SetTeam1Player1(Person(QStringLiteral("A"), 1));
    singles->SetTeam2Player1(Person(QStringLiteral("B"), 1));
    doubles->SetTeam1Players(Person(QStringLiteral("C"), 1), Person(QStringLiteral("D"), 1), nullptr);
    doubles->SetTeam2Player1(Person(QStringLiteral("E"), 1));
    // Complete refers to the line-up, not to results: side 2 of the doubles still lacks its second
    // player.
    EXPECT_FALSE(m->SubMatchesComplete());
    doubles->SetTeam2Player2(Person(QStringLiteral("F"), 1));
    EXPECT_TRUE(m->SubMatchesComplete());
    singles->Winner = 1;
    // One rubber is decided and one is open, which is what in progress means here.
    EXPECT_TRUE(m->SubMatchesInProgress());
    EXPECT_FALSE(m->TeamMatchCompleted());
    doubles->ScoreStatus = 9; // not played completes a rubber
    EXPECT_TRUE(m->TeamMatchCompleted());
    // Completed and finished part ways here: a rubber not played leaves nothing to wait for, but
    // it does not count as finished.
    EXPECT_FALSE(m->SubMatchesFinished());
    doubles->ScoreStatus = 7; // abandoned does not
    EXPECT_FALSE(m->TeamMatchCompleted());

    TCourt *court = NewCourt(1, QStringLiteral("Court 1"));
    m->SetCourt(court);
    doubles->SetCourt(court);
    // Being assigned to a court is not enough. The rubber is on court only when the court's own
    // SubMatch points to it.
    EXPECT_FALSE(m->SubMatchOnCourt());
    court->SubMatch = doubles;
    EXPECT_TRUE(doubles->OnCourt());
    EXPECT_TRUE(m->SubMatchOnCourt());
}

TEST_F(RubberTest, PlayersJoinTheirTeamsRoster)
{
    TMatch *m = TeamMatch();
    TPlayer *team1 = m->Entry1()->Player1();
    TSubMatch *s = Rubber(m, 3);
    TPlayer *a = Person(QStringLiteral("A"), 1);
    TPlayer *b = Person(QStringLiteral("B"), 1);
    TPlayer *c = Person(QStringLiteral("C"), 1);
    // Player A is already on the roster, with an order number, so the check must not add him a
    // second time.
    TTeamPlayer *known = T.TeamPlayers->Add();
    known->SetTeam(team1);
    known->SetPlayer(a);
    known->PlayerOrder = 4;
    s->SetTeam1Players(a, b, nullptr);
    s->SetTeam2Player1(c);
    // The counter is attached after the known roster line is made, so it sees only what
    // CheckTeamPlayers saves: B for team 1 and C for team 2. The empty second place of side 2 adds
    // nobody.
    int saved = 0;
    T.OnSaveTeamPlayer = [&](TTeamPlayer *) { ++saved; };
    s->CheckTeamPlayers();
    EXPECT_EQ(saved, 2);
    EXPECT_TRUE(T.TeamPlayers->ItemByTeamPlayer(team1, b));
    EXPECT_TRUE(T.TeamPlayers->ItemByTeamPlayer(m->Entry2()->Player1(), c));
    EXPECT_EQ(T.TeamPlayers->Count(), 3);
    EXPECT_EQ(TSubMatch::PlayerOrderAsString(a), QStringLiteral("4: "));
    // B was added without an order number, so there is no prefix, just as for no player at all.
    EXPECT_EQ(TSubMatch::PlayerOrderAsString(b), QString());
    EXPECT_EQ(TSubMatch::PlayerOrderAsString(nullptr), QString());
}

// ---------------------------------------------------------------------------
// Rubbers from the event's definitions and their play order

class TeamEventTest : public RubberTest {
protected:
    // Adds a definition to the test's event. A number of 0 stands for the only rubber of its type.
    TEventSubMatch *Definition(int type, int number, int order)
    {
        TEventSubMatch *d = T.EventSubMatches->Add();
        d->MatchType = type;
        d->MatchTypeNo = number;
        d->matchOrder = order;
        d->SetEvent(Event);
        return d;
    }
    // Gives each rubber as name and play order, in the order of the match's list. Comparing the
    // result thus checks the sorting of the list along with the numbers.
    static std::vector<QString> Names(const TMatch *m)
    {
        std::vector<QString> names;
        for (const TSubMatch *s : m->SubMatches)
            names.push_back(s->MatchTypeName() + QLatin1Char('/') + QString::number(s->MatchOrder));
        return names;
    }
    static std::vector<QString> Q(std::initializer_list<const char *> texts)
    {
        std::vector<QString> v;
        for (const char *t : texts)
            v.push_back(QString::fromLatin1(t));
        return v;
    }

    TEvent *Event = NewEvent(1, QStringLiteral("Teams"));
};

// Only the men's singles makes a rubber here. It is the only one of its type, so it is called MS
// without a number.
TEST_F(TeamEventTest, CreateSubMatchesNumbersTheRubbersOfEachType)
{
    Definition(1, 0, 1);
    Definition(7, 0, 3); // quad types make no rubbers
    Definition(17, 0, 4);
    TMatch *m = TeamMatch(Event);
    m->CreateSubMatches();
    EXPECT_EQ(Names(m), Q({"MS/1"}));
    ASSERT_EQ(T.SubMatches->Count(), 1);
    EXPECT_FALSE(m->SubMatches[0]->Code.isEmpty());
    EXPECT_EQ(m->SubMatches[0]->MatchID, m->ID);

    // A second men's singles numbers both.
    Definition(1, 2, 2);
    // The first definition gets number 1 now that there are two. The count of 2 at the end shows
    // that the unnumbered rubber did not stay beside MS1.
    Event->EventSubMatches[0]->MatchTypeNo = 1;
    m->CreateSubMatches();
    EXPECT_EQ(Names(m), Q({"MS1/1", "MS2/2"}));
    // Nothing more to make.
    m->CreateSubMatches();
    EXPECT_EQ(T.SubMatches->Count(), 2);
}

// The draw does for all its matches what the match does for itself, and a second call adds
// nothing.
TEST_F(TeamEventTest, DrawCreatesTheRubbersOfEveryRealMatch)
{
    Definition(1, 1, 1);
    Definition(1, 2, 2);
    TMatch *m = TeamMatch(Event);
    TDraw *d = m->Draw();
    ASSERT_NE(d, nullptr);
    d->CreateSubMatches();
    EXPECT_EQ(Names(m), Q({"MS1/1", "MS2/2"}));
    // The lines are no matches and get none.
    for (const TMatch *line : {m->Source1, m->Source2})
        EXPECT_EQ(line->SubMatches.Count(), 0);
    d->CreateSubMatches();
    EXPECT_EQ(T.SubMatches->Count(), 2);
}

TEST_F(TeamEventTest, CreateSubMatchesDeletesOnlyUnusedRubbers)
{
    Definition(1, 1, 1);
    Definition(1, 2, 2);
    Definition(3, 0, 3);
    TMatch *m = TeamMatch(Event);
    m->CreateSubMatches();
    ASSERT_EQ(m->SubMatches.Count(), 3);
    TSubMatch *ms2 = m->SubMatches.ItemByMatchType(1, 2);
    TSubMatch *md = m->SubMatches.ItemByMatchType(3, 0);
    // One rubber has a winner and the other a player. Either is enough to keep a rubber whose
    // definition is gone.
    ms2->Winner = 1;
    md->SetTeam1Player1(Person(QStringLiteral("A"), 1));
    std::vector<TSubMatch *> deleted;
    T.OnDeleteSubMatch = [&](TSubMatch *s) { deleted.push_back(s); };

    // The event drops its second singles and its doubles: both are in use.
    Event->EventSubMatches[1]->Delete();
    // Index 1 again: after the first delete the doubles has moved up into the place of the second
    // singles.
    Event->EventSubMatches[1]->Delete();
    m->CreateSubMatches();
    EXPECT_TRUE(deleted.empty());
    EXPECT_EQ(m->SubMatches.Count(), 3);

    // Unused, the doubles goes; the first singles stays (number 1 <= 1).
    md->SetTeam1Player1(nullptr);
    // With the winner gone nothing marks MS2 as used, so it is deleted together with the doubles.
    ms2->Winner = 0;
    m->CreateSubMatches();
    EXPECT_EQ(deleted.size(), 2u);
    EXPECT_EQ(Names(m), Q({"MS1/1"}));
}

// The lists of play orders are tried in turn, and the first one in which no player has two rubbers
// in a row is taken.
TEST_F(TeamEventTest, AutoOrderMatchesAvoidsPlayersInRubbersInARow)
{
    // Three singles and two doubles, in the default order.
    Definition(1, 1, 1);
    Definition(1, 2, 2);
    Definition(1, 3, 3);
    Definition(3, 1, 4);
    Definition(3, 2, 5);
    TMatch *m = TeamMatch(Event);
    m->CreateSubMatches();
    EXPECT_EQ(Names(m), Q({"MS1/1", "MS2/2", "MS3/3", "MD1/4", "MD2/5"}));

    // Every rubber its own players, except that S1 and D1 share one.
    TSubMatchList &r = m->SubMatches;
    TSubMatch *s1 = r.ItemByMatchType(1, 1), *s2 = r.ItemByMatchType(1, 2), *s3 = r.ItemByMatchType(1, 3);
    TSubMatch *d1 = r.ItemByMatchType(3, 1), *d2 = r.ItemByMatchType(3, 2);
    TPlayer *shared = Person(QStringLiteral("Shared"), 1);
    s1->SetTeam1Player1(shared);
    d1->SetTeam1Players(shared, Person(QStringLiteral("P1"), 1), nullptr);
    // These players share a name but are separate records, so the rubbers have no player in
    // common.
    for (TSubMatch *s : {s2, s3})
        s->SetTeam1Player1(Person(QStringLiteral("S"), 1));
    d2->SetTeam1Players(Person(QStringLiteral("P2"), 1), Person(QStringLiteral("P3"), 1), nullptr);
    EXPECT_EQ(s1->NumSamePlayers(d1), 1);

    m->AutoOrderMatches();
    // List 1 (S1 D1 S2 D2 S3) puts S1 next to D1; list 2 fits.
    EXPECT_EQ(s1->MatchOrder, 1);
    EXPECT_EQ(d2->MatchOrder, 2);
    EXPECT_EQ(s2->MatchOrder, 3);
    EXPECT_EQ(d1->MatchOrder, 4);
    EXPECT_EQ(s3->MatchOrder, 5);
    EXPECT_EQ(Names(m), Q({"MS1/1", "MD2/2", "MS2/3", "MD1/4", "MS3/5"}));
}

TEST_F(TeamEventTest, AutoOrderMatchesTakesTheDefaultWhenNothingFits)
{
    // The definitions run backwards, type 5 first and type 1 last. The default order found below
    // can therefore only come from AutoOrderMatches, not from the definitions.
    for (int type = 1; type <= 5; ++type)
        Definition(type, 0, 6 - type);
    TMatch *m = TeamMatch(Event);
    m->CreateSubMatches();
    // One player in every rubber: no list fits.
    TPlayer *everywhere = Person(QStringLiteral("All"), 1);
    for (TSubMatch *s : m->SubMatches)
        s->SetTeam1Player1(everywhere);
    // The same player is in all five rubbers, so neighbours share him whatever the order, and the
    // default list is used although it does not fit either.
    m->AutoOrderMatches();
    EXPECT_EQ(Names(m), Q({"MS/1", "WS/2", "MD/3", "WD/4", "XD/5"}));

    // Free players: the first list (3-2-1-4-5) fits.
    for (TSubMatch *s : m->SubMatches)
        s->SetTeam1Player1(nullptr);
    m->AutoOrderMatches();
    EXPECT_EQ(Names(m), Q({"MD/1", "WS/2", "MS/3", "WD/4", "XD/5"}));
}

// Two singles alone are a composition without play orders, so the order given by the definitions
// stays: MS2 first, then MS1.
TEST_F(TeamEventTest, AutoOrderMatchesLeavesOtherCompositionsAlone)
{
    Definition(1, 1, 2);
    Definition(1, 2, 1);
    TMatch *m = TeamMatch(Event);
    m->CreateSubMatches();
    m->AutoOrderMatches();
    EXPECT_EQ(Names(m), Q({"MS2/1", "MS1/2"}));
}

TEST_F(TeamEventTest, PlayOrderListsCheckNeighbours)
{
    Definition(1, 1, 1);
    Definition(1, 2, 2);
    Definition(1, 3, 3);
    TMatch *m = TeamMatch(Event);
    m->CreateSubMatches();
    TPlayer *p = Person(QStringLiteral("P"), 1);
    m->SubMatches.ItemByMatchType(1, 1)->SetTeam1Player1(p);
    // The player is on side 1 in the first rubber and on side 2 here, so the check looks across
    // both sides.
    m->SubMatches.ItemByMatchType(1, 2)->SetTeam2Player1(p);
    TMatchPlayerOrderList list;
    // The arguments are match type, number and place in the order. A list with a single rubber has
    // no neighbours to compare and fits, even though the match has three.
    list.AddPlayOrder(1, 1, 1);
    EXPECT_TRUE(list.CheckMatch(m));
    list.AddPlayOrder(1, 2, 2);
    list.AddPlayOrder(1, 3, 3);
    EXPECT_FALSE(list.CheckMatch(m)); // rubbers 1 and 2 share a player
    // The match has no first men's doubles, and a list that names a rubber the match lacks does
    // not fit.
    TMatchPlayerOrderList missing;
    missing.AddPlayOrder(1, 3, 1);
    missing.AddPlayOrder(3, 1, 2);
    EXPECT_FALSE(missing.CheckMatch(m));
    TMatchPlayerOrderListCollection lists;
    // An empty collection has no default, and a list becomes one only through its flag, not by
    // being first.
    EXPECT_EQ(lists.GetDefault(), nullptr);
    lists.Add();
    TMatchPlayerOrderList *def = lists.Add();
    def->IsDefault = true;
    EXPECT_EQ(lists.GetDefault(), def);
}

TEST_F(TeamEventTest, DefinitionsSortAndKeepTheirEventsList)
{
    TEventSubMatch *xd = Definition(5, 0, 1);
    TEventSubMatch *ms2 = Definition(1, 2, 2);
    TEventSubMatch *ms1 = Definition(1, 1, 2);
    EXPECT_EQ(ms2->MatchTypeName(), QStringLiteral("MS2"));
    // By type first and number second, so MS1 comes before MS2 and the mixed goes last.
    Event->EventSubMatches.SortMatchType();
    EXPECT_EQ(Event->EventSubMatches[0], ms1);
    EXPECT_EQ(Event->EventSubMatches[2], xd);
    // The mixed has order 1 and leads. Both singles have order 2, and MS1 stays ahead of MS2.
    Event->EventSubMatches.SortMatchOrder();
    EXPECT_EQ(Event->EventSubMatches[0], xd);
    EXPECT_EQ(Event->EventSubMatches[1], ms1);
    // Setting the event it already has must not list the definition twice. Setting another one
    // moves it from the old list to the new.
    xd->SetEvent(Event);
    EXPECT_EQ(Event->EventSubMatches.Count(), 3);
    TEvent *other = NewEvent(2, QStringLiteral("Other"));
    xd->SetEvent(other);
    EXPECT_FALSE(Event->EventSubMatches.Contains(xd));
    EXPECT_TRUE(other->EventSubMatches.Contains(xd));
    // Saved inside a batch it is collected once.
    T.Transaction->BeginTransaction();
    xd->Save();
    xd->Save();
    EXPECT_EQ(T.Transaction->EventSubMatchListSave.Count(), 1);
    // Deleting also takes the definition out of the pending saves; otherwise the batch would still
    // hold a record that is gone.
    xd->Delete();
    EXPECT_EQ(T.Transaction->EventSubMatchListSave.Count(), 0);
    EXPECT_EQ(other->EventSubMatches.Count(), 0);
    EXPECT_EQ(T.EventSubMatches->Count(), 2);
}

// ---------------------------------------------------------------------------
// Deleting

TEST_F(RubberTest, ADeletedRubberLeavesNoReferenceBehind)
{
    TMatch *m = TeamMatch();
    // Type 103 has three players per side, so all six player references are filled and tested.
    TSubMatch *s = Rubber(m, 103);
    s->ID = 5;
    TPlayer *players[6];
    for (TPlayer *&p : players)
        p = Person(QStringLiteral("P"), 1);
    s->SetTeam1Players(players[0], players[1], players[2]);
    s->SetTeam2Players(players[3], players[4], players[5]);
    TOfficial *umpire = T.Officials->Add();
    // One official holds both places, and the delete has to clear both of them.
    s->SetOfficial1(umpire);
    s->SetOfficial2(umpire);
    TCourt *court = NewCourt(1, QStringLiteral("Court 1"));
    s->SetCourt(court);
    // The court refers to the rubber in two ways, through its list by SetCourt and through the
    // rubber now on court. Both must be cleared.
    court->SubMatch = s;
    TOrderOfPlayItem *cell = T.OrderOfPlayItems->Add();
    cell->SetSubMatch(s);
    EXPECT_TRUE(s->OrderOfPlayItems.Contains(cell));
    T.Transaction->BeginTransaction();
    // Inside the transaction the rubber is only collected for saving, so the delete has to
    // withdraw it from that list.
    s->Save();
    ASSERT_TRUE(T.Transaction->SubMatchListSave.Contains(s));

    s->Delete();
    EXPECT_EQ(T.SubMatches->Count(), 0);
    EXPECT_EQ(m->SubMatches.Count(), 0);
    for (TPlayer *p : players)
        EXPECT_EQ(p->SubMatches.Count(), 0);
    EXPECT_EQ(umpire->SubMatches.Count(), 0);
    EXPECT_EQ(court->SubMatches.Count(), 0);
    EXPECT_EQ(court->SubMatch, nullptr);
    EXPECT_EQ(cell->SubMatch, nullptr);
    EXPECT_FALSE(T.Transaction->SubMatchListSave.Contains(s));
    // The order of play cell outlives the rubber. It changed by losing its reference, so it is
    // itself collected for saving.
    EXPECT_TRUE(T.Transaction->OOPItemListSave.Contains(cell));
}

// Clear removes the players, the sets and the winner, and takes the rubber out of its players'
// lists. The walkover mark and the play order stay, and the tie-break returns to -1, not 0.
TEST_F(RubberTest, ClearingATriplesRubberEmptiesItsPlayersLists)
{
    TSubMatch *s = Rubber(nullptr, 103);
    TPlayer *third = Person(QStringLiteral("Third"), 1);
    s->SetTeam2Players(Person(QStringLiteral("A"), 1), Person(QStringLiteral("B"), 1), third);
    Sets(s, {{6, 4}});
    s->Winner = 1;
    s->Walkover = true;
    s->MatchOrder = 3;
    s->Clear();
    EXPECT_EQ(third->SubMatches.Count(), 0);
    EXPECT_EQ(s->Team2Player3, nullptr);
    EXPECT_EQ(s->Winner, 0);
    EXPECT_EQ(s->GetScores(1, 1), 0);
    EXPECT_EQ(s->GetScores(1, 3), -1);
    EXPECT_TRUE(s->Walkover);
    EXPECT_EQ(s->MatchOrder, 3);
}

} // namespace
