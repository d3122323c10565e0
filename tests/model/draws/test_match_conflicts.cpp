// When two matches are booked against each other, the players' and
// entries' conflict checks, the life of a player's match warnings, and the
// first-match lists built from them.

#include "model/draw_fixture.h"

#include "model/base/date_texts.h"
#include "model/base/message_service.h"
#include "model/competition/first_match.h"
#include "model/draws/match_warning.h"

#include <functional>
#include <utility>

namespace {

// Books matches at chosen times and follows what comes of it, from the bare comparison of two
// bookings, through the conflict texts of players and entries, to the warnings kept per player and
// match and the first-match lists. A warning moves between pending (status 0) and confirmed
// (status 100) and carries the play time it was made for, so a new time makes an old confirmation
// stale. The tests depend on the order of booking, telling and checking, because each step changes
// the warnings the next one finds. Save hooks on the tournament count what is written.
class MatchConflictTest : public DrawTest {
protected:
    MatchConflictTest()
    {
        // Counting the saves lets a test tell a warning that was just made from one that was found
        // and handed back.
        T.OnSaveMatchWarning = [this](TMatchWarning *) { ++WarningSaves; };
    }
    // A knock-out with an entry of a new player on every line.
    TDraw *FullKnockOut(int size)
    {
        TDraw *d = KnockOut(size);
        for (int line = 1; line <= size; ++line)
            Place(d, line, QStringLiteral("%1-%2").arg(d->ID).arg(line));
        return d;
    }
    TDraw *FullPool(int size)
    {
        TDraw *d = Pool(size);
        for (int line = 1; line <= size; ++line)
            Place(d, line, QStringLiteral("%1-%2").arg(d->ID).arg(line));
        return d;
    }
    // The player's warnings for the match: (status, play time).
    static std::vector<std::pair<int, TDateTime>> States(const TPlayer *p, const TMatch *m)
    {
        // The states keep the order of the player's own list, and the tests compare that order
        // too.
        std::vector<std::pair<int, TDateTime>> states;
        for (const TMatchWarning *w : p->MatchWarnings)
            if (w->Match() == m)
                states.emplace_back(w->Status, w->PlayTime);
        return states;
    }
    // Puts a warning in place without going through the match, so a test can choose any status and
    // age. PlayTime is not set here, which matters where a warning has to fit a match without a
    // time.
    TMatchWarning *Warn(TPlayer *p, TMatch *m, int status, TDateTime stamp)
    {
        TMatchWarning *w = T.MatchWarnings->Add();
        w->SetPlayer(p);
        w->SetMatch(m);
        w->Status = status;
        w->TimeStamp = stamp;
        return w;
    }
    int WarningSaves = 0;
};

} // namespace

