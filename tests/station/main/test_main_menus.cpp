// What the main window's menus hold when the operator opens them: every
// entry of the menu bar and its sub-menus, in order, with its shortcut
// and whether it is shown, before the first login and for a judo
// tournament; and that each shortcut runs its command while the window
// is shown, before any menu was opened.

#include "hostlink/sender_test_util.h"

#include "model/tournament/tournament.h"
#include "model/vocabulary/sports.h"
#include "station/main/main_window.h"
#include "station/station_run.h"
#include "views/common/messages.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// One line per entry: its depth, its text (or "---" for a separator), its
// shortcut and "hidden" when it is not shown. A sub-menu is listed as the
// operator sees it: opened (aboutToShow) first.
void ListMenu(QMenu *AMenu, int ADepth, QStringList &ALines)
{
    emit AMenu->aboutToShow();
    for (QAction *action : AMenu->actions()) {
        QString line = QString(ADepth * 2, QLatin1Char(' '));
        line += action->isSeparator() ? QStringLiteral("---") : action->text();
        if (!action->shortcut().isEmpty())
            line += QStringLiteral(" [") + action->shortcut().toString() + QStringLiteral("]");
        if (!action->isVisible())
            line += QStringLiteral(" hidden");
        ALines << line;
        if (QMenu *sub = action->menu())
            ListMenu(sub, ADepth + 1, ALines);
    }
    emit AMenu->aboutToHide();
}

QStringList MenuLines(TfrmMain &AWindow)
{
    QStringList lines;
    for (QAction *action : AWindow.menuBar()->actions()) {
        lines << action->text() + (action->isVisible() ? QString() : QStringLiteral(" hidden"));
        if (QMenu *menu = action->menu())
            ListMenu(menu, 1, lines);
    }
    for (QAction *action : AWindow.TournamentBar()->actions())
        lines << QStringLiteral("Tournament bar: ") + action->text();
    return lines;
}

class MainMenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        StationMessages().ShowMessage = [](TMsgDlgType, const QString &) {};
    }
    void TearDown() override
    {
        Station.Stop();
        StationMessages() = TStationMessages();
    }
    TfrmMain &Start() { return Station.Start(OfflineStationOptions(Folder, WakeUp)); }

    QTemporaryDir Folder;
    std::shared_ptr<sender_test::TSteppedWakeUp> WakeUp = std::make_shared<sender_test::TSteppedWakeUp>();
    TStationRun Station;
};

TEST_F(MainMenusTest, TheMenusHoldTheirEntriesInOrderWithTheirShortcuts)
{
    TfrmMain &window = Start();
    const QStringList beforeLogin = {
        QStringLiteral("&Player"),
        QStringLiteral("  Check Weight... [F4] hidden"),
        QStringLiteral("  Show Matches [F10]"),
        QStringLiteral("&Report"),
        QStringLiteral("  Matches"),
        QStringLiteral("    Matches..."),
        QStringLiteral("    ---"),
        QStringLiteral("    Match Cards..."),
        QStringLiteral("    Scoresheets..."),
        QStringLiteral("  ---"),
        QStringLiteral("  ScoreSheet"),
        QStringLiteral("  Match Sign"),
        QStringLiteral("  ---"),
        QStringLiteral("  Show Draw [F11]"),
        QStringLiteral("Extra hidden"),
        QStringLiteral("  Options"),
        QStringLiteral("Tournament bar: Refresh"),
    };
    EXPECT_EQ(MenuLines(window), beforeLogin);
    // Listing them again gives the same: nothing is added twice.
    EXPECT_EQ(MenuLines(window), beforeLogin);

    // A judo tournament shows the weight check and the "Extra" menu.
    CurrentTournament->Sport = SportJudo;
    window.ApplySport(SportJudo);
    window.UpdateSportActions();
    QStringList judo = beforeLogin;
    judo[1] = QStringLiteral("  Check Weight... [F4]");
    judo[14] = QStringLiteral("Extra");
    EXPECT_EQ(MenuLines(window), judo);
}

TEST_F(MainMenusTest, TheShortcutsWorkBeforeAnyMenuWasOpened)
{
    TfrmMain &window = Start();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);

    // Each shortcut's command, seen through its action.
    struct TKey {
        Qt::Key Key;
        const char *ObjectName;
    };
    const TKey keys[] = {{Qt::Key_F10, "PlayerMatches"}, {Qt::Key_F11, "MatchShowInDraw"}};
    for (const TKey &key : keys) {
        QAction *action = window.findChild<QAction *>(QString::fromLatin1(key.ObjectName));
        ASSERT_NE(action, nullptr) << key.ObjectName;
        // Show Draw is enabled only with a selected match; the key still
        // reaches the action, which is what the shortcut map decides.
        action->setEnabled(true);
        // The command itself is not run: its handler would open dialogs.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        int triggered = 0;
        QObject::connect(action, &QAction::triggered, [&triggered] { ++triggered; });
        QTest::keyClick(&window, key.Key);
        EXPECT_EQ(triggered, 1) << key.ObjectName;
    }
}

} // namespace
