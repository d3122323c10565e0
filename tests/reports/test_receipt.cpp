// The receipt: its band and fields at their places and in their fonts,
// the fills of its edge cases (a negative amount, an entry without
// matches, answers that charge nothing, a fee per unit, items listed as
// the total fee charges them), the empty band of a null player, a band
// that grows for many items, passes that start again, and a PDF of the
// sample whose amounts add up to what is charged.

#include "reports/receipt/report_receipt.h"

#include "reports/common/report_header.h"
#include "reports/core/report_exports.h"
#include "reports/core/report_memo.h"
#include "reports/core/report_tools.h"

#include "model/base/date_texts.h"
#include "model/competition/entry_form_item.h"
#include "model/competition/player_entry_form_item.h"
#include "model/people/country.h"
#include "model/tournament/tournament_information.h"
#include "platform/program_helpers.h"

#include "reports/file_numbers.h"
#include "reports/pdf_reader.h"
#include "reports/receipt_sample.h"
#include "reports/recording_device.h"
#include "station/match_builders.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

using namespace station_test;

// Gives the first item, in drawing order from index AFrom on, whose whole text equals AText, or
// null. The pointer leads into the printer's own list, so it is good only while that list is
// unchanged. Starting at 1 skips the first item, which is how the second band's title is found.
const TReportTextItem *FindItem(const TReportPrinter &APrinter, const QString &AText, int AFrom = 0)
{
    const auto &items = APrinter.TextItems();
    for (size_t i = static_cast<size_t>(AFrom); i < items.size(); ++i)
        if (items[i].Text == AText)
            return &items[i];
    return nullptr;
}

// A band draws the title "Receipt" once, so counting that text counts the bands.
int CountItems(const TReportPrinter &APrinter, const QString &AText)
{
    int count = 0;
    for (const TReportTextItem &item : APrinter.TextItems())
        count += item.Text == AText ? 1 : 0;
    return count;
}

Currency Money(double AValue)
{
    return Currency::FromDouble(AValue);
}

// The sample tournament is built once and shared by the suite's tests. A test that needs
// particular fees, entries or answers builds a TSmall, so that it leaves the shared sample alone.
class Receipt : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Expected texts such as "£7.50" hold only under this locale. A test that switches the
        // default has to come back to it before the next one runs.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        SetApplicationTitle(QStringLiteral("FXNetwork test"));
        Sample = new TReceiptSample();
    }
    static void TearDownTestSuite()
    {
        delete Sample;
        Sample = nullptr;
        // The default locale belongs to the whole process; suites that run later get the system's
        // one back.
        QLocale::setDefault(QLocale::system());
    }

    // A tournament of its own: event fees (20 and 12.50), a player with a
    // singles entry that has a match and a doubles entry that has none.
    struct TSmall {
        // With these fees a singles entry charges 20, a doubles entry 12.50 and both together
        // 32.50, the sums the cases below count on.
        TSmall()
        {
            T.FeeType = 0;
            T.TournamentInformations->Init();
            singles = AddDraw(T, 1, QStringLiteral("Men's Singles"));
            singles->Event->Fee = Money(20);
            doubles = AddDraw(T, 2, QStringLiteral("Mixed Doubles"));
            doubles->Event->Fee = Money(12.50);
            P = AddPlayer(T, 1, QStringLiteral("Anna"), QStringLiteral("Alder"));
            Opponent = AddPlayer(T, 2, QStringLiteral("Bea"), QStringLiteral("Birch"));
        }
        // An entry of P in the event, with a match when asked.
        TEntry *Enter(TDraw *ADraw, bool AWithMatch)
        {
            // The event first: a player keeps its entries in event order.
            auto enter = [&](TPlayer *APlayer) {
                TEntry *e = T.Entries->Add();
                // Entries and matches draw their ids from one counter that starts above the ids
                // given to the draws and players, so the first entry gets 101 and no id comes
                // twice.
                e->ID = ++ids;
                e->SetEvent(ADraw->Event);
                e->SetPlayer1(APlayer);
                return e;
            };
            TEntry *e = enter(P);
            // The opponent gets an entry of his own only when there is a match to play. Without
            // one the draw holds just P's entry, which the receipt shows in parentheses.
            if (AWithMatch)
                AddMatch(T, ++ids, ADraw, e, enter(Opponent));
            return e;
        }
        // The fee belongs to the question and the quantity to the answer; the field type decides
        // whether and how the two make a charge.
        TEntryFormItem *Question(int AFieldType, double AFee, const QString &AName)
        {
            TEntryFormItem *q = T.EntryFormItems->Add();
            q->FieldType = AFieldType;
            q->Fee = Money(AFee);
            q->FieldName = AName;
            return q;
        }
        void Answer(TEntryFormItem *AQuestion, int AQuantity, const QString &AText = QString())
        {
            TPlayerEntryFormItem *a = T.PlayerEntryFormItems->Add();
            // Linking the answer to P is what brings it into the player's own list of answers,
            // from which the receipt and the total fee are worked out.
            a->SetPlayer(P);
            a->SetEntryFormItem(AQuestion);
            a->Quantity = AQuantity;
            a->Text = AText;
        }
        TTournament T;
        TDraw *singles = nullptr;
        TDraw *doubles = nullptr;
        TPlayer *P = nullptr;
        TPlayer *Opponent = nullptr;
        int ids = 100;
    };

    // Makes a report that is ready to be inspected. The print time is fixed before the fill, so
    // the footer can be compared with the same moment. The list goes in by address; the callers
    // keep it in a variable that lives as long as the report.
    static std::unique_ptr<TqrReceipt> Prepared(TTournament &ATournament, const TPlayerList &APlayers)
    {
        auto report = std::make_unique<TqrReceipt>(&ATournament);
        report->PrintTime = QDateTime(QDate(2026, 12, 16), QTime(14, 5, 9));
        report->Init(&APlayers);
        report->Prepare();
        return report;
    }

    static TReceiptSample *Sample;
};

