// Links between draws: the source line and the ranked entry of a pool, a
// bracket and a qualifying draw, the check of a forwarded entry, the names
// and target texts, and forwarding with its question.

#include "model/draw_fixture.h"

#include "model/base/message_service.h"
#include "model/competition/event.h"
#include "model/competition/league.h"
#include "model/competition/link.h"
#include "model/competition/stage_entry.h"
#include "model/competition/stage_lists.h"
#include "model/draws/entry_stats.h"

#include <QStringList>

namespace {

class LinkTest : public DrawTest {
protected:
    LinkTest()
    {
        T.PointsType = 3; // a won match is one point
        // Stands in for the yes/no dialog: it records the question and replies with Answer, so a
        // test can check both the wording and the effect of either reply.
        MessageService().AskYesNo = [this](const QString &text) {
            Questions << text;
            return Answer;
        };
    }
    // The handler holds a pointer to this fixture. Clearing it keeps a later question from
    // reaching a destroyed object.
    ~LinkTest() override { MessageService().AskYesNo = nullptr; }

    // Targets are attached from the match side, through SetLink. InternalSourceRanking is left as
    // Add made it, so tests that depend on it set it themselves.
    TLink *NewLink(TDraw *source, int ranking, const std::vector<TMatch *> &targets = {})
    {
        TLink *l = T.Links->Add();
        l->SetSourceDraw(source);
        l->SourceRanking = ranking;
        for (TMatch *m : targets)
            m->SetLink(l);
        return l;
    }

    // A ranked pool of three: A beats B and C, B beats C (ranks from the
    // pool's Position).
    TDraw *RankedPool(int position = 1)
    {
        TDraw *d = Pool(3);
        d->Name = QStringLiteral("Pool A");
        // The position must be set before CalculateRanking, because the ranks count from it:
        // position 3 gives A, B and C the ranks 3, 4 and 5.
        d->Position = position;
        for (int line = 1; line <= 3; ++line)
            Place(d, line, QString(QChar(u'A' + line - 1)));
        Win(Cell(d, 1002));
        Win(Cell(d, 1003));
        Win(Cell(d, 2003));
        d->CalculateRanking();
        return d;
    }
    static void Win(TMatch *m)
    {
        m->SetScores(1, 1, 6);
        m->SetScores(1, 2, 2);
        m->SetWinner(1);
    }
    // A missing entry gives the text none, so a failed check prints a readable name and does not
    // read through a null pointer.
    static QString NameOf(const TEntry *e) { return e ? e->Player1()->Name : QStringLiteral("none"); }

    // A main draw of four lines in a stage of the type.
    TDraw *TargetDraw(const QString &name, int stageType)
    {
        TDraw *d = KnockOut(4);
        d->Name = name;
        // Each call makes a stage of its own, so two target draws do not share one. Tests that
        // look up a stage entry go through the Stage of the draw returned here.
        TStage *stage = T.Stages->Add();
        stage->StageType = stageType;
        d->Stage = stage;
        return d;
    }

