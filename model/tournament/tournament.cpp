/*
 * Builds, empties and tears down the root object of the model, and carries its setters that
 * reorder, filter or announce changes. The table in tournament_collections.def is expanded several
 * times with different macro meanings: to construct the collections, to list their names and to
 * clear report rows. Two handwritten orders drive Clear and the destructor, and compile-time
 * checks compare them with that table. The constructor fills the statistic and rule vocabularies
 * once their collections exist. Filter setters store a pointer and rebuild the filtered twins from
 * the full match lists. Status and value changes reach the host through optional callbacks, which
 * stay silent between BeginUpdate and EndUpdate.
 */
#include "model/tournament/tournament.h"

#include "common/money_sums.h"

#include "model/base/string_utils.h"

#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/entry_statuses.h"
#include "model/vocabulary/sports.h"

#include "model/competition/entry.h"
#include "model/competition/entry_form_item.h"
#include "model/competition/event.h"
#include "model/competition/event_info.h"
#include "model/competition/event_part.h"
#include "model/competition/event_prize_money.h"
#include "model/competition/event_statistic.h"
#include "model/competition/event_sub_match.h"
#include "model/competition/fixture.h"
#include "model/competition/fixture_item.h"
#include "model/competition/fixture_template.h"
#include "model/competition/fixture_template_item.h"
#include "model/competition/league.h"
#include "model/competition/league_scoring_format.h"
#include "model/competition/league_scoring_format_item.h"
#include "model/competition/link.h"
#include "model/competition/online_entry.h"
#include "model/competition/player_entry_form_item.h"
#include "model/competition/replacement.h"
#include "model/competition/scoring_format.h"
#include "model/competition/seeding_rule.h"
#include "model/competition/seeding_rule_item.h"
#include "model/competition/stage.h"
#include "model/competition/stage_entry.h"
#include "model/competition/withdrawal.h"
#include "model/draws/code_violation.h"
#include "model/draws/draw.h"
#include "model/draws/draw_format.h"
#include "model/draws/draw_format_item.h"
#include "model/draws/match.h"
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
#include "model/people/player.h"
#include "model/people/player_check.h"
#include "model/people/player_level.h"
#include "model/people/player_level_entry.h"
#include "model/people/player_prize_money.h"
#include "model/people/ranking_category.h"
#include "model/people/ranking_entry.h"
#include "model/people/rating_entry.h"
#include "model/people/rating_section.h"
#include "model/people/team_player.h"
#include "model/schedule/availability.h"
#include "model/schedule/court.h"
#include "model/schedule/court_type.h"
#include "model/schedule/daily_match_data.h"
#include "model/schedule/event_schedule.h"
#include "model/schedule/event_schedule_block.h"
#include "model/schedule/event_schedule_item.h"
#include "model/schedule/location.h"
#include "model/schedule/location_capacity.h"
#include "model/schedule/order_of_play.h"
#include "model/schedule/order_of_play_item.h"
#include "model/schedule/tournament_day.h"
#include "model/schedule/tournament_schedule.h"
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

#include <algorithm>
#include <string_view>
#include <vector>

// Not an owner. The destructor resets it only when it names the tournament being destroyed, so a
// second tournament built and dropped beside the open one leaves it alone.
TTournament *CurrentTournament = nullptr;

// ---------------------------------------------------------------------------
// The orders in which Clear empties and the destructor frees what the
// tournament owns. The checks below keep them complete against the table
// of collections.

