// The match lists at the main window's first size and wider, on the
// samples as the host sends them (judo 400, badminton 300): the Time, Nr,
// Court and Score columns show their whole text, the widest the lists
// hold; the day's events stay told apart; every column stays in view; the
// names' columns take no more than their texts need and the Draw column
// takes what is left; a cell that does not show its whole text shows it
// on hover.

#include "station/main/painted_list_cell.h"
#include "station/main/sample_station_test.h"

#include "hostlink/wire/fxmc_base.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/shown_sides.h"
#include "model/people/official.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/winners.h"
#include "state/configuration.h"
#include "station/main/main_window.h"
#include "station/pages/match_columns.h"
#include "station/pages/match_list_model.h"
#include "station/pages/match_list_view.h"
#include "station/pages/matches_page.h"
#include "station/station_run.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/common/messages.h"

#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace {

class MatchListWidthsTest : public sample_station_test::SampleStationTest {
protected:
    // The station at its first size, logged in to a host serving the
    // sample.
    TfrmMain &LogInTo(TSampleSport sport)
    {
        TfrmMain &window = SampleStationTest::LogInTo(sport, [](TfrmMain &shown) {
            shown.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&shown));
        });
        EXPECT_GT(CurrentTournament->Matches->Count(), 0);
        QCoreApplication::processEvents();
        return window;
    }

    // Whether the cell, painted as the list paints it, shows its whole
    // text: it paints what a cell with room to spare paints, and that
    // cell paints nothing past the cell's width (a cell whose text stands
    // at its right edge, a match number, a duration, the first side:
    // nothing before it).
    static bool PaintedWhole(TMatchListView &view, const QModelIndex &index, int width)
    {
        constexpr int spare = 400;
        const int tag = index.data(TMatchListModel::TagRole).toInt();
        const bool right = tag == mcMatchNr || tag == mcDuration || tag == mcSide1;
        const QImage narrow = PaintListCell(view, index, width, width);
        const QImage wide = PaintListCell(view, index, width + spare, width + spare);
        const int from = right ? spare : 0;
        // Below the separator line a row may have at its top.
        if (narrow.copy(0, 3, width, narrow.height() - 3) != wide.copy(from, 3, width, wide.height() - 3))
            return false;
        const int blankFrom = right ? 0 : width;
        const int blank = right ? wide.width() - 1 : 0;
        for (int y = 3; y < wide.height(); ++y)
            for (int x = blankFrom; x < blankFrom + spare; ++x)
                if (wide.pixel(x, y) != wide.pixel(blank, y))
                    return false;
        return true;
    }
    // The cell as painted at its width in the list, below the separator
    // line a row may have at its top.
    static QImage PaintedCell(TMatchListView &view, const QModelIndex &index)
    {
        const int width = view.visualRect(index).width();
        const QImage cell = PaintListCell(view, index, width, width);
        return cell.copy(0, 3, width, cell.height() - 3);
    }
};

