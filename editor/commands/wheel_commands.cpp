/*
 * Connects the wheel decision to the window's widgets: one function collects what the decision
 * depends on, the other carries out its result. Neither decides anything itself, and the changes
 * go through the same lists and actions the user operates.
 */
#include "editor/commands/wheel_commands.h"

#include "editor/commands/editor_commands.h"
#include "editor/options/editor_options.h"
#include "editor/print/editor_printing.h"
#include "editor/ribbon/ribbon_bar.h"

#include <QAction>
#include <QComboBox>

#include <Qsci/qsciscintilla.h>

namespace zysedit {

// The wheel's delta and modifier state are not filled in here; MemoEvents::wheelTurned() sets them
// on the input it receives.
WheelInput readWheelInput(QsciScintilla* memo, QComboBox* zoomList, const RibbonBar& ribbon,
                          EditorCommands& commands, const EditorOptions& options) {
    WheelInput input;
    input.editorFocused = memo->hasFocus();
    input.zoomIndex = zoomList->currentIndex();
    input.zoomCount = zoomList->count();
    input.previewVisible = ribbon.isTabVisible(QStringLiteral("tabPrintPreview"));
    input.wholePageDown = commands.action("dxZoomWholePage")->isChecked();
    input.previousPageEnabled = commands.action("dxPreviousPage")->isEnabled();
    input.nextPageEnabled = commands.action("dxNextPage")->isEnabled();
    input.fontSizeIndex = options.fontSizeList()->currentIndex();
    input.fontSizeCount = options.fontSizeList()->count();
    return input;
}

void applyWheelDecision(const WheelDecision& decision, QComboBox* zoomList,
                        EditorCommands& commands, const EditorOptions& options,
                        EditorPrinting& printing) {
    using Action = WheelDecision::Action;
    if (decision.action == Action::FontSize)
        options.fontSizeList()->setCurrentIndex(decision.index);
    // Setting the list's index already runs the zoom change, so cbScaleChange() is called directly
    // only when the zoom changed without a new index; doing both would apply it twice.
    if (decision.action == Action::Zoom)
        zoomList->setCurrentIndex(decision.index); // runs the zoom change
    else if (decision.zoomChanged)
        printing.cbScaleChange();
    // Triggering the action runs whatever handler the page command has, just as its button would.
    if (decision.action == Action::PreviousPage || decision.action == Action::NextPage)
        commands.action(decision.action == Action::NextPage ? "dxNextPage" : "dxPreviousPage")
            ->trigger();
}

} // namespace zysedit
