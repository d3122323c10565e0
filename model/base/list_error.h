#pragma once
// The one base of the program's own exception classes, and the list error
// that the typed lists raise for an index out of range.

#include "common/fx_error.h"

#include <string>

using EFxError = EFXError;

class EListError : public EFxError {
public:
    using EFXError::EFXError;
    // "List index out of bounds (%d)"
    static EListError IndexOutOfBounds(int index)
    {
        return EListError("List index out of bounds (" + std::to_string(index) + ")");
    }
};
