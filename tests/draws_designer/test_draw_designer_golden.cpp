// The designed grids of the worked examples, compared as text dumps. Each
// expected dump is written from the example's own numbers: rows, planning
// numbers, flags and captions.

#include "views/draws/designer/draw_designer.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

// One worked example: a function that draws on an empty designer, and the dump it must give.
struct TGoldenCase {
    const char *Name;
    // A function rather than a set of arguments, so that one case can make several calls, call
    // different primitives or render a whole draw.
    std::function<void(TDrawDesigner &)> Design;
    const char *Expected;
};

// GoogleTest finds this overload by the type of its argument, which is why it stands in the same
// namespace. A failing case is then printed by its name instead of its raw bytes.
void PrintTo(const TGoldenCase &c, std::ostream *os)
{
    *os << c.Name;
}

// A draw of the given type and size, outside any tournament.
struct TDrawSetup {
    // Plain numbers, filled by position in the cases: {1, 16, 0, 8, 1} is type 1, size 16, no end
    // size, play-offs to 8, from position 1. A change in the order of the fields silently changes
    // the meaning of each case.
    int DrawType = 1;
    int DrawSize = 8;
    int DrawEndSize = 0;
    int PlayOffSize = 0;
    int Position = 1;
};

std::function<void(TDrawDesigner &)> Render(TDrawSetup setup, TDravoDrawSubType subType)
{
    // Captured by value, because the function runs long after the setup passed in is gone.
    return [setup, subType](TDrawDesigner &d) {
        // The draw lives only for this call, while the dump is taken later, so the laid-out lines
        // have to stand on their own.
        TDraw draw;
        draw.DrawType = static_cast<TDrawType>(setup.DrawType);
        draw.DrawSize = setup.DrawSize;
        draw.DrawEndSize = setup.DrawEndSize;
        draw.PlayOffSize = setup.PlayOffSize;
        draw.Position = setup.Position;
        d.RenderDraw(draw, subType);
    };
}

// Shorthand for a bracket with the two flags that most cases share. Despite its name,
// qualificationRounds is the number of lines at which the bracket stops: 32 with 4 ends after four
// columns at 3001 to 3004, 8 with 4 after two, while 0 and 1 both run to a single line.
// lastFeedInRound 8 with a size of 16 gives columns of 16, 16, 8, 8, 4, 2 and 1 lines.
void Bracket(TDrawDesigner &d, int offset, int size, int qualificationRounds, TBracketType type = btStandard,
             bool isQualification = false, bool isConsolation = false, int lastFeedInRound = 0, int position = 1)
{
    d.DrawBracket(offset, false, size, qualificationRounds, type, true, position, isQualification, isConsolation,
                  lastFeedInRound, QString());
}

