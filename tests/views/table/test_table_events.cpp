// The table control's drag events and pop-up menu from Qt's events, and a
// change of its scroll bars or border taking effect at once.

#include "views/table/table_fixture.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>

#include <vector>

namespace {

// Keeps one handler call until the expectations at the end of the test. OnDragDrop passes no
// state, so its records carry dsDragMove as a filler that is not compared.
struct TDragCall {
    TCustomDravoTable *Sender;
    QObject *Source;
    int X, Y;
    TDragState State;
};

} // namespace

// Qt hands a move, a leave or a drop to the widget that accepted the last enter, so both drags
// below begin with an enter that the handler accepts.
TEST_F(TableControlTest, DragsOverTheTableAskOnDragOverAndDropsFireOnDragDrop)
{
    // The table is a scroll area, so its client area is the viewport, and the points sent to it
    // are in viewport coordinates.
    QWidget *client = Table.viewport();
    // Qt's drag events hold just a pointer to the data, so it is declared ahead of the events and
    // outlives them.
    QMimeData data;
    data.setText(QStringLiteral("match"));
    // sendEvent returns after the handlers have run, so the event then carries the table's answer.
    const auto enter = [&](QPoint at) {
        QDragEnterEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(client, &event);
        return event.isAccepted();
    };
    const auto move = [&](QPoint at) {
        QDragMoveEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(client, &event);
        return event.isAccepted();
    };

    // Without a handler nothing is accepted.
    EXPECT_FALSE(enter(QPoint(10, 10)));
    EXPECT_FALSE(move(QPoint(12, 10)));

    std::vector<TDragCall> calls;
    // Captured by reference: the test changes the answer between two events without installing
    // another handler.
    bool accept = false;
    Table.OnDragOver = [&](TCustomDravoTable *sender, QObject *source, int x, int y, TDragState state, bool &accepted) {
        EXPECT_FALSE(accepted) << "Accept starts false";
        calls.push_back({sender, source, x, y, state});
        accepted = accept;
    };
    std::vector<TDragCall> drops;
    Table.OnDragDrop = [&](TCustomDravoTable *sender, QObject *source, int x, int y) {
        drops.push_back({sender, source, x, y, dsDragMove});
    };

    EXPECT_FALSE(enter(QPoint(20, 15)));
    accept = true;
    EXPECT_TRUE(enter(QPoint(60, 40)));
    EXPECT_TRUE(move(QPoint(110, 70)));
    {
        // The drop lands at (130, 75), away from the last move at (110, 70), so the recorded point
        // must come from the drop itself and not from a remembered position.
        QDropEvent event(QPointF(130, 75), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(client, &event);
        EXPECT_TRUE(event.isAccepted());
    }
    // Another drag comes in, moves and leaves without a drop.
    EXPECT_TRUE(enter(QPoint(30, 20)));
    EXPECT_TRUE(move(QPoint(35, 25)));
    {
        // A leave event has no position. The handler is still given one, that of the last move,
        // (35, 25).
        QDragLeaveEvent event;
        QCoreApplication::sendEvent(client, &event);
    }
    // An assertion that stops the test, because the loop below uses the index of a call to read
    // the six expected entries.
    ASSERT_EQ(calls.size(), 6u);
    // The refused enter at (20, 15) is reported like the accepted ones. The drop leaves no entry
    // between (110, 70) and (30, 20), since it goes to OnDragDrop alone.
    const struct {
        int X, Y;
        TDragState State;
    } expected[] = {{20, 15, dsDragEnter}, {60, 40, dsDragEnter}, {110, 70, dsDragMove},
                    {30, 20, dsDragEnter}, {35, 25, dsDragMove},  {35, 25, dsDragLeave}};
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].Sender, &Table);
        EXPECT_EQ(calls[i].Source, nullptr) << "a drag made by hand has no source widget";
        EXPECT_EQ(calls[i].X, expected[i].X);
        EXPECT_EQ(calls[i].Y, expected[i].Y);
        EXPECT_EQ(calls[i].State, expected[i].State);
    }
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].Sender, &Table);
    EXPECT_EQ(drops[0].X, 130);
    EXPECT_EQ(drops[0].Y, 75);
    // The point of a drop is the cell's as the hit test finds it.
    EXPECT_EQ(Table.ItemAt(drops[0].X, drops[0].Y), Table.Cells(2, 2));
}

