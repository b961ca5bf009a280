// Tab and Backspace in a macro editor with its smart-tab options on and off.
#include "organizer/shared-ui/smart_tab_keys.h"
#include "tests/support/wayfold_test.h"

#include <Qsci/qsciscintilla.h>

using namespace zymacro;

// Each test builds its editor through editor(), sends one key at a time and compares the last
// line. The fixture owns that editor, so a pointer from editor() is good only until the next call
// of editor() or until cleanup() runs.
class SmartTabKeysTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QsciScintilla> editor_;

    // The editor holding `text` with the caret at the end of its last line.
    QsciScintilla* editor(const QString& text, bool tabs, SmartTabOptions options) {
        editor_ = std::make_unique<QsciScintilla>();
        editor_->setUtf8(true);
        editor_->setTabWidth(4);
        editor_->setIndentationsUseTabs(tabs);
        editor_->setText(text);
        const int last = editor_->lines() - 1;
        // The UTF-8 size is at least the number of characters: "ü" gives 2 for one character. The
        // larger count does no harm here, since no line follows the last one.
        editor_->setCursorPosition(last, int(editor_->text(last).toUtf8().size()));
        setSmartTabs(editor_.get(), options);
        editor_->show();
        return editor_.get();
    }
    QString lastLine() const { return editor_->text(editor_->lines() - 1); }

private slots:
    void cleanup() { editor_.reset(); }

    void tab_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tabs");
        QTest::addColumn<bool>("smart");
        QTest::addColumn<QString>("expected");
        const QString above = QStringLiteral("        sendln 'x'\r\n");
        // The text above starts at column 8, which at a tab width of 4 takes two tabs.
        QTest::newRow("smart, tabs") << above << true << true << "\t\t";
        QTest::newRow("smart, blanks") << above << false << true << "        ";
        // The caret is at column 2: the first tab reaches column 4 and the second column 8, where
        // the text above starts.
        QTest::newRow("smart, from text on") << above + "ab" << true << true << "ab\t\t";
        QTest::newRow("smart, nothing above: a plain tab") << QString() << true << true << "\t";
        // The line above ends at column 1 and the caret is at column 3, so there is nothing to
        // align with. The key goes to the next stop, column 4, by adding one blank.
        QTest::newRow("smart, past the line above: a plain tab")
            << QStringLiteral("x\r\n   ") << false << true << "    ";
        QTest::newRow("off") << above << true << false << "\t";
        QTest::newRow("off, blanks") << above << false << false << "    ";
        QTest::newRow("a character of two bytes before the caret")
            << above + QStringLiteral("\u00fc") << true << true << QStringLiteral("\u00fc\t\t");
    }
    void tab() {
        QFETCH(QString, text);
        QFETCH(bool, tabs);
        QFETCH(bool, smart);
        QFETCH(QString, expected);
        QsciScintilla* e = editor(text, tabs, {smart, false});
        QTest::keyClick(e, Qt::Key_Tab);
        QCOMPARE(lastLine(), expected);
        // One undo takes it all back.
        e->undo();
        QCOMPARE(e->text(), text);
    }

    void backspace_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("smartDelete");
        QTest::addColumn<QString>("expected");
        // The caret follows 12 blanks. The empty line between sets no level, so the level above is
        // the 4 blanks before "if", and one key press removes 8 characters.
        const QString levels = QStringLiteral("    if x\r\n\r\n            ");
        QTest::newRow("back to the level above") << levels << true << "    ";
        QTest::newRow("off: one character") << levels << false << QString(11, u' ');
        QTest::newRow("after text: one character")
            << QStringLiteral("    if x\r\n        ab") << true << "        a";
    }
    void backspace() {
        QFETCH(QString, text);
        QFETCH(bool, smartDelete);
        QFETCH(QString, expected);
        QsciScintilla* e = editor(text, false, {true, smartDelete});
        QTest::keyClick(e, Qt::Key_Backspace);
        QCOMPARE(lastLine(), expected);
    }

    // A selection or a read-only editor leave the keys to the editor.
    void leftToTheEditor() {
        QsciScintilla* e = editor(QStringLiteral("        sendln 'x'\r\nab"), true, {true, true});
        // The selection covers "ab". The editor's own Tab replaces it with a single tab, while
        // aligning with the text above at column 8 would have given two.
        e->setSelection(1, 0, 1, 2);
        QTest::keyClick(e, Qt::Key_Tab);
        QCOMPARE(lastLine(), QStringLiteral("\t"));
        e->setReadOnly(true);
        QTest::keyClick(e, Qt::Key_Tab);
        QCOMPARE(lastLine(), QStringLiteral("\t"));
        QCOMPARE(smartTabsOf(e), (SmartTabOptions{true, true}));
        setSmartTabs(e, {});
        QCOMPARE(smartTabsOf(e), SmartTabOptions{});
    }
};

WAYFOLD_TEST(SmartTabKeysTest)
#include "tst_smart_tab_keys.moc"
