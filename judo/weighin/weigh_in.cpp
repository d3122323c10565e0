/*
 * Runs the weigh-in page: a player table, a tab of event ticks and an overview grid.
 * RefreshPlayers filters the tournament's players by club, approval and ticked events into
 * PlayerList, and ApplySearch narrows that to FilteredPlayerList, which the table model reads by
 * row. Clicks on the table toggle an approval or open one shared line editor, whose value
 * EndWeightEdit enters for the player. Saves and deletions come back through the notifier that
 * Follow connects. Lists, club filter and event ticks hold plain pointers into the tournament, so
 * InitFrame has to refill them whenever the tournament changes.
 */
#include "judo/weighin/weigh_in.h"

#include "judo/weighin/usage_grid.h"
#include "judo/weighin/weight_entry.h"
#include "state/tournament_notifier.h"

#include "common/text_compare.h"
#include "model/base/date_texts.h"
#include "model/base/message_service.h"
#include "model/base/string_utils.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/league.h"
#include "model/competition/stage.h"
#include "model/competition/stage_entry.h"
#include "model/people/club.h"
#include "model/people/player.h"
#include "model/people/weigh_in_approval.h"
#include "model/schedule/event_schedule.h"
#include "model/schedule/event_schedule_block.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/code_texts.h"
#include "model/vocabulary/stage_types.h"
#include "views/common/cut_text_tips.h"
#include "views/common/text_fit.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QColor LightRed(255, 127, 128); // 8421631
} // namespace

// The rows of the player list: FilteredPlayerList, asked for by index.
class TWeighInPlayerModel : public QAbstractTableModel {
public:
    // The page is also the parent object, so the model is deleted along with the page it reads
    // from.
    TWeighInPlayerModel(TFrame_WeighIn *page) : QAbstractTableModel(page), FPage(page) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A flat table has no child rows, so a valid parent has to answer zero.
        return parent.isValid() ? 0 : FPage->FilteredPlayers().Count();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : TFrame_WeighIn::colStartTime + 1;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char *const captions[] = {"",      "Player",     "Entry Weight", "Weight 1", "Weight 2",
                                               "Event", "Auto Event", "Club",         "Starttime"};
        // The upper bound 8 is the last of the nine captions. A new column needs a caption here, a
        // higher bound and a width in the constructor's list.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section <= 8)
            return QString::fromLatin1(captions[section]);
        return QVariant();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The row is compared with the current list because an index can be older than the last
        // change to it.
        if (!index.isValid() || index.row() >= FPage->FilteredPlayers().Count())
            return QVariant();
        const TPlayer *p = FPage->FilteredPlayers().GetPlayer(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return Text(p, index.column());
        case Qt::CheckStateRole:
            // The other columns answer nothing, which keeps the view from drawing a box in them.
            // The box only displays the state: the model does not make it checkable, and
            // lvPlayerMouseDown does the toggling.
            if (index.column() == TFrame_WeighIn::colCheck)
                return p->WeightChecked ? Qt::Checked : Qt::Unchecked;
            break;
        case Qt::DecorationRole:
            // Only gender 2 gets the female picture; every other value, 0 for no gender included,
            // gets the male one.
            if (index.column() == TFrame_WeighIn::colPlayer && FPage->SmallImage)
                return FPage->SmallImage(p->Gender == 2 ? TFrame_WeighIn::ImageFemale : TFrame_WeighIn::ImageMale);
            break;
        case Qt::BackgroundRole:
            if (Marked(p, index.column()))
                return LightRed;
            break;
        }
        return QVariant();
    }
    void Reset()
    {
        // A reset makes the view read everything again, which is needed when rows come, go or
        // move, but it also drops the selection. RowChanged keeps the selection and suits a change
        // within one player.
        beginResetModel();
        endResetModel();
    }
    // The whole row is reported because one new weight can change several cells, among them the
    // automatic event and the marks.
    void RowChanged(int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); }

