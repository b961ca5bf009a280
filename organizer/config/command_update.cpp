#include "organizer/config/command_update.h"

#include "organizer/config/macro/search_commands.h"
#include "organizer/config/main_form.h"
#include "organizer/config/pages/node_pages_panel.h"
#include "organizer/config/pages/page_commands.h"
#include "organizer/config/pages/popup_page.h"
#include "organizer/config/tree/connection_tree_model.h"
#include "organizer/config/tree/tree_commands.h"
#include "organizer/config/tree/tree_pane.h"
#include "organizer/core/settings/settings_store.h"
#include "platform/codec.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTabWidget>
#include <QTreeView>

#include <Qsci/qsciscintilla.h>

namespace config {

using organizer::Command;

CommandUpdate::CommandUpdate(TMainForm& form) : QObject(&form), form_(form) {
    timer_.setObjectName(QStringLiteral("Timer1"));
    timer_.setSingleShot(true);
    timer_.setInterval(kCoalesceMs);
    connect(&timer_, &QTimer::timeout, this, &CommandUpdate::run);
}

void CommandUpdate::request() {
    if (form_.TreeBusy)
        return;
    const int area = form_.treeCommands().FocusedArea();
    if (area == 0 || area == 12)
        timer_.start();
    else
        run();
}

organizer::WindowSnapshot CommandUpdate::snapshot() const {
    organizer::WindowSnapshot s;
    s.tree = &form_.tree();
    s.area = form_.treeCommands().FocusedArea();
    s.fileModified = form_.fileModified();
    s.editsPending = form_.NodeEditsPending();
    s.treePanelVisible = form_.treePane().isVisibleTo(&form_);
    // Pages not made yet are hidden; the snapshot has them on the Macro page, empty and
    // unchecked.
    NodePagesPanel& pages = form_.nodePagesPanel();
    if (!pages.isBuilt()) {
        s.pagesVisible = false;
    } else {
        s.pagesVisible = pages.pages()->isVisibleTo(&form_);
        s.activePage = pages.pages()->currentIndex();
        s.macroTextBlank = pages.macroEditor()->text().trimmed().isEmpty();
        s.popupTextBlank = pages.popupPage()->editor()->text().trimmed().isEmpty();
        s.snippetChecked = pages.snippetBox()->isChecked();
        s.orphanChecked = pages.orphanBox()->isChecked();
    }
    const QByteArray emulator = organizer::organizerSettings().Path2Zentyr;
    s.emulatorPathValid = organizer::emulatorPathNamesEmulator(emulator) &&
                          QFileInfo(platform::fromCodePage(emulator)).isFile();
    s.searchTextExists = !form_.searchCommands().search().options().findText.isEmpty();
    s.renameInProgress = form_.treePane().renameInProgress();
    QWidget* focus = form_.treeCommands().focusWidget();
    QsciScintilla* editor = nullptr;
    for (QWidget* w = focus; w && !editor; w = w->parentWidget())
        editor = qobject_cast<QsciScintilla*>(w);
    if (editor) {
        s.controlCanUndo = editor->isUndoAvailable();
        s.controlHasSelection = editor->hasSelectedText();
        s.controlTextEmpty = editor->text().isEmpty();
        s.controlTextWhollySelected = editor->selectedText() == editor->text();
    } else if (const auto* edit = qobject_cast<QLineEdit*>(focus)) {
        s.controlCanUndo = edit->isUndoAvailable();
        s.controlHasSelection = edit->hasSelectedText();
        s.controlTextEmpty = edit->text().isEmpty();
        s.controlTextWhollySelected = edit->selectedText() == edit->text();
    }
    // On X the clipboard's formats are a question to the program that holds it, which the
    // window's first paint would wait for; nothing can be pasted before the window shows,
    // and run() asks again once it does.
    const QMimeData* data = form_.starting() ? nullptr : QGuiApplication::clipboard()->mimeData();
    if (data) {
        s.clipboardHasTreeData =
            data->hasFormat(QString::fromLatin1(ConnectionTreeModel::kTreeDataMimeType));
        s.clipboardHasText = data->hasText();
    }
    s.wordWrapChecked = form_.commands().action(Command::WordWrap)->isChecked();
    s.specialCharsChecked = form_.commands().action(Command::SpecialChars)->isChecked();
    return s;
}

void CommandUpdate::run() {
    timer_.stop();
    // Without a focused node the pages have nothing to show, but the commands are set
    // all the same: a command left enabled from an earlier tree would do nothing. The
    // pages are shown first: what they show now (hidden for the top node, the macro
    // text) decides the commands of the node just focused.
    if (form_.treeCommands().FocusedArea() == 0 &&
        form_.tree().contains(form_.tree().focusedNode()))
        form_.ShowFocusedNode();
    const organizer::WindowSnapshot s = snapshot();
    if (form_.starting())
        timer_.start(); // the clipboard's part, once the window is on the screen
    const organizer::CommandStates states = organizer::computeCommandStates(s);
    for (std::size_t i = 0; i < organizer::kCommandCount; ++i) {
        const Command command = Command(i);
        // Print commands and the tree panel's states follow their own rules.
        if (command == Command::PrinterSetup || command == Command::PrintPreview ||
            command == Command::Print || command == Command::TreeHide ||
            command == Command::TreeMaximize || command == Command::TreeRestore)
            continue;
        QAction* action = form_.commands().action(command);
        if (!action)
            continue;
        const organizer::CommandState& state = states[i];
        if (action->isEnabled() != state.enabled)
            action->setEnabled(state.enabled);
        const QString hint = QString::fromLatin1(state.hint);
        if (!hint.isEmpty() && action->toolTip() != hint)
            action->setToolTip(hint);
    }
    if (!form_.nodePagesPanel().isBuilt())
        return;
    // The macro editor's word wrap and special characters follow their buttons.
    applyEditorToggles(*form_.macroEditor(), form_.commands());
    if (s.area == 1 || s.area == 2) {
        QsciScintilla* focused =
            s.area == 1 ? form_.macroEditor() : form_.nodePagesPanel().popupPage()->editor();
        if (focused) {
            int line = 0, index = 0;
            focused->getCursorPosition(&line, &index);
            form_.setPanelText(
                1, platform::fromCodePage(organizer::caretPositionText(line + 1, index + 1)));
        }
    }
}

} // namespace config
