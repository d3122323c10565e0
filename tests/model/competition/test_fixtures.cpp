// League fixtures: Execute on pools (planning numbers of repeated
// pairings, the numbers and leg a row gives, the play time from the dated
// round or from the home team's day and time), the fixture's items, its
// finder and delete.

#include "model/draw_fixture.h"

#include "model/competition/fixture.h"
#include "model/competition/fixture_item.h"
#include "model/competition/fixture_template.h"
#include "model/competition/fixture_template_item.h"
#include "model/vocabulary/draw_types.h"

#include <QStringList>

namespace {

// Runs fixtures against pools and checks the match cells afterwards. The tests of Execute build a
// pool, attach a fixture, add dated rounds where needed and mostly hand template rows straight in;
// one reads them from the template's stored items. A row leads by its two teams to a cell and its
// mirror, and by its round number to a dated round, whose time the home team's day and time may
// shift. The pool's Fixture must be set before Execute, as the template and the rounds are taken
// from it. The last tests cover moving, finding and deleting.
class FixtureTest : public DrawTest {
protected:
    // The template made here has no rows. It only has to exist, since Execute does nothing without
    // one, even when the test passes the rows in itself.
    TFixture *NewFixture(int id, const QString &name, bool withTemplate = true)
    {
        TFixture *f = T.Fixtures->Add();
        f->ID = id;
        f->Name = name;
        if (withTemplate)
            f->FixtureTemplate = T.FixtureTemplates->Add();
        return f;
    }
    // Rows find their date by round number: a row with round 3 gets the time of the item whose
    // Round is 3, and without such an item the match time becomes 0.
    TFixtureItem *NewRound(TFixture *f, int round, TDateTime playTime)
    {
        TFixtureItem *item = T.FixtureItems->Add();
        item->Round = round;
        item->PlayTime = playTime;
        item->SetFixture(f);
        return item;
    }
    // Wednesday 6 May 2026 at 19:30.
    static TDateTime Wednesday() { return At(6, 19, 30); }
};

} // namespace

// In the types that hold repeated meetings, a pairing moves on by the draw size: the second 2-5
// row in a pool of 6 goes to 2005 + 6 = 2011. Home and away are counted apart, so a 5-2 row goes
// to 5002 and does not advance 2-5. In types 2 and 4 the repeat lands on 2005 again.
TEST_F(FixtureTest, RowsGivePlanningNumbersOfThePairings)
{
    struct PlanningCase {
        const char *Name;
        int DrawType;
        std::vector<TFixtureTemplateRow> Rows;
        std::vector<int> Planned; // cells given the row's round, in row order
    };
    const PlanningCase cases[] = {
        {"once", 2, {{2, 5, 1, 1, 1, 0}, {3, 1, 2, 2, 1, 0}}, {2005, 3001}},
        {"the same pairing again, met once", 2, {{2, 5, 1, 1, 1, 0}, {2, 5, 2, 2, 2, 0}}, {2005, 2005}},
        {"three times", 8, {{2, 5, 1, 1, 1, 0}, {2, 5, 2, 2, 2, 0}}, {2005, 2011}},
        // The grid of a pool played three times has two repetitions: a
        // third 2-5 row names 2017, which is no cell, and is skipped.
        {"three times, a row too many",
         8,
         {{2, 5, 1, 1, 1, 0}, {2, 5, 2, 2, 2, 0}, {2, 5, 3, 3, 3, 0}},
         {2005, 2011, 0}},
        {"four times, other pairings between",
         9,
         {{2, 5, 1, 1, 1, 0}, {5, 2, 2, 2, 1, 0}, {2, 5, 3, 3, 2, 0}},
         {2005, 5002, 2011}},
        {"five times", 12, {{1, 2, 1, 1, 1, 0}, {1, 2, 2, 2, 2, 0}}, {1002, 1008}},
        {"six times", 13, {{1, 2, 1, 1, 1, 0}, {1, 2, 2, 2, 2, 0}}, {1002, 1008}},
        {"twice (home and away)", 4, {{2, 5, 1, 1, 1, 0}, {2, 5, 2, 2, 2, 0}}, {2005, 2005}},
    };
    for (const PlanningCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case needs an empty model, because a pool and a fixture with ID 1 are created anew
        // every time.
        ClearModel();
        TDraw *pool = Pool(6, c.DrawType);
        TFixture *f = NewFixture(1, QStringLiteral("League"));
        pool->Fixture = f;
        f->Execute(pool, c.Rows);
        for (size_t i = 0; i < c.Rows.size(); ++i) {
            if (c.Planned[i] == 0) {
                const int planning = c.Rows[i].Team1 * 1000 + c.Rows[i].Team2 + 2 * pool->DrawSize;
                EXPECT_EQ(Cell(pool, planning), nullptr);
                // No match may carry the skipped row's round, which also rules out that it landed
                // in some other cell.
                for (const TMatch *m : pool->Matches)
                    EXPECT_NE(m->RoundNr, c.Rows[i].Round) << m->Planning;
                continue;
            }
            const TMatch *m = Cell(pool, c.Planned[i]);
            ASSERT_NE(m, nullptr) << c.Planned[i];
            // A later row for the same cell overwrites an earlier one.
            bool last = true;
            // Where both rows name 2005, only the second is checked: the cell then holds round 2,
            // not 1.
            for (size_t j = i + 1; j < c.Rows.size(); ++j)
                last = last && c.Planned[j] != c.Planned[i];
            if (last) {
                EXPECT_EQ(m->RoundNr, c.Rows[i].Round) << c.Planned[i];
            }
        }
    }
}

