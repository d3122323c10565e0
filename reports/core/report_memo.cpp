/*
 * Prints a text of several lines on a report band and works out the height those lines need. Print
 * draws on the final pass: each line is placed by its own top, cut to the room it has, drawn, and
 * then handed to the printer as a text item for the exports. LinePitch gives the step between
 * lines for both the drawing and LinesHeight, so a band grown by LinesHeight matches what Print
 * draws.
 */
#include "reports/core/report_memo.h"

#include "platform/resolution_picture.h"
#include "reports/core/text_fit.h"

#include <QPainter>

namespace {
// Report units (0.1 mm) in a point.
constexpr double UnitsPerPoint = 254.0 / 72.0;
} // namespace

double TReportMemo::LinePitch(const QFont &AFont)
{
    // A font sized in pixels reports a point size of -1 and counts as 8 points; at 10 points the
    // pitch is 10 * 1.2 * 254 / 72, about 42.3 units.
    const double points = AFont.pointSizeF() > 0 ? AFont.pointSizeF() : 8.0;
    return points * 1.2 * UnitsPerPoint;
}

double TReportMemo::LinesHeight(const QFont &AFont, int ALineCount)
{
    return ALineCount > 0 ? LinePitch(AFont) * ALineCount : 0;
}

void TReportMemo::Print(TReport &AReport, double OfsX, double OfsY)
{
    if (!AReport.FinalPass() || !Enabled)
        return;
    TReportPrinter &printer = AReport.Printer();
    QPainter *canvas = printer.Canvas();
    if (!canvas)
        return;
    const double pitch = LinePitch(Font);
    canvas->save();
    canvas->setFont(Font);
    canvas->setPen(Qt::black);
    const double squeeze = AReport.LabelSqueeze();
    const double left = Left * squeeze;
    const int x = printer.XPos(left + OfsX);
    for (int i = 0; i < Lines.size(); ++i) {
        // Counted from the memo's top in report units, so rounding to device pixels does not add
        // up from line to line.
        const double top = Top + OfsY + i * pitch;
        const int y = printer.YPos(top);
        const int h = printer.YSize(pitch);
        const QString &line = Lines.at(i);
        if (Width > 0) {
            const QRect box(x, y, printer.XSize(Width * squeeze), h);
            const QString shown = TextElidedToWidth(Font, canvas->device(), line, box.width());
            DrawTextInBox(*canvas, box,
                          static_cast<int>(Alignment | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip, shown);
        } else {
            // As wide as its line, in a box up to the band's right edge.
            const int room = std::max(0, printer.XSize(std::max(0.0, AReport.BandWidth() - left)));
            DrawTextInBox(*canvas, QRect(x, y, room, h),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine,
                          TextElidedToWidth(Font, canvas->device(), line, room));
        }
        TReportTextItem item;
        item.X = left + OfsX;
        item.Y = top;
        // The whole line, not the elided text drawn above.
        item.Text = line;
        item.Value = i < Values.size() && Values.at(i).isValid() ? Values.at(i) : QVariant(line);
        item.Font = Font;
        item.Alignment = Alignment;
        printer.AddTextItem(std::move(item));
    }
    canvas->restore();
}
