// Every report on every paper the print set-up offers most: A4, A5 and
// Letter, upright and turned. The paper is chosen as the preview's Print
// Setup keeps it, the report laid out again and written as PDF; the
// file's pages have the paper's size and pdftotext finds every word on
// its page, also the words the report prints near its right edge.

#include "common/datetime.h"
#include "common/program_folder.h"
#include "model/base/lists.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match_list.h"
#include "model/people/club.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/report_column.h"
#include "model/vocabulary/sports.h"
#include "platform/program_faces.h"
#include "reports/cards/report_match_cards.h"
#include "reports/core/report_exports.h"
#include "reports/draws/draw_sheet_report.h"
#include "reports/lists/matches_per_day.h"
#include "reports/lists/matches_spreadsheet.h"
#include "reports/lists/player_matches.h"
#include "reports/printer_helpers.h"
#include "reports/receipt/report_receipt.h"
#include "reports/sheets/score_sheet_report.h"
#include "reports/signs/match_sign.h"
#include "state/configuration.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/draws/data/draw_sheet_plan.h"
#include "views/draws/dravo_draw.h"

#include "reports/band_report_sample.h"
#include "reports/match_cards_sample.h"
#include "reports/matches_sample.h"
#include "reports/pdf_words.h"
#include "reports/receipt_sample.h"
#include "reports/table_exports.h"
#include "support/case_alone.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

// A copy of the written file in the folder FX_KEEP_REPORTS names, when it
// is set, to look at: "<case>-<paper><ending>", blanks as dashes.
void KeepACopy(const QString &file, const char *caseName, const char *paperName, const QString &ending)
{
    const QString keep = qEnvironmentVariable("FX_KEEP_REPORTS");
    if (keep.isEmpty())
        return;
    QString name = QString::fromLatin1(caseName) + u' ' + QString::fromLatin1(paperName);
    name = name.replace(u' ', u'-') + ending;
    QFile::remove(QDir(keep).filePath(name));
    QFile::copy(file, QDir(keep).filePath(name));
}

struct TPaper {
    const char *Name;
    QPageSize::PageSizeId Size;
    QPageLayout::Orientation Orientation;
};

const TPaper Papers[] = {
    {"A4 portrait", QPageSize::A4, QPageLayout::Portrait},
    {"A4 landscape", QPageSize::A4, QPageLayout::Landscape},
    {"A5 portrait", QPageSize::A5, QPageLayout::Portrait},
    {"A5 landscape", QPageSize::A5, QPageLayout::Landscape},
    {"Letter portrait", QPageSize::Letter, QPageLayout::Portrait},
    {"Letter landscape", QPageSize::Letter, QPageLayout::Landscape},
};

// The samples the reports are made of, made once.
struct TSamples {
    TSamples()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        BuildMatchesSample(Matches);
        Columns = std::make_unique<TReportColumns>(&Matches);
        Columns->InitMatchColumns(&Matches);
        for (const int id : {1, 6, 2, 3, 7, 8, 9, 4, 5, 10, 11})
            if (TReportColumn *column = Columns->ItemByID(id))
                Fields.Add(column);
        TPrintMatchesChoice choice;
        choice.Tournament = &Matches;
        choice.Fields = &Fields;
        choice.Days = {Matches.TournamentDays->Items(0)};
        CollectPrintMatches(choice, 0, EncodeTime(23, 59, 59, 999), DayList);
        SortPrintMatches(DayList, false);
        for (TPlayer *p : *Matches.Players) {
            TMatchList toPlay;
            p->MatchesToPlay(toPlay, false, false);
            if (toPlay.Count() > 0 && Players.Count() < 6)
                Players.Add(p);
        }
        for (int i = 0; i < 3 && i < Cards.FirstDay.Count(); ++i)
            Sheets.Add(Cards.FirstDay.GetMatch(i));
        BuildSample(TSampleSport::Badminton, Draws, {});
        TDraw *largest = nullptr;
        for (TDraw *draw : *Draws.Draws)
            if (!draw->IsRoundRobin() && (!largest || draw->DrawSize > largest->DrawSize))
                largest = draw;
        if (largest) {
            QFont font = ReportFace(TReportFace::DejaVuSans);
            font.setPixelSize(11);
            Sheet.setFont(font);
            Sheet.Build(largest, DrawSheetPlans(*largest).front());
        }
    }
    TTournament Matches;
    std::unique_ptr<TReportColumns> Columns;
    TReportColumnList Fields;
    TMatchList DayList;
    TPlayerList Players;
    TMatchCardsSample Cards;
    TMatchList Sheets;
    TMatchList Signs;
    TReceiptSample Receipt;
    TTournament Draws;
    TDravoDraw Sheet;
    TConfiguration Settings;
};

