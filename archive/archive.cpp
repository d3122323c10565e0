/*
 * Keeps one archive open as a stream beside its header and file table, extracts entries from it
 * and rewrites it when entries change. AddFile and the delete methods change only the table in
 * memory. Rebuild then writes a temporary archive, copying stored entries byte for byte and
 * compressing added ones, and ReplaceArchiveFiles renames it into place before Open loads it
 * afresh. If that fails before the replacement is done, the saved positions, sizes and actions go
 * back, so the table fits the old file again. Extraction runs through a wrapper that holds the
 * output to the size in the table.
 */
#include "archive/archive.h"

#include "archive/buffered_stream.h"
#include "archive/compressor_fast.h"
#include "archive/compressor_good.h"
#include "archive/compressor_gzip.h"
#include "archive/streams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

EAbort::EAbort() : EFXError("Operation aborted") {}

namespace {

// Sizes and positions are signed 32-bit numbers in the file table, so nothing beyond 2147483647
// can be recorded.
constexpr qint64 MaxInt32 = std::numeric_limits<qint32>::max();

// Independent of the locale: 'b' becomes 'B', while an accented letter comes back unchanged and so
// matches only itself.
char16_t FoldAscii(char16_t AChar)
{
    return AChar >= u'a' && AChar <= u'z' ? char16_t(AChar - u'a' + u'A') : AChar;
}

// Equal without regard to the case of A to Z only.
bool SameAsciiText(const QString &A, const QString &B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i)
        if (FoldAscii(A.at(i).unicode()) != FoldAscii(B.at(i).unicode()))
            return false;
    return true;
}

// Stored names use backslashes; on disk they become the platform's folders.
QString StoredName(const QString &AFilename)
{
    // The slashes are turned first, so that leading ones of either kind are then stripped:
    // "//maps/a.dat" becomes "\\maps\a.dat" and ends as "maps\a.dat".
    QString name = AFilename;
    name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (name.startsWith(QLatin1Char('\\')))
        name = RemoveLeadingBackslash(name);
    return name;
}

QString DiskName(const QString &AName)
{
    QString name = AName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name;
}

bool HasUnsafeCharacter(const QString &AText)
{
    // Control characters are refused, and so is the colon, which on Windows introduces a drive or
    // an alternate data stream.
    for (const QChar c : AText)
        if (c.unicode() < 0x20 || c == QLatin1Char(':'))
            return true;
    return false;
}

// An entry may only name a file below the folder it is extracted into.
bool IsSafeEntryName(const TArchiveFATEntry &AEntry, bool AWithPath)
{
    const QString &name = AEntry.Name;
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || HasUnsafeCharacter(name) ||
        name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/')))
        return false;
    // Without folders the path plays no part in the target's name, so it need not pass the tests
    // below.
    if (!AWithPath)
        return true;
    const QString &path = AEntry.Path;
    if (path.startsWith(QLatin1Char('\\')) || path.startsWith(QLatin1Char('/')) || HasUnsafeCharacter(path))
        return false;
    // Both kinds of slash separate folders here, so "a/..\b" splits into "a", ".." and "b" and is
    // refused. Only a whole part counts: a folder called "a..b" is accepted.
    QString folders = path;
    folders.replace(QLatin1Char('/'), QLatin1Char('\\'));
    for (const QString &part : folders.split(QLatin1Char('\\')))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

qint32 CheckedPosition(qint64 AValue)
{
    // The test is made on the 64-bit value, before the cast could wrap it into a wrong but
    // plausible position.
    if (AValue < 0 || AValue > MaxInt32)
        throw EArchiveError("Archive too large.");
    return static_cast<qint32>(AValue);
}

QString FragmentName(const QString &AFilename, qint64 ANumber)
{
    // Fragment 0 bears the archive's own name; the name of fragment 3 ends in ".3".
    return ANumber == 0 ? AFilename : RemoveExtension(AFilename) + QLatin1Char('.') + QString::number(ANumber);
}

// A new, empty file next to AFilename whose name shares nothing with the
// archive's fragment names: "<name>-XXXXXX<extension>".
QString UniqueSiblingName(const QString &AFilename, const QString &AExtension)
{
    const QFileInfo info(AFilename);
    QTemporaryFile file(info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("-XXXXXX") +
                        AExtension);
    // The empty file must outlive this object, because its presence on disk is what keeps the name
    // taken until the caller fills or replaces it.
    file.setAutoRemove(false);
    if (!file.open())
        throw EArchiveError("Cannot create temporary archive.");
    const QString name = file.fileName();
    file.close();
    return name;
}

// Counts upwards from 1 and stops at the first number with no file, so fragments beyond a gap stay
// on disk.
void RemoveFragmentSet(const QString &AFilename)
{
    QFile::remove(AFilename);
    for (qint64 k = 1; QFile::exists(FragmentName(AFilename, k)); ++k)
        QFile::remove(FragmentName(AFilename, k));
}

bool MoveFile(const QString &AFrom, const QString &ATo)
{
    // With an error code the rename reports failure as a result instead of throwing, which lets
    // ReplaceArchiveFiles undo its earlier moves.
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(AFrom.toStdU16String()), std::filesystem::path(ATo.toStdU16String()),
                            error);
    return !error;
}

