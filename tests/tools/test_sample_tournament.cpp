// The sample tournaments: a seed makes the same document byte for byte,
// the station's import reads back the tournament that was built, and the
// command line writes the same bytes and refuses bad options.

#include "common/datetime.h"
#include "hostlink/tournament_import.h"
#include "hostlink/wire/fxmc_xml.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/league.h"
#include "model/competition/link.h"
#include "model/competition/scoring_format.h"
#include "model/competition/stage.h"
#include "model/competition/stage_entry.h"
#include "model/draws/draw.h"
#include "model/draws/entry_stats.h"
#include "model/draws/match.h"
#include "model/people/club.h"
#include "model/people/district.h"
#include "model/people/official.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/event_schedule.h"
#include "model/schedule/event_schedule_block.h"
#include "model/schedule/location.h"
#include "model/schedule/order_of_play.h"
#include "model/schedule/order_of_play_item.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/rule.h"
#include "model/vocabulary/sports.h"
#include "model/vocabulary/winners.h"
#include "state/configuration.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "tools/sample-tournament/tournament_document.h"

#include "tools/document_reply.h"
#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

struct TBuilt {
    explicit TBuilt(TSampleSport sport, TSampleOptions options = {}) { BuildSample(sport, Tournament, options); }
    TTournament Tournament;
};

struct TImportedSample {
    explicit TImportedSample(const QByteArray &document)
    {
        TFXMCXml reply;
        LoadDocumentReply(reply, document);
        TTournamentImport importer(Tournament, Configuration);
        importer.Hooks.SetTournamentCode = [this](const QString &code) { Code = code; };
        importer.Hooks.Log = [this](const QString &line) { Log << line; };
        importer.Hooks.InstallSaveHooks = [this](TTournament &t) {
            t.OnSaveMatch = [this](TMatch *) { ++Saved; };
            t.OnSavePlayer = [this](TPlayer *) { ++Saved; };
            t.OnSaveCourt = [this](TCourt *) { ++Saved; };
        };
        importer.ImportTournament(reply);
    }
    TTournament Tournament;
    TConfiguration Configuration;
    QString Code;
    QStringList Log;
    // Saves that reached the save hooks during the import.
    int Saved = 0;
};

// The size of every group the document carries.
std::vector<std::pair<const char *, int>> Counts(const TTournament &t)
{
    return {
        {"days", t.TournamentDays->Count()},
        {"scoring formats", t.ScoringFormats->Count()},
        {"schedules", t.EventSchedules->Count()},
        {"blocks", t.EventScheduleBlocks->Count()},
        {"districts", t.Districts->Count()},
        {"clubs", t.Clubs->Count()},
        {"locations", t.Locations->Count()},
        {"courts", t.Courts->Count()},
        {"officials", t.Officials->Count()},
        {"leagues", t.Leagues->Count()},
        {"events", t.Events->Count()},
        {"stages", t.Stages->Count()},
        {"draws", t.Draws->Count()},
        {"players", t.Players->Count()},
        {"entries", t.Entries->Count()},
        {"stage entries", t.StageEntries->Count()},
        {"links", t.Links->Count()},
        {"matches", t.Matches->Count()},
        {"orders of play", t.OrderOfPlays->Count()},
        {"order of play items", t.OrderOfPlayItems->Count()},
    };
}

// Real matches with a result, and those of them the import classified as
// finished.
int Decided(const TTournament &t)
{
    int n = 0;
    for (const TMatch *m : *t.Matches)
        n += m->IsMatch() && m->IsPlayable() && IsSideWinner(m->Winner());
    return n;
}

int CourtsWithMatch(const TTournament &t)
{
    int n = 0;
    for (const TCourt *c : *t.Courts)
        n += c->Match != nullptr;
    return n;
}

// The active standing rules, in the order they apply.
std::vector<int> ActiveRules(const TTournament &t)
{
    std::vector<int> ids;
    for (const TRule *r : t.RuleList)
        if (r->Active)
            ids.push_back(r->RuleID);
    return ids;
}

// Each pool ranked again: per pool (by ID), the place of each entry (by
// ID), in ranking order.
using TStandings = std::map<int, std::vector<std::pair<int, int>>>;

TStandings RankPools(TTournament &t)
{
    TStandings standings;
    for (TDraw *d : *t.Draws) {
        if (!d->IsRoundRobin())
            continue;
        d->CalculateRanking();
        auto &places = standings[d->ID];
        for (const TMatch *line : d->RankingList)
            places.emplace_back(line->Entry() ? line->Entry()->ID : 0, line->EntryStats()->Ranking());
    }
    return standings;
}

