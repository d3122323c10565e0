// The draw sheet's page header in its three forms, painted into the
// 690 x 100 box the printed page takes: the lines probed in an image, the
// texts read from a recording device, and the logo read only from the
// program's picture folder.

#include "views/draws/dravo_draw.h"

#include "common/datetime.h"
#include "common/program_folder.h"
#include "hostlink/save_hooks.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "platform/program_faces.h"
#include "state/tournament_notifier.h"
#include "tools/sample-tournament/sample_tournament.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// The probed image and the recording device both take this size, so a pixel probe and a recorded
// text refer to the same box. Its columns run from 0 to 689 and its rows from 0 to 99.
constexpr int HeaderW = 690;
constexpr int HeaderH = 100;

// Black or dark grey (not a dark colour: the logos are red and blue).
bool HeaderIsDark(QRgb c)
{
    // The brightest channel decides: grey 109 counts as dark and grey 110 does not. Pure red (255,
    // 0, 0) has a maximum of 255, so a logo is not taken for a line, as it could be with an
    // average.
    return std::max({qRed(c), qGreen(c), qBlue(c)}) < 110;
}

bool HeaderIsRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

bool HeaderIsBlue(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}

// Rows (nearly) all dark across the image: the header's horizontal lines.
std::set<int> HeaderFullRows(const QImage &image, int minDark)
{
    // A row counts once at least minDark of its pixels are dark, which leaves room for a few that
    // are not. The tests compare the whole set, so a line too many fails as surely as a missing
    // one.
    std::set<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        int dark = 0;
        for (int x = 0; x < image.width(); ++x)
            dark += HeaderIsDark(image.pixel(x, y)) ? 1 : 0;
        if (dark >= minDark)
            rows.insert(y);
    }
    return rows;
}

bool HeaderDarkColumn(const QImage &image, int x, int y1, int y2)
{
    // Both ends are included, and one light pixel is enough to fail. The coordinates are not
    // checked here, so callers must keep them inside the image.
    for (int y = y1; y <= y2; ++y)
        if (!HeaderIsDark(image.pixel(x, y)))
            return false;
    return true;
}

QByteArray HeaderPng(QColor colour)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into bytes, so the encoded picture is there as soon as save
    // returns. The same bytes serve as a logo file on disk and as the tournament's own picture in
    // memory.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Records the texts drawn on it, with their point size and baseline.
class THeaderTextEngine : public QPaintEngine {
public:
    struct TText {
        QString Text;
        QPointF Baseline;
        int PointSize;
    };
    // Claiming all features leaves the painter no reason to emulate an operation through other
    // primitives, so texts arrive at drawTextItem as texts. The other drawing calls are empty
    // because shapes are probed in an image instead.
    THeaderTextEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // Returning false here would leave the painter inactive, and nothing would be recorded.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawLines(const QLineF *, int) override {}
    void drawRects(const QRectF *, int) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        Texts.push_back({item.text(), p, item.font().pointSize()});
    }
    Type type() const override { return QPaintEngine::User; }

    // Entries stand in the order drawn and are not cleared between paintings, so each painting
    // needs a device of its own, as the fixture's Texts gives it.
    std::vector<TText> Texts;
};

class THeaderTextDevice : public QPaintDevice {
public:
    QPaintEngine *paintEngine() const override { return &Engine; }
    mutable THeaderTextEngine Engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return HeaderW;
        case PdmHeight:
            return HeaderH;
        case PdmWidthMM:
            // Pixels to millimetres at 96 dots per inch, with 25.4 / 96 written as 254 / 960.
            // Multiplying first matters in integers: 690 * 254 / 960 gives 182, while 254 / 960
            // alone would be 0.
            return HeaderW * 254 / 960;
        case PdmHeightMM:
            return HeaderH * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};

