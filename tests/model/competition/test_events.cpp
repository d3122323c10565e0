// Events: list-keeping setters, names and codes, birth-date limits, player
// checks, stages, status, persistence and the collection's look-ups and sort.

#include "model/model_fixture.h"

#include "model/competition/event_part.h"
#include "model/competition/league_scoring_format.h"
#include "model/competition/stage_entry.h"
#include "model/draws/draw_format.h"
#include "model/schedule/availability.h"
#include "model/schedule/event_schedule.h"
#include "model/schedule/event_schedule_block.h"
#include "model/schedule/event_schedule_item.h"
#include "model/tournament/tournament_information.h"
#include "model/tournament/transaction.h"

#include <QStringList>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

namespace {

// Exercises an event together with the records tied to it: leagues, stages, entries, draws,
// schedule parts and the tournament's transaction. Tests build a small model through the helpers
// here, call one operation and then look at both ends of the links, because an event and its
// partners each hold a reference to the other. Saving and deleting are observed through the
// model's callbacks, which tests replace with counters, or through the transaction's lists while a
// batch is open. Settings such as sport and organisation live on the shared model T and select the
// rules that the event applies.
class EventTest : public ModelTest {
protected:
    void SetDays(std::initializer_list<TDateTime> days)
    {
        // The old days go first, so a second call replaces the tournament's dates rather than
        // extending them.
        T.TournamentDays->Clear();
        for (TDateTime d : days)
            T.TournamentDays->Add()->Date = d;
    }
    TLeague *NewLeague(const QString &name)
    {
        TLeague *l = T.Leagues->Add();
        l->Name = name;
        return l;
    }
    TPlayer *Born(TDateTime dob, int gender = 1)
    {
        TPlayer *p = T.Players->Add();
        p->DateOfBirth = dob;
        p->Gender = gender;
        return p;
    }
    TEntry *NewEntry(TEvent *event, TPlayer *p1, TPlayer *p2 = nullptr)
    {
        TEntry *e = T.Entries->Add();
        // The event is set before the players. That write also recomputes the event's status,
        // which the status test has to allow for. The entry belongs to no stage until
        // NewStageEntry links it to one.
        e->SetEvent(event);
        e->SetPlayer1(p1);
        e->SetPlayer2(p2);
        return e;
    }
    TStageEntry *NewStageEntry(TStage *stage, TEntry *entry)
    {
        TStageEntry *se = T.StageEntries->Add();
        se->SetStage(stage);
        se->SetEntry(entry);
        return se;
    }
    QStringList StageNames(const TEvent *e)
    {
        QStringList names;
        // Gives "name:order" for the stages in list order, so one comparison covers the names,
        // their numbers and their sequence.
        for (const TStage *s : e->Stages)
            names << QStringLiteral("%1:%2").arg(s->Name).arg(s->DisplayOrder());
        return names;
    }
    QStringList EventNames()
    {
        QStringList names;
        for (const TEvent *e : *T.Events)
            names << e->Name;
        return names;
    }
    // What MinDOB returns when there is no limit: a date so late that every real date of birth
    // lies before it. MaxDOB uses 0 for the same purpose. The Defaults test compares the number
    // with EncodeDate.
    static constexpr TDateTime NoMin = 402133; // 31 December 3000
};

TEST_F(EventTest, Defaults)
{
    TEvent *e = T.Events->Add();
    EXPECT_EQ(e->ID, -1);
    EXPECT_EQ(e->EventType, 1);
    EXPECT_EQ(e->Gender, 1);
    EXPECT_TRUE(e->AllowOnlineEntry);
    EXPECT_FALSE(e->SeparateSeeding);
    EXPECT_EQ(e->Color, 0xFFFFFF);
    EXPECT_EQ(e->LastVisibleDraw, -1);
    EXPECT_EQ(e->LastVisibleRoster, -1);
    EXPECT_EQ(e->Status(), esNoRoster);
    EXPECT_EQ(NoMin, EncodeDate(3000, 12, 31));
}

TEST_F(EventTest, SettersKeepBothSidesListsInStep)
{
    TEvent *e = NewEvent(1, "E");
    TLeague *l1 = NewLeague("L1"), *l2 = NewLeague("L2");
    e->SetLeague(l1);
    // Setting the same league again must not list the event twice. Changing to another one has to
    // take it off the old league's list first.
    e->SetLeague(l1);
    EXPECT_EQ(l1->Events.Count(), 1);
    e->SetLeague(l2);
    EXPECT_EQ(l1->Events.Count(), 0);
    EXPECT_EQ(l2->Events.Count(), 1);

    TDrawFormat *f = T.DrawFormats->Add();
    e->SetDrawFormat(f);
    e->SetDrawFormat(f);
    EXPECT_EQ(f->Events.Count(), 1);
    // Null is the way to detach: the event leaves the format's list and keeps no pointer to it.
    e->SetDrawFormat(nullptr);
    EXPECT_EQ(f->Events.Count(), 0);
    EXPECT_EQ(e->DrawFormat(), nullptr);

    TEventScheduleBlock *b = T.EventScheduleBlocks->Add();
    TTournamentInformation *info = T.TournamentInformations->Add();
    TLeagueScoringFormat *lsf = T.LeagueScoringFormats->Add();
    e->SetBlock(b);
    e->SetTournamentInformation(info);
    e->SetLeagueScoringFormat(lsf);
    EXPECT_TRUE(b->Events.Contains(e));
    EXPECT_TRUE(info->Events.Contains(e));
    EXPECT_TRUE(lsf->Events.Contains(e));

    TEvent *p1 = NewEvent(2, "P1"), *p2 = NewEvent(3, "P2");
    e->SetParentEvent(p1);
    e->SetParentEvent(p2);
    EXPECT_EQ(p1->ChildEvents.Count(), 0);
    EXPECT_EQ(p2->ChildEvents.Count(), 1);
    EXPECT_EQ(p2->NumChildEvents(), 1);
}

TEST_F(EventTest, FullNameAndCodes)
{
    TEvent *e = NewEvent(1, "U14");
    EXPECT_EQ(e->FullName(), "U14");
    // A league name that equals the event's name apart from case is not put in front, so the
    // result is not "u14 U14".
    e->SetLeague(NewLeague("u14"));
    EXPECT_EQ(e->FullName(), "U14");
    e->SetLeague(NewLeague("Boys"));
    EXPECT_EQ(e->FullName(), "Boys U14");

    // Match type and icon depend on event type and gender together. Gender 0 takes the match type
    // of gender 1 but the icon of the mixed events, 6 for singles and 7 for doubles. Event type 0
    // is handled like singles, as the last row shows.
    struct Case {
        int eventType, gender, matchType, icon;
    } cases[] = {
        {1, 1, 1, 1},  {1, 2, 2, 2},   {1, 3, 1, 6},  {1, 4, 11, 1}, {1, 5, 12, 2}, {1, 6, 101, 6},
        {1, 7, 7, 6},  {1, 0, 1, 6},   {2, 1, 3, 3},  {2, 2, 4, 4},  {2, 3, 5, 5},  {2, 4, 13, 3},
        {2, 5, 14, 4}, {2, 6, 102, 7}, {2, 7, 17, 7}, {2, 0, 3, 7},  {0, 2, 2, 2},
    };
    for (const Case &c : cases) {
        e->EventType = c.eventType;
        e->Gender = c.gender;
        EXPECT_EQ(e->MatchType(), c.matchType) << c.eventType << "/" << c.gender;
        EXPECT_EQ(e->MatchTypeIconIndex(), c.icon) << c.eventType << "/" << c.gender;
    }
}

TEST_F(EventTest, BirthDateLimitsPerOrganisationAndSport)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row sets the rule, the days and the ages, then gives both limits. MinDOB comes from the
    // minimum age and is the latest birth date allowed; MaxDOB comes from the maximum age and is
    // the earliest. MinDOB is therefore the later date of the two.
    struct Case {
        const char *what;
        // These choose the rule. Sport 13 and organisation 126 go by calendar years: 2025 with
        // ages 15 to 17 gives 31 December 2010 and 1 January 2008. Organisation 31 goes by months:
        // March 2025 gives 31 March 2010 and 1 April 2007. For organisation 1 with grading 11,
        // November 2019 already counts as the next year for MinDOB, 2020 - 15 = 2005, whereas
        // organisation 104 stays at 2004.
        int sport, organization, grading;
        // Sport 1 needs both ends of the list: the first day sets MinDOB and the last one MaxDOB.
        // For 1 and 9 June 2024 with ages 10 to 12 these are 1 June 2014 and 10 June 2011, the day
        // after a thirteenth birthday would fall. An empty list, a NaN or 1e300 must lead to no
        // limits instead of a failed date conversion.
        std::vector<TDateTime> days;
        // Zero means that no age is set. Ages of 5000 and -9000 would put the birth year before
        // year 1 or beyond 9999, and count as no limit too.
        int minAge, maxAge;
        // Where the target year has no 29 February, the limit falls back to the 28th, and the day
        // after it is 1 March.
        TDateTime minDOB, maxDOB;
    } cases[] = {
        {"judo",
         13,
         0,
         0,
         {EncodeDate(2025, 3, 10), EncodeDate(2025, 3, 15)},
         15,
         17,
         EncodeDate(2010, 12, 31),
         EncodeDate(2008, 1, 1)},
        {"judo rule by organisation",
         0,
         126,
         0,
         {EncodeDate(2025, 12, 31) + 0.99999},
         15,
         17,
         EncodeDate(2010, 12, 31),
         EncodeDate(2008, 1, 1)},
        {"organisation 31, month ends",
         0,
         31,
         0,
         {EncodeDate(2025, 3, 15)},
         15,
         17,
         EncodeDate(2010, 3, 31),
         EncodeDate(2007, 4, 1)},
        {"organisation 31, December",
         0,
         31,
         0,
         {EncodeDate(2024, 12, 5)},
         10,
         10,
         EncodeDate(2014, 12, 31),
         EncodeDate(2014, 1, 1)},
        {"organisation 31, 29 February",
         0,
         31,
         0,
         {EncodeDate(2024, 2, 10)},
         1,
         1,
         EncodeDate(2023, 2, 28),
         EncodeDate(2022, 3, 1)},
        {"organisation 1, grading 11, late 2018",
         0,
         1,
         11,
         {EncodeDate(2018, 11, 15)},
         15,
         17,
         EncodeDate(2004, 12, 31),
         EncodeDate(2001, 12, 31)},
        {"organisation 1, grading 11, late 2019",
         0,
         1,
         11,
         {EncodeDate(2019, 11, 15)},
         15,
         17,
         EncodeDate(2005, 12, 31),
         EncodeDate(2001, 12, 31)},
        {"organisation 1, early in the year",
         0,
         1,
         11,
         {EncodeDate(2019, 3, 15)},
         15,
         17,
         EncodeDate(2004, 12, 31),
         EncodeDate(2001, 12, 31)},
        {"organisation 104, late 2019",
         0,
         104,
         11,
         {EncodeDate(2019, 11, 15)},
         15,
         17,
         EncodeDate(2004, 12, 31),
         EncodeDate(2001, 12, 31)},
        {"organisation 104, late 2018",
         0,
         104,
         11,
         {EncodeDate(2018, 11, 15)},
         15,
         17,
         EncodeDate(2004, 12, 31),
         EncodeDate(2001, 12, 31)},
        {"sport 1",
         1,
         0,
         0,
         {EncodeDate(2024, 6, 1), EncodeDate(2024, 6, 9)},
         10,
         12,
         EncodeDate(2014, 6, 1),
         EncodeDate(2011, 6, 10)},
        {"sport 1 on 29 February",
         1,
         0,
         0,
         {EncodeDate(2024, 2, 29)},
         10,
         10,
         EncodeDate(2014, 2, 28),
         EncodeDate(2013, 3, 1)},
        {"sport 2", 2, 0, 0, {EncodeDate(2025, 6, 10), EncodeDate(2025, 6, 12)}, 12, 12, EncodeDate(2012, 12, 31), 0},
        {"sport 0, organisation 0", 0, 0, 0, {EncodeDate(2025, 6, 10)}, 12, 12, NoMin, 0},
        {"no days", 13, 0, 0, {}, 15, 17, NoMin, 0},
        {"no ages", 13, 0, 0, {EncodeDate(2025, 3, 15)}, 0, 0, NoMin, 0},
        {"ages outside the calendar", 13, 0, 0, {EncodeDate(2025, 3, 15)}, 5000, -9000, NoMin, 0},
        {"a day that is no date", 13, 0, 0, {nan}, 15, 17, NoMin, 0},
        {"a day far outside the calendar", 13, 0, 0, {1e300}, 15, 17, NoMin, 0},
    };
    TEvent *e = NewEvent(1, "E");
    for (const Case &c : cases) {
        T.Sport = static_cast<unsigned char>(c.sport);
        T.Organization = c.organization;
        e->Grading = c.grading;
        e->MinAge = c.minAge;
        e->MaxAge = c.maxAge;
        // Rows share one event and one model, so the days of the previous row have to go; the row
        // without days depends on it.
        T.TournamentDays->Clear();
        for (TDateTime d : c.days)
            T.TournamentDays->Add()->Date = d;
        EXPECT_EQ(e->MinDOB(), c.minDOB) << c.what;
        EXPECT_EQ(e->MaxDOB(), c.maxDOB) << c.what;
    }
}

