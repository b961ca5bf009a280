#pragma once
// The launcher's program block: installation check, instance semaphore, the start-up
// plan for the command line, and then the main form until it closes.
#include <QStringList>

namespace launcher {

// Runs the launcher in the running QApplication; returns the exit code.
int runLauncher(const QStringList& args);

} // namespace launcher
