// The command channel's frames: read by their stated size, refused when too
// large or not terminated inside it.
#include "updater/channel/command_frame.h"

#include <gtest/gtest.h>

namespace {

// Builds a frame that states a size its data does not have: an empty frame is encoded, then bytes
// 4 to 7, after the four of the code, are overwritten with the size, highest byte first. A size of
// 258 would give 0, 0, 1, 2.
QByteArray Header(quint32 code, quint32 size)
{
    QByteArray frame = EncodeCommandFrame(code, QByteArray());
    frame[4] = char(size >> 24);
    frame[5] = char(size >> 16);
    frame[6] = char(size >> 8);
    frame[7] = char(size);
    return frame;
}

} // namespace

TEST(CommandFrame, AnEncodedCommandReadsBackWithItsText)
{
    // Two frames in one buffer show that a read takes off just its own frame and leaves the next
    // at the front.
    QByteArray buffer = EncodeCommand(CommandInstallerPath, "/opt/setup.run") + EncodeCommand(CommandUpAndRunning, "");
    TCommand command;
    ASSERT_EQ(ReadCommandFrame(buffer, command), TFrameStatus::Command);
    EXPECT_EQ(command.Code, CommandInstallerPath);
    EXPECT_EQ(command.Text, QByteArray("/opt/setup.run"));
    ASSERT_EQ(ReadCommandFrame(buffer, command), TFrameStatus::Command);
    EXPECT_EQ(command.Code, CommandUpAndRunning);
    // An empty text still travels as a block of one zero byte; a block of no bytes at all is
    // Unterminated, as the cases below show.
    EXPECT_TRUE(command.Text.isEmpty());
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_EQ(ReadCommandFrame(buffer, command), TFrameStatus::NeedMore);
}

TEST(CommandFrame, FramesAreJudgedByTheirStatedSize)
{
    struct TCase {
        const char *Name;
        QByteArray Bytes;
        TFrameStatus Status;
        QByteArray Text;
    };
    // The limit counts the closing zero, so the largest text is MaxCommandDataSize - 1 bytes. The
    // two oversized cases hold a header alone: they must be refused from the stated size, without
    // waiting for data.
    const TCase cases[] = {
        {"header cut short", EncodeCommand(1026, "x").left(5), TFrameStatus::NeedMore, {}},
        {"block cut short", EncodeCommand(1026, "/a/b").left(10), TFrameStatus::NeedMore, {}},
        {"no zero in the block", EncodeCommandFrame(1026, "abcde"), TFrameStatus::Unterminated, {}},
        {"empty block", EncodeCommandFrame(1025, {}), TFrameStatus::Unterminated, {}},
        {"zero beyond the block",
         EncodeCommandFrame(1026, "abc") + QByteArray(1, '\0'),
         TFrameStatus::Unterminated,
         {}},
        {"text ends at the first zero", EncodeCommandFrame(1027, QByteArray("ab\0cd", 5)), TFrameStatus::Command, "ab"},
        {"largest block", EncodeCommandFrame(1026, QByteArray(MaxCommandDataSize - 1, 'a') + '\0'),
         TFrameStatus::Command, QByteArray(MaxCommandDataSize - 1, 'a')},
        {"stated size too large, nothing sent", Header(1026, MaxCommandDataSize + 1), TFrameStatus::TooLarge, {}},
        {"stated size of 4 GiB", Header(1026, 0xFFFFFFFFu), TFrameStatus::TooLarge, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A copy, because a successful read shortens the buffer and c.Bytes is needed for the
        // comparison below.
        QByteArray buffer = c.Bytes;
        TCommand command;
        EXPECT_EQ(ReadCommandFrame(buffer, command), c.Status);
        if (c.Status == TFrameStatus::Command) {
            EXPECT_EQ(command.Text, c.Text);
        } else {
            // Without a command the buffer stays untouched, so after NeedMore the bytes that
            // arrive later can simply be appended.
            EXPECT_EQ(buffer, c.Bytes);
        }
    }
}

TEST(CommandFrame, AnswersAreFourBigEndianBytes)
{
    // The length is given because the literal starts with a zero, where QByteArray would otherwise
    // end it.
    EXPECT_EQ(EncodeAnswer(AnswerHandled), QByteArray("\0\0\0\1", 4));
    EXPECT_EQ(DecodeAnswer(EncodeAnswer(AnswerHandled)), AnswerHandled);
    EXPECT_EQ(DecodeAnswer(EncodeAnswer(AnswerNotHandled)), AnswerNotHandled);
    // One byte is not a whole answer and counts as not handled, even though its value is 1.
    EXPECT_EQ(DecodeAnswer("\1"), AnswerNotHandled);
}
