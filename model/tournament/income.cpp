/*
 * Saves and deletes income and expense records through the tournament's events, and totals their
 * amounts.
 */
#include "model/tournament/income.h"

#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

void TIncome::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveIncome);
}

void TIncome::Delete()
{
    TTournament *t = Tournament();
    if (!t)
        return;
    DeleteRecord(this, &TTournamentEvents::OnDeleteIncome);
    // Expenses is tried only when Incomes did not hold the record.
    if (!t->Incomes->Remove(this))
        t->Expenses->Remove(this);
}

Currency TIncomes::Total() const
{
    Currency total;
    for (const TIncome *income : *this)
        total += income->Amount;
    return total;
}
