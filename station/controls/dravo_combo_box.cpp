/*
 * Gives a combo box its own item model, in which an item holds a caption, an object pointer and a
 * picture index, and adds bulk filling, sorting and choosing by typing. AddItem inserts one row at
 * once or, between BeginUpdate and EndUpdate, appends under a model reset that the outermost
 * EndUpdate closes before it restores the choice and sorts. Typed characters go from keyPressEvent
 * to KeyPress, which chooses the first caption beginning with the text so far. The box also writes
 * the model's array directly, so such writes must be paired with the model's change signals.
 */
#include "station/controls/dravo_combo_box.h"

#include "common/text_compare.h"
#include "platform/image_list.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QListView>

#include <algorithm>
#include <vector>

namespace {

constexpr int ObjectRole = Qt::UserRole + 1;
constexpr int ImageRole = Qt::UserRole + 2;
// A pause longer than this starts a new search.
constexpr uint32_t SearchPauseMs = 1000;

// Milliseconds run from the first call, not from the program's start; only differences between two
// readings mean anything.
const QElapsedTimer &ProgramClock()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock;
}

} // namespace

// The items: a caption, a picture's index and an object each, in one
// array. A picture is made only when the list shows the item, so that
// filling the box with many items costs no more than the array.
class TDravoComboBoxEx::TItems : public QAbstractListModel {
public:
    struct TItem {
        QString Caption;
        // Kept as a bare pointer: the model neither reads through it nor frees it.
        void *Object = nullptr;
        int Image = -1;
        // A picture given as such (QComboBox::setItemIcon).
        QIcon Icon;
    };
    using QAbstractListModel::QAbstractListModel;

    std::vector<TItem> Items;
    const TImageList *Images = nullptr;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(Items.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(Items.size()))
            return {};
        const TItem &item = Items[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return item.Caption;
        case Qt::DecorationRole:
            // An icon set on the item itself wins over its picture index; a negative index or a
            // missing image list gives no picture.
            if (!item.Icon.isNull())
                return item.Icon;
            return Images && item.Image >= 0 ? QVariant(Picture(item.Image)) : QVariant();
        case ObjectRole:
            // The pointer travels as a quintptr, and setData must read back that same type or the
            // variant yields 0.
            return QVariant::fromValue(reinterpret_cast<quintptr>(item.Object));
        case ImageRole:
            return item.Image;
        default:
            return {};
        }
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || index.row() >= int(Items.size()))
            return false;
        TItem &item = Items[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            item.Caption = value.toString();
            break;
        case Qt::DecorationRole:
            item.Icon = value.value<QIcon>();
            break;
        case ObjectRole:
            item.Object = reinterpret_cast<void *>(value.value<quintptr>());
            break;
        case ImageRole:
            item.Image = value.toInt();
            break;
        default:
            return false;
        }
        emit dataChanged(index, index, {role});
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override
    {
        if (parent.isValid() || row < 0 || row > int(Items.size()) || count <= 0)
            return false;
        // The last row is inclusive: 2 rows at row 3 are announced as 3 to 4. The array may change
        // only between the begin and end calls, or views would hold wrong row numbers.
        beginInsertRows(parent, row, row + count - 1);
        Items.insert(Items.begin() + row, size_t(count), TItem());
        endInsertRows();
        return true;
    }
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override
    {
        if (parent.isValid() || row < 0 || count <= 0 || row + count > int(Items.size()))
            return false;
        beginRemoveRows(parent, row, row + count - 1);
        Items.erase(Items.begin() + row, Items.begin() + row + count);
        endRemoveRows();
        return true;
    }
    // The pictures changed: every item shows the new one.
    void SetImages(const TImageList *images)
    {
        Images = images;
        // The icons are cached by index alone, so those of the former list must go before the
        // views ask again.
        FPictures.clear();
        if (!Items.empty())
            emit dataChanged(index(0), index(int(Items.size()) - 1), {Qt::DecorationRole});
    }
    // Items appended while the box is being filled: announced as a reset
    // once filled (Announce).
    void Append(TItem item) { Items.push_back(std::move(item)); }
    void BeginAppend() { beginResetModel(); }
    void EndAppend() { endResetModel(); }

private:
    // Makes the icon at the first request and keeps it. Images must be set, which data checks
    // before calling.
    QIcon Picture(int image) const
    {
        auto found = FPictures.constFind(image);
        if (found == FPictures.cend())
            found = FPictures.insert(image, QIcon(Images->Image(image)));
        return *found;
    }
    mutable QHash<int, QIcon> FPictures;
};

TDravoComboBoxEx::TDravoComboBoxEx(QWidget *AOwner) : QComboBox(AOwner), FItems(new TItems(this))
{
    setModel(FItems);
    setEditable(false);
    setMaxVisibleItems(20);
    setIconSize(QSize(16, 16));
    // The drop-down list lays out and paints only the rows it shows.
    if (auto *list = qobject_cast<QListView *>(view()))
        list->setUniformItemSizes(true);
}

TDravoComboBoxEx::~TDravoComboBoxEx() = default;

void TDravoComboBoxEx::SetImages(const TImageList *images)
{
    FImages = images;
    // Without an image list the last icon size stays.
    if (FImages)
        setIconSize(FImages->Size());
    FItems->SetImages(images);
}

void TDravoComboBoxEx::SetSorted(bool value)
{
    FSorted = value;
    // During an update the sort is left to EndUpdate, because the model may be in the middle of a
    // reset.
    if (FSorted && FUpdateCount == 0)
        SortItems();
}