TEST_F(FixtureTest, ARowSetsTheMatchAndItsMirror)
{
    TDraw *pool = Pool(6, 2);
    TFixture *f = NewFixture(1, QStringLiteral("League"));
    pool->Fixture = f;
    NewRound(f, 3, Wednesday());
    NewRound(f, 4, At(13, 19, 30));
    TMatch *match = Cell(pool, 2005);
    TMatch *mirror = Cell(pool, 5002);
    // Both flags start out the wrong way round, so the test fails unless Execute writes them.
    mirror->ReverseHomeAway = false;
    match->ReverseHomeAway = true;
    TMatch *unplanned = Cell(pool, 3004);
    unplanned->SetPlayTime(At(1, 10, 0));

    // Row values are team 1, team 2, round, match number, stage and location. Round 9 has no dated
    // item, and a pool of 6 has no cell 9001, so the last row has to be passed over.
    f->Execute(pool, {{2, 5, 3, 7, 1, 4}, {3, 4, 9, 8, 2, 0}, {9, 1, 3, 9, 1, 0}});

    for (TMatch *m : {match, mirror}) {
        EXPECT_EQ(m->PlayTime(), Wednesday());
        EXPECT_EQ(m->Stage, 1);
        EXPECT_EQ(m->matchNr, 7);
        EXPECT_EQ(m->FixtureMatchNr, 7);
        EXPECT_EQ(m->TeamLocation, 4);
        EXPECT_EQ(m->RoundNr, 3);
    }
    EXPECT_FALSE(match->ReverseHomeAway);
    EXPECT_TRUE(mirror->ReverseHomeAway);
    // A round without a dated round: the time is cleared.
    EXPECT_EQ(unplanned->PlayTime(), 0);
    EXPECT_EQ(unplanned->RoundNr, 9);
    EXPECT_EQ(unplanned->Stage, 2);
}

TEST_F(FixtureTest, ExecuteReadsTheRowsOfTheFixturesTemplateInTheirOrder)
{
    // A pool played three times: the second 2-5 row names the second
    // meeting, so the rows must come in the order they joined the template.
    TDraw *pool = Pool(6, DrawTypeRoundRobin3Times);
    TFixture *f = NewFixture(1, QStringLiteral("League"));
    pool->Fixture = f;
    NewRound(f, 1, Wednesday());
    struct {
        int Team1, Team2, Round, MatchNr, Stage, Location;
    } const items[] = {{2, 5, 1, 31, 1, 6}, {3, 4, 1, 32, 1, 0}, {2, 5, 2, 33, 2, 9}};
    int rowNr = 0;
    for (const auto &i : items) {
        TFixtureTemplateItem *item = T.FixtureTemplateItems->Add();
        item->Team1 = i.Team1;
        item->Team2 = i.Team2;
        item->Round = i.Round;
        item->matchNr = i.MatchNr;
        item->Stage = i.Stage;
        item->Location = i.Location;
        item->RowNr = ++rowNr;
        // The order of joining decides which of the two 2-5 rows counts as the first meeting.
        item->SetFixtureTemplate(f->FixtureTemplate);
    }

    const std::vector<TFixtureTemplateRow> rows = TFixture::TemplateRows(f->FixtureTemplate);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].Team1, 2);
    EXPECT_EQ(rows[2].Team2, 5);
    EXPECT_EQ(rows[2].Round, 2);
    EXPECT_EQ(rows[2].MatchNr, 33);
    EXPECT_EQ(rows[2].Stage, 2);
    EXPECT_EQ(rows[2].Location, 9);
    EXPECT_TRUE(TFixture::TemplateRows(nullptr).empty());

    // Called without a list, Execute takes the rows from the fixture's template.
    f->Execute(pool);
    const TMatch *first = Cell(pool, 2005);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->RoundNr, 1);
    EXPECT_EQ(first->matchNr, 31);
    EXPECT_EQ(first->TeamLocation, 6);
    EXPECT_EQ(first->PlayTime(), Wednesday());
    const TMatch *second = Cell(pool, 2011);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->RoundNr, 2);
    EXPECT_EQ(second->matchNr, 33);
    EXPECT_EQ(second->Stage, 2);
    EXPECT_EQ(second->TeamLocation, 9);
    EXPECT_EQ(second->PlayTime(), 0); // round 2 has no dated round
    EXPECT_EQ(Cell(pool, 3004)->matchNr, 32);
}

