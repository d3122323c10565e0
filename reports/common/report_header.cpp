/*
 * Draws the header and footer of the report pages. Both Print methods return early unless the
 * component is enabled, the pass is the final one and there is a canvas; they then turn their
 * place into device pixels and draw one of two forms. The header either replays the page header of
 * the draw sheet, scaled to its box, or lays out logo, rule, name, title and three columns itself.
 * The footer is a signature box or two lines of text. The text helpers keep long texts within the
 * room given to them and work in the font the canvas has at that moment.
 */
#include "reports/common/report_header.h"

#include "model/base/date_texts.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "platform/program_helpers.h"
#include "platform/resolution_picture.h"
#include "reports/core/report_picture.h"
#include "reports/core/report_printer.h"
#include "reports/core/report_tools.h"
#include "reports/core/text_fit.h"
#include "views/draws/dravo_draw.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPicture>
#include <QRect>

#include <algorithm>
#include <cmath>

long double HeaderHeight()
{
    return PixelsToMM(HeaderHeightPixels);
}

namespace {

// The rectangle of a component in device pixels of the report printer.
QRect ComponentRect(const TReportPrinter &APrinter, const TReportComponent &AComponent, double OfsX, double OfsY)
{
    // Each edge is converted from its own position instead of adding a converted size, so two
    // components that share an edge in report units get the same pixel there.
    const int left = APrinter.XPos(AComponent.Left + OfsX);
    const int top = APrinter.YPos(AComponent.Top + OfsY);
    const int right = APrinter.XPos(AComponent.Left + OfsX + AComponent.Width);
    const int bottom = APrinter.YPos(AComponent.Top + OfsY + AComponent.Height);
    // A QRect made from two corners includes both of them: with left 100 and right 300, width() is
    // 201 while right() - left() is 200. PrintStandard uses the difference.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The line height of the current font on this device, whatever the text. PrintStandard steps down
// the page with it, so the font of the line must be set before the call.
int HeightOfZero(const QPainter &ACanvas)
{
    return QFontMetrics(ACanvas.font(), ACanvas.device()).height();
}

// AText from (AX, AY), in a box up to ARight: the room its fitting gives it.
void DrawPlainText(QPainter &ACanvas, int AX, int AY, int ARight, const QString &AText)
{
    if (AText.isEmpty())
        return;
    // The width is held at 0 when the start lies past ARight, so the box never gets a negative
    // width.
    DrawTextInBox(ACanvas, QRect(AX, AY, std::max(ARight - AX, 0), HeightOfZero(ACanvas)),
                  Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, AText);
}

void SetPointSize(QPainter &ACanvas, int ASize)
{
    QFont font = ACanvas.font();
    font.setPointSize(ASize);
    ACanvas.setFont(font);
}

// ALeft at the left end of ABox's first line and ARight at its right end,
// in the canvas's font, each ending in "…" where the two do not fit the
// box together: the shorter keeps its width up to half the box, the other
// takes what is left.
void DrawLineEnds(QPainter &ACanvas, const QRect &ABox, const QString &ALeft, const QString &ARight)
{
    const int flags = Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    const QFont &font = ACanvas.font();
    const QPaintDevice *device = ACanvas.device();
    const int width = std::max(ABox.width(), 0);
    // A blank's room between the two.
    const int gap = ALeft.isEmpty() || ARight.isEmpty()
                        ? 0
                        : static_cast<int>(std::ceil(TextWidthUpTo(font, device, QStringLiteral(" "), width)));
    const int room = std::max(width - gap, 0);
    const double left = ALeft.isEmpty() ? 0 : TextWidthUpTo(font, device, ALeft, room + 1);
    const double right = ARight.isEmpty() ? 0 : TextWidthUpTo(font, device, ARight, room + 1);
    int leftRoom = width;
    int rightRoom = width;
    // Worked example with a room of 300: widths 100 and 260 do not fit together, so the left keeps
    // its 100 and the right gets 200. Widths 200 and 220 are both over half, so each gets 150.
    // Where the two fit, both rooms stay at the full width; the boxes overlap but the texts do
    // not.
    if (left + right > room) {
        const int half = room / 2;
        if (left <= half) {
            leftRoom = static_cast<int>(std::ceil(left));
            rightRoom = room - leftRoom;
        } else if (right <= half) {
            rightRoom = static_cast<int>(std::ceil(right));
            leftRoom = room - rightRoom;
        } else {
            // With an odd room the spare pixel goes to the right text: 301 becomes 150 and 151.
            leftRoom = half;
            rightRoom = room - half;
        }
    }
    if (!ALeft.isEmpty())
        DrawTextInBox(ACanvas, QRect(ABox.left(), ABox.top(), std::max(leftRoom, 0), ABox.height()),
                      flags | Qt::AlignLeft, TextElidedToWidth(font, device, ALeft, std::max(leftRoom, 0)));
    // The box is placed back from the right edge, which leaves the gap in the middle. With width
    // 310, gap 10 and rooms of 100 and 200, the left text has 0 to 100 and the right one 110 to
    // 310.
    if (!ARight.isEmpty())
        DrawTextInBox(
            ACanvas,
            QRect(ABox.left() + width - std::max(rightRoom, 0), ABox.top(), std::max(rightRoom, 0), ABox.height()),
            flags | Qt::AlignRight, TextElidedToWidth(font, device, ARight, std::max(rightRoom, 0)));
}

void PaintPlaceholder(QPainter &APainter, const QRect &ARect, const QString &AText)
{
    APainter.save();
    APainter.setPen(Qt::black);
    APainter.setBrush(Qt::NoBrush);
    APainter.drawRect(ARect);
    APainter.drawLine(ARect.topLeft(), ARect.bottomRight());
    APainter.drawLine(ARect.topRight(), ARect.bottomLeft());
    DrawTextInBox(APainter, ARect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, AText);
    APainter.restore();
}

} // namespace

QString FooterDateTimeText(const QDateTime &ATime)
{
    const QLocale locale;
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // In Qt time formats "t" stands for the time zone, which a bare QTime does not have. "HH:mm:ss
    // t" becomes "HH:mm:ss" once the blank left behind is trimmed.
    timeFormat.remove(QLatin1Char('t'));
    timeFormat = timeFormat.trimmed();
    return locale.toString(ATime.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(ATime.time(), timeFormat);
}

// The comma appears only between two filled parts: "Gent" and "Belgium" give "Gent, Belgium", a
// country alone gives "Belgium", and two empty parts give an empty text, which PrintStandard
// treats as a free column.
QString CityCountryText(const QString &ACity, const QString &ACountry)
{
    QString text = ACity;
    if (!ACountry.isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += ACountry;
    }
    return text;
}

TQRDravoHeader::TQRDravoHeader()
{
    Font1 = ReportFace(TReportFace::DejaVuSans);
    Font1.setBold(true);
    Font1.setPointSize(16);
    // The export item carries this font at its 12 points, while PrintStandard draws the title with
    // a 10 point italic copy.
    Font2 = ReportFace(TReportFace::DejaVuSans);
    Font2.setBold(true);
    Font2.setPointSize(12);
}

void TQRDravoHeader::Print(TReport &AReport, double OfsX, double OfsY)
{
    // Millimetres times ten, since report units are tenths of a millimetre. It is set before the
    // early return, so the height is also right on passes that draw nothing.
    Height = static_cast<double>(HeaderHeight() * 10);
    TReportPrinter &printer = AReport.Printer();
    if (!Enabled || !AReport.FinalPass() || !printer.Canvas())
        return;
    const QRect rect = ComponentRect(printer, *this, OfsX, OfsY);
    QPainter &canvas = *printer.Canvas();
    // Types 1 to 3 take the header from the draw sheet. Any other type, or no sheet at all, gives
    // the standard header.
    const int headerType = DravoDraw ? DravoDraw->HeaderType : 0;
    if (headerType >= 1 && headerType <= 3) {
        PixelHeight = 96;
        // The sheet draws its page header into a picture of its own size;
        // it is played stretched over the header's box. A picture plays
        // scaled from its own resolution to the canvas's by itself: what
        // the box needs beyond that is the painter's scale.
        const std::unique_ptr<QPicture> picture = DravoDraw->PaintHeaderToMetaFile();
        // A missing picture yields an empty rectangle and fails the size test below, so the header
        // area stays blank.
        const QRect source = picture ? picture->boundingRect() : QRect();
        if (source.width() > 0 && source.height() > 0) {
            // Example: a 96 dpi picture on a 600 dpi canvas is enlarged 6.25 times by Qt itself.
            // If it is 800 wide and the box 4000, it needs a factor of 5 overall, so the painter
            // adds 5 / 6.25 = 0.8. Without the division the picture would come out 6.25 times too
            // wide. The lower limit of 1 avoids dividing by zero.
            const double playedX = double(canvas.device()->logicalDpiX()) / std::max(picture->logicalDpiX(), 1);
            const double playedY = double(canvas.device()->logicalDpiY()) / std::max(picture->logicalDpiY(), 1);
            canvas.save();
            canvas.translate(rect.topLeft());
            canvas.scale(static_cast<double>(rect.width()) / source.width() / playedX,
                         static_cast<double>(rect.height()) / source.height() / playedY);
            // The bounding rectangle need not start at the origin; the negative offset puts its
            // corner on the corner of the box.
            canvas.drawPicture(-source.topLeft(), *picture);
            canvas.restore();
        }
    } else {
        canvas.save();
        PrintStandard(AReport, rect);
        canvas.restore();
    }
    // The exports keep the title alone.
    TReportTextItem item;
    // Recorded for both forms of the header, at the component's place in report units, not in
    // device pixels.
    item.X = Left + OfsX;
    item.Y = Top + OfsY;
    item.Text = ReportTitle;
    item.Value = ReportTitle;
    item.Font = Font2;
    printer.AddTextItem(std::move(item));
}

// Draws the logo against the right edge, its width following from the height so that the
// proportions hold. Tournament and the canvas must be set, which the callers check. A named logo
// takes precedence, and if it cannot be loaded no logo is drawn; the embedded picture is used when
// the name is blank.
void TQRDravoHeader::PrintLogo(TReport &AReport, const QRect &ARect)
{
    TReportPrinter &printer = AReport.Printer();
    QPainter &canvas = *printer.Canvas();
    const QString logo = Tournament->Logo.trimmed();
    if (!logo.isEmpty()) {
        TReportPicture picture;
        if (!picture.LoadFromHostName(logo) || picture.Height() < 1)
            return;
        // Ends 10 units above the bottom edge, clear of the rule that PrintStandard draws at 3
        // units. A picture of 400 by 200 in a box 150 high becomes 300 wide.
        const int boxHeight = ARect.bottom() - printer.YSize(10) - ARect.top();
        const int width =
            static_cast<int>(std::lround(static_cast<double>(picture.Width()) * boxHeight / picture.Height()));
        DrawPictureFitted(canvas, picture, ARect.right() - width, ARect.top(), width, boxHeight);
        return;
    }
    if (Tournament->LogoPicture.IsEmpty())
        return;
    TReportPicture picture;
    if (!picture.LoadFromBytes(Tournament->LogoPicture.Data))
        return;
    // The embedded picture has a fixed height of 130 units, 13 mm, whatever the height of the
    // header. A picture without height gets width 0, which avoids the division.
    const int boxHeight = printer.YSize(130);
    const int width =
        picture.Height() < 1
            ? 0
            : static_cast<int>(std::lround(static_cast<double>(boxHeight) / picture.Height() * picture.Width()));
    DrawPictureFitted(canvas, picture, ARect.right() - width, ARect.top(), width, boxHeight);
}

// Works from top to bottom with y as the running position, and changes font and pen freely because
// Print saves and restores the painter around it. The logo comes first, so the name is drawn over
// it where they meet.
void TQRDravoHeader::PrintStandard(TReport &AReport, const QRect &ARect)
{
    TReportPrinter &printer = AReport.Printer();
    QPainter &canvas = *printer.Canvas();
    canvas.setFont(Font1);
    canvas.setPen(Qt::black);
    canvas.setBrush(Qt::NoBrush);
    if (Tournament)
        PrintLogo(AReport, ARect);

    SetPrinterPen(&printer, canvas, 0, 5);
    const int ruleY = ARect.bottom() - printer.YSize(3);
    canvas.drawLine(ARect.left(), ruleY, ARect.right(), ruleY);
    SetPrinterPen(&printer, canvas, 0, 1);

    // The name shrinks to the whole width (the logo may stand over its
    // end), 7 points at the least.
    const QString name =
        Tournament && Tournament->TournamentInformation ? Tournament->TournamentInformation->TournamentName : QString();
    SetPointSize(canvas, 16);
    const int width = ARect.right() - ARect.left();
    const TFittedText fitted = FitTextToWidth(canvas.font(), canvas.device(), name, width, 7);
    canvas.setFont(fitted.Font);
    DrawPlainText(canvas, ARect.left(), ARect.top(), ARect.left() + width, fitted.Text);
    // Uses the height of the fitted font, so the title moves up when a long name had to shrink.
    int y = ARect.top() + HeightOfZero(canvas);

    QFont font = Font2;
    font.setBold(true);
    font.setItalic(true);
    font.setPointSize(10);
    canvas.setFont(font);
    DrawPlainText(canvas, ARect.left(), y, ARect.left() + width,
                  TextElidedToWidth(font, canvas.device(), ReportTitle, width));
    y += HeightOfZero(canvas);
    // A 6 point line is skipped as a blank gap between the title and the columns; the same size
    // then serves for the captions.
    font.setPointSize(6);
    canvas.setFont(font);
    y += HeightOfZero(canvas);
    font.setItalic(false);
    canvas.setFont(font);

    QString dates;
    QString place;
    QString website;
    if (Tournament) {
        const int days = Tournament->TournamentDays->Count();
        // Takes the first and last entries as the ends of the range, so it relies on the days
        // being in date order.
        if (days > 0)
            dates = DateRangeText(DateOf(Tournament->TournamentDays->Items(0)->Date),
                                  DateOf(Tournament->TournamentDays->Items(days - 1)->Date));
        place = CityCountryText(Tournament->City, Tournament->Country);
        website = Tournament->TournamentWebsite;
    }
    const QString captions[3] = {QStringLiteral("Date"), QStringLiteral("City, Country"), QStringLiteral("Website")};
    const QString values[3] = {dates, place, website};
    const int columns[3] = {0, 400, 800};
    // Measured before the loop, while the 6 point caption font is still set; the loop changes the
    // size. The values sit 3 units closer to the captions than a full line.
    const int valueY = y + HeightOfZero(canvas) - printer.YSize(3);
    // Where column AColumn begins, at most the header's right edge.
    const auto columnStart = [&](int AColumn) {
        return std::min(ARect.right(), ARect.left() + printer.XSize(columns[AColumn]));
    };
    for (int i = 0; i < 3; ++i) {
        // Each caption ends where the next column begins, the last at the
        // header's right edge; a value where the next value begins (over
        // the columns without one): what is wider ends in "…" there.
        const int x = ARect.left() + printer.XSize(columns[i]);
        const int end = i < 2 ? columnStart(i + 1) : ARect.right();
        int valueEnd = ARect.right();
        // An empty value lends its room to the one on its left. Without a place the dates may run
        // up to the website column at 800 units, and without a website as well up to the right
        // edge.
        for (int j = i + 1; j < 3; ++j)
            if (!values[j].isEmpty()) {
                valueEnd = columnStart(j);
                break;
            }
        const int room = std::max(end - x, 0);
        // On a header 700 units wide the second column ends at the right edge and the third would
        // start beyond it, leaving no room. Later columns start further right still, so the loop
        // can stop.
        if (room <= 0)
            break;
        SetPointSize(canvas, 6);
        DrawPlainText(canvas, x, y, end, TextElidedToWidth(canvas.font(), canvas.device(), captions[i], room));
        SetPointSize(canvas, 8);
        DrawPlainText(canvas, x, valueY, valueEnd,
                      TextElidedToWidth(canvas.font(), canvas.device(), values[i], std::max(valueEnd - x, 0)));
    }
}

void TQRDravoHeader::Paint(QPainter &APainter, const QRect &ARect) const
{
    PaintPlaceholder(APainter, ARect, QStringLiteral("QRDravoHeader"));
}

void TQRDravoFooter::Print(TReport &AReport, double OfsX, double OfsY)
{
    TReportPrinter &printer = AReport.Printer();
    if (!Enabled || !AReport.FinalPass() || !printer.Canvas())
        return;
    const QRect rect = ComponentRect(printer, *this, OfsX, OfsY);
    QPainter &canvas = *printer.Canvas();
    canvas.save();
    canvas.setPen(Qt::black);
    canvas.setBrush(Qt::NoBrush);
    if (FooterType == ftITFSignature)
        PrintSignature(AReport, rect);
    else
        PrintStandard(AReport, rect);
    canvas.restore();
}

// Draws a rule along the top edge and two lines under it: club and website in bold, then page,
// time and program title. Without a tournament the first line has two empty texts and draws
// nothing, but keeps its height.
void TQRDravoFooter::PrintStandard(TReport &AReport, const QRect &ARect)
{
    TReportPrinter &printer = AReport.Printer();
    QPainter &canvas = *printer.Canvas();
    SetPrinterPen(&printer, canvas, 0, 2);
    canvas.drawLine(ARect.left(), ARect.top(), ARect.right(), ARect.top());
    SetPrinterPen(&printer, canvas, 0, 1);

    QFont font = AReport.Font;
    font.setPointSize(8);
    font.setBold(true);
    canvas.setFont(font);
    QRect box = ARect;
    const QString club = Tournament ? Tournament->ClubName : QString();
    const QString website = Tournament ? Tournament->Website : QString();
    DrawLineEnds(canvas, box, club, website);
    // Lowers the top by the height of the bold font, before bold is switched off, so the second
    // line starts right under the first.
    box.setTop(box.top() + QFontMetrics(font, canvas.device()).height());
    font.setBold(false);
    canvas.setFont(font);

    // A valid PrintTime gives each page the same time; otherwise the clock is read afresh for
    // every footer printed.
    const QDateTime when = PrintTime.isValid() ? PrintTime : QDateTime::currentDateTime();
    const QString pageLine = QStringLiteral("Page") + QLatin1Char(' ') + QString::number(AReport.PageNumber()) +
                             QString(10, QLatin1Char(' ')) + FooterDateTimeText(when);
    DrawLineEnds(canvas, box, pageLine, GetApplicationTitle());
}

void TQRDravoFooter::PrintSignature(TReport &AReport, const QRect &ARect)
{
    TReportPrinter &printer = AReport.Printer();
    QPainter &canvas = *printer.Canvas();
    SetPrinterPen(&printer, canvas, 0, 4);
    canvas.drawRect(ARect);
    SetPrinterPen(&printer, canvas, 0, 3);
    const int lineY = ARect.top() + printer.YSize(40);
    const int captionX = ARect.right() - printer.XSize(900);
    const int signatureX = ARect.right() - printer.XSize(500);
    canvas.drawLine(ARect.left(), lineY, ARect.right(), lineY);
    canvas.drawLine(captionX, ARect.top(), captionX, ARect.bottom());
    canvas.drawLine(signatureX, ARect.top(), signatureX, ARect.bottom());

    QFont font = AReport.Font;
    font.setPointSize(6);
    canvas.setFont(font);
    const int flags = Qt::AlignLeft | Qt::TextSingleLine | Qt::TextDontClip;
    // The blank put before each text keeps it off the upright line at its left.
    DrawTextInBox(canvas, QRect(QPoint(captionX, ARect.top()), QPoint(ARect.right(), lineY)), flags | Qt::AlignVCenter,
                  QLatin1Char(' ') + Caption);
    DrawTextInBox(canvas, QRect(QPoint(signatureX, ARect.top()), QPoint(ARect.right(), lineY)),
                  flags | Qt::AlignVCenter, QLatin1Char(' ') + QStringLiteral("Signature"));
    const QString referee =
        Tournament && Tournament->TournamentInformation ? Tournament->TournamentInformation->Referee : QString();
    // The referee's name stands at the foot of the lower cell, which leaves the space above it
    // free for signing. Without tournament information the name is empty.
    DrawTextInBox(canvas, QRect(QPoint(signatureX, lineY), QPoint(ARect.right(), ARect.bottom())),
                  flags | Qt::AlignBottom, QLatin1Char(' ') + referee);
}

// Shows the component's own Name in the frame, where the header shows a fixed text.
void TQRDravoFooter::Paint(QPainter &APainter, const QRect &ARect) const
{
    PaintPlaceholder(APainter, ARect, Name);
}