// A report and what keeps it alive.
struct TMadeReport {
    std::shared_ptr<void> Keep;
    TReport *Report = nullptr;
};

template <class T>
TMadeReport Made(std::shared_ptr<T> AReport)
{
    return {AReport, AReport.get()};
}

struct TReportCase {
    const char *Name;
    std::function<TMadeReport(TSamples &)> Make;
};

TMadeReport ScoreSheets(TSamples &S, int ASport)
{
    S.Cards.Tournament.Sport = static_cast<unsigned char>(ASport);
    auto report = std::make_shared<TqrScoreSheet>(S.Cards.Tournament, S.Settings, ProgramFolder());
    report->SetMatchList(&S.Sheets);
    return Made(report);
}

const TReportCase Reports[] = {
    {"band report", [](TSamples &) { return Made(std::make_shared<TBandReportSample>()); }},
    {"day list",
     [](TSamples &S) {
         auto report = std::make_shared<TqrMatchesPerDay>(&S.Matches);
         report->ShowSeed = true;
         report->AddColumns(S.Fields, S.DayList);
         report->Init(&S.DayList);
         return Made(report);
     }},
    {"player matches",
     [](TSamples &S) {
         auto report = std::make_shared<TqrPlayerMatches>(&S.Matches);
         report->Init(&S.Players);
         return Made(report);
     }},
    {"receipt",
     [](TSamples &S) {
         auto report = std::make_shared<TqrReceipt>(&S.Receipt.Tournament);
         report->Init(&S.Receipt.Players);
         return Made(report);
     }},
    {"match cards",
     [](TSamples &S) { return Made(std::shared_ptr<TqrMatchCards>(MatchCardsOfFirstDay(S.Cards).release())); }},
    {"match signs",
     [](TSamples &S) {
         S.Signs.Clear();
         return Made(std::shared_ptr<TqrMatchSigns>(MatchSignsOfFirstDay(S.Cards, 2, S.Signs).release()));
     }},
    {"match cards 8 a page",
     [](TSamples &S) {
         std::shared_ptr<TqrMatchCards> report(MatchCardsOfFirstDay(S.Cards).release());
         report->SetCardsPerPage(8);
         return Made(report);
     }},
    {"match signs 2 a page",
     [](TSamples &S) {
         S.Signs.Clear();
         std::shared_ptr<TqrMatchSigns> report(MatchSignsOfFirstDay(S.Cards, 4, S.Signs).release());
         report->SetSignsPerPage(2);
         return Made(report);
     }},
    {"badminton score sheets", [](TSamples &S) { return ScoreSheets(S, SportBadminton); }},
    {"tennis score sheets", [](TSamples &S) { return ScoreSheets(S, SportTennis); }},
    {"table tennis score sheets", [](TSamples &S) { return ScoreSheets(S, SportTableTennis); }},
    {"volleyball score sheets", [](TSamples &S) { return ScoreSheets(S, SportVolleyball); }},
    {"squash score sheets", [](TSamples &S) { return ScoreSheets(S, SportSquash); }},
    {"draw sheet", [](TSamples &S) { return Made(std::make_shared<TqrDrawSheet>(S.Sheet)); }},
};

class ReportPapers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Samples = new TSamples(); }
    static void TearDownTestSuite()
    {
        delete Samples;
        Samples = nullptr;
        QLocale::setDefault(QLocale::system());
    }
    static TSamples *Samples;
    QTemporaryDir Dir;
};

TSamples *ReportPapers::Samples = nullptr;

