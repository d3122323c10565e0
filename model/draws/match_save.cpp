// TMatch: the clear family, saving and deleting.

#include "model/draws/match.h"

#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/match_statuses.h"
#include "model/vocabulary/score_statuses.h"
#include "model/vocabulary/winners.h"

#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/first_match.h"
#include "model/draws/code_violation.h"
#include "model/draws/draw.h"
#include "model/draws/match_official.h"
#include "model/draws/match_warning.h"
#include "model/draws/sub_match.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/order_of_play_item.h"
#include "model/schedule/tournament_schedule.h"
#include "model/tournament/classify_batch.h"
#include "model/tournament/message_match.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

#include <unordered_set>
#include <vector>

// ---------------------------------------------------------------------------
// The clear family

void TMatch::DetachOrderOfPlayItems()
{
    // Taking the first item until the list is empty keeps the loop valid while it shrinks. An item
    // that points at another match keeps that pointer but is saved all the same.
    while (TOrderOfPlayItem *item = OrderOfPlayItems.First()) {
        OrderOfPlayItems.Remove(item);
        if (item->Match == this)
            item->Match = nullptr;
        item->Save();
    }
}

void TMatch::ClearAll()
{
    SetPlayTime(0);
    Status = MatchStatusNone;
    SetEntry(nullptr);
    SetLink(nullptr);
    SetCourt(nullptr);
    SetLocation(nullptr);
    SetWinner(WinnerNone);
    EndTime = 0;
    SetScoreStatus(ScoreStatusNone);
    SetDuration(0);
    ShowBye = false;
    ClearScores();
    Save();
}

void TMatch::Clear()
{
    TMatch *mirror = GetReverseMatch();
    // A line that is its own mirror would otherwise be cleared twice.
    if (mirror == this)
        mirror = nullptr;
    // One layer goes per call: a result or score status first, the planning when there is none. On
    // a decided, planned match the first call runs ClearScore and the second ClearPlanning. The
    // mirror gets the same step as this line, whatever its own state.
    if (IsMatch()) {
        if (FWinner != WinnerNone || FScoreStatus != ScoreStatusNone) {
            ClearScore();
            if (mirror)
                mirror->ClearScore();
        } else {
            ClearPlanning();
            if (mirror)
                mirror->ClearPlanning();
        }
    } else if (FEntry) {
        ClearEntry();
        if (mirror)
            mirror->ClearEntry();
    } else {
        ClearLink();
        if (mirror)
            mirror->ClearLink();
    }
    RankAndInvalidateDraw();
}

void TMatch::ClearEntry()
{
    SetEntry(nullptr);
    Save();
    RankAndInvalidateDraw();
}

void TMatch::ClearLink()
{
    SetLink(nullptr);
    Save();
    RankAndInvalidateDraw();
}

void TMatch::ClearPlanning()
{
    // Takes more than the schedule: entry, link, winner and scores go too, and the line is ranked
    // again. ClearSchedule is the one that leaves those alone.
    SetPlayTime(0);
    SetCourt(nullptr);
    SetLocation(nullptr);
    DetachOrderOfPlayItems();
    Status = MatchStatusNone;
    matchOrder = 0;
    SetEntry(nullptr);
    SetLink(nullptr);
    SetWinner(WinnerNone);
    EndTime = 0;
    SetDuration(0);
    SetScoreStatus(ScoreStatusNone);
    ClearScores();
    Save();
    RankAndInvalidateDraw();
}

void TMatch::ClearSchedule()
{
    // A match without a time or with a winner keeps its court and location. Entry, link and score
    // are not touched below, so the draw is repainted without ranking it.
    if (FPlayTime == 0 || FWinner != WinnerNone)
        return;
    SetPlayTime(0);
    SetCourt(nullptr);
    SetLocation(nullptr);
    DetachOrderOfPlayItems();
    Save();
    if (FDraw)
        FDraw->Invalidate();
}

