/*
 * Plays the host's end of the link: it answers framed XML requests from a station and can fail,
 * delay or drop chosen requests on purpose. Prepare must succeed before Serve is used, because it
 * builds the tournament reply, finds the tournament code that updates are compared with, and opens
 * the journal. Serve then takes one request from a connection, and Answer numbers it, looks up its
 * faults and chooses the reply by action and password. The record IDs and the journal outlive a
 * single request and are each guarded by a lock of their own.
 */
#include "tools/fixtra-host/fixtra_host.h"

#include <algorithm>

#include "common/datetime.h"
#include "common/text_compare.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"
#include "xml/simple_xml.h"

#include "common/fx_error.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QThread>

namespace {

// A caller has the link's time-out for its first bytes (and each pause)
// and this long for its whole request.
constexpr int IdleTimeoutMs = 3000;
constexpr int ReadTimeoutMs = 10000;

const QString Group = QStringLiteral("GROUP");
const QString Item = QStringLiteral("ITEM");

// An empty id accepts a GROUP with whatever ID; otherwise both the element name and its ID have to
// match.
bool IsGroup(const TXMLNode *node, const QString &id = QString())
{
    return SameText(node->Name(), Group) && (id.isEmpty() || SameText(node->AttributeAsString(u"ID"), id));
}

// The first GROUP with that ID in document order, depth first.
TXMLNode *FindGroupDeep(TXMLNode *node, const QString &id)
{
    // The search starts at the children, so the node passed in is never the result. Each child is
    // tested before its own subtree, so an outer group wins over one of the same ID nested in it.
    for (int i = 0; i < node->Nodes().Count(); ++i) {
        TXMLNode *child = node->Nodes().Items(i);
        if (IsGroup(child, id))
            return child;
        if (TXMLNode *found = FindGroupDeep(child, id))
            return found;
    }
    return nullptr;
}

// The innermost element whose end tag the parser never met (the first
// one, depth first), or nullptr when every element was closed.
const TXMLNode *OpenElement(const TXMLNode *node)
{
    for (int i = 0; i < node->Nodes().Count(); ++i) {
        const TXMLNode *child = node->Nodes().Items(i);
        // A closed child is skipped with its whole subtree; only the unclosed ones are followed
        // down. For "<a><b/><c>" the walk enters a, passes b and returns c.
        if (!child->EndTagSeen()) {
            const TXMLNode *inner = OpenElement(child);
            return inner ? inner : child;
        }
    }
    return nullptr;
}

// An element as a reader finds it: its name and its ID.
QString ElementName(const TXMLNode *node)
{
    const QString id = node->AttributeAsString(u"ID");
    // Both values go into one arg call, which replaces the markers in a single pass: a "%2" inside
    // the name is left as it is. A group of players reads as GROUP ID="Players", an element
    // without an ID as its bare name.
    return id.isEmpty() ? node->Name() : QStringLiteral("%1 ID=\"%2\"").arg(node->Name(), id);
}

// The caller creates the target with its name already set; this fills in text, attributes and, by
// recursion, the children. Attributes are added to those the target has, so it should be a fresh
// element.
void CopyNode(const TXMLNode *from, TXMLNode *to)
{
    // The text is passed on in its encoded form, so "&amp;" arrives as "&amp;" without being
    // decoded and encoded again.
    to->SetEncodedText(from->EncodedText());
    for (int i = 0; i < from->Attributes().Count(); ++i) {
        const TXMLAttribute *a = from->Attributes().Items(i);
        to->Attributes().AddAttribute(a->Name, a->Value);
    }
    for (int i = 0; i < from->Nodes().Count(); ++i) {
        const TXMLNode *child = from->Nodes().Items(i);
        CopyNode(child, to->Nodes().Add(child->Name()));
    }
}

// One record group as a JSON object: its items by type, nested groups
// (a match's Sets) as arrays of their child groups.
QJsonObject RecordJson(TFXMCXml &xml, TXMLNode *record)
{
    QJsonObject json;
    // Keys are the children's IDs. When two children share an ID, the later insert replaces the
    // earlier value in the object.
    for (int i = 0; i < record->Nodes().Count(); ++i) {
        TXMLNode *child = record->Nodes().Items(i);
        const QString id = child->AttributeAsString(u"ID");
        if (IsGroup(child)) {
            // A nested group gives an array even when it holds no rows, and children of it that
            // are not groups are left out.
            QJsonArray rows;
            for (int j = 0; j < child->Nodes().Count(); ++j)
                if (IsGroup(child->Nodes().Items(j)))
                    rows.append(RecordJson(xml, child->Nodes().Items(j)));
            json.insert(id, rows);
            continue;
        }
        if (!SameText(child->Name(), Item))
            continue;
        // The typed getters look the item up again in the record by its ID. A type that is none of
        // the four below, a missing one included, is written as the element's text.
        const QString type = child->AttributeAsString(u"TYPE");
        if (SameText(type, QStringLiteral("Integer")))
            json.insert(id, xml.GetItemAsInteger(record, id));
        else if (SameText(type, QStringLiteral("Bool")))
            json.insert(id, xml.GetItemAsBoolean(record, id));
        else if (SameText(type, QStringLiteral("Float")))
            json.insert(id, xml.GetItemAsFloat(record, id));
        else if (SameText(type, QStringLiteral("DateTime")))
            json.insert(id, ToQDateTime(xml.GetItemAsDateTime(record, id)).toString(u"yyyy-MM-ddTHH:mm:ss.zzz"));
        else
            json.insert(id, child->Text());
    }
    return json;
}

} // namespace

