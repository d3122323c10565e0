// Entries: list-keeping writers, save and delete, stage entries, the order
// of partners, moving and copying, completeness and the finders.

#include "model/model_fixture.h"

#include "model/base/message_service.h"
#include "model/competition/stage_entry.h"
#include "model/people/rating_section.h"
#include "model/tournament/transaction.h"

namespace {

// Fixture for the entry tests. It catches the messages shown to the user in Messages and switches
// off the alphabetical order of partners, so that pairs stay as entered unless a test asks for an
// order.
class EntryTest : public ModelTest {
protected:
    EntryTest()
    {
        // The handler captures this, so it must not outlive the fixture; the destructor takes it
        // away again.
        MessageService().ShowMessage = [this](const QString &text) { Messages << text; };
        T.SetShowPartnersAlpha(false);
    }
    ~EntryTest() override { MessageService().ShowMessage = nullptr; }

    // EventType 2 makes the event a doubles event; gender 3, as the XD events below pass, makes it
    // mixed.
    TEvent *Doubles(int id, const QString &name, int gender = 1)
    {
        TEvent *e = NewEvent(id, name);
        e->EventType = 2;
        e->Gender = gender;
        return e;
    }
    TPlayer *Person(int id, const QString &name, int gender, const QString &first = QString())
    {
        TPlayer *p = NewPlayer(id, name, first);
        p->Gender = gender;
        return p;
    }
    // Sets the event first and the second player last. The setters may swap the partners, and the
    // tests on partner order rely on the event and the first player being known when the second
    // arrives. The default ID of -1 is that of a new entry.
    TEntry *Enter(TEvent *event, TPlayer *p1, TPlayer *p2 = nullptr, int id = -1)
    {
        TEntry *e = T.Entries->Add();
        e->ID = id;
        e->SetEvent(event);
        e->SetPlayer1(p1);
        e->SetPlayer2(p2);
        return e;
    }
    // The stage types used below are 1 for the main list, 2 for the qualifying list, 9998 for the
    // reserve list and 9999 for excluded entries.
    TStage *NewStage(TEvent *event, int stageType)
    {
        TStage *s = T.Stages->Add();
        s->StageType = stageType;
        s->SetEvent(event);
        return s;
    }
    // Reads both names for a single comparison; a missing player gives an empty name.
    static std::pair<QString, QString> Pair(const TEntry *e)
    {
        return {e->Player1() ? e->Player1()->Name : QString(), e->Player2() ? e->Player2()->Name : QString()};
    }

    // Texts in the order shown; tests with several steps clear it between them.
    QStringList Messages;
};

} // namespace

TEST_F(EntryTest, Defaults)
{
    TEntry *e = T.Entries->Add();
    EXPECT_EQ(e->ID, -1);
    EXPECT_TRUE(e->Checked);
    EXPECT_FALSE(e->Exclude);
    EXPECT_EQ(e->EntryType, 0);
    EXPECT_EQ(e->Player1(), nullptr);
    EXPECT_EQ(e->Event(), nullptr);
    EXPECT_EQ(e->RatingSection(), nullptr);
    EXPECT_TRUE(e->CanDelete());
}

