/*
 * Builds the messages of the host link and reads back their envelope, with the texts the operator
 * sees for a failed exchange. A message starts either through the constructor with an action,
 * which writes root, Header, Action and Client in that order, or empty and filled by a load, after
 * which AfterLoad finds the same groups again. Both ways end in the same three node pointers,
 * which the Action helpers and the reply readers work through. The record builders do not use
 * them: they hang their records under the node the caller gives. LocalIPv4Address, which fills
 * Client > IP, keeps its reading in a cache shared by all threads.
 */
#include "hostlink/wire/fxmc_xml.h"

#include "common/text_compare.h"
#include "xml/dravo_flat.h"
#include "xml/simple_xml.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QLocale>
#include <QNetworkInterface>

#include <mutex>
#include <utility>

namespace {

// Windows locale 1033, English (United States): "." as decimal separator.
constexpr int EnglishUS = 1033;

// One name for both directions: the constructor writes the root with it, and AfterLoad and HasRoot
// look for it.
const QString RootName = QStringLiteral("DRAVOXML");

// Walks the interfaces in the order Qt lists them and stops at the first fitting address, so on a
// machine with several networks that order decides which one the envelope names.
QString ReadLocalIPv4Address()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &nic : interfaces) {
        const auto flags = nic.flags();
        // An interface that is enabled but has no working link is up without running, so both
        // flags are asked for; its address would be of no use to the other side.
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const QList<QNetworkAddressEntry> entries = nic.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            const QHostAddress ip = entry.ip();
            // The address is checked for loopback as well as the interface, since a 127.x.x.x
            // address can also be set on an ordinary one. IPv6 entries are passed over.
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
                return ip.toString();
        }
    }
    // With no address the result is a null string, and the constructor's IP item is then left out
    // of the envelope.
    return QString();
}

// The address every envelope names. Reading it lists the system's
// interfaces (on Linux a netlink dump), which costs tens of microseconds
// and, on a loaded machine, milliseconds; each message of the station and
// each reply of a peer would pay it. A read stands for a second.
constexpr qint64 LocalAddressLifetimeMs = 1000;

// The last reading and the time since it was stored. Lock guards both Address and Age, which must
// change together. Age is invalid until the first reading is stored.
struct TLocalAddress {
    std::mutex Lock;
    QString Address;
    QElapsedTimer Age;
};

} // namespace

// Answers from the cache while the reading is fresh, else reads anew and stores the result. Any
// thread may call it. An address that changes on the machine can go unnoticed for about a second.
QString LocalIPv4Address()
{
    static TLocalAddress cached;
    {
        std::lock_guard lock(cached.Lock);
        // The isValid test comes first because a timer that was never started has no meaningful
        // age; it sends the first caller on to read the interfaces.
        if (cached.Age.isValid() && !cached.Age.hasExpired(LocalAddressLifetimeMs))
            return cached.Address;
    }
    // Read without the lock, so that a slow listing does not hold up other callers. Threads that
    // find the reading too old at the same moment may each list the interfaces; the last to store
    // wins, and each returns what it read itself.
    const QString address = ReadLocalIPv4Address();
    QString previous;
    {
        std::lock_guard lock(cached.Lock);
        previous = std::exchange(cached.Address, address);
        // Started for an empty address too, so a machine without a network is also listed about
        // once a second at most, not for each message. The lifetime counts from storing, not from
        // the start of the reading.
        cached.Age.start();
    }
    // The reading replaced is let go here, after the lock, through the
    // string's own reference count (a thread that copied it may let go of
    // its copy at the same time), not inside Qt's assignment.
    return address;
}

// Reads the item Result, not ResultCode, which AddActionResultCode writes separately. A reply that
// failed to load, or has no Action group, gives the same 2 as a host that reports an error;
// ActionNode tells the two apart.
int32_t ReplyResultCode(const TFXMCXml &reply)
{
    TXMLNode *action = reply.ActionNode();
    return action ? reply.GetItemAsInteger(action, QStringLiteral("Result")) : int32_t(FXMC_RESULT_ERROR);
}

