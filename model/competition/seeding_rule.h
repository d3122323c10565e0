#pragma once
// TSeedingRule: a seeding rule, and its collection TSeedingRules.

#include "model/base/record_base.h"

FX_PLACEHOLDER_RECORD(TSeedingRule, TSeedingRules, -1)
