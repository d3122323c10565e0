// The score sheets on a recording device: the drawing helpers, the
// dispatch by sport, each sport's captions and fields in their boxes,
// badminton's scaling to the band, the table tennis game columns, the
// pictures of the table tennis sheet, and the marking of printed sheets
// (a run to a PDF printer marks and saves each drawn match once, a
// preview nothing, a sport without a sheet nothing).

#include "reports/sheets/score_sheet_form.h"
#include "reports/sheets/score_sheet_report.h"

#include "common/datetime.h"
#include "common/program_folder.h"
#include "model/base/date_texts.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/scoring_format.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/people/club.h"
#include "model/people/country.h"
#include "model/people/official.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "model/vocabulary/sports.h"
#include "reports/core/report_exports.h"
#include "reports/core/report_printer.h"
#include "reports/printer_helpers.h"
#include "state/configuration.h"
#include "views/common/messages.h"

#include "reports/pdf_words.h"
#include "reports/recording_device.h"
#include "reports/table_exports.h"
#include "support/print_server.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Where the band (and the sheet) starts on the page: the 12.7 mm margins.
constexpr double SheetLeft = 127;
// The recording devices are made ten pixels to the millimetre, so 12.7 mm is 127 here, and a
// recorded coordinate can be compared with millimetres times ten without any other conversion.
constexpr double SheetTop = 127;

// A text expected inside a box of millimetres from a sheet's origin.
struct TBoxed {
    // Compared as a whole, with the blanks at both ends dropped. A value that the sheet draws in
    // one piece has to be given in one piece: "Una Umpire" does not find "Una Umpire (NED)".
    QString Text;
    // The box bounds where the text's baseline starts, not where the text ends, so a text that
    // runs out of the box on the right still counts as inside it.
    double X1, Y1, X2, Y2;
};

// Holds a small tournament with one match ready for printing, and plays prepared reports onto
// recording devices whose texts, lines, rectangles and pictures the tests then search. A test
// changes the tournament first and runs the report afterwards, because the sheets take their
// fields from the match while the report is being prepared. Tournament, settings and report stay
// members, so a test can still ask for the band width or export the printer's pages after a run.
class ScoreSheets : public ::testing::Test {
protected:
    // The order matters further down: the match is made last, from a draw, a format and countries
    // that must be there by then. Tests that need another sport, format or official change these
    // objects before they run the report.
    ScoreSheets()
    {
        // Set for the whole process, so that texts such as "03 Mar" and "10:30" do not depend on
        // the regional settings of the machine. The destructor puts the system's locale back for
        // the tests that follow.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        CurrentTournament = &T;
        T.TournamentInformation = T.TournamentInformations->Add();
        T.TournamentInformation->TournamentName = QStringLiteral("Spring Open");
        T.TournamentInformation->Referee = QStringLiteral("Rita Referee");
        // With 1 the sheets show a player's country code, the NED and GER expected below. The test
        // with the long club names sets 4, which shows the club in its place.
        T.ScoreSheetInfo = 1;
        T.ReportAppTitle = QStringLiteral("Floor Station");
        T.Website = QStringLiteral("www.spring-open.test");
        Event = T.Events->Add();
        Event->ID = 1;
        Event->Name = QStringLiteral("Men's Singles");
        Event->EventType = 1;
        Draw = T.Draws->Add();
        Draw->ID = 1;
        Draw->Name = QStringLiteral("Main Draw");
        Draw->DrawType = 1;
        Draw->SetEvent(Event);
        Format = T.ScoringFormats->Add();
        // The length of the match sets the number of rows or columns on some sheets. The matches
        // point to this one object, so a test that writes another number here changes the next run
        // for all of them.
        Format->NumSets = 3;
        Ned = T.Countries->Add();
        Ned->Name = QStringLiteral("Netherlands");
        Ned->Code = QStringLiteral("NED");
        Ger = T.Countries->Add();
        Ger->Name = QStringLiteral("Germany");
        Ger->Code = QStringLiteral("GER");
        Court = T.Courts->Add();
        Court->Name = QStringLiteral("Centre");
        Umpire = T.Officials->Add();
        Umpire->FirstName = QStringLiteral("Una");
        Umpire->Name = QStringLiteral("Umpire");
        Umpire->Country = Ned;
        // NewMatch hands out Draw, Format, Ned and Ger as they stand, so calling it any earlier
        // would build the match on null pointers.
        Match = NewMatch(2001, 12, EncodeDateTime(2024, 3, 3, 10, 30));
        Match->SetCourt(Court);
        Match->SetOfficial1(Umpire);
    }
    ~ScoreSheets() override
    {
        // The global would otherwise point to a tournament that is gone: T is a member and is
        // destroyed right after this body.
        CurrentTournament = nullptr;
        QLocale::setDefault(QLocale::system());
        // Drops a message handler that a test may have put in. Such a handler can capture the
        // test's local variables, which no longer exist when the next test runs.
        StationMessages() = TStationMessages();
    }

    // A bare match of the draw, used both for real matches and for the lines that feed them. The
    // number serves as ID and as planning, so the callers have to keep it unique within the
    // tournament.
    TMatch *NewLine(int planning)
    {
        TMatch *m = T.Matches->Add();
        m->ID = planning;
        m->Planning = planning;
        m->SetDraw(Draw);
        return m;
    }
    // The names go through fromLatin1, so characters outside Latin-1 would not arrive as written.
    // A back number of 0 means none: the sheet's field then stays empty, as the test of the filled
    // fields checks.
    TPlayer *NewPlayer(const char *last, const char *first, TCountry *country, int backNr)
    {
        TPlayer *p = T.Players->Add();
        p->Name = QString::fromLatin1(last);
        p->FirstName = QString::fromLatin1(first);
        p->Country = country;
        p->BackNr = backNr;
        return p;
    }
    // A match of the main draw between two new players, with a number and
    // a time.
    TMatch *NewMatch(int planning, int number, TDateTime time)
    {
        // The two feeding lines get numbers derived from the match's own: planning 2001 gives
        // 20011 and 20012. Matches numbered 2001, 2002 and 2003 therefore never collide with each
        // other's lines.
        TMatch *line1 = NewLine(planning * 10 + 1);
        TMatch *line2 = NewLine(planning * 10 + 2);
        // The entries hang on the feeding lines and not on the match itself. The match finds its
        // sides through Source1 and Source2, which is why clearing the entry of Source2 is enough
        // to make a side go missing.
        line1->SetEntry(T.Entries->Add());
        line2->SetEntry(T.Entries->Add());
        TMatch *m = NewLine(planning);
        m->RoundName = QStringLiteral("Semi-final");
        m->matchNr = number;
        m->ScoringFormat = Format;
        m->SetPlayTime(time);
        // The links are set in both directions, WinnerTo from the line to the match and Source1
        // and Source2 back. The players can be added after that, since the entries already exist.
        line1->WinnerTo = m;
        line2->WinnerTo = m;
        m->Source1 = line1;
        m->Source2 = line2;
        // Each match gets new player objects but the same two names. A test that has to tell two
        // matches apart by their players must rename one first, as the export test does.
        line1->Entry()->SetPlayer1(NewPlayer("Jansen", "Piet", Ned, 7));
        line2->Entry()->SetPlayer1(NewPlayer("Schmidt", "Karl", Ger, 0));
        return m;
    }
    // Adds the partners to the fixture's own match only. To be called before the report runs, or
    // the sheet is filled with singles.
    void MakeDoubles()
    {
        Event->EventType = 2;
        Match->Entry1()->SetPlayer2(NewPlayer("de Vries", "Anna", Ned, 8));
        Match->Entry2()->SetPlayer2(NewPlayer("Weber", "Lena", Ger, 9));
    }

