// TDraw: the questions views, reports and exports ask of a draw (its kind,
// readiness, links, who finished where, its ITF status codes and names)
// and the writers that keep the event's and the stage's draw lists.

#include "model/draws/draw.h"

#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/score_statuses.h"
#include "model/vocabulary/stage_types.h"
#include "model/vocabulary/winners.h"

#include "common/text_compare.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/link.h"
#include "model/competition/stage.h"
#include "model/draws/draw_structure.h"
#include "model/draws/entry_stats.h"
#include "model/draws/match.h"

#include <QCoreApplication>

#include <utility>

namespace {

QString Word(const char *text)
{
    return QCoreApplication::translate("TDraw", text);
}

// Neither side holds an entry or a link.
bool BothSidesEmpty(const TMatch *m)
{
    auto empty = [](const TMatch *side) { return !side || (!side->Entry() && !side->Link()); };
    return empty(m->Source1) && empty(m->Source2);
}

} // namespace

// ---------------------------------------------------------------------------
// Kind and state

bool TDraw::IsSameStage(const TDraw *otherDraw) const
{
    return otherDraw && Stage == otherDraw->Stage;
}

bool TDraw::ShowAsQualification() const
{
    return Stage && IsQualifyingStageType(Stage->StageType);
}

// Looks at entries alone. A draw holding nothing but links is empty here while HasEntries answers
// true for it, so the two are not each other's opposite.
bool TDraw::IsEmpty() const
{
    for (const TMatch *m : Matches)
        if (m && m->Entry())
            return false;
    return true;
}

bool TDraw::HasEntries() const
{
    for (const TMatch *m : Matches)
        if (m && (m->Entry() || m->Link()))
            return true;
    return false;
}

// A draw is ready when at least one match counts and no counting match is still open; a winner or
// a score status other than none closes a match. An unplayable match counts only once it has a
// winner. Example: of three matches one is unplayable without a winner and two are won; counted
// ends at 2 and the answer is true. With no counting match the answer is false.
bool TDraw::Ready() const
{
    int counted = 0;
    for (const TMatch *m : Matches) {
        if (!m || !m->IsMatch())
            continue;
        if (!m->IsPlayable() && m->Winner() == WinnerNone)
            continue;
        ++counted;
        if (m->Winner() == WinnerNone && m->ScoreStatus() == ScoreStatusNone)
            return false;
    }
    return counted > 0;
}

// Compares the lines pair by pair; lines without stats are passed over. Sharing the rank DrawSize
// is not taken as a tie: with DrawSize 4 the ranks 1, 2, 4, 4 are unique, but 1, 2, 2, 4 are not.
bool TDraw::IsRankingUnique() const
{
    for (int i = 0; i < RankingList.Count(); ++i) {
        const TEntryStats *a = RankingList.Items(i) ? RankingList.Items(i)->EntryStats() : nullptr;
        if (!a)
            continue;
        for (int j = i + 1; j < RankingList.Count(); ++j) {
            const TEntryStats *b = RankingList.Items(j) ? RankingList.Items(j)->EntryStats() : nullptr;
            if (b && a->Ranking() == b->Ranking() && a->Ranking() != DrawSize)
                return false;
        }
    }
    return true;
}

// The direction matters: this draw is the source, and aDraw is the one whose cells hold the links.
bool TDraw::LinksTo(const TDraw *aDraw) const
{
    if (Links.Count() == 0 || !aDraw)
        return false;
    for (const TMatch *m : aDraw->Matches)
        if (m && m->Link() && m->Link()->SourceDraw() == this)
            return true;
    return false;
}

// Takes the links not yet forwarded, while InCorrectLinks takes forwarded ones that are not
// correct, so no link adds to both numbers.
int TDraw::UnforwardedLinks() const
{
    int n = 0;
    for (const TLink *l : Links)
        if (l && l->Linked() && !l->Forwarded())
            ++n;
    return n;
}

int TDraw::InCorrectLinks() const
{
    int n = 0;
    for (const TLink *l : Links)
        if (l && l->Linked() && l->Forwarded() && !l->IsCorrect())
            ++n;
    return n;
}

// Only undecided matches take part, and a PlayTime of 0 is taken as none set. The comparison is
// strict, so of several matches at the latest time the first in the list is returned. Null when no
// match qualifies.
TMatch *TDraw::LastScheduledMatch() const
{
    TMatch *last = nullptr;
    TDateTime latest = 0;
    for (TMatch *m : Matches) {
        if (!m || !m->IsMatch() || m->Winner() != WinnerNone || m->PlayTime() == 0)
            continue;
        if (!last || m->PlayTime() > latest) {
            last = m;
            latest = m->PlayTime();
        }
    }
    return last;
}

// ---------------------------------------------------------------------------
// Finding matches

