/*
 * Drives the print preview window the way a user would, by triggering its actions and sending it
 * keys, and checks page, zoom, progress, exported files and printed PDFs. The dialogs the preview
 * would open go through replaceable hooks, which the fixture and some tests fill with lambdas that
 * record the question and return a prepared answer. The usual path is to build a preview on the
 * sample report, call Prepare(), show it, trigger actions and compare. The hooks and the export
 * flags are shared beyond a single test, so whatever a test changes has to be put back before the
 * next one runs.
 */
#include "band_report_sample.h"
#include "pdf_reader.h"

#include "model/draws/match_list.h"
#include "platform/program_faces.h"
#include "reports/cards/report_match_cards.h"
#include "reports/core/report_preview.h"

#include "views/common/messages.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Twelve groups of one row: twelve pages.
std::vector<TSampleRow> TwelvePages()
{
    std::vector<TSampleRow> rows;
    for (int i = 0; i < 12; ++i) {
        TSampleRow row;
        // The letters run from A for i = 0 to L for i = 11. No letter repeats, so no two rows fall
        // into one group, and the page count of 12 that the tests rely on depends on that.
        row.Group = QString(QChar(u'A' + i));
        row.Name = QStringLiteral("Player %1").arg(i + 1);
        row.Club = QStringLiteral("Club");
        row.Score = i;
        row.When = QDateTime(QDate(2024, 3, 3), QTime(10, 0));
        rows.push_back(row);
    }
    return rows;
}

// Gives each test a twelve-page report and scripted answers for the file name and page number
// dialogs. Both hooks capture this, so they may not outlive the fixture; the destructor replaces
// them with a default TPreviewDialogs and shows the export buttons again, which also undoes what a
// test has hidden or any hook it set in PreviewDialogs() itself.
class ReportPreview : public ::testing::Test {
protected:
    ReportPreview() : Report(TwelvePages())
    {
        PreviewDialogs().AskSaveFileName = [this](QWidget *, const QString &title, const QString &filter,
                                                  const QString &suffix) {
            // Title, filter and suffix are joined with a bar into one string, so a test can
            // compare the whole question at once, as in "Export PDF|pdf (*.pdf)|pdf".
            SaveQuestions << title + QStringLiteral("|") + filter + QStringLiteral("|") + suffix;
            return SaveAnswer;
        };
        PreviewDialogs().AskText = [this](QWidget *, const QString &caption, const QString &prompt,
                                          const QString &initial) -> std::optional<QString> {
            TextQuestions << caption + QStringLiteral("|") + prompt + QStringLiteral("|") + initial;
            return PageAnswer;
        };
    }
    ~ReportPreview() override
    {
        PreviewDialogs() = TPreviewDialogs();
        ShowPreviewExports();
    }

    // The previews are locals of the test bodies and are built on this report, so they are gone
    // before it is destroyed.
    TBandReportSample Report;
    QStringList SaveQuestions;
    QStringList TextQuestions;
    // Stays empty unless a test sets it, and an empty name plays a cancelled save dialog.
    QString SaveAnswer;
    // No value plays a cancelled dialog, which is different from an answer that is not a number.
    std::optional<QString> PageAnswer;
};

TEST_F(ReportPreview, PagesAndThePageText)
{
    TQRDravoPreview preview(Report);
    preview.Prepare();
    preview.show();
    ASSERT_EQ(preview.PageCount(), 12);
    EXPECT_EQ(preview.PageText(), QStringLiteral("Page 1 of 12"));
    struct TStep {
        const char *Button;
        int Page;
    };
    // Each step goes on from the page the one before left, starting at page 1. Previous on page 1
    // and Next on page 12 stay where they are, so paging does not wrap around.
    const TStep steps[] = {{"Previous Page", 1}, {"Next Page", 2},      {"Next Page", 3}, {"Last Page", 12},
                           {"Next Page", 12},    {"Previous Page", 11}, {"First Page", 1}};
    for (const TStep &s : steps) {
        preview.Action(QString::fromLatin1(s.Button))->trigger();
        EXPECT_EQ(preview.CurrentPage(), s.Page) << s.Button;
    }
    EXPECT_EQ(preview.PageText(), QStringLiteral("Page 1 of 12"));
    preview.Action(QStringLiteral("Last Page"))->trigger();
    EXPECT_EQ(preview.PageText(), QStringLiteral("Page 12 of 12"));
    EXPECT_TRUE(preview.windowTitle().startsWith(QStringLiteral("Print Preview - ")));
}

