#pragma once
// The round-robin results window's picture (shots_round_robin.cpp).

class QDir;
class TfrmMain;

// Over the logged-in judo window: the window on the sample's largest pool
// cleared and two pairings clicked in, written as round-robin-results.png.
bool RoundRobinResultsShot(TfrmMain &AWindow, const QDir &AFolder);
