/*
 * Composes macros for nodes of a connection tree. composeForRun and variableValue each build a
 * fresh context and complete it through addRunToContext, so a looked-up value sees the folders and
 * path form of a run.
 */
#include "organizer/core/run/run_composer.h"

namespace organizer {

// The tree is held by reference, so it must outlive the composer.
TreeRunComposer::TreeRunComposer(const ConnectionTree& tree,
                                 std::function<MacroContext()> baseContext)
    : tree_(tree), baseContext_(std::move(baseContext)) {}

ComposedMacro TreeRunComposer::composeForRun(const ComposeRequest& request) {
    // Calling an empty std::function throws, so a composer without a base starts from a default
    // context.
    MacroContext context = baseContext_ ? baseContext_() : MacroContext();
    addRunToContext(context, request.path2Zentyr, request.logsFolder);
    return composedMacroOf(
        composeRunMacro(tree_, request.node, request.wholeText, request.branch, context));
}

QByteArray TreeRunComposer::variableValue(NodeId node, const QByteArray& word,
                                          const QByteArray& logsFolder,
                                          const QByteArray& path2Zentyr) {
    MacroContext context = baseContext_ ? baseContext_() : MacroContext();
    addRunToContext(context, path2Zentyr, logsFolder);
    return VariableValue(tree_, node, word, context);
}

QByteArray TreeRunComposer::branchPath(NodeId node) {
    return GetBranchPath(tree_, node);
}

} // namespace organizer
