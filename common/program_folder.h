#pragma once
// The program folder: where the running program's files lie (the picture
// archive, the sounds, the pictures the host names). The station and the
// updater both find it here.
//
// The station's session knows its program folder and hands it to what it
// makes (the judo screen's sounds, the score sheets' pictures). The readers
// of the picture archive and of the pictures the host names
// (platform/program_helpers.h) are called while painting, far below any
// window or report that holds the session: they read ProgramFolder(),
// which the session sets once at its start and nothing else changes.

#include <QString>

// The folder of the program file with a trailing separator; empty until the
// session sets it at its start, before any picture is loaded.
const QString &ProgramFolder();
// The session's start (and a test's own folder of pictures).
void SetProgramFolder(const QString &AFolder);

// The running executable's folder with a trailing separator: what the
// session takes for the program folder unless it is told another.
QString ExecutableFolder();
