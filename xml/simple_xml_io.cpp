// The tolerant one-pass parser of TSimpleXML, the compact and indented
// writers, and loading and saving from strings, streams and files.
//
// The parser is deliberately not a conforming XML parser: it never reports
// an error and builds what it can from any text, in the way the host's own
// program reads these documents:
//  - a tag runs from "<" to the next ">"; a closing tag closes the
//    innermost open element whatever its name;
//  - an element's text is taken only when it has no child elements
//    (mixed content is dropped) and is trimmed;
//  - a "<!...>" tag in an element without children becomes its text
//    (CDATA content, or the comment/declaration without its brackets);
//  - the text ending inside open elements keeps what was read so far.
// Element text is stored as it stood (escaped); attribute values have the
// five entity references turned back into characters.

#include "xml/simple_xml.h"

#include <QFile>
#include <QIODevice>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

using XmlText::IsBlank;
using XmlText::IsWhiteSpace;
using XmlText::Trimmed;

namespace {

// Documents repeat a handful of names and values thousands of times
// (ITEM, GROUP, ID, TYPE, String ...); sharing one QString for each saves
// an allocation per element and attribute.
class TInternTable {
public:
    QString Get(QStringView s)
    {
        if (s.size() > 24)
            return s.toString();
        QString &slot = FSlots[qHash(s) & (FSlots.size() - 1)];
        if (slot != s)
            slot = s.toString();
        return slot;
    }

private:
    std::array<QString, 1024> FSlots;
};

QStringView Unquote(QStringView s, QChar quote)
{
    if (s.size() >= 2 && s.front() == quote && s.back() == quote)
        return s.sliced(1, s.size() - 2);
    return s;
}

qsizetype FindWhiteSpace(QStringView s, qsizetype from = 0)
{
    for (qsizetype i = from; i < s.size(); ++i)
        if (IsWhiteSpace(s[i]))
            return i;
    return -1;
}

// Name and attributes of a start tag (without its "<", ">" and final "/").
void ParseTag(TXMLNode *node, QStringView tag, TInternTable &intern, std::pmr::vector<TXMLAttribute> &attributes)
{
    const qsizetype ws = FindWhiteSpace(tag);
    if (ws < 0) {
        node->Name = intern.Get(tag);
        return;
    }
    node->Name = intern.Get(tag.first(ws));
    // R begins with the white space; positions below are 0-based in R.
    const QStringView r = tag.sliced(ws);
    const qsizetype n = r.size();
    attributes.reserve(size_t(r.count(u'=')));
    qsizetype c = 0;
    for (;;) {
        const qsizetype d = r.indexOf(u'=', c + 1);
        if (d < 0)
            break;
        const QStringView name = Trimmed(r.sliced(c + 1, d - c - 1));
        const qsizetype e = r.indexOf(u'=', d + 1);
        qsizetype b;
        if (e >= 0) {
            b = -1;
            for (qsizetype k = e - 1; k >= d; --k)
                if (r[k] == u'"') {
                    b = k;
                    break;
                }
            if (b < 0)
                for (qsizetype k = e - 1; k >= d; --k)
                    if (IsWhiteSpace(r[k])) {
                        b = k;
                        break;
                    }
            if (b < 0)
                b = e;
        } else {
            b = n;
        }
        QStringView value = Trimmed(r.mid(d + 1, b - d));
        value = Unquote(Unquote(value, u'"'), u'\'');
        attributes.emplace_back(intern.Get(name), value.contains(u'&') ? XMLUnescape(value) : intern.Get(value));
        c = b;
    }
}

// A "!" tag in an element that has no children yet.
void ParseBangTag(TXMLNode *node, QStringView tag)
{
    const qsizetype open = tag.indexOf(u"![CDATA[");
    if (open >= 0) {
        const qsizetype start = open + 8;
        const qsizetype close = tag.indexOf(u"]]", start);
        if (close >= 0) {
            node->SetEncodedText(tag.sliced(start, close - start).toString());
            return;
        }
    }
    node->SetEncodedText(tag.toString());
}

// The value after "word=" in a declaration, up to white space or the
// declaration's closing "?".
bool DeclarationValue(QStringView tag, QStringView word, QString &out)
{
    const qsizetype at = tag.indexOf(word);
    if (at < 0)
        return false;
    const qsizetype eq = tag.indexOf(u'=', at);
    if (eq < 0)
        return false;
    const qsizetype from = eq + 1;
    qsizetype end = FindWhiteSpace(tag, from);
    if (end < 0)
        end = tag.size() - 1;
    QStringView value = end > from ? tag.sliced(from, end - from) : QStringView();
    out = Unquote(Unquote(value, u'"'), u'\'').toString();
    return true;
}

const QString CrLf = QStringLiteral("\r\n");

void AppendIndent(QString &out, int level)
{
    for (int i = 2; i < level; ++i)
        out += u' ';
}

QByteArray EncodeText(const QString &text, TXMLEncoding encoding, bool withBom)
{
    QByteArray out;
    switch (encoding) {
    case TXMLEncoding::ANSI:
        return XmlText::EncodeAnsi(text);
    case TXMLEncoding::UTF8: {
        if (withBom)
            out = QByteArray("\xEF\xBB\xBF", 3);
        out += text.toUtf8();
        return out;
    }
    case TXMLEncoding::Unicode: {
        QStringEncoder enc(QStringConverter::Utf16LE, withBom ? QStringConverter::Flag::WriteBom
                                                              : QStringConverter::Flag::Default);
        return enc.encode(text);
    }
    case TXMLEncoding::BigEndianUnicode: {
        QStringEncoder enc(QStringConverter::Utf16BE, withBom ? QStringConverter::Flag::WriteBom
                                                              : QStringConverter::Flag::Default);
        return enc.encode(text);
    }
    }
    return out;
}

QString DecodeText(QByteArrayView bytes, TXMLEncoding encoding)
{
    switch (encoding) {
    case TXMLEncoding::ANSI:
        return XmlText::DecodeAnsi(bytes.toByteArray());
    case TXMLEncoding::UTF8:
        return QString::fromUtf8(bytes);
    case TXMLEncoding::Unicode: {
        QStringDecoder dec(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
        return dec.decode(bytes);
    }
    case TXMLEncoding::BigEndianUnicode: {
        QStringDecoder dec(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
        return dec.decode(bytes);
    }
    }
    return QString();
}

QByteArrayView Bom(TXMLEncoding encoding)
{
    switch (encoding) {
    case TXMLEncoding::UTF8: return QByteArrayView("\xEF\xBB\xBF", 3);
    case TXMLEncoding::Unicode: return QByteArrayView("\xFF\xFE", 2);
    case TXMLEncoding::BigEndianUnicode: return QByteArrayView("\xFE\xFF", 2);
    case TXMLEncoding::ANSI: break;
    }
    return QByteArrayView();
}

void WriteAll(QIODevice &device, const QByteArray &bytes)
{
    if (!device.isWritable() || device.write(bytes) != bytes.size())
        throw EXMLError("Stream write error");
}

QByteArray ReadFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EXMLError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EXMLError(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
    return bytes;
}

void WriteFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EXMLError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw EXMLError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
}

} // namespace

// --- writers -----------------------------------------------------------------

void TXMLNode::AppendCompact(QString &out) const
{
    out += u'<';
    out += Name;
    if (FAttributes.Count() > 0) {
        out += u' ';
        FAttributes.AppendTo(out);
    }
    if (IsEmpty()) {
        out += u" />";
        return;
    }
    out += u'>';
    if (FNodes.Count() == 0)
        out += FText;
    else
        for (const auto &c : FNodes.FItems)
            c->AppendCompact(out);
    out += u"</";
    out += Name;
    out += u'>';
}

void TXMLNode::AppendFormatted(QString &out) const
{
    // Levels are counted once per written subtree, not once per node.
    struct Writer {
        QString &Out;
        void Write(const TXMLNode &node, int level)
        {
            AppendIndent(Out, level);
            Out += u'<';
            Out += node.Name;
            if (node.FAttributes.Count() > 0) {
                Out += u' ';
                node.FAttributes.AppendTo(Out);
            }
            if (node.FNodes.Count() == 0 && IsBlank(node.FText)) {
                Out += u"/>";
                Out += CrLf;
                return;
            }
            Out += u'>';
            if (node.FNodes.Count() == 0) {
                Out += node.FText;
            } else {
                Out += CrLf;
                for (const auto &c : node.FNodes.FItems)
                    Write(*c, level + 1);
                AppendIndent(Out, level);
            }
            Out += u"</";
            Out += node.Name;
            Out += u'>';
            Out += CrLf;
        }
    };
    Writer{out}.Write(*this, Level());
}

QString TXMLNode::AsString() const
{
    QString out;
    AppendCompact(out);
    return out;
}

QString TXMLNode::AsFormattedString() const
{
    QString out;
    AppendFormatted(out);
    return out;
}

QString TXMLNodes::AsString() const
{
    QString out;
    ToStringBuilder(out);
    return out;
}

QString TXMLNodes::AsFormattedString() const
{
    QString out;
    for (const auto &c : FItems)
        c->AppendFormatted(out);
    return out;
}

void TXMLNodes::ToStringBuilder(QString &builder) const
{
    for (const auto &c : FItems)
        c->AppendCompact(builder);
}

QString TSimpleXML::DeclarationLine() const
{
    return QStringLiteral("<?xml version=\"") + Version + QStringLiteral("\" encoding=\"") + Encoding +
           QStringLiteral("\"?>") + CrLf;
}

QString TSimpleXML::AsString() const
{
    QString out = DeclarationLine();
    FDocument->FNodes.ToStringBuilder(out);
    return out;
}

QString TSimpleXML::AsFormattedString() const
{
    QString out = DeclarationLine();
    for (const auto &c : FDocument->FNodes.FItems)
        c->AppendFormatted(out);
    return out;
}

void TSimpleXML::ToStringBuilder(QString &builder) const
{
    builder += DeclarationLine();
    FDocument->FNodes.ToStringBuilder(builder);
    builder += QChar(0);
}

// --- parser ------------------------------------------------------------------

void TSimpleXML::ParseDeclaration(QStringView tag)
{
    QString value;
    if (DeclarationValue(tag, u"version", value))
        Version = value;
    if (DeclarationValue(tag, u"encoding", value))
        Encoding = value;
}

void TSimpleXML::Parse(QStringView text)
{
    // One left-to-right scan; the open elements are kept on an explicit
    // stack instead of the call stack, so nesting costs no recursion.
    struct Frame {
        TXMLNode *Node;
        qsizetype Start; // first position of the element's content
    };
    TInternTable intern;
    std::pmr::memory_resource *arena = FArena.get();
    auto newNode = [arena](TXMLNode *parent) {
        void *memory = arena->allocate(sizeof(TXMLNode), alignof(TXMLNode));
        TXMLNode *node = ::new (memory) TXMLNode(&parent->FNodes, arena);
        node->FInArena = true;
        parent->FNodes.FItems.emplace_back(node);
        return node;
    };
    std::vector<Frame> open;
    open.reserve(32);
    open.push_back({FDocument.get(), 0});

    qsizetype pos = 0;
    for (;;) {
        const qsizetype lt = text.indexOf(u'<', pos);
        if (lt < 0)
            return;
        // A tag ends at the next ">"; CDATA sections and comments at their
        // own terminator, so that a ">" inside them does not cut them.
        qsizetype gt = -1;
        const QStringView after = text.sliced(lt + 1);
        if (after.startsWith(u"![CDATA[")) {
            const qsizetype end = text.indexOf(u"]]>", lt + 9);
            if (end >= 0)
                gt = end + 2;
        } else if (after.startsWith(u"!--")) {
            const qsizetype end = text.indexOf(u"-->", lt + 4);
            if (end >= 0)
                gt = end + 2;
        }
        if (gt < 0)
            gt = text.indexOf(u'>', lt + 1);
        if (gt < 0)
            return;
        const QStringView tag = text.sliced(lt + 1, gt - lt - 1);
        pos = gt + 1;
        TXMLNode *node = open.back().Node;
        if (tag.isEmpty())
            continue; // "<>" means nothing
        switch (tag.front().unicode()) {
        case u'!':
            if (node->FNodes.Count() == 0)
                ParseBangTag(node, tag);
            break;
        case u'/': {
            if (node->FNodes.Count() == 0 && IsBlank(node->FText)) {
                const qsizetype start = open.back().Start;
                node->FText = Trimmed(text.sliced(start, lt - start)).toString();
            }
            open.pop_back();
            if (open.empty())
                return; // a stray closing tag at the top ends the parse
            break;
        }
        case u'?':
            ParseDeclaration(tag);
            break;
        default: {
            const bool empty = tag.back() == u'/';
            if (!empty && open.size() > size_t(MaxDepth))
                return; // nested too deep: keep what was read
            TXMLNode *child = newNode(node);
            ParseTag(child, empty ? tag.chopped(1) : tag, intern, child->FAttributes.FItems);
            if (!empty)
                open.push_back({child, pos});
            break;
        }
        }
    }
}

// --- loading and saving ------------------------------------------------------

void TSimpleXML::LoadFromString(const QString &xml)
{
    Parse(xml);
}

void TSimpleXML::LoadFromBytes(const QByteArray &bytes)
{
    const QByteArrayView view(bytes);
    QString text;
    if (view.startsWith(Bom(TXMLEncoding::UTF8)))
        text = DecodeText(view.sliced(3), TXMLEncoding::UTF8);
    else if (view.startsWith(Bom(TXMLEncoding::Unicode)))
        text = DecodeText(view.sliced(2), TXMLEncoding::Unicode);
    else if (view.startsWith(Bom(TXMLEncoding::BigEndianUnicode)))
        text = DecodeText(view.sliced(2), TXMLEncoding::BigEndianUnicode);
    else
        text = DecodeText(view, TXMLEncoding::ANSI);
    Parse(XmlText::NormaliseLineBreaks(text));
}

void TSimpleXML::LoadFromStream(QIODevice &stream)
{
    if (!stream.isReadable())
        throw EXMLError("Stream read error");
    LoadFromBytes(stream.readAll());
}

void TSimpleXML::LoadFromFile(const QString &fileName)
{
    LoadFromBytes(ReadFile(fileName));
}

void TSimpleXML::LoadFromFile(const QString &fileName, TXMLEncoding encoding)
{
    const QByteArray bytes = ReadFile(fileName);
    QByteArrayView view(bytes);
    const QByteArrayView bom = Bom(encoding);
    if (!bom.isEmpty() && view.startsWith(bom))
        view = view.sliced(bom.size());
    Parse(XmlText::NormaliseLineBreaks(DecodeText(view, encoding)));
}

void TSimpleXML::SaveToStream(QIODevice &stream) const
{
    WriteAll(stream, EncodeText(XmlText::NormaliseLineBreaks(AsString()), TXMLEncoding::UTF8, true));
}

void TSimpleXML::SaveToFile(const QString &fileName, bool formatted) const
{
    SaveToFile(fileName, TXMLEncoding::UTF8, formatted);
}

void TSimpleXML::SaveToFile(const QString &fileName, TXMLEncoding encoding, bool formatted) const
{
    const QString text = XmlText::NormaliseLineBreaks(formatted ? AsFormattedString() : AsString());
    WriteFile(fileName, EncodeText(text, encoding, true));
}
