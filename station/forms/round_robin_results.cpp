/*
 * Shows round-robin draw sheets on tabs and turns a left click on a pairing cell into an entered
 * win. SetDravoDraw moves a borrowed sheet under a new tab and hooks its mouse handler;
 * DravoDrawMouseDown then finds the match under the click, lets RoundRobinClick judge it, asks
 * where a result would be replaced, and passes it to EnterRoundRobinWin. FSheets remembers the
 * sheets taken in, so that ReleaseSheets can unhook them and move them out before the window frees
 * its child widgets.
 */
#include "station/forms/round_robin_results.h"

#include "common/clock.h"
#include "model/draws/match.h"
#include "model/draws/round_robin_result.h"
#include "platform/image_list.h"
#include "station/pages/draws_page.h"
#include "views/common/messages.h"
#include "views/draws/dravo_draw.h"
#include "views/table/data/table_data.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>

namespace {

// Pictures of the small image list.
constexpr int ImageCalculate = 0;
constexpr int ImageManual = 1;
constexpr int ImageMoveUp = 105;
constexpr int ImageMoveDown = 106;
constexpr int ImageClose = 123;

// The space left of the tabs.
constexpr int SpacerWidth = 3;

} // namespace

TfrmRoundRobinResults::TfrmRoundRobinResults(QWidget *AOwner, const TImageList *ASmallImages, const TClock &AClock)
    : QDialog(AOwner), FSmallImages(ASmallImages), FClock(AClock)
{
    setObjectName(QStringLiteral("frmRoundRobinResults"));
    setWindowTitle(QStringLiteral("Round Robin Results"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    barStandings = new QToolBar(QStringLiteral("Standings"), this);
    barStandings->setObjectName(QStringLiteral("barStandings"));
    barStandings->setMovable(false);
    barStandings->setFloatable(false);
    barStandings->setContextMenuPolicy(Qt::PreventContextMenu);
    barStandings->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barStandings->setIconSize(QSize(16, 16));
    QFont segoe(QStringLiteral("Segoe UI"));
    segoe.setPointSize(9);
    barStandings->setFont(segoe);
    // The standings commands have no action in this window: they are
    // kept off the bar, so that only what works is offered.
    dxBarBtnCalculate = AddButton(QStringLiteral("Calculate"), ImageCalculate, true);
    dxBarBtnCalculate->setChecked(true);
    dxBarBtnManual = AddButton(QStringLiteral("Manual"), ImageManual, true);
    dxBarBtnMoveUp = AddButton(QStringLiteral("Move Up"), ImageMoveUp, false);
    dxBarBtnMoveDown = AddButton(QStringLiteral("Move Down"), ImageMoveDown, false);
    // Visibility and enabling belong to the QAction, not to the bar, so this also keeps the four
    // out of PopupMenu1, which is filled with the same objects below.
    for (QAction *idle : {dxBarBtnCalculate, dxBarBtnManual, dxBarBtnMoveUp, dxBarBtnMoveDown}) {
        idle->setVisible(false);
        idle->setEnabled(false);
    }
    dxBarBtnClose = AddButton(QStringLiteral("Close"), ImageClose, false);
    connect(dxBarBtnClose, &QAction::triggered, this, [this] { dxBarBtnCloseClick(); });
    layout->addWidget(barStandings);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    auto *spacer = new QWidget(this);
    spacer->setObjectName(QStringLiteral("pnlSpacer"));
    spacer->setFixedWidth(SpacerWidth);
    body->addWidget(spacer);
    pgDraw = new QTabWidget(this);
    pgDraw->setObjectName(QStringLiteral("pgDraw"));
    pgDraw->setDocumentMode(true);
    body->addWidget(pgDraw, 1);
    layout->addLayout(body, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(dxBarBtnMoveUp);
    PopupMenu1->addAction(dxBarBtnMoveDown);
    PopupMenu1->addAction(dxBarBtnCalculate);
    PopupMenu1->addAction(dxBarBtnManual);

    resize(823, 518);
}

TfrmRoundRobinResults::~TfrmRoundRobinResults()
{
    // This must happen in the destructor's body: the QWidget destructor runs afterwards and
    // deletes the children still attached, which would include the borrowed sheets.
    ReleaseSheets();
}

QAction *TfrmRoundRobinResults::AddButton(const QString &ACaption, int AImage, bool AToggle)
{
    auto *action = new QAction(ACaption, this);
    action->setToolTip(ACaption);
    action->setCheckable(AToggle);
    // An index outside the list, or no list, leaves a button with its caption alone. With 100
    // pictures, for example, ImageClose (123) fails the test and Close has no icon.
    if (FSmallImages && AImage >= 0 && AImage < FSmallImages->Count()) {
        const QPixmap picture = FSmallImages->Image(AImage);
        if (!picture.isNull())
            action->setIcon(QIcon(picture));
    }
    barStandings->addAction(action);
    return action;
}

void TfrmRoundRobinResults::SetDravoDraw(TDravoDraw *ADravoDraw)
{
    FDravoDraw = ADravoDraw;
    // Null just clears what DravoDraw() returns: tabs and sheets from earlier calls stay until
    // ReleaseSheets.
    if (!ADravoDraw)
        return;
    // A QPointer turns null when the sheet is destroyed elsewhere, so ReleaseSheets can skip it
    // instead of touching a dead object.
    FSheets << QPointer<TDravoDraw>(ADravoDraw);
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    ADravoDraw->setParent(tab);
    layout->addWidget(ADravoDraw);
    // setParent makes a widget invisible, even one that was showing before.
    ADravoDraw->show();
    pgDraw->addTab(tab, DrawTabCaption(*ADravoDraw, *pgDraw));
    // The handler holds this window's pointer and the sheet can outlive the window, so
    // ReleaseSheets has to clear it.
    ADravoDraw->OnMouseDown = [this](TCustomDravoTable *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                     int x, int y) { DravoDrawMouseDown(sender, button, shift, x, y); };
}

TDravoDraw *TfrmRoundRobinResults::DravoDraw() const
{
    return FDravoDraw.data();
}

void TfrmRoundRobinResults::ReleaseSheets()
{
    for (const QPointer<TDravoDraw> &sheet : std::as_const(FSheets)) {
        if (!sheet)
            continue;
        sheet->OnMouseDown = nullptr;
        // Only the sheets still on a tab of this window leave it; the others
        // have been given back already.
        for (QWidget *w = sheet->parentWidget(); w; w = w->parentWidget()) {
            // The sheet is not a direct child of the window: its tab page and the tab widget lie
            // between, hence the walk up the chain.
            if (w == this) {
                sheet->hide();
                // Without a parent the sheet survives the deletion of the tab pages below;
                // otherwise it would be deleted along with its page.
                sheet->setParent(nullptr);
                break;
            }
        }
    }
    FSheets.clear();
    // removeTab takes the page off but does not free it, so it is deleted here. The remaining tabs
    // move down by one, so index 0 is the next page until none is left.
    while (pgDraw->count() > 0) {
        QWidget *tab = pgDraw->widget(0);
        pgDraw->removeTab(0);
        delete tab;
    }
}

void TfrmRoundRobinResults::DravoDrawMouseDown(TCustomDravoTable *ASender, Qt::MouseButton AButton,
                                               Qt::KeyboardModifiers, int X, int Y)
{
    if (AButton != Qt::LeftButton)
        return;
    // The sender, not FDravoDraw, tells which sheet was clicked, so that sheets on earlier tabs
    // work too.
    auto *sheet = dynamic_cast<TDravoDraw *>(ASender);
    if (!sheet)
        return;
    // The cell under the click, when the cursor went onto it: a name,
    // number or standings cell holds no match (or cannot take the
    // cursor), and the cursor's cell is not what was clicked then.
    const TDravoTableCell *cell = sheet->ItemAt(X, Y);
    TMatch *clicked = cell ? static_cast<TMatch *>(cell->Data) : nullptr;
    if (!clicked || clicked != sheet->SelectedMatch())
        return;
    try {
        const TRoundRobinClick click = RoundRobinClick(clicked);
        // Clicking a win that already stands ends here, with no question and no second save.
        if (!click.Match || click.AlreadyWon)
            return;
        if (click.AskOverwrite &&
            !AskStationQuestion(TMsgDlgType::mtInformation, OverwriteQuestion(click.Match->GetScore())))
            return;
        // The clock is read after the question is answered, so the time spent on it does not make
        // the result's time too early.
        const TRoundRobinResultOutcome outcome = EnterRoundRobinWin(click, FClock.Now());
        // Asked for before the messages, and after a refusal as well. The refusal and the tie
        // warning are tested separately.
        sheet->viewport()->update();
        if (!outcome.Refusal.isEmpty())
            ShowStationMessage(TMsgDlgType::mtError, outcome.Refusal);
        if (outcome.Tied)
            ShowStationMessage(TMsgDlgType::mtWarning, TiedWarning());
    } catch (const std::exception &e) {
        // Nothing leaves the sheet's mouse event: the operator is told.
        ShowStationMessage(TMsgDlgType::mtError, QString::fromUtf8(e.what()));
    }
}

void TfrmRoundRobinResults::dxBarBtnCloseClick()
{
    // There is nothing left to save or undo: a win is entered at its click.
    done(QDialog::Accepted);
}

QString TfrmRoundRobinResults::OverwriteQuestion(const QString &AScore)
{
    return QStringLiteral("This match has a result of %1.\r\nAre you sure you want to overwrite this result?")
        .arg(AScore);
}

QString TfrmRoundRobinResults::TiedWarning()
{
    return QStringLiteral("This round robin group is finished and some players/teams are tied.");
}
