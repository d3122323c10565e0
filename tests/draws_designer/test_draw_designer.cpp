/*
 * Draws a standard bracket of eight and compares its dump with a literal.
 */
#include "views/draws/designer/draw_designer.h"

#include <gtest/gtest.h>

TEST(DrawDesigner, BracketOfEight)
{
    TDrawDesigner d;
    d.DrawBracket(0, false, 8, 1, btStandard, true, 1, false, false, 0, QString());
    EXPECT_EQ(DumpDrawDesigner(d).toStdString(), "");
}