    // The report over the list, prepared for the preview (or printed to
    // APrinter), its pages played onto recording devices.
    std::vector<std::unique_ptr<TRecordingDevice>> Run(TqrScoreSheet &AReport, TMatchList &AList)
    {
        // The report is given the address of the list, so the list has to stay alive as long as
        // the report is prepared or printed from it.
        AReport.SetMatchList(&AList);
        AReport.Prepare();
        return Pages(AReport);
    }
    // The short way for the fixture's own match. It can be called again and again in a loop over
    // sports or set counts, because it builds a new report and empties the list each time;
    // otherwise the second round would print the match twice.
    std::vector<std::unique_ptr<TRecordingDevice>> Run(int ASport)
    {
        // The sport is set before the report is made, the order kept throughout these tests.
        T.Sport = static_cast<unsigned char>(ASport);
        Report = std::make_unique<TqrScoreSheet>(T, Settings, ProgramFolder());
        List.Clear();
        List.Add(Match);
        return Run(*Report, List);
    }
    // Replays the pages that Prepare has already laid out; nothing is filled or laid out anew. The
    // devices are held by pointer, so they keep their address while the vector grows.
    static std::vector<std::unique_ptr<TRecordingDevice>> Pages(const TReport &AReport)
    {
        std::vector<std::unique_ptr<TRecordingDevice>> pages;
        const TReportPrinter &printer = AReport.Printer();
        // The printer counts its pages from 1, the returned vector from 0: page 1 is found in
        // pages[0].
        for (int page = 1; page <= printer.PageCount(); ++page) {
            // Ten pixels for each millimetre of paper: a page 210 mm wide becomes a device 2100
            // pixels wide.
            pages.push_back(std::make_unique<TRecordingDevice>(qRound(printer.PageWidthMM() * 10),
                                                               qRound(printer.PageHeightMM() * 10)));
            // The painter lives for one round of the loop, so painting on a device has ended
            // before the next device is made.
            QPainter painter(pages.back().get());
            printer.PlayPage(painter, page, TRecordingDevice::Dpi);
        }
        return pages;
    }

    // The texts equal to AText (blanks at the ends ignored) whose baseline
    // starts inside the box, in millimetres from the origin (AX0, AY0) in
    // report units; a pixel of slack and the descent below the box.
    static int CountIn(const TRecordingDevice &APage, const TBoxed &ABox, double AX0 = SheetLeft, double AY0 = SheetTop)
    {
        int count = 0;
        // Worked example with the default origin: a box from (0, 0) to (100, 7) accepts a baseline
        // that starts at x from 125 to 1129 and at y from 127 to 200.
        for (const TRecordedText &t : APage.Engine().Texts)
            if (t.Text.trimmed() == ABox.Text.trimmed() && t.Baseline.x() >= AX0 + ABox.X1 * 10 - 2 &&
                t.Baseline.x() <= AX0 + ABox.X2 * 10 + 2 && t.Baseline.y() >= AY0 + ABox.Y1 * 10 &&
                t.Baseline.y() <= AY0 + ABox.Y2 * 10 + 3)
                ++count;
        return count;
    }
    static void ExpectBoxes(const TRecordingDevice &APage, const std::vector<TBoxed> &ABoxes, double AX0 = SheetLeft,
                            double AY0 = SheetTop)
    {
        // Asks for at least one hit, so a text drawn twice in its box passes; where the number
        // matters the tests call CountIn themselves. The check is not fatal, so one run reports
        // all the boxes that miss their text.
        for (const TBoxed &b : ABoxes)
            EXPECT_GE(CountIn(APage, b, AX0, AY0), 1) << "\"" << b.Text.toStdString() << "\" not in (" << b.X1 << ", "
                                                      << b.Y1 << ")-(" << b.X2 << ", " << b.Y2 << ")";
    }
    // Counts over the whole page, wherever the text stands. It fits texts that have to be absent,
    // or that recur a known number of times.
    static int CountText(const TRecordingDevice &APage, const QString &AText)
    {
        int count = 0;
        for (const TRecordedText &t : APage.Engine().Texts)
            count += t.Text.trimmed() == AText.trimmed() ? 1 : 0;
        return count;
    }
    // Vertical lines from about AY1 to AY2 (millimetres), their x in
    // millimetres from the sheet's left.
    static std::vector<double> VerticalsBetween(const TRecordingDevice &APage, double AY1, double AY2,
                                                double AXFrom = -1e9)
    {
        std::vector<double> xs;
        // A line counts when it is upright to half a pixel and both its ends lie within 1.5 pixels
        // of the heights asked for. From 45 to 65 mm that means ends near y 577 and y 777, so a
        // longer line passing through the same area is left out.
        for (const QLineF &l : APage.Engine().Lines) {
            const double top = std::min(l.y1(), l.y2());
            const double bottom = std::max(l.y1(), l.y2());
            if (std::abs(l.x1() - l.x2()) < 0.5 && std::abs(top - (SheetTop + AY1 * 10)) < 1.5 &&
                std::abs(bottom - (SheetTop + AY2 * 10)) < 1.5 && l.x1() >= SheetLeft + AXFrom * 10)
                xs.push_back((l.x1() - SheetLeft) / 10);
        }
        // Sorting has to come first, as unique compares neighbours only. Lines less than 0.15 mm
        // apart, such as 36.5 and 36.6, count as one line drawn twice, while real columns are
        // several millimetres apart.
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end(), [](double a, double b) { return std::abs(a - b) < 0.15; }),
                 xs.end());
        return xs;
    }

    // Declared first and so destroyed last: the members below point into the tournament, and the
    // report is built on it.
    TTournament T;
    TEvent *Event = nullptr;
    TDraw *Draw = nullptr;
    TScoringFormat *Format = nullptr;
    TCountry *Ned = nullptr;
    TCountry *Ger = nullptr;
    TCourt *Court = nullptr;
    TOfficial *Umpire = nullptr;
    TMatch *Match = nullptr;
    TMatchList List;
    // The settings the station hands the report (the shading).
    TConfiguration Settings;
    // Declared last and so destroyed first, while the tournament, the list and the settings it was
    // given still exist.
    std::unique_ptr<TqrScoreSheet> Report;
};

} // namespace

// The expected widths agree with points of 1/72 inch cut down to whole pixels: 2 points at 600 dpi
// are 16.67, so 16. At 36 dpi one point would be half a pixel, and the result is held at 1, as it
// is for a width of 0, so that a line never vanishes.
TEST(ScoreSheetHelpers, PenWidthFollowsThePagesResolutionInPreviewAndPrint)
{
    TReportPrinter printer(600);
    printer.Destination = TReportDestination::qrdPreview;
    EXPECT_EQ(TQRTelFormulier::PrinterPenWidth(printer, 2), 16);
    printer.Destination = TReportDestination::qrdPrinter;
    EXPECT_EQ(TQRTelFormulier::PrinterPenWidth(printer, 2), 16);
    EXPECT_EQ(TQRTelFormulier::PrinterPenWidth(printer, 0), 1);
    TReportPrinter coarse(36);
    coarse.Destination = TReportDestination::qrdPrinter;
    EXPECT_EQ(TQRTelFormulier::PrinterPenWidth(coarse, 1), 1);
}

