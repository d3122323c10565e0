#pragma once
// Which empty lines are byes for good: the rule bye forwarding follows, so
// that only a line that can receive no entry any more lets its opponent
// through.

class TDraw;
class TMatch;

// An empty consolation line of a repechage of the semi-finalists' victims
// that is still to be linked to its entry: a victim's line while its
// semi-finalist is not known, a semi-final loser's line before the
// re-linking gave it its sources.
bool AwaitsRepechageEntry(const TDraw &ADraw, const TMatch &ALine);

// A bye that is final, a line that can receive no entry any more: one
// that can never deliver an entry (TMatch::HasBye) and is no empty line
// still waiting for the entry a result will give it
// (AwaitsRepechageEntry), or a loser's line left empty by its decided
// match.
bool IsFinalBye(const TMatch &ALine);
