// The program's archive of files: an archive file of fragmented-stream
// layout holding the archive header, the file table and each entry's data
// stored with one of the four kinds of compression. Entries are found by
// their full name, extracted into streams or files, and archives are built
// anew with entries added, replaced and deleted.
#pragma once

#include "archive/archive_common.h"
#include "archive/archive_errors.h"
#include "archive/archive_fat.h"
#include "archive/archive_header.h"
#include "archive/compressor.h"
#include "archive/fragmented_stream.h"

#include <QString>

#include <functional>
#include <memory>

class TCompressor;
class TStream;

// The silent abort of a cancelled extraction or rebuild.
class EAbort : public EFXError {
public:
    EAbort();
};

enum TArchiveState : int { asNoFileLoaded = 0, asFileLoaded = 1, asFileModified = 2 };

using TArchiveProgressEvent = std::function<void(int ACurrentFileNr, int ATotalNrFiles, const QString &AFilename)>;

class TArchive {
public:
    TArchive();
    ~TArchive();
    TArchive(const TArchive &) = delete;
    TArchive &operator=(const TArchive &) = delete;

    // Reads the header and file table of an archive file (shared read
    // access). Any failure leaves the archive in asNoFileLoaded and is
    // raised again.
    void Open(const QString &AFilename);
    // The same over an archive held in AStream (not owned; kept by the
    // caller while the archive is open). Filename becomes empty.
    void OpenFromStream(TStream &AStream);
    void Close();
    // Creates an empty archive file and saves its header and table.
    void New(const QString &AFilename);
    // Writes the header and table in place at the start of the archive.
    void Save();

    // Adds the file APath\AFilename as the entry AFilename (which may hold
    // folders), replacing an entry of that full name; the data is read at
    // the next rebuild. EArchiveError "File not found." for a missing file.
    void AddFile(const QString &APath, const QString &AFilename);
    // Adds an entry AFilename with AStream's bytes (from its start) and
    // rebuilds the archive at once. A namesake already there stays.
    void AddFileStreamAndSave(const QString &APath, const QString &AFilename, TStream &AStream);
    // Both take effect at the next rebuild; an index outside the table does
    // nothing.
    void DeleteFile(int AIndex);
    void DeleteAll();
    // Rebuilds the archive with all changes.
    void ProcessChanges();

    // Writes the entry's bytes at AStream's position. An index outside the
    // table raises EArchiveError "File index out of range."; data that does
    // not decode to the entry's Size raises the kind's error or
    // ECompressorError "Archive Corrupt, extracted file corrupt", and no
    // more than Size bytes are written.
    void ExtractFileToStream(TStream &AStream, int AIndex);
    void ExtractToFile(const QString &ADestFilename, int AIndex);
    // Into ADestDir, below the entry's folder when RecurseSubdirectories is
    // on. An entry whose stored name is absolute, has a drive or climbs
    // with ".." is refused with EArchiveError "Unsafe file name.".
    void ExtractFile(const QString &ADestDir, int AIndex);
    void ExtractAll(const QString &ADestDir);
    // Every entry whose Name equals AFileSpec ignoring case (no wildcards).
    void Extract(const QString &ADestDir, const QString &AFileSpec);

    // The first entry whose full name equals AFilename without regard to the
    // case of A to Z; -1 when there is none.
    int FilenameToIndex(const QString &AFilename) const;

    // Asked from a progress event: the running extraction or rebuild then
    // ends with EAbort.
    void CancelCurrentOperation() { FCancelCurrentOperation = true; }

    TArchiveFAT &FAT() { return FFAT; }
    const TArchiveFAT &FAT() const { return FFAT; }
    TArchiveState State() const { return FState; }
    QString Filename() const { return FFilename; }
    qint64 FileSize() const;
    int NrArchiveFiles() const { return FHeader.NrArchiveFiles; }

    qint32 MaxArchiveFileSize() const { return FMaxArchiveFileSize; }
    void SetMaxArchiveFileSize(qint32 AValue);
    const TDiskChangeEvent &OnDiskChange() const { return FOnDiskChange; }
    void SetOnDiskChange(const TDiskChangeEvent &AEvent);

    bool RecurseSubdirectories = true;
    TCompressMode CompressMode = cmGZip;
    TArchiveProgressEvent OnProgress;
    TProgressEvent OnFileProgress;

private:
    std::unique_ptr<TCompressor> CreateCompressor(TCompressMode AMode) const;
    void LoadHeaderAndTable();
    void CompressEntry(TArchiveFATEntry &AEntry, TStream &ASource, TStream &ADest);
    void AddEntryFromFile(TArchiveFATEntry &AEntry, TStream &ADest);
    void AddEntryFromStream(TArchiveFATEntry &AEntry, TStream &ASource, TStream &ADest);
    void CopyEntry(TArchiveFATEntry &AEntry, TStream &ADest);
    void Rebuild(TStream *AStream, const TArchiveFATEntry *AStreamEntry);
    void ReplaceArchiveFiles(const QString &ATempFilename, qint64 ANewFragments);
    TArchiveFATEntry &AddEntry(const QString &AFilename, const QString &APhysicalFilename, qint32 ASize);

    TArchiveHeader FHeader;
    TArchiveFAT FFAT;
    std::unique_ptr<TFragmentedStream> FStream;
    QString FFilename;
    TArchiveState FState = asNoFileLoaded;
    bool FCancelCurrentOperation = false;
    qint32 FMaxArchiveFileSize = -1;
    TDiskChangeEvent FOnDiskChange;
};
