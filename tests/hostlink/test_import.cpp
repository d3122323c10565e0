// The tournament document import: the fixture document in tests/data
// covers every setting and record group; smaller documents built here
// cover the refusals, the settings reset and order, and cut cycles.

#include "common/datetime.h"
#include "hostlink/tournament_import.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"
#include "model/base/message_service.h"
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
#include "model/draws/match_warning.h"
#include "model/people/club.h"
#include "model/people/country.h"
#include "model/people/district.h"
#include "model/people/official.h"
#include "model/people/payment.h"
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
#include "model/vocabulary/rule.h"
#include "state/configuration.h"
#include "xml/simple_xml.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The station around the import, played by stand-ins that note each call
// and every save that would reach the sender.
struct TStation {
    // Import is built from references to Tournament and Configuration, and members are initialised
    // in the order they are declared, so both must stay above it.
    TTournament Tournament;
    TConfiguration Configuration;
    TTournamentImport Import{Tournament, Configuration};
    QStringList Calls;
    // Log is kept apart from Calls, so a test can compare the order of the station's steps
    // exactly, whatever the import writes to the log.
    QStringList Log;
    // A value that no document here holds: a test that finds another code knows that the
    // SetTournamentCode hook has run.
    QString TournamentCode = QStringLiteral("OLD-CODE");
    int Saves = 0;

    // The hooks capture this, and so do the handlers they install on the tournament. A station
    // must therefore stay where it was built: a copy or a move would leave the handlers writing to
    // the old object.
    TStation()
    {
        TTournamentImportHooks &h = Import.Hooks;
        h.EmptySendQueues = [this] { Calls << QStringLiteral("empty queues"); };
        h.TournamentAboutToReset = [this] { Calls << QStringLiteral("about to reset"); };
        // The sport handler reads Sport and NumSets when it is called, not when it is installed.
        // Its line in Calls thus shows two things: the handler was in place before the sport
        // changed, and the sport's own set-up had been done by the time it was told.
        h.InstallDisplayHooks = [this](TTournament &t) {
            Calls << QStringLiteral("display hooks");
            t.OnUpdateMatchList = [](TMatchList *) {};
            t.OnChangeSport = [this](TTournament *) {
                Calls << QStringLiteral("sport %1 with %2 sets").arg(Tournament.Sport).arg(Tournament.NumSets);
            };
        };
        // Each handler counts a save of one record kind. Nothing is counted before this hook has
        // run, so a Saves of 0 has to be read together with the place of "save hooks" in Calls.
        h.InstallSaveHooks = [this](TTournament &t) {
            Calls << QStringLiteral("save hooks");
            t.OnSaveMatch = [this](TMatch *) { ++Saves; };
            t.OnSavePlayer = [this](TPlayer *) { ++Saves; };
            t.OnSaveCourt = [this](TCourt *) { ++Saves; };
            t.OnSaveMatchWarning = [this](TMatchWarning *) { ++Saves; };
            t.OnSavePayment = [this](TPayment *) { ++Saves; };
        };
        h.SetTournamentCode = [this](const QString &code) { TournamentCode = code; };
        h.TournamentReset = [this] { Calls << QStringLiteral("reset"); };
        h.Log = [this](const QString &line) { Log << line; };
    }
};

QString FixturePath()
{
    return QStringLiteral(FX_TEST_DATA_DIR "/tournament_document.xml");
}

// The station with the fixture imported, its calls so far forgotten.
void ImportFixture(TStation &s)
{
    // Loading from the file gives a parsed tree, so tests that start here don't depend on the
    // network path for their starting state.
    TFXMCXml fixture;
    fixture.LoadFromFile(FixturePath());
    s.Import.ImportTournament(fixture);
    // Calls alone is cleared. Log still has the fixture's line about match 108, and TournamentCode
    // stays at the fixture's code, which the tests of refused documents then expect to find
    // unchanged.
    s.Calls.clear();
}

// The fixture's bytes as the host sends a document: UTF-8 with its
// byte-order mark.
QByteArray FixtureAsSent()
{
    QFile file(FixturePath());
    // A fixture that can't be opened gives an empty array. Tests that look for a tag in the result
    // then stop at their own check, since indexOf returns -1 there.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray text = file.readAll();
    // The mark is added only where the file lacks it, so the result starts with exactly one,
    // however the fixture was saved.
    return text.startsWith(bom) ? text : bom + text;
}

// A reply with Result > Tournament, the Tournament group returned.
TXMLNode *NewReply(TFXMCXml &reply)
{
    // Both groups are added without a look for existing ones. Call this once per document: a
    // second call would add a second Result next to the first.
    TXMLNode *result = reply.AddGroup(reply.XmlRoot(), QStringLiteral("Result"));
    return reply.AddGroup(result, QStringLiteral("Tournament"));
}

TXMLNode *AddRecord(TFXMCXml &doc, TXMLNode *parent, const QString &group, int id)
{
    // The group is looked up first, so repeated calls with one name collect their records in a
    // single group, in the order of the calls. Tests on cycles rely on that order. The record
    // starts with its ID alone, and the caller adds further items to the returned node.
    TXMLNode *g = doc.GetGroup(parent, group);
    if (!g)
        g = doc.AddGroup(parent, group);
    TXMLNode *r = doc.AddGroup(g, QStringLiteral("Record"));
    doc.AddIntegerItem(r, QStringLiteral("ID"), id);
    return r;
}

// T is deduced from the collection, so a test gets a typed pointer without naming the type. An ID
// that is not there gives null, which tests for dropped matches make use of; elsewhere the fixture
// has to hold the ID, because the result is used unchecked.
template <typename T>
T *ByID(const TRecordCollection<T> &c, int id)
{
    return c.ItemByID(id);
}

// The fixture imported from a tree loaded from its file, and from the bytes
// of a network reply (whose tournament the reply leaves unparsed and the
// import reads flat).
class FixtureImport : public ::testing::TestWithParam<bool> {
protected:
    // The import runs here, so each test body only looks at its outcome. A failed ASSERT in SetUp
    // makes the framework skip the body, which keeps the tests from running on a tournament that
    // was not imported.
    void SetUp() override
    {
        // The tournament shown before the refresh, with location and court
        // filters on records whose IDs the document has again.
        TLocation *oldLocation = S.Tournament.Locations->Add();
        oldLocation->ID = 2;
        TCourt *oldCourt = S.Tournament.Courts->Add();
        oldCourt->ID = 5;
        // The two old records get an ID but no name. After the import the filters are expected to
        // have the names "Hall 2" and "Mat 5", which these objects never had, so the check tells a
        // filter moved to the new record from one still on the old.
        S.Tournament.SetLocationFilter(oldLocation);
        S.Tournament.SetCourtFilter(oldCourt);

        // True takes the path of a network reply, false the parsed file. Both end in the same
        // Reply and the same import call, so one set of expectations holds for the two ways of
        // reading.
        if (GetParam()) {
            LoadNetworkMessage(Reply, FixtureAsSent());
            ASSERT_TRUE(ReplyTournamentNode(Reply));
            // Without this check the run from bytes could pass on a tournament that had been
            // parsed to a tree at loading, and would then repeat the other run.
            ASSERT_TRUE(ReplyTournamentNode(Reply)->ContentDeferred());
            // Read flat as it loaded.
            ASSERT_TRUE(Reply.FlatContent(*ReplyTournamentNode(Reply)));
        } else {
            Reply.LoadFromFile(FixturePath());
        }
        // Stands after both branches: it also catches a fixture file that gave no document.
        ASSERT_TRUE(Reply.HasRoot());
        S.Import.ImportTournament(Reply);
        // Read from the bytes, the tournament needed no tree.
        if (GetParam()) {
            // Content that had to be turned into a tree would no longer be deferred, so this holds
            // the import to the flat read for its whole length.
            EXPECT_TRUE(ReplyTournamentNode(Reply)->ContentDeferred());
        }
    }

    TStation S;
    TFXMCXml Reply;
};

TEST_P(FixtureImport, StationStepsRunInOrderAndNothingIsQueued)
{
    // The position of the sport line matters as much as its text. It comes after the display
    // hooks, so the display hears of the new sport, and before the save hooks, so what the sport
    // sets up is not passed on as a save.
    EXPECT_EQ(S.Calls, QStringList({"empty queues", "about to reset", "display hooks", "sport 13 with 1 sets",
                                    "save hooks", "reset"}));
    EXPECT_EQ(S.Tournament.TournamentInformation->TournamentName, "Spring Open");
    // The save hooks were installed before "reset", so this covers the last part of the import;
    // before that no save handler was there to call.
    EXPECT_EQ(S.Saves, 0);
}

