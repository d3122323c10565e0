// The exchange sort's order found in n log n: the same order as the plain
// exchange sort, ties included, on lists short and long.

#include "model/base/list_sort.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

namespace {

// The plain exchange sort of the keys' positions.
std::vector<int> ReferenceOrder(const std::vector<int> &keys)
{
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    for (size_t i = 0; i + 1 < order.size(); ++i)
        for (size_t j = i + 1; j < order.size(); ++j)
            if (keys[static_cast<size_t>(order[i])] > keys[static_cast<size_t>(order[j])])
                std::swap(order[i], order[j]);
    return order;
}

// A list of keys as the model's lists are sorted: Count, Get, Exchange.
struct TKeyList {
    std::vector<int> Keys;
    std::vector<int> Tags; // the keys' first positions, moved along
    int Count() const { return static_cast<int>(Keys.size()); }
    int Get(int i) const { return Keys[static_cast<size_t>(i)] * 100000 + Tags[static_cast<size_t>(i)]; }
    void Exchange(int i, int j)
    {
        std::swap(Keys[static_cast<size_t>(i)], Keys[static_cast<size_t>(j)]);
        std::swap(Tags[static_cast<size_t>(i)], Tags[static_cast<size_t>(j)]);
    }
};

struct TKeyCase {
    const char *Name;
    int Count;
    int Distinct; // keys drawn from 0 .. Distinct-1; 0: every key its own;
                  // below 0: ties among the lowest -Distinct keys only
    bool Descending;
};

const TKeyCase Cases[] = {
    {"empty", 0, 1, false},
    {"one", 1, 1, false},
    {"short with ties", 12, 3, false},
    {"all equal", 300, 1, false},
    {"few keys", 1000, 4, false},
    {"many ties", 2000, 300, false},
    {"distinct", 2000, 0, false},
    {"descending", 500, 0, true},
    {"descending ties", 500, 20, true},
    {"at the short bound", 16, 2, false},
    {"ties low, distinct above", 1000, -40, false},
    {"ties low, descending above", 600, -30, true},
};

std::vector<int> MakeKeys(const TKeyCase &c, std::mt19937 &rng)
{
    std::vector<int> keys(static_cast<size_t>(c.Count));
    for (int i = 0; i < c.Count; ++i)
        keys[static_cast<size_t>(i)] =
            c.Distinct <= 0 ? i : static_cast<int>(rng() % static_cast<unsigned>(c.Distinct));
    if (c.Distinct < 0)
        for (int i = 0; i < -c.Distinct; ++i)
            keys[static_cast<size_t>(i)] = static_cast<int>(rng() % 5);
    if (c.Descending)
        std::sort(keys.begin() + (c.Distinct < 0 ? -c.Distinct : 0), keys.end(), std::greater<int>());
    else if (c.Distinct <= 0)
        std::shuffle(keys.begin(), keys.end(), rng);
    return keys;
}

TEST(ListSort, ExchangeSortOrderIsTheExchangeSortsOrder)
{
    std::mt19937 rng(66);
    for (const TKeyCase &c : Cases) {
        const std::vector<int> keys = MakeKeys(c, rng);
        const std::vector<int> order = ExchangeSortOrder(
            c.Count, [&keys](int a, int b) { return keys[static_cast<size_t>(a)] - keys[static_cast<size_t>(b)]; });
        EXPECT_EQ(order, ReferenceOrder(keys)) << c.Name;
    }
}

TEST(ListSort, ListExchangeSortMovesTheItemsIntoTheExchangeSortsOrder)
{
    std::mt19937 rng(67);
    for (const TKeyCase &c : Cases) {
        TKeyList list{MakeKeys(c, rng), {}};
        list.Tags.resize(list.Keys.size());
        std::iota(list.Tags.begin(), list.Tags.end(), 0);
        const std::vector<int> reference = ReferenceOrder(list.Keys);
        const std::vector<int> keys = list.Keys;
        ListExchangeSort(list, [](int a, int b) { return a / 100000 - b / 100000; });
        EXPECT_EQ(list.Tags, reference) << c.Name;
        for (size_t k = 0; k < reference.size(); ++k)
            EXPECT_EQ(list.Keys[k], keys[static_cast<size_t>(reference[k])]) << c.Name;
    }
}

} // namespace