TEST_F(EventTest, CheckPlayerAgeInTheJudoWindow)
{
    T.Sport = 13;
    SetDays({EncodeDate(2025, 3, 15)});
    TEvent *e = NewEvent(1, "U18");
    e->MinAge = 15;
    e->MaxAge = 17;
    // The result is 1 for too old, -1 for too young and 0 for allowed. Both ends of the window
    // belong to it, and a time of day on the last date does not push the player out. A date of
    // birth of 0 or NaN counts as not known and passes.
    struct Case {
        TDateTime dob;
        int expected;
    } cases[] = {
        {EncodeDate(2007, 12, 31), 1},
        {EncodeDate(2008, 1, 1), 0},
        {EncodeDate(2010, 12, 31), 0},
        {EncodeDate(2010, 12, 31) + 0.9, 0},
        {EncodeDate(2011, 1, 1), -1},
        {0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(e->CheckPlayerAge(Born(c.dob)), c.expected) << c.dob;
    // With both ages at 0 there is no window, so very old and very young players pass alike.
    e->MinAge = 0;
    e->MaxAge = 0;
    EXPECT_EQ(e->CheckPlayerAge(Born(EncodeDate(1950, 1, 1))), 0);
    EXPECT_EQ(e->CheckPlayerAge(Born(EncodeDate(2024, 1, 1))), 0);
}

TEST_F(EventTest, CheckEuropeAge)
{
    T.Sport = 13;
    TEvent *e = NewEvent(1, "U14");
    e->MinAge = 12;
    e->MaxAge = 14;
    TPlayer *old = Born(EncodeDate(2000, 1, 1));
    EXPECT_EQ(e->CheckEuropeAge(old), 0); // no days
    SetDays({EncodeDate(2025, 3, 15)});
    EXPECT_EQ(e->CheckEuropeAge(old), 1);
    EXPECT_EQ(e->CheckEuropeAge(Born(0)), 1); // no date of birth counts as very old here
    // By calendar years this player is 2025 - 2014 = 11, one below the minimum of 12.
    EXPECT_EQ(e->CheckEuropeAge(Born(EncodeDate(2014, 1, 1))), -1);
    // Raising the maximum age from 14 to 16 is enough to let the same player through, although he
    // is far older than either.
    e->MaxAge = 16;
    EXPECT_EQ(e->CheckEuropeAge(old), 0);
}

TEST_F(EventTest, CheckPlayerGender)
{
    TEvent *e = NewEvent(1, "E");
    // The result names the player's gender when it does not fit: 1 for a male in event genders 2
    // and 5, 2 for a female in 1 and 4. It is 0 when it fits, for the mixed kinds 3 and 6, and for
    // a player whose gender is not set.
    struct Case {
        int player, event, expected;
    } cases[] = {
        {1, 2, 1}, {1, 5, 1}, {1, 1, 0}, {1, 3, 0}, {2, 1, 2}, {2, 4, 2}, {2, 2, 0}, {2, 6, 0}, {0, 1, 0}, {0, 2, 0},
    };
    for (const Case &c : cases) {
        e->Gender = c.event;
        EXPECT_EQ(e->CheckPlayerGender(Born(0, c.player)), c.expected) << c.player << "/" << c.event;
    }
}

TEST_F(EventTest, CheckStagesMakesTheStandardStages)
{
    TEvent *e = NewEvent(1, "E");
    int saved = 0;
    // Counts the stages written. Three are made by the first call, and the second call must find
    // them and add nothing.
    T.OnSaveStage = [&](TStage *) { ++saved; };
    TStage *main = e->CheckStages();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->StageType, 1);
    EXPECT_EQ(StageNames(e), QStringList({"Main Draw:1", "Reserve:9998", "Exclude:9999"}));
    EXPECT_EQ(saved, 3);
    EXPECT_EQ(e->CheckStages(), main);
    EXPECT_EQ(e->Stages.Count(), 3);

    TEvent *seeded = NewEvent(2, "S");
    seeded->SeparateSeeding = true;
    // A main stage without a name, made beforehand. CheckStages has to recognise it by its type,
    // leave its empty name alone and add only the stages that are missing.
    TStage *existing = T.Stages->Add();
    existing->SetEvent(seeded);
    existing->StageType = 1;
    existing->SetDisplayOrder(1);
    seeded->CheckStages();
    EXPECT_EQ(StageNames(seeded),
              QStringList({":1", "Qualifying:1", "Lucky Losers:2", "Reserve:9998", "Exclude:9999"}));
}

TEST_F(EventTest, CheckStagesOfOrganisation64InsertsAroundTheMainDraw)
{
    T.Organization = 64;
    TEvent *e = NewEvent(1, "E");
    e->CheckStages();
    // The qualifying stage goes after the main draw, the extra stage takes
    // the main draw's place; reserve and exclude stay last.
    EXPECT_EQ(StageNames(e), QStringList({"Extra:1", "Main Draw:2", "Qualifying:3", "Reserve:9998", "Exclude:9999"}));
}

TEST_F(EventTest, AddStageTypeNumbersRepeatedNames)
{
    TEvent *e = NewEvent(1, "E");
    e->CheckStages();
    EXPECT_EQ(e->AddStageType(5)->Name, "Consolation");
    EXPECT_EQ(e->AddStageType(5)->Name, "Consolation #2");
    TStage *third = e->AddStageType(5);
    EXPECT_EQ(third->Name, "Consolation #3");
    // New stages are numbered behind the main draw, 2, 3 and 4, and stay in front of the reserve
    // at 9998.
    EXPECT_EQ(third->DisplayOrder(), 4);
}

TEST_F(EventTest, GetEmptyStage)
{
    TEvent *e = NewEvent(1, "E");
    TStage *main = e->CheckStages();
    EXPECT_EQ(e->GetEmptyStage(1), main);
    // An event without a stage of the type asked for gets null, and none is made. Only when such
    // stages exist but all hold entries is a new one added, as the next lines show with "Main Draw
    // #2".
    EXPECT_EQ(e->GetEmptyStage(8), nullptr);
    NewStageEntry(main, NewEntry(e, NewPlayer(1, "P")));
    TStage *second = e->GetEmptyStage(1);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, main);
    EXPECT_EQ(second->StageType, 1);
    EXPECT_EQ(second->Name, "Main Draw #2");
}

