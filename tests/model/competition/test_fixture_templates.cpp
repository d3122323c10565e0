// Fixture templates: the validation log and its error count, stamping a
// template onto a pool, the default template of a new pool, and deleting.

#include "model/competition/fixture_template.h"

#include "model/competition/fixture_template_item.h"
#include "model/draws/draw_generator.h"
#include "model/draws/draw_setting.h"
#include "model/vocabulary/draw_types.h"

#include "model/draw_fixture.h"

#include <algorithm>
#include <vector>

namespace {

// Builds small fixture templates row by row and checks what the model makes of them: the log and
// error count left by Validate, the cells Execute fills in a pool, the default template a
// generated pool takes, and the clean-up on delete. Template turns a list of TRow values into
// model items joined to a new template; FourTeams supplies a correct list that tests copy and
// spoil in one place. Cells are addressed by first team times 1000 plus second team, so row 1-2
// fills 1002 and its mirror 2001.
struct TRow {
    // The defaults let a short row such as {1, 2, 1} stand for leg 1 without a match number or
    // location code. In the braced lists the order counts: stage comes fourth, before the match
    // number.
    int team1, team2, round, stage = 1, matchNr = 0, location = 0;
};

class FixtureTemplateTest : public DrawTest {
protected:
    // Rows are not checked against drawSize or stages, so a test can hand over a broken plan. An
    // empty list is enough where only the choice of template matters.
    TFixtureTemplate *Template(int drawSize, int stages, const std::vector<TRow> &rows)
    {
        TFixtureTemplate *f = T.FixtureTemplates->Add();
        f->DrawSize = drawSize;
        f->Stages = stages;
        int nr = 0;
        for (const TRow &r : rows) {
            TFixtureTemplateItem *item = T.FixtureTemplateItems->Add();
            item->Team1 = r.team1;
            item->Team2 = r.team2;
            item->Round = r.round;
            item->Stage = r.stage;
            item->matchNr = r.matchNr;
            item->Location = r.location;
            // Numbering starts at 1 in list order, which is how the log names rows: the seventh
            // entry is reported as row 7.
            item->RowNr = ++nr;
            item->SetFixtureTemplate(f);
        }
        return f;
    }
    // Four teams, one leg, three rounds.
    static std::vector<TRow> FourTeams()
    {
        // The six rows cover the six pairs once, with all four teams in each round. Row 4 is
        // written 4-2, so its own cell is 4002 and 2004 is the mirror.
        return {{1, 2, 1, 1, 11}, {3, 4, 1, 1, 12}, {1, 3, 2, 1, 13},
                {4, 2, 2, 1, 14}, {1, 4, 3, 1, 15}, {2, 3, 3, 1, 16}};
    }
    // Each line ends in a carriage return, the last one too, because the whole log is compared
    // character for character.
    static QString Log(std::initializer_list<const char *> lines)
    {
        QString s;
        for (const char *l : lines)
            s += QString::fromLatin1(l) + QLatin1Char('\r');
        return s;
    }
};

TEST_F(FixtureTemplateTest, ACorrectTemplateValidatesWithAnEmptyLog)
{
    TFixtureTemplate *f = Template(4, 1, FourTeams());
    EXPECT_TRUE(f->Validate());
    EXPECT_EQ(f->ValidationLog, QString());
    EXPECT_EQ(f->ValidationErrors, 0);
}

TEST_F(FixtureTemplateTest, AnOddNumberOfTeamsSitsOutARoundEach)
{
    // The circle method with a sixth place that means "free".
    std::vector<int> places = {1, 2, 3, 4, 5, 6};
    std::vector<TRow> rows;
    for (int round = 1; round <= 5; ++round) {
        for (int i = 0; i < 3; ++i) {
            const int a = places[static_cast<size_t>(i)], b = places[static_cast<size_t>(5 - i)];
            if (a != 6 && b != 6)
                rows.push_back({a, b, round});
        }
        // Place 1 stays put and the last place moves up behind it: 1 2 3 4 5 6 becomes 1 6 2 3 4
        // 5, so round 2 pairs 1-5 and 2-3 while 4 is free.
        std::rotate(places.begin() + 1, places.end() - 1, places.end());
    }
    ASSERT_EQ(rows.size(), 10u);
    TFixtureTemplate *f = Template(5, 1, rows);
    EXPECT_TRUE(f->Validate()) << f->ValidationLog.toStdString();
    EXPECT_EQ(f->ValidationLog, QString());
}

TEST_F(FixtureTemplateTest, ValidationTextsAndErrorCounts)
{
    struct Case {
        const char *name;
        int drawSize, stages;
        std::vector<TRow> rows;
        bool valid;
        int errors;
        QString log;
    };
    std::vector<TRow> teamZero = FourTeams();
    teamZero.push_back({0, 1, 1});
    std::vector<TRow> roundZero = FourTeams();
    roundZero[2].round = 0;
    std::vector<TRow> twiceInARound = FourTeams();
    twiceInARound[2].round = 1;
    std::vector<TRow> badStage = FourTeams();
    badStage[0].stage = 2;
    // A wrong number of matches in a round is logged but not counted: the team 0 case has two log
    // lines and one error. A plan can thus be valid with a log that is not empty.
    const Case cases[] = {
        {"team 0: an error, left out of the team counts; its round still counts", 4, 1, teamZero, false, 1,
         Log({"Row 7 has invalid team1 or team2", "Round 1 has 3 matches (2 expected)."})},
        {"round 0 is only logged", 4, 1, roundZero, true, 0,
         Log({"Row 3 has invalid round nr. (0)", "Round 2 has 1 matches (2 expected)."})},
        {"a stage outside the legs is only logged", 4, 1, badStage, true, 0, Log({"Row 1 has invalid stage nr. (2)"})},
        {"two matches of a team in one round", 4, 1, twiceInARound, false, 2,
         Log({"Team 1 has more than 1 match in round 1", "Team 3 has more than 1 match in round 1",
              "Round 1 has 3 matches (2 expected).", "Round 2 has 1 matches (2 expected)."})},
        {"both legs at the same home",
         2,
         2,
         {{1, 2, 1, 1}, {1, 2, 2, 2}},
         false,
         2,
         Log({"Team 1 plays team 2 home 2 times. Lines:   1  2", "Team 2 plays team 1 home 0 times. Lines: "})},
        {"a pair that meets too often",
         3,
         1,
         {{1, 2, 1}, {2, 3, 2}, {2, 1, 3}},
         false,
         2,
         Log({"Team 2 has 3 matches (2 expected).", "Team 3 has 1 matches (2 expected).",
              "Team 1 and team 2 play each other 2 times (1 expected) Lines:   1  3",
              "Team 1 and team 3 play each other 0 times (1 expected) Lines: "})},
    };
    for (const Case &c : cases) {
        TFixtureTemplate *f = Template(c.drawSize, c.stages, c.rows);
        EXPECT_EQ(f->Validate(), c.valid) << c.name;
        EXPECT_EQ(f->ValidationErrors, c.errors) << c.name;
        EXPECT_EQ(f->ValidationLog.toStdString(), c.log.toStdString()) << c.name;
        // A second run starts afresh.
        f->Validate();
        // A count carried over from the first run would show here as 4 instead of 2 in the last
        // case.
        EXPECT_EQ(f->ValidationErrors, c.errors) << c.name;
    }
}

TEST_F(FixtureTemplateTest, AnOversizedTemplateIsRefusedWithoutBuildingItsTables)
{
    // With 100000 teams a table of team against team would need 10,000,000,000 cells. The single
    // error shows that the check ends before the missing pairings are reported one by one.
    TFixtureTemplate *f = Template(100000, 1, {{1, 2, 1}});
    EXPECT_FALSE(f->Validate());
    EXPECT_EQ(f->ValidationErrors, 1);
}

TEST_F(FixtureTemplateTest, ExecuteStampsTheRowsOnThePoolAndItsMirrorCells)
{
    TDraw *pool = Pool(4);
    TLocation *hall = NewLocation(1, QStringLiteral("Hall"));
    pool->Location = hall;
    // A time set beforehand, so that the 0 expected below proves Execute cleared it.
    Cell(pool, 1002)->SetPlayTime(At(3, 10, 0));
    std::vector<TRow> rows = FourTeams();
    rows[0].location = 7;
    TFixtureTemplate *f = Template(4, 1, rows);
    f->Execute(pool);
    TMatch *m = Cell(pool, 1002);
    EXPECT_EQ(m->PlayTime(), 0);
    EXPECT_EQ(m->RoundNr, 1);
    EXPECT_EQ(m->matchNr, 11);
    EXPECT_EQ(m->FixtureMatchNr, 11);
    EXPECT_EQ(m->Stage, 1);
    EXPECT_EQ(m->TeamLocation, 7);
    EXPECT_FALSE(m->ReverseHomeAway);
    EXPECT_EQ(m->Location(), nullptr); // a location code of its own
    TMatch *mirror = Cell(pool, 2001);
    EXPECT_EQ(mirror->matchNr, 11);
    EXPECT_EQ(mirror->RoundNr, 1);
    EXPECT_EQ(mirror->TeamLocation, 7);
    EXPECT_TRUE(mirror->ReverseHomeAway);
    // Row (4, 2) of round 2 addresses cell 4002; code 0 takes the pool's hall.
    EXPECT_EQ(Cell(pool, 4002)->RoundNr, 2);
    EXPECT_EQ(Cell(pool, 4002)->matchNr, 14);
    EXPECT_EQ(Cell(pool, 4002)->Location(), hall);
    EXPECT_TRUE(Cell(pool, 2004)->ReverseHomeAway);
}

TEST_F(FixtureTemplateTest, ExecuteOnADoubleRoundRobinAddressesTheSecondMeeting)
{
    TDraw *pool = Pool(4, DrawTypeRoundRobin4Times);
    TFixtureTemplate *f = Template(4, 2, {{1, 2, 1, 1, 21}, {1, 2, 4, 2, 22}});
    f->Execute(pool);
    EXPECT_EQ(Cell(pool, 1002)->matchNr, 21);
    // The second leg's cell lies one draw size further on, 1002 + 4 = 1006, and is filled by the
    // row with stage 2.
    EXPECT_EQ(Cell(pool, 1002 + 4)->matchNr, 22);
    EXPECT_EQ(Cell(pool, 1002 + 4)->RoundNr, 4);
    EXPECT_EQ(Cell(pool, 1002 + 4)->Stage, 2);
}

TEST_F(FixtureTemplateTest, ANewPoolTakesTheDefaultTemplateOfItsSizeAndLegs)
{
    TEvent *event = NewEvent(1, QStringLiteral("Teams"));
    TFixtureTemplate *otherSize = Template(5, 1, {});
    otherSize->IsDefault = true;
    // Fits in size and legs but is not marked as default. Its numbers start at 11, so taking it by
    // mistake would give 11 rather than 111 in cell 1002.
    TFixtureTemplate *notDefault = Template(4, 1, FourTeams());
    TFixtureTemplate *twoLegs = Template(4, 2, {});
    twoLegs->IsDefault = true;
    std::vector<TRow> rows = FourTeams();
    for (TRow &r : rows)
        r.matchNr += 100;
    TFixtureTemplate *def = Template(4, 1, rows);
    def->IsDefault = true;
    ASSERT_TRUE(notDefault);

    TDrawSetting setting;
    setting.Name = QStringLiteral("Pool A");
    setting.DrawType = DrawTypeRoundRobin;
    setting.DrawSize = 4;
    TDraw *pool = AddGeneratedDraw(event, nullptr, setting);
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->FixtureTemplate, def);
    EXPECT_EQ(Cell(pool, 1002)->matchNr, 111);
    EXPECT_EQ(Cell(pool, 2001)->matchNr, 111);
    EXPECT_EQ(Cell(pool, 4002)->matchNr, 114);
    EXPECT_EQ(Cell(pool, 2003)->RoundNr, 3);

