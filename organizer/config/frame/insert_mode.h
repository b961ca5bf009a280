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
    // `nameEditorHost` is the tree pane, where the tree's name editors appear. The node
    // editors and the Schedule page's five edits follow once the node pages are made.
    InsertModeKeys(TMainForm& form, QWidget* nameEditorHost);

    // Panel 3 from InsertMode while an editor or schedule edit has the focus (or when
    // `force`), else empty.
    void ShowInsertMode(bool force = false);
    void toggle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attachPages(QsciScintilla* macroEditor, QsciScintilla* popupEditor,
                     const QList<QWidget*>& scheduleEdits);
    bool isNodeEditor(QObject* object) const;
    void takeMode(QsciScintilla* editor);

    TMainForm& form_;
    QsciScintilla* macroEditor_ = nullptr;
    QsciScintilla* popupEditor_ = nullptr;
    QList<QWidget*> scheduleEdits_;
    QWidget* nameEditorHost_;
};

// Before a typed key in overwrite mode: selects the character after the caret when
// nothing is selected, so that the key replaces it.
void selectCharacterToOverwrite(QLineEdit& edit);

} // namespace config
