#include "model/tournament/transaction.h"

#include "model/base/message_service.h"
#include "model/tournament/tournament.h"

void TDravoTransaction::BeginTransaction()
{
    ++FUpdateCount;
    MatchListType = mltBatch;
    EntryListType = eltComplete;
    PlayerListType = pltValidate;
}

namespace {
bool IsFilled(const std::vector<int> &list)
{
    return !list.empty();
}
template <typename T, bool Locked>
bool IsFilled(const TPointerList<T, Locked> &list)
{
    return list.Count() > 0;
}
}  // namespace

void TDravoTransaction::Commit()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount > 0)
        return;
    TTournament *tournament = FTournament ? FTournament : CurrentTournament;
    if (tournament && tournament->OnCommitTransaction)
        tournament->OnCommitTransaction();

    // Lists the handler left filled, in the order the station reports
    // them; PlayerWTNListSave and PlayerUTRListSave are not reported.
#define FX_REPORT(Name)                                                     \
    if (IsFilled(Name))                                                     \
        ShowModelMessage(QStringLiteral(#Name " not empty"));
    FX_REPORT(MatchListDelete)
    FX_REPORT(EventListDelete)
    FX_REPORT(StageListDelete)
    FX_REPORT(DrawListDelete)
    FX_REPORT(LinkListDelete)
    FX_REPORT(PlayerListDelete)
    FX_REPORT(TeamListDelete)
    FX_REPORT(EntryListDelete)
    FX_REPORT(StageEntryListDelete)
    FX_REPORT(RankingEntryListDelete)
    FX_REPORT(AvailabilityListDelete)
    FX_REPORT(MatchWarningListDelete)
    FX_REPORT(PlayerListSave)
    FX_REPORT(TeamListSave)
    FX_REPORT(PlayerLevelEntryListSave)
    FX_REPORT(RatingEntryListSave)
    FX_REPORT(RankingEntryListSave)
    FX_REPORT(AvailabilityListSave)
    FX_REPORT(PlayerEntryFormItemListSave)
    FX_REPORT(MatchWarningListSave)
    FX_REPORT(TournamentMessageListSave)
    FX_REPORT(MessageMatchListSave)
    FX_REPORT(MatchListSave)
    FX_REPORT(SubMatchListSave)
    FX_REPORT(ClubListSave)
    FX_REPORT(LeagueListSave)
    FX_REPORT(EventListSave)
    FX_REPORT(StageListSave)
    FX_REPORT(EventSubMatchListSave)
    FX_REPORT(OOPItemListSave)
    FX_REPORT(TournamentScheduleListSave)
    FX_REPORT(EntryListSave)
    FX_REPORT(StageEntryListSave)
    FX_REPORT(LinkListSave)
    FX_REPORT(PaymentListSave)
#undef FX_REPORT
}

void TDravoTransaction::ClearLists()
{
#define FX_DELETE_LIST(Name) Name.clear();
#define FX_SAVE_LIST(Name, ListType) Name.Clear();
#include "model/tournament/transaction_lists.def"
#undef FX_DELETE_LIST
#undef FX_SAVE_LIST
}
