/*
 * Checks a score entry widget, and the plain functions beside it, against tables of expected
 * results. Key and mouse events go to the box or its inner editor, the box keeps the numbers in
 * Score, and the tests read them back along with the edit position, the focus and the callback
 * counts. Paint tests grab the box into an image and probe single pixels. Sport settings come from
 * the shared T and set rules from Format, and tests change both on a live box. CheckWinner has to
 * run before ErrorString is read.
 */
#include "station/controls/score_edit_box.h"

#include "model/competition/entry.h"
#include "model/competition/scoring_format.h"
#include "model/draws/match.h"
#include "model/schedule/order_of_play.h"
#include "model/schedule/order_of_play_item.h"
#include "model/vocabulary/set_types.h"
#include "model/vocabulary/sports.h"
#include "platform/image_list.h"
#include "station/station_fixture.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <optional>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// The completion of the opposing score

struct CompletionCase {
    // Typed is the score just entered for one side, Other what the opposite side already holds. An
    // empty Expected means the call must return false. Other counts in some rules: with
    // SetTypeFormatScore a typed 3 fills 15 when Other is 0 but nothing when it is 2, while the
    // tennis set to 6 fills 6 over a 3.
    int Sport, SetType, SetNr, SetScore, Typed, Other;
    std::optional<int> Expected;
};

TEST(ScoreCompletionTest, FillsTheOpposingScoreBySportAndSetType)
{
    // Rows are picked around the points where a rule changes. In badminton to 21 a typed 15 gives
    // 21 and 25 gives 27, two clear, but 29 gives 30, where the game ends. A typed 30 gives
    // nothing, since the other side may have 28 or 29. In tennis to 6, 4 gives 6, 5 and 6 give 7,
    // and 7 gives 6.
    const CompletionCase cases[] = {
        // A tennis set to 6.
        {SportTennis, SetTypeDefault, 1, 6, 4, 0, 6},
        {SportTennis, SetTypeDefault, 1, 6, 5, 0, 7},
        {SportTennis, SetTypeDefault, 1, 6, 6, 0, 7},
        {SportTennis, SetTypeDefault, 1, 6, 7, 0, 6},
        {SportTennis, SetTypeDefault, 1, 6, 0, 3, 6},
        {SportTennisVariant, SetTypeProSet, 1, 8, 7, 0, 9},
        // Deciding tie-breaks: the winning score, then two clear.
        {SportTennis, SetTypeMatchTieBreak10, 3, 10, 7, 0, 10},
        {SportTennis, SetTypeMatchTieBreak10, 3, 10, 8, 0, 10},
        {SportTennis, SetTypeMatchTieBreak10, 3, 10, 9, 0, 11},
        {SportTennis, SetTypeMatchTieBreak10, 3, 10, 12, 0, 14},
        {SportTennis, SetTypeMatchTieBreakOnePoint, 3, 1, 0, 0, 1},
        {SportTennis, SetTypeFastFour, 1, 4, 2, 0, 4},
        {SportTennis, SetTypePointTotals, 1, 21, 15, 0, 17},
        {SportTennis, SetTypeNoScore, 1, 0, 3, 0, std::nullopt},
        // Squash.
        {SportSquash, SetTypeDefault, 1, 11, 9, 0, 11},
        {SportSquash, SetTypeDefault, 1, 11, 10, 0, 12},
        {SportSquash, SetTypeNinePoints, 1, 9, 8, 0, 10},
        {SportSquash, SetTypePointTotals, 1, 21, 19, 0, 21},
        {SportSquash, SetTypePointTotals, 1, 21, 20, 0, 22},
        // Badminton.
        {SportBadminton, SetTypeDefault, 1, 21, 15, 0, 21},
        {SportBadminton, SetTypeDefault, 1, 21, 25, 0, 27},
        {SportBadminton, SetTypeDefault, 1, 21, 29, 0, 30},
        {SportBadminton, SetTypeDefault, 1, 21, 30, 0, std::nullopt},
        {SportBadminton, SetTypeElevenPoints, 1, 11, 11, 0, std::nullopt},
        {SportBadminton, SetTypeNineAndFive, 4, 9, 7, 0, 9},
        {SportBadminton, SetTypeNineAndFive, 5, 5, 1, 0, 4},
        {SportBadminton, SetTypeNineAndFive, 5, 5, 3, 0, 5},
        {SportBadminton, SetTypeElevenUpTo15, 1, 11, 14, 0, 15},
        {SportBadminton, SetTypeElevenOr13, 1, 11, 12, 0, 13},
        {SportBadminton, SetTypeElevenUpTo13, 1, 11, 10, 0, 12},
        {SportBadminton, SetTypeElevenUpTo13, 1, 11, 11, 0, 13},
        {SportBadminton, SetTypeMultipleOf11, 1, 11, 3, 0, std::nullopt},
        {SportBadminton, SetTypeFormatScore, 1, 15, 3, 0, 15},
        {SportBadminton, SetTypeFormatScore, 1, 15, 3, 2, std::nullopt},
        // Table tennis to 11; volleyball; judo; a sport without rules.
        {SportTableTennis, SetTypeDefault, 1, 11, 9, 0, 11},
        {SportTableTennis, SetTypeDefault, 1, 11, 10, 0, 12},
        {SportTableTennis, SetTypeDefault, 1, 21, 3, 0, 21},
        {SportVolleyball, SetTypeTwentyFivePoints, 1, 25, 24, 0, 26},
        {SportVolleyball, SetTypeDefault, 1, 0, 24, 0, std::nullopt},
        {SportJudo, SetTypeDefault, 1, 10, 0, 0, std::nullopt},
        {7, SetTypeDefault, 1, 3, 1, 0, 3},
        {7, SetTypeDefault, 1, 3, 3, 0, std::nullopt},
    };
    for (const CompletionCase &c : cases) {
        // No row expects -99, so a call that returns true without writing a value fails the
        // comparison below.
        int value = -99;
        const bool filled = AutoCompleteScore(c.Sport, c.SetType, c.SetNr, c.SetScore, c.Typed, c.Other, value);
        EXPECT_EQ(filled, c.Expected.has_value())
            << "sport " << c.Sport << " type " << c.SetType << " typed " << c.Typed;
        // Both conditions are needed: reading an empty optional is undefined, and a row with the
        // wrong return value has already been reported above.
        if (filled && c.Expected) {
            EXPECT_EQ(value, *c.Expected) << "sport " << c.Sport << " type " << c.SetType << " typed " << c.Typed;
        }
    }
}

