// The courts on the main window and its judo hooks, on a tournament built
// in the test: a scheduled match dropped on a court (the questions, the
// refusal of another location, the saves and log lines), freeing a court
// and the duration it gives, the balloon's text, a click and a double
// click on a busy court, the scheduled list as the drag source; the
// scoreboard, the weight check and the options from the main window.

#include "hostlink/sender_test_util.h"
#include "station/log_texts.h"
#include "station/match_builders.h"

#include "hostlink/save_hooks.h"
#include "hostlink/send_thread.h"
#include "judo/contest/judo_match.h"
#include "judo/scoreboard/color_button.h"
#include "judo/scoreboard/judo_screen.h"
#include "judo/scoreboard/options.h"
#include "judo/weighin/weigh_in.h"
#include "judo/weighin/weight_check.h"
#include "model/base/date_texts.h"
#include "model/competition/event.h"
#include "model/competition/league.h"
#include "model/draws/draw.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/vocabulary/sports.h"
#include "state/configuration.h"
#include "station/controls/court_overview.h"
#include "station/controls/dravo_combo_box.h"
#include "station/controls/nav_bar.h"
#include "station/main/main_window.h"
#include "station/pages/match_list_model.h"
#include "station/pages/match_list_view.h"
#include "station/station_run.h"
#include "views/common/messages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace station_test;