TEST_P(FixtureImport, SettingsReachTheirTargets)
{
    TTournament &t = S.Tournament;
    EXPECT_EQ(S.TournamentCode, "FXT-2026-017");
    ASSERT_NE(t.TournamentInformation, nullptr);
    EXPECT_EQ(t.TournamentInformation->TournamentName, "Spring Open");
    EXPECT_EQ(t.TournamentType, 0);
    EXPECT_EQ(t.CheckInType, 2);
    EXPECT_EQ(t.Sport, 13);
    // These two values are kept on the import object itself and not on the tournament.
    EXPECT_EQ(S.Import.ProgramValue1005, 5);
    EXPECT_EQ(S.Import.ProgramValue1006, 6);
    EXPECT_EQ(t.ClubName, "Judo Club Ippon");
    EXPECT_EQ(t.Website, "https://club.example.org");
    EXPECT_EQ(t.Organization, 102);
    EXPECT_TRUE(t.ShowFirstCheckIn);
    EXPECT_TRUE(t.CheckNextMatchWarned); // "TRUE"
    EXPECT_EQ(t.TournamentWebsite, "https://open.example.org");
    EXPECT_EQ(t.City, "Utrecht");
    EXPECT_EQ(t.Country, "Netherlands");
    EXPECT_EQ(t.WeekOf, EncodeDate(2026, 5, 16));
    EXPECT_EQ(t.PointsType, 2);
    EXPECT_TRUE(t.NoLoserPointsWalkover);
    // Comparing the ten values as one vector shows them all when one is wrong. The order is match
    // won, lost and draw, then three for sets won, three for sets lost, and the set draw.
    EXPECT_EQ(
        (std::vector<int>{t.PointsMatchWon, t.PointsMatchLost, t.PointsMatchDraw, t.PointsSetWon1, t.PointsSetWon2,
                          t.PointsSetWon3, t.PointsSetLost1, t.PointsSetLost2, t.PointsSetLost3, t.PointsSetDraw}),
        (std::vector<int>{4, 1, 2, 3, 3, 3, 1, 1, 1, 2}));
    EXPECT_EQ(t.FeeType, 1);
    EXPECT_EQ(t.FeeCalculation, 2);
    // Raw() counts ten-thousandths, so 12.5 is 125000.
    EXPECT_EQ(t.Fee1.Raw(), 125000); // 12.5
    EXPECT_EQ(t.Fee2.Raw(), 0);      // not a number
    // 7.00005 times 10000 is 70000.5, halfway between 70000 and 70001; the even one is 70000.
    // Rounding halves up would give 70001.
    EXPECT_EQ(t.Fee3.Raw(), 70000);  // 7.00005: the half to the even neighbour
    EXPECT_EQ(t.ShowWomenFirst(), 1);
    EXPECT_TRUE(t.OfficialNeutrality);
    EXPECT_EQ(t.PlayerBreakTime, 45);
    EXPECT_EQ(t.ScoreSheetInfo, 3);
    // Display choices go to two places: NaamDisplay and the two flags below are read from the
    // station's configuration, PlayerNameFormat from the tournament.
    EXPECT_EQ(S.Configuration.NaamDisplay, 2);
    EXPECT_EQ(t.PlayerNameFormat, 2);
    EXPECT_FALSE(S.Configuration.ShowMatchFlags);
    EXPECT_FALSE(S.Configuration.ShowMatchColors); // "no"
}

TEST_P(FixtureImport, StandingRulesAfterTheSportWin)
{
    TTournament &t = S.Tournament;
    // The text and the list must agree: "3,1" puts rule 3 first and rule 1 second. The list may
    // hold more rules behind them, so the count is a lower bound, asserted first because the next
    // lines index into it.
    EXPECT_EQ(t.StandingRules(), "3,1");
    ASSERT_GE(t.RuleList.Count(), 2);
    EXPECT_EQ(t.RuleList.Items(0)->RuleID, 3);
    EXPECT_EQ(t.RuleList.Items(1)->RuleID, 1);
}

TEST_P(FixtureImport, CountriesResolveForTheDocumentsSportAndOrganisation)
{
    TTournament &t = S.Tournament;
    // "itf" exists only under an ITF organisation, read before the table.
    ASSERT_NE(ByID(*t.Players, 1)->Country, nullptr);
    EXPECT_EQ(ByID(*t.Players, 1)->Country->DravoCode, "ITF");
    // An unknown code costs the official its country and nothing else: the record is still
    // imported.
    EXPECT_EQ(ByID(*t.Officials, 1)->Country, nullptr); // an unknown code
    ASSERT_NE(ByID(*t.Officials, 2)->Country, nullptr);
    EXPECT_EQ(ByID(*t.Officials, 2)->Country->DravoCode, "NED");
}

TEST_P(FixtureImport, RecordsBeforeTheMatches)
{
    TTournament &t = S.Tournament;
    ASSERT_EQ(t.TournamentDays->Count(), 2);
    EXPECT_EQ(ByID(*t.TournamentDays, 2)->Date, EncodeDate(2026, 5, 17));

    TScoringFormat *f = ByID(*t.ScoringFormats, 1);
    EXPECT_EQ(f->Name, "Judo");
    EXPECT_EQ((std::vector<int>{f->NumSets, f->SetType, f->LastSetType, f->Score}), (std::vector<int>{1, 4, 5, 10}));
    EXPECT_TRUE(f->IsDefault);

    TEventSchedule *schedule = ByID(*t.EventSchedules, 1);
    // References are compared as pointers, here and below. That shows the ID in the document was
    // resolved to the very object in the tournament's own collection, and not to a copy.
    EXPECT_EQ(schedule->TournamentDay, ByID(*t.TournamentDays, 1));
    EXPECT_EQ(schedule->NumCourts, 2);
    TEventScheduleBlock *block = ByID(*t.EventScheduleBlocks, 1);
    // A link between parent and child is checked from both ends: the block knows its schedule, and
    // the schedule lists the block once.
    EXPECT_EQ(block->EventSchedule(), schedule);
    EXPECT_EQ(schedule->Blocks.Count(), 1);
    EXPECT_EQ(schedule->Blocks.GetBlock(0), block);
    EXPECT_DOUBLE_EQ(block->StartTime, EncodeDateTime(2026, 5, 16, 10, 0));
    EXPECT_DOUBLE_EQ(block->WeighStart, EncodeDateTime(2026, 5, 16, 8, 0));
    EXPECT_DOUBLE_EQ(block->WeighFinish, EncodeDateTime(2026, 5, 16, 9, 0));
    EXPECT_EQ(block->MaxDuration, 90);

    TDistrict *north = ByID(*t.Districts, 1);
    EXPECT_EQ(north->Abbreviation, "N");
    EXPECT_EQ(ByID(*t.Clubs, 1)->District(), north);
    EXPECT_EQ(ByID(*t.Clubs, 2)->District(), nullptr); // unknown district
    // Two clubs are read, but the one with the unknown district stays without a parent, so the
    // district counts one.
    EXPECT_EQ(north->Clubs.Count(), 1);

    TCourt *mat3 = ByID(*t.Courts, 3);
    EXPECT_EQ(mat3->Location(), ByID(*t.Locations, 1));
    EXPECT_EQ(mat3->SortOrder, 2);
    EXPECT_EQ(ByID(*t.Locations, 1)->Courts.Count(), 2);

    TLeague *league = ByID(*t.Leagues, 1);
    EXPECT_EQ(league->EventType(), 1); // 0 becomes 1
    EXPECT_EQ(league->Gender, 1);
    EXPECT_EQ(league->ContestTime, 4);
    EXPECT_EQ(league->MinLevel, nullptr);

    TEvent *men = ByID(*t.Events, 1);
    EXPECT_EQ(men->Fee.Raw(), 125000);
    // 0.00025 is 2.5 ten-thousandths, which goes to the even 2; rounding up would give 3. Together
    // with Fee3 of the settings this covers a half that falls to an even neighbour of 70000 and of
    // 2.
    EXPECT_EQ(ByID(*t.Events, 2)->Fee.Raw(), 2); // 0.00025: half to even
    EXPECT_EQ(men->League(), league);
    // The league must list the event as well as the event name its league, because code may walk
    // the relation from either side.
    EXPECT_TRUE(league->Events.Contains(men));
    EXPECT_TRUE(men->SeparateSeeding);
    EXPECT_EQ(men->Block(), ByID(*t.EventScheduleBlocks, 1));
    EXPECT_EQ(men->MaxWeight, 60);

    EXPECT_EQ(ByID(*t.Stages, 1)->DisplayOrder(), 5);
    EXPECT_EQ(ByID(*t.Stages, 2)->DisplayOrder(), 9999); // forced by its stage type
    EXPECT_EQ(ByID(*t.Stages, 1)->ScoringFormat(), f);
    EXPECT_EQ(ByID(*t.Stages, 1)->Event(), men);

    TDraw *main = ByID(*t.Draws, 1);
    EXPECT_EQ(main->Position, 1); // 0 becomes 1
    EXPECT_EQ(ByID(*t.Draws, 2)->Position, 2);
    // A draw is listed twice, under its event and under its stage.
    EXPECT_TRUE(men->Draws.Contains(main));
    EXPECT_TRUE(ByID(*t.Stages, 1)->Draws.Contains(main));
    EXPECT_EQ(main->Court, mat3);
    EXPECT_EQ(main->Columns, 3);

    TPlayer *jan = ByID(*t.Players, 1);
    EXPECT_EQ(jan->MemberID, "M-001");
    EXPECT_EQ(jan->Name, "de Vries");
    EXPECT_EQ(jan->DateOfBirth, EncodeDate(1990, 3, 4)); // 2090, without its time
    EXPECT_EQ(jan->Club(), ByID(*t.Clubs, 1));
    EXPECT_EQ(jan->Discount.Raw(), 25000);
    EXPECT_TRUE(jan->CheckedIn);
    EXPECT_EQ(jan->BackNr, 7);
    EXPECT_DOUBLE_EQ(jan->entryWeight, 59.5);
    EXPECT_DOUBLE_EQ(jan->Weight2, 60.0);

    // Payments are read by position here, so this takes the first one in the collection.
    TPayment *pay = t.Payments->Items(0);
    EXPECT_EQ(pay->Amount.Raw(), 125000);
    EXPECT_EQ(pay->Player(), jan);
    EXPECT_TRUE(jan->Payments.Contains(pay));
    EXPECT_EQ(pay->Code, "CASH");

    EXPECT_EQ(ByID(*t.Entries, 1)->Player1(), jan);
    EXPECT_EQ(ByID(*t.Entries, 1)->Event(), men);
    TStageEntry *se = ByID(*t.StageEntries, 1);
    EXPECT_EQ(se->Entry(), ByID(*t.Entries, 1));
    // Four plain numbers with a different value each, so two that were swapped would show.
    EXPECT_EQ((std::vector<int>{se->Seed1, se->Seed2, se->SeedTB, se->Status}), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ByID(*t.Links, 1)->SourceDraw(), ByID(*t.Draws, 2));
    EXPECT_EQ(ByID(*t.Links, 1)->SourceRanking, 2);
    EXPECT_TRUE(ByID(*t.Draws, 2)->Links.Contains(ByID(*t.Links, 1)));
}

