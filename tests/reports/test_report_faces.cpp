// The reports print in the program's own faces whatever fonts the machine
// has: the day list and a draw sheet are written under a fontconfig set-up
// that knows only one system font, and under one that has every system
// font and an alias that turns Tahoma into a serif face; pdftotext finds
// the same words at the same places in both files. Each file is written by
// a child process of this test program (fontconfig reads its set-up once,
// at the process's start), which runs the hidden case below.

#include "reports/draws/draw_sheet_report.h"
#include "reports/lists/matches_per_day.h"

#include "common/datetime.h"
#include "model/base/lists.h"
#include "model/draws/draw.h"
#include "model/draws/match_list.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/report_column.h"
#include "platform/program_faces.h"
#include "reports/lists/matches_spreadsheet.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/draws/data/draw_sheet_plan.h"
#include "views/draws/dravo_draw.h"

#include "reports/matches_sample.h"
#include "reports/pdf_words.h"
#include "support/case_alone.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPdfWriter>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr char OutputVariable[] = "FX_FACES_TEST_OUTPUT";

void WriteText(const QString &APath, const QString &AText)
{
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(AText.toUtf8());
}

// A fontconfig set-up of the test's own in AFolder: the fonts of
// AFontFolders only, its cache in the folder, and AExtra's rules.
QString FontConfig(const QDir &AFolder, const QStringList &AFontFolders, const QString &AExtra)
{
    QString text =
        QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n");
    for (const QString &folder : AFontFolders)
        text += QStringLiteral("  <dir>%1</dir>\n").arg(folder.toHtmlEscaped());
    text +=
        QStringLiteral("  <cachedir>%1</cachedir>\n").arg(AFolder.filePath(QStringLiteral("cache")).toHtmlEscaped());
    text += AExtra + QStringLiteral("</fontconfig>\n");
    const QString path = AFolder.filePath(QStringLiteral("fonts.conf"));
    WriteText(path, text);
    return path;
}

// Runs the hidden case in a child process with FONTCONFIG_FILE set to
// AConfig; it writes its PDFs with APrefix.
bool WriteUnder(const QString &AConfig, const QString &APrefix)
{
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("FONTCONFIG_FILE"), AConfig);
    extra.insert(QString::fromLatin1(OutputVariable), APrefix);
    const TCaseRun run = RunCaseAlone(QStringLiteral("DISABLED_ReportFacesChild.WritesTheReports"), extra);
    EXPECT_TRUE(run.Passed()) << qPrintable(run.Output);
    return run.Passed();
}

void ExpectSameWords(const QString &AFirst, const QString &ASecond)
{
    const std::vector<TPdfPage> first = PdfPages(AFirst);
    const std::vector<TPdfPage> second = PdfPages(ASecond);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    constexpr double tolerance = 0.05; // millimetres
    for (size_t p = 0; p < first.size(); ++p) {
        const std::vector<TPdfBox> &a = first[p].Words;
        const std::vector<TPdfBox> &b = second[p].Words;
        EXPECT_GT(a.size(), 10u) << "page " << p + 1;
        ASSERT_EQ(a.size(), b.size()) << "page " << p + 1;
        for (size_t i = 0; i < a.size(); ++i) {
            // The page header's time of printing may have ticked between
            // the two children; digits are as wide as each other.
            static const QRegularExpression clock(QStringLiteral("^\\d{1,2}:\\d{2}(:\\d{2})?$"));
            if (!(clock.match(a[i].Text).hasMatch() && clock.match(b[i].Text).hasMatch())) {
                EXPECT_EQ(a[i].Text, b[i].Text) << "page " << p + 1 << " word " << i;
            }
            EXPECT_TRUE(std::abs(a[i].Left - b[i].Left) < tolerance && std::abs(a[i].Top - b[i].Top) < tolerance &&
                        std::abs(a[i].Right - b[i].Right) < tolerance &&
                        std::abs(a[i].Bottom - b[i].Bottom) < tolerance)
                << "page " << p + 1 << ": \"" << a[i].Text.toStdString() << "\" at (" << a[i].Left << ", " << a[i].Top
                << ")-(" << a[i].Right << ", " << a[i].Bottom << ") and at (" << b[i].Left << ", " << b[i].Top << ")-("
                << b[i].Right << ", " << b[i].Bottom << ")";
        }
    }
}

} // namespace

