/*
 * Feeds fixed inputs to free functions and compares what they return, from parsing templates and
 * completion entries to decoding bytes and working out paths. A test with a matching _data
 * function runs once for each row that function adds. The tests share no state and need no setup,
 * so they can run in any order or alone.
 */
#include "tests/support/wayfold_test.h"

#include "editor/core/editing_services.h"

using namespace zysedit;

namespace {

TemplateButton button(int ordinal, const char* name, const char* hint = "", bool group = false) {
    TemplateButton b;
    b.ordinal = ordinal;
    b.name = QString::fromUtf8(name);
    b.hint = QString::fromUtf8(hint);
    b.startsGroup = group;
    return b;
}

} // namespace

class TestEditingServices : public QObject {
    Q_OBJECT
private slots:
    void templates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<TemplateButton>>("buttons");
        QTest::addColumn<QStringList>("bodies");
        QTest::newRow("hint after the name")
            << QStringLiteral("[MACRO_TEMPLATE Login][HINT Logs in]\r\nconnect\r\n")
            << QList<TemplateButton>{button(1, "Login", "Logs in")} << QStringList{"connect\r\n"};
        // The hint has no closing bracket and so runs to the end of the line. The body's last line
        // has no line end in the input but gets CR LF all the same.
        QTest::newRow("hint apart from the name, to the line's end")
            << QStringLiteral("[MACRO_TEMPLATE Wait] [HINT Waits a while\nwait 5")
            << QList<TemplateButton>{button(1, "Wait", "Waits a while")}
            << QStringList{"wait 5\r\n"};
        QTest::newRow("lower-case marker is no hint")
            << QStringLiteral("[MACRO_TEMPLATE Login][hint Logs in]\n")
            << QList<TemplateButton>{button(1, "Login")} << QStringList{""};
        // The first closing bracket after the header ends the name, and here that is the hint's
        // own, so "Open [HINT x" becomes the name and nothing is left for a hint.
        QTest::newRow("a name without its bracket has no hint")
            << QStringLiteral("[MACRO_TEMPLATE Open [HINT x]\n")
            << QList<TemplateButton>{button(1, "Open [HINT x")} << QStringList{""};
        // Separators match in any letter case and make no button or body of their own. They use up
        // no ordinal either: B is number 2 and only gains the group flag.
        QTest::newRow("two separators give one group line")
            << QStringLiteral("[MACRO_TEMPLATE A]\na\n[MACRO_TEMPLATE separator]\n"
                              "[MACRO_TEMPLATE SEPARATOR]\n[MACRO_TEMPLATE B]\nb1\nb2\n")
            << QList<TemplateButton>{button(1, "A"), button(2, "B", "", true)}
            << QStringList{"a\r\n", "b1\r\nb2\r\n"};
        QTest::newRow("separator at the end gives nothing")
            << QStringLiteral("[MACRO_TEMPLATE A]\n[MACRO_TEMPLATE Separator]\n")
            << QList<TemplateButton>{button(1, "A")} << QStringList{""};
        // The header may be indented and in lower case, unlike the hint marker above.
        QTest::newRow("lines before the first header belong to none")
            << QStringLiteral("intro\n  [macro_template Gr\u00FC\u00DFe]\nsend '\u00E9'\n")
            << QList<TemplateButton>{button(1, "Gr\u00FC\u00DFe")}
            << QStringList{"send '\u00E9'\r\n"};
        QTest::newRow("no headers")
            << QStringLiteral("just text\n") << QList<TemplateButton>{} << QStringList{};
    }
    void templates() {
        QFETCH(QString, text);
        QFETCH(QList<TemplateButton>, buttons);
        QFETCH(QStringList, bodies);
        const EditorTemplates parsed = parseEditorTemplates(text);
        QCOMPARE(parsed.buttons, buttons);
        QCOMPARE(parsed.bodies, bodies);
        // Names and key tips count from 1 and the tag from 0, so button 2 is MnTemplate2 with key
        // tip T2 and tag 1, the index of its text in bodies.
        for (const TemplateButton& each : parsed.buttons) {
            QCOMPARE(each.objectName(), QStringLiteral("MnTemplate%1").arg(each.ordinal));
            QCOMPARE(each.keyTip(), QStringLiteral("T%1").arg(each.ordinal));
            QCOMPARE(each.tag(), each.ordinal - 1);
        }
    }

    // The inserted text is the body plus CR LF, with another CR LF in front when the caret is not
    // in the first column. An empty body still gives those line breaks.
    void insertion_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("firstColumn");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("first column")
            << QStringLiteral("a\r\n") << true << QStringLiteral("a\r\n\r\n");
        QTest::newRow("other column")
            << QStringLiteral("a\r\n") << false << QStringLiteral("\r\na\r\n\r\n");
        QTest::newRow("no body, first column") << QString() << true << QStringLiteral("\r\n");
        QTest::newRow("no body, other column") << QString() << false << QStringLiteral("\r\n\r\n");
    }
    void insertion() {
        QFETCH(QString, body);
        QFETCH(bool, firstColumn);
        QFETCH(QString, inserted);
        QCOMPARE(templateInsertionText(body, firstColumn), inserted);
    }

    void decodesBySignature_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF"
                                                  "caf\xC3\xA9")
                                    << QStringLiteral("caf\u00E9");
        // The low byte comes first, so AC 20 is U+20AC, the euro sign. The length 6 keeps the zero
        // byte after "a".
        QTest::newRow("UTF-16 LE mark") << QByteArray("\xFF\xFE"
                                                      "a\0\xAC\x20",
                                                      6)
                                        << QStringLiteral("a\u20AC");
        QTest::newRow("UTF-16 BE mark") << QByteArray("\xFE\xFF\0a", 4) << QStringLiteral("a");
        // Without a mark the bytes are read as Windows-1252 has them: E9 is é and 80 is the euro
        // sign.
        QTest::newRow("no mark: code page")
            << QByteArray("caf\xE9 \x80") << QStringLiteral("caf\u00E9 \u20AC");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void decodesBySignature() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeSignedText(bytes), text);
    }

    void completionList() {
        // Three lines give no entry: the one starting with #, the one with nothing before the
        // colons, and the one without colons. In a key, <CR> becomes a line break.
        const QList<CompletionText> entries = parseCompletionText(
            QStringLiteral("# comment\n::skipped\nabc\nwait::\\style{+B}wait\\style{-B} n\n"
                           "send<CR>wait::send \u00E9\n"));
        QCOMPARE(entries, (QList<CompletionText>{{"wait", "\\style{+B}wait\\style{-B} n"},
                                                 {"send\r\nwait", QStringLiteral("send \u00E9")}}));
    }

    void helpFilePlace_data() {
        QTest::addColumn<QString>("interpreter");
        QTest::addColumn<QString>("help");
        QTest::newRow("beside the interpreter")
            << QStringLiteral("/opt/Zentyr/zyrun.exe") << QStringLiteral("/opt/Zentyr/zentyr.chm");
        // The part up to the last slash is kept and the help file's name put after it, so a bare
        // name has no folder to offer.
        QTest::newRow("a folder path")
            << QStringLiteral("/opt/Zentyr/") << QStringLiteral("/opt/Zentyr/zentyr.chm");
        QTest::newRow("empty path: none") << QString() << QString();
        QTest::newRow("bare name: none") << QStringLiteral("zyrun.exe") << QString();
    }
    void helpFilePlace() {
        QFETCH(QString, interpreter);
        QFETCH(QString, help);
        QCOMPARE(emulatorHelpFile(interpreter), help);
    }

    void emulatorPages() {
        // Only path and scheme are compared; the host is left open.
        QCOMPARE(emulatorProjectPage(EmulatorPage::MacroCommandHelp).path(),
                 QStringLiteral("/manual/en/macro/command/"));
        QCOMPARE(emulatorProjectPage(EmulatorPage::ProjectPage).path(), QStringLiteral("/"));
        QCOMPARE(emulatorProjectPage(EmulatorPage::ProjectPage).scheme(), QStringLiteral("https"));
    }
};

WAYFOLD_TEST(TestEditingServices)
#include "tst_editing_services.moc"
