// The weight-class usage grid on a small judo tournament built here:
// columns per weight class in weight order with their captions, rows per
// league, the counts by usage type, the colours, the current crossing's
// event and the emptying of its lists.

#include "judo/weighin/usage_grid.h"

#include "model/model_fixture.h"

#include <QApplication>
#include <QTest>

namespace {

// Cells are filled just before they are painted; the tests fill them
// directly.
class TestUsage : public TWeightUsage {
public:
    using TWeightUsage::UpdateCellInformation;
    void FillAll()
    {
        for (int r = 0; r < Rows(); ++r)
            for (int c = 0; c < Columns(); ++c)
                UpdateCellInformation(Cells(c, r));
    }
    QString Text(int c, int r) const
    {
        const TDravoGridCell *cell = Cells(c, r);
        return cell && cell->Items.Count() > 0 ? cell->Items.Items(0)->Text : QStringLiteral("<none>");
    }
};

class UsageGridTest : public ModelTest {
protected:
    UsageGridTest()
    {
        Grid.OnChange = [this](TCustomDravoGrid *sender) {
            EXPECT_EQ(sender, &Grid);
            ++Changes;
        };
    }

    TLeague *NewLeague(const QString &name, int gender, int minAge = 0, int maxAge = 0)
    {
        TLeague *l = T.Leagues->Add();
        l->ID = T.Leagues->Count();
        l->Name = name;
        l->Gender = gender;
        l->MinAge = minAge;
        l->MaxAge = maxAge;
        return l;
    }
    TEvent *WeightClass(TLeague *league, int minWeight, int maxWeight, const QString &name = QString())
    {
        TEvent *e = NewEvent(T.Events->Count() + 1,
                             name.isEmpty() ? TWeightUsage::WeightCaption(minWeight, maxWeight).trimmed() : name);
        e->MinWeight = minWeight;
        e->MaxWeight = maxWeight;
        e->Gender = league ? league->Gender : 1;
        e->SetLeague(league);
        return e;
    }
    // An entry of a new player, approved or not; with a partner when asked.
    TEntry *Enter(TEvent *event, bool approved, bool withPartner = false)
    {
        TPlayer *p = NewPlayer(T.Players->Count() + 1, QStringLiteral("Player %1").arg(T.Players->Count() + 1));
        p->WeightChecked = approved;
        TEntry *e = T.Entries->Add();
        e->SetPlayer1(p);
        if (withPartner) {
            TPlayer *partner = NewPlayer(T.Players->Count() + 1, QStringLiteral("Partner"));
            partner->WeightChecked = !approved;
            e->SetPlayer2(partner);
        }
        e->SetEvent(event);
        return e;
    }

    // Men and women seniors, boys: the weight classes of a small judo
    // tournament, entered in no particular order.
    void BuildTournament()
    {
        Men = NewLeague(QStringLiteral("Men"), 1, 18, 0);
        Women = NewLeague(QStringLiteral("Women"), 2, 18, 0);
        Boys = NewLeague(QStringLiteral("Boys U15"), 1, 0, 14);
        Men100 = WeightClass(Men, 100, 0);
        Men60 = WeightClass(Men, 55, 60);
        Men66 = WeightClass(Men, 60, 66);
        Women60 = WeightClass(Women, 55, 60);
        Boys50 = WeightClass(Boys, 0, 50);
        Enter(Men60, true);
        Enter(Men60, true);
        Enter(Men60, false);
        Enter(Men66, false);
        Enter(Women60, true, true);
        Enter(Women60, false, true);
        Enter(Boys50, true);
    }

