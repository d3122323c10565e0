// Match names: side captions and the placeholders of undecided sides under
// the settings that switch them, bye texts, play-off titles, draw-sheet and
// score lines, the ITF identifiers and statuses, the log line, the cache
// text and the debug listing.

#include "model/draw_fixture.h"

#include "model/base/date_texts.h"
#include "model/base/message_service.h"
#include "model/base/utils.h"
#include "model/competition/stage_entry.h"
#include "model/draws/bye_tables.h"
#include "model/people/country.h"
#include "model/text_test_helpers.h"
#include "model/tournament/tournament_information.h"

#include <QStringList>

namespace {

// The model's messages are collected in Messages and not shown, which is how the debug listing can
// be read at the end.
class MatchNamesTest : public DrawTest {
protected:
    MatchNamesTest()
    {
        MessageService().ShowMessage = [this](const QString &text) { Messages << text; };
    }
    // The handler holds a pointer to this fixture and the service outlives it, so the handler has
    // to be removed before the fixture is gone.
    ~MatchNamesTest() override { MessageService().ShowMessage = nullptr; }

    // A knock-out of eight with Ann, Bob, Cid and Dan on lines 1 to 4.
    TDraw *Bracket(int drawType = 1)
    {
        TDraw *d = KnockOut(8, drawType);
        for (int line = 1; line <= 4; ++line)
            Place(d, line, S(Names[line - 1]));
        return d;
    }
    // Uses the model's own display formats, so the expected texts do not depend on how dates are
    // written.
    static QString When(TDateTime t) { return FormatDisplayDate(t) + u' ' + FormatDisplayTime(t); }
    // Stores a single set and the given winner; the games do not decide who wins.
    static void Win(TMatch *m, int winner, int games1, int games2)
    {
        m->SetScores(1, 1, games1);
        m->SetScores(1, 2, games2);
        m->SetWinner(winner);
    }

    static constexpr const char *Names[] = {"Ann", "Bob", "Cid", "Dan"};
    QStringList Messages;
};

TEST_F(MatchNamesTest, SideCaptionsOfDecidedAndUndecidedSides)
{
    TDraw *d = Bracket();
    // Number and time are given to the semi-final that feeds side 1 of the final. Its other
    // semi-final gets neither, so the final shows both forms of the winner text.
    Cell(d, 2001)->matchNr = 5;
    Cell(d, 2001)->SetPlayTime(At(10, 14, 30));
    // The fewer candidates a side has, the more it says. Side 1 of 2001 can only be Ann or Bob and
    // names them; side 1 of the final has four candidates and names the match they come from.
    // Without number or time, "Winner " keeps its trailing blank.
    struct Case {
        int planning;
        bool side2;
        QString caption;
    } cases[] = {
        {3001, false, S("Ann")},                                 // an entry
        {3003, true, S("Bye")},                                  // an empty first-round line
        {2001, false, S("Ann or Bob")},                          // both feeders known
        {1001, false, S("Winner #5 - ") + When(At(10, 14, 30))}, // numbered and scheduled
        {1001, true, S("Winner ")},                              // no number, no time
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.planning);
        const TMatch *m = Cell(d, c.planning);
        EXPECT_EQ(c.side2 ? m->Team2(false, false, false) : m->Team1(false, false, false), c.caption);
    }
    QString a, b;
    Cell(d, 2001)->PossibleTeam1(a, b);
    EXPECT_EQ(a, S("Ann"));
    EXPECT_EQ(b, S("Bob"));
    // The two strings still hold Ann and Bob from the call before, so a decided side must empty
    // them and not just leave them alone.
    Cell(d, 3001)->PossibleTeam1(a, b); // a decided side has no candidates
    EXPECT_EQ(a, QString());
    EXPECT_EQ(b, QString());
}

