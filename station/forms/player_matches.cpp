/*
 * Shows a list of matches for a player or an official and marks those that collide with another
 * match of the list. FormShow takes a snapshot of MatchList into the table model, so Player,
 * Official and MatchList have to be set before the window is shown. The toolbar, double click and
 * Enter act on the selected row, whose match pointer comes from the model. The matches are not
 * owned here: when the tournament is about to be reset, ReleaseMatches drops the pointers and the
 * window closes.
 */
#include "station/forms/player_matches.h"

#include "model/base/lists.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/people/official.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/tournament/tournament.h"
#include "platform/image_list.h"
#include "state/tournament_notifier.h"
#include "station/session/station_session.h"
#include "views/common/text_fit.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QColor>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int ClientWidth = 792;
constexpr int ClientHeight = 276;
constexpr int TimeColumnWidth = 120;

// Qt reports the main key as Key_Return and the one on the number pad as Key_Enter; both count.
bool IsEnterKey(int AKey)
{
    return AKey == Qt::Key_Return || AKey == Qt::Key_Enter;
}

} // namespace

// The rows of lvMatch, made when the window is shown: a row a match of the
// list, its texts taken then, and whether it collides with another one.
class TPlayerMatchesModel : public QAbstractTableModel {
public:
    // Match is a borrowed pointer, while the texts are the row's own strings, so drawing a row
    // does not have to ask the match. A later change to the match is not seen until FormShow
    // builds the rows again.
    struct TRow {
        TMatch *Match = nullptr;
        bool Picture = false;
        bool Conflict = false;
        QString Texts[TfrmPlayerMatches::ColumnCount];
    };

    explicit TPlayerMatchesModel(QObject *AParent) : QAbstractTableModel(AParent) {}

    // The reset makes attached views drop their indexes, and with them the selection, so a caller
    // that wants a selected row has to select it afterwards.
    void SetRows(std::vector<TRow> ARows)
    {
        beginResetModel();
        FRows = std::move(ARows);
        endResetModel();
    }
    // Gives null for a row outside the list. SelectedMatch relies on this: SelectedRow returns -1
    // without a selection, and that becomes a null match.
    const TRow *Row(int ARow) const { return ARow >= 0 && ARow < int(FRows.size()) ? &FRows[size_t(ARow)] : nullptr; }

    // Plain fields without change signals; the constructor sets them before the model is attached
    // to the table.
    QString CourtCaption;
    const TImageList *SmallImages = nullptr;
    int MatchImage = 16;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A valid parent is a cell, and the cells of a table have no children.
        return parent.isValid() ? 0 : int(FRows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : TfrmPlayerMatches::ColumnCount;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return QVariant();
        if (role == Qt::TextAlignmentRole)
            return int(Alignment(section));
        if (role != Qt::DisplayRole)
            return QVariant();
        switch (section) {
        case TfrmPlayerMatches::colDraw:
            return QStringLiteral("Draw");
        case TfrmPlayerMatches::colRound:
            return QStringLiteral("Round");
        case TfrmPlayerMatches::colTeam1:
            return QStringLiteral("Team1");
        case TfrmPlayerMatches::colTeam2:
            return QStringLiteral("Team2");
        case TfrmPlayerMatches::colTime:
            return QStringLiteral("Time");
        case TfrmPlayerMatches::colCourt:
            return CourtCaption;
        case TfrmPlayerMatches::colLocation:
            return QStringLiteral("Location");
        case TfrmPlayerMatches::colScore:
            return QStringLiteral("Score");
        default:
            return QString();
        }
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The pointer is into FRows and holds only until the next SetRows, so it is fetched anew
        // on each call.
        const TRow *row = index.isValid() ? Row(index.row()) : nullptr;
        if (!row)
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
            return row->Texts[index.column()];
        case Qt::DecorationRole:
            if (index.column() == TfrmPlayerMatches::colPicture && row->Picture && SmallImages)
                return SmallImages->Image(MatchImage);
            break;
        case Qt::ForegroundRole:
            // lvMatchAdvancedCustomDrawItem: red for a colliding match.
            return QColor(row->Conflict ? Qt::red : Qt::black);
        case Qt::TextAlignmentRole:
            return int(Alignment(index.column()));
        case TfrmPlayerMatches::MatchRole:
            // The pointer is stored as void*, a type QVariant knows, so a reader of this role must
            // take it out as void* and cast it to TMatch*.
            return QVariant::fromValue(static_cast<void *>(row->Match));
        case TfrmPlayerMatches::ConflictRole:
            return row->Conflict;
        default:
            break;
        }
        return QVariant();
    }

