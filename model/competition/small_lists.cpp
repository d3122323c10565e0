// The small reference lists: draws, links, clubs and team memberships.
// Every sort is an exchange sort over a chain of keys, each used only when
// the ones before it are equal; text keys compare without regard to the
// case of A to Z.

#include "common/text_compare.h"
#include "model/base/list_sort.h"
#include "model/base/lists.h"
#include "model/base/utils.h"
#include "model/competition/event.h"
#include "model/competition/link.h"
#include "model/competition/stage.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/club.h"
#include "model/people/player.h"
#include "model/people/player_wtn.h"
#include "model/people/team_player.h"

#include <cstdlib>

namespace {

// A draw without an event counts as event 0, so the sorts below need no null test of their own.
int EventID(const TDraw *d)
{
    return d->Event ? d->Event->ID : 0;
}

int StageOrder(const TDraw *d)
{
    return d->Stage ? d->Stage->DisplayOrder() : 0;
}

// The draw sends players on: some line of target takes its entry through
// a link that leaves source.
bool DrawLinksTo(const TDraw *source, const TDraw *target)
{
    if (source->Links.Count() == 0)
        return false;
    // Only direct links count: if A feeds B and B feeds C, A is not reported as feeding C.
    for (const TMatch *line : target->Matches)
        if (line && line->Link() && line->Link()->SourceDraw() == source)
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// TDrawList

TDraw *TDrawList::ItemByName(const QString &name) const
{
    for (TDraw *d : *this)
        if (d && SameText(d->Name, name))
            return d;
    return nullptr;
}

void TDrawList::Sort()
{
    ListExchangeSort(*this, [](const TDraw *d1, const TDraw *d2) {
        if (int r = CompareOrder(EventID(d1), EventID(d2)))
            return r;
        if (int r = CompareOrder(StageOrder(d1), StageOrder(d2)))
            return r;
        if (int r = CompareOrder(d1->Position, d2->Position))
            return r;
        return CompareText(d1->Name, d2->Name);
    });
}

void TDrawList::SortFinalPositions()
{
    Sort();
}

void TDrawList::SortPlayOrder()
{
    // Within an event a direct link outranks stage order. A draw whose stage has order 2 but which
    // feeds a draw of stage order 1 is placed first; unlinked draws fall back on stage order and
    // then name.
    ListExchangeSort(*this, [](const TDraw *d1, const TDraw *d2) {
        if (int r = CompareOrder(EventID(d1), EventID(d2)))
            return r;
        if (DrawLinksTo(d1, d2))
            return -1;
        // The mirrored test keeps the answer consistent when the sort passes the pair the other
        // way round.
        if (DrawLinksTo(d2, d1))
            return 1;
        if (int r = CompareOrder(StageOrder(d1), StageOrder(d2)))
            return r;
        return CompareText(d1->Name, d2->Name);
    });
}

void TDrawList::SortSize()
{
    ListExchangeSort(*this, [](const TDraw *d1, const TDraw *d2) {
        if (int r = CompareOrder(d1->DrawSize, d2->DrawSize))
            return r;
        if (int r = CompareOrder(EventID(d1), EventID(d2)))
            return r;
        return CompareText(d1->Name, d2->Name);
    });
}

void TDrawList::SortSizeDesc()
{
    ListExchangeSort(*this, [](const TDraw *d1, const TDraw *d2) {
        // Swapping the operands reverses this key alone: 32 comes before 16, while draws of equal
        // size still go by ascending event ID and name.
        if (int r = CompareOrder(d2->DrawSize, d1->DrawSize))
            return r;
        if (int r = CompareOrder(EventID(d1), EventID(d2)))
            return r;
        return CompareText(d1->Name, d2->Name);
    });
}

// ---------------------------------------------------------------------------
// TLinkList

TLink *TLinkList::FindRanking(int ranking) const
{
    // Where several links share a ranking, the first in list order is returned, so the result can
    // change after a sort.
    for (TLink *l : *this)
        if (l && l->SourceRanking == ranking)
            return l;
    return nullptr;
}

void TLinkList::SortPosition()
{
    // Positive first, then zero, then negative.
    auto signRank = [](int ranking) { return ranking > 0 ? 0 : (ranking == 0 ? 1 : 2); };
    // Rankings -2, 0, 2, -1, 1 end up as 1, 2, 0, -1, -2: the sign picks the block and the
    // absolute value orders within it.
    ListExchangeSort(*this, [&](const TLink *l1, const TLink *l2) {
        if (int r = CompareOrder(signRank(l1->SourceRanking), signRank(l2->SourceRanking)))
            return r;
        if (int r = CompareOrder(std::abs(l1->SourceRanking), std::abs(l2->SourceRanking)))
            return r;
        const QString n1 = l1->SourceDraw() ? l1->SourceDraw()->Name : QString();
        const QString n2 = l2->SourceDraw() ? l2->SourceDraw()->Name : QString();
        return CompareText(n1, n2);
    });
}

// ---------------------------------------------------------------------------
// TClubList

void TClubList::Sort()
{
    // A null club is compared as one with an empty name and ID 0. The ID settles clubs of the same
    // name, so their order does not depend on how the list stood before.
    ListExchangeSort(*this, [](const TClub *c1, const TClub *c2) {
        const QString n1 = c1 ? c1->Name : QString();
        const QString n2 = c2 ? c2->Name : QString();
        if (int r = CompareText(n1, n2))
            return r;
        return CompareOrder(c1 ? c1->ID : 0, c2 ? c2->ID : 0);
    });
}

// ---------------------------------------------------------------------------
// TTeamPlayerList

namespace {

int PlayerOrderKey(const TTeamPlayer *m)
{
    // An order of 0 is treated as not set; as 9999 it falls behind orders 1, 2, 3 instead of ahead
    // of them.
    return m->PlayerOrder == 0 ? 9999 : m->PlayerOrder;
}

int RankingKey(const TTeamPlayer *m)
{
    const int ranking = m->Player() ? m->Player()->Ranking1 : 0;
    // A missing player and a ranking of 0 share the key 999999, so both follow players ranked,
    // say, 1 or 250.
    return ranking == 0 ? 999999 : ranking;
}

double WTNKey(const TTeamPlayer *m)
{
    const TPlayer *p = m->Player();
    // Ranking1 is tested first, so a player with ranking 0 goes to the end even with WTN points. A
    // player who has a ranking but no WTN record gets 0.0 and so precedes those with positive
    // points.
    if (!p || p->Ranking1 == 0)
        return 999999.0;
    return p->PlayerWTN() ? p->PlayerWTN()->WTNSinglesPoints : 0.0;
}

QString NameOf(const TTeamPlayer *m)
{
    return m->Player() ? m->Player()->Name : QString();
}

QString FirstNameOf(const TTeamPlayer *m)
{
    return m->Player() ? m->Player()->FirstName : QString();
}

int GenderOf(const TTeamPlayer *m)
{
    return m->Player() ? m->Player()->Gender : 0;
}

// PlayerOrder, Name, FirstName: the tail of most member orders.
int CompareOrderAndName(const TTeamPlayer *m1, const TTeamPlayer *m2)
{
    if (int r = CompareOrder(PlayerOrderKey(m1), PlayerOrderKey(m2)))
        return r;
    if (int r = CompareText(NameOf(m1), NameOf(m2)))
        return r;
    return CompareText(FirstNameOf(m1), FirstNameOf(m2));
}

} // namespace

TTeamPlayer *TTeamPlayerList::FindPlayer(const TPlayer *player) const
{
    // Without this test a null argument would match the first membership that has no player.
    if (!player)
        return nullptr;
    for (TTeamPlayer *t : *this)
        if (t && t->Player() == player)
            return t;
    return nullptr;
}

TTeamPlayer *TTeamPlayerList::FindTeam(const TPlayer *team) const
{
    if (!team)
        return nullptr;
    for (TTeamPlayer *t : *this)
        if (t && t->Team() == team)
            return t;
    return nullptr;
}

int TTeamPlayerList::PlayerCount() const
{
    int n = 0;
    for (const TTeamPlayer *t : *this)
        if (t && t->IsPlayer())
            ++n;
    return n;
}

void TTeamPlayerList::SortName()
{
    ListExchangeSort(*this,
                     [](const TTeamPlayer *m1, const TTeamPlayer *m2) { return CompareText(NameOf(m1), NameOf(m2)); });
}

void TTeamPlayerList::SortPlayerOrder()
{
    ListExchangeSort(*this, [](const TTeamPlayer *m1, const TTeamPlayer *m2) {
        // Compared first, so withdrawn members form a block of their own and a low PlayerOrder
        // cannot lift one in among the others.
        if (int r = CompareBooleans(m1->WithDrawn, m2->WithDrawn))
            return r;
        return CompareOrderAndName(m1, m2);
    });
}

void TTeamPlayerList::SortPlayerRankOrder()
{
    ListExchangeSort(*this, [](const TTeamPlayer *m1, const TTeamPlayer *m2) {
        if (int r = CompareBooleans(m1->WithDrawn, m2->WithDrawn))
            return r;
        // Ranking comes before PlayerOrder here; members without one all share 999999 and are then
        // arranged by PlayerOrder and name.
        if (int r = CompareOrder(RankingKey(m1), RankingKey(m2)))
            return r;
        return CompareOrderAndName(m1, m2);
    });
}

void TTeamPlayerList::SortPlayerWTNOrder()
{
    ListExchangeSort(*this, [](const TTeamPlayer *m1, const TTeamPlayer *m2) {
        if (int r = CompareBooleans(m1->WithDrawn, m2->WithDrawn))
            return r;
        if (int r = CompareOrder(WTNKey(m1), WTNKey(m2)))
            return r;
        return CompareOrderAndName(m1, m2);
    });
}

void TTeamPlayerList::SortGenderPlayerOrder(const TEvent *event)
{
    // For event genders 6 and 7 the members are not grouped by gender; for other events, and when
    // event is null, they are.
    const bool byGender = !(event && (event->Gender == 6 || event->Gender == 7));
    ListExchangeSort(*this, [&](const TTeamPlayer *m1, const TTeamPlayer *m2) {
        if (byGender)
            if (int r = CompareOrder(GenderOf(m1), GenderOf(m2)))
                return r;
        return CompareOrderAndName(m1, m2);
    });
}

void TTeamPlayerList::SortGenderRankingOrder()
{
    // Withdrawn members are not set apart here, and PlayerOrder and names play no part: two
    // members of one gender with equal ranking compare as equal.
    ListExchangeSort(*this, [](const TTeamPlayer *m1, const TTeamPlayer *m2) {
        if (int r = CompareOrder(GenderOf(m1), GenderOf(m2)))
            return r;
        return CompareOrder(RankingKey(m1), RankingKey(m2));
    });
}