TEST_F(EventTest, UpdateStatusFiresOnlyOnAChange)
{
    TEvent *e = NewEvent(1, "E");
    // Collects each notification, so the size of the list tells how often the status really
    // changed. Recomputing the same status must not add to it.
    std::vector<TEvent *> changed;
    T.OnEventStatusChanged = [&](TEvent *x) { changed.push_back(x); };
    TStage *main = e->CheckStages();
    e->UpdateStatus();
    EXPECT_EQ(e->Status(), esNoRoster);
    EXPECT_TRUE(changed.empty());

    NewStageEntry(main, NewEntry(e, NewPlayer(1, "A")));
    e->UpdateStatus();
    EXPECT_EQ(e->Status(), esNoDraws);
    e->UpdateStatus();
    EXPECT_EQ(changed, std::vector<TEvent *>{e});

    // A final between two entry lines, with a result.
    TDraw *d = NewDraw(1, "Main", e);
    // NewDraw does not put the draw on these lists, so the test adds it to the event and the stage
    // itself and sets the pointer back to the stage.
    e->Draws.Add(d);
    main->Draws.Add(d);
    d->Stage = main;
    TMatch *final = NewMatch(1, d, 1001);
    TMatch *line1 = NewMatch(2, d, 2001), *line2 = NewMatch(3, d, 2002);
    line1->SetEntry(NewEntry(e, NewPlayer(2, "B")));
    line2->SetEntry(NewEntry(e, NewPlayer(3, "C")));
    // The two sources make the final a match to be played. The cells of round 2 only hold entries,
    // so the single result below already means 100 percent.
    final->Source1 = line1;
    final->Source2 = line2;
    e->UpdateStatus();
    EXPECT_EQ(e->Status(), esNoSchedule);
    final->SetWinner(1);
    e->UpdateStatus();
    EXPECT_EQ(e->Status(), esFinished);
    EXPECT_EQ(e->DrawStats.Progress, 100);
    EXPECT_EQ(e->DrawStats.NumDraws, 1);
    // Entering B and C recomputed the status as well (an entry's event
    // write does), which changed it once more.
    EXPECT_EQ(changed.size(), 4u);
}

