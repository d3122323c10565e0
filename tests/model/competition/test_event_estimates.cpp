// The event's match estimate, its settings' comma text and the final
// positions of its entries over its draws.

#include "model/draw_fixture.h"

#include "model/competition/event_settings.h"
#include "model/draws/draw_final_position.h"
#include "model/draws/draw_generator.h"
#include "model/draws/draw_setting.h"
#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/score_statuses.h"
#include "model/vocabulary/winners.h"

#include <functional>
#include <utility>

namespace {

// Checks three calculations of an event against worked expectations: the matches and duration
// estimated from its settings, the comma text those settings are written to and read from, and the
// places its entries take from played draws. The estimate needs only settings and an entry count,
// so no draw is generated for it. For the places, a test generates a draw, sets results match by
// match in playing order and only then calls CalculateFinalPositions, which writes a position
// range to the entries and fills a list with the placed ones. The fixture keeps one event and
// numbers its entries.
class EventEstimateTest : public DrawTest {
protected:
    // The event is made on the first call and then kept, so the entries and assertions of a test
    // share one record. ClearModel does not reset the kept pointer, so a test that empties the
    // model must not ask for the event again afterwards.
    TEvent *Event()
    {
        if (!FEvent) {
            FEvent = NewEvent(1, QStringLiteral("Women -57 kg"));
            FEvent->CheckStages();
        }
        return FEvent;
    }
    // n complete entries of the event.
    std::vector<TEntry *> AddEntries(int n)
    {
        std::vector<TEntry *> entries;
        for (int i = 0; i < n; ++i) {
            // The counter runs on between calls, so a second AddEntries in the same test cannot
            // repeat an ID. The first entry gets 101, and its player carries the same number.
            const int id = ++FLastEntry;
            TEntry *e = T.Entries->Add();
            e->ID = id;
            e->SetPlayer1(NewPlayer(id, QStringLiteral("Player %1").arg(id)));
            e->SetEvent(Event());
            // The returned order is the order of creation. The knock-out tests lean on it: the
            // entries fill the draw's lines from the top, skipping the byes, so without byes line
            // n holds entries[n - 1].
            entries.push_back(e);
        }
        return entries;
    }

private:
    TEvent *FEvent = nullptr;
    int FLastEntry = 100;
};

// One row of the estimate table. Plan changes a freshly made TEventSettings, so a row needs to
// state only what differs from the defaults; the last three numbers are the expected counts.
struct TEstimateCase {
    const char *Name;
    int Entries;
    // A percentage of the entries, not a number of them: 10 with 20 entries leaves 18, hence 17
    // knock-out matches.
    int WithDrawals;
    std::function<void(TEventSettings &)> Plan;
    int Main, Consolation, Qualification;
};

} // namespace

TEST_F(EventEstimateTest, NullSettingsClearTheCountsAndKeepTheDuration)
{
    // The counts start above zero so that the zeros below can only come from the call. Duration
    // starts at 55 and has to survive it, because without settings no new duration is worked out.
    Event()->TotalMatches = Event()->NumMainDrawMatches = 7;
    Event()->NumQualificationMatches = Event()->NumConsolationMatches = 3;
    Event()->Duration = 55;
    Event()->CalculateMatches(nullptr);
    EXPECT_EQ(Event()->TotalMatches, 0);
    EXPECT_EQ(Event()->NumMainDrawMatches, 0);
    EXPECT_EQ(Event()->NumQualificationMatches, 0);
    EXPECT_EQ(Event()->NumConsolationMatches, 0);
    EXPECT_EQ(Event()->Duration, 55);
}

