#pragma once
// TCutTextTipDelegate: an item delegate that paints a list's cells as Qt's
// own does and, over a cell whose text the style cuts (ending it in "…"),
// shows the whole text as the tool tip; a cell whose model gives a tool
// tip of its own keeps that one.

#include <QStyledItemDelegate>

class QAbstractItemView;

class TCutTextTipDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The width a cell of the index (of its column: the index may be
    // invalid) needs in the view's style to show AText whole, its margins
    // included; the view's grid line is not.
    int TextCellWidth(const QAbstractItemView &AView, const QModelIndex &AIndex, const QString &AText) const;
    // The cell's whole text when the view's style shows it cut at the
    // cell's width; else empty.
    QString CutText(const QAbstractItemView &AView, const QModelIndex &AIndex) const;

    bool helpEvent(QHelpEvent *AEvent, QAbstractItemView *AView, const QStyleOptionViewItem &AOption,
                   const QModelIndex &AIndex) override;
};
