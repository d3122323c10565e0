/*
 * Draws one match card on a report page and builds the same match's data as a row of table cells.
 * Print frames the card, places the heading, time and court by fractions of the inner height, then
 * lays out side boxes, score grid and next-match lines at fixed distances below. The winner and
 * loser texts feed both the card and the table row, so their wording is shared. The drawing
 * helpers pass state through the painter's current font, so each text depends on the font set last
 * before it.
 */
#include "reports/cards/match_card_label.h"

#include "common/text_compare.h"
#include "model/base/date_texts.h"
#include "model/competition/entry.h"
#include "model/competition/scoring_format.h"
#include "model/draws/match.h"
#include "model/draws/shown_sides.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/tournament/sport_rules.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "platform/resolution_picture.h"
#include "reports/core/report_printer.h"
#include "reports/core/report_tools.h"
#include "reports/core/text_fit.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace {

// Keeps the family already on the painter, which Print sets from Font, and replaces size, weight
// and underline. Clearing the underline keeps a name's underline from carrying over to later text.
void SetCardFont(QPainter &ACanvas, int ASize, bool ABold)
{
    QFont font = ACanvas.font();
    font.setPointSize(ASize);
    font.setBold(ABold);
    font.setUnderline(false);
    ACanvas.setFont(font);
}

// Measures against the painter's own device, so the width is in the same pixels as the drawing
// coordinates there.
int CardTextWidth(const QPainter &ACanvas, const QString &AText)
{
    return QFontMetrics(ACanvas.font(), ACanvas.device()).horizontalAdvance(AText);
}

// The player's name, underlined while the player owes money.
int DrawCardName(QPainter &ACanvas, const TPlayer &APlayer, const QString &AText, const QRect &ARect)
{
    // Only the underline changes here; size and weight stay as DrawSideNames fitted them. The
    // returned width tells the caller where the next name starts.
    QFont font = ACanvas.font();
    font.setUnderline(APlayer.OwesMoney());
    ACanvas.setFont(font);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    DrawTextInBox(ACanvas, ARect, flags, AText);
    const int width = CardTextWidth(ACanvas, AText);
    font.setUnderline(false);
    ACanvas.setFont(font);
    return width;
}

// Fits both names as one string so that they share one size, then draws them apart because each
// has its own underline. The "+" belongs to the second part. Without a first player nothing is
// drawn, even if a second one is given.
void DrawSideNames(QPainter &ACanvas, TPlayer *AFirst, TPlayer *ASecond, const QRect &ARect)
{
    if (!AFirst)
        return;
    const QString first = AFirst->GetFormatName();
    const QString second = ASecond ? QStringLiteral("+") + ASecond->GetFormatName() : QString();
    SetCardFont(ACanvas, 10, false);
    // The size both names fit at, and what of them the box shows there.
    const int width = ARect.right() + 1 - ARect.left();
    const TFittedText fitted =
        FitTextToWidth(ACanvas.font(), ACanvas.device(), first + second, width, CardTextMinPointSize);
    ACanvas.setFont(fitted.Font);
    // The cut is at the unfitted length of the first name. With a first name of 8 characters,
    // characters 0 to 7 are the first part and the rest, from the "+", the second; a fitted text
    // of 8 characters or fewer leaves no second part to draw.
    const QString shownFirst = fitted.Text.left(first.size());
    QRect box = ARect;
    box.setLeft(box.left() + DrawCardName(ACanvas, *AFirst, shownFirst, box));
    if (ASecond && fitted.Text.size() > first.size())
        DrawCardName(ACanvas, *ASecond, fitted.Text.mid(first.size()), box);
}

// The choice 1 to 4 indexes the table directly; entry 0 only fills the place of "no extra info",
// which the range check turns away. The order must match the captions in MatchCardTableCaptions,
// or a column gets the wrong heading.
QString ExtraInfoOf(TPlayer *APlayer, int AShowExtraInfo)
{
    static constexpr int columns[] = {0, 7, 31, 6, 15};
    if (!APlayer || AShowExtraInfo < 1 || AShowExtraInfo > 4)
        return QString();
    return APlayer->GetStringValue(columns[AShowExtraInfo]);
}

