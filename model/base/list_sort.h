#pragma once
// The two sorts of the model's lists. Match and player lists use the one
// quicksort below; every other list sorts by exchange sort. Neither is
// stable, so every order ends with a key that separates records.

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// The first position in [from, n) whose rank is below r, or n: blocks of
// sixteen ranks at a time, four to a vector compare where there is SSE2.
inline size_t FirstBelow(const int *rank, size_t from, size_t n, int r)
{
    size_t j = from;
#if defined(__SSE2__)
    const __m128i bound = _mm_set1_epi32(r);
    for (; j + 16 <= n; j += 16) {
        const __m128i a = _mm_cmplt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(rank + j)), bound);
        const __m128i b = _mm_cmplt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(rank + j + 4)), bound);
        const __m128i c = _mm_cmplt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(rank + j + 8)), bound);
        const __m128i d = _mm_cmplt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(rank + j + 12)), bound);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0)
            break;
    }
#endif
    for (; j < n; ++j)
        if (rank[j] < r)
            return j;
    return n;
}
} // namespace ListSortDetail

// The order the exchange sort gives n items: order[k] is the index of the
// item that ends at position k, where compare(a, b) compares items a and b
// (indices 0 .. n-1, in the list's order before the sort) and is a strict
// weak order. It costs n log n comparisons: a stable sort ranks the items
// (items of equal keys share a rank). Without two items of one rank the
// exchange sort's order is that sorted order. With ties the exchange sort
// itself runs over the ranks, whose comparisons answer as the comparer's
// do, so that equal items end in the very places it gives them (integer
// compares, sixteen at a time).
template <typename Compare>
std::vector<int> ExchangeSortOrder(int n, Compare compare)
{
    std::vector<int> order(static_cast<size_t>(std::max(n, 0)));
    std::iota(order.begin(), order.end(), 0);
    if (n <= 1)
        return order;
    std::stable_sort(order.begin(), order.end(), [&compare](int a, int b) { return compare(a, b) < 0; });
    std::vector<int> rank(static_cast<size_t>(n));
    bool ties = false;
    int r = 0;
    rank[static_cast<size_t>(order[0])] = 0;
    for (size_t k = 1; k < order.size(); ++k) {
        if (compare(order[k - 1], order[k]) < 0)
            ++r;
        else
            ties = true;
        rank[static_cast<size_t>(order[k])] = r;
    }
    if (!ties)
        return order;
    // The items above the highest rank that two items share end in rank
    // order after the others, and the exchange sort moves the items up to
    // any rank among each other as it moves them without the items above:
    // only those run the exchange.
    int highestTie = 0;
    for (size_t k = 1; k < order.size(); ++k)
        if (rank[static_cast<size_t>(order[k - 1])] == rank[static_cast<size_t>(order[k])])
            highestTie = rank[static_cast<size_t>(order[k])];
    std::vector<int> lowRank, low;
    lowRank.reserve(order.size());
    low.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        if (rank[i] <= highestTie) {
            lowRank.push_back(rank[i]);
            low.push_back(static_cast<int>(i));
        }
    const size_t count = low.size();
    for (size_t i = 0; i + 1 < count; ++i) {
        int ri = lowRank[i], oi = low[i];
        for (size_t j = ListSortDetail::FirstBelow(lowRank.data(), i + 1, count, ri); j < count;
             j = ListSortDetail::FirstBelow(lowRank.data(), j + 1, count, ri)) {
            std::swap(ri, lowRank[j]);
            std::swap(oi, low[j]);
        }
        lowRank[i] = ri;
        low[i] = oi;
    }
    // The sorted order's tail is the items above, in rank order.
    std::copy(low.begin(), low.end(), order.begin());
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
