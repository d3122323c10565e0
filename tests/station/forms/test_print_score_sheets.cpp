// The score sheets dialog: its days, lists and defaults, the filters of
// the selection (completed, times of day, unknown sides, printed, event,
// location) and its order, the refusal of a bad time and of a sport
// without a sheet; and, against fixtra-host on 127.0.0.1, a print from the
// preview to a PDF printer that marks exactly the printed matches, each
// reaching the host once, while a preview marks nothing; a print left
// waiting on a printer that stopped or keeps failing marks and sends
// nothing; one still printing when the desk goes on, or left on a printer
// that stopped or does not answer, marks and sends its sheets once when it
// prints after all, and one unfinished at the close is named in the daily
// log.

#include "hostlink/hostlink_test_util.h"
#include "station/station_fixture.h"
#include "support/print_server.h"

#include "common/datetime.h"
#include "common/program_folder.h"
#include "hostlink/send_thread.h"
#include "hostlink/wire/fxmc_base.h"
#include "model/base/date_texts.h"
#include "model/competition/entry.h"
#include "model/draws/match_list.h"
#include "model/schedule/tournament_day.h"
#include "model/vocabulary/sports.h"
#include "platform/program_helpers.h"
#include "reports/core/report.h"
#include "reports/core/report_preview.h"
#include "reports/followed_jobs.h"
#include "reports/print_jobs.h"
#include "reports/printer_helpers.h"
#include "state/configuration.h"
#include "station/controls/dravo_combo_box.h"
#include "station/controls/notice_balloon.h"
#include "station/forms/print_score_sheets.h"
#include "station/host/host_status.h"
#include "station/log_texts.h"
#include "station/main/main_window.h"
#include "station/modal_poll.h"
#include "station/pages/match_columns.h"
#include "station/pages/match_list_model.h"
#include "station/pages/match_list_view.h"
#include "station/pages/matches_page.h"
#include "station/reports/report_launcher.h"
#include "station/station_run.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "tools/sample-tournament/tournament_document.h"
#include "views/common/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>

namespace {

class PrintScoreSheetsTest : public StationTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Folder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Folder.path());
        StationMessages().ShowMessage = [this](TMsgDlgType, const QString &text) { Messages << text; };
        CurrentTournament = &T;
        T.Sport = SportBadminton;
        T.ScoreSheetInfo = 1;
        Day = T.TournamentDays->Add();
        Day->Date = EncodeDate(2024, 3, 3);
        Hall = NewLocation(1, QStringLiteral("Hall"));
        Annex = NewLocation(2, QStringLiteral("Annex"));
        Court1 = NewCourt(1, QStringLiteral("1"), Hall);
        Court2 = NewCourt(2, QStringLiteral("2"), Annex);
        Singles = NewEvent(1, QStringLiteral("MS"));
        Doubles = NewEvent(2, QStringLiteral("MD"), 2);
        SinglesDraw = NewDraw(1, QStringLiteral("MS Main"), Singles);
        DoublesDraw = NewDraw(2, QStringLiteral("MD Main"), Doubles);
    }
    void TearDown() override
    {
        StationMessages() = TStationMessages();
        CurrentTournament = nullptr;
    }
    // A match of the day at hh:mm with both sides known.
    TMatch *DayMatch(int id, TDraw *draw, int hour, int minute, TCourt *court = nullptr)
    {
        TMatch *m = NewMatch(id, draw);
        m->Source1->SetEntry(T.Entries->Add());
        m->Source2->SetEntry(T.Entries->Add());
        m->Source1->Entry()->SetPlayer1(NewPlayer(id * 10 + 1, QStringLiteral("A"), QStringLiteral("Side%1").arg(id)));
        m->Source2->Entry()->SetPlayer1(NewPlayer(id * 10 + 2, QStringLiteral("B"), QStringLiteral("Side%1").arg(id)));
        m->matchNr = id;
        m->SetPlayTime(Day->Date + EncodeTime(hour, minute));
        m->SetCourt(court);
        return m;
    }
    std::vector<int> Selected(TfrmPrintScoreSheets &dialog)
    {
        TMatchList list;
        std::vector<int> ids;
        if (dialog.SelectMatches(list))
            for (TMatch *m : list)
                ids.push_back(m->ID);
        return ids;
    }
    void SelectDay(TfrmPrintScoreSheets &dialog)
    {
        dialog.lvDay->setCurrentItem(dialog.lvDay->topLevelItem(0));
        dialog.lvDay->topLevelItem(0)->setSelected(true);
    }

    QTemporaryDir Folder;
    QStringList Messages;
    // The settings the station hands the dialog's score sheets.
    TConfiguration Settings;
    TTournamentDay *Day = nullptr;
    TLocation *Hall = nullptr;
    TLocation *Annex = nullptr;
    TCourt *Court1 = nullptr;
    TCourt *Court2 = nullptr;
    TEvent *Singles = nullptr;
    TEvent *Doubles = nullptr;
    TDraw *SinglesDraw = nullptr;
    TDraw *DoublesDraw = nullptr;
};

} // namespace

