// A draw sheet's titles, XML line, bracket column count, the sheets a
// draw has and the highlight colours, on draws made by hand.

#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/tournament/tournament.h"
#include "views/draws/data/draw_sheet_data.h"
#include "views/draws/data/highlight_colors.h"

#include <gtest/gtest.h>

namespace {

// Checks how a draw sheet names itself, how many bracket columns it counts, which sheets a draw is
// split into, and the highlight colours. The fixture ties one event, one draw and one sheet
// together by hand and never calls Build, so the sheet tests read values that follow from the
// draw's fields and the sheet's sub type alone. The table tests fill a new fixture from each row,
// set the sub type where it matters, and compare the result with the row's last entry. The column
// and colour tests need no draw.
struct TOneDraw {
    TOneDraw()
    {
        Event = Tournament.Events->Add();
        Event->Name = QStringLiteral("Men's Singles");
        Draw = Tournament.Draws->Add();
        Draw->ID = 41;
        Draw->Name = QStringLiteral("Main");
        Draw->SetEvent(Event);
        Sheet.ID = Draw->ID;
        Sheet.SheetID = 1;
        Sheet.Draw = Draw;
    }
    TTournament Tournament;
    TEvent *Event = nullptr;
    TDraw *Draw = nullptr;
    TDrawSheetData Sheet;
};

} // namespace

// The place range in a title depends on the draw's numbers and not just on the sub type.
// ddPlate5_8 reads 5-8 for type 1 with a play-off of 8, 9-16 when size and play-off are both 16,
// and 1-12 for type 6 with an end size of 4.
TEST(DrawSheetNames, TabAndDrawNamesByPart)
{
    struct TCase {
        int DrawType, DrawSize, PlayOffSize, DrawEndSize;
        TDravoDrawSubType SubType;
        const char *Tab;
    } cases[] = {
        {1, 32, 0, 0, ddMain, "Main"},
        {1, 32, 0, 0, ddConsolation, "Main - Consolation"},
        {1, 32, 0, 0, ddConsolationPlayoff, "Main - Cons.Playoff"},
        {1, 32, 0, 0, ddSpecialPlate, "Main - Special Plate"},
        {1, 32, 8, 0, ddPlate5_8, "Main - Position 5-8"},
        {1, 16, 16, 0, ddPlate5_8, "Main - Position 9-16"},
        {1, 32, 16, 0, ddPlate5_8, "Main - Position 5-16"},
        {6, 32, 0, 4, ddPlate5_8, "Main - Position 1-12"},
        {6, 32, 0, 8, ddPlate5_8, "Main - Position 1-8"},
        {3, 64, 0, 0, ddPlate17_32, "Main - Position 17-32"},
        {3, 128, 0, 0, ddPlate65_128, "Main - Position 65-68"},
        {3, 128, 0, 0, ddPlate113_128, "Main - Position 113-128"},
        {5, 16, 0, 0, ddCompassNE, "Main - North-East"},
        {5, 32, 0, 0, ddMain, "Main - Main Draw"},
        {5, 32, 0, 0, ddCompassW, "Main - Consolation Draw"},
        {5, 32, 0, 0, ddCompassS, "Main - Consolation Draw (Pos 21-32)"},
        {5, 32, 0, 0, ddCompassN, "Main - Main Draw (Pos 5-16)"},
        {5, 32, 0, 0, ddCompassSE, "Main - South-East"},
    };
    for (const TCase &c : cases) {
        // A new fixture for each row keeps a play-off or end size from leaking into the next case.
        TOneDraw d;
        d.Draw->DrawType = static_cast<TDrawType>(c.DrawType);
        d.Draw->DrawSize = c.DrawSize;
        d.Draw->PlayOffSize = c.PlayOffSize;
        d.Draw->DrawEndSize = c.DrawEndSize;
        d.Sheet.DrawSubType = c.SubType;
        // Several rows share type and sub type, so it is the expected text in the failure output
        // that tells them apart.
        EXPECT_EQ(d.Sheet.TabName(), QString::fromUtf8(c.Tab)) << c.DrawType << " " << c.SubType;
    }
}

// Type 1 builds its tab from the draw's own name, "Main" in the test above. Type 2 builds its
// place tab from the display name, which is the event's name here.
TEST(DrawSheetNames, DrawNameStartsFromTheDisplayNameAndOtherTypesUseItForPlaces)
{
    TOneDraw d;
    d.Draw->DrawType = 2;
    d.Draw->DrawSize = 4;
    // One draw in the event: the display name is the event's full name.
    d.Sheet.DrawSubType = ddMain;
    EXPECT_EQ(d.Sheet.DrawName(), QStringLiteral("Men's Singles"));
    d.Sheet.DrawSubType = ddPlate5_8;
    // The size is 4 and no play-off is set, yet the range reads 5-16, so it does not come from the
    // draw size here.
    EXPECT_EQ(d.Sheet.TabName(), QStringLiteral("Men's Singles - Position 5-16"));
    // A sheet without a draw must give empty names and not follow the null pointer.
    d.Sheet.Draw = nullptr;
    EXPECT_TRUE(d.Sheet.TabName().isEmpty());
    EXPECT_TRUE(d.Sheet.DrawName().isEmpty());
}

