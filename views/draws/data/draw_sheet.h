#pragma once
// TDrawSheet: what a draw sheet is without its window. One sheet shows one
// part (TDravoDrawSubType) of one draw on a table (TDravoTableData): a
// layout marks every cell of a draw line with the line's planning number
// (round x 1000 + position, plus the block of its part); InitMatches binds
// those cells to the draw's matches; before each cell is painted or
// exported FillCellInformation fills its items from the bound match (texts
// of the model, highlight and cursor colours, extra columns). Here too:
// the cursor moves along the draw's lines, the sheet's titles, its XML
// line and the number of bracket columns of its part.
//
// The sheet never owns a record. ReleaseRecords forgets the draw and every
// bound match (before the tournament is cleared); Rebind finds the draw
// again by its ID and binds anew. The window (TDravoDraw,
// views/draws/dravo_draw.h) and the GUI-free TDrawSheetData
// (draw_sheet_data.h) both derive from a table and from this class.
//
// Plain C++ over QtCore.

#include "common/datetime.h"
#include "model/base/color.h"
#include "views/draws/data/draw_columns.h"
#include "views/draws/data/draw_sheet_plan.h"
#include "views/draws/data/draw_sheet_types.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QImage;
class TDravoTableCell;
class TDravoTableData;
class TDrawDesigner;
class TDraw;
class TMatch;
class TPlayer;
class TStat;
class TTournament;

namespace DrawSheetColors {
constexpr TColor LightGrey = 0xF0F0F0;   // (240, 240, 240): cursor relations
constexpr TColor PaleBlue = 0xFEF7F1;    // (241, 247, 254): the cursor's entry
constexpr TColor SourceGreen = 0x40C040; // (64, 192, 64): a source text with a source
constexpr TColor Blue = 0xFF0000;        // (0, 0, 255)
constexpr TColor Red = 0x0000FF;         // (255, 0, 0)
} // namespace DrawSheetColors

// The state picture a pool's match cell shows (the sheet's state images).
constexpr int PoolMatchStateIndex = 185;

class TDrawSheet {
public:
    // The width of a text on the surface being painted, in the normal or
    // the bold font; empty: texts are never shortened.
    using TSheetCanvas = std::function<int(const QString &text, bool bold)>;

    explicit TDrawSheet(TDravoTableData &table);
    TDrawSheet(const TDrawSheet &) = delete;
    TDrawSheet &operator=(const TDrawSheet &) = delete;
    virtual ~TDrawSheet() = default;

    // The draw's ID, set by the creator.
    int ID = 0;
    TDravoDrawSubType DrawSubType = ddMain;
    // Not owned; null after ReleaseRecords.
    TDraw *Draw = nullptr;
    int HeaderType = 0;
    // 1 for the main-part sheets, 3 for the consolation-part sheets.
    int SheetID = 0;
    bool PrintScheduledMatches = true;
    // The cells the Home and End keys go to (column, row).
    QPoint HomePos{0, 0};
    QPoint EndPos{0, 0};
    // 1 January 2500.
    TDateTime PrintScheduledDate = 219148;
    bool PrintOfficials = false;
    int FooterType = 0;
    TDrawColumns DrawColumns;
    bool IsConsolation = false;
    // The picture of a player for the picture items (201, 202); not owned.
    // Unset: no pictures.
    std::function<const QImage *(const TPlayer *)> PlayerPicture;

    TDravoTableData &Table() const { return FTable; }
    // Sets the extra columns' mask (DrawColumns) and shows or hides each
    // column's cells (those whose first item has one of the column's
    // types, found through row 1, or row 2 for DrawTypeRoundsFromLastRow)
    // and its header cell.
    void SetVisibleColumns(int mask);
    // The tournament of the draw; null without a draw.
    TTournament *Tournament() const;

    // ---- binding ----
    // Every cell of rows 1 and below with a tag other than 0: Data := the
    // draw's match of that planning number (null when none; negative tags
    // and row 0 are never bound).
    void InitMatches();
    // Forgets the draw and every bound match.
    void ReleaseRecords();
    // The draw of ID in the tournament (Draw := it, or null) and
    // InitMatches; the layout stays as it is.
    void Rebind(TTournament *tournament);
    // Unbinds every cell holding the match (a match being deleted).
    void ForgetMatch(const TMatch *match);
    // The distinct matches bound on the sheet.
    int BoundMatchCount() const;