TEST_F(PrintScoreSheetsTest, OpensWithTheDaysListsAndDefaults)
{
    TTournamentDay *today = T.TournamentDays->Add();
    today->Date = DateOf(Today());
    T.Organization = 17;
    T.ScoreSheetInfo = 2;
    TfrmPrintScoreSheets dialog(nullptr, T, Settings, ProgramFolder());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Scoresheets"));
    ASSERT_EQ(dialog.lvDay->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.lvDay->currentItem(), dialog.lvDay->topLevelItem(1));
    EXPECT_EQ(dialog.lvDay->topLevelItem(0)->text(0), FormatDayDate(Day->Date));
    EXPECT_EQ(dialog.Time1->text(), QStringLiteral("00:00"));
    EXPECT_EQ(dialog.Time2->text(), QStringLiteral("23:59"));
    EXPECT_TRUE(dialog.chkSkipUnknown->isChecked());
    EXPECT_TRUE(dialog.chkSkipPrinted->isChecked());
    EXPECT_EQ(dialog.cbOrder->itemText(1), QStringLiteral("Court"));
    EXPECT_EQ(dialog.cbShow->itemText(2), QStringLiteral("County"));
    EXPECT_EQ(dialog.cbShow->currentText(), QStringLiteral("County"));
    EXPECT_EQ(dialog.cbEvent->itemText(0), QStringLiteral("<All>"));
    EXPECT_EQ(dialog.cbEvent->count(), 3);
    EXPECT_EQ(dialog.cbLocation->currentText(), QStringLiteral("<All>"));
    EXPECT_EQ(dialog.cbLocation->count(), 3);

    T.Organization = 0;
    T.ScoreSheetInfo = 2;
    TfrmPrintScoreSheets other(nullptr, T, Settings, ProgramFolder());
    EXPECT_EQ(other.cbShow->itemText(2), QStringLiteral("State"));
    EXPECT_EQ(other.cbShow->currentIndex(), -1);
    T.Sport = SportTableTennis;
    TfrmPrintScoreSheets tables(nullptr, T, Settings, ProgramFolder());
    EXPECT_EQ(tables.cbOrder->itemText(1), QStringLiteral("Table"));
}

TEST_F(PrintScoreSheetsTest, FiltersTheDaysMatchesAndOrdersThem)
{
    TMatch *early = DayMatch(101, SinglesDraw, 0, 0, Court2);
    TMatch *nine = DayMatch(102, SinglesDraw, 9, 0, Court1);
    TMatch *late = DayMatch(103, DoublesDraw, 23, 59, Court2);
    TMatch *done = DayMatch(104, SinglesDraw, 10, 0, Court1);
    done->SetWinner(1);
    TMatch *printed = DayMatch(105, SinglesDraw, 11, 0, Court1);
    printed->ScoreSheetPrinted = true;
    TMatch *unknown = DayMatch(106, DoublesDraw, 12, 0, Court1);
    unknown->Source2->ClearEntry();
    TMatch *otherDay = DayMatch(107, SinglesDraw, 12, 0, Court1);
    otherDay->SetPlayTime(Day->Date + 1 + EncodeTime(12, 0));
    T.ClassifyAllMatches();
    // The host may schedule a match whose second side is still open.
    if (!T.ScheduledMatches.Contains(unknown))
        T.ScheduledMatches.Add(unknown);

    // In time order, a match without a time of day last.
    TfrmPrintScoreSheets dialog(nullptr, T, Settings, ProgramFolder());
    SelectDay(dialog);
    EXPECT_EQ(Selected(dialog), (std::vector<int>{nine->ID, late->ID, early->ID}));
    const struct {
        const char *Name;
        std::function<void(TfrmPrintScoreSheets &)> Set;
        std::vector<int> Ids;
    } cases[] = {
        {"from 00:01", [](TfrmPrintScoreSheets &d) { d.Time1->setText(QStringLiteral("00:01")); }, {102, 103}},
        {"to 23:58", [](TfrmPrintScoreSheets &d) { d.Time2->setText(QStringLiteral("23:58")); }, {102, 101}},
        {"printed kept", [](TfrmPrintScoreSheets &d) { d.chkSkipPrinted->setChecked(false); }, {102, 105, 103, 101}},
        {"unknown kept", [](TfrmPrintScoreSheets &d) { d.chkSkipUnknown->setChecked(false); }, {102, 106, 103, 101}},
        {"event", [](TfrmPrintScoreSheets &d) { d.cbEvent->setCurrentIndex(1); }, {102, 101}},
        {"location",
         [](TfrmPrintScoreSheets &d) {
             d.cbLocation->setCurrentIndex(d.cbLocation->findText(QStringLiteral("Annex")));
         },
         {103, 101}},
        {"event and location",
         [](TfrmPrintScoreSheets &d) {
             d.cbEvent->setCurrentIndex(1);
             d.cbLocation->setCurrentIndex(d.cbLocation->findText(QStringLiteral("Hall")));
         },
         {102}},
        {"by court", [](TfrmPrintScoreSheets &d) { d.cbOrder->setCurrentIndex(1); }, {102, 103, 101}},
    };
    for (const auto &c : cases) {
        TfrmPrintScoreSheets d(nullptr, T, Settings, ProgramFolder());
        SelectDay(d);
        c.Set(d);
        EXPECT_EQ(Selected(d), c.Ids) << c.Name;
    }
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(PrintScoreSheetsTest, ABadTimeOrNoDayStopsTheSelection)
{
    DayMatch(101, SinglesDraw, 9, 0);
    T.ClassifyAllMatches();
    TfrmPrintScoreSheets dialog(nullptr, T, Settings, ProgramFolder());
    int previews = 0;
    dialog.ShowPreview = [&previews](TReport &) { ++previews; };
    dialog.Button1Click();
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(Messages.isEmpty());
    SelectDay(dialog);
    dialog.Time1->setText(QStringLiteral("25:00"));
    dialog.Button1Click();
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Not a valid time")});
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(dialog.Button1->isEnabled());
    dialog.Time1->setText(QStringLiteral("08:00"));
    dialog.Button1Click();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PrintScoreSheetsTest, ASportWithoutASheetIsRefusedByName)
{
    T.Sport = SportJudo;
    DayMatch(101, SinglesDraw, 9, 0);
    T.ClassifyAllMatches();
    TfrmPrintScoreSheets dialog(nullptr, T, Settings, ProgramFolder());
    SelectDay(dialog);
    int previews = 0;
    dialog.ShowPreview = [&previews](TReport &) { ++previews; };
    dialog.Button1Click();
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("There is no score sheet for judo.")});
    Messages.clear();
    ShowPrintScoreSheets(nullptr, T, Settings, ProgramFolder());
    EXPECT_EQ(Messages, QStringList{QStringLiteral("There is no score sheet for judo.")});
}

