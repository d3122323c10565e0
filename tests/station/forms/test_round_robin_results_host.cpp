// "Round Robin Results..." on the main window logged in to fixtra-host
// serving the judo sample on 127.0.0.1: the command is enabled for a pool
// match only, opens the results window on the pool's sheet (logged), and
// the sheet is back on its tab afterwards; a played pairing clicked for
// its loser there (the old result overwritten after the question) goes up
// to the host as the new 1-0 and the pool's standings on the sheet follow
// the new ranking.

#include "draws_data/sheet_cells.h"
#include "hostlink/hostlink_test_util.h"
#include "hostlink/sender_test_util.h"
#include "station/log_texts.h"

#include "hostlink/send_thread.h"
#include "hostlink/wire/fxmc_base.h"
#include "model/competition/entry.h"
#include "model/draws/draw.h"
#include "model/draws/entry_stats.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/sports.h"
#include "state/configuration.h"
#include "station/forms/round_robin_results.h"
#include "station/main/main_window.h"
#include "station/modal_poll.h"
#include "station/pages/draws_page.h"
#include "station/pages/match_list_model.h"
#include "station/pages/match_list_view.h"
#include "station/station_run.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/common/messages.h"
#include "views/draws/dravo_draw.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using hostlink_test::THostProcess;

class RoundRobinResultsHostTest : public ::testing::Test {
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
        StationMessages().AskYesNo = [this](TMsgDlgType, const QString &text) {
            Messages << text;
            return true;
        };
    }
    void TearDown() override
    {
        Station.Stop();
        Host.reset();
        StationMessages() = TStationMessages();
    }

    // The station logged in to a host serving the judo sample that keeps
    // a journal of what it receives.
    TfrmMain &LogIn()
    {
        const QString sample = Folder.filePath(QStringLiteral("judo.xml"));
        QFile file(sample);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(WriteSampleDocument(TSampleSport::Judo, TSampleOptions{}));
        file.close();
        JournalFile = Folder.filePath(QStringLiteral("journal.jsonl"));
        Host = std::make_unique<THostProcess>(QStringList{QStringLiteral("--password"), QStringLiteral("secret"),
                                                          QStringLiteral("--tournament"), sample,
                                                          QStringLiteral("--journal"), JournalFile});
        EXPECT_GT(Host->Port, 0);
        Options.ServerPort = Host->Port;
        TfrmMain &window = Station.Start(Options);
        window.MatchesPage().OpenMatchDialog = [](TMatch *) {};
        Station.Session->Configuration().FXServer = QStringLiteral("127.0.0.1");
        Station.HostLink().SetPassword(QStringLiteral("secret"));
        window.RequestTournament();
        EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
        return window;
    }

    // Selects the first row of the match lists whose match passes, on the
    // list shown; null when none does.
    static TMatch *SelectListed(TfrmMain &window, const std::function<bool(const TMatch *)> &passes)
    {
        TMatchListView *views[3] = {window.MatchesPage().MatchList(0), window.MatchesPage().MatchList(1),
                                    window.MatchesPage().MatchList(2)};
        for (int i = 0; i < 3; ++i) {
            const TMatchListModel *model = window.MatchesPage().MatchModel(views[i]);
            for (int row = 0; row < model->rowCount(); ++row) {
                TMatch *m = model->MatchAt(row);
                if (!m || !passes(m))
                    continue;
                window.ShowPage(TfrmMain::PageMatches);
                window.MatchesPage().ListTabs()->setCurrentIndex(i);
                views[i]->SelectRow(row);
                return window.ActiveMatchList()->SelectedMatch() == m ? m : nullptr;
            }
        }
        return nullptr;
    }

    // Calls AAnswer with the modal window once one is open (polled from
    // the modal's own event loop, for at most two seconds).
    void OnModal(std::function<void(QWidget *)> AAnswer)
    {
        station_test::OnNextModal(Station.Window.get(), std::move(AAnswer));
    }

    QList<QJsonObject> Journal() const
    {
        QList<QJsonObject> lines;
        QFile file(JournalFile);
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                lines << QJsonDocument::fromJson(line).object();
        return lines;
    }

    QTemporaryDir Folder;
    QString JournalFile;
    std::shared_ptr<sender_test::TSteppedWakeUp> WakeUp = std::make_shared<sender_test::TSteppedWakeUp>();
    TStationOptions Options;
    std::unique_ptr<THostProcess> Host;
    TStationRun Station;
    QStringList Messages;
};

// A pool's pairing between two entries (the sample has played its pools).
bool PoolPairing(const TMatch *m)
{
    return m->Draw() && m->Draw()->IsRoundRobin() && m->IsMatch() && m->Entry1() && m->Entry2() && !m->ReverseHomeAway;
}

