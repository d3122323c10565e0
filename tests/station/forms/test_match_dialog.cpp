// The match dialog on a tournament of its own: what SetMatch shows (sides
// under ReverseHomeAway, the sport's status list, the tie button, courts,
// officials, the running duration, highlights), what Apply writes back and
// saves, the result check with its question, the refused discount, the
// keys, and the next-match-warned dialog.

#include "station/match_builders.h"

#include "common/datetime.h"
#include "model/base/date_texts.h"
#include "model/competition/scoring_format.h"
#include "model/draws/match_warning.h"
#include "model/people/country.h"
#include "model/people/official.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "station/controls/dravo_combo_box.h"
#include "station/controls/score_edit_box.h"
#include "station/forms/match_properties.h"
#include "station/forms/next_match_warned.h"
#include "views/common/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace {

using namespace station_test;

// Runs the dialog against a tournament held in memory, with no host and no message boxes. SetUp
// builds one draw, four players and a singles match, then replaces the save hooks and the message
// functions with lambdas that record into the lists below. A test changes the model first, calls
// Open, works the widgets, and presses Apply or a button. It then compares the model and the
// recorded saves with what it expects. NextMatchWarnedTest builds on the same state and adds a
// later round.
class MatchDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sport 2 gives the dialog its badminton rows, which the first test looks for. A test for
        // another sport has to change this before Open, since SetMatch fills the lists from it.
        T.Sport = 2;
        T.NumSets = 3;
        // Each hook stores the pointer and not the values, so an object saved twice stands in its
        // list twice, and reading through it later gives the state of that later moment.
        T.OnSaveMatch = [this](TMatch *m) { SavedMatches.push_back(m); };
        T.OnSavePlayer = [this](TPlayer *p) { SavedPlayers.push_back(p); };
        T.OnSaveMatchWarning = [this](TMatchWarning *w) { SavedWarnings.push_back(w); };
        StationMessages().ShowMessage = [this](TMsgDlgType type, const QString &text) {
            Messages << text;
            MessageTypes.push_back(type);
        };
        // The answer is read from the member when the question comes, so a test can change it
        // between two clicks on the same dialog.
        StationMessages().AskYesNo = [this](TMsgDlgType type, const QString &text) {
            Questions << text;
            QuestionTypes.push_back(type);
            return Answer;
        };
        Draw = AddDraw(T, 1, QStringLiteral("Men's Singles"));
        P[0] = AddPlayer(T, 1, QStringLiteral("Anna"), QStringLiteral("Alder"));
        P[1] = AddPlayer(T, 2, QStringLiteral("Bea"), QStringLiteral("Birch"));
        P[2] = AddPlayer(T, 3, QStringLiteral("Cora"), QStringLiteral("Cedar"));
        P[3] = AddPlayer(T, 4, QStringLiteral("Dana"), QStringLiteral("Date"));
        // Singles entries: side 1 is P[0] and side 2 is P[2]. P[1] and P[3] are in neither, so an
        // index into P matches the dialog's player rows, where rows 2 and 4 stay empty.
        E1 = AddEntry(T, 1, P[0]);
        E2 = AddEntry(T, 2, P[2]);
        M = AddMatch(T, 10, Draw, E1, E2, EncodeDateTime(2026, 12, 15, 10, 0));
    }
    void TearDown() override
    {
        // The dialog goes first, while the tournament it points to and the replaced message
        // functions still exist.
        Dialog.reset();
        // StationMessages() outlives the test. Without this reset its lambdas would keep the
        // address of a fixture that is gone.
        StationMessages() = TStationMessages();
    }

    // Every call replaces the dialog of the call before, so a reference returned earlier is dead
    // afterwards. The new dialog is built before the old one is destroyed, which means both exist
    // for a moment.
    TfrmMatchProperties &Open(TMatch *match)
    {
        Dialog = std::make_unique<TfrmMatchProperties>(nullptr, &T);
        Dialog->SetMatch(match);
        return *Dialog;
    }
    // Types a set into the score box's score, as the editor would.
    static void Score(TfrmMatchProperties &d, int set, int side1, int side2)
    {
        // Sides count as the dialog shows them, which under ReverseHomeAway is the opposite of the
        // match's numbering. No winner is chosen here: a test ticks a button itself or calls
        // SetWinnerFromScore.
        d.ScoreEditBox1->Score.Set(set, 1, side1);
        d.ScoreEditBox1->Score.Set(set, 2, side2);
    }
    int Saved(const TMatch *m) const
    {
        // Compares addresses and counts repeats, so two saves of one match give 2. The players'
        // overload works the same way.
        return static_cast<int>(std::count(SavedMatches.begin(), SavedMatches.end(), m));
    }
    int Saved(const TPlayer *p) const
    {
        return static_cast<int>(std::count(SavedPlayers.begin(), SavedPlayers.end(), p));
    }

    // Declared ahead of Dialog, which holds its address. Members are destroyed in reverse order,
    // so the tournament outlives the dialog even without TearDown.
    TTournament T;
    TDraw *Draw = nullptr;
    TPlayer *P[4] = {};
    TEntry *E1 = nullptr;
    TEntry *E2 = nullptr;
    TMatch *M = nullptr;
    std::unique_ptr<TfrmMatchProperties> Dialog;
    std::vector<TMatch *> SavedMatches;
    std::vector<TPlayer *> SavedPlayers;
    std::vector<TMatchWarning *> SavedWarnings;
    QStringList Messages, Questions;
    std::vector<TMsgDlgType> MessageTypes, QuestionTypes;
    // What the replaced yes/no question returns. The default is yes, so a test that must see a
    // save held back by the question has to set it to false.
    bool Answer = true;
};

