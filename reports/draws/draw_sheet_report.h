#pragma once
// TqrDrawSheet: one draw sheet on paper. Every page starts with the
// sheet's own page header (standard, federation or ranking form, by its
// HeaderType), then the sheet's heading rows, then the next rows of the
// sheet that fit; a sheet wider than the page is shrunk to its width,
// never enlarged. The rows are cut between rows, so no line is split over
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
    };
    const std::vector<TSlice> &Slices() const { return FSlices; }
    // Millimetres one table unit takes on paper.
    double MillimetresPerUnit() const { return FMillimetresPerUnit; }

private:
    void Layout(TDravoDraw &ASheet);
    // The sheet's width on the band over its width at the screen's size,
    // at most 1.
    double PaperScale() const;
    // Records the sheet's rows and header for that scale, unless they are
    // recorded for it.
    void RecordRows(double APaperScale);
    void DrawHeader(TReport &AReport, TReportDrawing &ASelf, double OfsX, double OfsY) const;
    void DrawSlice(TReport &AReport, TReportDrawing &ASelf, double OfsX, double OfsY) const;

    TDravoDraw &FSheet;
    int FRecordedFloor = -1;
    // The sheet's rows, a picture each.
    std::vector<std::unique_ptr<QPicture>> FRows;
    int FFixedRows = 0;
    std::unique_ptr<QPicture> FHeader;
    std::vector<TSlice> FSlices;
    int FTableWidth = 0;
    int FHeadingHeight = 0;
    double FMillimetresPerUnit = 0;
    size_t FNextSlice = 0;
    size_t FDrawnSlice = 0;
};
