/*
 * Adds and subtracts raw money values with the compiler's overflow checks.
 */
#include "common/money_sums.h"

#include <cstdint>

Currency SaturatingAdd(Currency a, Currency b)
{
    int64_t sum = 0;
    // A sum overflows only when both signs agree, so b's sign tells which end was passed.
    if (__builtin_add_overflow(a.Raw(), b.Raw(), &sum))
        sum = b.Raw() < 0 ? INT64_MIN : INT64_MAX;
    return Currency::FromRaw(sum);
}

Currency SaturatingSubtract(Currency a, Currency b)
{
    int64_t difference = 0;
    if (__builtin_sub_overflow(a.Raw(), b.Raw(), &difference))
        difference = b.Raw() > 0 ? INT64_MIN : INT64_MAX;
    return Currency::FromRaw(difference);
}
