#pragma once
// The rubbers' parts of the match exports: the SUBMATCHES block of the
// match element, each rubber's element and its press line.

#include <QString>

class TPlayer;
class TSubMatch;
class TSubMatchList;

// "  <SUBMATCHES>", each rubber's element in list order, "  </SUBMATCHES>",
// each with CR LF; nothing for a match without rubbers.
void AppendSubMatchesXML(const TSubMatchList &rubbers, QString &xml);
// One rubber's element appended to the text: its ID, type name, doubles
// flag, court, the players of both sides (in the team match's home and
// away order), the result and up to five sets.
void AppendSubMatchXML(const TSubMatch &rubber, QString &xml);
// "MD: A / B - C / D 6-4 6-3 " (singles: one name a side).
QString SubMatchPress(const TSubMatch &rubber, int nameFormat);
// The player shown on a cell line (1..4) of the rubber, as for the match.
TPlayer *SubMatchPlayerOnLine(const TSubMatch &rubber, int lineNr);
