#pragma once
// The process's own resources: its memory after an action and the program search path
// that programs it starts inherit.
#include <QByteArray>

namespace platform {

// Gives freed heap pages back to the system: the launcher's working-set trim after an
// action.
void trimWorkingSet();

// The program search path (PATH) of this process.
QByteArray searchPath();
// Appends `folder` to PATH unless PATH already contains it (letter case ignored);
// programs started afterwards inherit it. True when PATH was changed.
bool appendToSearchPath(const QByteArray& folder);

} // namespace platform
