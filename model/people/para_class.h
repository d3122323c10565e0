#pragma once
// TParaClass: a para-sport class, and its collection TParaClasses.

#include "model/base/record_base.h"

#include <QString>

class TParaClass : public TRecord {
public:
    int ID = -1;
    QString Name;

    // OnSaveParaClass.
    void Save();
    // No player, event or ranking list keeps the class; OnDeleteParaClass,
    // then freed.
    void Delete();
};

class TParaClasses : public TRecordCollection<TParaClass> {
public:
    using TRecordCollection<TParaClass>::TRecordCollection;
    // Null for a text that is empty after trimming; else the first class
    // whose name equals the untrimmed text, ignoring case.
    TParaClass *FindName(const QString &name) const;
};
