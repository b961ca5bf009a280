/*
 * Runs the TCP send loop over a scripted connection and a file that can fail, with no real socket
 * or disk. A file double feeds the reader, the loop passes the reader's blocks to the connection
 * double, and that double records the bytes it accepted. Each data row sets the file, the
 * connection's answers and the point of failure or abort. The same test body then compares the end
 * reason, the wire bytes, the progress reports and the number of waits.
 */
#include "tests/support/wayfold_test.h"

#include "testterm/core/transfer/send_file_reader.h"
#include "testterm/core/transfer/tcp_send_loop.h"

#include <deque>

using namespace kestrum;

namespace {

constexpr int kGone = -1;
constexpr int kFull = -2; // would block from then on

// A connection that answers each trySend from a script: a count takes at most that many
// bytes, 0 would block once, kGone drops the connection, kFull would block for good.
// After the script it takes everything.
class ScriptedConnection final : public TcpSendSink {
public:
    explicit ScriptedConnection(const QList<int>& script)
        : m_script(script.begin(), script.end()) {}
    qint64 trySend(QByteArrayView bytes) override {
        ++sends;
        if (!active)
            return -1;
        int answer = int(bytes.size());
        if (!m_script.empty()) {
            answer = m_script.front();
            // kFull stays at the front of the script, so every later call gets it too; other
            // answers are used once.
            if (answer != kFull)
                m_script.pop_front();
        }
        if (answer == kGone) {
            active = false;
            return -1;
        }
        if (answer == kFull)
            return 0;
        // A scripted count may exceed what is offered: 19 with 5 bytes left in the block takes 5.
        const qsizetype taken = qMin<qsizetype>(answer, bytes.size());
        wire += bytes.first(taken).toByteArray();
        return taken;
    }
    // Returns at once whatever the timeout, so rows that block cost no time; true only means that
    // the connection is still up, not that the next send will take bytes.
    bool waitWritable(int) override {
        ++waits;
        return active;
    }
    bool isActive() const override { return active; }

    QByteArray wire;
    bool active = true;
    int sends = 0;
    int waits = 0;

private:
    std::deque<int> m_script;
};

// File contents whose reads fail once `failAt` bytes have been read.
class FailingFile final : public QIODevice {
public:
    FailingFile(const QByteArray& data, qint64 failAt) : m_data(data), m_failAt(failAt) {
        // Unbuffered, so that QIODevice doesn't read ahead and meet the failure before the reader
        // asks for those bytes.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char* data, qint64 max) override {
        // A negative `failAt` never fails. Otherwise the bytes before it are still delivered: with
        // 25, a read of 20 at position 20 returns 5, and the next one returns -1.
        const qint64 end = m_failAt < 0 ? m_data.size() : qMin<qint64>(m_failAt, m_data.size());
        if (m_failAt >= 0 && m_pos >= m_failAt)
            return -1;
        const qint64 count = qMin(max, end - m_pos);
        memcpy(data, m_data.constData() + m_pos, size_t(count));
        m_pos += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_failAt;
    qint64 m_pos = 0;
};

QByteArray counting(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i);
    return bytes;
}

} // namespace

class TcpSendLoopTest : public QObject {
    Q_OBJECT
private slots:
    // Values must follow the column order and match the column types exactly, hence the int()
    // around the end reasons.
    void sendLoop_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("doubleFF");
        QTest::addColumn<QList<int>>("script");
        QTest::addColumn<int>("failReadAt");     // -1: reads never fail
        QTest::addColumn<int>("stopAfterSends"); // -1: never aborted
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<int>("end");
        QTest::addColumn<QList<qint64>>("progress");
        QTest::addColumn<int>("waits");

