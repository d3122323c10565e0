/*
 * Lays out draws as columns of lines, giving each line a planning number, a grid row and flags for
 * score, source and frames. Brackets are stacked: each drawing call starts below MaxRow, so the
 * order of calls decides the order on the sheet. The repechage and double elimination methods only
 * work out how many lines each column has and leave the placing to DrawLadder, while match play
 * fills five fixed columns. For printing, CalculatePrintRows must run before SectionPercentage,
 * which reads the print rows it sets.
 */
#include "views/draws/designer/draw_designer.h"

#include "model/draws/draw_structure.h"

#include <algorithm>
#include <array>

using DrawPlanning::CeilLog2;
using DrawPlanning::RoundedLog2;
using DrawPlanning::RoundedLog2Ratio;

// ---------------------------------------------------------------------------
// Columns

int TDrawDesignerColumn::LastPlanning() const
{
    // Takes the line added last, not the highest number; an empty column gives 0, so automatic
    // numbering starts at 1.
    const int n = DrawLines.Count();
    return n == 0 ? 0 : DrawLines.Items(n - 1)->Planning;
}

int TDrawDesignerColumn::NumLinesOfBracket(int bracketID) const
{
    int n = 0;
    for (int i = 0; i < DrawLines.Count(); ++i)
        if (DrawLines.Items(i)->BracketID == bracketID)
            ++n;
    return n;
}

double TDrawDesignerColumn::GetPercentage(int index) const
{
    // The row is measured against the lowest row of the whole designer, not of this column, so
    // lines of different columns share one scale.
    const TDrawDesigner *designer = FCollection ? FCollection->GetOwner() : nullptr;
    const int maxRow = designer ? designer->MaxRow() : 0;
    const TDrawLine *line = DrawLines.Items(index);
    if (maxRow == 0 || !line)
        return 0;
    return static_cast<double>(line->Row) / maxRow;
}

// ---------------------------------------------------------------------------
// Grid

int TDrawDesigner::MaxRow() const
{
    // Looking at the last line of each column is enough because lines are added from top to bottom
    // and each new bracket starts below the earlier ones. A line added out of row order would
    // break this, and the next bracket could overlap.
    int result = 0;
    for (int c = 0; c < Columns.Count(); ++c) {
        const TDrawLines &lines = Columns.Items(c)->DrawLines;
        if (lines.Count() > 0)
            result = std::max(result, lines.Items(lines.Count() - 1)->Row);
    }
    return result;
}

void TDrawDesigner::SetMinColumns(int aCols)
{
    // Existing columns are never removed, and a request beyond the maximum is cut to it.
    aCols = std::min(aCols, MaxDesignerColumns);
    while (Columns.Count() < aCols)
        Columns.Add();
}

TDrawDesignerColumn *TDrawDesigner::ColumnAt(int c)
{
    // The column number is 1-based here, while Columns.Items counts from 0; missing columns up to
    // c are created on the way.
    while (Columns.Count() < c)
        Columns.Add();
    return Columns.Items(c - 1);
}

// ---------------------------------------------------------------------------
// DrawBracket

