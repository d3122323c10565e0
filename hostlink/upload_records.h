#pragma once
// The layouts in which the station uploads its records (SENDUPDATE and
// ADDRECORD): one child group per record under the Tournament group of a
// request's Update group, built with the message's record builders and
// completed with the record's other items in their fixed order.

class TCourt;
class TFXMCXml;
class TMatch;
class TMatchWarning;
class TPayment;
class TPlayer;
class TXMLNode;

// The player item of a payment: PlayerID in SENDUPDATE, playerID in
// ADDRECORD.
enum class TPaymentUpload { SendUpdate, AddRecord };

// A set holds a score when either side's score of it is not 0. Only such
// sets go up, in set order, so the host numbers them by position.
bool SetHoldsScore(const TMatch &match, int setNr);
// A set without a score stands before a set with one: uploaded, the later
// set would arrive renumbered.
bool HasEmptySetBeforeScoredSet(const TMatch &match);

TXMLNode *AddUpload(TFXMCXml &xml, TXMLNode *tournamentNode, const TMatch &match);
TXMLNode *AddUpload(TFXMCXml &xml, TXMLNode *tournamentNode, const TCourt &court);
TXMLNode *AddUpload(TFXMCXml &xml, TXMLNode *tournamentNode, const TPlayer &player);
TXMLNode *AddUpload(TFXMCXml &xml, TXMLNode *tournamentNode, const TMatchWarning &warning);
TXMLNode *AddUpload(TFXMCXml &xml, TXMLNode *tournamentNode, const TPayment &payment, TPaymentUpload kind);
