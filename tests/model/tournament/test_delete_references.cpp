// Deleting a record leaves nothing pointing at it. A small tournament in
// which every record kind is referred to by every field and list that can
// refer to it; each case deletes one record and then walks every pointer
// field and pointer list of every record, the open batch and the
// tournament: each reference left must be a record that is still alive.
// Under the address sanitizer every reference is also read, so a dangling
// one shows up as a use after free.

#include "model/draw_fixture.h"

#include "model/competition/entry_form_item.h"
#include "model/competition/event_info.h"
#include "model/competition/event_part.h"
#include "model/competition/event_prize_money.h"
#include "model/competition/event_statistic.h"
#include "model/competition/event_sub_match.h"
#include "model/competition/first_match.h"
#include "model/competition/fixture.h"
#include "model/competition/fixture_item.h"
#include "model/competition/fixture_template.h"
#include "model/competition/fixture_template_item.h"
#include "model/competition/league_scoring_format.h"
#include "model/competition/league_scoring_format_item.h"
#include "model/competition/link.h"
#include "model/competition/online_entry.h"
#include "model/competition/player_entry_form_item.h"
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
#include "model/draws/sub_match.h"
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
#include "model/tournament/classify_batch.h"
#include "model/tournament/income.h"
#include "model/tournament/mail_template.h"
#include "model/tournament/message_match.h"
#include "model/tournament/note.h"
#include "model/tournament/tournament_file.h"
#include "model/tournament/tournament_information.h"
#include "model/tournament/tournament_message.h"
#include "model/tournament/transaction.h"
#include "model/vocabulary/report_column.h"
#include "model/vocabulary/rule.h"
#include "model/vocabulary/stat.h"

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang tells about the sanitizer through __has_feature. The test is nested in its own condition
// because a compiler without __has_feature could not parse the call, even behind a defined() in
// the same line.
#define FX_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro. Should both conditions hold, the second definition
// is identical to the first, which the preprocessor allows.
#define FX_TEST_ASAN 1
#endif

namespace {

// One reference held somewhere: where it is kept, and what it points at.
struct TReference {
    // The label shown in a failure, such as "entry.Event" for a field or "entry.Matches[0]" for a
    // list item.
    std::string Where;
    // Only the address counts: it is compared with the deleted record and looked up among the live
    // ones, so records of all types can share one list.
    const void *Target;
};

// Collects the references of the whole tournament.
class TReferenceWalk {
public:
    // A null field refers to nothing and is left out, so the checks never have to deal with a null
    // target.
    template <typename T>
    void Field(const std::string &where, const T *target)
    {
        if (target)
            Refs.push_back({where, target});
    }
    template <typename List>
    void Items(const std::string &where, const List &list)
    {
        // Counts null slots as well, although they are not collected, so the number in the label
        // is the real position: a list of A, null, B gives [0] and [2].
        int i = 0;
        for (const auto *item : list) {
            if (item)
                Refs.push_back({where + "[" + std::to_string(i) + "]", item});
            ++i;
        }
    }
    // Holds one item for each place, not for each record. A record referred to from three places
    // appears three times, and each wrong place is named in its own failure.
    std::vector<TReference> Refs;
};

} // namespace

// Builds the linked tournament in SetUp and offers the check that the tests share. References
// lists what the records point at, LiveRecords lists what still exists, and ExpectNoReferenceTo
// compares the two after a delete. The members below are plain pointers to records that the
// tournament holds; they are not cleared when a record is deleted, so afterwards such a member may
// only be used as an address.
class DeleteReferencesTest : public DrawTest {
protected:
    // One record of each kind, all linked together.
    TDistrict *District = nullptr;
    TClub *Club = nullptr;
    // Player is the record that most others refer to. Partner takes the second place wherever a
    // pair is needed, and is expected to stay in place when Player is deleted.
    TPlayer *Player = nullptr;
    TPlayer *Partner = nullptr;
    // A team is a TPlayer as well, but it is kept in the Teams collection.
    TPlayer *Team = nullptr;
    TTeamPlayer *Membership = nullptr;
    TPlayerLevel *Level = nullptr;
    TLeague *League = nullptr;
    TLeague *ChildLeague = nullptr;
    TScoringFormat *Format = nullptr;
    TLeagueScoringFormat *LeagueFormat = nullptr;
    TLeagueScoringFormatItem *LeagueFormatItem = nullptr;
    TDrawFormat *DrawFormat = nullptr;
    TDrawFormatItem *DrawFormatItem = nullptr;
    // A second item of the same draw format with another stage type, so that the format's main and
    // qualifying lists both have something to lose.
    TDrawFormatItem *QualFormatItem = nullptr;
    TEvent *Event = nullptr;
    TStage *Stage = nullptr;
    TRatingSection *Section = nullptr;
    TEntry *Entry = nullptr;
    TStageEntry *StageEntry = nullptr;
    TLocation *Location = nullptr;
    TCourt *Court = nullptr;
    TDraw *Draw = nullptr;
    // The entry line that feeds Final. It is a TMatch in the same collection, so both the walk and
    // the delete cases treat it as a match.
    TMatch *Line = nullptr;
    TMatch *Final = nullptr;
    TLink *Link = nullptr;
    TReplacement *Replacement = nullptr;
    TOfficial *Official = nullptr;
    TOfficialfunction *Function = nullptr;
    TMatchOfficial *MatchOfficial = nullptr;
    TSubMatch *Rubber = nullptr;
    TMatchWarning *Warning = nullptr;
    TCodeViolation *Violation = nullptr;
    TPayment *Payment = nullptr;
    TEntryFormItem *Question = nullptr;
    TPlayerEntryFormItem *Answer = nullptr;
    TTournamentMessage *Message = nullptr;
    TMessageMatch *MessageLink = nullptr;
    TPlayerPrizeMoney *PrizeMoney = nullptr;
    TEventPrizeMoney *PrizeTable = nullptr;
    TWithDrawal *Withdrawal = nullptr;
    TOnlineEntry *OnlineEntry = nullptr;
    TParaClass *ParaClass = nullptr;
    TRankingCategory *Category = nullptr;
    TRankingEntry *RankingEntry = nullptr;
    TPlayerLevelEntry *LevelEntry = nullptr;
    TRatingEntry *RatingEntry = nullptr;
    TNote *Note = nullptr;
    TAvailability *PlayerAvailability = nullptr;
    TAvailability *CourtAvailability = nullptr;
    TAvailability *EventAvailability = nullptr;
    TTournamentSchedule *MatchSchedule = nullptr;
    // The place of Final in the order of play. Oop and Day are read from it rather than created
    // separately.
    TOrderOfPlayItem *OopCell = nullptr;
    TOrderOfPlay *Oop = nullptr;
    TTournamentDay *Day = nullptr;
    TCourtType *CourtKind = nullptr;
    TTournamentInformation *Info = nullptr;
    TEventSchedule *DayPlan = nullptr;
    TEventScheduleBlock *PlanBlock = nullptr;
    TEventScheduleItem *PlanItem = nullptr;
    TEventPart *PlanPart = nullptr;
    TEventSubMatch *RubberDefinition = nullptr;
    TFixtureTemplate *FixtureTemplate = nullptr;
    TFixtureTemplateItem *TemplateRow = nullptr;
    TSeedingRule *SeedingRule = nullptr;
    TSeedingRuleItem *SeedingLine = nullptr;

