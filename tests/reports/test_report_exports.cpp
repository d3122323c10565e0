/*
 * Exports sample reports to PDF, spreadsheet, CSV, text, HTML and RTF and checks the written
 * results by reading them back. PDFs come back through PdfInfo and PdfPageTexts, the spreadsheet
 * as XML parts taken out of its zip, and CSV through the small parser ReadCSV. A sample report is
 * prepared first, and its Printer() is then handed to the export under test. The tests on the
 * ReportExports fixture write into its temporary folder and rely on the application title it sets,
 * which the PDFs must name as their Creator.
 */
#include "band_report_sample.h"
#include "full_disk.h"
#include "pdf_reader.h"
#include "zip_reader.h"

#include "reports/core/report_exports.h"
#include "reports/core/report_tools.h"

#include "platform/program_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <map>

namespace {

// A file that cannot be opened gives an empty array, just like an empty file, so a missing export
// shows up only in the checks on its content.
QByteArray ReadAll(const QString &AFileName)
{
    QFile file(AFileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// RFC 4180: fields split at commas, quoted fields with doubled quotes,
// records at CRLF (or a quoted line break inside a field).
std::vector<QStringList> ReadCSV(const QString &AText)
{
    std::vector<QStringList> records;
    QStringList record;
    QString field;
    // True between an opening quote and its closing one; commas and line breaks met meanwhile
    // belong to the field.
    bool quoted = false;
    // Set by the first quote or ordinary character and never reset; a text without either yields
    // no unfinished last record.
    bool any = false;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText[i];
        if (quoted) {
            // Two quotes in a row inside a quoted field stand for one. The second is skipped here,
            // or the next turn would take it for the closing quote: "say ""hi""" reads as say
            // "hi".
            if (c == QLatin1Char('"') && i + 1 < AText.size() && AText[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            record << field;
            // The field is emptied for the next one, so two commas in a row give an empty field
            // between them.
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < AText.size() && AText[i + 1] == QLatin1Char('\n')) {
            // Only CR followed by LF ends a record; a lone CR or LF outside quotes falls through
            // to the last branch and becomes part of the field.
            record << field;
            records.push_back(record);
            record.clear();
            field.clear();
            ++i;
        } else {
            field += c;
            any = true;
        }
    }
    // Keeps a last record that has no CRLF behind it. After a closing CRLF both field and record
    // are empty, so no extra blank record is added.
    if (any && (!field.isEmpty() || !record.isEmpty()))
        records.push_back(record << field);
    return records;
}

// Googletest makes a new fixture object for each test, so every test has an empty folder of its
// own; QTemporaryDir removes it with its contents when the fixture goes.
class ReportExports : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test's body from running, so no test writes to paths
        // in a folder that was not made.
        ASSERT_TRUE(Dir.isValid());
        SetApplicationTitle(QStringLiteral("FXNetwork test"));
    }
    QString Path(const char *AName) const { return Dir.filePath(QString::fromLatin1(AName)); }
    QTemporaryDir Dir;
};

TEST_F(ReportExports, PdfHasEveryPageOnA4InTheReportsOrientation)
{
    struct TCase {
        QPageLayout::Orientation Orientation;
        const char *Size;
    };
    // A4 is 210 x 297 mm, which at 72 points to the inch is 595.3 x 841.9 points, rounded to 595 x
    // 842; landscape swaps the two.
    const TCase cases[] = {{QPageLayout::Portrait, "595 x 842 pts (A4)"},
                           {QPageLayout::Landscape, "842 x 595 pts (A4)"}};
    for (const TCase &c : cases) {
        TBandReportSample report(TBandReportSample::DefaultRows(), c.Orientation);
        report.Prepare();
        const QString file = Path(c.Orientation == QPageLayout::Portrait ? "portrait.pdf" : "landscape.pdf");
        ExportPDF(report.Printer(), file);
        const auto info = PdfInfo(file);
        // Stops the test when the PDF could not be read, since at() throws for a key that is not
        // there.
        ASSERT_TRUE(info.count(QStringLiteral("Pages")));
        EXPECT_EQ(info.at(QStringLiteral("Pages")).toInt(), report.Printer().PageCount());
        EXPECT_EQ(info.at(QStringLiteral("Page size")), QString::fromLatin1(c.Size));
        EXPECT_EQ(info.at(QStringLiteral("Title")), QStringLiteral("Band report sample"));
        EXPECT_EQ(info.at(QStringLiteral("Creator")), QStringLiteral("FXNetwork test"));
    }
}

TEST_F(ReportExports, PdfNamesItsAuthorAndReadsAsWritten)
{
    // Words the fonts would join into ligatures, in each of the reports'
    // faces and styles.
    TReport report;
    report.ReportTitle = QStringLiteral("Ligatures");
    TReportBand *band = report.AddBand(TReportBandType::rbPageHeader, 100);
    // The words hold the pairs and triples that fonts like to join: "fi" in first, "ffi" in office
    // and "fl" in flight. If the joined glyph came back from the PDF as one character, the plain
    // word would not be found.
    band->AddLabel(0, 0, 0, QStringLiteral("first office flight"), ReportFont(8));
    band->AddLabel(0, 20, 0, QStringLiteral("fifth affluent"), ReportFont(16, true));
    band->AddLabel(0, 50, 0, QStringLiteral("difficult"), ReportFace(TReportFace::LiberationSans));
    report.Prepare();
    const QString file = Path("ligatures.pdf");
    ExportPDF(report.Printer(), file);
    const auto info = PdfInfo(file);
    ASSERT_TRUE(info.count(QStringLiteral("Author")));
    EXPECT_EQ(info.at(QStringLiteral("Author")), PDFAuthorText());
    EXPECT_EQ(info.at(QStringLiteral("Title")), QStringLiteral("Ligatures"));
    EXPECT_EQ(info.at(QStringLiteral("Creator")), QStringLiteral("FXNetwork test"));
    const QStringList pages = PdfPageTexts(file);
    // An assertion rather than an expectation, because the loop below indexes pages[0].
    ASSERT_EQ(pages.size(), 1);
    for (const char *word : {"first", "office", "flight", "fifth", "affluent", "difficult"})
        EXPECT_TRUE(pages[0].contains(QString::fromLatin1(word))) << word << " in " << pages[0].toStdString();
}

TEST_F(ReportExports, TheAuthorIsAddedToAnyPdfOfQtsShapeOnly)
{
    // Bytes that do not have the expected structure, and an empty array, must come back unchanged
    // instead of being damaged by an insertion.
    const QByteArray odd = "%PDF-1.4\nnot a PDF of Qt's shape\n%%EOF\n";
    EXPECT_EQ(WithPDFAuthor(odd, QStringLiteral("Someone")), odd);
    EXPECT_EQ(WithPDFAuthor(QByteArray(), QStringLiteral("Someone")), QByteArray());
    // This one has a proper trailer, but its /Info names object 99, which is not among the bytes
    // and lies beyond /Size 9. There is no information object to add an author to, so it too stays
    // as it is.
    const QByteArray cut = "trailer\n<<\n/Size 9\n/Info 99 0 R\n/Root 1 0 R\n>>\nstartxref\n12\n%%EOF\n";
    EXPECT_EQ(WithPDFAuthor(cut, QStringLiteral("Someone")), cut);
}

TEST(ReportFaces, EachFacePrintsInTheFamilyItAsksFor)
{
    // Installed by scripts/setup.sh; a machine without them prints
    // otherwise, which is what this finds.
    EXPECT_EQ(QFontInfo(ReportFace(TReportFace::DejaVuSans)).family(), ReportFaceFamily(TReportFace::DejaVuSans));
    EXPECT_EQ(QFontInfo(ReportFace(TReportFace::LiberationSans)).family(),
              ReportFaceFamily(TReportFace::LiberationSans));
    EXPECT_EQ(QFontInfo(ReportFont(12, true)).family(), ReportFaceFamily(TReportFace::DejaVuSans));
    EXPECT_TRUE(QFontInfo(ReportFont(12, true)).bold());
}

TEST_F(ReportExports, PdfTextsStandInPageOrder)
{
    TBandReportSample report;
    report.Prepare();
    const QString file = Path("sample.pdf");
    ExportPDF(report.Printer(), file);
    const QStringList pages = PdfPageTexts(file);
    ASSERT_EQ(pages.size(), 4);
    // Each row lists texts of one page in the order they must appear. Group B starts on page 2 and
    // ends on page 3, so the table also covers a group that runs over a page break.
    const char *expected[4][3] = {
        {"Group A", "A Player 3", "Page 1 of 4"},
        {"Group B", "B Player 10", "Page 2 of 4"},
        {"B Player 12", "End of group B", "Page 3 of 4"},
        {"Group C", "Rows: 17", "Page 4 of 4"},
    };
    for (int page = 0; page < 4; ++page) {
        // Starting at -1 lets the first text stand at position 0, while a text that is not found
        // also gives -1 and fails the comparison.
        qsizetype at = -1;
        for (const char *text : expected[page]) {
            const qsizetype found = pages[page].indexOf(QString::fromLatin1(text));
            EXPECT_GT(found, at) << "page " << page + 1 << ": " << text;
            at = found;
        }
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Club \"North\", East")));
}

