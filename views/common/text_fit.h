#pragma once
// Forms laid out at fixed pixel positions were drawn for a font that many
// systems do not have; with a wider one their captions would be cut. The
// widths here come from the font's metrics instead.
//
// TextWidthNeeded: the width a label, button or check box needs to show
// its whole caption in its own font (0 for other widgets and for labels
// that wrap or show rich text).
// FitTextsToFont: every such widget of the form placed by hand (not by a
// layout) that is narrower grows to that width: a right-aligned label to
// the left, a centred one and a push button on both sides, the others to
// the right, never past the form's left edge; the form grows when a widget
// would stand past its right edge.
// FitHeaderCaptions: the same for a list's column captions.

class QHeaderView;
class QWidget;

int TextWidthNeeded(const QWidget *AWidget);
void FitTextsToFont(QWidget *AForm);
// Widens each section of the header narrower than its caption with the
// style's margins.
void FitHeaderCaptions(QHeaderView *AHeader);
