// The round-robin results window over a judo pool of the sample: the
// pool's sheet borrowed from the draws page, its results cleared and two
// pairings clicked in (each gives its row's judoka the 1-0), the
// standings ranked again.

#include "screenshots/shots.h"

#include "draws_data/sheet_cells.h"

#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/tournament/tournament.h"
#include "station/forms/round_robin_results.h"
#include "station/main/main_window.h"
#include "station/pages/draws_page.h"
#include "station/session/station_session.h"
#include "views/common/messages.h"
#include "views/draws/dravo_draw.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>

#include <cstdio>

namespace {

void LeftClick(QWidget *target, const QPoint &at)
{
    const QPointF global = target->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

} // namespace

bool RoundRobinResultsShot(TfrmMain &AWindow, const QDir &AFolder)
{
    TTournament *tournament = CurrentTournament;
    TDraw *pool = nullptr;
    if (!tournament)
        return false;
    for (TDraw *d : *tournament->Draws)
        if (d->IsRoundRobin() && !AWindow.DrawsPage().DrawViews(d).empty() && (!pool || d->DrawSize > pool->DrawSize))
            pool = d;
    if (!pool) {
        std::fprintf(stderr, "fx_screenshots: no pool for round-robin-results.png\n");
        return false;
    }
    // Nothing may wait for an answer headless: a question is refused, a
    // warning noted.
    const TStationMessages before = StationMessages();
    StationMessages().ShowMessage = [](TMsgDlgType, const QString &) {};
    StationMessages().AskYesNo = [](TMsgDlgType, const QString &) { return false; };
    // The sample plays its pools: the pool's results are cleared, so the
    // two clicked in are all it shows.
    for (TMatch *m : TMatchList(pool->Matches))
        if (m->IsMatch() && m->Winner() != 0)
            m->ClearScore();
    // A cleared pairing leaves its mirrored cell as it was.
    for (TMatch *m : TMatchList(pool->Matches))
        if (m->Planning % 1000 != 0 && m->Winner() != 0) {
            m->SetWinner(0);
            m->ClearScores();
            m->Save();
        }
    pool->CalculateRanking();
    QImage image;
    {
        TfrmRoundRobinResults form(&AWindow, &AWindow.SmallImages(), AWindow.Session().Clock());
        const auto loan = AWindow.DrawsPage().LendDrawSheet(pool, &form);
        if (loan && loan->Sheet()) {
            TDravoDraw *sheet = loan->Sheet();
            form.SetDravoDraw(sheet);
            form.show();
            QApplication::processEvents();
            // Two pairings still to play, the second from below the
            // diagonal (its mirrored cell).
            int clicked = 0;
            for (TMatch *m : TMatchList(pool->Matches)) {
                if (clicked == 2)
                    break;
                if (!m->IsMatch() || m->Winner() != 0 || !m->Entry1() || !m->Entry2())
                    continue;
                TMatch *cell = clicked == 1 && m->GetReverseMatch() ? m->GetReverseMatch() : m;
                const QPoint at = MatchCellCentre(*sheet, cell);
                if (at.x() < 0)
                    continue;
                LeftClick(sheet->viewport(), at);
                ++clicked;
            }
            QApplication::processEvents();
            image = form.grab().toImage();
        }
    }
    StationMessages() = before;
    return SaveShot(image, AFolder, "round-robin-results.png");
}
