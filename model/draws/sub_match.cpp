// TSubMatch: the rubber record, its players and partner order, its score
// text, games, sets and team points, and its persistence.

#include "model/draws/sub_match.h"

#include "common/text_compare.h"
#include "model/base/string_utils.h"
#include "model/base/utils.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/league_scoring_format.h"
#include "model/competition/scoring_format.h"
#include "model/draws/code_violation.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/score_rules.h"
#include "model/people/official.h"
#include "model/people/player.h"
#include "model/people/team_player.h"
#include "model/schedule/court.h"
#include "model/schedule/order_of_play_item.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"
#include "model/vocabulary/code_texts.h"
#include "model/vocabulary/score_statuses.h"
#include "model/vocabulary/set_types.h"
#include "model/vocabulary/winners.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr int GenderMale = 1;
constexpr int GenderFemale = 2;
constexpr int MatchTypeMixedDoubles = 5;

// The number a tournament's Category text stands for; 0 when it is none.
int CategoryNumber(const TTournament *t)
{
    // Without a tournament ok stays false, so a null t and a text that is not a number both end as
    // 0.
    bool ok = false;
    const int n = t ? t->Category.trimmed().toInt(&ok) : 0;
    return ok ? n : 0;
}

// The points of a set by the margin d of the side asked (the sub points
// type 1 table).
int SetPointsByMargin(const TTournamentSettings &s, int d)
{
    // Margins beyond three share the outer entries: a 21-15 set has d = 6 for its winner and takes
    // PointsSetWon3, while the loser's d = -6 falls through to PointsSetLost3.
    if (d >= 3)
        return s.PointsSetWon3;
    if (d == 2)
        return s.PointsSetWon2;
    if (d == 1)
        return s.PointsSetWon1;
    if (d == 0)
        return s.PointsSetDraw;
    if (d == -1)
        return s.PointsSetLost1;
    if (d == -2)
        return s.PointsSetLost2;
    return s.PointsSetLost3;
}

// The result of the side asked: 1 won, -1 lost, 0 level, and nothing
// (false) without a winner.
bool SideResult(int winner, int side, int &result)
{
    // On false, result is left untouched, so the caller sets it beforehand and tests the return
    // value before using it.
    if (winner == WinnerLevel) {
        result = 0;
        return true;
    }
    if (IsSideWinner(winner)) {
        result = winner == side ? 1 : -1;
        return true;
    }
    return false;
}

// Shared by the court, official and player setters, which call it once with the old holder and
// once with the new; a null list stands for "no holder" on either side of the change.
void Hold(TSubMatchList *list, TSubMatch *rubber, bool add)
{
    if (!list)
        return;
    if (add)
        list->Add(rubber);
    else
        list->RemoveItem(rubber);
}

} // namespace

// ---------------------------------------------------------------------------
// Life cycle

TSubMatch::TSubMatch()
{
    for (int set = 1; set <= TScore::SetCount; ++set) {
        FScores.ClearSet(set);
        FCalcScores.ClearSet(set);
    }
}

TSubMatch::~TSubMatch() = default;

TSubMatch *TSubMatches::Add()
{
    TSubMatch *s = TRecordCollection<TSubMatch>::Add();
    const int category = CategoryNumber(Tournament());
    // Written straight to the field, because SetLivescore would also report a status change to the
    // tournament for a rubber that is still being made.
    s->FLivescore = category == 19 || category == 20 ? 1 : 0;
    return s;
}