// The target of an extraction: passes on at most the entry's size and
// notes whether the data would have gone on beyond it or stopped short.
class TEntryOutput : public TStream {
public:
    TEntryOutput(TStream &ADest, qint64 ASize) : FDest(ADest), FSize(ASize) {}

    qint64 Read(void *, qint64) override { return 0; }
    qint64 Write(const void *Buffer, qint64 Count) override
    {
        if (Count <= 0)
            return 0;
        // With FSize 10 and 8 bytes written, a block of 5 has room for 2: those 2 are passed on,
        // FOverrun is set, and 5 is returned so that the decompressor does not take the cut for a
        // failed write.
        const qint64 room = std::max<qint64>(FSize - FWritten, 0);
        const qint64 n = std::min(Count, room);
        if (n > 0) {
            const qint64 done = FDest.Write(Buffer, n);
            FWritten += std::max<qint64>(done, 0);
            // A short write by the target itself is reported as it is, so it can be told from
            // surplus data.
            if (done != n)
                return done;
        }
        if (Count > n)
            FOverrun = true;
        return Count;
    }
    qint64 Seek(qint64 Offset, TSeekOrigin Origin) override
    {
        // Only the question for the current position is answered; real movement would upset the
        // count of bytes written.
        if (Offset != 0 || Origin != soCurrent)
            throw EStreamError("Seek error.");
        return FWritten;
    }
    qint64 Size() override { return FWritten; }

    bool Complete() const { return !FOverrun && FWritten == FSize; }

private:
    TStream &FDest;
    qint64 FSize;
    qint64 FWritten = 0;
    bool FOverrun = false;
};

} // namespace

TArchive::TArchive() = default;

// Closing does not save: changes that have not been through a rebuild are lost with the object.
TArchive::~TArchive()
{
    try {
        Close();
    } catch (...) {
        // Nothing may leave a destructor.
    }
}

// The table follows directly on the header, so the two must be read in this order. Loading appends
// to the table, which is why the callers run Close first to empty it.
void TArchive::LoadHeaderAndTable()
{
    FStream->SetPosition(0);
    FHeader.LoadFromStream(*FStream);
    FFAT.LoadFromStream(*FStream);
}

void TArchive::Open(const QString &AFilename)
{
    Close();
    try {
        FStream = std::make_unique<TFragmentedStream>(AFilename, fmShareDenyNone);
        // The handler is set before the first read, so it is already in place while the header and
        // table are loaded.
        FStream->OnDiskChange = FOnDiskChange;
        LoadHeaderAndTable();
        FMaxArchiveFileSize = FHeader.MaxArchiveFileSize;
        FFilename = AFilename;
        FCancelCurrentOperation = false;
        FState = asFileLoaded;
    } catch (...) {
        FStream.reset();
        FState = asNoFileLoaded;
        FHeader.New();
        FFAT.New();
        throw;
    }
}