private:
    static QString Text(const TPlayer *p, int column)
    {
        switch (column) {
        case TFrame_WeighIn::colPlayer:
            return p->LFName();
        case TFrame_WeighIn::colEntryWeight:
            return TFrame_WeighIn::WeightText(p->entryWeight);
        case TFrame_WeighIn::colWeight1:
            return TFrame_WeighIn::WeightText(p->Weight);
        case TFrame_WeighIn::colWeight2:
            return TFrame_WeighIn::WeightText(p->Weight2);
        case TFrame_WeighIn::colEvent:
            return TFrame_WeighIn::EventText(p);
        case TFrame_WeighIn::colAutoEvent:
            return TFrame_WeighIn::AutoEventText(p);
        case TFrame_WeighIn::colClub:
            return p->Club() ? p->Club()->Name : QString();
        case TFrame_WeighIn::colStartTime:
            return TFrame_WeighIn::StartTimeText(p);
        default:
            return QString();
        }
    }
    static bool Marked(const TPlayer *p, int column)
    {
        bool marked = false;
        switch (column) {
        case TFrame_WeighIn::colWeight1:
            return TFrame_WeighIn::WeightMarked(p, p->Weight);
        case TFrame_WeighIn::colWeight2:
            return TFrame_WeighIn::WeightMarked(p, p->Weight2);
        case TFrame_WeighIn::colEvent:
            return TFrame_WeighIn::EventMarked(p);
        case TFrame_WeighIn::colAutoEvent:
            // Only the mark is wanted here; the text is thrown away. Sharing the method keeps the
            // colour and the text of the cell in step.
            TFrame_WeighIn::AutoEventText(p, &marked);
            return marked;
        default:
            return false;
        }
    }

    TFrame_WeighIn *FPage;
};

// ---------------------------------------------------------------------------
// Construction

