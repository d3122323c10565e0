/*
 * Carries an entry from one draw to lines of another: the source draw and SourceRanking pick the
 * entry, and the target lines in Matches receive it. SourceMatch finds the deciding line of a
 * bracket or qualifying draw; RankedEntry builds on it and reads pool rankings itself. AutoForward
 * writes to the targets only when exactly one line holds the place. Status and Forwarded are
 * worked out from the target lines on each call, so nothing needs refreshing when a line changes.
 * SetSourceDraw and Delete keep the lists of the draws and lines in step with the link.
 */
#include "model/competition/link.h"

#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/entry_statuses.h"
#include "model/vocabulary/organisations.h"
#include "model/vocabulary/stage_types.h"

#include "model/base/message_service.h"
#include "model/competition/entry.h"
#include "model/competition/stage.h"
#include "model/competition/stage_entry.h"
#include "model/competition/stage_lists.h"
#include "model/draws/draw.h"
#include "model/draws/entry_stats.h"
#include "model/draws/match.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {

// The pools whose ranking list names the places a link takes (the Swiss
// system has none of its own).
bool IsRankedPool(int drawType)
{
    switch (drawType) {
    case DrawTypeRoundRobin:
    case DrawTypeRoundRobin2Times:
    case DrawTypeRoundRobin3Times:
    case DrawTypeRoundRobin4Times:
    case DrawTypeRoundRobin5Times:
    case DrawTypeRoundRobin6Times:
        return true;
    default:
        return false;
    }
}

// The brackets whose winner leaves from the final.
bool IsBracketWithFinal(int drawType)
{
    switch (drawType) {
    case DrawTypeKnockOut:
    case DrawTypeKnockOutAllPlaces:
    case DrawTypeCompass:
    case DrawTypeMatchPlay:
    case DrawTypeContinuous:
    case DrawTypeDoubleElimination:
        return true;
    default:
        return false;
    }
}

// In a bracket or qualifying draw Planning is round * 1000 + line, with rounds counting down to 1
// at the end, so 1001 is the final and 3002 the second line of round 3.
TMatch *CellAt(const TDraw *draw, int planning)
{
    for (TMatch *m : draw->Matches)
        if (m && m->Planning == planning)
            return m;
    return nullptr;
}

// Ceil(Log2(n)) for n >= 1.
int CeilLog2(int n)
{
    // For n = 6 the powers 1, 2 and 4 are too small and 8 is not, so k ends at 3; n = 1 gives 0.
    // The bound keeps 1 << 31, which an int cannot hold, from being computed.
    int k = 0;
    while (k < 31 && (1 << k) < n)
        ++k;
    return k;
}

int StageTypeOf(const TDraw *draw)
{
    return draw && draw->Stage ? draw->Stage->StageType : StageTypeNone;
}

QString Word(const char *text)
{
    return QCoreApplication::translate("TLink", text);
}

} // namespace

void TLink::SetSourceDraw(TDraw *value)
{
    // The old draw's list must be left while FSourceDraw still points to it; once the field is
    // overwritten that list can no longer be reached from here.
    if (FSourceDraw)
        FSourceDraw->Links.RemoveItem(this);
    FSourceDraw = value;
    if (FSourceDraw)
        FSourceDraw->Links.Add(this);
}

bool TLink::Forwarded() const
{
    // Without this check a link with no target lines would pass the loop below and count as
    // forwarded.
    if (!Linked())
        return false;
    for (const TMatch *m : Matches)
        if (!m || !m->Entry())
            return false;
    return true;
}

TLinkStatus TLink::Status() const
{
    if (!Linked())
        return lsNotLinked;
    return Forwarded() ? lsForwarded : lsLinked;
}

bool TLink::IsLaterStage(const TMatch *linkMatch) const
{
    const TStage *source = FSourceDraw ? FSourceDraw->Stage : nullptr;
    const TDraw *targetDraw = linkMatch ? linkMatch->Draw() : nullptr;
    const TStage *target = targetDraw ? targetDraw->Stage : nullptr;
    if (!source || !target)
        return false;
    return source->DisplayOrder() - target->DisplayOrder() > 0;
}