    // Without a default template the pool numbers its own matches.
    def->IsDefault = false;
    TDraw *second = AddGeneratedDraw(event, nullptr, setting);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->FixtureTemplate, nullptr);
    // The template's numbers all lie above 100, so a lower one shows that they were not used.
    EXPECT_LT(Cell(second, 1002)->matchNr, 100);
}

TEST_F(FixtureTemplateTest, DeletingATemplateLeavesNoDrawPointingAtIt)
{
    TFixtureTemplate *f = Template(4, 1, FourTeams());
    TDraw *pool = Pool(4);
    pool->FixtureTemplate = f;
    std::vector<TDraw *> saved;
    // The hooks record what Delete sets off: the one draw using the template is saved once, and
    // the six rows are deleted along with it.
    T.OnSaveDraw = [&](TDraw *d) { saved.push_back(d); };
    int rowsDeleted = 0;
    T.OnDeleteFixtureTemplateItem = [&](TFixtureTemplateItem *) { ++rowsDeleted; };
    f->Delete();
    EXPECT_EQ(pool->FixtureTemplate, nullptr);
    EXPECT_EQ(saved, std::vector<TDraw *>{pool});
    EXPECT_EQ(rowsDeleted, 6);
    EXPECT_EQ(T.FixtureTemplates->Count(), 0);
    EXPECT_EQ(T.FixtureTemplateItems->Count(), 0);
}

