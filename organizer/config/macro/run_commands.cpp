/*
 * Puts the run actions into the menus and the Action toolbar and turns each click into a call of
 * the emulator launcher. The single-node commands and the export all pass through run(), which
 * looks up the focused node, refreshes the launcher's settings and hands over two flags and an
 * optional export file. Run all selected goes to the launcher directly with the whole selection.
 * The launcher reaches back through the RunHost methods, and the composer fetches its macro
 * context through runContext().
 */
#include "organizer/config/macro/run_commands.h"

#include "organizer/config/main_form.h"
#include "organizer/config/pages/node_pages_panel.h"
#include "organizer/core/common/service_routines.h"
#include "organizer/core/macro/macro_compose.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/node_rules.h"
#include "organizer/shared-ui/user_messages.h"
#include "platform/codec.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <Qsci/qsciscintilla.h>

namespace config {

using organizer::kNoNode;
using organizer::NodeId;

// The parts at even indexes are the descriptions, and the patterns between them are dropped: "A
// (*.x)|*.x|B (*.y)|*.y" splits into four parts, of which 0 and 2 give "A (*.x)" and "B (*.y)". A
// bar at the very end would add an empty filter.
QStringList fileDialogFilters(const QByteArray& windowsFilter) {
    // Pairs of description and pattern; the descriptions already name their patterns.
    const QList<QByteArray> parts = windowsFilter.split('|');
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2)
        filters << QString::fromLatin1(parts.at(i));
    return filters;
}

