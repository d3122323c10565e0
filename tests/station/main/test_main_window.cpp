// The main window's life cycle: what exists after its creation (the daily
// log's first line, the listening server, the sender, the judo match, the
// flags), what its close and destruction leave behind, and the question
// at close while changes are still queued.
#include "hostlink/sender_test_util.h"
#include "station/log_texts.h"

#include "common/program_folder.h"
#include "hostlink/send_journal.h"
#include "hostlink/send_thread.h"
#include "hostlink/wire/fxmc_base.h"
#include "hostlink/wire/fxmc_xml.h"
#include "judo/contest/judo_match.h"
#include "model/draws/match.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "platform/program_helpers.h"
#include "reports/core/report_picture.h"
#include "state/configuration.h"
#include "state/tournament_notifier.h"
#include "station/controls/dravo_combo_box.h"
#include "station/main/main_window.h"
#include "station/session/station_session.h"
#include "station/station_run.h"
#include "views/common/messages.h"
#include "views/draws/data/highlight_colors.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHostAddress>
#include <QImage>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A PING to the station's listening server from a client of our own; the
// reply's result code.
int Ping(int port, const QString &password)
{
    // Each call makes its own client, so no state carries over from one ping to the next. The
    // result of SendXml is not looked at: the callers judge only the result code found in the
    // reply.
    TFXMCBase client;
    client.SetServerName(QStringLiteral("127.0.0.1"));
    client.SetServerPort(port);
    client.SetTimeout(3000);
    TFXMCXml request(QStringLiteral("PING"), password, QString());
    TFXMCXml reply;
    client.SendXml(request, reply);
    return ReplyResultCode(reply);
}

// One station run per test, kept in a temporary folder. A test changes Options first and then
// calls Create(), which hands them to the run. Station is declared after Folder, WakeUp and
// Options, so it is destroyed before them.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        // Port 0 lets the system pick a free port, so test programs running side by side do not
        // collide. The real number is asked from ListeningPort() once the run has started.
        Options.LocalPort = 0;
        Options.ServerPort = 1; // nothing is sent to the host in these tests
        PutStationFilesIn(Options, Folder);
        Options.ProgramFolder = QStringLiteral(FX_PROGRAM_DIR);
        // The fixture keeps its own share of the wake-up, so a test can ask it whether the sender
        // has started.
        Options.SenderWakeUp = WakeUp;
        // The hook records and answers at once, so no dialog waits for an operator. It captures
        // the fixture, not the value of Answer, so a test can change the answer between two
        // closes.
        StationMessages().AskYesNo = [this](TMsgDlgType type, const QString &text) {
            Questions << text;
            QuestionTypes.push_back(type);
            return Answer;
        };
        StationMessages().ShowMessage = [this](TMsgDlgType, const QString &text) { Messages << text; };
    }
    void TearDown() override
    {
        // Stop comes first, so that a question or message raised while stopping still reaches the
        // recorders. The hooks are then replaced, because they point into this fixture, which is
        // about to be destroyed.
        Station.Stop();
        StationMessages() = TStationMessages();
    }

    // Options are read at this call; a change made to them afterwards does not belong to the run.
    TfrmMain &Create() { return Station.Start(Options); }

    QTemporaryDir Folder;
    std::shared_ptr<sender_test::TSteppedWakeUp> WakeUp = std::make_shared<sender_test::TSteppedWakeUp>();
    TStationOptions Options;
    TStationRun Station;
    QStringList Questions;
    std::vector<TMsgDlgType> QuestionTypes;
    QStringList Messages;
    // By default a question is answered with yes, so a close goes through unless a test says
    // otherwise.
    bool Answer = true;
};

