/*
 * Checks two kinds of prize money: the table of amounts an event pays per position, and the
 * amounts players have won. Rows are made in the shared model and attached through setters, which
 * also enter them in the lists of their event and player. Those lists are then searched, sorted
 * and added up. The later tests save, delete and merge rows, events and players, and follow the
 * effect through the model's callbacks. A row that leaves the model must also leave each list that
 * held it.
 */
#include "model/competition/event_prize_money.h"
#include "model/people/player_prize_money.h"

#include "model/model_fixture.h"

#include <QStringList>

class PrizeMoneyTest : public ModelTest {
protected:
    // SetEvent puts the row into the event's own list, so rows stand there in the order of the
    // calls until Sort is used. The event may be null for tests that need just the positions.
    TEventPrizeMoney *Row(TEvent *event, int position1, int position2, double amount = 0)
    {
        TEventPrizeMoney *r = T.EventPrizeMoneys->Add();
        r->SetEvent(event);
        r->Position1 = position1;
        r->Position2 = position2;
        r->Amount = Currency::FromDouble(amount);
        return r;
    }
    // Attaches the row to both lists, the player's and the event's. Either may be null, and the
    // positions stay 0 where a test looks only at amounts.
    TPlayerPrizeMoney *Won(TPlayer *player, TEvent *event, double amount, int position1 = 0, int position2 = 0)
    {
        TPlayerPrizeMoney *r = T.PlayerPrizeMoneys->Add();
        r->SetPlayer(player);
        r->SetEvent(event);
        r->Amount = Currency::FromDouble(amount);
        r->Position1 = position1;
        r->Position2 = position2;
        return r;
    }
    TEvent *Event(int id, int eventType, int gender)
    {
        TEvent *e = NewEvent(id, QStringLiteral("E%1").arg(id));
        e->EventType = eventType;
        e->Gender = gender;
        return e;
    }
};

TEST_F(PrizeMoneyTest, PositionAsString)
{
    struct Case {
        int Position1;
        int Position2;
        const char *Expected;
    };
    // Two different positions give a range such as 5/8. A second position that is 0 or equal to
    // the first gives one number, and a first position of 0 gives an empty text even when the
    // second is 4.
    const Case cases[] = {{5, 8, "5/8"}, {3, 3, "3"}, {1, 0, "1"}, {0, 4, ""}, {0, 0, ""}, {9, 16, "9/16"}};
    for (const Case &c : cases) {
        TEventPrizeMoney *row = Row(nullptr, c.Position1, c.Position2);
        TPlayerPrizeMoney *won = Won(nullptr, nullptr, 0, c.Position1, c.Position2);
        EXPECT_EQ(row->PositionAsString(), QString::fromLatin1(c.Expected)) << c.Position1 << "/" << c.Position2;
        EXPECT_EQ(won->PositionAsString(), QString::fromLatin1(c.Expected)) << c.Position1 << "/" << c.Position2;
    }
}

TEST_F(PrizeMoneyTest, ANewRowPaysNothing)
{
    // The amount is compared with a default Currency, so a row that nobody has filled in adds
    // nothing to a total.
    EXPECT_EQ(T.EventPrizeMoneys->Add()->Amount, Currency());
    TPlayerPrizeMoney *won = T.PlayerPrizeMoneys->Add();
    EXPECT_EQ(won->Amount, Currency());
    EXPECT_EQ(won->Event(), nullptr);
    EXPECT_EQ(won->Player(), nullptr);
}

