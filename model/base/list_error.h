#pragma once
// The list error that the typed lists raise for an index out of range.

#include "common/fx_error.h"

#include <string>

class EListError : public EFXError {
public:
    using EFXError::EFXError;
    // "List index out of bounds (%d)"
    static EListError IndexOutOfBounds(int index)
    {
        return EListError("List index out of bounds (" + std::to_string(index) + ")");
    }
};