TEST_F(EventEstimateTest, MatchesByDrawTypeConsolationAndQualifying)
{
    auto ko = [](int size, int consolation = 0) {
        // The inner lambda captures by value because it runs long after ko has returned;
        // references to size and consolation would dangle by then.
        return [=](TEventSettings &s) {
            s.MainDrawType = 1;
            s.MainDrawSize = size;
            s.Consolation = consolation;
        };
    };
    auto type = [](int drawType, int size) {
        return [=](TEventSettings &s) {
            s.MainDrawType = drawType;
            s.MainDrawSize = size;
        };
    };
    // A knock-out of n entries takes n - 1 matches, whatever its size. Withdrawals come off first
    // and a fraction is rounded up: 12% of 20 leaves 17.6, so 18 entries and 17 matches. A pool of
    // n has n * (n - 1) / 2 matches per round of play: 6 entries twice make 2 * 15 = 30. All
    // places of 16 is 8 matches in each of 4 rounds, 32. In the repechage names, e is the number
    // of empty lines: 32 - 2 = 30 and 32 - 28 = 4.
    const std::vector<TEstimateCase> cases = {
        {"knock-out 32 of 20", 20, 0, ko(32, ConsolationTypeFirstRound), 19, 3, 0},
        {"10% withdraw", 20, 10, ko(32), 17, 0, 0},
        {"12% withdraw: ceiling of 17.6", 20, 12, ko(32), 17, 0, 0},
        {"50% withdraw", 20, 50, ko(32), 9, 0, 0},
        {"40% of 25 in whole numbers", 25, 40, ko(32), 14, 0, 0},
        {"double pool of 6", 6, 0, type(4, 8), 30, 0, 0},
        {"pool thrice of 5", 5, 0, type(8, 8), 30, 0, 0},
        {"pool four times of 5", 5, 0, type(9, 8), 40, 0, 0},
        {"pools of 4", 4, 0,
         [](TEventSettings &s) {
             // Here the settings decide and not the entries: three pools of 4 have 3 * 6 = 18
             // matches, although the event holds 4 entries.
             s.MainDrawType = 2;
             s.MainDrawSize = 4;
             s.NumMainDraws = 3;
         },
         18, 0, 0},
        {"all places of 16", 16, 0, type(3, 16), 32, 0, 0},
        {"compass", 3, 0, type(5, 16), 32, 0, 0},
        {"match play", 3, 0, type(7, 16), 24, 0, 0},
        {"unknown type", 3, 0, type(11, 16), 0, 0, 0},
        {"one entry", 1, 0, ko(8), 0, 0, 0},
        {"play-off replaces", 20, 0,
         [](TEventSettings &s) {
             // The draw type is left at its default, the knock-out, which would give 19 matches
             // for 20 entries. With a play-off size set, the expected count is 3 in place of those
             // 19, not on top of them.
             s.MainDrawSize = 32;
             s.PlayOffSize = 8;
         },
         3, 0, 0},
        {"first match consolation", 16, 0, ko(16, ConsolationTypeFirstMatch), 15, 7, 0},
        {"full feed-in", 32, 0, ko(32, ConsolationTypeFullFeedIn), 31, 27, 0},
        {"triple plate", 16, 0, ko(16, ConsolationTypeTriplePlate), 15, 13, 0},
        {"repechage of the semi-finalists", 30, 0, ko(32, ConsolationTypeRepechageSemiFinalists), 29, 12, 0},
        {"repechage of all rounds, e = 30", 2, 0, ko(32, ConsolationTypeRepechageAllRounds), 1, 28, 0},
        {"repechage of all rounds, e = 4", 28, 0, ko(32, ConsolationTypeRepechageAllRounds), 27, 24, 0},
        {"too few for a consolation", 10, 0, ko(32, ConsolationTypeFirstRound), 9, 0, 0},
        {"qualifying knock-outs of 1, 1, 0", 7, 0,
         [](TEventSettings &s) {
             // With qualifying, the main count in these rows is NumQualifications * NumLinks - 1,
             // here 3 * 1 - 1 = 2. Qualifying draws with one entry or none have nothing to play,
             // so they add 0.
             s.MainDrawSize = 8;
             s.NumQualifications = 3;
             s.QualificationType = 1;
             s.NumLinks = 1;
         },
         2, 0, 0},
        {"qualifying knock-outs of 3, 2, 2", 12, 0,
         [](TEventSettings &s) {
             // Two links from each of three draws give 3 * 2 - 1 = 5 main matches. The qualifying
             // knock-outs of 3, 2 and 2 entries need 2 + 1 + 1 = 4.
             s.MainDrawSize = 8;
             s.NumQualifications = 3;
             s.QualificationType = 1;
             s.NumLinks = 2;
         },
         5, 0, 4},
        {"qualifying pools of 4 and 3", 7, 0,
         [](TEventSettings &s) {
             // All 7 entries play in the pools: 6 matches in the pool of 4 and 3 in the pool of 3,
             // together 9. NumLinks keeps its default of 1, so two winners leave a single main
             // match.
             s.MainDrawSize = 4;
             s.NumQualifications = 2;
             s.QualificationSize = 4;
             s.QualificationType = 2;
         },
         1, 0, 9},
        {"qualifying down to 4", 12, 0,
         [](TEventSettings &s) {
             // Qualifying stops once 4 entries are left and each match removes one, so 12 entries
             // need 12 - 4 = 8 matches. One draw with one link gives 1 - 1 = 0 for the main draw.
             s.MainDrawSize = 16;
             s.NumQualifications = 1;
             s.QualificationType = 6;
             s.QualificationEndSize = 4;
         },
         0, 0, 8},
    };
    for (const TEstimateCase &c : cases) {
        // Each row starts from an emptied model, which lets event ID 1 and the player IDs from
        // 1000 be used again. The event is made locally, since the fixture's kept pointer would
        // not follow the clearing.
        ClearModel();
        // Written for every row, so that a row with 0 undoes the percentage of the row before.
        T.JudoCalculationWithDrawals = c.WithDrawals;
        TEvent *event = NewEvent(1, QStringLiteral("E"));
        for (int i = 0; i < c.Entries; ++i) {
            TEntry *e = T.Entries->Add();
            e->SetPlayer1(NewPlayer(1000 + i, QStringLiteral("P")));
            e->SetEvent(event);
        }
        TEventSettings s;
        c.Plan(s);
        event->CalculateMatches(&s);
        EXPECT_EQ(event->NumMainDrawMatches, c.Main) << c.Name;
        EXPECT_EQ(event->NumConsolationMatches, c.Consolation) << c.Name;
        EXPECT_EQ(event->NumQualificationMatches, c.Qualification) << c.Name;
        EXPECT_EQ(event->TotalMatches, c.Main + c.Consolation + c.Qualification) << c.Name;
    }
}