TEST_F(MatchNamesTest, SeedCountryShortFormAndReversedSides)
{
    TDraw *d = Bracket();
    TStage *stage = T.Stages->Add();
    // The seed is found through the stage, so the draw must have the same stage the entry is added
    // to below.
    d->Stage = stage;
    TEntry *ann = Cell(d, 4001)->Entry();
    ann->Player1()->FirstName = S("Annie");
    TCountry *ned = T.Countries->Add();
    ned->Code = S("NED");
    ann->Player1()->Country = ned;
    ann->AddToStage(stage)->Seed1 = 1;
    T.PlayerNameFormat = 1;
    const TMatch *m = Cell(d, 3001);
    EXPECT_EQ(m->Team1(false, false, false), S("Annie Ann"));
    // The three flags ask in turn for the country, the short first name and the seed: true, false,
    // true gives "Annie Ann (NED) [1]" and true, true, false gives "A. Ann (NED)".
    EXPECT_EQ(m->Team1(true, false, true), S("Annie Ann (NED) [1]"));
    EXPECT_EQ(m->Team1(true, true, false), S("A. Ann (NED)"));

    TMatch *r = Cell(d, 3001);
    const QString team2 = r->Team2(true, true, true);
    const QString team1 = r->Team1(true, true, true);
    r->ReverseHomeAway = true;
    EXPECT_EQ(r->Team1(true, true, true), team2);
    EXPECT_EQ(r->Team2(true, true, true), team1);
    // Forming the captions must leave the flag of the match as it was.
    EXPECT_TRUE(r->ReverseHomeAway);
}

// The loser of 3001 goes to cell 103001, which is side 1 of the consolation match 102001. The
// caption therefore has to look through the loser cell to the match it comes from.
TEST_F(MatchNamesTest, LoserPlaceholdersByMatchNumberSetting)
{
    TDraw *d = Bracket();
    AddFirstRoundConsolation(d); // first-round losers meet in row 103
    Cell(d, 3001)->matchNr = 3;
    const TMatch *loserLine = Cell(d, 103001);
    ASSERT_TRUE(loserLine->IsLoser());
    // Without match numbers the text gives the range of draw lines, here 1-2 for match 3001, after
    // two blanks.
    T.ShowMatchNrsInDraws = false;
    EXPECT_EQ(Cell(d, 102001)->Team1(false, false, false), S("Loser  1-2"));
    T.ShowMatchNrsInDraws = true;
    EXPECT_EQ(Cell(d, 102001)->Team1(false, false, false), S("Loser #3"));
    // The time is set on the loser cell and not on match 3001, and the placeholder shows it after
    // the number.
    Cell(d, 103001)->SetPlayTime(At(11, 9, 0));
    EXPECT_EQ(Cell(d, 102001)->Team1(false, false, false), S("Loser #3 - ") + When(At(11, 9, 0)));
}

TEST_F(MatchNamesTest, FirstMatchConsolationCountsOpenFeeders)
{
    TDraw *d = Bracket();
    d->Consolation = 2;
    AddCells(d, {{102001, 3001, 3002, 0, 0}}); // the losers of the first two quarter finals
    TMatch *loserLine = Cell(d, 102001);
    struct Case {
        int emptyLines;
        const char *text;
    } cases[] = {{0, "No Match"}, {1, "If Loser  1-4"}, {2, "Loser  1-4"}};
    for (const Case &c : cases) {
        for (int line = 1; line <= 4; ++line)
            if (line > 4 - c.emptyLines)
                d->EntryMatchByLineNr(line)->SetEntry(nullptr);
        EXPECT_EQ(loserLine->SourceName(false), S(c.text)) << c.emptyLines;
    }
}

TEST_F(MatchNamesTest, ByeTextsByDrawTypeAndSetting)
{
    TDraw *ko = KnockOut(8);
    TDraw *de = NewStructureDraw(11, 8);
    TMatch *row8 = NewMatch(9001, de, 8002);
    TMatch *row7 = NewMatch(9002, de, 7002);
    TDraw *pool = Pool(3);
    const int n = ByePositionNumber(8, 2);
    ASSERT_NE(n, 0);
    const QString numbered = S("Bye ") + QString::number(n);
    struct Case {
        const TMatch *line;
        bool showByeNrs;
        QString text;
    } cases[] = {
        {Cell(ko, 4002), false, S("Bye")},
        {Cell(ko, 4002), true, numbered},
        {row8, true, numbered},
        {row8, false, S("Bye")},
        {row7, true, S("Bye")}, // double elimination numbers byes from row 8 on
        {Cell(pool, 1000), true, S("Bye")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line->Planning);
        // The setting belongs to the tournament and not to the draw, so each row sets it again
        // before asking.
        T.ShowByeNrs = c.showByeNrs;
        EXPECT_EQ(c.line->ByeName(), c.text);
    }
    // Changed only after the table, since the rows above expect the normal bye texts from this
    // draw.
    ko->Consolation = 6;
    AddCells(ko, {{103001, 0, 0, 0, 0}});
    EXPECT_EQ(Cell(ko, 103001)->ByeName(), QString()); // repechage lines carry no bye text
    EXPECT_EQ(Cell(pool, 1000)->SourceName(false), S("Bye"));
    EXPECT_EQ(Cell(pool, 1002)->SourceName(true), QString());
}