TReceiptSample *Receipt::Sample = nullptr;

// Each field is checked twice: as the item the report recorded, with its position, font and
// alignment, and as the text that reaches a device when the page is played. The second check
// catches an item that is recorded well but drawn elsewhere.
TEST_F(Receipt, TheBandAndItsFieldsStandAtTheirPlaces)
{
    // The first player has to have a country, since its name is one of the fields looked up below.
    ASSERT_EQ(Sample->Players.Count(), 4);
    TPlayer *p = Sample->Players.Items(0);
    ASSERT_NE(p->Country, nullptr);
    TPlayerList one;
    one.Add(p);
    const auto report = Prepared(Sample->Tournament, one);
    const TReportPrinter &printer = report->Printer();
    ASSERT_EQ(printer.PageCount(), 1);
    EXPECT_EQ(printer.Orientation, QPageLayout::Portrait);
    EXPECT_EQ(report->MarginLeft, 12.7);
    EXPECT_EQ(report->MarginTop, 12.7);
    EXPECT_EQ(report->MarginRight, 12.7);
    EXPECT_EQ(report->MarginBottom, 12.7);
    EXPECT_EQ(report->ReportTitle, QStringLiteral("FXNetwork test"));
    // Tenths of a millimetre, as are the items' positions: the band is 44.7 mm high.
    EXPECT_EQ(report->DetailBand1->Height, 447);

    // LinePitch gives tenths of a millimetre too, while the table below is in millimetres. The
    // second extra item and its fee stand one pitch below the first.
    const double pitch = TReportMemo::LinePitch(report->Font) / 10;
    const TTournament &t = Sample->Tournament;
    const Currency entryFee = t.CalculateEntryFee(p->Entries);
    struct TField {
        QString Text;
        double Left, Top; // millimetres from the band's corner
        int PointSize;
        bool Bold;
        bool RightAligned;
        double Right; // the box's right edge of a right-aligned field
    };
    // The amount here is the plain total fee, which fits because this player has no discount.
    // Three dinner tickets for 37.50 and one parking for 4 fill two lines, with the fees at 81.5
    // mm beside the names at 18.0 mm.
    const TField fields[] = {
        {QStringLiteral("Receipt"), 18.0, 0.0, 16, true, false, 0},
        {FormatCurrencyAmount(p->TotalFee()), 154.5, 1.1, 16, true, true, 183.1},
        {t.TournamentInformation->TournamentName, 18.0, 8.5, 8, false, false, 0},
        {ReceiptEventsLine(*p), 18.0, 12.7, 8, false, false, 0},
        {FormatCurrencyAmount(entryFee), 81.5, 12.7, 8, false, false, 0},
        {p->FormatName(), 113.2, 12.7, 8, true, false, 0},
        {QStringLiteral("Dinner tickets (3)"), 18.0, 16.9, 8, false, false, 0},
        {FormatCurrencyAmount(Money(37.50)), 81.5, 16.9, 8, false, false, 0},
        {QStringLiteral("Parking (1)"), 18.0, 16.9 + pitch, 8, false, false, 0},
        {FormatCurrencyAmount(Money(4)), 81.5, 16.9 + pitch, 8, false, false, 0},
        {QStringLiteral("Dorpsstraat 12"), 113.2, 16.9, 8, false, false, 0},
        {QStringLiteral("2011 AB Haarlem"), 113.2, 21.2, 8, false, false, 0},
        {p->Country->Name, 113.2, 25.4, 8, false, false, 0},
        {QStringLiteral("FXNetwork test"), 153.7, 36.0, 8, false, true, 184.4},
        {FooterDateTimeText(report->PrintTime), 3.2, 39.2, 8, false, false, 0},
        {t.ClubName, 64.6, 39.2, 8, false, false, 0},
        {t.Website, 163.0, 39.2, 8, false, true, 184.4},
    };

    // The page as drawn, on a device of tenths of a millimetre.
    TRecordingDevice page(qRound(printer.PageWidthMM() * 10), qRound(printer.PageHeightMM() * 10));
    {
        // The inner block ends the painter before the recorded page is read.
        QPainter painter(&page);
        printer.PlayPage(painter, 1, TRecordingDevice::Dpi);
    }
    for (const TField &f : fields) {
        SCOPED_TRACE(f.Text.toStdString());
        ASSERT_FALSE(f.Text.isEmpty());
        const TReportTextItem *item = FindItem(printer, f.Text);
        ASSERT_NE(item, nullptr);
        // Both margins are 12.7 mm, so 127 tenths come before every position. The title at 18.0 mm
        // is expected at 127 + 180 = 307.
        EXPECT_NEAR(item->X, 127 + f.Left * 10, 0.01);
        EXPECT_NEAR(item->Y, 127 + f.Top * 10, 0.01);
        EXPECT_EQ(item->Font.family(), ReportFaceFamily(TReportFace::DejaVuSans));
        EXPECT_EQ(item->Font.pointSize(), f.PointSize);
        EXPECT_EQ(item->Font.bold(), f.Bold);
        EXPECT_EQ(item->Alignment == Qt::AlignRight, f.RightAligned);
        const TRecordedText *drawn = page.Find(f.Text);
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->Bold, f.Bold);
        // The baseline lies within the line below the field's top.
        EXPECT_GT(drawn->Baseline.y(), item->Y);
        // A point is 254/72 tenths of a millimetre, so 8 points are about 28.2 and the limit, with
        // a fifth added for the line's height, is about 33.9 below the field's top.
        EXPECT_LT(drawn->Baseline.y(), item->Y + f.PointSize * 254.0 / 72.0 * 1.2);
        if (f.RightAligned) {
            // The device records where a text begins, so the right edge is that point plus the
            // text's width, measured with the same device's metrics. A difference below 1 mm is
            // accepted; left-aligned texts get 0.3 mm.
            const double right = 127 + f.Right * 10;
            QFont font = item->Font;
            const double width = QFontMetricsF(font, &page).horizontalAdvance(f.Text);
            EXPECT_NEAR(drawn->Baseline.x() + width, right, 10);
        } else {
            EXPECT_NEAR(drawn->Baseline.x(), item->X, 3);
        }
    }
    // A line along the band's bottom edge, the width of the page's body.
    bool bottomLine = false;
    // The line is sought at 127 + 447 = 574, from the left margin at 127 to 2100 - 127 = 1973 on a
    // page 210 mm wide. Taking the smaller and larger x lets the line be drawn in either
    // direction.
    for (const QLineF &line : page.Engine().Lines)
        bottomLine |= std::abs(line.y1() - 574) < 2 && std::abs(line.y2() - 574) < 2 &&
                      std::abs(std::min(line.x1(), line.x2()) - 127) < 2 &&
                      std::abs(std::max(line.x1(), line.x2()) - 1973) < 2;
    EXPECT_TRUE(bottomLine);
}

