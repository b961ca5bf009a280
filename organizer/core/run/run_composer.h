#pragma once
// The configuration utility's runs composed over its connection tree: ComposeRunMacro
// with the run's folders and the emulator's path form added to the context of the run.
#include "organizer/core/macro/macro_compose.h"
#include "organizer/core/run/launch.h"

#include <functional>

namespace organizer {

class TreeRunComposer : public MacroComposer {
public:
    // `baseContext` gives each run its clock, names, personal variables, connection
    // file, prompt and editor seam.
    explicit TreeRunComposer(const ConnectionTree& tree,
                             std::function<MacroContext()> baseContext = systemMacroContext);

    ComposedMacro composeForRun(const ComposeRequest& request) override;
    QByteArray branchPath(NodeId node) override;
    // The variable hint: what a branch run of `node` with these folders would insert for
    // `word` (VariableValue).
    QByteArray variableValue(NodeId node, const QByteArray& word, const QByteArray& logsFolder,
                             const QByteArray& path2Zentyr);

private:
    const ConnectionTree& tree_;
    std::function<MacroContext()> baseContext_;
};

} // namespace organizer
