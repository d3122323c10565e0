// RenderDraw: the brackets of one draw sheet, by the draw's type and the
// sheet's kind. Every primitive lays out below what exists, and a
// right-aligned bracket ends in the last existing column, so the order of
// the calls (and the SetMinColumns before a separate play-off sheet) fixes
// where each bracket stands.

#include "model/competition/stage.h"
#include "model/draws/draw_structure.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/stage_types.h"
#include "views/draws/designer/draw_designer.h"

#include <QCoreApplication>

#include <array>
#include <span>

using DrawPlanning::CeilLog2;
using DrawPlanning::RoundedLog2;

namespace {

// How a play-off bracket's places caption is made.
enum TPlacesCaption : unsigned char {
    pcNone,
    // "Position a-b" counted from the draw's first place.
    pcPlaces,
    // The draw's own FormatPlaces (a qualifying draw lowers it by its end size).
    pcFormat,
};

// A play-off bracket: PlanningOffset, Size and the places a-b it plays off.
struct TPlayOffBracket {
    // In the place tables this is the first place less one: places 17 and down start at 16. The
    // consolation's own 3-4 play-off adds 100000 to that, giving 100002.
    int Offset;
    int Size;
    // The places serve the caption alone and need not match Size. The row {16, 16, 17, 24} lays
    // out sixteen lines but is captioned 17-24, because places 25-32 have their own bracket at
    // offset 24.
    int From;
    int To;
    TPlacesCaption Caption;
};

using TPlayOffs = std::span<const TPlayOffBracket>;

// Knock-out (types 1 and 3): the play-off sheets of places 17 and down.
constexpr std::array<TPlayOffBracket, 8> KnockOutPlate17_32 = {{
    {16, 16, 17, 24, pcPlaces},
    {18, 2, 19, 20, pcPlaces},
    {20, 4, 21, 24, pcPlaces},
    {22, 2, 23, 24, pcPlaces},
    {24, 8, 25, 32, pcPlaces},
    {26, 2, 27, 28, pcPlaces},
    {28, 4, 29, 32, pcPlaces},
    {30, 2, 31, 32, pcPlaces},
}};
// The first bracket has 32 lines for the 32 players of places 33-64, yet its caption stops at 36:
// places 37-48 and 49-64 are decided in brackets of the next two sheets.
constexpr std::array<TPlayOffBracket, 2> KnockOutPlate33_36 = {{
    {32, 32, 33, 36, pcPlaces},
    {34, 2, 35, 36, pcPlaces},
}};
constexpr std::array<TPlayOffBracket, 6> KnockOutPlate37_48 = {{
    {36, 4, 37, 40, pcPlaces},
    {38, 2, 39, 40, pcPlaces},
    {40, 8, 41, 48, pcPlaces},
    {42, 2, 43, 44, pcPlaces},
    {44, 4, 45, 48, pcPlaces},
    {46, 2, 47, 48, pcPlaces},
}};
constexpr std::array<TPlayOffBracket, 8> KnockOutPlate49_64 = {{
    {48, 16, 49, 56, pcPlaces},
    {50, 2, 51, 52, pcPlaces},
    {52, 4, 53, 56, pcPlaces},
    {54, 2, 55, 56, pcPlaces},
    {56, 8, 57, 64, pcPlaces},
    {58, 2, 59, 60, pcPlaces},
    {60, 4, 61, 64, pcPlaces},
    {62, 2, 63, 64, pcPlaces},
}};

// Knock-out (type 1): the places 5-8 and 9-16 of the plate sheet 5-8, and
// the places 3-4 and 5-8 of the main sheet.
constexpr std::array<TPlayOffBracket, 2> KnockOutPlaces5_8 = {{
    {4, 4, 5, 8, pcPlaces},
    {6, 2, 7, 8, pcPlaces},
}};
// Shared by the 5-8 plate sheets of the knock-out and the qualifying draw, so a change here shows
// on both. Type 3 has its own rows for these places, captioned with pcPlaces.
constexpr std::array<TPlayOffBracket, 4> KnockOutPlaces9_16 = {{
    {8, 8, 9, 16, pcFormat},
    {10, 2, 11, 12, pcFormat},
    {12, 4, 13, 16, pcFormat},
    {14, 2, 15, 16, pcFormat},
}};
constexpr TPlayOffBracket KnockOutPlaces3_4 = {2, 2, 3, 4, pcPlaces};
constexpr TPlayOffBracket ConsolationPlaces3_4 = {100002, 2, 3, 4, pcPlaces};

// Knock-out in which every place is played off (type 3): its own sheets.
constexpr std::array<TPlayOffBracket, 6> AllPlacesPlate5_8 = {{
    {4, 4, 5, 8, pcPlaces},
    {6, 2, 7, 8, pcPlaces},
    {8, 8, 9, 16, pcPlaces},
    {10, 2, 11, 12, pcPlaces},
    {12, 4, 13, 16, pcPlaces},
    {14, 2, 15, 16, pcPlaces},
}};
// Same pattern as the sheet 33-36, one size up: 64 lines, captioned with the four places that this
// sheet settles.
constexpr std::array<TPlayOffBracket, 2> AllPlacesPlate65_128 = {{
    {64, 64, 65, 68, pcPlaces},
    {66, 2, 67, 68, pcPlaces},
}};
constexpr std::array<TPlayOffBracket, 6> AllPlacesPlate69_80 = {{
    {68, 4, 69, 72, pcPlaces},
    {70, 2, 71, 72, pcPlaces},
    {72, 8, 73, 80, pcPlaces},
    {74, 2, 75, 76, pcPlaces},
    {76, 4, 77, 80, pcPlaces},
    {78, 2, 79, 80, pcPlaces},
}};
constexpr std::array<TPlayOffBracket, 8> AllPlacesPlate81_96 = {{
    {80, 16, 81, 96, pcPlaces},
    {82, 2, 83, 84, pcPlaces},
    {84, 4, 85, 88, pcPlaces},
    {86, 2, 87, 88, pcPlaces},
    {88, 8, 89, 96, pcPlaces},
    {90, 2, 91, 92, pcPlaces},
    {92, 4, 93, 96, pcPlaces},
    {94, 2, 95, 96, pcPlaces},
}};
constexpr std::array<TPlayOffBracket, 2> AllPlacesPlate97_100 = {{
    {96, 32, 97, 100, pcPlaces},
    {98, 2, 99, 100, pcPlaces},
}};
constexpr std::array<TPlayOffBracket, 6> AllPlacesPlate101_112 = {{
    {100, 4, 101, 104, pcPlaces},
    {102, 2, 103, 104, pcPlaces},
    {104, 8, 105, 112, pcPlaces},
    {106, 2, 107, 108, pcPlaces},
    {108, 4, 109, 112, pcPlaces},
    {110, 2, 111, 112, pcPlaces},
}};
constexpr std::array<TPlayOffBracket, 8> AllPlacesPlate113_128 = {{
    {112, 16, 113, 120, pcPlaces},
    {114, 2, 115, 116, pcPlaces},
    {116, 4, 117, 120, pcPlaces},
    {118, 2, 119, 120, pcPlaces},
    {120, 8, 121, 128, pcPlaces},
    {122, 2, 123, 124, pcPlaces},
    {124, 4, 125, 128, pcPlaces},
    {126, 2, 127, 128, pcPlaces},
}};

// Qualifying draw (type 6): the plate sheets, captions by FormatPlaces.
constexpr std::array<TPlayOffBracket, 2> QualifyingPlaces5_8 = {{
    {4, 4, 5, 8, pcFormat},
    {6, 2, 7, 8, pcFormat},
}};
constexpr std::array<TPlayOffBracket, 8> QualifyingPlate17_32 = {{
    {16, 16, 17, 24, pcFormat},
    {18, 2, 19, 20, pcFormat},
    {20, 4, 21, 24, pcFormat},
    {22, 2, 23, 24, pcFormat},
    {24, 8, 25, 32, pcFormat},
    {26, 2, 27, 28, pcFormat},
    {28, 4, 29, 32, pcFormat},
    {30, 2, 31, 32, pcFormat},
}};

// Continuous draw (type 10): the play-off sheet's brackets, each followed
// by a one-line bracket at the next offset.
struct TContinuousBracket {
    int Offset;
    int Size;
};
// The offsets are all even, so the one-line bracket at Offset + 1 never lands on another row's
// offset.
constexpr std::array<TContinuousBracket, 14> ContinuousPlayOffs = {{
    {4, 2},
    {6, 2},
    {8, 4},
    {10, 2},
    {12, 4},
    {14, 2},
    {16, 8},
    {18, 2},
    {20, 4},
    {22, 2},
    {24, 8},
    {26, 2},
    {28, 4},
    {30, 2},
}};

// Compass draw (type 5): the sections of each sheet. A section is a bracket
// of DrawSize div Divisor lines (with its caption), followed by its 3-4
// play-off when the draw has 32 lines.
struct TCompassSection {
    // Size of the draw this row belongs to, not of the section. A row is used when both this and
    // SubType match.
    int DrawSize;
    TDravoDrawSubType SubType;
    int Offset;
    // Turns the draw size into the section's entry lines: 32 / 8 gives 4 lines, 64 / 8 gives 8.
    int Divisor;
    // Plain Latin-1 text that is shown untranslated; nullptr gives an empty caption.
    const char *Caption;
};
// Row order within a sheet is its order from top to bottom. For 64 lines the offsets 200000,
// 300000, 500000 and 700000 have sheets of their own (NE, SW, NW, SE), while for 32 lines they
// share the N and S sheets.
constexpr std::array<TCompassSection, 14> CompassSections = {{
    {32, ddCompassW, 100000, 2, nullptr},
    {32, ddCompassS, 300000, 8, "CD Pos 21-24"},
    {32, ddCompassS, 600000, 4, nullptr},
    {32, ddCompassS, 700000, 8, "CD Pos 29-32"},
    {32, ddCompassN, 200000, 8, "MD Pos 5-8"},
    {32, ddCompassN, 400000, 4, nullptr},
    {32, ddCompassN, 500000, 8, "MD Pos 13-16"},
    {64, ddCompassW, 100000, 2, nullptr},
    {64, ddCompassS, 600000, 4, nullptr},
    {64, ddCompassN, 400000, 4, nullptr},
    {64, ddCompassSW, 300000, 8, nullptr},
    {64, ddCompassSE, 700000, 8, nullptr},
    {64, ddCompassNW, 500000, 8, nullptr},
    {64, ddCompassNE, 200000, 8, nullptr},
}};

// Type 14's plate sheet: PlanningOffset, Size and places.
constexpr std::array<TPlayOffBracket, 4> InlineConsolationPlate = {{
    {8, 4, 9, 12, pcPlaces},
    {10, 2, 11, 12, pcPlaces},
    {12, 4, 13, 16, pcPlaces},
    {14, 2, 15, 16, pcPlaces},
}};

// The layout of one sheet: the draw, the designer and the running
// consolation flag.
class TSheetLayout {
public:
    // Keeps references, so both objects must outlive the layout. One layout object is made per
    // rendered sheet, which is why Flag starts as false each time.
    TSheetLayout(TDrawDesigner &designer, TDraw &draw) : D(designer), Draw(draw) {}