TEST_F(ReportPapers, EveryReportFitsEveryPaperAndOrientation)
{
    ASSERT_TRUE(Dir.isValid());
    TTournament *previous = CurrentTournament;
    CurrentTournament = &Samples->Cards.Tournament;
    for (const TReportCase &c : Reports) {
        for (const TPaper &paper : Papers) {
            SCOPED_TRACE(std::string(c.Name) + " on " + paper.Name);
            TMadeReport made = c.Make(*Samples);
            TReport &report = *made.Report;
            // The report as the preview shows it first, then the paper as
            // Print Setup keeps it, and the pages laid out again.
            report.Prepare();
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageLayout(QPageLayout(QPageSize(paper.Size), paper.Orientation, QMarginsF()));
            KeepPrinterSetup(report.Printer(), printer);
            report.Prepare();
            const QString file = Dir.filePath(QStringLiteral("report.pdf"));
            ExportPDF(report.Printer(), file);
            // A copy to look at, when asked for.
            KeepACopy(file, c.Name, paper.Name, QStringLiteral(".pdf"));
            const std::vector<TPdfPage> pages = PdfPages(file);
            ASSERT_FALSE(pages.empty());
            const QSizeF size = QPageSize(paper.Size).size(QPageSize::Millimeter);
            const double width = paper.Orientation == QPageLayout::Landscape ? size.height() : size.width();
            const double height = paper.Orientation == QPageLayout::Landscape ? size.width() : size.height();
            size_t words = 0;
            for (const TPdfPage &page : pages) {
                EXPECT_NEAR(page.Width, width, 0.5);
                EXPECT_NEAR(page.Height, height, 0.5);
                words += page.Words.size();
            }
            EXPECT_GT(words, 0u);
            ExpectWordsOnPage(pages, 1.0);
        }
    }
    CurrentTournament = previous;
}

// A printer that cannot print the paper's edge: the border of the
// generic PDF queue, 18 points at the sides and 36 at the top and the
// bottom of the paper upright, as its page layout gives it.
QPageLayout BorderedLayout(const TPaper &APaper)
{
    QPageLayout layout(QPageSize(APaper.Size), QPageLayout::Portrait, QMarginsF(18, 36, 18, 36), QPageLayout::Point,
                       QMarginsF(18, 36, 18, 36));
    layout.setOrientation(APaper.Orientation);
    return layout;
}

// The words of the sample's own texts (names of players, clubs, courts,
// events and draws): a word on paper that is only the start of one of
// them was cut.
QSet<QString> SampleWords(const std::vector<const TTournament *> &ATournaments)
{
    QStringList texts;
    for (const TTournament *t : ATournaments) {
        for (const TClub *club : *t->Clubs)
            texts << club->Name;
        for (const TCourt *court : *t->Courts)
            texts << court->Name << court->FullName();
        for (const TEvent *event : *t->Events)
            texts << event->Name << event->FullName();
        for (const TDraw *draw : *t->Draws)
            texts << draw->Name;
        for (const TPlayer *player : *t->Players)
            texts << player->FLName() << player->FormatName();
    }
    QSet<QString> words;
    for (const QString &text : texts)
        for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            words.insert(word);
    return words;
}

// The sample's own names (players by both forms, clubs, courts, events
// and draws), each whole.
QStringList SampleNames(const std::vector<const TTournament *> &ATournaments)
{
    QStringList names;
    for (const TTournament *t : ATournaments) {
        for (const TClub *club : *t->Clubs)
            names << club->Name;
        for (const TCourt *court : *t->Courts)
            names << court->Name << court->FullName();
        for (const TEvent *event : *t->Events)
            names << event->Name << event->FullName();
        for (const TDraw *draw : *t->Draws)
            names << draw->Name;
        for (const TPlayer *player : *t->Players)
            names << player->FLName() << player->FormatName();
    }
    names.removeDuplicates();
    names.removeIf([](const QString &AName) { return AName.trimmed().size() < 3; });
    return names;
}

