// TMatch: moving a result on through the draw (the winner onto the line,
// the mirror cell and the loser's line, re-ranking, byes played through)
// and the requests about an empty line's entry.

#include "model/draws/match.h"

#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/score_statuses.h"
#include "model/vocabulary/stage_types.h"
#include "model/vocabulary/winners.h"

#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/link.h"
#include "model/competition/stage.h"
#include "model/competition/stage_entry.h"
#include "model/draws/bye_rules.h"
#include "model/draws/draw.h"
#include "model/tournament/tournament.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

// One result walks the draw: ProcessWinner and ForwardBye call each other
// along the bracket. A structure from outside may be cyclic or malformed;
// the walk then has to end rather than the stack: the nesting is capped, a
// line is not forwarded again while its own forwarding is under way, and
// one walk takes a bounded number of steps. A walk that reaches either
// bound has met a structure no draw has and stops as a whole. All of it
// runs on the main thread.
struct TResultWalk {
    int Depth = 0;
    long Steps = 0;
    bool Stopped = false;
    std::unordered_set<const TMatch *> Forwarding;
};

TResultWalk &Walk()
{
    static TResultWalk walk;
    return walk;
}

constexpr int MaxWalkDepth = 256;
constexpr long MaxWalkSteps = 20000;

class TWalkStep {
public:
    TWalkStep()
    {
        TResultWalk &w = Walk();
        if (w.Depth == 0) {
            w.Steps = 0;
            w.Stopped = false;
        }
        ++w.Depth;
        ++w.Steps;
        if (w.Depth > MaxWalkDepth || w.Steps > MaxWalkSteps)
            w.Stopped = true;
    }
    ~TWalkStep() { --Walk().Depth; }
    TWalkStep(const TWalkStep &) = delete;
    TWalkStep &operator=(const TWalkStep &) = delete;
    bool Allowed() const { return !Walk().Stopped; }
};

class TForwardingMark {
public:
    explicit TForwardingMark(const TMatch *line) : FLine(line) { Walk().Forwarding.insert(line); }
    ~TForwardingMark() { Walk().Forwarding.erase(FLine); }
    TForwardingMark(const TForwardingMark &) = delete;
    TForwardingMark &operator=(const TForwardingMark &) = delete;

private:
    const TMatch *FLine;
};

bool HoldsEntryOrLink(const TMatch *line)
{
    return line->Entry() || line->Link();
}

void ClearLine(TMatch *line)
{
    if (!line)
        return;
    line->SetEntry(nullptr);
    line->SetLink(nullptr);
}

void ForwardEntryAndLink(TMatch *to, const TMatch *from)
{
    to->SetEntry(from->Entry());
    to->SetLink(from->Link());
}

// The real matches the loser on line S has played: normal or retired
// results with both sides filled, counted back along the lines that hold
// the same entry. Each line once, so a cyclic structure ends.
int PlayedRealMatches(const TMatch *s)
{
    int count = 0;
    std::unordered_set<const TMatch *> seen;
    const TMatch *p = s;
    while (p && seen.insert(p).second) {
        if (p->IsMatch() && p->Winner() != WinnerNone && p->Entry1() && p->Entry2() &&
            (p->ScoreStatus() == ScoreStatusNone || p->ScoreStatus() == ScoreStatusRetired))
            ++count;
        const TEntry *entry = p->Entry();
        const TMatch *next = nullptr;
        if (entry && p->Source1 && p->Source1->Entry() == entry)
            next = p->Source1;
        else if (entry && p->Source2 && p->Source2->Entry() == entry)
            next = p->Source2;
        p = next;
    }
    return count;
}

