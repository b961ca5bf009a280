/*
 * Saves, opens, exports and imports connection files on a real file system, then checks the bytes
 * on disk, the resulting tree and what the user was told. A RecordingWindow takes the main
 * window's place: it plays back queued answers and records message boxes, steps, and the lock and
 * hourglass depths, which have to return to zero. Input comes from stored fixtures or is built by
 * levelsFile(). Failures are produced with a file-size limit, a small disk or replaced
 * connectionFileSaveSteps(). Those steps outlive the call, so a test that replaces them must put
 * them back.
 */
#include "tests/support/small_disk.h"
#include "tests/support/wayfold_test.h"

#include "tests/organizer/core/tree/recording_window.h"

#include "organizer/core/common/service_routines.h"
#include "organizer/core/tree/connection_file.h"

#include "platform/safe_file.h"
#include "platform/widgets/message_box.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

using namespace organizer;
using platform::BoxKind;
using platform::BoxResult;

namespace {

// Gives the path in the form the organizer's own calls take. Qt file classes use fixturePath()
// directly.
QByteArray fixture(const QString& name) {
    return organizerPath(wayfold_test::fixturePath("wfx/" + name));
}

// A file that cannot be opened yields a marker text, so a missing file is not mistaken for an
// empty one.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The level is the number stored in the record. It need not equal the depth at which the node ends
// up in a tree, and several tests use that difference.
rVTNodeData node(qint32 level, const QByteArray& name) {
    rVTNodeData d;
    d.Level = level;
    d.Name = name;
    return d;
}

// A connection file of nodes named "n" with the given levels.
QByteArray levelsFile(const QList<qint32>& levels) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    buffer.write(kConnectionFileMagic);
    // The count is written as raw memory, so it must be put in little-endian order first;
    // otherwise the file would differ on a big-endian machine.
    const qint32 count = qToLittleEndian(qint32(levels.size()));
    buffer.write(reinterpret_cast<const char*>(&count), 4);
    for (qint32 level : levels)
        writeNodeRecord(buffer, node(level, "n"));
    return buffer.data();
}

// Requires the full length to be taken. The file is closed and flushed when f goes out of scope,
// so a caller can read it back at once.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// "name(level)" per node in pre-order, children in brackets.
QString outline(const ConnectionTree& tree, NodeId id) {
    // Prints the stored level, not the depth: a node A with level 3 directly under the root gives
    // "A(3)". It calls itself once per level of nesting, so it suits small trees and not the
    // chains of deepFileRoundTrip().
    QStringList parts;
    for (NodeId c : tree.children(id)) {
        QString s = QString::fromLatin1(tree.data(c).Name) + '(' +
                    QString::number(tree.data(c).Level) + ')';
        if (tree.childCount(c) > 0)
            s += '[' + outline(tree, c) + ']';
        parts << s;
    }
    return parts.join(' ');
}

// The tree that expected_save.wfx holds.
void buildSampleTree(ConnectionTree& tree) {
    // The order and fields here are tied to the bytes of the fixture, so a change to either needs
    // the same change in the other. Quotes, an apostrophe and a backslash are in the names to
    // exercise the escaping.
    rVTNodeData alpha = node(1, "Alpha \"q\"");
    alpha.ImageIndex = 8;
    alpha.Flags = nfScheduled;
    alpha.Macro = "a+b%24";
    alpha.Schedule = "0 12 * * 1";
    alpha.LastUpdated = "Monday, 05-Jan-2009 14:03:22";
    alpha.Colors = "255:0:128";
    const NodeId a = tree.addChild(tree.root(), alpha);
    rVTNodeData child = node(2, "It's\\here");
    child.ImageIndex = 1;
    child.Flags = nfLogSession | nfOrphan;
    tree.addChild(a, child);
    rVTNodeData sep = node(1, "----- separator line -----");
    sep.ImageIndex = 3;
    tree.addChild(tree.root(), sep);
}

} // namespace

