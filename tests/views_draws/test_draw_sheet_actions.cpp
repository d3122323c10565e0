// The draw sheet's actions on the line under the cursor: by key, by double
// click and by its pop-up menu, on the judo sample's sheets. The requests
// the model makes to the program are recorded; clearing a match and
// removing an entry change the model and are sent to the test host.

#include "hostlink/sender_fixture.h"

#include "model/base/message_service.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/league.h"
#include "model/competition/stage_entry.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_result.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/sports.h"
#include "model/vocabulary/winners.h"
#include "state/tournament_notifier.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/common/messages.h"
#include "views/draws/dravo_draw.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The requests and messages the actions caused, as "Kind:ID" (the match's
// or entry's ID) or "Kind:text".
struct TActionLog {
    // In the order of arrival. Tests compare the whole list, so an unexpected extra request fails
    // them too.
    QStringList Lines;
    // Answer to every question.
    bool Yes = true;

    // The handlers keep a pointer to this log, so it must stay in place while they can be called.
    // The tournament's handlers are replaced by a further call, but the two signal connections are
    // added again, and ShowMatch would then be logged twice.
    void Install(TTournament &t, TTournamentNotifier &notifier)
    {
        const auto record = [this](const char *kind, int id) {
            Lines << QStringLiteral("%1:%2").arg(QLatin1String(kind)).arg(id);
        };
        t.OnShowOOPMatch = [record](TMatch *m) { record("ShowOOPMatch", m->ID); };
        t.OnPlanEvent = [record](TMatch *m) { record("PlanMatch", m->ID); };
        t.OnReplacePartner = [record](TMatch *m) { record("ReplacePartner", m->ID); };
        t.OnSelectEntry = [record](TMatch *m, TStageEntryList *, TStageEntryList *, TLinkList *) {
            record("SelectEntry", m->ID);
        };
        t.OnEntryProperties = [record](TEntry *e) { record("EntryProperties", e->ID); };
        // Logged under the ID of the entry it belongs to, or -1 if it has none, so that it can be
        // compared with the entry's line.
        t.OnStageEntryProperties = [record](TStageEntry *se) {
            record("StageEntryProperties", se->Entry() ? se->Entry()->ID : -1);
        };
        QObject::connect(&notifier, &TTournamentNotifier::ShowMatch,
                         [record](TMatch *m) { record("ShowMatch", m->ID); });
        QObject::connect(&notifier, &TTournamentNotifier::MatchProperties,
                         [record](TMatch *m) { record("MatchProperties", m->ID); });
        StationMessages().ShowMessage = [this](TMsgDlgType, const QString &text) { Lines << "Message:" + text; };
        // Yes is read when the question comes, not when the handler is set, so a test can change
        // the answer at any time.
        StationMessages().AskYesNo = [this](TMsgDlgType, const QString &text) {
            Lines << "Question:" + text;
            return Yes;
        };
        // Only the first three characters are kept, enough to recognise a text such as "ID:"
        // without depending on the data after it.
        MessageService().ShowMessage = [this](const QString &text) { Lines << "ModelMessage:" + text.left(3); };
        // Questions from the model itself are answered but not logged, unlike those of the sheet.
        MessageService().AskYesNo = [this](const QString &) { return Yes; };
    }
    static void Uninstall()
    {
        // The two services outlive the test and still point to its log. Assigning fresh objects
        // drops those handlers before the log goes.
        StationMessages() = TStationMessages();
        MessageService() = TMessageService();
    }
};

TDraw *ActionKnockOutDraw(TTournament &t)
{
    // A consolation is asked for as well, because the same draw also serves the test of the
    // consolation sheet. Null when no draw fits; the tests assert on it.
    for (TDraw *d : *t.Draws)
        if (!d->IsRoundRobin() && d->DrawSize >= 8 && d->Matches.Count() > 0 && d->Consolation != 0)
            return d;
    return nullptr;
}

TDraw *ActionPoolDraw(TTournament &t)
{
    for (TDraw *d : *t.Draws)
        if (d->IsRoundRobin() && d->Matches.Count() > 0)
            return d;
    return nullptr;
}

// A main-part match line whose two sources hold entries, without a
// result; played: given one (side 1 wins), scheduled first.
TMatch *ActionMatchLine(const TDraw &draw, bool played)
{
    for (TMatch *m : draw.Matches) {
        // Both sides must be known and no winner set yet. Planning numbers from 100000 up belong
        // to the consolation part and are passed over.
        if (m->Planning >= 100000 || !m->Source1 || !m->Source2 || !m->Source1->Entry() || !m->Source2->Entry() ||
            !m->IsMatch() || m->Winner() != 0)
            continue;
        // Done for unplayed lines as well, so even a call with played false may change the model
        // and save the match.
        if (m->PlayTime() == 0) {
            m->SetPlayTime(46000.5);
            m->Save();
        }
        if (played) {
            TMatchResultInput result;
            result.Source = TMatchResultSource::Scoreboard;
            result.Winner = WinnerSide1;
            result.Scores.Set(1, 1, 10);
            result.Scores.Set(1, 2, 0);
            // The result is entered at 46000.6, just after the start at 46000.5. If it is refused,
            // the search goes on with the next match, and the play time set above remains.
            if (!EnterMatchResult(*m, result, 46000.6).Entered)
                continue;
        }
        return m;
    }
    return nullptr;
}

// A main-part first-round line holding an entry.
TMatch *ActionEntryLine(const TDraw &draw)
{
    // A line without a first source is fed by no earlier match, which makes it a first-round line.
    for (TMatch *m : draw.Matches)
        if (m->Planning < 100000 && !m->Source1 && m->Entry())
            return m;
    return nullptr;
}