TFrame_WeighIn::TFrame_WeighIn(QWidget *parent) : QWidget(parent)
{
    resize(859, 550);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *top = new QWidget(this);
    top->setFixedHeight(30);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(4, 2, 4, 2);
    edtSearchName = new QLineEdit(top);
    edtSearchName->setObjectName(QStringLiteral("edtSearchName"));
    edtSearchName->setPlaceholderText(QStringLiteral("Search"));
    edtSearchName->setFixedWidth(121);
    cbClubFilter = new QComboBox(top);
    cbClubFilter->setMaxVisibleItems(20);
    cbClubFilter->setFixedWidth(213);
    chkNotapproved = new QCheckBox(QStringLiteral("Not approved"), top);
    topLayout->addWidget(edtSearchName);
    topLayout->addWidget(new QLabel(QStringLiteral("Club-filter:"), top));
    topLayout->addWidget(cbClubFilter);
    topLayout->addWidget(chkNotapproved);
    topLayout->addStretch();
    layout->addWidget(top);

    PageControl1 = new QTabWidget(this);
    layout->addWidget(PageControl1);

    // Players
    FModel = new TWeighInPlayerModel(this);
    lvPlayer = new QTableView;
    lvPlayer->setModel(FModel);
    lvPlayer->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvPlayer->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table's own editing is off, since weights are typed into ListViewEditor instead.
    lvPlayer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvPlayer->verticalHeader()->hide();
    lvPlayer->verticalHeader()->setDefaultSectionSize(17);
    lvPlayer->setShowGrid(true);
    // A cut name, event or club shows whole on hover.
    lvPlayer->setItemDelegate(new TCutTextTipDelegate(lvPlayer));
    const int widths[] = {20, 160, 60, 60, 60, 130, 130, 160, 120};
    for (int c = 0; c <= colStartTime; ++c)
        lvPlayer->setColumnWidth(c, widths[c]);
    FitHeaderCaptions(lvPlayer->horizontalHeader());
    // Mouse presses in a table arrive at its viewport, so the filter has to sit there and not on
    // the table itself.
    lvPlayer->viewport()->installEventFilter(this);
    PageControl1->addTab(lvPlayer, QStringLiteral("Players"));

    // Events
    auto *events = new QWidget;
    auto *eventsLayout = new QVBoxLayout(events);
    auto *eventsRow = new QHBoxLayout;
    pnlEventFilter = new QWidget(events);
    pnlEventFilter->setFixedWidth(189);
    QFont bold = font();
    bold.setBold(true);
    auto *lblGender = new QLabel(QStringLiteral("Gender"), pnlEventFilter);
    lblGender->setFont(bold);
    lblGender->move(8, 8);
    chkWeightMen = new QCheckBox(QStringLiteral("Men"), pnlEventFilter);
    chkWeightMen->move(20, 28);
    chkWeightWomen = new QCheckBox(QStringLiteral("Women"), pnlEventFilter);
    chkWeightWomen->move(20, 51);
    lblBlock = new QLabel(QStringLiteral("Block"), pnlEventFilter);
    lblBlock->setFont(bold);
    lblBlock->move(8, 84);
    lvEvent = new QListWidget(events);
    eventsRow->addWidget(pnlEventFilter);
    eventsRow->addWidget(lvEvent);
    eventsLayout->addLayout(eventsRow);
    auto *eventButtons = new QHBoxLayout;
    auto *btnAll = new QPushButton(QStringLiteral("All"), events);
    auto *btnNone = new QPushButton(QStringLiteral("None"), events);
    eventButtons->addWidget(btnAll);
    eventButtons->addWidget(btnNone);
    eventButtons->addStretch();
    eventsLayout->addLayout(eventButtons);
    PageControl1->addTab(events, QStringLiteral("Events"));

    // Overview
    auto *overview = new QWidget;
    auto *overviewLayout = new QVBoxLayout(overview);
    WeightUsage1 = new TWeightUsage(overview);
    lvEntries = new QTreeWidget(overview);
    lvEntries->setRootIsDecorated(false);
    lvEntries->setFixedHeight(133);
    lvEntries->setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("EntryWeight"), QStringLiteral("DOB"), QStringLiteral("Club")});
    lvEntries->setColumnWidth(0, 180);
    lvEntries->setColumnWidth(1, 80);
    lvEntries->setColumnWidth(2, 80);
    lvEntries->setColumnWidth(3, 150);
    FitHeaderCaptions(lvEntries->header());
    lvEntries->setItemDelegate(new TCutTextTipDelegate(lvEntries));
    TabSet1 = new QTabBar(overview);
    TabSet1->addTab(QStringLiteral("Approved"));
    TabSet1->addTab(QStringLiteral("Not approved"));
    TabSet1->addTab(QStringLiteral("Entered"));
    overviewLayout->addWidget(WeightUsage1, 1);
    overviewLayout->addWidget(lvEntries);
    overviewLayout->addWidget(TabSet1);
    PageControl1->addTab(overview, QStringLiteral("Overview"));
    PageControl1->setCurrentIndex(0);

    // As a child of the viewport the editor shares its coordinates, so StartWeightEdit can use the
    // cell's rectangle without converting it, and the editor is clipped to the table area.
    ListViewEditor = new QLineEdit(lvPlayer->viewport());
    ListViewEditor->setFixedHeight(17);
    ListViewEditor->hide();
    ListViewEditor->installEventFilter(this);

    // The signals are connected last, so filling the tabs and choosing the first page above run no
    // handler on a half-built page.
    connect(edtSearchName, &QLineEdit::textChanged, this, [this] { ApplySearch(); });
    connect(cbClubFilter, &QComboBox::currentIndexChanged, this, [this] { RefreshPlayers(); });
    connect(chkNotapproved, &QCheckBox::clicked, this, [this] { RefreshPlayers(); });
    // The gender boxes only change ticks in the event list. The player list follows when the
    // Players tab is opened again.
    connect(chkWeightMen, &QCheckBox::clicked, this, [this] { ApplyEventFilter(); });
    connect(chkWeightWomen, &QCheckBox::clicked, this, [this] { ApplyEventFilter(); });
    connect(btnAll, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(btnNone, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { PageControl1Change(i); });
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int i) { TabSet1Change(i); });
    connect(lvPlayer, &QTableView::clicked, this, [this](const QModelIndex &i) { lvPlayerClick(i); });
    WeightUsage1->OnChange = [this](TCustomDravoGrid *) { WeightUsage1Change(); };
}

TFrame_WeighIn::~TFrame_WeighIn()
{
    // The grid is a child widget and is deleted only by the base class, after this object's own
    // members are gone. Without its callback it can no longer call into them.
    WeightUsage1->OnChange = nullptr;
}

// ---------------------------------------------------------------------------
// Texts and marks

QString TFrame_WeighIn::WeightText(double weight)
{
    return FormatOneDecimal(weight);
}

