/*
 * Writes a match, court, player, match warning or payment as a node of an upload message. Each
 * AddUpload overload lets the message's own builder start the record with its ID, appends the
 * remaining items in a fixed order and returns the node. Links to other records go up as their
 * IDs, and a missing link is either left out or sent as 0, depending on the item. The match layout
 * uses SetHoldsScore to choose the sets it sends.
 */
#include "hostlink/upload_records.h"

#include "hostlink/wire/fxmc_xml.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_warning.h"
#include "model/draws/score_rules.h"
#include "model/people/official.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/schedule/court.h"

bool SetHoldsScore(const TMatch &match, int setNr)
{
    // The argument's type selects the overload that takes the scores alone, so this does not call
    // itself.
    return SetHoldsScore(match.Scores(), setNr);
}

bool HasEmptySetBeforeScoredSet(const TMatch &match)
{
    return HasEmptySetBeforeScoredSet(match.Scores());
}

TXMLNode *AddUpload(TFXMCXml &xml, TXMLNode *tournamentNode, const TMatch &match)
{
    // A match without a draw goes up with draw ID 0.
    TXMLNode *r = xml.AddMatch(tournamentNode, match.ID, match.Draw() ? match.Draw()->ID : 0, match.Planning);
    // With scores in sets 1 and 3 only, two set items are written and set 3's score stands second.
    // HasEmptySetBeforeScoredSet tells such a match.
    for (int setNr = 1; setNr <= 7; ++setNr)
        if (SetHoldsScore(match, setNr))
            xml.AddSet(r, match.GetScores(setNr, 1), match.GetScores(setNr, 2), match.GetScores(setNr, 3));
    xml.AddIntegerItem(r, QStringLiteral("Winner"), match.Winner());
    xml.AddIntegerItem(r, QStringLiteral("ScoreStatus"), match.ScoreStatus());
    xml.AddIntegerItem(r, QStringLiteral("Duration"), match.Duration());
    xml.AddIntegerItem(r, QStringLiteral("Shuttles"), match.Shuttles);
    xml.AddIntegerItem(r, QStringLiteral("Highlight"), match.Highlight);
    xml.AddStringItem(r, QStringLiteral("Note"), match.Note);
    xml.AddIntegerItem(r, QStringLiteral("Status"), match.Status);
    xml.AddIntegerItem(r, QStringLiteral("MatchOrder"), match.matchOrder);
    xml.AddBooleanItem(r, QStringLiteral("ScoreSheetPrinted"), match.ScoreSheetPrinted);
    xml.AddBooleanItem(r, QStringLiteral("ForwardLoser"), match.ForwardLoser);
    // An official or court that is not set leaves its item out altogether, where the draw ID above
    // becomes 0.
    if (match.Official1())
        xml.AddIntegerItem(r, QStringLiteral("Official1ID"), match.Official1()->ID);
    if (match.Official2())
        xml.AddIntegerItem(r, QStringLiteral("Official2ID"), match.Official2()->ID);
    if (match.Court())
        xml.AddIntegerItem(r, QStringLiteral("CourtID"), match.Court()->ID);
    xml.AddDateTimeItem(r, QStringLiteral("StartTime"), match.StartTime);
    xml.AddDateTimeItem(r, QStringLiteral("EndTime"), match.EndTime);
    return r;
}

TXMLNode *AddUpload(TFXMCXml &xml, TXMLNode *tournamentNode, const TCourt &court)
{
    TXMLNode *r = xml.AddCourt(tournamentNode, court.ID, court.Name);
    // A court without a match still sends the item, with the value 0, so the message says outright
    // that the court is empty.
    xml.AddIntegerItem(r, QStringLiteral("MatchID"), court.Match ? court.Match->ID : 0);
    return r;
}

TXMLNode *AddUpload(TFXMCXml &xml, TXMLNode *tournamentNode, const TPlayer &player)
{
    TXMLNode *r = xml.AddPlayer(tournamentNode, player.ID);
    // The discount has a type of its own and is converted, because the item is written as a float.
    xml.AddFloatItem(r, QStringLiteral("Discount"), player.Discount.ToDouble());
    xml.AddBooleanItem(r, QStringLiteral("WeightChecked"), player.WeightChecked);
    xml.AddFloatItem(r, QStringLiteral("EntryWeight"), player.entryWeight);
    xml.AddFloatItem(r, QStringLiteral("Weight"), player.Weight);
    xml.AddFloatItem(r, QStringLiteral("Weight2"), player.Weight2);
    xml.AddBooleanItem(r, QStringLiteral("CheckedIn"), player.CheckedIn);
    xml.AddBooleanItem(r, QStringLiteral("FirstCheckIn"), player.FirstCheckIn);
    xml.AddDateTimeItem(r, QStringLiteral("LastTimeOnCourt"), player.LastTimeOnCourt);
    return r;
}

TXMLNode *AddUpload(TFXMCXml &xml, TXMLNode *tournamentNode, const TMatchWarning &warning)
{
    // The ID and the GUID both go up. The match and the player are written only when the warning
    // has them.
    TXMLNode *r = xml.AddMatchWarning(tournamentNode, warning.ID);
    xml.AddStringItem(r, QStringLiteral("GUID"), warning.GUID);
    if (warning.Match())
        xml.AddIntegerItem(r, QStringLiteral("MatchID"), warning.Match()->ID);
    if (warning.Player())
        xml.AddIntegerItem(r, QStringLiteral("PlayerID"), warning.Player()->ID);
    xml.AddDateTimeItem(r, QStringLiteral("PlayTime"), warning.PlayTime);
    xml.AddIntegerItem(r, QStringLiteral("Status"), warning.Status);
    xml.AddDateTimeItem(r, QStringLiteral("TimeStamp"), warning.TimeStamp);
    return r;
}

TXMLNode *AddUpload(TFXMCXml &xml, TXMLNode *tournamentNode, const TPayment &payment, TPaymentUpload kind)
{
    TXMLNode *r = xml.AddPayment(tournamentNode, payment.ID, payment.Amount);
    // The two messages differ only in the first letter of this item's name, so one layout serves
    // both and kind picks the spelling. A payment without a player goes up without the item.
    if (payment.Player())
        xml.AddIntegerItem(r,
                           kind == TPaymentUpload::AddRecord ? QStringLiteral("playerID") : QStringLiteral("PlayerID"),
                           payment.Player()->ID);
    xml.AddStringItem(r, QStringLiteral("GUID"), payment.GUID);
    xml.AddDateTimeItem(r, QStringLiteral("PaymentDate"), payment.PaymentDate);
    xml.AddIntegerItem(r, QStringLiteral("PaymentType"), payment.PaymentType);
    xml.AddStringItem(r, QStringLiteral("Code"), payment.Code);
    return r;
}
