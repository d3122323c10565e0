// The match record: defaults, finders, list-keeping setters, score access,
// saving with the change-detection text, the clear family, deleting and the
// structural queries.

#include "model/match_test_helpers.h"

#include "model/competition/link.h"
#include "model/competition/stage.h"
#include "model/draws/code_violation.h"
#include "model/draws/entry_stats.h"
#include "model/draws/match_warning.h"
#include "model/draws/sub_match.h"
#include "model/schedule/order_of_play_item.h"
#include "model/schedule/tournament_day.h"
#include "model/schedule/tournament_schedule.h"
#include "model/tournament/transaction.h"

#include <algorithm>
#include <functional>

namespace {

using MatchTest = MatchRecordTest;

// Exercises TMatch and its list through the fixture's builders: lone matches, a four-line knockout
// bracket and round-robin pools whose cells mirror each other. Most tests wire records by hand,
// call one operation and then read both the match and the lists or links that must follow it,
// because a match is registered with its draw, court, location, entry and link at once. Side
// effects are observed through the On... callbacks, which are installed after the setup whose
// saves should not count. Several tests bend the source and target links into circles, where a
// walk over the structure still has to end.
TEST_F(MatchTest, Defaults)
{
    TMatch *m = T.Matches->Add();
    EXPECT_EQ(m->ID, -1);
    for (int set = 1; set <= 7; ++set) {
        EXPECT_EQ(m->GetScores(set, 1), 0);
        EXPECT_EQ(m->GetScores(set, 2), 0);
        // Columns 1 and 2 hold the two sides and start at 0. Column 3 starts at -1 in the played
        // score but at 0 in the calculated one, so code that tests for "no value" must not treat
        // the two tables alike.
        EXPECT_EQ(m->GetScores(set, 3), -1);
        EXPECT_EQ(m->GetCalcScores(set, 3), 0);
    }
    EXPECT_TRUE(m->UpdatePreviousPlayTime);
    EXPECT_FALSE(m->StoreDrawInfo);
    EXPECT_EQ(m->EntryStats(), nullptr);
    m->AddRankingStats();
    TEntryStats *stats = m->EntryStats();
    ASSERT_NE(stats, nullptr);
    // Asking a second time must keep the first object, since a caller may already hold the pointer
    // that EntryStats() returned.
    m->AddRankingStats();
    EXPECT_EQ(m->EntryStats(), stats);
}

// Pins the bounds of score access for builds that define QT_NO_DEBUG, where a bad index is
// ignored. In the other builds the access asserts and would end the test run, so the test is
// skipped there.
TEST_F(MatchTest, ScoreAccessOutsideTheScoreIsRefused)
{
#ifdef QT_NO_DEBUG
    TMatch *m = NewMatch(1, nullptr);
    // Each pair breaks one bound: sets run from 1 to 7 and columns from 1 to 3. A refused read
    // answers 0, even though an unset third column inside the table would answer -1.
    for (auto [set, column] : {std::pair{0, 1}, {8, 1}, {1, 0}, {1, 4}, {-3, 2}}) {
        m->SetScores(set, column, 5);
        EXPECT_EQ(m->GetScores(set, column), 0);
    }
    // The whole score is compared with a cleared one, so that a refused write which landed in a
    // neighbouring cell would be noticed.
    TScore empty;
    empty.Clear();
    EXPECT_EQ(m->Scores(), empty);
#else
    GTEST_SKIP() << "out-of-range score access asserts in debug builds";
#endif
}

// Finders treat 0 and blank as "no key": a record that really has ID 0 is not found by it, and a
// foreign ID made of spaces finds nothing.
TEST_F(MatchTest, Finders)
{
    TMatch *zero = NewMatch(0, nullptr);
    zero->ForeignID = QStringLiteral(" abc");
    TMatch *m = NewMatch(5, nullptr, 2001);
    m->ForeignID = QStringLiteral("ABC");
    EXPECT_EQ(T.Matches->ItemByID(0), nullptr);
    EXPECT_EQ(T.Matches->ItemByID(5), m);
    EXPECT_EQ(T.Matches->ItemByForeignID(QStringLiteral("   ")), nullptr);
    // The comparison ignores case but keeps the leading space. " ABC" therefore finds the record
    // holding " abc", and "abc" finds the one holding "ABC", although the other record was added
    // first.
    EXPECT_EQ(T.Matches->ItemByForeignID(QStringLiteral(" ABC")), zero);
    EXPECT_EQ(T.Matches->ItemByForeignID(QStringLiteral("abc")), m);
    // The key is the pair of draw ID and planning. A match built without a draw is found under
    // draw 999, and either half being wrong gives null.
    EXPECT_EQ(T.Matches->MatchByDrawPlanning(999, 2001), m);
    EXPECT_EQ(T.Matches->MatchByDrawPlanning(999, 0), nullptr);
    EXPECT_EQ(T.Matches->MatchByDrawPlanning(998, 2001), nullptr);
}

// Each setter has to take the match out of the old target's list before it joins the new one.
// Every target is set twice for that reason: a setter that only added would leave the match in
// both lists.
TEST_F(MatchTest, SettersMoveTheMatchBetweenTheTargetsLists)
{
    TMatch *m = NewMatch(1, nullptr);
    TDraw *d2 = NewDraw(2);
    TCourt *c1 = NewCourt(1, "1"), *c2 = NewCourt(2, "2");
    TLocation *l1 = NewLocation(1, "A"), *l2 = NewLocation(2, "B");
    TEntry *e1 = NewEntry(1), *e2 = NewEntry(2);
    TLink *k1 = T.Links->Add(), *k2 = T.Links->Add();

    m->SetCourt(c1);
    m->SetCourt(c2);
    m->SetLocation(l1);
    m->SetLocation(l2);
    m->SetEntry(e1);
    m->SetEntry(e2);
    m->SetLink(k1);
    m->SetLink(k2);
    // The old draw has to be read before SetDraw, as the match no longer points to it afterwards.
    TDraw *d1 = m->Draw();
    m->SetDraw(d2);
    EXPECT_FALSE(d1->Matches.Contains(m));
    EXPECT_TRUE(d2->Matches.Contains(m));
    for (const TMatchList *old : {&c1->Matches, &l1->Matches, &e1->Matches, &k1->Matches})
        EXPECT_EQ(old->Count(), 0);
    for (const TMatchList *now : {&c2->Matches, &l2->Matches, &e2->Matches, &k2->Matches})
        EXPECT_EQ(now->Count(), 1);
    // Null is a valid target: the match leaves its court's list and joins no other.
    m->SetCourt(nullptr);
    EXPECT_EQ(c2->Matches.Count(), 0);
}

TEST_F(MatchTest, EntryOnASourcedPoolCellIsRefusedWithoutReprintMark)
{
    Pool p = NewPool(2);
    // Resets the mark, so that one seen later can only come from the SetEntry calls below.
    p.Draw->SetPrintModified(false);
    int drawSaves = 0;
    T.OnSaveDraw = [&](TDraw *) { ++drawSaves; };
    // Pool cells are numbered row * 1000 + column, so this is 1002, while 1000 is the entry line
    // of row 1. The cell refuses the entry outright: no entry, no mark on the draw and no save.
    TMatch *cell = p.Cell(1, 2);
    cell->SetEntry(NewEntry(9));
    EXPECT_EQ(cell->Entry(), nullptr);
    EXPECT_FALSE(p.Draw->PrintModified);
    EXPECT_EQ(drawSaves, 0);

    // An entry line takes it, marks the draw once and clears ShowBye.
    TMatch *line = p.Cells[1000];
    line->ShowBye = true;
    line->SetEntry(NewEntry(10));
    EXPECT_TRUE(p.Draw->PrintModified);
    EXPECT_FALSE(line->ShowBye);
    EXPECT_EQ(drawSaves, 1);
}

TEST_F(MatchTest, ChangedScoreMarksTheDrawForReprint)
{
    TMatch *m = NewMatch(1, nullptr);
    // Writing the value that is already there is not a change. Column 3 starts at -1, so the draw
    // stays unmarked until the first set goes from 0 to 6.
    m->SetScores(1, 3, -1);
    EXPECT_FALSE(m->Draw()->PrintModified);
    m->SetScores(1, 1, 6);
    EXPECT_TRUE(m->Draw()->PrintModified);
    EXPECT_EQ(m->GetScores(1, 1), 6);
    m->SetCalcScores(2, 2, 4);
    EXPECT_EQ(m->GetCalcScores(2, 2), 4);
}

// Save fires the event, clears the modified flag and then files the match in the tournament's
// lists by its state. The line it feeds is refiled too but not saved, which is why the event
// reports only the semi-final.
TEST_F(MatchTest, SaveOutsideABatchFiresTheEventAndClassifies)
{
    Bracket b = NewBracket();
    std::vector<TMatch *> saved;
    T.OnSaveMatch = [&](TMatch *m) { saved.push_back(m); };
    b.Semi1->SetModified(true);
    b.Semi1->Save();
    EXPECT_EQ(saved, std::vector<TMatch *>{b.Semi1});
    EXPECT_FALSE(b.Semi1->Modified());
    // The line it feeds is filed with it.
    EXPECT_EQ(IDs(T.UnscheduledMatches), (std::vector<int>{b.Semi1->ID, b.Final->ID}));

    // A winner together with an entry moves the match from the unscheduled list to the finished
    // one. It must leave the first list, or it would be shown twice; the final stays where it was.
    b.Semi1->SetWinner(1);
    b.Semi1->SetEntry(b.Lines[0]->Entry());
    b.Semi1->Save();
    EXPECT_EQ(IDs(T.FinishedMatches), std::vector<int>{b.Semi1->ID});
    EXPECT_EQ(IDs(T.UnscheduledMatches), std::vector<int>{b.Final->ID});
}

// CacheUpdate takes a text of the match before a change, and Save compares it with the text at
// that moment. An upload follows only if a text was taken and the two differ, so a caller that
// wants uploads must call CacheUpdate first, then change, then save.
TEST_F(MatchTest, UploadOnlyWhenTheChangeDetectionTextChanged)
{
    Bracket b = NewBracket();
    TMatch *m = b.Semi1;
    TCourt *c = NewCourt(12, "12");
    int uploads = 0;
    T.OnUploadMatch = [&](TMatch *) { ++uploads; };

    m->SetCourt(c);
    EXPECT_EQ(m->CacheText(), "00C12");
    // The court is set before the text is taken, so it is already part of it and the save sees no
    // difference.
    m->CacheUpdate();
    m->Save();
    EXPECT_EQ(uploads, 0); // nothing changed

    m->CacheUpdate();
    m->SetWinner(2);
    m->Save();
    EXPECT_EQ(uploads, 1);

    // The text taken for the previous save no longer counts. If it did, the winner going from 0 to
    // 1 would be uploaded here.
    m->SetWinner(1); // no text taken before the change
    m->Save();
    EXPECT_EQ(uploads, 1);

    // The court belongs to the compared text, so taking it away is enough for an upload without
    // any change to the result.
    m->CacheUpdate();
    m->SetCourt(nullptr);
    m->Save();
    EXPECT_EQ(uploads, 2);
}

// Save refiles the lines that follow a match along WinnerTo and LoserTo. Here the semi-final leads
// to the final, the final leads back to it and also to itself, so a walk that did not stop at
// lines already met would not return.
TEST_F(MatchTest, ReclassifyingACyclicChainEnds)
{
    Bracket b = NewBracket();
    b.Final->WinnerTo = b.Semi1; // a structure sent in a circle
    b.Final->LoserTo = b.Final;
    int updates = 0;
    T.OnUpdateMatchList = [&](TMatchList *) { ++updates; };
    b.Semi1->Save();
    EXPECT_GT(updates, 0);
    EXPECT_TRUE(b.Final->IsPlayable());
}

TEST_F(MatchTest, PoolEntryLineSaveClassifiesItsMatches)
{
    Pool p = NewPool(3);
    p.Cells[1000]->Save();
    // Line 1 plays 1002 and 1003; the mirrored cells 2001 and 3001 are no
    // matches.
    EXPECT_EQ(IDs(T.UnscheduledMatches).size(), 2u);
    EXPECT_TRUE(T.UnscheduledMatches.Contains(p.Cell(1, 2)));
    EXPECT_TRUE(T.UnscheduledMatches.Contains(p.Cell(1, 3)));
}

TEST_F(MatchTest, StructuralQueries)
{
    Bracket b = NewBracket();
    EXPECT_TRUE(b.Semi1->IsMatch());
    EXPECT_FALSE(b.Lines[0]->IsMatch());
    EXPECT_TRUE(b.Semi1->IsPlayable());
    EXPECT_TRUE(b.Final->IsPlayable()); // entries can still arrive
    EXPECT_FALSE(b.Lines[0]->IsBye());

    // A line with neither an entry nor sources counts as a bye, and nothing can arrive there
    // later.
    TMatch *empty = Line(b.Draw, 0, 3005);
    EXPECT_TRUE(empty->IsBye());
    EXPECT_TRUE(empty->HasBye());
    // Source2 is replaced and the old line's WinnerTo is cut as well, because the structure is
    // linked in both directions. One entry is left for this semi-final, too few to play. The final
    // stays playable, since entries can still reach it from both sides.
    b.Semi2->Source2 = empty;
    b.Lines[3]->WinnerTo = nullptr;
    EXPECT_FALSE(b.Semi2->IsPlayable());
    EXPECT_TRUE(b.Final->IsPlayable());

    // A winner without an entry is how a side won by nobody is recorded, and it makes the line a
    // bye winner.
    b.Semi2->SetWinner(1);
    EXPECT_TRUE(b.Semi2->IsByeWinner());
    EXPECT_TRUE(b.Semi2->HasBye());

    TMatch *loserLine = Line(b.Draw, 0, 102001);
    b.Semi1->LoserTo = loserLine;
    loserLine->Source1 = b.Semi1;
    loserLine->Source2 = b.Semi2;
    // Having two sources is not enough to be a match: a loser line has them too, yet IsMatch
    // refuses it.
    EXPECT_TRUE(loserLine->IsLoser());
    EXPECT_FALSE(loserLine->IsMatch());
}

// A loser line can deliver one entry fewer than its sources: counted the
// same whether its sources are decided lines or lines further up.
TEST_F(MatchTest, PlayableCountsALoserLineOneShort)
{
    Bracket b = NewBracket();
    // The back link LoserTo on the first source is what makes the new line a loser line. Without
    // it the same two sources would be counted in full, with no entry taken off.
    auto loserLine = [&](int planning, TMatch *s1, TMatch *s2) {
        TMatch *l = Line(b.Draw, 0, planning);
        l->Source1 = s1;
        l->Source2 = s2;
        s1->LoserTo = l;
        return l;
    };
    TMatch *twoEntries = loserLine(5001, b.Lines[0], b.Lines[1]); // 2 - 1
    TMatch *oneEntry = loserLine(5002, b.Lines[2], nullptr);      // 1 - 1
    TMatch *m = Line(b.Draw, 0, 6001);
    m->Source1 = twoEntries;
    m->Source2 = oneEntry;
    // The line needs two entries in total. The first source brings 2 - 1 = 1 and the second 1 - 1
    // = 0, which makes 1.
    EXPECT_FALSE(m->IsPlayable());
    // The same line on both sides is counted for each of them, 1 + 1 = 2, so a visited mark must
    // not drop the second use.
    m->Source2 = twoEntries;
    EXPECT_TRUE(m->IsPlayable());
    m->Source2 = loserLine(5003, b.Semi1, b.Semi2); // 2 + 2 - 1
    EXPECT_TRUE(m->IsPlayable());
    m->Source2 = loserLine(5004, oneEntry, nullptr); // 0 - 1
    EXPECT_FALSE(m->IsPlayable());
}

TEST_F(MatchTest, PlayableThroughACyclicSourceEnds)
{
    Bracket b = NewBracket();
    b.Semi1->Source1 = b.Final; // Final -> Semi1 -> Final
    EXPECT_TRUE(b.Final->IsPlayable());
    b.Semi2->Source1 = b.Semi2;
    b.Semi2->Source2 = b.Semi2;
    EXPECT_FALSE(b.Final->IsPlayable());
}

// The answers for a whole draw at once are IsPlayable's, asked in either
// order, also where the structure runs in a circle (the answer then
// depends on where the walk starts, as IsPlayable's does).
TEST_F(MatchTest, PlayableLinesAnswerAsIsPlayable)
{
    struct TCase {
        const char *Name;
        std::function<void(Bracket &)> Shape;
    };
    const TCase cases[] = {
        {"undecided", [](Bracket &) {}},
        {"a semi decided", [](Bracket &b) { b.Semi1->SetWinner(1); }},
        {"a semi won by nobody",
         [](Bracket &b) {
             // The winner is set first and the entry removed afterwards, which leaves a decided
             // line that delivers nobody.
             b.Semi1->SetWinner(1);
             b.Semi1->SetEntry(nullptr);
         }},
        {"an empty first line", [](Bracket &b) { b.Lines[3]->SetEntry(nullptr); }},
        {"a loser line",
         [this](Bracket &b) {
             TMatch *loser = Line(b.Draw, 0, 102001);
             loser->Source1 = b.Semi1;
             loser->Source2 = b.Semi2;
             b.Semi1->LoserTo = loser;
             // This line lies behind the loser line, so its answer depends on the entry taken off
             // there and not just on the plain sum of the sources.
             TMatch *after = Line(b.Draw, 0, 101001);
             after->Source1 = loser;
             after->Source2 = b.Semi2;
         }},
        {"a circle through the final", [](Bracket &b) { b.Semi1->Source1 = b.Final; }},
        {"a line fed by itself",
         [](Bracket &b) {
             b.Semi2->Source1 = b.Semi2;
             b.Semi2->Source2 = b.Semi2;
         }},
    };
    int drawID = 10;
    for (const TCase &c : cases) {
        // One TPlayableLines object answers for all the lines of a draw, and what it worked out
        // for one line may not change the answer for the next. Asking in both directions brings
        // out such a dependence.
        for (bool reversed : {false, true}) {
            // Each run gets a fresh bracket under its own draw ID, because the shape changes the
            // structure. Seven cases in two orders use the IDs 10 to 23.
            Bracket b = NewBracket(drawID++);
            c.Shape(b);
            // A copy is reversed, so the draw's own list keeps its order.
            std::vector<const TMatch *> lines(b.Draw->Matches.begin(), b.Draw->Matches.end());
            if (reversed)
                std::reverse(lines.begin(), lines.end());
            TPlayableLines playable;
            for (const TMatch *m : lines)
                EXPECT_EQ(playable.IsPlayable(*m), m->IsPlayable()) << c.Name << " " << m->Planning << " " << reversed;
        }
    }
}

// Long undecided lines: the walk meets hundreds of lines, shares sources
// between sides and is asked again and again with different answers.
TEST_F(MatchTest, PlayableThroughLongUndecidedLines)
{
    TDraw *d = NewDraw(20);
    TEntry *e = NewEntry(1);
    // A chain of 300 undecided lines above one entry line.
    auto chain = [&](int firstID, TEntry *entry) {
        // Both chains run over the plannings 9001 to 9301 in the same draw. The walk has to follow
        // the source pointers, as a lookup by planning could stray into the other chain.
        TMatch *line = Line(d, firstID, 9001, entry);
        for (int i = 1; i <= 300; ++i) {
            TMatch *next = Line(d, firstID + i, 9001 + i);
            next->Source1 = line;
            line = next;
        }
        return line;
    };
    TMatch *withEntry = chain(1000, e);
    TMatch *withoutEntry = chain(2000, nullptr);
    TMatch *m = Line(d, 3000, 8001);
    m->Source1 = withEntry;
    m->Source2 = withoutEntry;
    // One entry from the first chain and none from the second make 1, which is not enough.
    EXPECT_FALSE(m->IsPlayable());
    m->Source2 = withEntry; // the same line on both sides
    EXPECT_TRUE(m->IsPlayable());

    // Halfway up, a loser line takes the one entry away.
    TMatch *middle = withEntry;
    for (int i = 0; i < 150; ++i)
        middle = middle->Source1;
    middle->Source1->LoserTo = middle;
    EXPECT_FALSE(m->IsPlayable());
    // Undoing the link brings the old answer back, so IsPlayable may not keep a result from one
    // call to the next.
    middle->Source1->LoserTo = nullptr;
    EXPECT_TRUE(m->IsPlayable());

    // A line far up that feeds back to the bottom of its own chain.
    TMatch *bottom = withoutEntry;
    while (bottom->Source1)
        bottom = bottom->Source1;
    bottom->Source1 = withoutEntry->Source1;
    m->Source2 = withoutEntry;
    EXPECT_FALSE(m->IsPlayable());
    bottom->Source2 = Line(d, 4000, 9999, NewEntry(2));
    EXPECT_TRUE(m->IsPlayable());
}

// In a knockout draw the reverse match is the line that the losers of a match's source go to,
// found over that source's LoserTo. The way back runs over the loser line's Source1 and its
// WinnerTo, so both links are needed for the pair to find each other.
TEST_F(MatchTest, ReverseMatch)
{
    Bracket ko = NewBracket(10, 1);
    TMatch *loserLine = Line(ko.Draw, 0, 102001);
    ko.Lines[0]->LoserTo = loserLine;
    EXPECT_EQ(ko.Semi1->GetReverseMatch(), loserLine);
    EXPECT_EQ(loserLine->GetReverseMatch(), nullptr); // its Source1 is none

    loserLine->Source1 = ko.Lines[0];
    EXPECT_EQ(loserLine->GetReverseMatch(), ko.Semi1);

    Bracket type0 = NewBracket(11, 0);
    type0.Lines[0]->LoserTo = loserLine;
    // The source has a LoserTo here as well, but a draw of type 0 has no reverse matches.
    EXPECT_EQ(type0.Semi1->GetReverseMatch(), nullptr);

    Pool p = NewPool(3);
    // In a pool the reverse match is the mirrored cell: 1003 and 3001 stand for the same meeting,
    // and only the one with the smaller row counts as a match.
    EXPECT_EQ(p.Cell(1, 3)->GetReverseMatch(), p.Cell(3, 1));
    EXPECT_EQ(p.Cell(3, 1)->GetReverseMatch(), p.Cell(1, 3));
    EXPECT_TRUE(p.Cell(1, 3)->IsMatch());
    EXPECT_FALSE(p.Cell(3, 1)->IsMatch());
}

// Sections are counted from 0 and follow the position in the last three digits: 4007 and 4009
// share section 0, 4017 is in section 1 and 204033 in section 2.
TEST_F(MatchTest, EliminationSection)
{
    struct Case {
        int Planning;
        int Section;
    } cases[] = {{104007, 0}, {4007, 0}, {4009, 0}, {3005, 0}, {2002, 0}, {4017, 1}, {204033, 2}, {1001, 0}};
    TDraw *ko = NewDraw(1, "KO", nullptr, 1);
    for (const Case &c : cases) {
        TMatch *m = NewMatch(1, ko, c.Planning);
        EXPECT_EQ(m->EliminationSection(), c.Section) << c.Planning;
    }
    EXPECT_EQ(NewMatch(1, NewDraw(2, "RR", nullptr, 2), 1002)->EliminationSection(), 1);
}

TEST_F(MatchTest, ClearOnAPoolMatchActsOnBothMirroredCells)
{
    Pool p = NewPool(2);
    TMatch *cell = p.Cell(1, 2), *mirror = p.Cell(2, 1);
    // The same win is written from both sides: side 1 of cell 1002 is side 2 of cell 2001. If only
    // one of them were cleared, the two cells would contradict each other.
    cell->SetWinner(1);
    mirror->SetWinner(2);
    cell->SetScores(1, 1, 6);
    cell->Clear();
    EXPECT_EQ(cell->Winner(), 0);
    EXPECT_EQ(mirror->Winner(), 0);
    EXPECT_EQ(cell->GetScores(1, 1), 0);

    TCourt *court = NewCourt(1, "1");
    cell->SetPlayTime(At(4, 10, 0));
    mirror->SetPlayTime(At(4, 10, 0));
    cell->SetCourt(court);
    // With the result already gone, the call takes away the schedule, again on both cells.
    cell->Clear();
    EXPECT_EQ(cell->PlayTime(), 0);
    EXPECT_EQ(mirror->PlayTime(), 0);
    EXPECT_EQ(cell->Court(), nullptr);
}

TEST_F(MatchTest, ClearScoreUndoesTheByesThatCarriedTheEntry)
{
    Bracket b = NewBracket();
    TEntry *e = b.Lines[0]->Entry();
    // Line 2 and the second semi-final side are byes; the entry went on to
    // the final through them.
    b.Lines[1]->SetEntry(nullptr);
    b.Semi1->SetEntry(e);
    b.Semi1->SetWinner(1);
    b.Semi2->SetWinner(1); // decided without an entry: a bye
    b.Final->SetEntry(e);
    b.Final->SetWinner(1);
    b.Semi1->ClearScore();
    EXPECT_EQ(b.Semi1->Entry(), nullptr);
    EXPECT_EQ(b.Semi1->Winner(), 0);
    EXPECT_EQ(b.Final->Entry(), nullptr);
    EXPECT_EQ(b.Final->Winner(), 0);
    EXPECT_EQ(b.Lines[0]->Entry(), e); // earlier lines stay
}

TEST_F(MatchTest, ClearScoreStopsOnACycle)
{
    Bracket b = NewBracket();
    TEntry *e = b.Lines[0]->Entry();
    b.Lines[1]->SetEntry(nullptr);
    b.Semi1->SetEntry(e);
    // The line is its own target, so a walk that simply followed WinnerTo would clear it again and
    // again.
    b.Semi1->WinnerTo = b.Semi1;
    b.Semi1->Source2 = b.Lines[1];
    b.Semi1->ClearScore();
    EXPECT_EQ(b.Semi1->Entry(), nullptr);
}

TEST_F(MatchTest, ClearScheduleAndPlanning)
{
    TMatch *m = NewMatch(1, nullptr);
    TCourt *c = NewCourt(1, "1");
    TOrderOfPlayItem *item = Schedule(m, 1001, At(4, 0, 0));
    int itemSaves = 0;
    T.OnSaveOrderOfPlayItem = [&](TOrderOfPlayItem *) { ++itemSaves; };
    m->SetPlayTime(At(4, 10, 0));
    m->SetCourt(c);
    m->SetWinner(1);
    m->ClearSchedule();
    EXPECT_EQ(m->PlayTime(), At(4, 10, 0)); // a winner keeps the match planned
    EXPECT_EQ(m->Court(), c);

    m->SetWinner(0);
    // Without a winner the time and the court go, and the order-of-play item is released in both
    // directions: its match is null, and the match no longer lists it. The item is saved once, and
    // the old time stays readable in PrevPlayTime.
    m->ClearSchedule();
    EXPECT_EQ(m->PlayTime(), 0);
    EXPECT_EQ(m->Court(), nullptr);
    EXPECT_EQ(item->Match, nullptr);
    EXPECT_EQ(m->OrderOfPlayItems.Count(), 0);
    EXPECT_EQ(itemSaves, 1);
    EXPECT_EQ(m->PrevPlayTime, At(4, 10, 0));
}

TEST_F(MatchTest, ClearMatchKeepsTheTimeOfADecidedMatch)
{
    TMatch *m = NewMatch(1, nullptr);
    m->SetPlayTime(At(4, 10, 0));
    m->SetWinner(1);
    m->Status = 3;
    // The status is reset although the winner is still there, while the play time is held back
    // because the match is decided.
    m->ClearMatch(true, false, false, false, false, false);
    EXPECT_EQ(m->PlayTime(), At(4, 10, 0));
    EXPECT_EQ(m->Status, 0);
    m->Shuttles = 4;
    m->Team1PenaltyPoints = 2;
    // The second flag takes the result away, and now the play time goes as well. The winner has to
    // be cleared before the time is judged, or the time would survive this call.
    m->ClearMatch(true, true, false, false, false, false);
    EXPECT_EQ(m->Winner(), 0);
    EXPECT_EQ(m->Shuttles, 0);
    EXPECT_EQ(m->Team1PenaltyPoints, 0);
    EXPECT_EQ(m->PlayTime(), 0);
}

TEST_F(MatchTest, DeleteLeavesNoReferenceBehind)
{
    Bracket b = NewBracket();
    TMatch *m = b.Semi1;
    TCourt *showing = NewCourt(1, "1");
    TCourt *planned = NewCourt(2, "2");
    // One court is showing the match and another only has it planned. Delete saves the showing
    // court, whose Match it resets; the planned court just loses the match from its list and fires
    // no save.
    showing->Match = m;
    m->SetCourt(planned);
    TOrderOfPlayItem *item = Schedule(m, 1001, At(4, 0, 0));
    TMatchWarning *confirmed = T.MatchWarnings->Add();
    confirmed->SetMatch(m);
    // A warning with status 100 outlives the match: it is detached and saved, whereas the other
    // one is deleted.
    confirmed->Status = 100;
    TMatchWarning *pending = T.MatchWarnings->Add();
    pending->SetMatch(m);
    TSubMatch *rubber = T.SubMatches->Add();
    rubber->Match = m;
    m->SubMatches.Add(rubber);
    TCodeViolation *violation = T.CodeViolations->Add();
    violation->SetMatch(m);
    TTournamentSchedule *schedule = T.TournamentSchedules->Add();
    schedule->SetMatch(m);
    // The save files the match among the unscheduled ones, so that Delete has a tournament list to
    // clear and to report.
    m->Save();
    ASSERT_TRUE(T.UnscheduledMatches.Contains(m));

    QStringList events;
    std::vector<TMatchList *> updated;
    T.OnSaveCourt = [&](TCourt *c) { events << "court " + c->Name; };
    T.OnDeleteMatch = [&](TMatch *) { events << "match"; };
    T.OnDeleteSubMatch = [&](TSubMatch *) { events << "rubber"; };
    T.OnDeleteCodeViolation = [&](TCodeViolation *) { events << "violation"; };
    T.OnDeleteTournamentSchedule = [&](TTournamentSchedule *) { events << "schedule"; };
    T.OnSaveMatchWarning = [&](TMatchWarning *) { events << "warning saved"; };
    T.OnDeleteMatchWarning = [&](TMatchWarning *) { events << "warning deleted"; };
    T.OnUpdateMatchList = [&](TMatchList *l) { updated.push_back(l); };

    m->Delete();
    // The records that refer to the match are dealt with first and the match's own event comes
    // last, so a handler of the earlier events still works with an existing match.
    EXPECT_EQ(events,
              (QStringList{"court 1", "schedule", "rubber", "violation", "warning saved", "warning deleted", "match"}));
    EXPECT_EQ(updated, std::vector<TMatchList *>{&T.UnscheduledMatches});
    EXPECT_EQ(showing->Match, nullptr);
    EXPECT_EQ(planned->Matches.Count(), 0);
    EXPECT_FALSE(b.Draw->Matches.Contains(m));
    EXPECT_EQ(b.Lines[0]->WinnerTo, nullptr);
    EXPECT_EQ(b.Lines[1]->WinnerTo, nullptr);
    EXPECT_EQ(b.Final->Source1, nullptr);
    EXPECT_EQ(item->Match, nullptr);
    EXPECT_EQ(confirmed->Match(), nullptr);
    EXPECT_EQ(T.MatchWarnings->Count(), 1);
    EXPECT_EQ(T.SubMatches->Count(), 0);
    EXPECT_EQ(T.CodeViolations->Count(), 0);
    EXPECT_EQ(T.TournamentSchedules->Count(), 0);
    EXPECT_FALSE(T.UnscheduledMatches.Contains(m));
    EXPECT_EQ(T.Matches->IndexOf(m), -1);
}

TEST_F(MatchTest, PlanNeedsTournamentDays)
{
    TMatch *m = NewMatch(1, nullptr);
    int plans = 0, invalidated = 0;
    T.OnPlanEvent = [&](TMatch *) { ++plans; };
    T.OnInvalidateDraw = [&](TDraw *) { ++invalidated; };
    // Without a tournament day the user gets a message and the call ends there, with neither event
    // fired.
    m->Plan();
    EXPECT_EQ(plans, 0);
    EXPECT_EQ(Messages, QStringList{"This tournament does not have any days to schedule matches.\r\n"
                                    "Please check the tournament properties."});
    T.TournamentDays->Add();
    m->Plan();
    EXPECT_EQ(plans, 1);
    EXPECT_EQ(invalidated, 1);
}

TEST_F(MatchTest, RequestsFireTheirEvents)
{
    TMatch *m = NewMatch(1, nullptr);
    QStringList fired;
    T.OnShowMatch = [&](TMatch *) { fired << "show"; };
    T.OnShowOOPMatch = [&](TMatch *) { fired << "oop"; };
    T.OnShowMatchInDraw = [&](TMatch *) { fired << "draw"; };
    T.OnMatchProperties = [&](TMatch *) { fired << "properties"; };
    T.OnInvalidateDraw = [&](TDraw *) { fired << "invalidate"; };
    m->Show();
    m->ShowOOP();
    m->ShowInDraw();
    // This request fires two events, first the properties and then the repaint of the draw; the
    // other three fire one each.
    m->Properties();
    EXPECT_EQ(fired, (QStringList{"show", "oop", "draw", "properties", "invalidate"}));
}

} // namespace

