/*
 * Lets the operator find one of the tournament's players by typing and take the highlighted one.
 * The constructor fills Playerlist once in name order; on each text change FilterPlayers copies
 * the matching pointers to FilteredPlayerList, which the table model reads directly by row. That
 * makes row numbers the link between view and list, so whoever changes the filtered list must call
 * Reset afterwards. Button1Click turns the selected row back into a player, and eventFilter lets
 * Up and Down move that row while the edit keeps the focus.
 */
#include "station/forms/select_player.h"

#include "model/base/string_utils.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "platform/image_list.h"
#include "state/tournament_notifier.h"
#include "views/common/dialog_buttons.h"
#include "views/common/text_fit.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The rows of the list: FilteredPlayerList, asked for by index (lvPlayerData).
class TSelectPlayerModel : public QAbstractTableModel {
public:
    explicit TSelectPlayerModel(TfrmSelectPlayer *AForm) : QAbstractTableModel(AForm), FForm(AForm) {}

    // The filtered list has changed: the view asks for every row again.
    void Reset()
    {
        // The list has already changed when this runs, so nothing stands between the two calls.
        // The reset makes the view drop its current row and selection, which the caller has to
        // restore.
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : FForm->FilteredPlayers().Count();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 2; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QVariant();
        if (section == 0)
            return QStringLiteral("Player");
        if (section == 1)
            return QStringLiteral("Member ID");
        return QVariant();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The list can be shorter than when the index was made; such a row yields nothing instead
        // of reading past the end.
        if (!index.isValid() || index.row() >= FForm->FilteredPlayers().Count())
            return QVariant();
        const TPlayer *p = FForm->FilteredPlayers().GetPlayer(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return index.column() == 0 ? p->LFName() : p->MemberID;
        case Qt::DecorationRole:
            // Gender 2 takes ImageFemale and any other value ImageMale; without an image list the
            // row shows its text alone.
            if (index.column() == 0 && FForm->SmallImages())
                return FForm->SmallImages()->Image(p->Gender == 2 ? TfrmSelectPlayer::ImageFemale
                                                                  : TfrmSelectPlayer::ImageMale);
            break;
        default:
            break;
        }
        return QVariant();
    }

private:
    TfrmSelectPlayer *FForm;
};