TEvent *TFrame_WeighIn::PlayerEvent(const TPlayer *player)
{
    return WeighInEvent(*player);
}

bool TFrame_WeighIn::WeightMarked(const TPlayer *player, double weight)
{
    // An empty cell (no weight recorded) is never marked.
    const TEvent *event = PlayerEvent(player);
    return event && weight != 0 && !event->HoldsWeight(weight);
}

QString TFrame_WeighIn::EventText(const TPlayer *player)
{
    QString text;
    // A player entered in several events gets all the names in one cell, each followed by a blank;
    // entries without an event add nothing.
    for (const TEntry *entry : player->Entries)
        if (entry->Event())
            text += entry->Event()->FullName() + QLatin1Char(' ');
    return text;
}

bool TFrame_WeighIn::EventMarked(const TPlayer *player)
{
    const TEvent *event = PlayerEvent(player);
    // A player who has an event but for whom no class can be computed is marked as well, because
    // null differs from the event.
    return event && player->CalculateJudoEvent() != event;
}

QString TFrame_WeighIn::AutoEventText(const TPlayer *player, bool *marked)
{
    // Cleared first, so the caller gets a defined answer on every way out; only the missing-weight
    // case below sets it.
    if (marked)
        *marked = false;
    if (const TEvent *computed = player->CalculateJudoEvent()) {
        // The column speaks up only when something is to be done: if one of the player's entries
        // is already in the computed event, the cell stays empty, otherwise it names that event.
        for (const TEntry *entry : player->Entries)
            if (entry->Event() == computed)
                return QString();
        return computed->FullName();
    }
    QString text;
    // Without a computed event the text gives the reasons. A player with neither gender nor date
    // of birth shows "[No gender] [No DOB] ".
    if (player->Gender == 0)
        text += QStringLiteral("[No gender] ");
    if (player->DateOfBirth == 0)
        text += QStringLiteral("[No DOB] ");
    // The league is tried only when gender and date of birth are both there. If one is found, what
    // is left to blame is the weight, so a league named U18 shows as "[U18 - WEIGHT]" and is
    // marked; without a league the cell stays empty.
    if (text.isEmpty()) {
        if (const TLeague *league = player->CalculateJudoLeague()) {
            if (marked)
                *marked = true;
            return QStringLiteral("[%1 - WEIGHT]").arg(league->Name);
        }
    }
    return text;
}

QString TFrame_WeighIn::StartTimeText(const TPlayer *player)
{
    const TEvent *event = PlayerEvent(player);
    // A player without an event, or with an event not yet placed in a block, gets an empty cell.
    const TEventScheduleBlock *block = event ? event->Block() : nullptr;
    // The block's day, a blank and its start time.
    return block ? block->AsDateString() : QString();
}

// ---------------------------------------------------------------------------
// Filling

void TFrame_WeighIn::InitFrame()
{
    // The order matters: RefreshPlayers reads the chosen club and the ticked events, so both have
    // to be filled from the current tournament first. With no tournament the same steps empty the
    // page.
    FillClubFilter();
    FillEventList();
    RefreshPlayers();
    FitStartTimeColumn();
}

void TFrame_WeighIn::FitStartTimeColumn()
{
    // A start time is one of the schedule blocks' day and time, read
    // whole: when a class starts.
    constexpr int designWidth = 120;
    const auto *cells = dynamic_cast<const TCutTextTipDelegate *>(lvPlayer->itemDelegate());
    // The design width, or the caption's room where that is more.
    lvPlayer->setColumnWidth(colStartTime, designWidth);
    FitHeaderCaptions(lvPlayer->horizontalHeader());
    int width = lvPlayer->columnWidth(colStartTime);
    if (Tournament && cells) {
        const QModelIndex cell = FModel->index(0, colStartTime);
        // The widest block text wins. If the column stands at 120 and one text needs 138, the
        // result is 139; shorter texts leave it at 120.
        for (const TEventScheduleBlock *block : *Tournament->EventScheduleBlocks)
            // And the grid line.
            width = std::max(width, cells->TextCellWidth(*lvPlayer, cell, block->AsDateString()) + 1);
    }
    lvPlayer->setColumnWidth(colStartTime, width);
}

