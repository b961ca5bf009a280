#pragma once
// The mouse wheel over the editor or the preview: what it may do now, and what it does
// once decided (the font size, the preview's zoom or its pages).
#include "editor/core/command_states.h"

class QComboBox;
class QsciScintilla;

namespace zysedit {

class EditorCommands;
class EditorOptions;
class EditorPrinting;
class RibbonBar;

WheelInput readWheelInput(QsciScintilla* memo, QComboBox* zoomList, const RibbonBar& ribbon,
                          EditorCommands& commands, const EditorOptions& options);
void applyWheelDecision(const WheelDecision& decision, QComboBox* zoomList,
                        EditorCommands& commands, const EditorOptions& options,
                        EditorPrinting& printing);

} // namespace zysedit