// clang-format off
#define FX_CLEAR_ORDER(X)                                                                   \
    X(TournamentSchedules) X(PlayerLevelEntries) X(RatingEntries) X(RatingSections)         \
    X(RankingEntries) X(RankingCategories) X(Payments) X(CodeViolations) X(Withdrawals)     \
    X(Replacements) X(StageEntries) X(Entries) X(OnlineEntries) X(Links) X(MatchWarnings)   \
    X(Matches) X(SubMatches) X(Clubs) X(Districts) X(Countries) X(EventSubMatches)          \
    X(PlayerEntryFormItems) X(EntryFormItems) X(Counties) X(TeamPlayers) X(Teams)           \
    X(Players) X(PlayerLevels) X(ParaClasses) X(EventPrizeMoneys) X(PlayerPrizeMoneys)      \
    X(Stages) X(Events) X(LeagueScoringFormatItems) X(LeagueScoringFormats)                 \
    X(ScoringFormats) X(DrawFormatItems) X(DrawFormats) X(SeedingRuleItems)                 \
    X(SeedingRules) X(Draws) X(Courts) X(CourtTypes) X(Locations) X(Officials)              \
    X(OfficialFunctions) X(MatchOfficials) X(LocationCapacities) X(TournamentDays)          \
    X(OrderOfPlays) X(OrderOfPlayItems) X(EventSchedules) X(EventParts)                     \
    X(EventScheduleBlocks) X(EventScheduleItems) X(TournamentMessages) X(MessageMatches)    \
    X(ScheduledMatches) X(UnscheduledMatches) X(FinishedMatches)                            \
    X(FilteredScheduledMatches) X(FilteredUnscheduledMatches) X(FilteredFinishedMatches)    \
    X(PlayersList) X(TeamsList)                                                             \
    X(Notes) X(Leagues) X(FixtureTemplates) X(FixtureTemplateItems) X(Fixtures)             \
    X(FixtureItems) X(TournamentFiles) X(MailTemplates) X(Availabilities) X(RatingSections) \
    X(Incomes) X(Expenses) X(TournamentInformations)

// Besides the collections of the table, this order names the derived lists, the pictures and the
// two batches. The compile-time check looks only for names from the table, so a new derived list
// has to be added here and to the clear order by hand. The batches stand last because the
// destructor still uses them before it starts freeing.
#define FX_DESTROY_ORDER(X)                                                                 \
    X(TournamentSchedules) X(RatingSections) X(StageEntries) X(Entries) X(OnlineEntries)    \
    X(Links) X(Matches) X(Replacements) X(SubMatches) X(Clubs) X(Districts) X(Countries)    \
    X(Counties) X(Players) X(PlayerLevels) X(ParaClasses) X(EventPrizeMoneys)               \
    X(PlayerPrizeMoneys) X(Teams) X(TeamPlayers) X(Draws) X(Stages) X(Events) X(Leagues)    \
    X(Courts) X(CourtTypes) X(Locations) X(Officials) X(LocationCapacities)                 \
    X(TournamentDays) X(OrderOfPlays) X(OrderOfPlayItems) X(EventParts) X(EventSchedules)   \
    X(EventScheduleItems) X(EventScheduleBlocks) X(Availabilities)                          \
    X(ScheduledMatches) X(UnscheduledMatches) X(FinishedMatches)                            \
    X(FilteredScheduledMatches) X(FilteredUnscheduledMatches) X(FilteredFinishedMatches)    \
    X(TeamsList) X(PlayersList) X(PlayerCheckList) X(DailyMatchDatas) X(EventInfoList)      \
    X(EventStatisticsM) X(EventStatisticsQ) X(CodeViolations) X(Withdrawals)                \
    X(MatchWarnings) X(TournamentMessages) X(MessageMatches) X(EventSubMatches)             \
    X(PlayerEntryFormItems) X(EntryFormItems) X(OfficialFunctions) X(MatchOfficials)        \
    X(Rules) X(RuleList) X(StatList) X(SwissStatList) X(Stats) X(EntryColumnList)           \
    X(EntryColumns) X(Notes) X(LeagueScoringFormatItems) X(LeagueScoringFormats)            \
    X(ScoringFormats) X(DrawFormatItems) X(DrawFormats) X(SeedingRuleItems)                 \
    X(SeedingRules) X(FixtureTemplates) X(FixtureTemplateItems) X(Fixtures)                 \
    X(FixtureItems) X(Payments) X(RankingEntries) X(RankingCategories)                      \
    X(PlayerLevelEntries) X(RatingEntries) X(TournamentInformations) X(TournamentFiles)     \
    X(MailTemplates) X(Incomes) X(Expenses) X(LogoPicture) X(ITFRegionLogo)                 \
    X(ClassifyBatch) X(Transaction)
// clang-format on

