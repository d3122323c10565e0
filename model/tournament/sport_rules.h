#pragma once
// What the program knows of each sport, in one entry per sport found by
// its code (TTournamentSettings::Sport): the tournament's defaults
// (InitSport), the words of its courts and officials, how a set is valid
// and how a typed score is completed, and which score sheet it has. The
// dialogs, windows, lists and reports ask the entry; none keeps a table of
// its own. A sport without an entry gets the entry of "any other sport".

class TScoringFormat;
class TTournament;

// How a finished set of the sport looks (IsValidSetScore).
enum class TSetValidity { Any, Tennis, Squash, Badminton, TableTennis, Volleyball, Judo };

// How the score box fills in the opposing score of a set (AutoCompleteScore).
// WinningScore: the set's winning score when the other side is still empty.
enum class TScoreCompletion { WinningScore, Tennis, Squash, Badminton, TableTennis, Volleyball, None };

// The score sheet layout of the sport; None: the sport has no score sheet.
enum class TScoreSheetLayout { None, Tennis, Squash, Badminton, TableTennis, Volleyball };

// Each member's initial value is what a sport without a rule of its own
// has; an entry names only where its sport differs.
struct TSportRules {
    int Sport = -1; // -1: the entry of every sport without one of its own

    // The tournament's defaults (TTournament::InitSport). Without them the
    // sport is "not initialized".
    bool HasDefaults = false;
    const char *PointsName = nullptr; // null: the tournament's word stays
    int NumSets = 0;
    int DefaultScore = 0;
    bool Show0_0 = false;

    // Court, court, Courts, courts.
    const char *CourtWords[4] = {"Court", "court", "Courts", "courts"};
    // The officials: the report columns name both; the match lists show the
    // second one's column under its short caption (null: no column); the
    // match dialog and the match list report offer the second one, the
    // dialog under its label (null: the dialog's own "Service Judge").
    const char *FirstOfficialColumn = "Umpire";
    const char *SecondOfficialColumn = "Service Judge";
    const char *SecondOfficialListCaption = nullptr;
    const char *SecondOfficialLabel = nullptr;
    bool HasSecondOfficial = false;
    // The match list report offers the matches' ID field.
    bool OffersIdField = false;
    bool HasShuttles = false;
    // The match dialog's score box has a tie-break row.
    bool TieBreakRowInDialog = false;
    // The sides are single players in white and red (the lists say
    // "Player", the score box colours them, the dialog's statuses are the
    // sport's own).
    bool SidesArePlayers = false;

    TSetValidity Validity = TSetValidity::Any;
    TScoreCompletion Completion = TScoreCompletion::WinningScore;
    // A walkover or retirement is completed into a full score for the
    // statistics (CompleteSetScores).
    bool CompletesDecidedScores = false;

    TScoreSheetLayout ScoreSheet = TScoreSheetLayout::None;
    bool PortraitScoreSheet = false;
    // The sport's name in "There is no score sheet for %1."; null: "sport N".
    const char *NameWithoutScoreSheet = nullptr;
    // The match card adds a "Result" column after the sets.
    bool ResultColumnOnCard = false;
};

// The entry of a sport; never null.
const TSportRules &SportRules(int sport);
// Every sport's entry, the "any other sport" entry last.
const TSportRules *SportRulesBegin();
const TSportRules *SportRulesEnd();

// The number of sets a match is played over: the scoring format's, else
// the tournament's, else 0. The score box, the score sheet, the match sign
// and the score rules follow it, each within its own bounds.
int SetCountOf(const TScoringFormat *format, const TTournament *tournament);
// The set columns of a match card: the format's sets, at least one; one
// column without a format. The card does not ask the tournament.
int CardSetColumns(const TScoringFormat *format);
