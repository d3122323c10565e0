// A judo day on the station, end to end against fixtra-host on 127.0.0.1:
// the judo sample with two contests called to mat 1, fetched at login; a
// judoka weighed on the weigh-in page, the first contest dropped on the
// mat, fought on the scoreboard opened from the main window, the mat freed
// with the contest's duration, the next contest put on the mat and fought.
// Every change reaches the host: the test reads it back from the host's
// journal after each step.

#include "hostlink/hostlink_test_util.h"

#include "common/datetime.h"
#include "hostlink/save_hooks.h"
#include "hostlink/send_thread.h"
#include "hostlink/wire/fxmc_base.h"
#include "judo/contest/judo_match.h"
#include "judo/scoreboard/color_button.h"
#include "judo/scoreboard/judo_screen.h"
#include "judo/weighin/weigh_in.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/sports.h"
#include "state/configuration.h"
#include "station/controls/court_overview.h"
#include "station/main/main_window.h"
#include "station/pages/match_list_model.h"
#include "station/pages/match_list_view.h"
#include "station/station_run.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "tools/sample-tournament/tournament_document.h"
#include "views/common/messages.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using hostlink_test::THostProcess;

struct TJournalLine {
    QString Group;
    QJsonObject Record;
};

// The judo sample whose mats are free and none of whose contests is
// called but the first two that wait for nobody, called to mat 1 at 10:00
// and 10:06 of the first day; their IDs and the mat's.
struct TJudoDay {
    QByteArray Document;
    int First = 0;
    int Second = 0;
    int Mat = 0;
};

TJudoDay MakeJudoDay()
{
    TJudoDay day;
    TTournament t;
    TTournament *previous = CurrentTournament;
    CurrentTournament = &t;
    TSampleOptions options;
    options.Players = 80;
    BuildJudoSample(t, options);
    TCourt *mat = t.Courts->Items(0);
    for (TCourt *c : *t.Courts)
        c->Match = nullptr;
    // The sample calls the first day's contests; this day calls only its
    // own two.
    std::vector<TMatch *> waiting;
    for (TMatch *m : *t.Matches)
        if (m->IsMatch() && m->IsPlayable() && m->Winner() == 0 && m->Entry1() && m->Entry2()) {
            m->SetPlayTime(0);
            m->SetCourt(nullptr);
            waiting.push_back(m);
        }
    if (waiting.size() >= 2) {
        const TDateTime ten = t.TournamentDays->Items(0)->Date + EncodeTime(10, 0);
        for (int i = 0; i < 2; ++i) {
            waiting[size_t(i)]->SetPlayTime(ten + i * EncodeTime(0, 6));
            waiting[size_t(i)]->SetCourt(mat);
        }
        day.First = waiting[0]->ID;
        day.Second = waiting[1]->ID;
        day.Mat = mat->ID;
    }
    day.Document = WriteTournamentDocument(t, {SampleTournamentCode(TSampleSport::Judo, options)});
    CurrentTournament = previous;
    return day;
}

class JudoDayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Folder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Folder.path());
        StationMessages().ShowMessage = [this](TMsgDlgType, const QString &text) { Messages << text; };
        StationMessages().AskYesNo = [this](TMsgDlgType, const QString &text) {
            Questions << text;
            return true;
        };
    }
    void TearDown() override
    {
        Station.Stop();
        StationMessages() = TStationMessages();
    }

    // What the host journaled since the last call.
    std::vector<TJournalLine> NewJournalLines()
    {
        std::vector<TJournalLine> out;
        QFile file(JournalFile);
        if (!file.open(QIODevice::ReadOnly))
            return out;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (int i = JournalRead; i < lines.size(); ++i) {
            if (lines[i].trimmed().isEmpty())
                continue;
            const QJsonObject line = QJsonDocument::fromJson(lines[i]).object();
            out.push_back({line.value(u"group").toString(), line.value(u"record").toObject()});
            JournalRead = i + 1;
        }
        return out;
    }
    // Sends what the station queued and returns what the host journaled.
    std::vector<TJournalLine> Deliver()
    {
        EXPECT_TRUE(Station.SendThread().SendQueued(10000));
        EXPECT_EQ(Station.SendThread().QueuedCount(), 0);
        return NewJournalLines();
    }
    static const TJournalLine *Find(const std::vector<TJournalLine> &lines, const QString &group, int id)
    {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->Group == group && it->Record.value(u"ID").toInt() == id)
                return &*it;
        return nullptr;
    }

    void DropOnMat(TfrmMain &window, TMatch *match, TCourt *mat)
    {
        TMatchListModel *scheduled = window.MatchesPage().MatchModel(window.MatchesPage().MatchList(0));
        window.MatchesPage().MatchList(0)->SelectRow(scheduled->RowOf(match));
        ASSERT_EQ(window.MatchesPage().MatchList(0)->SelectedMatch(), match);
        const QPoint at = mat->ItemRect.center();
        bool accept = false;
        window.MatchesPage().CourtOverview()->OnDragOver(window.MatchesPage().CourtOverview(),
                                                         window.MatchesPage().MatchList(0), at, accept);
        ASSERT_TRUE(accept);
        window.MatchesPage().CourtOverview()->OnDragDrop(window.MatchesPage().CourtOverview(),
                                                         window.MatchesPage().MatchList(0), at);
    }

    // Opens the scoreboard for the selected scheduled match, scores for
    // the side and closes it; the match it showed and the next one.
    std::pair<TMatch *, TMatch *> Fight(TfrmMain &window, TMatch *match, int side)
    {
        window.MatchesPage().MatchList(0)->SelectRow(
            window.MatchesPage().MatchModel(window.MatchesPage().MatchList(0))->RowOf(match));
        std::pair<TMatch *, TMatch *> shown{nullptr, nullptr};
        QTimer::singleShot(0, &window, [&] {
            TfrmJudoScreen *screen = window.JudoScreen();
            if (!screen)
                return;
            shown = {window.CurrentJudoMatch()->Match, screen->NextMatch};
            (side == 1 ? screen->btnIppon1Plus : screen->btnIppon2Plus)->click();
            screen->Button14->click();
        });
        window.MatchesPage().ScoreboardButton()->click();
        return shown;
    }

    QTemporaryDir Folder;
    QString JournalFile;
    int JournalRead = 0;
    TStationRun Station;
    QStringList Messages;
    QStringList Questions;
};