// Meant for codes other than FXMC_RESULT_OK, which has no case of its own: 1 would read "Unknown
// Error: 1". FXMC_RESULT_WRONG_TOURNAMENT also takes the default and gives "Unknown Error: 4".
QString ResultCodeMessage(int32_t code)
{
    switch (code) {
    case FXMC_RESULT_ERROR:
        return QStringLiteral("No connection could be made.");
    case FXMC_RESULT_WRONG_PASSWORD:
        return QStringLiteral("Incorrect password.");
    default:
        return QStringLiteral("Unknown Error: %1").arg(code);
    }
}

// An empty result can mean a missing Action group or a missing message: AddActionResult leaves an
// empty Message out. HostErrorMessage has a sentence of its own for the empty case.
QString ReplyErrorText(const TFXMCXml &reply)
{
    TXMLNode *action = reply.ActionNode();
    return action ? reply.GetItemAsString(action, QStringLiteral("Message")) : QString();
}

// Cleans the text before measuring it, so the length limit applies to what is shown. The limit
// covers the host's words only, not the sentence put before them.
QString HostErrorMessage(const QString &text)
{
    // The host's own words, on one line and bounded: they come from outside.
    QString words = text.simplified();
    // simplified() deals with whitespace such as line breaks and tabs, but leaves other control
    // characters and invisible format characters, such as those that turn the text direction. Each
    // becomes a space and not nothing, so the words on either side do not run together.
    for (QChar &c : words)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = u' ';
    // Run again because the replacements can leave double spaces or spaces at the ends; a text
    // made up of such characters alone becomes empty here and is caught by the next test.
    words = words.simplified();
    if (words.isEmpty())
        return QStringLiteral("The host answered with an error.");
    // One unit is kept free for the ellipsis. A text of 250 units is cut to 199 and with the
    // ellipsis has 200; if unit 198 is the first half of a pair, the cut moves to 198 and the
    // result has 199. A text of exactly 200 stays whole.
    if (words.size() > HostErrorTextLength) {
        // Cut between characters, not inside one of two UTF-16 units.
        qsizetype cut = HostErrorTextLength - 1;
        if (words[cut - 1].isHighSurrogate())
            --cut;
        words = words.left(cut) + QChar(0x2026);
    }
    // back() needs a non-empty string, which the isEmpty test has ensured. The ellipsis counts as
    // an ending, so a shortened text gets no full stop after it.
    const QChar last = words.back();
    if (last != u'.' && last != u'!' && last != u'?' && last != QChar(0x2026))
        words += u'.';
    return QStringLiteral("The host answered with an error: ") + words;
}

// The English locale gives "." as decimal separator whatever the machine is set to, and the 'g'
// format drops trailing zeros: 3000 gives "3 s", 2500 gives "2.5 s". More than six significant
// digits are rounded.
QString WaitText(int ms)
{
    return QLocale(QLocale::English).toString(ms / 1000.0, 'g', 6) + QStringLiteral(" s");
}

// Leaves the envelope pointers null until AfterLoad sets them, so before a load AddActionData
// returns nullptr and AddActionResult throws.
TFXMCXml::TFXMCXml() : TDravoXml(EnglishUS) {}

// Writes the envelope from the top down; groups and items stand in the document in the order of
// these calls. Payload groups are for the caller to add under the root afterwards, which puts them
// behind Client.
TFXMCXml::TFXMCXml(const QString &AAction, const QString &Password, const QString &TournamentCode)
    : TDravoXml(EnglishUS)
{
    TXMLNode *root = XmlDoc()->Document()->Nodes().Add(RootName);
    // Gives "1.0". This is an attribute of the root, apart from the Hi and Lo items of the Version
    // group below.
    root->Attributes().AddAttribute(QStringLiteral("VERSION"), QString::number(1) + u'.' + QString::number(0));
    SetXmlRoot(root);

    FXmlHeader = AddGroup(root, QStringLiteral("Header"));
    TXMLNode *version = AddGroup(FXmlHeader, QStringLiteral("Version"));
    AddIntegerItem(version, QStringLiteral("Hi"), 1);
    AddIntegerItem(version, QStringLiteral("Lo"), 1);

    FXmlAction = AddGroup(root, QStringLiteral("Action"));
    AddStringItem(FXmlAction, QStringLiteral("ID"), AAction);
    AddStringItem(FXmlAction, QStringLiteral("Password"), Password);
    // The tournament code travels under the item name Unicode. As with Password, an empty one
    // leaves no item, so a receiver sees it as missing and not as empty.
    AddStringItem(FXmlAction, QStringLiteral("Unicode"), TournamentCode);

    FXmlClient = AddGroup(root, QStringLiteral("Client"));
    AddStringItem(FXmlClient, QStringLiteral("IP"), LocalIPv4Address());
}

