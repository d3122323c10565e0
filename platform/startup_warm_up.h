#pragma once
// TStartUpWarmUp: reads the system's fonts and image readers on threads
// of their own while the program builds its first window. The first use of
// any font makes Qt read the system's font configuration and list every
// installed font, and the first picture read from a file makes it load
// every image reader plug-in; both take longer than building the window.
// Done here, they run beside the work that needs neither (the settings,
// the log, the host link, the model), and the first widget that measures
// a text or loads an icon finds them done or waits for the rest. Qt's font
// database and plug-in loader are shared by all threads and lock
// themselves, so a font or picture asked for meanwhile is the same one.
//
// The program's own faces (platform/program_faces.h) are loaded first on
// the fonts' thread, when a folder of them is given. The families named
// are looked up too, so that a family the system lacks
// has its substitute chosen already. Nothing is kept: the threads end
// when they are done, and the destructor waits for them.

#include <QStringList>

#include <memory>

class QThread;

class TStartUpWarmUp {
public:
    // Starts the threads; a QGuiApplication must exist and outlive this.
    explicit TStartUpWarmUp(const QStringList &AFamilies);
    // The same, loading the faces of AFacesFolder first.
    TStartUpWarmUp(const QString &AFacesFolder, const QStringList &AFamilies);
    ~TStartUpWarmUp();
    TStartUpWarmUp(const TStartUpWarmUp &) = delete;
    TStartUpWarmUp &operator=(const TStartUpWarmUp &) = delete;

    // Waits until the fonts and readers are read (at once when they are).
    void Wait();

private:
    std::unique_ptr<QThread> FThreads[2];
};
