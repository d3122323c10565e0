// The main window's traffic with the host, against fixtra-host on
// 127.0.0.1: the login dialog with the right and a wrong password and
// without a host, the refresh that follows a login and fills the three
// match lists with the classified matches of the fixture tournament and of
// the judo and badminton samples (with their sports' columns), a refresh
// while the host is down, and the warning bar with "Retry" when the host
// stops answering the sender.

#include "hostlink/hostlink_test_util.h"
#include "hostlink/sender_test_util.h"
#include "station/log_texts.h"
#include "station/main/host_station_test.h"

#include "hostlink/save_hooks.h"
#include "hostlink/send_journal.h"
#include "hostlink/send_thread.h"
#include "hostlink/tournament_refresh.h"
#include "hostlink/wire/fxmc_base.h"
#include "model/base/date_texts.h"
#include "model/base/message_service.h"
#include "model/draws/match.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "state/configuration.h"
#include "station/controls/nav_bar.h"
#include "station/controls/notice_balloon.h"
#include "station/forms/login_dialog.h"
#include "station/host/host_status.h"
#include "station/main/main_window.h"
#include "station/pages/match_list_model.h"
#include "station/pages/match_list_view.h"
#include "station/station_run.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/common/messages.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPaintEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>

namespace {

using host_station_test::FixturePath;
using hostlink_test::ClosedPort;
using hostlink_test::THostProcess;

class HostTrafficTest : public host_station_test::HostStationTest {
protected:
    // "Login" with the texts typed into the dialog; then OK, and Cancel
    // when the dialog is still open after it.
    void Login(const QString &server, const QString &password)
    {
        QTimer::singleShot(0, [this, server, password] {
            TfrmLogin *dialog = Station->LoginDialog();
            ASSERT_NE(dialog, nullptr);
            DialogWasShown = dialog->isVisible();
            dialog->edtFXServer->setText(server);
            dialog->edtPassword->setText(password);
            dialog->Button2->click();
            if (dialog->isVisible())
                dialog->Button1->click();
        });
        Station->Button1Click();
    }

    QStringList Log() const { return LogTexts(Station->LogFileName()); }