// Pools in which not every line shares one place.
int SplitPools(const TStandings &standings)
{
    int n = 0;
    for (const auto &[id, places] : standings) {
        bool split = false;
        for (const auto &[entry, place] : places)
            split = split || place != places.front().second;
        n += split;
    }
    return n;
}

// The first decided pool contest that is not a pairing's mirrored cell.
TMatch *DecidedPoolMatch(const TTournament &t)
{
    for (TMatch *m : *t.Matches)
        if (m->Draw() && m->Draw()->IsRoundRobin() && m->IsMatch() && m->Entry1() && m->Entry2() &&
            !m->ReverseHomeAway && IsSideWinner(m->Winner()))
            return m;
    return nullptr;
}

// The contest given to the other side, as the mat table would record it.
void Reverse(TMatch &m)
{
    const int winner = 3 - m.Winner();
    m.SetScores(1, winner, 10);
    m.SetScores(1, 3 - winner, 0);
    m.SetWinner(winner);
    m.ProcessWinner();
}

class SampleDocument : public ::testing::TestWithParam<TSampleSport> {};

} // namespace

TEST_P(SampleDocument, ASeedGivesTheSameBytesAnotherSeedOthers)
{
    const QByteArray first = WriteSampleDocument(GetParam(), {0, 7});
    EXPECT_EQ(WriteSampleDocument(GetParam(), {0, 7}), first);
    EXPECT_NE(WriteSampleDocument(GetParam(), {0, 8}), first);
    ASSERT_TRUE(first.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

TEST_P(SampleDocument, ImportGivesBackTheTournamentThatWasBuilt)
{
    const TSampleOptions options{0, 3};
    TBuilt built(GetParam(), options);
    const QByteArray document = WriteTournamentDocument(built.Tournament, {SampleTournamentCode(GetParam(), options)});
    ASSERT_EQ(document, WriteSampleDocument(GetParam(), options));

    TImportedSample imported(document);
    EXPECT_TRUE(imported.Log.isEmpty()) << imported.Log.join(u'\n').toStdString();
    // Reading the repechage brackets re-links nothing and saves nothing.
    EXPECT_EQ(imported.Saved, 0);
    EXPECT_EQ(imported.Code, SampleTournamentCode(GetParam(), options));
    EXPECT_EQ(imported.Tournament.Sport, built.Tournament.Sport);
    ASSERT_NE(imported.Tournament.TournamentInformation, nullptr);
    EXPECT_EQ(imported.Tournament.TournamentInformation->TournamentName,
              built.Tournament.TournamentInformation->TournamentName);
    EXPECT_EQ(Counts(imported.Tournament), Counts(built.Tournament));
    EXPECT_EQ(imported.Tournament.Players->Count(), SamplePlayerCount(GetParam(), options));

    // Results are in and classified as finished; each court has its next
    // match on it.
    const int decided = Decided(built.Tournament);
    EXPECT_GT(decided, 20);
    EXPECT_EQ(Decided(imported.Tournament), decided);
    EXPECT_EQ(imported.Tournament.FinishedMatches.Count(), decided);
    EXPECT_GT(imported.Tournament.ScheduledMatches.Count() + imported.Tournament.UnscheduledMatches.Count(), 0);
    EXPECT_EQ(CourtsWithMatch(imported.Tournament), imported.Tournament.Courts->Count());

    // Nothing was lost on the way: written again, the same bytes.
    EXPECT_EQ(WriteTournamentDocument(imported.Tournament, {imported.Code}), document);
}

TEST_P(SampleDocument, FetchedPoolsRankAsTheBuiltOnesBeforeAndAfterAResult)
{
    const TSampleOptions options{0, 3};
    TBuilt built(GetParam(), options);
    TImportedSample imported(WriteSampleDocument(GetParam(), options));
    ASSERT_TRUE(imported.Log.isEmpty()) << imported.Log.join(u'\n').toStdString();
    // The document carries the rules its pools are ranked by.
    EXPECT_FALSE(ActiveRules(built.Tournament).empty());
    EXPECT_EQ(ActiveRules(imported.Tournament), ActiveRules(built.Tournament));

    const TStandings before = RankPools(built.Tournament);
    EXPECT_EQ(RankPools(imported.Tournament), before);
    if (GetParam() == TSampleSport::Badminton)
        return; // no pools
    ASSERT_FALSE(before.empty());
    EXPECT_GT(SplitPools(before), 0);

    TMatch *local = DecidedPoolMatch(built.Tournament);
    TMatch *fetched = DecidedPoolMatch(imported.Tournament);
    ASSERT_NE(local, nullptr);
    ASSERT_NE(fetched, nullptr);
    ASSERT_EQ(fetched->ID, local->ID);
    Reverse(*local);
    Reverse(*fetched);
    const TStandings after = RankPools(built.Tournament);
    EXPECT_NE(after, before);
    EXPECT_EQ(RankPools(imported.Tournament), after);
}

INSTANTIATE_TEST_SUITE_P(Sports, SampleDocument, ::testing::Values(TSampleSport::Judo, TSampleSport::Badminton),
                         [](const auto &info) {
                             return info.param == TSampleSport::Judo ? std::string("Judo") : std::string("Badminton");
                         });

TEST(SampleTournament, JudoHasTwentyWeightClassesInPoolsAndBracketsWithRepechage)
{
    TBuilt judo(TSampleSport::Judo);
    const TTournament &t = judo.Tournament;
    EXPECT_EQ(t.Sport, SportJudo);
    EXPECT_EQ(t.Events->Count(), 20);
    EXPECT_EQ(t.Courts->Count(), 4);
    EXPECT_EQ(t.Courts->Items(0)->Name, "Mat 1");
    EXPECT_EQ(t.TournamentDays->Count(), 2);
    EXPECT_EQ(t.Leagues->Count(), 4);
    EXPECT_EQ(t.EventSchedules->Count(), 2);
    EXPECT_EQ(t.EventScheduleBlocks->Count(), 3);
    EXPECT_EQ(t.Events->Items(0)->Name, "-60 kg");
    EXPECT_EQ(t.Events->Items(6)->Name, "+100 kg");
    EXPECT_EQ(t.Events->Items(19)->Name, "+63 kg");
    // As the desk reads an event: its league once, then the event's own
    // name (the U18 classes read "U18 U18 Boys -60 kg").
    EXPECT_EQ(t.Events->Items(0)->FullName(), "Seniors Men -60 kg");
    EXPECT_EQ(t.Events->Items(13)->FullName(), "Seniors Women +78 kg");
    EXPECT_EQ(t.Events->Items(19)->FullName(), "U18 Girls +63 kg");
    for (const TEvent *e : *t.Events) {
        ASSERT_NE(e->League(), nullptr);
        EXPECT_EQ(e->FullName().count(e->League()->Name), 1) << qPrintable(e->FullName());
    }
    int pools = 0, repechages = 0, inBlock = 0;
    for (const TDraw *d : *t.Draws) {
        pools += d->DrawType == DrawTypeRoundRobin;
        repechages += d->DrawType == DrawTypeKnockOut && d->Consolation == ConsolationTypeRepechageSemiFinalists;
    }
    for (const TEvent *e : *t.Events)
        inBlock += e->Block() != nullptr && e->League() != nullptr;
    EXPECT_GT(pools, 0);
    EXPECT_GT(repechages, 0);
    EXPECT_GT(t.Links->Count(), 0);
    EXPECT_EQ(inBlock, 20);
    for (const TPlayer *p : *t.Players) {
        ASSERT_NE(p->Club(), nullptr);
        ASSERT_NE(p->Club()->District(), nullptr);
        ASSERT_EQ(p->Entries.Count(), 1);
        // Each judoka fits the weight class entered.
        ASSERT_TRUE(p->Entries.Items(0)->Event()->HoldsWeight(p->entryWeight)) << p->entryWeight;
    }
}

// A league's contest time is in minutes, as the host sends it and the
// scoreboard's clock counts it (times 60 seconds): four for the seniors,
// three for the U18, not four hours.
TEST(SampleTournament, JudoContestsLastFourMinutesForSeniorsAndThreeForTheU18)
{
    TImportedSample imported(WriteSampleDocument(TSampleSport::Judo, TSampleOptions{}));
    const TTournament &t = imported.Tournament;
    ASSERT_EQ(t.Leagues->Count(), 4);
    std::map<QString, int> minutes;
    for (const TLeague *league : *t.Leagues)
        minutes[league->Name] = league->ContestTime;
    EXPECT_EQ(minutes, (std::map<QString, int>{{QStringLiteral("Seniors Men"), 4},
                                               {QStringLiteral("Seniors Women"), 4},
                                               {QStringLiteral("U18 Boys"), 3},
                                               {QStringLiteral("U18 Girls"), 3}}));
}

// At the weigh-in the station finds a judoka's league by gender and age and
// then the weight class by weight: in the judo sample as the host sends it,
// every judoka's is of the judoka's own gender and age, and for all but those
// whom the scales put in the next class it is the class entered (with one
// league for both genders, 117 of 400 men and women were offered a class of
// the other, their own marked as wrong).
TEST(SampleTournament, JudoWeighInFindsEachJudokasClassAmongTheirOwnGendersAndAges)
{
    TImportedSample imported(WriteSampleDocument(TSampleSport::Judo, TSampleOptions{}));
    const TTournament &t = imported.Tournament;
    int found = 0, entered = 0;
    for (const TPlayer *p : *t.Players) {
        ASSERT_EQ(p->Entries.Count(), 1);
        const TEvent *own = p->Entries.Items(0)->Event();
        const TEvent *weighed = p->CalculateJudoEvent();
        if (!weighed)
            continue;
        ++found;
        EXPECT_EQ(weighed->Gender, p->Gender) << qPrintable(p->FLName() + " in " + weighed->FullName());
        EXPECT_EQ(weighed->League(), own->League()) << qPrintable(p->FLName() + " in " + weighed->FullName());
        entered += weighed == own;
    }
    EXPECT_EQ(found, t.Players->Count());
    EXPECT_GE(entered, found * 9 / 10);
}

TEST(SampleTournament, JudoCallsTheFirstDaysContestsOnTheMats)
{
    TBuilt judo(TSampleSport::Judo);
    TTournament &t = judo.Tournament;
    t.ClassifyAllMatches();
    const int saturday = DateOf(t.TournamentDays->Items(0)->Date);
    int called = 0;
    for (const TMatch *m : *t.Matches) {
        if (!m->IsMatch() || m->Winner() != WinnerNone || m->PlayTime() == 0)
            continue;
        ++called;
        EXPECT_EQ(DateOf(m->PlayTime()), saturday) << m->ID;
        EXPECT_NE(m->Court(), nullptr) << m->ID;
        EXPECT_TRUE(m->Entry1() && m->Entry2()) << m->ID;
    }
    // The run command opens on a Scheduled tab with the day's contests,
    // the one on each mat among them.
    EXPECT_GT(called, 2 * t.Courts->Count());
    EXPECT_GE(t.ScheduledMatches.Count(), called);
    for (const TCourt *c : *t.Courts) {
        ASSERT_NE(c->Match, nullptr);
        EXPECT_GE(t.ScheduledMatches.IndexOf(c->Match), 0);
    }
}

TEST(SampleTournament, BadmintonHasSinglesDoublesTenCourtsAndAnOrderOfPlay)
{
    TBuilt badminton(TSampleSport::Badminton);
    const TTournament &t = badminton.Tournament;
    EXPECT_EQ(t.Sport, SportBadminton);
    EXPECT_EQ(t.Courts->Count(), 10);
    QStringList events;
    for (const TEvent *e : *t.Events)
        events << e->Name;
    EXPECT_EQ(events.join(u", "), "Men's Singles, Women's Singles, Men's Doubles, Women's Doubles, Mixed Doubles");
    // The first day's and, after it, the second day's with the next round.
    ASSERT_EQ(t.OrderOfPlays->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(t.OrderOfPlays->Items(i)->TournamentDay, t.TournamentDays->Items(i));
        EXPECT_EQ(t.OrderOfPlays->Items(i)->Courts.Count(), 10);
    }
    ASSERT_GT(t.OrderOfPlayItems->Count(), 10);
    for (const TOrderOfPlayItem *i : *t.OrderOfPlayItems) {
        ASSERT_NE(i->Match, nullptr);
        EXPECT_NE(i->Match->PlayTime(), 0);
    }
    // A doubles entry has two players, a decided match its games.
    const TEvent *doubles = t.Events->Items(2);
    ASSERT_GT(doubles->Entries.Count(), 0);
    EXPECT_NE(doubles->Entries.Items(0)->Player2(), nullptr);
    const TMatch *first = t.OrderOfPlayItems->Items(0)->Match;
    EXPECT_TRUE(IsSideWinner(first->Winner()));
    EXPECT_EQ(std::max(first->GetScores(1, 1), first->GetScores(1, 2)), 21);
}

TEST(SampleTournament, PlayersByOptionWithinTheirBounds)
{
    const struct {
        TSampleSport Sport;
        int Option;
        int Players;
    } cases[] = {
        {TSampleSport::Judo, 0, SampleJudoPlayers}, {TSampleSport::Badminton, 0, SampleBadmintonPlayers},
        {TSampleSport::Judo, 5, SampleMinPlayers},  {TSampleSport::Judo, 5000, SampleMaxPlayers},
        {TSampleSport::Badminton, 777, 777},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SamplePlayerCount(c.Sport, {c.Option, 1}), c.Players) << c.Option;
    // A small sample is still a whole tournament.
    TBuilt small(TSampleSport::Badminton, {SampleMinPlayers, 1});
    EXPECT_EQ(small.Tournament.Players->Count(), SampleMinPlayers);
    EXPECT_EQ(small.Tournament.Courts->Count(), 10);
    // More players make more categories of the same five events.
    TBuilt large(TSampleSport::Badminton, {700, 1});
    EXPECT_EQ(large.Tournament.Events->Count(), 15);
    EXPECT_EQ(large.Tournament.Events->Items(5)->Name, "U19 Men's Singles");
}

// ---------------------------------------------------------------------------
// The command line

namespace {

struct TRun {
    int ExitCode = -1;
    QByteArray Error;
};

TRun RunSampleTournament(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(FX_SAMPLE_TOURNAMENT), args);
    TRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Error = process.readAllStandardError();
    return run;
}

} // namespace

TEST(SampleTournamentCommand, WritesTheDocumentOfItsOptions)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("badminton.xml"));
    const TRun run = RunSampleTournament({QStringLiteral("--sport"), QStringLiteral("badminton"),
                                          QStringLiteral("--players"), QStringLiteral("40"), QStringLiteral("--seed"),
                                          QStringLiteral("12"), QStringLiteral("--out"), out});
    EXPECT_EQ(run.ExitCode, 0) << run.Error.toStdString();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), WriteSampleDocument(TSampleSport::Badminton, {40, 12}));
}

