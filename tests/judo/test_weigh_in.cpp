// The weigh-in page and the weight check dialog on a small judo tournament
// built here: filters and search, typed weights under the weight-class
// rule, approvals, and one player save per change.

#include "judo/weighin/weigh_in.h"
#include "judo/weighin/weight_check.h"

#include "hostlink/save_hooks.h"
#include "model/base/message_service.h"
#include "model/model_fixture.h"
#include "model/people/club.h"
#include "state/tournament_notifier.h"
#include "support/c_locale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// Shared setup: two leagues whose classes carry a lower and an upper weight, with 0 as the upper
// bound meaning no limit. Saves and messages are caught in Saved and Messages, so a test can check
// what a change caused and how often.
class WeighInTest : public ModelTest {
protected:
    WeighInTest()
    {
        T.Sport = 13;
        T.TournamentDays->Add()->Date = EncodeDate(2025, 3, 15);
        // Each save appends the player, repeats included, so comparing Saved with a one-element
        // vector also fails on a second save.
        T.OnSavePlayer = [this](TPlayer *p) { Saved.push_back(p); };
        MessageService().ShowMessage = [this](const QString &text) { Messages << text; };
        Men = NewLeague("Men", 1);
        U60 = NewClass(Men, 0, 60, 1);
        U66 = NewClass(Men, 60, 66, 1);
        Open = NewClass(Men, 66, 0, 1);
        Women = NewLeague("Women", 2);
        U52 = NewClass(Women, 0, 52, 2);
    }
    // The message handler captures this fixture, and the service outlives it; a handler left in
    // place would write into a destroyed Messages list.
    ~WeighInTest() override { MessageService().ShowMessage = nullptr; }

    TLeague *NewLeague(const QString &name, int gender)
    {
        TLeague *l = T.Leagues->Add();
        l->Name = name;
        l->Gender = gender;
        l->MinAge = 15;
        l->MaxAge = 40;
        return l;
    }
    // The name is built from the bounds, so 60 and 66 give "60-66". The expected class texts
    // below, such as "Men 66-0", are the league name followed by this name.
    TEvent *NewClass(TLeague *league, int min, int max, int gender)
    {
        TEvent *e = NewEvent(T.Events->Count() + 1, QStringLiteral("%1-%2").arg(min).arg(max));
        e->MinWeight = min;
        e->MaxWeight = max;
        e->MinAge = 15;
        e->MaxAge = 40;
        e->Gender = gender;
        e->SetLeague(league);
        return e;
    }
    TPlayer *Judoka(const QString &name, int gender, TEvent *event)
    {
        TPlayer *p = NewPlayer(T.Players->Count() + 1, name, QStringLiteral("A"));
        p->Gender = gender;
        // On the tournament day in March 2025 this player is 24, inside the 15 to 40 range of the
        // leagues and classes, so age never rules out a class.
        p->DateOfBirth = EncodeDate(2000, 6, 1);
        // With a null event the player gets no entry at all, which is how the tests make someone
        // who belongs to no class.
        if (event) {
            TEntry *e = T.Entries->Add();
            e->SetPlayer1(p);
            e->SetEvent(event);
        }
        return p;
    }
    // Keeps the order of the list, so comparisons check the sequence as well as who is in it.
    QStringList Names(const TPlayerList &list)
    {
        QStringList names;
        for (const TPlayer *p : list)
            names << p->Name;
        return names;
    }

    std::vector<TPlayer *> Saved;
    QStringList Messages;
    TLeague *Men, *Women;
    TEvent *U60, *U66, *Open, *U52;
};

class WeighInPageTest : public WeighInTest {
protected:
    WeighInPageTest()
    {
        // InitFrame is left to the tests, which call it after adding their players; a player added
        // later is missing from the filtered list until it runs again.
        Page.Tournament = &T;
        Page.resize(1100, 500);
    }
    // Types a weight into column 3 or 4 of the player's row and presses Enter.
    void TypeWeight(TPlayer *p, const QString &text, int column = TFrame_WeighIn::colWeight1)
    {
        const int row = Page.FilteredPlayers().IndexOf(p);
        // A player hidden by a filter ends up here with a negative row. The assertion leaves only
        // this helper, so the calling test carries on after the failure.
        ASSERT_GE(row, 0);
        Page.StartWeightEdit(row, column);
        // The editor opens with the current weight, such as "64.0", so it is emptied before the
        // new text is typed.
        Page.ListViewEditor->clear();
        QTest::keyClicks(Page.ListViewEditor, text);
        QTest::keyClick(Page.ListViewEditor, Qt::Key_Return);
    }
    TFrame_WeighIn Page;
};