    bool DialogWasShown = false;
};

TEST_F(HostTrafficTest, LoginFetchesTheTournamentAndFillsTheThreeLists)
{
    THostProcess host(
        {QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"), FixturePath()});
    ASSERT_GT(host.Port, 0);
    TfrmMain &window = Create(host.Port);
    Login(QStringLiteral("127.0.0.1"), QStringLiteral("secret"));

    EXPECT_TRUE(DialogWasShown);
    EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
    EXPECT_EQ(Station.Session->Configuration().FXServer, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Station.HostLink().TournamentCode(), QStringLiteral("FXT-2026-017"));
    const QStringList log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("Login OK")));
    EXPECT_TRUE(log.contains(QStringLiteral("Refresh Tournament - OK")));
    // The password is never written to the log.
    for (const QString &line : log)
        EXPECT_FALSE(line.contains(QStringLiteral("secret"))) << qPrintable(line);
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(window.HostStatus().ConnectionImage(), THostStatus::ImageConnectionIdle);
    EXPECT_FALSE(window.HostStatus().RefreshProgressBar()->isVisible());

    // The three lists show the tournament's classified matches; judo has
    // "Player 1", "Player 2" and the mat, and no second official.
    TTournament &t = *CurrentTournament;
    ASSERT_EQ(t.Sport, 13);
    const TMatchList *lists[3] = {&t.FilteredScheduledMatches, &t.FilteredUnscheduledMatches,
                                  &t.FilteredFinishedMatches};
    TMatchListView *views[3] = {window.MatchesPage().MatchList(0), window.MatchesPage().MatchList(1),
                                window.MatchesPage().MatchList(2)};
    int shown = 0;
    for (int i = 0; i < 3; ++i) {
        const TMatchListModel *model = window.MatchesPage().MatchModel(views[i]);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->List(), lists[i]);
        EXPECT_EQ(model->rowCount(), lists[i]->Count()) << i;
        for (int row = 0; row < model->rowCount(); ++row)
            EXPECT_EQ(model->MatchAt(row), lists[i]->Get(row));
        shown += model->rowCount();
        EXPECT_EQ(model->columnCount(), i == 2 ? 14 : 12) << i;
        EXPECT_EQ(model->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Player 1"));
        EXPECT_EQ(model->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Player 2"));
        EXPECT_EQ(model->headerData(9, Qt::Horizontal).toString(), QStringLiteral("Mat"));
    }
    EXPECT_GT(shown, 0);
    EXPECT_EQ(window.MatchesPage().CourtLabel()->text(), QStringLiteral("Mat:"));
    // Judo with both pages on: "Weigh In", then "Matches".
    ASSERT_EQ(window.NavBar()->Count(), 2);
    EXPECT_EQ(window.NavBar()->Item(0).Caption, QStringLiteral("Weigh In"));
    EXPECT_EQ(window.NavBar()->Item(1).Caption, QStringLiteral("Matches"));
    EXPECT_TRUE(window.MatchesPage().ScoreboardButton()->isVisibleTo(&window));

    // A second refresh while the host is down keeps what is shown.
    const int matches = t.Matches->Count();
    const int rows = window.MatchesPage().MatchModel(window.MatchesPage().MatchList(0))->rowCount();
    // Nothing answers where the host was.
    Station.HostLink().SetServerPort(ClosedPort());
    window.RequestTournament();
    EXPECT_EQ(Messages, QStringList{QStringLiteral("No connection could be made.")});
    ASSERT_EQ(MessageTypes.size(), 1u);
    EXPECT_EQ(MessageTypes[0], TMsgDlgType::mtError);
    EXPECT_EQ(Log().last(), QStringLiteral("Refresh Tournament - ERRORCODE 2"));
    EXPECT_EQ(CurrentTournament->Matches->Count(), matches);
    EXPECT_EQ(window.MatchesPage().MatchModel(window.MatchesPage().MatchList(0))->rowCount(), rows);
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(HostTrafficTest, TheSampleTournamentsFillTheListsWithTheirSportsColumns)
{
    struct TCase {
        TSampleSport Sport;
        int SportCode;
        QString Side1;
        bool SecondOfficial;
    };
    const TCase cases[] = {
        {TSampleSport::Judo, 13, QStringLiteral("Player 1"), false},
        {TSampleSport::Badminton, 2, QStringLiteral("Team 1"), true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.SportCode);
        const QString fileName = Folder.filePath(QStringLiteral("sample-%1.xml").arg(c.SportCode));
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(WriteSampleDocument(c.Sport, TSampleOptions{}));
        file.close();
        THostProcess host(
            {QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"), fileName});
        ASSERT_GT(host.Port, 0);
        Station.Stop();
        TfrmMain &window = Create(host.Port);
        Login(QStringLiteral("127.0.0.1"), QStringLiteral("secret"));
        EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));

        TTournament &t = *CurrentTournament;
        ASSERT_EQ(t.Sport, c.SportCode);
        const TMatchList *lists[3] = {&t.FilteredScheduledMatches, &t.FilteredUnscheduledMatches,
                                      &t.FilteredFinishedMatches};
        TMatchListView *views[3] = {window.MatchesPage().MatchList(0), window.MatchesPage().MatchList(1),
                                    window.MatchesPage().MatchList(2)};
        for (int i = 0; i < 3; ++i) {
            const TMatchListModel *model = window.MatchesPage().MatchModel(views[i]);
            ASSERT_NE(model, nullptr);
            // Both samples have matches scheduled, waiting and played: the
            // badminton one in its order of play, the judo one the first
            // day's contests on the mats.
            EXPECT_GT(lists[i]->Count(), 0) << i;
            ASSERT_EQ(model->rowCount(), lists[i]->Count()) << i;
            for (int row = 0; row < model->rowCount(); ++row)
                ASSERT_EQ(model->MatchAt(row), lists[i]->Get(row)) << i << " " << row;
            QStringList captions;
            for (int column = 0; column < model->columnCount(); ++column)
                captions << model->headerData(column, Qt::Horizontal).toString();
            EXPECT_TRUE(captions.contains(c.Side1)) << qPrintable(captions.join(u'|'));
            EXPECT_EQ(captions.contains(QStringLiteral("S. Judge")), c.SecondOfficial)
                << qPrintable(captions.join(u'|'));
        }
        Messages.clear();
    }
}

TEST_F(HostTrafficTest, TheWindowKeepsRunningItsEventsWhileASlowHostIsAsked)
{
    // The host holds back each reply for a while.
    THostProcess host({QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"),
                       FixturePath(), QStringLiteral("--delay-ms"), QStringLiteral("300")});
    ASSERT_GT(host.Port, 0);
    TfrmMain &window = Create(host.Port);
    window.show();
    PointAtHost();
    // Posted before the refresh: it runs while the host is asked.
    bool ran = false;
    bool disabled = false;
    bool progressShown = false;
    int connectionImage = 0;
    QString progressText;
    QTimer::singleShot(0, &window, [&] {
        ran = true;
        progressText = window.HostStatus().RefreshProgressLabel()->text();
        // No input but the busy bar's Cancel.
        disabled = !window.centralWidget()->isEnabled() && !window.menuBar()->isEnabled() &&
                   !window.TournamentBar()->isEnabled() && window.HostStatus().RefreshCancelButton()->isEnabled();
        progressShown = window.HostStatus().RefreshProgressBar()->isVisible() &&
                        window.HostStatus().RefreshProgressLabel()->isVisible() &&
                        window.HostStatus().RefreshCancelButton()->isVisible();
        connectionImage = window.HostStatus().ConnectionImage();
        // A second refresh asked for meanwhile waits for the first.
        window.RequestTournament();
    });
    window.RequestTournament();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(progressText, QStringLiteral("Fetching the tournament..."));
    EXPECT_EQ(connectionImage, THostStatus::ImageConnectionBusy);
    EXPECT_EQ(Log().count(QStringLiteral("Refresh Tournament - OK")), 1);
    EXPECT_GT(CurrentTournament->Matches->Count(), 0);
    EXPECT_TRUE(window.isEnabled());
    EXPECT_TRUE(window.centralWidget()->isEnabled());
    EXPECT_TRUE(window.menuBar()->isEnabled());
    EXPECT_FALSE(window.HostStatus().RefreshProgressBar()->isVisible());
    EXPECT_FALSE(window.HostStatus().RefreshCancelButton()->isVisible());
}

// A refresh that ends short of a tournament says how, in the daily log
// and in its message, and the tournament shown stays.
TEST_F(HostTrafficTest, ARefreshThatEndsShortSaysHowAndKeepsTheTournament)
{
    THostProcess host(
        {QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"), FixturePath()});
    ASSERT_GT(host.Port, 0);
    TfrmMain &window = LoggedIn(host.Port);
    QCoreApplication::processEvents();
    const int matches = CurrentTournament->Matches->Count();
    ASSERT_GT(matches, 0);
    struct TCase {
        const char *Name;
        hostlink_test::TRawPeer::TScript Peer;
        QString Words;
        QString LogLine;
    };
    const TCase cases[] = {
        {"closed without a byte", [](QTcpSocket &socket, const QByteArray &) { socket.abort(); }, FetchClosedMessage(),
         QStringLiteral("Refresh Tournament - CLOSED WITHOUT AN ANSWER")},
        {"a frame of garbage",
         [](QTcpSocket &socket, const QByteArray &) {
             socket.write(hostlink_test::LengthPrefix(8) + "garbage!");
             socket.waitForBytesWritten(5000);
             socket.waitForDisconnected(5000);
         },
         FetchUnreadableMessage(), QStringLiteral("Refresh Tournament - UNREADABLE REPLY")},
        {"its error",
         [](QTcpSocket &socket, const QByteArray &) {
             TFXMCXml error(QStringLiteral("REPLY"), QString(), QString());
             error.AddActionResult(QStringLiteral("SENDTOURNAMENTINFO"), FXMC_RESULT_ERROR,
                                   QStringLiteral("The tournament is locked."));
             socket.write(PackMessage(error));
             socket.waitForBytesWritten(5000);
             socket.waitForDisconnected(5000);
         },
         QStringLiteral("The host answered with an error: The tournament is locked. The current tournament was kept."),
         QStringLiteral("Refresh Tournament - ERRORCODE 2")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        hostlink_test::TRawPeer peer(c.Peer);
        Station.HostLink().SetServerPort(peer.Port);
        Messages.clear();
        MessageTypes.clear();
        window.RequestTournament();
        EXPECT_EQ(Messages, QStringList{c.Words});
        EXPECT_EQ(MessageTypes, std::vector<TMsgDlgType>{TMsgDlgType::mtError});
        EXPECT_EQ(Log().last(), c.LogLine);
        EXPECT_EQ(CurrentTournament->Matches->Count(), matches);
        EXPECT_TRUE(window.isEnabled());
    }
}

TEST_F(HostTrafficTest, TheBusyBarsCancelEndsAFetchAndKeepsTheTournament)
{
    THostProcess host(
        {QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"), FixturePath()});
    ASSERT_GT(host.Port, 0);
    TfrmMain &window = Create(host.Port);
    window.show();
    PointAtHost();
    window.RequestTournament();
    // Whatever the first import has to say is said before the next one.
    QCoreApplication::processEvents();
    const TTournament *shown = CurrentTournament;
    const int matches = CurrentTournament->Matches->Count();
    ASSERT_GT(matches, 0);

    // The next refresh meets a host that announces 64 MiB and stalls; only
    // the Cancel can end it soon.
    std::promise<void> started;
    std::future<void> sending = started.get_future();
    hostlink_test::TRawPeer peer(hostlink_test::DrippingReply(&started));
    Station.HostLink().SetServerPort(peer.Port);
    Station.HostLink().SetStallWindow(600000);
    // A window of the frame's open meanwhile takes no input either.
    QDialog other(&window);
    other.show();
    bool clicked = false;
    bool pagesTookInput = true;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        QPushButton *cancel = window.HostStatus().RefreshCancelButton();
        if (clicked || !cancel->isVisible() || !cancel->isEnabled() ||
            sending.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        pagesTookInput = window.centralWidget()->isEnabled() || window.menuBar()->isEnabled() || other.isEnabled();
        clicked = true;
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    poll.start();
    Messages.clear();
    window.RequestTournament();
    poll.stop();
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(pagesTookInput);
    EXPECT_EQ(Log().last(), QStringLiteral("Refresh Tournament - CANCELLED"));
    EXPECT_EQ(Messages, QStringList{FetchCancelledMessage()});
    EXPECT_EQ(CurrentTournament, shown);
    EXPECT_EQ(CurrentTournament->Matches->Count(), matches);
    EXPECT_TRUE(window.isEnabled());
    EXPECT_TRUE(window.centralWidget()->isEnabled());
    EXPECT_TRUE(other.isEnabled());
    EXPECT_FALSE(window.HostStatus().RefreshProgressBar()->isVisible());
    EXPECT_FALSE(window.HostStatus().RefreshCancelButton()->isVisible());
}

// Paints of a widget, with the progress bar's value at each.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QProgressBar *bar) : Bar(bar) { bar->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == Bar && event->type() == QEvent::Paint)
            Values.push_back({Bar->value(), Bar->maximum(), Bar->window()->isEnabled()});
        return false;
    }
    struct TPaint {
        int Value, Maximum;
        bool WindowEnabled;
    };
    QProgressBar *Bar;
    std::vector<TPaint> Values;
};

TEST_F(HostTrafficTest, TheWindowPaintsTheImportsProgressWhileTheTournamentIsRead)
{
    THostProcess host(
        {QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"), FixturePath()});
    ASSERT_GT(host.Port, 0);
    TfrmMain &window = Create(host.Port);
    window.show();
    PointAtHost();
    TPaintCounter paints(window.HostStatus().RefreshProgressBar());
    // Every step of the import paints (the bar is not kept from painting
    // more often than the screen shows).
    window.HostStatus().ImportProgressPaintInterval = 0;
    window.RequestTournament();
    EXPECT_EQ(Log().count(QStringLiteral("Refresh Tournament - OK")), 1);
    // The bar was painted in steps from none to all of the records, each
    // time with the window taking no input.
    std::vector<int> steps;
    for (const TPaintCounter::TPaint &p : paints.Values)
        if (p.Maximum > 1 && (steps.empty() || p.Value != steps.back())) {
            EXPECT_FALSE(p.WindowEnabled);
            steps.push_back(p.Value);
        }
    ASSERT_GE(steps.size(), 5u);
    EXPECT_EQ(steps.front(), 0);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    int records = 0;
    for (const TPaintCounter::TPaint &p : paints.Values)
        records = std::max(records, p.Maximum);
    EXPECT_EQ(steps.back(), records);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), records), 1);
    EXPECT_GT(records, CurrentTournament->Matches->Count());
    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(window.HostStatus().RefreshProgressBar()->isVisible());
}

TEST_F(HostTrafficTest, TheImportsProgressPaintsNoMoreOftenThanItsIntervalButAlwaysItsFirstAndLastStep)
{
    THostProcess host(
        {QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"), FixturePath()});
    ASSERT_GT(host.Port, 0);
    TfrmMain &window = Create(host.Port);
    window.show();
    PointAtHost();
    // An interval no import lasts: the first and the last step only, at
    // every refresh.
    window.HostStatus().ImportProgressPaintInterval = 3600 * 1000;
    for (int refresh = 1; refresh <= 2; ++refresh) {
        SCOPED_TRACE(refresh);
        TPaintCounter paints(window.HostStatus().RefreshProgressBar());
        window.RequestTournament();
        EXPECT_EQ(Log().count(QStringLiteral("Refresh Tournament - OK")), refresh);
        std::vector<int> steps;
        int records = 0;
        for (const TPaintCounter::TPaint &p : paints.Values)
            if (p.Maximum > 1) {
                records = std::max(records, p.Maximum);
                if (steps.empty() || p.Value != steps.back())
                    steps.push_back(p.Value);
            }
        EXPECT_EQ(steps, (std::vector<int>{0, records}));
        EXPECT_GT(records, CurrentTournament->Matches->Count());
    }
}

// What of a window was painted while it took no input, in the window's
// coordinates, with the widgets that painted.
class TDisabledPaints : public QObject {
public:
    explicit TDisabledPaints(QWidget &window) : Window(window) { qApp->installEventFilter(this); }
    ~TDisabledPaints() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || Window.isEnabled())
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != &Window)
            return false;
        const QRect rect = static_cast<QPaintEvent *>(event)->rect();
        Painted.push_back({widget, QRect(widget->mapTo(&Window, rect.topLeft()), rect.size())});
        return false;
    }
    struct TPaint {
        QWidget *Widget;
        QRect Area;
    };
    QWidget &Window;
    std::vector<TPaint> Painted;
};

TEST_F(HostTrafficTest, WhileTheTournamentIsImportedOnlyTheStatusBarPaints)
{
    // A host slow enough that the window paints what the fetch changed
    // (its pages taking no input) while it waits.
    THostProcess host({QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"),
                       FixturePath(), QStringLiteral("--delay-ms"), QStringLiteral("200")});
    ASSERT_GT(host.Port, 0);
    TfrmMain &window = Create(host.Port);
    window.show();
    PointAtHost();
    // A first login fills the lists; the refresh imports over them.
    window.RequestTournament();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::sendPostedEvents();
    TDisabledPaints paints(window);
    TPaintCounter progress(window.HostStatus().RefreshProgressBar());
    window.RequestTournament();
    EXPECT_EQ(Log().count(QStringLiteral("Refresh Tournament - OK")), 2);
    // The bar showed the import's steps. The frame painted nothing but
    // the status bar meanwhile: neither it nor its pages were painted
    // again for taking no input. (A list may still paint what it had
    // asked for before.)
    EXPECT_GE(progress.Values.size(), 2u);
    bool barPainted = false;
    const QRect statusBar = window.statusBar()->geometry();
    for (const TDisabledPaints::TPaint &p : paints.Painted) {
        barPainted |= p.Widget == window.HostStatus().RefreshProgressBar();
        if (p.Widget == &window || p.Widget == window.centralWidget()) {
            EXPECT_TRUE(statusBar.contains(p.Area))
                << p.Widget->metaObject()->className() << " (" << p.Area.x() << ", " << p.Area.y() << ", "
                << p.Area.width() << " x " << p.Area.height() << ")";
        }
    }
    EXPECT_TRUE(barPainted);
}

TEST_F(HostTrafficTest, RefusedLoginsSayWhyAndFetchNothing)
{
    THostProcess host(
        {QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"), FixturePath()});
    ASSERT_GT(host.Port, 0);
    struct TCase {
        bool HostUp;
        QString Password;
        QString Message;
    };
    const TCase cases[] = {
        {true, QStringLiteral("wrong"), QStringLiteral("Incorrect password.")},
        {false, QStringLiteral("secret"), QStringLiteral("No connection could be made.")},
    };
    for (const TCase &c : cases) {
        Messages.clear();
        TfrmMain &window = Create(c.HostUp ? host.Port : ClosedPort());
        Station.Session->Configuration().FXServer = QStringLiteral("stored-host");
        Login(QStringLiteral("127.0.0.1"), c.Password);
        // The message was shown while the dialog stayed open; Cancel
        // closed it.
        EXPECT_EQ(Messages, QStringList{c.Message});
        EXPECT_EQ(Log().last(), QStringLiteral("Login FAILED"));
        EXPECT_FALSE(Log().contains(QStringLiteral("Refresh Tournament - OK")));
        // The stored host name changes only on success; the link keeps
        // what was typed.
        EXPECT_EQ(Station.Session->Configuration().FXServer, QStringLiteral("stored-host"));
        EXPECT_EQ(Station.HostLink().Password(), c.Password);
        EXPECT_EQ(CurrentTournament->Matches->Count(), 0);
        EXPECT_FALSE(window.LoginDialog()->isVisible());
        Station.Stop();
    }
}

TEST_F(HostTrafficTest, LoginDialogStartsWithTheStoredHostAndThePasswordFocused)
{
    TConfiguration settings;
    settings.FXServer = QStringLiteral("fixtra.local");
    TfrmLogin dialog(settings);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Login"));
    EXPECT_EQ(dialog.edtFXServer->text(), QStringLiteral("fixtra.local"));
    EXPECT_EQ(dialog.edtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("FX Server:"));
    EXPECT_EQ(dialog.Label2->text(), QStringLiteral("Password:"));
    EXPECT_TRUE(dialog.Button2->isDefault());
    dialog.show();
    dialog.activateWindow();
    EXPECT_EQ(dialog.focusWidget(), dialog.edtPassword);
}

TEST_F(HostTrafficTest, AHostThatStopsAnsweringShowsTheWarningBarAndRetrySendsWhatWasQueued)
{
    const QString journal = Folder.filePath(QStringLiteral("journal.jsonl"));
    // The first four requests are dropped unanswered.
    THostProcess host({QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--journal"), journal,
                       QStringLiteral("--drop"), QStringLiteral("--fail-first"), QStringLiteral("4")});
    ASSERT_GT(host.Port, 0);
    TfrmMain &window = Create(host.Port);
    PointAtHost();
    ASSERT_TRUE(WakeUp->Started());

    TMatch *match = CurrentTournament->Matches->Add();
    match->ID = 7;
    match->Save();
    ASSERT_EQ(Station.SendThread().QueuedCount(), 1);
    EXPECT_FALSE(window.HostStatus().WarningBar()->isVisibleTo(&window));

    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(WakeUp->RunLoop());
    EXPECT_EQ(Station.SendThread().ErrorCount, 4);
    EXPECT_TRUE(window.HostStatus().WarningBar()->isVisibleTo(&window));
    EXPECT_EQ(window.HostStatus().WarningLabel()->text(),
              QStringLiteral("WARNING - SOME DATA COULD NOT BE DELIVERED TO FIXTRA"));
    EXPECT_EQ(window.HostStatus().RetryButton()->text(), QStringLiteral("Retry"));
    // Blocked: nothing goes while the bar waits for "Retry".
    ASSERT_TRUE(WakeUp->RunLoop());
    EXPECT_EQ(Station.SendThread().QueuedCount(), 1);
    EXPECT_EQ(window.HostStatus().ConnectionImage(), THostStatus::ImageConnectionIdle);

    window.HostStatus().RetryButton()->click();
    EXPECT_EQ(Station.SendThread().ErrorCount, 0);
    ASSERT_TRUE(WakeUp->RunLoop());
    EXPECT_EQ(Station.SendThread().QueuedCount(), 0);
    EXPECT_FALSE(window.HostStatus().WarningBar()->isVisibleTo(&window));
    QFile file(journal);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1);
    const QJsonObject line = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(line.value(u"group").toString(), QStringLiteral("Matches"));
    EXPECT_EQ(line.value(u"record").toObject().value(u"ID").toInt(), 7);
}

TEST_F(HostTrafficTest, AStoppedSenderSaysSoInTheStatusBarAndANoticeWithWhatWaitsAndRetry)
{
    // The first four requests are dropped unanswered.
    THostProcess host({QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--drop"),
                       QStringLiteral("--fail-first"), QStringLiteral("4")});
    ASSERT_GT(host.Port, 0);
    TfrmMain &window = Create(host.Port);
    PointAtHost();
    ASSERT_TRUE(WakeUp->Started());
    for (int id = 7; id <= 10; ++id) {
        TMatch *match = CurrentTournament->Matches->Add();
        match->ID = id;
        match->Save();
    }

    // Three failures: the sender tries again by itself, nothing says stop.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(WakeUp->RunLoop());
    EXPECT_TRUE(window.HostStatus().WarningBar()->isVisibleTo(&window));
    EXPECT_FALSE(window.HostStatus().SendStateText()->isVisibleTo(&window));
    EXPECT_FALSE(window.HostStatus().NoticeBalloon()->isVisibleTo(&window));

    // The fourth stops it: the status bar and the notice say so, with the
    // changes that wait and what sends them.
    ASSERT_TRUE(WakeUp->RunLoop());
    ASSERT_EQ(Station.SendThread().ErrorCount, TMCSendThread::MaxErrors);
    const QString stopped = QStringLiteral("Sending to Fixtra has stopped: 4 changes wait. Press Retry to send them.");
    EXPECT_TRUE(window.HostStatus().SendStateText()->isVisibleTo(&window));
    EXPECT_EQ(window.HostStatus().SendStateText()->text(), stopped);
    EXPECT_TRUE(window.HostStatus().NoticeBalloon()->isVisibleTo(&window));
    EXPECT_EQ(window.HostStatus().NoticeBalloon()->Text(), stopped);
    EXPECT_EQ(window.HostStatus().WarningLabel()->text(), THostStatus::UndeliveredWarning());
    // A change saved meanwhile is counted.
    TMatch *later = CurrentTournament->Matches->Add();
    later->ID = 11;
    later->Save();
    EXPECT_EQ(window.HostStatus().SendStateText()->text(),
              QStringLiteral("Sending to Fixtra has stopped: 5 changes wait. Press Retry to send them."));
    EXPECT_EQ(THostStatus::SendingStoppedNotice(1),
              QStringLiteral("Sending to Fixtra has stopped: 1 change waits. Press Retry to send them."));

    window.HostStatus().RetryButton()->click();
    EXPECT_FALSE(window.HostStatus().SendStateText()->isVisibleTo(&window));
    EXPECT_FALSE(window.HostStatus().NoticeBalloon()->isVisibleTo(&window));
    ASSERT_TRUE(WakeUp->RunLoop());
    EXPECT_EQ(Station.SendThread().QueuedCount(), 0);
    EXPECT_FALSE(window.HostStatus().WarningBar()->isVisibleTo(&window));
    EXPECT_FALSE(window.HostStatus().SendStateText()->isVisibleTo(&window));
}

TEST_F(HostTrafficTest, ChangesTheLastRunLeftAreSentAtLoginWithALogLineAndANotice)
{
    // The last run saved two matches of the fixture tournament and one of
    // another tournament, and never sent them.
    {
        TSendJournals last(Options.JournalFolder);
        TMatch match;
        match.ID = 101;
        match.Note = QStringLiteral("from the last run");
        last.Journal(QStringLiteral("FXT-2026-017")).Put(JournalEntryOf(match));
        match.ID = 102;
        last.Journal(QStringLiteral("FXT-2026-017")).Put(JournalEntryOf(match));
        last.Journal(QStringLiteral("OTHER")).Put(JournalEntryOf(match));
    }
    const QString journal = Folder.filePath(QStringLiteral("journal.jsonl"));
    THostProcess host({QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"),
                       FixturePath(), QStringLiteral("--journal"), journal});
    ASSERT_GT(host.Port, 0);
    TfrmMain &window = Create(host.Port);
    Login(QStringLiteral("127.0.0.1"), QStringLiteral("secret"));
    EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));

    const QStringList log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("2 changes from the last run were sent"))) << qPrintable(log.join(u'|'));
    const QString other = QStringLiteral("Changes of tournament OTHER from the last run are kept in queue-OTHER.fxq; "
                                         "they are sent at a login to that tournament");
    EXPECT_TRUE(log.contains(other));
    EXPECT_TRUE(window.HostStatus().NoticeBalloon()->isVisibleTo(&window));
    EXPECT_EQ(window.HostStatus().NoticeBalloon()->Text(),
              QStringLiteral("2 changes from the last run were sent\n") + other);
    QFile file(journal);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(QJsonDocument::fromJson(lines[0]).object().value(u"record").toObject().value(u"Note").toString(),
              QStringLiteral("from the last run"));
    // Sent: the fixture's journal is gone; the other tournament's stays.
    EXPECT_FALSE(QFile::exists(Station.Session->SendJournals().FileNameFor(QStringLiteral("FXT-2026-017"))));
    EXPECT_TRUE(QFile::exists(Station.Session->SendJournals().FileNameFor(QStringLiteral("OTHER"))));
    // Saves now go to the fixture's journal.
    ASSERT_NE(Station.Session->SendJournals().Current(), nullptr);
    EXPECT_EQ(Station.Session->SendJournals().Current()->TournamentCode(), QStringLiteral("FXT-2026-017"));
    TMatch *match = CurrentTournament->Matches->Items(0);
    match->Note = QStringLiteral("at the desk");
    match->Save();
    QFile saved(Station.Session->SendJournals().FileNameFor(QStringLiteral("FXT-2026-017")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const TJournalReading reading = ReadSendJournal(saved);
    ASSERT_EQ(reading.Entries.size(), 1u);
    EXPECT_EQ(reading.Entries[0].Key, QStringLiteral("M%1").arg(match->ID));
}

// Changes the host does not take at a refresh: the desk is told how many,
// and the daily log names each one its "Yes" gave up.
TEST_F(HostTrafficTest, ChangesGivenUpAtARefreshAreCountedInTheQuestionAndEachNamedInTheLog)
{
    {
        TSendJournals last(Options.JournalFolder);
        TMatch match;
        match.ID = 101;
        last.Journal(QStringLiteral("FXT-2026-017")).Put(JournalEntryOf(match));
        match.ID = 102;
        last.Journal(QStringLiteral("FXT-2026-017")).Put(JournalEntryOf(match));
    }
    // The fetch is answered, the upload after it is not.
    THostProcess host({QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"),
                       FixturePath(), QStringLiteral("--drop"), QStringLiteral("--every"), QStringLiteral("2")});
    ASSERT_GT(host.Port, 0);
    // The model's questions reach the station's as they do in the program.
    RouteModelMessages();
    struct TUnroute {
        ~TUnroute() { MessageService() = TMessageService(); }
    } unroute;
    Answer = true;
    LoggedIn(host.Port);
    EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
    EXPECT_EQ(Questions, QStringList{DropQueuedChangesQuestion(2)});
    const QStringList log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("Refresh Tournament - OK"))) << qPrintable(log.join(u'|'));
    EXPECT_TRUE(log.contains(QStringLiteral("The result of match 101 was not delivered to Fixtra and was dropped")));
    EXPECT_TRUE(log.contains(QStringLiteral("The result of match 102 was not delivered to Fixtra and was dropped")));
    EXPECT_FALSE(QFile::exists(Station.Session->SendJournals().FileNameFor(QStringLiteral("FXT-2026-017"))));
}

// A send journal whose file name gives another tournament than its
// header: its changes were made for the header's tournament and are
// offered at a login to that one only, where the desk chooses.

// The notes of the match records the host took, in order.
QStringList HostNotes(const QString &hostJournal)
{
    QStringList notes;
    QFile file(hostJournal);
    if (!file.open(QIODevice::ReadOnly))
        return notes;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            notes << QJsonDocument::fromJson(line).object().value(u"record").toObject().value(u"Note").toString();
    return notes;
}

QByteArray Bytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An earlier run's journal whose lines all lost a byte (the blank after
// the key): the desk reads one short notice, which counts the lost
// changes, names the first few (a payment by its player and amount, as
// the imported tournament has the player) and says what went in their
// place; the daily log names each, once.
TEST_F(HostTrafficTest, ADamagedJournalIsOneShortNoticeAndTheDailyLogNamesEachChangeOnce)
{
    const QString code = QStringLiteral("FXT-2026-017");
    {
        TTournament scratch;
        TPlayer *player = scratch.Players->Add();
        player->ID = 1;
        TPayment *payment = scratch.Payments->Add();
        payment->SetPlayer(player);
        payment->Amount = Currency::FromInt(25);
        TSendJournals last(Options.JournalFolder);
        last.Journal(code).Put(JournalEntryOf(*payment));
        TMatch match;
        for (int id = 201; id <= 212; ++id) {
            match.ID = id;
            last.Journal(code).Put(JournalEntryOf(match));
        }
        match.ID = 213;
        match.Note = QStringLiteral("older");
        last.Journal(code).Put(JournalEntryOf(match));
        match.Note = QStringLiteral("newer");
        last.Journal(code).Put(JournalEntryOf(match));
    }
    const QString file = QDir(Options.JournalFolder).filePath(QStringLiteral("queue-FXT-2026-017.fxq"));
    QFile journal(file);
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = journal.readAll().split('\n');
    journal.close();
    ASSERT_EQ(lines.size(), 17); // the header, 15 states, the end
    // Every state but match 213's older one.
    for (int i = 1; i < lines.size() - 1; ++i) {
        if (i == 14)
            continue;
        const QList<QByteArray> fields = lines[i].split(' ');
        lines[i][fields[0].size() + fields[1].size() + fields[2].size() + fields[3].size() + 3] = '!';
    }
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly | QIODevice::Truncate));
    journal.write(lines.join('\n'));
    journal.close();

