#pragma once
// TDrawDesigner: the layout engine of the knock-out draw sheets. It works
// in an abstract grid of columns (TDrawDesignerColumn), each an ordered
// list of lines (TDrawLine). A line is one position of a bracket: the
// planning number of the match or draw line shown there, the grid row
// whose bottom edge is the bracket line, and the flags that tell the sheet
// which frames, captions, scores and sources to draw. The designer knows
// no cells, fonts or matches: the sheet layouts turn its lines into table
// cells and bind each planning number to the draw's match.
//
// A designer is made for one layout, filled (RenderDraw, DrawBracket and
// the other primitives, or a template), read and freed; it is never
// cleared. Every primitive except DrawMatchPlay starts two rows below the
// current MaxRow. Column numbers of the primitives are 1-based (column c
// is Columns.Items(c - 1)).
//
// Plain C++ over QtCore and the model: its tests run in the GUI-free tree.

#include "model/base/collections.h"
#include "model/draws/draw.h"
#include "views/draws/designer/dravo_draw_sub_type.h"

#include <QString>
#include <QStringList>

#include <vector>

class TDrawDesigner;
class TDrawDesignerColumn;
class TDrawDesignerColumns;

enum TBracketType : unsigned char { btStandard, btFirstMatch, btFullFeedin, btAMT, btRepechage };

// The designer's columns: a bracket uses columns 1 to 20 at most (larger
// layouts are not laid out), and a template names columns 0 to 19.
constexpr int MaxDesignerColumns = 20;
// The largest bracket a primitive lays out (lines of its entry column).
constexpr int MaxDesignerBracketSize = 1024;
// The largest template file RenderFromFile reads.
constexpr qint64 MaxDrawTemplateFileSize = 1024 * 1024;

class TDrawLine {
public:
    int Planning = 0;
    int Row = 0;
    bool ShowScore = false;
    bool ShowSource = false;
    bool FrameRight = false;
    QString CaptionLeft;
    bool FrameLeft = false;
    QString CaptionRight;
    int BracketID = 0;
    int PrintRow = 0;
};

class TDrawLines : public TOwnedCollection<TDrawLine> {
public:
    explicit TDrawLines(TDrawDesignerColumn *owner) : FOwner(owner) {}
    TDrawDesignerColumn *GetOwner() const { return FOwner; }

private:
    TDrawDesignerColumn *FOwner;
};

class TDrawDesignerColumn {
public:
    explicit TDrawDesignerColumn(TDrawDesignerColumns *collection) : DrawLines(this), FCollection(collection) {}

    TDrawLines DrawLines;
    int Width = 160;

    int NumLinesInColumn() const { return DrawLines.Count(); }
    QString Title() const { return QStringLiteral("title"); }
    // Planning of the last line; 0 for an empty column.
    int LastPlanning() const;
    int NumLinesOfBracket(int bracketID) const;
    TDrawDesignerColumns *Collection() const { return FCollection; }

private:
    friend class TDrawDesigner;
    // Row of line index divided by the designer's MaxRow; 0 when MaxRow is 0
    // (or the line does not exist).
    double GetPercentage(int index) const;

    TDrawDesignerColumns *FCollection;
};

class TDrawDesignerColumns : public TOwnedCollection<TDrawDesignerColumn> {
public:
    explicit TDrawDesignerColumns(TDrawDesigner *owner) : FOwner(owner) {}
    TDrawDesigner *GetOwner() const { return FOwner; }
    TDrawDesignerColumn *Add() { return TOwnedCollection<TDrawDesignerColumn>::Add(this); }

private:
    TDrawDesigner *FOwner;
};

class TDrawDesigner {
public:
    TDrawDesigner() : Columns(this) {}
    TDrawDesigner(const TDrawDesigner &) = delete;
    TDrawDesigner &operator=(const TDrawDesigner &) = delete;

    int BracketID = 0;
    TDrawDesignerColumns Columns;
    int X1 = 0;
    int X2 = 0;
    int Q1 = 1;
    int Q2 = 1;
    bool WrapLastColumn = false;