TFixtraHost::TFixtraHost(const TFixtraHostOptions &options) : FOptions(options) {}

TFixtraHost::~TFixtraHost() = default;

bool TFixtraHost::ReadTournament(QString &error)
{
    // A reply text file takes precedence over a tournament file. Its bytes are framed as they
    // stand, with no XML parsing, so this path does not set FTournamentCode.
    if (!FOptions.ReplyTextFile.isEmpty()) {
        QFile file(FOptions.ReplyTextFile);
        if (!file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("cannot read %1").arg(FOptions.ReplyTextFile);
            return false;
        }
        FTournamentFrame = PackFrame(file.readAll());
        return true;
    }
    // The document has to live until the copy at the end, because content points into its tree.
    // Without a tournament file content stays null and the reply carries an empty Tournament
    // group.
    TSimpleXML document;
    TXMLNode *content = nullptr;
    if (!FOptions.TournamentFile.isEmpty()) {
        try {
            document.LoadFromFile(FOptions.TournamentFile);
        } catch (const std::exception &e) {
            error = QStringLiteral("cannot read %1: %2").arg(FOptions.TournamentFile, QString::fromUtf8(e.what()));
            return false;
        }
        if (document.Document()->Nodes().Count() == 0) {
            error = QStringLiteral("%1 holds no XML element").arg(FOptions.TournamentFile);
            return false;
        }
        // The tolerant parser keeps what it read of a file cut short: such
        // a file would be served as a whole, smaller tournament.
        if (const TXMLNode *open = OpenElement(document.Document())) {
            error = QStringLiteral("%1 is cut short: it ends inside the element %2")
                        .arg(FOptions.TournamentFile, ElementName(open));
            return false;
        }
        // A whole document or a Tournament group: its content; any other
        // file: its top elements.
        content = FindGroupDeep(document.Document(), QStringLiteral("Tournament"));
        if (!content)
            content = document.Document();
        TFXMCXml reader;
        // The first setting with ID 1000 supplies the tournament code. This has to come before the
        // reply is constructed, since the code is passed to its constructor.
        if (TXMLNode *settings = reader.GetGroup(content, QStringLiteral("Settings"))) {
            for (int i = 0; i < settings->Nodes().Count(); ++i) {
                TXMLNode *setting = settings->Nodes().Items(i);
                if (reader.GetItemAsInteger(setting, QStringLiteral("ID")) == 1000) {
                    FTournamentCode = reader.GetItemAsString(setting, QStringLiteral("Value"));
                    break;
                }
            }
        }
    }
    // The reply every fetch gets, built and packed once.
    TFXMCXml reply(QStringLiteral("REPLY"), FOptions.Password, FTournamentCode);
    reply.AddActionResult(QStringLiteral("SENDTOURNAMENTINFO"), FXMC_RESULT_OK);
    TXMLNode *tournament =
        reply.AddGroup(reply.AddGroup(reply.XmlRoot(), QStringLiteral("Result")), QStringLiteral("Tournament"));
    if (content) {
        // Only the children are copied, as the reply already has its own Tournament group; copying
        // content itself would nest a second one inside it.
        for (int i = 0; i < content->Nodes().Count(); ++i) {
            const TXMLNode *child = content->Nodes().Items(i);
            CopyNode(child, tournament->Nodes().Add(child->Name()));
        }
    }
    FTournamentFrame = PackMessage(reply);
    return true;
}

