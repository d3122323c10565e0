#pragma once
// One score sheet: the form the umpire or referee fills in at the court
// for one match. The score sheet report sizes the component to its detail
// band and copies the texts of one match (or rubber) into its fields
// before each band; the component then draws the layout of the
// tournament's sport straight on the report printer's canvas, in report
// units (0.1 mm), on the final pass only. Tennis prints two faces a match
// (TennisPage selects the face); squash, table tennis and sport 4 are
// portrait sheets, tennis and badminton landscape.

#include "common/datetime.h"
#include "reports/core/report.h"

#include <QFont>
#include <QPoint>
#include <QString>

class QColor;
class QPainter;
class QRect;
class TReportPrinter;

class TQRTelFormulier : public TReportComponent {
public:
    TQRTelFormulier();

    // Tennis face: 1 the first (set page 3 and scorecard), 0 the second
    // (set pages 1 and 2).
    int TennisPage = 0;
    QString T1P1, T1P2, T2P1, T2P2;
    // Origin texts of the four players, in the order of the names; a side
    // without an entry has its caption in its first field.
    QString Club1, Club2, Club3, Club4;
    QString BackNr1, BackNr2, BackNr3, BackNr4;
    QString EventName;
    QString DrawName;
    QString RoundName;
    QString CourtName;
    // The match's identification: the round, " - " and the match number
    // (the round alone in tennis).
    QString NoString;
    QString PlayDateString, PlayTimeString;
    TDateTime PlayDate = 0;
    int MatchNr = 0;
    QString SubMatchNrString;
    QString ReportAppTitle;
    QString TournamentName;
    QString Website;
    QString TournamentLogo;
    QString Referee;
    QString Official1, Official1Country;
    QString Official2, Official2Country;
    // Never filled by the report: the sheets leave dotted leaders there.
    QString StartTime, EndTime, Duration, Shuttles;
    int BestOfSets = 0;
    bool IsDoubles = false;
    int Sport = 0;
    // What the origin fields hold: 0 nothing, 1 country code, 2 county,
    // 3 state, 4 club.
    int ScoreSheetInfo = 0;
    // Shade of highlighted boxes: 0 white, 1 light grey, 2 silver, 3 grey.
    int Shading = 2;
    // The table tennis sheet's header and footer pictures (the report puts
    // them in the program folder).
    QString HeaderLogo, FooterLogo;
    QFont Font;

    // True for the sports that have a score sheet (0 to 4).
    static bool HasLayout(int ASport);

    // The sheet's scale on paper: 1 at its design size (Width and Height);
    // less where the band is smaller (the report sets it).
    double Scale = 1;
    // The point size no text of the sheet goes below, at its design size,
    // so that none prints below the reports' floor (0 at full size).
    double FontFloor() const;

    void Print(TReport &AReport, double OfsX, double OfsY) override;
    // The designer's placeholder: the bounds with both diagonals and the
    // class name.
    void Paint(QPainter &APainter, const QRect &ARect) const;

    // A pen width in points in device pixels: Round(resolution / 72) times
    // AWidth (at least 1), the resolution being the one the pages are
    // recorded in (the printer's, for the preview as well).
    static int PrinterPenWidth(const TReportPrinter &APrinter, int AWidth);
    // Writes AText at (AXStart, AY), then dots, each at the end of the
    // text so far, while that end lies left of AXEnd.
    static void DrawDottedLeader(QPainter &ACanvas, const QString &AText, int AXStart, int AXEnd, int AY);
    // The fitted-text rule of the sheets: the font a point smaller while
    // the text is wider than the box (not below 4 points), drawn on one
    // line centred at the top of the box; nothing for an empty text.
    static void DrawFittedText(QPainter &ACanvas, const QString &AText, const QRect &ARect);
    // The brush colour of a Shading value; false for values outside 0..3.
    static bool ShadingColor(int AShading, QColor &AColor);

    // Layouts, one per sport.
    void PrintLayout(TReport &AReport, double OfsX, double OfsY);
    void PrintTennis(TReport &AReport, double OfsX, double OfsY);
    void PrintTennisScorecard(TReport &AReport, double OfsX, double OfsY);
    void PrintTennisSetPage(TReport &AReport, double OfsX, double OfsY, int ASet);
    void PrintSquash(TReport &AReport, double OfsX, double OfsY);
    void PrintBadminton(TReport &AReport, double OfsX, double OfsY);
    void PrintTableTennis(TReport &AReport, double OfsX, double OfsY);
    void PrintSport4(TReport &AReport, double OfsX, double OfsY);

private:
    // True on the final pass of an enabled component with a canvas.
    static bool CanDraw(const TReport &AReport, const TReportComponent &AComponent);
    // Sets up the canvas for a layout: the component's font, black pen,
    // clear brush.
    void BeginLayout(QPainter &ACanvas) const;
    void MoveTo(int AX, int AY) { FPenPos = QPoint(AX, AY); }
    // A line from the pen position to (AX, AY) of AWidth points; the pen
    // is 1 device pixel wide afterwards.
    void LineToWithWidth(TReportPrinter &APrinter, QPainter &ACanvas, int AX, int AY, int AWidth);

    QPoint FPenPos;
};

// The layouts' rules that do not need a canvas.
// Badminton: a head design value N (report units) on a band AWidth wide:
// Round(N x Round(AWidth) / 2717).
int BadmintonScaledX(double ADesignValue, double AWidth);
// Badminton: the game grids' point column width, Round((AWidth - 430) /
// 35) report units; the grids end at 430 + 35 of them.
int BadmintonColumnWidth(double AWidth);
// Tennis: the heading of the origin cells by ScoreSheetInfo.
QString TennisOriginHeading(int AScoreSheetInfo);
// Table tennis: the left edge of game column AColumn (0 to ABestOfSets,
// the last the result) between AG and AWidth.
double TableTennisColumnX(double AG, double AWidth, int ABestOfSets, int AColumn);
// Sport 4: the top of point row ARow (0 to 30) below the rows' top, in
// millimetres rounded to a tenth: ARow x 160 / 30.
double Sport4RowOffset(int ARow);