// No export is empty: every report's file exports (CSV, text, HTML, RTF,
// workbook) write what its pages show: every name of the sample's
// players, clubs, courts, events and draws that its pages print whole,
// the page header's drawn lines aside.
TEST_F(ReportPapers, EveryExportWritesWhatThePagesShow)
{
    ASSERT_TRUE(Dir.isValid());
    TTournament *previous = CurrentTournament;
    CurrentTournament = &Samples->Cards.Tournament;
    const QStringList names =
        SampleNames({&Samples->Matches, &Samples->Cards.Tournament, &Samples->Receipt.Tournament, &Samples->Draws});
    const auto simplified = [](const QString &AText) {
        return QLatin1Char(' ') + AText.simplified() + QLatin1Char(' ');
    };
    const auto holds = [](const QString &AText, const QString &AName) {
        static const QRegularExpression edge(QStringLiteral("[\\s,.;:()/+|\"'-]"));
        for (qsizetype at = AText.indexOf(AName); at >= 0; at = AText.indexOf(AName, at + 1)) {
            const qsizetype after = at + AName.size();
            if ((at == 0 || edge.match(AText.mid(at - 1, 1)).hasMatch()) &&
                (after >= AText.size() || edge.match(AText.mid(after, 1)).hasMatch()))
                return true;
        }
        return false;
    };
    for (const TReportCase &c : Reports) {
        SCOPED_TRACE(c.Name);
        TMadeReport made = c.Make(*Samples);
        TReport &report = *made.Report;
        report.Prepare();
        EXPECT_TRUE(report.Printer().HasExportContent());
        const QString file = Dir.filePath(QStringLiteral("report.pdf"));
        ExportPDF(report.Printer(), file);
        // The page's words a line each page apart from the header's (the
        // top tenth of the page).
        QString printed;
        for (const TPdfPage &page : PdfPages(file)) {
            QString line;
            double top = -1;
            for (const TPdfBox &w : page.Words) {
                if (w.Top < page.Height / 10)
                    continue;
                if (std::abs(w.Top - top) > 0.5) {
                    printed += line + QLatin1Char('\n');
                    line.clear();
                    top = w.Top;
                }
                line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + w.Text;
            }
            printed += line + QLatin1Char('\n');
        }
        QStringList shown;
        for (const QString &name : names)
            if (holds(printed, name.simplified()))
                shown << name.simplified();
        // (the band report's rows are names of its own)
        if (std::string(c.Name) != "band report") {
            ASSERT_FALSE(shown.isEmpty());
        }
        for (const TExportedRows &f : ExportEveryFormat(report.Printer(), Dir.path())) {
            SCOPED_TRACE(f.Extension.toStdString());
            KeepACopy(Dir.filePath(QStringLiteral("export.") + f.Extension.toLower()), c.Name, "export",
                      QStringLiteral(".") + f.Extension.toLower());
            QString all;
            for (const QStringList &row : f.Rows)
                all += simplified(row.join(QLatin1Char(' '))) + QLatin1Char('\n');
            QStringList missing;
            for (const QString &name : shown)
                if (!holds(all, name))
                    missing << name;
            EXPECT_TRUE(missing.isEmpty()) << missing.size() << " of " << shown.size()
                                           << " not written: " << missing.join(QLatin1Char('|')).toStdString();
        }
    }
    CurrentTournament = previous;
}

