#pragma once
// The one base of the program's own exception classes. Every error the
// program raises itself (archive, compression, streams, XML, lists) derives
// from EFXError and carries a fixed English message.

#include <QString>

#include <stdexcept>
#include <string>

class EFXError : public std::runtime_error {
public:
    explicit EFXError(const std::string &message) : std::runtime_error(message) {}
    explicit EFXError(const char *message) : std::runtime_error(message) {}
    explicit EFXError(const QString &message) : std::runtime_error(message.toStdString()) {}

    // The message as the program shows it.
    QString Message() const { return QString::fromStdString(what()); }
};
