/*
 * Builds and reads a tree of GROUP and ITEM elements, told apart by their ID attribute, on top of
 * TSimpleXML. Writers append below the node they are given, which must not be null, and return the
 * new element so that calls can nest, or nullptr when a value is left out. Readers look a node up
 * by tag and ID and pass it, or nullptr, to a converter that falls back to a default, so a missing
 * group or item needs no check by the caller. The elements belong to FXmlDoc: a load or Clear ends
 * the life of every node pointer handed out before.
 */
#include "xml/dravo_xml.h"

#include "xml/simple_xml.h"

#include "common/datetime.h"
#include "common/text_compare.h"

#include <QByteArray>
#include <QIODevice>

namespace {

// Writers and look-ups share these names, so changing one keeps new documents consistent but makes
// existing texts unreadable.
const QString Group = QStringLiteral("GROUP");
const QString Item = QStringLiteral("ITEM");
const QString IdAttr = QStringLiteral("ID");
const QString TypeAttr = QStringLiteral("TYPE");

// Base64 with padding in lines of 76 characters separated by CR LF.
QString Base64Lines(const QByteArray &bytes)
{
    const QByteArray b64 = bytes.toBase64();
    QString out;
    // Room for the breaks too: 60 bytes make 80 characters, 80 / 76 * 2 adds 2, and the result is
    // a line of 76, CR LF and a line of 4.
    out.reserve(b64.size() + b64.size() / 76 * 2);
    for (qsizetype i = 0; i < b64.size(); i += 76) {
        // The break goes before each line but the first, so the text never ends in one and empty
        // input stays empty.
        if (i > 0)
            out += u"\r\n";
        out += QLatin1StringView(b64.constData() + i, qMin<qsizetype>(76, b64.size() - i));
    }
    return out;
}

} // namespace

// FXmlRoot is taken from FXmlDoc, so the class must declare FXmlDoc first: members are initialised
// in the order of their declaration.
TDravoXml::TDravoXml(int alcid)
    : LocalFormatSettings(TFormatSettings::FromLCID(alcid)), FXmlDoc(std::make_unique<TSimpleXML>()),
      FXmlRoot(FXmlDoc->Document())
{
}

TDravoXml::~TDravoXml() = default;

void TDravoXml::ResetRoot()
{
    // Clearing frees every element; a root that pointed into them would
    // dangle, so it goes back to the document node.
    FXmlRoot = FXmlDoc->Document();
}

void TDravoXml::LoadFromFile(const QString &fileName)
{
    // Clearing before the load moves FXmlRoot off the old elements, so it does not dangle even if
    // the load throws; AfterLoad then runs only on a completed load.
    Clear();
    FXmlDoc->LoadFromFile(fileName);
    AfterLoad();
}

void TDravoXml::LoadFromStream(QIODevice &stream)
{
    Clear();
    // A sequential device cannot seek and is read from where it stands; any other is read from its
    // start, wherever the caller left it.
    if (!stream.isSequential())
        stream.seek(0);
    FXmlDoc->LoadFromStream(stream);
    AfterLoad();
}

void TDravoXml::LoadFromString(const QString &xml)
{
    Clear();
    FXmlDoc->LoadFromString(xml);
    AfterLoad();
}

void TDravoXml::SaveToStream(QIODevice &stream) const
{
    if (!stream.isSequential())
        stream.seek(0);
    FXmlDoc->SaveToStream(stream);
}

void TDravoXml::SaveToFile(const QString &fileName) const
{
    FXmlDoc->SaveToFile(fileName, false);
}

QString TDravoXml::AsUnicodeString() const
{
    return FXmlDoc->AsString();
}

void TDravoXml::Clear()
{
    FXmlDoc->Clear();
    ResetRoot();
}

bool TDravoXml::IsEmpty() const
{
    // Asks the document node and not FXmlRoot, which may point further down.
    return FXmlDoc->Document()->Nodes().Count() == 0;
}

TXMLNode *TDravoXml::AddGroup(TXMLNode *node, const QString &id)
{
    TXMLNode *group = node->Nodes().Add(Group);
    group->Attributes().AddAttribute(IdAttr, id);
    return group;
}

// The look-ups here match on ITEM and ID alone; TYPE is written but not checked by them, so the
// reader has to pick the matching getter.
TXMLNode *TDravoXml::AddItem(TXMLNode *node, const QString &id, const QString &type)
{
    TXMLNode *item = node->Nodes().Add(Item);
    item->Attributes().AddAttribute(IdAttr, id);
    item->Attributes().AddAttribute(TypeAttr, type);
    return item;
}

