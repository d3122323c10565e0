/*
 * Keeps both ends of an entry's links in step: the writers take it out of the old player's,
 * event's or section's list before adding it to the new one. Setting a player also runs the two
 * order checks, which may call Switch, which sets the players again. Moving, copying and deleting
 * are built from these writers and from the stage entry methods, so the lists follow by
 * themselves. The tournament's collections create and free the records, and saving or deleting is
 * reported through its transaction or events.
 */
#include "model/competition/entry.h"

#include "model/vocabulary/sports.h"
#include "model/vocabulary/stage_types.h"

#include "common/text_compare.h"
#include "model/base/message_service.h"
#include "model/base/string_utils.h"
#include "model/competition/event.h"
#include "model/competition/first_match.h"
#include "model/competition/stage.h"
#include "model/competition/stage_entry.h"
#include "model/draws/match.h"
#include "model/people/country.h"
#include "model/people/player.h"
#include "model/people/rating_section.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

#include <algorithm>

namespace {

constexpr int kGenderMixed = 3;
constexpr int kMale = 1;
constexpr int kFemale = 2;

bool IsMixedDoubles(const TEvent *event)
{
    return event && event->Gender == kGenderMixed && event->IsDoubles();
}

// The sort runs when the player joins, not when the event changes later, so a new entry should
// have its event before its players.
void JoinPlayer(TEntry *entry, TPlayer *player)
{
    player->Entries.Add(entry);
    player->Entries.SortEventOrder();
}

} // namespace

// ---------------------------------------------------------------------------
// Writers that keep the referenced records' lists

void TEntry::SetPlayer1(TPlayer *value)
{
    if (FPlayer1)
        FPlayer1->Entries.RemoveItem(this);
    FPlayer1 = value;
    if (FPlayer1)
        JoinPlayer(this, FPlayer1);
    // The order checks come last because they compare both players; while either is null they do
    // nothing. At most one of them applies, as the first needs a mixed doubles event and the
    // second rules it out.
    ShowWomenFirst();
    ShowPartnersAlpha();
}

void TEntry::SetPlayer2(TPlayer *value)
{
    if (FPlayer2)
        FPlayer2->Entries.RemoveItem(this);
    FPlayer2 = value;
    if (FPlayer2)
        JoinPlayer(this, FPlayer2);
    ShowWomenFirst();
    ShowPartnersAlpha();
}

void TEntry::SetEvent(TEvent *value)
{
    if (FEvent) {
        FEvent->Entries.RemoveItem(this);
        // The status is recomputed after the list has changed, so it no longer counts this entry.
        FEvent->UpdateStatus();
    }
    FEvent = value;
    if (FEvent) {
        FEvent->Entries.Add(this);
        FEvent->UpdateStatus();
    }
}

void TEntry::SetRatingSection(TRatingSection *value)
{
    if (FRatingSection)
        FRatingSection->Entries.RemoveItem(this);
    FRatingSection = value;
    if (FRatingSection)
        FRatingSection->Entries.Add(this);
}

// ---------------------------------------------------------------------------
// Persistence

void TEntry::Save()
{
    SaveRecord(this, &TDravoTransaction::EntryListSave, &TTournamentEvents::OnSaveEntry, TBatchAdd::Once);
}

void TEntry::Delete()
{
    // Clearing one player at a time cannot trigger a switch, since the order checks need both.
    SetPlayer1(nullptr);
    SetPlayer2(nullptr);
    SetEvent(nullptr);
    while (TStageEntry *se = StageEntries.First()) {
        se->Delete();
        // A stage entry outside the tournament's collection still leaves.
        StageEntries.RemoveAll(se);
    }
    // No draw position or rating section may keep pointing at the freed
    // entry.
    while (TMatch *m = Matches.Last()) {
        // The line may hold another entry by now, and that one must stay. RemoveAll then shortens
        // the list in either case, so the loop ends.
        if (m->Entry() == this)
            m->SetEntry(nullptr);
        Matches.RemoveAll(m);
    }
    SetRatingSection(nullptr);

    TTournament *t = Tournament();
    if (!t)
        return;
    // The players' first-match results keep no pointer to the entry.
    for (const auto *players : {t->Players.get(), t->Teams.get()})
        for (TPlayer *p : *players)
            for (TFirstMatch *fm : p->FirstMatches)
                if (fm->Entry == this)
                    fm->Entry = nullptr;
    // The deletion is reported while the entry still exists; removal from the collection comes
    // after it.
    DeleteRecord(this, &TDravoTransaction::EntryListDelete, &TDravoTransaction::EntryListSave,
                 &TTournamentEvents::OnDeleteEntry);
    // This frees the entry, so no member may be touched afterwards.
    t->Entries->Remove(this);
}