// Follows one run from creation to stop. The order matters: the log name and the port are taken
// while the run lives and used again after Stop to see what is left.
TEST_F(MainWindowTest, CreationMakesTheRunsObjectsAndDestructionFreesThem)
{
    TfrmMain &window = Create();
    const QString log = window.LogFileName();
    EXPECT_TRUE(log.startsWith(Options.LogFolder + QLatin1Char('/')));
    EXPECT_TRUE(log.endsWith(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log")));
    EXPECT_EQ(LogTexts(log), QStringList{QStringLiteral("Fixtra Network Started")});

    // The folder was given without a slash at its end and is expected back with one.
    EXPECT_EQ(ProgramFolder(), QStringLiteral(FX_PROGRAM_DIR "/"));
    ASSERT_NE(CurrentTournament, nullptr);
    EXPECT_EQ(CurrentTournament->Matches->Count(), 0);
    // Compares pointers: the notifier must follow the very object that the global points to, not
    // an equal one.
    EXPECT_EQ(window.Notifier().Tournament(), CurrentTournament);

    // The listening server answers; before a login every request is refused
    // with result 3, after it a PING with the password is answered with 1.
    EXPECT_TRUE(Station.HostLink().Enabled());
    // This is the host's port from Options, which the sender side uses; the port the station
    // itself listens on is ListeningPort() below.
    EXPECT_EQ(Station.HostLink().ServerPort(), 1);
    EXPECT_EQ(Station.HostLink().Timeout(), 3000);
    const int port = Station.HostLink().ListeningPort();
    ASSERT_GT(port, 0);
    EXPECT_EQ(Ping(port, QString()), 3);
    EXPECT_EQ(Ping(port, QStringLiteral("secret")), 3);
    // Setting the password here takes the place of a login. The server is already running and must
    // apply it to the next request without a restart.
    Station.HostLink().SetPassword(QStringLiteral("secret"));
    EXPECT_EQ(Ping(port, QStringLiteral("secret")), 1);
    EXPECT_EQ(Ping(port, QStringLiteral("other")), 3);

    // The sender runs and reaches its first pause.
    EXPECT_TRUE(Station.SendThread().isRunning());
    EXPECT_TRUE(WakeUp->Started());

    // The judo match exists with its five events taken.
    TJudoMatch *judo = window.CurrentJudoMatch();
    ASSERT_NE(judo, nullptr);
    // An event tests true only when a handler is assigned, so a single one left unset fails the
    // whole check.
    EXPECT_TRUE(judo->OnPaintScoreBoard && judo->OnToggleMatchClock && judo->OnPlaySound && judo->OnNewMatch &&
                judo->OnRefreshTournament);
    EXPECT_EQ(window.ScoreboardMonitor(), nullptr);

    // The Matches page is shown.
    EXPECT_EQ(window.CurrentPage(), TfrmMain::PageMatches);
    EXPECT_EQ(window.PageStack()->currentWidget(), &window.MatchesPage());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Fixtra Network"));

    // TearDown calls Stop again after this, so a second call on a stopped run has to be harmless.
    Station.Stop();
    EXPECT_EQ(LogTexts(log),
              QStringList({QStringLiteral("Fixtra Network Started"), QStringLiteral("Fixtra Network Stopped")}));
    EXPECT_EQ(CurrentTournament, nullptr);
    // The server is gone with the host link.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // A refused connection ends the check at once. Should another program have taken the freed
    // port meanwhile, the check still passes unless that program also sends something unasked
    // within a second.
    EXPECT_FALSE(socket.waitForConnected(1000) && socket.waitForReadyRead(1000));
    // The settings were saved.
    EXPECT_TRUE(QFile::exists(Options.SettingsFile));
    EXPECT_TRUE(Questions.isEmpty());
}

TEST_F(MainWindowTest, BeforeTheFirstLoginTheFiltersOfferAllAndTheTitleNamesTheProgramOnce)
{
    // The application name belongs to the whole process, so it is remembered here and put back at
    // the end.
    const QString name = QCoreApplication::applicationName();
    NameStationProgram();
    TfrmMain &window = Create();
    for (TDravoComboBoxEx *filter : {window.MatchesPage().LocationCombo(), window.MatchesPage().CourtCombo()}) {
        EXPECT_EQ(filter->count(), 1);
        EXPECT_EQ(filter->currentText(), QStringLiteral("<All>"));
    }
    // Messages carry the program's title; the window system is given no
    // display name to add to the window's own title.
    EXPECT_EQ(GetApplicationTitle(), QStringLiteral("Fixtra Network"));
    // Qt returns the application name when no display name was set, so equality shows that none
    // was. On some platforms Qt adds a display name to each window title, and the program would
    // then be named twice.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    // As an import ends: the window rebuilds its caption.
    Station.Session->Notifier().BeginReset();
    CurrentTournament->TournamentInformations->Init();
    ASSERT_NE(CurrentTournament->TournamentInformation, nullptr);
    // The name has to be in place before EndReset, since the caption is built when the reset ends.
    CurrentTournament->TournamentInformation->TournamentName = QStringLiteral("Kustermeer Open");
    Station.Session->Notifier().EndReset();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Fixtra Network - Kustermeer Open"));
    // Title and name outlive the fixture, so they are put back for the tests that run later in the
    // same process.
    SetApplicationTitle(QString());
    QCoreApplication::setApplicationName(name);
}

TEST_F(MainWindowTest, TwoRunsOfADayAppendToOneLog)
{
    // The file name holds only the day, so both runs write to the same file. The second must add
    // to it: two runs with two lines each give four lines, and a run that started the file afresh
    // would leave two.
    QString log;
    for (int run = 0; run < 2; ++run) {
        log = Create().LogFileName();
        Station.Stop();
    }
    EXPECT_EQ(LogTexts(log),
              QStringList({QStringLiteral("Fixtra Network Started"), QStringLiteral("Fixtra Network Stopped"),
                           QStringLiteral("Fixtra Network Started"), QStringLiteral("Fixtra Network Stopped")}));
}

TEST_F(MainWindowTest, FlagsAndHighlightSwatches)
{
    TfrmMain &window = Create();
    // "flags.bmp" of the program's archive, cut into 21 x 14 pictures.
    QImage strip;
    LoadGraphicFromDataFile(strip, QStringLiteral("flags.bmp"));
    ASSERT_FALSE(strip.isNull());
    EXPECT_EQ(window.FlagImages().Size(), QSize(21, 14));
    // Whole division: a strip 210 wide gives 10 flags, and one 225 wide also gives 10, with the
    // last 15 columns left out.
    EXPECT_EQ(window.FlagImages().Count(), strip.width() / 21);
    EXPECT_GT(window.FlagImages().Count(), 0);

    // Six swatches at HighlightImageBase, each filled with its colour.
    ASSERT_EQ(window.SmallImages().Count(), window.HighlightImageBase() + 6);
    for (int code = 1; code <= 6; ++code) {
        const QImage swatch = window.SmallImages().Image(window.HighlightImageBase() + code - 1).toImage();
        ASSERT_EQ(swatch.size(), QSize(16, 16));
        const TColor c = HighlightColor(code);
        // TColor keeps red in its lowest byte, then green, then blue. Code 1 is 0x38D8FF, which
        // gives red 255, green 216 and blue 56; reading it the other way round would swap red and
        // blue.
        const QColor expected(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        // Two opposite corners and the middle show that the colour reaches the edges, with no
        // border left around it.
        for (const QPoint at : {QPoint(0, 0), QPoint(8, 8), QPoint(15, 15)})
            EXPECT_EQ(swatch.pixelColor(at), expected) << code;
    }
}

TEST_F(MainWindowTest, MissingArchiveLeavesTheFlagsEmpty)
{
    // The temporary folder holds no archive, so reading the flags fails. The rest of the creation
    // must still be carried out, as the last two checks show.
    Options.ProgramFolder = Folder.path();
    TfrmMain &window = Create();
    EXPECT_EQ(window.FlagImages().Count(), 0);
    // Looking at the last line also shows that nothing else was logged after the failure.
    EXPECT_TRUE(LogTexts(window.LogFileName()).last().startsWith(QStringLiteral("flags.bmp could not be read: ")));
    EXPECT_TRUE(Station.SendThread().isRunning());
    EXPECT_NE(window.CurrentJudoMatch(), nullptr);
}

TEST_F(MainWindowTest, ATakenPortIsLoggedAndTheRestStarts)
{
    // This server lives until the end of the test and so keeps the port occupied during the whole
    // creation. It listens on a port the system chose, which is then given to the station.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::Any));
    Options.LocalPort = taken.serverPort();
    TfrmMain &window = Create();
    // Only the listening side is off. The sender does not depend on it and runs all the same.
    EXPECT_FALSE(Station.HostLink().Enabled());
    EXPECT_TRUE(LogTexts(window.LogFileName())
                    .contains(QStringLiteral("Listening port %1 could not be opened").arg(Options.LocalPort)));
    EXPECT_TRUE(Station.SendThread().isRunning());
}

TEST_F(MainWindowTest, CloseClearsTheModelAfterTheSenderStopped)
{
    TfrmMain &window = Create();
    ASSERT_TRUE(WakeUp->Started());
    // The match is added but not saved, so nothing is queued and the close has nothing to ask
    // about.
    TMatch *match = CurrentTournament->Matches->Add();
    match->ID = 7;
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(Questions.isEmpty());
    EXPECT_TRUE(Station.SendThread().isFinished());
    // After a close the tournament object still exists and only its content is gone; it is Stop
    // that sets CurrentTournament to null.
    EXPECT_EQ(CurrentTournament->Matches->Count(), 0);
}

TEST_F(MainWindowTest, QueuedChangesAtCloseAreCountedInRecordsAndAskedAbout)
{
    // Records and saves differ so that the two counts cannot be confused. Three records saved
    // twice queue 6 changes, yet the question must say 3; one record saved three times must read
    // "1 change", in the singular.
    struct TCase {
        int Records;
        int SavesEach;
        // The open tournament's journal keeps them.
        bool Journal;
        // What the operator answers, and therefore also what close() has to return.
        bool Answer;
        QString Question;
    };
    const TCase cases[] = {
        {1, 3, false, false,
         QStringLiteral("1 change has not been delivered to Fixtra yet. It cannot be written to the send journal "
                        "and will be lost. Quit anyway?")},
        {3, 2, true, true,
         QStringLiteral("3 changes have not been delivered to Fixtra yet. They are kept and sent at the next login "
                        "to this tournament. Quit anyway?")},
        {2, 1, true, false,
         QStringLiteral("2 changes have not been delivered to Fixtra yet. They are kept and sent at the next login "
                        "to this tournament. Quit anyway?")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Records);
        // Each case is a run of its own with a new wake-up; with the old one, Started() could
        // still speak for the sender of the case before.
        WakeUp = std::make_shared<sender_test::TSteppedWakeUp>();
        Options.SenderWakeUp = WakeUp;
        // The recorders belong to the fixture and outlast a run, so they are emptied for each
        // case.
        Questions.clear();
        QuestionTypes.clear();
        Answer = c.Answer;
        TfrmMain &window = Create();
        ASSERT_TRUE(WakeUp->Started());
        // Set before the saves, which are what the journal is to hold. Each case uses its own key,
        // here T3 or T2, because the cases share one folder and must not count each other's
        // records.
        if (c.Journal)
            Station.Session->SendJournals().SetTournament(QStringLiteral("T%1").arg(c.Records));
        for (int r = 0; r < c.Records; ++r) {
            TMatch *match = CurrentTournament->Matches->Add();
            // Different IDs make these separate records: three of them get 7, 8 and 9.
            match->ID = 7 + r;
            for (int i = 0; i < c.SavesEach; ++i)
                match->Save();
        }
        const int queued = c.Records * c.SavesEach;
        // The sender is running, but every save must still be waiting here, or the question at
        // close would be about fewer changes.
        ASSERT_EQ(Station.SendThread().QueuedCount(), queued);
        EXPECT_EQ(window.close(), c.Answer);
        EXPECT_EQ(Questions, QStringList{c.Question}) << qPrintable(Questions.join(u'|'));
        // Stops the test before the index below if no question was asked.
        ASSERT_EQ(QuestionTypes.size(), 1u);
        EXPECT_EQ(QuestionTypes[0], TMsgDlgType::mtWarning);
        if (c.Answer) {
            // Stopped, emptied, then the model cleared; the journal keeps them.
            EXPECT_TRUE(Station.SendThread().isFinished());
            EXPECT_EQ(Station.SendThread().QueuedCount(), 0);
            EXPECT_EQ(CurrentTournament->Matches->Count(), 0);
            // The journal holds one entry per record, not one per save: 6 queued changes leave 3
            // entries.
            EXPECT_EQ(Station.Session->SendJournals().Journal(QStringLiteral("T%1").arg(c.Records)).Count(), c.Records);
        } else {
            // Nothing changed: the sender goes on and the changes stay queued.
            EXPECT_TRUE(Station.SendThread().isRunning());
            EXPECT_EQ(Station.SendThread().QueuedCount(), queued);
            EXPECT_EQ(CurrentTournament->Matches->Count(), c.Records);
        }
        // In two of the three cases the close was refused and changes are still queued. Stop has
        // to end the run even so, and the log must still get its last line.
        Station.Stop();
        EXPECT_EQ(LogTexts(Options.LogFolder + QLatin1Char('/') +
                           QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log"))
                      .last(),
                  QStringLiteral("Fixtra Network Stopped"));
    }
}

// The tournament's event was taken when the run was created. Calling it makes the notifier emit
// its signal, which reaches both the test's own listener and the Matches page. All of this happens
// within the call, so both pointers can be checked right after it.
TEST_F(MainWindowTest, TheNotifierForwardsMatchProperties)
{
    TfrmMain &window = Create();
    TMatch *opened = nullptr;
    // Replaces the real dialog, which would otherwise open in the test.
    window.MatchesPage().OpenMatchDialog = [&](TMatch *m) { opened = m; };
    TMatch *asked = nullptr;
    QObject::connect(&window.Notifier(), &TTournamentNotifier::MatchProperties, [&](TMatch *m) { asked = m; });
    TMatch *match = CurrentTournament->Matches->Add();
    ASSERT_TRUE(CurrentTournament->OnMatchProperties);
    CurrentTournament->OnMatchProperties(match);
    EXPECT_EQ(asked, match);
    EXPECT_EQ(opened, match);
}

// Names in Japanese and Chinese need a font that has their characters
// (setup installs one), or every list shows them as boxes.
TEST(StationFonts, JapaneseAndChineseNamesHaveAFont)
{
    for (QFontDatabase::WritingSystem system : {QFontDatabase::Japanese, QFontDatabase::SimplifiedChinese}) {
        // One suitable family per writing system is enough. Being listed for the system does not
        // count by itself: the font must really contain the sample character.
        bool found = false;
        for (const QString &family : QFontDatabase::families(system))
            if (QFontMetrics(QFont(family)).inFontUcs4(system == QFontDatabase::Japanese ? 0x5C71 : 0x738B))
                found = true;
        EXPECT_TRUE(found) << int(system);
    }
}

TEST(HighlightColor, CodesAndTheirDarkerShades)
{
    // Worked for code 1, 0x38D8FF: the channels 56, 216 and 255 become 36.4, 140.4 and 165.75,
    // rounded to 36, 140 and 166, which is 0x248CA6. Codes outside 1 to 6 give 0 in both shades.
    struct TCase {
        int Code;
        TColor Plain, Darker;
    };
    // Darker: each channel × 0.65, halves to even (230 → 149.5 → 150).
    const TCase cases[] = {
        {1, 0x38D8FF, 0x248CA6},
        {2, 0xAB79FF, 0x6F4FA6},
        {3, 0x4BADFB, 0x3170A3},
        {4, 0xE6AC1D, 0x967013},
        {5, 0xB8E15C, 0x78923C},
        {6, 0xFF6BC5, 0xA64680},
        {0, 0, 0},
        {7, 0, 0},
    };
    for (const TCase &c : cases) {
        EXPECT_EQ(HighlightColor(c.Code), c.Plain) << c.Code;
        EXPECT_EQ(HighlightColor(c.Code, true), c.Darker) << c.Code;
    }
}

} // namespace

namespace {

// LoadFromHostName returns false for a refused name and for a missing picture alike, so only the
// log tells them apart. Three rounds with two refused names make six refusals but just two lines.
TEST_F(MainWindowTest, APictureTheHostNamesWithAFolderIsLoggedOnceByName)
{
    TfrmMain &window = Create();
    const QString log = window.LogFileName();
    TReportPicture picture;
    // Each page of each report asks again: one line a name.
    for (int page = 0; page < 3; ++page) {
        EXPECT_FALSE(picture.LoadFromHostName(QStringLiteral("C:\\logos\\club.png")));
        EXPECT_FALSE(picture.LoadFromHostName(QStringLiteral("../banner.png")));
        // A plain name that is missing, and none at all, are no refusals.
        EXPECT_FALSE(picture.LoadFromHostName(QStringLiteral("missing-logo.png")));
        EXPECT_FALSE(picture.LoadFromHostName(QStringLiteral("  ")));
    }
    // Comparing the whole list also proves that the missing and the blank name logged nothing.
    EXPECT_EQ(LogTexts(log), QStringList({QStringLiteral("Fixtra Network Started"),
                                          RefusedHostPictureLogText(QStringLiteral("C:\\logos\\club.png")),
                                          RefusedHostPictureLogText(QStringLiteral("../banner.png"))}));
    EXPECT_TRUE(LogTexts(log)[1].contains(QStringLiteral("\"C:\\logos\\club.png\" not printed")));
    Station.Stop();
    // No session, nobody to tell.
    EXPECT_FALSE(picture.LoadFromHostName(QStringLiteral("C:\\logos\\club.png")));
    // The four lines are the start, the two refusals and the stop; the call after Stop added none.
    EXPECT_EQ(LogTexts(log).size(), 4);
}

} // namespace