// A leader is a row of separate "." texts from the start to the end position. The upper bound is
// strict: a dot whose baseline starts at 400 would already stand in what follows.
TEST(ScoreSheetHelpers, DottedLeaderRunsToItsEndAndAfterTheEndOnlyTheTextStands)
{
    // The inner block ends the painter before the recording is read.
    TRecordingDevice device;
    {
        QPainter painter(&device);
        painter.setFont(QFont(QStringLiteral("Tahoma"), 8));
        TQRTelFormulier::DrawDottedLeader(painter, QString(), 100, 400, 50);
    }
    const auto &texts = device.Engine().Texts;
    ASSERT_GT(texts.size(), 5u);
    for (const TRecordedText &t : texts) {
        EXPECT_EQ(t.Text, QStringLiteral("."));
        EXPECT_GE(t.Baseline.x(), 100);
        EXPECT_LT(t.Baseline.x(), 400);
    }
    TRecordingDevice after;
    {
        QPainter painter(&after);
        painter.setFont(QFont(QStringLiteral("Tahoma"), 8));
        // The start equals the end here, so there is no room for a dot but the text is still
        // drawn. In the next call the start lies 50 past the end and there is no text, so nothing
        // at all may be recorded.
        TQRTelFormulier::DrawDottedLeader(painter, QStringLiteral("12:00"), 400, 400, 50);
        TQRTelFormulier::DrawDottedLeader(painter, QString(), 500, 450, 50);
    }
    ASSERT_EQ(after.Engine().Texts.size(), 1u);
    EXPECT_EQ(after.Engine().Texts[0].Text, QStringLiteral("12:00"));
}

// Three cases: a text that fits keeps its 8 points, one that cannot fit stops shrinking at 4 and
// is drawn all the same, and an empty one draws nothing. Hence two recorded texts after three
// calls.
TEST(ScoreSheetHelpers, FittedTextShrinksToFourPointsAtMostAndKeepsTheFont)
{
    TRecordingDevice device;
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    {
        QPainter painter(&device);
        painter.setFont(font);
        TQRTelFormulier::DrawFittedText(painter, QStringLiteral("Short"), QRect(0, 0, 400, 50));
        TQRTelFormulier::DrawFittedText(painter, QString(200, u'W'), QRect(0, 100, 100, 50));
        TQRTelFormulier::DrawFittedText(painter, QString(), QRect(0, 200, 100, 50));
        // Read while the painter is still active: the smaller size used for the long text must not
        // stay behind for whatever the caller draws next.
        EXPECT_EQ(painter.font().pointSize(), 8);
    }
    const auto &texts = device.Engine().Texts;
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].PointSize, 8);
    EXPECT_GT(texts[0].Baseline.x(), 100); // centred
    EXPECT_EQ(texts[1].PointSize, 4);
}

TEST(ScoreSheetHelpers, OnlyTheFiveRacketSportsHaveASheet)
{
    // The accepted numbers run from 0 to 4. The others probe the first number above them, some
    // further ones and a negative one, which must be refused as well.
    const struct {
        int Sport;
        bool Layout;
    } cases[] = {{0, true},  {1, true},   {2, true},   {3, true},   {4, true},
                 {5, false}, {13, false}, {15, false}, {16, false}, {-1, false}};
    for (const auto &c : cases)
        EXPECT_EQ(TQRTelFormulier::HasLayout(c.Sport), c.Layout) << c.Sport;
    EXPECT_EQ(NoScoreSheetText(SportJudo), QStringLiteral("There is no score sheet for judo."));
    QStringList messages;
    // The handler collects what would have been shown to the user. It refers to a local list, so
    // it is taken out again at the end; this test has no fixture that would do it.
    StationMessages().ShowMessage = [&messages](TMsgDlgType, const QString &text) { messages << text; };
    EXPECT_FALSE(CheckScoreSheetSport(SportJudo));
    EXPECT_TRUE(CheckScoreSheetSport(SportBadminton));
    // Exactly one message from two calls: the refused sport reports itself, the accepted one stays
    // silent.
    EXPECT_EQ(messages, QStringList{QStringLiteral("There is no score sheet for judo.")});
    StationMessages() = TStationMessages();
}

// Positions scale with the band and are rounded: 2100 x 1846 / 2717 = 1426.8 gives 1427. The
// column width is a whole number such that a grid, which ends at 430 + 35 columns, stays in the
// band: 40 ends at 1830 within 1846, whereas 41 would end at 1865.
TEST(ScoreSheetHelpers, BadmintonScalesItsHeadAndGridToTheBand)
{
    // The design width, and a portrait band of 184.6 mm.
    EXPECT_EQ(BadmintonScaledX(110, 2717), 110);
    EXPECT_EQ(BadmintonScaledX(2100, 2717), 2100);
    EXPECT_EQ(BadmintonColumnWidth(2717), 65);
    EXPECT_EQ(BadmintonColumnWidth(2712), 65);
    EXPECT_EQ(BadmintonScaledX(2100, 1846), 1427);
    EXPECT_EQ(BadmintonScaledX(650, 1846), 442);
    EXPECT_EQ(BadmintonColumnWidth(1846), 40);
}

// The page count still follows the matches, so the page exists but carries neither a text nor a
// line. The printing code must therefore not take a finished page for a drawn sheet.
TEST_F(ScoreSheets, SportsWithoutASheetPrintAnEmptyPageAMatch)
{
    for (int sport : {SportJudo, 5}) {
        const auto pages = Run(sport);
        ASSERT_EQ(pages.size(), 1u) << sport;
        EXPECT_TRUE(pages[0]->Engine().Texts.empty()) << sport;
        EXPECT_TRUE(pages[0]->Engine().Lines.empty()) << sport;
    }
}

TEST_F(ScoreSheets, TheReportFillsTheSheetFromTheMatch)
{
    // Swaps the sides on the sheet only; Player1 and Player3 of the match keep their places, which
    // lets the checks below compare crosswise.
    Match->ReverseHomeAway = true;
    T.Sport = SportBadminton;
    Report = std::make_unique<TqrScoreSheet>(T, Settings, ProgramFolder());
    List.Add(Match);
    Report->SetMatchList(&List);
    // The report's events are called by hand, in the order a run would use: first the start, then
    // a request for data for each band. This shows the fields as filled, without a page being
    // drawn.
    Report->QuickRepBeforePrint(*Report);
    bool more = false;
    Report->QuickRepNeedData(more);
    ASSERT_TRUE(more);
    const TQRTelFormulier &f = *Report->QRTelFormulier1;
    // Reversed: side 1 is the second entry.
    EXPECT_EQ(f.T1P1, Match->Player3()->GetFormatName());
    EXPECT_EQ(f.T2P1, Match->Player1()->GetFormatName());
    EXPECT_EQ(f.Club1, QStringLiteral("GER"));
    EXPECT_EQ(f.Club3, QStringLiteral("NED"));
    // Schmidt has back number 0, which leaves the field empty instead of printing a zero.
    EXPECT_EQ(f.BackNr1, QString());
    EXPECT_EQ(f.BackNr3, QStringLiteral("7"));
    EXPECT_EQ(f.NoString, QStringLiteral("Semi-final - #12"));
    EXPECT_EQ(f.BestOfSets, 3);
    EXPECT_EQ(f.Official1, QStringLiteral("Una Umpire"));
    EXPECT_EQ(f.Official1Country, QStringLiteral("NED"));
    EXPECT_EQ(f.CourtName, QStringLiteral("Centre"));
    EXPECT_EQ(f.TournamentName, QStringLiteral("Spring Open"));
    EXPECT_EQ(f.Referee, QStringLiteral("Rita Referee"));
    // The list holds a single match, so the second request ends the run.
    Report->QuickRepNeedData(more);
    EXPECT_FALSE(more);

    // Tennis: the round alone, and two bands a match.
    T.Sport = SportTennis;
    Report = std::make_unique<TqrScoreSheet>(T, Settings, ProgramFolder());
    Report->SetMatchList(&List);
    Report->QuickRepBeforePrint(*Report);
    int bands = 0;
    // The request before the loop's first round already fills the first face. The limit of 10 only
    // keeps the test from hanging if the report never said it was done.
    for (Report->QuickRepNeedData(more); more && bands < 10; Report->QuickRepNeedData(more))
        ++bands;
    EXPECT_EQ(bands, 2);
    EXPECT_EQ(Report->QRTelFormulier1->NoString, QStringLiteral("Semi-final"));
}

