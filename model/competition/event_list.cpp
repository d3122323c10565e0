#include "common/text_compare.h"
#include "model/base/list_sort.h"
#include "model/base/lists.h"
#include "model/competition/event.h"

void TEventList::SortWeight()
{
    ListExchangeSort(*this, [](const TEvent *a, const TEvent *b) {
        auto compareInt = [](int x, int y) { return x < y ? -1 : (x > y ? 1 : 0); };
        int r = compareInt(a->MinWeight, b->MinWeight);
        if (r == 0)
            r = compareInt(a->MaxWeight, b->MaxWeight);
        if (r == 0)
            r = compareInt(a->Gender, b->Gender);
        if (r == 0)
            r = CompareText(a->Name, b->Name);
        return r;
    });
}
