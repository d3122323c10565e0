// The matches spreadsheet of the badminton sample read back from its zip:
// one sheet a day item that has matches, in the items' order, the three
// title rows, the bold captions over a border, typed cells (numbers for
// the ID, the number and the duration, times of day for start and end),
// the winner first and bold, and a border under the last match of every
// time; no file at all when no day has a match; the same numbers under a
// comma-decimal locale; a full disk said in the system's words, with no
// file left. And what the print takes: the window of times to the
// millisecond, the location, the file name.

#include "reports/lists/matches_spreadsheet.h"

#include "reports/core/report_exports.h"

#include "common/datetime.h"
#include "model/base/lists.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "model/vocabulary/report_column.h"
#include "platform/program_helpers.h"

#include "reports/file_numbers.h"
#include "reports/full_disk.h"
#include "reports/matches_sample.h"
#include "reports/xlsx_reader.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test sets Choice, exports to a workbook in a temporary folder of its own and reads that
// back. The expected rows come from the same selection and sorting functions the print uses, so
// row 4 + i of a sheet is match i of the sorted list. The tournament is shared by the suite, so
// changes to it are undone within the test.
class MatchesSpreadsheet : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        T = new TTournament();
        BuildMatchesSample(*T);
    }
    static void TearDownTestSuite()
    {
        delete T;
        T = nullptr;
        QLocale::setDefault(QLocale::system());
    }

    MatchesSpreadsheet() : Columns(T)
    {
        // The title is global to the program and appears in the third title row. The destructor
        // clears it, so it does not leak into other tests.
        SetApplicationTitle(QStringLiteral("Station"));
        Columns.InitMatchColumns(T);
        // The order of the IDs is the order of the sheet's columns, and it differs from the order
        // of the numbers. Column() turns an ID into its position.
        for (int id : {1, 6, 2, 3, 7, 8, 9, 4, 5, 10, 11, 13, 14, 20, 21})
            Fields.Add(Columns.ItemByID(id));
        Choice.Tournament = T;
        // Choice keeps a pointer to the member Fields, which is declared before it and so is
        // destroyed after it.
        Choice.Fields = &Fields;
    }
    ~MatchesSpreadsheet() override { SetApplicationTitle(QString()); }

    // Expects at least one match in the chosen days, since the export gives false otherwise.
    // EXPECT is used because GoogleTest's ASSERT macros cannot stand in a function that returns a
    // value.
    std::vector<TXlsxSheet> Export()
    {
        const QString file = Dir.filePath(QStringLiteral("matches.xlsx"));
        EXPECT_TRUE(ExportMatchesSpreadsheet(Choice, file));
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return ReadXlsx(in.readAll());
    }
    // Gives the raw bytes and takes a file name, so one test can hold several workbooks side by
    // side in the same folder.
    QByteArray ExportBytes(const QString &AName)
    {
        const QString file = Dir.filePath(AName);
        EXPECT_TRUE(ExportMatchesSpreadsheet(Choice, file));
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return in.readAll();
    }
    // Position of a column in the sheet, counted from 0: ID 11 is the eleventh in the list above,
    // so it gives 10. An ID that is not among the fields gives -1.
    int Column(int AColumnID) const
    {
        for (int i = 0; i < Fields.Count(); ++i)
            if (Fields.Items(i)->ColumnID == AColumnID)
                return i;
        return -1;
    }
    TTournamentDay *Day(int AIndex) const { return T->TournamentDays->Items(AIndex); }

    static TTournament *T;
    TReportColumns Columns;
    TReportColumnList Fields;
    TPrintMatchesChoice Choice;
    QTemporaryDir Dir;
};

TTournament *MatchesSpreadsheet::T = nullptr;