TEST_F(EntryTest, WritersKeepListsInStep)
{
    TEvent *ms = NewEvent(1, QStringLiteral("MS"));
    TEvent *md = NewEvent(2, QStringLiteral("MD"));
    TPlayer *a = NewPlayer(1, QStringLiteral("A"));
    TPlayer *b = NewPlayer(2, QStringLiteral("B"));
    // The doubles entry is made first although its event comes second, so simply appending to the
    // player's list would fail the check below.
    TEntry *doubles = Enter(md, a);
    TEntry *singles = Enter(ms, a);
    // The player's entries follow the order of the events.
    ASSERT_EQ(a->Entries.Count(), 2);
    EXPECT_EQ(a->Entries[0], singles);
    EXPECT_EQ(a->Entries[1], doubles);

    // Setting the same player again must not list the entry twice; setting another must take it
    // off the old player's list and put it on the new one's.
    singles->SetPlayer1(a);
    EXPECT_EQ(a->Entries.Count(), 2);
    singles->SetPlayer1(b);
    EXPECT_EQ(a->Entries.Count(), 1);
    EXPECT_EQ(b->Entries.Count(), 1);

    // The same holds for events: the entry leaves MS, which is then empty, and joins the doubles
    // entry in MD.
    singles->SetEvent(md);
    EXPECT_EQ(ms->Entries.Count(), 0);
    EXPECT_EQ(md->Entries.Count(), 2);

    TRatingSection *r1 = T.RatingSections->Add();
    TRatingSection *r2 = T.RatingSections->Add();
    singles->SetRatingSection(r1);
    // The second section replaces the first, which must not keep the entry.
    singles->SetRatingSection(r2);
    EXPECT_EQ(r1->Entries.Count(), 0);
    EXPECT_EQ(r2->Entries.Count(), 1);
}

TEST_F(EntryTest, SaveFiresTheEvent)
{
    TEntry *e = T.Entries->Add();
    int saved = 0;
    T.OnSaveEntry = [&](TEntry *s) {
        EXPECT_EQ(s, e);
        ++saved;
    };
    e->Save();
    EXPECT_EQ(saved, 1);
}

TEST_F(EntryTest, DeleteClearsEveryReference)
{
    TEvent *ms = NewEvent(1, QStringLiteral("MS"));
    TStage *main = NewStage(ms, 1);
    TPlayer *a = NewPlayer(1, QStringLiteral("A"));
    TEntry *e = Enter(ms, a, nullptr, 7);
    TStageEntry *se = e->AddToStage(main);
    ASSERT_NE(se, nullptr);
    TRatingSection *section = T.RatingSections->Add();
    e->SetRatingSection(section);
    // A match that refers to the entry is the reference easiest to overlook: the match itself
    // stays, but its entry has to become null.
    TMatch *line = T.Matches->Add();
    line->SetDraw(DefaultDraw());
    line->SetEntry(e);
    // CanDelete only advises. Delete goes ahead below although the answer is no, so callers that
    // care must ask first.
    EXPECT_FALSE(e->CanDelete());

    std::vector<TEntry *> deleted;
    int stageEntriesDeleted = 0;
    T.OnDeleteEntry = [&](TEntry *d) { deleted.push_back(d); };
    T.OnDeleteStageEntry = [&](TStageEntry *) { ++stageEntriesDeleted; };
    e->Delete();
    // From here on the pointer is compared but not followed, since the entry has left the
    // tournament.
    EXPECT_EQ(deleted, std::vector<TEntry *>{e});
    EXPECT_EQ(stageEntriesDeleted, 1);
    EXPECT_EQ(T.Entries->Count(), 0);
    EXPECT_EQ(T.StageEntries->Count(), 0);
    EXPECT_EQ(main->StageEntries.Count(), 0);
    EXPECT_EQ(a->Entries.Count(), 0);
    EXPECT_EQ(ms->Entries.Count(), 0);
    EXPECT_EQ(section->Entries.Count(), 0);
    EXPECT_EQ(line->Entry(), nullptr);
}

