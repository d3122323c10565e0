// The match list rows as painted: rows rendered into an image through the
// list view and probed for the marks: separators, highlight background,
// check-in markers, the search hit, flags, the red cell of an official
// who is not neutral, the break pie.

#include "station/match_builders.h"
#include "support/c_locale.h"

#include "model/draws/match_warning.h"
#include "model/people/country.h"
#include "model/people/official.h"
#include "platform/image_list.h"
#include "reports/core/text_fit.h"
#include "station/main/match_columns.h"
#include "station/main/match_list_model.h"
#include "station/main/match_list_view.h"
#include "station/main/match_row_painter.h"
#include "views/draws/data/highlight_colors.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace station_test;

QColor ColorOf(TColor c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QPixmap Square(int w, int h, const QColor &color)
{
    QPixmap p(w, h);
    p.fill(color);
    return p;
}

// Counts the pixels of the colour in the rectangle.
int Count(const QImage &image, const QRect &r, const QColor &color)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y) == color)
                ++n;
    return n;
}

class RowPainterTest : public ::testing::Test {
protected:
    RowPainterTest()
    {
        for (int i = 0; i < 200; ++i)
            Small.Add(Square(16, 16, Qt::transparent));
        Flags.Add(Square(21, 14, Qt::transparent));
        Flags.Add(Square(21, 14, QColor(0, 0, 255)));
        Flags.Add(Square(21, 14, QColor(255, 0, 255)));
        Style.SmallImages = &Small;
        Style.FlagImages = &Flags;
        Style.ShowMatchFlags = true;
        Style.ShowMatchColors = true;
        Blue = AddCountry(T, 1, QStringLiteral("Blueland"), QStringLiteral("BLU"), QStringLiteral("BLU"),
                          QStringLiteral("BL"));
        Pink = AddCountry(T, 2, QStringLiteral("Pinkland"), QStringLiteral("PNK"), QStringLiteral("PNK"),
                          QStringLiteral("PK"));
        Draw = AddDraw(T, 1, QStringLiteral("MS"));
    }

    TPlayer *Player(int id, const QString &last, TCountry *country = nullptr)
    {
        TPlayer *p = AddPlayer(T, id, QStringLiteral("P"), last);
        p->Country = country;
        return p;
    }

