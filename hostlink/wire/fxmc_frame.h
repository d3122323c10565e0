#pragma once
// The host-link frame, the same in both directions: the body's length N as
// a 32-bit signed big-endian integer, then N bytes holding one gzip member
// whose data is the message's UTF-8 text. One frame goes each way per
// connection.
//
// Bytes from the peer are bounded: a length of 0 or less, or above
// MaxFrameBodySize, is refused before anything more is read, and a body
// never inflates to more than MaxFrameTextSize.

#include <QByteArray>
#include <QtGlobal>

#include <atomic>

class QIODevice;
class TFXMCXml;

constexpr qint32 MaxFrameBodySize = 64 * 1024 * 1024;
constexpr qint64 MaxFrameTextSize = 256LL * 1024 * 1024;

// The message's text (UTF-8 with byte-order mark) packed as one frame.
QByteArray PackMessage(const TFXMCXml &message);
// Any text packed as one frame.
QByteArray PackFrame(const QByteArray &text);

// Why ReadFrame gave up.
enum class TFrameStatus { Ok, BadLength, Closed, TimedOut, Aborted };

// Reads one frame's body from device (a socket, or any device holding the
// bytes). idleTimeoutMs bounds each wait for more bytes; totalTimeoutMs,
// when above 0, bounds the whole frame. abort, when given, is polled while
// waiting. The body is only filled with Ok.
TFrameStatus ReadFrame(QIODevice &device, int idleTimeoutMs, int totalTimeoutMs, QByteArray &body,
                       const std::atomic<bool> *abort = nullptr);

// Writes all of frame within timeoutMs; false when the peer went away or
// the time ran out.
bool WriteFrame(QIODevice &device, const QByteArray &frame, int timeoutMs);

// The text of a frame's body: one gzip member inflated to at most
// MaxFrameTextSize bytes. Raises the gzip reader's error on a broken member.
QByteArray UnpackFrameBody(const QByteArray &body);
