// The station session: its services exist before any window, a save made
// then reaches the sender's queue, its close announces one reset and
// clears the model after the sender stopped, and its clock is the one it
// was given.
#include "hostlink/sender_test_util.h"
#include "station/log_texts.h"
#include "station/station_run.h"

#include "common/clock.h"
#include "hostlink/save_hooks.h"
#include "hostlink/send_thread.h"
#include "hostlink/tournament_import.h"
#include "hostlink/wire/fxmc_xml.h"
#include "judo/contest/judo_match.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"
#include "state/configuration.h"
#include "state/tournament_log.h"
#include "state/tournament_notifier.h"
#include "station/session/station_session.h"
#include "views/common/messages.h"
#include "xml/simple_xml.h"

#include <QCoreApplication>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class StationSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        Options.LocalPort = 0;
        Options.ServerPort = 1;
        PutStationFilesIn(Options, Folder);
        Options.ProgramFolder = QStringLiteral(FX_PROGRAM_DIR);
        Options.SenderWakeUp = WakeUp;
    }

    QTemporaryDir Folder;
    std::shared_ptr<sender_test::TSteppedWakeUp> WakeUp = std::make_shared<sender_test::TSteppedWakeUp>();
    TStationOptions Options;
};

TEST_F(StationSessionTest, ASaveMadeBeforeAnyWindowReachesTheSendersQueue)
{
    TStationSession session(Options);
    EXPECT_EQ(CurrentTournament, &session.Tournament());
    EXPECT_EQ(session.Notifier().Tournament(), &session.Tournament());
    EXPECT_EQ(&session.Notifier().SaveHooks(), &session.SaveHooks());
    EXPECT_EQ(session.SaveHooks().SendThread(), &session.SendThread());

    TMatch *match = session.Tournament().Matches->Add();
    match->ID = 7;
    match->Save();
    EXPECT_EQ(session.QueuedCount(), 1);
    QFile log(Options.QueuedSavesLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Saved match 7"));
}

TEST_F(StationSessionTest, CloseStopsTheSenderThenClearsTheModelBetweenOneResetPair)
{
    TStationSession session(Options);
    ASSERT_TRUE(WakeUp->Started());
    TMatch *match = session.Tournament().Matches->Add();
    match->ID = 7;
    match->Save();
    session.JudoMatch().Init(match);
    ASSERT_EQ(session.JudoMatch().Match, match);

    int queuedAtReset = -1;
    bool senderRunningAtReset = true;
    QObject::connect(&session.Notifier(), &TTournamentNotifier::TournamentAboutToReset, [&] {
        queuedAtReset = session.QueuedCount();
        senderRunningAtReset = session.SendThread().isRunning();
    });
    QSignalSpy aboutToReset(&session.Notifier(), &TTournamentNotifier::TournamentAboutToReset);
    QSignalSpy reset(&session.Notifier(), &TTournamentNotifier::TournamentReset);
    session.Close();
    session.Close();
    EXPECT_EQ(aboutToReset.count(), 1);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(queuedAtReset, 0);
    EXPECT_FALSE(senderRunningAtReset);
    EXPECT_EQ(session.Tournament().Matches->Count(), 0);
    // The contest let go of its match before it was freed.
    EXPECT_EQ(session.JudoMatch().Match, nullptr);
}

TEST_F(StationSessionTest, TheLogFramesTheRunAndTheClockIsTheOneGiven)
{
    auto clock = std::make_shared<TFixedClock>(46000.5);
    Options.Clock = clock;
    QString logFile;
    {
        TStationSession session(Options);
        logFile = session.LogFileName();
        EXPECT_EQ(session.Now(), 46000.5);
        clock->Time = 46001.25;
        EXPECT_EQ(session.Clock().Now(), 46001.25);
    }
    EXPECT_EQ(CurrentTournament, nullptr);
    EXPECT_EQ(LogTexts(logFile),
              QStringList({QStringLiteral("Fixtra Network Started"), QStringLiteral("Fixtra Network Stopped")}));
    EXPECT_TRUE(QFile::exists(Options.SettingsFile));
}

} // namespace

namespace {

TEST_F(StationSessionTest, AnImportsNoticesAreLoggedAndShownInOneMessageAfterIt)
{
    TStationSession session(Options);
    QStringList shown;
    StationMessages().ShowMessage = [&](TMsgDlgType, const QString &text) { shown << text; };
    TTournamentImport import(session.Tournament(), session.Configuration());
    session.InstallImportHooks(import);
    // Seven courts whose IDs no cell of the order of play can hold.
    TFXMCXml reply(QStringLiteral("REPLY"), QString(), QString());
    TXMLNode *tournament =
        reply.AddGroup(reply.AddGroup(reply.XmlRoot(), QStringLiteral("Result")), QStringLiteral("Tournament"));
    TXMLNode *courts = reply.AddGroup(tournament, QStringLiteral("Courts"));
    TXMLNode *oop =
        reply.AddGroup(reply.AddGroup(tournament, QStringLiteral("OrderOfPlays")), QStringLiteral("OrderOfPlay"));
    reply.AddIntegerItem(oop, QStringLiteral("ID"), 1);
    TXMLNode *oopCourts = reply.AddGroup(oop, QStringLiteral("OrderOfPlayCourts"));
    for (int id = 1001; id <= 1007; ++id) {
        TXMLNode *court = reply.AddGroup(courts, QStringLiteral("Court"));
        reply.AddIntegerItem(court, QStringLiteral("ID"), id);
        reply.AddIntegerItem(reply.AddGroup(oopCourts, QStringLiteral("OrderOfPlayCourt")), QStringLiteral("CourtID"),
                             id);
    }
    import.ImportTournament(reply);
    EXPECT_TRUE(shown.isEmpty()) << "nothing shown while the import runs";
    EXPECT_EQ(session.Tournament().Courts->Count(), 7);
    QCoreApplication::processEvents();
    StationMessages() = TStationMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("The tournament was imported; 7 values")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("ID 1005")));
    EXPECT_FALSE(shown[0].contains(QStringLiteral("ID 1006")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("... and 2 more.")));
    EXPECT_EQ(ImportNoticeSummary({QStringLiteral("x")}).section(u':', 0, 0),
              QStringLiteral("The tournament was imported; one value the station cannot use was left out"));
}

