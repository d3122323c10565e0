// The match sign on a recording device: the rows in units of an
// eighteenth of the sign's height, the two sides facing the middle with
// their origin and seeds, the set boxes against the right edge, the title
// with and without a logo, the shrinking of long texts, and the report's
// page per match.

#include "reports/signs/match_sign.h"

#include "common/datetime.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/scoring_format.h"
#include "model/competition/stage.h"
#include "model/competition/stage_entry.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/people/country.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "model/vocabulary/sports.h"
#include "reports/core/report_printer.h"

#include "reports/picture_folder.h"
#include "reports/recording_device.h"

#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Builds one semi-final whose two sides come from two earlier lines of the same draw. A test
// changes the members it needs, calls Run to lay out and record a page, and then compares the
// recorded texts, lines and boxes with Geometry.
class MatchSign : public ::testing::Test {
protected:
    MatchSign()
    {
        // Fixes the default locale, so that texts formatted by it don't vary with the machine the
        // test runs on.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // A global pointer to a member of this fixture; the destructor clears it before T is
        // destroyed, so it never outlives the tournament.
        CurrentTournament = &T;
        T.TournamentInformation = T.TournamentInformations->Add();
        T.CourtWords[0] = QStringLiteral("Court");
        T.Sport = SportBadminton;
        T.ScoreSheetInfo = 1;
        Event = T.Events->Add();
        Event->Name = QStringLiteral("Men's Singles");
        Stage = T.Stages->Add();
        Draw = T.Draws->Add();
        Draw->ID = 1;
        Draw->Name = QStringLiteral("Men's Singles");
        Draw->DrawType = 1;
        Draw->Event = Event;
        Draw->Stage = Stage;
        Format = T.ScoringFormats->Add();
        Format->NumSets = 3;
        // NewLine puts each match into Draw, so the draw has to exist before the first call.
        Line1 = NewLine(3001);
        Line2 = NewLine(3002);
        Line1->SetEntry(T.Entries->Add());
        Line2->SetEntry(T.Entries->Add());
        Match = NewLine(2001);
        Match->RoundName = QStringLiteral("Semi-final");
        Match->matchNr = 12;
        Match->ScoringFormat = Format;
        Match->SetPlayTime(EncodeDateTime(2024, 3, 3, 10, 30));
        // The lines and the match are linked in both directions. The match gets no entry of its
        // own: the names on its sign come from the entries of Line1 and Line2.
        Line1->WinnerTo = Match;
        Line2->WinnerTo = Match;
        Match->Source1 = Line1;
        Match->Source2 = Line2;
        Court = T.Courts->Add();
        Court->Name = QStringLiteral("Centre");
        Match->SetCourt(Court);
        TCountry *ned = NewCountry("NED");
        TCountry *ger = NewCountry("GER");
        A1 = NewPlayer("Jansen", "Piet", ned);
        A2 = NewPlayer("Vries", "Jan", ned);
        B1 = NewPlayer("Schmidt", "Karl", ger);
        B2 = NewPlayer("Weber", "Hans", ger);
        // Only the first player of each entry is set, which makes the match a singles; A2 and B2
        // wait for MakeDoubles.
        Line1->Entry()->SetPlayer1(A1);
        Line2->Entry()->SetPlayer1(B1);
        List.Add(Match);
    }
    ~MatchSign() override
    {
        CurrentTournament = nullptr;
        QLocale::setDefault(QLocale::system());
    }

    // Uses the planning number as the ID too, so each call within a test needs a different one.
    TMatch *NewLine(int planning)
    {
        TMatch *m = T.Matches->Add();
        m->ID = planning;
        m->Planning = planning;
        m->SetDraw(Draw);
        return m;
    }
    TCountry *NewCountry(const char *code)
    {
        TCountry *c = T.Countries->Add();
        c->Code = QString::fromLatin1(code);
        c->Name = c->Code;
        return c;
    }
    TPlayer *NewPlayer(const char *last, const char *first, TCountry *country)
    {
        TPlayer *p = T.Players->Add();
        p->Name = QString::fromLatin1(last);
        p->FirstName = QString::fromLatin1(first);
        p->Country = country;
        return p;
    }
    // Changes the event type and both entries together. Nothing here turns the match back into a
    // singles, so singles checks have to come first.
    void MakeDoubles()
    {
        Event->EventType = 2;
        Line1->Entry()->SetPlayer2(A2);
        Line2->Entry()->SetPlayer2(B2);
    }
    // The seed is stored for the entry within the fixture's current Stage, not on the entry
    // itself, so a draw moved to another stage no longer shows it.
    void Seed(TEntry *AEntry, int ASeed)
    {
        TStageEntry *stageEntry = T.StageEntries->Add();
        stageEntry->SetEntry(AEntry);
        stageEntry->SetStage(Stage);
        stageEntry->Seed1 = ASeed;
    }