    // Creates a record before anything that refers to it. Where the model has a setter it is used;
    // plain fields are assigned directly, and a list on the other side is then filled by hand. A
    // reference missing here weakens the test, because the delete has one place less to clear.
    void SetUp() override
    {
        District = T.Districts->Add();
        Club = T.Clubs->Add();
        Club->SetDistrict(District);
        Player = NewPlayer(1, QStringLiteral("Ann"));
        Partner = NewPlayer(2, QStringLiteral("Bea"));
        Team = T.Teams->Add();
        // The team is added to the collection directly and not through NewPlayer, so it gets its
        // id here, following 1 and 2 of the two players.
        Team->ID = 3;
        Team->PlayerType = 2;
        Player->SetClub(Club);
        Team->SetClub(Club);
        // These two lists belong to the tournament itself and are separate from the Players and
        // Teams collections, so a deleted player has to leave them too.
        T.PlayersList.Add(Player);
        T.TeamsList.Add(Team);
        Membership = T.TeamPlayers->Add();
        Membership->SetPlayer(Player);
        Membership->SetTeam(Team);
        // Gives Partner a reference from a membership that is not its own, which cannot be found
        // by looking at Partner's team memberships.
        Membership->WithDrawalReplacedByPlayer = Partner;

        Level = T.PlayerLevels->Add();
        League = T.Leagues->Add();
        ChildLeague = T.Leagues->Add();
        // A reference between two records of the same kind: deleting League must not leave
        // ChildLeague with a dangling parent.
        ChildLeague->SetParent(League);
        League->MinLevel = Level;
        Format = T.ScoringFormats->Add();
        LeagueFormat = T.LeagueScoringFormats->Add();
        LeagueFormatItem = T.LeagueScoringFormatItems->Add();
        LeagueFormatItem->SetScoringFormat(Format);
        LeagueFormatItem->SetLeagueScoringFormat(LeagueFormat);

        DrawFormat = T.DrawFormats->Add();
        DrawFormatItem = T.DrawFormatItems->Add();
        DrawFormatItem->SetDrawFormat(DrawFormat);
        QualFormatItem = T.DrawFormatItems->Add();
        // The stage type is set before the item joins the format, which keeps main and qualifying
        // items in two separate lists.
        QualFormatItem->SetStageType(2);
        QualFormatItem->SetDrawFormat(DrawFormat);
        League->SetDrawFormat(DrawFormat);

        Event = NewEvent(10, QStringLiteral("MS"));
        Event->SetDrawFormat(DrawFormat);
        Event->MaxLevel = Level;
        Event->SetLeague(League);
        Event->SetLeagueScoringFormat(LeagueFormat);
        Stage = T.Stages->Add();
        Stage->SetEvent(Event);
        // The same format goes into both fields, so it is listed by the stage twice over, in
        // Stages and in ConsStages. Clearing one of the two is not enough when the format is
        // deleted.
        Stage->SetScoringFormat(Format);
        Stage->SetScoringFormatCons(Format);
        Section = T.RatingSections->Add();
        Section->SetEvent(Event);
        Entry = T.Entries->Add();
        Entry->SetPlayer1(Player);
        Entry->SetPlayer2(Partner);
        Entry->SetEvent(Event);
        Entry->SetRatingSection(Section);
        StageEntry = T.StageEntries->Add();
        StageEntry->SetEntry(Entry);
        StageEntry->SetStage(Stage);
        // No member is kept for this record: no case deletes it, it is only here to refer to
        // Event.
        T.EventInfoList->Add()->Event = Event;

        Location = NewLocation(20, QStringLiteral("Hall"));
        Court = NewCourt(21, QStringLiteral("1"), Location);

        Draw = NewDraw(30, QStringLiteral("Main"), Event);
        // Draw and stage, like draw and event, are joined by plain assignments here, so each side
        // has to be set on its own.
        Event->Draws.Add(Draw);
        Draw->Stage = Stage;
        Stage->Draws.Add(Draw);
        Draw->Court = Court;
        Draw->Location = Location;
        // The two representatives are different players on purpose: the test on saved draws
        // deletes Player and expects Partner to remain.
        Draw->Representative1 = Player;
        Draw->Representative2 = Partner;
        Line = NewMatch(31, Draw, 2001);
        Final = NewMatch(32, Draw, 1001);
        Line->SetEntry(Entry);
        // Line and Final point at each other, so deleting either one must clear a pointer in the
        // other. Source2 of Final stays null.
        Line->WinnerTo = Final;
        Final->Source1 = Line;
        Final->SetCourt(Court);
        // Final now holds the court in two fields, and the court points back at Final below.
        Final->OrgCourt = Court;
        Final->SetLocation(Location);
        Final->ScoringFormat = Format;
        Court->Match = Final;
        Entry->ScheduledMatches.Add(Final);
        Draw->RankingList.Add(Line);
        // A first match lives inside the player and not in a collection of the tournament. Its
        // three pointers lead to a match, an entry and a player, and each of them can be left
        // dangling by a different delete.
        TFirstMatch *first = Player->FirstMatches.Add();
        first->Match = Final;
        first->Entry = Entry;
        first->Player = Player;
        Link = T.Links->Add();
        Link->SetSourceDraw(Draw);
        Line->SetLink(Link);
        Replacement = T.Replacements->Add();
        Replacement->SetDraw(Draw);
        // One replacement refers to both players and to the team. Replacing2 stays null, and the
        // tests below rely on Player being named here only as Player1.
        Replacement->Player1 = Player;
        Replacement->Player2 = Team;
        Replacement->Replacing1 = Partner;
        // The filter is a reference as well: deleting the draw must not leave the tournament
        // filtering on it.
        T.SetDrawFilter(Draw);

        Official = T.Officials->Add();
        Official->Club = Club;
        Function = T.OfficialFunctions->Add();
        // The official is reached from the match in two ways, directly through this field and
        // through the match official record made next.
        Final->SetOfficial1(Official);
        MatchOfficial = T.MatchOfficials->Add();
        MatchOfficial->SetMatch(Final);
        MatchOfficial->SetOfficial(Official);
        MatchOfficial->OfficialFunction = Function;

        Rubber = T.SubMatches->Add();
        // The sub match has plain fields for its match, court and players, so the lists on the
        // other side are filled by hand along with them. The court holds it twice, as its current
        // sub match and in its list.
        Rubber->Match = Final;
        Final->SubMatches.Add(Rubber);
        Rubber->Court = Court;
        Court->SubMatch = Rubber;
        Court->SubMatches.Add(Rubber);
        Rubber->Team1Player1 = Player;
        Rubber->Team2Player1 = Partner;
        Player->SubMatches.Add(Rubber);
        Rubber->SetOfficial1(Official);

        Warning = T.MatchWarnings->Add();
        Warning->SetMatch(Final);
        Warning->SetPlayer(Player);
        Violation = T.CodeViolations->Add();
        Violation->SetMatch(Final);
        // The violation points at five records: match, sub match, player, official and event.
        // Deleting any one of them has to clear or remove it.
        Violation->SetSubMatch(Rubber);
        Violation->SetPlayer(Player);
        Violation->Official = Official;
        Violation->Event = Event;
        Payment = T.Payments->Add();
        Payment->SetPlayer(Player);
        Payment->SetClub(Club);
        Question = T.EntryFormItems->Add();
        Answer = T.PlayerEntryFormItems->Add();
        Answer->SetPlayer(Player);
        Answer->SetEntryFormItem(Question);
        Message = T.TournamentMessages->Add();
        Message->SetPlayer(Player);
        MessageLink = T.MessageMatches->Add();
        MessageLink->SetTournamentMessage(Message);
        MessageLink->SetMatch(Final);
        PrizeMoney = T.PlayerPrizeMoneys->Add();
        PrizeMoney->SetPlayer(Player);
        PrizeMoney->SetEvent(Event);
        PrizeTable = T.EventPrizeMoneys->Add();
        PrizeTable->SetEvent(Event);
        Withdrawal = T.Withdrawals->Add();
        Withdrawal->SetPlayer(Player);
        Withdrawal->Event = Event;
        OnlineEntry = T.OnlineEntries->Add();
        OnlineEntry->SetPlayer(Player);
        OnlineEntry->SetEvent(Event);
        ParaClass = T.ParaClasses->Add();
        // The para class is held by a player, an event and a ranking category, three kinds of
        // record that its delete has to visit.
        Player->ParaClass = ParaClass;
        Event->ParaClass = ParaClass;
        Category = T.RankingCategories->Add();
        Category->Level = Level;
        Category->ParaClass = ParaClass;
        RankingEntry = T.RankingEntries->Add();
        RankingEntry->SetPlayer(Player);
        RankingEntry->SetRankingCategory(Category);
        LevelEntry = T.PlayerLevelEntries->Add();
        LevelEntry->LevelType = 1;
        // The same level is in the first and third field while the second stays null, so a delete
        // that stops at the first hit or at the first empty field leaves a dangling pointer.
        LevelEntry->Level1 = Level;
        LevelEntry->Level3 = Level;
        LevelEntry->SetPlayer(Player);
        RatingEntry = T.RatingEntries->Add();
        RatingEntry->SetPlayer(Player);
        Note = T.Notes->Add();
        Note->Player = Player;
        T.PlayerCheckList->Add()->Player = Player;

        PlayerAvailability = T.Availabilities->Add();
        // The availability is put straight into its owner's list. Player, court and event each get
        // their own, because each owner's list is a separate place to clean up.
        Player->Availability.Add(PlayerAvailability);
        CourtAvailability = T.Availabilities->Add();
        Court->Availability.Add(CourtAvailability);
        EventAvailability = T.Availabilities->Add();
        Event->Availability.Add(EventAvailability);

        MatchSchedule = T.TournamentSchedules->Add();
        MatchSchedule->SetMatch(Final);
        // The helper returns a cell whose order of play and tournament day are already linked; the
        // lines below add the sub match and the courts to them.
        OopCell = Schedule(Final, 1001, At(4, 0, 0));
        OopCell->SetSubMatch(Rubber);
        // The court is in two lists of the same order of play, Courts and PrintCourts, and has to
        // leave both.
        OopCell->OrderOfPlay->Courts.Add(Court);
        Oop = OopCell->OrderOfPlay;
        Oop->PrintCourts.Add(Court);
        Day = Oop->TournamentDay;
        MatchSchedule->TournamentDay = Day;
        MatchSchedule->Location = Location;
        // A time slot belongs to its day. It refers to the court directly and to the location
        // through a capacity record, so deletes of court, location and day all pass through it.
        TTournamenttime *slot = Day->AddTime(EncodeTime(9, 0));
        slot->UsedCourts.Add(Court);
        slot->SetLocationCapacity(Location, 2);
        TAvailability *venueAvailability = T.Availabilities->Add();
        // This availability names its owner by type and id, so both are filled in before
        // LinkToObject is called.
        venueAvailability->ObjectType = AvailabilityObjectLocation;
        venueAvailability->ObjectID = Location->ID;
        venueAvailability->LinkToObject();
        CourtKind = T.CourtTypes->Add();
        Court->CourtType = CourtKind;
        TDailyMatchData *daily = T.DailyMatchDatas->Add();
        daily->Court = Court;
        daily->TournamentDay = Day;
        // Set near the end, since the court has to exist first. It is one more reference held by
        // the tournament itself.
        T.SetCourtFilter(Court);

        // The tournament information and the judo day plan.
        Info = T.TournamentInformations->Add();
        // The same information is stored in two fields of the tournament and in the event, and all
        // three have to be cleared when it is deleted. WomensInformation stays null.
        T.TournamentInformation = Info;
        T.MensInformation = Info;
        Event->SetTournamentInformation(Info);
        DayPlan = T.EventSchedules->Add();
        // The plan uses the same day as the order of play, so deleting that day affects both.
        DayPlan->TournamentDay = OopCell->OrderOfPlay->TournamentDay;
        PlanBlock = T.EventScheduleBlocks->Add();
        PlanBlock->SetEventSchedule(DayPlan);
        Event->SetBlock(PlanBlock);
        PlanItem = T.EventScheduleItems->Add();
        PlanItem->SetBlock(PlanBlock);
        PlanItem->Court = Court;
        PlanPart = T.EventParts->Add();
        PlanPart->SetEvent(Event);
        PlanPart->SetBlock(PlanBlock);
        PlanPart->SetEventScheduleItem(PlanItem);
        // An available court time lives inside the block. Nothing refers to it, but it refers to
        // the court, so it has to be looked at when the court is deleted.
        PlanBlock->AvailableCourtTimes.Add()->Court = Court;

        RubberDefinition = T.EventSubMatches->Add();
        RubberDefinition->SetEvent(Event);
        FixtureTemplate = T.FixtureTemplates->Add();
        TemplateRow = T.FixtureTemplateItems->Add();
        TemplateRow->SetFixtureTemplate(FixtureTemplate);
        Draw->FixtureTemplate = FixtureTemplate;
        SeedingRule = T.SeedingRules->Add();
        // The line is made by its rule, which links the two. The numbers play no part in the
        // checks.
        SeedingLine = SeedingRule->AddSeedingRule(8, 2);

        // Records collected by an earlier batch that is still open.
        T.Transaction->BeginTransaction();
        Player->Save();
        Team->Save();
        Entry->Save();
        Final->Save();
        Warning->Save();
        Answer->Save();
        Message->Save();
        MessageLink->Save();
        // Put into the save list directly, where the records above go through their own Save.
        T.Transaction->AvailabilityListSave.Add(PlayerAvailability);
        T.Transaction->Commit();
    }