namespace {

// Sorts the collections by how Clear treats them: records are emptied through the clear order,
// report rows by a separate pass over the table, and vocabularies keep their content.
enum TCollectionKind { ckRecords, ckReport, ckVocabulary };

// The name is held as text because the orders are macro lists of member names; as strings both
// sides can be compared at compile time.
struct TCollectionName {
    std::string_view Name;
    TCollectionKind Kind;
};

// Each row of the table becomes one pair of member name and kind. The macros are undefined right
// after the include so that the same table can be expanded again below with another meaning.
constexpr TCollectionName kCollections[] = {
#define FX_COLLECTION(Name, Type) {#Name, ckRecords},
#define FX_REPORT_COLLECTION(Name, Type) {#Name, ckReport},
#define FX_VOCABULARY(Name, Type) {#Name, ckVocabulary},
#include "model/tournament/tournament_collections.def"
#undef FX_COLLECTION
#undef FX_REPORT_COLLECTION
#undef FX_VOCABULARY
};

// Passed as X to an order macro, this turns X(Notes) into a string_view of "Notes", so the checked
// list and the executed list come from the same text and cannot drift apart.
#define FX_NAME(Name) std::string_view(#Name),
constexpr std::string_view kClearOrder[] = {FX_CLEAR_ORDER(FX_NAME)};
constexpr std::string_view kDestroyOrder[] = {FX_DESTROY_ORDER(FX_NAME)};
#undef FX_NAME

// Counts instead of merely finding, because the two checks differ: the clear order needs at least
// one occurrence of a record collection, the destroy order exactly one of each collection.
template <size_t N>
constexpr int Occurrences(const std::string_view (&names)[N], std::string_view name)
{
    int n = 0;
    for (std::string_view s : names)
        n += (s == name) ? 1 : 0;
    return n;
}

// Every record collection is emptied by Clear; report rows and
// vocabularies are not in its order.
consteval bool ClearOrderComplete()
{
    for (const TCollectionName &c : kCollections) {
        int n = Occurrences(kClearOrder, c.Name);
        // A record collection fails only when it is missing; a repeated name passes, as
        // RatingSections does with n = 2. For report rows and vocabularies a single occurrence is
        // already an error.
        if (c.Kind == ckRecords ? n == 0 : n != 0)
            return false;
    }
    return true;
}
// The destructor frees every collection exactly once.
consteval bool DestroyOrderComplete()
{
    // The kind plays no part here: records, report rows and vocabularies are all owned and all
    // have to be freed.
    for (const TCollectionName &c : kCollections)
        if (Occurrences(kDestroyOrder, c.Name) != 1)
            return false;
    return true;
}
// A row added to the table but not to the orders stops the build at these two lines, before a
// collection can be forgotten at run time.
static_assert(ClearOrderComplete(), "Clear must empty every record collection");
static_assert(DestroyOrderComplete(), "the destructor must free every collection once");

// Empties the content but keeps the collection object, so pointers to the collection stay valid
// after Clear. The member must not be null, which holds from the end of the constructor until
// DestroyOwned.
template <typename T>
void EmptyMember(std::unique_ptr<T> &collection)
{
    collection->Clear();
}
// Overload for lists held by value, such as ScheduledMatches. It lets one macro line serve owned
// collections and plain lists alike.
template <typename T, bool Locked>
void EmptyMember(TPointerList<T, Locked> &list)
{
    list.Clear();
}

// Destroys the collection and leaves the member null, so anything freed later in the order can no
// longer reach it through the tournament.
template <typename T>
void FreeMember(std::unique_ptr<T> &owned)
{
    owned.reset();
}
// A list held by value cannot be freed on its own; it is emptied here and the member itself goes
// with the tournament.
template <typename T, bool Locked>
void FreeMember(TPointerList<T, Locked> &list)
{
    list.Clear();
}
// Pictures are held by value too, so only their content is dropped at this point.
void FreeMember(TPictureData &picture)
{
    picture.Clear();
}

} // namespace

// ---------------------------------------------------------------------------

