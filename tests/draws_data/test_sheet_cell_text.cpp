// What a sheet's cell shows of a text: bounded by the cell's width, its
// breaks and control characters as marks, at most two combining marks on
// a character; the designed lines of a multi-line text kept.

#include "views/draws/data/sheet_cell_text.h"

#include <gtest/gtest.h>

namespace {

// Taken from the header's constants, so the cases hold whatever characters serve as marks.
const QString Break = QString(QChar(SheetLineBreakMark));
const QString Control = QString(QChar(SheetControlMark));
// The combining acute accent, which attaches to the character before it.
const QString Acute = QString(QChar(0x0301));

} // namespace

TEST(SheetCellText, MarksBoundsAndKeepsWhatTheCellCanShow)
{
    struct TCase {
        const char *Name;
        QString Text;
        int Width;
        bool MultiLine;
        QString Shown;
    };
    // Width counts characters, with a floor of 16: width 3 still shows 16 of the 100 y's, and
    // width 40 cuts 10000 x's to 40. In multi-line text the bound holds per line, so 30 a's and 30
    // b's at width 20 leave 20 of each, with the CR LF between them untouched.
    const TCase cases[] = {
        {"plain", QStringLiteral("Jansen, P."), 80, false, QStringLiteral("Jansen, P.")},
        {"line feed", QStringLiteral("Jan\nsen"), 80, false, QStringLiteral("Jan") + Break + QStringLiteral("sen")},
        {"CR LF is one break", QStringLiteral("Jan\r\nsen"), 80, false,
         QStringLiteral("Jan") + Break + QStringLiteral("sen")},
        {"line separator", QStringLiteral("Jan") + QChar(0x2028) + QStringLiteral("sen"), 80, false,
         QStringLiteral("Jan") + Break + QStringLiteral("sen")},
        {"tab and bell", QStringLiteral("a\tb\x07") + QStringLiteral("c"), 80, false,
         QStringLiteral("a") + Control + QStringLiteral("b") + Control + QStringLiteral("c")},
        {"direction override", QStringLiteral("ab") + QChar(0x202E) + QStringLiteral("cd"), 80, false,
         QStringLiteral("ab") + Control + QStringLiteral("cd")},
        {"one accent stays", QStringLiteral("Jose") + Acute, 80, false, QStringLiteral("Jose") + Acute},
        {"stacked marks cut to two", QStringLiteral("e") + Acute.repeated(50) + QStringLiteral("f"), 80, false,
         QStringLiteral("e") + Acute.repeated(2) + QStringLiteral("f")},
        {"a mark with nothing under it", Acute + QStringLiteral("a"), 80, false, QStringLiteral("a")},
        {"bounded by the width", QStringLiteral("x").repeated(10000), 40, false, QStringLiteral("x").repeated(40)},
        {"narrow cells keep 16", QStringLiteral("y").repeated(100), 3, false, QStringLiteral("y").repeated(16)},
        {"multi-line keeps its lines, each bounded",
         QStringLiteral("a").repeated(30) + QStringLiteral("\r\n") + QStringLiteral("b").repeated(30), 20, true,
         QStringLiteral("a").repeated(20) + QStringLiteral("\r\n") + QStringLiteral("b").repeated(20)},
        {"multi-line marks other controls", QStringLiteral("a\tb\nc"), 20, true,
         QStringLiteral("a") + Control + QStringLiteral("b\nc")},
    };
    for (const TCase &c : cases) {
        // Compared as UTF-8 strings, which makes a failure readable; the case name tells which row
        // failed.
        EXPECT_EQ(SheetCellText(c.Text, c.Width, c.MultiLine).toStdString(), c.Shown.toStdString()) << c.Name;
    }
}

TEST(SheetCellText, ANameInAMultiLineTextShowsItsBreaksAsMarks)
{
    // The name is cleaned before it is joined. Its own line feed is then already a mark, and the
    // only real break left for the multi-line cell to keep is the one between the two names.
    const QString pair = SheetNameText(QStringLiteral("Smit\nh")) + QStringLiteral("\n") + QStringLiteral("Bakker");
    EXPECT_EQ(SheetCellText(pair, 200, true).toStdString(),
              (QStringLiteral("Smit") + Break + QStringLiteral("h\nBakker")).toStdString());
    // A name is not bounded before it is placed: only the cell bounds it.
    EXPECT_EQ(SheetNameText(QStringLiteral("z").repeated(5000)).size(), 5000);
}

TEST(SheetCellText, AHalfSurrogatePairIsNeverShown)
{
    // This character lies outside the 16-bit range, so it takes two QChars.
    const QString face = QString::fromUcs4(U"\U0001F600");
    const QString text = QStringLiteral("a").repeated(15) + face + face;
    // After 15 a's only one place is left, which would split the first pair, so the whole pair is
    // dropped and 15 characters remain.
    const QString shown = SheetCellText(text, 16);
    EXPECT_EQ(shown.toStdString(), QStringLiteral("a").repeated(15).toStdString());
    // Here 14 + 2 is exactly 16, so the pair fits and stays.
    EXPECT_EQ(SheetCellText(QStringLiteral("a").repeated(14) + face, 16).size(), 16);
}
