// The records of a player's standing outside the tournament: ranking lists
// and the ranks in them, levels and ratings by kind, para classes, WTN and
// UTR figures, and the rating sections of an event, with their lists.
// Every writer of a reference keeps the other side's list in step; every
// Delete leaves no reference to the freed record.

#include "model/people/para_class.h"
#include "model/people/player_level_entry.h"
#include "model/people/player_utr.h"
#include "model/people/player_wtn.h"
#include "model/people/ranking_category.h"
#include "model/people/ranking_entry.h"
#include "model/people/rating_entry.h"
#include "model/people/rating_section.h"

#include "common/text_compare.h"
#include "model/base/list_sort.h"
#include "model/competition/entry.h"
#include "model/competition/entry_comparers.h"
#include "model/competition/event.h"
#include "model/people/player.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"
#include "model/vocabulary/code_texts.h"
#include "model/vocabulary/organisations.h"

namespace {

// Moves a record from the old owner's list to the new one's.
template <typename Owner, typename Record, typename List>
void Relink(Owner *&field, Owner *value, Record *record, List Owner::*list)
{
    // The old list is reachable only through the field, so the record leaves it before the field
    // changes. RemoveAll also clears duplicates, so the record ends up in the new list once if it
    // was not there before. A null value only unlinks, and the same owner again moves the record
    // to the end of the list.
    if (field)
        (field->*list).RemoveAll(record);
    field = value;
    if (field)
        (field->*list).Add(record);
}

// The one test behind both category searches. Genders are compared by their base value on both
// sides, a list restricted to a level never matches, and a null paraClass matches only lists
// without a para class.
bool SameCategory(const TRankingCategory *c, int gender, int gameType, int minAge, int maxAge, int rankingType,
                  int rankingEdition, const TParaClass *paraClass)
{
    return c->RankingType == rankingType && c->RankingEdition == rankingEdition &&
           BaseGender(c->Gender) == BaseGender(gender) && c->GameType == gameType && c->MinAge == minAge &&
           c->MaxAge == maxAge && !c->Level && c->ParaClass == paraClass;
}

} // namespace

// ---------------------------------------------------------------------------
// Ranking lists

void TRankingCategory::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveRankingCategory);
}

void TRankingCategory::Delete()
{
    TTournament *t = Tournament();
    // Outside a tournament nothing is changed, and the ranks keep naming the list.
    if (!t)
        return;
    // The ranks stay with their players but no longer name the list.
    while (TRankingEntry *e = RankingEntries.First()) {
        e->SetRankingCategory(nullptr);
        // The setter removes the entry only from the list its own field names. This call also
        // takes out an entry that was added by hand; without it First would return the same entry
        // again and the loop would not end.
        RankingEntries.RemoveAll(e);
    }
    DeleteRecord(this, &TTournamentEvents::OnDeleteRankingCategory);
    t->RankingCategories->Remove(this);
}

TRankingCategory *TRankingCategories::ItemByName(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    return FindIf([&](const TRankingCategory *c) { return SameText(c->Name, name); });
}

TRankingCategory *TRankingCategories::FindCategory(int gender, int gameType, int minAge, int maxAge, int rankingType,
                                                   int rankingEdition, const TPlayerLevel *level,
                                                   const TParaClass *paraClass) const
{
    // The open limits are cleared before the folding below, so that only real junior and senior
    // ages reach it. A minimum of 21 becomes 0 and one of 35 stays; a maximum of 30 becomes 0 and
    // one of 18 stays.
    if (minAge <= 21)
        minAge = 0;
    if (maxAge >= 30)
        maxAge = 0;
    const TTournament *t = Tournament();
    const int organization = t ? t->Organization : 0;
    if (organization == OrganisationAge99Lists) {
        // All ages of a group share one list here: a minimum of 45 and a maximum of 18 both become
        // 99. A minimum of 35 or a maximum of 25 is kept as it is, and so is 0.
        if (minAge >= 40)
            minAge = 99;
        if (maxAge >= 1 && maxAge <= 21)
            maxAge = 99;
    }
    // Each limit hangs on its own switch. With only junior rankings in use, a maximum of 18
    // survives and a minimum of 40 becomes 0, which then finds a list without a lower limit. No
    // tournament counts as both switches off.
    if (!KeepsRankingAgeLimits(organization)) {
        if (!t || !t->UseJuniorRanking)
            maxAge = 0;
        if (!t || !t->UseSeniorRanking)
            minAge = 0;
    }
    return FindCategoryExact(gender, gameType, minAge, maxAge, rankingType, rankingEdition, level, paraClass);
}