// Runs the main window offline on a small tournament and checks what happens when matches go on
// and off courts and when the judo dialogs open. SetUp starts the station and replaces its
// message, question and match dialog hooks with recorders; Build then fills the current tournament
// and paints the court overview, so it comes before any Drop. Drop drives the overview's drag
// handlers as a user would. The tests compare the courts and matches with three traces: the
// recorded texts, the window's log and the send thread's queues. Dialogs that block are handled by
// a timer armed before the command that opens them.
class MainCourtsTest : public ::testing::Test {
protected:
    // The order matters: the settings paths come first, then the window starts, then the hooks go
    // in, and last the tournament pointer is taken.
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        // QSettings applies a path only to objects created after the call, so both formats are
        // redirected to the temporary folder before the window starts. Without this a test could
        // read and change the user's own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Folder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Folder.path());
        const TStationOptions options = OfflineStationOptions(Folder, WakeUp);
        Window.Start(options);
        // Records the match instead of opening a modal dialog, which would block the test.
        Window->MatchesPage().OpenMatchDialog = [this](TMatch *m) { Opened.push_back(m); };
        StationMessages().ShowMessage = [this](TMsgDlgType type, const QString &text) {
            Messages << text;
            MessageTypes.push_back(type);
        };
        // The lambda reads Answer when the question is asked, so a test can change its reply
        // between two drops.
        StationMessages().AskYesNo = [this](TMsgDlgType type, const QString &text) {
            Questions << text;
            QuestionTypes.push_back(type);
            return Answer;
        };
        // Taken only after the start, and not owned here. Build adds its courts and matches to
        // this same tournament.
        T = CurrentTournament;
    }
    void TearDown() override
    {
        // Stopped while the recorders are still in place, so a message raised during the stop
        // lands in the fixture. The hooks are shared by the whole process and capture this
        // fixture, so they must be reset before it is destroyed.
        Window.Stop();
        StationMessages() = TStationMessages();
    }

    // Courts C1, C3 (North) and C2 (South); S1 Jansen - Smit scheduled on
    // C1, S2 de Vries - Bakker on C2, X Jansen - de Vries on C3, H Jong
    // against the winner of S2; every line feeds its match.
    void Build(int sport = SportTennis)
    {
        North = T->Locations->Add();
        North->ID = 1;
        North->Name = QStringLiteral("North");
        South = T->Locations->Add();
        South->ID = 2;
        South->Name = QStringLiteral("South");
        // Adds the courts in the order C1, C2, C3. FreeCourtOfMatch is later expected to save them
        // in that order.
        auto court = [&](int id, const QString &name, TLocation *location) {
            TCourt *c = T->Courts->Add();
            c->ID = id;
            c->Name = name;
            c->SetLocation(location);
            return c;
        };
        Court1 = court(1, QStringLiteral("C1"), North);
        Court2 = court(2, QStringLiteral("C2"), South);
        Court3 = court(3, QStringLiteral("C3"), North);
        TDraw *draw = AddDraw(*T, 1, QStringLiteral("MS"));
        // Gives each entry a single player with the same ID as the entry, so Player1 is the whole
        // side.
        auto entry = [&](int id, const QString &last) {
            return AddEntry(*T, id, AddPlayer(*T, id, QStringLiteral("P"), last));
        };
        // A TDateTime counts in days, so 1.0 / 24 is one hour: S1 is at 9:00, S2 at 10:00, X at
        // 11:00 and H at 12:00.
        const TDateTime nine = EncodeDateTime(2026, 5, 1, 9, 0);
        // Jansen and de Vries are kept in variables because each plays twice: Jansen in S1 and X,
        // de Vries in S2 and X. The questions about players on other courts depend on this
        // overlap.
        TEntry *jansen = entry(1, QStringLiteral("Jansen"));
        TEntry *deVries = entry(3, QStringLiteral("de Vries"));
        S1 = AddMatch(*T, 1, draw, jansen, entry(2, QStringLiteral("Smit")), nine);
        // SetCourt gives the court a match is scheduled on. The court's Match field says what is
        // on it now, and stays null until a match is put there.
        S1->SetCourt(Court1);
        S2 = AddMatch(*T, 2, draw, deVries, entry(4, QStringLiteral("Bakker")), nine + 1.0 / 24);
        S2->SetCourt(Court2);
        X = AddMatch(*T, 3, draw, jansen, deVries, nine + 2.0 / 24);
        X->SetCourt(Court3);
        H = AddMatch(*T, 4, draw, entry(5, QStringLiteral("Jong")), nullptr, nine + 3.0 / 24);
        // H's second side is S2's winner, not known yet.
        H->Source2 = S2;
        // For H the second source is the match S2 itself, so this pass also makes S2 lead to H.
        for (TMatch *m : {S1, S2, X, H}) {
            m->Source1->WinnerTo = m;
            m->Source2->WinnerTo = m;
        }
        // The window is refreshed only after the tournament is complete: the matches are
        // classified for the lists, and the combos are filled from the locations and courts just
        // added.
        T->Sport = sport;
        Window->ApplySport(sport);
        T->ClassifyAllMatches();
        Window->FillLocationCombo();
        Window->FillCourtCombo();
        Window->UpdateSportActions();
        // The overview lays its courts out when it paints.
        Window->MatchesPage().CourtOverview()->resize(800, Window->MatchesPage().CourtOverview()->height());
        // grab paints the overview without showing the window. At() needs the cell rectangles this
        // produces, here for a width of 800.
        Window->MatchesPage().CourtOverview()->grab();
    }

    // List 0 holds the scheduled matches and list 2 the finished ones.
    TMatchListModel &Scheduled() const { return *Window->MatchesPage().MatchModel(Window->MatchesPage().MatchList(0)); }
    // The court's cell centre in the overview.
    QPoint At(const TCourt *court) const { return court->ItemRect.center(); }

    // Selects the match in the scheduled list and drops it on the court.
    void Drop(TMatch *match, TCourt *court)
    {
        // The drop itself carries no match: the window takes the one selected in the source list.
        // The check below catches a match that isn't in the list. A failed ASSERT leaves only this
        // helper, and the calling test goes on.
        Window->MatchesPage().MatchList(0)->SelectRow(Scheduled().RowOf(match));
        ASSERT_EQ(Window->MatchesPage().MatchList(0)->SelectedMatch(), match);
        // Starts as false, so a true can only come from the handler.
        bool accept = false;
        Window->MatchesPage().CourtOverview()->OnDragOver(Window->MatchesPage().CourtOverview(),
                                                          Window->MatchesPage().MatchList(0), At(court), accept);
        ASSERT_TRUE(accept);
        Window->MatchesPage().CourtOverview()->OnDragDrop(Window->MatchesPage().CourtOverview(),
                                                          Window->MatchesPage().MatchList(0), At(court));
    }

    // Returns the log up to now. A test that wants only the lines of one step notes the size first
    // and compares from there.
    QStringList Log() const { return LogTexts(Window->LogFileName()); }
    // Lists the queued court saves in order, with repeats kept: putting S1 on C1 and freeing it
    // gives C1 twice.
    QList<TCourt *> QueuedCourts() const
    {
        QList<TCourt *> out;
        for (int i = 0; i < Window.SendThread().CourtList.Count(); ++i)
            out << Window.SendThread().CourtList.GetCourt(i);
        return out;
    }
    // The court's queued saves, with the match each carried.
    int QueuedMatches(const TMatch *match) const
    {
        // Counts how often this match itself waits in the match queue, comparing pointers. Court
        // saves don't count here.
        int n = 0;
        for (int i = 0; i < Window.SendThread().MatchList.Count(); ++i)
            n += Window.SendThread().MatchList.Get(i) == match ? 1 : 0;
        return n;
    }
    // Builds the line expected when a match goes on a court. LogInfo is read at the time of the
    // call, so call it after the drop.
    QString SetLine(const TCourt *court, const TMatch *match) const
    {
        return QStringLiteral("Set match on court ") + court->Name + u' ' + match->LogInfo();
    }

    // Members are destroyed in reverse order, so the folder and WakeUp outlive the station that
    // uses them.
    QTemporaryDir Folder;
    std::shared_ptr<sender_test::TSteppedWakeUp> WakeUp = std::make_shared<sender_test::TSteppedWakeUp>();
    // The arrow reaches the main window, the dot reaches the run around it, such as its send
    // thread and session. Window.Window is the window object, needed where a QObject pointer is
    // asked for.
    TStationRun Window;
    TTournament *T = nullptr;
    std::vector<TMatch *> Opened;
    QStringList Messages;
    // Runs parallel to Messages, as QuestionTypes does to Questions. Clearing only the texts ends
    // the match between indexes, so the types are checked before such a clear.
    std::vector<TMsgDlgType> MessageTypes;
    QStringList Questions;
    std::vector<TMsgDlgType> QuestionTypes;
    // The reply given to every question until a test changes it.
    bool Answer = true;
    TLocation *North = nullptr;
    TLocation *South = nullptr;
    TCourt *Court1 = nullptr;
    TCourt *Court2 = nullptr;
    TCourt *Court3 = nullptr;
    TMatch *S1 = nullptr;
    TMatch *S2 = nullptr;
    TMatch *X = nullptr;
    TMatch *H = nullptr;
};