TTournament::TTournament()
{
    // Collections in the order of the table; each knows its tournament.
#define FX_COLLECTION(Name, Type) Name = std::make_unique<Type>(this);
// While one collection is being constructed, those further down the table are still null, so the
// order of the table matters to a constructor that looks at its tournament.
#define FX_REPORT_COLLECTION(Name, Type) Name = std::make_unique<Type>(this);
#define FX_VOCABULARY(Name, Type) Name = std::make_unique<Type>(this);
#include "model/tournament/tournament_collections.def"
#undef FX_COLLECTION
#undef FX_REPORT_COLLECTION
#undef FX_VOCABULARY

    // The filtered twin gets the same sort setting as its full list, so that both present the
    // matches in one order.
    ScheduledMatches.MatchSort = msTimeMatchOrder;
    FilteredScheduledMatches.MatchSort = msTimeMatchOrder;
    // The three vocabulary calls write into Stats, Rules and EntryColumns and therefore have to
    // follow the expansion of the table.
    InitStats();
    InitRules();
    EntryColumns->InitEntryColumns();
    ClassifyBatch = std::make_unique<TClassifyBatch>(this);
    Transaction = std::make_unique<TDravoTransaction>(this);
    FNumResultsAutoPublished = 0;
}

TTournament::~TTournament()
{
    // Nothing collected may be handed on once the records are gone.
    Transaction->ClearLists();
    // Both batches still exist here; DestroyOwned frees them as its last two members.
    ClassifyBatch->MatchListSave.Clear();
    // The filter fields are set directly. Their setters would rebuild the match lists and call the
    // host in the middle of the destruction.
    FLocationFilter = nullptr;
    FCourtFilter = nullptr;
    FDrawFilter = nullptr;
    TournamentInformation = MensInformation = WomensInformation = nullptr;
    DestroyOwned();
    // The station's handle must not outlive the open tournament.
    if (CurrentTournament == this)
        CurrentTournament = nullptr;
}

// Frees in the written order instead of the reverse order of declaration that the language would
// use. Afterwards the owned pointers named there are null, so the implicit member destructors have
// nothing left to free for them.
void TTournament::DestroyOwned()
{
#define FX_FREE(Name) FreeMember(Name);
    FX_DESTROY_ORDER(FX_FREE)
#undef FX_FREE
}

// Empties in steps: first the records and derived lists, then the report rows, then whatever else
// refers to records, and last the status, so that a listener is called only when the tournament is
// already empty.
void TTournament::Clear()
{
#define FX_EMPTY(Name) EmptyMember(Name);
    FX_CLEAR_ORDER(FX_EMPTY)
#undef FX_EMPTY
    // Report rows point at records; they are rebuilt on request.
#define FX_COLLECTION(Name, Type)
#define FX_REPORT_COLLECTION(Name, Type) Name->Clear();
#define FX_VOCABULARY(Name, Type)
#include "model/tournament/tournament_collections.def"
#undef FX_COLLECTION
#undef FX_REPORT_COLLECTION
#undef FX_VOCABULARY
    // Nothing may keep pointing at a freed record.
    Transaction->ClearLists();
    ClassifyBatch->MatchListSave.Clear();
    // Assigned directly, not through the setters: the match lists and their twins are already
    // empty, and a setter would report them to the host before the clearing is complete.
    FLocationFilter = nullptr;
    FCourtFilter = nullptr;
    FDrawFilter = nullptr;
    TournamentInformation = MensInformation = WomensInformation = nullptr;
    // The count belongs to the records just removed, so the next import must not add it any more.
    ImportedMemory = 0;
    ResetStatus();
}

// ---------------------------------------------------------------------------
// Status

void TTournament::UpdateStatus(int updateType, TMatch *)
{
    // A change made during an update is dropped, not queued. EndUpdate only lowers the counter, so
    // whoever ends the update has to announce the result if listeners need it.
    if (IsUpdating())
        return;
    // Only code 202 raises the counter; a match change with another code still fires the status
    // event.
    if (updateType == 202)
        ++StatusUpdate1;
    if (OnTournamentStatusChanged)
        OnTournamentStatusChanged();
}

// The update type makes no difference for a sub match: outside an update the status event is fired
// and no counter moves.
void TTournament::UpdateStatus(int, TSubMatch *)
{
    if (IsUpdating())
        return;
    if (OnTournamentStatusChanged)
        OnTournamentStatusChanged();
}

