#pragma once
// The Edit and Search groups' commands on the editor: undo, redo, the clipboard, select
// all, and find, replace and their repetitions through the shared search commands.
#include <functional>

namespace organizer {
class EditorSearchCommands;
} // namespace organizer
class QsciScintilla;

namespace zysedit {

class EditorCommands;

// `changed` runs after a command that changes the text (the title's modified mark);
// `refresh` after every command (the command states).
void setEditHandlers(EditorCommands& commands, QsciScintilla* memo,
                     organizer::EditorSearchCommands& search, std::function<void()> changed,
                     std::function<void()> refresh);

} // namespace zysedit
