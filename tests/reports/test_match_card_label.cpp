// The match card on a recording device: the strips of a singles, a
// doubles and a table tennis match, the names with their underline for a
// player who owes money, the extra information, the score grid and the
// next matches' lines.

#include "reports/cards/match_card_label.h"

#include "common/currency.h"
#include "common/datetime.h"
#include "model/base/date_texts.h"
#include "model/competition/entry.h"
#include "model/competition/scoring_format.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/country.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "model/vocabulary/sports.h"
#include "reports/core/report_printer.h"

#include "reports/recording_device.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A card of 180 x 90 mm at the band's corner; the inner area starts 10 mm
// right and 5 mm below it.
constexpr double CardWidth = 1800;
constexpr double CardHeight = 900;
constexpr double PageLeft = 127;
constexpr double PageTop = 127;
// With the values above the inner area runs from x = 227 to 1827, 1600 units wide, and from y =
// 177 down.
constexpr double InnerLeft = PageLeft + 100;
constexpr double InnerRight = PageLeft + CardWidth - 100;
constexpr double InnerTop = PageTop + 50;
// 50 units off at the top and at the bottom leave 800, so a tenth of the inner height is the 80
// units the tests expect of a side's box.
constexpr double InnerHeight = CardHeight - 100;

// Builds a small tournament in which Line1 and Line2, each with a one-player entry, feed Match,
// and a report whose single band holds a card for that match. A test changes the model or the card
// first and then calls Run, which lays the report out anew and returns the recorded page.
class MatchCard : public ::testing::Test {
protected:
    MatchCard()
    {
        // The default locale belongs to the whole process; a fixed one keeps the machine's own
        // settings out of texts formatted through it. The destructor puts the system's back.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        CurrentTournament = &T;
        T.TournamentInformation = T.TournamentInformations->Add();
        T.TournamentInformation->TournamentName = QStringLiteral("Spring Open");
        T.CourtWords[0] = QStringLiteral("Court");
        T.Sport = SportBadminton;
        // Has to come before the first NewLine call, which hands Draw to the new match; until here
        // it is null.
        Draw = T.Draws->Add();
        Draw->ID = 1;
        Draw->Name = QStringLiteral("Men's Singles");
        Draw->DrawType = 1;
        Format = T.ScoringFormats->Add();
        Format->NumSets = 3;
        Line1 = NewLine(3001);
        Line2 = NewLine(3002);
        Line1->SetEntry(T.Entries->Add());
        Line2->SetEntry(T.Entries->Add());
        Match = NewLine(2001);
        Match->RoundName = QStringLiteral("Semi-final");
        Match->matchNr = 12;
        Match->ScoringFormat = Format;
        Match->SetPlayTime(EncodeDateTime(2024, 3, 3, 10, 30));
        // The links are set in both directions, WinnerTo forwards and Source1 and Source2 back,
        // and setting one here does not rely on the other following.
        Line1->WinnerTo = Match;
        Line2->WinnerTo = Match;
        Match->Source1 = Line1;
        Match->Source2 = Line2;
        Court = T.Courts->Add();
        Court->Name = QStringLiteral("Centre");
        Match->SetCourt(Court);
        Ned = NewCountry("Netherlands");
        Ger = NewCountry("Germany");
        A1 = NewPlayer("Jansen", "Piet", Ned);
        B1 = NewPlayer("Schmidt", "Karl", Ger);
        Line1->Entry()->SetPlayer1(A1);
        Line2->Entry()->SetPlayer1(B1);

        // The band is as high as the card, so one record takes up exactly one card.
        TReportBand *band = Report.AddBand(TReportBandType::rbDetail, CardHeight);
        Card = band->Add<TQRMatchCardLabel>();
        Card->Width = CardWidth;
        Card->Height = CardHeight;
        Card->Match = Match;
        Card->ShowMatchNr = true;
        Report.PrintIfEmpty = false;
        // Refilled at the start of each print, so the same report can be prepared several times,
        // as the score grid test does.
        Report.OnBeforePrint = [this](TReport &) { FRecords = 1; };
        // The test comes before the decrement: the first call sees 1 and asks for a record, the
        // second sees 0 and ends the data.
        Report.OnNeedData = [this](bool &more) { more = FRecords-- > 0; };
    }
    ~MatchCard() override
    {
        // This body runs before the members are destroyed, so the global pointer is cleared while
        // T still exists.
        CurrentTournament = nullptr;
        QLocale::setDefault(QLocale::system());
    }

