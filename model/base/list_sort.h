#pragma once
// The two sorts of the model's lists. Match and player lists use the one
// quicksort below; every other list sorts by exchange sort. Neither is
// stable, so every order ends with a key that separates records; where one
// does not, the exchange sort's order among equal records is kept exactly
// (ExchangeSortOrder).

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <type_traits>
#include <vector>

// Quicksort in place by a comparer (negative: the first goes first). The
// pivot is tracked by index: when the pivot item is exchanged, P follows
// it. Items are read with Get (bounds-checked) and swapped with Exchange.
template <typename List, typename Compare>
void ListQuickSort(List &list, Compare compare)
{
    if (list.Count() <= 1)
        return;
    auto sortRange = [&](auto &self, int L, int R) -> void {
        int I;
        do {
            I = L;
            int J = R;
            int P = (L + R) >> 1;
            do {
                while (compare(list.Get(I), list.Get(P)) < 0)
                    ++I;
                while (compare(list.Get(J), list.Get(P)) > 0)
                    --J;
                if (I <= J) {
                    if (I != J)
                        list.Exchange(I, J);
                    if (P == I)
                        P = J;
                    else if (P == J)
                        P = I;
                    ++I;
                    --J;
                }
            } while (I <= J);
            if (L < J)
                self(self, L, J);
            L = I;
        } while (I < R);
    };
    sortRange(sortRange, 0, list.Count() - 1);
}

namespace ListSortDetail {
// Puts the items of each rank that more than one item shares into the
// places the exchange sort gives them. order holds the items in rank order,
// those of one rank in their order before the sort; groupStart holds the
// position in order where each rank begins, and order's size last.
void OrderSharedRanks(std::vector<int> &order, const std::vector<int> &groupStart);
} // namespace ListSortDetail

// The order the exchange sort gives n items: order[k] is the index of the
// item that ends at position k, where compare(a, b) compares items a and b
// (indices 0 .. n-1, in the list's order before the sort). The exchange
// sort only asks whether compare(a, b) is positive (a goes after b), so
// that answer alone ranks the items here; it must be a strict weak order.
// It costs n log n comparisons: a stable sort ranks the items (items of
// equal keys share a rank). Without two items of one rank the exchange
// sort's order is that sorted order; where items share a rank,
// OrderSharedRanks finds their places from the ranks' positions alone.
template <typename Compare>
std::vector<int> ExchangeSortOrder(int n, Compare compare)
{
    std::vector<int> order(static_cast<size_t>(std::max(n, 0)));
    std::iota(order.begin(), order.end(), 0);
    if (n <= 1)
        return order;
    // a before b: the exchange sort would exchange b ahead of a.
    auto before = [&compare](int a, int b) { return compare(b, a) > 0; };
    std::stable_sort(order.begin(), order.end(), before);
    std::vector<int> groupStart;
    groupStart.reserve(order.size() + 1);
    groupStart.push_back(0);
    bool ties = false;
    for (size_t k = 1; k < order.size(); ++k) {
        if (before(order[k - 1], order[k]))
            groupStart.push_back(static_cast<int>(k));
        else
            ties = true;
    }
    if (!ties)
        return order;
    groupStart.push_back(n);
    ListSortDetail::OrderSharedRanks(order, groupStart);
    return order;
}

// Lists this short run the exchange sort as it is.
constexpr int ListShortExchangeSort = 16;

// Exchange sort: each position is compared with every later one and the two
// are exchanged when the earlier compares greater. Longer lists get that
// order from ExchangeSortOrder and move their items into it with at most
// n exchanges.
template <typename List, typename Compare>
void ListExchangeSort(List &list, Compare compare)
{
    const int n = list.Count();
    if (n < ListShortExchangeSort) {
        for (int i = 0; i < n - 1; ++i)
            for (int j = i + 1; j < n; ++j)
                if (compare(list.Get(i), list.Get(j)) > 0)
                    list.Exchange(i, j);
        return;
    }
    std::vector<std::decay_t<decltype(list.Get(0))>> items;
    items.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        items.push_back(list.Get(i));
    const std::vector<int> order = ExchangeSortOrder(
        n, [&](int a, int b) { return compare(items[static_cast<size_t>(a)], items[static_cast<size_t>(b)]); });
    // at[p]: the item now at position p; where[i]: the position of item i.
    std::vector<int> at(static_cast<size_t>(n)), where(static_cast<size_t>(n));
    std::iota(at.begin(), at.end(), 0);
    std::iota(where.begin(), where.end(), 0);
    for (int k = 0; k < n; ++k) {
        const int item = order[static_cast<size_t>(k)];
        const int p = where[static_cast<size_t>(item)];
        if (p == k)
            continue;
        list.Exchange(k, p);
        const int moved = at[static_cast<size_t>(k)];
        at[static_cast<size_t>(p)] = moved;
        where[static_cast<size_t>(moved)] = p;
        at[static_cast<size_t>(k)] = item;
        where[static_cast<size_t>(item)] = k;
    }
}
