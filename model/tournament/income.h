#pragma once
// TIncome: an income or expense, and its collection TIncomes.

#include "model/base/record_base.h"

FX_PLACEHOLDER_RECORD(TIncome, TIncomes, -1)