TEST(ScoreSheetTimes, ParseHoursAndMinutes)
{
    const struct {
        const char *Text;
        bool Ok;
        int Hour, Minute;
    } cases[] = {{"00:00", true, 0, 0},  {"23:59", true, 23, 59}, {"8:05", true, 8, 5}, {"24:00", false, 0, 0},
                 {"12:60", false, 0, 0}, {"12:5", false, 0, 0},   {":", false, 0, 0},   {"", false, 0, 0}};
    for (const auto &c : cases) {
        double time = -1;
        EXPECT_EQ(ParseScoreSheetTime(QString::fromLatin1(c.Text), time), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_DOUBLE_EQ(time, EncodeTime(c.Hour, c.Minute)) << c.Text;
        }
    }
}

namespace {

using hostlink_test::THostProcess;

// A badminton sample with ACount (three unless said) matches of its first
// day put half an hour apart from 10:00; their IDs.
struct TSheetDay {
    QByteArray Document;
    std::vector<int> Ids;
};

TSheetDay MakeSheetDay(size_t ACount = 3)
{
    TSheetDay day;
    TTournament t;
    TTournament *previous = CurrentTournament;
    CurrentTournament = &t;
    TSampleOptions options;
    options.Players = 40;
    BuildBadmintonSample(t, options);
    for (TCourt *c : *t.Courts)
        c->Match = nullptr;
    std::vector<TMatch *> waiting;
    for (TMatch *m : *t.Matches)
        if (m->IsMatch()) {
            m->SetPlayTime(0);
            m->SetCourt(nullptr);
            m->ScoreSheetPrinted = false;
            if (m->IsPlayable() && m->Winner() == 0 && m->Entry1() && m->Entry2())
                waiting.push_back(m);
        }
    const TDateTime ten = t.TournamentDays->Items(0)->Date + EncodeTime(10, 0);
    for (size_t i = 0; i < waiting.size() && i < ACount; ++i) {
        waiting[i]->SetPlayTime(ten + double(i) * EncodeTime(0, 30));
        day.Ids.push_back(waiting[i]->ID);
    }
    day.Document = WriteTournamentDocument(t, {SampleTournamentCode(TSampleSport::Badminton, options)});
    CurrentTournament = previous;
    return day;
}

class ScoreSheetsHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Folder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Folder.path());
        StationMessages().ShowMessage = [this](TMsgDlgType, const QString &text) { Messages << text; };
        StationMessages().AskYesNo = [](TMsgDlgType, const QString &) { return true; };
    }
    void TearDown() override
    {
        Station.Stop();
        StationMessages() = TStationMessages();
        PreviewDialogs() = TPreviewDialogs();
    }
    // The station logged in to fixtra-host serving ADay, its journal in
    // JournalFile, everything it received so far read.
    TfrmMain &LogIn(const TSheetDay &ADay)
    {
        const QString documentFile = Folder.filePath(QStringLiteral("badminton-day.xml"));
        QFile file(documentFile);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ADay.Document);
        file.close();
        JournalFile = Folder.filePath(QStringLiteral("journal.jsonl"));
        Host = std::make_unique<THostProcess>(QStringList{QStringLiteral("--password"), QStringLiteral("secret"),
                                                          QStringLiteral("--tournament"), documentFile,
                                                          QStringLiteral("--journal"), JournalFile});
        EXPECT_GT(Host->Port, 0);
        TStationOptions options;
        options.LocalPort = 0;
        options.ServerPort = Host->Port;
        options.Timeout = 5000;
        PutStationFilesIn(options, Folder);
        options.ProgramFolder = QStringLiteral(FX_PROGRAM_DIR);
        TfrmMain &window = Station.Start(options);
        Station.Session->Configuration().FXServer = QStringLiteral("127.0.0.1");
        Station.HostLink().SetPassword(QStringLiteral("secret"));
        window.RequestTournament();
        EXPECT_EQ(Station.Session->Tournament().Sport, SportBadminton);
        Delivered();
        return window;
    }
    // The IDs of the matches the host journaled since the last call, each
    // with the score-sheet flag it received.
    std::vector<std::pair<int, bool>> Delivered()
    {
        EXPECT_TRUE(Station.SendThread().SendQueued(10000));
        EXPECT_EQ(Station.SendThread().QueuedCount(), 0);
        std::vector<std::pair<int, bool>> out;
        QFile file(JournalFile);
        if (!file.open(QIODevice::ReadOnly))
            return out;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (int i = JournalRead; i < lines.size(); ++i) {
            if (lines[i].trimmed().isEmpty())
                continue;
            JournalRead = i + 1;
            const QJsonObject line = QJsonDocument::fromJson(lines[i]).object();
            if (line.value(u"group").toString() != QStringLiteral("Matches"))
                continue;
            const QJsonObject record = line.value(u"record").toObject();
            const QJsonValue flag = record.value(u"ScoreSheetPrinted");
            out.push_back(
                {record.value(u"ID").toInt(),
                 flag.isBool() ? flag.toBool() : (flag.toString() == QStringLiteral("True") || flag.toInt() == 1)});
        }
        return out;
    }

    QTemporaryDir Folder;
    QString JournalFile;
    int JournalRead = 0;
    std::unique_ptr<THostProcess> Host;
    TStationRun Station;
    QStringList Messages;
};

} // namespace