TEST_P(FixtureImport, MatchesInTwoPasses)
{
    TTournament &t = S.Tournament;
    EXPECT_EQ(t.Matches->ItemByID(108), nullptr); // its draw does not exist
    // A match without a draw is left out with one line in the log. The size is asserted before the
    // line is read, and it also shows that nothing else in the fixture was worth a line.
    ASSERT_EQ(S.Log.size(), 1);
    EXPECT_TRUE(S.Log[0].contains(QStringLiteral("108")));

    auto m = [&](int id) { return ByID(*t.Matches, id); };
    EXPECT_EQ(m(105)->Source1, m(101));
    // Match 105 names 107 as where its winner goes, and 107 names 105 as its first source.
    // Whichever of the two is read first, the other doesn't exist yet, so links can't be made
    // until all matches have been created.
    EXPECT_EQ(m(105)->Source2, m(102));
    EXPECT_EQ(m(105)->WinnerTo, m(107));
    EXPECT_EQ(m(101)->WinnerTo, m(105));
    EXPECT_EQ(m(107)->Source1, m(105));
    EXPECT_EQ(m(107)->Source2, m(106));
    EXPECT_EQ(m(106)->LoserTo, nullptr);

    EXPECT_EQ(m(105)->Duration(), 999);
    EXPECT_EQ(m(105)->matchNr, 12);
    EXPECT_EQ(m(105)->FixtureMatchNr, 12);
    EXPECT_EQ(m(105)->Court(), ByID(*t.Courts, 3));
    // Match 105 has an official and 107 has none, which must end as null and not as some default
    // official.
    EXPECT_EQ(m(105)->Official1(), ByID(*t.Officials, 2));
    EXPECT_EQ(m(107)->Official1(), nullptr);
    EXPECT_EQ(m(103)->Entry(), ByID(*t.Entries, 3));
    EXPECT_EQ(m(203)->Link(), ByID(*t.Links, 1));

    // Set 1 without TB, set 2 with it; the ninth set and beyond are dropped.
    EXPECT_EQ((std::vector<int>{m(106)->GetScores(1, 1), m(106)->GetScores(1, 2), m(106)->GetScores(1, 3)}),
              (std::vector<int>{0, 10, -1}));
    // The first index is the set and the second picks side 1, side 2 or the TB value. In set 1 the
    // missing TB reads as -1, so it can be told from a TB of 0; set 2 has 3.
    EXPECT_EQ(m(106)->GetScores(2, 3), 3);
    EXPECT_EQ(m(204)->GetScores(7, 1), 7);
    EXPECT_EQ(m(204)->GetScores(7, 2), 8);

    // Pool entry lines get their standings record; other matches none.
    ASSERT_NE(m(201)->EntryStats(), nullptr);
    EXPECT_EQ(m(201)->EntryStats()->ManualRanking, 2);
    ASSERT_NE(m(202)->EntryStats(), nullptr);
    EXPECT_EQ(m(202)->EntryStats()->ManualRanking, 3);
    // Match 204 has scores in set 7 and still no standings record: what decides is the kind of
    // line, not whether there is a result.
    EXPECT_EQ(m(204)->EntryStats(), nullptr);
    EXPECT_EQ(m(101)->EntryStats(), nullptr);

    // These lists hold the same match objects as Matches, so membership is tested with the pointer
    // found by ID.
    EXPECT_TRUE(t.FinishedMatches.Contains(m(106)));
    EXPECT_TRUE(t.ScheduledMatches.Contains(m(105)));
}