void TArchive::OpenFromStream(TStream &AStream)
{
    Close();
    try {
        FStream = std::make_unique<TFragmentedMemoryStream>(AStream);
        FStream->OnDiskChange = FOnDiskChange;
        LoadHeaderAndTable();
        FMaxArchiveFileSize = FHeader.MaxArchiveFileSize;
        // The empty name marks an archive without a file of its own; Rebuild refuses to work on
        // it.
        FFilename.clear();
        FCancelCurrentOperation = false;
        FState = asFileLoaded;
    } catch (...) {
        FStream.reset();
        FState = asNoFileLoaded;
        FHeader.New();
        FFAT.New();
        throw;
    }
}

void TArchive::Close()
{
    // The stream is taken out of the object first, so the archive already counts as unloaded, with
    // an empty table, should closing the stream throw.
    std::unique_ptr<TFragmentedStream> stream = std::move(FStream);
    FState = asNoFileLoaded;
    FHeader.New();
    FHeader.NrArchiveFiles = 0;
    FFAT.New();
    if (stream)
        stream->Close();
}

void TArchive::New(const QString &AFilename)
{
    Close();
    try {
        FStream = std::make_unique<TFragmentedStream>(AFilename, fmCreate, FMaxArchiveFileSize);
        FStream->OnDiskChange = FOnDiskChange;
        FFilename = AFilename;
        FHeader.New();
        // The header has just been reset, so the chosen size limit has to be entered again before
        // it is saved.
        FHeader.MaxArchiveFileSize = FMaxArchiveFileSize;
        FHeader.NrArchiveFiles = 1;
        FFAT.New();
        // Save does nothing in the state asNoFileLoaded, so the state has to change before the
        // call.
        FState = asFileModified;
        Save();
    } catch (...) {
        FStream.reset();
        FState = asNoFileLoaded;
        throw;
    }
}

void TArchive::Save()
{
    if (!FStream || FState == asNoFileLoaded)
        return;
    FStream->SetPosition(0);
    FHeader.SaveToStream(*FStream);
    FFAT.SaveToStream(*FStream);
    FState = asFileLoaded;
}

qint64 TArchive::FileSize() const
{
    return FStream ? FStream->Size() : 0;
}

void TArchive::SetMaxArchiveFileSize(qint32 AValue)
{
    // Both copies are compared because Close resets the header but leaves the field alone. The new
    // limit shapes files only when New or Rebuild next creates a stream.
    if (FMaxArchiveFileSize == AValue && FHeader.MaxArchiveFileSize == AValue)
        return;
    FMaxArchiveFileSize = AValue;
    FHeader.MaxArchiveFileSize = AValue;
    if (FStream)
        FState = asFileModified;
}

void TArchive::SetOnDiskChange(const TDiskChangeEvent &AEvent)
{
    // Remembered for streams opened later and handed to the one now open.
    FOnDiskChange = AEvent;
    if (FStream)
        FStream->OnDiskChange = AEvent;
}

TArchiveFATEntry &TArchive::AddEntry(const QString &AFilename, const QString &APhysicalFilename, qint32 ASize)
{
    // Splits at the last backslash: "maps\e1\a.dat" gives the name "a.dat" and the path "maps\e1".
    // Without a backslash the path is empty.
    const qsizetype slash = AFilename.lastIndexOf(QLatin1Char('\\'));
    const QString name = AFilename.mid(slash + 1);
    QString path = slash < 0 ? QString() : AFilename.left(slash);
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    TArchiveFATEntry *entry = FFAT.AddFile(name, path, APhysicalFilename, ASize, CompressMode);
    FState = asFileModified;
    return *entry;
}