TEST_F(EntryTest, StageEntryOperations)
{
    TEvent *ms = NewEvent(1, QStringLiteral("MS"));
    TStage *main = NewStage(ms, 1);
    TStage *qual = NewStage(ms, 2);
    NewStage(ms, 9998);
    TEntry *e = Enter(ms, NewPlayer(1, QStringLiteral("A")));
    // Without a stage there is nothing to add to: a null stage and a type that the event lacks,
    // such as 4, both give null.
    EXPECT_EQ(e->AddToStage(nullptr), nullptr);
    EXPECT_EQ(e->AddToStageType(4), nullptr);

    TStageEntry *inMain = e->AddToStageType(1);
    ASSERT_NE(inMain, nullptr);
    EXPECT_EQ(inMain->Entry(), e);
    EXPECT_EQ(inMain->Stage(), main);
    // Adding to a stage twice returns the existing stage entry instead of making a second one.
    EXPECT_EQ(e->AddToStage(main), inMain);
    TStageEntry *inQual = e->AddToStage(qual);
    EXPECT_TRUE(e->IsOnMainList());
    EXPECT_TRUE(e->IsOnQualList());
    EXPECT_FALSE(e->IsOnReserveList());

    // Already in the main stage: both stay.
    EXPECT_EQ(e->SetToStageType(1), inMain);
    EXPECT_EQ(e->StageEntries.Count(), 2);

    // Moving to the reserve stage leaves the others.
    TStageEntry *reserve = e->SetToStageType(9998);
    // SetToStageType adds the entry to the asked stage and removes it from the rest. With main and
    // qualifying before the call, just the reserve stage entry remains, both in the entry's list
    // and in the tournament's. inMain and inQual must not be used after this.
    ASSERT_NE(reserve, nullptr);
    EXPECT_EQ(e->StageEntries.Count(), 1);
    EXPECT_TRUE(e->IsOnReserveList());
    EXPECT_FALSE(e->IsOnMainList());
    EXPECT_EQ(T.StageEntries->Count(), 1);
    EXPECT_EQ(qual->StageEntries.Count(), 0);
    (void)inQual;

    // The seed text shows Seed1 alone while Seed2 is zero, and both with a slash once it is set.
    reserve->Seed1 = 3;
    EXPECT_EQ(e->StageSeed(reserve->Stage()), "3");
    reserve->Seed2 = 4;
    EXPECT_EQ(e->StageSeed(reserve->Stage()), "3/4");
    EXPECT_TRUE(e->HasStageSeed(reserve->Stage(), false));
    // The entry is no longer in the main stage, so it has no seed there and the text is empty.
    EXPECT_FALSE(e->HasStageSeed(main, true));
    EXPECT_EQ(e->StageSeed(main), QString());
}

TEST_F(EntryTest, SwitchSavesOnlyWithAHostID)
{
    TEvent *md = Doubles(1, QStringLiteral("MD"));
    TPlayer *a = NewPlayer(1, QStringLiteral("A"));
    TPlayer *b = NewPlayer(2, QStringLiteral("B"));
    int saved = 0;
    T.OnSaveEntry = [&](TEntry *) { ++saved; };
    // Without a second player there is nothing to swap, and Player1 keeps its place.
    TEntry *singles = Enter(md, a);
    singles->Switch();
    EXPECT_EQ(singles->Player1(), a);
    // An ID of 0 is not a host ID: the partners swap, but nothing is saved. With ID 5 the same
    // call also saves once.
    TEntry *pair = Enter(md, a, b, 0);
    pair->Switch();
    EXPECT_EQ(Pair(pair), std::make_pair(QStringLiteral("B"), QStringLiteral("A")));
    EXPECT_EQ(saved, 0);
    pair->ID = 5;
    pair->Switch();
    EXPECT_EQ(Pair(pair), std::make_pair(QStringLiteral("A"), QStringLiteral("B")));
    EXPECT_EQ(saved, 1);
}