TEST_F(ScoreSheetsHostTest, PrintingFromThePreviewMarksThePrintedMatchesAndEachReachesTheHostOnce)
{
    const TSheetDay day = MakeSheetDay();
    ASSERT_EQ(day.Ids.size(), 3u);
    TfrmMain &window = LogIn(day);
    ASSERT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
    TTournament &t = Station.Session->Tournament();
    ASSERT_EQ(t.Sport, SportBadminton);
    Delivered();

    // The dialog on the first day, printing from its preview: first to a
    // PDF file, which is no print, then to a PDF writer standing in for a
    // printer.
    const QString file = Folder.filePath(QStringLiteral("file.pdf"));
    PreviewDialogs().AskPrinter = [&file](QWidget *, QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    };
    const QString pdf = Folder.filePath(QStringLiteral("sheets.pdf"));
    std::unique_ptr<QPdfWriter> standIn;
    const auto runDialog = [&](bool APrint) {
        TfrmPrintScoreSheets dialog(&window, t, Station.Session->Configuration(), Station.Session->ProgramFolder());
        dialog.lvDay->setCurrentItem(dialog.lvDay->topLevelItem(0));
        dialog.lvDay->topLevelItem(0)->setSelected(true);
        int pages = 0;
        dialog.ShowPreview = [&pages, APrint](TReport &report) {
            TQRDravoPreview preview(report);
            preview.Prepare();
            pages = preview.PageCount();
            if (APrint)
                preview.PrintReport();
        };
        dialog.Button1Click();
        return pages;
    };

    // A preview alone marks nothing.
    EXPECT_EQ(runDialog(false), 3);
    for (int id : day.Ids)
        EXPECT_FALSE(t.Matches->ItemByID(id)->ScoreSheetPrinted) << id;
    EXPECT_TRUE(Delivered().empty());

    // A print to a file marks nothing.
    EXPECT_EQ(runDialog(true), 3);
    EXPECT_GT(QFile(file).size(), 0);
    for (int id : day.Ids)
        EXPECT_FALSE(t.Matches->ItemByID(id)->ScoreSheetPrinted) << id;
    EXPECT_TRUE(Delivered().empty());

    // The print marks the three, each sent once with its flag.
    PreviewDialogs().PrinterDevice = [&standIn, &pdf](QPrinter &) -> QPagedPaintDevice * {
        standIn = std::make_unique<QPdfWriter>(pdf);
        return standIn.get();
    };
    EXPECT_EQ(runDialog(true), 3);
    standIn.reset();
    EXPECT_GT(QFile(pdf).size(), 0);
    for (int id : day.Ids)
        EXPECT_TRUE(t.Matches->ItemByID(id)->ScoreSheetPrinted) << id;
    std::map<int, int> sent;
    for (const auto &[id, flag] : Delivered()) {
        ++sent[id];
        EXPECT_TRUE(flag) << id;
    }
    EXPECT_EQ(sent, (std::map<int, int>{{day.Ids[0], 1}, {day.Ids[1], 1}, {day.Ids[2], 1}}));

    // Printed sheets are skipped next time: nothing is selected, nothing
    // sent.
    EXPECT_EQ(runDialog(true), 1);
    EXPECT_TRUE(Delivered().empty());
    EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
}

namespace {

// What the match list paints in a row's printed column: the regions the
// list repaints, and the pixels of the cell that are not its background.
class TPaintWatch : public QObject {
public:
    explicit TPaintWatch(QWidget *AWidget) { AWidget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent *>(AEvent)->region();
        return false;
    }
    QRegion Painted;
};

int MarkPixels(TMatchListView &AView, int ARow)
{
    const int column = AView.MatchModel()->ColumnOfTag(mcPrinted);
    const QRect cell = AView.visualRect(AView.model()->index(ARow, column)).adjusted(1, 1, -1, -1);
    const QImage image = AView.viewport()->grab(cell).toImage().convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++colours[image.pixel(x, y)];
    int background = 0;
    for (const auto &[colour, n] : colours)
        background = std::max(background, n);
    return image.width() * image.height() - background;
}

// Each score-sheet print goes through the print service (a private CUPS
// server), against fixtra-host, which keeps no mark: every fetch brings
// the matches back as the host started.
class PrintedMarksTest : public ScoreSheetsHostTest {
protected:
    static void SetUpTestSuite() { StartSuitePrintServer(); }
    static void TearDownTestSuite() { StopSuitePrintServer(); }
    void SetUp() override
    {
        ScoreSheetsHostTest::SetUp();
        ASSERT_TRUE(SuitePrintServerError().isEmpty()) << SuitePrintServerError().toStdString();
    }
    void TearDown() override
    {
        ScoreSheetsHostTest::TearDown();
        PrinterDialogs() = TPrinterDialogs();
        for (const char *queue : {"stopping", "retrying", "slow", "asleep"})
            TPrivatePrintServer::CancelJobs(queue);
        TPrivatePrintServer::ResumePrinter("stopping");
        SuitePrintServer()->HoldSlow();
        SuitePrintServer()->Unmend("stopping");
        SuitePrintServer()->Sleep("asleep");
    }