class DrawSheetActions : public ::testing::Test {
protected:
    DrawSheetActions()
    {
        BuildSample(TSampleSport::Judo, T, {});
        // The global pointer has to name this tournament before a sheet acts on it. The destructor
        // sets it back to null, so that it never outlasts T.
        CurrentTournament = &T;
        Notifier.Attach(T);
        // Comes after the tournament is filled and attached, so the log starts without anything
        // the set-up might cause.
        Log.Install(T, Notifier);
        Draw = ActionKnockOutDraw(T);
    }
    ~DrawSheetActions() override
    {
        // Taken down in the reverse order of the set-up: first the handlers that write to the log,
        // then the notifier, last the global pointer.
        TActionLog::Uninstall();
        Notifier.Detach();
        CurrentTournament = nullptr;
    }

    // The sheet of the draw's plan of that part, shown, following the
    // notifier.
    void Build(TDravoDraw &sheet, TDraw *draw, TDravoDrawSubType part = ddMain)
    {
        sheet.resize(700, 500);
        // If no plan has the wanted part, the sheet is shown without a draw. A test that needs a
        // special part therefore checks DrawSubType afterwards.
        for (const TDrawSheetPlan &plan : DrawSheetPlans(*draw))
            if (plan.SubType == part) {
                sheet.Build(draw, plan);
                break;
            }
        sheet.Follow(Notifier);
        sheet.show();
    }
    // The cursor onto the line; the log emptied.
    void Select(TDravoDraw &sheet, const TMatch *line)
    {
        // A failed ASSERT leaves only this helper, and the calling test runs on. The log is
        // emptied after the move, so what it holds later comes from the action alone.
        ASSERT_TRUE(sheet.SelectMatch(line));
        Log.Lines.clear();
    }
    // Builds the expected line in the same "Kind:ID" form that the log writes.
    QString Line(const char *kind, int id) const { return QStringLiteral("%1:%2").arg(QLatin1String(kind)).arg(id); }
    void TriggerMenu(TDravoDraw &sheet, const char *name)
    {
        // Actions are found by their object name, not by the text shown. The check stops the
        // helper before a null action could be triggered.
        QAction *action = sheet.ActionMenu()->findChild<QAction *>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }

    QTemporaryDir Dir;
    TTournament T;
    // The order of these members matters: the log path needs Dir, the notifier needs Hooks, and
    // members are destroyed in the reverse order.
    TDM Hooks{nullptr, Dir.filePath(QStringLiteral("saves.log"))};
    TTournamentNotifier Notifier{Hooks};
    TActionLog Log;
    TDraw *Draw = nullptr;
};

TEST_F(DrawSheetActions, KeysOnAMatchLineAskTheModelForTheirRequests)
{
    ASSERT_NE(Draw, nullptr);
    TDravoDraw sheet;
    Build(sheet, Draw);
    // Played, so the line has a result. The keys must reach the match all the same.
    TMatch *m = ActionMatchLine(*Draw, true);
    ASSERT_NE(m, nullptr);
    struct TCase {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        QString Expected; // "" for nothing
    };
    // F6 acts the same with and without Ctrl, while Shift leads to the order of play. F5 gives the
    // debug text only with all three modifiers.
    const TCase cases[] = {
        {Qt::Key_F6, Qt::NoModifier, Line("ShowMatch", m->ID)},
        {Qt::Key_F6, Qt::ControlModifier, Line("ShowMatch", m->ID)},
        {Qt::Key_F6, Qt::ShiftModifier, Line("ShowOOPMatch", m->ID)},
        {Qt::Key_F7, Qt::NoModifier, Line("PlanMatch", m->ID)},
        {Qt::Key_Return, Qt::NoModifier, Line("MatchProperties", m->ID)},
        {Qt::Key_Enter, Qt::KeypadModifier, Line("MatchProperties", m->ID)},
        {Qt::Key_F5, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("ModelMessage:ID:")},
        {Qt::Key_F5, Qt::ControlModifier, QString()},
        // A match line is not a first-round line.
        {Qt::Key_F12, Qt::NoModifier, QString()},
        // Ctrl+Enter needs a loser line of a first-match consolation.
        {Qt::Key_Return, Qt::ControlModifier, QString()},
    };
    for (const TCase &c : cases) {
        // Selecting anew for each key gives every case the same cursor and an empty log, whatever
        // the key before it did.
        Select(sheet, m);
        QTest::keyClick(&sheet, c.Key, c.Modifiers);
        // An empty expectation must become an empty list. A list holding one empty string would
        // never equal an empty log.
        const QStringList expected = c.Expected.isEmpty() ? QStringList() : QStringList{c.Expected};
        EXPECT_EQ(Log.Lines, expected) << "key " << c.Key << " modifiers " << int(c.Modifiers);
        // The cursor stays on the line.
        EXPECT_EQ(sheet.SelectedMatch(), m);
    }
}

