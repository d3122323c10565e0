/*
 * Joins the table control to the draw sheet's model and keeps both in step with the tournament.
 * Notifier signals end in a repaint, in the release of the records, or in a new binding after a
 * reset. UpdateCellInformation has the model fill a cell, lending it a function that measures
 * text, and then bounds the texts to be painted. Decoded pictures are kept by player, and the
 * cells' pointers to them are cleared whenever the store is emptied. Cursor changes show the
 * cursor block at once, or when the outermost update ends.
 */
#include "views/draws/dravo_draw.h"

#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/vocabulary/sheet_item_types.h"
#include "state/tournament_notifier.h"
#include "views/draws/data/sheet_cell_text.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

// Building font metrics for each cell would be wasteful, so both weights are kept together with
// the font they were made from, which tells when they are out of date.
struct TDravoDraw::TMeasure {
    QFont Font;
    QFontMetrics Normal, Bold;
    static QFont Weighted(QFont font, bool bold)
    {
        font.setBold(bold);
        return font;
    }
    explicit TMeasure(const QFont &font) : Font(font), Normal(Weighted(font, false)), Bold(Weighted(font, true)) {}
};

// The table is the first base and so is complete when TDrawSheet receives a reference to its data
// part. Changing the order of the bases would break this.
TDravoDraw::TDravoDraw(QWidget *parent) : TCustomDravoTable(parent), TDrawSheet(static_cast<TDravoTableData &>(*this))
{
    PlayerPicture = [this](const TPlayer *player) { return PictureOf(player); };
    BuildActionMenu();
    PopupMenu = FActionMenu;
}

TDravoDraw::~TDravoDraw()
{
    // Disconnected here because QObject would do it only in its own destructor, when the members
    // the handlers use are already gone.
    for (const QMetaObject::Connection &c : FConnections)
        QObject::disconnect(c);
}

void TDravoDraw::Follow(TTournamentNotifier &notifier)
{
    // The old connections go first; a second call for the same notifier would otherwise answer
    // each signal twice.
    for (const QMetaObject::Connection &c : FConnections)
        QObject::disconnect(c);
    FConnections.clear();
    FNotifier = &notifier;
    FConnections.append(
        QObject::connect(&notifier, &TTournamentNotifier::RecordSaved, this, [this](TRecordKind kind, void *record) {
            if (kind != TRecordKind::Match || !Draw)
                return;
            // The record comes as an untyped pointer, so the cast holds only after the kind has
            // been checked.
            const TMatch *m = static_cast<const TMatch *>(record);
            if (m && m->Draw() == Draw)
                Repaint();
        }));
    FConnections.append(
        QObject::connect(&notifier, &TTournamentNotifier::RecordDeleted, this, [this](TRecordKind kind, void *record) {
            if (kind == TRecordKind::Match) {
                ForgetMatch(static_cast<const TMatch *>(record));
                Repaint();
            } else if (kind == TRecordKind::Draw && record == Draw) {
                ReleaseAll();
                Repaint();
            }
        }));
    FConnections.append(QObject::connect(&notifier, &TTournamentNotifier::InvalidateDraw, this, [this](TDraw *draw) {
        if (draw && draw == Draw)
            Repaint();
    }));
    // No repaint is asked for here; that waits for TournamentReset, when the sheet is bound again.
    FConnections.append(
        QObject::connect(&notifier, &TTournamentNotifier::TournamentAboutToReset, this, [this] { ReleaseAll(); }));
    FConnections.append(QObject::connect(&notifier, &TTournamentNotifier::TournamentReset, this, [this] {
        // FNotifier turns null by itself when the notifier is destroyed; the sheet is then bound
        // to no tournament.
        Rebind(FNotifier ? FNotifier->Tournament() : nullptr);
        Repaint();
    }));
}

void TDravoDraw::LetGo()
{
    for (const QMetaObject::Connection &c : FConnections)
        QObject::disconnect(c);
    FConnections.clear();
    FNotifier = nullptr;
    ReleaseAll();
}

void TDravoDraw::ReleaseAll()
{
    ReleaseRecords();
    // The pictures are keyed by the player's address, which a later player may get again, so they
    // must not outlive the records.
    FPictures.clear();
    // Items may point into the pictures just freed.
    for (TDravoTableRow *row : DravoTableRows)
        for (TDravoTableCell *cell : row->DravoTableCells)
            for (TDravoTableCellItem *item : cell->Items)
                if (IsSheetPictureItem(item->ItemType))
                    item->Picture = nullptr;
}

void TDravoDraw::Repaint()
{
    // Counts requests, not paintings: Qt may join several updates into one paint event.
    ++FNotifiedRepaints;
    viewport()->update();
}

const QImage *TDravoDraw::PictureOf(const TPlayer *player)
{
    if (!player || player->Picture.IsEmpty())
        return nullptr;
    auto it = FPictures.find(player);
    if (it == FPictures.end()) {
        QImage image;
        image.loadFromData(player->Picture.Data,
                           player->Picture.Format.isEmpty() ? nullptr : player->Picture.Format.toLatin1().constData());
        // An image that could not be decoded is stored as well, as a null image, so its data is
        // not decoded again at each painting.
        it = FPictures.insert(player, image);
    }
    return it->isNull() ? nullptr : &it.value();
}

void TDravoDraw::UpdateCellInformation(TDravoTableCell *cell, QPainter *canvas)
{
    if (!canvas) {
        FillCellInformation(cell, {});
        return;
    }
    const QFont &font = canvas->font();
    if (!FMeasure || FMeasure->Font != font)
        FMeasure = std::make_unique<TMeasure>(font);
    const QFontMetrics &normalMetrics = FMeasure->Normal, &boldMetrics = FMeasure->Bold;
    // A name is measured no further than the cell can show: past that it
    // does not fit whatever follows.
    const int width = cell->StoredWidth();
    const int limit = SheetCellTextLimit(width);
    FillCellInformation(cell, [&normalMetrics, &boldMetrics, limit, width](const QString &text, bool isBold) {
        const QFontMetrics &metrics = isBold ? boldMetrics : normalMetrics;
        // Returning at least the cell's width is enough to say "does not fit". With a width of
        // 100, a long text whose first part measures 80 is reported as 100.
        if (text.size() > limit)
            return std::max(metrics.horizontalAdvance(text.left(limit)), width);
        return metrics.horizontalAdvance(text);
    });
    // What the cell paints: bounded, with its breaks and control
    // characters as marks.
    for (TDravoTableCellItem *item : cell->Items)
        if (!item->Text.isEmpty())
            item->Text = SheetCellText(item->Text, width, item->MultiLine);
}

void TDravoDraw::SetRow(int value)
{
    TCustomDravoTable::SetRow(value);
    // While an update is open the block is left alone; EndUpdate shows it once for all the moves
    // made in between.
    if (UpdateCount() == 0)
        ShowCursorBlock();
}

void TDravoDraw::SetCol(int value)
{
    TCustomDravoTable::SetCol(value);
    if (UpdateCount() == 0)
        ShowCursorBlock();
}

void TDravoDraw::EndUpdate()
{
    TCustomDravoTable::EndUpdate();
    // In nested updates only the outermost end brings the count back to 0 and shows the block.
    if (UpdateCount() == 0)
        ShowCursorBlock();
}
