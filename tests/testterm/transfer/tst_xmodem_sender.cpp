/*
 * Runs XmodemSender through whole conversations without a port. ScriptedDevice plays the receiver:
 * each wait of the sender takes one step of the script, while Recorder turns each write into a
 * word, so a conversation can be compared as one line of text. The file is served from memory
 * through the callbacks of XmodemIo, which can also be made to fail. Sender, recorder and file
 * offset live in one test call, so no state passes from row to row.
 */
#include "tests/support/wayfold_test.h"

#include "testterm/core/transfer/xmodem.h"
#include "testterm/core/transfer/xmodem_sender.h"

#include <deque>

using namespace kestrum;

// QTest::addColumn and QFETCH keep values in a QVariant, which needs the type declared. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(XmodemResult)

namespace {

// A device that answers from a script, one step per wait of the sender: bytes by name
// ("C", "ACK", "NAK", "CAN", other text as it stands, "+" joining bytes of one batch),
// "silence" or "cancel". After the script it is silent.
class ScriptedDevice final : public XmodemByteSource {
public:
    explicit ScriptedDevice(const QStringList& script) : m_steps(script.begin(), script.end()) {}
    // Plays one step of the script per call and returns at once, whatever time the sender allows,
    // so time-outs cost the test nothing.
    Wait take(QByteArray* bytes, int ms) override {
        // Kept so that the test can check afterwards how long the sender was willing to wait each
        // time.
        waits.append(ms);
        // An exhausted script reads as silence, so a sender that waits more often than planned
        // runs into its time-out instead of hanging.
        if (m_steps.empty())
            return Wait::Silence;
        const QString step = m_steps.front();
        m_steps.pop_front();
        if (step == "silence")
            return Wait::Silence;
        if (step == "cancel")
            return Wait::Cancel;
        // The parts end up in one batch: "C+ACK+ACK+ACK" delivers four bytes in a single wait.
        for (const QString& part : step.split('+')) {
            if (part == "ACK")
                bytes->append(xmodem::kAck);
            else if (part == "NAK")
                bytes->append(xmodem::kNak);
            else if (part == "CAN")
                bytes->append(xmodem::kCan);
            else
                bytes->append(part.toLatin1());
        }
        return Wait::Bytes;
    }
    QList<int> waits;

private:
    std::deque<QString> m_steps;
};

// The i / 251 term keeps blocks from being alike: i * 13 alone repeats every 256 bytes, so each
// block of 1024 would begin the same. With it byte 0 is 0 and byte 1024 is 4, and a block sent
// twice or out of order shows.
QByteArray fileOf(int size) {
    QByteArray data;
    for (int i = 0; i < size; ++i)
        data.append(char(i * 13 + i / 251));
    return data;
}

// What was written, one word per write: "B<n>" for a block, "EOT", "CAN" for the eight.
struct Recorder {
    QStringList words;
    QList<QByteArray> writes;
    // Tells the writes apart by length and first byte. Anything that fits none of the three forms
    // becomes "?", which no expected text contains, so a malformed write fails the row.
    bool write(QByteArrayView bytes) {
        writes.append(bytes.toByteArray());
        if (bytes == xmodem::cancelSequence())
            words << "CAN";
        else if (bytes.size() == 1 && bytes[0] == xmodem::kEot)
            words << "EOT";
        else if (bytes.size() == xmodem::kBlockSize && bytes[0] == xmodem::kStx)
            words << "B" + QString::number(static_cast<unsigned char>(bytes[1]));
        else
            words << "?";
        return true;
    }
};

} // namespace

