// The print-matches dialog: the fields each sport offers, what it opens
// with, the refusals (an unreadable time, nothing to print) and what a
// preview and an export hand on: the order, the extra, the time window,
// the proposed file name.

#include "station/forms/print_matches.h"

#include "common/datetime.h"
#include "model/draws/match_list.h"
#include "model/schedule/location.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "model/vocabulary/sports.h"
#include "reports/core/report_printer.h"
#include "reports/lists/matches_per_day.h"
#include "reports/lists/matches_spreadsheet.h"
#include "reports/printer_helpers.h"
#include "station/controls/dravo_combo_box.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/common/messages.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the dialog directly on a local tournament, without a station or main window. Its settings
// go to a folder made anew for each test, and the messages it shows are collected in Messages.
class PrintMatchesDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before a dialog is made, so that stored choices are read from the empty folder.
        // Without it, times kept by an earlier test could replace the defaults the opening test
        // expects.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Folder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Folder.path());
        StationMessages().ShowMessage = [this](TMsgDlgType, const QString &text) { Messages << text; };
    }
    // The handler captures this fixture, which is destroyed after the test, so it must not stay in
    // the global hook.
    void TearDown() override { StationMessages().ShowMessage = nullptr; }

    static QStringList Items(const QListWidget *AList)
    {
        QStringList items;
        for (int i = 0; i < AList->count(); ++i)
            items << AList->item(i)->text();
        return items;
    }
    // The index must exist. In the day list 0 is "Not scheduled" and the tournament's days start
    // at 1.
    static void Tick(QListWidget *AList, int AIndex) { AList->item(AIndex)->setCheckState(Qt::Checked); }

    QTemporaryDir Folder;
    QStringList Messages;
};

TEST_F(PrintMatchesDialog, FieldsBySport)
{
    // A null SecondOfficial means the sport has no such field.
    struct Case {
        int Sport;
        bool ID;
        const char *SecondOfficial;
    };
    const Case cases[] = {{SportTennis, false, nullptr},
                          {SportSquash, false, "Marker"},
                          {SportBadminton, true, "Service Judge"},
                          {SportTableTennis, false, "Assistant-Umpire"},
                          {SportJudo, false, nullptr}};
    for (const Case &c : cases) {
        TTournament t;
        // The sport is set before the dialog is built, since the field list is read straight after
        // construction.
        t.Sport = static_cast<unsigned char>(c.Sport);
        TfrmPrintMatches dialog(t);
        const QStringList fields = Items(dialog.lvFields);
        EXPECT_EQ(fields.first() == QStringLiteral("ID"), c.ID) << c.Sport;
        // Thirteen fields are common to the five sports. Tennis has just those, squash adds its
        // marker for 14, and badminton adds the ID and the service judge for 15.
        EXPECT_EQ(fields.size(), 13 + (c.ID ? 1 : 0) + (c.SecondOfficial ? 1 : 0)) << c.Sport;
        if (c.SecondOfficial) {
            EXPECT_TRUE(fields.contains(QString::fromLatin1(c.SecondOfficial))) << c.Sport;
        }
        for (int i = 0; i < dialog.lvFields->count(); ++i)
            EXPECT_EQ(dialog.lvFields->item(i)->checkState(), Qt::Checked);
    }
}

TEST_F(PrintMatchesDialog, OpensWithNothingTickedAndTheStoredChoices)
{
    TTournament t;
    t.Sport = SportBadminton;
    t.CourtWords[0] = QStringLiteral("Court");
    t.TournamentDays->Add()->Date = EncodeDate(2027, 5, 22);
    t.Locations->Add()->Name = QStringLiteral("Sports Hall");
    TfrmPrintMatches dialog(t);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print Matches"));
    // One tournament day plus the "Not scheduled" row; the location box likewise holds one hall
    // plus "<All>".
    ASSERT_EQ(dialog.lvDay->count(), 2);
    EXPECT_EQ(dialog.lvDay->item(0)->text(), QStringLiteral("Not scheduled"));
    for (int i = 0; i < dialog.lvDay->count(); ++i)
        EXPECT_EQ(dialog.lvDay->item(i)->checkState(), Qt::Unchecked);
    EXPECT_EQ(dialog.Time1->text(), QStringLiteral("00:00"));
    EXPECT_EQ(dialog.Time2->text(), QStringLiteral("23:59"));
    ASSERT_EQ(dialog.cbLocation->count(), 2);
    EXPECT_EQ(dialog.cbLocation->itemText(0), QStringLiteral("<All>"));
    EXPECT_EQ(dialog.cbLocation->currentIndex(), 0);
    EXPECT_EQ(dialog.cbSortering->itemText(1), QStringLiteral("Court"));
    EXPECT_EQ(dialog.cbMatchExtra->count(), 5);
    EXPECT_EQ(dialog.cbMatchExtra->currentIndex(), 0);
    // "None" and "All".
    dialog.Button7->click();
    EXPECT_EQ(dialog.lvFields->item(0)->checkState(), Qt::Unchecked);
    dialog.Button6->click();
    EXPECT_EQ(dialog.lvFields->item(0)->checkState(), Qt::Checked);
}