void TTournament::UpdateStatus(int updateType, TDraw *)
{
    if (IsUpdating())
        return;
    // Code 201 goes through the setter, so with an open tournament the host gets two calls: first
    // OnTournamentValueChanged(2), then OnTournamentStatusChanged.
    if (updateType == 201)
        SetNumDrawsChanged(FNumDrawsChanged + 1);
    if (OnTournamentStatusChanged)
        OnTournamentStatusChanged();
}

// The counters return to zero even during an update; only the event is held back. This differs
// from UpdateStatus, which then does nothing at all.
void TTournament::ResetStatus()
{
    StatusUpdate1 = 0;
    StatusUpdate2 = 0;
    if (!IsUpdating() && OnTournamentStatusChanged)
        OnTournamentStatusChanged();
}

// The value is stored in every state, but the event needs an open tournament outside an update. It
// also fires when the new value equals the old one. The argument 2 tells the listener that this
// counter changed; 1 stands for the automatically published results.
void TTournament::SetNumDrawsChanged(int value)
{
    FNumDrawsChanged = value;
    if (CanFireValueChanged() && OnTournamentValueChanged)
        OnTournamentValueChanged(2);
}

void TTournament::SetNumResultsAutoPublished(int value)
{
    FNumResultsAutoPublished = value;
    if (CanFireValueChanged() && OnTournamentValueChanged)
        OnTournamentValueChanged(1);
}

// ---------------------------------------------------------------------------
// Setters that reorder the model

void TTournament::SetShowPartnersAlpha(bool value)
{
    // The field starts as true, so setting true on a new tournament returns here without touching
    // the entries.
    if (value == FShowPartnersAlpha)
        return;
    FShowPartnersAlpha = value;
    // Works in one direction only: switching on goes through the entries, switching off just
    // stores the flag and leaves them as they are.
    if (value)
        for (TEntry *e : *Entries)
            e->ShowPartnersAlpha();
}

void TTournament::SetShowWomenFirst(int value)
{
    if (value == FShowWomenFirst)
        return;
    FShowWomenFirst = value;
    // Zero is only stored. Any change to another nonzero value, for example from 1 to 2, runs
    // through the entries and sub matches again.
    if (value == 0)
        return;
    for (TEntry *e : *Entries)
        e->ShowWomenFirst();
    for (TSubMatch *s : *SubMatches)
        s->ShowWomenFirst();
}

void TTournament::SetBalanceHomeAway(bool value)
{
    if (value == FBalanceHomeAway)
        return;
    FBalanceHomeAway = value;
    // During loading only the value is taken over; renumbering would change draws that are still
    // being read and send them back to the host to be saved.
    if (State.Contains(tsLoading))
        return;
    for (TDraw *d : *Draws) {
        // Runs for switching on and for switching off, since the round numbers of these draws
        // depend on the setting either way. Draws of other types are left alone.
        if (IsRoundRobinOddMeetings(d->DrawType)) {
            d->InitRoundNrs();
            if (OnSaveMatchList)
                OnSaveMatchList(&d->Matches);
        }
    }
}

// Rebuilds RuleList around the given IDs. With the rules 1, 2, 3, 4 in the list and the text
// "3,1,3", rules 3 and 1 become active, the repeated 3 is ignored, and the list ends as 3, 1, 2,
// 4.
void TTournament::SetStandingRules(const QString &value)
{
    FStandingRules = value;
    for (TRule *r : RuleList)
        r->Active = false;
    TRuleList order;
    for (const QString &item : CommaTextItems(value)) {
        bool ok = false;
        int id = item.toInt(&ok);
        // An item that is not a number is looked up as 0, an ID that InitRules gives to no rule.
        // The search covers the whole vocabulary, so a named rule that was not in RuleList before
        // is added to it.
        TRule *rule = Rules->ItemByID(ok ? id : 0);
        if (!rule)
            continue;
        rule->Active = true;
        if (!order.Contains(rule))
            order.Add(rule);
    }
    // The rules not named follow in their previous relative order, inactive but still available
    // for selection.
    for (TRule *r : RuleList)
        if (!order.Contains(r))
            order.Add(r);
    // The new order is built aside and assigned only now, because the loop above still reads the
    // old list.
    RuleList.Assign(order);
}