    TMatch *NewLine(int planning)
    {
        // One number serves as both ID and Planning; the calls in these tests each pass a
        // different one.
        TMatch *m = T.Matches->Add();
        m->ID = planning;
        m->Planning = planning;
        m->SetDraw(Draw);
        return m;
    }
    TCountry *NewCountry(const char *name)
    {
        TCountry *c = T.Countries->Add();
        c->Name = QString::fromLatin1(name);
        return c;
    }
    // The last name comes first, as on the card: "Jansen" and "Piet" are looked up there as
    // "Jansen, Piet".
    TPlayer *NewPlayer(const char *last, const char *first, TCountry *country)
    {
        TPlayer *p = T.Players->Add();
        p->Name = QString::fromLatin1(last);
        p->FirstName = QString::fromLatin1(first);
        p->Country = country;
        return p;
    }
    // The y of a fraction of the inner height, rounded to a whole unit: At(0.15) is 177 + 120 =
    // 297 and At(0.55) is 177 + 440 = 617.
    double At(double f) const { return InnerTop + std::lround(InnerHeight * f); }

    // Each call prepares the report again and plays only its first page onto a fresh device, so
    // recordings of earlier runs don't mix in. The caller owns the device, and pointers found in
    // it last no longer than it does.
    std::unique_ptr<TRecordingDevice> Run()
    {
        Report.Prepare();
        const TReportPrinter &printer = Report.Printer();
        auto device =
            std::make_unique<TRecordingDevice>(qRound(printer.PageWidthMM() * 10), qRound(printer.PageHeightMM() * 10));
        // The painter ends when the function returns, while the device it draws on lives on in the
        // returned pointer.
        QPainter painter(device.get());
        printer.PlayPage(painter, 1, TRecordingDevice::Dpi);
        return device;
    }
    // The rectangles of the score grid: those right of the names column.
    static std::vector<QRectF> GridBoxes(const TRecordingDevice &APage)
    {
        // The names column takes 60 % of the inner width: 227 + 960 = 1187. Boxes starting more
        // than 3 units left of that are left out, and the rest stay in drawing order, which the
        // grid test indexes by.
        const double x1 = InnerLeft + std::lround((InnerRight - InnerLeft) * 0.6);
        std::vector<QRectF> boxes;
        for (const QRectF &r : APage.Engine().Rects)
            if (r.left() > x1 - 3)
                boxes.push_back(r);
        return boxes;
    }
    // An underline: a line from the text's start just below its baseline.
    static bool Underlined(const TRecordingDevice &APage, const TRecordedText &AText)
    {
        // y grows downwards, so the line has to lie less than 4 units (0.4 mm) below the baseline.
        // Its start may differ by half a unit, and x2 > x1 rules out a line without length.
        for (const QLineF &l : APage.Engine().Lines)
            if (std::abs(l.x1() - AText.Baseline.x()) < 0.5 && l.y1() > AText.Baseline.y() &&
                l.y1() < AText.Baseline.y() + 4 && l.x2() > l.x1())
                return true;
        return false;
    }
    // For texts that may be drawn with spaces around them, which Find would miss. Only the
    // recorded text is trimmed, so AText must come without outer spaces.
    static const TRecordedText *FindTrimmed(const TRecordingDevice &APage, const QString &AText)
    {
        for (const TRecordedText &t : APage.Engine().Texts)
            if (t.Text.trimmed() == AText)
                return &t;
        return nullptr;
    }

    // Declared before Report and therefore destroyed after it, so the card's match outlives the
    // card.
    TTournament T;
    TDraw *Draw = nullptr;
    TScoringFormat *Format = nullptr;
    TMatch *Line1 = nullptr;
    TMatch *Line2 = nullptr;
    TMatch *Match = nullptr;
    TCourt *Court = nullptr;
    TCountry *Ned = nullptr;
    TCountry *Ger = nullptr;
    TPlayer *A1 = nullptr;
    TPlayer *B1 = nullptr;
    TReport Report;
    TQRMatchCardLabel *Card = nullptr;

private:
    int FRecords = 0;
};

} // namespace