// Each dump line is a column with its width. "#n" numbers the bracket of the entries after it, and
// an entry is planning@row, flag letters and a caption, "<" for left and ">" for right. The
// planning number is round * 1000 + line, with rounds counting down: a bracket of eight starts at
// 4001 and ends at 1001, and an offset of 100000 is added on top. A plain bracket's later lines
// sit halfway between their two sources: rows 2 and 4 lead to 3, rows 3 and 7 to 5.
const TGoldenCase GoldenCases[] = {
    {"BracketOfEight", [](TDrawDesigner &d) { Bracket(d, 0, 8, 1); },
     "c1 w160: #1 4001@2r 4002@4 4003@6r 4004@8 4005@10r 4006@12 4007@14r 4008@16\n"
     "c2 w160: #1 3001@3sr 3002@7s 3003@11sr 3004@15s\n"
     "c3 w160: #1 2001@5sr 2002@13s\n"
     "c4 w160: #1 1001@9s\n"},
    {"BracketOfTwoBelowAnother",
     [](TDrawDesigner &d) {
         Bracket(d, 0, 2, 1);
         // Called directly, since the shorthand fixes the sixth argument to true. The bracket
         // becomes #2 and continues the rows: the first one ends at row 4, so this one takes 6 and
         // 8, with its winner at 7.
         d.DrawBracket(0, false, 2, 1, btStandard, false, 1, false, false, 0, QString());
     },
     "c1 w160: #1 2001@2r 2002@4 #2 2001@6r 2002@8\n"
     "c2 w160: #1 1001@3s #2 1001@7s\n"},
    {"RightAlignedSmallerThenLarger",
     [](TDrawDesigner &d) {
         // A bracket of two needs two columns, so with three present it lands in the last two, c2
         // and c3.
         d.SetMinColumns(3);
         Bracket(d, 0, 2, 1);
         // Eight entries need four columns, one more than there are. The smaller bracket is still
         // in c2 and c3 afterwards, so its last line no longer stands in the last column.
         Bracket(d, 0, 8, 1);
     },
     "c1 w160: #2 4001@6r 4002@8 4003@10r 4004@12 4005@14r 4006@16 4007@18r 4008@20\n"
     "c2 w160: #1 2001@2r 2002@4 #2 3001@7sr 3002@11s 3003@15sr 3004@19s\n"
     "c3 w160: #1 1001@3s #2 2001@9sr 2002@17s\n"
     "c4 w160: #2 1001@13s\n"},
    {"QualifyingThirtyTwoToFour", [](TDrawDesigner &d) { Bracket(d, 0, 32, 4, btStandard, true); },
     "c1 w160: #1 6001@2r 6002@4 6003@6r 6004@8 6005@10r 6006@12 6007@14r 6008@16 6009@18r 6010@20 6011@22r 6012@24 "
     "6013@26r 6014@28 6015@30r 6016@32 6017@34r 6018@36 6019@38r 6020@40 6021@42r 6022@44 6023@46r 6024@48 6025@50r "
     "6026@52 6027@54r 6028@56 6029@58r 6030@60 6031@62r 6032@64\n"
     "c2 w160: #1 5001@3sr 5002@7s 5003@11sr 5004@15s 5005@19sr 5006@23s 5007@27sr 5008@31s 5009@35sr 5010@39s "
     "5011@43sr 5012@47s 5013@51sr 5014@55s 5015@59sr 5016@63s\n"
     "c3 w160: #1 4001@5sr 4002@13s 4003@21sr 4004@29s 4005@37sr 4006@45s 4007@53sr 4008@61s\n"
     "c4 w160: #1 3001@9s{>Q1} 3002@25s{>Q2} 3003@41s{>Q3} 3004@57s{>Q4}\n"},
    {"QualifyingThirtyTwoToFourPlaces", [](TDrawDesigner &d) { Bracket(d, 0, 32, 4); },
     "c1 w160: #1 6001@2r 6002@4 6003@6r 6004@8 6005@10r 6006@12 6007@14r 6008@16 6009@18r 6010@20 6011@22r 6012@24 "
     "6013@26r 6014@28 6015@30r 6016@32 6017@34r 6018@36 6019@38r 6020@40 6021@42r 6022@44 6023@46r 6024@48 6025@50r "
     "6026@52 6027@54r 6028@56 6029@58r 6030@60 6031@62r 6032@64\n"
     "c2 w160: #1 5001@3sr 5002@7s 5003@11sr 5004@15s 5005@19sr 5006@23s 5007@27sr 5008@31s 5009@35sr 5010@39s "
     "5011@43sr 5012@47s 5013@51sr 5014@55s 5015@59sr 5016@63s\n"
     "c3 w160: #1 4001@5sr 4002@13s 4003@21sr 4004@29s 4005@37sr 4006@45s 4007@53sr 4008@61s\n"
     "c4 w160: #1 3001@9s{>1.} 3002@25s{>3.} 3003@41s{>5.} 3004@57s{>7.}\n"},
    {"QualifyingPlacesFromPosition", [](TDrawDesigner &d) { Bracket(d, 0, 8, 4, btStandard, false, false, 0, 9); },
     "c1 w160: #1 4001@2r 4002@4 4003@6r 4004@8 4005@10r 4006@12 4007@14r 4008@16\n"
     "c2 w160: #1 3001@3s{>9.} 3002@7s{>11.} 3003@11s{>13.} 3004@15s{>15.}\n"},
    {"FirstMatchConsolationOfEight", [](TDrawDesigner &d) { Bracket(d, 100000, 8, 0, btFirstMatch, false, true); },
     "c1 w160: #1 105001@2or 105002@6o 105003@10or 105004@14o 105005@18or 105006@22o 105007@26or 105008@30o\n"
     "c2 w160: #1 104001@4sr 104002@8o 104003@12sr 104004@16o 104005@20sr 104006@24o 104007@28sr 104008@32o\n"
     "c3 w160: #1 103001@6sr 103002@14s 103003@22sr 103004@30s\n"
     "c4 w160: #1 102001@10sr 102002@26s\n"
     "c5 w160: #1 101001@18s\n"},
    {"FullFeedInOfSixteen", [](TDrawDesigner &d) { Bracket(d, 100000, 16, 0, btFullFeedin, false, true, 8); },
     "c1 w160: #1 107001@2or 107002@6o 107003@10or 107004@14o 107005@18or 107006@22o 107007@26or 107008@30o "
     "107009@34or 107010@38o 107011@42or 107012@46o 107013@50or 107014@54o 107015@58or 107016@62o\n"
     "c2 w160: #1 106001@4sr 106002@8o 106003@12sr 106004@16o 106005@20sr 106006@24o 106007@28sr 106008@32o "
     "106009@36sr 106010@40o 106011@44sr 106012@48o 106013@52sr 106014@56o 106015@60sr 106016@64o\n"
     "c3 w160: #1 105001@6sr 105002@14s 105003@22sr 105004@30s 105005@38sr 105006@46s 105007@54sr 105008@62s\n"
     "c4 w160: #1 104001@10sr 104002@18o 104003@26sr 104004@34o 104005@42sr 104006@50o 104007@58sr 104008@66o\n"
     "c5 w160: #1 103001@14sr 103002@30s 103003@46sr 103004@62s\n"
     "c6 w160: #1 102001@22sr 102002@54s\n"
     "c7 w160: #1 101001@38s\n"},
    {"Repechage", [](TDrawDesigner &d) { d.DrawRepechage(100000, 8); },
     "c1 w160: 103001@2or 103002@6o 103003@10or 103004@14o\n"
     "c2 w160: 102001@4sr 102002@8o 102003@12sr 102004@16o\n"
     "c3 w160: 101001@6s 101002@14s\n"},
    {"FullRepechageOfSixteen", [](TDrawDesigner &d) { d.DrawFullRepechage(100000, 16); },
     "c1 w160: 105001@2or 105002@6o 105003@10or 105004@14o 105005@18or 105006@22o 105007@26or 105008@30o\n"
     "c2 w160: 104001@4sr 104002@8o 104003@12sr 104004@16o 104005@20sr 104006@24o 104007@28sr 104008@32o\n"
     "c3 w160: 103001@6sr 103002@14s 103003@22sr 103004@30s\n"
     "c4 w160: 102001@10sr 102002@18o 102003@26sr 102004@34o\n"
     "c5 w160: 101001@14s 101002@30s\n"},
    {"MatchPlayOfSixteen", [](TDrawDesigner &d) { d.DrawMatchPlay(16); },
     "c1 w160: 103001@5s 103002@13s 103003@21s 103004@29s\n"
     "c2 w160: 104001@3sl 104002@7s 104003@11sl 104004@15s 104005@19sl 104006@23s 104007@27sl 104008@31s\n"
     "c3 w160: 5001@2rl 5002@4 5003@6rl 5004@8 5005@10rl 5006@12 5007@14rl 5008@16 5009@18rl 5010@20 5011@22rl "
     "5012@24 5013@26rl 5014@28 5015@30rl 5016@32\n"
     "c4 w160: 4001@3sr 4002@7s 4003@11sr 4004@15s 4005@19sr 4006@23s 4007@27sr 4008@31s\n"
     "c5 w160: 3001@5s 3002@13s 3003@21s 3004@29s\n"},
    {"KnockOutSixteenWithPlayOffs", Render({1, 16, 0, 8, 1}, ddMain),
     "c1 w160: #1 5001@2r 5002@4 5003@6r 5004@8 5005@10r 5006@12 5007@14r 5008@16 5009@18r 5010@20 5011@22r 5012@24 "
     "5013@26r 5014@28 5015@30r 5016@32\n"
     "c2 w160: #1 4001@3sr 4002@7s 4003@11sr 4004@15s 4005@19sr 4006@23s 4007@27sr 4008@31s\n"
     "c3 w160: #1 3001@5sr 3002@13s 3003@21sr 3004@29s #3 3005@38r{<Position 5-8} 3006@40 3007@42r 3008@44\n"
     "c4 w160: #1 2001@9sr 2002@25s #2 2003@34r{<Position 3-4} 2004@36 #3 2005@39sr 2006@43s #4 2007@46r{<Position "
     "7-8} 2008@48\n"
     "c5 w160: #1 1001@17s #2 1003@35s #3 1005@41s #4 1007@47s\n"},
    {"QualifyingPlateCaptionsLoweredByEndSize", Render({6, 32, 4, 8, 9}, ddPlate5_8),
     "c1 w160:\n"
     "c2 w160:\n"
     "c3 w160:\n"
     "c4 w160: #1 3005@2r{<Position 9-12} 3006@4 3007@6r 3008@8\n"
     "c5 w160: #1 2005@3sr 2006@7s #2 2007@10r{<Position 11-12} 2008@12\n"
     "c6 w160: #1 1005@5s #2 1007@11s\n"},
    {"InlineConsolationOfEight", Render({14, 8, 0, 0, 1}, ddMain),
     "c1 w160: #1 4001@2r 4002@4 4003@6r 4004@8 4005@10r 4006@12 4007@14r 4008@16 #3 4009@22or 4010@26o "
     "4011@30or 4012@34o\n"
     "c2 w160: #1 3001@3sr 3002@7s 3003@11sr 3004@15s #3 3005@24sr 3006@28o 3007@32sr 3008@36o\n"
     "c3 w160: #1 2001@5sr 2002@13s #2 2003@18r{<Position 3-4} 2004@20 #3 2005@26sr 2006@34s #4 "
     "2007@38or{<Position 7-8} 2008@42o\n"
     "c4 w160: #1 1001@9s #2 1003@19s #3 1005@30s #4 1007@40s\n"},
    {"DoubleEliminationOfEight", Render({18, 8, 0, 0, 1}, ddMain),
     "c1 w160: 6001@2r 6002@4 6003@6r 6004@8 6005@10r 6006@12 6007@14r 6008@16 #1 105001@19or 105002@23o "
     "105003@27or 105004@31o\n"
     "c2 w160: 5001@3sr 5002@7s 5003@11sr 5004@15s #1 104001@21sr 104002@25o 104003@29sr 104004@33o\n"
     "c3 w160: 4001@5sr 4002@13s #1 103001@23sr 103002@31s\n"
     "c4 w160: 3001@9sr 3002@15o #1 102001@27sr 102002@35o\n"
     "c5 w160: 2001@12sr 2002@17o #1 101001@31s\n"
     "c6 w160: 1001@14s\n"},
    {"TemplateEntriesAndColumnWidth",
     [](TDrawDesigner &d) {
         // The first line is a header and has no effect. The kind is read without regard to case,
         // an unknown kind is skipped, and a quoted caption may hold the separator. Columns count
         // from 0, so column 1 is c2 and the width of 200 for column 2 shows at c3. The assertion
         // leaves only this lambda when it fails; the dump is compared all the same.
         ASSERT_TRUE(d.RenderFromStrings({
             QStringLiteral("Kind;Planning;a;b;c;d;Column;Row;e;Caption;Width"),
             QStringLiteral("Entry;2001;;;;;1;2;;\"Final; top\";"),
             QStringLiteral("entry;2002;x;y;z;w;1;4;;"),
             QStringLiteral("ENTRY;1001;;;;;2;3;;;"),
             QStringLiteral("Colwidth;0;;;;;2;;;;200"),
             QStringLiteral("Remark;anything at all"),
         }));
     },
     "c1 w160:\n"
     "c2 w160: 2001@2r{<Final; top} 2002@4\n"
     "c3 w200: 1001@3r\n"},
    {"TemplateEntryMakesColumnsUpToItsOwn",
     [](TDrawDesigner &d) {
         // Column 3, counted from 0, is c4. The three columns before it are made along the way,
         // empty and with the usual width, and row 5 is taken as given.
         ASSERT_TRUE(d.RenderFromStrings({QStringLiteral("header"), QStringLiteral("Entry;1001;;;;;3;5;;")}));
     },
     "c1 w160:\n"
     "c2 w160:\n"
     "c3 w160:\n"
     "c4 w160: 1001@5r\n"},
};

// No shared state: every case gets a fresh designer, so bracket numbers start again at #1.
class DrawDesignerGolden : public ::testing::TestWithParam<TGoldenCase> {};

TEST_P(DrawDesignerGolden, DumpMatchesTheWorkedExample)
{
    TDrawDesigner d;
    GetParam().Design(d);
    // Compared as whole strings, so the order of columns, the line ends and the width of an empty
    // column count too.
    EXPECT_EQ(DumpDrawDesigner(d).toStdString(), std::string(GetParam().Expected));
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, DrawDesignerGolden, ::testing::ValuesIn(GoldenCases),
                         [](const ::testing::TestParamInfo<TGoldenCase> &info) {
                             // Used as the last part of the test's name, so each case name must be
                             // unique and consist of letters, digits and underscores only.
                             return std::string(info.param.Name);
                         });

} // namespace
