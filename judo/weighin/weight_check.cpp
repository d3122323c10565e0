/*
 * Shows players in a tree, filtered first by ticked events and then by search text, and edits a
 * weight in one line edit laid over the clicked cell. RefreshPlayers fills PlayerList from the
 * ticks, then ApplySearch narrows it to FilteredPlayerList and rebuilds the rows. Rows and event
 * items carry plain pointers into the tournament, so its players and events must outlive them.
 * LItem is the row under edit and null when no edit is open. Code that changes rows blocks the
 * tree's signals, because a changed check box otherwise counts as the user's approval.
 */
#include "judo/weighin/weight_check.h"

#include "judo/weighin/weight_entry.h"

#include "model/base/message_service.h"
#include "model/base/string_utils.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/people/club.h"
#include "model/people/player.h"
#include "model/people/weigh_in_approval.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/code_texts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
TPlayer *RowPlayer(const QTreeWidgetItem *item)
{
    // ApplySearch stored the pointer as an integer in column 0; it holds only as long as the
    // tournament keeps the player.
    return reinterpret_cast<TPlayer *>(item->data(0, Qt::UserRole).value<quintptr>());
}
// A weight above the class's upper bound shows red.
QBrush WeightBrush(const TPlayer *p, double weight)
{
    const TEvent *e = WeighInEvent(*p);
    // An upper bound of 0, or one not above the lower bound, sets no limit. With bounds 60 and 66,
    // a weight of 66 stays black and 66.1 turns red; a weight below 60 is not marked here.
    const bool over = e && e->MaxWeight != 0 && e->MaxWeight > e->MinWeight && weight > e->MaxWeight;
    return over ? QBrush(Qt::red) : QBrush(Qt::black);
}
QString EventsText(const TPlayer *p)
{
    // Entries without an event are skipped, so a player with none gets an empty text.
    QStringList names;
    for (const TEntry *entry : p->Entries)
        if (entry->Event())
            names << entry->Event()->FullName();
    return names.join(QStringLiteral("; "));
}
} // namespace

TfrmWeightCheck::TfrmWeightCheck(TTournament *tournament, QWidget *parent, std::function<QPixmap(int)> smallImage)
    : QDialog(parent), FTournament(tournament), FSmallImage(std::move(smallImage))
{
    setWindowTitle(QStringLiteral("Weigh-In"));
    resize(682, 570);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    edtSearchName = new QLineEdit(this);
    edtSearchName->setPlaceholderText(QStringLiteral("Search"));
    layout->addWidget(edtSearchName);

    PageControl1 = new QTabWidget(this);
    lvPlayer = new QTreeWidget;
    lvPlayer->setRootIsDecorated(false);
    lvPlayer->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvPlayer->setHeaderLabels({QStringLiteral("Approved"), QStringLiteral("Weight"), QStringLiteral("Weight2"),
                               QStringLiteral("Event"), QStringLiteral("Club")});
    const int widths[] = {180, 60, 60, 120, 160};
    for (int c = 0; c < 5; ++c)
        lvPlayer->setColumnWidth(c, widths[c]);
    PageControl1->addTab(lvPlayer, QStringLiteral("Players"));
    auto *events = new QWidget;
    auto *eventsLayout = new QVBoxLayout(events);
    lvEvent = new QListWidget(events);
    eventsLayout->addWidget(lvEvent);
    auto *buttons = new QHBoxLayout;
    auto *btnAll = new QPushButton(QStringLiteral("All"), events);
    auto *btnNone = new QPushButton(QStringLiteral("None"), events);
    buttons->addWidget(btnAll);
    buttons->addWidget(btnNone);
    buttons->addStretch();
    eventsLayout->addLayout(buttons);
    PageControl1->addTab(events, QStringLiteral("Events"));
    layout->addWidget(PageControl1);

    auto *bottom = new QHBoxLayout;
    auto *btnClose = new QPushButton(QStringLiteral("Close"), this);
    bottom->addStretch();
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);

    // The editor is a child of the viewport, so the item rectangles used in StartWeightEdit are
    // already in its parent's coordinates.
    ListViewEditor = new QLineEdit(lvPlayer->viewport());
    ListViewEditor->setFixedHeight(17);
    ListViewEditor->hide();
    // The loop below covers the editor again; Qt keeps one installation of a filter per object, so
    // each event still arrives once.
    ListViewEditor->installEventFilter(this);

    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAll, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(btnNone, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(edtSearchName, &QLineEdit::textChanged, this, [this] { ApplySearch(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        // Ticking an event does not touch the player list; coming back to the Players tab applies
        // the ticks.
        if (i == 0)
            RefreshPlayers();
    });
    connect(lvPlayer, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *item, int column) { lvPlayerItemChecked(item, column); });
    connect(lvPlayer, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int column) {
        if (!item || (column != colWeight && column != colWeight2)) {
            ListViewEditor->hide();
            return;
        }
        const int row = lvPlayer->indexOfTopLevelItem(item);
        // Queued, so the editor opens and takes the focus after the tree has finished with the
        // click. The row number is captured instead of the item, as a refill in between would free
        // the item.
        QMetaObject::invokeMethod(
            this, [this, row, column] { StartWeightEdit(row, column); }, Qt::QueuedConnection);
    });
    // F3 reaches the dialog from any of its controls.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    PageControl1->setCurrentIndex(0);
    // The events must be listed and ticked first, since RefreshPlayers keeps only players entered
    // in a ticked one.
    FillEventList();
    RefreshPlayers();
}

