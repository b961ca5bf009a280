/*
 * Checks the column arithmetic behind smart Tab and Backspace: where a Tab goes, judging by the
 * lines above, what white space fills the way there, how far a Backspace goes back, and how an
 * indentation is shortened to a column. Columns count from 0 and are visual, so a tab character
 * covers the columns up to the next stop. Lines above the caret are supplied through a callback
 * instead of an editor, and a result of -1 means that there is no smart column to go to.
 */
#include "organizer/core/macro/smart_tabs.h"
#include "tests/support/wayfold_test.h"

using namespace zymacro;

namespace {

// The lines above the caret, nearest first.
LineAbove linesAbove(const QStringList& lines) {
    // The list is captured by value, so the callback stays usable after the argument is gone.
    // Running out of lines gives nullopt, which is different from an empty line: an empty line is
    // passed over, nullopt ends the search.
    return [lines](int n) -> std::optional<QString> {
        if (n >= lines.size())
            return std::nullopt;
        return lines.at(n);
    };
}

// Every tab example below counts on stops at 0, 4, 8 and so on; another width changes the expected
// columns.
constexpr int kTabWidth = 4;

} // namespace

class SmartTabsTest : public QObject {
    Q_OBJECT
private slots:
    void tabColumn_data() {
        QTest::addColumn<QStringList>("above");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("expected");
        QTest::newRow("from a line's start to the second word")
            << QStringList{"if result = 2"} << 0 << 3;
        // Column 4 lies inside "result", which covers 3 to 8, so the target is the "=" at 10 and
        // not the start of the word the caret is under.
        QTest::newRow("from inside a word") << QStringList{"if result = 2"} << 4 << 10;
        QTest::newRow("from under white space") << QStringList{"    goto x"} << 0 << 4;
        QTest::newRow("shorter and empty lines are passed over")
            << QStringList{"ab", "", "    goto pswd"} << 3 << 4;
        // "abc" reaches past column 1, so it alone is asked and has no further word. The line
        // behind it would have offered column 2, but is not consulted.
        QTest::newRow("the nearest line that reaches decides")
            << QStringList{"abc", "  x y"} << 1 << -1;
        QTest::newRow("no word after the last") << QStringList{"sendln 'yes'"} << 8 << -1;
        QTest::newRow("trailing blanks are no word") << QStringList{"wait   "} << 0 << -1;
        QTest::newRow("no line above") << QStringList{} << 0 << -1;
        QTest::newRow("a tab covers its columns") << QStringList{"\tgoto pswd"} << 2 << 4;
        // The first tab runs from column 1 to 4, which puts "b" at 4, and the second one from 5 to
        // 8, which puts "c" at 8.
        QTest::newRow("tabs further on") << QStringList{"a\tb\tc"} << 4 << 8;
        QTest::newRow("the line end is no character") << QStringList{"if x\r\n"} << 0 << 3;
    }
    void tabColumn() {
        QFETCH(QStringList, above);
        QFETCH(int, column);
        QFETCH(int, expected);
        QCOMPARE(smartTabColumn(linesAbove(above), column, kTabWidth), expected);
    }

    void fill_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("spacesOnly");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tab then blanks") << 0 << 6 << false << "\t  ";
        // The first tab only covers columns 2 and 3, the second 4 to 7, and one blank is left for
        // column 8. A tab is used only where it does not pass the target, hence the plain blank in
        // the next row.
        QTest::newRow("from between stops") << 2 << 9 << false << "\t\t ";
        QTest::newRow("before the next stop") << 2 << 3 << false << " ";
        QTest::newRow("exactly to a stop") << 4 << 8 << false << "\t";
        QTest::newRow("blanks only") << 0 << 6 << true << "      ";
    }
    void fill() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, spacesOnly);
        QFETCH(QString, expected);
        QCOMPARE(indentFill(from, to, kTabWidth, spacesOnly), expected);
    }

    // The caret must stand right behind a non-empty indentation, with text or the line end after
    // it; otherwise the answer is -1. The target is the indentation of the nearest line above that
    // is smaller than the current one, or 0 if there is none.
    void backspaceColumn_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("atCaret");
        QTest::addColumn<QStringList>("above");
        QTest::addColumn<int>("expected");
        QTest::newRow("back to the indentation above") << "        "
                                                       << "x" << QStringList{"    if", "x"} << 4;
        // From column 12 the nearest line already has a smaller indentation, 8, so the search
        // stops there although 4 and 0 follow.
        QTest::newRow("the nearest one that is less")
            << QString(12, u' ') << "x" << QStringList{"        deep", "    mid", "top"} << 8;
        // The line of three blanks would be the nearest smaller indentation, but lines without
        // text are skipped, so "x" at column 0 decides.
        QTest::newRow("white lines do not count") << "    "
                                                  << "y" << QStringList{"   ", "", "x"} << 0;
        QTest::newRow("none less: the line's start")
            << "    "
            << "y" << QStringList{"    a", "        b"} << 0;
        QTest::newRow("at the end of a blank line") << "        "
                                                    << "" << QStringList{"    a"} << 4;
        QTest::newRow("before the line end") << "        "
                                             << "\r" << QStringList{"    a"} << 4;
        QTest::newRow("tabs") << "\t\t"
                              << "x" << QStringList{"\tx"} << 4;
        QTest::newRow("inside the indentation") << "  "
                                                << " " << QStringList{"x"} << -1;
        QTest::newRow("after text") << "ab "
                                    << "c" << QStringList{"x"} << -1;
        QTest::newRow("at the line's start") << ""
                                             << "x" << QStringList{"x"} << -1;
    }
    void backspaceColumn() {
        QFETCH(QString, before);
        QFETCH(QString, atCaret);
        QFETCH(QStringList, above);
        QFETCH(int, expected);
        QCOMPARE(smartBackspaceColumn(before, atCaret, linesAbove(above), kTabWidth), expected);
    }

    void indentCut_data() {
        QTest::addColumn<QString>("indent");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("spacesOnly");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a whole tab") << "\t\t" << 4 << false << "\t";
        // The second tab covers columns 4 to 7 and cannot be kept in part, so the two columns up
        // to 6 are filled with blanks.
        QTest::newRow("into a tab") << "\t\t" << 6 << false << "\t  ";
        QTest::newRow("blanks") << QString(8, u' ') << 4 << true << "    ";
        // The tab after the blank covers only columns 1 to 3. Cutting at 2 removes it and puts one
        // blank in its place, next to the blank that was there.
        QTest::newRow("a blank and a tab") << " \t" << 2 << false << "  ";
        QTest::newRow("all of it") << "\t  " << 0 << false << "";
    }
    void indentCut() {
        QFETCH(QString, indent);
        QFETCH(int, column);
        QFETCH(bool, spacesOnly);
        QFETCH(QString, expected);
        QCOMPARE(indentCutTo(indent, column, kTabWidth, spacesOnly), expected);
    }
};

WAYFOLD_TEST(SmartTabsTest)
#include "tst_smart_tabs.moc"