TEST_F(Receipt, EdgeCasesOfTheFill)
{
    // Amount is what is asked of the player after the discount, EntryFee covers the entries alone.
    // Items and Fees are two columns of the same lines, so entry n of one belongs to entry n of
    // the other.
    struct TCase {
        const char *Name;
        std::function<void(TSmall &)> Build;
        Currency Amount;
        Currency EntryFee;
        QString Events;
        QStringList Items;
        QStringList Fees;
    };
    const TCase cases[] = {
        {"a discount above the total fee",
         [](TSmall &s) {
             // A fee of 20 less a discount of 30 gives -10: the amount goes below zero and isn't
             // cut off there. The discount is listed as a line of -30, while the entry fee stays
             // 20.
             s.Enter(s.singles, true);
             s.P->Discount = Money(30);
         },
         Money(-10),
         Money(20),
         QStringLiteral("Men's Singles "),
         {QStringLiteral("Discount")},
         {FormatCurrencyAmount(Money(-30))}},
        {"two entries, the second without matches",
         [](TSmall &s) {
             // An entry without a match is put in parentheses but charged all the same: 20 + 12.50
             // = 32.50. The events line ends in a space, which the expected text has to include.
             s.Enter(s.singles, true);
             s.Enter(s.doubles, false);
         },
         Money(32.50),
         Money(32.50),
         QStringLiteral("Men's Singles (Mixed Doubles) "),
         {},
         {}},
        {"quantity 0 and an empty text",
         [](TSmall &s) {
             // Zero times 2.50 charges nothing, and what charges nothing gets no line.
             s.Answer(s.Question(efQuantity, 2.50, QStringLiteral("Dinner")), 0);
             s.Answer(s.Question(efText, 0, QStringLiteral("Shirt")), 0, QString());
         },
         Money(0),
         Money(0),
         QString(),
         {},
         {}},
        {"quantity 3 at 2.50",
         [](TSmall &s) { s.Answer(s.Question(efQuantity, 2.50, QStringLiteral("Dinner")), 3); },
         Money(7.50),
         Money(0),
         QString(),
         {QStringLiteral("Dinner (3)")},
         {QStringLiteral("£7.50")}},
        {"listed as charged: a text charges nothing, yes once, a negative quantity takes off",
         [](TSmall &s) {
             // The entry charges 20. The text answer adds nothing in spite of its fee of 3, the
             // yes counts once although its quantity is 2, and -2 times 1.25 takes off 2.50. Type
             // 7 adds nothing either, so the amount is 20 + 4 - 2.50 = 21.50.
             s.Enter(s.singles, true);
             s.Answer(s.Question(efText, 3, QStringLiteral("Shirt")), 0, QStringLiteral("XL"));
             s.Answer(s.Question(efYesNo, 4, QStringLiteral("Parking")), 2);
             s.Answer(s.Question(efQuantity, 1.25, QStringLiteral("Voucher")), -2);
             s.Answer(s.Question(7, 9, QStringLiteral("Other")), 5);
         },
         Money(21.50),
         Money(20),
         QStringLiteral("Men's Singles "),
         {QStringLiteral("Parking (1)"), QStringLiteral("Voucher (-2)")},
         {QStringLiteral("£4.00"), FormatCurrencyAmount(Money(-2.50))}},
        {"a player without entries", [](TSmall &) {}, Money(0), Money(0), QString(), {}, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a tournament of its own, so no answer or discount carries over to the
        // next.
        TSmall s;
        c.Build(s);
        TPlayerList one;
        one.Add(s.P);
        const auto report = Prepared(s.T, one);
        EXPECT_EQ(report->lblAmount->Caption, FormatCurrencyAmount(c.Amount));
        EXPECT_EQ(report->lblEntryFee->Caption, FormatCurrencyAmount(c.EntryFee));
        EXPECT_EQ(report->lblEvents->Caption, c.Events);
        EXPECT_EQ(report->lblExtraItems->Lines, c.Items);
        EXPECT_EQ(report->lblExtraItemsFee->Lines, c.Fees);
        // What is listed is what is charged.
        Currency listed = s.T.CalculateEntryFee(s.P->Entries);
        // The discount isn't among these charges. That is why the sum is compared with the total
        // fee first, and the discount is taken off only in the check after it.
        for (const TEntryFormCharge &charge : EntryFormCharges(s.P->PlayerEntryFormItems))
            listed += charge.Amount;
        EXPECT_EQ(listed, s.P->TotalFee());
        EXPECT_EQ(s.P->TotalFee() - s.P->Discount, c.Amount);
        EXPECT_EQ(CountItems(report->Printer(), QStringLiteral("Receipt")), 1);
    }
}

// The null comes after a real player on purpose: a field that isn't emptied for it would still
// show the first player's text. The entry fee is the one amount expected to stay, here 20.
TEST_F(Receipt, ANullPlayerPrintsAnEmptyBandThatKeepsTheEntryFee)
{
    TSmall s;
    s.Enter(s.singles, true);
    s.Answer(s.Question(efQuantity, 2.50, QStringLiteral("Dinner")), 1);
    TPlayerList list;
    list.Add(s.P);
    list.Add(nullptr);
    const auto report = Prepared(s.T, list);
    const TReportPrinter &printer = report->Printer();
    EXPECT_EQ(CountItems(printer, QStringLiteral("Receipt")), 2);
    // The second band: every field at its place 44.7 mm lower, empty but
    // for the entry fee, the title and the bottom row.
    std::map<std::pair<int, int>, QString> second;
    // One item line fits in the first band without growing it, so whatever stands at 574 or lower
    // belongs to the second band. The rounded position is the key, which lets a field be looked up
    // by place even when its text is empty.
    for (const TReportTextItem &item : printer.TextItems())
        if (item.Y >= 127 + 447)
            second[{qRound(item.X), qRound(item.Y)}] = item.Text;
    const int top = 127 + 447;
    EXPECT_EQ(second[std::make_pair(127 + 180, top)], QStringLiteral("Receipt"));
    EXPECT_EQ(second[std::make_pair(127 + 815, top + 127)], FormatCurrencyAmount(Money(20)));
    // In order: the amount, the tournament's name, the events, the player's name, two address
    // lines and the country. The offsets are those of the first band in tenths of a millimetre.
    for (const auto &at : {std::make_pair(127 + 1545, top + 11), std::make_pair(127 + 180, top + 85),
                           std::make_pair(127 + 180, top + 127), std::make_pair(127 + 1132, top + 127),
                           std::make_pair(127 + 1132, top + 169), std::make_pair(127 + 1132, top + 212),
                           std::make_pair(127 + 1132, top + 254)}) {
        // Reading a missing key from the map would add an empty text and look like an emptied
        // field, so the field's presence is asserted first.
        ASSERT_TRUE(second.count(at)) << at.first << "," << at.second;
        EXPECT_TRUE(second[at].trimmed().isEmpty()) << second[at].toStdString();
    }
    // Once in the whole report, so the first player's items aren't repeated in the empty band.
    EXPECT_EQ(CountItems(printer, QStringLiteral("Dinner (1)")), 1);
    EXPECT_EQ(second[std::make_pair(127 + 32, top + 392)], FooterDateTimeText(report->PrintTime));
}

TEST_F(Receipt, ManyItemsGrowTheBandSoThatNoLineIsLost)
{
    TSmall s;
    // Nine questions at a fee of 1, answered with the quantities 1 to 9, give each line a text and
    // an amount of its own and the sum 45.
    const int count = 9;
    for (int i = 1; i <= count; ++i)
        s.Answer(s.Question(efQuantity, 1, QStringLiteral("Item %1").arg(i)), i);
    TPlayerList list;
    list.Add(s.P);
    list.Add(s.Opponent);
    const auto report = Prepared(s.T, list);
    const TReportPrinter &printer = report->Printer();
    const double pitch = TReportMemo::LinePitch(report->Font);
    // The band has to grow by the height of nine lines less the height already kept for the items.
    // Were that not above zero, the checks below would say nothing about growing, so it is
    // asserted.
    const double grow = pitch * count - TqrReceipt::ExtraItemsHeight;
    ASSERT_GT(grow, 0);
    Currency sum;
    for (int i = 1; i <= count; ++i) {
        const TReportTextItem *line = FindItem(printer, QStringLiteral("Item %1 (%2)").arg(i).arg(i));
        ASSERT_NE(line, nullptr) << i;
        // The first line keeps its usual place at 16.9 mm in the band, and each further line
        // stands exactly one pitch lower.
        EXPECT_NEAR(line->Y, 127 + 169 + (i - 1) * pitch, 0.01);
        sum += Money(i);
    }
    // No single line charges as much as the sum, so this text can only be the amount at the top,
    // which is the one set in 16 points.
    EXPECT_EQ(FindItem(printer, FormatCurrencyAmount(sum))->Font.pointSize(), 16);
    // The bottom row moved down with the items; the next band starts below.
    const TReportTextItem *app = FindItem(printer, QStringLiteral("FXNetwork test"));
    ASSERT_NE(app, nullptr);
    EXPECT_NEAR(app->Y, 127 + 360 + grow, 0.01);
    const TReportTextItem *club = FindItem(printer, FooterDateTimeText(report->PrintTime));
    ASSERT_NE(club, nullptr);
    EXPECT_NEAR(club->Y, 127 + 392 + grow, 0.01);
    // The search starts behind the first band's title; comparing it with the first find proves
    // that a second band was printed.
    const TReportTextItem *next = FindItem(printer, QStringLiteral("Receipt"), 1);
    const TReportTextItem *first = FindItem(printer, QStringLiteral("Receipt"));
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, first);
    EXPECT_NEAR(next->Y, 127 + 447 + grow, 0.01);
    // The second player's band has the height of its own items.
    EXPECT_EQ(report->DetailBand1->Height, TqrReceipt::DetailHeight);
}

