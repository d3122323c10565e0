// Consolation maintenance: the triple plate and the repechage re-linked
// by results, and the removal of a consolation, its play-off and links.

#include "model/draw_fixture.h"

#include "model/competition/link.h"
#include "model/vocabulary/winners.h"

#include <QStringList>

#include <algorithm>

namespace {

class ConsolationTest : public DrawTest {
protected:
    TMatch *Result(TDraw *d, int planning, int winner)
    {
        TMatch *m = Cell(d, planning);
        EXPECT_NE(m, nullptr) << planning;
        m->SetWinner(winner);
        m->ProcessWinner();
        return m;
    }

    QString Name(const TDraw *d, int planning)
    {
        const TMatch *m = Cell(d, planning);
        if (!m)
            return QStringLiteral("(no cell)");
        return m->Entry() ? m->Entry()->Player1()->Name : QStringLiteral("-");
    }

    void PlaceAll(TDraw *d, std::initializer_list<int> emptyLines = {})
    {
        for (int line = 1; line <= d->DrawSize; ++line)
            if (std::find(emptyLines.begin(), emptyLines.end(), line) == emptyLines.end())
                Place(d, line, QString(QChar(u'A' + line - 1)));
    }

    static bool HasSources(const TMatch *m) { return m->Source1 || m->Source2; }

    // A 16-line knock-out with the three plates of a triple plate: plate 1
    // and plate 2 of eight lines (rows 101 .. 104, 201 .. 204), plate 3 of
    // four (rows 301 .. 303).
    TDraw *TriplePlate16()
    {
        TDraw *d = KnockOut(16);
        d->Consolation = 5;
        AddCells(d, EliminationCells(8, 100000));
        AddCells(d, EliminationCells(8, 200000));
        AddCells(d, EliminationCells(4, 300000));
        return d;
    }

