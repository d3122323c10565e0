#pragma once
// TScoreboardPainter: the judo scoreboard (or the pause screen) of a judo
// match painted onto any QPainter at any size, every position and font
// size a proportion of that size, so that the same painter serves the
// operator's small preview and a large public screen.
//
// Each window that shows the board keeps a painter of its own (the
// operator window for its preview, TMonitorOutput for the second monitor):
// it holds what it keeps between paints, the flags read from the picture
// archive, the texts it drew and the decoded pause picture
// (scoreboard_pictures.h). The judo match holds the contest; the painter
// reads it and the settings it gives (TJudoMatch::Settings).

#include "judo/contest/judo_match.h"

#include <functional>
#include <memory>

class QFont;
class QPainter;
class QRect;
class QString;
class TFlagCache;
class TPausePicture;
class TTextCache;

class TScoreboardPainter {
public:
    TScoreboardPainter();
    ~TScoreboardPainter();
    TScoreboardPainter(const TScoreboardPainter &) = delete;
    TScoreboardPainter &operator=(const TScoreboardPainter &) = delete;

    // The whole scoreboard, or the pause screen, on Width x Height pixels
    // from the canvas origin, on the public display (IsPreview false) or in
    // the preview: the judo match decides what the board shows
    // (EvaluateBoardDisplay, which may halt its clocks), then PaintDisplay
    // paints it. Nothing for an empty size. The canvas's font face is used;
    // only its size, style and colour change.
    void Paint(QPainter &ACanvas, TJudoMatch &AMatch, int Width, int Height, bool IsPreview);
    // Paints what was decided, reading the match only.
    void PaintDisplay(QPainter &ACanvas, const TJudoMatch &AMatch, const TJudoMatch::TBoardDisplay &ADisplay, int Width,
                      int Height);
    // The country's flag, from the cache or the picture archive, stretched
    // into the rectangle with a dark frame; nothing for an empty code or a
    // country without a flag, and nothing on any failure.
    void DrawFlag(QPainter &ACanvas, const QRect &ARect, const QString &ACode);
    // The flags read so far, by country code.
    const TFlagCache &Flags() const { return *FFlags; }

    // Called with every text as it is drawn: its box, the font, the
    // alignment flags and the text as shown (after shrinking and cutting).
    // Empty: nothing is told.
    std::function<void(const QRect &ABox, const QFont &AFont, int AFlags, const QString &AText)> OnDrawText;

private:
    void PaintPauseScreen(QPainter &ACanvas, const TJudoMatch &AMatch, int Width, int Height,
                          const TJudoSettings &ASettings);
    void PaintBoard(QPainter &ACanvas, const TJudoMatch &AMatch, const TJudoMatch::TBoardDisplay &ADisplay, int Width,
                    int Height);
    void PaintSide(QPainter &ACanvas, const TJudoMatch &AMatch, const TJudoMatch::TScoreDisplay &AShown, int side,
                   int Width, int Height);
    void PaintMatNr(QPainter &ACanvas, int Width, int Height, const TJudoSettings &ASettings);

    std::unique_ptr<TFlagCache> FFlags;
    std::unique_ptr<TPausePicture> FPausePicture;
    std::unique_ptr<TTextCache> FTexts;
};