// Equal values of two partners appear once, others are joined by a space. With a single player who
// has a value the result ends in that space, so the table row trims it.
QString SideExtraInfo(TPlayer *AFirst, TPlayer *ASecond, int AShowExtraInfo)
{
    const QString first = ExtraInfoOf(AFirst, AShowExtraInfo);
    const QString second = ExtraInfoOf(ASecond, AShowExtraInfo);
    if (SameText(first, second))
        return first;
    return first + QLatin1Char(' ') + second;
}

// The caption and ": " at the start are what MatchCardTableRow strips again, so both places must
// change together. Without a tournament both display styles are 0; a match number of 0 is left out
// even when numbers are wanted.
QString NextMatchText(const QString &ACaption, const TMatch &ANext, bool AShowMatchNr, const TTournament *ATournament)
{
    QString text = ACaption + QStringLiteral(": ") +
                   FormatDisplayDateTime(ANext.PlayTime(), ATournament ? ATournament->DateDisplayStyle : 0,
                                         ATournament ? ATournament->TimeDisplayStyle : 0);
    if (AShowMatchNr && ANext.matchNr != 0)
        text += QStringLiteral(" (#%1)").arg(ANext.matchNr);
    return text;
}

} // namespace

int DrawTextFitWidth(QPainter &ACanvas, const QString &AText, const QRect &ARect, int AFlags)
{
    return DrawFittedText(ACanvas, AText, ARect, AFlags, CardTextMinPointSize);
}

QString MatchCardDrawText(const TMatch &AMatch, bool AShowMatchNr)
{
    QString text = AMatch.DrawName() + QStringLiteral(" - ") + AMatch.RoundName;
    if (AShowMatchNr)
        text += QStringLiteral(" - ") + AMatch.MatchNrStr();
    return text;
}

// Empty when the winner has no next match or that match has no play time yet, so a known next
// match without a time isn't mentioned.
QString MatchCardWinnerText(const TMatch &AMatch, bool AShowMatchNr)
{
    const TMatch *next = AMatch.WinnerTo;
    if (!next || next->PlayTime() == 0)
        return QString();
    return NextMatchText(QStringLiteral("Winner"), *next, AShowMatchNr, AMatch.Tournament());
}

QString MatchCardLoserText(const TMatch &AMatch, bool AShowMatchNr)
{
    // The time and the number of the match the loser plays next.
    const TMatch *next = AMatch.LoserNextMatch();
    if (!next || next->PlayTime() == 0)
        return QString();
    return NextMatchText(QStringLiteral("Loser"), *next, AShowMatchNr, AMatch.Tournament());
}

// Order and number of captions must equal the cells of MatchCardTableRow for the same two
// settings: 8 columns at least, 9 with the number, 11 with number and extra info.
QStringList MatchCardTableCaptions(const TTournament *ATournament, bool AShowMatchNr, int AShowExtraInfo)
{
    static const char *const extras[] = {"", "Country", "County", "State", "Club"};
    const QString extra =
        AShowExtraInfo >= 1 && AShowExtraInfo <= 4 ? QString::fromLatin1(extras[AShowExtraInfo]) : QString();
    QStringList captions{QStringLiteral("Draw"), QStringLiteral("Round")};
    if (AShowMatchNr)
        captions << QStringLiteral("Nr");
    captions << QStringLiteral("Time") << (ATournament ? ATournament->CourtWords[0] : QStringLiteral("Court"))
             << QStringLiteral("Team 1");
    if (!extra.isEmpty())
        captions << extra;
    captions << QStringLiteral("Team 2");
    if (!extra.isEmpty())
        captions << extra;
    captions << QStringLiteral("Winner") << QStringLiteral("Loser");
    return captions;
}