TEST_F(JudoDayTest, WeighInMatOnTheMatScoreboardResultAndTheNextMatchAllReachTheHost)
{
    const TJudoDay day = MakeJudoDay();
    ASSERT_GT(day.First, 0);
    const QString documentFile = Folder.filePath(QStringLiteral("judo-day.xml"));
    {
        QFile file(documentFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(day.Document);
    }
    JournalFile = Folder.filePath(QStringLiteral("journal.jsonl"));
    THostProcess host({QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"),
                       documentFile, QStringLiteral("--journal"), JournalFile});
    ASSERT_GT(host.Port, 0);

    TStationOptions options;
    options.LocalPort = 0;
    options.ServerPort = host.Port;
    options.Timeout = 5000;
    options.LogFolder = Folder.filePath(QStringLiteral("Log"));
    options.SettingsFile = Folder.filePath(QStringLiteral("settings.ini"));
    options.ProgramFolder = QStringLiteral(FX_PROGRAM_DIR);
    options.QueuedSavesLog = Folder.filePath(QStringLiteral("queued.log"));
    options.JournalFolder = Folder.filePath(QStringLiteral("Queue"));
    TfrmMain &window = Station.Start(options);
    window.MatchesPage().OpenMatchDialog = [](TMatch *) {};
    Station.Session->Configuration().FXServer = QStringLiteral("127.0.0.1");
    Station.HostLink().SetPassword(QStringLiteral("secret"));
    window.RequestTournament();
    ASSERT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));

    TTournament &t = *CurrentTournament;
    ASSERT_EQ(t.Sport, SportJudo);
    TMatch *first = t.Matches->ItemByID(day.First);
    TMatch *second = t.Matches->ItemByID(day.Second);
    TCourt *mat = t.Courts->ItemByID(day.Mat);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->Match, nullptr);
    const TMatchListModel *scheduled = window.MatchesPage().MatchModel(window.MatchesPage().MatchList(0));
    ASSERT_EQ(scheduled->rowCount(), 2);
    EXPECT_EQ(scheduled->MatchAt(0), first);
    EXPECT_EQ(scheduled->MatchAt(1), second);
    EXPECT_TRUE(NewJournalLines().empty());

    // 1. The weigh-in: the first contest's first judoka is weighed.
    TPlayer *judoka = first->Entry1()->Player1();
    window.ShowPage(TfrmMain::PageWeighIn);
    TFrame_WeighIn &weighIn = *window.WeighInFrame();
    const int row = weighIn.FilteredPlayers().IndexOf(judoka);
    ASSERT_GE(row, 0);
    const TEvent *weightClass = TFrame_WeighIn::PlayerEvent(judoka);
    ASSERT_NE(weightClass, nullptr);
    const double weight =
        weightClass->MaxWeight > weightClass->MinWeight ? weightClass->MaxWeight - 0.4 : weightClass->MinWeight + 3.4;
    weighIn.StartWeightEdit(row, TFrame_WeighIn::colWeight1);
    weighIn.ListViewEditor->setText(TFrame_WeighIn::WeightText(weight));
    weighIn.EndWeightEdit();
    EXPECT_DOUBLE_EQ(judoka->Weight, weight);
    {
        const std::vector<TJournalLine> lines = Deliver();
        const TJournalLine *player = Find(lines, QStringLiteral("Players"), judoka->ID);
        ASSERT_NE(player, nullptr);
        EXPECT_NEAR(player->Record.value(u"Weight").toDouble(), weight, 1e-6);
    }

    // 2. The first contest dropped on the mat.
    window.ShowPage(TfrmMain::PageMatches);
    window.MatchesPage().CourtOverview()->resize(800, window.MatchesPage().CourtOverview()->height());
    window.MatchesPage().CourtOverview()->grab();
    DropOnMat(window, first, mat);
    EXPECT_TRUE(Questions.isEmpty()) << qPrintable(Questions.join(u'|'));
    EXPECT_EQ(mat->Match, first);
    {
        const std::vector<TJournalLine> lines = Deliver();
        const TJournalLine *court = Find(lines, QStringLiteral("Courts"), mat->ID);
        ASSERT_NE(court, nullptr);
        EXPECT_EQ(court->Record.value(u"MatchID").toInt(), first->ID);
    }

    // 3. The scoreboard from the main window: the mat's contest, with the
    // next one announced; ippon for the first judoka, four minutes after
    // the contest went on the mat (the clock never ran).
    first->StartTime = Now() - 4.2 / MinsPerDay;
    const auto [fought, next] = Fight(window, first, 1);
    EXPECT_EQ(fought, first);
    EXPECT_EQ(next, second);
    EXPECT_EQ(window.JudoScreen(), nullptr);
    EXPECT_EQ(first->Winner(), 1);
    // The lists reclassify: the contest is finished, the next one waits.
    EXPECT_EQ(scheduled->RowOf(first), -1);
    EXPECT_GE(window.MatchesPage().MatchModel(window.MatchesPage().MatchList(2))->RowOf(first), 0);
    EXPECT_EQ(scheduled->RowOf(second), 0);
    {
        const std::vector<TJournalLine> lines = Deliver();
        const TJournalLine *result = Find(lines, QStringLiteral("Matches"), first->ID);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->Record.value(u"Winner").toInt(), 1);
        EXPECT_EQ(result->Record.value(u"Duration").toInt(), 4);
        // 4. The result freed the mat, as the match dialog's does: the
        // host learns it with the result.
        const TJournalLine *court = Find(lines, QStringLiteral("Courts"), mat->ID);
        ASSERT_NE(court, nullptr);
        EXPECT_EQ(court->Record.value(u"MatchID").toInt(), 0);
    }
    EXPECT_EQ(mat->Match, nullptr);
    EXPECT_EQ(first->Duration(), 4);
    EXPECT_TRUE(Questions.isEmpty()) << qPrintable(Questions.join(u'|'));

    // 5. The next contest on the mat, fought to a win for the second side.
    DropOnMat(window, second, mat);
    EXPECT_TRUE(Questions.isEmpty()) << qPrintable(Questions.join(u'|'));
    EXPECT_EQ(mat->Match, second);
    {
        const std::vector<TJournalLine> lines = Deliver();
        const TJournalLine *court = Find(lines, QStringLiteral("Courts"), mat->ID);
        ASSERT_NE(court, nullptr);
        EXPECT_EQ(court->Record.value(u"MatchID").toInt(), second->ID);
    }
    const auto [foughtNext, after] = Fight(window, second, 2);
    EXPECT_EQ(foughtNext, second);
    EXPECT_EQ(after, nullptr);
    EXPECT_EQ(second->Winner(), 2);
    EXPECT_EQ(scheduled->rowCount(), 0);
    {
        const std::vector<TJournalLine> lines = Deliver();
        const TJournalLine *result = Find(lines, QStringLiteral("Matches"), second->ID);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->Record.value(u"Winner").toInt(), 2);
    }
    EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
}

} // namespace
