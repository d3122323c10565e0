/*
 * Packs commands and answers into big-endian bytes and unpacks them again, keeping no state
 * between calls. ReadCommandFrame works on the caller's buffer and takes out at most one frame per
 * call, so a buffer with several needs repeated calls. NeedMore leaves the bytes in place for a
 * later try.
 */
#include "updater/channel/command_frame.h"

#include <QtEndian>

#include <cstring>

namespace {

void AppendBigEndian(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

QByteArray EncodeCommandFrame(quint32 code, const QByteArray &block)
{
    QByteArray frame;
    frame.reserve(CommandHeaderSize + block.size());
    AppendBigEndian(frame, code);
    AppendBigEndian(frame, static_cast<quint32>(block.size()));
    frame.append(block);
    return frame;
}

QByteArray EncodeCommand(quint32 code, const QByteArray &text)
{
    QByteArray block = text;
    block.append('\0');
    return EncodeCommandFrame(code, block);
}

QByteArray EncodeAnswer(quint32 answer)
{
    QByteArray out;
    AppendBigEndian(out, answer);
    return out;
}

quint32 DecodeAnswer(const QByteArray &bytes)
{
    if (bytes.size() < AnswerSize)
        return AnswerNotHandled;
    return qFromBigEndian<quint32>(bytes.constData());
}

TFrameStatus ReadCommandFrame(QByteArray &buffer, TCommand &command)
{
    if (buffer.size() < CommandHeaderSize)
        return TFrameStatus::NeedMore;
    const quint32 code = qFromBigEndian<quint32>(buffer.constData());
    const quint32 size = qFromBigEndian<quint32>(buffer.constData() + 4);
    // Tested before the block is complete: otherwise a huge stated size would give NeedMore while
    // the buffer kept growing.
    if (size > MaxCommandDataSize)
        return TFrameStatus::TooLarge;
    const qsizetype frameSize = CommandHeaderSize + static_cast<qsizetype>(size);
    if (buffer.size() < frameSize)
        return TFrameStatus::NeedMore;
    const char *block = buffer.constData() + CommandHeaderSize;
    const void *zero = size > 0 ? memchr(block, '\0', size) : nullptr;
    // An empty block ends here too, so the smallest good frame has 9 bytes and gives an empty
    // text.
    if (!zero)
        return TFrameStatus::Unterminated;
    command.Code = code;
    // The text is copied before remove() shifts the bytes; a 5-byte block of "ab", zero, "cd"
    // gives "ab" and 13 bytes go.
    command.Text = QByteArray(block, static_cast<const char *>(zero) - block);
    buffer.remove(0, frameSize);
    return TFrameStatus::Command;
}
