#include "model/draws/draw.h"

#include "model/vocabulary/consolation_types.h"

#include "common/text_compare.h"
#include "model/competition/event.h"
#include "model/competition/league.h"
#include "model/competition/link.h"
#include "model/competition/replacement.h"
#include "model/competition/stage.h"
#include "model/draws/draw_final_position.h"
#include "model/draws/draw_stats.h"
#include "model/draws/match.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

#include <algorithm>
#include <unordered_set>

TDraw::TDraw(TDraws *collection)
    : DrawStats(std::make_unique<TDrawStats>()), DrawFinalPositionList(std::make_unique<TDrawFinalPositionList>()),
      FCollection(collection)
{
}

TDraw::~TDraw()
{
    // The view objects go first, one by one from the first.
    while (!DravoDraws.empty())
        DravoDraws.erase(DravoDraws.begin());
    // The cells, links and replacements belong to the tournament; only the
    // lists pointing at them go with the draw.
}

int TDraw::LastFeedInRound() const
{
    if (Consolation != ConsolationTypeFullFeedIn)
        return 0;
    if (FLastFeedInRound == 0)
        FLastFeedInRound = 8;
    return FLastFeedInRound;
}

// ---------------------------------------------------------------------------
// Clear operations

void TDraw::Clear()
{
    // ClearAll saves the cell, which may reorder nothing here; walk a copy
    // so that a handler changing the draw's list cannot derail the loop.
    const TMatchList cells = Matches;
    for (TMatch *m : cells)
        m->ClearAll();
}

void TDraw::ClearPlanning()
{
    const TMatchList cells = Matches;
    for (TMatch *m : cells) {
        if (!m->IsMatch())
            continue;
        m->ClearPlanning();
        if (TMatch *mirror = m->GetReverseMatch())
            mirror->ClearPlanning();
    }
}

void TDraw::ClearSchedule()
{
    const TMatchList cells = Matches;
    for (TMatch *m : cells) {
        if (!m->IsMatch())
            continue;
        m->ClearSchedule();
        if (TMatch *mirror = m->GetReverseMatch())
            mirror->ClearSchedule();
    }
}

void TDraw::ClearOptions(bool clearTimes, bool clearResults, bool clearCourts, bool clearPlayers, bool clearLinks,
                         bool clearOfficials)
{
    const TMatchList cells = Matches;
    for (TMatch *m : cells) {
        m->ClearMatch(clearTimes, clearResults, clearCourts, clearPlayers, clearLinks, clearOfficials);
        if (TMatch *mirror = m->GetReverseMatch())
            mirror->ClearMatch(clearTimes, clearResults, clearCourts, clearPlayers, clearLinks, clearOfficials);
    }
}

// ---------------------------------------------------------------------------
// Delete and save

void TDraw::Delete()
{
    TTournament *t = Tournament();
    DrawLoading = true;
    if (t && t->State.Contains(tsOpen))
        t->UpdateStatus(201, this);

    TEvent *event = Event;
    if (Event)
        Event->Draws.RemoveAll(this);
    Event = nullptr;
    if (Stage)
        Stage->Draws.RemoveAll(this);
    Stage = nullptr;

    // Each dependant's Delete takes it off this draw's list; a Delete that
    // failed to do so must not make the loop spin.
    while (Replacements.Count() > 0) {
        TReplacement *r = Replacements.First();
        r->Delete();
        if (Replacements.First() == r)
            Replacements.Delete(0);
    }
    while (Matches.Count() > 0) {
        TMatch *m = Matches.First();
        m->Delete();
        if (Matches.First() == m)
            Matches.Delete(0);
    }
    while (Links.Count() > 0) {
        TLink *l = Links.First();
        l->Delete();
        if (Links.First() == l)
            Links.Delete(0);
    }

    // The tournament's match filter keeps no pointer to the freed draw.
    if (t && t->DrawFilter() == this)
        t->SetDrawFilter(nullptr);

    DeleteRecord(this, &TDravoTransaction::DrawListDelete, &TTournamentEvents::OnDeleteDraw);

    if (FCollection)
        FCollection->Remove(this); // frees this draw
    // The event the draw has left counts its draws again.
    if (event)
        event->UpdateStatus();
}

void TDraw::CalculateStats()
{
    TDrawStats &s = *DrawStats;
    s.Clear();
    s.NumDraws = 1;
    std::unordered_set<const TEntry *> entries;
    for (const TMatch *m : Matches)
        if (m->Entry())
            entries.insert(m->Entry());
    s.NumEntriesInDraw = static_cast<int>(entries.size());
    // Nothing changes while the lines are counted: what each can deliver
    // is walked once for the whole draw.
    TPlayableLines playable;
    for (const TMatch *m : Matches) {
        if (!m->IsMatch() || !playable.IsPlayable(*m))
            continue;
        ++s.NumMatches;
        if (m->Completed())
            ++s.NumResults;
        else if (m->PlayTime() != 0)
            ++s.NumScheduled;
        else
            ++s.NumNotScheduled;
    }
    s.CalculateProgress();
}

void TDraw::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveDraw);
}

// ---------------------------------------------------------------------------
// TDraws

TDraw *TDraws::Add()
{
    TDraw *d = Adopt(std::make_unique<TDraw>(this));
    TTournament *t = Tournament();
    if (t && t->State.Contains(tsOpen) && !t->State.Contains(tsLoading))
        t->UpdateStatus(201, d);
    return d;
}

TDraw *TDraws::ItemByForeignID(const QString &foreignID) const
{
    const QString key = foreignID.trimmed();
    if (key.isEmpty())
        return nullptr;
    for (TDraw *d : *this)
        if (SameText(d->ForeignID, key))
            return d;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Reprint mark, re-linking, ranking and repainting

void TDraw::SetPrintModified(bool value)
{
    if (DrawLoading || value == PrintModified)
        return;
    PrintModified = value;
    Save();
}

void TDraw::Invalidate()
{
    TTournament *t = Tournament();
    if (t && t->OnInvalidateDraw)
        t->OnInvalidateDraw(this);
}

QString TDraw::DrawName() const
{
    if (!Event)
        return Name;
    const QString eventName = Event->FullName();
    if (Event->Draws.Count() < 2)
        return eventName;
    if (SameText(Name, eventName))
        return Name;
    return eventName + QStringLiteral(" - ") + Name;
}

QString TDraw::DrawNameEventFirst() const
{
    if (!Event || Event->Name.isEmpty())
        return DrawName();
    QString text = Event->Name;
    // The draw's own name where the display name shows it, unless it only
    // repeats the event's.
    if (Event->Draws.Count() >= 2 && !SameText(Name, Event->FullName()) && !SameText(Name, Event->Name))
        text += QStringLiteral(" - ") + Name;
    const TLeague *league = Event->League();
    if (league && !league->Name.isEmpty() && !SameText(league->Name, Event->Name))
        text += QStringLiteral(" (") + league->Name + QLatin1Char(')');
    return text;
}
