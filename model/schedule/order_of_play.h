#pragma once
// TOrderOfPlay: the order of play of one tournament day, a grid of courts
// (columns) and rounds (rows) whose cells place matches, and TOrderOfPlays.

#include "common/datetime.h"
#include "model/base/lists.h"
#include "model/base/record_base.h"

#include <QString>
#include <QStringList>

class TCourt;
class TMatchList;
class TTournamentDay;

class TOrderOfPlay : public TRecord {
public:
    TOrderOfPlay();

    int ID = -1;
    TTournamentDay *TournamentDay = nullptr;
    int NumRounds = 6;
    TDateTime Released = 0;
    // The courts of the order of play, in column order.
    TCourtList Courts;
    TCourtList PrintCourts;
    // The cells, kept by TOrderOfPlayItem::SetOrderOfPlay.
    TOrderOfPlayItemList OrderOfPlayItems;
    QString HeaderText;
    int HeaderTextColor = 0;
    QString Text1;
    QString Text2;
    QString Text3;
    bool IsPrinting = false;
    bool PrintOfficials = false;
    bool Landscape = false;
    int MaxCourtsPerPage = 4;
    int MaxRoundsPerPage = 6;
    // The view that shows this order of play (not owned); none unless a
    // view sets it.
    void *DravoOrderOfPlay = nullptr;

    static constexpr int OOPLinesPerMatch = 8;
    static int LineType(int lineNr) { return lineNr >= 1 && lineNr <= 8 ? lineNr : 0; }

    // Fires OnSaveOrderOfPlay.
    void Save();
    // Deletes its cells, fires OnDeleteOrderOfPlay and frees itself.
    void Delete();
    // Takes the court out of Courts and saves; nothing when it is not
    // there. Cells on that court stay.
    void RemoveCourt(TCourt *court);
    // Deletes the cells whose court is not in Courts or whose round is
    // beyond NumRounds.
    void CheckCourtMatches();
    // Empties every cell that holds a match or rubber (each saved); the
    // matches take their play time from their other cells.
    void Clear();
    bool IsUsed() const;
    bool CourtIsUsed(const TCourt *court) const;
    bool RoundHigherIsUsed(int aRoundNr) const;
    // Per court in order, its first open match (by time and match order)
    // that is not on the court now.
    void GetUpcomingMatches(TMatchList &matchList) const;
    // A court with an ID of 1000 or more has no cells (a cell keeps the
    // court ID below 1000): they are named through the message service in
    // one message (one court by its name and ID; more by their number and
    // the first three names). Answers how many there are.
    int ReportUnplaceableCourts() const;

    // The grid as HTML table lines and as XML lines, every text escaped.
    void AsHTML(QStringList *html) const;
    void AsXML(QStringList *xml) const;
};

class TOrderOfPlays : public TRecordCollection<TOrderOfPlay> {
public:
    using TRecordCollection<TOrderOfPlay>::TRecordCollection;
    TOrderOfPlay *ItemByDay(const TTournamentDay *tournamentDay) const;
    // The same for the courts of every order of play, each court once, in
    // one message for them all.
    int ReportUnplaceableCourts() const;
    // Exchange sort by the day's date, earliest first.
    void Sort();
};