TEST_F(EventEstimateTest, DurationAddsTheBreaksBetweenTheMatches)
{
    AddEntries(11);
    Event()->ContestTime = 4;
    TEventSettings s;
    s.MainDrawSize = 16;
    s.MatchBreak = 90;
    Event()->CalculateMatches(&s);
    EXPECT_EQ(Event()->TotalMatches, 10);
    // Ten matches have nine breaks between them. The break is in seconds and is summed before the
    // division: 9 * 90 = 810 seconds, in whole minutes 13. With 10 * 4 minutes of contest time
    // that makes 53; rounding each break on its own would give only 9 + 40.
    EXPECT_EQ(Event()->Duration, 9 * 90 / 60 + 40);
    ClearModel();
}

// ---------------------------------------------------------------------------
// Settings text

TEST(EventSettings, CommaTextDefaultsAndRoundTrip)
{
    TEventSettings s;
    // The text has eight fields in a fixed order: main draw type, its size, consolation, play-off
    // size, consolation play-off size, qualification type, number of qualifications and
    // qualification size. The values set below differ enough to show a swapped pair.
    EXPECT_EQ(s.CommaText(), QStringLiteral("1,32,0,0,0,0,0,8"));
    EXPECT_EQ(s.NumLinks, 1);
    EXPECT_EQ(s.PreQualificationSize, 4);
    EXPECT_EQ(s.MainDrawPosition, 1);
    EXPECT_TRUE(s.SetupLinks);
    EXPECT_EQ(s.Draws().Count(), 0);

    s.MainDrawType = 2;
    s.MainDrawSize = 16;
    s.Consolation = 6;
    s.PlayOffSize = 4;
    s.ConsolationPlayOffSize = 2;
    s.QualificationType = 1;
    s.NumQualifications = 3;
    s.QualificationSize = 5;
    const QString text = s.CommaText();
    EXPECT_EQ(text, QStringLiteral("2,16,6,4,2,1,3,5"));
    TEventSettings back;
    back.SetCommaText(text);
    EXPECT_EQ(back.CommaText(), text);
    // NumLinks has no field in the text, so reading has to work it out. It ends up at 2 here,
    // although a new object starts with 1.
    EXPECT_EQ(back.NumLinks, 2);
}

