/*
 * Composes the macro of a run from the connection tree. Each call takes a fresh base context, adds
 * the run's folders and path conversion, and copies the text and log details of the composition
 * into the result.
 */
#include "organizer/core/run_composer.h"

#include "organizer/core/emulator.h"
#include "organizer/core/service_routines.h"

namespace organizer {

TreeRunComposer::TreeRunComposer(const ConnectionTree& tree,
                                 std::function<MacroContext()> baseContext)
    : tree_(tree), baseContext_(std::move(baseContext)) {}

ComposedMacro TreeRunComposer::composeForRun(const ComposeRequest& request) {
    // Calling an empty std::function throws, hence the fallback to a default context.
    MacroContext context = baseContext_ ? baseContext_() : MacroContext();
    const QByteArray program = request.path2Zentyr;
    context.logsFolder = request.logsFolder;
    context.emulatorDir = EmulatorDir(program);
    context.windowsDir = EmulatorWindowsDir(program);
    // Captures the program path by value, so the conversion stays valid independently of the
    // request.
    context.emulatorPath = [program](const QString& path) {
        return PathForEmulator(program, organizerPath(path));
    };
    const MacroComposition composed =
        ComposeRunMacro(tree_, request.node, request.wholeText, request.branch, context);
    ComposedMacro macro;
    macro.text = composed.text;
    macro.logName = composed.logName;
    macro.logIt = composed.logIt;
    macro.logFilePath = composed.logFilePath;
    return macro;
}

QByteArray TreeRunComposer::branchPath(NodeId node) {
    return GetBranchPath(tree_, node);
}

} // namespace organizer