TEST_F(WeighInPageTest, FiltersByClubApprovalEventsAndGender)
{
    TClub *club = T.Clubs->Add();
    club->Name = QStringLiteral("Kodokan");
    TPlayer *a = Judoka("Aoki", 1, U66);
    a->SetClub(club);
    TPlayer *b = Judoka("Berg", 2, U52);
    b->WeightChecked = true;
    Judoka("Cruz", 1, nullptr);
    Page.InitFrame();
    EXPECT_EQ(Names(Page.FilteredPlayers()), QStringList({"Aoki", "Berg", "Cruz"}));

    // Entry 0 of the club box means no club filter; the only club follows at 1. Changing the index
    // filters at once, without RefreshPlayers.
    Page.cbClubFilter->setCurrentIndex(1);
    EXPECT_EQ(Names(Page.FilteredPlayers()), QStringList({"Aoki"}));
    Page.cbClubFilter->setCurrentIndex(0);
    QTest::mouseClick(Page.chkNotapproved, Qt::LeftButton);
    EXPECT_EQ(Names(Page.FilteredPlayers()), QStringList({"Aoki", "Cruz"}));
    QTest::mouseClick(Page.chkNotapproved, Qt::LeftButton);

    Page.lvEvent->item(0)->setCheckState(Qt::Unchecked); // "[No event]"
    EXPECT_EQ(Page.lvEvent->item(0)->text(), QStringLiteral("[No event]"));
    // Unlike the club box and the approval box, ticks in the event list are followed by an
    // explicit refresh here. Cruz drops out because he has no entry.
    Page.RefreshPlayers();
    EXPECT_EQ(Names(Page.FilteredPlayers()), QStringList({"Aoki", "Berg"}));

    // "Men" alone unticks the women's classes only.
    Page.chkWeightMen->setChecked(true);
    // ApplyEventFilter changes the ticks and RefreshPlayers then reads them, so the order matters.
    // Berg goes with the women's class, and Cruz stays out because "[No event]" is still unticked.
    Page.ApplyEventFilter();
    Page.RefreshPlayers();
    EXPECT_EQ(Names(Page.FilteredPlayers()), QStringList({"Aoki"}));
    Page.InitFrame(); // every event ticked again
    EXPECT_EQ(Names(Page.FilteredPlayers()), QStringList({"Aoki", "Berg", "Cruz"}));
}

TEST_F(WeighInPageTest, SearchIgnoresAccentsAndCase)
{
    Judoka(QString::fromUtf8("Åström"), 1, U66);
    Judoka(QString::fromUtf8("Müller"), 1, U66);
    Judoka("Smith", 1, U66);
    Page.InitFrame();
    QTest::keyClicks(Page.edtSearchName, "astr");
    EXPECT_EQ(Names(Page.FilteredPlayers()), QStringList({QString::fromUtf8("Åström")}));
    Page.edtSearchName->clear();
    // The comma does not separate alternatives: Åström also contains an "a", yet only Müller is
    // found.
    QTest::keyClicks(Page.edtSearchName, "LLER, a");
    EXPECT_EQ(Names(Page.FilteredPlayers()), QStringList({QString::fromUtf8("Müller")}));
    Page.edtSearchName->clear();
    EXPECT_EQ(Page.FilteredPlayers().Count(), 3);
}

