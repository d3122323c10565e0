// The main window's draws page on the judo and badminton samples fetched
// from fixtra-host on 127.0.0.1: the events tree and a tab per sheet of
// the selected event's draws, "No draws", "Show Draw" from a match list
// row and the model's request to show a match in its draw, the sheets
// made anew on a refresh (none left pointing at the records freed by it),
// a sheet lent to another window and given back, the removal record of
// an entry taken off a sheet in the daily log, and the page on a session
// without a window (the reset pair, the request to show a match, the pool
// matches "Round Robin Results..." applies to).

#include "hostlink/hostlink_test_util.h"
#include "hostlink/sender_test_util.h"
#include "station/log_texts.h"

#include "hostlink/wire/fxmc_base.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/league.h"
#include "model/draws/draw.h"
#include "model/draws/draw_stats.h"
#include "model/draws/entry_stats.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "platform/image_list.h"
#include "platform/program_helpers.h"
#include "reports/core/report.h"
#include "reports/core/report_exports.h"
#include "reports/core/report_preview.h"
#include "reports/pdf_reader.h"
#include "state/configuration.h"
#include "state/tournament_notifier.h"
#include "station/main/main_window.h"
#include "station/pages/draws_page.h"
#include "station/pages/match_list_model.h"
#include "station/pages/match_list_view.h"
#include "station/pages/matches_page.h"
#include "station/session/station_session.h"
#include "station/station_run.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/common/messages.h"
#include "views/draws/data/draw_sheet_plan.h"
#include "views/draws/dravo_draw.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPageSize>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>

namespace {

using hostlink_test::THostProcess;

class DrawsPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        Options.LocalPort = 0;
        Options.Timeout = 5000;
        PutStationFilesIn(Options, Folder);
        Options.ProgramFolder = QStringLiteral(FX_PROGRAM_DIR);
        Options.SenderWakeUp = WakeUp;
        StationMessages().ShowMessage = [this](TMsgDlgType, const QString &text) { Messages << text; };
        StationMessages().AskYesNo = [](TMsgDlgType, const QString &) { return true; };
    }
    void TearDown() override
    {
        Station.Stop();
        Host.reset();
        StationMessages() = TStationMessages();
    }

    // The station logged in to a host serving the sample: what an
    // accepted login leaves, then the refresh.
    TfrmMain &LogInTo(TSampleSport sport)
    {
        Station.Stop();
        const QString fileName = Folder.filePath(QStringLiteral("sample-%1.xml").arg(int(sport)));
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(WriteSampleDocument(sport, TSampleOptions{}));
        file.close();
        Host = std::make_unique<THostProcess>(QStringList{QStringLiteral("--password"), QStringLiteral("secret"),
                                                          QStringLiteral("--tournament"), fileName});
        EXPECT_GT(Host->Port, 0);
        Options.ServerPort = Host->Port;
        TfrmMain &window = Station.Start(Options);
        window.MatchesPage().OpenMatchDialog = [](TMatch *) {};
        Station.Session->Configuration().FXServer = QStringLiteral("127.0.0.1");
        Station.HostLink().SetPassword(QStringLiteral("secret"));
        window.RequestTournament();
        EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
        EXPECT_GT(CurrentTournament->Draws->Count(), 0);
        return window;
    }

    static QTreeWidgetItem *EventNode(const TfrmMain &window, const TEvent *event)
    {
        for (QTreeWidgetItemIterator it(window.DrawsPage().EventTree()); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).value<quintptr>() == reinterpret_cast<quintptr>(event))
                return *it;
        return nullptr;
    }
    // The sheet on tab i, null for none.
    static TDravoDraw *SheetOnTab(const TfrmMain &window, int i)
    {
        QWidget *tab = window.DrawsPage().SheetTabs()->widget(i);
        if (!tab)
            return nullptr;
        for (QObject *child : tab->children())
            if (auto *sheet = dynamic_cast<TDravoDraw *>(child))
                return sheet;
        return nullptr;
    }
    // The first match of a list whose draw is (or is not) a pool, with
    // the list's index and its row.
    struct TListedMatch {
        TMatch *Match = nullptr;
        int List = -1;
        int Row = -1;
    };
    static TListedMatch ListedMatch(TfrmMain &window, bool pool)
    {
        TMatchListView *views[3] = {window.MatchesPage().MatchList(0), window.MatchesPage().MatchList(1),
                                    window.MatchesPage().MatchList(2)};
        for (int i = 0; i < 3; ++i) {
            const TMatchListModel *model = window.MatchesPage().MatchModel(views[i]);
            for (int row = 0; row < model->rowCount(); ++row) {
                TMatch *m = model->MatchAt(row);
                if (m && m->Draw() && m->Draw()->Event && m->Draw()->IsRoundRobin() == pool)
                    return {m, i, row};
            }
        }
        return {};
    }
    // The match is the cursor's on the current tab's sheet, the page
    // shown is the draws page and the match's event is selected.
    static void ExpectShownInDraw(const TfrmMain &window, const TMatch *match)
    {
        EXPECT_EQ(window.CurrentPage(), TfrmMain::PageDraws);
        EXPECT_EQ(window.DrawsPage().SelectedEvent(), match->Draw()->Event);
        TDravoDraw *sheet = SheetOnTab(window, window.DrawsPage().SheetTabs()->currentIndex());
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->Draw, match->Draw());
        EXPECT_EQ(sheet->SelectedMatch(), match);
    }

    QTemporaryDir Folder;
    std::shared_ptr<sender_test::TSteppedWakeUp> WakeUp = std::make_shared<sender_test::TSteppedWakeUp>();
    TStationOptions Options;
    std::unique_ptr<THostProcess> Host;
    TStationRun Station;
    QStringList Messages;
};