// A report can be prepared again, for instance for a preview and then for paper, without a new
// Init. The second pass has to replace the items of the first: three titles again, not six.
TEST_F(Receipt, EachPassStartsAgainAtTheFirstPlayerAndAnEmptyListPrintsNoBand)
{
    TPlayerList players;
    for (int i = 0; i < 3; ++i)
        players.Add(Sample->Players.Items(i));
    TqrReceipt report(&Sample->Tournament);
    report.Init(&players);
    report.Prepare();
    const size_t items = report.Printer().TextItems().size();
    EXPECT_EQ(CountItems(report.Printer(), QStringLiteral("Receipt")), 3);
    report.Prepare();
    EXPECT_EQ(report.Printer().TextItems().size(), items);
    EXPECT_EQ(CountItems(report.Printer(), QStringLiteral("Receipt")), 3);

    TPlayerList none;
    TqrReceipt empty(&Sample->Tournament);
    // An empty list isn't an error: the report has nothing on it at all, not even the title or the
    // footer row.
    empty.Init(&none);
    empty.Prepare();
    EXPECT_EQ(CountItems(empty.Printer(), QStringLiteral("Receipt")), 0);
    EXPECT_TRUE(empty.Printer().TextItems().empty());
}

// The words pdftotext finds, with their boxes in millimetres.
struct TPdfWord {
    QString Text;
    double Left, Top;
};

