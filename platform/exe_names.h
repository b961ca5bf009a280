#pragma once
// The suite names its programs the Windows way ("wayfold.exe", "ZYView.exe"); on this
// system the executables have no extension. One rule compares such names everywhere.
#include <QString>

namespace platform {

// Base name without directory and without one trailing ".exe" (any case).
QString executableStem(const QString& nameOrPath);

// True when both name the same executable: base names compared without regard to
// case, with an optional ".exe" on either side.
bool sameExecutableName(const QString& a, const QString& b);

// Path of the sibling executable `name` (given as "wayfoldc.exe" or "Wayfoldc") in
// `folder`: the file whose stem matches without regard to case, preferring one without
// extension (a native build) over one with ".exe". Empty when there is none.
QString findExecutable(const QString& folder, const QString& name);

} // namespace platform