TRankingCategory *TRankingCategories::FindCategoryExact(int gender, int gameType, int minAge, int maxAge,
                                                        int rankingType, int rankingEdition, const TPlayerLevel *,
                                                        const TParaClass *paraClass) const
{
    // The first match in collection order wins, so of two lists with the same criteria the later
    // one is never returned.
    return FindIf([&](const TRankingCategory *c) {
        return SameCategory(c, gender, gameType, minAge, maxAge, rankingType, rankingEdition, paraClass);
    });
}

// ---------------------------------------------------------------------------
// Ranking entries

void TRankingEntry::SetRankingCategory(TRankingCategory *value)
{
    Relink(FRankingCategory, value, this, &TRankingCategory::RankingEntries);
}

void TRankingEntry::SetPlayer(TPlayer *value)
{
    Relink(FPlayer, value, this, &TPlayer::RankingEntries);
}

void TRankingEntry::Save()
{
    SaveRecord(this, &TDravoTransaction::RankingEntryListSave, &TTournamentEvents::OnSaveRankingEntry, TBatchAdd::Once);
}

void TRankingEntry::Delete()
{
    // Both links are cut before the tournament is looked up, so an entry outside a tournament
    // still leaves its list and its player.
    SetRankingCategory(nullptr);
    SetPlayer(nullptr);
    TTournament *t = Tournament();
    if (!t)
        return;
    DeleteRecord(this, &TDravoTransaction::RankingEntryListDelete, &TDravoTransaction::RankingEntryListSave,
                 &TTournamentEvents::OnDeleteRankingEntry);
    // Frees the entry, so it has to be the last step.
    t->RankingEntries->Remove(this);
}

QString TRankingEntry::PointsAsString() const
{
    const TTournament *t = Tournament();
    return FormatPoints(Points, t ? t->Organization : 0);
}

TRankingEntry *TRankingEntryList::FindCategory(const TRankingCategory *rankingCategory) const
{
    // Without this check a null category would match the first rank whose list was deleted, since
    // its field is null as well.
    if (!rankingCategory)
        return nullptr;
    for (TRankingEntry *e : *this)
        if (e && e->RankingCategory() == rankingCategory)
            return e;
    return nullptr;
}

TRankingEntry *TRankingEntryList::FindCategory(int gender, int gameType) const
{
    for (TRankingEntry *e : *this) {
        // A rank whose list was deleted belongs to no gender.
        const TRankingCategory *c = e ? e->RankingCategory() : nullptr;
        // The gender is compared as stored, not by its base value as in the search for a ranking
        // list: gender 4 does not match a list of gender 1 here.
        if (c && c->Gender == gender && c->GameType == gameType)
            return e;
    }
    return nullptr;
}

// 0 stands both for a player who is not on the list and for one who is on it unranked. A caller
// that must tell them apart has to use FindCategory.
int TRankingEntryList::RankingCategoryRank(const TRankingCategory *rankingCategory) const
{
    const TRankingEntry *e = FindCategory(rankingCategory);
    return e ? e->Rank : 0;
}

double TRankingEntryList::RankingCategoryPoints(const TRankingCategory *rankingCategory) const
{
    const TRankingEntry *e = FindCategory(rankingCategory);
    return e ? e->Points : 0;
}

// ---------------------------------------------------------------------------
// Rating sections

void TRatingSection::SetEvent(TEvent *value)
{
    Relink(FEvent, value, this, &TEvent::RatingSections);
}

// Takes the bounds from the ends of Entries without looking at those between, so the entries must
// already be in ascending order of average rating. Averages of 3, 4 and 6 give the section 3 to 6.
// An empty section keeps its previous bounds.
void TRatingSection::Recalculate()
{
    if (Entries.Count() == 0)
        return;
    Rating1 = Entries.First()->AvgRating();
    Rating2 = Entries.Last()->AvgRating();
}

