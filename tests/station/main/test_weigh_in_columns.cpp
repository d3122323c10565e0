// The Weigh In page on the judo sample as the host sends it, at the
// window's first size and wider: each start time shows whole (the day and
// the hour a class starts), and a cell that does not show its whole text
// (a long event or club) shows it on hover.

#include "station/main/painted_list_cell.h"
#include "station/main/sample_station_test.h"

#include "judo/weighin/weigh_in.h"
#include "station/main/main_window.h"
#include "views/common/cut_text_tips.h"

#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

class WeighInColumnsTest : public sample_station_test::SampleStationTest {
protected:
    // The judo station at its first size on its Weigh In page.
    TfrmMain &ShowWeighIn()
    {
        TfrmMain &window = LogInTo(TSampleSport::Judo, [](TfrmMain &shown) {
            shown.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&shown));
        });
        window.ShowPage(TfrmMain::PageWeighIn);
        QCoreApplication::processEvents();
        return window;
    }

    // The cell painted by the list's delegate into an image as wide as
    // Whether the cell shows its whole text at its width: it paints what a
    // cell with room to spare paints, and that one nothing past the width.
    static bool PaintedWhole(QTableView &view, const QModelIndex &index)
    {
        constexpr int spare = 400;
        const int width = view.visualRect(index).width();
        const QImage narrow = PaintListCell(view, index, width, width);
        const QImage wide = PaintListCell(view, index, width + spare, width + spare);
        if (narrow != wide.copy(0, 0, width, wide.height()))
            return false;
        for (int y = 0; y < wide.height(); ++y)
            for (int x = width; x < width + spare; ++x)
                if (wide.pixel(x, y) != wide.pixel(width + spare - 1, y))
                    return false;
        return true;
    }
};

TEST_F(WeighInColumnsTest, EveryStartTimeShowsWholeAtEverySize)
{
    TfrmMain &window = ShowWeighIn();
    TFrame_WeighIn &page = *window.WeighInFrame();
    QTableView &list = *page.lvPlayer;
    ASSERT_GT(list.model()->rowCount(), 0);
    for (const QSize size : {QSize(1148, 700), QSize(1280, 800), QSize(1920, 1080)}) {
        window.resize(size);
        QCoreApplication::processEvents();
        int times = 0, cut = 0;
        QString firstCut;
        for (int row = 0; row < list.model()->rowCount(); ++row) {
            const QModelIndex index = list.model()->index(row, TFrame_WeighIn::colStartTime);
            if (index.data().toString().isEmpty())
                continue;
            ++times;
            if (!PaintedWhole(list, index)) {
                ++cut;
                firstCut = index.data().toString();
            }
        }
        EXPECT_GT(times, 0);
        EXPECT_EQ(cut, 0) << size.width() << " x " << size.height() << ": \"" << qPrintable(firstCut) << "\" in "
                          << list.columnWidth(TFrame_WeighIn::colStartTime) << " px";
    }
}

// Over a cut event, club or name the list's tool tip is the whole text;
// over one shown whole there is none.
TEST_F(WeighInColumnsTest, ACutCellShowsItsWholeTextOnHover)
{
    TfrmMain &window = ShowWeighIn();
    TFrame_WeighIn &page = *window.WeighInFrame();
    QTableView &list = *page.lvPlayer;
    const auto *cells = dynamic_cast<const TCutTextTipDelegate *>(list.itemDelegate());
    ASSERT_NE(cells, nullptr);
    const auto hover = [&](const QModelIndex &index) {
        const QPoint at = list.visualRect(index).center();
        QHelpEvent help(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(list.viewport(), &help);
    };
    int cut = 0;
    QModelIndex whole;
    const int rows = std::min(list.model()->rowCount(), 25);
    for (int row = 0; row < rows; ++row)
        for (int column = TFrame_WeighIn::colPlayer; column <= TFrame_WeighIn::colStartTime; ++column) {
            const QModelIndex index = list.model()->index(row, column);
            const QString text = index.data().toString();
            if (PaintedWhole(list, index)) {
                EXPECT_EQ(cells->CutText(list, index), QString()) << qPrintable(text);
                if (!text.isEmpty())
                    whole = index;
                continue;
            }
            ++cut;
            hover(index);
            EXPECT_TRUE(QToolTip::isVisible()) << qPrintable(text);
            EXPECT_EQ(QToolTip::text(), text);
        }
    EXPECT_GT(cut, 0) << "the sample's longer events and clubs are cut at the first size";
    // A cell shown whole: no tool tip.
    ASSERT_TRUE(whole.isValid());
    QToolTip::hideText();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
    hover(whole);
    EXPECT_FALSE(QToolTip::isVisible());
}

} // namespace