TEST_F(ScoreSheets, AMissingSideShowsItsCaption)
{
    // Only the entry goes; the feeding line itself stays linked to the match, so there is still
    // something from which to form a caption for the open side.
    Match->Source2->ClearEntry();
    T.Sport = SportBadminton;
    Report = std::make_unique<TqrScoreSheet>(T, Settings, ProgramFolder());
    // Fills the player fields directly, without a list or a run.
    Report->FillPlayerFields(*Match);
    EXPECT_TRUE(Report->QRTelFormulier1->T2P1.isEmpty());
    // The player's name stays empty and the caption goes into the field that otherwise holds the
    // origin.
    EXPECT_EQ(Report->QRTelFormulier1->Club3, Match->Team2(false, false, true));
}

// Horizontal positions are given in design units and scaled to the actual band by h, which returns
// millimetres. Vertical positions are plain millimetres, since only the width is scaled.
TEST_F(ScoreSheets, BadmintonCaptionsAndFieldsStandInTheirBoxes)
{
    const auto pages = Run(SportBadminton);
    ASSERT_EQ(pages.size(), 1u);
    const TRecordingDevice &page = *pages[0];
    const double w = Report->BandWidth();
    const auto h = [w](double n) { return BadmintonScaledX(n, w) / 10.0; };
    const QString p1 = Match->Player1()->GetFormatName();
    const QString p3 = Match->Player3()->GetFormatName();
    ExpectBoxes(page, {
                          {QStringLiteral("Spring Open"), 0, 0, 100, 7},
                          {QStringLiteral("Event:"), 0, 10, 10, 17.5},
                          {Draw->DrawName(), h(110), 11, h(650), 18},
                          {QStringLiteral("No:"), 0, 17, 10, 23.5},
                          {QStringLiteral("Semi-final - #12"), h(110), 17, h(650), 24},
                          {QStringLiteral("Time:"), h(430), 24, h(520), 30.5},
                          {FormatDisplayTime(Match->PlayTime()), h(520), 24, h(650), 31},
                          {QStringLiteral("Court :"), h(2100), 0, h(2300), 5},
                          {QStringLiteral("Centre"), h(2300), 0, h(2620), 5},
                          {QStringLiteral("Umpire:"), h(2100), 7.5, h(2300), 12.5},
                          {QStringLiteral("Una Umpire (NED)"), h(2300), 7.5, h(2620), 12.5},
                          {QStringLiteral("Shuttles:"), h(1750), 37.5, h(1900), 42.5},
                          {QStringLiteral("Score"), h(1230), 7, h(1500), 11},
                          {p1, h(750), 13, h(1180), 18},
                          {p3, h(1590), 13, h(2030), 18},
                          {QStringLiteral("NED"), h(750), 27, h(1180), 30.5},
                          {QStringLiteral("Umpire:"), h(1200), 177.5, h(1500), 181},
                          {QStringLiteral("Referee:"), h(2000), 177.5, h(2300), 181},
                      });
    // Three games of 7 mm: three colons.
    EXPECT_EQ(CountIn(page, {QStringLiteral(":"), h(1230), 11, h(1500), 32}), 3);
    // Unfilled values get dotted leaders: service judge, start, end,
    // duration.
    for (double y : {15.0, 22.5, 30.0, 37.5})
        EXPECT_GE(CountIn(page, {QStringLiteral("."), h(2300), y, h(2620), y + 4}), 10) << y;
    // The names once in the side box and once in every game grid.
    EXPECT_EQ(CountText(page, p1), 7);
    // The six grids lie 21 mm apart: the second side's name is looked for at 55 to 60 mm in the
    // first and at 160 to 165 mm in the last. Exactly one hit in each shows that no grid is
    // skipped or drawn over another.
    for (int g = 0; g < 6; ++g)
        EXPECT_EQ(CountIn(page, {p3, 2, 55.0 + 21 * g, 37, 60.0 + 21 * g}), 1) << g;
}

TEST_F(ScoreSheets, BadmintonServiceJudgeStandsAfterItsCaption)
{
    // An ordinary name: the caption is wider than its column leaves, the
    // name starts after it.
    TOfficial *judge = T.Officials->Add();
    judge->FirstName = QStringLiteral("Maria");
    judge->Name = QStringLiteral("Hernandez");
    judge->Country = Ger;
    // Set before the run, so the field that gets a dotted leader in the test above now holds a
    // name.
    Match->SetOfficial2(judge);
    const auto pages = Run(SportBadminton);
    ASSERT_EQ(pages.size(), 1u);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("sheet.pdf"));
    // The question is where the caption ends, so the words are measured in a real PDF, with both
    // their edges, and not on the recording device. The export uses the pages just prepared by
    // Run.
    ExportPDF(Report->Printer(), file);
    // A copy to look at, when asked for.
    if (const QString keep = qEnvironmentVariable("FX_KEEP_REPORTS"); !keep.isEmpty())
        QFile::copy(file, QDir(keep).filePath(QStringLiteral("badminton-service-judge.pdf")));
    const std::vector<TPdfPage> words = PdfPages(file);
    ASSERT_EQ(words.size(), 1u);
    const TPdfBox *caption = nullptr;
    const TPdfBox *name = nullptr;
    for (const TPdfBox &w : words[0].Words) {
        // Takes the first "Judge:" on the page. Both pointers refer to elements of words, which is
        // not changed after this.
        if (w.Text == QStringLiteral("Judge:") && !caption)
            caption = &w;
        if (w.Text == QStringLiteral("Maria"))
            name = &w;
    }
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(name, nullptr);
    // The two must stand on the same line before a comparison of left and right edges says
    // anything.
    EXPECT_NEAR(name->Top, caption->Top, 1.5);
    EXPECT_GT(name->Left, caption->Right + 0.5) << caption->Right << " " << name->Left;
    ExpectNoWordOverWord(words);
}

TEST_F(ScoreSheets, BadmintonSidesKeepTheirClubsInsideTheirFrames)
{
    // Clubs too long for a side: cut at the side's frame, as its names.
    T.ScoreSheetInfo = 4;
    TClub *club = T.Clubs->Add();
    club->Name = QStringLiteral("Badmintonvereniging-Oosterhuizen-Kraaienhorst-Steenbergen-Zwanenburg");
    Match->Player1()->SetClub(club);
    Match->Player3()->SetClub(club);
    const auto pages = Run(SportBadminton);
    ASSERT_EQ(pages.size(), 1u);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("sheet.pdf"));
    ExportPDF(Report->Printer(), file);
    const std::vector<TPdfPage> words = PdfPages(file);
    ASSERT_EQ(words.size(), 1u);
    const double w = Report->BandWidth();
    // Unlike the helper in the test of the boxes, this one adds the left margin of 12.7 mm,
    // because the PDF's words are measured from the edge of the page.
    const auto h = [w](double n) { return SheetLeft / 10 + BadmintonScaledX(n, w) / 10.0; };
    int clubs = 0;
    for (const TPdfBox &word : words[0].Words) {
        // Matched by its beginning, as the end of the name is expected to be cut off.
        if (!word.Text.startsWith(QStringLiteral("Badmintonvereniging")))
            continue;
        ++clubs;
        // The frames of the two sides end at 1180 and 2030 in design units. A word that starts
        // left of 1550 belongs to the first side, any other to the second.
        const double right = word.Left < h(1550) ? h(1180) : h(2030);
        EXPECT_LE(word.Right, right + 0.2) << word.Text.toStdString() << " at " << word.Left;
    }
    // Without this count the test would also pass on a sheet that shows no club at all.
    EXPECT_EQ(clubs, 2);
}

