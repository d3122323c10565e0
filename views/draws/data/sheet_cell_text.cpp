#include "views/draws/data/sheet_cell_text.h"

#include <algorithm>
#include <limits>

int SheetCellTextLimit(int AWidth)
{
    return std::max(AWidth, 16);
}

QString SheetCellText(const QString &AText, int AWidth, bool AMultiLine)
{
    const int limit = SheetCellTextLimit(AWidth);
    // Nothing to change: the common case costs one pass.
    bool plain = AText.size() <= limit;
    for (qsizetype i = 0; plain && i < AText.size(); ++i) {
        const QChar c = AText.at(i);
        if (AMultiLine && (c == QLatin1Char('\r') || c == QLatin1Char('\n')))
            continue;
        plain = !(c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) || c.isMark() ||
                  c.category() == QChar::Other_Format || c.unicode() == 0x2028 || c.unicode() == 0x2029);
    }
    if (plain)
        return AText;

    QString shown;
    shown.reserve(std::min<qsizetype>(AText.size(), limit));
    int marks = 0;
    // Where the line being bounded starts in the text shown.
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText.at(i);
        const char16_t u = c.unicode();
        if (AMultiLine && (u == u'\r' || u == u'\n')) {
            // A line of its own: kept, and the next line bounded afresh.
            shown += c;
            if (u == u'\r' && i + 1 < AText.size() && AText.at(i + 1) == QLatin1Char('\n'))
                shown += AText.at(++i);
            lineStart = shown.size();
            marks = 0;
            continue;
        }
        if (shown.size() - lineStart >= limit) {
            // The rest of this line is not shown; a later line may be.
            if (!AMultiLine)
                break;
            continue;
        }
        if (u == u'\r' || u == u'\n' || u == 0x2028 || u == 0x2029) {
            // CR LF is one break.
            if (u == u'\r' && i + 1 < AText.size() && AText.at(i + 1) == QLatin1Char('\n'))
                ++i;
            shown += QChar(SheetLineBreakMark);
            marks = 0;
        } else if (u < 0x20 || (u >= 0x7F && u < 0xA0) || c.category() == QChar::Other_Format) {
            shown += QChar(SheetControlMark);
            marks = 0;
        } else if (c.isMark()) {
            // A mark with nothing under it, or one too many, is dropped.
            if (shown.size() > lineStart && marks < SheetMaxCombiningMarks) {
                shown += c;
                ++marks;
            }
        } else if (c.isHighSurrogate() && i + 1 < AText.size() && AText.at(i + 1).isLowSurrogate()) {
            // A pair stays whole or goes whole.
            if (shown.size() - lineStart + 2 > limit) {
                ++i;
                continue;
            }
            shown += c;
            shown += AText.at(++i);
            marks = 0;
        } else {
            shown += c;
            marks = 0;
        }
    }
    return shown;
}

QString SheetNameText(const QString &AName)
{
    return SheetCellText(AName, std::numeric_limits<int>::max());
}
