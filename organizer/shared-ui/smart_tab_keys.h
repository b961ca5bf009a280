#pragma once
// The smart-tab options of a QScintilla macro editor and the keys they change: Tab goes
// to under the next word of the line above, Backspace at the end of an indentation goes
// back to the indentation of the line above that is indented less. Tabs or blanks fill
// the way as the editor's indentation uses them; each key is one undo step.
class QKeyEvent;
class QsciScintilla;

namespace zymacro {

struct SmartTabOptions {
    bool smartTab = false;
    bool smartTabDelete = false;
    bool operator==(const SmartTabOptions&) const = default;
};

// Sets an editor's options; the first call gives the editor the key handling.
void setSmartTabs(QsciScintilla* editor, SmartTabOptions options);
SmartTabOptions smartTabsOf(const QsciScintilla* editor);

// Tab or Backspace without modifiers and without a selection, done the smart way when
// `options` say so and the rule finds a column; false leaves the key to the editor. An
// open completion list keeps its Tab.
bool smartTabKey(QsciScintilla* editor, const QKeyEvent& key, SmartTabOptions options);

} // namespace zymacro
