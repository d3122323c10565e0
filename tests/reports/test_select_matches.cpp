// The match cards' selection dialog on the badminton sample: the time
// window from the first checked day to the last (both edges in), the
// location and event lists, finished matches, the order and its new-page
// caption, and the messages of an unreadable time and an empty selection.

#include "reports/cards/select_matches.h"

#include "common/datetime.h"
#include "model/base/date_texts.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/schedule/location.h"
#include "model/schedule/match_selection.h"
#include "model/schedule/tournament_day.h"
#include "views/common/messages.h"

#include "reports/match_cards_sample.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <initializer_list>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Fixture that every test here shares. It owns the sample tournament, puts a few unscheduled
// matches on the second day, and records message texts instead of showing them. Each test builds
// its own dialog on S.Tournament, works its widgets, and compares the dialog's MatchList with a
// set that Expected works out directly from the tournament's lists.
class SelectMatchesDialog : public ::testing::Test {
protected:
    SelectMatchesDialog()
    {
        // The tests treat these as the dialog's rows 0 and 1 of the day list, so Day1 has to be
        // the earlier day for the window checks to make sense.
        Day1 = S.Tournament.TournamentDays->Items(0);
        Day2 = S.Tournament.TournamentDays->Items(1);
        // Some matches of the second day, at and around the window's edge.
        const int times[][2] = {{9, 0}, {13, 59}, {14, 0}, {14, 1}, {16, 30}};
        // Index into times, counting only the matches that received a time. The stop at 5 equals
        // the number of rows in the array and keeps the index inside it.
        int next = 0;
        for (TMatch *m : *S.Tournament.Matches) {
            if (next == 5)
                break;
            // A play time of 0 means not yet scheduled. Taking only such open matches leaves the
            // sample's own timetable and its finished matches unchanged.
            if (m->IsMatch() && m->PlayTime() == 0 && !m->Completed()) {
                // A date-time is a whole day number plus a fraction of a day, so the date and the
                // time of day are simply added.
                m->SetPlayTime(DateOf(Day2->Date) + EncodeTime(times[next][0], times[next][1]));
                // Expected reads only the scheduled and finished lists, so a match with a play
                // time must be in one of them to count. The check keeps a match from being listed
                // twice.
                if (!S.Tournament.ScheduledMatches.Contains(m))
                    S.Tournament.ScheduledMatches.Add(m);
                ++next;
            }
        }
        // The handler captures this and appends to Messages, so tests can check both the text and
        // the number of messages, and no message box blocks the run.
        StationMessages().ShowMessage = [this](TMsgDlgType, const QString &AText) { Messages.push_back(AText); };
    }
    // The message hooks outlive the fixture, so they go back to their defaults here. Otherwise the
    // handler would keep a pointer to a destroyed object.
    ~SelectMatchesDialog() override { StationMessages() = TStationMessages(); }

    // The matches of the lists GetMatchesPerDay reads whose play time lies
    // in [from, to], as whole date-times, and that pass AKeep.
    template <class Keep>
    std::set<TMatch *> Expected(TDateTime AFrom, TDateTime ATo, Keep AKeep) const
    {
        // A set drops order and merges a match that is in both lists. Times are compared in whole
        // milliseconds, because sums of day fractions may differ in their last bits and an edge
        // such as 14:00 could then fall on the wrong side.
        std::set<TMatch *> result;
        for (const TMatchList *list : {&S.Tournament.ScheduledMatches, &S.Tournament.FinishedMatches})
            for (TMatch *m : *list)
                if (m->PlayTime() != 0 && ToMSecs(m->PlayTime()) >= ToMSecs(AFrom) &&
                    ToMSecs(m->PlayTime()) <= ToMSecs(ATo) && AKeep(*m))
                    result.insert(m);
        return result;
    }
    std::set<TMatch *> Expected(TDateTime AFrom, TDateTime ATo) const
    {
        return Expected(AFrom, ATo, [](const TMatch &) { return true; });
    }
    static std::set<TMatch *> Selected(const TfrmSelectMatches &ADialog)
    {
        // Turning the list into a set compares membership only. Order is checked separately, and a
        // match listed twice would not show here.
        return std::set<TMatch *>(ADialog.MatchList.begin(), ADialog.MatchList.end());
    }
    static QTreeWidgetItem *Item(QTreeWidget *AList, const QString &ACaption)
    {
        // Looks at top-level rows only and compares the whole text of column 0. The first hit
        // wins, and null comes back when no row has the caption.
        for (int i = 0; i < AList->topLevelItemCount(); ++i)
            if (AList->topLevelItem(i)->text(0) == ACaption)
                return AList->topLevelItem(i);
        return nullptr;
    }
    static void Check(QTreeWidget *AList, int AIndex, bool AChecked)
    {
        // Changing the check state makes the tree emit its change signal, and the dialog rebuilds
        // its selection from that. Tests can therefore read MatchList right after this call.
        // AIndex must be an existing row.
        AList->topLevelItem(AIndex)->setCheckState(0, AChecked ? Qt::Checked : Qt::Unchecked);
    }

