#pragma once
// The rules behind the editor window's command refresh and its mouse wheel, as functions
// of a snapshot of the window's state.
#include <QString>

namespace zysedit {

struct CommandSnapshot {
    // The text's length and the selection's, in the same units (the editor's bytes), so
    // that no refresh copies the text.
    qsizetype textLength = 0;
    qsizetype selectionLength = 0;
    bool blank = true; // the text is empty or holds only white space
    bool modified = false;
    bool canUndo = false;
    bool canRedo = false;
    bool clipboardHasText = false;
    bool editorFocused = false;
    bool settingsReady = false;     // the settings are loaded
    bool interpreterExists = false; // the interpreter path names an existing file
    bool printerAvailable = false;  // a default printer
    QString printerName;
    bool printerInstalled = false; // any printer
    bool searchStored = false;     // a search text is stored
    bool showSpecialDown = false;
    bool wordWrapDown = false;
};

struct CommandStates {
    bool newDocument = false;
    bool save = false;
    bool paste = false;
    bool undo = false;
    bool redo = false;
    bool copy = false;
    bool cut = false;
    bool run = false;
    bool runToCursor = false;
    bool quickPrint = false;
    bool printPreview = false; // follows Quick Print
    bool find = false;
    bool replace = false;
    bool findNext = false;
    bool findPrevious = false;
    bool selectAll = false;
    bool printSetup = false;
    QString showSpecialHint;
    QString wordWrapHint;
    QString quickPrintHint;
    bool operator==(const CommandStates&) const = default;
};

CommandStates updateCommandStates(const CommandSnapshot& snapshot);

// The mouse wheel over the editor or the print preview.
struct WheelInput {
    int delta = 0;            // positive: turned away from the user
    bool onlyControl = false; // exactly the Ctrl key, no other key or button
    bool previewVisible = false;
    bool wholePageDown = false;
    bool editorFocused = false;
    int zoomIndex = 0;
    int zoomCount = 9;
    int fontSizeIndex = -1;
    int fontSizeCount = 0;
    bool previousPageEnabled = false;
    bool nextPageEnabled = false;
};

struct WheelDecision {
    enum class Action { None, Zoom, FontSize, PreviousPage, NextPage };
    Action action = Action::None;
    int index = -1;           // the new zoom or font-size index
    bool zoomChanged = false; // the zoom list's change handler runs
    bool handled = false;     // the wheel message goes no further
    bool operator==(const WheelDecision&) const = default;
};

// Ctrl alone steps the preview's zoom (never above "25%") or the editor's font size;
// in the preview at Whole Page a plain wheel turns the pages.
WheelDecision decideWheel(const WheelInput& input);

} // namespace zysedit