// The expected titles fit blocks of two places in row 1, four in row 2 and eight in row 3. Cell
// 2005 is the first of the second block of four, hence 5-8; cell 3009 begins the second block of
// eight, hence 9-16.
TEST_F(MatchNamesTest, PlayoffTitles)
{
    TDraw *d = NewStructureDraw(1, 16);
    struct Case {
        int planning;
        const char *title;
    } cases[] = {{1002, "1-2"}, {2003, "1-4"}, {2005, "5-8"}, {3009, "9-16"}, {1001, "1-2"}};
    for (const Case &c : cases)
        EXPECT_EQ(NewMatch(c.planning, d, c.planning)->PlayoffTitle(), S(c.title)) << c.planning;
}

TEST_F(MatchNamesTest, ScoreLineOfPlayedMatches)
{
    for (int type : {0, 1}) {
        ClearModel();
        TDraw *d = Bracket(type == 0 ? 1 : 1);
        // The type is changed after the bracket has been built, so both passes use the same
        // structure and differ in nothing but the type.
        d->DrawType = type;
        TMatch *m = Cell(d, 3001);
        // Side 2 wins, because a win of side 1 would read the same from the winner's side and show
        // no difference.
        Win(m, 2, 4, 6);
        SCOPED_TRACE(type);
        // Seen from the winner in a bracket, plain otherwise.
        EXPECT_EQ(m->ScoreLine(false, 0), type == 1 ? m->ReverseScore() : m->Score());
        // Makes sure the two texts really differ; otherwise the check above would pass for either
        // type.
        EXPECT_NE(m->ReverseScore(), m->Score());
    }
    TDraw *d = Bracket();
    TMatch *m = Cell(d, 3001);
    Win(m, 1, 6, 4);
    m->matchNr = 12;
    m->SetDuration(45);
    T.ShowMatchNrsInDraws = true;
    T.ShowDurationInDraws = true;
    EXPECT_EQ(m->ScoreLine(false, 0), S("#12: ") + m->Score() + S(" (45')"));
    // Match number 0 means none, so the prefix disappears although the setting is still on.
    m->matchNr = 0;
    T.ShowDurationInDraws = false;
    EXPECT_EQ(m->ScoreLine(false, 0), m->Score());
}

TEST_F(MatchNamesTest, ScoreLineOfScheduledMatches)
{
    TDraw *d = Bracket();
    NewCourt(5, S("Centre"));
    TMatch *m = Cell(d, 3001);
    m->SetPlayTime(At(10, 14, 5));
    EXPECT_EQ(m->ScoreLine(true, At(10, 8, 0)), When(At(10, 14, 5)));
    // Printed only fifteen hours before the match, but on the day before: the calendar day counts,
    // not the distance in time.
    EXPECT_EQ(m->ScoreLine(true, At(9, 23, 0)), QString()); // printed for an earlier day
    EXPECT_EQ(m->ScoreLine(false, At(10, 8, 0)), QString());
    // The planning number 3005 splits into round 3 and court 5, which gives "#3" and the name of
    // that court.
    Schedule(m, 3005, At(10, 0, 0)); // round 3 on court 5
    EXPECT_EQ(m->ScoreLine(true, At(10, 8, 0)), When(At(10, 14, 5)) + S(", #3, Centre"));
    // With the setting on, the court drops out of this line; the empty position's own line shows
    // it, as tested in DrawSheetLinesOfEntriesAndEmptyPositions.
    T.ShowCourtInDraws = true;
    EXPECT_EQ(m->ScoreLine(true, At(10, 8, 0)), When(At(10, 14, 5)) + S(", #3"));
    EXPECT_EQ(m->PlayTimeAsString(), FormatDisplayDateTime(At(10, 14, 5)) + S(" #3"));
}