TEST_F(RoundRobinResultsHostTest, TheCommandIsForPoolMatchesAndGivesTheSheetBack)
{
    TfrmMain &window = LogIn();
    TDrawsPage &page = window.DrawsPage();
    TTournament &t = *CurrentTournament;
    // The command shows for table tennis only.
    t.Sport = SportTableTennis;
    window.UpdateSportActions();
    TMatch *knockOut = SelectListed(window, [](const TMatch *m) { return m->Draw() && !m->Draw()->IsRoundRobin(); });
    ASSERT_NE(knockOut, nullptr);
    window.UpdateRoundRobinAction(knockOut);
    EXPECT_FALSE(window.RoundRobinResultsAction()->isEnabled());

    TMatch *match = SelectListed(window, PoolPairing);
    ASSERT_NE(match, nullptr);
    TDraw *pool = match->Draw();
    window.UpdateRoundRobinAction(match);
    EXPECT_TRUE(window.RoundRobinResultsAction()->isEnabled());
    ASSERT_FALSE(page.DrawViews(pool).empty());
    TDravoDraw *sheet = page.DrawViews(pool).front();
    window.ShowMatchInDraw(match);
    QWidget *tab = sheet->parentWidget();
    ASSERT_NE(tab, nullptr);
    SelectListed(window, [match](const TMatch *m) { return m == match; });

    TDravoDraw *shown = nullptr;
    QString caption;
    OnModal([&](QWidget *modal) {
        auto *form = dynamic_cast<TfrmRoundRobinResults *>(modal);
        if (!form) {
            modal->close();
            return;
        }
        shown = form->DravoDraw();
        caption = form->pgDraw->tabText(0);
        form->dxBarBtnClose->trigger();
    });
    window.RoundRobinResultsAction()->trigger();
    EXPECT_EQ(shown, sheet);
    EXPECT_EQ(caption, sheet->TabCaption());
    // Back on its tab, with the draws page's (empty) mouse handler.
    EXPECT_EQ(sheet->parentWidget(), tab);
    EXPECT_FALSE(sheet->OnMouseDown);
    EXPECT_TRUE(
        LogTexts(window.LogFileName()).contains(QStringLiteral("Round robin results opened for ") + pool->Name));
    EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
}

TEST_F(RoundRobinResultsHostTest, AClickedResultReachesTheHostAndReRanksThePoolOnItsSheet)
{
    TfrmMain &window = LogIn();
    TDrawsPage &page = window.DrawsPage();
    TTournament &t = *CurrentTournament;
    ASSERT_EQ(t.Sport, SportJudo);
    ASSERT_EQ(Station.SendThread().QueuedCount(), 0);
    TMatch *match = SelectListed(window, [](const TMatch *m) { return PoolPairing(m) && m->Winner() != 0; });
    ASSERT_NE(match, nullptr);
    TDraw *pool = match->Draw();
    TDravoDraw *sheet = page.DrawViews(pool).front();
    // The loser's row: the pairing's mirrored cell when side 1 won.
    const int side = 3 - match->Winner();
    TMatch *cell = side == 2 ? match->GetReverseMatch() : match;
    ASSERT_NE(cell, nullptr);
    TMatch *winnerLine = side == 1 ? match->Source1 : match->Source2;
    const TEntry *winner = winnerLine->Entry();
    // The standings as they are before the click.
    pool->CalculateRanking();
    ASSERT_NE(winnerLine->EntryStats(), nullptr);
    const int wonBefore = winnerLine->EntryStats()->MatchesWon;
    const QString question = TfrmRoundRobinResults::OverwriteQuestion(match->GetScore());

    bool clicked = false;
    OnModal([&](QWidget *modal) {
        auto *form = dynamic_cast<TfrmRoundRobinResults *>(modal);
        if (!form || form->DravoDraw() != sheet) {
            modal->close();
            return;
        }
        const QPoint at = MatchCellCentre(*sheet, cell);
        if (at.x() >= 0) {
            QTest::mouseClick(sheet->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            clicked = true;
        }
        form->dxBarBtnClose->trigger();
    });
    window.actMatchRoundRobinResultsExecute();
    ASSERT_TRUE(clicked);
    // The old result was asked about (and Yes given).
    ASSERT_FALSE(Messages.isEmpty());
    EXPECT_EQ(Messages.front(), question);
    ASSERT_EQ(match->Winner(), side);
    EXPECT_EQ(side == 1 ? match->Entry1() : match->Entry2(), winner);
    EXPECT_EQ(match->GetScores(1, side), 1);
    EXPECT_EQ(match->GetScores(1, 3 - side), 0);
    // The pool is ranked again and its sheet shows the new order.
    ASSERT_NE(winnerLine->EntryStats(), nullptr);
    EXPECT_EQ(winnerLine->EntryStats()->MatchesWon, wonBefore + 1);
    const QStringList names = StandingNames(*sheet, pool->DrawSize);
    ASSERT_EQ(pool->RankingList.Count(), pool->DrawSize);
    for (int k = 0; k < pool->DrawSize; ++k) {
        const TEntry *e = pool->RankingList[k]->Entry();
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(names[k].startsWith(e->Player1()->GetFormatName())) << qPrintable(names[k]);
    }

    // One pass of the sender: the match goes up with its 1-0.
    ASSERT_GT(Station.SendThread().QueuedCount(), 0);
    ASSERT_TRUE(WakeUp->RunLoop());
    EXPECT_EQ(Station.SendThread().QueuedCount(), 0);
    QJsonObject sent;
    for (const QJsonObject &line : Journal()) {
        const QJsonObject record = line.value(u"record").toObject();
        if (line.value(u"group").toString() == u"Matches" && record.value(u"ID").toInt() == match->ID)
            sent = record;
    }
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.value(u"Winner").toInt(), side);
    const QJsonArray sets = sent.value(u"Sets").toArray();
    ASSERT_EQ(sets.size(), 1) << QJsonDocument(sent).toJson(QJsonDocument::Compact).constData();
    EXPECT_EQ(sets[0].toObject().value(u"T1").toInt(), side == 1 ? 1 : 0);
    EXPECT_EQ(sets[0].toObject().value(u"T2").toInt(), side == 2 ? 1 : 0);
}

} // namespace