    // "Score Sheets..." from the window's menu on the first day, all its
    // matches selected and printed from the preview; the pages it held.
    static int PrintTheFirstDaysSheets(TfrmMain &window)
    {
        int pages = 0;
        station_test::OnNextModal(&window, [&](QWidget *modal) {
            auto *dialog = dynamic_cast<TfrmPrintScoreSheets *>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->lvDay->setCurrentItem(dialog->lvDay->topLevelItem(0));
            dialog->lvDay->topLevelItem(0)->setSelected(true);
            dialog->ShowPreview = [&pages](TReport &report) {
                TQRDravoPreview preview(report);
                preview.Prepare();
                pages = preview.PageCount();
                preview.PrintReport();
            };
            dialog->Button1Click();
        });
        window.ReportCommands().actReportScoresheets->trigger();
        QApplication::processEvents();
        return pages;
    }
};

} // namespace

TEST_F(PrintedMarksTest, APrintedMarkShowsAtOnceAndReachesTheHostOnceOverEveryPrintPathAndRefresh)
{
    const TSheetDay day = MakeSheetDay();
    ASSERT_EQ(day.Ids.size(), 3u);
    TfrmMain &window = LogIn(day);
    ASSERT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
    window.resize(1400, 800);
    window.show();
    window.ShowPage(TfrmMain::PageMatches);
    // The print dialog takes the print service's default queue.
    PreviewDialogs().AskPrinter = [](QWidget *, QPrinter &) { return true; };

    // The list that shows the match, with the match selected.
    const auto shown = [&window](int AId) {
        TTournament &t = *CurrentTournament;
        TMatch *match = t.Matches->ItemByID(AId);
        TMatchesPage &page = window.MatchesPage();
        for (int i = 0; match && i < page.ListTabs()->count(); ++i) {
            TMatchListView *view = page.MatchList(i);
            if (view && page.MatchModel(view)->RowOf(match) >= 0) {
                page.ListTabs()->setCurrentIndex(i);
                view->SelectRow(page.MatchModel(view)->RowOf(match));
                QApplication::processEvents();
                return std::make_pair(view, page.MatchModel(view)->RowOf(match));
            }
        }
        return std::make_pair(static_cast<TMatchListView *>(nullptr), -1);
    };
    // One print of the match's sheet: Report > ScoreSheet, or the lists'
    // context menu's ScoreSheet on the row, and the preview's Print, twice;
    // or the print without a preview. A row newly marked is repainted with
    // its mark before anything else happens.
    enum TPath { ReportMenu, ContextMenu, NoPreview };
    const auto print = [&](int AId, TPath APath, const char *AName) {
        SCOPED_TRACE(AName);
        auto [view, row] = shown(AId);
        ASSERT_NE(view, nullptr);
        TPaintWatch watch(view->viewport());
        const int column = view->MatchModel()->ColumnOfTag(mcPrinted);
        const QRect cell = view->visualRect(view->model()->index(row, column));
        const bool marked = CurrentTournament->Matches->ItemByID(AId)->ScoreSheetPrinted;
        if (APath == NoPreview) {
            window.PrintScoreSheet(CurrentTournament->Matches->ItemByID(AId), false);
        } else {
            bool previewed = false;
            const auto answerPreview = [&] {
                station_test::OnNextModal(&window, [&](QWidget *modal) {
                    auto *preview = dynamic_cast<TQRDravoPreview *>(modal);
                    ASSERT_NE(preview, nullptr);
                    previewed = true;
                    preview->PrintReport();
                    preview->PrintReport();
                    preview->close();
                });
            };
            if (APath == ReportMenu) {
                answerPreview();
                window.ReportCommands().actScoreSheet->trigger();
            } else {
                QTimer poll;
                QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
                    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                    if (!menu)
                        return;
                    poll.stop();
                    for (QAction *action : menu->actions())
                        if (action->text() == QStringLiteral("ScoreSheet")) {
                            answerPreview();
                            QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
                        }
                    menu->close();
                });
                poll.start(5);
                QTest::mouseClick(view->viewport(), Qt::RightButton, {},
                                  view->visualRect(view->model()->index(row, 0)).center());
                QElapsedTimer waited;
                waited.start();
                while (!previewed && waited.elapsed() < 60000)
                    QApplication::processEvents(QEventLoop::AllEvents, 20);
            }
            EXPECT_TRUE(previewed);
        }
        QApplication::processEvents();
        EXPECT_TRUE(CurrentTournament->Matches->ItemByID(AId)->ScoreSheetPrinted);
        if (!marked) {
            EXPECT_TRUE(watch.Painted.intersects(cell)) << "the row is repainted at once";
        }
        EXPECT_GT(MarkPixels(*view, row), 20) << "the row shows its printed picture";
    };
    const auto sentMarks = [this] {
        std::map<int, int> sent;
        for (const auto &[id, flag] : Delivered())
            sent[id] += flag ? 1 : 0;
        return sent;
    };

    {
        auto [view, row] = shown(day.Ids[0]);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(MarkPixels(*view, row), 0);
    }
    print(day.Ids[0], ReportMenu, "from the preview");
    EXPECT_EQ(sentMarks(), (std::map<int, int>{{day.Ids[0], 1}}));
    print(day.Ids[0], NoPreview, "without a preview");
    print(day.Ids[0], ContextMenu, "from the context menu");
    EXPECT_TRUE(sentMarks().empty());

    // The host sends the match back unmarked: the mark stays, and no print
    // sends it again, whatever the path.
    window.RequestTournament();
    ASSERT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
    EXPECT_TRUE(CurrentTournament->Matches->ItemByID(day.Ids[0])->ScoreSheetPrinted);
    {
        auto [view, row] = shown(day.Ids[0]);
        ASSERT_NE(view, nullptr);
        EXPECT_GT(MarkPixels(*view, row), 20) << "the mark is still shown after the fetch";
    }
    print(day.Ids[0], ContextMenu, "from the context menu after a fetch");
    print(day.Ids[0], ReportMenu, "from the preview after a fetch");
    print(day.Ids[0], NoPreview, "without a preview after a fetch");
    EXPECT_TRUE(sentMarks().empty());

    // Another match, printed after the fetch, is sent once.
    print(day.Ids[1], ContextMenu, "another match");
    EXPECT_EQ(sentMarks(), (std::map<int, int>{{day.Ids[1], 1}}));

    // The score sheets dialog prints through the print service too: the
    // marked two are skipped, the third is marked and sent once; after a
    // fetch none of the three is printed or sent again.
    window.ReportLauncher().PrintersInstalled = [] { return true; };
    EXPECT_EQ(PrintTheFirstDaysSheets(window), 1);
    EXPECT_EQ(sentMarks(), (std::map<int, int>{{day.Ids[2], 1}}));
    window.RequestTournament();
    for (int id : day.Ids)
        EXPECT_TRUE(CurrentTournament->Matches->ItemByID(id)->ScoreSheetPrinted) << id;
    EXPECT_EQ(PrintTheFirstDaysSheets(window), 1) << "nothing left to print: an empty page";
    EXPECT_TRUE(sentMarks().empty());
    EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
}