    QStringList Questions;
    // The default reply is no, which leaves an entry already on the target line in place.
    bool Answer = false;
};

TEST_F(LinkTest, PoolLinkTakesThePlaceCountedFromThePoolsPosition)
{
    TDraw *pool = RankedPool(3);
    TLink *link = NewLink(pool, 2);
    TEntry *e = nullptr;
    // RankedEntry returns how many entries hold the place and hands the entry back through its
    // argument. The pool starts at 3, so the link's place 2 means rank 3 + 2 - 1 = 4, which is B.
    EXPECT_EQ(link->RankedEntry(e), 1);
    EXPECT_EQ(NameOf(e), "B"); // standings ranking 4
    EXPECT_EQ(link->SourceMatch(), nullptr);
}

TEST_F(LinkTest, ForwardedEntryOfAPlayOffPoolIsCorrect)
{
    // The ranks of this pool are 9, 10 and 11, so place 1 of the link must be found as rank 9.
    // Comparing the place directly with the ranks would find nobody.
    TDraw *pool = RankedPool(9);
    TDraw *main = TargetDraw("Main", 1);
    TMatch *target = main->EntryMatchByLineNr(1);
    TLink *link = NewLink(pool, 1, {target});
    EXPECT_FALSE(link->IsCorrect()); // not forwarded yet

    link->AutoForward(true);
    EXPECT_EQ(NameOf(target->Entry()), "A");
    EXPECT_TRUE(link->IsCorrect());
    target->SetEntry(pool->EntryMatchByLineNr(2)->Entry());
    EXPECT_FALSE(link->IsCorrect());
    // A loser or unranked link is always correct.
    link->SourceRanking = 0;
    EXPECT_TRUE(link->IsCorrect());
}

TEST_F(LinkTest, SharedPlaceGivesNoEntryAndNothingIsForwarded)
{
    TDraw *pool = Pool(3);
    for (int line = 1; line <= 3; ++line)
        Place(pool, line, QString(QChar(u'A' + line - 1)));
    // B and C have each lost to A and their own match is not played, so nothing separates them.
    Win(Cell(pool, 1002));
    Win(Cell(pool, 1003));
    pool->CalculateRanking(); // B and C share place 2
    TDraw *main = TargetDraw("Main", 1);
    TMatch *target = main->EntryMatchByLineNr(1);
    TLink *link = NewLink(pool, 2, {target});
    TEntry *e = nullptr;
    // The count of 2 reports the tie, and the entry stays null because neither player can be
    // preferred.
    EXPECT_EQ(link->RankedEntry(e), 2);
    EXPECT_EQ(e, nullptr);
    // Messages are allowed in this call, yet no question appears: without a single ranked entry
    // there is nothing to offer for the line.
    link->AutoForward(false);
    EXPECT_EQ(target->Entry(), nullptr);
    EXPECT_TRUE(Questions.isEmpty());
}

TEST_F(LinkTest, BracketLinksOnlyItsWinner)
{
    TDraw *ko = KnockOut(4);
    TEntry *winner = Place(ko, 1, "Ann");
    TMatch *final = Cell(ko, 1001);
    TLink *link = NewLink(ko, 1);
    EXPECT_EQ(link->SourceMatch(), final);
    TEntry *e = nullptr;
    // The link already knows its match, but a winner exists once the final holds an entry. Until
    // then the count is 0.
    EXPECT_EQ(link->RankedEntry(e), 0); // the final holds no entry yet
    final->SetEntry(winner);
    EXPECT_EQ(link->RankedEntry(e), 1);
    EXPECT_EQ(e, winner);

    link->SourceRanking = 2;
    EXPECT_EQ(link->SourceMatch(), nullptr);
    // The variable still holds Ann from the call above, so the null afterwards proves that
    // RankedEntry clears its argument when it finds nobody.
    EXPECT_EQ(link->RankedEntry(e), 0);
    EXPECT_EQ(e, nullptr);
}

TEST_F(LinkTest, QualifyingLinksTakeTheQualifierOrTheLoserOfItsLine)
{
    TDraw *q = KnockOut(16, 6);
    // A draw of 16 that ends at 4 lines has four qualifiers. These are the lines of round 3, as
    // the rounds count down to the final at 1, so qualifier 3 is cell 3003.
    q->DrawEndSize = 4;
    TMatch *line = Cell(q, 3003);
    TLink *qualifier = NewLink(q, 3);
    EXPECT_EQ(qualifier->SourceMatch(), line);

    // A negative ranking asks for the loser of that qualifying line: -3 belongs to the same line
    // as qualifier 3.
    TLink *loser = NewLink(q, -3);
    loser->InternalSourceRanking = -3;
    EXPECT_EQ(loser->SourceMatch(), line); // not decided yet

    TEntry *first = T.Entries->Add(), *second = T.Entries->Add();
    Cell(q, 4005)->SetEntry(first);
    Cell(q, 4006)->SetEntry(second);
    line->SetEntry(first);
    // The loser is the feeding line whose entry differs from the one on the qualifying line. With
    // the first entry through, that is 4006.
    EXPECT_EQ(loser->SourceMatch(), Cell(q, 4006));
    TEntry *e = nullptr;
    EXPECT_EQ(loser->RankedEntry(e), 1);
    EXPECT_EQ(e, second);
    EXPECT_EQ(qualifier->RankedEntry(e), 1);
    EXPECT_EQ(e, first);

    // Changing the winner moves the loser to the other feeding line at once, so the source match
    // is worked out on each call and not kept from the first one.
    line->SetEntry(second);
    EXPECT_EQ(loser->SourceMatch(), Cell(q, 4005));
}

TEST_F(LinkTest, DrawsWithoutLinkableLinesGiveNothing)
{
    for (int drawType : {0, 15, 16, 17, 18}) {
        SCOPED_TRACE(drawType);
        TDraw *d = KnockOut(4, drawType);
        // The final is given an entry on purpose: an ordinary bracket would return it for place 1,
        // so the 0 below comes from the draw type.
        Cell(d, 1001)->SetEntry(Place(d, 1, "Ann"));
        TLink *link = NewLink(d, 1);
        TEntry *e = nullptr;
        EXPECT_EQ(link->RankedEntry(e), 0);
        EXPECT_EQ(e, nullptr);
    }
    // A link without a source draw must give the same empty results and not fail on the null
    // pointer.
    TLink *none = NewLink(nullptr, 1);
    TEntry *e = nullptr;
    EXPECT_EQ(none->RankedEntry(e), 0);
    EXPECT_EQ(none->SourceMatch(), nullptr);
}

TEST_F(LinkTest, GeneratedNames)
{
    TDraw *pool = NewStructureDraw(2, 4);
    pool->Name = QStringLiteral("Pool A");
    TDraw *q = NewStructureDraw(6, 16);
    q->Name = QStringLiteral("Qualifying");
    // Each row gives the draw, the ranking, the internal ranking, the organization and the
    // expected name. Pool names are the same for organizations 0 and 31, while 31 drops the number
    // from both qualifying names.
    const struct {
        TDraw *Draw;
        int Ranking, Internal, Organization;
        const char *Name;
    } cases[] = {
        {pool, 1, 0, 0, "Pool A #1"}, {pool, 1, 0, 31, "Pool A #1"},           {q, 3, 3, 0, "Qualifying - Q3"},
        {q, 3, 3, 31, "Qualifier"},   {q, -3, -3, 0, "Qualifying - Loser Q3"}, {q, -3, -3, 31, "Qualifying - Loser"},
    };
    for (const auto &c : cases) {
        // The organization and the internal ranking must be in place before GenerateName, which
        // builds the text from them. Changing them afterwards would leave the old name.
        T.Organization = c.Organization;
        TLink *link = NewLink(c.Draw, c.Ranking);
        link->InternalSourceRanking = c.Internal;
        link->GenerateName();
        EXPECT_EQ(link->GetName(), c.Name);
    }
}

TEST_F(LinkTest, TargetNamesTheLineByRowInAPoolAndByPositionElsewhere)
{
    TDraw *source = KnockOut(4);
    TLink *link = NewLink(source, 1);
    // A link without targets gives an empty text and does not look for a first match.
    EXPECT_EQ(link->Target(), "");
    TDraw *pool = Pool(4);
    pool->Name = QStringLiteral("Pool B");
    // Adding to Matches directly fills the link's list, which is what Target reads. In a pool the
    // number shown is the row.
    link->Matches.Add(pool->EntryMatchByLineNr(2));
    EXPECT_EQ(link->Target(), "Pool B Line 2");

    TLink *toMain = NewLink(source, 1);
    TDraw *main = KnockOut(8);
    main->Name = QStringLiteral("Main");
    // The last target without Source1 wins over the first target.
    toMain->Matches.Add(Cell(main, 3002));
    toMain->Matches.Add(main->EntryMatchByLineNr(3));
    toMain->Matches.Add(main->EntryMatchByLineNr(6));
    EXPECT_EQ(toMain->Target(), "Main Line 6");
}

TEST_F(LinkTest, StatusFollowsTheTargetLines)
{
    TDraw *pool = RankedPool();
    TDraw *main = TargetDraw("Main", 1);
    TLink *link = NewLink(pool, 1);
    EXPECT_EQ(link->Status(), lsNotLinked);
    main->EntryMatchByLineNr(1)->SetLink(link);
    main->EntryMatchByLineNr(4)->SetLink(link);
    EXPECT_EQ(link->Status(), lsLinked);
    // The line now holds an entry, but not the one ranked first in the pool, so the status must
    // stay at linked.
    main->EntryMatchByLineNr(1)->SetEntry(T.Entries->Add());
    EXPECT_EQ(link->Status(), lsLinked);
    link->AutoForward(true);
    EXPECT_EQ(link->Status(), lsForwarded);
}

TEST_F(LinkTest, ForwardingAsksBeforeReplacingAnotherEntry)
{
    TDraw *pool = RankedPool();
    TDraw *main = TargetDraw("Main", 1);
    TMatch *first = main->EntryMatchByLineNr(1);
    TMatch *third = main->EntryMatchByLineNr(3);
    TEntry *other = Place(main, 3, "Zed");
    TLink *link = NewLink(pool, 1, {first, third});

    Answer = false;
    link->AutoForward(false);
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_EQ(Questions[0], "Line 3 of draw Main already has entry Zed.\r\nDo you want to replace this by A?");
    EXPECT_EQ(NameOf(first->Entry()), "A");
    EXPECT_EQ(third->Entry(), other);

    Answer = true;
    link->AutoForward(false);
    EXPECT_EQ(Questions.size(), 2);
    EXPECT_EQ(NameOf(third->Entry()), "A");

    // Without messages a different entry is replaced at once.
    third->SetEntry(other);
    link->AutoForward(true);
    EXPECT_EQ(Questions.size(), 2);
    EXPECT_EQ(NameOf(third->Entry()), "A");
}

// Weight classes of one name are held in several age groups: the question
// names the target draw's event whole, as the events tree shows it.
TEST_F(LinkTest, TheReplaceQuestionNamesTheTargetDrawWithItsWholeEvent)
{
    // The league name varies from case to case while the event and draw names stay the same, so a
    // difference in the question can come only from how the league is joined to the event.
    struct TCase {
        const char *League;
        const char *Expected;
    };
    const TCase cases[] = {
        {"Seniors Women", "Line 3 of draw Seniors Women -57 kg - Main Draw already has entry Zed."},
        {"Juniors", "Line 3 of draw Juniors -57 kg - Main Draw already has entry Zed."},
        {"U15", "Line 3 of draw U15 -57 kg - Main Draw already has entry Zed."},
        // An event named as its league is named once.
        {"-57 kg", "Line 3 of draw -57 kg - Main Draw already has entry Zed."},
    };
    for (const TCase &c : cases) {
        TLeague *league = T.Leagues->Add();
        league->Name = QString::fromLatin1(c.League);
        TEvent *event = T.Events->Add();
        event->Name = QStringLiteral("-57 kg");
        // The league hangs on the event and the event on the draw. The question has to follow both
        // steps to build the full name.
        event->SetLeague(league);
        TDraw *main = TargetDraw(QStringLiteral("Main Draw"), 1);
        main->SetEvent(event);
        Place(main, 3, "Zed");
        TLink *link = NewLink(RankedPool(), 1, {main->EntryMatchByLineNr(3)});
        // The list is shared by all cases. Without clearing it the second case would already count
        // two questions.
        Questions.clear();
        link->AutoForward(false);
        ASSERT_EQ(Questions.size(), 1) << c.League;
        EXPECT_EQ(Questions[0], QString::fromLatin1(c.Expected) + "\r\nDo you want to replace this by A?") << c.League;
    }
}

TEST_F(LinkTest, ForwardingIntoTheMainStageMarksAQualifier)
{
    TDraw *pool = RankedPool();
    TStage *groups = T.Stages->Add();
    groups->StageType = 10;
    // The pool and the main draw need different stages here, since the qualifier mark belongs to
    // an entry that crosses from one stage into another.
    pool->Stage = groups;
    TDraw *main = TargetDraw("Main", 1);
    TEntry *a = pool->EntryMatchByLineNr(1)->Entry();
    TLink *link = NewLink(pool, 1, {main->EntryMatchByLineNr(1)});
    link->AutoForward(true);
    // The test has not put this entry into the main stage, so a stage entry found here was made by
    // the forwarding.
    TStageEntry *se = a->StageEntries.FindStage(main->Stage);
    ASSERT_NE(se, nullptr);
    EXPECT_EQ(se->Status, 3);

    // A status already given stays.
    se->Status = 1;
    link->AutoForward(true);
    EXPECT_EQ(se->Status, 1);
}

TEST_F(LinkTest, ForwardingFromTheMainStageIntoAPlayOffCopiesTheSeeds)
{
    TDraw *main = KnockOut(4);
    TStage *mainStage = T.Stages->Add();
    mainStage->StageType = 1;
    main->Stage = mainStage;
    TEntry *ann = Place(main, 1, "Ann");
    TStageEntry *seeded = ann->AddToStage(mainStage);
    // The seeds are stored per stage and not on the entry itself, which is why they must be copied
    // for the play-off stage.
    seeded->Seed1 = 2;
    seeded->Seed2 = 3;
    // Place 1 of a bracket is read from its final, so Ann must stand there before the link can
    // forward her.
    Cell(main, 1001)->SetEntry(ann);
    TDraw *playOff = TargetDraw("Play-off", 8);
    TLink *link = NewLink(main, 1, {playOff->EntryMatchByLineNr(2)});
    link->AutoForward(true);
    const TStageEntry *se = ann->StageEntries.FindStage(playOff->Stage);
    ASSERT_NE(se, nullptr);
    EXPECT_EQ(se->Seed1, 2);
    EXPECT_EQ(se->Seed2, 3);
    // Moving on into a play-off gives no qualifier mark, unlike the step from the groups into the
    // main stage: the status stays 0.
    EXPECT_EQ(se->Status, 0);
}

TEST_F(LinkTest, LaterStageAndSave)
{
    TDraw *pool = RankedPool();
    TDraw *main = TargetDraw("Main", 1);
    TStage *groups = T.Stages->Add();
    pool->Stage = groups;
    groups->SetDisplayOrder(2);
    main->Stage->SetDisplayOrder(1);
    TLink *link = NewLink(pool, 1);
    // The source stage is at 2 and the target stage at 1, so the source comes later. With equal
    // orders the answer is false, so the comparison is strict.
    EXPECT_TRUE(link->IsLaterStage(main->EntryMatchByLineNr(1)));
    main->Stage->SetDisplayOrder(2);
    EXPECT_FALSE(link->IsLaterStage(main->EntryMatchByLineNr(1)));

    std::vector<TLink *> saved;
    T.OnSaveLink = [&saved](TLink *l) { saved.push_back(l); };
    link->Save();
    EXPECT_EQ(saved, std::vector<TLink *>{link});
    // The collection holds a link that was given no ID by the test, and asking for ID 0 still
    // returns null.
    EXPECT_EQ(T.Links->ItemByID(0), nullptr);
}

} // namespace