// ---------------------------------------------------------------------------
// The box on a window of its own, with a second field to move the focus to

class ScoreEditBoxTest : public StationTest {
protected:
    // Box and Other are children of Window, which deletes them, so the fixture holds bare
    // pointers. Box is created first, and Qt's default tab order follows creation, so Tab leads
    // from the box to Other.
    ScoreEditBoxTest()
    {
        T.InitSport(SportTennis, ttRacquet);
        Format = T.ScoringFormats->Add();
        Format->NumSets = 3;
        Format->SetType = SetTypeDefault;
        Format->LastSetType = SetTypeDefault;

        auto *layout = new QVBoxLayout(&Window);
        Box = new TScoreEditBox(&Window);
        Other = new QLineEdit(&Window);
        layout->addWidget(Box);
        layout->addWidget(Other);
        // A size in pixels does not change with the screen's resolution. The paint tests work out
        // text and flag rows from this height of 11.
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(11);
        Box->setFont(f);
        // The fixed size keeps the layout from stretching the box. Click points, editor rectangles
        // and pixel probes below are all computed from 200 by 62.
        Box->setFixedSize(BoxWidth, BoxHeight);
        Box->TieBreak = true;
        Box->SetScoringFormat(Format);
    }

    // A failed ASSERT in a helper leaves the helper but not the test, so later failures may follow
    // from one here. The wait is needed because the application has no focus widget in a window
    // that is not yet active.
    void ShowAndFocus()
    {
        Window.show();
        Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
        Box->SetFocus();
        ASSERT_TRUE(Box->Editor()->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), Box->Editor());
    }

    void Key(Qt::Key key) { QTest::keyClick(Box->Editor(), key); }
    void Type(const char *text) { QTest::keyClicks(Box->Editor(), QString::fromLatin1(text)); }
    // Writes straight into Score, where slots 1 and 2 are the sides and slot 3 the tie-break, the
    // same row numbers EditPosition reports as y. Tests that also use ShowAndFocus call this
    // first, so the editor opens on the stored values.
    void SetSet(int set, int side1, int side2, int tieBreak = -1)
    {
        Box->Score.Set(set, 1, side1);
        Box->Score.Set(set, 2, side2);
        Box->Score.Set(set, 3, tieBreak);
    }

    static constexpr int BoxWidth = 200;
    static constexpr int BoxHeight = 62;

    TScoringFormat *Format = nullptr;
    QWidget Window;
    TScoreEditBox *Box = nullptr;
    QLineEdit *Other = nullptr;
};

TEST_F(ScoreEditBoxTest, StartsEmptyWithoutTieBreaksOnTheFirstCell)
{
    // Unset sides read 0 but an unset tie-break reads -1, because 0 is a score a tie-break can
    // really have.
    for (int s = 1; s <= 7; ++s) {
        EXPECT_EQ(Box->Score.Get(s, 1), 0);
        EXPECT_EQ(Box->Score.Get(s, 2), 0);
        EXPECT_EQ(Box->Score.Get(s, 3), -1);
    }
    EXPECT_EQ(Box->EditPosition(), QPoint(1, 1));
    EXPECT_FALSE(Box->Editor()->isVisible());
    EXPECT_TRUE(Box->IsEmpty());
    EXPECT_EQ(Box->SetSize(), 18);
    EXPECT_EQ(Box->Editor()->maxLength(), 3);
}

TEST_F(ScoreEditBoxTest, MatchBringsTheScoringFormatThatAppliesToIt)
{
    TScoringFormat *own = T.ScoringFormats->Add();
    own->NumSets = 5;
    TMatch *m = NewMatch(1, NewDraw(1, QStringLiteral("MS"), NewEvent(1, QStringLiteral("MS"))));
    m->ScoringFormat = own;
    Box->SetMatch(m);
    EXPECT_EQ(Box->Match(), m);
    EXPECT_EQ(Box->ScoringFormat(), own);
    EXPECT_EQ(Box->NumSets(), 5);
    // A format from the host with more sets than a score holds shows seven.
    own->NumSets = 40;
    // SetMatch is not called again after the format changed, so the number of sets is taken from
    // the format on each request and cut to seven there.
    EXPECT_EQ(Box->NumSets(), 7);
}