TEST_F(DrawSheetActions, TheMenuRunsEachActionOnTheLineUnderTheCursor)
{
    ASSERT_NE(Draw, nullptr);
    TDravoDraw sheet;
    Build(sheet, Draw);
    ASSERT_EQ(sheet.PopupMenu, sheet.ActionMenu());
    // The menu key opens it at the cursor.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0), sheet.mapToGlobal(QPoint(0, 0)));
    // sendEvent delivers at once, so the menu can be checked on the next line. It goes to the
    // viewport, where a scroll area receives such events.
    QApplication::sendEvent(sheet.viewport(), &event);
    EXPECT_TRUE(sheet.ActionMenu()->isVisible());
    // An open pop-up takes keys and mouse for itself, so it is closed before the actions are
    // tried.
    sheet.ActionMenu()->hide();

    TMatch *m = ActionMatchLine(*Draw, true);
    TMatch *entryLine = ActionEntryLine(*Draw);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(entryLine, nullptr);
    const int entryID = entryLine->Entry()->ID;
    struct TCase {
        const char *Action;
        TMatch *Line;
        QString Expected;
    };
    // The kinds carry different IDs: selecting an entry logs the ID of the line's match, the two
    // property dialogs log the ID of the entry standing there.
    const TCase cases[] = {
        {"MatchProperties", m, Line("MatchProperties", m->ID)},
        {"PlanMatch", m, Line("PlanMatch", m->ID)},
        {"ShowMatch", m, Line("ShowMatch", m->ID)},
        {"ShowOOPMatch", m, Line("ShowOOPMatch", m->ID)},
        {"SelectEntry", entryLine, Line("SelectEntry", entryLine->ID)},
        {"SelectEntry", m, QString()},
        // Not in a repechage of the semi-finalists.
        {"SelectConsolationEntry", entryLine, QString()},
        {"InsertFirstMatchConsolationEntry", entryLine, QString()},
        // A singles entry has no partner.
        {"ReplacePartner", entryLine, QString()},
        {"EntryProperties", entryLine, Line("EntryProperties", entryID)},
        {"StageEntryProperties", entryLine,
         entryLine->Entry()->StageEntries.FindStage(Draw->Stage) ? Line("StageEntryProperties", entryID) : QString()},
        {"EntryProperties", m->Entry() ? nullptr : m, QString()},
        // Singles: the players keep their places.
        {"Switch12", entryLine, QString()},
        {"ShowDebugInfo", m, QStringLiteral("ModelMessage:ID:")},
    };
    for (const TCase &c : cases) {
        // A null line marks a case that does not apply: EntryProperties is expected to stay silent
        // on m only if m holds no entry.
        if (!c.Line)
            continue;
        Select(sheet, c.Line);
        TriggerMenu(sheet, c.Action);
        const QStringList expected = c.Expected.isEmpty() ? QStringList() : QStringList{c.Expected};
        EXPECT_EQ(Log.Lines, expected) << c.Action << " on line " << c.Line->Planning;
    }
    // Forwarding the byes changes the draw and sends it: asked first;
    // declined, nothing else happens.
    Select(sheet, m);
    // Answering no keeps the draw as it is, so the log may hold the question and nothing more.
    Log.Yes = false;
    TriggerMenu(sheet, "ForwardByes");
    // Named with its event whole: the age group, then the weight class.
    ASSERT_NE(Draw->Event->League(), nullptr);
    EXPECT_EQ(Log.Lines, QStringList{QStringLiteral("Question:Do you want to forward the byes of %1 %2 - %3?")
                                         .arg(Draw->Event->League()->Name, Draw->Event->Name, Draw->Name)});
}

// What the sheet's menu shows, in order, when it opens: the visible
// entries' names, "-" for a separator, "(off)" after a disabled entry.
QStringList ShownMenu(TDravoDraw &sheet)
{
    // Sets what is visible and enabled just as opening the menu would, so the menu need not be
    // popped up.
    sheet.UpdateActionMenu();
    QStringList shown;
    for (QAction *a : sheet.ActionMenu()->actions()) {
        // Separators and hidden entries are left out, so the result holds only commands, in menu
        // order.
        if (a->isSeparator() || !a->isVisible())
            continue;
        shown << a->objectName() + (a->isEnabled() ? QString() : QStringLiteral("(off)"));
    }
    return shown;
}

// Weight classes of one name are held in several age groups, and each
// event has a "Main Draw": the question names the draw with its event
// whole, as the events tree shows it (age group, then weight class).
TEST_F(DrawSheetActions, ForwardByesNamesTheDrawWithItsWholeEvent)
{
    const char *const leagues[] = {"Seniors Women", "Juniors", "U15"};
    std::vector<TDraw *> draws;
    // Takes the first three knock-out draws that belong to an event and have a match with both
    // sides known. The search may schedule matches on its way.
    for (TDraw *d : *T.Draws)
        if (!d->IsRoundRobin() && d->Event && ActionMatchLine(*d, false) && draws.size() < std::size(leagues))
            draws.push_back(d);
    ASSERT_EQ(draws.size(), std::size(leagues));
    QStringList expected;
    // All three draws end up with the same weight class and the same draw name. Only the age group
    // tells them apart, as in "Juniors -57 kg - Main Draw", so a question without it would fail.
    for (size_t i = 0; i < draws.size(); ++i) {
        TLeague *league = T.Leagues->Add();
        league->Name = QString::fromLatin1(leagues[i]);
        draws[i]->Event->Name = QStringLiteral("-57 kg");
        draws[i]->Event->SetLeague(league);
        draws[i]->Name = QStringLiteral("Main Draw");
        expected << QStringLiteral("Question:Do you want to forward the byes of %1 -57 kg - Main Draw?")
                        .arg(QString::fromLatin1(leagues[i]));
    }
    Log.Yes = false;
    QStringList asked;
    for (TDraw *d : draws) {
        TDravoDraw sheet;
        Build(sheet, d);
        Select(sheet, ActionMatchLine(*d, false));
        TriggerMenu(sheet, "ForwardByes");
        // Appends everything logged for this draw. A second message would make the list longer
        // than expected.
        asked << Log.Lines;
    }
    EXPECT_EQ(asked, expected);
}

