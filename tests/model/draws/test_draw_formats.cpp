// Draw formats: the default format and its standard items, finding the
// item for a number of entries, the item writers, names, deleting, draw
// settings and the event's format.

#include "model/model_fixture.h"
#include "model/text_test_helpers.h"

#include "model/draws/draw_format.h"
#include "model/draws/draw_setting.h"

#include <QStringList>

#include <vector>

namespace {

// Items made by NewItem are filed in the main or the qualifying list of a format, and Items turns
// such a list into short strings, so a whole list with its order is compared at once.
class DrawFormatTest : public ModelTest {
protected:
    TDrawFormatItem *NewItem(TDrawFormat *format, int maxEntries, int stageType = 1)
    {
        // The stage type is set before the format, so the item goes straight into the list of its
        // stage. A later change would move it from one list to the other.
        TDrawFormatItem *item = T.DrawFormatItems->Add();
        item->SetStageType(stageType);
        item->MaxEntries = maxEntries;
        item->SetDrawFormat(format);
        return item;
    }
    // The items as "composition/consolation/max entries/pool size/method/to play-off".
    static QStringList Items(const TDrawFormatItemList &items)
    {
        QStringList out;
        // For example "1/0/8/4/2/1" is composition 1 without consolation, for up to 8 entries in
        // groups of at most 4, with group method 2 and one entry per group to the play-off.
        for (const TDrawFormatItem *i : items)
            out << QStringLiteral("%1/%2/%3/%4/%5/%6")
                       .arg(i->DrawComposition)
                       .arg(i->Consolation)
                       .arg(i->MaxEntries)
                       .arg(i->MaxGroupSize)
                       .arg(i->GroupMethod())
                       .arg(i->NumToPlayoff());
        return out;
    }
};

TEST_F(DrawFormatTest, DefaultFormatIsMadeOnceWithTheStandardItems)
{
    // The save hooks are set before the first call of DefaultDrawFormat, since that call makes and
    // saves the format and its items.
    int formatsSaved = 0, itemsSaved = 0;
    T.OnSaveDrawFormat = [&](TDrawFormat *) { ++formatsSaved; };
    T.OnSaveDrawFormatItem = [&](TDrawFormatItem *) { ++itemsSaved; };
    TDrawFormat *f = T.DrawFormats->DefaultDrawFormat();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Name, QStringLiteral("Default"));
    EXPECT_TRUE(f->IsDefault);
    // The limits rise from 5 through 8 to 256, so a small field gets a round robin, a middle one a
    // round robin with play-off, and a large one an elimination.
    EXPECT_EQ(Items(f->MainDrawFormatItems), QStringList({"3/0/5/5/2/1", "1/0/8/4/2/1", "0/0/256/5/2/1"}));
    EXPECT_EQ(f->QualDrawFormatItems.Count(), 0);
    EXPECT_EQ(T.DrawFormatItems->Count(), 3);
    // The second call returns the same format. The counts are checked after it, so a second
    // creation or save would show.
    EXPECT_EQ(T.DrawFormats->DefaultDrawFormat(), f);
    EXPECT_EQ(T.DrawFormats->Count(), 1);
    EXPECT_EQ(formatsSaved, 1);
    EXPECT_EQ(itemsSaved, 3);
}

TEST_F(DrawFormatTest, StandardItemsPerSportAndOrganisation)
{
    // Sport 13 gives the same two items with either organization, while organization 123 changes
    // the items of sport 0. Sport 2 gets the three general ones.
    struct Case {
        int sport, organization;
        QStringList items;
    } cases[] = {
        {13, 0, {"1/0/10/5/2/1", "0/7/256/5/2/1"}},
        {13, 123, {"1/0/10/5/2/1", "0/7/256/5/2/1"}},
        {0, 123, {"3/0/6/6/1/1", "1/0/256/4/1/1"}},
        {2, 0, {"3/0/5/5/2/1", "1/0/8/4/2/1", "0/0/256/5/2/1"}},
    };
    for (const Case &c : cases) {
        // The model is emptied for each case, because DefaultDrawFormat would otherwise return the
        // format of the case before. Sport and organization must be set before that call, as the
        // items are chosen when the format is made.
        ClearModel();
        T.Sport = static_cast<unsigned char>(c.sport);
        T.Organization = c.organization;
        TDrawFormat *f = T.DrawFormats->DefaultDrawFormat();
        EXPECT_EQ(Items(f->MainDrawFormatItems), c.items) << c.sport << "/" << c.organization;
        // A format that has main-draw items is left alone.
        f->InitDefaultItems();
        EXPECT_EQ(f->MainDrawFormatItems.Count(), c.items.size());
    }
}