    void Render(TDravoDrawSubType subType);
    // The consolation sheet of types 1 and 6 (the consolation bracket
    // itself is always consolation-style; its 3-4 play-off takes the flag).
    void Consolation(int qualificationRounds);

private:
    // Shifts the places by the draw's own first place: with Position 17, places 3-4 read "Position
    // 19-20".
    QString Places(int from, int to) const
    {
        return QCoreApplication::translate("TDrawDesigner", "Position") +
               QStringLiteral(" %1-%2").arg(Draw.Position + from - 1).arg(Draw.Position + to - 1);
    }
    QString Caption(const TPlayOffBracket &p) const
    {
        switch (p.Caption) {
        case pcPlaces:
            return Places(p.From, p.To);
        case pcFormat:
            return Draw.FormatPlaces(p.From, p.To);
        case pcNone:
            break;
        }
        return {};
    }
    // A bracket with the draw's defaults (B, and M at offset 0).
    void Bracket(int offset, int size, const QString &caption = {})
    {
        // DrawEndSize goes in as the qualificationRounds argument, and Flag is read at the moment
        // of the call, so a sheet has to set Flag before calling this.
        D.DrawBracket(offset, false, size, Draw.DrawEndSize, btStandard, true, Draw.Position,
                      Draw.ShowAsQualification(), Flag, Draw.LastFeedInRound(), caption);
    }
    void Main() { Bracket(0, Draw.DrawSize); }
    void PlayOff(const TPlayOffBracket &p)
    {
        // Differs from Bracket in passing 1 instead of DrawEndSize, so the number of lines the
        // main draw ends with does not reach its play-offs.
        D.DrawBracket(p.Offset, false, p.Size, 1, btStandard, true, Draw.Position, Draw.ShowAsQualification(), Flag,
                      Draw.LastFeedInRound(), Caption(p));
    }
    void PlayOffs(TPlayOffs list)
    {
        // Each bracket goes below the previous one, so the table order is the order on the sheet.
        for (const TPlayOffBracket &p : list)
            PlayOff(p);
    }
    // The columns of the main bracket, for the separate play-off sheets.
    int KnockOutColumns() const { return RoundedLog2(Draw.DrawSize) + 1; }