TEST_F(ScoreEditBoxTest, TypingTheFirstValueOfASetFillsTheOtherSideUntilTheSetIsLeft)
{
    Box->AutoComplete = true;
    int changes = 0;
    Box->OnChange = [&changes](TScoreEditBox *) { ++changes; };
    ShowAndFocus();

    Type("4");
    EXPECT_EQ(Box->Score.Get(1, 1), 4);
    EXPECT_EQ(Box->Score.Get(1, 2), 6);
    // One typed digit wrote both sides of the set, yet OnChange ran once.
    EXPECT_EQ(changes, 1);
    // A correction in the same cell fills again.
    Key(Qt::Key_Backspace);
    Type("5");
    EXPECT_EQ(Box->Score.Get(1, 1), 5);
    EXPECT_EQ(Box->Score.Get(1, 2), 7);
    // On side 2 the set is frozen: typing changes only that side.
    Key(Qt::Key_Down);
    EXPECT_EQ(Box->EditPosition(), QPoint(1, 2));
    EXPECT_EQ(Box->Editor()->text(), QStringLiteral("7"));
    // The value must arrive selected so that the next digit replaces it. Otherwise typing 3 over
    // the filled 7 would give a two-digit score.
    EXPECT_TRUE(Box->Editor()->hasSelectedText());
    Type("3");
    EXPECT_EQ(Box->Score.Get(1, 2), 3);
    EXPECT_EQ(Box->Score.Get(1, 1), 5);
    // The next set fills again; after ResetAutoScore so does the first.
    Key(Qt::Key_Right);
    // The path is (1,2) to (2,2) to (2,1). Passing through side 2 without typing does not freeze
    // the second set, so the 6 typed next still fills a 7.
    Key(Qt::Key_Up);
    EXPECT_EQ(Box->EditPosition(), QPoint(2, 1));
    Type("6");
    EXPECT_EQ(Box->Score.Get(2, 2), 7);
    // Set 1 was frozen when the editor moved to its side 2. Without the reset the 2 typed below
    // would leave the other side at 3 instead of filling 6.
    Box->ResetAutoScore();
    Key(Qt::Key_Home);
    Type("2");
    EXPECT_EQ(Box->Score.Get(1, 1), 2);
    EXPECT_EQ(Box->Score.Get(1, 2), 6);
}

TEST_F(ScoreEditBoxTest, ASeparatorMovesOnSoSixBlankFourFillsBothSides)
{
    ShowAndFocus();
    Type("6 4");
    EXPECT_EQ(Box->Score.Get(1, 1), 6);
    EXPECT_EQ(Box->Score.Get(1, 2), 4);
    EXPECT_EQ(Box->EditPosition(), QPoint(1, 2));
    // Starting on (1,2), the dash moves to (2,1), which takes the 7, and the slash moves to (2,2),
    // which takes the 5. The separators themselves leave no text behind.
    Type("-7/5");
    EXPECT_EQ(Box->Score.Get(2, 1), 7);
    EXPECT_EQ(Box->Score.Get(2, 2), 5);
    // A pasted text keeps only its digits.
    Box->Editor()->selectAll();
    // insert() sends no key event, so the digit filter has to work on the text as well as on typed
    // keys.
    Box->Editor()->insert(QStringLiteral("3a"));
    EXPECT_EQ(Box->Editor()->text(), QStringLiteral("3"));
    EXPECT_EQ(Box->Score.Get(2, 2), 3);
}

TEST_F(ScoreEditBoxTest, ClearingACellStoresZeroOrNoTieBreakAndRaisesNoChange)
{
    SetSet(1, 7, 6, 5);
    int changes = 0;
    Box->OnChange = [&changes](TScoreEditBox *) { ++changes; };
    ShowAndFocus();
    Key(Qt::Key_Delete);
    EXPECT_EQ(Box->Score.Get(1, 1), 0);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    // With side 1 cleared the set stands at 0-6, but a tie-break of 5 is still stored and Down
    // reaches its row. In the next test a 4-6 without a stored tie-break is passed over.
    ASSERT_EQ(Box->EditPosition(), QPoint(1, 3));
    EXPECT_EQ(Box->Editor()->text(), QStringLiteral("5"));
    Key(Qt::Key_Delete);
    EXPECT_EQ(Box->Score.Get(1, 3), -1);
    EXPECT_EQ(changes, 0);
}

TEST_F(ScoreEditBoxTest, CellKeysMoveThroughSetsAndTieBreakRows)
{
    SetSet(1, 7, 6);
    SetSet(2, 4, 6);
    ShowAndFocus();
    struct Step {
        Qt::Key Key;
        QPoint Cell;
    };
    // Each step starts where the one before ended, so a wrong move makes the later rows fail too.
    // Set 1 is 7-6 with no tie-break stored, and its tie-break row is still on the path.
    const Step steps[] = {
        {Qt::Key_Down, {1, 2}},  // side 1 to side 2
        {Qt::Key_Down, {1, 3}},  // 7-6: on to its tie-break
        {Qt::Key_Down, {2, 1}},  // next set
        {Qt::Key_Up, {1, 3}},    // back to the tie-break of the set before
        {Qt::Key_Up, {1, 2}},    //
        {Qt::Key_Right, {2, 2}}, // the row stays
        {Qt::Key_Down, {3, 1}},  // 4-6 has no tie-break
        {Qt::Key_Up, {2, 2}},    //
        {Qt::Key_End, {3, 2}},   //
        {Qt::Key_Down, {3, 2}},  // the last cell: nothing moves
        {Qt::Key_Right, {3, 2}}, //
        {Qt::Key_Home, {1, 1}},  //
        {Qt::Key_Left, {1, 1}},  //
        {Qt::Key_Up, {1, 1}},    //
    };
    for (const Step &s : steps) {
        Key(s.Key);
        EXPECT_EQ(Box->EditPosition(), s.Cell) << "after key " << s.Key << " to " << s.Cell.x() << "," << s.Cell.y();
        // The focus is checked after keys that move nothing as well: an arrow at the first or last
        // cell must not hand it to the neighbouring field.
        EXPECT_EQ(QApplication::focusWidget(), Box->Editor());
    }
}