    const QString hostJournal = Folder.filePath(QStringLiteral("journal.jsonl"));
    THostProcess host({QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"),
                       FixturePath(), QStringLiteral("--journal"), hostJournal});
    ASSERT_GT(host.Port, 0);
    TfrmMain &window = Create(host.Port);
    window.resize(1148, 700);
    window.show();
    Login(QStringLiteral("127.0.0.1"), QStringLiteral("secret"));
    EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
    const TPlayer *player = CurrentTournament->Players->ItemByID(1);
    ASSERT_NE(player, nullptr);
    // The fixture's name format shows no name: the name as written.
    ASSERT_TRUE(player->FormatName().isEmpty());
    const QString payment = QStringLiteral("the new payment of %1 for %2")
                                .arg(FormatCurrencyFixed(Currency::FromInt(25)), player->FLName().trimmed());

    const TNoticeBalloon *balloon = window.HostStatus().NoticeBalloon();
    ASSERT_TRUE(balloon->isVisibleTo(&window));
    EXPECT_EQ(
        balloon->Text().toStdString(),
        QStringLiteral("1 change from the last run was sent\n14 changes could not be read from the send journal "
                       "queue-FXT-2026-017.fxq and were not sent: %1, the result of match 201, the result of "
                       "match 202 and 11 more; for 1 of them the state before is sent in its place. The daily log "
                       "names each of them. A copy of queue-FXT-2026-017.fxq is kept as "
                       "queue-FXT-2026-017.fxq.damaged.")
            .arg(payment)
            .toStdString());
    // A few lines, not one a change.
    RecordProperty("balloon height", balloon->height());
    EXPECT_LE(balloon->height(), 10 * balloon->TextLabel()->fontMetrics().lineSpacing() + 20);