// The temporary folder is shared by the slots and removed with the object. Tests that list a
// folder's files after a failed save use a folder or disk of their own, since leftovers from other
// tests would spoil the list.
class TestConnectionFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void writesExactBytes() {
        ConnectionTree tree;
        buildSampleTree(tree);
        // Selected beforehand so that the check after the save shows that writing the whole tree
        // takes the root out of the selection.
        tree.setSelected(tree.root(), true);
        RecordingWindow window;
        const QString path = dir.filePath("save.wfx");
        QVERIFY(WriteConnectionFile(tree, organizerPath(path), true, window));
        QCOMPARE(fileBytes(path), fileBytes(wayfold_test::fixturePath("wfx/expected_save.wfx")));
        QVERIFY(!tree.isSelected(tree.root()));
        QCOMPARE(tree.data(tree.child(tree.child(tree.root(), 0), 0)).Name,
                 QByteArray("It's\\here")); // escaped only in the file
        // A completed save reports this one step; the failing saves below expect no step at all.
        QCOMPARE(window.steps, QStringList{"settingsStored"});
        QCOMPARE(window.hourglassDepth, 0);
        QVERIFY(window.asked.isEmpty());
    }

    void readsWhatItWrote() {
        ConnectionTree tree;
        RecordingWindow window;
        // An index into the tree's pre-order, where 0 is the root: 1 is the first sample node and
        // 2 its child, which the reader has to show.
        window.selectedIndex = 2;
        QVERIFY(ReadConnectionFile(tree, fixture("expected_save.wfx"), false, window));
        ConnectionTree expected;
        buildSampleTree(expected);
        QCOMPARE(tree.nodeCount(), expected.nodeCount());
        // Starts at 1 because the root at index 0 does not come from the file.
        for (int i = 1; i < tree.nodeCount(); ++i) {
            rVTNodeData want = expected.data(expected.nodeAt(i));
            want.ImageIndex = 0; // not taken from the file
            // The reader drops a separator's schedule, so the expected record must lose it as
            // well.
            if (want.isSeparator())
                want.Schedule.clear();
            QCOMPARE(tree.data(tree.nodeAt(i)), want);
        }
        // The node at the stored index is shown, focused and selected.
        const NodeId shown = tree.nodeAt(2);
        QCOMPARE(window.changedNodes, QList<NodeId>{shown});
        QCOMPARE(tree.selectedNodes(), QList<NodeId>{shown});
        QCOMPARE(tree.focusedNode(), shown);
        // The shown node lies inside node 1, which must be open for it to be visible.
        QVERIFY(tree.isExpanded(tree.nodeAt(1)));
        QVERIFY(tree.isExpanded(tree.root()));
        // The stored index is used up by the read, so a later one does not jump to the same
        // position again.
        QCOMPARE(window.storedSelectedIndex, -1);
        QCOMPARE(window.currentFile, fixture("expected_save.wfx"));
        QVERIFY(!window.busy);
        QCOMPARE(window.lockDepth, 0);
        QCOMPARE(window.hourglassDepth, 0);
        QVERIFY(!window.nodeModified);
        QVERIFY(window.asked.isEmpty());

        // With the image indexes that the pages would store again, the same bytes.
        for (int i = 1; i < tree.nodeCount(); ++i)
            tree.modify(tree.nodeAt(i), [&](rVTNodeData& d) {
                d.ImageIndex = expected.data(expected.nodeAt(i)).ImageIndex;
            });
        const QString again = dir.filePath("again.wfx");
        QVERIFY(WriteConnectionFile(tree, organizerPath(again), true, window));
        QCOMPARE(fileBytes(again), fileBytes(wayfold_test::fixturePath("wfx/expected_save.wfx")));
    }

    // The reader nests by comparing levels, not by taking them as depths. A at 3 goes under the
    // root as the first record, and B and C at 5 go inside it. D at 4 follows them as a top-level
    // node beside A, not as its child, although 4 is greater than 3. The stored numbers are kept
    // as they were read.
    void levelsDecideTheParent() {
        ConnectionTree tree;
        RecordingWindow window;
        // Index 0 is the root, and in that case the read leaves nothing selected.
        window.selectedIndex = 0;
        QVERIFY(ReadConnectionFile(tree, fixture("levels.wfx"), false, window));
        QCOMPARE(outline(tree, tree.root()), QString("A(3)[B(5) C(5)] D(4)[F(5)] G(1)[-sep(2)]"));
        QVERIFY(tree.data(tree.nodeAt(7)).Schedule.isEmpty()); // separator loses its schedule
        QCOMPARE(window.storedSelectedIndex, 0);
        QVERIFY(tree.selectedNodes().isEmpty());
    }

    // Old files mark snippets, session logging and schedules inside the texts; the reader moves
    // these marks into Flags. %24 is the escaped dollar sign.
    void legacyMarkersBecomeFlags() {
        ConnectionTree tree;
        RecordingWindow window;
        QVERIFY(ReadConnectionFile(tree, fixture("legacy.wfx"), false, window));
        const rVTNodeData snip = tree.data(tree.nodeAt(1));
        QCOMPARE(snip.Macro, QByteArray("ab"));
        QCOMPARE(snip.Flags, quint8(nfSnippet));
        QCOMPARE(snip.Schedule, QByteArray("1 2 3 4 5"));
        const rVTNodeData log = tree.data(tree.nodeAt(2));
        QCOMPARE(log.Macro, QByteArray("x"));
        QCOMPARE(log.Flags, quint8(nfLogSession | nfScheduled));
        QCOMPARE(log.Schedule, QByteArray("* * * * *"));
        // A misspelt marker stays in the macro as ordinary text, and an equals sign that is not at
        // the start of the schedule does not mark it as an old one, so no flag is set.
        const rVTNodeData plain = tree.data(tree.nodeAt(3));
        QCOMPARE(plain.Macro, QByteArray("%24SNIPPE%24"));
        QCOMPARE(plain.Flags, quint8(0));
        QCOMPARE(plain.Schedule, QByteArray("* =* * * *"));
    }

    void legacyMarkers_data() {
        QTest::addColumn<QByteArray>("macro");
        QTest::addColumn<QByteArray>("schedule");
        QTest::addColumn<QByteArray>("converted");
        QTest::addColumn<int>("flags");
        QTest::newRow("none") << QByteArray("a%24USER%24b") << QByteArray("1 * * * *")
                              << QByteArray("a%24USER%24b") << 0;
        // Both markers go, at the start and at the end and in different case, which leaves the
        // single letter between them.
        QTest::newRow("snippet, any case, every one")
            << QByteArray("%24Snippet%24a%24SNIPPET%24") << QByteArray() << QByteArray("a")
            << int(nfSnippet);
        // The marker ends exactly where the macro ends, so the search must accept a match that
        // reaches the last byte.
        QTest::newRow("log session at the very end")
            << QByteArray("x%24logit%24") << QByteArray() << QByteArray("x") << int(nfLogSession);
        // One byte is missing from the closing escape. It must not match, and the search must not
        // read past the end to find out.
        QTest::newRow("cut short at the end")
            << QByteArray("x%24LOGIT%2") << QByteArray() << QByteArray("x%24LOGIT%2") << 0;
        // The text opens with a broken escape and a dollar sign that starts no marker. The search
        // has to go on from there and still find the marker behind it: %2%24 stays and the rest is
        // removed.
        QTest::newRow("after an escape that is no marker")
            << QByteArray("%2%24%24LoGiT%24") << QByteArray() << QByteArray("%2%24")
            << int(nfLogSession);
        // Both markers are taken out of the macro, but the snippet flag wins: neither nfLogSession
        // nor nfScheduled remains, although the schedule carries the old mark.
        QTest::newRow("snippet clears log session and schedule")
            << QByteArray("%24LOGIT%24%24SNIPPET%24m") << QByteArray("=1 * * * *")
            << QByteArray("m") << int(nfSnippet);
        QTest::newRow("old schedule mark")
            << QByteArray("m") << QByteArray("=1 * * * *") << QByteArray("m") << int(nfScheduled);
    }
    // Calls the conversion directly, without a file. The schedule text that results is compared in
    // legacyMarkersBecomeFlags().
    void legacyMarkers() {
        QFETCH(QByteArray, macro);
        QFETCH(QByteArray, schedule);
        rVTNodeData record;
        record.Macro = macro;
        record.Schedule = schedule;
        ConvertLegacyMarkers(record);
        QTEST(record.Macro, "converted");
        // Flags is a quint8 while the column is an int, and QTEST needs both sides to have the
        // same type.
        QTEST(int(record.Flags), "flags");
    }

    // The names are compared as they stand after reading. %2522 and a lone percent sign are still
    // in them, so what remains must not be decoded any further.
    void namesAreUnescaped() {
        ConnectionTree tree;
        RecordingWindow window;
        QVERIFY(ReadConnectionFile(tree, fixture("names.wfx"), false, window));
        QCOMPARE(tree.data(tree.nodeAt(1)).Name, QByteArray("back\\slash"));
        QCOMPARE(tree.data(tree.nodeAt(2)).Name, QByteArray("100'%2522"));
        QCOMPARE(tree.data(tree.nodeAt(3)).Name, QByteArray("50%"));
    }

    void emptyFileGivesEmptyTree() {
        ConnectionTree tree;
        RecordingWindow window;
        QVERIFY(ReadConnectionFile(tree, fixture("empty.wfx"), false, window));
        // The root always counts as a node, so 1 means an empty tree. A file with no records is
        // valid and raises no message.
        QCOMPARE(tree.nodeCount(), 1);
        QVERIFY(window.asked.isEmpty());
    }

    // Several blocks of the reader, with records cut by block ends and one record larger
    // than a block: every node reads back as written; neighbours' equal texts stay
    // separate values; a file cut inside the large record fails as inconsistent data.
    void largeFileAcrossBlocks() {
        ConnectionTree written;
        QList<rVTNodeData> nodes;
        for (int i = 0; i < 3000; ++i) {
            // Levels run 1, 2, 3, 1, 2, 3 and so on, which gives many small branches of three
            // nodes.
            rVTNodeData d = node(1 + i % 3, "node " + QByteArray::number(i));
            // Lengths vary from 700 to 1310 bytes, so record borders fall at changing distances
            // from the block ends.
            d.Macro = QByteArray(700 + i % 611, char('a' + i % 26));
            d.PopupText = i % 5 ? QByteArray() : QByteArray("pop") + QByteArray::number(i);
            d.Schedule = i % 100 == 7 ? QByteArray("5 * * * *") : QByteArray("0 8 * * 1-5");
            d.LastUpdated = "Monday, 05-Jan-2009 14:03:22";
            // Long runs of neighbours have equal colours, which matters for the check further down
            // that changes one of them.
            d.Colors = i < 1500 ? QByteArray("1:2:3") : QByteArray("4:5:6");
            if (i == 1700)
                d.Macro = QByteArray(2'500'000, '#');
            nodes << d;
        }
        // Slot n holds the last node added at level n, and a node goes under slot n - 1. The
        // levels rise by one at a time, so that slot has been filled before it is used: node 4, at
        // level 2, goes under node 3.
        NodeId parents[4] = {written.root()};
        for (const rVTNodeData& d : nodes)
            parents[d.Level] = written.addChild(parents[d.Level - 1], d);
        const QString path = dir.filePath("large.wfx");
        RecordingWindow window;
        written.setSelected(written.root(), true);
        QVERIFY(WriteConnectionFile(written, organizerPath(path), true, window));
        // Guards the purpose of the test: if the sample data shrank, the file might fit in a few
        // blocks and the borders would go untested.
        QVERIFY(QFileInfo(path).size() > 5'000'000);

        ConnectionTree tree;
        QVERIFY(ReadConnectionFile(tree, organizerPath(path), false, window));
        QCOMPARE(tree.nodeCount(), int(nodes.size()) + 1);
        for (int i = 1; i < tree.nodeCount(); ++i)
            QCOMPARE(tree.data(tree.nodeAt(i)), written.data(written.nodeAt(i)));
        QVERIFY(window.asked.isEmpty());
        // A change of one node's colours is that node's only.
        tree.modify(tree.nodeAt(2), [](rVTNodeData& d) { d.Colors[0] = '9'; });
        QCOMPARE(tree.data(tree.nodeAt(2)).Colors, QByteArray("9:2:3"));
        QCOMPARE(tree.data(tree.nodeAt(1)).Colors, QByteArray("1:2:3"));
        QCOMPARE(tree.data(tree.nodeAt(3)).Colors, QByteArray("1:2:3"));

        // Cut inside the large record: the nodes before it stay.
        QByteArray bytes = fileBytes(path);
        // The other macros are made of letters, so a run of 1000 # signs can be found in the large
        // record alone.
        const qsizetype large = bytes.indexOf(QByteArray(1000, '#'));
        QVERIFY(large > 0);
        // The macro has 2,500,000 bytes, so the cut leaves its stored length intact but less than
        // half of its data.
        bytes.truncate(large + 1'200'000);
        const QString cut = dir.filePath("cut.wfx");
        QVERIFY(writeFile(cut, bytes));
        ConnectionTree partial;
        QVERIFY(!ReadConnectionFile(partial, organizerPath(cut), false, window));
        // The root plus records 0 to 1699. The large record has index 1700 and is not added, since
        // it never became complete.
        QCOMPARE(partial.nodeCount(), 1 + 1700);
        QCOMPARE(window.last().text,
                 QString("Error reading the file. It contains inconsistent data."));
    }

    // The second column counts the records that were complete before the damage. It is 0 where the
    // count itself is bad, because no record is read then.
    void badFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("nodesKept");
        QTest::newRow("truncated record") << "bad_truncated.wfx" << 1;
        QTest::newRow("count beyond the data") << "bad_count_too_large.wfx" << 1;
        QTest::newRow("negative count") << "bad_negative_count.wfx" << 0;
        QTest::newRow("negative length") << "bad_negative_length.wfx" << 1;
        QTest::newRow("length beyond the data") << "bad_huge_length.wfx" << 1;
        QTest::newRow("no count") << "bad_no_count.wfx" << 0;
    }
    void badFiles() {
        QFETCH(QString, file);
        QFETCH(int, nodesKept);
        ConnectionTree tree;
        RecordingWindow window;
        QVERIFY(!ReadConnectionFile(tree, fixture(file), false, window));
        // The extra 1 is the root. A failed read keeps the nodes it already has instead of
        // emptying the tree.
        QCOMPARE(tree.nodeCount(), 1 + nodesKept);
        QCOMPARE(window.asked.size(), 1);
        QCOMPARE(window.last().kind, BoxKind::Error);
        QCOMPARE(window.last().text,
                 QString("Error reading the file. It contains inconsistent data."));
        QCOMPARE(window.last().caption, QString("Error"));
        // The header was accepted: the file is the current one; the window is released.
        QCOMPARE(window.currentFile, fixture(file));
        QVERIFY(tree.isExpanded(tree.root()));
        QVERIFY(!window.busy);
        QCOMPARE(window.lockDepth, 0);
        QCOMPARE(window.hourglassDepth, 0);
    }

    // A file that opens but has the wrong header gives a warning; one that is missing or cannot be
    // read gives an error. The \r starts a new line in the message box.
    void fileThatCannotBeOpened_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("wrong magic")
            << wayfold_test::fixturePath("wfx/bad_magic.wfx") << int(BoxKind::Warning)
            << "Cannot open file bad_magic.wfx.\rThe file has invalid format.";
        QTest::newRow("too short")
            << wayfold_test::fixturePath("wfx/bad_short.wfx") << int(BoxKind::Warning)
            << "Cannot open file bad_short.wfx.\rThe file has invalid format.";
        QTest::newRow("missing") << "/nonexistent/x.wfx" << int(BoxKind::Error)
                                 << "The file '/nonexistent/x.wfx' does not exist.";
        QTest::newRow("a folder") << wayfold_test::fixturePath("wfx") << int(BoxKind::Error)
                                  << "Cannot read the file wfx";
    }
    void fileThatCannotBeOpened() {
        QFETCH(QString, file);
        QFETCH(int, kind);
        QFETCH(QString, text);
        ConnectionTree tree;
        // An existing node shows that the tree is left alone when the header is refused: the root
        // and this node make the 2 expected below. Contrast badFiles(), where the header passes
        // and the file becomes the current one.
        tree.addChild(tree.root(), node(1, "Existing"));
        RecordingWindow window;
        QVERIFY(!ReadConnectionFile(tree, organizerPath(file), false, window));
        QCOMPARE(tree.nodeCount(), 2);
        QCOMPARE(window.last().kind, BoxKind(kind));
        QCOMPARE(window.last().text, text);
        QVERIFY(window.currentFile.isEmpty());
    }

    void failedSaveKeepsTheOldFile() {
        // A folder of its own, because the last check lists its files.
        QTemporaryDir own;
        const QString path = own.filePath("keep.wfx");
        QVERIFY(QFile::copy(wayfold_test::fixturePath("wfx/levels.wfx"), path));
        ConnectionTree tree;
        rVTNodeData big = node(1, "Big");
        // 64 KiB is far above the 4096-byte limit set below, so the write cannot complete.
        big.Macro = QByteArray(64 * 1024, 'm');
        tree.addChild(tree.root(), big);
        RecordingWindow window;
        // A file-size limit makes the write fail part-way, for any user.
        signal(SIGXFSZ, SIG_IGN);
        // Going over the limit raises SIGXFSZ, which would end the process by default. With the
        // signal ignored, the write fails with EFBIG instead. The soft limit alone is lowered,
        // since an unprivileged process can raise it again as far as the hard limit.
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool written = WriteConnectionFile(tree, organizerPath(path), true, window);
        // Restored before the first check: a failing QVERIFY returns from the function at once and
        // would leave the limit in force for the tests that follow.
        setrlimit(RLIMIT_FSIZE, &saved);
        QVERIFY(!written);
        QCOMPARE(fileBytes(path), fileBytes(wayfold_test::fixturePath("wfx/levels.wfx")));
        QCOMPARE(window.last().kind, BoxKind::Error);
        QCOMPARE(window.last().text,
                 "Error writing file keep.wfx.\r" + platform::systemErrorText(EFBIG) + ".");
        QVERIFY(window.steps.isEmpty()); // settings not stored, launcher not told
        QCOMPARE(window.hourglassDepth, 0);
        // The half-written temporary file must be gone too, not just the old file unharmed.
        QCOMPARE(QDir(own.path()).entryList(QDir::Files), QStringList{"keep.wfx"});
    }

    void fullDiskKeepsTheOldFile_data() {
        QTest::addColumn<bool>("wholeTree");
        QTest::addColumn<int>("macroSize"); // of the one node saved
        QTest::addColumn<qint64>("leave");  // bytes free before the save
        QTest::newRow("save, disk full") << true << 10 << qint64(0);
        // 8192 free bytes against a macro of 40000: the save gets started and runs out of room on
        // the way, unlike the rows with no free space.
        QTest::newRow("save, disk fills during the write") << true << 40000 << qint64(8192);
        QTest::newRow("export, disk full") << false << 10 << qint64(0);
    }
    void fullDiskKeepsTheOldFile() {
        QFETCH(bool, wholeTree);
        QFETCH(int, macroSize);
        QFETCH(qint64, leave);
        WAYFOLD_SMALL_DISK(disk, 64);
        const QByteArray old = fileBytes(wayfold_test::fixturePath("wfx/levels.wfx"));
        // The old file has to be on the disk before the rest is filled up, or there would be no
        // room for it.
        QVERIFY(disk.put("keep.wfx", old));
        QVERIFY(disk.fill(leave));
        ConnectionTree tree;
        rVTNodeData data = node(1, "New");
        data.Macro = QByteArray(macroSize, 'm');
        // The export row writes selected nodes only, so the node must be selected or there would
        // be nothing to export.
        tree.setSelected(tree.addChild(tree.root(), data), true);
        RecordingWindow window;
        window.asked.clear();
        QVERIFY(!WriteConnectionFile(tree, organizerPath(disk.filePath("keep.wfx")), wholeTree,
                                     window));
        QCOMPARE(fileBytes(disk.filePath("keep.wfx")), old);
        QCOMPARE(window.last().kind, BoxKind::Error);
        QCOMPARE(window.last().text,
                 "Error writing file keep.wfx.\r" + platform::systemErrorText(ENOSPC) + ".");
        QVERIFY(window.steps.isEmpty());
        QCOMPARE(window.hourglassDepth, 0);
        QCOMPARE(disk.files(), QStringList{"keep.wfx"});
    }

    // Both answers make the save report failure. Yes additionally opens Save As, but that does not
    // turn the original call into a success.
    void folderWithoutRoomForANewFileKeepsTheOldFile_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveAsOffered");
        QTest::newRow("save as") << int(platform::BoxResult::Yes) << true;
        QTest::newRow("not now") << int(platform::BoxResult::No) << false;
    }

    void folderWithoutRoomForANewFileKeepsTheOldFile() {
        // The folder takes no temporary file beside a writable .WFX: the file must not
        // be written in place, where a failing write would truncate it.
        QFETCH(int, answer);
        QFETCH(bool, saveAsOffered);
        QTemporaryDir own;
        const QString path = own.filePath("keep.wfx");
        QVERIFY(QFile::copy(wayfold_test::fixturePath("wfx/levels.wfx"), path));
        // The file itself is made writable, so writing in place would be possible and a wrong
        // fallback to it would be noticed.
        QVERIFY(QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        connectionFileSaveSteps().open = [](platform::SafeFile&) { return false; };
        // Counts attempts to write. It must stay 0, since after a failed open nothing may reach
        // the write step.
        int writes = 0;
        connectionFileSaveSteps().write = [&writes](platform::SafeFile&, const QByteArray&) {
            ++writes;
            return false;
        };
        // Counts the requests for Save As without opening a dialog.
        struct SaveAsWindow : RecordingWindow {
            int saveAs = 0;
            void saveConnectionFileAs() override { ++saveAs; }
        } window;
        ConnectionTree tree;
        tree.addChild(tree.root(), node(1, "New"));
        // The answer is queued before the save, because the question is asked inside the call.
        window.answers << platform::BoxResult(answer);
        const bool written = WriteConnectionFile(tree, organizerPath(path), true, window);
        // Reset before any check, as a failing one returns early. The write step refers to the
        // local counter, so leaving it installed would let a later save use a variable that no
        // longer exists.
        connectionFileSaveSteps() = {};
        QVERIFY(!written);
        QCOMPARE(writes, 0);
        QCOMPARE(fileBytes(path), fileBytes(wayfold_test::fixturePath("wfx/levels.wfx")));
        QCOMPARE(window.last().kind, BoxKind::Confirmation);
        QCOMPARE(window.last().buttons, platform::BoxButtons::YesNo);
        QVERIFY(window.last().text.startsWith("The file keep.wfx cannot be saved in its folder"));
        QCOMPARE(window.saveAs, saveAsOffered ? 1 : 0);
        QVERIFY(window.steps.isEmpty());
        QCOMPARE(window.hourglassDepth, 0);
    }

    void fullDiskThroughTheWriteStepKeepsTheOldFile() {
        QTemporaryDir own;
        const QString path = own.filePath("keep.wfx");
        QVERIFY(QFile::copy(wayfold_test::fixturePath("wfx/levels.wfx"), path));
        // The first half really goes through the SafeFile, so there is partial data to throw away
        // when the step then reports failure.
        connectionFileSaveSteps().write = [](platform::SafeFile& file, const QByteArray& bytes) {
            // Half of the block reaches the disk, then it is full: the step fails either way.
            (void)file.write(bytes.left(bytes.size() / 2));
            return false;
        };
        ConnectionTree tree;
        tree.addChild(tree.root(), node(1, "New"));
        RecordingWindow window;
        const bool written = WriteConnectionFile(tree, organizerPath(path), true, window);
        connectionFileSaveSteps() = {};
        QVERIFY(!written);
        QCOMPARE(fileBytes(path), fileBytes(wayfold_test::fixturePath("wfx/levels.wfx")));
        // The step failed without a system error to report, so the message ends after the file
        // name and has no second line with a reason.
        QCOMPARE(window.last().text, QString("Error writing file keep.wfx."));
        QCOMPARE(QDir(own.path()).entryList(QDir::Files), QStringList{"keep.wfx"});
    }

    void saveIntoMissingFolderFails() {
        ConnectionTree tree;
        RecordingWindow window;
        // The message shows the whole path here, while the failed saves of keep.wfx show the bare
        // file name.
        QVERIFY(!WriteConnectionFile(tree, "/nonexistent/folder/x.wfx", true, window));
        QCOMPARE(window.last().text, "Error writing file /nonexistent/folder/x.wfx.\r" +
                                         platform::systemErrorText(ENOENT) + ".");
    }

    // Another program changes the open file; a save asks before it replaces that version.
    // No keeps the other version and reports the save as not done; Export never asks.
    void saveAsksWhenAnotherProgramChangedTheFile_data() {
        // Rows that expect no question still carry the answer No, so a question asked by mistake
        // would also stop the save. A deleted file leaves no other version to lose, so saving
        // simply creates it again.
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("saved");
        QTest::newRow("untouched") << "none" << int(BoxResult::No) << false << true;
        QTest::newRow("node added, kept") << "add" << int(BoxResult::No) << true << false;
        QTest::newRow("node added, overwritten") << "add" << int(BoxResult::Yes) << true << true;
        QTest::newRow("deleted") << "delete" << int(BoxResult::No) << false << true;
    }
    void saveAsksWhenAnotherProgramChangedTheFile() {
        QFETCH(QString, change);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, saved);
        // Hands the organizer a place to remember the state of the file on disk. The same object
        // must serve the read and the saves, because the comparison is against what the window
        // last knew.
        struct Window : RecordingWindow {
            platform::KnownFile onDisk;
            platform::KnownFile* connectionFileOnDisk() override { return &onDisk; }
        } window;
        const QString path = dir.filePath("shared.wfx");
        const QByteArray mine = levelsFile({1});
        const QByteArray theirs = levelsFile({1, 1});
        QVERIFY(writeFile(path, mine));
        ConnectionTree tree;
        // Must come before the other program's change: this read establishes the version that the
        // save compares with.
        QVERIFY(ReadConnectionFile(tree, organizerPath(path), false, window));
        if (change == "add") {
            // The other program writes its version beside the file and renames it over.
            QVERIFY(writeFile(path + ".tmp", theirs));
            // QFile::rename() does not replace an existing file, so the old one is removed first.
            QVERIFY(QFile::remove(path) && QFile::rename(path + ".tmp", path));
        } else if (change == "delete") {
            QVERIFY(QFile::remove(path));
        }
        // The new name tells this window's version from both files written above.
        tree.modify(tree.nodeAt(1), [](rVTNodeData& d) { d.Name = "mine"; });
        window.answers << BoxResult(answer);
        // The read has already recorded steps, so a refused save is judged by adding none to
        // these, not by an empty list.
        const QStringList before = window.steps;
        QCOMPARE(WriteConnectionFile(tree, organizerPath(path), true, window), saved);
        QCOMPARE(window.hourglassDepth, 0);
        QCOMPARE(window.asked.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(window.last().text,
                     QString::fromLatin1(changedOnDiskQuestion(organizerPath(path))));
            QCOMPARE(window.last().kind, BoxKind::Warning);
            QCOMPARE(window.last().buttons, platform::BoxButtons::YesNo);
            QVERIFY(window.last().text.contains("shared.wfx"));
        }
        if (!saved) {
            // The other version stays, and the launcher is not told of a save.
            QCOMPARE(fileBytes(path), theirs);
            QCOMPARE(window.steps, before);
            // Export writes elsewhere and never asks.
            window.asked.clear();
            // Export takes selected nodes only, so one is selected for it to write.
            tree.setSelected(tree.nodeAt(1), true);
            QVERIFY(WriteConnectionFile(tree, organizerPath(dir.filePath("export.wfx")), false,
                                        window));
            QVERIFY(window.asked.isEmpty());
            // The remaining checks apply to rows in which the save went through.
            return;
        }
        QCOMPARE(window.steps.last(), QStringLiteral("settingsStored"));
        ConnectionTree back;
        // A separate window does the reading, so the known state in the first one stays as the
        // save left it. Otherwise the last check would test this read and not the save.
        RecordingWindow reader;
        QVERIFY(ReadConnectionFile(back, organizerPath(path), false, reader));
        QCOMPARE(back.data(back.nodeAt(1)).Name, QByteArray("mine"));
        // The version just written is the window's own: saving again does not ask.
        window.asked.clear();
        QVERIFY(WriteConnectionFile(tree, organizerPath(path), true, window));
        QVERIFY(window.asked.isEmpty());
    }

    // The child is exported without its parent. Its record keeps level 2, but as the first in the
    // file it goes directly under the root when read back.
    void exportWritesSelectedNodesOnly() {
        ConnectionTree tree;
        buildSampleTree(tree);
        const NodeId child = tree.nodeAt(2);
        tree.setSelected(child, true);
        RecordingWindow window;
        const QString path = dir.filePath("export.wfx");
        QVERIFY(WriteConnectionFile(tree, organizerPath(path), false, window));
        ConnectionTree back;
        QVERIFY(ReadConnectionFile(back, organizerPath(path), false, window));
        QCOMPARE(outline(back, back.root()), QString("It's\\here(2)"));
    }

    void importRenamesDuplicates() {
        ConnectionTree tree;
        const NodeId servers = tree.addChild(tree.root(), node(1, "Servers"));
        tree.addChild(servers, node(2, "Web"));
        tree.addChild(tree.root(), node(1, "Other"));
        RecordingWindow window;
        // An import adds to the open tree, so the current file must keep its name while the tree
        // is marked as modified.
        window.currentFile = "current.wfx";
        window.selectedIndex = -1;
        ImportConnectionFile(tree, fixture("servers.wfx"), window);
        // Servers clashes with a sibling at the top and is renamed. Web keeps its name: another
        // Web exists, but under the other Servers, and names are compared among siblings. That
        // makes one rename in the message.
        QCOMPARE(outline(tree, tree.root()),
                 QString("Servers(1)[Web(2)] Other(1) Copy of Servers(1)[Web(2) Mail(2)]"));
        QCOMPARE(window.currentFile, QByteArray("current.wfx"));
        QVERIFY(window.fileModified);
        QCOMPARE(window.steps, (QStringList{"rowHeight", "commandUpdate"}));
        QCOMPARE(window.last().kind, BoxKind::Warning);
        QCOMPARE(window.last().text,
                 QString("1 imported item was renamed to avoid duplicate names among siblings."));

        window.asked.clear();
        ImportConnectionFile(tree, fixture("servers.wfx"), window);
        ImportConnectionFile(tree, fixture("servers.wfx"), window);
        QCOMPARE(window.asked.size(), 2);
        QCOMPARE(tree.data(tree.lastNode()).Name, QByteArray("Mail"));
        // The top level now holds Servers, Other and one copy from each of the three imports, so
        // index 4 is the copy from the last one.
        QCOMPARE(tree.data(tree.child(tree.root(), 4)).Name, QByteArray("Copy (3) of Servers"));
    }

    void importCountsEveryRename() {
        ConnectionTree tree;
        RecordingWindow window;
        // Into an empty tree the first import meets no equal names, so it must pass without a
        // message.
        ImportConnectionFile(tree, fixture("levels.wfx"), window);
        QVERIFY(window.asked.isEmpty());
        ImportConnectionFile(tree, fixture("levels.wfx"), window);
        // A, D and G repeat at the top; their children are siblings of other nodes only.
        QCOMPARE(window.last().text,
                 QString("3 imported items were renamed to avoid duplicate names among siblings."));
    }

    void importRefusesOtherExtensions() {
        ConnectionTree tree;
        RecordingWindow window;
        // The content is a valid connection file, so the extension is the sole reason for the
        // refusal.
        const QString path = dir.filePath("tree.txt");
        QVERIFY(QFile::copy(wayfold_test::fixturePath("wfx/servers.wfx"), path));
        ImportConnectionFile(tree, organizerPath(path), window);
        QCOMPARE(tree.nodeCount(), 1);
        QCOMPARE(window.last().text, QString("Cannot import the file. Unsupported file format."));
        QCOMPARE(window.last().kind, BoxKind::Error);
        QVERIFY(window.steps.isEmpty());

        // The extension is compared without regard to case. The four nodes expected are the root,
        // Servers, Web and Mail.
        const QString upper = dir.filePath("TREE.WfX");
        QVERIFY(QFile::copy(wayfold_test::fixturePath("wfx/servers.wfx"), upper));
        ImportConnectionFile(tree, organizerPath(upper), window);
        QCOMPARE(tree.nodeCount(), 4);
    }

    void deepFileRoundTrip() {
        // Each record one level deeper than the one before, as deep as the reader takes:
        // the tree is as deep as the file is long, and nothing may walk it by recursion.
        const qint32 count = kMaxNestingDepth;
        QList<qint32> levels;
        for (qint32 level = 1; level <= count; ++level)
            levels << level;
        const QByteArray bytes = levelsFile(levels);
        const QString path = dir.filePath("deep.wfx");
        QVERIFY(writeFile(path, bytes));
        ConnectionTree tree;
        RecordingWindow window;
        ImportConnectionFile(tree, organizerPath(path), window);
        // One node per record plus the root, which has depth 0, so the last node's depth equals
        // the number of records.
        QCOMPARE(tree.nodeCount(), count + 1);
        QCOMPARE(tree.depth(tree.lastNode()), count);
        QVERIFY(window.asked.isEmpty());
        const QString again = dir.filePath("deep-again.wfx");
        QVERIFY(WriteConnectionFile(tree, organizerPath(again), true, window));
        // Equal bytes cover all levels and names at once, without walking the tree in the test.
        QCOMPARE(fileBytes(again), bytes);
    }

    void nestingBound_data() {
        QTest::addColumn<QList<qint32>>("levels");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("depth"); // of the deepest node read
        QList<qint32> chain;
        // The chain has one record more than the bound allows. The last is refused, so the deepest
        // node read sits exactly at the bound.
        for (qint32 level = 1; level <= kMaxNestingDepth + 1; ++level)
            chain << level;
        QTest::newRow("one level too deep") << chain << false << kMaxNestingDepth;
        // Stored levels far apart are one step of nesting each.
        QTest::newRow("level jumps") << QList<qint32>{1, 1000000, 2000000000, 1} << true << 3;
        // Chains that climb back to the top before the bound is reached.
        QList<qint32> chains;
        // Three times as many records as the bound, but none nested deeper than it: the limit
        // applies to depth, not to the number of records, and must be counted down again on the
        // way up.
        for (int c = 0; c < 3; ++c)
            for (qint32 level = 1; level <= kMaxNestingDepth; ++level)
                chains << level;
        QTest::newRow("chains at the bound") << chains << true << kMaxNestingDepth;
    }
    void nestingBound() {
        QFETCH(QList<qint32>, levels);
        QFETCH(bool, accepted);
        QFETCH(int, depth);
        const QString path = dir.filePath("nesting.wfx");
        QVERIFY(writeFile(path, levelsFile(levels)));
        ConnectionTree tree;
        RecordingWindow window;
        QCOMPARE(ReadConnectionFile(tree, organizerPath(path), false, window), accepted);
        // Starts at the root's depth. The loop goes over a flat list, so it also copes with the
        // deepest tree.
        int deepest = 0;
        for (NodeId id : tree.preOrder())
            deepest = qMax(deepest, tree.depth(id));
        QCOMPARE(deepest, depth);
        if (!accepted) {
            // The file is refused like any other inconsistent one; what was read stays.
            QCOMPARE(window.asked.size(), 1);
            QCOMPARE(window.last().text,
                     QString("Error reading the file. It contains inconsistent data."));
            // The accepted part of the chain plus the root; the record beyond the bound adds no
            // node.
            QCOMPARE(tree.nodeCount(), kMaxNestingDepth + 1);
            QVERIFY(!window.busy);
            QCOMPARE(window.lockDepth, 0);
        } else {
            QVERIFY(window.asked.isEmpty());
            QCOMPARE(tree.nodeCount(), int(levels.size()) + 1);
        }
    }

    void splashProgressAtABoundedRate() {
        // The splash window gets its turns while a large file is read, but not one per
        // record: painting after every record made large files slow to open.
        struct SplashWindow : RecordingWindow {
            int maximum = -1;
            QList<int> positions;
            int pendingRuns = 0;
            bool atMaximum = false;
            void setSplashMaximum(int m) override { maximum = m; }
            void setSplashProgress(int p) override { positions << p; }
            void setSplashProgressToMaximum() override { atMaximum = true; }
            void processPendingMessages() override { ++pendingRuns; }
        };
        const int count = 20000;
        const QString path = dir.filePath("progress.wfx");
        // All records have level 1, so the file is long but flat and the record count is all that
        // drives the progress.
        QVERIFY(writeFile(path, levelsFile(QList<qint32>(count, 1))));
        ConnectionTree tree;
        SplashWindow window;
        QVERIFY(ReadConnectionFile(tree, organizerPath(path), false, window));
        QCOMPARE(window.maximum, count);
        QVERIFY(!window.positions.isEmpty());
        // The first report comes with the first record, so the splash window shows movement from
        // the start.
        QCOMPARE(window.positions.first(), 1);
        QVERIFY(std::is_sorted(window.positions.cbegin(), window.positions.cend()));
        // The limit here is 2000 turns for 20000 records. On failure the message gives the number
        // that was counted.
        QVERIFY2(window.pendingRuns < count / 10, qPrintable(QString::number(window.pendingRuns)));
        // Since progress is not reported for each record, the last position may fall short of the
        // total. The end is therefore announced by a call of its own.
        QVERIFY(window.atMaximum);
    }

    // The macro and schedule hold the old marks that reading a file would convert, and the name
    // has characters that a file would escape. In this stream they must come back unchanged.
    void clipboardStreamKeepsNamesAsTheyAre() {
        rVTNodeData d = node(4, "a\\b'c");
        d.ImageIndex = 7;
        d.Flags = nfHidden;
        d.Macro = "%24SNIPPET%24";
        d.Schedule = "=1 * * * *";
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        QVERIFY(VTSaveNode(buffer, d));
        // A second record directly behind the first shows that loading stops exactly at the end of
        // a record.
        QVERIFY(VTSaveNode(buffer, node(5, "second")));
        buffer.seek(0);
        rVTNodeData back;
        QVERIFY(VTLoadNode(buffer, back));
        QCOMPARE(back, d); // no escaping, no marker conversion, image index kept
        QVERIFY(VTLoadNode(buffer, back));
        QCOMPARE(back.Name, QByteArray("second"));
        // Both records have been read, so the load at the end of the data must report failure.
        QVERIFY(!VTLoadNode(buffer, back));
    }
};

WAYFOLD_TEST(TestConnectionFile)
#include "tst_connection_file.moc"