// A scheduled match's "#" on the sheet is its order-of-play round, the
// number the lists show in its time ("... #9"), never its match number
// (the lists' "Nr", "#11").
TEST_F(MatchNamesTest, TheSheetsNumberOfAScheduledMatchIsTheOrderOfPlayNumberTheListsTimeShows)
{
    TDraw *d = Bracket();
    NewCourt(5, S("Centre"));
    T.ShowCourtInDraws = true;
    TMatch *m = Cell(d, 3001);
    // Match number 11 and round 9 differ on purpose, so a text that takes the wrong one is
    // noticed.
    m->matchNr = 11;
    m->SetPlayTime(At(10, 14, 5));
    Schedule(m, 9005, At(10, 0, 0)); // round 9 on court 5
    const QString sheet = m->ScoreLine(true, At(10, 8, 0));
    const QString listTime = m->PlayTimeAsString();
    EXPECT_EQ(m->MatchNrStr(), S("#11"));
    EXPECT_TRUE(sheet.endsWith(S(", #9"))) << sheet.toStdString();
    EXPECT_TRUE(listTime.endsWith(S(" #9"))) << listTime.toStdString();
    EXPECT_FALSE(sheet.contains(m->MatchNrStr()));
}

TEST_F(MatchNamesTest, PoolScoreLineShowsRoundCourtLocationAndPenalties)
{
    TDraw *pool = Pool(3);
    TMatch *m = Cell(pool, 1002);
    ASSERT_TRUE(m->IsMatch());
    // Cells 1002 and 2001 are the same pool match seen from each of its two teams. Time, court and
    // location are written in the match cell; the mirror cell shows no more than its round.
    TMatch *mirror = Cell(pool, 2001);
    m->RoundNr = 2;
    m->SetPlayTime(At(10, 9, 0));
    m->SetCourt(NewCourt(1, S("Court 1")));
    m->SetLocation(NewLocation(1, S("Hall")));
    T.ShowRoundRobinRounds = true;
    T.ShowCourtInDraws = true;
    T.ShowLocationInDraws = true;
    EXPECT_EQ(m->ScoreLine(true, At(10, 0, 0)), S("R2 ") + When(At(10, 9, 0)) + S(" Court 1 Hall"));
    mirror->RoundNr = 2;
    EXPECT_EQ(mirror->ScoreLine(true, At(10, 0, 0)), S("R2 "));
    // Penalty points of side 2 are stored on the match cell but are shown as a star in the mirror
    // cell.
    m->Team2PenaltyPoints = 1;
    EXPECT_EQ(mirror->ScoreLine(false, 0), S("R2  *"));
}

TEST_F(MatchNamesTest, DrawSheetLinesOfEntriesAndEmptyPositions)
{
    T.PlayerNameFormat = 1;
    TDraw *d = Bracket();
    TEntry *ann = Cell(d, 4001)->Entry();
    ann->Player1()->FirstName = S("Annie");
    const TMatch *line = Cell(d, 4001);
    // Width is counted in characters here. "Annie Ann" has nine, so a limit of 100 keeps it, while
    // a limit of 9 already gives the short form: a text must be narrower than the limit. Without a
    // width function nothing is shortened.
    const TMatch::TTextWidth length = [](const QString &text) { return int(text.size()); };
    EXPECT_EQ(line->Player1Line(nullptr, 0, false, 0), S("Annie Ann"));
    EXPECT_EQ(line->Player1Line(length, 100, false, 0), S("Annie Ann"));
    EXPECT_EQ(line->Player1Line(length, 9, false, 0), S("A. Ann")); // too wide: the initial name
    EXPECT_EQ(line->Player2Line(length, 9, false, 0), QString());
    // A singles entry has no second line until it wants a partner.
    ann->PartnerWanted = true;
    EXPECT_EQ(line->Player2Line(nullptr, 0, false, 0), S("<Partner Wanted>"));

    // An empty scheduled position shows where it is played.
    TMatch *qf = Cell(d, 3003);
    qf->SetCourt(NewCourt(1, S("Court 1"), NewLocation(1, S("Hall"))));
    qf->SetPlayTime(At(10, 9, 0));
    T.ShowCourtInDraws = true;
    T.ShowLocationInDraws = true;
    EXPECT_EQ(qf->Player1Line(nullptr, 0, true, At(10, 0, 0)), S("Court 1 - Hall"));
    EXPECT_EQ(qf->Player1Line(nullptr, 0, false, At(10, 0, 0)), QString());
    EXPECT_EQ(qf->Player2Line(nullptr, 0, true, At(10, 0, 0)), QString());
    EXPECT_EQ(Cell(d, 4005)->Player1Line(nullptr, 0, true, At(10, 0, 0)), S("Bye"));

    // In doubles the place moves from the first line to the second, where the expected text has
    // two blanks after the dash.
    TEvent *doubles = NewEvent(1, S("MD"));
    doubles->EventType = 2;
    d->Event = doubles;
    EXPECT_EQ(qf->Player1Line(nullptr, 0, true, At(10, 0, 0)), QString());
    EXPECT_EQ(qf->Player2Line(nullptr, 0, true, At(10, 0, 0)), S("Court 1 -  Hall"));
}

