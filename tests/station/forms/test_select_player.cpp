// The select-player dialog: the search over names (accents and case
// ignored) and member IDs (matched exactly against the upper-cased text),
// the arrow keys from the edit, and OK only with a selected row.

#include "station/forms/select_player.h"
#include "station/station_fixture.h"

#include "platform/image_list.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SelectPlayerTest : public StationTest {
protected:
    void SetUp() override
    {
        Mueller = NewPlayer(1, QStringLiteral("Jörg"), QStringLiteral("Müller"));
        Mueller->MemberID = QStringLiteral("NL-AB12");
        Jansen = NewPlayer(2, QStringLiteral("Piet"), QStringLiteral("JANSEN"));
        Jansen->MemberID = QStringLiteral("ab12");
        DeVries = NewPlayer(3, QStringLiteral("Anna"), QStringLiteral("de Vries"));
        DeVries->MemberID = QStringLiteral("X9");
        DeVries->Gender = 2;
    }

    static std::vector<TPlayer *> Rows(const TfrmSelectPlayer &ADialog)
    {
        std::vector<TPlayer *> rows;
        for (TPlayer *p : ADialog.FilteredPlayers())
            rows.push_back(p);
        return rows;
    }

    TPlayer *Mueller = nullptr;
    TPlayer *Jansen = nullptr;
    TPlayer *DeVries = nullptr;
};

TEST_F(SelectPlayerTest, TheFormListsEveryPlayerByNameWithTheFirstSelected)
{
    TfrmSelectPlayer dialog(T);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Player"));
    EXPECT_EQ(dialog.size(), QSize(305, 333));
    EXPECT_EQ(dialog.property("HelpContext").toInt(), 9600);
    EXPECT_EQ(dialog.Button1->text(), QStringLiteral("OK"));
    EXPECT_TRUE(dialog.Button1->isDefault());
    EXPECT_EQ(dialog.Button2->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dialog.findChildren<QPushButton *>().size(), 2);
    EXPECT_EQ(dialog.Player, nullptr);

    // Family name, first name, ID; the case of A to Z does not count.
    EXPECT_EQ(Rows(dialog), (std::vector<TPlayer *>{DeVries, Jansen, Mueller}));
    EXPECT_EQ(dialog.SelectedRow(), 0);

    const QAbstractItemModel *model = dialog.lvPlayer->model();
    ASSERT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Player"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Member ID"));
    EXPECT_EQ(dialog.lvPlayer->columnWidth(0), 200);
    EXPECT_EQ(dialog.lvPlayer->columnWidth(1), 80);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("de Vries, Anna"));
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("X9"));
    EXPECT_EQ(model->index(2, 0).data().toString(), QStringLiteral("Müller, Jörg"));
}

TEST_F(SelectPlayerTest, TheSearchIgnoresAccentsAndCaseOnNamesAndMatchesMemberIDsExactly)
{
    struct Case {
        const char *Typed;
        std::vector<TPlayer *> Expected;
    };
    const std::vector<Case> cases = {
        {"", {DeVries, Jansen, Mueller}},
        // Lower case finds names in any case.
        {"jansen", {Jansen}},
        {"  de vries ", {DeVries}},
        // Accents are removed on both sides.
        {"muller", {Mueller}},
        {"MÜLLER, JÖRG", {Mueller}},
        {"jorg", {Mueller}},
        // The member ID as stored against the text in upper case: "AB12"
        // is in "NL-AB12", not in "ab12".
        {"ab12", {Mueller}},
        {"x9", {DeVries}},
        // Matches nobody.
        {"zzz", {}},
    };
    TfrmSelectPlayer dialog(T);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Typed);
        dialog.edtName->setText(QString::fromUtf8(c.Typed));
        EXPECT_EQ(Rows(dialog), c.Expected);
        EXPECT_EQ(dialog.lvPlayer->model()->rowCount(), int(c.Expected.size()));
        EXPECT_EQ(dialog.SelectedRow(), c.Expected.empty() ? -1 : 0);
    }
}

