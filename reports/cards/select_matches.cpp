/*
 * Builds and maintains the list of matches the cards are printed for. Ticks in the three lists and
 * edits of the two times lead to RebuildSelection, which collects the controls into a
 * TMatchSelectionInput, has SelectMatches fill MatchList, and updates the count and the OK button.
 * FMuted holds back these rebuilds while code changes the controls. The order plays no part until
 * accept, which sorts the finished list; reject empties it.
 */
#include "reports/cards/select_matches.h"

#include "common/text_compare.h"
#include "model/base/date_texts.h"
#include "model/competition/event.h"
#include "model/schedule/location.h"
#include "model/schedule/match_selection.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"
#include "platform/image_list.h"
#include "platform/program_helpers.h"
#include "views/common/dialog_buttons.h"
#include "views/common/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The busy cursor while the selection is rebuilt.
class TSelectionBusyCursor {
public:
    // Qt stacks override cursors, so each set needs exactly one restore. Doing it in the
    // destructor covers the early return in RebuildSelection too, and copying is deleted because a
    // copy would restore a second time.
    TSelectionBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TSelectionBusyCursor() { QApplication::restoreOverrideCursor(); }
    TSelectionBusyCursor(const TSelectionBusyCursor &) = delete;
    TSelectionBusyCursor &operator=(const TSelectionBusyCursor &) = delete;
};

constexpr int SelectionDataRole = Qt::UserRole;

// The item holds an untyped pointer, so T must be the type that was stored in that list; nothing
// checks it. The result is null for the "<None>" location.
template <class T>
T *ItemData(const QTreeWidgetItem *AItem)
{
    return static_cast<T *>(AItem->data(0, SelectionDataRole).value<void *>());
}

// Adds a row with a check box that carries AData without owning it. Setting the data and the check
// state makes the tree emit itemChanged, so the constructor fills the lists before it connects
// that signal.
QTreeWidgetItem *AddCheckItem(QTreeWidget *AList, const QString &ACaption, const void *AData, bool AChecked)
{
    auto *item = new QTreeWidgetItem(AList, QStringList{ACaption});
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setData(0, SelectionDataRole, QVariant::fromValue(const_cast<void *>(AData)));
    item->setCheckState(0, AChecked ? Qt::Checked : Qt::Unchecked);
    return item;
}

bool IsChecked(const QTreeWidgetItem *AItem)
{
    return AItem->checkState(0) == Qt::Checked;
}

} // namespace

// Underscores, the blanks of the edit's input mask, count as spaces, and spaces may stand only
// around the whole time: "_8:00" reads as 8:00, but "1_:30" fails. "24:00" matches the pattern and
// is then refused by QTime. ATime is written on success alone.
bool ReadTimeOfDay(const QString &AText, TDateTime &ATime)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(QString(AText).replace(QLatin1Char('_'), QLatin1Char(' ')));
    if (!match.hasMatch())
        return false;
    const QTime time(match.captured(1).toInt(), match.captured(2).toInt());
    if (!time.isValid())
        return false;
    ATime = FromQTime(time);
    return true;
}

