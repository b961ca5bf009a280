/*
 * Runs a program through the starter the caller supplies and turns a failed start into an error
 * box; a successful start says nothing.
 */
#include "organizer/launcher/launcher_services.h"

#include "organizer/core/common/service_routines.h"
#include "organizer/shared-ui/user_messages.h"

namespace launcher {

void startAndTell(const LauncherServices& services, const QString& program,
                  const QStringList& arguments) {
    // Calling an empty std::function would throw, so services without a starter make this a silent
    // no-op.
    if (!services.startProgram)
        return;
    const platform::StartResult started = services.startProgram(program, arguments);
    if (!started)
        organizer::showMessage(nullptr, platform::BoxKind::Error,
                               "Wayfold failed to start \"" + organizer::organizerPath(program) +
                                   "\".\r\r" + organizer::organizerPath(started.error()));
}

} // namespace launcher
