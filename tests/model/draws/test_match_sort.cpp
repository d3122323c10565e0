// The sort orders of the match list: each order's key chain, its direction
// and the ties the quicksort leaves.

#include "model/model_fixture.h"

#include "model/base/list_sort.h"

#include <functional>
#include <random>
#include <string>

namespace {

// Checks the order in which the sorts of TMatchList leave their matches. The large table test
// builds a few matches per row, runs one sort and compares the resulting IDs with a list worked
// out by hand. Further tests cover the choice of a sort through MatchSort, the effect of
// SortAscending, the sequence of equal keys and the signs of single comparers. The last test sorts
// random data twice, once by the list's own method and once by ListQuickSort over the public
// comparers, and wants the same sequence. Matches, draws and courts live in the fixture's
// tournament T, so ClearModel has to run before IDs are used again.
struct SortCase {
    const char *Name;
    // Builds the matches and appends them to the list in insertion order.
    std::function<void(TMatchList &)> Build;
    // Kept apart from Build so that a row can name its sort as a plain call, while Run controls
    // what happens before and after it.
    std::function<void(TMatchList &)> Sort;
    std::vector<int> Expected;
    // Rows that leave this out run with 0. SortTimeMatchOrder changes its key chain with the
    // sport, so its rows for 3 and 13 must set the value.
    unsigned char Sport = 0;
};

} // namespace

class MatchSortTest : public ModelTest {
protected:
    // Takes one row from an empty model back to an empty model. The comparison is an EXPECT and
    // not an ASSERT: a mismatch is reported under the row's name, yet the function goes on to
    // ClearModel, without which the next row would build on leftover matches with the same IDs.
    void Run(const SortCase &c)
    {
        TTournament &t = T;
        // Written for each row, before Build and Sort, so that a 3 or 13 from an earlier row
        // cannot change the key chain of a later one.
        t.Sport = c.Sport;
        TMatchList list;
        c.Build(list);
        c.Sort(list);
        EXPECT_EQ(IDs(list), c.Expected) << c.Name;
        ClearModel();
    }
};

