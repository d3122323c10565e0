// Which group counts as the user's own for the private folder's checks: the
// group named as the user with no one else in it, as a listed member or as
// the primary group of another account.
#include "updater/channel/private_group.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(PrivateGroup, OnlyTheUsersGroupWithNoOneElseInItIsTheUsersOwn)
{
    const TAccount user{"ada", 1000, 1000};
    const TAccount other{"bob", 1001, 1001};
    const struct {
        const char *Name;
        TGroupEntry Group;
        std::vector<TAccount> Accounts;
        bool Private;
    } cases[] = {
        {"the user's own group", {"ada", 1000, {}}, {user, other}, true},
        {"the user's own group, the user listed in it", {"ada", 1000, {"ada"}}, {user, other}, true},
        {"the user's own group, another user listed in it", {"ada", 1000, {"bob"}}, {user, other}, false},
        {"the user's group, another user's primary group too",
         {"ada", 1000, {}},
         {user, other, TAccount{"carl", 1002, 1000}},
         false},
        {"the user's group, the primary group of an account without a name",
         {"ada", 1000, {}},
         {user, TAccount{"", 1003, 1000}},
         false},
        {"the user's group, a second name of the user's own account",
         {"ada", 1000, {}},
         {user, {"ada2", 1000, 1000}},
         true},
        {"a group named otherwise", {"staff", 1000, {}}, {user}, false},
        {"another group of the user's name", {"ada", 1005, {}}, {user}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(IsPrivateGroupOf(user, c.Group, c.Accounts), c.Private);
    }
}

TEST(PrivateGroup, AGroupThatIsNotTheUsersPrimaryOneIsNotItsOwn)
{
    EXPECT_FALSE(IsOwnPrivateGroup(getegid() + 1));
}
