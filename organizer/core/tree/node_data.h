#pragma once
// One node of the connection tree: the record that the connection file, the tree's
// clipboard stream and the launcher's list all carry.
#include <QByteArray>
#include <QtGlobal>

namespace organizer {

// Bits of rVTNodeData::Flags.
enum NodeFlag : quint8 {
    nfLogSession = 0x01, // start the emulator with a session log
    nfSnippet = 0x02,    // never run alone; prepended to the descendants' macros
    nfOrphan = 0x04,     // the ancestors' macros are not prepended
    nfHidden = 0x08,     // left out of the launcher's menu with its subtree
    nfScheduled = 0x10,  // the schedule is enabled
};

// Node kinds as image numbers, as the node pages store them.
enum NodeImage : qint32 {
    imgEmptyMacro = 1,
    imgSnippet = 2,
    imgHidden = 4,
    imgSnippetOrphan = 5,
    imgNormal = 6,
    imgOrphan = 7,
    imgScheduledOffset = 2, // added to imgNormal / imgOrphan when scheduled
};

// All texts are 8-bit text of the code page (platform/codec.h); lengths are byte counts.
struct rVTNodeData {
    QByteArray Name;        // unescaped; a name beginning with "-" is a separator line
    QByteArray Macro;       // URL-encoded (UrlEncodeText, blanks as "+")
    QByteArray PopupText;   // URL-encoded like Macro
    QByteArray Schedule;    // "minute hour day-of-month month day-of-week"
    QByteArray LastUpdated; // "dddd, dd-mmm-yyyy hh:nn:ss" in the locale's names
    QByteArray Colors;      // ":"-separated RGB numbers; empty = no colours of its own
    qint32 ImageIndex = 0;  // node kind; written to the file, ignored when read
    qint32 Level = 0;       // 1 = top-level connection; RootNode has 0
    quint8 Flags = 0;       // NodeFlag bits

    bool hasFlag(NodeFlag f) const { return (Flags & f) != 0; }
    bool isSeparator() const { return Name.startsWith('-'); }
    bool operator==(const rVTNodeData&) const = default;
};

} // namespace organizer