void TSubMatch::Clear()
{
    // The hold keeps SetPlayer from ordering, and perhaps saving, the rubber while some of its
    // slots are emptied and others are not.
    BeginUpdatePlayers();
    for (TPlayer *TSubMatch::*slot : {&TSubMatch::Team1Player1, &TSubMatch::Team1Player2, &TSubMatch::Team1Player3,
                                      &TSubMatch::Team2Player1, &TSubMatch::Team2Player2, &TSubMatch::Team2Player3})
        SetPlayer(slot, nullptr);
    // Lowers the count directly instead of through EndUpdatePlayers: all six slots are empty, so
    // there is nothing to order. A hold opened by the caller stays open.
    --FUpdateHold;
    Winner = WinnerNone;
    ScoreStatus = ScoreStatusNone;
    StartTime = 0;
    EndTime = 0;
    Duration = 0;
    Shuttles = 0;
    SetCourt(nullptr);
    for (int set = 1; set <= TScore::SetCount; ++set)
        FScores.ClearSet(set);
    ScoreSheetPrinted = false;
    SetOfficial1(nullptr);
    SetOfficial2(nullptr);
}

void TSubMatch::Save()
{
    // The record is stored first, and the upload events follow. They fire just when CacheUpdate
    // took a text since the last save and that text now differs. CacheText holds at least two
    // numbers, so an empty FCacheString can only mean that no text was taken.
    SaveRecord(this, &TDravoTransaction::SubMatchListSave, &TTournamentEvents::OnSaveSubMatch);
    const QString now = CacheText();
    TTournament *t = Tournament();
    if (t && !FCacheString.isEmpty() && FCacheString != now && t->OnUploadSubMatch) {
        t->OnUploadSubMatch(this);
        if (t->OnUploadMatch && Match)
            t->OnUploadMatch(Match);
    }
    // A text taken by CacheUpdate serves one save; the next upload needs a new CacheUpdate before
    // the result is changed.
    FCacheString.clear();
}

QString TSubMatch::CacheText() const
{
    // Winner 1, status 0 and one set of 21-15 give "1021-15 ". Players, court and times are not
    // part of the text, so a change to those alone uploads nothing.
    return QString::number(Winner) + QString::number(ScoreStatus) + Score();
}

void TSubMatch::Delete()
{
    TTournament *t = Tournament();
    // Each by its own Delete, which also takes it off its match and player.
    while (TCodeViolation *v = CodeViolations.First()) {
        // Taken off the list here as well, so that the loop also ends when there is no tournament
        // and the violation's own Delete is not called.
        CodeViolations.RemoveAll(v);
        if (t)
            v->Delete();
    }
    // SetMatch(nullptr) leaves MatchID as it was. Clear then takes the rubber off its court,
    // officials and players through the setters.
    SetMatch(nullptr);
    Clear();
    while (TOrderOfPlayItem *item = OrderOfPlayItems.First()) {
        // The item lets go of the rubber before it is saved, so that it is stored without the
        // reference. The RemoveAll after it makes sure the loop moves on to another item.
        item->SetSubMatch(nullptr);
        OrderOfPlayItems.RemoveAll(item);
        item->Save();
    }
    // A rubber outside a tournament has no collection to leave, so it is unlinked but not freed
    // here.
    if (!t)
        return;
    // What was written past the setters keeps no pointer either: no team
    // match, court, order-of-play cell, player or official.
    for (TMatch *m : *t->Matches)
        m->SubMatches.RemoveAll(this);
    for (TCourt *c : *t->Courts) {
        // SetCourt, used by Clear, updates the court's list and not its current rubber, so that
        // pointer has to be reset here.
        if (c->SubMatch == this)
            c->SubMatch = nullptr;
        c->SubMatches.RemoveAll(this);
    }
    for (TOrderOfPlayItem *item : *t->OrderOfPlayItems) {
        if (item->SubMatch == this) {
            item->SubMatch = nullptr;
            item->Save();
        }
    }
    // Teams are TPlayer records too, so both collections are searched.
    for (const auto *players : {t->Players.get(), t->Teams.get()})
        for (TPlayer *p : *players)
            p->SubMatches.RemoveAll(this);
    for (TOfficial *o : *t->Officials)
        o->SubMatches.RemoveAll(this);
    // The deletion is recorded and announced while the object still exists. Remove frees it, so it
    // has to stay the last statement and no member may be used after it.
    DeleteRecord(this, &TDravoTransaction::SubMatchListSave, &TTournamentEvents::OnDeleteSubMatch);
    t->SubMatches->Remove(this);
}