TEST_F(EventTest, ProgressRoundsHalvesToEven)
{
    // A half goes to the even neighbour: 1 of 8 is 12.5 and becomes 12, 3 of 8 is 37.5 and becomes
    // 38, 1 of 200 is 0.5 and becomes 0. No matches at all gives 0 and no division by zero.
    struct Case {
        int results, matches, progress;
    } cases[] = {{5, 20, 25}, {1, 8, 12}, {3, 8, 38}, {1, 200, 0}, {3, 200, 2}, {0, 0, 0}, {1, 3, 33}};
    for (const Case &c : cases) {
        TDrawStats s;
        s.NumResults = c.results;
        s.NumMatches = c.matches;
        s.CalculateProgress();
        EXPECT_EQ(s.Progress, c.progress) << c.results << "/" << c.matches;
    }
}

TEST_F(EventTest, CountsOfTeams)
{
    TEvent *e = NewEvent(1, "MD");
    // A doubles event, so an entry is complete only with two players.
    e->EventType = 2;
    TStage *main = e->CheckStages();
    TStage *reserve = e->Stages.ItemByStageType(9998);
    TStage *exclude = e->Stages.ItemByStageType(9999);
    TPlayer *a = NewPlayer(1, "A"), *b = NewPlayer(2, "B"), *c = NewPlayer(3, "C");
    a->WeightChecked = true;
    NewStageEntry(main, NewEntry(e, a, b));
    NewEntry(e, c); // incomplete
    // One player only, but in the reserve: it is counted there and not among the incomplete teams.
    // In the same way the full pair in the exclude stage is not a complete team.
    NewStageEntry(reserve, NewEntry(e, b));
    NewStageEntry(exclude, NewEntry(e, a, c));
    EXPECT_EQ(e->NumEntries(), 4);
    EXPECT_EQ(e->NumCompleteTeams(), 1);
    EXPECT_EQ(e->NumIncompleteTeams(), 1);
    EXPECT_EQ(e->NumReserveTeams(), 1);
    EXPECT_EQ(e->NumExcludeTeams(), 1);
    // The main entry and the excluded one both contain the checked player a. One checked player is
    // enough, and the stage does not matter.
    EXPECT_EQ(e->NumWeightChecked(), 2);
    EXPECT_EQ(e->NumDirectAcceptanceTeams(), 0);
    // With this calculation type the weigh-in matters: the team of a and b, neither of them
    // checked now, is no longer counted as complete.
    T.JudoCalculationType = 1;
    a->WeightChecked = false;
    EXPECT_EQ(e->NumCompleteTeams(), 0);
}