void TMatch::ClearMatch(bool clearTime, bool clearResult, bool clearCourt, bool clearPlayer, bool clearLink,
                        bool clearOfficials)
{
    if (clearPlayer) {
        SetEntry(nullptr);
        Status = MatchStatusNone;
    }
    if (clearLink)
        SetLink(nullptr);
    // Taking the player off takes the result with it, so either flag runs this block.
    if (clearResult || clearPlayer) {
        // The entry of a decided match is its winner and goes with the result; the entry of a
        // plain line stays unless clearPlayer is set. Triple-plate lines with a Planning above
        // 100000 are treated like matches here.
        if (IsMatch() || (FDraw && FDraw->Consolation == ConsolationTypeTriplePlate && Planning > 100000))
            SetEntry(nullptr);
        SetWinner(WinnerNone);
        EndTime = 0;
        SetScoreStatus(ScoreStatusNone);
        StartTime = 0;
        SetDuration(0);
        Shuttles = 0;
        ScoreSheetPrinted = false;
        MatchFormPrinted = false;
        ShowBye = false;
        Status = MatchStatusNone;
        ClearScores();
        Team1PenaltyPoints = Team2PenaltyPoints = 0;
        Team1PenaltyPointsRubbers = Team2PenaltyPointsRubbers = 0;
        for (TSubMatch *rubber : SubMatches) {
            rubber->Clear();
            rubber->Save();
        }
    }
    // Must follow the result block: with clearResult set too, the winner is gone by now and the
    // time can go. Alone on a decided match, clearTime keeps time, court and location and resets
    // just the status.
    if (clearTime) {
        if (FWinner == WinnerNone) {
            SetPlayTime(0);
            SetCourt(nullptr);
            SetLocation(nullptr);
            DetachOrderOfPlayItems();
        }
        Status = MatchStatusNone;
    }
    if (clearOfficials) {
        SetOfficial1(nullptr);
        SetOfficial2(nullptr);
        // Each by its own Delete, which also takes it off its official's list.
        while (TMatchOfficial *o = MatchOfficials.First()) {
            // Removed here first because TMatchOfficial::Delete returns early without a
            // tournament, and the loop would then never end.
            MatchOfficials.Remove(o);
            o->Delete();
        }
    }
    if (clearCourt) {
        SetCourt(nullptr);
        SetLocation(nullptr);
    }
    Save();
}

void TMatch::ClearScore()
{
    // The lines that a bye carried this line's entry on to are cleared in
    // turn (winner line first, then loser line), walked without recursion;
    // each line once, so a cyclic structure ends.
    struct Frame {
        TMatch *Line;
        // The entry the line held before it was cleared; the tests for the lines after it still
        // need it.
        TEntry *Entry;
        // 0: clear the line and try its winner line; 1: try its loser line; 2: finished, leave the
        // stack.
        int Step;
    };
    std::unordered_set<TMatch *> done{this};
    std::vector<Frame> stack{{this, nullptr, 0}};
    // True when next holds the same entry and its other source has a bye, so no match was needed
    // to get there. With A against a bye, clearing A's line also clears the match that A was
    // carried to; against a real opponent the walk stops.
    auto carriedOn = [](const TMatch *line, const TMatch *next, const TEntry *entry) {
        return next && entry && next->Entry() == entry &&
               ((next->Source1 == line && next->Source2 && next->Source2->HasBye()) ||
                (next->Source2 == line && next->Source1 && next->Source1->HasBye()));
    };
    // A line decided without an entry (two byes played through) fed the
    // next line that the same forward decided without an entry: it goes
    // with it.
    auto forwardedEmpty = [](const TMatch *line, const TMatch *next, const TEntry *entry) {
        return next && !entry && (next->Source1 == line || next->Source2 == line) && next->Winner() != WinnerNone &&
               next->ScoreStatus() == ScoreStatusNone && !next->Entry() && !next->Link();
    };
    while (!stack.empty()) {
        // The reference dies when push_back grows the vector. Step and Entry are therefore written
        // before a push, and the loop starts over right after it.
        Frame &f = stack.back();
        TMatch *line = f.Line;
        if (f.Step == 0) {
            f.Step = 1;
            f.Entry = line->Entry();
            line->SetEntry(nullptr);
            line->SetLink(nullptr);
            line->SetWinner(WinnerNone);
            line->EndTime = 0;
            line->SetDuration(0);
            line->SetScoreStatus(ScoreStatusNone);
            line->ClearScores();
            line->Save();
            line->RankAndInvalidateDraw();
            // The test comes before the insert, so a line that fails it is not marked done and can
            // still be reached from another line.
            if ((carriedOn(line, line->WinnerTo, f.Entry) || forwardedEmpty(line, line->WinnerTo, f.Entry)) &&
                done.insert(line->WinnerTo).second)
                stack.push_back({line->WinnerTo, nullptr, 0});
            continue;
        }
        if (f.Step == 1) {
            f.Step = 2;
            if (carriedOn(line, line->LoserTo, f.Entry) && done.insert(line->LoserTo).second)
                stack.push_back({line->LoserTo, nullptr, 0});
            continue;
        }
        stack.pop_back();
    }
}