// ---------------------------------------------------------------------------
// Where the entry comes from

TMatch *TLink::SourceMatch() const
{
    if (!FSourceDraw)
        return nullptr;
    if (IsBracketWithFinal(FSourceDraw->DrawType))
        return SourceRanking == 1 ? CellAt(FSourceDraw, 1001) : nullptr;
    if (FSourceDraw->DrawType != DrawTypeQualifying || FSourceDraw->DrawEndSize < 1)
        return nullptr;
    // The qualifiers stand in the round with room for DrawEndSize lines: a size of 4 gives
    // CeilLog2(4) + 1 = 3, so ranking 2 is looked up at 3002. A loser link's ranking of -2 leads
    // to the same cell through std::abs.
    const int round = CeilLog2(FSourceDraw->DrawEndSize) + 1;
    TMatch *x = CellAt(FSourceDraw, round * 1000 + std::abs(SourceRanking));
    if (SourceRanking > 0 || !x)
        return x;
    // A loser link: the line of the one who lost the qualifier's match.
    if (!x->Entry())
        return x;
    // The qualifier is compared with the entries of the two feeding lines, and the line that does
    // not match is the loser's. Both lines must be filled: with one side empty nobody lost, and
    // the result is null.
    const TEntry *from1 = x->Source1 ? x->Source1->Entry() : nullptr;
    const TEntry *from2 = x->Source2 ? x->Source2->Entry() : nullptr;
    if (from1 && x->Entry() == from1 && from2)
        return x->Source2;
    if (from2 && x->Entry() == from2 && from1)
        return x->Source1;
    return nullptr;
}

int TLink::RankedEntry(TEntry *&entry) const
{
    entry = nullptr;
    if (!FSourceDraw)
        return 0;
    const int drawType = FSourceDraw->DrawType;
    if (IsRankedPool(drawType)) {
        int count = 0;
        TEntry *last = nullptr;
        for (const TMatch *line : FSourceDraw->RankingList) {
            const TEntryStats *stats = line ? line->EntryStats() : nullptr;
            // Ranking counts on from the pool's Position: with Position 5, a Ranking of 6 is place
            // 6 - 5 + 1 = 2.
            if (stats && SourceRanking == stats->Ranking() - FSourceDraw->Position + 1) {
                ++count;
                last = line->Entry();
            }
        }
        // Tied lines share a place, so count can exceed 1; no entry is picked then, and
        // AutoForward leaves the targets alone.
        entry = count == 1 ? last : nullptr;
        return count;
    }
    if (drawType == DrawTypeNone || drawType >= DrawTypeRoundsFromLastRow)
        return 0;
    const TMatch *source = SourceMatch();
    if (!source || !source->Entry())
        return 0;
    entry = source->Entry();
    return 1;
}