TEST_F(DrawsPageTest, BeforeTheFirstLoginThePageShowsNoDraws)
{
    TfrmMain &window = Station.Start(Options);
    TDrawsPage &page = window.DrawsPage();
    window.ShowPage(TfrmMain::PageDraws);
    EXPECT_EQ(page.EventTree()->topLevelItemCount(), 0);
    ASSERT_EQ(page.SheetTabs()->count(), 1);
    EXPECT_EQ(page.SheetTabs()->tabText(0), QString());
    const QLabel *label = page.SheetTabs()->widget(0)->findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("No draws"));
    EXPECT_EQ(label->pos(), QPoint(8, 16));
    EXPECT_EQ(window.ShowInDrawAction()->text(), QStringLiteral("Show Draw"));
    // Nothing selected: "Show Draw" does nothing.
    window.ShowInDrawAction()->trigger();
    EXPECT_EQ(page.SheetTabs()->count(), 1);
}

TEST_F(DrawsPageTest, OnBothSamplesThePageListsEveryDrawWithItsSheets)
{
    for (TSampleSport sport : {TSampleSport::Judo, TSampleSport::Badminton}) {
        SCOPED_TRACE(int(sport));
        TfrmMain &window = LogInTo(sport);
        TDrawsPage &page = window.DrawsPage();
        TTournament &t = *CurrentTournament;

        // Every draw has its sheets, in the order of its plans.
        for (TDraw *draw : *t.Draws) {
            const std::vector<TDravoDraw *> sheets = page.DrawViews(draw);
            const std::vector<TDrawSheetPlan> plans = DrawSheetPlans(*draw);
            ASSERT_EQ(sheets.size(), plans.size()) << qPrintable(draw->Name);
            for (size_t i = 0; i < sheets.size(); ++i) {
                EXPECT_EQ(sheets[i]->Draw, draw);
                EXPECT_EQ(sheets[i]->ID, draw->ID);
                EXPECT_EQ(sheets[i]->DrawSubType, plans[i].SubType);
                EXPECT_EQ(sheets[i]->SheetID, plans[i].SheetID);
            }
        }

        // The tree: the leagues as roots, every event once, under its
        // league when it has one.
        int leagues = 0;
        for (int i = 0; i < page.EventTree()->topLevelItemCount(); ++i)
            leagues += page.EventTree()->topLevelItem(i)->data(0, Qt::UserRole + 1).toBool() ? 0 : 1;
        EXPECT_EQ(leagues, t.Leagues->Count());
        int pools = 0;
        int knockOuts = 0;
        for (TEvent *event : *t.Events) {
            QTreeWidgetItem *node = EventNode(window, event);
            ASSERT_NE(node, nullptr) << qPrintable(event->Name);
            EXPECT_EQ(node->text(0), event->Name);
            // The picture of the event's state, from the large list.
            const int status = EventStatusImageIndex(static_cast<int>(event->Status()));
            ASSERT_GE(status, 0);
            EXPECT_EQ(node->icon(0).pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
                      window.LargeImages().Image(status).toImage().convertToFormat(QImage::Format_ARGB32));
            if (event->League()) {
                ASSERT_NE(node->parent(), nullptr);
                EXPECT_EQ(node->parent()->text(0), event->League()->Name);
                EXPECT_TRUE(node->parent()->isExpanded());
            }

            // Selecting the event puts a tab per sheet of its draws, in
            // the draws' order, each holding its sheet and named by it.
            page.EventTree()->setCurrentItem(node);
            EXPECT_EQ(page.SelectedEvent(), event);
            TDrawList draws = event->Draws;
            draws.Sort();
            std::vector<TDravoDraw *> expected;
            for (TDraw *draw : draws)
                for (TDravoDraw *sheet : page.DrawViews(draw))
                    expected.push_back(sheet);
            if (expected.empty()) {
                ASSERT_EQ(page.SheetTabs()->count(), 1);
                EXPECT_EQ(page.SheetTabs()->widget(0)->findChild<QLabel *>()->text(), QStringLiteral("No draws"));
                continue;
            }
            ASSERT_EQ(page.SheetTabs()->count(), int(expected.size()));
            for (size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(SheetOnTab(window, int(i)), expected[i]);
                EXPECT_EQ(page.SheetTabs()->tabText(int(i)), expected[i]->TabCaption());
                EXPECT_FALSE(expected[i]->TabName().isEmpty());
            }
            for (TDraw *draw : draws)
                (draw->IsRoundRobin() ? pools : knockOuts) += 1;
        }
        // A change of an event's state is shown in the tree at once.
        {
            TEvent *event = t.Events->Items(0);
            QTreeWidgetItem *node = EventNode(window, event);
            ASSERT_NE(node, nullptr);
            const QImage before = node->icon(0).pixmap(16, 16).toImage();
            ASSERT_FALSE(before.isNull());
            node->setIcon(0, QIcon());
            emit window.Session().Notifier().EventStatusChanged(event);
            EXPECT_EQ(node->icon(0).pixmap(16, 16).toImage(), before);
        }
        // The judo sample has pools and knock-outs, badminton knock-outs.
        EXPECT_GT(knockOuts, 0);
        if (sport == TSampleSport::Judo) {
            EXPECT_GT(pools, 0);
        }

        // A league shows no draws; the sheets wait off the tabs.
        if (t.Leagues->Count() > 0) {
            window.SelectEvent(t.Leagues->Items(0));
            EXPECT_EQ(page.SelectedEvent(), nullptr);
            ASSERT_EQ(page.SheetTabs()->count(), 1);
            EXPECT_EQ(SheetOnTab(window, 0), nullptr);
        }
    }
}