    // Prepares the report and plays one page, counted from 1, onto a device with ten pixels to the
    // millimetre: a landscape A4 page of 297 x 210 mm becomes 2970 x 2100.
    std::unique_ptr<TRecordingDevice> Run(TqrMatchSigns &AReport, int APage = 1)
    {
        AReport.Prepare();
        const TReportPrinter &printer = AReport.Printer();
        auto device =
            std::make_unique<TRecordingDevice>(qRound(printer.PageWidthMM() * 10), qRound(printer.PageHeightMM() * 10));
        QPainter painter(device.get());
        printer.PlayPage(painter, APage, TRecordingDevice::Dpi);
        return device;
    }
    // Makes a new report on each call and keeps it in Report, because Geometry, Rec and RowOf read
    // its printer and sign. They can only be used after this has run.
    std::unique_ptr<TRecordingDevice> Run()
    {
        Report = std::make_unique<TqrMatchSigns>(&T);
        Report->Init(List);
        return Run(*Report);
    }

    // The sign's rectangle and unit in the printer's pixels; Rec converts
    // them to the recording's tenths of a millimetre.
    struct TGeometry {
        int Left, Top, Right, Unit;
    };
    TGeometry Geometry() const
    {
        const TReportPrinter &p = Report->Printer();
        const TQRMatchSign &sign = *Report->QRMatchSign1;
        // The margins are in millimetres and the sign's place in tenths, hence the factor of ten
        // before both are turned into printer pixels.
        const int left = p.XPos(sign.Left + Report->MarginLeft * 10);
        const int top = p.YPos(sign.Top + Report->MarginTop * 10);
        // The unit is rounded to whole pixels before it is multiplied, so row 13 is 13 rounded
        // units down and not 13/18 of the exact height. A sign 185 mm high has a unit of about
        // 10.3 mm.
        return {left, top, left + p.XSize(sign.Width), static_cast<int>(std::lround(p.YSize(sign.Height) / 18.0))};
    }
    double Rec(int APixels) const { return APixels * double(TRecordingDevice::Dpi) / Report->Printer().Resolution(); }
    // The unit row (in q) the text's baseline falls in.
    double RowOf(const TRecordedText &AText) const
    {
        const TGeometry g = Geometry();
        // The result keeps its fraction: 1.6 is a baseline in the second unit below the sign's
        // top, which lies within a title row reaching from 0 to 2.
        return (AText.Baseline.y() - Rec(g.Top)) / Rec(g.Unit);
    }

    // Declared before the list and the report, so it is destroyed after them, while the matches
    // they refer to still exist.
    TTournament T;
    // The objects below are made by the tournament's lists; the fixture only keeps plain pointers
    // to them and deletes none.
    TEvent *Event = nullptr;
    TStage *Stage = nullptr;
    TDraw *Draw = nullptr;
    TScoringFormat *Format = nullptr;
    TMatch *Line1 = nullptr;
    TMatch *Line2 = nullptr;
    TMatch *Match = nullptr;
    TCourt *Court = nullptr;
    TPlayer *A1 = nullptr;
    TPlayer *A2 = nullptr;
    TPlayer *B1 = nullptr;
    TPlayer *B2 = nullptr;
    TMatchList List;
    std::unique_ptr<TqrMatchSigns> Report;
};

} // namespace

TEST_F(MatchSign, LinesFaceTheMiddleWithOriginAndSeedsNextToIt)
{
    Seed(Line1->Entry(), 1);
    Seed(Line2->Entry(), 3);
    struct Case {
        bool Doubles;
        QString Side1[2];
        QString Side2[2];
    };
    // The line nearest the middle is the second of side 1 and the first of side 2. A single player
    // stands there with the other line empty, and in doubles the seed goes to the name on that
    // line, so it follows the second player on side 1 but the first on side 2.
    const Case cases[] = {
        {false,
         {QString(), QStringLiteral("Piet Jansen (NED) [1]")},
         {QStringLiteral("Karl Schmidt (GER) [3]"), QString()}},
        {true,
         {QStringLiteral("Piet Jansen (NED)"), QStringLiteral("Jan Vries (NED) [1]")},
         {QStringLiteral("Karl Schmidt (GER) [3]"), QStringLiteral("Hans Weber (GER)")}},
    };
    // The singles case must come first, as MakeDoubles changes the match for good.
    for (const Case &c : cases) {
        if (c.Doubles)
            MakeDoubles();
        const TMatchSignLines lines = MatchSignLines(*Match, 1);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(lines.Side1[i], c.Side1[i]) << c.Doubles << " line " << i;
            EXPECT_EQ(lines.Side2[i], c.Side2[i]) << c.Doubles << " line " << i;
        }
    }
    // Without a seed in the draw's stage, and without origin.
    Stage = T.Stages->Add();
    // The seeds stay behind in the old stage, so "[1]" and "[3]" drop out, and the 0 passed below
    // leaves out the country. The match is still the doubles of the last case, which puts Jan
    // Vries on the inner line of side 1.
    Draw->Stage = Stage;
    const TMatchSignLines plain = MatchSignLines(*Match, 0);
    EXPECT_EQ(plain.Side1[1], QStringLiteral("Jan Vries"));
    EXPECT_EQ(plain.Side2[0], QStringLiteral("Karl Schmidt"));
}