// ---------------------------------------------------------------------------
// References

void TSubMatch::SetMatch(TMatch *value)
{
    if (Match)
        Match->SubMatches.RemoveItem(this);
    Match = value;
    if (Match) {
        Match->SubMatches.Add(this);
        MatchID = Match->ID;
    }
}

// Keeps the court's list of rubbers in step but does not make this the court's current rubber, so
// OnCourt can still be false afterwards.
void TSubMatch::SetCourt(TCourt *value)
{
    Hold(Court ? &Court->SubMatches : nullptr, this, false);
    Court = value;
    Hold(Court ? &Court->SubMatches : nullptr, this, true);
}

void TSubMatch::SetOfficial1(TOfficial *value)
{
    Hold(Official1 ? &Official1->SubMatches : nullptr, this, false);
    Official1 = value;
    Hold(Official1 ? &Official1->SubMatches : nullptr, this, true);
}

void TSubMatch::SetOfficial2(TOfficial *value)
{
    Hold(Official2 ? &Official2->SubMatches : nullptr, this, false);
    Official2 = value;
    Hold(Official2 ? &Official2->SubMatches : nullptr, this, true);
}

// The slot is a pointer to member, so one routine serves all six positions. The closing
// OrderPartners may swap the partners, so the new player can end up in the other slot of the pair,
// and a rubber with an ID above 0 is then saved as well.
void TSubMatch::SetPlayer(TPlayer *TSubMatch::*slot, TPlayer *value)
{
    TPlayer *&p = this->*slot;
    Hold(p ? &p->SubMatches : nullptr, this, false);
    p = value;
    Hold(p ? &p->SubMatches : nullptr, this, true);
    OrderPartners();
}

void TSubMatch::SetTeam1Player1(TPlayer *value)
{
    SetPlayer(&TSubMatch::Team1Player1, value);
}
void TSubMatch::SetTeam1Player2(TPlayer *value)
{
    SetPlayer(&TSubMatch::Team1Player2, value);
}
void TSubMatch::SetTeam1Player3(TPlayer *value)
{
    SetPlayer(&TSubMatch::Team1Player3, value);
}
void TSubMatch::SetTeam2Player1(TPlayer *value)
{
    SetPlayer(&TSubMatch::Team2Player1, value);
}
void TSubMatch::SetTeam2Player2(TPlayer *value)
{
    SetPlayer(&TSubMatch::Team2Player2, value);
}
void TSubMatch::SetTeam2Player3(TPlayer *value)
{
    SetPlayer(&TSubMatch::Team2Player3, value);
}

void TSubMatch::SetTeam1Players(TPlayer *t1p1, TPlayer *t1p2, TPlayer *t1p3)
{
    // Without the hold, ordering between two setters would mix old and new players. With
    // alphabetical order on and Adams/Baker in place, setting Clark first gives Clark/Baker, which
    // is swapped to Baker/Clark; setting Davis second then overwrites Clark and leaves
    // Baker/Davis.
    BeginUpdatePlayers();
    SetTeam1Player1(t1p1);
    SetTeam1Player2(t1p2);
    SetTeam1Player3(t1p3);
    EndUpdatePlayers();
}

void TSubMatch::SetTeam2Players(TPlayer *t2p1, TPlayer *t2p2, TPlayer *t2p3)
{
    // Held for the same reason as in SetTeam1Players. The ordering at the end covers both sides,
    // not just this one.
    BeginUpdatePlayers();
    SetTeam2Player1(t2p1);
    SetTeam2Player2(t2p2);
    SetTeam2Player3(t2p3);
    EndUpdatePlayers();
}

void TSubMatch::EndUpdatePlayers()
{
    // A call without an open hold is ignored, which keeps the count from going below 0 and
    // cancelling out a later BeginUpdatePlayers.
    if (FUpdateHold <= 0)
        return;
    // Holds nest: just the call that brings the count to 0 orders the partners.
    if (--FUpdateHold == 0)
        OrderPartners();
}

