/*
 * Creates one planned draw setting through the collection's Add, copies the arguments into it
 * without checking them, and returns it so that the caller can go on filling it in.
 */
#include "model/draws/draw_setting.h"

TDrawSetting *TDrawSettings::AddDrawSetting(const QString &name, int drawType, int drawSize, int drawEndSize,
                                            int drawGroup, bool qualification, int stageType, int playOffSize,
                                            int consolation, int consolationPlayOffSize, int lastFeedInRound,
                                            int position)
{
    TDrawSetting *s = Add();
    s->Name = name;
    // DrawType is an unsigned char, so a drawType outside 0 to 255 would lose its upper bits.
    s->DrawType = static_cast<unsigned char>(drawType);
    s->DrawSize = drawSize;
    s->DrawEndSize = drawEndSize;
    s->DrawGroup = drawGroup;
    s->Qualification = qualification;
    s->StageType = stageType;
    s->PlayOffSize = playOffSize;
    s->Consolation = consolation;
    s->ConsolationPlayOffSize = consolationPlayOffSize;
    s->LastFeedInRound = lastFeedInRound;
    s->Position = position;
    return s;
}
