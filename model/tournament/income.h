#pragma once
// TIncome: an income or an expense of the tournament, and TIncomes; the
// tournament keeps two such collections, Incomes and Expenses.

#include "common/currency.h"
#include "model/base/record_base.h"

#include <QString>

class TIncome : public TRecord {
public:
    Currency Amount;
    // A kind of the host's.
    int IncomeType = 0;
    QString Name;
    int SortOrder = 0;
    // The host's ID.
    int ID = 0;

    // OnSaveIncome.
    void Save();
    // Fires OnDeleteIncome and is freed from whichever of the two
    // collections holds it.
    void Delete();
};

class TIncomes : public TRecordCollection<TIncome> {
public:
    using TRecordCollection<TIncome>::TRecordCollection;
    // The sum of the amounts; 0 when empty.
    Currency Total() const;
};
