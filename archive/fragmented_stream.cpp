/*
 * Maps one logical byte range onto a main file and numbered fragment files. A seek only turns a
 * position into a fragment number and an offset; the next read or write opens that fragment,
 * transfers up to its edge and steps on. At most one fragment is open, named by FOpenFragmentNr,
 * with -1 for none. In create mode the header in memory follows the last fragment and its fill,
 * and Close writes it to the main file. The memory variant reads the same header but passes
 * transfers to another stream.
 */
#include "archive/fragmented_stream.h"

#include "archive/archive_errors.h"
#include "archive/buffered_stream.h"

#include <QFileInfo>
#include <QtEndian>

#include <limits>

// ---- TFragmentedStreamHeader ----

void TFragmentedStreamHeader::SaveToStream(TStream &AStream) const
{
    uchar bytes[Size];
    qToLittleEndian(Version, bytes);
    qToLittleEndian(MaxFragmentSize, bytes + 4);
    qToLittleEndian(LastFragmentNr, bytes + 8);
    qToLittleEndian(LastFragmentSize, bytes + 12);
    if (AStream.Write(bytes, Size) != Size)
        throw EStreamError("Write header error.");
}

void TFragmentedStreamHeader::LoadFromStream(TStream &AStream)
{
    uchar bytes[Size];
    if (AStream.Read(bytes, Size) != Size)
        throw EStreamError("Read header error.");
    Version = qFromLittleEndian<qint32>(bytes);
    MaxFragmentSize = qFromLittleEndian<qint32>(bytes + 4);
    LastFragmentNr = qFromLittleEndian<qint32>(bytes + 8);
    LastFragmentSize = qFromLittleEndian<qint32>(bytes + 12);
    if (Version != CurrentVersion)
        throw EStreamError("Version error.");
}

// ---- routines ----

QString RemoveExtension(const QString &AFileName)
{
    const qsizetype dot = AFileName.lastIndexOf(QLatin1Char('.'));
    // With "a.b/file" the separator lies after the dot, so the name stays whole; "a.b/file.dat"
    // gives "a.b/file".
    const qsizetype separator =
        std::max(AFileName.lastIndexOf(QLatin1Char('/')), AFileName.lastIndexOf(QLatin1Char('\\')));
    if (dot < 0 || dot < separator)
        return AFileName;
    return AFileName.left(dot);
}

QString IncludeTrailingBackslash(const QString &ADirectory)
{
    if (ADirectory.endsWith(QLatin1Char('/')) || ADirectory.endsWith(QLatin1Char('\\')))
        return ADirectory;
    return ADirectory + QLatin1Char('/');
}

// ---- TFragmentedStream ----

TFragmentedStream::TFragmentedStream() = default;

TFragmentedStream::TFragmentedStream(const QString &AFileName, quint16 AMode, qint32 AMaxFragmentSize)
    : FFilename(AFileName), FStem(RemoveExtension(AFileName) + QLatin1Char('.')), FMode(AMode)
{
    if (AMode != fmOpenRead && AMode != fmShareDenyNone && AMode != fmCreate)
        throw EStreamError("Unsupported filemode.");
    // A fragment must hold more than the header for logical positions to exist.
    if (AMode == fmCreate && AMaxFragmentSize >= 0 && AMaxFragmentSize <= TFragmentedStreamHeader::Size)
        throw EStreamError("Invalid fragment size.");
    FStream = std::make_unique<TBufferedFileStream>(AFileName, AMode == fmCreate ? fmCreate : fmOpenRead);
    FOpenFragmentNr = 0;
    if (AMode == fmCreate) {
        Header.New();
        Header.MaxFragmentSize = AMaxFragmentSize;
        Header.LastFragmentNr = 0;
        // The header's own bytes are in the main file from the start.
        Header.LastFragmentSize = TFragmentedStreamHeader::Size;
        Header.SaveToStream(*FStream);
    } else {
        Header.LoadFromStream(*FStream);
        // A limit of 16 or less leaves the main file no room for data, and 0 would make Seek
        // divide by zero.
        if (HasFragments() && Header.MaxFragmentSize <= TFragmentedStreamHeader::Size)
            throw EStreamError("Read header error.");
    }
    CurrentFragmentNr = 0;
    CurrentFragmentOffset = TFragmentedStreamHeader::Size;
}

TFragmentedStream::~TFragmentedStream()
{
    try {
        Close();
    } catch (...) {
        // Nothing may leave a destructor; Close reports this failure.
    }
}