TEST_F(DrawFormatTest, DefaultIsTheFlaggedElseTheFirstFormat)
{
    TDrawFormat *first = T.DrawFormats->Add();
    TDrawFormat *second = T.DrawFormats->Add();
    // With no format flagged, the first one serves as default. It already existed, so it is
    // returned as it is, without standard items.
    EXPECT_EQ(T.DrawFormats->DefaultDrawFormat(), first);
    EXPECT_EQ(first->MainDrawFormatItems.Count(), 0); // not given items
    second->IsDefault = true;
    EXPECT_EQ(T.DrawFormats->DefaultDrawFormat(), second);
}

TEST_F(DrawFormatTest, FindItemByEntriesAndStage)
{
    TDrawFormat *f = T.DrawFormats->DefaultDrawFormat();
    // The main list now has the limits 5, 8 and 256, and the qualifying list has 16 alone.
    TDrawFormatItem *qual = NewItem(f, 16, 2);
    // The item with the smallest limit that still holds the entries is taken: 5 entries fit the
    // limit 5, 6 go to 8, and 9 go to 256. Fewer than two entries, more than the largest limit, or
    // a stage type other than 1 and 2 give no item.
    struct Case {
        int entries, stageType, limit; // limit 0: no item
    } cases[] = {{1, 1, 0},   {2, 1, 5}, {5, 1, 5},  {6, 1, 8},  {9, 1, 256}, {256, 1, 256},
                 {300, 1, 0}, {6, 3, 0}, {6, 2, 16}, {17, 2, 0}, {0, 1, 0},   {6, 9998, 0}};
    for (const Case &c : cases) {
        const TDrawFormatItem *item = f->FindItem(c.entries, c.stageType);
        EXPECT_EQ(item ? item->MaxEntries : 0, c.limit) << c.entries << " in stage type " << c.stageType;
    }
    // Only the list of the asked stage is searched: the main item for 8 would fit 6 entries more
    // closely, but stage type 2 gives the qualifying item.
    EXPECT_EQ(f->FindItem(6, 2), qual);
}

TEST_F(DrawFormatTest, FindItemSortsTheListAndTakesTheFirstOfEqualLimits)
{
    // The items are added with falling limits, so FindItem can return the right one only after it
    // has sorted them to 4, 8, 8, 20.
    TDrawFormat *f = T.DrawFormats->Add();
    TDrawFormatItem *big = NewItem(f, 20);
    TDrawFormatItem *eightA = NewItem(f, 8);
    TDrawFormatItem *eightB = NewItem(f, 8);
    TDrawFormatItem *four = NewItem(f, 4);
    TDrawFormatItem *found = f->FindItem(6, 1);
    // The sort changed the stored order; the result stands first of the two.
    EXPECT_EQ(f->MainDrawFormatItems.GetDrawFormatItem(0), four);
    EXPECT_EQ(f->MainDrawFormatItems.GetDrawFormatItem(3), big);
    EXPECT_EQ(found, f->MainDrawFormatItems.GetDrawFormatItem(1));
    // The order of two items with equal limits is left open, so either one is accepted.
    EXPECT_TRUE(found == eightA || found == eightB);
}