TEST_F(EventTest, Top8AVGRankWithoutRankedPlayersCount)
{
    TEvent *e = NewEvent(1, "E");
    EXPECT_EQ(e->Top8AVGRank(), 0);
    // A missing player counts with the number of ranked players, so the average is 8 * 40 / 8 =
    // 40. With no ranked players known it is 0.
    e->NumRanked = 40;
    EXPECT_EQ(e->Top8AVGRank(), 40); // all eight missing
    EXPECT_EQ(e->Top4AVGRating(), 0);
}

TEST_F(EventTest, JudoStartTimeIsTheEarliestScheduledPart)
{
    TEvent *e = NewEvent(1, "E");
    EXPECT_EQ(e->JudoStartTime(), 0);
    // Builds the whole chain that leads to a start: part, schedule item, block, schedule and
    // tournament day. The day gives the date and the item the time, and JudoStartTime has to join
    // the two.
    auto part = [&](TDateTime day, TDateTime time) {
        TTournamentDay *d = T.TournamentDays->Add();
        d->Date = day;
        TEventSchedule *schedule = T.EventSchedules->Add();
        schedule->TournamentDay = d;
        TEventScheduleBlock *block = T.EventScheduleBlocks->Add();
        block->SetEventSchedule(schedule);
        TEventScheduleItem *item = T.EventScheduleItems->Add();
        item->SetBlock(block);
        item->StartTime = time;
        TEventPart *p = T.EventParts->Add();
        p->SetEvent(e);
        p->SetEventScheduleItem(item);
    };
    // The parts are added out of order, so taking the first would be wrong. 14 March is the
    // earliest day but has no time and is passed over, which leaves 15 March at 14:30.
    part(EncodeDate(2025, 3, 16), EncodeTime(9, 0));
    part(EncodeDate(2025, 3, 15), EncodeTime(14, 30));
    part(EncodeDate(2025, 3, 14), 0); // no start time
    // A part without a schedule item must be skipped and not followed into a null pointer.
    TEventPart *unscheduled = T.EventParts->Add();
    unscheduled->SetEvent(e);
    EXPECT_DOUBLE_EQ(e->JudoStartTime(), EncodeDateTime(2025, 3, 15, 14, 30));
}

