// Small routines and texts that many windows and reports of the station
// share: pictures from the picture archive in the program folder
// (common/program_folder.h), the application title, a file-name cleaner and a pie segment.
// None of them keeps state beyond the two texts.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

class QImage;
class QPainter;
class QPoint;
class TMetafile;

// "Member ID" at start; the match-list print dialog offers it as a column
// caption.
extern QString MemberIDText;

// The picture archive in the program folder.
inline constexpr char DataFileName[] = "FXNETWORK.DAT";
// The largest archive entry read as a picture; a bigger one is refused
// before anything is extracted.
inline constexpr qint64 MaxDataFileEntrySize = 64 * 1024 * 1024;

// The bytes of the entry of that full name (backslashes as stored, case of
// A to Z ignored) in ProgramFolder() + "FXNETWORK.DAT"; empty when the
// archive has no such entry. A missing or damaged archive, a failing
// extraction or an entry above MaxDataFileEntrySize raises its error.
QByteArray ReadDataFileEntry(const QString &AEntryName);

// Fills the picture from that entry. An entry the archive lacks gives an
// empty picture (a null image); bytes the picture cannot read raise
// EInvalidGraphic; archive errors are raised as they come.
void LoadGraphicFromDataFile(TMetafile &AGraphic, const QString &AEntryName);
void LoadGraphicFromDataFile(QImage &AGraphic, const QString &AEntryName);

// The application's title; the reports use it as their title and the
// receipt prints it. The one SetApplicationTitle gave, else the
// application's display name. The station sets its title here and leaves
// the display name unset, which the window system would add to every
// window's title a second time.
QString GetApplicationTitle();
void SetApplicationTitle(const QString &ATitle);

// A copy of the text without the characters file names do not allow:
// double quote, apostrophe, * / : ; < = > backslash and |. The question
// mark and characters above U+00FF stay.
QString RemoveInvalidFileNameChars(const QString &AText);

// A filled pie segment in the square ACentre ± ARadius with the painter's
// pen and brush, running counterclockwise from the radial at AAngle2 to
// the radial at AAngle1 (degrees, 0 at 3 o'clock, counterclockwise). The
// radial points are rounded to whole pixels, halves to even.
void DrawPie(QPainter &ACanvas, const QPoint &ACentre, int ARadius, double AAngle1, double AAngle2);

// The picture of an event's status (TEventStatus) in the main window's
// large image list: 118, 114, 120, 116, 115, 117, 119 for the statuses 0
// to 6; -1 for any other value.
int EventStatusImageIndex(int AStatus);

// The full name of a picture that the host names (a tournament logo or
// banner): the name is taken only as a plain file name inside the
// program's picture folder (ProgramFolder()). A name with a folder part
// (either slash), a drive, "." or "..", control characters, or an empty
// or blank name gives an empty text, so that the host can never make the
// station read a file elsewhere.
QString HostPictureFileName(const QString &AName);

// Told the name of every picture the host names that HostPictureFileName
// refuses (a blank name is not refused: there is no picture), each time;
// the session writes each name once to the daily log, so that a desk
// knows why its logo is missing. Set by the session at its start and
// cleared at its end, like the program folder; unset, nobody is told.
void SetRefusedHostPictureHandler(std::function<void(const QString &AName)> AHandler);
// The daily log's line for a refused picture: the name (control
// characters as "?", at most 200 characters) and why it is not printed.
QString RefusedHostPictureLogText(const QString &AName);