TEST_F(ScoreEditBoxTest, TieBreakRowsNeedTheTieBreakOptionAndATennisSport)
{
    SetSet(1, 6, 7);
    Box->TieBreak = false;
    ShowAndFocus();
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(Box->EditPosition(), QPoint(2, 1));

    Box->TieBreak = true;
    // The sport is changed on a box that already exists and with TieBreak on again, so the box
    // must look at T.Sport when a key arrives. A value kept from construction would lead Down to
    // (1,3).
    T.Sport = SportBadminton;
    Key(Qt::Key_Home);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(Box->EditPosition(), QPoint(2, 1));
}

TEST_F(ScoreEditBoxTest, ADecidingTieBreakSetHasNoTieBreakRow)
{
    Format->LastSetType = SetTypeMatchTieBreak10;
    // The tie-break of 4 is stored on purpose: the row must stay closed because of the type of the
    // last set, even when there is a value for it.
    SetSet(3, 10, 8, 4);
    ShowAndFocus();
    Key(Qt::Key_End);
    Key(Qt::Key_Down);
    EXPECT_EQ(Box->EditPosition(), QPoint(3, 2));
    // A click on the tie-break row of the last set lands on side 2; in an
    // earlier set on the tie-break.
    const int tieRowY = BoxHeight - 8;
    // x = 190 falls in the column of set 3 and x = 172 in that of set 2, both at y = 54, below the
    // start of the tie-break row. Set 2 is still 0-0 here, so a click reaches a tie-break row that
    // needs no 7-6 first.
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(BoxWidth - 10, tieRowY));
    EXPECT_EQ(Box->EditPosition(), QPoint(3, 2));
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(BoxWidth - 18 - 10, tieRowY));
    EXPECT_EQ(Box->EditPosition(), QPoint(2, 3));
}

TEST_F(ScoreEditBoxTest, ClicksPickTheCellAndTheEditorCoversIt)
{
    ShowAndFocus();
    // Bitmap coordinates are 2 pixels in: side 1 down to b = 20, side 2 to
    // h = 40, the tie-break row below.
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(BoxWidth - 2 * 18 + 5, 10));
    EXPECT_EQ(Box->EditPosition(), QPoint(2, 1));
    // The left edge is 200 - 36 = 164, one pixel past the grid line at 163. With a width of 17 the
    // editor ends at 180, just before the next line at 181, and so leaves the grid visible.
    EXPECT_EQ(Box->Editor()->geometry(), QRect(BoxWidth - 2 * 18, 5, 17, 17));
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(BoxWidth - 3 * 18 + 5, 30));
    EXPECT_EQ(Box->EditPosition(), QPoint(1, 2));
    EXPECT_EQ(Box->Editor()->geometry(), QRect(BoxWidth - 3 * 18, 24, 17, 17));
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(BoxWidth - 5, 50));
    EXPECT_EQ(Box->EditPosition(), QPoint(3, 3));
    EXPECT_EQ(Box->Editor()->geometry(), QRect(BoxWidth - 18, 44, 17, 17));
    // The names area puts the editor on the first cell.
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(20, 30));
    EXPECT_EQ(Box->EditPosition(), QPoint(1, 1));
    EXPECT_EQ(QApplication::focusWidget(), Box->Editor());
}

// Records the keys that reach it.
class KeyRecorder : public QWidget {
public:
    std::vector<int> Keys;

protected:
    // The base class is not called, so the event stays accepted and goes no further up.
    void keyPressEvent(QKeyEvent *e) override { Keys.push_back(e->key()); }
};

// Qt offers a key event to the parent when a widget ignores it. An empty record after the four
// arrows therefore means the box accepted them, and the recorded keys are the ones it let through.
TEST_F(ScoreEditBoxTest, TheBoxKeepsTheArrowsAndPassesOtherKeysOn)
{
    KeyRecorder parent;
    // Declared after its parent, so it is destroyed first and takes itself off the parent's child
    // list. In the other order the parent would delete an object on the stack.
    TScoreEditBox box(&parent);
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down})
        QTest::keyClick(&box, k);
    EXPECT_TRUE(parent.Keys.empty());
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClick(&box, Qt::Key_Escape);
    // Enter in the editor reaches the dialog too (its default button).
    QTest::keyClick(box.Editor(), Qt::Key_Return);
    EXPECT_EQ(parent.Keys, (std::vector<int>{Qt::Key_Return, Qt::Key_Escape, Qt::Key_Return}));

    QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_Left, Qt::NoModifier);
    // A new key event starts out accepted, so without this the check below would pass even if the
    // box did nothing. Accepting a ShortcutOverride makes Qt deliver the key as a normal key press
    // instead of a shortcut.
    shortcut.ignore();
    QApplication::sendEvent(&box, &shortcut);
    EXPECT_TRUE(shortcut.isAccepted());
}