class DrawSheetHeader : public ::testing::Test {
protected:
    DrawSheetHeader()
    {
        BuildSample(TSampleSport::Judo, T, {});
        Notifier.Attach(T);
        // Takes the first knock-out draw that has both matches and an event, since the tests
        // change that event's age limit. Draw stays null when the sample has none, which
        // BuildSheet checks.
        for (TDraw *d : *T.Draws)
            if (!d->IsRoundRobin() && d->Matches.Count() > 0 && d->Event) {
                Draw = d;
                break;
            }
        SavedProgramFolder = ProgramFolder();
        // The picture folder lies one level below the temporary folder, so "../x.png" names a
        // picture that really exists. A logo left out then shows a refused path, not a missing
        // file. The closing slash is needed because file names are simply appended to the folder
        // below.
        SetProgramFolder(QDir(Dir.path()).filePath(QStringLiteral("pictures")) + QLatin1Char('/'));
        QDir().mkpath(ProgramFolder());
        Write(ProgramFolder() + QStringLiteral("logo.png"), HeaderPng(Qt::red));
        Write(ProgramFolder() + QStringLiteral("bad.png"), QByteArray("not a picture at all"));
        // A picture outside the picture folder.
        Write(Dir.filePath(QStringLiteral("x.png")), HeaderPng(Qt::red));
        // Texts that keep the probed rows and columns clear.
        T.Logo.clear();
        T.LogoPicture.Clear();
        T.Website.clear();
        T.ClubName.clear();
        T.TournamentType = 0;
    }
    ~DrawSheetHeader() override
    {
        // The program folder is set outside the fixture and would outlast it, so the saved one is
        // put back before the temporary folder is removed with Dir.
        SetProgramFolder(SavedProgramFolder);
        Notifier.Detach();
    }

    static void Write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        // A failed assertion returns from Write only; the constructor that called it goes on, with
        // the failure recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The header as the page-header picture paints it: black pen, white
    // brush, the program's face.
    void Paint(QPaintDevice &device, int headerType)
    {
        Sheet.HeaderType = headerType;
        // The painter ends with this function, so the image or the recorded texts are complete
        // when the caller looks at them. The header type is set anew for each painting, so one
        // built sheet serves all forms.
        QPainter canvas(&device);
        canvas.setFont(ReportFace(TReportFace::DejaVuSans));
        canvas.setPen(QPen(Qt::black, 1));
        canvas.setBrush(Qt::white);
        Sheet.PaintHeaderToCanvas(canvas, 0, 0, HeaderW, HeaderH);
    }
    QImage PaintImage(int headerType)
    {
        QImage image(HeaderW, HeaderH, QImage::Format_RGB32);
        image.fill(Qt::white);
        Paint(image, headerType);
        return image;
    }
    // The forms' unit: the height of "0" at 8 points, plus 2.
    static int FormUnit(const QImage &image)
    {
        QFont font = ReportFace(TReportFace::DejaVuSans);
        font.setPointSize(8);
        // The image is passed because a point size becomes pixels only through a device's
        // resolution. Measuring for another device could give another unit, and the expected rows
        // would miss the painted ones.
        return QFontMetrics(font, &image).height() + 2;
    }
    QStringList Texts(int headerType)
    {
        THeaderTextDevice device;
        Paint(device, headerType);
        QStringList texts;
        for (const THeaderTextEngine::TText &t : device.Engine.Texts)
            texts << t.Text;
        return texts;
    }
    void BuildSheet()
    {
        // This must come before Draw is dereferenced below. On failure it leaves BuildSheet only,
        // not the test that called it.
        ASSERT_NE(Draw, nullptr);
        Sheet.resize(600, 400);
        Sheet.Build(Draw, DrawSheetPlans(*Draw).front());
    }

    // The order of these members matters: Hooks builds its log path from Dir, and Notifier takes
    // Hooks. Destruction runs backwards, so Sheet goes before the tournament whose draw it shows.
    QTemporaryDir Dir;
    TTournament T;
    TDM Hooks{nullptr, Dir.filePath(QStringLiteral("saves.log"))};
    TTournamentNotifier Notifier{Hooks};
    TDraw *Draw = nullptr;
    TDravoDraw Sheet;
    QString SavedProgramFolder;
};

TEST_F(DrawSheetHeader, ASheetWithoutADrawPaintsNothing)
{
    for (int type : {0, 1, 2, 3}) {
        const QImage image = PaintImage(type);
        QImage white(image.size(), image.format());
        white.fill(Qt::white);
        EXPECT_EQ(image, white) << "header type " << type;
    }
}

TEST_F(DrawSheetHeader, TheStandardHeaderHasTheDrawBandFrom38To75AndItsLineAt90)
{
    BuildSheet();
    // Types 0, 3 and any other than 1 and 2 paint the standard header.
    for (int type : {0, 3, 7}) {
        const QImage image = PaintImage(type);
        // At least 686 of the 690 pixels must be dark, so a line that stops short of the sheet's
        // width is not counted.
        const std::set<int> rows = HeaderFullRows(image, HeaderW - 4);
        // The band's frame (38 and, inside its bottom edge, 74), the line
        // along its bottom at 75, the closing line at 90.
        EXPECT_EQ(rows, (std::set<int>{38, 74, 75, 90})) << "header type " << type;
        EXPECT_TRUE(HeaderDarkColumn(image, 0, 38, 74));
        EXPECT_TRUE(HeaderDarkColumn(image, HeaderW - 1, 38, 74));
        // Row 37 lies just above the band and row 91 just below the closing line, so a side line
        // running too far would show here.
        EXPECT_FALSE(HeaderIsDark(image.pixel(0, 37)));
        EXPECT_FALSE(HeaderIsDark(image.pixel(0, 91)));
    }
}

