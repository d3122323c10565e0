// The entry form: its questions (TEntryFormItem) and the players' answers
// (TPlayerEntryFormItem) with the fees they add to a player's total fee.

#include "model/competition/entry_form_item.h"

#include "common/text_compare.h"
#include "model/competition/player_entry_form_item.h"
#include "model/people/player.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// Whether the text holds more than blanks and control characters.
bool HasText(const QString &text)
{
    // Only code units up to 0x20 count as blank; a no-break space (0xA0) is text by this test.
    for (const QChar c : text)
        if (c.unicode() > 0x20)
            return true;
    return false;
}

// Fees and quantities come from outside: a product or a sum beyond the
// range of Currency stays at its end instead of wrapping round.
int64_t SaturatedProduct(int64_t a, int64_t b)
{
    int64_t result = 0;
    // The builtin returns true on overflow and leaves the wrapped product in result, so result may
    // be used only when it returns false.
    if (!__builtin_mul_overflow(a, b, &result))
        return result;
    // Differing signs mean the true product is negative. A zero factor cannot overflow, so it
    // never reaches this line.
    return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
}

int64_t SaturatedSum(int64_t a, int64_t b)
{
    int64_t result = 0;
    if (!__builtin_add_overflow(a, b, &result))
        return result;
    // A sum overflows only when both operands have the same sign, so the sign of b alone tells
    // which end was passed.
    return b < 0 ? INT64_MIN : INT64_MAX;
}

} // namespace

// ---------------------------------------------------------------------------
// TEntryFormItem

int TEntryFormItem::TotalCount() const
{
    // Summed wide: quantities come from outside.
    int64_t count = 0;
    for (const TPlayerEntryFormItem *answer : PlayerEntryFormItems) {
        // The field type is read from the question the answer points to; null answers and those
        // without a question are skipped.
        const TEntryFormItem *question = answer ? answer->EntryFormItem() : nullptr;
        if (!question)
            continue;
        switch (question->FieldType) {
        case efQuantity:
            // Quantities are added as they are, so a negative one lowers the count.
            count += answer->Quantity;
            break;
        case efText:
            count += HasText(answer->Text) ? 1 : 0;
            break;
        case efYesNo:
            // A yes counts once whatever its quantity: 3 adds 1, while 0 or less adds nothing.
            count += answer->Quantity > 0 ? 1 : 0;
            break;
        default:
            break;
        }
    }
    // Clamping before the cast keeps a huge count at the limit of int instead of letting it change
    // sign.
    return static_cast<int>(std::clamp<int64_t>(count, INT_MIN, INT_MAX));
}

void TEntryFormItem::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveEntryFormItem);
}

void TEntryFormItem::Delete()
{
    // Each answer by its own Delete, which takes it off this question and
    // its player and announces it.
    while (TPlayerEntryFormItem *answer = PlayerEntryFormItems.First()) {
        // Taking the answer out of the list first guarantees that the loop advances, even for an
        // answer that points to another question and would not remove itself from this list.
        PlayerEntryFormItems.RemoveAll(answer);
        if (answer->EntryFormItem() == this)
            answer->SetEntryFormItem(nullptr);
        // The link to this question is already cleared, so the answer's Delete does not reach back
        // into the list being emptied. The answer is not used after this call.
        answer->Delete();
    }
    // The answers are dealt with before this test, so they are deleted even when the question has
    // no tournament; only the record's own deletion needs one.
    TTournament *t = Tournament();
    if (!t)
        return;
    // An answer that names the question past the setter keeps no pointer.
    for (TPlayerEntryFormItem *answer : *t->PlayerEntryFormItems)
        if (answer->EntryFormItem() == this)
            answer->SetEntryFormItem(nullptr);
    // The deletion is recorded while the question is still in the tournament's list. Leaving that
    // list is the last step, and nothing touches the question afterwards.
    DeleteRecord(this, &TTournamentEvents::OnDeleteEntryFormItem);
    t->EntryFormItems->Remove(this);
}

// ---------------------------------------------------------------------------
// TEntryFormItems

TEntryFormItem *TEntryFormItems::ItemByName(const QString &name) const
{
    // With duplicate names the first in list order wins; null means no match.
    for (TEntryFormItem *item : *this)
        if (SameText(item->FieldName, name))
            return item;
    return nullptr;
}

void TEntryFormItems::MoveUp(TEntryFormItem *entryFormItem)
{
    MoveTo(entryFormItem, -1);
}

void TEntryFormItems::MoveDown(TEntryFormItem *entryFormItem)
{
    MoveTo(entryFormItem, 1);
}