TEST_F(MatchConflictTest, ConflictRules)
{
    struct TCase {
        const char *Name;
        // Books two matches and returns them.
        std::function<std::pair<TMatch *, TMatch *>()> Book;
        // What Conflicts must answer for the pair. Book runs only when the loop reaches the case,
        // so the draws are made then and not while the table is built.
        bool Conflict;
    };
    const TDateTime ten = At(4, 10, 0);
    // Midnight means that only the date is known; such bookings are compared by day and round
    // instead of by moment.
    const TDateTime day4 = At(4, 0, 0);
    auto timed = [](TMatch *a, TDateTime ta, TMatch *b, TDateTime tb) {
        a->SetPlayTime(ta);
        b->SetPlayTime(tb);
        return std::make_pair(a, b);
    };
    // The number given to Schedule holds the round in its thousands: round 2 gives 2001 for a and
    // 2002 for b, the same round at two places. With round 3 for b it is 3002, and the pair no
    // longer clashes.
    auto dated = [this](TMatch *a, int roundA, TDateTime dayA, TMatch *b, int roundB, TDateTime dayB) {
        a->SetPlayTime(dayA);
        b->SetPlayTime(dayB);
        Schedule(a, roundA * 1000 + 1, dayA);
        Schedule(b, roundB * 1000 + 2, dayB);
        return std::make_pair(a, b);
    };
    // Conflicts looks at the bookings and the draws, not at the names: the pairs from two draws
    // have different players and still clash. Whether one person is in both is for the caller to
    // know. Exact times must be equal to clash, so one minute apart is enough to pass.
    const TCase cases[] = {
        {"one bracket, same moment, one follows the other",
         [&] {
             // The winner of 3001 goes on to 2001, yet with equal exact times this is no conflict,
             // unlike the same pair booked by date only near the end of the table.
             TDraw *d = FullKnockOut(8);
             return timed(Cell(d, 3001), ten, Cell(d, 2001), ten);
         },
         false},
        {"two draws, same moment",
         [&] { return timed(Cell(FullKnockOut(8), 3001), ten, Cell(FullKnockOut(8), 3001), ten); }, true},
        {"two draws, a minute apart",
         [&] { return timed(Cell(FullKnockOut(8), 3001), ten, Cell(FullKnockOut(8), 3001), At(4, 10, 1)); }, false},
        {"one pool, two pairings of one player at one moment",
         [&] {
             TDraw *d = FullPool(4);
             return timed(Cell(d, 1002), ten, Cell(d, 1003), ten);
         },
         true},
        {"one pool, a cell and its mirror",
         [&] {
             // 1002 and 2001 are one pairing seen from either line, so the match would be clashing
             // with itself.
             TDraw *d = FullPool(4);
             return timed(Cell(d, 1002), ten, Cell(d, 2001), ten);
         },
         false},
        {"one pool, pairings without a common player",
         [&] {
             TDraw *d = FullPool(4);
             return timed(Cell(d, 1002), ten, Cell(d, 3004), ten);
         },
         false},
        {"dates only, same round on the same day",
         [&] { return dated(Cell(FullKnockOut(8), 3001), 2, day4, Cell(FullKnockOut(8), 3001), 2, day4); }, true},
        {"dates only, other rounds",
         [&] { return dated(Cell(FullKnockOut(8), 3001), 2, day4, Cell(FullKnockOut(8), 3001), 3, day4); }, false},
        {"dates only, other days",
         [&] { return dated(Cell(FullKnockOut(8), 3001), 2, day4, Cell(FullKnockOut(8), 3001), 2, At(5, 0, 0)); },
         false},
        {"dates only, one without order of play",
         [&] {
             // Only b gets an order of play. Without one a has no round to compare, so the shared
             // day alone is not enough.
             TMatch *a = Cell(FullKnockOut(8), 3001);
             TMatch *b = Cell(FullKnockOut(8), 3001);
             a->SetPlayTime(day4);
             b->SetPlayTime(day4);
             Schedule(b, 2001, day4);
             return std::make_pair(a, b);
         },
         false},
        {"dates only, one bracket, no entry can play both",
         [&] {
             // Two matches of the first round have separate entries, so sharing day and round does
             // no harm.
             TDraw *d = FullKnockOut(8);
             return dated(Cell(d, 3001), 2, day4, Cell(d, 3003), 2, day4);
         },
         false},
        {"dates only, one bracket, one follows the other",
         [&] {
             // The winner of 3001 would be due again in 2001 within the same round of the day.
             TDraw *d = FullKnockOut(8);
             return dated(Cell(d, 3001), 2, day4, Cell(d, 2001), 2, day4);
         },
         true},
        {"not scheduled", [&] { return std::make_pair(Cell(FullKnockOut(8), 3001), Cell(FullKnockOut(8), 3001)); },
         false},
    };
    for (const TCase &c : cases) {
        const auto [a, b] = c.Book();
        EXPECT_EQ(a->Conflicts(b), c.Conflict) << c.Name;
        // The booking of a match equals itself in every respect, so this needs a rule of its own
        // in all cases.
        EXPECT_FALSE(a->Conflicts(a)) << c.Name;
    }
}

TEST_F(MatchConflictTest, ExclusiveMatchesOfOneBracket)
{
    TDraw *d = FullKnockOut(8);
    TDraw *pool = FullPool(3);
    // Two matches exclude each other when no entry can play in both, as with two of the same round
    // in one bracket.
    EXPECT_TRUE(Cell(d, 3001)->IsExclusiveWith(Cell(d, 3004)));
    EXPECT_TRUE(Cell(d, 2001)->IsExclusiveWith(Cell(d, 2002)));
    // The winner of 3001 can reach 1001 by way of 2001, so one entry may play both. The next line
    // asks the same from the final's side.
    EXPECT_FALSE(Cell(d, 3001)->IsExclusiveWith(Cell(d, 1001)));
    EXPECT_FALSE(Cell(d, 1001)->IsExclusiveWith(Cell(d, 3004)));
    EXPECT_FALSE(Cell(d, 3001)->IsExclusiveWith(Cell(d, 3001)));
    EXPECT_FALSE(Cell(d, 3001)->IsExclusiveWith(Cell(pool, 1002)));
    EXPECT_FALSE(Cell(pool, 1002)->IsExclusiveWith(Cell(pool, 2003)));
}

