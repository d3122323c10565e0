#pragma once
// Sums of money from outside (fees, payments): a result beyond the range
// of Currency stays at its end instead of wrapping round.

#include "common/currency.h"

Currency SaturatingAdd(Currency a, Currency b);
Currency SaturatingSubtract(Currency a, Currency b);
