// The tournament root: defaults, Clear, status counters, entry status sets,
// is-playing marks, entry fees and the setters with side effects.

#include "model/model_fixture.h"

#include "model/competition/entry_form_item.h"
#include "model/competition/player_entry_form_item.h"
#include "model/draws/sub_match.h"
#include "model/tournament/classify_batch.h"
#include "model/tournament/transaction.h"
#include "model/vocabulary/rule.h"
#include "model/vocabulary/stat.h"

// Every collection's record type, for filling each collection once.
#include "model/competition/event_info.h"
#include "model/competition/event_part.h"
#include "model/competition/event_prize_money.h"
#include "model/competition/event_statistic.h"
#include "model/competition/event_sub_match.h"
#include "model/competition/fixture.h"
#include "model/competition/fixture_item.h"
#include "model/competition/fixture_template.h"
#include "model/competition/fixture_template_item.h"
#include "model/competition/league_scoring_format.h"
#include "model/competition/league_scoring_format_item.h"
#include "model/competition/link.h"
#include "model/competition/online_entry.h"
#include "model/competition/replacement.h"
#include "model/competition/scoring_format.h"
#include "model/competition/seeding_rule.h"
#include "model/competition/seeding_rule_item.h"
#include "model/competition/stage_entry.h"
#include "model/competition/withdrawal.h"
#include "model/draws/code_violation.h"
#include "model/draws/draw_format.h"
#include "model/draws/draw_format_item.h"
#include "model/draws/match_official.h"
#include "model/draws/match_warning.h"
#include "model/people/club.h"
#include "model/people/country.h"
#include "model/people/district.h"
#include "model/people/official.h"
#include "model/people/official_function.h"
#include "model/people/para_class.h"
#include "model/people/payment.h"
#include "model/people/player_check.h"
#include "model/people/player_level.h"
#include "model/people/player_level_entry.h"
#include "model/people/player_prize_money.h"
#include "model/people/player_utr.h"
#include "model/people/player_wtn.h"
#include "model/people/ranking_category.h"
#include "model/people/ranking_entry.h"
#include "model/people/rating_entry.h"
#include "model/people/rating_section.h"
#include "model/people/team_player.h"
#include "model/schedule/availability.h"
#include "model/schedule/court_type.h"
#include "model/schedule/daily_match_data.h"
#include "model/schedule/event_schedule.h"
#include "model/schedule/event_schedule_block.h"
#include "model/schedule/event_schedule_item.h"
#include "model/schedule/location_capacity.h"
#include "model/schedule/tournament_schedule.h"
#include "model/schedule/tournament_time.h"
#include "model/tournament/income.h"
#include "model/tournament/mail_template.h"
#include "model/tournament/message_match.h"
#include "model/tournament/note.h"
#include "model/tournament/tournament_file.h"
#include "model/tournament/tournament_information.h"
#include "model/tournament/tournament_message.h"
#include "model/vocabulary/report_column.h"

#include <set>

class TournamentTest : public ModelTest {};