// After a login each event's picture in the tree is the one of its state
// as its draws have it (entered, drawn, scheduled, played ...), not the
// picture of an event nobody entered; a result that moves an event to
// another state changes its picture.
TEST_F(DrawsPageTest, AfterALoginTheEventsTreeShowsEachEventsStateAndFollowsAChange)
{
    TfrmMain &window = LogInTo(TSampleSport::Judo);
    TTournament &t = *CurrentTournament;
    auto picture = [&window](TEventStatus status) {
        return window.LargeImages()
            .Image(EventStatusImageIndex(int(status)))
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    };
    auto shown = [&window](const TEvent *event) {
        QTreeWidgetItem *node = EventNode(window, event);
        return node ? node->icon(0).pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32) : QImage();
    };
    // What each event's draws say, counted afresh.
    auto stateOf = [](TEvent *event) {
        event->CalculateDrawStats();
        return DrawStatsToEventStatus(event->DrawStats);
    };
    std::set<int> states;
    for (TEvent *event : *t.Events) {
        SCOPED_TRACE(qPrintable(event->Name));
        const TEventStatus state = stateOf(event);
        states.insert(int(state));
        EXPECT_EQ(event->Status(), state);
        EXPECT_EQ(shown(event), picture(state));
    }
    // The sample holds events in several states, not only unentered ones.
    EXPECT_GE(states.size(), 2u);
    EXPECT_FALSE(states.count(int(esNoRoster)) == 1 && states.size() == 1);

    // A result moves an event on: its picture follows.
    TMatch *open = nullptr;
    for (TMatch *m : *t.Matches)
        if (m->IsMatch() && m->Winner() == 0 && m->Entry1() && m->Entry2() && m->Draw() && m->Draw()->Event &&
            !m->Draw()->IsRoundRobin()) {
            open = m;
            break;
        }
    ASSERT_NE(open, nullptr);
    TEvent *event = open->Draw()->Event;
    const TEventStatus before = event->Status();
    // Every open contest of the event decided: the event is finished.
    for (int round = 0; round < 20 && stateOf(event) != esFinished; ++round)
        for (TDraw *draw : event->Draws)
            for (TMatch *m : draw->Matches)
                if (m->IsMatch() && m->Winner() == 0 && m->Entry1() && m->Entry2()) {
                    m->SetWinner(1);
                    m->SetScores(1, 1, 10);
                    m->ProcessWinner();
                }
    const TEventStatus after = stateOf(event);
    ASSERT_NE(after, before);
    EXPECT_EQ(event->Status(), after);
    EXPECT_EQ(shown(event), picture(after));
}

TEST_F(DrawsPageTest, AFetchedPoolSheetShowsThePlacesOfThePoolBuiltAtTheHost)
{
    TfrmMain &window = LogInTo(TSampleSport::Judo);
    TDrawsPage &page = window.DrawsPage();
    TTournament built;
    BuildSample(TSampleSport::Judo, built, TSampleOptions{});
    int pools = 0, split = 0;
    for (TDraw *pool : *CurrentTournament->Draws) {
        if (!pool->IsRoundRobin() || page.DrawViews(pool).empty())
            continue;
        TDraw *local = built.Draws->ItemByID(pool->ID);
        ASSERT_NE(local, nullptr);
        local->CalculateRanking();
        // The rank column of the standings, top to bottom, as painted.
        TDravoDraw &sheet = *page.DrawViews(pool).front();
        for (TDravoTableRow *row : sheet.DravoTableRows)
            for (TDravoTableCell *cell : row->DravoTableCells)
                sheet.UpdateCellInformation(cell, nullptr);
        QStringList painted, expected;
        for (int k = 1; k <= pool->DrawSize; ++k) {
            const TDravoTableCell *cell = sheet.Cells(0, pool->DrawSize + 1 + k);
            painted << (cell && cell->Items.Count() > 0 ? cell->Items[0]->Text.trimmed() : QStringLiteral("?"));
            const TMatch *line = k <= local->RankingList.Count() ? local->RankingList[k - 1] : nullptr;
            expected << (line ? QString::number(line->EntryStats()->Ranking()) : QStringLiteral("?"));
        }
        EXPECT_EQ(painted, expected) << pool->ID;
        ++pools;
        split += expected.front() != expected.back();
    }
    EXPECT_GT(pools, 0);
    EXPECT_GT(split, 0);
}

TEST_F(DrawsPageTest, ReselectingAnEventShowsItsLastTabAndTheSameSheets)
{
    TfrmMain &window = LogInTo(TSampleSport::Judo);
    TDrawsPage &page = window.DrawsPage();
    TEvent *event = nullptr;
    for (TEvent *e : *CurrentTournament->Events) {
        int sheets = 0;
        for (TDraw *d : e->Draws)
            sheets += int(page.DrawViews(d).size());
        if (sheets > 1) {
            event = e;
            break;
        }
    }
    ASSERT_NE(event, nullptr);
    window.ShowPage(TfrmMain::PageDraws);
    window.SelectEvent(event);
    const TDravoDraw *second = SheetOnTab(window, 1);
    page.SheetTabs()->setCurrentIndex(1);
    EXPECT_EQ(event->LastVisibleDraw, 1);
    window.ShowPage(TfrmMain::PageMatches);
    window.ShowPage(TfrmMain::PageDraws);
    EXPECT_EQ(page.SelectedEvent(), event);
    EXPECT_EQ(page.SheetTabs()->currentIndex(), 1);
    EXPECT_EQ(SheetOnTab(window, 1), second);
}

TEST_F(DrawsPageTest, ADrawsSheetsAreMadeWhenItsEventIsFirstShown)
{
    for (TSampleSport sport : {TSampleSport::Judo, TSampleSport::Badminton}) {
        SCOPED_TRACE(int(sport));
        TfrmMain &window = LogInTo(sport);
        TDrawsPage &page = window.DrawsPage();
        TTournament &t = *CurrentTournament;
        // The import made no sheet, nor did showing the page without an
        // event.
        window.ShowPage(TfrmMain::PageDraws);
        for (TDraw *draw : *t.Draws)
            EXPECT_TRUE(page.MadeDrawViews(draw).empty()) << qPrintable(draw->Name);
        // Selecting an event makes its draws' sheets, those of no other.
        TEvent *event = nullptr;
        for (TEvent *e : *t.Events)
            if (e->Draws.Count() > 0) {
                event = e;
                break;
            }
        ASSERT_NE(event, nullptr);
        window.SelectEvent(event);
        for (TDraw *draw : *t.Draws) {
            const std::vector<TDravoDraw *> made = page.MadeDrawViews(draw);
            if (draw->Event != event) {
                EXPECT_TRUE(made.empty()) << qPrintable(draw->Name);
                continue;
            }
            ASSERT_EQ(made.size(), DrawSheetPlans(*draw).size()) << qPrintable(draw->Name);
            for (const TDravoDraw *sheet : made) {
                EXPECT_EQ(sheet->Draw, draw);
                bool onTab = false;
                for (int i = 0; i < page.SheetTabs()->count(); ++i)
                    onTab |= SheetOnTab(window, i) == sheet;
                EXPECT_TRUE(onTab);
            }
        }
        // Asking again gives the same sheets.
        for (TDraw *draw : event->Draws)
            EXPECT_EQ(page.DrawViews(draw), page.MadeDrawViews(draw));
    }
}