void TFrame_WeighIn::Follow(TTournamentNotifier &notifier)
{
    // Runs while the old objects still exist. The grid lets go of its pointers first, then
    // InitFrame with a null tournament empties the filters and lists; RefreshPlayers may still
    // enter an open weight on the way, which needs a living player.
    connect(&notifier, &TTournamentNotifier::TournamentAboutToReset, this, [this] {
        WeightUsage1->ClearLists();
        Tournament = nullptr;
        InitFrame();
    });
    connect(&notifier, &TTournamentNotifier::TournamentReset, this, [this, &notifier] {
        Tournament = notifier.Tournament();
        InitFrame();
    });
    // Records of other kinds yield null here and are passed over, so only players reach the two
    // handlers.
    connect(&notifier, &TTournamentNotifier::RecordSaved, this, [this](TRecordKind kind, void *record) {
        if (const TPlayer *player = RecordAs<TRecordKind::Player>(kind, record))
            PlayerSaved(player);
    });
    connect(&notifier, &TTournamentNotifier::RecordDeleted, this, [this](TRecordKind kind, void *record) {
        if (const TPlayer *player = RecordAs<TRecordKind::Player>(kind, record))
            PlayerDeleted(player);
    });
}

void TFrame_WeighIn::PlayerSaved(const TPlayer *player)
{
    // A player hidden by the filters has no row, and RepaintRow ignores the missing index. The
    // filters are not applied again: with "Not approved" ticked, a player just approved stays in
    // view until the next refresh.
    RepaintRow(FilteredPlayerList.IndexOf(player));
}

void TFrame_WeighIn::PlayerDeleted(const TPlayer *player)
{
    // Leaving early for a player who is in neither list spares the table a reset and keeps its
    // selection.
    if (PlayerList.IndexOf(player) < 0 && FilteredPlayerList.IndexOf(player) < 0)
        return;
    if (EditPlayer == player) {
        ListViewEditor->hide();
        EditPlayer = nullptr;
    }
    // Both lists have to drop the pointer: the table reads the filtered one, and ApplySearch would
    // bring the player back from the other.
    PlayerList.RemoveAll(player);
    FilteredPlayerList.RemoveAll(player);
    FModel->Reset();
}

void TFrame_WeighIn::FillClubFilter()
{
    // Clearing and filling the box would otherwise signal index changes, and each would run
    // RefreshPlayers while the event list may still hold the previous tournament's events.
    const QSignalBlocker blocker(cbClubFilter);
    cbClubFilter->clear();
    std::vector<TClub *> clubs;
    if (Tournament)
        for (TClub *club : *Tournament->Clubs)
            clubs.push_back(club);
    // Clubs with equal names are ordered by ID, so their order does not depend on the collection.
    std::sort(clubs.begin(), clubs.end(), [](const TClub *a, const TClub *b) {
        const int c = CompareText(a->Name, b->Name);
        return c != 0 ? c < 0 : a->ID < b->ID;
    });
    // The stored zero is read back as a null club, which RefreshPlayers takes as no club filter.
    cbClubFilter->addItem(QStringLiteral("<All>"), QVariant::fromValue<quintptr>(0));
    for (TClub *club : clubs) {
        if (SmallImage)
            cbClubFilter->addItem(QIcon(SmallImage(ImageClub)), club->Name,
                                  QVariant::fromValue(reinterpret_cast<quintptr>(club)));
        else
            cbClubFilter->addItem(club->Name, QVariant::fromValue(reinterpret_cast<quintptr>(club)));
    }
    cbClubFilter->setCurrentIndex(0);
}

namespace {
TEvent *ItemEvent(const QListWidgetItem *item)
{
    // Gives null for the "[No event]" line, so callers have to test the result.
    return reinterpret_cast<TEvent *>(item->data(Qt::UserRole).value<quintptr>());
}
} // namespace

void TFrame_WeighIn::FillEventList()
{
    lvEvent->clear();
    auto add = [this](const QString &caption, TEvent *event) {
        auto *item = new QListWidgetItem(caption, lvEvent);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(event)));
        // Each line starts ticked, so a newly loaded tournament shows its players without any
        // filter by event; ticks made before are not carried over.
        item->setCheckState(Qt::Checked);
    };
    // This has to stay the first line: RefreshPlayers recognises it by its null event together
    // with index 0.
    add(QStringLiteral("[No event]"), nullptr);
    if (Tournament)
        for (TEvent *event : *Tournament->Events)
            add(event->FullName(), event);
}

