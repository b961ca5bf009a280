/*
 * Carries out the tray launcher's commands, choosing what to start or which desktop action to call
 * from the current settings. The settings are held by reference, so a changed path or double-click
 * choice counts from the next call on. findCygwin fills cygwinBin_, which cygWinClick later adds
 * to the search path, so the lookup has to come before the shell start. dblClick only dispatches:
 * to the methods here, to the runner or to the desktop service.
 */
#include "organizer/launcher/actions/launcher_actions.h"

#include "organizer/core/common/instances.h"
#include "organizer/core/common/messages.h"
#include "organizer/core/common/service_routines.h"
#include "organizer/core/run/emulator.h"
#include "organizer/launcher/actions/launcher_runner.h"
#include "organizer/launcher/launcher_settings.h"
#include "organizer/launcher/tray/tray_menu_model.h"
#include "organizer/shared-ui/user_messages.h"
#include "platform/desktop_actions.h"
#include "platform/exe_names.h"
#include "platform/folders.h"
#include "platform/process_environment.h"
#include "platform/widgets/message_box.h"

#include <QFileInfo>

namespace launcher {

const char* const kConfigUtilityMissingText = "ERROR: File Wayfoldc.exe not found.";

LauncherActions::LauncherActions(const LauncherServices& services, const LauncherSettings& settings,
                                 LauncherRunner& runner)
    : services_(services), settings_(settings), runner_(runner) {}

void LauncherActions::configure() {
    // Without an isRunning callback the utility counts as not running and is started; without a
    // messages service a running one is left as it is.
    if (services_.isRunning &&
        services_.isRunning(QString::fromLatin1(organizer::kConfigUtilityExe))) {
        if (services_.messages)
            services_.messages->broadcast(organizer::Message::Config, organizer::ConfigComeToFront);
    } else {
        const QStringList args =
            settings_.CurrentWFXFile.isEmpty()
                ? QStringList{QStringLiteral("-open"), QStringLiteral("-new_file")}
                : QStringList{QStringLiteral("-open"),
                              organizer::nativePath(settings_.CurrentWFXFile)};
        const QString utility =
            platform::findExecutable(services_.programFolder, QStringLiteral("Wayfoldc.exe"));
        if (!utility.isEmpty())
            startAndTell(services_, utility, args);
        else if (utility.isEmpty())
            organizer::showMessage(nullptr, platform::BoxKind::Error, kConfigUtilityMissingText);
    }
    platform::trimWorkingSet();
}

void LauncherActions::zentyrClick() {
    // When the path names no existing file, nothing is started and no message appears.
    if (organizer::isExistingFile(settings_.Path2Zentyr))
        startAndTell(services_, organizer::nativePath(settings_.Path2Zentyr), {});
    platform::trimWorkingSet();
}

bool LauncherActions::findCygwin() {
    // Emptied first, so that a failed search leaves no folder from an earlier one: empty is the
    // "not found" state that the return value tests.
    cygwinBin_.clear();
    const QByteArray dir = organizer::EmulatorDir(settings_.Path2Zentyr);
    if (!dir.isEmpty() &&
        platform::fileExistsNoCase(organizer::nativePath(dir),
                                   QString::fromLatin1(organizer::kShellCompanionExeName)))
        cygwinBin_ = organizer::cygwinBinFolder(settings_.Path2Zentyr);
    return !cygwinBin_.isEmpty();
}

void LauncherActions::cygWinClick() {
    platform::appendToSearchPath(cygwinBin_); // started programs inherit it
    const QString shell = platform::findFileNoCase(
        organizer::nativePath(organizer::EmulatorDir(settings_.Path2Zentyr)),
        QString::fromLatin1(organizer::kShellCompanionExeName));
    // The shell is looked up afresh because findCygwin keeps only the bin folder; an empty result
    // is not a file and starts nothing.
    if (QFileInfo(shell).isFile())
        startAndTell(services_, shell, {});
    platform::trimWorkingSet();
}

void LauncherActions::dblClick(const QByteArray& lastRunItemName) {
    switch (settings_.dblClickAction) {
    case dcaStartZentyr:
        zentyrClick();
        break;
    case dcaRepeatLast:
        if (!lastRunItemName.isEmpty()) {
            // A negative slot means that no item has this name. The upper bound is checked by
            // RunConnectionMacro itself, whose outcome is not used here.
            const int slot = slotOfItemName(QString::fromLatin1(lastRunItemName));
            if (slot >= 0)
                runner_.RunConnectionMacro(slot, !settings_.NoPopups);
        }
        break;
    case dcaShowDesktop:
        if (services_.desktop)
            services_.desktop->showDesktop();
        break;
    case dcaScreenSaver:
        if (services_.desktop)
            services_.desktop->startScreenSaver();
        break;
    case dcaLockScreen:
        if (services_.desktop)
            services_.desktop->lockScreen();
        break;
    case dcaStartCygwin:
        cygWinClick();
        break;
    // Any value without a case of its own opens the configuration utility.
    default:
        configure();
        break;
    }
}

} // namespace launcher