TXMLNode *TDravoXml::AddStringItem(TXMLNode *node, const QString &id, const QString &value, bool ignoreEmpty)
{
    if (ignoreEmpty && value.isEmpty())
        return nullptr;
    TXMLNode *item = AddItem(node, id, QStringLiteral("String"));
    item->SetText(value);
    return item;
}

TXMLNode *TDravoXml::AddHtmlItem(TXMLNode *node, const QString &id, const QString &value, bool ignoreEmpty)
{
    if (ignoreEmpty && value.isEmpty())
        return nullptr;
    TXMLNode *item = AddItem(node, id, QStringLiteral("Html"));
    // A "]]>" in the value would end the section early: it is split between
    // two sections, "]]" closing the first and ">" opening the next.
    QString text = value;
    // For example "a]]>b" becomes two sections holding "a]]" and ">b", which read back joined as
    // the value.
    text.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    item->SetEncodedText(QStringLiteral("<![CDATA[") + text + QStringLiteral("]]>"));
    return item;
}

TXMLNode *TDravoXml::AddIntegerItem(TXMLNode *node, const QString &id, int32_t value)
{
    TXMLNode *item = AddItem(node, id, QStringLiteral("Integer"));
    item->SetEncodedText(QString::number(value));
    return item;
}

// The reader must pass the same value as its default: 5 with notIfValue 5 writes nothing, and
// GetItemAsInteger gives 5 back only with def 5, otherwise 0.
TXMLNode *TDravoXml::AddIntegerItem(TXMLNode *node, const QString &id, int32_t value, int32_t notIfValue)
{
    return value == notIfValue ? nullptr : AddIntegerItem(node, id, value);
}

TXMLNode *TDravoXml::AddBooleanItem(TXMLNode *node, const QString &id, bool value)
{
    TXMLNode *item = AddItem(node, id, QStringLiteral("Bool"));
    item->SetEncodedText(value ? QStringLiteral("true") : QStringLiteral("false"));
    return item;
}

TXMLNode *TDravoXml::AddBooleanItem(TXMLNode *node, const QString &id, bool value, bool notIfValue)
{
    return value == notIfValue ? nullptr : AddBooleanItem(node, id, value);
}

TXMLNode *TDravoXml::AddFloatItem(TXMLNode *node, const QString &id, double value)
{
    TXMLNode *item = AddItem(node, id, QStringLiteral("Float"));
    // The number is written in this object's locale format, so it has to be read with the same
    // one; ItemAsFloat uses the same settings.
    item->SetText(XmlText::FloatToStr(value, LocalFormatSettings));
    return item;
}

TXMLNode *TDravoXml::AddFloatItem(TXMLNode *node, const QString &id, double value, double notIfValue)
{
    return value == notIfValue ? nullptr : AddFloatItem(node, id, value);
}

TXMLNode *TDravoXml::AddDateTimeItem(TXMLNode *node, const QString &id, double value)
{
    // Zero stands for no date: nothing is written, and ItemAsDateTime gives 0 for the missing
    // item.
    if (value == 0)
        return nullptr;
    int y, mm, d, h, m, s, ms;
    DecodeDateTime(value, y, mm, d, h, m, s, ms);
    TXMLNode *item = AddItem(node, id, QStringLiteral("DateTime"));
    TXMLAttributes &a = item->Nodes().Add(QStringLiteral("DATETIME"))->Attributes();
    a.AddAttribute(QStringLiteral("Y"), y);
    a.AddAttribute(QStringLiteral("MM"), mm);
    a.AddAttribute(QStringLiteral("D"), d);
    a.AddAttribute(QStringLiteral("H"), h);
    a.AddAttribute(QStringLiteral("M"), m);
    a.AddAttribute(QStringLiteral("S"), s);
    a.AddAttribute(QStringLiteral("MS"), ms);
    return item;
}

// Unlike AddDateTimeItem this writes an item for 0 too, and the decoded year, month and day are
// dropped.
TXMLNode *TDravoXml::AddTimeItem(TXMLNode *node, const QString &id, double value)
{
    int y, mm, d, h, m, s, ms;
    DecodeDateTime(value, y, mm, d, h, m, s, ms);
    TXMLNode *item = AddItem(node, id, QStringLiteral("Time"));
    TXMLAttributes &a = item->Nodes().Add(QStringLiteral("TIME"))->Attributes();
    a.AddAttribute(QStringLiteral("H"), h);
    a.AddAttribute(QStringLiteral("M"), m);
    a.AddAttribute(QStringLiteral("S"), s);
    a.AddAttribute(QStringLiteral("MS"), ms);
    return item;
}