TEST_F(ScoreSheets, BadmintonGridsHave36ColumnLinesEndingAtTheGridsEdge)
{
    const auto pages = Run(SportBadminton);
    ASSERT_EQ(pages.size(), 1u);
    const int p = BadmintonColumnWidth(Report->BandWidth());
    EXPECT_EQ(p, 65);
    // 45 to 65 mm is the height of the first grid, so the lines of the other five do not mix in.
    const std::vector<double> xs = VerticalsBetween(*pages[0], 45, 65);
    ASSERT_EQ(xs.size(), 36u);
    // Line j stands at 300 + 65 j tenths of a millimetre: the first at 36.5 mm, the last at 264
    // mm.
    for (int j = 1; j <= 36; ++j)
        EXPECT_NEAR(xs[size_t(j - 1)], (300 + j * p) / 10.0, 0.15) << j;
    // The grids' frames end one device pixel past 430 + 35 P.
    int frames = 0;
    // A grid's frame is recognised by its left edge on the sheet's left, its height of 20 mm and
    // its right edge at 430 + 35 x 65 = 2705 tenths, or 270.5 mm.
    for (const QRectF &r : pages[0]->Engine().Rects)
        if (std::abs(r.left() - SheetLeft) < 1.5 && std::abs(r.height() - 200) < 3 &&
            std::abs(r.right() - (SheetLeft + 430 + 35 * p)) < 1.5)
            ++frames;
    EXPECT_EQ(frames, 6);
}

TEST_F(ScoreSheets, BadmintonScoreBoxHasARowAGame)
{
    // Each pair is a number of games and the height of a row in millimetres. Three games take 21
    // mm and end at 32 mm; five take 30 mm and end at 41 mm.
    for (const auto &c : {std::pair{3, 7.0}, std::pair{5, 6.0}}) {
        Format->NumSets = c.first;
        const auto pages = Run(SportBadminton);
        const double w = Report->BandWidth();
        const double x1 = BadmintonScaledX(1230, w) / 10.0;
        const double x2 = BadmintonScaledX(1500, w) / 10.0;
        EXPECT_EQ(CountIn(*pages[0], {QStringLiteral(":"), x1, 11, x2, 11 + c.first * c.second}), c.first);
        // Looks for rows too many below the last game. The gap of 0.5 mm is larger than the 0.3 mm
        // of slack that CountIn allows below a box, so a colon of the last row cannot be counted
        // here as well.
        EXPECT_EQ(CountIn(*pages[0], {QStringLiteral(":"), x1, 11 + c.first * c.second + 0.5, x2, 60}), 0);
    }
}

// Three matches give six pages, so an index that is even holds a first face, with the scorecard
// and set 3, and an odd one the second face, with sets 1 and 2. More than one match shows that the
// alternation does not slip from one to the next.
TEST_F(ScoreSheets, TennisPrintsTwoFacesAMatch)
{
    T.Sport = SportTennis;
    Report = std::make_unique<TqrScoreSheet>(T, Settings, ProgramFolder());
    List.Add(Match);
    List.Add(NewMatch(2002, 13, EncodeDateTime(2024, 3, 3, 11, 0)));
    List.Add(NewMatch(2003, 14, EncodeDateTime(2024, 3, 3, 11, 30)));
    const auto pages = Run(*Report, List);
    ASSERT_EQ(pages.size(), 6u);
    for (size_t i = 0; i < pages.size(); ++i) {
        const bool first = i % 2 == 0;
        EXPECT_EQ(CountText(*pages[i], QStringLiteral("SCORECARD")), first ? 1 : 0) << i;
        EXPECT_EQ(CountText(*pages[i], QStringLiteral("SET No. 3")), first ? 1 : 0) << i;
        EXPECT_EQ(CountText(*pages[i], QStringLiteral("SET No. 1")), first ? 0 : 1) << i;
        EXPECT_EQ(CountText(*pages[i], QStringLiteral("SET No. 2")), first ? 0 : 1) << i;
    }
}

// The exports write a row a sheet: its match and players, as the sheet
// shows them; a tennis match's two faces are one sheet.
TEST_F(ScoreSheets, TheExportsWriteARowASheetWithItsMatchAndPlayers)
{
    for (int sport : {SportBadminton, SportTennis}) {
        T.Sport = static_cast<unsigned char>(sport);
        Report = std::make_unique<TqrScoreSheet>(T, Settings, ProgramFolder());
        List.Clear();
        List.Add(Match);
        TMatch *second = NewMatch(2002, 13, EncodeDateTime(2024, 3, 3, 11, 0));
        // NewMatch gives both matches the same names. With this change a row can show that it took
        // its players from its own match.
        second->Source2->Entry()->Player1()->Name = QStringLiteral("Keller");
        List.Add(second);
        // The recorded pages are not needed; the call is made because it prepares the report that
        // is exported next.
        Run(*Report, List);
        EXPECT_TRUE(Report->Printer().HasExportContent()) << sport;
        QTemporaryDir dir;
        const auto formats = ExportEveryFormat(Report->Printer(), dir.path());
        ASSERT_EQ(formats.size(), 5u);
        for (const TExportedRows &f : formats) {
            const std::string what = f.Extension.toStdString() + " " + std::to_string(sport);
            EXPECT_GT(f.Size, 0) << what;
            EXPECT_TRUE(f.HasRowWith({QStringLiteral("Event"), QStringLiteral("Team 1"), QStringLiteral("Team 2")}))
                << what;
            EXPECT_TRUE(f.HasRowWith({QStringLiteral("Men's Singles"), QStringLiteral("Semi-final"),
                                      QStringLiteral("12"), QStringLiteral("10:30"), QStringLiteral("Centre"),
                                      QStringLiteral("Jansen"), QStringLiteral("Schmidt"), QStringLiteral("Umpire")}))
                << what;
            EXPECT_TRUE(f.HasRowWith(
                {QStringLiteral("13"), QStringLiteral("11:00"), QStringLiteral("Jansen"), QStringLiteral("Keller")}))
                << what;
            // Counts the rows that name the round, one for each match. For tennis a row written
            // for each face would make 4 here.
            int rows = 0;
            for (const QStringList &row : f.Rows)
                rows += row.join(QLatin1Char(' ')).contains(QStringLiteral("Semi-final")) ? 1 : 0;
            EXPECT_EQ(rows, 2) << what;
        }
    }
}

// A report without a sheet has nothing to export.
TEST_F(ScoreSheets, WithoutAMatchThereIsNothingToExport)
{
    T.Sport = SportBadminton;
    Report = std::make_unique<TqrScoreSheet>(T, Settings, ProgramFolder());
    List.Clear();
    Run(*Report, List);
    EXPECT_FALSE(Report->Printer().HasExportContent());
}