private:
    // Shared by the header and the cells, so a caption lines up with the texts below it.
    static Qt::Alignment Alignment(int AColumn)
    {
        return (AColumn == TfrmPlayerMatches::colTeam1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }

    std::vector<TRow> FRows;
};

// Builds the window without rows; those follow in FormShow. The model keeps the address of
// ASmallImages for its match picture, so the image list must outlive this window.
TfrmPlayerMatches::TfrmPlayerMatches(TStationSession &ASession, const TImageList &ASmallImages, int AMatchImage,
                                     QWidget *AOwner)
    : QDialog(AOwner), FSession(ASession)
{
    setWindowTitle(QStringLiteral("Player Matches"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    const TImageList *images = &ASmallImages;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The tool bar "Match": flat, Segoe UI 9 pt, each button's hint its
    // caption.
    barMatch = new QToolBar(QStringLiteral("Match"), this);
    barMatch->setObjectName(QStringLiteral("barMatch"));
    barMatch->setMovable(false);
    barMatch->setFloatable(false);
    barMatch->setIconSize(QSize(16, 16));
    barMatch->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QFont segoe(QStringLiteral("Segoe UI"));
    segoe.setPointSize(9);
    barMatch->setFont(segoe);
    // The toolbar owns the action it creates, so the pointers kept in the form need no delete.
    const auto addButton = [this, images](const char *AName, const QString &ACaption, int AImage) {
        QAction *action = barMatch->addAction(ACaption);
        action->setObjectName(QString::fromLatin1(AName));
        action->setToolTip(ACaption);
        action->setIcon(QIcon(images->Image(AImage)));
        return action;
    };
    dxBarBtnPrint = addButton("dxBarBtnPrint", QStringLiteral("Print"), ImagePrint);
    dxBarBtnMatchProperties =
        addButton("dxBarBtnMatchProperties", QStringLiteral("Match Properties"), ImageMatchProperties);
    dxBarBtnShowDraw = addButton("dxBarBtnShowDraw", QStringLiteral("Show Draw"), ImageShowDraw);
    // The sport's match picture (16 until a sport is applied).
    dxBarBtnShowMatch = addButton("dxBarBtnShowMatch", QStringLiteral("Show Match"), AMatchImage);
    dxBarBtnClose = addButton("dxBarBtnClose", QStringLiteral("Close"), ImageClose);
    connect(dxBarBtnPrint, &QAction::triggered, this, [this] { dxBarBtnPrintClick(); });
    connect(dxBarBtnMatchProperties, &QAction::triggered, this, [this] { dxBarBtnMatchPropertiesClick(); });
    connect(dxBarBtnShowDraw, &QAction::triggered, this, [this] { dxBarBtnShowDrawClick(); });
    connect(dxBarBtnShowMatch, &QAction::triggered, this, [this] { dxBarBtnShowMatchClick(); });
    connect(dxBarBtnClose, &QAction::triggered, this, [this] { dxBarBtnCloseClick(); });
    // "Show Draw" stays hidden.
    dxBarBtnShowDraw->setVisible(false);
    layout->addWidget(barMatch);

    FModel = new TPlayerMatchesModel(this);
    FModel->SmallImages = images;
    FModel->MatchImage = AMatchImage;
    const TTournament &tournament = FSession.Tournament();
    FModel->CourtCaption = tournament.CourtWords[0].isEmpty() ? QStringLiteral("Court") : tournament.CourtWords[0];

    lvMatch = new QTableView(this);
    lvMatch->setObjectName(QStringLiteral("lvMatch"));
    // The model must be attached before the widths are set: until then the header has no sections
    // to resize. The court caption is filled in earlier still, so that the header already shows it
    // when the captions are fitted.
    lvMatch->setModel(FModel);
    lvMatch->setFrameShape(QFrame::NoFrame);
    lvMatch->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvMatch->setSelectionMode(QAbstractItemView::SingleSelection);
    lvMatch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvMatch->setShowGrid(true);
    lvMatch->setWordWrap(false);
    lvMatch->setCornerButtonEnabled(false);
    lvMatch->setIconSize(QSize(16, 16));
    lvMatch->setTextElideMode(Qt::ElideRight);
    lvMatch->verticalHeader()->hide();
    lvMatch->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lvMatch->verticalHeader()->setDefaultSectionSize(19);
    lvMatch->horizontalHeader()->setHighlightSections(false);
    lvMatch->horizontalHeader()->setStretchLastSection(false);
    lvMatch->horizontalHeader()->setMinimumSectionSize(20);
    // These widths add up to 780 pixels, which fits the client width of 792.
    const int widths[ColumnCount] = {20, 110, 70, 150, 150, TimeColumnWidth, 55, 60, 45};
    for (int c = 0; c < ColumnCount; ++c)
        lvMatch->setColumnWidth(c, widths[c]);
    FitHeaderCaptions(lvMatch->horizontalHeader());
    layout->addWidget(lvMatch, 1);
    connect(lvMatch, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &) { dxBarBtnMatchPropertiesClick(); });
    // The table holds the keyboard focus, so its keys have to be caught here before it handles
    // them itself.
    lvMatch->installEventFilter(this);

    // 792 x 276 client pixels; the dialog border is not sizeable.
    setFixedSize(ClientWidth, ClientHeight);

    // The matches are the tournament's: let go of them before a reset.
    connect(&FSession.Notifier(), &TTournamentNotifier::TournamentAboutToReset, this, [this] {
        ReleaseMatches();
        reject();
    });
}

TfrmPlayerMatches::~TfrmPlayerMatches() = default;

void TfrmPlayerMatches::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    // A spontaneous show event comes from the window system, for example when a minimised window
    // is restored. Loading again then would move the selection back to the first row.
    if (!AEvent->spontaneous())
        FormShow();
}