// The match that `line` feeds lost its basis when the occupant of `line`
// changed: a result decided with the former occupant no longer stands. It
// is cleared and processed again, which clears what it carried on in turn.
void ReopenFedMatch(TMatch *line)
{
    TMatch *fed = line->WinnerTo;
    if (!fed || fed == line || (fed->Source1 != line && fed->Source2 != line))
        return;
    if (fed->Winner() == WinnerNone && fed->ScoreStatus() == ScoreStatusNone)
        return;
    fed->SetWinner(WinnerNone);
    fed->SetScoreStatus(ScoreStatusNone);
    fed->SetDuration(0);
    fed->EndTime = 0;
    fed->ClearScores();
    fed->ProcessWinner();
}

// Complete for its event: a singles event, or the entry has a second player.
bool IsCompleteForEvent(const TEntry *entry)
{
    return !entry->Event() || !entry->Event()->IsDoubles() || entry->Player2();
}

} // namespace

bool TMatch::ManualForwardLoser() const
{
    return FScoreStatus > ScoreStatusNone && LoserNextMatch() != nullptr;
}

void TMatch::ProcessWinner()
{
    // 1. A line without sources decides nothing.
    if (!Source1)
        return;
    TWalkStep step;
    if (!step.Allowed())
        return;
    // Each line it saves is one part of the result: the match lists are
    // sorted and reported once, after the last.
    const TMatchListSortGuard sortHold(Tournament());

    // The lines whose occupants this result decides, as they were.
    struct TLineState {
        TMatch *Line;
        TEntry *Entry;
        TLink *Link;
    };
    std::vector<TLineState> before;
    auto remember = [&before](TMatch *line) {
        if (line && std::none_of(before.begin(), before.end(), [line](const TLineState &s) { return s.Line == line; }))
            before.push_back({line, line->Entry(), line->Link()});
    };
    remember(this);
    remember(Source1->LoserTo);
    if (Source2)
        remember(Source2->LoserTo);

    // 2. The line takes the winning side.
    auto takeSide = [this](const TMatch *source) {
        SetEntry(source ? source->Entry() : nullptr);
        if (!FEntry)
            SetLink(source ? source->Link() : nullptr);
    };
    if (FWinner == WinnerSide1)
        takeSide(Source1);
    else if (FWinner == WinnerSide2)
        takeSide(Source2);
    else {
        SetEntry(nullptr);
        SetLink(nullptr);
    }

    // 3. With a mirror cell the loser lines start empty.
    TMatch *mirror = GetReverseMatch();
    if (mirror == this)
        mirror = nullptr;
    if (mirror) {
        ClearLine(Source1->LoserTo);
        if (Source2)
            ClearLine(Source2->LoserTo);
    }

    // 4. Consolations that depend on results are wired again.
    if (FDraw)
        FDraw->UpdateDrawStructure();

    // 5. The mirror cell shows the result from the other side; the loser
    //    moves on unless a score status holds him back.
    if (mirror) {
        TMatch *loserFrom = nullptr;
        switch (FWinner) {
        case WinnerSide1:
            mirror->SetWinner(WinnerSide2);
            loserFrom = Source2;
            break;
        case WinnerSide2:
            mirror->SetWinner(WinnerSide1);
            loserFrom = Source1;
            break;
        case WinnerLevel:
            mirror->SetWinner(WinnerLevel);
            ClearLine(Source1->LoserTo);
            break;
        default:
            mirror->SetWinner(WinnerNone);
            ClearLine(Source1->LoserTo);
            break;
        }
        if (loserFrom && loserFrom->LoserTo) {
            TMatch *s = loserFrom;
            TMatch *l = s->LoserTo;
            const bool heldBack = FScoreStatus > ScoreStatusNone && FScoreStatus != ScoreStatusPenalties &&
                                  FScoreStatus != ScoreStatusExtraTime && !ForwardLoser && ManualForwardLoser();
            const int t = l->MatchDrawType();
            if (t == MatchDrawTypeMain || t == MatchDrawTypePlayOff || t == MatchDrawTypeConsolationPlayOff) {
                if (heldBack)
                    ClearLine(l);
                else
                    ForwardEntryAndLink(l, s);
            } else if (t == MatchDrawTypeConsolation) {
                if (heldBack) {
                    ClearLine(l);
                } else if (mirror->Draw() && mirror->Draw()->Consolation == ConsolationTypeFirstMatch) {
                    // First-match consolation: only a loser who has not won
                    // a real match yet goes on to the consolation.
                    bool forward;
                    if (FWinner == WinnerSide1) {
                        forward = PlayedRealMatches(s) == 0 || MatchDrawType() == MatchDrawTypeConsolation;
                    } else {
                        const bool counted =
                            MatchDrawType() == MatchDrawTypeMain && mirror->MatchDrawType() == MatchDrawTypeConsolation;
                        forward = !counted || PlayedRealMatches(s) == 0;
                    }
                    if (forward)
                        ForwardEntryAndLink(l, s);
                    else
                        ClearLine(l);
                } else {
                    l->SetEntry(s->Entry());
                }
            } else {
                l->SetEntry(s->Entry());
            }
        }

        mirror->SetPlayTime(FPlayTime);
        mirror->SetCourt(FCourt);
        if (mirror->Entry() || (mirror->Draw() && mirror->Draw()->IsRoundRobin())) {
            mirror->SetScoreStatus(FScoreStatus);
            mirror->SetDuration(FDuration);
            for (int set = 1; set <= TScore::SetCount; ++set) {
                mirror->SetScores(set, 1, GetScores(set, 2));
                mirror->SetScores(set, 2, GetScores(set, 1));
                mirror->SetScores(set, 3, GetScores(set, 3));
            }
        } else {
            mirror->ClearScores();
        }
        mirror->Save();
    }

    // 6. and 7. The match itself, then the pool's standings.
    Save();
    if (FDraw)
        FDraw->CalculateRanking();

    // 8. Double elimination whose consolation winner enters the final.
    if (FDraw && FDraw->DrawType == DrawTypeDoubleEliminationConsFinal) {
        if (Planning == 101001) {
            TMatch *consWinner = FDraw->Matches.ItemByDrawPlanning(FDraw->ID, 3002);
            if (consWinner && consWinner != this && consWinner->Entry() != FEntry) {
                remember(consWinner);
                consWinner->SetEntry(FEntry);
                consWinner->Save();
            }
        }
        if (Planning == 2001 && FEntry == Source1->Entry() && WinnerTo && WinnerTo != this &&
            WinnerTo->Entry() != FEntry) {
            remember(WinnerTo);
            WinnerTo->SetEntry(FEntry);
            WinnerTo->Save();
        }
    }

    // Results further on that were decided with a former occupant of a
    // line this result changed are void now.
    for (const TLineState &s : before) {
        const bool changed = s.Line->Entry() != s.Entry || (!s.Line->Entry() && s.Line->Link() != s.Link);
        if (changed)
            ReopenFedMatch(s.Line);
    }

    // 9. A triple plate plays no byes through.
    if (FDraw && FDraw->Consolation == ConsolationTypeTriplePlate)
        return;

    // 10. Byes that fall due now.
    if (WinnerTo)
        WinnerTo->ForwardBye();
    if (TMatch *loserNext = LoserNextMatch())
        loserNext->ForwardBye();
}

