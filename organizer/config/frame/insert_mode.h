#pragma once
// The window's insert / overwrite mode (`InsertMode` of the main window) as the editors,
// the schedule edits and the tree's name editor follow it, and status panel 3 ("INS" /
// "OVR") that shows it while one of them has the focus.
//
// The Insert key in either node editor inverts the mode; each editor takes the mode
// again whenever it is entered, so both always type alike. A key typed into the name
// editor with nothing selected while the mode is "overwrite" first selects one character
// so that the key replaces it.
#include <QObject>

class QLineEdit;
class QWidget;
class QsciScintilla;

namespace config {

class TMainForm;

class InsertModeKeys : public QObject {
    Q_OBJECT
public:
    // `treeViewport` is the tree view's viewport, where its name editors appear.
    InsertModeKeys(TMainForm& form, QWidget* treeViewport);
    // `macroEditor` and `popupEditor` are the node editors, `scheduleEdits` the Schedule
    // page's five edits, given when the pages are made.
    void attachPages(QsciScintilla* macroEditor, QsciScintilla* popupEditor,
                     const QList<QWidget*>& scheduleEdits);

    // Panel 3 from InsertMode while an editor or schedule edit has the focus (or when
    // `force`), else empty.
    void ShowInsertMode(bool force = false);
    void toggle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isNodeEditor(QObject* object) const;
    void takeMode(QsciScintilla* editor);

    TMainForm& form_;
    QsciScintilla* macroEditor_ = nullptr;
    QsciScintilla* popupEditor_ = nullptr;
    QList<QWidget*> scheduleEdits_;
    QWidget* treeViewport_;
};

// Before a typed key in overwrite mode: selects the character after the caret when
// nothing is selected, so that the key replaces it.
void SelectCharacterToOverwrite(QLineEdit& edit);

} // namespace config