    // Paints the rows of the list through a view and returns the image.
    QImage Paint(const std::vector<TMatch *> &matches, int sport = 0)
    {
        List.Clear();
        for (TMatch *m : matches)
            List.Add(m);
        Model.SetColumns(MatchColumns(sport, QStringLiteral("Court"), false));
        Model.Attach(&List);
        View.setModel(&Model);
        View.setItemDelegate(&Delegate);
        View.setShowGrid(false);
        View.ApplyColumnWidths();
        View.resize(1300, 30 + 19 * int(matches.size()));
        View.show();
        QApplication::processEvents();
        return View.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QRect Cell(int row, int tag) const { return View.visualRect(Model.index(row, Model.ColumnOfTag(tag))); }

    TTournament T;
    TImageList Small{16, 16};
    TImageList Flags{21, 14};
    TMatchRowStyle Style;
    TCountry *Blue = nullptr;
    TCountry *Pink = nullptr;
    TDraw *Draw = nullptr;
    TMatchList List;
    TMatchListModel Model;
    TMatchListView View;
    TMatchRowDelegate Delegate{Style};
};

TEST_F(RowPainterTest, SeparatorsMarkANewTimeThinAndANewDayThick)
{
    TEntry *e1 = AddEntry(T, 1, Player(1, QStringLiteral("A")));
    TEntry *e2 = AddEntry(T, 2, Player(2, QStringLiteral("B")));
    const TDateTime nine = EncodeDateTime(2026, 5, 1, 9, 0);
    TMatch *m1 = AddMatch(T, 1, Draw, e1, e2, nine);
    TMatch *m2 = AddMatch(T, 2, Draw, e1, e2, nine);
    TMatch *m3 = AddMatch(T, 3, Draw, e1, e2, EncodeDateTime(2026, 5, 1, 10, 0));
    TMatch *m4 = AddMatch(T, 4, Draw, e1, e2, EncodeDateTime(2026, 5, 2, 10, 0));
    EXPECT_EQ(SeparatorWeight(nullptr, *m1), 0);
    EXPECT_EQ(SeparatorWeight(m1, *m2), 0);
    EXPECT_EQ(SeparatorWeight(m2, *m3), 1);
    EXPECT_EQ(SeparatorWeight(m3, *m4), 3);

    const QImage image = Paint({m1, m2, m3, m4});
    const QColor grey(0x80, 0x80, 0x80);
    // Probed in the time column, away from the text.
    auto topLine = [&](int row, int dy) {
        const QRect r = Cell(row, mcTime);
        return image.pixelColor(r.right() - 3, r.top() + dy);
    };
    EXPECT_NE(topLine(1, 0), grey);
    EXPECT_NE(topLine(1, 0), QColor(Qt::black));
    EXPECT_EQ(topLine(2, 0), grey);
    EXPECT_NE(topLine(2, 1), grey);
    for (int dy = 0; dy < 3; ++dy)
        EXPECT_EQ(topLine(3, dy), QColor(Qt::black)) << dy;
    EXPECT_NE(topLine(3, 3), QColor(Qt::black));
}

TEST_F(RowPainterTest, HighlightFillsTheRowAndTheSelectedRowDarker)
{
    TEntry *e1 = AddEntry(T, 1, Player(1, QStringLiteral("A")));
    TEntry *e2 = AddEntry(T, 2, Player(2, QStringLiteral("B")));
    TMatch *m1 = AddMatch(T, 1, Draw, e1, e2);
    TMatch *m2 = AddMatch(T, 2, Draw, e1, e2);
    m1->Highlight = 3;
    m2->Highlight = 3;
    Paint({m1, m2});
    View.SelectRow(1);
    QApplication::processEvents();
    const QImage image = View.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int tag : {mcTime, mcLocation}) {
        const QRect plain = Cell(0, tag);
        const QRect selected = Cell(1, tag);
        EXPECT_EQ(image.pixelColor(plain.right() - 2, plain.center().y()), ColorOf(HighlightColor(3))) << tag;
        EXPECT_EQ(image.pixelColor(selected.right() - 2, selected.center().y()), ColorOf(HighlightColor(3, true)))
            << tag;
    }
}