// All values are set before Open because SetMatch fills the widgets from them. The expected texts
// mostly come from the model's own formatting calls, so a change of name or date format does not
// break this test.
TEST_F(MatchDialogTest, FillsThePagesFromTheMatch)
{
    TCountry *ned = AddCountry(T, 7, QStringLiteral("Netherlands"), QStringLiteral("NED"), QStringLiteral("NED"),
                               QStringLiteral("NL"));
    P[0]->Country = ned;
    P[0]->Mobile = QStringLiteral("0612345678");
    P[0]->Email = QStringLiteral("anna@example.org");
    P[0]->Discount = Currency::FromInt(5);
    // Bit 0 stands for the match's first player being present, so the box of row 1 comes up ticked
    // and that of row 3 does not.
    M->Status = 0x01;
    M->RoundName = QStringLiteral("Final");
    M->Note = QStringLiteral("Bring towels");
    M->Shuttles = 4;
    TfrmMatchProperties &d = Open(M);

    EXPECT_EQ(d.windowTitle(), QStringLiteral("Match Information"));
    EXPECT_EQ(d.PageControl1->currentIndex(), TfrmMatchProperties::pgScore);
    EXPECT_FALSE(d.PageControl1->isTabVisible(TfrmMatchProperties::pgCodeViolation));
    EXPECT_FALSE(d.PageControl1->isTabVisible(TfrmMatchProperties::pgMessages));
    EXPECT_TRUE(d.PageControl1->isTabVisible(TfrmMatchProperties::pgPayments));
    EXPECT_EQ(d.lblRound->text(), QStringLiteral("Final"));
    EXPECT_EQ(d.lblDraw->text(), Draw->DrawName());
    EXPECT_EQ(d.lblNr->text(), M->MatchNrStr());
    EXPECT_EQ(d.lblPlanning->text(), M->PlayTimeAsString());
    EXPECT_EQ(d.lblPlayTime->text(), QStringLiteral("Scheduled ") + M->PlayTimeAsString());
    EXPECT_TRUE(d.lblPrevPlayTime->text().isEmpty());
    // Side names and flags in the score box; the sides' captions on the
    // winner buttons.
    EXPECT_EQ(d.ScoreEditBox1->T1P1Name(), P[0]->FormatName());
    EXPECT_EQ(d.ScoreEditBox1->T2P1Name(), P[2]->FormatName());
    EXPECT_EQ(d.ScoreEditBox1->T1P1Flag, ned->ImageIndex);
    EXPECT_EQ(d.rgTeam1->text(), M->Team1(false, false, true));
    EXPECT_EQ(d.rgTeam2->text(), M->Team2(false, false, true));
    EXPECT_TRUE(d.rgUnknown->isChecked());
    // Rows 1 and 3 hold the two singles players; rows 2 and 4 stay empty.
    EXPECT_EQ(d.chkAanwezig[0]->text(), P[0]->FormatName());
    EXPECT_TRUE(d.chkAanwezig[0]->isEnabled());
    EXPECT_TRUE(d.chkAanwezig[0]->isChecked());
    EXPECT_FALSE(d.chkAanwezig[2]->isChecked());
    EXPECT_FALSE(d.chkAanwezig[1]->isEnabled());
    EXPECT_TRUE(d.chkAanwezig[1]->text().isEmpty());
    // The first index is the row, the second the number. Only the mobile number is filled, so on
    // row 1 the first dial button is hidden and the third one shows.
    EXPECT_TRUE(d.BtnDial[0][0]->isHidden());
    EXPECT_FALSE(d.BtnDial[0][2]->isHidden());
    EXPECT_EQ(d.lblTelefoon[0][2]->text(), QStringLiteral("0612345678"));
    EXPECT_TRUE(d.btnEmail[0]->isEnabled());
    EXPECT_FALSE(d.btnEmail[2]->isEnabled());
    // A mobile number alone does not enable the SMS button.
    EXPECT_FALSE(d.btnSMS[0]->isEnabled());
    EXPECT_EQ(d.edtDiscount[0]->text(), FormatCurrencyFixed(Currency::FromInt(5)));
    EXPECT_TRUE(d.edtDiscount[0]->isEnabled());
    EXPECT_FALSE(d.edtDiscount[1]->isEnabled());
    // The badminton rows: shuttles and the service judge.
    EXPECT_TRUE(d.udShuttles->isVisibleTo(&d));
    EXPECT_EQ(d.udShuttles->value(), 4);
    EXPECT_TRUE(d.cbServiceJudge->isVisibleTo(&d));
    EXPECT_FALSE(d.cbScoringFormat->isVisibleTo(&d));
    EXPECT_EQ(d.MatchMemo->toPlainText(), QStringLiteral("Bring towels"));
    // Filling the memo from the match must not count as an edit by the user.
    EXPECT_FALSE(d.MatchMemoChanged);
    EXPECT_EQ(d.cbHighlight->currentIndex(), 0);
}