// The child's part: the day list of the badminton sample (with its bold
// oblique subtitle) and the sample's largest knock-out sheet, each as a PDF.
TEST(DISABLED_ReportFacesChild, WritesTheReports)
{
    const QString prefix = qEnvironmentVariable(OutputVariable);
    ASSERT_FALSE(prefix.isEmpty()) << "run by ReportFaces.SameWordsAtTheSamePlacesUnderAnyFontSetUp";
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    {
        TTournament tournament;
        BuildMatchesSample(tournament);
        TReportColumns columns(&tournament);
        columns.InitMatchColumns(&tournament);
        TReportColumnList fields;
        for (int id : {6, 2, 3, 7, 4, 5, 10})
            fields.Add(columns.ItemByID(id));
        TPrintMatchesChoice choice;
        choice.Tournament = &tournament;
        choice.Days = {tournament.TournamentDays->Items(0)};
        TMatchList matches;
        CollectPrintMatches(choice, 0, EncodeTime(23, 59, 59, 999), matches);
        SortPrintMatches(matches, false);
        TqrMatchesPerDay report(&tournament);
        report.AddColumns(fields, matches);
        report.Init(&matches);
        QPdfWriter pdf(prefix + QStringLiteral("day-list.pdf"));
        EXPECT_TRUE(report.Print(pdf));
    }
    {
        TTournament tournament;
        BuildSample(TSampleSport::Badminton, tournament, {});
        TDraw *largest = nullptr;
        for (TDraw *draw : *tournament.Draws)
            if (!draw->IsRoundRobin() && (!largest || draw->DrawSize > largest->DrawSize))
                largest = draw;
        ASSERT_NE(largest, nullptr);
        TDravoDraw sheet;
        QFont font = ReportFace(TReportFace::DejaVuSans);
        font.setPixelSize(11);
        sheet.setFont(font);
        sheet.Build(largest, DrawSheetPlans(*largest).front());
        TqrDrawSheet report(sheet);
        QPdfWriter pdf(prefix + QStringLiteral("draw-sheet.pdf"));
        EXPECT_TRUE(report.Print(pdf));
    }
}

TEST(ReportFaces, SameWordsAtTheSamePlacesUnderAnyFontSetUp)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir root(folder.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("base/fonts")) && root.mkpath(QStringLiteral("alias")));
    // Only the system's one base face, DejaVu Sans (fonts-dejavu-core).
    const QString base = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(QFile::exists(base));
    ASSERT_TRUE(QFile::link(base, root.filePath(QStringLiteral("base/fonts/DejaVuSans.ttf"))));
    const QString baseConfig =
        FontConfig(QDir(root.filePath(QStringLiteral("base"))), {root.filePath(QStringLiteral("base/fonts"))}, {});
    // Every system font, and Tahoma (as fonts-wine or a desk's own set-up
    // may name it) made a serif face.
    const QString aliasConfig =
        FontConfig(QDir(root.filePath(QStringLiteral("alias"))), {QStringLiteral("/usr/share/fonts")},
                   QStringLiteral("  <alias binding=\"strong\"><family>Tahoma</family>"
                                  "<prefer><family>DejaVu Serif</family></prefer></alias>\n"
                                  "  <alias binding=\"strong\"><family>sans-serif</family>"
                                  "<prefer><family>DejaVu Serif</family></prefer></alias>\n"));
    ASSERT_TRUE(WriteUnder(baseConfig, root.filePath(QStringLiteral("base-"))));
    ASSERT_TRUE(WriteUnder(aliasConfig, root.filePath(QStringLiteral("alias-"))));
    for (const char *name : {"day-list.pdf", "draw-sheet.pdf"}) {
        SCOPED_TRACE(name);
        ExpectSameWords(root.filePath(QStringLiteral("base-") + QLatin1String(name)),
                        root.filePath(QStringLiteral("alias-") + QLatin1String(name)));
    }
}
