// Scoring formats: defaults from the sport, set types and winning scores,
// the default format, and league scoring formats with their lines.

#include "model/model_fixture.h"

#include "model/competition/league_scoring_format.h"
#include "model/competition/league_scoring_format_item.h"
#include "model/competition/scoring_format.h"

// Checks how a scoring format turns set types into winning scores, and how a league scoring format
// picks a scoring format by match type. The tests add records to the lists under T, link them with
// setters, then check both the record and the back lists that the setters fill. Saves and deletes
// are counted by handlers assigned before the call under test. Where the sport matters, InitSport
// runs before the records are added or the default lines are made, since both depend on it.
class ScoringFormatTest : public ModelTest {};

TEST_F(ScoringFormatTest, NewFormatTakesTheSportsSetsAndScore)
{
    T.InitSport(2, ttRacquet);
    TScoringFormat *f = T.ScoringFormats->Add();
    EXPECT_EQ(f->ID, -1);
    EXPECT_EQ(f->NumSets, 3);
    EXPECT_EQ(f->Score, 21);
    EXPECT_EQ(f->SetType, 0);
    EXPECT_EQ(f->LastSetType, 0);
    EXPECT_FALSE(f->IsDefault);
}

TEST_F(ScoringFormatTest, SetTypesAndWinningScores)
{
    T.InitSport(0, ttRacquet);
    TScoringFormat *f = T.ScoringFormats->Add();
    f->NumSets = 3;
    f->SetType = 0;
    // LastSetType applies to the set whose number equals NumSets. With three sets, set 3 reports
    // 101 and scores 10, while set 1 still follows SetType.
    f->LastSetType = 101;
    EXPECT_EQ(f->SetTypeForSet(1), 0);
    EXPECT_EQ(f->SetTypeForSet(3), 101);
    EXPECT_EQ(f->SetScore(3), 10);
    EXPECT_EQ(f->SetScore(1), T.DefaultScore);

    // Set 1 is queried because set 3 would use LastSetType 101 and give 10 for each row. The last
    // row gives 6 for type 0, which is also T.DefaultScore for this sport, and type 300 ends at
    // the same score.
    const std::pair<int, int> table[] = {
        {101, 10}, {106, 10}, {110, 10}, {102, 1},  {103, 7},  {107, 7}, {112, 7},
        {104, 4},  {109, 4},  {111, 4},  {114, 4},  {105, 6},  {108, 8}, {113, 15},
        {204, 9},  {206, 11}, {299, 21}, {351, 16}, {1000, 0}, {300, 6}, {0, 6},
    };
    for (auto [type, score] : table) {
        f->SetType = type;
        EXPECT_EQ(f->SetScore(1), score) << type;
    }
    // Type 999 takes its winning score from the format's own Score field, so 13 comes back
    // unchanged.
    f->SetType = 999;
    f->Score = 13;
    EXPECT_EQ(f->SetScore(1), 13);
}

TEST_F(ScoringFormatTest, SetsToWin)
{
    TScoringFormat *f = T.ScoringFormats->Add();
    // The expected values equal NumSets / 2 + 1 in whole numbers: 3 sets need 2, 4 need 3, and 7
    // need 4. Zero sets still need one win.
    const std::pair<int, int> table[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}, {7, 4}};
    for (auto [sets, toWin] : table) {
        f->NumSets = sets;
        EXPECT_EQ(f->NumSetsToWin(), toWin) << sets;
    }
    // With a single set, the first set is also the last, so LastSetType wins over SetType.
    f->NumSets = 1;
    f->LastSetType = 102;
    EXPECT_EQ(f->SetTypeForSet(1), 102);
}

