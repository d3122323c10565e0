// Reading templates: refused templates leave the designer as it was and
// name the faulty line; files are read with a size bound and their
// encoding.

#include "views/draws/designer/draw_designer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <ostream>
#include <string>

namespace {

struct TRefusedTemplate {
    const char *Name;
    QStringList Lines;
    const char *Fault;
};

void PrintTo(const TRefusedTemplate &c, std::ostream *os)
{
    *os << c.Name;
}

const QString Header = QStringLiteral("Kind;Planning;a;b;c;d;Column;Row;e;Caption;Width");
const QString GoodEntry = QStringLiteral("Entry;2001;;;;;1;2;;");

const TRefusedTemplate RefusedTemplates[] = {
    {"ShortEntry",
     {Header, GoodEntry, QStringLiteral("Entry;2002;;;;;1;4;")},
     "Draw template line 3: 9 fields, Entry needs 10"},
    {"ShortColwidth",
     {Header, GoodEntry, QStringLiteral("Colwidth;0;;;;;1;;;")},
     "Draw template line 3: 10 fields, Colwidth needs 11"},
    {"ColwidthBeforeItsColumn",
     {Header, QStringLiteral("Colwidth;0;;;;;1;;;;200"), GoodEntry},
     "Draw template line 2: column 1 does not exist"},
    {"ColwidthBeyondEveryEntry",
     {Header, GoodEntry, QStringLiteral("Colwidth;0;;;;;4;;;;200")},
     "Draw template line 3: column 4 does not exist"},
    {"OpenQuote",
     {Header, GoodEntry, QStringLiteral("Entry;2002;;;;;1;4;;\"caption")},
     "Draw template line 3: a quote is not closed"},
    {"PlanningNotANumber",
     {Header, QStringLiteral("Entry;abc;;;;;1;4;;"), GoodEntry},
     "Draw template line 2: the planning or the row is not a number"},
    {"RowNotANumber",
     {Header, GoodEntry, QStringLiteral("Entry;2002;;;;;1;four;;")},
     "Draw template line 3: the planning or the row is not a number"},
    {"ColumnNotANumber",
     {Header, GoodEntry, QStringLiteral("Entry;2002;;;;;x;4;;")},
     "Draw template line 3: the column is not a number"},
    {"ColumnTooFar",
     {Header, GoodEntry, QStringLiteral("Entry;2002;;;;;2000000000;4;;")},
     "Draw template line 3: column 2000000000 is outside 0 to 19"},
    {"NegativeColumn",
     {Header, GoodEntry, QStringLiteral("Entry;2002;;;;;-1;4;;")},
     "Draw template line 3: column -1 is outside 0 to 19"},
    {"WidthNotANumber",
     {Header, GoodEntry, QStringLiteral("Colwidth;0;;;;;1;;;;wide")},
     "Draw template line 3: the width is not a number"},
};

class DrawTemplateRefused : public ::testing::TestWithParam<TRefusedTemplate> {};

TEST_P(DrawTemplateRefused, NamesTheLineAndLaysOutNothing)
{
    TDrawDesigner d;
    QString error;
    EXPECT_FALSE(d.RenderFromStrings(GetParam().Lines, &error));
    EXPECT_EQ(error.toStdString(), std::string(GetParam().Fault));
    EXPECT_EQ(d.Columns.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Templates, DrawTemplateRefused, ::testing::ValuesIn(RefusedTemplates),
                         [](const ::testing::TestParamInfo<TRefusedTemplate> &info) {
                             return std::string(info.param.Name);
                         });

TEST(DrawTemplate, HeaderOnlyAndBlankLinesLayOutNothing)
{
    TDrawDesigner d;
    QString error = QStringLiteral("stale");
    EXPECT_TRUE(d.RenderFromStrings({}, &error));
    EXPECT_TRUE(d.RenderFromStrings({Header, QString(), QStringLiteral("   ")}, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(d.Columns.Count(), 0);
}

TEST(DrawTemplate, ColwidthOfAColumnTheDesignerAlreadyHas)
{
    TDrawDesigner d;
    d.SetMinColumns(3);
    ASSERT_TRUE(d.RenderFromStrings({Header, QStringLiteral("colwidth;;;;;;2;;;;75")}));
    EXPECT_EQ(d.Columns.Items(2)->Width, 75);
}

TEST(DrawTemplate, QuotedFieldsKeepSeparatorsAndDoubledQuotes)
{
    TDrawDesigner d;
    ASSERT_TRUE(d.RenderFromStrings({Header, QStringLiteral("\"Entry\";\"1002\";;;;;\"0\";7;;\"say \"\"A;B\"\"\"")}));
    const TDrawLine *line = d.Columns.Items(0)->DrawLines.Items(0);
    EXPECT_EQ(line->Planning, 1002);
    EXPECT_EQ(line->Row, 7);
    EXPECT_FALSE(line->FrameRight);
    EXPECT_EQ(line->CaptionLeft, QStringLiteral("say \"A;B\""));
    EXPECT_EQ(line->BracketID, 0);
    EXPECT_FALSE(line->ShowScore || line->ShowSource || line->FrameLeft || !line->CaptionRight.isEmpty());
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(DrawTemplateFile, ReadsUtf8WithMarkAndCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    WriteFile(path, QByteArray("\xEF\xBB\xBFKind\r\nEntry;2001;;;;;0;2;;\"Caf\xC3\xA9\"\r\nEntry;1001;;;;;1;3;;\r\n"));
    TDrawDesigner d;
    QString error;
    ASSERT_TRUE(d.RenderFromFile(path, &error)) << error.toStdString();
    EXPECT_EQ(DumpDrawDesigner(d), QStringLiteral("c1 w160: 2001@2r{<Caf\u00e9}\nc2 w160: 1001@3r\n"));
}

TEST(DrawTemplateFile, ReadsCodePage1252WithoutMark)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    WriteFile(path, QByteArray("Kind\nEntry;2001;;;;;0;2;;\"Caf\xE9 \x80\"\n"));
    TDrawDesigner d;
    ASSERT_TRUE(d.RenderFromFile(path));
    EXPECT_EQ(d.Columns.Items(0)->DrawLines.Items(0)->CaptionLeft, QStringLiteral("Caf\u00e9 \u20ac"));
}

TEST(DrawTemplateFile, RefusesAMissingOrTooLargeFile)
{
    QTemporaryDir dir;
    TDrawDesigner d;
    QString error;
    EXPECT_FALSE(d.RenderFromFile(dir.filePath(QStringLiteral("none.txt")), &error));
    EXPECT_FALSE(error.isEmpty());

    const QString big = dir.filePath(QStringLiteral("big.txt"));
    QByteArray bytes("Kind\n");
    const QByteArray line("Entry;2001;;;;;0;2;;\n");
    while (bytes.size() <= MaxDrawTemplateFileSize)
        bytes += line;
    WriteFile(big, bytes);
    error.clear();
    EXPECT_FALSE(d.RenderFromFile(big, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("larger than"))) << error.toStdString();
    EXPECT_EQ(d.Columns.Count(), 0);
}

TEST(DrawTemplateFile, ReportsTheFaultyLineOfTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    WriteFile(path, QByteArray("Kind\nEntry;2001;;;;;0;2;;\nEntry;1;2\n"));
    TDrawDesigner d;
    QString error;
    EXPECT_FALSE(d.RenderFromFile(path, &error));
    EXPECT_EQ(error, QStringLiteral("Draw template line 3: 3 fields, Entry needs 10"));
    EXPECT_EQ(d.Columns.Count(), 0);
}

} // namespace