// Each row sets the keys named in its title against each other, so that comparing them in another
// order would give other IDs. Matches are given their IDs with the same aim: where an earlier key
// should decide, the ID order alone would usually be wrong.
TEST_F(MatchSortTest, KeyChains)
{
    // Appends in the order written. In every row below this differs from the expected order, so a
    // sort that leaves the list untouched fails.
    auto add = [](TMatchList &l, std::initializer_list<TMatch *> ms) {
        for (TMatch *m : ms)
            l.Add(m);
    };
    const SortCase cases[] = {
        {"day end: no time first, midnight last in its day",
         [&](TMatchList &l) {
             // A play time of 0:00 counts as the end of its date. Match 2 at 0:00 on day 1
             // therefore follows match 1 at 10:00 on day 1, but still precedes match 4 at 9:00 on
             // day 2. Match 3 has no time and leads, which gives 3, 1, 2, 4.
             TMatch *midnight = NewMatch(2, nullptr);
             midnight->SetPlayTime(At(1, 0, 0));
             TMatch *ten = NewMatch(1, nullptr);
             ten->SetPlayTime(At(1, 10, 0));
             TMatch *none = NewMatch(3, nullptr);
             TMatch *nextDay = NewMatch(4, nullptr);
             nextDay->SetPlayTime(At(2, 9, 0));
             add(l, {midnight, nextDay, ten, none});
         },
         [](TMatchList &l) { l.SortTime(); },
         {3, 1, 2, 4}},
        {"equal time: order-of-play round decides, then court and ID",
         [&](TMatchList &l) {
             TCourt *c1 = NewCourt(1, "1");
             TCourt *c2 = NewCourt(2, "2");
             TMatch *a = NewMatch(10, nullptr); // round 3
             TMatch *b = NewMatch(20, nullptr); // round 2
             TMatch *c = NewMatch(5, nullptr);  // no item: equal in time to both
             for (TMatch *m : {a, b, c})
                 m->SetPlayTime(At(1, 11, 0));
             // The thousands of the planning number give the round: 3005 is round 3, 2001 is round
             // 2. Both matches start at 11:00 on the same court, so without the round the ID would
             // decide and put 10 before 20. The lower round goes first and turns that into 20, 10.
             Schedule(a, 3005, At(1, 0, 0));
             Schedule(b, 2001, At(1, 0, 0));
             a->SetCourt(c2);
             b->SetCourt(c2);
             c->SetCourt(c1);
             add(l, {a, b});
         },
         [](TMatchList &l) { l.SortTime(); },
         {20, 10}},
        {"time ties by court position, not court name; no court last",
         [&](TMatchList &l) {
             // Court "B" is created before court "A" and has the lower ID, so position and name
             // disagree. The two matches on B come first, and the one without a court comes last.
             TCourt *b = NewCourt(1, "B");
             TCourt *a = NewCourt(2, "A");
             TMatch *onA = NewMatch(1, nullptr);
             TMatch *onB = NewMatch(2, nullptr);
             TMatch *none = NewMatch(3, nullptr);
             // Shares court B with match 2 and has no time either, so only the ID is left to
             // separate them: 0 goes before 2, although it is added last.
             TMatch *onB2 = NewMatch(0, nullptr);
             onA->SetCourt(a);
             onB->SetCourt(b);
             onB2->SetCourt(b);
             add(l, {none, onA, onB, onB2});
         },
         [](TMatchList &l) { l.SortTime(); },
         {0, 2, 1, 3}},
        {"time and match order, sport 3: court before match order",
         [&](TMatchList &l) {
             // Match 1 has the lower match order but the later court. In sport 3 the court is
             // compared first, so match 2 on court 1 leads.
             TCourt *first = NewCourt(1, "1");
             TCourt *second = NewCourt(2, "2");
             TMatch *m1 = NewMatch(1, nullptr);
             m1->matchOrder = 1;
             m1->SetCourt(second);
             TMatch *m2 = NewMatch(2, nullptr);
             m2->matchOrder = 2;
             m2->SetCourt(first);
             add(l, {m1, m2});
         },
         [](TMatchList &l) { l.SortTimeMatchOrder(); },
         {2, 1},
         3},
        {"time and match order, other sports: match order before court",
         [&](TMatchList &l) {
             // The same values as in the sport 3 row, now under sport 0: match order 1 beats match
             // order 2 before the court is looked at. The matches are added the other way round,
             // because 1, 2 is now the expected result.
             TCourt *first = NewCourt(1, "1");
             TCourt *second = NewCourt(2, "2");
             TMatch *m1 = NewMatch(1, nullptr);
             m1->matchOrder = 1;
             m1->SetCourt(second);
             TMatch *m2 = NewMatch(2, nullptr);
             m2->matchOrder = 2;
             m2->SetCourt(first);
             add(l, {m2, m1});
         },
         [](TMatchList &l) { l.SortTimeMatchOrder(); },
         {1, 2},
         0},
        {"time and match order, judo: match number before round",
         [&](TMatchList &l) {
             // Number and round point in opposite directions: match 1 has number 2 in round 1,
             // match 2 has number 1 in round 2. Under sport 13 the number decides, giving 2, 1;
             // the next row runs the same pair under sport 0 and expects the reverse.
             TMatch *m1 = NewMatch(1, nullptr);
             m1->matchNr = 2;
             m1->RoundNr = 1;
             TMatch *m2 = NewMatch(2, nullptr);
             m2->matchNr = 1;
             m2->RoundNr = 2;
             add(l, {m1, m2});
         },
         [](TMatchList &l) { l.SortTimeMatchOrder(); },
         {2, 1},
         13},
        {"time and match order, other sports: round before match number",
         [&](TMatchList &l) {
             // Round 1 wins over round 2 here although its match number is the higher one, so 1
             // precedes 2.
             TMatch *m1 = NewMatch(1, nullptr);
             m1->matchNr = 2;
             m1->RoundNr = 1;
             TMatch *m2 = NewMatch(2, nullptr);
             m2->matchNr = 1;
             m2->RoundNr = 2;
             add(l, {m2, m1});
         },
         [](TMatchList &l) { l.SortTimeMatchOrder(); },
         {1, 2},
         0},
        {"time and match order: order of play, then draw",
         [&](TMatchList &l) {
             // Matches without an order-of-play entry go before the scheduled ones, so 3 and 4
             // lead, and between them draw 1 comes before draw 2: 4, 3. The other two belong to
             // the same draw and follow by planning, 1001 before 1002, which gives 2, 1.
             TDraw *d1 = NewDraw(1);
             TDraw *d2 = NewDraw(2);
             TMatch *late = NewMatch(1, d1);
             Schedule(late, 1002, At(1, 0, 0));
             TMatch *early = NewMatch(2, d1);
             Schedule(early, 1001, At(1, 0, 0));
             TMatch *drawTwo = NewMatch(3, d2);
             TMatch *drawOne = NewMatch(4, d1);
             add(l, {late, drawTwo, early, drawOne});
         },
         [](TMatchList &l) { l.SortTimeMatchOrder(); },
         {4, 3, 2, 1}},
        {"match number, then time",
         [&](TMatchList &l) {
             // Match 1 has no time and would lead if time were compared first. Its number 2 puts
             // it behind the two matches numbered 1, which are ordered by time, 9:00 before 12:00.
             TMatch *a = NewMatch(1, nullptr);
             a->matchNr = 2;
             TMatch *b = NewMatch(2, nullptr);
             b->matchNr = 1;
             b->SetPlayTime(At(1, 12, 0));
             TMatch *c = NewMatch(3, nullptr);
             c->matchNr = 1;
             c->SetPlayTime(At(1, 9, 0));
             add(l, {a, b, c});
         },
         [](TMatchList &l) { l.SortMatchNrTime(); },
         {3, 2, 1}},
        {"event order, event name, draw, time",
         [&](TMatchList &l) {
             // The third argument is the event's order. "AA" has order 2 and goes last, though its
             // name would put it before "b". The two events of order 1 are separated by name, "A"
             // before "b", against their IDs 3 and 2.
             TEvent *late = NewEvent(1, "AA", 2);
             TEvent *b = NewEvent(2, "b", 1);
             TEvent *a = NewEvent(3, "A", 1);
             TDraw *dLate = NewDraw(1, "", late);
             TDraw *dB = NewDraw(2, "", b);
             // Draw 4 is created before draw 3, but the matches of draw 3 come first. Inside draw
             // 3 the time decides, 10:00 before 12:00, so the list starts 5, 4, 3.
             TDraw *dA2 = NewDraw(4, "", a);
             TDraw *dA1 = NewDraw(3, "", a);
             TMatch *m1 = NewMatch(1, dLate);
             TMatch *m2 = NewMatch(2, dB);
             TMatch *m3 = NewMatch(3, dA2);
             TMatch *m4 = NewMatch(4, dA1);
             m4->SetPlayTime(At(1, 12, 0));
             TMatch *m5 = NewMatch(5, dA1);
             m5->SetPlayTime(At(1, 10, 0));
             add(l, {m1, m2, m3, m4, m5});
         },
         [](TMatchList &l) { l.SortEventDrawTime(); },
         {5, 4, 3, 2, 1}},
        {"event name includes a differing league name",
         [&](TMatchList &l) {
             // By the event names alone "A" would precede "B". The league name "Z-League" takes
             // part in the compared name and moves match 1 behind match 2.
             TLeague *league = T.Leagues->Add();
             league->Name = "Z-League";
             TEvent *inLeague = NewEvent(1, "A");
             inLeague->SetLeague(league);
             TEvent *plain = NewEvent(2, "B");
             TMatch *m1 = NewMatch(1, NewDraw(1, "", inLeague));
             TMatch *m2 = NewMatch(2, NewDraw(2, "", plain));
             add(l, {m1, m2});
         },
         [](TMatchList &l) { l.SortEventDrawTime(); },
         {2, 1}},
        {"draw name, then event ID, then time",
         [&](TMatchList &l) {
             // The draw name leads: match 3 in draw "A" goes first although its event has the
             // higher ID. With "main" and "Main" taken as the same name, the event ID decides
             // between the other two, event 1 before event 2, so match 2 precedes match 1.
             TEvent *e1 = NewEvent(1, "E1");
             TEvent *e2 = NewEvent(2, "E2");
             TMatch *m1 = NewMatch(1, NewDraw(1, "main", e2));
             TMatch *m2 = NewMatch(2, NewDraw(2, "Main", e1));
             TMatch *m3 = NewMatch(3, NewDraw(3, "A", e2));
             add(l, {m1, m2, m3});
         },
         [](TMatchList &l) { l.SortDrawEventTime(); },
         {3, 2, 1}},
        {"court order, courtless last, then location and time",
         [&](TMatchList &l) {
             // Court 1 is called "Z" and stands in Hall B, court 2 is called "A" and stands in
             // Hall A. Neither name may decide between matches that have a court: 2 on court 1
             // goes before 1 on court 2. Courtless matches follow by location name, Hall A before
             // Hall B, and the one with neither ends the list.
             TLocation *hallB = NewLocation(1, "Hall B");
             TLocation *hallA = NewLocation(2, "Hall A");
             TCourt *c1 = NewCourt(1, "Z", hallB);
             TCourt *c2 = NewCourt(2, "A", hallA);
             TMatch *onC2 = NewMatch(1, nullptr);
             onC2->SetCourt(c2);
             TMatch *onC1 = NewMatch(2, nullptr);
             onC1->SetCourt(c1);
             TMatch *noCourtA = NewMatch(3, nullptr);
             noCourtA->SetLocation(hallA);
             TMatch *noCourtB = NewMatch(4, nullptr);
             noCourtB->SetLocation(hallB);
             TMatch *nothing = NewMatch(5, nullptr);
             add(l, {nothing, noCourtB, noCourtA, onC2, onC1});
         },
         [](TMatchList &l) { l.SortCourt(); },
         {2, 1, 3, 4, 5}},
        {"location name, located before unlocated, then court",
         [&](TMatchList &l) {
             // A match can get its location in three ways, and all of them are used: set on the
             // match (1), through its court (2 and 3) and through its draw (5). Location "A" gives
             // 3, 2 by court, then "b" gives 5, 1 by time, 9:00 before 10:00. Match 4 has no
             // location at all and goes last.
             TLocation *b = NewLocation(1, "b");
             TLocation *a = NewLocation(2, "A");
             TCourt *first = NewCourt(1, "1", a);
             TCourt *second = NewCourt(2, "2", a);
             TMatch *m1 = NewMatch(1, nullptr);
             m1->SetLocation(b);
             TMatch *m2 = NewMatch(2, nullptr);
             m2->SetCourt(second);
             TMatch *m3 = NewMatch(3, nullptr);
             m3->SetCourt(first);
             TMatch *m4 = NewMatch(4, nullptr);
             TDraw *d = NewDraw(5);
             d->Location = b;
             TMatch *m5 = NewMatch(5, d); // the draw's location
             m5->SetPlayTime(At(1, 9, 0));
             m1->SetPlayTime(At(1, 10, 0));
             add(l, {m4, m1, m2, m3, m5});
         },
         [](TMatchList &l) { l.SortLocation(); },
         {3, 2, 5, 1, 4}},
        {"location, then time before court",
         [&](TMatchList &l) {
             // Both matches share one location. Match 1 has the first court but starts at 12:00,
             // match 2 the second court at 10:00; the time is compared before the court, so 2
             // leads.
             TLocation *a = NewLocation(1, "A");
             TCourt *first = NewCourt(1, "1", a);
             TCourt *second = NewCourt(2, "2", a);
             TMatch *m1 = NewMatch(1, nullptr);
             m1->SetCourt(first);
             m1->SetPlayTime(At(1, 12, 0));
             TMatch *m2 = NewMatch(2, nullptr);
             m2->SetCourt(second);
             m2->SetPlayTime(At(1, 10, 0));
             add(l, {m1, m2});
         },
         [](TMatchList &l) { l.SortLocationTime(); },
         {2, 1}},
        {"side 1 caption, then side 2",
         [&](TMatchList &l) {
             // The lower-case "smith" must not be set apart from "Smith": a comparison by
             // character code would put match 2 last. The first name decides instead, Al before
             // Bo. Matches 1 and 3 have the same side 1, so side 2 separates them, "Abel" before
             // "Young".
             TMatch *m1 = NewMatch(1, nullptr);
             m1->Source1 = EntryLine(NewPlayer(1, "Smith", "Bo"));
             m1->Source2 = EntryLine(NewPlayer(2, "Young"));
             TMatch *m2 = NewMatch(2, nullptr);
             m2->Source1 = EntryLine(NewPlayer(3, "smith", "Al"));
             m2->Source2 = EntryLine(NewPlayer(4, "Zed"));
             TMatch *m3 = NewMatch(3, nullptr);
             m3->Source1 = EntryLine(NewPlayer(5, "Smith", "Bo"));
             m3->Source2 = EntryLine(NewPlayer(6, "Abel"));
             add(l, {m1, m2, m3});
         },
         [](TMatchList &l) { l.SortTeam1(); },
         {2, 3, 1}},
        {"side 2 caption follows home and away",
         [&](TMatchList &l) {
             // With home and away reversed, side 2 of match 2 reads Baker, which precedes Young.
             // Sorting by Source2 as stored would compare Zed with Young and give 1, 2.
             TMatch *m1 = NewMatch(1, nullptr);
             m1->Source1 = EntryLine(NewPlayer(1, "Adams"));
             m1->Source2 = EntryLine(NewPlayer(2, "Young"));
             TMatch *m2 = NewMatch(2, nullptr);
             m2->Source1 = EntryLine(NewPlayer(3, "Baker"));
             m2->Source2 = EntryLine(NewPlayer(4, "Zed"));
             m2->ReverseHomeAway = true; // shows Zed first, Baker second
             add(l, {m1, m2});
         },
         [](TMatchList &l) { l.SortTeam2(); },
         {2, 1}},
        {"end time with the day-end rule",
         [&](TMatchList &l) {
             // End times follow the same rule as play times: 0:00 closes its date and comes after
             // 22:00, and a match without an end time goes first.
             TMatch *midnight = NewMatch(1, nullptr);
             midnight->EndTime = At(1, 0, 0);
             TMatch *evening = NewMatch(2, nullptr);
             evening->EndTime = At(1, 22, 0);
             TMatch *none = NewMatch(3, nullptr);
             add(l, {midnight, evening, none});
         },
         [](TMatchList &l) { l.SortEndTime(); },
         {3, 2, 1}},
        {"event, higher stage first, round, match number",
         [&](TMatchList &l) {
             // Inside event E1 the stage with display order 2 goes before the one with display
             // order 1, so matches 3 and 2 precede match 1. Rounds then ascend, 1 before 2. Match
             // 4 belongs to E2 and comes after everything in E1.
             TEvent *e1 = NewEvent(1, "E1");
             TEvent *e2 = NewEvent(2, "E2");
             TStage *main = T.Stages->Add();
             main->SetDisplayOrder(1);
             TStage *qual = T.Stages->Add();
             qual->SetDisplayOrder(2);
             TDraw *mainDraw = NewDraw(1, "", e1);
             mainDraw->Stage = main;
             TDraw *qualDraw = NewDraw(2, "", e1);
             qualDraw->Stage = qual;
             TMatch *m1 = NewMatch(1, mainDraw);
             TMatch *m2 = NewMatch(2, qualDraw);
             m2->RoundNr = 2;
             TMatch *m3 = NewMatch(3, qualDraw);
             m3->RoundNr = 1;
             TMatch *m4 = NewMatch(4, NewDraw(3, "", e2));
             add(l, {m4, m1, m2, m3});
         },
         [](TMatchList &l) { l.SortEventRound(); },
         {3, 2, 1, 4}},
        {"planning highest first, equal planning by ascending ID",
         [&](TMatchList &l) {
             // Planning descends, 2002, 2001, 1001, but the three matches that share 1001 keep
             // ascending IDs: 1, 4, 5. The ID must therefore not be turned round together with the
             // planning.
             add(l, {NewMatch(1, nullptr, 1001), NewMatch(2, nullptr, 2001), NewMatch(3, nullptr, 2002),
                     NewMatch(5, nullptr, 1001), NewMatch(4, nullptr, 1001)});
         },
         [](TMatchList &l) { l.SortPlanning(); },
         {3, 2, 1, 4, 5}},
        {"planning lowest first, then ID",
         [&](TMatchList &l) {
             // The counterpart of the row above: 1001 goes first, and the two matches at 2001
             // follow by ID, 1 before 3.
             add(l, {NewMatch(3, nullptr, 2001), NewMatch(2, nullptr, 1001), NewMatch(1, nullptr, 2001)});
         },
         [](TMatchList &l) { l.SortPlanningAsc(); },
         {2, 1, 3}},
        {"priority, higher first",
         [&](TMatchList &l) {
             TMatch *a = NewMatch(1, nullptr);
             a->SchedulePriority = 5;
             TMatch *b = NewMatch(2, nullptr);
             b->SchedulePriority = 9;
             TMatch *c = NewMatch(3, nullptr);
             c->SchedulePriority = 7;
             add(l, {a, b, c});
         },
         [](TMatchList &l) { l.SortPriority(); },
         {2, 3, 1}},
        {"order-of-play planning, none first",
         [&](TMatchList &l) {
             // Match 3 was never scheduled and leads. The others ascend by their order-of-play
             // planning, 1004 before 2003.
             TMatch *a = NewMatch(1, nullptr);
             Schedule(a, 2003, At(1, 0, 0));
             TMatch *b = NewMatch(2, nullptr);
             Schedule(b, 1004, At(1, 0, 0));
             TMatch *c = NewMatch(3, nullptr);
             add(l, {a, b, c});
         },
         [](TMatchList &l) { l.SortOrderOfPlay(); },
         {3, 2, 1}},
        {"the last scheduled cell is the one of the latest day",
         [&](TMatchList &l) {
             // Match 1 is scheduled twice. The entry for day 3 counts, although the one for day 2
             // was made after it, so its key is 1001 and it precedes 2001. Taking the most recent
             // entry would give 9001 and the opposite order.
             TMatch *a = NewMatch(1, nullptr);
             Schedule(a, 1001, At(3, 0, 0));
             Schedule(a, 9001, At(2, 0, 0));
             TMatch *b = NewMatch(2, nullptr);
             Schedule(b, 2001, At(1, 0, 0));
             add(l, {b, a});
         },
         [](TMatchList &l) { l.SortOrderOfPlay(); },
         {1, 2}},
        {"time, then match order",
         [&](TMatchList &l) {
             // The two matches without a time precede the one at 8:00, and between them match
             // order 1 goes before 3.
             TMatch *a = NewMatch(1, nullptr);
             a->matchOrder = 3;
             TMatch *b = NewMatch(2, nullptr);
             b->matchOrder = 1;
             TMatch *c = NewMatch(3, nullptr);
             c->SetPlayTime(At(1, 8, 0));
             add(l, {c, a, b});
         },
         [](TMatchList &l) { l.SortMatchOrder(); },
         {2, 1, 3}},
        {"play day alone, then court, then time",
         [&](TMatchList &l) {
             // Two notions of a day meet here. The day key uses the plain date, so 0:00 and 15:00
             // on day 1 fall together and the court is compared next. The time key then applies
             // the day-end rule and puts 15:00 before 0:00. Match 4 on the earlier date leads in
             // spite of its later court, giving 4, 3, 2, 1.
             TCourt *first = NewCourt(1, "1");
             TCourt *second = NewCourt(2, "2");
             TMatch *a = NewMatch(1, nullptr);
             a->SetPlayTime(At(1, 9, 0));
             a->SetCourt(second);
             TMatch *b = NewMatch(2, nullptr);
             b->SetPlayTime(At(1, 0, 0)); // midnight: same day by date
             b->SetCourt(first);
             TMatch *c = NewMatch(3, nullptr);
             c->SetPlayTime(At(1, 15, 0));
             c->SetCourt(first);
             TMatch *d = NewMatch(4, nullptr);
             d->SetPlayTime(At(0, 23, 0)); // the day before
             d->SetCourt(second);
             add(l, {a, b, c, d});
         },
         [](TMatchList &l) { l.SortDateCourtTime(); },
         {4, 3, 2, 1}},
        {"round order in a compass draw: sections by key, then round",
         [&](TMatchList &l) {
             // The hundred-thousands of the planning number give the section: 201001 is section 2,
             // 401001 section 4, 101001 section 1, and 3001 belongs to the main part. By the keys
             // 1, 2, 3 the sections come out as 1, 4, 2, which are matches 3, 2, 1 behind match 4.
             TDraw *compass = NewDraw(1, "", nullptr, 5);
             // sections 2, 4, 1 have keys 3, 2, 1 (raw order would be 1, 2, 4);
             // the main-part match goes before the consolation parts
             add(l, {NewMatch(1, compass, 201001), NewMatch(2, compass, 401001), NewMatch(3, compass, 101001),
                     NewMatch(4, compass, 3001)});
             // The round set here must not move its match backwards: the draw part and the section
             // key are compared before the round.
             l.GetMatch(3)->RoundNr = 3;
         },
         [](TMatchList &l) { l.SortRoundNr(); },
         {4, 3, 2, 1}},
        {"round order in a knock-out: draw part, planning block, round, number",
         [&](TMatchList &l) {
             // Row 1 of a knock-out has one cell, so 1001 is the final and 1002 already lies in
             // the play-off part. The main part goes first with round 1 ahead of round 2, then the
             // play-off match, then the consolation match 101001. The two semi-finals follow their
             // match numbers, so 2002 with number 1 precedes 2001 with number 2.
             TDraw *ko = NewDraw(1, "", nullptr, 1);
             TMatch *consolation = NewMatch(1, ko, 101001);
             TMatch *playOff = NewMatch(2, ko, 1002); // beyond 2^0 in row 1
             TMatch *final = NewMatch(3, ko, 1001);
             final->RoundNr = 2;
             TMatch *semi = NewMatch(4, ko, 2001);
             semi->RoundNr = 1;
             semi->matchNr = 2;
             TMatch *semi2 = NewMatch(5, ko, 2002);
             semi2->RoundNr = 1;
             semi2->matchNr = 1;
             add(l, {consolation, playOff, final, semi, semi2});
         },
         [](TMatchList &l) { l.SortRoundNr(); },
         {5, 4, 3, 2, 1}},
        {"round order in a pool: round, number, planning",
         [&](TMatchList &l) {
             // Match 2 has a lower planning number than match 1 but is in round 2, so it goes
             // last. The two round 1 matches have no number to tell them apart and follow their
             // planning, 1002 before 20002.
             TDraw *pool = NewDraw(1, "", nullptr, 2);
             TMatch *a = NewMatch(1, pool, 20002);
             a->RoundNr = 1;
             TMatch *b = NewMatch(2, pool, 1003);
             b->RoundNr = 2;
             TMatch *c = NewMatch(3, pool, 1002);
             c->RoundNr = 1;
             add(l, {b, a, c});
         },
         [](TMatchList &l) { l.SortRoundNr(); },
         {3, 1, 2}},
        {"match numbering with semi-finalist repechage, size 16",
         [&](TMatchList &l) {
             // Main and repechage matches are merged through one number per match. The main rounds
             // give 10, 20, 30, 40 for IDs 1 to 4, the repechage gives 21, 31, 32 for IDs 5 to 7.
             // In ascending order that is 10, 20, 21, 30, 31, 32, 40, or IDs 1, 2, 5, 3, 6, 7, 4.
             TDraw *ko = NewDraw(1, "", nullptr, 1);
             ko->Consolation = 6;
             ko->DrawSize = 16;
             int id = 1;
             // Rows count down towards the final while rounds count up: round 1 is planned at
             // 4001, round 4 at 1001.
             for (int round = 1; round <= 4; ++round) {
                 TMatch *m = NewMatch(id++, ko, (5 - round) * 1000 + 1);
                 m->RoundNr = round; // keys 10, 20, 30, 40
             }
             for (int round = 1; round <= 3; ++round) {
                 TMatch *m = NewMatch(id++, ko, 100000 + round * 1000 + 1);
                 m->RoundNr = round; // keys 21, 31, 32
             }
             // The loops above leave id at 8, so this adds matches 7 down to 1. They are looked up
             // by ID because the loops keep no pointers.
             for (int i = id - 1; i >= 1; --i)
                 l.Add(T.Matches->ItemByID(i));
         },
         [](TMatchList &l) { l.SortInitMatchNr(); },
         {1, 2, 5, 3, 6, 7, 4}},
        {"match numbering with all-rounds repechage",
         [&](TMatchList &l) {
             // Round 9 of this repechage gets the key 9 and not one in the tens, so match 4 sorts
             // ahead of main round 2 with its 20. The rest follow as 20, 21, 31.
             TDraw *ko = NewDraw(1, "", nullptr, 1);
             ko->Consolation = 7;
             TMatch *main2 = NewMatch(1, ko, 3001);
             main2->RoundNr = 2; // 20
             TMatch *cons1 = NewMatch(2, ko, 101001);
             cons1->RoundNr = 1; // 21
             TMatch *cons3 = NewMatch(3, ko, 103001);
             cons3->RoundNr = 3; // 31
             TMatch *cons9 = NewMatch(4, ko, 109001);
             cons9->RoundNr = 9; // 9
             add(l, {cons3, cons1, main2, cons9});
         },
         [](TMatchList &l) { l.SortInitMatchNr(); },
         {4, 1, 2, 3}},
        {"match numbering: higher elimination section first within a round",
         [&](TMatchList &l) {
             TDraw *ko = NewDraw(1, "", nullptr, 1);
             // round 2 of planning 2001..2004: sections (q - 1) div 4 = 0
             // round 1 of planning 1001..1008: sections (q - 1) div 2
             TMatch *low = NewMatch(1, ko, 1001);
             TMatch *high = NewMatch(2, ko, 1007);
             TMatch *mid = NewMatch(3, ko, 1004);
             for (TMatch *m : {low, high, mid})
                 m->RoundNr = 1;
             // The digits below the thousands give q, and for round 1 the section is (q - 1) div
             // 2: 1001 gives 0, 1007 gives 3, 1004 gives 1. The highest section is numbered first,
             // so the IDs come out as 2, 3, 1.
             add(l, {low, mid, high});
         },
         [](TMatchList &l) { l.SortInitMatchNr(); },
         {2, 3, 1}},
    };
    for (const SortCase &c : cases)
        Run(c);
}