    TestUsage Grid;
    int Changes = 0;
    TLeague *Men = nullptr, *Women = nullptr, *Boys = nullptr;
    TEvent *Men100 = nullptr, *Men60 = nullptr, *Men66 = nullptr, *Women60 = nullptr, *Boys50 = nullptr;
};

TEST(WeightCaption, ByTheBoundsThatAreSet)
{
    EXPECT_EQ(TWeightUsage::WeightCaption(55, 60), QStringLiteral(" 55-60 kg"));
    EXPECT_EQ(TWeightUsage::WeightCaption(0, 50), QStringLiteral(" -50 kg"));
    EXPECT_EQ(TWeightUsage::WeightCaption(100, 0), QStringLiteral(" +100 kg"));
    EXPECT_EQ(TWeightUsage::WeightCaption(0, 0), QStringLiteral(" "));
}

TEST_F(UsageGridTest, CreationValues)
{
    EXPECT_EQ(Grid.WeightUsageType(), wuApproved);
    EXPECT_EQ(Grid.ColorNoEvent, 4210752);
    EXPECT_EQ(Grid.ColorNoEntries, 10551200);
    EXPECT_EQ(Grid.Tournament(), nullptr);
    EXPECT_EQ(Grid.SelectedEvent(), nullptr);
    Grid.SetWeightUsageType(wuEntered); // no tournament: no change event
    EXPECT_EQ(Changes, 0);
}

TEST_F(UsageGridTest, ColumnsAreTheWeightClassesInWeightOrder)
{
    BuildTournament();
    Grid.SetTournament(&T);
    ASSERT_EQ(Grid.Columns(), 5);
    Grid.FillAll();
    const QStringList captions = {Grid.Text(1, 0), Grid.Text(2, 0), Grid.Text(3, 0), Grid.Text(4, 0)};
    EXPECT_EQ(captions, (QStringList{QStringLiteral(" -50 kg"), QStringLiteral(" 55-60 kg"),
                                     QStringLiteral(" 60-66 kg"), QStringLiteral(" +100 kg")}));
    // Men's and women's 55-60 share one column.
    EXPECT_EQ(Grid.Weights().Count(), 4);
    EXPECT_EQ(Grid.EventAt(2, 2), Men60);
    EXPECT_EQ(Grid.EventAt(2, 3), Women60);
    EXPECT_EQ(Grid.Text(0, 0), QString()); // the corner stays empty
    EXPECT_FALSE(Grid.Cells(1, 0)->Items.Items(0)->MultiLine);
}

TEST_F(UsageGridTest, RowsAreTheLeaguesByGenderAndAge)
{
    BuildTournament();
    Grid.SetTournament(&T);
    ASSERT_EQ(Grid.Rows(), 4);
    Grid.FillAll();
    // Gender 1 first (boys before men by minimum age), then gender 2.
    EXPECT_EQ(Grid.Text(0, 1), QStringLiteral("Boys U15"));
    EXPECT_EQ(Grid.Text(0, 2), QStringLiteral("Men"));
    EXPECT_EQ(Grid.Text(0, 3), QStringLiteral("Women"));
    EXPECT_EQ(Grid.LeagueList().GetLeague(0), Boys);
}

TEST_F(UsageGridTest, LayoutOfTheCells)
{
    BuildTournament();
    Grid.SetCol(3);
    Grid.SetRow(2);
    Grid.SetTournament(&T);
    EXPECT_EQ(Grid.ColWidth(0), 85);
    EXPECT_EQ(Grid.RowHeight(0), 60);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(Grid.ColWidth(i), 17);
        EXPECT_EQ(Grid.RowHeight(i), 17);
    }
    EXPECT_EQ(Grid.ColWidth(4), 17);
    EXPECT_EQ(Grid.FixedCols(), 1);
    EXPECT_EQ(Grid.FixedRows(), 1);
    for (int r = 0; r < Grid.Rows(); ++r)
        for (int c = 0; c < Grid.Columns(); ++c) {
            const TDravoGridCell *cell = Grid.Cells(c, r);
            ASSERT_EQ(cell->Items.Count(), 1);
            EXPECT_TRUE(cell->FrameRight && cell->FrameBottom);
            EXPECT_FALSE(cell->FrameLeft || cell->FrameTop);
            const TDravoGridCellItem *item = cell->Items.Items(0);
            EXPECT_EQ(item->FontRotation, r == 0 && c > 0 ? 2700 : 0) << c << "," << r;
            EXPECT_EQ(item->HorizontalAlignment, r > 0 && c > 0 ? DravoGrid::haCenter : DravoGrid::haLeft);
        }
    // The current cell is left as it was.
    EXPECT_EQ(Grid.Col(), 3);
    EXPECT_EQ(Grid.Row(), 2);
}