    // The repechage of the semi-finalists' victims on a 16-line knock-out.
    TDraw *Repechage16()
    {
        TDraw *d = KnockOut(16);
        d->Consolation = 6;
        AddCells(d, {
                        {101001, 102001, 102002, 0, 0},
                        {101002, 102003, 102004, 0, 0},
                        {102001, 103001, 103002, 101001, 0},
                        {102002, 0, 0, 101001, 0},
                        {102003, 103003, 103004, 101002, 0},
                        {102004, 0, 0, 101002, 0},
                        {103001, 104001, 104002, 102001, 0},
                        {103002, 104003, 104004, 102001, 0},
                        {103003, 104005, 104006, 102003, 0},
                        {103004, 104007, 104008, 102003, 0},
                    });
        std::vector<TCellSpec> lines;
        for (int p = 1; p <= 8; ++p)
            lines.push_back({104000 + p, 0, 0, 103000 + (p + 1) / 2, 0});
        AddCells(d, lines);
        return d;
    }
};

TEST_F(ConsolationTest, TriplePlateByesSendNobodyAndTheirWinnersFillTheFreeLines)
{
    TDraw *d = TriplePlate16();
    PlaceAll(d, {2, 6, 10, 14});
    for (int line : {1, 3, 5, 7})
        EXPECT_FALSE(HasSources(Cell(d, 104000 + line))) << line;
    for (int line : {2, 4, 6, 8})
        EXPECT_TRUE(HasSources(Cell(d, 104000 + line))) << line;
    d->ForwardByes();

    Result(d, 4002, WinnerSide1);
    EXPECT_EQ(Name(d, 104002), "D");
    // The player who had a bye and lost in the second round fills the
    // line the bye left free.
    Result(d, 3001, WinnerSide2);
    EXPECT_EQ(Name(d, 104001), "A");
    // A triple plate plays no byes through.
    Result(d, 4004, WinnerSide2);
    EXPECT_EQ(Name(d, 104004), "G");
    EXPECT_EQ(Cell(d, 103002)->Winner(), WinnerNone);
    // A loser with two matches goes to an even line of plate 2.
    Result(d, 3002, WinnerSide1);
    EXPECT_EQ(Name(d, 204004), "H");
    // Lost in the third round after a bye: line 5 of plate 2.
    Result(d, 2001, WinnerSide1);
    EXPECT_EQ(Name(d, 2001), "C");
    EXPECT_EQ(Name(d, 204005), "E");
    // A plate-1 loser who played only that plate match goes to plate 3.
    Result(d, 103001, WinnerSide2);
    EXPECT_EQ(Name(d, 303001), "A");
}

TEST_F(ConsolationTest, TriplePlateWithPlayOffWiresTheSemiFinalLosersToThirdPlace)
{
    TDraw *d = TriplePlate16();
    d->PlayOffSize = 4;
    AddCells(d, {{1003, 2003, 2004, 0, 0}, {2003, 0, 0, 1003, 0}, {2004, 0, 0, 1003, 0}});
    PlaceAll(d);
    TMatch *a = Cell(d, 2003);
    TMatch *b = Cell(d, 2004);
    EXPECT_EQ(a->Source1, Cell(d, 3001));
    EXPECT_EQ(a->Source2, Cell(d, 3002));
    EXPECT_EQ(b->Source1, Cell(d, 3003));
    EXPECT_EQ(Cell(d, 3001)->LoserTo, a);
    EXPECT_EQ(Cell(d, 3004)->LoserTo, b);
    for (int p : {4001, 4002, 4003, 4004, 3001, 3002})
        Result(d, p, WinnerSide1);
    Result(d, 2001, WinnerSide2);
    EXPECT_EQ(Name(d, 2003), "A");
}

TEST_F(ConsolationTest, TriplePlatePlayOffLoserPathsFollowTheProgressiveStructure)
{
    TDraw *d = TriplePlate16();
    d->PlayOffSize = 4;
    AddCells(d, {{1002, 2001, 2002, 0, 0},
                 {1003, 2003, 2004, 0, 0},
                 {1004, 2003, 2004, 0, 0},
                 {2003, 0, 0, 1003, 0},
                 {2004, 0, 0, 1003, 0}});
    PlaceAll(d);
    // The final's loser plays for second place, the loser of the match for
    // third place for fourth.
    EXPECT_EQ(Cell(d, 2001)->LoserTo, Cell(d, 1002));
    EXPECT_EQ(Cell(d, 2002)->LoserTo, Cell(d, 1002));
    EXPECT_EQ(Cell(d, 2003)->LoserTo, Cell(d, 1004));
    EXPECT_EQ(Cell(d, 2004)->LoserTo, Cell(d, 1004));
    EXPECT_EQ(Cell(d, 3001)->LoserTo, Cell(d, 2003));
    EXPECT_EQ(Cell(d, 3004)->LoserTo, Cell(d, 2004));
}

TEST_F(ConsolationTest, RelinkingWhileTheDrawIsLoadingDoesNothing)
{
    TDraw *d = TriplePlate16();
    d->DrawLoading = true;
    PlaceAll(d);
    d->UpdateDrawStructure();
    for (int line = 1; line <= 8; ++line)
        EXPECT_FALSE(HasSources(Cell(d, 104000 + line)));
}

TEST_F(ConsolationTest, RepechagePlacesEachSemiFinalistsVictimsOnceHeIsKnown)
{
    TDraw *d = Repechage16();
    PlaceAll(d);
    Result(d, 4001, WinnerSide1); // A beats B
    Result(d, 4002, WinnerSide1); // C beats D
    for (int line = 1; line <= 8; ++line) {
        EXPECT_FALSE(HasSources(Cell(d, 104000 + line))) << line;
        EXPECT_EQ(Name(d, 104000 + line), "-") << line;
    }
    Result(d, 3001, WinnerSide1); // A is semi-finalist 1
    EXPECT_EQ(Name(d, 104001), "B");
    EXPECT_EQ(Name(d, 104002), "C");
    EXPECT_EQ(Name(d, 104003), "-");

    Result(d, 4007, WinnerSide2); // N beats M
    Result(d, 4008, WinnerSide1); // O beats P
    Result(d, 3004, WinnerSide2); // O is semi-finalist 4
    EXPECT_EQ(Name(d, 104007), "P");
    EXPECT_EQ(Name(d, 104008), "N");

    // The semi-final losers go to the repechage finals' plain lines.
    EXPECT_EQ(Cell(d, 102004)->Source1, Cell(d, 3001));
    EXPECT_EQ(Cell(d, 102002)->Source2, Cell(d, 3004));

    // A semi-finalist's place cleared again: his victims leave.
    Result(d, 3001, WinnerNone);
    EXPECT_EQ(Name(d, 104001), "-");
    EXPECT_EQ(Name(d, 104002), "-");
    EXPECT_FALSE(HasSources(Cell(d, 104001)));
}

TEST_F(ConsolationTest, RepechageLinesThatStayEmptyAreNotSavedAgain)
{
    TDraw *d = Repechage16();
    PlaceAll(d);
    std::vector<int> saved;
    T.OnSaveMatch = [&](TMatch *m) { saved.push_back(m->Planning); };
    auto repechageSaves = [&saved] {
        return std::count_if(saved.begin(), saved.end(), [](int p) { return p > 104000 && p <= 104008; });
    };
    // No semi-finalist is known: the eight lines are empty and stay so.
    Result(d, 4001, WinnerSide1);
    Result(d, 4002, WinnerSide1);
    EXPECT_EQ(repechageSaves(), 0);
    // A semi-finalist's victims fill two lines; the next result elsewhere
    // leaves all eight as they are.
    Result(d, 3001, WinnerSide1);
    EXPECT_EQ(Name(d, 104001), "B");
    saved.clear();
    Result(d, 4003, WinnerSide1);
    EXPECT_EQ(repechageSaves(), 0);
    // Clearing the semi-finalist empties his lines: those are saved.
    saved.clear();
    Result(d, 3001, WinnerNone);
    EXPECT_EQ(Name(d, 104001), "-");
    EXPECT_GE(std::count(saved.begin(), saved.end(), 104001), 1);
    EXPECT_GE(std::count(saved.begin(), saved.end(), 104002), 1);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), 104003), 0);
}

