/*
 * Tests the text helpers behind macro composition: line ends, the part up to the caret, variable
 * replacement, case mapping, the name rule, the phone and log name filters, path prefixes and
 * prompt texts. Each helper is checked on its own, without a node tree or a run context, and the
 * slots share no state. Table-driven slots get their rows from the slot of the same name ending in
 * _data, which Qt Test calls first. Letters beyond ASCII are written as single Windows-1252 bytes.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/core/macro/macro_compose.h"

#include "platform/codec.h"

using namespace organizer;

class TestMacroComposeText : public QObject {
    Q_OBJECT
private slots:
    void normalizeLines_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty stays empty") << QByteArray() << QByteArray();
        QTest::newRow("last line gets CR LF") << QByteArray("a") << QByteArray("a\r\n");
        QTest::newRow("CR LF kept") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("lone CR") << QByteArray("a\rb") << QByteArray("a\r\nb\r\n");
        QTest::newRow("lone LF") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("empty lines kept")
            << QByteArray("a\n\n\nb") << QByteArray("a\r\n\r\n\r\nb\r\n");
        // CR LF has to be taken as a pair before a lone CR counts. Here the first CR is one break
        // and the pair behind it the second, which leaves one empty line between a and b.
        QTest::newRow("CR then CR LF is two breaks")
            << QByteArray("a\r\r\nb") << QByteArray("a\r\n\r\nb\r\n");
        QTest::newRow("LF then CR is two breaks")
            << QByteArray("a\n\rb") << QByteArray("a\r\n\r\nb\r\n");
        QTest::newRow("a lone break is one empty line") << QByteArray("\r") << QByteArray("\r\n");
        // The lengths 5 and 8 are needed because a QByteArray built from a plain literal ends at
        // the first NUL.
        QTest::newRow("NUL bytes are text")
            << QByteArray("a\0b\nc", 5) << QByteArray("a\0b\r\nc\r\n", 8);
    }
    void normalizeLines() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(normalizeMacroLines(text), expected);
        QCOMPARE(MacroText(text).text(), expected);
        // Text already in its final form must not gain further line ends when it is normalized
        // again.
        QCOMPARE(normalizeMacroLines(expected), expected);
    }

    void linesToCaret_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray five = "one\ntwo\r\nthree\rfour\nfive";
        QTest::newRow("third line") << five << 2 << QByteArray("one\r\ntwo\r\nthree\r\n");
        QTest::newRow("first line") << five << 0 << QByteArray("one\r\n");
        QTest::newRow("last line")
            << five << 4 << QByteArray("one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n");
        QTest::newRow("beyond the end")
            << five << 99 << QByteArray("one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n");
        QTest::newRow("no caret") << five << -1 << QByteArray();
        QTest::newRow("empty lines count") << QByteArray("a\n\nb") << 1 << QByteArray("a\r\n\r\n");
    }
    void linesToCaret() {
        QFETCH(QByteArray, text);
        QFETCH(int, caretLine);
        QFETCH(QByteArray, expected);
        // The namespace is needed: inside the class the plain name finds the test slot, which
        // hides the function.
        QCOMPARE(organizer::linesToCaret(text, caretLine), expected);
    }

    void replaceVariable_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("anyCase");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("exact leaves other spellings")
            << QByteArray("$X$ $x$ $X$") << QByteArray("$X$") << QByteArray("v") << false
            << QByteArray("v $x$ v");
        QTest::newRow("any case takes all spellings")
            << QByteArray("$Name$ $NAME$ $name$") << QByteArray("$NAME$") << QByteArray("v") << true
            << QByteArray("v v v");
        // The search has to go on behind the inserted value. The value contains the variable
        // twice, so searching it again would never end.
        QTest::newRow("inserted value not searched again")
            << QByteArray("$A$.$A$") << QByteArray("$A$") << QByteArray("$A$$A$") << true
            << QByteArray("$A$$A$.$A$$A$");
        QTest::newRow("exact: inserted value not searched again")
            << QByteArray("$A$") << QByteArray("$A$") << QByteArray("$A$$A$") << false
            << QByteArray("$A$$A$");
        QTest::newRow("adjacent occurrences") << QByteArray("$A$$A$") << QByteArray("$a$")
                                              << QByteArray("-") << true << QByteArray("--");
        QTest::newRow("no occurrence") << QByteArray("text") << QByteArray("$A$") << QByteArray("v")
                                       << true << QByteArray("text");
        // Bytes are compared by their upper case in the code page, where E9 maps to C9, so both
        // words match the variable. Folding ASCII letters alone would miss both.
        QTest::newRow("code page letters compare by their upper case")
            << QByteArray("[\xE9t\xE9] [\xC9T\xC9]") << QByteArray("\xC9t\xE9") << QByteArray("x")
            << true << QByteArray("[x] [x]");
    }
    void replaceVariable() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(bool, anyCase);
        QFETCH(QByteArray, expected);
        QCOMPARE(organizer::replaceVariable(text, variable, value, anyCase), expected);
    }

    void codePageCase() {
        // Checked first because the byte pairs below depend on it: FF and 9F are the two cases of
        // one letter here, while DF has no single capital and stays.
        QCOMPARE(platform::codePage(), QByteArray("WINDOWS-1252"));
        QCOMPARE(upperCodePage("abc\xE9\xFF\xDF"), QByteArray("ABC\xC9\x9F\xDF"));
        QCOMPARE(lowerCodePage("ABC\xC9\x9F"), QByteArray("abc\xE9\xFF"));
        // A letter whose other case the code page lacks keeps its byte (micro sign).
        QCOMPARE(upperCodePage("\xB5"), QByteArray("\xB5"));
    }

    // A blank in the name decides the rule. Without one, every spelling takes the name. With one,
    // $connection$ takes the part before the first blank, $CONNECTION$ takes the whole name, and
    // mixed spellings stay.
    void nameRule_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("expected");
        // Text: $connection$|$CONNECTION$|$Connection$|$cONNECTION$
        QTest::newRow("no blank: every spelling")
            << QByteArray("web1") << QByteArray("web1|web1|web1|web1");
        QTest::newRow("blank: first word, whole name, mixed stays")
            << QByteArray("web server 1")
            << QByteArray("web|web server 1|$Connection$|$cONNECTION$");
        QTest::newRow("leading blank: empty first word")
            << QByteArray(" lead") << QByteArray("| lead|$Connection$|$cONNECTION$");
        QTest::newRow("empty name removes every spelling") << QByteArray() << QByteArray("|||");
        QTest::newRow("name with dollar signs inserted as it is")
            << QByteArray("$CONNECTION$")
            << QByteArray("$CONNECTION$|$CONNECTION$|"
                          "$CONNECTION$|$CONNECTION$");
    }
    void nameRule() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, expected);
        MacroText macro("$connection$|$CONNECTION$|$Connection$|$cONNECTION$");
        ReplaceNameVariable(macro, name, "$connection$", "$CONNECTION$");
        QCOMPARE(macro.text(), expected + "\r\n");
    }

    // A number with no dialable character, such as n/a, comes out empty, and variable expansion
    // then leaves the phone variable in the text.
    void phoneDigits_data() {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("blanks dropped, p kept")
            << QByteArray("+1 555 01 p2") << QByteArray("+155501p2");
        QTest::newRow("nothing left") << QByteArray("n/a") << QByteArray();
        QTest::newRow("dial symbols") << QByteArray("#*,P(0)-9") << QByteArray("#*,P09");
        // The literal is split because a hex escape takes in all hex digits that follow, so the 3
        // would become part of it.
        QTest::newRow("high bytes dropped") << QByteArray("1\xB2"
                                                          "3")
                                            << QByteArray("13");
    }
    void phoneDigits() {
        QFETCH(QByteArray, number);
        QFETCH(QByteArray, expected);
        QCOMPARE(FilterPhoneDigits(number), expected);
    }

    void logName_data() {
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("ampersand") << QByteArray("R&D lab_") << QByteArray("R%26D lab_");
        QTest::newRow("kept characters") << QByteArray("(A-z) 09_") << QByteArray("(A-z) 09_");
        // Dots, slashes, backslashes and colons are all encoded, so the base stays a single file
        // name and adds no folder level.
        QTest::newRow("path characters")
            << QByteArray("../x\\y:z_") << QByteArray("%2E%2E%2Fx%5Cy%3Az_");
        QTest::newRow("high and control bytes")
            << QByteArray("\xE9\xFF\t_") << QByteArray("%E9%FF%09_");
        // Without this, a node named %26 and one named & would get the same log name.
        QTest::newRow("percent itself") << QByteArray("50%_") << QByteArray("50%25_");
    }
    void logName() {
        QFETCH(QByteArray, base);
        QFETCH(QByteArray, expected);
        QCOMPARE(EncodeLogName(base), expected);
    }

    // The prefix keeps its closing separator, so \A\B\C gives \A\B\, the value $branch$ takes in a
    // macro. A top-level path leaves just the backslash.
    void branchPrefix_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("three levels") << QByteArray("\\A\\B\\C") << QByteArray("\\A\\B\\");
        QTest::newRow("top level") << QByteArray("\\A") << QByteArray("\\");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("a colon also ends the prefix")
            << QByteArray("\\A\\host:22") << QByteArray("\\A\\host:");
    }
    void branchPrefix() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, expected);
        QCOMPARE(branchPathPrefix(path), expected);
    }

    void promptTexts() {
        // The name lacks the closing dollar sign that the variable has in macro text, $[3]$.
        // Prompt functions are called with this shorter form.
        QCOMPARE(promptVariableName(3), QByteArray("$[3]"));
        QCOMPARE(promptCaption("$[3]"), QByteArray("Value of $[3] required"));
        QCOMPARE(promptLabel("$[3]"), QByteArray("Enter the value of variable $[3]"));
    }
};

WAYFOLD_TEST(TestMacroComposeText)
#include "tst_macro_compose_text.moc"
