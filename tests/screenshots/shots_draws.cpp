// The draws at the desk: the match context menu with "Show Draw", the
// events tree with the pictures of the events' states, and a draw sheet on
// paper (its preview, and the PDF of all its pages).

#include "screenshots/shots.h"

#include "model/draws/draw.h"
#include "platform/program_faces.h"
#include "reports/core/report_preview.h"
#include "reports/draws/draw_sheet_report.h"
#include "station/main/main_window.h"
#include "station/pages/draws_page.h"
#include "station/pages/match_list_model.h"
#include "station/pages/match_list_view.h"
#include "station/pages/matches_page.h"
#include "views/draws/data/draw_sheet_plan.h"
#include "views/draws/dravo_draw.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

bool DrawsDeskShots(TfrmMain &AWindow, const QDir &AFolder)
{
    bool ok = true;
    // The context menu of a scheduled match, over the window.
    AWindow.ShowPage(TfrmMain::PageMatches);
    AWindow.MatchesPage().ListTabs()->setCurrentIndex(TMatchesPage::ScheduledList);
    TMatchListView *view = AWindow.ActiveMatchList();
    const int row = std::min(2, view->model()->rowCount() - 1);
    if (row < 0) {
        std::fprintf(stderr, "fx_screenshots: no scheduled match for the context menu\n");
        return false;
    }
    view->SelectRow(row);
    QApplication::processEvents();
    QImage shot;
    auto *poll = new QTimer(&AWindow);
    QObject::connect(poll, &QTimer::timeout, poll, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll->stop();
        shot = AWindow.grab().toImage();
        QPainter p(&shot);
        p.drawImage(menu->geometry().topLeft() - AWindow.geometry().topLeft(), menu->grab().toImage());
        p.end();
        menu->close();
    });
    poll->start(10);
    const QPoint at = view->visualRect(view->model()->index(row, 1)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &press);
    delete poll;
    ok &= SaveShot(shot, AFolder, "match-menu-show-draw.png");

    // "Show Draw" from there: the events tree with the states' pictures
    // beside the match's sheet.
    AWindow.ShowInDrawAction()->trigger();
    QApplication::processEvents();
    TDrawsPage &page = AWindow.DrawsPage();
    page.EventTree()->expandAll();
    const QRect tree = page.EventTree()->geometry();
    const QPoint origin = page.mapTo(&AWindow, QPoint(0, 0));
    ok &= SaveShot(AWindow.grab(QRect(origin, QSize(tree.width() + 420, tree.height()))).toImage(), AFolder,
                   "events-tree.png");
    return ok;
}

bool DrawSheetOnPaper(TDraw *ADraw, const QDir &AFolder, const QDir &AReports)
{
    const std::vector<TDrawSheetPlan> plans = ADraw ? DrawSheetPlans(*ADraw) : std::vector<TDrawSheetPlan>();
    if (plans.empty())
        return false;
    // The sheet as the draws page makes it, never shown.
    TDravoDraw sheet;
    QFont font = ReportFace(TReportFace::DejaVuSans);
    font.setPixelSize(11);
    sheet.setFont(font);
    sheet.Build(ADraw, plans.front());
    TqrDrawSheet report(sheet);
    TQRDravoPreview preview(report);
    preview.resize(900, 1100);
    preview.Prepare();
    preview.ZoomToFit();
    preview.show();
    QApplication::processEvents();
    bool ok = SaveShot(preview.grab().toImage(), AFolder, "draw-sheet-printed.png");
    ok &= ExportFromPreview(preview, "Export PDF", AReports, "draw-sheet-64.pdf");
    return ok;
}
