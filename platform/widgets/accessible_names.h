#pragma once
// A screen reader names an edit, a list or a box after the label that stands before it
// (the label's buddy); a control without one takes the caption of the group box around
// it, so every edit of a group would be read with the group's caption. Installed once per
// program, the naming walks the layouts of each widget as it first shows and makes every
// label the buddy of the input control that follows it in its row (a form row, the next
// grid cell to the right or, where that is empty, the cell below, the next item of a box
// layout), and names the edit inside an editable combo box after the box.
class QWidget;

namespace platform {

// Watches the application's widgets as they show (call after the QApplication is made).
void installAccessibleNames();

// Names the controls of one widget's layouts now (what the watch does on each show).
void nameControlsFromLabels(QWidget* widget);

} // namespace platform