// Every time and court of each list is painted whole: the cell paints what
// a cell with room to spare paints, and the column lies in view. The widest
// texts of the samples: a badminton time with its order-of-play number, a
// court on which a match is called (its icon before the name).
TEST_F(MatchListWidthsTest, AtTheFirstSizeAndWiderEveryTimeAndCourtShowsWhole)
{
    for (const TSampleSport sport : {TSampleSport::Judo, TSampleSport::Badminton}) {
        TfrmMain &window = LogInTo(sport);
        const QSize firstSize = window.size();
        EXPECT_EQ(firstSize, QSize(1148, 700));
        for (const int width : {firstSize.width(), 1400, 1920}) {
            window.resize(width, firstSize.height());
            QCoreApplication::processEvents();
            for (int list = 0; list < 3; ++list) {
                window.MatchesPage().ListTabs()->setCurrentIndex(list);
                QCoreApplication::processEvents();
                TMatchListView &view = *window.MatchesPage().MatchList(list);
                const TMatchListModel &model = *window.MatchesPage().MatchModel(&view);
                const QHeaderView &header = *view.horizontalHeader();
                const QFontMetrics metrics(view.font());
                ASSERT_GT(model.rowCount(), 0) << list;
                const int last = header.count() - 1;
                // Every column in view, and the columns fill the list: the
                // Draw column takes what is left.
                EXPECT_EQ(header.sectionPosition(last) + header.sectionSize(last), view.viewport()->width())
                    << "sport " << int(sport) << " width " << width << " list " << list;
                for (const int tag : {int(mcTime), int(mcCourt)}) {
                    const int column = model.ColumnOfTag(tag);
                    ASSERT_GE(column, 0);
                    const int shown = header.sectionSize(column);
                    int widest = 0;
                    QString widestText;
                    int cut = 0;
                    for (int row = 0; row < model.rowCount(); ++row) {
                        const QString text = MatchCellText(*model.MatchAt(row), tag);
                        if (metrics.horizontalAdvance(text) > widest) {
                            widest = metrics.horizontalAdvance(text);
                            widestText = text;
                        }
                        const QModelIndex index = model.index(row, column);
                        if (!PaintedWhole(view, index, shown))
                            ++cut;
                    }
                    EXPECT_EQ(cut, 0) << "sport " << int(sport) << " width " << width << " list " << list << " tag "
                                      << tag << ": column " << shown << " px, widest text \"" << qPrintable(widestText)
                                      << "\" " << widest << " px";
                    EXPECT_GE(shown, widest + 4) << qPrintable(widestText);
                }
            }
        }
    }
}

// The station as it starts, before the first login: every list, empty and
// with a court column of no caption yet, fills its window and no more (no
// scroll bar under it).
TEST_F(MatchListWidthsTest, BeforeTheFirstLoginTheEmptyListsFitTheirWindow)
{
    TfrmMain &window = Station.Start(Options);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    for (int list = 0; list < 3; ++list) {
        window.MatchesPage().ListTabs()->setCurrentIndex(list);
        QCoreApplication::processEvents();
        TMatchListView &view = *window.MatchesPage().MatchList(list);
        const TMatchListModel &model = *window.MatchesPage().MatchModel(&view);
        ASSERT_EQ(model.rowCount(), 0);
        EXPECT_EQ(view.horizontalHeader()->length(), view.viewport()->width()) << "list " << list;
        EXPECT_FALSE(view.horizontalScrollBar()->isVisible()) << "list " << list;
    }
}

