#pragma once
// The node pages' behaviour over their units: loading the focused node into the macro
// editor, the Popup, Colors and Schedule pages and the option boxes; tracking the
// user's edits (the node-level "Modified" state); and applying them to the node.
#include "organizer/core/schedule/schedule.h"
#include "organizer/core/tree/connection_tree.h"
#include "organizer/core/tree/node_rules.h"

#include <QObject>

#include <functional>

class QTabWidget;
class QsciScintilla;
namespace zymacro {
class TSynZYMacroSyn;
} // namespace zymacro

namespace organizer {
class TreeWindowSeams;
}

namespace config {

class ColorsPage;
class OptionBoxes;
class PopupPage;
class SchedulePage;

// The window the pages live in.
struct NodePagesWiring {
    organizer::ConnectionTree* tree = nullptr;
    organizer::TreeWindowSeams* window = nullptr; // node modified, status panel 0, ...
    // Shows the selection state (status panel 0, the pages panel caption, the pages'
    // visibility) and returns the node the pages show: the one selected connection
    // node, else NoNode.
    std::function<organizer::NodeId()> showSelectionState;
    std::function<bool()> treeBusy;
    std::function<bool()> editsPending;
    std::function<bool()> insertMode;
};

class NodePages : public QObject {
    Q_OBJECT
public:
    NodePages(QTabWidget* pages, QsciScintilla* macroEditor, zymacro::TSynZYMacroSyn* highlighter,
              PopupPage* popup, ColorsPage* colors, SchedulePage* schedule, OptionBoxes* options,
              NodePagesWiring wiring, QObject* parent = nullptr);

    // Loads the shown node into the pages unless the tree is busy or edits are pending.
    void ShowFocusedNode();
    // Stores the pages into the node they show (BtnApplyClick).
    void applyEdits();
    // The schedule check of an apply: its results go back into the edits.
    void showCheckedSchedule(const organizer::ScheduleCheck& check);
    // The macro editor's colours and highlighter for the shown node.
    void ApplyEditorColors();
    // Actions > Show popup.
    void showPopup();
    // The active page changed (PGChange).
    void PGChange();
    // The option boxes re-evaluated from the macro editor's text (after a template or an
    // imported macro changed it).
    void reevaluateBoxes();
    // Marks the node modified and asks for a command update.
    void markModified();

    organizer::NodeId shownNode() const { return shown_; }

private:
    organizer::NodePages collect() const;
    void macroChanged();
    void popupChanged();

    QTabWidget* pages_;
    QsciScintilla* memo1_;
    zymacro::TSynZYMacroSyn* highlighter_;
    PopupPage* popup_;
    ColorsPage* colors_;
    SchedulePage* schedule_;
    OptionBoxes* options_;
    NodePagesWiring wiring_;
    organizer::NodeId shown_ = organizer::kNoNode;
    bool loading_ = false; // the pages are being filled, not edited
};

} // namespace config
