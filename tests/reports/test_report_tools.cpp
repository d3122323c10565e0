#include "platform/wmf_test_writer.h"
#include "recording_device.h"

#include "platform/program_faces.h"
#include "reports/core/report_picture.h"
#include "reports/core/report_printer.h"
#include "reports/core/report_tools.h"
#include "reports/core/text_fit.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>
#include <gtest/gtest.h>

namespace {

TEST(ReportTools, ScaleToScreenDPIRoundsHalvesToEven)
{
    struct TCase {
        int Value;
        int Dpi;
        int Expected;
    };
    const TCase cases[] = {{100, 96, 100}, {100, 120, 125}, {2, 120, 2},   {6, 120, 8}, {10, 144, 15},
                           {1, 144, 2},    {3, 144, 4},     {-2, 120, -2}, {0, 120, 0}};
    for (const TCase &c : cases)
        EXPECT_EQ(ScaleToScreenDPI(c.Value, c.Dpi), c.Expected) << c.Value << " at " << c.Dpi;
}

TEST(ReportTools, PixelsToMillimetres)
{
    EXPECT_DOUBLE_EQ(static_cast<double>(PixelsToMM(96)), 25.4);
    EXPECT_NEAR(static_cast<double>(PixelsToMM(76)), 20.108, 0.001);
    EXPECT_NEAR(static_cast<double>(PixelsToMM(48)), 12.7, 1e-12);
}

// The point size the text was drawn at, on a device of 254 per inch.
double DrawnSize(const QString &AText, int AWidth, int AStartSize)
{
    TRecordingDevice device;
    QPainter painter(&device);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(AStartSize);
    painter.setFont(font);
    DrawTextShrinkToFit(painter, AText, QRect(0, 0, AWidth, 50), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(painter.font().pointSize(), AStartSize) << "the canvas keeps its font";
    painter.end();
    return device.Engine().Texts.empty() ? 0 : device.Engine().Texts.front().PointSize;
}

TEST(ReportTools, ShrinkToFitLowersThePointSizeUntilTheTextFits)
{
    const QString text = QStringLiteral("Tournament of the year");
    QFont font(QStringLiteral("DejaVu Sans"));
    TRecordingDevice probe;
    auto width = [&](int size) {
        font.setPointSize(size);
        return QFontMetrics(font, &probe).horizontalAdvance(text);
    };
    // Fits already: unchanged.
    EXPECT_EQ(DrawnSize(text, width(12) + 5, 12), 12);
    // Too wide at 12, fits at 9: drawn at the first size that fits.
    const int box = width(9) + 1;
    ASSERT_GT(width(10), box);
    EXPECT_EQ(DrawnSize(text, box, 12), 9);
    // Never fits: the loop stops at the smallest size (and clips).
    EXPECT_EQ(DrawnSize(text, 3, 12), ShrinkToFitMinPointSize);
    // An empty text draws nothing.
    EXPECT_EQ(DrawnSize(QString(), 100, 12), 0);
}

// A text cut to its box ends in "…" after a whole character as the reader
// sees it: a letter with its accents, a flag, a family of faces joined into
// one, a syllable of a script that writes its vowels on the consonant,
// a letter outside the basic plane (a pair of surrogates).
TEST(ReportTools, ACutTextEndsInAnEllipsisAfterAWholeCharacter)
{
    QImage page(2000, 200, QImage::Format_RGB32);
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    QFont font = ReportFace(TReportFace::DejaVuSans);
    font.setPointSize(8);
    const QString texts[] = {
        // "Nguyễn Thị Ánh" with its accents as marks after their letters.
        QStringLiteral("Nguye\u0302\u0303n Thi\u0323 A\u0301nh"),
        QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA \xF0\x9F\x87\xB3\xF0\x9F\x87\xB1 Club"),
        QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 Family"),
        QString::fromUtf8(
            "\xE0\xB8\xAA\xE0\xB8\xA1\xE0\xB8\xA8\xE0\xB8\xB1\xE0\xB8\x81\xE0\xB8\x94\xE0\xB8\xB4\xE0\xB9\x8C "
            "\xE0\xB8\xA3\xE0\xB8\xB1\xE0\xB8\x81\xE0\xB8\xA9\xE0\xB9\x8C"),
        QString::fromUtf8("\xE0\xA4\xB0\xE0\xA4\xBE\xE0\xA4\x9C\xE0\xA5\x87\xE0\xA4\xB6 "
                          "\xE0\xA4\x95\xE0\xA5\x81\xE0\xA4\xAE\xE0\xA4\xBE\xE0\xA4\xB0"),
        QString::fromUcs4(U"\U00010348\U00010349\U0001034A \U0001D49C\U0001D49E"),
        QStringLiteral("\u0411\u0435\u0301\u043B\u0430\u044F \u0413\u043E\u0301\u0440\u043A\u0430"),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
        const int whole = static_cast<int>(QFontMetricsF(font, &page).horizontalAdvance(text));
        int cut = 0;
        for (int width = 1; width < whole; ++width) {
            const QString shown = TextElidedToWidth(font, &page, text, width);
            const QString start = TextCutToWidth(font, &page, text, width);
            characters.setPosition(static_cast<int>(start.size()));
            EXPECT_TRUE(characters.isAtBoundary()) << "cut to " << width << ": " << start.toStdString();
            if (shown.isEmpty() || shown == text)
                continue;
            ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            const QString before = shown.chopped(1);
            ASSERT_TRUE(text.startsWith(before)) << shown.toStdString();
            characters.setPosition(static_cast<int>(before.size()));
            EXPECT_TRUE(characters.isAtBoundary()) << "elided to " << width << ": " << shown.toStdString();
            ++cut;
        }
        EXPECT_GT(cut, 0);
    }
}

// The start of a name that a view measures and elides for its room ends
// after a whole character too: a Thai consonant keeps the vowel sign
// written on it, a Devanagari syllable its marks.
TEST(ReportTools, TheStartMeasuredForABoxEndsAfterAWholeCharacter)
{
    QImage page(2000, 200, QImage::Format_RGB32);
    page.setDotsPerMeterX(3780);
    page.setDotsPerMeterY(3780);
    QFont font = ReportFace(TReportFace::DejaVuSans);
    font.setPointSize(8);
    const QFontMetricsF metrics(font, &page);
    const QString texts[] = {
        // "ศรีสุวรรณ์" alone and after a first name.
        QString::fromUtf8("\xE0\xB8\xA8\xE0\xB8\xA3\xE0\xB8\xB5\xE0\xB8\xAA\xE0\xB8\xB8\xE0\xB8\xA7\xE0\xB8\xA3"
                          "\xE0\xB8\xA3\xE0\xB8\x93\xE0\xB9\x8C"),
        QString::fromUtf8("\xE0\xB8\xAA\xE0\xB8\xA1\xE0\xB8\x8A\xE0\xB8\xB2\xE0\xB8\xA2 "
                          "\xE0\xB8\xA8\xE0\xB8\xA3\xE0\xB8\xB5\xE0\xB8\xAA\xE0\xB8\xB8\xE0\xB8\xA7\xE0\xB8\xA3"
                          "\xE0\xB8\xA3\xE0\xB8\x93\xE0\xB9\x8C"),
        // "क्षत्रिय राजेश कुमार".
        QString::fromUtf8("\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xA4\xE0\xA5\x8D\xE0\xA4\xB0\xE0\xA4\xBF"
                          "\xE0\xA4\xAF \xE0\xA4\xB0\xE0\xA4\xBE\xE0\xA4\x9C\xE0\xA5\x87\xE0\xA4\xB6 "
                          "\xE0\xA4\x95\xE0\xA5\x81\xE0\xA4\xAE\xE0\xA4\xBE\xE0\xA4\xB0"),
        // "Nguyễn" with its marks after the letter, and a flag.
        QStringLiteral("Nguye\u0302\u0303n Thi\u0323 A\u0301nh"),
        QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA \xF0\x9F\x87\xB3\xF0\x9F\x87\xB1 Club"),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
        const int whole = static_cast<int>(metrics.horizontalAdvance(text));
        int shorter = 0;
        for (int width = 0; width <= whole; ++width) {
            const QString start = TextStartPastWidth(metrics, text, width);
            ASSERT_TRUE(text.startsWith(start));
            characters.setPosition(static_cast<int>(start.size()));
            EXPECT_TRUE(characters.isAtBoundary()) << "for " << width << ": " << start.toStdString();
            if (start.size() < text.size()) {
                EXPECT_GT(metrics.horizontalAdvance(start), width);
                ++shorter;
            }
        }
        EXPECT_GT(shorter, 0);
    }
}

TEST(ReportTools, PrinterPensFollowTheResolution)
{
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter canvas(&image);
    canvas.setPen(QPen(Qt::red, 1));
    TReportPrinter printer(600);
    struct TCase {
        const TReportPrinter *Printer;
        int Style;
        int Width;
        int Expected;
        Qt::PenStyle PenStyle;
    };
    const TCase cases[] = {
        {&printer, 0, 5, 12, Qt::SolidLine},     // 0.5 mm at 600 per inch
        {&printer, 0, -3, 3, Qt::SolidLine},     // device pixels, unscaled
        {nullptr, 0, 4, 4, Qt::SolidLine},       // no printer: device pixels
        {&printer, 1, 2, 5, Qt::CustomDashLine}, // dotted
    };
    for (const TCase &c : cases) {
        SetPrinterPen(c.Printer, canvas, c.Style, c.Width);
        EXPECT_EQ(canvas.pen().width(), c.Expected) << c.Width;
        EXPECT_EQ(canvas.pen().style(), c.PenStyle) << c.Width;
        EXPECT_EQ(canvas.pen().color(), QColor(Qt::red));
    }
    SetPrinterPen(&printer, canvas, 0, 5);
    EXPECT_EQ(canvas.pen().capStyle(), Qt::SquareCap);
    EXPECT_EQ(canvas.pen().joinStyle(), Qt::MiterJoin);
    SetPrinterPen(&printer, canvas, 1, 5);
    EXPECT_EQ(canvas.pen().capStyle(), Qt::FlatCap);
    EXPECT_EQ(canvas.pen().joinStyle(), Qt::RoundJoin);
    // A dash and a gap of 0.2 mm (5 pixels), in pen widths.
    const QList<qreal> dashes = canvas.pen().dashPattern();
    ASSERT_EQ(dashes.size(), 2);
    EXPECT_NEAR(dashes[0] * canvas.pen().width(), 5, 1e-9);
    // Style 2 leaves the pen.
    SetPrinterPen(&printer, canvas, 2, 9);
    EXPECT_EQ(canvas.pen().width(), 12);
}

TEST(ReportTools, PicturesAreFittedAndCentred)
{
    struct TCase {
        int W, H;
        QRect Expected;
    };
    const TCase cases[] = {
        {200, 100, QRect(0, 25, 100, 50)},
        {100, 200, QRect(25, 0, 50, 100)},
        {100, 100, QRect(0, 0, 100, 100)},
        {300, 80, QRect(0, 37, 100, 26)},
    };
    for (const TCase &c : cases) {
        EXPECT_EQ(FittedPictureBox(c.W, c.H, 0, 0, 100, 100), c.Expected) << c.W << "x" << c.H;
        TReportPicture picture;
        QImage image(c.W, c.H, QImage::Format_RGB32);
        image.fill(Qt::blue);
        picture.SetBitmap(image);
        TRecordingDevice device;
        QPainter painter(&device);
        DrawPictureFitted(painter, picture, 10, 20, 100, 100);
        painter.end();
        ASSERT_EQ(device.Engine().Images.size(), 1u);
        EXPECT_EQ(device.Engine().Images[0], QRectF(c.Expected.translated(10, 20)));
    }
    // A picture without a graphic draws nothing and raises nothing.
    TReportPicture empty;
    TRecordingDevice device;
    QPainter painter(&device);
    DrawPictureFitted(painter, empty, 0, 0, 100, 100);
    painter.end();
    EXPECT_TRUE(device.Engine().Images.empty());
}

TEST(ReportTools, PictureComponentSizesItselfAndSkipsWhatDoesNotLoad)
{
    TQRDravoImage image;
    EXPECT_EQ(image.PixelWidth(), 105);
    EXPECT_EQ(image.PixelHeight(), 105);
    image.SetAutoSize(true);
    TReportPicture picture;
    picture.SetBitmap(QImage(300, 80, QImage::Format_RGB32));
    image.SetPicture(picture);
    EXPECT_EQ(image.PixelWidth(), 300);
    EXPECT_EQ(image.PixelHeight(), 80);
    EXPECT_TRUE(image.Opaque());
    // A picture of width 0 leaves the size alone.
    image.SetPicture(TReportPicture());
    EXPECT_EQ(image.PixelWidth(), 300);

    // Screen rectangles: natural size, centred, stretched, zoomed.
    image.SetAutoSize(false);
    image.SetPixelSize(200, 100);
    TReportPicture small;
    small.SetBitmap(QImage(50, 20, QImage::Format_RGB32));
    image.SetPicture(small);
    EXPECT_EQ(image.PaintRect(), QRect(0, 0, 50, 20));
    image.SetCenter(true);
    EXPECT_EQ(image.PaintRect(), QRect(75, 40, 50, 20));
    image.SetStretch(true);
    EXPECT_EQ(image.PaintRect(), QRect(0, 0, 200, 100));
    EXPECT_EQ(image.PaintRect(50), QRect(0, 0, 100, 50));

    // Files: missing, not a picture, a PNG.
    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("junk.png"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
    file.close();
    EXPECT_FALSE(image.LoadPicture(dir.filePath(QStringLiteral("missing.png"))));
    EXPECT_TRUE(image.Picture().Empty());
    EXPECT_FALSE(image.LoadPicture(junk));
    EXPECT_TRUE(image.Picture().Empty());
    const QString png = dir.filePath(QStringLiteral("banner.png"));
    QImage banner(40, 10, QImage::Format_RGB32);
    banner.fill(Qt::green);
    ASSERT_TRUE(banner.save(png));
    EXPECT_TRUE(image.LoadPicture(png));
    EXPECT_EQ(image.Picture().Width(), 40);
}

TEST(ReportTools, PictureComponentPrintsFittedInItsBox)
{
    TReport report;
    report.Printer().Orientation = QPageLayout::Portrait;
    TReportBand *band = report.AddBand(TReportBandType::rbDetail, 300);
    auto *image = band->Add<TQRDravoImage>();
    image->Left = 100;
    image->Top = 0;
    image->Width = 400;
    image->Height = 200;
    TReportPicture picture;
    picture.SetBitmap(QImage(100, 100, QImage::Format_RGB32));
    image->SetPicture(picture);
    // A second one whose picture is empty prints nothing; the page goes on.
    auto *broken = band->Add<TQRDravoImage>();
    broken->Width = 100;
    broken->Height = 100;
    bool once = false;
    report.OnBeforePrint = [&](TReport &) { once = false; };
    report.OnNeedData = [&](bool &more) {
        more = !once;
        once = true;
    };
    report.Prepare();
    ASSERT_EQ(report.Printer().PageCount(), 1);
    TRecordingDevice device;
    QPainter painter(&device);
    report.Printer().PlayPage(painter, 1, TRecordingDevice::Dpi);
    painter.end();
    ASSERT_EQ(device.Engine().Images.size(), 1u);
    // 40 x 20 mm box at 12.7 + 10 mm, 12.7 mm: a square picture is 20 mm
    // wide, centred.
    const QRectF drawn = device.Engine().Images[0];
    EXPECT_NEAR(drawn.left(), 127 + 100 + 100, 0.5);
    EXPECT_NEAR(drawn.top(), 127, 0.5);
    EXPECT_NEAR(drawn.width(), 200, 0.5);
    EXPECT_NEAR(drawn.height(), 200, 0.5);
}

TEST(ReportTools, PictureComponentsCanvasDrawsOnItsBitmap)
{
    // An empty picture becomes a white bitmap of the component's size.
    TQRDravoImage image;
    image.SetPixelSize(60, 40);
    int changes = 0;
    image.OnChange = [&changes] { ++changes; };
    QPainter *canvas = image.Canvas();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(image.Picture().IsBitmap());
    EXPECT_EQ(image.Picture().Width(), 60);
    EXPECT_EQ(image.Picture().Height(), 40);
    EXPECT_EQ(image.Canvas(), canvas);
    canvas->fillRect(QRect(0, 0, 30, 40), Qt::red);

    // What was drawn is in the picture the screen shows.
    QImage screen(60, 40, QImage::Format_RGB32);
    screen.fill(Qt::black);
    {
        QPainter painter(&screen);
        image.Paint(painter);
    }
    EXPECT_EQ(screen.pixelColor(10, 20), QColor(Qt::red));
    EXPECT_EQ(screen.pixelColor(50, 20), QColor(Qt::white));

    // A bitmap keeps its own size; a canvas after the paint draws on.
    ASSERT_TRUE(image.Canvas());
    image.Canvas()->fillRect(QRect(30, 0, 30, 40), Qt::blue);
    image.Paint(*std::make_unique<QPainter>(&screen));
    EXPECT_EQ(image.Picture().Bitmap().pixelColor(50, 20), QColor(Qt::blue));
    EXPECT_EQ(image.Picture().Bitmap().pixelColor(10, 20), QColor(Qt::red));
    EXPECT_EQ(image.Picture().Width(), 60);

    // A metafile has no canvas.
    TReportPicture metafile;
    ASSERT_TRUE(metafile.LoadFromBytes(TTestWmf().Bytes(true, QRect(0, 0, 1440, 720), 1440)));
    ASSERT_FALSE(metafile.IsBitmap());
    image.SetPicture(metafile);
    EXPECT_EQ(image.Canvas(), nullptr);
}

} // namespace
