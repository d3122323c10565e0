#pragma once
// The judo weigh-in's approval policies. A player's weights are judged
// against the event of its first entry. A weight typed at the weigh-in
// approves or disapproves the player only while that event is the weight
// class that fits the player (TPlayer::CalculateJudoEvent, worked out with
// the weight just stored) and the weight is above 0; any other weight
// leaves the approval flag as it is. The operator may also approve by hand
// where the station allows it.

#include <optional>

class TEvent;
class TPlayer;

// The event the player's weights are judged against, or none.
TEvent *WeighInEvent(const TPlayer &APlayer);

// The approval the player's weights give now that AWeight has been stored,
// or no value when the weight leaves the flag as it is.
std::optional<bool> WeighInApproval(const TPlayer &APlayer, double AWeight);

// Stores a weight typed into the first (1) or second (2) weight, follows
// the approval policy and saves the player when anything changed. Returns
// whether the player changed.
bool EnterWeighInWeight(TPlayer &APlayer, int AWeightNumber, double AWeight);

// Approval by hand (a click in the weigh-in's check column): the flag is
// inverted and the player saved, only while AAllowed. Returns whether the
// player changed.
bool ToggleWeighInApproval(TPlayer &APlayer, bool AAllowed);

// The weight check's policy (the desk's smaller list): a typed weight
// approves the player exactly when the class of its first entry holds it
// (TEvent::HoldsWeight), whatever class fits the player.
bool WeightCheckApproval(const TPlayer &APlayer, double AWeight);

// Stores a weight typed into the weight check's first (1) or second (2)
// weight, sets the approval by WeightCheckApproval and saves the player,
// whether or not anything changed.
void EnterCheckedWeight(TPlayer &APlayer, int AWeightNumber, double AWeight);

// Approval by the weight check's check box: the flag takes AApproved, and
// the player is saved when that changed it. Returns whether it changed.
bool SetWeighInApproval(TPlayer &APlayer, bool AApproved);
