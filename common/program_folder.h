#pragma once
// The program folder: where the running program's files lie (the picture
// archive, the sounds, the pictures the host names). The station and the
// updater both find it here.

#include <QString>

// The folder of the program file with a trailing separator; empty until the
// main window sets it at its creation, before any picture is loaded.
extern QString ProgramFolder;

// The running executable's folder with a trailing separator: what the main
// window puts into ProgramFolder.
QString ExecutableFolder();
