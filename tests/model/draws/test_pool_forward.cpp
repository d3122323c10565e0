// A pool that a result completes forwards what it ranked through its
// links, without questions; a pool that was complete already, one still
// open and an elimination forward nothing.

#include "model/draw_fixture.h"

#include "model/base/message_service.h"
#include "model/competition/link.h"
#include "model/draws/pool_forward.h"

#include <QStringList>

#include <vector>

namespace {

class PoolForwardTest : public DrawTest {
protected:
    PoolForwardTest()
    {
        T.PointsType = 3; // a won match is one point
        MessageService().AskYesNo = [this](const QString &text) {
            Questions << text;
            return false;
        };
    }
    ~PoolForwardTest() override { MessageService().AskYesNo = nullptr; }

    TLink *NewLink(TDraw *source, int ranking, TMatch *target)
    {
        TLink *l = T.Links->Add();
        l->SetSourceDraw(source);
        l->SourceRanking = ranking;
        if (target)
            target->SetLink(l);
        return l;
    }
    // A pool of three entries A, B and C.
    TDraw *PoolOfThree()
    {
        TDraw *d = Pool(3);
        d->Name = QStringLiteral("Pool A");
        for (int line = 1; line <= 3; ++line)
            Place(d, line, QString(QChar(u'A' + line - 1)));
        return d;
    }
    static void Win(TMatch *m)
    {
        m->SetScores(1, 1, 6);
        m->SetScores(1, 2, 2);
        m->SetWinner(1);
    }
    static QString NameOf(const TEntry *e) { return e ? e->Player1()->Name : QStringLiteral("none"); }

    QStringList Questions;
};

TEST_F(PoolForwardTest, TheResultThatCompletesAPoolForwardsItsRankedEntries)
{
    TDraw *pool = PoolOfThree();
    TDraw *main = KnockOut(4);
    TMatch *first = main->EntryMatchByLineNr(1);
    TMatch *second = main->EntryMatchByLineNr(4);
    NewLink(pool, 1, first);
    NewLink(pool, 2, second);
    Win(Cell(pool, 1002));
    Win(Cell(pool, 1003));
    const bool wasReady = DrawIsReady(pool);
    EXPECT_FALSE(wasReady);
    Win(Cell(pool, 2003)); // A beats B and C, B beats C
    pool->CalculateRanking();
    EXPECT_TRUE(DrawIsReady(pool));

    EXPECT_TRUE(ForwardCompletedPool(*pool, wasReady));
    EXPECT_EQ(NameOf(first->Entry()), "A");
    EXPECT_EQ(NameOf(second->Entry()), "B");
    EXPECT_TRUE(Questions.isEmpty());
}

TEST_F(PoolForwardTest, APoolCompleteBeforeTheResultOrStillOpenForwardsNothing)
{
    TDraw *pool = PoolOfThree();
    TDraw *main = KnockOut(4);
    TMatch *target = main->EntryMatchByLineNr(1);
    NewLink(pool, 1, target);
    Win(Cell(pool, 1002));
    // Still open.
    EXPECT_FALSE(ForwardCompletedPool(*pool, false));
    Win(Cell(pool, 1003));
    Win(Cell(pool, 2003));
    pool->CalculateRanking();
    // Complete before this result already: a correction moves nothing.
    EXPECT_FALSE(ForwardCompletedPool(*pool, true));
    EXPECT_EQ(target->Entry(), nullptr);
}

TEST_F(PoolForwardTest, OnlyAPoolForwardsAndEachLinkInTurn)
{
    TDraw *pool = PoolOfThree();
    TDraw *ko = KnockOut(2);
    TLink *one = NewLink(pool, 1, nullptr);
    TLink *two = NewLink(pool, 2, nullptr);
    NewLink(ko, 1, nullptr);
    std::vector<TLink *> forwarded;
    const TLinkForward record = [&forwarded](TLink *link) { forwarded.push_back(link); };
    const TDrawReadyCheck ready = [](const TDraw *) { return true; };

    EXPECT_FALSE(ForwardCompletedPool(*ko, false, ready, record));
    EXPECT_TRUE(forwarded.empty());
    EXPECT_TRUE(ForwardCompletedPool(*pool, false, ready, record));
    EXPECT_EQ(forwarded, (std::vector<TLink *>{one, two}));

    // Without a readiness check or a forwarder nothing is forwarded.
    forwarded.clear();
    EXPECT_FALSE(ForwardCompletedPool(*pool, false, nullptr, record));
    EXPECT_FALSE(ForwardCompletedPool(*pool, false, ready, nullptr));
    EXPECT_TRUE(forwarded.empty());
}

TEST_F(PoolForwardTest, TheModelsOwnCheckAndForwarderTakeNoDrawAndNoLink)
{
    EXPECT_FALSE(DrawIsReady(nullptr));
    EXPECT_FALSE(DrawIsReady(PoolOfThree())); // nothing played yet
    ForwardLinkQuietly(nullptr);
}

} // namespace
