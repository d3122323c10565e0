#pragma once
// TEntryFormItem: an extra question of the entry form, possibly with a
// fee, and TEntryFormItems, the tournament's collection of the questions
// in the order of the form.

#include "common/currency.h"
#include "model/base/lists.h"
#include "model/base/record_base.h"
#include "model/vocabulary/admin_codes.h"

#include <QString>

#include <vector>

class TEntryFormItem : public TRecord {
public:
    // The host's ID.
    int ID = 0;
    int FieldType = efQuantity;
    // The fee per unit (quantity) or once (yes/no).
    Currency Fee;
    // The question as shown.
    QString FieldName;
    // The position on the form; MoveUp and MoveDown keep it equal to the
    // collection index.
    int DisplayOrder = 0;
    bool Mandatory = false;
    // The answers to this question, kept by
    // TPlayerEntryFormItem::SetEntryFormItem.
    TPlayerEntryFormItemList PlayerEntryFormItems;

    // Always true.
    bool CanDelete() const { return true; }
    // Over the answers: a quantity question counts the quantities, a text
    // question the answers that are not blank (after trimming blanks and
    // control characters), a yes/no question the yes answers. Each answer
    // counts by the type of its own question.
    int TotalCount() const;

    // OnSaveEntryFormItem.
    void Save();
    // Deletes every answer first (each announcing itself), then fires
    // OnDeleteEntryFormItem and is freed.
    void Delete();
};

class TEntryFormItems : public TRecordCollection<TEntryFormItem> {
public:
    using TRecordCollection<TEntryFormItem>::TRecordCollection;
    // The first question whose FieldName equals the name ignoring case (the
    // empty name finds a question without a name); null when none.
    TEntryFormItem *ItemByName(const QString &name) const;
    // Exchange the question with the one before (after) it; then every
    // question whose DisplayOrder differs from its index takes the index
    // and is saved. Nothing for the first (last) or for a question that is
    // not in the collection.
    void MoveUp(TEntryFormItem *entryFormItem);
    void MoveDown(TEntryFormItem *entryFormItem);

private:
    void MoveTo(TEntryFormItem *entryFormItem, int offset);
};

// What one answer of a player adds to the player's fee: the question, the
// units charged and their amount. TPlayerEntryFormItemList::TotalFee is
// the sum of these amounts, and the receipt lists exactly these lines, so
// that what is listed is what is charged.
struct TEntryFormCharge {
    const TPlayerEntryFormItem *Answer = nullptr;
    const TEntryFormItem *Question = nullptr;
    // The quantity of a quantity question (any non-zero quantity, also a
    // negative one, which takes its fee off); 1 for a yes/no question.
    int Units = 0;
    // Units times the question's Fee, kept within the range of Currency.
    Currency Amount;
};

// The charge of one answer: a quantity question charges a quantity other
// than 0, a yes/no question charges its Fee once when answered yes
// (Quantity above 0); a text question, a question of another type and an
// answer without a question charge nothing (false).
bool EntryFormCharge(const TPlayerEntryFormItem *answer, TEntryFormCharge &charge);
// The charges of the answers, in list order.
std::vector<TEntryFormCharge> EntryFormCharges(const TPlayerEntryFormItemList &answers);
