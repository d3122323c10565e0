#include "views/draws/data/draw_sheet_plan.h"

#include "model/draws/draw.h"
#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/draw_types.h"

std::vector<TDrawSheetPlan> DrawSheetPlans(const TDraw &draw)
{
    using L = TDrawSheetLayout;
    std::vector<TDrawSheetPlan> plans;
    const int size = draw.DrawSize;
    const auto add = [&plans](TDravoDrawSubType subType, L layout, int sheetSize, int tab) {
        TDrawSheetPlan plan;
        plan.SubType = subType;
        plan.Layout = layout;
        plan.Size = sheetSize;
        plan.Tab = tab;
        plans.push_back(plan);
    };
    switch (draw.DrawType) {
    case DrawTypeRoundRobin:
    case DrawTypeRoundRobin2Times:
        add(ddMain, L::RoundRobin, size, 1);
        break;
    case DrawTypeRoundRobin3Times:
    case DrawTypeRoundRobin4Times:
        add(ddMain, L::RoundRobin, size, 2);
        break;
    case DrawTypeRoundRobin5Times:
    case DrawTypeRoundRobin6Times:
        add(ddMain, L::RoundRobin, size, 3);
        break;
    case DrawTypeKnockOut:
        add(ddMain, L::Generic, size, 1);
        break;
    case DrawTypeKnockOutAllPlaces:
        add(ddMain, L::Generic, size, 1);
        if (size > 15)
            add(ddPlate5_8, L::Generic, size, 2);
        if (size > 31)
            add(ddPlate17_32, L::Generic, size, 3);
        if (size > 63) {
            add(ddPlate33_36, L::Generic, size, 5);
            add(ddPlate37_48, L::Generic, size, 6);
            add(ddPlate49_64, L::Generic, size, 7);
        }
        break;
    case DrawTypeCompass:
        add(ddMain, L::Compass, size, 1);
        if (size == 32 || size == 64) {
            const TDravoDrawSubType parts[] = {ddCompassW, ddCompassN,  ddCompassNE, ddCompassNW,
                                               ddCompassS, ddCompassSW, ddCompassSE};
            int tab = 2;
            for (TDravoDrawSubType part : parts)
                add(part, L::Compass, size, tab++);
        }
        break;
    case DrawTypeQualifying: {
        const int endSize = draw.DrawEndSize;
        add(ddMain, L::Generic, size, endSize);
        if ((draw.PlayOffSize > 7 && endSize < 8) || (draw.PlayOffSize > 15 && endSize < 16))
            add(ddPlate5_8, L::Generic, size, endSize);
        if (draw.PlayOffSize > 31 && endSize < 32)
            add(ddPlate17_32, L::Generic, size, endSize);
        break;
    }
    case DrawTypeMatchPlay:
        add(ddMain, L::Matchplay, size, 0);
        break;
    case DrawTypeContinuous:
        add(ddMain, L::Continuous, size, 1);
        if (size > 15)
            add(ddConsolation, L::Continuous, size, 2);
        // The places 5 to 32 have a sheet of their own.
        if (size == 32)
            add(ddPlayOff, L::Continuous, size, 3);
        break;
    case DrawTypeDoubleElimination:
        add(ddMain, L::Elimination, size, 0);
        break;
    case DrawTypeKnockOutInlineConsolation:
        add(ddMain, L::Generic, size, 1);
        add(ddPlate, L::Generic, size, 2);
        break;
    case DrawTypeRoundsFromLastRow:
        add(ddMain, L::Template, size, 0);
        break;
    case DrawTypeSwiss:
        add(ddMain, L::SwissLadder, size, draw.DrawRounds);
        break;
    default:
        add(ddMain, L::None, size, 0);
        break;
    }

    if (draw.Consolation > ConsolationTypeNone) {
        const bool triplePlate = draw.Consolation == ConsolationTypeTriplePlate;
        TDrawSheetPlan plan;
        plan.SubType = triplePlate ? ddPlate : ddConsolation;
        plan.IsConsolation = true;
        plan.SheetID = 3;
        // The knock-outs of all places and with inline consolation take
        // their consolation sheet as the knock-out does: the designer
        // composes it (a bracket at the consolation block), so that a draw
        // of theirs carrying consolation lines shows them.
        if (draw.DrawType == DrawTypeKnockOut || draw.DrawType == DrawTypeKnockOutAllPlaces ||
            draw.DrawType == DrawTypeKnockOutInlineConsolation) {
            switch (draw.Consolation) {
            case ConsolationTypeFirstRound:
            case ConsolationTypeFirstMatch:
            case ConsolationTypeFullFeedIn:
            // The repechage ladders are the designer's composition too;
            // without a layout their lines would be on no sheet.
            case ConsolationTypeRepechageSemiFinalists:
            case ConsolationTypeRepechageAllRounds:
                plan.Layout = L::Generic;
                plan.Size = size;
                plan.Tab = 2;
                break;
            case ConsolationTypeTriplePlate:
                plan.Layout = L::Elimination;
                plan.Size = size / 2;
                break;
            case ConsolationTypeCustom:
                plan.Layout = L::Elimination;
                plan.Size = draw.ConsolationSize != 0 ? draw.ConsolationSize : size / 2;
                break;
            default:
                break;
            }
        } else if (draw.DrawType == DrawTypeQualifying && !triplePlate) {
            // The designer composes the qualifying draw's consolation sheet.
            plan.Layout = L::Generic;
            plan.Size = size;
            plan.Tab = 2;
        }
        plans.push_back(plan);
        if (triplePlate)
            for (TDravoDrawSubType part : {ddSpecialPlate, ddConsolationPlate}) {
                TDrawSheetPlan plate;
                plate.SubType = part;
                plate.Layout = L::EliminationConsolation;
                // The special plate's block holds half the draw's lines
                // (the first round's losers of the plate), the
                // consolation plate's a quarter: each sheet is as large as
                // its block, so that every line of it is on the sheet.
                plate.Size = part == ddSpecialPlate ? size / 2 : size / 4;
                plate.SheetID = 3;
                plans.push_back(plate);
            }
    }
    return plans;
}
