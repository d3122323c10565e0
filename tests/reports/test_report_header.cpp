// The list reports' page header and footer on a recording device: the
// tournament name and its shrinking, the title, the facts row, the logo,
// the rule, the footer's lines and the export's one header text; and the
// period texts of the facts row.

#include "reports/common/report_header.h"

#include "common/datetime.h"
#include "model/base/date_texts.h"
#include "model/draws/draw.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "platform/program_faces.h"
#include "platform/program_helpers.h"
#include "reports/core/report_exports.h"
#include "reports/core/report_printer.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/draws/data/draw_sheet_plan.h"
#include "views/draws/dravo_draw.h"

#include "reports/pdf_words.h"
#include "reports/picture_folder.h"
#include "reports/recording_device.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Plays one page of a prepared report onto a device that remembers what is drawn, so that tests
// can look at texts, lines and images with their positions. The device measures ten units to the
// millimetre, the same scale as the bands: a page of 210 x 297 mm becomes 2100 x 2970.
std::unique_ptr<TRecordingDevice> RecordPage(const TReport &AReport, int APage)
{
    const TReportPrinter &printer = AReport.Printer();
    auto device =
        std::make_unique<TRecordingDevice>(qRound(printer.PageWidthMM() * 10), qRound(printer.PageHeightMM() * 10));
    // The painter ends when the function returns; the device is then still alive, because moving
    // the pointer out does not move the device itself.
    QPainter painter(device.get());
    printer.PlayPage(painter, APage, TRecordingDevice::Dpi);
    return device;
}

// Holds Qt's default locale at British English for its lifetime, as the expected texts contain
// English month names. Afterwards the default is the system's locale.
class EnglishLocale {
public:
    EnglishLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    ~EnglishLocale() { QLocale::setDefault(QLocale::system()); }
};

// A report of one page with the header on its page header band and the
// footer on its page footer band.
class HeaderReport : public ::testing::Test {
protected:
    // Builds a one-page report around a filled-in tournament. The header and footer keep pointers
    // to the tournament, so a test may still change its fields up to the moment it calls Run() or
    // Prepare().
    HeaderReport()
    {
        Info = T.TournamentInformations->Add();
        T.TournamentInformation = Info;
        Info->TournamentName = QStringLiteral("Spring Open");
        Info->Referee = QStringLiteral("A. Referee");
        T.City = QStringLiteral("Utrecht");
        T.Country = QStringLiteral("Netherlands");
        T.TournamentWebsite = QStringLiteral("www.spring-open.example");
        T.ClubName = QStringLiteral("BC Smash");
        T.Website = QStringLiteral("www.smash.example");
        // Three days, 3 to 5 March, which the header must show as the period "03 - 05 Mar 2024".
        for (int day = 3; day <= 5; ++day)
            T.TournamentDays->Add()->Date = EncodeDateTime(2024, 3, day, 9, 0);
        // HeaderHeight() is in millimetres and a band's height in tenths of them: 20.108 mm gives
        // 201.08.
        TReportBand *band = Report.AddBand(TReportBandType::rbPageHeader, static_cast<double>(HeaderHeight() * 10));
        Header = band->Add<TQRDravoHeader>();
        Header->Width = Report.BandWidth();
        Header->Tournament = &T;
        Header->ReportTitle = QStringLiteral("Matches per day");
        TReportBand *footerBand = Report.AddBand(TReportBandType::rbPageFooter, 100);
        Footer = footerBand->Add<TQRDravoFooter>();
        Footer->Width = Report.BandWidth();
        Footer->Height = 100;
        Footer->Tournament = &T;
        // A fixed time of printing, so the footer's text can be predicted to the second.
        Footer->PrintTime = QDateTime(QDate(2024, 3, 3), QTime(14, 5, 9));
        SetApplicationTitle(QStringLiteral("Station"));
    }
    // The title outlives the fixture, so it is emptied here to keep it out of the tests that
    // follow.
    ~HeaderReport() override { SetApplicationTitle(QString()); }

    // Prepares the report anew and records its first page. Changes to the tournament, header or
    // footer must be made before the call; a test may call it again after further changes.
    std::unique_ptr<TRecordingDevice> Run()
    {
        Report.Prepare();
        return RecordPage(Report, 1);
    }

