#pragma once
// The caption of a draw sheet's tab in a tab widget, shared by the draws
// page and the round-robin results window.

#include <QString>

class QTabWidget;
class TDravoDraw;

// The sheet's tab name with every "&" doubled; a name wider than the tab
// widget ends in an ellipsis within its width, and only that much of it is
// ever measured.
QString DrawTabCaption(const TDravoDraw &ASheet, const QTabWidget &ATabs);
