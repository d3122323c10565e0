/*
 * Shows a dialog for choosing days, fields, a place, an order and a time window, and turns that
 * choice into a printed report or a spreadsheet. Each tickable row and each named location entry
 * carries a raw pointer to its model object, so the tournament's days and locations must stay
 * alive while the dialog is open. Choice gathers the widgets' state, and both PrintReport and
 * ExportSpreadsheet start from it. Printing also reads and stores the two times, while the export
 * pays them no heed. The constructor builds everything, so the widget pointers are set before any
 * other method can run.
 */
#include "station/forms/print_matches.h"

#include "station/controls/dravo_combo_box.h"

#include "model/base/date_texts.h"
#include "model/draws/match_list.h"
#include "model/schedule/location.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/sport_rules.h"
#include "model/tournament/tournament.h"
#include "platform/image_list.h"
#include "reports/core/report_exports.h"
#include "reports/core/report_preview.h"
#include "reports/lists/matches_per_day.h"
#include "reports/lists/matches_spreadsheet.h"
#include "reports/printer_helpers.h"
#include "state/report_settings.h"
#include "views/common/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace {

// The hourglass while the matches are gathered; restored on every exit.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};

// Giving the list to the item's constructor appends the row and makes the list its owner. AData is
// kept as a plain void pointer without its type, so the reader has to know what was stored in
// which list: days in lvDay, report columns in lvFields.
QListWidgetItem *CheckItem(QListWidget *AList, const QString &ACaption, void *AData, bool AChecked)
{
    auto *item = new QListWidgetItem(ACaption, AList);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::UserRole, QVariant::fromValue(AData));
    return item;
}

// The counterpart of CheckItem. T must be the very type that was stored, since nothing checks the
// cast. A row stored with null gives null back.
template <class T>
T *ItemData(const QListWidgetItem *AItem)
{
    return static_cast<T *>(AItem->data(Qt::UserRole).value<void *>());
}

const QString NoMatchesText = QStringLiteral("There are no matches to print.");

} // namespace

// ReportColumns is declared before FTournament and so is initialised first. It therefore takes the
// constructor's parameter, as the reference member is not yet bound at that point.
TfrmPrintMatches::TfrmPrintMatches(TTournament &ATournament, QWidget *AOwner, const TImageList *AImages)
    : QDialog(AOwner), ReportColumns(&ATournament), FTournament(ATournament)
{
    FormCreate(AImages);
}

TfrmPrintMatches::~TfrmPrintMatches() = default;