TEST_F(MatchesSpreadsheet, OneSheetADayWithMatchesInTheOrderOfTheItems)
{
    // An empty day item gives no sheet.
    T->TournamentDays->Add()->Date = EncodeDate(2027, 5, 30);
    // The null item asks for the unscheduled matches. Day(2) is the empty day and stands between
    // the others, to show that it is skipped without upsetting their order.
    Choice.Days = {nullptr, Day(0), Day(2), Day(1)};
    const std::vector<TXlsxSheet> sheets = Export();
    // The extra day goes before the first ASSERT, because a failing ASSERT leaves the test at once
    // and would leave the day in the shared tournament.
    T->TournamentDays->Items(2)->Delete();
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0].Name, QStringLiteral("Not scheduled"));
    EXPECT_EQ(sheets[1].Name, QStringLiteral("Saturday 22 May 2027"));
    EXPECT_EQ(sheets[2].Name, QStringLiteral("Sunday 23 May 2027"));
    // Three title rows and one caption row come before the matches, so six matches make ten rows.
    EXPECT_EQ(sheets[2].RowCount(), 4 + MatchesSampleSecondDay);
}

TEST_F(MatchesSpreadsheet, TitleRowsAndCaptions)
{
    Choice.Days = {Day(0)};
    const std::vector<TXlsxSheet> sheets = Export();
    ASSERT_EQ(sheets.size(), 1u);
    const TXlsxSheet &sheet = sheets[0];
    // Cells are addressed by column first, then row, both from 0. The null checks come first
    // because a cell that was not written has no object to read.
    ASSERT_NE(sheet.Cell(0, 0), nullptr);
    EXPECT_EQ(sheet.Cell(0, 0)->Text, T->TournamentInformation->TournamentName);
    EXPECT_TRUE(sheet.Cell(0, 0)->Bold);
    EXPECT_EQ(sheet.Cell(0, 0)->FontSize, 12);
    ASSERT_NE(sheet.Cell(0, 1), nullptr);
    EXPECT_EQ(sheet.Cell(0, 1)->Text, QStringLiteral("Saturday 22 May 2027"));
    EXPECT_TRUE(sheet.Cell(0, 1)->Bold);
    EXPECT_EQ(sheet.Cell(0, 1)->FontSize, 16);
    ASSERT_NE(sheet.Cell(0, 2), nullptr);
    EXPECT_EQ(sheet.Cell(0, 2)->Text, QStringLiteral("Station - https://tournament.example.org"));
    EXPECT_FALSE(sheet.Cell(0, 2)->Bold);
    for (int i = 0; i < Fields.Count(); ++i) {
        const TXlsxCell *caption = sheet.Cell(i, 3);
        ASSERT_NE(caption, nullptr) << i;
        // The caption, not the printed short one.
        EXPECT_EQ(caption->Text, Fields.Items(i)->Caption);
        EXPECT_TRUE(caption->Bold);
        EXPECT_TRUE(caption->BottomBorder);
    }
    EXPECT_EQ(sheet.Cell(Column(11), 3)->Text, QStringLiteral("Duration"));
}

