#include "platform/startup_warm_up.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImageReader>
#include <QThread>

TStartUpWarmUp::TStartUpWarmUp(const QStringList &AFamilies)
    : FThread(QThread::create([AFamilies] {
          QFontDatabase::families();
          for (const QString &family : AFamilies)
              QFontInfo(QFont(family)).family();
          QImageReader::supportedImageFormats();
      }))
{
    FThread->start();
}

TStartUpWarmUp::~TStartUpWarmUp()
{
    Wait();
}

void TStartUpWarmUp::Wait()
{
    FThread->wait();
}