TEST_F(PrintedMarksTest, ScoreSheetsLeftOnAPrinterThatStopsOrKeepsFailingMarkNothingAndSendNothing)
{
    const TSheetDay day = MakeSheetDay(8);
    ASSERT_EQ(day.Ids.size(), 8u);
    TfrmMain &window = LogIn(day);
    ASSERT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
    window.ReportLauncher().PrintersInstalled = [] { return true; };
    // The wait is only a bound, generous for a loaded machine: the print
    // ends as soon as the printer stops, or the retrying queue's device (a
    // second a try) has failed the job twice after its first try.
    PrinterDialogs().JobWait = std::chrono::minutes(2);

    struct TCase {
        const char *Printer;
        bool Cancel;
        const char *Says;
    };
    const TCase cases[] = {
        {"stopping", true,
         "The printer \"stopping\" stopped: Paper jam. The job waits on it; nothing was marked printed."},
        {"retrying", false,
         "The printer \"retrying\" fails the job over and over: Paper jam. The job waits on it; nothing was marked "
         "printed."},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Printer);
        const QString queue = QString::fromLatin1(c.Printer);
        PreviewDialogs().AskPrinter = [queue](QWidget *, QPrinter &printer) {
            printer.setPrinterName(queue);
            return true;
        };
        QStringList asked;
        PrinterDialogs().CancelWaitingJob = [&asked, &c](QWidget *, const QString &text) {
            asked << text;
            return c.Cancel;
        };
        // The score sheets dialog, the day's eight sheets printed from its
        // preview.
        EXPECT_EQ(PrintTheFirstDaysSheets(window), 8);
        EXPECT_EQ(asked.join(u'|').toStdString(), c.Says);
        // Nothing more is said, nothing marked, nothing reaches the host.
        EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
        int marked = 0;
        for (int id : day.Ids)
            marked += Station.Session->Tournament().Matches->ItemByID(id)->ScoreSheetPrinted ? 1 : 0;
        EXPECT_EQ(marked, 0);
        int sent = 0;
        for (const auto &[id, flag] : Delivered())
            sent += flag ? 1 : 0;
        EXPECT_EQ(sent, 0);
        // The job went or stayed as the desk chose.
        cups_job_t *jobs = nullptr;
        const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, c.Printer, 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(active, jobs);
        EXPECT_EQ(active, c.Cancel ? 0 : 1);
    }
}

