#pragma once
// The command update of the configuration utility's main window as a pure function:
// from a snapshot of the window's state to the enabled state, visibility and hint of
// every button, menu row and context-menu row. The window takes the snapshot, applies
// the result and touches a control only where its state changed.
#include "organizer/core/tree/connection_tree.h"
#include "organizer/core/tree/window_commands.h"

#include <QByteArray>

#include <array>

namespace organizer {

// Which control has the keyboard focus.
enum class FocusControl {
    Tree,
    MacroEditor,
    PopupEditor,
    MinuteEdit,
    HourEdit,
    DayOfMonthEdit,
    MonthEdit,
    DayOfWeekEdit,
    NameEditor,
    OptionBox,
    Other
};
// FocusedArea: 0 tree, 1 macro editor, 2 pop-up editor, 6-10 the schedule edits, 11 the
// tree's name editor, 12 a node option box, -1 anything else.
int focusedAreaOf(FocusControl control);

struct WindowSnapshot {
    const ConnectionTree* tree = nullptr; // required
    int area = -1;                        // FocusedArea
    bool fileModified = false;            // the title's "*"
    bool editsPending = false;            // status panel 2
    bool treePanelVisible = true;
    bool pagesVisible = true; // PG shown
    int activePage = 0;       // 0 Macro, 1 Popup, 2 Colors, 3 Schedule
    bool macroTextBlank = true;
    bool popupTextBlank = true;
    bool snippetChecked = false;
    bool orphanChecked = false;
    bool emulatorPathValid = false; // the configured emulator exists and is "zyview.exe"
    bool searchTextExists = false;
    bool renameInProgress = false;
    // The focused text control (editor, schedule edit or name editor).
    bool controlCanUndo = false;
    bool controlHasSelection = false;
    bool controlTextEmpty = true;
    bool controlTextWhollySelected = false;
    // The clipboard.
    bool clipboardHasTreeData = false;
    bool clipboardHasText = false;
    // Toggle buttons (their hints follow them).
    bool wordWrapChecked = false;
    bool specialCharsChecked = false;
    // Colors page.
    bool parentColorsDiffer = false;
    bool backgroundChecked = false;
    bool samplesAllSame = true;
};

struct CommandState {
    bool enabled = false;
    bool visible = true;
    QByteArray hint; // empty: leave the hint as it is
    bool operator==(const CommandState&) const = default;
};
using CommandStates = std::array<CommandState, kCommandCount>;

inline CommandState& stateOf(CommandStates& states, Command command) {
    return states[static_cast<std::size_t>(command)];
}
inline const CommandState& stateOf(const CommandStates& states, Command command) {
    return states[static_cast<std::size_t>(command)];
}

// The buttons and the main menus' rows.
CommandStates computeCommandStates(const WindowSnapshot& snapshot);
// The context menu's rows: as the buttons, with the tree rows shown only while the
// tree has the focus.
CommandStates computeContextMenuStates(const WindowSnapshot& snapshot);
// Select All by area.
bool CanSelectAll(const WindowSnapshot& snapshot);

// Whether a configured emulator path names the emulator: lower-cased, its first
// "zyview.exe" lies at its end (the file's existence is the caller's check).
bool emulatorPathNamesEmulator(const QByteArray& path);

// --- status bar ---
QByteArray caretPositionText(int line, int column); // "Ln. 3, Col. 7" (1-based values)
QByteArray insertModeText(bool insertMode);         // "INS" / "OVR"
// Panels 4-6: "NUM", "CAPS", "SCROLL" when on, else empty.
struct LockKeyTexts {
    QByteArray num, caps, scroll;
};
LockKeyTexts lockKeyPanelTexts(bool numLock, bool capsLock, bool scrollLock);

// The splitter: the tree panel's new width after a drag by `offset`, held within
// 0 .. client width - splitter width.
int clampTreePanelWidth(int width, int offset, int clientWidth, int splitterWidth);

} // namespace organizer
