/*
 * Checks the parsing of completion and template files, the insertion of a template into macro
 * text, and the choice of help target, help file path and forum page. The functions under test get
 * literal bytes and their results are compared by value, so the tests read no real file. QTest
 * pairs a slot whose name ends in _data with the slot of the same base name: the first fills a
 * table, the second runs once per row and fetches the columns by name, so column names and fetched
 * variables must stay equal.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/core/macro/macro_files.h"
#include "organizer/core/macro/macro_help.h"

using namespace organizer;

namespace {

using Entries = QList<CompletionEntry>;
using Items = QList<TemplateMenuItem>;

// The ordinal counts real templates from 1, leaving separators out. The menu name carries it as it
// is, while the number field is one less and matches the template's place in the list of bodies:
// "Login" with ordinal 1 gives MnTemplate1 and 0.
TemplateMenuItem templateItem(const QByteArray& name, int ordinal) {
    return {false, name, "MnTemplate" + QByteArray::number(ordinal), ordinal - 1, {}};
}
// A separator has no body, hence the -1. Its menu name is numbered by the zero-based line of its
// header, not by the template count, so separators do not shift the ordinals of the templates
// around them.
TemplateMenuItem separatorItem(const QByteArray& name, int headerLine) {
    return {true, name, "TemplateSep" + QByteArray::number(headerLine), -1, {}};
}

} // namespace

// Lets QTest store the list in a table column and fetch it again. It has to stand outside the
// unnamed namespace, because it specializes a Qt template that lives at global scope.
Q_DECLARE_METATYPE(Entries)

class MacroFilesTest : public QObject {
    Q_OBJECT
private slots:
    void completionList_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Entries>("entries");
        QTest::newRow("entry") << QByteArray("send::\\style{+B}send\\style{-B} text")
                               << Entries{{"send", "\\style{+B}send\\style{-B} text"}};
        // The line is trimmed before it is split, the parts are not trimmed afterwards: the blank
        // between "wait" and the first :: stays in the shown text, and the second :: stays in the
        // inserted text.
        QTest::newRow("trimmed, shown text split at the first ::")
            << QByteArray("  wait ::a::b  \r\n") << Entries{{"wait ", "a::b"}};
        QTest::newRow("begins with ::") << QByteArray("::abc") << Entries{};
        QTest::newRow("no ::") << QByteArray("send text") << Entries{};
        // Three characters give nothing although a name stands before the ::, while the four of
        // the next row are enough even with an empty text after it.
        QTest::newRow("three characters") << QByteArray("a::") << Entries{};
        QTest::newRow("four characters ending in ::") << QByteArray("ab::") << Entries{{"ab", ""}};
        QTest::newRow("comments") << QByteArray("#a::b\n;c::d\n  #e::f") << Entries{};
        QTest::newRow("CR tags") << QByteArray("if<CR>endif::if block")
                                 << Entries{{"if\r\nendif", "if block"}};
        // The tag is matched by case: only the upper-case form of the row above turns into a CR LF
        // pair.
        QTest::newRow("lower-case tag stays")
            << QByteArray("a<cr>b::x") << Entries{{"a<cr>b", "x"}};
        // A lone CR ends a line as well, so "ignored" is a line of its own without :: and gives no
        // entry. The entry for b stays ahead of a, since the list is not sorted.
        QTest::newRow("file order, any line ends")
            << QByteArray("b::2\rignored\na::1\r\n") << Entries{{"b", "2"}, {"a", "1"}};
        QTest::newRow("empty file") << QByteArray() << Entries{};
    }
    void completionList() {
        QFETCH(QByteArray, text);
        QFETCH(Entries, entries);
        QCOMPARE(parseCompletionList(text), entries);
    }

    void templateFile() {
        const QByteArray text = "intro line\r\n"
                                "[MACRO_TEMPLATE Login]\r\n"
                                "connect host\r\n"
                                "wait 'login:'\r\n"
                                "  [macro_template separator]  \r\n"
                                "lost line\r\n"
                                "[MACRO_TEMPLATE Empty one]\r\n"
                                "[Macro_Template No bracket\r\n"
                                "last\r\n";
        const TemplateFile file = parseTemplateFile(text);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(file.items, (Items{templateItem("Login", 1), separatorItem("separator", 4),
                                    templateItem("Empty one", 2), templateItem("No bracket", 3)}));
        QCOMPARE(file.bodies,
                 (QList<QByteArray>{"connect host\r\nwait 'login:'\r\n", "", "last\r\n"}));
        QVERIFY(file.hasTemplates());
    }

    void templateFileEdges() {
        // A leading separator header, lower case: only the separator, numbered by line 0.
        TemplateFile file = parseTemplateFile("[macro_template separator]\nbody\n");
        QCOMPARE(file.items, (Items{{true, "separator", "TemplateSep0", -1, {}}}));
        QVERIFY(file.bodies.isEmpty());
        QVERIFY(!file.hasTemplates());
        // Without the blank after the prefix the line is no header.
        file = parseTemplateFile("[MACRO_TEMPLATEX]\n[MACRO_TEMPLATE]\n");
        QVERIFY(file.items.isEmpty());
        // The name starts 16 characters after the line's first "[", case kept.
        file = parseTemplateFile(" [MACRO_TEMPLATE  Two  Blanks] tail\n");
        // The bracket, the 14 characters of the word and one blank make up the 16, so the second
        // blank already belongs to the name and the text after the closing bracket is dropped.
        // Calling value(0) yields a default item for an empty list, so a missing header fails the
        // comparison instead of an index check.
        QCOMPARE(file.items.value(0).name, QByteArray(" Two  Blanks"));
        QVERIFY(parseTemplateFile(QByteArray()).items.isEmpty());
    }

    // The selection is cut out first, then the body goes in followed by one more CR LF. Away from
    // a line start a CR LF also goes in front: with "cd" selected in "abcdef", the result is "ab",
    // a line break, the body, a line break and "ef".
    void templateInsertion_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("lineStart");
        QTest::addColumn<QByteArray>("result");
        const QByteArray body = "B1\r\nB2\r\n";
        QTest::newRow("column 1") << QByteArray("ab\r\ncd") << 4 << 0 << true
                                  << QByteArray("ab\r\nB1\r\nB2\r\n\r\ncd");
        QTest::newRow("other column") << QByteArray("ab\r\ncd") << 1 << 0 << false
                                      << QByteArray("a\r\nB1\r\nB2\r\n\r\nb\r\ncd");
        QTest::newRow("selection replaced")
            << QByteArray("abcdef") << 2 << 2 << false << QByteArray("ab\r\nB1\r\nB2\r\n\r\nef");
        QTest::newRow("empty text")
            << QByteArray() << 0 << 0 << true << QByteArray("B1\r\nB2\r\n\r\n");
    }
    void templateInsertion() {
        QFETCH(QByteArray, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(bool, lineStart);
        QFETCH(QByteArray, result);
        QCOMPARE(insertTemplate(text, start, length, lineStart, "B1\r\nB2\r\n"), result);
    }

    // The rows sit on both sides of each border: 0 and below lead to the macro page, 1 to 9999 to
    // the organizer's topics, 10000 starts those of the emulator. Targets are passed as int, so
    // the enum itself needs no column type.
    void helpTargets_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("target");
        QTest::newRow("unknown") << 0 << int(KeywordHelp::MacroPage);
        QTest::newRow("negative") << -3 << int(KeywordHelp::MacroPage);
        QTest::newRow("first organizer topic") << 1 << int(KeywordHelp::OrganizerTopic);
        QTest::newRow("last organizer topic") << 9999 << int(KeywordHelp::OrganizerTopic);
        QTest::newRow("emulator topic") << 10000 << int(KeywordHelp::EmulatorTopic);
    }
    void helpTargets() {
        QFETCH(int, id);
        QFETCH(int, target);
        QCOMPARE(int(keywordHelpTarget(id)), target);
    }

    // The emulator's help file is recognized in any case but keeps the spelling it was asked for,
    // and is looked for beside the emulator's program. The organizer's own file comes from the
    // program folder, which may be given without a closing slash.
    void helpFilePaths() {
        QCOMPARE(HelpFilePath("zentyr.chm", "/opt/zentyr/zyview.exe", "/opt/wayfold/"),
                 QByteArray("/opt/zentyr/zentyr.chm"));
        QCOMPARE(HelpFilePath("Zentyr.CHM", "/opt/zentyr/zyview.exe", "/opt/wayfold"),
                 QByteArray("/opt/zentyr/Zentyr.CHM"));
        QCOMPARE(HelpFilePath("Wayfold.chm", "/opt/zentyr/zyview.exe", "/opt/wayfold"),
                 QByteArray("/opt/wayfold/Wayfold.chm"));
        // No emulator configured: no place for its help file.
        QCOMPARE(HelpFilePath("zentyr.chm", "", "/opt/wayfold"), QByteArray());
        QCOMPARE(helpFileNotFoundText("Wayfold.chm"),
                 QByteArray("Help file 'Wayfold.chm' not found."));
    }

    // Only the scheme and host of an http or https setting survive: surrounding blanks, path and
    // query go, and the forum path is put in their place. An empty setting, another scheme or a
    // plain path leads to the fallback page. A bare string literal streamed into a row is stored
    // as QString, which is why the setting column needs the explicit QByteArray.
    void forumPage_data() {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QString>("page");
        const QString fallback = "https://www.wayfold.example/forum";
        QTest::newRow("https") << QByteArray("https://maker.example")
                               << "https://maker.example/forum";
        QTest::newRow("http with path")
            << QByteArray(" http://maker.example/x?y=1 ") << "http://maker.example/forum";
        QTest::newRow("unset") << QByteArray() << fallback;
        QTest::newRow("file") << QByteArray("file:///etc/passwd") << fallback;
        QTest::newRow("program") << QByteArray("/usr/bin/xterm") << fallback;
        QTest::newRow("other scheme") << QByteArray("javascript:alert(1)") << fallback;
    }
    void forumPage() {
        QFETCH(QByteArray, setting);
        QFETCH(QString, page);
        QCOMPARE(supportForumPage(setting).toString(), page);
    }
};

// The moc include below has to follow the class, because a Q_OBJECT class defined in a .cpp file
// gets its meta-object code from there, and QTest finds the slots through it.
WAYFOLD_TEST(MacroFilesTest)
#include "tst_macro_files.moc"
