// The page header of a printed draw sheet: the standard header (the
// tournament's name and logo, the draw's name in a band, the date and
// time, the site, the program and the club), the federation form and the
// ranking form, whose date, week and ranking boxes are left empty for
// filling in by hand.
//
// A rectangle (left, top, right, bottom) excludes its right and bottom
// edges, as does the end point of a line: the frames lie on the left and
// top coordinates and one unit inside the right and bottom ones. Texts
// placed at a point have their top left corner there; texts placed in a
// rectangle start at its top, and those shown with the prefix character
// underline the character after an ampersand.

#include "views/draws/dravo_draw.h"

#include "common/datetime.h"
#include "model/base/date_texts.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "platform/program_helpers.h"
#include "platform/resolution_picture.h"
#include "views/draws/data/sheet_cell_text.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// A host-named logo larger than this is not read.
constexpr qint64 MaxHeaderLogoBytes = 16 * 1024 * 1024;

int HeaderZeroHeight(const QPainter &canvas)
{
    return QFontMetrics(canvas.font(), canvas.device()).height();
}

// What a header measures and lays out of a text: no more characters than
// the width has pixels (no character is narrower than one), so that a
// name of thousands of characters is never shaped whole; a bounded text
// is still wider than the width when the whole one is.
QString HeaderShown(const QString &text, int width)
{
    const int limit = SheetCellTextLimit(width) + 1;
    return text.size() > limit ? text.left(limit) : text;
}

// The width the painter's window has, for a text placed without a box (a
// picture being recorded has none yet: then a page's width at most).
int HeaderCanvasWidth(const QPainter &canvas)
{
    constexpr int PageWidth = 8192;
    const int window = canvas.window().width();
    const int device = canvas.device() ? canvas.device()->width() : 0;
    const int width = std::max(window, device);
    return width > 0 ? width : PageWidth;
}

int HeaderTextWidth(const QPainter &canvas, const QString &text)
{
    return QFontMetrics(canvas.font(), canvas.device()).horizontalAdvance(HeaderShown(text, HeaderCanvasWidth(canvas)));
}

void SetHeaderFontSize(QPainter &canvas, int points)
{
    QFont font = canvas.font();
    font.setPointSize(points);
    canvas.setFont(font);
}

void SetHeaderBold(QPainter &canvas, bool bold)
{
    QFont font = canvas.font();
    font.setBold(bold);
    canvas.setFont(font);
}