TEST_F(MatchDialogTest, AReversedMatchShowsSideTwoFirstAndWritesBackInTheMatchsNumbering)
{
    M->ReverseHomeAway = true;
    M->SetScores(1, 1, 15);
    M->SetScores(1, 2, 21);
    M->Status = 0x04; // the match's Player3 present
    TfrmMatchProperties &d = Open(M);

    // The dialog's own arrays and entries follow the order shown. The match keeps its numbering,
    // so 15-21 in the match reads 21-15 here.
    EXPECT_EQ(d.Players[0], P[2]);
    EXPECT_EQ(d.Players[2], P[0]);
    EXPECT_EQ(d.Entry1, E2);
    EXPECT_EQ(d.Entry2, E1);
    EXPECT_EQ(d.ScoreEditBox1->T1P1Name(), P[2]->FormatName());
    EXPECT_EQ(d.ScoreEditBox1->Score.Get(1, 1), 21);
    EXPECT_EQ(d.ScoreEditBox1->Score.Get(1, 2), 15);
    EXPECT_EQ(d.rgTeam1->text(), M->Team1(false, false, true));
    EXPECT_EQ(d.chkAanwezig[0]->text(), P[2]->FormatName());
    EXPECT_TRUE(d.chkAanwezig[0]->isChecked());
    EXPECT_FALSE(d.chkAanwezig[2]->isChecked());

    // Side shown first wins 21-15 21-18; row 3 (the match's Player1) is
    // present too.
    Score(d, 2, 21, 18);
    // The button belongs to the side shown first, which is side 2 of the match. Winner() must
    // therefore give 2 below, and the 21-18 typed for set 2 must be stored as 18-21.
    d.rgTeam1->setChecked(true);
    d.chkAanwezig[2]->setChecked(true);
    d.chkWaarschuw[0]->setChecked(true);
    d.Button1->click();
    EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
    EXPECT_TRUE(Questions.isEmpty()) << qPrintable(Questions.join(u'|'));
    EXPECT_EQ(M->Winner(), 2);
    EXPECT_EQ(M->GetScores(1, 1), 15);
    EXPECT_EQ(M->GetScores(1, 2), 21);
    EXPECT_EQ(M->GetScores(2, 1), 18);
    EXPECT_EQ(M->GetScores(2, 2), 21);
    // Row 1: bits 2 and 6; row 3: bit 0.
    EXPECT_EQ(M->Status, 0x01 | 0x04 | 0x40);
    EXPECT_EQ(M->Entry(), E2);
    EXPECT_GE(Saved(M), 1);
    // A decided match changes no warning; the warned bit is still set.
    EXPECT_FALSE(M->IsPlayerWarned(P[2]));
}

TEST_F(MatchDialogTest, EnteringAResultStampsTheTimesAndSavesThePlayers)
{
    TfrmMatchProperties &d = Open(M);
    d.udDuration->setValue(42);
    Score(d, 1, 21, 10);
    Score(d, 2, 21, 12);
    // Derives the button from the score: 21-10 and 21-12 are two sets out of at most three, so
    // side 1 has won.
    d.SetWinnerFromScore();
    EXPECT_TRUE(d.rgTeam1->isChecked());
    // Taken before the click, so any stamp set while applying is equal to it or later. The loser's
    // player gets a time on court too.
    const TDateTime before = Now();
    d.Button1->click();
    EXPECT_EQ(M->Winner(), 1);
    EXPECT_EQ(M->Duration(), 42);
    EXPECT_GE(M->EndTime, before);
    EXPECT_GE(P[0]->LastTimeOnCourt, before);
    EXPECT_GE(P[2]->LastTimeOnCourt, before);
    EXPECT_GE(Saved(P[0]), 1);
    EXPECT_EQ(M->Entry(), E1);
    EXPECT_TRUE(T.FinishedMatches.IndexOf(M) >= 0);

    // Set back to "Unknown": duration 0, the entry leaves the line, the
    // end time stays.
    const TDateTime ended = M->EndTime;
    d.rgUnknown->setChecked(true);
    // The scores go back to 0-0 along with the winner, so that "Unknown" does not stand beside a
    // played score.
    for (int set = 1; set <= 2; ++set)
        Score(d, set, 0, 0);
    d.Button1->click();
    EXPECT_EQ(M->Winner(), 0);
    EXPECT_EQ(M->Duration(), 0);
    EXPECT_EQ(M->Entry(), nullptr);
    EXPECT_EQ(M->EndTime, ended);
}

