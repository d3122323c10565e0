// Entering a match's result: the steps of each source, their order and
// what they save.

#include "model/match_test_helpers.h"

#include "model/draws/match_result.h"
#include "model/people/official.h"

#include <QStringList>

namespace {

// Checks how EnterMatchResult writes a result from the match dialog, the scoreboard or the
// round-robin window. The fixture builds a doubles semi-final and appends every match, player and
// court save to one list of strings, so a test can check the order of the saves as well as their
// number. Each test fills a TMatchResultInput, passes a fixed time and compares the outcome, the
// records and that list. Several tests read the list from its first element, so the setup must not
// save any of these records.
class MatchResultTest : public MatchRecordTest {
protected:
    MatchResultTest()
    {
        T.OnSaveMatch = [this](TMatch *m) { Saves << QStringLiteral("match %1").arg(m->ID); };
        T.OnSavePlayer = [this](TPlayer *p) { Saves << QStringLiteral("player %1").arg(p->ID); };
        T.OnSaveCourt = [this](TCourt *c) { Saves << QStringLiteral("court %1").arg(c->ID); };
        // A semi-final of two doubles pairs: players 1, 2 against 3, 4.
        B = NewBracket();
        for (int i = 0; i < 4; ++i) {
            P[i] = NewPlayer(i + 1, QStringLiteral("Player%1").arg(i + 1));
        }
        B.Lines[0]->Entry()->SetPlayer1(P[0]);
        B.Lines[0]->Entry()->SetPlayer2(P[1]);
        B.Lines[1]->Entry()->SetPlayer1(P[2]);
        B.Lines[1]->Entry()->SetPlayer2(P[3]);
        M = B.Semi1;
        Court = NewCourt(7, QStringLiteral("C7"));
    }

    // The dialog's input of a decided match: side 1 wins 6-3 6-4.
    TMatchResultInput Decided(int winner = 1) const
    {
        TMatchResultInput input;
        input.Winner = winner;
        input.Scores.Clear();
        input.Scores.Set(1, 1, 6);
        input.Scores.Set(1, 2, 3);
        input.Scores.Set(2, 1, 6);
        input.Scores.Set(2, 2, 4);
        input.Duration = 75;
        return input;
    }

    // The time is handed in rather than read from the clock, which lets the tests compare the
    // stamps for equality.
    static TDateTime Now0() { return EncodeDateTime(2026, 5, 3, 14, 30); }

