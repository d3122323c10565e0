#pragma once
// What the screenshot program's parts share: writing a picture, exporting
// a report the way the preview's buttons export it, the settings of a
// station that keeps its files in a scratch folder, and the parts' entry
// points.

class QDir;
class QImage;
class QTemporaryDir;
class TDraw;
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
// shots_draws.cpp: over the logged-in badminton window, the match context
// menu with "Show Draw" (match-menu-show-draw.png) and the events tree with
// the states' pictures (events-tree.png).
bool DrawsDeskShots(TfrmMain &AWindow, const QDir &AFolder);
// The draw's main sheet on paper, never shown: its preview
// (draw-sheet-printed.png) and all its pages as AReports/draw-sheet-64.pdf.
bool DrawSheetOnPaper(TDraw *ADraw, const QDir &AFolder, const QDir &AReports);
