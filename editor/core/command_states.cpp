/*
 * Works out, from snapshots of the window's state, which commands are enabled and what a turn of
 * the wheel does. Both functions read only their argument and return a value, so they touch no
 * window and remember nothing between calls.
 */
#include "editor/core/command_states.h"

namespace zysedit {

CommandStates updateCommandStates(const CommandSnapshot& s) {
    CommandStates c;
    const bool empty = s.textLength == 0;
    const bool blank = empty || s.blank;
    c.newDocument = !empty;
    c.save = s.modified;
    c.paste = s.clipboardHasText;
    c.undo = s.canUndo;
    c.redo = s.canRedo;
    c.copy = s.selectionLength > 0;
    c.cut = c.copy;
    c.showSpecialHint = s.showSpecialDown ? QStringLiteral("Hide special characters")
                                          : QStringLiteral("Show special characters");
    c.wordWrapHint =
        s.wordWrapDown ? QStringLiteral("Turn wordwrap off") : QStringLiteral("Turn wordwrap on");
    // Some states build on earlier ones: runToCursor needs run, printPreview copies quickPrint and
    // findNext needs find. Each must stay below the one it reads.
    c.run = !blank && s.settingsReady && s.interpreterExists;
    c.runToCursor = c.run && s.editorFocused;
    c.quickPrint = !blank && s.settingsReady && s.printerAvailable;
    c.printPreview = c.quickPrint;
    c.quickPrintHint = s.printerAvailable ? QStringLiteral("Print [%1]").arg(s.printerName)
                                          : QStringLiteral("No default printer");
    c.find = !blank && s.editorFocused;
    c.replace = c.find;
    c.findNext = c.find && s.searchStored;
    c.findPrevious = c.findNext;
    c.selectAll = !empty && s.selectionLength != s.textLength;
    c.printSetup = s.printerInstalled;
    return c;
}

WheelDecision decideWheel(const WheelInput& in) {
    using Action = WheelDecision::Action;
    WheelDecision d;
    const bool back = in.delta > 0; // away from the user
    if (in.onlyControl) {
        if (in.previewVisible) {
            // A turn away lowers the index but stops at 2; a turn back raises it to zoomCount - 1
            // at most, which is 8 for a count of 9.
            if (back && in.zoomIndex > 2)
                d = {Action::Zoom, in.zoomIndex - 1};
            else if (!back && in.zoomIndex < in.zoomCount - 1)
                d = {Action::Zoom, in.zoomIndex + 1};
        } else if (in.editorFocused) {
            // From index -1 a turn towards the user picks entry 0, unless the list is empty: then
            // -1 < -1 fails.
            if (back && in.fontSizeIndex > 0)
                d = {Action::FontSize, in.fontSizeIndex - 1};
            else if (!back && in.fontSizeIndex < in.fontSizeCount - 1)
                d = {Action::FontSize, in.fontSizeIndex + 1};
        }
        // Must follow the assignments above, which replace the whole decision and would reset both
        // flags.
        d.zoomChanged = true;
        d.handled = true;
        return d;
    }
    if (in.previewVisible && in.wholePageDown) {
        if (back && in.previousPageEnabled)
            d = {Action::PreviousPage, -1, false, true};
        else if (!back && in.nextPageEnabled)
            d = {Action::NextPage, -1, false, true};
    }
    return d;
}

} // namespace zysedit