    Bracket B{};
    TPlayer *P[4] = {};
    TMatch *M = nullptr;
    TCourt *Court = nullptr;
    QStringList Saves;
};

TEST_F(MatchResultTest, TheDialogWritesEveryFieldInItsOrderAndSavesEachRecordOnce)
{
    TOfficial *umpire = T.Officials->Add();
    M->Status = 0x100; // a bit above the byte stays
    M->SetPlayTime(At(3, 14, 0));
    // This player is marked already and the input says otherwise, so the first check-in step has
    // to clear a mark as well as set one.
    P[1]->FirstCheckIn = true;
    // Equal to the discount in the input below, to show that an unchanged amount causes no save.
    P[3]->Discount = Currency::FromInt(5);
    TMatchResultInput input = Decided();
    input.Court = Court;
    input.Umpire = umpire;
    input.ScoreStatus = 2;
    input.ForwardLoser = true;
    input.Present = {true, false, true, true};
    input.Warned = {false, true, false, false};
    input.FirstCheckIn = {true, false, false, false};
    input.Shuttles = 3;
    input.Highlight = 4;
    input.Note = QStringLiteral("long rally");
    input.NoteChanged = true;
    // An empty optional leaves that player's discount as it is, which differs from entering an
    // amount of zero.
    input.Discounts = {Currency::FromInt(10), std::nullopt, std::nullopt, Currency::FromInt(5)};

    const TMatchResultOutcome outcome = EnterMatchResult(*M, input, Now0());

    EXPECT_TRUE(outcome.Entered);
    EXPECT_TRUE(outcome.WinnerChanged);
    EXPECT_TRUE(outcome.ResultStamped);
    EXPECT_TRUE(outcome.CourtRepaint); // decided, on a court of its own
    EXPECT_EQ(M->Court(), Court);
    EXPECT_EQ(M->Official1(), umpire);
    EXPECT_EQ(M->GetScores(2, 2), 4);
    EXPECT_EQ(M->Winner(), 1);
    EXPECT_EQ(M->ScoreStatus(), 2);
    EXPECT_TRUE(M->ForwardLoser);
    // Players 1 to 4 have the bits 0x01 to 0x08 for being present and 0x10 to 0x80 for being
    // warned. Present are 1, 3 and 4, which gives 0x0D; warned is player 2, which gives 0x20. With
    // the kept 0x100 the status is 0x12D.
    EXPECT_EQ(M->Status, 0x100 | 0x01 | 0x04 | 0x08 | 0x20);
    EXPECT_EQ(M->Duration(), 75);
    EXPECT_EQ(M->Shuttles, 3);
    EXPECT_EQ(M->Highlight, 4);
    EXPECT_EQ(M->Note, QStringLiteral("long rally"));
    EXPECT_EQ(M->NoteTimeStamp, Now0());
    EXPECT_EQ(M->EndTime, Now0());
    for (TPlayer *p : P)
        EXPECT_EQ(p->LastTimeOnCourt, Now0());
    EXPECT_TRUE(P[0]->FirstCheckIn);
    EXPECT_FALSE(P[1]->FirstCheckIn);
    EXPECT_EQ(P[0]->Discount, Currency::FromInt(10));
    EXPECT_EQ(B.Final->Entry1(), B.Lines[0]->Entry()); // the winner moved on

    // First check-in (players 1, 2), last time on court (all four), the
    // winner processing's match save, then the one changed discount.
    const int firstMatch = Saves.indexOf(QStringLiteral("match %1").arg(M->ID));
    // Six player saves come before the match is first saved. Check-in accounts for two, as only
    // players 1 and 2 change there, and the last time on court for four.
    ASSERT_GE(firstMatch, 6);
    EXPECT_EQ(Saves.mid(0, 6), (QStringList{"player 1", "player 2", "player 1", "player 2", "player 3", "player 4"}));
    EXPECT_EQ(Saves.last(), QStringLiteral("player 1"));
    EXPECT_EQ(Saves.count(QStringLiteral("player 4")), 1); // an unchanged discount is not saved
}

TEST_F(MatchResultTest, TheResultIsStampedOnlyWhenItHasJustBeenEnteredAndOnlyADecidedMatchKeepsADuration)
{
    // Two comparisons are kept apart. The stamp depends on StartWinner, the winner when the input
    // was begun: it must be 0 and the new winner must not. WinnerChanged compares with the winner
    // that the match has at the moment of the call. In the second case an earlier apply has
    // already set winner 1, so the result is stamped but not changed.
    struct Case {
        int startWinner, before, winner;
        bool stamped, changed;
        int duration;
    } cases[] = {
        {0, 0, 1, true, true, 75},  // a result entered
        {0, 1, 1, true, false, 75}, // an earlier apply entered it: stamped again
        {1, 1, 2, false, true, 75}, // a changed result
        {0, 0, 0, false, false, 0}, // still undecided
        {2, 2, 0, false, true, 0},  // set back to undecided: no duration
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.startWinner << " -> " << c.winner);
        // The match is shared by all the cases, so everything that a case reads afterwards is set
        // anew here.
        M->SetWinner(c.before);
        M->EndTime = 0;
        // A value other than 0, so that a duration of 0 afterwards proves that it was cleared. The
        // input carries 75 minutes in every case, even where the match ends up undecided.
        M->SetDuration(12);
        TMatchResultInput input = Decided(c.winner);
        input.StartWinner = c.startWinner;
        const TMatchResultOutcome outcome = EnterMatchResult(*M, input, Now0());
        EXPECT_EQ(outcome.ResultStamped, c.stamped);
        EXPECT_EQ(outcome.WinnerChanged, c.changed);
        EXPECT_EQ(M->EndTime, c.stamped ? Now0() : 0);
        EXPECT_EQ(P[2]->LastTimeOnCourt, c.stamped ? Now0() : 0);
        EXPECT_EQ(M->Duration(), c.duration);
        P[2]->LastTimeOnCourt = 0;
    }
}

TEST_F(MatchResultTest, UnsetChoicesKeepTheMatchsOwnAndAReversedMatchIsVisitedSideTwoFirst)
{
    M->SetScoreStatus(7);
    M->Highlight = 9;
    M->ReverseHomeAway = true;
    // Score status and highlight are left unset in this input, and unset means "keep": a default
    // written over the match would lose the 7 and the 9.
    TMatchResultInput input = Decided();
    input.FirstCheckIn = {true, true, true, true};
    EnterMatchResult(*M, input, Now0());
    EXPECT_EQ(M->ScoreStatus(), 7);
    EXPECT_EQ(M->Highlight, 9);
    // Side 2's players first, as the dialog shows them.
    EXPECT_EQ(Saves.mid(0, 4), (QStringList{"player 3", "player 4", "player 1", "player 2"}));
}

