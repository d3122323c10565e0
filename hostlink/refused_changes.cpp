/*
 * Words what the desk reads about changes the host refused. One function joins ready-made record
 * lines into a question or a plain statement; the other makes a short label from a journal entry
 * by parsing its stored XML. Both only build text and change no journal.
 */
#include "hostlink/refused_changes.h"

#include "hostlink/send_journal.h"
#include "hostlink/wire/fxmc_xml.h"
#include "xml/simple_xml.h"

#include <exception>

QString RefusedChangesQuestion(const QStringList &records, bool fromLastRun, bool ask)
{
    const QString count =
        records.size() == 1 ? QStringLiteral("1 change") : QStringLiteral("%1 changes").arg(records.size());
    // The records are joined on after arg() has run, so a "%1" inside a record's text stays as it
    // is.
    return QStringLiteral("Fixtra refused %1%2:\r\n")
               .arg(count, fromLastRun ? QStringLiteral(" from the last run") : QString()) +
           records.join(QStringLiteral("\r\n")) +
           (ask ? QStringLiteral("\r\nDo you want to keep them and send them again at the next login? "
                                 "No gives up just these changes.")
                : QStringLiteral("\r\nNo send journal keeps them: they were not sent."));
}

QString CarriedRecordLabel(const TJournalEntry &entry)
{
    try {
        TSimpleXML doc;
        // The budget grows with the record: 1000 characters allow 129536.
        doc.SetMemoryBudget(64 * qint64(entry.Record.size()) + 65536);
        doc.LoadFromString(entry.Record);
        if (!doc.OverBudget() && doc.Document()->Nodes().Count() == 1) {
            TXMLNode *element = doc.Document()->Nodes().Items(0);
            TFXMCXml reader;
            const int id = reader.GetItemAsInteger(element, QStringLiteral("ID"));
            const QString name = element->AttributeAsString(u"ID");
            // The item ID gives the number, the attribute ID the word before it; an ID of 0 or
            // below falls back to the GUID.
            return id > 0 ? QStringLiteral("%1 %2").arg(name).arg(id)
                          : name + u' ' + reader.GetItemAsString(element, QStringLiteral("GUID"));
        }
    } catch (const std::exception &) {
    }
    // Reached when parsing throws, goes over budget or finds other than one top node.
    return entry.Key;
}