    // The daily log: the whole notice once, each change named in it.
    const QStringList log = Log();
    QStringList told;
    for (const QString &line : log)
        if (line.contains(QStringLiteral("could not be read from the send journal")))
            told << line;
    ASSERT_EQ(told.size(), 1) << qPrintable(told.join(u'\n'));
    EXPECT_EQ(log.count(QStringLiteral("1 change from the last run was sent")), 1);
    EXPECT_TRUE(told[0].contains(payment.at(0).toUpper() + payment.mid(1) +
                                 QStringLiteral(" could not be read from the send journal: it was not sent.")));
    for (int id = 201; id <= 212; ++id)
        EXPECT_TRUE(told[0].contains(
            QStringLiteral("The result of match %1 could not be read from the send journal: it was not sent.").arg(id)))
            << id;
    EXPECT_TRUE(told[0].contains(QStringLiteral("The result of match 213 could not be read from the send journal: it "
                                                "was not sent; the state before it is sent in its place.")));
    EXPECT_FALSE(told[0].contains(u'{'));
    // The host got the older state of match 213, and nothing else.
    const QStringList notes = HostNotes(hostJournal);
    EXPECT_EQ(notes, QStringList{QStringLiteral("older")});
}

struct TMisfiledCase {
    const char *Name;
    // The desk's answers, in order (No once they run out).
    std::vector<bool> Answers;
    // What became of the file: sent and gone, given up (a copy kept) and
    // gone, or kept as it was and asked about again at the next login.
    enum { Sent, GivenUp, Kept } Outcome;
};

