/*
 * Keeps one insert/overwrite flag, the form's InsertMode, in step across two Scintilla editors,
 * the schedule edits and the tree's name editors. It works as an event filter: focus changes
 * refresh or clear the status panel, the Insert key flips the flag, and a key typed into a line
 * edit in overwrite mode first gets a character selected. The node pages may be built later than
 * this object, so attachPages runs from whenBuilt and the editor pointers are null until then.
 */
#include "organizer/config/frame/insert_mode.h"

#include "organizer/config/frame/frame_layout.h"
#include "organizer/config/main_form.h"
#include "organizer/config/pages/node_pages_panel.h"
#include "organizer/config/pages/popup_page.h"
#include "organizer/config/pages/schedule_page.h"
#include "organizer/core/tree/command_states.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <Qsci/qsciscintilla.h>

namespace config {

// At the end of the text there is nothing to replace, and an existing selection is left for the
// key to replace, so both cases change nothing.
void selectCharacterToOverwrite(QLineEdit& edit) {
    if (!edit.hasSelectedText() && edit.cursorPosition() < edit.text().size())
        edit.setSelection(edit.cursorPosition(), 1);
}

InsertModeKeys::InsertModeKeys(TMainForm& form, QWidget* nameEditorHost)
    : QObject(&form), form_(form), nameEditorHost_(nameEditorHost) {
    nameEditorHost_->installEventFilter(this);
    NodePagesPanel& pages = form.nodePagesPanel();
    pages.whenBuilt(this, [this, &pages] {
        QList<QWidget*> scheduleEdits;
        for (int field = 0; field < organizer::kScheduleFieldCount; ++field)
            scheduleEdits << pages.schedulePage()->field(organizer::ScheduleField(field));
        attachPages(pages.macroEditor(), pages.popupPage()->editor(), scheduleEdits);
    });
}

void InsertModeKeys::attachPages(QsciScintilla* macroEditor, QsciScintilla* popupEditor,
                                 const QList<QWidget*>& scheduleEdits) {
    macroEditor_ = macroEditor;
    popupEditor_ = popupEditor;
    scheduleEdits_ = scheduleEdits;
    for (QsciScintilla* editor : {macroEditor_, popupEditor_}) {
        editor->installEventFilter(this);
        takeMode(editor);
    }
    for (QWidget* edit : scheduleEdits_)
        edit->installEventFilter(this);
}

bool InsertModeKeys::isNodeEditor(QObject* object) const {
    // The null test matters before attachPages: with no focus widget and no editors yet, null
    // would equal null and count as an editor.
    return object && (object == macroEditor_ || object == popupEditor_);
}

void InsertModeKeys::takeMode(QsciScintilla* editor) {
    // The two flags have opposite senses, so equal values mean disagreement: with InsertMode true
    // and overwriteMode() true, overwrite is switched off.
    if (editor && editor->overwriteMode() == form_.InsertMode)
        editor->setOverwriteMode(!form_.InsertMode);
}

void InsertModeKeys::toggle() {
    form_.InsertMode = !form_.InsertMode;
    takeMode(macroEditor_);
    takeMode(popupEditor_);
    ShowInsertMode();
}

void InsertModeKeys::ShowInsertMode(bool force) {
    QWidget* focus = QApplication::focusWidget();
    const bool shown = force || isNodeEditor(focus) || scheduleEdits_.contains(focus);
    form_.setPanelText(kInsertModePanel,
                       shown ? QString::fromLatin1(organizer::insertModeText(form_.InsertMode))
                             : QString());
}

bool InsertModeKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched == nameEditorHost_) {
        // A name editor appears as a child of the tree pane.
        if (event->type() == QEvent::ChildPolished) {
            // ChildPolished is used since ChildAdded arrives while the child is still being
            // constructed, when the cast to QLineEdit would fail.
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (qobject_cast<QLineEdit*>(child))
                child->installEventFilter(this);
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::FocusIn:
        if (auto* editor = qobject_cast<QsciScintilla*>(watched))
            takeMode(editor);
        if (isNodeEditor(watched) || scheduleEdits_.contains(static_cast<QWidget*>(watched)))
            ShowInsertMode(true);
        break;
    case QEvent::FocusOut:
        if (isNodeEditor(watched)) {
            form_.setPanelText(kInsertModePanel, QString());
            form_.setPanelText(kCaretPanel, QString());
        } else if (scheduleEdits_.contains(static_cast<QWidget*>(watched))) {
            form_.setPanelText(kInsertModePanel, QString());
        }
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isNodeEditor(watched)) {
            if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
                toggle();
                return true; // the editor's own toggle is what toggle() did
            }
            break;
        }
        // The tree's name editor.
        auto* edit = qobject_cast<QLineEdit*>(watched);
        const QString text = key->text();
        // Only keys that will insert a printable character qualify: arrows have empty text and
        // Backspace a control character, so they must not select anything. The event is still
        // passed on, and the edit itself then replaces the selection.
        if (edit && !form_.InsertMode && key->key() != Qt::Key_Return &&
            key->key() != Qt::Key_Enter && !text.isEmpty() && text.at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            selectCharacterToOverwrite(*edit);
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace config
