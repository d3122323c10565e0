#pragma once
// TFixture: a fixture, and its collection TFixtures.

#include "model/base/record_base.h"

FX_PLACEHOLDER_RECORD(TFixture, TFixtures, -1)