void TArchive::AddFile(const QString &APath, const QString &AFilename)
{
    const QString stored = StoredName(AFilename);
    const QString physical = DiskName(PathWithBackslash(APath) + stored);
    const QFileInfo info(physical);
    if (!info.isFile())
        throw EArchiveError("File not found.");
    qint64 size = 0;
    {
        // Opened only to measure it. The data is read at the rebuild, when CompressEntry records
        // the size afresh.
        TFileStream file(physical, fmOpenRead | fmShareDenyWrite);
        size = file.Size();
    }
    if (size > MaxInt32)
        throw EArchiveError("File too large.");
    // Runs only after the checks above, so a refused file leaves the old entry in the table. The
    // loop is needed since AddFileStreamAndSave can leave several entries of one name.
    for (int index = FilenameToIndex(stored); index >= 0; index = FilenameToIndex(stored))
        FFAT.DeleteFile(index);
    AddEntry(stored, physical, static_cast<qint32>(size));
}

void TArchive::AddFileStreamAndSave(const QString &APath, const QString &AFilename, TStream &AStream)
{
    AStream.SetPosition(0);
    const qint64 size = AStream.Size();
    if (size > MaxInt32)
        throw EArchiveError("File too large.");
    const QString stored = StoredName(AFilename);
    // The reference stays good while other entries come and go, because the table holds each entry
    // in its own allocation. A successful rebuild loads a new table and ends its life.
    TArchiveFATEntry &entry = AddEntry(stored, DiskName(PathWithBackslash(APath) + stored), static_cast<qint32>(size));
    try {
        Rebuild(&AStream, &entry);
    } catch (...) {
        // The entry has no data anywhere but in AStream: it goes again.
        for (int i = FFAT.Count() - 1; i >= 0; --i)
            if (FFAT.GetFATEntry(i) == &entry)
                FFAT.DeleteFile(i);
        throw;
    }
}

void TArchive::DeleteFile(int AIndex)
{
    if (!FFAT.GetFATEntry(AIndex))
        return;
    // Only the table entry goes. The stored bytes remain in the archive until a rebuild, which
    // copies just the entries still listed.
    FFAT.DeleteFile(AIndex);
    FState = asFileModified;
}

void TArchive::DeleteAll()
{
    FFAT.DeleteAll();
    FState = asFileModified;
}

void TArchive::ProcessChanges()
{
    Rebuild(nullptr, nullptr);
}

std::unique_ptr<TCompressor> TArchive::CreateCompressor(TCompressMode AMode) const
{
    std::unique_ptr<TCompressor> compressor;
    switch (AMode) {
    case cmStore:
        compressor = std::make_unique<TCompressorNull>();
        break;
    case cmFast:
        compressor = std::make_unique<TCompressorFast>();
        break;
    case cmGood:
        compressor = std::make_unique<TCompressorGood>();
        break;
    case cmGZip:
        compressor = std::make_unique<TCompressorGZip>();
        break;
    // Reached for a kind byte that the table took over from the file unchecked.
    default:
        throw EArchiveError("Unknown compression type.");
    }
    if (OnFileProgress)
        compressor->OnProgress = OnFileProgress;
    return compressor;
}

void TArchive::ExtractFileToStream(TStream &AStream, int AIndex)
{
    if (!FStream)
        throw EArchiveError("No archive loaded.");
    // Clears a request left from an earlier operation, which would otherwise end this one.
    FCancelCurrentOperation = false;
    const TArchiveFATEntry *entry = FFAT.GetFATEntry(AIndex);
    if (!entry)
        throw EArchiveError("File index out of range.");
    const std::unique_ptr<TCompressor> compressor = CreateCompressor(entry->CompressMode);
    FStream->SetPosition(entry->Position);
    // The table knows the entry's size: data that decodes to more or fewer
    // bytes is damaged, whatever its kind, and no more is written.
    TEntryOutput output(AStream, entry->Size);
    compressor->DecompressStream(*FStream, output, entry->SizeInArchive);
    // Tested before completeness, so that output cut short by a cancel is reported as an abort and
    // not as a corrupt archive.
    if (FCancelCurrentOperation)
        throw EAbort();
    if (!output.Complete())
        throw ECompressorError("Archive Corrupt, extracted file corrupt");
}