    void KnockOut(TDravoDrawSubType subType);
    void KnockOutAllPlaces(TDravoDrawSubType subType);
    void Compass(TDravoDrawSubType subType);
    void Qualifying(TDravoDrawSubType subType);
    void Continuous(TDravoDrawSubType subType);
    void InlineConsolation(TDravoDrawSubType subType);
    void Template();
    void DoubleElimination(TDravoDrawSubType subType);

    TDrawDesigner &D;
    TDraw &Draw;
    // The isConsolation argument of the brackets made by Bracket and PlayOff. Plate sheets set it
    // to true, the qualifying draw takes it from its stage, and otherwise it stays false.
    bool Flag = false;
};

// The argument matters only for the bracket case: the knock-out passes its DrawEndSize, the
// qualifying draw and RenderConsolation pass 0. The repechage ladders ignore it and get no 3-4
// play-off.
void TSheetLayout::Consolation(int qualificationRounds)
{
    switch (Draw.Consolation) {
    case ConsolationTypeRepechageSemiFinalists:
        D.DrawRepechage(100000, Draw.DrawSize);
        break;
    case ConsolationTypeRepechageAllRounds:
        D.DrawFullRepechage(100000, Draw.DrawSize);
        break;
    default: {
        // Any consolation kind other than the two named here and the repechages falls back to a
        // standard bracket, so a new kind needs its own branch to look different.
        const TBracketType type = Draw.Consolation == ConsolationTypeFirstMatch
                                      ? btFirstMatch
                                      : (Draw.Consolation == ConsolationTypeFullFeedIn ? btFullFeedin : btStandard);
        // Half the draw's lines enter: a draw of 32 gives a consolation of 16. The consolation
        // argument is a literal true, which leaves Flag untouched for the play-off below.
        D.DrawBracket(100000, false, Draw.DrawSize / 2, qualificationRounds, type, true, Draw.Position,
                      Draw.ShowAsQualification(), true, Draw.LastFeedInRound(), QString());
        if (Draw.ConsolationPlayOffSize >= 4)
            PlayOff(ConsolationPlaces3_4);
        break;
    }
    }
}

void TSheetLayout::KnockOut(TDravoDrawSubType subType)
{
    switch (subType) {
    case ddMain:
        Main();
        if (Draw.PlayOffSize >= 4)
            PlayOff(KnockOutPlaces3_4);
        // Up to 16 lines, places 5-8 stand on the main sheet; larger draws have them on the 5-8
        // plate sheet. The two size tests are exact opposites, so the brackets appear on one sheet
        // or the other; keep them in step.
        if (Draw.DrawSize <= 16 && Draw.PlayOffSize >= 8)
            PlayOffs(KnockOutPlaces5_8);
        break;
    case ddConsolation:
        Consolation(Draw.DrawEndSize);
        break;
    case ddPlate:
        Flag = true;
        // Uses the same planning offset and half size as the consolation bracket, but as a
        // standard bracket with the draw's DrawEndSize.
        Bracket(100000, Draw.DrawSize / 2);
        break;
    case ddSpecialPlate:
        Flag = true;
        Bracket(200000, Draw.DrawSize / 2);
        break;
    case ddConsolationPlate:
        Flag = true;
        Bracket(300000, Draw.DrawSize / 4);
        break;
    case ddPlate5_8:
        // Must come before the play-offs. They are right-aligned to the last existing column, so
        // creating the main bracket's columns first makes them end where the main draw ends: 6
        // columns for 32 lines.
        D.SetMinColumns(KnockOutColumns());
        if (Draw.DrawSize > 16 && Draw.PlayOffSize >= 8)
            PlayOffs(KnockOutPlaces5_8);
        // Independent of the test above: a draw of 16 with PlayOffSize 16 and DrawEndSize 1 gets
        // places 9-16 here, while its places 5-8 are on the main sheet.
        if (Draw.PlayOffSize >= 16 && Draw.DrawEndSize < 16)
            PlayOffs(KnockOutPlaces9_16);
        break;
    case ddPlate17_32:
        D.SetMinColumns(KnockOutColumns());
        // From here down the brackets are laid out without looking at PlayOffSize or DrawSize;
        // asking for the sheet is enough.
        PlayOffs(KnockOutPlate17_32);
        break;
    case ddPlate33_36:
        D.SetMinColumns(KnockOutColumns());
        PlayOffs(KnockOutPlate33_36);
        break;
    case ddPlate37_48:
        D.SetMinColumns(KnockOutColumns());
        PlayOffs(KnockOutPlate37_48);
        break;
    case ddPlate49_64:
        D.SetMinColumns(KnockOutColumns());
        PlayOffs(KnockOutPlate49_64);
        break;
    default:
        break;
    }
}

// Here the main sheet's 3-4 play-off does not depend on PlayOffSize, unlike in KnockOut.
void TSheetLayout::KnockOutAllPlaces(TDravoDrawSubType subType)
{
    if (subType == ddMain) {
        Main();
        PlayOff(KnockOutPlaces3_4);
        // Exactly 8 lines, where KnockOut accepts up to 16: from 16 lines on, places 5-8 belong to
        // the 5-8 plate sheet together with 9-16.
        if (Draw.DrawSize == 8)
            PlayOffs(KnockOutPlaces5_8);
        return;
    }
    // A view of one of the static tables, nothing is copied. It stays empty for a sheet kind not
    // listed below, and then the columns are still made but no bracket is laid out.
    TPlayOffs list;
    switch (subType) {
    case ddPlate5_8:
        list = AllPlacesPlate5_8;
        break;
    case ddPlate17_32:
        list = KnockOutPlate17_32;
        break;
    case ddPlate33_36:
        list = KnockOutPlate33_36;
        break;
    case ddPlate37_48:
        list = KnockOutPlate37_48;
        break;
    case ddPlate49_64:
        list = KnockOutPlate49_64;
        break;
    case ddPlate65_128:
        list = AllPlacesPlate65_128;
        break;
    case ddPlate69_80:
        list = AllPlacesPlate69_80;
        break;
    case ddPlate81_96:
        list = AllPlacesPlate81_96;
        break;
    case ddPlate97_100:
        list = AllPlacesPlate97_100;
        break;
    case ddPlate101_112:
        list = AllPlacesPlate101_112;
        break;
    case ddPlate113_128:
        list = AllPlacesPlate113_128;
        break;
    default:
        break;
    }
    D.SetMinColumns(KnockOutColumns());
    PlayOffs(list);
}

void TSheetLayout::Compass(TDravoDrawSubType subType)
{
    // The section table has rows for 32 and 64 lines alone; with another size even the main sheet
    // stays empty.
    if (Draw.DrawSize != 32 && Draw.DrawSize != 64)
        return;
    const bool withPlayOffs = Draw.DrawSize == 32;
    if (subType == ddMain) {
        Main();
        // The places are 0 because pcNone gives an empty caption and never reads them.
        if (withPlayOffs)
            PlayOff({2, 2, 0, 0, pcNone});
        return;
    }
    // The first section on these sheets has 32 / 8 = 4 lines and needs fewer columns than the
    // 8-line section after it. With four columns made beforehand, both end in the same last
    // column.
    if (withPlayOffs && (subType == ddCompassS || subType == ddCompassN))
        D.SetMinColumns(4);
    for (const TCompassSection &section : CompassSections) {
        if (section.DrawSize != Draw.DrawSize || section.SubType != subType)
            continue;
        Bracket(section.Offset, Draw.DrawSize / section.Divisor,
                section.Caption ? QString::fromLatin1(section.Caption) : QString());
        // The play-off's planning offset is the section's plus 2, as in the main draw: section
        // 200000 has its play-off at 200002.
        if (withPlayOffs)
            PlayOff({section.Offset + 2, 2, 0, 0, pcNone});
    }
}

void TSheetLayout::Qualifying(TDravoDrawSubType subType)
{
    // Computed with CeilLog2 instead of through KnockOutColumns, so a change to that helper does
    // not reach the qualifying sheets.
    const int cols = CeilLog2(Draw.DrawSize) + 1;
    switch (subType) {
    case ddMain:
        Main();
        // Places 3-4 are worth playing off only while fewer than four lines qualify; the same idea
        // gives the limits 8 and 16 on the plate sheet below.
        if (Draw.PlayOffSize >= 4 && Draw.DrawEndSize <= 3)
            PlayOff(KnockOutPlaces3_4);
        break;
    case ddConsolation:
        Consolation(0);
        break;
    case ddPlate5_8:
        D.SetMinColumns(cols);
        // The two tests stand alone: with DrawEndSize 8 and PlayOffSize 16, places 5-8 are left
        // out and 9-16 are still laid out.
        if (Draw.PlayOffSize >= 8 && Draw.DrawEndSize < 8)
            PlayOffs(QualifyingPlaces5_8);
        if (Draw.PlayOffSize >= 16 && Draw.DrawEndSize < 16)
            PlayOffs(KnockOutPlaces9_16);
        break;
    case ddPlate17_32:
        D.SetMinColumns(cols);
        PlayOffs(QualifyingPlate17_32);
        break;
    default:
        break;
    }
}

void TSheetLayout::Continuous(TDravoDrawSubType subType)
{
    if (subType == ddMain) {
        Main();
    } else if (subType == ddPlayOff) {
        D.SetMinColumns(KnockOutColumns());
        for (const TContinuousBracket &b : ContinuousPlayOffs) {
            // Position, qualification, consolation and feed-in round are fixed values here, so the
            // draw's own settings do not affect this sheet. Row {4, 2} gives a two-line bracket at
            // offset 4 and a single line at 5.
            D.DrawBracket(b.Offset, false, b.Size, 1, btStandard, true, 1, false, false, 0, QString());
            D.DrawBracket(b.Offset + 1, false, 1, 1, btStandard, true, 1, false, false, 0, QString());
        }
    }
}

void TSheetLayout::InlineConsolation(TDravoDrawSubType subType)
{
    const bool q = Draw.ShowAsQualification();
    const int lfr = Draw.LastFeedInRound();
    if (subType == ddMain) {
        // Flag changes halfway down this sheet: the main bracket and its 3-4 play-off go in as
        // non-consolation, the two brackets after them as consolation.
        Flag = false;
        D.DrawBracket(0, false, Draw.DrawSize, 0, btStandard, true, Draw.Position, q, Flag, lfr, QString());
        D.DrawBracket(2, true, 2, 0, btStandard, true, Draw.Position, q, Flag, lfr, Places(3, 4));
        Flag = true;
        // Half the draw enters as a first-match consolation, 8 lines for a draw of 16. This and
        // both small play-offs pass autoIncreasePlanning as true; the main bracket does not.
        D.DrawBracket(4, true, Draw.DrawSize / 2, 0, btFirstMatch, true, Draw.Position, q, Flag, lfr, QString());
        D.DrawBracket(6, true, 2, 0, btStandard, true, Draw.Position, q, Flag, lfr, Places(7, 8));
    } else if (subType == ddPlate) {
        Flag = true;
        // The brackets of this sheet have at most 4 lines, so they would make fewer columns by
        // themselves; the minimum moves them right to end in column 4.
        D.SetMinColumns(4);
        // Calls DrawBracket directly because these brackets take 0 qualification rounds, where
        // PlayOff would pass 1.
        for (const TPlayOffBracket &p : InlineConsolationPlate)
            D.DrawBracket(p.Offset, false, p.Size, 0, btStandard, true, Draw.Position, q, Flag, lfr, Caption(p));
    }
}

void TSheetLayout::Template()
{
    TTournament *tournament = Draw.Tournament();
    // Without a tournament or a template handler there is no source for the layout, and the sheet
    // stays empty.
    if (!tournament || !tournament->OnReadDrawTemplate)
        return;
    QStringList drawTemplate;
    tournament->OnReadDrawTemplate(&Draw, &drawTemplate);
    // The whole text is checked before any line is made, so a refused template leaves the designer
    // as it was.
    D.RenderFromStrings(drawTemplate);
}

void TSheetLayout::DoubleElimination(TDravoDrawSubType subType)
{
    const int half = Draw.DrawSize / 2;
    // Shared by the main and consolation sheets, which differ in alignment alone. The last feed-in
    // round is fixed at 2 instead of coming from the draw.
    auto feedIn = [&](bool rightAlign) {
        D.DrawBracket(100000, false, half, 0, btFullFeedin, rightAlign, Draw.Position, Draw.ShowAsQualification(), true,
                      2, QString());
    };
    if (subType == ddMain) {
        // Two columns more than a knock-out of the same size: 16 lines give 4 + 3 = 7.
        D.SetMinColumns(RoundedLog2(Draw.DrawSize) + 3);
        D.DrawDoubleElimination(Draw.DrawSize);
        // For these sizes the consolation also stands below the main part. It is not right-aligned
        // there, since the columns made above would otherwise push it to the last one.
        if (Draw.DrawSize == 4 || Draw.DrawSize == 8 || Draw.DrawSize == 16)
            feedIn(false);
    } else if (subType == ddConsolation) {
        feedIn(true);
    }
}

void TSheetLayout::Render(TDravoDrawSubType subType)
{
    switch (Draw.DrawType) {
    case DrawTypeKnockOut:
        KnockOut(subType);
        break;
    case DrawTypeKnockOutAllPlaces:
        KnockOutAllPlaces(subType);
        break;
    case DrawTypeCompass:
        Compass(subType);
        break;
    case DrawTypeQualifying:
        // Set before Qualifying runs, because its brackets read it. A draw without a stage counts
        // as not being a consolation.
        Flag = Draw.Stage && (Draw.Stage->StageType == StageTypeConsolation || Draw.Stage->StageType == StageType6);
        Qualifying(subType);
        break;
    case DrawTypeMatchPlay:
        // Match play and the template type ignore the sheet kind, so each kind asked for gives the
        // same layout.
        D.DrawMatchPlay(Draw.DrawSize);
        break;
    case DrawTypeContinuous:
        Continuous(subType);
        break;
    case DrawTypeKnockOutInlineConsolation:
        InlineConsolation(subType);
        break;
    case DrawTypeRoundsFromLastRow:
        Template();
        break;
    case DrawTypeDoubleEliminationConsFinal:
        DoubleElimination(subType);
        break;
    default:
        break;
    }
}

} // namespace

void TDrawDesigner::RenderDraw(TDraw &draw, TDravoDrawSubType dravoDrawSubType, int /*outputType*/)
{
    FDrawType = draw.DrawType;
    // Only the bracket number starts again; existing columns stay, so a second call on the same
    // designer would add its brackets below the first.
    BracketID = 0;
    TSheetLayout(*this, draw).Render(dravoDrawSubType);
}

void TDrawDesigner::RenderConsolation(TDraw &draw)
{
    FDrawType = draw.DrawType;
    BracketID = 0;
    // Goes past the switch on the draw type and straight to the consolation step. Flag is still
    // false here, so the 3-4 play-off is laid out as non-consolation, while the bracket itself
    // passes true.
    TSheetLayout(*this, draw).Consolation(0);
}