TEST_F(DrawSheetActions, TheMenuOffersOnlyTheCommandsSomethingAnswersEnabledByTheLine)
{
    ASSERT_NE(Draw, nullptr);
    TMatch *m = ActionMatchLine(*Draw, true);
    TMatch *entryLine = ActionEntryLine(*Draw);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(entryLine, nullptr);
    // Whether the entry has a stage entry for the draw's stage depends on the sample, so the
    // expected menu is worked out from the model.
    const bool staged = entryLine->Entry()->StageEntries.FindStage(Draw->Stage) != nullptr;
    // A played match line holds its winner's entry.
    const char *matchEntry = m->Entry() ? "EntryProperties" : "EntryProperties(off)";
    // The entry is tested first because a line without one has nothing to search for a stage.
    const char *matchStage = m->Entry() && m->Entry()->StageEntries.FindStage(Draw->Stage)
                                 ? "StageEntryProperties"
                                 : "StageEntryProperties(off)";
    // At 100 % the sheet zooms out only.
    const QStringList zoom = {QStringLiteral("ZoomIn(off)"), QStringLiteral("ZoomOut"), QStringLiteral("Zoom100(off)")};
    struct TCase {
        const char *Name;
        bool Handlers;
        bool Debug;
        TMatch *Line;
        QStringList Expected;
    };
    // The lists give the exact order of the menu. A command without a handler is missing
    // altogether; one that only does not suit the line is there with "(off)".
    const TCase cases[] = {
        // Only the notifier's answers: the match dialog and the lists.
        {"match line, station's handlers", false, false, m,
         QStringList{"MatchProperties", "ShowMatch", "ForwardByes", "ClearMatch", "DeleteEntry(off)"} + zoom},
        {"entry line, station's handlers", false, false, entryLine,
         QStringList{"MatchProperties(off)", "ShowMatch(off)", "ForwardByes", "ClearMatch", "DeleteEntry"} + zoom},
        // Handlers installed: their commands come, enabled by the line.
        {"match line, handlers", true, false, m,
         QStringList{"MatchProperties", "PlanMatch", "ShowMatch", "ShowOOPMatch", "SelectEntry(off)",
                     "SelectConsolationEntry(off)", "InsertFirstMatchConsolationEntry(off)", "ReplacePartner(off)",
                     matchEntry, matchStage, "ForwardByes", "ClearMatch", "DeleteEntry(off)"} +
             zoom},
        {"entry line, handlers, debug", true, true, entryLine,
         QStringList{"MatchProperties(off)", "PlanMatch(off)", "ShowMatch(off)", "ShowOOPMatch(off)", "SelectEntry",
                     "SelectConsolationEntry(off)", "InsertFirstMatchConsolationEntry(off)", "ReplacePartner(off)",
                     "EntryProperties", staged ? "StageEntryProperties" : "StageEntryProperties(off)", "ForwardByes",
                     "ClearMatch", "DeleteEntry", "ShowDebugInfo"} +
             zoom},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The fixture has already installed all handlers, so the cases without them must take them
        // off. The notifier's two connections stay, which is why MatchProperties and ShowMatch
        // appear in every case.
        if (c.Handlers) {
            Log.Install(T, Notifier);
        } else {
            T.OnPlanEvent = nullptr;
            T.OnShowOOPMatch = nullptr;
            T.OnReplacePartner = nullptr;
            T.OnSelectEntry = nullptr;
            T.OnEntryProperties = nullptr;
            T.OnStageEntryProperties = nullptr;
        }
        TDravoDraw sheet;
        Build(sheet, Draw);
        // Has to be set before ShownMenu brings the menu up to date, or the debug command would
        // not be listed.
        sheet.ShowDebugCommands = c.Debug;
        Select(sheet, c.Line);
        // Joined to one text, a failure prints both menus in readable form.
        EXPECT_EQ(ShownMenu(sheet).join(u' ').toStdString(), c.Expected.join(u' ').toStdString());
    }
    // A changed pair is an entry, which does not reach the host: "Switch
    // Players" is never offered.
    TDravoDraw sheet;
    Build(sheet, Draw);
    // Asks whether the command is offered at all, whatever line is selected. The last case above
    // has installed the handlers, so a lack of them is not the reason.
    EXPECT_FALSE(sheet.OffersAction(QStringLiteral("Switch12")));
}

TEST_F(DrawSheetActions, KeysWhoseRequestNothingAnswersAreLeftOut)
{
    ASSERT_NE(Draw, nullptr);
    // Only these four are taken away; the two handlers for entry properties stay. The cases below
    // use just the keys that lead to the missing ones.
    T.OnPlanEvent = nullptr;
    T.OnShowOOPMatch = nullptr;
    T.OnReplacePartner = nullptr;
    T.OnSelectEntry = nullptr;
    TDravoDraw sheet;
    Build(sheet, Draw);
    TMatch *m = ActionMatchLine(*Draw, false);
    TMatch *entryLine = ActionEntryLine(*Draw);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(entryLine, nullptr);
    struct TCase {
        TMatch *Line;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
    };
    // Plain and Ctrl+Enter on an entry line are included because they too can end in an entry
    // selection.
    const TCase cases[] = {
        {m, Qt::Key_F7, Qt::NoModifier},
        {m, Qt::Key_F6, Qt::ShiftModifier},
        {entryLine, Qt::Key_F12, Qt::NoModifier},
        {entryLine, Qt::Key_Return, Qt::NoModifier},
        {entryLine, Qt::Key_Return, Qt::ControlModifier},
    };
    for (const TCase &c : cases) {
        Select(sheet, c.Line);
        QTest::keyClick(&sheet, c.Key, c.Modifiers);
        EXPECT_TRUE(Log.Lines.isEmpty()) << c.Key << ": " << qPrintable(Log.Lines.join(u'|'));
    }
    // Not even "no match" without a line: the key is no command here.
    TDravoDraw none;
    // This sheet never gets a draw, so it has no line under the cursor.
    none.resize(300, 200);
    none.show();
    ASSERT_EQ(none.SelectedMatch(), nullptr);
    Log.Lines.clear();
    for (Qt::Key key : {Qt::Key_F7, Qt::Key_F12}) {
        QTest::keyClick(&none, key);
        EXPECT_TRUE(Log.Lines.isEmpty()) << key << ": " << qPrintable(Log.Lines.join(u'|'));
    }
}