TEST_F(PrizeMoneyTest, FindPositionTakesASinglePositionForARowWithoutSecond)
{
    TEvent *e = NewEvent(1, "MS");
    TEventPrizeMoney *winner = Row(e, 1, 0, 1000);
    TEventPrizeMoney *runnerUp = Row(e, 2, 2, 600);
    TEventPrizeMoney *semis = Row(e, 3, 4, 300);
    // The winner's row is stored as 1 and 0 but is found by 1 and 1: a missing second position
    // counts as equal to the first. Asking for 1 and 0 literally finds nothing.
    EXPECT_EQ(e->EventPrizeMoneys.FindPosition(1, 1), winner);
    EXPECT_EQ(e->EventPrizeMoneys.FindPosition(1, 0), nullptr);
    EXPECT_EQ(e->EventPrizeMoneys.FindPosition(2, 2), runnerUp);
    EXPECT_EQ(e->EventPrizeMoneys.FindPosition(3, 4), semis);
    // Both ends of a range must match. Position 3 lies within 3 to 4, yet 3 and 3 is not that row.
    EXPECT_EQ(e->EventPrizeMoneys.FindPosition(3, 3), nullptr);
    EXPECT_EQ(e->EventPrizeMoneys.FindPosition(4, 4), nullptr);
}

TEST_F(PrizeMoneyTest, EventRowsSortByPositions)
{
    TEvent *e = NewEvent(1, "MS");
    TEventPrizeMoney *r58 = Row(e, 5, 8);
    TEventPrizeMoney *r1 = Row(e, 1, 0);
    TEventPrizeMoney *r34 = Row(e, 3, 4);
    TEventPrizeMoney *r33 = Row(e, 3, 3);
    e->EventPrizeMoneys.Sort();
    // The first position decides and the second breaks ties, so 3/3 comes before 3/4. The rows
    // were added in another order to make the sort visible.
    EXPECT_EQ(e->EventPrizeMoneys.Raw(), (std::vector<TEventPrizeMoney *>{r1, r33, r34, r58}));
}

TEST_F(PrizeMoneyTest, PlayerTotalsBySingleDoublesAndMixed)
{
    TPlayer *p = NewPlayer(1, "Ann");
    TEvent *singles = Event(1, 1, 2);
    TEvent *doubles = Event(2, 2, 2);
    TEvent *mixed = Event(3, 2, 3);
    // A singles event for gender 3 tells the two rules apart: its amount belongs to singles,
    // because mixed needs the doubles type as well as gender 3.
    TEvent *mixedSingles = Event(4, 1, 3);
    Won(p, singles, 100.10);
    Won(p, doubles, 50.05);
    Won(p, mixed, 20.02);
    Won(p, mixedSingles, 1.01);
    Won(p, nullptr, 7.00); // no event: only in the total
    const TPlayerPrizeMoneyList &rows = p->PlayerPrizeMoneys;
    // Singles is 100.10 + 1.01 = 101.11. The total is 101.11 + 50.05 + 20.02 + 7.00 = 178.18,
    // where the 7.00 without an event appears in none of the three parts.
    EXPECT_EQ(rows.SinglesPrizeMoney(), Currency::FromDouble(101.11));
    EXPECT_EQ(rows.DoublesPrizeMoney(), Currency::FromDouble(50.05));
    EXPECT_EQ(rows.MixedPrizeMoney(), Currency::FromDouble(20.02));
    EXPECT_EQ(rows.Total(), Currency::FromDouble(178.18));
    EXPECT_EQ(rows.FindEvent(doubles), rows.Items(1));
    EXPECT_EQ(rows.FindEvent(NewEvent(9, "none")), nullptr);
    // An empty list must add up to a default Currency.
    EXPECT_EQ(TPlayerPrizeMoneyList().Total(), Currency());
}

