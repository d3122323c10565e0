// The main window's part of the draws page: the page in its place on the
// frame, "Show Draw" and "Round Robin Results..." on the selected match of
// the match list shown, and the window's names for what the page does.

#include "station/main/main_window.h"

#include "model/draws/match.h"
#include "platform/image_list.h"
#include "station/pages/draws_page.h"
#include "station/pages/match_list_view.h"
#include "station/pages/matches_page.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QStatusBar>

namespace {

// "Show Draw"'s picture in the small image list.
constexpr int ShowDrawImage = 122;

} // namespace

void TfrmMain::BuildDrawsPage()
{
    FDrawsPage = new TDrawsPage(FSession, PageImages(), pgMain);
    FDrawsPage->setObjectName(QStringLiteral("DrawsPage"));
    FDrawsPage->OnShowPage = [this](TDrawsPage *page) { ShowPage(page->Number()); };
    AddPage(FDrawsPage);
    // The shown sheet's zoom, while it is not 100 %, at the status bar's
    // right.
    auto *zoom = new QLabel(this);
    zoom->setObjectName(QStringLiteral("lblSheetZoom"));
    zoom->hide();
    statusBar()->addPermanentWidget(zoom);
    FDrawsPage->OnStatusText = [zoom](const QString &text) {
        zoom->setText(text);
        zoom->setVisible(!text.isEmpty());
    };
    connect(pgMain, &QStackedWidget::currentChanged, this, [this] { FDrawsPage->UpdateStatusText(); });

    QIcon showDraw;
    if (ShowDrawImage < imlSmall.Count() && !imlSmall.Image(ShowDrawImage).isNull())
        showDraw = QIcon(imlSmall.Image(ShowDrawImage));
    actMatchShowInDraw = new QAction(showDraw, QStringLiteral("Show Draw"), this);
    actMatchShowInDraw->setObjectName(QStringLiteral("MatchShowInDraw"));
    actMatchShowInDraw->setShortcut(QKeySequence(Qt::Key_F11));
    connect(actMatchShowInDraw, &QAction::triggered, this, [this] { MatchShowInDrawExecute(); });
    // The page is reached from a match: the "&Report" menu, the key and
    // the match context menu, after "Match Properties...".
    mnuReport->addSeparator();
    mnuReport->addAction(actMatchShowInDraw);
    connect(mnuReport, &QMenu::aboutToShow, this, [this] { UpdateShowDrawAction(); });
    FMatchesPage->SetTrailingMatchActions({actMatchShowInDraw});
    UpdateShowDrawAction();
}

void TfrmMain::UpdateShowDrawAction()
{
    if (!actMatchShowInDraw)
        return;
    // The commands on the selected match are offered with one only.
    const TMatchListView *view = ActiveMatchList();
    const bool selected = view && view->SelectedMatch();
    actMatchShowInDraw->setEnabled(selected);
    if (actScoreSheet)
        actScoreSheet->setEnabled(selected);
    if (actMatchSign)
        actMatchSign->setEnabled(selected);
}

void TfrmMain::SelectEvent(const void *AObject)
{
    FDrawsPage->SelectEvent(AObject);
}

void TfrmMain::ShowMatchInDraw(TMatch *AMatch)
{
    FDrawsPage->ShowMatchInDraw(AMatch);
}

void TfrmMain::MatchShowInDrawExecute()
{
    const TMatchListView *view = ActiveMatchList();
    ShowMatchInDraw(view ? view->SelectedMatch() : nullptr);
}

void TfrmMain::actMatchRoundRobinResultsExecute()
{
    const TMatchListView *view = ActiveMatchList();
    FDrawsPage->ShowRoundRobinResults(view ? view->SelectedMatch() : nullptr);
}