TEST_F(EntryTest, WomenOrMenFirstInMixedDoubles)
{
    // Gender 1 is a man, 2 a woman and 0 unknown. Under setting 1 the order is woman, unknown,
    // man, and under setting 2 the reverse; partners swap when they stand the other way round. So
    // {1, 1, 0} swaps, as the unknown goes before the man, while {1, 0, 1} stays. Setting 3 leaves
    // the pair alone.
    struct Case {
        int Setting;
        int G1, G2;
        bool Switched;
    };
    const Case cases[] = {
        {1, 1, 2, true}, {1, 1, 0, true}, {1, 0, 2, true},  {1, 2, 1, false}, {1, 0, 1, false},
        {2, 2, 1, true}, {2, 2, 0, true}, {2, 1, 2, false}, {2, 0, 2, false}, {3, 1, 2, false},
    };
    TEvent *xd = Doubles(1, QStringLiteral("XD"), 3);
    TEvent *md = Doubles(2, QStringLiteral("MD"), 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Setting << ": " << c.G1 << "," << c.G2);
        T.SetShowWomenFirst(c.Setting);
        TPlayer *p1 = Person(1, QStringLiteral("One"), c.G1);
        TPlayer *p2 = Person(2, QStringLiteral("Two"), c.G2);
        TEntry *e = Enter(xd, p1, p2);
        EXPECT_EQ(e->Player1() == p2, c.Switched);
        EXPECT_EQ(e->Player2() == p1, c.Switched);
        // Never outside a mixed doubles event.
        TEntry *other = Enter(md, p1, p2);
        EXPECT_EQ(other->Player1(), p1);
    }
}

TEST_F(EntryTest, PartnersInAlphabeticalOrder)
{
    T.SetShowPartnersAlpha(true);
    TEvent *md = Doubles(1, QStringLiteral("MD"));
    TEvent *xd = Doubles(2, QStringLiteral("XD"), 3);
    // Case and diacritics are ignored, so the two last names are equal and the first names decide:
    // Anton goes before Zeno.
    TPlayer *muller = Person(1, QStringLiteral("M\u00fcller"), 1, QStringLiteral("Zeno"));
    TPlayer *muller2 = Person(2, QStringLiteral("MULLER"), 1, QStringLiteral("Anton"));
    TEntry *e = Enter(md, muller, muller2);
    EXPECT_EQ(e->Player1(), muller2);
    TPlayer *adams = Person(3, QStringLiteral("Adams"), 2);
    TEntry *byName = Enter(md, muller, adams);
    EXPECT_EQ(byName->Player1(), adams);
    // In mixed doubles the alphabetical order does not apply, so Adams stays second.
    TEntry *mixed = Enter(xd, muller, adams);
    EXPECT_EQ(mixed->Player1(), muller);
}

TEST_F(EntryTest, GetPartners)
{
    TEvent *md = Doubles(1, QStringLiteral("MD"));
    TPlayer *a = NewPlayer(1, QStringLiteral("A"));
    TPlayer *b = NewPlayer(2, QStringLiteral("B"));
    TPlayer *c = NewPlayer(3, QStringLiteral("C"));
    TPlayer *d = NewPlayer(4, QStringLiteral("D"));
    TPlayer *x = NewPlayer(5, QStringLiteral("X"));
    // Each entry stands for one rule. c is alone and thus available, d is alone but already in a
    // match, and x is alone but in the exclude stage. The entry of a and b is the one asked about.
    TEntry *alone = Enter(md, c);
    TEntry *mine = Enter(md, a, b);
    TEntry *playing = Enter(md, d);
    TMatch *line = T.Matches->Add();
    line->SetDraw(DefaultDraw());
    line->SetEntry(playing);
    TStage *exclude = NewStage(md, 9999);
    TEntry *excluded = Enter(md, x);
    excluded->AddToStage(exclude);
    Enter(md, a); // a's own second entry

    TPlayerList list;
    // The list starts with a stranger in it, to show that GetPartners empties it first.
    list.Add(x);
    mine->GetPartners(a, list);
    ASSERT_EQ(list.Count(), 2);
    // The available c and the current partner b, in the order of the event's entries. a's own
    // second entry does not offer a to himself.
    EXPECT_EQ(list[0], c);
    EXPECT_EQ(list[1], b);
    mine->GetPartners(b, list);
    // Seen from b, a counts twice: once as the current partner and once through his second entry.
    // The result can therefore hold the same player more than once.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[1], a);

    TEvent *ms = NewEvent(2, QStringLiteral("MS"));
    TEntry *singles = Enter(ms, a);
    // A singles event has no partners, yet the list is still emptied of the earlier result.
    singles->GetPartners(a, list);
    EXPECT_EQ(list.Count(), 0);
    (void)alone;
}

