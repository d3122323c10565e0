// The main window's "Round Robin Results...": the pool of the selected
// match in the results window, on the pool's first sheet lent by the
// draws page.

#include "station/main/main_window.h"

#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "station/forms/round_robin_results.h"
#include "station/main/match_list_view.h"
#include "station/session/station_session.h"
#include "views/common/messages.h"

#include <exception>
#include <memory>

void TfrmMain::actMatchRoundRobinResultsExecute()
{
    const TMatchListView *view = ActiveMatchList();
    TMatch *match = view ? view->SelectedMatch() : nullptr;
    TDraw *draw = match ? match->Draw() : nullptr;
    if (!draw || !draw->IsRoundRobin() || DrawViews(draw).empty())
        return;
    const QString drawName = draw->Name;
    WriteLog(QStringLiteral("Round robin results opened for ") + drawName);
    try {
        auto form = std::make_unique<TfrmRoundRobinResults>(StationDialogParent(this), &imlSmall, FSession.Clock());
        // Declared after the window, the loan ends first: the sheet is back
        // on its tab, with the draws page's handlers, before the window
        // goes, also when showing it fails.
        const std::unique_ptr<TDrawSheetLoan> loan = LendDrawSheet(draw, form.get());
        if (!loan || !loan->Sheet())
            return;
        form->SetDravoDraw(loan->Sheet());
        form->exec();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Round robin results ") + drawName + QStringLiteral(" ERROR ") +
                 QString::fromUtf8(e.what()));
        ShowStationMessage(TMsgDlgType::mtError, QString::fromUtf8(e.what()));
    }
}
