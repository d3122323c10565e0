#pragma once
// The save and delete protocol of the records. A record's Save either
// enters the open save batch of its tournament (the record goes into the
// batch list of its kind) or, with no batch open, fires the tournament's
// save event for its kind. A Delete enters the record's ID into the batch's
// delete list of its kind or fires the delete event, and the record leaves
// the batch's save list of its kind. A kind without a batch list always
// fires. A record without a tournament (made outside a collection) reaches
// nothing.
//
// The lists are named as members of TDravoTransaction, the events as
// members of TTournamentEvents:
//   SaveRecord(this, &TDravoTransaction::MatchListSave, &TTournamentEvents::OnSaveMatch, TBatchAdd::Once);
//   DeleteRecord(this, &TDravoTransaction::MatchListDelete, &TDravoTransaction::MatchListSave,
//                &TTournamentEvents::OnDeleteMatch);

#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

#include <functional>
#include <vector>

// Whether a save list takes a record again that it holds already.
enum class TBatchAdd : bool { Always, Once };

template <typename T>
using TRecordEvent = std::function<void(T *)> TTournamentEvents::*;
using TDeleteList = std::vector<int> TDravoTransaction::*;

// The tournament's save batch while it is open, else null.
inline TDravoTransaction *OpenBatch(const TTournament *t)
{
    return t && t->Transaction && t->Transaction->InTransaction() ? t->Transaction.get() : nullptr;
}

// Fires the event of the record's tournament, if it has one.
template <typename T>
void FireRecordEvent(T *record, TRecordEvent<T> event)
{
    TTournament *t = record->Tournament();
    if (t && t->*event)
        (t->*event)(record);
}

// A kind without a save list: fires the save event.
template <typename T>
void SaveRecord(T *record, TRecordEvent<T> onSave)
{
    FireRecordEvent(record, onSave);
}

// Into the open batch's save list, else fires the save event.
template <typename T, typename List>
void SaveRecord(T *record, List TDravoTransaction::*saveList, TRecordEvent<T> onSave, TBatchAdd add = TBatchAdd::Always)
{
    if (TDravoTransaction *batch = OpenBatch(record->Tournament()))
        TDravoTransaction::AddToSaveList(batch->*saveList, record, add == TBatchAdd::Once);
    else
        FireRecordEvent(record, onSave);
}

// The record leaves the batch's save list (every occurrence), whether the
// batch is open or not: nothing collected may point at a freed record.
template <typename T, typename List>
void ForgetSavedRecord(T *record, List TDravoTransaction::*saveList)
{
    TTournament *t = record->Tournament();
    if (t && t->Transaction)
        (t->Transaction.get()->*saveList).RemoveAll(record);
}

// A kind without batch lists: fires the delete event.
template <typename T>
void DeleteRecord(T *record, TRecordEvent<T> onDelete)
{
    FireRecordEvent(record, onDelete);
}

// A kind with a save list only: it leaves the save list and the delete
// event fires.
template <typename T, typename List>
void DeleteRecord(T *record, List TDravoTransaction::*saveList, TRecordEvent<T> onDelete)
{
    ForgetSavedRecord(record, saveList);
    FireRecordEvent(record, onDelete);
}

// The ID into the open batch's delete list (once), else fires the delete
// event.
template <typename T>
void DeleteRecord(T *record, TDeleteList deleteList, TRecordEvent<T> onDelete)
{
    if (TDravoTransaction *batch = OpenBatch(record->Tournament()))
        TDravoTransaction::AddToDeleteList(batch->*deleteList, record->ID);
    else
        FireRecordEvent(record, onDelete);
}

// As above; then the record leaves the save list of its kind.
template <typename T, typename List>
void DeleteRecord(T *record, TDeleteList deleteList, List TDravoTransaction::*saveList, TRecordEvent<T> onDelete)
{
    DeleteRecord(record, deleteList, onDelete);
    ForgetSavedRecord(record, saveList);
}