// Sort() has to pick the order named by MatchSort. The two matches are given opposing keys: b is
// earlier, on the lower court and in the draw "A", while a has the lower number, the lower event
// name, the lower side 1 and the earlier end time. The result 1, 2 or 2, 1 thus tells which group
// of keys was used.
TEST_F(MatchSortTest, SortDispatchesOnMatchSort)
{
    // Four matches whose order differs under each key.
    TCourt *c1 = NewCourt(1, "1");
    TCourt *c2 = NewCourt(2, "2");
    TMatch *a = NewMatch(1, NewDraw(1, "Z", NewEvent(2, "E")));
    // Event "F" has the lower ID, so the event order expected below, 1 before 2, can come only
    // from the name.
    TMatch *b = NewMatch(2, NewDraw(2, "A", NewEvent(1, "F")));
    a->SetPlayTime(At(1, 12, 0));
    b->SetPlayTime(At(1, 10, 0));
    a->EndTime = At(1, 11, 0);
    b->EndTime = At(1, 13, 0);
    a->matchNr = 1;
    b->matchNr = 2;
    a->SetCourt(c2);
    b->SetCourt(c1);
    a->Source1 = EntryLine(NewPlayer(1, "A"));
    b->Source1 = EntryLine(NewPlayer(2, "B"));
    a->Source2 = EntryLine(NewPlayer(3, "Z"));
    b->Source2 = EntryLine(NewPlayer(4, "Y"));
    struct Case {
        // The table also holds a value cast from 42. It must still sort, and the result expected
        // for it is that of msTime, not the insertion order 1, 2.
        TMatchSort Sort;
        std::vector<int> Expected;
    } cases[] = {
        {msTime, {2, 1}},
        {msTimeMatchOrder, {2, 1}},
        {msMatchNrTime, {1, 2}},
        {msEventDrawTime, {1, 2}},
        {msDrawEventTime, {2, 1}},
        {msCourt, {2, 1}},
        {msLocation, {2, 1}},
        {msTeam1, {1, 2}},
        {msTeam2, {2, 1}},
        {msEndtime, {1, 2}},
        {static_cast<TMatchSort>(42), {2, 1}},
    };
    // A new list per value starts again from 1, 2, so no result is carried over from the sort
    // before it.
    for (const Case &c : cases) {
        TMatchList list;
        list.Add(a);
        list.Add(b);
        list.MatchSort = c.Sort;
        list.Sort();
        EXPECT_EQ(IDs(list), c.Expected) << int(c.Sort);
    }
}

