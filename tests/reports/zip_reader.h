#pragma once
// A small reader of zip files for the tests (a spreadsheet is one): finds
// an entry by name through the central directory and gives its bytes,
// stored or deflated. Every offset and size is checked against the file;
// an entry larger than MaxEntrySize is refused.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

constexpr qint64 ZipMaxEntrySize = 16 * 1024 * 1024;

// The names of the entries; empty when the bytes are not a zip file.
QStringList ZipEntryNames(const QByteArray &AZip);
// The entry's bytes; nothing when it is missing or cannot be read.
std::optional<QByteArray> ZipEntry(const QByteArray &AZip, const QString &AName);
