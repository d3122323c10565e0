#pragma once
// TConfiguration: the station's settings object. Fourteen values live in
// the user's settings store (QSettings under the names of
// common/settings_names.h: on Windows the key
// HKEY_CURRENT_USER\Software\Pelmora\RA Zuvevuv, elsewhere an ini file in
// the user's configuration folder); every other field keeps the default
// the constructor gives it. NaamDisplay, ShowMatchFlags and ShowMatchColors
// are set from the tournament document for the run and never stored.
//
// The station's session owns the one of the run: it loads it at its start,
// saves it at its end and hands it by reference to what reads it.
//
// Main thread only; the sender reads FXServer through the session on the
// main thread too. FXServer changes after a login.

#include "model/base/color.h"

#include <QString>

class QSettings;

class TConfiguration {
public:
    TConfiguration();

    // Reads each stored value that exists; the others keep their current
    // value. A value of the wrong kind is skipped as if it were absent.
    void Load();
    void Load(QSettings &settings);
    // Writes all fourteen values, each in a step of its own whose failure
    // leaves the others alone; nothing is reported.
    void Save() const;
    void Save(QSettings &settings) const;
    // Resets seven of the judo settings (differs from the constructor for
    // JudoShowCountry and JudoSound).
    void DefaultValues();

    bool Changed() const { return FChanged; }
    const QString &BmpDir() const { return FBmpDir; }

    TColor clWedstrijdNW = 0xFF0000;
    TColor clWedstrijdNWS = 0xFFFF00;
    TColor clWedstrijdWS = 0x008000;
    TColor clWedstrijdWSS = 0x00FF00;
    TColor clWedstrijdAW = 0x000000;
    TColor clWedstrijdAWS = 0xFFFFFF;
    // Underline of players with an amount due.
    TColor clWedstrijdBT = 0x0000FF;
    TColor clWedstrijdPL = 0x0000FF;
    TColor clWedstrijdPLS = 0x0080FF;
    bool SetScreenSize = false;
    bool WColWidths = false;
    QString MatchColWidth1;
    QString MatchColWidth3;
    QString MatchColWidth2;
    // Player name format, from setting 1901 of the tournament document.
    int NaamDisplay = 1;
    int DatumDisplay = 0;
    int LastUsed = 0;
    int LastNameFormat = 1;
    int FirstNameFormat = 1;
    bool MatchLine = true;
    bool Maximized = true;
    bool CheckNextMatchScheduled = false;
    int ScoreSheetShading = 2;
    // Flags in the match lists, from setting 1902.
    bool ShowMatchFlags = true;
    int PlayerWidth = 0;
    int PlayerHeight = 0;
    int TimeFormat = 0;
    bool ShowMatchSearch = true;
    // Check-in markers and amount-due underlines, from setting 1903.
    bool ShowMatchColors = true;

    // The stored values.
    QString FXServer;
    bool ShowMatches = true;
    bool ShowWeighIn = true;
    QString JudoPauseScreen2;
    QString JudoPauseScreen1;
    int JudoOpponentColor = 0;
    bool JudoShowDistrict = false;
    bool JudoShowMatNr = false;
    QString JudoPauseText;
    int JudoMatNr = 0;
    int JudoSound = 0;
    bool JudoShowCountry = false;
    bool JudoGoldenScore = true;
    bool WeightApprovedCheckbox = true;

protected:
    // The last part of the key; nothing sets it, so the values lie in the
    // application's own key.
    QString SportName;
    int FormWidth = 0;
    int FormHeight = 0;
    bool TussenTijd = false;
    int TussenTijdP = 0;
    int TussenTijdA = 0;

private:
    bool FChanged = false;
    QString FBmpDir;
};
