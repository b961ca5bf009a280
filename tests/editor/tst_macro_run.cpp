/*
 * Checks the rules behind running a macro that need no window. A run goes from the editor's text,
 * cut at the caret for Run to Cursor, through runFileContent into a numbered run file, while the
 * parameter values go through buildParameterText and interpreterArguments to the command line. The
 * other half covers parameter lines kept in the macro itself, where saving and loading must undo
 * each other. Parameter values travel as a list of kParameterCount strings whose first entry is
 * param2.
 */
#include "tests/support/wayfold_test.h"

#include "editor/core/macro_run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zysedit;

namespace {

// Fills up with empty values to kParameterCount, so a row names just the leading ones. Index 0 is
// param2 and index 7 is param9: params({"", "b"}) sets param3 alone.
QStringList params(std::initializer_list<const char*> given) {
    QStringList values;
    for (const char* each : given)
        values << QString::fromUtf8(each);
    while (values.size() < kParameterCount)
        values << QString();
    return values;
}

} // namespace

class TestMacroRun : public QObject {
    Q_OBJECT
private slots:
    void counterRunsFromOneTo254() {
        RunCounter counter;
        QCOMPARE(counter.take(), 1);
        // Together with the first take this makes 254 runs, the whole range before the numbers
        // start over.
        for (int n = 2; n <= 254; ++n)
            QCOMPARE(counter.take(), n);
        // The 255th run takes number 1 again; 0 and 255 are never used.
        QCOMPARE(counter.take(), 1);
        QCOMPARE(counter.take(), 2);
    }

    void runFileNames() {
        QCOMPARE(runFileName(QStringLiteral("4711"), 1), QStringLiteral("~macroE_4711_1.zys"));
        QVERIFY(isRunFileOf(QStringLiteral("~macroE_4711_254.zys"), QStringLiteral("4711")));
        // The process number must match as a whole. 47111 begins with 4711, and 471 is its
        // beginning; taking either for a match would delete files of another process.
        QVERIFY(!isRunFileOf(QStringLiteral("~macroE_47111_3.zys"), QStringLiteral("4711")));
        QVERIFY(!isRunFileOf(QStringLiteral("~macroE_471_3.zys"), QStringLiteral("4711")));
        // The run number may not be empty, and the next check shows that nothing may follow the
        // extension.
        QVERIFY(!isRunFileOf(QStringLiteral("~macroE_4711_.zys"), QStringLiteral("4711")));
        QVERIFY(!isRunFileOf(QStringLiteral("~macroE_4711_3.zys.bak"), QStringLiteral("4711")));
        QVERIFY(!isRunFileOf(QStringLiteral("~macroC3.zys"), QStringLiteral("4711")));
    }

    void deleteKeepsOtherProcessesFiles() {
        QTemporaryDir dir;
        // For process 12 the list holds both near misses, 123 and 1, besides a file of another
        // kind and one that is no macro.
        const QStringList names = {"~macroE_12_1.zys", "~macroE_12_254.zys", "~macroE_123_1.zys",
                                   "~macroE_1_2.zys",  "~macroC1.zys",       "notes.txt"};
        for (const QString& name : names) {
            // The files stay empty because the name alone decides. Each is closed at the end of
            // its turn, before the deletion starts.
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(deleteRunFilesOf(dir.path(), QStringLiteral("12")), 2);
        QStringList left = QDir(dir.path()).entryList(QDir::Files);
        // The comparison below depends on the order. Sorting goes by character code: "n" comes
        // before "~", "C" before "E", and the "2" of 123 before the underscore after 1.
        left.sort();
        QCOMPARE(left, QStringList(
                           {"notes.txt", "~macroC1.zys", "~macroE_123_1.zys", "~macroE_1_2.zys"}));
        // An empty path would mean the current folder to QDir, so it must delete nothing.
        QCOMPARE(deleteRunFilesOf(QString(), QStringLiteral("12")), 0);
    }

    void runFileContent_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty text") << QString() << QByteArray("\r\n");
        QTest::newRow("one line") << QStringLiteral("a") << QByteArray("\r\na\r\n");
        // A break at the end closes line b and opens no further line; without it, as in the row
        // above, one is added.
        QTest::newRow("final break adds no line")
            << QStringLiteral("a\r\nb\r\n") << QByteArray("\r\na\r\nb\r\n");
        QTest::newRow("LF and CR become CR LF")
            << QStringLiteral("a\nb\rc") << QByteArray("\r\na\r\nb\r\nc\r\n");
        // Three breaks come before x: the added empty line and the two empty lines of the text.
        QTest::newRow("empty lines stay")
            << QStringLiteral("\r\n\r\nx") << QByteArray("\r\n\r\n\r\nx\r\n");
        QTest::newRow("non-ASCII becomes ?")
            << QStringLiteral("send \"Gr\u00FC\u00DFe\"") << QByteArray("\r\nsend \"Gr??e\"\r\n");
    }
    void runFileContent() {
        QFETCH(QString, text);
        QFETCH(QByteArray, content);
        // The slot hides the function of the same name, hence the namespace; the same holds for
        // the other qualified calls below.
        QCOMPARE(zysedit::runFileContent(text), content);
    }