void TRatingSection::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveRatingSection);
}

void TRatingSection::Delete()
{
    SetEvent(nullptr);
    while (TEntry *e = Entries.First()) {
        // Entries outlive the section, so each must stop naming it before it is freed.
        e->SetRatingSection(nullptr);
        // An entry that does not name the section still leaves it.
        Entries.RemoveAll(e);
    }
    TTournament *t = Tournament();
    if (!t)
        return;
    DeleteRecord(this, &TTournamentEvents::OnDeleteRatingSection);
    t->RatingSections->Remove(this);
}

namespace {
// Tells only whether a belongs after b: 1 if its Rating1 is higher, else 0, also when it is lower.
// That is enough for a sort that swaps on a positive result, but not for one that needs a negative
// value.
int CompareRating1(const TRatingSection *a, const TRatingSection *b)
{
    return a->Rating1 - b->Rating1 > 0 ? 1 : 0;
}
} // namespace

void TRatingSections::Sort()
{
    // Each pass brings the lowest remaining Rating1 to position i: 5, 3, 4 becomes 3, 5, 4 and
    // then 3, 4, 5. Sections with equal Rating1 may change their order among themselves.
    const int n = Count();
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j)
            if (CompareRating1(Items(i), Items(j)) > 0)
                ExchangeItems(i, j);
}

void TRatingSections::ExchangeItems(int index1, int index2)
{
    // The range is checked before the casts below, where a negative index would turn into a huge
    // one. Bad or equal indexes leave the collection as it is.
    if (index1 < 0 || index2 < 0 || index1 >= Count() || index2 >= Count() || index1 == index2)
        return;
    std::swap(FItems[static_cast<size_t>(index1)], FItems[static_cast<size_t>(index2)]);
}

void TRatingSectionList::Sort()
{
    ListExchangeSort(*this, &CompareRating1);
}

// Both bounds belong to the section. With sections 3 to 5 and 5 to 7, a rating of 5 goes to
// whichever comes first in the list. A rating in a gap between sections gives null.
TRatingSection *TRatingSectionList::FindSection(double rating) const
{
    for (TRatingSection *s : *this)
        if (s && s->Rating1 <= rating && rating <= s->Rating2)
            return s;
    return nullptr;
}

TRatingSection *TRatingSectionList::ItemByID(int id) const
{
    // 0 means no section, so a section whose ID is 0 cannot be found this way.
    if (id == 0)
        return nullptr;
    for (TRatingSection *s : *this)
        if (s && s->ID == id)
            return s;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Para classes

void TParaClass::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveParaClass);
}

void TParaClass::Delete()
{
    TTournament *t = Tournament();
    if (!t)
        return;
    // A para class keeps no list of its users, so every holder of a pointer to it is searched:
    // players, teams, events and ranking lists. A new kind of record that refers to a para class
    // needs its own loop here, before the class is freed.
    for (const auto *players : {t->Players.get(), t->Teams.get()})
        for (TPlayer *p : *players)
            if (p->ParaClass == this)
                p->ParaClass = nullptr;
    for (TEvent *e : *t->Events)
        if (e->ParaClass == this)
            e->ParaClass = nullptr;
    for (TRankingCategory *c : *t->RankingCategories)
        if (c->ParaClass == this)
            c->ParaClass = nullptr;
    DeleteRecord(this, &TTournamentEvents::OnDeleteParaClass);
    t->ParaClasses->Remove(this);
}

TParaClass *TParaClasses::FindName(const QString &name) const
{
    // Trimming serves only this test, so a name of blanks finds nothing. The comparison below gets
    // the name with its blanks.
    if (name.trimmed().isEmpty())
        return nullptr;
    return FindIf([&](const TParaClass *c) { return SameText(c->Name, name); });
}

// ---------------------------------------------------------------------------
// Levels and ratings by kind

void TPlayerLevelEntry::SetPlayer(TPlayer *value)
{
    Relink(FPlayer, value, this, &TPlayer::PlayerLevelEntries);
}

void TPlayerLevelEntry::Save()
{
    SaveRecord(this, &TDravoTransaction::PlayerLevelEntryListSave, &TTournamentEvents::OnSavePlayerLevelEntry);
}