TEST_F(MainCourtsTest, AMatchDroppedOnAFreeCourtGoesOnItSavedAndLogged)
{
    Build();
    // Together with the later Now() this brackets the start time, so the test needs no fixed
    // clock.
    const TDateTime before = Now();
    Drop(S1, Court1);
    EXPECT_TRUE(Questions.isEmpty()) << qPrintable(Questions.join(u'|'));
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(Court1->Match, S1);
    EXPECT_EQ(S1->Court(), Court1);
    EXPECT_GE(S1->StartTime, before);
    EXPECT_LE(S1->StartTime, Now());
    EXPECT_EQ(QueuedCourts(), QList<TCourt *>{Court1});
    // The match itself is not saved by going on a court.
    EXPECT_EQ(QueuedMatches(S1), 0);
    EXPECT_EQ(Log().last(), SetLine(Court1, S1));
    // Its players are playing now.
    EXPECT_TRUE(S1->Entry1()->Player1()->IsPlaying);
    // De Vries is only scheduled, so the playing flag must come from being on a court and not from
    // having a match.
    EXPECT_FALSE(S2->Entry1()->Player1()->IsPlaying);
    // IsOnCourt returns the court itself, not a yes or no.
    EXPECT_EQ(S1->Entry1()->Player1()->IsOnCourt(), Court1);
}

TEST_F(MainCourtsTest, OnlyDragsFromTheScheduledListAreTakenAndADropNeedsACourtAndAMatch)
{
    Build();
    struct TCase {
        QObject *Source;
        bool Accepted;
    };
    // The null source is what Qt reports for a drag that comes from another program. The last case
    // is a real object that is not a match list.
    const TCase cases[] = {{Window->MatchesPage().MatchList(0), true},
                           {Window->MatchesPage().MatchList(1), false},
                           {Window->MatchesPage().MatchList(2), false},
                           {nullptr, false},
                           {Window.Window.get(), false}};
    for (const TCase &c : cases) {
        // Preset to the opposite of the expected value, so a handler that leaves accept untouched
        // fails in each case.
        bool accept = !c.Accepted;
        Window->MatchesPage().CourtOverview()->OnDragOver(Window->MatchesPage().CourtOverview(), c.Source, At(Court1),
                                                          accept);
        EXPECT_EQ(accept, c.Accepted);
    }
    // A drop from another list, on no court, or without a selected match
    // changes nothing.
    Window->MatchesPage().MatchList(0)->SelectRow(Scheduled().RowOf(S1));
    // Each of these drops breaks one condition and keeps the others valid. Here S1 is selected and
    // the point is on C1, but the source is list 1.
    Window->MatchesPage().CourtOverview()->OnDragDrop(Window->MatchesPage().CourtOverview(),
                                                      Window->MatchesPage().MatchList(1), At(Court1));
    // The right list and a selected match, but a point outside every court.
    Window->MatchesPage().CourtOverview()->OnDragDrop(Window->MatchesPage().CourtOverview(),
                                                      Window->MatchesPage().MatchList(0), QPoint(-50, -50));
    Window->MatchesPage().MatchList(0)->SelectRow(-1);
    Window->MatchesPage().CourtOverview()->OnDragDrop(Window->MatchesPage().CourtOverview(),
                                                      Window->MatchesPage().MatchList(0), At(Court1));
    EXPECT_EQ(Court1->Match, nullptr);
    EXPECT_TRUE(QueuedCourts().isEmpty());

    // The scheduled list starts drags of its rows; the others do not.
    EXPECT_TRUE(Window->MatchesPage().MatchList(0)->dragEnabled());
    EXPECT_FALSE(Window->MatchesPage().MatchList(1)->dragEnabled());
    const QModelIndex row = Scheduled().index(0, 0);
    EXPECT_TRUE(Scheduled().flags(row) & Qt::ItemIsDragEnabled);
    // The row just past the end gives an invalid index, which must not be draggable.
    EXPECT_FALSE(Scheduled().flags(Scheduled().index(Scheduled().rowCount(), 0)) & Qt::ItemIsDragEnabled);
    // mimeData hands its object to the caller, so the test has to delete it.
    std::unique_ptr<QMimeData> mime(Scheduled().mimeData({row}));
    EXPECT_NE(mime, nullptr);
}

