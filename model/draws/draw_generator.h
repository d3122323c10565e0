#pragma once
// TDrawGenerator: the cell structure of a draw as a list of TDBMatch
// records, one per cell: its planning number, the planning numbers of its
// two sources, of the cell its winner moves to and of the cell its occupant
// moves to on losing (0 = none), in the planning scheme of
// model/draws/draw_structure.h. The generator knows nothing of draws,
// entries or the tournament.
//
// The second half of this header turns such a list into a draw of the
// tournament: one TMatch per record with the references resolved
// (model/draws/draw_generator_build.cpp). A program that builds a whole
// event calls GenerateEventDraw, or, step by step:
//
//   TDraw *draw = AddGeneratedDraw(event, stage, setting); // draw + cells
//   PlaceEntries(draw, entries);                          // byes by the bye table
//   LinkRanking(poolDraw, 1, draw->EntryMatchByLineNr(3)); // pool winner -> line 3

#include "common/fx_error.h"
#include "model/base/collections.h"

#include <QString>
#include <QStringList>

#include <vector>

class TDraw;
class TDrawSetting;
class TEntry;
class TEvent;
class TLink;
class TMatch;
class TStage;

// A draw template that cannot be read; nothing of it was taken.
class EDrawTemplateError : public EFXError {
public:
    using EFXError::EFXError;
};

class TDBMatch {
public:
    TDBMatch();

    int Planning = 0;
    int WinnerTo = 0;
    int LoserTo = 0;
    int Source1 = 0;
    int Source2 = 0;
    // A new GUID text without braces, made with the record.
    QString Code;
};

class TDBMatches : public TOwnedCollection<TDBMatch> {
public:
    using TOwnedCollection<TDBMatch>::Add;
    TDBMatch *Add(int planning, int source1, int source2, int winnerTo, int loserTo);
    // The first record with the planning number; null for 0 or when none.
    TDBMatch *ItemByPlanning(int planning) const;
    // The collection's change notice; nothing listens.
    void Update() {}
};

class TDrawGenerator {
public:
    // The largest number of lines the makers build for; a larger size (or
    // a pool of more than MaxPoolSize places) gives an empty list.
    static constexpr int MaxLines = 1024;
    static constexpr int MaxPoolSize = 256;
    static constexpr int MaxPoolRepetitions = 6;
    // The largest template text ReadFromTemplate reads, in bytes.
    static constexpr qint64 MaxTemplateBytes = 4 * 1024 * 1024;

    TDBMatches DBMatches;

    // Every Make... but MakeProgressive, MakeCompassSection and
    // LinkCompassSections first empties DBMatches.
    void MakeElimination(int aSize);
    void MakeQualifying(int aSize, int aEndSize);
    void MakeRoundRobin(int aSize, int aNumDouble);
    void MakeSwissLadder(int aSize, int numRounds);
    void MakeMatchplay(int aSize);
    // Appends a structure in which `placesPlayedOff` places are decided by
    // play-offs, every planning number moved by `offset` (a missing
    // winner-to or loser-to is then the bare offset).
    void MakeProgressive(int aSize, int endSize, int placesPlayedOff, int offset);
    void MakeCompass(int aSize);
    void MakeCompassSection(int aSize, int offset);
    void LinkCompassSections(int section1, int section2, int size2, int size1);
    // From a fixed table: 92 records for 16 lines, 220 for 32, every place
    // decided; other sizes give an empty list.
    void MakeContinuous(int aSize);
    void MakeDoubleElimination(int aSize);
    void MakeAMT(int aSize);
    void MakeRankingSystem16_5(int aSize);

    // Consolation cells only (planning numbers above 100000), referring to
    // the main draw's cells by planning number.
    void MakeConsolationFirstRound(int aSize);
    void MakeConsolationFirstMatch(int aSize);
    void MakeConsolationFullFeedIn(int aSize, int lastFeedInRound);
    void MakeConsolationCustom(int aSize, int aConsolationSize);
    void MakeConsolationTriplePlate(int aSize);
    void MakeConsolationRepechage(int aSize);
    void MakeConsolationFullRepechage(int aSize);
    void MakeConsolationPlayOff();