// What each list shows a desk at the window's first size and at 1920 x
// 1080, on both samples: every time, match number, court and score whole
// (three-game badminton scores among them); in the list not scheduled, the
// texts that name a side's feeding match ("Winner #65 - Sun 23 May 2027
// 10:30") whole; the day's events told apart in the Draw
// column (no draw of one event paints as one of another). At 1920 x 1080
// every cell shows whole, and the sides, officials and location take no
// more than their widest cell needs: the Draw column has the rest.
TEST_F(MatchListWidthsTest, EveryListShowsWhatTheDeskMustReadAtTheFirstSizeAndAtFullHD)
{
    for (const TSampleSport sport : {TSampleSport::Judo, TSampleSport::Badminton}) {
        TfrmMain &window = LogInTo(sport);
        for (const QSize size : {window.size(), QSize(1920, 1080)}) {
            window.resize(size);
            QCoreApplication::processEvents();
            const bool fullHD = size.width() == 1920;
            for (int list = 0; list < 3; ++list) {
                SCOPED_TRACE(testing::Message() << "sport " << int(sport) << " at " << size.width() << " x "
                                                << size.height() << ", list " << list);
                window.MatchesPage().ListTabs()->setCurrentIndex(list);
                QCoreApplication::processEvents();
                TMatchListView &view = *window.MatchesPage().MatchList(list);
                const TMatchListModel &model = *window.MatchesPage().MatchModel(&view);
                const QHeaderView &header = *view.horizontalHeader();
                ASSERT_GT(model.rowCount(), 0);
                const int last = header.count() - 1;
                EXPECT_EQ(header.sectionPosition(last) + header.sectionSize(last), view.viewport()->width());
                for (int column = 0; column < header.count(); ++column) {
                    const TMatchColumn &shape = model.Columns()[size_t(column)];
                    if (shape.Fit == TColumnFit::Fixed)
                        continue;
                    const int tag = shape.Tag;
                    const bool mustBeWhole =
                        fullHD || tag == mcTime || tag == mcMatchNr || tag == mcCourt || tag == mcScore;
                    // The cell's room: the column less its grid line.
                    const int width = view.visualRect(model.index(0, column)).width();
                    int cut = 0, cutFeeding = 0, nearlyCut = 0;
                    QString firstCut;
                    for (int row = 0; row < model.rowCount(); ++row) {
                        const QModelIndex index = model.index(row, column);
                        if (!PaintedWhole(view, index, width)) {
                            ++cut;
                            if (firstCut.isEmpty())
                                firstCut = MatchCellText(*model.MatchAt(row), tag);
                            // In the list not scheduled, a side that names the
                            // match feeding it: its number and time.
                            const QString side = MatchCellText(*model.MatchAt(row), tag);
                            if (list == 1 && (tag == mcSide1 || tag == mcSide2) &&
                                !ShownEntry(*model.MatchAt(row), tag == mcSide1 ? 1 : 2) &&
                                (side.startsWith(QStringLiteral("Winner ")) ||
                                 side.startsWith(QStringLiteral("Loser "))))
                                ++cutFeeding;
                        }
                        if (fullHD && shape.Fit == TColumnFit::UpToText && !PaintedWhole(view, index, width - 8))
                            ++nearlyCut;
                    }
                    if (mustBeWhole) {
                        EXPECT_EQ(cut, 0)
                            << qPrintable(shape.Caption) << " " << width << " px: \"" << qPrintable(firstCut) << "\"";
                    }
                    EXPECT_EQ(cutFeeding, 0) << qPrintable(shape.Caption) << ": \"" << qPrintable(firstCut) << "\"";
                    // No wider than its widest cell needs (or its caption).
                    const int caption = QFontMetrics(header.font()).horizontalAdvance(shape.Caption) + 16;
                    if (fullHD && shape.Fit == TColumnFit::UpToText && width > caption) {
                        EXPECT_GT(nearlyCut, 0) << qPrintable(shape.Caption) << " " << width << " px";
                    }
                }
                // The events apart: the Draw cells of two events never paint
                // alike.
                const int draw = model.ColumnOfTag(mcDraw);
                std::map<QByteArray, const TEvent *> painted;
                int alike = 0;
                QString alikeText;
                for (int row = 0; row < model.rowCount(); ++row) {
                    const QImage cell = PaintedCell(view, model.index(row, draw));
                    const QByteArray key(reinterpret_cast<const char *>(cell.constBits()), cell.sizeInBytes());
                    const TEvent *event = model.MatchAt(row)->Draw()->Event;
                    const auto [at, added] = painted.emplace(key, event);
                    if (!added && at->second != event) {
                        ++alike;
                        alikeText = MatchCellText(*model.MatchAt(row), mcDraw);
                    }
                }
                EXPECT_EQ(alike, 0) << "Draw " << header.sectionSize(draw) << " px: \"" << qPrintable(alikeText)
                                    << "\" paints as another event's draw";
            }
        }
        // The finished badminton list holds three-game scores.
        if (sport == TSampleSport::Badminton) {
            const TMatchListModel &finished = *window.MatchesPage().MatchModel(window.MatchesPage().MatchList(2));
            int threeGames = 0;
            for (int row = 0; row < finished.rowCount(); ++row)
                threeGames += MatchCellText(*finished.MatchAt(row), mcScore).trimmed().count(u' ') == 2;
            EXPECT_GT(threeGames, 0);
        }
    }
}