TEST_F(TournamentTest, FreshTournamentDefaults)
{
    // One table holds counts, switches, enums, sort orders and raw currency: each value is widened
    // to long long, and a pointer check becomes 1 or 0 by comparing with nullptr first.
    struct Setting {
        const char *Name;
        long long Value;
        long long Expected;
    } settings[] = {
        {"Rules", T.Rules->Count(), 25},
        {"Stats", T.Stats->Count(), 28},
        {"NumSets", T.NumSets, 5},
        {"DefaultScore", T.DefaultScore, 0},
        {"PointsMatchWon", T.PointsMatchWon, 3},
        {"PointsMatchLost", T.PointsMatchLost, 0},
        {"PointsMatchDraw", T.PointsMatchDraw, 1},
        {"PointsSubMatchWon", T.PointsSubMatchWon, 2},
        {"PointsSubMatchLost", T.PointsSubMatchLost, 0},
        {"PointsSubMatchDraw", T.PointsSubMatchDraw, 1},
        {"PointsSetWon1", T.PointsSetWon1, 2},
        {"PointsSetWon2", T.PointsSetWon2, 2},
        {"PointsSetWon3", T.PointsSetWon3, 2},
        {"PointsSetLost1", T.PointsSetLost1, 0},
        {"PointsSetLost2", T.PointsSetLost2, 0},
        {"PointsSetLost3", T.PointsSetLost3, 0},
        {"PointsSetDraw", T.PointsSetDraw, 1},
        {"PlayerBreakTime", T.PlayerBreakTime, 30},
        {"OOPExtra", T.OOPExtra, 1},
        {"PlayersPerCoach", T.PlayersPerCoach, 5},
        {"MaxCoaches", T.MaxCoaches, 5},
        {"ShowPartnersAlpha", T.ShowPartnersAlpha(), 1},
        {"ShowWomenFirst", T.ShowWomenFirst(), 0},
        {"UseDoublesLevel", T.UseDoublesLevel, 1},
        {"UseMixedLevel", T.UseMixedLevel, 0},
        {"UseDoublesRating", T.UseDoublesRating, 1},
        {"UseMixedRating", T.UseMixedRating, 0},
        {"RatingLowToHigh", T.RatingLowToHigh, 0},
        {"UseDoublesRanking", T.UseDoublesRanking, 1},
        {"UseMixedRanking", T.UseMixedRanking, 0},
        {"UseGenderLessRanking", T.UseGenderLessRanking, 0},
        {"UseSeniorMixedRanking", T.UseSeniorMixedRanking, 0},
        {"Sport", T.Sport, 0},
        {"TournamentType", T.TournamentType, ttRacquet},
        {"FeeType", T.FeeType, 0},
        {"Fee1", T.Fee1.Raw(), 0},
        {"CourtAvailability", T.CourtAvailability, 0},
        {"StatusUpdate1", T.StatusUpdate1, 0},
        {"NumResultsAutoPublished", T.NumResultsAutoPublished(), 0},
        {"NumDrawsChanged", T.NumDrawsChanged(), 0},
        {"Active", T.Active, 0},
        {"State empty", T.State.IsEmpty(), 1},
        {"Show0_0", T.Show0_0, 0},
        {"BalanceHomeAway", T.BalanceHomeAway(), 0},
        {"IsUpdating", T.IsUpdating(), 0},
        {"ScheduledMatches sort", T.ScheduledMatches.MatchSort, msTimeMatchOrder},
        {"FilteredScheduledMatches sort", T.FilteredScheduledMatches.MatchSort, msTimeMatchOrder},
        {"UnscheduledMatches sort", T.UnscheduledMatches.MatchSort, msTime},
        {"FinishedMatches sort", T.FinishedMatches.MatchSort, msTime},
        {"FilteredUnscheduledMatches sort", T.FilteredUnscheduledMatches.MatchSort, msTime},
        {"FilteredFinishedMatches sort", T.FilteredFinishedMatches.MatchSort, msTime},
        {"Matches", T.Matches->Count(), 0},
        {"RuleList", T.RuleList.Count(), 0},
        {"StatList", T.StatList.Count(), 0},
        {"LogoPicture empty", T.LogoPicture.IsEmpty(), 1},
        {"no location filter", T.LocationFilter() == nullptr, 1},
        {"no transaction", T.Transaction->InTransaction(), 0},
        {"no classify batch", T.ClassifyBatch->InTransaction(), 0},
    };
    for (const Setting &s : settings)
        EXPECT_EQ(s.Value, s.Expected) << s.Name;

    // The vocabularies in creation order.
    EXPECT_EQ(T.Rules->Items(0)->RuleID, 1);
    EXPECT_EQ(T.Rules->Items(0)->Caption, "Match-Points");
    EXPECT_TRUE(T.Rules->Items(0)->Active);
    // A position is not an ID: the last of the 25 rules stands at index 24 but has RuleID 26, and
    // ID 20 does not exist. Code that wants a certain rule has to go through ItemByID.
    EXPECT_EQ(T.Rules->Items(24)->RuleID, 26);
    EXPECT_FALSE(T.Rules->Items(24)->Active);
    EXPECT_EQ(T.Rules->ItemByID(20), nullptr);
    const TStat *sets = T.Stats->ItemByID(51);
    ASSERT_NE(sets, nullptr);
    EXPECT_EQ(sets->Columns, 3);
    EXPECT_EQ(sets->Width, 70);
    EXPECT_EQ(sets->StatIDLeft, 7);
    EXPECT_EQ(sets->StatIDRight, 8);
    EXPECT_EQ(T.Stats->ItemByID(2)->Width, 45);
    EXPECT_EQ(T.Stats->ItemByID(3)->Width, 30);
    EXPECT_EQ(T.Stats->Items(27)->StatID, 55);
    EXPECT_EQ(T.Matches->Tournament(), &T);
}