void TDrawDesigner::DrawBracket(int planningOffset, bool autoIncreasePlanning, int size, int qualificationRounds,
                                TBracketType bracketType, bool rightAlign, int position, bool isQualification,
                                bool isConsolation, int lastFeedInRound, const QString &captionLeft)
{
    // The number is taken before the size is checked, so a call that draws nothing still uses one
    // up. CalculatePrintRows copes with such a gap, as a bracket without lines leaves its running
    // bottom row unchanged.
    ++BracketID;
    FBracketType = bracketType;
    FSize = size;
    if (size < 1 || size > MaxDesignerBracketSize)
        return;

    // Feed flags by designer column (1-based; index 0 unused) and the
    // extra rounds the feed-in columns add.
    std::array<bool, MaxDesignerColumns + 1> feed{};
    int extraRounds = 0;
    switch (bracketType) {
    case btFirstMatch:
        extraRounds = 1;
        feed[1] = true;
        break;
    case btFullFeedin: {
        // Every odd column up to the last feed-in takes new entries. Size 16 with lastFeedInRound
        // 4 gives half 2 and three extra rounds, so the columns hold 16, 16, 8, 8, 4, 4, 2 and 1
        // lines.
        const int half = std::max(lastFeedInRound / 2, 1);
        extraRounds = std::max(RoundedLog2Ratio(size, half), 0);
        for (int k = 1; k <= extraRounds && 2 * k - 1 <= MaxDesignerColumns; ++k)
            feed[static_cast<size_t>(2 * k - 1)] = true;
        break;
    }
    case btAMT:
        extraRounds = 2;
        if (size == 64) {
            feed[3] = true;
            feed[5] = true;
        } else if (size == 32) {
            feed[2] = true;
            feed[4] = true;
        }
        break;
    case btStandard:
    case btRepechage:
        break;
    }

    int numCols = CeilLog2(size) + 1 + extraRounds;
    // A qualifying bracket stops early, and this count replaces the extra rounds: size 32 with 4
    // qualificationRounds has 5 + 1 - 2 = 4 columns, ending on 4 lines.
    if (qualificationRounds > 0)
        numCols = CeilLog2(size) + 1 - CeilLog2(qualificationRounds);
    if (numCols < 1)
        return;

    const int base = MaxRow();
    const int count = Columns.Count();
    // Right alignment makes the bracket end in the last existing column: with 6 columns present, a
    // bracket of 4 takes columns 3 to 6.
    const int offset = (rightAlign && count > numCols) ? count - numCols : 0;
    int firstCol = offset + 1;
    int lastCol = offset + numCols;

    // The thousands of a planning number count the rounds down to 1 in the last column. The
    // columns a qualifying bracket leaves out are added back, so size 32 with 4
    // qualificationRounds runs from 6001 down to 3001, as it would in a full bracket.
    int planningCols = std::max(count, lastCol);
    if (qualificationRounds > 1)
        planningCols += CeilLog2(qualificationRounds);
    // Here the round numbers depend on the size alone, not on the columns already present: size 8
    // starts at round 4 + 3 = 7.
    if (FDrawType == DrawTypeDoubleEliminationConsFinal && bracketType == btFullFeedin)
        planningCols = CeilLog2(2 * size) + CeilLog2(size);

    // A play-off bracket shifted one column to the left keeps the round
    // numbers of its unshifted columns.
    int roundShift = 0;
    if (WrapLastColumn && planningOffset != 0 && !isConsolation && firstCol > 1) {
        --firstCol;
        --lastCol;
        roundShift = 1;
    }
    // Checked before ColumnAt is first called, so a bracket that is too wide adds neither columns
    // nor lines.
    if (lastCol > MaxDesignerColumns)
        return;

    // Lines per column; a feed column passes its count on unhalved, because each of its lines
    // meets a new entry in the next column.
    std::array<int, MaxDesignerColumns + 2> lines{};
    int n = size;
    for (int c = firstCol; c <= lastCol; ++c) {
        lines[static_cast<size_t>(c)] = n;
        if (!feed[static_cast<size_t>(c)])
            n /= 2;
    }

    // Starting two rows below the last line leaves one row free between brackets. Consolation
    // lines begin twice as far apart as those of the main bracket.
    int startRow = base + 2;
    int step = isConsolation ? 4 : 2;
    for (int c = firstCol; c <= lastCol; ++c) {
        TDrawDesignerColumn *column = ColumnAt(c);
        const int here = lines[static_cast<size_t>(c)];
        const int before = c > firstCol ? lines[static_cast<size_t>(c - 1)] : -1;
        for (int i = 1; i <= here; ++i) {
            int planning;
            if (autoIncreasePlanning) {
                planning = column->LastPlanning() + 1;
                // In the closing column, numbers from 1000 to 1999 advance by two: after 1001 the
                // next line gets 1003, leaving 1002 unused.
                if (planning / 1000 == 1 && c == lastCol && c > firstCol && here < before)
                    ++planning;
            } else {
                planning = (planningCols - (c + roundShift) + 1) * 1000 + i + planningOffset;
            }
            TDrawLine *line = column->DrawLines.Add();
            line->BracketID = BracketID;
            line->Planning = planning;
            line->Row = (i - 1) * step + startRow;
            line->ShowScore = c > firstCol;
            line->FrameRight = c < lastCol && i % 2 == 1;
            if (c == firstCol && i == 1 && planningOffset > 0)
                line->CaptionLeft = captionLeft;
            if (qualificationRounds > 1 && c == lastCol) {
                if (isQualification)
                    line->CaptionRight = QStringLiteral("Q%1").arg(i);
                else if (!isConsolation)
                    line->CaptionRight = QStringLiteral("%1.").arg(2 * i + position - 2);
            }
            if (isConsolation) {
                if (c == firstCol) {
                    line->ShowSource = true;
                } else if (before == here && i % 2 == 0) {
                    // In a column as long as the one before, the even lines are the new entries;
                    // they have no earlier match in this bracket, so they show their source in
                    // place of a score.
                    line->ShowSource = true;
                    line->ShowScore = false;
                }
            }
        }
        // Half a step down puts each line midway between the two it comes from: rows 2, 4, 6, 8
        // lead to 3 and 7. The step doubles only when the next column is shorter; with equal
        // counts the lines keep their distance and just move down.
        startRow += step / 2;
        if (!(c < lastCol && lines[static_cast<size_t>(c + 1)] == here))
            step *= 2;
    }
}