TfrmSelectPlayer::TfrmSelectPlayer(TTournament &ATournament, QWidget *AOwner, const TImageList *ASmallImages,
                                   TTournamentNotifier *ANotifier)
    : QDialog(AOwner), FSmallImages(ASmallImages)
{
    setWindowTitle(QStringLiteral("Select Player"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setProperty("HelpContext", HelpContextSelectPlayer);
    QFont tahoma(QStringLiteral("Tahoma"));
    // Sized in pixels like the fixed edit, rows and dialog below, so that the text keeps fitting
    // them at another screen resolution setting.
    tahoma.setPixelSize(11);
    setFont(tahoma);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    auto *top = new QHBoxLayout;
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setFixedSize(185, 21);
    top->addWidget(edtName);
    top->addStretch(1);
    layout->addLayout(top);

    FModel = new TSelectPlayerModel(this);
    lvPlayer = new QTableView(this);
    lvPlayer->setObjectName(QStringLiteral("lvPlayer"));
    lvPlayer->setModel(FModel);
    lvPlayer->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvPlayer->setSelectionMode(QAbstractItemView::SingleSelection);
    lvPlayer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvPlayer->setShowGrid(false);
    lvPlayer->setWordWrap(false);
    lvPlayer->setCornerButtonEnabled(false);
    lvPlayer->setIconSize(QSize(16, 16));
    lvPlayer->verticalHeader()->hide();
    lvPlayer->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lvPlayer->verticalHeader()->setDefaultSectionSize(19);
    lvPlayer->horizontalHeader()->setHighlightSections(false);
    lvPlayer->horizontalHeader()->setStretchLastSection(false);
    lvPlayer->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lvPlayer->setColumnWidth(0, 200);
    lvPlayer->setColumnWidth(1, 80);
    FitHeaderCaptions(lvPlayer->horizontalHeader());
    layout->addWidget(lvPlayer, 1);

    // OK (the default) and Cancel, right-aligned.
    const TDialogButtons buttons = AddDialogButtons(this, layout, TDialogButtonSet::OkCancel);
    Button1 = buttons.Ok;
    Button2 = buttons.Cancel;
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(lvPlayer, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) { Button1Click(); });
    connect(edtName, &QLineEdit::textChanged, this, [this] { FilterPlayers(); });
    // Key preview: the form handles the arrow keys before the edit or the
    // list does.
    edtName->installEventFilter(this);
    lvPlayer->installEventFilter(this);

    // 305 x 333 client pixels; the dialog border is not sizeable.
    setFixedSize(305, 333);

    // The players are the tournament's: let go of them before a reset.
    if (ANotifier)
        connect(ANotifier, &TTournamentNotifier::TournamentAboutToReset, this, [this] {
            // Released before reject, so a caller that gets the cancelled result finds Player null
            // and no pointer into the old players.
            ReleasePlayers();
            reject();
        });

    // FormCreate.
    Player = nullptr;
    for (TPlayer *p : *ATournament.Players)
        Playerlist.Add(p);
    // Sorting once is enough: FilterPlayers walks this list in order, so its result is sorted too.
    Playerlist.SortName();
    FilterPlayers();
    edtName->setFocus(Qt::OtherFocusReason);
}

// QDialog's destructor hides a visible dialog, and the list may ask for
// rows on the way, when the lists here are gone: it lets go of the model
// first.
TfrmSelectPlayer::~TfrmSelectPlayer()
{
    lvPlayer->setModel(nullptr);
}

void TfrmSelectPlayer::FilterPlayers()
{
    // Blanks around the text do not count, and blank text lists everyone. " ab1 " becomes "AB1",
    // which finds the member ID "AB12" but not "ab12", as the ID is not converted; the name is,
    // and so matches in either case.
    const QString search = RemoveDiacritics(edtName->text().trimmed()).toUpper();
    // Read before Reset, which clears it. The row number is kept, not the player: with row 4
    // selected, ten matches leave row 4 selected, perhaps with someone else in it, while three
    // matches send the selection to row 0.
    const int selected = SelectedRow();
    FilteredPlayerList.Clear();
    for (TPlayer *p : Playerlist)
        if (search.isEmpty() || RemoveDiacritics(p->GetFormatName()).toUpper().contains(search) ||
            p->MemberID.contains(search))
            FilteredPlayerList.Add(p);
    FModel->Reset();
    // The selection stays on its row while the list still reaches it;
    // otherwise the first row is selected.
    if (selected >= 0 && selected < FilteredPlayerList.Count())
        SelectRow(selected);
    else
        SelectRow(FilteredPlayerList.Count() > 0 ? 0 : -1);
}

int TfrmSelectPlayer::SelectedRow() const
{
    const QItemSelectionModel *selection = lvPlayer->selectionModel();
    const QModelIndex current = lvPlayer->currentIndex();
    // Qt keeps the current cell apart from the selection, so a current row counts here when it is
    // selected as well.
    if (!selection || !current.isValid() || !selection->isRowSelected(current.row(), QModelIndex()))
        return -1;
    return current.row();
}

void TfrmSelectPlayer::SelectRow(int ARow)
{
    if (ARow < 0 || ARow >= FModel->rowCount()) {
        lvPlayer->clearSelection();
        lvPlayer->setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex index = FModel->index(ARow, 0);
    // Sets the current cell and the selected row in one go, since SelectedRow needs both to agree.
    lvPlayer->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    lvPlayer->scrollTo(index);
}

void TfrmSelectPlayer::Button1Click()
{
    const int row = SelectedRow();
    if (row < 0 || row >= FilteredPlayerList.Count())
        return;
    // Set before accept, so the caller finds the player when the dialog returns.
    Player = FilteredPlayerList.GetPlayer(row);
    accept();
}

bool TfrmSelectPlayer::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() != QEvent::KeyPress || (AWatched != edtName && AWatched != lvPlayer))
        return QDialog::eventFilter(AWatched, AEvent);
    const int row = SelectedRow();
    if (FilteredPlayerList.Count() == 0 || row < 0)
        return QDialog::eventFilter(AWatched, AEvent);
    const int key = static_cast<QKeyEvent *>(AEvent)->key();
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        // At either end the target stays the same row: with three rows, Down on row 2 selects row
        // 2 again.
        int target = row;
        if (key == Qt::Key_Down && row < FilteredPlayerList.Count() - 1)
            target = row + 1;
        else if (key == Qt::Key_Up && row > 0)
            target = row - 1;
        SelectRow(target);
        // The key is swallowed; otherwise the list would handle it too and move a second row.
        return true;
    }
    // Any other key: the selection stays where it is, in view.
    SelectRow(row);
    return QDialog::eventFilter(AWatched, AEvent);
}

void TfrmSelectPlayer::ReleasePlayers()
{
    // Both lists are emptied before Reset, so the view finds no rows and cannot ask for a player
    // that is about to go.
    FilteredPlayerList.Clear();
    Playerlist.Clear();
    Player = nullptr;
    FModel->Reset();
}