bool TFixtraHost::Prepare(QString &error)
{
    // The tournament is read first, so when that fails the journal file is neither created nor
    // opened.
    if (!ReadTournament(error))
        return false;
    if (!FOptions.JournalFile.isEmpty()) {
        // Append keeps the lines of earlier runs. Without a file name the journal stays closed,
        // and Journal then returns without writing.
        FJournal.setFileName(FOptions.JournalFile);
        if (!FJournal.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            error = QStringLiteral("cannot open %1").arg(FOptions.JournalFile);
            return false;
        }
    }
    return true;
}

// Numbers start at 1, as Answer increments its counter before calling this. The result depends
// only on the number and the options, so a run with the same order of requests meets the same
// faults.
TFixtraHost::TFaults TFixtraHost::FaultsOf(long long number) const
{
    TFaults faults;
    // FailFirst overrides Every. With FailFirst 3, requests 1 to 3 are faulty and later ones are
    // not; with FailFirst 0 and Every 3, requests 3, 6 and 9 are. Every of 1 or less makes each
    // request faulty, and testing that first keeps the remainder from dividing by zero.
    const bool faulty =
        FOptions.FailFirst > 0 ? number <= FOptions.FailFirst : FOptions.Every <= 1 || number % FOptions.Every == 0;
    if (!faulty)
        return faults;
    // Without rotation a faulty request gets all the set faults together. Answer looks at Drop
    // first, so a drop hides the other two.
    if (!FOptions.Rotate) {
        faults.FailCode = FOptions.FailCode;
        faults.DelayMs = FOptions.DelayMs;
        faults.Drop = FOptions.Drop;
        return faults;
    }
    // The faults that are set, one per faulty request in turn.
    std::vector<int> kinds;
    if (FOptions.FailCode != 0)
        kinds.push_back(0);
    if (FOptions.DelayMs > 0)
        kinds.push_back(1);
    if (FOptions.Drop)
        kinds.push_back(2);
    // With no fault set there is nothing to rotate, and the remainder below would divide by zero.
    if (kinds.empty())
        return faults;
    // A zero-based count of the faulty requests so far. With Every 3, requests 3, 6, 9 and 12 give
    // 0, 1, 2 and 3; if all three faults are set, they get the fail code, the delay, the drop and
    // then the fail code again.
    const long long faultNumber =
        FOptions.FailFirst > 0 ? number - 1 : (FOptions.Every <= 1 ? number - 1 : number / FOptions.Every - 1);
    switch (kinds[size_t(faultNumber % (long long)kinds.size())]) {
    case 0:
        faults.FailCode = FOptions.FailCode;
        break;
    case 1:
        faults.DelayMs = FOptions.DelayMs;
        break;
    default:
        faults.Drop = true;
        break;
    }
    return faults;
}

// A GUID sent again gets the ID it had before, so a station that repeats a request sees the same
// answer. Records without a GUID cannot be recognised and take a new ID each time.
int TFixtraHost::RecordID(const QString &guid)
{
    std::lock_guard lock(FIDLock);
    if (guid.isEmpty())
        return FNextID++;
    // Upper case makes the lookup ignore the case of the GUID. The counter moves on only for a new
    // key: if the next ID is 5, "ab" gets 5, "AB" gets 5 again and the next new GUID gets 6.
    const auto [it, added] = FRecordIDs.try_emplace(guid.toUpper(), FNextID);
    if (added)
        ++FNextID;
    return it->second;
}

void TFixtraHost::Journal(const QString &action, TFXMCXml &request, long long number)
{
    // Held for the whole request, so the lines of one request stay together when several are
    // journaled at once.
    std::lock_guard lock(FLock);
    if (!FJournal.isOpen() || !request.XmlRoot())
        return;
    TXMLNode *tournament =
        request.GetGroup(request.GetGroup(request.XmlRoot(), QStringLiteral("Update")), QStringLiteral("Tournament"));
    if (!tournament)
        return;
    // Two levels are walked: the groups of the tournament, then the records in each. Every record
    // becomes one line that repeats the request number, so lines can be put back together by
    // request.
    for (int g = 0; g < tournament->Nodes().Count(); ++g) {
        TXMLNode *group = tournament->Nodes().Items(g);
        if (!IsGroup(group))
            continue;
        for (int r = 0; r < group->Nodes().Count(); ++r) {
            TXMLNode *record = group->Nodes().Items(r);
            if (!IsGroup(record))
                continue;
            QJsonObject line;
            line.insert(QStringLiteral("request"), number);
            line.insert(QStringLiteral("received"), QDateTime::currentMSecsSinceEpoch());
            line.insert(QStringLiteral("action"), action);
            line.insert(QStringLiteral("group"), group->AttributeAsString(u"ID"));
            line.insert(QStringLiteral("record"), RecordJson(request, record));
            // Compact JSON contains no line breaks, so the newline written next ends exactly one
            // record.
            FJournal.write(QJsonDocument(line).toJson(QJsonDocument::Compact));
            FJournal.write("\n");
        }
    }
    // Flushed before Answer builds its reply, so a station that has its answer can rely on the
    // lines having left the program's buffer.
    FJournal.flush();
}