    // Row of the last line of every column that has lines, the largest; 0
    // when no column has lines.
    int MaxRow() const;
    // Appends empty columns until there are at least aCols (never more than
    // MaxDesignerColumns by this call); removes none.
    void SetMinColumns(int aCols);

    // One knock-out bracket below everything laid out so far. A bracket
    // that would need more than MaxDesignerColumns columns or more than
    // MaxDesignerBracketSize entry lines lays out nothing.
    void DrawBracket(int planningOffset, bool autoIncreasePlanning, int size, int qualificationRounds,
                     TBracketType bracketType, bool rightAlign, int position, bool isQualification, bool isConsolation,
                     int lastFeedInRound, const QString &captionLeft);
    // Repechage ladders for a main draw of aSize lines: for the semi
    // finalists' opponents, and over all rounds.
    void DrawRepechage(int planningOffset, int aSize);
    void DrawFullRepechage(int planningOffset, int aSize);
    // The main part of a double-elimination draw of aSize lines.
    void DrawDoubleElimination(int aSize);
    // The five-column match-play layout (appends five columns, fills the
    // first five).
    void DrawMatchPlay(int size);

    // The layout of one sheet of the draw (outputType is not used).
    void RenderDraw(TDraw &draw, TDravoDrawSubType dravoDrawSubType, int outputType = 0);
    // The consolation part of the draw as a knock-out draw's consolation
    // sheet has it (by the draw's consolation kind), whatever its type: for
    // the draw types whose own sheets include no consolation part.
    void RenderConsolation(TDraw &draw);

    // Reads a bracket from template text: a header line, then one record
    // per line, fields separated by ";" with the double quote as quote
    // character; kinds "Entry" and "Colwidth". The whole text is checked
    // before anything is laid out: a short or bad line (or a "Colwidth" for
    // a column no earlier line has made) refuses the template, and error
    // (when given) names the line (1-based) and what is wrong with it.
    bool RenderFromStrings(const QStringList &drawTemplate, QString *error = nullptr);
    // Reads the file (at most MaxDrawTemplateFileSize bytes; UTF-8 or
    // UTF-16 by its byte-order mark, else code page 1252) and renders it.
    bool RenderFromFile(const QString &fileName, QString *error = nullptr);

    // Print rows of the columns X1 .. X2 + 1 (the caller sets X1 >= 1 and
    // X2 first): the grid rows, stacked compactly bracket by bracket except
    // for the knock-out with inline consolation and the double elimination
    // whose consolation winner enters the final.
    void CalculatePrintRows();
    // The vertical place (0 .. 1) of line index `line` of column index `col`
    // within the section X1 .. X2 (part Q1 of Q2 of each column's lines).
    double SectionPercentage(int col, int line) const;

    TBracketType BracketType() const { return FBracketType; }
    int Size() const { return FSize; }
    TDrawType DrawType() const { return FDrawType; }
    // The draw type the layout is made for (RenderDraw sets it).
    void SetDrawType(TDrawType drawType) { FDrawType = drawType; }

private:
    // Column c (1-based), appending columns while it does not exist.
    TDrawDesignerColumn *ColumnAt(int c);
    // A ladder from column 1 with lines[c - 1] lines in column c, the
    // repechages' and the double elimination's shared steps. doubleMain > 0
    // gives the double elimination's steps around its main column.
    void DrawLadder(const std::vector<int> &lines, int planningOffset, bool sourceInFirstColumn, int doubleMain,
                    int doubleSize);

    TBracketType FBracketType = btStandard;
    int FSize = 0;
    TDrawType FDrawType = DrawTypeNone;
};

// A text dump of the designed grid, one text line per column:
//   "c<n> w<width>:" and then each line as planning@row with the flags
//   s (score), o (source), r (frame right), l (frame left) and the captions
//   as {<text} (left) and {>text} (right); "#<bracket>" stands before the
//   lines of a column where their bracket number changes (from 0).
QString DumpDrawDesigner(const TDrawDesigner &designer);
