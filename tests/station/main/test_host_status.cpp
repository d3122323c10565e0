// The host status against fixtra-host on 127.0.0.1: the warning bar that
// leaves the page under the cursor where it was; what waits counted in
// records wherever it shows, and the close question that says what
// becomes of it; a send journal that cannot be written, told, tried again
// at each save and named in the close question; a sync of the journal's
// writer thread that fails, told the same way until a later one succeeds.

#include "hostlink/hostlink_test_util.h"
#include "hostlink/sender_test_util.h"
#include "station/main/host_station_test.h"

#include "hostlink/send_journal.h"
#include "hostlink/send_thread.h"
#include "hostlink/wire/fxmc_base.h"
#include "model/draws/match.h"
#include "model/tournament/tournament.h"
#include "state/configuration.h"
#include "station/controls/notice_balloon.h"
#include "station/host/host_status.h"
#include "station/main/main_window.h"
#include "station/pages/match_list_view.h"
#include "station/station_run.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/common/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>

namespace {

using host_station_test::FixturePath;
using hostlink_test::ClosedPort;
using hostlink_test::THostProcess;

class HostStatusTest : public host_station_test::HostStationTest {
protected:
    HostStatusTest() { Answer = false; }

    // Logged in to a host that serves the fixture tournament (and runs
    // until the test ends), with nothing said.
    TfrmMain &LoggedInToTheFixture()
    {
        Host = std::make_unique<THostProcess>(QStringList{QStringLiteral("--password"), QStringLiteral("secret"),
                                                          QStringLiteral("--tournament"), FixturePath()});
        EXPECT_GT(Host->Port, 0);
        TfrmMain &window = LoggedIn(Host->Port);
        EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
        return window;
    }

