/*
 * Runs a start-up sequence in which each step can end the program: installation check, launcher
 * check, then the per-user semaphore. An empty check function in ProgramServices falls back to the
 * default one, while bus must be set because it is dereferenced at once. The message object is
 * made first, as both the installation check and the hand-over use it.
 */
#include "organizer/config/program_block.h"

#include "organizer/core/common/installation_check.h"
#include "organizer/core/common/instances.h"
#include "organizer/shared-ui/installation_questions.h"
#include "organizer/shared-ui/user_messages.h"

namespace config {

bool hasLauncherArguments(const QStringList& arguments) {
    return arguments.size() >= 2 && arguments.first() == QLatin1String("-open");
}

ProgramResult runProgramBlock(const QStringList& arguments, const ProgramServices& services) {
    using organizer::Message;
    const QString user =
        services.userName.isEmpty() ? organizer::CurrentUserName() : services.userName;
    // Registers the utility's names before anything can be broadcast.
    organizer::OrganizerMessages messages(*services.bus, organizer::Program::ConfigUtility, user);

    const bool installed =
        services.checkInstallation
            ? services.checkInstallation(messages)
            : organizer::CheckInstallation(
                  organizer::InstallationVariant::ConfigUtility,
                  {QString(), user, &messages, {}, {}, organizer::askInstallationQuestion});
    if (!installed)
        return {StartOutcome::InstallationIncomplete, 1};

    const auto launcherRuns = [&] {
        if (services.launcherRunning)
            return services.launcherRunning(user);
        return organizer::IsProcessRunning(QString::fromLatin1(organizer::kLauncherExe), user,
                                           organizer::NameTest::Equal,
                                           organizer::OwnerTest::SameUser);
    };
    // Without the right arguments the launcher is not looked for at all, as || stops at the first
    // true test.
    if (!hasLauncherArguments(arguments) || !launcherRuns()) {
        organizer::showMessage(nullptr, platform::BoxKind::Error,
                               organizer::standaloneErrorText(QStringLiteral("Wayfoldc.exe")));
        return {StartOutcome::Standalone, 1};
    }

    std::unique_ptr<platform::SemaphoreHandle> held;
    // The user name is part of the semaphore's name, so different users can each run one utility.
    if (!organizer::CreateInstanceSemaphore(
            user + QString::fromLatin1(organizer::kConfigUtilitySemaphore), held)) {
        messages.broadcast(Message::Config, organizer::ConfigComeToFront);
        return {StartOutcome::HandedOver, 0};
    }
    const int code = services.runFirstInstance ? services.runFirstInstance(messages) : 0;
    // Held until the windows are done, so a start during that time is handed over; releasing it
    // lets the next one run.
    held.reset();
    return {StartOutcome::Ran, code};
}

} // namespace config
