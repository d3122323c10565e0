// The badminton sheet: one landscape page a match with the head, a box
// per side, the score box and six game grids of one column a rally.

#include "reports/sheets/score_sheet_form.h"

#include "reports/sheets/score_sheet_canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The width the head's design values are laid out for, in report units.
constexpr double BadmintonDesignWidth = 2717;
// Left edge of the first point column's predecessor and the point
// columns' count: the grid ends at BadmintonGridLeft + 35 P.
constexpr int BadmintonGridLeft = 430;
constexpr int BadmintonPointColumns = 35;
constexpr int BadmintonNamesColumn = 300;
constexpr int BadmintonHeavyPen = 4;
constexpr int BadmintonThinPen = 1;
constexpr int BadmintonGames = 6;

// A label of the right head (top at Y mm) and its field.
struct TBadmintonHeadField {
    const char *Label;
    int LabelX; // design value
    double Y;
    QString TQRTelFormulier::*Value;
};

constexpr TBadmintonHeadField BadmintonRightHead[] = {
    {"Start Match", 2100, 22.5, &TQRTelFormulier::StartTime},
    {"End Match", 2100, 30.0, &TQRTelFormulier::EndTime},
    {"Duration", 2100, 37.5, &TQRTelFormulier::Duration},
};

QString BadmintonWithCountry(const QString &AName, const QString &ACountry)
{
    if (ACountry.isEmpty())
        return AName;
    return AName + QStringLiteral(" (%1)").arg(ACountry);
}

} // namespace

int BadmintonScaledX(double ADesignValue, double AWidth)
{
    return static_cast<int>(std::lround(ADesignValue * std::lround(AWidth) / BadmintonDesignWidth));
}

int BadmintonColumnWidth(double AWidth)
{
    return static_cast<int>(std::lround((AWidth - BadmintonGridLeft) / BadmintonPointColumns));
}