TEST_F(ScoringFormatTest, DefaultScoringIsCreatedOnce)
{
    int saved = 0;
    // Assigned before the first DefaultScoring call, so that the save made while creating the
    // format is counted.
    T.OnSaveScoringFormat = [&](TScoringFormat *) { ++saved; };
    TScoringFormat *f = T.ScoringFormats->DefaultScoring();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IsDefault);
    EXPECT_EQ(f->Name, "Default");
    // The second call finds the existing format, so the list stays at one item and no second save
    // follows.
    EXPECT_EQ(T.ScoringFormats->DefaultScoring(), f);
    EXPECT_EQ(T.ScoringFormats->Count(), 1);
    EXPECT_EQ(saved, 1);
}

TEST_F(ScoringFormatTest, DefaultScoringPrefersTheDefaultElseTheFirst)
{
    TScoringFormat *a = T.ScoringFormats->Add();
    TScoringFormat *b = T.ScoringFormats->Add();
    // Neither format is marked as default yet, so the first in the list is returned, and nothing
    // is created.
    EXPECT_EQ(T.ScoringFormats->DefaultScoring(), a);
    b->MakeDefault();
    EXPECT_EQ(T.ScoringFormats->DefaultScoring(), b);
    // MakeDefault also clears the flag on the format that held it, which keeps a single default
    // among the two.
    a->MakeDefault();
    EXPECT_TRUE(a->IsDefault);
    EXPECT_FALSE(b->IsDefault);
}

TEST_F(ScoringFormatTest, Finders)
{
    TScoringFormat *a = T.ScoringFormats->Add();
    a->ID = 4;
    a->Name = QStringLiteral("Best of Three");
    a->NumSets = 3;
    a->LastSetType = 101;
    EXPECT_EQ(T.ScoringFormats->ItemByID(4), a);
    EXPECT_EQ(T.ScoringFormats->ItemByID(0), nullptr);
    // Names are matched without regard to case.
    EXPECT_EQ(T.ScoringFormats->ItemByName(QStringLiteral("best of THREE")), a);
    EXPECT_EQ(T.ScoringFormats->ItemByName(QStringLiteral("Best of Five")), nullptr);
    // The arguments are the number of sets, the set type and the last set type. All three must
    // match: the same format is not found when the last type is 0 instead of 101.
    EXPECT_EQ(T.ScoringFormats->ItemByType(3, 0, 101), a);
    EXPECT_EQ(T.ScoringFormats->ItemByType(3, 0, 0), nullptr);
}

TEST_F(ScoringFormatTest, DeleteDetachesLinesAndStages)
{
    TScoringFormat *f = T.ScoringFormats->Add();
    TStage *main = T.Stages->Add();
    TStage *cons = T.Stages->Add();
    // A format keeps two separate back lists: SetScoringFormat fills Stages and
    // SetScoringFormatCons fills ConsStages. Delete has to clear both.
    main->SetScoringFormat(f);
    cons->SetScoringFormatCons(f);
    TLeagueScoringFormatItem *line = T.LeagueScoringFormatItems->Add();
    line->SetScoringFormat(f);
    EXPECT_EQ(f->Stages.Count(), 1);
    EXPECT_EQ(f->ConsStages.Count(), 1);
    int deleted = 0;
    T.OnDeleteScoringFormat = [&](TScoringFormat *d) {
        EXPECT_EQ(d, f);
        ++deleted;
    };
    // Deleting a format detaches the stages and the league line but leaves them in place, so their
    // pointers can be read afterwards and must be null.
    f->Delete();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(T.ScoringFormats->Count(), 0);
    EXPECT_EQ(main->ScoringFormat(), nullptr);
    EXPECT_EQ(cons->ScoringFormatCons(), nullptr);
    EXPECT_EQ(line->ScoringFormat(), nullptr);
}