void TfrmWeightCheck::FillEventList()
{
    lvEvent->clear();
    if (!FTournament)
        return;
    for (TEvent *event : *FTournament->Events) {
        auto *item = new QListWidgetItem(event->Name, lvEvent);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(event)));
        // A refill ticks every event again and forgets the earlier choice.
        item->setCheckState(Qt::Checked);
    }
}

void TfrmWeightCheck::RefreshPlayers()
{
    std::vector<const TEvent *> ticked;
    for (int i = 0; i < lvEvent->count(); ++i)
        if (lvEvent->item(i)->checkState() == Qt::Checked)
            ticked.push_back(reinterpret_cast<const TEvent *>(lvEvent->item(i)->data(Qt::UserRole).value<quintptr>()));
    PlayerList.Clear();
    // The IndexOf test adds a player with entries in two ticked events only once. With nothing
    // ticked the list stays empty.
    if (FTournament)
        for (TPlayer *p : *FTournament->Players)
            for (const TEntry *entry : p->Entries)
                if (std::find(ticked.begin(), ticked.end(), entry->Event()) != ticked.end() &&
                    PlayerList.IndexOf(p) < 0)
                    PlayerList.Add(p);
    PlayerList.SortName();
    ApplySearch();
}

void TfrmWeightCheck::ApplySearch()
{
    // The typed text and the names go through the same conversion, so they are compared in one
    // form; a blank search keeps every player.
    const QString search = RemoveDiacritics(edtSearchName->text().trimmed()).toUpper();
    FilteredPlayerList.Clear();
    for (TPlayer *p : PlayerList)
        if (search.isEmpty() || RemoveDiacritics(p->FormatName()).toUpper().contains(search))
            FilteredPlayerList.Add(p);
    // Must come before clear(), which frees the items. Hiding a focused editor sends FocusOut, and
    // with LItem null EndWeightEdit then ignores it, so a refill drops an open edit.
    LItem = nullptr;
    ListViewEditor->hide();
    const QSignalBlocker blocker(lvPlayer); // filling the list saves nothing
    lvPlayer->clear();
    for (TPlayer *p : FilteredPlayerList) {
        auto *item = new QTreeWidgetItem(lvPlayer);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(p)));
        // Gender 2 takes picture 173, any other value 172.
        if (FSmallImage)
            item->setIcon(0, QIcon(FSmallImage(p->Gender == 2 ? 173 : 172)));
        item->setText(colApproved, p->LFName());
        item->setCheckState(colApproved, p->WeightChecked ? Qt::Checked : Qt::Unchecked);
        item->setText(colWeight, FormatOneDecimal(p->Weight));
        item->setForeground(colWeight, WeightBrush(p, p->Weight));
        item->setText(colWeight2, FormatOneDecimal(p->Weight2));
        item->setForeground(colWeight2, WeightBrush(p, p->Weight2));
        item->setText(colEvent, EventsText(p));
        item->setText(colClub, p->Club() ? p->Club()->Name : QString());
    }
}

