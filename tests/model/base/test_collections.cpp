/*
 * Checks look-ups in an owning collection and reordering in a pointer list over the same records:
 * the first match wins, and a look-up that fails gives null.
 */
#include "model/base/collections.h"

#include <QString>
#include <gtest/gtest.h>

namespace {
struct Rec {
    int ID = -1;
    QString GUID;
};
} // namespace

TEST(Collections, OwnedAndPointerLists)
{
    TOwnedCollection<Rec> owned;
    owned.Add()->ID = 5;
    owned.Add()->ID = 0;
    Rec *r = owned.Add();
    r->ID = 5;
    r->GUID = "{x}";
    EXPECT_EQ(owned.ItemByID(5), owned.Items(0));
    // An ID of 0 counts as unset, so the second record is not found by it.
    EXPECT_EQ(owned.ItemByID(0), nullptr);
    EXPECT_EQ(owned.ItemByGUID("{x}"), r);
    EXPECT_EQ(owned.ItemByGUID(""), nullptr);

    TPointerList<Rec, true> list;
    list.Add(r);
    list.Add(owned.Items(0));
    {
        TListGuard g(list);
        TListGuard g2(list); // recursive
        list.Exchange(0, 1);
    }
    EXPECT_EQ(list.Items(1), r);
    EXPECT_EQ(list.Remove(r), 1);
    EXPECT_EQ(list.Items(5), nullptr);
    owned.Remove(r);
    EXPECT_EQ(owned.Count(), 2);
}