// Defined here and not in the header, where TDravoFlatDoc is only declared: the unique_ptr member
// needs the complete type to delete it.
TFXMCXml::~TFXMCXml() = default;

// Forgets the pointers only; the nodes belong to the document. Needed whenever those nodes go away
// or are replaced.
void TFXMCXml::ResetEnvelope()
{
    FXmlHeader = nullptr;
    FXmlAction = nullptr;
    FXmlClient = nullptr;
}

// Once the base has removed the elements, the envelope pointers refer to nodes that are gone, so
// they are reset at once. A pointer obtained from FlatContent is no longer valid after this.
void TFXMCXml::Clear()
{
    TDravoXml::Clear();
    ResetEnvelope();
    FFlatContent.reset();
}

// The result stays owned by the message and lasts until SetFlatContent or Clear. An element whose
// content is not deferred gets nullptr, and its caller works with the child nodes instead.
const TDravoFlatDoc *TFXMCXml::FlatContent(const TXMLNode &element) const
{
    // The flat document holds the text it read: the same bytes at the same
    // place are the same content, whatever was loaded since.
    if (!FFlatContent || !element.ContentDeferred())
        return nullptr;
    qsizetype from = 0;
    qsizetype to = 0;
    const QByteArray source = element.DeferredSource(from, to);
    // Comparing addresses is enough because the flat document keeps its text alive, so no other
    // text can lie at that address meanwhile. The offset tells elements of one text apart: with
    // FFlatFrom 120, an element whose content starts at 480 gets nullptr.
    return !source.isNull() && source.constData() == FFlatContent->Text().constData() && from == FFlatFrom
               ? FFlatContent.get()
               : nullptr;
}

// Takes ownership and deletes the flat document held before, together with what FlatContent
// returned for it. from must be the offset that DeferredSource reports for the element, else
// FlatContent never matches.
void TFXMCXml::SetFlatContent(std::unique_ptr<TDravoFlatDoc> doc, qsizetype from)
{
    FFlatContent = std::move(doc);
    FFlatFrom = from;
}

// No root at all, the document node standing in as root, and an element of another name each count
// as having no root.
bool TFXMCXml::HasRoot() const
{
    return XmlRoot() && XmlRoot() != XmlDoc()->Document() && SameText(XmlRoot()->Name(), RootName);
}

// Rebuilds the envelope pointers from the loaded document. Missing parts raise no error here: a
// pointer stays null, and the methods using it decide, as ReplyResultCode does by answering 2.
void TFXMCXml::AfterLoad()
{
    // Comes first so that the early return for a document without a root leaves no pointers to
    // nodes of an earlier load.
    ResetEnvelope();
    TXMLNode *root = nullptr;
    const TXMLNodes &top = XmlDoc()->Document()->Nodes();
    // Takes the first top-level node with the name; others before it are skipped, and a second
    // root of that name is ignored.
    for (int i = 0; i < top.Count(); ++i) {
        if (SameText(top.Items(i)->Name(), RootName)) {
            root = top.Items(i);
            break;
        }
    }
    // Set even when null, so that the root of an earlier load does not stay in place.
    SetXmlRoot(root);
    if (!root)
        return;
    FXmlHeader = GetGroup(root, QStringLiteral("Header"));
    FXmlAction = GetGroup(root, QStringLiteral("Action"));
    FXmlClient = GetGroup(root, QStringLiteral("Client"));
}