TEST_F(MatchesSpreadsheet, TypedCellsAndTheWinnerFirst)
{
    Choice.Days = {Day(1)};
    Choice.Extra = meCountry;
    const std::vector<TXlsxSheet> sheets = Export();
    ASSERT_EQ(sheets.size(), 1u);
    const TXlsxSheet &sheet = sheets[0];
    TMatchList matches;
    // The list is made again here just as the export makes it, to learn in which row the played
    // match has to stand.
    PrintMatchesOfDay(Choice, Day(1), matches);
    SortPrintMatches(matches, false);
    ASSERT_EQ(matches.Count(), MatchesSampleSecondDay);
    // The played match, won by side 2, stands first (10:00 on court 1).
    const TMatch *played = nullptr;
    for (const TMatch *m : matches)
        if (m->Winner() == 2)
            played = m;
    ASSERT_NE(played, nullptr);
    int row = -1;
    // Stays at -1 if the match is not found, which the ASSERT after the loop stops before a wrong
    // row is read.
    for (int i = 0; i < matches.Count(); ++i)
        if (matches.Items(i) == played)
            row = 4 + i;
    ASSERT_GE(row, 4);
    const TXlsxCell *id = sheet.Cell(Column(1), row);
    ASSERT_NE(id, nullptr);
    // The ID has to be a real number: text would sort 10 before 9 in a spreadsheet program.
    EXPECT_FALSE(id->IsText);
    EXPECT_EQ(id->Number, played->ID);
    const TXlsxCell *nr = sheet.Cell(Column(3), row);
    ASSERT_NE(nr, nullptr);
    EXPECT_FALSE(nr->IsText);
    EXPECT_EQ(nr->Number, played->matchNr);
    const TXlsxCell *duration = sheet.Cell(Column(11), row);
    ASSERT_NE(duration, nullptr);
    EXPECT_FALSE(duration->IsText);
    // The duration is in minutes: from 10:02 to 10:43, the two times checked below, is 41.
    EXPECT_EQ(duration->Number, 41);
    const TXlsxCell *start = sheet.Cell(Column(20), row);
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->IsText);
    // A time of day is stored as a fraction of a day: 10:02 is 602 of 1440 minutes, about 0.41806.
    // The number format makes it readable as a time.
    EXPECT_NEAR(start->Number, TimeOf(EncodeTime(10, 2)), 1e-9);
    EXPECT_EQ(start->NumberFormat, QStringLiteral("hh:mm"));
    EXPECT_NEAR(sheet.Cell(Column(21), row)->Number, TimeOf(EncodeTime(10, 43)), 1e-9);

    // Side 2 won: it stands first, bold, with its country; the score is
    // read from its side.
    const TXlsxCell *first = sheet.Cell(Column(4), row);
    const TXlsxCell *second = sheet.Cell(Column(5), row);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both countries follow the name here, unlike in the printed report, where the one on the
    // right comes before it.
    EXPECT_EQ(first->Text, played->Team2(false, false, false) + QStringLiteral(" (NED)"));
    EXPECT_TRUE(first->Bold);
    EXPECT_EQ(second->Text, played->Team1(false, false, false) + QStringLiteral(" (NED)"));
    EXPECT_FALSE(second->Bold);
    // The score as read, without the blank the sets end with.
    EXPECT_EQ(sheet.Cell(Column(10), row)->Text, played->GetReverseScore().trimmed());
    EXPECT_FALSE(sheet.Cell(Column(10), row)->Text.endsWith(u' '));
    EXPECT_EQ(sheet.Cell(Column(7), row)->Text, played->Court()->Name);
    // The planned play time is compared as text, unlike the start and end times, which are
    // numbers.
    EXPECT_EQ(sheet.Cell(Column(6), row)->Text, played->PlayTimeAsString());
    EXPECT_TRUE(sheet.Cell(Column(2), row)->IsText);
}

TEST_F(MatchesSpreadsheet, StartAndFinishBlankWhereNoTimeIsKnown)
{
    Choice.Days = {Day(1)};
    const std::vector<TXlsxSheet> sheets = Export();
    ASSERT_EQ(sheets.size(), 1u);
    TMatchList matches;
    PrintMatchesOfDay(Choice, Day(1), matches);
    SortPrintMatches(matches, false);
    int blanks = 0;
    for (int i = 0; i < matches.Count(); ++i) {
        const TMatch *m = matches.Items(i);
        for (const int id : {20, 21}) {
            // Column 20 shows the start and 21 the end, so one loop checks both against the match.
            const TDateTime when = id == 20 ? m->StartTime : m->EndTime;
            const TXlsxCell *cell = sheets[0].Cell(Column(id), 4 + i);
            ASSERT_NE(cell, nullptr) << "the cell keeps its style";
            EXPECT_EQ(cell->NumberFormat, QStringLiteral("hh:mm"));
            // A time part of zero means that no time was entered. The cell is then written without
            // a value but keeps its format; a written 0 would show as 00:00.
            if (TimeOf(when) == 0) {
                EXPECT_FALSE(cell->HasValue) << m->ID;
                ++blanks;
            } else {
                EXPECT_NEAR(cell->Number, TimeOf(when), 1e-9);
            }
        }
    }
    // Without at least one blank the branch for unknown times would not have been tested.
    EXPECT_GT(blanks, 0);
}