TEST_F(MatchSign, RowsStandInTheirUnitsOfTheHeight)
{
    // Run comes before Geometry, which measures the report made here.
    const auto page = Run();
    const TGeometry g = Geometry();
    // The sign fills the landscape page's band: 297 x 210 less 5 and 12 mm.
    EXPECT_DOUBLE_EQ(Report->QRMatchSign1->Width, 2870);
    EXPECT_DOUBLE_EQ(Report->QRMatchSign1->Height, 1850);
    struct Row {
        QString Text;
        double From, To;
        bool Bold;
    };
    // The rows are given in units from the top. The units from 2 to 5 and from 15 to 18 are the
    // outer name lines, so the whole sign adds up as 2 + 3 + 3 + 2 + 2 + 3 + 3 = 18.
    const Row rows[] = {
        {QStringLiteral("Men's Singles"), 0, 2, true},
        {QStringLiteral("Piet Jansen (NED)"), 5, 8, false},
        {Match->PlayTimeAsString() + QStringLiteral("  "), 8, 10, false},
        {QStringLiteral("Court: Centre"), 10, 12, false},
        {QStringLiteral("Karl Schmidt (GER)"), 12, 15, false},
    };
    for (const Row &r : rows) {
        const TRecordedText *t = page->Find(r.Text);
        // Ends the test when a text wasn't drawn, as the checks after it read through the pointer.
        ASSERT_NE(t, nullptr) << r.Text.toStdString();
        EXPECT_GT(RowOf(*t), r.From) << r.Text.toStdString();
        // The baseline may lie on the lower edge of its row; the 0.01 allows for the rounding
        // between printer and recording pixels.
        EXPECT_LE(RowOf(*t), r.To + 0.01) << r.Text.toStdString();
        EXPECT_EQ(t->Bold, r.Bold) << r.Text.toStdString();
    }
    // The time and the court start 5 mm in.
    EXPECT_NEAR(page->Find(QStringLiteral("Court: Centre"))->Baseline.x(), Rec(g.Left) + 50, 1.5);
    // The names are 3q high, the time q (in points at the printer's
    // resolution), the title 2q.
    const double unitPoints = g.Unit * 72.0 / Report->Printer().Resolution();
    EXPECT_NEAR(page->Find(QStringLiteral("Piet Jansen (NED)"))->PointSize, 3 * unitPoints, 1);
    EXPECT_NEAR(page->Find(QStringLiteral("Court: Centre"))->PointSize, unitPoints, 1);
    EXPECT_NEAR(page->Find(QStringLiteral("Men's Singles"))->PointSize, 2 * unitPoints, 1);
    // The singles' outer lines stay empty: four texts besides the names.
    EXPECT_EQ(page->Engine().Texts.size(), 5u);

    // The 0.4 mm line under the title across the sign, and the 1.2 mm
    // mark on the left edge from half a row above the court row to half a
    // row below it.
    bool underTitle = false;
    bool mark = false;
    // The recorded lines are searched in any order, and a line's ends are compared through their
    // minimum and maximum, as it may have been drawn from either end. The 1.5 tenths of a
    // millimetre absorb the rounding to pixels.
    for (const QLineF &l : page->Engine().Lines) {
        if (std::abs(l.y1() - Rec(g.Top + 2 * g.Unit)) < 1.5 && std::abs(l.y2() - l.y1()) < 1.5 &&
            std::abs(std::min(l.x1(), l.x2()) - Rec(g.Left)) < 1.5 &&
            std::abs(std::max(l.x1(), l.x2()) - Rec(g.Right)) < 1.5)
            underTitle = true;
        if (std::abs(l.x1() - Rec(g.Left)) < 1.5 && std::abs(l.x2() - l.x1()) < 1.5 &&
            std::abs(std::min(l.y1(), l.y2()) - Rec(g.Top + 9 * g.Unit)) < 1.5 &&
            std::abs(std::max(l.y1(), l.y2()) - Rec(g.Top + 13 * g.Unit)) < 1.5)
            mark = true;
    }
    EXPECT_TRUE(underTitle);
    EXPECT_TRUE(mark);
}

