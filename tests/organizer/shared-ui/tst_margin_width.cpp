// A macro editor's margin sized for a text, at once when shown, at its first Show when not.
#include "organizer/shared-ui/margin_width.h"
#include "tests/support/wayfold_test.h"

#include <QWidget>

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

class MarginWidthTest : public QObject {
    Q_OBJECT
private slots:
    void hiddenEditorTakesTheLatestWidthWhenShown() {
        const int four = directWidth(QStringLiteral("0000"));
        QVERIFY(four > 0);
        QWidget page;
        auto* editor = new QsciScintilla(&page);
        editor->setMarginWidth(0, 7);
        SetMarginWidthForText(editor, 0, QStringLiteral("00"));
        SetMarginWidthForText(editor, 0, QStringLiteral("0000"));
        QCOMPARE(editor->marginWidth(0), 7); // not measured while hidden
        page.show();
        QCOMPARE(editor->marginWidth(0), four);
        // Shown, it measures at once.
        SetMarginWidthForText(editor, 0, QStringLiteral("00"));
        QCOMPARE(editor->marginWidth(0), directWidth(QStringLiteral("00")));
    }

    void emptyTextClosesTheMarginAtOnce() {
        QWidget page;
        auto* editor = new QsciScintilla(&page);
        SetMarginWidthForText(editor, 0, QStringLiteral("0000"));
        SetMarginWidthForText(editor, 0, QString());
        QCOMPARE(editor->marginWidth(0), 0);
        page.show();
        QCOMPARE(editor->marginWidth(0), 0); // the earlier text no longer waits
    }
};

WAYFOLD_TEST(MarginWidthTest)
#include "tst_margin_width.moc"