void TSubMatch::ShowWomenFirst()
{
    if (MatchType == MatchTypeMixedDoubles)
        OrderPartners();
}

void TSubMatch::SetLivescore(int value)
{
    FLivescore = value;
    if (TTournament *t = Tournament())
        t->UpdateStatus(value > 0 ? 90 : 91, this);
}

// ---------------------------------------------------------------------------
// Partners

void TSubMatch::OrderPartners()
{
    // EndUpdatePlayers calls again once the last hold is closed, so nothing is lost by leaving
    // here.
    if (FUpdateHold > 0)
        return;
    const TTournament *t = Tournament();
    if (!t)
        return;
    bool changed = false;
    // The pairs hold addresses of the member slots, so a swap through them changes the rubber
    // itself. The third players take no part in the ordering. The SubMatches lists need no update,
    // since both partners stay in the rubber.
    std::pair<TPlayer **, TPlayer **> sides[] = {{&Team1Player1, &Team1Player2}, {&Team2Player1, &Team2Player2}};
    if (MatchType == MatchTypeMixedDoubles) {
        int firstGender = 0, otherGender = 0;
        // 1 puts women first and 2 puts men first; with another value a mixed pair stays as it was
        // entered.
        if (t->ShowWomenFirst() == 1) {
            firstGender = GenderFemale;
            otherGender = GenderMale;
        } else if (t->ShowWomenFirst() == 2) {
            firstGender = GenderMale;
            otherGender = GenderFemale;
        } else {
            return;
        }
        for (auto [first, second] : sides) {
            if (!*first || !*second)
                continue;
            const int g1 = (*first)->Gender, g2 = (*second)->Gender;
            // A partner of unknown gender (0) is placed by the other one. With women first, a man
            // followed by an unknown is swapped, and an unknown followed by a woman too. Two
            // partners of the same gender stay, and a swapped pair does not meet the condition
            // again, so repeated calls change nothing.
            if ((g2 == firstGender && g1 != firstGender) || (g2 == 0 && g1 == otherGender)) {
                std::swap(*first, *second);
                changed = true;
            }
        }
    } else {
        if (!t->ShowPartnersAlpha())
            return;
        for (auto [first, second] : sides) {
            if (!*first || !*second || *first == *second)
                continue;
            // Diacritics are removed from Name for the comparison, so accented letters sort with
            // their plain forms. Equal names are decided by FirstName, which is compared as it is.
            int r = CompareText(RemoveDiacritics((*first)->Name), RemoveDiacritics((*second)->Name));
            if (r == 0)
                r = CompareText((*first)->FirstName, (*second)->FirstName);
            // Partners that compare equal keep their places, which spares a needless save on each
            // call.
            if (r > 0) {
                std::swap(*first, *second);
                changed = true;
            }
        }
    }
    // Saved just when a pair was really swapped and the rubber has an ID above 0; a new rubber (ID
    // 0) is left for its maker to save.
    if (changed && ID > 0)
        Save();
}

TPlayer *TSubMatch::HomeTeamPlayer1() const
{
    // Without a team match, side 1 counts as home.
    return Match && Match->ReverseHomeAway ? Team2Player1 : Team1Player1;
}
TPlayer *TSubMatch::HomeTeamPlayer2() const
{
    return Match && Match->ReverseHomeAway ? Team2Player2 : Team1Player2;
}
TPlayer *TSubMatch::HomeTeamPlayer3() const
{
    return Match && Match->ReverseHomeAway ? Team2Player3 : Team1Player3;
}
TPlayer *TSubMatch::AwayTeamPlayer1() const
{
    return Match && Match->ReverseHomeAway ? Team1Player1 : Team2Player1;
}
TPlayer *TSubMatch::AwayTeamPlayer2() const
{
    return Match && Match->ReverseHomeAway ? Team1Player2 : Team2Player2;
}
TPlayer *TSubMatch::AwayTeamPlayer3() const
{
    return Match && Match->ReverseHomeAway ? Team1Player3 : Team2Player3;
}

