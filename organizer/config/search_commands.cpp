/*
 * Adds the search items to the Search menu and passes their clicks to one EditorSearchCommands
 * object working on Memo1. UpdateEnabling decides which items are usable, from the current page,
 * the editor's text and the stored search text; it runs at construction, after a search dialog
 * call and on the connected signals.
 */
#include "organizer/config/search_commands.h"

#include "organizer/config/main_form.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

#include <Qsci/qsciscintilla.h>

namespace config {

SearchCommands::SearchCommands(TMainForm& form)
    : QObject(&form), form_(form), search_(new EditorSearchCommands(&form, form.Memo1())) {
    QMenu* menu = form_.menu(QStringLiteral("mnSearch"));
    const auto add = [&](const char* name, const char* caption, const QKeySequence& key,
                         auto handler) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // The dialog can change the stored search text, which Find Next and Find Previous depend on,
    // so the items are checked again afterwards.
    mnFind_ = add("MnFind", "Find", QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
        search_->OpenSearchDialog(false);
        UpdateEnabling();
    });
    mnFindNext_ = add("MnFindNext", "Find Next", QKeySequence(Qt::Key_F3),
                      [this] { search_->PerformSearchReplace(false, false); });
    mnFindPrevious_ = add("MnFindPrevious", "Find Previous", QKeySequence(Qt::SHIFT | Qt::Key_F3),
                          [this] { search_->PerformSearchReplace(false, true); });
    mnReplace_ = add("MnReplace", "Replace", QKeySequence(Qt::CTRL | Qt::Key_R), [this] {
        search_->OpenSearchDialog(true);
        UpdateEnabling();
    });

    // The items follow the page, the text and the stored search; the Search and Edit
    // menus check them again when they open.
    connect(menu, &QMenu::aboutToShow, this, &SearchCommands::UpdateEnabling);
    if (QMenu* edit = form_.menu(QStringLiteral("mnEdit")))
        connect(edit, &QMenu::aboutToShow, this, &SearchCommands::UpdateEnabling);
    // A disabled action ignores its shortcut, so the state must follow typing and page changes
    // even when no menu is opened.
    connect(form_.Memo1(), &QsciScintilla::textChanged, this, &SearchCommands::UpdateEnabling);
    connect(form_.PG(), &QTabWidget::currentChanged, this, &SearchCommands::UpdateEnabling);
    UpdateEnabling();
}

void SearchCommands::UpdateEnabling() {
    QTabWidget* pages = form_.PG();
    // The macro page is taken to be the editor's direct parent; putting a widget between them
    // would keep the items disabled.
    const QWidget* macroPage = form_.Memo1()->parentWidget();
    // Visibility is tested relative to the form, so a form not yet shown does not disable the
    // items. Text of blanks alone counts as empty.
    const bool find = pages->currentWidget() == macroPage && pages->isVisibleTo(&form_) &&
                      !form_.Memo1()->text().trimmed().isEmpty();
    const bool again = find && !search_->options().findText.isEmpty();
    for (const auto& [action, enabled] :
         {std::pair{mnFind_, find}, std::pair{mnReplace_, find}, std::pair{mnFindNext_, again},
          std::pair{mnFindPrevious_, again}})
        if (action->isEnabled() != enabled)
            action->setEnabled(enabled);
}

} // namespace config