// For the methods that cannot do without the Action group. They call it before adding anything, so
// a throw leaves the message unchanged.
TXMLNode *TFXMCXml::RequireActionNode() const
{
    if (!FXmlAction)
        throw EFXMCXmlError("No Action Node");
    return FXmlAction;
}

// A missing Action group is reported by the return value here, not by an exception as in
// AddActionResult, so a caller that needs the item written has to check it.
TXMLNode *TFXMCXml::AddActionData(const QString &AID, const QString &AValue)
{
    return FXmlAction ? AddStringItem(FXmlAction, AID, AValue) : nullptr;
}

TXMLNode *TFXMCXml::AddActionData(const QString &AID, int32_t AValue)
{
    return FXmlAction ? AddIntegerItem(FXmlAction, AID, AValue) : nullptr;
}

TXMLNode *TFXMCXml::AddActionData(const QString &AID, bool AValue)
{
    return FXmlAction ? AddBooleanItem(FXmlAction, AID, AValue) : nullptr;
}

// AAction goes into an item named Action inside the Action group, separate from the ID item that
// the constructor writes there. Repeated calls append further items; none is replaced.
void TFXMCXml::AddActionResult(const QString &AAction, int32_t AResult, const QString &AMessage)
{
    TXMLNode *action = RequireActionNode();
    AddStringItem(action, QStringLiteral("Action"), AAction);
    AddIntegerItem(action, QStringLiteral("Result"), AResult);
    AddStringItem(action, QStringLiteral("Message"), AMessage);
}

// Writes no Message item, so ReplyErrorText has nothing to find in such a reply.
void TFXMCXml::AddActionResult(const QString &AAction, int32_t AResult)
{
    TXMLNode *action = RequireActionNode();
    AddStringItem(action, QStringLiteral("Action"), AAction);
    AddIntegerItem(action, QStringLiteral("Result"), AResult);
}

void TFXMCXml::AddActionResultCode(int32_t AResultCode)
{
    AddIntegerItem(RequireActionNode(), QStringLiteral("ResultCode"), AResultCode);
}

// Groups are made on first use and shared afterwards: the first AddClub under a tournament appends
// Clubs and a Club in it, the second finds Clubs and appends another Club. Kinds therefore stand
// in the order of their first record, whatever the order of later ones.
TXMLNode *TFXMCXml::AddRecord(TXMLNode *node, const QString &group, const QString &child)
{
    TXMLNode *kind = GetGroup(node, group);
    if (!kind)
        kind = AddGroup(node, group);
    return AddGroup(kind, child);
}

// IDs are not compared with those already present: two calls with the same AID give two records.
TXMLNode *TFXMCXml::AddRecordWithID(TXMLNode *ATournamentNode, const QString &AGroup, const QString &AChild,
                                    int32_t AID)
{
    TXMLNode *r = AddRecord(ATournamentNode, AGroup, AChild);
    AddIntegerItem(r, QStringLiteral("ID"), AID);
    return r;
}

// An empty name or abbreviation leaves its item out, as in the other builders that use
// AddStringItem without a further argument.
TXMLNode *TFXMCXml::AddDistrict(TXMLNode *ATournamentNode, int32_t AID, const QString &AName,
                                const QString &AAbbreviation)
{
    TXMLNode *r = AddRecordWithID(ATournamentNode, QStringLiteral("Districts"), QStringLiteral("District"), AID);
    AddStringItem(r, QStringLiteral("Name"), AName);
    AddStringItem(r, QStringLiteral("Abbreviation"), AAbbreviation);
    return r;
}

TXMLNode *TFXMCXml::AddClub(TXMLNode *ATournamentNode, int32_t AID, const QString &AName, const QString &AAbbreviation)
{
    TXMLNode *r = AddRecordWithID(ATournamentNode, QStringLiteral("Clubs"), QStringLiteral("Club"), AID);
    AddStringItem(r, QStringLiteral("Name"), AName);
    AddStringItem(r, QStringLiteral("Abbreviation"), AAbbreviation);
    return r;
}