TEST_F(ReportPreview, TheWindowSpeaksInTheProgramsFace)
{
    TQRDravoPreview preview(Report);
    preview.show();
    EXPECT_EQ(preview.font().family(), ReportFaceFamily(TReportFace::DejaVuSans));
    // font() only gives the family that was asked for, while QFontInfo gives the one really in
    // use. The second check therefore catches a missing face that Qt has silently replaced.
    EXPECT_EQ(QFontInfo(preview.font()).family(), ReportFaceFamily(TReportFace::DejaVuSans));
    EXPECT_EQ(preview.font().pointSize(), 8);
}

TEST_F(ReportPreview, KeysPageThroughTheReport)
{
    TQRDravoPreview preview(Report);
    preview.Prepare();
    preview.show();
    struct TKey {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Page;
    };
    // The expected pages build on each other, so the order of the rows matters. Control alone
    // jumps to the last or first page, but with Shift added the key turns a single page: from 1 to
    // 2, not to 12. The table ends on page 1, where it began, so it can be run a second time
    // below.
    const TKey keys[] = {
        {Qt::Key_PageDown, Qt::NoModifier, 2},
        {Qt::Key_PageDown, Qt::ControlModifier, 12},
        {Qt::Key_PageUp, Qt::NoModifier, 11},
        {Qt::Key_PageUp, Qt::ControlModifier, 1},
        {Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier, 2},
        {Qt::Key_End, Qt::NoModifier, 12},
        {Qt::Key_Home, Qt::NoModifier, 1},
    };
    for (const TKey &k : keys) {
        QTest::keyClick(&preview, k.Key, k.Modifiers);
        EXPECT_EQ(preview.CurrentPage(), k.Page) << k.Key;
    }
    // The same where the keys arrive: the page's scroll area, which has
    // the focus, turns the pages instead of scrolling.
    auto *scroll = preview.findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    for (const TKey &k : keys) {
        QTest::keyClick(scroll, k.Key, k.Modifiers);
        EXPECT_EQ(preview.CurrentPage(), k.Page) << "in the scroll area: " << k.Key;
    }
}

TEST_F(ReportPreview, PrintSetupIsADialogOfItsOwnNameThatSaysItKeepsTheSettings)
{
    TQRDravoPreview preview(Report);
    preview.Prepare();
    preview.show();
    QString title, button;
    bool seen = false;
    // The dialog, once it is open: what it says, then cancelled.
    QTimer poll;
    // The trigger() below returns only after the modal dialog has closed, so the dialog has to be
    // read and dismissed from a timer that fires while it is open. The timer is started before the
    // action for that reason.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // A tick that comes before the dialog is up does nothing, and the next one looks again 10
        // ms later.
        if (!dialog)
            return;
        poll.stop();
        seen = true;
        title = dialog->windowTitle();
        for (QDialogButtonBox *box : dialog->findChildren<QDialogButtonBox *>())
            if (QPushButton *ok = box->button(QDialogButtonBox::Ok))
                button = ok->text();
        dialog->reject();
    });
    poll.start(10);
    // A way out if the poll never finds a dialog it can handle: after a minute any modal widget
    // still open is closed, so the test fails on seen instead of hanging. With preview as context
    // object, the shot is dropped once the preview is gone.
    QTimer::singleShot(60000, &preview, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    preview.Action(QStringLiteral("Print Setup"))->trigger();
    ASSERT_TRUE(seen);
    EXPECT_EQ(title, QStringLiteral("Print Setup"));
    EXPECT_EQ(button, QStringLiteral("Use These Settings"));
    EXPECT_FALSE(button.contains(QStringLiteral("Print")));
}

TEST_F(ReportPreview, GotoPageTakesANumberInRangeElseThePageOne)
{
    TQRDravoPreview preview(Report);
    preview.Prepare();
    preview.show();
    struct TCase {
        std::optional<QString> Answer;
        int Page;
    };
    // Valid numbers are 1 to 12. Just outside them, 0 and 13 lead to page 1, and so do text that
    // is no number and a cancelled dialog.
    const TCase cases[] = {{QStringLiteral("7"), 7},   {QStringLiteral("0"), 1},   {QStringLiteral("13"), 1},
                           {QStringLiteral("abc"), 1}, {QStringLiteral("12"), 12}, {std::nullopt, 1}};
    for (const TCase &c : cases) {
        // Starting from page 5 tells a jump to page 1 apart from staying on the current page.
        preview.SelectPage(5);
        PageAnswer = c.Answer;
        preview.Action(QStringLiteral("Goto Page"))->trigger();
        EXPECT_EQ(preview.CurrentPage(), c.Page) << c.Answer.value_or(QStringLiteral("(cancel)")).toStdString();
    }
    ASSERT_FALSE(TextQuestions.isEmpty());
    // The number offered is 1 although page 5 is on show.
    EXPECT_EQ(TextQuestions.front(), QStringLiteral("Select a page from 1 to 12|Go to page >>|1"));
    // A page jump exports nothing.
    EXPECT_TRUE(SaveQuestions.isEmpty());
}