    // Declared before the day pointers, which point into this tournament and do not own what they
    // point to.
    TMatchCardsSample S;
    TTournamentDay *Day1 = nullptr;
    TTournamentDay *Day2 = nullptr;
    std::vector<QString> Messages;
};

} // namespace

TEST_F(SelectMatchesDialog, OpensEmptyWithOkDisabledAndTheListsFilled)
{
    TfrmSelectMatches dialog(S.Tournament);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Matches"));
    EXPECT_EQ(dialog.MatchList.Count(), 0);
    EXPECT_EQ(dialog.CountLabel()->text(), QStringLiteral("0"));
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    EXPECT_TRUE(dialog.IncludeFinishedMatches);
    EXPECT_EQ(dialog.FromTimeEdit()->text(), QStringLiteral("08:00"));
    EXPECT_EQ(dialog.ToTimeEdit()->text(), QStringLiteral("23:59"));
    EXPECT_TRUE(dialog.NewPageBox()->isChecked());
    EXPECT_EQ(dialog.NewPageBox()->text(), QStringLiteral("New page for every Day"));
    // An assertion rather than an expectation, because the next lines dereference row 0, which
    // would be null in an empty list.
    ASSERT_EQ(dialog.DaysList()->topLevelItemCount(), S.Tournament.TournamentDays->Count());
    EXPECT_EQ(dialog.DaysList()->topLevelItem(0)->text(0), FormatDayDate(Day1->Date));
    EXPECT_EQ(dialog.DaysList()->topLevelItem(0)->checkState(0), Qt::Unchecked);
    // One row more than there are locations: row 0 is "<None>", which stands for matches without a
    // location.
    ASSERT_EQ(dialog.LocationsList()->topLevelItemCount(), S.Tournament.Locations->Count() + 1);
    EXPECT_EQ(dialog.LocationsList()->topLevelItem(0)->text(0), QStringLiteral("<None>"));
    EXPECT_EQ(dialog.LocationsList()->topLevelItem(0)->checkState(0), Qt::Checked);
    ASSERT_EQ(dialog.EventsList()->topLevelItemCount(), S.Tournament.Events->Count());
    EXPECT_EQ(dialog.EventsList()->topLevelItem(0)->checkState(0), Qt::Checked);
    const QStringList orders{QStringLiteral("Time"), QStringLiteral("Event"), QStringLiteral("Location"),
                             S.Tournament.CourtWords[0]};
    // The sort code stored with a row is not its row number: row 1, Event, carries 2 and row 2,
    // Location, carries 1. Code that reads the order must use the item data, not the index.
    const int codes[] = {0, 2, 1, 3};
    ASSERT_EQ(dialog.OrderBox()->count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dialog.OrderBox()->itemText(i), orders[i]);
        EXPECT_EQ(dialog.OrderBox()->itemData(i).toInt(), codes[i]);
    }
    // Goes from the last row upwards, so that each call really changes the current index; setting
    // the same index again would emit no signal. Row 3 has code 3, which SortOrder takes over at
    // once, without OK.
    dialog.OrderBox()->setCurrentIndex(3);
    EXPECT_EQ(dialog.NewPageBox()->text(), QStringLiteral("New page for every ") + S.Tournament.CourtWords[0]);
    EXPECT_EQ(dialog.SortOrder, 3);
    dialog.OrderBox()->setCurrentIndex(2);
    EXPECT_EQ(dialog.NewPageBox()->text(), QStringLiteral("New page for every Location"));
    dialog.OrderBox()->setCurrentIndex(1);
    EXPECT_EQ(dialog.NewPageBox()->text(), QStringLiteral("New page for every Event"));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(SelectMatchesDialog, EveryOrderKeepsTheBoxAndTheButtonsInsideTheDialog)
{
    TfrmSelectMatches dialog(S.Tournament);
    // Widgets have their final geometry only after the dialog is shown and the pending layout
    // events have run.
    dialog.show();
    QApplication::processEvents();
    QPushButton *cancel = nullptr;
    // The button is found by its caption with the mnemonic ampersand removed. The text is a copy,
    // so the button itself keeps its caption.
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        if (button->text().remove(u'&') == QStringLiteral("Cancel"))
            cancel = button;
    ASSERT_NE(cancel, nullptr);
    // The dialog keeps the size it opened with, so that no window manager
    // has to let it grow for a longer caption.
    const QSize opened = dialog.size();
    for (int i = 0; i < dialog.OrderBox()->count(); ++i) {
        dialog.OrderBox()->setCurrentIndex(i);
        QApplication::processEvents();
        // A new caption changes the size hint and only marks the layout as outdated. Activating it
        // here makes the positions measured below belong to the current caption.
        dialog.layout()->activate();
        SCOPED_TRACE(dialog.NewPageBox()->text().toStdString());
        for (QWidget *widget : std::initializer_list<QWidget *>{dialog.NewPageBox(), dialog.OkButton(), cancel}) {
            // The widget's rectangle in dialog coordinates. Mapping the corner is needed because a
            // widget may sit in a nested parent, where its own position would be relative to that
            // parent.
            const QRect inDialog(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
            EXPECT_TRUE(dialog.rect().contains(inDialog)) << widget->metaObject()->className();
        }
        // The caption is shown whole.
        EXPECT_GE(dialog.NewPageBox()->width(), dialog.NewPageBox()->sizeHint().width());
        EXPECT_EQ(dialog.size(), opened);
    }
}

TEST_F(SelectMatchesDialog, TimeWindowRunsFromTheFirstDayToTheLastWithBothEdgesIn)
{
    // Whole day numbers, to which the cases add a time of day.
    const int first = DateOf(Day1->Date);
    const int second = DateOf(Day2->Date);
    ASSERT_GT(S.FirstDay.Count(), 12);
    struct Case {
        bool Day1, Day2;
        QString From, To;
        TDateTime ExpectFrom, ExpectTo;
    };
    // With both days checked the window is one unbroken span, not the same hours on each day. In
    // the second case a match at 09:00 on the second day is in, although it is earlier than 10:00,
    // while 14:01 and 16:30 on that day are out.
    const Case cases[] = {
        // One day: the window on that day, a match at exactly 10:00 in.
        {true, false, QStringLiteral("10:00"), QStringLiteral("11:30"), first + EncodeTime(10, 0),
         first + EncodeTime(11, 30)},
        // Two days: from 10:00 on the first to 14:00 on the second.
        {true, true, QStringLiteral("10:00"), QStringLiteral("14:00"), first + EncodeTime(10, 0),
         second + EncodeTime(14, 0)},
        {false, true, QStringLiteral("09:00"), QStringLiteral("14:00"), second + EncodeTime(9, 0),
         second + EncodeTime(14, 0)},
        {true, false, QStringLiteral("08:00"), QStringLiteral("23:59"), first + EncodeTime(8, 0),
         first + EncodeTime(23, 59)},
    };
    // A new dialog for each case, so that checks and times of the case before do not carry over.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.From.toStdString() + " " + c.To.toStdString());
        TfrmSelectMatches dialog(S.Tournament);
        dialog.FromTimeEdit()->setText(c.From);
        dialog.ToTimeEdit()->setText(c.To);
        Check(dialog.DaysList(), 0, c.Day1);
        Check(dialog.DaysList(), 1, c.Day2);
        const std::set<TMatch *> expected = Expected(c.ExpectFrom, c.ExpectTo);
        // Guards the comparison below, which two empty sets would also pass.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(Selected(dialog), expected);
        // The label counts list entries and the set counts distinct matches, so a match selected
        // twice would show up here.
        EXPECT_EQ(dialog.CountLabel()->text(), QString::number(expected.size()));
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
    }
    // The edges themselves: a match at exactly 10:00 of the first day and
    // one at exactly 14:00 of the second are in, 14:01 is out.
    TfrmSelectMatches dialog(S.Tournament);
    dialog.FromTimeEdit()->setText(QStringLiteral("10:00"));
    dialog.ToTimeEdit()->setText(QStringLiteral("14:00"));
    dialog.CheckAll(dialog.DaysList(), true);
    const std::set<TMatch *> selected = Selected(dialog);
    int atFrom = 0, atTo = 0, after = 0;
    for (TMatch *m : selected) {
        // Each comparison adds 0 or 1, which makes these three variables counts of matches at
        // exactly that time.
        atFrom += ToMSecs(m->PlayTime()) == ToMSecs(first + EncodeTime(10, 0));
        atTo += ToMSecs(m->PlayTime()) == ToMSecs(second + EncodeTime(14, 0));
        after += ToMSecs(m->PlayTime()) == ToMSecs(second + EncodeTime(14, 1));
    }
    EXPECT_GT(atFrom, 0);
    // Exactly one, the match to which the constructor gave 14:00. The one at 14:01 is the nearest
    // that must stay out.
    EXPECT_EQ(atTo, 1);
    EXPECT_EQ(after, 0);
    // Day by day, each by time.
    for (int i = 1; i < dialog.MatchList.Count(); ++i)
        EXPECT_LE(dialog.MatchList.GetMatch(i - 1)->PlayTime(), dialog.MatchList.GetMatch(i)->PlayTime());
    dialog.CheckAll(dialog.DaysList(), false);
    EXPECT_EQ(dialog.MatchList.Count(), 0);
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
}