bool TMatch::ForwardBye()
{
    if (!Source1 || !Source2)
        return false;
    if (FWinner != WinnerNone || !FDraw || !FDraw->IsElimination())
        return false;
    if (Walk().Forwarding.count(this))
        return false;
    TWalkStep step;
    if (!step.Allowed())
        return false;
    TForwardingMark mark(this);

    // Only a final bye plays a line through: an empty line that still
    // waits for its entry (a repechage's, before the results that fill it)
    // decides nothing.
    int side = WinnerNone;
    if (HoldsEntryOrLink(Source1) && IsFinalBye(*Source2))
        side = WinnerSide1;
    else if (HoldsEntryOrLink(Source2) && IsFinalBye(*Source1))
        side = WinnerSide2;
    else if (MatchDrawType() == MatchDrawTypeConsolation && IsFinalBye(*Source1) && IsFinalBye(*Source2)) {
        SetWinner(WinnerSide1);
        ProcessWinner();
        return true;
    }
    if (side == WinnerNone)
        return false;
    SetWinner(side);
    ProcessWinner();
    if (WinnerTo)
        WinnerTo->ForwardBye();
    if (LoserTo)
        LoserTo->ForwardBye();
    return true;
}

// ---------------------------------------------------------------------------
// Requests about the line's entry