// With this check-in type the presence goes to the players' CheckedIn, and it does so for an input
// without a winner too. All four are saved, even player 3, whose value does not change.
TEST_F(MatchResultTest, CheckInTypeOneSetsAndSavesEveryPlayerOfTheMatch)
{
    T.CheckInType = 1;
    P[1]->CheckedIn = true;
    TMatchResultInput input;
    input.Present = {true, false, false, true};
    EnterMatchResult(*M, input, Now0());
    EXPECT_TRUE(P[0]->CheckedIn);
    EXPECT_FALSE(P[1]->CheckedIn);
    EXPECT_TRUE(P[3]->CheckedIn);
    EXPECT_EQ(Saves.mid(0, 4), (QStringList{"player 1", "player 2", "player 3", "player 4"}));
}

TEST_F(MatchResultTest, TheScoreboardWritesADecidedContestOnlySavesItThenMovesTheWinnerOn)
{
    // All four presence bits are set. The input's own presence is left at its default, so a
    // scoreboard result that wrote the status byte would show up here.
    M->Status = 0x0F;
    P[0]->Discount = Currency::FromInt(3);
    TMatchResultInput input;
    input.Source = TMatchResultSource::Scoreboard;
    input.Scores.Clear();
    // An undecided contest from the scoreboard is dropped as a whole, without any save.
    const TMatchResultOutcome undecided = EnterMatchResult(*M, input, Now0());
    EXPECT_FALSE(undecided.Entered);
    EXPECT_TRUE(Saves.isEmpty());

    input.Winner = 2;
    input.Scores.Set(1, 2, 10);
    M->SetCourt(Court);
    // The court is showing the match, so the outcome names it as one to free. Freeing it is left
    // to the caller, and the match keeps the court it is planned on.
    Court->Match = M;
    const TMatchResultOutcome outcome = EnterMatchResult(*M, input, Now0());
    EXPECT_TRUE(outcome.Entered);
    EXPECT_TRUE(outcome.WinnerChanged);
    // The match has just been decided, yet the scoreboard leaves the end time alone, unlike the
    // dialog.
    EXPECT_FALSE(outcome.ResultStamped);
    EXPECT_EQ(outcome.CourtsToFree, std::vector<TCourt *>{Court});
    EXPECT_EQ(M->Winner(), 2);
    EXPECT_EQ(M->GetScores(1, 2), 10);
    EXPECT_EQ(M->GetScores(1, 3), -1);
    EXPECT_EQ(B.Final->Entry1(), B.Lines[1]->Entry());
    // Nothing of the dialog's: court, status byte, times, players.
    EXPECT_EQ(M->Court(), Court);
    EXPECT_EQ(M->Status, 0x0F);
    EXPECT_EQ(M->EndTime, 0);
    EXPECT_EQ(P[0]->Discount, Currency::FromInt(3));
    ASSERT_GE(Saves.size(), 2);
    EXPECT_EQ(Saves.mid(0, 2), (QStringList{"match 1011", "match 1011"})); // its own save, then ProcessWinner's
    EXPECT_EQ(Saves.filter(QStringLiteral("player")).size(), 0);
}