TEST_F(SelectMatchesDialog, LocationsEventsAndFinishedMatchesFilter)
{
    const int first = DateOf(Day1->Date);
    // The same hours the dialog opens with, so the test need not edit the time fields.
    const TDateTime from = first + EncodeTime(8, 0);
    const TDateTime to = first + EncodeTime(23, 59);
    TfrmSelectMatches dialog(S.Tournament);
    Check(dialog.DaysList(), 0, true);
    const std::set<TMatch *> all = Expected(from, to);
    ASSERT_EQ(Selected(dialog), all);
    int withoutLocation = 0;
    for (TMatch *m : all)
        withoutLocation += m->CalcLocation() == nullptr;
    // The day needs matches both with and without a location. Otherwise unchecking "<None>" would
    // remove nothing or everything, and the filter would not be tested.
    ASSERT_GT(withoutLocation, 0);
    ASSERT_LT(withoutLocation, static_cast<int>(all.size()));

    // "<None>" off: the matches without a location go.
    Item(dialog.LocationsList(), QStringLiteral("<None>"))->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(Selected(dialog), Expected(from, to, [](const TMatch &m) { return m.CalcLocation() != nullptr; }));
    // The hall off too: nothing is left; all on again: everything.
    dialog.CheckAll(dialog.LocationsList(), false);
    // A match either has a location or falls under "<None>", so with every row unchecked none can
    // pass.
    EXPECT_EQ(dialog.MatchList.Count(), 0);
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    dialog.CheckAll(dialog.LocationsList(), true);
    EXPECT_EQ(Selected(dialog), all);

    // The first event off.
    const TEvent *event = S.Tournament.Events->Items(0);
    Check(dialog.EventsList(), 0, false);
    const auto otherEvents = [event](const TMatch &m) { return m.Draw()->Event != event; };
    EXPECT_EQ(Selected(dialog), Expected(from, to, otherEvents));
    // The first event must have had matches on this day, or the comparison before would hold
    // without any filtering.
    EXPECT_LT(Selected(dialog).size(), all.size());
    Check(dialog.EventsList(), 0, true);

    // Finished matches left out.
    dialog.IncludeFinishedMatches = false;
    // Setting the field touches no widget and so sends no signal; the rebuild has to be requested.
    dialog.RebuildSelection();
    const std::set<TMatch *> open = Expected(from, to, [](const TMatch &m) { return !m.Completed(); });
    EXPECT_EQ(Selected(dialog), open);
    EXPECT_LT(open.size(), all.size());
}