// Runs pdftotext with its bounding-box option and reads the words from what it writes to standard
// output. Only a word's left and top edges and its text are captured; the right and bottom edges
// are matched just to reach the text.
std::vector<TPdfWord> PdfWords(const QString &AFileName)
{
    const QString html =
        RunPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), AFileName, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re"));
    std::vector<TPdfWord> words;
    // A point is 1/72 inch, so a word at 72 points stands 25.4 mm from the page's edge.
    constexpr double mmPerPoint = 25.4 / 72;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(3);
        // The tool's output is markup, in which an ampersand arrives escaped.
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.push_back({text, m.captured(1).toDouble() * mmPerPoint, m.captured(2).toDouble() * mmPerPoint});
    }
    return words;
}

// "£41.50", "-£5.00", "(£5.00)" as money.
Currency PdfMoney(const QString &AText)
{
    // An amount in parentheses is negative, so "(£5.00)" starts with a minus and ends as "-5.00";
    // "-£5.00" brings its own. Dropping everything but digits, point and minus also drops a comma,
    // which suits English amounts, where it groups the thousands.
    QString plain = AText.startsWith(u'(') && AText.endsWith(u')') ? QStringLiteral("-") : QString();
    for (const QChar c : AText)
        if (c.isDigit() || c == u'.' || c == u'-')
            plain += c;
    Currency value;
    // A text that isn't money fails the test here, and the caller goes on with the value as it is.
    EXPECT_TRUE(Currency::TryParse(plain, value)) << AText.toStdString();
    return value;
}

