/*
 * Lets the operator pick one playing day and a set of filters, and opens a preview of the score
 * sheets for the matches that remain. ShowPrintScoreSheets checks the sport and runs the dialog;
 * the constructor fills the widgets and ends with LoadSettings. OK leads through SaveSettings and
 * SelectMatches to the report, after which the dialog closes. List entries carry raw pointers to
 * the tournament's days, events and locations, which must outlive the dialog. The choice of what
 * to show is kept on the tournament itself as well as in the settings.
 */
#include "station/forms/print_score_sheets.h"

#include "common/datetime.h"
#include "model/base/date_texts.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/schedule/location.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/sport_rules.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/organisations.h"
#include "platform/image_list.h"
#include "reports/core/report_preview.h"
#include "reports/printer_helpers.h"
#include "reports/sheets/score_sheet_report.h"
#include "state/report_settings.h"
#include "station/controls/dravo_combo_box.h"
#include "views/common/dialog_buttons.h"
#include "views/common/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <utility>

namespace {

constexpr int ScoreSheetDayIcon = 83;
constexpr int ScoreSheetLocationIcon = 49;

// The time of day of a date-time in whole milliseconds, for comparing.
qint64 ScoreSheetTimeOfDay(TDateTime AValue)
{
    // A time is a fraction of a day held as a double, so two equal times reached by different sums
    // may differ in the last bits. Rounding to whole milliseconds makes the comparison exact:
    // 09:00 is 0.375 and becomes 32400000.
    return std::llround(TimeOf(AValue) * 86400000.0);
}

} // namespace

// Takes the word from the rules of the sport, not from the tournament's own CourtWords.
QString ScoreSheetCourtWord(int ASport)
{
    return QString::fromLatin1(SportRules(ASport).CourtWords[0]);
}

// The hour may have one or two digits, the minutes must have two: "9:05" splits into 9 and 5 and
// is accepted, "9:5" and "24:00" are refused. An empty masked field reads as ":" and fails because
// neither part is a number. ATime is written only on success.
bool ParseScoreSheetTime(const QString &AText, double &ATime)
{
    const QStringList parts = AText.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 2)
        return false;
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = parts[0].trimmed().toInt(&hourOk);
    const int minute = parts[1].trimmed().toInt(&minuteOk);
    if (!hourOk || !minuteOk || parts[1].trimmed().size() != 2 || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return false;
    ATime = EncodeTime(hour, minute);
    return true;
}

