#include "tests/support/wayfold_test.h"

#include "editor/document/memo_accessible.h"
#include "editor/document/memo_changes.h"

#include <QSignalSpy>

#include <Qsci/qsciscintilla.h>

#include <memory>

using namespace zysedit;

namespace {

using Sci = QsciScintillaBase;

// Lines in every width of UTF-8, with Windows line breaks as the editor keeps them.
const QString kSample = QString::fromUtf8("connect 'h\u00f4te'\r\n"
                                          "; \u20ac 5 \U0001F600\U0001F600 x\r\n"
                                          "\r\n"
                                          "sendln '\u65e5\u672c'");

struct Memo {
    std::unique_ptr<QsciScintilla> memo = std::make_unique<QsciScintilla>();
    MemoChanges* changes = new MemoChanges(memo.get());
    Memo() {
        memo->setUtf8(true);
        memo->setText(kSample);
    }
};

// Every character boundary of the control's text maps to the UTF-16 offset QString gives
// it, and back.
void checkOffsets(QsciScintilla* memo) {
    const QString text = memo->text();
    QCOMPARE(accessibleLength(memo), int(text.size()));
    for (int units = 0; units <= text.size(); ++units) {
        if (units > 0 && text.at(units - 1).isHighSurrogate())
            continue;
        const long position = long(text.left(units).toUtf8().size());
        QCOMPARE(offsetOfPosition(memo, position), units);
        QCOMPARE(positionOfOffset(memo, units), position);
        // The caret panel's line and index, as the control's own count gives them.
        int line = -1, index = -1, expectedLine = -1, expectedIndex = -1;
        lineAndIndexOfPosition(memo, position, &line, &index);
        memo->lineIndexFromPosition(int(position), &expectedLine, &expectedIndex);
        QCOMPARE(line, expectedLine);
        QCOMPARE(index, expectedIndex);
    }
}

// Typed at the end, as one undoable step.
void addAtEnd(QsciScintilla* memo, const char* utf8) {
    memo->SendScintilla(Sci::SCI_INSERTTEXT,
                        static_cast<uintptr_t>(memo->SendScintilla(Sci::SCI_GETLENGTH)), utf8);
}

QAccessibleInterface* accessibleOf(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

} // namespace

class TestMemoAccessible : public QObject {
    Q_OBJECT
private slots:
    // The line offsets the control keeps follow every kind of change.
    void offsetsFollowChanges_data() {
        QTest::addColumn<QString>("edit");
        QTest::newRow("as loaded") << "";
        QTest::newRow("pair inserted mid-line") << "insert";
        QTest::newRow("lines removed across characters") << "delete";
        QTest::newRow("removal undone") << "undo";
        QTest::newRow("text replaced") << "replace";
        // Lines of one-byte characters are counted without being read.
        QTest::newRow("one-byte lines, the last one too") << "ascii";
        QTest::newRow("one-byte line given a wider character") << "widen";
        QTest::newRow("wide character removed from a line") << "narrow";
    }
    void offsetsFollowChanges() {
        QFETCH(QString, edit);
        Memo m;
        checkOffsets(m.memo.get()); // the offsets are asked for first with the text as loaded
        QsciScintilla* memo = m.memo.get();
        if (edit == "insert") {
            memo->SendScintilla(Sci::SCI_INSERTTEXT, 22UL, "\xF0\x9F\x98\x80\r\n\xC3\xA9");
        } else if (edit == "delete" || edit == "undo") {
            memo->SendScintilla(Sci::SCI_DELETERANGE, 12UL, 21L);
            if (edit == "undo")
                memo->undo();
        } else if (edit == "replace") {
            memo->setText(QString::fromUtf8("\u00e9\r\n\U0001F600"));
        } else if (edit == "ascii" || edit == "widen") {
            memo->setText(QStringLiteral("connect 'host'\r\nwait 'login:'\r\nsendln 'x'"));
            if (edit == "widen") {
                checkOffsets(memo);
                memo->SendScintilla(Sci::SCI_INSERTTEXT, 20UL, "\xE2\x82\xAC");
                addAtEnd(memo, "\xC3\xA9");
            }
        } else if (edit == "narrow") {
            memo->SendScintilla(Sci::SCI_DELETERANGE, 10UL, 2L); // the \u00f4 of the first line
        }
        checkOffsets(memo);
    }

    void offsetsOutsideTheTextEndAtItsEnds() {
        Memo m;
        const long length = m.memo->SendScintilla(Sci::SCI_GETLENGTH);
        QCOMPARE(positionOfOffset(m.memo.get(), -3), 0L);
        QCOMPARE(positionOfOffset(m.memo.get(), int(kSample.size()) + 10), length);
        QCOMPARE(offsetOfPosition(m.memo.get(), length + 10), int(kSample.size()));
    }