bool TLink::IsCorrect() const
{
    if (SourceRanking < 1)
        return true;
    if (!Forwarded() || !FSourceDraw)
        return false;
    const TEntry *forwarded = Matches.First()->Entry();
    if (!forwarded)
        return false;
    // RankedEntry gives null on a tie, so pools are scanned below instead, where each entry that
    // shares the place is accepted as correct.
    if (!FSourceDraw->IsRoundRobin()) {
        TEntry *ranked = nullptr;
        RankedEntry(ranked);
        return ranked && ranked == forwarded;
    }
    // The place counted from the pool's first place, as RankedEntry does.
    for (const TMatch *line : FSourceDraw->RankingList) {
        const TEntryStats *stats = line ? line->EntryStats() : nullptr;
        if (stats && stats->Ranking() - FSourceDraw->Position + 1 == SourceRanking && line->Entry() == forwarded)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Texts

QString TLink::Target() const
{
    if (!Linked())
        return QString();
    const TMatch *m = Matches.First();
    // A line without a Source1 is preferred to the first target; with several such lines the last
    // one is named, as the loop does not stop.
    for (const TMatch *line : Matches)
        if (line && !line->Source1)
            m = line;
    const TDraw *draw = m ? m->Draw() : nullptr;
    if (!draw)
        return QString();
    const int number = draw->IsRoundRobin() ? m->Planning / 1000 : m->Planning % 1000;
    return draw->Name + u' ' + Word("Line") + u' ' + QString::number(number);
}

void TLink::GenerateName()
{
    if (!FSourceDraw)
        return;
    const QString drawName = FSourceDraw->Name;
    const TTournament *t = Tournament();
    const bool qualifierWords = t && t->Organization == OrganisationMonthEndAges;
    if (FSourceDraw->DrawType != DrawTypeQualifying) {
        Name = QStringLiteral("%1 #%2").arg(drawName).arg(SourceRanking);
    } else if (InternalSourceRanking >= 0) {
        Name = qualifierWords ? Word("Qualifier") : QStringLiteral("%1 - Q%2").arg(drawName).arg(SourceRanking);
    } else if (qualifierWords) {
        Name = QStringLiteral("%1 - %2").arg(drawName, Word("Loser"));
    } else {
        Name = QStringLiteral("%1 - %2 Q%3").arg(drawName, Word("Loser")).arg(std::abs(SourceRanking));
    }
}

// ---------------------------------------------------------------------------
// Forwarding

void TLink::AutoForward(bool supressMessages)
{
    if (!Linked())
        return;
    TEntry *ranked = nullptr;
    if (RankedEntry(ranked) != 1 || !ranked)
        return;
    const int sourceStageType = StageTypeOf(FSourceDraw);
    // A copy: saving a line may change the target lines.
    const TMatchList targets = Matches;
    for (TMatch *line : targets) {
        if (!line)
            continue;
        TDraw *draw = line->Draw();
        // A line that already holds the ranked entry raises no question but is still written and
        // saved below. A refusal skips this line only.
        if (line->Entry() && line->Entry() != ranked && !supressMessages) {
            const QString question = QStringLiteral("Line %1 of draw %2 already has entry %3.\r\n"
                                                    "Do you want to replace this by %4?")
                                         .arg(line->LineNr())
                                         .arg(draw ? draw->FullDrawName() : QString(), line->Entry()->Caption(false),
                                              ranked->Caption(false));
            if (!AskModelQuestion(question))
                continue;
        }
        TStage *targetStage = draw ? draw->Stage : nullptr;
        const int targetStageType = StageTypeOf(draw);
        if (TStageEntry *se = ranked->AddToStage(targetStage)) {
            // Seeds are copied only while Seed1 is 0, so a seeding already given in the play-off
            // stage is kept.
            if (sourceStageType == StageTypeMain && targetStageType == StageTypePlayOff && se->Seed1 == 0) {
                if (const TStageEntry *from = ranked->StageEntries.FindStage(FSourceDraw->Stage)) {
                    se->Seed1 = from->Seed1;
                    se->Seed2 = from->Seed2;
                }
                se->Save();
            }
            // An entry reaching a main stage from a stage of another type becomes a qualifier,
            // unless it already has a status there.
            if (sourceStageType != StageTypeMain && targetStageType == StageTypeMain && se->Status == EntryStatusNone) {
                se->Status = EntryStatusQualifier;
                se->Save();
            }
        }
        line->SetEntry(ranked);
        line->Save();
    }
}

// ---------------------------------------------------------------------------
// Saving

void TLink::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveLink);
}

void TLink::Delete()
{
    SetSourceDraw(nullptr);
    while (Matches.Count() > 0) {
        TMatch *line = Matches.First();
        line->SetLink(nullptr);
        // SetLink keeps Matches, so the line is normally gone by now; taking it out when it is
        // still first makes each pass shrink the list, so the loop ends.
        if (Matches.First() == line)
            Matches.Delete(0);
        line->Save();
    }
    TTournament *t = Tournament();
    if (!t)
        return;
    // An open batch queues the delete through its two link lists; otherwise the event fires at
    // once. Either must happen before Remove frees the link.
    if (TDravoTransaction *batch = OpenBatch(t))
        TDravoTransaction::AddToDeleteList(batch->LinkListDelete, batch->LinkListSave, this);
    else
        DeleteRecord(this, &TTournamentEvents::OnDeleteLink);
    t->Links->Remove(this); // frees this link
}
