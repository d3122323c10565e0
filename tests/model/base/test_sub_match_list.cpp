// The rubber list: look-up by match type and its four orders.

#include "model/draws/sub_match.h"

#include "model/model_fixture.h"

namespace {

// Rubbers are numbered from 1 in the order a test creates them, which the trailing comments
// repeat, so an expected order reads as a list of those numbers.
class SubMatchListTest : public ModelTest {
protected:
    TSubMatch *Rubber(TMatch *match, int matchType, int matchTypeNo = 0, int matchOrder = 0, TCourt *court = nullptr)
    {
        TSubMatch *s = T.SubMatches->Add();
        s->ID = ++FNextID;
        s->Match = match;
        s->MatchType = matchType;
        s->MatchTypeNo = matchTypeNo;
        s->MatchOrder = matchOrder;
        s->Court = court;
        List.Add(s);
        return s;
    }
    TMatch *MatchAt(int id, TDateTime playTime)
    {
        TMatch *m = NewMatch(id, nullptr);
        m->SetPlayTime(playTime);
        return m;
    }
    std::vector<int> Types() const
    {
        std::vector<int> types;
        for (const TSubMatch *s : List)
            types.push_back(s->MatchType);
        return types;
    }
    std::vector<int> RubberIDs() const
    {
        std::vector<int> ids;
        for (const TSubMatch *s : List)
            ids.push_back(s->ID);
        return ids;
    }

