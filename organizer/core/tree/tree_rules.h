#pragma once
// The rules of the configuration utility's connection tree, without widgets: the top
// node and the levels below it, adding, duplicating, renaming, deleting, moving,
// dragging, cutting, copying and pasting nodes, the node images, the node path texts
// and what the pages show for a selection. The window asks its questions and shows its
// messages around these; every text it shows is here.
#include "organizer/core/settings/menu_font.h"
#include "organizer/core/tree/connection_tree.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace organizer {

inline constexpr char kSeparatorLineName[] = "----- separator line -----";

// The node exists, is not RootNode and is not a separator line.
bool IsConnectionNode(const ConnectionTree& tree, NodeId node);

// Every node below `from` gets its parent's Level + 1; RootNode keeps Level 0.
void recomputeLevels(ConnectionTree& tree, NodeId from);

// --- images ---
inline constexpr int kFadedImageOffset = 9;
// The image of a node in the tree: the node kind from its data, faded (+9) while a cut
// is pending and the node carries the cut/copy mark. RootNode is always 0.
int nodeImageIndex(const ConnectionTree& tree, NodeId node, bool cutPending);

// --- row height ---
// Rows are never lower than this while node icons are shown.
inline constexpr int kMinIconRowHeight = 18;
// The height of every row for a tree font of `pointSize` points: twice the size, 2 more
// on Windows Vista and later, and at least MinIconRowHeight while icons are shown.
int treeRowHeight(int pointSize, bool iconsShown,
                  WindowsGeneration generation = kRunningWindowsGeneration);

// --- adding ---
enum class AddKind { Child = 0, Duplicate = 1, Separator = 2, Sibling = 3 };
struct AddedNode {
    NodeId node = kNoNode;    // NoNode: nothing was added
    bool startRename = false; // a new child or sibling is renamed at once
};
// AddTreeNode at the focused node: `macroText` is the (emptied) macro editor's encoded
// text, `emulatorColors` the default colour set. The new node ends up the only selected
// and the focused node.
AddedNode AddTreeNode(ConnectionTree& tree, AddKind kind, const QByteArray& macroText,
                      const QByteArray& emulatorColors);

// --- the record stream of whole subtrees (the tree's clipboard and drag data) ---
// The selected nodes that have no selected ancestor, each standing for its subtree.
QList<NodeId> selectedSubtreeTops(const ConnectionTree& tree);
// The subtrees of `tops` as one stream: each node is its child count and its record.
QByteArray saveSubtrees(const ConnectionTree& tree, const QList<NodeId>& tops);
// Inserts the stream's subtrees under `parent` from `row` on (-1 appends). Returns the
// new top nodes; nothing is inserted from a stream that does not read to its end.
QList<NodeId> loadSubtrees(ConnectionTree& tree, const QByteArray& stream, NodeId parent, int row);

// --- renaming ---
struct RenamePlan {
    enum class Kind {
        Refused,          // `message` is shown (warning, OK), nothing changes
        AskConversion,    // `message` is the question (warning, Yes/No); Yes converts
        ConvertSeparator, // becomes a separator line without a question
        Rename            // takes `name`
    };
    Kind kind = Kind::Refused;
    QByteArray message;
    QByteArray name; // the final name: trimmed and unescaped
};
// What entering `text` as the name of `node` does. `skipChecks` (while pasting or
// duplicating, or while the tree is busy) skips the name checks and the conversion
// question.
RenamePlan planRename(const ConnectionTree& tree, NodeId node, const QByteArray& text,
                      bool skipChecks);
// Carries out a Rename or ConvertSeparator plan; a separator line renamed into a
// connection loses its texts, schedule and Log session and gets the default colours.
void applyRename(ConnectionTree& tree, NodeId node, const RenamePlan& plan,
                 const QByteArray& emulatorColors);
// The name check: empty optional when `name` may be the node's name, else the message.
std::optional<QByteArray> CheckConnectionName(const ConnectionTree& tree, const QByteArray& name,
                                              NodeId node);