    // Every record the tournament holds.
    std::unordered_set<const void *> LiveRecords() const
    {
        // Holds the addresses of the records that exist at the moment of the call, so it has to be
        // built again after a delete. A set is used because every reference found is looked up in
        // it.
        std::unordered_set<const void *> live;
        // A generic lambda, because each collection has its own record type; they all end up as
        // plain addresses.
        auto add = [&live](const auto &collection) {
            for (const auto *r : collection)
                live.insert(r);
        };
// The included list is expanded with these three macros, so each collection named there adds one
// call. A collection added to that list is covered here without further work. The macros are
// undefined afterwards, so that the list can be expanded differently elsewhere.
#define FX_COLLECTION(Name, Type) add(*T.Name);
#define FX_REPORT_COLLECTION(Name, Type) add(*T.Name);
#define FX_VOCABULARY(Name, Type) add(*T.Name);
#include "model/tournament/tournament_collections.def"
#undef FX_COLLECTION
#undef FX_REPORT_COLLECTION
#undef FX_VOCABULARY
        for (const auto *players : {T.Players.get(), T.Teams.get()}) {
            for (const TPlayer *p : *players) {
                // These two records hang on the player or team and are added one by one. A null
                // would do no harm in the set, because null references are never collected.
                live.insert(p->PlayerWTN());
                live.insert(p->PlayerUTR());
            }
        }
        // Time slots are held by their day, so they are reached through the days. Without this
        // loop each location capacity would seem to point at a freed time slot.
        for (const TTournamentDay *day : *T.TournamentDays)
            add(day->TournamentTimes);
        return live;
    }

