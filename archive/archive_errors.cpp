#include "archive/archive_errors.h"

#include <QString>

EFXError::EFXError(const std::string &AMessage) : std::runtime_error(AMessage) {}

EFXError::EFXError(const char *AMessage) : std::runtime_error(AMessage) {}

EFXError::EFXError(const QString &AMessage) : std::runtime_error(AMessage.toStdString()) {}

QString EFXError::Message() const
{
    return QString::fromUtf8(what());
}

EAbstractError::EAbstractError() : EFXError("Abstract Error") {}