TEST_F(MatchConflictTest, APlayerAndAPartnerReportTheirConflicts)
{
    TDraw *singles = FullKnockOut(2);
    TDraw *doubles = FullKnockOut(2);
    singles->Name = QStringLiteral("MS");
    doubles->Name = QStringLiteral("MD");
    TMatch *single = Cell(singles, 1001);
    TMatch *pair = Cell(doubles, 1001);
    TPlayer *ann = single->Player1();
    TPlayer *partner = pair->Player1();
    TEntry *pairEntry = pair->Entry1();
    // Ann becomes the second player of the pair, so her two matches hang on two entries, and only
    // in the doubles does she stand behind a partner.
    pairEntry->SetPlayer2(ann);
    ann->SetName(QStringLiteral("Smith"));
    ann->SetFirstName(QStringLiteral("Ann"));
    QStringList shown;
    // The handler refers to the local list, so it has to be taken off before the test ends; a
    // later message would otherwise write to a list that is gone.
    MessageService().ShowMessage = [&](const QString &text) { shown << text; };

    single->SetPlayTime(At(4, 10, 0));
    pair->SetPlayTime(At(4, 11, 0));
    EXPECT_FALSE(ann->CheckConflicts(true));
    EXPECT_TRUE(ann->Conflicts.isEmpty());

    pair->SetPlayTime(At(4, 10, 0));
    // Made with the tournament's own display styles, so the expected text holds whichever styles
    // are set.
    const QString when = FormatDisplayDateTime(At(4, 10, 0), T.DateDisplayStyle, T.TimeDisplayStyle);
    const QString line = QStringLiteral("Ann Smith has a conflicting match on %1 [MS and MD]").arg(when);
    // The entry asks both its players. The partner has one match and stays without a text; the
    // finding is stored with Ann.
    EXPECT_TRUE(pairEntry->CheckConflicts(true)) << "through the partner";
    EXPECT_TRUE(partner->Conflicts.isEmpty());
    EXPECT_EQ(ann->Conflicts, line);
    EXPECT_EQ(shown, QStringList{line});

    // A third booking at that moment gives one line per pair.
    TDraw *mixed = FullKnockOut(2);
    mixed->Name = QStringLiteral("XD");
    Cell(mixed, 1001)->Entry1()->SetPlayer2(ann);
    Cell(mixed, 1001)->SetPlayTime(At(4, 10, 0));
    EXPECT_TRUE(ann->CheckConflicts(false));
    // Three matches at one moment make three pairs, MS with MD, MS with XD and MD with XD, so
    // three lines with two breaks between them.
    EXPECT_EQ(ann->Conflicts.count(QStringLiteral("\r\n")), 2);
    EXPECT_EQ(shown.size(), 1) << "no message without showMsg";
    MessageService().ShowMessage = nullptr;
}