TEST_F(ReportPreview, ExportButtonsFollowTheProgramWideFlags)
{
    const QStringList files = {QStringLiteral("Export Excel"), QStringLiteral("Export Word"),
                               QStringLiteral("Export HTML"), QStringLiteral("Export Text"),
                               QStringLiteral("Export Comma Separated")};
    // The flags are set before each preview is built, and each state gets a new preview in its own
    // scope. Export PDF is not governed by them and stays visible in both.
    HidePreviewExports();
    {
        TQRDravoPreview cards(Report);
        cards.show();
        for (const QString &caption : files)
            EXPECT_FALSE(cards.Action(caption)->isVisible()) << caption.toStdString();
        EXPECT_TRUE(cards.Action(QStringLiteral("Export PDF"))->isVisible());
    }
    ShowPreviewExports();
    {
        TQRDravoPreview lists(Report);
        lists.show();
        for (const QString &caption : files)
            EXPECT_TRUE(lists.Action(caption)->isVisible()) << caption.toStdString();
        EXPECT_TRUE(lists.Action(QStringLiteral("Export PDF"))->isVisible());
    }
}

TEST_F(ReportPreview, ProgressTextInStepsOfFivePercent)
{
    TQRDravoPreview preview(Report);
    EXPECT_EQ(preview.ProgressText(), QStringLiteral("0 %"));
    QStringList shown;
    // Only changes of the text are collected. The first change turns "0 %" into an empty text,
    // then come "5%" to "95%", and 100 empties it again: 1 + 19 + 1 = 21 entries. A value such as
    // 7 leaves "5%" standing and adds nothing.
    for (int percent = 0; percent <= 100; ++percent) {
        const QString before = preview.ProgressText();
        preview.Progress(percent);
        if (preview.ProgressText() != before)
            shown << preview.ProgressText();
    }
    QStringList expected = {QString()};
    for (int percent = 5; percent < 100; percent += 5)
        expected << QString::number(percent) + QStringLiteral("%");
    expected << QString();
    EXPECT_EQ(shown, expected);
    // A report's own preparation ends with the text cleared and printing
    // enabled.
    TQRDravoPreview prepared(Report);
    // Print stays disabled until Prepare() has laid out the pages.
    EXPECT_FALSE(prepared.Action(QStringLiteral("Print"))->isEnabled());
    prepared.Prepare();
    EXPECT_TRUE(prepared.ProgressText().isEmpty());
    EXPECT_TRUE(prepared.Action(QStringLiteral("Print"))->isEnabled());
    EXPECT_TRUE(prepared.Action(QStringLiteral("Print Setup"))->isEnabled());
}

TEST_F(ReportPreview, ExportsWriteTheFileTheUserChose)
{
    QTemporaryDir dir;
    TQRDravoPreview preview(Report);
    preview.Prepare();
    preview.show();
    struct TCase {
        const char *Button;
        const char *File;
        const char *Question;
    };
    const TCase cases[] = {
        {"Export PDF", "r.pdf", "Export PDF|pdf (*.pdf)|pdf"},
        {"Export Comma Separated", "r.csv", "Save report|Comma separated (*.csv)|csv"},
        {"Export Excel", "r.xlsx", "Save report|Excel workbook (*.xlsx)|xlsx"},
        {"Export Word", "r.rtf", "Save report|Rich text document (*.rtf)|rtf"},
        {"Export HTML", "r.htm", "Save report|HTML document (*.htm)|htm"},
        {"Export Text", "r.txt", "Save report|Text file (*.txt)|txt"},
    };
    for (const TCase &c : cases) {
        SaveQuestions.clear();
        SaveAnswer = dir.filePath(QString::fromLatin1(c.File));
        preview.Action(QString::fromLatin1(c.Button))->trigger();
        // Comparing with a list of one entry also proves that the export asked exactly once.
        EXPECT_EQ(SaveQuestions, QStringList{QString::fromLatin1(c.Question)});
        // QFileInfo gives size 0 for a file that does not exist, so this catches a missing file as
        // well as an empty one.
        EXPECT_GT(QFileInfo(SaveAnswer).size(), 0) << c.File;
    }
    // Cancelling writes nothing.
    SaveAnswer.clear();
    preview.Action(QStringLiteral("Export PDF"))->trigger();
    // Six files are left from the six cases above; the cancelled export must not add a seventh.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 6);
}