TXMLNode *TFXMCXml::AddLocation(TXMLNode *ATournamentNode, int32_t AID, const QString &AName)
{
    TXMLNode *r = AddRecordWithID(ATournamentNode, QStringLiteral("Locations"), QStringLiteral("Location"), AID);
    AddStringItem(r, QStringLiteral("Name"), AName);
    return r;
}

TXMLNode *TFXMCXml::AddCourt(TXMLNode *ATournamentNode, int32_t AID, const QString &AName)
{
    TXMLNode *r = AddRecordWithID(ATournamentNode, QStringLiteral("Courts"), QStringLiteral("Court"), AID);
    AddStringItem(r, QStringLiteral("Name"), AName);
    return r;
}

TXMLNode *TFXMCXml::AddLeagueScoringFormat(TXMLNode *ATournamentNode, int32_t AID, const QString &AName,
                                           bool AIsDefault)
{
    TXMLNode *r = AddRecordWithID(ATournamentNode, QStringLiteral("LeagueScoringFormats"),
                                  QStringLiteral("LeagueScoringFormat"), AID);
    AddStringItem(r, QStringLiteral("Name"), AName);
    AddBooleanItem(r, QStringLiteral("IsDefault"), AIsDefault);
    return r;
}

// Adds the ID itself after AddRecord, which gives the same shape as AddRecordWithID. The record
// ties a match type to a scoring format within one league scoring format.
TXMLNode *TFXMCXml::AddLeagueScoringFormatItem(TXMLNode *ATournamentNode, int32_t AID, int32_t ALeagueScoringFormatID,
                                               int32_t AMatchTypeID, int32_t AScoringFormatID)
{
    TXMLNode *r = AddRecord(ATournamentNode, QStringLiteral("LeagueScoringFormatItems"),
                            QStringLiteral("LeagueScoringFormatItem"));
    AddIntegerItem(r, QStringLiteral("ID"), AID);
    AddIntegerItem(r, QStringLiteral("LeagueScoringFormatID"), ALeagueScoringFormatID);
    AddIntegerItem(r, QStringLiteral("MatchTypeID"), AMatchTypeID);
    AddIntegerItem(r, QStringLiteral("ScoringFormatID"), AScoringFormatID);
    return r;
}

TXMLNode *TFXMCXml::AddScoringFormat(TXMLNode *ATournamentNode, int32_t AID, const QString &AName, int32_t ANumSets,
                                     int32_t ASetType, int32_t ALastSetType, int32_t AScore, bool AIsDefault)
{
    TXMLNode *r =
        AddRecordWithID(ATournamentNode, QStringLiteral("ScoringFormats"), QStringLiteral("ScoringFormat"), AID);
    AddStringItem(r, QStringLiteral("Name"), AName);
    AddIntegerItem(r, QStringLiteral("NumSets"), ANumSets);
    AddIntegerItem(r, QStringLiteral("SetType"), ASetType);
    AddIntegerItem(r, QStringLiteral("LastSetType"), ALastSetType);
    AddIntegerItem(r, QStringLiteral("Score"), AScore);
    AddBooleanItem(r, QStringLiteral("IsDefault"), AIsDefault);
    return r;
}

TXMLNode *TFXMCXml::AddLeague(TXMLNode *ATournamentNode, int32_t AID, const QString &AName)
{
    TXMLNode *r = AddRecordWithID(ATournamentNode, QStringLiteral("Leagues"), QStringLiteral("League"), AID);
    AddStringItem(r, QStringLiteral("Name"), AName);
    return r;
}

TXMLNode *TFXMCXml::AddEvent(TXMLNode *ATournamentNode, int32_t AID, const QString &AName)
{
    TXMLNode *r = AddRecordWithID(ATournamentNode, QStringLiteral("Events"), QStringLiteral("Event"), AID);
    AddStringItem(r, QStringLiteral("Name"), AName);
    return r;
}