TEST_F(ScoreEditBoxTest, LeavingHidesTheEditorFreezesTheSetAndRaisesExit)
{
    Box->AutoComplete = true;
    int exits = 0;
    Box->OnExit = [&exits](TScoreEditBox *) { ++exits; };
    ShowAndFocus();
    Type("3");
    ASSERT_EQ(Box->Score.Get(1, 2), 6);
    Key(Qt::Key_Right);
    // Moving to another set keeps the focus inside the editor, so it does not count as leaving the
    // box.
    EXPECT_EQ(exits, 0);

    Other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(Box->Editor()->isVisible());
    EXPECT_EQ(Box->EditPosition(), QPoint(1, 1));

    // Tab comes back into the box on its first cell; the first set stays frozen.
    Box->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(Box->Editor()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Box->Editor());
    Type("4");
    EXPECT_EQ(Box->Score.Get(1, 2), 6);
    // Tab goes on from the editor, and leaves the box.
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Other);
    EXPECT_EQ(exits, 2);
    // Shift+Tab from the editor goes back past the box, not into it again.
    Box->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), Box->Editor());
    // The box stands before its own editor in the tab order and passes the focus on to it. A plain
    // step back would end in the editor again, so the step has to skip the box, which here wraps
    // round to Other.
    Key(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Other);
    EXPECT_EQ(exits, 3);
    EXPECT_FALSE(Box->IsEmpty());
}

// ---------------------------------------------------------------------------
// The winner check

struct SetScore {
    int Side1, Side2;
};

struct WinnerCase {
    const char *Name;
    int Sport;
    int SetType;
    std::vector<SetScore> Sets;
    // 0 means no winner, 1 and 2 are the sides, and 3 goes with a level score, such as 6-3 3-6.
    int Winner;
    int ScoreStatus;
    // When 0-0 is shown, a score of zeros counts as entered: the message about a winner without a
    // score goes away and the one about an incomplete score stays.
    bool Show00;
    // The highest level among the failed checks, not their sum: a walkover with a score is level
    // 2, a wrong winner level 1, and both together give 2. 0 means that nothing failed.
    int Result;
    // The messages are joined in the order of the checks, each closed by a carriage return.
    const char *Errors;
};

TEST_F(ScoreEditBoxTest, CheckWinnerCollectsTheFailingChecksAtTheHighestLevel)
{
    // With SetTypePointTotals the points decide, not the sets: 21-15 10-21 21-19 gives side 1 two
    // sets but 52 points against 55, so winner 1 is refused. 21-19 19-21 is 40 each and goes with
    // winner 3.
    const WinnerCase cases[] = {
        {"two sets won", SportTennis, SetTypeDefault, {{6, 3}, {6, 4}}, 1, 0, false, 0, ""},
        {"the other winner",
         SportTennis,
         SetTypeDefault,
         {{6, 3}, {6, 4}},
         2,
         0,
         false,
         1,
         "Please check the selected winner.\r"},
        {"no winner",
         SportTennis,
         SetTypeDefault,
         {{6, 3}, {6, 4}},
         0,
         0,
         false,
         1,
         "Please check the selected winner.\r"},
        {"one set", SportTennis, SetTypeDefault, {{6, 3}}, 1, 0, false, 1, "The score is incomplete.\r"},
        {"a set too many",
         SportTennis,
         SetTypeDefault,
         {{6, 3}, {6, 4}, {6, 2}},
         1,
         0,
         false,
         1,
         "The match is finished after 2 sets.\r"},
        {"a game too many",
         SportBadminton,
         SetTypeDefault,
         {{21, 3}, {21, 4}, {21, 2}},
         1,
         0,
         false,
         1,
         "The match is finished after 2 games.\r"},
        {"a wrong set",
         SportTennis,
         SetTypeDefault,
         {{6, 5}, {6, 4}},
         1,
         0,
         false,
         1,
         "Please check the score in set 1.\r"},
        {"a wrong game",
         SportBadminton,
         SetTypeDefault,
         {{21, 3}, {22, 21}},
         1,
         0,
         false,
         1,
         "Please check the score in game 2.\r"},
        {"a level score", SportTennis, SetTypeDefault, {{6, 3}, {3, 6}}, 3, 0, false, 0, ""},
        {"a winner without score",
         SportTennis,
         SetTypeDefault,
         {},
         1,
         0,
         false,
         1,
         "You selected a winner without entering a score.\rThe score is incomplete.\r"},
        {"0-0 shown", SportTennis, SetTypeDefault, {{0, 0}}, 1, 0, true, 1, "The score is incomplete.\r"},
        {"walkover with a score",
         SportTennis,
         SetTypeDefault,
         {{6, 3}, {6, 4}},
         1,
         1,
         false,
         2,
         "You have entered a score, but also selected a walkover status.\r"},
        {"walkover with a score and the other winner",
         SportTennis,
         SetTypeDefault,
         {{6, 3}, {6, 4}},
         2,
         1,
         false,
         2,
         "You have entered a score, but also selected a walkover status.\rPlease check the selected winner.\r"},
        {"walkover without winner",
         SportTennis,
         SetTypeDefault,
         {},
         0,
         15,
         false,
         2,
         "You have selected a walkover status, but no winner.\r"},
        {"walkover with winner", SportTennis, SetTypeDefault, {}, 2, 1, false, 0, ""},
        {"not played with winner",
         SportTennis,
         SetTypeDefault,
         {},
         1,
         9,
         false,
         2,
         "You have selected a winner, but the score status does not allow this.\r"},
        {"retired",
         SportTennis,
         SetTypeDefault,
         {{6, 3}, {1, 1}},
         1,
         2,
         false,
         1,
         "Please check the score in set 2.\rThe score is incomplete.\r"},
        {"points to side 2",
         SportSquash,
         SetTypePointTotals,
         {{21, 15}, {10, 21}, {21, 19}},
         1,
         0,
         false,
         1,
         "Please check the selected winner.\r"},
        {"points level", SportSquash, SetTypePointTotals, {{21, 19}, {19, 21}}, 3, 0, false, 0, ""},
    };
    for (const WinnerCase &c : cases) {
        T.Sport = static_cast<unsigned char>(c.Sport);
        T.DefaultScore = c.Sport == SportBadminton ? 21 : 6;
        T.Show0_0 = c.Show00;
        Format->SetType = Format->LastSetType = c.SetType;
        // All rows share one box. Without clearing, a one-set row would keep the second set of the
        // row before it and pass as a complete match.
        Box->Score.Clear();
        for (size_t s = 0; s < c.Sets.size(); ++s)
            SetSet(static_cast<int>(s) + 1, c.Sets[s].Side1, c.Sets[s].Side2);
        Box->SetWinner(c.Winner);
        Box->ScoreStatus = c.ScoreStatus;
        EXPECT_EQ(Box->CheckWinner(), c.Result) << c.Name;
        // Rows that expect no message follow rows that do, so CheckWinner must start from an empty
        // string on each call.
        EXPECT_EQ(Box->ErrorString, QString::fromLatin1(c.Errors)) << c.Name;
    }
}