    // A screen reader reads the text, the caret and the selection, and edits through the
    // editable text interface.
    void readerReadsAndEdits() {
        Memo m;
        QsciScintilla* memo = m.memo.get();
        QAccessibleInterface* access = accessibleOf(memo);
        QVERIFY(dynamic_cast<MemoAccessible*>(access));
        QCOMPARE(access->role(), QAccessible::EditableText);
        QVERIFY(access->state().editable);
        QVERIFY(access->state().multiLine);
        QAccessibleTextInterface* text = access->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), int(kSample.size()));
        QCOMPARE(text->text(0, -1), kSample);
        QCOMPARE(text->text(2, 9), kSample.mid(2, 7));

        const int smile = int(kSample.indexOf(QString::fromUtf8("\U0001F600")));
        text->setCursorPosition(smile + 2); // after the first pair
        QCOMPARE(text->cursorPosition(), smile + 2);
        int line = -1, index = -1;
        memo->getCursorPosition(&line, &index);
        QCOMPARE(line, 1);

        QCOMPARE(text->selectionCount(), 0);
        text->setSelection(0, smile, smile + 4);
        QCOMPARE(text->selectionCount(), 1);
        int start = -1, end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(start, smile);
        QCOMPARE(end, smile + 4);
        QCOMPARE(memo->selectedText(), QString::fromUtf8("\U0001F600\U0001F600"));
        text->removeSelection(0);
        QCOMPARE(text->selectionCount(), 0);

        // Lines and words are found around the offset; the last line has no line break.
        QCOMPARE(text->textAtOffset(smile, QAccessible::LineBoundary, &start, &end),
                 QString::fromUtf8("; \u20ac 5 \U0001F600\U0001F600 x\r\n"));
        QCOMPARE(start, int(kSample.indexOf(QLatin1Char(';'))));
        const int last = int(kSample.indexOf(QStringLiteral("sendln")));
        QCOMPARE(text->textAtOffset(last + 2, QAccessible::LineBoundary, &start, &end),
                 QStringLiteral("sendln '") + QString::fromUtf8("\u65e5\u672c'"));
        QCOMPARE(end, int(kSample.size()));
        QCOMPARE(text->textAtOffset(2, QAccessible::WordBoundary, &start, &end).trimmed(),
                 QStringLiteral("connect"));
        QCOMPARE(start, 0);
        QCOMPARE(text->textAfterOffset(0, QAccessible::LineBoundary, &start, &end),
                 QString::fromUtf8("; \u20ac 5 \U0001F600\U0001F600 x\r\n"));
        QCOMPARE(text->textAtOffset(5, QAccessible::NoBoundary, &start, &end), kSample);

        QAccessibleEditableTextInterface* editable = access->editableTextInterface();
        QVERIFY(editable);
        editable->insertText(smile + 2, QString::fromUtf8("\u00e9"));
        QCOMPARE(memo->text(), QString(kSample).insert(smile + 2, QString::fromUtf8("\u00e9")));
        editable->replaceText(0, 7, QStringLiteral("wait"));
        QVERIFY(memo->text().startsWith(QStringLiteral("wait 'h")));
        editable->deleteText(0, 5);
        QVERIFY(memo->text().startsWith(QString::fromUtf8("'h\u00f4te'")));
        memo->undo();
        QVERIFY(memo->text().startsWith(QStringLiteral("wait 'h")));
    }

    // Other controls of the program keep the library's own accessible object.
    void otherControlsKeepTheirOwnObject() {
        QsciScintilla plain;
        plain.setText(QStringLiteral("x"));
        QAccessibleInterface* access = accessibleOf(&plain);
        QVERIFY(access);
        QVERIFY(!dynamic_cast<MemoAccessible*>(access));
        QVERIFY(access->textInterface());
    }

    // A change is announced as it starts, and the control's own signals follow once it is
    // made: once for changes made together, linesChanged only when the line count changed.
    void changesReportedOnceMade() {
        Memo m;
        QsciScintilla* memo = m.memo.get();
        QCoreApplication::processEvents(); // the load's own report
        QSignalSpy changing(m.changes, &MemoChanges::changing);
        QSignalSpy text(memo, &QsciScintilla::textChanged);
        QSignalSpy lines(memo, &QsciScintilla::linesChanged);
        long lengthWhenAnnounced = -1;
        connect(m.changes, &MemoChanges::changing, memo,
                [&] { lengthWhenAnnounced = memo->SendScintilla(Sci::SCI_GETLENGTH); });
        const long length = memo->SendScintilla(Sci::SCI_GETLENGTH);
        addAtEnd(memo, "x");
        QCOMPARE(changing.count(), 1);
        QCOMPARE(lengthWhenAnnounced, length);
        addAtEnd(memo, "y");
        QCOMPARE(changing.count(), 2);
        QTRY_COMPARE(text.count(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(text.count(), 1);
        QCOMPARE(lines.count(), 0);

        addAtEnd(memo, "\r\nz");
        QTRY_COMPARE(text.count(), 2);
        QCOMPARE(lines.count(), 1);
        memo->undo();
        QTRY_COMPARE(text.count(), 3);
        QCOMPARE(lines.count(), 2);
        QCOMPARE(memo->text(), kSample); // the keys were one step
    }
};

WAYFOLD_TEST(TestMemoAccessible)
#include "tst_memo_accessible.moc"
