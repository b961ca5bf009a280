#pragma once
// How the organizer's programs put the installation check's questions to the user: a
// message box with OK and Cancel.
#include "organizer/core/common/installation_check.h"

namespace organizer {

// True when the user answered OK.
bool askInstallationQuestion(const InstallationQuestion& question);

} // namespace organizer
