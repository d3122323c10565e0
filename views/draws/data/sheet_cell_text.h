#pragma once
// What a sheet's cell shows of a text: at most as many characters as the
// cell has units across (no character is narrower than a unit, so nothing
// the cell could show is lost, and a name of thousands of characters is
// never laid out whole), each line break and every other control
// character as one visible mark, and at most two combining marks on a
// character, so that stacked marks stay inside the cell's line.

#include <QString>

// The mark a line break (CR, LF or CR LF) is shown as: a pilcrow.
constexpr char16_t SheetLineBreakMark = u'\u00B6';
// The mark any other control character is shown as: a currency sign box.
constexpr char16_t SheetControlMark = u'\u00A4';
// Combining marks kept on one character.
constexpr int SheetMaxCombiningMarks = 2;

// The text as a cell AWidth units wide shows it (AWidth below 16 counts
// as 16). With AMultiLine the text's own breaks (CR, LF, CR LF) are kept
// as lines and the bound holds for each line; a name placed into such a
// text is marked first (SheetNameText), so its breaks show as marks.
QString SheetCellText(const QString &AText, int AWidth, bool AMultiLine = false);
// A name as a cell shows it, not yet bounded: breaks and control
// characters marked, combining marks limited.
QString SheetNameText(const QString &AName);
// The number of characters SheetCellText keeps at most for that width.
int SheetCellTextLimit(int AWidth);