void TArchive::ExtractToFile(const QString &ADestFilename, int AIndex)
{
    if (!FStream)
        throw EArchiveError("No archive loaded.");
    // Checked before the target is created, so that a bad index leaves no empty file and does not
    // overwrite an existing one.
    if (!FFAT.GetFATEntry(AIndex))
        throw EArchiveError("File index out of range.");
    TBufferedFileStream file(ADestFilename, fmCreate);
    ExtractFileToStream(file, AIndex);
    file.Close();
}

void TArchive::ExtractFile(const QString &ADestDir, int AIndex)
{
    if (!FStream)
        throw EArchiveError("No archive loaded.");
    const TArchiveFATEntry *entry = FFAT.GetFATEntry(AIndex);
    if (!entry)
        throw EArchiveError("File index out of range.");
    // Must come before mkpath, or folders would already have been made for a name that is then
    // refused.
    if (!IsSafeEntryName(*entry, RecurseSubdirectories))
        throw EArchiveError("Unsafe file name.");
    // For ADestDir "out" and Path "maps\e1" the folder is "out/maps/e1". An empty result stands
    // for the current folder and becomes "." below.
    QString folder = DiskName(RecurseSubdirectories ? PathWithBackslash(ADestDir) + entry->Path : ADestDir);
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    if (!QDir().mkpath(folder))
        throw EArchiveError("Cannot create folder.");
    ExtractToFile(QDir(folder).filePath(entry->Name), AIndex);
}

void TArchive::ExtractAll(const QString &ADestDir)
{
    // The first entry that fails ends the loop with its exception; files already extracted stay.
    for (int i = 0; i < FFAT.Count(); ++i)
        ExtractFile(ADestDir, i);
}

void TArchive::Extract(const QString &ADestDir, const QString &AFileSpec)
{
    // Compares the bare name, so "a.dat" is extracted from every folder that holds one.
    for (int i = 0; i < FFAT.Count(); ++i)
        if (SameAsciiText(FFAT.GetFATEntry(i)->Name, AFileSpec))
            ExtractFile(ADestDir, i);
}

int TArchive::FilenameToIndex(const QString &AFilename) const
{
    // The search compares full names with backslashes, so "maps/a.dat" does not find "maps\a.dat";
    // AddFile converts its name beforehand.
    for (int i = 0; i < FFAT.Count(); ++i)
        if (SameAsciiText(FFAT.GetFATEntry(i)->FullName(), AFilename))
            return i;
    return -1;
}

// ---- rebuilding ----

void TArchive::CompressEntry(TArchiveFATEntry &AEntry, TStream &ASource, TStream &ADest)
{
    const std::unique_ptr<TCompressor> compressor = CreateCompressor(AEntry.CompressMode);
    // The sizes come from how far both streams move. If the target goes from 1000 to 1600 while
    // the source goes from 0 to 2000, the entry gets Position 1000, SizeInArchive 600 and Size
    // 2000.
    const qint64 start = ADest.Position();
    AEntry.Position = CheckedPosition(start);
    const qint64 sourceStart = ASource.Position();
    compressor->CompressStream(ASource, ADest, ASource.Size() - sourceStart);
    // The table records what was really stored, also when the file changed
    // since it was added.
    AEntry.SizeInArchive = CheckedPosition(ADest.Position() - start);
    AEntry.Size = CheckedPosition(ASource.Position() - sourceStart);
}

void TArchive::AddEntryFromFile(TArchiveFATEntry &AEntry, TStream &ADest)
{
    // Other programs are kept from writing to the file while it is being compressed.
    TBufferedFileStream source(AEntry.PhysicalFilename, fmOpenRead | fmShareDenyWrite);
    CompressEntry(AEntry, source, ADest);
}