TEST_F(TournamentTest, ClearEmptiesEveryCollectionWithoutDeleteEvents)
{
    int deletes = 0;
// The .def file lists the events by record type, and this expansion hangs the same counter on each
// delete event, so a delete announced for one of those types is counted. The save event and the
// kind are not used here.
#define FX_RECORD_EVENTS(SaveEvent, DeleteEvent, Type, Kind) T.DeleteEvent = [&](Type *) { ++deletes; };
#include "model/tournament/tournament_events.def"
#undef FX_RECORD_EVENTS

    // One record in every collection.
#define FX_COLLECTION(Name, Type) T.Name->Add();
#define FX_REPORT_COLLECTION(Name, Type) T.Name->Add();
// Vocabularies get no extra record here and are left out of the check below: Rules and Stats are
// filled on creation, and Clear must leave them at 25 and 28.
#define FX_VOCABULARY(Name, Type)
#include "model/tournament/tournament_collections.def"
#undef FX_COLLECTION
#undef FX_REPORT_COLLECTION
#undef FX_VOCABULARY

    TMatch *m = NewMatch(5, nullptr);
    TLocation *location = NewLocation(1, "Hall");
    TCourt *court = NewCourt(1, "1", location);
    m->SetCourt(court);
    m->SetPlayTime(At(1, 10, 0));
    T.ScheduledMatches.Add(m);
    T.FilteredScheduledMatches.Add(m);
    T.FinishedMatches.Add(m);
    T.PlayersList.Add(T.Players->Items(0));
    T.TeamsList.Add(T.Teams->Items(0));
    T.Transaction->MatchListSave.Add(m);
    T.Transaction->PlayerListSave.Add(T.Players->Items(0));
    T.Transaction->MatchListDelete.push_back(5);
    T.ClassifyBatch->MatchListSave.Add(m);
    // The filters and the current information point at records that Clear removes, so it has to
    // set them back to null.
    T.SetLocationFilter(location);
    T.SetCourtFilter(court);
    T.SetDrawFilter(m->Draw());
    T.TournamentInformation = T.TournamentInformations->Items(0);

    // Settings that Clear keeps.
    T.Sport = 13;
    // Chosen to differ from the default of 3, as 13 does from the default Sport 0: a Clear that
    // put the defaults back would be noticed.
    T.PointsMatchWon = 7;
    T.Fee1 = Currency::FromInt(12);
    T.PointsName = "Points";
    T.RuleList.Add(T.Rules->Items(0));
    T.StatusUpdate1 = 4;
    T.StatusUpdate2 = 2;
    int statusChanged = 0;
    T.OnTournamentStatusChanged = [&] { ++statusChanged; };

    ClearModel();

    std::vector<std::string> notEmpty;
#define FX_COLLECTION(Name, Type)                                                                                      \
    if (T.Name->Count() != 0)                                                                                          \
        notEmpty.push_back(#Name);
// Handing over to FX_COLLECTION works because a macro is expanded where it is used, inside the
// .def file, while both are still defined.
#define FX_REPORT_COLLECTION(Name, Type) FX_COLLECTION(Name, Type)
#define FX_VOCABULARY(Name, Type)
#include "model/tournament/tournament_collections.def"
#undef FX_COLLECTION
#undef FX_REPORT_COLLECTION
#undef FX_VOCABULARY
    // The message is built on failure only, so front() is not called on an empty vector.
    EXPECT_TRUE(notEmpty.empty()) << notEmpty.front();
    EXPECT_EQ(deletes, 0);
    for (const TMatchList *l : {&T.ScheduledMatches, &T.UnscheduledMatches, &T.FinishedMatches,
                                &T.FilteredScheduledMatches, &T.FilteredUnscheduledMatches, &T.FilteredFinishedMatches,
                                &T.Transaction->MatchListSave, &T.ClassifyBatch->MatchListSave})
        EXPECT_EQ(l->Count(), 0);
    EXPECT_EQ(T.PlayersList.Count(), 0);
    EXPECT_EQ(T.TeamsList.Count(), 0);
    EXPECT_EQ(T.Transaction->PlayerListSave.Count(), 0);
    EXPECT_TRUE(T.Transaction->MatchListDelete.empty());
    EXPECT_EQ(T.LocationFilter(), nullptr);
    EXPECT_EQ(T.CourtFilter(), nullptr);
    EXPECT_EQ(T.DrawFilter(), nullptr);
    EXPECT_EQ(T.TournamentInformation, nullptr);

    EXPECT_EQ(T.Sport, 13);
    EXPECT_EQ(T.PointsMatchWon, 7);
    EXPECT_EQ(T.Fee1, Currency::FromInt(12));
    EXPECT_EQ(T.PointsName, "Points");
    EXPECT_EQ(T.Rules->Count(), 25);
    EXPECT_EQ(T.Stats->Count(), 28);
    EXPECT_EQ(T.RuleList.Count(), 1);
    // The status is reset last.
    EXPECT_EQ(T.StatusUpdate1, 0);
    EXPECT_EQ(T.StatusUpdate2, 0);
    // One announcement for the whole of Clear, not one for each counter that went back to zero.
    EXPECT_EQ(statusChanged, 1);
}

TEST_F(TournamentTest, StatusUpdatesAreHeldWhileUpdating)
{
    int changed = 0;
    std::vector<int> values;
    T.OnTournamentStatusChanged = [&] { ++changed; };
    T.OnTournamentValueChanged = [&](int id) { values.push_back(id); };
    TMatch *m = NewMatch(1, nullptr); // before opening: adding a draw reports itself
    T.State.Include(tsOpen);

    // Calls between BeginUpdate and EndUpdate are dropped and not caught up later: the four here
    // leave no trace, and the total of 4 further down comes from the four calls made after
    // EndUpdate.
    T.BeginUpdate();
    T.UpdateStatus(202, m);
    T.UpdateStatus(201, m->Draw());
    // The cast picks the sub-match overload; a bare nullptr would leave the compiler undecided
    // between the pointer overloads.
    T.UpdateStatus(0, static_cast<TSubMatch *>(nullptr));
    T.ResetStatus();
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(T.StatusUpdate1, 0);
    EXPECT_EQ(T.NumDrawsChanged(), 0);
    T.EndUpdate();

    // Code 202 with a match raises StatusUpdate1 from 0 to 1, while code 201 with a draw raises
    // NumDrawsChanged.
    T.UpdateStatus(202, m);
    T.UpdateStatus(90, m); // counts nothing
    EXPECT_EQ(T.StatusUpdate1, 1);
    T.UpdateStatus(201, m->Draw());
    EXPECT_EQ(T.NumDrawsChanged(), 1);
    T.UpdateStatus(5, static_cast<TSubMatch *>(nullptr));
    // Each of the four calls since EndUpdate announces a status change, also code 90, which counts
    // nothing, and the call without a sub-match.
    EXPECT_EQ(changed, 4);
    // The draw counter reports itself as value 2; StatusUpdate1 changed as well but sends no
    // value.
    EXPECT_EQ(values, std::vector<int>{2});

    m->SetLivescore(1); // a live-score change reports itself
    EXPECT_EQ(changed, 5);

    // Value changes only fire for an open tournament.
    T.State.Exclude(tsOpen);
    // The number does change from 0 to 3 here, yet the closed tournament sends nothing. The next
    // step to 4 is reported as value 1, behind the 2 from the draw counter.
    T.SetNumResultsAutoPublished(3);
    T.State.Include(tsOpen);
    T.SetNumResultsAutoPublished(4);
    EXPECT_EQ(values, (std::vector<int>{2, 1}));
    EXPECT_EQ(T.NumResultsAutoPublished(), 4);

    T.ResetStatus();
    EXPECT_EQ(T.StatusUpdate1, 0);
    EXPECT_EQ(changed, 6);
}

TEST_F(TournamentTest, InitEntryStatusBySport)
{
    auto members = [](const TEntryStatusSet &s) {
        std::vector<int> v;
        for (size_t i = 0; i < s.size(); ++i)
            if (s.test(i))
                v.push_back(static_cast<int>(i));
        return v;
    };
    using V = std::vector<int>;
    // Sports 0 and 15 share their sets, where status 4 belongs to MainStatus alone and 5 to
    // QualStatus alone. Sport 1 has 25 in MainStatus alone; for 2 and 13 both sets are the same.
    struct Case {
        unsigned char Sport;
        V Main, Qual;
    } cases[] = {
        {0, {0, 1, 2, 3, 4, 7, 21, 23, 25, 109}, {0, 1, 2, 3, 5, 7, 21, 23, 25, 109}},
        {15, {0, 1, 2, 3, 4, 7, 21, 23, 25, 109}, {0, 1, 2, 3, 5, 7, 21, 23, 25, 109}},
        {1, {0, 1, 2, 3, 7, 25, 109}, {0, 1, 2, 3, 7, 109}},
        {2,
         {0, 1, 2, 3, 7, 104, 105, 106, 107, 108, 109, 110, 111},
         {0, 1, 2, 3, 7, 104, 105, 106, 107, 108, 109, 110, 111}},
        {13, {0, 1, 2, 3, 7, 109}, {0, 1, 2, 3, 7, 109}},
    };
    // The cases run on one tournament, so a member left from the sport before would show as well:
    // sport 15 has 21, and sport 1 after it must not.
    for (const Case &c : cases) {
        T.Sport = c.Sport;
        T.MainStatus.set(200); // emptied first
        T.InitEntryStatus();
        EXPECT_EQ(members(T.MainStatus), c.Main) << int(c.Sport);
        EXPECT_EQ(members(T.QualStatus), c.Qual) << int(c.Sport);
    }
}

TEST_F(TournamentTest, EntryFeesAtTheEndOfTheRangeStayThere)
{
    // Fees from a hostile or broken document: the sum stays at the end of
    // the range instead of wrapping round to the other sign.
    TEvent *big = NewEvent(1, "S");
    // Two of these already pass INT64_MAX, as the room left is 5, so the sum of three meets the
    // limit on the way and not just at the end.
    big->Fee = Currency::FromRaw(INT64_MAX - 5);
    TEvent *owed = NewEvent(2, "D");
    owed->Fee = Currency::FromRaw(INT64_MIN + 5);
    TEntryList high, low;
    for (int i = 0; i < 3; ++i) {
        TEntry *e = T.Entries->Add();
        e->SetEvent(big);
        high.Add(e);
        TEntry *f = T.Entries->Add();
        f->SetEvent(owed);
        low.Add(f);
    }
    // Fee type 0 adds the event's own fee, and calculation 0 counts entries that have no match,
    // which is the case for all of these.
    T.FeeType = 0;
    T.FeeCalculation = 0;
    EXPECT_EQ(T.CalculateEntryFee(high).Raw(), INT64_MAX);
    EXPECT_EQ(T.CalculateEntryFee(low).Raw(), INT64_MIN);
    T.FeeType = 1;
    // INT64_MAX is odd, so two halves make INT64_MAX - 1, which still fits; the third fee takes
    // the sum over the end.
    T.Fee1 = T.Fee2 = T.Fee3 = Currency::FromRaw(INT64_MAX / 2);
    EXPECT_EQ(T.CalculateEntryFee(high).Raw(), INT64_MAX);
}

TEST_F(TournamentTest, CalculateEntryFee)
{
    TEvent *singles = NewEvent(1, "S");
    singles->Fee = Currency::FromDouble(10.50);
    TEvent *doubles = NewEvent(2, "D");
    doubles->Fee = Currency::FromDouble(7.25);
    T.Fee1 = Currency::FromInt(20);
    T.Fee2 = Currency::FromInt(15);
    T.Fee3 = Currency::FromInt(10);
    // Entries without, with, with, with matches.
    TEntryList entries;
    // Entries 0 and 2 are singles, 1 and 3 doubles. Entry 0 gets no match, the others get matches
    // 1 to 3.
    for (int i = 0; i < 4; ++i) {
        TEntry *e = T.Entries->Add();
        e->SetEvent(i % 2 ? doubles : singles);
        if (i > 0)
            NewMatch(i, nullptr)->SetEntry(e);
        entries.Add(e);
    }
    // Type 0 adds the fee of each entry's event: 10.50 + 7.25 + 10.50 + 7.25 = 35.50, or 25.00
    // when calculation 1 leaves out the entry without a match. Type 1 goes by position, with Fee1,
    // Fee2 and then Fee3 for the third entry and the one after it: 20 + 15 + 10 + 10 = 55. Type 2
    // charges nothing for entries.
    struct Case {
        int FeeType, FeeCalculation;
        double Expected;
    } cases[] = {
        {0, 0, 10.50 + 7.25 + 10.50 + 7.25},
        {0, 1, 7.25 + 10.50 + 7.25},
        {1, 0, 20 + 15 + 10 + 10},
        {1, 1, 20 + 15 + 10}, // the first entry is skipped and does not count
        {2, 0, 0},
    };
    for (const Case &c : cases) {
        T.FeeType = c.FeeType;
        T.FeeCalculation = c.FeeCalculation;
        EXPECT_EQ(T.CalculateEntryFee(entries), Currency::FromDouble(c.Expected))
            << c.FeeType << "/" << c.FeeCalculation;
        EXPECT_EQ(T.CalculateEntryFee(TEntryList()), Currency());
    }

    // Entry-form answers add their fees.
    TEntryFormItem *perUnit = T.EntryFormItems->Add();
    perUnit->FieldType = 1;
    perUnit->Fee = Currency::FromDouble(12.50);
    TEntryFormItem *once = T.EntryFormItems->Add();
    // Field type 3 charges its fee once, so a quantity of 2 still costs 5, where type 1 above
    // multiplies the fee by the quantity: 3 times 12.50 is 37.50.
    once->FieldType = 3;
    once->Fee = Currency::FromInt(5);
    TPlayerEntryFormItemList answers;
    // Adds the answer to the tournament's collection and to the list being summed. The fee comes
    // from the question the answer refers to, so an answer without a question has to be accepted
    // and cost nothing.
    auto answer = [&](TEntryFormItem *q, int quantity) {
        TPlayerEntryFormItem *a = T.PlayerEntryFormItems->Add();
        a->SetEntryFormItem(q);
        a->Quantity = quantity;
        answers.Add(a);
    };
    answer(perUnit, 3); // 37.50
    answer(once, 0);    // nothing
    answer(once, 2);    // 5
    answer(nullptr, 9); // no question: nothing
    EXPECT_EQ(answers.TotalFee(), Currency::FromDouble(42.50));
    // Fee type 2 brings the entries' part to zero, so CalculateFee has to return the 42.50 of the
    // answers and nothing else.
    T.FeeType = 2;
    EXPECT_EQ(T.CalculateFee(entries, answers), Currency::FromDouble(42.50));
}

TEST_F(TournamentTest, InitIsPlayingMarksPlayersOnCourts)
{
    TPlayer *p1 = NewPlayer(1, "A");
    TPlayer *p2 = NewPlayer(2, "B");
    TPlayer *p3 = NewPlayer(3, "C");
    TPlayer *idle = NewPlayer(4, "D");
    TPlayer *rubberPlayer = NewPlayer(5, "E");
    TPlayer *team = T.Teams->Add();
    team->PlayerType = 2;
    // Marks left over from before: InitIsPlaying has to take them away as well as set new ones.
    team->IsPlaying = true;
    idle->IsPlaying = true;

    TMatch *m = NewMatch(1, nullptr);
    m->Source1 = EntryLine(p1);
    // The second player hangs on the same entry, so one side of the match marks two players.
    m->Source1->Entry()->SetPlayer2(p2);
    m->Source2 = EntryLine(p3);
    TCourt *c1 = NewCourt(1, "1");
    c1->Match = m;
    TSubMatch *rubber = T.SubMatches->Add();
    // Just this slot of the sub-match is filled, so the test fails if it is passed over when the
    // players are collected.
    rubber->Team2Player3 = rubberPlayer;
    NewCourt(2, "2")->SubMatch = rubber;
    NewCourt(3, "3");

    T.InitIsPlaying();
    for (TPlayer *p : {p1, p2, p3, rubberPlayer})
        EXPECT_TRUE(p->IsPlaying) << p->Name.toStdString();
    EXPECT_FALSE(idle->IsPlaying);
    EXPECT_FALSE(team->IsPlaying);
}

// The views repaint when players go on or off a court, and only then.
TEST_F(TournamentTest, InitIsPlayingAnnouncesOnlyAChangeOfTheMarks)
{
    TPlayer *p1 = NewPlayer(1, "A");
    TPlayer *p2 = NewPlayer(2, "B");
    TPlayer *p3 = NewPlayer(3, "C");
    TMatch *m = NewMatch(1, nullptr);
    m->Source1 = EntryLine(p1);
    m->Source2 = EntryLine(p2);
    TMatch *other = NewMatch(2, nullptr);
    other->Source1 = EntryLine(p3);
    TCourt *court = NewCourt(1, "1");
    int changes = 0;
    T.OnPlayingChanged = [&] { ++changes; };

    T.InitIsPlaying(); // nobody on a court, nobody marked
    EXPECT_EQ(changes, 0);
    court->Match = m;
    T.InitIsPlaying();
    EXPECT_EQ(changes, 1);
    T.InitIsPlaying(); // the same players
    EXPECT_EQ(changes, 1);
    // One pass takes the mark from p1 and p2 and gives it to p3, and that too is a single
    // announcement.
    court->Match = other; // as many marked, but others
    T.InitIsPlaying();
    EXPECT_EQ(changes, 2);
    court->Match = nullptr;
    T.InitIsPlaying();
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(p3->IsPlaying);
}

TEST_F(TournamentTest, SettersWithSideEffects)
{
    T.SetShowWomenFirst(1);
    T.SetShowWomenFirst(1);
    EXPECT_EQ(T.ShowWomenFirst(), 1);
    T.SetShowWomenFirst(0);
    EXPECT_EQ(T.ShowWomenFirst(), 0);
    T.SetShowPartnersAlpha(false);
    EXPECT_FALSE(T.ShowPartnersAlpha());

    // Balancing home and away renumbers pools of types 2, 8 and 12 and
    // reports their match lists, except while loading.
    TDraw *pool = NewDraw(1, "P", nullptr, 2);
    // The draw of type 1 is the control: its match list must not be reported.
    NewDraw(2, "K", nullptr, 1);
    TDraw *triple = NewDraw(3, "T", nullptr, 12);
    std::vector<TMatchList *> saved;
    T.OnSaveMatchList = [&](TMatchList *l) { saved.push_back(l); };
    // While loading, the switch is set but no match list is reported. Since the value is then
    // already true, the same call after loading is no change either.
    T.State.Include(tsLoading);
    T.SetBalanceHomeAway(true);
    EXPECT_TRUE(saved.empty());
    T.State.Exclude(tsLoading);
    T.SetBalanceHomeAway(true); // unchanged: nothing
    EXPECT_TRUE(saved.empty());
    T.SetBalanceHomeAway(false);
    EXPECT_EQ(saved, (std::vector<TMatchList *>{&pool->Matches, &triple->Matches}));

    // Without an event and without a current information there is nothing to return; the event
    // below has no information of its own and falls back on the tournament's.
    EXPECT_EQ(T.EventTournamentInformation(nullptr), nullptr);
    T.TournamentInformation = T.TournamentInformations->Add();
    EXPECT_EQ(T.EventTournamentInformation(NewEvent(1, "E")), T.TournamentInformation);
}

TEST_F(TournamentTest, StandingRulesActivateAndReorder)
{
    for (int id : {1, 2, 3, 4})
        T.RuleList.Add(T.Rules->ItemByID(id));
    // The text holds a leading blank, a quoted number, a word and a repeated 12. Rule 12 was not
    // in the list and goes in front, 1 comes second, and 2, 3 and 4 follow in their old order. The
    // 99 and abc bring no rule, and the second 12 neither adds nor moves one.
    T.SetStandingRules("12, 1,\"99\",abc,12");
    EXPECT_EQ(T.StandingRules(), "12, 1,\"99\",abc,12");
    std::vector<int> order;
    for (const TRule *r : T.RuleList)
        order.push_back(r->RuleID);
    EXPECT_EQ(order, (std::vector<int>{12, 1, 2, 3, 4}));
    EXPECT_TRUE(T.Rules->ItemByID(12)->Active);
    EXPECT_TRUE(T.Rules->ItemByID(1)->Active);
    // Rules not named in the text stay in the list but are switched off, so being in RuleList does
    // not mean being active.
    EXPECT_FALSE(T.Rules->ItemByID(2)->Active);
    EXPECT_FALSE(T.Rules->ItemByID(4)->Active);
}

TEST_F(TournamentTest, FiltersRebuildTheFilteredLists)
{
    TLocation *hallA = NewLocation(1, "A");
    TLocation *hallB = NewLocation(2, "B");
    TCourt *courtA = NewCourt(1, "1", hallA);
    TCourt *courtB = NewCourt(2, "2", hallB);
    TDraw *d1 = NewDraw(1);
    TDraw *d2 = NewDraw(2);
    TMatch *a = NewMatch(1, d1);
    a->SetCourt(courtA);
    TMatch *b = NewMatch(2, d2);
    b->SetCourt(courtB);
    // Match c has a location but no court, so it tests the location filter apart from the court.
    TMatch *c = NewMatch(3, d1);
    c->SetLocation(hallB);
    T.ScheduledMatches.Add(a);
    T.ScheduledMatches.Add(b);
    T.UnscheduledMatches.Add(c);
    T.FinishedMatches.Add(b);
    int reports = 0;
    std::vector<TMatchList *> reported;
    T.OnUpdateMatchList = [&](TMatchList *l) {
        ++reports;
        reported.push_back(l);
    };

    // Match b is in hall B through its court and c through its own location; both pass the filter,
    // a does not.
    T.SetLocationFilter(hallB);
    EXPECT_EQ(IDs(T.FilteredScheduledMatches), std::vector<int>{2});
    EXPECT_EQ(IDs(T.FilteredUnscheduledMatches), std::vector<int>{3});
    EXPECT_EQ(IDs(T.FilteredFinishedMatches), std::vector<int>{2});
    // Each rebuild reports the three full lists, not the filtered ones, in this fixed order.
    EXPECT_EQ(reported, (std::vector<TMatchList *>{&T.FinishedMatches, &T.ScheduledMatches, &T.UnscheduledMatches}));
    T.SetLocationFilter(hallB); // unchanged: nothing
    EXPECT_EQ(reports, 3);
    T.SetLocationFilter(nullptr);
    T.SetCourtFilter(courtA);
    EXPECT_EQ(IDs(T.FilteredScheduledMatches), std::vector<int>{1});
    EXPECT_EQ(T.FilteredUnscheduledMatches.Count(), 0);
    T.SetCourtFilter(courtA);
    // Three reports for each change: hall B, no location and court A make 9; the second call with
    // court A adds none.
    EXPECT_EQ(reports, 9);
    T.SetCourtFilter(nullptr);
    T.SetDrawFilter(d1);
    T.SetDrawFilter(d1); // rebuilds every time
    // Clearing the court filter and setting the draw filter twice add 3 each: 9 + 9 = 18.
    EXPECT_EQ(reports, 18);
    EXPECT_EQ(IDs(T.FilteredScheduledMatches), std::vector<int>{1});
    EXPECT_EQ(IDs(T.FilteredUnscheduledMatches), std::vector<int>{3});
}

TEST(TournamentLifetime, DestroyingTheCurrentTournamentClearsTheReference)
{
    auto t = std::make_unique<TTournament>();
    CurrentTournament = t.get();
    t->Matches->Add()->SetDraw(t->Draws->Add());
    // The tournament is destroyed here; a CurrentTournament left as it was would be a dangling
    // pointer.
    t.reset();
    EXPECT_EQ(CurrentTournament, nullptr);
}
