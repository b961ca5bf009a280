/*
 * Turns a run request into files on disk and a parameter text, then starts the emulator with it.
 * prepareRun works in a fixed order: folders, slot number, macro, patched ini copy, log path,
 * parameters. A failure on the way returns the run with ready still false, while an export ends
 * after the macro is written. startPreparedRun is a separate step that uses only the parameters of
 * the prepared run.
 */
#include "organizer/core/run/run_preparation.h"

#include "organizer/core/common/service_routines.h"
#include "organizer/core/common/user_questions.h"
#include "organizer/core/macro/macro_compose.h"
#include "organizer/core/run/colors.h"
#include "organizer/core/run/emulator.h"
#include "organizer/core/tree/node_data.h"

#include <QDateTime>

#include <cmath>

namespace organizer {

QByteArray vtFontValue(const EmulatorFont& font, int pixelsPerInch) {
    // MulDiv rounds half away from zero.
    const int height = static_cast<int>(std::lround(double(font.pointSize) * pixelsPerInch / 72.0));
    return font.name + ",0," + QByteArray::number(-height) + ',' +
           QByteArray::number(font.charset & 0xFF);
}

ComposedMacro composedMacroOf(const MacroComposition& composition) {
    ComposedMacro macro;
    macro.text = composition.text;
    macro.logName = composition.logName;
    macro.logIt = composition.logIt;
    macro.logFilePath = composition.logFilePath;
    return macro;
}

void addRunToContext(MacroContext& context, const QByteArray& path2Zentyr,
                     const QByteArray& logsFolder) {
    const QByteArray& program = path2Zentyr;
    context.logsFolder = logsFolder;
    context.emulatorDir = EmulatorDir(program);
    context.windowsDir = emulatorWindowsDir(program);
    // The lambda keeps its own copy of the program path, because the context can outlive the
    // caller's argument.
    context.emulatorPath = [program](const QString& path) {
        return pathForEmulator(program, organizerPath(path));
    };
}

void patchRunIni(IniText& ini, const RunOptions& options, const RunRequest& request) {
    // With colours off, or without a node, the copy keeps the colours of the emulator's ini.
    if (!options.noColors && request.node) {
        const rVTNodeData& node = *request.node;
        if (options.colorRule == RunColorRule::OwnSetOnly) {
            ColorTable table{};
            if (ParseColorSet(node.Colors, table))
                ApplyColorsToIni(table, ini, options.colorSwitchOn);
        } else {
            // A table of the run's own: the colour page's working table keeps the
            // user's unapplied edits.
            ColorTable table{};
            // The default set is the starting point, so the table is filled even when neither the
            // node's own set nor a looked-up one parses.
            ParseColorSet(defaultColorSet(), table);
            if (ParseColorSet(node.Colors, table))
                ApplyColorsToIni(table, ini, options.colorSwitchOn);
            if (!request.nodeEditsPending)
                ParseColorSet(NodeColorSet(&node, EmulatorIniPath(options.path2Zentyr)), table);
            // Runs whether or not the node's own set was applied above; with edits pending, the
            // table still holds what the two earlier parses left in it.
            ApplyColorsToIni(table, ini, options.colorSwitchOn);
        }
    }
    SetIniValue(ini, "BGEnable", "off");
    if (options.font)
        SetIniValue(ini, "VTFont", vtFontValue(*options.font, ScreenPixelsPerInch()));
    if (request.confirmDisconnectOff)
        SetIniValue(ini, "ConfirmDisconnect", "off");
}

PreparedRun prepareRun(const RunOptions& options, RunFileCounter& counter,
                       const RunRequest& request) {
    PreparedRun run;
    DataFolderOptions folders;
    folders.messages = options.messages;
    // Both folders are needed even for an export: the Logs folder is passed to the composer.
    // DataFolder has already told of a failure, so the early returns stay silent.
    const QByteArray logs = DataFolder(kLogsFolderName, folders);
    if (logs.isEmpty())
        return run;
    const QByteArray temp = DataFolder(kTempFolderName, folders);
    if (temp.isEmpty())
        return run;

    const bool exporting = !request.exportFile.isEmpty();
    if (exporting) {
        run.macroPath = request.exportFile;
    } else {
        // The number is taken before anything is written, so a run that fails later has still used
        // it up; `counted` tells the caller so.
        const int n = counter.take();
        run.counted = true;
        run.macroName = runMacroFileName(options.prefixes, n);
        run.macroPath = temp + run.macroName;
        run.iniPath = temp + runIniFileName(options.prefixes, n);
    }

    // A request without a compose function yields an empty macro, which is written like any other.
    const ComposedMacro macro = request.compose ? request.compose(logs) : ComposedMacro();
    const bool logging = macro.logIt || request.logSession;

    QString error;
    // Returns a copy of the run as far as it got: paths may be filled in although ready is false,
    // so callers must go by ready.
    const auto fileError = [&] {
        if (options.messages)
            options.messages->tell(platform::BoxKind::Error, organizerPath(error));
        return run;
    };
    // Run files may hold prompted passwords: readable by their owner only. An exported
    // macro is the user's own file.
    if (const platform::Outcome<> written =
            writeTextFile(nativePath(run.macroPath), macro.text, !exporting);
        !written) {
        error = written.error();
        return fileError();
    }
    if (exporting) {
        run.ready = true;
        return run;
    }

    IniText ini = request.emulatorIni;
    // A request that brings its own ini text saves reading the emulator's file again.
    if (ini.isEmpty()) {
        platform::Outcome<IniText> read =
            readIniFile(nativePath(EmulatorIniPath(options.path2Zentyr)));
        if (!read) {
            error = read.error();
            return fileError();
        }
        ini = std::move(read).value();
        // Kept before the patch, so a caller can pass it to the next request without carrying over
        // this node's colours.
        run.emulatorIni = ini;
    }
    patchRunIni(ini, options, request);
    if (const platform::Outcome<> written =
            writeTextFile(nativePath(run.iniPath), ini.toBytes(), true);
        !written) {
        error = written.error();
        return fileError();
    }

    const QByteArray& program = options.path2Zentyr;
    QByteArray logPath;
    // Without logging the path stays empty, even if the macro named a log file.
    if (logging) {
        logPath = macro.logFilePath;
        if (logPath.isEmpty())
            logPath = logs + macro.logName +
                      organizerPath(
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"))) +
                      ".log";
        logPath = pathForEmulator(program, logPath);
    }
    // Only the parameter text gets the emulator's path form; run.iniPath and run.macroPath keep
    // the form used to write the files.
    run.parameters = emulatorParameters(pathForEmulator(program, run.iniPath),
                                        pathForEmulator(program, run.macroPath), logPath);
    run.ready = true;
    return run;
}

// Call it only for a run that is ready and not an export: in other cases the parameters are still
// empty, and this is not checked here.
platform::StartResult startPreparedRun(const RunOptions& options, const PreparedRun& run) {
    platform::StartResult started = startWithParameters(options.path2Zentyr, run.parameters);
    if (!started && options.messages)
        options.messages->tell(platform::BoxKind::Error, "Wayfold failed to start \"" +
                                                             options.path2Zentyr + "\".\r\r" +
                                                             organizerPath(started.error()));
    return started;
}

} // namespace organizer