TEST_F(EntryTest, MoveToRefusalsAndMove)
{
    TEvent *ms = NewEvent(1, QStringLiteral("MS"));
    TEvent *ms2 = NewEvent(2, QStringLiteral("MS Open"));
    TStage *target = NewStage(ms2, 1);
    TPlayer *a = NewPlayer(1, QStringLiteral("Adams"), QStringLiteral("Ann"));
    TEntry *e = Enter(ms, a, nullptr, 3);
    TStage *old = NewStage(ms, 1);
    e->AddToStage(old);

    // First refusal: a match still refers to the entry. The message is shown and the event stays
    // unchanged.
    TMatch *line = T.Matches->Add();
    line->SetDraw(DefaultDraw());
    line->SetEntry(e);
    e->MoveTo(ms2);
    EXPECT_EQ(Messages,
              QStringList{QStringLiteral("Adams, Ann still has matches in event MS. The entry cannot be moved.")});
    EXPECT_EQ(e->Event(), ms);
    // Frees the entry from its match; otherwise the first refusal would hide the second.
    line->SetEntry(nullptr);

    Messages.clear();
    // Second refusal: the player already has an entry in the target event.
    TEntry *there = Enter(ms2, a);
    e->MoveTo(ms2);
    EXPECT_EQ(Messages,
              QStringList{QStringLiteral("Adams, Ann has already entered event MS Open. This entry cannot be moved.")});
    EXPECT_EQ(e->Event(), ms);
    there->Delete();

    Messages.clear();
    int saved = 0;
    // Hooked up only now, so that the count covers the successful move and nothing before it.
    T.OnSaveEntry = [&](TEntry *) { ++saved; };
    e->MoveTo(ms2);
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(e->Event(), ms2);
    // The move drops the stage entry of the old event and puts the entry in the main stage of the
    // new one, so there is again exactly one.
    ASSERT_EQ(e->StageEntries.Count(), 1);
    EXPECT_EQ(e->StageEntries[0]->Stage(), target);
    EXPECT_EQ(old->StageEntries.Count(), 0);
    EXPECT_EQ(saved, 1);
    // A null target is ignored, and the entry keeps its event.
    e->MoveTo(nullptr);
    EXPECT_EQ(e->Event(), ms2);
}

TEST_F(EntryTest, CopyTo)
{
    TEvent *md = Doubles(1, QStringLiteral("MD"));
    TEvent *md2 = Doubles(2, QStringLiteral("MD B"));
    NewStage(md2, 1);
    TPlayer *a = NewPlayer(1, QStringLiteral("Adams"), QStringLiteral("Ann"));
    TPlayer *b = NewPlayer(2, QStringLiteral("Baker"), QStringLiteral("Bob"));
    TEntry *e = Enter(md, a, b);
    e->PartnerWanted = true;
    // Only the second partner is in the target event, which is enough to refuse the copy. The text
    // speaks of moving because both operations use the same message.
    TEntry *bThere = Enter(md2, b);
    e->CopyTo(md2);
    EXPECT_EQ(Messages,
              QStringList{QStringLiteral("Baker, Bob has already entered event MD B. This entry cannot be moved.")});
    EXPECT_EQ(T.Entries->Count(), 2);
    bThere->Delete();

    e->CopyTo(md2);
    // The entry that blocked the copy is gone, so the two are the original and, added after it,
    // the copy.
    ASSERT_EQ(T.Entries->Count(), 2);
    TEntry *copy = T.Entries->Items(1);
    EXPECT_EQ(copy->Event(), md2);
    EXPECT_EQ(copy->Player1(), a);
    EXPECT_EQ(copy->Player2(), b);
    EXPECT_TRUE(copy->PartnerWanted);
    EXPECT_TRUE(copy->IsOnMainList());
    EXPECT_EQ(e->Event(), md);
}