TEST(EventSettings, WritingTheCommaText)
{
    struct TCase {
        const char *Text;
        const char *Read;
        int NumLinks;
    };
    // Missing or unreadable fields fall back to 1 for the type, 32 for the size and 0 for the
    // rest; the last field becomes 0 too, not the constructor's 8. Blanks separate fields as
    // commas do, and quotes are dropped. Nine qualifications for a main draw of 16 give one link
    // each, eight give two.
    const TCase cases[] = {
        {"1,16", "1,16,0,0,0,0,0,0", 2},
        {"", "1,32,0,0,0,0,0,0", 2},
        {"1,16,0,0,0,1,9,4", "1,16,0,0,0,1,9,4", 1},
        {"1,16,0,0,0,1,8,4", "1,16,0,0,0,1,8,4", 2},
        {"x,,3", "1,32,3,0,0,0,0,0", 2},
        {"2 8 \"1\"", "2,8,1,0,0,0,0,0", 2},
        {"4,16,", "4,16,0,0,0,0,0,0", 2},
    };
    for (const TCase &c : cases) {
        TEventSettings s;
        s.MatchBreak = 30;
        // A value that no row expects, so a reader that left NumLinks alone would fail. MatchBreak
        // is not part of the text either, but has to stay as it was.
        s.NumLinks = 7;
        s.SetCommaText(QString::fromUtf8(c.Text));
        EXPECT_EQ(s.CommaText(), QString::fromUtf8(c.Read)) << c.Text;
        EXPECT_EQ(s.NumLinks, c.NumLinks) << c.Text;
        EXPECT_EQ(s.MatchBreak, 30) << c.Text;
    }
}

// ---------------------------------------------------------------------------
// Final positions

TEST(EventFinalPositions, ApplyPositionRangeKeepsABetterOrNarrowerRange)
{
    // A new entry has no range yet, so the first one offered is taken. After that a range replaces
    // the old one only if it is better: 1-2 and 2-2 displace 3-4, while 5-8 does not. 1-8 is
    // refused as well, for although it starts lower it ends higher than 3-4.
    TEntry e;
    TEvent::ApplyPositionRange(&e, 5, 8);
    EXPECT_EQ(std::make_pair(e.Position1, e.Position2), std::make_pair(5, 8));
    e.Position1 = 3;
    e.Position2 = 4;
    TEvent::ApplyPositionRange(&e, 1, 2);
    EXPECT_EQ(std::make_pair(e.Position1, e.Position2), std::make_pair(1, 2));
    e.Position1 = 3;
    e.Position2 = 4;
    TEvent::ApplyPositionRange(&e, 5, 8);
    EXPECT_EQ(std::make_pair(e.Position1, e.Position2), std::make_pair(3, 4));
    TEvent::ApplyPositionRange(&e, 1, 8);
    EXPECT_EQ(std::make_pair(e.Position1, e.Position2), std::make_pair(3, 4));
    TEvent::ApplyPositionRange(&e, 2, 2);
    EXPECT_EQ(std::make_pair(e.Position1, e.Position2), std::make_pair(2, 2));
    // No entry is a permitted argument; the call only has to return.
    TEvent::ApplyPositionRange(nullptr, 1, 1);
}

