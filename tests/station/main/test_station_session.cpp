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

#include <algorithm>

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Holds the options a session is built from, but no session: the tests build theirs as locals, so
// they can change Options first, run several sessions in turn, or look at the files after one has
// ended.
class StationSessionTest : public ::testing::Test {
protected:
    // Points the station's files into the temporary folder, so that the log and the settings start
    // empty for the test and can be read back through the paths in Options.
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        Options.LocalPort = 0;
        Options.ServerPort = 1;
        PutStationFilesIn(Options, Folder);
        Options.ProgramFolder = QStringLiteral(FX_PROGRAM_DIR);
        // The fixture keeps its own handle on the wake-up, through which a test can ask whether
        // the sender has started.
        Options.SenderWakeUp = WakeUp;
    }

    // Declared first and so destroyed last among the members; the folder is removed with it, after
    // the sessions local to the test body have gone.
    QTemporaryDir Folder;
    std::shared_ptr<sender_test::TSteppedWakeUp> WakeUp = std::make_shared<sender_test::TSteppedWakeUp>();
    TStationOptions Options;
};

TEST_F(StationSessionTest, ASaveMadeBeforeAnyWindowReachesTheSendersQueue)
{
    // Building the session is enough to set CurrentTournament and to tie notifier, save hooks and
    // send thread together. The four checks compare addresses, so an equal but separate object
    // would fail.
    TStationSession session(Options);
    EXPECT_EQ(CurrentTournament, &session.Tournament());
    EXPECT_EQ(session.Notifier().Tournament(), &session.Tournament());
    EXPECT_EQ(&session.Notifier().SaveHooks(), &session.SaveHooks());
    EXPECT_EQ(session.SaveHooks().SendThread(), &session.SendThread());

    // The match is added to the session's own tournament and saved with no window built, so the
    // save can reach the queue through the session's hooks alone.
    TMatch *match = session.Tournament().Matches->Add();
    match->ID = 7;
    match->Save();
    EXPECT_EQ(session.QueuedCount(), 1);
    // The queue's log is read while the session is still open: the line for match 7 must be in the
    // file by the time Save returns, not just at the close.
    QFile log(Options.QueuedSavesLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Saved match 7"));
}

TEST_F(StationSessionTest, CloseStopsTheSenderThenClearsTheModelBetweenOneResetPair)
{
    // Sets up what a close has to undo: a running sender, a saved match and a contest that points
    // at that match. Then it closes twice and looks at the state both during the reset and after
    // it.
    TStationSession session(Options);
    ASSERT_TRUE(WakeUp->Started());
    TMatch *match = session.Tournament().Matches->Add();
    match->ID = 7;
    match->Save();
    session.JudoMatch().Init(match);
    // Has to hold before the close; otherwise the null check at the end would pass without the
    // contest ever having let go of anything.
    ASSERT_EQ(session.JudoMatch().Match, match);

    // Both start values are ones the later checks reject, so the test also fails if the signal
    // never comes.
    int queuedAtReset = -1;
    bool senderRunningAtReset = true;
    // A lambda connected without a context object runs directly inside the emission, so it records
    // queue and thread as they are just before the reset and not after Close has returned.
    QObject::connect(&session.Notifier(), &TTournamentNotifier::TournamentAboutToReset, [&] {
        queuedAtReset = session.QueuedCount();
        senderRunningAtReset = session.SendThread().isRunning();
    });
    QSignalSpy aboutToReset(&session.Notifier(), &TTournamentNotifier::TournamentAboutToReset);
    QSignalSpy reset(&session.Notifier(), &TTournamentNotifier::TournamentReset);
    session.Close();
    // The second call must do nothing: both signals are still counted once afterwards.
    session.Close();
    EXPECT_EQ(aboutToReset.count(), 1);
    EXPECT_EQ(reset.count(), 1);
    // The save made above must no longer be waiting, and the thread must have ended, before
    // listeners hear that the model is about to go. A sender still running could otherwise work
    // alongside the clearing of the model.
    EXPECT_EQ(queuedAtReset, 0);
    EXPECT_FALSE(senderRunningAtReset);
    EXPECT_EQ(session.Tournament().Matches->Count(), 0);
    // The contest let go of its match before it was freed.
    EXPECT_EQ(session.JudoMatch().Match, nullptr);
}

TEST_F(StationSessionTest, TheLogFramesTheRunAndTheClockIsTheOneGiven)
{
    // The test keeps a pointer to the clock it hands over, so it can move the time while the
    // session runs. The clock has to be in Options before the session is built.
    auto clock = std::make_shared<TFixedClock>(46000.5);
    Options.Clock = clock;
    // Declared outside the block because the name is needed once the session has been destroyed.
    QString logFile;
    {
        TStationSession session(Options);
        logFile = session.LogFileName();
        EXPECT_EQ(session.Now(), 46000.5);
        // The new time must show through the session at once, which proves that it reads the
        // shared clock and did not copy the time at its start.
        clock->Time = 46001.25;
        EXPECT_EQ(session.Clock().Now(), 46001.25);
    }
    // Close is not called here: leaving the block is enough to reset CurrentTournament and to
    // write the closing line of the log.
    EXPECT_EQ(CurrentTournament, nullptr);
    // Compares the whole list, so a further line, a missing one or the wrong order would fail.
    EXPECT_EQ(LogTexts(logFile),
              QStringList({QStringLiteral("Fixtra Network Started"), QStringLiteral("Fixtra Network Stopped")}));
    EXPECT_TRUE(QFile::exists(Options.SettingsFile));
}

} // namespace

