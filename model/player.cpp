#include "model/player.h"

QString TPlayer::LFName() const
{
    return (Name + QStringLiteral(", ") + FirstName + u' ' + MiddleName).trimmed();
}

QString TPlayer::GetFormatName() const
{
    // The tournament's name formats come with the player's name forms.
    return LFName();
}

double TPlayer::FindPlayerRating(int, int) const
{
    return 0;
}

int TPlayer::EventRanking(const TEvent *) const
{
    return 0;
}

double TPlayer::EventRating(const TEvent *) const
{
    return 0;
}

TPlayerLevel *TPlayer::EventLevel(const TEvent *) const
{
    return nullptr;
}