RunCommands::RunCommands(TMainForm& form) : QObject(&form), form_(form) {
    composer_ =
        std::make_unique<organizer::TreeRunComposer>(form_.tree(), [this] { return runContext(); });
    // The launcher is built on the composer, so the composer has to exist first. Passing *this as
    // the host brings the launcher's questions to ask() and its state checks to the two methods
    // after it.
    launcher_ = std::make_unique<organizer::EmulatorLauncher>(form_.tree(), *composer_, *this);

    runPrompt_ = [](QInputDialog& dialog) { return dialog.exec(); };
    runSaveDialog_ = [](QFileDialog& dialog) {
        // value(0) yields an empty string for an empty list, so an accepted dialog without a file
        // counts as cancelled.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };

    QMenu* actions = form_.menu(organizer::MenuId::Actions);
    QToolBar* bar = form_.toolBar(organizer::ToolBarId::Action);
    // The order of the calls below is the order of the items in both the menu and the toolbar.
    // Each action is also registered under its command, which lets the rest of the window find and
    // update it by that id.
    const auto add = [&](organizer::Command command, const char* name, const char* button,
                         const char* caption, const QKeySequence& key, const char* hint,
                         void (RunCommands::*click)()) {
        QAction* action = actions->addAction(QString::fromLatin1(caption));
        form_.commands().add(command, action);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        action->setToolTip(QString::fromLatin1(hint));
        connect(action, &QAction::triggered, this, click);
        bar->addAction(action);
        if (QWidget* widget = bar->widgetForAction(action))
            widget->setObjectName(QString::fromLatin1(button));
        return action;
    };
    mnExecSel_ = add(organizer::Command::RunToCursor, "MnExecSel", "BtnExecSel", "Run to cursor",
                     QKeySequence(Qt::Key_F8), "Run to cursor (F8)", &RunCommands::MnExecSelClick);
    mnExecute_ = add(organizer::Command::Run, "MnExecute", "BtnExec", "Run",
                     QKeySequence(Qt::Key_F9), "Run (F9)", &RunCommands::MnExecuteClick);
    mnExecBrSel_ = add(organizer::Command::RunBranchToCursor, "MnExecBrSel", "BtnExecBrSel",
                       "Run branch to cursor", QKeySequence(Qt::CTRL | Qt::Key_F8),
                       "Run branch to cursor (Ctrl-F8)", &RunCommands::MnExecBrSelClick);
    mnExecuteAll_ = add(organizer::Command::RunBranch, "MnExecuteAll", "BtnExecAll", "Run branch",
                        QKeySequence(Qt::CTRL | Qt::Key_F9), "Run branch (Ctrl-F9)",
                        &RunCommands::MnExecuteAllClick);
    bar->addSeparator();
    mnRunAllSel_ =
        add(organizer::Command::RunAllSelected, "mnRunAllSel", "BtnRunAllSel", "Run all selected",
            QKeySequence(Qt::Key_F11), "Run all selected (F11)", &RunCommands::mnRunAllSelClick);

    // File > Export macro ..., before the emulator configuration submenu.
    QMenu* file = form_.menu(organizer::MenuId::File);
    QMenu* zentyr = form_.menu(organizer::MenuId::ZentyrConfig);
    // Export has neither a shortcut nor a toolbar button, so it is set up by hand instead of
    // through add.
    mnExportMacro_ = new QAction(QStringLiteral("Export macro ..."), file);
    mnExportMacro_->setObjectName(QStringLiteral("MnExportMacro"));
    file->insertAction(zentyr->menuAction(), mnExportMacro_);
    form_.commands().add(organizer::Command::ExportMacro, mnExportMacro_);
    connect(mnExportMacro_, &QAction::triggered, this, &RunCommands::MnExportMacroClick);

    // Needs mnRunAllSel_, so it can only run once the actions exist.
    updateEnabling();
}

RunCommands::~RunCommands() = default;

// --- the run's context ---

organizer::MacroContext RunCommands::runContext() {
    // The callbacks read the editor and the form when they are called, not when the context is
    // made. They hold plain pointers, so a context must not be used after this object or the
    // editor is gone.
    organizer::MacroContext context = organizer::systemMacroContext();
    context.prompt = [this](const QByteArray& variable) { return PromptVariableValue(variable); };
    QsciScintilla* editor = form_.macroEditor();
    context.editor.nodeEditsPending = [this] { return form_.NodeEditsPending(); };
    context.editor.wholeText = [editor] { return platform::toCodePage(editor->text()); };
    context.editor.linesToCaret = [editor] {
        int line = 0, index = 0;
        editor->getCursorPosition(&line, &index);
        // The editor counts lines from 0, so a caret in the first line passes 0. The column is not
        // used.
        return organizer::linesToCaret(platform::toCodePage(editor->text()), line);
    };
    return context;
}

void RunCommands::takeSettings() {
    organizer::RunSettings settings = organizer::runSettingsFrom(organizer::organizerSettings());
    // The emulator gets the macro editor's font as it is now.
    const QFont font = form_.macroEditor()->font();
    settings.editorFont.name = platform::toCodePage(font.family());
    // pointSize() is -1 for a font sized in pixels; the size from the stored settings then stays.
    if (font.pointSize() > 0)
        settings.editorFont.pointSize = font.pointSize();
    launcher_->setSettings(settings);
}

// Cancelling gives nullopt, which is distinct from an empty value. One dialog object serves all
// rounds of the loop, and that is what keeps the typed text after a refusal.
std::optional<QByteArray> RunCommands::PromptVariableValue(const QByteArray& variable) {
    QInputDialog dialog(&form_);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(platform::fromCodePage(organizer::promptCaption(variable)));
    dialog.setLabelText(platform::fromCodePage(organizer::promptLabel(variable)));
    dialog.setTextValue(QString());
    for (;;) {
        if (runPrompt_(dialog) != QDialog::Accepted)
            return std::nullopt;
        // The value goes into the composed macro as 8-bit text of the code page: one that
        // it cannot hold is refused and asked for again, the typed text kept to be mended.
        const QString typed = dialog.textValue();
        const auto refusal = organizer::codePageRefusal(QStringLiteral("The value"), typed);
        if (!refusal)
            return platform::toCodePage(typed);
        organizer::showMessageText(&form_, platform::BoxKind::Warning, *refusal);
    }
}

// --- RunHost ---

platform::BoxResult RunCommands::ask(platform::BoxKind kind, const QByteArray& text,
                                     platform::BoxButtons buttons) {
    return form_.ask(kind, text, buttons);
}

bool RunCommands::nodeEditsPending() {
    return form_.NodeEditsPending();
}

bool RunCommands::logSessionBoxChecked() {
    const QCheckBox* box = form_.nodePagesPanel().logSessionBox();
    // Without a box the answer is false, as if it were unchecked.
    return box && box->isChecked();
}

// --- commands ---

NodeId RunCommands::runnableFocusedNode() const {
    // The command table keeps these commands off for anything else; a key press may
    // still arrive before its update.
    const organizer::ConnectionTree& tree = form_.tree();
    const NodeId node = tree.focusedNode();
    // The order matters: isRoot() is asked only about a node that the tree is known to contain.
    if (node == kNoNode || !tree.contains(node) || tree.isRoot(node))
        return kNoNode;
    return node;
}

// Without wholeText the macro is taken up to the caret; with branch the run covers the branch.
// Ctrl+F8, for example, arrives as run(false, true). An empty exportFile means a real run rather
// than an export. Settings are taken anew each time, so a change made since the last run takes
// effect.
void RunCommands::run(bool wholeText, bool branch, const QByteArray& exportFile) {
    const NodeId node = runnableFocusedNode();
    if (node == kNoNode)
        return;
    takeSettings();
    launcher_->RunConnectionMacro(wholeText, branch, node, exportFile);
}

void RunCommands::MnExecuteClick() {
    run(true, false);
}

void RunCommands::MnExecSelClick() {
    // The lines up to the caret are read from the editor for each run; nothing is kept.
    run(false, false);
}

void RunCommands::MnExecuteAllClick() {
    run(true, true);
}

void RunCommands::MnExecBrSelClick() {
    run(false, true);
}

void RunCommands::MnExportMacroClick() {
    // Asked before the dialog, so that no file is requested when there is nothing to export. run()
    // looks up the focused node again after the dialog closes.
    if (runnableFocusedNode() == kNoNode)
        return;
    QFileDialog dialog(&form_, QString::fromLatin1(organizer::kExportDialogTitle));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(fileDialogFilters(organizer::kExportDialogFilter));
    dialog.setDefaultSuffix(QString::fromLatin1(organizer::kExportDefaultExtension));
    const QString chosen = runSaveDialog_(dialog);
    if (chosen.isEmpty())
        return;
    // An export takes the whole text and the branch, wherever the caret stands.
    run(true, true, organizer::organizerPath(chosen));
}

// One unsuitable node turns the command off for the whole selection; it is not skipped. With two
// connections and a separator selected, the result is false.
bool RunCommands::canRunAllSelected() const {
    const organizer::ConnectionTree& tree = form_.tree();
    if (form_.NodeEditsPending() || tree.selectedCount() <= 1)
        return false;
    const QList<NodeId> selected = tree.selectedNodes();
    for (const NodeId node : selected) {
        // The root is ruled out before its node data is looked at.
        if (tree.isRoot(node))
            return false;
        const organizer::rVTNodeData& data = tree.data(node);
        if (data.isSeparator() || data.Macro.isEmpty() || data.hasFlag(organizer::nfSnippet))
            return false;
    }
    return true;
}

// Decides only Run all selected; the other run actions are left to the command table.
void RunCommands::updateEnabling() {
    const bool runAll = canRunAllSelected();
    if (mnRunAllSel_->isEnabled() != runAll)
        mnRunAllSel_->setEnabled(runAll);
}

// The check is repeated because the click may arrive before the action was last updated. It also
// vouches for each node of the selection handed over below.
void RunCommands::mnRunAllSelClick() {
    if (!canRunAllSelected())
        return;
    takeSettings();
    launcher_->runAllSelected(form_.tree().selectedNodes());
}

} // namespace config
