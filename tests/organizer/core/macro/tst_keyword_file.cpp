/*
 * Checks how a keyword file becomes a KeywordTable, in which an entry has a keyword, a help id and
 * a kind taken from the bracketed section around it. Texts are built in memory with crlf or read
 * from the KeyFile.ini fixture, loaded, and then looked up by keyword or index. The default rules
 * and KeyFileDialect::Editor are both covered; they differ in the case of headers, in a "[" entry
 * inside [SYMBOLS] and in lines above the first header. Texts of fewer than five lines are
 * refused, and a refused load also drops what an earlier one left.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/core/macro/keyword_file.h"

#include <QFile>

using namespace zymacro;

namespace {

// Ends the last line with CR LF too, so the number of arguments is the number of lines in the
// text.
QByteArray crlf(std::initializer_list<const char*> lines) {
    QByteArray text;
    for (const char* line : lines)
        text += QByteArray(line) + "\r\n";
    return text;
}

// If the fixture cannot be opened the result is empty. LoadKeyFile refuses an empty text, so the
// caller's QVERIFY reports the problem.
QByteArray fixture() {
    QFile f(wayfold_test::fixturePath("KeyFile.ini"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestKeywordFile : public QObject {
    Q_OBJECT
private slots:
    void entries_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("keyword"); // empty: the line is dropped
        QTest::addColumn<int>("helpId");
        QTest::newRow("plain") << QByteArray("beep=1") << QByteArray("beep") << 1;
        // Text that is no number keeps the keyword with help id 0, whereas a line with nothing
        // after the "=" is dropped, as in the "no id" row.
        QTest::newRow("no number") << QByteArray("beep = abc") << QByteArray("beep") << 0;
        // The split is at the last "=", so a keyword may itself contain one: "a=b=3" gives "a=b"
        // with id 3.
        QTest::newRow("last = splits") << QByteArray("a=b=3") << QByteArray("a=b") << 3;
        QTest::newRow("lower-cased") << QByteArray("SendLn = 7") << QByteArray("sendln") << 7;
        QTest::newRow("tab becomes blank") << QByteArray("wait\t=\t12") << QByteArray("wait") << 12;
        QTest::newRow("runs of blanks") << QByteArray("  x    =   5  ") << QByteArray("x") << 5;
        QTest::newRow("negative") << QByteArray("n = -4") << QByteArray("n") << -4;
        // 99999999999 does not fit into a 32-bit int; the id becomes 0 and the keyword stays.
        QTest::newRow("too big") << QByteArray("n = 99999999999") << QByteArray("n") << 0;
        QTest::newRow("comment") << QByteArray("; beep = 1") << QByteArray() << 0;
        QTest::newRow("comma") << QByteArray("a, b = 1") << QByteArray() << 0;
        QTest::newRow("no id") << QByteArray("beep =") << QByteArray() << 0;
        QTest::newRow("no = nor [") << QByteArray("beep 1") << QByteArray() << 0;
        QTest::newRow("empty") << QByteArray("   ") << QByteArray() << 0;
    }
    // The line under test is put between four section headers, which makes five lines, the least
    // that LoadKeyFile accepts. The headers themselves stay in the table, so it holds 4 entries
    // when the line is dropped and 5 when it is kept, with the new entry at index 1, right after
    // [COMMANDS].
    void entries() {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, keyword);
        QFETCH(int, helpId);
        KeywordTable table;
        QVERIFY(table.LoadKeyFile(
            crlf({"[COMMANDS]", line.constData(), "[SYSVARS]", "[WFXKEYWORDS]", "[SYMBOLS]"})));
        if (keyword.isEmpty()) {
            QCOMPARE(table.count(), 4);
            return;
        }
        QCOMPARE(table.count(), 5);
        QCOMPARE(table.keywords()[1], keyword);
        QCOMPARE(table.helpIds()[1], helpId);
        QCOMPARE(table.kindAt(1), KeywordKind::Command);
        QCOMPARE(table.GetKeywordHelpId(keyword), helpId);
    }

    void fixtureSections() {
        KeywordTable table;
        QVERIFY(table.LoadKeyFile(fixture()));
        // Looks up the index first, so the word must be spelled as the table stores it.
        const auto kindOf = [&](const char* w) { return table.kindAt(table.indexOf(w)); };
        QCOMPARE(kindOf("sendln"), KeywordKind::Command);
        QCOMPARE(table.GetKeywordHelpId("sendln"), 1030);
        QCOMPARE(table.GetKeywordHelpId("connect"), 1020);
        QCOMPARE(kindOf("result"), KeywordKind::SysVar); // "[SysVars]" found upper-cased
        QCOMPARE(kindOf("$connection$"), KeywordKind::WayfoldVar);
        QCOMPARE(kindOf("xor"), KeywordKind::Symbol); // "[ = ..." did not end [SYMBOLS]
        QCOMPARE(kindOf("["), KeywordKind::Symbol);
        QCOMPARE(table.GetKeywordHelpId("["), 4020);
        QCOMPARE(table.GetKeywordHelpId("SENDLN"), 0); // callers pass lower case
        QCOMPARE(table.GetKeywordHelpId("commented out"), 0);
        QVERIFY(table.IsWayfoldKeyword("$user$"));
        // The lookup does not fold case, although keywords are lower-cased on loading.
        QVERIFY(!table.IsWayfoldKeyword("$USER$"));
        QVERIFY(!table.IsWayfoldKeyword("beep"));
        // Headers stay in the table as they are.
        QVERIFY(table.keywords().contains("[SysVars]"));
    }

    // "[other]" is no known section but still ends [COMMANDS], so "c" gets no kind. "[=5" is an
    // entry for the keyword "[" and leaves [SYMBOLS] open, so "d" is still a symbol; "[x]" closes
    // it before "e".
    void sectionsEndAtTheNextBracket() {
        KeywordTable table;
        QVERIFY(table.LoadKeyFile(crlf({"a = 1", "[COMMANDS]", "b = 2", "[other]", "c = 3",
                                        "[symbols]", "[=5", "d = 6", "[x]", "e = 7"})));
        QCOMPARE(table.kindAt(table.indexOf("a")), KeywordKind::None);
        QCOMPARE(table.kindAt(table.indexOf("b")), KeywordKind::Command);
        QCOMPARE(table.kindAt(table.indexOf("c")), KeywordKind::None);
        QCOMPARE(table.kindAt(table.indexOf("[")), KeywordKind::Symbol);
        QCOMPARE(table.kindAt(table.indexOf("d")), KeywordKind::Symbol);
        QCOMPARE(table.kindAt(table.indexOf("e")), KeywordKind::None);
        QVERIFY(table.sysVars().isEmpty());
        QCOMPARE(table.GetKeywordHelpId("a"), 1); // outside sections, still has help
    }

    void tooShort_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("four lines")
            << crlf({"[COMMANDS]", "beep = 1", "[SYSVARS]", "x = 2"}) << false;
        // The final line end does not start a fifth line.
        QTest::newRow("four lines, bare LF") << QByteArray("a\nb\nc\nd\n") << false;
        // Blank lines count towards the five, although they give no entries.
        QTest::newRow("five lines") << crlf({"[COMMANDS]", "beep = 1", "", "", ""}) << true;
        // CR, CR LF and LF each end one line, even mixed in one text, and the last line needs no
        // end: a, b, c, d and e make five.
        QTest::newRow("five, last unterminated") << QByteArray("a\rb\r\nc\nd\ne") << true;
    }
    void tooShort() {
        QFETCH(QByteArray, text);
        QFETCH(bool, loaded);
        KeywordTable organizer;
        // Fills the table first, so that the checks after a refused load can tell a cleared table
        // from one that was never loaded.
        QVERIFY(organizer.LoadKeyFile(fixture()));
        QCOMPARE(organizer.LoadKeyFile(text), loaded);
        KeywordTable editor;
        // The minimum of five lines holds for the editor's rules as well.
        QCOMPARE(editor.LoadKeyFile(text, KeyFileDialect::Editor), loaded);
        if (!loaded) {
            // No stale sections or help ids survive a refused file.
            QCOMPARE(organizer.GetKeywordHelpId("beep"), 0);
            QVERIFY(organizer.commands().isEmpty());
            QVERIFY(editor.isEmpty());
        }
    }

    void editorDialect() {
        KeywordTable table;
        QVERIFY(table.LoadKeyFile(crlf({"top = 1", "[Commands]", "Beep  =   5", "[symbols]",
                                        "and = 2", "[ = 3", "or = 4"}),
                                  KeyFileDialect::Editor));
        // These rules lower-case headers too, while the default rules keep "[SysVars]" as written.
        QCOMPARE(table.keywords()[1], QByteArray("[commands]"));
        QCOMPARE(table.kindAt(table.indexOf("beep")), KeywordKind::Command);
        QCOMPARE(table.GetKeywordHelpId("beep"), 5);
        QCOMPARE(table.kindAt(table.indexOf("and")), KeywordKind::Symbol);
        // In the editor's rules the "[" line ends [SYMBOLS].
        QCOMPARE(table.kindAt(table.indexOf("[")), KeywordKind::None);
        // "or" follows the "[" entry that closed the section, so it has no kind either.
        QCOMPARE(table.kindAt(table.indexOf("or")), KeywordKind::None);
        // Missing [SYSVARS] and [WFXKEYWORDS]: the lines above the first bracket get a
        // kind ([SYSVARS] before [WFXKEYWORDS]).
        QCOMPARE(table.kindAt(table.indexOf("top")), KeywordKind::SysVar);
    }

    void editorLoadsTheFile() {
        KeywordTable table;
        QVERIFY(table.loadKeyFileFrom(wayfold_test::fixturePath("KeyFile.ini")));
        // Brackets within a keyword do not make the line a header.
        QCOMPARE(table.kindAt(table.indexOf("$[1]$")), KeywordKind::WayfoldVar);
        // A missing file empties the table that the load above has filled.
        QVERIFY(!table.loadKeyFileFrom(wayfold_test::fixturePath("missing.ini")));
        QVERIFY(table.isEmpty());
    }
};

WAYFOLD_TEST(TestKeywordFile)
#include "tst_keyword_file.moc"