void TEntry::Properties()
{
    if (Tournament() && Tournament()->OnEntryProperties)
        Tournament()->OnEntryProperties(this);
}

// ---------------------------------------------------------------------------
// Stage entries

TStageEntry *TEntry::AddToStage(TStage *stage)
{
    if (!stage)
        return nullptr;
    // Looking first keeps it to one stage entry per stage, so repeated calls return the same
    // record.
    if (TStageEntry *se = StageEntries.FindStage(stage))
        return se;
    if (!Tournament())
        return nullptr;
    TStageEntry *se = Tournament()->StageEntries->Add();
    // Both links are set before Save, so the record is never reported without its entry or stage.
    se->SetEntry(this);
    se->SetStage(stage);
    se->Save();
    return se;
}

TStageEntry *TEntry::AddToStageType(int stageType)
{
    TStage *stage = FEvent ? FEvent->Stages.ItemByStageType(stageType) : nullptr;
    if (!stage)
        return nullptr;
    if (TStageEntry *se = StageEntries.FindStageType(stageType))
        return se;
    return AddToStage(stage);
}

TStageEntry *TEntry::SetToStageType(int stageType)
{
    TStage *stage = FEvent ? FEvent->Stages.ItemByStageType(stageType) : nullptr;
    if (!stage)
        return nullptr;
    // An existing stage entry of this type ends the call here, and the entry's other stage entries
    // are then left alone.
    if (TStageEntry *se = StageEntries.FindStageType(stageType))
        return se;
    TStageEntry *created = AddToStage(stage);
    // Counts down because deleting a stage entry shortens the list; the indexes still to visit
    // stay valid.
    for (int i = StageEntries.Count() - 1; i >= 0; --i) {
        TStageEntry *se = StageEntries.Items(i);
        if (se != created)
            se->Delete();
    }
    return created;
}

// The qualification flag is ignored; only a Seed1 other than 0 in that stage counts.
bool TEntry::HasStageSeed(const TStage *stage, bool) const
{
    const TStageEntry *se = StageEntries.FindStage(stage);
    return se && se->Seed1 != 0;
}

QString TEntry::StageSeed(const TStage *stage) const
{
    const TStageEntry *se = StageEntries.FindStage(stage);
    return se ? se->Seed() : QString();
}

bool TEntry::HasStageOfType(int stageType) const
{
    return StageEntries.FindStageType(stageType) != nullptr;
}

bool TEntry::IsOnMainList() const
{
    return HasStageOfType(StageTypeMain);
}

bool TEntry::IsOnQualList() const
{
    return HasStageOfType(StageTypeQualifying);
}

bool TEntry::IsOnPreQualList() const
{
    return HasStageOfType(StageTypePreQualifying);
}

bool TEntry::IsOnReserveList() const
{
    return HasStageOfType(StageTypeReserve);
}

bool TEntry::IsOnExcludeList() const
{
    return HasStageOfType(StageTypeExclude);
}

// ---------------------------------------------------------------------------
// Order of the two players

void TEntry::Switch()
{
    if (!FPlayer2)
        return;
    TPlayer *p1 = FPlayer1;
    TPlayer *p2 = FPlayer2;
    // Both places are emptied first, so the order checks stay idle until the last call fills the
    // second one. That call checks the new order, so the exchange lasts only if the tournament's
    // settings accept it.
    SetPlayer1(nullptr);
    SetPlayer2(nullptr);
    SetPlayer1(p2);
    SetPlayer2(p1);
    if (ID > 0)
        Save();
}

void TEntry::ShowWomenFirst()
{
    const TTournament *t = Tournament();
    if (!t || t->ShowWomenFirst() == 0 || !IsMixedDoubles(FEvent) || !FPlayer1 || !FPlayer2)
        return;
    const int g1 = FPlayer1->Gender;
    const int g2 = FPlayer2->Gender;
    int first, second;
    switch (t->ShowWomenFirst()) {
    case 1:
        first = kFemale;
        second = kMale;
        break;
    case 2:
        first = kMale;
        second = kFemale;
        break;
    default:
        return;
    }
    // With setting 1, genders 1 and 2 are exchanged, and so are 1 and 0: a player with code 0 is
    // taken for the missing first gender. After the exchange neither test holds, which ends the
    // nested calls through Switch.
    if ((g2 == first && g1 != first) || (g2 == 0 && g1 == second))
        Switch();
}

