#pragma once
// Valid tournament documents of sparse records, as a host writes records it
// knows little of (an item it has no value for is not written, and is read
// as 0 or empty): players of an ID and a few items, entries, pools and
// short matches. Each is the reply to SENDTOURNAMENTINFO, written as text.

#include "model/vocabulary/draw_types.h"

#include <QByteArray>

#include <vector>

namespace sparse_documents {

inline QByteArray Reply(const QByteArray &content)
{
    return QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><DRAVOXML VERSION=\"1.0\">"
                      "<GROUP ID=\"Header\"><ITEM ID=\"Version\" TYPE=\"String\">1.0</ITEM></GROUP>"
                      "<GROUP ID=\"Action\"><ITEM ID=\"ID\" TYPE=\"String\">REPLY</ITEM>"
                      "<ITEM ID=\"Result\" TYPE=\"Integer\">1</ITEM></GROUP>"
                      "<GROUP ID=\"Result\"><GROUP ID=\"Tournament\">") +
           content + "</GROUP></GROUP></DRAVOXML>";
}

inline QByteArray Int(const char *id, qint64 value)
{
    return QByteArray("<ITEM ID=\"") + id + "\" TYPE=\"Integer\">" + QByteArray::number(value) + "</ITEM>";
}

inline QByteArray Str(const char *id, const QByteArray &value)
{
    return QByteArray("<ITEM ID=\"") + id + "\" TYPE=\"String\">" + value + "</ITEM>";
}

// How much a player carries beside its ID.
enum class TPlayerItems {
    LastName,   // ID and last name
    Names,      // ID, last and first name
    FourItems,  // ID, member ID, last and first name
    CommonItems // ID, member ID, names, gender, country, club
};

inline QByteArray Players(int count, TPlayerItems items)
{
    QByteArray text = "<GROUP ID=\"Players\">";
    text.reserve(qsizetype(count) * 260);
    for (int i = 1; i <= count; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "<GROUP ID=\"Player\">" + Int("ID", 100000 + i);
        if (items == TPlayerItems::FourItems || items == TPlayerItems::CommonItems)
            text += Str("MemberID", "M" + n);
        text += Str("Lastname", "Lastname" + n);
        if (items != TPlayerItems::LastName)
            text += Str("Firstname", "Firstname" + n);
        if (items == TPlayerItems::CommonItems)
            text += Int("GenderID", 1 + i % 2) + Str("Country", "NED") + Int("ClubID", 1 + i % 20);
        text += "</GROUP>";
    }
    return text + "</GROUP>";
}

inline QByteArray Clubs(int count)
{
    QByteArray text = "<GROUP ID=\"Clubs\">";
    for (int i = 1; i <= count; ++i)
        text += "<GROUP ID=\"Club\">" + Int("ID", i) + Str("Name", "Club " + QByteArray::number(i)) + "</GROUP>";
    return text + "</GROUP>";
}

inline QByteArray Events(int count)
{
    QByteArray text = "<GROUP ID=\"Events\">";
    for (int i = 1; i <= count; ++i)
        text += "<GROUP ID=\"Event\">" + Int("ID", i) + Str("Name", "Event " + QByteArray::number(i)) +
                Int("GameTypeID", 1) + "</GROUP>";
    return text + "</GROUP>";
}

// perPlayer entries of each of players players (IDs 100001 on), spread
// over events events.
inline QByteArray Entries(int players, int perPlayer, int events)
{
    QByteArray text = "<GROUP ID=\"Entries\">";
    int id = 0;
    for (int p = 1; p <= players; ++p)
        for (int k = 0; k < perPlayer; ++k) {
            ++id;
            text += "<GROUP ID=\"Entry\">" + Int("ID", id) + Int("EventID", 1 + (p + k) % events) +
                    Int("Player1ID", 100000 + p) + "</GROUP>";
        }
    return text + "</GROUP>";
}

// draws draws of drawType, each with matchesPerDraw short matches (an ID,
// the draw, a planning number; in a pool the first of every five an
// entry line, planning a multiple of 1000, with its entry).
inline QByteArray DrawsAndMatches(int draws, int drawType, int matchesPerDraw, int entries)
{
    QByteArray text = "<GROUP ID=\"Draws\">";
    for (int d = 1; d <= draws; ++d)
        text += "<GROUP ID=\"Draw\">" + Int("ID", d) + Str("Name", "Draw " + QByteArray::number(d)) +
                Int("EventID", 1) + Int("DrawTypeID", drawType) + Int("DrawSize", 8) + "</GROUP>";
    text += "</GROUP><GROUP ID=\"Matches\">";
    int id = 0;
    for (int d = 1; d <= draws; ++d)
        for (int m = 0; m < matchesPerDraw; ++m) {
            ++id;
            const bool entryLine = IsRoundRobin(drawType) && m % 5 == 0;
            const int planning = entryLine ? 1000 * (1 + m / 5) : 1000 * (1 + m / 5) + m % 5;
            text += "<GROUP ID=\"Match\">" + Int("ID", id) + Int("DrawID", d) + Int("PlanningID", planning);
            if (entryLine && entries > 0)
                text += Int("EntryID", 1 + (id / 5) % entries);
            text += "</GROUP>";
        }
    return text + "</GROUP>";
}

struct TSparseDocument {
    const char *Name;
    QByteArray Text;
    int Players = 0;
    int Entries = 0;
    int Matches = 0;
};

// The sparse documents a station must take (every one needs far less
// memory than a station has).
inline std::vector<TSparseDocument> SparseDocuments()
{
    using P = TPlayerItems;
    std::vector<TSparseDocument> docs;
    for (const int players : {5000, 6000, 10000, 20000})
        docs.push_back({"players of an ID and names", Reply(Players(players, P::Names)), players});
    docs.push_back({"players of seven common items", Reply(Clubs(20) + Players(10000, P::CommonItems)), 10000});
    for (const int players : {5000, 20000})
        docs.push_back({"players with one entry each",
                        Reply(Events(8) + Players(players, P::Names) + Entries(players, 1, 8)), players, players});
    docs.push_back({"players with three entries each",
                    Reply(Events(8) + Players(10000, P::Names) + Entries(10000, 3, 8)), 10000, 30000});
    // A league of 400 pools of five: 2,000 players, 25 short matches a
    // pool (five entry lines among them).
    docs.push_back({"players in a league of 400 pools of five",
                    Reply(Events(1) + Players(2000, P::Names) + Entries(2000, 1, 1) +
                          DrawsAndMatches(400, DrawTypeRoundRobin, 25, 2000)),
                    2000, 2000, 10000});
    docs.push_back({"players and 15,000 short matches",
                    Reply(Events(1) + Players(2000, P::Names) + DrawsAndMatches(60, DrawTypeKnockOut, 250, 0)), 2000, 0,
                    15000});
    docs.push_back({"players of four items", Reply(Players(25000, P::FourItems)), 25000});
    docs.push_back({"players of two items", Reply(Players(100000, P::LastName)), 100000});
    return docs;
}

} // namespace sparse_documents