// Returns the first match ID in the update that the options list as missing, or 0 for none. Answer
// asks before journaling, so one such match refuses the whole update and none of its records is
// written.
int TFixtraHost::MissingMatchOf(TFXMCXml &request) const
{
    if (FOptions.MissingMatches.empty() || !request.XmlRoot())
        return 0;
    TXMLNode *tournament =
        request.GetGroup(request.GetGroup(request.XmlRoot(), QStringLiteral("Update")), QStringLiteral("Tournament"));
    TXMLNode *matches = tournament ? request.GetGroup(tournament, QStringLiteral("Matches")) : nullptr;
    for (int i = 0; matches && i < matches->Nodes().Count(); ++i) {
        const int id = request.GetItemAsInteger(matches->Nodes().Items(i), QStringLiteral("ID"));
        if (std::find(FOptions.MissingMatches.begin(), FOptions.MissingMatches.end(), id) !=
            FOptions.MissingMatches.end())
            return id;
    }
    return 0;
}

void TFixtraHost::AddRecordIDs(TFXMCXml &request, TFXMCXml &reply)
{
    TXMLNode *tournament =
        request.GetGroup(request.GetGroup(request.XmlRoot(), QStringLiteral("Update")), QStringLiteral("Tournament"));
    // The answer mirrors the request's layout below Result, with one GUID and ID pair for each
    // record in the order received. A group that the request lacks is absent from the reply too.
    TXMLNode *result =
        reply.AddGroup(reply.AddGroup(reply.XmlRoot(), QStringLiteral("Result")), QStringLiteral("Tournament"));
    const struct {
        const char16_t *Group;
        const char16_t *Child;
    } kinds[] = {{u"Payments", u"Payment"}, {u"MatchWarnings", u"MatchWarning"}};
    for (const auto &kind : kinds) {
        TXMLNode *received = request.GetGroup(tournament, QString::fromUtf16(kind.Group));
        if (!received)
            continue;
        TXMLNode *answered = reply.AddGroup(result, QString::fromUtf16(kind.Group));
        for (int i = 0; i < received->Nodes().Count(); ++i) {
            TXMLNode *record = received->Nodes().Items(i);
            if (!IsGroup(record))
                continue;
            TXMLNode *pair = reply.AddGroup(answered, QString::fromUtf16(kind.Child));
            const QString guid = request.GetItemAsString(record, QStringLiteral("GUID"));
            reply.AddStringItem(pair, QStringLiteral("GUID"), guid, false);
            reply.AddIntegerItem(pair, QStringLiteral("ID"), RecordID(guid));
        }
    }
}