TEST_F(RowPainterTest, CheckInMarkersTellPlayingPresentWarnedAndAbsent)
{
    TPlayer *playing = Player(1, QStringLiteral("Playing"));
    playing->IsPlaying = true;
    TPlayer *present = Player(2, QStringLiteral("Present"));
    TPlayer *warned = Player(3, QStringLiteral("Warned"));
    TPlayer *absent = Player(4, QStringLiteral("Absent"));
    TMatch *m1 = AddMatch(T, 1, Draw, AddEntry(T, 1, playing), AddEntry(T, 2, present));
    TMatch *m2 = AddMatch(T, 2, Draw, AddEntry(T, 3, warned), AddEntry(T, 4, absent));
    // Players 1 and 3 of a match are its two sides' first players: bit 2
    // says side 2's player is present.
    m1->Status = 1 << 2;
    TMatchWarning *warning = T.MatchWarnings->Add();
    warning->SetMatch(m2);
    warning->SetPlayer(warned);
    // Warned: the player confirmed the warning for the match's present time.
    warning->Status = mwsConfirmed;
    warning->PlayTime = m2->PlayTime();

    struct TCase {
        const TMatch *Match;
        const TPlayer *Player;
        TColor Color;
    };
    const TCase cases[] = {
        {m1, playing, CheckInPlayingColor},
        {m1, present, CheckInPresentColor},
        {m2, warned, CheckInWarnedColor},
        {m2, absent, CheckInAbsentColor},
        {m2, present, clNone},
        {m2, nullptr, clNone},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(CheckInColor(Style, c.Player, *c.Match), c.Color) << (c.Player ? qPrintable(c.Player->Name) : "none");

    const QImage image = Paint({m1, m2});
    // Side 1 (right-aligned): the marker at the right end; side 2 at the
    // left end.
    auto marker = [&](int row, int tag) {
        const QRect r = Cell(row, tag);
        const int x = tag == mcSide1 ? r.right() - 2 - 8 : r.left() + 2 + 8;
        return image.pixelColor(x, r.center().y());
    };
    EXPECT_EQ(marker(0, mcSide1), ColorOf(CheckInPlayingColor));
    EXPECT_EQ(marker(0, mcSide2), ColorOf(CheckInPresentColor));
    EXPECT_EQ(marker(1, mcSide1), ColorOf(CheckInWarnedColor));
    EXPECT_EQ(marker(1, mcSide2), ColorOf(CheckInAbsentColor));

    // With the tournament's own check-in the players' flags count.
    T.CheckInType = 1;
    absent->CheckedIn = true;
    EXPECT_EQ(CheckInColor(Style, absent, *m2), CheckInPresentColor);
    EXPECT_EQ(CheckInColor(Style, present, *m1), CheckInAbsentColor);

    // Without match colours: no markers, and no room kept for them.
    Style.ShowMatchColors = false;
    EXPECT_EQ(CheckInColor(Style, playing, *m1), clNone);
    const QImage plain = Paint({m1, m2});
    const QRect r = Cell(0, mcSide1);
    EXPECT_EQ(Count(plain, r, ColorOf(CheckInPlayingColor)), 0);
}

// A long name ends in an ellipsis and keeps its start, on either side of
// the list; a line break shows as the sheets show it.
TEST(MatchListTexts, ALongNameIsElidedAtItsEndAndABreakIsMarked)
{
    const QFontMetrics metrics(QApplication::font());
    const QString name = QStringLiteral("Schmidt, Lukas\r\nMaria Theresia von Hohenberg-Sigmaringen");
    const QString shown = FittedListText(name, metrics, 120);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Schmidt, Lukas"))) << qPrintable(shown);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << qPrintable(shown);
    EXPECT_LE(metrics.horizontalAdvance(shown), 120);
    EXPECT_FALSE(shown.contains(u'\n'));
    const QString whole = FittedListText(name, metrics, 2000);
    EXPECT_EQ(whole, QStringLiteral("Schmidt, Lukas") + QChar(0x00B6) +
                         QStringLiteral("Maria Theresia von Hohenberg-Sigmaringen"));
}

// What is measured of a name for a room: its whole when it fits, else a
// start already wider than the room that is not much longer than the
// room has pixels; a list shows the same ellipsis of a name of 10,000
// characters as of its whole.
TEST(MatchListTexts, OnlyTheStartOfANameTheRoomCanShowIsMeasured)
{
    const QFontMetricsF metrics(QApplication::font());
    const struct {
        QString Text;
        int Room;
    } cases[] = {
        {QString(), 100},
        {QStringLiteral("Kim"), 100},
        {QStringLiteral("Kim"), 0},
        {QString(10000, u'i'), 100},
        {QString(10000, u'W'), 100},
        {QString(10000, u'i'), 0},
        {QString(5000, u'm') + QString(5000, u'i'), 300},
        // Pairs of surrogates (a script outside the basic plane) are not split.
        {QString::fromUcs4(U"\U00010348").repeated(3000), 80},
    };
    for (const auto &c : cases) {
        const QString start = TextStartPastWidth(metrics, c.Text, c.Room);
        SCOPED_TRACE(qPrintable(QStringLiteral("%1 characters, room %2").arg(c.Text.size()).arg(c.Room)));
        EXPECT_TRUE(c.Text.startsWith(start));
        if (metrics.horizontalAdvance(c.Text) <= c.Room) {
            EXPECT_EQ(start, c.Text);
            continue;
        }
        EXPECT_GT(metrics.horizontalAdvance(start), c.Room);
        EXPECT_LE(start.size(), 2 * c.Room + 16);
        EXPECT_FALSE(start.back().isHighSurrogate());
    }
    const QFontMetrics list(QApplication::font());
    const QString name = QStringLiteral("Vandenberghe-") + QString(10000, u'w');
    EXPECT_EQ(FittedListText(name, list, 150), list.elidedText(name, Qt::ElideRight, 150));
}

// A name of 10,000 characters paints as the start of it that is already
// wider than its cell does, pixel for pixel, on both sides, with a flag
// and with a partner.
TEST_F(RowPainterTest, ANameOfTenThousandCharactersPaintsAsItsStartDoes)
{
    const QString name = QStringLiteral("Vandenberghe-") + QString(9987, u'w');
    const QString start = name.left(400);
    TEntry *long1 = AddEntry(T, 1, Player(1, name, Blue), Player(2, name));
    TEntry *long2 = AddEntry(T, 2, Player(3, name, Pink));
    TEntry *cut1 = AddEntry(T, 3, Player(4, start, Blue), Player(5, start));
    TEntry *cut2 = AddEntry(T, 4, Player(6, start, Pink));
    const TDateTime nine = EncodeDateTime(2026, 5, 1, 9, 0);
    TMatch *whole = AddMatch(T, 1, Draw, long1, long2, nine);
    TMatch *cut = AddMatch(T, 2, Draw, cut1, cut2, nine);
    const QImage image = Paint({whole, cut});
    for (int tag : {int(mcSide1), int(mcSide2)}) {
        const QRect first = Cell(0, tag);
        const QRect second = Cell(1, tag);
        // Below the separator line a row may have above it.
        const QImage a = image.copy(first.adjusted(0, 1, 0, 0));
        const QImage b = image.copy(second.adjusted(0, 1, 0, 0));
        EXPECT_EQ(a, b) << "column " << tag;
    }
}

TEST_F(RowPainterTest, TheSearchHitIsLimeBehindTheMatchingName)
{
    TMatch *m = AddMatch(T, 1, Draw, AddEntry(T, 1, Player(1, QStringLiteral("Jansen"))),
                         AddEntry(T, 2, Player(2, QStringLiteral("Smit"))));
    Style.SearchText = QStringLiteral("JANS");
    const QImage image = Paint({m});
    const QColor lime(0, 0xFF, 0);
    EXPECT_GT(Count(image, Cell(0, mcSide1), lime), 50);
    EXPECT_EQ(Count(image, Cell(0, mcSide2), lime), 0);
    Style.SearchText.clear();
    EXPECT_EQ(Count(Paint({m}), Cell(0, mcSide1), lime), 0);
}

TEST_F(RowPainterTest, APairOfOneCountryShowsOneFlagAndOfTwoCountriesTwo)
{
    Style.ShowMatchColors = false;
    TEntry *same = AddEntry(T, 1, Player(1, QStringLiteral("A"), Blue), Player(2, QStringLiteral("B"), Blue));
    TEntry *mixed = AddEntry(T, 2, Player(3, QStringLiteral("C"), Blue), Player(4, QStringLiteral("D"), Pink));
    TMatch *m = AddMatch(T, 1, Draw, same, mixed);
    const QImage image = Paint({m});
    const int flagPixels = 21 * 14;
    const QColor blue(0, 0, 255), pink(255, 0, 255);
    // Side 1: the pair of one country, one flag (the partner's).
    EXPECT_EQ(Count(image, Cell(0, mcSide1), blue), flagPixels);
    EXPECT_EQ(Count(image, Cell(0, mcSide1), pink), 0);
    // Side 2: two flags.
    EXPECT_EQ(Count(image, Cell(0, mcSide2), blue), flagPixels);
    EXPECT_EQ(Count(image, Cell(0, mcSide2), pink), flagPixels);
    // Without flags shown, none.
    Style.ShowMatchFlags = false;
    EXPECT_EQ(Count(Paint({m}), Cell(0, mcSide2), blue), 0);
}

TEST_F(RowPainterTest, AnOfficialWhoIsNotNeutralGetsARedCellWhenTheCheckIsOn)
{
    TMatch *m = AddMatch(T, 1, Draw, AddEntry(T, 1, Player(1, QStringLiteral("A"), Blue)),
                         AddEntry(T, 2, Player(2, QStringLiteral("B"), Pink)));
    TOfficial *official = T.Officials->Add();
    official->ID = 1;
    official->Name = QStringLiteral("Umpire");
    official->Country = Blue;
    m->SetOfficial1(official);
    // Player A is present: the check looks at the players on site.
    m->Status = 1;
    EXPECT_EQ(MatchCellText(*m, mcOfficial1), official->FLName() + QStringLiteral(" (BLU)"));
    const QColor red(255, 0, 0);
    T.OfficialNeutrality = false;
    EXPECT_EQ(Count(Paint({m}), Cell(0, mcOfficial1), red), 0);
    T.OfficialNeutrality = true;
    const QRect cell = Cell(0, mcOfficial1);
    EXPECT_GT(Count(Paint({m}), cell, red), cell.width() * cell.height() / 2);
    // Another country: neutral.
    official->Country =
        AddCountry(T, 3, QStringLiteral("Other"), QStringLiteral("OTH"), QStringLiteral("OTH"), QStringLiteral("OT"));
    EXPECT_EQ(Count(Paint({m}), Cell(0, mcOfficial1), red), 0);
}

TEST_F(RowPainterTest, ABreakPieGrowsSixDegreesAMinute)
{
    const QColor pie = ColorOf(BreakPieColor);
    struct TCase {
        int Minutes;
        bool UpperRight; // 60 degrees
        bool LowerLeft;  // 240 degrees
    };
    const TCase cases[] = {{20, true, false}, {90, true, true}, {1, false, false}};
    for (const TCase &c : cases) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            DrawBreakPie(p, &Small, 0, 0, c.Minutes);
        }
        EXPECT_EQ(image.pixelColor(8 + 3, 8 - 4) == pie, c.UpperRight) << c.Minutes;
        EXPECT_EQ(image.pixelColor(8 - 3, 8 + 4) == pie, c.LowerLeft) << c.Minutes;
    }
}

