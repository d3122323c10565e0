// The draw sheet window: it binds and paints a sample's draw, moves the
// cursor along the lines, repaints when a match of its draw is saved
// elsewhere or its draw asks for it, and lets go of its records around a
// refresh of the tournament, binding again afterwards.

#include "views/draws/dravo_draw.h"

#include "hostlink/save_hooks.h"
#include "hostlink/tournament_notifier.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/tournament/tournament.h"
#include "tools/sample-tournament/sample_tournament.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The lines of the draw's main sheet: its main block (the repechage has a
// sheet of its own).
int MainLines(const TDraw &draw)
{
    int n = 0;
    for (const TMatch *m : draw.Matches)
        n += m->Planning < 100000 ? 1 : 0;
    return n;
}

TDraw *FirstKnockOut(TTournament &t)
{
    for (TDraw *d : *t.Draws)
        if (!d->IsRoundRobin() && d->DrawSize >= 8 && d->Matches.Count() > 0)
            return d;
    return nullptr;
}

struct TSheetFixture : ::testing::Test {
    TSheetFixture()
    {
        BuildSample(TSampleSport::Judo, T, {});
        Notifier.Attach(T);
        Draw = FirstKnockOut(T);
    }
    ~TSheetFixture() override { Notifier.Detach(); }

    void Build(TDravoDraw &sheet)
    {
        sheet.resize(600, 400);
        sheet.Build(Draw, DrawSheetPlans(*Draw).front());
        sheet.Follow(Notifier);
    }

    QTemporaryDir Dir;
    TTournament T;
    TDM Hooks{nullptr, Dir.filePath(QStringLiteral("saves.log"))};
    TTournamentNotifier Notifier{Hooks};
    TDraw *Draw = nullptr;
};

} // namespace

TEST_F(TSheetFixture, BindsPaintsAndMovesAlongTheLines)
{
    ASSERT_NE(Draw, nullptr);
    TDravoDraw sheet;
    Build(sheet);
    sheet.show();
    EXPECT_EQ(sheet.BoundMatchCount(), MainLines(*Draw));
    EXPECT_EQ(sheet.TabName(), Draw->Name);
    // Painting fills the cells through the painter's font.
    const QImage picture = sheet.grab().toImage();
    EXPECT_FALSE(picture.isNull());
    // The cursor starts on the first line; Right goes to where its player
    // goes, Left back to where it came from.
    TMatch *first = sheet.SelectedMatch();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(QPoint(sheet.Col(), sheet.Row()), sheet.HomePos);
    ASSERT_NE(first->WinnerTo, nullptr);
    QTest::keyClick(&sheet, Qt::Key_Right);
    EXPECT_EQ(sheet.SelectedMatch(), first->WinnerTo);
    QTest::keyClick(&sheet, Qt::Key_Left);
    EXPECT_EQ(sheet.SelectedMatch(), first->WinnerTo->Source1);
    // Down goes to the next line of the column, skipping the cells of the
    // same line.
    const int tag = sheet.Cells(sheet.Col(), sheet.Row())->Tag;
    QTest::keyClick(&sheet, Qt::Key_Down);
    ASSERT_NE(sheet.SelectedMatch(), nullptr);
    EXPECT_NE(sheet.Cells(sheet.Col(), sheet.Row())->Tag, tag);
    QTest::keyClick(&sheet, Qt::Key_Up);
    EXPECT_EQ(sheet.Cells(sheet.Col(), sheet.Row())->Tag, tag);
    // A header cell never takes the cursor.
    EXPECT_FALSE(sheet.CanSelectCell(sheet.Cells(1, 0)));
}

TEST_F(TSheetFixture, RepaintsOnSavesAndInvalidationsOfItsOwnDraw)
{
    ASSERT_NE(Draw, nullptr);
    TDravoDraw sheet;
    Build(sheet);
    TMatch *m = Draw->Matches[0];
    ASSERT_NE(m, nullptr);
    m->Save();
    EXPECT_EQ(sheet.NotifiedRepaints(), 1);
    Draw->Invalidate();
    EXPECT_EQ(sheet.NotifiedRepaints(), 2);
    // Another draw's save or invalidation leaves the sheet alone.
    for (TDraw *other : *T.Draws)
        if (other != Draw && other->Matches.Count() > 0) {
            other->Matches[0]->Save();
            other->Invalidate();
            break;
        }
    EXPECT_EQ(sheet.NotifiedRepaints(), 2);
}

TEST_F(TSheetFixture, LetsGoOfEveryRecordAroundARefreshAndBindsAgain)
{
    ASSERT_NE(Draw, nullptr);
    const int drawID = Draw->ID;
    const int count = MainLines(*Draw);
    TDravoDraw sheet;
    Build(sheet);
    sheet.show();
    {
        // The refresh: the model is cleared and filled with a fresh copy.
        auto fresh = std::make_unique<TTournament>();
        BuildSample(TSampleSport::Judo, *fresh, {});
        Notifier.BeginReset();
        EXPECT_EQ(sheet.Draw, nullptr);
        EXPECT_EQ(sheet.BoundMatchCount(), 0);
        T.SwapContent(*fresh);
        fresh.reset(); // the old records are freed here
        // A paint in between reads no record.
        sheet.grab();
        Notifier.EndReset();
    }
    ASSERT_NE(sheet.Draw, nullptr);
    EXPECT_EQ(sheet.Draw->ID, drawID);
    EXPECT_EQ(sheet.Draw, T.Draws->ItemByID(drawID));
    EXPECT_EQ(sheet.BoundMatchCount(), count);
    sheet.grab();
}
