#pragma once
// TSeedingRuleItem: a row of a seeding rule, and its collection TSeedingRuleItems.

#include "model/base/record_base.h"

FX_PLACEHOLDER_RECORD(TSeedingRuleItem, TSeedingRuleItems, -1)