// ---------------------------------------------------------------------------
// Filters

void TTournament::SetLocationFilter(TLocation *value)
{
    if (value == FLocationFilter)
        return;
    FLocationFilter = value;
    FilterMatchLists();
}

void TTournament::SetCourtFilter(TCourt *value)
{
    if (value == FCourtFilter)
        return;
    FCourtFilter = value;
    FilterMatchLists();
}

// Has no shortcut for an unchanged value: setting the same draw again rebuilds the twins and
// reports the lists once more, unlike the location and court setters.
void TTournament::SetDrawFilter(TDraw *value)
{
    FDrawFilter = value;
    FilterMatchLists();
}

void TTournament::FilterMatchLists()
{
    // A null filter lets every match through, and the filters that are set must all agree. With a
    // court and a draw set, a match of that draw on another court is left out.
    auto passes = [this](const TMatch *m) {
        return (!FLocationFilter || m->CalcLocation() == FLocationFilter) &&
               (!FCourtFilter || m->Court() == FCourtFilter) && (!FDrawFilter || m->Draw() == FDrawFilter);
    };
    auto refill = [&](const TMatchList &full, TMatchList &twin) {
        // The twin is filled in the order of the full list, so it needs no sort of its own. The
        // full count is the upper limit of what can pass, hence the reservation.
        twin.Clear();
        twin.Reserve(full.Count());
        for (TMatch *m : full)
            if (passes(m))
                twin.Add(m);
    };
    refill(ScheduledMatches, FilteredScheduledMatches);
    refill(UnscheduledMatches, FilteredUnscheduledMatches);
    refill(FinishedMatches, FilteredFinishedMatches);
    // The host is handed the full lists, not the twins, and only after all three twins are
    // rebuilt, so a handler can read any of them in its new state.
    if (OnUpdateMatchList) {
        OnUpdateMatchList(&FinishedMatches);
        OnUpdateMatchList(&ScheduledMatches);
        OnUpdateMatchList(&UnscheduledMatches);
    }
}

// ---------------------------------------------------------------------------
// Entries and players

void TTournament::InitEntryStatus()
{
    // Starts from empty sets, so calling this again after a change of sport leaves nothing of the
    // previous sport. The status constant itself is the position in the set; the first group
    // applies to every sport.
    MainStatus.reset();
    QualStatus.reset();
    for (int s : {EntryStatusNone, EntryStatusWildCard, EntryStatusLuckyLoser, EntryStatusQualifier,
                  EntryStatusDisqualified, EntryStatusWithdrawn}) {
        MainStatus.set(static_cast<size_t>(s));
        QualStatus.set(static_cast<size_t>(s));
    }
    // The main draw offers direct acceptance where qualifying offers its own acceptance status;
    // the other three statuses are shared.
    if (IsTennisScored(Sport)) {
        for (int s :
             {EntryStatusDirectAcceptance, EntryStatusProtectedRanking, EntryStatusSpecialExempt, EntryStatusAlternate})
            MainStatus.set(static_cast<size_t>(s));
        for (int s : {EntryStatusQualifyingAcceptance, EntryStatusProtectedRanking, EntryStatusSpecialExempt,
                      EntryStatusAlternate})
            QualStatus.set(static_cast<size_t>(s));
    }
    // For squash the alternate status is added to the main draw only; qualifying keeps the common
    // group.
    if (Sport == SportSquash)
        MainStatus.set(EntryStatusAlternate);
    if (Sport == SportBadminton) {
        for (int s : {EntryStatusPromotedToMainDraw, EntryStatusSubstitution, EntryStatusPromotedFromReserves,
                      EntryStatusPromotedFromQualifying, EntryStatusDidNotShow, EntryStatusForcedWithdrawal,
                      EntryStatusSeedWithdrawalMove}) {
            MainStatus.set(static_cast<size_t>(s));
            QualStatus.set(static_cast<size_t>(s));
        }
    }
}