// A class takes weights above its minimum up to and including its maximum: 66 fits 60-66, while 60
// falls to 0-60. A fitting weight sets the approval; one that fits another class marks the row and
// leaves the flag as it was, so 66.1 stays approved and 59.9 stays unapproved.
TEST_F(WeighInPageTest, TypedWeightsApproveInTheFittingClassAndSaveOnce)
{
    struct Case {
        const char *typed;
        bool approvedBefore, approvedAfter, marked;
        const char *autoEvent;
    } cases[] = {
        {"63", false, true, false, ""},           {"66", false, true, false, ""},
        {"66.1", true, true, true, "Men 66-0"}, // another class fits: the flag stays
        {"60", true, true, true, "Men 0-60"},   // the lighter class holds the boundary
        {"59.9", false, false, true, "Men 0-60"},
    };
    // Players from earlier rounds stay in the tournament, so the row is looked up by pointer and
    // not assumed to be 0.
    for (const Case &c : cases) {
        TPlayer *p = Judoka(QString::fromLatin1(c.typed), 1, U66);
        p->WeightChecked = c.approvedBefore;
        Page.InitFrame();
        // Cleared right before typing, so only saves caused by the edit are counted. A new weight
        // and a new approval together must still give one save.
        Saved.clear();
        TypeWeight(p, QString::fromLatin1(c.typed));
        EXPECT_EQ(p->WeightChecked, c.approvedAfter) << c.typed;
        EXPECT_EQ(TFrame_WeighIn::WeightMarked(p, p->Weight), c.marked) << c.typed;
        EXPECT_EQ(TFrame_WeighIn::EventMarked(p), c.marked) << c.typed;
        EXPECT_EQ(TFrame_WeighIn::AutoEventText(p), QString::fromLatin1(c.autoEvent)) << c.typed;
        EXPECT_EQ(Saved, std::vector<TPlayer *>{p}) << c.typed;
        EXPECT_FALSE(Page.ListViewEditor->isVisible());
        EXPECT_EQ(Page.EditPlayer, nullptr);
    }
    // The open class approves above its minimum.
    TPlayer *heavy = Judoka("Heavy", 1, Open);
    Page.InitFrame();
    // The second weight column fills Weight2 and approves by the same rule: 120 is above 66 and
    // the class has no upper limit.
    TypeWeight(heavy, "120", TFrame_WeighIn::colWeight2);
    EXPECT_EQ(heavy->Weight2, 120);
    EXPECT_TRUE(heavy->WeightChecked);
    EXPECT_TRUE(Messages.isEmpty());
}

// A refused entry shows one message, saves nothing and keeps the player in EditPlayer. Each round
// then finishes that same open edit with an empty entry, which is accepted and saved.
TEST_F(WeighInPageTest, RefusedWeightsKeepTheEditorOpenAndEmptyClears)
{
    TPlayer *p = Judoka("Aoki", 1, U66);
    p->Weight = 64;
    p->WeightChecked = true;
    Page.InitFrame();
    Page.show();
    for (const char *typed : {"abc", "0", "-3", "-1"}) {
        Messages.clear();
        Saved.clear();
        TypeWeight(p, QString::fromLatin1(typed));
        EXPECT_EQ(Messages, QStringList({"This is not a valid weight."})) << typed;
        EXPECT_EQ(p->Weight, 64) << typed;
        EXPECT_TRUE(Saved.empty()) << typed;
        EXPECT_EQ(Page.EditPlayer, p);
        // The refused text is left selected, so the next key typed replaces it.
        EXPECT_EQ(Page.ListViewEditor->selectedText(), QString::fromLatin1(typed));
        Page.ListViewEditor->clear();
        QTest::keyClick(Page.ListViewEditor, Qt::Key_Return); // empty: the weight is cleared
        EXPECT_EQ(p->Weight, 0);
        EXPECT_TRUE(p->WeightChecked); // no weight, no change of the approval
        EXPECT_EQ(Saved, std::vector<TPlayer *>{p});
        // Put back directly on the player, without a save, so the next round again starts from 64.
        p->Weight = 64;
    }
    // The same weight again changes nothing and saves nothing.
    Saved.clear();
    // The comparison is by number and not by text: "64.0" equals the stored 64.
    TypeWeight(p, "64.0");
    EXPECT_TRUE(Saved.empty());
}

TEST_F(WeighInPageTest, PlayerWithoutEntriesKeepsAndSavesTheWeight)
{
    TPlayer *p = Judoka("Cruz", 1, nullptr);
    Page.InitFrame();
    TypeWeight(p, "70");
    EXPECT_EQ(p->Weight, 70);
    EXPECT_EQ(Saved, std::vector<TPlayer *>{p});
    // The proposed class comes from gender, age and weight and needs no entry: 70 is above 66, so
    // the open men's class fits.
    EXPECT_EQ(TFrame_WeighIn::AutoEventText(p), QStringLiteral("Men 66-0"));
    TPlayer *none = Judoka("Dorn", 0, nullptr);
    none->DateOfBirth = 0;
    // Gender 0 and birth date 0 count as missing, and both are reported in one text, each followed
    // by a space.
    EXPECT_EQ(TFrame_WeighIn::AutoEventText(none), QStringLiteral("[No gender] [No DOB] "));
    TPlayer *tooLight = Judoka("Eels", 1, U60);
    tooLight->Weight = 0;
    bool marked = false;
    // Gender and age lead to the men's league, but a weight of 0 fits none of its classes, not
    // even 0-60, so the text names the league and the weight as the obstacle.
    EXPECT_EQ(TFrame_WeighIn::AutoEventText(tooLight, &marked), QStringLiteral("[Men - WEIGHT]"));
    EXPECT_TRUE(marked);
}

