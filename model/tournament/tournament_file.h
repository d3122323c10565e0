#pragma once
// TTournamentFile: a file of the tournament, and its collection TTournamentFiles.

#include "model/base/record_base.h"

FX_PLACEHOLDER_RECORD(TTournamentFile, TTournamentFiles, -1)
