#pragma once
// The one base of the program's own exception classes, and the list error
// that the typed lists raise for an index out of range.

#include <stdexcept>
#include <string>

class EFxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EListError : public EFxError {
public:
    using EFxError::EFxError;
    // "List index out of bounds (%d)"
    static EListError IndexOutOfBounds(int index)
    {
        return EListError("List index out of bounds (" + std::to_string(index) + ")");
    }
};