TEST_F(SelectMatchesDialog, UnreadableTimeAndEmptySelectionTellTheOperator)
{
    TfrmSelectMatches dialog(S.Tournament);
    Check(dialog.DaysList(), 0, true);
    // Kept for later: the label must still show this number after the list itself has been
    // emptied.
    const int count = dialog.MatchList.Count();
    ASSERT_GT(count, 0);
    dialog.FromTimeEdit()->setText(QStringLiteral("25:00"));
    EXPECT_EQ(dialog.FromTimeEdit()->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(dialog.MatchList.Count(), count) << "an unreadable edit rebuilds nothing";
    EXPECT_TRUE(Messages.empty());
    // Any list change rebuilds: the message, an empty selection, and the
    // count and OK as they were.
    Check(dialog.LocationsList(), 0, false);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], QStringLiteral("Not a valid time"));
    EXPECT_EQ(dialog.MatchList.Count(), 0);
    EXPECT_EQ(dialog.CountLabel()->text(), QString::number(count));
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    // OK is still enabled while the list is empty, so accept has to check the list itself. It
    // reports the empty selection and does not close the dialog with success, which leaves the
    // result at its initial value, Rejected.
    dialog.accept();
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[1], QStringLiteral("You have not selected any matches"));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // A readable time again.
    dialog.FromTimeEdit()->setText(QStringLiteral("08:00"));
    EXPECT_NE(dialog.FromTimeEdit()->palette().color(QPalette::Text), QColor(Qt::red));
    // The readable edit rebuilds by itself. "<None>" is still unchecked, so these are matches that
    // have a location.
    EXPECT_GT(dialog.MatchList.Count(), 0);

    struct Case {
        QString Text;
        bool Reads;
        int Minutes;
    };
    // Minutes are counted from midnight: 8:05 is 8 * 60 + 5 = 485, and 23:59 is 1439, the last
    // minute accepted. The hour may have one digit, while 24:00, minute 60 and an unfilled mask
    // are refused.
    const Case times[] = {{QStringLiteral("08:00"), true, 480},  {QStringLiteral("8:05"), true, 485},
                          {QStringLiteral("23:59"), true, 1439}, {QStringLiteral("24:00"), false, 0},
                          {QStringLiteral("12:60"), false, 0},   {QStringLiteral("__:__"), false, 0},
                          {QStringLiteral(":"), false, 0}};
    for (const Case &c : times) {
        TDateTime time = 0;
        EXPECT_EQ(ReadTimeOfDay(c.Text, time), c.Reads) << c.Text.toStdString();
        if (c.Reads) {
            // For 8:05 this is 485 * 60000 = 29100000 milliseconds. The value is checked only when
            // the text was readable.
            EXPECT_EQ(ToMSecs(time), c.Minutes * 60000LL) << c.Text.toStdString();
        }
    }
}

