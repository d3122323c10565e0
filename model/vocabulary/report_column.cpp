#include "model/vocabulary/report_column.h"

void TReportColumns::InitEntryColumns()
{
    // The entry-list columns are defined with the report columns.
}
