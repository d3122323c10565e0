#pragma once
// The two sorts of the model's lists. Match and player lists use the one
// quicksort below; every other list sorts by exchange sort. Neither is
// stable, so every order ends with a key that separates records.

// Quicksort in place by a comparer (negative: the first goes first). The
// pivot is tracked by index: when the pivot item is exchanged, P follows
// it. Items are read with Get (bounds-checked) and swapped with Exchange.
template <typename List, typename Compare>
void ListQuickSort(List &list, Compare compare)
{
    if (list.Count() <= 1)
        return;
    auto sortRange = [&](auto &self, int L, int R) -> void {
        int I;
        do {
            I = L;
            int J = R;
            int P = (L + R) >> 1;
            do {
                while (compare(list.Get(I), list.Get(P)) < 0)
                    ++I;
                while (compare(list.Get(J), list.Get(P)) > 0)
                    --J;
                if (I <= J) {
                    if (I != J)
                        list.Exchange(I, J);
                    if (P == I)
                        P = J;
                    else if (P == J)
                        P = I;
                    ++I;
                    --J;
                }
            } while (I <= J);
            if (L < J)
                self(self, L, J);
            L = I;
        } while (I < R);
    };
    sortRange(sortRange, 0, list.Count() - 1);
}

// Exchange sort: each position is compared with every later one and the two
// are exchanged when the earlier compares greater.
template <typename List, typename Compare>
void ListExchangeSort(List &list, Compare compare)
{
    const int n = list.Count();
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j)
            if (compare(list.Get(i), list.Get(j)) > 0)
                list.Exchange(i, j);
}
