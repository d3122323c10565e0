// Reads arbitrary bytes as what a caller sends the updater: frame after
// frame from the whole buffer, and again with the bytes arriving one by one
// as a socket may hand them over; both give the same commands and stop at
// the same refusal. A refusal leaves the buffer as it is, a command takes
// exactly its frame out of it, and a command written again reads back the
// same. The first four bytes read as an answer as well.
#include "updater/channel/command_frame.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct TOutcome {
    QList<TCommand> Commands;
    TFrameStatus Last = TFrameStatus::NeedMore;
    QByteArray Left;
};

// Reads frames off buffer until one does not read as a command.
TFrameStatus ReadAll(QByteArray &buffer, QList<TCommand> &commands)
{
    for (;;) {
        const QByteArray before = buffer;
        TCommand command;
        const TFrameStatus status = ReadCommandFrame(buffer, command);
        if (status != TFrameStatus::Command) {
            if (buffer != before)
                std::abort();
            return status;
        }
        const qsizetype taken = before.size() - buffer.size();
        if (taken < CommandHeaderSize || buffer != before.mid(taken))
            std::abort();
        // The stated size is what was taken, within the limit; the text
        // ends at the block's first zero.
        const auto *p = reinterpret_cast<const unsigned char *>(before.constData());
        const quint32 code = quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
        const quint32 size = quint32(p[4]) << 24 | quint32(p[5]) << 16 | quint32(p[6]) << 8 | p[7];
        if (size > MaxCommandDataSize || qsizetype(size) != taken - CommandHeaderSize || command.Code != code)
            std::abort();
        if (command.Text.size() >= qsizetype(size) || command.Text.contains('\0') ||
            before.mid(CommandHeaderSize, command.Text.size()) != command.Text ||
            before.at(CommandHeaderSize + command.Text.size()) != '\0')
            std::abort();
        // Written again, the command reads back the same.
        QByteArray again = EncodeCommand(command.Code, command.Text);
        TCommand back;
        if (ReadCommandFrame(again, back) != TFrameStatus::Command || !again.isEmpty() || back.Code != command.Code ||
            back.Text != command.Text)
            std::abort();
        commands.append(command);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    TOutcome whole;
    whole.Left = bytes;
    whole.Last = ReadAll(whole.Left, whole.Commands);

    // Byte by byte: a refusal ends the connection, so the bytes after it
    // are not offered.
    TOutcome pieces;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        pieces.Left.append(bytes.at(i));
        pieces.Last = ReadAll(pieces.Left, pieces.Commands);
        if (pieces.Last != TFrameStatus::NeedMore)
            break;
    }
    // What is left is the same, but for the bytes never offered.
    if (whole.Last != pieces.Last || whole.Commands.size() != pieces.Commands.size() ||
        !whole.Left.startsWith(pieces.Left) || (pieces.Last == TFrameStatus::NeedMore && whole.Left != pieces.Left))
        std::abort();
    for (qsizetype i = 0; i < whole.Commands.size(); ++i)
        if (whole.Commands[i].Code != pieces.Commands[i].Code || whole.Commands[i].Text != pieces.Commands[i].Text)
            std::abort();

    const quint32 answer = DecodeAnswer(bytes);
    if (size < size_t(AnswerSize) ? answer != AnswerNotHandled : DecodeAnswer(EncodeAnswer(answer)) != answer)
        std::abort();
    return 0;
}