TEST_F(EntryTest, IsComplete)
{
    // Singles need one player, doubles two.
    TEvent *ms = NewEvent(1, QStringLiteral("-60 kg"));
    TEvent *md = Doubles(2, QStringLiteral("MD"));
    TPlayer *a = NewPlayer(1, QStringLiteral("A"));
    TEntry *singles = Enter(ms, a);
    TEntry *doubles = Enter(md, a);
    EXPECT_TRUE(singles->IsComplete());
    EXPECT_FALSE(doubles->IsComplete());
    doubles->SetPlayer2(NewPlayer(2, QStringLiteral("B")));
    EXPECT_TRUE(doubles->IsComplete());

    // Sport 13 is judo. The sport alone adds no demand; only together with calculation type 1 must
    // the player's weight have been checked.
    T.InitSport(13, ttRacquet);
    EXPECT_TRUE(singles->IsComplete());
    T.JudoCalculationType = 1;
    EXPECT_FALSE(singles->IsComplete());
    a->WeightChecked = true;
    EXPECT_TRUE(singles->IsComplete());
    // The weight rule is judo's alone.
    a->WeightChecked = false;
    T.InitSport(0, ttRacquet);
    EXPECT_TRUE(singles->IsComplete());
}

TEST_F(EntryTest, Finders)
{
    // 0 stands for no ID, so ItemByID does not find this entry even though its ID is 0. The
    // foreign ID is compared without regard to case but with its blanks, and a blank search text
    // finds nothing.
    TEntry *zero = T.Entries->Add();
    zero->ID = 0;
    zero->ForeignID = QStringLiteral("ABC");
    TEntry *e = T.Entries->Add();
    e->ID = 9;
    EXPECT_EQ(T.Entries->ItemByID(0), nullptr);
    EXPECT_EQ(T.Entries->ItemByID(9), e);
    EXPECT_EQ(T.Entries->ItemByForeignID(QStringLiteral("abc")), zero);
    EXPECT_EQ(T.Entries->ItemByForeignID(QStringLiteral("  ")), nullptr);
    EXPECT_EQ(T.Entries->ItemByForeignID(QStringLiteral(" ABC")), nullptr);
}

TEST_F(EntryTest, BatchCollectsSavesOnceAndDeletedIDsOnce)
{
    TEvent *ms = NewEvent(1, QStringLiteral("MS"));
    TStage *main = NewStage(ms, 1);
    TEntry *e = Enter(ms, NewPlayer(1, QStringLiteral("A")), nullptr, 12);
    TStageEntry *se = e->AddToStage(main);
    se->ID = 30;
    int events = 0;
    T.OnSaveEntry = [&](TEntry *) { ++events; };
    T.OnDeleteEntry = [&](TEntry *) { ++events; };
    T.OnDeleteStageEntry = [&](TStageEntry *) { ++events; };
    // From here on Save and Delete fill the transaction's lists instead of firing events, which is
    // why events stays 0.
    T.Transaction->BeginTransaction();
    e->Save();
    e->Save();
    se->Save();
    EXPECT_EQ(T.Transaction->EntryListSave.Count(), 1);
    EXPECT_EQ(T.Transaction->StageEntryListSave.Count(), 1);
    // The ID is already listed when Delete comes along, so Delete must check before it adds
    // another 12.
    T.Transaction->EntryListDelete.push_back(12);
    e->Delete();
    EXPECT_EQ(events, 0);
    EXPECT_EQ(T.Transaction->EntryListDelete, std::vector<int>{12});
    EXPECT_EQ(T.Transaction->StageEntryListDelete, std::vector<int>{30});
    // Deleting also takes the entry and its stage entry out of the save lists, so that a batch
    // does not hold both a save and a delete for one object.
    EXPECT_EQ(T.Transaction->EntryListSave.Count(), 0);
    EXPECT_EQ(T.Transaction->StageEntryListSave.Count(), 0);
    EXPECT_EQ(T.Entries->Count(), 0);
    T.Transaction->ClearLists();
}
