#pragma once
// The pieces the model's XML text exports share: attribute text escaping
// and the entry line that the draw's and the event's exports put inside
// their ENTRIES element.

#include <QString>
#include <QStringList>

class TEntry;

// The text with the characters that XML reserves in attribute values
// (ampersand, less-than, greater-than, double quote) escaped.
QString XmlAttributeText(const QString &text);

// Appends the entry's line "    <ENTRY ID=... />": its ID, the seed and
// status in the main stage, the players' names and member IDs, their clubs
// and countries.
void AppendEntryDrawXML(const TEntry &entry, QStringList &xml);
