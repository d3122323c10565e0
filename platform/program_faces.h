#pragma once
// The faces the program prints and draws its sheets in. They are part of
// the program: the build copies them from Debian's font packages
// (fonts-dejavu-core, fonts-dejavu-extra, fonts-liberation2, which
// scripts/setup.sh installs) into the program folder's fonts/ folder, and
// the program loads them at its start (TStartUpWarmUp, on a thread of its
// own). Every report, draw sheet and printed header makes its font here,
// so that a document prints alike on every machine whatever the machine's
// fonts and fontconfig aliases are: the faces are asked for by their own
// family names, never by a Windows face's name that fontconfig would
// substitute.
//
// DejaVuSans is the reports' and sheets' face (regular, bold, oblique and
// bold oblique); LiberationSans has Arial's widths, for the texts the
// design measured in Arial. Texts are laid out without ligatures or
// kerning, so that the text of a PDF reads as written ("first", not a
// ligature).

#include <QString>
#include <QStringList>

class QFont;

enum class TReportFace { DejaVuSans, LiberationSans };
QString ReportFaceFamily(TReportFace AFace);
QFont ReportFace(TReportFace AFace);
// The reports' face at APointSize.
QFont ReportFont(int APointSize, bool ABold = false);

// The folder the build puts the faces in: fonts/ in the program folder
// (the executable's folder until the session names another).
QString ProgramFacesFolder();
// The file names of the faces, as the build copies them.
QStringList ProgramFaceFiles();
// Loads every face of AFolder into the application's fonts; a face that
// is missing or unreadable is said on standard error and the system's font
// of the family (if any) is used. Safe from any thread once a
// QGuiApplication exists. Returns the number of faces loaded.
int LoadProgramFaces(const QString &AFolder);