// ---------------------------------------------------------------------------
// Saving

QString TMatch::CacheText() const
{
    // Winner 1, status 0, score text 21-15 and court ID 3 give 1021-15C3; Save compares such texts
    // to notice a change.
    QString text = QString::number(FWinner) + QString::number(FScoreStatus) + Score();
    if (FCourt)
        text += QStringLiteral("C%1").arg(FCourt->ID);
    return text;
}

void TMatch::ReclassifyChain()
{
    TTournament *t = Tournament();
    if (!t)
        return;
    // Walked without recursion, each line once: a structure whose WinnerTo
    // or LoserTo links run in a circle still ends.
    std::unordered_set<const TMatch *> visited;
    std::vector<TMatch *> stack{this};
    while (!stack.empty()) {
        TMatch *m = stack.back();
        stack.pop_back();
        if (!visited.insert(m).second)
            continue;
        t->ClassifyMatch(m);
        if (m->FDraw && m->FDraw->IsRoundRobin()) {
            // A round-robin cell without sources feeds the cells of its pool, so these are
            // classified again; a cell with sources ends the walk there.
            if (!m->Source1 && !m->Source2) {
                TMatchList pool;
                m->GetPouleMatches(pool);
                for (TMatch *p : pool)
                    t->ClassifyMatch(p);
            }
        } else {
            if (m->LoserTo)
                stack.push_back(m->LoserTo);
            if (m->WinnerTo)
                stack.push_back(m->WinnerTo);
        }
    }
}

void TMatch::Save()
{
    TTournament *t = Tournament();
    SaveRecord(this, &TDravoTransaction::MatchListSave, &TTournamentEvents::OnSaveMatch, TBatchAdd::Once);
    FModified = false;
    if (t) {
        ReclassifyChain();
        if (FDraw && FDraw->Event)
            FDraw->Event->UpdateStatus();
        // An upload is reported when a text was cached before this save and winner, score status,
        // score or court now differ from it.
        const QString text = CacheText();
        if (!FCacheString.isEmpty() && FCacheString != text && t->OnUploadMatch)
            t->OnUploadMatch(this);
    }
    // Later saves report no upload until a text is cached again.
    FCacheString.clear();
}

// ---------------------------------------------------------------------------
// Deleting