// A report with nothing in it (cards of no match) writes no empty file:
// each file export says there is nothing to export and asks for no name.
TEST_F(ReportPreview, AReportWithNothingInItSaysSoAndWritesNoFile)
{
    QStringList messages;
    // The lambda refers to a local list, so the hook is cleared again before the test ends.
    StationMessages().ShowMessage = [&messages](TMsgDlgType, const QString &text) { messages << text; };
    QTemporaryDir dir;
    TMatchList none;
    TqrMatchCards cards;
    cards.Init(none);
    TQRDravoPreview preview(cards);
    preview.Prepare();
    preview.show();
    const char *const buttons[] = {"Export Comma Separated", "Export Excel", "Export Word", "Export HTML",
                                   "Export Text"};
    for (const char *button : buttons) {
        SaveQuestions.clear();
        messages.clear();
        // A usable name is ready, so if no file appears it is not because the save dialog was
        // cancelled.
        SaveAnswer = dir.filePath(QStringLiteral("cards"));
        preview.Action(QString::fromLatin1(button))->trigger();
        EXPECT_TRUE(SaveQuestions.isEmpty()) << button;
        EXPECT_EQ(messages, QStringList{NothingToExportText()}) << button;
    }
    StationMessages().ShowMessage = nullptr;
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ReportPreview, ZoomStaysWithinItsRange)
{
    TQRDravoPreview preview(Report);
    preview.Prepare();
    // The width and fit zooms depend on the size of the window, so it is fixed before they are
    // used.
    preview.resize(800, 600);
    preview.show();
    preview.Action(QStringLiteral("100%"))->trigger();
    EXPECT_EQ(preview.Zoom(), 100);
    preview.Action(QStringLiteral("Zoom In"))->trigger();
    EXPECT_EQ(preview.Zoom(), 110);
    // Values out of range are ignored, not clamped: after 1 and after 2001 the zoom is still 110.
    // The value 2 is accepted, and Zoom Out cannot go below it.
    preview.SetZoom(1);
    EXPECT_EQ(preview.Zoom(), 110);
    preview.SetZoom(2001);
    EXPECT_EQ(preview.Zoom(), 110);
    preview.SetZoom(2);
    preview.Action(QStringLiteral("Zoom Out"))->trigger();
    EXPECT_EQ(preview.Zoom(), 2);
    preview.Action(QStringLiteral("Zoom Width"))->trigger();
    const int width = preview.Zoom();
    EXPECT_TRUE(preview.Action(QStringLiteral("Zoom Width"))->isChecked());
    preview.Action(QStringLiteral("Zoom To Fit"))->trigger();
    // Fitting the whole page also has to respect its height, so the result can equal the width
    // zoom but not exceed it.
    EXPECT_LE(preview.Zoom(), width);
    EXPECT_TRUE(preview.Action(QStringLiteral("Zoom To Fit"))->isChecked());
    EXPECT_FALSE(preview.Action(QStringLiteral("Zoom Width"))->isChecked());
    preview.Action(QStringLiteral("Zoom In"))->trigger();
    // Zooming by hand leaves the fit mode, so its button no longer shows as checked.
    EXPECT_FALSE(preview.Action(QStringLiteral("Zoom To Fit"))->isChecked());
    EXPECT_GE(preview.Zoom(), TQRDravoPreview::MinZoom);
}

} // namespace

