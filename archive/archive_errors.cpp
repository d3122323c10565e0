/*
 * Gives the error for abstract calls its fixed message.
 */
#include "archive/archive_errors.h"

#include <QString>

EAbstractError::EAbstractError() : EFXError("Abstract Error") {}