void TMatch::Delete()
{
    // Without a tournament the match lets go of its own references and lists, then returns before
    // the tournament's lists are touched, and it is not freed here.
    TTournament *t = Tournament();

    // 1. Off every court that shows it.
    if (t) {
        for (TCourt *c : *t->Courts) {
            // A court's Match and the match's own court are separate pointers: SetCourt(nullptr)
            // below clears the match's side, this loop the courts' side.
            if (c->Match == this) {
                c->Match = nullptr;
                c->Save();
            }
        }
    }

    // 2. References with their lists.
    SetEntry(nullptr);
    SetLink(nullptr);
    SetDraw(nullptr);
    SetCourt(nullptr);
    SetLocation(nullptr);
    SetOfficial1(nullptr);
    SetOfficial2(nullptr);

    // 3. Neighbours: no line keeps pointing at this one.
    if (t) {
        // All matches are searched, since a line can point here without this one pointing back.
        // The neighbours are changed but not saved.
        for (TMatch *m : *t->Matches) {
            if (m == this)
                continue;
            if (m->WinnerTo == this)
                m->WinnerTo = nullptr;
            if (m->LoserTo == this)
                m->LoserTo = nullptr;
            if (m->Source1 == this)
                m->Source1 = nullptr;
            if (m->Source2 == this)
                m->Source2 = nullptr;
        }
    }
    Source1 = Source2 = WinnerTo = LoserTo = nullptr;

    // 4. and 5. What the match owns or what shows it.
    if (TTournamentSchedule *schedule = TournamentSchedule) {
        TournamentSchedule = nullptr;
        schedule->Delete();
    }
    // Each by its own Delete, which also takes it off its official's list.
    while (TMatchOfficial *o = MatchOfficials.First()) {
        MatchOfficials.Remove(o);
        if (t)
            o->Delete();
    }
    while (TSubMatch *rubber = SubMatches.First()) {
        SubMatches.Remove(rubber);
        rubber->Match = nullptr;
        rubber->Delete();
    }
    // Each by its own Delete, which also takes it off its players' lists.
    while (TCodeViolation *v = CodeViolations.First()) {
        CodeViolations.RemoveAll(v);
        if (t)
            v->Delete();
    }
    // Each link by its own Delete, which also takes it off its message.
    while (TMessageMatch *mm = MessageMatches.First()) {
        // Removed before anything else so that the loop moves on even when no tournament is there
        // to delete the link.
        MessageMatches.RemoveAll(mm);
        if (mm->Match() == this)
            mm->SetMatch(nullptr);
        if (t)
            mm->Delete();
    }
    DetachOrderOfPlayItems();
    if (t) {
        // A second search, for items that point here without being in the match's own list.
        for (TOrderOfPlayItem *item : *t->OrderOfPlayItems) {
            if (item->Match == this) {
                item->Match = nullptr;
                item->Save();
            }
        }
        // Collected first, since a Delete can take the record out of the collection being walked.
        std::vector<TTournamentSchedule *> schedules;
        for (TTournamentSchedule *s : *t->TournamentSchedules)
            if (s->Match() == this)
                schedules.push_back(s);
        for (TTournamentSchedule *s : schedules)
            s->Delete();
        std::vector<TSubMatch *> rubbers;
        for (TSubMatch *s : *t->SubMatches)
            if (s->Match == this)
                rubbers.push_back(s);
        for (TSubMatch *s : rubbers) {
            s->Match = nullptr;
            s->Delete();
        }
    }

    // 6. Warnings: answered ones stay without their match, the rest go.
    std::vector<TMatchWarning *> warnings(MatchWarnings.begin(), MatchWarnings.end());
    // Warnings of the tournament that point here but are missing from the match's list are handled
    // along with the listed ones.
    if (t)
        for (TMatchWarning *w : *t->MatchWarnings)
            if (w->Match() == this && !MatchWarnings.Contains(w))
                warnings.push_back(w);
    // The loop below runs on the copy, so emptying the list and unlinking the warnings cannot
    // disturb it.
    MatchWarnings.Clear();
    for (TMatchWarning *w : warnings) {
        w->SetMatch(nullptr);
        if (w->Status != 0)
            w->Save();
        else
            w->Delete();
    }

    if (!t)
        return;

    // Lists and results of other records that may still hold the match.
    for (TEntry *e : *t->Entries)
        e->ScheduledMatches.RemoveAll(this);
    for (TDraw *d : *t->Draws)
        d->RankingList.RemoveAll(this);
    for (const auto *players : {t->Players.get(), t->Teams.get()})
        for (TPlayer *p : *players)
            for (TFirstMatch *fm : p->FirstMatches)
                if (fm->Match == this)
                    fm->Match = nullptr;

    // 7. Off the classified lists; the full lists it left are reported.
    t->FilteredScheduledMatches.RemoveAll(this);
    t->FilteredUnscheduledMatches.RemoveAll(this);
    t->FilteredFinishedMatches.RemoveAll(this);
    for (TMatchList *list : {&t->ScheduledMatches, &t->UnscheduledMatches, &t->FinishedMatches}) {
        if (list->Contains(this)) {
            list->RemoveAll(this);
            if (t->OnUpdateMatchList)
                t->OnUpdateMatchList(list);
        }
    }
    // A pending save left in this batch would refer to a freed match.
    t->ClassifyBatch->MatchListSave.RemoveAll(this);

    // 8. The batch or the delete event.
    DeleteRecord(this, &TDravoTransaction::MatchListDelete, &TDravoTransaction::MatchListSave,
                 &TTournamentEvents::OnDeleteMatch);
    // Has to run while the match still exists, before its collection frees it.
    ReleaseFromQueues(t->QueueRelease.ReleaseMatch, this);

    // 9. Freed by its collection; nothing may touch the match after this.
    t->Matches->Remove(this);
}