TEST_F(SelectMatchesDialog, OkSortsByTheOrderAndCancelEmpties)
{
    TfrmSelectMatches dialog(S.Tournament);
    dialog.CheckAll(dialog.DaysList(), true);
    dialog.OrderBox()->setCurrentIndex(2);
    dialog.NewPageBox()->setChecked(false);
    // Copied before accept, which sorts the dialog's own list. Both sorts thus start from the same
    // order, so matches that compare equal should also end in the same places.
    TMatchList expected(dialog.MatchList);
    SortMatchSelection(expected, msoLocation);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Row 2 of the order box carries code 1, the location order used for the expected list.
    EXPECT_EQ(dialog.SortOrder, 1);
    EXPECT_FALSE(dialog.NewPage);
    ASSERT_EQ(dialog.MatchList.Count(), expected.Count());
    for (int i = 0; i < expected.Count(); ++i)
        EXPECT_EQ(dialog.MatchList.GetMatch(i), expected.GetMatch(i));
    for (int i = 1; i < dialog.MatchList.Count(); ++i) {
        const TLocation *a = dialog.MatchList.GetMatch(i - 1)->CalcLocation();
        const TLocation *b = dialog.MatchList.GetMatch(i)->CalcLocation();
        // Names are compared only where both neighbours have a location; where matches without one
        // are placed is left to the comparison with the expected list above.
        if (a && b) {
            EXPECT_LE(a->Name, b->Name);
        }
    }
    // Cancelling empties the list even after an earlier accept filled and sorted it, so a caller
    // finds no matches after a cancel.
    dialog.reject();
    EXPECT_EQ(dialog.MatchList.Count(), 0);
}