// ---------------------------------------------------------------------------
// Ladders

void TDrawDesigner::DrawLadder(const std::vector<int> &lines, int planningOffset, bool sourceInFirstColumn,
                               int doubleMain, int doubleSize)
{
    // The vector holds the line count of each column, and two equal neighbours mark a feed-in. A
    // doubleMain above 0 selects the double elimination spacing and names the column where the
    // closing rounds begin.
    const int numCols = static_cast<int>(lines.size());
    int startRow = MaxRow() + 2;
    int step = doubleMain > 0 ? 2 : 4;
    for (int c = 1; c <= numCols; ++c) {
        TDrawDesignerColumn *column = ColumnAt(c);
        const int here = lines[static_cast<size_t>(c - 1)];
        const int before = c > 1 ? lines[static_cast<size_t>(c - 2)] : -1;
        for (int i = 1; i <= here; ++i) {
            TDrawLine *line = column->DrawLines.Add();
            line->Planning = (numCols - c + 1) * 1000 + i + planningOffset;
            line->Row = (i - 1) * step + startRow;
            line->FrameRight = c < numCols && i % 2 == 1;
            line->ShowScore = c > 1;
            if (c == 1) {
                line->ShowSource = sourceInFirstColumn;
            } else if (before == here && i % 2 == 0) {
                line->ShowSource = true;
                line->ShowScore = false;
            }
        }
        startRow += step / 2;
        if (doubleMain > 0) {
            step *= 2;
            // The closing columns hold two lines each and would drift apart if the step went on
            // doubling, so it is set from the size. For size 8 the fourth column has rows 9 and
            // 15, the fifth 12 and 17, and the last row 14.
            if (c == doubleMain - 1)
                step = doubleSize / 2 + 2;
            else if (c == doubleMain)
                step = doubleSize / 4 + 3;
        } else if (!(c < numCols && lines[static_cast<size_t>(c)] == here)) {
            step *= 2;
        }
    }
}

void TDrawDesigner::DrawRepechage(int planningOffset, int aSize)
{
    if (aSize / 2 < 1 || aSize > MaxDesignerBracketSize)
        return;
    const int numCols = RoundedLog2(aSize / 2) + 1;
    std::vector<int> lines(static_cast<size_t>(numCols));
    // Size 32 gives five columns of 8, 8, 4, 4 and 2 lines; size 8 gives only 4, 4 and 2.
    for (int c = 1; c <= numCols; ++c)
        lines[static_cast<size_t>(c - 1)] = c == numCols ? 2 : (c < numCols - 2 ? 8 : 4);
    DrawLadder(lines, planningOffset, true, 0, 0);
}

namespace {

// Columns of the full repechage by main draw size, where they are fixed.
struct TFullRepechageColumns {
    int Size;
    int Columns;
};
constexpr std::array<TFullRepechageColumns, 5> FullRepechageColumns = {{
    {8, 3},
    {16, 5},
    {32, 7},
    {64, 9},
    {128, 11},
}};

} // namespace

void TDrawDesigner::DrawFullRepechage(int planningOffset, int aSize)
{
    if (aSize / 2 < 1 || aSize > MaxDesignerBracketSize)
        return;
    // The rounded logarithm serves only sizes that are not in the table; the table's value
    // replaces it otherwise.
    int numCols = RoundedLog2(aSize / 2) + 1;
    for (const TFullRepechageColumns &entry : FullRepechageColumns)
        if (entry.Size == aSize)
            numCols = entry.Columns;
    if (numCols > MaxDesignerColumns)
        return;
    std::vector<int> lines(static_cast<size_t>(numCols));
    int n = aSize / 2;
    for (int c = 1; c <= numCols; ++c) {
        lines[static_cast<size_t>(c - 1)] = n;
        // Each count is used for two columns, a round and the feed-in after it: size 16 gives 8,
        // 8, 4, 4, 2.
        if (c % 2 == 0)
            n /= 2;
    }
    DrawLadder(lines, planningOffset, true, 0, 0);
}

