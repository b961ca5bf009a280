#include "organizer/config/command_table.h"

#include "organizer/config/command_icons.h"

#include <QAction>

namespace config {

void CommandTable::add(organizer::Command command, QAction* action) {
    actions_[static_cast<std::size_t>(command)] = action;
    // Every registered command shows its picture in the menu, the toolbar and the context
    // menu alike.
    if (action && action->icon().isNull())
        action->setIcon(commandIcon(command));
}

QAction* CommandTable::action(organizer::Command command) const {
    return actions_[static_cast<std::size_t>(command)];
}

void CommandTable::setEnabled(organizer::Command command, bool enabled) const {
    QAction* item = action(command);
    if (item && item->isEnabled() != enabled)
        item->setEnabled(enabled);
}

} // namespace config
