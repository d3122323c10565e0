#pragma once
// TFixtureTemplate: a fixture template, and its collection TFixtureTemplates.

#include "model/base/record_base.h"

FX_SIMPLE_RECORD(TFixtureTemplate, TFixtureTemplates, -1)
