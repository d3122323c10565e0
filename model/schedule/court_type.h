#pragma once
// TCourtType: a kind of court, and its collection TCourtTypes.

#include "model/base/record_base.h"

#include <QString>

class TCourtType : public TRecord {
public:
    int ID = -1;
    QString Name;

    // Fires OnSaveCourtType.
    void Save();
    // No court of the tournament is of this type.
    bool CanDelete() const;
    // Takes the type off the courts that name it, fires OnDeleteCourtType
    // and frees the type.
    void Delete();
};

class TCourtTypes : public TRecordCollection<TCourtType> {
public:
    using TRecordCollection<TCourtType>::TRecordCollection;
};
