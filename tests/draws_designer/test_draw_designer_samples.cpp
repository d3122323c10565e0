// Every draw of the sample tournaments designs: its bracket sheets place
// each of the draw's cells once, and pools lay out nothing.

#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/tournament/tournament.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/draws/designer/draw_designer.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

class DrawDesignerSamples : public ::testing::TestWithParam<TSampleSport> {};

TEST_P(DrawDesignerSamples, EveryDrawDesigns)
{
    TTournament t;
    BuildSample(GetParam(), t, {});
    int brackets = 0;
    int pools = 0;
    for (int i = 0; i < t.Draws->Count(); ++i) {
        TDraw *draw = t.Draws->Items(i);
        std::vector<TDravoDrawSubType> sheets = {ddMain};
        if (draw->Consolation != 0)
            sheets.push_back(ddConsolation);
        std::map<int, int> placed;
        for (TDravoDrawSubType sheet : sheets) {
            TDrawDesigner d;
            d.RenderDraw(*draw, sheet);
            for (int c = 0; c < d.Columns.Count(); ++c) {
                std::set<int> rows;
                const TDrawLines &lines = d.Columns.Items(c)->DrawLines;
                for (int k = 0; k < lines.Count(); ++k) {
                    EXPECT_TRUE(rows.insert(lines.Items(k)->Row).second)
                        << draw->Name.toStdString() << " column " << c + 1 << " row " << lines.Items(k)->Row;
                    ++placed[lines.Items(k)->Planning];
                }
            }
        }
        if (draw->IsRoundRobin()) {
            ++pools;
            EXPECT_TRUE(placed.empty()) << draw->Name.toStdString();
            continue;
        }
        ++brackets;
        ASSERT_GT(draw->Matches.Count(), 0);
        for (const TMatch *m : draw->Matches)
            EXPECT_EQ(placed[m->Planning], 1) << draw->Name.toStdString() << " planning " << m->Planning;
        EXPECT_EQ(placed.size(), static_cast<size_t>(draw->Matches.Count())) << draw->Name.toStdString();
    }
    EXPECT_GT(brackets, 0);
    if (GetParam() == TSampleSport::Judo) {
        EXPECT_GT(pools, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sports, DrawDesignerSamples, ::testing::Values(TSampleSport::Judo, TSampleSport::Badminton),
                         [](const ::testing::TestParamInfo<TSampleSport> &info) {
                             return info.param == TSampleSport::Judo ? "Judo" : "Badminton";
                         });

} // namespace
