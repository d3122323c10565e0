/*
 * Copies the judo fields one by one into a fresh TJudoSettings; a field added there keeps its
 * default until it is copied here too.
 */
#include "judo/contest/judo_configuration.h"

#include "state/configuration.h"

TJudoSettings JudoSettingsFrom(const TConfiguration &AConfiguration)
{
    TJudoSettings s;
    s.JudoShowCountry = AConfiguration.JudoShowCountry;
    s.JudoShowDistrict = AConfiguration.JudoShowDistrict;
    s.JudoOpponentColor = AConfiguration.JudoOpponentColor;
    s.JudoPauseScreen1 = AConfiguration.JudoPauseScreen1;
    s.JudoPauseScreen2 = AConfiguration.JudoPauseScreen2;
    s.JudoPauseText = AConfiguration.JudoPauseText;
    s.JudoShowMatNr = AConfiguration.JudoShowMatNr;
    s.JudoMatNr = AConfiguration.JudoMatNr;
    return s;
}