QVariantList MatchCardTableRow(const TMatch &AMatch, bool AShowMatchNr, int AShowExtraInfo)
{
    // A next match's line without its caption, which heads the column.
    const auto next = [](const QString &AText, const QString &ACaption) {
        const QString lead = ACaption + QStringLiteral(": ");
        // An empty text doesn't start with the lead and passes through as an empty cell.
        return AText.startsWith(lead) ? AText.mid(lead.size()) : AText;
    };
    QVariantList row{AMatch.DrawName(), AMatch.RoundName};
    // A number of 0 gives an empty cell rather than none, so that the later cells stay under their
    // captions.
    if (AShowMatchNr)
        row << (AMatch.matchNr != 0 ? QVariant(AMatch.matchNr) : QVariant(QString()));
    row << AMatch.PlayTimeAsString() << (AMatch.Court() ? AMatch.Court()->FullName() : QString());
    for (int side = 0; side < 2; ++side) {
        // Side 0 takes players 0 and 1, side 1 takes players 2 and 3, while ShownEntry counts the
        // sides from 1.
        TPlayer *first = ShownPlayer(AMatch, side * 2);
        TPlayer *second = ShownPlayer(AMatch, side * 2 + 1);
        const bool entered = ShownEntry(AMatch, side + 1) != nullptr;
        QString names;
        if (entered && first)
            names = first->GetFormatName() + (second ? QStringLiteral("+") + second->GetFormatName() : QString());
        row << names;
        // The cell is added even when the side has no entry, because the caption row has the
        // column whenever the setting is 1 to 4.
        if (AShowExtraInfo >= 1 && AShowExtraInfo <= 4)
            row << (entered ? SideExtraInfo(first, second, AShowExtraInfo).trimmed() : QString());
    }
    row << next(MatchCardWinnerText(AMatch, AShowMatchNr), QStringLiteral("Winner"))
        << next(MatchCardLoserText(AMatch, AShowMatchNr), QStringLiteral("Loser"));
    return row;
}

int MatchCardSetCount(const TMatch &AMatch)
{
    return CardSetColumns(AMatch.GetMatchScoringFormat());
}

TQRMatchCardLabel::TQRMatchCardLabel()
{
    // Print takes the family from this font; the size of 8 doesn't reach the card, since
    // SetCardFont sets a size before the first text.
    Font = ReportFace(TReportFace::DejaVuSans);
    Font.setPointSize(8);
}

