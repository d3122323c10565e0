// The main window's report commands on the badminton sample: the "&Report"
// menu's entries, the printer check of the list commands (and none for
// the one-match previews), and each command opening its dialog or
// preview, answered while it is modal.

#include "hostlink/sender_test_util.h"
#include "model/draws/match_list.h"

#include "hostlink/send_thread.h"
#include "model/competition/event.h"
#include "model/draws/match.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/sports.h"
#include "platform/image_list.h"
#include "platform/program_helpers.h"
#include "reports/cards/match_cards_dialog.h"
#include "reports/cards/report_match_cards.h"
#include "reports/cards/select_matches.h"
#include "reports/core/report_preview.h"
#include "reports/lists/matches_per_day.h"
#include "reports/sheets/score_sheet_report.h"
#include "reports/signs/match_sign.h"
#include "state/tournament_notifier.h"
#include "station/forms/print_matches.h"
#include "station/forms/print_score_sheets.h"
#include "station/main/main_window.h"
#include "station/modal_poll.h"
#include "station/pages/match_list_model.h"
#include "station/pages/match_list_view.h"
#include "station/pages/matches_page.h"
#include "station/reports/report_launcher.h"
#include "station/station_run.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/common/messages.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPdfWriter>
#include <QPrinter>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs the station window on the badminton sample and triggers its report commands, with hooks in
// place of the parts that would need a user or a printer. Message texts go to Messages, the
// Printer flag answers the printer check, and single tests replace ShowReport or the preview's
// print hooks. Commands that open a dialog block inside trigger(), so OnModal() is called
// beforehand and its handler answers from the dialog's own event loop. Those hooks that live
// outside the window outlast a test and have to be put back.
class ReportLaunchersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        // The settings go to the temporary folder, so the user's own are neither read nor changed.
        // This comes before Start() because setPath() does not affect QSettings objects that
        // already exist.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Folder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Folder.path());
        const TStationOptions options = OfflineStationOptions(Folder, WakeUp);
        Window.Start(options);
        // The handler captures the fixture, so TearDown() has to replace it before the fixture is
        // gone.
        StationMessages().ShowMessage = [this](TMsgDlgType, const QString &text) { Messages << text; };
        T = CurrentTournament;
        BuildBadmintonSample(*T, TSampleOptions());
        T->ClassifyAllMatches();
        Window->ApplySport(T->Sport);
        Window->FillLocationCombo();
        Window->FillCourtCombo();
        Window->UpdateSportActions();
        // The flag is read at each call, not copied, so a test can clear Printer after SetUp() and
        // the next command sees it.
        Window->ReportLauncher().PrintersInstalled = [this] { return Printer; };
    }
    void TearDown() override
    {
        Window.Stop();
        StationMessages() = TStationMessages();
        // Whether the preview offers its exports is state outside the fixture. It is set back here
        // in case a test ended while the exports were hidden.
        ShowPreviewExports();
    }

    // Calls AAnswer with the modal window once one is open (polled from
    // the modal's own event loop, for at most two seconds).
    void OnModal(std::function<void(QWidget *)> AAnswer)
    {
        station_test::OnNextModal(Window.Window.get(), std::move(AAnswer));
    }
    // Records the title of any modal window and closes it.
    void CloseAnyModal(QStringList &ATitles)
    {
        // The list is captured by reference and has to live until the handler has run or the
        // polling has ended. A list that stays empty means that no modal window was found.
        OnModal([&ATitles](QWidget *modal) {
            ATitles << modal->windowTitle();
            modal->close();
        });
    }
    // Counts the entries of the send queue that point to this match, so a match queued twice gives
    // 2. Tests compare it with a count taken beforehand, or with that count plus one.
    int QueuedSaves(const TMatch *AMatch) const
    {
        int n = 0;
        for (int i = 0; i < Window.SendThread().MatchList.Count(); ++i)
            n += Window.SendThread().MatchList.Get(i) == AMatch ? 1 : 0;
        return n;
    }
    // Brings the first list of the Matches page to the front and selects its first row, since the
    // one-match commands work on the selected match. Callers check the result for null before they
    // use it.
    TMatch *SelectFirstScheduled()
    {
        Window->ShowPage(TfrmMain::PageMatches);
        Window->MatchesPage().ListTabs()->setCurrentIndex(0);
        Window->MatchesPage().MatchList(0)->SelectRow(0);
        return Window->MatchesPage().MatchList(0)->SelectedMatch();
    }

    // Declared before the window, so that it is destroyed after it and the folder is still there
    // while the window goes.
    QTemporaryDir Folder;
    std::shared_ptr<sender_test::TSteppedWakeUp> WakeUp = std::make_shared<sender_test::TSteppedWakeUp>();
    TStationRun Window;
    TTournament *T = nullptr;
    QStringList Messages;
    bool Printer = true;
};