    void runFileKeepsOnlyAscii() {
        // Tabs and line breaks are ASCII too and count as kept.
        QVERIFY(runFileKeeps(QStringLiteral("connect 'host'\r\n\twait 5")));
        QVERIFY(!runFileKeeps(QStringLiteral("send '\u20AC'")));
    }

    void collectLinesToCaret_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<QString>("collected");
        // The caret line is counted from 0, while the row names count from 1 as the user sees it.
        QTest::newRow("caret on line 1")
            << QStringLiteral("a\r\nb\r\nc") << 0 << QStringLiteral("a\r\n");
        QTest::newRow("caret on line 2")
            << QStringLiteral("a\r\nb\r\nc") << 1 << QStringLiteral("a\r\nb\r\n");
        // The last line gets a break it did not have, and LF is turned into CR LF on the way.
        QTest::newRow("caret on the last line")
            << QStringLiteral("a\nb") << 1 << QStringLiteral("a\r\nb\r\n");
        // Here the caret is on the empty line after the break, which adds nothing to what is
        // collected.
        QTest::newRow("caret after the final break")
            << QStringLiteral("a\r\n") << 1 << QStringLiteral("a\r\n");
        QTest::newRow("empty text") << QString() << 0 << QString();
    }
    void collectLinesToCaret() {
        QFETCH(QString, text);
        QFETCH(int, caretLine);
        QFETCH(QString, collected);
        QCOMPARE(CollectLinesToCaret(text, caretLine), collected);
        // Run to Cursor on line 1 runs an empty line and line 1.
        if (caretLine == 0 && !text.isEmpty())
            QCOMPARE(zysedit::runFileContent(CollectLinesToCaret(text, caretLine)),
                     QByteArray("\r\na\r\n"));
    }

    void parameterText_data() {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << params({}) << true << QString();
        QTest::newRow("only param2") << params({"x"}) << true << QStringLiteral("x");
        // The values are trimmed at this point and joined with one blank; when loaded from a macro
        // they still have their outer blanks.
        QTest::newRow("values trimmed, single blanks")
            << params({"  a ", "b", " c"}) << true << QStringLiteral("a b c");
        // The values are told apart by position alone. Joined without its empty neighbour, "b"
        // would arrive as param2, so the set is refused and the text stays empty.
        QTest::newRow("gap before a value") << params({"", "b"}) << false << QString();
        QTest::newRow("blank counts as empty") << params({"a", "  ", "c"}) << false << QString();
        // Empty values at the end shift nothing and are accepted.
        QTest::newRow("empty after the last value is fine")
            << params({"a", "b", "", ""}) << true << QStringLiteral("a b");
        QTest::newRow("param9 alone is a gap")
            << params({"", "", "", "", "", "", "", "z"}) << false << QString();
        QTest::newRow("all eight") << params({"2", "3", "4", "5", "6", "7", "8", "9"}) << true
                                   << QStringLiteral("2 3 4 5 6 7 8 9");
    }
    void parameterText() {
        QFETCH(QStringList, values);
        QFETCH(bool, valid);
        QFETCH(QString, text);
        const ParameterText built = buildParameterText(values);
        QCOMPARE(built.valid, valid);
        QCOMPARE(built.text, text);
    }

    void interpreterArguments_data() {
        QTest::addColumn<QString>("parameterText");
        QTest::addColumn<QStringList>("arguments");
        const QString run = QStringLiteral("/tmp/Temp ZYS/~macroE_1_1.zys");
        // The run file comes first in the list. Its folder name holds a blank, which must not
        // split it, as it is passed on as one argument.
        QTest::newRow("no parameters") << QString() << QStringList{run};
        QTest::newRow("one letter") << QStringLiteral("x") << QStringList{run, "x"};
        // The blank inside a value splits like the one between values: "hello world" and "b"
        // arrive as three arguments.
        QTest::newRow("two words become two arguments")
            << QStringLiteral("hello world b") << QStringList{run, "hello", "world", "b"};
        QTest::newRow("quotes group as on Windows")
            << QStringLiteral("\"two words\" b") << QStringList{run, "two words", "b"};
        // No shell reads the line, so such characters pass through unchanged, and without a blank
        // "`ls`;rm|x" stays one argument.
        QTest::newRow("shell characters stay text")
            << QStringLiteral("$(id) `ls`;rm|x") << QStringList{run, "$(id)", "`ls`;rm|x"};
    }
    void interpreterArguments() {
        QFETCH(QString, parameterText);
        QFETCH(QStringList, arguments);
        // The first expected argument doubles as the run file handed in.
        QCOMPARE(zysedit::interpreterArguments(arguments.first(), parameterText), arguments);
    }

    void anyParameterValue() {
        QVERIFY(!zysedit::anyParameterValue(params({})));
        // Blanks and tabs count as no value, in line with the trimming in buildParameterText.
        QVERIFY(!zysedit::anyParameterValue(params({" ", "\t"})));
        QVERIFY(zysedit::anyParameterValue(params({"", "", "v"})));
    }

    void parameterLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("number");
        QTest::newRow("param2") << QStringLiteral(";# param2=abc") << 2;
        QTest::newRow("param9 empty value") << QStringLiteral(";# param9=") << 9;
        // Values start at param2 because the run file itself is the first argument. A result of 0
        // means that the line is no parameter line.
        QTest::newRow("param1 is none") << QStringLiteral(";# param1=x") << 0;
        QTest::newRow("a comment about parameters")
            << QStringLiteral(";# parameters of this macro") << 0;
        QTest::newRow("no equals sign") << QStringLiteral(";# param2 x") << 0;
        QTest::newRow("letter case counts") << QStringLiteral(";# Param2=x") << 0;
        // The line must begin with ";#" in its first column.
        QTest::newRow("leading blank") << QStringLiteral(" ;# param2=x") << 0;
        // These are nine characters and the equals sign would be the tenth, so the length has to
        // be checked before looking for it.
        QTest::newRow("too short") << QStringLiteral(";# param2") << 0;
    }
    void parameterLines() {
        QFETCH(QString, line);
        QFETCH(int, number);
        QCOMPARE(parameterLineNumber(line), number);
    }

    void loadFromMacro_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("none") << QStringLiteral("wait 1\r\n") << params({});
        // The value is everything after the equals sign, outer blanks included; a later line for
        // the same number is passed over.
        QTest::newRow("first of two lines wins, blanks kept")
            << QStringLiteral(";# param2= first \r\n;# param2=second\r\n") << params({" first "});
        // LF and a lone CR both end a line here, and the number in the line, not its place,
        // decides which entry is filled.
        QTest::newRow("anywhere in the text, any order")
            << QStringLiteral("a\n;# param4=d\nb\r;# param3=c") << params({"", "c", "d"});
        QTest::newRow("comment is no parameter")
            << QStringLiteral(";# parameters: none\r\n;# param2=x") << params({"x"});
        // Only the first equals sign separates; further ones and quotes belong to the value.
        QTest::newRow("value with equals and quotes")
            << QStringLiteral(";# param9=a=\"b c\"")
            << params({"", "", "", "", "", "", "", "a=\"b c\""});
    }
    void loadFromMacro() {
        QFETCH(QString, text);
        QFETCH(QStringList, values);
        QCOMPARE(parametersFromText(text), values);
    }

    void loadOffered() {
        // This test is looser than parameterLineNumber: a comment that merely begins with ";#
        // param" is enough, though no value can be read from it.
        QVERIFY(hasParameterLines(QStringLiteral("x\r\n;# parameters")));
        QVERIFY(!hasParameterLines(QStringLiteral("x\r\n ;# param2=a")));
        QVERIFY(!hasParameterLines(QString()));
    }

    void saveInMacro_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<QString>("saved");
        // Lines are written in rising order for the values that are not blank: the empty param3
        // leaves no line, and " a" keeps its blank.
        QTest::newRow("lines on top in order, untrimmed")
            << QStringLiteral("wait 1\r\n") << params({" a", "", "c"}) << QStringLiteral("\r\n")
            << QStringLiteral(";# param2= a\r\n;# param4=c\r\nwait 1\r\n");
        // Old parameter lines go wherever they stand, also those with no new value: param3 near
        // the end disappears.
        QTest::newRow("old lines replaced")
            << QStringLiteral(";# param2=old\r\nwait 1\r\n;# param3=x\r\nend") << params({"new"})
            << QStringLiteral("\r\n") << QStringLiteral(";# param2=new\r\nwait 1\r\nend");
        QTest::newRow("all empty only removes the lines")
            << QStringLiteral("a\r\n;# param2=x\r\nb") << params({}) << QStringLiteral("\r\n")
            << QStringLiteral("a\r\nb");
        // The comment has no digit and equals sign and so survives, but the new lines are put
        // above it.
        QTest::newRow("a user's comment stays")
            << QStringLiteral(";# parameters: host, user\r\n;# param2=h\r\n") << params({"k"})
            << QStringLiteral("\r\n")
            << QStringLiteral(";# param2=k\r\n;# parameters: host, user\r\n");
        // The line end passed in is used for the new lines; the rest of the text keeps its own.
        QTest::newRow("the document's line ends")
            << QStringLiteral("a\nb\n") << params({"v"}) << QStringLiteral("\n")
            << QStringLiteral(";# param2=v\na\nb\n");
        QTest::newRow("empty text") << QString() << params({"p", "q"}) << QStringLiteral("\r\n")
                                    << QStringLiteral(";# param2=p\r\n;# param3=q\r\n");
    }
    void saveInMacro() {
        QFETCH(QString, text);
        QFETCH(QStringList, values);
        QFETCH(QString, lineEnd);
        QFETCH(QString, saved);
        QCOMPARE(saveParametersInText(text, values, lineEnd), saved);
        // What was saved loads back (blank values are not saved).
        QStringList expected = values;
        for (QString& each : expected) {
            // Just the blank values are emptied; one like " a" must come back with its outer
            // blank.
            if (each.trimmed().isEmpty())
                each.clear();
        }
        QCOMPARE(parametersFromText(saved), expected);
    }

    void lineEnds() {
        // The first break in the text decides, even if later ones differ.
        QCOMPARE(lineEndOf(QStringLiteral("a\nb\r\n")), QStringLiteral("\n"));
        // CR followed by LF is one break and must not be taken for a lone CR.
        QCOMPARE(lineEndOf(QStringLiteral("a\r\nb\n")), QStringLiteral("\r\n"));
        QCOMPARE(lineEndOf(QStringLiteral("a\rb")), QStringLiteral("\r"));
        // Without a break to go by, CR LF is the default.
        QCOMPARE(lineEndOf(QStringLiteral("one line")), QStringLiteral("\r\n"));
    }
};

WAYFOLD_TEST(TestMacroRun)
#include "tst_macro_run.moc"