void TQRMatchCardLabel::Print(TReport &AReport, double OfsX, double OfsY)
{
    TReportPrinter &printer = AReport.Printer();
    // Passes before the final one draw nothing, and neither does a label without a match.
    if (!Enabled || !AReport.FinalPass() || !printer.Canvas() || !Match)
        return;
    QPainter &canvas = *printer.Canvas();
    const TMatch &match = *Match;
    const TTournament *tournament = match.Tournament();
    canvas.save();
    canvas.setFont(Font);
    canvas.setPen(Qt::black);
    canvas.setBrush(Qt::NoBrush);

    // Both corners are converted as positions, and a QRect made from two points returns exactly
    // those from right() and bottom(), which the inner margins build on.
    const QRect outer(QPoint(printer.XPos(Left + OfsX), printer.YPos(Top + OfsY)),
                      QPoint(printer.XPos(Left + OfsX + Width), printer.YPos(Top + OfsY + Height)));
    SetPrinterPen(&printer, canvas, 1, 1);
    canvas.drawRect(outer);

    // Sizes are in tenths of a millimetre, as the mm helper below shows: 10 mm are kept free at
    // the left and right, 5 mm at the top and bottom.
    const int innerLeft = outer.left() + printer.XSize(100);
    const int innerRight = outer.right() - printer.XSize(100);
    const int innerTop = outer.top() + printer.YSize(50);
    const int innerBottom = outer.bottom() - printer.YSize(50);
    const int w = innerRight - innerLeft;
    const int h = innerBottom - innerTop;
    // Turns a fraction of the inner height into a y position: with h = 1000, at(0.15) lies 150
    // pixels below innerTop. Neighbouring rows use the same fraction and so meet at the same
    // pixel.
    const auto at = [&](double f) { return innerTop + static_cast<int>(std::lround(h * f)); };
    SetPrinterPen(&printer, canvas, 0, 1);

    const int single = Qt::TextSingleLine | Qt::TextDontClip;
    const int leftCentred = Qt::AlignLeft | Qt::AlignVCenter | single;
    const int centred = Qt::AlignCenter | single;

    SetCardFont(canvas, 12, true);
    const QString name =
        tournament && tournament->TournamentInformation ? tournament->TournamentInformation->TournamentName : QString();
    DrawTextFitWidth(canvas, name, QRect(QPoint(innerLeft, at(0)), QPoint(innerRight, at(0.15))), leftCentred);
    SetPrinterPen(&printer, canvas, 0, 8);
    canvas.drawLine(innerLeft, at(0.15), innerRight, at(0.15));
    SetPrinterPen(&printer, canvas, 0, 1);

    SetCardFont(canvas, 10, true);
    DrawTextFitWidth(canvas, MatchCardDrawText(match, ShowMatchNr),
                     QRect(QPoint(innerLeft, at(0.15)), QPoint(innerRight, at(0.30))), leftCentred);

    const int middle = innerLeft + w / 2;
    const QString courtWord = tournament ? tournament->CourtWords[0] : QString();
    SetCardFont(canvas, 10, false);
    DrawTextFitWidth(canvas, QStringLiteral(" Time"), QRect(QPoint(innerLeft, at(0.30)), QPoint(middle, at(0.38))),
                     centred);
    DrawTextFitWidth(canvas, QLatin1Char(' ') + courtWord,
                     QRect(QPoint(middle, at(0.30)), QPoint(innerRight, at(0.38))), centred);
    SetCardFont(canvas, 10, true);
    DrawTextFitWidth(canvas, match.PlayTimeAsString(), QRect(QPoint(innerLeft, at(0.38)), QPoint(middle, at(0.46))),
                     centred);
    DrawTextFitWidth(canvas, match.Court() ? match.Court()->FullName() : QString(),
                     QRect(QPoint(middle, at(0.38)), QPoint(innerRight, at(0.46))), centred);

    // The lower part, in millimetres below y0.
    const int y0 = at(0.55);
    // This part doesn't scale with the card. Its lowest box ends at mm(23), so it stays inside the
    // inner area only if 45% of the inner height is at least 23 mm, which means an inner height of
    // about 51 mm.
    const auto mm = [&](double AValue) { return y0 + printer.YSize(AValue * 10); };
    const int x0 = innerLeft;
    const int x1 = innerLeft + static_cast<int>(std::lround(w * 0.6));
    const int nameLeft = x0 + printer.XSize(20);

    TPlayer *const sides[2][2] = {{ShownPlayer(match, 0), ShownPlayer(match, 1)},
                                  {ShownPlayer(match, 2), ShownPlayer(match, 3)}};
    const bool hasEntry[2] = {ShownEntry(match, 1) != nullptr, ShownEntry(match, 2) != nullptr};
    for (int side = 0; side < 2; ++side) {
        const double top = side * 8.0;
        // Side 0 spans 0 to 8 mm and side 1 spans 8 to 16 mm, the same bands as the two rows of
        // the score grid. The box comes before the entry check, so a side without an entry still
        // shows an empty box.
        canvas.drawRect(QRect(QPoint(x0, mm(top)), QPoint(x1, mm(top + 8))));
        if (!hasEntry[side])
            continue;
        DrawSideNames(canvas, sides[side][0], sides[side][1],
                      QRect(QPoint(nameLeft, mm(top + 0.5)), QPoint(x1, mm(top + 5))));
        const QString extra = SideExtraInfo(sides[side][0], sides[side][1], ShowExtraInfo);
        if (!extra.trimmed().isEmpty()) {
            SetCardFont(canvas, 6, false);
            // Shares the side's box with the names: they hang from the top, this line sits on the
            // bottom edge. It is cut to the width at 6 points, not shrunk as the names may be.
            const QRect box(QPoint(nameLeft, mm(top)), QPoint(x1, mm(top + 7.5)));
            DrawTextInBox(canvas, box, Qt::AlignLeft | Qt::AlignBottom | single,
                          TextElidedToWidth(canvas.font(), canvas.device(), extra, box.width()));
        }
    }
    SetCardFont(canvas, 6, true);
    const QString circle = QStringLiteral("Please circle the winner");
    const QRect circleBox(QPoint(nameLeft, mm(17)), QPoint(x1, mm(21)));
    const QString shownCircle = TextElidedToWidth(canvas.font(), canvas.device(), circle, circleBox.width());
    DrawTextInBox(canvas, circleBox, Qt::AlignLeft | Qt::AlignTop | single, shownCircle);
    // The next matches' lines stand right of the request, never over it.
    const int nextLeft = nameLeft + CardTextWidth(canvas, shownCircle + QStringLiteral("  "));

    // The score grid: a column per set, and the result in table tennis.
    const int sets = MatchCardSetCount(match);
    const bool result = tournament && SportRules(tournament->Sport).ResultColumnOnCard;
    const int columns = sets + (result ? 1 : 0);
    // Whole pixels only: 1000 pixels over 3 columns give 333 each, and the last pixel stays free
    // at the right.
    const int columnWidth = (innerRight - x1) / columns;
    for (int i = 0; i < columns; ++i) {
        // True only for the extra column: with 5 sets and a result, i runs from 0 to 5 and i = 5
        // is the result; without one, i never reaches sets.
        const bool isResult = i == sets;
        const int left = x1 + i * columnWidth;
        // Equals the next column's left, so neighbouring cells share one border line.
        const int right = x1 + (i + 1) * columnWidth;
        SetPrinterPen(&printer, canvas, 0, isResult ? 2 : 1);
        SetCardFont(canvas, 5, false);
        const QString caption = QStringLiteral("  ") + (isResult ? QStringLiteral("Result") : QString::number(i + 1));
        DrawTextInBox(canvas, QRect(QPoint(left, mm(-3)), QPoint(right, mm(0))), centred, caption);
        canvas.drawRect(QRect(QPoint(left, mm(0)), QPoint(right, mm(8))));
        canvas.drawRect(QRect(QPoint(left, mm(8)), QPoint(right, mm(16))));
    }
    SetPrinterPen(&printer, canvas, 0, 1);

    // The grid loop left the 5 point font set.
    SetCardFont(canvas, 6, true);
    const int nextFlags = Qt::AlignRight | Qt::AlignTop;
    const int nextRight = innerRight - printer.XSize(20);
    DrawTextFitWidth(canvas, MatchCardWinnerText(match, ShowMatchNr),
                     QRect(QPoint(nextLeft, mm(17)), QPoint(nextRight, mm(21))), nextFlags);
    DrawTextFitWidth(canvas, MatchCardLoserText(match, ShowMatchNr),
                     QRect(QPoint(nextLeft, mm(19)), QPoint(nextRight, mm(23))), nextFlags);
    canvas.restore();
}

void TQRMatchCardLabel::Paint(QPainter &APainter, const QRect &ARect) const
{
    // Draws a crossed frame with a fixed caption and reads neither the match nor the settings, so
    // it works before a match is assigned.
    APainter.save();
    APainter.setPen(Qt::black);
    APainter.setBrush(Qt::NoBrush);
    APainter.drawRect(ARect);
    APainter.drawLine(ARect.topLeft(), ARect.bottomRight());
    APainter.drawLine(ARect.topRight(), ARect.bottomLeft());
    DrawTextInBox(APainter, ARect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                  QStringLiteral("QRMatchCardLabel"));
    APainter.restore();
}
