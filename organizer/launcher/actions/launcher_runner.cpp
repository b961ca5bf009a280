/*
 * Turns one record of the connection list into a running emulator. RunConnectionMacro settles what
 * can stop the run early (slot, pop-up text, emulator path), then gives prepareRun the options and
 * a callback that composes the macro, and starts the prepared result. The run counter lives as
 * long as the runner and is stored after a run that used a number.
 */
#include "organizer/launcher/actions/launcher_runner.h"

#include "organizer/core/common/service_routines.h"
#include "organizer/core/macro/macro_compose.h"
#include "organizer/core/run/run_preparation.h"
#include "organizer/shared-ui/box_questions.h"
#include "organizer/shared-ui/user_messages.h"
#include "platform/widgets/message_box.h"

namespace launcher {

using platform::BoxButtons;
using platform::BoxKind;
using platform::BoxResult;

const char* const kLauncherEmulatorMissingMessage =
    "ZYVIEW.EXE not found.\rPath to Zentyr is not set in Configuration utility under Updates "
    "page of \"Settings\" window.";

LauncherRunner::LauncherRunner(const VTDataArray& nodes, const LauncherSettings& settings)
    : nodes_(nodes), settings_(settings) {}

void LauncherRunner::DeleteTempRunFiles() {
    const QByteArray temp = organizer::DataFolder(organizer::kTempFolderName);
    // An empty name means there is no folder to clean, so nothing is deleted.
    if (!temp.isEmpty())
        organizer::DeleteRunFiles(temp, organizer::launcherRunFiles());
}

RunOutcome LauncherRunner::RunConnectionMacro(int slot, bool ask) {
    if (slot < 0 || slot >= nodes_.size())
        return RunOutcome::Failed;
    const organizer::rVTNodeData& node = nodes_[slot];
    if (ask && !node.PopupText.isEmpty()) {
        if (organizer::showMessage(messageParent, BoxKind::Information,
                                   node.PopupText + "\rPress Ok to continue.",
                                   BoxButtons::OkCancel) != BoxResult::Ok)
            return RunOutcome::Cancelled;
    }
    if (!organizer::isExistingFile(settings_.Path2Zentyr)) {
        organizer::showMessage(messageParent, BoxKind::Error, kLauncherEmulatorMissingMessage);
        return RunOutcome::Failed;
    }
    organizer::RunOptions options;
    options.prefixes = organizer::launcherRunFiles();
    options.path2Zentyr = settings_.Path2Zentyr;
    // The options keep only the address of this local object, so it has to live until
    // startPreparedRun has returned.
    organizer::BoxQuestions boxes(messageParent);
    options.messages = &boxes;
    options.noColors = settings_.NoColors;
    options.colorRule = organizer::RunColorRule::OwnSetOnly;
    options.colorSwitchOn = "On";
    if (settings_.UseAsZYFont)
        options.font = settings_.emulatorFont;

    organizer::RunRequest request;
    request.node = &node;
    request.logSession = node.hasFlag(organizer::nfLogSession);
    // Captures locals by reference, so it may be called only while this method runs. The logs
    // folder is passed in by the caller; the variables are read from the settings at the time of
    // the call.
    request.compose = [&](const QByteArray& logs) {
        organizer::MacroContext context = organizer::systemMacroContext();
        context.varName = settings_.VarName;
        context.varEmail = settings_.VarEmail;
        context.varPhone = settings_.VarPhone;
        context.varMobile = settings_.VarMobile;
        context.varPager = settings_.VarPager;
        context.connectionFile = connectionFile;
        organizer::addRunToContext(context, settings_.Path2Zentyr, logs);
        return organizer::composedMacroOf(organizer::composeLauncherMacro(nodes_, slot, context));
    };
    const organizer::PreparedRun prepared = organizer::prepareRun(options, counter_, request);
    // Tested before `ready`, so a number used by a preparation that then failed is stored too.
    if (prepared.counted)
        StoreRunCounter(counter_.value());
    // No wait for the files: they were just written.
    if (!prepared.ready || !organizer::startPreparedRun(options, prepared))
        return RunOutcome::Failed;
    return RunOutcome::Started;
}

} // namespace launcher