// The words the report printed whole: its texts, and the short names of
// days and months the dates are written with.
QSet<QString> PrintedWords(const TReportPrinter &APrinter)
{
    QSet<QString> words;
    for (const TReportTextItem &item : APrinter.TextItems())
        for (const QString &word : item.Text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            words.insert(word);
    const QLocale locale;
    for (int i = 1; i <= 12; ++i)
        words.insert(locale.monthName(i, QLocale::ShortFormat));
    for (int i = 1; i <= 7; ++i)
        words.insert(locale.dayName(i, QLocale::ShortFormat));
    return words;
}

// A word that is the start of a word of the sample's texts without being
// one: cut without "…".
bool CutWithoutEllipsis(const QString &AWord, const QSet<QString> &AWords, const QSet<QString> &APrinted)
{
    if (AWord.size() < 3 || AWord.endsWith(QChar(0x2026)) || AWords.contains(AWord) || APrinted.contains(AWord))
        return false;
    for (const QString &word : AWords)
        if (word.size() > AWord.size() && word.startsWith(AWord) && word.at(AWord.size()).isLetter())
            return true;
    return false;
}

// The words of a PDF that end in "…", and the first word cut without it.
struct TCutWords {
    int Elided = 0;
    int Unmarked = 0;
    QString FirstUnmarked;
};

TCutWords CutWords(const std::vector<TPdfPage> &APages, const QSet<QString> &AWords, const QSet<QString> &APrinted)
{
    TCutWords cut;
    for (const TPdfPage &page : APages)
        for (const TPdfBox &w : page.Words) {
            if (w.Text.endsWith(QChar(0x2026)))
                ++cut.Elided;
            if (CutWithoutEllipsis(w.Text, AWords, APrinted) && cut.Unmarked++ == 0)
                cut.FirstUnmarked = w.Text;
        }
    return cut;
}

// A word's size in points as read: its box's height over the height of
// a line of the reports' face (DejaVu Sans: 1.164 of its size).
double WordPoints(const TPdfBox &AWord)
{
    return AWord.Height() / 1.164 * 72 / 25.4;
}

TEST_F(ReportPapers, EveryReportKeepsToThePrintableAreaAndTheFloorOnEveryPaper)
{
    ASSERT_TRUE(Dir.isValid());
    TTournament *previous = CurrentTournament;
    CurrentTournament = &Samples->Cards.Tournament;
    const bool table = !qEnvironmentVariableIsEmpty("FX_PAPER_TABLE");
    if (table)
        std::printf("| report | paper | pages | smallest word (pt) | words under 4 pt | words outside | cut with "
                    "\u2026 | cut without |\n|---|---|---|---|---|---|---|---|\n");
    for (const TReportCase &c : Reports) {
        for (const TPaper &paper : Papers) {
            SCOPED_TRACE(std::string(c.Name) + " on " + paper.Name);
            TMadeReport made = c.Make(*Samples);
            TReport &report = *made.Report;
            report.Prepare();
            // The paper and the printer's border as Print Setup keeps them.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageLayout(BorderedLayout(paper));
            KeepPrinterSetup(report.Printer(), printer);
            report.Printer().UnprintableMM = UnprintableBorder(BorderedLayout(paper));
            report.Prepare();
            const QString file = Dir.filePath(QStringLiteral("bordered.pdf"));
            ExportPDF(report.Printer(), file);
            KeepACopy(file, c.Name, paper.Name, QStringLiteral("-bordered.pdf"));
            const std::vector<TPdfPage> pages = PdfPages(file);
            ASSERT_FALSE(pages.empty());
            // The printable area in millimetres, on the page as it lies.
            // (from the paper's own size: the PDF writer rounds its pages to
            // whole points)
            const bool turned = paper.Orientation == QPageLayout::Landscape;
            const double side = 18 * 25.4 / 72, end = 36 * 25.4 / 72;
            const double left = turned ? end : side, top = turned ? side : end;
            const QSizeF size = QPageSize(paper.Size).size(QPageSize::Millimeter);
            const double width = turned ? size.height() : size.width();
            const double height = turned ? size.width() : size.height();
            const QSet<QString> sampleWords = SampleWords(
                {&Samples->Matches, &Samples->Cards.Tournament, &Samples->Receipt.Tournament, &Samples->Draws});
            const QSet<QString> printedWords = PrintedWords(report.Printer());
            int cut = 0, elided = 0;
            std::string firstCut;
            double smallest = 1e9;
            int under = 0, outside = 0;
            size_t words = 0;
            std::string firstUnder, firstOutside;
            for (size_t p = 0; p < pages.size(); ++p)
                for (const TPdfBox &w : pages[p].Words) {
                    ++words;
                    const double points = WordPoints(w);
                    smallest = std::min(smallest, points);
                    const std::string where = "page " + std::to_string(p + 1) + ": \"" + w.Text.toStdString() +
                                              "\" at (" + std::to_string(w.Left) + ", " + std::to_string(w.Top) +
                                              ")-(" + std::to_string(w.Right) + ", " + std::to_string(w.Bottom) + ")";
                    if (w.Text.endsWith(QChar(0x2026)))
                        ++elided;
                    if (CutWithoutEllipsis(w.Text, sampleWords, printedWords) && cut++ == 0)
                        firstCut = where;
                    if (points < 4 - 0.05 && under++ == 0)
                        firstUnder = where + ", " + std::to_string(points) + " pt";
                    if ((w.Left < left - 0.1 || w.Right > width - left + 0.1 || w.Top < top - 0.1 ||
                         w.Bottom > height - top + 0.1) &&
                        outside++ == 0)
                        firstOutside = where;
                }
            EXPECT_EQ(under, 0) << "the first: " << firstUnder;
            EXPECT_EQ(outside, 0) << "the first: " << firstOutside;
            // A text cut to its box ends in "…".
            EXPECT_EQ(cut, 0) << "the first: " << firstCut;
            EXPECT_GT(words, 0u);
            if (table)
                std::printf("| %s | %s | %d | %.2f | %d | %d of %d | %d | %d |\n", c.Name, paper.Name,
                            int(pages.size()), smallest, under, outside, int(words), elided, cut);
        }
    }
    CurrentTournament = previous;
}

// Ordinary names on A4 that are longer than their cells: a court's full
// name in the player matches' Court column, an event's name in the day
// list, a club's name under the players on a card. Each is cut at a whole
// character and ends in "…"; no word stands cut without it.
TEST_F(ReportPapers, OrdinaryNamesCutToTheirCellsEndInAnEllipsis)
{
    ASSERT_TRUE(Dir.isValid());
    TTournament t;
    BuildMatchesSample(t);
    for (TCourt *court : *t.Courts)
        court->Name = QStringLiteral("Court %1 - Sportcentrum De Kustermeer").arg(court->ID);
    for (TEvent *event : *t.Events)
        event->Name = QStringLiteral("Juniors U17 Girls' Singles Under Nineteen");
    for (TDraw *draw : *t.Draws)
        draw->Name = QStringLiteral("Juniors U17 Girls' Singles Under Nineteen");
    TMatchCardsSample cards;
    for (TClub *club : *cards.Tournament.Clubs)
        club->Name = QStringLiteral("Badminton Vereniging De Kustermeer Smashers ") + club->Name;
    const QSet<QString> words = SampleWords({&t, &cards.Tournament});

    TPlayerList players;
    for (TPlayer *p : *t.Players) {
        TMatchList toPlay;
        p->MatchesToPlay(toPlay, false, false);
        if (toPlay.Count() > 0 && players.Count() < 4)
            players.Add(p);
    }
    TqrPlayerMatches playerMatches(&t);
    playerMatches.Init(&players);

    TReportColumns columns(&t);
    columns.InitMatchColumns(&t);
    TReportColumnList fields;
    for (const int id : {1, 6, 2, 3, 7, 8, 9, 4, 5, 10, 11})
        if (TReportColumn *column = columns.ItemByID(id))
            fields.Add(column);
    TPrintMatchesChoice choice;
    choice.Tournament = &t;
    choice.Fields = &fields;
    choice.Days = {t.TournamentDays->Items(0)};
    TMatchList dayList;
    CollectPrintMatches(choice, 0, EncodeTime(23, 59, 59, 999), dayList);
    SortPrintMatches(dayList, false);
    TqrMatchesPerDay perDay(&t);
    perDay.AddColumns(fields, dayList);
    perDay.Init(&dayList);

    TTournament *previous = CurrentTournament;
    CurrentTournament = &cards.Tournament;
    std::unique_ptr<TqrMatchCards> matchCards = MatchCardsOfFirstDay(cards);

    const struct {
        const char *Name;
        TReport *Report;
    } reports[] = {{"player matches", &playerMatches}, {"day list", &perDay}, {"match cards", matchCards.get()}};
    for (const auto &c : reports) {
        SCOPED_TRACE(c.Name);
        c.Report->Prepare();
        const QString file = Dir.filePath(QStringLiteral("cut.pdf"));
        ExportPDF(c.Report->Printer(), file);
        const TCutWords cut = CutWords(PdfPages(file), words, PrintedWords(c.Report->Printer()));
        EXPECT_GT(cut.Elided, 0);
        EXPECT_EQ(cut.Unmarked, 0) << "the first: \"" << cut.FirstUnmarked.toStdString() << "\"";
    }
    CurrentTournament = previous;
}

// A draw sheet's file names its draw as its pages do: every format begins
// with a line of the draw's name alone, then the sheet's lines under the
// rounds' captions, the columns as wide as the sheet's texts need.
TEST_F(ReportPapers, TheDrawSheetsExportsBeginWithTheDrawsName)
{
    ASSERT_TRUE(Dir.isValid());
    const QString name = Samples->Sheet.DrawName().trimmed();
    ASSERT_FALSE(name.isEmpty());
    TqrDrawSheet report(Samples->Sheet);
    report.Prepare();
    for (const TExportedRows &f : ExportEveryFormat(report.Printer(), Dir.path())) {
        SCOPED_TRACE(f.Extension.toStdString());
        const auto captions = std::find_if(f.Rows.begin(), f.Rows.end(), [](const QStringList &ARow) {
            return ARow.join(u' ').contains(QStringLiteral("Round 1"));
        });
        ASSERT_NE(captions, f.Rows.end());
        ASSERT_EQ(captions - f.Rows.begin(), 1) << f.Rows.front().join(u'|').toStdString();
        QStringList first = f.Rows.front();
        first.removeAll(QString());
        // (the RTF file's first paragraph starts with its head)
        const QString line = first.join(u' ').simplified();
        if (f.Extension == QLatin1String("RTF")) {
            EXPECT_TRUE(line.endsWith(QLatin1Char(' ') + name)) << line.toStdString();
        } else {
            EXPECT_EQ(line.toStdString(), name.toStdString());
        }
    }
    // The text file's columns stand where the sheet's texts need them,
    // not past a name wider than the first column.
    const QString text = Dir.filePath(QStringLiteral("sheet.txt"));
    ExportText(report.Printer(), text);
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 2);
    EXPECT_LT(lines[1].indexOf(QStringLiteral("Round 1")), 6) << lines[1].toStdString();
}