TEST_F(MainCourtsTest, ABusyCourtAndAnotherScheduledCourtAreAskedAndConfirmedInTheLog)
{
    Build();
    Drop(S2, Court2);
    // Taken after the first drop, so the comparison below sees only the lines of the second.
    const int logged = Log().size();

    // S1 (scheduled on C1) onto C2, which holds S2: both questions.
    Drop(S1, Court2);
    ASSERT_EQ(Questions.size(), 2) << qPrintable(Questions.join(u'|'));
    EXPECT_EQ(Questions[0], QStringLiteral("Another match is already on this Court. Do you want to put this match on "
                                           "this Court instead?"));
    EXPECT_EQ(Questions[1], QStringLiteral("This match is scheduled for Court C1. Are you sure you want to put this "
                                           "match on Court C2 instead?"));
    EXPECT_EQ(QuestionTypes[0], TMsgDlgType::mtWarning);
    EXPECT_EQ(QuestionTypes[1], TMsgDlgType::mtWarning);
    EXPECT_EQ(Court2->Match, S1);
    // Once confirmed, the match is also rescheduled: its own court changes from C1 to C2.
    EXPECT_EQ(S1->Court(), Court2);
    // The match that was on the court is on none; its own court stays.
    EXPECT_EQ(Court1->Match, nullptr);
    EXPECT_EQ(S2->Court(), Court2);
    for (TCourt *c : *T->Courts)
        EXPECT_NE(c->Match, S2);
    const QStringList log = Log().mid(logged);
    // Each confirmed question leaves its own line, in the order asked, before the line for the
    // put.
    EXPECT_EQ(log,
              (QStringList{QStringLiteral("Set match on court C2 USER CONFIRMED OVERWRITE BUSY COURT"),
                           QStringLiteral("Set match on court C2 USER CONFIRMED OVERWRITE MATCH SCHEDULED TO COURT C1"),
                           SetLine(Court2, S1)}));
    // One save for S2 and one for S1. Replacing a different match does not save the court as free
    // in between.
    EXPECT_EQ(QueuedCourts(), (QList<TCourt *>{Court2, Court2}));
}

TEST_F(MainCourtsTest, ANoEndsThePutWithoutAChange)
{
    Build();
    Drop(S2, Court2);
    Answer = false;
    const int logged = Log().size();
    Drop(S1, Court2);
    // S1 on C2 would raise two questions. The first No ends the put, so the second is never asked.
    EXPECT_EQ(Questions.size(), 1);
    EXPECT_EQ(Court2->Match, S2);
    EXPECT_EQ(S1->Court(), Court1);
    EXPECT_EQ(Log().size(), logged);
    // The one save left is from putting S2 there.
    EXPECT_EQ(QueuedCourts().size(), 1);

    // Not busy, but scheduled elsewhere: the second question, refused.
    Questions.clear();
    Drop(S1, Court3);
    EXPECT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions[0].startsWith(QStringLiteral("This match is scheduled for Court C1.")));
    EXPECT_EQ(Court3->Match, nullptr);
    EXPECT_EQ(S1->Court(), Court1);
}

TEST_F(MainCourtsTest, DroppingAMatchOnItsOwnCourtAsksAndStartsItAgain)
{
    Build();
    Drop(S1, Court1);
    // Moved ten minutes back so that the new start is clearly later. Two drops in the same instant
    // could otherwise give equal times.
    S1->StartTime = Now() - 10.0 / MinsPerDay;
    const TDateTime earlier = S1->StartTime;
    Drop(S1, Court1);
    // Its players are on this court: that line, then the busy court.
    ASSERT_EQ(Questions.size(), 2) << qPrintable(Questions.join(u'|'));
    EXPECT_TRUE(Questions[0].startsWith(QStringLiteral("Player ")));
    EXPECT_TRUE(Questions[1].startsWith(QStringLiteral("Another match is already on this Court.")));
    EXPECT_EQ(Court1->Match, S1);
    EXPECT_GT(S1->StartTime, earlier);
    EXPECT_EQ(Log().last(), SetLine(Court1, S1));
    // Saved free, then saved with the match again.
    EXPECT_EQ(QueuedCourts(), (QList<TCourt *>{Court1, Court1, Court1}));
}