namespace {

// The footers ("Page n of m") of a PDF's pages, in order.
QStringList PdfFooters(const QString &AFileName)
{
    // Only lines that start with "Page " after trimming count. The sample's "Player 1" does not
    // match, so the rows of the report add no false footers.
    QStringList footers;
    for (const QString &page : PdfPageTexts(AFileName))
        for (const QString &line : page.split(QLatin1Char('\n')))
            if (line.trimmed().startsWith(QStringLiteral("Page ")))
                footers << line.trimmed();
    return footers;
}

TEST_F(ReportPreview, PrintSetupIsKeptAndPrintPrintsWithIt)
{
    int asked = 0;
    // Plays a user who picks A5 landscape, two copies and pages 3 to 4, and accepts. The counter
    // shows later that printing does not ask again.
    PreviewDialogs().AskPrinter = [&asked](QWidget *, QPrinter &printer) {
        ++asked;
        printer.setPageSize(QPageSize(QPageSize::A5));
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setCopyCount(2);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(3, 4);
        return true;
    };
    // A PDF writer stands in for the printer.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("printed.pdf"));
    // The hook hands out a plain pointer, so the writer is owned here and must stay alive until
    // the print is done.
    std::unique_ptr<QPdfWriter> device;
    int copies = 0;
    int played = 0;
    // Paper and orientation start with values other than the expected ones, so a hook that is
    // never called cannot pass the checks.
    QPageSize::PageSizeId paper = QPageSize::Custom;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    PreviewDialogs().PrinterDevice = [&](QPrinter &printer) -> QPagedPaintDevice * {
        copies = printer.copyCount();
        // Copies a printer does not make are played by the program.
        played = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
        paper = printer.pageLayout().pageSize().id();
        orientation = printer.pageLayout().orientation();
        device = std::make_unique<QPdfWriter>(file);
        return device.get();
    };
    TQRDravoPreview preview(Report);
    preview.Prepare();
    // Taken before the set-up, to compare with the height after the new layout.
    const int portraitHeight = Report.Printer().PageHeightPixels();
    preview.Action(QStringLiteral("Print Setup"))->trigger();
    EXPECT_EQ(asked, 1);
    // The pages are laid out again on the paper chosen.
    EXPECT_EQ(Report.Printer().Orientation, QPageLayout::Landscape);
    EXPECT_NEAR(Report.Printer().PaperPageWidthMM(), 210, 0.5);
    EXPECT_NEAR(Report.Printer().PaperPageHeightMM(), 148, 0.5);
    EXPECT_LT(Report.Printer().PaperPageHeightPixels(), portraitHeight);
    // Laid out again for A5 turned itself, not A4 scaled down onto it.
    EXPECT_NEAR(Report.Printer().PageWidthMM(), 210, 0.5);
    EXPECT_NEAR(Report.Printer().PageHeightMM(), 148, 0.5);
    // Equal heights for page and paper mean that nothing is scaled.
    EXPECT_EQ(Report.Printer().PageHeightPixels(), Report.Printer().PaperPageHeightPixels());

    // Print: no second dialog, the set-up's paper, orientation, copies
    // and pages.
    preview.Action(QStringLiteral("Print"))->trigger();
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(device);
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(paper, QPageSize::A5);
    EXPECT_EQ(orientation, QPageLayout::Landscape);
    // Counted after the set-up, because the new paper may change the number of pages.
    const int count = preview.PageCount();
    const QString of = QStringLiteral(" of %1").arg(count);
    // Destroying the writer finishes the PDF, which has to happen before the file is read back.
    device.reset();
    QStringList expected;
    // With two copies played by the program the footers run 3, 4, 3, 4: a whole copy at a time,
    // not each page twice.
    for (int copy = 0; copy < played; ++copy)
        expected << QStringLiteral("Page 3") + of << QStringLiteral("Page 4") + of;
    EXPECT_EQ(PdfFooters(file), expected);

    // The pages served that print; the rest of the set-up stays.
    preview.Action(QStringLiteral("Print"))->trigger();
    EXPECT_EQ(asked, 1);
    // The pointer was emptied after the first print, so a value here proves that the hook was
    // called again.
    ASSERT_TRUE(device);
    EXPECT_EQ(copies, 2);
    device.reset();
    // The range of 3 to 4 is used up, so this run prints all pages: with 12 pages and two played
    // copies, 24 footers.
    EXPECT_EQ(PdfFooters(file).size(), played * count);
}

TEST_F(ReportPreview, PrintWithoutASetUpAsksOnceAndSaysWhatFailed)
{
    QStringList messages;
    StationMessages().ShowMessage = [&messages](TMsgDlgType, const QString &text) { messages << text; };
    int asked = 0;
    // The dialog chooses a file that cannot be written: on every machine,
    // with a printer or without.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The folder "missing" is never created, so the file cannot be opened.
    const QString missing = folder.filePath(QStringLiteral("missing/print.pdf"));
    PreviewDialogs().AskPrinter = [&asked, &missing](QWidget *, QPrinter &printer) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(missing);
        return true;
    };
    TQRDravoPreview preview(Report);
    preview.Prepare();
    preview.Action(QStringLiteral("Print"))->trigger();
    // Cleared before the ASSERT below, which would leave the test on failure with the hook still
    // pointing at the local list.
    StationMessages().ShowMessage = nullptr;
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The file \"%1\" could not be written (").arg(missing)))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("nothing was printed."))) << messages[0].toStdString();
    // A failed print must leave the button usable, so the user can try again.
    EXPECT_TRUE(preview.Action(QStringLiteral("Print"))->isEnabled());
}

} // namespace