void TfrmWeightCheck::Button2Click()
{
    for (int i = 0; i < lvEvent->count(); ++i)
        lvEvent->item(i)->setCheckState(Qt::Checked);
}

void TfrmWeightCheck::Button3Click()
{
    for (int i = 0; i < lvEvent->count(); ++i)
        lvEvent->item(i)->setCheckState(Qt::Unchecked);
}

void TfrmWeightCheck::lvPlayerItemChecked(QTreeWidgetItem *item, int column)
{
    // itemChanged also reports new texts and colours, in any column; only this column has a check
    // box.
    if (column != colApproved)
        return;
    if (TPlayer *p = RowPlayer(item))
        SetWeighInApproval(*p, item->checkState(colApproved) == Qt::Checked);
}

void TfrmWeightCheck::StartWeightEdit(int row, int column)
{
    QTreeWidgetItem *item = lvPlayer->topLevelItem(row);
    if (!item || (column != colWeight && column != colWeight2))
        return;
    FEditColumn = column;
    LItem = item;
    // Scrolling comes first, because it moves the row and would make a rectangle taken earlier
    // wrong.
    lvPlayer->scrollToItem(item);
    QRect r = lvPlayer->visualItemRect(item);
    // The rectangle is cut down to the edited cell. setLeft leaves the right edge in place, so the
    // width has to be set after it.
    r.setLeft(lvPlayer->header()->sectionViewportPosition(column));
    r.setWidth(lvPlayer->columnWidth(column));
    ListViewEditor->setGeometry(r);
    ListViewEditor->setText(item->text(column));
    ListViewEditor->show();
    ListViewEditor->setFocus();
}

void TfrmWeightCheck::EndWeightEdit()
{
    // FEnding stops a second run from inside the first: the message or hiding the editor can take
    // its focus, and FocusOut calls this method again.
    if (!LItem || FEnding)
        return;
    FEnding = true;
    double value = 0;
    if (ListViewEditor->text().trimmed().isEmpty()) {
        // An empty editor leaves the weight as it was.
        LItem = nullptr;
        ListViewEditor->hide();
    } else if (!ParseWeight(ListViewEditor->text(), false, &value)) {
        // LItem stays set, so the edit remains open and the selected text can be typed over.
        ShowModelMessage(QStringLiteral("This is not a valid weight."));
        ListViewEditor->selectAll();
    } else {
        TPlayer *p = RowPlayer(LItem);
        // This can change the approval too, so the check box below is set from the player and not
        // from the row's old state.
        EnterCheckedWeight(*p, FEditColumn == colWeight ? 1 : 2, value);
        {
            // Without the blocker, setCheckState would run lvPlayerItemChecked and set the
            // approval a second time.
            const QSignalBlocker blocker(lvPlayer);
            LItem->setCheckState(colApproved, p->WeightChecked ? Qt::Checked : Qt::Unchecked);
            LItem->setText(FEditColumn, FormatOneDecimal(value));
            LItem->setForeground(FEditColumn, WeightBrush(p, value));
        }
        LItem = nullptr;
        ListViewEditor->hide();
    }
    FEnding = false;
}

void TfrmWeightCheck::keyPressEvent(QKeyEvent *event)
{
    // Serves F3 when the dialog itself has the focus; for its child controls eventFilter catches
    // the key first.
    if (event->key() == Qt::Key_F3) {
        edtSearchName->selectAll();
        edtSearchName->setFocus();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmWeightCheck::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F3) {
            edtSearchName->selectAll();
            edtSearchName->setFocus();
            return true;
        }
        if (watched == ListViewEditor && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            EndWeightEdit();
            // Return stops here; passed on, it could reach the dialog and press one of its
            // buttons.
            return true;
        }
    } else if (watched == ListViewEditor && event->type() == QEvent::FocusOut) {
        // Leaving the editor ends the edit like Return does, but the event goes on so that the
        // line edit can handle its own loss of focus.
        EndWeightEdit();
    }
    return QDialog::eventFilter(watched, event);
}