        const QByteArray file = counting(45);
        QTest::newRow("whole file in blocks of 20")
            << file << false << QList<int>{} << -1 << -1 << file << int(TcpSendEndOfFile)
            << QList<qint64>{20, 40, 45} << 0;
        // The first block goes as 7 + 5 + 3 + 5, the second as 1 + 19; progress is reported per
        // finished block, not per send.
        QTest::newRow("partial sends lose nothing")
            << file << false << QList<int>{7, 5, 3, 19, 1} << -1 << -1 << file
            << int(TcpSendEndOfFile) << QList<qint64>{20, 40, 45} << 0;
        QTest::newRow("would block, then writable")
            << file << false << QList<int>{0, 0, 4, 0} << -1 << -1 << file << int(TcpSendEndOfFile)
            << QList<qint64>{20, 40, 45} << 3;
        QTest::newRow("connection dropped in a block")
            << file << false << QList<int>{20, 10, kGone} << -1 << -1 << file.first(30)
            << int(TcpSendConnectionClosed) << QList<qint64>{20} << 0;
        QTest::newRow("read error is no end of file")
            << file << false << QList<int>{} << 25 << -1 << file.first(25) << int(TcpSendReadError)
            << QList<qint64>{20, 25} << 0;
        QTest::newRow("empty file")
            << QByteArray() << false << QList<int>{} << -1 << -1 << QByteArray()
            << int(TcpSendEndOfFile) << QList<qint64>{} << 0;
        const QByteArray ffs(20, '\xFF');
        QTest::newRow("0xFF doubled")
            << ffs << true << QList<int>{} << -1 << -1 << QByteArray(40, '\xFF')
            << int(TcpSendEndOfFile) << QList<qint64>{40} << 0;
        QTest::newRow("0xFF as it stands") << ffs << false << QList<int>{} << -1 << -1 << ffs
                                           << int(TcpSendEndOfFile) << QList<qint64>{20} << 0;
        // The first send ends between the two 0xFF of the pair. The literal is split because
        // "\xFFb" would read as one longer hex escape.
        QTest::newRow("doubled block sent in parts")
            << QByteArray("a\xFF"
                          "b")
            << true << QList<int>{2, 0, 1} << -1 << -1
            << QByteArray("a\xFF\xFF"
                          "b")
            << int(TcpSendEndOfFile) << QList<qint64>{4} << 1;
        QTest::newRow("abort ends after the block in progress")
            << file << false << QList<int>{} << -1 << 1 << file.first(20) << int(TcpSendStopped)
            << QList<qint64>{20} << 0;
        // Sends 1 and 2 are each followed by a wait; the third makes stopped() true, so the loop
        // ends before a third wait.
        QTest::newRow("abort while the connection takes nothing")
            << file << false << QList<int>{kFull} << -1 << 3 << QByteArray() << int(TcpSendStopped)
            << QList<qint64>{} << 2;
    }
    void sendLoop() {
        QFETCH(QByteArray, file);
        QFETCH(bool, doubleFF);
        QFETCH(QList<int>, script);
        QFETCH(int, failReadAt);
        QFETCH(int, stopAfterSends);
        QFETCH(QByteArray, wire);
        QFETCH(int, end);
        QFETCH(QList<qint64>, progress);
        QFETCH(int, waits);

        SendFileReader reader(doubleFF, kTcpSendBlock);
        // The size is passed separately because FailingFile doesn't override size().
        reader.open(std::make_unique<FailingFile>(file, failReadAt), file.size());
        ScriptedConnection connection(script);
        QList<qint64> reported;
        TcpSendHooks hooks;
        // Counting sends instead of time makes the abort fall at the same point on every run.
        hooks.stopped = [&] { return stopAfterSends >= 0 && connection.sends >= stopAfterSends; };
        hooks.progress = [&](qint64 sent) { reported.append(sent); };

        QCOMPARE(int(runTcpSendLoop(reader, connection, hooks)), end);
        QCOMPARE(connection.wire, wire);
        QCOMPARE(reported, progress);
        QCOMPARE(connection.waits, waits);
    }
};

WAYFOLD_TEST(TcpSendLoopTest)
#include "tst_tcp_send_loop.moc"