TXMLNode *TFXMCXml::AddStage(TXMLNode *ATournamentNode, int32_t AID, const QString &AName, int32_t AEventID,
                             int32_t AStageType, int32_t ADisplayOrder)
{
    TXMLNode *r = AddRecordWithID(ATournamentNode, QStringLiteral("Stages"), QStringLiteral("Stage"), AID);
    AddStringItem(r, QStringLiteral("Name"), AName);
    AddIntegerItem(r, QStringLiteral("EventID"), AEventID);
    AddIntegerItem(r, QStringLiteral("StageType"), AStageType);
    AddIntegerItem(r, QStringLiteral("DisplayOrder"), ADisplayOrder);
    return r;
}

// EventID stands before Name here, while AddStage puts Name first; each builder fixes its own item
// order.
TXMLNode *TFXMCXml::AddDraw(TXMLNode *ATournamentNode, int32_t AID, int32_t AEventID, const QString &AName)
{
    TXMLNode *r = AddRecordWithID(ATournamentNode, QStringLiteral("Draws"), QStringLiteral("Draw"), AID);
    AddIntegerItem(r, QStringLiteral("EventID"), AEventID);
    AddStringItem(r, QStringLiteral("Name"), AName);
    return r;
}

// Currency counts in ten-thousandths, so a stored 125000 is written as the Float 12.5.
TXMLNode *TFXMCXml::AddPayment(TXMLNode *ATournamentNode, int32_t AID, Currency AAmount)
{
    TXMLNode *r = AddRecordWithID(ATournamentNode, QStringLiteral("Payments"), QStringLiteral("Payment"), AID);
    AddFloatItem(r, QStringLiteral("Amount"), AAmount.ToDouble());
    return r;
}

// Has no ID item; the pair of team and player identifies the record.
TXMLNode *TFXMCXml::AddTeamPlayer(TXMLNode *ATournamentNode, int32_t ATeamID, int32_t APlayerID)
{
    TXMLNode *r = AddRecord(ATournamentNode, QStringLiteral("TeamPlayers"), QStringLiteral("TeamPlayer"));
    AddIntegerItem(r, QStringLiteral("TeamID"), ATeamID);
    AddIntegerItem(r, QStringLiteral("PlayerID"), APlayerID);
    return r;
}

TXMLNode *TFXMCXml::AddTournamentDay(TXMLNode *ATournamentNode, int32_t AID, double ADate)
{
    TXMLNode *r =
        AddRecordWithID(ATournamentNode, QStringLiteral("TournamentDays"), QStringLiteral("TournamentDay"), AID);
    AddDateTimeItem(r, QStringLiteral("Date"), ADate);
    return r;
}

// Only the ID is written; the caller adds the player's other items to the returned group.
TXMLNode *TFXMCXml::AddPlayer(TXMLNode *ATournamentNode, int32_t AID)
{
    return AddRecordWithID(ATournamentNode, QStringLiteral("Players"), QStringLiteral("Player"), AID);
}

TXMLNode *TFXMCXml::AddTeam(TXMLNode *ATournamentNode, int32_t AID, const QString &AName)
{
    TXMLNode *r = AddRecordWithID(ATournamentNode, QStringLiteral("Teams"), QStringLiteral("Team"), AID);
    AddStringItem(r, QStringLiteral("Name"), AName);
    return r;
}

// Carries no ID, unlike AddPlayerMatch: the event with the match type and its number tells these
// records apart.
TXMLNode *TFXMCXml::AddEventMatch(TXMLNode *ATournamentNode, int32_t AEventID, int32_t AMatchTypeID,
                                  int32_t AMatchTypeNo, int32_t ADisplayOrder)
{
    TXMLNode *r = AddRecord(ATournamentNode, QStringLiteral("EventMatches"), QStringLiteral("EventMatch"));
    AddIntegerItem(r, QStringLiteral("EventID"), AEventID);
    AddIntegerItem(r, QStringLiteral("MatchTypeID"), AMatchTypeID);
    AddIntegerItem(r, QStringLiteral("MatchTypeNo"), AMatchTypeNo);
    AddIntegerItem(r, QStringLiteral("DisplayOrder"), ADisplayOrder);
    return r;
}