int TSubMatch::PlayerOrder(const TPlayer *player)
{
    if (!player || player->TeamPlayers.Count() == 0)
        return 0;
    return player->TeamPlayers.First()->PlayerOrder;
}

QString TSubMatch::PlayerOrderAsString(const TPlayer *player)
{
    const int order = PlayerOrder(player);
    return order != 0 ? QStringLiteral("%1: ").arg(order) : QString();
}

void TSubMatch::CheckTeamPlayers()
{
    TTournament *t = Tournament();
    if (!t || !Match)
        return;
    const std::pair<TEntry *, std::array<TPlayer *, 3>> sides[] = {
        {Match->Entry1(), {Team1Player1, Team1Player2, Team1Player3}},
        {Match->Entry2(), {Team2Player1, Team2Player2, Team2Player3}}};
    for (const auto &[entry, players] : sides) {
        // In a team match the entry's first player is the team itself, a TPlayer record, and the
        // roster is looked up by it. A side without an entry or team is skipped.
        TPlayer *team = entry ? entry->Player1() : nullptr;
        if (!team)
            continue;
        for (TPlayer *p : players) {
            if (!p || t->TeamPlayers->ItemByTeamPlayer(team, p))
                continue;
            TTeamPlayer *tp = t->TeamPlayers->Add();
            tp->SetTeam(team);
            tp->SetPlayer(p);
            tp->Save();
        }
    }
}

// Counts positions in this rubber and ignores sides: a player who stands on side 1 here and on
// side 2 in other still counts.
int TSubMatch::NumSamePlayers(const TSubMatch *other) const
{
    if (!other)
        return 0;
    const TPlayer *mine[] = {Team1Player1, Team1Player2, Team1Player3, Team2Player1, Team2Player2, Team2Player3};
    const TPlayer *theirs[] = {other->Team1Player1, other->Team1Player2, other->Team1Player3,
                               other->Team2Player1, other->Team2Player2, other->Team2Player3};
    int n = 0;
    for (const TPlayer *p : mine) {
        if (!p)
            continue;
        for (const TPlayer *q : theirs) {
            if (q == p) {
                ++n;
                // Ends the search at the first hit, so a player found in two positions of other
                // adds 1 for this position, not 2.
                break;
            }
        }
    }
    return n;
}

bool TSubMatch::IsGenderAllowed(int gender) const
{
    // Each gender is refused just the other one's types, so mixed doubles and the types without a
    // gender accept both. An unknown gender is accepted for every type.
    switch (gender) {
    case GenderMale:
        return MatchType != 2 && MatchType != 4 && MatchType != 12 && MatchType != 14;
    case GenderFemale:
        return MatchType != 1 && MatchType != 3 && MatchType != 11 && MatchType != 13;
    default:
        return true;
    }
}

// ---------------------------------------------------------------------------
// Type

bool TSubMatch::IsDoubles() const
{
    switch (MatchType) {
    case 3:
    case 4:
    case 5:
    case 13:
    case 14:
    case 17:
    case 102:
        return true;
    default:
        return false;
    }
}

bool TSubMatch::IsTriples() const
{
    return MatchType == 103;
}

int TSubMatch::NumPlayersPerTeam() const
{
    // A type that is neither triples nor doubles, an unset type 0 included, counts as one player a
    // side.
    return IsTriples() ? 3 : IsDoubles() ? 2 : 1;
}

QString TSubMatch::MatchTypeName() const
{
    QString s = MatchTypeAbbreviation(MatchType);
    if (MatchTypeNo != 0)
        s += QString::number(MatchTypeNo);
    return s;
}

// ---------------------------------------------------------------------------
// Score