TfrmPrintScoreSheets::TfrmPrintScoreSheets(QWidget *AOwner, TTournament &ATournament,
                                           const TConfiguration &AConfiguration, QString AProgramFolder,
                                           const TImageList *ASmallImages)
    : QDialog(AOwner), FTournament(ATournament), FConfiguration(AConfiguration),
      FProgramFolder(std::move(AProgramFolder))
{
    setWindowTitle(QStringLiteral("Scoresheets"));
    QFont dialogFont(QStringLiteral("Tahoma"));
    dialogFont.setPointSize(8);
    setFont(dialogFont);
    resize(243, 448);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);

    lvDay = new QTreeWidget(this);
    lvDay->setColumnCount(1);
    lvDay->setHeaderLabels({QStringLiteral("Day")});
    lvDay->setColumnWidth(0, 220);
    lvDay->setRootIsDecorated(false);
    lvDay->setSelectionMode(QAbstractItemView::SingleSelection);
    lvDay->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvDay->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(lvDay, 1);

    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    lblTime = new QLabel(QStringLiteral("Time :"), this);
    // These two texts are provisional, as LoadSettings replaces them at the end of the
    // constructor.
    Time1 = new QLineEdit(QStringLiteral("08:00"), this);
    lblTo = new QLabel(QStringLiteral("to"), this);
    Time2 = new QLineEdit(QStringLiteral("23:59"), this);
    for (QLineEdit *edit : {Time1, Time2}) {
        edit->setInputMask(QStringLiteral("90:00;_"));
        edit->setMaxLength(5);
    }
    auto *times = new QHBoxLayout;
    times->addWidget(Time1);
    times->addWidget(lblTo);
    times->addWidget(Time2);
    grid->addWidget(lblTime, 0, 0);
    grid->addLayout(times, 0, 1);
    Label2 = new QLabel(QStringLiteral("Location:"), this);
    cbLocation = new TDravoComboBoxEx(this);
    // Sorting means that "<All>" need not stay where it was added, so it is looked up again once
    // the box is filled.
    cbLocation->SetSorted(true);
    cbLocation->setMaxVisibleItems(20);
    cbLocation->SetImages(ASmallImages);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(cbLocation, 1, 1);
    Label1 = new QLabel(QStringLiteral("Order:"), this);
    cbOrder = new QComboBox(this);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(cbOrder, 2, 1);
    chkSkipUnknown = new QCheckBox(QStringLiteral("Skip if not all players are known"), this);
    chkSkipPrinted = new QCheckBox(QStringLiteral("Skip if already printed"), this);
    grid->addWidget(chkSkipUnknown, 3, 0, 1, 2);
    grid->addWidget(chkSkipPrinted, 4, 0, 1, 2);
    Label4 = new QLabel(QStringLiteral("Show:"), this);
    cbShow = new QComboBox(this);
    grid->addWidget(Label4, 5, 0);
    grid->addWidget(cbShow, 5, 1);
    Label5 = new QLabel(QStringLiteral("Event:"), this);
    cbEvent = new QComboBox(this);
    grid->addWidget(Label5, 6, 0);
    grid->addWidget(cbEvent, 6, 1);

    const TDialogButtons buttons = AddDialogButtons(this, layout, TDialogButtonSet::OkCancel);
    Button1 = buttons.Ok;
    Button2 = buttons.Cancel;
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    // 1. The days, today's selected.
    const TDateTime today = Today();
    // Only a day dated today is made current here. Otherwise the operator has to choose one, since
    // Button1Click stops without a selected day.
    for (TTournamentDay *day : *FTournament.TournamentDays) {
        auto *item = new QTreeWidgetItem(lvDay, {FormatDayDate(day->Date)});
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void *>(day)));
        if (ASmallImages)
            item->setIcon(0, QIcon(ASmallImages->Image(ScoreSheetDayIcon)));
        if (DateOf(day->Date) == DateOf(today))
            lvDay->setCurrentItem(item);
    }
    // 2. to 5. The order, the origin, the events and the locations.
    cbOrder->addItems({QStringLiteral("Time"), ScoreSheetCourtWord(FTournament.Sport)});
    cbOrder->setCurrentIndex(0);
    // Each entry carries its own code, because the index does not identify it: the third entry is
    // either County (2) or State (3), and Club sits at index 3 with code 4. Loading and saving go
    // by the code.
    cbShow->addItem(QStringLiteral("<None>"), 0);
    cbShow->addItem(QStringLiteral("Country"), 1);
    if (FTournament.Organization == OrganisationCounties)
        cbShow->addItem(QStringLiteral("County"), 2);
    else
        cbShow->addItem(QStringLiteral("State"), 3);
    cbShow->addItem(QStringLiteral("Club"), 4);
    cbShow->setCurrentIndex(0);
    // A null pointer stands for every event; SelectMatches then skips the event test.
    cbEvent->addItem(QStringLiteral("<All>"), QVariant::fromValue(static_cast<void *>(nullptr)));
    for (TEvent *event : *FTournament.Events)
        cbEvent->addItem(event->Name, QVariant::fromValue(static_cast<void *>(event)));
    cbEvent->setCurrentIndex(0);
    cbLocation->BeginUpdate();
    cbLocation->AddItem(QStringLiteral("<All>"));
    for (TLocation *location : *FTournament.Locations)
        cbLocation->AddItem(location->Name, ScoreSheetLocationIcon, location);
    cbLocation->EndUpdate();
    // The entry without an object is "<All>", wherever the sorting has put it.
    for (int i = 0; i < cbLocation->count(); ++i)
        if (!cbLocation->ItemObject(i))
            cbLocation->setCurrentIndex(i);
    // 6.
    LoadSettings();
}