void TFrame_WeighIn::RefreshPlayers()
{
    // An open edit is entered before the lists are built, so the new weight and any change of
    // approval it brings already count for the filters below.
    if (EditPlayer)
        EndWeightEdit();
    ListViewEditor->hide();
    EditPlayer = nullptr;
    const TClub *club = reinterpret_cast<const TClub *>(cbClubFilter->currentData().value<quintptr>());
    // The ticked events, and whether "[No event]" is ticked.
    std::vector<const TEvent *> ticked;
    bool noEvent = false;
    for (int i = 0; i < lvEvent->count(); ++i) {
        const QListWidgetItem *item = lvEvent->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        if (const TEvent *e = ItemEvent(item))
            ticked.push_back(e);
        else if (i == 0)
            noEvent = true;
    }
    PlayerList.Clear();
    if (Tournament) {
        for (TPlayer *p : *Tournament->Players) {
            if (club && p->Club() != club)
                continue;
            if (chkNotapproved->isChecked() && p->WeightChecked)
                continue;
            bool add = false;
            // One entry in a ticked event is enough. A player entered in two events, one of them
            // ticked, is listed; if the first stage entry of the ticked one lies in an exclude
            // stage, that entry does not count and the player is left out.
            for (const TEntry *entry : p->Entries) {
                const TStageEntry *first = entry->StageEntries.First();
                if (first && first->Stage() && first->Stage()->StageType == StageTypeExclude)
                    continue;
                if (std::find(ticked.begin(), ticked.end(), entry->Event()) != ticked.end())
                    add = true;
            }
            // Only a player with no entries at all counts as having no event. One whose entries
            // are all excluded, or have no event set, is not listed through this tick.
            if (p->Entries.Count() == 0 && noEvent)
                add = true;
            if (add)
                PlayerList.Add(p);
        }
    }
    // Sorted before ApplySearch, which copies in this order and so needs no sort of its own.
    PlayerList.SortName();
    ApplySearch();
}

void TFrame_WeighIn::ApplySearch()
{
    // Both sides lose their accents and become upper case, so "jose" finds "José". The match may
    // lie anywhere in FormatName, which is not the LFName shown in the table.
    const QString search = RemoveDiacritics(edtSearchName->text().trimmed()).toUpper();
    FilteredPlayerList.Clear();
    for (TPlayer *p : PlayerList)
        if (search.isEmpty() || RemoveDiacritics(p->FormatName()).toUpper().contains(search))
            FilteredPlayerList.Add(p);
    if (EditPlayer) {
        ListViewEditor->hide();
        EditPlayer = nullptr;
    }
    FModel->Reset();
}

// ---------------------------------------------------------------------------
// Events tab

void TFrame_WeighIn::Button2Click()
{
    // This reaches the "[No event]" line too, which the gender and block boxes leave alone. The
    // player list is not refreshed here but when its tab is shown.
    for (int i = 0; i < lvEvent->count(); ++i)
        lvEvent->item(i)->setCheckState(Qt::Checked);
}

void TFrame_WeighIn::Button3Click()
{
    for (int i = 0; i < lvEvent->count(); ++i)
        lvEvent->item(i)->setCheckState(Qt::Unchecked);
}

void TFrame_WeighIn::BuildBlockCheckBoxes()
{
    // The boxes are built anew at each visit to the tab, so they follow the current schedule but
    // lose their ticks. Deleting a box also takes it off the panel.
    for (QCheckBox *box : BlockCheckList)
        delete box;
    BlockCheckList.clear();
    if (!Tournament)
        return;
    for (int i = 0; i < Tournament->EventScheduleBlocks->Count(); ++i) {
        const TEventScheduleBlock *block = Tournament->EventScheduleBlocks->Items(i);
        auto *box = new QCheckBox(block->AsDateString(), pnlEventFilter);
        // The index leads ApplyEventFilter back to the block, so it has to match the position in
        // EventScheduleBlocks.
        box->setProperty("tag", i);
        // The boxes stand 23 apart, starting 20 below the label: with the label at 84 they begin
        // at 104, 127 and 150.
        box->setGeometry(20, lblBlock->y() + i * 23 + 20, 160, 17);
        // A child added to a panel that is already visible stays hidden until it is shown.
        box->show();
        connect(box, &QCheckBox::clicked, this, [this] { ApplyEventFilter(); });
        BlockCheckList.push_back(box);
    }
    // A block's date and time in this system's font: the panel widens to
    // show them whole.
    FitTextsToFont(pnlEventFilter);
}