TEST_F(MainCourtsTest, PlayersOnTwoOtherCourtsGiveTwoLinesBeforeTheQuestion)
{
    Build();
    Drop(S1, Court1);
    // Jansen is now on C1 through S1 and de Vries on C2 through S2, so X finds both its players
    // busy.
    Drop(S2, Court2);
    ASSERT_TRUE(Questions.isEmpty());
    Drop(X, Court3);
    // X is scheduled on C3 and C3 is free, so the players are the only thing to ask about. Both
    // lines share one question.
    ASSERT_EQ(Questions.size(), 1);
    const QString expected =
        QStringLiteral("Player %1 is playing MS on Court C1.\n").arg(X->Entry1()->Player1()->FormatName()) +
        QStringLiteral("Player %1 is playing MS on Court C2.\n").arg(X->Entry2()->Player1()->FormatName()) +
        QStringLiteral("\nDo you still want to put this match on the Court?");
    EXPECT_EQ(Questions[0], expected);
    EXPECT_EQ(QuestionTypes[0], TMsgDlgType::mtConfirmation);
    EXPECT_EQ(Court3->Match, X);

    // Refused: nothing moves.
    Answer = false;
    Questions.clear();
    // Passing false frees the court without asking. With Answer already false, an asked question
    // would leave X on the court.
    Window->FreeCourt(Court3, false);
    Drop(X, Court3);
    EXPECT_EQ(Questions.size(), 1);
    EXPECT_EQ(Court3->Match, nullptr);
}

// Weight classes of one name are held in several age groups: the
// question names the event on the other court whole.
TEST_F(MainCourtsTest, ThePlayerElsewhereLineNamesTheEventWithItsAgeGroup)
{
    Build();
    TLeague *league = T->Leagues->Add();
    league->Name = QStringLiteral("U15");
    // All matches share this event, but only S1 goes on a court before X, so Jansen alone gets a
    // line.
    TEvent *event = S1->Draw()->Event;
    event->Name = QStringLiteral("-57 kg");
    event->SetLeague(league);
    Drop(S1, Court1);
    ASSERT_TRUE(Questions.isEmpty());
    Drop(X, Court3);
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_EQ(
        Questions[0],
        QStringLiteral("Player %1 is playing U15 -57 kg on Court C1.\n").arg(X->Entry1()->Player1()->FormatName()) +
            QStringLiteral("\nDo you still want to put this match on the Court?"));
}

TEST_F(MainCourtsTest, ACourtOfAnotherLocationIsRefusedBeforeAnythingIsAsked)
{
    Build();
    Drop(S2, Court2);
    // The location filter on North: C2 (South) takes no match.
    Window->MatchesPage().LocationCombo()->setCurrentIndex(1);
    // Index 1 of the location combo is North and index 0 is "<All>", which leaves the overview's
    // Location null.
    ASSERT_EQ(Window->MatchesPage().CourtOverview()->Location, North);
    const int logged = Log().size();
    const int queued = QueuedCourts().size();
    // S2 is no longer in the filtered list: put it from the code.
    Window->PutMatchOnCourt(S1, Court2);
    // C2 is busy and S1 is scheduled on C1, so both questions would be due. None is asked, which
    // shows that the location is checked first.
    EXPECT_TRUE(Questions.isEmpty()) << qPrintable(Questions.join(u'|'));
    EXPECT_EQ(Messages,
              QStringList{QStringLiteral("You cannot put this match on Court C2 as it is on another location.")});
    EXPECT_EQ(MessageTypes.back(), TMsgDlgType::mtError);
    EXPECT_EQ(Court2->Match, S2);
    EXPECT_EQ(Log().size(), logged);
    EXPECT_EQ(QueuedCourts().size(), queued);
    // A court of the location shown is fine; "<All>" takes any court.
    Window->PutMatchOnCourt(S1, Court1);
    EXPECT_EQ(Court1->Match, S1);
    Window->MatchesPage().LocationCombo()->setCurrentIndex(0);
    ASSERT_EQ(Window->MatchesPage().CourtOverview()->Location, nullptr);
    // Frees C2 first, so that putting S2 back raises no question about a busy court.
    Window->FreeCourt(Court2, false);
    Window->PutMatchOnCourt(S2, Court2);
    EXPECT_EQ(Court2->Match, S2);
    EXPECT_EQ(Messages.size(), 1);
}