    // Every pointer field and pointer list of the model.
    std::vector<TReference> References() const
    {
        // Written out by hand, record type by record type. A pointer or list added to the model
        // must be added here too, or a dangling one goes unnoticed. The label is the record kind
        // and the member name, which is what a failure prints. Records are read while walking, so
        // a freed record still sitting in a collection would already be touched here.
        TReferenceWalk w;
        const TTournament &t = T;
        for (const TEntry *e : *t.Entries) {
            w.Field("entry.Player1", e->Player1());
            w.Field("entry.Player2", e->Player2());
            w.Field("entry.Event", e->Event());
            w.Field("entry.RatingSection", e->RatingSection());
            w.Items("entry.Matches", e->Matches);
            w.Items("entry.ScheduledMatches", e->ScheduledMatches);
            w.Items("entry.StageEntries", e->StageEntries);
        }
        // Fields read with a call have a setter that keeps the other side in step; the others are
        // plain members. Both kinds can dangle and are collected alike.
        for (const TEvent *e : *t.Events) {
            w.Field("event.MaxLevel", e->MaxLevel);
            w.Field("event.MinLevel", e->MinLevel);
            w.Field("event.ParaClass", e->ParaClass);
            w.Field("event.Location", e->Location);
            w.Field("event.Block", e->Block());
            w.Field("event.DrawFormat", e->DrawFormat());
            w.Field("event.League", e->League());
            w.Field("event.LeagueScoringFormat", e->LeagueScoringFormat());
            w.Field("event.ParentEvent", e->ParentEvent());
            w.Field("event.TournamentInformation", e->TournamentInformation());
            w.Items("event.Entries", e->Entries);
            w.Items("event.Draws", e->Draws);
            w.Items("event.Stages", e->Stages);
            w.Items("event.OnlineEntries", e->OnlineEntries);
            w.Items("event.RatingSections", e->RatingSections);
            w.Items("event.EventPrizeMoneys", e->EventPrizeMoneys);
            w.Items("event.PlayerPrizeMoneys", e->PlayerPrizeMoneys);
            w.Items("event.EventParts", e->EventParts);
            w.Items("event.EventSubMatches", e->EventSubMatches);
            w.Items("event.Availability", e->Availability);
            w.Items("event.ChildEvents", e->ChildEvents);
        }
        for (const TStage *s : *t.Stages) {
            w.Field("stage.Event", s->Event());
            w.Field("stage.ScoringFormat", s->ScoringFormat());
            w.Field("stage.ScoringFormatCons", s->ScoringFormatCons());
            w.Items("stage.StageEntries", s->StageEntries);
            w.Items("stage.Draws", s->Draws);
        }
        for (const TStageEntry *s : *t.StageEntries) {
            w.Field("stageEntry.Entry", s->Entry());
            w.Field("stageEntry.Stage", s->Stage());
        }
        for (const TLeague *l : *t.Leagues) {
            w.Field("league.MaxLevel", l->MaxLevel);
            w.Field("league.MinLevel", l->MinLevel);
            // Parent and Leagues are the two sides of the league tree, so a deleted league can be
            // left behind above or below.
            w.Field("league.Parent", l->Parent());
            w.Field("league.DrawFormat", l->DrawFormat());
            w.Items("league.Leagues", l->Leagues);
            w.Items("league.Events", l->Events);
        }
        for (const TScoringFormat *f : *t.ScoringFormats) {
            w.Items("scoringFormat.LeagueScoringFormatItems", f->LeagueScoringFormatItems);
            // A stage can hold the same format twice, once for each list here, and both sides are
            // checked separately.
            w.Items("scoringFormat.Stages", f->Stages);
            w.Items("scoringFormat.ConsStages", f->ConsStages);
        }
        for (const TLeagueScoringFormat *f : *t.LeagueScoringFormats) {
            w.Items("leagueScoringFormat.Events", f->Events);
            w.Items("leagueScoringFormat.LeagueScoringFormatItems", f->LeagueScoringFormatItems);
        }
        for (const TLeagueScoringFormatItem *i : *t.LeagueScoringFormatItems) {
            w.Field("leagueScoringFormatItem.LeagueScoringFormat", i->LeagueScoringFormat());
            w.Field("leagueScoringFormatItem.ScoringFormat", i->ScoringFormat());
        }
        for (const TDrawFormat *f : *t.DrawFormats) {
            w.Items("drawFormat.Events", f->Events);
            w.Items("drawFormat.Leagues", f->Leagues);
            w.Items("drawFormat.MainDrawFormatItems", f->MainDrawFormatItems);
            w.Items("drawFormat.QualDrawFormatItems", f->QualDrawFormatItems);
        }
        for (const TDrawFormatItem *i : *t.DrawFormatItems)
            w.Field("drawFormatItem.DrawFormat", i->DrawFormat());
        for (const TLink *l : *t.Links) {
            w.Field("link.SourceDraw", l->SourceDraw());
            w.Items("link.Matches", l->Matches);
        }
        for (const TReplacement *r : *t.Replacements) {
            w.Field("replacement.Draw", r->Draw());
            w.Field("replacement.Player1", r->Player1);
            w.Field("replacement.Player2", r->Player2);
            w.Field("replacement.Replacing1", r->Replacing1);
            w.Field("replacement.Replacing2", r->Replacing2);
        }
        for (const TEventSubMatch *d : *t.EventSubMatches)
            w.Field("eventSubMatch.Event", d->Event());
        for (const TFixtureTemplate *f : *t.FixtureTemplates)
            w.Items("fixtureTemplate.FixtureTemplateItems", f->FixtureTemplateItems);
        for (const TFixtureTemplateItem *i : *t.FixtureTemplateItems)
            w.Field("fixtureTemplateItem.FixtureTemplate", i->FixtureTemplate());
        for (const TSeedingRule *r : *t.SeedingRules)
            w.Items("seedingRule.SeedingRuleItems", r->SeedingRuleItems);
        for (const TSeedingRuleItem *i : *t.SeedingRuleItems)
            w.Field("seedingRuleItem.SeedingRule", i->SeedingRule());
        for (const TEventPart *p : *t.EventParts) {
            w.Field("eventPart.Event", p->Event());
            w.Field("eventPart.EventScheduleItem", p->EventScheduleItem());
            w.Field("eventPart.Block", p->Block());
        }
        for (const TEventInfo *i : *t.EventInfoList)
            w.Field("eventInfo.Event", i->Event);
        for (const TRatingSection *s : *t.RatingSections) {
            w.Field("ratingSection.Event", s->Event());
            w.Items("ratingSection.Entries", s->Entries);
        }
        for (const TTournamentInformation *i : *t.TournamentInformations)
            w.Items("tournamentInformation.Events", i->Events);
        for (const TDraw *d : *t.Draws) {
            w.Field("draw.Event", d->Event);
            w.Field("draw.Stage", d->Stage);
            w.Field("draw.Location", d->Location);
            w.Field("draw.Court", d->Court);
            // The fixture field is walked although SetUp leaves it null; it is then simply
            // skipped.
            w.Field("draw.Fixture", d->Fixture);
            w.Field("draw.FixtureTemplate", d->FixtureTemplate);
            w.Field("draw.Representative1", d->Representative1);
            w.Field("draw.Representative2", d->Representative2);
            w.Items("draw.Matches", d->Matches);
            w.Items("draw.Links", d->Links);
            w.Items("draw.Replacements", d->Replacements);
            w.Items("draw.RankingList", d->RankingList);
        }
        // Entry lines are in this collection too, so this loop covers the line as well as the real
        // match.
        for (const TMatch *m : *t.Matches) {
            // These four pointers form the tree of the draw. Deleting one node has to clear them
            // in its neighbours and not only in the node itself.
            w.Field("match.Source1", m->Source1);
            w.Field("match.Source2", m->Source2);
            w.Field("match.WinnerTo", m->WinnerTo);
            w.Field("match.LoserTo", m->LoserTo);
            w.Field("match.OrgCourt", m->OrgCourt);
            w.Field("match.TournamentSchedule", m->TournamentSchedule);
            w.Field("match.ScoringFormat", m->ScoringFormat);
            w.Field("match.Entry", m->Entry());
            w.Field("match.Link", m->Link());
            w.Field("match.Draw", m->Draw());
            w.Field("match.Court", m->Court());
            w.Field("match.Location", m->Location());
            w.Field("match.Official1", m->Official1());
            w.Field("match.Official2", m->Official2());
            w.Items("match.MatchOfficials", m->MatchOfficials);
            w.Items("match.SubMatches", m->SubMatches);
            w.Items("match.CodeViolations", m->CodeViolations);
            w.Items("match.OrderOfPlayItems", m->OrderOfPlayItems);
            w.Items("match.MessageMatches", m->MessageMatches);
            w.Items("match.MatchWarnings", m->MatchWarnings);
        }
        for (const TMatchOfficial *o : *t.MatchOfficials) {
            w.Field("matchOfficial.OfficialFunction", o->OfficialFunction);
            w.Field("matchOfficial.Match", o->Match());
            w.Field("matchOfficial.Official", o->Official());
        }
        for (const TSubMatch *s : *t.SubMatches) {
            w.Field("subMatch.Match", s->Match);
            w.Field("subMatch.Court", s->Court);
            // Each side has three player fields. SetUp fills only the first of each side, and the
            // empty ones are skipped.
            w.Field("subMatch.Team1Player1", s->Team1Player1);
            w.Field("subMatch.Team1Player2", s->Team1Player2);
            w.Field("subMatch.Team1Player3", s->Team1Player3);
            w.Field("subMatch.Team2Player1", s->Team2Player1);
            w.Field("subMatch.Team2Player2", s->Team2Player2);
            w.Field("subMatch.Team2Player3", s->Team2Player3);
            w.Field("subMatch.Official1", s->Official1);
            w.Field("subMatch.Official2", s->Official2);
            w.Items("subMatch.CodeViolations", s->CodeViolations);
            // The cell made in SetUp is given both a match and a sub match, so it can be listed on
            // either side.
            w.Items("subMatch.OrderOfPlayItems", s->OrderOfPlayItems);
        }
        for (const TMatchWarning *m : *t.MatchWarnings) {
            w.Field("matchWarning.Player", m->Player());
            w.Field("matchWarning.Match", m->Match());
        }
        for (const TRankingCategory *c : *t.RankingCategories) {
            w.Field("rankingCategory.Level", c->Level);
            w.Field("rankingCategory.ParaClass", c->ParaClass);
            w.Items("rankingCategory.RankingEntries", c->RankingEntries);
        }
        for (const TRankingEntry *e : *t.RankingEntries) {
            w.Field("rankingEntry.RankingCategory", e->RankingCategory());
            w.Field("rankingEntry.Player", e->Player());
        }
        for (const TRatingEntry *e : *t.RatingEntries)
            w.Field("ratingEntry.Player", e->Player());
        for (const TPlayerLevelEntry *e : *t.PlayerLevelEntries) {
            w.Field("playerLevelEntry.Player", e->Player());
            // The three levels are separate fields, so each has its own label and a failure tells
            // which of them was missed.
            w.Field("playerLevelEntry.Level1", e->Level1);
            w.Field("playerLevelEntry.Level2", e->Level2);
            w.Field("playerLevelEntry.Level3", e->Level3);
        }
        for (const TPayment *p : *t.Payments) {
            w.Field("payment.Player", p->Player());
            w.Field("payment.Club", p->Club());
        }
        for (const TPlayerEntryFormItem *a : *t.PlayerEntryFormItems) {
            w.Field("playerEntryFormItem.EntryFormItem", a->EntryFormItem());
            w.Field("playerEntryFormItem.Player", a->Player());
        }
        for (const TEntryFormItem *q : *t.EntryFormItems)
            w.Items("entryFormItem.PlayerEntryFormItems", q->PlayerEntryFormItems);
        for (const TTournamentMessage *m : *t.TournamentMessages) {
            w.Field("tournamentMessage.Player", m->Player());
            w.Items("tournamentMessage.MessageMatches", m->MessageMatches);
        }
        for (const TMessageMatch *l : *t.MessageMatches) {
            w.Field("messageMatch.TournamentMessage", l->TournamentMessage());
            w.Field("messageMatch.Match", l->Match());
        }
        for (const TCodeViolation *v : *t.CodeViolations) {
            w.Field("codeViolation.Match", v->Match());
            w.Field("codeViolation.SubMatch", v->SubMatch());
            w.Field("codeViolation.Player", v->Player());
            w.Field("codeViolation.Official", v->Official);
            w.Field("codeViolation.Event", v->Event);
        }
        for (const TWithDrawal *wd : *t.Withdrawals) {
            w.Field("withdrawal.Player", wd->Player());
            w.Field("withdrawal.Event", wd->Event);
        }
        for (const TOnlineEntry *oe : *t.OnlineEntries) {
            w.Field("onlineEntry.Player", oe->Player());
            w.Field("onlineEntry.Event", oe->Event());
        }
        for (const TEventPrizeMoney *r : *t.EventPrizeMoneys)
            w.Field("eventPrizeMoney.Event", r->Event());
        for (const TPlayerPrizeMoney *r : *t.PlayerPrizeMoneys) {
            w.Field("playerPrizeMoney.Event", r->Event());
            w.Field("playerPrizeMoney.Player", r->Player());
        }
        for (const TNote *n : *t.Notes)
            w.Field("note.Player", n->Player);
        for (const TPlayerCheck *c : *t.PlayerCheckList)
            w.Field("playerCheck.Player", c->Player);
        for (const TTeamPlayer *tp : *t.TeamPlayers) {
            w.Field("teamPlayer.WithDrawalReplacedByPlayer", tp->WithDrawalReplacedByPlayer);
            w.Field("teamPlayer.Player", tp->Player());
            w.Field("teamPlayer.Team", tp->Team());
        }
        // Players and teams share one type but not one collection. The raw pointers are taken so
        // that one loop can run over both.
        for (const auto *players : {t.Players.get(), t.Teams.get()}) {
            for (const TPlayer *p : *players) {
                w.Field("player.Club", p->Club());
                w.Field("player.ParaClass", p->ParaClass);
                w.Items("player.Entries", p->Entries);
                w.Items("player.Availability", p->Availability);
                w.Items("player.TeamPlayers", p->TeamPlayers);
                w.Items("player.SubMatches", p->SubMatches);
                w.Items("player.PlayerEntryFormItems", p->PlayerEntryFormItems);
                w.Items("player.Payments", p->Payments);
                w.Items("player.TournamentMessages", p->TournamentMessages);
                w.Items("player.CodeViolations", p->CodeViolations);
                w.Items("player.RankingEntries", p->RankingEntries);
                w.Items("player.PlayerPrizeMoneys", p->PlayerPrizeMoneys);
                w.Items("player.Withdrawals", p->Withdrawals);
                w.Items("player.MatchWarnings", p->MatchWarnings);
                w.Items("player.OnlineEntries", p->OnlineEntries);
                w.Items("player.PlayerLevelEntries", p->PlayerLevelEntries);
                w.Items("player.RatingEntries", p->RatingEntries);
                // Here the fields are collected but not the first match itself: it is not among
                // the live records and would be taken for a freed one.
                for (const TFirstMatch *fm : p->FirstMatches) {
                    w.Field("player.FirstMatch.Match", fm->Match);
                    w.Field("player.FirstMatch.Player", fm->Player);
                    w.Field("player.FirstMatch.Entry", fm->Entry);
                }
            }
        }
        for (const TClub *c : *t.Clubs) {
            w.Field("club.Location", c->Location);
            w.Field("club.Country", c->Country);
            w.Field("club.District", c->District());
            w.Items("club.Players", c->Players);
            w.Items("club.Teams", c->Teams);
            w.Items("club.Payments", c->Payments);
        }
        for (const TDistrict *d : *t.Districts)
            w.Items("district.Clubs", d->Clubs);
        for (const TOfficial *o : *t.Officials) {
            w.Field("official.Country", o->Country);
            w.Field("official.Club", o->Club);
            w.Items("official.MatchOfficials", o->MatchOfficials);
            w.Items("official.Matches", o->Matches);
            w.Items("official.SubMatches", o->SubMatches);
        }
        for (const TLocation *l : *t.Locations) {
            w.Items("location.Courts", l->Courts);
            w.Items("location.Matches", l->Matches);
            // Capacities are listed by their location and by their time slot, so a deleted
            // location has to be cleared from both directions.
            w.Items("location.LocationCapacityList", l->LocationCapacityList);
            w.Items("location.Availability", l->Availability);
        }
        for (const TCourt *c : *t.Courts) {
            w.Field("court.Match", c->Match);
            w.Field("court.CourtType", c->CourtType);
            w.Field("court.SubMatch", c->SubMatch);
            w.Field("court.Location", c->Location());
            w.Items("court.Matches", c->Matches);
            w.Items("court.SubMatches", c->SubMatches);
            w.Items("court.Availability", c->Availability);
        }
        for (const TOrderOfPlay *o : *t.OrderOfPlays) {
            w.Field("orderOfPlay.TournamentDay", o->TournamentDay);
            w.Items("orderOfPlay.Courts", o->Courts);
            w.Items("orderOfPlay.PrintCourts", o->PrintCourts);
            w.Items("orderOfPlay.OrderOfPlayItems", o->OrderOfPlayItems);
        }
        for (const TOrderOfPlayItem *i : *t.OrderOfPlayItems) {
            w.Field("orderOfPlayItem.OrderOfPlay", i->OrderOfPlay);
            w.Field("orderOfPlayItem.Match", i->Match);
            w.Field("orderOfPlayItem.SubMatch", i->SubMatch);
        }
        for (const TTournamentSchedule *s : *t.TournamentSchedules) {
            w.Field("tournamentSchedule.Match", s->Match());
            w.Field("tournamentSchedule.TournamentDay", s->TournamentDay);
            w.Field("tournamentSchedule.Location", s->Location);
        }
        for (const TEventSchedule *s : *t.EventSchedules) {
            w.Field("eventSchedule.TournamentDay", s->TournamentDay);
            w.Items("eventSchedule.Blocks", s->Blocks);
        }
        for (const TEventScheduleBlock *b : *t.EventScheduleBlocks) {
            w.Field("eventScheduleBlock.EventSchedule", b->EventSchedule());
            w.Items("eventScheduleBlock.Events", b->Events);
            w.Items("eventScheduleBlock.EventParts", b->EventParts);
            w.Items("eventScheduleBlock.EventScheduleItems", b->EventScheduleItems);
            // As with first matches, only the court is collected. The court time is part of its
            // block and not a live record of its own.
            for (const TAvailableCourtTime *free : b->AvailableCourtTimes)
                w.Field("availableCourtTime.Court", free->Court);
        }
        for (const TEventScheduleItem *i : *t.EventScheduleItems) {
            w.Field("eventScheduleItem.Block", i->Block());
            w.Field("eventScheduleItem.Court", i->Court);
            w.Items("eventScheduleItem.EventParts", i->EventParts);
        }
        w.Field("tournament.TournamentInformation", t.TournamentInformation);
        w.Field("tournament.MensInformation", t.MensInformation);
        w.Field("tournament.WomensInformation", t.WomensInformation);
        for (const TDailyMatchData *d : *t.DailyMatchDatas) {
            w.Field("dailyMatchData.TournamentDay", d->TournamentDay);
            w.Field("dailyMatchData.Court", d->Court);
        }
        for (const TLocationCapacity *c : *t.LocationCapacities) {
            w.Field("locationCapacity.TournamentTime", c->TournamentTime());
            w.Field("locationCapacity.Location", c->Location());
            w.Items("locationCapacity.UsedCourts", c->UsedCourts);
        }
        for (const TTournamentDay *day : *t.TournamentDays) {
            // The slots are reached through their day, the same way LiveRecords finds them.
            for (const TTournamenttime *slot : day->TournamentTimes) {
                w.Field("tournamentTime.TournamentDay", slot->TournamentDay);
                w.Items("tournamentTime.UsedCourts", slot->UsedCourts);
                w.Items("tournamentTime.LocationCapacityList", slot->LocationCapacityList);
            }
        }

        // The tournament's own lists, filters and batches.
        w.Items("tournament.ScheduledMatches", t.ScheduledMatches);
        // The filtered lists are separate lists and not views of the main ones, so a deleted match
        // has to be taken out of both.
        w.Items("tournament.UnscheduledMatches", t.UnscheduledMatches);
        w.Items("tournament.FinishedMatches", t.FinishedMatches);
        w.Items("tournament.FilteredScheduledMatches", t.FilteredScheduledMatches);
        w.Items("tournament.FilteredUnscheduledMatches", t.FilteredUnscheduledMatches);
        w.Items("tournament.FilteredFinishedMatches", t.FilteredFinishedMatches);
        w.Items("tournament.PlayersList", t.PlayersList);
        w.Items("tournament.TeamsList", t.TeamsList);
        w.Field("tournament.TournamentInformation", t.TournamentInformation);
        w.Field("tournament.MensInformation", t.MensInformation);
        w.Field("tournament.WomensInformation", t.WomensInformation);
        w.Field("tournament.LocationFilter", t.LocationFilter());
        w.Field("tournament.CourtFilter", t.CourtFilter());
        w.Field("tournament.DrawFilter", t.DrawFilter());
        // Matches waiting in a classify batch are references too: a match deleted before the
        // commit must not be classified afterwards.
        w.Items("classifyBatch.MatchListSave", t.ClassifyBatch->MatchListSave);
// The delete lists of the transaction expand to nothing and are not walked. Each save list becomes
// one call, with its name turned into the label: the name AvailabilityListSave gives
// "transaction.AvailabilityListSave".
#define FX_DELETE_LIST(Name)
#define FX_SAVE_LIST(Name, ListType, Reported) w.Items("transaction." #Name, t.Transaction->Name);
#include "model/tournament/transaction_lists.def"
#undef FX_DELETE_LIST
#undef FX_SAVE_LIST
        // Returned as a copy, so the caller can go on to delete records. The addresses in it are
        // then out of date and must not be followed.
        return w.Refs;
    }

