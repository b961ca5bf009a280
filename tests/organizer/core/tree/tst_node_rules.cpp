/*
 * Checks the rules applied to nodes: which typed text is refused, how names are made unique, how a
 * selection grows to include parents, which icon and boxes follow from the flags, and how the
 * edits in the pages end up in a node. Most tests build a small tree, call one rule and read the
 * tree back. Rules that talk to the user get a RecordingWindow, which must hold its scripted
 * answers before the call and afterwards shows the questions, status text and steps it received.
 * Tests that expect a formatted date set the default locale for the call and then put it back.
 */
#include "tests/support/wayfold_test.h"

#include "tests/organizer/core/tree/recording_window.h"

#include "organizer/core/tree/node_rules.h"

#include <QLocale>

using namespace organizer;
using platform::BoxResult;

namespace {

// The level is only a value stored in the data; a node's place comes from the parent given to
// addChild. Some tests let the two disagree on purpose.
rVTNodeData node(qint32 level, const QByteArray& name, quint8 flags = 0) {
    rVTNodeData d;
    d.Level = level;
    d.Name = name;
    d.Flags = flags;
    return d;
}

QList<QByteArray> names(const ConnectionTree& tree, const QList<NodeId>& ids) {
    QList<QByteArray> list;
    for (NodeId id : ids)
        list << tree.data(id).Name;
    return list;
}

QList<QByteArray> childNames(const ConnectionTree& tree, NodeId parent) {
    return names(tree, tree.children(parent));
}

// Compared as a whole, including the \r that breaks the line.
const QString kExportQuestion =
    "Connection nodes have to be exported together with their parent nodes.\r"
    "Press Ok to automatically expand your selection.";

} // namespace

