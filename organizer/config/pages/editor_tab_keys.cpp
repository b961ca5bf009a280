/*
 * Moves the keyboard focus out of an editor on Tab and Shift+Tab when the editor is not to take
 * them. The switch lives in an event filter that is the editor's child: setEditorTakesTab makes it
 * on first use and later only changes its flag, and both functions find it again by name.
 */
#include "organizer/config/pages/editor_tab_keys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace config {

namespace {

class TabKeyFilter : public QObject {
public:
    static constexpr char kName[] = "TabKeyFilter";
    explicit TabKeyFilter(QWidget* editor) : QObject(editor), editor_(editor) {
        setObjectName(QLatin1String(kName));
        editor->installEventFilter(this);
    }
    bool takesTab = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // With takesTab on, the filter stays installed but lets everything through.
        if (takesTab || event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool forward = key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier;
        // Qt reports Shift+Tab as Key_Backtab. Tab with another modifier, such as Ctrl+Tab,
        // matches neither test and goes on to the editor.
        const bool backward = key->key() == Qt::Key_Backtab;
        if (!forward && !backward)
            return QObject::eventFilter(watched, event);
        // An open completion list ("SCP", the editor's child) takes Tab to complete.
        if (const auto* list = editor_->findChild<QWidget*>(QStringLiteral("SCP"));
            list && list->isVisible())
            return QObject::eventFilter(watched, event);
        QWidget* next = editor_;
        // The focus chain is a ring, so the walk ends at the editor itself when no other widget
        // can take the focus.
        do {
            next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        } while (next != editor_ &&
                 !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)));
        if (next != editor_)
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // The key is swallowed even when the focus had nowhere to go, so no tab is typed.
        return true;
    }

private:
    QWidget* editor_;
};

// Found by name: the filter has no meta-object of its own to cast by.
TabKeyFilter* filterOf(const QWidget* editor) {
    return static_cast<TabKeyFilter*>(editor->findChild<QObject*>(
        QLatin1String(TabKeyFilter::kName), Qt::FindDirectChildrenOnly));
}

} // namespace

void setEditorTakesTab(QWidget* editor, bool takesTab) {
    TabKeyFilter* filter = filterOf(editor);
    if (!filter)
        filter = new TabKeyFilter(editor);
    filter->takesTab = takesTab;
}

// An editor that was never set up has no filter and keeps its own Tab handling.
bool editorTakesTab(const QWidget* editor) {
    const TabKeyFilter* filter = filterOf(editor);
    return !filter || filter->takesTab;
}

} // namespace config
