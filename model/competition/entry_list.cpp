// TEntryList: finders, counts, the national order, the seeding tie-breaks
// and the stacked print order.

#include "model/competition/entry_list.h"

#include "common/text_compare.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/stage_entry.h"
#include "model/competition/stage_lists.h"
#include "model/people/country.h"
#include "model/people/player.h"

#include <utility>
#include <vector>

// Looks entries up by scanning the list, counts them, numbers them per country pair, and reorders
// them for seeding and printing. The finders and counts pass over null slots, which SortStacked
// can leave behind, and a finder answers with the first match in list order.
// CalculateNationalOrder sorts the list and writes into the entries, CheckSeedTB writes into the
// stage entries and saves them, and SortStacked changes nothing but the list itself.
TEntry *TEntryList::FindPlayer(const TPlayer *player) const
{
    if (!player)
        return nullptr;
    for (TEntry *e : *this)
        if (e && (e->Player1() == player || e->Player2() == player))
            return e;
    return nullptr;
}

TEntry *TEntryList::FindPlayer(const TPlayer *player1, const TPlayer *player2) const
{
    // Without this test two null players would match an entry whose slots are both empty.
    if (!player1 && !player2)
        return nullptr;
    for (TEntry *e : *this) {
        if (!e)
            continue;
        if ((e->Player1() == player1 && e->Player2() == player2) ||
            (e->Player1() == player2 && e->Player2() == player1))
            return e;
    }
    return nullptr;
}

TEntry *TEntryList::FindEntry(const TEntry *entry) const
{
    if (!entry)
        return nullptr;
    // Compares pointers only, so a const pointer held by the caller comes back as the list's own
    // non-const one.
    for (TEntry *e : *this)
        if (e == entry)
            return e;
    return nullptr;
}

TEntry *TEntryList::FindEvent(const TEvent *event) const
{
    if (!event)
        return nullptr;
    for (TEntry *e : *this)
        if (e && e->Event() == event)
            return e;
    return nullptr;
}

TEntry *TEntryList::FindMemberID(const QString &id1, const QString &id2) const
{
    for (TEntry *e : *this) {
        if (!e || !e->Event() || !e->Player1())
            continue;
        const QString &m1 = e->Player1()->MemberID;
        // A doubles entry needs both IDs and a singles entry needs id2 empty, so one call can
        // never match both kinds.
        if (e->Event()->IsDoubles()) {
            if (id1.isEmpty() || id2.isEmpty() || !e->Player2())
                continue;
            const QString &m2 = e->Player2()->MemberID;
            if ((m1 == id1 && m2 == id2) || (m1 == id2 && m2 == id1))
                return e;
        } else if (!id1.isEmpty() && id2.isEmpty() && m1 == id1) {
            return e;
        }
    }
    return nullptr;
}

QString TEntryList::EventNames() const
{
    QString names;
    for (const TEntry *e : *this)
        if (e && e->Event())
            names += e->Event()->FullName() + QLatin1Char(' ');
    return names.trimmed();
}

// An entry without an event counts neither here nor in NumDoubles, so the two can add up to less
// than Count().
int TEntryList::NumSingles() const
{
    int n = 0;
    for (const TEntry *e : *this)
        if (e && e->Event() && !e->Event()->IsDoubles())
            ++n;
    return n;
}

int TEntryList::NumDoubles() const
{
    int n = 0;
    for (const TEntry *e : *this)
        if (e && e->Event() && e->Event()->IsDoubles())
            ++n;
    return n;
}

void TEntryList::CalculateNationalOrder()
{
    SortCountry();
    auto code = [](const TPlayer *p) { return p && p->Country ? p->Country->Code : QString(); };
    // Differs from the empty key of entries without a country, so a leading group of these also
    // starts at 1.
    QString previous = QStringLiteral("!!");
    int counter = 0;
    for (TEntry *e : *this) {
        if (!e)
            continue;
        QString code1 = code(e->Player1()), code2 = code(e->Player2());
        // The lower code goes first, so FRA with GBR and GBR with FRA share the key FRAGBR. With a
        // single country the empty code moves to the front.
        if (!code1.isEmpty() && CompareStr(code2, code1) < 0)
            std::swap(code1, code2);
        const QString key = code1 + code2;
        // Numbering restarts at each change of key and therefore relies on SortCountry having put
        // equal keys next to each other.
        if (CompareText(key, previous) != 0) {
            counter = 1;
            previous = key;
        } else {
            ++counter;
        }
        e->NationalOrder = counter;
    }
}

void TEntryList::CheckSeedTB()
{
    // The keys are read once: shuffling changes only random tags and
    // tie-breaks, never a ranking.
    std::vector<TSeedTieKeys> keys;
    keys.reserve(static_cast<size_t>(Count()));
    for (const TEntry *e : *this)
        keys.push_back(EntrySeedTieKeys(e));
    // A group of n tied entries is met n times, once from each member, and is shuffled and
    // numbered anew each time; the last pass leaves the final SeedTB.
    for (int i = 0; i < Count(); ++i) {
        const TSeedTieKeys &key = keys[static_cast<size_t>(i)];
        if (!Get(i) || key.RankingGroup < 1 || key.RankingGroup > 998)
            continue;
        TEntryList tied;
        tied.Add(Get(i));
        for (int j = 0; j < Count(); ++j)
            if (j != i && Get(j) && keys[static_cast<size_t>(j)] == key)
                tied.Add(Get(j));
        if (tied.Count() < 2)
            continue;
        tied.SortRandom();
        if (!Stage)
            continue;
        int k = 0;
        for (TEntry *e : tied) {
            ++k;
            if (TStageEntry *se = e->StageEntries.FindStage(Stage)) {
                se->SeedTB = k;
                se->Save();
            }
        }
    }
}

void TEntryList::SortStacked(int numPerPage)
{
    if (numPerPage < 1)
        return;
    const int count = Count();
    // Rounds up. With 7 entries and 3 columns there are 3 rows, and the new order is 0, 3, 6, 1,
    // 4, null, 2, 5, null.
    const int rows = (count + numPerPage - 1) / numPerPage;
    std::vector<TEntry *> stacked;
    stacked.reserve(static_cast<size_t>(rows) * static_cast<size_t>(numPerPage));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < numPerPage; ++c) {
            const long long index = r + static_cast<long long>(rows) * c;
            stacked.push_back(index < count ? Get(static_cast<int>(index)) : nullptr);
        }
    FItems = std::move(stacked);
}
