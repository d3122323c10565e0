#pragma once
// TWithDrawal: a withdrawal or retirement, and its collection TWithdrawals.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TWithDrawal, TWithdrawals, -1)
