/*
 * Holds the values that scoring, scheduling, display and ranking code read from a tournament, each
 * group with its start values. Writing a field only stores it: nothing here checks a range or
 * tells anyone of the change. The one piece of logic is a small set that keeps one bit per
 * tournament state, so several states can hold at once. The remaining fields are independent of
 * each other, so setting one does not adjust another.
 */
#pragma once
// TTournamentSettings: the tournament's settings as the host sends them
// (points, fees, display switches, scheduling limits, ...). A public base
// of TTournament, so t->PointsMatchWon reads as a field of the tournament.
// Settings whose change does something (fires an event, re-sorts a list)
// are methods of TTournament itself.

#include "common/currency.h"
#include "common/datetime.h"
#include "model/base/picture_data.h"

#include <QString>
#include <bitset>
#include <cstdint>

// The values serve as bit positions in TTournamentStates, so they must stay within 0 to 7 to fit
// its single byte.
enum TTournamentState : unsigned char { tsClosed = 0, tsOpen = 1, tsLoading = 2 };

// A set of TTournamentState.
class TTournamentStates {
public:
    // Moves the state's bit to the lowest place and tests it. With FBits 5 (binary 101), tsOpen
    // gives 2 & 1 = 0, and tsLoading gives 1.
    bool Contains(TTournamentState s) const { return (FBits >> s) & 1u; }
    // tsLoading sets 1 << 2 = 4. The cast is there because the operators work in int. Including a
    // state twice changes nothing.
    void Include(TTournamentState s) { FBits = static_cast<unsigned char>(FBits | (1u << s)); }
    // Clears just the one bit: 5 without tsLoading is 5 & ~4 = 1. A state that is not in the set
    // leaves it unchanged.
    void Exclude(TTournamentState s) { FBits = static_cast<unsigned char>(FBits & ~(1u << s)); }
    // An empty set is not the same as closed: tsClosed has the value 0, but its bit is 1.
    bool IsEmpty() const { return FBits == 0; }

private:
    // Starts with no state at all, not even tsClosed.
    unsigned char FBits = 0;
};

enum TTournamentType : int { ttRacquet = 0, ttRacquetLeague = 1, ttTeamSport = 2 };

using TPointsType = short;
using TEntryStatusSet = std::bitset<256>;

// The numbers, switches and dates have their start values here, so a new tournament reads defined
// values before the host's settings arrive.
class TTournamentSettings {
public:
    // ---- plain fields ----
    // How the tournament's dates and times are shown (FormatDisplayDate,
    // FormatDisplayTime in model/base/date_texts.h).
    uint8_t DateDisplayStyle = 0;
    uint8_t TimeDisplayStyle = 0;
    // The sport's words for a court: capitalised singular, lower-case
    // singular, capitalised plural, lower-case plural ("Court", "Table",
    // "Mat").
    QString CourtWords[4];
    int NumSets = 5;
    int DefaultScore = 0;
    // One bit for each entry status from 0 to 255, none of them set at first. The bitset's test()
    // throws for a higher number, while its index operator does not check.
    TEntryStatusSet MainStatus;
    TEntryStatusSet QualStatus;
    QString ClubName;
    QString PointsName;

