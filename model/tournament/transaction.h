#pragma once
// TDravoTransaction: the tournament's save and delete batch. While it is
// open, the Save and Delete of the record kinds that have a list here
// collect the record or its ID instead of firing the tournament's events.
// The outermost Commit fires the tournament's OnCommitTransaction, whose
// handler delivers the collected changes and empties the lists; the batch
// itself never empties them and names every list left filled.

#include "model/base/batch_guard.h"
#include "model/base/lists.h"
#include "model/competition/entry_list.h"
#include "model/competition/stage_lists.h"
#include "model/draws/match_list.h"

#include <algorithm>
#include <vector>

class TTournament;

// What kind of batch the commit handler receives.
enum TMatchListType : unsigned char {
    mltRoundNr = 0,
    mltPlanningMakeDraw = 1,
    mltClearDraw = 2,
    mltBatch = 3,
    mltCode = 4,
};
enum TPlayerListType : unsigned char {
    pltValidate = 0,
    pltImport = 1,
    pltRanking = 2,
    pltValidateDB = 3,
    pltCheckIn = 4,
    pltKNLTBCheck = 5,
    pltITFImport = 6,
    pltWeightCheck = 7,
    pltComplete = 8,
};
enum TEntryListType : unsigned char {
    eltComplete = 0,
    eltImport = 1,
    eltITFImport = 2,
    eltAcceptance = 3,
    eltStatusListType = 4,
    eltSignIn = 5,
    eltEvent = 6,
};

class TDravoTransaction {
public:
    // The tournament whose OnCommitTransaction the outermost Commit fires.
    explicit TDravoTransaction(TTournament *tournament = nullptr) : FTournament(tournament) {}
    TDravoTransaction(const TDravoTransaction &) = delete;
    TDravoTransaction &operator=(const TDravoTransaction &) = delete;

#define FX_DELETE_LIST(Name) std::vector<int> Name;
#define FX_SAVE_LIST(Name, ListType, Reported) ListType Name;
#include "model/tournament/transaction_lists.def"
#undef FX_DELETE_LIST
#undef FX_SAVE_LIST

    TMatchListType MatchListType = mltRoundNr;
    TPlayerListType PlayerListType = pltValidate;
    TEntryListType EntryListType = eltComplete;

    // Opens one more level; every level resets the three list types to
    // mltBatch, pltValidate and eltComplete.
    void BeginTransaction();
    // Closes one level (never below 0). Leaving the outermost level fires
    // OnCommitTransaction and then names, one message each, every list
    // that is still filled ("MatchListSave not empty").
    void Commit();
    bool InTransaction() const
    {
        return FUpdateCount > 0;
    }

    // Empties every list (the records are not touched): nothing collected
    // may point at a record that the tournament frees.
    void ClearLists();

    // The record protocol. A save list takes the record (once only when
    // asked); a delete list takes the ID once and the record leaves its
    // save list (first occurrence).
    template <typename List, typename T>
    static void AddToSaveList(List &list, T *record, bool onlyOnce)
    {
        if (!onlyOnce || !list.Contains(record))
            list.Add(record);
    }
    static void AddToDeleteList(std::vector<int> &list, int id)
    {
        if (std::find(list.begin(), list.end(), id) == list.end())
            list.push_back(id);
    }
    template <typename List, typename T>
    static void AddToDeleteList(std::vector<int> &list, List &saveList, T *record)
    {
        AddToDeleteList(list, record->ID);
        saveList.Remove(record);
    }

    // The tournament the batch belongs to.
    TTournament *Tournament() const
    {
        return FTournament;
    }

private:
    TTournament *FTournament;
    int FUpdateCount = 0;
};

// Holds one level of the save batch open for a scope.
using TTransactionGuard = TBatchGuard<TDravoTransaction>;