TEST_F(EventTest, AsXMLEscapesTheNames)
{
    TEvent *e = NewEvent(7, "Boys & \"Girls\" <18>");
    TStage *s = T.Stages->Add();
    s->ID = 3;
    s->Name = "A&B";
    s->StageType = 1;
    s->SetEvent(e);
    QStringList xml;
    e->AsXML(xml);
    // Markup characters and quotes in names must come out as entities, or the attribute would end
    // early. The sections for entries and draws are written even when they are empty.
    EXPECT_EQ(xml, QStringList({
                       "  <EVENT ID=\"7\" NAME=\"Boys &amp; &quot;Girls&quot; &lt;18&gt;\">",
                       "  <STAGES>",
                       "  <STAGE ID=\"3\" NAME=\"A&amp;B\" STAGETYPE=\"1\" />",
                       "  </STAGES>",
                       "  <ENTRIES>",
                       "  </ENTRIES>",
                       "<DRAWS>",
                       "</DRAWS>",
                       "  </EVENT>",
                   }));
}

TEST_F(EventTest, AsXMLNamesWithTabsAndLineBreaksReadBackWhole)
{
    const QString eventName = "Boys\tU18\r\nday 1\n";
    // The %3 guards against names being filled in through a chain of arg calls: a placeholder
    // inside an inserted name would be replaced by the next value.
    const QString stageName = "Main %3\tdraw\r";
    TEvent *e = NewEvent(7, eventName);
    TStage *s = T.Stages->Add();
    s->ID = 3;
    s->Name = stageName;
    s->StageType = 1;
    s->SetEvent(e);
    QStringList xml;
    e->AsXML(xml);
    // A conforming reader turns a raw tab or line break in a value into a
    // blank; the references come back as the characters.
    QXmlStreamReader reader(xml.join(QStringLiteral("\r\n")));
    // Collects the NAME attributes in document order, so the event's name comes before that of its
    // stage.
    QStringList names;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.attributes().hasAttribute("NAME"))
            names << reader.attributes().value("NAME").toString();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(names, QStringList({eventName, stageName}));
}

TEST_F(EventTest, SaveFiresOnSaveEvent)
{
    TEvent *e = NewEvent(1, "E");
    int saved = 0;
    // Counts only a call that passes this very event.
    T.OnSaveEvent = [&](TEvent *x) { saved += x == e; };
    e->Save();
    EXPECT_EQ(saved, 1);
}

TEST_F(EventTest, SaveAndDeleteInsideTheBatch)
{
    TEvent *e = NewEvent(7, "E");
    TEvent *other = NewEvent(8, "Other");
    TStage *main = e->CheckStages();
    TStageEntry *se = NewStageEntry(main, NewEntry(e, NewPlayer(1, "A")));
    e->Entries.Clear(); // deletable; the entry is not the point here
    // One counter serves all four callbacks. It has to stay at 0, since an open batch collects the
    // work and does not report it.
    int fired = 0;
    T.OnSaveEvent = [&](TEvent *) { ++fired; };
    T.OnDeleteEvent = [&](TEvent *) { ++fired; };
    T.OnDeleteStage = [&](TStage *) { ++fired; };
    T.OnDeleteStageEntry = [&](TStageEntry *) { ++fired; };
    TDravoTransaction &batch = *T.Transaction;
    batch.BeginTransaction();
    e->Save();
    other->Save();
    e->Save();
    EXPECT_EQ(batch.EventListSave.Count(), 3); // saved twice, listed twice
    main->Save();
    // IDs are given only now, just before the deletion, because the delete lists keep numbers: the
    // records themselves are gone by then.
    const int seID = se->ID = 71;
    for (int i = 0; i < e->Stages.Count(); ++i)
        e->Stages.GetStage(i)->ID = 60 + i;
    e->Delete();
    EXPECT_EQ(batch.EventListDelete, std::vector<int>{7});
    // The deleted event left the save list wherever it stood there: no
    // pointer to a freed record stays collected.
    EXPECT_EQ(batch.EventListSave.Count(), 1);
    EXPECT_EQ(batch.EventListSave.Items(0), other);
    EXPECT_EQ(batch.StageListDelete, (std::vector<int>{60, 61, 62}));
    // The main stage had been saved into the batch, so its deletion must take it off this list as
    // well.
    EXPECT_EQ(batch.StageListSave.Count(), 0);
    EXPECT_EQ(batch.StageEntryListDelete, std::vector<int>{seID});
    EXPECT_EQ(fired, 0);
    // The record leaves the model at once; only the report of it waits for the batch.
    EXPECT_EQ(T.Events->Count(), 1);
    // The lists are emptied before the commit, so that ending the batch has nothing left to carry
    // out.
    batch.ClearLists();
    batch.Commit();
}