TEST_F(MatchCard, SinglesStripsStandInTheirFractions)
{
    const auto page = Run();
    // From and To are fractions of the inner height between which the text's baseline must lie.
    struct Strip {
        QString Text;
        double From, To;
        double PointSize;
        bool Bold;
    };
    // With At, "Spring Open" must stand between y = 177 and 297, the draw's line between 297 and
    // 417, the captions between 417 and 481 and their values between 481 and 545.
    const Strip strips[] = {
        {QStringLiteral("Spring Open"), 0, 0.15, 12, true},
        {Match->DrawName() + QStringLiteral(" - Semi-final - #12"), 0.15, 0.30, 10, true},
        {QStringLiteral("Time"), 0.30, 0.38, 10, false},
        {Match->PlayTimeAsString(), 0.38, 0.46, 10, true},
        {QStringLiteral("Court"), 0.30, 0.38, 10, false},
        {Court->FullName(), 0.38, 0.46, 10, true},
    };
    for (const Strip &s : strips) {
        const TRecordedText *t = FindTrimmed(*page, s.Text);
        ASSERT_TRUE(t) << s.Text.toStdString();
        EXPECT_EQ(t->PointSize, s.PointSize) << s.Text.toStdString();
        EXPECT_EQ(t->Bold, s.Bold) << s.Text.toStdString();
        EXPECT_GT(t->Baseline.y(), At(s.From)) << s.Text.toStdString();
        EXPECT_LE(t->Baseline.y(), At(s.To)) << s.Text.toStdString();
    }
    // Left strips at the inner left; time and court in their halves.
    EXPECT_NEAR(FindTrimmed(*page, QStringLiteral("Spring Open"))->Baseline.x(), InnerLeft, 1.5);
    // 227 + 800 = 1027; the time belongs left of it and the court right of it.
    const double middle = InnerLeft + (InnerRight - InnerLeft) / 2;
    EXPECT_LT(FindTrimmed(*page, QStringLiteral("Time"))->Baseline.x(), middle);
    EXPECT_GT(FindTrimmed(*page, QStringLiteral("Court"))->Baseline.x(), middle);

    // The thick line under the tournament name.
    bool line = false;
    // The line must start at the inner left and end at the inner right, at y = 297, the border
    // between the first two strips. Its width isn't recorded and so isn't checked.
    for (const QLineF &l : page->Engine().Lines)
        if (std::abs(l.y1() - At(0.15)) < 1.5 && std::abs(l.x1() - InnerLeft) < 1.5 &&
            std::abs(l.x2() - InnerRight) < 1.5)
            line = true;
    EXPECT_TRUE(line);

    // The sides' boxes follow each other from y = 617: the first to 697, the second to 777. Each
    // name's baseline must fall inside its own box.
    const double y0 = At(0.55);
    const TRecordedText *side1 = page->Find(QStringLiteral("Jansen, Piet"));
    const TRecordedText *side2 = page->Find(QStringLiteral("Schmidt, Karl"));
    ASSERT_TRUE(side1 && side2);
    EXPECT_NEAR(side1->Baseline.x(), InnerLeft + 20, 1.5);
    EXPECT_GT(side1->Baseline.y(), y0);
    EXPECT_LT(side1->Baseline.y(), y0 + 80);
    EXPECT_GT(side2->Baseline.y(), y0 + 80);
    EXPECT_LT(side2->Baseline.y(), y0 + 160);
    EXPECT_FALSE(Underlined(*page, *side1));
    EXPECT_TRUE(page->Find(QStringLiteral("Please circle the winner")));
}

TEST_F(MatchCard, ScoreGridHasAPairOfBoxesPerSetAndTheResultInTableTennis)
{
    struct Case {
        int Sport;
        int NumSets;
        int Columns;
        bool Result;
    };
    // Table tennis gets one column more than its sets, for the result; a format with 0 sets still
    // gets one column.
    const Case cases[] = {{SportBadminton, 3, 3, false}, {SportTableTennis, 3, 4, true}, {SportTennis, 0, 1, false}};
    for (const Case &c : cases) {
        T.Sport = static_cast<unsigned char>(c.Sport);
        Format->NumSets = c.NumSets;
        const auto page = Run();
        const std::vector<QRectF> boxes = GridBoxes(*page);
        // Stops the test on a wrong count, since the loop below indexes the boxes without a check.
        ASSERT_EQ(static_cast<int>(boxes.size()), 2 * c.Columns) << c.Sport;
        const double x1 = InnerLeft + std::lround((InnerRight - InnerLeft) * 0.6);
        // The grid is 1827 - 1187 = 640 wide, so a column is 213 units for three columns (rounded
        // down), 160 for four and 640 for one.
        const double width = std::floor((InnerRight - x1) / c.Columns);
        const double y0 = At(0.55);
        for (int i = 0; i < c.Columns; ++i) {
            // Relies on the drawing order: a column's upper box, then its lower one, then the next
            // column. Column 1 is found at 2 and 3.
            const QRectF &upper = boxes[static_cast<size_t>(2 * i)];
            const QRectF &lower = boxes[static_cast<size_t>(2 * i + 1)];
            EXPECT_NEAR(upper.left(), x1 + i * width, 2) << c.Sport << " column " << i;
            EXPECT_NEAR(upper.width(), width, 3) << c.Sport << " column " << i;
            EXPECT_NEAR(upper.top(), y0, 2);
            EXPECT_NEAR(upper.height(), 80, 3);
            EXPECT_NEAR(lower.top(), y0 + 80, 2);
            // For table tennis with three sets the captions are 1, 2, 3 and Result.
            const QString caption = i == c.Columns - 1 && c.Result ? QStringLiteral("Result") : QString::number(i + 1);
            const TRecordedText *t = FindTrimmed(*page, caption);
            ASSERT_TRUE(t) << caption.toStdString();
            EXPECT_EQ(t->PointSize, 5);
            // The caption's baseline lies in the 3 mm strip above the grid, between y = 586 and
            // 618.
            EXPECT_LT(t->Baseline.y(), y0 + 1);
            EXPECT_GT(t->Baseline.y(), y0 - 31);
        }
        EXPECT_EQ(FindTrimmed(*page, QStringLiteral("Result")) != nullptr, c.Result);
    }
}

