/*
 * Names the integers a stage entry's status can hold; EntryStatusCode and EntryStatusName turn the
 * same integers into words, so a new status needs its texts there as well. The codes are stored in
 * the model, so renumbering one changes what an existing entry means.
 */
#pragma once
// Status codes of an entry in a stage (TStageEntry::Status): how the
// entry came into the stage's list, or why it left it.

constexpr int EntryStatusNone = 0;
constexpr int EntryStatusWildCard = 1;
constexpr int EntryStatusLuckyLoser = 2;
constexpr int EntryStatusQualifier = 3;
constexpr int EntryStatusDirectAcceptance = 4;
constexpr int EntryStatusQualifyingAcceptance = 5;
constexpr int EntryStatusToMainDraw = 6;
constexpr int EntryStatusDisqualified = 7;
constexpr int EntryStatusJuniorReserved = 8;
constexpr int EntryStatusIR = 9; // short code "IR", no long name
constexpr int EntryStatusJuniorRegionalReserved = 10;
// The numbers 11 to 20 have no name here; the second run goes from 21 to 33.
constexpr int EntryStatusProtectedRanking = 21;
constexpr int EntryStatusSpecialRanking = 22;
constexpr int EntryStatusSpecialExempt = 23;
constexpr int EntryStatusJuniorExempt = 24;
constexpr int EntryStatusAlternate = 25;
constexpr int EntryStatusToAlternateList = 26;
// Distinct from EntryStatusWithdrawn (109): a test for one does not match the other.
constexpr int EntryStatusWithdrew = 27;
constexpr int EntryStatusMedical = 28;
constexpr int EntryStatusToQualifyingList = 29;
constexpr int EntryStatusUnder16Exempt = 30;
constexpr int EntryStatusHostCountryPlace = 31;
constexpr int EntryStatusUniversalityPlace = 32;
constexpr int EntryStatusFeedUp = 33;
// The third run, 104 to 111, follows a gap from 34 to 103.
constexpr int EntryStatusPromotedToMainDraw = 104;
constexpr int EntryStatusSubstitution = 105;
constexpr int EntryStatusPromotedFromReserves = 106;
constexpr int EntryStatusPromotedFromQualifying = 107;
constexpr int EntryStatusDidNotShow = 108;
constexpr int EntryStatusWithdrawn = 109;
constexpr int EntryStatusForcedWithdrawal = 110;
constexpr int EntryStatusSeedWithdrawalMove = 111;