TEST_F(PrizeMoneyTest, PlayerRowsSortByEventThenPosition)
{
    TPlayer *p = NewPlayer(1, "Ann");
    // The last argument ranks the events before their names do. This event has 2 and so comes
    // after both events with 1, although its name is b.
    TEvent *second = NewEvent(1, "b", 2);
    TEvent *firstB = NewEvent(2, "B", 1);
    TEvent *firstA = NewEvent(3, "a", 1);
    TPlayerPrizeMoney *s5 = Won(p, second, 0, 5);
    TPlayerPrizeMoney *fb2 = Won(p, firstB, 0, 2);
    TPlayerPrizeMoney *fb1 = Won(p, firstB, 0, 1);
    TPlayerPrizeMoney *fa9 = Won(p, firstA, 0, 9);
    TPlayerPrizeMoney *none = Won(p, nullptr, 0, 3);
    p->PlayerPrizeMoneys.Sort();
    // The row without an event comes first. Next a goes before B, which needs a comparison that
    // ignores case, and the two rows of B follow their positions, 1 then 2.
    EXPECT_EQ(p->PlayerPrizeMoneys.Raw(), (std::vector<TPlayerPrizeMoney *>{none, fa9, fb1, fb2, s5}));
}

TEST_F(PrizeMoneyTest, SettersKeepTheListsInStep)
{
    TPlayer *ann = NewPlayer(1, "Ann");
    TPlayer *bea = NewPlayer(2, "Bea");
    TEvent *e1 = NewEvent(1, "MS");
    TEvent *e2 = NewEvent(2, "WS");
    TPlayerPrizeMoney *won = Won(ann, e1, 10);
    TEventPrizeMoney *row = Row(e1, 1, 0);
    // Each setter has to remove the row from the old owner's list and add it to the new one. Doing
    // just one half would leave the row in two lists or in none.
    won->SetPlayer(bea);
    won->SetEvent(e2);
    row->SetEvent(e2);
    EXPECT_EQ(ann->PlayerPrizeMoneys.Count(), 0);
    EXPECT_EQ(e1->PlayerPrizeMoneys.Count(), 0);
    EXPECT_EQ(e1->EventPrizeMoneys.Count(), 0);
    EXPECT_EQ(bea->PlayerPrizeMoneys.Raw(), std::vector<TPlayerPrizeMoney *>{won});
    EXPECT_EQ(e2->PlayerPrizeMoneys.Raw(), std::vector<TPlayerPrizeMoney *>{won});
    EXPECT_EQ(e2->EventPrizeMoneys.Raw(), std::vector<TEventPrizeMoney *>{row});
}

TEST_F(PrizeMoneyTest, SaveAndDeleteAnnounceThemselves)
{
    QStringList events;
    T.OnSaveEventPrizeMoney = [&](TEventPrizeMoney *) { events << "save row"; };
    T.OnSavePlayerPrizeMoney = [&](TPlayerPrizeMoney *) { events << "save won"; };
    T.OnDeleteEventPrizeMoney = [&](TEventPrizeMoney *r) {
        // The row is already detached when the callback runs, so a handler cannot learn from it
        // which event or player it belonged to.
        EXPECT_EQ(r->Event(), nullptr);
        events << "delete row";
    };
    T.OnDeletePlayerPrizeMoney = [&](TPlayerPrizeMoney *r) {
        EXPECT_EQ(r->Event(), nullptr);
        EXPECT_EQ(r->Player(), nullptr);
        events << "delete won";
    };
    TPlayer *p = NewPlayer(1, "Ann");
    TEvent *e = NewEvent(1, "MS");
    TEventPrizeMoney *row = Row(e, 1, 0);
    TPlayerPrizeMoney *won = Won(p, e, 5);
    row->Save();
    won->Save();
    row->Delete();
    won->Delete();
    // One list records all four callbacks, so this checks their order as well as their number.
    EXPECT_EQ(events, (QStringList{"save row", "save won", "delete row", "delete won"}));
    EXPECT_EQ(T.EventPrizeMoneys->Count(), 0);
    EXPECT_EQ(T.PlayerPrizeMoneys->Count(), 0);
    EXPECT_EQ(e->EventPrizeMoneys.Count(), 0);
    EXPECT_EQ(e->PlayerPrizeMoneys.Count(), 0);
    EXPECT_EQ(p->PlayerPrizeMoneys.Count(), 0);
}

