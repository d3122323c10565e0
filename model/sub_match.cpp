/*
 * ShowWomenFirst has an empty body, so calling it changes nothing.
 */
#include "model/sub_match.h"

void TSubMatch::ShowWomenFirst()
{
}
