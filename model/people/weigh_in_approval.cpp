/*
 * Records weighed weights and keeps the approval flag WeightChecked in line with them. Both
 * typed-weight paths store the weight first and then judge it against the event of the first
 * entry. The weigh-in path may leave the flag alone, while the weight check sets it on every call.
 * The manual paths change only the flag.
 */
#include "model/people/weigh_in_approval.h"

#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/people/player.h"

TEvent *WeighInEvent(const TPlayer &APlayer)
{
    const TEntry *first = APlayer.Entries.First();
    return first ? first->Event() : nullptr;
}

std::optional<bool> WeighInApproval(const TPlayer &APlayer, double AWeight)
{
    const TEvent *event = WeighInEvent(APlayer);
    // Written as a negated comparison so that NaN is refused along with 0 and negative weights.
    if (!event || !(AWeight > 0) || APlayer.CalculateJudoEvent() != event)
        return std::nullopt;
    return event->HoldsWeight(AWeight);
}

bool EnterWeighInWeight(TPlayer &APlayer, int AWeightNumber, double AWeight)
{
    // Any number other than 2 selects the first weight.
    double &stored = AWeightNumber == 2 ? APlayer.Weight2 : APlayer.Weight;
    bool changed = false;
    if (stored != AWeight) {
        stored = AWeight;
        changed = true;
    }
    // Runs even when the weight is unchanged, so retyping it can still correct the flag.
    if (const std::optional<bool> approved = WeighInApproval(APlayer, AWeight);
        approved && *approved != APlayer.WeightChecked) {
        APlayer.WeightChecked = *approved;
        changed = true;
    }
    if (changed)
        APlayer.Save();
    return changed;
}

bool ToggleWeighInApproval(TPlayer &APlayer, bool AAllowed)
{
    if (!AAllowed)
        return false;
    APlayer.WeightChecked = !APlayer.WeightChecked;
    APlayer.Save();
    return true;
}

bool WeightCheckApproval(const TPlayer &APlayer, double AWeight)
{
    const TEvent *event = WeighInEvent(APlayer);
    return event && event->HoldsWeight(AWeight);
}

void EnterCheckedWeight(TPlayer &APlayer, int AWeightNumber, double AWeight)
{
    (AWeightNumber == 2 ? APlayer.Weight2 : APlayer.Weight) = AWeight;
    APlayer.WeightChecked = WeightCheckApproval(APlayer, AWeight);
    APlayer.Save();
}

bool SetWeighInApproval(TPlayer &APlayer, bool AApproved)
{
    if (APlayer.WeightChecked == AApproved)
        return false;
    APlayer.WeightChecked = AApproved;
    APlayer.Save();
    return true;
}