TEST_F(ScoreSheets, TennisScorecardCaptionsAndFieldsStandInTheirBoxes)
{
    // Has to come before the run, as the partner's name is looked for on both faces.
    MakeDoubles();
    const auto pages = Run(SportTennis);
    ASSERT_EQ(pages.size(), 2u);
    // The faces are laid out from the middle of the band. The rounded width is a whole number
    // here, so halving it drops a remainder: a width of 2717 would give 1358.
    const double centre = SheetLeft + std::lround(Report->BandWidth()) / 2;
    // The scorecard begins 13 mm right of the middle and 5 mm below the top. Its boxes are given
    // from that corner, which is why ExpectBoxes takes another origin here.
    const double cardX = centre + 130;
    const double cardY = SheetTop + 50;
    const QString p1 = Match->Player1()->GetFormatName();
    const QString p2 = Match->Player2()->GetFormatName();
    ExpectBoxes(*pages[0],
                {
                    {QStringLiteral("SCORECARD"), 30, 0, 80, 8},
                    {QStringLiteral("www.spring-open.test"), 20, 20, 90, 28},
                    {QStringLiteral("Floor Station"), 20, 24, 90, 30},
                    {QStringLiteral("EVENT"), 0, 30, 20, 39},
                    {QStringLiteral("Tournament"), 0, 39, 43, 43},
                    {QStringLiteral("Spring Open"), 1, 43, 42, 48},
                    {QStringLiteral("Semi-final"), 38, 43, 58, 48},
                    {QStringLiteral("Centre"), 58, 43, 72, 48},
                    {QStringLiteral("Line umpires"), 93, 57, 111, 61},
                    {QStringLiteral("Country"), 58, 84, 87, 88},
                    {QStringLiteral("Country"), 58, 111, 87, 115},
                    {p1, 5, 88, 58, 93},
                    {p2, 5, 97, 58, 102},
                    {QStringLiteral("NED"), 63, 88, 87, 93},
                    {QStringLiteral("GER"), 63, 124, 87, 129},
                    {QStringLiteral("Rita Referee"), 5, 70, 43, 75},
                    {QStringLiteral("Una Umpire"), 48, 70, 93, 75},
                    {QStringLiteral("TIE-BREAK"), 72, 156, 93, 161},
                },
                cardX, cardY);
    // Set page 3 on the left of the first face: 16 game rows.
    const double set3X = centre - 1170;
    // The game rows are 9 mm high: row 13 lies at 120 to 129 mm and row 16 at 147 to 156 mm, which
    // is where the number 16 is expected.
    ExpectBoxes(*pages[0],
                {
                    {QStringLiteral("16"), 20, 147, 25, 156},
                    {QStringLiteral("Match Tie-Break"), 29, 9, 45, 12},
                    {p1 + u'/' + p2, 0, 163, 64, 167},
                },
                set3X, cardY);
    // The second face: set 1 on the left, set 2 on the right, each with
    // its tie-break row and extended games.
    for (double x : {centre - 1170, centre + 130}) {
        // Both set pages have the same inner layout, so one set of boxes is checked from two
        // origins, 117 mm left and 13 mm right of the middle.
        ExpectBoxes(*pages[1],
                    {
                        {QStringLiteral("13"), 20, 120, 25, 129},
                        {QStringLiteral("TIE-BREAK"), 25, 120, 85, 129},
                        {QStringLiteral("No Ad"), 29, 6, 45, 12},
                        {QStringLiteral("Additional advantage points"), 25, 133.5, 85, 138},
                        {QStringLiteral("Time finished"), 85, 160, 104, 167},
                    },
                    x, cardY);
    }
    EXPECT_EQ(CountText(*pages[1], QStringLiteral("Set No.")), 2);
}

// Only 2, 3 and 4 have a heading of their own; 9 stands for a setting outside the list and must
// fall back to the country. The blank in front belongs to the text, since this comparison does not
// trim.
TEST_F(ScoreSheets, TennisOriginHeadingFollowsTheSetting)
{
    const struct {
        int Info;
        const char *Heading;
    } cases[] = {{0, " Country"}, {1, " Country"}, {2, " County"}, {3, " State"}, {4, " Club"}, {9, " Country"}};
    for (const auto &c : cases)
        EXPECT_EQ(TennisOriginHeading(c.Info), QString::fromLatin1(c.Heading)) << c.Info;
}

TEST_F(ScoreSheets, SquashCaptionsAndFieldsStandInTheirBoxes)
{
    // Two players a side, so that partners can be looked for next to the players they play with.
    MakeDoubles();
    Event->Name = QStringLiteral("Men's Doubles");
    const auto pages = Run(SportSquash);
    ASSERT_EQ(pages.size(), 1u);
    // The boxes below are measured on a band 185 mm wide. The five games share it in columns of 37
    // mm, so the fifth runs from 148 to 185.
    EXPECT_EQ(Report->Printer().Orientation, QPageLayout::Portrait);
    const TRecordingDevice &page = *pages[0];
    const QString sideA = Match->Player1()->GetFormatName();
    ExpectBoxes(page, {
                          {QStringLiteral("Spring Open"), 0, 0, 185, 10},
                          {QStringLiteral("Event"), 30, 18, 100, 21},
                          {Event->FullName(), 35, 20, 100, 25},
                          {QStringLiteral("Main Draw"), 105, 20, 150, 25},
                          {QStringLiteral("Semi-final - #12"), 140, 20, 175, 25},
                          {QStringLiteral("Centre"), 0, 46, 30, 51},
                          {QStringLiteral("Una Umpire"), 30, 46, 100, 51},
                          {QStringLiteral("Marker"), 100, 44, 150, 47},
                          {QStringLiteral("A:"), 31, 25, 35, 34.5},
                          {QStringLiteral("NED"), 60, 25, 100, 34.5},
                          {QStringLiteral("1st game"), 0, 65, 37, 70},
                          {QStringLiteral("5th game"), 148, 65, 185, 70},
                          {QStringLiteral("Finish"), 18.5, 55, 37, 60},
                      });
    EXPECT_EQ(CountText(page, QStringLiteral("Winner:")), 5);
    EXPECT_EQ(CountText(page, QStringLiteral("Result:")), 5);
    // Doubles: the partners on two lines in the sides box and in every
    // names row.
    EXPECT_GE(CountIn(page, {sideA, 35, 25, 100, 34.5}), 1);
    // The box covers the names row over the full width, so the five games are counted in one go.
    EXPECT_EQ(CountIn(page, {sideA, 0, 70, 185, 76}), 5);
    EXPECT_EQ(CountIn(page, {Match->Player2()->GetFormatName(), 0, 70, 185, 76}), 5);
}

// Five set columns of 37 mm across a band of 185 mm, as the boxes of "Set #1" and "Set #5" show.
TEST_F(ScoreSheets, Sport4CaptionsFieldsAndPointRows)
{
    const auto pages = Run(SportVolleyball);
    ASSERT_EQ(pages.size(), 1u);
    const TRecordingDevice &page = *pages[0];
    const QString sideA = Match->Player1()->GetFormatName();
    const QString sideB = Match->Player3()->GetFormatName();
    ExpectBoxes(page, {
                          {QStringLiteral("Spring Open"), 0, 0, 185, 10},
                          {QStringLiteral("Event"), 30, 15, 100, 18},
                          {QStringLiteral("Match Nr"), 150, 15, 175, 18},
                          {QStringLiteral("Semi-final - #12"), 140, 17, 175, 22},
                          {QStringLiteral("Date"), 0, 25, 30, 28},
                          {QStringLiteral("Referee"), 30, 44, 100, 47},
                          {QStringLiteral("Una Umpire"), 30, 46, 100, 51},
                          {QStringLiteral("Set #1"), 0, 55, 37, 60},
                          {QStringLiteral("Set #5"), 148, 55, 185, 60},
                          {QStringLiteral("Referee Signature"), 0, 245, 50, 255},
                          {sideA, 67.5, 245, 117.5, 255},
                          {sideB, 135, 245, 185, 255},
                      });
    // Every set column numbers its 30 rows once a half.
    for (int n : {1, 17, 30})
        EXPECT_EQ(CountText(page, QString::number(n)), 10) << n;
    // The last row starts at 75 + 154.7 = 229.7 mm and the rows end at 75 + 160 = 235 mm, so all
    // ten must stand in that strip.
    EXPECT_EQ(CountIn(page, {QStringLiteral("30"), 0, 75 + Sport4RowOffset(29), 185, 235}), 10);
}

// Thirty rows fill 160 mm, 5.333 mm each. Each offset is rounded from its own exact value, so the
// error does not add up: row 2 lies at 10.7 and not at twice 5.3, and row 30 ends at exactly 160.
TEST(ScoreSheetHelpers, Sport4RowsAreRoundedToATenth)
{
    EXPECT_DOUBLE_EQ(Sport4RowOffset(0), 0);
    EXPECT_DOUBLE_EQ(Sport4RowOffset(1), 5.3);
    EXPECT_DOUBLE_EQ(Sport4RowOffset(2), 10.7);
    EXPECT_DOUBLE_EQ(Sport4RowOffset(15), 80);
    EXPECT_DOUBLE_EQ(Sport4RowOffset(30), 160);
}