TEST_F(FixtureTest, PlayTimeFromTheDatedRoundOrTheHomeTeam)
{
    struct TimeCase {
        const char *Name;
        int DateSetting, TimeSetting;
        bool HomeTeam;
        int HomeDay; // Monday 1 .. Sunday 7
        TDateTime Expected;
    };
    // The date moves within the Monday to Sunday week of the round. From Wednesday the 6th, home
    // day 5 gives 6 + 5 - 3 = 8, day 1 gives 4 and day 7 gives 10; day 0 means none and keeps the
    // 6th. The home team's time counts only together with DateSetting 1, but then even for a team
    // without a day: the 6th at 20:15.
    const TimeCase cases[] = {
        {"the round's day and time", 0, 0, true, 5, At(6, 19, 30)},
        {"home team plays on Friday", 1, 0, true, 5, At(8, 19, 30)},
        {"home team plays on Monday", 1, 0, true, 1, At(4, 19, 30)},
        {"home team plays on Sunday", 1, 0, true, 7, At(10, 19, 30)},
        {"home team's day and time", 1, 1, true, 5, At(8, 20, 15)},
        {"home team's time without its day", 0, 1, true, 5, At(6, 19, 30)},
        {"no home team", 1, 1, false, 5, At(6, 19, 30)},
        {"home team without a day of its own", 1, 0, true, 0, At(6, 19, 30)},
        {"home team's time, no day of its own", 1, 1, true, 0, At(6, 20, 15)},
    };
    for (const TimeCase &c : cases) {
        SCOPED_TRACE(c.Name);
        ClearModel();
        TDraw *pool = Pool(4, 2);
        if (c.HomeTeam) {
            TPlayer *home = Place(pool, 2, QStringLiteral("Home"))->Player1();
            home->DayOfWeek = static_cast<unsigned short>(c.HomeDay);
            // Only the time of day is wanted from PlanTime; the date in 2020 must not reach the
            // match.
            home->PlanTime = EncodeDateTime(2020, 1, 1, 20, 15);
        }
        Place(pool, 3, QStringLiteral("Away"));
        TFixture *f = NewFixture(1, QStringLiteral("League"));
        f->DateSetting = c.DateSetting;
        f->TimeSetting = c.TimeSetting;
        pool->Fixture = f;
        NewRound(f, 1, Wednesday());
        f->Execute(pool, {{2, 3, 1, 1, 1, 0}});
        EXPECT_EQ(ToMSecs(Cell(pool, 2003)->PlayTime()), ToMSecs(c.Expected));
        // The mirror names team 3 first, yet team 2 remains the home team, so both cells get the
        // same time.
        EXPECT_EQ(ToMSecs(Cell(pool, 3002)->PlayTime()), ToMSecs(c.Expected));
    }
}

TEST_F(FixtureTest, TheDrawsFixtureGivesTemplateAndRoundsThisOneTheSettings)
{
    TDraw *pool = Pool(4, 2);
    Place(pool, 1, QStringLiteral("Home"))->Player1()->DayOfWeek = 5;
    TFixture *drawFixture = NewFixture(1, QStringLiteral("League"));
    NewRound(drawFixture, 1, Wednesday());
    TFixture *other = NewFixture(2, QStringLiteral("Other"));
    NewRound(other, 1, At(20, 12, 0));
    other->DateSetting = 1;
    pool->Fixture = drawFixture;
    // Run through other while the pool belongs to drawFixture. The date comes from drawFixture's
    // round on the 6th, the move to Friday from other's DateSetting, which gives the 8th at 19:30.
    // The round of other would have led to the 22nd at 12:00.
    other->Execute(pool, {{1, 2, 1, 1, 1, 0}});
    EXPECT_EQ(Cell(pool, 1002)->PlayTime(), At(8, 19, 30));
}

