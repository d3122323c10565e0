/*
 * Lays out a banded report once, in the constructor, and fills it through callbacks while it
 * prints. OnNeedData moves FRow to the next row, and the label callbacks build their text from
 * FRow, FSubIndex and FPrintedGroup when they are called, so a label shows whatever row is current
 * then. The callbacks hold the report's own address and FRow points into FRows, so the object has
 * to stay where it is and the rows must not change during a run.
 */
#include "band_report_sample.h"

#include "reports/core/report_tools.h"

#include <QPainter>

std::vector<TSampleRow> TBandReportSample::DefaultRows()
{
    std::vector<TSampleRow> rows;
    const QDateTime start(QDate(2024, 3, 3), QTime(9, 30));
    auto add = [&](const QString &group, int count) {
        for (int i = 1; i <= count; ++i) {
            TSampleRow row;
            row.Group = group;
            row.Name = QStringLiteral("%1 Player %2").arg(group).arg(i);
            row.Club = i == 1 ? QStringLiteral("Club \"North\", East") : QStringLiteral("Club %1").arg(i);
            // rows.size() counts the rows already added over all groups, while i restarts in each.
            // The first row of B follows three others: score 10 * 1 + 3 = 13, time 09:30 + 45
            // minutes = 10:15.
            row.Score = 10 * i + static_cast<int>(rows.size());
            row.When = start.addSecs(15 * 60 * static_cast<qint64>(rows.size()));
            rows.push_back(row);
        }
    };
    add(QStringLiteral("A"), 3);
    add(QStringLiteral("B"), 12);
    add(QStringLiteral("C"), 2);
    return rows;
}