TEST_F(PrizeMoneyTest, DeletingAnEventDeletesItsPrizeMoney)
{
    TPlayer *p = NewPlayer(1, "Ann");
    TEvent *e = NewEvent(1, "MS");
    TEvent *kept = NewEvent(2, "WS");
    Row(e, 1, 0);
    Row(e, 2, 0);
    Won(p, e, 10);
    // A row of the same player for another event. It must survive, which shows that the deletion
    // goes by event and not by player.
    TPlayerPrizeMoney *other = Won(p, kept, 20);
    int rows = 0, won = 0;
    T.OnDeleteEventPrizeMoney = [&](TEventPrizeMoney *) { ++rows; };
    T.OnDeletePlayerPrizeMoney = [&](TPlayerPrizeMoney *) { ++won; };
    // Deleting the event takes its two table rows and the one amount won with it, and each is
    // announced through its own callback. The player's list must lose the amount too.
    e->Delete();
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(won, 1);
    EXPECT_EQ(T.EventPrizeMoneys->Count(), 0);
    EXPECT_EQ(p->PlayerPrizeMoneys.Raw(), std::vector<TPlayerPrizeMoney *>{other});
}

TEST_F(PrizeMoneyTest, MergingAnEventKeepsWhatThePlayersWon)
{
    TPlayer *p = NewPlayer(1, "Ann");
    TEvent *from = NewEvent(1, "MS A");
    TEvent *into = NewEvent(2, "MS");
    // Both events have a row for position 1, with 500 and 800. Moving the table across would leave
    // the target with two rows for the same position.
    Row(from, 1, 0, 500);
    TEventPrizeMoney *table = Row(into, 1, 0, 800);
    TPlayerPrizeMoney *won = Won(p, from, 500, 1);
    std::vector<TPlayerPrizeMoney *> saved;
    int deletedRows = 0, deletedWon = 0;
    T.OnSavePlayerPrizeMoney = [&](TPlayerPrizeMoney *r) { saved.push_back(r); };
    T.OnDeleteEventPrizeMoney = [&](TEventPrizeMoney *) { ++deletedRows; };
    T.OnDeletePlayerPrizeMoney = [&](TPlayerPrizeMoney *) { ++deletedWon; };

    from->MergeTo(into);

    // The merged event is used here just as an address to search for. It must not be read after
    // the merge.
    EXPECT_EQ(T.Events->IndexOf(from), -1);
    EXPECT_EQ(won->Event(), into);
    EXPECT_EQ(into->PlayerPrizeMoneys.Raw(), std::vector<TPlayerPrizeMoney *>{won});
    EXPECT_EQ(p->PlayerPrizeMoneys.Raw(), std::vector<TPlayerPrizeMoney *>{won});
    // The won row now points to another event, so it has to be saved, and exactly once. It is the
    // same object as before, not a copy, and no deletion is announced for it.
    EXPECT_EQ(saved, std::vector<TPlayerPrizeMoney *>{won});
    EXPECT_EQ(deletedWon, 0);
    // The merged event's own table goes with it; the target keeps its own.
    EXPECT_EQ(deletedRows, 1);
    EXPECT_EQ(into->EventPrizeMoneys.Raw(), std::vector<TEventPrizeMoney *>{table});
}

TEST_F(PrizeMoneyTest, DeletingAPlayerDeletesWhatTheyWon)
{
    TPlayer *p = NewPlayer(1, "Ann");
    TEvent *e = NewEvent(1, "MS");
    Won(p, e, 10);
    // One player may have several rows for the same event. Both must go, so the deletion cannot
    // stop at the first one found.
    Won(p, e, 20);
    int deleted = 0;
    T.OnDeletePlayerPrizeMoney = [&](TPlayerPrizeMoney *) { ++deleted; };
    p->Delete();
    EXPECT_EQ(deleted, 2);
    // The event stays, but its list must not keep pointers to the deleted rows.
    EXPECT_EQ(e->PlayerPrizeMoneys.Count(), 0);
    EXPECT_EQ(T.PlayerPrizeMoneys->Count(), 0);
}