TfrmSelectMatches::TfrmSelectMatches(TTournament &ATournament, QWidget *AParent)
    : QDialog(AParent), FTournament(ATournament)
{
    setWindowTitle(QStringLiteral("Select Matches"));
    auto *layout = new QVBoxLayout(this);
    FTabs = new QTabWidget(this);
    layout->addWidget(FTabs);

    QWidget *days = ListPage(FDays, QStringLiteral("Day"), 200);
    auto *times = new QHBoxLayout;
    times->addWidget(new QLabel(QStringLiteral("Time :"), days));
    FFromTime = new QLineEdit(days);
    FToTime = new QLineEdit(days);
    for (QLineEdit *edit : {FFromTime, FToTime}) {
        edit->setInputMask(QStringLiteral("09:99;_"));
        edit->setMaxLength(5);
    }
    times->addWidget(FFromTime);
    times->addWidget(new QLabel(QStringLiteral("to"), days));
    times->addWidget(FToTime);
    times->addStretch(1);
    static_cast<QVBoxLayout *>(days->layout())->addLayout(times);
    FTabs->addTab(days, QStringLiteral("Days"));
    FTabs->addTab(ListPage(FLocations, QStringLiteral("Location"), 140), QStringLiteral("Locations"));
    FTabs->addTab(ListPage(FEvents, QStringLiteral("Event"), 200), QStringLiteral("Events"));

    // The order and its new-page box on a row, the count and the buttons
    // on the row below, so that a long caption never pushes the buttons
    // out of the dialog.
    auto *order = new QHBoxLayout;
    order->addWidget(new QLabel(QStringLiteral("Order:"), this));
    FOrder = new QComboBox(this);
    order->addWidget(FOrder);
    FNewPage = new QCheckBox(this);
    FNewPage->setChecked(true);
    order->addWidget(FNewPage, 1);
    layout->addLayout(order);
    auto *bottom = new QHBoxLayout;
    FCount = new QLabel(this);
    bottom->addWidget(FCount, 1);
    FOk = AppendDialogButtons(this, bottom, TDialogButtonSet::OkCancel).Ok;
    layout->addLayout(bottom);
    connect(FOk, &QPushButton::clicked, this, &TfrmSelectMatches::accept);

    // 1. The days first; finished matches in.
    FTabs->setCurrentIndex(0);
    IncludeFinishedMatches = true;
    // 2. The orders, and the check box's caption for the first.
    FOrder->addItem(QStringLiteral("Time"), msoTime);
    FOrder->addItem(QStringLiteral("Event"), msoEvent);
    FOrder->addItem(QStringLiteral("Location"), msoLocation);
    FOrder->addItem(FTournament.CourtWords[0], msoCourt);
    FOrder->setCurrentIndex(0);
    connect(FOrder, &QComboBox::currentIndexChanged, this, &TfrmSelectMatches::OrderChanged);
    // Called by hand because the index was set before the signal was connected; without it the
    // check box would have no caption until the order is changed.
    OrderChanged();
    // 3. The lists, quietly.
    FMuted = true;
    FillLists();
    for (QTreeWidget *list : {FDays, FLocations, FEvents})
        connect(list, &QTreeWidget::itemChanged, this, &TfrmSelectMatches::ListItemChanged);
    // 4. The time edits, quietly.
    FFromTime->setText(ToQTime(EncodeDateTime(1899, 12, 30, 8, 0)).toString(QStringLiteral("hh:mm")));
    FToTime->setText(ToQTime(EncodeDateTime(1899, 12, 30, 23, 59)).toString(QStringLiteral("hh:mm")));
    // Connected after both texts are set, so filling in the default times does not run TimeEdited.
    connect(FFromTime, &QLineEdit::textChanged, this, [this] { TimeEdited(FFromTime); });
    connect(FToTime, &QLineEdit::textChanged, this, [this] { TimeEdited(FToTime); });
    FMuted = false;
    // 5. Nothing checked yet: an empty selection.
    RebuildSelection();
}

TfrmSelectMatches::~TfrmSelectMatches() = default;

// Builds a tab page with a tree and its All and None buttons, and hands the tree back through
// AList, which is one of the list members. FillLists and RebuildSelection use those members, so
// the three pages must exist before either runs.
QWidget *TfrmSelectMatches::ListPage(QTreeWidget *&AList, const QString &ACaption, int AWidth)
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    AList = new QTreeWidget(page);
    AList->setColumnCount(1);
    AList->setHeaderLabels({ACaption});
    AList->setRootIsDecorated(false);
    AList->header()->resizeSection(0, AWidth);
    layout->addWidget(AList, 1);
    auto *buttons = new QHBoxLayout;
    auto *all = new QPushButton(QStringLiteral("All"), page);
    auto *none = new QPushButton(QStringLiteral("None"), page);
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    QTreeWidget *list = AList;
    connect(all, &QPushButton::clicked, this, [this, list] { CheckAll(list, true); });
    connect(none, &QPushButton::clicked, this, [this, list] { CheckAll(list, false); });
    return page;
}