void TTournament::InitIsPlaying()
{
    // All marks are wiped and set anew from the courts. The players marked before are remembered
    // here, since the comparison at the end would otherwise have nothing to compare with.
    std::vector<const TPlayer *> wasPlaying;
    auto unmark = [&](auto &list) {
        for (TPlayer *p : list) {
            if (p->IsPlaying)
                wasPlaying.push_back(p);
            p->IsPlaying = false;
        }
    };
    unmark(*Players);
    unmark(*Teams);
    // Accepts null, because an entry may lack a second player and a rubber may use fewer than
    // three players a side.
    auto mark = [](TPlayer *p) {
        if (p)
            p->IsPlaying = true;
    };
    auto markEntry = [&](const TEntry *e) {
        if (e) {
            mark(e->Player1());
            mark(e->Player2());
        }
    };
    for (TCourt *c : *Courts) {
        if (c->Match) {
            markEntry(c->Match->Entry1());
            markEntry(c->Match->Entry2());
        }
        // Checked in addition to the match, not instead of it: on a court with both, the entries
        // of the match and the players of the rubber are marked.
        if (TSubMatch *s = c->SubMatch) {
            for (TPlayer *p :
                 {s->Team1Player1, s->Team1Player2, s->Team1Player3, s->Team2Player1, s->Team2Player2, s->Team2Player3})
                mark(p);
        }
    }
    // Changed unless the same players are marked: all who were still are,
    // and no more are.
    size_t playing = 0;
    // Counts over the same two collections that were unmarked above, so the number is comparable
    // with the size of wasPlaying.
    auto count = [&](const auto &list) {
        for (const TPlayer *p : list)
            playing += p->IsPlaying ? 1 : 0;
    };
    count(*Players);
    count(*Teams);
    // Both tests are needed. If A and B played and now B and C do, the counts are equal at 2, but
    // A has lost the mark. If A, B and C play now, nobody lost a mark, but 3 differs from 2.
    const bool changed = playing != wasPlaying.size() || std::any_of(wasPlaying.begin(), wasPlaying.end(),
                                                                     [](const TPlayer *p) { return !p->IsPlaying; });
    if (changed && OnPlayingChanged)
        OnPlayingChanged();
}

TTournamentInformation *TTournament::EventTournamentInformation(TEvent *) const
{
    return TournamentInformation;
}

Currency TTournament::CalculateEntryFee(const TEntryList &entryList) const
{
    Currency total;
    int counted = 0;
    for (const TEntry *e : entryList) {
        if (!e)
            continue;
        // With FeeCalculation set, an entry without matches is free and is skipped before the
        // counter, so it does not use up a step of the graduated fee below.
        if (FeeCalculation != 0 && e->Matches.Count() == 0)
            continue;
        // Fees come from the host: their sum stays at the end of the range
        // instead of wrapping round.
        switch (FeeType) {
        // Type 0 adds the fee of each entry's own event; an entry without an event adds nothing.
        case 0:
            if (e->Event())
                total = SaturatingAdd(total, e->Event()->Fee);
            break;
        // Type 1 charges by position: the first counted entry costs Fee1, the second Fee2 and each
        // further one Fee3. With 10, 8 and 5, four entries cost 10 + 8 + 5 + 5 = 28.
        case 1:
            ++counted;
            total = SaturatingAdd(total, counted == 1 ? Fee1 : counted == 2 ? Fee2 : Fee3);
            break;
        default:
            break;
        }
    }
    return total;
}

Currency TTournament::CalculateFee(const TEntryList &entryList,
                                   const TPlayerEntryFormItemList &playerEntryFormItems) const
{
    // The entry form items are added with the same saturating sum, so the total cannot wrap round
    // at this last step either.
    return SaturatingAdd(CalculateEntryFee(entryList), playerEntryFormItems.TotalFee());
}

// ---------------------------------------------------------------------------
// Vocabularies