TEST_F(ReportExports, AReportWithoutPagesGivesAPdfWithoutPages)
{
    // A bare printer without a report behind it has no pages; the export must still produce a file
    // that starts with the PDF signature.
    TReportPrinter printer;
    printer.ReportTitle = QStringLiteral("Nothing");
    const QString file = Path("empty.pdf");
    ExportPDF(printer, file);
    EXPECT_TRUE(ReadAll(file).startsWith("%PDF"));
}

TEST_F(ReportExports, AFileThatCannotBeWrittenIsAnError)
{
    TBandReportSample report;
    report.Prepare();
    // The parent folder does not exist, so opening the file fails whatever rights the user running
    // the tests has.
    const QString file = Dir.filePath(QStringLiteral("no/such/folder/x"));
    EXPECT_THROW(ExportPDF(report.Printer(), file + QStringLiteral(".pdf")), EReportExportError);
    EXPECT_THROW(ExportCSV(report.Printer(), file + QStringLiteral(".csv")), EReportExportError);
    EXPECT_THROW(ExportXLSX(report.Printer(), file + QStringLiteral(".xlsx")), EReportExportError);
}

// One spreadsheet cell as the sheet's XML gives it: the "t" attribute, the "s" attribute and the
// text of its "v" element. For a cell of type "s" the value is not the text itself but an index
// into the shared strings.
struct TCell {
    QString Type;
    QString Style;
    QString Value;
};

