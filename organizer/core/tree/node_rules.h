#pragma once
// Rules on connection nodes: names, selection before export, what the node pages store
// into a node and which option boxes they offer.
#include "organizer/core/tree/connection_tree.h"
#include "organizer/core/tree/tree_window_seams.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace organizer {

// "Unnamed connection #n" with the smallest n whose text occurs nowhere in the joined
// names of the tree.
QByteArray NewConnectionName(const ConnectionTree& tree);
// The node's name, or "Copy of ..." / "Copy (n) of ..." when a sibling has it already.
QByteArray UniqueSiblingName(const ConnectionTree& tree, NodeId node);
// Renames the later of equal siblings, through the whole subtree of `node`. Returns the
// number of renamed nodes.
int RenameDuplicateSiblings(ConnectionTree& tree, NodeId node);

// The connection file, the settings and the launcher keep texts in the system's 8-bit
// code page, where a character outside it would become "?". Nothing when `typed` fits;
// else the refusal to show (warning, OK), naming the characters: "<subject> cannot
// contain ...". `subject` is what the user typed ("Connection name", "Macro"). A secret
// (a password) is refused without its characters being shown.
enum class CharacterListing { Shown, Hidden };
std::optional<QString> codePageRefusal(const QString& subject, const QString& typed,
                                       CharacterListing listing = CharacterListing::Shown);

// Adds every selected node's ancestors to the selection, up to its top-level ancestor
// or an orphan ancestor. With `ask`, the user is asked once before the selection grows;
// false when the user cancelled. RootNode ends up unselected.
bool SelectWithAncestors(ConnectionTree& tree, bool ask, TreeWindowSeams& window);

// "dddd, dd-mmm-yyyy hh:nn:ss" with the day and month names of the default locale.
QByteArray formatNodeStamp(const QDateTime& when);
// The stamp with "at " before its time of day.
QByteArray StampStatusText(const QByteArray& stamp);

// The option boxes of the node pages.
struct NodeBoxes {
    bool logSession = false;
    bool snippet = false;
    bool orphan = false;
    bool hidden = false;
    bool scheduled = false;
    bool operator==(const NodeBoxes&) const = default;
};
quint8 flagsFromBoxes(const NodeBoxes& boxes);
// The node kind that the pages store: `storedMacro` is the node's encoded macro.
qint32 imageIndexFor(const NodeBoxes& boxes, const QByteArray& storedMacro);
// Removes the "$SNIPPET$" and "$LOGIT$" markers (any case) from the editor text and
// turns them into boxes: "$SNIPPET$" checks Snippet; Log session ends up checked when it
// was or "$LOGIT$" was found, and never for a snippet.
void takeEditorMarkers(QByteArray& macroText, NodeBoxes& boxes);

// What the node pages hold when their edits are applied.
struct NodePages {
    QByteArray colorSetText;
    QByteArray macroText; // editor text; the markers are taken out of it
    QByteArray popupText;
    NodeBoxes boxes;                  // Snippet / Log session may change by the markers
    QList<QByteArray> scheduleFields; // minute, hour, day of month, month, day of week
};
// Stores the pages into the node (the node pages' apply).
void ApplyNodeEdits(ConnectionTree& tree, NodeId node, NodePages& pages, TreeWindowSeams& window,
                    const QDateTime& now = QDateTime::currentDateTime());

// State of the option boxes for a macro text and flags.
struct NodeBoxStates {
    NodeBoxes enabled;
    NodeBoxes checked;
    bool scheduleGroupVisible = false;
    int scheduleGroupWidth = 0;
    int scheduleGroupHeight = 0;
    bool noScheduleLabelVisible = true;
};
NodeBoxStates ShowNodeFlags(const QByteArray& macroText, quint8 flags);

} // namespace organizer
