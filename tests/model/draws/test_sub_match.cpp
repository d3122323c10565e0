#include "model/draws/sub_match.h"

#include <gtest/gtest.h>

TEST(SubMatch, MatchTypeNameAddsTheNumberWhenSet)
{
    struct Case {
        int type, number;
        const char *name;
    };
    const Case cases[] = {{3, 2, "MD2"}, {1, 0, "MS"}, {101, 12, "S12"}, {0, 1, "1"}};
    for (const Case &c : cases) {
        TSubMatch r;
        r.MatchType = c.type;
        r.MatchTypeNo = c.number;
        EXPECT_EQ(r.MatchTypeName(), QString::fromLatin1(c.name)) << c.type << " " << c.number;
    }
}
