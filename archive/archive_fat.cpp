/*
 * Holds the archive's file table in memory and converts it to and from its stored form. The table
 * header comes first and its version decides how the two strings of each entry are written: as
 * length-prefixed single bytes or as counted UTF-16. Numbers follow as four little-endian bytes,
 * so saving and loading must keep the same field order. Entries are owned one by one, which keeps
 * pointers to them valid while others are added or removed. The same table is also laid out as
 * text columns for a listing.
 */
#include "archive/archive_fat.h"

#include "common/cp1252.h"
#include "common/text_compare.h"

#include "archive/archive_errors.h"
#include "archive/streams.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

QString DecodeAnsi(const QByteArray &ABytes)
{
    return DecodeCp1252(ABytes);
}

// Characters the page cannot represent become '?'.
QByteArray EncodeAnsi(const QString &AText)
{
    return EncodeCp1252(AText);
}

void WriteNumber(TStream &AStream, qint32 AValue, const char *AMessage)
{
    // The byte order is fixed here, so that the file does not depend on the machine that writes
    // it.
    uchar bytes[4];
    qToLittleEndian(AValue, bytes);
    if (AStream.Write(bytes, 4) != 4)
        throw EArchiveError(AMessage);
}

qint32 ReadNumber(TStream &AStream, const char *AMessage)
{
    uchar bytes[4];
    if (AStream.Read(bytes, 4) != 4)
        throw EArchiveError(AMessage);
    return qFromLittleEndian<qint32>(bytes);
}

QString KindName(TCompressMode AMode)
{
    switch (AMode) {
    case cmStore:
        return QStringLiteral("Store");
    case cmFast:
        return QStringLiteral("Fast");
    case cmGood:
        return QStringLiteral("Good");
    default:
        return QStringLiteral("Unknown");
    }
}

} // namespace

// ---- string routines ----

void WriteShortString(TStream &AStream, const QString &AText)
{
    const QByteArray bytes = EncodeAnsi(AText);
    // The length has to fit in one byte. The limit applies to the encoded bytes, and longer text
    // is refused rather than cut.
    if (bytes.size() > 255)
        throw EFXError("Strings longer than 255 characters cannot be converted.");
    const uchar length = static_cast<uchar>(bytes.size());
    if (AStream.Write(&length, 1) != 1 || AStream.Write(bytes.constData(), length) != length)
        throw EStreamError("");
}

QString ReadShortString(TStream &AStream)
{
    uchar length = 0;
    if (AStream.Read(&length, 1) != 1)
        throw EStreamError("");
    // A length of 0 is valid: nothing more is read and the text is empty.
    QByteArray bytes(length, '\0');
    if (AStream.Read(bytes.data(), length) != length)
        throw EStreamError("");
    return DecodeAnsi(bytes);
}

void WriteWideString(TStream &AStream, const QString &AText)
{
    // The count is in UTF-16 units, not bytes: "ab" is stored as 2 followed by four bytes, and a
    // character outside the basic plane counts as 2.
    uchar count[4];
    qToLittleEndian(static_cast<qint32>(AText.size()), count);
    if (AStream.Write(count, 4) != 4)
        throw EStreamError("");
    QByteArray bytes(AText.size() * 2, '\0');
    qToLittleEndian<quint16>(AText.utf16(), AText.size(), bytes.data());
    if (AStream.Write(bytes.constData(), bytes.size()) != bytes.size())
        throw EStreamError("");
}

QString ReadWideString(TStream &AStream)
{
    uchar countBytes[4];
    if (AStream.Read(countBytes, 4) != 4)
        throw EStreamError("");
    const qint32 count = qFromLittleEndian<qint32>(countBytes);
    if (count < 0)
        throw EStreamError("");
    // The count comes from the file: the text grows only with the bytes
    // that are really there, a block at a time.
    constexpr qint64 block = 32768;
    QByteArray bytes;
    // Widened before doubling, since a count above 1073741823 would overflow 32 bits.
    qint64 left = qint64(count) * 2;
    while (left > 0) {
        const qint64 n = std::min(left, block);
        const qsizetype old = bytes.size();
        bytes.resize(old + n);
        if (AStream.Read(bytes.data() + old, n) != n)
            throw EStreamError("");
        left -= n;
    }
    // By now exactly two bytes per unit have been read, so the conversion fills the whole
    // uninitialized string.
    QString result(count, Qt::Uninitialized);
    qFromLittleEndian<quint16>(bytes.constData(), count, result.data());
    return result;
}

// ---- TArchiveFATEntry ----

QString TArchiveFATEntry::FullName() const
{
    // An entry without a path gets no leading backslash, which matches the names StoredName
    // produces for lookups.
    return Path.isEmpty() ? Name : Path + QLatin1Char('\\') + Name;
}

void TArchiveFATEntry::SaveToStream(TStream &AStream, qint32 AVersion) const
{
    // PhysicalFilename and Action are not stored; they matter only until the next rebuild.
    if (AVersion == TArchiveFATHeader::ShortStringVersion) {
        WriteShortString(AStream, Name);
        WriteShortString(AStream, Path);
    } else {
        WriteWideString(AStream, Name);
        WriteWideString(AStream, Path);
    }
    WriteNumber(AStream, Size, "Write error : Size.");
    WriteNumber(AStream, Position, "Write error : Position.");
    WriteNumber(AStream, SizeInArchive, "Write error : SizeInArchive.");
    const quint8 mode = CompressMode;
    if (AStream.Write(&mode, 1) != 1)
        throw EArchiveError("Write error : CompressMode.");
}