TEST_F(DrawsPageTest, ShowMatchInDrawOnADrawNeverShownSelectsTheDrawAndTheCellOfASheetMadeAtOnce)
{
    struct TCase {
        TSampleSport Sport;
        bool Pool;
    };
    const TCase cases[] = {
        {TSampleSport::Judo, true},
        {TSampleSport::Judo, false},
        {TSampleSport::Badminton, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Sport) << " pool " << c.Pool);
        TfrmMain &window = LogInTo(c.Sport);
        TDrawsPage &page = window.DrawsPage();
        // The last match of a draw of the kind: deep in its sheet, on a
        // draw that has no sheet yet.
        TMatch *match = nullptr;
        for (TMatch *m : *CurrentTournament->Matches)
            if (m->IsMatch() && m->Draw() && m->Draw()->Event && m->Draw()->IsRoundRobin() == c.Pool)
                match = m;
        ASSERT_NE(match, nullptr);
        TDraw *draw = match->Draw();
        ASSERT_TRUE(page.MadeDrawViews(draw).empty());

        // The same sheet made and asked directly, as every draw's sheets
        // were made at the import before.
        const std::vector<TDrawSheetPlan> plans = DrawSheetPlans(*draw);
        int expectedSheet = -1;
        QPoint expectedCell;
        for (size_t i = 0; i < plans.size() && expectedSheet < 0; ++i) {
            TDravoDraw reference;
            reference.Build(draw, plans[i]);
            reference.InitCursor();
            if (reference.SelectMatch(match)) {
                expectedSheet = int(i);
                expectedCell = QPoint(reference.Col(), reference.Row());
            }
        }
        ASSERT_GE(expectedSheet, 0);

        window.ShowPage(TfrmMain::PageMatches);
        match->ShowInDraw();
        ExpectShownInDraw(window, match);
        const std::vector<TDravoDraw *> made = page.MadeDrawViews(draw);
        ASSERT_EQ(made.size(), plans.size());
        TDravoDraw *shown = SheetOnTab(window, page.SheetTabs()->currentIndex());
        ASSERT_EQ(shown, made[size_t(expectedSheet)]);
        EXPECT_EQ(QPoint(shown->Col(), shown->Row()), expectedCell);
    }
}

TEST_F(DrawsPageTest, ShowDrawFromAMatchListRowSelectsTheMatchOnItsSheet)
{
    struct TCase {
        TSampleSport Sport;
        bool Pool;
    };
    const TCase cases[] = {
        {TSampleSport::Judo, true},
        {TSampleSport::Judo, false},
        {TSampleSport::Badminton, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Sport) << " pool " << c.Pool);
        TfrmMain &window = LogInTo(c.Sport);
        const TListedMatch listed = ListedMatch(window, c.Pool);
        ASSERT_NE(listed.Match, nullptr);
        window.ShowPage(TfrmMain::PageMatches);
        window.MatchesPage().ListTabs()->setCurrentIndex(listed.List);
        TMatchListView *views[3] = {window.MatchesPage().MatchList(0), window.MatchesPage().MatchList(1),
                                    window.MatchesPage().MatchList(2)};
        ASSERT_EQ(window.ActiveMatchList(), views[listed.List]);
        window.ActiveMatchList()->SelectRow(listed.Row);
        ASSERT_EQ(window.ActiveMatchList()->SelectedMatch(), listed.Match);

        window.ShowInDrawAction()->trigger();
        ExpectShownInDraw(window, listed.Match);

        // The model's own request (TMatch::ShowInDraw) goes the same way,
        // from another event selected.
        window.ShowPage(TfrmMain::PageMatches);
        for (TEvent *other : *CurrentTournament->Events)
            if (other != listed.Match->Draw()->Event) {
                window.SelectEvent(other);
                break;
            }
        listed.Match->ShowInDraw();
        ExpectShownInDraw(window, listed.Match);
    }
}

TEST_F(DrawsPageTest, ShowDrawIsOnTheContextMenuAfterMatchPropertiesOnTheReportMenuAndOnF11)
{
    TfrmMain &window = LogInTo(TSampleSport::Judo);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QAction *showDraw = window.ShowInDrawAction();
    EXPECT_EQ(showDraw->shortcut(), QKeySequence(Qt::Key_F11));
    EXPECT_TRUE(window.ReportMenu()->actions().contains(showDraw));

    const TListedMatch listed = ListedMatch(window, false);
    ASSERT_NE(listed.Match, nullptr);
    window.ShowPage(TfrmMain::PageMatches);
    window.MatchesPage().ListTabs()->setCurrentIndex(listed.List);
    TMatchListView *view = window.ActiveMatchList();
    // Without a selected match the command is off.
    view->clearSelection();
    EXPECT_FALSE(showDraw->isEnabled());
    view->SelectRow(listed.Row);
    EXPECT_TRUE(showDraw->isEnabled());

    // The context menu of the row: "Show Draw" right after "Match
    // Properties...", chosen there.
    QStringList shown;
    bool chosen = false;
    auto *poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, poll, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll->stop();
        QAction *pick = nullptr;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            shown << a->text();
            if (a == showDraw)
                pick = a;
        }
        menu->close();
        if (pick && pick->isEnabled()) {
            pick->trigger();
            chosen = true;
        }
    });
    poll->start(5);
    const QRect row = view->visualRect(view->model()->index(listed.Row, 0));
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, row.center());
    QTRY_VERIFY_WITH_TIMEOUT(chosen, 10000);
    delete poll;
    const qsizetype properties = shown.indexOf(QStringLiteral("Match Properties..."));
    ASSERT_GE(properties, 0) << qPrintable(shown.join(u'|'));
    ASSERT_LT(properties + 1, shown.size());
    EXPECT_EQ(shown[properties + 1], QStringLiteral("Show Draw"));
    {
        SCOPED_TRACE("from the context menu");
        ExpectShownInDraw(window, listed.Match);
    }

    // The key, from the list row.
    window.ShowPage(TfrmMain::PageMatches);
    for (TEvent *other : *CurrentTournament->Events)
        if (other != listed.Match->Draw()->Event) {
            window.SelectEvent(other);
            break;
        }
    ASSERT_NE(window.DrawsPage().SelectedEvent(), listed.Match->Draw()->Event);
    // The key goes to the window that is active: the menu closed, the
    // window is made active again.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    view->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(view->hasFocus(), 10000);
    QTest::keyClick(view, Qt::Key_F11);
    SCOPED_TRACE("from the key");
    ExpectShownInDraw(window, listed.Match);
}