// Over a cell that does not show its whole text, the list's tool tip is
// that text: a cut name, event or location, a draw shown by its event's
// own name first; over a cell shown whole there is none. Each list at the
// first size and at 1280 x 800, both samples; and the tool tip shows on
// hover.
TEST_F(MatchListWidthsTest, ACellThatDoesNotShowItsWholeTextShowsItOnHover)
{
    int cutCells = 0;
    for (const TSampleSport sport : {TSampleSport::Judo, TSampleSport::Badminton}) {
        TfrmMain &window = LogInTo(sport);
        for (const QSize size : {window.size(), QSize(1280, 800)}) {
            window.resize(size);
            QCoreApplication::processEvents();
            for (int list = 0; list < 3; ++list) {
                SCOPED_TRACE(testing::Message()
                             << "sport " << int(sport) << " at " << size.width() << ", list " << list);
                window.MatchesPage().ListTabs()->setCurrentIndex(list);
                QCoreApplication::processEvents();
                TMatchListView &view = *window.MatchesPage().MatchList(list);
                const TMatchListModel &model = *window.MatchesPage().MatchModel(&view);
                const QHeaderView &header = *view.horizontalHeader();
                for (int row = 0; row < model.rowCount(); ++row) {
                    const TMatch &match = *model.MatchAt(row);
                    for (int column = 0; column < header.count(); ++column) {
                        const int tag = model.ColumnTag(column);
                        if (tag == mcIcon || tag == mcNote || tag == mcPrinted)
                            continue;
                        const QModelIndex index = model.index(row, column);
                        const QString whole = MatchCellText(match, tag);
                        const bool shownWhole = PaintedWhole(view, index, view.visualRect(index).width()) &&
                                                index.data().toString() == whole;
                        const QPoint at = view.visualRect(index).center();
                        if (shownWhole) {
                            EXPECT_EQ(view.ToolTipAt(at), QString()) << qPrintable(whole);
                        } else {
                            ++cutCells;
                            EXPECT_EQ(view.ToolTipAt(at), whole) << "row " << row << " column " << column;
                        }
                    }
                }
            }
        }
        // Hovering shows it: the first cut cell of the finished list.
        window.resize(1148, 700);
        window.MatchesPage().ListTabs()->setCurrentIndex(2);
        QCoreApplication::processEvents();
        TMatchListView &view = *window.MatchesPage().MatchList(2);
        const TMatchListModel &model = *window.MatchesPage().MatchModel(&view);
        bool hovered = false;
        for (int row = 0; row < model.rowCount() && !hovered; ++row)
            for (int column = 0; column < model.columnCount() && !hovered; ++column) {
                const QPoint at = view.visualRect(model.index(row, column)).center();
                const QString tip = view.ToolTipAt(at);
                if (tip.isEmpty() || model.ColumnTag(column) == mcNote || !view.viewport()->rect().contains(at))
                    continue;
                QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
                QCoreApplication::sendEvent(view.viewport(), &help);
                EXPECT_TRUE(QToolTip::isVisible());
                EXPECT_EQ(QToolTip::text(), tip);
                QToolTip::hideText();
                hovered = true;
            }
        EXPECT_TRUE(hovered);
    }
    EXPECT_GT(cutCells, 0);
}

// A match put on another court is measured again once the saves are
// through: the column takes a longer name whole; a name as long as a host
// may send ends in an ellipsis, and the column stays within bounds.
TEST_F(MatchListWidthsTest, AMatchOnACourtOfALongerNameWidensTheColumnWithinBounds)
{
    TfrmMain &window = LogInTo(TSampleSport::Badminton);
    TMatchListView &view = *window.MatchesPage().MatchList(0);
    const TMatchListModel &model = *window.MatchesPage().MatchModel(&view);
    const int column = model.ColumnOfTag(mcCourt);
    const int before = view.horizontalHeader()->sectionSize(column);
    const QFontMetrics metrics(view.font());
    TMatch *match = model.MatchAt(model.rowCount() - 1);
    ASSERT_NE(match, nullptr);
    const int row = model.rowCount() - 1;

    TCourt *court = CurrentTournament->Courts->Add();
    court->Name = QStringLiteral("Court 11 - Sportcentrum De Kust");
    match->SetCourt(court);
    match->Save();
    QCoreApplication::processEvents();
    const int longer = view.horizontalHeader()->sectionSize(column);
    EXPECT_GT(longer, before);
    EXPECT_GE(longer, 20 + metrics.horizontalAdvance(court->Name) + 1);
    EXPECT_TRUE(PaintedWhole(view, model.index(row, column), longer));
    // Still every column in view.
    const QHeaderView &header = *view.horizontalHeader();
    EXPECT_LE(header.sectionPosition(header.count() - 1) + header.sectionSize(header.count() - 1),
              view.viewport()->width());

    court->Name = QString(10000, u'W');
    match->Save();
    QCoreApplication::processEvents();
    const int bounded = view.horizontalHeader()->sectionSize(column);
    EXPECT_LE(bounded, 20 + 200 + 6);
    EXPECT_FALSE(PaintedWhole(view, model.index(row, column), bounded));
    EXPECT_EQ(model.index(row, column).data().toString().size(), 10000);
}

