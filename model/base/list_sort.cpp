#include "model/base/list_sort.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// Where the exchange sort puts items of a shared rank.
//
// Take one rank v that several items share, and only the items of rank v
// and below, in their order before the sort: the exchange sort moves these
// among each other exactly as it does with the higher items among them, so
// the items of rank v end in the order they end in within these alone.
// There the items of rank v are the highest. Such an item moves only when
// the pass reaches its position p: it is exchanged into the first later
// position that holds a lower item, and that lower item goes on along the
// pass. Every other exchange is between lower items. So the positions that
// hold lower items at each pass are the lower items' own first positions
// l(1) < l(2) < ... < l(c), less those passed, and pass p (p < c) sends an
// item of rank v that stands at p to l(p + 1). After pass c - 1 every lower
// item is in place and the items of rank v stand at c and after, in the
// exchange sort's order.
//
// Counting gives l(s) = s - 1 + W(s), where W(s) is the number of items of
// rank v before l(s), that is those with fewer than s lower items before
// them. An item of rank v that starts at q < c (q = the lower items before
// it + the items of rank v before it) goes to l(q + 1), from l(s) on to
// l(s + W(s)), until it reaches a position at or after c; one that starts
// at c or after stays. W only changes where an item of rank v stands, so a
// stretch of equal W is crossed in one step.
//
// The lower items before each item are counted with a Fenwick tree over
// the first positions, filled rank by rank.

namespace {

class TPositionCount {
public:
    explicit TPositionCount(size_t n) : FTree(n + 1, 0) {}
    void Add(int position)
    {
        for (size_t i = static_cast<size_t>(position) + 1; i < FTree.size(); i += i & (~i + 1))
            ++FTree[i];
    }
    // How many added positions lie before position.
    int Before(int position) const
    {
        int count = 0;
        for (size_t i = static_cast<size_t>(position); i > 0; i -= i & (~i + 1))
            count += FTree[i];
        return count;
    }

private:
    std::vector<int> FTree;
};

// The final position (within the items of rank v and below) of the item of
// rank v that stands k-th among them; lower[j] is the number of lower items
// before the j-th item of rank v (rising with j), c the number of lower items.
int64_t SharedRankEnd(const std::vector<int> &lower, size_t k, int64_t c)
{
    const int64_t r = static_cast<int64_t>(lower.size());
    const int64_t q = lower[k] + static_cast<int64_t>(k);
    if (q >= c)
        return q;
    int64_t s = q + 1;
    for (;;) {
        // W(s), and the last s of its stretch.
        const int64_t w = std::upper_bound(lower.begin(), lower.end(), s - 1) - lower.begin();
        const int64_t last = w < r ? lower[static_cast<size_t>(w)] : std::numeric_limits<int64_t>::max();
        // l(s) = s - 1 + w reaches c from s = c + 1 - w on.
        const int64_t exit = c + 1 - w;
        if (s >= exit)
            return s - 1 + w;
        const int64_t t = s + (exit - s + w - 1) / w * w;
        if (t <= last)
            return t - 1 + w;
        s += ((last - s) / w + 1) * w;
    }
}

} // namespace

void ListSortDetail::OrderSharedRanks(std::vector<int> &order, const std::vector<int> &groupStart)
{
    if (groupStart.size() < 2)
        return;
    size_t lastShared = 0;
    bool shared = false;
    for (size_t g = 0; g + 1 < groupStart.size(); ++g)
        if (groupStart[g + 1] - groupStart[g] > 1) {
            lastShared = g;
            shared = true;
        }
    if (!shared)
        return;
    TPositionCount placed(order.size());
    std::vector<int> lower, byEnd;
    std::vector<int64_t> ends;
    std::vector<int> items;
    for (size_t g = 0; g <= lastShared; ++g) {
        const size_t from = static_cast<size_t>(groupStart[g]);
        const size_t to = static_cast<size_t>(groupStart[g + 1]);
        const size_t count = to - from;
        if (count > 1 && from > 0) {
            lower.resize(count);
            for (size_t k = 0; k < count; ++k)
                lower[k] = placed.Before(order[from + k]);
            ends.resize(count);
            bool moved = false;
            for (size_t k = 0; k < count; ++k) {
                ends[k] = SharedRankEnd(lower, k, static_cast<int64_t>(from));
                moved = moved || (k > 0 && ends[k] < ends[k - 1]);
            }
            if (moved) {
                byEnd.resize(count);
                for (size_t k = 0; k < count; ++k)
                    byEnd[k] = static_cast<int>(k);
                std::sort(byEnd.begin(), byEnd.end(), [&ends](int a, int b) {
                    return ends[static_cast<size_t>(a)] < ends[static_cast<size_t>(b)];
                });
                items.assign(order.begin() + static_cast<std::ptrdiff_t>(from),
                             order.begin() + static_cast<std::ptrdiff_t>(to));
                for (size_t k = 0; k < count; ++k)
                    order[from + k] = items[static_cast<size_t>(byEnd[k])];
            }
        }
        if (g < lastShared)
            for (size_t k = from; k < to; ++k)
                placed.Add(order[k]);
    }
}
