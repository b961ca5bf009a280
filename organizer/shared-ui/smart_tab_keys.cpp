/*
 * Gives a QScintilla editor smart Tab and Backspace keys through an event filter that also holds
 * the editor's options. setSmartTabs creates the filter once and later only updates it; each key
 * press then goes to smartTabKey, which works out a target column and replaces text, or returns
 * false so that the editor handles the key itself.
 */
#include "organizer/shared-ui/smart_tab_keys.h"

#include "organizer/core/macro/smart_tabs.h"

#include <QEvent>
#include <QKeyEvent>

#include <Qsci/qsciscintilla.h>

namespace zymacro {

namespace {

// The editor's key handling, found again by its name.
class SmartTabFilter : public QObject {
public:
    static constexpr char kName[] = "SmartTabFilter";
    // The editor is the parent, so it deletes the filter along with itself, and the object name
    // lets filterOf find it again.
    explicit SmartTabFilter(QsciScintilla* editor) : QObject(editor), editor_(editor) {
        setObjectName(QLatin1String(kName));
        editor->installEventFilter(this);
    }
    SmartTabOptions options;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            smartTabKey(editor_, *static_cast<QKeyEvent*>(event), options))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    QsciScintilla* editor_;
};

// The class has no Q_OBJECT, so the search is for a plain QObject by name. The cast holds only
// while no other direct child of the editor bears that name.
SmartTabFilter* filterOf(const QsciScintilla* editor) {
    return static_cast<SmartTabFilter*>(editor->findChild<QObject*>(
        QLatin1String(SmartTabFilter::kName), Qt::FindDirectChildrenOnly));
}

} // namespace

void setSmartTabs(QsciScintilla* editor, SmartTabOptions options) {
    SmartTabFilter* filter = filterOf(editor);
    if (!filter)
        filter = new SmartTabFilter(editor);
    filter->options = options;
}

SmartTabOptions smartTabsOf(const QsciScintilla* editor) {
    const SmartTabFilter* filter = filterOf(editor);
    return filter ? filter->options : SmartTabOptions{};
}

bool smartTabKey(QsciScintilla* editor, const QKeyEvent& key, SmartTabOptions options) {
    const bool tab = key.key() == Qt::Key_Tab && options.smartTab;
    const bool backspace = key.key() == Qt::Key_Backspace && options.smartTabDelete;
    // Only these four modifiers count, so a key that carries just the keypad flag still qualifies.
    const auto modifiers = key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                              Qt::AltModifier | Qt::MetaModifier);
    if ((!tab && !backspace) || modifiers != Qt::NoModifier || editor->isReadOnly() ||
        editor->hasSelectedText())
        return false;
    // Only Tab gives way to a visible list; Backspace goes on.
    if (const auto* list = editor->findChild<QWidget*>(QStringLiteral("SCP"));
        tab && list && list->isVisible())
        return false;

    const int caret = int(editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    const int line = int(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret));
    const int lineStart = int(editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    const QString before = editor->text(lineStart, caret);
    const QString atCaret = editor->text(line).mid(before.size(), 1);
    const LineAbove above = [editor, line](int n) -> std::optional<QString> {
        if (line - 1 - n < 0)
            return std::nullopt;
        return editor->text(line - 1 - n);
    };
    const int tabWidth = editor->tabWidth();
    const bool spacesOnly = !editor->indentationsUseTabs();

    QString replacement;
    if (tab) {
        const int column = columnAfter(before, tabWidth);
        const int target = smartTabColumn(above, column, tabWidth);
        if (target < 0)
            return false;
        replacement = indentFill(column, target, tabWidth, spacesOnly);
    } else {
        // The target is checked before the selection is set, so a refused key reaches the editor
        // with its caret and selection untouched.
        const int target = smartBackspaceColumn(before, atCaret, above, tabWidth);
        if (target < 0)
            return false;
        replacement = indentCutTo(before, target, tabWidth, spacesOnly);
        // Selecting from the line start to the caret makes the replacement below swap everything
        // before the caret for the shortened indentation. Tab sets no selection, so there the same
        // call inserts the fill at the caret.
        editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, lineStart, caret);
    }
    editor->beginUndoAction();
    editor->replaceSelectedText(replacement);
    editor->endUndoAction();
    return true;
}

} // namespace zymacro
