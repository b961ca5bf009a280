/*
 * Runs one record of the connection list by writing a macro file and a changed copy of the
 * emulator's configuration, then starting the emulator with both. Each step returns on failure, so
 * the emulator starts only after both files are written. One number from the counter names the two
 * files of a run, which keeps them a pair. Nothing here deletes them after a run or a failure;
 * that is left to DeleteTempRunFiles.
 */
#include "organizer/launcher/launcher_runner.h"

#include "organizer/core/colors.h"
#include "organizer/core/emulator.h"
#include "organizer/core/ini_file.h"
#include "organizer/core/macro_compose.h"
#include "organizer/core/service_routines.h"
#include "organizer/core/user_messages.h"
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
    organizer::DataFolderOptions folders;
    // Cleaning up stays quiet when the folder cannot be had, unlike a run, which passes a parent
    // for the messages.
    folders.showErrors = false;
    const QByteArray temp = organizer::DataFolder(organizer::TempFolderName, folders);
    if (!temp.isEmpty())
        organizer::DeleteRunFiles(temp, organizer::LauncherRunFiles());
}

RunOutcome LauncherRunner::RunConnectionMacro(int slot, bool ask) {
    if (slot < 0 || slot >= nodes_.size())
        return RunOutcome::Failed;
    const organizer::rVTNodeData& node = nodes_[slot];
    // Asked before a folder or number is taken, so a cancelled run leaves no trace. Any result
    // other than Ok counts as Cancel.
    if (ask && !node.PopupText.isEmpty()) {
        if (organizer::showMessage(messageParent, BoxKind::Information,
                                   node.PopupText + "\rPress Ok to continue.",
                                   BoxButtons::OkCancel) != BoxResult::Ok)
            return RunOutcome::Cancelled;
    }
    if (!organizer::IsExistingFile(settings_.Path2Zentyr)) {
        organizer::showMessage(messageParent, BoxKind::Error, LauncherEmulatorMissingMessage);
        return RunOutcome::Failed;
    }
    const QByteArray& program = settings_.Path2Zentyr;
    organizer::DataFolderOptions folders;
    folders.parent = messageParent;
    // Needed even for a run without a log, because the macro is composed with this folder in its
    // context.
    const QByteArray logs = organizer::DataFolder(organizer::LogsFolderName, folders);
    if (logs.isEmpty())
        return RunOutcome::Failed;
    const QByteArray temp = organizer::DataFolder(organizer::TempFolderName, folders);
    if (temp.isEmpty())
        return RunOutcome::Failed;

    // Taken only once both folders are there and stored at once, so a failure further down still
    // uses up the number. With n = 5 the files are "~macro5.zys" and "~ZYini5.ini".
    const int n = counter_.take();
    StoreRunCounter(counter_.value());
    // The name is appended directly, which relies on the folder text ending with a separator.
    const QByteArray macroPath =
        temp + organizer::RunMacroFileName(organizer::LauncherRunFiles(), n);
    const QByteArray iniPath = temp + organizer::RunIniFileName(organizer::LauncherRunFiles(), n);

    organizer::MacroContext context = organizer::SystemMacroContext();
    context.varName = settings_.VarName;
    context.varEmail = settings_.VarEmail;
    context.varPhone = settings_.VarPhone;
    context.varMobile = settings_.VarMobile;
    context.varPager = settings_.VarPager;
    context.logsFolder = logs;
    context.emulatorDir = organizer::EmulatorDir(program);
    context.windowsDir = organizer::EmulatorWindowsDir(program);
    context.connectionFile = connectionFile;
    // Captures the program path by value, so the callback does not depend on the local reference.
    context.emulatorPath = [program](const QString& path) {
        return organizer::PathForEmulator(program, organizer::organizerPath(path));
    };
    const organizer::MacroComposition macro =
        organizer::ComposeLauncherMacro(nodes_, slot, context);
    // Either the macro or the record's flag is enough to turn logging on; the log's path comes
    // from the composed macro in both cases.
    const bool logging = macro.logIt || node.hasFlag(organizer::nfLogSession);

    QString error;
    // Reads `error` by reference when called, so it shows the text of the call that has just
    // failed. It returns Failed, which lets each caller report and leave in one statement.
    const auto fileError = [&] {
        organizer::showMessage(messageParent, BoxKind::Error, organizer::organizerPath(error));
        return RunOutcome::Failed;
    };
    if (!organizer::WriteTextFile(organizer::nativePath(macroPath), macro.text, true, &error))
        return fileError();
    // The emulator's own configuration is read and changed in memory only; the result goes to this
    // run's copy in the temporary folder.
    organizer::IniText ini;
    if (!organizer::ReadIniFile(organizer::nativePath(organizer::EmulatorIniPath(program)), ini,
                                &error))
        return fileError();
    if (!settings_.NoColors) {
        organizer::ColorTable table{};
        // A colour text that cannot be parsed is passed over without a message, and the copy keeps
        // the colours it was read with.
        if (organizer::ParseColorSet(node.Colors, table))
            organizer::ApplyColorsToIni(table, ini, "On");
    }
    // Set outside the colour condition, so it also applies with NoColors.
    organizer::SetIniValue(ini, "BGEnable", "off");
    if (settings_.UseAsZYFont)
        organizer::SetIniValue(
            ini, "VTFont",
            organizer::VTFontValue(settings_.emulatorFont, organizer::ScreenPixelsPerInch()));
    if (!organizer::WriteTextFile(organizer::nativePath(iniPath), ini.toBytes(), true, &error))
        return fileError();

    // Stays empty when the run is not logged.
    QByteArray logPath;
    if (logging)
        logPath = organizer::PathForEmulator(program, macro.logFilePath);
    // All paths go through PathForEmulator with the same program, since the form they need depends
    // on the emulator being started.
    const QByteArray parameters =
        organizer::EmulatorParameters(organizer::PathForEmulator(program, iniPath),
                                      organizer::PathForEmulator(program, macroPath), logPath);
    if (!organizer::StartWithParameters(program, parameters, &error)) {
        organizer::showMessage(messageParent, BoxKind::Error,
                               "Wayfold failed to start \"" + program + "\".\r\r" +
                                   organizer::organizerPath(error));
        return RunOutcome::Failed;
    }
    // Called only after a successful start, with the very parameters used for it; an unset
    // callback is skipped.
    if (onStarted)
        onStarted(slot, parameters);
    return RunOutcome::Started;
}

} // namespace launcher