TEST_F(PrintedMarksTest, SheetsPrintedAfterTheDeskWentOnAreMarkedAndSentOnceThenAndUnfinishedOnesAreLogged)
{
    // Each case: the day's eight sheets printed from the preview of the
    // score sheets dialog. The print lets the desk go with the job still
    // at the service (the slow printer prints on; the stopping printer
    // stopped and the asleep one does not answer, and the desk leaves the
    // job), nothing is marked or sent; then the printer prints it (let go,
    // mended, woken) and each sheet is marked and sent once, and the next
    // print skips them. An asleep printer never woken: nothing marked, and
    // the daily log names the job at the close.
    struct TCase {
        const char *Printer;
        const char *Told;
        bool Prints;
    };
    const TCase cases[] = {
        {"slow", "", true},
        {"stopping", "The printer \"stopping\" stopped: Paper jam. The job waits on it; nothing was marked printed.",
         true},
        {"asleep",
         "The printer \"asleep\" does not answer: The printer is not responding. The job waits on it; nothing was "
         "marked printed.",
         true},
        {"asleep",
         "The printer \"asleep\" does not answer: The printer is not responding. The job waits on it; nothing was "
         "marked printed.",
         false},
    };
    const TSheetDay day = MakeSheetDay(8);
    ASSERT_EQ(day.Ids.size(), 8u);
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Printer) + (c.Prints ? "" : ", never printing"));
        // A host of its own each time, with a journal of its own.
        if (!JournalFile.isEmpty())
            QFile::remove(JournalFile);
        JournalRead = 0;
        TfrmMain &window = LogIn(day);
        ASSERT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
        window.ReportLauncher().PrintersInstalled = [] { return true; };
        Station.Session->PrintJobs().PollInterval = std::chrono::milliseconds(20);
        const QString queue = QString::fromLatin1(c.Printer);
        PreviewDialogs().AskPrinter = [queue](QWidget *, QPrinter &printer) {
            printer.setPrinterName(queue);
            return true;
        };
        QStringList asked;
        PrinterDialogs().CancelWaitingJob = [&asked](QWidget *, const QString &text) {
            asked << text;
            return false;
        };
        // The slow printer's job is still printing when a short wait ends;
        // the others' wait ends once the printer has stopped (at once) or
        // has been seen not answering (the test moves the clock on).
        PrinterDialogs().JobWait = queue == QStringLiteral("slow") ? std::chrono::milliseconds(200)
                                                                   : std::chrono::milliseconds(std::chrono::minutes(2));
        auto ahead = std::make_shared<std::atomic<bool>>(false);
        PrinterDialogs().JobWaitClock = [ahead] {
            return std::chrono::steady_clock::now() + (ahead->load() ? std::chrono::hours(1) : std::chrono::hours(0));
        };
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &poll, [ahead, queue] {
            if (queue == QStringLiteral("asleep") && PrintDestinationState(queue).NotPrinting)
                *ahead = true;
        });
        poll.start(20);
        EXPECT_EQ(PrintTheFirstDaysSheets(window), 8);
        poll.stop();
        EXPECT_EQ(asked.join(u'|').toStdString(), c.Told);
        EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
        TTournament &t = Station.Session->Tournament();
        const auto marked = [&t, &day] {
            int count = 0;
            for (int id : day.Ids)
                count += t.Matches->ItemByID(id)->ScoreSheetPrinted ? 1 : 0;
            return count;
        };
        EXPECT_EQ(marked(), 0);
        EXPECT_TRUE(Delivered().empty());
        EXPECT_EQ(Station.Session->PrintJobs().Count(), 1);

        if (!c.Prints) {
            const QString logFile = Station.Session->LogFileName();
            Station.Stop();
            const QStringList log = LogTexts(logFile);
            EXPECT_EQ(log.filter(QRegularExpression(
                                     QStringLiteral("^Print job \\d+ on \"asleep\" \\(.+\\) had not printed when the "
                                                    "station closed; nothing was marked printed for it\\.$")))
                          .size(),
                      1)
                << log.join(u'|').toStdString();
            continue;
        }
        // The printer prints the job: its eight sheets are marked, and each
        // reaches the host once.
        if (queue == QStringLiteral("slow"))
            SuitePrintServer()->ReleaseSlow();
        if (queue == QStringLiteral("stopping")) {
            SuitePrintServer()->Mend("stopping");
            EXPECT_TRUE(TPrivatePrintServer::ResumePrinter("stopping"));
        }
        if (queue == QStringLiteral("asleep"))
            SuitePrintServer()->Wake("asleep");
        QElapsedTimer waited;
        waited.start();
        while (marked() < 8 && waited.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(marked(), 8);
        std::map<int, int> sent;
        for (const auto &[id, flag] : Delivered()) {
            ++sent[id];
            EXPECT_TRUE(flag) << id;
        }
        std::map<int, int> once;
        for (int id : day.Ids)
            once[id] = 1;
        EXPECT_EQ(sent, once);
        EXPECT_FALSE(
            LogTexts(Station.Session->LogFileName())
                .filter(QRegularExpression(
                    QStringLiteral("^Print job \\d+ on \"%1\" \\(.+\\) has printed: 8 score sheets marked printed\\.$")
                        .arg(queue)))
                .isEmpty());
        // Printed sheets are skipped next time: an empty page, nothing sent.
        EXPECT_EQ(PrintTheFirstDaysSheets(window), 1);
        EXPECT_TRUE(Delivered().empty());
        Station.Stop();
        SuitePrintServer()->HoldSlow();
        SuitePrintServer()->Unmend("stopping");
        SuitePrintServer()->Sleep("asleep");
    }
}

