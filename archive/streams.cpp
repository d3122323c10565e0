/*
 * Implements byte streams over memory, Qt devices and files behind one read, write and seek
 * interface. The base class builds exact transfers, copying and size queries from the virtual
 * calls, so a stream kind supplies only the primitives. Transfers start at the current position
 * and advance it. Primitives report a shortfall as a smaller count, which the exact transfers turn
 * into EStreamError.
 */
#include "archive/streams.h"

#include "archive/archive_errors.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <vector>

TStream::~TStream() = default;

qint64 TStream::Size()
{
    // Measuring moves the position to the end, so the old one is saved first and restored
    // afterwards.
    const qint64 position = Seek(0, soCurrent);
    const qint64 result = Seek(0, soEnd);
    Seek(position, soBeginning);
    return result;
}

void TStream::ReadBuffer(void *Buffer, qint64 Count)
{
    // Read is called once and not repeated, so a partial result counts as failure even if more
    // bytes could follow.
    if (Count > 0 && Read(Buffer, Count) != Count)
        throw EStreamError("Stream read error");
}

void TStream::WriteBuffer(const void *Buffer, qint64 Count)
{
    if (Count > 0 && Write(Buffer, Count) != Count)
        throw EStreamError("Stream write error");
}

qint64 TStream::CopyFrom(TStream &Source, qint64 Count)
{
    if (Count <= 0)
        return 0;
    constexpr qint64 chunk = 65536;
    std::vector<char> buffer(static_cast<size_t>(std::min(Count, chunk)));
    qint64 left = Count;
    // With Count 150000 the pieces are 65536, 65536 and 18928 bytes. If a later piece fails, the
    // earlier ones are already in this stream.
    while (left > 0) {
        const qint64 n = std::min(left, chunk);
        Source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        left -= n;
    }
    return Count;
}

qint64 TStream::SeekTarget(qint64 Offset, TSeekOrigin Origin, qint64 ACurrent, qint64 ASize)
{
    qint64 target = 0;
    bool overflow = false;
    switch (Origin) {
    case soBeginning:
        target = Offset;
        break;
    case soCurrent:
        overflow = __builtin_add_overflow(ACurrent, Offset, &target);
        break;
    case soEnd:
        // Subtracts: with ASize 100, an Offset of 10 gives 90 and an Offset of -10 gives 110, past
        // the end.
        overflow = __builtin_sub_overflow(ASize, Offset, &target);
        break;
    default:
        throw EStreamError("Invalid seek origin.");
    }
    if (overflow || target < 0)
        throw EStreamError("Seek error.");
    return target;
}

// ---- TMemoryStream ----

TMemoryStream::TMemoryStream(const QByteArray &AData) : FData(AData) {}

qint64 TMemoryStream::Read(void *Buffer, qint64 Count)
{
    if (Count <= 0 || FPosition >= FData.size())
        return 0;
    const qint64 n = std::min(Count, FData.size() - FPosition);
    std::memcpy(Buffer, FData.constData() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

qint64 TMemoryStream::Write(const void *Buffer, qint64 Count)
{
    if (Count <= 0)
        return 0;
    const qint64 end = FPosition + Count;
    // With 4 bytes held and the position at 10, writing 2 bytes grows the data to 12 and zeros
    // bytes 4 to 9. A write inside the data overwrites without resizing.
    if (end > FData.size())
        FData.resize(end, '\0');
    std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition = end;
    return Count;
}

qint64 TMemoryStream::Seek(qint64 Offset, TSeekOrigin Origin)
{
    FPosition = SeekTarget(Offset, Origin, FPosition, FData.size());
    return FPosition;
}

void TMemoryStream::SetSize(qint64 ASize)
{
    FData.resize(std::max<qint64>(ASize, 0), '\0');
    FPosition = std::min(FPosition, FData.size());
}

void TMemoryStream::Clear()
{
    FData.clear();
    FPosition = 0;
}

// ---- TDeviceStream ----

TDeviceStream::TDeviceStream(QIODevice *ADevice) : FDevice(ADevice) {}

qint64 TDeviceStream::Read(void *Buffer, qint64 Count)
{
    if (Count <= 0 || !FDevice->isReadable())
        return 0;
    // QIODevice reports an error as -1; it becomes 0 here, so callers of Read see the same result
    // as at the end.
    return std::max<qint64>(FDevice->read(static_cast<char *>(Buffer), Count), 0);
}

qint64 TDeviceStream::Write(const void *Buffer, qint64 Count)
{
    if (Count <= 0 || !FDevice->isWritable())
        return 0;
    return std::max<qint64>(FDevice->write(static_cast<const char *>(Buffer), Count), 0);
}

qint64 TDeviceStream::Seek(qint64 Offset, TSeekOrigin Origin)
{
    const qint64 current = FDevice->pos();
    // Position() takes this path, so asking for the position never seeks the device.
    if (Origin == soCurrent && Offset == 0)
        return current;
    const qint64 target = SeekTarget(Offset, Origin, current, FDevice->size());
    if (!FDevice->seek(target))
        throw EStreamError("Seek error.");
    return target;
}

qint64 TDeviceStream::Size()
{
    return FDevice->size();
}

// ---- TFileStream ----

TFileStream::TFileStream(const QString &AFileName, quint16 AMode)
    : TDeviceStream(nullptr), FFile(std::make_unique<QFile>(AFileName)), FFileName(AFileName)
{
    // The whole value is compared first, because the low two bits of fmCreate are 0 and would
    // otherwise select read-only.
    if (AMode == fmCreate) {
        if (!FFile->open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered))
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, FFile->errorString()));
    } else {
        QIODevice::OpenMode mode = QIODevice::ReadOnly;
        switch (AMode & 3) {
        case fmOpenWrite:
        case fmOpenReadWrite:
            // Qt's write-only mode would empty the file; opening for
            // writing keeps the file's bytes, so write modes open it
            // for reading and writing.
            mode = QIODevice::ReadWrite | QIODevice::ExistingOnly;
            break;
        default:
            break;
        }
        if (!FFile->open(mode | QIODevice::Unbuffered))
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, FFile->errorString()));
    }
    // The base class is constructed before FFile exists, so it starts with a null device and
    // receives the file only once it is open.
    SetDevice(FFile.get());
}

// Defined here because destroying the unique_ptr needs the complete QFile type, which the header
// only declares.
TFileStream::~TFileStream() = default;