void TArchiveFATEntry::LoadFromStream(TStream &AStream, qint32 AVersion)
{
    if (AVersion == TArchiveFATHeader::ShortStringVersion) {
        Name = ReadShortString(AStream);
        Path = ReadShortString(AStream);
    } else {
        Name = ReadWideString(AStream);
        Path = ReadWideString(AStream);
    }
    Size = ReadNumber(AStream, "Read error : Size.");
    Position = ReadNumber(AStream, "Read error : Position.");
    SizeInArchive = ReadNumber(AStream, "Read error : SizeInArchive.");
    quint8 mode = 0;
    if (AStream.Read(&mode, 1) != 1)
        throw EArchiveError("Read error : CompressMode.");
    // An unknown kind does not stop the table from loading; the entry is refused only when a
    // compressor is created for it.
    CompressMode = static_cast<TCompressMode>(mode);
    Action = aNothing;
}

QString TArchiveFATEntry::AsString() const
{
    QString ratio = QStringLiteral("0%");
    // An empty file keeps "0%", which avoids dividing by zero. For others, 250 stored bytes of
    // 2000 are 12.5 percent, shown as "12%".
    if (Size > 0) {
        // Halves round to the even neighbour (the default rounding mode).
        const double percent = std::nearbyint(double(SizeInArchive) / double(Size) * 100.0);
        ratio = QString::number(static_cast<qint64>(percent)) + QLatin1Char('%');
    }
    // The widths must match those in DisplayHeader1. Padding does not shorten, so a long name
    // pushes the later columns to the right.
    return PadRight(AsciiUpperCase(Name), 13) + PadRight(AsciiUpperCase(Path), 15) +
           PadLeft(KindName(CompressMode), 8) + PadLeft(QString::number(Position), 9) +
           PadLeft(QString::number(Size), 9) + PadLeft(QString::number(SizeInArchive), 9) + PadLeft(ratio, 6);
}

// ---- TArchiveFAT ----

TArchiveFAT::TArchiveFAT() = default;
TArchiveFAT::~TArchiveFAT() = default;

void TArchiveFAT::New()
{
    FEntries.clear();
    Header.New();
}

TArchiveFATEntry *TArchiveFAT::GetFATEntry(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return nullptr;
    // The table keeps ownership; the pointer is good until the entry is deleted or the table is
    // cleared.
    return FEntries[static_cast<size_t>(AIndex)].get();
}

TArchiveFATEntry *TArchiveFAT::AddFile(const QString &AFilename, const QString &APath, const QString &APhysicalFilename,
                                       qint32 ASize, TCompressMode ACompressMode)
{
    auto entry = std::make_unique<TArchiveFATEntry>();
    entry->Name = AFilename;
    entry->Path = APath;
    entry->PhysicalFilename = APhysicalFilename;
    entry->Size = ASize;
    entry->CompressMode = ACompressMode;
    // Both remain 0 until a rebuild writes the data and fills them in. Names already present are
    // not looked for here.
    entry->Position = 0;
    entry->SizeInArchive = 0;
    entry->Action = aAdd;
    FEntries.push_back(std::move(entry));
    return FEntries.back().get();
}

void TArchiveFAT::DeleteFile(int AIndex)
{
    if (AIndex < 0 || AIndex >= Count())
        return;
    // Later entries move down by one, so a caller deleting in a loop should run backwards or
    // search again.
    FEntries.erase(FEntries.begin() + AIndex);
}

void TArchiveFAT::SaveToStream(TStream &AStream)
{
    // The count is brought up to date before the header is written, because loading relies on it
    // to know how many entries follow.
    Header.NrFATEntries = Count();
    Header.SaveToStream(AStream);
    for (const auto &entry : FEntries)
        entry->SaveToStream(AStream, Header.Version);
}

void TArchiveFAT::LoadFromStream(TStream &AStream)
{
    // Entries are added to those already held, so the table must be emptied with New beforehand.
    Header.LoadFromStream(AStream);
    // Entries are read one by one, never reserved from the count: a count
    // larger than the file ends in a read error at the file's end.
    for (qint32 i = 0; i < Header.NrFATEntries; ++i) {
        auto entry = std::make_unique<TArchiveFATEntry>();
        entry->LoadFromStream(AStream, Header.Version);
        FEntries.push_back(std::move(entry));
    }
}

QString TArchiveFAT::DisplayHeader1()
{
    return PadRight(QStringLiteral("Name"), 13) + PadRight(QStringLiteral("Path"), 15) +
           PadLeft(QStringLiteral("Mode"), 8) + PadLeft(QStringLiteral("Position"), 9) +
           PadLeft(QStringLiteral("Size"), 9) + PadLeft(QStringLiteral("Packed"), 9) +
           PadLeft(QStringLiteral("Ratio"), 6);
}

QString TArchiveFAT::DisplayHeader2()
{
    return QString(70, QLatin1Char('-'));
}