void TfrmPrintScoreSheets::LoadSettings()
{
    Time1->setText(FormatHourMinute(ReadDateTimeSetting(QStringLiteral("ScoresheetTime1"), EncodeTime(0, 0))));
    Time2->setText(FormatHourMinute(ReadDateTimeSetting(QStringLiteral("ScoresheetTime2"), EncodeTime(23, 59))));
    chkSkipUnknown->setChecked(ReadBoolSetting(QStringLiteral("ScoreSheetSkipUnknown"), true));
    chkSkipPrinted->setChecked(ReadBoolSetting(QStringLiteral("ScoreSheetSkipPrinted"), true));
    // Read from the tournament, not from the stored setting. A code this box does not offer, such
    // as 2 where State is listed instead of County, gives -1 and leaves the box without a
    // selection.
    cbShow->setCurrentIndex(cbShow->findData(FTournament.ScoreSheetInfo));
}

// Runs before the times are validated, so an unreadable time keeps its former setting while the
// other choices are stored all the same.
void TfrmPrintScoreSheets::SaveSettings()
{
    double time = 0;
    if (ParseScoreSheetTime(Time1->text(), time))
        WriteDateTimeSetting(QStringLiteral("ScoresheetTime1"), time);
    if (ParseScoreSheetTime(Time2->text(), time))
        WriteDateTimeSetting(QStringLiteral("ScoresheetTime2"), time);
    WriteBoolSetting(QStringLiteral("ScoreSheetSkipUnknown"), chkSkipUnknown->isChecked());
    WriteBoolSetting(QStringLiteral("ScoreSheetSkipPrinted"), chkSkipPrinted->isChecked());
    // Without a selection the tournament keeps its present value. This preserves a code that the
    // box could not show.
    if (cbShow->currentIndex() >= 0) {
        FTournament.ScoreSheetInfo = cbShow->currentData().toInt();
        WriteIntegerSetting(QStringLiteral("ScoreSheetShow"), FTournament.ScoreSheetInfo);
    }
}

// Fills AList with the matches to print, first taking the whole day and then removing what the
// filters reject. False means that no day was selected or a time could not be read, and the list
// is then empty. True says only that the choice was valid; the list may still be empty.
bool TfrmPrintScoreSheets::SelectMatches(TMatchList &AList)
{
    AList.Clear();
    const QTreeWidgetItem *dayItem = lvDay->currentItem();
    // An item can be current in a tree without being selected, so both are tested.
    if (!dayItem || !dayItem->isSelected())
        return false;
    const auto *day = static_cast<const TTournamentDay *>(dayItem->data(0, Qt::UserRole).value<void *>());
    double from = 0;
    double to = 0;
    if (!ParseScoreSheetTime(Time1->text(), from)) {
        ShowStationMessage(TMsgDlgType::mtError, QStringLiteral("Not a valid time"));
        Time1->setFocus();
        return false;
    }
    if (!ParseScoreSheetTime(Time2->text(), to)) {
        ShowStationMessage(TMsgDlgType::mtError, QStringLiteral("Not a valid time"));
        Time2->setFocus();
        return false;
    }
    const auto *location = static_cast<const TLocation *>(
        cbLocation->currentIndex() >= 0 ? cbLocation->ItemObject(cbLocation->currentIndex()) : nullptr);
    const auto *event = static_cast<const TEvent *>(cbEvent->currentData().value<void *>());
    FTournament.GetMatchesPerDay(day, AList);
    const qint64 fromMSecs = ScoreSheetTimeOfDay(from);
    const qint64 toMSecs = ScoreSheetTimeOfDay(to);
    // Runs backwards because a deletion moves the later items down by one. Removing index 2 of
    // five shifts 3 and 4, which have already been examined.
    for (int i = AList.Count() - 1; i >= 0; --i) {
        const TMatch *m = AList.Items(i);
        const qint64 at = ScoreSheetTimeOfDay(m->PlayTime());
        // Both ends of the window are included: 09:00 to 10:00 keeps a match at 10:00 and drops
        // one at 10:01. A window across midnight, such as 22:00 to 01:00, keeps nothing, as every
        // time is either before its start or after its end. Once an event is chosen, a match
        // without a draw is dropped too.
        const bool drop = m->Completed() || at < fromMSecs || at > toMSecs ||
                          (chkSkipUnknown->isChecked() && (!m->Entry1() || !m->Entry2())) ||
                          (chkSkipPrinted->isChecked() && m->ScoreSheetPrinted) ||
                          (event && (!m->Draw() || m->Draw()->Event != event)) ||
                          (location && m->CalcLocation() != location);
        if (drop)
            AList.Delete(i);
    }
    // Sorting waits until the filters are done, so only the remaining matches are put in order.
    if (cbOrder->currentIndex() == 1)
        AList.SortCourt();
    else
        AList.SortTimeMatchOrder();
    return true;
}

