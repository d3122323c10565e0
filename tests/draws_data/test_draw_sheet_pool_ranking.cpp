// A pool sheet's standings follow the model: entering results through the
// model's use case (saved as the scoreboard saves them) re-ranks the
// standings cells the sheet fills before its next paint.

#include "sheet_cells.h"

#include "model/competition/entry.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_result.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/draws/data/draw_sheet_data.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

QString NamesOf(const TEntry *entry)
{
    if (!entry || !entry->Player1())
        return {};
    QString text = entry->Player1()->GetFormatName();
    if (entry->Player2())
        text += QLatin1Char('\n') + entry->Player2()->GetFormatName();
    return text;
}

} // namespace

TEST(DrawSheetPoolRanking, EnteringResultsReRanksTheStandingsCells)
{
    TTournament t;
    BuildSample(TSampleSport::Judo, t, {});
    TDraw *pool = nullptr;
    for (TDraw *d : *t.Draws)
        if (d->IsRoundRobin() && d->DrawSize >= 3 && d->Matches.Count() > 0) {
            pool = d;
            break;
        }
    ASSERT_NE(pool, nullptr);
    const int size = pool->DrawSize;
    TDrawSheetData sheet;
    sheet.Build(pool, DrawSheetPlans(*pool).front());

    // Every result of the pool cleared first: no entry leads.
    for (TMatch *m : pool->Matches)
        if (m->IsMatch() && m->Winner() != 0)
            m->ClearScore();
    pool->CalculateRanking();

    // The entry line of the pool's last place wins each of its matches.
    TMatchList lines;
    pool->GetRoundRobinEntryMatches(lines);
    ASSERT_EQ(lines.Count(), size);
    const TMatch *last = lines[size - 1];
    ASSERT_NE(last->Entry(), nullptr);
    EXPECT_NE(StandingNames(sheet, size).front(), NamesOf(last->Entry()));
    int entered = 0;
    for (TMatch *m : pool->Matches) {
        if (!m->IsMatch() || m->ReverseHomeAway)
            continue;
        const int side = m->Source1 == last ? 1 : m->Source2 == last ? 2 : 0;
        if (side == 0)
            continue;
        TMatchResultInput input;
        input.Source = TMatchResultSource::Scoreboard;
        input.Winner = side;
        input.Scores.Set(1, side, 10);
        EXPECT_TRUE(EnterMatchResult(*m, input, 46000.5).Entered);
        ++entered;
    }
    ASSERT_EQ(entered, size - 1);

    // The sheet shows the model's new order: the winner of every match
    // first, and each rank the entry of the model's ranking.
    const QStringList names = StandingNames(sheet, size);
    EXPECT_EQ(names.front(), NamesOf(last->Entry()));
    ASSERT_EQ(pool->RankingList.Count(), size);
    for (int k = 0; k < size; ++k)
        EXPECT_EQ(names[k], NamesOf(pool->RankingList[k]->Entry())) << "rank " << k + 1;
}