TMatch *TDraw::FindMatchHomeAway(const TPlayer *team1, const TPlayer *team2) const
{
    if (!team1 || !team2)
        return nullptr;
    for (TMatch *m : Matches) {
        if (!m || !m->IsMatch())
            continue;
        const TEntry *e1 = m->Entry1();
        const TEntry *e2 = m->Entry2();
        // The order counts: team1 must be on the first side and team2 on the second, compared as
        // pointers to the entries' first players. The same pairing the other way round is not
        // found.
        if (e1 && e2 && e1->Player1() == team1 && e2->Player1() == team2)
            return m;
    }
    return nullptr;
}

TMatch *TDraw::FindMatch(const QString &t1, const QString &t2) const
{
    // The trim serves this test for blank names alone; the comparison below uses both names as
    // given.
    if (t1.trimmed().isEmpty() || t2.trimmed().isEmpty())
        return nullptr;
    for (TMatch *m : Matches)
        if (m && m->IsMatch() && SameText(m->Team1(false, false, false), t1) &&
            SameText(m->Team2(false, false, false), t2))
            return m;
    return nullptr;
}

void TDraw::FindMatches(const QString &t1, const QString &t2, TMatchList &matchList) const
{
    matchList.Clear();
    if (t1.trimmed().isEmpty() || t2.trimmed().isEmpty())
        return;
    for (TMatch *m : Matches)
        if (m && m->IsMatch() && SameText(m->Team1(false, false, false), t1) &&
            SameText(m->Team2(false, false, false), t2))
            matchList.Add(m);
}

// ---------------------------------------------------------------------------
// Places and names

