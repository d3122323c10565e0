/*
 * Empties the batch's lists through one table, leaving its open levels.
 */
#include "model/transaction.h"

void TDravoTransaction::ClearLists()
{
#define FX_DELETE_LIST(Name) Name.clear();
#define FX_SAVE_LIST(Name, ListType) Name.Clear();
#include "model/transaction_lists.def"
#undef FX_DELETE_LIST
#undef FX_SAVE_LIST
}