TEST_F(DrawFormatTest, StageTypeWriterFilesTheItemInItsList)
{
    TDrawFormat *f = T.DrawFormats->Add();
    TDrawFormatItem *item = NewItem(f, 8);
    ASSERT_EQ(f->MainDrawFormatItems.Count(), 1);
    // The writer takes the item out of the main list and puts it into the qualifying one, so it is
    // never in both.
    item->SetStageType(2);
    EXPECT_EQ(f->MainDrawFormatItems.Count(), 0);
    EXPECT_EQ(f->QualDrawFormatItems.Count(), 1);
    // A stage type of 0 is stored as 1, which brings the item back to the main list.
    item->SetStageType(0);
    EXPECT_EQ(item->StageType(), 1);
    EXPECT_EQ(f->MainDrawFormatItems.Count(), 1);
    EXPECT_EQ(f->QualDrawFormatItems.Count(), 0);
    TDrawFormat *g = T.DrawFormats->Add();
    item->SetDrawFormat(g);
    EXPECT_EQ(f->MainDrawFormatItems.Count(), 0);
    EXPECT_EQ(g->MainDrawFormatItems.Count(), 1);
    // Setting the same format again must not file the item a second time.
    item->SetDrawFormat(g);
    EXPECT_EQ(g->MainDrawFormatItems.Count(), 1);
}

TEST_F(DrawFormatTest, ItemDefaultsAndWritersWithAFallbackForZero)
{
    // This item is made without NewItem, so the values below are those a fresh item starts with.
    TDrawFormatItem *item = T.DrawFormatItems->Add();
    EXPECT_EQ(item->ID, 0);
    EXPECT_EQ(item->DrawFormat(), nullptr);
    EXPECT_EQ(item->Consolation, 0);
    EXPECT_EQ(item->DrawType, 1);
    EXPECT_EQ(item->MaxGroupSize, 5);
    EXPECT_EQ(item->MaxEntries, 10);
    EXPECT_EQ(item->DrawComposition, 0);
    EXPECT_EQ(item->NumToPlayoff(), 1);
    EXPECT_EQ(item->StageType(), 1);
    EXPECT_EQ(item->NumQualifiers(), 4);
    EXPECT_EQ(item->GroupMethod(), 2);
    EXPECT_EQ(item->PlayoffSize, 0);

    // For these writers zero means "use the default" and is not stored. A later nonzero value is
    // taken as given.
    item->SetNumQualifiers(0);
    EXPECT_EQ(item->NumQualifiers(), 4);
    item->SetNumQualifiers(2);
    EXPECT_EQ(item->NumQualifiers(), 2);
    item->SetNumToPlayoff(0);
    EXPECT_EQ(item->NumToPlayoff(), 1);
    item->SetNumToPlayoff(3);
    EXPECT_EQ(item->NumToPlayoff(), 3);
    item->SetGroupMethod(0);
    EXPECT_EQ(item->GroupMethod(), 2);
    // The fallback of the group method depends on the sport at the time of the call: it was 2
    // before and is 1 for sport 13. An explicit 2 is still kept.
    T.Sport = 13;
    item->SetGroupMethod(0);
    EXPECT_EQ(item->GroupMethod(), 1);
    item->SetGroupMethod(2);
    EXPECT_EQ(item->GroupMethod(), 2);
}

TEST_F(DrawFormatTest, FullNameAndRoundRobin)
{
    TDrawFormatItem *item = T.DrawFormatItems->Add();
    // One item is reused for each row, so name and round-robin flag must follow its current
    // fields. Compositions 11 and 12 are not round robins although their names begin like one, and
    // composition 5 has an empty name. The consolation appears in the name of the eliminations.
    struct Case {
        int composition, consolation;
        const char *name;
        bool roundRobin;
    } cases[] = {{1, 0, "Round Robin + playoff", true},
                 {0, 3, "Elimination (Full Feed-In)", false},
                 {0, 7, "Elimination (Repechage (All rounds))", false},
                 {3, 0, "Round Robin", true},
                 {4, 0, "Round Robin + all positions", true},
                 {6, 0, "Round Robin - Home and Away", true},
                 {7, 0, "Round Robin - 3 Times", true},
                 {11, 0, "Round Robin + compass", false},
                 {12, 0, "RR + Playoff(2 per group)", false},
                 {5, 0, "", false}};
    for (const Case &c : cases) {
        item->DrawComposition = c.composition;
        item->Consolation = c.consolation;
        EXPECT_EQ(item->FullName(), QString::fromLatin1(c.name)) << c.composition << "/" << c.consolation;
        EXPECT_EQ(item->IsRoundRobin(), c.roundRobin) << c.composition;
    }
}