// An officials' column that no row fills takes only its caption's room:
// the Draw column (the event with its weight class) takes the rest. Once
// a match has an official, the column is wide again.
TEST_F(MatchListWidthsTest, AnEmptyOfficialsColumnLeavesItsRoomToTheDraw)
{
    TfrmMain &window = LogInTo(TSampleSport::Judo);
    TMatchListView &view = *window.MatchesPage().MatchList(0);
    const TMatchListModel &model = *window.MatchesPage().MatchModel(&view);
    const QHeaderView &header = *view.horizontalHeader();
    const int umpire = model.ColumnOfTag(mcOfficial1);
    const int draw = model.ColumnOfTag(mcDraw);
    const int captionRoom = QFontMetrics(header.font()).horizontalAdvance(model.Columns()[size_t(umpire)].Caption) + 16;
    for (int row = 0; row < model.rowCount(); ++row)
        ASSERT_EQ(model.MatchAt(row)->Official1(), nullptr);
    EXPECT_EQ(header.sectionSize(umpire), captionRoom);
    const int drawBefore = header.sectionSize(draw);
    EXPECT_GT(drawBefore, model.Columns()[size_t(draw)].Width);

    ASSERT_GT(CurrentTournament->Officials->Count(), 0);
    TMatch *match = model.MatchAt(0);
    match->SetOfficial1(CurrentTournament->Officials->Items(0));
    match->Save();
    QCoreApplication::processEvents();
    EXPECT_GE(header.sectionSize(umpire), 80);
    EXPECT_LT(header.sectionSize(draw), drawBefore);
    EXPECT_EQ(header.sectionPosition(header.count() - 1) + header.sectionSize(header.count() - 1),
              view.viewport()->width());
}

// With officials in every row (the badminton sample's ten, two a match),
// the finished list, the widest, still shows every column at the first
// size, its times and courts whole: the officials give way to their
// captions once the others are at their floors.
TEST_F(MatchListWidthsTest, WithOfficialsInEveryRowTheFinishedListStillShowsEveryColumn)
{
    TfrmMain &window = LogInTo(TSampleSport::Badminton);
    TTournament &t = *CurrentTournament;
    ASSERT_GE(t.Officials->Count(), 2);
    for (int i = 0; i < t.Matches->Count(); ++i) {
        t.Matches->Items(i)->SetOfficial1(t.Officials->Items(i % t.Officials->Count()));
        t.Matches->Items(i)->SetOfficial2(t.Officials->Items((i + 1) % t.Officials->Count()));
    }
    t.ClassifyAllMatches();
    window.MatchesPage().ListTabs()->setCurrentIndex(2);
    QCoreApplication::processEvents();
    TMatchListView &view = *window.MatchesPage().MatchList(2);
    const TMatchListModel &model = *window.MatchesPage().MatchModel(&view);
    const QHeaderView &header = *view.horizontalHeader();
    ASSERT_GT(model.rowCount(), 0);
    const int last = header.count() - 1;
    EXPECT_EQ(header.sectionPosition(last) + header.sectionSize(last), view.viewport()->width());
    const QFontMetrics captions(header.font());
    for (int c = 0; c < header.count(); ++c)
        EXPECT_GE(header.sectionSize(c), captions.horizontalAdvance(model.Columns()[size_t(c)].Caption)) << c;
    for (const int tag : {int(mcTime), int(mcCourt)}) {
        const int column = model.ColumnOfTag(tag);
        for (int row = 0; row < model.rowCount(); ++row)
            EXPECT_TRUE(PaintedWhole(view, model.index(row, column), header.sectionSize(column)))
                << "tag " << tag << " row " << row;
    }
}

