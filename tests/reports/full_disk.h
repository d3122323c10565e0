#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/mount.h>

// A small file system of the test's own (the tests run as root), nearly
// full: a file written into it runs out of room. It holds "report.pdf"
// (Before()) from before the disk filled, and the filler.
class TFullDisk {
public:
    TFullDisk()
    {
        if (!FFolder.isValid())
            return;
        const QByteArray path = QFile::encodeName(FFolder.path());
        FMounted = ::mount("tmpfs", path.constData(), "tmpfs", 0, "size=64k") == 0;
        if (!FMounted)
            return;
        // What was there before the disk filled.
        QFile before(Path(QStringLiteral("report.pdf")));
        FMounted = before.open(QIODevice::WriteOnly) && before.write(Before()) == Before().size();
        before.close();
        QFile filler(Path(QStringLiteral("filler")));
        if (FMounted && filler.open(QIODevice::WriteOnly))
            filler.write(QByteArray(56 * 1024, 'x'));
    }
    ~TFullDisk()
    {
        if (FMounted)
            ::umount2(QFile::encodeName(FFolder.path()).constData(), MNT_DETACH);
    }
    bool Mounted() const { return FMounted; }
    // Whatever room is left goes too, into "rest".
    bool TakeTheRest() const
    {
        QFile rest(Path(QStringLiteral("rest")));
        if (!rest.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(4096, 'x');
        while (rest.write(block) == block.size() && rest.flush()) {
        }
        return true;
    }
    QString Folder() const { return FFolder.path(); }
    QString Path(const QString &AName) const { return FFolder.filePath(AName); }
    static QByteArray Before() { return QByteArrayLiteral("%PDF-1.4 the report as it was"); }
    QStringList Files() const { return QDir(FFolder.path()).entryList(QDir::Files | QDir::Hidden); }

private:
    QTemporaryDir FFolder;
    bool FMounted = false;
};

// An empty small file system of the test's own (the tests run as root)
// of AKilobytes, rounded up to whole pages.
class TSmallDisk {
public:
    explicit TSmallDisk(qint64 AKilobytes)
    {
        if (!FFolder.isValid())
            return;
        const QByteArray options = "size=" + QByteArray::number(AKilobytes) + "k";
        FMounted =
            ::mount("tmpfs", QFile::encodeName(FFolder.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~TSmallDisk()
    {
        if (FMounted)
            ::umount2(QFile::encodeName(FFolder.path()).constData(), MNT_DETACH);
    }
    TSmallDisk(const TSmallDisk &) = delete;
    TSmallDisk &operator=(const TSmallDisk &) = delete;
    bool Mounted() const { return FMounted; }
    QString Folder() const { return FFolder.path(); }
    QString Path(const QString &AName) const { return FFolder.filePath(AName); }
    QStringList Entries() const
    {
        return QDir(FFolder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir FFolder;
    bool FMounted = false;
};

// The system's temporary folder (TMPDIR) is AFolder while the object
// lives.
class TSystemTemporaryFolder {
public:
    explicit TSystemTemporaryFolder(const QString &AFolder)
        : FHad(qEnvironmentVariableIsSet("TMPDIR")), FWas(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(AFolder));
    }
    ~TSystemTemporaryFolder()
    {
        if (FHad)
            qputenv("TMPDIR", FWas);
        else
            qunsetenv("TMPDIR");
    }
    TSystemTemporaryFolder(const TSystemTemporaryFolder &) = delete;
    TSystemTemporaryFolder &operator=(const TSystemTemporaryFolder &) = delete;

private:
    bool FHad;
    QByteArray FWas;
};