TEST_F(DrawSheetActions, ZoomFromTheMenuTheKeysAndCtrlWheelIsAnnounced)
{
    ASSERT_NE(Draw, nullptr);
    TDravoDraw sheet;
    Build(sheet, Draw);
    QList<int> announced;
    // Collects each announced zoom, so both a wrong value and an announcement too many show in the
    // list.
    sheet.OnZoomChanged = [&announced](TDravoDraw *, int zoom) { announced << zoom; };
    TriggerMenu(sheet, "ZoomOut");
    TriggerMenu(sheet, "ZoomOut");
    TriggerMenu(sheet, "ZoomIn");
    // A digit key sets the zoom directly: 5 gives 50 %, from whatever value it had.
    QTest::keyClick(&sheet, Qt::Key_5);
    const auto wheel = [&sheet](int delta, Qt::KeyboardModifiers mods) {
        const QPointF at(20, 20);
        // 120 is one notch of a usual mouse wheel, positive when turned away from the user.
        QWheelEvent event(at, sheet.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(sheet.viewport(), &event);
    };
    wheel(120, Qt::ControlModifier);
    wheel(-120, Qt::ControlModifier);
    wheel(-120, Qt::ControlModifier);
    // Without Ctrl the wheel moves the cursor, the zoom stays.
    wheel(-120, Qt::NoModifier);
    TriggerMenu(sheet, "Zoom100");
    // Already 100: nothing to announce.
    TriggerMenu(sheet, "Zoom100");
    // From 100, the menu goes to 90, 80 and back to 90, the key sets 50, and the wheel gives 60,
    // 50 and 40. The plain wheel adds nothing, the first Zoom100 gives 100, and the second is
    // silent.
    EXPECT_EQ(announced, (QList<int>{90, 80, 90, 50, 60, 50, 40, 100}));
    EXPECT_EQ(sheet.Zoom(), 100);
}

// The menu offers a zoom step only where it moves the zoom (10 to 100 %).
TEST_F(DrawSheetActions, TheMenuOffersOnlyTheZoomStepsThatAct)
{
    ASSERT_NE(Draw, nullptr);
    TDravoDraw sheet;
    Build(sheet, Draw);
    const auto offered = [&sheet](const char *name) { return sheet.ActionApplies(QString::fromLatin1(name)); };
    struct TCase {
        int Zoom;
        bool In, Out, Reset;
    };
    // The two ends and the middle: at 100 there is no step in and nothing to reset, at 10 no step
    // out, at 50 all three act.
    for (const TCase c : {TCase{100, false, true, false}, TCase{50, true, true, true}, TCase{10, true, false, true}}) {
        sheet.SetZoom(c.Zoom);
        // Makes sure the value was taken as given; otherwise the expectations would be checked at
        // a different zoom.
        ASSERT_EQ(sheet.Zoom(), c.Zoom);
        EXPECT_EQ(offered("ZoomIn"), c.In) << c.Zoom;
        EXPECT_EQ(offered("ZoomOut"), c.Out) << c.Zoom;
        EXPECT_EQ(offered("Zoom100"), c.Reset) << c.Zoom;
    }
}

TEST_F(DrawSheetActions, CtrlAltShiftZAsksForTheXSLOutput)
{
    ASSERT_NE(Draw, nullptr);
    TDravoDraw sheet;
    Build(sheet, Draw);
    int asked = 0;
    // Pressed before a handler is set: the key must then do nothing.
    QTest::keyClick(&sheet, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    // A call from the right sheet adds 1, any other adds 100, so a wrong sender cannot end up as
    // the expected 1. The press without Shift must not count either.
    sheet.OnExportXSL = [&asked, &sheet](TDravoDraw *sender) { asked += sender == &sheet ? 1 : 100; };
    QTest::keyClick(&sheet, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(&sheet, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(asked, 1);
}

TEST_F(DrawSheetActions, WithoutALineEachActionSaysNoMatchButEnterAndForwardByesStaySilent)
{
    TDravoDraw sheet; // no draw: no line under the cursor
    sheet.resize(300, 200);
    sheet.show();
    ASSERT_EQ(sheet.SelectedMatch(), nullptr);
    // Goes through the whole menu, including commands a user might not be shown, because each must
    // cope with a missing line.
    for (QAction *action : sheet.ActionMenu()->actions()) {
        if (action->isSeparator())
            continue;
        Log.Lines.clear();
        action->trigger();
        // The zoom needs no line either.
        const QStringList expected = action->objectName() == QLatin1String("ForwardByes") ||
                                             action->objectName().startsWith(QLatin1String("Zoom"))
                                         ? QStringList()
                                         : QStringList{QStringLiteral("Message:no match")};
        EXPECT_EQ(Log.Lines, expected) << qPrintable(action->objectName());
    }
    Log.Lines.clear();
    // Enter and the double click find no line and stay silent, while Delete reports it. The log is
    // not emptied between them, so the last check covers all three.
    QTest::keyClick(&sheet, Qt::Key_Return);
    QTest::mouseDClick(sheet.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(Log.Lines.isEmpty());
    QTest::keyClick(&sheet, Qt::Key_Delete);
    EXPECT_EQ(Log.Lines, QStringList{QStringLiteral("Message:no match")});
}

TEST_F(DrawSheetActions, DoubleClickOnAMatchOpensItsDialogAndOnAFirstRoundLineTheEntrySelection)
{
    ASSERT_NE(Draw, nullptr);
    TDravoDraw sheet;
    Build(sheet, Draw);
    TMatch *m = ActionMatchLine(*Draw, false);
    TMatch *entryLine = ActionEntryLine(*Draw);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(entryLine, nullptr);
    QStringList requests;
    for (TMatch *line : {m, entryLine}) {
        // Empties the log for each line, so what is collected below belongs to this double click
        // only.
        Select(sheet, line);
        // The point to click is worked out from the table's own measures, and the test does this
        // only at a zoom of 100.
        ASSERT_EQ(sheet.Zoom(), 100);
        // A visible cell of the line in the cursor's row.
        const TDravoTableRow *row = sheet.DravoTableRows.Items(sheet.Row());
        const int tag = sheet.Cells(sheet.Col(), sheet.Row())->Tag;
        // A negative x means that no cell is found yet; it also ends the search as soon as one is.
        QPoint inCell(-1, -1);
        for (int c = 0; c < row->Cols() && inCell.x() < 0; ++c) {
            const TDravoTableCell *cell = row->DravoTableCells.Items(c);
            // Hidden or very narrow cells are passed over, so the middle lies well inside: a cell
            // 40 wide starting at 100 is clicked at 120.
            if (cell->Tag == tag && cell->Width() > 2)
                inCell = QPoint(row->ColLeft(c) + cell->Width() / 2, sheet.RowTop(sheet.Row()) + row->Height / 2);
        }
        ASSERT_GE(inCell.x(), 0);
        // Confirms that the point hits the line before the click. Otherwise a wrong point would
        // look like a wrong action.
        ASSERT_EQ(sheet.ItemAt(inCell.x(), inCell.y())->Tag, tag);
        QTest::mouseDClick(sheet.viewport(), Qt::LeftButton, Qt::NoModifier, inCell);
        EXPECT_EQ(sheet.SelectedMatch(), line);
        requests << Log.Lines;
    }
    EXPECT_EQ(requests, QStringList({Line("MatchProperties", m->ID), Line("SelectEntry", entryLine->ID)}))
        << qPrintable(requests.join(u'|'));
}

TEST_F(DrawSheetActions, DeleteOnAPlayedMatchClearsItsScoreAndOnAnUnplayedOneItsSchedule)
{
    ASSERT_NE(Draw, nullptr);
    TDravoDraw sheet;
    Build(sheet, Draw);
    // The two stages of Delete are tried on the same match: the first takes the result and leaves
    // the play time, the second takes the play time.
    TMatch *played = ActionMatchLine(*Draw, true);
    ASSERT_NE(played, nullptr);
    const TDateTime playedTime = played->PlayTime();
    std::vector<void *> saved;
    // Records arrive as untyped pointers. They are only compared with the match, so filtering by
    // kind is enough.
    QObject::connect(&Notifier, &TTournamentNotifier::RecordSaved, [&saved](TRecordKind kind, void *record) {
        if (kind == TRecordKind::Match)
            saved.push_back(record);
    });

    // Declined: nothing changes, nothing is saved.
    Log.Yes = false;
    Select(sheet, played);
    QTest::keyClick(&sheet, Qt::Key_Delete);
    EXPECT_EQ(Log.Lines, QStringList{QStringLiteral("Question:Clear Match?")});
    EXPECT_NE(played->Winner(), 0);
    EXPECT_TRUE(saved.empty());

    Log.Yes = true;
    Select(sheet, played);
    QTest::keyClick(&sheet, Qt::Key_Delete);
    // Only the first line is compared, since clearing may log more. value() gives an empty text
    // for an empty log, where indexing would fail.
    EXPECT_EQ(Log.Lines.value(0), QStringLiteral("Question:Clear Match?"));
    EXPECT_EQ(played->Winner(), 0);
    EXPECT_EQ(played->PlayTime(), playedTime);
    // The match must be among the saved records, but others may be saved along with it.
    EXPECT_NE(std::find(saved.begin(), saved.end(), played), saved.end());

    // Now unplayed: a second Delete takes its schedule.
    if (played->PlayTime() == 0) {
        // The check of the play time above does not end the test when it fails, so a time is set
        // again here to give the second Delete something to take.
        played->SetPlayTime(46000.5);
        played->Save();
    }
    Select(sheet, played);
    QTest::keyClick(&sheet, Qt::Key_Delete);
    EXPECT_EQ(Log.Lines.value(0), QStringLiteral("Question:Clear Match?"));
    EXPECT_EQ(played->PlayTime(), 0);
}

TEST_F(DrawSheetActions, DeleteOnAnEntryLineAsksForTheRemovalAndHandsTheLineToTheLogHook)
{
    ASSERT_NE(Draw, nullptr);
    TDravoDraw sheet;
    Build(sheet, Draw);
    TMatch *line = ActionEntryLine(*Draw);
    ASSERT_NE(line, nullptr);
    // Kept aside because the line no longer leads to its entry after the removal.
    TEntry *entry = line->Entry();
    const QString question =
        QStringLiteral("Question:Are you sure you want to remove %1 from the draw?").arg(entry->Caption(false));
    std::vector<std::pair<TMatch *, TEntry *>> removals;
    // The hook notes the entry that the line holds at that moment. That it equals the removed one
    // proves the hook runs before the line is emptied.
    sheet.OnRemoveFromDraw = [&removals](TDravoDraw *, TMatch *aLine) { removals.emplace_back(aLine, aLine->Entry()); };

    Log.Yes = false;
    Select(sheet, line);
    // The declined removal goes by key and the accepted one by menu, so both ways are seen to ask
    // the same question.
    QTest::keyClick(&sheet, Qt::Key_Delete);
    EXPECT_EQ(Log.Lines, QStringList{question});
    EXPECT_EQ(line->Entry(), entry);
    EXPECT_TRUE(removals.empty());

    Log.Yes = true;
    Select(sheet, line);
    TriggerMenu(sheet, "DeleteEntry");
    EXPECT_EQ(Log.Lines.value(0), question);
    EXPECT_EQ(line->Entry(), nullptr);
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0].first, line);
    EXPECT_EQ(removals[0].second, entry);
    // The emptied line is not asked about again.
    Select(sheet, line);
    // With no entry left there is nothing to remove, so neither a question nor a message may come,
    // although the answer would be yes.
    TriggerMenu(sheet, "DeleteEntry");
    EXPECT_TRUE(Log.Lines.isEmpty());
}

TEST_F(DrawSheetActions, DeleteOnAnEmptyLineShowingAByeOnlyHidesTheBye)
{
    ASSERT_NE(Draw, nullptr);
    TDravoDraw sheet;
    Build(sheet, Draw);
    TMatch *line = ActionEntryLine(*Draw);
    ASSERT_NE(line, nullptr);
    Log.Yes = true;
    Select(sheet, line);
    // Takes the entry out first, because Delete would otherwise ask about the entry and leave the
    // bye alone.
    TriggerMenu(sheet, "DeleteEntry");
    ASSERT_EQ(line->Entry(), nullptr);
    // Set directly and without saving. The one save counted later therefore comes from the key.
    line->ShowBye = true;
    int savedLine = 0;
    QObject::connect(&Notifier, &TTournamentNotifier::RecordSaved, [&savedLine, line](TRecordKind kind, void *r) {
        // Counts saves of this line only, so that other records saved at the same time do not
        // disturb the exact count.
        savedLine += kind == TRecordKind::Match && r == line ? 1 : 0;
    });
    Select(sheet, line);
    QTest::keyClick(&sheet, Qt::Key_Delete);
    EXPECT_TRUE(Log.Lines.isEmpty()) << qPrintable(Log.Lines.join(u'|'));
    EXPECT_FALSE(line->ShowBye);
    EXPECT_EQ(savedLine, 1);
}

TEST_F(DrawSheetActions, TheConflictCheckFollowsAClearedMatchOutsideJudoOnly)
{
    ASSERT_NE(Draw, nullptr);
    TDravoDraw sheet;
    Build(sheet, Draw);
    struct TCase {
        int Sport;
        bool Checked;
    };
    for (const TCase c : {TCase{SportJudo, false}, TCase{2, true}}) {
        // The match cleared in the first round has no winner any more, so the same one may be
        // taken and played again in the second.
        TMatch *m = ActionMatchLine(*Draw, true);
        ASSERT_NE(m, nullptr);
        ASSERT_NE(m->Planning, 0);
        // Only the sport number changes; draws and entries remain those of the judo sample. Both
        // cases thus differ in nothing but the sport.
        T.Sport = static_cast<unsigned char>(c.Sport);
        TPlayer *player = m->Source1->Entry()->Player1();
        ASSERT_NE(player, nullptr);
        // A text the check would not write. If it is still there after the key, no check has run
        // for this player.
        player->Conflicts = QStringLiteral("marker");
        Select(sheet, m);
        QTest::keyClick(&sheet, Qt::Key_Delete);
        EXPECT_EQ(m->Winner(), 0);
        // The check writes the player's conflicts afresh.
        EXPECT_EQ(player->Conflicts != QLatin1String("marker"), c.Checked) << "sport " << c.Sport;
    }
}

TEST_F(DrawSheetActions, OnAPoolsMirroredCellTheActionsTakeTheRealMatch)
{
    TDraw *pool = ActionPoolDraw(T);
    ASSERT_NE(pool, nullptr);
    TDravoDraw sheet;
    Build(sheet, pool);
    TMatch *mirror = nullptr;
    // Looks for a cell that is no match itself but whose counterpart is one. SelectMatch comes
    // last in the condition because it moves the cursor, and it drops lines the sheet does not
    // show.
    for (TMatch *m : pool->Matches)
        if (!m->IsMatch() && m->ReverseMatch() && m->ReverseMatch()->IsMatch() && sheet.SelectMatch(m)) {
            mirror = m;
            break;
        }
    ASSERT_NE(mirror, nullptr);
    TMatch *real = mirror->ReverseMatch();
    for (Qt::KeyboardModifiers mods :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        Select(sheet, mirror);
        QTest::keyClick(&sheet, Qt::Key_F6, mods);
        // The request must carry the ID of the real match. With the mirror's own ID the program
        // would open a record that is not played.
        EXPECT_EQ(Log.Lines, QStringList{Line(mods ? "ShowOOPMatch" : "ShowMatch", real->ID)});
    }
    Select(sheet, mirror);
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(Log.Lines, QStringList{Line("MatchProperties", real->ID)});
}

TEST_F(DrawSheetActions, EnterOnAnEmptyConsolationLineSelectsAConsolationEntry)
{
    ASSERT_NE(Draw, nullptr);
    TDravoDraw sheet;
    Build(sheet, Draw, ddConsolation);
    // Stops here if the draw has no consolation plan, as Build would then have left the sheet
    // without a draw.
    ASSERT_EQ(sheet.DrawSubType, ddConsolation);
    TMatch *empty = nullptr, *loser = nullptr, *other = nullptr;
    // One pass finds all three lines. An empty line that is no loser line may serve as both
    // "empty" and "other".
    for (TMatch *m : Draw->Matches) {
        if (m->Planning < 100000 || !sheet.IsMatchVisible(m) || !sheet.SelectMatch(m))
            continue;
        if (!empty && !m->Source1)
            empty = m;
        if (!loser && m->IsLoser())
            loser = m;
        if (!other && !m->IsLoser())
            other = m;
    }
    ASSERT_NE(empty, nullptr);
    // A repechage of the semi-finalists offers no entry selection.
    ASSERT_EQ(Draw->Consolation, ConsolationTypeRepechageSemiFinalists);
    Select(sheet, empty);
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_TRUE(Log.Lines.isEmpty());
    // Changed on the draw while the sheet stays as built. The next key already acts differently,
    // so the type is read when the key is pressed.
    Draw->Consolation = ConsolationTypeFullFeedIn;
    Select(sheet, empty);
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(Log.Lines, QStringList{Line("SelectEntry", empty->ID)});

    // Ctrl+Enter: only a loser line of a first-match consolation.
    ASSERT_NE(loser, nullptr);
    ASSERT_NE(other, nullptr);
    // The draw is a full feed-in at this point, so even a loser line must ignore Ctrl+Enter until
    // the type changes below.
    Select(sheet, loser);
    QTest::keyClick(&sheet, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(Log.Lines.isEmpty());
    Draw->Consolation = ConsolationTypeFirstMatch;
    Select(sheet, loser);
    QTest::keyClick(&sheet, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Log.Lines, QStringList{Line("SelectEntry", loser->ID)});
    // The counter-check: the type fits now, but the line is no loser line.
    Select(sheet, other);
    QTest::keyClick(&sheet, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(Log.Lines.isEmpty());
}

TEST_F(DrawSheetActions, OnADoublesLineThePairSwitchesAndF12AsksForANewPartner)
{
    TTournament badminton;
    BuildSample(TSampleSport::Badminton, badminton, {});
    // Partners shown as entered, not sorted by name.
    badminton.SetShowPartnersAlpha(false);
    // The notifier and the global pointer both move to the second tournament; changing only one
    // would leave the sheet and its notices on different models.
    Notifier.Attach(badminton);
    CurrentTournament = &badminton;
    // Back to the fixture's tournament before this one is freed, also when
    // an assertion ends the test early.
    struct TBackToFixture {
        TTournamentNotifier &FixtureNotifier;
        TTournament &FixtureTournament;
        ~TBackToFixture()
        {
            // Runs before the local tournament is destroyed, because locals go in reverse order
            // and this object is declared after it. The sheet, declared later still, is gone by
            // then.
            FixtureNotifier.Attach(FixtureTournament);
            CurrentTournament = &FixtureTournament;
        }
    } back{Notifier, T};
    // The handlers set by the fixture belong to the other tournament, so this one needs its own to
    // log the partner request.
    Log.Install(badminton, Notifier);
    TDraw *doubles = nullptr;
    for (TDraw *d : *badminton.Draws)
        // A pair of one gender: a mixed pair keeps the order its
        // tournament shows.
        if (d->Event && d->Event->IsDoubles() && !d->IsRoundRobin() && ActionEntryLine(*d) &&
            ActionEntryLine(*d)->Entry()->Player2() &&
            ActionEntryLine(*d)->Entry()->Player1()->Gender == ActionEntryLine(*d)->Entry()->Player2()->Gender) {
            doubles = d;
            break;
        }
    ASSERT_NE(doubles, nullptr);
    TDravoDraw sheet;
    Build(sheet, doubles);
    TMatch *line = ActionEntryLine(*doubles);
    TEntry *pair = line->Entry();
    // Both players are noted before the switch, since the entry stays the same object and only its
    // places change.
    TPlayer *first = pair->Player1();
    TPlayer *second = pair->Player2();

    Select(sheet, line);
    QTest::keyClick(&sheet, Qt::Key_F12);
    EXPECT_EQ(Log.Lines, QStringList{Line("ReplacePartner", line->ID)});
    Select(sheet, line);
    // Works directly on the pair: the two players trade places without a question and without a
    // request to the program.
    TriggerMenu(sheet, "Switch12");
    EXPECT_EQ(pair->Player1(), second);
    EXPECT_EQ(pair->Player2(), first);
    EXPECT_TRUE(Log.Lines.isEmpty());
}

// The actions' changes are sent: a cleared result and a removed entry
// reach fixtra-host through the save hooks and the sender.
class DrawSheetActionsToHost : public SenderTest {
protected:
    DrawSheetActionsToHost()
    {
        // T comes from the base class, which also owns the hooks and the sender, so the sample is
        // filled in the tournament that the sender test works with.
        BuildSample(TSampleSport::Judo, T, {});
        Notifier.Attach(T);
        Log.Install(T, Notifier);
    }
    ~DrawSheetActionsToHost() override
    {
        TActionLog::Uninstall();
        Notifier.Detach();
    }
    // Built on the base class's hooks rather than on hooks of its own. This way a save made by the
    // sheet takes the same path as the records for the host.
    TTournamentNotifier Notifier{SaveHooks};
    TActionLog Log;
};

TEST_F(DrawSheetActionsToHost, AClearedMatchAndARemovedEntryReachTheHost)
{
    StartHost();
    StartSender();
    TDraw *draw = ActionKnockOutDraw(T);
    ASSERT_NE(draw, nullptr);
    TDravoDraw sheet;
    sheet.resize(700, 500);
    sheet.Build(draw, DrawSheetPlans(*draw).front());
    sheet.Follow(Notifier);
    sheet.show();
    // Playing the match saves it too, before anything is deleted. The check on the winner below
    // therefore has to see the later, cleared state.
    TMatch *played = ActionMatchLine(*draw, true);
    TMatch *entryLine = ActionEntryLine(*draw);
    ASSERT_NE(played, nullptr);
    ASSERT_NE(entryLine, nullptr);

    ASSERT_TRUE(sheet.SelectMatch(played));
    QTest::keyClick(&sheet, Qt::Key_Delete);
    // The assertion makes sure the model has changed before the host is asked, so a later failure
    // points to the sending.
    ASSERT_EQ(played->Winner(), 0);
    ASSERT_TRUE(sheet.SelectMatch(entryLine));
    QTest::keyClick(&sheet, Qt::Key_Delete);
    ASSERT_EQ(entryLine->Entry(), nullptr);
    // Has to come after both deletions and before the journal is read: the loop lets the sender do
    // its work.
    ASSERT_TRUE(Wake->RunLoop());

    const QJsonObject cleared = JournalRecord(QStringLiteral("Matches"), played->ID);
    ASSERT_FALSE(cleared.isEmpty()) << "the cleared match was not sent";
    // A missing or non-numeric winner reads as -1, so a record without the field cannot pass for a
    // cleared match.
    EXPECT_EQ(cleared.value(u"Winner").toInt(-1), 0);
    EXPECT_FALSE(JournalRecord(QStringLiteral("Matches"), entryLine->ID).isEmpty()) << "the emptied line was not sent";
    // Nothing may be left waiting; both changes have gone out, not just the first.
    EXPECT_EQ(Sender->QueuedCount(), 0);
}

} // namespace