class XmodemSenderTest : public QObject {
    Q_OBJECT
private slots:
    void conversations_data() {
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<int>("readFailsAtBlock"); // 0: never
        QTest::addColumn<QString>("written");
        QTest::addColumn<XmodemResult>("result");
        // One C to start, three ACKs for the blocks of 2500 bytes and one for EOT.
        const QStringList ack4 = {"C", "ACK", "ACK", "ACK", "ACK"};
        QTest::newRow("2500 bytes: three blocks, then EOT")
            << 2500 << ack4 << 0 << "B1 B2 B3 EOT" << XmodemResult::Done;
        QTest::newRow("empty file: only EOT")
            << 0 << QStringList{"C", "ACK"} << 0 << "EOT" << XmodemResult::Done;
        QTest::newRow("NAK for block 2 sends it again")
            << 2500 << QStringList{"C", "ACK", "NAK", "ACK", "ACK", "ACK"} << 0 << "B1 B2 B2 B3 EOT"
            << XmodemResult::Done;
        QTest::newRow("NAK for EOT sends it again") << 100 << QStringList{"C", "ACK", "NAK", "ACK"}
                                                    << 0 << "B1 EOT EOT" << XmodemResult::Done;
        QTest::newRow("noise before a late C")
            << 100 << QStringList{"x", "NAK", "x+y", "C", "ACK", "ACK"} << 0 << "B1 EOT"
            << XmodemResult::Done;
        QTest::newRow("noise while waiting for the answer")
            << 100 << QStringList{"C", "z", "ACK", "ACK"} << 0 << "B1 EOT" << XmodemResult::Done;
        // Every byte counts, not only the last of a batch.
        QTest::newRow("ACK followed by another byte")
            << 100 << QStringList{"C", "ACK+x", "ACK"} << 0 << "B1 EOT" << XmodemResult::Done;
        QTest::newRow("whole conversation in one batch")
            << 1500 << QStringList{"C+ACK+ACK+ACK"} << 0 << "B1 B2 EOT" << XmodemResult::Done;
        // Nothing was sent yet, so there is no transfer to cancel. The next row times out after
        // block 2, and there CAN is written.
        QTest::newRow("no C: time-out without CAN")
            << 100 << QStringList{} << 0 << "" << XmodemResult::TimedOut;
        QTest::newRow("no answer: time-out with CAN") << 2500 << QStringList{"C", "ACK", "silence"}
                                                      << 0 << "B1 B2 CAN" << XmodemResult::TimedOut;
        QTest::newRow("device CAN ends it") << 2500 << QStringList{"C", "ACK", "CAN"} << 0
                                            << "B1 B2" << XmodemResult::RefusedByDevice;
        QTest::newRow("cancel during the transfer")
            << 2500 << QStringList{"C", "cancel"} << 0 << "B1 CAN" << XmodemResult::Cancelled;
        QTest::newRow("cancel before the start")
            << 2500 << QStringList{"cancel"} << 0 << "CAN" << XmodemResult::Cancelled;
        QTest::newRow("file read error is no EOT")
            << 2500 << QStringList{"C", "ACK"} << 2 << "B1 CAN" << XmodemResult::FileReadFailed;
        QStringList naks = {"C"};
        QString resent = "B1";
        // Queues kMaxRetries + 1 NAKs but expects only kMaxRetries repeats: the last NAK uses up
        // the patience and is answered with CAN.
        for (int i = 0; i <= XmodemSender::kMaxRetries; ++i) {
            naks << "NAK";
            if (i < XmodemSender::kMaxRetries)
                resent += " B1";
        }
        QTest::newRow("endless NAKs give up")
            << 100 << naks << 0 << resent + " CAN" << XmodemResult::TooManyRetries;
        // The retries count per block: ten NAKs for each of two blocks still go through.
        QStringList tenEach = {"C"};
        for (int block = 0; block < 2; ++block) {
            for (int i = 0; i < XmodemSender::kMaxRetries; ++i)
                tenEach << "NAK";
            tenEach << "ACK";
        }
        // The ACK for EOT, after the one for each block.
        tenEach << "ACK";
        QTest::newRow("retries count per block")
            << 1500 << tenEach << 0
            << ("B1" + QString(" B1").repeated(10) + " B2" + QString(" B2").repeated(10) + " EOT")
            << XmodemResult::Done;
    }

