// A macro editor's margin sized for a text and its highlighter attached, at once when
// shown, at its first Show when not.
#include "organizer/shared-ui/editor_when_shown.h"
#include "tests/support/wayfold_test.h"

#include <QWidget>

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

using namespace zymacro;

namespace {

// The width the editor itself gives the margin for `text`.
int directWidth(const QString& text) {
    QsciScintilla editor;
    editor.setMarginWidth(0, text);
    return editor.marginWidth(0);
}

} // namespace

class EditorWhenShownTest : public QObject {
    Q_OBJECT
private slots:
    void hiddenEditorTakesTheLatestWidthWhenShown() {
        const int four = directWidth(QStringLiteral("0000"));
        QVERIFY(four > 0);
        QWidget page;
        auto* editor = new QsciScintilla(&page);
        editor->setMarginWidth(0, 7);
        setMarginWidthForText(editor, 0, QStringLiteral("00"));
        setMarginWidthForText(editor, 0, QStringLiteral("0000"));
        QCOMPARE(editor->marginWidth(0), 7); // not measured while hidden
        page.show();
        QCOMPARE(editor->marginWidth(0), four);
        // Shown, it measures at once.
        setMarginWidthForText(editor, 0, QStringLiteral("00"));
        QCOMPARE(editor->marginWidth(0), directWidth(QStringLiteral("00")));
    }

    void emptyTextClosesTheMarginAtOnce() {
        QWidget page;
        auto* editor = new QsciScintilla(&page);
        setMarginWidthForText(editor, 0, QStringLiteral("0000"));
        setMarginWidthForText(editor, 0, QString());
        QCOMPARE(editor->marginWidth(0), 0);
        page.show();
        QCOMPARE(editor->marginWidth(0), 0); // the earlier text no longer waits
    }

    // A hidden editor gets its highlighter when shown, before the margins are measured in
    // the highlighter's styles; taking the highlighter off, or a shown editor, acts at once.
    void highlighterWaitsForTheFirstShow() {
        QsciLexerCPP lexer;
        QFont big(QStringLiteral("DejaVu Sans Mono"), 20);
        lexer.setFont(big, QsciScintillaBase::STYLE_LINENUMBER);
        QWidget page;
        auto* editor = new QsciScintilla(&page);
        setLexerWhenShown(editor, &lexer);
        setMarginWidthForText(editor, 0, QStringLiteral("0000"));
        QVERIFY(!editor->lexer());
        page.show();
        QCOMPARE(editor->lexer(), static_cast<QsciLexer*>(&lexer));
        const int shownWidth = editor->marginWidth(0);
        editor->setMarginWidth(0, QStringLiteral("0000")); // measured again, in place
        QCOMPARE(shownWidth, editor->marginWidth(0));

        setLexerWhenShown(editor, nullptr);
        QVERIFY(!editor->lexer());
        setLexerWhenShown(editor, &lexer);
        QCOMPARE(editor->lexer(), static_cast<QsciLexer*>(&lexer));
    }

    void highlighterTakenOffBeforeTheShowStaysOff() {
        QsciLexerCPP lexer;
        QWidget page;
        auto* editor = new QsciScintilla(&page);
        setLexerWhenShown(editor, &lexer);
        setLexerWhenShown(editor, nullptr);
        page.show();
        QVERIFY(!editor->lexer());
    }
};

WAYFOLD_TEST(EditorWhenShownTest)
#include "tst_editor_when_shown.moc"
