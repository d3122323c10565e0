#pragma once
// The typed key-value document of the host link on top of TSimpleXML:
// containers GROUP named by their attribute ID, and values ITEM named by
// ID and typed by TYPE ("String", "Integer", "Bool", "Float", "DateTime",
// "Time", "Html", "Base64Binary", "Base64UTF8"). These element and type
// names are the host link's wire vocabulary.
//
// Writers append to a node's children and return the new element, or
// nullptr when they write nothing. Readers find the first ITEM (or GROUP)
// child whose ID equals the name without regard to the case of A to Z,
// never raise, and return their defaults for missing or malformed values.

#include "xml/xml_text.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;
class TSimpleXML;
class TXMLNode;

class TDravoXml {
public:
    // Float items use the number format of the Windows locale alcid; 127
    // is the invariant locale.
    explicit TDravoXml(int alcid = 127);
    TDravoXml(const TDravoXml &) = delete;
    TDravoXml &operator=(const TDravoXml &) = delete;
    virtual ~TDravoXml();

    TFormatSettings LocalFormatSettings;

    TSimpleXML *XmlDoc() const { return FXmlDoc.get(); }
    // The node under which callers build; the document node at creation.
    TXMLNode *XmlRoot() const { return FXmlRoot; }
    void SetXmlRoot(TXMLNode *node) { FXmlRoot = node; }

    // Each load clears the document, parses, then calls AfterLoad.
    void LoadFromFile(const QString &fileName);
    // Reads from the stream's start.
    void LoadFromStream(QIODevice &stream);
    void LoadFromString(const QString &xml);
    // Writes the compact UTF-8 text with byte-order mark at the stream's start.
    void SaveToStream(QIODevice &stream) const;
    void SaveToFile(const QString &fileName) const;

    QString AsUnicodeString() const;
    // Removes every element.
    void Clear();
    // True when the document holds no element at all.
    bool IsEmpty() const;

    TXMLNode *AddGroup(TXMLNode *node, const QString &id);
    TXMLNode *AddStringItem(TXMLNode *node, const QString &id, const QString &value, bool ignoreEmpty = true);
    // The value in a CDATA section, unescaped; a "]]>" in it is split
    // across two sections, so that the document stays well-formed.
    TXMLNode *AddHtmlItem(TXMLNode *node, const QString &id, const QString &value, bool ignoreEmpty = true);
    TXMLNode *AddIntegerItem(TXMLNode *node, const QString &id, int32_t value);
    TXMLNode *AddIntegerItem(TXMLNode *node, const QString &id, int32_t value, int32_t notIfValue);
    TXMLNode *AddBooleanItem(TXMLNode *node, const QString &id, bool value);
    TXMLNode *AddBooleanItem(TXMLNode *node, const QString &id, bool value, bool notIfValue);
    TXMLNode *AddFloatItem(TXMLNode *node, const QString &id, double value);
    TXMLNode *AddFloatItem(TXMLNode *node, const QString &id, double value, double notIfValue);
    // Nothing for exactly 0 (no date and no time).
    TXMLNode *AddDateTimeItem(TXMLNode *node, const QString &id, double value);
    // The time of day of value, also for 0.
    TXMLNode *AddTimeItem(TXMLNode *node, const QString &id, double value);
    // Base64 of all the stream's bytes, in lines of 76 characters.
    TXMLNode *AddBinaryItem(TXMLNode *node, const QString &id, QIODevice &value);
    // Base64 of the text's UTF-8 bytes.
    TXMLNode *AddBinaryItem(TXMLNode *node, const QString &id, const QString &value, bool ignoreEmpty = true);

    bool NodeExists(TXMLNode *node, const QString &id) const;
    TXMLNode *GetGroup(TXMLNode *node, const QString &id) const;
    QString GetItemAsString(TXMLNode *node, const QString &id) const;
    QString GetItemAsHtml(TXMLNode *node, const QString &id) const;
    QString GetItemAsBinaryItemString(TXMLNode *node, const QString &id) const;
    int32_t GetItemAsInteger(TXMLNode *node, const QString &id) const;
    int32_t GetItemAsInteger(TXMLNode *node, const QString &id, int32_t def) const;
    bool GetItemAsBoolean(TXMLNode *node, const QString &id) const;
    bool GetItemAsBoolean(TXMLNode *node, const QString &id, bool def) const;
    double GetItemAsFloat(TXMLNode *node, const QString &id) const;
    double GetItemAsDateTime(TXMLNode *node, const QString &id) const;
    // Today's local date with the item's time of day.
    double GetItemAsTime(TXMLNode *node, const QString &id) const;

    // The same readers on an item already found (nullptr gives the
    // default).
    QString ItemAsString(const TXMLNode *item) const;
    int32_t ItemAsInteger(const TXMLNode *item, int32_t def = 0) const;
    bool ItemAsBoolean(const TXMLNode *item, bool def = false) const;
    double ItemAsFloat(const TXMLNode *item) const;
    double ItemAsDateTime(const TXMLNode *item) const;

protected:
    // Called at the end of every load; nothing here.
    virtual void AfterLoad() {}

private:
    TXMLNode *AddItem(TXMLNode *node, const QString &id, const QString &type);
    TXMLNode *FindItem(TXMLNode *node, const QString &id) const;
    void ResetRoot();

    std::unique_ptr<TSimpleXML> FXmlDoc;
    TXMLNode *FXmlRoot = nullptr;
};
