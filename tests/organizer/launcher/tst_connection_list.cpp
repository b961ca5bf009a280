/*
 * Tests how a connection file becomes the flat node array behind the launcher's menu. Each case
 * writes a small file or takes a fixture, calls readConnectionArray and checks the status together
 * with the nodes. The rules covered are decoding, dropping hidden subtrees, the bound on nesting,
 * reading across block ends, and an empty array after any failed load tried here. The last tests
 * check the failure texts and the branch path and parent lookups over a loaded array.
 */
#include "organizer/core/macro/macro_compose.h"
#include "organizer/launcher/connection_list.h"
#include "tests/organizer/launcher/wfx_builder.h"

#include <QFileInfo>

#include <limits>

using namespace launcher;
using wfx_test::Rec;

namespace {

// Reduces an array to its names, so one comparison shows both which nodes were kept and in what
// order.
QByteArrayList names(const VTDataArray& nodes) {
    QByteArrayList out;
    for (const auto& n : nodes)
        out << n.Name;
    return out;
}

} // namespace

class ConnectionListTest : public QObject {
    Q_OBJECT
private slots:
    // Sends quotes, backslashes, a dollar sign and a line break through the file's encoding and
    // expects the same bytes back in each field. The second record leaves out the optional fields.
    void decodesAndNumbersRecords() {
        const QByteArray path =
            wfx_test::writeFile("decode.wfx", wfx_test::fileBytes({
                                                  {1, "It's \\here", "login a b$", 0x01,
                                                   "Think twice\r\nfirst", "=1 2 * * *", "1:2:3"},
                                                  {2, "child", "x"},
                                              }));
        VTDataArray nodes;
        QCOMPARE(readConnectionArray(path, nodes), LoadStatus::Loaded);
        QCOMPARE(nodes.size(), 2);
        QCOMPARE(nodes[0].Name, QByteArray("It's \\here"));
        QCOMPARE(nodes[0].Macro, QByteArray("login a b$"));
        QCOMPARE(nodes[0].PopupText, QByteArray("Think twice\r\nfirst"));
        QCOMPARE(nodes[0].Schedule, QByteArray("=1 2 * * *"));
        QCOMPARE(nodes[0].Colors, QByteArray("1:2:3"));
        QCOMPARE(nodes[0].Flags, quint8(0x01));
        QCOMPARE(nodes[0].ImageIndex, 0); // the record position, not the stored image
        QCOMPARE(nodes[1].ImageIndex, 1);
        QCOMPARE(nodes[1].Level, 2);
    }

    void hiddenSubtrees() {
        // "$HIDE$" in any case or the hidden flag drops the node with every deeper
        // follower; the next record at the same or a higher level shows again and may
        // start a hidden subtree of its own.
        const QByteArray path =
            wfx_test::writeFile("hidden.wfx", wfx_test::fileBytes({
                                                  {1, "A", "a"},
                                                  {1, "H1", "x $hIdE$ y"},
                                                  {2, "H1a", "a"},
                                                  {3, "H1a1", "a"},
                                                  {2, "H1b", "a"},
                                                  {1, "H2", "b", organizer::nfHidden},
                                                  {2, "H2a", "a"},
                                                  {1, "B", "b"},
                                                  {2, "B1", "b"},
                                                  {3, "B1x", "$HIDE$"},
                                                  {2, "B2", "b"},
                                                  {1, "Last", "$Hide$"},
                                              }));
        VTDataArray nodes;
        QCOMPARE(readConnectionArray(path, nodes), LoadStatus::Loaded);
        QCOMPARE(names(nodes), (QByteArrayList{"A", "B", "B1", "B2"}));
        // Hidden records still count for the positions.
        QCOMPARE(nodes[1].ImageIndex, 7);
        QCOMPARE(nodes[3].ImageIndex, 10);
    }