namespace {

// The name joins letters for gender and event type with a suffix. Draw type 2 gives " RR" and wins
// over the qualifying stage's Q. A C comes either from the consolation stage or from a planning
// such as 102001. Without an event the name is empty.
TEST_F(MatchTest, ShortEventName)
{
    TEvent *event = NewEvent(1, QStringLiteral("Men"));
    event->EventType = 1;
    event->Gender = 1;
    TStage *qualifying = T.Stages->Add();
    qualifying->StageType = 2;
    TStage *consolation = T.Stages->Add();
    consolation->StageType = 5;
    struct Case {
        int DrawType;
        TStage *Stage;
        int Planning;
        const char *Expected;
    } cases[] = {
        {1, nullptr, 2001, "MS"},     {1, nullptr, 102001, "MSC"},   {2, qualifying, 1002, "MS RR"},
        {1, qualifying, 2001, "MSQ"}, {1, consolation, 2001, "MSC"},
    };
    for (const Case &c : cases) {
        TDraw *d = NewDraw(5, QString(), event, c.DrawType);
        d->Stage = c.Stage;
        EXPECT_EQ(NewMatch(1, d, c.Planning)->ShortEventName(), QLatin1String(c.Expected)) << c.Expected;
    }
    EXPECT_EQ(NewMatch(2, NewDraw(6))->ShortEventName(), "");
}

} // namespace