TEST_F(PrintedMarksTest, TheDeskIsToldOfSheetsNotMarkedYetAndOfAFollowedJobThatEndsWithoutPrinting)
{
    // The day's three sheets printed from the preview of the score sheets
    // dialog, the preview modal in front of the window as the station
    // shows it.
    const TSheetDay day = MakeSheetDay();
    ASSERT_EQ(day.Ids.size(), 3u);
    TfrmMain &window = LogIn(day);
    ASSERT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
    window.ReportLauncher().PrintersInstalled = [] { return true; };
    Station.Session->PrintJobs().PollInterval = std::chrono::milliseconds(20);
    TTournament &t = Station.Session->Tournament();
    const auto marked = [&t, &day] {
        int count = 0;
        for (int id : day.Ids)
            count += t.Matches->ItemByID(id)->ScoreSheetPrinted ? 1 : 0;
        return count;
    };
    const TNoticeBalloon &balloon = *window.HostStatus().NoticeBalloon();
    // Prints on AQueue; what the preview's own balloon says after the
    // print, empty when it shows none.
    const auto printOn = [&window](const char *AQueue) {
        const QString queue = QString::fromLatin1(AQueue);
        PreviewDialogs().AskPrinter = [queue](QWidget *, QPrinter &printer) {
            printer.setPrinterName(queue);
            return true;
        };
        QString previewSaid;
        station_test::OnNextModal(&window, [&](QWidget *modal) {
            auto *dialog = dynamic_cast<TfrmPrintScoreSheets *>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->lvDay->setCurrentItem(dialog->lvDay->topLevelItem(0));
            dialog->lvDay->topLevelItem(0)->setSelected(true);
            dialog->ShowPreview = [&previewSaid](TReport &report) {
                TQRDravoPreview preview(report);
                preview.setWindowModality(Qt::ApplicationModal);
                preview.show();
                preview.Prepare();
                preview.PrintReport();
                for (QObject *child : preview.children())
                    if (auto *own = dynamic_cast<TNoticeBalloon *>(child); own && own->isVisibleTo(&preview))
                        previewSaid = own->Text();
            };
            dialog->Button1Click();
        });
        window.ReportCommands().actReportScoresheets->trigger();
        QApplication::processEvents();
        return previewSaid;
    };
    const auto eventually = [](const std::function<bool()> &ADone) {
        QElapsedTimer waited;
        waited.start();
        while (!ADone() && waited.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return ADone();
    };

    // Left on a printer that does not answer (the desk was asked: no word
    // more), and aborted later when its device gives up: the desk is told,
    // the job named as the daily log names it; nothing is marked or sent.
    PrinterDialogs().JobWait = std::chrono::minutes(2);
    auto ahead = std::make_shared<std::atomic<bool>>(false);
    PrinterDialogs().JobWaitClock = [ahead] {
        return std::chrono::steady_clock::now() + (ahead->load() ? std::chrono::hours(1) : std::chrono::hours(0));
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [ahead] {
        if (PrintDestinationState(QStringLiteral("asleep")).NotPrinting)
            *ahead = true;
    });
    poll.start(20);
    QStringList asked;
    PrinterDialogs().CancelWaitingJob = [&asked](QWidget *, const QString &text) {
        asked << text;
        return false;
    };
    EXPECT_TRUE(printOn("asleep").isEmpty());
    poll.stop();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_FALSE(balloon.isVisibleTo(&window)) << balloon.Text().toStdString();
    ASSERT_EQ(Station.Session->PrintJobs().Count(), 1);
    cups_job_t *jobs = nullptr;
    const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "asleep", 0, CUPS_WHICHJOBS_ACTIVE);
    ASSERT_EQ(active, 1);
    const int job = jobs[0].id;
    cupsFreeJobs(active, jobs);
    SuitePrintServer()->GiveUp("asleep");
    EXPECT_TRUE(eventually([&] { return balloon.isVisibleTo(&window); }));
    const QString aborted = QStringLiteral(" job %1 on \"asleep\" (%2) was aborted: The printer is not responding; "
                                           "nothing was marked printed.")
                                .arg(job)
                                .arg(GetApplicationTitle());
    EXPECT_EQ(balloon.Text(), QStringLiteral("The print") + aborted);
    EXPECT_TRUE(LogTexts(Station.Session->LogFileName()).contains(QStringLiteral("Print") + aborted));
    EXPECT_EQ(Station.Session->PrintJobs().Count(), 0);
    EXPECT_EQ(marked(), 0);
    EXPECT_TRUE(Delivered().empty());

    // Still printing when the wait ends: the desk reads at once, in the
    // preview it looks at and in the window's balloon, that the sheets are
    // not marked yet; nothing is asked.
    PrinterDialogs().JobWait = std::chrono::milliseconds(200);
    PrinterDialogs().JobWaitClock = nullptr;
    PrinterDialogs().CancelWaitingJob = [](QWidget *, const QString &text) -> bool {
        ADD_FAILURE() << "asked: " << text.toStdString();
        return false;
    };
    const QString notYet = QStringLiteral("The printer \"slow\" has not finished the job yet; its score sheets are "
                                          "marked printed once it has printed them.");
    EXPECT_EQ(printOn("slow"), notYet);
    EXPECT_TRUE(balloon.isVisibleTo(&window));
    EXPECT_EQ(balloon.Text(), notYet);
    EXPECT_EQ(marked(), 0);
    EXPECT_EQ(Station.Session->PrintJobs().Count(), 1);
    // Printed, it marks the three, each sent once; nothing more is said.
    SuitePrintServer()->ReleaseSlow();
    EXPECT_TRUE(eventually([&] { return marked() == 3; }));
    EXPECT_EQ(balloon.Text(), notYet);
    std::map<int, int> sent;
    for (const auto &[id, flag] : Delivered())
        sent[id] += flag ? 1 : 0;
    EXPECT_EQ(sent, (std::map<int, int>{{day.Ids[0], 1}, {day.Ids[1], 1}, {day.Ids[2], 1}}));
    EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
}