TScoringFormat *TSubMatch::GetMatchScoringFormat() const
{
    if (ScoringFormat)
        return ScoringFormat;
    TTournament *t = Tournament();
    if (!t)
        return nullptr;
    TLeagueScoringFormat *league = nullptr;
    if (Match && Match->Draw() && Match->Draw()->Event)
        league = Match->Draw()->Event->LeagueScoringFormat();
    if (!league)
        league = t->LeagueScoringFormats->DefaultScoring();
    // A league format that has nothing for this match type does not end the search; the
    // tournament's default is used then.
    if (league)
        if (TScoringFormat *f = league->MatchTypeScoringFormat(MatchType))
            return f;
    return t->ScoringFormats->DefaultScoring();
}

void TSubMatch::InitCalcScore()
{
    // Fills FCalcScores and leaves the entered scores alone. SideGames and SideSets read
    // FCalcScores, so this has to run after a change of score, status or winner, or they keep
    // counting the former result.
    CompleteSetScores(GetMatchScoringFormat(), ScoreStatus, Winner, FCalcScores, FScores);
}

QString TSubMatch::ScoreText(bool reverse) const
{
    // The Walkover flag overrides everything else, entered sets and status word included.
    if (Walkover)
        return QStringLiteral("w.o.");
    const TScoringFormat *format = GetMatchScoringFormat();
    // Reversing exchanges just the columns that are read; the sets keep their order.
    const int a = reverse ? 2 : 1, b = reverse ? 1 : 2;
    QString s;
    for (int set = 1; set <= TScore::SetCount; ++set) {
        const int x = FScores.Get(set, a), y = FScores.Get(set, b);
        if (x == 0 && y == 0)
            continue;
        // The brackets mark a super tie-break, and just in the set whose number equals the
        // format's NumSets: a third set of 10-8 in a three-set format becomes "[10-8]".
        const bool bracket = format && IsSuperTieBreakSetType(format->LastSetType) && set == format->NumSets;
        s += bracket ? QStringLiteral("[%1-%2]").arg(x).arg(y) : QStringLiteral("%1-%2").arg(x).arg(y);
        // The tie-break is one number for both sides, so it reads the same in either direction:
        // "7-6(4)" reversed is "6-7(4)". 0 is a real tie-break score, hence the test for >= 0.
        const int tieBreak = FScores.Get(set, 3);
        if (tieBreak >= 0)
            s += QStringLiteral("(%1)").arg(tieBreak);
        // The space separates the sets from each other and from the status word. Without a status
        // word it stays at the end, as in "6-4 6-3 ".
        s += QLatin1Char(' ');
    }
    switch (ScoreStatus) {
    case ScoreStatusRetired:
        // A retirement before the first point still shows a score: "0-0 Ret.".
        if (s.isEmpty())
            s = QStringLiteral("0-0 ");
        s += QStringLiteral("Ret.");
        break;
    case ScoreStatusAbandoned:
        s += QStringLiteral("Abandoned");
        break;
    case ScoreStatusWalkover:
        s += QStringLiteral("w.o.");
        break;
    case ScoreStatusNotPlayed:
        s += QStringLiteral("Not Played");
        break;
    case ScoreStatusDisqualified:
        s += QStringLiteral("Dis.");
        break;
    case ScoreStatusDefault:
        s += QStringLiteral("Def.");
        break;
    case ScoreStatusPenalties:
        s += QStringLiteral("Penalties");
        break;
    case ScoreStatusExtraTime:
        s += QStringLiteral("Extra Time");
        break;
    default:
        break;
    }
    if (s.isEmpty() && Winner != WinnerNone)
        s = QStringLiteral("0-0");
    return s;
}

QString TSubMatch::Score() const
{
    return ScoreText(false);
}

QString TSubMatch::ReverseScore() const
{
    return ScoreText(true);
}

bool TSubMatch::SetPlayed(int setID) const
{
    if (setID > TScore::SetCount)
        return false;
    // A set entered as 0-0 cannot be told from one that was not entered, and counts as not played.
    return FScores.Get(setID, 1) != 0 || FScores.Get(setID, 2) != 0;
}

