/*
 * Fills the Search menu and forwards its items to one shared search object, which holds the
 * options and works on the macro editor. That object starts without an editor and receives it once
 * the node pages are built. Until then updateEnabling() keeps all four items off, so none of them
 * can start a search with no editor set.
 */
#include "organizer/config/macro/search_commands.h"

#include "organizer/config/main_form.h"
#include "organizer/config/pages/node_pages_panel.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

#include <Qsci/qsciscintilla.h>

namespace config {

using organizer::EditorSearchCommands;

SearchCommands::SearchCommands(TMainForm& form)
    : QObject(&form), form_(form), search_(new EditorSearchCommands(&form, nullptr)) {
    QMenu* menu = form_.menu(organizer::MenuId::Search);
    const auto add = [&](organizer::Command command, const char* name, const char* caption,
                         const QKeySequence& key, auto handler) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        form_.commands().add(command, action);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    mnFind_ =
        add(organizer::Command::Find, "MnFind", "Find", QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
            // The dialog can change the stored search text, on which Find Next and Find Previous
            // depend, so the items are checked again afterwards.
            search_->OpenSearchDialog(false);
            updateEnabling();
        });
    mnFindNext_ =
        add(organizer::Command::FindNext, "MnFindNext", "Find Next", QKeySequence(Qt::Key_F3),
            [this] { search_->PerformSearchReplace(false, false); });
    // Differs from Find Next only in the second argument, which turns the direction round.
    mnFindPrevious_ = add(organizer::Command::FindPrevious, "MnFindPrevious", "Find Previous",
                          QKeySequence(Qt::SHIFT | Qt::Key_F3),
                          [this] { search_->PerformSearchReplace(false, true); });
    mnReplace_ = add(organizer::Command::Replace, "MnReplace", "Replace",
                     QKeySequence(Qt::CTRL | Qt::Key_R), [this] {
                         search_->OpenSearchDialog(true);
                         updateEnabling();
                     });

    // The items follow the page, the text and the stored search; the Search and Edit
    // menus check them again when they open.
    connect(menu, &QMenu::aboutToShow, this, &SearchCommands::updateEnabling);
    connect(form_.menu(organizer::MenuId::Edit), &QMenu::aboutToShow, this,
            &SearchCommands::updateEnabling);
    form_.nodePagesPanel().whenBuilt(this, [this] {
        // The editor is handed over before the items can be enabled by the update at the end of
        // this block.
        search_->setEditor(form_.macroEditor());
        connect(form_.macroEditor(), &QsciScintilla::textChanged, this,
                &SearchCommands::updateEnabling);
        connect(form_.nodePages(), &QTabWidget::currentChanged, this,
                &SearchCommands::updateEnabling);
        updateEnabling();
    });
    updateEnabling();
}

void SearchCommands::updateEnabling() {
    // The editor and the pages are used further down, so this test has to come first.
    if (!form_.nodePagesPanel().isBuilt()) {
        for (QAction* action : {mnFind_, mnReplace_, mnFindNext_, mnFindPrevious_})
            action->setEnabled(false);
        return;
    }
    QTabWidget* pages = form_.nodePages();
    // The Macro page is recognised as the editor's direct parent; placing another widget between
    // them would keep the items off.
    const QWidget* macroPage = form_.macroEditor()->parentWidget();
    // isVisibleTo() asks whether the pages are shown within the form, even while the form itself
    // is hidden. The text is fetched last, only when the page tests have passed. A text of spaces
    // and line breaks trims to nothing and counts as blank.
    const bool find = pages->currentWidget() == macroPage && pages->isVisibleTo(&form_) &&
                      !form_.macroEditor()->text().trimmed().isEmpty();
    // With a macro text but no search made yet, Find and Replace are on and the other two off. A
    // stored search text alone does not help when the macro is blank.
    const bool again = find && !search_->options().findText.isEmpty();
    for (const auto& [action, enabled] :
         {std::pair{mnFind_, find}, std::pair{mnReplace_, find}, std::pair{mnFindNext_, again},
          std::pair{mnFindPrevious_, again}})
        if (action->isEnabled() != enabled)
            action->setEnabled(enabled);
}

} // namespace config