TEST(DrawSheetNames, TabCaptionDoublesAmpersandsAndXmlEscapesNames)
{
    TOneDraw d;
    d.Draw->DrawType = 1;
    d.Draw->DrawSize = 8;
    d.Draw->Name = QStringLiteral("A & \"B\" <C>");
    d.Sheet.DrawSubType = ddConsolation;
    d.Sheet.SheetID = 3;
    // Qt takes a single ampersand in a tab caption as a shortcut marker, so the caption doubles
    // it. Quotes and angle brackets stay as they are, since this text is not XML.
    EXPECT_EQ(d.Sheet.TabCaption(), QStringLiteral("A && \"B\" <C> - Consolation"));
    QStringList xml;
    d.Sheet.AsXML(xml);
    ASSERT_EQ(xml.size(), 1);
    // DRAWNAME starts from the event's name and TABNAME from the draw's, so only the latter has
    // characters to escape; the apostrophe in "Men's" stays plain. DRAWSUBTYPE is the number
    // behind ddConsolation, so renumbering that enum changes the output.
    EXPECT_EQ(xml[0], QStringLiteral("  <DRAVODRAW ID=\"41\" SHEETID=\"3\" DRAWNAME=\"Men's Singles - Consolation\" "
                                     "TABNAME=\"A &amp; &quot;B&quot; &lt;C&gt; - Consolation\" DRAWSUBTYPE=\"2\" "
                                     "DRAWID=\"41\"></DRAVODRAW>"));
    // Without a draw, AsXML adds no line and leaves the list as it was, so the count stays at 1.
    d.Sheet.Draw = nullptr;
    d.Sheet.AsXML(xml);
    EXPECT_EQ(xml.size(), 1);
}

// A main draw of 32 has five rounds and a winner column, which makes 6. Type 6 with an end size of
// 4 stops early: 32, 16, 8, 4 makes 4 columns. A larger draw does not always mean more columns:
// type 15 has 13 at size 16 but 7 at size 64.
TEST(DrawSheetNames, NumColsByPartAndType)
{
    struct TCase {
        int DrawType, DrawSize, Consolation, DrawEndSize;
        TDravoDrawSubType SubType;
        int Expected;
    } cases[] = {
        {1, 32, 0, 0, ddMain, 6},        {1, 32, 0, 0, ddConsolation, 5},  {1, 32, 2, 0, ddConsolation, 6},
        {1, 32, 3, 0, ddConsolation, 7}, {1, 16, 7, 0, ddConsolation, 5},  {1, 128, 7, 0, ddConsolation, 11},
        {5, 32, 0, 0, ddCompassN, 4},    {5, 64, 0, 0, ddCompassSE, 4},    {6, 32, 0, 4, ddMain, 4},
        {11, 16, 0, 0, ddMain, 7},       {18, 16, 0, 0, ddConsolation, 7}, {18, 16, 0, 0, ddMain, 7},
        {15, 16, 0, 0, ddMain, 13},      {15, 64, 0, 0, ddMain, 7},
    };
    for (const TCase &c : cases) {
        TOneDraw d;
        d.Draw->DrawType = static_cast<TDrawType>(c.DrawType);
        d.Draw->DrawSize = c.DrawSize;
        d.Draw->Consolation = c.Consolation;
        d.Draw->DrawEndSize = c.DrawEndSize;
        d.Sheet.DrawSubType = c.SubType;
        EXPECT_EQ(d.Sheet.NumCols(), c.Expected) << c.DrawType << "/" << c.DrawSize << "/" << c.SubType;
    }
}

