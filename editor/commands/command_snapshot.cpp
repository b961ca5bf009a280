#include "editor/commands/command_snapshot.h"

#include "editor/commands/editor_commands.h"
#include "editor/core/document.h"
#include "editor/document/memo_accessible.h"
#include "editor/options/editor_options.h"
#include "organizer/shared-ui/editor_search.h"
#include "platform/widgets/printers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>

#include <Qsci/qsciscintilla.h>

#include <algorithm>

namespace zysedit {

using organizer::EditorSearchCommands;

namespace {

// Whether the editor holds only white space, line by line from the top: a macro's first
// line mostly ends the search, and only the first characters after a line's indentation
// are read, so the refresh after each key reads neither the text nor a long line whole.
bool isBlank(QsciScintilla* memo) {
    using Sci = QsciScintillaBase;
    const int lines = memo->lines();
    for (int line = 0; line < lines; ++line) {
        const long from = memo->SendScintilla(Sci::SCI_GETLINEINDENTPOSITION, line);
        const long end = memo->SendScintilla(Sci::SCI_GETLINEENDPOSITION, line);
        if (from >= end)
            continue;
        // A few characters decide, unless they are white space the indentation does not
        // count (a form feed); then the rest of the line does.
        constexpr long kProbe = 64;
        if (!textBetween(memo, from, std::min(end, from + kProbe)).trimmed().isEmpty() ||
            (end - from > kProbe && !memo->text(line).trimmed().isEmpty()))
            return false;
    }
    return true;
}

} // namespace

void PrinterState::refresh() {
    available = platform::PrinterAvailable();
    name = platform::selectedPrinterName();
    installed = !platform::printerBackend().printerNames().isEmpty();
}

CommandSnapshot readCommandSnapshot(QsciScintilla* memo, const Document& document,
                                    EditorOptions& options, EditorSearchCommands& search,
                                    EditorCommands& commands, const PrinterState& printers,
                                    bool clipboardReady) {
    CommandSnapshot s;
    using Sci = QsciScintillaBase;
    s.textLength = memo->length();
    s.selectionLength = memo->SendScintilla(Sci::SCI_GETSELECTIONEND) -
                        memo->SendScintilla(Sci::SCI_GETSELECTIONSTART);
    s.blank = isBlank(memo);
    s.modified = document.modified();
    s.canUndo = memo->isUndoAvailable();
    s.canRedo = memo->isRedoAvailable();
    // On X the clipboard's formats are a question to the program that holds it, which the
    // first paint would wait for: they are asked from the end of the start on, whose update
    // follows the first paint.
    const QMimeData* clip = clipboardReady ? QApplication::clipboard()->mimeData() : nullptr;
    s.clipboardHasText = clip && clip->hasText();
    s.editorFocused = memo->hasFocus();
    s.settingsReady = options.ready();
    s.interpreterExists = QFileInfo(options.settings().Path2Zentyr).isFile();
    s.printerAvailable = printers.available;
    s.printerName = printers.name;
    s.printerInstalled = printers.installed;
    s.searchStored = !search.options().findText.isEmpty();
    s.showSpecialDown = commands.action("dxShowSpecialChars")->isChecked();
    s.wordWrapDown = commands.action("dxWordWrap")->isChecked();
    return s;
}

} // namespace zysedit
