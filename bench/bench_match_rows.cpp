// The main window's match lists after a result: a tournament of 5,000
// scheduled matches (two entries each, 40 courts, five days), its
// scheduled and finished lists shown in list views with the row painter.
// One iteration enters a result (or clears it again), lets the tournament
// reclassify the match (which resets both models' rows) and paints the
// scheduled list's visible rows, as the window does after the match
// dialog closes. BM_ResetRows: a reset of the scheduled list's rows
// alone (0), with the cells' texts measured again (1), and measured anew
// (2).
//
//   QT_QPA_PLATFORM=offscreen bench_match_rows

#include "bench/painting_bench_main.h"
#include "common/datetime.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"
#include "platform/image_list.h"
#include "station/controls/station_icons.h"
#include "station/pages/match_columns.h"
#include "station/pages/match_list_model.h"
#include "station/pages/match_list_view.h"
#include "station/pages/match_row_painter.h"

#include <QApplication>
#include <QFont>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kMatches = 5000;

struct TShownTournament {
    TTournament Tournament;
    TImageList Small{16, 16};
    TImageList Large{32, 32};
    TImageList Flags{21, 14};
    TMatchRowStyle Style;
    TMatchListModel Scheduled;
    TMatchListModel Finished;
    TMatchListView ScheduledView;
    TMatchListView FinishedView;
    TMatchRowDelegate ScheduledRows{Style};
    TMatchRowDelegate FinishedRows{Style};

    TShownTournament()
    {
        TTournament &t = Tournament;
        CurrentTournament = &t;
        t.InitSport(0, ttRacquet);
        FillStationImages(Small, Large);
        Style.SmallImages = &Small;
        Style.FlagImages = &Flags;
        std::vector<TCourt *> courts;
        for (int i = 0; i < 40; ++i) {
            TCourt *c = t.Courts->Add();
            c->ID = i + 1;
            c->Name = QString::number(i + 1);
            courts.push_back(c);
        }
        TEvent *event = t.Events->Add();
        event->ID = 1;
        event->Name = QStringLiteral("Men's singles");
        TDraw *draw = t.Draws->Add();
        draw->ID = 1;
        draw->Name = QStringLiteral("MS");
        draw->Event = event;
        int nextID = 1;
        for (int i = 0; i < kMatches; ++i) {
            auto line = [&](int side) {
                TPlayer *p = t.Players->Add();
                p->ID = nextID;
                p->FirstName = QStringLiteral("Player");
                p->Name = QStringLiteral("Number %1-%2").arg(i).arg(side);
                TEntry *e = t.Entries->Add();
                e->ID = nextID;
                e->SetPlayer1(p);
                TMatch *l = t.Matches->Add();
                l->ID = 100000 + nextID++;
                l->Planning = 2001;
                l->SetDraw(draw);
                l->SetEntry(e);
                return l;
            };
            TMatch *m = t.Matches->Add();
            m->ID = i + 1;
            m->Planning = 1001;
            m->SetDraw(draw);
            m->Source1 = line(1);
            m->Source2 = line(2);
            m->SetCourt(courts[size_t(i % 40)]);
            m->SetPlayTime(EncodeDateTime(2026, 5, 1 + i / 1000, 9 + (i % 1000) / 100, (i % 4) * 15));
        }
        t.OnUpdateMatchList = [this](TMatchList *list) {
            if (list == &Tournament.ScheduledMatches)
                Scheduled.SetRowCount(Tournament.FilteredScheduledMatches.Count());
            else if (list == &Tournament.FinishedMatches)
                Finished.SetRowCount(Tournament.FilteredFinishedMatches.Count());
        };
        Scheduled.SetColumns(MatchColumns(0, QStringLiteral("Court"), false));
        Finished.SetColumns(MatchColumns(0, QStringLiteral("Court"), true));
        Scheduled.Attach(&t.FilteredScheduledMatches);
        Finished.Attach(&t.FilteredFinishedMatches);
        t.ClassifyAllMatches();
        for (auto [view, model, rows] : {std::tuple{&ScheduledView, &Scheduled, &ScheduledRows},
                                         std::tuple{&FinishedView, &Finished, &FinishedRows}}) {
            view->setModel(model);
            view->setItemDelegate(rows);
            view->ApplyColumnWidths();
            view->resize(1148, 600);
            view->show();
        }
        QApplication::processEvents();
    }
};

void BM_ResultThenRepaint(benchmark::State &state)
{
    TShownTournament shown;
    TTournament &t = shown.Tournament;
    TMatch *match = t.Matches->ItemByID(kMatches / 2);
    int winner = 1;
    for (auto _ : state) {
        match->SetWinner(winner);
        t.ClassifyMatch(match);
        const QImage image = shown.ScheduledView.viewport()->grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
        winner = 1 - winner;
    }
    state.counters["scheduled"] = shown.Scheduled.rowCount();
    state.counters["finished"] = shown.Finished.rowCount();
}
BENCHMARK(BM_ResultThenRepaint)->Unit(benchmark::kMillisecond);

// What the scheduled list's reset costs without measuring its rows (0),
// with its cells' texts measured again (1: the times, numbers, courts,
// draws, locations and officials once each, every side's names; each
// text's width kept from the pass before, as the view keeps them), and
// with none of the texts measured before (2: the view's font changes at
// every pass, so every width is measured anew, as at the first pass after
// an import). The view measures once a turn after its rows changed, when
// it is shown.
void BM_ResetRows(benchmark::State &state)
{
    TShownTournament shown;
    const int mode = int(state.range(0));
    const int rows = shown.Tournament.FilteredScheduledMatches.Count();
    QFont fonts[2] = {shown.ScheduledView.font(), shown.ScheduledView.font()};
    fonts[1].setPointSizeF(fonts[0].pointSizeF() + 0.5);
    int width = 0;
    int pass = 0;
    for (auto _ : state) {
        if (mode == 2)
            shown.ScheduledView.setFont(fonts[++pass % 2]);
        shown.Scheduled.SetRowCount(rows);
        if (mode != 0)
            width = shown.ScheduledView.WholeTextWidth(mcTime);
        benchmark::DoNotOptimize(width);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ResetRows)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunPaintingBenchmarks(argc, argv);
}