TEST_F(EventTest, DeleteTakesTheEventOffEverything)
{
    TEvent *parent = NewEvent(1, "Parent");
    TEvent *e = NewEvent(2, "E");
    TEvent *child = NewEvent(3, "Child");
    e->SetParentEvent(parent);
    child->SetParentEvent(e);
    TLeague *league = NewLeague("L");
    e->SetLeague(league);
    TEventScheduleBlock *block = T.EventScheduleBlocks->Add();
    e->SetBlock(block);
    e->CheckStages();
    TEventPart *part = T.EventParts->Add();
    part->SetEvent(e);
    TAvailability *a = T.Availabilities->Add();
    a->ID = 44;
    e->Availability.Add(a);

    std::vector<TEvent *> deleted;
    int stagesDeleted = 0, partsDeleted = 0, availabilitiesDeleted = 0;
    T.OnDeleteEvent = [&](TEvent *x) { deleted.push_back(x); };
    T.OnDeleteStage = [&](TStage *) { ++stagesDeleted; };
    T.OnDeleteEventPart = [&](TEventPart *) { ++partsDeleted; };
    T.OnDeleteAvailability = [&](TAvailability *) { ++availabilitiesDeleted; };
    // The event has no entries, which is what allows it to be deleted despite its stages, part and
    // links.
    ASSERT_TRUE(e->CanDelete());
    e->Delete();

    // Only the pointer's value is compared. After Delete the event itself must not be read.
    EXPECT_EQ(deleted, std::vector<TEvent *>{e});
    EXPECT_EQ(EventNames(), QStringList({"Parent", "Child"}));
    // The child event outlives its parent and loses the link, whereas stages, parts and
    // availabilities are deleted along with the event.
    EXPECT_EQ(child->ParentEvent(), nullptr);
    EXPECT_EQ(parent->ChildEvents.Count(), 0);
    EXPECT_EQ(league->Events.Count(), 0);
    EXPECT_EQ(block->Events.Count(), 0);
    EXPECT_EQ(stagesDeleted, 3);
    EXPECT_EQ(T.Stages->Count(), 0);
    EXPECT_EQ(partsDeleted, 1);
    EXPECT_EQ(T.EventParts->Count(), 0);
    EXPECT_EQ(availabilitiesDeleted, 1);
    EXPECT_EQ(T.Availabilities->Count(), 0);
}

TEST_F(EventTest, MergeToMovesEntriesAndDraws)
{
    TEvent *from = NewEvent(1, "From");
    TEvent *to = NewEvent(2, "To");
    to->CheckStages();
    TPlayer *a = NewPlayer(1, "A"), *b = NewPlayer(2, "B"), *c = NewPlayer(3, "C");
    // The same pair as in the entry below, with the players the other way round. The merge has to
    // see the two as one team, keep this entry and delete the other.
    TEntry *kept = NewEntry(to, b, a);
    TEntry *same = NewEntry(from, a, b);
    TEntry *other = NewEntry(from, c);
    TDraw *d = NewDraw(5, "Main", from);
    from->Draws.Add(d);
    TMatch *line = NewMatch(10, d, 2001);
    line->SetEntry(same);

    int matchesSaved = 0, entriesDeleted = 0, drawsSaved = 0;
    T.OnSaveMatch = [&](TMatch *) { ++matchesSaved; };
    T.OnDeleteEntry = [&](TEntry *) { ++entriesDeleted; };
    T.OnSaveDraw = [&](TDraw *) { ++drawsSaved; };
    from->MergeTo(to);

    // The match that held the deleted entry now points to the kept one and is saved for that
    // reason; otherwise it would refer to a record that is gone.
    EXPECT_EQ(line->Entry(), kept);
    EXPECT_EQ(matchesSaved, 1);
    EXPECT_EQ(entriesDeleted, 1);
    EXPECT_EQ(T.Entries->IndexOf(same), -1);
    EXPECT_EQ(other->Event(), to);
    EXPECT_EQ(to->Entries.Count(), 2);
    EXPECT_EQ(a->Entries.Count(), 1);
    EXPECT_EQ(d->Event, to);
    EXPECT_TRUE(to->Draws.Contains(d));
    EXPECT_EQ(drawsSaved, 1);
    EXPECT_EQ(EventNames(), QStringList({"To"}));

    // Merging an event into itself must do nothing. Carrying on would end with the event being
    // deleted.
    to->MergeTo(to);
    EXPECT_EQ(EventNames(), QStringList({"To"}));
}

TEST_F(EventTest, MergeToMovesTheDrawsIntoTheNewStagesLists)
{
    TEvent *from = NewEvent(1, "From");
    TEvent *to = NewEvent(2, "To");
    TStage *oldMain = from->CheckStages();
    TStage *newMain = to->CheckStages();
    ASSERT_NE(oldMain, nullptr);
    ASSERT_NE(newMain, nullptr);
    ASSERT_EQ(oldMain->StageType, newMain->StageType);
    TDraw *d = NewDraw(5, "Main");
    // Linked through the setters, so the draw stands on the lists of the old event and the old
    // stage. The merge must move it to the new event's stage of the same type.
    d->SetEvent(from);
    d->SetStage(oldMain);
    from->MergeTo(to);
    EXPECT_EQ(d->Event, to);
    EXPECT_EQ(to->Draws.Count(), 1);
    EXPECT_EQ(d->Stage, newMain);
    EXPECT_TRUE(newMain->Draws.Contains(d));
}

