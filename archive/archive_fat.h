// The archive's file table (FAT): its entries and how they are stored.
#pragma once

#include "archive/archive_common.h"
#include "archive/archive_header.h"

#include <QString>

#include <memory>
#include <vector>

class TStream;

enum TAction : int { aNothing = 0, aAdd = 1 };

class TArchiveFATEntry {
public:
    QString Name; // file name inside the archive, no folder
    QString Path; // folder inside the archive, no leading or trailing backslash
    qint32 Size = 0;
    qint32 Position = 0; // logical position of the stored data
    qint32 SizeInArchive = 0;
    TCompressMode CompressMode = cmGood;
    qint32 CRC = 0;           // never filled or stored
    QString PhysicalFilename; // the file an addition takes its data from
    TAction Action = aNothing;
    void *UserData = nullptr; // for the application; not owned, not stored

    // Path, a backslash and Name; just Name at the top.
    QString FullName() const;

    // Names as short strings (ANSI) for version 102, wide strings otherwise;
    // then Size, Position, SizeInArchive and CompressMode. A short transfer
    // of a number raises EArchiveError "Write error : Size." ... "Read error
    // : CompressMode."; of a name, EStreamError with an empty message.
    void SaveToStream(TStream &AStream, qint32 AVersion) const;
    void LoadFromStream(TStream &AStream, qint32 AVersion);

    // One line of the archive listing.
    QString AsString() const;
};

class TArchiveFAT {
public:
    TArchiveFAT();
    ~TArchiveFAT();
    TArchiveFAT(const TArchiveFAT &) = delete;
    TArchiveFAT &operator=(const TArchiveFAT &) = delete;

    TArchiveFATHeader Header;

    void New();
    int Count() const { return static_cast<int>(FEntries.size()); }
    // nullptr for an index outside the table.
    TArchiveFATEntry *GetFATEntry(int AIndex) const;
    TArchiveFATEntry *AddFile(const QString &AFilename, const QString &APath, const QString &APhysicalFilename,
                              qint32 ASize, TCompressMode ACompressMode);
    void DeleteFile(int AIndex);
    void DeleteAll() { New(); }

    // Writes the header (with the entry count) and every entry in the
    // header's version.
    void SaveToStream(TStream &AStream);
    // Reads the header and its entries, appended to those already here; a
    // failed load keeps the entries read so far.
    void LoadFromStream(TStream &AStream);

    static QString DisplayHeader1();
    static QString DisplayHeader2();

private:
    std::vector<std::unique_ptr<TArchiveFATEntry>> FEntries;
};

// Short strings: a length byte and that many bytes in the ANSI code page
// (Windows-1252). Texts of 256 characters or more raise EFXError "Strings
// longer than 255 characters cannot be converted.".
void WriteShortString(TStream &AStream, const QString &AText);
QString ReadShortString(TStream &AStream);
// Wide strings: a 4-byte character count and that many UTF-16LE code units.
void WriteWideString(TStream &AStream, const QString &AText);
QString ReadWideString(TStream &AStream);