void TFragmentedStream::Close()
{
    if (FClosed)
        return;
    // Set before the work, so that the destructor does not try again after a Close that threw.
    FClosed = true;
    if (FMode == fmCreate) {
        // The last transfer may have left another fragment open, while the header belongs at
        // offset 0 of fragment 0.
        if (!OpenFragment(0, 0))
            throw EStreamError("Write header error.");
        Header.SaveToStream(*FStream);
    }
    CloseFragment();
}

QString TFragmentedStream::FragmentFileName(qint64 ANumber) const
{
    if (ANumber == 0)
        return FFilename;
    return FStem + QString::number(ANumber);
}

void TFragmentedStream::CloseFragment()
{
    // The members already say that nothing is open when the stream is closed, even if that throws;
    // the local pointer still frees it.
    std::unique_ptr<TBufferedFileStream> stream = std::move(FStream);
    FOpenFragmentNr = -1;
    if (stream)
        stream->Close();
}

// Makes ANumber the open fragment, positioned at AOffset, and keeps the file if it is already the
// right one. Exceptions derived from std::exception, also from closing the previous fragment,
// become false with nothing left open.
bool TFragmentedStream::OpenFragment(qint64 ANumber, qint64 AOffset)
{
    try {
        if (!FStream || FOpenFragmentNr != ANumber) {
            CloseFragment();
            QString path = FragmentFileName(ANumber);
            const QFileInfo info(path);
            QString directory = info.absolutePath();
            const QString name = info.fileName();
            // Repeats until the file exists or the handler cancels; without a handler a missing
            // file fails at once. The action starts as daRetry, so a handler need only change the
            // folder to have it searched.
            while (!QFileInfo::exists(path)) {
                if (!OnDiskChange)
                    return false;
                TDiskChangeAction action = daRetry;
                OnDiskChange(directory, name, action, ANumber + 1);
                if (action == daCancel)
                    return false;
                path = IncludeTrailingBackslash(directory) + name;
            }
            FStream = std::make_unique<TBufferedFileStream>(path, FMode == fmCreate ? fmOpenReadWrite : fmOpenRead);
            FOpenFragmentNr = ANumber;
        }
        // Needed even for a file already open, because SetFragment changes only the numbers and
        // not the file's position.
        FStream->SetPosition(AOffset);
        return true;
    } catch (const std::exception &) {
        FStream.reset();
        FOpenFragmentNr = -1;
        return false;
    }
}

// Opens nothing itself: the caller follows with OpenFragment or CreateFragment. The offset
// restarts at 0 because only the main file carries a header.
void TFragmentedStream::NextFragment()
{
    ++CurrentFragmentNr;
    CurrentFragmentOffset = 0;
    CloseFragment();
}

void TFragmentedStream::SetFragment(qint64 ANumber, qint64 AOffset)
{
    // Seeks within one fragment keep its file open.
    if (ANumber != CurrentFragmentNr)
        CloseFragment();
    CurrentFragmentNr = ANumber;
    CurrentFragmentOffset = AOffset;
}

bool TFragmentedStream::CreateFragment()
{
    // A fragment that already exists (writing again over earlier bytes) is
    // opened, not emptied.
    if (CurrentFragmentNr <= Header.LastFragmentNr)
        return OpenFragment(CurrentFragmentNr, 0);
    try {
        CloseFragment();
        FStream = std::make_unique<TBufferedFileStream>(FragmentFileName(CurrentFragmentNr), fmCreate);
        FOpenFragmentNr = CurrentFragmentNr;
        // Reached only once the file is open, so a failed creation adds no fragment to the header.
        // The size starts at 0 and is raised at the end of Write.
        Header.LastFragmentNr = static_cast<qint32>(CurrentFragmentNr);
        Header.LastFragmentSize = 0;
        return true;
    } catch (const std::exception &) {
        FStream.reset();
        FOpenFragmentNr = -1;
        return false;
    }
}

qint64 TFragmentedStream::FragmentPosition() const
{
    // With a limit of 1000, offset 50 in fragment 2 is logical position 2000 + 50 - 16 = 2034.
    const qint64 start = HasFragments() ? CurrentFragmentNr * Header.MaxFragmentSize : 0;
    return start + CurrentFragmentOffset - TFragmentedStreamHeader::Size;
}

qint64 TFragmentedStream::EndPosition() const
{
    // Widened before multiplying, as the product can exceed 32 bits. With a limit of 1000 and 300
    // bytes in fragment 2, the end is 2284.
    const qint64 start = HasFragments() ? qint64(Header.LastFragmentNr) * Header.MaxFragmentSize : 0;
    return start + Header.LastFragmentSize - TFragmentedStreamHeader::Size;
}

