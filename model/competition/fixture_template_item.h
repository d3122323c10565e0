#pragma once
// TFixtureTemplateItem: a row of a fixture template, and its collection TFixtureTemplateItems.

#include "model/base/record_base.h"

FX_PLACEHOLDER_RECORD(TFixtureTemplateItem, TFixtureTemplateItems, -1)
