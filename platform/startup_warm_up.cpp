#include "platform/startup_warm_up.h"

#include "common/thread_order.h"
#include "platform/program_faces.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImageReader>
#include <QThread>

TStartUpWarmUp::TStartUpWarmUp(const QStringList &AFamilies) : TStartUpWarmUp(QString(), AFamilies) {}

TStartUpWarmUp::TStartUpWarmUp(const QString &AFacesFolder, const QStringList &AFamilies)
{
    // Two threads: the fonts and the readers do not wait for each other.
    FThreads[0].reset(QThread::create([AFacesFolder, AFamilies] {
        const TThreadEnd end;
        if (!AFacesFolder.isEmpty())
            LoadProgramFaces(AFacesFolder);
        // Every installed family is listed, and each named one looked up,
        // without taking a copy of what was found: the names are the font
        // database's own strings, which the main thread may hold meanwhile.
        QFontDatabase::hasFamily(AFamilies.value(0));
        for (const QString &family : AFamilies)
            QFontInfo(QFont(family)).exactMatch();
    }));
    FThreads[1].reset(QThread::create([] {
        const TThreadEnd end;
        QImageReader::supportedImageFormats();
    }));
    for (const std::unique_ptr<QThread> &thread : FThreads)
        thread->start();
}

TStartUpWarmUp::~TStartUpWarmUp()
{
    Wait();
}

void TStartUpWarmUp::Wait()
{
    for (const std::unique_ptr<QThread> &thread : FThreads)
        if (thread->wait())
            ThreadWaitedFor(thread.get());
}