TEST_F(MatchNamesTest, ITFMatchIDs)
{
    TTournamentInformation *men = T.TournamentInformations->Add();
    men->TournamentID = S("M-1");
    TTournamentInformation *women = T.TournamentInformations->Add();
    women->TournamentID = S("W-2");
    T.MensInformation = men;
    T.WomensInformation = women;
    TEvent *event = NewEvent(1, S("MS"));
    TDraw *d = Bracket();
    d->Event = event;
    TMatch *m = Cell(d, 3002);
    m->RoundNr = 1;
    m->Code = S("A");
    // The prefix depends on the draw's classification and is taken from the same function, so this
    // test covers how the parts are joined.
    const QString prefix = ITFMatchIDPrefix(d->ITFClassification);
    // Women get the women's tournament ID; men and mixed get the men's. An age of 35 is added to
    // the ID, 18 is not. The kind is S or D by event type, X for mixed, and empty for type 3,
    // which leaves two dashes in a row.
    struct Case {
        int eventType, gender, minAge;
        const char *head, *kind;
    } cases[] = {
        {1, 1, 0, "M-1", "S"},
        {2, 2, 35, "W-2-35", "D"},
        {2, 3, 18, "M-1", "X"},
        {3, 1, 0, "M-1", ""},
    };
    for (const Case &c : cases) {
        event->EventType = c.eventType;
        event->Gender = c.gender;
        event->MinAge = c.minAge;
        EXPECT_EQ(m->ITFMatchID(), S(c.head) + u'-' + S(c.kind) + u'-' + prefix + S("-1-QF-002-A")) << c.head;
    }
    TDraw *pool = Pool(3);
    pool->Event = event;
    TMatch *cell = Cell(pool, 1002);
    cell->matchNr = 7;
    event->EventType = 1;
    event->Gender = 1;
    event->MinAge = 0;
    // A pool match has no round name and uses its match number, 7 written as 007. An empty code
    // leaves the closing dash.
    EXPECT_EQ(cell->ITFMatchID(), S("M-1-S-") + ITFMatchIDPrefix(0) + S("-0-007-"));
    // Without a record of type 4 there is no ITF key type.
    EXPECT_EQ(Cell(d, 2001)->ITFTeamMatchID(), QString());
    Cell(d, 3001)->RoundNr = 1; // the first round of eight
    EXPECT_EQ(Cell(d, 3001)->ITFRoundName(), S("[1/4]"));
    EXPECT_EQ(cell->ITFRoundName(), QString());
}

