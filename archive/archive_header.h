// The archive header and the file-table header: a 4-byte version each,
// followed by their fields (little-endian).
#pragma once

#include <QtGlobal>

class TStream;

class TArchiveCustomHeader {
public:
    virtual ~TArchiveCustomHeader();

    // The newest version this class understands.
    qint32 CorrectVersion = 0;
    qint32 Version = 0;

    virtual void New() = 0;
    // EArchiveError "Write error." on a short write.
    virtual void SaveToStream(TStream &AStream);
    // EArchiveError "Read error." on a short read, "Version error." for a
    // version above CorrectVersion (older versions are accepted).
    virtual void LoadFromStream(TStream &AStream);
};

class TArchiveHeader : public TArchiveCustomHeader {
public:
    static constexpr qint32 CurrentVersion = 102;

    TArchiveHeader();

    // The number of files (fragments) that make up the archive.
    quint8 NrArchiveFiles = 0;
    // The fragment size the archive was built with, -1 for one file.
    qint32 MaxArchiveFileSize = -1;

    void New() override;
    void SaveToStream(TStream &AStream) override;
    void LoadFromStream(TStream &AStream) override;
};

class TArchiveFATHeader : public TArchiveCustomHeader {
public:
    // Version 102 stores names as short strings, 103 as wide strings.
    static constexpr qint32 CurrentVersion = 103;
    static constexpr qint32 ShortStringVersion = 102;

    TArchiveFATHeader();

    qint32 NrFATEntries = 0;

    void New() override;
    void SaveToStream(TStream &AStream) override;
    void LoadFromStream(TStream &AStream) override;
};