qint64 TFragmentedStream::Read(void *Buffer, qint64 Count)
{
    qint64 done = 0;
    char *out = static_cast<char *>(Buffer);
    while (Count > 0) {
        qint64 step = Count;
        if (HasFragments()) {
            if (CurrentFragmentOffset >= Header.MaxFragmentSize)
                NextFragment();
            // Stops at the fragment's edge: with a limit of 1000 and offset 900, a count of 250
            // takes 100 bytes here and 150 from the next fragment.
            step = std::min(Count, Header.MaxFragmentSize - CurrentFragmentOffset);
        }
        if (!OpenFragment(CurrentFragmentNr, CurrentFragmentOffset))
            break;
        const qint64 n = FStream->Read(out + done, step);
        done += n;
        CurrentFragmentOffset += n;
        Count -= n;
        if (n < step)
            break;
    }
    return done;
}

qint64 TFragmentedStream::Write(const void *Buffer, qint64 Count)
{
    if (FMode != fmCreate)
        return 0; // opened for reading
    qint64 done = 0;
    const char *in = static_cast<const char *>(Buffer);
    while (Count > 0) {
        if (!OpenFragment(CurrentFragmentNr, CurrentFragmentOffset))
            break;
        qint64 step = Count;
        if (HasFragments()) {
            // Checked only while bytes remain, so a write that exactly fills a fragment creates no
            // empty successor.
            if (CurrentFragmentOffset >= Header.MaxFragmentSize) {
                NextFragment();
                if (!CreateFragment())
                    break;
            }
            step = std::min(Count, Header.MaxFragmentSize - CurrentFragmentOffset);
        }
        const qint64 n = FStream->Write(in + done, step);
        done += n;
        CurrentFragmentOffset += n;
        Count -= n;
        if (n < step)
            break;
    }
    // Only growth of the last fragment moves the recorded end; rewriting earlier bytes leaves it
    // alone. The 32-bit field is capped at 2147483647.
    if (CurrentFragmentNr == Header.LastFragmentNr && CurrentFragmentOffset > Header.LastFragmentSize)
        Header.LastFragmentSize =
            static_cast<qint32>(std::min<qint64>(CurrentFragmentOffset, std::numeric_limits<qint32>::max()));
    return done;
}

qint64 TFragmentedStream::Seek(qint64 Offset, TSeekOrigin Origin)
{
    const qint64 target = SeekTarget(Offset, Origin, FragmentPosition(), EndPosition());
    // The header takes up room in fragment 0, so it is added before dividing: with a limit of
    // 1000, target 984 becomes 1000, which is fragment 1 at offset 0.
    const qint64 global = target + TFragmentedStreamHeader::Size;
    if (HasFragments())
        SetFragment(global / Header.MaxFragmentSize, global % Header.MaxFragmentSize);
    else
        SetFragment(0, global);
    return target;
}

qint64 TFragmentedStream::Size()
{
    return std::max<qint64>(EndPosition(), 0);
}

// ---- TFragmentedMemoryStream ----

TFragmentedMemoryStream::TFragmentedMemoryStream(TStream &AStream) : FSource(AStream)
{
    // The base part keeps FMode at fmOpenRead and has no file, so its destructor writes no header
    // into AStream.
    Header.LoadFromStream(AStream);
    FDataStart = AStream.Position();
}

qint64 TFragmentedMemoryStream::Read(void *Buffer, qint64 Count)
{
    // Transfers start at FSource's own position, so moving that stream elsewhere moves this one
    // too.
    return FSource.Read(Buffer, Count);
}

qint64 TFragmentedMemoryStream::Write(const void *Buffer, qint64 Count)
{
    return FSource.Write(Buffer, Count);
}

qint64 TFragmentedMemoryStream::Seek(qint64 Offset, TSeekOrigin Origin)
{
    const qint64 current = FSource.Position() - FDataStart;
    if (Origin == soCurrent && Offset == 0)
        return current;
    const qint64 target = SeekTarget(Offset, Origin, current, Size());
    // With the header at the start of FSource, logical position 100 is byte 116 there.
    FSource.SetPosition(target + FDataStart);
    return target;
}

qint64 TFragmentedMemoryStream::Size()
{
    // Measured from the source's real length; the header's LastFragmentSize plays no part.
    return std::max<qint64>(FSource.Size() - FDataStart, 0);
}
