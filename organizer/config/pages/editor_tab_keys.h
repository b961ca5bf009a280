#pragma once
// The Tab key in the node pages' editors (the macro editor and the pop-up editor).
// Without "Enable TABs" the Tab key moves the focus on (Shift+Tab back) instead of
// typing into the editor, so that the keyboard can always leave it; with it, the
// editor takes both keys itself.
class QWidget;

namespace config {

void setEditorTakesTab(QWidget* editor, bool takesTab);
bool editorTakesTab(const QWidget* editor);

} // namespace config