    // Holds pointers to the rubbers added to T.SubMatches, in creation order until a sort runs.
    TSubMatchList List;

private:
    int FNextID = 0;
};

TEST_F(SubMatchListTest, ItemByMatchTypeNeedsAType)
{
    TMatch *m = MatchAt(1, 0);
    TSubMatch *none = Rubber(m, 0);
    TSubMatch *first = Rubber(m, 3, 1);
    TSubMatch *second = Rubber(m, 3, 2);
    Rubber(m, 3, 2);
    // Type 0 means no type: the rubber created with type 0 and number 0 is not returned.
    EXPECT_EQ(List.ItemByMatchType(0, 0), nullptr);
    EXPECT_NE(none, nullptr);
    EXPECT_EQ(List.ItemByMatchType(3, 1), first);
    // Two rubbers share type 3 and number 2; the one added first is found.
    EXPECT_EQ(List.ItemByMatchType(3, 2), second);
    EXPECT_EQ(List.ItemByMatchType(3, 3), nullptr);
    EXPECT_EQ(List.ItemByMatchType(4, 1), nullptr);
}

TEST_F(SubMatchListTest, SortPlayOrderRanksTheMatchTypesBySport)
{
    struct Case {
        int Sport;
        std::vector<int> Expected;
    } cases[] = {
        {2, {1, 2, 3, 4, 5, 101, 102, 7}},
        {1, {2, 1, 4, 3, 5, 101, 102, 7}},
        {13, {2, 1, 4, 3, 5, 101, 102, 7}},
    };
    for (const Case &c : cases) {
        ClearModel();
        // The list still points at the previous round's rubbers after the model is cleared, so it
        // is emptied before anything reads it.
        List.Clear();
        T.Sport = static_cast<decltype(T.Sport)>(c.Sport);
        TMatch *m = MatchAt(1, 0);
        for (int type : {7, 102, 5, 4, 3, 2, 1, 101})
            Rubber(m, type);
        List.SortPlayOrder();
        // Sports 1 and 13 swap 1 with 2 and 3 with 4 compared with sport 2; in all three, 7 comes
        // after 101 and 102.
        EXPECT_EQ(Types(), c.Expected) << c.Sport;
    }
}

TEST_F(SubMatchListTest, SortPlayOrderGoesByMatchThenMatchOrderThenTypeNumber)
{
    T.Sport = 2;
    TMatch *late = MatchAt(9, 0);
    TMatch *early = MatchAt(3, 0);
    Rubber(late, 1, 1, 0);  // 1
    Rubber(early, 2, 0, 1); // 2
    Rubber(early, 1, 2, 0); // 3
    Rubber(early, 1, 1, 0); // 4
    List.SortPlayOrder();
    // Match 3 goes before match 9. Within it, match order 0 precedes 1, and only then does the
    // type number put rubber 4 before rubber 3.
    EXPECT_EQ(RubberIDs(), (std::vector<int>{4, 3, 2, 1}));
}

TEST_F(SubMatchListTest, SortPutsAMidnightMatchLastInItsDay)
{
    TMatch *midnight = MatchAt(1, At(4, 0, 0));
    TMatch *ten = MatchAt(2, At(4, 10, 0));
    TMatch *unplanned = MatchAt(3, 0);
    TMatch *tenToo = MatchAt(1, At(4, 10, 0));
    Rubber(midnight, 1);  // 1
    Rubber(ten, 2);       // 2
    Rubber(ten, 1);       // 3
    Rubber(unplanned, 1); // 4
    Rubber(tenToo, 5);    // 5
    List.Sort();
    // The unplanned match leads. At ten o'clock match ID 1 precedes 2, and within match 2 type 1
    // precedes type 2; midnight closes the day.
    EXPECT_EQ(RubberIDs(), (std::vector<int>{4, 5, 3, 2, 1}));
}

TEST_F(SubMatchListTest, SortMatchTypeOrderGoesByTimeMatchTypeNumberAndOrder)
{
    T.Sport = 1;
    TMatch *nine = MatchAt(5, At(4, 9, 0));
    TMatch *midnight = MatchAt(1, At(4, 0, 0));
    Rubber(nine, 1, 0, 2); // 1
    Rubber(nine, 1, 0, 1); // 2
    Rubber(nine, 2, 0, 0); // 3
    Rubber(nine, 1, 1, 0); // 4
    Rubber(midnight, 3);   // 5: plain chronology, midnight first
    List.SortMatchTypeOrder();
    // For sport 1 type 2 ranks before type 1, so rubber 3 leads at nine. The type number outweighs
    // the match order: rubber 4 has order 0 but number 1, and comes last.
    EXPECT_EQ(RubberIDs(), (std::vector<int>{5, 3, 2, 1, 4}));
}

TEST_F(SubMatchListTest, SortDateCourtTimeGoesByDayThenCourtThenTimeOfDay)
{
    TCourt *c1 = NewCourt(1, "Court 1");
    c1->SortOrder = 2;
    TCourt *c2 = NewCourt(2, "Court 2");
    c2->SortOrder = 1;
    TCourt *c2b = NewCourt(3, "court 0");
    c2b->SortOrder = 1;
    Rubber(MatchAt(1, At(5, 8, 0)), 1, 0, 0, c2);   // 1: the next day
    Rubber(MatchAt(2, At(4, 9, 0)), 1, 0, 0, c1);   // 2
    Rubber(MatchAt(3, At(4, 18, 0)), 1, 0, 0, c2);  // 3
    Rubber(MatchAt(4, At(4, 10, 0)), 1, 0, 0, c2b); // 4: same sort order, name first
    Rubber(MatchAt(5, At(4, 7, 0)), 1, 0, 0, c2);   // 5
    List.SortDateCourtTime();
    // Day 4 comes before day 5, and within it courts go by sort order, then by name ignoring case:
    // "court 0" precedes "Court 2". Time decides only on the same court, 7:00 before 18:00.
    EXPECT_EQ(RubberIDs(), (std::vector<int>{4, 5, 3, 2, 1}));

    // Without a court only the time of day decides within the day.
    List.Clear();
    Rubber(MatchAt(6, At(4, 11, 0)), 1);           // 6
    Rubber(MatchAt(7, At(4, 10, 0)), 1, 0, 0, c1); // 7
    List.SortDateCourtTime();
    // Rubber 6 has no court, so the courts are not compared and 10:00 precedes 11:00.
    EXPECT_EQ(RubberIDs(), (std::vector<int>{7, 6}));
}

} // namespace