TEST(SampleTournamentCommand, RefusesBadOptionsWithTheirReason)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("x.xml"));
    const struct {
        QStringList Args;
        int ExitCode;
        const char *Error;
    } cases[] = {
        {{QStringLiteral("--out"), out}, 2, "sample-tournament: --sport is required (judo or badminton)\n"},
        {{QStringLiteral("--sport"), QStringLiteral("tennis"), QStringLiteral("--out"), out},
         2,
         "sample-tournament: --sport must be judo or badminton, not \"tennis\"\n"},
        {{QStringLiteral("--sport"), QStringLiteral("judo")}, 2, "sample-tournament: --out is required\n"},
        {{QStringLiteral("--sport"), QStringLiteral("judo"), QStringLiteral("--players"), QStringLiteral("15"),
          QStringLiteral("--out"), out},
         2,
         "sample-tournament: --players needs a number from 16 to 2000\n"},
        {{QStringLiteral("--sport"), QStringLiteral("judo"), QStringLiteral("--players"), QStringLiteral("many"),
          QStringLiteral("--out"), out},
         2,
         "sample-tournament: --players needs a number from 16 to 2000\n"},
        {{QStringLiteral("--sport"), QStringLiteral("judo"), QStringLiteral("--seed"), QStringLiteral("-1"),
          QStringLiteral("--out"), out},
         2,
         "sample-tournament: --seed needs a whole number of at least 0\n"},
        {{QStringLiteral("--sport"), QStringLiteral("judo"), QStringLiteral("--colour"), QStringLiteral("--out"), out},
         2,
         "sample-tournament: Unknown option 'colour'.\n"},
        {{QStringLiteral("--sport"), QStringLiteral("judo"), QStringLiteral("--out"), out, QStringLiteral("extra")},
         2,
         "sample-tournament: unexpected argument \"extra\"\n"},
    };
    for (const auto &c : cases) {
        const TRun run = RunSampleTournament(c.Args);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Args.join(u' ').toStdString();
        EXPECT_EQ(run.Error.toStdString(), c.Error);
    }
    EXPECT_FALSE(QFile::exists(out));

    // A file that cannot be written.
    const TRun run = RunSampleTournament({QStringLiteral("--sport"), QStringLiteral("judo"),
                                          QStringLiteral("--players"), QStringLiteral("16"), QStringLiteral("--out"),
                                          dir.filePath(QStringLiteral("no/such/folder/x.xml"))});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Error.startsWith("sample-tournament: cannot write ")) << run.Error.toStdString();
}
