#pragma once
// TReportColumn: a column that a list report can print (what it shows,
// captions, alignment, widths on screen and in print); TReportColumns, a
// collection of them filled from one of four fixed tables (entry, match,
// withdrawal and player lists). A user's choice of columns is a
// TReportColumnList (model/base/lists.h) pointing into such a collection.

#include "model/base/record_base.h"

#include <QString>

// How the cells of a column are aligned.
enum TAlignment : int { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

class TReportColumn : public TRecord {
public:
    // What the column shows; the report fills its cells by this ID.
    int ColumnID = 0;
    // The width on screen.
    int Width = 0;
    // The caption on screen; a carriage return breaks it into lines.
    QString Caption;
    TAlignment Alignment = taLeftJustify;
    // The width on a printed report.
    int PrintWidth = 0;

    // The caption in print, or the caption when none is set.
    QString PrintCaption() const { return FPrintCaption.isEmpty() ? Caption : FPrintCaption; }
    void SetPrintCaption(const QString &value) { FPrintCaption = value; }

    // Copies the captions (the print caption as read), the ID, widths and
    // alignment of another column; null changes nothing.
    void Assign(const TReportColumn *source);
    // Anything that is not a report column is ignored.
    template <typename Other>
    void Assign(const Other *)
    {
    }

private:
    QString FPrintCaption;
};

class TReportColumns : public TRecordCollection<TReportColumn> {
public:
    using TRecordCollection<TReportColumn>::TRecordCollection;

    // A new column, every field zero or empty.
    TReportColumn *Add();
    TReportColumn *Add(int columnID, const QString &caption, const QString &printCaption, TAlignment alignment,
                       int width, int printWidth);
    // A copy of the column appended; null for null.
    TReportColumn *AddColumn(const TReportColumn *column);
    // The first column with that ColumnID; null for 0 or none.
    TReportColumn *ItemByID(int id) const;

    // Each empties the collection and appends the columns of its list in
    // their fixed order: 126 entry-list columns, 15 match-list columns, 10
    // withdrawal-list columns and 9 player-list columns. The match-list
    // captions follow the sport and court word of the tournament given, or
    // of the collection's own one (tennis words without either).
    void InitEntryColumns();
    void InitMatchColumns(const TTournament *tournament = nullptr);
    void InitWithdrawalColumns();
    void InitPlayerColumns();
};
