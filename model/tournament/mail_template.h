#pragma once
// TMailTemplate: a named mail text, and its collection TMailTemplates.

#include "model/base/record_base.h"

#include <QString>

class TMailTemplate : public TRecord {
public:
    QString Name;
    QString Body;
    int ID = -1;

    // Fires OnSaveMailTemplate.
    void Save();
    // Fires OnDeleteMailTemplate and frees the record.
    void Delete();
};

class TMailTemplates : public TRecordCollection<TMailTemplate> {
public:
    using TRecordCollection<TMailTemplate>::TRecordCollection;
};
