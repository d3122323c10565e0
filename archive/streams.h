// The stream abstraction the archive and compressor code is written
// against: read, write and seek from the current position, with the
// program's convention that a seek from the end counts a positive offset
// back from the end (Seek(10, soEnd) is ten bytes before the end).
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

class QIODevice;
class QFile;

enum TSeekOrigin : int { soBeginning = 0, soCurrent = 1, soEnd = 2 };

// File modes of the file streams. The sharing bits are accepted and have
// no effect: files are opened read-only where only reading is asked for.
constexpr quint16 fmOpenRead = 0x0000;
constexpr quint16 fmOpenWrite = 0x0001;
constexpr quint16 fmOpenReadWrite = 0x0002;
constexpr quint16 fmShareExclusive = 0x0010;
constexpr quint16 fmShareDenyWrite = 0x0020;
constexpr quint16 fmShareDenyNone = 0x0040;
constexpr quint16 fmCreate = 0xFF00;

class TStream {
public:
    TStream() = default;
    TStream(const TStream &) = delete;
    TStream &operator=(const TStream &) = delete;
    virtual ~TStream();

    // Moves up to Count bytes; the result is the number moved (0 at the end).
    virtual qint64 Read(void *Buffer, qint64 Count) = 0;
    virtual qint64 Write(const void *Buffer, qint64 Count) = 0;
    // The new position. soEnd: size minus Offset. Any other origin raises
    // EStreamError "Invalid seek origin."; a target before the start raises
    // EStreamError "Seek error.".
    virtual qint64 Seek(qint64 Offset, TSeekOrigin Origin) = 0;
    virtual qint64 Size();

    qint64 Position() { return Seek(0, soCurrent); }
    void SetPosition(qint64 APosition) { Seek(APosition, soBeginning); }

    // Exactly Count bytes or EStreamError "Stream read error" / "Stream write error".
    void ReadBuffer(void *Buffer, qint64 Count);
    void WriteBuffer(const void *Buffer, qint64 Count);
    // Copies exactly Count bytes from Source's position to this position;
    // nothing for a Count of 0 or less. A short source raises "Stream read error".
    qint64 CopyFrom(TStream &Source, qint64 Count);

protected:
    // The target of a seek, or the errors above.
    static qint64 SeekTarget(qint64 Offset, TSeekOrigin Origin, qint64 ACurrent, qint64 ASize);
};

// Bytes held in memory. Seeking past the end is allowed; writing there
// fills the gap with zeros.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(const QByteArray &AData);

    qint64 Read(void *Buffer, qint64 Count) override;
    qint64 Write(const void *Buffer, qint64 Count) override;
    qint64 Seek(qint64 Offset, TSeekOrigin Origin) override;
    qint64 Size() override { return FData.size(); }

    void SetSize(qint64 ASize);
    void Clear();
    const QByteArray &Data() const { return FData; }

private:
    QByteArray FData;
    qint64 FPosition = 0;
};

// Any random-access Qt device (QBuffer, QFile ...), not owned.
class TDeviceStream : public TStream {
public:
    explicit TDeviceStream(QIODevice *ADevice);

    qint64 Read(void *Buffer, qint64 Count) override;
    qint64 Write(const void *Buffer, qint64 Count) override;
    qint64 Seek(qint64 Offset, TSeekOrigin Origin) override;
    qint64 Size() override;

    QIODevice *Device() const { return FDevice; }

protected:
    void SetDevice(QIODevice *ADevice) { FDevice = ADevice; }

private:
    QIODevice *FDevice;
};

// A file on disk. fmCreate creates (or empties) the file for reading and
// writing; otherwise the low two bits choose read, write or read-write.
// Failures raise EFCreateError or EFOpenError. The file is unbuffered:
// TBufferedFileStream puts the buffer in front where it is wanted.
class TFileStream : public TDeviceStream {
public:
    TFileStream(const QString &AFileName, quint16 AMode);
    ~TFileStream() override;

    QString FileName() const { return FFileName; }

private:
    std::unique_ptr<QFile> FFile;
    QString FFileName;
};
