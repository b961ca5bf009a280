/*
 * Checks the value shown for a macro variable, first against fixed expected texts and then against
 * what composing a run puts in its place. Both paths get the same tree and the same context, whose
 * clock is fixed, so time stamps and paths can be compared exactly. The second test matters when
 * either side changes: a variable resolved differently by the hint and by the run makes it fail
 * even if the table of fixed values still passes.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/core/macro/macro_compose.h"

using namespace organizer;

namespace {

// Appears in the log file names as 20260304050607, with month, day and hour padded to two digits.
const QDateTime kHintTime(QDate(2026, 3, 4), QTime(5, 6, 7));

// The values are chosen to show conversions: the user name has mixed case, the phone number has
// blanks that must go, the connection file has a blank in its name, and the empty name stands for
// a setting that was never filled in.
MacroContext hintContext() {
    MacroContext c;
    c.now = kHintTime;
    c.userName = "Jane.Doe";
    c.computerName = "PC-1";
    c.varName = "";
    c.varEmail = "jane@example.org";
    c.varPhone = "+1 555 01";
    c.logsFolder = "/data/Logs/";
    c.emulatorDir = "/opt/zentyr/";
    c.programFolder = "/opt/wayfold/";
    c.connectionFile = "/home/j/my conns.wfx";
    return c;
}

// The level is passed by hand and has to match the place where the node is added: 1 directly below
// the root, one more for each step down.
rVTNodeData named(const QByteArray& name, qint32 level, quint8 flags = 0) {
    rVTNodeData d;
    d.Name = name;
    d.Level = level;
    d.Flags = flags;
    return d;
}

// Three nested nodes are the least that tell parent, branch and path apart. The blank in "web one"
// makes the first word of a name differ from the whole name.
struct HintTree {
    ConnectionTree tree;
    NodeId top, web, db;
    HintTree() {
        top = tree.addChild(tree.root(), named("Servers", 1));
        web = tree.addChild(top, named("web one", 2));
        db = tree.addChild(web, named("db", 3));
    }
};

// The run's text of a one-word macro without the empty lines of ancestors that have none.
QByteArray runValue(const MacroComposition& run) {
    QByteArray text = run.text;
    while (text.startsWith("\r\n"))
        text.remove(0, 2);
    return text;
}

} // namespace

class VariableValueTest : public QObject {
    Q_OBJECT
private slots:
    void values_data() {
        QTest::addColumn<QString>("node"); // top, web, db or none
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QByteArray>("value");
        // Shared by rows that fail for different reasons: an empty setting, a missing node or
        // parent, a spelling that is not accepted, and words that have no value to show.
        const QByteArray notSet = kVariableNotSet;
        QTest::newRow("connection first word")
            << "web" << QByteArray("$connection$") << QByteArray("web");
        QTest::newRow("CONNECTION whole name")
            << "web" << QByteArray("$CONNECTION$") << QByteArray("web one");
        QTest::newRow("Connection, name with blank")
            << "db" << QByteArray("$Connection$") << QByteArray("db");
        // The spelling selects the form: for the node below "web one", lower case gives the first
        // word "web" and upper case the whole name.
        QTest::newRow("parent first word") << "db" << QByteArray("$parent$") << QByteArray("web");
        QTest::newRow("PARENT whole name")
            << "db" << QByteArray("$PARENT$") << QByteArray("web one");
        QTest::newRow("PARENT of a top-level node") << "top" << QByteArray("$PARENT$") << notSet;
        // Lower case leaves out the node itself and upper case includes it. Both are put in double
        // quotes as a whole, because the names may hold blanks.
        QTest::newRow("branch folder part")
            << "db" << QByteArray("$branch$") << QByteArray("\"\\Servers\\web one\\\"");
        QTest::newRow("BRANCH whole path")
            << "db" << QByteArray("$BRANCH$") << QByteArray("\"\\Servers\\web one\\db\"");
        // The names from the top level down to the node are joined with underscores, then the time
        // stamp and the extension follow. The upper-case form puts the logs folder in front,
        // inside the same quotes.
        QTest::newRow("log file name from the top")
            << "db" << QByteArray("$logfilename$")
            << QByteArray("\"Servers_web one_db_20260304050607.log\"");
        QTest::newRow("LOGFILENAME with the folder")
            << "db" << QByteArray("$LOGFILENAME$")
            << QByteArray("\"/data/Logs/Servers_web one_db_20260304050607.log\"");
        QTest::newRow("user upper") << "db" << QByteArray("$USER$") << QByteArray("JANE.DOE");
        QTest::newRow("user lower") << "none" << QByteArray("$user$") << QByteArray("jane.doe");
        // For the user name only the all-upper and all-lower spellings count, so mixed case has no
        // value, unlike $Connection$ and $Email$.
        QTest::newRow("uSER stays") << "db" << QByteArray("$uSER$") << notSet;
        QTest::newRow("empty name") << "db" << QByteArray("$NAME$") << notSet;
        QTest::newRow("email any case")
            << "db" << QByteArray("$Email$") << QByteArray("jane@example.org");
        QTest::newRow("phone digits") << "db" << QByteArray("$PHONE$") << QByteArray("+155501");
        QTest::newRow("logs folder")
            << "none" << QByteArray("$LOGDIR$") << QByteArray("/data/Logs/");
        QTest::newRow("program folder")
            << "db" << QByteArray("$WAYFOLDDIR$") << QByteArray("/opt/wayfold/");
        QTest::newRow("computer") << "db" << QByteArray("$COMPUTERNAME$") << QByteArray("PC-1");
        QTest::newRow("file name")
            << "db" << QByteArray("$wfxfilename$") << QByteArray("\"my conns.wfx\"");
        QTest::newRow("full file")
            << "db" << QByteArray("$WFXFILENAME$") << QByteArray("\"/home/j/my conns.wfx\"");
        QTest::newRow("snippet") << "db" << QByteArray("$SNIPPET$") << notSet;
        QTest::newRow("orphan") << "db" << QByteArray("$ORPHAN$") << notSet;
        QTest::newRow("logit") << "db" << QByteArray("$LOGIT$") << notSet;
        QTest::newRow("prompted") << "db" << QByteArray("$[1]$") << notSet;
        QTest::newRow("unknown") << "db" << QByteArray("$FOO$") << notSet;
        // Without a node only the variables that depend on the context alone still work, such as
        // the user name and the logs folder; those built from node names have no value.
        QTest::newRow("no node, node variable") << "none" << QByteArray("$CONNECTION$") << notSet;
        QTest::newRow("no node, log file") << "none" << QByteArray("$logfilename$") << notSet;
    }
    void values() {
        QFETCH(QString, node);
        QFETCH(QByteArray, word);
        QFETCH(QByteArray, value);
        HintTree t;
        // Any text other than the three node names selects no node, so a misspelled name in a row
        // would silently test that case.
        const NodeId id = node == "top"   ? t.top
                          : node == "web" ? t.web
                          : node == "db"  ? t.db
                                          : kNoNode;
        QCOMPARE(VariableValue(t.tree, id, word, hintContext()), value);
    }

    // The hint shows what a branch run puts into the macro, word for word.
    void agreesWithTheRun() {
        HintTree t;
        // The flag goes on the middle node, so its parent "Servers" must drop out of the composed
        // run and of the log file name, while the flagged node itself still takes part.
        t.tree.modify(t.web, [](rVTNodeData& d) { d.Flags |= nfOrphan; });
        MacroContext context = hintContext();
        for (const QByteArray word : {"$branch$", "$BRANCH$", "$logfilename$", "$LOGFILENAME$",
                                      "$WFXFILENAME$", "$wfxfilename$", "$PARENT$"}) {
            // The word becomes the node's whole macro, so the composed text is just the value with
            // its line end. Each pass replaces the macro of the pass before.
            t.tree.modify(t.db, [&](rVTNodeData& d) { d.Macro = word; });
            const MacroComposition run = composeRunMacro(t.tree, t.db, true, true, context);
            QCOMPARE(VariableValue(t.tree, t.db, word, context) + "\r\n", runValue(run));
        }
        // The orphan ancestor ends the log base as it ends the run's.
        QCOMPARE(VariableValue(t.tree, t.db, "$logfilename$", context),
                 QByteArray("\"web one_db_20260304050607.log\""));
        // An unsaved tree: the run's own answer.
        context.connectionFile.clear();
        t.tree.modify(t.db, [](rVTNodeData& d) { d.Macro = "$WFXFILENAME$"; });
        // No literal is expected here: with an empty connection file the hint only has to give
        // whatever the run gives.
        QCOMPARE(VariableValue(t.tree, t.db, "$WFXFILENAME$", context) + "\r\n",
                 runValue(composeRunMacro(t.tree, t.db, true, true, context)));
    }
};

WAYFOLD_TEST(VariableValueTest)
#include "tst_variable_value.moc"