TEST_F(ScoreEditBoxTest, CheckWinnerLeavesOutPlayersNotYetKnown)
{
    // A single set with a winner is reported as incomplete in the table above. The same input must
    // pass here, so the flag alone makes the difference.
    SetSet(1, 6, 3);
    Box->SetWinner(1);
    Box->AllPlayersPresent = false;
    EXPECT_EQ(Box->CheckWinner(), 0);
    EXPECT_TRUE(Box->ErrorString.isEmpty());
}

// ---------------------------------------------------------------------------
// Painting

const QColor White(255, 255, 255);
const QColor Mark(255, 128, 128);
const QColor Flag1(0, 0, 200);
const QColor Flag2(0, 150, 0);

class ScoreEditBoxPaintTest : public ScoreEditBoxTest {
protected:
    ScoreEditBoxPaintTest() : Flags(21, 14)
    {
        for (const QColor &c : {Flag1, Flag2}) {
            QPixmap p(21, 14);
            p.fill(c);
            Flags.Add(p);
        }
        // The list holds Flag1 at index 0 and Flag2 at index 1, which are the numbers given to the
        // two sides below.
        Box->ImageList = &Flags;
        Box->SetT1P1Name(QStringLiteral("Anna Berg"));
        Box->SetT2P1Name(QStringLiteral("Carla Diaz"));
        Box->T1P1Flag = 0;
        Box->T2P1Flag = 1;
    }

    // grab() paints without the window being shown. The editor stays hidden as nothing here gives
    // it the focus, so it covers no cell.
    QImage Paint() { return Box->grab().toImage(); }
    // A point of set column c (bitmap x + 1 for the edge), near its left
    // edge, away from the centred digits.
    static QPoint InColumn(int c, int y) { return QPoint(1 + BoxWidth - 2 - (3 - c + 1) * 18 + 2, y); }
    // Whether any pixel of the rectangle is dark (text).
    static bool HasInk(const QImage &img, const QRect &r)
    {
        // The limit of 128 lets the mark colour (gray 171) and the grid lines (224) pass as
        // background. Both flag colours fall below it (31 and 75), so a rectangle that looks for
        // text has to stay clear of the flags.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    return true;
        return false;
    }

    TImageList Flags;
};

