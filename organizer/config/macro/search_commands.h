#pragma once
// The Search menu of the main window: Find, Find Next, Find Previous and Replace on the
// macro editor, with the search options the program keeps for its lifetime.
#include "organizer/shared-ui/editor_search.h"

#include <QObject>

class QAction;

namespace config {

class TMainForm;

class SearchCommands : public QObject {
    Q_OBJECT
public:
    // Creates the Search menu's items of `form`, working on its macro editor.
    explicit SearchCommands(TMainForm& form);

    organizer::EditorSearchCommands& search() { return *search_; }
    QAction* mnFind() const { return mnFind_; }                 // Find (Ctrl+F)
    QAction* mnFindNext() const { return mnFindNext_; }         // Find Next (F3)
    QAction* mnFindPrevious() const { return mnFindPrevious_; } // Find Previous (Shift+F3)
    QAction* mnReplace() const { return mnReplace_; }           // Replace (Ctrl+R)

    // Find and Replace: the Macro page is active and shown and the macro text is not
    // blank; Find Next and Find Previous also need a search text.
    void updateEnabling();

private:
    TMainForm& form_;
    organizer::EditorSearchCommands* search_;
    QAction* mnFind_ = nullptr;
    QAction* mnFindNext_ = nullptr;
    QAction* mnFindPrevious_ = nullptr;
    QAction* mnReplace_ = nullptr;
};

} // namespace config