const QString NoPrinter = QStringLiteral("No printers are installed on this computer");

TEST_F(ReportLaunchersTest, TheReportMenu)
{
    // Six entries: the Matches submenu, a separator, the score sheet, the match sign, a second
    // separator and the "Show Draw" action.
    const QList<QAction *> top = Window->ReportMenu()->actions();
    // The report commands, then "Show Draw" after a separator.
    ASSERT_EQ(top.size(), 6);
    EXPECT_TRUE(top[4]->isSeparator());
    EXPECT_EQ(top[5], Window->ShowInDrawAction());
    EXPECT_EQ(top[0]->menu(), Window->ReportCommands().mnuReportMatches);
    EXPECT_EQ(Window->ReportCommands().mnuReportMatches->title(), QStringLiteral("Matches"));
    EXPECT_TRUE(top[1]->isSeparator());
    EXPECT_EQ(top[2], Window->ReportCommands().actScoreSheet);
    EXPECT_EQ(top[3], Window->ReportCommands().actMatchSign);
    EXPECT_EQ(top[2]->text(), QStringLiteral("ScoreSheet"));
    EXPECT_EQ(top[3]->text(), QStringLiteral("Match Sign"));

    const QList<QAction *> matches = Window->ReportCommands().mnuReportMatches->actions();
    ASSERT_EQ(matches.size(), 4);
    EXPECT_EQ(matches[0], Window->ReportCommands().actReportMatches);
    EXPECT_TRUE(matches[1]->isSeparator());
    EXPECT_EQ(matches[2], Window->ReportCommands().actReportMatchCards);
    EXPECT_EQ(matches[3], Window->ReportCommands().actReportScoresheets);
    EXPECT_EQ(Window->ReportCommands().actReportMatches->text(), QStringLiteral("Matches..."));
    EXPECT_EQ(Window->ReportCommands().actReportMatches->toolTip(), QStringLiteral("Matches"));
    EXPECT_EQ(Window->ReportCommands().actReportMatchCards->text(), QStringLiteral("Match Cards..."));
    EXPECT_EQ(Window->ReportCommands().actReportScoresheets->text(), QStringLiteral("Scoresheets..."));
    EXPECT_EQ(Window->ReportCommands().actReportScoresheets->toolTip(), QStringLiteral("Scoresheets"));
}

