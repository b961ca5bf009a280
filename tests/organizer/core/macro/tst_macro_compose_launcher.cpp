/*
 * Tests how a run macro is composed from the launcher's flat record list, where order and level,
 * not links, tell which node is the parent. The slots check parent lookup and branch paths, then
 * the composed text and log name, and then that the tree-based composition gives the same result.
 * Slot numbers in the data rows are indexes into vtData(), so moving or inserting a record there
 * changes what the rows mean.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/core/macro/macro_compose.h"
#include "organizer/core/tree/text_coding.h"

using namespace organizer;

namespace {

rVTNodeData record(const QByteArray& name, qint32 level, const QByteArray& macro,
                   quint8 flags = 0) {
    rVTNodeData r;
    r.Name = name;
    r.Level = level;
    r.Macro = macro; // the launcher holds macros decoded
    r.Flags = flags;
    return r;
}

// VTData in file order: A > B > C, A > D (orphan) > E, top-level F.
QList<rVTNodeData> vtData() {
    // B and D share level 2, so E at slot 4 belongs to D, the nearest earlier record one level up,
    // and not to B.
    return {
        record("A", 1, "a $connection$ $BRANCH$"),
        record("B", 2, "b $parent$"),
        record("C", 3, "c $[1]$ $PARENT$ $BRANCH$ $branch$ $LOGIT$"),
        record("D", 2, "d", nfOrphan),
        record("E", 3, "e $parent$"),
        record("F x", 1, "f [$parent$] $BRANCH$ $CONNECTION$ $connection$"),
    };
}

QByteArray lines(const QList<QByteArray>& list) {
    QByteArray text;
    for (const QByteArray& line : list)
        text += line + "\r\n";
    return text;
}

} // namespace

class TestMacroComposeLauncher : public QObject {
    Q_OBJECT
private slots:
    // Parent -1 has two meanings that the path tells apart: a top-level record still has a path
    // such as \F x, while a slot outside the list gives an empty one.
    void parentNodeIndex_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("parent");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("first record") << 0 << -1 << QByteArray("\\A");
        QTest::newRow("child of the first record") << 1 << 0 << QByteArray("\\A\\B");
        QTest::newRow("grandchild") << 2 << 1 << QByteArray("\\A\\B\\C");
        QTest::newRow("second child") << 3 << 0 << QByteArray("\\A\\D");
        QTest::newRow("under the second child") << 4 << 3 << QByteArray("\\A\\D\\E");
        QTest::newRow("later top level") << 5 << -1 << QByteArray("\\F x");
        QTest::newRow("out of range") << 6 << -1 << QByteArray();
        QTest::newRow("negative") << -1 << -1 << QByteArray();
    }
    void parentNodeIndex() {
        QFETCH(int, slot);
        QFETCH(int, parent);
        QFETCH(QByteArray, path);
        const QList<rVTNodeData> nodes = vtData();
        QCOMPARE(ParentNodeIndex(nodes, slot), parent);
        QCOMPARE(GetBranchPath(nodes, slot), path);
    }

    // A backslash inside a name has to become %5C, since a bare one would read as a level
    // separator.
    void escapedBranchPath() {
        QList<rVTNodeData> nodes{record("x\\y", 1, ""), record("it's", 2, "")};
        QCOMPARE(GetBranchPath(nodes, 1), QByteArray("\\x%5Cy\\it%27s"));
    }

    // The macros are joined from the topmost node reached down to the slot's own, and logBase
    // lists the same nodes: for slot 2 that is A, B, C and A_B_C_. The blank ending C's line stood
    // before $LOGIT$, which is removed and sets logIt.
    void compose_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QByteArray>("change"); // which orphan rule the row sets up
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("logBase");
        QTest::addColumn<bool>("logIt");
        // Always the whole branch, the prompted value left as written.
        QTest::newRow("whole branch")
            << 2 << QByteArray() << lines({"a A \\A", "b A", "c $[1]$ B \\A\\B\\C \\A\\B\\ "})
            << QByteArray("A_B_C_") << true;
        QTest::newRow("orphan parent ends the walk")
            << 4 << QByteArray() << lines({"d", "e D"}) << QByteArray("D_E_") << false;
        // The marker in E leaves D's macro out, yet $parent$ still gives D: the orphan rule limits
        // which macros are joined, not the parent lookup.
        QTest::newRow("orphan marker in the node: no walk")
            << 4 << QByteArray("node marker") << lines({"e D "}) << QByteArray("E_") << false;
        QTest::newRow("orphan marker in the parent")
            << 4 << QByteArray("parent marker") << lines({"d ", "e D"}) << QByteArray("D_E_")
            << false;
        QTest::newRow("top level: empty parent, quoted path")
            << 5 << QByteArray() << lines({"f [] \"\\F x\" F x F"}) << QByteArray("F x_") << false;
    }
    void compose() {
        QFETCH(int, slot);
        QFETCH(QByteArray, change);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, logBase);
        QFETCH(bool, logIt);
        QList<rVTNodeData> nodes = vtData();
        if (change == "node marker")
            nodes[4].Macro += " $ORPHAN$";
        // With the flag cleared, the $Orphan$ text is the one thing that can stop the walk at D.
        if (change == "parent marker") {
            nodes[3].Flags = 0;
            nodes[3].Macro += " $Orphan$";
        }
        MacroContext context;
        context.now = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
        int asked = 0;
        context.prompt = [&](const QByteArray&) -> std::optional<QByteArray> {
            ++asked;
            return QByteArray("x");
        };
        // The launcher has no macro editor: these must not be used.
        context.editor.nodeEditsPending = [] { return true; };
        context.editor.wholeText = [] { return QByteArray("EDITOR"); };
        context.editor.linesToCaret = [] { return QByteArray("CARET"); };

        const MacroComposition run = composeLauncherMacro(nodes, slot, context);
        QCOMPARE(run.text, text);
        QCOMPARE(run.logBase, logBase);
        QCOMPARE(run.logIt, logIt);
        QCOMPARE(asked, 0);
        QVERIFY(!run.promptCancelled());
        QCOMPARE(run.logFilePath, EncodeLogName(logBase) + "20260102030405.log");
    }

    void sameNodesAsTheUtility() {
        // The same branch composed over the tree and over the array gives the same text.
        ConnectionTree tree;
        QList<NodeId> ids;
        const QList<rVTNodeData> nodes = vtData();
        for (const rVTNodeData& r : nodes) {
            NodeId parent = tree.root();
            // Without an early exit the last match wins: for E both B and D are at level 2, and D,
            // added later, becomes the parent. A level 1 record finds no match and stays under the
            // root.
            for (NodeId id : ids)
                if (tree.data(id).Level == r.Level - 1)
                    parent = id;
            rVTNodeData stored = r;
            stored.Macro = UrlEncodeText(r.Macro, true);
            ids.append(tree.addChild(parent, stored));
        }
        MacroContext context;
        context.now = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
        // The launcher leaves $[1]$ in place while the utility prompts for it. Answering with the
        // variable itself puts the same characters back, so the texts can be compared.
        context.prompt = [](const QByteArray&) { return std::optional<QByteArray>("$[1]$"); };
        for (int slot = 0; slot < nodes.size(); ++slot) {
            const MacroComposition launcher = composeLauncherMacro(nodes, slot, context);
            const MacroComposition utility = composeRunMacro(tree, ids[slot], true, true, context);
            QCOMPARE(launcher.text, utility.text);
            QCOMPARE(launcher.logBase, utility.logBase);
            QCOMPARE(launcher.logIt, utility.logIt);
        }
    }

    // The program folder holds $WINDIR$ to reveal the step order. The utility replaces $WINDIR$
    // before $WAYFOLDDIR$, so the inserted one stays; the launcher does so after it, and the
    // inserted one becomes C:\windows\.
    void swappedFolderSteps() {
        MacroContext context;
        context.programFolder = "/opt/$WINDIR$/";
        context.windowsDir = "C:\\windows\\";
        const QDateTime time(QDate(2026, 1, 2), QTime(3, 4, 5));
        MacroText utility("$WAYFOLDDIR$");
        ExpandMacroVariables(utility, "n_", time, context, MacroVariant::Utility);
        QCOMPARE(utility.text(), QByteArray("/opt/$WINDIR$/\r\n"));
        MacroText launcher("$WAYFOLDDIR$");
        ExpandMacroVariables(launcher, "n_", time, context, MacroVariant::Launcher);
        QCOMPARE(launcher.text(), QByteArray("/opt/C:\\windows\\/\r\n"));
    }
};

WAYFOLD_TEST(TestMacroComposeLauncher)
#include "tst_macro_compose_launcher.moc"
