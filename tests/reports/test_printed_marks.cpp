// The station's memory of the score-sheet marks it queued: put back after
// a fetch that brings them back unmarked, and forgotten where the host or
// the station has the last word.

#include "reports/sheets/printed_marks.h"

#include "model/draws/match.h"
#include "model/draws/sub_match.h"
#include "model/tournament/tournament.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TFetch {
    QString Code;
    // What the host sends for the match's mark; false with Gone: the
    // match is not in the document.
    bool HostMark = false;
    bool Gone = false;
    // Expected after the import.
    bool Shown = false;
};

struct TCase {
    const char *Name;
    // Saved unmarked at the station after the print (a cleared match).
    bool ClearedHere = false;
    std::vector<TFetch> Fetches;
};

TEST(PrintedMarks, FetchesPutBackOnlyTheMarksTheHostDoesNotKeep)
{
    const QString code = QStringLiteral("T-1");
    const TCase cases[] = {
        {"a host that keeps no mark", false, {{code, false, false, true}, {code, false, false, true}}},
        {"a host that keeps the mark, then clears it", false, {{code, true, false, true}, {code, false, false, false}}},
        {"cleared at the station", true, {{code, false, false, false}}},
        {"another tournament", false, {{QStringLiteral("T-2"), false, false, false}, {code, false, false, false}}},
        {"the match gone, then back", false, {{code, false, true, false}, {code, false, false, false}}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TTournament t;
        TMatch *match = t.Matches->Add();
        match->ID = 7;
        TMatch *other = t.Matches->Add();
        other->ID = 8;
        TPrintedMarks marks;
        EXPECT_EQ(marks.Restore(code, t), 0);
        match->ScoreSheetPrinted = true;
        marks.Marked(*match);
        if (c.ClearedHere) {
            match->ScoreSheetPrinted = false;
            marks.Saved(*match);
        }
        for (const TFetch &fetch : c.Fetches) {
            match->ID = fetch.Gone ? 9 : 7;
            match->ScoreSheetPrinted = fetch.HostMark;
            other->ScoreSheetPrinted = false;
            const int restored = marks.Restore(fetch.Code, t);
            if (!fetch.Gone) {
                EXPECT_EQ(match->ScoreSheetPrinted, fetch.Shown) << fetch.Code.toStdString();
            }
            EXPECT_EQ(restored, fetch.Shown && !fetch.HostMark ? 1 : 0);
            EXPECT_FALSE(other->ScoreSheetPrinted);
        }
    }
}

// A rubber's mark is put back the same way, and goes when the rubber is
// saved unmarked.
TEST(PrintedMarks, ARubbersMarkIsPutBackUntilTheRubberIsCleared)
{
    const QString code = QStringLiteral("T-1");
    TTournament t;
    TMatch *tie = t.Matches->Add();
    tie->ID = 7;
    TSubMatch *rubber = t.SubMatches->Add();
    rubber->ID = 70;
    tie->SubMatches.Add(rubber);
    TPrintedMarks marks;
    marks.Restore(code, t);
    rubber->ScoreSheetPrinted = true;
    marks.Marked(*rubber);
    rubber->ScoreSheetPrinted = false;
    EXPECT_EQ(marks.Restore(code, t), 1);
    EXPECT_TRUE(rubber->ScoreSheetPrinted);
    EXPECT_FALSE(tie->ScoreSheetPrinted);
    rubber->ScoreSheetPrinted = false;
    marks.Saved(*rubber);
    EXPECT_EQ(marks.Restore(code, t), 0);
    EXPECT_FALSE(rubber->ScoreSheetPrinted);
    EXPECT_TRUE(marks.Empty());
}

} // namespace
