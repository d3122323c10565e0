#pragma once
// TFixtureTemplate: a fixture template, and its collection TFixtureTemplates.

#include "model/base/record_base.h"

FX_PLACEHOLDER_RECORD(TFixtureTemplate, TFixtureTemplates, -1)