TEST_F(DrawSheetHeader, TheFederationFormHasThreeBandsAndThirds)
{
    BuildSheet();
    const QImage image = PaintImage(1);
    const int r = FormUnit(image);
    // The bands are two, two and one units high, and the bottom line lies on the last row inside.
    // With a unit of 15 the rows would be 0, 30, 60 and 74, and the dividers at columns 230 and
    // 460 would reach down to row 60.
    EXPECT_EQ(HeaderFullRows(image, HeaderW - 4), (std::set<int>{0, 2 * r, 4 * r, 5 * r - 1}));
    for (int x : {HeaderW / 3, 2 * HeaderW / 3})
        EXPECT_TRUE(HeaderDarkColumn(image, x, 0, 4 * r)) << "divider at " << x;
    EXPECT_TRUE(HeaderDarkColumn(image, 0, 0, 5 * r - 1));
    EXPECT_TRUE(HeaderDarkColumn(image, HeaderW - 1, 0, 5 * r - 1));
    EXPECT_FALSE(HeaderIsDark(image.pixel(HeaderW / 2, 5 * r + 1)));
}

TEST_F(DrawSheetHeader, TheRankingFormHasFourBands)
{
    BuildSheet();
    const QImage image = PaintImage(2);
    const int r = FormUnit(image);
    // The bands are one, two, two and one units high; with a unit of 15 the rows would be 0, 15,
    // 45, 75 and 89.
    EXPECT_EQ(HeaderFullRows(image, HeaderW - 4), (std::set<int>{0, r, 3 * r, 5 * r, 6 * r - 1}));
    for (int x : {HeaderW / 3, 2 * HeaderW / 3})
        EXPECT_TRUE(HeaderDarkColumn(image, x, r, 3 * r)) << "divider at " << x;
    EXPECT_TRUE(HeaderDarkColumn(image, HeaderW / 2, 3 * r, 5 * r));
    // Band 3 has one divider only.
    EXPECT_FALSE(HeaderIsDark(image.pixel(HeaderW / 3, 4 * r + r / 2)));
}

TEST_F(DrawSheetHeader, TheFormsCarryTheirLabelsAndTheBirthYears)
{
    BuildSheet();
    Draw->Event->MaxAge = 12;
    while (T.TournamentDays->Count() == 0)
        T.TournamentDays->Add();
    // With a first day in 2024 and an age limit of 12, the expected years start at 2024 - 12 =
    // 2012. The loop above makes sure that there is a first day to date.
    T.TournamentDays->Items(0)->Date = FromQDate(QDate(2024, 5, 4));

    const QStringList federation = Texts(1);
    for (const char *label :
         {" Datum Toernooi", " Toernooicategorie", " Plaats", " Leeftijdscategorie", " Geboortejaren"})
        EXPECT_TRUE(federation.contains(QLatin1String(label))) << label << " in " << qPrintable(federation.join(u'|'));
    EXPECT_TRUE(federation.contains(QStringLiteral("2012, 2013 en later"))) << qPrintable(federation.join(u'|'));
    EXPECT_TRUE(federation.contains(Sheet.DrawName()));

    // Without an age limit the box stays empty.
    Draw->Event->MaxAge = 0;
    // The texts are joined so that the words are missed in any of them; contains on the list
    // itself would match only an entry equal to them.
    EXPECT_FALSE(Texts(1).join(u'|').contains(QStringLiteral("en later")));

    const QStringList ranking = Texts(2);
    for (const char *label : {" Datum Toernooi", " Week", " Dames/Heren NRt ........ sterren",
                              " Datum ranglijst acceptatie", " Datum ranglijst plaatsing"})
        EXPECT_TRUE(ranking.contains(QLatin1String(label))) << label << " in " << qPrintable(ranking.join(u'|'));
    EXPECT_TRUE(ranking.contains(Sheet.DrawName() + QLatin1Char(' ')));

    // The standard header's initials box, for tournaments of type 1 only.
    EXPECT_FALSE(Texts(0).join(u'|').contains(QStringLiteral("Paraaf:")));
    T.TournamentType = 1;
    EXPECT_TRUE(Texts(0).contains(QStringLiteral("Paraaf:") + QString(40, QLatin1Char(' '))));
}

