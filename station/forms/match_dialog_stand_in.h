#pragma once
// The stand-in for the match dialog: until the match dialog exists,
// opening a match shows this small window with the match's draw, round,
// number, sides, time and court, and a "Close" button.

class QWidget;
class TMatch;

// The stand-in's caption.
constexpr const char *MatchDialogStandInTitle = "Match (stand-in for the match dialog)";

void ShowMatchDialogStandIn(QWidget *AOwner, const TMatch &AMatch);
