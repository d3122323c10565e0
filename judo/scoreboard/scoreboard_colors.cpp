#include "judo/scoreboard_colors.h"

TScoreboardColors ScoreboardColors;