void TFrame_WeighIn::ApplyEventFilter()
{
    const bool men = chkWeightMen->isChecked(), women = chkWeightWomen->isChecked();
    // With neither box ticked the gender does not matter. With both ticked nothing is dropped
    // either, as each test below needs its own box to be off.
    const bool genderFilter = men || women;
    std::vector<const TEventScheduleBlock *> unticked;
    bool blockFilter = false;
    for (const QCheckBox *box : BlockCheckList) {
        // One ticked box switches the block filter on, and the others then name the blocks to
        // drop. With three blocks and only the second ticked, events of the first and third lose
        // their tick; with none ticked, all blocks pass.
        if (box->isChecked())
            blockFilter = true;
        else if (Tournament)
            unticked.push_back(Tournament->EventScheduleBlocks->Items(box->property("tag").toInt()));
    }
    for (int i = 0; i < lvEvent->count(); ++i) {
        QListWidgetItem *item = lvEvent->item(i);
        const TEvent *event = ItemEvent(item);
        // The "[No event]" line has neither gender nor block and keeps the tick the user gave it.
        if (!event)
            continue;
        bool tick = true;
        if (genderFilter) {
            // Genders 1 and 4 depend on the men's box, 2 and 5 on the women's; an event with
            // another value passes both tests.
            if (!men && (event->Gender == 1 || event->Gender == 4))
                tick = false;
            if (!women && (event->Gender == 2 || event->Gender == 5))
                tick = false;
        }
        // An event without a block has nothing to compare and is kept.
        if (blockFilter && event->Block() &&
            std::find(unticked.begin(), unticked.end(), event->Block()) != unticked.end())
            tick = false;
        // Set in both directions, so a click on a filter box replaces ticks made by hand in the
        // list.
        item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    }
}

void TFrame_WeighIn::PageControl1Change(int index)
{
    // Each tab is brought up to date as it is opened. This is where changed event ticks reach the
    // player list, and where the grid is rebuilt, or emptied when there is no tournament.
    if (index == 0)
        RefreshPlayers();
    else if (index == 1)
        BuildBlockCheckBoxes();
    else if (index == 2)
        WeightUsage1->SetTournament(Tournament);
}

// ---------------------------------------------------------------------------
// Overview tab

void TFrame_WeighIn::TabSet1Change(int index)
{
    // The order has to match the tabs added to TabSet1 in the constructor. Setting the type also
    // fires the grid's OnChange, which refills the list of entries.
    static const TWeightUsageType types[] = {wuApproved, wuNotApproved, wuEntered};
    if (index >= 0 && index < 3)
        WeightUsage1->SetWeightUsageType(types[index]);
}

void TFrame_WeighIn::WeightUsage1Change()
{
    // Cleared before the event is looked up, so a caption cell or a crossing without an event
    // leaves the list empty.
    lvEntries->clear();
    const TEvent *event = WeightUsage1->SelectedEvent();
    if (!event)
        return;
    TPlayerList players;
    for (const TEntry *entry : event->Entries) {
        TPlayer *p = entry->Player1();
        if (!p)
            continue;
        const TWeightUsageType type = WeightUsage1->WeightUsageType();
        // Keeps the names in line with the chosen count: approved lists only checked players, not
        // approved only the unchecked, and entered lets both through.
        if ((type == wuApproved && !p->WeightChecked) || (type == wuNotApproved && p->WeightChecked))
            continue;
        players.Add(p);
    }
    players.SortName();
    // Each item belongs to the tree it is created in, and the clear above deletes it at the next
    // change.
    for (const TPlayer *p : players)
        new QTreeWidgetItem(lvEntries, {p->LFName(), WeightText(p->entryWeight), FormatDisplayDate(p->DateOfBirth, 2),
                                        p->Club() ? p->Club()->Name : QString()});
}