void TDrawDesigner::DrawDoubleElimination(int aSize)
{
    if (aSize < 2 || aSize > MaxDesignerBracketSize)
        return;
    const int main = RoundedLog2(aSize) + 1;
    const int numCols = main + 2;
    std::vector<int> lines(static_cast<size_t>(numCols));
    int n = aSize;
    for (int c = 1; c <= numCols; ++c) {
        lines[static_cast<size_t>(c - 1)] = n;
        n /= 2;
    }
    // Halving alone would run down to 1 and 0 here, so the three closing columns are overwritten.
    // Size 8 becomes 8, 4, 2, 2, 2, 1.
    lines[static_cast<size_t>(main - 1)] = 2;
    lines[static_cast<size_t>(main)] = 2;
    lines[static_cast<size_t>(main + 1)] = 1;
    DrawLadder(lines, 0, false, main, aSize);
}

// ---------------------------------------------------------------------------
// Match play

namespace {

// Column is 1-based, Round gives the thousands of the planning number, and Step and FirstRow place
// the lines.
struct TMatchPlayColumn {
    int Column;
    int Round;
    int Step;
    int FirstRow;
};
// The entry column and the winners' side, then the losers' side (its mirror
// image, planning numbers 100000 up).
constexpr std::array<TMatchPlayColumn, 3> MatchPlayWinners = {{{3, 5, 2, 2}, {4, 4, 4, 3}, {5, 3, 8, 5}}};
constexpr std::array<TMatchPlayColumn, 2> MatchPlayLosers = {{{2, 4, 4, 3}, {1, 3, 8, 5}}};

} // namespace

void TDrawDesigner::DrawMatchPlay(int size)
{
    if (size < 1 || size > MaxDesignerBracketSize)
        return;
    // The lines go into the first five columns by index, so the designer must have no columns yet
    // when this is called.
    for (int k = 0; k < 5; ++k)
        Columns.Add();
    const int linesPerColumn[5] = {size / 4, size / 2, size, size / 2, size / 4};
    for (const TMatchPlayColumn &mp : MatchPlayWinners) {
        TDrawDesignerColumn *column = Columns.Items(mp.Column - 1);
        for (int i = 1; i <= linesPerColumn[mp.Column - 1]; ++i) {
            TDrawLine *line = column->DrawLines.Add();
            line->Planning = mp.Round * 1000 + i;
            line->Row = (i - 1) * mp.Step + mp.FirstRow;
            line->ShowScore = mp.Column != 3;
            line->FrameRight = mp.Column != 5 && i % 2 == 1;
            line->FrameLeft = mp.Column == 3 && i % 2 == 1;
        }
    }
    for (const TMatchPlayColumn &mp : MatchPlayLosers) {
        TDrawDesignerColumn *column = Columns.Items(mp.Column - 1);
        for (int i = 1; i <= linesPerColumn[mp.Column - 1]; ++i) {
            TDrawLine *line = column->DrawLines.Add();
            // The offset keeps the two sides apart: column 4 starts at 4001 and its mirror, column
            // 2, at 104001.
            line->Planning = mp.Round * 1000 + i + 100000;
            line->Row = (i - 1) * mp.Step + mp.FirstRow;
            line->ShowScore = true;
            line->FrameLeft = mp.Column == 2 && i % 2 == 1;
        }
    }
}

// ---------------------------------------------------------------------------
// Print layout