TEST_P(FixtureImport, RecordsAfterTheMatchesAndFilters)
{
    TTournament &t = S.Tournament;
    // Courts are read before the matches, so a court's current match can be filled in only
    // afterwards. It agrees with the other side of the link: match 105 is on court 3.
    EXPECT_EQ(ByID(*t.Courts, 3)->Match, ByID(*t.Matches, 105));
    EXPECT_EQ(ByID(*t.Courts, 5)->Match, nullptr); // MatchID 0: free
    EXPECT_EQ(ByID(*t.Courts, 7)->Match, nullptr); // unknown match

    TMatchWarning *w = t.MatchWarnings->Items(0);
    EXPECT_EQ(w->GUID, "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
    EXPECT_EQ(w->Match(), ByID(*t.Matches, 105));
    EXPECT_EQ(w->Player(), ByID(*t.Players, 1));
    EXPECT_EQ(w->Status, 9);

    TOrderOfPlay *oop = ByID(*t.OrderOfPlays, 1);
    EXPECT_EQ(oop->TournamentDay, ByID(*t.TournamentDays, 1));
    // Listed 5, 3 and the unknown 42; sorted by location name first.
    ASSERT_EQ(oop->Courts.Count(), 2);
    // The document lists 5 before 3, so a list left in document order would fail here. The unknown
    // 42 is passed over without leaving a gap.
    EXPECT_EQ(oop->Courts.Items(0)->ID, 3);
    EXPECT_EQ(oop->Courts.Items(1)->ID, 5);

    TOrderOfPlayItem *item = ByID(*t.OrderOfPlayItems, 1);
    EXPECT_EQ(item->OrderOfPlay, oop);
    EXPECT_EQ(item->Match, ByID(*t.Matches, 105));
    EXPECT_EQ(item->Planning, 2001);

    ASSERT_NE(t.LocationFilter(), nullptr);
    // The filter follows the ID and not the object: the station filtered on location 2, and after
    // the import it filters on the new location 2.
    EXPECT_EQ(t.LocationFilter()->Name, "Hall 2");
    ASSERT_NE(t.CourtFilter(), nullptr);
    EXPECT_EQ(t.CourtFilter()->Name, "Mat 5");
}

TEST_P(FixtureImport, ASecondDocumentKeepsWhatItLeavesOut)
{
    // A refresh whose document names the city only, and then one that
    // names the sport again but no standing rules.
    TFXMCXml reply(QStringLiteral("REPLY"), QString(), QString());
    TXMLNode *tournament = NewReply(reply);
    reply.AddSetting(tournament, 1092, "Gouda");
    // This goes into the station that SetUp already filled, so whatever the short document leaves
    // out has a value from the fixture to keep.
    S.Import.ImportTournament(reply);

    TTournament &t = S.Tournament;
    EXPECT_EQ(t.City, "Gouda");
    // Every other setting has the value the fixture gave it.
    EXPECT_EQ(S.TournamentCode, "FXT-2026-017");
    ASSERT_NE(t.TournamentInformation, nullptr);
    EXPECT_EQ(t.TournamentInformation->TournamentName, "Spring Open");
    EXPECT_EQ(t.CheckInType, 2);
    EXPECT_EQ(t.Sport, 13);
    EXPECT_EQ(t.NumSets, 1); // the kept sport's own set-up
    EXPECT_EQ(S.Import.ProgramValue1005, 5);
    EXPECT_EQ(S.Import.ProgramValue1006, 6);
    EXPECT_EQ(t.ClubName, "Judo Club Ippon");
    EXPECT_EQ(t.Website, "https://club.example.org");
    EXPECT_EQ(t.Organization, 102);
    EXPECT_TRUE(t.ShowFirstCheckIn);
    EXPECT_TRUE(t.CheckNextMatchWarned);
    EXPECT_EQ(t.TournamentWebsite, "https://open.example.org");
    EXPECT_EQ(t.Country, "Netherlands");
    EXPECT_EQ(t.WeekOf, EncodeDate(2026, 5, 16));
    EXPECT_EQ(t.PointsType, 2);
    EXPECT_TRUE(t.NoLoserPointsWalkover);
    EXPECT_EQ(
        (std::vector<int>{t.PointsMatchWon, t.PointsMatchLost, t.PointsMatchDraw, t.PointsSetWon1, t.PointsSetWon2,
                          t.PointsSetWon3, t.PointsSetLost1, t.PointsSetLost2, t.PointsSetLost3, t.PointsSetDraw}),
        (std::vector<int>{4, 1, 2, 3, 3, 3, 1, 1, 1, 2}));
    EXPECT_EQ(t.FeeType, 1);
    EXPECT_EQ(t.FeeCalculation, 2);
    EXPECT_EQ(t.Fee1.Raw(), 125000);
    EXPECT_EQ(t.Fee3.Raw(), 70000);
    EXPECT_EQ(t.ShowWomenFirst(), 1);
    EXPECT_TRUE(t.OfficialNeutrality);
    EXPECT_EQ(t.PlayerBreakTime, 45);
    EXPECT_EQ(t.ScoreSheetInfo, 3);
    EXPECT_EQ(t.PlayerNameFormat, 2);
    EXPECT_EQ(t.StandingRules(), "3,1");
    // The document has no standing rules and no sport, so the rules the fixture chose have to
    // outlast the sport being set up once more for the new tournament; rule 3 in front shows that
    // they did.
    ASSERT_GE(t.RuleList.Count(), 2);
    EXPECT_EQ(t.RuleList.Items(0)->RuleID, 3);
    EXPECT_EQ(t.RuleList.Items(1)->RuleID, 1);
    EXPECT_TRUE(t.RuleList.Items(0)->Active);
    // The station's own values stay.
    EXPECT_EQ(S.Configuration.NaamDisplay, 2);
    EXPECT_FALSE(S.Configuration.ShowMatchFlags);
    // The old records are gone, and so are the filters on them.
    EXPECT_EQ(t.Matches->Count(), 0);
    EXPECT_EQ(t.LocationFilter(), nullptr);
    EXPECT_EQ(t.CourtFilter(), nullptr);

    // The sport named again sets its own rules up, as in document order.
    TFXMCXml sport(QStringLiteral("REPLY"), QString(), QString());
    sport.AddSetting(NewReply(sport), 1004, int32_t(13));
    S.Import.ImportTournament(sport);
    // A bare tournament with the same sport set up gives the rule list to compare with, so no rule
    // ID of the sport is written down here.
    TTournament sportOnly;
    sportOnly.InitSport(13, ttRacquet);
    ASSERT_GT(sportOnly.RuleList.Count(), 0);
    // If the sport's own first rule were 3, a kept "3,1" would look the same as a fresh set-up and
    // the comparison below would say nothing.
    ASSERT_NE(sportOnly.RuleList.Items(0)->RuleID, 3);
    ASSERT_GT(t.RuleList.Count(), 0);
    EXPECT_EQ(t.RuleList.Items(0)->RuleID, sportOnly.RuleList.Items(0)->RuleID);
    // The city came from the document before this one, so kept settings carry over from import to
    // import, not just once.
    EXPECT_EQ(t.City, "Gouda");
    EXPECT_EQ(t.TournamentInformation->TournamentName, "Spring Open");
}

INSTANTIATE_TEST_SUITE_P(Loads, FixtureImport, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             // The name becomes the last part of the test's name in reports, which
                             // says which of the two ways of loading failed.
                             return info.param ? std::string("FromReplyBytes") : std::string("FromTree");
                         });

TEST(TournamentImport, ATournamentOverTheReplysMemoryBudgetChangesNothing)
{
    TStation s;
    ImportFixture(s);
    // The count of the open tournament is taken before the refused import, so that the later
    // comparison shows whether its records were touched.
    const int matches = s.Tournament.Matches->Count();

    // A comment keeps the flat read out, and empty elements cost the tree
    // many times the bytes that spell them.
    QByteArray text = FixtureAsSent();
    const QByteArray open = "<GROUP ID=\"Tournament\">";
    const qsizetype at = text.indexOf(open);
    ASSERT_GE(at, 0);
    // The padding goes directly behind the opening tag, inside the tournament's content. 1 << 18
    // is 262,144 elements of four bytes, about 1 MB of text, while the tree needs a node for each.
    text.insert(at + open.size(), "<!-- padding -->" + QByteArray("<a/>").repeated(1 << 18));
    TFXMCXml reply;
    // Loading must succeed, because the tournament's content is left unparsed at this point. The
    // budget is met only when the import asks for it, so the refusal has to come from the import
    // call below.
    ASSERT_NO_THROW(LoadNetworkMessage(reply, text));
    EXPECT_THROW(s.Import.ImportTournament(reply), EXMLError);
    // Not even the send queues were emptied: the document is refused before the first step that
    // touches the station.
    EXPECT_TRUE(s.Calls.isEmpty());
    EXPECT_EQ(s.Tournament.Matches->Count(), matches);
    EXPECT_EQ(s.TournamentCode, "FXT-2026-017");
}

namespace {

// Players with few items, as a host writes a player it knows little of:
// about 500 bytes each.
QByteArray SmallPlayers(int count, int firstID)
{
    QByteArray players;
    // The room is set aside once, at a little over the size of a player: 25,000 players take
    // 13,000,000 bytes. The count is widened before the multiplication, so the product is not
    // worked out in int.
    players.reserve(qsizetype(count) * 520);
    for (int i = 0; i < count; ++i) {
        // One number runs through the member ID, the names, the back number and the mobile number,
        // so each player differs from the next. The first ID 900001 gives "M900001" and
        // "Player900001".
        const QByteArray id = QByteArray::number(firstID + i);
        players += "<GROUP ID=\"Player\"><ITEM ID=\"ID\" TYPE=\"Integer\">" + id +
                   "</ITEM><ITEM ID=\"MemberID\" TYPE=\"String\">M" + id +
                   "</ITEM><ITEM ID=\"Lastname\" TYPE=\"String\">Player" + id +
                   "</ITEM><ITEM ID=\"Firstname\" TYPE=\"String\">First" + id +
                   "</ITEM><ITEM ID=\"GenderID\" TYPE=\"Integer\">1</ITEM>"
                   "<ITEM ID=\"Country\" TYPE=\"String\">NED</ITEM>"
                   "<ITEM ID=\"BackNr\" TYPE=\"Integer\">" +
                   id + "</ITEM><ITEM ID=\"Mobile\" TYPE=\"String\">06-" + id +
                   "</ITEM><ITEM ID=\"CheckedIn\" TYPE=\"Bool\">false</ITEM></GROUP>";
    }
    return players;
}

// The fixture as sent with more players in its group, read off the wire.
void LoadWithMorePlayers(TFXMCXml &reply, const QByteArray &players)
{
    QByteArray text = FixtureAsSent();
    const QByteArray open = "<GROUP ID=\"Players\">";
    const qsizetype at = text.indexOf(open);
    // A failed ASSERT leaves this helper but not the test that called it. The reply then stays
    // unloaded, and the caller's own checks on the import report it.
    ASSERT_GE(at, 0);
    text.insert(at + open.size(), players);
    // The first four bytes of the packed frame are cut off, because LoadNetworkReply is given the
    // frame without them.
    LoadNetworkReply(reply, PackFrame(text).mid(4));
}

} // namespace

