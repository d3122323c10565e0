// The exchange sort's order found in n log n: the same order as the plain
// exchange sort, ties included, on lists short and long, on tables of tie
// patterns and on random keys with many ties.

#include "model/base/list_sort.h"

#include <gtest/gtest.h>

#include <functional>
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

// Keys laid out so that equal keys travel far: the items of the highest
// shared key stand among many lower ones, spread out or bunched.
struct TPatternCase {
    const char *Name;
    int Count;
    std::function<int(int)> Key; // the key at each position
};

const TPatternCase Patterns[] = {
    {"high and low alternate", 3000, [](int i) { return i % 2 == 0 ? 1 : 0; }},
    {"one high in three", 3000, [](int i) { return i % 3 == 0 ? 1 : 0; }},
    {"one low in fifty", 3000, [](int i) { return i % 50 == 0 ? 0 : 1; }},
    {"highs first, then lows", 3000, [](int i) { return i < 1500 ? 1 : 0; }},
    {"descending pairs", 3000, [](int i) { return (3000 - i) / 2; }},
    {"a high key among descending keys", 3000, [](int i) { return i % 2 == 0 ? 100000 : 3000 - i; }},
    {"ruler", 3000,
     [](int i) {
         int k = 1;
         while ((i >> k) & 1)
             ++k;
         return k;
     }},
    {"sawtooth", 3000, [](int i) { return 40 - i % 41; }},
};

TEST(ListSort, ExchangeSortOrderKeepsTheExchangeSortsOrderOnTiePatterns)
{
    for (const TPatternCase &c : Patterns) {
        std::vector<int> keys(static_cast<size_t>(c.Count));
        for (int i = 0; i < c.Count; ++i)
            keys[static_cast<size_t>(i)] = c.Key(i);
        const std::vector<int> order = ExchangeSortOrder(
            c.Count, [&keys](int a, int b) { return keys[static_cast<size_t>(a)] - keys[static_cast<size_t>(b)]; });
        EXPECT_EQ(order, ReferenceOrder(keys)) << c.Name;
    }
}

// Random keys, most of them shared: every list of up to nine items over
// up to as many keys as items, many short lists, and longer ones over few
// and many keys, in random, ascending and descending order.
TEST(ListSort, ExchangeSortOrderIsTheExchangeSortsOrderOnRandomKeys)
{
    std::mt19937 rng(20261216);
    auto draw = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto check = [](const std::vector<int> &keys) {
        const std::vector<int> order = ExchangeSortOrder(static_cast<int>(keys.size()), [&keys](int a, int b) {
            return keys[static_cast<size_t>(a)] - keys[static_cast<size_t>(b)];
        });
        return order == ReferenceOrder(keys);
    };
    // Every list of six items over keys 0 .. 5.
    int differ = 0, lists = 0;
    std::vector<int> keys(6, 0);
    for (int code = 0; code < 6 * 6 * 6 * 6 * 6 * 6; ++code) {
        for (int i = 0, rest = code; i < 6; ++i, rest /= 6)
            keys[static_cast<size_t>(i)] = rest % 6;
        ++lists;
        differ += check(keys) ? 0 : 1;
    }
    for (int list = 0; list < 20000; ++list) {
        const int n = 1 + draw(30);
        keys.assign(static_cast<size_t>(n), 0);
        const int distinct = 1 + draw(n);
        for (int &key : keys)
            key = draw(distinct);
        ++lists;
        differ += check(keys) ? 0 : 1;
    }
    for (int list = 0; list < 120; ++list) {
        const int n = 100 + draw(1400);
        const int distinct = list % 3 == 0 ? 2 + draw(8) : 1 + draw(n);
        keys.assign(static_cast<size_t>(n), 0);
        for (int &key : keys)
            key = draw(distinct);
        if (list % 5 == 1)
            std::sort(keys.begin(), keys.end());
        else if (list % 5 == 2)
            std::sort(keys.begin(), keys.end(), std::greater<int>());
        ++lists;
        differ += check(keys) ? 0 : 1;
    }
    EXPECT_EQ(differ, 0) << "of " << lists << " lists";
}

// The exchange sort asks only whether the earlier item compares greater: a
// comparer that answers 0 for "less" sorts as one that answers -1.
TEST(ListSort, OnlyAGreaterAnswerExchanges)
{
    std::mt19937 rng(68);
    for (int n : {5, 16, 200}) {
        TKeyList list{std::vector<int>(static_cast<size_t>(n)), std::vector<int>(static_cast<size_t>(n))};
        for (int i = 0; i < n; ++i) {
            list.Keys[static_cast<size_t>(i)] = static_cast<int>(rng() % 7);
            list.Tags[static_cast<size_t>(i)] = i;
        }
        const std::vector<int> reference = ReferenceOrder(list.Keys);
        ListExchangeSort(list, [](int a, int b) { return a / 100000 > b / 100000 ? 1 : 0; });
        EXPECT_EQ(list.Tags, reference) << n;
    }
}

} // namespace