    std::unique_ptr<THostProcess> Host;
};

TEST_F(HostStatusTest, TheWarningBarLeavesTheListRowUnderTheCursorWhereItWas)
{
    // A tournament whose lists have rows.
    const QString sample = Folder.filePath(QStringLiteral("sample.xml"));
    QFile file(sample);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WriteSampleDocument(TSampleSport::Badminton, TSampleOptions{}));
    file.close();
    THostProcess host({QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"), sample});
    ASSERT_GT(host.Port, 0);
    TfrmMain &window = LoggedIn(host.Port);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
    TMatchListView *list = nullptr;
    for (int i = 0; i < 3 && !list; ++i)
        if (window.MatchesPage().MatchList(i)->isVisible() &&
            window.MatchesPage().MatchList(i)->model()->rowCount() > 1)
            list = window.MatchesPage().MatchList(i);
    ASSERT_NE(list, nullptr);
    QCoreApplication::processEvents();

    // The cursor on the second row, in the window's coordinates.
    const QModelIndex row = list->model()->index(1, 1);
    const QPoint cursor = list->viewport()->mapTo(&window, list->visualRect(row).center());
    ASSERT_EQ(window.childAt(cursor), list->viewport());
    const QRect listBefore = QRect(list->mapTo(&window, QPoint(0, 0)), list->size());

    // A change the host does not take: the bar appears.
    TMatch *match = CurrentTournament->Matches->Items(0);
    match->Save();
    FailSends(1);
    QCoreApplication::processEvents();
    QFrame *bar = window.HostStatus().WarningBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(window.HostStatus().WarningLabel()->text(), THostStatus::UndeliveredWarning());

    // Nothing moved: the list keeps its place, the bar covers none of it,
    // and a click where the row was selects that row.
    EXPECT_EQ(QRect(list->mapTo(&window, QPoint(0, 0)), list->size()), listBefore);
    EXPECT_FALSE(QRect(bar->mapTo(&window, QPoint(0, 0)), bar->size()).intersects(listBefore));
    ASSERT_EQ(window.childAt(cursor), list->viewport());
    const QPoint local = list->viewport()->mapFrom(&window, cursor);
    EXPECT_EQ(list->indexAt(local).row(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, local);
    EXPECT_EQ(list->currentIndex().row(), 1);
    // The bar lies within the window, above the pages, and its Retry
    // takes a click.
    EXPECT_TRUE(window.rect().contains(QRect(bar->mapTo(&window, QPoint(0, 0)), bar->size())));
    EXPECT_EQ(window.childAt(window.HostStatus().RetryButton()->mapTo(&window, QPoint(4, 4))),
              window.HostStatus().RetryButton());
}

// The matches of the imported tournament in their list order.
TMatch *MatchAt(int index)
{
    return CurrentTournament->Matches->Items(index);
}

TEST_F(HostStatusTest, WhatWaitsIsCountedInRecordsEverywhereItShowsAndTheCloseQuestionSaysItIsKept)
{
    const QString hostJournal = Folder.filePath(QStringLiteral("host.jsonl"));
    THostProcess host({QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"),
                       FixturePath(), QStringLiteral("--journal"), hostJournal});
    ASSERT_GT(host.Port, 0);
    TfrmMain &window = LoggedIn(host.Port);
    ASSERT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
    ASSERT_GE(CurrentTournament->Matches->Count(), 3);
    const THostStatus &status = window.HostStatus();

    // Two records, one of them saved three times.
    Station.HostLink().SetServerPort(ClosedPort());
    for (int i = 0; i < 3; ++i)
        MatchAt(0)->Save();
    MatchAt(1)->Save();
    FailSends(TMCSendThread::MaxErrors);
    const QString two = QStringLiteral("Sending to Fixtra has stopped: 2 changes wait. Press Retry to send them.");
    EXPECT_EQ(status.SendStateText()->text(), two);
    ASSERT_TRUE(status.NoticeBalloon()->isVisibleTo(&window));
    EXPECT_EQ(status.NoticeBalloon()->Text(), two);

    // A third record, saved twice: both places count it, once.
    MatchAt(2)->Save();
    MatchAt(2)->Save();
    const QString three = QStringLiteral("Sending to Fixtra has stopped: 3 changes wait. Press Retry to send them.");
    EXPECT_EQ(status.SendStateText()->text(), three);
    EXPECT_EQ(status.NoticeBalloon()->Text(), three);
    EXPECT_EQ(status.WaitingCount(), 3);

    const QList<int> ids{MatchAt(0)->ID, MatchAt(1)->ID, MatchAt(2)->ID};
    Answer = true;
    EXPECT_TRUE(window.close());
    EXPECT_EQ(Questions, QStringList{QStringLiteral("3 changes have not been delivered to Fixtra yet. They are kept "
                                                    "and sent at the next login to this tournament. Quit anyway?")});

    // And so they are: the next login sends each of them once.
    Station.Stop();
    WakeUp = std::make_shared<sender_test::TSteppedWakeUp>();
    Options.SenderWakeUp = WakeUp;
    LoggedIn(host.Port);
    ASSERT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
    QFile file(hostJournal);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<int> sent;
    for (const QByteArray &line : file.readAll().trimmed().split('\n'))
        sent << QJsonDocument::fromJson(line).object().value(u"record").toObject().value(u"ID").toInt();
    std::sort(sent.begin(), sent.end());
    QList<int> expected = ids;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sent, expected);
}

TEST_F(HostStatusTest, TheCloseQuestionSaysWhatIsLostWhenNoJournalHoldsTheChanges)
{
    // A station that has imported nothing yet keeps no journal.
    Options.ServerPort = ClosedPort();
    TfrmMain &window = Station.Start(Options);
    ASSERT_EQ(Station.SendThread().CurrentJournal(), nullptr);
    TMatch *match = CurrentTournament->Matches->Add();
    match->ID = 7;
    match->Save();
    match->Save();
    EXPECT_FALSE(window.close());
    EXPECT_EQ(Questions, QStringList{QStringLiteral("1 change has not been delivered to Fixtra yet. It cannot be "
                                                    "written to the send journal and will be lost. Quit anyway?")});
}

// Where no one can write, root neither: a folder below a file.
void Block(const QString &parent)
{
    QFile blocker(parent);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
}

QStringList JournalKeys(const QString &fileName)
{
    QStringList keys;
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly))
        for (const TJournalEntry &entry : ReadSendJournal(file).Entries)
            keys << entry.Key;
    return keys;
}