void TfrmSelectMatches::SetEventStatusImages(const TImageList *AImages)
{
    if (!AImages)
        return;
    // The icons change no check state: the selection stays as it is.
    const bool muted = FMuted;
    FMuted = true;
    for (int i = 0; i < FEvents->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = FEvents->topLevelItem(i);
        const TEvent *event = ItemData<const TEvent>(item);
        // An index of -1, one outside the image list, or an empty image all end in an empty icon,
        // which also removes a picture set by an earlier call.
        const int index = event ? EventStatusImageIndex(static_cast<int>(event->Status())) : -1;
        if (index >= 0 && index < AImages->Count() && !AImages->Image(index).isNull())
            item->setIcon(0, QIcon(AImages->Image(index)));
        else
            item->setIcon(0, QIcon());
    }
    // Puts back the earlier value instead of false, so a call made while the dialog is already
    // muted does not unmute it.
    FMuted = muted;
}

// Days start unchecked and locations and events checked, so ticking a single day is enough to get
// its matches within the set times.
void TfrmSelectMatches::FillLists()
{
    for (int i = 0; i < FTournament.TournamentDays->Count(); ++i) {
        const TTournamentDay *day = FTournament.TournamentDays->Items(i);
        AddCheckItem(FDays, FormatDayDate(day->Date), day, false);
    }
    // The "<None>" row carries a null pointer; unticking it puts a null into ExcludedLocations. It
    // is sorted among the names like any other row.
    std::vector<std::pair<QString, const TLocation *>> locations{{QStringLiteral("<None>"), nullptr}};
    for (int i = 0; i < FTournament.Locations->Count(); ++i)
        locations.emplace_back(FTournament.Locations->Items(i)->Name, FTournament.Locations->Items(i));
    // A stable sort, so locations whose names compare equal keep the tournament's order.
    std::stable_sort(locations.begin(), locations.end(),
                     [](const auto &a, const auto &b) { return CompareText(a.first, b.first) < 0; });
    for (const auto &location : locations)
        AddCheckItem(FLocations, location.first, location.second, true);
    for (int i = 0; i < FTournament.Events->Count(); ++i) {
        const TEvent *event = FTournament.Events->Items(i);
        AddCheckItem(FEvents, event->Name, event, true);
    }
}

// Updates the order code and the caption of the new-page box without a rebuild, because the order
// does not change which matches are selected. With no current entry the order falls back to time.
void TfrmSelectMatches::OrderChanged()
{
    SortOrder = FOrder->currentIndex() >= 0 ? FOrder->currentData().toInt() : msoTime;
    QString group;
    switch (SortOrder) {
    case msoTime:
        group = QStringLiteral("Day");
        break;
    case msoLocation:
        group = QStringLiteral("Location");
        break;
    case msoEvent:
        group = QStringLiteral("Event");
        break;
    case msoCourt:
        group = FTournament.CourtWords[0];
        break;
    default:
        break;
    }
    FNewPage->setText(QStringLiteral("New page for every") + QLatin1Char(' ') + group);
}

void TfrmSelectMatches::ListItemChanged()
{
    if (!FMuted)
        RebuildSelection();
}

// Muting turns the itemChanged signals of the whole list into one rebuild at the end: ticking 40
// events selects once, not 40 times.
void TfrmSelectMatches::CheckAll(QTreeWidget *AList, bool AChecked)
{
    const bool muted = FMuted;
    FMuted = true;
    for (int i = 0; i < AList->topLevelItemCount(); ++i)
        AList->topLevelItem(i)->setCheckState(0, AChecked ? Qt::Checked : Qt::Unchecked);
    FMuted = muted;
    RebuildSelection();
}