TEST_F(MainCourtsTest, FreeingACourtGivesAStartedMatchItsDurationOnce)
{
    Build();
    struct TCase {
        double StartedMinutesAgo;
        int Duration;
        int Expected;
        int MatchSaves;
    };
    // A match started 47.6 minutes ago gets 48, rounded and not cut to 47, and is saved once. A
    // duration of 12 already there stays and causes no save. A start time of 0 means never
    // started, so the duration remains 0.
    const TCase cases[] = {
        {47.6, 0, 48, 1}, {47.6, 12, 12, 0}, {0, 0, 0, 0}, // never started
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.StartedMinutesAgo);
        // The cases reuse one match and one court, so the counts below hold only if the queues and
        // questions start empty.
        Window.SendThread().ClearQueues();
        Questions.clear();
        Drop(S1, Court1);
        S1->StartTime = c.StartedMinutesAgo > 0 ? Now() - c.StartedMinutesAgo / MinsPerDay : 0;
        S1->SetDuration(c.Duration);
        // The context menu on the court: the point is kept, "Free Court"
        // asks.
        Window->MatchesPage().CourtOverview()->OnMouseDown(Window->MatchesPage().CourtOverview(), Qt::RightButton,
                                                           Qt::NoModifier, At(Court1));
        // The menu action receives no position of its own: it frees the court at the point kept by
        // this right click.
        EXPECT_EQ(Window->MatchesPage().CourtOverviewPosition(), At(Court1));
        EXPECT_TRUE(Window->MatchesPage().CourtOverviewMenu()->isVisible());
        Window->MatchesPage().CourtOverviewMenu()->hide();
        Window->MatchesPage().FreeCourtAction()->trigger();
        ASSERT_EQ(Questions.size(), 1);
        EXPECT_EQ(Questions[0], QStringLiteral("Are you sure you want to clear Court C1?"));
        EXPECT_EQ(Court1->Match, nullptr);
        EXPECT_EQ(S1->Duration(), c.Expected);
        EXPECT_EQ(QueuedMatches(S1), c.MatchSaves);
        // The first save is the put, the second the freeing.
        EXPECT_EQ(QueuedCourts(), (QList<TCourt *>{Court1, Court1}));
        EXPECT_EQ(Log().last(), QStringLiteral("Clear court C1 ") + S1->LogInfo());
        EXPECT_FALSE(S1->Entry1()->Player1()->IsPlaying);
    }
}

TEST_F(MainCourtsTest, FreeingIsAskedAndAFreeCourtIsLoggedWithoutAMatch)
{
    Build();
    Drop(S1, Court1);
    // With a No the match stays, and the queue holds only the save from the put.
    Answer = false;
    Window->MatchesPage().CourtOverview()->OnMouseDown(Window->MatchesPage().CourtOverview(), Qt::RightButton,
                                                       Qt::NoModifier, At(Court1));
    Window->MatchesPage().CourtOverviewMenu()->hide();
    Window->MatchesPage().FreeCourtAction()->trigger();
    EXPECT_EQ(Court1->Match, S1);
    EXPECT_EQ(QueuedCourts().size(), 1);

    // Off any court: nothing; a free court, freed without asking.
    Answer = true;
    Questions.clear();
    // The kept point now lies on no court, so the action has nothing to free and asks nothing.
    Window->MatchesPage().CourtOverview()->OnMouseDown(Window->MatchesPage().CourtOverview(), Qt::RightButton,
                                                       Qt::NoModifier, QPoint(-9, -9));
    Window->MatchesPage().CourtOverviewMenu()->hide();
    Window->MatchesPage().FreeCourtAction()->trigger();
    EXPECT_TRUE(Questions.isEmpty());
    Window->FreeCourt(Court3, false);
    EXPECT_TRUE(Questions.isEmpty());
    // Without a match, a space and a dash stand where LogInfo would be, hence the two spaces after
    // the court's name.
    EXPECT_EQ(Log().last(), QStringLiteral("Clear court C3  -"));
    // A null court is accepted and ignored, even when asking is requested.
    Window->FreeCourt(nullptr, true);
    EXPECT_TRUE(Questions.isEmpty());

    // FreeCourtOfMatch lets every court holding the match go.
    Court3->Match = S1;
    // S1 is now on two courts, C3 having been set by hand without a save. Emptying the queue
    // leaves just the saves of the call below, one per court.
    Window.SendThread().ClearQueues();
    Window->FreeCourtOfMatch(S1);
    EXPECT_EQ(Court1->Match, nullptr);
    EXPECT_EQ(Court3->Match, nullptr);
    EXPECT_EQ(QueuedCourts(), (QList<TCourt *>{Court1, Court3}));
}