TEST_F(ScoringFormatTest, InitDefaultItemsAddsMissingMatchTypes)
{
    int saved = 0;
    T.OnSaveLeagueScoringFormatItem = [&](TLeagueScoringFormatItem *) { ++saved; };
    T.InitSport(0, ttRacquetLeague);
    TLeagueScoringFormat *lsf = T.LeagueScoringFormats->Add();
    lsf->InitDefaultItems();
    EXPECT_EQ(lsf->LeagueScoringFormatItems.Count(), 11);
    EXPECT_EQ(saved, 11);

    // The set of default lines depends on the sport: sport 0 gives 11 lines and sport 2 gives 12,
    // in the order listed below.
    T.InitSport(2, ttRacquetLeague);
    TLeagueScoringFormat *badminton = T.LeagueScoringFormats->Add();
    badminton->InitDefaultItems();
    std::vector<int> types;
    for (const TLeagueScoringFormatItem *item : badminton->LeagueScoringFormatItems)
        types.push_back(item->MatchType);
    EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 4, 5, 101, 102, 103, 11, 12, 13, 14}));

    TLeagueScoringFormat *partial = T.LeagueScoringFormats->Add();
    TLeagueScoringFormatItem *three = T.LeagueScoringFormatItems->Add();
    // The line for match type 3 exists before InitDefaultItems runs. Only the 11 missing types are
    // added, giving 12, and the existing line stays first.
    three->MatchType = 3;
    three->SetLeagueScoringFormat(partial);
    partial->InitDefaultItems();
    EXPECT_EQ(partial->LeagueScoringFormatItems.Count(), 12);
    EXPECT_EQ(partial->LeagueScoringFormatItems.First(), three);
}

TEST_F(ScoringFormatTest, MatchTypeScoringFormat)
{
    TLeagueScoringFormat *lsf = T.LeagueScoringFormats->Add();
    TScoringFormat *f = T.ScoringFormats->Add();
    TLeagueScoringFormatItem *singles = T.LeagueScoringFormatItems->Add();
    singles->MatchType = 1;
    singles->SetLeagueScoringFormat(lsf);
    singles->SetScoringFormat(f);
    TLeagueScoringFormatItem *doubles = T.LeagueScoringFormatItems->Add();
    doubles->MatchType = 3;
    doubles->SetLeagueScoringFormat(lsf);
    EXPECT_EQ(lsf->MatchTypeScoringFormat(1), f);
    // Null has two causes here: match type 3 has a line without a scoring format, and type 5 has
    // no line. FindMatchType tells them apart.
    EXPECT_EQ(lsf->MatchTypeScoringFormat(3), nullptr);
    EXPECT_EQ(lsf->MatchTypeScoringFormat(5), nullptr);
    EXPECT_EQ(lsf->LeagueScoringFormatItems.FindMatchType(3), doubles);
}

TEST_F(ScoringFormatTest, LeagueFormatDeleteDetachesEventsAndDeletesLines)
{
    // On an empty list DefaultScoring creates a format that is already marked as default, and the
    // next call returns that same one.
    TLeagueScoringFormat *lsf = T.LeagueScoringFormats->DefaultScoring();
    EXPECT_TRUE(lsf->IsDefault);
    EXPECT_EQ(T.LeagueScoringFormats->DefaultScoring(), lsf);
    TEvent *e = NewEvent(1, QStringLiteral("Team"));
    e->SetLeagueScoringFormat(lsf);
    EXPECT_EQ(lsf->Events.Count(), 1);
    TScoringFormat *f = T.ScoringFormats->Add();
    TLeagueScoringFormatItem *line = T.LeagueScoringFormatItems->Add();
    line->SetLeagueScoringFormat(lsf);
    line->SetScoringFormat(f);
    int linesDeleted = 0;
    T.OnDeleteLeagueScoringFormatItem = [&](TLeagueScoringFormatItem *) { ++linesDeleted; };
    // The two kinds of link end differently: the event survives with a null format, while the line
    // is deleted and reported through its handler.
    lsf->Delete();
    EXPECT_EQ(e->LeagueScoringFormat(), nullptr);
    EXPECT_EQ(linesDeleted, 1);
    EXPECT_EQ(T.LeagueScoringFormatItems->Count(), 0);
    EXPECT_EQ(T.LeagueScoringFormats->Count(), 0);
    // Deleting the line also takes it out of the scoring format's back list, so the surviving
    // format keeps no pointer to it.
    EXPECT_EQ(f->LeagueScoringFormatItems.Count(), 0);
}