TEST_F(ScoreSheets, TableTennisCaptionsAndFieldsStandInTheirBoxes)
{
    MakeDoubles();
    Report = nullptr;
    T.Sport = SportTableTennis;
    Report = std::make_unique<TqrScoreSheet>(T, Settings, ProgramFolder());
    // Paths that lead nowhere make sure that no picture takes the place of the heading, whose
    // texts are checked below. They are set after the report is made and before it runs.
    Report->QRTelFormulier1->HeaderLogo = QStringLiteral("/nonexistent/scoresheetheader.jpg");
    Report->QRTelFormulier1->FooterLogo = QStringLiteral("/nonexistent/scoresheetfooter.jpg");
    List.Add(Match);
    const auto pages = Run(*Report, List);
    ASSERT_EQ(pages.size(), 1u);
    const TRecordingDevice &page = *pages[0];
    // Here w is the band in millimetres, g its middle and box the start of the last quarter. That
    // quarter holds three columns of w / 12, with the date in the first and the court in the last.
    const double w = Report->BandWidth() / 10;
    const double g = w / 2;
    const double box = w - w / 4;
    ExpectBoxes(page, {
                          {QStringLiteral("Spring Open"), 0, 0, w, 10},
                          {QStringLiteral("Main Draw"), 0, 10, w, 20},
                          {QStringLiteral("Date"), box, 40, box + w / 12, 47},
                          {QStringLiteral("03 Mar"), box, 48, box + w / 12, 54},
                          {QStringLiteral("Centre"), w - w / 12, 48, w, 54},
                          {QStringLiteral("Match No: 12"), box + w / 12, 56, w, 61},
                          {Draw->DrawName() + QStringLiteral(" - Semi-final"), 0, 40, box, 61},
                          {QStringLiteral("TO"), g - 32, 64, g - 24, 71},
                          {QStringLiteral("2P"), g - 8, 64, g, 71},
                          {QStringLiteral("7"), 0, 71, 9, 78},
                          {QStringLiteral("9"), 0, 92, 9, 99},
                          {Match->Player2()->GetFormatName(), 10, 78, 40, 85},
                          {QStringLiteral("GER"), 40, 85, 65, 92},
                          {QStringLiteral("Winner"), 0, 102, g, 109},
                          {QStringLiteral("Una Umpire"), 0, 163, g, 173},
                          {QStringLiteral("Registration Check"), g, 186, w, 193},
                          {QStringLiteral("Ball Selection Y/N"), 148, 210, w, 217},
                      });
}

// Checks the two kinds of dividing line by their height. Those between games start under the
// caption at 71 mm; the one before the result starts at 64 mm, since "Games" and "Result" are
// separate captions.
TEST_F(ScoreSheets, TableTennisHasAGameColumnASetAndAResultColumn)
{
    for (int sets : {3, 5, 7}) {
        Format->NumSets = sets;
        const auto pages = Run(SportTableTennis);
        ASSERT_EQ(pages.size(), 1u) << sets;
        const double w = Report->BandWidth() / 10;
        const double g = w / 2;
        // Between the caption row's lower line and the block's bottom:
        // the lines between the games.
        const std::vector<double> xs = VerticalsBetween(*pages[0], 71, 99, g + 1);
        ASSERT_EQ(xs.size(), static_cast<size_t>(sets - 1)) << sets;
        for (int k = 1; k < sets; ++k)
            EXPECT_NEAR(xs[size_t(k - 1)], TableTennisColumnX(g, w, sets, k), 0.15) << sets << " " << k;
        // The line before the result also divides the captions.
        const std::vector<double> full = VerticalsBetween(*pages[0], 64, 99, g + 1);
        const double resultLeft = TableTennisColumnX(g, w, sets, sets);
        EXPECT_TRUE(std::any_of(full.begin(), full.end(), [&](double x) { return std::abs(x - resultLeft) < 0.15; }))
            << sets;
        ExpectBoxes(*pages[0], {{QStringLiteral("Games"), g, 64, resultLeft, 71},
                                {QStringLiteral("Result"), resultLeft, 64, w, 71}});
    }
}

TEST_F(ScoreSheets, TableTennisHeaderPictureReplacesTheHeadingAndABadOneIsSkipped)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString good = folder.filePath(QStringLiteral("scoresheetheader.jpg"));
    // Eight times as wide as it is high, so that the height on the sheet can be checked as an
    // eighth of the width.
    QImage image(400, 50, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(good, "JPG"));
    const QString bad = folder.filePath(QStringLiteral("scoresheetfooter.jpg"));
    {
        // The block closes the file, so its contents are on disk before the report tries to read
        // it.
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
    }
    T.Sport = SportTableTennis;
    Report = std::make_unique<TqrScoreSheet>(T, Settings, ProgramFolder());
    Report->QRTelFormulier1->HeaderLogo = good;
    Report->QRTelFormulier1->FooterLogo = bad;
    List.Add(Match);
    auto pages = Run(*Report, List);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(CountText(*pages[0], QStringLiteral("Spring Open")), 0);
    EXPECT_EQ(CountText(*pages[0], QStringLiteral("Main Draw")), 0);
    // Just one picture: the header is drawn, and the footer that cannot be read leaves nothing
    // behind.
    ASSERT_EQ(pages[0]->Engine().Images.size(), 1u);
    // Across the sheet's width at the picture's proportions.
    const QRectF header = pages[0]->Engine().Images[0];
    const double w = Report->BandWidth();
    EXPECT_NEAR(header.left(), SheetLeft, 2);
    EXPECT_NEAR(header.width(), w, 3);
    EXPECT_NEAR(header.height(), w / 8, 3);
    // The sheet still finishes below the unreadable footer.
    EXPECT_EQ(CountText(*pages[0], QStringLiteral("Ball Selection Y/N")), 1);

    // An unreadable header: the heading of texts instead.
    Report->QRTelFormulier1->HeaderLogo = bad;
    // The same report runs again with the changed path, so the picture of the first run must not
    // linger.
    pages = Run(*Report, List);
    EXPECT_EQ(CountText(*pages[0], QStringLiteral("Spring Open")), 1);
    EXPECT_TRUE(pages[0]->Engine().Images.empty());
}

TEST_F(ScoreSheets, APrinterRunMarksAndSavesEachDrawnMatchOnceAPreviewNothing)
{
    int saves = 0;
    std::vector<TMatch *> saved;
    // Takes the place of whatever would store the match, and records both how often it is called
    // and in which order.
    T.OnSaveMatch = [&](TMatch *m) {
        ++saves;
        saved.push_back(m);
    };
    T.Sport = SportBadminton;
    TMatch *second = NewMatch(2002, 13, EncodeDateTime(2024, 3, 3, 11, 0));
    // Has a number and a time like the others but is not in the list, so it must stay unmarked.
    TMatch *outside = NewMatch(2003, 14, EncodeDateTime(2024, 3, 3, 11, 30));
    Report = std::make_unique<TqrScoreSheet>(T, Settings, ProgramFolder());
    List.Add(Match);
    List.Add(second);
    Report->SetMatchList(&List);

    // The preview.
    Report->Printer().Destination = TReportDestination::qrdPreview;
    Report->Prepare();
    EXPECT_EQ(Report->Printer().PageCount(), 2);
    EXPECT_FALSE(Match->ScoreSheetPrinted);
    EXPECT_EQ(saves, 0);

    // The printer: a PDF writer standing in for one.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Prints to a PDF writer, which the report treats as a real printer, unlike a QPrinter that
    // has been told to write to a file. The size returned shows that something was written.
    const auto printTo = [&](const QString &AName) {
        QPdfWriter printer(folder.filePath(AName));
        EXPECT_TRUE(Report->Print(printer).ReachedPrinter);
        return QFile(folder.filePath(AName)).size();
    };
    // A print to a file is not a print: nothing is marked.
    {
        QPrinter file(QPrinter::HighResolution);
        file.setOutputFormat(QPrinter::PdfFormat);
        file.setOutputFileName(folder.filePath(QStringLiteral("file.pdf")));
        EXPECT_TRUE(Report->Print(file).Played);
        EXPECT_FALSE(Match->ScoreSheetPrinted);
        EXPECT_EQ(saves, 0);
    }
    // The first run that counts as printing. The preview and the print to a file come before it,
    // while the marks are still off, so any mark they made would have been noticed.
    EXPECT_GT(printTo(QStringLiteral("first.pdf")), 0);
    EXPECT_TRUE(Match->ScoreSheetPrinted);
    EXPECT_TRUE(second->ScoreSheetPrinted);
    EXPECT_FALSE(outside->ScoreSheetPrinted);
    EXPECT_EQ(saves, 2);
    // The saves follow the order of the list.
    EXPECT_EQ(saved, (std::vector<TMatch *>{Match, second}));

    // Printed again: nothing new is saved; a preview after it neither.
    EXPECT_GT(printTo(QStringLiteral("again.pdf")), 0);
    Report->Printer().Destination = TReportDestination::qrdPreview;
    Report->Prepare();
    EXPECT_EQ(saves, 2);
}