TEST_F(EventTest, LookUps)
{
    TLeague *boys = NewLeague("Boys");
    TEvent *u14 = NewEvent(1, "U14");
    TEvent *boysU14 = NewEvent(2, "U14");
    boysU14->SetLeague(boys);
    boysU14->ForeignID = "F-2";
    EXPECT_EQ(T.Events->ItemByID(2), boysU14);
    EXPECT_EQ(T.Events->ItemByID(0), nullptr);
    // Two events bear this name; the first in the list is returned, and case does not matter.
    EXPECT_EQ(T.Events->ItemByName("u14"), u14);
    EXPECT_EQ(T.Events->ItemByForeignID("f-2"), boysU14);
    // A blank foreign ID finds nothing, even though there are events whose own foreign ID was
    // never set.
    EXPECT_EQ(T.Events->ItemByForeignID(" "), nullptr);
    EXPECT_EQ(T.Events->ItemByLeagueName(" boys ", "u14"), boysU14);
    // An empty league name asks for the event that has no league, not for any event of that name.
    EXPECT_EQ(T.Events->ItemByLeagueName("", "U14"), u14);
    EXPECT_EQ(T.Events->ItemByLeagueName("Girls", "U14"), nullptr);
    EXPECT_EQ(T.Events->IndexOf(boysU14), 1);

    TEvent *xd = NewEvent(3, "XD");
    xd->Gender = 3;
    xd->EventType = 2;
    TEvent *bs = NewEvent(4, "BS");
    bs->Gender = 4;
    TEvent *ws = NewEvent(5, "WS");
    ws->Gender = 2;
    // For a doubles event and a player's gender this finds the matching singles event. With 0 the
    // mixed event gets null, as there is no singles event of gender 3, while the singles event of
    // gender 4 gets itself.
    EXPECT_EQ(T.Events->FindSinglesEvent(xd, 1), u14);
    EXPECT_EQ(T.Events->FindSinglesEvent(xd, 2), ws);
    EXPECT_EQ(T.Events->FindSinglesEvent(xd, 0), nullptr);
    EXPECT_EQ(T.Events->FindSinglesEvent(bs, 0), bs);
}

TEST_F(EventTest, SortPutsParentsBeforeChildren)
{
    // The last argument is the sort order. "a" and "B" share 2, so their names decide, without
    // regard to case.
    TEvent *child = NewEvent(1, "Child", 0);
    TEvent *b = NewEvent(2, "B", 2);
    TEvent *parent = NewEvent(3, "Parent", 5);
    TEvent *a = NewEvent(4, "a", 2);
    child->SetParentEvent(parent);
    T.Events->Sort();
    // The exchange sort's pairwise rule: the child follows its parent even
    // though its own SortOrder is the lowest.
    EXPECT_EQ(EventNames(), QStringList({"a", "Parent", "Child", "B"}));
    // The descending order is the exact reverse, so the child then stands before its parent.
    T.Events->Sort(true);
    EXPECT_EQ(EventNames(), QStringList({"B", "Child", "Parent", "a"}));

    // A higher tournament information ID sorts first; children follow
    // their parent's record.
    TTournamentInformation *low = T.TournamentInformations->Add(), *high = T.TournamentInformations->Add();
    low->ID = 1;
    high->ID = 2;
    parent->SetTournamentInformation(high);
    a->SetTournamentInformation(low);
    b->SetTournamentInformation(low);
    T.Events->Sort();
    EXPECT_EQ(EventNames(), QStringList({"Parent", "Child", "a", "B"}));
}

TEST_F(EventTest, MoveUpAndDownRenumberAndSaveTheChanged)
{
    NewEvent(1, "A", 0);
    NewEvent(2, "B", 1);
    NewEvent(3, "C", 2);
    int saved = 0;
    T.OnSaveEvent = [&](TEvent *) { ++saved; };
    // The first cannot go up and the last cannot go down; neither attempt may save anything.
    T.Events->MoveUp(T.Events->Items(0));
    T.Events->MoveDown(T.Events->Items(2));
    EXPECT_EQ(saved, 0);
    // C changes places with B. Both get a new sort order and are saved, while A keeps 0 and is
    // not, so there are two saves.
    T.Events->MoveUp(T.Events->Items(2));
    EXPECT_EQ(EventNames(), QStringList({"A", "C", "B"}));
    EXPECT_EQ(saved, 2);
    EXPECT_EQ(T.Events->Items(1)->SortOrder, 1);
    EXPECT_EQ(T.Events->Items(2)->SortOrder, 2);
}

TEST_F(EventTest, ITFDrawSizeDefaults)
{
    TEvent *e = NewEvent(1, "WD");
    e->Gender = 2;
    e->EventType = 2;
    e->InitITFDrawSize();
    EXPECT_EQ(e->MainDrawSize, 16);
    EXPECT_EQ(e->QualDrawSize, 4);
    EXPECT_EQ(e->QualEndSize, 2);
    e->EventType = 1;
    // Set to 0 so that the 4 below can only come from the second call. The prize money is read
    // from the women's information because the event's gender is 2.
    e->QualEndSize = 0;
    TTournamentInformation *women = T.TournamentInformations->Add();
    women->SetPrizeMoney(50000);
    T.WomensInformation = women;
    e->InitITFDrawSize();
    EXPECT_EQ(e->QualEndSize, 4);
}

} // namespace