TEST_F(FixtureTest, NothingHappensWithoutATemplate)
{
    TDraw *pool = Pool(4, 2);
    TFixture *f = NewFixture(1, QStringLiteral("League"), false);
    NewRound(f, 1, Wednesday());
    TMatch *m = Cell(pool, 1002);
    m->SetPlayTime(At(1, 9, 0));
    m->RoundNr = 5;
    // Three ways to have nothing to do: the pool has no fixture yet, then its fixture has no
    // template, then there is no pool at all. The preset time and round must survive all three
    // calls.
    f->Execute(pool, {{1, 2, 1, 1, 1, 0}});
    pool->Fixture = f;
    f->Execute(pool, {{1, 2, 1, 1, 1, 0}});
    f->Execute(nullptr, {{1, 2, 1, 1, 1, 0}});
    EXPECT_EQ(m->PlayTime(), At(1, 9, 0));
    EXPECT_EQ(m->RoundNr, 5);
}

TEST_F(FixtureTest, ItemsFollowTheirFixture)
{
    TFixture *a = NewFixture(1, QStringLiteral("A"));
    TFixture *b = NewFixture(2, QStringLiteral("B"));
    TFixtureItem *item = NewRound(a, 1, Wednesday());
    EXPECT_EQ(a->FixtureItems.Count(), 1);
    item->SetFixture(b);
    EXPECT_EQ(a->FixtureItems.Count(), 0);
    EXPECT_EQ(b->FixtureItems.GetFixtureItem(0), item);
    // Passing null takes the item out of its fixture without joining another.
    item->SetFixture(nullptr);
    EXPECT_EQ(b->FixtureItems.Count(), 0);
}

TEST_F(FixtureTest, FindName)
{
    TFixture *alpha = NewFixture(1, QStringLiteral("Alpha"));
    // Case is ignored but spaces count, and a blank or empty name finds nothing.
    EXPECT_EQ(T.Fixtures->FindName(QStringLiteral("alpha")), alpha);
    EXPECT_EQ(T.Fixtures->FindName(QStringLiteral("  Alpha")), nullptr);
    EXPECT_EQ(T.Fixtures->FindName(QStringLiteral("   ")), nullptr);
    EXPECT_EQ(T.Fixtures->FindName(QString()), nullptr);
    EXPECT_EQ(T.Fixtures->ItemByID(1), alpha);
    EXPECT_EQ(T.Fixtures->ItemByID(0), nullptr);
}

TEST_F(FixtureTest, DeleteTakesItsRoundsAndLeavesTheDraws)
{
    QStringList log;
    // The hooks write to one shared list, so the order across rounds, draws and fixture is tested
    // and not just the counts.
    T.OnDeleteFixtureItem = [&](TFixtureItem *i) { log << QStringLiteral("delete round %1").arg(i->Round); };
    T.OnDeleteFixture = [&](TFixture *f) { log << QStringLiteral("delete fixture ") + f->Name; };
    T.OnSaveDraw = [&](TDraw *d) { log << QStringLiteral("save draw %1").arg(d->ID); };
    T.OnSaveFixture = [&](TFixture *f) { log << QStringLiteral("save fixture ") + f->Name; };
    TFixture *f = NewFixture(1, QStringLiteral("League"));
    NewRound(f, 1, Wednesday());
    NewRound(f, 2, At(13, 19, 30));
    TDraw *uses = NewDraw(5, QStringLiteral("Pool A"));
    uses->Fixture = f;
    // This draw does not use the fixture, so it must not appear in the log as saved.
    NewDraw(6, QStringLiteral("Pool B"));
    f->Save();
    f->Delete();
    EXPECT_EQ(T.Fixtures->Count(), 0);
    EXPECT_EQ(T.FixtureItems->Count(), 0);
    EXPECT_EQ(uses->Fixture, nullptr);
    // The rounds go first, then the draw is saved without its fixture, and the fixture itself
    // comes last.
    EXPECT_EQ(log, (QStringList{QStringLiteral("save fixture League"), QStringLiteral("delete round 1"),
                                QStringLiteral("delete round 2"), QStringLiteral("save draw 5"),
                                QStringLiteral("delete fixture League")}));
}