TXMLNode *TFXMCXml::AddPlayerMatch(TXMLNode *ATournamentNode, int32_t AID, int32_t ATeamMatchID, int32_t AMatchTypeID,
                                   int32_t AMatchTypeNo)
{
    TXMLNode *r = AddRecordWithID(ATournamentNode, QStringLiteral("PlayerMatches"), QStringLiteral("PlayerMatch"), AID);
    AddIntegerItem(r, QStringLiteral("TeamMatchID"), ATeamMatchID);
    AddIntegerItem(r, QStringLiteral("MatchTypeID"), AMatchTypeID);
    AddIntegerItem(r, QStringLiteral("MatchTypeNo"), AMatchTypeNo);
    return r;
}

TXMLNode *TFXMCXml::AddOfficial(TXMLNode *ATournamentNode, int32_t AID, const QString &AName)
{
    TXMLNode *r = AddRecordWithID(ATournamentNode, QStringLiteral("Officials"), QStringLiteral("Official"), AID);
    AddStringItem(r, QStringLiteral("Name"), AName);
    return r;
}

TXMLNode *TFXMCXml::AddEntry(TXMLNode *ATournamentNode, int32_t AID, int32_t AEventID, int32_t APlayer1ID)
{
    TXMLNode *r = AddRecordWithID(ATournamentNode, QStringLiteral("Entries"), QStringLiteral("Entry"), AID);
    AddIntegerItem(r, QStringLiteral("EventID"), AEventID);
    AddIntegerItem(r, QStringLiteral("Player1ID"), APlayer1ID);
    return r;
}

TXMLNode *TFXMCXml::AddStageEntry(TXMLNode *ATournamentNode, int32_t AID, int32_t AStageID, int32_t AEntryID)
{
    TXMLNode *r = AddRecordWithID(ATournamentNode, QStringLiteral("StageEntries"), QStringLiteral("StageEntry"), AID);
    AddIntegerItem(r, QStringLiteral("StageID"), AStageID);
    AddIntegerItem(r, QStringLiteral("EntryID"), AEntryID);
    return r;
}

TXMLNode *TFXMCXml::AddMatchWarning(TXMLNode *ATournamentNode, int32_t AID)
{
    return AddRecordWithID(ATournamentNode, QStringLiteral("MatchWarnings"), QStringLiteral("MatchWarning"), AID);
}

TXMLNode *TFXMCXml::AddOrderOfPlay(TXMLNode *ATournamentNode, int32_t AID)
{
    return AddRecordWithID(ATournamentNode, QStringLiteral("OrderOfPlays"), QStringLiteral("OrderOfPlay"), AID);
}

// Links an order of play to a court through their IDs and has no ID of its own.
TXMLNode *TFXMCXml::AddOrderOfPlayCourt(TXMLNode *ATournamentNode, int32_t AOOPID, int32_t ACourtID)
{
    TXMLNode *r = AddRecord(ATournamentNode, QStringLiteral("OrderOfPlayCourts"), QStringLiteral("OrderOfPlayCourt"));
    AddIntegerItem(r, QStringLiteral("OOPID"), AOOPID);
    AddIntegerItem(r, QStringLiteral("CourtID"), ACourtID);
    return r;
}

TXMLNode *TFXMCXml::AddOrderOfPlayItem(TXMLNode *ATournamentNode, int32_t AID)
{
    return AddRecordWithID(ATournamentNode, QStringLiteral("OrderOfPlayItems"), QStringLiteral("OrderOfPlayItem"), AID);
}

TXMLNode *TFXMCXml::AddEventSchedule(TXMLNode *ATournamentNode, int32_t AID)
{
    return AddRecordWithID(ATournamentNode, QStringLiteral("EventSchedules"), QStringLiteral("EventSchedules"), AID);
}

// AEventScheduleID refers to the ID of a record made by AddEventSchedule. Blocks lie in a group of
// their own under the tournament, not inside their schedule.
TXMLNode *TFXMCXml::AddEventScheduleBlock(TXMLNode *ATournamentNode, int32_t AID, int32_t AEventScheduleID)
{
    TXMLNode *r = AddRecordWithID(ATournamentNode, QStringLiteral("EventScheduleBlocks"),
                                  QStringLiteral("EventScheduleBlock"), AID);
    AddIntegerItem(r, QStringLiteral("EventScheduleID"), AEventScheduleID);
    return r;
}