// ---------------------------------------------------------------------------
// Approving and editing

bool TFrame_WeighIn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvPlayer->viewport() && event->type() == QEvent::MouseButtonPress) {
        lvPlayerMouseDown(static_cast<QMouseEvent *>(event));
        // A right press stops here, so opening the menu does not move the selection. Other presses
        // go on to the table, which still has to select the row and report the click.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            return true;
    } else if (watched == ListViewEditor) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                EndWeightEdit();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the field enters the weight just as Return does. The event is passed on so
            // that the line editor can finish its own focus handling.
            EndWeightEdit();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFrame_WeighIn::lvPlayerMouseDown(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        if (popupWeighIn)
            popupWeighIn->popup(event->globalPosition().toPoint());
        return;
    }
    // Approval is toggled on the press, not on the finished click, and only in the check column.
    // While WeightApprovedCheckbox is unset the press changes nothing.
    const QModelIndex index = lvPlayer->indexAt(event->position().toPoint());
    if (!index.isValid() || index.column() != colCheck || !WeightApprovedCheckbox)
        return;
    // The row repaints on the player's save.
    ToggleWeighInApproval(*FilteredPlayerList.GetPlayer(index.row()), WeightApprovedCheckbox);
}

void TFrame_WeighIn::lvPlayerClick(const QModelIndex &index)
{
    if (!index.isValid() || (index.column() != colWeight1 && index.column() != colWeight2)) {
        ListViewEditor->hide();
        return;
    }
    const int row = index.row(), column = index.column();
    // The editor opens once the click has been handled.
    QMetaObject::invokeMethod(
        this, [this, row, column] { StartWeightEdit(row, column); }, Qt::QueuedConnection);
}

void TFrame_WeighIn::StartWeightEdit(int row, int column)
{
    // The call was queued, so the list may have become shorter since the click; the row is checked
    // again before it is used.
    if (row < 0 || row >= FilteredPlayerList.Count() || (column != colWeight1 && column != colWeight2))
        return;
    FEditColumn = column;
    EditIndex = row;
    // The player is kept along with the row, so the value goes to the player who was clicked and
    // not to whoever stands in that row later.
    EditPlayer = FilteredPlayerList.GetPlayer(row);
    const QModelIndex index = FModel->index(row, column);
    // Scrolling comes first because visualRect gives the cell's place at the current scroll
    // position; taken earlier, the editor could open over another cell.
    lvPlayer->scrollTo(index);
    ListViewEditor->setGeometry(lvPlayer->visualRect(index));
    ListViewEditor->setText(WeightText(column == colWeight1 ? EditPlayer->Weight : EditPlayer->Weight2));
    ListViewEditor->show();
    ListViewEditor->setFocus();
}

void TFrame_WeighIn::EndWeightEdit()
{
    // FEnding stops a second pass: the message below can take the focus from the editor, and that
    // loss of focus calls this method again. Without an edited player there is nothing to enter.
    if (!EditPlayer || FEnding)
        return;
    FEnding = true;
    TPlayer *p = EditPlayer;
    double value = 0;
    if (!ParseWeight(ListViewEditor->text(), true, &value)) {
        ShowModelMessage(QStringLiteral("This is not a valid weight."));
        // The editor stays open on the same player with its text selected, so the next key
        // replaces the wrong input.
        ListViewEditor->selectAll();
        FEnding = false;
        return;
    }
    // Approval follows a weight only while the player stands in the class
    // that fits; elsewhere the "Event" mark tells the desk.
    EnterWeighInWeight(*p, FEditColumn == colWeight1 ? 1 : 2, value);
    // Forgotten before the editor is hidden, since hiding it takes away the focus and leads back
    // here.
    EditPlayer = nullptr;
    ListViewEditor->hide();
    FEnding = false;
}

void TFrame_WeighIn::RepaintRow(int row)
{
    // A missing player arrives as a negative row and is ignored.
    if (row >= 0 && row < FModel->rowCount())
        FModel->RowChanged(row);
}
