#pragma once
// TFXMCXml: one message of the host link. A typed document whose root
// DRAVOXML holds the envelope (Header > Version, Action, Client) and after
// it the payload groups (Update > Tournament for requests with records,
// Result > Tournament for replies with data).
//
// A reply is an envelope with action "REPLY" whose Action group carries
// the result items Action, Result, Message (and ResultCode).
//
// Record builders take the node under which their kind's group lies, find
// that group (its first child GROUP with the kind's name) or append it,
// append one child group for the record with its leading items and return
// the child group, so that the caller can add the record's other items.

#include "common/currency.h"
#include "common/fx_error.h"
#include "xml/dravo_xml.h"

#include <QString>

#include <cstdint>
#include <memory>

class TDravoFlatDoc;
class TXMLNode;

// Errors of building a message.
class EFXMCXmlError : public EFXError {
public:
    using EFXError::EFXError;
};

// Result codes of a reply.
enum TFXMCResult : int32_t {
    FXMC_RESULT_OK = 1,
    FXMC_RESULT_ERROR = 2,
    FXMC_RESULT_WRONG_PASSWORD = 3,
    FXMC_RESULT_WRONG_TOURNAMENT = 4,
};

class TFXMCXml : public TDravoXml {
public:
    // An empty message, filled by a later load.
    TFXMCXml();
    // A new message with the whole envelope; empty values leave their item
    // out. Client > IP is the machine's local IPv4 address.
    TFXMCXml(const QString &AAction, const QString &Password, const QString &TournamentCode);
    ~TFXMCXml() override;

    TXMLNode *HeaderNode() const { return FXmlHeader; }
    TXMLNode *ActionNode() const { return FXmlAction; }
    void SetActionNode(TXMLNode *node) { FXmlAction = node; }
    TXMLNode *ClientNode() const { return FXmlClient; }
    // True when the document has its DRAVOXML root.
    bool HasRoot() const;

    // Removes every element and the envelope references with them.
    void Clear();

    // The content an element's load left unparsed, read flat while it was
    // loaded (LoadNetworkMessage does for a reply's tournament); nullptr
    // for any element whose content it is not.
    const TDravoFlatDoc *FlatContent(const TXMLNode &element) const;
    // doc read the content that starts at from in its text.
    void SetFlatContent(std::unique_ptr<TDravoFlatDoc> doc, qsizetype from);

    // One item in the Action group (a String item is left out when empty);
    // nullptr when there is no Action group.
    TXMLNode *AddActionData(const QString &AID, const QString &AValue);
    TXMLNode *AddActionData(const QString &AID, int32_t AValue);
    TXMLNode *AddActionData(const QString &AID, bool AValue);

    // Appends Action (left out when empty), Result and Message (left out
    // when empty) to the Action group; EFXMCXmlError "No Action Node"
    // without one.
    void AddActionResult(const QString &AAction, int32_t AResult, const QString &AMessage);
    void AddActionResult(const QString &AAction, int32_t AResult);
    void AddActionResultCode(int32_t AResultCode);