// A draw's name of 44 to 52 characters in the draw sheet's header ends
// before the print date at the right of its band: no word of the name
// lies over the date's.
TEST_F(ReportPapers, ALongDrawNameEndsBeforeThePrintDate)
{
    ASSERT_TRUE(Dir.isValid());
    TDraw *largest = nullptr;
    for (TDraw *draw : *Samples->Draws.Draws)
        if (!draw->IsRoundRobin() && (!largest || draw->DrawSize > largest->DrawSize))
            largest = draw;
    ASSERT_NE(largest, nullptr);
    ASSERT_NE(largest->Event, nullptr);
    // (the sheet names the draw by its event while the event has one draw)
    const QString kept = largest->Event->Name;
    static const QRegularExpression dateWord(
        QStringLiteral("^\\d{1,2}[/.-]\\d{1,2}[/.-]\\d{2,4}$|^\\d{1,2}:\\d{2}(:\\d{2})?$"));
    for (const QString &name : {QStringLiteral("Men's Doubles Masters Woudenberg Open - Main Draw"),
                                QStringLiteral("Women's Doubles Masters Woudenberg Open Main Draw"),
                                QStringLiteral("Women's Doubles Masters Woudenberg Kustermeer Open"),
                                QStringLiteral("WOMEN'S DOUBLES MASTERS WOUDENBERG OPEN MAIN")}) {
        SCOPED_TRACE(name.toStdString());
        largest->Event->Name = name;
        TDravoDraw sheet;
        QFont font = ReportFace(TReportFace::DejaVuSans);
        font.setPixelSize(11);
        sheet.setFont(font);
        sheet.Build(largest, DrawSheetPlans(*largest).front());
        const QString shown = sheet.DrawName();
        ASSERT_GE(shown.size(), 44) << shown.toStdString();
        ASSERT_LE(shown.size(), 52) << shown.toStdString();
        TqrDrawSheet report(sheet);
        report.Prepare();
        const QString file = Dir.filePath(QStringLiteral("long-title.pdf"));
        ExportPDF(report.Printer(), file);
        const std::vector<TPdfPage> pages = PdfPages(file);
        ASSERT_FALSE(pages.empty());
        const QStringList nameWords = shown.split(u' ', Qt::SkipEmptyParts);
        std::vector<TPdfBox> dates, names;
        for (const TPdfBox &w : pages.front().Words) {
            if (w.Top > 40)
                continue;
            if (dateWord.match(w.Text).hasMatch())
                dates.push_back(w);
            else if (nameWords.contains(w.Text) ||
                     (w.Text.endsWith(QChar(0x2026)) && shown.contains(w.Text.chopped(1))))
                names.push_back(w);
        }
        // (a name run over the date makes one word of them both: no date)
        ASSERT_FALSE(dates.empty());
        ASSERT_FALSE(names.empty()) << [&] {
            std::string all;
            for (const TPdfBox &w : pages.front().Words)
                if (w.Top <= 40)
                    all += w.Text.toStdString() + "|";
            return all;
        }();
        for (const TPdfBox &n : names)
            for (const TPdfBox &d : dates) {
                const bool across = n.Left < d.Right && d.Left < n.Right;
                const bool down = n.Top < d.Bottom && d.Top < n.Bottom;
                EXPECT_FALSE(across && down)
                    << "\"" << n.Text.toStdString() << "\" at (" << n.Left << ", " << n.Top << ")-(" << n.Right << ", "
                    << n.Bottom << ") over \"" << d.Text.toStdString() << "\" at (" << d.Left << ", " << d.Top << ")";
            }
    }
    largest->Event->Name = kept;
}