TXMLNode *TDravoXml::AddBinaryItem(TXMLNode *node, const QString &id, QIODevice &value)
{
    // Takes the whole device, not just what follows its current position, and holds all of it in
    // memory while encoding.
    if (!value.isSequential())
        value.seek(0);
    TXMLNode *item = AddItem(node, id, QStringLiteral("Base64Binary"));
    item->SetEncodedText(Base64Lines(value.readAll()));
    return item;
}

TXMLNode *TDravoXml::AddBinaryItem(TXMLNode *node, const QString &id, const QString &value, bool ignoreEmpty)
{
    if (ignoreEmpty && value.isEmpty())
        return nullptr;
    TXMLNode *item = AddItem(node, id, QStringLiteral("Base64UTF8"));
    item->SetEncodedText(Base64Lines(value.toUtf8()));
    return item;
}

// Passing a null node through lets look-ups chain: an item asked for in a group that GetGroup did
// not find is simply not found.
TXMLNode *TDravoXml::FindItem(TXMLNode *node, const QString &id) const
{
    return node ? node->FindNode(Item, IdAttr, id) : nullptr;
}

bool TDravoXml::NodeExists(TXMLNode *node, const QString &id) const
{
    return FindItem(node, id) != nullptr;
}

TXMLNode *TDravoXml::GetGroup(TXMLNode *node, const QString &id) const
{
    return node ? node->FindNode(Group, IdAttr, id) : nullptr;
}

QString TDravoXml::GetItemAsString(TXMLNode *node, const QString &id) const
{
    return ItemAsString(FindItem(node, id));
}

QString TDravoXml::GetItemAsHtml(TXMLNode *node, const QString &id) const
{
    return GetItemAsString(node, id);
}

QString TDravoXml::GetItemAsBinaryItemString(TXMLNode *node, const QString &id) const
{
    const QString text = GetItemAsString(node, id);
    if (text.isEmpty())
        return text;
    // Undoes the string form of AddBinaryItem; fromBase64 skips the line breaks by default. Bytes
    // stored from a device that are not UTF-8 do not survive this conversion.
    return QString::fromUtf8(QByteArray::fromBase64(text.toLatin1()));
}

int32_t TDravoXml::GetItemAsInteger(TXMLNode *node, const QString &id) const
{
    return GetItemAsInteger(node, id, 0);
}

int32_t TDravoXml::GetItemAsInteger(TXMLNode *node, const QString &id, int32_t def) const
{
    return ItemAsInteger(FindItem(node, id), def);
}

bool TDravoXml::GetItemAsBoolean(TXMLNode *node, const QString &id) const
{
    return GetItemAsBoolean(node, id, false);
}

bool TDravoXml::GetItemAsBoolean(TXMLNode *node, const QString &id, bool def) const
{
    return ItemAsBoolean(FindItem(node, id), def);
}

double TDravoXml::GetItemAsFloat(TXMLNode *node, const QString &id) const
{
    return ItemAsFloat(FindItem(node, id));
}

double TDravoXml::GetItemAsDateTime(TXMLNode *node, const QString &id) const
{
    return node ? node->NodeAsDateTime(Item, IdAttr, id) : 0;
}

double TDravoXml::GetItemAsTime(TXMLNode *node, const QString &id) const
{
    return node ? node->NodeAsTime(Item, IdAttr, id) : 0;
}

QString TDravoXml::ItemAsString(const TXMLNode *item) const
{
    return item ? item->Text() : QString();
}

int32_t TDravoXml::ItemAsInteger(const TXMLNode *item, int32_t def) const
{
    return item ? item->WithText([def](QStringView s) { return XmlText::StrToIntDef(s, def); }) : def;
}

bool TDravoXml::ItemAsBoolean(const TXMLNode *item, bool def) const
{
    // The default serves only a missing item: one that is present with other text, such as "1",
    // gives false even when def is true.
    return item ? item->WithText([](QStringView s) { return SameText(s, u"true"); }) : def;
}

double TDravoXml::ItemAsFloat(const TXMLNode *item) const
{
    double v = 0;
    // What a failed conversion may have left in v is not used; the result is then 0, the same as
    // for a missing item.
    return item && item->WithText([&](QStringView s) { return XmlText::TryStrToFloat(s, LocalFormatSettings, v); }) ? v
                                                                                                                    : 0;
}

double TDravoXml::ItemAsDateTime(const TXMLNode *item) const
{
    // The value lies in the attributes of the child element that AddDateTimeItem adds, not in the
    // item's own text.
    return item ? item->FirstChildAsDateTime() : 0;
}
