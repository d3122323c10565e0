/*
 * Counts nested levels of a batch and hands over its collected lists when the last level closes.
 * Between begin and commit other code fills the lists; the commit handler reads and empties them,
 * and what remains is reported. The same list table drives both the report and the clearing.
 */
#include "model/tournament/transaction.h"

#include "model/base/message_service.h"
#include "model/tournament/tournament.h"

// A nested call also resets the types chosen by an outer level, so a caller sets its own after
// this call.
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
} // namespace

void TDravoTransaction::Commit()
{
    // With no level open the count stays 0 and the handler still runs.
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount > 0)
        return;
    // The count is already 0 here, so InTransaction() is false inside the handler.
    if (FTournament && FTournament->OnCommitTransaction)
        FTournament->OnCommitTransaction();

        // Lists the handler left filled, one message each in table order;
        // PlayerWTNListSave and PlayerUTRListSave are not reported.
#define FX_DELETE_LIST(Name)                                                                                           \
    if (IsFilled(Name))                                                                                                \
        ShowModelMessage(QStringLiteral(#Name " not empty"));
#define FX_SAVE_LIST(Name, ListType, Reported)                                                                         \
    if (Reported && IsFilled(Name))                                                                                    \
        ShowModelMessage(QStringLiteral(#Name " not empty"));
#include "model/tournament/transaction_lists.def"
#undef FX_DELETE_LIST
#undef FX_SAVE_LIST
}

void TDravoTransaction::ClearLists()
{
#define FX_DELETE_LIST(Name) Name.clear();
#define FX_SAVE_LIST(Name, ListType, Reported) Name.Clear();
#include "model/tournament/transaction_lists.def"
#undef FX_DELETE_LIST
#undef FX_SAVE_LIST
}