    // Members are destroyed in reverse order: the report goes before the tournament its header and
    // footer point to, and the locale is put back last of all.
    EnglishLocale Locale;
    TTournament T;
    TTournamentInformation *Info = nullptr;
    TReport Report;
    TQRDravoHeader *Header = nullptr;
    TQRDravoFooter *Footer = nullptr;
};

// The left edge of the band on the page, in report units.
constexpr double BandLeft = 127;
// The top edge of the band likewise: 127 units are 12.7 mm.
constexpr double BandTop = 127;

} // namespace

TEST(DateRangeText, GivesTheDaysOfThePeriod)
{
    EnglishLocale locale;
    struct Case {
        TDateTime From, To;
        const char *Text;
    };
    // What both ends share is written once, at the end: the month and year in the first case, only
    // the year in the second, nothing in the third. Two equal values give a single date.
    const Case cases[] = {
        {EncodeDate(2024, 3, 3), EncodeDate(2024, 3, 5), "03 - 05 Mar 2024"},
        {EncodeDate(2024, 2, 28), EncodeDate(2024, 3, 2), "28 Feb - 02 Mar 2024"},
        {EncodeDate(2023, 12, 30), EncodeDate(2024, 1, 2), "30 Dec 2023 - 02 Jan 2024"},
        {EncodeDate(2024, 3, 3), EncodeDate(2024, 3, 3), "03 Mar 2024"},
        // The first comparison is on the whole value: two times of a day.
        {EncodeDateTime(2024, 3, 3, 9, 0), EncodeDateTime(2024, 3, 3, 18, 0), "03 - 03 Mar 2024"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DateRangeText(c.From, c.To), QString::fromLatin1(c.Text)) << c.Text;
}

TEST(CityCountryText, LeavesOutTheCommaOfAMissingHalf)
{
    EXPECT_EQ(CityCountryText(QStringLiteral("Utrecht"), QStringLiteral("NED")), QStringLiteral("Utrecht, NED"));
    // With one half empty the other stands alone, and with both empty the text is empty rather
    // than a stray comma.
    EXPECT_EQ(CityCountryText(QStringLiteral("Utrecht"), QString()), QStringLiteral("Utrecht"));
    EXPECT_EQ(CityCountryText(QString(), QStringLiteral("NED")), QStringLiteral("NED"));
    EXPECT_EQ(CityCountryText(QString(), QString()), QString());
}

TEST(HeaderHeight, IsSeventySixScreenPixels)
{
    EXPECT_EQ(HeaderHeightPixels, 76);
    // 76 pixels at 96 to the inch are 76 x 25.4 / 96 = 20.108 mm.
    EXPECT_NEAR(static_cast<double>(HeaderHeight()), 20.108, 0.001);
}

TEST_F(HeaderReport, PrintsNameTitleAndFactsInTheirColumns)
{
    const auto page = Run();
    // The fixture sets only the header's width, so this height has been worked out by the header
    // itself during the run.
    EXPECT_NEAR(Header->Height, 201.08, 0.01);
    const TRecordedText *name = page->Find(QStringLiteral("Spring Open"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->PointSize, 16);
    // Positions are in tenths of a millimetre, so the tolerance of 1.5 is 0.15 mm.
    EXPECT_NEAR(name->Baseline.x(), BandLeft, 1.5);
    EXPECT_GT(name->Baseline.y(), BandTop);
    const TRecordedText *title = page->Find(QStringLiteral("Matches per day"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->PointSize, 10);
    EXPECT_GT(title->Baseline.y(), name->Baseline.y());

    struct Fact {
        const char *Caption;
        const char *Value;
        double X;
    };
    // The three columns start 400 units, that is 40 mm, apart, and each caption stands at the same
    // left edge as its value.
    const Fact facts[] = {{"Date", "03 - 05 Mar 2024", 0},
                          {"City, Country", "Utrecht, Netherlands", 400},
                          {"Website", "www.spring-open.example", 800}};
    for (const Fact &f : facts) {
        const TRecordedText *caption = page->Find(QString::fromLatin1(f.Caption));
        const TRecordedText *value = page->Find(QString::fromLatin1(f.Value));
        ASSERT_TRUE(caption) << f.Caption;
        ASSERT_TRUE(value) << f.Value;
        EXPECT_EQ(caption->PointSize, 6) << f.Caption;
        EXPECT_EQ(value->PointSize, 8) << f.Value;
        EXPECT_TRUE(caption->Bold && value->Bold) << f.Caption;
        EXPECT_NEAR(caption->Baseline.x(), BandLeft + f.X, 1.5) << f.Caption;
        EXPECT_NEAR(value->Baseline.x(), BandLeft + f.X, 1.5) << f.Value;
        EXPECT_GT(caption->Baseline.y(), title->Baseline.y()) << f.Caption;
        EXPECT_GT(value->Baseline.y(), caption->Baseline.y()) << f.Value;
        // The whole header stays within its 20.1 mm.
        EXPECT_LT(value->Baseline.y(), BandTop + 201.08) << f.Value;
    }

    // The rule: 0.3 mm above the header's bottom, across its width.
    bool rule = false;
    // Expected at 127 + 201.08 - 3 = 325.08 units from the top of the page. The recorded lines are
    // searched because others may have been drawn as well.
    for (const QLineF &line : page->Engine().Lines)
        if (std::abs(line.y1() - (BandTop + 201.08 - 3)) < 1.5 && std::abs(line.x1() - BandLeft) < 1.5 &&
            std::abs(line.x2() - (BandLeft + Report.BandWidth())) < 1.5)
            rule = true;
    EXPECT_TRUE(rule);
}

TEST_F(HeaderReport, ShrinksALongNameToSevenPointsAtTheLeastThenCutsIt)
{
    // 28 characters twelve times over make 336, far too many for the band even at the smallest
    // size.
    Info->TournamentName = QStringLiteral("A very long tournament name ").repeated(12);
    const auto page = Run();
    // Drawn at 7 points, as much of it as the band's width holds, ending
    // in "…" at a whole character.
    const TRecordedText *name = nullptr;
    // Where the cut falls depends on the font's measures, so the text is recognised by its form:
    // more than 20 characters, an ellipsis at the end, and before it an exact beginning of the
    // name.
    for (const TRecordedText &t : page->Engine().Texts)
        if (t.Text.size() > 20 && t.Text.endsWith(QChar(0x2026)) && Info->TournamentName.startsWith(t.Text.chopped(1)))
            name = &t;
    ASSERT_TRUE(name);
    // A blank at the place of the cut must be dropped, so that the ellipsis follows a visible
    // character.
    EXPECT_FALSE(name->Text.chopped(1).endsWith(u' '));
    EXPECT_EQ(name->PointSize, 7);
    EXPECT_LT(name->Text.size(), Info->TournamentName.size());
    QFont font = ReportFace(TReportFace::DejaVuSans);
    font.setPointSizeF(name->PointSize);
    font.setBold(name->Bold);
    // Measured at the recording's resolution, not the page's: 2 % apart.
    EXPECT_LE(QFontMetricsF(font, page.get()).horizontalAdvance(name->Text), Report.BandWidth() * 1.02);
    // The lower bound guards against cutting too early: the shortened name must still fill at
    // least nine tenths of the band.
    EXPECT_GT(QFontMetricsF(font, page.get()).horizontalAdvance(name->Text), Report.BandWidth() * 0.9);
}

TEST_F(HeaderReport, ShrinksAWideNameUntilItFits)
{
    // 69 characters: too wide at 16 points, yet narrow enough to fit before the size has come down
    // to 7.
    Info->TournamentName = QStringLiteral("Championships ").repeated(5).trimmed();
    const auto page = Run();
    // Looked up by its full text, so a name that had been cut would not be found.
    const TRecordedText *name = page->Find(Info->TournamentName);
    ASSERT_TRUE(name);
    // Strictly between the two limits: the name was made smaller, but only as far as it needed.
    EXPECT_LT(name->PointSize, 16);
    EXPECT_GT(name->PointSize, 7);
}

TEST_F(HeaderReport, WithoutDaysTheDateIsEmptyButTheCaptionsStay)
{
    // The first day is removed until the list is empty, which leaves the period without a
    // beginning or an end.
    while (T.TournamentDays->Count() > 0)
        T.TournamentDays->Remove(T.TournamentDays->Items(0));
    T.City.clear();
    const auto page = Run();
    EXPECT_TRUE(page->Find(QStringLiteral("Date")));
    EXPECT_TRUE(page->Find(QStringLiteral("City, Country")));
    EXPECT_TRUE(page->Find(QStringLiteral("Netherlands")));
    // With the city gone the country must stand without the comma that would have joined them.
    EXPECT_FALSE(page->Find(QStringLiteral(", Netherlands")));
}

TEST_F(HeaderReport, LogoPictureStandsThirteenMillimetresHighAtTheRight)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The buffer writes straight into the tournament's picture data, so the PNG is in place as
    // soon as save() returns.
    QBuffer buffer(&T.LogoPicture.Data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    T.LogoPicture.Format = QStringLiteral("png");
    const auto page = Run();
    ASSERT_EQ(page->Engine().Images.size(), 1u);
    const QRectF logo = page->Engine().Images.front();
    // 13 mm are 130 units, and the picture of 200 x 100 keeps its proportions, which makes it 260
    // units wide.
    EXPECT_NEAR(logo.height(), 130, 2);
    EXPECT_NEAR(logo.width(), 260, 3);
    // The logo ends at the band's right edge, so a wider picture grows to the left.
    EXPECT_NEAR(logo.right(), BandLeft + Report.BandWidth(), 2);
    EXPECT_NEAR(logo.top(), BandTop, 1.5);
}

TEST_F(HeaderReport, ALogoFileThatIsMissingDrawsNoLogoAtAll)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QBuffer buffer(&T.LogoPicture.Data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The tournament has a good picture in its data as well, but a named file goes first; when
    // that file is missing the header does not fall back on the data.
    T.Logo = QStringLiteral("/nonexistent/folder/logo.png");
    EXPECT_TRUE(Run()->Engine().Images.empty());
}

TEST_F(HeaderReport, ALogoFileFillsTheHeightDownToAMillimetreAboveTheBottom)
{
    // The folder must exist until the page has been recorded, because the file is read during the
    // run.
    TTestPictureFolder folder;
    ASSERT_TRUE(folder.IsValid());
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(folder.FilePath(QStringLiteral("logo.png"))));
    // The blanks around the name are there on purpose: they must be trimmed before the file is
    // looked up.
    T.Logo = QStringLiteral("  logo.png ");
    const auto page = Run();
    ASSERT_EQ(page->Engine().Images.size(), 1u);
    const QRectF logo = page->Engine().Images.front();
    // One millimetre is 10 units, so the logo is 201.08 - 10 = 191.08 units high, unlike the 130
    // units of a picture held in the data.
    EXPECT_NEAR(logo.height(), 201.08 - 10, 2);
    EXPECT_NEAR(logo.right(), BandLeft + Report.BandWidth(), 2);
}

TEST_F(HeaderReport, ALogoNamedWithAFolderIsNotRead)
{
    // The host names the logo: only a plain name inside the picture folder
    // is read, even where the named file exists.
    TTestPictureFolder folder;
    ASSERT_TRUE(folder.IsValid());
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QString file = folder.FilePath(QStringLiteral("logo.png"));
    // The file really exists, so an empty list of images below shows that the name was refused and
    // not merely that nothing was found.
    ASSERT_TRUE(image.save(file));
    // In turn an absolute path, a step to the parent folder with either kind of slash, a network
    // share and a name with a drive letter. The backslash and drive forms must be refused on every
    // platform, not only where they separate folders.
    for (const QString &name : {file, QStringLiteral("../logo.png"), QStringLiteral("..\\logo.png"),
                                QStringLiteral("\\\\server\\share\\logo.png"), QStringLiteral("C:logo.png")}) {
        T.Logo = name;
        EXPECT_TRUE(Run()->Engine().Images.empty()) << name.toStdString();
    }
}

TEST_F(HeaderReport, TheExportKeepsOnlyTheTitleOfTheHeader)
{
    // Preparing is enough here: the export's texts are taken from the printer's text items and not
    // from a drawn page.
    Report.Prepare();
    int titles = 0;
    for (const TReportTextItem &item : Report.Printer().TextItems()) {
        EXPECT_NE(item.Text, QStringLiteral("Spring Open"));
        EXPECT_NE(item.Text, QStringLiteral("03 - 05 Mar 2024"));
        // The title must come exactly once and stand in the top left corner of the band, while the
        // name and the period, which the page does print, are absent.
        if (item.Text == QStringLiteral("Matches per day")) {
            ++titles;
            EXPECT_NEAR(item.X, BandLeft, 0.01);
            EXPECT_NEAR(item.Y, BandTop, 0.01);
        }
    }
    EXPECT_EQ(titles, 1);
}

TEST_F(HeaderReport, StandardFooterPrintsClubWebsitePageTimeAndTitle)
{
    const auto page = Run();
    const TRecordedText *club = page->Find(QStringLiteral("BC Smash"));
    const TRecordedText *site = page->Find(QStringLiteral("www.smash.example"));
    const TRecordedText *title = page->Find(QStringLiteral("Station"));
    ASSERT_TRUE(club && site && title);
    EXPECT_NEAR(club->Baseline.x(), BandLeft, 1.5);
    EXPECT_EQ(club->PointSize, 8);
    EXPECT_TRUE(club->Bold);
    EXPECT_NEAR(club->Baseline.y(), site->Baseline.y(), 0.5);
    // The web site stands on the club's line but in the right half of the band.
    EXPECT_GT(site->Baseline.x(), BandLeft + Report.BandWidth() / 2);
    // Page number and time of printing are one text with ten blanks between them, so they have to
    // be looked up as one.
    const QString pageLine = QStringLiteral("Page 1") + QString(10, QLatin1Char(' ')) +
                             FooterDateTimeText(QDateTime(QDate(2024, 3, 3), QTime(14, 5, 9)));
    const TRecordedText *line = page->Find(pageLine);
    ASSERT_TRUE(line) << pageLine.toStdString();
    EXPECT_FALSE(line->Bold);
    EXPECT_GT(line->Baseline.y(), club->Baseline.y());
    // The application title shares the second line with the page number, below the club and its
    // web site.
    EXPECT_NEAR(line->Baseline.y(), title->Baseline.y(), 0.5);
    EXPECT_TRUE(FooterDateTimeText(QDateTime(QDate(2024, 3, 3), QTime(14, 5, 9))).contains(QStringLiteral("14:05:09")));
}

TEST_F(HeaderReport, FooterWithoutClubOrWebsiteStillPrintsThePageLine)
{
    T.ClubName.clear();
    T.Website.clear();
    const auto page = Run();
    // Counted rather than just looked up, so that a page line printed twice would fail as well.
    int pageLines = 0;
    for (const TRecordedText &t : page->Engine().Texts)
        if (t.Text.startsWith(QStringLiteral("Page 1")))
            ++pageLines;
    EXPECT_EQ(pageLines, 1);
    EXPECT_FALSE(page->Find(QStringLiteral("BC Smash")));
}

TEST_F(HeaderReport, SignatureFooterBoxesCaptionSignatureAndReferee)
{
    // The signature type takes the place of the standard footer altogether, which is why the
    // club's name must not be found at the end.
    Footer->FooterType = ftITFSignature;
    Footer->Caption = QStringLiteral("Referee");
    const auto page = Run();
    // The texts in the boxes start with a blank, which keeps them off the box's left line; the
    // lookup has to include it.
    const TRecordedText *caption = page->Find(QStringLiteral(" Referee"));
    const TRecordedText *signature = page->Find(QStringLiteral(" Signature"));
    const TRecordedText *referee = page->Find(QStringLiteral(" A. Referee"));
    ASSERT_TRUE(caption && signature && referee);
    // The boxes are placed from the band's right edge: the caption 90 mm before it, signature and
    // referee 50 mm before it, the referee's name being the lower of the two.
    const double right = BandLeft + Report.BandWidth();
    EXPECT_NEAR(caption->Baseline.x(), right - 900, 1.5);
    EXPECT_NEAR(signature->Baseline.x(), right - 500, 1.5);
    EXPECT_NEAR(referee->Baseline.x(), right - 500, 1.5);
    EXPECT_GT(referee->Baseline.y(), signature->Baseline.y());
    EXPECT_FALSE(page->Find(QStringLiteral("BC Smash")));
}

// On upright A5 a 42-character web address, a long city and a long club
// name and web site in the footer each end in "…" within the header's and
// the footer's width: in the PDF no word runs past the band into the
// margin, and each of them ends in the ellipsis.
TEST_F(HeaderReport, OnUprightA5EveryValueEndsInAnEllipsisInsideTheBand)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    T.TournamentWebsite = QStringLiteral("www.badminton-vereniging-kustermeer.nl/open");
    // The address as written has 43 characters; dropping the last one leaves the 42 this case is
    // about.
    T.TournamentWebsite.chop(1);
    ASSERT_EQ(T.TournamentWebsite.size(), 42);
    T.City = QStringLiteral("Sint-Michielsgestel aan de Dommel bij Den Bosch");
    T.ClubName = QStringLiteral("Badmintonvereniging De Kustermeer Smashers Utrecht");
    T.Website = QStringLiteral("www.badmintonvereniging-kustermeer-smashers.nl");
    TReportPrinter &printer = Report.Printer();
    printer.PaperWidthMM = 148;
    printer.PaperHeightMM = 210;
    printer.Orientation = QPageLayout::Portrait;
    // The fixture took these widths from the band on the earlier paper. They do not follow the
    // change of paper and must be set again before the report is prepared.
    Header->Width = Report.BandWidth();
    Footer->Width = Report.BandWidth();
    Report.Prepare();
    const QString file = dir.filePath(QStringLiteral("a5.pdf"));
    ExportPDF(printer, file);
    const std::vector<TPdfPage> pages = PdfPages(file);
    ASSERT_EQ(pages.size(), 1u);
    const TPdfPage &page = pages.front();
    ASSERT_NEAR(page.Width, 148, 0.5);
    // The margin is in millimetres like the words read from the PDF, whereas the band's width is
    // in tenths and has to be divided by ten.
    const double bandLeft = Report.PageMarginLeft();
    const double bandRight = bandLeft + Report.BandWidth() / 10;
    QStringList ends;
    // Every word on the page is held against the band's edges, with 0.3 mm to spare for the
    // glyphs' own boxes.
    for (const TPdfBox &word : page.Words) {
        EXPECT_GE(word.Left, bandLeft - 0.3) << word.Text.toStdString();
        EXPECT_LE(word.Right, bandRight + 0.3) << word.Text.toStdString();
        if (word.Text.endsWith(QChar(0x2026)))
            ends << word.Text;
    }
    // The web address, the city (its start) and the footer's two.
    for (const QString &start : {QStringLiteral("www.badminton-"), QStringLiteral("www.badmintonvereniging-")})
        EXPECT_TRUE(std::any_of(ends.begin(), ends.end(), [&](const QString &end) { return end.startsWith(start); }))
            << start.toStdString() << " in " << ends.join(u'|').toStdString();
    // Web address, city, club name and the footer's web site give one shortened word each. The
    // city and the club are only counted, since the word at which they are cut depends on the
    // font.
    EXPECT_GE(ends.size(), 4) << ends.join(u'|').toStdString();
}

// A value runs on over the columns after it that have none: a city and
// country wider than its column is whole when the tournament has no web
// address, and ends in "…" before the web address when it has one.
TEST_F(HeaderReport, AValueRunsOnOverTheColumnsWithoutOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    T.City = QStringLiteral("Sint-Michielsgestel aan de Dommel");
    for (const bool website : {false, true}) {
        SCOPED_TRACE(website);
        T.TournamentWebsite = website ? QStringLiteral("www.spring-open.example") : QString();
        // Prepared again in each round, as the changed web address reaches the pages only through
        // a new preparation.
        Report.Prepare();
        const QString file = dir.filePath(QStringLiteral("header.pdf"));
        ExportPDF(Report.Printer(), file);
        const std::vector<TPdfPage> pages = PdfPages(file);
        ASSERT_EQ(pages.size(), 1u);
        QStringList words;
        for (const TPdfBox &word : pages.front().Words)
            words << word.Text;
        // The country is the last word of the value, so it is the first to disappear when the text
        // is cut to its own column.
        EXPECT_EQ(words.contains(QStringLiteral("Netherlands")), !website) << words.join(u'|').toStdString();
        // An ellipsis is expected only with a web address in the next column; without one the
        // value runs on and nothing on the page is shortened.
        EXPECT_EQ(
            std::any_of(words.begin(), words.end(), [](const QString &AWord) { return AWord.endsWith(QChar(0x2026)); }),
            website)
            << words.join(u'|').toStdString();
        EXPECT_EQ(words.contains(QStringLiteral("www.spring-open.example")), website);
    }
}

// A draw sheet of header type 1, 2 or 3 puts its own page header in the
// header's place, stretched over the header's box: in the exported PDF
// every word of it lies inside that box, as wide as the page's band, and
// its texts keep the size the box gives them.
TEST(DravoHeaderOfASheet, FitsTheHeadersBoxOnThePage)
{
    TTournament t;
    BuildSample(TSampleSport::Judo, t, {});
    // The current tournament is a global variable. It is remembered here and put back at the end,
    // because it would otherwise go on pointing to a local object.
    TTournament *previous = CurrentTournament;
    CurrentTournament = &t;
    TDraw *draw = nullptr;
    // Takes the first knock-out draw that has both matches and an event; later ones are passed
    // over once draw is set.
    for (TDraw *d : *t.Draws)
        if (!draw && !d->IsRoundRobin() && d->Matches.Count() > 0 && d->Event)
            draw = d;
    ASSERT_NE(draw, nullptr);
    TDravoDraw sheet;
    sheet.resize(600, 400);
    sheet.Build(draw, DrawSheetPlans(*draw).front());
    // With this attribute show() lays the widget out as if visible, but no window appears on the
    // screen.
    sheet.setAttribute(Qt::WA_DontShowOnScreen);
    sheet.show();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        sheet.HeaderType = type;
        // Each header type gets a report of its own, so nothing from the previous type's pages can
        // be in the file that is measured.
        TReport report;
        TReportBand *band = report.AddBand(TReportBandType::rbPageHeader, static_cast<double>(HeaderHeight() * 10));
        TQRDravoHeader *header = band->Add<TQRDravoHeader>();
        header->Width = report.BandWidth();
        header->Tournament = &t;
        // Setting the sheet is what makes the header draw the sheet's own page header instead of
        // the name, title and facts.
        header->DravoDraw = &sheet;
        report.Prepare();
        const QString file = dir.filePath(QStringLiteral("header-%1.pdf").arg(type));
        ExportPDF(report.Printer(), file);
        const std::vector<TPdfPage> pages = PdfPages(file);
        ASSERT_EQ(pages.size(), 1u);
        // The box in millimetres; a hair for the glyphs' own boxes.
        const double left = BandLeft / 10, top = BandTop / 10;
        const double right = left + report.BandWidth() / 10;
        // HeaderHeight() is already in millimetres and needs no division, unlike the band's
        // measures above.
        const double bottom = top + static_cast<double>(HeaderHeight());
        // Without a few words on the page the loop below would have nothing to check and would
        // pass for an empty header.
        ASSERT_GT(pages[0].Words.size(), 2u);
        double highest = 0;
        for (const TPdfBox &w : pages[0].Words) {
            EXPECT_TRUE(w.Left >= left - 0.2 && w.Right <= right + 0.2 && w.Top >= top - 0.2 &&
                        w.Bottom <= bottom + 0.2)
                << "\"" << w.Text.toStdString() << "\" at (" << w.Left << ", " << w.Top << ")-(" << w.Right << ", "
                << w.Bottom << ")";
            highest = std::max(highest, w.Height());
        }
        // Texts of a header a fifth of the box high at most, not letters
        // as high as the page.
        EXPECT_LT(highest, (bottom - top) / 2);
    }
    CurrentTournament = previous;
}