// Runs each sort in both directions over the same six matches. Where the direction is honoured,
// the descending result must be the exact mirror image, which works only if the key chain leaves
// no ties. The four sorts marked false have to ignore SortAscending and give the same list twice.
TEST_F(MatchSortTest, DescendingReversesOnlyTheOrdersThatHonourIt)
{
    // Distinct keys everywhere, so every order is total.
    TLocation *l1 = NewLocation(1, "L1");
    TLocation *l2 = NewLocation(2, "L2");
    // Court 2 stands in the first location, courts 1 and 3 in the second, so sorting by court and
    // sorting by location do not give the same sequence.
    std::vector<TCourt *> courts = {NewCourt(1, "1", l2), NewCourt(2, "2", l1), NewCourt(3, "3", l2)};
    std::vector<TMatch *> matches;
    for (int i = 0; i < 6; ++i) {
        // The event orders come out as 0, 2, 4, 1, 3, 0. The first and last event share 0 and are
        // separated by their names, "F" and "A".
        TEvent *e = NewEvent(i + 1, QString(QChar(u'F' - i)), (i * 7) % 5);
        // Multiplying by 5 and taking the remainder by 6 visits every value once, so the draws are
        // named A, F, E, D, C, B without repetition. The round numbers and the side 1 names below
        // use the same step.
        TDraw *d = NewDraw(i + 1, QString(QChar(u'A' + (i * 5) % 6)), e, 1);
        TMatch *m = NewMatch(10 + i, d, 1000 * (i % 3 + 1) + i + 1);
        m->SetPlayTime(At(1 + i % 2, 8 + (i * 5) % 7, 0));
        // The remainder is 0 or 3, so three matches end at 9:00 and three at 12:00. SortEndTime
        // can be mirrored only because its later keys separate them.
        m->EndTime = At(1, 9 + (i * 3) % 6, 0);
        m->matchNr = (i * 4) % 7;
        m->matchOrder = (i * 2) % 7;
        m->RoundNr = (i * 5) % 6;
        m->SchedulePriority = i % 2; // ties: the order must not depend on direction
        m->SetCourt(courts[static_cast<size_t>(i % 3)]);
        m->Source1 = EntryLine(NewPlayer(100 + i, QString(QChar(u'P' + (i * 5) % 6))));
        m->Source2 = EntryLine(NewPlayer(200 + i, QString(QChar(u'P' + (i * 7) % 6))));
        matches.push_back(m);
    }
    using Sorter = void (TMatchList::*)();
    struct Case {
        const char *Name;
        Sorter Sort;
        bool Reverses;
    } cases[] = {
        {"SortTime", &TMatchList::SortTime, true},
        {"SortTimeMatchOrder", &TMatchList::SortTimeMatchOrder, true},
        {"SortMatchNrTime", &TMatchList::SortMatchNrTime, true},
        {"SortEventDrawTime", &TMatchList::SortEventDrawTime, true},
        {"SortDrawEventTime", &TMatchList::SortDrawEventTime, true},
        {"SortCourt", &TMatchList::SortCourt, true},
        {"SortLocation", &TMatchList::SortLocation, true},
        {"SortLocationTime", &TMatchList::SortLocationTime, true},
        {"SortTeam1", &TMatchList::SortTeam1, true},
        {"SortTeam2", &TMatchList::SortTeam2, true},
        {"SortEndTime", &TMatchList::SortEndTime, true},
        {"SortEventRound", &TMatchList::SortEventRound, true},
        {"SortPlanning", &TMatchList::SortPlanning, true},
        {"SortPlanningAsc", &TMatchList::SortPlanningAsc, true},
        {"SortRoundNr", &TMatchList::SortRoundNr, true},
        {"SortInitMatchNr", &TMatchList::SortInitMatchNr, true},
        {"SortPriority", &TMatchList::SortPriority, false},
        {"SortOrderOfPlay", &TMatchList::SortOrderOfPlay, false},
        {"SortMatchOrder", &TMatchList::SortMatchOrder, false},
        {"SortDateCourtTime", &TMatchList::SortDateCourtTime, false},
    };
    // Both lists are filled in the same sequence. For the sorts that ignore the direction this
    // matters, because the quicksort leaves ties depending on where the items stood at the start.
    for (const Case &c : cases) {
        TMatchList up, down;
        for (TMatch *m : matches) {
            up.Add(m);
            down.Add(m);
        }
        down.SortAscending = false;
        (up.*c.Sort)();
        (down.*c.Sort)();
        // The ascending run serves as the reference. What this test checks is the relation between
        // the two directions; the orders themselves are fixed by the table test.
        std::vector<int> expected = IDs(up);
        if (c.Reverses)
            std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(IDs(down), expected) << c.Name;
    }
}

