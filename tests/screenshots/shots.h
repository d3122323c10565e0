#pragma once
// What the screenshot program's parts share: writing a picture, exporting
// a report the way the preview's buttons export it, the settings of a
// station that keeps its files in a scratch folder, and the parts' entry
// points.

class QDir;
class QImage;
class QTemporaryDir;
class TfrmMain;
class TQRDravoPreview;
class TReport;
struct TStationOptions;

// Writes AImage as AFolder/AName and prints the path; false (and a line on
// the error output) when it cannot.
bool SaveShot(const QImage &AImage, const QDir &AFolder, const char *AName);
// Runs the preview's export button AButton with the save dialog answered
// by AFolder/AName; false when no file came of it.
bool ExportFromPreview(TQRDravoPreview &APreview, const char *AButton, const QDir &AFolder, const char *AName);
// AReport exported to AReports/AName through its preview's "Export PDF".
bool ExportThroughPreview(TReport &AReport, const QDir &AReports, const char *AName);
// A station that listens on any free port and keeps its settings and logs
// in AScratch.
TStationOptions ScratchStationOptions(const QTemporaryDir &AScratch);

// shots_round_robin.cpp: over the logged-in judo window, the round-robin
// results window on the sample's largest pool cleared and two pairings
// clicked in, written as round-robin-results.png.
bool RoundRobinResultsShot(TfrmMain &AWindow, const QDir &AFolder);
// shots_player.cpp: the "&Player" menu's windows.
bool PlayerShots(const QDir &AFolder);
// shots_receipt.cpp: the sample receipt.
bool ReceiptReports(const QDir &AReports);