TEST_F(ReportLaunchersTest, WithoutAPrinterTheListCommandsStopAndThePreviewsStillOpen)
{
    Printer = false;
    struct Case {
        const char *Name;
        // A pointer to member, so the table names each action without holding it; the action
        // itself is fetched from ReportCommands() when its case runs.
        QAction *TfrmMain::TReportCommands::*Action;
    };
    const Case cases[] = {
        {"Matches...", &TfrmMain::TReportCommands::actReportMatches},
        {"Match Cards...", &TfrmMain::TReportCommands::actReportMatchCards},
        {"Scoresheets...", &TfrmMain::TReportCommands::actReportScoresheets},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Messages.clear();
        QStringList opened;
        // Set up to catch a dialog that should not open. The command must stop at the printer
        // check, leaving one message and no title.
        CloseAnyModal(opened);
        (Window->ReportCommands().*c.Action)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(Messages, QStringList{NoPrinter});
        EXPECT_TRUE(opened.isEmpty()) << opened.join(u',').toStdString();
    }

    // The one-match previews need no printer.
    Messages.clear();
    ASSERT_NE(SelectFirstScheduled(), nullptr);
    QStringList shown;
    // Takes the place of the preview window, so nothing modal opens here. The report's type tells
    // the sheet from the sign, and the order of the entries shows that each command made its own
    // report.
    Window->ReportLauncher().ShowReport = [&shown](TReport &report, bool preview) {
        EXPECT_TRUE(preview);
        if (dynamic_cast<TqrScoreSheet *>(&report))
            shown << QStringLiteral("sheet");
        if (dynamic_cast<TqrMatchSigns *>(&report))
            shown << QStringLiteral("sign");
    };
    Window->ReportCommands().actScoreSheet->trigger();
    Window->ReportCommands().actMatchSign->trigger();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("sheet"), QStringLiteral("sign")}));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u',').toStdString();
}

TEST_F(ReportLaunchersTest, MatchesOpensThePrintMatchesDialogForThePreviewAndTheSpreadsheet)
{
    int previews = 0;
    QString title;
    const QString file = Folder.filePath(QStringLiteral("matches.xlsx"));
    OnModal([&](QWidget *modal) {
        auto *dialog = dynamic_cast<TfrmPrintMatches *>(modal);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        // Every day is checked, so that the preview and the spreadsheet have a selection to work
        // on.
        for (int i = 0; i < dialog->lvDay->count(); ++i)
            dialog->lvDay->item(i)->setCheckState(Qt::Checked);
        // Receives the report instead of a preview window. Only a call with preview set is
        // counted, so the expected 1 also shows that PrintReport(true) passed its argument on.
        dialog->OnReport = [&previews](TqrMatchesPerDay &, bool preview) { previews += preview ? 1 : 0; };
        dialog->PrintReport(true);
        // Answers the file question with a path in the temporary folder; a real file dialog would
        // wait inside this handler.
        dialog->AskSaveFileName = [file](const QString &) { return file; };
        dialog->ExportSpreadsheet();
        dialog->reject();
    });
    Window->ReportCommands().actReportMatches->trigger();
    EXPECT_EQ(title, QStringLiteral("Print Matches"));
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u',').toStdString();
}