TEST_F(WeighInPageTest, CheckColumnClickApprovesOnlyWhenAllowed)
{
    TPlayer *p = Judoka("Aoki", 1, U66);
    Page.InitFrame();
    Page.show();
    const QRect cell = Page.lvPlayer->visualRect(Page.lvPlayer->model()->index(0, TFrame_WeighIn::colCheck));
    // A press alone is enough to approve; no release is sent. The page is shown first so that the
    // cell has a real position to aim at.
    QTest::mousePress(Page.lvPlayer->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(p->WeightChecked);
    EXPECT_EQ(Saved, std::vector<TPlayer *>{p});
    Page.WeightApprovedCheckbox = false;
    QTest::mousePress(Page.lvPlayer->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(p->WeightChecked);
    // With the switch off the press neither changes the flag nor saves, so the count stays at the
    // one save from before.
    EXPECT_EQ(Saved.size(), 1u);
}

TEST_F(WeighInPageTest, ClickOnAWeightCellOpensTheEditor)
{
    // Amounts and weights in the C locale's numbers, whatever the machine's
    // locale is.
    const TCLocale locale;
    TPlayer *p = Judoka("Aoki", 1, U66);
    p->Weight = 64;
    Page.InitFrame();
    Page.show();
    const QRect cell = Page.lvPlayer->visualRect(Page.lvPlayer->model()->index(0, TFrame_WeighIn::colWeight1));
    QTest::mouseClick(Page.lvPlayer->viewport(), Qt::LeftButton, {}, cell.center());
    QCoreApplication::processEvents(); // the editor opens after the click
    EXPECT_TRUE(Page.ListViewEditor->isVisible());
    EXPECT_EQ(Page.EditPlayer, p);
    // The editor shows one decimal, with the point of the C locale set above.
    EXPECT_EQ(Page.ListViewEditor->text(), QStringLiteral("64.0"));
}

// A save made elsewhere (the scoreboard, the host's refresh) repaints the
// player's row; a player deleted elsewhere leaves the lists and the
// editor before it is freed.
TEST_F(WeighInPageTest, FollowsPlayersSavedAndDeletedElsewhere)
{
    QTemporaryDir dir;
    TDM hooks(nullptr, dir.filePath(QStringLiteral("saves.log")));
    // Locals are destroyed in reverse order, so the notifier goes before the hooks it was built
    // on, and the hooks before the folder holding their log.
    TTournamentNotifier notifier(hooks);
    notifier.Attach(T);
    Page.Follow(notifier);
    TPlayer *aoki = Judoka("Aoki", 1, U66);
    TPlayer *baba = Judoka("Baba", 1, U66);
    Page.InitFrame();
    Page.show();
    // Created after the page is filled and shown, so it counts only repaints caused by the save
    // below.
    QSignalSpy repainted(Page.lvPlayer->model(), &QAbstractItemModel::dataChanged);

    baba->Weight = 65;
    baba->Save();
    ASSERT_EQ(repainted.count(), 1);
    EXPECT_EQ(repainted[0][0].value<QModelIndex>().row(), Page.FilteredPlayers().IndexOf(baba));

    // The edit is opened on the player about to be deleted, so the deletion has to close it and
    // drop the pointer.
    Page.StartWeightEdit(Page.FilteredPlayers().IndexOf(aoki), TFrame_WeighIn::colWeight1);
    ASSERT_EQ(Page.EditPlayer, aoki);
    aoki->Delete();
    EXPECT_EQ(Page.EditPlayer, nullptr);
    EXPECT_FALSE(Page.ListViewEditor->isVisible());
    EXPECT_EQ(Names(Page.Players()), QStringList{QStringLiteral("Baba")});
    EXPECT_EQ(Names(Page.FilteredPlayers()), QStringList{QStringLiteral("Baba")});
    EXPECT_EQ(Page.lvPlayer->model()->rowCount(), 1);
    // The tournament outlives this local notifier, so the link is cut before the notifier is
    // destroyed.
    notifier.Detach();
}

class WeightCheckTest : public WeighInTest {};

TEST_F(WeightCheckTest, ListsTheTickedEventsPlayersOnceAndApprovesByTheRule)
{
    TPlayer *a = Judoka("Aoki", 1, U66);
    TPlayer *h = Judoka("Heavy", 1, Open);
    TPlayer *twice = Judoka("Twice", 1, U60);
    // A second entry in another class would list the player twice if the dialog added one row per
    // entry; the row instead joins both classes with "; ".
    TEntry *second = T.Entries->Add();
    second->SetPlayer1(twice);
    second->SetEvent(U52);
    Judoka("Cruz", 1, nullptr);
    // The dialog fills its lists on construction, so the players and entries must exist before
    // this line.
    TfrmWeightCheck dlg(&T);
    EXPECT_EQ(Names(dlg.FilteredPlayers()), QStringList({"Aoki", "Heavy", "Twice"}));
    EXPECT_EQ(dlg.lvPlayer->topLevelItem(2)->text(TfrmWeightCheck::colEvent).split(QStringLiteral("; ")).size(), 2);

    struct Case {
        TPlayer *player;
        const char *typed;
        bool approved;
    } cases[] = {{a, "66", true}, {a, "66.1", false}, {a, "60", false}, {h, "67", true}, {h, "66", false}};
    // The cases run in sequence on the same players. Unlike the page, the dialog also withdraws an
    // approval: 66 approves Aoki, then 66.1 clears the flag again.
    for (const Case &c : cases) {
        Saved.clear();
        dlg.StartWeightEdit(dlg.FilteredPlayers().IndexOf(c.player), TfrmWeightCheck::colWeight);
        dlg.ListViewEditor->clear();
        QTest::keyClicks(dlg.ListViewEditor, c.typed);
        QTest::keyClick(dlg.ListViewEditor, Qt::Key_Return);
        EXPECT_EQ(c.player->WeightChecked, c.approved) << c.typed;
        EXPECT_EQ(c.player->Weight, QString::fromLatin1(c.typed).toDouble());
        EXPECT_EQ(Saved, std::vector<TPlayer *>{c.player}) << c.typed;
    }
    // The check box approves whatever the weight.
    Saved.clear();
    // Aoki's weight is 60 from the third case, outside 60-66, so this approval can only come from
    // the tick.
    dlg.lvPlayer->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(a->WeightChecked);
    EXPECT_EQ(Saved, std::vector<TPlayer *>{a});

    // Unticking the open class leaves Heavy out.
    dlg.lvEvent->item(2)->setCheckState(Qt::Unchecked);
    // Item 2 is the third class created, 66-0; this list has no "[No event]" row in front.
    dlg.RefreshPlayers();
    EXPECT_EQ(Names(dlg.FilteredPlayers()), QStringList({"Aoki", "Twice"}));
}

TEST_F(WeightCheckTest, RefusesBadWeightsLeavesEmptyAloneAndF3Searches)
{
    TPlayer *a = Judoka("Aoki", 1, U66);
    a->Weight = 64;
    TfrmWeightCheck dlg(&T);
    dlg.show();
    for (const char *typed : {"x", "0", "-2"}) {
        Messages.clear();
        dlg.StartWeightEdit(0, TfrmWeightCheck::colWeight);
        dlg.ListViewEditor->clear();
        QTest::keyClicks(dlg.ListViewEditor, typed);
        QTest::keyClick(dlg.ListViewEditor, Qt::Key_Return);
        EXPECT_EQ(Messages, QStringList({"This is not a valid weight."})) << typed;
        EXPECT_EQ(dlg.LItem, dlg.lvPlayer->topLevelItem(0));
        EXPECT_EQ(a->Weight, 64);
    }
    // In the dialog an empty entry just ends the edit: the weight stays 64 and nothing is saved,
    // whereas the page clears it to 0.
    dlg.ListViewEditor->clear();
    QTest::keyClick(dlg.ListViewEditor, Qt::Key_Return);
    EXPECT_EQ(dlg.LItem, nullptr);
    EXPECT_EQ(a->Weight, 64);
    EXPECT_TRUE(Saved.empty());

    dlg.edtSearchName->setText(QStringLiteral("aok"));
    dlg.lvPlayer->setFocus();
    // The key goes to the player list, not to the search box, and setText selects nothing, so the
    // selection checked below comes from F3.
    QTest::keyClick(dlg.lvPlayer, Qt::Key_F3);
    EXPECT_EQ(dlg.edtSearchName->selectedText(), QStringLiteral("aok"));
}

} // namespace