namespace {

class FinalPositionTest : public EventEstimateTest {
protected:
    // The cell's result is set and processed through the draw: the winner
    // moves on, the loser into the consolation, a pool re-ranks.
    void Play(TDraw *d, int planning, int winner, int scoreStatus = 0)
    {
        TMatch *m = Cell(d, planning);
        // A fatal assertion leaves only this helper, so the calling test carries on with that
        // match unplayed and may report further failures.
        ASSERT_TRUE(m && m->IsMatch()) << planning;
        m->SetScores(1, winner == WinnerSide1 ? 1 : 2, 10);
        m->SetScoreStatus(scoreStatus);
        m->SetWinner(winner);
        m->ProcessWinner();
    }
    static TEntry *On(const TDraw *d, int planning)
    {
        const TMatch *m = Cell(d, planning);
        // An absent cell and a cell without an entry both give null.
        return m ? m->Entry() : nullptr;
    }
    static std::pair<int, int> Range(const TEntry *e) { return {e->Position1, e->Position2}; }
};

} // namespace

TEST_F(FinalPositionTest, AKnockOutOfEightGivesTheBracketsPlaces)
{
    const std::vector<TEntry *> e = AddEntries(8);
    TDraw *d = GenerateEventDraw(Event(), e, TEventDrawPlan());
    ASSERT_TRUE(d);
    // Line n holds e[n - 1]; side 1 wins every match but 3002 and 2002.
    for (int p = 1; p <= 4; ++p)
        Play(d, 3000 + p, p == 2 ? WinnerSide2 : WinnerSide1);
    // The thousands of a cell number count the rounds back from the final: 3001 to 3004 feed 2001
    // and 2002, and these feed 1001. Rounds must be played in that order, since a match gets its
    // entries from the ones before it.
    Play(d, 2001, WinnerSide1);
    Play(d, 2002, WinnerSide2);
    Play(d, 1001, WinnerSide2);
    ASSERT_EQ(On(d, 1001), e[6]); // won 3004, 2002, 1001
    TEntryList list;
    Event()->CalculateFinalPositions(list);
    EXPECT_EQ(Range(e[6]), std::make_pair(1, 1));
    EXPECT_EQ(Range(e[0]), std::make_pair(2, 2));
    EXPECT_EQ(Range(e[3]), std::make_pair(3, 4));
    EXPECT_EQ(Range(e[4]), std::make_pair(3, 4));
    for (int i : {1, 2, 5, 7})
        EXPECT_EQ(Range(e[static_cast<size_t>(i)]), std::make_pair(5, 8)) << i;
    EXPECT_EQ(list.Count(), 8);
}

TEST_F(FinalPositionTest, AKnockOutOfEightWithByesIsPlayedToItsPlaces)
{
    // Six entries: lines 2 and 7 are byes, so e0 (line 1) and e5 (line 8)
    // go through to the semi-finals unplayed.
    const std::vector<TEntry *> e = AddEntries(6);
    TDraw *d = GenerateEventDraw(Event(), e, TEventDrawPlan());
    ASSERT_TRUE(d);
    ASSERT_EQ(d->EntryMatchByLineNr(2)->Entry(), nullptr);
    ASSERT_EQ(d->EntryMatchByLineNr(7)->Entry(), nullptr);
    // The byes have to be carried forward before the semi-finals are played, otherwise cells 3001
    // and 3004 hold nobody to pass on.
    d->ForwardByes();
    EXPECT_EQ(On(d, 3001), e[0]);
    EXPECT_EQ(On(d, 3004), e[5]);

    Play(d, 3002, WinnerSide2); // e2 over e1
    Play(d, 3003, WinnerSide1); // e3 over e4
    Play(d, 2001, WinnerSide2); // e2 over e0
    Play(d, 2002, WinnerSide1); // e3 over e5
    Play(d, 1001, WinnerSide1); // e2 over e3
    ASSERT_EQ(On(d, 1001), e[2]);

    TEntryList list;
    Event()->CalculateFinalPositions(list);
    EXPECT_EQ(Range(e[2]), std::make_pair(1, 1));
    EXPECT_EQ(Range(e[3]), std::make_pair(2, 2));
    // A bye and then a lost semi-final: a real match, so a place.
    EXPECT_EQ(Range(e[0]), std::make_pair(3, 4));
    EXPECT_EQ(Range(e[5]), std::make_pair(3, 4));
    // The first-round losers share the places up to the last one handed out.
    EXPECT_EQ(Range(e[1]), std::make_pair(5, 6));
    EXPECT_EQ(Range(e[4]), std::make_pair(5, 6));
    EXPECT_EQ(list.Count(), 6);
}