void TfrmPlayerMatches::FormShow()
{
    // An official takes precedence over a player. With neither set, the title stays "Player
    // Matches".
    if (Official)
        setWindowTitle(QStringLiteral("Matches of %1").arg(Official->Name));
    else if (Player)
        setWindowTitle(QStringLiteral("Matches of %1").arg(Player->FLName()));

    std::vector<TPlayerMatchesModel::TRow> rows;
    // A missing list counts as empty, so the window opens with headers and no rows.
    const int count = MatchList ? MatchList->Count() : 0;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        TMatch *m = MatchList->Get(i);
        TPlayerMatchesModel::TRow row;
        row.Match = m;
        // The test for a player comes first because a null Player would otherwise equal any null
        // slot of the match and give the row a picture.
        row.Picture = Player && (m->Player1() == Player || m->Player2() == Player || m->Player3() == Player ||
                                 m->Player4() == Player);
        row.Texts[colDraw] = m->DrawName();
        row.Texts[colRound] = m->RoundName;
        row.Texts[colTeam1] = m->Team1(false, false, true);
        row.Texts[colTeam2] = m->Team2(false, false, true);
        row.Texts[colTime] = m->PlayTimeAsString();
        row.Texts[colCourt] = m->Court() ? m->Court()->Name : QString();
        const TLocation *location = m->CalcLocation();
        row.Texts[colLocation] = location ? location->Name : QString();
        row.Texts[colScore] = m->GetScore();
        // Compares the match with the others until the first collision. If matches 0 and 2
        // collide, row 0 finds it at j = 2 and row 2 at j = 0; both turn red provided Conflicts
        // answers the same in both directions. Without j != i a match would be tested against
        // itself.
        for (int j = 0; j < count && !row.Conflict; ++j)
            if (j != i && m->Conflicts(MatchList->Get(j)))
                row.Conflict = true;
        rows.push_back(std::move(row));
    }
    // The rows have to be in the model before the time column is measured below.
    FModel->SetRows(std::move(rows));
    // The time tells the collisions apart: where the font makes it wider
    // than its column, the column takes the room it needs and the window
    // grows by as much, so that every column stays in view.
    lvMatch->setColumnWidth(colTime, TimeColumnWidth);
    lvMatch->resizeColumnToContents(colTime);
    // If the texts need 150 pixels, extra is 30 and the window becomes 822 wide. If they need 95,
    // extra is 0 and the column goes back to 120 instead of shrinking.
    const int extra = std::max(0, lvMatch->columnWidth(colTime) - TimeColumnWidth);
    if (extra == 0)
        lvMatch->setColumnWidth(colTime, TimeColumnWidth);
    // Starts from the constant and not from the current width, so showing the window again does
    // not add the extra twice.
    setFixedSize(ClientWidth + extra, ClientHeight);
    if (count > 0) {
        SelectRow(0);
        // With the focus on the table, the arrow keys move through the rows and Enter reaches
        // eventFilter.
        lvMatch->setFocus(Qt::OtherFocusReason);
    }
}