    // After the delete: nothing refers to the deleted record and every
    // reference is a live record.
    void ExpectNoReferenceTo(const void *deleted)
    {
        // Must be called after the delete, with the address taken before it. The address is only
        // compared and may belong to freed memory. Expectations are used rather than assertions,
        // so one run names all the places that were missed.
        const std::unordered_set<const void *> live = LiveRecords();
        EXPECT_FALSE(live.contains(deleted)) << "the record is still in its collection";
        for (const TReference &r : References()) {
            // The two checks catch different mistakes. This one finds what still points at the
            // deleted record; the next one also finds pointers to records that were removed along
            // with it, such as one it owned.
            EXPECT_NE(r.Target, deleted) << r.Where << " still points at the deleted record";
            EXPECT_TRUE(live.contains(r.Target)) << r.Where << " points at a freed record";
#ifdef FX_TEST_ASAN
            // A read through a dangling reference is reported here.
            volatile char touched = *static_cast<const volatile char *>(r.Target);
            (void)touched;
#endif
        }
    }
};

namespace {

// A record to delete: its kind, and how the test finds and deletes it.
struct TDeleteCase {
    // Becomes the last part of the test name and appears in the failure messages. It must differ
    // between cases and may hold only letters, digits and underscores.
    const char *Kind;
    // A function and not a pointer, because the list of cases exists before SetUp has created any
    // record. It is called with the fixture of the running test.
    std::function<const void *(DeleteReferencesTest &)> Target;
    // Calls Delete through the field's own type, which is lost once the record is handled as a
    // plain address.
    std::function<void(DeleteReferencesTest &)> Delete;
};

// Picked up by GoogleTest when it prints the parameter; without it a failure would show the bytes
// of the struct.
void PrintTo(const TDeleteCase &c, std::ostream *os)
{
    *os << c.Kind;
}

} // namespace

