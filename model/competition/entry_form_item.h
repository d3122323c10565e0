#pragma once
// TEntryFormItem: a question of the entry form, possibly with a fee.

#include "common/currency.h"
#include "model/base/record_base.h"

#include <QString>

class TEntryFormItem : public TRecord {
public:
    int ID = -1;
    // 1 fee per unit, 3 fee once.
    int FieldType = 0;
    int DisplayOrder = 0;
    QString FieldName;
    Currency Fee;
    bool Mandatory = false;
};

class TEntryFormItems : public TRecordCollection<TEntryFormItem> {
public:
    using TRecordCollection<TEntryFormItem>::TRecordCollection;
};