TEST_F(UsageGridTest, CountsByUsageType)
{
    BuildTournament();
    Grid.SetTournament(&T);
    // Rows: Boys U15, Men, Women; columns: -50, 55-60, 60-66, +100.
    struct Case {
        TWeightUsageType type;
        QStringList men; // the Men row, columns 1 to 4
        QString women60, boys50;
    };
    const Case cases[] = {
        {wuApproved,
         {QString(), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0")},
         QStringLiteral("1"),
         QStringLiteral("1")},
        {wuNotApproved,
         {QString(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")},
         QStringLiteral("1"),
         QStringLiteral("0")},
        {wuEntered,
         {QString(), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("0")},
         QStringLiteral("2"),
         QStringLiteral("1")},
    };
    for (const Case &c : cases) {
        Grid.SetWeightUsageType(c.type);
        Grid.FillAll();
        EXPECT_EQ((QStringList{Grid.Text(1, 2), Grid.Text(2, 2), Grid.Text(3, 2), Grid.Text(4, 2)}), c.men) << c.type;
        // Each entry counts once, by its first player.
        EXPECT_EQ(Grid.Text(2, 3), c.women60) << c.type;
        EXPECT_EQ(Grid.Text(1, 1), c.boys50) << c.type;
    }
}

TEST_F(UsageGridTest, ColoursOfTheCrossings)
{
    BuildTournament();
    Grid.SetTournament(&T);
    Grid.FillAll();
    EXPECT_EQ(Grid.Cells(1, 2)->Color, 4210752);  // no men's -50
    EXPECT_EQ(Grid.Cells(2, 2)->Color, clWhite);  // 2 approved
    EXPECT_EQ(Grid.Cells(3, 2)->Color, 10551200); // none approved
    EXPECT_EQ(Grid.Cells(4, 2)->Color, 10551200); // no entries at all
    EXPECT_EQ(Grid.Text(3, 2), QStringLiteral("0"));

    // Approvals made elsewhere show at the next paint.
    Men66->Entries.GetEntry(0)->Player1()->WeightChecked = true;
    Grid.FillAll();
    EXPECT_EQ(Grid.Cells(3, 2)->Color, clWhite);
    EXPECT_EQ(Grid.Text(3, 2), QStringLiteral("1"));

    Grid.ColorNoEvent = 0x0000FF;
    Grid.FillAll();
    EXPECT_EQ(Grid.Cells(1, 2)->Color, 0x0000FF);
}

TEST_F(UsageGridTest, PaintedCrossings)
{
    BuildTournament();
    Grid.SetScrollBars(DravoGrid::ssNone);
    Grid.resize(300, 200);
    Grid.SetTournament(&T);
    Grid.SetCol(0); // the current cell away from the body: row 1's league name
    Grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Grid));
    const QImage image = Grid.viewport()->grab().toImage();
    auto pixel = [&](int c, int r, int dx, int dy) {
        const QRect rect = Grid.CellRect(c, r);
        return QColor(image.pixel(rect.left() + dx, rect.top() + dy));
    };
    EXPECT_EQ(pixel(1, 2, 1, 1), QColor(64, 64, 64));    // no event
    EXPECT_EQ(pixel(3, 2, 1, 1), QColor(160, 255, 160)); // no approved player
    EXPECT_EQ(pixel(2, 2, 1, 1), QColor(255, 255, 255));
    EXPECT_EQ(pixel(2, 2, 16, 5), QColor(224, 224, 224)); // the right frame line
    EXPECT_EQ(pixel(2, 2, 5, 16), QColor(224, 224, 224)); // the bottom frame line

    // The count is centred in its crossing, the caption runs down row 0.
    auto inkColumns = [&](const QRect &rect) {
        int left = -1, right = -1;
        for (int x = rect.left(); x < rect.left() + rect.width() - 1; ++x)
            for (int y = rect.top(); y < rect.top() + rect.height() - 1; ++y)
                if (qGray(image.pixel(x, y)) < 110) {
                    if (left < 0)
                        left = x;
                    right = x;
                }
        return std::pair<int, int>(left, right);
    };
    const QRect count = Grid.CellRect(2, 2);
    const auto [left, right] = inkColumns(count);
    ASSERT_GE(left, 0);
    EXPECT_LE(std::abs((left + right) / 2 - (count.left() + count.width() / 2)), 2);
    const QRect caption = Grid.CellRect(2, 0);
    const auto [capLeft, capRight] = inkColumns(caption);
    ASSERT_GE(capLeft, 0);
    EXPECT_LE(capRight - capLeft, 14); // one line wide, written downwards
}

TEST_F(UsageGridTest, SharedBoundsInOneLeagueShowTheFirstEvent)
{
    BuildTournament();
    TEvent *second = WeightClass(Men, 55, 60, QStringLiteral("Men 55-60 B"));
    Enter(second, true);
    Enter(second, true);
    Enter(second, true);
    Grid.SetTournament(&T);
    Grid.FillAll();
    EXPECT_EQ(Grid.Columns(), 5);
    EXPECT_EQ(Grid.EventAt(2, 2), Men60);
    EXPECT_EQ(Grid.Text(2, 2), QStringLiteral("2"));
}

TEST_F(UsageGridTest, LeaguesWithoutEventsShowEmptyRows)
{
    NewLeague(QStringLiteral("Men"), 1);
    NewLeague(QStringLiteral("Women"), 2);
    Grid.SetTournament(&T);
    EXPECT_EQ(Grid.Rows(), 3);
    EXPECT_EQ(Grid.Columns(), 1);
    Grid.FillAll();
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(Grid.Text(0, r), QString());
    EXPECT_EQ(Grid.SelectedEvent(), nullptr);
}

TEST_F(UsageGridTest, SelectedEventFollowsTheCurrentCrossing)
{
    BuildTournament();
    Grid.resize(300, 200);
    Grid.SetTournament(&T);
    Grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Grid));
    QList<TEvent *> selected;
    Grid.OnChange = [&](TCustomDravoGrid *) { selected.append(Grid.SelectedEvent()); };

    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, Grid.CellRect(2, 3).center());
    EXPECT_EQ(Grid.SelectedEvent(), Women60);
    QTest::mouseClick(Grid.viewport(), Qt::RightButton, {}, Grid.CellRect(1, 1).center());
    EXPECT_EQ(Grid.SelectedEvent(), Boys50);
    QTest::keyClick(&Grid, Qt::Key_Down);
    EXPECT_EQ(Grid.SelectedEvent(), nullptr);                                             // no men's -50
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, Grid.CellRect(4, 0).center()); // a caption
    EXPECT_EQ(Grid.Row(), 1);
    EXPECT_EQ(Grid.SelectedEvent(), nullptr);                                             // no boys' +100
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, Grid.CellRect(0, 2).center()); // a league name
    EXPECT_EQ(Grid.SelectedEvent(), nullptr);
    EXPECT_EQ(selected, (QList<TEvent *>{Women60, Boys50, nullptr, nullptr, nullptr}));

    Grid.SetWeightUsageType(wuNotApproved); // the page lists its players again
    EXPECT_EQ(selected.size(), 6);
}

