#pragma once
// A text of several lines on a band: one line under the other at the
// font's line pitch, each cut to the memo's width. Lines below the
// memo's height still print: a band that must hold them all grows by
// what the lines need (LinesHeight).

#include "reports/core/report.h"

#include <QStringList>
#include <QVariantList>

class TReportMemo : public TReportComponent {
public:
    QStringList Lines;
    // What the exports keep of the line of the same index where it is not
    // its text (an amount); a line without one keeps its text.
    QVariantList Values;
    QFont Font;
    Qt::Alignment Alignment = Qt::AlignLeft;

    // The distance from one line's top to the next in report units: the
    // font's point size times 1.2, the line spacing of the report fonts.
    static double LinePitch(const QFont &AFont);
    // What ALineCount lines take in report units.
    static double LinesHeight(const QFont &AFont, int ALineCount);

    void Print(TReport &AReport, double OfsX, double OfsY) override;
};
