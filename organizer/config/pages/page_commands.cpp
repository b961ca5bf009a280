/*
 * Creates the Apply and Show popup actions, registers them in the form's command table and handles
 * them together with the two editor toggles. The toggles' actions must already be in that table
 * when the constructor runs. A toggle click changes the editor, then the settings in memory, then
 * the stored setting. Because the editor may not exist yet, its first sync with the buttons goes
 * through whenBuilt().
 */
#include "organizer/config/pages/page_commands.h"

#include "organizer/config/command_table.h"
#include "organizer/config/main_form.h"
#include "organizer/config/pages/node_pages_panel.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/shared-ui/menu_font_widgets.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <Qsci/qsciscintilla.h>

namespace config {

using organizer::Command;

// Both settings are read from the actions, so the buttons are the source of truth. Special
// characters drives two editor properties: checked gives WsVisible and visible line ends.
void applyEditorToggles(QsciScintilla& editor, const CommandTable& commands) {
    const auto wrap = commands.action(Command::WordWrap)->isChecked() ? QsciScintilla::WrapWord
                                                                      : QsciScintilla::WrapNone;
    if (editor.wrapMode() != wrap)
        editor.setWrapMode(wrap);
    const bool special = commands.action(Command::SpecialChars)->isChecked();
    const auto whitespace = special ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible;
    if (editor.whitespaceVisibility() != whitespace)
        editor.setWhitespaceVisibility(whitespace);
    if (editor.eolVisibility() != special)
        editor.setEolVisibility(special);
}

PageCommands::PageCommands(TMainForm& form) : QObject(&form), form_(form) {
    QMenu* connection = form_.menu(organizer::MenuId::Connection);
    apply_ = connection->addAction(QStringLiteral("Apply changes"));
    apply_->setObjectName(QStringLiteral("MnApply"));
    apply_->setShortcut(QKeySequence(Qt::Key_F12));
    apply_->setShortcutContext(Qt::WindowShortcut);
    apply_->setToolTip(QStringLiteral("Apply changes (F12)"));
    // Tool buttons show the icon text, so the toolbar reads "Apply" while the menu keeps the full
    // wording.
    apply_->setIconText(QStringLiteral("Apply"));
    QToolBar* bar = form_.toolBar(organizer::ToolBarId::Tree);
    bar->addAction(apply_);
    // The one button that shows its caption beside its picture.
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(apply_)))
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    form_.commands().add(Command::Apply, apply_);
    connect(apply_, &QAction::triggered, this, &PageCommands::BtnApplyClick);

    showPopup_ = form_.menu(organizer::MenuId::Actions)->addAction(QStringLiteral("Show popup"));
    showPopup_->setObjectName(QStringLiteral("MnShowPopup"));
    form_.commands().add(Command::ShowPopup, showPopup_);
    connect(showPopup_, &QAction::triggered, this,
            [this] { form_.nodePagesPanel().controller().showPopup(); });

    connect(form_.commands().action(Command::WordWrap), &QAction::triggered, this,
            &PageCommands::wordWrapClick);
    connect(form_.commands().action(Command::SpecialChars), &QAction::triggered, this,
            &PageCommands::specialCharsClick);
    // The editor comes with the pages, and takes the buttons' states then.
    form_.nodePagesPanel().whenBuilt(
        this, [this] { applyEditorToggles(*form_.macroEditor(), form_.commands()); });
    // Both actions must exist before this call, since it sets the enabled state of each.
    updateEnabling();
}

void PageCommands::BtnApplyClick() {
    if (!form_.NodeEditsPending())
        return;
    // A disabled action ignores F12 and clicks, so no second apply can start from it while this
    // one runs. updateEnabling() enables it again if edits are still pending.
    apply_->setEnabled(false);
    if (form_.services().applyNodeEdits)
        form_.services().applyNodeEdits();
    form_.RequestCommandUpdate();
}

void PageCommands::updateEnabling() {
    const bool pending = form_.NodeEditsPending();
    if (apply_->isEnabled() != pending)
        apply_->setEnabled(pending);
    // The order of the tests below matters: controller() would build the pages, so isBuilt() comes
    // first, and attached() then ensures that a controller exists. A mere enabling update thus
    // never creates the pages.
    NodePagesPanel& pages = form_.nodePagesPanel();
    const bool shownNode =
        pages.isBuilt() && pages.attached() && pages.controller().shownNode() != organizer::kNoNode;
    if (showPopup_->isEnabled() != shownNode)
        showPopup_->setEnabled(shownNode);
}

// A checkable action has already switched when triggered arrives, so applyEditorToggles() sees the
// same state as checked. The result of the store goes to the error report; the editor and the
// setting in memory keep the new value either way.
void PageCommands::wordWrapClick(bool checked) {
    applyEditorToggles(*form_.macroEditor(), form_.commands());
    organizer::organizerSettings().WordWrap = checked;
    organizer::reportSettingsWriteError(&form_, organizer::StoreWordWrap(checked));
    form_.RequestCommandUpdate();
}

void PageCommands::specialCharsClick(bool checked) {
    applyEditorToggles(*form_.macroEditor(), form_.commands());
    organizer::organizerSettings().ShowSpecial = checked;
    organizer::reportSettingsWriteError(&form_, organizer::StoreShowSpecial(checked));
    form_.RequestCommandUpdate();
}

} // namespace config