TEST_F(MatchConflictTest, AWarningIsPendingConfirmedAndPendingAgainAfterATimeChange)
{
    TMatch *m = Cell(FullKnockOut(2), 1001);
    TPlayer *p = m->Player1();
    EXPECT_EQ(m->CheckMatchPlayerWarnings(p), nullptr) << "no time, nothing to tell";
    EXPECT_EQ(m->CheckMatchPlayerWarnings(nullptr), nullptr);
    EXPECT_EQ(T.MatchWarnings->Count(), 0);

    m->SetPlayTime(At(4, 10, 0));
    // A time the player has not heard of creates the pending warning, and it copies the play time
    // and the draw's name from the match.
    TMatchWarning *pending = m->CheckMatchPlayerWarnings(p);
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->Status, 0);
    EXPECT_EQ(pending->PlayTime, At(4, 10, 0));
    EXPECT_EQ(pending->DrawName, m->DrawName());
    EXPECT_EQ(WarningSaves, 1) << "the new warning is saved";
    EXPECT_EQ(m->CheckMatchPlayerWarnings(p), pending);
    EXPECT_EQ(WarningSaves, 1) << "asking again saves nothing";
    EXPECT_FALSE(m->IsPlayerWarned(p));

    // The pending warning itself turns into the confirmation; the pointer from above stays valid
    // and no second warning is made.
    m->SetPlayerWarned(p, true);
    EXPECT_EQ(pending->Status, 100);
    EXPECT_TRUE(m->IsPlayerWarned(p));

    m->SetPlayTime(At(4, 14, 0));
    // The confirmation still says 10:00, and it counts only while its time is that of the match.
    EXPECT_FALSE(m->IsPlayerWarned(p));
    // This goes over the players of both sides, so Player3, who had no warning so far, gets a
    // first one as well.
    m->CheckMatchWarnings();
    EXPECT_EQ(States(p, m), (std::vector<std::pair<int, TDateTime>>{{100, At(4, 10, 0)}, {0, At(4, 14, 0)}}));
    EXPECT_EQ(States(m->Player3(), m), (std::vector<std::pair<int, TDateTime>>{{0, At(4, 14, 0)}}));

    // Another change before the player was told: the pending warning of
    // 14:00 goes, the confirmation of 10:00 stays.
    m->SetPlayTime(At(4, 15, 0));
    m->CheckMatchPlayerWarnings(p);
    EXPECT_EQ(States(p, m), (std::vector<std::pair<int, TDateTime>>{{100, At(4, 10, 0)}, {0, At(4, 15, 0)}}));

    // A newer confirmation replaces the old one.
    m->SetPlayerWarned(p, true);
    EXPECT_EQ(States(p, m), (std::vector<std::pair<int, TDateTime>>{{100, At(4, 15, 0)}}));
    // Taking it back returns the same warning to pending with its time kept, instead of removing
    // it.
    m->SetPlayerWarned(p, false);
    EXPECT_EQ(States(p, m), (std::vector<std::pair<int, TDateTime>>{{0, At(4, 15, 0)}}));
    // The player must have been told a time for the next step: a match without a time gave no
    // warning at the start of this test, because there was nothing to call off.
    m->SetPlayerWarned(p, true);

    // Taken off the schedule: the cancellation is to be announced.
    m->SetPlayTime(0);
    TMatchWarning *cancel = m->CheckMatchPlayerWarnings(p);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->Status, 0);
    EXPECT_EQ(cancel->PlayTime, 0);

    // A decided match gets no new warning, and a stranger none at all.
    m->SetPlayTime(At(4, 16, 0));
    m->SetWinner(1);
    const int before = T.MatchWarnings->Count();
    EXPECT_EQ(m->CheckMatchPlayerWarnings(p), nullptr);
    TPlayer *stranger = NewPlayer(999, QStringLiteral("Nobody"));
    m->SetPlayerWarned(stranger, true);
    // The decided match and the stranger may not add a warning; fewer than before is allowed, as a
    // check may also clear old ones.
    EXPECT_LE(T.MatchWarnings->Count(), before);
    EXPECT_TRUE(stranger->MatchWarnings.Count() == 0);
}

TEST_F(MatchConflictTest, CleaningKeepsTheNewestConfirmationOtherAndHostWarnings)
{
    TMatch *m = Cell(FullKnockOut(2), 1001);
    TMatch *other = Cell(FullKnockOut(2), 1001);
    TPlayer *p = m->Player1();
    // The stamps decide what stays: the confirmation of 8:00 yields to that of 10:00, and the
    // entries of 9:00 and 7:00 are older than it and go. The one for the other match is the oldest
    // of all but is not touched.
    Warn(p, m, 100, At(1, 8, 0));
    Warn(p, m, 0, At(1, 9, 0));
    Warn(p, m, 9, At(1, 7, 0));
    TMatchWarning *confirmation = Warn(p, m, 100, At(1, 10, 0));
    TMatchWarning *host = Warn(p, m, 10, At(1, 11, 0));
    TMatchWarning *elsewhere = Warn(p, other, 0, At(1, 6, 0));
    m->CleanMatchWarnings(p);
    EXPECT_EQ(p->MatchWarnings.Raw(), (std::vector<TMatchWarning *>{confirmation, host, elsewhere}));

    // A pending warning older than the newest confirmation goes too, unless
    // it is a host state.
    TMatchWarning *old = Warn(p, m, 0, At(1, 9, 30));
    m->CleanMatchWarnings(p);
    EXPECT_FALSE(p->MatchWarnings.Contains(old));
    EXPECT_TRUE(p->MatchWarnings.Contains(host));
    m->CleanMatchWarnings(nullptr);

    // Taking a host state back leaves it as it is.
    confirmation->Delete();
    m->SetPlayTime(0);
    EXPECT_EQ(m->CheckMatchPlayerWarnings(p), host) << "10 with the match's play time 0 is what stands";
    // A confirmation would fall back to 0 here; status 10 must not.
    m->SetPlayerWarned(p, false);
    EXPECT_EQ(host->Status, 10);
}

