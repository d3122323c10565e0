// Exception classes of the program. Every error the program raises itself
// derives from EFXError, which carries a fixed English message.
#pragma once

#include "common/fx_error.h"

// Failures of the program's streams ("Invalid seek origin.", "Read header error." ...).
class EStreamError : public EFXError {
public:
    using EFXError::EFXError;
};

// A file that cannot be opened or created by a file stream.
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Calling an operation that a class leaves abstract.
class EAbstractError : public EFXError {
public:
    EAbstractError();
};

// zlib failures, with zlib's own message text.
class EZLibError : public EFXError {
public:
    using EFXError::EFXError;
};

class EZCompressionError : public EZLibError {
public:
    using EZLibError::EZLibError;
};

class EZDecompressionError : public EZLibError {
public:
    using EZLibError::EZLibError;
};

// Compressor framework.
class ECompressorError : public EFXError {
public:
    using EFXError::EFXError;
};

class ECompressorHeaderError : public ECompressorError {
public:
    using ECompressorError::ECompressorError;
};

// Archive headers, file table and archive.
class EArchiveError : public EFXError {
public:
    using EFXError::EFXError;
};