    // ---- selection ----
    TMatch *SelectedMatch() const;
    // Puts the cursor on the first cell (rows 1 and below, left to right)
    // holding the match; false when none does.
    bool SelectMatch(const TMatch *match);
    bool IsMatchVisible(const TMatch *match) const;
    // Scrolls so that the upper line of a pair (an odd planning number of a
    // knock-out or qualifying draw) under the cursor and its opponent's line are
    // both in view, or at least the upper line right under the fixed rows.
    void ShowOpponent(const TMatch *match);

    // ---- names ----
    // The draw's name (TabName) and display name (DrawName) with the
    // part's title; empty without a draw.
    QString TabName() const;
    QString DrawName() const;
    // The tab caption: TabName with every "&" doubled.
    QString TabCaption() const;
    // Appends the sheet's DRAVODRAW line (names escaped); nothing without
    // a draw.
    void AsXML(QStringList &xml) const;
    // The number of bracket columns of the sheet's part.
    int NumCols() const;

    // ---- cell contents (draw_sheet_cells.cpp) ----
    // Fills every item of the cell from its match (or, without one, the
    // pool standings); nothing for null.
    void FillCellInformation(TDravoTableCell *cell, const TSheetCanvas &canvas);
    // The value of an extra-column cell (IsSheetExtraColumnItem) for the
    // match's line.
    void UpdateExtraColumnInformation(const TMatch *match, int cellType, QString &text, int &imageIndex,
                                      int &stateIndex) const;
    // The cell holds a match of the cursor's line, or is the cursor cell.
    bool IsLineSelected(const TDravoTableCell *cell) const;
    // With a draw only a cell holding a match may take the cursor.
    bool MayTakeCursor(const TDravoTableCell *cell) const;

    // ---- cursor moves along the draw ----
    void MoveUp();
    void MoveDown();
    void MoveLeft();
    void MoveRight();

    // ---- layouts (draw_sheet_layout.cpp) ----
    // Makes the sheet of one plan of the draw on the empty table: ID,
    // Draw, part, sheet ID and consolation mark, the columns of the
    // tournament's organisation, the layout, InitMatches, the draw's
    // column mask and header, and the cursor on HomePos.
    void Build(TDraw *draw, const TDrawSheetPlan &plan);
    // The header text of bracket column aCol of NumCols.
    static QString ColumnTitle(int aCol, int numCols, const TDraw *draw, TDravoDrawSubType subType);
    // The sheet of the draw designer's composition for the draw and the
    // sheet's part (TDrawDesigner::RenderDraw): designer column c is sheet
    // column c, a line's row the row of its line cell; row 0 holds the
    // titles, column 0 the numbers of the first column's lines (up to the
    // draw's size). Connectors and captions come from the lines' flags; a
    // right caption of the last column gets a column of its own. Then the
    // extra columns, unless the sheet is a consolation sheet. Size and Tab
    // are not used.
    void DrawGeneric(int size, int tab);
    // One bracket of Size lines at the planning block of the sheet's part
    // (a consolation-style bracket outside the main block, except for
    // compass draws; the AMT bracket for a double elimination), with its 3-4
    // play-off when the draw plays one: connectors join each pair of lines,
    // every line of the first column is numbered, no captions. The extra
    // columns follow unless the bracket is consolation-style.
    void DrawElimination(int size);
    // A Monrad sheet: the designer's composition is made but not read, so
    // the sheet keeps the rows it has; Home and End span 2 x Size rows of
    // column 1, and the extra columns go into the rows there are.
    void DrawMonrad(int size, int tab);
    // The sheet of a template text (TDrawDesigner::RenderFromStrings): the
    // generic grid with the template's column widths, every first-column
    // line numbered, each line a single player-or-source item and, below
    // an odd planning, the score of the match its winner goes to. A refused
    // template lays out nothing.
    void LoadFromTemplate(const QStringList &drawTemplate);

    // ---- bracket layouts (draw_sheet_layout_brackets.cpp) ----
    // The bracket of a consolation or plate part: 4 x Size rows, a line
    // every 4 rows in the first column, the sources below the first
    // column's lines, the part's block in the tags.
    void DrawEliminationConsolation(int size);
    // A feed-in bracket whose first line count takes two columns.
    void DrawFirstMatchConsolation(int size);
    // A feed-in bracket in which every line count above 4 takes two
    // columns.
    void DrawISTS(int size);
    // A bracket of Size lines that stops when qualificationRounds
    // qualifiers are decided, each labelled in a narrow last column.
    void DrawQualifying(int size, int qualificationRounds);
    // A bracket piece added to the sheet's rows (which must exist): first
    // column at x0 + 1, first line on row y0 + 2, a line every 2 rows, tags
    // planning + round x 1000 + position - 1; the qualifiers' labels when
    // qualificationRounds > 0.
    void DrawBracket(int x0, int y0, int planning, int size, int qualificationRounds, const QString &titleLeft,
                     const QString &titleRight);
    // A piece of empty lines and connectors of which only the single last
    // line carries the planning.
    void DrawMiniBracket(int x0, int y0, int planning, int size, int deltaY, const QString &title);
    // The grid in which every position is played out: a column per round,
    // a row per position, group labels on each group's first row.
    void DrawProgressive(int size);