TEST_F(MatchConflictTest, FirstMatchesOfAPlayerPerEntry)
{
    TDraw *a = FullKnockOut(4);
    TDraw *b = FullKnockOut(4);
    TMatch *first = Cell(a, 2001);
    TPlayer *p = first->Player1();
    TEntry *inA = first->Entry1();
    // The player's second entry stands on line 4 of b; its match has no time.
    TEntry *inB = Cell(b, 2002)->Entry2();
    // The entry passes to the same player, who now has entries in both draws.
    inB->SetPlayer1(p);
    // A third entry in an event without draws.
    TEvent *event = NewEvent(5, QStringLiteral("XD"));
    TEntry *waiting = T.Entries->Add();
    waiting->SetPlayer1(p);
    waiting->SetEvent(event);
    TStage *mainStage = T.Stages->Add();
    mainStage->SetEvent(event);
    waiting->AddToStage(mainStage);
    event->UpdateStatus();
    // The last status expected below, fmNoDrawMade, rests on this, so the test stops here if the
    // event says otherwise.
    ASSERT_EQ(event->Status(), esNoDraws);

    first->SetPlayTime(At(4, 10, 0));
    // Saved before the hook is set, so that the count below holds only what MakeFirstMatches
    // saves.
    first->Save();
    int matchSaves = 0;
    T.OnSaveMatch = [&](TMatch *) { ++matchSaves; };
    // With true the call also marks what it lists: the scheduled match gets status 0x10 and is
    // saved, and the player counts as told. The three results come in the order of the entries.
    p->MakeFirstMatches(true);
    ASSERT_EQ(p->FirstMatches.Count(), 3);
    const TFirstMatch *fm = p->FirstMatches.Items(0);
    EXPECT_EQ(fm->Entry, inA);
    EXPECT_EQ(fm->Player, p);
    EXPECT_EQ(fm->Match, first);
    EXPECT_EQ(fm->Status, fmScheduled);
    EXPECT_EQ(first->Status, 0x10);
    EXPECT_EQ(matchSaves, 1);
    EXPECT_TRUE(first->IsPlayerWarned(p));
    // The draw exists but its match has no time, so the item names no match at all.
    EXPECT_EQ(p->FirstMatches.Items(1)->Status, fmNotScheduled);
    EXPECT_EQ(p->FirstMatches.Items(1)->Match, nullptr);
    EXPECT_EQ(p->FirstMatches.Items(2)->Entry, waiting);
    EXPECT_EQ(p->FirstMatches.Items(2)->Status, fmNoDrawMade);

    // Each call appends; the tournament's list starts afresh, players
    // without e-mail address left out when asked.
    p->MakeFirstMatches(false);
    // Three more for the same three entries, none of them merged with the first three.
    EXPECT_EQ(p->FirstMatches.Count(), 6);
    TPlayerList players;
    players.Add(p);
    // The player has no address yet and is left out, but the six old items are still removed.
    T.MakeFirstMatchList(players, false, true);
    EXPECT_EQ(p->FirstMatches.Count(), 0);
    p->Email = QStringLiteral("ann@example.org");
    T.MakeFirstMatchList(players, false, true);
    // Three and not more: the list was emptied before it was filled again.
    EXPECT_EQ(p->FirstMatches.Count(), 3);
}

TEST_F(MatchConflictTest, NotWarnedListHoldsTheScheduledMatchesPlayersWereNotToldOf)
{
    TDraw *d = FullKnockOut(4);
    TMatch *m1 = Cell(d, 2001);
    TMatch *m2 = Cell(d, 2002);
    for (TMatch *m : {m1, m2}) {
        m->SetPlayTime(At(4, 10, 0));
        m->Save();
    }
    TPlayerList players;
    for (TPlayer *p : {m1->Player1(), m1->Player3(), m2->Player1()})
        players.Add(p);
    m1->SetPlayerWarned(m1->Player3(), true);
    // Leaves an item behind that MakeNotWarnedList must clear, or the count below would be 2. With
    // false the player is not marked as told, so the match still belongs in the list.
    m1->Player1()->MakeFirstMatches(false);
    T.MakeNotWarnedList(players);
    ASSERT_EQ(m1->Player1()->FirstMatches.Count(), 1);
    EXPECT_EQ(m1->Player1()->FirstMatches.Items(0)->Match, m1);
    EXPECT_EQ(m1->Player1()->FirstMatches.Items(0)->Entry, m1->Entry1());
    EXPECT_EQ(m1->Player1()->FirstMatches.Items(0)->Status, fmScheduled);
    EXPECT_EQ(m1->Player3()->FirstMatches.Count(), 0) << "told already";
    ASSERT_EQ(m2->Player1()->FirstMatches.Count(), 1);
    // This player was not told either, but was not among the players handed over.
    EXPECT_EQ(m2->Player3()->FirstMatches.Count(), 0) << "not listed";
}
