#pragma once
// TNavBar: the main window's navigation pane: one group of items, each a
// large picture over its caption, with a tag (the page it shows). A click
// on an item fires OnLinkClick with the item. Items are rebuilt by their
// owner (Clear, then Add); the pictures come from an image list the pane
// is handed and does not own.

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class TImageList;

struct TNavBarItem {
    QString Caption;
    int LargeImageIndex = -1;
    int Tag = 0;
};

class TNavBar : public QWidget {
public:
    explicit TNavBar(QWidget *AOwner = nullptr);

    // Height of one item: the picture, its caption and the gaps.
    static constexpr int ItemHeight = 64;

    void SetImages(const TImageList *images);
    void Clear();
    void Add(const TNavBarItem &item);
    int Count() const { return static_cast<int>(FItems.size()); }
    const TNavBarItem &Item(int index) const { return FItems[static_cast<size_t>(index)]; }
    // The item under a point of the pane, or -1.
    int ItemAt(const QPoint &point) const;
    // Where item index is painted.
    QRect ItemRect(int index) const;

    std::function<void(TNavBar *, const TNavBarItem &)> OnLinkClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    // Takes the press, so that the release comes here too.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    const TImageList *FImages = nullptr;
    std::vector<TNavBarItem> FItems;
    int FHot = -1;
};
