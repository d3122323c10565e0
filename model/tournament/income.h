#pragma once
// TIncome: an income or expense, and its collection TIncomes.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TIncome, TIncomes, -1)