TEST_F(MatchDialogTest, ADoubtfulResultAsksAndNoWritesNothing)
{
    TfrmMatchProperties &d = Open(M);
    d.rgTeam2->setChecked(true); // a winner without a score
    Answer = false;
    // Button3 is "OK": it applies and closes the dialog with Accepted when the result is taken.
    // Button1 applies and leaves the dialog open, which is why other tests can press it
    // repeatedly.
    d.Button3->click();
    // Asserted and not just expected, because the lines below read the first element and would run
    // past the end of an empty list.
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_EQ(QuestionTypes[0], TMsgDlgType::mtWarning);
    EXPECT_TRUE(Questions[0].endsWith(QStringLiteral("\rClick yes to save.\r\nClick no to edit.")))
        << qPrintable(Questions[0]);
    EXPECT_TRUE(Questions[0].startsWith(QStringLiteral("You selected a winner without entering a score.")));
    EXPECT_EQ(M->Winner(), 0);
    EXPECT_TRUE(SavedMatches.empty());
    EXPECT_NE(d.result(), QDialog::Accepted);

    Answer = true;
    d.Button3->click();
    // The earlier "no" is not remembered. The same doubtful result asks once more, and this time
    // "yes" lets it through.
    EXPECT_EQ(Questions.size(), 2);
    EXPECT_EQ(M->Winner(), 2);
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(MatchDialogTest, WithPointsTypeTwoADoubtfulResultIsSavedWithoutAQuestion)
{
    T.PointsType = 2;
    TfrmMatchProperties &d = Open(M);
    d.rgTeam1->setChecked(true);
    d.Button1->click();
    // Answer is still yes, so a question would not have stopped the save. Only the empty list
    // shows that none was asked.
    EXPECT_TRUE(Questions.isEmpty());
    EXPECT_EQ(M->Winner(), 1);
}

TEST_F(MatchDialogTest, AnInvalidResultIsRefusedWithTheBoxsMessage)
{
    TfrmMatchProperties &d = Open(M);
    // The item is found by its status code, since its position depends on the list of the sport. A
    // played score of 21-3 contradicts a walkover, and that is refused outright with an error,
    // without a yes/no question.
    d.cbScoreStatus->setCurrentIndex(d.cbScoreStatus->findData(1)); // w.o.
    Score(d, 1, 21, 3);
    d.Button3->click();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(MessageTypes[0], TMsgDlgType::mtError);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("walkover status")));
    EXPECT_TRUE(SavedMatches.empty());
    EXPECT_EQ(M->ScoreStatus(), 0);
}

TEST_F(MatchDialogTest, DiscountsAreReadAndAnUnreadableOneIsRefused)
{
    P[0]->Discount = Currency::FromInt(5);
    TfrmMatchProperties &d = Open(M);
    d.edtDiscount[0]->setText(QStringLiteral("five"));
    // A second change on another field, valid in itself. Shuttles must still be 0 afterwards,
    // which shows that the unreadable discount stops the whole write and not just its own field.
    d.udShuttles->setValue(7);
    d.Button3->click();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(MessageTypes[0], TMsgDlgType::mtError);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("five")));
    // The dialog turns to the page with the refused field, so the user sees what to correct.
    EXPECT_EQ(d.PageControl1->currentIndex(), TfrmMatchProperties::pgPayments);
    EXPECT_EQ(P[0]->Discount, Currency::FromInt(5));
    EXPECT_EQ(M->Shuttles, 0);
    EXPECT_TRUE(SavedMatches.empty());
    EXPECT_NE(d.result(), QDialog::Accepted);

    struct TCase {
        QString Text;
        Currency Discount;
    };
    // Raw amounts count ten-thousandths: 2.5 is 25000, and 1.23456 is 12345.6, rounded to 12346. A
    // blank text means no discount and is not an error.
    const TCase cases[] = {
        {QStringLiteral("2.5"), Currency::FromRaw(25000)},
        {QStringLiteral("  "), Currency()},
        {QStringLiteral("1.23456"), Currency::FromRaw(12346)},
    };
    for (const TCase &c : cases) {
        // Cleared for each case so that the count of 1 belongs to this click alone. Every case
        // differs from the discount before it, so each one must save the player once.
        SavedPlayers.clear();
        d.edtDiscount[0]->setText(c.Text);
        d.Button1->click();
        EXPECT_EQ(P[0]->Discount, c.Discount) << qPrintable(c.Text);
        EXPECT_EQ(Saved(P[0]), 1) << qPrintable(c.Text);
    }
    // Unchanged: the player is not saved for it.
    SavedPlayers.clear();
    d.Button1->click();
    EXPECT_EQ(Saved(P[0]), 0);
}

