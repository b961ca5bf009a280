#pragma once
// How the editor starts: "-uninstall" as the exact first argument removes the editor's
// part of the macro-file association and its settings and ends without a window;
// anything else opens the main window (a first argument naming a file opens it).
#include <QStringList>

namespace zysedit {

// The uninstall work; returns the exit code.
int uninstall();

// The windows and their message loop; returns the exit code.
int runEditor(const QStringList& arguments);

} // namespace zysedit