TEST(TournamentImport, ADocumentOfManySmallRecordsImports)
{
    TStation s;
    ImportFixture(s);
    const int players = s.Tournament.Players->Count();
    TFXMCXml reply;
    LoadWithMorePlayers(reply, SmallPlayers(25000, 900001));
    ASSERT_NO_THROW(s.Import.ImportTournament(reply));
    // The document holds the fixture's players too, so the total is theirs plus the new ones.
    // Added to the open tournament instead of replacing it, the import would count the fixture's
    // players twice.
    EXPECT_EQ(s.Tournament.Players->Count(), players + 25000);
    // The IDs run from 900001 to 900001 + 24,999 = 925000, so this is the last of the added
    // players; finding it by ID shows that reading went through to the end of them.
    const TPlayer *last = s.Tournament.Players->ItemByID(925000);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Name, "Player925000");
}

TEST(TournamentImport, ADocumentThatIsNoTournamentChangesNothing)
{
    struct Case {
        const char *name;
        QString xml;
    };
    // The import looks for Tournament inside Result under the DRAVOXML root. Each case breaks that
    // path at another place: no document at all, the right groups under a wrong root, Tournament
    // directly under the root, and a Result without Tournament.
    const Case cases[] = {
        {"empty", QString()},
        {"other root", QStringLiteral("<OTHER><GROUP ID=\"Result\"><GROUP ID=\"Tournament\"/></GROUP></OTHER>")},
        {"no Result", QStringLiteral("<DRAVOXML><GROUP ID=\"Tournament\"/></DRAVOXML>")},
        {"no Tournament", QStringLiteral("<DRAVOXML><GROUP ID=\"Result\"><GROUP ID=\"Settings\"/></GROUP></DRAVOXML>")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new station for each case, so a case that did change something can't affect the next
        // one.
        TStation s;
        ImportFixture(s);
        const int matches = s.Tournament.Matches->Count();

        TFXMCXml reply;
        reply.LoadFromString(c.xml);
        // The call is caught by hand because the message is checked as well. An exception of
        // another type leaves the test and is reported by the framework as a failure.
        try {
            s.Import.ImportTournament(reply);
            ADD_FAILURE() << "imported";
        } catch (const ETournamentImportError &e) {
            // Said so, as every refusal does.
            EXPECT_STREQ(e.what(), "The reply holds no tournament. The current tournament was kept.");
        }
        EXPECT_TRUE(s.Calls.isEmpty());
        EXPECT_EQ(s.Tournament.Matches->Count(), matches);
        EXPECT_EQ(s.Tournament.Sport, 13);
        EXPECT_EQ(s.TournamentCode, "FXT-2026-017");
    }
}

TEST(TournamentImport, SettingsActInDocumentOrder)
{
    // A 1102 before the sport is replaced by the sport's own rules; one
    // after it wins.
    for (bool rulesAfterSport : {false, true}) {
        SCOPED_TRACE(rulesAfterSport);
        TStation s;
        TFXMCXml reply(QStringLiteral("REPLY"), QString(), QString());
        TXMLNode *tournament = NewReply(reply);
        if (!rulesAfterSport)
            reply.AddSetting(tournament, 1102, "7");
        // The two optional lines around this one put setting 1102 before or after the sport, and
        // nothing else differs between the rounds. With 1102 first, the sport overwrites rule 7;
        // with 1102 last, rule 7 ends up in front.
        reply.AddSetting(tournament, 1004, int32_t(13));
        if (rulesAfterSport)
            reply.AddSetting(tournament, 1102, "7");
        s.Import.ImportTournament(reply);

        TTournament sportOnly;
        sportOnly.InitSport(13, ttRacquet);
        ASSERT_GT(s.Tournament.RuleList.Count(), 0);
        // Rule 7 must not be the sport's own first rule, or both orders would give the same
        // result.
        ASSERT_NE(sportOnly.RuleList.Items(0)->RuleID, 7);
        EXPECT_EQ(s.Tournament.RuleList.Items(0)->RuleID, rulesAfterSport ? 7 : sportOnly.RuleList.Items(0)->RuleID);
    }
}

TEST(TournamentImport, GroupNamesIgnoreLetterCase)
{
    for (const char *name : {"Tournamentdays", "TournamentDays", "TOURNAMENTDAYS"}) {
        SCOPED_TRACE(name);
        TStation s;
        TFXMCXml reply(QStringLiteral("REPLY"), QString(), QString());
        AddRecord(reply, NewReply(reply), QString::fromLatin1(name), 4);
        s.Import.ImportTournament(reply);
        // An unrecognised group name would leave the count at 0, so a count of 1 shows that the
        // spelling was matched.
        EXPECT_EQ(s.Tournament.TournamentDays->Count(), 1);
    }
}

// A reply built as a tree (nothing deferred) is written out and read flat:
// Html items (written as CDATA sections, one holding the section's end
// split across two) are read with the rest.
TEST(TournamentImport, ATreeReplyWithHtmlItemsIsRead)
{
    TStation s;
    TFXMCXml reply(QStringLiteral("REPLY"), QString(), QString());
    TXMLNode *tournament = NewReply(reply);
    // The setting is put together from its parts here: a Setting group with its number under ID
    // and its content under Value.
    TXMLNode *setting =
        reply.AddGroup(reply.AddGroup(tournament, QStringLiteral("Settings")), QStringLiteral("Setting"));
    reply.AddIntegerItem(setting, QStringLiteral("ID"), 1001);
    reply.AddStringItem(setting, QStringLiteral("Value"), QStringLiteral("Autumn Cup"));
    TXMLNode *day = AddRecord(reply, tournament, QStringLiteral("Tournamentdays"), 4);
    // The text has markup and a bare ampersand, which would upset the reading of the day's other
    // items if they were taken as part of the document.
    reply.AddHtmlItem(day, QStringLiteral("Notes"), QStringLiteral("<b>x</b> & y"));
    s.Import.ImportTournament(reply);
    EXPECT_EQ(s.Tournament.TournamentInformation->TournamentName, "Autumn Cup");
    EXPECT_EQ(s.Tournament.TournamentDays->Count(), 1);

    // This text contains the three characters that end a CDATA section, so it can't be written as
    // one. It is added to the same document, which already has the first Html item, and imported
    // again into the same station.
    reply.AddHtmlItem(day, QStringLiteral("Other"), QStringLiteral("a]]><b>"));
    EXPECT_NO_THROW(s.Import.ImportTournament(reply));
    // Still one day after two imports of it, since each import replaces the records.
    EXPECT_EQ(s.Tournament.TournamentDays->Count(), 1);
    EXPECT_EQ(s.Tournament.TournamentInformation->TournamentName, "Autumn Cup");
}

TEST(TournamentImport, ValuesTheStationCannotUseAreLoggedAndSummedUpOnceAfterTheImport)
{
    // An order of play over three courts, two with IDs no cell can hold.
    TStation s;
    QStringList notices;
    int summaries = 0;
    // The hook notes itself in Calls too, so its place among the station's steps can be checked,
    // and it copies the list for the comparisons after the import.
    s.Import.Hooks.Notices = [&](const QStringList &all) {
        ++summaries;
        notices = all;
        s.Calls << QStringLiteral("notices");
    };
    int boxes = 0;
    // The message service is shared by the whole program, and this handler refers to a local
    // variable. It has to be put back before the test ends, or a later message would write to a
    // variable that is gone.
    MessageService().ShowMessage = [&](const QString &) { ++boxes; };
    TFXMCXml reply(QStringLiteral("REPLY"), QString(), QString());
    TXMLNode *tournament = NewReply(reply);
    // Court 5 fits a cell; 1000 is the first ID past the limit of 999, and 1234 lies further
    // beyond it.
    for (int id : {5, 1000, 1234})
        reply.AddStringItem(AddRecord(reply, tournament, QStringLiteral("Courts"), id), QStringLiteral("Name"),
                            QStringLiteral("Court %1").arg(id));
    TXMLNode *oop = AddRecord(reply, tournament, QStringLiteral("OrderOfPlays"), 1);
    TXMLNode *courts = reply.AddGroup(oop, QStringLiteral("OrderOfPlayCourts"));
    for (int id : {5, 1000, 1234}) {
        TXMLNode *c = reply.AddGroup(courts, QStringLiteral("OrderOfPlayCourt"));
        reply.AddIntegerItem(c, QStringLiteral("CourtID"), id);
    }
    s.Import.ImportTournament(reply);
    MessageService() = TMessageService();

    EXPECT_EQ(boxes, 0) << "no box per record";
    EXPECT_EQ(summaries, 1);
    // The two courts are one notice: one cause.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0], QStringLiteral("2 courts cannot hold matches in the order of play (court IDs above 999 do "
                                         "not fit a cell): Court 1000, Court 1234"));
    // Each notice is in the log, and the import went on to its end.
    EXPECT_EQ(s.Log.filter(QStringLiteral("Import notice: ")).size(), 1);
    EXPECT_EQ(s.Tournament.OrderOfPlays->Count(), 1);
    // A court that can't hold matches is still listed in the order of play: the notice reports it,
    // and nothing is removed.
    EXPECT_EQ(s.Tournament.OrderOfPlays->Items(0)->Courts.Count(), 3);
    ASSERT_GE(s.Calls.size(), 2);
    // The last two steps show the order: the station is told of the new tournament first, and the
    // summary comes when that is done.
    EXPECT_EQ(s.Calls.mid(s.Calls.size() - 2), (QStringList{QStringLiteral("reset"), QStringLiteral("notices")}));

    // Without notices there is no summary.
    summaries = 0;
    TFXMCXml plain(QStringLiteral("REPLY"), QString(), QString());
    // A court without an order of play gives no cause for a notice. The hook from above is still
    // set, so a summary with an empty list would be counted.
    AddRecord(plain, NewReply(plain), QStringLiteral("Courts"), 7);
    s.Import.ImportTournament(plain);
    EXPECT_EQ(summaries, 0);
}