void TfrmPrintMatches::FormCreate(const TImageList *AImages)
{
    setWindowTitle(QStringLiteral("Print Matches"));
    resize(371, 435);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(5, 5, 5, 5);

    auto *lists = new QGridLayout;
    main->addLayout(lists, 1);
    lists->addWidget(new QLabel(QStringLiteral("Select Days"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Select Fields"), this), 0, 1);

    lvDay = new QListWidget(this);
    lvDay->setMinimumSize(161, 285);
    lists->addWidget(lvDay, 1, 0);
    const QIcon dayIcon = AImages ? QIcon(AImages->Image(DayImage)) : QIcon();
    // This row has a null day, and ticking it puts a null entry into the choice's Days. Code that
    // walks Days must expect that.
    CheckItem(lvDay, QStringLiteral("Not scheduled"), nullptr, false)->setIcon(dayIcon);
    const TDateTime today = Today();
    QListWidgetItem *selected = nullptr;
    for (int i = 0; i < FTournament.TournamentDays->Count(); ++i) {
        TTournamentDay *day = FTournament.TournamentDays->Items(i);
        QListWidgetItem *item = CheckItem(lvDay, FormatDayDate(day->Date), day, false);
        item->setIcon(dayIcon);
        // Picks the first day in list order that is today or later, comparing dates without their
        // time of day. With days on the 3rd, 5th and 6th and today the 4th, the 5th is selected.
        // When all days are past, no day is selected here. This only highlights the row; no day
        // starts ticked, and it is the tick that counts in Choice.
        if (!selected && DateOf(day->Date) >= DateOf(today))
            selected = item;
    }
    if (selected) {
        lvDay->setCurrentItem(selected);
        lvDay->scrollToItem(selected);
        lvDay->setFocus();
    }

    auto *times = new QHBoxLayout;
    times->addWidget(new QLabel(QStringLiteral("Time :"), this));
    Time1 = new QLineEdit(this);
    // The mask keeps the colon in place and admits digits only, but 99:99 still fits it, so
    // ReadTime has to judge the value.
    Time1->setInputMask(QStringLiteral("90:00;_"));
    Time1->setMaxLength(5);
    Time1->setFixedWidth(48);
    times->addWidget(Time1);
    auto *to = new QLabel(QStringLiteral("to"), this);
    to->setAlignment(Qt::AlignCenter);
    times->addWidget(to);
    Time2 = new QLineEdit(this);
    Time2->setInputMask(QStringLiteral("90:00;_"));
    Time2->setMaxLength(5);
    Time2->setFixedWidth(48);
    times->addWidget(Time2);
    times->addStretch();
    lists->addLayout(times, 2, 0);

    lvFields = new QListWidget(this);
    lvFields->setMinimumSize(186, 285);
    lists->addWidget(lvFields, 1, 1);
    auto *fieldButtons = new QHBoxLayout;
    Button6 = new QPushButton(QStringLiteral("All"), this);
    Button7 = new QPushButton(QStringLiteral("None"), this);
    fieldButtons->addWidget(Button6);
    fieldButtons->addWidget(Button7);
    lists->addLayout(fieldButtons, 2, 1);
    connect(Button6, &QPushButton::clicked, this, [this] { TickAllFields(true); });
    connect(Button7, &QPushButton::clicked, this, [this] { TickAllFields(false); });

    // The fields offered, in their order: the ID and the second official
    // only where the sport offers them.
    ReportColumns.InitMatchColumns(&FTournament);
    const TSportRules &rules = SportRules(FTournament.Sport);
    // The IDs stand in display order, not in numeric order. Printing and export both walk lvFields
    // from the top, so this sequence also decides the order in which the ticked columns are handed
    // on.
    for (const int id : {1, 6, 2, 3, 7, 8, 9, 4, 5, 10, 11, 13, 14, 20, 21}) {
        if (id == 1 && !rules.OffersIdField)
            continue;
        if (id == 14 && !rules.HasSecondOfficial)
            continue;
        // An ID for which there is no column is passed over, so the list never holds a null
        // column.
        if (TReportColumn *column = ReportColumns.ItemByID(id))
            ReportColumnList.Add(column);
    }
    // Unlike the days, all fields start ticked.
    for (int i = 0; i < ReportColumnList.Count(); ++i)
        CheckItem(lvFields, ReportColumnList.Items(i)->Caption, ReportColumnList.Items(i), true);

    auto *choices = new QGridLayout;
    main->addLayout(choices);
    choices->addWidget(new QLabel(QStringLiteral("Location:"), this), 0, 0);
    cbLocation = new TDravoComboBoxEx(this);
    // Sorting stays off so that "<All>" remains the first entry, which is the one selected below.
    cbLocation->SetSorted(false);
    cbLocation->SetImages(AImages);
    cbLocation->setMaxVisibleItems(20);
    // Added without an object: Choice then reads a null location, which stands for no limit.
    cbLocation->AddItem(QStringLiteral("<All>"));
    for (int i = 0; i < FTournament.Locations->Count(); ++i) {
        TLocation *location = FTournament.Locations->Items(i);
        cbLocation->AddItem(location->Name, LocationImage, location);
    }
    cbLocation->setCurrentIndex(0);
    choices->addWidget(cbLocation, 1, 0);
    choices->addWidget(new QLabel(QStringLiteral("Order:"), this), 0, 1);
    cbSortering = new QComboBox(this);
    const QString courtWord = FTournament.CourtWords[0].isEmpty() ? QStringLiteral("Court") : FTournament.CourtWords[0];
    // The positions matter: Choice takes index 1 as court order and anything else as time order.
    cbSortering->addItems({QStringLiteral("Time"), courtWord});
    cbSortering->setCurrentIndex(0);
    choices->addWidget(cbSortering, 1, 1);
    choices->addWidget(new QLabel(QStringLiteral("Extra:"), this), 0, 2);
    cbMatchExtra = new QComboBox(this);
    // Choice casts the index of this box straight to TMatchExtra, and the same index is stored as
    // a setting. The entries must therefore keep the order of that enumeration; a new one put in
    // between would also change the meaning of stored values.
    cbMatchExtra->addItems({QStringLiteral("<None>"), QStringLiteral("Country"), QStringLiteral("Member ID"),
                            QStringLiteral("Club"), QStringLiteral("State")});
    const int extra = ReadIntegerSetting(QStringLiteral("MatchReportExtra"), 0);
    // A stored index outside the list falls back to "<None>". With these five entries 4 is still
    // accepted, while 5 or -1 becomes 0.
    cbMatchExtra->setCurrentIndex(extra >= 0 && extra < cbMatchExtra->count() ? extra : 0);
    choices->addWidget(cbMatchExtra, 1, 2);

    // With nothing stored the window runs from midnight to 23:59, the whole day.
    Time1->setText(FormatHourMinute(ReadDateTimeSetting(QStringLiteral("PrintMatchTime1"), 0)));
    Time2->setText(FormatHourMinute(ReadDateTimeSetting(QStringLiteral("PrintMatchTime2"), EncodeTime(23, 59))));

    auto *buttons = new QHBoxLayout;
    main->addLayout(buttons);
    Button3 = new QPushButton(QStringLiteral("Preview"), this);
    Button1 = new QPushButton(QStringLiteral("Print"), this);
    Button4 = new QPushButton(QStringLiteral("Excel"), this);
    Button2 = new QPushButton(QStringLiteral("Close"), this);
    for (QPushButton *button : {Button3, Button1, Button4, Button2}) {
        button->setFixedSize(75, 25);
        buttons->addWidget(button);
    }
    Button3->setDefault(true);
    // Preview, Print and Excel leave the dialog open, so several lists can be made one after the
    // other with changed choices.
    connect(Button3, &QPushButton::clicked, this, [this] { PrintReport(true); });
    connect(Button1, &QPushButton::clicked, this, [this] { PrintReport(false); });
    connect(Button4, &QPushButton::clicked, this, [this] { ExportSpreadsheet(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPrintMatches::TickAllFields(bool ATicked)
{
    for (int i = 0; i < lvFields->count(); ++i)
        lvFields->item(i)->setCheckState(ATicked ? Qt::Checked : Qt::Unchecked);
}

// Gives only a verdict: on failure ATime is left untouched and no message is shown. PrintReport
// reports the error and moves the focus, while SaveTimes passes over the field. A text such as
// 24:00 fails, since hours end at 23.
bool TfrmPrintMatches::ReadTime(QLineEdit *AEdit, TDateTime &ATime) const
{
    QTime time = QTime::fromString(AEdit->text().trimmed(), QStringLiteral("H:mm"));
    if (!time.isValid())
        time = QTime::fromString(AEdit->text().trimmed(), QStringLiteral("HH:mm"));
    if (!time.isValid())
        return false;
    ATime = FromQTime(time);
    return true;
}

// The fields are judged separately, so an unreadable one leaves its stored setting as it was while
// the other is still written.
void TfrmPrintMatches::SaveTimes()
{
    TDateTime time = 0;
    if (ReadTime(Time1, time))
        WriteDateTimeSetting(QStringLiteral("PrintMatchTime1"), time);
    if (ReadTime(Time2, time))
        WriteDateTimeSetting(QStringLiteral("PrintMatchTime2"), time);
}

// Leaves Fields unset: the export points it at its own list, and printing hands its columns to the
// report directly. Days come out in list order, with the null entry first when "Not scheduled" is
// ticked. With no day ticked, Days is empty.
TPrintMatchesChoice TfrmPrintMatches::Choice() const
{
    TPrintMatchesChoice choice;
    choice.Tournament = &FTournament;
    for (int i = 0; i < lvDay->count(); ++i)
        if (lvDay->item(i)->checkState() == Qt::Checked)
            choice.Days.push_back(ItemData<TTournamentDay>(lvDay->item(i)));
    choice.Location = static_cast<TLocation *>(cbLocation->ItemObject(cbLocation->currentIndex()));
    choice.CourtOrder = cbSortering->currentIndex() == 1;
    // A combo box without a selection has index -1, which is raised to 0 before the cast.
    choice.Extra = static_cast<TMatchExtra>(std::max(0, cbMatchExtra->currentIndex()));
    return choice;
}

// Works in a fixed order: check the times, collect the matches, sort them, set up the report, then
// show or print it. Any early return leaves the dialog open for a correction.
void TfrmPrintMatches::PrintReport(bool APreview)
{
    TDateTime time1 = 0;
    TDateTime time2 = 0;
    // Both times must be readable before anything is stored or collected. The first bad field gets
    // the message and the focus, and the second is then not looked at.
    for (auto [edit, time] : {std::pair{Time1, &time1}, std::pair{Time2, &time2}}) {
        if (!ReadTime(edit, *time)) {
            ShowStationMessage(TMsgDlgType::mtError, QStringLiteral("Not a valid time"));
            edit->setFocus();
            return;
        }
    }
    TPrintMatchesChoice choice = Choice();
    SaveTimes();
    // Declared before the report, which is given its address, so that the list is destroyed after
    // the report.
    TMatchList matches;
    {
        // The inner block ends the hourglass before the message box or the preview can appear.
        TWaitCursor wait;
        CollectPrintMatches(choice, time1, time2, matches);
    }
    if (matches.Count() == 0) {
        ShowStationMessage(TMsgDlgType::mtInformation, NoMatchesText);
        return;
    }
    TqrMatchesPerDay report(&FTournament);
    InitReportPrinter(report.Printer());
    report.Location = const_cast<TLocation *>(choice.Location);
    // The sort and VolgordeVeld must follow the same choice, as the report is told separately
    // which order the list is in.
    SortPrintMatches(matches, choice.CourtOrder);
    report.VolgordeVeld = choice.CourtOrder ? 1 : 0;
    // At most one of these four flags is true, because they all compare the same value.
    report.ShowCountry = choice.Extra == meCountry;
    report.ShowMemberID = choice.Extra == meMemberID;
    report.ShowClub = choice.Extra == meClub;
    report.ShowState = choice.Extra == meState;
    report.ShowSeed = true;
    TReportColumnList fields;
    for (int i = 0; i < lvFields->count(); ++i)
        if (lvFields->item(i)->checkState() == Qt::Checked)
            fields.Add(ItemData<TReportColumn>(lvFields->item(i)));
    report.AddColumns(fields, matches);
    // Init comes last, after the location, the order, the extras and the columns have been set.
    report.Init(&matches);
    // When set, this hook takes the finished report for both preview and print, and nothing below
    // it in the chain runs.
    if (OnReport) {
        OnReport(report, APreview);
    } else if (APreview) {
        PreviewReportModal(report, this);
    } else {
        QPrinter printer(QPrinter::HighResolution);
        InitReportPrinter(printer);
        // The hook changes the report's own printer settings, so it has to run before
        // ApplyPrinterSetup carries them over to the real printer.
        if (OnPrinter)
            OnPrinter(report.Printer());
        ApplyPrinterSetup(report.Printer(), printer);
        const TPrintResult result = PrintReportOnPrinter(report, printer);
        // A print job the operator cancelled is no error and ends without a message.
        if (!result.Played && !result.Cancelled)
            ShowStationMessage(TMsgDlgType::mtError, result.Error);
    }
    // Also reached after a cancelled or failed print, but not after the early returns above, so an
    // invalid time or an empty list leaves the stored extra unchanged.
    WriteIntegerSetting(QStringLiteral("MatchReportExtra"), cbMatchExtra->currentIndex());
}

void TfrmPrintMatches::ExportSpreadsheet()
{
    TPrintMatchesChoice choice = Choice();
    TReportColumnList fields;
    for (int i = 0; i < lvFields->count(); ++i)
        if (lvFields->item(i)->checkState() == Qt::Checked)
            fields.Add(ItemData<TReportColumn>(lvFields->item(i)));
    // Points to a local list, so this choice must not be kept beyond the call.
    choice.Fields = &fields;
    // Nothing to write: said before a file name is asked for.
    bool any = false;
    TMatchList matches;
    // The matches themselves are not used further; only whether some ticked day has one counts.
    // With no day ticked the loop does not run, and the same message appears.
    for (const TTournamentDay *day : choice.Days) {
        PrintMatchesOfDay(choice, day, matches);
        any = any || matches.Count() > 0;
    }
    if (!any) {
        ShowStationMessage(TMsgDlgType::mtInformation, NoMatchesText);
        return;
    }
    const QString proposed = ProposedMatchesFileName(&FTournament, choice.Location);
    QString fileName;
    if (AskSaveFileName) {
        fileName = AskSaveFileName(proposed);
    } else {
        QFileDialog dialog(this, QString(), proposed, QStringLiteral("XLSX (*.xlsx)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("XLSX"));
        dialog.setOption(QFileDialog::ReadOnly, false);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            fileName = dialog.selectedFiles().constFirst();
    }
    // An empty name means the operator cancelled, whether the hook or the dialog was asked.
    if (fileName.isEmpty())
        return;
    try {
        ExportMatchesSpreadsheet(choice, fileName);
    } catch (const EReportExportError &error) {
        ShowStationMessage(TMsgDlgType::mtError, error.Message());
    }
}