TEST_F(MatchDialogTest, UnknownStatusAndHighlightCodesAreKept)
{
    T.Sport = 13;
    M->SetScoreStatus(1); // w.o. is not on the judo list
    M->Highlight = 9;
    TfrmMatchProperties &d = Open(M);
    ASSERT_EQ(d.cbScoreStatus->count(), 3);
    EXPECT_EQ(d.cbScoreStatus->itemText(1), QStringLiteral("ResY"));
    EXPECT_EQ(d.cbScoreStatus->itemData(1).toInt(), 16);
    EXPECT_EQ(d.cbScoreStatus->itemText(2), QStringLiteral("DisY"));
    // A code missing from the list leaves the box without a selection. Apply takes -1 as "leave it
    // alone", so opening and applying does not wipe a status or highlight that the dialog cannot
    // show.
    EXPECT_EQ(d.cbScoreStatus->currentIndex(), -1);
    EXPECT_EQ(d.cbHighlight->currentIndex(), -1);
    EXPECT_EQ(T.CourtWords[0], QStringLiteral("Mat"));
    EXPECT_EQ(d.lblCourt->text(), QStringLiteral("Mat:"));
    d.Apply();
    EXPECT_EQ(M->ScoreStatus(), 1);
    EXPECT_EQ(M->Highlight, 9);

    // A chosen item is written.
    d.cbScoreStatus->setCurrentIndex(0);
    // For highlights the position in the list is the code: item 3 writes 3.
    d.cbHighlight->setCurrentIndex(3);
    d.Apply();
    EXPECT_EQ(M->ScoreStatus(), 0);
    EXPECT_EQ(M->Highlight, 3);
}