TEST_F(DrawFormatTest, DeleteLeavesEventsAndLeaguesWithoutAndDeletesTheItems)
{
    TDrawFormat *f = T.DrawFormats->DefaultDrawFormat();
    // The default format brings three main items, and this qualifying one makes the four deletions
    // expected below. Both lists must be emptied.
    NewItem(f, 16, 2);
    TEvent *e1 = NewEvent(1, "E1"), *e2 = NewEvent(2, "E2");
    e1->SetDrawFormat(f);
    e2->SetDrawFormat(f);
    TLeague *league = T.Leagues->Add();
    league->SetDrawFormat(f);
    std::vector<TDrawFormat *> formatsDeleted;
    int itemsDeleted = 0;
    T.OnDeleteDrawFormat = [&](TDrawFormat *x) {
        formatsDeleted.push_back(x);
        EXPECT_EQ(T.DrawFormatItems->Count(), 0); // the items went first
    };
    T.OnDeleteDrawFormatItem = [&](TDrawFormatItem *i) {
        ++itemsDeleted;
        // Each item is already detached from its format when its hook runs, so a hook cannot reach
        // the format through the item.
        EXPECT_EQ(i->DrawFormat(), nullptr);
    };
    f->Delete();
    // Only the pointer value is compared here. The format itself must not be used after Delete.
    EXPECT_EQ(formatsDeleted, std::vector<TDrawFormat *>{f});
    EXPECT_EQ(itemsDeleted, 4);
    EXPECT_EQ(T.DrawFormats->Count(), 0);
    EXPECT_EQ(e1->DrawFormat(), nullptr);
    EXPECT_EQ(e2->DrawFormat(), nullptr);
    EXPECT_EQ(league->DrawFormat(), nullptr);
}

TEST_F(DrawFormatTest, AnEventWithoutAFormatUsesTheDefault)
{
    TEvent *e = NewEvent(1, "E");
    TDrawFormat *own = T.DrawFormats->Add();
    TDrawFormat *standard = T.DrawFormats->Add();
    standard->IsDefault = true;
    // DrawFormat gives the stored link, which is null here, while GetDrawFormat falls back to the
    // default. The flagged format is chosen although the other was added first.
    EXPECT_EQ(e->GetDrawFormat(), standard);
    e->SetDrawFormat(own);
    EXPECT_EQ(e->GetDrawFormat(), own);
    // Deleting the format clears the event's link, so the event falls back to the default again
    // and keeps no dangling pointer.
    own->Delete();
    EXPECT_EQ(e->GetDrawFormat(), standard);
}

TEST_F(DrawFormatTest, DrawSettingsStoreWhatTheyAreGiven)
{
    TDrawSettings settings(&T);
    EXPECT_EQ(settings.Tournament(), &T);
    // A plain Add starts at position 1. The setting made next is given 0 and keeps it, so there is
    // no fallback for zero as in the item writers.
    EXPECT_EQ(settings.Add()->Position, 1);
    // The long row of plain numbers is easy to mix up. The checks below follow the order of the
    // arguments, from the name to the position.
    TDrawSetting *s = settings.AddDrawSetting("Main", 2, 16, 4, 3, true, 2, 8, 3, 4, 5, 0);
    EXPECT_EQ(s->Name, QStringLiteral("Main"));
    EXPECT_EQ(s->DrawType, 2);
    EXPECT_EQ(s->DrawSize, 16);
    EXPECT_EQ(s->DrawEndSize, 4);
    EXPECT_EQ(s->DrawGroup, 3);
    EXPECT_TRUE(s->Qualification);
    EXPECT_EQ(s->StageType, 2);
    EXPECT_EQ(s->PlayOffSize, 8);
    EXPECT_EQ(s->Consolation, 3);
    EXPECT_EQ(s->ConsolationPlayOffSize, 4);
    EXPECT_EQ(s->LastFeedInRound, 5);
    EXPECT_EQ(s->Position, 0);
    EXPECT_EQ(settings.Count(), 2);
}

} // namespace