void TQRTelFormulier::PrintBadminton(TReport &AReport, double OfsX, double OfsY)
{
    if (!CanDraw(AReport, *this))
        return;
    TReportPrinter &printer = AReport.Printer();
    QPainter &canvas = *printer.Canvas();
    canvas.save();
    BeginLayout(canvas);
    const TSheetCanvas sheet(printer, canvas, printer.XPos(OfsX + std::lround(Left)),
                             printer.YPos(OfsY + std::lround(Top)), FontFloor());
    // Head positions scaled to the band's width, in millimetres.
    const auto h = [this](double ADesign) { return BadmintonScaledX(ADesign, Width) / 10.0; };
    const int p = BadmintonColumnWidth(Width);
    const double right = (BadmintonGridLeft + BadmintonPointColumns * p) / 10.0;
    const int rightPixel = sheet.X(right) + 1;
    const int topLeft = Qt::AlignLeft | Qt::AlignTop;
    const int bottomLeft = Qt::AlignLeft | Qt::AlignBottom;

    // 1. The tournament.
    sheet.SetFont(12, true);
    sheet.Text(0, 0, right, 10, topLeft, TournamentName);

    // 2. Left head: labels with their bottom on the line, values 0.5 mm
    // lower.
    struct TLeftField {
        const char *Label;
        double LabelX, Y, ValueX, ClipX;
        const QString *Value;
    };
    const TLeftField leftHead[] = {
        {"Event", 0, 17.5, h(110), h(650), &EventName},
        {"No", 0, 23.5, h(110), 0, &NoString},
        {"Date", 0, 30.5, h(110), 0, &PlayDateString},
        {"Time", h(430), 30.5, h(520), 0, &PlayTimeString},
    };
    for (const TLeftField &f : leftHead) {
        sheet.SetFont(8, false);
        sheet.Text(f.LabelX, f.Y - 10, f.LabelX + 40, f.Y, bottomLeft, QString::fromLatin1(f.Label) + u':');
        sheet.SetFont(10, true);
        if (f.Value == &PlayDateString) {
            // A long date shrinks rather than run into the time.
            ::DrawFittedText(canvas, *f.Value, sheet.Rect(f.ValueX, f.Y + 0.5 - 10, h(430) - 1, f.Y + 0.5),
                             bottomLeft | Qt::TextSingleLine, sheet.TextFloor());
        } else if (f.ClipX > 0) {
            canvas.save();
            canvas.setClipRect(sheet.Rect(f.ValueX, f.Y - 10, f.ClipX, f.Y + 1), Qt::IntersectClip);
            sheet.Text(f.ValueX, f.Y + 0.5 - 10, f.ClipX, f.Y + 0.5, bottomLeft, *f.Value);
            canvas.restore();
        } else {
            sheet.Text(f.ValueX, f.Y + 0.5 - 10, right, f.Y + 0.5, bottomLeft, *f.Value);
        }
    }

    // 3. Right head: labels with their top on the line, a value or a
    // dotted leader to fill in.
    // A leader starts at ALeft (device pixels), its column or after a
    // longer caption.
    const auto valueOrLeader = [&](double AY, const QString &AValue, int ALeft) {
        if (!AValue.isEmpty()) {
            sheet.SetFont(10, true);
            sheet.Text(h(2300), AY, right, AY + 8, topLeft, AValue);
        } else {
            sheet.SetFont(8, false);
            DrawDottedLeader(canvas, QString(), ALeft, sheet.X(h(2620)), sheet.Y(AY));
        }
    };
    const auto label = [&](double AX, double AY, const QString &AText) {
        sheet.SetFont(8, false);
        sheet.Text(AX, AY, AX + 40, AY + 8, topLeft, AText);
    };
    label(h(2100), 0, QStringLiteral("Court :"));
    valueOrLeader(0, CourtName, sheet.X(h(2300)));
    const auto official = [&](double AY, const char *ALabel, const QString &AName, const QString &ACountry) {
        const QString caption = QString::fromLatin1(ALabel) + u':';
        label(h(2100), AY, caption);
        // The name (or the leader) starts at its column, or after a
        // caption longer than the column leaves room for ("Service
        // Judge:").
        const int captionEnd = sheet.X(h(2100)) +
                               QFontMetrics(canvas.font(), canvas.device()).horizontalAdvance(caption) +
                               printer.XSize(15);
        const int valueLeft = std::max(sheet.X(h(2300)), captionEnd);
        if (AName.isEmpty()) {
            valueOrLeader(AY, QString(), valueLeft);
            return;
        }
        sheet.SetFont(10, true);
        ::DrawFittedText(canvas, BadmintonWithCountry(AName, ACountry),
                         QRect(QPoint(valueLeft, sheet.Y(AY)), QPoint(rightPixel, sheet.Y(AY + 8))),
                         topLeft | Qt::TextSingleLine, sheet.TextFloor());
    };
    official(7.5, "Umpire", Official1, Official1Country);
    official(15.0, "Service Judge", Official2, Official2Country);
    for (const TBadmintonHeadField &f : BadmintonRightHead) {
        label(h(f.LabelX), f.Y, QString::fromLatin1(f.Label) + u':');
        valueOrLeader(f.Y, this->*f.Value, sheet.X(h(2300)));
    }
    label(h(1750), 37.5, QStringLiteral("Shuttles:"));
    if (!Shuttles.isEmpty()) {
        sheet.SetFont(10, true);
        sheet.Text(h(1900), 37.5, h(2100), 45.5, topLeft, Shuttles);
    }

    // 4. Side 1, unfilled.
    sheet.SetPen(BadmintonHeavyPen);
    sheet.Frame(h(700), 11, h(1180), 32);
    sheet.Frame(h(650), 11, h(700), 18);
    SetPrinterPen(&printer, canvas, 1, BadmintonThinPen);
    sheet.Line(h(700), 18, h(1180), 18);
    sheet.SetPen(BadmintonThinPen);
    sheet.Line(h(700), 25, h(1180), 25);

    // 5. Side 2, shaded.
    QColor shade;
    const bool shaded = ShadingColor(Shading, shade);
    sheet.SetPen(BadmintonHeavyPen);
    canvas.setBrush(shaded ? QBrush(shade) : QBrush(Qt::NoBrush));
    canvas.drawRect(sheet.Rect(h(1550), 11, h(2030), 32));
    canvas.drawRect(sheet.Rect(h(2030), 11, h(2080), 18));
    canvas.setBrush(Qt::white);
    SetPrinterPen(&printer, canvas, 1, BadmintonThinPen);
    sheet.Line(h(1550), 18, h(2030), 18);
    sheet.SetPen(BadmintonThinPen);
    sheet.Line(h(1550), 25, h(2030), 25);

    // 6. The score box: a row a game.
    const int games = std::clamp(BestOfSets, 0, SheetMaxSets);
    const double row = games > 3 ? 6.0 : 7.0;
    sheet.SetPen(BadmintonHeavyPen);
    canvas.setBrush(Qt::white);
    canvas.drawRect(sheet.Rect(h(1230), 11, h(1500), 11 + games * row));
    sheet.SetPen(BadmintonThinPen);
    sheet.SetFont(8, false);
    sheet.Text(h(1230), 7, h(1500), 18, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Score"));
    for (int i = 1; i <= games; ++i) {
        sheet.Line(h(1230), 11 + i * row, h(1500), 11 + i * row);
        sheet.Text(h(1230), 11 + (i - 1) * row, h(1500), 11 + i * row, Qt::AlignCenter, QStringLiteral(":"));
    }
    canvas.setBrush(Qt::NoBrush);

    // 7. Names.
    sheet.SetFont(10, false);
    sheet.Shrink(h(750), 13, h(1180), 32, topLeft, T1P1);
    sheet.Shrink(h(750), 20, h(1180), 32, topLeft, T1P2);
    sheet.Shrink(h(1590), 13, h(2030), 32, topLeft, T2P1);
    sheet.Shrink(h(1590), 20, h(2030), 32, topLeft, T2P2);

    // 8. Origins: two lines when the partners' differ, else one between.
    sheet.SetFont(8, false);
    // Each inside its side's frame, as the names are.
    const auto origins = [&](double AX, double ARight, const QString &AFirst, const QString &ASecond) {
        if (!ASecond.isEmpty() && ASecond != AFirst) {
            sheet.Text(AX, 25.1, ARight, 28.6, topLeft, AFirst);
            sheet.Text(AX, 28.6, ARight, 32.1, topLeft, ASecond);
        } else {
            sheet.Text(AX, 27.0, ARight, 30.5, topLeft, AFirst);
        }
    };
    origins(h(750), h(1180), Club1, Club2);
    origins(h(1590), h(2030), Club3, Club4);

    // 9. The program and the tournament's site.
    sheet.SetFont(8, true);
    const QString site = AReport.ReportTitle + QStringLiteral("  ") + Website;
    sheet.Text(h(40), 40.0, right, 44.0, topLeft, site.trimmed());
    sheet.SetFont(8, false);

    // 10. The game grids.
    const int column = BadmintonNamesColumn;
    for (int g = 0; g < BadmintonGames; ++g) {
        const double top = 45.0 + 21.0 * g;
        const QRect lower(QPoint(sheet.X(0), sheet.Y(top + 10)), QPoint(rightPixel, sheet.Y(top + 20)));
        canvas.fillRect(lower, shaded ? shade : QColor(Qt::white));
        sheet.SetPen(BadmintonHeavyPen);
        canvas.drawRect(QRect(QPoint(sheet.X(0), sheet.Y(top)), QPoint(rightPixel, sheet.Y(top + 20))));
        canvas.drawLine(sheet.X(0), sheet.Y(top + 10), rightPixel, sheet.Y(top + 10));
        sheet.SetPen(BadmintonThinPen);
        canvas.drawLine(sheet.X(0), sheet.Y(top + 5), rightPixel, sheet.Y(top + 5));
        canvas.drawLine(sheet.X(0), sheet.Y(top + 15), rightPixel, sheet.Y(top + 15));
        const double namesRight = (column + p) / 10.0;
        const int nameFlags = Qt::AlignLeft | Qt::AlignVCenter;
        const QString *names[] = {&T1P1, &T1P2, &T2P1, &T2P2};
        for (int i = 0; i < 4; ++i)
            sheet.Shrink(2.0, top + 5 * i, namesRight, top + 5 * (i + 1), nameFlags, *names[i]);
        for (int j = 1; j <= 36; ++j) {
            const double x = (column + j * p) / 10.0;
            sheet.Line(x, top, x, top + 20);
        }
        sheet.SetPen(BadmintonHeavyPen);
        sheet.Line((column + 2 * p) / 10.0, top, (column + 2 * p) / 10.0, top + 20);
    }

    // 11. and 12. The signatures' line.
    sheet.SetPen(BadmintonThinPen);
    canvas.drawLine(sheet.X(0), sheet.Y(181.0), rightPixel, sheet.Y(181.0));
    sheet.SetFont(8, true);
    sheet.Text(h(1200), 177.5, h(1200) + 40, 181.0, topLeft, QStringLiteral("Umpire:"));
    sheet.Text(h(2000), 177.5, h(2000) + 40, 181.0, topLeft, QStringLiteral("Referee:"));
    canvas.restore();
}