TEST_F(MatchDialogTest, TheTieButtonAndTheKeys)
{
    struct TCase {
        int DrawType;
        bool Tie;
    };
    // Each pair is a draw type and whether a tie is possible in it. Type 0 has no tie button, type
    // 2 has one.
    for (const TCase c : {TCase{0, false}, TCase{2, true}}) {
        Draw->DrawType = static_cast<TDrawType>(c.DrawType);
        TfrmMatchProperties &d = Open(M);
        // Really shown here, because isVisible() stays false for the widgets of a window that is
        // not.
        d.show();
        EXPECT_EQ(d.rgDraw->isVisible(), c.Tie);
        EXPECT_EQ(d.Label8->isVisible(), c.Tie);
        EXPECT_EQ(d.ScoreEditBox1->DrawPossible, c.Tie);
        // The keys go to the court box, the dialog itself and the memo in turn. They have to work
        // wherever the focus is, also in fields that handle keys of their own.
        QTest::keyClick(d.cbCourt, Qt::Key_F6);
        EXPECT_TRUE(d.rgTeam2->isChecked());
        EXPECT_EQ(d.ScoreEditBox1->Winner(), 2);
        QTest::keyClick(d.cbCourt, Qt::Key_F7);
        EXPECT_EQ(d.rgDraw->isChecked(), c.Tie);
        // Winner code 3 is a tie. Where no tie is possible F7 does nothing, so side 2 from the F6
        // before it stays chosen.
        EXPECT_EQ(d.ScoreEditBox1->Winner(), c.Tie ? 3 : 2);
        QTest::keyClick(&d, Qt::Key_F4);
        EXPECT_TRUE(d.rgUnknown->isChecked());
        QTest::keyClick(d.MatchMemo, Qt::Key_F5);
        EXPECT_TRUE(d.rgTeam1->isChecked());
        // Escape closes as "Cancel" does: the winner picked with F5 is dropped and the match still
        // has none.
        QTest::keyClick(d.MatchMemo, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(M->Winner(), 0);
        // Drops this dialog before the draw type changes. Open alone would keep it alive until the
        // next one is built.
        Dialog.reset();
    }
}

TEST_F(MatchDialogTest, CourtsAndOfficialsListsAndTheirChoice)
{
    TLocation *hall = T.Locations->Add();
    hall->Name = QStringLiteral("Hall");
    TCourt *c1 = T.Courts->Add();
    c1->ID = 1;
    c1->Name = QStringLiteral("Court 1");
    c1->SetLocation(hall);
    TCourt *c2 = T.Courts->Add();
    c2->ID = 2;
    c2->Name = QStringLiteral("Court 2");
    // Court 2 has no location, so its text is the bare name, while Court 1 gets its hall added.
    // With "<None>" at 0 the match's court stands at index 2.
    M->SetCourt(c2);
    TOfficial *zed = T.Officials->Add();
    zed->ID = 1;
    zed->Name = QStringLiteral("Zed");
    zed->FirstName = QStringLiteral("Zoe");
    // Added after Zed but expected before him: the list is sorted by name and does not follow the
    // order of adding.
    TOfficial *abe = T.Officials->Add();
    abe->ID = 2;
    abe->Name = QStringLiteral("Abe");
    abe->FirstName = QStringLiteral("Al");
    M->SetOfficial1(zed);
    TfrmMatchProperties &d = Open(M);
    QStringList courts;
    for (int i = 0; i < d.cbCourt->count(); ++i)
        courts << d.cbCourt->itemText(i);
    EXPECT_EQ(courts,
              (QStringList{QStringLiteral("<None>"), QStringLiteral("Court 1 - Hall"), QStringLiteral("Court 2")}));
    EXPECT_EQ(d.cbCourt->currentIndex(), 2);
    ASSERT_EQ(d.cbUmpire->count(), 3);
    EXPECT_EQ(d.cbUmpire->itemText(0), QStringLiteral("<None>"));
    EXPECT_EQ(d.cbUmpire->itemText(1), abe->LFName());
    EXPECT_EQ(d.cbUmpire->ItemObject(d.cbUmpire->currentIndex()), zed);
    EXPECT_EQ(d.cbServiceJudge->currentIndex(), 0);

    d.cbCourt->setCurrentIndex(1);
    d.cbUmpire->setCurrentIndex(0);
    // Index 1 is Abe, the first after "<None>". Choosing "<None>" for the umpire must clear
    // Official1 and not keep Zed.
    d.cbServiceJudge->setCurrentIndex(1);
    d.Apply();
    EXPECT_EQ(M->Court(), c1);
    EXPECT_EQ(M->Official1(), nullptr);
    EXPECT_EQ(M->Official2(), abe);
}

TEST_F(MatchDialogTest, AStartedMatchShowsTheMinutesSinceItsStart)
{
    struct TCase {
        double MinutesAgo;
        int Shown;
    };
    // 25.2 minutes show as 25, and 1500 minutes stop at 999. The extra 0.2 keeps rounding and the
    // test's own running time from tipping the value to the minute before or after.
    for (const TCase c : {TCase{25.2, 25}, TCase{1500, 999}}) {
        M->SetDuration(0);
        // TDateTime counts in days, so minutes are divided by 1440.
        M->StartTime = Now() - c.MinutesAgo / (24.0 * 60.0);
        TfrmMatchProperties &d = Open(M);
        EXPECT_EQ(d.udDuration->value(), c.Shown) << c.MinutesAgo;
        // Offered only: the match keeps its own until a result is applied.
        EXPECT_EQ(M->Duration(), 0) << c.MinutesAgo;
    }
}

TEST_F(MatchDialogTest, CancelKeepsNothingTheDialogComputedAndTheNextSaveSendsTheOldValues)
{
    M->StartTime = Now() - 1500 / (24.0 * 60.0);
    TfrmMatchProperties &d = Open(M);
    EXPECT_EQ(d.udDuration->value(), 999);
    d.Button2->click(); // "Cancel"
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(M->Duration(), 0);
    EXPECT_TRUE(SavedMatches.empty());

    // A later save of the match (a move on the list) carries its own values.
    int durationSaved = -1;
    // Reads the duration at the moment of saving. The usual hook keeps only the pointer, which
    // could not tell what value the save carried.
    T.OnSaveMatch = [&durationSaved](TMatch *m) { durationSaved = m->Duration(); };
    M->Save();
    EXPECT_EQ(durationSaved, 0);

    // A result applied with the offered minutes keeps them.
    T.OnSaveMatch = [this](TMatch *m) { SavedMatches.push_back(m); };
    M->StartTime = Now() - 25.2 / (24.0 * 60.0);
    TfrmMatchProperties &again = Open(M);
    Score(again, 1, 21, 10);
    Score(again, 2, 21, 12);
    again.rgTeam1->setChecked(true);
    again.Button3->click();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    // Nobody touched the duration box: the 25 minutes offered when the dialog opened are written
    // along with the result.
    EXPECT_EQ(M->Duration(), 25);
}

TEST_F(MatchDialogTest, AScoreWithAnEmptySetBeforeAScoredOneIsRefusedBeforeAnythingChanges)
{
    TCourt *court = T.Courts->Add();
    court->ID = 3;
    court->Name = QStringLiteral("Court 3");
    TfrmMatchProperties &d = Open(M);
    Score(d, 1, 21, 10);
    Score(d, 3, 21, 12); // set 2 left empty
    d.rgTeam1->setChecked(true);
    // Court, note and presence are changed as well, so the checks below can show that a refused
    // score holds back every page. The court has no location, so its bare name is the text to look
    // for.
    d.cbCourt->setCurrentIndex(d.cbCourt->findText(court->Name));
    d.MatchMemo->setPlainText(QStringLiteral("refused"));
    d.chkAanwezig[0]->setChecked(true);
    // "OK" and "Apply" must refuse alike. The first refusal leaves the dialog open with its input,
    // so the second button works on the same values.
    for (QPushButton *button : {d.Button3, d.Button1}) {
        Messages.clear();
        MessageTypes.clear();
        button->click();
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_EQ(MessageTypes[0], TMsgDlgType::mtError);
        EXPECT_EQ(Messages[0], QStringLiteral("The score of match 10 has a set without a score before a set with a "
                                              "score. The result is not sent to Fixtra: enter the sets in order."));
        EXPECT_TRUE(Questions.isEmpty()); // refused before any question
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.Result().Entered);
        EXPECT_TRUE(SavedMatches.empty());
        EXPECT_TRUE(SavedPlayers.empty());
        EXPECT_EQ(M->Winner(), 0);
        EXPECT_EQ(M->GetScores(1, 1), 0);
        EXPECT_EQ(M->EndTime, 0);
        EXPECT_EQ(M->Entry(), nullptr); // the winner did not move on
        EXPECT_EQ(M->Court(), nullptr);
        EXPECT_EQ(M->Status, 0);
        EXPECT_TRUE(M->Note.isEmpty());
        EXPECT_EQ(P[0]->LastTimeOnCourt, 0);
    }

    // In order, the same result is entered.
    Messages.clear();
    Score(d, 2, 21, 12);
    // A set of 0-0 counts as not played, so sets 1 and 2 now follow each other without a gap and
    // make a 2-0 win.
    Score(d, 3, 0, 0);
    d.Button3->click();
    EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(QLatin1Char('\n')));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(M->Winner(), 1);
    EXPECT_EQ(M->Entry(), E1);
}

