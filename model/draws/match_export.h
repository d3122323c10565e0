#pragma once
// The rubbers' block of the match element. Each rubber's element, press
// line and cell lines are TSubMatch::AsXML, AsPress and GetPlayerOnLine.

#include <QString>

class TSubMatchList;

// "  <SUBMATCHES>", each rubber's element in list order, "  </SUBMATCHES>",
// each with CR LF; nothing for a match without rubbers.
void AppendSubMatchesXML(const TSubMatchList &rubbers, QString &xml);
