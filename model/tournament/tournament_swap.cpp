// Building a tournament beside the open one and swapping it in: what an
// import does so that a document it refuses leaves the open tournament
// whole.

#include "model/base/string_utils.h"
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
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_file.h"
#include "model/tournament/tournament_information.h"
#include "model/tournament/tournament_message.h"
#include "model/tournament/transaction.h"
#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/entry_statuses.h"
#include "model/vocabulary/report_column.h"
#include "model/vocabulary/rule.h"
#include "model/vocabulary/sports.h"
#include "model/vocabulary/stat.h"
#include <algorithm>
#include <string_view>
#include <vector>

#include <utility>

namespace {

// Exchanges the contents of two lists through Raw(), so the list objects stay where they are and a
// pointer or reference to a list keeps its meaning. The items change sides without a removal and
// an addition for each one, and they keep their order.
template <typename List>
void SwapItems(List &a, List &b)
{
    std::swap(a.Raw(), b.Raw());
}

} // namespace

// Takes over the settings of another tournament but none of its records, lists or filters. The
// source is left as it was, unlike in SwapContent.
void TTournament::CopySettingsFrom(const TTournament &other)
{
    // The base assignment below would overwrite State with the other tournament's, so it is saved
    // first and put back afterwards.
    const TTournamentStates state = State;
    static_cast<TTournamentSettings &>(*this) = static_cast<const TTournamentSettings &>(other);
    State = state;
    // These six values are copied one by one because the settings assignment does not carry them.
    // SwapContent names the same six, so a value added here belongs there too.
    FNumDrawsChanged = other.FNumDrawsChanged;
    FNumResultsAutoPublished = other.FNumResultsAutoPublished;
    FShowPartnersAlpha = other.FShowPartnersAlpha;
    FShowWomenFirst = other.FShowWomenFirst;
    FBalanceHomeAway = other.FBalanceHomeAway;
    FStandingRules = other.FStandingRules;
}

// Exchanges the content of two tournaments in place: both objects keep their address and their
// State, while collections, derived lists, settings and filters change sides. Afterwards the other
// tournament holds what this one held, so a second call brings the content back, except for the
// batch lists emptied here. OnUpdateMatchList is not called from here.
void TTournament::SwapContent(TTournament &other)
{
    // Swapping with itself would change no content but would still throw away what the batches
    // have collected.
    if (&other == this)
        return;
    // Nothing collected may point at records that change tournament.
    Transaction->ClearLists();
    other.Transaction->ClearLists();
    // ClassifyMatch puts matches here while its batch is open, and they are about to change
    // tournament as well. Only the list is emptied; an open batch stays open.
    ClassifyBatch->MatchListSave.Clear();
    other.ClassifyBatch->MatchListSave.Clear();

// Exchanges one collection and then tells both sides who their tournament is now. Without the two
// SetTournament calls each collection would go on working for the tournament it came from.
#define FX_SWAP(Name, Type)                                                                                            \
    std::swap(Name, other.Name);                                                                                       \
    Name->SetTournament(this);                                                                                         \
    other.Name->SetTournament(&other);
// The three kinds of collection in the table are treated alike, so a row added to the table is
// swapped without a change here.
#define FX_COLLECTION(Name, Type) FX_SWAP(Name, Type)
#define FX_REPORT_COLLECTION(Name, Type) FX_SWAP(Name, Type)
#define FX_VOCABULARY(Name, Type) FX_SWAP(Name, Type)
#include "model/tournament/tournament_collections.def"
#undef FX_COLLECTION
#undef FX_REPORT_COLLECTION
#undef FX_VOCABULARY
#undef FX_SWAP

    // The match lists refer to matches of the collections swapped above. They have to move along,
    // or each tournament would list the matches of the other.
    SwapItems(ScheduledMatches, other.ScheduledMatches);
    SwapItems(UnscheduledMatches, other.UnscheduledMatches);
    SwapItems(FinishedMatches, other.FinishedMatches);
    SwapItems(FilteredScheduledMatches, other.FilteredScheduledMatches);
    SwapItems(FilteredUnscheduledMatches, other.FilteredUnscheduledMatches);
    SwapItems(FilteredFinishedMatches, other.FilteredFinishedMatches);
    SwapItems(PlayersList, other.PlayersList);
    SwapItems(TeamsList, other.TeamsList);
    // SwapItems moves the items only, so the ranking event of each list is exchanged separately to
    // stay with the items it belongs to.
    std::swap(PlayersList.RankingEvent, other.PlayersList.RankingEvent);
    std::swap(TeamsList.RankingEvent, other.TeamsList.RankingEvent);
    SwapItems(RuleList, other.RuleList);
    SwapItems(StatList, other.StatList);
    SwapItems(SwissStatList, other.SwissStatList);
    SwapItems(EntryColumnList, other.EntryColumnList);
    std::swap(TournamentInformation, other.TournamentInformation);
    std::swap(MensInformation, other.MensInformation);
    std::swap(WomensInformation, other.WomensInformation);

    // Both states are saved, since the swap of the settings exchanges them too; each tournament
    // gets its own back.
    const TTournamentStates state = State;
    const TTournamentStates otherState = other.State;
    std::swap(static_cast<TTournamentSettings &>(*this), static_cast<TTournamentSettings &>(other));
    State = state;
    other.State = otherState;
    // The same values that CopySettingsFrom handles one by one, exchanged here instead of copied.
    std::swap(FNumDrawsChanged, other.FNumDrawsChanged);
    std::swap(FNumResultsAutoPublished, other.FNumResultsAutoPublished);
    std::swap(FShowPartnersAlpha, other.FShowPartnersAlpha);
    std::swap(FShowWomenFirst, other.FShowWomenFirst);
    std::swap(FBalanceHomeAway, other.FBalanceHomeAway);
    std::swap(FStandingRules, other.FStandingRules);
    // The location and court filters point at records that have just changed sides, and the
    // filtered match lists swapped above were built with them. Moving them together keeps filter
    // and list in agreement.
    std::swap(FLocationFilter, other.FLocationFilter);
    std::swap(FCourtFilter, other.FCourtFilter);
    std::swap(FDrawFilter, other.FDrawFilter);
}