TEST_F(MatchDialogTest, CheckInTypeOneSavesEveryPlayerAndFirstCheckInFollowsTheBox)
{
    // With this check-in type the presence boxes come from the player's CheckedIn and not from the
    // match's status bits. Row 3 is ticked although the match's Status was never set.
    T.CheckInType = 1;
    T.ShowFirstCheckIn = true;
    P[2]->CheckedIn = true;
    P[0]->FirstCheckIn = true;
    TfrmMatchProperties &d = Open(M);
    EXPECT_FALSE(d.chkAanwezig[0]->isChecked());
    EXPECT_TRUE(d.chkAanwezig[2]->isChecked());
    EXPECT_FALSE(d.chkFirstCheckIn[0]->isHidden());
    EXPECT_TRUE(d.chkFirstCheckIn[0]->isChecked());
    d.chkAanwezig[0]->setChecked(true);
    d.chkFirstCheckIn[0]->setChecked(false);
    d.Apply();
    EXPECT_TRUE(P[0]->CheckedIn);
    EXPECT_FALSE(P[0]->FirstCheckIn);
    // First check-in and check-in type 1 each saved player 1; player 3 by
    // the check-in alone.
    EXPECT_EQ(Saved(P[0]), 2);
    EXPECT_EQ(Saved(P[2]), 1);
    SavedPlayers.clear();
    // Nothing changed this time, and still each player is saved once: the check-in saves
    // unconditionally, the first check-in only when its box differs from the player.
    d.Apply();
    EXPECT_EQ(Saved(P[0]), 1);
    EXPECT_EQ(Saved(P[2]), 1);
}

TEST_F(MatchDialogTest, WarnedBoxesMarkTheMatchWarningsOfAnUndecidedMatch)
{
    TfrmMatchProperties &d = Open(M);
    d.chkWaarschuw[2]->setChecked(true);
    d.Apply();
    EXPECT_TRUE(M->IsPlayerWarned(P[2]));
    EXPECT_FALSE(M->IsPlayerWarned(P[0]));
    EXPECT_FALSE(SavedWarnings.empty());
    EXPECT_EQ(M->Status, 0x40);
    // Closed and opened again, so the boxes must come from what Apply stored and not from the old
    // widgets.
    Dialog.reset();
    TfrmMatchProperties &again = Open(M);
    EXPECT_TRUE(again.chkWaarschuw[2]->isChecked());
    EXPECT_FALSE(again.chkWaarschuw[0]->isChecked());
}