// Returns a packed frame, or sets drop and returns nothing. It throws when the full request cannot
// be loaded; Serve treats that like a drop and sends no reply.
QByteArray TFixtraHost::Answer(const QByteArray &body, bool &drop)
{
    drop = false;
    // Dropped and broken requests use up a number as well, so a station's retry counts as the next
    // request when faults are chosen.
    const long long number = ++FRequests;
    const TFaults faults = FaultsOf(number);
    if (faults.Drop) {
        drop = true;
        return QByteArray();
    }

    // Read as far as the envelope; the rest only for a caller with the
    // password.
    bool complete = false;
    const QByteArray envelope = UnpackFramePrefix(body, complete);
    TFXMCXml request;
    const bool fits = LoadNetworkEnvelope(request, envelope);
    if (!request.HasRoot()) {
        drop = true;
        return QByteArray();
    }
    TXMLNode *action = request.ActionNode();
    QString actionID = action ? request.GetItemAsString(action, QStringLiteral("ID")) : QString();
    const bool passwordRight =
        action && request.GetItemAsString(action, QStringLiteral("Password")) == FOptions.Password;

    // Replies to callers without the password, and injected failures, carry
    // neither the host's password nor its tournament code.
    std::unique_ptr<TFXMCXml> reply;
    // The order of these tests matters: an injected failure comes before the password check, so a
    // faulty request gets the fail code whether or not its password is right.
    if (!action) {
        reply = std::make_unique<TFXMCXml>(QStringLiteral("REPLY"), QString(), QString());
        reply->AddActionResult(QString(), FXMC_RESULT_ERROR, QStringLiteral("Invalid Action Node"));
    } else if (faults.FailCode != 0) {
        reply = std::make_unique<TFXMCXml>(QStringLiteral("REPLY"), QString(), QString());
        reply->AddActionResult(actionID, faults.FailCode, QStringLiteral("Injected failure."));
    } else if (!passwordRight) {
        reply = std::make_unique<TFXMCXml>(QStringLiteral("REPLY"), QString(), QString());
        reply->AddActionResult(actionID, FXMC_RESULT_WRONG_PASSWORD);
    } else {
        // If the prefix already held the whole request and it fitted, the tree loaded above is
        // complete and is not parsed again.
        if (!(complete && fits)) {
            // Within the station's bounds for a request (its text and the
            // memory built of it); raises when the whole request is broken
            // or too big: then it is not answered.
            LoadNetworkRequest(request, complete ? envelope : UnpackFrameBody(body, MaxRequestTextSize));
            // The earlier action node belonged to the tree of the first load, so the node and its
            // ID are taken again from the full request.
            action = request.ActionNode();
            if (!action)
                throw EFXError("Invalid Action Node");
            actionID = request.GetItemAsString(action, QStringLiteral("ID"));
        }
        reply = std::make_unique<TFXMCXml>(QStringLiteral("REPLY"), FOptions.Password, FTournamentCode);
        const QString code = request.GetItemAsString(action, QStringLiteral("Unicode"));
        if (actionID == u"LOGIN" || actionID == u"PING") {
            reply->AddActionResult(actionID, FXMC_RESULT_OK);
        } else if (actionID == u"SENDTOURNAMENTINFO") {
            // The same bytes for every fetch, packed when the host started.
            if (faults.DelayMs > 0)
                QThread::msleep(faults.DelayMs);
            // This frame is already packed, so it must bypass the saving and packing at the end;
            // that is why the delay is applied separately here.
            return FTournamentFrame;
        } else if (actionID == u"SENDUPDATE") {
            const int missing = MissingMatchOf(request);
            // The code is compared first, so an update for another tournament is refused as such
            // even when it also names a missing match.
            if (code != FTournamentCode) {
                reply->AddActionResult(actionID, FXMC_RESULT_WRONG_TOURNAMENT);
            } else if (missing != 0) {
                reply->AddActionResult(actionID, FXMC_RESULT_ERROR,
                                       QStringLiteral("Match %1 does not exist.").arg(missing));
            } else {
                Journal(actionID, request, number);
                reply->AddActionResult(actionID, FXMC_RESULT_OK);
            }
        } else if (actionID == u"ADDRECORD") {
            Journal(actionID, request, number);
            reply->AddActionResult(actionID, FXMC_RESULT_OK);
            AddRecordIDs(request, *reply);
        } else {
            reply->AddActionResult(actionID, FXMC_RESULT_ERROR, QStringLiteral("Unknown action."));
        }
    }
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    reply->SaveToStream(buffer);
    // A slow host: what it received is journaled, its reply comes late.
    if (faults.DelayMs > 0)
        QThread::msleep(faults.DelayMs);
    return PackFrame(text);
}

// Handles one request and then closes the connection, whatever the outcome. A request whose frame
// is not read as Ok is closed without a reply and does not count towards the fault numbers.
void TFixtraHost::Serve(TFXMCListener::TConnection &connection)
{
    QTcpSocket &socket = connection.Socket();
    try {
        QByteArray body;
        if (connection.ReadRequest(IdleTimeoutMs, ReadTimeoutMs, body) == TFrameStatus::Ok) {
            bool drop = false;
            const QByteArray reply = Answer(body, drop);
            if (!drop)
                WriteFrame(socket, reply, IdleTimeoutMs);
        }
    } catch (const std::exception &) {
        // A broken request is not answered.
    }
    socket.disconnectFromHost();
    // abort closes at once and discards anything still waiting to be sent, so WriteFrame must be
    // finished with the reply before this point.
    socket.abort();
}