// Pins the sequence of equal items, which a stable sort would leave as 1, 2, 3. The rows fit a
// walk that swaps equal items from both ends towards the pivot: five items become 5, 4, 3, 2, 1,
// and then the outer pairs 5, 4 and 2, 1 are swapped once more, giving 4, 5, 3, 1, 2.
TEST_F(MatchSortTest, QuicksortLeavesTiesInItsOwnOrder)
{
    // Equal keys: the pivot walk of the list's quicksort decides.
    struct Case {
        int Count;
        std::vector<int> Expected;
    } cases[] = {
        {2, {2, 1}},
        {3, {3, 2, 1}},
        {5, {4, 5, 3, 1, 2}},
    };
    for (const Case &c : cases) {
        TMatchList list;
        for (int i = 1; i <= c.Count; ++i)
            list.Add(NewMatch(i, nullptr));
        list.SortPriority();
        EXPECT_EQ(IDs(list), c.Expected) << c.Count;
        // Each count numbers its matches from 1 again, so the model has to be emptied first.
        ClearModel();
    }
}

// Calls the comparers directly. A positive result means that the first match goes after the
// second. The list stays empty throughout, which shows that the comparers work on their two
// arguments and not on the list's items.
TEST_F(MatchSortTest, SingleKeyComparers)
{
    TMatchList list;
    TMatch *midnight = NewMatch(1, nullptr);
    midnight->SetPlayTime(At(1, 0, 0));
    TMatch *ten = NewMatch(2, nullptr);
    ten->SetPlayTime(At(1, 10, 0));
    TMatch *none = NewMatch(3, nullptr);
    // Midnight of day 1 ranks after 10:00 of the same date, and a match without a time ranks
    // before both.
    EXPECT_GT(list.CompareTime(midnight, ten), 0);
    EXPECT_LT(list.CompareTime(none, ten), 0);
    EXPECT_EQ(list.CompareTime(ten, ten), 0);

    // Rounds 3 and 2 on the same time; without an item on either side the
    // time comparison says equal.
    TMatch *r3 = NewMatch(4, nullptr);
    TMatch *r2 = NewMatch(5, nullptr);
    TMatch *plain = NewMatch(6, nullptr);
    for (TMatch *m : {r3, r2, plain})
        m->SetPlayTime(At(2, 11, 0));
    Schedule(r3, 3005, At(2, 0, 0));
    Schedule(r2, 2001, At(2, 0, 0));
    EXPECT_GT(list.CompareTime(r3, r2), 0);
    // Equality in time does not carry over from pair to pair: r3 ties with plain, and plain ties
    // with r2, yet r3 goes after r2. In a list that mixes such matches, the result depends on
    // which pairs the quicksort happens to compare.
    EXPECT_EQ(list.CompareTime(r3, plain), 0);

    TCourt *court = NewCourt(1, "1");
    r3->SetCourt(court);
    // Having a court ranks before having none, and two matches without a court tie.
    EXPECT_LT(list.CompareCourt(r3, r2), 0);
    EXPECT_EQ(list.CompareCourt(plain, r2), 0);
    r2->SchedulePriority = 4;
    // The match with the higher priority goes first, so r3 ranks after r2.
    EXPECT_GT(list.ComparePriority(r3, r2), 0);
    EXPECT_EQ(list.CompareOrderOfPlay(r3, r2), 1);
}