// --- deleting ---
struct DeletionQuestion {
    bool needed = false; // false: delete without asking
    bool warning = true; // warning, else confirmation
    QByteArray text;
};
// ConfirmDeletion's question for the selection; nullopt when nothing is selected.
std::optional<DeletionQuestion> deletionQuestionFor(const ConnectionTree& tree);
// The question when the current node's edits are pending.
QByteArray discardEditsQuestion(const QByteArray& nodeName);
// Deletes the selected nodes (never RootNode) with their subtrees; the focused node's
// parent becomes the focused and only selected node, and is returned.
NodeId deleteSelectedNodes(ConnectionTree& tree);

// --- moving ---
bool canMoveUp(const ConnectionTree& tree, NodeId node);
bool canMoveDown(const ConnectionTree& tree, NodeId node);
bool moveUp(ConnectionTree& tree, NodeId node);
bool moveDown(ConnectionTree& tree, NodeId node);

// --- drag and drop ---
enum class DropPosition { Above, Onto, Below, Nowhere };
enum class AttachMode { None, Before, LastChild, After };
// Whether the dragged `sources` may land at `target`: never without a target, onto
// CurrentNode, its parent or any descendant of it, inside any dragged node's subtree,
// or onto a separator line.
bool dropAllowed(const ConnectionTree& tree, NodeId target, DropPosition position,
                 NodeId currentNode, const QList<NodeId>& sources);
AttachMode dropAttachMode(DropPosition position, bool targetIsSeparator, bool fromOtherTree);
// Moves (or copies) the subtrees to the target as `mode` says, then renames duplicate
// siblings under the new parent, expands it and recomputes the levels. Returns the
// nodes at their new places (the copies when copying); empty when refused.
QList<NodeId> dropNodes(ConnectionTree& tree, const QList<NodeId>& sources, NodeId target,
                        AttachMode mode, bool copy);

// --- cut, copy and paste ---
// Removes every old mark, marks the selected nodes and their descendants.
void markSelectionForClipboard(ConnectionTree& tree);
// Whether pasting into `target` is refused: a cut node's own subtree cannot take it.
bool pasteRefused(const ConnectionTree& tree, NodeId target, bool cutPending);
// Paste: the clipboard's subtrees become the first children of `target`; for a cut of
// this tree, the marked nodes are moved instead. Duplicate siblings are renamed and
// the levels recomputed. Returns the pasted top nodes, empty when refused.
QList<NodeId> pasteNodes(ConnectionTree& tree, NodeId target, const QByteArray& stream,
                         bool cutPending);

// --- texts ---
// Edit > Copy node path: "\" + the raw names from the top-level connection down,
// joined by "\", in double quotes when it holds a blank.
QByteArray nodePathText(const ConnectionTree& tree, NodeId node);
// The context menu's Copy node path: the escaped branch path, quoted when spaced.
QByteArray branchPathText(const ConnectionTree& tree, NodeId node);

// ShowSelectionState: status panel 0, the pages panel caption and the node whose data
// the pages show (NoNode for none).
struct SelectionState {
    QByteArray panelText;
    QByteArray caption;
    NodeId shownNode = kNoNode;
    bool operator==(const SelectionState&) const = default;
};
SelectionState computeSelectionState(const ConnectionTree& tree);

// --- collapsing and the focus guard ---
// Whether collapsing `node` needs the apply question first (the subtree holds
// CurrentNode and edits are pending). RootNode never collapses.
bool collapseAllowedWithoutQuestion(const ConnectionTree& tree, NodeId node, NodeId currentNode,
                                    bool editsPending);
// After a collapse: the descendants are deselected, the node focused, and selected
// when nothing else is.
void afterCollapse(ConnectionTree& tree, NodeId node);
// "Do you want to apply the changes made to  '<name>' ?"
QByteArray applyQuestion(const QByteArray& nodeName);

// The messages of the tree.
inline constexpr char kEmptyNameMessage[] = "Connection name cannot be empty.";
inline constexpr char kAmpersandMessage[] = "Connection name cannot contain '&' character.";
inline constexpr char kNotUniqueMessage[] =
    "Connection name has to be unique among its sibling connections.";

} // namespace organizer