// Courts named by their hall ("Sportcentrum Hall B Court 3"), whole in
// the Court column as every court is, leave the finished list of a
// badminton day at the first size little room: the officials' columns that
// no row fills give theirs up below their captions before the draws give
// way past their events' names, so that the day's events stay told apart.
TEST_F(MatchListWidthsTest, CourtsNamedByTheirHallLeaveTheEventsToldApartAtTheFirstSize)
{
    TfrmMain &window = LogInTo(TSampleSport::Badminton);
    TTournament &t = *CurrentTournament;
    for (int i = 0; i < t.Courts->Count(); ++i)
        t.Courts->Items(i)->Name = QStringLiteral("Sportcentrum Hall B Court %1").arg(i + 1);
    // Later in the day: a match of each event played (the sample's first
    // results are all of the men's singles).
    std::set<const TEvent *> played;
    for (int i = 0; i < t.Matches->Count(); ++i) {
        TMatch *match = t.Matches->Items(i);
        const TEvent *event = match->Draw() ? match->Draw()->Event : nullptr;
        if (event && match->IsMatch() && match->IsPlayable() && match->PlayTime() != 0 &&
            match->Winner() == WinnerNone && played.insert(event).second)
            match->SetWinner(1);
    }
    ASSERT_GE(played.size(), 3u);
    t.ClassifyAllMatches();
    window.MatchesPage().ListTabs()->setCurrentIndex(2);
    QCoreApplication::processEvents();
    TMatchListView &view = *window.MatchesPage().MatchList(2);
    const TMatchListModel &model = *window.MatchesPage().MatchModel(&view);
    const QHeaderView &header = *view.horizontalHeader();
    ASSERT_GT(model.rowCount(), 0);
    for (int row = 0; row < model.rowCount(); ++row)
        ASSERT_EQ(model.MatchAt(row)->Official1(), nullptr);
    const int last = header.count() - 1;
    EXPECT_EQ(header.sectionPosition(last) + header.sectionSize(last), view.viewport()->width());
    for (const int tag : {int(mcTime), int(mcCourt), int(mcScore)}) {
        const int column = model.ColumnOfTag(tag);
        for (int row = 0; row < model.rowCount(); ++row)
            ASSERT_TRUE(PaintedWhole(view, model.index(row, column), view.visualRect(model.index(row, column)).width()))
                << "tag " << tag << " row " << row;
    }
    const int draw = model.ColumnOfTag(mcDraw);
    std::map<QByteArray, const TEvent *> painted;
    std::set<const TEvent *> events;
    int alike = 0;
    QString alikeText;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QImage cell = PaintedCell(view, model.index(row, draw));
        const QByteArray key(reinterpret_cast<const char *>(cell.constBits()), cell.sizeInBytes());
        const TEvent *event = model.MatchAt(row)->Draw()->Event;
        events.insert(event);
        const auto [at, added] = painted.emplace(key, event);
        if (!added && at->second != event) {
            ++alike;
            alikeText = MatchCellText(*model.MatchAt(row), mcDraw);
        }
    }
    EXPECT_GT(events.size(), 1u);
    EXPECT_EQ(alike, 0) << "Draw " << header.sectionSize(draw) << " px: \"" << qPrintable(alikeText)
                        << "\" paints as another event's draw";
    // The empty umpire's column keeps its caption's first letter.
    const int umpire = model.ColumnOfTag(mcOfficial1);
    const QFontMetrics captions(header.font());
    EXPECT_GE(header.sectionSize(umpire),
              captions.horizontalAdvance(model.Columns()[size_t(umpire)].Caption.left(1) + QChar(0x2026)));
}

} // namespace