TEST_F(ConsolationTest, ForwardByesDecidesNoRepechageLineThatWaitsForItsEntry)
{
    TDraw *d = Repechage16();
    // The repechage's first matches are fed by the victims' lines.
    for (int k = 0; k < 4; ++k) {
        Cell(d, 103001 + k)->Source1 = Cell(d, 104001 + 2 * k);
        Cell(d, 103001 + k)->Source2 = Cell(d, 104002 + 2 * k);
    }
    PlaceAll(d, {2}); // A has a bye in the first round
    std::vector<int> saved;
    T.OnSaveMatch = [&](TMatch *m) { saved.push_back(m->Planning); };
    for (int planning = 4002; planning <= 4008; ++planning)
        Result(d, planning, WinnerSide1);
    auto decidedRepechage = [d] {
        QStringList decided;
        for (const TMatch *m : d->Matches)
            if (m->Planning > 100000 && m->IsMatch() && m->Winner() != WinnerNone)
                decided << QString::number(m->Planning);
        return decided;
    };

    // Before the quarter-finals no semi-finalist is known: the repechage
    // lines wait for his victims, and nothing of the repechage is decided
    // nor sent; the main draw's bye moves on.
    saved.clear();
    EXPECT_EQ(decidedRepechage().join(u','), QString());
    d->ForwardByes();
    EXPECT_EQ(Name(d, 4001), "A");
    EXPECT_EQ(decidedRepechage().join(u','), QString());
    EXPECT_TRUE(std::none_of(saved.begin(), saved.end(), [](int p) { return p > 100000; }));

    // After the quarter-finals A's victims are C (the quarter-final) and
    // the bye he had: that line stays empty for good, so C moves on; the
    // other semi-finalists' victims have real matches to play.
    for (int planning = 3001; planning <= 3004; ++planning)
        Result(d, planning, WinnerSide1);
    EXPECT_EQ(Name(d, 104002), "C");
    d->ForwardByes();
    EXPECT_EQ(Name(d, 103001), "C");
    EXPECT_EQ(decidedRepechage(), QStringList({QStringLiteral("103001")}));

    // Clearing the forwarded line takes back what the forward did.
    EXPECT_TRUE(Cell(d, 103001)->Winner() != WinnerNone);
    Cell(d, 103001)->Clear();
    EXPECT_EQ(decidedRepechage(), QStringList());
    EXPECT_EQ(Name(d, 103001), "-");
}

