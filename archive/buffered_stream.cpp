/*
 * Puts one buffer between small transfers and the file, holding either bytes read ahead or bytes
 * waiting to be written. FState says which: Read flushes pending bytes before it fills the buffer,
 * Write first moves the file back over bytes read ahead, and a Seek to another place flushes and
 * then empties the buffer. FBufferIndex is the next byte to hand out or to fill.
 */
#include "archive/buffered_stream.h"

#include "archive/archive_errors.h"

#include <algorithm>
#include <cstring>

TBufferedFileStream::TBufferedFileStream(const QString &AFileName, quint16 AMode)
    : FFile(std::make_unique<TFileStream>(AFileName, AMode)), FBuffer(static_cast<size_t>(BufferSize))
{
}

TBufferedFileStream::~TBufferedFileStream()
{
    try {
        // Virtual calls made here stop at this class, so a subclass with its own RawWrite needs
        // Close before destruction.
        if (FState == ssWrite)
            FlushData();
    } catch (...) {
        // Nothing may leave a destructor; Close reports this failure.
    }
}

void TBufferedFileStream::Close()
{
    if (FState == ssWrite && !FlushData())
        throw EStreamError("Stream write error");
}

qint64 TBufferedFileStream::RawRead(void *Buffer, qint64 Count, TStream &AFile)
{
    return AFile.Read(Buffer, Count);
}

qint64 TBufferedFileStream::RawWrite(const void *Buffer, qint64 Count, TStream &AFile)
{
    return AFile.Write(Buffer, Count);
}

void TBufferedFileStream::FillBuffer()
{
    FActualBufferSize = RawRead(FBuffer.data(), BufferSize, *FFile);
    FBufferIndex = 0;
    // End of file leaves ssUnknown, which Read takes as the sign to stop with what it has.
    FState = FActualBufferSize > 0 ? ssRead : ssUnknown;
    if (FActualBufferSize < 0)
        FActualBufferSize = 0;
}

bool TBufferedFileStream::FlushData()
{
    const qint64 pending = FBufferIndex;
    const qint64 written = pending > 0 ? RawWrite(FBuffer.data(), pending, *FFile) : 0;
    // Cleared even after a short write, so the leftover bytes are not tried again; the result
    // tells the caller.
    FBufferIndex = 0;
    FActualBufferSize = 0;
    FState = ssUnknown;
    return written == pending;
}

qint64 TBufferedFileStream::LogicalPosition()
{
    const qint64 filePosition = FFile->Position();
    switch (FState) {
    case ssRead:
        // The file is ahead of the reader: with 16384 bytes buffered from the start and 100 handed
        // out, 16384 - (16384 - 100) gives 100.
        return filePosition - (FActualBufferSize - FBufferIndex);
    case ssWrite:
        return filePosition + FBufferIndex;
    default:
        return filePosition;
    }
}

qint64 TBufferedFileStream::Read(void *Buffer, qint64 Count)
{
    if (FState == ssWrite && !FlushData())
        throw EStreamError("Stream write error");
    qint64 done = 0;
    char *out = static_cast<char *>(Buffer);
    while (Count > 0) {
        if (FState == ssUnknown || FBufferIndex >= FActualBufferSize) {
            FillBuffer();
            if (FState == ssUnknown)
                break;
        }
        const qint64 n = std::min(Count, FActualBufferSize - FBufferIndex);
        std::memcpy(out + done, FBuffer.data() + FBufferIndex, static_cast<size_t>(n));
        FBufferIndex += n;
        done += n;
        Count -= n;
    }
    return done;
}

qint64 TBufferedFileStream::Write(const void *Buffer, qint64 Count)
{
    if (FState == ssRead) {
        // Takes the file back to the reader's place so that the new bytes land there.
        // LogicalPosition needs the state to be still ssRead.
        FFile->SetPosition(LogicalPosition());
        FState = ssUnknown;
    }
    if (FState == ssUnknown) {
        FBufferIndex = 0;
        FActualBufferSize = 0;
    }
    qint64 done = 0;
    const char *in = static_cast<const char *>(Buffer);
    while (Count > 0) {
        // A full buffer waits until more bytes come. Writing 20000 bytes into an empty one flushes
        // 16384 and leaves 3616 pending.
        if (FBufferIndex >= BufferSize) {
            if (!FlushData())
                break;
        }
        const qint64 n = std::min(Count, BufferSize - FBufferIndex);
        std::memcpy(FBuffer.data() + FBufferIndex, in + done, static_cast<size_t>(n));
        FBufferIndex += n;
        FState = ssWrite;
        done += n;
        Count -= n;
    }
    FState = FBufferIndex > 0 ? ssWrite : ssUnknown;
    return done;
}

qint64 TBufferedFileStream::Size()
{
    const qint64 fileSize = FFile->Size();
    // Pending bytes may overwrite or extend the file: with 1000 bytes in it and 50 pending at 990
    // the size is 1040, at 100 it stays 1000.
    if (FState == ssWrite)
        return std::max(fileSize, FFile->Position() + FBufferIndex);
    return fileSize;
}

qint64 TBufferedFileStream::Seek(qint64 Offset, TSeekOrigin Origin)
{
    const qint64 current = LogicalPosition();
    if (Origin == soCurrent && Offset == 0)
        return current;
    const qint64 target = SeekTarget(Offset, Origin, current, Origin == soEnd ? Size() : 0);
    if (target == current)
        return target;
    if (FState == ssWrite && !FlushData())
        throw EStreamError("Seek error.");
    FFile->SetPosition(target);
    FState = ssUnknown;
    FBufferIndex = 0;
    FActualBufferSize = 0;
    return target;
}