// The score sheets printed through a print service of the test's own.
class ScoreSheetsOnAPrintServer : public ScoreSheets {
protected:
    // Started once for all the tests of this class and stopped after the last one, so the tests
    // share one service.
    static void SetUpTestSuite() { StartSuitePrintServer(); }
    static void TearDownTestSuite() { StopSuitePrintServer(); }
    // A service that did not start fails each test here with its own message, before the test's
    // body runs and fails for a less obvious reason.
    void SetUp() override { ASSERT_TRUE(SuitePrintServerError().isEmpty()) << SuitePrintServerError().toStdString(); }
};

TEST_F(ScoreSheetsOnAPrintServer, OnlySheetsOfAJobTheServiceTookAreMarkedAndSent)
{
    std::vector<TMatch *> saved;
    T.OnSaveMatch = [&saved](TMatch *m) { saved.push_back(m); };
    T.Sport = SportBadminton;
    TMatch *second = NewMatch(2002, 13, EncodeDateTime(2024, 3, 3, 11, 0));
    Report = std::make_unique<TqrScoreSheet>(T, Settings, ProgramFolder());
    List.Add(Match);
    List.Add(second);
    Report->SetMatchList(&List);
    // The name is set on the report's printer before the setup is applied to a new QPrinter, so
    // each call goes to the printer named and carries nothing over from the call before.
    const auto printOn = [this](const char *AName) {
        Report->Printer().PrinterName = QString::fromLatin1(AName);
        QPrinter printer(QPrinter::HighResolution);
        ApplyPrinterSetup(Report->Printer(), printer);
        return PrintReportOnPrinter(*Report, printer);
    };
    // The failures come first, while nothing is marked. The successful job after them then also
    // shows that a failed attempt leaves the report fit to print and the matches still to be
    // marked.
    for (const char *name : {"refusing", "stopped"}) {
        const TPrintResult result = printOn(name);
        EXPECT_FALSE(result.Played) << name;
        // The user has to be told that the sheets still count as not printed, so the error must
        // end with these words whatever its cause.
        EXPECT_TRUE(result.Error.endsWith(QStringLiteral("; nothing was marked printed."))) << name;
        EXPECT_FALSE(Match->ScoreSheetPrinted) << name;
        EXPECT_FALSE(second->ScoreSheetPrinted) << name;
        EXPECT_TRUE(saved.empty()) << name;
    }
    const TPrintResult result = printOn("pdf");
    EXPECT_TRUE(result.Played) << result.Error.toStdString();
    EXPECT_TRUE(Match->ScoreSheetPrinted);
    EXPECT_TRUE(second->ScoreSheetPrinted);
    EXPECT_EQ(saved, (std::vector<TMatch *>{Match, second}));
}

TEST_F(ScoreSheets, APrinterThatCannotBeOpenedMarksNothing)
{
    int saves = 0;
    T.OnSaveMatch = [&saves](TMatch *) { ++saves; };
    Report = std::make_unique<TqrScoreSheet>(T, Settings, ProgramFolder());
    List.Add(Match);
    Report->SetMatchList(&List);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // A file in a folder that does not exist: the device does not open.
    printer.setOutputFileName(folder.filePath(QStringLiteral("missing/sheet.pdf")));
    // The result itself serves as a yes or no here: false when the device could not be opened.
    EXPECT_FALSE(Report->Print(printer));
    EXPECT_FALSE(Match->ScoreSheetPrinted);
    EXPECT_EQ(saves, 0);
}

TEST_F(ScoreSheets, OnlyTheSheetsOfThePagesPrintedAreMarked)
{
    std::vector<TMatch *> saved;
    T.OnSaveMatch = [&saved](TMatch *m) { saved.push_back(m); };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Prints the given range of pages, counted from 1 with both ends included, and tells whether
    // the job reached the printer.
    const auto print = [&](int AFrom, int ATo) {
        QPdfWriter printer(folder.filePath(QStringLiteral("sheets.pdf")));
        TPrintJob job;
        job.FromPage = AFrom;
        job.ToPage = ATo;
        return Report->Print(printer, job).ReachedPrinter;
    };

    // One page a sheet: page 2 is the second match's.
    T.Sport = SportBadminton;
    TMatch *second = NewMatch(2002, 13, EncodeDateTime(2024, 3, 3, 11, 0));
    TMatch *third = NewMatch(2003, 14, EncodeDateTime(2024, 3, 3, 11, 30));
    Report = std::make_unique<TqrScoreSheet>(T, Settings, ProgramFolder());
    List.Add(Match);
    List.Add(second);
    List.Add(third);
    Report->SetMatchList(&List);
    ASSERT_TRUE(print(2, 2));
    EXPECT_EQ(saved, (std::vector<TMatch *>{second}));
    EXPECT_FALSE(Match->ScoreSheetPrinted);
    EXPECT_FALSE(third->ScoreSheetPrinted);
    ASSERT_TRUE(print(2, 3));
    // Page 2 was printed again, but its match was already marked, so only the third match is
    // added.
    EXPECT_EQ(saved, (std::vector<TMatch *>{second, third}));

    // Tennis: two faces a match; a match is marked once both are printed.
    saved.clear();
    // Takes the marks of the first half off again; a match that is still marked would not be
    // saved, and the tennis part would prove nothing.
    for (TMatch *m : {Match, second, third})
        m->ScoreSheetPrinted = false;
    T.Sport = SportTennis;
    Report = std::make_unique<TqrScoreSheet>(T, Settings, ProgramFolder());
    List.Clear();
    List.Add(Match);
    List.Add(second);
    Report->SetMatchList(&List);
    // The first match has pages 1 and 2, the second 3 and 4. This range takes the back of one and
    // the front of the other, so neither sheet is complete.
    ASSERT_TRUE(print(2, 3));
    EXPECT_TRUE(saved.empty());
    ASSERT_TRUE(print(3, 4));
    EXPECT_EQ(saved, (std::vector<TMatch *>{second}));
    // Its first face, page 1, has never been printed.
    EXPECT_FALSE(Match->ScoreSheetPrinted);
}

TEST_F(ScoreSheets, ASportWithoutASheetIsNeverMarked)
{
    int saves = 0;
    T.OnSaveMatch = [&saves](TMatch *) { ++saves; };
    T.Sport = SportJudo;
    Report = std::make_unique<TqrScoreSheet>(T, Settings, ProgramFolder());
    List.Add(Match);
    Report->SetMatchList(&List);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QPdfWriter printer(folder.filePath(QStringLiteral("judo.pdf")));
    // The empty page does reach the printer, so the job succeeds. What decides about the mark is
    // whether a sheet was drawn, not whether paper came out.
    EXPECT_TRUE(Report->Print(printer).ReachedPrinter);
    EXPECT_FALSE(Match->ScoreSheetPrinted);
    EXPECT_EQ(saves, 0);
}