// Four requests are sent: one with neither menu nor handler, one that the handler takes, one that
// it leaves to the menu, and one from the keyboard.
TEST_F(TableControlTest, ARightClickAsksOnContextPopupThenShowsThePopupMenu)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Properties"));
    const auto rightClick = [&](QPoint at) {
        // The event takes the point twice, in viewport and in screen coordinates; the handler is
        // expected to get the viewport one.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, Table.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(Table.viewport(), &event);
    };

    // No menu and no handler: nothing happens.
    rightClick(QPoint(70, 40));
    EXPECT_FALSE(menu.isVisible());

    std::vector<QPoint> asked;
    // Decides the handler's answer: true takes the request over, false lets the menu open.
    bool handle = true;
    Table.OnContextPopup = [&](TCustomDravoTable *sender, const QPoint &at, bool &handled) {
        EXPECT_EQ(sender, &Table);
        EXPECT_FALSE(handled);
        asked.push_back(at);
        handled = handle;
    };
    Table.PopupMenu = &menu;
    rightClick(QPoint(70, 40));
    EXPECT_FALSE(menu.isVisible()) << "a handled request keeps the menu closed";
    handle = false;
    rightClick(QPoint(75, 45));
    EXPECT_TRUE(menu.isVisible());
    // Reaching this line shows that the menu opens without blocking the event. It is closed here
    // so that the next isVisible can be true just because of the keyboard request.
    menu.hide();

    // From the keyboard: no mouse position; the menu opens at the cursor.
    Table.SetColRow(2, 2);
    {
        // Sent to the table itself with the point (5, 5), which must not reach the handler: the
        // third recorded point is (-1, -1).
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), Table.mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(&Table, &event);
    }
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    // The first click came before the handler was set, so three of the four requests are recorded.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], QPoint(70, 40));
    EXPECT_EQ(asked[1], QPoint(75, 45));
    EXPECT_EQ(asked[2], QPoint(-1, -1));
}

// Rows of 40 x 30 = 1200 and columns of 20 x 50 = 1000 are far larger than the 300 x 200 window,
// so both bars are needed and positions 120 and 150 lie well inside the ranges.
TEST(TableWindow, ScrollBarsAndBorderChangeAtOnceAndKeepPositionsAndCursor)
{
    TCustomDravoTable table;
    table.resize(300, 200);
    table.SetRows(40);
    for (TDravoTableRow *row : table.DravoTableRows) {
        row->Height = 30;
        row->SetCols(20);
        for (TDravoTableCell *cell : row->DravoTableCells)
            cell->SetWidth(50);
    }
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    // A QScrollBar clamps its value to its range, so the range has to follow the new sizes before
    // the positions are set.
    table.UpdateScrollRange();
    // The cursor is set before the positions, so the scroll positions that the test keeps checking
    // are the ones set last.
    table.SetColRow(5, 10);
    table.SetScrollPosition(sbHorizontal, 120);
    table.SetScrollPosition(sbVertical, 150);
    const int col = table.Col(), row = table.Row();
    ASSERT_EQ(table.frameStyle(), int(QFrame::StyledPanel | QFrame::Sunken));

    // Run after each change. The table's own positions are compared even while a bar is hidden;
    // the bar's value and the page are compared just for a bar that is shown.
    const auto expectKept = [&](bool horizontal, bool vertical) {
        EXPECT_EQ(table.Col(), col);
        EXPECT_EQ(table.Row(), row);
        EXPECT_EQ(table.ScrollPosition(sbHorizontal), 120);
        EXPECT_EQ(table.ScrollPosition(sbVertical), 150);
        EXPECT_EQ(table.horizontalScrollBar()->isVisibleTo(&table), horizontal);
        EXPECT_EQ(table.verticalScrollBar()->isVisibleTo(&table), vertical);
        if (horizontal) {
            EXPECT_EQ(table.horizontalScrollBar()->value(), 120);
            EXPECT_EQ(table.ScrollPage(sbHorizontal), table.viewport()->width() - 50) << "the fixed first column";
        }
        if (vertical) {
            EXPECT_EQ(table.verticalScrollBar()->value(), 150);
            EXPECT_EQ(table.ScrollPage(sbVertical), table.viewport()->height() - 30) << "the fixed first row";
        }
    };
    expectKept(true, true);
    // Kept for the end of the test, where the restored border and bars must give exactly this size
    // again.
    const QSize framed = table.viewport()->size();

    // No border: the client area grows at once, without an event between.
    table.SetBorderStyle(bsNone);
    EXPECT_EQ(table.frameStyle(), int(QFrame::NoFrame));
    EXPECT_GT(table.viewport()->width(), framed.width());
    EXPECT_GT(table.viewport()->height(), framed.height());
    expectKept(true, true);

    // The vertical bar alone, then none, then both again.
    const int withBoth = table.viewport()->height();
    table.SetScrollBars(ssVertical);
    EXPECT_EQ(table.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The border is already off on both sides of this comparison, so the gain in height comes from
    // the horizontal bar alone.
    EXPECT_GT(table.viewport()->height(), withBoth);
    expectKept(false, true);
    table.SetScrollBars(ssNone);
    // With neither border nor bars the client area is the whole control, 300 x 200.
    EXPECT_EQ(table.viewport()->size(), table.size());
    expectKept(false, false);
    table.SetScrollBars(ssBoth);
    expectKept(true, true);
    table.SetBorderStyle(bsSingle);
    EXPECT_EQ(table.viewport()->size(), framed);
    expectKept(true, true);
}
