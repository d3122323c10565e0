// The event list's weight order.

#include "model/model_fixture.h"

namespace {

class EventListTest : public ModelTest {};

TEST_F(EventListTest, SortWeightByBoundsGenderThenName)
{
    struct Spec {
        const char *name;
        int minWeight, maxWeight, gender;
    };
    const Spec specs[] = {
        {"+100 men", 100, 0, 1}, {"b 55-60", 55, 60, 2}, {"A 55-60", 55, 60, 2}, {"55-60 men", 55, 60, 1},
        {"55-66", 55, 66, 1},    {"-50", 0, 50, 1},      {"open", 0, 0, 3},
    };
    TEventList list;
    for (const Spec &s : specs) {
        TEvent *e = NewEvent(list.Count() + 1, QString::fromLatin1(s.name));
        e->MinWeight = s.minWeight;
        e->MaxWeight = s.maxWeight;
        e->Gender = s.gender;
        list.Add(e);
    }
    list.SortWeight();
    QStringList names;
    for (const TEvent *e : list)
        names << e->Name;
    // The lower bound first (none counts as 0), then the upper bound, the
    // gender and the name without regard to case.
    EXPECT_EQ(names, (QStringList{"open", "-50", "55-60 men", "A 55-60", "b 55-60", "55-66", "+100 men"}));
    EXPECT_EQ(list.GetEvent(0)->Name, QStringLiteral("open"));
    EXPECT_THROW(list.GetEvent(7), EListError);
}

} // namespace