TEST(DrawSheetPlans, SheetsOfEachDrawKindInOrder)
{
    struct TCase {
        int DrawType, DrawSize, Consolation, PlayOffSize, DrawEndSize;
        std::vector<TDravoDrawSubType> Sheets;
    } cases[] = {
        {2, 5, 0, 0, 0, {ddMain}},
        {1, 32, 0, 0, 0, {ddMain}},
        {1, 32, 3, 0, 0, {ddMain, ddConsolation}},
        {1, 32, 5, 0, 0, {ddMain, ddPlate, ddSpecialPlate, ddConsolationPlate}},
        {3, 32, 0, 0, 0, {ddMain, ddPlate5_8, ddPlate17_32}},
        {3, 128, 0, 0, 0, {ddMain, ddPlate5_8, ddPlate17_32, ddPlate33_36, ddPlate37_48, ddPlate49_64}},
        {5,
         32,
         0,
         0,
         0,
         {ddMain, ddCompassW, ddCompassN, ddCompassNE, ddCompassNW, ddCompassS, ddCompassSW, ddCompassSE}},
        {5, 16, 0, 0, 0, {ddMain}},
        {6, 32, 0, 16, 4, {ddMain, ddPlate5_8}},
        {6, 64, 0, 32, 4, {ddMain, ddPlate5_8, ddPlate17_32}},
        {10, 16, 0, 0, 0, {ddMain, ddConsolation}},
        {14, 16, 0, 0, 0, {ddMain, ddPlate}},
        {19, 8, 0, 0, 0, {ddMain}},
    };
    for (const TCase &c : cases) {
        TOneDraw d;
        d.Draw->DrawType = static_cast<TDrawType>(c.DrawType);
        d.Draw->DrawSize = c.DrawSize;
        d.Draw->Consolation = c.Consolation;
        d.Draw->PlayOffSize = c.PlayOffSize;
        d.Draw->DrawEndSize = c.DrawEndSize;
        const std::vector<TDrawSheetPlan> plans = DrawSheetPlans(*d.Draw);
        std::vector<TDravoDrawSubType> got;
        for (const TDrawSheetPlan &p : plans)
            got.push_back(p.SubType);
        // Comparing whole vectors checks the order of the sheets as well as which ones exist.
        EXPECT_EQ(got, c.Sheets) << c.DrawType << "/" << c.DrawSize;
        // The two plates are named by sub type, so the expected 3 holds for them whatever their
        // IsConsolation flag says.
        for (const TDrawSheetPlan &p : plans)
            EXPECT_EQ(p.SheetID,
                      p.IsConsolation || p.SubType == ddSpecialPlate || p.SubType == ddConsolationPlate ? 3 : 1);
    }
    // The consolation sheet of type 1 with consolation 4 plays its own size.
    TOneDraw d;
    d.Draw->DrawType = 1;
    d.Draw->DrawSize = 32;
    d.Draw->Consolation = 4;
    d.Draw->ConsolationSize = 8;
    const std::vector<TDrawSheetPlan> plans = DrawSheetPlans(*d.Draw);
    // This has to stop the test on a wrong count, because the lines below index plans[1].
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_TRUE(plans[1].IsConsolation);
    EXPECT_EQ(plans[1].Layout, TDrawSheetLayout::Elimination);
    // The size is ConsolationSize, 8, and not the 32 of the main draw.
    EXPECT_EQ(plans[1].Size, 8);
}

TEST(DrawColumns, FourteenColumnsAndTheCountyVariant)
{
    // The columns are there as soon as the sheet is constructed, before any Build or Init.
    TDrawSheetData sheet;
    ASSERT_EQ(sheet.DrawColumns.Count(), 14);
    // Each ID is a different single bit, so a set of columns fits in one integer mask. The display
    // order is not the numeric order: 4096 stands fifth, before 16.
    const int bits[] = {1, 2, 4, 8, 4096, 16, 32768, 32, 64, 8192, 128, 256, 512, 16384};
    for (int i = 0; i < 14; ++i) {
        const TDrawColumn *c = sheet.DrawColumns[i];
        EXPECT_EQ(c->ID, bits[i]);
        EXPECT_FALSE(c->Visible);
        // Each column owns three consecutive item types, so moving Type0 moves the other two with
        // it.
        EXPECT_EQ(c->Type1, c->Type0 + 1);
        EXPECT_EQ(c->Type2, c->Type0 + 2);
    }
    EXPECT_EQ(sheet.DrawColumns[4]->Width, 40);
    EXPECT_EQ(sheet.DrawColumns[10]->Title, QStringLiteral("State"));
    EXPECT_EQ(sheet.DrawColumns[10]->Caption, QStringLiteral("St."));
    EXPECT_EQ(sheet.DrawColumns[8]->HorizontalAlignment, DravoTable::haLeft);
    EXPECT_EQ(sheet.DrawColumns[0]->HorizontalAlignment, DravoTable::haCenter);
    // Init on a filled list must replace the entries and not append to them, or indexes 4 and 10
    // would still show the old values.
    sheet.DrawColumns.Init(17);
    EXPECT_EQ(sheet.DrawColumns[4]->Width, 30);
    EXPECT_EQ(sheet.DrawColumns[10]->Title, QStringLiteral("County"));
    EXPECT_EQ(sheet.DrawColumns[10]->Caption, QStringLiteral("Cnt"));
    // Width / 6 rounded half to even: 70 -> 12 (11.67), 20 -> 3 (3.33), 30 -> 5, 28 -> 5 (4.67), 120 -> 20;
    // 3 / 6 -> 0 and 9 / 6 -> 2 (halves).
    TDrawColumn c;
    // Widths 3 and 15 tell the rounding modes apart: 0.5 gives 0 and 2.5 gives 2, where rounding
    // half up would give 1 and 3. The first element spells out std::pair so that the bare braces
    // after it can convert to that type.
    for (auto [width, chars] : {std::pair{70, 12}, {20, 3}, {30, 5}, {28, 5}, {120, 20}, {3, 0}, {9, 2}, {15, 2}}) {
        c.Width = width;
        EXPECT_EQ(c.NumChars(), chars) << width;
    }
}

TEST(HighlightColors, CodesOutsideOneToSixAreNone)
{
    EXPECT_EQ(HighlightColor(1), 0x38D8FF);
    EXPECT_EQ(HighlightColor(1, true), (36 << 16) | (140 << 8) | 166);
    // 0 and 7 lie just outside the valid range, so they catch a bound that is off by one.
    for (int code : {0, -1, 7, 100})
        EXPECT_EQ(HighlightColor(code), 0) << code;
}