TEST_F(ScoreEditBoxPaintTest, AWrongSetIsMarkedAndTheOthersStayWhite)
{
    SetSet(1, 6, 5);
    SetSet(2, 6, 4);
    SetSet(3, 7, 6, 5);
    Box->SetWinner(1);
    const QImage img = Paint();
    ASSERT_EQ(img.size(), QSize(BoxWidth, BoxHeight));
    // InColumn(1, 3) is x = 1 + 198 - 54 + 2 = 147, two pixels right of the column's grid line at
    // 145. The set is 6-5, which is no finished tennis set.
    EXPECT_EQ(img.pixelColor(InColumn(1, 3)), Mark);
    EXPECT_EQ(img.pixelColor(InColumn(1, 38)), Mark);
    // The tie-break row below a marked set is not marked.
    EXPECT_EQ(img.pixelColor(InColumn(1, 50)), White);
    EXPECT_EQ(img.pixelColor(InColumn(2, 3)), White);
    EXPECT_EQ(img.pixelColor(InColumn(3, 3)), White);
    // The digits of each set and the tie-break of the third.
    const int x3 = 1 + BoxWidth - 2 - 18;
    EXPECT_TRUE(HasInk(img, QRect(x3 + 1, 1, 16, 19)));
    EXPECT_TRUE(HasInk(img, QRect(x3 + 1, 22, 16, 18)));
    EXPECT_TRUE(HasInk(img, QRect(x3 + 1, 42, 16, 18)));
    // The second set is 6-4 with a tie-break of -1, which must leave the cell blank and not print
    // the number.
    EXPECT_FALSE(HasInk(img, QRect(x3 - 18 + 1, 42, 16, 18)));
    // Grid lines: the column edges, the half at b = 20 and the tie-break row at h = 40.
    EXPECT_EQ(img.pixelColor(x3, 10), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(img.pixelColor(InColumn(2, 1 + 20)), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(img.pixelColor(InColumn(2, 1 + 40)), QColor(0xE0, 0xE0, 0xE0));
    // The word of the tie-break row, right-aligned before the sets.
    const int namesRight = 1 + BoxWidth - 2 - 3 * 18;
    EXPECT_TRUE(HasInk(img, QRect(namesRight - 30, 42, 26, 18)));
    EXPECT_FALSE(HasInk(img, QRect(namesRight - 3, 42, 3, 18)));
}

TEST_F(ScoreEditBoxPaintTest, NamesWithTheirFlagsAndAContradictedWinnerMarked)
{
    // Both sets go to side 2, so choosing side 1 as the winner below contradicts the score.
    SetSet(1, 3, 6);
    SetSet(2, 4, 6);
    Box->SetWinner(1);
    QImage img = Paint();
    // Font height 11: side 1's row at b - b/4 - 5 + H = -1, the flag 2
    // below; side 2's at b + b/4 = 25, the flag at 27 (1 more for the edge).
    EXPECT_EQ(img.pixelColor(1 + 2 + 10, 1 + 1 + 7), Flag1);
    // The probe lies 10 right and 7 down from the flag's corner, the middle of its 21 by 14
    // pixels, so a shift of a few pixels does not break the test.
    EXPECT_EQ(img.pixelColor(1 + 2 + 10, 1 + 27 + 7), Flag2);
    // Side 1 chose the winner the score does not give: its half is marked.
    EXPECT_EQ(img.pixelColor(1 + 1, 1 + 10), Mark);
    EXPECT_EQ(img.pixelColor(1 + 1, 1 + 30), White);
    // The names are written after the flags.
    EXPECT_TRUE(HasInk(img, QRect(1 + 25, 1 + 1, 40, 14)));
    EXPECT_TRUE(HasInk(img, QRect(1 + 25, 1 + 27, 40, 13)));

    // With the players not all known only the bold shows.
    Box->AllPlayersPresent = false;
    img = Paint();
    EXPECT_EQ(img.pixelColor(1 + 1, 1 + 10), White);
    // Without an image list no flags; without names no names.
    Box->ImageList = nullptr;
    Box->SetShowNames(false);
    img = Paint();
    // The rectangle spans both halves from the left edge, so a leftover flag would count as ink
    // just like a leftover name.
    EXPECT_FALSE(HasInk(img, QRect(1, 1, 60, 38)));
    EXPECT_EQ(img.pixelColor(1 + 2 + 10, 1 + 1 + 7), White);
}

TEST_F(ScoreEditBoxPaintTest, EmptySetsShowOnlyWhenZeroZeroIsShown)
{
    QImage img = Paint();
    const int x1 = 1 + BoxWidth - 2 - 3 * 18;
    EXPECT_FALSE(HasInk(img, QRect(x1 + 1, 1, 16, 38)));
    EXPECT_EQ(img.pixelColor(InColumn(1, 3)), White);

    // Set straight on T, without telling the box, so the next paint has to read it afresh.
    T.Show0_0 = true;
    img = Paint();
    EXPECT_TRUE(HasInk(img, QRect(x1 + 1, 1, 16, 19)));
    EXPECT_TRUE(HasInk(img, QRect(x1 + 1, 22, 16, 18)));
    // 0-0 is no finished set.
    EXPECT_EQ(img.pixelColor(InColumn(1, 3)), Mark);
}

TEST_F(ScoreEditBoxPaintTest, WithoutTieBreakTheBandUsesTheFullHeight)
{
    // With the tie-break row the 60 inner pixels split into 40 for the sides and 20 for the row,
    // which puts the half at 20. Without it the sides share all 60 and the half moves to 30. The
    // stored tie-break of 4 must not bring the row back.
    Box->TieBreak = false;
    SetSet(1, 6, 5, 4);
    const QImage img = Paint();
    // The mark reaches down to the edge, no row line, no word.
    EXPECT_EQ(img.pixelColor(InColumn(1, BoxHeight - 3)), Mark);
    EXPECT_EQ(img.pixelColor(InColumn(2, 1 + 40)), White);
    // The half is now at b = 30.
    EXPECT_EQ(img.pixelColor(InColumn(2, 1 + 30)), QColor(0xE0, 0xE0, 0xE0));
    const int namesRight = 1 + BoxWidth - 2 - 3 * 18;
    EXPECT_FALSE(HasInk(img, QRect(namesRight - 30, 42, 26, 18)));
}

TEST_F(ScoreEditBoxPaintTest, JudoSidesShowTheirColourSquares)
{
    T.Sport = SportJudo;
    const QImage img = Paint();
    // Side 2's square at (x0 + 2, 25): red inside its grey outline.
    EXPECT_EQ(img.pixelColor(1 + 4 + 8, 1 + 25 + 8), QColor(255, 0, 0));
    // This probe is on the left outline of the square, 8 pixels left of the red one above.
    EXPECT_EQ(img.pixelColor(1 + 4, 1 + 25 + 8), QColor(0xE0, 0xE0, 0xE0));
    // The flags moved 20 pixels right.
    EXPECT_EQ(img.pixelColor(1 + 22 + 10, 1 + 27 + 7), Flag2);
}

// ---------------------------------------------------------------------------
// Conflict marking of an order of play

class FakeOrderOfPlayView : public TOrderOfPlayView {
public:
    TOrderOfPlay *Shown = nullptr;
    // Counts the repaint requests, so a test can tell one request per update from one per changed
    // item.
    int Repaints = 0;
    TOrderOfPlay *OrderOfPlay() const override { return Shown; }
    void Invalidate() override { ++Repaints; }
};

TEST_F(ScoreEditBoxTest, OrderOfPlayConflictsAreGradedByTheRoundsBetween)
{
    TOrderOfPlay *oop = T.OrderOfPlays->Add();
    TOrderOfPlay *otherDay = T.OrderOfPlays->Add();
    auto cell = [this](TOrderOfPlay *o, int round, int court) {
        TOrderOfPlayItem *item = T.OrderOfPlayItems->Add();
        item->SetOrderOfPlay(o);
        // The thousands are the round and the rest the court, so 2001 is round 2 on court 1.
        item->Planning = round * 1000 + court;
        // 9 is not a grade, so it shows whether an update wrote to the item at all: b must drop to
        // 0 while the item of the other day keeps 9.
        item->Highlight = 9;
        return item;
    };
    TOrderOfPlayItem *a = cell(oop, 1, 1);
    TOrderOfPlayItem *b = cell(oop, 1, 2);
    TOrderOfPlayItem *c = cell(oop, 2, 1);
    TOrderOfPlayItem *d = cell(oop, 3, 1);
    TOrderOfPlayItem *e = cell(oop, 7, 1);
    TOrderOfPlayItem *f = cell(oop, 8, 1);
    TOrderOfPlayItem *elsewhere = cell(otherDay, 1, 1);
    // a collides with c and d; e with f; b with none.
    auto conflicts = [&](const TOrderOfPlayItem *x, const TOrderOfPlayItem *y) {
        auto pair = [&](const TOrderOfPlayItem *p, const TOrderOfPlayItem *q) {
            return (x == p && y == q) || (x == q && y == p);
        };
        // The rule also pairs a with the item of the other day. If that one were compared, a would
        // share round 1 with it and get 4 instead of 3.
        return pair(a, c) || pair(a, d) || pair(e, f) || pair(a, elsewhere);
    };
    FakeOrderOfPlayView view;
    view.Shown = oop;
    UpdateOrderOfPlayConflicts(&view, conflicts);
    // The grade falls with the distance in rounds: 4 in the same round, 3 one round apart, 2 at
    // two, and still 1 at eight. An item with several conflicts keeps the highest, so a gets 3
    // from c and not 2 from d.
    EXPECT_EQ(a->Highlight, 3); // one round from c, two from d
    EXPECT_EQ(b->Highlight, 0);
    EXPECT_EQ(c->Highlight, 3);
    EXPECT_EQ(d->Highlight, 2);
    EXPECT_EQ(e->Highlight, 3);
    EXPECT_EQ(f->Highlight, 3);
    EXPECT_EQ(elsewhere->Highlight, 9);
    EXPECT_EQ(view.Repaints, 1);

    // Same round: 4; far apart: 1.
    const TOrderOfPlayItem *g = cell(oop, 1, 3);
    const TOrderOfPlayItem *far = cell(oop, 9, 3);
    UpdateOrderOfPlayConflicts(&view, [&](const TOrderOfPlayItem *x, const TOrderOfPlayItem *y) {
        return (x == b && (y == g || y == far)) || (y == b && (x == g || x == far));
    });
    EXPECT_EQ(b->Highlight, 4);
    EXPECT_EQ(g->Highlight, 4);
    EXPECT_EQ(far->Highlight, 1);
    // a had grade 3 from the first update. Its return to 0 shows that grades are worked out anew
    // and do not pile up.
    EXPECT_EQ(a->Highlight, 0);

    // Without an order of play nothing is touched or repainted.
    view.Shown = nullptr;
    UpdateOrderOfPlayConflicts(&view, conflicts);
    EXPECT_EQ(view.Repaints, 2);
    // A null view must be accepted as well; the check is that the call returns.
    UpdateOrderOfPlayConflicts(nullptr, conflicts);
}

TEST_F(ScoreEditBoxTest, OrderOfPlayConflictsFollowTheCellsOwnRuleByDefault)
{
    TOrderOfPlay *oop = T.OrderOfPlays->Add();
    TPlayer *shared = T.Players->Add();
    TPlayer *alone = T.Players->Add();
    // A match whose first side is the player's entry.
    auto matchOf = [this](TPlayer *player) {
        // Each call makes its own entry and matches, so two matches built for one player have
        // nothing but that player in common. The player is reached through Source1 and its entry,
        // not from the match itself.
        TEntry *e = T.Entries->Add();
        e->SetPlayer1(player);
        TMatch *line = T.Matches->Add();
        line->SetEntry(e);
        TMatch *m = T.Matches->Add();
        m->Source1 = line;
        return m;
    };
    auto cell = [this, oop](int planning, TMatch *m) {
        TOrderOfPlayItem *item = T.OrderOfPlayItems->Add();
        item->SetOrderOfPlay(oop);
        item->SetMatch(m);
        item->Planning = planning;
        return item;
    };
    // a and b are in rounds 1 and 2 with the same player, one round apart, hence grade 3. c shares
    // round 1 with a but has another player, so being close in time alone gives no conflict.
    TOrderOfPlayItem *a = cell(1001, matchOf(shared));
    TOrderOfPlayItem *b = cell(2002, matchOf(shared));
    TOrderOfPlayItem *c = cell(1003, matchOf(alone));
    FakeOrderOfPlayView view;
    view.Shown = oop;
    UpdateOrderOfPlayConflicts(&view);
    EXPECT_EQ(a->Highlight, 3);
    EXPECT_EQ(b->Highlight, 3);
    EXPECT_EQ(c->Highlight, 0);
    EXPECT_EQ(view.Repaints, 1);
}

} // namespace
