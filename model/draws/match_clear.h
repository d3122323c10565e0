#pragma once
// Clearing a match from its draw sheet, after the sheet's "Clear Match?":
// the one rule for what else follows a cleared match.

class TMatch;

// Clears a match (a line with a first source): its cache text is taken
// (TMatch::CacheUpdate), then its result when it has one, else its
// schedule (TMatch::Clear); the event of its draw updates its status; and,
// outside judo, the entries on its two source lines check their conflicts
// with messages, when the match has a planning number. A line without a
// first source is left as it is. Returns whether the match was cleared.
bool ClearDrawMatch(TMatch &AMatch);