    // Level lists with the nodes that should remain, among them negative levels and the smallest
    // int. They would catch a reader that kept a level value such as -1 to mean that nothing is
    // being hidden.
    void hiddenSubtreesAtAnyLevel_data() {
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<QList<bool>>("hidden");
        QTest::addColumn<QByteArrayList>("shown");
        // Level -1 is a level like any other: a hidden node there hides its deeper
        // followers too, and the next record at -1 or above ends the subtree.
        QTest::newRow("hidden at -1") << QList<int>{1, -1, 0, 5, -1, 1}
                                      << QList<bool>{false, true, false, false, false, false}
                                      << QByteArrayList{"n0", "n4", "n5"};
        QTest::newRow("hidden at -1 up to the end")
            << QList<int>{1, -1, 0} << QList<bool>{false, true, false} << QByteArrayList{"n0"};
        // The second -1 ends the first subtree and starts its own, which takes n2 along; n3 at -2
        // is above both and is shown.
        QTest::newRow("two hidden at -1 in a row")
            << QList<int>{-1, -1, 2, -2} << QList<bool>{true, true, false, false}
            << QByteArrayList{"n3"};
        // At the smallest int there is no lower level to compare with, and subtracting one would
        // overflow. The record at level 3 is hidden, and the next one at the same lowest level
        // ends the subtree.
        QTest::newRow("hidden at the lowest level")
            << QList<int>{std::numeric_limits<int>::min(), 3, std::numeric_limits<int>::min()}
            << QList<bool>{true, false, false} << QByteArrayList{"n2"};
    }
    void hiddenSubtreesAtAnyLevel() {
        QFETCH(QList<int>, levels);
        QFETCH(QList<bool>, hidden);
        QList<Rec> recs;
        // Names the records n0, n1 and so on by position, so the expected names tell which records
        // were kept. A hidden one is marked by its macro text, not by the flag.
        for (int i = 0; i < levels.size(); ++i)
            recs.append({levels[i], "n" + QByteArray::number(i), hidden[i] ? "$hide$" : "m"});
        const QByteArray path = wfx_test::writeFile("hidden_levels.wfx", wfx_test::fileBytes(recs));
        VTDataArray nodes;
        QCOMPARE(readConnectionArray(path, nodes), LoadStatus::Loaded);
        // QTEST compares with the "shown" column of the current row.
        QTEST(names(nodes), "shown");
    }

    // The bound applies to the depth of a chain and not to the number of nodes: 20 chains of 1000
    // levels make 20000 nodes and still load.
    void nestingBound_data() {
        QTest::addColumn<int>("chainLength");
        QTest::addColumn<int>("chains");
        QTest::addColumn<LoadStatus>("status");
        QTest::newRow("at the bound") << organizer::kMaxNestingDepth << 1 << LoadStatus::Loaded;
        QTest::newRow("one level too deep")
            << organizer::kMaxNestingDepth + 1 << 1 << LoadStatus::ReadError;
        QTest::newRow("many chains of a thousand levels") << 1000 << 20 << LoadStatus::Loaded;
    }
    void nestingBound() {
        QFETCH(int, chainLength);
        QFETCH(int, chains);
        QList<Rec> recs;
        // Each chain starts again at level 1, which ends the one before it, so the depth does not
        // add up across chains.
        for (int c = 0; c < chains; ++c)
            for (int level = 1; level <= chainLength; ++level)
                recs.append({level, "n", "m"});
        const QByteArray path = wfx_test::writeFile("deep.wfx", wfx_test::fileBytes(recs));
        QFETCH(LoadStatus, status);
        VTDataArray nodes;
        QCOMPARE(readConnectionArray(path, nodes), status);
        // A chain one level too deep fails the whole load; the nodes up to the bound are not
        // handed out.
        QCOMPARE(nodes.size(), status == LoadStatus::Loaded ? chainLength * chains : 0);
    }

    // The file is read in blocks: records cut by a block's end, and a macro longer than
    // a whole block, come out whole and decoded.
    void recordsAcrossBlocks() {
        QList<Rec> recs;
        // One and a half blocks long, so it cannot fit into a single block wherever it starts.
        const QByteArray longMacro = QByteArray(3 * organizer::RecordSource::kBlockSize / 2, 'm');
        for (int i = 0; i < 3000; ++i) {
            // 975 bytes a macro, stored encoded: the records' ends fall anywhere in a block.
            const QByteArray macro = i == 1500 ? longMacro : "send '" + QByteArray(969, 'x');
            recs.append({1 + i % 3, "Host " + QByteArray::number(i), macro});
        }
        const QByteArray path = wfx_test::writeFile("blocks.wfx", wfx_test::fileBytes(recs));
        // Makes sure the file spans more than two blocks; in a smaller one few records or none
        // would be cut and the test would prove little.
        QVERIFY(QFileInfo(QString::fromLocal8Bit(path)).size() >
                2 * organizer::RecordSource::kBlockSize);
        VTDataArray nodes;
        QCOMPARE(readConnectionArray(path, nodes), LoadStatus::Loaded);
        QCOMPARE(nodes.size(), 3000);
        // Each record is checked, not a sample, because an error at a block's end could damage
        // just the one record that lies across it.
        for (int i = 0; i < 3000; ++i) {
            QCOMPARE(nodes[i].Name, "Host " + QByteArray::number(i));
            QCOMPARE(nodes[i].Level, 1 + i % 3);
            QCOMPARE(nodes[i].Macro, i == 1500 ? longMacro : "send '" + QByteArray(969, 'x'));
        }
    }

