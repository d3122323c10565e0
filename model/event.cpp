/*
 * Builds an event's display name from its league and keeps a schedule block's event list in step
 * with the event.
 */
#include "model/event.h"

#include "model/event_schedule_block.h"
#include "model/league.h"
#include "model/text_compare.h"

QString TEvent::FullName() const
{
    if (League && !SameText(League->Name, Name))
        return League->Name + u' ' + Name;
    return Name;
}

void TEvent::SetBlock(TEventScheduleBlock *value)
{
    if (FBlock)
        FBlock->Events.RemoveItem(this);
    FBlock = value;
    if (FBlock)
        FBlock->Events.Add(this);
}
