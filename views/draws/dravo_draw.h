#pragma once
// TDravoDraw: the draw sheet window, one sheet of one draw on the table
// control. The sheet's rules (binding, cell contents, extra columns,
// titles, cursor moves along the draw's lines) are TDrawSheet's
// (views/draws/data/draw_sheet.h); this class answers the table's hooks
// with them, measures texts with the painter's font so that the model can
// shorten names to fit, decodes the players' pictures and follows the
// tournament notifier: it repaints when a match of its draw was saved or
// its draw asked to be painted again, lets go of every record before the
// tournament is cleared and binds again to the draw of its ID afterwards.
//
// The actions (draw_sheet_actions.cpp) work on the line under the cursor
// (SelectedMatch): the keys, a double click and the sheet's pop-up menu
// choose them; the model does the work and saves what changes, so the
// save hooks send it. The match dialog is the station's: TMatch::
// Properties asks for it through the tournament's event, which the
// station answers. The page header (draw_sheet_header.cpp) is painted in
// one of three forms by HeaderType.

#include "views/draws/data/draw_sheet.h"
#include "views/table/dravo_table.h"

#include <QHash>
#include <QImage>
#include <QPointer>

#include <memory>

class QMenu;
class TTournamentNotifier;

class TDravoDraw : public TCustomDravoTable, public TDrawSheet {
public:
    explicit TDravoDraw(QWidget *parent = nullptr);
    ~TDravoDraw() override;

    // Connects the sheet to the notifier's signals (once; a second call
    // follows the new notifier instead). The notifier outlives the sheet or
    // the connection ends with it.
    void Follow(TTournamentNotifier &notifier);
    // Stops following the notifier and lets go of every record: a sheet
    // on its way out, freed later, shows nothing and binds to nothing.
    void LetGo();
    // Repaints of the sheet asked for by the notifier so far.
    int NotifiedRepaints() const { return FNotifiedRepaints; }

    void UpdateCellInformation(TDravoTableCell *cell, QPainter *canvas) override;
    bool IsCellSelected(const TDravoTableCell *cell) const override { return IsLineSelected(cell); }
    bool CanSelectCell(TDravoTableCell *cell) override
    {
        return MayTakeCursor(cell) && TCustomDravoTable::CanSelectCell(cell);
    }
    void DoUp() override { MoveUp(); }
    void DoDown() override { MoveDown(); }
    void DoLeft() override { MoveLeft(); }
    void DoRight() override { MoveRight(); }
    QPoint GetHomePos() const override { return HomePos; }
    QPoint GetEndPos() const override { return EndPos; }
    void SetRow(int value) override;
    void SetCol(int value) override;
    void EndUpdate() override;

    // ---- actions on the line under the cursor (draw_sheet_actions.cpp) ----
    // Each needs a line: without one it shows "no match" (DrawEnter and
    // ForwardByes stay silent). A condition that fails does nothing.
    void MatchProperties();
    void PlanMatch();
    void ShowMatch();
    void ShowOOPMatch();
    void SelectEntry();
    void SelectConsolationEntry();
    void InsertFirstMatchConsolationEntry();
    void ReplacePartner();
    void EntryProperties();
    void StageEntryProperties();
    void Switch12();
    void ShowDebugInfo();
    void ForwardByes();
    // Clears the result or the schedule of a match (after "Clear Match?"),
    // removes the entry or link of an entry line (DeleteEntry), or hides a
    // bye; outside judo the conflict check follows a cleared match.
    void ClearMatch();
    // Removes the line's entry or link after the removal question.
    void DeleteEntry();
    // An empty line: the entry selection of the sheet's part; else the
    // match dialog.
    void DrawEnter();
    // Told of a removal the operator confirmed, just before the line is
    // cleared (the line still holds its entry or link): where the removal
    // record for the tournament log is made. Unset: no record.
    std::function<void(TDravoDraw *Sender, TMatch *ALine)> OnRemoveFromDraw;
    // The sheet's pop-up menu of the actions (owned by the sheet; PopupMenu
    // points to it until its owner sets another). It offers only the
    // commands that something answers here: a request of the model's
    // (plan, order of play, entry selection, entry dialogs, partner) only
    // while the tournament has a handler for it, "Switch Players" only
    // where a changed entry reaches the host, "Debug Info" only with
    // ShowDebugCommands. Each time it opens, its entries are enabled by
    // the line under the cursor. Its owner may add entries of its own.
    QMenu *ActionMenu() const { return FActionMenu; }
    // Whether the menu offers the action of that name now (its handler is
    // there), and whether it applies to the line under the cursor.
    bool OffersAction(const QString &AName) const;
    bool ActionApplies(const QString &AName) const;
    // Shows and enables the menu's entries as OffersAction and
    // ActionApplies say (done each time the menu opens).
    void UpdateActionMenu();
    // "Debug Info" in the menu (the program runs with its debug setting).
    bool ShowDebugCommands = false;

    // ---- zoom ----
    // Zoom In and Zoom Out by 10, and back to 100 (as the keys + and -,
    // 0, and Ctrl with the wheel do).
    void ZoomIn();
    void ZoomOut();
    void ZoomReset();
    // After the zoom changed, with the new value.
    std::function<void(TDravoDraw *Sender, int AZoom)> OnZoomChanged;
    // Ctrl+Alt+Shift+Z: the sheet's XSL output asked for; unset, the key
    // does nothing.
    std::function<void(TDravoDraw *Sender)> OnExportXSL;

    // ---- the page header (draw_sheet_header.cpp) ----
    // Nothing without a draw; HeaderType 1 the federation form, 2 the
    // ranking form, any other value the standard header.
    void PaintHeaderToCanvas(QPainter &ACanvas, int Xoffset, int Yoffset, int AWidth, int AHeight) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void BuildActionMenu();
    void ZoomTo(int AZoom);
    // After the zoom changed: the menu's zoom steps and OnZoomChanged.
    void ZoomChanged();
    // The request the action makes of the program, answered here.
    bool Answered(const QString &AName) const;
    // The real match of the line: the line itself, or its mirrored pool
    // cell; null when neither is a match.
    static TMatch *MatchOfLine(TMatch *ALine);
    // The line under the cursor, or null after "no match".
    TMatch *LineOrMessage() const;
    void PaintStandardHeader(QPainter &ACanvas, int X, int Y, int W, int H);
    void PaintFederationHeader(QPainter &ACanvas, int X, int Y, int W);
    void PaintRankingHeader(QPainter &ACanvas, int X, int Y, int W);

    void Repaint();
    const QImage *PictureOf(const TPlayer *player);
    void ReleaseAll();

    // The painter's font, regular and bold, as the names are measured
    // with; made again when the painter's font changes.
    struct TMeasure;
    std::unique_ptr<TMeasure> FMeasure;
    QPointer<TTournamentNotifier> FNotifier;
    QList<QMetaObject::Connection> FConnections;
    // Decoded player pictures by player; emptied with the records.
    QHash<const TPlayer *, QImage> FPictures;
    int FNotifiedRepaints = 0;
    QMenu *FActionMenu = nullptr;
};