    void conversations() {
        QFETCH(int, fileSize);
        QFETCH(QStringList, script);
        QFETCH(int, readFailsAtBlock);
        QFETCH(QString, written);
        QFETCH(XmodemResult, result);
        const QByteArray file = fileOf(fileSize);
        qint64 offset = 0;
        int reads = 0;
        QList<qint64> progress;
        Recorder recorder;
        XmodemIo io;
        io.write = [&](QByteArrayView bytes) { return recorder.write(bytes); };
        io.readFile = [&](char* data, qint64 max) -> qint64 {
            // Counted before the comparison, so the first read is number 1 and a readFailsAtBlock
            // of 0 never matches.
            if (++reads == readFailsAtBlock)
                return -1;
            // The last read is short and the one after it returns 0, which marks the end of the
            // file: 2500 bytes read 1024 at a time give 1024, 1024, 452 and 0.
            const qint64 count = qMin<qint64>(max, file.size() - offset);
            memcpy(data, file.constData() + offset, size_t(count));
            offset += count;
            return count;
        };
        io.progress = [&](qint64 sent) { progress.append(sent); };
        XmodemSender sender(io);
        ScriptedDevice device(script);
        QCOMPARE(sender.run(device), result);
        QCOMPARE(recorder.words.join(' '), written);
        for (int ms : device.waits)
            QCOMPARE(ms, XmodemSender::kAnswerTimeoutMs);
        // An empty file may end without a progress call, which counts as 0 bytes sent.
        if (result == XmodemResult::Done)
            QCOMPARE(progress.isEmpty() ? 0 : progress.last(), qint64(fileSize));
        // Each block is counted once, however often it is sent.
        for (int i = 1; i < progress.size(); ++i)
            QVERIFY(progress[i] > progress[i - 1]);
    }

    // The blocks carry the file in order, the last one padded, with the same bytes when
    // sent again.
    void blocksCarryTheFile() {
        const QByteArray file = fileOf(2500);
        qint64 offset = 0;
        Recorder recorder;
        // io.progress stays unset here, so the sender has to work without it.
        XmodemIo io;
        io.write = [&](QByteArrayView bytes) { return recorder.write(bytes); };
        io.readFile = [&](char* data, qint64 max) -> qint64 {
            const qint64 count = qMin<qint64>(max, file.size() - offset);
            memcpy(data, file.constData() + offset, size_t(count));
            offset += count;
            return count;
        };
        XmodemSender sender(io);
        ScriptedDevice device({"C", "ACK", "NAK", "ACK", "ACK", "ACK"});
        QCOMPARE(sender.run(device), XmodemResult::Done);
        // The writes are B1, B2, B2 again, B3 and EOT, which puts the last block at index 3.
        QCOMPARE(recorder.writes.size(), 5);
        QCOMPARE(recorder.writes[0], xmodem::block(1, file.mid(0, 1024)));
        QCOMPARE(recorder.writes[1], xmodem::block(2, file.mid(1024, 1024)));
        QCOMPARE(recorder.writes[2], recorder.writes[1]);
        const QByteArray last = recorder.writes[3];
        // Past the 3 header bytes come the 452 bytes left after 2048, then 572 of padding: 452 +
        // 572 = 1024.
        QCOMPARE(last.mid(3, 452), file.mid(2048));
        QCOMPARE(last.mid(3 + 452, 572), QByteArray(572, xmodem::kPadding));
    }

    void portThatRefusesEndsTheUpload() {
        XmodemIo io;
        io.write = [](QByteArrayView) { return false; };
        // Claims 10 bytes without filling the buffer; their content does not matter, since the
        // first write already fails.
        io.readFile = [](char*, qint64) -> qint64 { return 10; };
        XmodemSender sender(io);
        ScriptedDevice device({"C"});
        QCOMPARE(sender.run(device), XmodemResult::WriteFailed);
    }
};

WAYFOLD_TEST(XmodemSenderTest)
#include "tst_xmodem_sender.moc"