// Returns the item's row. During an update this is its place at the end, which a sort in EndUpdate
// may change.
int TDravoComboBoxEx::AddItem(const QString &caption, int imageIndex, void *object)
{
    // While many are added they go to the end, announced at EndUpdate.
    if (FUpdateCount > 0) {
        if (!FAppending) {
            FAppending = true;
            FAppendFrom = count();
            FItems->BeginAppend();
        }
        FItems->Append({caption, object, imageIndex, QIcon()});
        return int(FItems->Items.size()) - 1;
    }
    int at = count();
    if (FSorted) {
        // Passing equal captions puts the new item after them, the order a stable sort gives too:
        // "B" added to A, B, C lands at row 2.
        at = 0;
        while (at < count() && CompareText(itemText(at), caption) <= 0)
            ++at;
    }
    FItems->insertRows(at, 1);
    TItems::TItem &item = FItems->Items[size_t(at)];
    item.Caption = caption;
    item.Object = object;
    item.Image = imageIndex;
    // The fields were written past setData, so the change is announced here, once for all of them.
    emit FItems->dataChanged(FItems->index(at), FItems->index(at));
    return at;
}

void *TDravoComboBoxEx::ItemObject(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return FItems->Items[size_t(index)].Object;
}

void TDravoComboBoxEx::BeginUpdate()
{
    ++FUpdateCount;
    setUpdatesEnabled(false);
}

void TDravoComboBoxEx::EndUpdate()
{
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount > 0)
        return;
    if (FAppending) {
        FAppending = false;
        // The item chosen before stays chosen; a box that was empty
        // chooses its first item, as when items are added one by one.
        const int before = currentIndex() < FAppendFrom ? currentIndex() : -1;
        const int wanted = before >= 0 ? before : (FAppendFrom == 0 && !FItems->Items.empty() ? 0 : -1);
        // Only the box's own signals are blocked; it still hears the model's reset, which drops
        // the current index. The old choice is put back silently, so listeners hear of a change
        // only if wanted differs from it.
        const bool blocked = blockSignals(true);
        FItems->EndAppend();
        setCurrentIndex(before);
        blockSignals(blocked);
        setCurrentIndex(wanted);
    }
    // Sorting after the choice keeps the first item added, not the first in order: C, A, B put
    // into an empty box leaves C chosen, at row 2.
    if (FSorted)
        SortItems();
    setUpdatesEnabled(true);
}

// Sorts a copy and swaps it in under a reset, so no append may be open. The chosen item is found
// again by caption and object together, as captions may repeat; its new row is not signalled.
void TDravoComboBoxEx::SortItems()
{
    void *selected = ItemObject(currentIndex());
    const QString selectedCaption = currentText();
    const bool hadSelection = currentIndex() >= 0;
    std::vector<TItems::TItem> items = FItems->Items;
    std::stable_sort(items.begin(), items.end(), [](const TItems::TItem &a, const TItems::TItem &b) {
        return CompareText(a.Caption, b.Caption) < 0;
    });
    const bool blocked = blockSignals(true);
    FItems->BeginAppend();
    FItems->Items = std::move(items);
    FItems->EndAppend();
    int newIndex = -1;
    if (hadSelection)
        for (int i = 0; i < count() && newIndex < 0; ++i)
            if (FItems->Items[size_t(i)].Caption == selectedCaption && FItems->Items[size_t(i)].Object == selected)
                newIndex = i;
    setCurrentIndex(newIndex);
    blockSignals(blocked);
}

uint32_t TDravoComboBoxEx::Now() const
{
    if (TickCount)
        return TickCount();
    return static_cast<uint32_t>(ProgramClock().elapsed());
}

void TDravoComboBoxEx::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const bool backspace = event->key() == Qt::Key_Backspace;
    // Printable characters (and Backspace) belong to the search; keys
    // without a character (arrows, F4, Alt+Down) keep the list's handling.
    if (backspace || (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier))) {
        // Space is printable and so joins the search instead of opening the list; Enter and Escape
        // carry control characters and go on to QComboBox.
        KeyPress(backspace ? QChar(8) : text.at(0));
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TDravoComboBoxEx::KeyPress(QChar key)
{
    const uint32_t now = Now();
    // The pause counts from the previous key. Unsigned subtraction stays right when the 32-bit
    // count wraps: from 4294967000 to 200 is 496 ms, so the search goes on.
    if (now - FTickCount > SearchPauseMs)
        FSearchString.clear();
    FTickCount = now;
    if (key == QChar(8)) {
        if (!FSearchString.isEmpty())
            FSearchString.chop(1);
    } else {
        FSearchString += key;
    }
    // An empty search (Backspace on nothing) selects nothing.
    if (FSearchString.isEmpty())
        return;
    for (int i = 0; i < count(); ++i) {
        // Each key searches again from the top: with Anna, Bert, Bea, typing "Be" chooses Bert,
        // "Bea" chooses Bea, and Backspace returns to Bert. Without a match the choice stays, but
        // the key remains in the search string.
        if (SameText(QStringView(itemText(i)).left(FSearchString.size()), FSearchString)) {
            // A new item tells of itself (currentIndexChanged); activated
            // follows as for a choice with the mouse.
            setCurrentIndex(i);
            emit activated(i);
            return;
        }
    }
}

// The default stands for no box or no choice; a chosen item without an object gives 0, not the
// default.
intptr_t ComboSelectedObject(const TDravoComboBoxEx *ACombo, intptr_t ADefault)
{
    if (!ACombo || ACombo->currentIndex() < 0)
        return ADefault;
    return reinterpret_cast<intptr_t>(ACombo->ItemObject(ACombo->currentIndex()));
}