TEST_F(ReportLaunchersTest, MatchCardsSelectsThenPreviewsWithoutExports)
{
    // Cancelled selection: no cards.
    QStringList titles;
    // Each event of the events list shows the picture of its state, the
    // one the events tree shows.
    int events = 0, withPicture = 0;
    OnModal([&](QWidget *modal) {
        titles << modal->windowTitle();
        auto *selection = dynamic_cast<TfrmSelectMatches *>(modal);
        ASSERT_NE(selection, nullptr);
        QTreeWidget *list = selection->EventsList();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            ++events;
            // Row i of the list is compared with event i of the tournament, so the check also
            // relies on the list keeping the tournament's order.
            const TEvent *event = CurrentTournament->Events->Items(i);
            const int index = EventStatusImageIndex(static_cast<int>(event->Status()));
            const QImage icon = list->topLevelItem(i)->icon(0).pixmap(32, 32).toImage();
            const QImage expected = Window->LargeImages().Image(index).toImage();
            // QImage equality includes size and pixel format. Both sides are converted to the same
            // format, so that only a different picture counts as a difference.
            withPicture += !icon.isNull() && icon.convertToFormat(QImage::Format_ARGB32) ==
                                                 expected.convertToFormat(QImage::Format_ARGB32);
        }
        modal->close();
    });
    Window->ReportCommands().actReportMatchCards->trigger();
    QApplication::processEvents();
    EXPECT_EQ(titles, QStringList{QStringLiteral("Select Matches")});
    // Without this, an empty list would pass the next check as 0 equal to 0.
    EXPECT_GT(events, 0);
    EXPECT_EQ(withPicture, events);

    // Accepted: the cards' options of the selection, their preview with
    // the exports hidden, and the exports back afterwards.
    titles.clear();
    int selected = -1;
    int cards = -1;
    // Starts as true, the value the test does not expect, so that a handler that never ran cannot
    // pass the EXPECT_FALSE below.
    bool exportsShown = true;
    OnModal([&](QWidget *modal) {
        auto *selection = dynamic_cast<TfrmSelectMatches *>(modal);
        ASSERT_NE(selection, nullptr);
        titles << selection->windowTitle();
        selection->CheckAll(selection->DaysList(), true);
        // Read after CheckAll(), which fills the selection by way of its days. The count is kept
        // because the report must later hold exactly as many matches.
        selected = selection->MatchList.Count();
        // Registered before the selection is accepted, because the options dialog opens within the
        // same trigger() call.
        OnModal([&](QWidget *next) {
            auto *options = dynamic_cast<TfrmMatchCards *>(next);
            ASSERT_NE(options, nullptr);
            titles << options->windowTitle();
            exportsShown = PreviewExportsShown();
            // Takes the report in place of the preview. A report without a match list counts as 0
            // cards, which differs from the selected count that is checked to be above zero.
            options->OnPreview = [&cards](TqrMatchCards &report) {
                cards = report.MatchList ? report.MatchList->Count() : 0;
            };
            options->accept();
        });
        selection->accept();
    });
    Window->ReportCommands().actReportMatchCards->trigger();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Select Matches"), QStringLiteral("Match Cards")}));
    EXPECT_GT(selected, 0);
    EXPECT_EQ(cards, selected);
    EXPECT_FALSE(exportsShown);
    // The exports are hidden only while the command runs: the handler saw them off, and after
    // trigger() they are on again.
    EXPECT_TRUE(PreviewExportsShown());
}

TEST_F(ReportLaunchersTest, ScoresheetsOpensItsDialogWithoutExports)
{
    QString title;
    bool exportsShown = true;
    OnModal([&](QWidget *modal) {
        ASSERT_NE(dynamic_cast<TfrmPrintScoreSheets *>(modal), nullptr);
        title = modal->windowTitle();
        exportsShown = PreviewExportsShown();
        modal->close();
    });
    Window->ReportCommands().actReportScoresheets->trigger();
    EXPECT_EQ(title, QStringLiteral("Scoresheets"));
    EXPECT_FALSE(exportsShown);
    EXPECT_TRUE(PreviewExportsShown());

    // A sport without a score sheet is refused.
    T->Sport = SportJudo;
    // The sport was changed on the tournament alone, without ApplySport(), so the refusal has to
    // come from the command looking at the tournament when it is triggered. Messages then holds
    // just the refusal text, which also shows that the first part raised none.
    QStringList opened;
    CloseAnyModal(opened);
    Window->ReportCommands().actReportScoresheets->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(Messages, QStringList{NoScoreSheetText(SportJudo)});
}

