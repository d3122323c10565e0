// The match lists at the main window's first size and wider, on the
// samples as the host sends them (judo 400, badminton 300): the Time and
// Court columns show their whole text, the widest the lists hold; every
// column stays in view; the Draw column takes what is left.

#include "hostlink/hostlink_test_util.h"
#include "hostlink/sender_test_util.h"

#include "hostlink/wire/fxmc_base.h"
#include "model/draws/match.h"
#include "model/people/official.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"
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
#include <QImage>
#include <QPainter>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using hostlink_test::THostProcess;

class MatchListWidthsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        Options.LocalPort = 0;
        Options.Timeout = 5000;
        PutStationFilesIn(Options, Folder);
        Options.ProgramFolder = QStringLiteral(FX_PROGRAM_DIR);
        Options.SenderWakeUp = WakeUp;
        StationMessages().ShowMessage = [this](TMsgDlgType, const QString &text) { Messages << text; };
        StationMessages().AskYesNo = [](TMsgDlgType, const QString &) { return true; };
    }
    void TearDown() override
    {
        Station.Stop();
        Host.reset();
        StationMessages() = TStationMessages();
    }

    // The station at its first size, logged in to a host serving the
    // sample.
    TfrmMain &LogInTo(TSampleSport sport)
    {
        Station.Stop();
        const QString fileName = Folder.filePath(QStringLiteral("sample-%1.xml").arg(int(sport)));
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(WriteSampleDocument(sport, TSampleOptions{}));
        file.close();
        Host = std::make_unique<THostProcess>(QStringList{QStringLiteral("--password"), QStringLiteral("secret"),
                                                          QStringLiteral("--tournament"), fileName});
        EXPECT_GT(Host->Port, 0);
        Options.ServerPort = Host->Port;
        TfrmMain &window = Station.Start(Options);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        Station.Session->Configuration().FXServer = QStringLiteral("127.0.0.1");
        Station.HostLink().SetPassword(QStringLiteral("secret"));
        window.RequestTournament();
        EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
        EXPECT_GT(CurrentTournament->Matches->Count(), 0);
        QCoreApplication::processEvents();
        return window;
    }

    // Whether the cell, painted as the list paints it, shows its whole
    // text: it paints what a cell with room to spare paints, and that
    // cell paints nothing past the cell's width.
    static bool PaintedWhole(TMatchListView &view, const QModelIndex &index, int width)
    {
        constexpr int spare = 400;
        const QImage narrow = PaintCell(view, index, width, width);
        const QImage wide = PaintCell(view, index, width + spare, width + spare);
        if (narrow != wide.copy(0, 0, width, wide.height()))
            return false;
        // Below the separator line a row may have at its top.
        for (int y = 3; y < wide.height(); ++y)
            for (int x = width; x < width + spare; ++x)
                if (wide.pixel(x, y) != wide.pixel(width + spare - 1, y))
                    return false;
        return true;
    }
    // Paints the cell as the list does, at the given width.
    static QImage PaintCell(TMatchListView &view, const QModelIndex &index, int width, int shownWidth)
    {
        QStyleOptionViewItem option;
        option.initFrom(view.viewport());
        option.widget = &view;
        option.font = view.font();
        option.fontMetrics = QFontMetrics(view.font());
        option.state = QStyle::State_Enabled;
        option.rect = QRect(0, 0, width, view.rowHeight(index.row()));
        QImage image(shownWidth, option.rect.height(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        view.itemDelegateForIndex(index)->paint(&painter, option, index);
        painter.end();
        return image;
    }

    QTemporaryDir Folder;
    TStationOptions Options;
    std::shared_ptr<sender_test::TSteppedWakeUp> WakeUp = std::make_shared<sender_test::TSteppedWakeUp>();
    std::unique_ptr<THostProcess> Host;
    TStationRun Station;
    QStringList Messages;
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

} // namespace
