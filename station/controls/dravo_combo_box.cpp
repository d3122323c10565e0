#include "station/controls/dravo_combo_box.h"

#include "common/text_compare.h"
#include "platform/image_list.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QKeyEvent>

#include <algorithm>
#include <vector>

namespace {

constexpr int ObjectRole = Qt::UserRole + 1;
constexpr int ImageRole = Qt::UserRole + 2;
// A pause longer than this starts a new search.
constexpr uint32_t SearchPauseMs = 1000;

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

TDravoComboBoxEx::TDravoComboBoxEx(QWidget *AOwner) : QComboBox(AOwner)
{
    setEditable(false);
    setMaxVisibleItems(20);
    setIconSize(QSize(16, 16));
}

void TDravoComboBoxEx::SetImages(const TImageList *images)
{
    FImages = images;
    if (FImages)
        setIconSize(FImages->Size());
    for (int i = 0; i < count(); ++i) {
        const int image = itemData(i, ImageRole).toInt();
        setItemIcon(i, FImages && image >= 0 ? QIcon(FImages->Image(image)) : QIcon());
    }
}

void TDravoComboBoxEx::SetSorted(bool value)
{
    FSorted = value;
    if (FSorted && FUpdateCount == 0)
        SortItems();
}

int TDravoComboBoxEx::AddItem(const QString &caption, int imageIndex, void *object)
{
    int at = count();
    if (FSorted && FUpdateCount == 0) {
        at = 0;
        while (at < count() && CompareText(itemText(at), caption) <= 0)
            ++at;
    }
    const QIcon icon = FImages && imageIndex >= 0 ? QIcon(FImages->Image(imageIndex)) : QIcon();
    insertItem(at, icon, caption);
    setItemData(at, QVariant::fromValue(reinterpret_cast<quintptr>(object)), ObjectRole);
    setItemData(at, imageIndex, ImageRole);
    return at;
}

void *TDravoComboBoxEx::ItemObject(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return reinterpret_cast<void *>(itemData(index, ObjectRole).value<quintptr>());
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
    if (FSorted)
        SortItems();
    setUpdatesEnabled(true);
}

void TDravoComboBoxEx::SortItems()
{
    struct TEntry {
        QString Caption;
        QIcon Icon;
        QVariant Object;
        QVariant Image;
    };
    std::vector<TEntry> entries;
    entries.reserve(size_t(count()));
    void *selected = ItemObject(currentIndex());
    const QString selectedCaption = currentText();
    for (int i = 0; i < count(); ++i)
        entries.push_back({itemText(i), itemIcon(i), itemData(i, ObjectRole), itemData(i, ImageRole)});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TEntry &a, const TEntry &b) { return CompareText(a.Caption, b.Caption) < 0; });
    const bool blocked = blockSignals(true);
    const bool hadSelection = currentIndex() >= 0;
    clear();
    int newIndex = -1;
    for (const TEntry &e : entries) {
        addItem(e.Icon, e.Caption);
        const int at = count() - 1;
        setItemData(at, e.Object, ObjectRole);
        setItemData(at, e.Image, ImageRole);
        if (hadSelection && newIndex < 0 && e.Caption == selectedCaption &&
            reinterpret_cast<void *>(e.Object.value<quintptr>()) == selected)
            newIndex = at;
    }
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
        KeyPress(backspace ? QChar(8) : text.at(0));
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TDravoComboBoxEx::KeyPress(QChar key)
{
    const uint32_t now = Now();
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
        if (SameText(QStringView(itemText(i)).left(FSearchString.size()), FSearchString)) {
            // A new item tells of itself (currentIndexChanged); activated
            // follows as for a choice with the mouse.
            setCurrentIndex(i);
            emit activated(i);
            return;
        }
    }
}

intptr_t ComboSelectedObject(const TDravoComboBoxEx *ACombo, intptr_t ADefault)
{
    if (!ACombo || ACombo->currentIndex() < 0)
        return ADefault;
    return reinterpret_cast<intptr_t>(ACombo->ItemObject(ACombo->currentIndex()));
}
