#pragma once
// Words for the integer codes stored in the model, and the texts of its
// decimal values (points, ratings, weights). A code without a word gives
// an empty text. Words are translatable (context "CodeTexts") and looked
// up at the time of the call.
//
// Texts that depend on the tournament's organisation code take it as an
// argument; callers pass the current tournament's Organization.

class QString;

QString MatchTypeAbbreviation(int code);      // match type of an event: "MS", "XD" ...
QString EventKindName(int code);              // "<None>", "Singles", "Doubles"
QString GenderName(int code);                 // event gender: "Men", "Any Gender" ...
QString GenderAbbreviation(int code);         // player gender: "M", "F"
QString EntryMethodName(int code);            // "Manual", "Internet"
QString ParaClassStatusCode(int code);        // "N", "R", "C"
QString DrawTypeName(int code);               // draw composition of a draw format item
QString ConsolationTypeName(int code);        // consolation kind 1..7
QString WithdrawalTypeName(int code);         // "Withdrawal", "Retirement"
QString WithdrawalTypeAbbreviation(int code); // "W/D", "Ret."
QString PenaltyName(int code);                // code-violation penalty
QString CodeViolationReasonCode(int code);    // code-violation reason: "Del", "LWB" ...
QString ScoreStatusName(int code);            // score status 1..21 of a match
QString EntryStatusCode(int code);            // stage-entry status, short: "WC", "LL" ...
QString EntryStatusName(int code);            // stage-entry status, long: "Wild Card" ...
QString SignedInStatusName(int code);         // signed-in status of an entry
// Accept type of an entry; 3 is "Alt" for the organisations 83, 102 and
// 126, "Res" for the others.
QString AcceptTypeCode(int code, int organization);
QString GradeName(int code); // grade of a tournament information record
// The note of an order of play; "%s" in the text stands for a time that
// the caller fills in.
QString OrderOfPlayNoteText(int code);

// Fixed-point text with at most `precision` significant digits and
// `digits` decimals (decimals beyond the precision are zeros), the
// locale's decimal separator and halves rounded to even; scientific form
// when the whole part has more digits than the precision. Empty for
// infinities and NaN.
QString FormatFloatFixed(double value, int precision, int digits);

// Each gives an empty text for a value of exactly 0.
QString FormatPoints(double value, int organization); // 2 decimals, 4 for organisation 69
QString FormatOneDecimal(double value);               // weights
QString FormatWTN(double value);
QString FormatUTR(double value);
// Organisation 17: below 11 one decimal, from 11 on the grade ("G1*",
// "O2", "R4" ...) of the value in tenths. Others: 4 decimals (2 for 89).
QString FormatRating(double value, int organization);
// The rank of an LTA rating (1.1 -> 1 ... 13.4 -> 34), 0 for values that
// are no LTA rating.
int LTARatingIndex(double value);
