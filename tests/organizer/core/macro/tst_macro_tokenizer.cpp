/*
 * Runs the macro tokenizer over single lines and line sequences in its two dialects and compares
 * the tokens as readable strings. The keyword tables come from a fixture file that is loaded once
 * and shared by the tests, while a new tokenizer is made for each token list, so an open comment
 * cannot leak from one row into the next. Along the way the helper that collects the tokens checks
 * that they join without gaps and that none is empty, so the tables also test the progress of the
 * scanner.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/core/macro/macro_tokenizer.h"

#include <QFile>

using namespace zymacro;

namespace {

// The names become the part before the first colon in the expected strings. A token may itself
// begin with a colon: the label ":loop" reads "label::loop". The switch has no default, so a
// compiler can warn when a new kind is not handled.
const char* kindName(TokenKind k) {
    switch (k) {
    case TokenKind::tkNull:
        return "null";
    case TokenKind::tkComment:
        return "comment";
    case TokenKind::tkIdentifier:
        return "ident";
    case TokenKind::tkKey:
        return "key";
    case TokenKind::tkLabel:
        return "label";
    case TokenKind::tkWayfoldVar:
        return "wfvar";
    case TokenKind::tkNumber:
        return "number";
    case TokenKind::tkSpace:
        return "space";
    case TokenKind::tkString:
        return "string";
    case TokenKind::tkSymbol:
        return "symbol";
    case TokenKind::tkSysVar:
        return "sysvar";
    case TokenKind::tkUnknown:
        return "unknown";
    }
    return "?";
}

// The first call fills both tables from the same text through the initializer of a static, later
// calls only choose one. The tables have static storage because the tokenizer is given a pointer
// to them. If the fixture cannot be opened both stay empty, and the rows that expect key words
// fail.
const KeywordTable& table(KeyFileDialect dialect) {
    static KeywordTable organizer, editor;
    static bool loaded = [] {
        QFile f(wayfold_test::fixturePath("KeyFile.ini"));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = f.readAll();
        return organizer.LoadKeyFile(text) && editor.LoadKeyFile(text, KeyFileDialect::Editor);
    }();
    Q_UNUSED(loaded);
    return dialect == KeyFileDialect::Editor ? editor : organizer;
}

// Tokens of the lines as "kind:text", one line after the other (ranges carry over);
// a line ends with its null token.
QStringList tokens(const QList<QByteArray>& lines, Dialect dialect = Dialect::Organizer) {
    // One tokenizer serves the whole list, which is what lets a block comment opened on one line
    // still be open on the next.
    ZYMacroTokenizer t(dialect, &table(dialect == Dialect::Editor ? KeyFileDialect::Editor
                                                                  : KeyFileDialect::Organizer));
    QStringList out;
    for (int n = 0; n < lines.size(); ++n) {
        // SetLine already reads the first token, so the loop looks at the current token before it
        // calls Next. An empty line is at its end at once and adds only "null".
        t.SetLine(lines[n], n);
        int guard = 0;
        while (!t.GetEol()) {
            out << QString::fromLatin1(kindName(t.GetTokenKind())) + ':' +
                       QString::fromLatin1(t.GetToken());
            // This is the offset just past the current token, where the next one must begin. The
            // check after Next also covers the null token, which therefore has to stand exactly at
            // the end of the line.
            const int before = t.GetTokenPos() + t.tokenLength();
            t.Next();
            // The counter ends a scan that keeps producing tokens without reaching the end. Both
            // failures replace the whole result by a single message, so callers find it in the
            // first element.
            if (t.GetTokenPos() != before || ++guard > 10000)
                return {QStringLiteral("tokenizer did not advance")};
            if (!t.GetEol() && t.tokenLength() <= 0)
                return {QStringLiteral("empty token")};
        }
        out << QStringLiteral("null");
    }
    return out;
}

// The zero characters are added separately because fromLatin1 on a C string stops at the first
// NUL.
QString nul(const char* text, int count) {
    return QString::fromLatin1(text) + QString(count, QChar(0));
}

} // namespace

class TestMacroTokenizer : public QObject {
    Q_OBJECT
private slots:
    void organizerLines_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("expected");
        // The expected list is taken by value so that the closing "null" can be added here; the
        // rows list only the real tokens.
        const auto row = [](const char* name, const QByteArray& line, QStringList expected) {
            QTest::newRow(name) << line << (expected << "null");
        };
        row("key, string, comment", "sendln 'abc' ; done",
            {"key:sendln", "space: ", "string:'abc'", "space: ", "comment:; done"});
        row("key words ignore case", "SENDLN", {"key:SENDLN"});
        row("organizer variable", "$connection$", {"wfvar:$connection$"});
        // The token text stops before the comma, yet the word is not recognized as a variable. The
        // tab row below shows the same: "beep" is unknown when a tab and more text follow, but a
        // key before a blank, a bracket or a trailing tab.
        row("variable with comma", "$connection$, x",
            {"unknown:$connection$", "symbol:,", "space: ", "unknown:x"});
        row("tab is no delimiter", "beep\t; x", {"unknown:beep", "space:\t", "comment:; x"});
        row("trailing tab is trimmed", "beep\t", {"key:beep", "space:\t"});
        row("delimiter cuts the word", "beep(1)",
            {"key:beep", "symbol:(", "unknown:1", "symbol:)"});
        row("system variable", "result=2", {"sysvar:result", "symbol:=", "unknown:2"});
        row("number is looked up", "123", {"unknown:123"});
        row("label with comment", ":loop ; retry", {"label::loop ; retry"});
        // This is the literal text #13, three characters, not a CR byte. It still belongs to the
        // comment, and scanning goes on normally behind it.
        row("#13 ends a comment", "; a #13 beep", {"comment:; a #13", "space: ", "key:beep"});
        row("#13 ends a label", ":x#13beep", {"label::x#13", "key:beep"});
        row("line comment", "x // c", {"unknown:x", "space: ", "comment:// c"});
        row("line ends in //", "x //", {"unknown:x", "space: ", "comment://"});
        // The single star both opens and closes the comment, so no block comment stays open and
        // the x is scanned by itself.
        row("/*/ is whole", "/*/ x", {"comment:/*/", "space: ", "unknown:x"});
        row("block in line", "a/*b*/c", {"unknown:a", "comment:/*b*/", "unknown:c"});
        row("double quote open", "\"abc", {"string:\"abc"});
        row("mixed quotes", "'a\"b'\"c'\"", {"string:'a\"b'", "string:\"c'\""});
        // The longest known symbol is taken at each position: >>>>= splits into >>> and >=, while
        // <<<= splits into << and <=, because < is doubled at most.
        row("symbols", ">>>>=<><<<=!=!==&&&|||",
            {"symbol:>>>", "symbol:>=", "symbol:<>", "symbol:<<", "symbol:<=", "symbol:!=",
             "symbol:!=", "symbol:=", "symbol:&&", "symbol:&", "symbol:||", "symbol:|"});
        row("unknown characters", "#.\\`\xe4\x7f",
            {"unknown:#", "unknown:.", "unknown:\\", "unknown:`",
             QString::fromLatin1("unknown:\xe4"), "unknown:\x7f"});
        row("other characters", "[]{}@?,+",
            {"symbol:[", "symbol:]", "symbol:{", "symbol:}", "symbol:@", "symbol:?", "symbol:,",
             "symbol:+"});
        // Control characters count as blanks, and a CR LF pair ends the run as part of it. In the
        // reverse order, LF then CR, the run stops after the LF and the CR becomes a token of its
        // own.
        row("blank run takes line end", "a  \x01\r\n", {"unknown:a", "space:  \x01\r\n"});
        row("CR LF", "\r\n", {"space:\r\n"});
        row("LF then CR", "\n\r", {"space:\n", "space:\r"});
        // The explicit length is needed since the constructor would otherwise stop at the NUL. A
        // NUL inside the line counts as a blank or as comment text and does not end the scan.
        row("embedded NUL", QByteArray("beep\0x", 6), {"key:beep", nul("space:", 1), "unknown:x"});
        row("NUL in comment", QByteArray("; a\0b", 5), {nul("comment:; a", 1) + "b"});
        row("NUL first", QByteArray("\0\0", 2), {nul("space:", 2)});
        row("bracket variable", "$[1]$",
            {"unknown:$", "symbol:[", "unknown:1", "symbol:]", "unknown:$"});
    }
    void organizerLines() {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, expected);
        QCOMPARE(tokens({line}), expected);
    }

    // The comment token stops before the line end, which follows as a space token. The open
    // comment has to survive a line holding only a line end and a fully empty one; otherwise
    // "word" on the fourth line would be scanned as a plain word.
    void blockCommentAcrossLines() {
        const QStringList got = tokens({"beep /* start\r\n", "\r\n", "", "word */x\r\n", "y"});
        const QStringList expected = {
            "key:beep",  "space: ", "comment:/* start", "space:\r\n", "null",       "space:\r\n",
            "null",      "null",    "comment:word */",  "unknown:x",  "space:\r\n", "null",
            "unknown:y", "null"};
        QCOMPARE(got, expected);
    }

    void rangesStored() {
        ZYMacroTokenizer t(Dialect::Organizer, &table(KeyFileDialect::Organizer));
        t.SetLine("'abc");
        QCOMPARE(t.GetRange(), int(rsSingleQuote));
        t.Next();
        QVERIFY(t.GetEol());
        QCOMPARE(t.GetRange(), int(rsNormal)); // reset when the next token starts
        t.SetLine("/* x");
        t.Next();
        QCOMPARE(t.GetRange(), int(rsBlockComment));
        t.SetLine("x */");
        QCOMPARE(t.GetTokenKind(), TokenKind::tkComment);
        QCOMPARE(t.GetRange(), int(rsNormal));
        t.SetRange(rsBlockComment);
        t.ResetRange();
        QCOMPARE(t.GetRange(), 0);
    }

    // These lines mirror organizer rows whose result differs by dialect. Here the token itself is
    // looked up, so a following tab or comma does not hide a key or variable, "$[1]$" stays whole
    // instead of falling into five tokens, and an ordinary word is an identifier rather than
    // unknown.
    void editorLines_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("expected");
        const auto row = [](const char* name, const QByteArray& line, QStringList expected) {
            QTest::newRow(name) << line << (expected << "null");
        };
        row("bracket variable is one word", "$[1]$ x", {"wfvar:$[1]$", "space: ", "ident:x"});
        row("word itself looked up", "beep\t; x", {"key:beep", "space:\t", "comment:; x"});
        row("variable with comma", "$user$,", {"wfvar:$user$", "symbol:,"});
        row("case ignored", "SendLn", {"key:SendLn"});
        row("no #13 rule", "; a #13 beep", {"comment:; a #13 beep"});
        row("header words have no kind", "", {});
    }
    void editorLines() {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, expected);
        QCOMPARE(tokens({line}, Dialect::Editor), expected);
    }

    // The same kind has a different number in each dialect: the null token is 5 in one and 0 in
    // the other. A number is therefore meaningful only together with its dialect.
    void tokenOrdinals() {
        QCOMPARE(tokenKindOrdinal(Dialect::Organizer, TokenKind::tkComment), 0);
        QCOMPARE(tokenKindOrdinal(Dialect::Organizer, TokenKind::tkNull), 5);
        QCOMPARE(tokenKindOrdinal(Dialect::Organizer, TokenKind::tkUnknown), 10);
        QCOMPARE(tokenKindOrdinal(Dialect::Editor, TokenKind::tkNull), 0);
        QCOMPARE(tokenKindOrdinal(Dialect::Editor, TokenKind::tkUnknown), 11);
    }

    void everyByteAdvances() {
        // Every byte value, alone and after each opener, in both dialects.
        for (Dialect d : {Dialect::Organizer, Dialect::Editor})
            for (int b = 0; b < 256; ++b)
                for (const char* prefix : {"", "'", "/", "/*", ";", ":", ">", "a"}) {
                    const QByteArray line = QByteArray(prefix) + char(b) + char(b);
                    const QStringList got = tokens({line}, d);
                    // The line is reported in hexadecimal because many of these bytes cannot be
                    // printed.
                    QVERIFY2(!got.isEmpty() && got.first() != "tokenizer did not advance" &&
                                 got.first() != "empty token",
                             line.toHex().constData());
                }
    }
};

WAYFOLD_TEST(TestMacroTokenizer)
#include "tst_macro_tokenizer.moc"