void TMatch::SelectEntry()
{
    if (!FDraw)
        return;
    TTournament *t = Tournament();
    TStage *stage = FDraw->Stage;
    TEvent *event = FDraw->Event;
    auto eligible = [stage](const TStageEntry *se) {
        const TEntry *e = se ? se->Entry() : nullptr;
        return e && IsCompleteForEvent(e) && !e->IsInStageDraw(stage);
    };

    TStageEntryList stageEntries;
    if (stage)
        for (TStageEntry *se : stage->StageEntries)
            if (eligible(se))
                stageEntries.Add(se);

    TStageEntryList allEntries;
    if (event) {
        for (const TStage *s : event->Stages) {
            if (!s || s->StageType == StageTypeExclude || s->StageType == StageTypeLuckyLosers)
                continue;
            for (TStageEntry *se : s->StageEntries)
                if (eligible(se) && !allEntries.FindEntry(se->Entry()))
                    allEntries.Add(se);
        }
    }

    TLinkList links;
    if (t && event) {
        for (TLink *l : *t->Links) {
            const TDraw *source = l->SourceDraw();
            if (source && source->Event == event && !FDraw->IsSameStage(source) && !l->Linked() &&
                l->IsLaterStage(this))
                links.Add(l);
        }
    }

    if (t && t->OnSelectEntry)
        t->OnSelectEntry(this, &stageEntries, &allEntries, &links);
    FDraw->CalculateRanking();
    FDraw->Invalidate();
}

void TMatch::SelectConsolationEntry()
{
    if (!FDraw)
        return;
    TTournament *t = Tournament();
    TStage *stage = FDraw->Stage;

    TStageEntryList stageEntries;
    if (stage) {
        for (TStageEntry *se : stage->StageEntries) {
            const TEntry *e = se ? se->Entry() : nullptr;
            if (e && (IsCompleteForEvent(e) || e->PartnerWanted))
                stageEntries.Add(se);
        }
    }
    // Entries already on a consolation line are not offered again.
    for (const TMatch *m : FDraw->Matches) {
        if (!m || m->Planning <= 100000 || !m->Entry())
            continue;
        if (const TStageEntry *se = m->Entry()->StageEntries.FindStage(stage))
            stageEntries.RemoveAll(se);
    }

    TStageEntryList none;
    if (t && t->OnSelectEntry)
        t->OnSelectEntry(this, &stageEntries, &none, nullptr);
    FDraw->CalculateRanking();
    FDraw->Invalidate();
}

void TMatch::ReplacePartner()
{
    if (!FDraw || !FDraw->Event || !FDraw->Event->IsDoubles() || !FEntry || !FEntry->Player2())
        return;
    TTournament *t = Tournament();
    if (t && t->OnReplacePartner)
        t->OnReplacePartner(this);
    FDraw->Invalidate();
}

void TMatch::EntryProperties()
{
    if (!FEntry)
        return;
    FEntry->Properties();
    if (FDraw)
        FDraw->Invalidate();
}

void TMatch::StageEntryProperties()
{
    if (!FEntry || !FDraw)
        return;
    TStageEntry *se = FEntry->StageEntries.FindStage(FDraw->Stage);
    if (!se)
        return;
    se->Properties();
    FDraw->Invalidate();
}