// Counts from the completed scores, with the set type deciding what a set is worth. 6-4 4-6 and a
// super tie-break of 10-8 give side 1 6 + 4 + 1 = 11 games and side 2 4 + 6 + 0 = 10.
int TSubMatch::SideGames(int side) const
{
    const TScoringFormat *format = GetMatchScoringFormat();
    const int other = 3 - side;
    // Last means last in the match's SubMatches list; MatchOrder is not looked at.
    const bool lastRubber = Match && Match->SubMatches.Count() > 0 && Match->SubMatches.Last() == this;
    qint64 games = 0;
    for (int set = 1; set <= TScore::SetCount; ++set) {
        const int own = FCalcScores.Get(set, side);
        const int setType = SetTypeOf(format, set);
        if (IsSuperTieBreakSetType(setType))
            games += own > FCalcScores.Get(set, other) ? 1 : 0;
        else if (setType == SetTypeMultipleOf15)
            games += lastRubber ? own : 0;
        else
            games += own;
    }
    // The sum is kept in 64 bits and brought into the int range once, so large entered values
    // cannot overflow on the way.
    return HeldToInt(games);
}

int TSubMatch::SideSets(int side) const
{
    const int other = 3 - side;
    int sets = 0;
    // A set with equal scores counts for neither side, so SetsFor and SetsAgainst together can be
    // less than the number of sets played.
    for (int set = 1; set <= TScore::SetCount; ++set)
        sets += FCalcScores.Get(set, side) > FCalcScores.Get(set, other) ? 1 : 0;
    return sets;
}

int TSubMatch::GamesFor() const
{
    return SideGames(1);
}

int TSubMatch::GamesAgainst() const
{
    return SideGames(2);
}

int TSubMatch::GamesPlayed() const
{
    qint64 games = 0;
    // Adds the entered scores of both sides whatever the set type. 6-4 4-6 10-8 gives 10 + 10 + 18
    // = 38 here, while GamesFor and GamesAgainst count that last set as one game. The cast makes
    // the addition itself 64-bit.
    for (int set = 1; set <= TScore::SetCount; ++set)
        games += static_cast<qint64>(FScores.Get(set, 1)) + FScores.Get(set, 2);
    return HeldToInt(games);
}

int TSubMatch::SetsFor() const
{
    return SideSets(1);
}

int TSubMatch::SetsAgainst() const
{
    return SideSets(2);
}

int TSubMatch::SetsPlayed() const
{
    int sets = 0;
    for (int set = 1; set <= TScore::SetCount; ++set)
        sets += SetPlayed(set) ? 1 : 0;
    return sets;
}

bool TSubMatch::HasScore() const
{
    return GamesFor() != 0 || GamesAgainst() != 0;
}

int TSubMatch::CalculateTeamPoints(int side) const
{
    const TTournament *t = Tournament();
    if (!t || (side != 1 && side != 2))
        return 0;
    const int other = 3 - side;
    int points = 0;
    int result = 0;
    // Types 1, 4 and 999 work from the entered sets and can give points before there is a winner;
    // type 0 and the bonus need a decided rubber or a draw.
    const bool decided = SideResult(Winner, side, result);
    switch (t->SubPointsType) {
    case 0:
        if (decided)
            points = result > 0 ? t->PointsSubMatchWon : result < 0 ? t->PointsSubMatchLost : t->PointsSubMatchDraw;
        break;
    case 1:
        for (int set = 1; set <= TScore::SetCount; ++set)
            if (SetPlayed(set))
                points += SetPointsByMargin(*t, FScores.Get(set, side) - FScores.Get(set, other));
        break;
    case 4:
        // The points are the side's own scores added up: 21-15 21-18 gives 42 to side 1 and 33 to
        // side 2.
        for (int set = 1; set <= TScore::SetCount; ++set)
            points += FScores.Get(set, side);
        break;
    case 999:
        for (int set = 1; set <= TScore::SetCount; ++set) {
            if (!SetPlayed(set))
                continue;
            const int own = FScores.Get(set, side), their = FScores.Get(set, other);
            // A set won with 6 gives 2 points against 5 or fewer, and its loser gets 1 with 5 and
            // 0 with less. Level sets give 1 to each side, and a set with other scores gives 1 to
            // the higher side. For 6-5 4-6 6-2 side 1 gets 2 + 0 + 2 = 4 and side 2 gets 1 + 2 + 0
            // = 3.
            if ((own == 6 && their == 5) || (own == 6 && their <= 4))
                points += 2;
            else if (own == 5 && their == 6)
                points += 1;
            else if (own <= 4 && their == 6)
                points += 0;
            else if (own == their)
                points += 1;
            else
                points += own > their ? 1 : 0;
        }
        break;
    default:
        break;
    }
    const bool bonus = side == 1 ? Team1BonusMatch : Team2BonusMatch;
    // Comes on top of the points above under every SubPointsType, by the same won, lost or draw
    // result.
    if (t->EnableBonusMatchSelection && bonus && decided)
        points += result > 0   ? t->PointsBonusSubMatchWon
                  : result < 0 ? t->PointsBonusSubMatchLost
                               : t->PointsBonusSubMatchDraw;
    return points;
}