TEST_F(FixtureTemplateTest, RowsMoveBetweenTemplatesAndNamesAreFound)
{
    TFixtureTemplate *a = Template(4, 1, FourTeams());
    a->Name = QStringLiteral("Four");
    TFixtureTemplate *b = Template(2, 1, {});
    TFixtureTemplateItem *row = a->FixtureTemplateItems.First();
    // Joining b also takes the row out of a, so it is in one template's list at a time; a keeps 5
    // of its 6.
    row->SetFixtureTemplate(b);
    EXPECT_EQ(a->FixtureTemplateItems.Count(), 5);
    EXPECT_EQ(b->FixtureTemplateItems.Count(), 1);
    row->Delete();
    EXPECT_EQ(b->FixtureTemplateItems.Count(), 0);
    // The search ignores case but does not trim: a leading space is enough to miss.
    EXPECT_EQ(T.FixtureTemplates->FindName(QStringLiteral("four")), a);
    EXPECT_EQ(T.FixtureTemplates->FindName(QStringLiteral("  ")), nullptr);
    EXPECT_EQ(T.FixtureTemplates->FindName(QStringLiteral(" Four")), nullptr);

    TRoundRobinMatch pairing{1, 2};
    pairing.SwapHomeAway();
    EXPECT_EQ(pairing.Team1, 2);
    EXPECT_EQ(pairing.Team2, 1);
}

} // namespace
