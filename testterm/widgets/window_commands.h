#pragma once
// The main window's commands: its global pop-up menu (opened on the tab strip) and its ten
// keys, Ctrl+F1..Ctrl+F7 choosing a page and F1..F3 pressing a Send button of the current
// page.
#include <QKeySequence>

#include <array>

class QAction;
class QMenu;
class QWidget;

namespace kestrum {

struct WindowCommands {
    QMenu* menu = nullptr; // "GlobalPopupMenu"
    QAction* clearAllWindows = nullptr;
    QAction* setDefaultSettings = nullptr;
    QAction* properties = nullptr;
    // The ten keys' actions, in the order above, added to the window.
    std::array<QAction*, 10> keys{};
};

// Makes the menu and the key actions of `window`.
WindowCommands makeWindowCommands(QWidget* window);

// What a command key does: the page it chooses, or the Send key (1-3) it is.
struct KeyCommand {
    int page = -1;
    int sendKey = 0;
};
KeyCommand keyCommand(const QKeySequence& key);

} // namespace kestrum