// The sample reports of docs/reports/ (scripts/screenshots.sh writes them)
// say what wrote them, as the program writes every PDF: its name as the
// creator, the report's title as the title.
TEST(SampleReports, NameTheProgramAsCreatorAndTheReportsTitle)
{
    // The source tree's docs/reports/, wherever the build tree is.
    const QDir folder(QStringLiteral(FX_SAMPLE_REPORTS_DIR));
    ASSERT_TRUE(folder.exists(QStringLiteral("receipt.pdf"))) << folder.path().toStdString();
    const QStringList files = folder.entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_GE(files.size(), 9);
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        const std::map<QString, QString> info = PdfInfo(folder.filePath(file));
        const auto field = [&info](const char *AName) {
            const auto it = info.find(QString::fromLatin1(AName));
            return it == info.end() ? QString() : it->second;
        };
        EXPECT_EQ(field("Creator"), QStringLiteral("Fixtra Network"));
        const QString title = file == QStringLiteral("band-report.pdf") ? QStringLiteral("Band report sample")
                              : file == QStringLiteral("draw-sheet-64.pdf")
                                  ? QStringLiteral("Men's Singles - Seeded 64")
                                  : QStringLiteral("Fixtra Network");
        EXPECT_EQ(field("Title"), title);
    }
}

// A build tree may lie anywhere (an IDE's own build folder, "cmake -S . -B
// ../elsewhere"): the tests find the tree's files by what the build tells
// them, not by where their program lies. Run from a folder outside any
// checkout, the sample reports are still found.
TEST(SampleReports, AreFoundFromATestProgramOutsideTheCheckout)
{
    QTemporaryDir elsewhere(QDir::tempPath() + QStringLiteral("/elsewhere-XXXXXX"));
    ASSERT_TRUE(elsewhere.isValid());
    const QString program = elsewhere.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // A second name for the program where it can have one, else a copy.
    if (::link(QFile::encodeName(QCoreApplication::applicationFilePath()).constData(),
               QFile::encodeName(program).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
    }
    const TCaseRun run = RunCaseAlone(QStringLiteral("SampleReports.NameTheProgramAsCreatorAndTheReportsTitle"), {},
                                      program, elsewhere.path());
    EXPECT_TRUE(run.Passed()) << run.Output.toStdString();
}

} // namespace
