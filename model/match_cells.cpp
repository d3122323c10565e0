// The structural queries, save, delete and clear family of a draw cell.

#include "model/court.h"
#include "model/draw.h"
#include "model/match.h"
#include "model/tournament.h"
#include "model/transaction.h"

#include <algorithm>

namespace {

// Planning 0 stands for no cell, so it is never searched for; the result is null when no cell has
// the number.
TMatch *CellOfDraw(const TDraw *draw, int planning)
{
    if (!draw || planning == 0)
        return nullptr;
    for (TMatch *m : draw->Matches)
        if (m->Planning == planning)
            return m;
    return nullptr;
}

}  // namespace

bool TMatch::IsLoser() const
{
    return (Source1 && Source1->LoserTo == this) || (Source2 && Source2->LoserTo == this);
}

bool TMatch::IsMatch() const
{
    if (!Source1 || !Source2)
        return false;
    const int type = FDraw ? FDraw->DrawType : 0;
    const int size = FDraw ? FDraw->DrawSize : 0;
    const int column = Planning % 1000;
    const bool laterFirst = Source1->Planning > Source2->Planning;
    if (type == 2 && laterFirst)
        return false;
    // Type 8 has mirrored cells only in columns above the draw size, and type 12 only above twice
    // that size. With size 4 in type 8, column 3 skips the order test while column 6 must pass it.
    if (type == 8 && column > size && laterFirst)
        return false;
    if (type == 12 && column > 2 * size && laterFirst)
        return false;
    if (type == 17 && laterFirst)
        return false;
    return !IsLoser();
}

TMatch *TMatch::GetReverseMatch() const
{
    if (!FDraw)
        return nullptr;
    const int r = Planning / 1000;
    const int c = Planning % 1000;
    const int n = FDraw->DrawSize;
    switch (FDraw->DrawType) {
    case 2:
        // Mirroring swaps row and column: 2003 finds 3002.
        return CellOfDraw(FDraw, c * 1000 + r);
    case 8:
        // The mirrored columns start after n, so the offset is taken off the column and added to
        // the row. With n = 4, cell 1007 finds 3005, and 3005 leads back to 1007.
        return c > n ? CellOfDraw(FDraw, (c - n) * 1000 + (r + n)) : nullptr;
    case 12:
        // As in type 8 but with an offset of 2n: with n = 4, cell 1011 finds 3009.
        return c > 2 * n ? CellOfDraw(FDraw, (c - 2 * n) * 1000 + (r + 2 * n)) : nullptr;
    case 17:
        if (!Source1 || !Source2)
            return nullptr;
        // The source in this cell's own row is skipped and the other one's planning number gives
        // the mirror's row. Cell 2003 with sources at 2000 and 5000 looks up 5003.
        if (Source1->Planning / 1000 == r)
            return FDraw->Matches.ItemByDrawPlanning(FDraw->ID, Source2->Planning + c);
        if (Source2->Planning / 1000 == r)
            return FDraw->Matches.ItemByDrawPlanning(FDraw->ID, Source1->Planning + c);
        return nullptr;
    case 1: case 3: case 5: case 6: case 7: case 10: case 11: case 14: case 15: case 18:
        if (!Source1)
            return nullptr;
        // Here the counterpart is the other destination of Source1: the winner's cell gives the
        // loser's cell and the reverse. It is null when that destination is not set.
        if (Source1->WinnerTo == this)
            return Source1->LoserTo;
        if (Source1->LoserTo == this)
            return Source1->WinnerTo;
        return nullptr;
    default:
        return nullptr;
    }
}

void TMatch::Save()
{
    TTournament *t = CurrentTournament;
    if (t && t->Transaction && t->Transaction->InTransaction()) {
        if (!t->Transaction->MatchListSave.Contains(this))
            t->Transaction->MatchListSave.Add(this);
    } else if (t && t->OnSaveMatch) {
        t->OnSaveMatch(this);
    }
    // Cleared even when the cell was merely queued, or when no handler took it.
    FModified = false;
}