// A reply of a tournament (code CODE) with a court whose ID no cell of
// the order of play can hold.
std::unique_ptr<TFXMCXml> ReplyWithAWideCourtID(const QString &code)
{
    auto reply = std::make_unique<TFXMCXml>(QStringLiteral("REPLY"), QString(), QString());
    TXMLNode *tournament =
        reply->AddGroup(reply->AddGroup(reply->XmlRoot(), QStringLiteral("Result")), QStringLiteral("Tournament"));
    TXMLNode *setting =
        reply->AddGroup(reply->AddGroup(tournament, QStringLiteral("Settings")), QStringLiteral("Setting"));
    reply->AddIntegerItem(setting, QStringLiteral("ID"), 1000);
    reply->AddStringItem(setting, QStringLiteral("Value"), code);
    TXMLNode *court = reply->AddGroup(reply->AddGroup(tournament, QStringLiteral("Courts")), QStringLiteral("Court"));
    reply->AddIntegerItem(court, QStringLiteral("ID"), 1200);
    TXMLNode *oop =
        reply->AddGroup(reply->AddGroup(tournament, QStringLiteral("OrderOfPlays")), QStringLiteral("OrderOfPlay"));
    reply->AddIntegerItem(oop, QStringLiteral("ID"), 1);
    reply->AddIntegerItem(
        reply->AddGroup(reply->AddGroup(oop, QStringLiteral("OrderOfPlayCourts")), QStringLiteral("OrderOfPlayCourt")),
        QStringLiteral("CourtID"), 1200);
    return reply;
}

TEST_F(StationSessionTest, AnImportNoticeIsToldOncePerTournamentNotAtEveryRefresh)
{
    TStationSession session(Options);
    QStringList shown;
    StationMessages().ShowMessage = [&](TMsgDlgType, const QString &text) { shown << text; };
    auto import = [&session](const QString &code) {
        TTournamentImport import(session.Tournament(), session.Configuration());
        session.InstallImportHooks(import);
        import.ImportTournament(*ReplyWithAWideCourtID(code));
        QCoreApplication::processEvents();
    };
    auto notices = [&session] {
        return LogTexts(session.LogFileName()).filter(QStringLiteral("Import notice: ")).size();
    };
    import(QStringLiteral("T-1"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("ID 1200")));
    EXPECT_EQ(notices(), 1);
    // The refreshes of the same tournament say nothing more.
    import(QStringLiteral("T-1"));
    import(QStringLiteral("T-1"));
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(notices(), 1);
    // Another tournament is told again.
    import(QStringLiteral("T-2"));
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(notices(), 2);
    StationMessages() = TStationMessages();
}

// What was told for a tournament stays told when the program starts again:
// the next run's login to it says nothing, another tournament is told.
TEST_F(StationSessionTest, AnImportNoticeToldBeforeARestartIsNotToldAgain)
{
    QStringList shown;
    StationMessages().ShowMessage = [&](TMsgDlgType, const QString &text) { shown << text; };
    auto run = [this](const QString &code) {
        TStationSession session(Options);
        TTournamentImport import(session.Tournament(), session.Configuration());
        session.InstallImportHooks(import);
        import.ImportTournament(*ReplyWithAWideCourtID(code));
        QCoreApplication::processEvents();
        return LogTexts(session.LogFileName()).filter(QStringLiteral("Import notice: ")).size();
    };
    EXPECT_EQ(run(QStringLiteral("T/1")), 1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(run(QStringLiteral("T/1")), 1) << "no second line in the log";
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(run(QStringLiteral("T-3")), 2);
    EXPECT_EQ(shown.size(), 2);
    StationMessages() = TStationMessages();
}

} // namespace

TEST_F(StationSessionTest, TheTournamentLogsRecordsGoToTheDailyLog)
{
    TStationSession session(Options);
    TTournamentLog &log = session.TournamentLog();
    log.ComputerName = [] { return QStringLiteral("DESK-3"); };
    log.UserName = [] { return QStringLiteral("referee"); };
    TDraw *draw = session.Tournament().Draws->Add();
    draw->Name = QStringLiteral("Pool A");
    TMatch *line = session.Tournament().Matches->Add();
    line->ID = 41;
    line->Planning = 3000;
    line->SetDraw(draw);
    log.WriteEntryRemoval(*draw, *line);
    EXPECT_EQ(log.Count(), 0);
    const QStringList texts = LogTexts(session.LogFileName());
    const qsizetype at = texts.indexOf(QStringLiteral("Tournament log 4/10 (41):"));
    ASSERT_GE(at, 0) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(texts.mid(at + 1, 5), (QStringList{"  COMPUTER: DESK-3", "  USER: referee",
                                                 "  Delete player/link from draw", "  Draw:Pool A", "  Line:0"}));
}