TEST_F(FinalPositionTest, ByesAndWalkoversAloneGiveNoPlace)
{
    const std::vector<TEntry *> e = AddEntries(7);
    TDraw *d = GenerateEventDraw(Event(), e, TEventDrawPlan());
    ASSERT_TRUE(d);
    ASSERT_EQ(d->EntryMatchByLineNr(2)->Entry(), nullptr);
    d->ForwardByes();
    ASSERT_EQ(On(d, 3001), e[0]);
    // e0 goes on by the bye and loses the semi-final by walkover.
    for (int p = 2; p <= 4; ++p)
        Play(d, 3000 + p, WinnerSide1);
    Play(d, 2001, WinnerSide2, ScoreStatusWalkover);
    Play(d, 2002, WinnerSide1);
    Play(d, 1001, WinnerSide1);
    TEntryList list;
    Event()->CalculateFinalPositions(list);
    EXPECT_EQ(Range(e[0]), std::make_pair(0, 0));
    EXPECT_FALSE(list.Contains(e[0]));
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(Range(On(d, 1001)), std::make_pair(1, 1));
    EXPECT_EQ(Range(d->EntryMatchByLineNr(4)->Entry()), std::make_pair(5, 7));
}

TEST_F(FinalPositionTest, APoolOfFiveIsPlayedToItsRanking)
{
    T.PointsType = 3; // ranked by match points
    const std::vector<TEntry *> e = AddEntries(5);
    TEventDrawPlan plan;
    plan.DrawType = DrawTypeRoundRobin;
    TDraw *d = GenerateEventDraw(Event(), e, plan);
    ASSERT_TRUE(d);
    // The place each line's entry is to finish in: e2 wins all four, e3
    // loses all four.
    const int place[] = {2, 4, 1, 5, 3};
    for (int a = 1; a <= 5; ++a)
        for (int b = a + 1; b <= 5; ++b)
            Play(d, a * 1000 + b, place[a - 1] < place[b - 1] ? WinnerSide1 : WinnerSide2);
    // The mirror cells were filled from the other side.
    EXPECT_EQ(Cell(d, 3001)->Winner(), WinnerSide1);
    // Played as 3004, where e2 won as side 1; seen from row 4 the same win belongs to side 2.
    EXPECT_EQ(Cell(d, 4003)->Winner(), WinnerSide2);

    TEntryList list;
    Event()->CalculateFinalPositions(list);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Range(e[static_cast<size_t>(i)]), std::make_pair(place[i], place[i])) << i;
    EXPECT_EQ(list.Count(), 5);
    ASSERT_EQ(d->DrawFinalPositionList->Count(), 5);
    // The draw's own list is in order of place, so the pool's winner comes first.
    EXPECT_EQ(d->DrawFinalPositionList->Items(0)->Entry, e[2]);
    EXPECT_EQ(d->DrawFinalPositionList->FindEntry(e[3])->Position1, 5);
    EXPECT_EQ(e[0]->StageFinalPosition(d->Stage), d->DrawFinalPositionList->FindEntry(e[0]));
}

TEST_F(FinalPositionTest, PoolWinnersAfterTheMainDrawsPlaces)
{
    // Two pools of three, their winners linked into a final of two.
    T.PointsType = 3;
    const std::vector<TEntry *> e = AddEntries(6);
    TEventDrawPlan plan;
    plan.PoolSize = 3;
    plan.Qualifiers = 1;
    TDraw *main = GenerateEventDraw(Event(), e, plan);
    ASSERT_TRUE(main);
    // The final is draw 0 and the pools are draws 1 and 2, which is why the loop below starts at
    // 1.
    ASSERT_EQ(Event()->Draws.Count(), 3);
    for (int k = 1; k <= 2; ++k) {
        TDraw *pool = Event()->Draws[k];
        for (int a = 1; a <= 3; ++a)
            for (int b = a + 1; b <= 3; ++b)
                Play(pool, a * 1000 + b, WinnerSide1);
    }
    // The final: pool A's winner (e[0]) against pool B's (e[1]).
    main->EntryMatchByLineNr(1)->SetEntry(e[0]);
    main->EntryMatchByLineNr(2)->SetEntry(e[1]);
    Play(main, 1001, WinnerSide2);
    TEntryList list;
    Event()->CalculateFinalPositions(list);
    EXPECT_EQ(Range(e[1]), std::make_pair(1, 1));
    EXPECT_EQ(Range(e[0]), std::make_pair(2, 2));
    // The two seconds, then the two thirds, after the final's two places.
    EXPECT_EQ(Range(e[2]), std::make_pair(3, 4));
    EXPECT_EQ(Range(e[3]), std::make_pair(3, 4));
    EXPECT_EQ(Range(e[4]), std::make_pair(5, 6));
    EXPECT_EQ(Range(e[5]), std::make_pair(5, 6));
}

