#pragma once
// The main window's actions by command: each unit that creates an action registers it
// here, and whoever needs it (menus that copy button states, the command update, tests)
// asks by command rather than by the action's object name.
#include "organizer/core/tree/window_commands.h"

#include <QPointer>

#include <array>

class QAction;

namespace config {

class CommandTable {
public:
    // Registers `action` (not owned) for `command`, replacing an earlier one, and gives it
    // the command's picture when it has none.
    void add(organizer::Command command, QAction* action);
    // The action of `command`; nullptr while none is registered.
    QAction* action(organizer::Command command) const;
    // Sets the action's enabled state when it differs (no flicker from repeated updates).
    void setEnabled(organizer::Command command, bool enabled) const;

private:
    std::array<QPointer<QAction>, organizer::kCommandCount> actions_{};
};

} // namespace config
