#pragma once
// What the command states are computed from, read from the editor, the document, the
// settings, the search and the print system.
#include "editor/core/command_states.h"

#include <QString>

class QsciScintilla;
namespace organizer {
class EditorSearchCommands;
} // namespace organizer

namespace zysedit {

class Document;
class EditorCommands;
class EditorOptions;

// The print system's printers as last asked; none are known until they are.
struct PrinterState {
    bool available = false;
    bool installed = false;
    QString name;

    // Asks the print system again.
    void refresh();
};

// The snapshot of the editor's state. The clipboard is read only when clipboardReady.
CommandSnapshot readCommandSnapshot(QsciScintilla* memo, const Document& document,
                                    EditorOptions& options, organizer::EditorSearchCommands& search,
                                    EditorCommands& commands, const PrinterState& printers,
                                    bool clipboardReady);

} // namespace zysedit