void PrintTo(const TMisfiledCase &c, std::ostream *out)
{
    *out << c.Name;
}

class JournalOfAnotherTournamentTest : public HostTrafficTest {
protected:
    // The model's questions reach the station's as they do in the
    // program.
    void SetUp() override
    {
        HostTrafficTest::SetUp();
        RouteModelMessages();
    }
    void TearDown() override
    {
        MessageService() = TMessageService();
        HostTrafficTest::TearDown();
    }
    void AnswerInTurn(const std::vector<bool> &answers)
    {
        Answers = answers;
        StationMessages().AskYesNo = [this](TMsgDlgType, const QString &text) {
            Questions << text;
            return Questions.size() <= int(Answers.size()) && Answers[size_t(Questions.size() - 1)];
        };
    }
    std::vector<bool> Answers;
};

class MisfiledJournalTest : public JournalOfAnotherTournamentTest,
                            public ::testing::WithParamInterface<TMisfiledCase> {};

TEST_P(MisfiledJournalTest, TheChangesAreOfferedToTheirOwnTournamentAndTheDeskChooses)
{
    const TMisfiledCase &c = GetParam();
    const QString code = QStringLiteral("FXT-2026-017");
    // The last run saved two matches of the fixture tournament in a file
    // that came to bear another tournament's name.
    const QString file = QDir(Options.JournalFolder).filePath(QStringLiteral("queue-OTHER.fxq"));
    {
        TSendJournals last(Options.JournalFolder);
        TMatch match;
        match.ID = 101;
        match.Note = QStringLiteral("first");
        last.Journal(code).Put(JournalEntryOf(match));
        match.ID = 102;
        match.Note = QStringLiteral("second");
        last.Journal(code).Put(JournalEntryOf(match));
        ASSERT_TRUE(QFile::rename(last.FileNameFor(code), file));
    }
    // A copy of an earlier damage, never written over.
    const QString earlierCopy = file + QStringLiteral(".damaged");
    {
        QFile copy(earlierCopy);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write("an earlier copy");
    }
    const QByteArray bytes = Bytes(file);
    const QString hostJournal = Folder.filePath(QStringLiteral("journal.jsonl"));
    THostProcess host({QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"),
                       FixturePath(), QStringLiteral("--journal"), hostJournal});
    ASSERT_GT(host.Port, 0);
    AnswerInTurn(c.Answers);
    TfrmMain &window = Create(host.Port);
    Login(QStringLiteral("127.0.0.1"), QStringLiteral("secret"));

    const QString send =
        QStringLiteral("The send journal queue-OTHER.fxq holds 2 changes made for tournament FXT-2026-017 under "
                       "another tournament's file name.\r\nSend them to FXT-2026-017 now?");
    const QString giveUp = QStringLiteral("Give up these 2 changes? A copy of queue-OTHER.fxq is kept as "
                                          "queue-OTHER.fxq.damaged.2.\r\nNo keeps the file as it is; it is offered "
                                          "again at the next login.");
    EXPECT_EQ(MisfiledJournalQuestion(QStringLiteral("queue-OTHER.fxq"), 2, code), send);
    EXPECT_EQ(GiveUpMisfiledQuestion(QStringLiteral("queue-OTHER.fxq"), 2, QStringLiteral("queue-OTHER.fxq.damaged.2")),
              giveUp);
    EXPECT_EQ(Questions, c.Outcome == TMisfiledCase::Sent ? QStringList{send} : QStringList({send, giveUp}));
    EXPECT_EQ(Station.HostLink().TournamentCode(), code);
    EXPECT_EQ(Bytes(earlierCopy), "an earlier copy");
    const QStringList log = Log();
    switch (c.Outcome) {
    case TMisfiledCase::Sent:
        // Each change reached the host once, and the file went.
        EXPECT_EQ(HostNotes(hostJournal), QStringList({"first", "second"}));
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_FALSE(QFile::exists(file + QStringLiteral(".damaged.2")));
        EXPECT_TRUE(log.contains(QStringLiteral("2 changes from the last run were sent")));
        break;
    case TMisfiledCase::GivenUp: {
        EXPECT_TRUE(HostNotes(hostJournal).isEmpty());
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(Bytes(file + QStringLiteral(".damaged.2")), bytes);
        const QString notice = QStringLiteral("2 changes of the send journal queue-OTHER.fxq were given up; a copy "
                                              "of it is kept as queue-OTHER.fxq.damaged.2");
        EXPECT_TRUE(log.contains(notice)) << qPrintable(log.join(u'|'));
        EXPECT_TRUE(window.HostStatus().NoticeBalloon()->Text().contains(notice));
        break;
    }
    case TMisfiledCase::Kept:
        EXPECT_TRUE(HostNotes(hostJournal).isEmpty());
        EXPECT_EQ(Bytes(file), bytes);
        EXPECT_FALSE(QFile::exists(file + QStringLiteral(".damaged.2")));
        // Asked again at the next login, the file still as it was.
        Questions.clear();
        Login(QStringLiteral("127.0.0.1"), QStringLiteral("secret"));
        EXPECT_EQ(Questions, QStringList({send, giveUp}));
        EXPECT_TRUE(HostNotes(hostJournal).isEmpty());
        EXPECT_EQ(Bytes(file), bytes);
        break;
    }
    // Never offered as another tournament's changes.
    EXPECT_FALSE(log.contains(QStringLiteral("Changes of tournament OTHER from the last run are kept in "
                                             "queue-OTHER.fxq; they are sent at a login to that tournament")));
}

