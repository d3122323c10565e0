#pragma once
// TqrDrawSheet: one draw sheet on paper. Every page starts with the
// sheet's own page header (standard, federation or ranking form, by its
// HeaderType), then the sheet's heading rows, then the next rows of the
// sheet that fit; a sheet wider than the page is shrunk to its width,
// never enlarged, and never below the size at which its texts would print
// under the reports' floor: then its columns go over several pages, cut
// between cells. The rows are cut between rows, so no line is split over
// two pages. The sheet is recorded by the print rules when the report is
// made, shown or not, a picture a row, and played onto the page as the
// sheet drew it (texts, lines and fills, no bitmap of the sheet); the
// report keeps no record of the model. Its title is the draw's name.
//
// Main thread only. The sheet outlives the report.

#include "reports/core/report.h"

#include <memory>
#include <vector>

class QPicture;
class TDravoDraw;

class TqrDrawSheet : public TReport {
public:
    explicit TqrDrawSheet(TDravoDraw &ASheet);
    ~TqrDrawSheet() override;

    // The rows of the sheet each page holds after the heading rows (first
    // row, one past the last), in order.
    struct TSlice {
        int FirstRow = 0;
        int EndRow = 0;
        int Top = 0;    // table units
        int Height = 0; // table units
        // The group of columns the page shows (Groups()).
        int Group = 0;
    };
    // The columns a page shows, in table units (left, one past the right):
    // all of them, or, on paper too narrow for the whole sheet at the
    // reports' floor, each group on pages of its own.
    struct TGroup {
        int Left = 0;
        int Right = 0;
        bool operator==(const TGroup &) const = default;
    };
    const std::vector<TGroup> &Groups() const { return FGroups; }
    const std::vector<TSlice> &Slices() const { return FSlices; }
    // Millimetres one table unit takes on paper.
    double MillimetresPerUnit() const { return FMillimetresPerUnit; }

private:
    void Layout(TDravoDraw &ASheet);
    // The sheet's size on a band of ABandWidth report units over its size
    // on screen: shrunk to the band's width, but no smaller than its
    // texts' floor allows; at most 1.
    double PrintScale(double ABandWidth) const;
    // The borders between cells that every row shares.
    void FindColumnCuts();
    // The groups of columns for pages APageUnits table units wide.
    std::vector<TGroup> ColumnGroups(double APageUnits) const;
    // Records the sheet's rows (a picture each for every group of
    // columns) and header for that scale, unless they are recorded so.
    void RecordRows(double APaperScale);
    void DrawHeader(TReport &AReport, TReportDrawing &ASelf, double OfsX, double OfsY) const;
    void DrawSlice(TReport &AReport, TReportDrawing &ASelf, double OfsX, double OfsY) const;

    TDravoDraw &FSheet;
    double FFontPoints = 0;
    std::vector<int> FCuts;
    std::vector<TGroup> FGroups;
    int FRecordedFloor = -1;
    std::vector<TGroup> FRecordedGroups;
    // The sheet's rows, a picture each, for every group of columns.
    std::vector<std::vector<std::unique_ptr<QPicture>>> FRows;
    int FFixedRows = 0;
    std::unique_ptr<QPicture> FHeader;
    std::vector<TSlice> FSlices;
    int FTableWidth = 0;
    int FHeadingHeight = 0;
    double FMillimetresPerUnit = 0;
    size_t FNextSlice = 0;
    size_t FDrawnSlice = 0;
};