TEST_F(HostStatusTest, AJournalThatCannotBeWrittenIsToldTriedAgainAtEachSaveAndAskedAboutAtClose)
{
    const QString parent = Folder.filePath(QStringLiteral("blocked"));
    Block(parent);
    Options.JournalFolder = parent + QStringLiteral("/Queue");
    TfrmMain &window = LoggedInToTheFixture();
    const THostStatus &status = window.HostStatus();
    EXPECT_FALSE(status.WarningBar()->isVisibleTo(&window));
    TSendJournal *journal = Station.SendThread().CurrentJournal();
    ASSERT_NE(journal, nullptr);

    // The save cannot be written: the bar says so at once, with the
    // system's word, and offers no Retry (sending has not failed).
    Station.HostLink().SetServerPort(ClosedPort());
    TMatch *first = CurrentTournament->Matches->Items(0);
    first->Save();
    ASSERT_TRUE(journal->WriteFailed());
    ASSERT_FALSE(journal->WriteError().isEmpty());
    const QString unwritable = QStringLiteral("Changes cannot be written to the send journal: ") +
                               journal->WriteError() +
                               QStringLiteral("; they are lost if the station stops before they reach Fixtra");
    EXPECT_EQ(THostStatus::JournalUnwritableWarning(journal->WriteError()), unwritable);
    EXPECT_TRUE(status.WarningBar()->isVisibleTo(&window));
    EXPECT_EQ(status.WarningLabel()->text(), unwritable);
    EXPECT_FALSE(status.RetryButton()->isVisibleTo(&window));
    // The close question says they would be lost.
    Answer = false;
    EXPECT_FALSE(window.close());
    EXPECT_EQ(Questions, QStringList{QStringLiteral("1 change has not been delivered to Fixtra yet. It cannot be "
                                                    "written to the send journal and will be lost. Quit anyway?")});

    // Sends fail too: both are said, and Retry is offered.
    FailSends(1);
    EXPECT_EQ(status.WarningLabel()->text(), THostStatus::UndeliveredWarning() + u'\n' + unwritable);
    EXPECT_TRUE(status.RetryButton()->isVisibleTo(&window));

    // The folder can be written again: the next save writes the journal
    // whole, the earlier change with it, and the bar says only what is
    // still true.
    ASSERT_TRUE(QFile::remove(parent));
    ASSERT_TRUE(QDir().mkpath(parent));
    TMatch *second = CurrentTournament->Matches->Items(1);
    second->Save();
    EXPECT_FALSE(journal->WriteFailed());
    EXPECT_EQ(status.WarningLabel()->text(), THostStatus::UndeliveredWarning());
    QStringList keys = JournalKeys(journal->FileName());
    keys.sort();
    QStringList expected{QStringLiteral("M%1").arg(first->ID), QStringLiteral("M%1").arg(second->ID)};
    expected.sort();
    EXPECT_EQ(keys, expected);
    Questions.clear();
    EXPECT_FALSE(window.close());
    EXPECT_EQ(Questions, QStringList{QStringLiteral("2 changes have not been delivered to Fixtra yet. They are kept "
                                                    "and sent at the next login to this tournament. Quit anyway?")});
}

TEST_F(HostStatusTest, ASyncThatFailsOnTheJournalsWriterIsToldUntilALaterOneSucceeds)
{
    auto syncError = std::make_shared<std::atomic<int>>(0);
    Options.JournalSync = [syncError](int) { return syncError->load(); };
    TfrmMain &window = LoggedInToTheFixture();
    const THostStatus &status = window.HostStatus();
    TSendJournal *journal = Station.SendThread().CurrentJournal();
    ASSERT_NE(journal, nullptr);

    // The save reaches the file, but the disk does not confirm it keeps
    // it: once the writer's event is taken the bar says so with the
    // system's word, and the close question says what could lose it (the
    // disk) and what could not (quitting, a crash of the station).
    Station.HostLink().SetServerPort(ClosedPort());
    *syncError = EIO;
    CurrentTournament->Matches->Items(0)->Save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status.WarningBar()->isVisibleTo(&window); }, 10000));
    EXPECT_EQ(status.WarningLabel()->text(),
              QStringLiteral("The disk reported an error keeping the send journal: ") + qt_error_string(EIO) +
                  QStringLiteral("; the changes are in the file, but a fault of the disk or a power cut may lose "
                                 "them before they reach Fixtra"));
    EXPECT_FALSE(status.RetryButton()->isVisibleTo(&window));
    Answer = false;
    EXPECT_FALSE(window.close());
    EXPECT_EQ(Questions,
              QStringList{QStringLiteral("1 change has not been delivered to Fixtra yet. It is in the send journal "
                                         "and is sent at the next login to this tournament; quitting or a crash of "
                                         "the station does not lose it, but the disk reported an error (%1): a fault "
                                         "of the disk or a power cut may. Quit anyway?")
                              .arg(qt_error_string(EIO))});
    // And so it is: the line is in the file.
    TSendJournal *journalNow = Station.SendThread().CurrentJournal();
    QFile file(journalNow->FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadSendJournal(file).Entries.size(), 1u);
    file.close();
    EXPECT_EQ(THostStatus::UndeliveredChangesQuestion(2, false, QStringLiteral("Input/output error")),
              QStringLiteral("2 changes have not been delivered to Fixtra yet. They are in the send journal and are "
                             "sent at the next login to this tournament; quitting or a crash of the station loses "
                             "none of them, but the disk reported an error (Input/output error): a fault of the disk "
                             "or a power cut may. Quit anyway?"));

    // The disk keeps the next save: the bar goes, the question is true.
    *syncError = 0;
    CurrentTournament->Matches->Items(1)->Save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !status.WarningBar()->isVisibleTo(&window); }, 10000));
    EXPECT_FALSE(journal->WriteFailed());
    Questions.clear();
    EXPECT_FALSE(window.close());
    EXPECT_EQ(Questions, QStringList{QStringLiteral("2 changes have not been delivered to Fixtra yet. They are kept "
                                                    "and sent at the next login to this tournament. Quit anyway?")});
}

} // namespace