    // A file without records is a success and not an error. The array starts with one old entry,
    // so finding it empty shows that loading clears it.
    void emptyFileLoads() {
        VTDataArray nodes{organizer::rVTNodeData{}};
        QCOMPARE(readConnectionArray(QFile::encodeName(wayfold_test::fixturePath("wfx/empty.wfx")),
                                     nodes),
                 LoadStatus::Loaded);
        QVERIFY(nodes.isEmpty());
    }

    // One row for each way a file can be unusable, with the status expected. BadCount stands for a
    // count that is not there; a count that is there but negative or too large gives ReadError.
    void badFiles_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<LoadStatus>("status");
        // Gives the encoded path of a ready-made file in the wfx fixture folder.
        const auto fixture = [](const char* name) {
            return QFile::encodeName(wayfold_test::fixturePath(QStringLiteral("wfx/") + name));
        };
        QTest::newRow("no path") << QByteArray() << LoadStatus::NoPath;
        QTest::newRow("missing") << QByteArray("/nowhere/x.wfx") << LoadStatus::NotFound;
        QTest::newRow("short magic") << fixture("bad_short.wfx") << LoadStatus::BadMagic;
        QTest::newRow("bad magic") << fixture("bad_magic.wfx") << LoadStatus::BadMagic;
        QTest::newRow("no count") << fixture("bad_no_count.wfx") << LoadStatus::BadCount;
        QTest::newRow("negative count")
            << fixture("bad_negative_count.wfx") << LoadStatus::ReadError;
        QTest::newRow("count too large")
            << fixture("bad_count_too_large.wfx") << LoadStatus::ReadError;
        QTest::newRow("huge length") << fixture("bad_huge_length.wfx") << LoadStatus::ReadError;
        QTest::newRow("negative length")
            << fixture("bad_negative_length.wfx") << LoadStatus::ReadError;
        QTest::newRow("truncated") << fixture("bad_truncated.wfx") << LoadStatus::ReadError;
        // The header promises three records and the file holds two. Both are intact, yet the load
        // fails and they are not kept.
        QTest::newRow("count past the data")
            << wfx_test::writeFile("short_count.wfx",
                                   wfx_test::fileBytes({{1, "A", "a"}, {1, "B", "b"}}, 3))
            << LoadStatus::ReadError;
        // Promises 2147483647 records with none following, so a reader that reserved room by the
        // count alone would ask for a huge amount of memory.
        QTest::newRow("implausible count")
            << wfx_test::writeFile("implausible.wfx", wfx_test::fileBytes({}, 0x7FFFFFFF))
            << LoadStatus::ReadError;
    }
    void badFiles() {
        QFETCH(QByteArray, path);
        // Starts with an old entry, so an empty array afterwards shows that a failed load clears
        // what was there before.
        VTDataArray nodes{organizer::rVTNodeData{}};
        QTEST(readConnectionArray(path, nodes), "status");
        QVERIFY(nodes.isEmpty());
    }

    // Checks the message texts to the byte, with "\r" as the line break inside the box. CannotOpen
    // is covered here alone, as no row of badFiles leads to it.
    void failureBoxTexts() {
        QCOMPARE(loadFailureBoxText(LoadStatus::NotFound, "a.wfx"),
                 QByteArray("File a.wfx not found."));
        QCOMPARE(loadFailureBoxText(LoadStatus::CannotOpen, "a.wfx"),
                 QByteArray("Cannot open the file a.wfx."));
        QCOMPARE(loadFailureBoxText(LoadStatus::BadMagic, "a.wfx"),
                 QByteArray("Cannot open file a.wfx.\rThe file has invalid format."));
        QCOMPARE(loadFailureBoxText(LoadStatus::BadCount, "a.wfx"),
                 QByteArray("Cannot read the file a.wfx.\r"));
    }

    void branchPathsOverTheList() {
        const QByteArray path = wfx_test::writeFile(
            "branch.wfx",
            wfx_test::fileBytes({{1, "Top\\1", "a"}, {2, "child", "b"}, {1, "Other", "c"}}));
        VTDataArray nodes;
        QCOMPARE(readConnectionArray(path, nodes), LoadStatus::Loaded);
        // The path runs from the top node down, with a backslash before each name. The backslash
        // inside "Top\1" is written as %5C, so it cannot be taken for a step in the path.
        QCOMPARE(organizer::GetBranchPath(nodes, 1), QByteArray("\\Top%5C1\\child"));
        // The parent of "child" is node 0, the record of a higher level before it. "Other" is at
        // the top and has none, which is reported as -1.
        QCOMPARE(organizer::ParentNodeIndex(nodes, 1), 0);
        QCOMPARE(organizer::ParentNodeIndex(nodes, 2), -1);
    }
};

WAYFOLD_TEST(ConnectionListTest)
#include "tst_connection_list.moc"