TEST_F(DrawsPageTest, AfterARefreshNoSheetPointsAtAFreedRecord)
{
    TfrmMain &window = LogInTo(TSampleSport::Judo);
    TDrawsPage &page = window.DrawsPage();
    const TListedMatch listed = ListedMatch(window, true);
    ASSERT_NE(listed.Match, nullptr);
    window.ShowMatchInDraw(listed.Match);
    const int eventID = listed.Match->Draw()->Event->ID;
    std::vector<QPointer<TDravoDraw>> before;
    for (TDraw *draw : *CurrentTournament->Draws)
        for (TDravoDraw *sheet : page.DrawViews(draw))
            before.emplace_back(sheet);
    ASSERT_FALSE(before.empty());

    window.RequestTournament();
    EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));

    // The old sheets hold no record from the moment the import began, and
    // are off the page's lists; the event loop frees them soon after.
    TTournament &t = *CurrentTournament;
    std::set<const TDravoDraw *> old;
    for (const QPointer<TDravoDraw> &sheet : before) {
        if (sheet.isNull())
            continue;
        old.insert(sheet.data());
        EXPECT_EQ(sheet->Draw, nullptr);
        EXPECT_FALSE(sheet->isVisible());
        for (TDravoTableRow *row : sheet->DravoTableRows)
            for (TDravoTableCell *cell : row->DravoTableCells)
                EXPECT_EQ(cell->Data, nullptr);
    }
    // Only the draws of the event shown again have sheets yet, new ones.
    for (TDraw *draw : *t.Draws) {
        const std::vector<TDravoDraw *> made = page.MadeDrawViews(draw);
        EXPECT_EQ(made.empty(), draw->Event != page.SelectedEvent()) << qPrintable(draw->Name);
        for (const TDravoDraw *sheet : made)
            EXPECT_EQ(old.count(sheet), 0u);
    }
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(before.begin(), before.end(), [](const auto &p) { return p.isNull(); }),
                             10000);
    // The new ones show the records of the tournament now open, and only
    // them.
    std::set<const void *> matches;
    for (TMatch *m : *t.Matches)
        matches.insert(m);
    size_t sheets = 0;
    for (TDraw *draw : *t.Draws) {
        for (TDravoDraw *sheet : page.DrawViews(draw)) {
            ++sheets;
            EXPECT_EQ(sheet->Draw, draw);
            for (TDravoTableRow *row : sheet->DravoTableRows)
                for (TDravoTableCell *cell : row->DravoTableCells)
                    if (cell->Data) {
                        ASSERT_TRUE(matches.count(cell->Data)) << qPrintable(draw->Name);
                    }
        }
    }
    EXPECT_EQ(sheets, before.size());
    // No other sheet is left anywhere in the window (the sheet class has
    // no meta-object of its own: told apart by its C++ type).
    size_t all = 0;
    for (QWidget *widget : window.findChildren<QWidget *>())
        all += dynamic_cast<TDravoDraw *>(widget) ? 1 : 0;
    EXPECT_EQ(all, sheets);
    // The event shown before is shown again, with its sheets on the tabs.
    ASSERT_NE(page.SelectedEvent(), nullptr);
    EXPECT_EQ(page.SelectedEvent()->ID, eventID);
    TDravoDraw *shown = SheetOnTab(window, 0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Draw->Event, page.SelectedEvent());
    window.grab();
}