TEST_F(MatchSign, SetBoxesTwoUnitsWideAgainstTheRightEdge)
{
    const auto page = Run();
    const TGeometry g = Geometry();
    std::vector<QRectF> boxes;
    // Rectangles that begin within a millimetre of the left edge are passed over, which leaves the
    // set boxes on the right.
    for (const QRectF &r : page->Engine().Rects)
        if (r.left() > Rec(g.Left) + 10)
            boxes.push_back(r);
    // Two sides with a box for each of the format's three sets.
    ASSERT_EQ(boxes.size(), 6u);
    // Orders the boxes by side and then by set, so that side * 3 + set finds them whatever order
    // they were drawn in. The tops are compared exactly, so the boxes of one side must share the
    // very same value.
    std::sort(boxes.begin(), boxes.end(), [](const QRectF &a, const QRectF &b) {
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });
    for (int side = 0; side < 2; ++side)
        for (int set = 0; set < 3; ++set) {
            const QRectF &box = boxes[static_cast<size_t>(side * 3 + set)];
            SCOPED_TRACE(testing::Message() << "side " << side << " set " << set);
            // The boxes of side 1 stand in the time's row, from unit 8, and those of side 2 in the
            // court's row, from unit 10.
            EXPECT_NEAR(box.top(), Rec(g.Top + (8 + 2 * side) * g.Unit), 1.5);
            EXPECT_NEAR(box.height(), Rec(2 * g.Unit), 1.5);
            EXPECT_NEAR(box.width(), Rec(2 * g.Unit), 1.5);
            // Counted back from the right edge: the first of three sets begins 6 units before it,
            // the last one 2.
            EXPECT_NEAR(box.left(), Rec(g.Right - (3 - set) * 2 * g.Unit), 1.5);
        }
}

TEST_F(MatchSign, LongNamesShrinkAndTheLogoTakesTheTitlesEnd)
{
    A1->Name = QStringLiteral("Vandenberghe-Oosterhuis-Wijnaldum-Vennegoor of Hesselink");
    A1->FirstName = QStringLiteral("Jan-Willem Maximiliaan");
    TTestPictureFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // Twice as wide as high, so a logo scaled to the title's 2 units of height must come out 4
    // units wide.
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(Qt::red);
    const QString file = folder.FilePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(file));
    Match->matchNr = 12;

    // Without a logo the title has the whole width.
    auto page = Run();
    EXPECT_TRUE(page->Engine().Images.empty());
    const TGeometry g = Geometry();
    // Points into the recorded texts of this page, so it may only be used until page is assigned
    // again below.
    const TRecordedText *name = nullptr;
    for (const TRecordedText &t : page->Engine().Texts)
        if (t.Text.startsWith(QStringLiteral("Jan-Willem")))
            name = &t;
    ASSERT_NE(name, nullptr);
    const double unitPoints = g.Unit * 72.0 / Report->Printer().Resolution();
    // More than a point smaller than the full size, because the row test accepts a difference of
    // up to one point as unshrunk.
    EXPECT_LT(name->PointSize, 3 * unitPoints - 1);
    EXPECT_GE(name->PointSize, SignTextMinPointSize);

    // The spaces around the name have to be ignored for the file to be found. The logo is set only
    // now, so the run above could show the sign without one.
    T.Logo = QStringLiteral("  logo.png ");
    page = Run();
    ASSERT_EQ(page->Engine().Images.size(), 1u);
    const QRectF image = page->Engine().Images.front();
    EXPECT_NEAR(image.right(), Rec(g.Right), 1.5);
    EXPECT_NEAR(image.top(), Rec(g.Top), 1.5);
    EXPECT_NEAR(image.height(), Rec(2 * g.Unit), 1.5);
    EXPECT_NEAR(image.width(), Rec(4 * g.Unit), 1.5);

    // A missing logo file is skipped; a name with a folder is not read.
    for (const QString &name : {QStringLiteral("missing.png"), file}) {
        // The second name is the full path of the logo that was just drawn, so the absence of an
        // image there shows that the path is refused and not that the file is lacking.
        T.Logo = name;
        page = Run();
        EXPECT_TRUE(page->Engine().Images.empty()) << name.toStdString();
    }
    EXPECT_NE(page->Find(QStringLiteral("Men's Singles")), nullptr);
}