TEST_F(SelectPlayerTest, WithNobodyListedOKLeavesTheDialogOpen)
{
    TfrmSelectPlayer dialog(T);
    dialog.show();
    QTest::keyClicks(dialog.edtName, QStringLiteral("nobody"));
    EXPECT_EQ(dialog.FilteredPlayers().Count(), 0);
    EXPECT_EQ(dialog.SelectedRow(), -1);
    dialog.Button1->click();
    QTest::keyClick(dialog.edtName, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Player, nullptr);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(SelectPlayerTest, UpAndDownInTheEditMoveTheSelectionWithinTheList)
{
    TfrmSelectPlayer dialog(T);
    dialog.show();
    dialog.edtName->setFocus();
    // Up on the first row keeps it.
    QTest::keyClick(dialog.edtName, Qt::Key_Up);
    EXPECT_EQ(dialog.SelectedRow(), 0);
    QTest::keyClick(dialog.edtName, Qt::Key_Down);
    EXPECT_EQ(dialog.SelectedRow(), 1);
    QTest::keyClick(dialog.edtName, Qt::Key_Down);
    EXPECT_EQ(dialog.SelectedRow(), 2);
    // Down on the last row keeps it; the list's own keys act the same.
    QTest::keyClick(dialog.edtName, Qt::Key_Down);
    EXPECT_EQ(dialog.SelectedRow(), 2);
    QTest::keyClick(dialog.lvPlayer, Qt::Key_Down);
    EXPECT_EQ(dialog.SelectedRow(), 2);
    QTest::keyClick(dialog.lvPlayer, Qt::Key_Up);
    EXPECT_EQ(dialog.SelectedRow(), 1);

    // Typing keeps the selection on its row while the list still reaches
    // it; a list that no longer does gets its first row selected.
    QTest::keyClicks(dialog.edtName, QStringLiteral("e"));
    ASSERT_EQ(dialog.FilteredPlayers().Count(), 3);
    EXPECT_EQ(dialog.SelectedRow(), 1);
    QTest::keyClicks(dialog.edtName, QStringLiteral("s"));
    EXPECT_EQ(Rows(dialog), (std::vector<TPlayer *>{DeVries}));
    EXPECT_EQ(dialog.SelectedRow(), 0);
}

TEST_F(SelectPlayerTest, OKOrADoubleClickTakesTheSelectedPlayer)
{
    {
        TfrmSelectPlayer dialog(T);
        dialog.show();
        QTest::keyClicks(dialog.edtName, QStringLiteral("jan"));
        QTest::keyClick(dialog.edtName, Qt::Key_Return);
        EXPECT_EQ(dialog.Player, Jansen);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
    }
    {
        TfrmSelectPlayer dialog(T);
        dialog.show();
        QApplication::processEvents();
        const QRect cell = dialog.lvPlayer->visualRect(dialog.lvPlayer->model()->index(2, 0));
        QTest::mouseClick(dialog.lvPlayer->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(dialog.lvPlayer->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        EXPECT_EQ(dialog.Player, Mueller);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    {
        // Cancel and Esc take nobody.
        TfrmSelectPlayer dialog(T);
        dialog.show();
        QTest::keyClick(dialog.edtName, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.Player, nullptr);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
}

TEST_F(SelectPlayerTest, AWomanShowsTheFemalePicture)
{
    // A list whose pictures 172 and 173 differ by colour.
    TImageList images(16, 16);
    for (int i = 0; i < 174; ++i) {
        QPixmap picture(16, 16);
        picture.fill(i == TfrmSelectPlayer::ImageFemale ? Qt::red
                     : i == TfrmSelectPlayer::ImageMale ? Qt::blue
                                                        : Qt::gray);
        images.Add(picture);
    }
    TfrmSelectPlayer dialog(T, nullptr, &images);
    const QAbstractItemModel *model = dialog.lvPlayer->model();
    const auto colour = [model](int row) {
        return model->index(row, 0).data(Qt::DecorationRole).value<QPixmap>().toImage().pixelColor(8, 8);
    };
    EXPECT_EQ(colour(0), QColor(Qt::red)); // de Vries
    EXPECT_EQ(colour(1), QColor(Qt::blue));
    EXPECT_FALSE(model->index(0, 1).data(Qt::DecorationRole).isValid());
}

} // namespace