// The CSV file as Python's csv module reads it: its rows of fields.
std::vector<QStringList> CsvRowsAsPythonReadsThem(const QString &AFileName)
{
    // No rows come back when Python is missing, the same as for an empty file, so the caller
    // checks for Python before it relies on them.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return {};
    QProcess process;
    // Each row is printed as a JSON array on a line of its own. JSON escapes line breaks inside a
    // field, so splitting the output at line ends can't cut a row in two.
    process.start(python, {QStringLiteral("-c"),
                           QStringLiteral("import csv, json, sys\n"
                                          "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                          "    for row in csv.reader(f):\n"
                                          "        print(json.dumps(row))\n"),
                           AFileName});
    // The function returns a value, so a fatal assertion can't be used; the failure is added by
    // hand and no rows are returned.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "python3 could not read the file: " << process.readAllStandardError().toStdString();
        return {};
    }
    std::vector<QStringList> rows;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        // The output ends in a line break, which leaves an empty piece after the last row.
        if (line.trimmed().isEmpty())
            continue;
        QStringList fields;
        for (const QJsonValue &field : QJsonDocument::fromJson(line).array())
            fields << field.toString();
        rows.push_back(fields);
    }
    return rows;
}

// Under German, Dutch, American and the C locale the paper shows each
// amount in the locale's currency format; the exports write the amounts
// themselves, alike: the CSV that Python's csv module reads holds each
// amount as a number ("21.50", no sign, no decimal comma), and the text,
// HTML and RTF exports and the workbook's cells hold the same.
TEST_F(Receipt, TheExportsWriteTheAmountsTheSameUnderEveryLocale)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "python3 is missing";
    // The amounts a receipt of the sample charges, as the files write them.
    QStringList expected;
    // Collects per player the amount charged, the entry fee, each item's charge and, where there
    // is one, the discount as a negative amount. Equal amounts stay in the list as often as they
    // are printed.
    for (int i = 0; i < Sample->Players.Count(); ++i) {
        const TPlayer *p = Sample->Players.Items(i);
        expected << TReportAmount{p->TotalFee() - p->Discount}.FileText();
        expected << TReportAmount{Sample->Tournament.CalculateEntryFee(p->Entries)}.FileText();
        for (const TEntryFormCharge &charge : EntryFormCharges(p->PlayerEntryFormItems))
            expected << TReportAmount{charge.Amount}.FileText();
        if (p->Discount != Currency())
            expected << TReportAmount{Currency() - p->Discount}.FileText();
    }
    // Makes sure the sample still has its discount of 5, without which no negative amount would be
    // tested.
    ASSERT_TRUE(expected.contains(QStringLiteral("-5.00")));
    // The files hold the amounts in the order of the layout, so both lists are sorted before they
    // are compared.
    expected.sort();
    std::map<std::string, QStringList> fields;
    const struct {
        const char *Name;
        QLocale Locale;
    } locales[] = {{"C", QLocale::c()},
                   {"de_DE", QLocale(QLocale::German, QLocale::Germany)},
                   {"nl_NL", QLocale(QLocale::Dutch, QLocale::Netherlands)},
                   {"en_US", QLocale(QLocale::English, QLocale::UnitedStates)}};
    for (const auto &l : locales) {
        SCOPED_TRACE(l.Name);
        // Only the preparing runs under the case's locale. The default goes back at once, before
        // the exports and before an assertion that could leave the test early.
        QLocale::setDefault(l.Locale);
        const auto report = Prepared(Sample->Tournament, Sample->Players);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        const TReportPrinter &printer = report->Printer();
        // The paper follows the locale: the euro's sign beside the amount.
        if (l.Locale.language() == QLocale::German || l.Locale.language() == QLocale::Dutch) {
            const auto &items = printer.TextItems();
            // A single item has to hold both the euro sign and a comma. This shows that the locale
            // did reach the paper, so the equal files below aren't equal merely because it was
            // ignored.
            EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const TReportTextItem &item) {
                return item.Text.contains(QChar(0x20AC)) && item.Text.contains(u',');
            }));
        }
        const QString csv = dir.filePath(QStringLiteral("%1.csv").arg(QString::fromLatin1(l.Name)));
        ExportCSV(printer, csv);
        QStringList amounts;
        for (const QStringList &row : CsvRowsAsPythonReadsThem(csv))
            for (const QString &field : row) {
                bool number = false;
                field.toDouble(&number);
                if (number && field.contains(u'.'))
                    amounts << field;
                EXPECT_FALSE(field.contains(QChar(0x20AC)) || field.contains(u'$')) << field.toStdString();
            }
        amounts.sort();
        // The whole lists are compared, so a missing amount, a doubled one and a stray decimal
        // number each fail.
        EXPECT_EQ(amounts.join(u' ').toStdString(), expected.join(u' ').toStdString());
        const QString text = ReportAsText(printer);
        const QString html = ReportAsHTML(printer);
        const QString rtf = ReportAsRTF(printer);
        // For these formats it is enough that each amount occurs. In HTML it has to fill its table
        // cell, which rules out a currency sign beside it.
        for (const QString &amount : expected) {
            EXPECT_TRUE(text.contains(amount)) << amount.toStdString();
            EXPECT_TRUE(html.contains(QStringLiteral("<td>") + amount + QStringLiteral("</td>")))
                << amount.toStdString();
            EXPECT_TRUE(rtf.contains(amount)) << amount.toStdString();
        }
        const QString workbook = dir.filePath(QStringLiteral("%1.xlsx").arg(QString::fromLatin1(l.Name)));
        ExportXLSX(printer, workbook);
        QFile in(workbook);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const TWorkbookNumbers numbers = WorkbookNumbers(in.readAll());
        QStringList cells;
        // Only the first sheet's cells count. A cell holds a number, not a text, so it is written
        // with two decimals to match: 21.5 becomes "21.50".
        for (const auto &[where, value] : numbers.Values)
            if (where.contains(QStringLiteral("sheet1.xml")))
                cells << QString::number(value, 'f', 2);
        for (const QString &amount : expected)
            EXPECT_TRUE(cells.contains(amount)) << amount.toStdString();
    }
}

