#pragma once
// The station's own icons, put at start into the main window's small
// (16 x 16) and large (32 x 32) image lists at the index numbers the
// window and its controls use, each drawn when it is first needed; every
// other index holds an empty picture.
// Highlight swatches and flags are added elsewhere.

class TImageList;

// The pictures used by number.
enum TStationImage : int {
    siCalculate = 0,
    siManual = 1,
    siTennis = 16,
    siBadminton = 17,
    siSquash = 18,
    siTableTennis = 19,
    siJudo = 26,
    siCourt = 32,
    siBadmintonCourt = 34,
    siSquashCourt = 36,
    siTable = 38,
    siMat = 45,
    siLocation = 49,
    siClub = 50,
    siOfficial = 51,
    siPayment = 54,
    siDraws = 57,
    siNextMatch = 66,
    // The first of seven busy-court overlays, one per kind of match
    // (TEvent::MatchTypeIconIndex 1 .. 7).
    siCourtBusy = 72,
    siDay = 83,
    siWarning = 85,
    siWeighInLarge = 89,
    siPrint = 98,
    siPrinted = 100,
    siNote = 104,
    siMoveUp = 105,
    siMoveDown = 106,
    // An event's state (EventStatusImageIndex), drawn in the large list
    // for the events tree and the match selection's events list.
    siEventNoDraws = 114,
    siEventPartialSchedule = 115,
    siEventNoSchedule = 116,
    siEventScheduled = 117,
    siEventNoRoster = 118,
    siEventFinished = 119,
    siEventNoPlayersInDraw = 120,
    siMatchProperties = 121,
    siShowDraw = 122,
    siClose = 123,
    siFreeCourt = 135,
    siMale = 172,
    siFemale = 173,
    siBreakClock = 184,
    siSearch = 189,
    siPhone = 191,
    siPlayerMatches = 198,
    siMobile = 216,
    siScoreSheet = 217,
    // A tournament message's state, for the host's status codes 0, 1, 2,
    // 3 and 100, in that order (the match dialog's message list).
    siMessageStatus0 = 240,
    siMessageStatus1 = 241,
    siMessageStatus2 = 242,
    siMessageStatus3 = 243,
    siMessageStatus100 = 244,
    siConnectionIdle = 264,
    siConnectionBusy = 265,
    siWeighIn = 277,
    siLeagueTree = 288,
};

// Number of pictures in each list once filled.
constexpr int StationSmallImageCount = 289;
constexpr int StationLargeImageCount = 121;

void FillStationImages(TImageList &small, TImageList &large);