TEST_F(MatchCard, DoublesUnderlinesOnlyThePartnerWhoOwesMoney)
{
    TPlayer *a2 = NewPlayer("Bakker", "Jan", Ned);
    TPlayer *b2 = NewPlayer("Meier", "Uwe", Ned);
    a2->Discount = Currency::FromInt(-10); // owes 10
    // Makes sure that the negative discount really leaves an amount to pay; otherwise a missing
    // underline would say nothing about the card.
    ASSERT_GT(a2->AmountDue(), Currency());
    Line1->Entry()->SetPlayer2(a2);
    Line2->Entry()->SetPlayer2(b2);
    Card->ShowExtraInfo = 1;
    const auto page = Run();
    const TRecordedText *first = page->Find(QStringLiteral("Jansen, Piet"));
    // The partner is a text of its own, with the plus sign in it, which is what lets the underline
    // start at the partner and leave the first name bare.
    const TRecordedText *second = page->Find(QStringLiteral("+Bakker, Jan"));
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(Underlined(*page, *first));
    EXPECT_TRUE(Underlined(*page, *second));
    EXPECT_GT(second->Baseline.x(), first->Baseline.x() + 10);
    EXPECT_NEAR(second->Baseline.y(), first->Baseline.y(), 0.5);
    // Side 1: one country, printed once; side 2: two countries.
    EXPECT_TRUE(page->Find(QStringLiteral("Netherlands")));
    // The countries stand in the order of the players, Karl's before Uwe's, in one text. Find
    // compares whole texts, so "Netherlands" above can't be matched by this one.
    const TRecordedText *both = page->Find(QStringLiteral("Germany Netherlands"));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->PointSize, 6);
}

TEST_F(MatchCard, ReverseHomeAwayPutsTheSecondEntryOnTop)
{
    // Only the flag changes; Source1 and Source2 stay as they were, so the swap has to come from
    // the card.
    Match->ReverseHomeAway = true;
    const auto page = Run();
    const TRecordedText *top = page->Find(QStringLiteral("Schmidt, Karl"));
    const TRecordedText *bottom = page->Find(QStringLiteral("Jansen, Piet"));
    ASSERT_TRUE(top && bottom);
    EXPECT_LT(top->Baseline.y(), bottom->Baseline.y());
}

TEST_F(MatchCard, NextMatchesShowTimeAndNumberOfTheSameMatch)
{
    // A valid variable name: C++ gives the word final a special meaning only in class and virtual
    // function declarations.
    TMatch *final = NewLine(1001);
    final->matchNr = 20;
    final->SetPlayTime(EncodeDateTime(2024, 3, 4, 15, 0));
    Match->WinnerTo = final;
    TMatch *consolationLine = NewLine(103001);
    consolationLine->matchNr = 0;
    TMatch *consolation = NewLine(102001);
    consolation->matchNr = 31;
    consolation->SetPlayTime(EncodeDateTime(2024, 3, 3, 16, 0));
    // The consolation match is linked only by way of Line1 and consolationLine. That line has
    // number 0 and no time set, so the expected time and #31 must both come from the match behind
    // it.
    Line1->LoserTo = consolationLine;
    consolationLine->WinnerTo = consolation;

    // Built with the tournament's own display styles, so the comparison is about which match is
    // shown and not about how a time is formatted.
    const QString winner =
        QStringLiteral("Winner: ") + FormatDisplayDateTime(final->PlayTime(), T.DateDisplayStyle, T.TimeDisplayStyle);
    const QString loser = QStringLiteral("Loser: ") +
                          FormatDisplayDateTime(consolation->PlayTime(), T.DateDisplayStyle, T.TimeDisplayStyle);
    EXPECT_EQ(MatchCardWinnerText(*Match, true), winner + QStringLiteral(" (#20)"));
    EXPECT_EQ(MatchCardLoserText(*Match, true), loser + QStringLiteral(" (#31)"));
    EXPECT_EQ(MatchCardWinnerText(*Match, false), winner);
    EXPECT_EQ(MatchCardLoserText(*Match, false), loser);

    const auto page = Run();
    const TRecordedText *w = page->Find(winner + QStringLiteral(" (#20)"));
    const TRecordedText *l = page->Find(loser + QStringLiteral(" (#31)"));
    ASSERT_TRUE(w && l);
    EXPECT_GT(l->Baseline.y(), w->Baseline.y());
    EXPECT_GT(w->Baseline.x(), InnerLeft + (InnerRight - InnerLeft) / 2);
    EXPECT_TRUE(w->Bold);

    // Without a time the lines are left out.
    final->SetPlayTime(0);
    consolation->SetPlayTime(0);
    // The numbers 20 and 31 are still set, so it is the missing time alone that empties the texts.
    EXPECT_TRUE(MatchCardWinnerText(*Match, true).isEmpty());
    EXPECT_TRUE(MatchCardLoserText(*Match, true).isEmpty());
}

