/*
 * Answers whether the main window may close and, when it may not, sees to it that the launcher is
 * running. CanCloseFile() decides; on a refusal the launcher is looked up, started if absent, and
 * the window stays open whatever came of the start.
 */
#include "organizer/config/frame/close_questions.h"

#include "organizer/config/file/file_commands.h"
#include "organizer/config/main_form.h"
#include "organizer/core/common/instances.h"
#include "organizer/core/common/service_routines.h"
#include "platform/exe_names.h"
#include "platform/folders.h"
#include "platform/process_starter.h"
#include "platform/widgets/message_box.h"

namespace config {

namespace {

// A launcherRunning hook in the services replaces the process lookup; without one, only a process
// of the current user with exactly the launcher's name counts.
bool launcherRuns(const MainFormServices& services) {
    if (services.launcherRunning)
        return services.launcherRunning();
    return organizer::IsProcessRunning(QString::fromLatin1(organizer::kLauncherExe),
                                       organizer::CurrentUserName(), organizer::NameTest::Equal,
                                       organizer::OwnerTest::SameUser);
}

void startLauncher(TMainForm& form) {
    const MainFormServices& services = form.services();
    if (services.startLauncher) {
        services.startLauncher();
        return;
    }
    const QString launcher = platform::findExecutable(platform::programFolder(),
                                                      QString::fromLatin1(organizer::kLauncherExe));
    // With no launcher found this ends without a message; only a start that fails is reported.
    if (launcher.isEmpty())
        return;
    const platform::StartResult started = platform::startProgram(launcher, {});
    if (!started.ok())
        platform::messageBox(&form, started.error(), QStringLiteral("Wayfold"),
                             platform::BoxKind::Error);
}

} // namespace

bool askCloseQuestions(TMainForm& form) {
    if (form.fileCommands().CanCloseFile())
        return true;
    // The utility stays: it needs the launcher beside it.
    if (!launcherRuns(form.services()))
        startLauncher(form);
    return false;
}

} // namespace config
