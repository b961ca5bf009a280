#include "organizer/launcher/launcher_runner.h"

#include "organizer/core/colors.h"
#include "organizer/core/emulator.h"
#include "organizer/core/ini_file.h"
#include "organizer/core/macro_compose.h"
#include "organizer/core/messages.h"
#include "organizer/core/service_routines.h"
#include "platform/message_box.h"

#include <QFileInfo>

namespace launcher {

using platform::BoxButtons;
using platform::BoxKind;
using platform::BoxResult;

const char* const LauncherEmulatorMissingMessage =
    "ZYVIEW.EXE not found.\rPath to Zentyr is not set in Configuration utility under Updates "
    "page of \"Settings\" window.";

LauncherRunner::LauncherRunner(const VTDataArray& nodes, const LauncherSettings& settings)
    : nodes_(nodes), settings_(settings) {}

void LauncherRunner::DeleteTempRunFiles() {
    core::DataFolderOptions folders;
    folders.showErrors = false;
    const QByteArray temp = core::DataFolder(core::TempFolderName, folders);
    if (!temp.isEmpty())
        core::DeleteRunFiles(temp, core::LauncherRunFiles());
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
    const QByteArray& program = settings_.Path2Zentyr;
    if (program.isEmpty() || !QFileInfo(organizer::nativePath(program)).isFile()) {
        organizer::showMessage(messageParent, BoxKind::Error, LauncherEmulatorMissingMessage);
        return RunOutcome::Failed;
    }
    core::DataFolderOptions folders;
    folders.parent = messageParent;
    const QByteArray logs = core::DataFolder(core::LogsFolderName, folders);
    if (logs.isEmpty())
        return RunOutcome::Failed;
    const QByteArray temp = core::DataFolder(core::TempFolderName, folders);
    if (temp.isEmpty())
        return RunOutcome::Failed;

    const int n = counter_.take();
    StoreRunCounter(counter_.value());
    const QByteArray macroPath = temp + core::RunMacroFileName(core::LauncherRunFiles(), n);
    const QByteArray iniPath = temp + core::RunIniFileName(core::LauncherRunFiles(), n);

    core::MacroContext context = core::SystemMacroContext();
    context.varName = settings_.VarName;
    context.varEmail = settings_.VarEmail;
    context.varPhone = settings_.VarPhone;
    context.varMobile = settings_.VarMobile;
    context.varPager = settings_.VarPager;
    context.logsFolder = logs;
    context.emulatorDir = core::EmulatorDir(program);
    context.windowsDir = core::EmulatorWindowsDir(program);
    context.connectionFile = connectionFile;
    context.emulatorPath = [program](const QString& path) {
        return core::PathForEmulator(program, organizer::organizerPath(path));
    };
    const core::MacroComposition macro = core::ComposeLauncherMacro(nodes_, slot, context);
    const bool logging = macro.logIt || node.hasFlag(organizer::nfLogSession);

    QString error;
    const auto fileError = [&] {
        organizer::showMessage(messageParent, BoxKind::Error, organizer::organizerPath(error));
        return RunOutcome::Failed;
    };
    if (!core::WriteTextFile(organizer::nativePath(macroPath), macro.text, true, &error))
        return fileError();
    core::IniText ini;
    if (!core::ReadIniFile(organizer::nativePath(core::EmulatorIniPath(program)), ini, &error))
        return fileError();
    if (!settings_.NoColors) {
        core::ColorTable table{};
        if (core::ParseColorSet(node.Colors, table))
            core::ApplyColorsToIni(table, ini, "On");
    }
    core::SetIniValue(ini, "BGEnable", "off");
    if (settings_.UseAsZYFont)
        core::SetIniValue(
            ini, "VTFont",
            core::VTFontValue(settings_.emulatorFont, organizer::ScreenPixelsPerInch()));
    if (!core::WriteTextFile(organizer::nativePath(iniPath), ini.toBytes(), true, &error))
        return fileError();

    QByteArray logPath;
    if (logging)
        logPath = core::PathForEmulator(program, macro.logFilePath);
    const QByteArray parameters =
        core::EmulatorParameters(core::PathForEmulator(program, iniPath),
                                 core::PathForEmulator(program, macroPath), logPath);
    if (!core::StartWithParameters(program, parameters, &error)) {
        organizer::showMessage(messageParent, BoxKind::Error,
                               "Wayfold failed to start \"" + program + "\".\r\r" +
                                   organizer::organizerPath(error));
        return RunOutcome::Failed;
    }
    if (onStarted)
        onStarted(slot, parameters);
    return RunOutcome::Started;
}

} // namespace launcher