TEST_F(ReportExports, SpreadsheetCellsKeepTheirTypes)
{
    TBandReportSample report;
    report.Prepare();
    const QString file = Path("sample.xlsx");
    ExportXLSX(report.Printer(), file);
    const QByteArray zip = ReadAll(file);
    const auto sheet = ZipEntry(zip, QStringLiteral("xl/worksheets/sheet1.xml"));
    const auto strings = ZipEntry(zip, QStringLiteral("xl/sharedStrings.xml"));
    ASSERT_TRUE(sheet.has_value()) << ZipEntryNames(zip).join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(strings.has_value());

    // The position in this list serves as the shared string index, which holds as long as each
    // shared string has exactly one "t" element.
    QStringList shared;
    for (QXmlStreamReader xml(*strings); !xml.atEnd();)
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("t"))
            shared << xml.readElementText();
    // Rows of cells by column letter.
    std::vector<std::map<QString, TCell>> rows;
    // Declared outside the loop because the "v" element is read on a later turn than the "c"
    // element that names its column.
    QString column;
    for (QXmlStreamReader xml(*sheet); !xml.atEnd();) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            rows.emplace_back();
        } else if (xml.name() == QLatin1String("c")) {
            // The cell reference holds column and row, as in C12; without its digits it leaves the
            // column letter C.
            column = xml.attributes()
                         .value(QLatin1String("r"))
                         .toString()
                         .remove(QRegularExpression(QStringLiteral("[0-9]")));
            // Relies on the "row" element having been met before its cells, since back() needs at
            // least one row. The value stays empty for a cell without a "v" element.
            rows.back()[column] = {xml.attributes().value(QLatin1String("t")).toString(),
                                   xml.attributes().value(QLatin1String("s")).toString(), QString()};
        } else if (xml.name() == QLatin1String("v")) {
            rows.back()[column].Value = xml.readElementText();
        }
    }
    // Points into rows, which must therefore not change any more while found is in use.
    const std::map<QString, TCell> *found = nullptr;
    for (const auto &row : rows)
        if (row.count(QStringLiteral("A")) && row.at(QStringLiteral("A")).Type == QLatin1String("s") &&
            shared.value(row.at(QStringLiteral("A")).Value.toInt()) == QLatin1String("A Player 1"))
            found = &row;
    ASSERT_NE(found, nullptr);
    // Name and club are texts, the score a number, the time a date-time
    // (a number with a date format).
    EXPECT_EQ(shared.value(found->at(QStringLiteral("B")).Value.toInt()), QStringLiteral("Club \"North\", East"));
    // A cell without a type attribute is a number, the format's default.
    EXPECT_TRUE(found->at(QStringLiteral("C")).Type.isEmpty());
    EXPECT_EQ(found->at(QStringLiteral("C")).Value, QStringLiteral("10"));
    const TCell &when = found->at(QStringLiteral("D"));
    EXPECT_TRUE(when.Type.isEmpty());
    // A date-time is stored as a plain number, so only the cell's style makes it show as a date.
    EXPECT_FALSE(when.Style.isEmpty());
    // Spreadsheets count days from 30 December 1899: 3 March 2024 is day 45354, and 09:30 adds 9.5
    // / 24, giving about 45354.3958. The tolerance of 1e-6 day is under a tenth of a second.
    const double serial = QDate(1899, 12, 30).daysTo(QDate(2024, 3, 3)) + (9.5 / 24);
    EXPECT_NEAR(when.Value.toDouble(), serial, 1e-6);
}