// Needs no tournament and no default locale: the locale is passed in. The 24-hour locales give
// two-digit hours, the American one a single h with AM/PM.
TEST(SpreadsheetTimeFormat, TheLocalesShortTimeWithoutSeconds)
{
    struct TCase {
        QLocale Locale;
        const char *Format;
    };
    const TCase cases[] = {
        {QLocale::c(), "hh:mm"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "hh:mm"},
        {QLocale(QLocale::German, QLocale::Germany), "hh:mm"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "h:mm AM/PM"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(SpreadsheetTimeFormat(c.Locale), QString::fromLatin1(c.Format)) << c.Locale.name().toStdString();
}

TEST_F(MatchesSpreadsheet, BordersWhereThePlayTimeChanges)
{
    // In court order too the lines follow the changes of play time.
    for (const bool courtOrder : {false, true}) {
        Choice.Days = {Day(0)};
        Choice.CourtOrder = courtOrder;
        const std::vector<TXlsxSheet> sheets = Export();
        ASSERT_EQ(sheets.size(), 1u);
        const TXlsxSheet &sheet = sheets[0];
        TMatchList matches;
        PrintMatchesOfDay(Choice, Day(0), matches);
        SortPrintMatches(matches, courtOrder);
        ASSERT_GT(matches.Count(), 2);
        int borders = 0;
        for (int i = 0; i < matches.Count(); ++i) {
            // One past the end is asked for in the last round. The test counts on getting null
            // there, so the last match expects no border.
            const TMatch *next = matches.Items(i + 1);
            const bool expected = next && CompareDateTime(next->PlayTime(), matches.Items(i)->PlayTime()) != 0;
            // Counted so that the test cannot pass on a list in which the time does not change.
            borders += expected ? 1 : 0;
            // The court name proves that sheet and list are in the same order; without it a border
            // could be compared with the wrong match. A match without a court has an empty text.
            EXPECT_EQ(sheet.Cell(Column(7), 4 + i)->Text,
                      matches.Items(i)->Court() ? matches.Items(i)->Court()->Name : QString());
            for (int col = 0; col < Fields.Count(); ++col) {
                const TXlsxCell *cell = sheet.Cell(col, 4 + i);
                // Empty cells exist too, to carry the border.
                ASSERT_NE(cell, nullptr) << "row " << i << " column " << col;
                EXPECT_EQ(cell->BottomBorder, expected) << "row " << i << " column " << col;
            }
        }
        EXPECT_GT(borders, 0);
        // Only checked in time order, where many matches share a slot. In court order neighbouring
        // rows can differ in time much more often, so no such bound is set.
        if (!courtOrder) {
            // A time slot of ten courts: lines under its last row only.
            EXPECT_LT(borders, matches.Count() / 2);
        }
        // Nothing follows the last match, so no line is drawn under it, even though its slot ends
        // there.
        EXPECT_FALSE(sheet.Cell(0, 4 + matches.Count() - 1)->BottomBorder);
    }
}

TEST_F(MatchesSpreadsheet, NoMatchesWritesNoFile)
{
    T->TournamentDays->Add()->Date = EncodeDate(2027, 5, 30);
    // A day without matches, added only for this test and deleted right after the call, so that
    // the shared tournament has its two days again.
    Choice.Days = {T->TournamentDays->Items(2)};
    const QString file = Dir.filePath(QStringLiteral("empty.xlsx"));
    EXPECT_FALSE(ExportMatchesSpreadsheet(Choice, file));
    T->TournamentDays->Items(2)->Delete();
    EXPECT_FALSE(QFile::exists(file));
    // With no days chosen at all the answer is the same: false and no file, not an error.
    Choice.Days.clear();
    EXPECT_FALSE(ExportMatchesSpreadsheet(Choice, file));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(MatchesSpreadsheet, UnwritableFileRaisesAndLeavesNothing)
{
    Choice.Days = {Day(0)};
    // The folder in the path does not exist. The export does not create it but throws, unlike the
    // case without matches, which only returns false.
    const QString file = Dir.filePath(QStringLiteral("missing/matches.xlsx"));
    EXPECT_THROW(ExportMatchesSpreadsheet(Choice, file), EReportExportError);
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(MatchesSpreadsheet, NumbersAreTheSameUnderACommaDecimalLocale)
{
    Choice.Days = {nullptr, Day(0), Day(1)};
    const QByteArray inC = ExportBytes(QStringLiteral("c.xlsx"));
    // Declared outside the block, because the workbook is compared after the German locale has
    // been given back.
    QByteArray inGerman;
    {
        // As a program's start sets it from LANG=de_DE.UTF-8.
        const TNumericLocale german("de_DE.UTF-8");
        ASSERT_TRUE(german.Active()) << "the locale de_DE.UTF-8 is missing: scripts/setup.sh makes it";
        // Makes sure the C library really writes a comma now; otherwise the two workbooks would
        // agree without having tested anything.
        ASSERT_EQ(CLibraryHalf(), "0,5");
        inGerman = ExportBytes(QStringLiteral("de.xlsx"));
    }
    const TWorkbookNumbers c = WorkbookNumbers(inC);
    const TWorkbookNumbers german = WorkbookNumbers(inGerman);
    // Checked for each workbook by itself, because two files with the same bad numbers would still
    // equal each other.
    EXPECT_TRUE(c.Refused.isEmpty()) << c.Refused.join(u'|').toStdString();
    EXPECT_TRUE(german.Refused.isEmpty())
        << german.Refused.size() << " refused: " << german.Refused.mid(0, 5).join(u'|').toStdString();
    // The times of day are fractions of a day.
    EXPECT_GT(c.Fractions, 0);
    EXPECT_EQ(german.Cells, c.Cells);
    EXPECT_EQ(german.Fractions, c.Fractions);
    EXPECT_EQ(NumberLines(german), NumberLines(c));
    // GoogleTest writes these counts to its result file, where they show how many numbers were
    // compared.
    RecordProperty("numeric_cells", german.Cells);
    RecordProperty("fraction_cells", german.Fractions);
    RecordProperty("number_values", static_cast<int>(german.Values.size()));
    // And the C library's numbers are the locale's again afterwards.
    EXPECT_EQ(CLibraryHalf(), "0.5");
}

TEST_F(MatchesSpreadsheet, AFullDiskIsSaidInTheSystemsWordsAndLeavesNoFile)
{
    TFullDisk disk;
    // Mounting depends on the rights and the system the tests run with, so the test is skipped
    // there and does not fail.
    if (!disk.Mounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    // Uses up what room is left, so that the export cannot write even a small workbook.
    ASSERT_TRUE(disk.TakeTheRest());
    Choice.Days = {nullptr, Day(0), Day(1)};
    const QString file = disk.Path(QStringLiteral("matches.xlsx"));
    // A try block in place of EXPECT_THROW, because the message is checked too. ADD_FAILURE is
    // reached only if the export returns without throwing.
    try {
        ExportMatchesSpreadsheet(Choice, file);
        ADD_FAILURE() << "the export said nothing";
    } catch (const EReportExportError &error) {
        EXPECT_EQ(error.Message().toStdString(),
                  QStringLiteral("Cannot write %1: No space left on device").arg(file).toStdString());
    }
    // These three files were put there by the helper. The workbook is not in the list, so a
    // half-written one has been removed.
    EXPECT_EQ(disk.Files(),
              (QStringList{QStringLiteral("filler"), QStringLiteral("report.pdf"), QStringLiteral("rest")}));
}

TEST_F(MatchesSpreadsheet, AFullTemporaryFolderOfTheSystemDoesNotStopIt)
{
    TFullDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    ASSERT_TRUE(disk.TakeTheRest());
    Choice.Days = {nullptr, Day(0), Day(1)};
    const QString file = Dir.filePath(QStringLiteral("matches.xlsx"));
    {
        // The system's temporary folder points to the full disk only within this block, while the
        // workbook itself goes to a folder with room.
        const TSystemTemporaryFolder full(disk.Folder());
        // Confirms that Qt sees the changed folder, without which the export would run under
        // ordinary conditions and prove nothing.
        ASSERT_EQ(QDir::tempPath(), disk.Folder());
        EXPECT_NO_THROW(ExportMatchesSpreadsheet(Choice, file));
    }
    // Whole: the same sheets and cells as written with room for the
    // library's parts (which it writes short, without a word, in a full
    // folder).
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const std::vector<TXlsxSheet> sheets = ReadXlsx(in.readAll());
    in.close();
    // Written after the block, with the usual temporary folder back, to serve as the model for the
    // comparison.
    const std::vector<TXlsxSheet> roomy = ReadXlsx(ExportBytes(QStringLiteral("roomy.xlsx")));
    ASSERT_EQ(sheets.size(), roomy.size());
    ASSERT_GT(sheets.size(), 0u);
    // The number of cells a sheet is compared, which would show a sheet that was cut short.
    for (size_t i = 0; i < sheets.size(); ++i)
        EXPECT_EQ(sheets[i].Cells.size(), roomy[i].Cells.size()) << sheets[i].Name.toStdString();
    // The model is removed first, so that the listing below can ask for the workbook alone. Hidden
    // entries are listed too, which would show a temporary file left behind.
    QFile::remove(Dir.filePath(QStringLiteral("roomy.xlsx")));
    // Nothing is left beside it.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u'|'),
              QStringLiteral("matches.xlsx"));
}

// A system temporary folder with a little room, too little for the
// library's parts: it writes them short without a word, and the workbook
// still comes out whole.
TEST_F(MatchesSpreadsheet, ASystemTemporaryFolderWithLittleRoomGivesAWholeWorkbook)
{
    // The size is in kilobytes. Unlike the full disk above, this one lets writing begin and fails
    // only part of the way.
    TSmallDisk small(8);
    if (!small.Mounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    Choice.Days = {nullptr, Day(0), Day(1)};
    // The model is made first, while the system's own temporary folder is still in use.
    const std::vector<TXlsxSheet> roomy = ReadXlsx(ExportBytes(QStringLiteral("roomy.xlsx")));
    std::vector<TXlsxSheet> sheets;
    {
        const TSystemTemporaryFolder little(small.Folder());
        sheets = ReadXlsx(ExportBytes(QStringLiteral("matches.xlsx")));
    }
    ASSERT_EQ(sheets.size(), roomy.size());
    ASSERT_GT(sheets.size(), 0u);
    for (size_t i = 0; i < sheets.size(); ++i)
        EXPECT_EQ(sheets[i].Cells.size(), roomy[i].Cells.size()) << sheets[i].Name.toStdString();
    // The temporary folder has to be empty again, so parts that were begun there are cleaned up
    // too.
    EXPECT_EQ(small.Entries(), QStringList());
}

// The workbook needs about its own size free on its disk: on a disk of
// twice its size it is written whole; on one of less than its size it is
// refused in the system's words and nothing is left there.
TEST_F(MatchesSpreadsheet, NeedsNoMoreThanTwiceItsSizeFreeAndSaysSoWhenItHasLess)
{
    Choice.Days = {nullptr, Day(0), Day(1)};
    const QByteArray whole = ExportBytes(QStringLiteral("measure.xlsx"));
    // Rounded up to whole kilobytes, so the disk is not made too small: 20000 bytes give 20, not
    // 19.
    const qint64 kilobytes = (whole.size() + 1023) / 1024;
    // Half of a very small workbook would be a disk of hardly any size, so the second part below
    // needs at least 17 kilobytes here, which gives a disk of 8.
    ASSERT_GT(kilobytes, 16) << "a workbook of some size";
    {
        // Each disk lives in a block of its own, so the first is gone before the second is made.
        TSmallDisk disk(2 * kilobytes);
        if (!disk.Mounted())
            GTEST_SKIP() << "no small file system can be mounted here";
        const QString file = disk.Path(QStringLiteral("matches.xlsx"));
        EXPECT_NO_THROW(ExportMatchesSpreadsheet(Choice, file));
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const std::vector<TXlsxSheet> sheets = ReadXlsx(in.readAll());
        const std::vector<TXlsxSheet> expected = ReadXlsx(whole);
        ASSERT_EQ(sheets.size(), expected.size());
        for (size_t i = 0; i < sheets.size(); ++i)
            EXPECT_EQ(sheets[i].Cells.size(), expected[i].Cells.size());
        EXPECT_EQ(disk.Entries(), QStringList{QStringLiteral("matches.xlsx")});
    }
    {
        // Half the size is clearly too little, whatever the file system takes for itself.
        TSmallDisk disk(kilobytes / 2);
        // An ASSERT and not a skip: the first disk could be mounted, so this one must be too.
        ASSERT_TRUE(disk.Mounted());
        const QString file = disk.Path(QStringLiteral("matches.xlsx"));
        try {
            ExportMatchesSpreadsheet(Choice, file);
            ADD_FAILURE() << "the export said nothing";
        } catch (const EReportExportError &error) {
            EXPECT_EQ(error.Message().toStdString(),
                      QStringLiteral("Cannot write %1: No space left on device").arg(file).toStdString());
        }
        // Nothing at all may be left, neither the workbook nor a temporary file beside it.
        EXPECT_EQ(disk.Entries(), QStringList());
    }
}

TEST_F(MatchesSpreadsheet, TimeWindowToTheMillisecondAndLocation)
{
    TMatchList all;
    Choice.Days = {nullptr, Day(0)};
    // Taken before a match is moved, as the full count that the location is compared with at the
    // end.
    CollectPrintMatches(Choice, 0, EncodeTime(23, 59, 59, 999), all);
    TMatchList unscheduled;
    PrintMatchesOfDay(Choice, nullptr, unscheduled);
    ASSERT_GT(unscheduled.Count(), 0);
    TMatch *late = unscheduled.Items(0);
    // The match belongs to the shared tournament, so its time is kept and set back after the loop.
    // Only EXPECT is used in between, as a failing ASSERT would skip that.
    const TDateTime saved = late->PlayTime();
    // Moves an unscheduled match to 30 seconds past the last minute of the first day, where
    // seconds and milliseconds decide whether it is taken.
    late->SetPlayTime(Day(0)->Date + EncodeTime(23, 59, 30));
    struct Case {
        TDateTime From, To;
        bool LateIn;
    };
    // Both ends are exact. Up to 23:59:00 the match at 23:59:30 is out; up to 23:59:30 it is in,
    // so the end belongs to the window; from 23:59:30.001 it is out again by one millisecond.
    const Case cases[] = {
        {EncodeTime(8, 0), EncodeTime(23, 59), false},
        {EncodeTime(8, 0), EncodeTime(23, 59, 30), true},
        {EncodeTime(23, 59, 30, 1), EncodeTime(23, 59, 59), false},
    };
    for (const Case &c : cases) {
        TMatchList matches;
        CollectPrintMatches(Choice, c.From, c.To, matches);
        // IndexOf gives a negative number for a match that is not in the list.
        EXPECT_EQ(matches.IndexOf(late) >= 0, c.LateIn);
        // Unscheduled matches without a time of day fall before 08:00.
        for (const TMatch *m : matches)
            EXPECT_NE(DateOf(m->PlayTime()), 0);
    }
    late->SetPlayTime(saved);
    // A location keeps only its own matches.
    ASSERT_GT(T->Locations->Count(), 0);
    // The location narrows the choice on top of the days and the window, which is open from
    // midnight again so that matches without a time count too.
    Choice.Location = T->Locations->Items(0);
    TMatchList located;
    CollectPrintMatches(Choice, 0, EncodeTime(23, 59), located);
    ASSERT_GT(located.Count(), 0);
    for (const TMatch *m : located)
        EXPECT_EQ(m->CalcLocation(), Choice.Location);
    // A filter can only take matches away, so the count cannot exceed the one without a location.
    EXPECT_LE(located.Count(), all.Count());
}

// Builds a small tournament of its own, as it changes the name and needs none of the sample's
// matches.
TEST(MatchesFileName, CleanedOfWhatFileNamesCannotHold)
{
    TTournament t;
    t.TournamentInformations->Init();
    TLocation *hall = t.Locations->Add();
    // The location name holds forbidden characters as well, to show that it is cleaned like the
    // tournament name: "Hall <A>" becomes "Hall A".
    hall->Name = QStringLiteral("Hall <A>");
    struct Case {
        const char *Name;
        bool WithLocation;
        const char *Expected;
    };
    // Forbidden characters are dropped, not replaced: in the last case the twelve letters close up
    // without a gap. The location is added in brackets only when one is given, and null leaves it
    // out.
    const Case cases[] = {
        {"Spring Open", false, "Matches of Spring Open"},
        {"Spring Open", true, "Matches of Spring Open (Hall A)"},
        {"A\"b'c*d/e:f;g<h=i>j\\k|l", false, "Matches of Abcdefghijkl"},
    };
    for (const Case &c : cases) {
        t.TournamentInformation->TournamentName = QString::fromLatin1(c.Name);
        EXPECT_EQ(ProposedMatchesFileName(&t, c.WithLocation ? hall : nullptr), QString::fromLatin1(c.Expected));
    }
}

} // namespace