void TTournament::InitRules()
{
    struct Row {
        int ID;
        const char *Caption;
        bool Active;
    };
    // The rows enter Rules in this order, which does not follow the IDs. The ID is what
    // SetStandingRules searches for, so changing one here changes the meaning of stored rule
    // texts.
    static const Row rows[] = {
        {1, "Match-Points", true},
        {16, "Matches Won", true},
        {18, "Rubbers Won", true},
        {2, "Set Difference", true},
        {17, "Sets For", true},
        {3, "Game Difference", true},
        {4, "Games For", true},
        {5, "Relative Match-Points", false},
        {15, "Head To Head", false},
        {13, "Set Percentage", false},
        {14, "Game Percentage", false},
        {6, "Relative Set Difference", false},
        {7, "Relative Game Difference", false},
        {8, "Set Ratio", false},
        {9, "Game Ratio", false},
        {10, "Do not use results of retired players", false},
        {19, "Team Retired", false},
        {21, "All matches won", false},
        {11, "Rubber Points Difference", true},
        {12, "Relative Rubber Points", true},
        {22, "Rubber Percentage", true},
        {23, "Relative Set Ratio", false},
        {24, "Relative Game Ratio", false},
        {25, "Relative Set Percentage", false},
        {26, "Relative Game Percentage", false},
    };
    // RuleList points at the rules, so it is emptied before they are cleared. It stays empty here;
    // only the vocabulary is refilled.
    RuleList.Clear();
    Rules->Clear();
    for (const Row &row : rows) {
        TRule *r = Rules->Add();
        r->RuleID = row.ID;
        r->Caption = QString::fromLatin1(row.Caption);
        r->Active = row.Active;
    }
}

void TTournament::InitStats()
{
    struct Row {
        int ID;
        const char *Title;
        const char *Caption;
        int Width; // 0: the default
        // A row with three columns combines two others by ID: 51, "Sets", takes 7 as its left and
        // 8 as its right part, the rows "Sets For" and "Sets Against". Single-column rows have 0
        // for both.
        int Columns, Left, Right;
    };
    static const Row rows[] = {
        {2, "Match Points", "Pts", 0, 1, 0, 0},     {3, "Num. Played", "Pl.", 30, 1, 0, 0},
        {4, "Matches Won", "Won", 30, 1, 0, 0},     {23, "BHZ", "BHZ", 30, 1, 0, 0},
        {5, "Matches Draw", "Drw", 30, 1, 0, 0},    {6, "Matches Lost", "Lst", 30, 1, 0, 0},
        {7, "Sets For", "S+", 0, 1, 0, 0},          {8, "Sets Against", "S-", 0, 1, 0, 0},
        {9, "Games For", "G+", 0, 1, 0, 0},         {10, "Games Against", "G-", 0, 1, 0, 0},
        {11, "Set Difference", "SD", 0, 1, 0, 0},   {12, "Game Difference", "GD", 0, 1, 0, 0},
        {13, "Set Ratio", "SRatio", 0, 1, 0, 0},    {14, "Game Ratio", "GRatio", 0, 1, 0, 0},
        {24, "Match Percentage", "M%", 0, 1, 0, 0}, {21, "Set Percentage", "S%", 0, 1, 0, 0},
        {22, "Game Percentage", "G%", 0, 1, 0, 0},  {15, "Games For", "M+", 0, 1, 0, 0},
        {16, "Games Against", "M-", 0, 1, 0, 0},    {19, "Games For", "G+", 0, 1, 0, 0},
        {20, "Games Against", "G-", 0, 1, 0, 0},    {17, "Sets For", "S+", 0, 1, 0, 0},
        {18, "Sets Against", "S-", 0, 1, 0, 0},     {51, "Sets", "Sets", 70, 3, 7, 8},
        {52, "Games", "Games", 70, 3, 9, 10},       {53, "Matches", "Matches", 70, 3, 15, 16},
        {54, "Sets", "Sets", 70, 3, 17, 18},        {55, "Games", "Games", 70, 3, 19, 20},
    };
    // Both lists point at the statistics, so they are emptied before Stats and are not refilled
    // here.
    StatList.Clear();
    SwissStatList.Clear();
    Stats->Clear();
    for (const Row &row : rows) {
        TStat *s = Stats->Add();
        s->StatID = row.ID;
        s->Title = QString::fromLatin1(row.Title);
        s->Caption = QString::fromLatin1(row.Caption);
        // A width of 0 is not written, so the statistic keeps the width it was created with.
        if (row.Width)
            s->Width = row.Width;
        s->Columns = row.Columns;
        s->StatIDLeft = row.Left;
        s->StatIDRight = row.Right;
    }
}