int TfrmPlayerMatches::RowCount() const
{
    return FModel->rowCount();
}

TMatch *TfrmPlayerMatches::MatchAt(int ARow) const
{
    const TPlayerMatchesModel::TRow *row = FModel->Row(ARow);
    return row ? row->Match : nullptr;
}

// A row outside the list counts as not in conflict.
bool TfrmPlayerMatches::RowInConflict(int ARow) const
{
    const TPlayerMatchesModel::TRow *row = FModel->Row(ARow);
    return row && row->Conflict;
}

// The current cell alone is not enough: Qt can keep a current index after the selection was
// cleared. Both must agree, otherwise the result is -1.
int TfrmPlayerMatches::SelectedRow() const
{
    const QItemSelectionModel *selection = lvMatch->selectionModel();
    const QModelIndex current = lvMatch->currentIndex();
    if (!selection || !current.isValid() || !selection->isRowSelected(current.row(), QModelIndex()))
        return -1;
    return current.row();
}

TMatch *TfrmPlayerMatches::SelectedMatch() const
{
    return MatchAt(SelectedRow());
}

// A row outside the list clears the selection and the current cell, after which SelectedRow gives
// -1.
void TfrmPlayerMatches::SelectRow(int ARow)
{
    if (ARow < 0 || ARow >= FModel->rowCount()) {
        lvMatch->clearSelection();
        lvMatch->setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex index = FModel->index(ARow, 0);
    // Moves the current cell and selects its whole row in one step, which keeps the two in
    // agreement for SelectedRow.
    lvMatch->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    lvMatch->scrollTo(index);
}

// Printing is left to a callback, and without one the button does nothing. It receives Player,
// which is null when none was set, as can be the case for an official's list.
void TfrmPlayerMatches::dxBarBtnPrintClick()
{
    if (OnPrint)
        OnPrint(Player, this);
}

void TfrmPlayerMatches::dxBarBtnMatchPropertiesClick()
{
    // The match dialog opens through the model, which the main window
    // answers; the rows stay as they are.
    if (TMatch *match = SelectedMatch())
        match->Properties();
}

// Without a selection the window stays open. Otherwise the match is shown first and the window
// then closes with the same result as Close, so the dialog's result does not tell the two apart.
void TfrmPlayerMatches::dxBarBtnShowMatchClick()
{
    TMatch *match = SelectedMatch();
    if (!match)
        return;
    match->Show();
    reject();
}

void TfrmPlayerMatches::dxBarBtnShowDrawClick()
{
    TMatch *match = SelectedMatch();
    if (!match)
        return;
    match->ShowInDraw();
    reject();
}

void TfrmPlayerMatches::dxBarBtnCloseClick()
{
    reject();
}

// Takes Enter when the key arrives at the form itself rather than at the table. Other keys go on
// to QDialog, where Escape closes the window.
void TfrmPlayerMatches::keyPressEvent(QKeyEvent *AEvent)
{
    if (IsEnterKey(AEvent->key())) {
        dxBarBtnShowMatchClick();
        AEvent->accept();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

bool TfrmPlayerMatches::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // The list would only report Enter as an activation; the form takes it.
    if (AWatched == lvMatch && AEvent->type() == QEvent::KeyPress &&
        IsEnterKey(static_cast<QKeyEvent *>(AEvent)->key())) {
        dxBarBtnShowMatchClick();
        // Returning true keeps the key from the table, so one key press is handled once.
        return true;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

// Empties the model first, so that neither the table nor MatchAt can hand out a match any more.
// The three borrowed pointers follow; a FormShow after this would give an empty list.
void TfrmPlayerMatches::ReleaseMatches()
{
    FModel->SetRows({});
    MatchList = nullptr;
    Player = nullptr;
    Official = nullptr;
}
