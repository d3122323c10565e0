#pragma once
// TRankingCategory: a ranking list, and its collection TRankingCategories.

#include "model/base/record_base.h"

FX_PLACEHOLDER_RECORD(TRankingCategory, TRankingCategories, -1)
