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

#include "views/draws/data/draw_sheet.h"
#include "views/table/dravo_table.h"

#include <QHash>
#include <QImage>
#include <QPointer>

class TTournamentNotifier;

class TDravoDraw : public TCustomDravoTable, public TDrawSheet {
public:
    explicit TDravoDraw(QWidget *parent = nullptr);
    ~TDravoDraw() override;

    // Connects the sheet to the notifier's signals (once; a second call
    // follows the new notifier instead). The notifier outlives the sheet or
    // the connection ends with it.
    void Follow(TTournamentNotifier &notifier);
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

private:
    void Repaint();
    const QImage *PictureOf(const TPlayer *player);
    void ReleaseAll();

    QPointer<TTournamentNotifier> FNotifier;
    QList<QMetaObject::Connection> FConnections;
    // Decoded player pictures by player; emptied with the records.
    QHash<const TPlayer *, QImage> FPictures;
    int FNotifiedRepaints = 0;
};