// A set without a score may follow the scored ones but not precede one. The check comes before the
// first write and holds for all three sources, as a refusal halfway through would leave a winner
// moved on with half a score. A single point on either side makes a set scored, as 0-1 in the
// seventh does.
TEST_F(MatchResultTest, AScoreWithAnEmptySetBeforeAScoredOneIsRefusedBeforeAnythingChanges)
{
    struct Case {
        const char *Name;
        TMatchResultSource Source;
        std::vector<std::pair<int, int>> Sets;
    } cases[] = {
        {"dialog, gap in the middle", TMatchResultSource::MatchDialog, {{6, 3}, {0, 0}, {6, 4}}},
        {"dialog, first set empty", TMatchResultSource::MatchDialog, {{0, 0}, {6, 4}, {6, 2}}},
        {"dialog, gap before the seventh",
         TMatchResultSource::MatchDialog,
         {{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {0, 1}}},
        {"scoreboard", TMatchResultSource::Scoreboard, {{0, 0}, {10, 0}}},
        {"round-robin window", TMatchResultSource::RoundRobinResults, {{0, 0}, {1, 0}}},
    };
    TOfficial *umpire = T.Officials->Add();
    // The match starts with a score of its own, so that "left alone" can be told from "cleared"
    // after a refusal.
    M->SetScores(1, 1, 2);
    M->SetScores(1, 2, 1);
    M->StartTime = At(3, 14, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Saves.clear();
        // The rest of the input is complete and valid. Any step that ran before the check would
        // therefore leave a trace in the fields compared below.
        TMatchResultInput input = Decided();
        input.Source = c.Source;
        input.Scores.Clear();
        for (size_t s = 0; s < c.Sets.size(); ++s) {
            input.Scores.Set(int(s) + 1, 1, c.Sets[s].first);
            input.Scores.Set(int(s) + 1, 2, c.Sets[s].second);
        }
        input.Court = Court;
        input.Umpire = umpire;
        input.Present = {true, true, true, true};
        input.Note = QStringLiteral("refused");
        input.NoteChanged = true;
        input.Discounts = {Currency::FromInt(10), std::nullopt, std::nullopt, std::nullopt};
        const QString text = QStringLiteral("The score of match %1 has a set without a score before a set with a "
                                            "score. The result is not sent to Fixtra: enter the sets in order.")
                                 .arg(M->ID);
        // The text can be asked for beforehand without entering anything, and it is the same one
        // that the outcome carries after a refused attempt.
        EXPECT_EQ(MatchResultRefusal(*M, input), text);

        const TMatchResultOutcome outcome = EnterMatchResult(*M, input, Now0());

        EXPECT_EQ(outcome.Refusal, text);
        EXPECT_FALSE(outcome.Entered);
        EXPECT_FALSE(outcome.WinnerChanged);
        EXPECT_TRUE(outcome.CourtsToFree.empty());
        // Nothing saved: not the match, not the next round, not a player.
        EXPECT_TRUE(Saves.isEmpty()) << Saves.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(M->Winner(), 0);
        EXPECT_EQ(M->GetScores(1, 1), 2);
        EXPECT_EQ(M->GetScores(2, 1), 0);
        EXPECT_EQ(M->EndTime, 0);
        EXPECT_EQ(M->Duration(), 0);
        EXPECT_EQ(M->Court(), nullptr);
        EXPECT_EQ(M->Official1(), nullptr);
        EXPECT_EQ(M->Status, 0);
        EXPECT_TRUE(M->Note.isEmpty());
        EXPECT_EQ(M->NoteTimeStamp, 0);
        EXPECT_EQ(B.Final->Entry1(), nullptr); // the winner did not move on
        for (TPlayer *p : P)
            EXPECT_EQ(p->LastTimeOnCourt, 0);
        EXPECT_EQ(P[0]->Discount, Currency());
    }
    // The same match with its sets in order is entered.
    EXPECT_TRUE(MatchResultRefusal(*M, Decided()).isEmpty());
    EXPECT_TRUE(EnterMatchResult(*M, Decided(), Now0()).Entered);
    EXPECT_EQ(B.Final->Entry1(), B.Lines[0]->Entry());
}

TEST_F(MatchResultTest, TheOfferedDurationOfAStartedMatchChangesNothing)
{
    // The offer is the number of minutes since the start: 12:55 to 14:30 gives 95. It is capped at
    // 999 and does not go below 0 when the start lies ahead. A duration that is already there is
    // offered unchanged, and a decided match without one gets 0. The start 1000 minutes back is a
    // fraction of a day, and 1000.0 keeps the division from being cut to 0.
    struct Case {
        const char *Name;
        TDateTime Start;
        int Duration, Winner;
        TDateTime Now;
        int Offered;
    } cases[] = {
        {"started 95 minutes ago", At(3, 12, 55), 0, 0, Now0(), 95},
        {"started 1000 minutes ago", Now0() - 1000.0 / (24 * 60), 0, 0, Now0(), 999},
        {"starts later", At(3, 15, 0), 0, 0, Now0(), 0},
        {"not started", 0, 0, 0, Now0(), 0},
        {"has a duration", At(3, 12, 55), 40, 0, Now0(), 40},
        {"has a winner", At(3, 12, 55), 0, 1, Now0(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        M->StartTime = c.Start;
        M->SetDuration(c.Duration);
        M->SetWinner(c.Winner);
        EXPECT_EQ(OfferedDuration(*M, c.Now), c.Offered);
        // The offer is only a suggestion for the user: working it out must not write it to the
        // match.
        EXPECT_EQ(M->Duration(), c.Duration);
    }
}

} // namespace
