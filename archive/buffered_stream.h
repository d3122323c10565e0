// A file stream with a 16 KB buffer in front of it, for the archive's many
// small reads and writes.
#pragma once

#include "archive/streams.h"

#include <memory>
#include <vector>

enum TStreamState : int { ssUnknown = 0, ssRead = 1, ssWrite = 2 };

class TBufferedFileStream : public TStream {
public:
    // Opens the file with a TFileStream in AMode (fmCreate, fmOpenRead ...).
    TBufferedFileStream(const QString &AFileName, quint16 AMode);
    // Writes pending bytes (errors are dropped here; call Close to see them).
    ~TBufferedFileStream() override;

    qint64 Read(void *Buffer, qint64 Count) override;
    qint64 Write(const void *Buffer, qint64 Count) override;
    // soEnd counts back from the end of the file, pending bytes included.
    // Seeking to the current position costs nothing; when pending bytes
    // cannot be written first, EStreamError "Seek error.".
    qint64 Seek(qint64 Offset, TSeekOrigin Origin) override;
    qint64 Size() override;

    // Writes pending bytes; EStreamError "Stream write error" when they
    // cannot all be written.
    void Close();

    static constexpr int BufferSize = 16384;
    TStreamState State() const { return FState; }

protected:
    // Move one block from or to the underlying file.
    virtual qint64 RawRead(void *Buffer, qint64 Count, TStream &AFile);
    virtual qint64 RawWrite(const void *Buffer, qint64 Count, TStream &AFile);

private:
    void FillBuffer();
    bool FlushData();
    qint64 LogicalPosition();

    std::unique_ptr<TFileStream> FFile;
    std::vector<char> FBuffer;
    TStreamState FState = ssUnknown;
    qint64 FBufferIndex = 0;
    qint64 FActualBufferSize = 0;
};