TEST_F(MatchNamesTest, ITFStatuses)
{
    TDraw *d = Bracket();
    TMatch *m = Cell(d, 3001);
    TMatch *withBye = Cell(d, 3003); // Cid against an empty line
    // Text and number are separate results and do not map one to one: "NP" goes with 6 for status
    // 9 but with 1 for an unplanned match, and 1 also goes with "TP". Without a special status, a
    // winner gives "PC", games alone "IP" and a play time alone "TP".
    struct Case {
        TMatch *match;
        int status, winner, set1;
        TDateTime playTime;
        const char *text;
        int number;
    } cases[] = {
        {m, 1, 1, 0, 0, "WO", 5},   {m, 2, 1, 0, 0, "RET", 9},       {m, 8, 1, 0, 0, "DEF", 7},
        {m, 10, 1, 0, 0, "DEF", 7}, {m, 7, 0, 0, 0, "ABN", 3},       {m, 9, 0, 0, 0, "NP", 6},
        {m, 3, 1, 0, 0, "", 0},     {withBye, 0, 1, 0, 0, "BYE", 4}, {m, 0, 1, 6, 0, "PC", 2},
        {m, 0, 0, 3, 0, "IP", 8},   {m, 0, 0, 0, 0.5, "TP", 1},      {m, 0, 0, 0, 0, "NP", 1},
    };
    for (const Case &c : cases) {
        // The rows share their matches, so each one sets status, winner, games and play time. A
        // time left over from the row before would turn the last "NP" into "TP".
        c.match->SetScoreStatus(c.status);
        c.match->SetWinner(c.winner);
        c.match->SetScores(1, 1, c.set1);
        c.match->SetPlayTime(c.playTime);
        EXPECT_EQ(c.match->ITFMatchStatus(), S(c.text)) << c.text;
        EXPECT_EQ(c.match->ITFJuniorMatchStatus(), c.number) << c.text;
    }
}

TEST_F(MatchNamesTest, LogLineCacheTextAndDebugListing)
{
    T.PlayerNameFormat = 1;
    TDraw *d = Bracket();
    d->Name = S("Main");
    Cell(d, 4002)->Entry()->Player1()->FirstName = S("Bo");
    TMatch *m = Cell(d, 3001);
    m->ID = 5;
    Win(m, 1, 6, 4);
    EXPECT_EQ(m->LogInfo(), S("Match[ID:5] Main Ann-Bo Bob [Score:") + m->Score() + S("][Winner:1]"));
    m->SetCourt(NewCourt(3, S("C3")));
    // The parts are joined without separators.
    EXPECT_EQ(m->CacheText(), S("10") + m->Score() + S("C3"));

    m->matchNr = 4;
    m->ShowDebugInfo();
    // Asserted because front must not be called on an empty list.
    ASSERT_EQ(Messages.size(), 1);
    const QString &text = Messages.front();
    EXPECT_TRUE(text.startsWith(S("ID: 5\r\nPlanning: 3001\r\nWinner: 1\r\n"))) << text.toStdString();
    // These lines are looked for anywhere in the listing; just its start and its end are tied to a
    // place.
    for (const char *line : {"MatchNr: 4\r\n", "MatchDrawType : MAIN\r\n", "Source1: 4001\r\n", "LoserTo: 0\r\n",
                             "IsMatch : True\r\n", "ReverseMatch : -\r\n", "ReverseHomeAway : NO\r\n", "Entry : -\r\n",
                             "Court : C3\r\n", "Location : \r\n", "OOP : 0\r\n"})
        EXPECT_TRUE(text.contains(S(line))) << line;
    EXPECT_TRUE(text.endsWith(S("CODE: ") + m->ITFMatchID() + S("\r\n")));
}

TEST_F(MatchNamesTest, CyclicStructureEndsTheWalks)
{
    TDraw *d = Bracket();
    TMatch *a = Cell(d, 2001);
    TMatch *b = Cell(d, 1001);
    // The final now sends its winner back to the semi-final, and the next line makes it that
    // match's source, so a walk in either direction meets the loop.
    b->WinnerTo = a; // a malformed structure that loops
    a->Source1 = b;
    // Here it matters that the call returns at all; the text after "Winner" is left open.
    EXPECT_EQ(a->SourceName(true).left(6), S("Winner"));
    TMatchList after;
    a->GetMatchesAfter(after);
    // At most the two cells of the loop may be collected, so none is added a second time.
    EXPECT_LE(after.Count(), 2);
    TMatchList before;
    a->GetMatchesBefore(before);
    EXPECT_GE(a->MaxRoundsToFinal(true, false, true), 0);
}

} // namespace