class TestNodeRules : public QObject {
    Q_OBJECT
private slots:
    // A typed text with characters the code page lacks is refused, naming them; one that
    // fits, Western accents and the euro sign included, is taken.
    void codePageRefusal_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("typed");
        // An empty message means that no refusal is expected.
        QTest::addColumn<QString>("message");
        // The common ending of each refusal, starting with the full stop that closes the first
        // sentence.
        const QString only = QStringLiteral(".\rOnly characters of the code page Windows-1252 "
                                            "can be stored.");
        QTest::newRow("fits") << "Connection name" << QString::fromUtf8("Café €5 Größe")
                              << QString();
        QTest::newRow("empty") << "Macro" << QString() << QString();
        QTest::newRow("one character")
            << "Connection name" << QString::fromUtf8("Server 服")
            << QString::fromUtf8("Connection name cannot contain '服' character") + only;
        // С, е, р and в are listed in order of first appearance; the second е and р are not
        // repeated, and "-1" fits the code page. More than one character switches to the plural
        // wording.
        QTest::newRow("Cyrillic, each once")
            << "Connection name" << QString::fromUtf8("Сервер-1")
            << QString::fromUtf8("Connection name cannot contain the characters 'С', 'е', 'р', "
                                 "'в'") +
                   only;
        // The emoji takes two UTF-16 units in a QString. It must be shown as one character and
        // counted as one, hence the singular wording.
        QTest::newRow("emoji whole")
            << "Popup message" << QString::fromUtf8("ok 😀")
            << QString::fromUtf8("Popup message cannot contain '😀' character") + only;
        // With Hidden the message says that something does not fit but quotes nothing, since a
        // quoted character would reveal part of the password.
        QTest::newRow("a secret's characters are not shown")
            << "Password" << QString::fromUtf8("пароль1")
            << QStringLiteral("Password cannot contain characters outside the code page") + only;
        // Ten different characters were typed: the first eight are listed and "..." stands for the
        // other two.
        QTest::newRow("more than a line shows")
            << "Macro" << QString::fromUtf8("абвгдежзий")
            << QString::fromUtf8("Macro cannot contain the characters 'а', 'б', 'в', 'г', 'д', "
                                 "'е', 'ж', 'з', ...") +
                   only;
    }
    void codePageRefusal() {
        QFETCH(QString, subject);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // The qualifier is needed because the slot itself is called codePageRefusal and would hide
        // the function.
        const std::optional<QString> refusal = organizer::codePageRefusal(
            subject, typed,
            subject == "Password" ? CharacterListing::Hidden : CharacterListing::Shown);
        // Must come before the dereference below: it settles whether a refusal exists, and a
        // failed QCOMPARE leaves the slot.
        QCOMPARE(refusal.has_value(), !message.isEmpty());
        if (refusal)
            QCOMPARE(*refusal, message);
    }

    void newConnectionName() {
        ConnectionTree tree;
        QCOMPARE(NewConnectionName(tree), QByteArray("Unnamed connection #1"));
        const NodeId a = tree.addChild(tree.root(), node(1, "Unnamed connection #10"));
        // The search is for a piece of text, not a whole name: "#10" contains "#1", so number 1
        // counts as taken.
        QCOMPARE(NewConnectionName(tree), QByteArray("Unnamed connection #2"));
        // This node sits one level deeper and still takes number 2, so names in the whole tree
        // count, not just those below the root.
        tree.addChild(a, node(2, "Unnamed connection #2"));
        QCOMPARE(NewConnectionName(tree), QByteArray("Unnamed connection #3"));
        // Names are joined without separators, so a candidate may span two names.
        tree.addChild(tree.root(), node(1, "Unnamed connection #"));
        tree.addChild(tree.root(), node(1, "3x"));
        // The joined text ends in "Unnamed connection #3x", which contains candidate 3 although no
        // single node has that name, so 4 is the first free number.
        QCOMPARE(NewConnectionName(tree), QByteArray("Unnamed connection #4"));
    }

    void uniqueSiblingNames() {
        ConnectionTree tree;
        const NodeId a1 = tree.addChild(tree.root(), node(1, "A"));
        const NodeId a2 = tree.addChild(tree.root(), node(1, "A"));
        const NodeId copy = tree.addChild(tree.root(), node(1, "Copy of A"));
        const NodeId s1 = tree.addChild(tree.root(), node(1, "-----"));
        tree.addChild(tree.root(), node(1, "-----"));
        // "A" is taken by a1 and "Copy of A" by the third node, so the numbered form starts at 2.
        QCOMPARE(UniqueSiblingName(tree, a2), QByteArray("Copy (2) of A"));
        // A name that no sibling shares comes back unchanged; the node does not clash with itself.
        QCOMPARE(UniqueSiblingName(tree, copy), QByteArray("Copy of A"));
        // This name is kept although a sibling has the same one.
        QCOMPARE(UniqueSiblingName(tree, s1), QByteArray("-----"));
        QCOMPARE(UniqueSiblingName(tree, tree.root()), QByteArray());
        const NodeId lone = tree.addChild(a1, node(2, "A"));
        // Only siblings are compared, so having a parent called "A" does not matter.
        QCOMPARE(UniqueSiblingName(tree, lone), QByteArray("A"));
        tree.addChild(a1, node(2, "a"));
        QCOMPARE(UniqueSiblingName(tree, lone), QByteArray("A")); // case counts
    }

    void renameDuplicateSiblings() {
        ConnectionTree tree;
        const NodeId first = tree.addChild(tree.root(), node(1, "A"));
        tree.addChild(tree.root(), node(1, "A"));
        tree.addChild(tree.root(), node(1, "Copy of A"));
        tree.addChild(tree.root(), node(1, "-"));
        tree.addChild(tree.root(), node(1, "-"));
        for (int i = 0; i < 3; ++i)
            tree.addChild(first, node(2, "x"));
        // The count covers the whole subtree: one "A" below the root and two of the three "x" one
        // level down.
        QCOMPARE(RenameDuplicateSiblings(tree, tree.root()), 3);
        // Children are handled from last to first. The second "A" finds "Copy of A" taken and gets
        // number 2; by then the first "A" has no equal left and keeps its name. The two "-" stay
        // as they are.
        QCOMPARE(childNames(tree, tree.root()),
                 (QList<QByteArray>{"A", "Copy (2) of A", "Copy of A", "-", "-"}));
        // The last "x" is renamed first and gets the plain "Copy of x", the middle one gets number
        // 2, and the first keeps its name.
        QCOMPARE(childNames(tree, first), (QList<QByteArray>{"x", "Copy (2) of x", "Copy of x"}));
        // A second run finds nothing to do, so renaming settles in one pass.
        QCOMPARE(RenameDuplicateSiblings(tree, tree.root()), 0);
    }

    void renameMatchesOneByOne() {
        // Groups drawn from names that collide with each other's copies; the result must
        // be what renaming one child at a time with UniqueSiblingName gives.
        const QList<QByteArray> pool{
            "A", "A", "Copy of A", "Copy (2) of A", "Copy (3) of A", "Copy of Copy of A",
            "B", "-", "a"};
        // A fixed seed makes each run draw the same groups, so a failure can be repeated.
        quint32 seed = 12345;
        // A linear congruential generator; the unsigned product wraps by definition. The shift
        // drops the low bits, which repeat with short periods and would make the small remainders
        // below follow a pattern.
        const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
        for (int round = 0; round < 200; ++round) {
            ConnectionTree tree;
            ConnectionTree reference;
            const int count = 1 + int(next() % 12);
            for (int i = 0; i < count; ++i) {
                const rVTNodeData d = node(1, pool[next() % pool.size()]);
                tree.addChild(tree.root(), d);
                reference.addChild(reference.root(), d);
            }
            int expectedCount = 0;
            const QList<NodeId> kids = reference.children(reference.root());
            // Last to first, as RenameDuplicateSiblings does. Each new name is written back at
            // once, because it has to count as taken for the siblings still to come; another
            // direction would give other names.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
                const QByteArray unique = UniqueSiblingName(reference, *it);
                if (unique != reference.data(*it).Name) {
                    reference.modify(*it, [&](rVTNodeData& d) { d.Name = unique; });
                    ++expectedCount;
                }
            }
            QCOMPARE(RenameDuplicateSiblings(tree, tree.root()), expectedCount);
            QCOMPARE(childNames(tree, tree.root()), childNames(reference, reference.root()));
        }
    }

    void renameManyEqualNames() {
        // A file to import may hold thousands of equal siblings; renaming stays quick.
        ConnectionTree tree;
        const int count = 20000;
        for (int i = 0; i < count; ++i)
            tree.addChild(tree.root(), node(1, "A"));
        // All but the first are renamed. Working from the end, row 19999 becomes "Copy of A", row
        // 19998 "Copy (2) of A", and row r gets number 20000 - r, so row 1 gets 19999.
        QCOMPARE(RenameDuplicateSiblings(tree, tree.root()), count - 1);
        const QList<QByteArray> renamed = childNames(tree, tree.root());
        QCOMPARE(renamed.first(), QByteArray("A"));
        QCOMPARE(renamed.last(), QByteArray("Copy of A"));
        QCOMPARE(renamed[count - 2], QByteArray("Copy (2) of A"));
        QCOMPARE(renamed[1], "Copy (" + QByteArray::number(count - 1) + ") of A");
    }

    void renameInDeepTreeDoesNotRecurse() {
        ConnectionTree tree;
        NodeId p = tree.root();
        // One branch 100000 levels deep: a walk that called itself once for each level could run
        // out of stack here.
        for (int level = 1; level <= 100000; ++level)
            p = tree.addChild(p, node(level, "n"));
        // Gives the deepest node a twin. The expected count of 1 therefore also proves that the
        // walk reaches the bottom.
        tree.addChild(tree.parent(p), node(100000, "n"));
        QCOMPARE(RenameDuplicateSiblings(tree, tree.root()), 1);
    }

    void selectWithAncestors() {
        ConnectionTree tree;
        const NodeId t1 = tree.addChild(tree.root(), node(1, "T1"));
        // The nfOrphan flag ends the climb: P is added for X, but T1 above it is not.
        const NodeId p = tree.addChild(t1, node(2, "P", nfOrphan));
        const NodeId x = tree.addChild(p, node(3, "X"));
        const NodeId t2 = tree.addChild(tree.root(), node(1, "T2"));
        const NodeId q = tree.addChild(t2, node(2, "Q"));
        const NodeId y = tree.addChild(q, node(3, "Y"));
        const NodeId z = tree.addChild(q, node(3, "Z"));
        tree.setSelected(tree.root(), true);
        tree.setSelected(x, true);
        tree.setSelected(y, true);
        tree.setSelected(z, true);
        RecordingWindow window;
        window.answers << BoxResult::Ok;
        QVERIFY(SelectWithAncestors(tree, true, window));
        // T1 is missing because P is an orphan, and the root, selected at the start, has been
        // taken out of the selection. Q and T2 come in once although both Y and Z need them.
        QCOMPARE(names(tree, tree.selectedNodes()),
                 (QList<QByteArray>{"P", "X", "T2", "Q", "Y", "Z"}));
        QCOMPARE(window.asked.size(), 1); // asked once only
        QCOMPARE(window.last().text, kExportQuestion);
        QCOMPARE(window.last().buttons, platform::BoxButtons::OkCancel);
        QCOMPARE(window.last().kind, platform::BoxKind::Warning);
    }

    void selectWithAncestorsCancelled() {
        ConnectionTree tree;
        const NodeId t = tree.addChild(tree.root(), node(1, "T"));
        const NodeId a = tree.addChild(t, node(2, "A"));
        const NodeId b = tree.addChild(a, node(3, "B"));
        tree.setSelected(b, true);
        RecordingWindow window;
        window.answers << BoxResult::Cancel;
        QVERIFY(!SelectWithAncestors(tree, true, window));
        // After Cancel the selection is exactly what it was, so the question has to be asked
        // before anything is added.
        QCOMPARE(tree.selectedNodes(), QList<NodeId>{b});

        // Without the question, and nothing to ask when the parents are selected already.
        window.asked.clear();
        // With false the parents are added without a question. The next call asks nothing either,
        // even with true, because no parent is missing any more.
        QVERIFY(SelectWithAncestors(tree, false, window));
        QCOMPARE(tree.selectedNodes(), (QList<NodeId>{t, a, b}));
        QVERIFY(SelectWithAncestors(tree, true, window));
        QVERIFY(window.asked.isEmpty());
    }

    void selectWithAncestorsStopsAtRoot() {
        // A file whose first record has level 3 puts it right below RootNode.
        ConnectionTree tree;
        const NodeId deep = tree.addChild(tree.root(), node(3, "Deep"));
        // Levels 3 and 7 do not match the real depths 1 and 2. The climb follows the parent links
        // and stops below the root, so the gaps in the levels do no harm.
        const NodeId deeper = tree.addChild(deep, node(7, "Deeper"));
        tree.setSelected(deeper, true);
        RecordingWindow window;
        window.answers << BoxResult::Ok;
        QVERIFY(SelectWithAncestors(tree, true, window));
        QCOMPARE(tree.selectedNodes(), (QList<NodeId>{deep, deeper}));
        QVERIFY(!tree.isSelected(tree.root()));
    }

    void selectedOrphanAloneStaysAlone() {
        ConnectionTree tree;
        const NodeId t = tree.addChild(tree.root(), node(1, "T"));
        const NodeId o = tree.addChild(t, node(2, "O", nfOrphan));
        tree.setSelected(o, true);
        RecordingWindow window;
        // No answer is scripted because none may be needed: an orphan does not require its
        // parents.
        QVERIFY(SelectWithAncestors(tree, true, window));
        QCOMPARE(tree.selectedNodes(), QList<NodeId>{o});
        QVERIFY(window.asked.isEmpty());
    }

    void stamps() {
        const QLocale saved;
        // The expected stamp has English day and month names, so the default locale is set for the
        // call. It is restored before the comparisons, since a failed QCOMPARE returns at once and
        // would leave the changed locale to later tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QByteArray stamp = formatNodeStamp(QDateTime(QDate(2009, 1, 5), QTime(14, 3, 22)));
        QLocale::setDefault(saved);
        QCOMPARE(stamp, QByteArray("Monday, 05-Jan-2009 14:03:22"));
        QCOMPARE(StampStatusText(stamp), QByteArray("Monday, 05-Jan-2009 at 14:03:22"));
        // Text that is not a date followed by a time gets "at " in front instead of in the middle,
        // and so does empty text.
        QCOMPARE(StampStatusText("no time"), QByteArray("at no time"));
        QCOMPARE(StampStatusText("a:b"), QByteArray("at a:b"));
        QCOMPARE(StampStatusText(""), QByteArray("at "));
    }

    void imageIndex_data() {
        QTest::addColumn<quint8>("flags");
        QTest::addColumn<QByteArray>("macro");
        QTest::addColumn<int>("image");
        // The first rows fix the precedence: hidden beats everything else, then an empty macro
        // beats the snippet flag.
        QTest::newRow("hidden wins") << quint8(nfHidden | nfSnippet) << QByteArray("m") << 4;
        QTest::newRow("empty macro") << quint8(nfSnippet) << QByteArray("") << 1;
        QTest::newRow("snippet") << quint8(nfSnippet) << QByteArray("m") << 2;
        QTest::newRow("snippet orphan") << quint8(nfSnippet | nfOrphan) << QByteArray("m") << 5;
        // A schedule does not change the icon of a snippet; being an orphan does.
        QTest::newRow("snippet scheduled")
            << quint8(nfSnippet | nfScheduled) << QByteArray("m") << 2;
        // Without the snippet flag the icon is 6, plus 1 for an orphan and plus 2 for a schedule:
        // both together give 9. The log flag has no influence.
        QTest::newRow("normal") << quint8(0) << QByteArray("m") << 6;
        QTest::newRow("orphan") << quint8(nfOrphan) << QByteArray("m") << 7;
        QTest::newRow("scheduled") << quint8(nfScheduled | nfLogSession) << QByteArray("m") << 8;
        QTest::newRow("orphan scheduled") << quint8(nfOrphan | nfScheduled) << QByteArray("m") << 9;
    }
    void imageIndex() {
        QFETCH(quint8, flags);
        QFETCH(QByteArray, macro);
        QFETCH(int, image);
        // The initialisers follow the member order of NodeBoxes: log, snippet, orphan, hidden,
        // scheduled. Swapped entries would compile without complaint, as they are all bool.
        const NodeBoxes boxes{bool(flags & nfLogSession), bool(flags & nfSnippet),
                              bool(flags & nfOrphan), bool(flags & nfHidden),
                              bool(flags & nfScheduled)};
        // Turning the boxes back into flags must give the same value, so no flag is lost or moved
        // on the way.
        QCOMPARE(flagsFromBoxes(boxes), flags);
        QCOMPARE(imageIndexFor(boxes, macro), image);
    }

    void editorMarkers() {
        // Markers are found in any letter case and each occurrence is removed. Both arguments are
        // changed in place.
        QByteArray text = "a$snippet$b$LogIt$c$SNIPPET$";
        NodeBoxes boxes;
        boxes.logSession = true;
        takeEditorMarkers(text, boxes);
        QCOMPARE(text, QByteArray("abc"));
        QVERIFY(boxes.snippet);
        // The box was ticked beforehand and the text holds a log marker as well, yet the snippet
        // clears it.
        QVERIFY(!boxes.logSession); // never for a snippet

        text = "x $LOGIT$";
        boxes = {};
        takeEditorMarkers(text, boxes);
        QCOMPARE(text, QByteArray("x "));
        QVERIFY(boxes.logSession);
        QVERIFY(!boxes.snippet);
    }

    void applyNodeEdits() {
        ConnectionTree tree;
        const NodeId n = tree.addChild(tree.root(), node(1, "Host"));
        const NodeId other = tree.addChild(tree.root(), node(1, "Other"));
        tree.setClipboardMark(other, true);
        tree.setClipboardMark(n, true);
        RecordingWindow window;
        NodePages pages;
        pages.colorSetText = "1:2:3";
        // Holds a marker, outer blanks, a double space once the marker is gone, and a "$" that
        // belongs to no marker, so that each step of the conversion shows in the result.
        pages.macroText = "  connect $LOGIT$ a b$\r\n ";
        pages.popupText = " hello ";
        pages.boxes.orphan = true;
        pages.boxes.scheduled = true;
        pages.scheduleFields = {"0", "12", "*", "*", "1"};
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ApplyNodeEdits(tree, n, pages, window, QDateTime(QDate(2009, 1, 5), QTime(14, 3, 22)));
        QLocale::setDefault(saved);

        const rVTNodeData& d = tree.data(n);
        QCOMPARE(d.Name, QByteArray("Host"));
        QCOMPARE(d.Colors, QByteArray("1:2:3"));
        // Without the marker and the outer blanks the text is "connect  a b$". Each space is
        // stored as "+" and "$" as "%24", which makes "connect++a+b%24".
        QCOMPARE(d.Macro, QByteArray("connect++a+b%24"));
        QCOMPARE(d.PopupText, QByteArray("hello"));
        QCOMPARE(d.LastUpdated, QByteArray("Monday, 05-Jan-2009 14:03:22"));
        QCOMPARE(d.Schedule, QByteArray("0 12 * * 1"));
        // The log flag comes from the marker in the macro text, as its box was not ticked; the
        // other two come from the boxes.
        QCOMPARE(d.Flags, quint8(nfLogSession | nfOrphan | nfScheduled));
        QCOMPARE(d.ImageIndex, 9);
        QCOMPARE(d.Level, 1);
        // Applying to one node cancels the marks of all, including the one on the other node.
        QVERIFY(!tree.anyClipboardMark());
        // The page loses the marker but keeps its blanks and line end; only the stored macro is
        // trimmed.
        QCOMPARE(pages.macroText, QByteArray("  connect  a b$\r\n "));
        QCOMPARE(window.statusText,
                 QByteArray(" Node last updated on Monday, 05-Jan-2009 at 14:03:22"));
        // The edits have moved from the pages into the tree: the node is no longer modified, but
        // the file now is.
        QVERIFY(window.fileModified);
        QVERIFY(!window.nodeModified);
        QCOMPARE(window.steps, (QStringList{"scheduleChecked", "editorColors", "commandUpdate"}));

        QCOMPARE(window.scheduleAfter, pages.scheduleFields);
        QVERIFY(window.asked.isEmpty()); // nothing corrected, nothing said

        // Status panel already showing the stamp: left alone.
        window.statusText = "stamp Monday, 05-Jan-2009 14:03:22 shown";
        // The same time is passed again so that the new stamp equals the one in the status text; a
        // different time would not be found there.
        ApplyNodeEdits(tree, n, pages, window, QDateTime(QDate(2009, 1, 5), QTime(14, 3, 22)));
        QCOMPARE(window.statusText.left(5), QByteArray("stamp"));
    }

    void applyNodeEditsReportsScheduleCorrections() {
        ConnectionTree tree;
        const NodeId n = tree.addChild(tree.root(), node(1, "Host"));
        RecordingWindow window;
        NodePages pages;
        pages.macroText = "connect";
        pages.boxes.scheduled = true;
        // Two fields need correcting: the empty minute becomes 59, and in "8,8" both values are
        // beyond 7 and become 7.
        pages.scheduleFields = {"", "12", "*", "*", "8,8"};
        ApplyNodeEdits(tree, n, pages, window);
        // The corrections are kept, shown in the edits and told to the user.
        QCOMPARE(tree.data(n).Schedule, QByteArray("59 12 * * 7,7"));
        QCOMPARE(window.scheduleAfter, (QList<QByteArray>{"59", "12", "*", "*", "7,7"}));
        // The corrected fields are written back to the pages too, so that the edits show what was
        // stored.
        QCOMPARE(pages.scheduleFields, window.scheduleAfter);
        QCOMPARE(window.asked.size(), 1);
        QCOMPARE(window.last().kind, platform::BoxKind::Information);
        // Only fields that changed are listed, each with its range, the old text and the new one.
        QCOMPARE(window.last().text, QString("Schedule: 4 invalid entries corrected.\r"
                                             "Minute (0..59): \"\" became \"59\"\r"
                                             "Day of the week (1..7): \"8,8\" became \"7,7\""));

        // Without Scheduled execution the fields are stored trimmed and unchecked.
        window.asked.clear();
        pages.boxes.scheduled = false;
        pages.scheduleFields = {" 5 ", "", "x", "*", "1"};
        window.steps.clear();
        ApplyNodeEdits(tree, n, pages, window);
        // The empty second field still takes its place between two separators, hence the double
        // space after the 5.
        QCOMPARE(tree.data(n).Schedule, QByteArray("5  x * 1"));
        QVERIFY(!window.steps.contains("scheduleChecked"));
        QVERIFY(window.asked.isEmpty());
    }

    void nodeBoxes_data() {
        QTest::addColumn<QByteArray>("macro");
        QTest::addColumn<quint8>("flags");
        QTest::addColumn<QString>("enabled"); // L S O H T: log, snippet, orphan, hidden, timed
        QTest::addColumn<QString>("checked");
        // With no macro only the hidden box can be used, and flags stored for the other boxes are
        // not shown as checked.
        QTest::newRow("empty macro") << QByteArray() << quint8(0x1F) << "...H."
                                     << "...H.";
        // A snippet cannot log or be scheduled, so those boxes are disabled and unchecked although
        // their flags are set.
        QTest::newRow("all flags, snippet") << QByteArray("m") << quint8(0x1F) << ".SOH."
                                            << ".SOH.";
        QTest::newRow("log and schedule")
            << QByteArray("m") << quint8(nfLogSession | nfScheduled) << "LSOHT"
            << "L...T";
        QTest::newRow("none") << QByteArray("m") << quint8(0) << "LSOHT"
                              << ".....";
    }
    void nodeBoxes() {
        QFETCH(QByteArray, macro);
        QFETCH(quint8, flags);
        QFETCH(QString, enabled);
        QFETCH(QString, checked);
        // Writes the boxes as five characters in the fixed order L S O H T, with a dot for off, so
        // that a failure shows the whole state at once.
        const auto code = [](const NodeBoxes& b) {
            return QString(b.logSession ? "L" : ".") + (b.snippet ? "S" : ".") +
                   (b.orphan ? "O" : ".") + (b.hidden ? "H" : ".") + (b.scheduled ? "T" : ".");
        };
        const NodeBoxStates s = ShowNodeFlags(macro, flags);
        QCOMPARE(code(s.enabled), enabled);
        QCOMPARE(code(s.checked), checked);
        // T is the last letter of the code, so it alone decides what is expected for the schedule:
        // either the group is shown at full size, or it shrinks to 0 by 0 and the label takes its
        // place.
        const bool timed = checked.endsWith('T');
        QCOMPARE(s.scheduleGroupVisible, timed);
        QCOMPARE(s.noScheduleLabelVisible, !timed);
        QCOMPARE(s.scheduleGroupWidth, timed ? 329 : 0);
        QCOMPARE(s.scheduleGroupHeight, timed ? 321 : 0);
    }
};

WAYFOLD_TEST(TestNodeRules)
#include "tst_node_rules.moc"