TEST_F(MainCourtsTest, TheBalloonTellsWhatIsPlayedAndSinceWhen)
{
    Build();
    // The same style is passed to FormatDisplayTime below, so both texts format the time alike.
    T->TimeDisplayStyle = 1;
    EXPECT_EQ(Window->MatchesPage().CourtOverview1GetHintText(Court1), QString());
    Drop(S1, Court1);
    S1->RoundName = QStringLiteral("Final");
    // 12.2 minutes appears as 12 in the balloon.
    S1->StartTime = Now() - 12.2 / MinsPerDay;
    QString hint;
    Window->MatchesPage().CourtOverview()->OnGetHintText(Window->MatchesPage().CourtOverview(), Court1, hint);
    EXPECT_EQ(hint, QStringLiteral("MS - Final\n") + S1->Team1(false, false, true) + QStringLiteral(" - ") +
                        S1->Team2(false, false, true) + QStringLiteral("\nStart: ") +
                        FormatDisplayTime(S1->StartTime, 1) + QStringLiteral(" (12 minutes)"));
    EXPECT_TRUE(hint.contains(QStringLiteral("Jansen")));
    // Without a start time there are no minutes.
    S1->StartTime = 0;
    // The text ends after two spaces: both the time and the bracket with the minutes are left out.
    EXPECT_TRUE(Window->MatchesPage().CourtOverview1GetHintText(Court1).endsWith(QStringLiteral("Start:  ")));
}

