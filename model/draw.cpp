#include "model/draw.h"

#include "model/tournament.h"

bool TDraw::IsRoundRobin() const
{
    switch (DrawType) {
    case 2: case 4: case 8: case 9: case 12: case 13: case 17:
        return true;
    default:
        return false;
    }
}

void TDraw::InitRoundNrs()
{
    // The round numbering of pools comes with the draw structure.
}

void TDraw::SetPrintModified(bool value)
{
    if (DrawLoading || value == FPrintModified)
        return;
    FPrintModified = value;
    Save();
}

void TDraw::Save()
{
    if (CurrentTournament && CurrentTournament->OnSaveDraw)
        CurrentTournament->OnSaveDraw(this);
}

void TDraw::UpdateDrawStructure()
{
    // The re-linking of triple-plate and repechage consolations comes with
    // the consolation maintenance.
}

void TDraw::CalculateRanking()
{
    // The pool standings come with their own unit.
}

void TDraw::Invalidate()
{
    if (CurrentTournament && CurrentTournament->OnInvalidateDraw)
        CurrentTournament->OnInvalidateDraw(this);
}