// A sheet printed from the one-match preview marks its match: the list
// row is repainted at once (its printed picture), the match is saved for
// the host once, and a second print of the same sheet saves nothing more.
TEST_F(ReportLaunchersTest, APrintedSheetsMarkShowsAtOnceAndIsSentOnce)
{
    TMatch *match = SelectFirstScheduled();
    ASSERT_NE(match, nullptr);
    // The mark must be absent at first, or the print below would have nothing to change.
    ASSERT_FALSE(match->ScoreSheetPrinted);
    TMatchListView *view = Window->MatchesPage().MatchList(0);
    TMatchListModel *model = Window->MatchesPage().MatchModel(view);
    const int row = model->RowOf(match);
    ASSERT_GE(row, 0);
    int saves = 0;
    // The signal passes the record as an untyped pointer, so the kind is tested along with the
    // address. Saves of other records do not count.
    QObject::connect(&Window.Session->Notifier(), &TTournamentNotifier::RecordSaved, Window.Window.get(),
                     [&saves, match](TRecordKind kind, void *record) {
                         saves += kind == TRecordKind::Match && record == match ? 1 : 0;
                     });
    const QString pdf = Folder.filePath(QStringLiteral("sheet.pdf"));
    // Owns the PDF writer that stands in for the printer. The hook hands out a bare pointer, so
    // the owner lives outside it and keeps the writer alive until the print has ended.
    std::unique_ptr<QPdfWriter> standIn;
    // Answers the printer question with yes, as if the user had accepted the dialog.
    PreviewDialogs().AskPrinter = [](QWidget *, QPrinter &) { return true; };
    PreviewDialogs().PrinterDevice = [&standIn, &pdf](QPrinter &) -> QPagedPaintDevice * {
        standIn = std::make_unique<QPdfWriter>(pdf);
        return standIn.get();
    };
    // Prepares and prints the preview without ever showing it, so trigger() runs straight through
    // and needs no modal handler.
    Window->ReportLauncher().ShowReport = [](TReport &report, bool) {
        TQRDravoPreview preview(report);
        preview.Prepare();
        preview.PrintReport();
    };
    // The spy starts just before the command, so it holds only changes that come from the print.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    Window->ReportCommands().actScoreSheet->trigger();
    // Destroying the writer completes the PDF, before a further print opens the same path again.
    standIn.reset();
    EXPECT_TRUE(match->ScoreSheetPrinted);
    EXPECT_EQ(saves, 1);
    bool repainted = false;
    for (const QList<QVariant> &args : changed) {
        const QModelIndex from = args.at(0).toModelIndex(), to = args.at(1).toModelIndex();
        // The signal gives a first and a last changed cell, and the row may lie anywhere between
        // them. With row 3, a change of rows 2 to 5 counts and one of rows 4 to 5 does not.
        repainted |= from.row() <= row && row <= to.row();
    }
    EXPECT_TRUE(repainted) << "the row shows its printed picture at once";

    // Printed again: the mark is there already, nothing more is sent.
    Window->ReportCommands().actScoreSheet->trigger();
    standIn.reset();
    EXPECT_EQ(saves, 1);
    // Both hooks are put back here because TearDown() does not touch them. The print hook refers
    // to locals of this test and must not be called after it.
    Window->ReportLauncher().ShowReport = nullptr;
    PreviewDialogs() = TPreviewDialogs();
}