TBandReportSample::TBandReportSample(std::vector<TSampleRow> ARows, QPageLayout::Orientation AOrientation)
    : FRows(std::move(ARows))
{
    Printer().Orientation = AOrientation;
    // Its labels stand where they do on A4; on a narrower page they narrow
    // with it.
    DesignBandWidth = BandWidth();
    ReportTitle = QStringLiteral("Band report sample");
    QFont big(QStringLiteral("DejaVu Sans"));
    big.setPointSize(14);
    big.setBold(true);
    QFont plain(QStringLiteral("DejaVu Sans"));
    plain.setPointSize(9);
    QFont bold = plain;
    bold.setBold(true);

    PageHeader = AddBand(TReportBandType::rbPageHeader, 200);
    PageHeader->FrameBottom = true;
    PageHeader->AddLabel(0, 0, 0, QStringLiteral("Band report sample"), big);

    ColumnHeader = AddBand(TReportBandType::rbColumnHeader, 60);
    ColumnHeader->FrameBottom = true;
    ColumnHeader->AddLabel(0, 10, 600, QStringLiteral("Name"), bold);
    ColumnHeader->AddLabel(600, 10, 600, QStringLiteral("Club"), bold);
    ColumnHeader->AddLabel(1200, 10, 200, QStringLiteral("Score"), bold);
    ColumnHeader->AddLabel(1400, 10, 400, QStringLiteral("Time"), bold);

    GroupHeader = AddBand(TReportBandType::rbGroupHeader, 80);
    GroupHeader->ForceNewPage = true;
    GroupHeader->Expression = [this] { return FRow ? FRow->Group : QString(); };
    auto *box = GroupHeader->Add<TReportDrawing>();
    box->Left = 0;
    box->Top = 5;
    box->Width = 1800;
    box->Height = 70;
    box->OnDraw = [](TReport &report, TReportDrawing &self, double ofsX, double ofsY) {
        QPainter &canvas = *report.Printer().Canvas();
        const TReportPrinter &p = report.Printer();
        SetPrinterPen(&p, canvas, 0, 3);
        canvas.setBrush(QColor(238, 242, 251));
        canvas.drawRect(
            QRect(p.XPos(ofsX + self.Left), p.YPos(ofsY + self.Top), p.XSize(self.Width), p.YSize(self.Height)));
    };
    TReportLabel *groupLabel = GroupHeader->AddLabel(20, 15, 1000, QString(), bold);
    groupLabel->OnPrint = [this](TReportLabel *, QString &text) {
        FPrintedGroup = FRow ? FRow->Group : QString();
        text = QStringLiteral("Group %1").arg(FPrintedGroup);
    };

    Detail = AddBand(TReportBandType::rbDetail, 60);
    TReportLabel *name = Detail->AddLabel(0, 10, 600, QString(), plain);
    name->OnPrint = [this](TReportLabel *, QString &text) { text = FRow ? FRow->Name : QString(); };
    TReportLabel *club = Detail->AddLabel(600, 10, 600, QString(), plain);
    club->OnPrint = [this](TReportLabel *, QString &text) { text = FRow ? FRow->Club : QString(); };
    TReportLabel *score = Detail->AddLabel(1200, 10, 150, QString(), plain);
    // The label ends at 1200 + 150 = 1350, so the right-aligned figures keep 50 units clear of the
    // time column at 1400.
    score->Alignment = Qt::AlignRight;
    score->OnPrint = [this](TReportLabel *self, QString &text) {
        text = FRow ? QString::number(FRow->Score) : QString();
        // The bare number goes along with the text; without a row an invalid QVariant replaces it,
        // so no value of an earlier row stays on the label.
        self->Value = FRow ? QVariant(FRow->Score) : QVariant();
    };
    TReportLabel *when = Detail->AddLabel(1400, 10, 400, QString(), plain);
    when->OnPrint = [this](TReportLabel *self, QString &text) {
        text = FRow ? FRow->When.toString(QStringLiteral("dd-MM-yyyy hh:mm")) : QString();
        self->Value = FRow ? QVariant(FRow->When) : QVariant();
    };

    Child = AddBand(TReportBandType::rbChild, 50);
    Detail->ChildBand = Child;
    TReportLabel *note = Child->AddLabel(100, 5, 1500, QString(), plain);
    note->OnPrint = [this](TReportLabel *, QString &text) {
        text = FRow ? QStringLiteral("Note on %1").arg(FRow->Name) : QString();
    };

    SubDetail = AddBand(TReportBandType::rbSubDetail, 50);
    SubDetail->OnNeedData = [this](bool &more) {
        // Gives two lines per row: FSubIndex goes from 0 to 1 to 2, and the third call answers
        // false. It is raised here, before the label reads it, so the lines say Match 1 and Match
        // 2.
        more = FRow && FSubIndex < 2;
        if (more)
            ++FSubIndex;
    };
    TReportLabel *line = SubDetail->AddLabel(200, 5, 1400, QString(), plain);
    line->OnPrint = [this](TReportLabel *, QString &text) {
        text = QStringLiteral("Match %1 of %2").arg(FSubIndex).arg(FRow ? FRow->Name : QString());
    };

    GroupFooter = AddBand(TReportBandType::rbGroupFooter, 60);
    GroupHeader->FooterBand = GroupFooter;
    GroupFooter->FrameTop = true;
    TReportLabel *end = GroupFooter->AddLabel(0, 10, 1000, QString(), bold);
    end->OnPrint = [this](TReportLabel *, QString &text) {
        // The footer of A prints when FRow is already on the first row of B, so FRow->Group would
        // give B here; FPrintedGroup stays A until the header of B prints.
        text = QStringLiteral("End of group %1").arg(FPrintedGroup);
    };

    PageFooter = AddBand(TReportBandType::rbPageFooter, 100);
    PageFooter->FrameTop = true;
    TReportLabel *page = PageFooter->AddLabel(0, 20, 1000, QString(), plain);
    page->OnPrint = [this](TReportLabel *, QString &text) {
        text = QStringLiteral("Page %1 of %2").arg(PageNumber()).arg(PlannedPageCount());
    };

    Summary = AddBand(TReportBandType::rbSummary, 60);
    TReportLabel *total = Summary->AddLabel(0, 10, 1000, QString(), bold);
    total->OnPrint = [this](TReportLabel *, QString &text) { text = QStringLiteral("Rows: %1").arg(FRows.size()); };

    // Goes back to the start: with FIndex left at the end, a second run would get no rows.
    // FSubIndex needs no reset here, as OnNeedData clears it with each row.
    OnBeforePrint = [this](TReport &) {
        FIndex = 0;
        FRow = nullptr;
        FPrintedGroup.clear();
    };
    OnNeedData = [this](bool &more) {
        more = FIndex < FRows.size();
        // At the end FRow stays on the last row, so what prints afterwards still has a row to
        // read. With no rows at all it stays null, and the callbacks that test it use an empty
        // string instead.
        if (!more)
            return;
        FRow = &FRows[FIndex++];
        FSubIndex = 0;
    };
}