    // How the extra columns take their frames and item types from the
    // bracket cell beside them.
    enum class TExtraColumnStyle { Generic, Elimination, Line, Continuous, Template, Grid, ProgressiveGrid };
    // Inserts the extra columns after the number column (sheet column
    // numberColumn), in rows 0 to lastRow (-1: every row). The elimination
    // style frames every new cell on the right and reads the neighbour only
    // on rows up to 2 x bracketSize (below: player 2's value). The line
    // style frames the new cells on the right only on rows up to 2 x
    // bracketSize and reads the neighbour on every row; the continuous
    // style (continuous, qualifying and Monrad sheets) likewise, but below 2 x
    // bracketSize gives player 2's value. The template style frames none
    // and reads the template's items. The grid styles (pools, Swiss
    // ladders; the progressive grid with plain captions) give each new cell
    // of rows 1 and below player 1's value in its top half and player 2's
    // in its bottom half.
    void InsertExtraColumns(TExtraColumnStyle style = TExtraColumnStyle::Generic, int bracketSize = 0,
                            int numberColumn = 0, int lastRow = -1);

    // ---- pool, compass, continuous and match-play layouts
    // (draw_sheet_layout_pools.cpp) ----
    // A pool of Size entries whose pairings are played numDouble times: the
    // grid of pairings (rows 1 to Size; column 1 the entry, column q >= 2
    // the match against opponent ((q - 2) mod Size) + 1) and below it the
    // standings with the tournament's statistics; the promotion and
    // relegation places in light grey.
    void DrawRoundRobin(int size, int numDouble);
    // A Swiss pool of Size entries and numRounds rounds with the Swiss
    // statistics' standings.
    void DrawSwissLadder(int size, int numRounds);
    // A compass sheet: sizes 4, 8 and 16 as half-brackets round a centre
    // column on the main sheet (tab 1); 32 the designer's sheets; 64 a
    // single bracket per direction.
    void DrawCompass(int size, int tab);
    // One half-bracket of a compass sheet of sizes 4 to 16.
    struct TCompassBracket {
        int Size, Col, StartRow, Step, PlanningBase;
        bool ShowSource, Rightward, JoinLeft, StayLast;
    };
    // A continuous sheet (sizes 16 and 32): tab 1 the main bracket, tab 2
    // the consolation and (size 16) the places, tab 3 (size 32) the places.
    void DrawContinuous(int size, int tab);
    // A match-play sheet: the first round in the centre, the winners'
    // rounds to the right, the losers' rounds to the left.
    void DrawMatchplay(int size);

protected:
    void AddCaption(int col, int row, const QString &text);
    void AddLineBlock(int col, int row, int tag, bool swap, bool scoreCell, bool sourceCell, bool officialCell);

private:
    // One column of a bracket drawn straight onto the grid (the bracket
    // layouts' shared step).
    struct TBracketColumn;
    void LayBracketColumn(const TBracketColumn &column);
    void DrawCompassBracket(const TCompassBracket &bracket);
    // The standings block of a pool sheet below its grid of Size rows.
    void DrawStandings(int size, const std::vector<const TStat *> &stats, bool poolTitle, bool marks);
    // Rows 0 to the designer's MaxRow + 2, NumCols + 1 cells a row (one more
    // with rightCaptionColumn), the corner's frames, the column titles, the
    // bracket cells' width and the number column's right frame down to the
    // last line of designer column 1.
    void LayDesignerGrid(const TDrawDesigner &designer, bool rightCaptionColumn);
    // The number cell of first-column line i (1-based) at row r; an empty
    // text when withText is false.
    void AddLineNumber(int row, int i, bool withText);
    TMatch *MatchOf(const TDravoTableCell *cell) const;
    TDravoTableCell *CursorCell() const;
    void MoveToPlanning(const TMatch *target);
    void CursorRelations(TDravoTableCell *cell, const TMatch *match);
    QString SubTypeTitle(const QString &name) const;
    QString EntryWithSeedText(const TMatch *m) const;

    TDravoTableData &FTable;
};