TEST_F(ConsolationTest, EightLineRepechageUsesItsOneVictimRow)
{
    TDraw *d = KnockOut(8);
    d->Consolation = 6;
    AddCells(d, {
                    {101001, 102001, 102002, 0, 0},
                    {101002, 102003, 102004, 0, 0},
                    {102001, 103001, 103002, 101001, 0},
                    {102002, 0, 0, 101001, 0},
                    {102003, 103003, 103004, 101002, 0},
                    {102004, 0, 0, 101002, 0},
                    {103001, 0, 0, 102001, 0},
                    {103002, 0, 0, 102001, 0},
                    {103003, 0, 0, 102003, 0},
                    {103004, 0, 0, 102003, 0},
                });
    PlaceAll(d);
    Result(d, 3001, WinnerSide1);
    Result(d, 3002, WinnerSide2);
    Result(d, 3004, WinnerSide1);
    EXPECT_EQ(Name(d, 103001), "B");
    EXPECT_EQ(Name(d, 103002), "C");
    EXPECT_EQ(Name(d, 103003), "-");
    EXPECT_EQ(Name(d, 103004), "H");
}

TEST_F(ConsolationTest, RemoveConsolationDeletesTheCellsAboveTheMainDraw)
{
    TDraw *d = KnockOut(8);
    AddFirstRoundConsolation(d);
    PlaceAll(d);
    int deleted = 0;
    T.OnDeleteMatch = [&](TMatch *) { ++deleted; };
    d->RemoveConsolation();
    EXPECT_EQ(deleted, 7);
    EXPECT_FALSE(d->DrawLoading);
    EXPECT_EQ(d->Matches.Count(), 15);
    for (const TMatch *m : d->Matches) {
        EXPECT_LE(m->Planning, 100000);
        EXPECT_EQ(m->LoserTo, nullptr);
    }

    // Nothing to remove: nothing saved, nothing deleted.
    int saved = 0;
    T.OnSaveMatch = [&](TMatch *) { ++saved; };
    d->RemoveConsolation();
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(deleted, 7);
}

TEST_F(ConsolationTest, RemoveConsolationPlayoffDeletesOnlyThePlayOffCells)
{
    TDraw *d = KnockOut(8);
    AddFirstRoundConsolation(d);
    AddCells(d, {{101003, 102003, 102004, 0, 0}, {102003, 0, 0, 101003, 0}, {102004, 0, 0, 101003, 0}});
    Cell(d, 102001)->LoserTo = Cell(d, 102003);
    Cell(d, 102002)->LoserTo = Cell(d, 102004);
    d->RemoveConsolationPlayoff();
    EXPECT_EQ(Cell(d, 101003), nullptr);
    EXPECT_EQ(Cell(d, 102003), nullptr);
    EXPECT_NE(Cell(d, 101001), nullptr);
    EXPECT_EQ(Cell(d, 102001)->LoserTo, nullptr);
    EXPECT_FALSE(d->DrawLoading);
}

TEST_F(ConsolationTest, RemoveLinksDeletesEveryLinkOfTheDraw)
{
    TDraw *d = KnockOut(4);
    TDraw *other = KnockOut(4);
    for (int i = 0; i < 2; ++i)
        T.Links->Add()->SetSourceDraw(d);
    TLink *kept = T.Links->Add();
    kept->SetSourceDraw(other);
    Cell(other, 3001)->SetLink(T.Links->Items(0));
    d->RemoveLinks();
    EXPECT_EQ(d->Links.Count(), 0);
    EXPECT_EQ(T.Links->Count(), 1);
    EXPECT_EQ(Cell(other, 3001)->Link(), nullptr);
}

TEST_F(ConsolationTest, MatchesPlayedInTriplePlateCountRealMatchesOnly)
{
    TDraw *d = TriplePlate16();
    PlaceAll(d, {2});
    d->ForwardByes();
    Result(d, 4002, WinnerSide1);
    Result(d, 3001, WinnerSide2);
    // A: a bye, then a lost match.
    EXPECT_EQ(Cell(d, 4001)->EntryMatchesPlayedInTriplePlate(), 1);
    // C: two real matches.
    EXPECT_EQ(Cell(d, 3001)->EntryMatchesPlayedInTriplePlate(), 2);
    EXPECT_EQ(Cell(d, 4002)->EntryMatchesPlayedInTriplePlate(), 2);
}

} // namespace