    // Record builders.
    TXMLNode *AddDistrict(TXMLNode *ATournamentNode, int32_t AID, const QString &AName, const QString &AAbbreviation);
    TXMLNode *AddClub(TXMLNode *ATournamentNode, int32_t AID, const QString &AName, const QString &AAbbreviation);
    TXMLNode *AddLocation(TXMLNode *ATournamentNode, int32_t AID, const QString &AName);
    TXMLNode *AddCourt(TXMLNode *ATournamentNode, int32_t AID, const QString &AName);
    TXMLNode *AddLeagueScoringFormat(TXMLNode *ATournamentNode, int32_t AID, const QString &AName, bool AIsDefault);
    TXMLNode *AddLeagueScoringFormatItem(TXMLNode *ATournamentNode, int32_t AID, int32_t ALeagueScoringFormatID,
                                         int32_t AMatchTypeID, int32_t AScoringFormatID);
    TXMLNode *AddScoringFormat(TXMLNode *ATournamentNode, int32_t AID, const QString &AName, int32_t ANumSets,
                               int32_t ASetType, int32_t ALastSetType, int32_t AScore, bool AIsDefault);
    TXMLNode *AddLeague(TXMLNode *ATournamentNode, int32_t AID, const QString &AName);
    TXMLNode *AddEvent(TXMLNode *ATournamentNode, int32_t AID, const QString &AName);
    TXMLNode *AddStage(TXMLNode *ATournamentNode, int32_t AID, const QString &AName, int32_t AEventID,
                       int32_t AStageType, int32_t ADisplayOrder);
    TXMLNode *AddDraw(TXMLNode *ATournamentNode, int32_t AID, int32_t AEventID, const QString &AName);
    // Amount as its money value (the stored amount / 10000).
    TXMLNode *AddPayment(TXMLNode *ATournamentNode, int32_t AID, Currency AAmount);
    TXMLNode *AddTeamPlayer(TXMLNode *ATournamentNode, int32_t ATeamID, int32_t APlayerID);
    TXMLNode *AddTournamentDay(TXMLNode *ATournamentNode, int32_t AID, double ADate);
    TXMLNode *AddPlayer(TXMLNode *ATournamentNode, int32_t AID);
    TXMLNode *AddTeam(TXMLNode *ATournamentNode, int32_t AID, const QString &AName);
    TXMLNode *AddEventMatch(TXMLNode *ATournamentNode, int32_t AEventID, int32_t AMatchTypeID, int32_t AMatchTypeNo,
                            int32_t ADisplayOrder);
    TXMLNode *AddPlayerMatch(TXMLNode *ATournamentNode, int32_t AID, int32_t ATeamMatchID, int32_t AMatchTypeID,
                             int32_t AMatchTypeNo);
    TXMLNode *AddOfficial(TXMLNode *ATournamentNode, int32_t AID, const QString &AName);
    TXMLNode *AddEntry(TXMLNode *ATournamentNode, int32_t AID, int32_t AEventID, int32_t APlayer1ID);
    TXMLNode *AddStageEntry(TXMLNode *ATournamentNode, int32_t AID, int32_t AStageID, int32_t AEntryID);
    TXMLNode *AddMatchWarning(TXMLNode *ATournamentNode, int32_t AID);
    TXMLNode *AddOrderOfPlay(TXMLNode *ATournamentNode, int32_t AID);
    TXMLNode *AddOrderOfPlayCourt(TXMLNode *ATournamentNode, int32_t AOOPID, int32_t ACourtID);
    TXMLNode *AddOrderOfPlayItem(TXMLNode *ATournamentNode, int32_t AID);
    // The child group is named EventSchedules, like its group.
    TXMLNode *AddEventSchedule(TXMLNode *ATournamentNode, int32_t AID);
    TXMLNode *AddEventScheduleBlock(TXMLNode *ATournamentNode, int32_t AID, int32_t AEventScheduleID);
    TXMLNode *AddLink(TXMLNode *ATournamentNode, int32_t AID, int32_t ADrawID, int32_t APosition, const QString &AName);
    TXMLNode *AddMatch(TXMLNode *ATournamentNode, int32_t AID, int32_t ADrawID, int32_t APlanningID);
    // Under the match's group; TB only when ATiebreakScore is 0 or more.
    TXMLNode *AddSet(TXMLNode *AMatchNode, int32_t ATeam1Score, int32_t ATeam2Score, int32_t ATiebreakScore);
    // Value keeps an empty String; a Double is a Float item.
    TXMLNode *AddSetting(TXMLNode *ATournamentNode, int32_t AID, const QString &AValue);
    TXMLNode *AddSetting(TXMLNode *ATournamentNode, int32_t AID, const char *AValue)
    {
        return AddSetting(ATournamentNode, AID, QString::fromUtf8(AValue));
    }
    TXMLNode *AddSetting(TXMLNode *ATournamentNode, int32_t AID, int32_t AValue);
    TXMLNode *AddSetting(TXMLNode *ATournamentNode, int32_t AID, bool AValue);
    TXMLNode *AddSetting(TXMLNode *ATournamentNode, int32_t AID, double AValue);

protected:
    void AfterLoad() override;

private:
    // The kind's group under node (found or appended) and a new child
    // group in it.
    TXMLNode *AddRecord(TXMLNode *node, const QString &group, const QString &child);
    // A record whose first item is its ID.
    TXMLNode *AddRecordWithID(TXMLNode *node, const QString &group, const QString &child, int32_t id);
    TXMLNode *RequireActionNode() const;
    void ResetEnvelope();

    TXMLNode *FXmlHeader = nullptr;
    TXMLNode *FXmlAction = nullptr;
    TXMLNode *FXmlClient = nullptr;
    std::unique_ptr<TDravoFlatDoc> FFlatContent;
    qsizetype FFlatFrom = 0;
};

// The result code of a reply: its Result item when it has an Action group,
// else 2 (a missing or unusable reply).
int32_t ReplyResultCode(const TFXMCXml &reply);
// What the station's windows tell the operator for a refused exchange:
// "No connection could be made." (2), "Incorrect password." (3),
// "Unknown Error: %d" with the code for any other.
QString ResultCodeMessage(int32_t code);
// A reply's error text (its Message item), empty when it has none.
QString ReplyErrorText(const TFXMCXml &reply);
// What the operator is told when the host answered with its error (result
// 2) rather than not at all: "The host answered with an error: " and its
// text on one line (at most HostErrorTextLength characters of it), or
// "The host answered with an error." when it gave none.
constexpr qsizetype HostErrorTextLength = 200;
QString HostErrorMessage(const QString &text);
// A wait of ms milliseconds as those words give it: "3 s", "2.5 s".
QString WaitText(int ms);

// The machine's local IPv4 address as text: the first address of an
// interface that is up and not the loopback; empty when there is none.
QString LocalIPv4Address();