TEST_F(ReportExports, TheSpreadsheetOnAFullDiskIsSaidInTheSystemsWordsAndLeavesTheFilesAsTheyWere)
{
    TFullDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    // Hidden files are listed too, so that a temporary file left behind by a failed export would
    // show in the comparison.
    const auto entries = [&disk] {
        return QDir(disk.Folder())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
            .join(u'|')
            .toStdString();
    };
    TBandReportSample report;
    report.Prepare();
    // With the little room the disk has left, then with none; onto a new
    // name and onto the file that was there.
    for (const bool roomLeft : {true, false}) {
        if (!roomLeft) {
            ASSERT_TRUE(disk.TakeTheRest());
        }
        // Listed only after the rest of the room is taken, so that anything this step puts on the
        // disk counts as there before the export.
        const std::string before = entries();
        // The first name is new on the disk; the second already holds the content of
        // TFullDisk::Before(), which a failed export must not touch. Both get a spreadsheet, as
        // the name's ending does not matter here.
        for (const char *name : {"report.xlsx", "report.pdf"}) {
            SCOPED_TRACE(std::string(name) + (roomLeft ? ", a little room left" : ", no room left"));
            const QString file = disk.Path(QString::fromLatin1(name));
            // Caught by hand instead of with EXPECT_THROW because the message is compared too.
            try {
                ExportXLSX(report.Printer(), file);
                ADD_FAILURE() << "the export said nothing";
            } catch (const EReportExportError &error) {
                EXPECT_EQ(error.Message().toStdString(),
                          QStringLiteral("Cannot write %1: No space left on device").arg(file).toStdString());
            }
            EXPECT_EQ(entries(), before);
            EXPECT_EQ(ReadAll(disk.Path(QStringLiteral("report.pdf"))).toStdString(),
                      TFullDisk::Before().toStdString());
        }
    }
    // The system's temporary folder on the full disk: the spreadsheet is
    // written whole on a disk with room.
    {
        const TSystemTemporaryFolder full(disk.Folder());
        // Makes sure the redirection has taken effect; otherwise the export below would pass
        // without having proved anything.
        ASSERT_EQ(QDir::tempPath(), disk.Folder());
        ExportXLSX(report.Printer(), Path("sample.xlsx"));
    }
    EXPECT_TRUE(ZipEntry(ReadAll(Path("sample.xlsx")), QStringLiteral("xl/worksheets/sheet1.xml")).has_value());
    // The finished spreadsheet is the folder's only entry, so no temporary file was left beside
    // it.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u'|'),
              QStringLiteral("sample.xlsx"));
}