void TPlayerLevelEntry::Delete()
{
    // Unlinking comes first and needs no tournament; the report and the removal do.
    SetPlayer(nullptr);
    TTournament *t = Tournament();
    if (!t)
        return;
    DeleteRecord(this, &TDravoTransaction::PlayerLevelEntryListSave, &TTournamentEvents::OnDeletePlayerLevelEntry);
    t->PlayerLevelEntries->Remove(this);
}

TPlayerLevelEntry *TPlayerLevelEntryList::FindPlayerLevelType(int levelType) const
{
    for (TPlayerLevelEntry *e : *this)
        if (e && e->LevelType == levelType)
            return e;
    return nullptr;
}

void TPlayerLevelEntryList::SetPlayerLevel(TPlayer *player, int levelType, TPlayerLevel *)
{
    TTournament *t = player ? player->Tournament() : nullptr;
    if (FindPlayerLevelType(levelType) || !t)
        return;
    // The row is created in the tournament's collection, and SetPlayer then puts it in the
    // player's own list. Both are needed: the collection owns the row, and lookups by kind go
    // through the player's list.
    TPlayerLevelEntry *e = t->PlayerLevelEntries->Add();
    e->SetPlayer(player);
    e->LevelType = levelType;
}

void TRatingEntry::SetPlayer(TPlayer *value)
{
    Relink(FPlayer, value, this, &TPlayer::RatingEntries);
}

void TRatingEntry::Save()
{
    SaveRecord(this, &TDravoTransaction::RatingEntryListSave, &TTournamentEvents::OnSaveRatingEntry);
}

void TRatingEntry::Delete()
{
    // SetPlayer takes the entry off the player's RatingEntries, which would otherwise still point
    // at it after the removal below.
    SetPlayer(nullptr);
    TTournament *t = Tournament();
    if (!t)
        return;
    DeleteRecord(this, &TDravoTransaction::RatingEntryListSave, &TTournamentEvents::OnDeleteRatingEntry);
    t->RatingEntries->Remove(this);
}

TRatingEntry *TRatingEntryList::FindRatingType(int ratingType) const
{
    // The first entry of the kind wins. Null places in the list are skipped.
    for (TRatingEntry *e : *this)
        if (e && e->RatingType == ratingType)
            return e;
    return nullptr;
}

void TRatingEntryList::SetRating(TPlayer *player, int ratingType, double)
{
    TTournament *t = player ? player->Tournament() : nullptr;
    // A rating of this kind already in the list, a null player or a player outside a tournament
    // leaves everything unchanged.
    if (FindRatingType(ratingType) || !t)
        return;
    TRatingEntry *e = t->RatingEntries->Add();
    e->SetPlayer(player);
    e->RatingType = ratingType;
}

// ---------------------------------------------------------------------------
// WTN and UTR

TTournament *TPlayerWTN::Tournament() const
{
    // The record stores no tournament of its own, so it has one only while Player is set and that
    // player is in a tournament.
    return Player ? Player->Tournament() : nullptr;
}

void TPlayerWTN::Save()
{
    SaveRecord(this, &TDravoTransaction::PlayerWTNListSave, &TTournamentEvents::OnSavePlayerWTN);
}

// Player must still be set at this point, because the tournament is reached through it. The record
// is not taken off the player here.
void TPlayerWTN::Delete()
{
    DeleteRecord(this, &TDravoTransaction::PlayerWTNListSave, &TTournamentEvents::OnDeletePlayerWTN);
}

// As for the WTN figures, the way to the tournament leads through the player, and a record without
// one has none.
TTournament *TPlayerUTR::Tournament() const
{
    return Player ? Player->Tournament() : nullptr;
}

void TPlayerUTR::Save()
{
    SaveRecord(this, &TDravoTransaction::PlayerUTRListSave, &TTournamentEvents::OnSavePlayerUTR);
}

// To be called before the player lets go of the record, since it neither clears Player nor frees
// anything itself.
void TPlayerUTR::Delete()
{
    DeleteRecord(this, &TDravoTransaction::PlayerUTRListSave, &TTournamentEvents::OnDeletePlayerUTR);
}