// Gives the cases access to the fixture's records.
class DeleteReferencesCase : public DeleteReferencesTest, public ::testing::WithParamInterface<TDeleteCase> {
public:
// Makes one case from a kind and the name of a fixture member. FX_CASE(Match, Final) gives the
// name "Match", a function that returns the member Final, and one that calls Final->Delete().
// Neither lambda captures anything; the record is read from the fixture at the time of the call.
#define FX_CASE(Kind, Field)                                                                                           \
    TDeleteCase                                                                                                        \
    {                                                                                                                  \
#Kind, [](DeleteReferencesTest &                                                                               \
                  f) -> const void * { return Access(f).Field; }, [](DeleteReferencesTest &                            \
                                                                     f) { Access(f).Field->Delete(); }                 \
    }
    static std::vector<TDeleteCase> Cases()
    {
        // The first name is the label and the second the member, and they differ where one type
        // plays several parts: EntryLine and Match are both a TMatch, and Player, Partner and Team
        // are all a TPlayer. A new kind needs a member, its links in SetUp, its pointers in
        // References and a row here.
        return {
            FX_CASE(Player, Player),
            FX_CASE(Partner, Partner),
            FX_CASE(Team, Team),
            FX_CASE(TeamPlayer, Membership),
            FX_CASE(PlayerLevel, Level),
            FX_CASE(League, League),
            FX_CASE(ScoringFormat, Format),
            FX_CASE(LeagueScoringFormat, LeagueFormat),
            FX_CASE(LeagueScoringFormatItem, LeagueFormatItem),
            FX_CASE(DrawFormat, DrawFormat),
            FX_CASE(DrawFormatItem, DrawFormatItem),
            FX_CASE(QualDrawFormatItem, QualFormatItem),
            FX_CASE(Event, Event),
            FX_CASE(Stage, Stage),
            FX_CASE(Entry, Entry),
            FX_CASE(StageEntry, StageEntry),
            FX_CASE(Court, Court),
            FX_CASE(Draw, Draw),
            FX_CASE(EntryLine, Line),
            FX_CASE(Match, Final),
            FX_CASE(Link, Link),
            FX_CASE(Replacement, Replacement),
            FX_CASE(Official, Official),
            FX_CASE(OfficialFunction, Function),
            FX_CASE(MatchOfficial, MatchOfficial),
            FX_CASE(SubMatch, Rubber),
            FX_CASE(MatchWarning, Warning),
            FX_CASE(CodeViolation, Violation),
            FX_CASE(Payment, Payment),
            FX_CASE(EntryFormItem, Question),
            FX_CASE(PlayerEntryFormItem, Answer),
            FX_CASE(TournamentMessage, Message),
            FX_CASE(MessageMatch, MessageLink),
            FX_CASE(PlayerPrizeMoney, PrizeMoney),
            FX_CASE(EventPrizeMoney, PrizeTable),
            FX_CASE(Withdrawal, Withdrawal),
            FX_CASE(OnlineEntry, OnlineEntry),
            FX_CASE(ParaClass, ParaClass),
            FX_CASE(RankingCategory, Category),
            FX_CASE(RatingSection, Section),
            FX_CASE(RankingEntry, RankingEntry),
            FX_CASE(PlayerLevelEntry, LevelEntry),
            FX_CASE(RatingEntry, RatingEntry),
            FX_CASE(PlayerAvailability, PlayerAvailability),
            FX_CASE(CourtAvailability, CourtAvailability),
            FX_CASE(EventAvailability, EventAvailability),
            FX_CASE(TournamentSchedule, MatchSchedule),
            FX_CASE(Club, Club),
            FX_CASE(District, District),
            FX_CASE(TournamentInformation, Info),
            FX_CASE(EventSchedule, DayPlan),
            FX_CASE(EventScheduleBlock, PlanBlock),
            FX_CASE(EventScheduleItem, PlanItem),
            FX_CASE(EventPart, PlanPart),
            FX_CASE(Location, Location),
            FX_CASE(CourtType, CourtKind),
            FX_CASE(TournamentDay, Day),
            FX_CASE(OrderOfPlay, Oop),
            FX_CASE(OrderOfPlayItem, OopCell),
            FX_CASE(EventSubMatch, RubberDefinition),
            FX_CASE(FixtureTemplate, FixtureTemplate),
            FX_CASE(FixtureTemplateItem, TemplateRow),
            FX_CASE(SeedingRule, SeedingRule),
            FX_CASE(SeedingRuleItem, SeedingLine),
        };
    }