// The (left, top, right, bottom) rectangle.
QRect HeaderBox(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

// The frame of the (left, top, right, bottom) rectangle with the pen and
// brush of the canvas.
void HeaderFrameBox(QPainter &canvas, int left, int top, int right, int bottom)
{
    if (right - left < 1 || bottom - top < 1)
        return;
    canvas.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

// A horizontal line from x1 up to (not including) x2.
void HeaderHLine(QPainter &canvas, int x1, int x2, int y)
{
    if (x2 - 1 >= x1)
        canvas.drawLine(x1, y, x2 - 1, y);
}

// A vertical line from y1 up to (not including) y2.
void HeaderVLine(QPainter &canvas, int x, int y1, int y2)
{
    if (y2 - 1 >= y1)
        canvas.drawLine(x, y1, x, y2 - 1);
}

void HeaderTextAt(QPainter &canvas, int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    // The text's room: from x to the canvas's right edge.
    const QRect room(x, y, std::max(HeaderCanvasWidth(canvas) - x, 0),
                     QFontMetrics(canvas.font(), canvas.device()).height());
    DrawTextInBox(canvas, room, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine,
                  HeaderShown(text, HeaderCanvasWidth(canvas)));
}

enum class THeaderPrefix { Shown, None };

void HeaderTextIn(QPainter &canvas, const QRect &rect, Qt::Alignment align, const QString &text, THeaderPrefix prefix)
{
    if (text.isEmpty())
        return;
    int flags = int(align) | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine;
    if (prefix == THeaderPrefix::Shown)
        flags |= Qt::TextShowMnemonic;
    DrawTextInBox(canvas, rect, flags, HeaderShown(text, std::max(rect.width(), HeaderCanvasWidth(canvas))));
}

// The logo the tournament names: a plain file name inside the program's
// picture folder only; a null image when there is none or it cannot be
// read.
QImage HeaderHostLogo(const TTournament &t)
{
    const QString name = t.Logo.trimmed();
    if (name.isEmpty())
        return QImage();
    const QString file = HostPictureFileName(name);
    if (file.isEmpty())
        return QImage();
    const QFileInfo info(file);
    if (!info.isFile() || info.size() > MaxHeaderLogoBytes)
        return QImage();
    QImageReader reader(file);
    return reader.read();
}

QImage HeaderHeldLogo(const TTournament &t)
{
    QImage image;
    if (!t.LogoPicture.IsEmpty())
        image.loadFromData(t.LogoPicture.Data,
                           t.LogoPicture.Format.isEmpty() ? nullptr : t.LogoPicture.Format.toLatin1().constData());
    return image;
}

QString HeaderTournamentName(const TTournament &t)
{
    return t.TournamentInformation ? t.TournamentInformation->TournamentName : QString();
}

// Shrinks the font from its size by one point while the text is wider
// than the width and the size is above 8 points.
void FitHeaderFontToWidth(QPainter &canvas, const QString &text, int width)
{
    const QString measured = HeaderShown(text, width);
    while (HeaderTextWidth(canvas, measured) > width && canvas.font().pointSize() > 8)
        SetHeaderFontSize(canvas, canvas.font().pointSize() - 1);
}

// The site, the program and the club across the box.
void PaintHeaderSiteLine(QPainter &canvas, const QRect &box, const TTournament &t, THeaderPrefix clubPrefix)
{
    HeaderTextIn(canvas, box, Qt::AlignRight, t.Website + QLatin1Char(' '), THeaderPrefix::Shown);
    HeaderTextIn(canvas, box, Qt::AlignHCenter, GetApplicationTitle(), THeaderPrefix::Shown);
    HeaderTextIn(canvas, box, Qt::AlignLeft, QLatin1Char(' ') + t.ClubName, clubPrefix);
}

} // namespace

void TDravoDraw::PaintHeaderToCanvas(QPainter &ACanvas, int Xoffset, int Yoffset, int AWidth, int AHeight)
{
    if (!Draw || !Tournament())
        return;
    ACanvas.save();
    if (HeaderType == 1)
        PaintFederationHeader(ACanvas, Xoffset, Yoffset, AWidth);
    else if (HeaderType == 2)
        PaintRankingHeader(ACanvas, Xoffset, Yoffset, AWidth);
    else
        PaintStandardHeader(ACanvas, Xoffset, Yoffset, AWidth, AHeight);
    ACanvas.restore();
}

void TDravoDraw::PaintStandardHeader(QPainter &ACanvas, int X, int Y, int W, int H)
{
    const TTournament &t = *Tournament();
    const int u = (H - 10) / 6;
    // A box too low for a line of text of one point has no header.
    if (u < 1)
        return;

    // The large size fits twice the unit, the small one the unit.
    int large = 16, small = 8;
    SetHeaderFontSize(ACanvas, 32);
    if (HeaderZeroHeight(ACanvas) + 2 > u) {
        bool largeFound = false;
        int size = 32;
        while (size > 1 && HeaderZeroHeight(ACanvas) + 2 > u) {
            --size;
            SetHeaderFontSize(ACanvas, size);
            const int h = HeaderZeroHeight(ACanvas) + 2;
            if (!largeFound && h < 2 * u) {
                large = size;
                largeFound = true;
            }
            if (h <= u)
                small = size;
        }
        if (!largeFound)
            large = size;
        small = std::min(small, size);
    }

    ACanvas.setBrush(Qt::NoBrush);
    QImage logo = HeaderHostLogo(t);
    if (logo.isNull() && t.Logo.trimmed().isEmpty())
        logo = HeaderHeldLogo(t);
    if (!logo.isNull()) {
        DrawPicture(ACanvas, logo, X + W - 6 * u, Y, 6 * u, 6 * u);
        W -= 6 * u;
    }

    const QString title = QLatin1Char(' ') + HeaderTournamentName(t);
    SetHeaderBold(ACanvas, true);
    SetHeaderFontSize(ACanvas, large);
    FitHeaderFontToWidth(ACanvas, title, W);
    HeaderTextAt(ACanvas, X, Y, HeaderShown(title, W));
    SetHeaderBold(ACanvas, false);

    if (t.TournamentType == 1) {
        const QString initials = QStringLiteral("Paraaf:") + QString(40, QLatin1Char(' '));
        SetHeaderFontSize(ACanvas, 6);
        HeaderTextAt(ACanvas, X + W - HeaderTextWidth(ACanvas, initials), Y + 4 * u - HeaderZeroHeight(ACanvas),
                     initials);
    }

    const int bandTop = Y + static_cast<int>(std::nearbyint(2.5 * u));
    HeaderFrameBox(ACanvas, X, bandTop, X + W, Y + 5 * u);
    HeaderHLine(ACanvas, X, X + W - 1, Y + 5 * u);
    // The print date stands at the band's lower right: the draw's name
    // ends before it, shrunk and, past the smallest size, cut with "…".
    const QString printDate = FormatDisplayDateTime(Now(), t.DateDisplayStyle, t.TimeDisplayStyle) + QLatin1Char(' ');
    SetHeaderFontSize(ACanvas, small);
    const int dateWidth = HeaderTextWidth(ACanvas, printDate);
    const int nameRoom = std::max(0, W - dateWidth - u / 2);
    QString drawName = QLatin1Char(' ') + DrawName();
    SetHeaderFontSize(ACanvas, large);
    FitHeaderFontToWidth(ACanvas, drawName, nameRoom);
    const QFontMetrics nameMetrics(ACanvas.font(), ACanvas.device());
    drawName = HeaderShown(drawName, nameRoom);
    if (nameMetrics.horizontalAdvance(drawName) > nameRoom)
        drawName = nameMetrics.elidedText(drawName, Qt::ElideRight, nameRoom);
    HeaderTextIn(ACanvas, HeaderBox(X, bandTop, X + nameRoom, Y + 5 * u), Qt::AlignLeft, drawName, THeaderPrefix::None);

    SetHeaderFontSize(ACanvas, small);
    HeaderTextIn(ACanvas, HeaderBox(X, Y + 4 * u, X + W, Y + 5 * u), Qt::AlignRight, printDate, THeaderPrefix::Shown);
    PaintHeaderSiteLine(ACanvas, HeaderBox(X, Y + 5 * u, X + W, Y + 6 * u), t, THeaderPrefix::Shown);
    HeaderHLine(ACanvas, X, X + W, Y + 6 * u);
}

void TDravoDraw::PaintFederationHeader(QPainter &ACanvas, int X, int Y, int W)
{
    const TTournament &t = *Tournament();
    SetHeaderFontSize(ACanvas, 8);
    const int r = HeaderZeroHeight(ACanvas) + 2;

    const QImage logo = HeaderHostLogo(t);
    if (!logo.isNull()) {
        DrawPicture(ACanvas, logo, X + W - 6 * r, Y, 6 * r, 6 * r);
        W -= 6 * r;
    }
    HeaderFrameBox(ACanvas, X, Y, X + W, Y + 5 * r);
    ACanvas.setBrush(Qt::NoBrush);
    const int third = X + W / 3, twoThirds = X + 2 * W / 3;

    // The tournament, its dates and its category.
    HeaderHLine(ACanvas, X, X + W, Y + 2 * r);
    HeaderVLine(ACanvas, third, Y, Y + 2 * r);
    HeaderVLine(ACanvas, twoThirds, Y, Y + 2 * r);
    SetHeaderFontSize(ACanvas, 8);
    HeaderTextAt(ACanvas, X, Y, HeaderShown(QLatin1Char(' ') + HeaderTournamentName(t), W));
    SetHeaderFontSize(ACanvas, 6);
    HeaderTextAt(ACanvas, third, Y, QStringLiteral(" Datum Toernooi"));
    SetHeaderFontSize(ACanvas, 8);
    HeaderTextAt(ACanvas, third, Y + r, QStringLiteral("  ") + t.PlayingDates());
    SetHeaderFontSize(ACanvas, 6);
    HeaderTextAt(ACanvas, twoThirds, Y, QStringLiteral(" Toernooicategorie"));
    SetHeaderFontSize(ACanvas, 8);
    HeaderTextIn(ACanvas, HeaderBox(twoThirds, Y + r, X + W, Y + 2 * r), Qt::AlignHCenter, t.Category,
                 THeaderPrefix::None);

    // The place, the age group (the draw) and the birth years.
    HeaderHLine(ACanvas, X, X + W, Y + 4 * r);
    HeaderVLine(ACanvas, third, Y + 2 * r, Y + 4 * r);
    HeaderVLine(ACanvas, twoThirds, Y + 2 * r, Y + 4 * r);
    SetHeaderFontSize(ACanvas, 6);
    HeaderTextAt(ACanvas, X, Y + 2 * r, QStringLiteral(" Plaats"));
    HeaderTextAt(ACanvas, third, Y + 2 * r, QStringLiteral(" Leeftijdscategorie"));
    HeaderTextAt(ACanvas, twoThirds, Y + 2 * r, QStringLiteral(" Geboortejaren"));
    SetHeaderFontSize(ACanvas, 8);
    HeaderTextIn(ACanvas, HeaderBox(X, Y + 3 * r, third, Y + 4 * r), Qt::AlignHCenter, t.Location, THeaderPrefix::None);
    HeaderTextIn(ACanvas, HeaderBox(third, Y + 3 * r, twoThirds, Y + 4 * r), Qt::AlignHCenter, DrawName(),
                 THeaderPrefix::None);
    const TEvent *event = Draw->Event;
    if (event && event->MaxAge != 0 && t.TournamentDays->Count() > 0) {
        const int firstYear = ToQDate(t.TournamentDays->Items(0)->Date).year();
        const QString years =
            QStringLiteral("%1, %2 en later").arg(firstYear - event->MaxAge).arg(firstYear - event->MaxAge + 1);
        HeaderTextIn(ACanvas, HeaderBox(twoThirds, Y + 3 * r, X + W, Y + 4 * r), Qt::AlignHCenter, years,
                     THeaderPrefix::None);
    }

    PaintHeaderSiteLine(ACanvas, HeaderBox(X, Y + 4 * r, X + W, Y + 5 * r), t, THeaderPrefix::None);
}

void TDravoDraw::PaintRankingHeader(QPainter &ACanvas, int X, int Y, int W)
{
    const TTournament &t = *Tournament();
    SetHeaderFontSize(ACanvas, 8);
    const int r = HeaderZeroHeight(ACanvas) + 2;

    HeaderFrameBox(ACanvas, X, Y, X + W, Y + 6 * r);
    ACanvas.setBrush(Qt::NoBrush);
    const QImage logo = HeaderHostLogo(t);
    if (!logo.isNull()) {
        DrawPicture(ACanvas, logo, X + W - 6 * r, Y, 6 * r, 6 * r);
        HeaderVLine(ACanvas, X + W - 1, Y, Y + 6 * r);
        W -= 6 * r;
        HeaderVLine(ACanvas, X + W - 1, Y, Y + 6 * r);
    }

    // The draw and the tournament.
    const QRect row1 = HeaderBox(X, Y, X + W, Y + r);
    HeaderHLine(ACanvas, X, X + W, Y + r);
    SetHeaderBold(ACanvas, true);
    HeaderTextIn(ACanvas, row1, Qt::AlignRight, DrawName() + QLatin1Char(' '), THeaderPrefix::None);
    SetHeaderBold(ACanvas, false);
    HeaderTextIn(ACanvas, row1, Qt::AlignLeft, QLatin1Char(' ') + HeaderTournamentName(t), THeaderPrefix::Shown);

    // The dates, the week and the stars.
    const int third = X + W / 3, twoThirds = X + 2 * W / 3;
    HeaderHLine(ACanvas, X, X + W, Y + 3 * r);
    HeaderVLine(ACanvas, third, Y + r, Y + 3 * r);
    HeaderVLine(ACanvas, twoThirds, Y + r, Y + 3 * r);
    SetHeaderFontSize(ACanvas, 6);
    HeaderTextAt(ACanvas, X, Y + r, QStringLiteral(" Datum Toernooi"));
    HeaderTextAt(ACanvas, third, Y + r, QStringLiteral(" Week"));
    SetHeaderFontSize(ACanvas, 8);
    HeaderTextAt(ACanvas, twoThirds, Y + 2 * r, QStringLiteral(" Dames/Heren NRt ........ sterren"));

    // The ranking dates.
    const int half = X + W / 2;
    HeaderHLine(ACanvas, X, X + W, Y + 5 * r);
    HeaderVLine(ACanvas, half, Y + 3 * r, Y + 5 * r);
    SetHeaderFontSize(ACanvas, 6);
    HeaderTextAt(ACanvas, X, Y + 3 * r, QStringLiteral(" Datum ranglijst acceptatie"));
    HeaderTextAt(ACanvas, half, Y + 3 * r, QStringLiteral(" Datum ranglijst plaatsing"));

    SetHeaderFontSize(ACanvas, 8);
    PaintHeaderSiteLine(ACanvas, HeaderBox(X, Y + 5 * r, X + W, Y + 6 * r), t, THeaderPrefix::None);
}