    // Empties DBMatches, then reads the file as ReadFromStrings does.
    // EDrawTemplateError when the file cannot be opened or read, is larger
    // than MaxTemplateBytes, or its text is refused.
    void ReadFromTemplate(const QString &fileName);
    // Appends one record per line after the first (a header): fields split
    // at ";", field 0 ignored, fields 1 to 5 planning, source 1, source 2,
    // winner-to and loser-to (text that is not a number reads 0); a line
    // whose planning is 0 adds nothing. The whole text is checked first: a
    // line with fewer than six fields, or a number outside 0 .. 999999,
    // refuses it with EDrawTemplateError naming the line, and nothing is
    // appended.
    void ReadFromStrings(const QStringList &matchList);

private:
    void Append(int planning, int source1, int source2, int winnerTo, int loserTo);
    void AppendRepechageRow(int row, int width, bool firstOfTwo, bool secondOfTwo, bool lastRow, int mainLines,
                            const std::vector<int> &order);
    void AppendElimination(int aSize, int offset);
    void AppendKnockOutBlock(int block, int lines);
};

// ---------------------------------------------------------------------------
// Draws from generated structures

// Makes one cell of the draw per record (the draw's tournament's match
// collection owns them; host ID -1) and resolves the planning numbers among
// the draw's cells; a number no cell has resolves to none. A cell whose two
// sources send their winner to one other cell is the loser line of that
// match: each source without a loser-to gets this cell as its LoserTo.
// Answers the number of cells made; nothing for a draw outside a tournament.
int AddGeneratedCells(TDraw *draw, const TDBMatches &cells);

// Fills the generator with the structure of the draw's DrawType,
// DrawSize, DrawEndSize, DrawRounds, PlayOffSize, Consolation,
// ConsolationSize, ConsolationPlayOffSize and LastFeedInRound: the main
// part and then, for the knock-out types 1 and 6, the consolation and its
// play-off cells. Answers false (and leaves the generator empty) for a
// draw type the generator does not make.
bool MakeDrawStructure(const TDraw &draw, TDrawGenerator &generator);

// A new draw of the event in the stage with the setting's type, size, end
// size, play-off, consolation, first place and name, and its cells. The
// event's and the stage's draw lists hold it. Null when the setting's
// structure cannot be generated (nothing is then added).
TDraw *AddGeneratedDraw(TEvent *event, TStage *stage, const TDrawSetting &setting);

// Puts the entries on the draw's entry lines. A knock-out draw of a
// bracket size (2 .. 512) leaves its DrawSize - count byes on the lines the
// bye table names first (bye number 1, 2 ...) and fills the other lines in
// order; a pool fills its places 1, 2 ...; any other draw fills its lines
// in line order. Entries beyond the free lines are left out. Answers the
// number placed.
int PlaceEntries(TDraw *draw, const std::vector<TEntry *> &entries);

// A link from the draw's place `sourceRanking` (a pool's rank, the winner
// of a bracket, a qualifier's number) to the target line; the link is
// added to the tournament's links.
TLink *LinkRanking(TDraw *sourceDraw, int sourceRanking, TMatch *targetLine);

// What GenerateEventDraw makes for an event.
struct TEventDrawPlan {
    // Draw type of the final draw (1 knock-out, 2 pool ...).
    int DrawType = 1;
    // Lines of the final draw; 0 takes the smallest bracket (or the pool)
    // that holds every entry.
    int DrawSize = 0;
    // Consolation kind of a knock-out (6 repechage, 1 first round ...).
    int Consolation = 0;
    int PlayOffSize = 0;
    // With a pool size above 1 the entries first play pools of at most
    // that many places in a group stage (stage type 10), and the first
    // `Qualifiers` of each pool are linked to the lines of the final draw.
    int PoolSize = 0;
    int Qualifiers = 1;
};

// Makes the stage(s), draws, cells and links of the plan for the event and
// places the entries (in the order given): either one draw in the main
// stage, or pools in the group stage linked into a main draw. Answers the
// main draw, or null when nothing could be made.
TDraw *GenerateEventDraw(TEvent *event, const std::vector<TEntry *> &entries, const TEventDrawPlan &plan);