TEST_F(UsageGridTest, ARebuildWithFewerRowsLeavesNoEventSelected)
{
    BuildTournament();
    Grid.SetTournament(&T);
    Grid.SetCol(4);
    Grid.SetRow(3);
    ASSERT_EQ(Grid.SelectedEvent(), nullptr); // no women's +100
    Grid.SetCol(2);
    ASSERT_EQ(Grid.SelectedEvent(), Women60);

    // A reload with one league and one class.
    ClearModel();
    WeightClass(NewLeague(QStringLiteral("Men"), 1), 55, 60);
    Grid.SetTournament(&T);
    EXPECT_EQ(Grid.Rows(), 2);
    EXPECT_EQ(Grid.Row(), 3); // left as it was, outside the grid
    EXPECT_EQ(Grid.SelectedEvent(), nullptr);
    Grid.viewport()->grab(); // paints nothing outside the grid
}

TEST_F(UsageGridTest, ClearListsForgetsTheTournament)
{
    BuildTournament();
    Grid.resize(300, 200);
    Grid.SetTournament(&T);
    Grid.SetCol(2);
    Grid.SetRow(2);
    ASSERT_EQ(Grid.SelectedEvent(), Men60);

    Grid.ClearLists();
    ClearModel(); // the records the lists pointed to are gone
    EXPECT_EQ(Grid.Tournament(), nullptr);
    EXPECT_EQ(Grid.Weights().Count(), 0);
    EXPECT_EQ(Grid.LeagueList().Count(), 0);
    EXPECT_EQ(Grid.Rows(), 1);
    EXPECT_EQ(Grid.Columns(), 1);
    EXPECT_EQ(Grid.SelectedEvent(), nullptr);
    EXPECT_EQ(Grid.EventAt(1, 1), nullptr);
    const QImage image = Grid.viewport()->grab().toImage();
    EXPECT_FALSE(image.isNull());

    // The next tournament shows again once it is set.
    BuildTournament();
    Grid.SetTournament(&T);
    Grid.FillAll();
    EXPECT_EQ(Grid.Rows(), 4);
    EXPECT_EQ(Grid.Text(2, 2), QStringLiteral("2"));

    Grid.SetTournament(nullptr); // the same as ClearLists
    EXPECT_EQ(Grid.Weights().Count(), 0);
    EXPECT_EQ(Grid.Columns(), 1);
}

} // namespace
