#pragma once
// The steps the configuration utility and the launcher share to run a connection node:
// the work folders, the numbered temporary file names, the composed macro written as a
// ZYS file, a copy of the emulator's "zentyr.ini" patched with the node's colours,
// "BGEnable" and optionally "VTFont", the session-log path and the emulator's parameter
// text. The two programs differ in their file-name prefixes, in the colour rule, in the
// spelling of the colour switches, in the font they pass and in "ConfirmDisconnect",
// which RunOptions carries; the composition itself is the caller's.
#include "organizer/core/run/ini_file.h"
#include "organizer/core/run/run_files.h"
#include "platform/process_starter.h"

#include <QByteArray>

#include <functional>
#include <optional>

namespace organizer {

class UserQuestions;

struct MacroComposition;
struct MacroContext;
struct rVTNodeData;

// The font the emulator is given when the setting UseAsZYFont is on.
struct EmulatorFont {
    QByteArray name;
    int pointSize = 10;
    int charset = 0; // 0..255
};
// "name,0,h,charset" with h the negative pixel height at `pixelsPerInch`.
QByteArray vtFontValue(const EmulatorFont& font, int pixelsPerInch);

// The composed and expanded macro of a run.
struct ComposedMacro {
    QByteArray text;    // lines each ending in CR LF, 8-bit text
    QByteArray logName; // the encoded log base, used in session-log names
    bool logIt = false; // the macro asked for a session log ("$LOGIT$")
    // The session log named in the macro ("$LOGFILENAME$"), a native path; empty lets
    // the run name it (Logs folder + log name + start time + ".log").
    QByteArray logFilePath;
};
ComposedMacro composedMacroOf(const MacroComposition& composition);

// Completes a composition context with what a run of the emulator at `path2Zentyr`
// adds: the Logs folder, the emulator's and the Windows folder, and its path form.
void addRunToContext(MacroContext& context, const QByteArray& path2Zentyr,
                     const QByteArray& logsFolder);

// How a node's colours go into the configuration copy.
enum class RunColorRule {
    // The node's own set when it parses, then (unless node edits are pending) the set
    // NodeColorSet finds: the stored set, else the emulator's own colours, else the first
    // built-in schema. The configuration utility's rule.
    WithFallbacks,
    // Only the node's own set, when it parses; otherwise the copy keeps the emulator's
    // colours. The launcher's rule.
    OwnSetOnly,
};

// What stays the same over one program's runs.
struct RunOptions {
    RunFilePrefixes prefixes;
    QByteArray path2Zentyr;
    // Told of every failure of a run; none: nobody is told.
    UserQuestions* messages = nullptr;
    bool noColors = false;
    RunColorRule colorRule = RunColorRule::WithFallbacks;
    QByteArray colorSwitchOn = "on";  // how the copy's colour switches are spelt
    std::optional<EmulatorFont> font; // "VTFont" when UseAsZYFont is on
};

// One run.
struct RunRequest {
    const rVTNodeData* node = nullptr;
    // Export macro: the composed macro goes to this file and nothing else happens.
    QByteArray exportFile;
    // The node pages hold unapplied edits (the utility): the node's stored set is then
    // not looked up again.
    bool nodeEditsPending = false;
    // The session is logged also without "$LOGIT$".
    bool logSession = false;
    // Run all selected: "ConfirmDisconnect" is switched off in the copy.
    bool confirmDisconnectOff = false;
    // The emulator's ini text to patch instead of reading "zentyr.ini" (a run-all cache);
    // ignored when empty.
    IniText emulatorIni;
    // Composes the macro; given the Logs folder of the run.
    std::function<ComposedMacro(const QByteArray& logsFolder)> compose;
};

struct PreparedRun {
    bool ready = false;   // the files are written; false: stopped, the failure told
    bool counted = false; // a counter value was taken
    QByteArray macroName; // the macro's file name without its folder
    QByteArray macroPath;
    QByteArray iniPath;
    QByteArray parameters; // the emulator's parameter text
    // The emulator's ini as read from "zentyr.ini" (before the patch); empty when the
    // request brought its own or the run stopped before reading it.
    IniText emulatorIni;
};

// Takes a run up to the start of the emulator; every failure has been told.
// `counter` numbers the temporary files (not used for an export).
PreparedRun prepareRun(const RunOptions& options, RunFileCounter& counter,
                       const RunRequest& request);

// Patches a configuration copy: colours, "BGEnable", "VTFont", "ConfirmDisconnect".
void patchRunIni(IniText& ini, const RunOptions& options, const RunRequest& request);

// Starts the emulator with the prepared parameters; a failure is told (through the
// options' messages) before it is returned.
platform::StartResult startPreparedRun(const RunOptions& options, const PreparedRun& run);

} // namespace organizer
