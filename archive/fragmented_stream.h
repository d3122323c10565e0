// An archive file seen as one stream that begins after a 16-byte header and
// may be spread over several fragment files of a fixed maximum size
// (ARCHIVE.DAT, ARCHIVE.1, ARCHIVE.2 ...). Logical position 0 is the first
// byte after the header.
#pragma once

#include "archive/streams.h"

#include <QString>

#include <functional>
#include <memory>

class TBufferedFileStream;

// The header at the start of the main file (four little-endian integers).
class TFragmentedStreamHeader {
public:
    static constexpr qint32 CurrentVersion = 100;
    static constexpr int Size = 16;

    qint32 Version = CurrentVersion;
    // Size of every fragment file, the first one's header included; any
    // negative value: one file without fragments.
    qint32 MaxFragmentSize = -1;
    qint32 LastFragmentNr = 0;
    // Bytes in the last fragment file (in the main file the header counts).
    qint32 LastFragmentSize = 0;

    qint64 NrFragments() const { return qint64(LastFragmentNr) + 1; }
    void New() { Version = CurrentVersion; }

    // EStreamError "Write header error." / "Read header error." on a short
    // transfer, "Version error." for a version other than 100.
    void SaveToStream(TStream &AStream) const;
    void LoadFromStream(TStream &AStream);
};

enum TDiskChangeAction : int { daRetry = 0, daCancel = 1 };

// Asked when a fragment file is missing: ADirectory may be changed to the
// folder to look in next; AFragmentNr is the 1-based volume number.
using TDiskChangeEvent =
    std::function<void(QString &ADirectory, const QString &AFilename, TDiskChangeAction &AAction, qint64 AFragmentNr)>;

class TFragmentedStream : public TStream {
public:
    // AMode: fmOpenRead (0), fmShareDenyNone (64, read) or fmCreate (65280);
    // any other raises EStreamError "Unsupported filemode.". In create mode
    // the header is written with AMaxFragmentSize, else it is read.
    TFragmentedStream(const QString &AFileName, quint16 AMode, qint32 AMaxFragmentSize = -1);
    // In create mode the header is written again (errors are dropped here;
    // call Close to see them).
    ~TFragmentedStream() override;

    // A short transfer means a fragment was missing, refused or ended.
    qint64 Read(void *Buffer, qint64 Count) override;
    qint64 Write(const void *Buffer, qint64 Count) override;
    // Touches no file; the next transfer opens the fragment needed. soEnd
    // counts back from the end the header records.
    qint64 Seek(qint64 Offset, TSeekOrigin Origin) override;
    qint64 Size() override;

    // In create mode writes the final header; closes the open fragment.
    void Close();

    qint64 NrFragments() const { return Header.NrFragments(); }
    QString Filename() const { return FFilename; }
    quint16 Mode() const { return FMode; }

    TFragmentedStreamHeader Header;
    TDiskChangeEvent OnDiskChange;

protected:
    TFragmentedStream(); // for streams without files of their own

private:
    bool HasFragments() const { return Header.MaxFragmentSize >= 0; }
    bool OpenFragment(qint64 ANumber, qint64 AOffset);
    void NextFragment();
    void SetFragment(qint64 ANumber, qint64 AOffset);
    bool CreateFragment();
    qint64 FragmentPosition() const;
    qint64 EndPosition() const;
    QString FragmentFileName(qint64 ANumber) const;
    void CloseFragment();

    std::unique_ptr<TBufferedFileStream> FStream;
    qint64 FOpenFragmentNr = -1;
    qint64 CurrentFragmentNr = 0;
    qint64 CurrentFragmentOffset = TFragmentedStreamHeader::Size;
    QString FFilename;
    QString FStem;
    quint16 FMode = fmOpenRead;
    bool FClosed = false;
};

// The same layout held in another stream (not owned), taken as one piece.
class TFragmentedMemoryStream : public TFragmentedStream {
public:
    // Reads the header at AStream's position, expected to be its start.
    explicit TFragmentedMemoryStream(TStream &AStream);

    qint64 Read(void *Buffer, qint64 Count) override;
    qint64 Write(const void *Buffer, qint64 Count) override;
    qint64 Seek(qint64 Offset, TSeekOrigin Origin) override;
    qint64 Size() override;

private:
    TStream &FSource;
    qint64 FDataStart;
};

// The file name without its last dot and what follows (a dot in a folder
// name does not count); the fragment stem is this plus ".".
QString RemoveExtension(const QString &AFileName);
// A folder with a trailing path separator ("/"; one ending in "\\" or "/"
// is kept as it is).
QString IncludeTrailingBackslash(const QString &ADirectory);