// The sorts read their keys once per sort; the order must be the one the
// quicksort gives with the public comparers on the matches themselves.
TEST_F(MatchSortTest, CachedKeysGiveTheComparersOrder)
{
    // The fixed seed makes every run sort the same data. The C++ standard defines the number
    // sequence of mt19937, and taking a remainder avoids the distribution classes, whose results
    // may differ between libraries.
    std::mt19937 rng(7);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<TLocation *> locations = {NewLocation(1, "b"), NewLocation(2, "A"), NewLocation(3, "B")};
    std::vector<TCourt *> courts;
    for (int i = 0; i < 6; ++i)
        courts.push_back(NewCourt(i + 1, QString::number(i), locations[static_cast<size_t>(i % 3)]));
    std::vector<TDraw *> draws;
    // Ties are wanted here: draw IDs 1 and 2 are given out twice, event names differ in case only,
    // and the event orders repeat after three.
    for (int i = 0; i < 6; ++i)
        draws.push_back(NewDraw(i % 4 + 1, "", NewEvent(i + 1, i % 2 ? "x" : "X", i % 3)));
    TMatchList source;
    for (int i = 0; i < 300; ++i) {
        // 300 matches share 40 possible IDs, so even the ID at the end of a chain cannot separate
        // all of them, and the quicksort's treatment of ties becomes part of the result.
        TMatch *m = NewMatch(pick(40), draws[static_cast<size_t>(pick(6))]);
        // Four in five matches get a time, at 0:00, 0:15, 4:00, 4:15, 8:00 or 8:15 on one of two
        // days. Few values mean many ties, and 0:00 brings in the day-end rule.
        if (pick(5))
            m->SetPlayTime(At(1 + pick(2), pick(3) * 4, 15 * pick(2)));
        // Covers the sources of a location: two thirds get a court, half of the others a location
        // of their own, and the rest have neither.
        if (pick(3))
            m->SetCourt(courts[static_cast<size_t>(pick(6))]);
        else if (pick(2))
            m->SetLocation(locations[static_cast<size_t>(pick(3))]);
        // Only about one in four is scheduled, so matches of equal time meet both with and without
        // an order-of-play entry.
        if (pick(4) == 0)
            Schedule(m, (1 + pick(3)) * 1000 + pick(6), At(1 + pick(2), 0, 0));
        m->matchNr = pick(5);
        m->matchOrder = pick(4);
        m->RoundNr = pick(3);
        source.Add(m);
    }
    using Sorter = void (TMatchList::*)();
    using Key = int (TMatchList::*)(const TMatch *, const TMatch *) const;
    struct Case {
        const char *Name;
        Sorter Sort;
        // The chain in order of precedence. A key is consulted only if all the keys before it
        // returned 0.
        std::vector<Key> Keys;
        unsigned char Sport = 0;
    } cases[] = {
        {"SortTime",
         &TMatchList::SortTime,
         {&TMatchList::CompareTime, &TMatchList::CompareCourt, &TMatchList::CompareID}},
        {"SortCourt",
         &TMatchList::SortCourt,
         {&TMatchList::CompareCourt, &TMatchList::CompareLocation, &TMatchList::CompareTime,
          &TMatchList::CompareOrderOfPlay, &TMatchList::CompareMatchOrder, &TMatchList::CompareID}},
        {"SortLocationTime",
         &TMatchList::SortLocationTime,
         {&TMatchList::CompareLocation, &TMatchList::CompareTime, &TMatchList::CompareCourt,
          &TMatchList::CompareMatchOrder, &TMatchList::CompareID}},
        {"SortEventDrawTime",
         &TMatchList::SortEventDrawTime,
         {&TMatchList::CompareEventOrder, &TMatchList::CompareEventName, &TMatchList::CompareDraw,
          &TMatchList::CompareTime, &TMatchList::CompareMatchNr, &TMatchList::CompareCourt, &TMatchList::CompareID}},
        {"SortTimeMatchOrder",
         &TMatchList::SortTimeMatchOrder,
         {&TMatchList::CompareTime, &TMatchList::CompareOrderOfPlay, &TMatchList::CompareMatchOrder,
          &TMatchList::CompareCourt, &TMatchList::CompareDraw, &TMatchList::CompareRoundNr, &TMatchList::CompareMatchNr,
          &TMatchList::CompareID}},
        {"SortTimeMatchOrder, sport 3",
         &TMatchList::SortTimeMatchOrder,
         {&TMatchList::CompareTime, &TMatchList::CompareOrderOfPlay, &TMatchList::CompareCourt,
          &TMatchList::CompareMatchOrder, &TMatchList::CompareCourt, &TMatchList::CompareDraw,
          &TMatchList::CompareRoundNr, &TMatchList::CompareMatchNr, &TMatchList::CompareID},
         3},
        {"SortMatchOrder", &TMatchList::SortMatchOrder, {&TMatchList::CompareTime, &TMatchList::CompareMatchOrder}},
    };
    for (const Case &c : cases) {
        T.Sport = c.Sport;
        // Both copies start from the same sequence. Otherwise ties could come out differently even
        // with identical comparisons.
        TMatchList sorted(source), expected(source);
        (sorted.*c.Sort)();
        // Rebuilds the chain from the public comparers and runs it through the same quicksort.
        // Another algorithm would not do as a reference, since it would compare other pairs and
        // leave ties in another order.
        ListQuickSort(expected, [&](const TMatch *a, const TMatch *b) {
            for (Key k : c.Keys)
                if (int r = (expected.*k)(a, b))
                    return r;
            return 0;
        });
        // Compares the items themselves and not their IDs: with repeated IDs, two different
        // sequences could look the same.
        EXPECT_EQ(sorted.Raw(), expected.Raw()) << c.Name;
    }
}
