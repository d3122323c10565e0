#pragma once
// TFixtureItem: a row of a fixture, and its collection TFixtureItems.

#include "model/base/record_base.h"

FX_PLACEHOLDER_RECORD(TFixtureItem, TFixtureItems, -1)