void TMatch::Delete()
{
    TTournament *t = CurrentTournament;
    if (t)
        for (TCourt *c : *t->Courts)
            if (c->Match == this)
                c->Match = nullptr;
    // No cell of the draw may keep pointing at this one once it is freed.
    if (FDraw) {
        for (TMatch *m : FDraw->Matches) {
            if (m->Source1 == this) m->Source1 = nullptr;
            if (m->Source2 == this) m->Source2 = nullptr;
            if (m->WinnerTo == this) m->WinnerTo = nullptr;
            if (m->LoserTo == this) m->LoserTo = nullptr;
        }
    }
    // Sources are reached directly as well, which covers a cell without a draw and sources that
    // are not in the draw's list.
    for (TMatch *side : {Source1, Source2}) {
        if (!side)
            continue;
        if (side->WinnerTo == this) side->WinnerTo = nullptr;
        if (side->LoserTo == this) side->LoserTo = nullptr;
    }
    // The setters are used so that the records' match lists drop the cell too. SetDraw has to
    // follow the loop over the draw's matches, since it changes that list.
    SetEntry(nullptr);
    SetLink(nullptr);
    SetDraw(nullptr);
    SetCourt(nullptr);
    SetLocation(nullptr);
    FOfficial1 = nullptr;
    FOfficial2 = nullptr;
    // Without a tournament the cell is detached but not freed.
    if (!t)
        return;
    t->FilteredScheduledMatches.RemoveAll(this);
    t->FilteredUnscheduledMatches.RemoveAll(this);
    t->FilteredFinishedMatches.RemoveAll(this);
    // These three lists announce the change through OnUpdateMatchList, and only if they held the
    // cell; the filtered lists above are trimmed silently.
    for (TMatchList *list : {&t->ScheduledMatches, &t->UnscheduledMatches, &t->FinishedMatches}) {
        if (!list->Contains(this))
            continue;
        list->RemoveAll(this);
        if (t->OnUpdateMatchList)
            t->OnUpdateMatchList(list);
    }
    if (t->Transaction && t->Transaction->InTransaction()) {
        // IDs are queued rather than pointers, because the cell no longer exists when the batch
        // ends.
        std::vector<int> &ids = t->Transaction->MatchListDelete;
        if (std::find(ids.begin(), ids.end(), ID) == ids.end())
            ids.push_back(ID);
        // A queued save would otherwise point at the freed cell.
        t->Transaction->MatchListSave.Remove(this);
    } else if (t->OnDeleteMatch) {
        t->OnDeleteMatch(this);
    }
    t->Matches->Remove(this);  // frees this cell
}

namespace {
void ClearSets(TMatch *m)
{
    for (int set = 1; set <= 7; ++set) {
        m->SetScores(set, 1, 0);
        m->SetScores(set, 2, 0);
        m->SetScores(set, 3, -1);
    }
}
}  // namespace

// Draw, sources, planning number and officials stay. The setters raise the modified flag, and Save
// at the end clears it again.
void TMatch::ClearAll()
{
    SetPlayTime(0);
    Status = 0;
    SetEntry(nullptr);
    SetLink(nullptr);
    SetCourt(nullptr);
    SetLocation(nullptr);
    SetWinner(0);
    EndTime = 0;
    SetScoreStatus(0);
    SetDuration(0);
    ShowBye = false;
    ClearSets(this);
    Save();
}

// Unlike ClearAll, this also resets matchOrder and leaves ShowBye untouched.
void TMatch::ClearPlanning()
{
    SetPlayTime(0);
    SetCourt(nullptr);
    SetLocation(nullptr);
    Status = 0;
    matchOrder = 0;
    SetEntry(nullptr);
    SetLink(nullptr);
    SetWinner(0);
    EndTime = 0;
    SetDuration(0);
    SetScoreStatus(0);
    ClearSets(this);
    Save();
}

void TMatch::ClearSchedule()
{
    // A match with a winner keeps its schedule, and a cell without a time is left alone even if it
    // has a court.
    if (FPlayTime == 0 || FWinner != 0)
        return;
    SetPlayTime(0);
    SetCourt(nullptr);
    SetLocation(nullptr);
    Save();
}

void TMatch::ClearMatch(bool clearTime, bool clearResult, bool clearCourt, bool clearPlayer, bool clearLink,
                        bool clearOfficials)
{
    if (clearPlayer) {
        SetEntry(nullptr);
        Status = 0;
    }
    if (clearLink)
        SetLink(nullptr);
    // Taking out the player also wipes the result, which would be meaningless without the entry.
    if (clearResult || clearPlayer) {
        // Clearing just the result also empties a cell that is a match, or one above 100000 when
        // Consolation is 5; other lines keep their entry.
        if (IsMatch() || (FDraw && FDraw->Consolation == 5 && Planning > 100000))
            SetEntry(nullptr);
        SetWinner(0);
        EndTime = 0;
        SetScoreStatus(0);
        StartTime = 0;
        SetDuration(0);
        Shuttles = 0;
        ScoreSheetPrinted = false;
        MatchFormPrinted = false;
        ShowBye = false;
        Status = 0;
        ClearSets(this);
        Team1PenaltyPoints = Team2PenaltyPoints = 0;
        Team1PenaltyPointsRubbers = Team2PenaltyPointsRubbers = 0;
    }
    if (clearTime) {
        // Runs after the result step on purpose: with clearResult the winner is already 0 and the
        // time goes, while clearTime alone leaves a decided match its time and court.
        if (FWinner == 0) {
            SetPlayTime(0);
            SetCourt(nullptr);
            SetLocation(nullptr);
        }
        Status = 0;
    }
    if (clearOfficials) {
        FOfficial1 = nullptr;
        FOfficial2 = nullptr;
    }
    // Unlike clearTime, this takes the court away from a decided match as well.
    if (clearCourt) {
        SetCourt(nullptr);
        SetLocation(nullptr);
    }
    Save();
}