void TDrawDesigner::CalculatePrintRows()
{
    const int first = std::max(X1, 1);
    // One column beyond X2 is included, so the lines following the section have print rows too.
    const int last = std::min(X2 + 1, Columns.Count());
    for (int c = first; c <= last; ++c) {
        TDrawLines &lines = Columns.Items(c - 1)->DrawLines;
        for (int i = 0; i < lines.Count(); ++i)
            lines.Items(i)->PrintRow = lines.Items(i)->Row;
    }
    // These two types print with their grid rows as they stand; the others are packed again below,
    // bracket by bracket.
    if (FDrawType == DrawTypeKnockOutInlineConsolation || FDrawType == DrawTypeDoubleEliminationConsFinal)
        return;

    int top = 0;
    for (int b = 1; b <= BracketID; ++b) {
        // Spacing starts afresh at the section's first column. If X1 is 3 in a plain bracket of
        // 32, its eight lines there move from rows 5, 13, 21 to 2, 4, 6 and so on.
        int start = top + 2;
        int step = 2;
        bool seen = false;
        for (int c = first; c <= last; ++c) {
            TDrawLines &lines = Columns.Items(c - 1)->DrawLines;
            int h = 1;
            for (int i = 0; i < lines.Count(); ++i) {
                TDrawLine *line = lines.Items(i);
                if (line->BracketID != b)
                    continue;
                line->PrintRow = start + step * (h - 1);
                ++h;
                seen = true;
                top = std::max(top, line->PrintRow);
            }
            // Columns before the bracket's first line must not widen the step, or a right-aligned
            // bracket would start spread out.
            if (seen) {
                start += step / 2;
                // Since c is 1-based, Items(c) is the next column, and h - 1 is the number of this
                // bracket's lines just placed.
                const bool nextSame = c < Columns.Count() && Columns.Items(c)->NumLinesOfBracket(b) == h - 1;
                if (!nextSame)
                    step *= 2;
            }
        }
    }
}

double TDrawDesigner::SectionPercentage(int col, int line) const
{
    if (line < 0)
        return 0;
    const bool allLines = (Q1 == 1 && Q2 == 1) || Q2 <= 0;
    int maxLines = 0;
    int lo = 1000;
    int hi = 0;
    const int first = std::max(X1, 1);
    const int last = std::min(X2, Columns.Count());
    for (int c = first; c <= last; ++c) {
        const TDrawLines &lines = Columns.Items(c - 1)->DrawLines;
        const int n = lines.Count();
        int from = 0;
        int to = n - 1;
        if (!allLines) {
            // Part Q1 of Q2 equal parts: with 32 lines, Q1 = 2 and Q2 = 4 select indexes 8 to 15.
            // A column with fewer lines than Q2 contributes none.
            from = (n / Q2) * (Q1 - 1);
            to = (n / Q2) * Q1 - 1;
        }
        from = std::max(from, 0);
        to = std::min(to, n - 1);
        maxLines = std::max(maxLines, to - from + 1);
        for (int i = from; i <= to; ++i) {
            lo = std::min(lo, lines.Items(i)->PrintRow);
            hi = std::max(hi, lines.Items(i)->PrintRow);
        }
    }
    int p = 0;
    if (const TDrawDesignerColumn *column = Columns.Items(col))
        if (const TDrawLine *l = column->DrawLines.Items(line))
            p = l->PrintRow;
    // Half a line's share is kept free at both ends; for 8 lines that is 1/18. Within the rest,
    // the added rows in span keep the first and last line off the edges.
    const double x = 1.0 / (maxLines + 1) / 2;
    const int span = hi - lo + 3;
    if (span == 0)
        return x;
    return x + (1 - 2 * x) * static_cast<double>(p - lo + 2) / span;
}

// ---------------------------------------------------------------------------
// Dump

QString DumpDrawDesigner(const TDrawDesigner &designer)
{
    QString out;
    for (int c = 0; c < designer.Columns.Count(); ++c) {
        const TDrawDesignerColumn *column = designer.Columns.Items(c);
        out += QStringLiteral("c%1 w%2:").arg(c + 1).arg(column->Width);
        // Starting at 0 means lines with bracket number 0 print no # mark until another bracket
        // comes up.
        int bracket = 0;
        for (int i = 0; i < column->DrawLines.Count(); ++i) {
            const TDrawLine *line = column->DrawLines.Items(i);
            if (line->BracketID != bracket) {
                bracket = line->BracketID;
                out += QStringLiteral(" #%1").arg(bracket);
            }
            // A line reads as planning number, @ and row, followed by its flags and captions, such
            // as 4001@2r for the first line of a bracket of 8.
            out += QStringLiteral(" %1@%2").arg(line->Planning).arg(line->Row);
            if (line->ShowScore)
                out += QLatin1Char('s');
            if (line->ShowSource)
                out += QLatin1Char('o');
            if (line->FrameRight)
                out += QLatin1Char('r');
            if (line->FrameLeft)
                out += QLatin1Char('l');
            if (!line->CaptionLeft.isEmpty())
                out += QStringLiteral("{<%1}").arg(line->CaptionLeft);
            if (!line->CaptionRight.isEmpty())
                out += QStringLiteral("{>%1}").arg(line->CaptionRight);
        }
        out += QLatin1Char('\n');
    }
    return out;
}