TEST(TournamentImport, LinksThatWouldCloseACycleAreCut)
{
    // Knock-out draw 1; each case lists (ID, planning, item, target
    // planning) and the links expected to be cut.
    struct Link {
        int id, planning;
        const char *item;
        int target;
    };
    struct Case {
        const char *name;
        std::vector<Link> links;
        int cut;
        // The link that is cut: the last one of the cycle in document order.
        const char *cutLink;
    };
    // The last case has two links and no cycle: From1 of 1001 says that 2001 feeds 1001, and
    // WinnerTo of 2001 says the same from the other end. The check must follow the direction of
    // play, in which a source points forward to the match it feeds, and not merely notice that two
    // matches name each other.
    const Case cases[] = {
        {"winner to itself", {{1, 1001, "WinnerTo", 1001}}, 1, "WinnerTo of match 1001 to match 1001"},
        {"source is itself", {{1, 1001, "From1", 1001}}, 1, "From1 of match 1001 to match 1001"},
        {"winner and loser round",
         {{1, 2001, "WinnerTo", 1001}, {2, 1001, "LoserTo", 2001}},
         1,
         "WinnerTo of match 2001 to match 1001"},
        {"sources round three",
         {{1, 1001, "From1", 2001}, {2, 2001, "From2", 3001}, {3, 3001, "From1", 1001}},
         1,
         "From1 of match 3001 to match 1001"},
        {"a sound structure", {{1, 1001, "From1", 2001}, {2, 2001, "WinnerTo", 1001}}, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TStation s;
        TFXMCXml reply(QStringLiteral("REPLY"), QString(), QString());
        TXMLNode *tournament = NewReply(reply);
        TXMLNode *draw = AddRecord(reply, tournament, QStringLiteral("Draws"), 1);
        reply.AddIntegerItem(draw, QStringLiteral("DrawTypeID"), 1);
        // Matches are written in this order, whatever the order in a case's list. In "winner and
        // loser round" the LoserTo of 1001 is thus read first and kept, and the WinnerTo of 2001
        // closes the cycle and is cut, though the list names it first.
        for (int planning : {1001, 2001, 3001}) {
            TXMLNode *m = AddRecord(reply, tournament, QStringLiteral("Matches"), planning);
            // The record's ID equals its planning number, so the numbers in the expected log text
            // fit both.
            reply.AddIntegerItem(m, QStringLiteral("DrawID"), 1);
            reply.AddIntegerItem(m, QStringLiteral("PlanningID"), planning);
            for (const Link &l : c.links)
                if (l.planning == planning)
                    reply.AddIntegerItem(m, QString::fromLatin1(l.item), l.target);
        }
        s.Import.ImportTournament(reply);
        EXPECT_EQ(s.Log.size(), c.cut);
        // The guard keeps first() from being called on an empty log; a missing line has already
        // been reported by the size check.
        if (c.cutLink && !s.Log.isEmpty()) {
            EXPECT_TRUE(s.Log.first().contains(QLatin1String(c.cutLink))) << s.Log.first().toStdString();
        }
        // The links that are kept are all set.
        int kept = 0;
        // The inner loop goes over the four link fields by pointer to member, so one loop body
        // counts them all.
        for (TMatch *m : *s.Tournament.Matches)
            for (TMatch *TMatch::*next : {&TMatch::WinnerTo, &TMatch::LoserTo, &TMatch::Source1, &TMatch::Source2})
                kept += m->*next ? 1 : 0;
        EXPECT_EQ(kept, int(c.links.size()) - c.cut);

        // Every chain ends.
        for (TMatch *m : *s.Tournament.Matches) {
            for (TMatch *TMatch::*next : {&TMatch::WinnerTo, &TMatch::LoserTo, &TMatch::Source1, &TMatch::Source2}) {
                int steps = 0;
                // Each walk follows a single kind of link from one match. The limit of 10 steps
                // makes a cycle end in a failure instead of an endless loop. With three matches a
                // sound chain has at most two others ahead, hence fewer than 3 steps.
                for (TMatch *p = m->*next; p && steps < 10; p = p->*next)
                    ++steps;
                EXPECT_LT(steps, 3);
            }
        }
    }
}

TEST(TournamentImport, ALongChainKeepsEveryLinkButTheOneClosingItsCycle)
{
    // Matches 1..N, each the winner's way to the next; the last leads
    // back to the first, which closes one cycle over all of them.
    constexpr int N = 5000;
    TStation s;
    TFXMCXml reply(QStringLiteral("REPLY"), QString(), QString());
    TXMLNode *tournament = NewReply(reply);
    AddRecord(reply, tournament, QStringLiteral("Draws"), 1);
    for (int i = 1; i <= N; ++i) {
        TXMLNode *m = AddRecord(reply, tournament, QStringLiteral("Matches"), i);
        reply.AddIntegerItem(m, QStringLiteral("DrawID"), 1);
        reply.AddIntegerItem(m, QStringLiteral("PlanningID"), i);
        // Match 1 leads to 2, and so on to 4999, which leads to 5000; 5000 leads back to 1. When
        // that last link is read, the 4,999 before it already form the way from 1 to 5000.
        reply.AddIntegerItem(m, QStringLiteral("WinnerTo"), i < N ? i + 1 : 1);
        // The same chain told from the other side: match 2 comes from 1, match 3 from 2. Match 1
        // gets 0, which stands for no source. These links agree with the winners' direction, so
        // none of them may be cut.
        reply.AddIntegerItem(m, QStringLiteral("From1"), i > 1 ? i - 1 : 0);
    }
    s.Import.ImportTournament(reply);
    ASSERT_EQ(s.Tournament.Matches->Count(), N);
    ASSERT_EQ(s.Log.size(), 1);
    EXPECT_TRUE(s.Log.first().contains(QStringLiteral("WinnerTo of match %1 to match 1").arg(N)));
    int winners = 0, sources = 0;
    for (TMatch *m : *s.Tournament.Matches) {
        winners += m->WinnerTo ? 1 : 0;
        sources += m->Source1 ? 1 : 0;
    }
    EXPECT_EQ(winners, N - 1);
    // One less than the number of matches, but for another reason than above: match 1 never had a
    // source, while match 5000 lost its link to the cut.
    EXPECT_EQ(sources, N - 1);
}

TEST(TournamentImport, TheLogGrowsByALineACauseWhateverTheDocumentHolds)
{
    // 5,000 matches whose draw does not exist, 1,000 pairs of matches
    // whose links close a cycle, and 30 courts that no order of play can
    // hold (one notice for them all).
    TStation s;
    QByteArray text = "<GROUP ID=\"Draws\"><GROUP><ITEM ID=\"ID\" TYPE=\"Integer\">1</ITEM></GROUP></GROUP>"
                      "<GROUP ID=\"Courts\">";
    auto item = [](const char *id, int value) {
        return QByteArray("<ITEM ID=\"") + id + "\" TYPE=\"Integer\">" + QByteArray::number(value) + "</ITEM>";
    };
    // IDs 5001 to 5030 are all above 999, so each of the 30 courts has the same cause for a
    // notice.
    for (int i = 1; i <= 30; ++i)
        text += "<GROUP>" + item("ID", 5000 + i) + "<ITEM ID=\"Name\" TYPE=\"String\">C</ITEM></GROUP>";
    text += "</GROUP><GROUP ID=\"Matches\">";
    for (int i = 1; i <= 5000; ++i)
        text += "<GROUP>" + item("ID", i) + item("DrawID", 7) + "</GROUP>";
    for (int i = 0; i < 1000; ++i) {
        // Pair 0 is 100000 and 100001, pair 999 is 101998 and 101999, so the pairs stay clear of
        // matches 1 to 5000. In each pair the first match's winner goes to the second and the
        // second's back to the first; one of the two links is cut, which makes 1,000 for the
        // document.
        const int a = 100000 + 2 * i, b = a + 1;
        text += "<GROUP>" + item("ID", a) + item("DrawID", 1) + item("PlanningID", a) + item("WinnerTo", b) +
                "</GROUP><GROUP>" + item("ID", b) + item("DrawID", 1) + item("PlanningID", b) + item("WinnerTo", a) +
                "</GROUP>";
    }
    text += "</GROUP><GROUP ID=\"OrderOfPlays\"><GROUP>" + item("ID", 1) + "<GROUP ID=\"OrderOfPlayCourts\">";
    for (int i = 1; i <= 30; ++i)
        text += "<GROUP>" + item("CourtID", 5000 + i) + "</GROUP>";
    text += "</GROUP></GROUP></GROUP>";
    const QByteArray reply = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><DRAVOXML VERSION=\"1.0\">"
                             "<GROUP ID=\"Header\"><ITEM ID=\"Version\" TYPE=\"String\">1.0</ITEM></GROUP>"
                             "<GROUP ID=\"Action\"><ITEM ID=\"ID\" TYPE=\"String\">REPLY</ITEM>"
                             "<ITEM ID=\"Result\" TYPE=\"Integer\">1</ITEM></GROUP>"
                             "<GROUP ID=\"Result\"><GROUP ID=\"Tournament\">" +
                             text + "</GROUP></GROUP></DRAVOXML>";
    TFXMCXml doc;
    LoadNetworkReply(doc, PackFrame(reply).mid(4));
    QStringList notices;
    s.Import.Hooks.Notices = [&notices](const QStringList &n) { notices = n; };
    s.Import.ImportTournament(doc);
    // The 5,000 matches of draw 7 are left out, and both matches of each pair stay: a cut link
    // doesn't cost a match.
    EXPECT_EQ(s.Tournament.Matches->Count(), 2000);
    const QStringList skipped = s.Log.filter(QStringLiteral("skipped"));
    ASSERT_EQ(skipped.size(), 1);
    EXPECT_TRUE(skipped[0].startsWith(
        QStringLiteral("Import: 5000 matches skipped, their draws do not exist: match 1 (draw 7), match 2 (draw 7)")))
        << skipped[0].toStdString();
    // Five cases are named and the rest counted, 5 + 4995 = 5000, so the line doesn't grow with
    // the document.
    EXPECT_TRUE(skipped[0].endsWith(QStringLiteral(" and 4995 more")));
    const QStringList cut = s.Log.filter(QStringLiteral("close a cycle"));
    ASSERT_EQ(cut.size(), 1);
    EXPECT_TRUE(cut[0].startsWith(QStringLiteral("Import: 1000 links left out, they would close a cycle: ")));
    // The notice reaches the summary and the log, once.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("30 courts cannot hold matches in the order of play")));
    EXPECT_EQ(s.Log.filter(QStringLiteral("Import notice: ")).size(), 1);
    // The bound is made of constants: more matches, links or courts with the same causes may not
    // add lines.
    EXPECT_LE(s.Log.size(), ImportLoggedNotices + 3);
    qsizetype bytes = 0;
    for (const QString &line : s.Log)
        bytes += line.size();
    // Counts the characters of all lines together. The limit on lines alone would let a single
    // line that lists thousands of cases pass.
    EXPECT_LT(bytes, 16 * 1024);
}

TEST(TournamentImport, AMatchNamedTwiceIsLinkedStepByStep)
{
    // Match 1 (planning 1001) leads to match 2 (2001), whose loser goes
    // back to match 1: that closes a cycle. A third record names match 1
    // again: its links are match 1's, made after the others, and the one
    // to match 1 itself is cut too.
    struct Record {
        int id, planning;
        const char *item;
        int target;
    };
    const Record records[] = {{1, 1001, "WinnerTo", 2001}, {2, 2001, "LoserTo", 1001}, {1, 3001, "WinnerTo", 1001}};
    TStation s;
    TFXMCXml reply(QStringLiteral("REPLY"), QString(), QString());
    TXMLNode *tournament = NewReply(reply);
    AddRecord(reply, tournament, QStringLiteral("Draws"), 1);
    for (const Record &r : records) {
        TXMLNode *m = AddRecord(reply, tournament, QStringLiteral("Matches"), r.id);
        reply.AddIntegerItem(m, QStringLiteral("DrawID"), 1);
        reply.AddIntegerItem(m, QStringLiteral("PlanningID"), r.planning);
        reply.AddIntegerItem(m, QString::fromLatin1(r.item), r.target);
    }
    s.Import.ImportTournament(reply);
    // The third record makes a match of its own although it repeats an ID, so there are three
    // matches. A link that names planning 1001 still means the first.
    ASSERT_EQ(s.Tournament.Matches->Count(), 3);
    // One line for the cause, with each case.
    EXPECT_EQ(s.Log,
              (QStringList{QStringLiteral("Import: 2 links left out, they would close a cycle: LoserTo of match 2 "
                                          "to match 1, WinnerTo of match 1 to match 1")}));
    // No link is left at all, not even the sound one from match 1 to match 2: the third record's
    // WinnerTo is for the same field of match 1, and that later link was cut.
    for (TMatch *m : *s.Tournament.Matches)
        for (TMatch *TMatch::*next : {&TMatch::WinnerTo, &TMatch::LoserTo, &TMatch::Source1, &TMatch::Source2})
            EXPECT_EQ(m->*next, nullptr) << m->ID << " " << m->Planning;
}

TEST(TournamentImport, AnOrderOfPlayListsEachCourtOnceInCourtOrder)
{
    TStation s;
    TFXMCXml reply(QStringLiteral("REPLY"), QString(), QString());
    TXMLNode *tournament = NewReply(reply);
    for (int id : {3, 5, 9}) {
        TXMLNode *c = AddRecord(reply, tournament, QStringLiteral("Courts"), id);
        // The sort order runs against the IDs, so a list ordered by ID would fail.
        reply.AddIntegerItem(c, QStringLiteral("SortOrder"), 10 - id);
    }
    TXMLNode *order = AddRecord(reply, tournament, QStringLiteral("OrderOfPlays"), 1);
    TXMLNode *courts = reply.AddGroup(order, QStringLiteral("OrderOfPlayCourts"));
    // Courts 5 and 3 are listed twice and court 7 doesn't exist, so six entries come down to three
    // courts.
    for (int id : {5, 3, 5, 9, 7, 3}) {
        TXMLNode *c = reply.AddGroup(courts, QStringLiteral("OrderOfPlayCourt"));
        reply.AddIntegerItem(c, QStringLiteral("CourtID"), id);
    }
    s.Import.ImportTournament(reply);
    ASSERT_EQ(s.Tournament.OrderOfPlays->Count(), 1);
    const TCourtList &listed = s.Tournament.OrderOfPlays->Items(0)->Courts;
    ASSERT_EQ(listed.Count(), 3);
    // By their sort order: 9 (1), 5 (5), 3 (7).
    EXPECT_EQ(listed.Items(0)->ID, 9);
    EXPECT_EQ(listed.Items(1)->ID, 5);
    EXPECT_EQ(listed.Items(2)->ID, 3);
}

} // namespace

