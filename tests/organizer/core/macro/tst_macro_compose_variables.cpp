/*
 * Tests how variables in macro text are expanded: user and personal values, folders, file names,
 * prompted numbers and the logging marker. Most slots take fixedContext(), change a field or two
 * and pass text through expand(), whose fixed log base and time make the log names predictable.
 * PromptRecorder plays the user and notes what was asked. The replacement steps run in a set
 * order, so a value can itself be expanded by a later step, and several rows depend on that. The
 * last two slots cover the clock and the context built from the system and the settings.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/core/common/instances.h"
#include "organizer/core/common/service_routines.h"
#include "organizer/core/macro/macro_compose.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/text_coding.h"

#include <QDir>

using namespace organizer;

namespace {

const QDateTime kRunTime(QDate(2026, 3, 4), QTime(5, 6, 7));

// windowsDir, emulatorPath and prompt stay unset, so by default $WINDIR$ becomes empty, paths keep
// their native form and prompted values count as cancelled.
MacroContext fixedContext() {
    MacroContext c;
    c.now = kRunTime;
    c.userName = "Jane.Doe";
    c.computerName = "PC-1";
    c.varName = "Jane Doe";
    c.varEmail = "jane@example.org";
    c.varPhone = "+1 555 01 p2";
    c.varMobile = "n/a";
    c.varPager = "";
    c.logsFolder = "/data/Wayfold/Logs/";
    c.emulatorDir = "/opt/zentyr/";
    c.programFolder = "/opt/wayfold"; // the separator is added
    c.connectionFile = "/home/j/conns/main.wfx";
    return c;
}

// Wine's view of a Linux path, as the emulator launch gives it (no trailing separator).
QByteArray winePath(const QString& path) {
    // cleanPath drops the trailing slash, so /opt/zentyr/ becomes Z:\opt\zentyr, and the expansion
    // has to add the last backslash for folder variables.
    return ("Z:" + QDir::cleanPath(path).replace('/', '\\')).toLatin1();
}

// The returned text ends in CR LF even when the input does not, because MacroText normalizes its
// lines; callers add that to the expected value. A given result is overwritten, not added to.
QByteArray expand(const QByteArray& text, const MacroContext& context,
                  MacroVariant variant = MacroVariant::Utility, ExpandResult* result = nullptr) {
    MacroText macro(text);
    const ExpandResult r = ExpandMacroVariables(macro, "n_", kRunTime, context, variant);
    if (result)
        *result = r;
    return macro.text();
}

// Answers are looked up by the short name, such as $[2]. A variable without an entry is answered
// with ?, so an unplanned value stands out in the text, while a stored nullopt acts as a cancel.
struct PromptRecorder {
    QList<QByteArray> asked;
    QMap<QByteArray, std::optional<QByteArray>> answers;
    // The returned function points back to this recorder, which must therefore outlive the context
    // holding it.
    PromptFunction function() {
        return [this](const QByteArray& variable) -> std::optional<QByteArray> {
            asked.append(variable);
            return answers.value(variable, QByteArray("?"));
        };
    }
};

} // namespace

class TestMacroComposeVariables : public QObject {
    Q_OBJECT
private slots:
    void everyVariable_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        // Spelling selects the case: capitals give the upper-case value, small letters the
        // lower-case one, and $User$ the value as stored. Another mix such as $uSER$ matches none
        // of them.
        QTest::newRow("user, three exact spellings")
            << QByteArray("$USER$ $user$ $User$ $uSER$")
            << QByteArray("JANE.DOE jane.doe Jane.Doe $uSER$");
        QTest::newRow("name any case")
            << QByteArray("$name$ $Name$") << QByteArray("Jane Doe Jane Doe");
        QTest::newRow("email") << QByteArray("$EMail$") << QByteArray("jane@example.org");
        QTest::newRow("phone filtered") << QByteArray("$phone$") << QByteArray("+155501p2");
        // The phone filter leaves nothing of n/a, and a personal value that ends up empty keeps
        // its variable in the text. An empty $WINDIR$ differs: it is replaced by nothing.
        QTest::newRow("mobile without digits stays")
            << QByteArray("$MOBILE$") << QByteArray("$MOBILE$");
        QTest::newRow("empty pager stays") << QByteArray("$PAGER$") << QByteArray("$PAGER$");
        QTest::newRow("logs folder") << QByteArray("$LogDir$") << QByteArray("/data/Wayfold/Logs/");
        QTest::newRow("emulator folder") << QByteArray("$zydir$") << QByteArray("/opt/zentyr/");
        QTest::newRow("no Windows folder") << QByteArray("[$WINDIR$]") << QByteArray("[]");
        QTest::newRow("program folder gets its separator")
            << QByteArray("$WayfoldDir$") << QByteArray("/opt/wayfold/");
        QTest::newRow("log file name, exact spellings")
            << QByteArray("$logfilename$|$LOGFILENAME$|$LogFileName$")
            << QByteArray("n_20260304050607.log|/data/Wayfold/Logs/n_20260304050607.log|"
                          "$LogFileName$");
        QTest::newRow("connection file, exact spellings")
            << QByteArray("$wfxfilename$|$WFXFILENAME$|$WfxFileName$")
            << QByteArray("main.wfx|/home/j/conns/main.wfx|$WfxFileName$");
        QTest::newRow("snippet marker removed") << QByteArray("a$Snippet$b") << QByteArray("ab");
        QTest::newRow("computer name") << QByteArray("$computername$") << QByteArray("PC-1");
        QTest::newRow("hide marker stays") << QByteArray("$HIDE$") << QByteArray("$HIDE$");
        // Prompt numbers lie between 1 and 9. With no prompt set, a recognized number would turn
        // into empty text and be listed as cancelled, so the unchanged text and the empty list
        // show that these two were passed over.
        QTest::newRow("not prompted: 0 and 10")
            << QByteArray("$[0]$ $[10]$") << QByteArray("$[0]$ $[10]$");
    }
    void everyVariable() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        ExpandResult result;
        QCOMPARE(expand(text, fixedContext(), MacroVariant::Utility, &result), expected + "\r\n");
        QVERIFY(!result.logIt);
        QVERIFY(result.cancelledPrompts.isEmpty());
        QCOMPARE(result.logFilePath, QByteArray("/data/Wayfold/Logs/n_20260304050607.log"));
    }

    // Folders and full paths go through the mapping, while bare file names and windowsDir, which
    // is already in the emulator's form, are inserted as they are.
    void wineForm() {
        MacroContext c = fixedContext();
        c.emulatorPath = winePath;
        c.windowsDir = "C:\\windows\\";
        ExpandResult result;
        QCOMPARE(expand("$LOGDIR$|$ZYDIR$|$WINDIR$|$WAYFOLDDIR$|$LOGFILENAME$|$logfilename$|"
                        "$WFXFILENAME$|$wfxfilename$",
                        c, MacroVariant::Utility, &result),
                 QByteArray("Z:\\data\\Wayfold\\Logs\\|Z:\\opt\\zentyr\\|C:\\windows\\|"
                            "Z:\\opt\\wayfold\\|Z:\\data\\Wayfold\\Logs\\n_20260304050607.log|"
                            "n_20260304050607.log|Z:\\home\\j\\conns\\main.wfx|main.wfx\r\n"));
        // The log path goes to the emulator unmapped; the run maps it the same way.
        QCOMPARE(result.logFilePath, QByteArray("/data/Wayfold/Logs/n_20260304050607.log"));
        QCOMPARE(winePath(nativePath(result.logFilePath)),
                 QByteArray("Z:\\data\\Wayfold\\Logs\\n_20260304050607.log"));
    }

    // Folder values get no enclosing quotes even with a blank in them, so a macro can append a
    // file name. File values are quoted if they hold a blank: a b.wfx is, n_20260304050607.log is
    // not.
    void blanksAndQuotes() {
        MacroContext c = fixedContext();
        c.logsFolder = "/data/My \"Logs\"/";
        c.programFolder = "/opt/way fold/";
        c.connectionFile = "/home/j/my conns/a b.wfx";
        QCOMPARE(expand("$LOGDIR$|$WAYFOLDDIR$|$LOGFILENAME$|$logfilename$|$WFXFILENAME$|"
                        "$wfxfilename$",
                        c),
                 QByteArray("/data/My Logs/|/opt/way fold/|"
                            "\"/data/My \"Logs\"/n_20260304050607.log\"|n_20260304050607.log|"
                            "\"/home/j/my conns/a b.wfx\"|\"a b.wfx\"\r\n"));
    }

    // The lower-case variable gives the file name alone. The upper-case one puts the program
    // folder before a name that has no folder, and with no file at all it gives that folder by
    // itself.
    void connectionFileWithoutFolder_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("unsaved tree") << QByteArray() << QByteArray("|/opt/wayfold/");
        QTest::newRow("bare file name")
            << QByteArray("x.wfx") << QByteArray("x.wfx|/opt/wayfold/x.wfx");
    }
    void connectionFileWithoutFolder() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, expected);
        MacroContext c = fixedContext();
        c.connectionFile = file;
        QCOMPARE(expand("$wfxfilename$|$WFXFILENAME$", c), expected + "\r\n");
    }

    void replacementOrder() {
        MacroContext c = fixedContext();
        // A value holding an earlier step's variable stays; a later one is replaced.
        c.varName = "$USER$ $COMPUTERNAME$ $[1]$";
        // The user step is over when $NAME$ is replaced, so the $USER$ it brings in stays, while
        // the computer name and prompt steps are still to come. Moving a step past another would
        // change this result.
        PromptRecorder prompts;
        prompts.answers["$[1]"] = QByteArray("one");
        c.prompt = prompts.function();
        QCOMPARE(expand("$NAME$", c), QByteArray("$USER$ PC-1 one\r\n"));
        // A blank-only personal value leaves the variable.
        c.varName = "  ";
        QCOMPARE(expand("$NAME$", c), QByteArray("$NAME$\r\n"));
    }

    void userNameCase() {
        // Both case forms have to go through the code page, where E9 and C9 are one letter; ASCII
        // rules would leave the E9 in the capital form.
        MacroContext c = fixedContext();
        c.userName = "Ren\xE9";
        QCOMPARE(expand("$USER$ $user$ $User$", c), QByteArray("REN\xC9 ren\xE9 Ren\xE9\r\n"));
    }

    void prompted_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<QByteArray>>("asked");
        QTest::addColumn<QByteArray>("expected");
        // The prompt is triggered by $[5] even without its closing dollar sign, but replacement
        // needs the full $[5]$, so that answer is not inserted. $[2]$ occurs twice and is asked
        // for once.
        QTest::newRow("once per number, unclosed stays")
            << QByteArray("$[2]$-$[5]x-$[2]$") << QList<QByteArray>{"$[2]", "$[5]"}
            << QByteArray("two-$[5]x-two");
        QTest::newRow("in number order")
            << QByteArray("$[9]$ $[3]$ $[1]$") << QList<QByteArray>{"$[1]", "$[3]", "$[9]"}
            << QByteArray("nine three one");
        // An answer holding a later number's variable is asked for; an earlier one stays.
        QTest::newRow("answers hold variables")
            << QByteArray("$[1]$ $[3]$") << QList<QByteArray>{"$[1]", "$[3]", "$[4]"}
            << QByteArray("<four> $[1]$");
        QTest::newRow("none") << QByteArray("plain") << QList<QByteArray>{} << QByteArray("plain");
    }
    void prompted() {
        QFETCH(QByteArray, text);
        QFETCH(QList<QByteArray>, asked);
        QFETCH(QByteArray, expected);
        PromptRecorder prompts;
        prompts.answers = {{"$[1]", QByteArray("one")},
                           {"$[2]", QByteArray("two")},
                           {"$[3]", QByteArray("three")},
                           {"$[4]", QByteArray("four")},
                           {"$[9]", QByteArray("nine")}};
        // Step 1 makes the text <$[4]$> $[3]$, step 3 makes it <$[4]$> $[1]$, and step 4 fills in
        // four. Number 1 is done by then, so the $[1]$ that came in with an answer stays.
        if (QTest::currentDataTag() == QByteArray("answers hold variables")) {
            prompts.answers["$[1]"] = QByteArray("<$[4]$>");
            prompts.answers["$[3]"] = QByteArray("$[1]$");
        }
        MacroContext c = fixedContext();
        c.prompt = prompts.function();
        ExpandResult result;
        QCOMPARE(expand(text, c, MacroVariant::Utility, &result), expected + "\r\n");
        QCOMPARE(prompts.asked, asked);
        QVERIFY(result.cancelledPrompts.isEmpty());
    }

    void cancelledPrompt() {
        PromptRecorder prompts;
        prompts.answers["$[2]"] = std::nullopt;
        prompts.answers["$[5]"] = QByteArray("five");
        MacroContext c = fixedContext();
        c.prompt = prompts.function();
        ExpandResult result;
        // A cancelled value is empty; the later numbers are still asked for.
        QCOMPARE(expand("[$[2]$][$[5]$]", c, MacroVariant::Utility, &result),
                 QByteArray("[][five]\r\n"));
        QCOMPARE(result.cancelledPrompts, QList<int>{2});
        QCOMPARE(prompts.asked, (QList<QByteArray>{"$[2]", "$[5]"}));

        // Without a prompt every value counts as cancelled.
        c.prompt = nullptr;
        // 3 stands before 1 in the text, yet the list is 1, 3, because the numbers are handled in
        // ascending order.
        QCOMPARE(expand("[$[3]$][$[1]$]", c, MacroVariant::Utility, &result),
                 QByteArray("[][]\r\n"));
        QCOMPARE(result.cancelledPrompts, (QList<int>{1, 3}));
    }

    void logIt_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("logIt");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("marker") << QByteArray("x $logit$\n$LOGIT$") << true
                                << QByteArray("x \r\n\r\n");
        QTest::newRow("none") << QByteArray("x") << false << QByteArray("x\r\n");
        // $EMAIL$ turns into $LogIt$, which the later logging step removes and counts, leaving one
        // empty line.
        QTest::newRow("from a personal value")
            << QByteArray("$EMAIL$") << true << QByteArray("\r\n");
    }
    void logIt() {
        QFETCH(QByteArray, text);
        QFETCH(bool, logIt);
        QFETCH(QByteArray, expected);
        MacroContext c = fixedContext();
        c.varEmail = "$LogIt$";
        ExpandResult result;
        QCOMPARE(expand(text, c, MacroVariant::Utility, &result), expected);
        QCOMPARE(result.logIt, logIt);
    }

    // With no valid time given, the composition reads the clock itself. The text and the log path
    // must carry the stamp of that one reading, since a second reading could fall into the next
    // second and name a different file.
    void clockReadOnce() {
        ConnectionTree tree;
        rVTNodeData data;
        data.Name = "R&D lab";
        data.Level = 1;
        data.Macro = UrlEncodeText("$LOGFILENAME$", true);
        const NodeId node = tree.addChild(tree.root(), data);
        MacroContext c = fixedContext();
        c.now = QDateTime(); // "now"
        const MacroComposition run = composeRunMacro(tree, node, true, false, c);
        QVERIFY(run.runTime.isValid());
        QCOMPARE(run.logName, QByteArray("R%26D lab_"));
        QCOMPARE(run.logFilePath,
                 "/data/Wayfold/Logs/R%26D lab_" + logTimeStamp(run.runTime) + ".log");
        // The node name holds a blank, so the path is quoted in the text while logFilePath stays
        // bare.
        QCOMPARE(run.text, QuoteIfSpaced(run.logFilePath) + "\r\n");
    }

    void systemContext() {
        organizerSettings().VarName = "From Settings";
        organizerSettings().LastWFXFile = "/x/y.wfx";
        const MacroContext c = systemMacroContext();
        QVERIFY(c.now.isValid());
        QCOMPARE(c.userName, organizerPath(CurrentUserName()));
        QVERIFY(!c.userName.isEmpty());
        QCOMPARE(c.computerName, LocalComputerName());
        QCOMPARE(c.programFolder, AppFilePath(QByteArray()));
        QCOMPARE(c.varName, QByteArray("From Settings"));
        QCOMPARE(c.connectionFile, QByteArray("/x/y.wfx"));
        // The settings changed above outlive this slot, so they go back to their defaults before
        // anything else reads them.
        SetOrganizerDefaults(organizerSettings());
    }
};

WAYFOLD_TEST(TestMacroComposeVariables)
#include "tst_macro_compose_variables.moc"
