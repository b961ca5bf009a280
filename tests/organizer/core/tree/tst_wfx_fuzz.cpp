#include "tests/support/wayfold_test.h"

#include "tests/organizer/core/tree/recording_window.h"

#include "organizer/core/common/service_routines.h"
#include "organizer/core/tree/connection_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

using namespace organizer;

namespace {

// Smallest record: level, image, flags and six empty strings.
constexpr qsizetype kMinimumRecordSize = 4 + 4 + 1 + 6 * 4;

QByteArray mutate(QByteArray data, QRandomGenerator& rng) {
    static const qint32 interesting[] = {
        0, 1, -1, 2, 3, 5, 255, 0x7FFFFFFF, qint32(0x80000000), 0x7FFFFFF0, 65536, -100};
    const int steps = 1 + rng.bounded(4);
    for (int s = 0; s < steps; ++s) {
        const qsizetype size = data.size();
        const int at = size > 0 ? rng.bounded(int(size)) : 0;
        switch (rng.bounded(7)) {
        case 0: // flip a bit
            if (size > 0)
                data[at] = char(data[at] ^ (1 << rng.bounded(8)));
            break;
        case 1: // random byte
            if (size > 0)
                data[at] = char(rng.bounded(256));
            break;
        case 2: // an interesting 32-bit value, where the counts and levels live
            if (size >= 4) {
                const int pos = rng.bounded(int(size) - 3);
                qToLittleEndian(interesting[rng.bounded(int(std::size(interesting)))],
                                data.data() + pos);
            }
            break;
        case 3: // cut the end off
            data.truncate(size > 0 ? rng.bounded(int(size) + 1) : 0);
            break;
        case 4: // repeat a piece
            if (size > 0) {
                const int len = 1 + rng.bounded(int(qMin<qsizetype>(size - at, 64)));
                data.insert(at, data.mid(at, len));
            }
            break;
        case 5: // insert random bytes
            for (int n = rng.bounded(8); n > 0; --n)
                data.insert(at, char(rng.bounded(256)));
            break;
        case 6: // drop a piece
            data.remove(at, 1 + rng.bounded(16));
            break;
        }
    }
    return data;
}

const QStringList kReaderMessages{
    "Error reading the file. It contains inconsistent data.",
};

} // namespace

class TestWfxFuzz : public QObject {
    Q_OBJECT
private slots:
    // Mutated fixtures never crash or hang the reader: each read either succeeds
    // silently or ends with exactly one of the reader's messages, with the window
    // released and no node that the data cannot hold.
    void mutatedFilesAreHandled() {
        const QDir fixtures(wayfold_test::fixturePath("wfx"));
        QList<QByteArray> seeds;
        for (const QString& name : fixtures.entryList({"*.wfx"}, QDir::Files, QDir::Name)) {
            QFile f(fixtures.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            seeds << f.readAll();
        }
        QVERIFY(seeds.size() >= 5);

        QTemporaryDir dir;
        const QString path = dir.filePath("fuzz.wfx");
        const QByteArray fileName = organizerPath(path);
        QRandomGenerator rng(20261216);
        int succeeded = 0;
        for (int i = 0; i < 2000; ++i) {
            const QByteArray input = mutate(seeds[rng.bounded(int(seeds.size()))], rng);
            {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(input);
            }
            ConnectionTree tree;
            RecordingWindow window;
            window.selectedIndex = rng.bounded(5);
            const bool ok = ReadConnectionFile(tree, fileName, false, window);
            const auto boxes = window.asked;
            if (ok) {
                ++succeeded;
                // The message is built even when the check passes: never from an empty list.
                QVERIFY2(boxes.isEmpty(), boxes.isEmpty() ? "" : qPrintable(boxes.first().text));
            } else {
                QCOMPARE(boxes.size(), 1);
                const bool badHeader = !input.startsWith(kConnectionFileMagic);
                if (badHeader)
                    QVERIFY(boxes.first().text.endsWith("The file has invalid format."));
                else
                    QVERIFY2(kReaderMessages.contains(boxes.first().text),
                             qPrintable(boxes.first().text));
            }
            QVERIFY((tree.nodeCount() - 1) * kMinimumRecordSize <= input.size());
            QVERIFY(!window.busy);
            QCOMPARE(window.lockDepth, 0);
            QCOMPARE(window.hourglassDepth, 0);

            // The clipboard stream reader on the same bytes.
            QBuffer buffer;
            buffer.setData(input);
            buffer.open(QIODevice::ReadOnly);
            rVTNodeData record;
            int records = 0;
            while (VTLoadNode(buffer, record))
                ++records;
            QVERIFY(records * kMinimumRecordSize <= input.size());
        }
        QVERIFY(succeeded > 0);
    }

    // Inputs that once broke the reader stay as fixtures; every one must still read
    // cleanly into the failure path or succeed.
    void keptInputs() {
        const QDir kept(wayfold_test::fixturePath("wfx"));
        for (const QString& name : kept.entryList({"crash_*.wfx"}, QDir::Files)) {
            ConnectionTree tree;
            RecordingWindow window;
            ReadConnectionFile(tree, organizerPath(kept.filePath(name)), false, window);
            QVERIFY(!window.busy);
        }
    }
};

WAYFOLD_TEST(TestWfxFuzz)
#include "tst_wfx_fuzz.moc"