// The import tells how far it has read in steps while it builds the new
// tournament, before anything of the open one changes: from none to all of
// the document's records, never going back.
TEST(TournamentImport, ReportsItsProgressInStepsBeforeTheOpenTournamentChanges)
{
    TStation s;
    ImportFixture(s);
    const int openMatches = s.Tournament.Matches->Count();
    // An open tournament without matches would make the comparison inside the progress hook pass
    // whatever the import did.
    ASSERT_GT(openMatches, 0);
    TFXMCXml reply(QStringLiteral("REPLY"), QString(), QString());
    TXMLNode *tournament = NewReply(reply);
    for (int id = 1; id <= 3000; ++id)
        reply.AddStringItem(AddRecord(reply, tournament, QStringLiteral("Players"), id), QStringLiteral("Lastname"),
                            QStringLiteral("P%1").arg(id));
    for (int id = 1; id <= 1000; ++id)
        AddRecord(reply, tournament, QStringLiteral("Locations"), id);
    std::vector<std::pair<int, int>> steps;
    // The checks sit inside the hook because they are about the moment of the report. After the
    // import the tournament has been replaced, and nothing would tell whether that happened before
    // or after the last step.
    s.Import.Hooks.Progress = [&](int done, int total) {
        steps.emplace_back(done, total);
        // The open tournament is still whole and not announced as reset.
        EXPECT_EQ(s.Tournament.Matches->Count(), openMatches);
        EXPECT_FALSE(s.Calls.contains(QStringLiteral("about to reset")));
    };
    s.Import.ImportTournament(reply);
    ASSERT_GE(steps.size(), 10u);
    // 4,000 records in at most 60 reports: progress is told in steps, and not record by record.
    EXPECT_LE(steps.size(), 60u);
    // The total is the number of records over all groups, 3,000 players and 1,000 locations, and
    // is known from the first report on.
    EXPECT_EQ(steps.front(), std::make_pair(0, 4000));
    EXPECT_EQ(steps.back(), std::make_pair(4000, 4000));
    for (size_t i = 1; i < steps.size(); ++i) {
        // Two reports may have the same count, but none may be lower than the one before it.
        EXPECT_GE(steps[i].first, steps[i - 1].first);
        EXPECT_EQ(steps[i].second, 4000);
    }
    EXPECT_EQ(s.Tournament.Players->Count(), 3000);
    EXPECT_TRUE(s.Calls.contains(QStringLiteral("reset")));
}

