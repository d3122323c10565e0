#pragma once
// TDravoComboBoxEx: the program's drop-down list of items with a caption,
// a picture of an image list and an object. The edit part cannot be typed
// into; instead a type-ahead search selects the first item whose caption
// begins with the letters typed quickly one after the other (a pause of
// more than a second starts a new search; Backspace shortens it), without
// regard to the case of A to Z. With Sorted the items stand in caption
// order, otherwise in the order they were added.
//
// ComboSelectedObject reads the selected item's object.

#include <QComboBox>
#include <QString>

#include <cstdint>
#include <functional>

class TImageList;

class TDravoComboBoxEx : public QComboBox {
public:
    explicit TDravoComboBoxEx(QWidget *AOwner = nullptr);
    ~TDravoComboBoxEx() override;

    bool Sorted() const { return FSorted; }
    // Sorts the items once when switched on.
    void SetSorted(bool value);

    // The pictures of the items; not owned.
    void SetImages(const TImageList *images);
    // Adds an item (at its caption's place when sorted and not updating)
    // and returns its index.
    int AddItem(const QString &caption, int imageIndex = -1, void *object = nullptr);
    void *ItemObject(int index) const;
    // Many items at once: they are added at the end, and the list hears of
    // them (and is sorted) at EndUpdate. The items are one array; the list
    // makes a picture only for the items it shows.
    void BeginUpdate();
    void EndUpdate();

    // The search typed so far.
    const QString &SearchString() const { return FSearchString; }
    // The clock of the search, in milliseconds (tests step their own);
    // empty: the time since the program started.
    std::function<uint32_t()> TickCount;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The type-ahead on one typed character (8: Backspace).
    void KeyPress(QChar key);
    void SortItems();
    uint32_t Now() const;

    class TItems;
    TItems *FItems;
    bool FAppending = false;
    int FAppendFrom = 0;
    QString FSearchString;
    uint32_t FTickCount = 0;
    bool FSorted = true;
    int FUpdateCount = 0;
    const TImageList *FImages = nullptr;
};

// The object of the selected item, or ADefault when none is selected.
intptr_t ComboSelectedObject(const TDravoComboBoxEx *ACombo, intptr_t ADefault);
template <typename T>
T *ComboSelectedItem(const TDravoComboBoxEx *ACombo)
{
    return reinterpret_cast<T *>(ComboSelectedObject(ACombo, 0));
}
