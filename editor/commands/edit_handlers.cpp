/*
 * Gives the editing and searching commands their work by registering closures with the command
 * table. A closure runs its operation first and refresh last, so the command states are computed
 * from the text and selection that the operation left behind.
 */
#include "editor/commands/edit_handlers.h"

#include "editor/commands/editor_commands.h"
#include "organizer/shared-ui/editor_search.h"

#include <QString>

#include <Qsci/qsciscintilla.h>

namespace zysedit {

using organizer::EditorSearchCommands;

void setEditHandlers(EditorCommands& commands, QsciScintilla* memo, EditorSearchCommands& search,
                     std::function<void()> changed, std::function<void()> refresh) {
    // The stored closure copies memo, operation, marks and both callbacks, because it runs after
    // this function has returned; the editor itself must outlive the handlers.
    const auto edit = [&](const char* name, void (QsciScintilla::*operation)(), bool marks) {
        commands.setHandler(QString::fromLatin1(name), [=] {
            (memo->*operation)();
            if (marks)
                changed();
            refresh();
        });
    };
    edit("dxUndo", &QsciScintilla::undo, true);
    edit("dxRedo", &QsciScintilla::redo, true);
    edit("dxCut", &QsciScintilla::cut, true);
    edit("dxCopy", &QsciScintilla::copy, false);
    edit("dxPaste", &QsciScintilla::paste, true);
    commands.setHandler("dxSelectAll", [=] {
        memo->selectAll(true);
        refresh();
    });

    // Find and Replace open the dialog; the other two repeat the stored search.
    const auto find = [&](const char* name, const std::function<void()>& run) {
        commands.setHandler(name, [=] {
            run();
            refresh();
        });
    };
    // Copying this pointer makes the closures use the caller's object, which must live as long as
    // they do.
    EditorSearchCommands* searches = &search;
    find("dxFind", [searches] { searches->OpenSearchDialog(false); });
    find("dxReplace", [searches] { searches->OpenSearchDialog(true); });
    find("dxFindNext", [searches] { searches->PerformSearchReplace(false, false); });
    find("dxFindPrevious", [searches] { searches->PerformSearchReplace(false, true); });
}

} // namespace zysedit
