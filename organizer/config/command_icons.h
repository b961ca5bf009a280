#pragma once
// The pictures of the main window's commands: the freedesktop name of each command's
// picture (the desktop's theme draws it; the suite bundles one for every name), shared by
// its menu row, its toolbar button and its context-menu row.
#include "organizer/core/tree/window_commands.h"

#include <QIcon>
#include <QString>

namespace config {

// The picture's name; empty for a command without a picture (the sub-menus, the tree
// panel's radio items).
QString commandIconName(organizer::Command command);
// The picture itself; a null icon for a command without one.
QIcon commandIcon(organizer::Command command);

} // namespace config
