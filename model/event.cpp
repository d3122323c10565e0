#include "model/event.h"

#include "model/league.h"
#include "model/text_compare.h"

QString TEvent::FullName() const
{
    if (League && !SameText(League->Name, Name))
        return League->Name + u' ' + Name;
    return Name;
}

void TEvent::UpdateStatus()
{
    // The status from the draws' statistics comes with the event rules.
}