// A doubles semi-final whose winner goes on to a final that is scheduled.
class NextMatchWarnedTest : public MatchDialogTest {
protected:
    void SetUp() override
    {
        // Must run first: it fills P, from which two of the entries below are made, and installs
        // the hook that collects saved warnings.
        MatchDialogTest::SetUp();
        TDraw *draw = AddDraw(T, 2, QStringLiteral("Mixed Doubles"));
        draw->Event->EventType = 2;
        TPlayer *p5 = AddPlayer(T, 5, QStringLiteral("Eva"), QStringLiteral("Elm"));
        TPlayer *p6 = AddPlayer(T, 6, QStringLiteral("Fay"), QStringLiteral("Fir"));
        Winner = AddEntry(T, 3, P[2], P[3]);
        Loser = AddEntry(T, 4, p5, p6);
        Other = AddEntry(T, 5, P[0], P[1]);
        // The final: side 1 waits for the semi-final, side 2 holds Other.
        Final = T.Matches->Add();
        Final->ID = 50;
        Final->Planning = 1001;
        Final->SetDraw(draw);
        Semi = AddMatch(T, 40, draw, Loser, Winner, EncodeDateTime(2026, 12, 15, 9, 0));
        Semi->Planning = 2001;
        // The link is set both ways: WinnerTo leads from the semi-final to the final, Source1
        // leads back and fixes side 1.
        Semi->WinnerTo = Final;
        Final->Source1 = Semi;
        // Carries an entry and no opponents. As Source2 it puts Other on side 2 of the final.
        TMatch *line = T.Matches->Add();
        line->ID = 51;
        line->Planning = 2002;
        line->SetDraw(draw);
        line->SetEntry(Other);
        Final->Source2 = line;
        Final->SetPlayTime(EncodeDateTime(2026, 12, 15, 14, 0));
        // Side 2 wins the semi-final and stands on side 1 of the final.
        Semi->SetWinner(2);
        Semi->ProcessWinner();
    }
    TEntry *Winner = nullptr;
    TEntry *Loser = nullptr;
    TEntry *Other = nullptr;
    TMatch *Semi = nullptr;
    TMatch *Final = nullptr;
};

TEST_F(NextMatchWarnedTest, TheWinnersBothPartnersAreMarkedForTheNextMatch)
{
    // Checks the fixture itself. If the winner had not reached the final, the checks below would
    // fail for a reason outside the dialog.
    ASSERT_EQ(Semi->Entry(), Winner);
    ASSERT_EQ(Final->Entry1(), Winner);
    TfrmNextMatchWarned d;
    // The dialog is given the match just decided and finds the next one from it, so the play time
    // shown is that of the final.
    d.SetMatch(Semi);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Next Match winner"));
    EXPECT_EQ(d.chkWarned->text(), Winner->Caption(false));
    EXPECT_EQ(d.lblPlayTime->text(), QStringLiteral("Scheduled ") + Final->PlayTimeAsString());
    EXPECT_FALSE(d.chkWarned->isChecked());

    d.chkWarned->setChecked(true);
    d.Button1->click();
    EXPECT_TRUE(Final->IsPlayerWarned(P[2]));
    EXPECT_TRUE(Final->IsPlayerWarned(P[3]));
    EXPECT_FALSE(Final->IsPlayerWarned(P[0]));
    // One warning each for the two partners, saved.
    const std::set<TMatchWarning *> warnings(SavedWarnings.begin(), SavedWarnings.end());
    ASSERT_EQ(warnings.size(), 2u);
    for (TMatchWarning *w : warnings) {
        EXPECT_EQ(w->Match(), Final);
        EXPECT_TRUE(w->Player() == P[2] || w->Player() == P[3]);
    }

    TfrmNextMatchWarned again;
    again.SetMatch(Semi);
    EXPECT_TRUE(again.chkWarned->isChecked());
    // Unticking takes the mark off both partners again, so the box works in both directions.
    again.chkWarned->setChecked(false);
    again.Button3->click();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_FALSE(Final->IsPlayerWarned(P[2]));
    EXPECT_FALSE(Final->IsPlayerWarned(P[3]));
}

TEST_F(NextMatchWarnedTest, ANextMatchWithoutPlayTimeGetsNoNewWarning)
{
    // A play time of 0 means not scheduled. The label stays empty, and ticking the box neither
    // creates a warning in the tournament nor saves one.
    Final->SetPlayTime(0);
    TfrmNextMatchWarned d;
    d.SetMatch(Semi);
    EXPECT_TRUE(d.lblPlayTime->text().isEmpty());
    d.chkWarned->setChecked(true);
    d.Button1->click();
    EXPECT_TRUE(SavedWarnings.empty());
    EXPECT_EQ(T.MatchWarnings->Count(), 0);
}

TEST_F(NextMatchWarnedTest, ATieLeavesTheNextMatchAlone)
{
    // Code 3 is a tie, so no entry wins and nobody is there to be warned. Ticking the box must
    // then have no effect on the final.
    Semi->SetWinner(3);
    Semi->ProcessWinner();
    TfrmNextMatchWarned d;
    d.SetMatch(Semi);
    d.chkWarned->setChecked(true);
    d.Button1->click();
    EXPECT_TRUE(SavedWarnings.empty());
}

} // namespace
