/*
 * Runs the search and replace commands on a real editor while scripts stand in for the user. A Rig
 * supplies the window, the editor and a dialog runner that fills each search dialog and presses
 * OK; replace questions take their answers from a queue. What the user would have seen is read
 * back from recorders of message boxes, questions and dialog placements. Those recorders are
 * shared by all tests, so a Rig clears them before use. Other tests build the dialogs directly to
 * check their layout, history and position.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/shared-ui/editor_search.h"
#include "platform/widgets/message_box.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <memory>

using organizer::EditorSearchCommands;
using organizer::TConfirmReplaceDialog;
using organizer::TTextReplaceDialog;
using organizer::TTextSearchDialog;
namespace confirm_replace_test = organizer::confirm_replace_test;
namespace search_history = organizer::search_history;

using platform::box_test::records;
using Answer = TConfirmReplaceDialog::Answer;

namespace {

// A main window with an editor and the search commands; dialogs are "shown" by a
// script that fills them and presses OK.
struct Rig {
    QMainWindow window;
    QsciScintilla* editor;
    EditorSearchCommands* commands;
    // Stays set after a search, so a later OpenSearchDialog runs the same script again until
    // another replaces it. When empty, the dialog is accepted just as it opened.
    std::function<void(TTextSearchDialog&)> fill;
    // One entry per dialog, taken before the script and OK. It therefore holds the searches up to
    // the previous dialog, and seeing the last search takes one more dialog.
    QStringList shownHistories;

    Rig() {
        editor = new QsciScintilla(&window);
        editor->setUtf8(true);
        // The window takes ownership of its central widget, so the raw editor pointer must not be
        // deleted here.
        window.setCentralWidget(editor);
        window.resize(600, 400);
        commands = new EditorSearchCommands(&window, editor);
        // The lambda holds this Rig's address, so a Rig must stay where it was built and not be
        // copied.
        commands->setDialogRunner([this](TTextSearchDialog& dialog) {
            shownHistories << dialog.SearchForHistory();
            if (fill)
                fill(dialog);
            // click() emits its signal before returning, so the result read next is the one after
            // OK was handled.
            dialog.btnOK->click();
            return dialog.result();
        });
        platform::box_test::clear();
        confirm_replace_test::clear();
    }
    void find(const QString& text, bool fromCaret = false) {
        // Captures by copy, because the script outlives this call and its reference parameters.
        fill = [=](TTextSearchDialog& d) {
            d.setSearchFor(text);
            d.setFromCaret(fromCaret);
        };
        commands->OpenSearchDialog(false);
    }
    void replace(const QString& text, const QString& with) {
        fill = [=](TTextSearchDialog& d) {
            d.setSearchFor(text);
            // The cast relies on OpenSearchDialog(true) passing a replace dialog; this script must
            // not be left in place for a plain search that follows.
            static_cast<TTextReplaceDialog&>(d).setReplaceWith(with);
        };
        commands->OpenSearchDialog(true);
    }
    QString selection() const { return editor->selectedText(); }
    // Counts from 0, as the editor's own positions do.
    int caretLine() const {
        int line, index;
        editor->getCursorPosition(&line, &index);
        return line;
    }
};

} // namespace

class TestSearchReplace : public QObject {
    Q_OBJECT
private slots:
    void historyRules_data() {
        QTest::addColumn<QStringList>("searches");
        QTest::addColumn<QStringList>("history");
        // Texts that differ only in case share one entry. The newer spelling is kept, as
        // historyProperties shows with y and Y.
        QTest::newRow("case duplicates") << QStringList{"abc", "ABC", "abc"} << QStringList{"abc"};
        QTest::newRow("most recent first")
            << QStringList{"a", "b", "c", "b"} << QStringList{"b", "c", "a"};
        QStringList eleven, lastTen;
        for (int i = 0; i < 11; ++i)
            eleven << QString("s%1").arg(i);
        // s0 to s10 are searched, and s10 down to s1 are expected: the list stops at ten and the
        // oldest, s0, drops out.
        for (int i = 10; i > 0; --i)
            lastTen << QString("s%1").arg(i);
        QTest::newRow("eleven searches") << eleven << lastTen;
    }
    void historyRules() {
        QFETCH(QStringList, searches);
        QFETCH(QStringList, history);
        Rig rig;
        rig.editor->setText("abc");
        for (const QString& s : searches)
            rig.find(s);
        rig.find(QString()); // the next dialog shows the history; an empty text is not kept
        QCOMPARE(search_history::fromText(rig.shownHistories.last()), history);
    }

    // Every option box is laid out whole at the default size: none overlaps another or
    // reaches out of its group, also after the dialog takes a larger font.
    void optionsFitTheirGroup_data() {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<int>("pointSize");
        QTest::newRow("search") << false << 0;
        QTest::newRow("replace") << true << 0;
        QTest::newRow("search, large font") << false << 16;
        QTest::newRow("replace, large font") << true << 16;
    }
    void optionsFitTheirGroup() {
        QFETCH(bool, replace);
        QFETCH(int, pointSize);
        std::unique_ptr<TTextSearchDialog> dialog(replace ? new TTextReplaceDialog
                                                          : new TTextSearchDialog);
        // 0 keeps the default font. A larger one is set before the dialog is shown, so the layout
        // measured below already accounts for it.
        if (pointSize > 0) {
            QFont font = dialog->font();
            font.setPointSize(pointSize);
            dialog->setFont(font);
        }
        dialog->show();
        // Geometry is only settled once the window is really on screen; read earlier, it could be
        // the sizes from before the layout ran.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        const QList<QCheckBox*> boxes{dialog->cbSearchCaseSensitive, dialog->cbSearchWholeWords,
                                      dialog->cbSearchFromCursor, dialog->cbSearchSelectedOnly,
                                      dialog->cbRegularExpression};
        const QWidget* group = boxes.first()->parentWidget();
        for (int i = 0; i < boxes.size(); ++i) {
            const QCheckBox* box = boxes.at(i);
            // A box smaller than its size hint would cut off its label.
            QVERIFY2(box->height() >= box->sizeHint().height(), qPrintable(box->text()));
            QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(box->text()));
            // geometry() is relative to the parent widget, so it is compared with the group's
            // rect(), which starts at 0,0.
            QVERIFY2(group->rect().contains(box->geometry()), qPrintable(box->text()));
            if (i > 0)
                QVERIFY2(!boxes.at(i - 1)->geometry().intersects(box->geometry()),
                         qPrintable(box->text()));
        }
        QVERIFY(dialog->rect().contains(group->geometry()));
        QVERIFY(dialog->rect().contains(dialog->btnOK->geometry()));
    }

    void historyProperties() {
        TTextReplaceDialog d;
        QCOMPARE(d.windowTitle(), QString("Replace text"));
        QVERIFY(d.height() >= 210);
        TTextSearchDialog s;
        QCOMPARE(s.windowTitle(), QString("Search Text"));
        QVERIFY(s.width() >= 332 && s.height() >= 180);
        QVERIFY(!s.Backward());
        d.setSearchFor("x");
        // Both line endings are accepted, and the closing one adds no empty fourth entry.
        d.setSearchForHistory("one\r\ntwo\nthree\r\n");
        QCOMPARE(d.cbSearchText->count(), 3);
        QCOMPARE(d.SearchFor(), QString("x")); // the text being edited stays
        d.setReplaceWith("Y");
        d.setReplaceHistory("y");
        // OK puts the current texts at the head of their histories. Here x goes before the three
        // older entries, and Y takes the place of y.
        d.btnOK->click();
        QCOMPARE(d.SearchForHistory(), QString("x\r\none\r\ntwo\r\nthree"));
        QCOMPARE(d.ReplaceHistory(), QString("Y"));
        QStringList many;
        for (int i = 0; i < 14; ++i)
            many << QString::number(i);
        // The limit of ten also holds for a history that is set whole, not only for one grown
        // search by search.
        d.setSearchForHistory(many.join("\n"));
        QCOMPARE(search_history::fromText(d.SearchForHistory()).size(), 10);
    }

    void placement_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("top");
        QTest::addColumn<QPoint>("expected");
        const QRect area(100, 50, 600, 300); // two thirds down: y 250
        // The dialog is 328 x 98; the match line is 16 pixels high.
        QTest::newRow("high match: below") << area << 150 << 100 << QPoint(150, 120);
        // The line's top, 240, is still above 250, but its lower edge, 256, is past it. The dialog
        // goes above and ends 4 pixels over the line: 240 - 98 - 4 = 138.
        QTest::newRow("low match: above") << area << 150 << 240 << QPoint(150, 240 - 98 - 4);
        // 600 + 328 would reach 928, past the area's edge at 700, so x moves back to 372.
        QTest::newRow("kept inside right edge") << area << 600 << 100 << QPoint(700 - 328, 120);
        // The area is 28 pixels narrower than the dialog, so half of that sticks out on each side:
        // x is 100 - 14 = 86.
        QTest::newRow("narrow area: centred")
            << QRect(100, 50, 300, 300) << 150 << 100 << QPoint(100 + (300 - 328) / 2, 120);
    }
    void placement() {
        QFETCH(QRect, area);
        QFETCH(int, x);
        QFETCH(int, top);
        QFETCH(QPoint, expected);
        TConfirmReplaceDialog d;
        QCOMPARE(d.size(), QSize(328, 98));
        // The lower edge of the match line is passed before its top.
        d.PlaceNearMatch(area, x, "abc", top + 16, top);
        QCOMPARE(d.pos(), expected);
        QCOMPARE(d.lblConfirmation->text(), QString("Replace this occurence of \"abc\"?"));
    }

    void replaceDecisions_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("questions");
        // Three answers meet four matches. The fourth question finds the queue empty and still
        // replaces, so the text on the second line becomes X too.
        QTest::newRow("yes, no, yes")
            << QList<int>{Answer::Yes, Answer::No, Answer::Yes} << "X a X\nX" << 4;
        // The first match is kept, the second answer covers itself and both later matches, and
        // nothing more is asked: two questions for four matches.
        QTest::newRow("yes to all") << QList<int>{Answer::No, Answer::YesToAll} << "a X X\nX" << 2;
        // Cancel leaves its own match and those after it alone, but the replacement already made
        // stays.
        QTest::newRow("cancel") << QList<int>{Answer::Yes, Answer::Cancel} << "X a a\na" << 2;
    }
    void replaceDecisions() {
        QFETCH(QList<int>, answers);
        QFETCH(QString, result);
        QFETCH(int, questions);
        Rig rig;
        rig.editor->setText("a a a\na");
        // Each call adds to the queue, so the answers are used in the row's order.
        for (int a : answers)
            confirm_replace_test::answer({Answer(a)});
        rig.replace("a", "X");
        QCOMPARE(rig.editor->text(), result);
        QCOMPARE(confirm_replace_test::questions().size(), questions);
        QCOMPARE(confirm_replace_test::questions().first(),
                 QString("Replace this occurence of \"a\"?"));
        QVERIFY(records().isEmpty()); // found: no warning
        // One undo step takes the whole run back.
        rig.editor->undo();
        QCOMPARE(rig.editor->text(), QString("a a a\na"));
    }

    // A match that already reads like the replacement is passed over without a question, yet it
    // counts as found, so no warning appears either. The comparison is exact: ABC is found by a
    // search that ignores case, differs from abc, and is asked about.
    void replacementEqualToMatchAsksNothing() {
        Rig rig;
        rig.editor->setText("abc abc");
        rig.replace("abc", "abc");
        QCOMPARE(rig.editor->text(), QString("abc abc"));
        QVERIFY(confirm_replace_test::questions().isEmpty());
        QVERIFY(records().isEmpty());
        // A match that differs in case is still asked about.
        rig.editor->setText("ABC");
        rig.replace("abc", "abc");
        QCOMPARE(rig.editor->text(), QString("abc"));
        QCOMPARE(confirm_replace_test::questions().size(), 1);
    }

    void replacesNonAsciiText() {
        Rig rig;
        // The editor holds UTF-8 and counts positions in bytes: the first ä is character 1 but
        // byte 3, after the three bytes of €. Mixing the two counts would replace the wrong part
        // of the text.
        rig.editor->setText(QString::fromUtf8("€ä x ä\n中ä"));
        confirm_replace_test::answer({Answer::YesToAll});
        rig.replace(QString::fromUtf8("ä"), "ae");
        QCOMPARE(rig.editor->text(), QString::fromUtf8("€ae x ae\n中ae"));
    }

    void confirmationPlacedNearTheMatch() {
        Rig rig;
        QString text;
        for (int i = 0; i < 40; ++i)
            text += QString("line %1\n").arg(i);
        rig.editor->setText(text + "match");
        // Placement depends on where the match line is on screen, so the window has to be visible
        // before the replace runs.
        rig.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        rig.editor->setCursorPosition(0, 0);
        rig.replace("line 1\n", "x"); // never matches across lines
        QCOMPARE(records().size(), 1);
        rig.replace("line 1", "L1"); // near the top: below the match line
        const QRect area(rig.window.mapToGlobal(QPoint(0, 0)), rig.window.size());
        QVERIFY(confirm_replace_test::placements().size() >= 1);
        QVERIFY(confirm_replace_test::placements().first().top() > area.top());
        QVERIFY(confirm_replace_test::placements().first().top() < area.top() + area.height() / 2);

        // A match at the bottom of the window: the dialog ends 4 pixels above its line.
        confirm_replace_test::clear();
        // This text is on the last of 41 lines, so the editor has to scroll to it before the
        // dialog is placed.
        rig.replace("match", "found");
        QCOMPARE(confirm_replace_test::placements().size(), 1);
        const long pos = rig.editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
        // Gives the top of the match's line within the viewport; mapped to the screen below, it
        // can be compared with the recorded placement.
        const int y =
            int(rig.editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0ul, pos));
        const int matchTop = rig.editor->viewport()->mapToGlobal(QPoint(0, y)).y();
        // Makes sure the match really lies in the lower part of the window, give or take 20
        // pixels, so that the case measured next is the one above the line.
        QVERIFY(matchTop > area.top() + 2 * area.height() / 3 - 20);
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height,
        // hence the + 1.
        QCOMPARE(confirm_replace_test::placements().first().bottom() + 1, matchTop - 4);
    }

    void notFoundWarnsAndCollapses() {
        Rig rig;
        rig.editor->setText("one two\nthree");
        rig.editor->setSelection(0, 4, 0, 7);
        rig.find("zzz");
        QCOMPARE(records().size(), 1);
        QCOMPARE(records()[0].text, QString("Search string not found"));
        QCOMPARE(records()[0].kind, platform::BoxKind::Warning);
        QVERIFY(!rig.editor->hasSelectedText());
        int line, index;
        rig.editor->getCursorPosition(&line, &index);
        QCOMPARE(index, 7); // forward: the start moved to the end

        // Selected again because the failed search before it collapsed the selection.
        rig.editor->setSelection(0, 4, 0, 7);
        rig.commands->options().findText = "zzz";
        // Runs without a dialog, on the options as they stand; true as the second argument
        // searches backward.
        rig.commands->PerformSearchReplace(false, true);
        rig.editor->getCursorPosition(&line, &index);
        QCOMPARE(index, 4); // backward: the end moved to the start
    }

    void selectionBecomesFindText() {
        Rig rig;
        rig.editor->setText("alpha beta\ngamma");
        QString shown;
        rig.editor->setSelection(0, 6, 0, 10);
        // Only reads the text the dialog opened with and changes nothing.
        rig.fill = [&](TTextSearchDialog& d) { shown = d.SearchFor(); };
        rig.commands->OpenSearchDialog(false);
        QCOMPARE(shown, QString("beta"));
        // Reaches over the line break, and such a selection is not taken as the text to find.
        rig.editor->setSelection(0, 6, 1, 2);
        rig.commands->OpenSearchDialog(false);
        QCOMPARE(shown, QString("beta")); // two lines: the stored text stays
    }

    void findNextContinuesFromCaret() {
        Rig rig;
        rig.editor->setText("x\nab\nab\nab");
        rig.editor->setCursorPosition(2, 1);
        rig.find("ab"); // from-caret off: the whole text, first match on line 1
        QCOMPARE(rig.caretLine(), 1);
        QVERIFY(rig.commands->ContinueFromCaret);
        rig.commands->PerformSearchReplace(false, false);
        QCOMPARE(rig.caretLine(), 2);
        rig.commands->PerformSearchReplace(false, false);
        QCOMPARE(rig.caretLine(), 3);
        rig.commands->PerformSearchReplace(false, true); // Find Previous
        QCOMPARE(rig.selection(), QString("ab"));
        QCOMPARE(rig.caretLine(), 2);
        QVERIFY(records().isEmpty());
        rig.commands->PerformSearchReplace(false, false);
        rig.commands->PerformSearchReplace(false, false);
        QCOMPARE(records().size(), 1); // past the last match
    }

    // Each row's option decides which part of "xabx Abc AB" is hit first. Ignoring case, AB is
    // found inside xabx; as a whole word, ab fits only the final AB. The regular expression needs
    // match case as well, or it would stop at the ab in xabx.
    void searchOptions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("regExp");
        QTest::addColumn<QString>("found");
        QTest::newRow("ignores case") << "AB" << false << false << false << "ab";
        QTest::newRow("match case") << "Ab" << true << false << false << "Ab";
        QTest::newRow("whole word") << "ab" << false << true << false << "AB";
        QTest::newRow("regular expression") << "A[bc]+" << true << false << true << "Abc";
    }
    void searchOptions() {
        QFETCH(QString, text);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(bool, regExp);
        QFETCH(QString, found);
        Rig rig;
        rig.editor->setText("xabx Abc AB");
        rig.fill = [&](TTextSearchDialog& d) {
            d.setSearchFor(text);
            d.setMatchCase(matchCase);
            d.setWholeWord(wholeWord);
            d.setRegExp(regExp);
        };
        rig.commands->OpenSearchDialog(false);
        QCOMPARE(rig.selection(), found);
    }
};

// The class has Q_OBJECT in a source file, so the moc output must be included after it.
WAYFOLD_TEST(TestSearchReplace)
#include "tst_search_replace.moc"
