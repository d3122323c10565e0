#pragma once
// The judo settings as the station's settings object holds them now.

#include "judo/contest/judo_settings.h"

class TConfiguration;

TJudoSettings JudoSettingsFrom(const TConfiguration &AConfiguration);
