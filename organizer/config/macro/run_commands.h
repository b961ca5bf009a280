#pragma once
// The main window's run commands: Run, Run to cursor, Run branch, Run branch to cursor,
// Export macro and Run all selected. Each runs the focused node (Run all selected the
// selection) through the emulator launcher, composed over the window's tree with the
// macro editor's text, the settings of the moment and the input box of the prompted
// "$[n]$" values.
#include "organizer/core/run/launch.h"
#include "organizer/core/run/run_composer.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QFileDialog;
class QInputDialog;

namespace config {

class TMainForm;

class RunCommands : public QObject, public organizer::RunHost {
    Q_OBJECT
public:
    // Creates the commands' actions in the Actions menu, the File menu (Export macro)
    // and the Action Commands toolbar of `form`.
    explicit RunCommands(TMainForm& form);
    ~RunCommands() override;

    QAction* mnExecute() const { return mnExecute_; }       // Run (F9)
    QAction* mnExecSel() const { return mnExecSel_; }       // Run to cursor (F8)
    QAction* mnExecuteAll() const { return mnExecuteAll_; } // Run branch (Ctrl-F9)
    QAction* mnExecBrSel() const { return mnExecBrSel_; }   // Run branch to cursor (Ctrl-F8)
    QAction* mnExportMacro() const { return mnExportMacro_; }
    QAction* mnRunAllSel() const { return mnRunAllSel_; } // Run all selected (F11)

    organizer::EmulatorLauncher& launcher() { return *launcher_; }

    void MnExecuteClick();
    void MnExecSelClick();
    void MnExecuteAllClick();
    void MnExecBrSelClick();
    void MnExportMacroClick();
    void mnRunAllSelClick();

    // Run all selected is offered for more than one selected node, RootNode not among
    // them, no node edits pending, and every one a connection with a stored macro that
    // is not a snippet.
    bool canRunAllSelected() const;
    void updateEnabling();

    // PromptVariableValue: the input box for "$[n]$"; nullopt when cancelled.
    std::optional<QByteArray> PromptVariableValue(const QByteArray& variable);

    // Show the input box and the save dialog modally; tests replace them. The save
    // runner returns the chosen file, empty when cancelled.
    void setPromptRunner(std::function<int(QInputDialog&)> runner) {
        runPrompt_ = std::move(runner);
    }
    void setSaveDialogRunner(std::function<QString(QFileDialog&)> runner) {
        runSaveDialog_ = std::move(runner);
    }

    // --- RunHost ---
    // A run's failures: boxes over the main window.
    platform::BoxResult ask(platform::BoxKind kind, const QByteArray& text,
                            platform::BoxButtons buttons) override;
    bool nodeEditsPending() override;
    bool logSessionBoxChecked() override;

private:
    void run(bool wholeText, bool branch, const QByteArray& exportFile = QByteArray());
    organizer::NodeId runnableFocusedNode() const;
    void takeSettings();
    organizer::MacroContext runContext();

    TMainForm& form_;
    std::unique_ptr<organizer::TreeRunComposer> composer_;
    std::unique_ptr<organizer::EmulatorLauncher> launcher_;
    std::function<int(QInputDialog&)> runPrompt_;
    std::function<QString(QFileDialog&)> runSaveDialog_;
    QAction* mnExecute_ = nullptr;
    QAction* mnExecSel_ = nullptr;
    QAction* mnExecuteAll_ = nullptr;
    QAction* mnExecBrSel_ = nullptr;
    QAction* mnExportMacro_ = nullptr;
    QAction* mnRunAllSel_ = nullptr;
};

// The Windows filter text "Name (*.x)|*.x|..." as a file dialog's name filters.
QStringList fileDialogFilters(const QByteArray& windowsFilter);

} // namespace config
