#pragma once
// TTournamentMessage: a message to a player, and its collection TTournamentMessages.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TTournamentMessage, TTournamentMessages, -1)
