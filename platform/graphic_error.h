// The error of a picture that cannot be read from its bytes.
#pragma once

#include "common/fx_error.h"

class EInvalidGraphic : public EFXError {
public:
    using EFXError::EFXError;
};
