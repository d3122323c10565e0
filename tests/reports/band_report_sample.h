#pragma once
// A small report of bands over made-up rows: a page header, column
// headers, a group per letter (a new page for each), a detail band per
// row with a child band, a sub-detail of two lines per row, group
// footers, a page footer with "Page n of m" and a summary. The tests
// check its pages; the screenshot program exports it into docs/reports/.

#include "reports/core/report.h"

#include <QDateTime>
#include <QString>

#include <vector>

struct TSampleRow {
    QString Group;
    QString Name;
    QString Club;
    int Score = 0;
    QDateTime When;
};

class TBandReportSample : public TReport {
public:
    // Letters A (3 rows), B (12 rows, more than a page) and C (2 rows).
    static std::vector<TSampleRow> DefaultRows();

    explicit TBandReportSample(std::vector<TSampleRow> ARows = DefaultRows(),
                               QPageLayout::Orientation AOrientation = QPageLayout::Portrait);

    TReportBand *PageHeader = nullptr;
    TReportBand *ColumnHeader = nullptr;
    TReportBand *GroupHeader = nullptr;
    TReportBand *Detail = nullptr;
    TReportBand *Child = nullptr;
    TReportBand *SubDetail = nullptr;
    TReportBand *GroupFooter = nullptr;
    TReportBand *PageFooter = nullptr;
    TReportBand *Summary = nullptr;

    const std::vector<TSampleRow> &Rows() const { return FRows; }

private:
    std::vector<TSampleRow> FRows;
    size_t FIndex = 0;
    int FSubIndex = 0;
    const TSampleRow *FRow = nullptr;
    // The group whose header printed last (its footer follows the next
    // group's first row).
    QString FPrintedGroup;
};