TXMLNode *TFXMCXml::AddLink(TXMLNode *ATournamentNode, int32_t AID, int32_t ADrawID, int32_t APosition,
                            const QString &AName)
{
    TXMLNode *r = AddRecordWithID(ATournamentNode, QStringLiteral("Links"), QStringLiteral("Link"), AID);
    AddIntegerItem(r, QStringLiteral("DrawID"), ADrawID);
    AddIntegerItem(r, QStringLiteral("Position"), APosition);
    AddStringItem(r, QStringLiteral("Name"), AName);
    return r;
}

TXMLNode *TFXMCXml::AddMatch(TXMLNode *ATournamentNode, int32_t AID, int32_t ADrawID, int32_t APlanningID)
{
    TXMLNode *r = AddRecordWithID(ATournamentNode, QStringLiteral("Matches"), QStringLiteral("Match"), AID);
    AddIntegerItem(r, QStringLiteral("DrawID"), ADrawID);
    AddIntegerItem(r, QStringLiteral("PlanningID"), APlanningID);
    return r;
}

// Sets lie inside their match, so AMatchNode is the group AddMatch or AddPlayerMatch returned, not
// the tournament. They carry no number; their order is the order of the calls.
TXMLNode *TFXMCXml::AddSet(TXMLNode *AMatchNode, int32_t ATeam1Score, int32_t ATeam2Score, int32_t ATiebreakScore)
{
    TXMLNode *r = AddRecord(AMatchNode, QStringLiteral("Sets"), QStringLiteral("Set"));
    AddIntegerItem(r, QStringLiteral("T1"), ATeam1Score);
    AddIntegerItem(r, QStringLiteral("T2"), ATeam2Score);
    // A negative score means there was no tiebreak: 7, 6, 5 gives T1, T2 and TB, while 6, 3, -1
    // gives T1 and T2 only. Zero is a real score and is written.
    if (ATiebreakScore >= 0)
        AddIntegerItem(r, QStringLiteral("TB"), ATiebreakScore);
    return r;
}

TXMLNode *TFXMCXml::AddSetting(TXMLNode *ATournamentNode, int32_t AID, const QString &AValue)
{
    TXMLNode *r = AddRecordWithID(ATournamentNode, QStringLiteral("Settings"), QStringLiteral("Setting"), AID);
    // The false keeps an empty value as an item, so that a setting emptied on purpose can be told
    // from one sent without a value.
    AddStringItem(r, QStringLiteral("Value"), AValue, false);
    return r;
}

TXMLNode *TFXMCXml::AddSetting(TXMLNode *ATournamentNode, int32_t AID, int32_t AValue)
{
    TXMLNode *r = AddRecordWithID(ATournamentNode, QStringLiteral("Settings"), QStringLiteral("Setting"), AID);
    AddIntegerItem(r, QStringLiteral("Value"), AValue);
    return r;
}

// A string literal does not land here, although C++ prefers pointer to bool over a conversion to
// QString: the const char * overload in the header takes it. Removing that overload would turn
// such settings into true without an error.
TXMLNode *TFXMCXml::AddSetting(TXMLNode *ATournamentNode, int32_t AID, bool AValue)
{
    TXMLNode *r = AddRecordWithID(ATournamentNode, QStringLiteral("Settings"), QStringLiteral("Setting"), AID);
    AddBooleanItem(r, QStringLiteral("Value"), AValue);
    return r;
}

// The argument's type alone picks the item type: 2.0 is written as a Float, 2 as an Integer.
TXMLNode *TFXMCXml::AddSetting(TXMLNode *ATournamentNode, int32_t AID, double AValue)
{
    TXMLNode *r = AddRecordWithID(ATournamentNode, QStringLiteral("Settings"), QStringLiteral("Setting"), AID);
    AddFloatItem(r, QStringLiteral("Value"), AValue);
    return r;
}