TEST_F(DrawsPageTest, ALentSheetIsAlwaysGivenBack)
{
    TfrmMain &window = LogInTo(TSampleSport::Judo);
    TDrawsPage &page = window.DrawsPage();
    const TListedMatch listed = ListedMatch(window, true);
    ASSERT_NE(listed.Match, nullptr);
    TDraw *pool = listed.Match->Draw();
    window.ShowMatchInDraw(listed.Match);
    TDravoDraw *sheet = page.DrawViews(pool).front();
    QWidget *tab = sheet->parentWidget();
    ASSERT_EQ(tab, page.SheetTabs()->widget(page.SheetTabs()->currentIndex()));

    // The loan's end.
    {
        QDialog borrower(&window);
        auto loan = page.LendDrawSheet(pool, &borrower);
        ASSERT_NE(loan, nullptr);
        EXPECT_EQ(loan->Sheet(), sheet);
        EXPECT_EQ(sheet->parentWidget(), &borrower);
    }
    EXPECT_EQ(sheet->parentWidget(), tab);
    EXPECT_TRUE(sheet->isVisibleTo(tab));

    // A borrower ended by an exception.
    try {
        auto borrower = std::make_unique<QDialog>(&window);
        auto loan = page.LendDrawSheet(pool, borrower.get());
        throw std::runtime_error("closed by an error");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(sheet->parentWidget(), tab);

    // A borrower freed while it still holds the sheet.
    {
        auto *borrower = new QDialog(&window);
        auto loan = page.LendDrawSheet(pool, borrower);
        ASSERT_NE(loan, nullptr);
        QPointer<TDravoDraw> lent = sheet;
        delete borrower;
        ASSERT_FALSE(lent.isNull());
        EXPECT_EQ(sheet->parentWidget(), tab);
        EXPECT_EQ(loan->Sheet(), nullptr);
    }
    EXPECT_EQ(sheet->parentWidget(), tab);
    EXPECT_EQ(sheet->Draw, pool);

    // A draw without sheets lends nothing.
    EXPECT_EQ(page.LendDrawSheet(nullptr, &window), nullptr);
}

TEST_F(DrawsPageTest, APageOnASessionAloneFollowsTheResetAndShowsAMatchInItsDraw)
{
    // No window: the page on the session, with empty picture lists.
    TStationSession session(OfflineStationOptions(Folder, WakeUp));
    const TImageList small(16, 16), large(32, 32), flags(21, 14);
    TPageImages images;
    images.Small = &small;
    images.Large = &large;
    images.Flags = &flags;
    TDrawsPage page(session, images);
    ASSERT_EQ(page.SheetTabs()->count(), 1);
    EXPECT_EQ(page.SheetTabs()->widget(0)->findChild<QLabel *>()->text(), QStringLiteral("No draws"));

    session.Notifier().BeginReset();
    BuildSample(TSampleSport::Judo, session.Tournament(), TSampleOptions{});
    session.Notifier().EndReset();
    TTournament &t = session.Tournament();
    size_t sheets = 0;
    for (TDraw *draw : *t.Draws) {
        EXPECT_EQ(page.DrawViews(draw).size(), DrawSheetPlans(*draw).size()) << qPrintable(draw->Name);
        sheets += page.DrawViews(draw).size();
    }
    ASSERT_GT(sheets, 0u);
    EXPECT_GT(page.EventTree()->topLevelItemCount(), 0);

    // The model's request asks for the page and shows the match on its
    // sheet.
    TMatch *match = nullptr;
    for (TMatch *m : *t.Matches)
        if (m->IsMatch() && m->Draw() && m->Draw()->Event && !page.DrawViews(m->Draw()).empty()) {
            match = m;
            break;
        }
    ASSERT_NE(match, nullptr);
    int asked = 0;
    page.OnShowPage = [&](TDrawsPage *sender) {
        EXPECT_EQ(sender, &page);
        ++asked;
    };
    match->ShowInDraw();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(page.SelectedEvent(), match->Draw()->Event);
    bool selected = false;
    for (TDravoDraw *sheet : page.DrawViews(match->Draw()))
        selected |= sheet->parentWidget() == page.SheetTabs()->currentWidget() && sheet->SelectedMatch() == match;
    EXPECT_TRUE(selected);

    // "Round Robin Results..." applies to a pool's match only.
    const TMatch *pooled = nullptr;
    const TMatch *knockedOut = nullptr;
    for (const TMatch *m : *t.Matches) {
        if (!m->Draw() || page.DrawViews(m->Draw()).empty())
            continue;
        (m->Draw()->IsRoundRobin() ? pooled : knockedOut) = m;
    }
    ASSERT_NE(pooled, nullptr);
    ASSERT_NE(knockedOut, nullptr);
    EXPECT_TRUE(page.CanShowRoundRobinResults(pooled));
    EXPECT_FALSE(page.CanShowRoundRobinResults(knockedOut));
    EXPECT_FALSE(page.CanShowRoundRobinResults(nullptr));

    // The close lets go of every sheet at once; the event loop frees them.
    std::vector<QPointer<TDravoDraw>> before;
    for (TDraw *draw : *t.Draws)
        for (TDravoDraw *sheet : page.DrawViews(draw))
            before.emplace_back(sheet);
    session.Close();
    for (const QPointer<TDravoDraw> &sheet : before)
        if (sheet) {
            EXPECT_EQ(sheet->Draw, nullptr);
        }
    EXPECT_EQ(page.EventTree()->topLevelItemCount(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(before.begin(), before.end(), [](const auto &p) { return p.isNull(); }),
                             10000);
}

// A league, an event and its draws named with 10,000 characters: the
// tree and the tabs are given only the start of each name that their
// room can show (the tree elides it as it paints; the tab's caption ends
// in an ellipsis within the tab widget), and every other name whole.
TEST_F(DrawsPageTest, TheTreeAndTheTabsAreGivenOnlyWhatTheirRoomShowsOfALongName)
{
    TStationSession session(OfflineStationOptions(Folder, WakeUp));
    const TImageList small(16, 16), large(32, 32), flags(21, 14);
    TPageImages images;
    images.Small = &small;
    images.Large = &large;
    images.Flags = &flags;
    TDrawsPage page(session, images);
    page.resize(1000, 600);
    page.show();

    session.Notifier().BeginReset();
    TTournament &t = session.Tournament();
    BuildSample(TSampleSport::Judo, t, TSampleOptions{});
    TEvent *renamed = nullptr;
    TEvent *kept = nullptr;
    for (TEvent *e : *t.Events) {
        if (e->Draws.Count() == 0)
            continue;
        if (!renamed || (!renamed->League() && e->League()))
            renamed = e;
    }
    for (TEvent *e : *t.Events)
        if (e->Draws.Count() > 0 && e != renamed && (!e->League() || e->League() != renamed->League()))
            kept = e;
    ASSERT_NE(renamed, nullptr);
    ASSERT_NE(kept, nullptr);
    const QString longName = QStringLiteral("Open-") + QString(9995, u'w');
    renamed->Name = longName;
    if (renamed->League())
        renamed->League()->Name = longName;
    for (TDraw *d : renamed->Draws)
        d->Name = longName;
    session.Notifier().EndReset();

    QTreeWidget *tree = page.EventTree();
    const QFontMetrics treeMetrics(tree->font());
    int longNodes = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString text = (*it)->text(0);
        const auto *object = reinterpret_cast<const void *>((*it)->data(0, Qt::UserRole).value<quintptr>());
        if (object == renamed || object == renamed->League()) {
            ++longNodes;
            EXPECT_TRUE(longName.startsWith(text));
            EXPECT_LE(text.size(), 2 * tree->width());
            EXPECT_GT(treeMetrics.horizontalAdvance(text), tree->width());
        } else if (object == kept) {
            EXPECT_EQ(text, kept->Name);
        }
    }
    EXPECT_EQ(longNodes, renamed->League() ? 2 : 1);

    QTabWidget *tabs = page.SheetTabs();
    const QFontMetrics tabMetrics(tabs->tabBar()->font());
    page.SelectEvent(renamed);
    ASSERT_GT(tabs->count(), 0);
    for (int i = 0; i < tabs->count(); ++i) {
        const QString caption = tabs->tabText(i);
        ASSERT_FALSE(caption.isEmpty());
        EXPECT_EQ(caption.back(), QChar(0x2026));
        EXPECT_TRUE(longName.startsWith(caption.chopped(1)));
        EXPECT_LE(tabMetrics.horizontalAdvance(caption), tabs->width());
    }
    page.SelectEvent(kept);
    ASSERT_GT(tabs->count(), 0);
    for (int i = 0; i < tabs->count(); ++i) {
        const auto sheets = tabs->widget(i)->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        TDravoDraw *sheet = nullptr;
        for (QWidget *w : sheets)
            if (auto *s = dynamic_cast<TDravoDraw *>(w))
                sheet = s;
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(tabs->tabText(i), sheet->TabCaption());
    }
}

TEST_F(DrawsPageTest, AnEntryRemovedFromASheetWritesItsRemovalRecordToTheDailyLog)
{
    TfrmMain &window = LogInTo(TSampleSport::Badminton);
    TDrawsPage &page = window.DrawsPage();
    TDravoDraw *sheet = nullptr;
    TMatch *line = nullptr;
    for (TDraw *draw : *CurrentTournament->Draws) {
        if (draw->IsRoundRobin())
            continue;
        for (TMatch *m : draw->Matches)
            if (!m->IsMatch() && m->Entry() && !page.DrawViews(draw).empty() &&
                page.DrawViews(draw).front()->SelectMatch(m)) {
                sheet = page.DrawViews(draw).front();
                line = m;
                break;
            }
        if (line)
            break;
    }
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(sheet->SelectedMatch(), line);
    const QString name = line->Entry()->Caption(false);
    sheet->DeleteEntry();
    EXPECT_EQ(line->Entry(), nullptr);
    const QStringList log = LogTexts(Station->LogFileName());
    const int start = log.indexOf(QStringLiteral("Tournament log 4/10 (%1):").arg(line->ID));
    ASSERT_GE(start, 0) << qPrintable(log.join(u'\n'));
    EXPECT_TRUE(log.mid(start).contains(QStringLiteral("  Delete player/link from draw")))
        << qPrintable(log.mid(start).join(u'\n'));
    EXPECT_TRUE(log.mid(start).contains(QStringLiteral("  Draw:") + sheet->Draw->FullDrawName()))
        << qPrintable(log.mid(start).join(u'\n'));
    EXPECT_FALSE(name.isEmpty());
}

TEST_F(DrawsPageTest, EverySheetCommandDoesSomethingVisibleWithTheStationsOwnHandlers)
{
    TfrmMain &window = LogInTo(TSampleSport::Badminton);
    TDrawsPage &page = window.DrawsPage();
    QList<TMatch *> opened;
    window.MatchesPage().OpenMatchDialog = [&opened](TMatch *m) { opened << m; };
    QStringList questions;
    StationMessages().AskYesNo = [&questions](TMsgDlgType, const QString &text) {
        questions << text;
        return false;
    };
    const TListedMatch listed = ListedMatch(window, false);
    ASSERT_NE(listed.Match, nullptr);
    TMatch *match = listed.Match;
    window.ShowMatchInDraw(match);
    TDravoDraw *sheet = page.ShownSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->SelectedMatch(), match);

    // What the menu offers at the station: only what something answers.
    sheet->UpdateActionMenu();
    QStringList offered;
    for (QAction *a : sheet->ActionMenu()->actions())
        if (!a->isSeparator() && a->isVisible())
            offered << a->objectName();
    EXPECT_EQ(offered.join(u' ').toStdString(),
              "MatchProperties ShowMatch ForwardByes ClearMatch DeleteEntry ZoomIn ZoomOut Zoom100 SheetPrint "
              "SheetPreview SheetExportHTML SheetExportXSL");
    const auto run = [sheet](const char *name) {
        QAction *action = sheet->ActionMenu()->findChild<QAction *>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    };

    // The match dialog, and the match in its list.
    run("MatchProperties");
    EXPECT_EQ(opened, QList<TMatch *>{match});
    run("ShowMatch");
    EXPECT_EQ(window.CurrentPage(), TfrmMain::PageMatches);
    EXPECT_EQ(window.ActiveMatchList()->SelectedMatch(), match);
    window.ShowMatchInDraw(match);
    ASSERT_EQ(page.ShownSheet(), sheet);

    // The questions before the draw changes (declined: nothing changes).
    const int winner = match->Winner();
    run("ClearMatch");
    run("ForwardByes");
    // The draw is named with its event whole (with its age group or
    // category where it has one).
    EXPECT_EQ(questions, (QStringList{QStringLiteral("Clear Match?"),
                                      QStringLiteral("Do you want to forward the byes of %1 - %2?")
                                          .arg(sheet->Draw->Event->FullName(), sheet->Draw->Name)}));
    EXPECT_EQ(match->Winner(), winner);

    // The zoom, and the status bar while it is not 100 %.
    auto *zoom = window.findChild<QLabel *>(QStringLiteral("lblSheetZoom"));
    ASSERT_NE(zoom, nullptr);
    EXPECT_FALSE(zoom->isVisibleTo(&window));
    run("ZoomOut");
    run("ZoomOut");
    EXPECT_EQ(sheet->Zoom(), 80);
    EXPECT_EQ(zoom->text(), QStringLiteral("Zoom 80 %"));
    EXPECT_TRUE(zoom->isVisibleTo(&window));
    run("ZoomIn");
    EXPECT_EQ(zoom->text(), QStringLiteral("Zoom 90 %"));
    // Another page: the line goes; back on the sheet it comes again.
    window.ShowPage(TfrmMain::PageMatches);
    EXPECT_FALSE(zoom->isVisibleTo(&window));
    window.ShowPage(TfrmMain::PageDraws);
    EXPECT_EQ(zoom->text(), QStringLiteral("Zoom 90 %"));
    run("Zoom100");
    EXPECT_EQ(sheet->Zoom(), 100);
    EXPECT_FALSE(zoom->isVisibleTo(&window));

    // Paper: the sheet's report, for the preview and for the printer.
    QList<bool> reports;
    int pages = 0;
    page.OnSheetReport = [&](TReport &report, bool preview) {
        reports << preview;
        report.Prepare();
        pages = report.Printer().PageCount();
    };
    run("SheetPreview");
    run("SheetPrint");
    EXPECT_EQ(reports, (QList<bool>{true, false}));
    EXPECT_GT(pages, 0);
    // Without a hook "Print..." is the preview's: its printer choice (here
    // a PDF file), then every page printed.
    page.OnSheetReport = nullptr;
    const QString printed = Folder.filePath(QStringLiteral("printed.pdf"));
    PreviewDialogs().AskPrinter = [&printed](QWidget *, QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    };
    run("SheetPrint");
    PreviewDialogs() = TPreviewDialogs();
    EXPECT_EQ(PdfPageTexts(printed).size(), pages);

    // Files: the save dialog proposes the name, the file holds the sheet.
    QStringList proposed;
    page.AskSaveFileName = [&](const QString &, const QString &, const QString &name) {
        proposed << name;
        return Folder.filePath(QStringLiteral("out-") + name);
    };
    run("SheetExportHTML");
    run("SheetExportXSL");
    QTest::keyClick(sheet, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    // The page is offered under the draw's name.
    const QString htmlName = sheet->DrawName().simplified().replace(u'/', u'_') + QStringLiteral(".html");
    EXPECT_EQ(proposed, (QStringList{htmlName, QStringLiteral("draw.xsl"), QStringLiteral("draw.xsl")}));
    QFile html(Folder.filePath(QStringLiteral("out-") + htmlName));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString page1 = QString::fromUtf8(html.readAll());
    EXPECT_TRUE(page1.contains(QStringLiteral("<table"))) << qPrintable(page1.left(300));
    // Each column as wide as on the sheet: the first row's cells.
    const TDravoTableRow *first = sheet->DravoTableRows.Items(0);
    QString widths, written;
    for (const TDravoTableCell *cell : first->DravoTableCells)
        if (cell->Visible)
            widths += QString::number(cell->Width()) + u' ';
    static const QRegularExpression cellWidth(QStringLiteral("<TD width = \"(\\d+)\""));
    const int firstRowEnd = page1.indexOf(QStringLiteral("</TR>"));
    for (auto it = cellWidth.globalMatch(page1.left(firstRowEnd)); it.hasNext();)
        written += it.next().captured(1) + u' ';
    EXPECT_EQ(written, widths);
    EXPECT_FALSE(page1.contains(QStringLiteral("font-family: Tahoma")));
    ASSERT_NE(match->Source1, nullptr);
    ASSERT_NE(match->Source1->Entry(), nullptr);
    const QString someone = match->Source1->Entry()->Player1()->Name.toHtmlEscaped();
    EXPECT_TRUE(page1.contains(someone)) << qPrintable(someone);
    QFile xsl(Folder.filePath(QStringLiteral("out-draw.xsl")));
    ASSERT_TRUE(xsl.open(QIODevice::ReadOnly));
    const QString style = QString::fromUtf8(xsl.readAll());
    EXPECT_TRUE(style.contains(QStringLiteral("<xsl:stylesheet")));
    EXPECT_TRUE(style.contains(QStringLiteral("/line1\"/>")));
    // A file that cannot be written is said so.
    page.AskSaveFileName = [&](const QString &, const QString &, const QString &) {
        return Folder.filePath(QStringLiteral("no/such/folder/draw.xsl"));
    };
    Messages.clear();
    run("SheetExportXSL");
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("The file "))) << qPrintable(Messages[0]);
}