#undef FX_CASE

private:
    static DeleteReferencesCase &Access(DeleteReferencesTest &f)
    {
        // The members are protected, and a derived class may reach them only through an object of
        // its own type, hence the cast. It is valid because the cases are only run from the
        // parameterized test, which passes itself. Calling a case with the plain fixture of the
        // tests further down would be undefined behaviour.
        return static_cast<DeleteReferencesCase &>(f);
    }
};

TEST_P(DeleteReferencesCase, NothingPointsAtTheDeletedRecord)
{
    // The fixture holds references to the record everywhere it can be held.
    const TDeleteCase &c = GetParam();
    // Each case starts from a freshly built tournament. The address is taken now, because the
    // record cannot be asked for anything after the delete.
    const void *target = c.Target(*this);
    // Stops here when SetUp forgot to fill the member; the delete below would otherwise be called
    // on a null pointer.
    ASSERT_NE(target, nullptr);
    bool referred = false;
    // Without this check a case could pass for the wrong reason: a record that nothing refers to
    // leaves no dangling pointer whatever its delete does.
    for (const TReference &r : References())
        referred = referred || r.Target == target;
    // Does not end the test, so the delete is still tried and checked.
    EXPECT_TRUE(referred) << "the fixture does not refer to the " << c.Kind;

    c.Delete(*this);

    ExpectNoReferenceTo(target);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DeleteReferencesCase, ::testing::ValuesIn(DeleteReferencesCase::Cases()),
                         [](const ::testing::TestParamInfo<TDeleteCase> &info) {
                             // Names each test after its kind instead of its position, as in
                             // EveryKind/DeleteReferencesCase.NothingPointsAtTheDeletedRecord/Match.
                             // Rows can then be added or moved without renaming the other tests.
                             return std::string(info.param.Kind);
                         });