TEST_F(Receipt, PdfOfTheSampleAddsUpToWhatIsCharged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto report = Prepared(Sample->Tournament, Sample->Players);
    const QString file = dir.filePath(QStringLiteral("receipt.pdf"));
    ExportPDF(report->Printer(), file);
    const auto info = PdfInfo(file);
    // Four bands of 44.7 mm below a margin of 12.7 mm end at 191.5 mm, well within one page.
    EXPECT_EQ(info.at(QStringLiteral("Pages")), QStringLiteral("1"));
    EXPECT_EQ(info.at(QStringLiteral("Title")), QStringLiteral("FXNetwork test"));
    const std::vector<TPdfWord> words = PdfWords(file);
    ASSERT_FALSE(words.empty());
    int itemLines = 0;
    for (int band = 0; band < Sample->Players.Count(); ++band) {
        SCOPED_TRACE(band);
        const TPlayer *p = Sample->Players.Items(band);
        // Holds because no player of the sample has enough items to grow a band; the second band
        // then starts at 57.4 mm.
        const double top = 12.7 + 44.7 * band;
        // Left and right are measured from the page's edge, top and bottom from the band's top.
        // The half millimetre above allows for a word's box that begins slightly higher than its
        // field.
        auto in = [&](const TPdfWord &w, double ALeft, double ARight, double ATop, double ABottom) {
            return w.Left >= ALeft && w.Left < ARight && w.Top >= top + ATop - 0.5 && w.Top < top + ABottom;
        };
        int titles = 0;
        std::vector<Currency> amounts, entryFees, fees;
        QStringList names;
        for (const TPdfWord &w : words) {
            if (in(w, 12.7 + 17, 12.7 + 40, 0, 8) && w.Text == QStringLiteral("Receipt"))
                ++titles;
            if (in(w, 12.7 + 120, 200, 0, 8))
                amounts.push_back(PdfMoney(w.Text));
            // The entry fee and the item fees share a column and differ only in height: the entry
            // fee stands at 12.7 mm, the first item fee at 16.9 mm, and the windows part between
            // them.
            if (in(w, 12.7 + 81, 12.7 + 100, 12.7, 16.5))
                entryFees.push_back(PdfMoney(w.Text));
            if (in(w, 12.7 + 81, 12.7 + 100, 16.5, 36))
                fees.push_back(PdfMoney(w.Text));
            if (in(w, 12.7 + 113, 200, 12.7, 16.5))
                names << w.Text;
        }
        EXPECT_EQ(titles, 1);
        // One word each is asserted before the first is read below; none or two would mean that a
        // window misses its field or catches another.
        ASSERT_EQ(amounts.size(), 1u);
        ASSERT_EQ(entryFees.size(), 1u);
        EXPECT_EQ(names.join(u' '), p->FormatName());
        // The discount line stands in the fees' column with its minus, so adding up the column
        // takes the discount off as well.
        Currency listed = entryFees[0];
        for (const Currency fee : fees)
            listed += fee;
        // The entry fee, the item fees and the discount line add up to the
        // amount charged: the total fee less the discount.
        EXPECT_EQ(amounts[0], listed);
        EXPECT_EQ(amounts[0], p->TotalFee() - p->Discount);
        const bool discount = p->Discount != Currency();
        // One fee per charge and one for the discount: a charge without a line, or a line too
        // many, shows here even if the sum happened to fit.
        EXPECT_EQ(static_cast<int>(fees.size()),
                  static_cast<int>(EntryFormCharges(p->PlayerEntryFormItems).size()) + (discount ? 1 : 0));
        int discountLines = 0;
        for (const TPdfWord &w : words)
            if (in(w, 12.7 + 17, 12.7 + 81, 16.5, 36) && w.Text == QStringLiteral("Discount"))
                ++discountLines;
        EXPECT_EQ(discountLines, discount ? 1 : 0);
        // Over the four players this gives 2 + 1 + 2 + 0 = 5 lines.
        itemLines += static_cast<int>(fees.size());
    }
    // Three tickets and parking, the discount, a ticket and parking,
    // nothing.
    EXPECT_EQ(itemLines, 5);
    // Ties the count to the second player, whose only line is the discount of 5.
    EXPECT_EQ(Sample->Players.Items(1)->Discount, Money(5));
}

} // namespace
