#pragma once
// Stage type codes (TStage::StageType). A reserve or exclude stage has its
// type as display order and stays after the event's other stages.

constexpr int StageTypeNone = 0;
constexpr int StageTypeMain = 1;
constexpr int StageTypeQualifying = 2;
constexpr int StageTypeLuckyLosers = 3;
constexpr int StageTypePreQualifying = 4;
constexpr int StageTypeConsolation = 5;
constexpr int StageType6 = 6; // passed over by TStageList::LastStage
constexpr int StageTypePlayOff = 8;
constexpr int StageType9 = 9; // passed over by TStageList::LastStage
constexpr int StageTypeGroup = 10;
constexpr int StageTypeExtra = 99;
constexpr int StageTypeReserve = 9998;
constexpr int StageTypeExclude = 9999;

// Reserve and exclude: lists of entries outside the competition.
constexpr bool IsExclusiveStageType(int stageType)
{
    return stageType == StageTypeReserve || stageType == StageTypeExclude;
}

// The qualifying stages: their draws end in qualifiers.
constexpr bool IsQualifyingStageType(int stageType)
{
    return stageType == StageTypeQualifying || stageType == StageTypePreQualifying;
}

// False for lucky losers, reserve and exclude.
constexpr bool StageTypeCanHaveDraws(int stageType)
{
    return stageType != StageTypeLuckyLosers && !IsExclusiveStageType(stageType);
}