    // ---- settings ----
    TTournamentStates State;
    // Separate from State: opening or closing through State does not change this flag.
    bool Active = false;
    int PointsMatchWon = 3, PointsMatchLost = 0, PointsMatchDraw = 1;
    bool NoLoserPointsWalkover = false;
    int BonusPointsWon = 0, BonusPointsDraw = 0, BonusPointsLost = 0;
    int BonusPointsRubbersWon = 0, BonusPointsRubbersDraw = 0, BonusPointsRubbersLost = 0;
    int ShootoutBonus = 0;
    bool EnableBonusMatchSelection = false;
    int PointsBonusSubMatchWon = 0, PointsBonusSubMatchDraw = 0, PointsBonusSubMatchLost = 0;
    int PointsSetWon1 = 2, PointsSetWon2 = 2, PointsSetWon3 = 2;
    int PointsSetLost1 = 0, PointsSetLost2 = 0, PointsSetLost3 = 0;
    int PointsSetDraw = 1;
    // These steps are single numbered fields, not an array, so code that goes through them has to
    // name each one, and an added step means a change there too.
    int MatchPointsDifferenceWon1 = 0, MatchPointsDifferenceWon2 = 0, MatchPointsDifferenceWon3 = 0,
        MatchPointsDifferenceWon4 = 0, MatchPointsDifferenceWon5 = 0, MatchPointsDifferenceWon6 = 0,
        MatchPointsDifferenceWon7 = 0, MatchPointsDifferenceWon8 = 0;
    int MatchPointsDifferenceDraw = 0;
    int MatchPointsDifferenceLost1 = 0, MatchPointsDifferenceLost2 = 0, MatchPointsDifferenceLost3 = 0,
        MatchPointsDifferenceLost4 = 0, MatchPointsDifferenceLost5 = 0, MatchPointsDifferenceLost6 = 0,
        MatchPointsDifferenceLost7 = 0, MatchPointsDifferenceLost8 = 0;
    int SetsDifferenceWon1 = 0, SetsDifferenceWon2 = 0, SetsDifferenceWon3 = 0;
    int SetsDifferenceDraw = 0;
    int SetsDifferenceLost1 = 0, SetsDifferenceLost2 = 0, SetsDifferenceLost3 = 0;
    // A sub-match starts with 2, 1 and 0 for won, drawn and lost, whereas a whole match starts
    // with 3, 1 and 0.
    int PointsSubMatchWon = 2, PointsSubMatchLost = 0, PointsSubMatchDraw = 1;
    // A short, so values outside -32768 to 32767 do not fit when assigned from an int.
    TPointsType PointsType = 0, SubPointsType = 0;
    int FeeType = 0, FeeCalculation = 0;
    Currency Fee1, Fee2, Fee3;
    int JudoCalculationType = 0, JudoCalculationWithDrawals = 0;
    // Contest time in minutes of a judo match whose event has no league
    // with a contest time.
    int DefaultContestTime = 4;
    bool AutoUploadResults = false;
    int AverageRating = 0;
    unsigned char Sport = 0;
    int Organization = 0;
    QString OrganizationName;
    // An int, not a TTournamentType, so it can hold a number outside the three named types; code
    // that switches on it needs a default case.
    int TournamentType = ttRacquet;
    int EntryCategory = 0, TournamentSeason = 0, TournamentYear = 0;
    int PlayerNameFormat = 0, LastNameFormat = 0, FirstNameFormat = 0;
    // These display switches all start false and stay off until they are set.
    bool Show0_0 = false, ShowMatchNrsInDraws = false, ShowDurationInDraws = false, ShowRoundRobinRounds = false,
         ShowCourtInDraws = false, ShowLocationInDraws = false, ShowSeedsBold = false, ShowOfficials = false,
         ShowPlayerOrder = false, ShowReportMemberID = false, ShowByeNrs = false;
    bool RememberMaxMatches = false;
    int MaxMatchesPerDay = 0, MaxMatchesPerEventPerDay = 0, EventMaxMatchesPeriod = 0, MaxSinglesPerDay = 0;
    bool CheckNextMatchScheduled = false;
    int ScheduleMatchDuration = 0;
    int OOPExtra = 1;
    bool OfficialNeutrality = false;
    int CourtAvailability = 0;
    int CheckInType = 0;
    bool ShowFirstCheckIn = false, CheckNextMatchWarned = false, CheckSwapMatches = false;
    QString Category, Location, City, Country;
    TDateTime WeekOf = 0;
    QString Logo;
    int Region = 0;
    // Held by value, so the picture lives exactly as long as the settings object.
    TPictureData LogoPicture;
    QString DrawBanner, DrawNationalLogo, TournamentWebsite;
    TPictureData ITFRegionLogo;
    int PlayerBreakTime = 30;
    TDateTime PreviousWeekDate = 0, PublishedUntil = 0;
    int ScoreSheetInfo = 0;
    QString Website, ReportAppTitle, PictureDir;
    // Level, rating and ranking follow one pattern at the start: the doubles switch is on and the
    // mixed switch is off.
    bool UseDoublesLevel = true, UseMixedLevel = false;
    bool UseDoublesRating = true, UseMixedRating = false, RatingLowToHigh = false;
    bool UseDoublesRanking = true, UseMixedRanking = false, UseGenderLessRanking = false;
    bool UseJuniorRanking = false, UseJuniorDoublesRanking = false, UseSeniorRanking = false,
         UseSeniorDoublesRanking = false, UseSeniorMixedRanking = false, UseMixedPoints = false;
    bool UseBackNr = false, ShowForeignID = false;
    int PlayersPerCoach = 5, MaxCoaches = 5;
    int MaxTVScheduledMatches = 0, MaxTVFinishedMatches = 0, TVDisplayDays = 0;
    TDateTime TVScheduledTime1 = 0, TVScheduledTime2 = 0, TVFinishedTime1 = 0, TVFinishedTime2 = 0;
    int StatusUpdate1 = 0, StatusUpdate2 = 0;
};