void TArchive::AddEntryFromStream(TArchiveFATEntry &AEntry, TStream &ASource, TStream &ADest)
{
    CompressEntry(AEntry, ASource, ADest);
}

void TArchive::CopyEntry(TArchiveFATEntry &AEntry, TStream &ADest)
{
    // The old position must be used before the next line replaces it with the one in the new
    // archive. The bytes are copied still compressed, so both sizes remain valid.
    FStream->SetPosition(AEntry.Position);
    AEntry.Position = CheckedPosition(ADest.Position());
    if (AEntry.SizeInArchive > 0)
        ADest.CopyFrom(*FStream, AEntry.SizeInArchive);
}

void TArchive::Rebuild(TStream *AStream, const TArchiveFATEntry *AStreamEntry)
{
    // Without an open archive the call returns quietly and the table keeps its pending actions.
    if (!FStream || FState == asNoFileLoaded)
        return;
    if (FFilename.isEmpty())
        throw EArchiveError("An archive opened from a stream cannot be rebuilt.");
    FCancelCurrentOperation = false;

    // Until the new archive has replaced the old one, the table must keep
    // describing the old file.
    struct TSavedEntry {
        qint32 Position, SizeInArchive, Size;
        TAction Action;
    };
    std::vector<TSavedEntry> saved;
    saved.reserve(FFAT.Count());
    for (int i = 0; i < FFAT.Count(); ++i) {
        const TArchiveFATEntry *e = FFAT.GetFATEntry(i);
        saved.push_back({e->Position, e->SizeInArchive, e->Size, e->Action});
    }
    const quint8 savedNrArchiveFiles = FHeader.NrArchiveFiles;
    // Run on failure. The smaller of the two counts is used because a progress handler may have
    // changed the table's length.
    auto restore = [&] {
        for (int i = 0; i < std::min<int>(FFAT.Count(), int(saved.size())); ++i) {
            TArchiveFATEntry *e = FFAT.GetFATEntry(i);
            e->Position = saved[i].Position;
            e->SizeInArchive = saved[i].SizeInArchive;
            e->Size = saved[i].Size;
            e->Action = saved[i].Action;
        }
        FHeader.NrArchiveFiles = savedNrArchiveFiles;
    };

    // The temporary archive lies in the same folder as the old one, so that it can be renamed into
    // place rather than copied.
    const QString temp = UniqueSiblingName(FFilename, QStringLiteral(".$T$"));
    qint64 newFragments = 1;
    try {
        // Declared inside the try block, so the stream is destroyed before the handler below
        // deletes its files.
        TFragmentedStream dest(temp, fmCreate, FMaxArchiveFileSize);
        dest.OnDiskChange = FOnDiskChange;
        // This first writing only reserves the space, as the new positions are not known yet. The
        // table's length depends on the version, the names and the number of entries, not on the
        // numbers stored, so the second writing fits exactly over it.
        FHeader.SaveToStream(dest);
        FFAT.SaveToStream(dest);
        const int count = FFAT.Count();
        for (int i = 0; i < count; ++i) {
            // A cancel asked for during one entry's progress event is noticed here before the next
            // entry.
            if (FCancelCurrentOperation)
                throw EAbort();
            if (OnProgress)
                OnProgress(i, count, FFAT.GetFATEntry(i)->Name);
            // A progress handler must not change the table under the rebuild.
            if (FFAT.Count() != count)
                throw EArchiveError("The file table changed during the rebuild.");
            TArchiveFATEntry &entry = *FFAT.GetFATEntry(i);
            switch (entry.Action) {
            case aNothing:
                CopyEntry(entry, dest);
                break;
            case aAdd:
                // Only the entry that came with the stream reads from it; other additions waiting
                // in the table are read from their files in the same run.
                if (AStream && &entry == AStreamEntry)
                    AddEntryFromStream(entry, *AStream, dest);
                else
                    AddEntryFromFile(entry, dest);
                break;
            default:
                throw EArchiveError("Invalid action.");
            }
            // The data is now in the new archive. If a later entry fails, restore brings aAdd back
            // so that the file is added again next time.
            entry.Action = aNothing;
        }
        dest.SetPosition(0);
        // The header has one byte for the count, so 300 fragments are recorded as 255;
        // newFragments below keeps the true number for the renaming.
        FHeader.NrArchiveFiles = static_cast<quint8>(std::min<qint64>(dest.NrFragments(), 255));
        FHeader.SaveToStream(dest);
        FFAT.SaveToStream(dest);
        if (OnProgress)
            OnProgress(count, count, QStringLiteral("Ready."));
        newFragments = dest.NrFragments();
        dest.Close();
    } catch (...) {
        restore();
        RemoveFragmentSet(temp);
        throw;
    }

    try {
        ReplaceArchiveFiles(temp, newFragments);
    } catch (...) {
        restore();
        RemoveFragmentSet(temp);
        throw;
    }
    // Open gets a copy, so its argument does not refer to the member it assigns. It drops the
    // table in memory and loads the new one, which makes earlier entry pointers invalid.
    const QString filename = FFilename;
    Open(filename);
}

