// Parsing and writing a tournament-sized typed document (about 20 MB:
// a DRAVOXML root with thousands of player and match groups of items),
// with pugixml on the same bytes for comparison, and the flat read-only
// form of the same bytes (read, as the host link reads it, in two parts
// side by side on the host link's threads).
//
//   bench_xml [benchmark options]   the Google Benchmark cases below
//   bench_xml --interleaved [runs]  the tree's parse against pugixml's,
//       one thread each, the two alternating in one process after a
//       warm-up of each: medians of the parse, of the teardown and of a
//       parse that reads every text, each alone and with the teardown
//       that follows it, each side timed alike
//   bench_xml --callgrind tree|pugixml [warm-ups]  one parse after a
//       warm-up (or as many as given, for a sampling profiler); under
//       valgrind --tool=callgrind the parse and the teardown are dumped
//       apart (parts 1 and 2 of the output)
#include "hostlink/wire/read_runner.h"
#include "xml/dravo_flat_testing.h"
#include "xml/dravo_xml.h"
#include "xml/simple_xml.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>

#ifdef FX_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
// Without valgrind's header both requests expand to nothing, so RunCallgrind still builds and
// simply runs its parses.
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

namespace {

// The host's tournament document in shape: settings, players and matches,
// each record a GROUP of typed ITEMs; records players and as many matches.
QByteArray BuildDocument(int records)
{
    TDravoXml x(1033);
    TXMLNode *root = x.XmlRoot()->Nodes().Add("DRAVOXML");
    TXMLNode *header = x.AddGroup(root, "Header");
    x.AddStringItem(header, "Action", "REPLY");
    x.AddIntegerItem(header, "Result", 1);
    TXMLNode *tournament = x.AddGroup(root, "Tournament");
    TXMLNode *settings = x.AddGroup(tournament, "Settings");
    // A hundred items with IDs "1000" to "1099". They are written once whatever the record count,
    // so they weigh less as the document grows.
    for (int i = 1000; i < 1100; ++i)
        x.AddStringItem(settings, QString::number(i), "Setting value " + QString::number(i));
    TXMLNode *players = x.AddGroup(tournament, "Players");
    TXMLNode *matches = x.AddGroup(tournament, "Matches");
    const double day = 45400;
    for (int n = 0; n < records; ++n) {
        TXMLNode *p = x.AddGroup(players, "Player");
        x.AddIntegerItem(p, "ID", n + 1);
        // The ampersand has to be escaped in XML, so each player carries one text that a parser
        // must unescape and a writer must escape again.
        x.AddStringItem(p, "FirstName", "Jan & Piet");
        x.AddStringItem(p, "LastName", "de Vries-" + QString::number(n));
        x.AddIntegerItem(p, "ClubID", n % 250);
        x.AddStringItem(p, "Country", "NED");
        // Weights run from 60.5 to 64.4 and repeat after forty players, so the floats are mostly
        // values with a decimal part.
        x.AddFloatItem(p, "Weight", 60.5 + (n % 40) * 0.1);
        x.AddBooleanItem(p, "Present", n % 3 == 0);
        x.AddDateTimeItem(p, "BirthDate", 36000 + n % 5000);

        TXMLNode *m = x.AddGroup(matches, "Match");
        x.AddIntegerItem(m, "ID", n + 1);
        // Sixty-four matches share a DrawID, and PlanningNr runs from 1000 to 1063 within it: n =
        // 130 gives draw 2 and number 1002.
        x.AddIntegerItem(m, "DrawID", n / 64);
        x.AddIntegerItem(m, "PlanningNr", 1000 + n % 64);
        x.AddIntegerItem(m, "Player1ID", n + 1);
        // Stays within 1 to 40000 whatever n is: n = 10000 gives 70000 % 40000 + 1 = 30001.
        // Nothing here looks the player up, so the number need not belong to a written record.
        x.AddIntegerItem(m, "Player2ID", (n * 7) % 40000 + 1);
        x.AddIntegerItem(m, "Winner", n % 3);
        x.AddIntegerItem(m, "CourtID", n % 12);
        // The fraction moves on by 1/1440 of a day for each match and starts again after 600: n =
        // 90 gives 45400.0625.
        x.AddDateTimeItem(m, "PlannedTime", day + (n % 600) / 1440.0);
        x.AddStringItem(m, "Score", "10-0");
        TXMLNode *sets = x.AddGroup(m, "Sets");
        TXMLNode *set = x.AddGroup(sets, "Set");
        x.AddIntegerItem(set, "Team1", 10);
        x.AddIntegerItem(set, "Team2", 0);
    }
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    x.SaveToStream(out);
    return out.data();
}

// About 20 MB: the record count scaled from a small sample.
const QByteArray &Document()
{
    // Built on the first call and kept until the process ends, so references to it stay valid.
    // That first call pays for two builds, which is why the cases below call Document() before
    // their timed loop.
    static const QByteArray bytes = [] {
        const qsizetype sample = BuildDocument(1000).size();
        // If 1000 records took 500 000 bytes, this would ask for 20e6 / 500000 * 1000 = 40000
        // records. The size is only near the target, because the settings do not grow with the
        // records and the numbers in them get longer.
        return BuildDocument(int(20.0e6 / double(sample) * 1000));
    }();
    return bytes;
}

// The document object lives inside the loop, so each iteration times its construction, the parse
// and its teardown. RunInterleaved is the place where parse and teardown are measured apart.
void BM_ParseStream(benchmark::State &state)
{
    const QByteArray &bytes = Document();
    for (auto _ : state) {
        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        TSimpleXML doc;
        doc.LoadFromStream(in);
        benchmark::DoNotOptimize(doc.Document()->Nodes().Count());
    }
    // The rate counts the UTF-8 bytes of the document; the other parse and write cases do the
    // same, so their figures compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_ParseStream)->Unit(benchmark::kMillisecond);

void BM_ParseString(benchmark::State &state)
{
    // Cut and decoded once before the loop, so the conversion from UTF-8 is not timed. The rate
    // below is still reckoned on the UTF-8 size and not on the size of this string.
    const QString text = QString::fromUtf8(Document().mid(3));
    for (auto _ : state) {
        TSimpleXML doc;
        doc.LoadFromString(text);
        benchmark::DoNotOptimize(doc.Document()->Nodes().Count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * Document().size());
}
BENCHMARK(BM_ParseString)->Unit(benchmark::kMillisecond);

void BM_WriteStream(benchmark::State &state)
{
    QBuffer in;
    in.setData(Document());
    in.open(QIODevice::ReadOnly);
    TSimpleXML doc;
    // Parsed once, outside the timing; the loop then writes the same tree again and again.
    doc.LoadFromStream(in);
    for (auto _ : state) {
        // A fresh buffer for each write, so the growth of the output from empty is part of the
        // measured time.
        QBuffer out;
        out.open(QIODevice::ReadWrite);
        doc.SaveToStream(out);
        benchmark::DoNotOptimize(out.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * Document().size());
}
BENCHMARK(BM_WriteStream)->Unit(benchmark::kMillisecond);

// Parsed texts become strings of their own only when they are read: this
// reads every text and attribute, as the import does, to show the whole.
void BM_ParseStreamAndReadAll(benchmark::State &state)
{
    const QByteArray &bytes = Document();
    for (auto _ : state) {
        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        TSimpleXML doc;
        doc.LoadFromStream(in);
        qsizetype total = 0;
        // An explicit stack in place of recursion, so nesting depth costs no call stack. Children
        // come off last to first, which does not matter for a sum.
        std::vector<const TXMLNode *> stack{doc.Document()};
        while (!stack.empty()) {
            const TXMLNode *n = stack.back();
            stack.pop_back();
            total += n->Text().size() + n->AttributeAsString(u"ID").size();
            for (int i = 0; i < n->Nodes().Count(); ++i)
                stack.push_back(n->Nodes().Items(i));
        }
        // The sum depends on each string read, so handing it over keeps the compiler from dropping
        // the walk.
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ParseStreamAndReadAll)->Unit(benchmark::kMillisecond);

void BM_WriteString(benchmark::State &state)
{
    QBuffer in;
    in.setData(Document());
    in.open(QIODevice::ReadOnly);
    TSimpleXML doc;
    doc.LoadFromStream(in);
    for (auto _ : state) {
        // The string is made and freed within the iteration, so its allocation and release are
        // timed along with the writing.
        const QString text = doc.AsString();
        benchmark::DoNotOptimize(text.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * Document().size());
}
BENCHMARK(BM_WriteString)->Unit(benchmark::kMillisecond);

void BM_FlatParse(benchmark::State &state)
{
    const QByteArray &bytes = Document();
    for (auto _ : state) {
        // Takes the runner that lets the parse use the host link's threads. Wall time here is
        // therefore not comparable with a one-thread parse in terms of work done.
        TDravoFlatTestDoc doc(1033, ReadRunner());
        const bool ok = doc.Parse(bytes);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(doc.Count());
        // Set again in each iteration to the count of the same bytes, so the last value stands for
        // them all.
        state.counters["elements"] = doc.Count();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * Document().size());
}
BENCHMARK(BM_FlatParse)->Unit(benchmark::kMillisecond);

// The IDs an import asks for, made once.
template <class Id>
struct TRecordIds {
    // Make turns a literal into the ID type a reader wants: a QString for the tree, a
    // QLatin1StringView for the flat form. The views point at string literals, which live as long
    // as the program, so keeping them is sound.
    template <class Make>
    explicit TRecordIds(Make id)
        : Tournament(id("Tournament")), Players(id("Players")), Matches(id("Matches")), ID(id("ID")),
          FirstName(id("FirstName")), LastName(id("LastName")), MiddleName(id("MiddleName")), ClubID(id("ClubID")),
          Country(id("Country")), Weight(id("Weight")), Present(id("Present")),
          BirthDate(id("BirthDate")), Numbers{id("ID"),        id("DrawID"), id("PlanningNr"), id("Player1ID"),
                                              id("Player2ID"), id("Winner"), id("WinnerType"), id("CourtID")},
          PlannedTime(id("PlannedTime")), Score(id("Score"))
    {
    }
    // BuildDocument writes no MiddleName, so looking it up measures a miss in every player.
    Id Tournament, Players, Matches, ID, FirstName, LastName, MiddleName, ClubID, Country, Weight, Present, BirthDate;
    // In the order BuildDocument writes the match items, with WinnerType, which it does not write,
    // between Winner and CourtID. A reader that searches onward from its last hit has to cope with
    // that gap.
    Id Numbers[8];
    Id PlannedTime, Score;
};

// What an import reads of every record: each item by its ID, in the order
// they are written, some that are not there.
template <class Doc, class Node, class Id>
int64_t ReadRecords(const Doc &doc, Node tournament, const TRecordIds<Id> &id)
{
    // Everything read is folded into one number. The cases publish it as the "check" counter, so
    // that a difference between the tree and the flat form shows up in the results.
    int64_t total = 0;
    const Node players = doc.GetGroup(tournament, id.Players);
    const Node matches = doc.GetGroup(tournament, id.Matches);
    doc.ForEachRecord(players, [&](Node p) {
        total += doc.GetItemAsInteger(p, id.ID);
        total += doc.GetItemAsString(p, id.FirstName).size();
        total += doc.GetItemAsString(p, id.LastName).size();
        total += doc.GetItemAsString(p, id.MiddleName).size();
        total += doc.GetItemAsInteger(p, id.ClubID);
        total += doc.GetItemAsString(p, id.Country).size();
        // Cut to a whole number before adding, 60.5 to 60, so the sum stays an integer and does
        // not depend on the order of floating-point additions.
        total += int64_t(doc.GetItemAsFloat(p, id.Weight));
        total += doc.GetItemAsBoolean(p, id.Present);
        total += int64_t(doc.GetItemAsDateTime(p, id.BirthDate));
    });
    doc.ForEachRecord(matches, [&](Node m) {
        for (const Id &number : id.Numbers)
            total += doc.GetItemAsInteger(m, number);
        // Only the day part enters the sum: 45400.0625 adds 45400.
        total += int64_t(doc.GetItemAsDateTime(m, id.PlannedTime));
        total += doc.GetItemAsString(m, id.Score).size();
    });
    return total;
}

// The element tree, each item found by the readers' own look-up.
struct TTreeReader {
    // Only a reference: the document must outlive the reader. The nodes handed to the functions
    // below must come from this same document.
    const TDravoXml &Doc;
    TXMLNode *GetGroup(TXMLNode *n, const QString &id) const { return Doc.GetGroup(n, id); }
    template <class Fn>
    void ForEachRecord(TXMLNode *n, Fn fn) const
    {
        // A null node gives no records, so a group that was not found ends the loop before its
        // first step. Otherwise each child is passed on, whatever its name.
        for (int i = 0; n && i < n->Nodes().Count(); ++i)
            fn(n->Nodes().Items(i));
    }
    int32_t GetItemAsInteger(TXMLNode *n, const QString &id) const { return Doc.GetItemAsInteger(n, id); }
    QString GetItemAsString(TXMLNode *n, const QString &id) const { return Doc.GetItemAsString(n, id); }
    double GetItemAsFloat(TXMLNode *n, const QString &id) const { return Doc.GetItemAsFloat(n, id); }
    bool GetItemAsBoolean(TXMLNode *n, const QString &id) const { return Doc.GetItemAsBoolean(n, id); }
    double GetItemAsDateTime(TXMLNode *n, const QString &id) const { return Doc.GetItemAsDateTime(n, id); }
};

// Offers the same member names as TTreeReader, so that ReadRecords compiles against either and
// both sides are asked for the same items in the same order. Only the node and ID types differ.
struct TFlatReader {
    const TDravoFlatTestDoc &Doc;
    using TNode = TDravoFlatDoc::TNode;
    TNode GetGroup(TNode n, QLatin1StringView id) const { return Doc.Group(n, id); }
    template <class Fn>
    void ForEachRecord(TNode n, Fn fn) const
    {
        Doc.ForEachChild(n, fn);
    }
    int32_t GetItemAsInteger(TNode n, QLatin1StringView id) const { return Doc.GetItemAsInteger(n, id); }
    QString GetItemAsString(TNode n, QLatin1StringView id) const { return Doc.GetItemAsString(n, id); }
    double GetItemAsFloat(TNode n, QLatin1StringView id) const { return Doc.GetItemAsFloat(n, id); }
    bool GetItemAsBoolean(TNode n, QLatin1StringView id) const { return Doc.GetItemAsBoolean(n, id); }
    double GetItemAsDateTime(TNode n, QLatin1StringView id) const { return Doc.GetItemAsDateTime(n, id); }
};

// Times what an import pays in full: parse, look-ups by ID and teardown. The IDs are made before
// the loop, so their conversion to QString is not counted.
void BM_ParseStreamAndReadRecords(benchmark::State &state)
{
    const QByteArray &bytes = Document();
    const TRecordIds<QString> ids([](const char *s) { return QString::fromLatin1(s); });
    int64_t total = 0;
    for (auto _ : state) {
        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        TDravoXml doc(1033);
        doc.LoadFromStream(in);
        // The first node below XmlRoot is taken as the DRAVOXML element, without a check of its
        // name. That holds for the documents BuildDocument makes.
        TXMLNode *root = doc.XmlRoot()->Nodes().Items(0);
        const TTreeReader reader{doc};
        total = ReadRecords(reader, doc.GetGroup(root, ids.Tournament), ids);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["check"] = double(total);
}
BENCHMARK(BM_ParseStreamAndReadRecords)->Unit(benchmark::kMillisecond);

// The flat counterpart of BM_ParseStreamAndReadRecords. It takes the same path from the root
// element to the Tournament group, so the two times and the two check values can be set side by
// side.
void BM_FlatParseAndReadRecords(benchmark::State &state)
{
    const QByteArray &bytes = Document();
    const TRecordIds<QLatin1StringView> ids([](const char *s) { return QLatin1StringView(s); });
    int64_t total = 0;
    for (auto _ : state) {
        TDravoFlatTestDoc doc(1033, ReadRunner());
        doc.Parse(bytes);
        const TFlatReader reader{doc};
        // FirstChild of the root is the DRAVOXML element, the same step as Nodes().Items(0) on the
        // tree.
        total = ReadRecords(reader, doc.Group(doc.FirstChild(doc.Root()), ids.Tournament), ids);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["check"] = double(total);
}
BENCHMARK(BM_FlatParseAndReadRecords)->Unit(benchmark::kMillisecond);

// The reading alone, on a document parsed once.
void BM_ReadRecords(benchmark::State &state)
{
    QBuffer in;
    in.setData(Document());
    in.open(QIODevice::ReadOnly);
    TDravoXml doc(1033);
    doc.LoadFromStream(in);
    TXMLNode *root = doc.XmlRoot()->Nodes().Items(0);
    const TRecordIds<QString> ids([](const char *s) { return QString::fromLatin1(s); });
    int64_t total = 0;
    for (auto _ : state) {
        const TTreeReader reader{doc};
        total = ReadRecords(reader, doc.GetGroup(root, ids.Tournament), ids);
        benchmark::DoNotOptimize(total);
    }
    // No byte rate is set, since nothing is parsed inside the loop; only the time and the check
    // value mean something here.
    state.counters["check"] = double(total);
}
BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond);

void BM_FlatReadRecords(benchmark::State &state)
{
    // Made without a runner, unlike the flat cases that time the parse: here the parse lies
    // outside the loop and its speed does not count.
    TDravoFlatTestDoc doc(1033);
    doc.Parse(Document());
    const TRecordIds<QLatin1StringView> ids([](const char *s) { return QLatin1StringView(s); });
    int64_t total = 0;
    for (auto _ : state) {
        const TFlatReader reader{doc};
        total = ReadRecords(reader, doc.Group(doc.FirstChild(doc.Root()), ids.Tournament), ids);
        benchmark::DoNotOptimize(total);
    }
    state.counters["check"] = double(total);
}
BENCHMARK(BM_FlatReadRecords)->Unit(benchmark::kMillisecond);

#ifdef FX_HAVE_PUGIXML
void BM_PugixmlParse(benchmark::State &state)
{
    const QByteArray &bytes = Document();
    for (auto _ : state) {
        pugi::xml_document doc;
        // load_buffer parses a copy of its own and leaves the given bytes alone, so one document
        // serves all iterations. The copy is part of the measured time.
        pugi::xml_parse_result r = doc.load_buffer(bytes.constData(), size_t(bytes.size()));
        benchmark::DoNotOptimize(r.status);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);

// Receives pugixml's output in pieces and joins them in memory, the counterpart of the QBuffer in
// BM_WriteStream.
struct StringWriter : pugi::xml_writer {
    std::string Out;
    void write(const void *data, size_t size) override { Out.append(static_cast<const char *>(data), size); }
};

void BM_PugixmlWrite(benchmark::State &state)
{
    const QByteArray &bytes = Document();
    pugi::xml_document doc;
    doc.load_buffer(bytes.constData(), size_t(bytes.size()));
    for (auto _ : state) {
        StringWriter w;
        // Raw format adds no indentation or line breaks, and the byte order mark is written in
        // front, so layout adds no work or size to the comparison.
        doc.save(w, "", pugi::format_raw | pugi::format_write_bom);
        benchmark::DoNotOptimize(w.Out.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_PugixmlWrite)->Unit(benchmark::kMillisecond);
#endif

// --- interleaved runs and instruction counts ----------------------------------

// One parse of the document by either side, its teardown apart.
class TParseSide {
public:
    // Needed because RunCallgrind owns its side through a pointer to this base.
    virtual ~TParseSide() = default;
    // Parses and keeps the result until Free. ReadAll uses that result without a check, so it may
    // only be called between Parse and Free.
    virtual void Parse(const QByteArray &bytes) = 0;
    // Reads every element's text and its ID attribute as a string.
    virtual int64_t ReadAll() const = 0;
    // Releases the parsed document at a moment the caller chooses, so that the teardown can be
    // timed or counted by itself. The side can then parse again.
    virtual void Free() = 0;
};

class TTreeSide final : public TParseSide {
public:
    void Parse(const QByteArray &bytes) override
    {
        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        // Assigning here would also destroy a document still held, and its teardown would then
        // count as parse time. The callers run Free before each new Parse.
        FDoc = std::make_unique<TSimpleXML>();
        FDoc->LoadFromStream(in);
    }
    int64_t ReadAll() const override
    {
        int64_t total = 0;
        std::vector<const TXMLNode *> stack{FDoc->Document()};
        while (!stack.empty()) {
            const TXMLNode *n = stack.back();
            stack.pop_back();
            total += n->Text().size() + n->AttributeAsString(u"ID").size();
            for (int i = 0; i < n->Nodes().Count(); ++i)
                stack.push_back(n->Nodes().Items(i));
        }
        return total;
    }
    void Free() override { FDoc.reset(); }
    // Elements and attributes of the parsed tree.
    std::pair<int64_t, int64_t> Count() const
    {
        int64_t elements = 0, attributes = 0;
        std::vector<const TXMLNode *> stack{FDoc->Document()};
        while (!stack.empty()) {
            const TXMLNode *n = stack.back();
            stack.pop_back();
            ++elements;
            attributes += n->Attributes().Count();
            for (int i = 0; i < n->Nodes().Count(); ++i)
                stack.push_back(n->Nodes().Items(i));
        }
        // The walk starts at the document node, which is counted but is no element. A root with
        // two children counts 4 nodes and reports 3 elements.
        return {elements - 1, attributes};
    }

private:
    std::unique_ptr<TSimpleXML> FDoc;
};

#ifdef FX_HAVE_PUGIXML
class TPugiSide final : public TParseSide {
public:
    void Parse(const QByteArray &bytes) override
    {
        FDoc = std::make_unique<pugi::xml_document>();
        // The result of the load is not looked at; a document that failed to parse would show as a
        // lower character count in RunInterleaved.
        FDoc->load_buffer(bytes.constData(), size_t(bytes.size()));
    }
    int64_t ReadAll() const override
    {
        // The same strings the tree hands out: each text and ID as a QString.
        int64_t total = 0;
        // A pugi::xml_node is a small handle, so the stack copies handles and not parts of the
        // tree. They are valid only while FDoc holds the document.
        std::vector<pugi::xml_node> stack{*FDoc};
        while (!stack.empty()) {
            const pugi::xml_node n = stack.back();
            stack.pop_back();
            // child_value gives the first text child, and a missing text or ID gives an empty
            // string, which adds 0. Sizes are in UTF-16 units, as on the tree side.
            total += QString::fromUtf8(n.child_value()).size() + QString::fromUtf8(n.attribute("ID").value()).size();
            // pugixml keeps texts as child nodes of their own. Only elements are pushed, as the
            // texts have already been read through child_value of their parent.
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
                if (c.type() == pugi::node_element)
                    stack.push_back(c);
        }
        return total;
    }
    void Free() override { FDoc.reset(); }

private:
    std::unique_ptr<pugi::xml_document> FDoc;
};
#endif

// Sorts its own copy, so the caller's runs keep their order. Eleven values give the one at index
// 5; an even number gives the upper of the middle two, index 2 of 4. The list must not be empty,
// which main ensures by asking for at least one run.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <class Fn>
double TimeMs(Fn &&fn)
{
    // The steady clock does not jump when the system time is set, so a difference is never
    // negative.
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int RunInterleaved(int runs)
{
#ifdef FX_HAVE_PUGIXML
    const QByteArray &bytes = Document();
    TTreeSide tree;
    TPugiSide pugi;
    // The index is shared by sides, times and check: 0 is the tree, 1 is pugixml.
    TParseSide *sides[] = {&tree, &pugi};
    struct TTimes {
        std::vector<double> Parse, Free, ParseRead;
        // The same runs with their teardowns: parse + teardown, and parse,
        // read and the teardown after the read.
        std::vector<double> ParseFree, ParseReadFree;
    } times[2];
    int64_t check[2] = {0, 0};
    // A warm-up of each, then the two in turn.
    for (TParseSide *side : sides) {
        side->Parse(bytes);
        side->ReadAll();
        side->Free();
    }
    // A further untimed parse just for the counts in the heading, since the warm-up has already
    // freed its document.
    tree.Parse(bytes);
    const auto [elements, attributes] = tree.Count();
    tree.Free();
    for (int r = 0; r < runs; ++r) {
        // Both sides take their turn within each run, so that a slow spell of the machine falls on
        // both rather than on one.
        for (int k = 0; k < 2; ++k) {
            TParseSide *side = sides[k];
            const double parse = TimeMs([&] { side->Parse(bytes); });
            const double free = TimeMs([&] { side->Free(); });
            times[k].Parse.push_back(parse);
            times[k].Free.push_back(free);
            // Summed for each run, because the median of sums is not the sum of medians: parses
            // 10, 20, 30 with teardowns 3, 1, 2 have medians 20 and 2, but the sums 13, 21, 32
            // have the median 21.
            times[k].ParseFree.push_back(parse + free);
            // A second parse, with the reading inside the same measurement. The first one was
            // freed before, so both start with no document held.
            const double parseRead = TimeMs([&] {
                side->Parse(bytes);
                check[k] = side->ReadAll();
            });
            times[k].ParseRead.push_back(parseRead);
            // This teardown follows a read, so it also releases whatever the reading made the
            // document keep; it is not added to the plain teardown times.
            times[k].ParseReadFree.push_back(parseRead + TimeMs([&] { side->Free(); }));
        }
    }
    std::printf("document %.1f MB, %lld elements, %lld attributes, runs %d, one thread each side\n",
                double(bytes.size()) / 1e6, static_cast<long long>(elements), static_cast<long long>(attributes), runs);
    std::printf("%-34s %10s %10s %7s\n", "median ms", "tree", "pugixml", "ratio");
    // The pointer to member picks the same series from both sides. The ratio is tree over pugixml,
    // so 30 ms against 40 ms prints 0.75 and a value below 1 means the tree was faster.
    auto row = [&](const char *what, std::vector<double> TTimes::*field) {
        const double a = Median(times[0].*field);
        const double b = Median(times[1].*field);
        std::printf("%-34s %10.2f %10.2f %7.2f\n", what, a, b, a / b);
    };
    row("parse (teardown apart)", &TTimes::Parse);
    row("teardown", &TTimes::Free);
    row("parse and read every text", &TTimes::ParseRead);
    row("parse + teardown", &TTimes::ParseFree);
    row("parse, read every text, teardown", &TTimes::ParseReadFree);
    // Printed so that the reader can see whether both sides read the same amount of text, without
    // which the times would not compare.
    std::printf("characters read: tree %lld, pugixml %lld\n", static_cast<long long>(check[0]),
                static_cast<long long>(check[1]));
    return 0;
#else
    (void)runs;
    std::fprintf(stderr, "bench_xml: built without pugixml\n");
    return 1;
#endif
}

// Runs one side alone with the measured part cut in two. Without pugixml built in, its name is not
// recognised and ends in the usage message, like any other unknown name.
int RunCallgrind(const char *which, int repeat)
{
    const QByteArray &bytes = Document();
    std::unique_ptr<TParseSide> side;
    if (std::strcmp(which, "tree") == 0)
        side = std::make_unique<TTreeSide>();
#ifdef FX_HAVE_PUGIXML
    else if (std::strcmp(which, "pugixml") == 0)
        side = std::make_unique<TPugiSide>();
#endif
    if (!side) {
        std::fprintf(stderr, "bench_xml: --callgrind tree|pugixml\n");
        return 1;
    }
    // (More parses for a sampling profiler.)
    for (int i = 0; i < repeat; ++i) {
        side->Parse(bytes);
        side->Free();
    }
    // Drops what was counted so far, so the building of the document and the warm-ups stay out of
    // the first dump.
    CALLGRIND_ZERO_STATS;
    side->Parse(bytes);
    // A dump also sets the counters back to zero, so the next one holds the teardown alone.
    CALLGRIND_DUMP_STATS_AT("parse");
    side->Free();
    CALLGRIND_DUMP_STATS_AT("teardown");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The two own modes are handled before Google Benchmark sees the arguments, since it would not
    // know them. Eleven runs are the default, an odd number with a true middle; a count that is no
    // number reads as 0 and is raised to 1.
    if (argc >= 2 && std::strcmp(argv[1], "--interleaved") == 0)
        return RunInterleaved(argc >= 3 ? std::max(1, std::atoi(argv[2])) : 11);
    // Needs the name of a side. A lone --callgrind falls through to the benchmark library, is
    // reported as unrecognized and ends with 1.
    if (argc >= 3 && std::strcmp(argv[1], "--callgrind") == 0)
        return RunCallgrind(argv[2], argc >= 4 ? std::max(1, std::atoi(argv[3])) : 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