TEST_F(PrintMatchesDialog, RefusesAnUnreadableTimeAndAnEmptyList)
{
    TTournament t;
    t.Sport = SportBadminton;
    t.TournamentDays->Add()->Date = EncodeDate(2027, 5, 22);
    TfrmPrintMatches dialog(t);
    int reports = 0;
    int asked = 0;
    // Both hooks only count, so a refusal that came too late would show up as a report or a
    // question for a file name.
    dialog.OnReport = [&reports](TqrMatchesPerDay &, bool) { ++reports; };
    dialog.AskSaveFileName = [&asked](const QString &) {
        ++asked;
        return QString();
    };
    dialog.Time2->setText(QStringLiteral("25:61"));
    dialog.PrintReport(true);
    // No day is ticked yet either, but only the time is complained about, so the time is checked
    // before the matches are looked for.
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Not a valid time")});
    dialog.Time2->setText(QStringLiteral("23:59"));
    Messages.clear();
    // No day ticked, then a day without matches.
    dialog.PrintReport(true);
    Tick(dialog.lvDay, 1);
    dialog.PrintReport(false);
    dialog.ExportSpreadsheet();
    // One message for each refused call: the preview without a day, then the print and the export
    // for a day that has no matches.
    EXPECT_EQ(Messages, QStringList(3, QStringLiteral("There are no matches to print.")));
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(asked, 0);
}

TEST_F(PrintMatchesDialog, PreviewAndExportOfTheBadmintonSample)
{
    TTournament t;
    BuildBadmintonSample(t, TSampleOptions());
    TfrmPrintMatches dialog(t);
    Tick(dialog.lvDay, 0);
    Tick(dialog.lvDay, 1);
    dialog.cbSortering->setCurrentIndex(1);
    dialog.cbMatchExtra->setCurrentIndex(1);
    int order = -1;
    int pages = 0;
    bool country = false;
    // The report is looked at inside the hook, while the dialog's call is still running. Prepare
    // lays it out first, as the page count is taken from the result.
    dialog.OnReport = [&](TqrMatchesPerDay &report, bool preview) {
        EXPECT_TRUE(preview);
        order = report.VolgordeVeld;
        country = report.ShowCountry;
        EXPECT_TRUE(report.ShowSeed);
        report.Prepare();
        pages = report.Printer().PageCount();
    };
    dialog.PrintReport(true);
    EXPECT_EQ(order, 1);
    EXPECT_TRUE(country);
    EXPECT_GT(pages, 0);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();

    QString proposed;
    const QString file = Folder.filePath(QStringLiteral("matches.xlsx"));
    dialog.AskSaveFileName = [&proposed, file](const QString &name) {
        proposed = name;
        return file;
    };
    // Index 0 is "<All>", so index 1 is the tournament's first location, Items(0), whose name must
    // appear in brackets in the proposed file name.
    dialog.cbLocation->setCurrentIndex(1);
    dialog.ExportSpreadsheet();
    EXPECT_EQ(proposed, QStringLiteral("Matches of ") + t.TournamentInformation->TournamentName + QStringLiteral(" (") +
                            t.Locations->Items(0)->Name + QStringLiteral(")"));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
}

// Uses the number of text items in the prepared report as a measure of how many matches it holds:
// the half hour from 09:00 must give some, but fewer than the whole day.
TEST_F(PrintMatchesDialog, TimeWindowAndStoredTimes)
{
    TTournament t;
    BuildBadmintonSample(t, TSampleOptions());
    int all = 0;
    int morning = 0;
    {
        // This dialog is destroyed before the next one opens, so the second can know the times
        // only from what was stored.
        TfrmPrintMatches dialog(t);
        Tick(dialog.lvDay, 1);
        dialog.OnReport = [&all](TqrMatchesPerDay &report, bool) {
            report.Prepare();
            all = static_cast<int>(report.Printer().TextItems().size());
        };
        dialog.PrintReport(false);
        dialog.Time1->setText(QStringLiteral("09:00"));
        dialog.Time2->setText(QStringLiteral("09:29"));
        dialog.OnReport = [&morning](TqrMatchesPerDay &report, bool) {
            report.Prepare();
            morning = static_cast<int>(report.Printer().TextItems().size());
        };
        dialog.PrintReport(false);
    }
    EXPECT_GT(morning, 0);
    EXPECT_LT(morning, all);
    // The times are kept for the next opening.
    TfrmPrintMatches again(t);
    EXPECT_EQ(again.Time1->text(), QStringLiteral("09:00"));
    EXPECT_EQ(again.Time2->text(), QStringLiteral("09:29"));
}

} // namespace

namespace {

TEST_F(PrintMatchesDialog, PrintSaysWhenThePrinterCannotBeOpened)
{
    TTournament t;
    BuildBadmintonSample(t, TSampleOptions());
    TfrmPrintMatches dialog(t);
    Tick(dialog.lvDay, 1);
    int printers = 0;
    // Gives the printer a name that should not exist just before printing, so the failure does not
    // depend on the machine's own printers.
    dialog.OnPrinter = [&printers](TReportPrinter &printer) {
        ++printers;
        printer.PrinterName = QStringLiteral("No such printer 7f3a");
    };
    // Where the system has printers the text comes with them to choose
    // from; none is chosen here.
    PrinterDialogs().ChoosePrinter = [this](QWidget *, const QString &text,
                                            const QStringList &) -> std::optional<QString> {
        // With printers installed the text arrives here, otherwise through ShowMessage. Adding the
        // ending makes both routes leave the same single message.
        Messages << text + QStringLiteral("; nothing was printed.");
        return std::nullopt;
    };
    dialog.PrintReport(false);
    // The hook holds this fixture and is global, so it is put back before the checks, where the
    // ASSERT could leave the test early.
    PrinterDialogs() = TPrinterDialogs();
    EXPECT_EQ(printers, 1);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0],
              QStringLiteral("The printer \"No such printer 7f3a\" is not available; nothing was printed."));
}

} // namespace