TEST_F(DrawsPageTest, ASheetOffItsTabPrintsWholeWithItsHeaderOnEveryPage)
{
    TfrmMain &window = LogInTo(TSampleSport::Badminton);
    TDrawsPage &page = window.DrawsPage();
    // The largest knock-out draw, its event not selected: its sheets wait
    // off the tabs, hidden.
    TDraw *largest = nullptr;
    for (TDraw *draw : *CurrentTournament->Draws)
        if (!draw->IsRoundRobin() && !page.DrawViews(draw).empty() && (!largest || draw->DrawSize > largest->DrawSize))
            largest = draw;
    ASSERT_NE(largest, nullptr);
    for (TEvent *other : *CurrentTournament->Events)
        if (other != largest->Event) {
            window.SelectEvent(other);
            break;
        }
    TDravoDraw *sheet = page.DrawViews(largest).front();
    ASSERT_FALSE(sheet->isVisible());

    const QString file = Folder.filePath(QStringLiteral("sheet.pdf"));
    const QString exported = Folder.filePath(QStringLiteral("exported.pdf"));
    page.OnSheetReport = [&file, &exported](TReport &report, bool) {
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        EXPECT_TRUE(report.Print(pdf));
        ExportPDF(report.Printer(), exported);
    };
    page.PrintDrawSheet(sheet, false);
    const QStringList texts = PdfPageTexts(file);
    ASSERT_FALSE(texts.isEmpty());
    if (largest->DrawSize >= 32) {
        EXPECT_GT(texts.size(), 1);
    }
    // Every page: the sheet's header with the draw's name, and its part of
    // the sheet as text and lines: every player of the draw is found, and
    // pdfimages lists no picture.
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_TRUE(texts[i].contains(sheet->DrawName().trimmed())) << i << qPrintable(texts[i].left(200));
    const QString all = texts.join(u'\n');
    int players = 0;
    for (const TMatch *line : largest->Matches)
        if (const TEntry *entry = line->Entry())
            if (const TPlayer *player = entry->Player1()) {
                ++players;
                EXPECT_TRUE(all.contains(player->Name)) << qPrintable(player->Name);
            }
    EXPECT_GE(players, largest->DrawSize / 2);
    const QStringList images =
        RunPdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file}).split(u'\n', Qt::SkipEmptyParts);
    // Two heading lines and no picture.
    EXPECT_EQ(images.size(), 2) << qPrintable(images.join(u'\n'));
    // The exported file is titled with the draw's name.
    EXPECT_EQ(PdfInfo(exported)["Title"], sheet->DrawName().trimmed());
}

} // namespace