TEST_F(RowPainterTest, AReversedMatchShowsSide2FirstAndPlayerTextsAreWhiteWhenSelected)
{
    TMatch *m = AddMatch(T, 1, Draw, AddEntry(T, 1, Player(1, QStringLiteral("Home"))),
                         AddEntry(T, 2, Player(2, QStringLiteral("Away"))));
    EXPECT_TRUE(MatchCellText(*m, mcSide1).contains(QStringLiteral("Home")));
    m->ReverseHomeAway = true;
    EXPECT_TRUE(MatchCellText(*m, mcSide1).contains(QStringLiteral("Away")));
    EXPECT_TRUE(MatchCellText(*m, mcSide2).contains(QStringLiteral("Home")));
    EXPECT_EQ(PlayerFontColor(true), QColor(Qt::white));
    EXPECT_EQ(PlayerFontColor(false), QColor(Qt::black));
}

// A list with a bit of everything the rows paint: pairs with flags, names
// too long for their cell, breaks, check-in markers, a first check-in, an
// amount due, highlights, a selected row, a search hit, an official who is
// not neutral and a new day.
class RowPictureTest : public RowPainterTest {
protected:
    // Amounts and times in the C locale's texts, whatever the machine's
    // locale is.
    const TCLocale Locale;

    std::vector<TMatch *> Fixture()
    {
        T.ShowFirstCheckIn = true;
        T.OfficialNeutrality = true;
        const TDateTime now = Now();
        // Half a minute off the minute, so that the whole minutes left do
        // not change while the rows are painted.
        auto rested = [&](TPlayer *p, double minutesAgo) {
            p->LastTimeOnCourt = now - (minutesAgo - 0.5) / MinsPerDay;
        };
        TPlayer *a = Player(1, QStringLiteral("Alvarez"), Blue);
        TPlayer *b = Player(2, QStringLiteral("Brennan"), Pink);
        TPlayer *c = Player(3, QStringLiteral("Castellanos-Villanueva de la Fuente y Montenegro"), Blue);
        TPlayer *d = Player(4, QStringLiteral("Dorsey"));
        TPlayer *e = Player(5, QStringLiteral("Eriksson-Hallberg-Lindqvist-Sandström"), Pink);
        TPlayer *f = Player(6, QStringLiteral("Fontaine"), Blue);
        TPlayer *g = Player(7, QStringLiteral("Guzman"), Pink);
        TPlayer *h = Player(8, QStringLiteral("Hoffmann"), Pink);
        rested(a, 10);
        rested(c, 25);
        rested(f, 1);
        rested(h, 29);
        a->IsPlaying = true;
        d->Discount = Currency::FromInt(-5);
        g->Discount = Currency::FromInt(-5);
        TEntry *ea = AddEntry(T, 1, a);
        TEntry *eb = AddEntry(T, 2, b);
        TEntry *ec = AddEntry(T, 3, c, d);
        TEntry *ee = AddEntry(T, 4, e, f);
        TEntry *eg = AddEntry(T, 5, g, h);
        TEntry *ed = AddEntry(T, 6, d);
        const TDateTime nine = EncodeDateTime(2026, 5, 1, 9, 0);
        const TDateTime ten = EncodeDateTime(2026, 5, 1, 10, 0);
        const TDateTime nextDay = EncodeDateTime(2026, 5, 2, 9, 0);
        std::vector<TMatch *> matches = {
            AddMatch(T, 1, Draw, ea, eb, nine),    AddMatch(T, 2, Draw, ec, ee, nine),
            AddMatch(T, 3, Draw, eg, ea, ten),     AddMatch(T, 4, Draw, ee, ed, ten),
            AddMatch(T, 5, Draw, eb, ec, nextDay), AddMatch(T, 6, Draw, ed, eg, nextDay),
        };
        matches[0]->Status = 1 << 2;
        matches[1]->Highlight = 3;
        matches[3]->Highlight = 5;
        matches[2]->ReverseHomeAway = true;
        TOfficial *official = T.Officials->Add();
        official->ID = 1;
        official->Name = QStringLiteral("Umpire");
        official->Country = Blue;
        matches[0]->SetOfficial1(official);
        matches[0]->Status |= 1;
        matches[4]->SetOfficial2(official);
        Style.SearchText = QStringLiteral("brenn");
        return matches;
    }

