/*
 * Defines one program-wide colour set, starting with the header's default values.
 */
#include "judo/scoreboard/scoreboard_colors.h"

TScoreboardColors ScoreboardColors;