// Runs on each keystroke, so a half-typed time is normal here. It turns the text red and returns,
// since RebuildSelection would answer it with an error message; the selection made from the last
// valid time stays. A valid time gets the normal text colour back and rebuilds.
void TfrmSelectMatches::TimeEdited(QLineEdit *AEdit)
{
    if (FMuted)
        return;
    TDateTime time = 0;
    QPalette palette = AEdit->palette();
    if (!ReadTimeOfDay(AEdit->text(), time)) {
        palette.setColor(QPalette::Text, Qt::red);
        AEdit->setPalette(palette);
        return;
    }
    palette.setColor(QPalette::Text, QApplication::palette(AEdit).color(QPalette::WindowText));
    AEdit->setPalette(palette);
    RebuildSelection();
}

// MatchList is emptied before the times are read, so an unreadable time leaves an empty selection,
// with the count label and the OK button as they were.
void TfrmSelectMatches::RebuildSelection()
{
    TSelectionBusyCursor busy;
    MatchList.Clear();
    TMatchSelectionInput input;
    input.IncludeFinishedMatches = IncludeFinishedMatches;
    // Days go in as a list of what is wanted, while locations and events further down go in as
    // lists of what is left out. With every location ticked, ExcludedLocations is empty and takes
    // nothing away.
    for (int i = 0; i < FDays->topLevelItemCount(); ++i)
        if (IsChecked(FDays->topLevelItem(i)))
            input.Days.push_back(ItemData<const TTournamentDay>(FDays->topLevelItem(i)));
    for (QLineEdit *edit : {FFromTime, FToTime}) {
        // A reference into the input, so ReadTimeOfDay writes straight into FromTime or ToTime.
        TDateTime &time = edit == FFromTime ? input.FromTime : input.ToTime;
        if (!ReadTimeOfDay(edit->text(), time)) {
            ShowStationMessage(TMsgDlgType::mtError, QStringLiteral("Not a valid time"));
            // The method also runs from the constructor and can be called before the dialog is
            // shown, when the edit is not yet visible.
            if (edit->isEnabled() && edit->isVisible())
                edit->setFocus();
            return;
        }
    }
    for (int i = 0; i < FLocations->topLevelItemCount(); ++i)
        if (!IsChecked(FLocations->topLevelItem(i)))
            input.ExcludedLocations.push_back(ItemData<const TLocation>(FLocations->topLevelItem(i)));
    for (int i = 0; i < FEvents->topLevelItemCount(); ++i)
        if (!IsChecked(FEvents->topLevelItem(i)))
            input.ExcludedEvents.push_back(ItemData<const TEvent>(FEvents->topLevelItem(i)));
    SelectMatches(FTournament, input, MatchList);
    FCount->setText(QString::number(MatchList.Count()));
    FOk->setEnabled(MatchList.Count() > 0);
}

void TfrmSelectMatches::accept()
{
    // Checked here as well as through the OK button, because a rebuild stopped by an unreadable
    // time empties the list without disabling the button.
    if (MatchList.Count() == 0) {
        ShowStationMessage(TMsgDlgType::mtInformation, QStringLiteral("You have not selected any matches"));
        return;
    }
    NewPage = FNewPage->isChecked();
    // The order code is taken before the sort that uses it. PrintMatchCards later passes the same
    // code on as the report's GroupType, so page breaks between groups fall where the sorting put
    // the group borders.
    SortOrder = FOrder->currentIndex() >= 0 ? FOrder->currentData().toInt() : msoTime;
    SortMatchSelection(MatchList, SortOrder);
    QDialog::accept();
}

// A cancelled dialog leaves no matches behind for a caller that looks at MatchList afterwards.
void TfrmSelectMatches::reject()
{
    MatchList.Clear();
    QDialog::reject();
}