    QImage PaintFixture()
    {
        // The face the reference was painted in, asked for by its own name:
        // the machine's default face and its aliases do not change it.
        QFont face = View.font();
        face.setFamilies({ReferenceFamily});
        View.setFont(face);
        const std::vector<TMatch *> matches = Fixture();
        Paint(matches);
        View.SelectRow(3);
        QApplication::processEvents();
        return View.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    static inline const QString ReferenceFamily = QStringLiteral("DejaVu Sans");

    // What the picture depends on beyond the rows: the font the view paints
    // with.
    QString FontPrint() const
    {
        const QFont font = View.font();
        const QFontMetrics fm(font);
        return QStringLiteral("%1 %2 %3 %4\n")
            .arg(QFontInfo(font).family())
            .arg(QFontInfo(font).pixelSize())
            .arg(fm.horizontalAdvance(QStringLiteral("Castellanos-Villanueva de la Fuente")))
            .arg(fm.height());
    }
};

// The rows paint the same picture as the painter always has. The reference
// was painted with the plain painter; FX_WRITE_ROW_PICTURE=1 writes it anew.
// The rows are painted in DejaVu Sans (scripts/setup.sh installs it) on
// every machine; its metrics are checked first, so that a machine that
// paints it otherwise says so.
TEST_F(RowPictureTest, TheRowsPaintTheReferencePicture)
{
    const QImage image = PaintFixture();
    const QString folder = QStringLiteral(FX_TEST_DATA_DIR "/match_rows");
    const QString picturePath = folder + QStringLiteral("/reference.png");
    const QString printPath = folder + QStringLiteral("/reference_font.txt");
    if (qEnvironmentVariableIsSet("FX_WRITE_ROW_PICTURE")) {
        QDir().mkpath(folder);
        ASSERT_TRUE(image.save(picturePath));
        QFile print(printPath);
        ASSERT_TRUE(print.open(QIODevice::WriteOnly));
        print.write(FontPrint().toUtf8());
        return;
    }
    QFile print(printPath);
    ASSERT_TRUE(print.open(QIODevice::ReadOnly));
    ASSERT_EQ(QString::fromUtf8(print.readAll()), FontPrint()) << "the rows are painted in another face or size";
    const QImage reference = QImage(picturePath).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(reference.size(), image.size());
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != reference.pixel(x, y))
                ++differing;
    EXPECT_EQ(differing, 0);
}

// A second paint of the same rows is the first one's picture.
TEST_F(RowPictureTest, ASecondPaintIsTheSamePicture)
{
    const QImage first = PaintFixture();
    View.viewport()->repaint();
    const QImage second = View.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(first, second);
}

} // namespace