// Puts the finished temporary archive in the place of the open one. A
// one-file archive is replaced by one atomic rename; a fragmented set is
// first moved aside, so that a failure part-way leaves both sets on disk.
void TArchive::ReplaceArchiveFiles(const QString &ATempFilename, qint64 ANewFragments)
{
    // Counted while the stream still exists; it is then closed because Windows does not let files
    // in ordinary use be renamed or replaced.
    const qint64 oldFragments = FStream->NrFragments();
    FStream->Close();
    FStream.reset();
    FState = asNoFileLoaded;

    // The new files keep the old archive's permissions (temporary files
    // are made private).
    const QFileDevice::Permissions permissions = QFile::permissions(FFilename);
    for (qint64 k = 0; k < ANewFragments; ++k)
        QFile::setPermissions(FragmentName(ATempFilename, k), permissions);

    // Brings back the stream and state only. The header and table in memory were kept, and
    // Rebuild's restore makes them fit the old file again.
    auto reopenOld = [&] {
        FStream = std::make_unique<TFragmentedStream>(FFilename, fmShareDenyNone);
        FStream->OnDiskChange = FOnDiskChange;
        FState = asFileLoaded;
    };

    if (oldFragments == 1 && ANewFragments == 1) {
        if (!MoveFile(ATempFilename, FFilename)) {
            reopenOld();
            throw EArchiveError("Cannot replace the archive.");
        }
        return;
    }

    // This makes an empty placeholder file, which the first rename below replaces with fragment 0
    // of the old archive.
    const QString backup = UniqueSiblingName(FFilename, QStringLiteral(".$B$"));
    std::vector<std::pair<QString, QString>> moved; // done renames, to undo
    auto move = [&](const QString &AFrom, const QString &ATo) {
        // A missing source counts as success but is not noted, so the undo has nothing to do for
        // it.
        if (!QFile::exists(AFrom))
            return true;
        if (!MoveFile(AFrom, ATo))
            return false;
        moved.emplace_back(AFrom, ATo);
        return true;
    };
    bool ok = true;
    // The whole old set leaves first. With 3 old and 2 new fragments, the third old one would
    // otherwise stay behind beside the new archive.
    for (qint64 k = 0; ok && k < oldFragments; ++k)
        ok = move(FragmentName(FFilename, k), FragmentName(backup, k));
    for (qint64 k = 0; ok && k < ANewFragments; ++k)
        ok = move(FragmentName(ATempFilename, k), FragmentName(FFilename, k));
    if (!ok) {
        // Undone backwards, because the new files must give up the archive's names before the old
        // ones can return to them.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            MoveFile(it->second, it->first);
        // If the very first rename failed, the placeholder is still there.
        QFile::remove(backup);
        reopenOld();
        throw EArchiveError("Cannot replace the archive.");
    }
    // The old set is deleted only once every new fragment is in place.
    RemoveFragmentSet(backup);
}