TEST_F(MainCourtsTest, AClickOnABusyCourtSelectsItsMatchAndADoubleClickOpensIt)
{
    Build();
    Drop(S2, Court2);
    Window->MatchesPage().MatchList(0)->SelectRow(-1);
    Window->show();
    // The click handlers receive only the overview, not a position. The court comes from
    // MouseCourt, which this mouse move sets.
    QMouseEvent move(QEvent::MouseMove, QPointF(At(Court2)),
                     QPointF(Window->MatchesPage().CourtOverview()->mapToGlobal(At(Court2))), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Window->MatchesPage().CourtOverview(), &move);
    ASSERT_EQ(Window->MatchesPage().CourtOverview()->MouseCourt(), Court2);
    Window->MatchesPage().CourtOverview()->OnClick(Window->MatchesPage().CourtOverview());
    EXPECT_EQ(Window->MatchesPage().MatchList(0)->SelectedMatch(), S2);
    EXPECT_TRUE(Opened.empty());

    // Deselected again, so the selection seen next must come from the double click.
    Window->MatchesPage().MatchList(0)->SelectRow(-1);
    Window->MatchesPage().CourtOverview()->OnDblClick(Window->MatchesPage().CourtOverview());
    EXPECT_EQ(Window->MatchesPage().MatchList(0)->SelectedMatch(), S2);
    EXPECT_EQ(Opened, std::vector<TMatch *>{S2});

    // A free court selects nothing.
    QMouseEvent free(QEvent::MouseMove, QPointF(At(Court3)),
                     QPointF(Window->MatchesPage().CourtOverview()->mapToGlobal(At(Court3))), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // Moves the mouse court from C2 to the free C3 before the next double click.
    QApplication::sendEvent(Window->MatchesPage().CourtOverview(), &free);
    Window->MatchesPage().MatchList(0)->SelectRow(-1);
    Window->MatchesPage().CourtOverview()->OnDblClick(Window->MatchesPage().CourtOverview());
    EXPECT_EQ(Window->MatchesPage().MatchList(0)->SelectedMatch(), nullptr);
    EXPECT_EQ(Opened.size(), 1u);
}

// ---- judo ----

TEST_F(MainCourtsTest, TheScoreboardNeedsBothPlayers)
{
    Build(SportJudo);
    Window->MatchesPage().MatchList(0)->SelectRow(Scheduled().RowOf(H));
    bool opened = false;
    // If a scoreboard did open, its event loop would run this and close it, so the test couldn't
    // hang. Otherwise the timer waits for processEvents below and finds no screen.
    QTimer::singleShot(0, Window.Window.get(), [&] {
        opened = Window->JudoScreen() != nullptr;
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    Window->MatchesPage().ScoreboardButton()->click();
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Not all players are known.")});
    EXPECT_EQ(MessageTypes.back(), TMsgDlgType::mtError);
    EXPECT_EQ(Window->JudoScreen(), nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    // Nothing selected: nothing happens.
    Window->MatchesPage().MatchList(0)->SelectRow(-1);
    // With no row selected the command returns quietly: the message count stays at one.
    Window->btnScoreboardClick();
    EXPECT_EQ(Messages.size(), 1);
}

TEST_F(MainCourtsTest, TheScoreboardRunsTheSelectedMatchAndItsResultIsSavedAndReclassified)
{
    Build(SportJudo);
    Drop(S1, Court1);
    // The main window is never shown here, so isVisible would be false. isVisibleTo asks whether
    // the button would appear with its window.
    ASSERT_TRUE(Window->MatchesPage().ScoreboardButton()->isVisibleTo(Window.Window.get()));
    Window->MatchesPage().MatchList(0)->SelectRow(Scheduled().RowOf(S1));
    TMatch *loaded = nullptr;
    TMatch *next = nullptr;
    // Armed before the command because btnScoreboardClick returns only once the screen is closed.
    // The lambda runs inside that wait, so the locals it captures by reference are still alive.
    QTimer::singleShot(0, Window.Window.get(), [&] {
        TfrmJudoScreen *screen = Window->JudoScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->isVisible());
        loaded = Window->CurrentJudoMatch()->Match;
        next = screen->NextMatch;
        screen->btnIppon1Plus->click();
        screen->Button14->click();
    });
    Window->btnScoreboardClick();
    EXPECT_EQ(loaded, S1);
    // S2 at 10:00 follows S1 at 9:00 in the scheduled list.
    EXPECT_EQ(next, S2);
    EXPECT_EQ(Window->JudoScreen(), nullptr);
    // The judo match object outlives the screen, but lets go of its match.
    EXPECT_EQ(Window->CurrentJudoMatch()->Match, nullptr);
    EXPECT_EQ(S1->Winner(), 1);
    // At least one save is required, since scoring and closing may each queue one.
    EXPECT_GE(QueuedMatches(S1), 1);
    // Finished: out of the scheduled list, into the finished one.
    EXPECT_EQ(Scheduled().RowOf(S1), -1);
    EXPECT_GE(Window->MatchesPage().MatchModel(Window->MatchesPage().MatchList(2))->RowOf(S1), 0);
    // One monitor: no audience window.
    EXPECT_EQ(Window->ScoreboardMonitor(), nullptr);
}

TEST_F(MainCourtsTest, TheJudoCommandsOfTheMainWindow)
{
    Build(SportTennis);
    EXPECT_FALSE(Window->CheckWeightAction()->isVisible());
    EXPECT_FALSE(Window->ExtraMenu()->menuAction()->isVisible());
    // Switches the open window from tennis to judo. The actions and the navigation pane are
    // refreshed by separate calls, so each has to follow the change of sport.
    Window->ApplySport(SportJudo);
    T->Sport = SportJudo;
    Window->UpdateSportActions();
    Window->FillNavBar();
    EXPECT_TRUE(Window->CheckWeightAction()->isVisible());
    EXPECT_TRUE(Window->ExtraMenu()->menuAction()->isVisible());
    EXPECT_TRUE(Window->PlayerMenu()->actions().contains(Window->CheckWeightAction()));
    EXPECT_EQ(Window->CheckWeightAction()->text(), QStringLiteral("Check Weight..."));
    EXPECT_EQ(Window->CheckWeightAction()->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(Window->CheckWeightAction()->toolTip(), QStringLiteral("Check Weight"));
    EXPECT_TRUE(Window->ExtraMenu()->actions().contains(Window->ExtraOptionsAction()));
    EXPECT_EQ(Window->ExtraOptionsAction()->text(), QStringLiteral("Options"));

    // "Check Weight...": the weigh-in dialog, modal.
    QString title;
    // The menu action blocks while its dialog is open, so the timer inspects and closes it from
    // within. The cast gives null if some other widget is modal.
    QTimer::singleShot(0, Window.Window.get(), [&] {
        auto *dialog = dynamic_cast<TfrmWeightCheck *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        dialog->reject();
    });
    Window->CheckWeightAction()->trigger();
    EXPECT_EQ(title, QStringLiteral("Weigh-In"));

    // "Options": "Matches" switched off leaves "Weigh In" alone in the
    // navigation pane, and the weigh-in page takes the approval setting.
    ASSERT_EQ(Window->NavBar()->Count(), 2);
    // Both the setting and the page start as true, so the false found at the end must have come
    // through the dialog.
    Window.Session->Configuration().WeightApprovedCheckbox = true;
    Window->WeighInFrame()->WeightApprovedCheckbox = true;
    QTimer::singleShot(0, Window.Window.get(), [&] {
        auto *dialog = dynamic_cast<TfrmOptions *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->chkShowMatches->setChecked(false);
        dialog->ChkCheckWeightApproved->setChecked(false);
        dialog->Button1->click();
    });
    Window->ExtraOptionsAction()->trigger();
    EXPECT_FALSE(Window.Session->Configuration().ShowMatches);
    ASSERT_EQ(Window->NavBar()->Count(), 1);
    EXPECT_EQ(Window->NavBar()->Item(0).Caption, QStringLiteral("Weigh In"));
    // With "Matches" gone from the pane, the window moves to the page that is left.
    EXPECT_EQ(Window->CurrentPage(), TfrmMain::PageWeighIn);
    EXPECT_EQ(Window->WeighInFrame()->WeightApprovedCheckbox, Window.Session->Configuration().WeightApprovedCheckbox);
    // The comparison above would also hold if both values had stayed true. This line proves the
    // change.
    EXPECT_FALSE(Window->WeighInFrame()->WeightApprovedCheckbox);
}

} // namespace