void TfrmPrintScoreSheets::Button1Click()
{
    // The button stays disabled while the preview is open, so a second run cannot begin from it.
    // The local object enables it again on every way out, including the early returns and an
    // exception.
    Button1->setEnabled(false);
    struct TEnableAgain {
        QPushButton *Button;
        ~TEnableAgain() { Button->setEnabled(true); }
    } enableAgain{Button1};
    SaveSettings();
    if (!lvDay->currentItem() || !lvDay->currentItem()->isSelected())
        return;
    // Tested here as well as in ShowPrintScoreSheets, because the dialog can also be constructed
    // without that function.
    if (!CheckScoreSheetSport(FTournament.Sport))
        return;
    // Lives outside the block below, since the report holds its address and must be gone first.
    TMatchList list;
    if (!SelectMatches(list))
        return;
    {
        TqrScoreSheet report(FTournament, FConfiguration, FProgramFolder);
        InitReportPrinter(report.Printer());
        report.SetMatchList(&list);
        // Both pointers are merely passed on; the dialog neither creates nor deletes what they
        // point to.
        report.PrintedMarks = PrintedMarks;
        report.PrintJobs = PrintJobs;
        try {
            if (ShowPreview)
                ShowPreview(report);
            else
                PreviewReportModal(report, this);
        } catch (const std::exception &e) {
            ShowStationMessage(TMsgDlgType::mtError, QString::fromUtf8(e.what()));
        }
    }
    // Reached after a failed preview as well: once its message is dismissed the dialog closes. The
    // early returns above leave it open instead.
    accept();
}

void ShowPrintScoreSheets(QWidget *AOwner, TTournament &ATournament, const TConfiguration &AConfiguration,
                          const QString &AProgramFolder, const TImageList *ASmallImages, TPrintedMarks *APrintedMarks,
                          TFollowedPrintJobs *APrintJobs)
{
    // Checked before the dialog is built, so a sport that fails the test never gets to see it.
    if (!CheckScoreSheetSport(ATournament.Sport))
        return;
    // Declared ahead of the dialog, so it is still in force for a preview opened from within exec
    // and ends only after the dialog is destroyed.
    TPreviewExportsHidden hidden;
    TfrmPrintScoreSheets dialog(AOwner, ATournament, AConfiguration, AProgramFolder, ASmallImages);
    // Both must be set before exec, because the OK button hands them to the report while exec is
    // running.
    dialog.PrintedMarks = APrintedMarks;
    dialog.PrintJobs = APrintJobs;
    dialog.exec();
}
