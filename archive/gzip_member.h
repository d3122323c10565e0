#pragma once
// One gzip member (RFC 1952) written from a stream and read back into a
// stream: the body of every host-link frame. The writer puts a 10-byte
// header (optionally a file name and a comment), raw deflate at zlib's
// default level, then CRC-32 and size; the reader checks the header, the
// CRC-32 and the size, and fails with EZDecompressionError "Data error"
// on anything it does not accept.
//
// Each call has its own buffers and inflater, so threads may write and
// read members at the same time, each with its own devices.

#include <QByteArrayView>
#include <QtGlobal>

#include <functional>

#include "archive/archive_errors.h"

class QIODevice;
class QString;

// A member that would inflate to more than this fails like a damaged one.
constexpr qint64 GZipDefaultMaxSize = 256LL * 1024 * 1024;

// Writes one member holding source from its position to its end at dest's
// position; no file name, no comment, MTIME 0. Afterwards source stands at
// its end and dest just after the member.
void GZipCompress(QIODevice &source, QIODevice &dest);
// The same with a file name and a comment (left out when empty; written in
// code page 1252) and a modification time (days since 1899-12-30 taken as
// UTC; 0 writes MTIME 0).
void GZipCompress(QIODevice &source, QIODevice &dest, const QString &fileName, const QString &comment, double dateTime);

// Reads one member from source at its position and appends the inflated
// bytes at dest's position. Bytes inflated before a failed check stay in
// dest. Afterwards source stands just after the member.
void GZipDecompress(QIODevice &source, QIODevice &dest, qint64 maxSize = GZipDefaultMaxSize);
// The same, also giving the file name and comment (empty when absent) and
// MTIME as a date and time (0 when MTIME is 0).
void GZipDecompress(QIODevice &source, QIODevice &dest, QString &fileName, QString &comment, double &dateTime,
                    qint64 maxSize = GZipDefaultMaxSize);

// Reads one member like GZipDecompress straight into the size bytes at
// dest, which must be exactly what it holds: a member that holds more or
// fewer fails like a damaged one (nothing is written past dest + size).
// written, when given, is told after each piece how many bytes are there.
void GZipDecompressInto(QIODevice &source, char *dest, qint64 size, const std::function<void(qint64)> &written = {});
// The same for a member held whole in memory (at the start of member;
// bytes after it are not read): the same bytes, checks and errors, but
// inflated in one pass straight into dest, without pieces to tell or
// buffers to copy through.
void GZipDecompressInto(QByteArrayView member, char *dest, qint64 size);
// Reads one member like GZipDecompress but inflates no more than
// prefixSize bytes: true when the whole member fit (and passed every
// check), false when it goes on beyond them; what lies beyond is neither
// inflated nor checked. The first bytes of a big member cost no more than
// the prefix.
bool GZipDecompressPrefix(QIODevice &source, QIODevice &dest, qint64 prefixSize);