// ---------------------------------------------------------------------------
// Texts

QString TSubMatch::ITFMatchID() const
{
    const QString team = Match ? Match->ITFTeamMatchID() : QString();
    if (team.isEmpty())
        return QString();
    // Type 102 is tested before IsDoubles, which would also accept it and give "D". Triples match
    // neither test and get "S".
    const QString kind = MatchType == MatchTypeMixedDoubles || MatchType == 102 ? QStringLiteral("X")
                         : IsDoubles()                                          ? QStringLiteral("D")
                                                                                : QStringLiteral("S");
    // The play order is padded with zeros to three digits: 7 becomes "-007-".
    return team + QStringLiteral("-%1-").arg(MatchOrder, 3, 10, QLatin1Char('0')) + kind + u'-' + Code;
}

QString TSubMatch::LogInfo() const
{
    // Empty positions are left out, so a singles side reads as one name without a slash.
    auto names = [](std::initializer_list<const TPlayer *> players) {
        QStringList list;
        for (const TPlayer *p : players)
            if (p)
                list << p->FLName();
        return list.join(u'/');
    };
    const QString draw = Match ? Match->DrawName() : QString();
    const QString team1 = Match ? Match->Team1(false, false, false) : QString();
    const QString team2 = Match ? Match->Team2(false, false, false) : QString();
    // The seven texts go in through a single arg call, so something like "%4" inside a team name
    // is not replaced by the text that follows it.
    return QStringLiteral("Match[ID:%1] %2 %3-%4 - %5  %6-%7 [Score:%8][Winner:%9]")
        .arg(ID)
        .arg(draw, team1, team2, MatchTypeName(), names({Team1Player1, Team1Player2, Team1Player3}),
             names({Team2Player1, Team2Player2, Team2Player3}), Score())
        .arg(Winner);
}

// ---------------------------------------------------------------------------
// State

bool TSubMatch::Completed() const
{
    // A rubber can be over without a winner, through the two statuses tested here. Other statuses,
    // a retirement for instance, do not complete it until a winner is set.
    return Winner != WinnerNone || ScoreStatus == ScoreStatusNoMatch || ScoreStatus == ScoreStatusNotPlayed;
}

bool TSubMatch::PlayersComplete() const
{
    // Just the positions the type uses are tested, so a leftover second or third player does not
    // matter in a singles.
    if (IsTriples())
        return Team1Player1 && Team1Player2 && Team1Player3 && Team2Player1 && Team2Player2 && Team2Player3;
    if (IsDoubles())
        return Team1Player1 && Team1Player2 && Team2Player1 && Team2Player2;
    return Team1Player1 && Team2Player1;
}

bool TSubMatch::OnCourt() const
{
    // Having a court is not enough, since several rubbers can be listed on the same one; the court
    // must also point back to this rubber.
    return Court && Court->SubMatch == this;
}