// Report > ScoreSheet opens the sheet's own preview window; its Print
// marks the match, the list's row shows the printed picture while the
// preview is still open, and the mark is queued for the host once, however
// often the sheet is printed again (from the same window or a new one).
TEST_F(ReportLaunchersTest, PrintedFromThePreviewWindowTheMarkIsSeenAndQueuedOnce)
{
    TMatch *match = SelectFirstScheduled();
    ASSERT_NE(match, nullptr);
    ASSERT_FALSE(match->ScoreSheetPrinted);
    TMatchListView *view = Window->MatchesPage().MatchList(0);
    TMatchListModel *model = Window->MatchesPage().MatchModel(view);
    const int row = model->RowOf(match);
    ASSERT_GE(row, 0);
    // The queue may already hold this match, so the checks ask for one entry more than before and
    // not for a fixed number.
    const int queuedBefore = QueuedSaves(match);
    const QString pdf = Folder.filePath(QStringLiteral("sheet.pdf"));
    std::unique_ptr<QPdfWriter> standIn;
    PreviewDialogs().AskPrinter = [](QWidget *, QPrinter &) { return true; };
    PreviewDialogs().PrinterDevice = [&standIn, &pdf](QPrinter &) -> QPagedPaintDevice * {
        standIn = std::make_unique<QPdfWriter>(pdf);
        return standIn.get();
    };
    bool markedWhileOpen = false;
    int queuedWhileOpen = -1;
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    // Two windows with two prints each make four prints in all. If the queue held no entry at
    // first, it holds 1 after the first print and still 1 after the fourth.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        OnModal([&](QWidget *modal) {
            auto *preview = dynamic_cast<TQRDravoPreview *>(modal);
            ASSERT_NE(preview, nullptr);
            preview->PrintReport();
            standIn.reset();
            // Recorded between the first print and close(), which shows that the mark and the
            // queue entry do not wait for the window to close. Later prints must not overwrite
            // these values.
            if (round == 0) {
                markedWhileOpen = match->ScoreSheetPrinted;
                queuedWhileOpen = QueuedSaves(match);
            }
            preview->PrintReport();
            // The writer of the second print is finished too, before the next round writes to the
            // same file.
            standIn.reset();
            preview->close();
        });
        Window->ReportCommands().actScoreSheet->trigger();
        QApplication::processEvents();
    }
    EXPECT_TRUE(markedWhileOpen);
    EXPECT_EQ(queuedWhileOpen, queuedBefore + 1);
    EXPECT_EQ(QueuedSaves(match), queuedBefore + 1);
    EXPECT_TRUE(QFile::exists(pdf));
    bool repainted = false;
    for (const QList<QVariant> &args : changed) {
        const QModelIndex from = args.at(0).toModelIndex(), to = args.at(1).toModelIndex();
        repainted |= from.row() <= row && row <= to.row();
    }
    EXPECT_TRUE(repainted) << "the row shows its printed picture at once";
    // The print hook refers to standIn and pdf, which end with this test, so the defaults go back
    // in.
    PreviewDialogs() = TPreviewDialogs();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u',').toStdString();
}

TEST_F(ReportLaunchersTest, TheSelectedMatchsSheetAndSignOpenInThePreview)
{
    // Nothing selected: nothing happens.
    Window->MatchesPage().MatchList(0)->SelectRow(-1);
    int reports = 0;
    Window->ReportLauncher().ShowReport = [&reports](TReport &, bool) { ++reports; };
    // The methods are called directly because a disabled QAction ignores trigger(); this way the
    // check reaches the code that handles an empty selection.
    Window->MatchScoreSheetExecute();
    Window->MatchSignExecute();
    EXPECT_EQ(reports, 0);
    // With the hook removed, the launcher opens its real preview window again, which the handlers
    // below expect to find.
    Window->ReportLauncher().ShowReport = nullptr;

    TMatch *match = SelectFirstScheduled();
    ASSERT_NE(match, nullptr);
    const int savesBefore = QueuedSaves(match);
    for (QAction *action : {Window->ReportCommands().actScoreSheet, Window->ReportCommands().actMatchSign}) {
        SCOPED_TRACE(action->text().toStdString());
        // Only tells whether the window was seen. It is compared with null after trigger() and not
        // followed, as the window may be gone by then.
        QWidget *preview = nullptr;
        int pages = 0;
        OnModal([&](QWidget *modal) {
            auto *window = dynamic_cast<TQRDravoPreview *>(modal);
            ASSERT_NE(window, nullptr);
            preview = window;
            pages = window->PageCount();
            window->close();
        });
        action->trigger();
        EXPECT_NE(preview, nullptr);
        EXPECT_EQ(pages, 1);
    }
    // A preview alone marks nothing and saves nothing.
    EXPECT_FALSE(match->ScoreSheetPrinted);
    // Compared with the count from before the loop, so opening both previews must have left the
    // queue as it was for this match.
    EXPECT_EQ(QueuedSaves(match), savesBefore);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u',').toStdString();
}

} // namespace