INSTANTIATE_TEST_SUITE_P(Answers, MisfiledJournalTest,
                         ::testing::Values(TMisfiledCase{"send", {true}, TMisfiledCase::Sent},
                                           TMisfiledCase{"give_up", {false, true}, TMisfiledCase::GivenUp},
                                           TMisfiledCase{"keep", {false, false}, TMisfiledCase::Kept}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(JournalOfAnotherTournamentTest, AJournalNamedForTheTournamentWithAnothersChangesSendsNothingAndIsToldOnce)
{
    const QString code = QStringLiteral("FXT-2026-017");
    // The second file of the fixture tournament's name holds a change
    // made for tournament OTHER.
    const QString file = QDir(Options.JournalFolder).filePath(QStringLiteral("queue-FXT-2026-017.2.fxq"));
    {
        TSendJournals last(Options.JournalFolder);
        TMatch match;
        match.ID = 101;
        match.Note = QStringLiteral("of the other");
        last.Journal(QStringLiteral("OTHER")).Put(JournalEntryOf(match));
        ASSERT_TRUE(QFile::rename(last.FileNameFor(QStringLiteral("OTHER")), file));
    }
    const QByteArray bytes = Bytes(file);
    const QString hostJournal = Folder.filePath(QStringLiteral("journal.jsonl"));
    THostProcess host({QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"),
                       FixturePath(), QStringLiteral("--journal"), hostJournal});
    ASSERT_GT(host.Port, 0);
    TfrmMain &window = Create(host.Port);
    Login(QStringLiteral("127.0.0.1"), QStringLiteral("secret"));

    EXPECT_EQ(Station.HostLink().TournamentCode(), code);
    EXPECT_TRUE(Questions.isEmpty()) << qPrintable(Questions.join(u'|'));
    EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
    EXPECT_TRUE(HostNotes(hostJournal).isEmpty());
    EXPECT_EQ(Bytes(file), bytes);
    const QString notice =
        QStringLiteral("The send journal queue-FXT-2026-017.2.fxq holds 1 change made for tournament OTHER, not for "
                       "FXT-2026-017: the file is kept for OTHER and offered at a login to OTHER");
    EXPECT_EQ(window.HostStatus().NoticeBalloon()->Text(), notice);
    EXPECT_TRUE(Log().contains(notice));
    // Saves go to a file of the fixture tournament's own, not to that one.
    TMatch *match = CurrentTournament->Matches->Items(0);
    match->Note = QStringLiteral("at the desk");
    match->Save();
    EXPECT_EQ(Bytes(file), bytes);
    ASSERT_NE(Station.Session->SendJournals().Current(), nullptr);
    EXPECT_EQ(Station.Session->SendJournals().Current()->TournamentCode(), code);
    EXPECT_NE(Station.Session->SendJournals().Current()->FileName(), file);
}

TEST_F(JournalOfAnotherTournamentTest, ARefusedChangeOfAFileSentToItsTournamentKeepsTheFileWithJustThatOne)
{
    const QString code = QStringLiteral("FXT-2026-017");
    const QString file = QDir(Options.JournalFolder).filePath(QStringLiteral("queue-OTHER.fxq"));
    {
        TSendJournals last(Options.JournalFolder);
        TMatch match;
        match.ID = 101;
        match.Note = QStringLiteral("good");
        last.Journal(code).Put(JournalEntryOf(match));
        match.ID = 999;
        match.Note = QStringLiteral("gone");
        last.Journal(code).Put(JournalEntryOf(match));
        ASSERT_TRUE(QFile::rename(last.FileNameFor(code), file));
    }
    // The host no longer has match 999.
    const QString hostJournal = Folder.filePath(QStringLiteral("journal.jsonl"));
    THostProcess host({QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"),
                       FixturePath(), QStringLiteral("--journal"), hostJournal, QStringLiteral("--missing-match"),
                       QStringLiteral("999")});
    ASSERT_GT(host.Port, 0);
    // Send now; keep what the host refused.
    AnswerInTurn({true, true});
    Create(host.Port);
    Login(QStringLiteral("127.0.0.1"), QStringLiteral("secret"));

    ASSERT_EQ(Questions.size(), 2) << qPrintable(Questions.join(u'|'));
    EXPECT_EQ(Questions[1], RefusedChangesQuestion({QStringLiteral("Match 999: Match 999 does not exist.")}));
    EXPECT_EQ(HostNotes(hostJournal), QStringList{"good"});
    // The file stays with just the refused change.
    const TJournalReading reading = ReadSendJournal(Bytes(file));
    EXPECT_EQ(reading.TournamentCode, code);
    ASSERT_EQ(reading.Entries.size(), 1u);
    EXPECT_EQ(reading.Entries[0].Key, QStringLiteral("M999"));
}

} // namespace

// A login whose document the import refuses tells nothing of a damaged
// journal (the tournament and the journals stay as they were): the next
// login, whose document the import takes, tells the lost change, in the
// balloon and once in the daily log. (The refused login took the damage
// and nothing ever told it.)
TEST_F(HostTrafficTest, ADamagedJournalIsToldAtTheNextLoginWhenTheImportRefusedTheDocument)
{
    const QString code = QStringLiteral("FXT-2026-017");
    {
        TSendJournals last(Options.JournalFolder);
        TMatch match;
        for (int id = 201; id <= 202; ++id) {
            match.ID = id;
            last.Journal(code).Put(JournalEntryOf(match));
        }
    }
    // Match 202's state loses the blank after its key.
    const QString file = QDir(Options.JournalFolder).filePath(QStringLiteral("queue-FXT-2026-017.fxq"));
    QList<QByteArray> lines = Bytes(file).split('\n');
    ASSERT_EQ(lines.size(), 4); // the header, 2 states, the end
    const QList<QByteArray> fields = lines[2].split(' ');
    lines[2][fields[0].size() + fields[1].size() + fields[2].size() + fields[3].size() + 3] = '!';
    QFile journal(file);
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly | QIODevice::Truncate));
    journal.write(lines.join('\n'));
    journal.close();

    // A whole document with more match records than its size allows.
    QByteArray document = Bytes(FixturePath());
    const QByteArray tournament = "<GROUP ID=\"Tournament\">";
    ASSERT_GE(document.indexOf(tournament), 0);
    document.insert(document.indexOf(tournament) + tournament.size(),
                    "<GROUP ID=\"Matches\">" + QByteArray("<a/>").repeated(200000) + "</GROUP>");
    const QString refusedFile = Folder.filePath(QStringLiteral("refused.xml"));
    QFile refused(refusedFile);
    ASSERT_TRUE(refused.open(QIODevice::WriteOnly));
    refused.write(document);
    refused.close();

    THostProcess refusing(
        {QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"), refusedFile});
    ASSERT_GT(refusing.Port, 0);
    TfrmMain &window = LoggedIn(refusing.Port);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].endsWith(QStringLiteral("The current tournament was kept."))) << qPrintable(Messages[0]);
    const TNoticeBalloon *balloon = window.HostStatus().NoticeBalloon();
    EXPECT_FALSE(balloon->isVisibleTo(&window));

    THostProcess host(
        {QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"), FixturePath()});
    ASSERT_GT(host.Port, 0);
    Messages.clear();
    Station.HostLink().SetServerPort(host.Port);
    window.RequestTournament();
    EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
    const QString lost = QStringLiteral("The result of match 202 could not be read from the send journal: it was not "
                                        "sent. A copy of queue-FXT-2026-017.fxq is kept as "
                                        "queue-FXT-2026-017.fxq.damaged.");
    ASSERT_TRUE(balloon->isVisibleTo(&window));
    EXPECT_TRUE(balloon->Text().contains(lost)) << qPrintable(balloon->Text());
    EXPECT_EQ(Log().count(lost), 1) << qPrintable(Log().join(u'\n'));
}
