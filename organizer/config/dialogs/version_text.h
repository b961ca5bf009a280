#pragma once
// The version and build lines that the splash window and the about box show.
#include "organizer/core/common/service_routines.h"

#include <QString>

namespace config {

// "Version " + major + "." + minor, then "  (Release " + release + ")", or "  (Beta)" for
// release 0.
QString VersionText(const organizer::FileVersion& version);
// "Build: " + a compiler date text ("Mmm dd yyyy") as "dd-Mmm-yyyy".
QString buildText(const char* compilerDate = __DATE__);
// The version of the running program's own executable.
organizer::FileVersion ownVersion();

} // namespace config
