#pragma once
// The station settings the judo match and its windows read: the
// scoreboard's choices of the options dialog, under their registry names.
// The station fills them from its settings object each time the judo match
// asks (TJudoMatch::SettingsSource; JudoSettingsFrom in
// judo/contest/judo_configuration.h).

#include <QString>

struct TJudoSettings {
    bool JudoShowCountry = false;
    bool JudoShowDistrict = false;
    // Colour of side 2: 0 blue, 1 red.
    int JudoOpponentColor = 0;
    // File names of the two pause pictures.
    QString JudoPauseScreen1;
    QString JudoPauseScreen2;
    // Text along the bottom of the pause screen; none when empty.
    QString JudoPauseText;
    // The mat number in a white box at the bottom right of both screens.
    bool JudoShowMatNr = false;
    int JudoMatNr = 0;
};