void TDraw::WinnerByPos(TEntryList &entryList, int position) const
{
    entryList.Clear();
    auto cell = [this](int planning) { return Matches.ItemByDrawPlanning(ID, planning); };
    auto addWinner = [&](int planning) {
        if (const TMatch *x = cell(planning))
            if (x->Entry())
                entryList.Add(x->Entry());
    };
    // The cell of a match holds its winner, so the loser is the entry of the other source. If the
    // cell holds A and its sources A and B, B is added. Nothing is added when the cell is empty,
    // when neither source holds its entry, or when the other source has none.
    auto addLoser = [&](int planning) {
        const TMatch *x = cell(planning);
        if (!x || !x->Entry())
            return;
        TEntry *loser = nullptr;
        if (x->Source1 && x->Source1->Entry() == x->Entry())
            loser = x->Source2 ? x->Source2->Entry() : nullptr;
        else if (x->Source2 && x->Source2->Entry() == x->Entry())
            loser = x->Source1 ? x->Source1->Entry() : nullptr;
        if (loser)
            entryList.Add(loser);
    };
    const bool repechage = Consolation == 6 || Consolation == 7;

    // Pool places are read from RankingList, which CalculateRanking fills, so the ranking has to
    // be up to date. Lines sharing the rank are added together, and a rank nobody holds leaves the
    // list empty.
    if (IsRoundRobin()) {
        for (const TMatch *line : RankingList) {
            const TEntryStats *stats = line ? line->EntryStats() : nullptr;
            if (stats && stats->Ranking() == position && line->Entry())
                entryList.Add(line->Entry());
        }
        return;
    }
    switch (DrawType) {
    case DrawTypeKnockOut:
    case DrawTypeDoubleElimination:
        switch (position) {
        case 1:
            addWinner(1001);
            break;
        case 2:
            addLoser(1001);
            break;
        // Without a play-off third place is shared, so two entries can come back: the losers of
        // cells 2001 and 2002 or, for Consolation 6 and 7, the winners of 101001 and 101002.
        case 3:
            if (PlayOffSize >= 1) {
                addWinner(1003);
            } else if (!repechage) {
                addLoser(2001);
                addLoser(2002);
            } else {
                addWinner(101001);
                addWinner(101002);
            }
            break;
        case 4:
            if (PlayOffSize >= 1)
                addWinner(1004);
            break;
        case -1:
            if (!repechage)
                addWinner(101001);
            break;
        case -2:
            if (!repechage)
                addLoser(101001);
            break;
        default:
            break;
        }
        break;
    case DrawTypeQualifying: {
        if (DrawEndSize < 1)
            break;
        // The cells follow from DrawEndSize: for 4, CeilLog2 gives 2 and k is 3, so places 1 to 4
        // are read from cells 3001 and 3002. For 1, k is 1 and place 1 is the winner of 1001.
        const int k = DrawPlanning::CeilLog2(DrawEndSize) + 1;
        switch (position) {
        case 1:
            addWinner(k * 1000 + 1);
            break;
        case 2:
            addLoser(k * 1000 + 1);
            break;
        case 3:
            addWinner(k * 1000 + 2);
            break;
        case 4:
            addLoser(k * 1000 + 2);
            break;
        default:
            break;
        }
        break;
    }
    case DrawTypeKnockOutAllPlaces:
    case DrawTypeCompass:
    case DrawTypeMatchPlay:
    case DrawTypeContinuous:
    case DrawTypeKnockOutInlineConsolation: {
        // Stays 0 for the types that have no cell for third place here; places 3 and 4 then give
        // an empty list.
        int playOffCell = 0;
        if (DrawType == DrawTypeKnockOutAllPlaces)
            playOffCell = 1003;
        else if (DrawType == DrawTypeCompass)
            playOffCell = DrawSize <= 32 ? 1003 : 201001;
        switch (position) {
        case 1:
            addWinner(1001);
            break;
        case 2:
            addLoser(1001);
            break;
        case 3:
            if (playOffCell)
                addWinner(playOffCell);
            break;
        case 4:
            if (playOffCell)
                addLoser(playOffCell);
            break;
        case -1:
            addWinner(101001);
            break;
        case -2:
            addLoser(101001);
            break;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
}

// Shifts places counted within the draw by where the draw itself starts: at Position 5 the shift
// is 4, and 1 and 2 become 5-6. A qualifying draw also takes off DrawEndSize: at Position 1 with
// an end size of 4, places 5 and 8 become 1-4.
QString TDraw::FormatPlaces(int p1, int p2) const
{
    int shift = Position - 1;
    if (DrawType == DrawTypeQualifying)
        shift -= DrawEndSize;
    return Word("Position") + QStringLiteral(" %1-%2").arg(p1 + shift).arg(p2 + shift);
}

QString TDraw::FullDrawName() const
{
    if (!Event)
        return Name;
    return Event->FullName() + QStringLiteral(" - ") + Name;
}

QString TDraw::DrawSizeString() const
{
    QString text = QString::number(DrawSize);
    if (DrawType == DrawTypeQualifying)
        text += QStringLiteral(" > %1").arg(DrawEndSize);
    return text;
}

// ---------------------------------------------------------------------------
// ITF status codes

QString TDraw::ITFStatusCode() const
{
    static const char *const closed[] = {"WO", "RET", "DEF", "PC", "ABN", "BYE", "UNF"};
    int i = 0, e = 0, c = 0;
    for (const TMatch *m : Matches) {
        if (!m || !m->IsMatch())
            continue;
        ++i;
        if (BothSidesEmpty(m))
            ++e;
        const QString status = m->ITFMatchStatus();
        for (const char *word : closed) {
            if (SameText(status, QString::fromLatin1(word))) {
                ++c;
                break;
            }
        }
    }
    // Emptiness is tested first, so a draw without matches, or with both sides empty in each of
    // them, is TP whatever the statuses say. Of 7 matches, 7 closed ones give C and 6 give IP.
    if (i == 0 || e == i)
        return QStringLiteral("TP");
    if (c == i)
        return QStringLiteral("C");
    return QStringLiteral("IP");
}

// Counts as ITFStatusCode does, but from the numeric junior statuses; 1, 3 and 2 stand where that
// method answers TP, C and IP.
int TDraw::ITFJuniorStatusCode() const
{
    int i = 0, e = 0, c = 0;
    for (const TMatch *m : Matches) {
        if (!m || !m->IsMatch())
            continue;
        ++i;
        if (BothSidesEmpty(m))
            ++e;
        switch (m->ITFJuniorMatchStatus()) {
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 9:
            ++c;
            break;
        default:
            break;
        }
    }
    if (i == 0 || e == i)
        return 1;
    if (c == i)
        return 3;
    return 2;
}

void TDraw::AsHTML(QStringList &html) const
{
    html << QStringLiteral("not implemented");
}

// ---------------------------------------------------------------------------
// Writers and passes

void TDraw::SetEvent(TEvent *value)
{
    // The old event lets go of the draw, and Event is cleared, before its status is updated, so
    // the update no longer finds this draw there. Passing the present event takes the draw out and
    // adds it again.
    if (TEvent *old = Event) {
        old->Draws.RemoveAll(this);
        Event = nullptr;
        old->UpdateStatus();
    }
    Event = value;
    if (Event) {
        if (!Event->Draws.Contains(this))
            Event->Draws.Add(this);
        Event->UpdateStatus();
    }
}

void TDraw::SetStage(TStage *value)
{
    // Keeps the stage's list and the draw's pointer in step; a null value only detaches the draw.
    // Unlike SetEvent, no status is updated.
    if (Stage)
        Stage->Draws.RemoveAll(this);
    Stage = value;
    if (Stage && !Stage->Draws.Contains(this))
        Stage->Draws.Add(this);
}

void TDraw::ForwardByes()
{
    if (IsRoundRobin())
        return;
    // A copy: playing a bye through saves cells, whose handlers may touch
    // the draw's list.
    const TMatchList cells = Matches;
    for (TMatch *m : cells)
        if (m && m->IsMatch())
            m->ForwardBye();
}

void TDraw::CreateSubMatches()
{
    // A copy: making and deleting rubbers saves, and handlers may touch the
    // draw's list.
    const TMatchList cells = Matches;
    for (TMatch *m : cells)
        if (m && m->IsMatch())
            m->CreateSubMatches();
}
