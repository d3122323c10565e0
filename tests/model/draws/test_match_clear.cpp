// Clearing a match from its draw sheet: the result, else the schedule;
// the event's status; and, outside judo, the conflict check of the
// entries that came to the match.

#include "model/draw_fixture.h"

#include "model/base/message_service.h"
#include "model/draws/match_clear.h"
#include "model/vocabulary/sports.h"

#include <QStringList>

namespace {

class MatchClearTest : public DrawTest {
protected:
    MatchClearTest()
    {
        MessageService().ShowMessage = [this](const QString &text) { Shown << text; };
        // Ann plays the singles final and, with a partner, the doubles
        // final, both at ten.
        Singles = FullKnockOut(QStringLiteral("MS"));
        Doubles = FullKnockOut(QStringLiteral("MD"));
        Event = NewEvent(1, QStringLiteral("MS"));
        Singles->Event = Event;
        Event->Draws.Add(Singles);
        Final = Cell(Singles, 1001);
        TMatch *pair = Cell(Doubles, 1001);
        pair->Entry1()->SetPlayer2(Final->Player1());
        Final->SetPlayTime(At(4, 10, 0));
        pair->SetPlayTime(At(4, 10, 0));
    }
    ~MatchClearTest() override { MessageService().ShowMessage = nullptr; }

    // A final of two lines with an entry of a new player on each.
    TDraw *FullKnockOut(const QString &name)
    {
        TDraw *d = KnockOut(2);
        d->Name = name;
        for (int line = 1; line <= 2; ++line)
            Place(d, line, QStringLiteral("%1-%2").arg(name).arg(line));
        return d;
    }
    void Play(TMatch *m)
    {
        m->SetScores(1, 1, 6);
        m->SetScores(1, 2, 2);
        m->SetWinner(1);
    }

    TDraw *Singles = nullptr;
    TDraw *Doubles = nullptr;
    TEvent *Event = nullptr;
    TMatch *Final = nullptr;
    QStringList Shown;
};

TEST_F(MatchClearTest, APlayedMatchLosesItsResultKeepsItsTimeAndItsEntriesCheckTheirConflicts)
{
    Play(Final);
    EXPECT_TRUE(ClearDrawMatch(*Final));
    EXPECT_EQ(Final->Winner(), 0);
    EXPECT_EQ(Final->GetScores(1, 1), 0);
    EXPECT_EQ(Final->PlayTime(), At(4, 10, 0));
    // The event's status followed.
    EXPECT_EQ(Event->DrawStats.NumDraws, 1);
    // Ann's two finals at ten, told once.
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("conflicting match"))) << Shown[0].toStdString();
}

TEST_F(MatchClearTest, AnUnplayedMatchLosesItsSchedule)
{
    EXPECT_TRUE(ClearDrawMatch(*Final));
    EXPECT_EQ(Final->PlayTime(), 0);
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(MatchClearTest, InJudoNoConflictCheckFollows)
{
    T.Sport = SportJudo;
    Play(Final);
    EXPECT_TRUE(ClearDrawMatch(*Final));
    EXPECT_EQ(Final->Winner(), 0);
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(MatchClearTest, ALineWithoutASourceIsLeftAsItIs)
{
    TMatch *line = Cell(Singles, 2001);
    TEntry *entry = line->Entry();
    EXPECT_FALSE(ClearDrawMatch(*line));
    EXPECT_EQ(line->Entry(), entry);
    EXPECT_EQ(Event->DrawStats.NumDraws, 0);
}

} // namespace
