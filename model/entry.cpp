#include "model/entry.h"

#include "model/country.h"
#include "model/event.h"
#include "model/player.h"

void TEntry::SetPlayer1(TPlayer *value)
{
    if (FPlayer1)
        FPlayer1->Entries.RemoveItem(this);
    FPlayer1 = value;
    if (FPlayer1)
        FPlayer1->Entries.Add(this);
}

void TEntry::SetPlayer2(TPlayer *value)
{
    if (FPlayer2)
        FPlayer2->Entries.RemoveItem(this);
    FPlayer2 = value;
    if (FPlayer2)
        FPlayer2->Entries.Add(this);
}

void TEntry::SetEvent(TEvent *value)
{
    if (FEvent)
        FEvent->Entries.RemoveItem(this);
    FEvent = value;
    if (FEvent)
        FEvent->Entries.Add(this);
}

namespace {
QString PlayerCaption(const TPlayer *p, bool showCountry)
{
    QString s = p->GetFormatName();
    if (showCountry && p->Country)
        s += QStringLiteral(" (%1)").arg(p->Country->Code);
    return s;
}
}  // namespace

QString TEntry::Caption(bool showCountry) const
{
    QString s;
    if (FPlayer1)
        s = PlayerCaption(FPlayer1, showCountry);
    if (FPlayer2)
        s += u'+' + PlayerCaption(FPlayer2, showCountry);
    else if (PartnerWanted)
        s += QStringLiteral("+<Partner Wanted>");
    return s;
}

TDrawFinalPosition *TEntry::StageFinalPosition(const TStage *) const
{
    // Final positions are recorded with the draws' results.
    return nullptr;
}

int TEntry::NumMatchesPlayedExclWalkovers() const
{
    // The entry's matches to play come with the entry's match queries.
    return 0;
}

void TEntry::ShowPartnersAlpha()
{
}

void TEntry::ShowWomenFirst()
{
}