// Draws the same cases twice: onto an image, to see that the painter's font comes back unchanged,
// and into a picture, whose replay on the recording device tells the size each text was drawn
// with.
TEST(DrawSignText, ShrinksPointByPointDownToFourPoints)
{
    QImage image(2000, 400, QImage::Format_RGB32);
    QPainter canvas(&image);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(20);
    canvas.setFont(font);
    const QString word = QStringLiteral("Tournament");
    // Text widths depend on the resolution of the device, so the word is measured for a picture,
    // the kind of device it is later drawn into.
    QPicture measure;
    const int natural = QFontMetrics(font, &measure).horizontalAdvance(word);
    struct Case {
        QString Text;
        int Width;
        bool Fits;
    };
    // The first text fits at 20 points, the second must shrink to half its width, and forty words
    // in 50 pixels are too wide even at the smallest size, where the shrinking stops.
    const Case cases[] = {
        {word, natural + 10, true},
        {word, natural / 2, true},
        {word.repeated(40), 50, false},
    };
    for (const Case &c : cases) {
        DrawSignText(canvas, c.Text, QRect(0, 0, c.Width, 100), Qt::AlignLeft | Qt::TextSingleLine);
        EXPECT_EQ(canvas.font().pointSize(), 20) << "the canvas keeps its font";
    }
    canvas.end();
    // The sizes it drew with, through a picture played onto a recording.
    QPicture picture;
    QPainter recorder(&picture);
    recorder.setFont(font);
    for (const Case &c : cases)
        DrawSignText(recorder, c.Text, QRect(0, 0, c.Width, 100), Qt::AlignLeft | Qt::TextSingleLine);
    // The empty text must leave no trace: four calls are made on the recorder, yet three texts are
    // expected.
    DrawSignText(recorder, QString(), QRect(0, 0, 100, 100), Qt::AlignLeft);
    // The painter has to end before the picture is played, as its contents are complete only then.
    recorder.end();
    TRecordingDevice device(2000, 400);
    QPainter player(&device);
    player.drawPicture(0, 0, picture);
    player.end();
    const auto &texts = device.Engine().Texts;
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].PointSize, 20);
    QFont used = font;
    used.setPointSizeF(texts[1].PointSize);
    // Checks both sides of the limit: the word fits at the size used and no longer fits one point
    // larger, so the shrinking stopped at the first size that was small enough.
    EXPECT_LE(QFontMetrics(used, &measure).horizontalAdvance(word), natural / 2);
    used.setPointSizeF(texts[1].PointSize + 1);
    EXPECT_GT(QFontMetrics(used, &measure).horizontalAdvance(word), natural / 2);
    EXPECT_EQ(texts[2].PointSize, SignTextMinPointSize);
}

TEST_F(MatchSign, OnePagePerMatchAndTwoSignsOnAPortraitPage)
{
    TMatch *other = NewLine(2002);
    other->ScoringFormat = Format;
    List.Add(other);
    // The same match a second time: the list now has three places, and a sign is made for each of
    // them, repeated or not. The match added before it has no court, entries or sources, so a sign
    // without names has to be prepared too.
    List.Add(Match);
    Report = std::make_unique<TqrMatchSigns>(&T);
    Report->Init(List);
    Report->Prepare();
    EXPECT_EQ(Report->Printer().PageCount(), 3);
    EXPECT_EQ(Report->Printer().Orientation, QPageLayout::Landscape);

    Report->SetSignsPerPage(2);
    EXPECT_EQ(Report->Printer().Orientation, QPageLayout::Portrait);
    // Two bands of 136 mm take 272 of the portrait page's 297 mm, and a third finds no room. The
    // sign's width of 2000 is the 210 mm of the paper less 10 mm.
    EXPECT_DOUBLE_EQ(Report->DetailBand1->Height, 1360);
    EXPECT_TRUE(Report->DetailBand1->FrameTop);
    EXPECT_DOUBLE_EQ(Report->QRMatchSign1->Height, 1100);
    EXPECT_DOUBLE_EQ(Report->QRMatchSign1->Width, 2000);
    Report->Prepare();
    // Three signs at two a page take two pages, with the second half filled.
    EXPECT_EQ(Report->Printer().PageCount(), 2);
    // Other numbers leave the layout.
    Report->SetSignsPerPage(3);
    EXPECT_DOUBLE_EQ(Report->DetailBand1->Height, 1360);
}