TEST_F(DeleteReferencesTest, DeletingAPlayerSavesEachDrawItRepresentedOnce)
{
    std::vector<TDraw *> saved;
    // The hook refers to the local vector, so it must not be called once this test body has ended.
    // It is set before the new draws are made and stays in place through the delete.
    T.OnSaveDraw = [&](TDraw *d) { saved.push_back(d); };
    TDraw *other = NewDraw(40, QStringLiteral("Consolation"));
    // Names the player in the second field only, while Draw from SetUp names it in the first, so
    // both fields are covered.
    other->Representative2 = Player;
    TDraw *untouched = NewDraw(41, QStringLiteral("Plate"));
    // Represented by someone else: this draw must be neither saved nor changed.
    untouched->Representative1 = Partner;

    Player->Delete();

    // Compares order and number at once: the two draws in the order they were created, each saved
    // a single time.
    EXPECT_EQ(saved, (std::vector<TDraw *>{Draw, other}));
    EXPECT_EQ(Draw->Representative1, nullptr);
    // Only the field that named the deleted player is cleared; the other representative of the
    // same draw stays.
    EXPECT_EQ(Draw->Representative2, Partner);
    EXPECT_EQ(other->Representative2, nullptr);
    EXPECT_EQ(untouched->Representative1, Partner);
}

TEST_F(DeleteReferencesTest, DeletingAPlayerSavesEachReplacementNamingItOnce)
{
    std::vector<TReplacement *> saved;
    T.OnSaveReplacement = [&](TReplacement *r) { saved.push_back(r); };
    TReplacement *both = T.Replacements->Add();
    // The player is in two fields of one replacement, which must still lead to a single save.
    both->Replacing1 = Player;
    both->Replacing2 = Player;
    TReplacement *untouched = T.Replacements->Add();
    untouched->Player1 = Partner;

    Player->Delete();

    // The replacement from SetUp comes first because it was added first. The one that only names
    // Partner is missing from the list.
    EXPECT_EQ(saved, (std::vector<TReplacement *>{Replacement, both}));
    EXPECT_EQ(Replacement->Player1, nullptr);
    EXPECT_EQ(Replacement->Replacing1, Partner);
    // The second of the two fields is the telling one: it would still be set if clearing stopped
    // at the first match.
    EXPECT_EQ(both->Replacing2, nullptr);
    EXPECT_EQ(untouched->Player1, Partner);
}

TEST_F(DeleteReferencesTest, ClearingAMatchsOfficialsLeavesNoOfficialHoldingThem)
{
    // The record is expected to disappear through ClearMatch and not through its own Delete, so
    // its address is kept beforehand for the comparison.
    const void *target = MatchOfficial;
    // Only the last flag is set, so whatever the checks below find gone was removed by that part
    // of the clearing alone.
    Final->ClearMatch(false, false, false, false, false, true);
    ExpectNoReferenceTo(target);
    // Checked separately from the walk: the official's list must be empty, not merely free of the
    // one record compared above.
    EXPECT_EQ(Official->MatchOfficials.Count(), 0);
}