void TEntryFormItems::MoveTo(TEntryFormItem *entryFormItem, int offset)
{
    const int index = IndexOf(entryFormItem);
    const int other = index + offset;
    // The index needs its own test: an item not in the list has a negative index, and -1 moved
    // down by 1 would give the valid position 0. Moving the first item up or the last one down
    // does nothing.
    if (index < 0 || other < 0 || other >= Count())
        return;
    std::swap(FItems[static_cast<size_t>(index)], FItems[static_cast<size_t>(other)]);
    // The whole list is renumbered, but only changed items are saved. With orders 0, 1, 2, 3,
    // moving the third item up leaves 0, 2, 1, 3 and saves two items; a list with gaps in its
    // numbering is closed up at the same time.
    for (int i = 0; i < Count(); ++i) {
        TEntryFormItem *item = Items(i);
        if (item->DisplayOrder != i) {
            item->DisplayOrder = i;
            item->Save();
        }
    }
}

// ---------------------------------------------------------------------------
// TPlayerEntryFormItem

void TPlayerEntryFormItem::SetPlayer(TPlayer *value)
{
    // The player's list and this pointer must change together: the answer leaves the old player's
    // list before it joins the new one's, and null only detaches it. SetEntryFormItem does the
    // same for the question.
    if (FPlayer)
        FPlayer->PlayerEntryFormItems.Remove(this);
    FPlayer = value;
    if (FPlayer)
        FPlayer->PlayerEntryFormItems.Add(this);
}

void TPlayerEntryFormItem::SetEntryFormItem(TEntryFormItem *value)
{
    if (FEntryFormItem)
        FEntryFormItem->PlayerEntryFormItems.Remove(this);
    FEntryFormItem = value;
    if (FEntryFormItem)
        FEntryFormItem->PlayerEntryFormItems.Add(this);
}

void TPlayerEntryFormItem::Save()
{
    SaveRecord(this, &TDravoTransaction::PlayerEntryFormItemListSave, &TTournamentEvents::OnSavePlayerEntryFormItem);
}

void TPlayerEntryFormItem::Delete()
{
    // Every occurrence goes, also one that was added past the setters.
    if (FPlayer)
        FPlayer->PlayerEntryFormItems.RemoveAll(this);
    // The list no longer holds the answer, so this call just clears the pointer.
    SetPlayer(nullptr);
    if (FEntryFormItem)
        FEntryFormItem->PlayerEntryFormItems.RemoveAll(this);
    SetEntryFormItem(nullptr);
    // Both links are cut before this test, so an answer without a tournament still disappears from
    // its player and its question.
    TTournament *t = Tournament();
    if (!t)
        return;
    DeleteRecord(this, &TDravoTransaction::PlayerEntryFormItemListSave,
                 &TTournamentEvents::OnDeletePlayerEntryFormItem);
    t->PlayerEntryFormItems->Remove(this);
}

// ---------------------------------------------------------------------------
// TPlayerEntryFormItemList

Currency TPlayerEntryFormItemList::TotalFee() const
{
    int64_t total = 0;
    for (const TPlayerEntryFormItem *answer : *this) {
        TEntryFormCharge charge;
        // The test is shared with EntryFormCharges, so the total and the itemised charges agree on
        // which answers cost something. The sum runs on raw integer amounts and saturates at each
        // step.
        if (EntryFormCharge(answer, charge))
            total = SaturatedSum(total, charge.Amount.Raw());
    }
    return Currency::FromRaw(total);
}

// ---------------------------------------------------------------------------
// Charges

bool EntryFormCharge(const TPlayerEntryFormItem *answer, TEntryFormCharge &charge)
{
    // The reset comes first, so a false result leaves an empty charge and no values from an
    // earlier use.
    charge = TEntryFormCharge();
    const TEntryFormItem *question = answer ? answer->EntryFormItem() : nullptr;
    if (!question)
        return false;
    switch (question->FieldType) {
    case efQuantity:
        // Only 0 means no charge here; a negative quantity passes and gives an amount of the
        // opposite sign to the fee.
        if (answer->Quantity == 0)
            return false;
        charge.Units = answer->Quantity;
        break;
    case efYesNo:
        if (answer->Quantity <= 0)
            return false;
        charge.Units = 1;
        break;
    default:
        return false;
    }
    charge.Answer = answer;
    charge.Question = question;
    // The fee is per unit: a raw fee of 50000 with quantity 3 gives 150000, while a yes pays it
    // once. A question with no fee still returns true, with an amount of 0.
    charge.Amount = Currency::FromRaw(SaturatedProduct(question->Fee.Raw(), charge.Units));
    return true;
}

std::vector<TEntryFormCharge> EntryFormCharges(const TPlayerEntryFormItemList &answers)
{
    std::vector<TEntryFormCharge> charges;
    // Charges keep the order of the answers, and those without a charge leave no empty element.
    for (const TPlayerEntryFormItem *answer : answers) {
        TEntryFormCharge charge;
        if (EntryFormCharge(answer, charge))
            charges.push_back(charge);
    }
    return charges;
}