TEST_F(MatchCard, WithoutMatchNumbersNoNumberAppears)
{
    Card->ShowMatchNr = false;
    const auto page = Run();
    // An exact match after trimming, so the separator before the number must be gone as well as
    // the number.
    EXPECT_TRUE(FindTrimmed(*page, Match->DrawName() + QStringLiteral(" - Semi-final")));
    for (const TRecordedText &t : page->Engine().Texts)
        EXPECT_FALSE(t.Text.contains(QStringLiteral("#12"))) << t.Text.toStdString();
}

TEST_F(MatchCard, ALongDrawNameShrinksAndTheNextStripKeepsItsSize)
{
    // 31 characters six times over, 186 in all, too many for the strip at its usual 10 points.
    Draw->Name = QStringLiteral("Extraordinarily long draw name ").repeated(6);
    const auto page = Run();
    const TRecordedText *draw = nullptr;
    // Compared by the first 20 characters only, because the strip's text goes on after the draw's
    // name.
    for (const TRecordedText &t : page->Engine().Texts)
        if (t.Text.startsWith(Match->DrawName().left(20)))
            draw = &t;
    ASSERT_TRUE(draw);
    EXPECT_LT(draw->PointSize, 10);
    // The smaller font must not carry over to the strips drawn after this one.
    EXPECT_EQ(FindTrimmed(*page, QStringLiteral("Time"))->PointSize, 10);
}

TEST_F(MatchCard, ASideWithoutEntryKeepsItsBoxEmpty)
{
    // Line2 and its entry still exist; only the way from the match to them is cut.
    Match->Source2 = nullptr;
    const auto page = Run();
    EXPECT_TRUE(page->Find(QStringLiteral("Jansen, Piet")));
    EXPECT_FALSE(page->Find(QStringLiteral("Schmidt, Karl")));
    // Both side boxes are still drawn.
    int sideBoxes = 0;
    // The side boxes are told from other rectangles by their left edge at the inner left and their
    // height of 80 units.
    for (const QRectF &r : page->Engine().Rects)
        if (std::abs(r.left() - InnerLeft) < 1.5 && std::abs(r.height() - 80) < 3)
            ++sideBoxes;
    EXPECT_EQ(sideBoxes, 2);
}

TEST(DrawTextFitWidth, EmptyTextDrawsNothingAndGivesZero)
{
    TRecordingDevice device;
    // Declared after the device, so the painter ends before the device is destroyed.
    QPainter painter(&device);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(10);
    painter.setFont(font);
    EXPECT_EQ(DrawTextFitWidth(painter, QString(), QRect(0, 0, 100, 50), Qt::AlignLeft), 0);
    EXPECT_TRUE(device.Engine().Texts.empty());
    // The box is 100 units (10 mm) wide, too narrow for these 18 characters at 10 points, so the
    // text has to shrink.
    EXPECT_GT(DrawTextFitWidth(painter, QStringLiteral("A rather long text"), QRect(0, 0, 100, 50), Qt::AlignLeft), 0);
    ASSERT_EQ(device.Engine().Texts.size(), 1u);
    EXPECT_LT(device.Engine().Texts.front().PointSize, 10);
    // The shrinking must not stay behind in the painter: its font is back at 10 points after the
    // call.
    EXPECT_EQ(painter.font().pointSize(), 10);
}