// Country codes repeat from player to player: each record still finds the
// country its own code names (letter case, unknown and long codes, codes
// written with references, empty and missing ones), whatever came before.
TEST(TournamentImport, EveryPlayerAndOfficialFindsTheCountryOfItsOwnCode)
{
    // The order is part of the test. Equal codes stand next to each other and also return after
    // others: NED comes back after GER, after the empty code and at the end. A lookup that reused
    // an earlier answer wrongly would give some record its neighbour's country.
    const QString codes[] = {QStringLiteral("NED"),        QStringLiteral("NED"), QStringLiteral("ned"),
                             QStringLiteral("GER"),        QStringLiteral("NED"), QStringLiteral("XYZ"),
                             QStringLiteral("XYZ"),        QStringLiteral(""),    QStringLiteral("NED"),
                             QStringLiteral("NEDERLANDS"), QStringLiteral("N&D"), QStringLiteral("BEL"),
                             QStringLiteral("GER"),        QStringLiteral("bEl"), QStringLiteral("NED")};
    constexpr int count = int(std::size(codes));
    TStation s;
    TFXMCXml reply(QStringLiteral("REPLY"), QString(), QString());
    TXMLNode *tournament = NewReply(reply);
    // The sport is set before the records, because the table of countries depends on it.
    reply.AddSetting(tournament, 1004, int32_t(13));
    for (int i = 0; i < count; ++i)
        for (const QString &group : {QStringLiteral("Players"), QStringLiteral("Officials")}) {
            TXMLNode *r = AddRecord(reply, tournament, group, i + 1);
            reply.AddStringItem(r, QStringLiteral("Country"), codes[i], false);
        }
    // One of each without the item at all.
    AddRecord(reply, tournament, QStringLiteral("Players"), count + 1);
    AddRecord(reply, tournament, QStringLiteral("Officials"), count + 1);
    s.Import.ImportTournament(reply);

    const TCountries &countries = *s.Tournament.Countries;
    // Without these two the comparisons below could hold as null against null, with no country
    // found at all.
    ASSERT_NE(countries.FindDravoCode(QStringLiteral("NED")), nullptr);
    ASSERT_NE(countries.FindDravoCode(QStringLiteral("GER")), nullptr);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(codes[i].toStdString());
        // The expected value comes from a direct lookup of the same code, which covers the codes
        // that find nothing as well: both sides are then null.
        EXPECT_EQ(ByID(*s.Tournament.Players, i + 1)->Country, countries.FindDravoCode(codes[i]));
        EXPECT_EQ(ByID(*s.Tournament.Officials, i + 1)->Country, countries.FindDravoCode(codes[i]));
    }
    // Record 3 holds "ned". It must find the same country as "NED", which ties down the letter
    // case even if the direct lookup and the import went wrong together.
    EXPECT_EQ(ByID(*s.Tournament.Players, 3)->Country, countries.FindDravoCode(QStringLiteral("NED")));
    // The record before this one ended on "NED"; a player without the item must not take that
    // over.
    EXPECT_EQ(ByID(*s.Tournament.Players, count + 1)->Country, nullptr);
    EXPECT_EQ(ByID(*s.Tournament.Officials, count + 1)->Country, nullptr);
}

// Names repeat from player to player: each player still reads the names
// its own items hold (texts alike in their first 8 or 16 bytes, of 8, 9,
// 16 and 17 bytes, with references, non-ASCII, blanks and empty ones),
// whatever came before.
TEST(TournamentImport, EveryPlayerReadsTheNamesOfItsOwnItems)
{
    const QString names[] = {QStringLiteral("Jansen"),
                             QStringLiteral("Jansen"),
                             QStringLiteral("Jansen12"),
                             QStringLiteral("Jansen123"),
                             QStringLiteral("Jansen124"),
                             QStringLiteral("Jansen12"),
                             QStringLiteral("van der Berg 123"),
                             QStringLiteral("van der Berg 124"),
                             QStringLiteral("van der Berg 1234"),
                             QStringLiteral("van der Berg 1235"),
                             QStringLiteral("van der Berg 123"),
                             QStringLiteral("Smit & Zn"),
                             QStringLiteral("Smit &amp; Zn"),
                             QStringLiteral("Smit & Zn"),
                             QString::fromUtf8("Zo\xC3\xAB"),
                             QStringLiteral(" Jansen "),
                             QStringLiteral(""),
                             QStringLiteral("Jansen"),
                             QStringLiteral("jansen")};
    constexpr int count = int(std::size(names));
    TStation s;
    TFXMCXml reply(QStringLiteral("REPLY"), QString(), QString());
    TXMLNode *tournament = NewReply(reply);
    for (int i = 0; i < count; ++i) {
        TXMLNode *r = AddRecord(reply, tournament, QStringLiteral("Players"), i + 1);
        reply.AddStringItem(r, QStringLiteral("Lastname"), names[i], false);
        // The first names use the same list from the end, so the two items of a player mostly
        // differ and each text follows other neighbours than it does among the last names. Player
        // 1 is "Jansen" with first name "jansen".
        reply.AddStringItem(r, QStringLiteral("Firstname"), names[count - 1 - i], false);
    }
    s.Import.ImportTournament(reply);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(names[i].toStdString());
        const TPlayer *p = ByID(*s.Tournament.Players, i + 1);
        ASSERT_NE(p, nullptr);
        // Blanks at the ends are dropped, so " Jansen " is read as "Jansen". Otherwise the text
        // must be exact: "Smit &amp; Zn" has its reference as plain text and must not turn into
        // "Smit & Zn", the name next to it.
        EXPECT_EQ(p->Name, names[i].trimmed());
        EXPECT_EQ(p->FirstName, names[count - 1 - i].trimmed());
    }
}
