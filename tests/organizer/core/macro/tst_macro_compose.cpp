/*
 * Checks how the macro text of a connection node is put together. Before each test init rebuilds a
 * small tree, Servers > Linux > web1 plus Other; a test then changes macros or flags or adds
 * nodes, composes, and compares the text and the base of the log name. In a branch run the macros
 * of the ancestors come first, topmost at the front, and an orphan flag or marker stops the walk
 * upwards. Most tests use compose, which ends after the composition step; the last one goes
 * through composeRunMacro, with a fixed time and log folder.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/core/macro/macro_compose.h"
#include "organizer/core/tree/text_coding.h"

using namespace organizer;

namespace {

// Encodes the macro because the tree stores macros URL-encoded; tests that change one later must
// encode it the same way. Level is set from the parent's depth before the node is added.
NodeId addNode(ConnectionTree& tree, NodeId parent, const QByteArray& name, const QByteArray& macro,
               quint8 flags = 0) {
    rVTNodeData data;
    data.Name = name;
    data.Macro = UrlEncodeText(macro, true);
    data.Flags = flags;
    data.Level = tree.depth(parent) + 1;
    return tree.addChild(parent, data);
}

// Builds the expected form of a composed macro: CR LF after every line, the last one included. An
// empty item stands for an empty line.
QByteArray lines(const QList<QByteArray>& list) {
    QByteArray text;
    for (const QByteArray& line : list)
        text += line + "\r\n";
    return text;
}

// Composition only (the variables of the expansion stay).
QByteArray compose(const ConnectionTree& tree, NodeId node, bool branch, QByteArray* logBase,
                   const MacroContext& context = {}, bool wholeText = true) {
    // ComposeConnectionMacro delivers two results: it fills macro with the text and returns the
    // log base. Tests that have no interest in the base pass a null logBase.
    MacroText macro;
    const QByteArray base = ComposeConnectionMacro(TreeMacroNodes(tree), qint64(node), wholeText,
                                                   branch, context, macro);
    if (logBase)
        *logBase = base;
    return macro.text();
}

} // namespace

class TestMacroCompose : public QObject {
    Q_OBJECT

    // Servers > Linux > web1, and a second top-level node.
    ConnectionTree tree;
    // The underscore in linux_ matters: GCC in its GNU modes predefines linux as a macro, which
    // would replace a member of that name.
    NodeId servers = kNoNode, linux_ = kNoNode, web1 = kNoNode, other = kNoNode;

private slots:
    // Qt Test calls this before each test function and each data row, so a test may change the
    // tree freely. The ids are assigned anew because the old nodes go with clear().
    void init() {
        tree.clear();
        servers = addNode(tree, tree.root(), "Servers", "S $connection$");
        linux_ = addNode(tree, servers, "Linux", "L $connection$ $parent$");
        web1 = addNode(tree, linux_, "web1", "W $connection$ $parent$");
        other = addNode(tree, tree.root(), "Other", "O");
    }

    void branchPaths() {
        QCOMPARE(GetBranchPath(tree, web1), QByteArray("\\Servers\\Linux\\web1"));
        QCOMPARE(GetBranchPath(tree, servers), QByteArray("\\Servers"));
        QCOMPARE(GetBranchPath(tree, tree.root()), QByteArray());
        // An id that is not in the tree gives an empty path, the same as the root.
        QCOMPARE(GetBranchPath(tree, NodeId(9999)), QByteArray());
        const NodeId odd = addNode(tree, web1, "x\\y 'q' \"z\"", "");
        // Backslashes and quotes inside a name are percent-encoded, so a backslash in the path
        // separates two names. Blanks stay as they are.
        QCOMPARE(GetBranchPath(tree, odd),
                 QByteArray("\\Servers\\Linux\\web1\\x%5Cy %27q%27 %22z%22"));
    }

    void singleNode() {
        QByteArray base;
        QCOMPARE(compose(tree, web1, false, &base), lines({"W web1 Linux"}));
        // An underscore follows the name even when there is just one.
        QCOMPARE(base, QByteArray("web1_"));
    }

    void branchRun() {
        QByteArray base;
        // Each node's own variables take that node's values.
        QCOMPARE(compose(tree, web1, true, &base),
                 lines({"S Servers", "L Linux Servers", "W web1 Linux"}));
        QCOMPARE(base, QByteArray("Servers_Linux_web1_"));
    }

    void parentOfTopLevel() {
        tree.modify(servers, [](rVTNodeData& d) {
            d.Macro = UrlEncodeText("[$PARENT$][$parent$][$Parent$]", true);
        });
        // A top-level node has no parent name to insert, so all three spellings become empty, the
        // mixed-case one included.
        QCOMPARE(compose(tree, servers, true, nullptr), lines({"[][][]"}));
    }

    void parentWithBlank() {
        const NodeId top = addNode(tree, tree.root(), "web servers", "");
        const NodeId node = addNode(tree, top, "n", "[$parent$][$PARENT$][$Parent$]");
        // With a blank in the parent's name the spelling matters: lower case gives the first word,
        // "web", upper case gives the full name, and mixed case stays unreplaced.
        QCOMPARE(compose(tree, node, false, nullptr), lines({"[web][web servers][$Parent$]"}));
    }

    void branchVariables_data() {
        QTest::addColumn<QByteArray>("topName");
        QTest::addColumn<QByteArray>("expected");
        // The upper-case variable is the path down to the node itself, the lower-case one the path
        // of its parent with a closing backslash. The mixed-case spelling is left alone.
        QTest::newRow("plain") << QByteArray("A") << QByteArray("\\A\\B\\C|\\A\\B\\|$Branch$");
        // A blank anywhere in the path puts quotes around the whole value; here it is in the top
        // name, so both values are affected.
        QTest::newRow("blank quotes both")
            << QByteArray("A 1") << QByteArray("\"\\A 1\\B\\C\"|\"\\A 1\\B\\\"|$Branch$");
        QTest::newRow("backslash escaped")
            << QByteArray("x\\y") << QByteArray("\\x%5Cy\\B\\C|\\x%5Cy\\B\\|$Branch$");
    }
    void branchVariables() {
        QFETCH(QByteArray, topName);
        QFETCH(QByteArray, expected);
        const NodeId a = addNode(tree, tree.root(), topName, "");
        const NodeId b = addNode(tree, a, "B", "");
        const NodeId c = addNode(tree, b, "C", "$BRANCH$|$branch$|$Branch$");
        QCOMPARE(compose(tree, c, false, nullptr), lines({expected}));
    }

    void branchVariablesPerNode() {
        // In a branch run the ancestor's "$BRANCH$" is the ancestor's own path.
        tree.modify(linux_,
                    [](rVTNodeData& d) { d.Macro = UrlEncodeText("L $BRANCH$ $branch$", true); });
        // Servers keeps its macro from init, so the expected text still starts with "S Servers".
        tree.modify(web1, [](rVTNodeData& d) { d.Macro = UrlEncodeText("W $BRANCH$", true); });
        QCOMPARE(
            compose(tree, web1, true, nullptr),
            lines({"S Servers", "L \\Servers\\Linux \\Servers\\", "W \\Servers\\Linux\\web1"}));
    }

    void orphans_data() {
        QTest::addColumn<int>("orphanAt");        // 0 none, 1 Servers .. 3 web1 (flag)
        QTest::addColumn<QByteArray>("markerIn"); // node name holding "$orphan$"
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QByteArray>("base");
        // Stopping at Linux leaves out the macro of Servers, but $parent$ in Linux still yields
        // the name "Servers".
        QTest::newRow("parent flagged: stops after it")
            << 2 << QByteArray() << lines({"L Linux Servers", "W web1 Linux"})
            << QByteArray("Linux_web1_");
        QTest::newRow("node flagged: its own macro only")
            << 3 << QByteArray() << lines({"W web1 Linux"}) << QByteArray("web1_");
        // A marker works like the flag on the node that holds it. Just the marker is removed, so
        // the blank in front of it remains at the end of the line.
        QTest::newRow("marker in the parent: included, nothing above, removed")
            << 0 << QByteArray("Linux") << lines({"L Linux Servers ", "W web1 Linux"})
            << QByteArray("Linux_web1_");
        QTest::newRow("marker in the node: no walk, removed")
            << 0 << QByteArray("web1") << lines({"W web1 Linux "}) << QByteArray("web1_");
        QTest::newRow("top flagged: whole branch")
            << 1 << QByteArray() << lines({"S Servers", "L Linux Servers", "W web1 Linux"})
            << QByteArray("Servers_Linux_web1_");
    }
    void orphans() {
        QFETCH(int, orphanAt);
        QFETCH(QByteArray, markerIn);
        QFETCH(QByteArray, expected);
        QFETCH(QByteArray, base);
        // Index 0 is a placeholder, so the numbers 1 to 3 of the table can be used directly as
        // positions.
        const NodeId chain[] = {kNoNode, servers, linux_, web1};
        if (orphanAt)
            tree.modify(chain[orphanAt], [](rVTNodeData& d) { d.Flags |= nfOrphan; });
        // An empty markerIn matches none of the three names, so rows without a marker leave the
        // macros alone.
        for (NodeId n : {servers, linux_, web1})
            if (tree.data(n).Name == markerIn)
                tree.modify(n, [](rVTNodeData& d) {
                    // The stored macro is decoded, extended and encoded again; appending to the
                    // encoded form would mix both. The odd spelling checks that the marker is
                    // found in any case.
                    d.Macro = UrlEncodeText(UrlDecodeText(d.Macro) + " $OrPhan$", true);
                });
        QByteArray logBase;
        QCOMPARE(compose(tree, web1, true, &logBase), expected);
        QCOMPARE(logBase, base);
    }

    void snippetAncestorIsPrepended() {
        // The snippet flag on an ancestor does not keep its macro out of a branch run.
        tree.modify(linux_, [](rVTNodeData& d) { d.Flags |= nfSnippet; });
        QCOMPARE(compose(tree, web1, true, nullptr),
                 lines({"S Servers", "L Linux Servers", "W web1 Linux"}));
    }

    void mixedCaseFilledByAncestor() {
        // The node's name has a blank, so its step leaves $Connection$; the ancestor's
        // name has none and its step replaces in any case over the whole text.
        const NodeId top = addNode(tree, tree.root(), "Top", "T");
        const NodeId node =
            addNode(tree, top, "web server 1", "$connection$ $CONNECTION$ $Connection$");
        // The node's own step gives "web web server 1 $Connection$"; the step for Top then fills
        // in the last variable with "Top".
        QCOMPARE(compose(tree, node, true, nullptr), lines({"T", "web web server 1 Top"}));
        // Without the branch there is no ancestor step, so the variable is still there at the end.
        QCOMPARE(compose(tree, node, false, nullptr), lines({"web web server 1 $Connection$"}));
    }

    void emptyAncestorNameSkipsLogBase() {
        const NodeId unnamed = addNode(tree, tree.root(), "", "U");
        const NodeId node = addNode(tree, unnamed, "n", "N");
        QByteArray base;
        QCOMPARE(compose(tree, node, true, &base), lines({"U", "N"}));
        // The macro of the unnamed node is included, but its empty name adds nothing to the log
        // base, not even an underscore.
        QCOMPARE(base, QByteArray("n_"));
    }

    void startingText() {
        int caretCalls = 0;
        MacroContext context;
        bool pending = false;
        // Captures pending by reference, so setting it further down changes the answer without a
        // new context.
        context.editor.nodeEditsPending = [&] { return pending; };
        context.editor.wholeText = [] { return QByteArray("E1\nE2\nE3 $connection$\nE4"); };
        context.editor.linesToCaret = [&] {
            ++caretCalls;
            return linesToCaret("E1\nE2\nE3 $connection$\nE4", 2);
        };

        // Run to cursor: the editor's lines 1 to 3, applied or not.
        QCOMPARE(compose(tree, web1, false, nullptr, context, false),
                 lines({"E1", "E2", "E3 web1"}));
        // The count shows that the text came from linesToCaret, and that one composition asks for
        // it once.
        QCOMPARE(caretCalls, 1);
        // Run branch to cursor puts the ancestors in front.
        QCOMPARE(compose(tree, web1, true, nullptr, context, false),
                 lines({"S Servers", "L Linux Servers", "E1", "E2", "E3 web1"}));
        // Whole text: the stored macro, or the editor's text while edits are pending.
        QCOMPARE(compose(tree, web1, false, nullptr, context), lines({"W web1 Linux"}));
        pending = true;
        // The text differs from the call above only because edits are pending; it comes from
        // wholeText and runs past the caret line to E4.
        QCOMPARE(compose(tree, web1, false, nullptr, context),
                 lines({"E1", "E2", "E3 web1", "E4"}));
    }

    void lineEndings() {
        tree.modify(servers, [](rVTNodeData& d) { d.Macro = UrlEncodeText("s1\ns2", true); });
        tree.modify(linux_, [](rVTNodeData& d) { d.Macro = UrlEncodeText("", true); });
        // A lone CR separates lines like LF does, and the closing CR LF adds no empty line after
        // "w2".
        tree.modify(web1, [](rVTNodeData& d) { d.Macro = UrlEncodeText("w1\rw2\r\n", true); });
        // An empty macro of an ancestor still adds its line.
        QCOMPARE(compose(tree, web1, true, nullptr), lines({"s1", "s2", "", "w1", "w2"}));

        // A marker removed from its own line leaves that line empty: every replacement
        // works on the text as lines.
        tree.modify(web1, [](rVTNodeData& d) { d.Macro = UrlEncodeText("a\r$orphan$\nb", true); });
        // The marker also makes web1 an orphan, so the lines of Servers and Linux are missing
        // here.
        QCOMPARE(compose(tree, web1, true, nullptr), lines({"a", "", "b"}));
    }

    void runMacroEndToEnd() {
        MacroContext context;
        // A fixed time makes the log path predictable: 4 March 2026, 05:06:07 becomes
        // 20260304050607.
        context.now = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
        context.logsFolder = "/logs";
        tree.modify(web1, [](rVTNodeData& d) {
            // $LOGFILENAME$ is replaced by the full log path. $LOGIT$ sets logIt and vanishes from
            // the text, which leaves the empty last line expected below.
            d.Macro = UrlEncodeText("connect $CONNECTION$ $LOGFILENAME$\n$LOGIT$", true);
        });
        const MacroComposition run = composeRunMacro(tree, web1, true, true, context);
        QCOMPARE(run.logBase, QByteArray("Servers_Linux_web1_"));
        QCOMPARE(run.logName, QByteArray("Servers_Linux_web1_"));
        QCOMPARE(run.logFilePath, QByteArray("/logs/Servers_Linux_web1_20260304050607.log"));
        // The path may be taken from run here because the check above has already compared it with
        // a literal.
        QCOMPARE(run.text,
                 lines({"S Servers", "L Linux Servers", "connect web1 " + run.logFilePath, ""}));
        QVERIFY(run.logIt);
        QCOMPARE(run.runTime, context.now);
        QVERIFY(!run.promptCancelled());
    }
};

WAYFOLD_TEST(TestMacroCompose)
#include "tst_macro_compose.moc"
