/*
 * Turns the archive header and the file-table header into bytes and back. The base class moves the
 * version; the derived SaveToStream and LoadFromStream call it first and then move their own
 * fields, so both directions must keep the same order. A short transfer ends in an EArchiveError.
 */
#include "archive/archive_header.h"

#include "archive/archive_errors.h"
#include "archive/streams.h"

#include <QtEndian>

namespace {

// Goes through a byte array so that the stored order is little-endian on any host.
void WriteInt(TStream &AStream, qint32 AValue)
{
    uchar bytes[4];
    qToLittleEndian(AValue, bytes);
    if (AStream.Write(bytes, 4) != 4)
        throw EArchiveError("Write error.");
}

qint32 ReadInt(TStream &AStream)
{
    uchar bytes[4];
    if (AStream.Read(bytes, 4) != 4)
        throw EArchiveError("Read error.");
    return qFromLittleEndian<qint32>(bytes);
}

} // namespace

TArchiveCustomHeader::~TArchiveCustomHeader() = default;

void TArchiveCustomHeader::SaveToStream(TStream &AStream)
{
    WriteInt(AStream, Version);
}

void TArchiveCustomHeader::LoadFromStream(TStream &AStream)
{
    Version = ReadInt(AStream);
    // CorrectVersion must be set before a load, which New does from the constructors. With 103
    // there, stored versions 102 and 103 pass and 104 is refused.
    if (Version > CorrectVersion)
        throw EArchiveError("Version error.");
}

// ---- TArchiveHeader ----

TArchiveHeader::TArchiveHeader()
{
    TArchiveHeader::New();
}

void TArchiveHeader::New()
{
    CorrectVersion = CurrentVersion;
    Version = CurrentVersion;
    MaxArchiveFileSize = -1;
}

void TArchiveHeader::SaveToStream(TStream &AStream)
{
    TArchiveCustomHeader::SaveToStream(AStream);
    // A single byte needs no byte-order conversion and limits the count to 255.
    if (AStream.Write(&NrArchiveFiles, 1) != 1)
        throw EArchiveError("Write error.");
    WriteInt(AStream, MaxArchiveFileSize);
}

void TArchiveHeader::LoadFromStream(TStream &AStream)
{
    TArchiveCustomHeader::LoadFromStream(AStream);
    if (AStream.Read(&NrArchiveFiles, 1) != 1)
        throw EArchiveError("Read error.");
    MaxArchiveFileSize = ReadInt(AStream);
}

// ---- TArchiveFATHeader ----

TArchiveFATHeader::TArchiveFATHeader()
{
    TArchiveFATHeader::New();
}

void TArchiveFATHeader::New()
{
    CorrectVersion = CurrentVersion;
    Version = CurrentVersion;
}

void TArchiveFATHeader::SaveToStream(TStream &AStream)
{
    TArchiveCustomHeader::SaveToStream(AStream);
    WriteInt(AStream, NrFATEntries);
}

void TArchiveFATHeader::LoadFromStream(TStream &AStream)
{
    TArchiveCustomHeader::LoadFromStream(AStream);
    NrFATEntries = ReadInt(AStream);
}
