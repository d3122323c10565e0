#pragma once
// TReportColumn: a column of a report list, and TReportColumns.

#include "model/base/record_base.h"

#include <QString>

class TReportColumn : public TRecord {
public:
    int ColumnID = 0;
    QString Caption;
};

class TReportColumns : public TRecordCollection<TReportColumn> {
public:
    using TRecordCollection<TReportColumn>::TRecordCollection;
    // Fills the columns of the entry lists.
    void InitEntryColumns();
};
