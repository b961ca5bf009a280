#pragma once
// The main window's commands: its global pop-up menu (opened on the tab strip) and its ten
// keys, Ctrl+F1..Ctrl+F7 choosing a page and F1..F3 pressing a Send button of the current
// page.
#include <QKeySequence>

#include <functional>

class QMenu;
class QPoint;
class QWidget;

namespace kestrum {

// What the commands do; each may be empty.
struct WindowCommandHandlers {
    std::function<void()> clearAllWindows;    // "ClearAllWindowsItem"
    std::function<void()> setDefaultSettings; // "SetDefaultSettingsItem"
    std::function<void()> properties;         // "PropertiesItem"
    std::function<void(int page)> choosePage; // Ctrl+F1..Ctrl+F7
    std::function<void(int key)> sendKey;     // F1..F3 as 1-3
};

class WindowCommands {
public:
    // Makes the menu ("GlobalPopupMenu") and the key actions of `window`, which owns them.
    WindowCommands(QWidget* window, WindowCommandHandlers handlers);
    WindowCommands(const WindowCommands&) = delete;
    WindowCommands& operator=(const WindowCommands&) = delete;

    // Opens the global menu at `globalPos`.
    void popup(const QPoint& globalPos) const;

private:
    QMenu* m_menu = nullptr;
    WindowCommandHandlers m_handlers;
};

// What a command key does: the page it chooses, or the Send key (1-3) it is.
struct KeyCommand {
    int page = -1;
    int sendKey = 0;
};
KeyCommand keyCommand(const QKeySequence& key);

} // namespace kestrum