TEST_F(FinalPositionTest, AnEventWithoutDrawsPlacesNobody)
{
    const std::vector<TEntry *> e = AddEntries(3);
    // Places left over from an earlier calculation. They must be cleared even when there is no
    // draw to take new ones from.
    e[1]->Position1 = 4;
    e[1]->Position2 = 6;
    TEntryList list;
    Event()->CalculateFinalPositions(list);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(Range(e[1]), std::make_pair(0, 0));
}

TEST_F(FinalPositionTest, ARepechageDecidesTheBronzeAndFifthPlaces)
{
    const std::vector<TEntry *> e = AddEntries(8);
    TEventDrawPlan plan;
    plan.Consolation = ConsolationTypeRepechageSemiFinalists;
    TDraw *d = GenerateEventDraw(Event(), e, plan);
    ASSERT_TRUE(d);
    // First round: e0, e3, e4 and e7 reach the semi-finals; each one's
    // victim goes to the repechage once he is known.
    Play(d, 3001, WinnerSide1);
    Play(d, 3002, WinnerSide2);
    Play(d, 3003, WinnerSide1);
    Play(d, 3004, WinnerSide2);
    // Consolation cells carry the main numbering plus 100000, so the loser of 3001 stands in
    // 103001.
    EXPECT_EQ(On(d, 103001), e[1]);
    EXPECT_EQ(On(d, 103002), e[2]);
    EXPECT_EQ(On(d, 103003), e[5]);
    EXPECT_EQ(On(d, 103004), e[6]);
    // Semi-finals and final: e7 over e0. The semi-final losers e3 and e4
    // go to the repechage's plain lines of the other half.
    Play(d, 2001, WinnerSide1);
    Play(d, 2002, WinnerSide2);
    Play(d, 1001, WinnerSide2);
    EXPECT_EQ(On(d, 102002), e[4]);
    EXPECT_EQ(On(d, 102004), e[3]);
    // Repechage: e2 over e1 and e5 over e6; the bronze matches go to e4
    // (a semi-final loser) and to e5.
    Play(d, 102001, WinnerSide2);
    Play(d, 102003, WinnerSide1);
    Play(d, 101001, WinnerSide2);
    Play(d, 101002, WinnerSide1);
    ASSERT_EQ(On(d, 101001), e[4]);
    ASSERT_EQ(On(d, 101002), e[5]);

    TEntryList list;
    Event()->CalculateFinalPositions(list);
    EXPECT_EQ(Range(e[7]), std::make_pair(1, 1));
    EXPECT_EQ(Range(e[0]), std::make_pair(2, 2));
    // Both bronze winners take place 3 and both losers of those matches take place 5; 4 is not
    // given out.
    EXPECT_EQ(Range(e[4]), std::make_pair(3, 3));
    EXPECT_EQ(Range(e[5]), std::make_pair(3, 3));
    EXPECT_EQ(Range(e[2]), std::make_pair(5, 5));
    EXPECT_EQ(Range(e[3]), std::make_pair(5, 5)); // a semi-finalist who lost the bronze match
    EXPECT_EQ(Range(e[1]), std::make_pair(5, 8)); // out in the repechage's first round
    EXPECT_EQ(Range(e[6]), std::make_pair(5, 8));
    EXPECT_EQ(list.Count(), 8);
}