TEST_F(DrawSheetHeader, TheLogoIsReadOnlyAsAPlainNameInsideThePictureFolder)
{
    BuildSheet();
    struct TCase {
        QString Logo;
        bool Shown;
    };
    const TCase cases[] = {
        {QStringLiteral("logo.png"), true},
        {QStringLiteral("  logo.png "), true},
        {QStringLiteral("../x.png"), false},
        {QStringLiteral("..\\x.png"), false},
        {Dir.filePath(QStringLiteral("x.png")), false},
        {QStringLiteral("/etc/x"), false},
        {QStringLiteral("C:x.png"), false},
        // A picture that fails to load, or is missing, is skipped.
        {QStringLiteral("bad.png"), false},
        {QStringLiteral("missing.png"), false},
    };
    for (const TCase &c : cases) {
        T.Logo = c.Logo;
        for (int type : {0, 1, 2}) {
            const QImage image = PaintImage(type);
            // The logo's box is a square in the top right corner, six units wide: 90 pixels in the
            // standard header, probed at its centre, column 645 and row 45.
            const int box = type == 0 ? 6 * 15 : 6 * FormUnit(image);
            const QPoint inBox(HeaderW - box / 2, box / 2);
            EXPECT_EQ(HeaderIsRed(image.pixel(inBox)), c.Shown) << qPrintable(c.Logo) << " header type " << type;
            // The header was finished: its bottom line is there, short of
            // the logo's box when one was drawn.
            const int bottom = type == 0 ? 90 : type == 1 ? 5 * FormUnit(image) - 1 : 6 * FormUnit(image) - 1;
            EXPECT_TRUE(HeaderIsDark(image.pixel(10, bottom))) << qPrintable(c.Logo) << " header type " << type;
            EXPECT_EQ(HeaderIsDark(image.pixel(HeaderW - box / 2, bottom)), !c.Shown)
                << qPrintable(c.Logo) << " header type " << type;
        }
    }
}

TEST_F(DrawSheetHeader, TheTournamentsOwnPictureShowsInTheStandardHeaderOnly)
{
    BuildSheet();
    T.LogoPicture.Data = HeaderPng(Qt::blue);
    T.LogoPicture.Format = QStringLiteral("PNG");
    const QImage standard = PaintImage(0);
    EXPECT_TRUE(HeaderIsBlue(standard.pixel(HeaderW - 45, 45)));
    // The logo takes the rightmost 90 of the 690 columns, so a line can be dark over 600 at most;
    // four are allowed for as elsewhere.
    EXPECT_EQ(HeaderFullRows(standard, 600 - 4), (std::set<int>{38, 74, 75, 90}));
    for (int type : {1, 2}) {
        const QImage image = PaintImage(type);
        const int box = 6 * FormUnit(image);
        EXPECT_FALSE(HeaderIsBlue(image.pixel(HeaderW - box / 2, box / 2))) << "header type " << type;
    }
    // A named logo, even one that cannot be read, keeps the picture out.
    T.Logo = QStringLiteral("missing.png");
    EXPECT_FALSE(HeaderIsBlue(PaintImage(0).pixel(HeaderW - 45, 45)));
}

} // namespace

TEST_F(DrawSheetHeader, ANameOfThousandsOfCharactersIsLaidOutNoFurtherThanTheHeaderShows)
{
    BuildSheet();
    // Four letters and 9,996 more make 10,000 characters, far beyond the 691 allowed below. The
    // recognisable start lets the test tell a shortened name from one left out.
    const QString longName = QStringLiteral("Long") + QString(9996, QLatin1Char('w'));
    ASSERT_NE(T.TournamentInformation, nullptr);
    T.TournamentInformation->TournamentName = longName;
    T.ClubName = longName;
    T.Website = longName;
    Draw->Name = longName;
    for (int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        const QStringList texts = Texts(type);
        // Without this check a header that drew no text would pass the loop below unnoticed.
        ASSERT_FALSE(texts.isEmpty());
        bool startShown = false;
        for (const QString &text : texts) {
            // No more characters than the header has pixels across (and
            // one), however long the name.
            EXPECT_LE(text.size(), HeaderW + 1);
            startShown |= text.contains(QStringLiteral(" Longwww"));
        }
        EXPECT_TRUE(startShown);
    }
}
