#pragma once
// The updater's command channel: what a caller sends pmupdate and what it
// answers.
//
// A command is one frame: its code (4 bytes, big-endian), the size of its
// data block (4 bytes, big-endian), then the block. The block holds the
// command's argument as 8-bit text (the local encoding of file names) and
// must hold its terminating zero byte; what follows the zero inside the
// block is ignored. The answer is 4 bytes, big-endian: 1 when the command
// was handled, 0 when not.

#include <QByteArray>
#include <QtGlobal>

// The caller reports that it has found the updater.
constexpr quint32 CommandUpAndRunning = 1025;
// An installer to run: its path.
constexpr quint32 CommandInstallerPath = 1026;
// The installed product's path.
constexpr quint32 CommandProductPath = 1027;
// Start the installation once a process has ended: its ID in decimal.
constexpr quint32 CommandStartInstall = 1028;

constexpr quint32 AnswerHandled = 1;
constexpr quint32 AnswerNotHandled = 0;

constexpr int CommandHeaderSize = 8;
constexpr int AnswerSize = 4;
// The largest data block a command may state; a larger one is refused
// before any of it is read.
constexpr quint32 MaxCommandDataSize = 64 * 1024;

struct TCommand {
    quint32 Code = 0;
    QByteArray Text; // the argument, without its terminating zero
};

// The frame of a command with TEXT as its argument (a zero byte is added).
QByteArray EncodeCommand(quint32 code, const QByteArray &text);
// A frame with a data block exactly as given (tests send broken ones).
QByteArray EncodeCommandFrame(quint32 code, const QByteArray &block);
QByteArray EncodeAnswer(quint32 answer);
// The answer in the first four bytes of BYTES.
quint32 DecodeAnswer(const QByteArray &bytes);

enum class TFrameStatus {
    NeedMore,     // the frame is not complete yet
    Command,      // a command was read and taken out of the buffer
    TooLarge,     // the stated size is above MaxCommandDataSize
    Unterminated, // the block holds no zero byte
};

// Reads the first frame of BUFFER. On Command it fills COMMAND and removes
// the frame from BUFFER; on a refusal the connection cannot be trusted and
// BUFFER is left as it is.
TFrameStatus ReadCommandFrame(QByteArray &buffer, TCommand &command);
