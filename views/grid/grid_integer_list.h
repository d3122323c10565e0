#pragma once
// TIntegerList: the list of integers that holds the grid control's column
// widths and row heights. An index out of range raises the list-index error
// of the model's lists.

#include "model/base/list_error.h"

#include <vector>

class TIntegerList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    int Add(int value)
    {
        FItems.push_back(value);
        return Count() - 1;
    }
    // The index of the first occurrence, or -1.
    int IndexOf(int value) const
    {
        for (int i = 0; i < Count(); ++i)
            if (FItems[static_cast<size_t>(i)] == value)
                return i;
        return -1;
    }
    // An index from 0 to Count.
    void Insert(int index, int value)
    {
        if (index < 0 || index > Count())
            throw EListError::IndexOutOfBounds(index);
        FItems.insert(FItems.begin() + index, value);
    }
    // Removes the first occurrence; answers the index it had, or -1.
    int Remove(int value)
    {
        const int i = IndexOf(value);
        if (i >= 0)
            FItems.erase(FItems.begin() + i);
        return i;
    }
    int Integers(int index) const
    {
        CheckIndex(index);
        return FItems[static_cast<size_t>(index)];
    }
    void SetIntegers(int index, int value)
    {
        CheckIndex(index);
        FItems[static_cast<size_t>(index)] = value;
    }
    void Clear() { FItems.clear(); }

private:
    void CheckIndex(int index) const
    {
        if (index < 0 || index >= Count())
            throw EListError::IndexOutOfBounds(index);
    }
    std::vector<int> FItems;
};
