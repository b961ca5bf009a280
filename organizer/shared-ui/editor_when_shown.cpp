/*
 * Applies margin widths and a lexer at once to a visible editor and stores them for a hidden one.
 * What waits is kept in a helper object, a child of the editor that watches its events, applies
 * the stored values at the Show event and then removes itself. A newer request replaces or cancels
 * the waiting one.
 */
#include "organizer/shared-ui/editor_when_shown.h"

#include <QEvent>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

namespace zymacro {

namespace {

// Holds what was asked for while the editor was hidden, the latest of each, and applies
// it at the editor's first Show.
class PendingSetup : public QObject {
public:
    static constexpr const char* kName = "zymacroPendingEditorSetup";

    explicit PendingSetup(QsciScintilla* editor) : QObject(editor), editor_(editor) {
        setObjectName(QLatin1String(kName));
        editor->installEventFilter(this);
    }

    // Finds the helper by its object name. The cast is valid only while no other direct child of
    // the editor carries that name.
    static PendingSetup* of(const QsciScintilla* editor) {
        return static_cast<PendingSetup*>(
            editor->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
    }

    QMap<int, QString> marginTexts;
    // A lexer deleted while it waits turns this null and is then not attached.
    QPointer<QsciLexer> lexer; // null: none waits

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == editor_ && event->type() == QEvent::Show) {
            // Stops watching first, so that a later Show does not apply the values again.
            editor_->removeEventFilter(this);
            if (lexer)
                editor_->setLexer(lexer);
            for (auto it = marginTexts.cbegin(); it != marginTexts.cend(); ++it)
                editor_->setMarginWidth(it.key(), it.value());
            // The helper is still running its own event filter here, so it may not be deleted
            // directly.
            deleteLater();
        }
        return false;
    }

private:
    QsciScintilla* editor_;
};

// Created at the first request that has to wait.
PendingSetup* pendingOf(QsciScintilla* editor) {
    PendingSetup* pending = PendingSetup::of(editor);
    return pending ? pending : new PendingSetup(editor);
}

} // namespace

void setMarginWidthForText(QsciScintilla* editor, int margin, const QString& text) {
    PendingSetup* pending = PendingSetup::of(editor);
    // An empty text measures nothing; a shown editor measures at once.
    if (editor->isVisible() || text.isEmpty()) {
        // A text still waiting would overwrite this newer width at the next Show.
        if (pending)
            pending->marginTexts.remove(margin);
        editor->setMarginWidth(margin, text);
        return;
    }
    pendingOf(editor)->marginTexts.insert(margin, text);
}

void setLexerWhenShown(QsciScintilla* editor, QsciLexer* lexer) {
    PendingSetup* pending = PendingSetup::of(editor);
    if (editor->isVisible() || !lexer || editor->lexer() == lexer) {
        // Drops a waiting lexer also when the requested one is already attached; otherwise the
        // older request would replace it at Show.
        if (pending)
            pending->lexer = nullptr;
        if (editor->lexer() != lexer)
            editor->setLexer(lexer);
        return;
    }
    pendingOf(editor)->lexer = lexer;
}

} // namespace zymacro