TEST_F(ReportExports, CsvQuotesCommasAndQuotesAndReadsBack)
{
    TBandReportSample report;
    report.Prepare();
    const QString file = Path("sample.csv");
    ExportCSV(report.Printer(), file);
    const std::vector<QStringList> records = ReadCSV(QString::fromUtf8(ReadAll(file)));
    const QStringList expected = {QStringLiteral("A Player 1"), QStringLiteral("Club \"North\", East"),
                                  QStringLiteral("10"), QStringLiteral("03-03-2024 09:30")};
    // Whole records are compared, so a comma or quote that was written wrongly would shift or
    // alter the fields and leave no match.
    EXPECT_NE(std::find(records.begin(), records.end(), expected), records.end());
    EXPECT_NE(std::find(records.begin(), records.end(), QStringList{QStringLiteral("Rows: 17")}), records.end());
    struct TCase {
        const char *Text;
        const char *Field;
    };
    // A field is quoted only when it holds a comma, a quote or a line break, and quotes inside it
    // are doubled: say "hi" becomes "say ""hi""" with its outer quotes.
    const TCase cases[] = {
        {"plain", "plain"}, {"a,b", "\"a,b\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""}, {"two\nlines", "\"two\nlines\""}};
    for (const TCase &c : cases)
        EXPECT_EQ(CSVField(QString::fromLatin1(c.Text)), QString::fromLatin1(c.Field));
}

TEST_F(ReportExports, TextHtmlAndRtfCarryTheTextsSafely)
{
    std::vector<TSampleRow> rows = TBandReportSample::DefaultRows();
    rows.resize(2);
    // One name with the special characters of both formats: angle brackets and the ampersand for
    // HTML, braces and the backslash for RTF, and a letter outside ASCII for both.
    rows[1].Name = QStringLiteral("<b>Zo\u00eb</b> & {co}\\");
    TBandReportSample report(rows);
    report.Prepare();
    const QString text = ReportAsText(report.Printer());
    EXPECT_TRUE(text.contains(QStringLiteral("A Player 1")));
    EXPECT_LT(text.indexOf(QStringLiteral("Group A")), text.indexOf(QStringLiteral("A Player 1")));

    const QString html = ReportAsHTML(report.Printer());
    EXPECT_TRUE(html.contains(QStringLiteral("<td>&lt;b&gt;Zo&#235;&lt;/b&gt; &amp; {co}\\</td>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>Zo")));
    // With nothing but ASCII in it, the page reads the same under any ASCII-based encoding a
    // reader may assume; the letter U+00EB is written as &#235;.
    for (const QChar c : html)
        EXPECT_LT(c.unicode(), 0x80);
    // A character past the first 65,536 is one reference, as a reader of
    // the page takes it (a reference to half of a surrogate pair reads as
    // a replacement character).
    rows[1].Name = QStringLiteral("\U00020BB7oshida \U0001F3F8");
    TBandReportSample wide(rows);
    wide.Prepare();
    const QString wideHtml = ReportAsHTML(wide.Printer());
    // U+20BB7 is 134071 in decimal and U+1F3F8 is 127992.
    EXPECT_TRUE(wideHtml.contains(QStringLiteral("<td>&#134071;oshida &#127992;</td>"))) << wideHtml.toStdString();
    // Their leading surrogates are 55362 and 55356, so a reference made from half a pair would
    // begin with &#55.
    EXPECT_FALSE(wideHtml.contains(QStringLiteral("&#55")));

    // Back to the first report, which was prepared before rows[1] got its wide name and still
    // carries the one with the markup.
    const QString rtf = ReportAsRTF(report.Printer());
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
    // Its font table names the program's face, not a face of one system.
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}")));
    EXPECT_FALSE(rtf.contains(QStringLiteral("Tahoma")));
    // RTF writes the letter by its number with a "?" for readers that do not know Unicode. Braces
    // and backslashes are escaped, while angle brackets and the ampersand mean nothing in RTF and
    // stay.
    EXPECT_TRUE(rtf.contains(QStringLiteral("<b>Zo\\u235?</b> & \\{co\\}\\\\")));

    for (const char *ext : {"TXT", "CSV", "HTM", "RTF", "XLSX"}) {
        // The name is passed in lower case to show that the lookup does not depend on case.
        const TReportExportFilter *filter = FindReportExportFilter(QString::fromLatin1(ext).toLower());
        ASSERT_NE(filter, nullptr) << ext;
        const QString file = Dir.filePath(QStringLiteral("out.") + filter->Extension.toLower());
        filter->Export(report.Printer(), file);
        EXPECT_GT(QFileInfo(file).size(), 0) << ext;
    }
    // An extension without a filter gives a null pointer, and XLS is not taken for XLSX.
    EXPECT_EQ(FindReportExportFilter(QStringLiteral("XLS")), nullptr);
}

} // namespace