void TEntry::ShowPartnersAlpha()
{
    const TTournament *t = Tournament();
    if (!t || !t->ShowPartnersAlpha() || !FEvent || IsMixedDoubles(FEvent) || !FPlayer1 || !FPlayer2)
        return;
    // Accents are removed from the last comparison key only for Name; FirstName decides a tie as
    // it stands. Equal pairs give 0 and are not switched, so the nested check cannot go back and
    // forth.
    int c = CompareText(RemoveDiacritics(FPlayer1->Name), RemoveDiacritics(FPlayer2->Name));
    if (c == 0)
        c = CompareText(FPlayer1->FirstName, FPlayer2->FirstName);
    if (c > 0)
        Switch();
}

void TEntry::GetPartners(const TPlayer *player, TPlayerList &playerList) const
{
    playerList.Clear();
    if (!FEvent || !FEvent->IsDoubles())
        return;
    for (TEntry *e : FEvent->Entries) {
        // In its own entry the player's present partner is offered, so the list also contains the
        // current choice.
        if (e == this) {
            if (player == FPlayer1 && FPlayer2)
                playerList.Add(FPlayer2);
            else if (player == FPlayer2 && FPlayer1)
                playerList.Add(FPlayer1);
            continue;
        }
        // Other candidates are alone in their entry, hold no draw position and are not on the
        // exclude list.
        if (!e->FPlayer2 && e->FPlayer1 && e->FPlayer1 != player && e->Matches.Count() == 0 && !e->IsOnExcludeList())
            playerList.Add(e->FPlayer1);
    }
}

// ---------------------------------------------------------------------------
// Moving and copying

QString TEntry::AlreadyEnteredMessage(const TEvent *aEvent) const
{
    const QString text = QStringLiteral("%1 has already entered event %2. This entry cannot be moved.");
    // Singles entries have a null second player, which is skipped. For a move this also refuses
    // the entry's own event, since its player is already entered there.
    for (const TPlayer *p : {FPlayer1, FPlayer2})
        if (p && p->Entries.FindEvent(aEvent))
            return text.arg(p->GetFormatName(), aEvent->FullName());
    return QString();
}

void TEntry::MoveTo(TEvent *aEvent)
{
    if (!aEvent)
        return;
    if (Matches.Count() > 0) {
        ShowModelMessage(
            QStringLiteral("%1 still has matches in event %2. The entry cannot be moved.")
                .arg(FPlayer1 ? FPlayer1->GetFormatName() : QString(), FEvent ? FEvent->FullName() : QString()));
        return;
    }
    const QString refusal = AlreadyEnteredMessage(aEvent);
    if (!refusal.isEmpty()) {
        ShowModelMessage(refusal);
        return;
    }
    // The new event must be in place before SetToStageType, which looks for the main stage in the
    // entry's current event.
    SetEvent(aEvent);
    // The old stage entries go first: a main stage entry left from the old event would be found by
    // type and returned, and none would be made in the new event.
    while (TStageEntry *se = StageEntries.Last()) {
        se->Delete();
        StageEntries.RemoveAll(se);
    }
    SetToStageType(StageTypeMain);
    Save();
}

void TEntry::CopyTo(TEvent *aEvent)
{
    if (!aEvent || !Tournament())
        return;
    const QString refusal = AlreadyEnteredMessage(aEvent);
    if (!refusal.isEmpty()) {
        ShowModelMessage(refusal);
        return;
    }
    TEntry *copy = Tournament()->Entries->Add();
    // The event comes before the players because their entry lists are sorted on joining and the
    // order checks need to know the kind of event.
    copy->SetEvent(aEvent);
    copy->SetPlayer1(FPlayer1);
    copy->SetPlayer2(FPlayer2);
    copy->PartnerWanted = PartnerWanted;
    copy->Save();
    // The stage entry is saved on creation, so the copy it refers to is saved before it.
    copy->SetToStageType(StageTypeMain);
}

bool TEntry::IsComplete() const
{
    const TTournament *t = Tournament();
    // For this judo calculation type a missing player 1 counts as incomplete too, not only an
    // unchecked weight.
    if (t && t->Sport == SportJudo && t->JudoCalculationType == 1 && !(FPlayer1 && FPlayer1->WeightChecked))
        return false;
    if (FEvent && FEvent->IsDoubles() && !FPlayer2)
        return false;
    return true;
}

// ---------------------------------------------------------------------------

TEntry *TEntries::ItemByForeignID(const QString &foreignID) const
{
    // Without this test a blank search text could match an entry that has no foreign ID.
    if (foreignID.trimmed().isEmpty())
        return nullptr;
    return FindIf([&foreignID](const TEntry *e) { return SameText(e->ForeignID, foreignID); });
}