namespace {

// A reply of tournament code whose courts (IDs from firstID on, named
// C00000, C00001 ...) no cell of the order of play can hold.
std::unique_ptr<TFXMCXml> ReplyWithWideCourtIDs(const QString &code, int count, int firstID = 3000000)
{
    // The caller owns the reply; r is just a shorter name for the same object while the tree is
    // built.
    auto reply = std::make_unique<TFXMCXml>(QStringLiteral("REPLY"), QString(), QString());
    TFXMCXml &r = *reply;
    // AddGroup returns the node it adds, so the nested calls read from the inside out: Result
    // under the root, then Tournament under Result.
    TXMLNode *tournament = r.AddGroup(r.AddGroup(r.XmlRoot(), QStringLiteral("Result")), QStringLiteral("Tournament"));
    TXMLNode *setting = r.AddGroup(r.AddGroup(tournament, QStringLiteral("Settings")), QStringLiteral("Setting"));
    // This setting carries the tournament code, under which the station later files the notices it
    // has told.
    r.AddIntegerItem(setting, QStringLiteral("ID"), 1000);
    r.AddStringItem(setting, QStringLiteral("Value"), code);
    TXMLNode *courts = r.AddGroup(tournament, QStringLiteral("Courts"));
    TXMLNode *oop = r.AddGroup(r.AddGroup(tournament, QStringLiteral("OrderOfPlays")), QStringLiteral("OrderOfPlay"));
    r.AddIntegerItem(oop, QStringLiteral("ID"), 1);
    TXMLNode *oopCourts = r.AddGroup(oop, QStringLiteral("OrderOfPlayCourts"));
    // A court goes in twice under the same ID: in the list of courts with its name, and in the
    // order of play as a reference. With the default firstID and a count of 20000 the IDs run from
    // 3000000 to 3019999.
    for (int i = 0; i < count; ++i) {
        TXMLNode *court = r.AddGroup(courts, QStringLiteral("Court"));
        r.AddIntegerItem(court, QStringLiteral("ID"), firstID + i);
        // Pads the index to five digits with zeros, so 2 gives C00002 and the names sort in the
        // order of the IDs.
        r.AddStringItem(court, QStringLiteral("Name"), QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')));
        r.AddIntegerItem(r.AddGroup(oopCourts, QStringLiteral("OrderOfPlayCourt")), QStringLiteral("CourtID"),
                         firstID + i);
    }
    return reply;
}

// Notices of one cause are one notice, with their number and the first
// few names, logged once and shown in one message after the import, and
// kept told as one entry.
TEST_F(StationSessionTest, AnImportsNoticesOfOneCauseAreOneNoticeLoggedAndShownAfterIt)
{
    TStationSession session(Options);
    QStringList shown;
    // Collects the messages in place of showing them. The hook is global and refers to a local
    // list, so it has to be put back before the test ends.
    StationMessages().ShowMessage = [&](TMsgDlgType, const QString &text) { shown << text; };
    TTournamentImport import(session.Tournament(), session.Configuration());
    session.InstallImportHooks(import);
    import.ImportTournament(*ReplyWithWideCourtIDs(QStringLiteral("T-MANY"), 20000));
    // The import has returned but no events have run yet, so the message must still be waiting;
    // processEvents below lets it through.
    EXPECT_TRUE(shown.isEmpty()) << "nothing shown while the import runs";
    // The notice does not cost the tournament its courts: all of them are in the model, though
    // they cannot hold matches.
    EXPECT_EQ(session.Tournament().Courts->Count(), 20000);
    QCoreApplication::processEvents();
    StationMessages() = TStationMessages();
    // Three names are given and the others counted: 20,000 - 3 = 19,997.
    const QString notice = QStringLiteral("20,000 courts cannot hold matches in the order of play (court IDs above "
                                          "999 do not fit a cell): C00000, C00001, C00002 and 19,997 more");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("The tournament was imported; what the station cannot use was left "
                                       "out:\n\n") +
                            notice + QStringLiteral("\n\nThe daily log holds this notice as it stands here."))
        << qPrintable(shown[0]);
    // Comparing with a list of one element checks the wording and also that the notice was logged
    // once and not per court.
    EXPECT_EQ(LogTexts(session.LogFileName()).filter(QStringLiteral("Import notice: ")),
              QStringList{QStringLiteral("Import notice: ") + notice});
    QSettings settings(Options.SettingsFile, QSettings::IniFormat);
    // The 20,000 courts must leave a single entry under the tournament's code, or the settings
    // would grow with the number of courts.
    EXPECT_EQ(settings.value(QStringLiteral("ImportNoticesTold/T-MANY")).toStringList().size(), 1);
}

// The daily log holds what the summary says it holds: every notice up to
// as many as the import logs, then the first of them and a line that
// counts the others.
TEST_F(StationSessionTest, TheDailyLogHoldsTheNoticesTheSummarySaysItHolds)
{
    // Tries the limit itself and five above it, the two sides of the choice between logging
    // everything and logging a first part with a count.
    for (const int count : {ImportLoggedNotices, ImportLoggedNotices + 5}) {
        SCOPED_TRACE(count);
        // A folder for each round keeps the log and the told notices of the first round out of the
        // second.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        TStationOptions options = Options;
        PutStationFilesIn(options, folder);
        TStationSession session(options);
        QStringList shown;
        StationMessages().ShowMessage = [&](TMsgDlgType, const QString &text) { shown << text; };
        TTournamentImport import(session.Tournament(), session.Configuration());
        session.InstallImportHooks(import);
        QStringList notices;
        for (int i = 1; i <= count; ++i)
            notices << QStringLiteral("notice %1 of %2").arg(i).arg(count);
        import.Hooks.Notices(notices);
        QCoreApplication::processEvents();
        StationMessages() = TStationMessages();
        ASSERT_EQ(shown.size(), 1);
        QStringList logged;
        // With 25 notices this expects the first 20; with 20 it expects them all, and no counting
        // line follows.
        for (int i = 0; i < std::min(count, ImportLoggedNotices); ++i)
            logged << QStringLiteral("Import notice: ") + notices[i];
        if (count > ImportLoggedNotices) {
            logged << QStringLiteral("Import notice: and 5 more values the station cannot use, left out");
            EXPECT_TRUE(shown[0].endsWith(QStringLiteral("The daily log holds the first 20 of the 25 notices.")));
        } else {
            EXPECT_TRUE(shown[0].endsWith(QStringLiteral("The daily log holds all 20 notices.")));
        }
        // Joined into one std::string, the lines are compared in their order and gtest can print
        // them when they differ.
        EXPECT_EQ(LogTexts(session.LogFileName()).filter(QStringLiteral("Import notice: ")).join(u'\n').toStdString(),
                  logged.join(u'\n').toStdString());
    }
}

TEST(ImportNoticeSummary, ShowsTheFirstFiveAndCountsTheOthers)
{
    // Seven notices are two more than the summary shows, so notice 5 must be in the text, notice 6
    // must not, and the rest is given as 7 - 5 = 2.
    QStringList notices;
    for (int i = 1; i <= 7; ++i)
        notices << QStringLiteral("notice %1").arg(i);
    const QString text = ImportNoticeSummary(notices);
    EXPECT_TRUE(text.startsWith(QStringLiteral("The tournament was imported; what the station cannot use was left "
                                               "out:\n\nnotice 1\n\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("notice 5")));
    EXPECT_FALSE(text.contains(QStringLiteral("notice 6")));
    EXPECT_TRUE(text.contains(QStringLiteral("... and 2 more.")));
}

// The last words say what the daily log holds: the notices themselves (as
// many as the import logs), not each value a notice counts.
TEST(ImportNoticeSummary, SaysWhatTheDailyLogHolds)
{
    const auto notices = [](int count) {
        QStringList list;
        for (int i = 1; i <= count; ++i)
            list << QStringLiteral("notice %1").arg(i);
        return list;
    };
    // The cases sit at the edges of the wording: one notice, as many as are shown in full, more
    // than are shown but all logged, exactly the log's limit, and one above it. The 20 is written
    // out in the texts, so a new ImportLoggedNotices means changing them too.
    struct TCase {
        int Count;
        const char *End;
    } cases[] = {
        {1, "\n\nThe daily log holds this notice as it stands here."},
        {5, "\n\nThe daily log holds these notices as they stand here."},
        {7, "\n\nThe daily log holds all 7 notices."},
        {ImportLoggedNotices, "\n\nThe daily log holds all 20 notices."},
        {ImportLoggedNotices + 1, "\n\nThe daily log holds the first 20 of the 21 notices."},
    };
    for (const TCase &c : cases)
        EXPECT_TRUE(ImportNoticeSummary(notices(c.Count)).endsWith(QString::fromLatin1(c.End))) << c.Count;
}

// What was told is kept within bounds: the notices of a tournament (the
// oldest forgotten first), and the tournaments told.
TEST_F(StationSessionTest, TheNoticesToldAreKeptWithinBounds)
{
    QStringList shown;
    StationMessages().ShowMessage = [&](TMsgDlgType, const QString &text) { shown << text; };
    {
        // The session ends with this block, and the settings are read after it, as a next run
        // would find them.
        TStationSession session(Options);
        TTournamentImport import(session.Tournament(), session.Configuration());
        session.InstallImportHooks(import);
        import.ImportTournament(*ReplyWithWideCourtIDs(QStringLiteral("T-0"), 1));
        QStringList many;
        // The number near the front makes the notices differ although their long tails are the
        // same.
        for (int i = 0; i < 1000; ++i)
            many << QStringLiteral("A value the station cannot use, number %1, ").arg(i) + QString(2000, u'x');
        import.Hooks.Notices(many);
        QCoreApplication::processEvents();
        // One message for the court notice of T-0 and one for the thousand together; the two calls
        // are not merged even though no events ran between them.
        ASSERT_EQ(shown.size(), 2);
        // The last ones told are not told again; the first ones were let go.
        import.Hooks.Notices(many.mid(1000 - TStationSession::MaxToldNotices));
        QCoreApplication::processEvents();
        EXPECT_EQ(shown.size(), 2);
        import.Hooks.Notices({many[0]});
        QCoreApplication::processEvents();
        // The first notice was pushed out by the later ones, so it counts as new and is shown
        // again.
        EXPECT_EQ(shown.size(), 3);
        // Together with T-0 this makes MaxToldTournaments + 5 codes, so five have to be forgotten,
        // T-0 as the oldest among them.
        for (int code = 1; code <= TStationSession::MaxToldTournaments + 4; ++code)
            import.ImportTournament(*ReplyWithWideCourtIDs(QStringLiteral("T-%1").arg(code), 1));
    }
    StationMessages() = TStationMessages();
    QSettings settings(Options.SettingsFile, QSettings::IniFormat);
    // Within this group a key is a tournament code and its value the list of notices told for it.
    settings.beginGroup(QStringLiteral("ImportNoticesTold"));
    int tournaments = 0;
    qint64 bytes = 0;
    for (const QString &key : settings.childKeys()) {
        ++tournaments;
        const QStringList told = settings.value(key).toStringList();
        EXPECT_LE(told.size(), TStationSession::MaxToldNotices) << qPrintable(key);
        for (const QString &t : told)
            bytes += t.size();
    }
    EXPECT_EQ(tournaments, TStationSession::MaxToldTournaments);
    EXPECT_LT(bytes, 64 * 1024);
    EXPECT_TRUE(settings.contains(QStringLiteral("T-20")));
    EXPECT_FALSE(settings.contains(QStringLiteral("T-0")));
    // The group must be left first, since the list read next lies beside it; inside the group the
    // key would be looked up under ImportNoticesTold.
    settings.endGroup();
    // The list of codes is stored apart from the notices and must be cut to the same length.
    EXPECT_EQ(settings.value(QStringLiteral("ImportNoticesToldFor")).toStringList().size(),
              TStationSession::MaxToldTournaments);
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
    // The court gets an ID above 999 and no name; the test that reads the notice finds it there as
    // "ID 1200".
    TXMLNode *court = reply->AddGroup(reply->AddGroup(tournament, QStringLiteral("Courts")), QStringLiteral("Court"));
    reply->AddIntegerItem(court, QStringLiteral("ID"), 1200);
    TXMLNode *oop =
        reply->AddGroup(reply->AddGroup(tournament, QStringLiteral("OrderOfPlays")), QStringLiteral("OrderOfPlay"));
    reply->AddIntegerItem(oop, QStringLiteral("ID"), 1);
    // Refers to the court by the same 1200, so the order of play uses the court that does not fit
    // a cell.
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
    // Builds a new import for each call, as the session stays the same: what was told must be
    // remembered by the session, not by the import. The events are run here so that callers can
    // count messages at once.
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
    // One call is one run of the program: the session starts and ends inside it, and the next
    // finds the same settings and log. The number returned covers the whole log, earlier runs
    // included.
    auto run = [this](const QString &code) {
        TStationSession session(Options);
        TTournamentImport import(session.Tournament(), session.Configuration());
        session.InstallImportHooks(import);
        import.ImportTournament(*ReplyWithAWideCourtID(code));
        QCoreApplication::processEvents();
        return LogTexts(session.LogFileName()).filter(QStringLiteral("Import notice: ")).size();
    };
    // QSettings takes a slash in a key as a separator between groups, so this code checks that
    // such a tournament is still recognised after the restart.
    EXPECT_EQ(run(QStringLiteral("T/1")), 1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(run(QStringLiteral("T/1")), 1) << "no second line in the log";
    EXPECT_EQ(shown.size(), 1);
    // The count goes from 1 to 2 because the line of the first run is still in the log.
    EXPECT_EQ(run(QStringLiteral("T-3")), 2);
    EXPECT_EQ(shown.size(), 2);
    StationMessages() = TStationMessages();
}

} // namespace

TEST_F(StationSessionTest, TheTournamentLogsRecordsGoToTheDailyLog)
{
    TStationSession session(Options);
    TTournamentLog &log = session.TournamentLog();
    // Both names come from replaceable functions; fixed ones make the text the same on any
    // computer.
    log.ComputerName = [] { return QStringLiteral("DESK-3"); };
    log.UserName = [] { return QStringLiteral("referee"); };
    TDraw *draw = session.Tournament().Draws->Add();
    draw->Name = QStringLiteral("Pool A");
    TMatch *line = session.Tournament().Matches->Add();
    line->ID = 41;
    line->Planning = 3000;
    line->SetDraw(draw);
    log.WriteEntryRemoval(*draw, *line);
    // The record is not held in the tournament log as well: its count stays at zero once the text
    // has gone to the daily log.
    EXPECT_EQ(log.Count(), 0);
    const QStringList texts = LogTexts(session.LogFileName());
    // Looks for an entry equal to the whole heading, where 41 is the match's ID. A missing heading
    // gives -1, so the assertion must stop the test before at + 1 is used as a position.
    const qsizetype at = texts.indexOf(QStringLiteral("Tournament log 4/10 (41):"));
    ASSERT_GE(at, 0) << texts.join(QLatin1Char('\n')).toStdString();
    // The five lines must follow the heading directly and in this order, with the two replaced
    // names and the draw's own name filled in.
    EXPECT_EQ(texts.mid(at + 1, 5), (QStringList{"  COMPUTER: DESK-3", "  USER: referee",
                                                 "  Delete player/link from draw", "  Draw:Pool A", "  Line:0"}));
}
