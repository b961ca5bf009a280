/*
 * Runs the discovery library's C interface against a simulated device on loopback. Before a test,
 * init() starts the library, aims its broadcast at the device's UDP port and registers callbacks
 * that write to a shared log. A test then gives the device its replies, posts a search or a setup,
 * and polls the matching finish call until it returns 0, because the work is done by a worker in
 * the background. After that it checks the records, the last error, the log and the datagrams the
 * device received. cleanup() stops the library and waits for the worker before the device goes
 * away.
 */
#include "tests/support/wayfold_test.h"

#include "sim_device.h"
#include "testterm/discovery/nvudps.h"
#include "testterm/discovery/nvudps_internal.h"
#include "testterm/discovery/udps_codec.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

// What the library's callbacks reported, in order.
struct CallbackLog {
    // Tests poll the log while a callback may still be adding to it, so each method takes this
    // lock before it touches events.
    std::mutex mutex;
    QStringList events;

    void add(const QString& event) {
        std::lock_guard lock(mutex);
        events << event;
    }
    // Returns a copy and leaves the log as it is, so a QTRY_COMPARE can call it again and again
    // until the expected events are there.
    QStringList snapshot() {
        std::lock_guard lock(mutex);
        return events;
    }
    // Reads and empties the log under one lock: an event added between two separate steps would be
    // lost.
    QStringList take() {
        std::lock_guard lock(mutex);
        return std::exchange(events, {});
    }
};

// Global because the callbacks below are lambdas without captures, which have no other way to
// reach a log.
CallbackLog callbackLog;
// Its address is what counts: it is passed as the owner and must come back unchanged in the
// callbacks. Its value is never read.
int ownerTag = 0;

QString ownerName(void* owner) {
    return owner == &ownerTag ? "owner" : "other";
}

// The entries go by position: search done, setup done, search error, setup error. The lambdas
// capture nothing, so they convert to plain function pointers, and the table lives as long as the
// program.
const nvudps_callbacks kCallbacks = {
    [](void* owner) { callbackLog.add("search done " + ownerName(owner)); },
    [](void* owner) { callbackLog.add("setup done " + ownerName(owner)); },
    [](void* owner, nvudps_error_info* e) {
        // Logs the message without the code or the system text, so the expected strings do not
        // depend on the platform's error wording.
        callbackLog.add("search error " + ownerName(owner) + ": " + e->message);
    },
    [](void* owner, nvudps_error_info* e) {
        callbackLog.add("setup error " + ownerName(owner) + ": " + e->message);
    },
};

// Asks for the last error and returns its message as a QString, which holds its own copy once e is
// gone.
QString lastMessage() {
    nvudps_error_info e;
    nvudps_error(&e);
    return e.message;
}

// Builds a device block whose MAC ends in n, high byte first: n = 1099 (0x44B) gives the bytes 00,
// 04, 4B. Different n below 2^24 therefore mean different devices to the search. The first three
// MAC bytes stay at the block's defaults.
DeviceBlock deviceNumber(int n, int type, uint16_t port) {
    DeviceBlock b;
    b.mac[3] = uint8_t(n >> 16);
    b.mac[4] = uint8_t(n >> 8);
    b.mac[5] = uint8_t(n);
    // The type takes the upper five bits and the major number 1 the lower three: type 5 gives 0x29
    // and type 31, the largest that fits, gives 0xF9.
    b.typeAndMajor = uint8_t(type << 3 | 1);
    b.port = port;
    return b;
}

// The records of the last search, as nvudps_record hands them out.
QList<nvudps_module> takeRecords() {
    QList<nvudps_module> records;
    nvudps_module* r = nullptr;
    // Reads from the library's current position to the end, copying each record. Afterwards a
    // further read fails until nvudps_rewind() is called.
    while (nvudps_record(&r) == 0)
        records << *r;
    return records;
}

// Waits until done() holds, checking often: a loop of many restarts stays short.
template <class F> bool soon(F done) {
    // The steady clock is used so that a change of the system time can neither cut the wait short
    // nor stretch it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        // The condition is tested before the deadline, so one that already holds returns true
        // without any sleep.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

bool workerEnded() {
    return soon([] { return !nvudps_internal::worker_running(); });
}

// Spins instead of sleeping, since a sleep of a few microseconds can last far longer than asked
// and would blur the small differences the caller wants.
void spinFor(std::chrono::microseconds span) {
    const auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until) {
    }
}

// A macro and not a function, because a failing QTRY_VERIFY returns from the function it stands
// in, and that has to be the test itself. The finish call also gives 0 after a failed search, so
// tests check the outcome separately.
#define WAIT_SEARCH() QTRY_VERIFY_WITH_TIMEOUT(nvudps_search_finish() == 0, 10000)

// Runs f with the process's standard output going to a file; returns what it printed.
template <class F> QByteArray captureStdout(F f) {
    // Empties the buffer while descriptor 1 is still the real output; otherwise text printed
    // earlier would land in the file.
    std::fflush(stdout);
    FILE* file = std::tmpfile();
    // Keeps a second descriptor for the real output, so that it can be put back after f() has run.
    const int saved = dup(1);
    dup2(fileno(file), 1);
    f();
    // Text still in the buffer has to reach the file before descriptor 1 is switched back, or it
    // would be missing from the result.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::rewind(file);
    // At most 511 bytes are returned; longer output is cut, which is plenty for the one line
    // captured here.
    char buffer[512] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    return QByteArray(buffer, qsizetype(n));
}

} // namespace

// Qt Test runs init() before and cleanup() after each test slot, so every test gets a fresh device
// and a newly started library.
class DiscoveryEngineTest : public QObject {
    Q_OBJECT
    std::unique_ptr<SimDevice> device;

private slots:
    void init() {
        // A worker from an earlier test may still be ending, and nvudps_init() refuses to start
        // while one runs.
        QTRY_VERIFY(!nvudps_internal::worker_running());
        QCOMPARE(nvudps_init(), 0);
        // proxyMode() leaves a proxy set; without this the tests after it would send their
        // searches through it.
        nvudps_internal::clear_proxy();
        nvudps_internal::set_waits(400, 400, 50);
        // The device comes before the target is set, because its UDP port is read from it.
        device = std::make_unique<SimDevice>();
        nvudps_internal::set_broadcast_target("127.0.0.1", device->udpPort());
        // Has to follow nvudps_init(), which clears the callbacks.
        nvudps_callback(&kCallbacks);
        callbackLog.take();
    }

    // nvudps_uninit() returns before the worker has ended, so the wait comes before the device is
    // destroyed. Tests that stop the library themselves start it again before they finish, so that
    // this call has something to stop.
    void cleanup() {
        QCOMPARE(nvudps_uninit(), 0);
        QTRY_VERIFY(!nvudps_internal::worker_running());
        device.reset();
    }

    void searchWithoutAnswersEndsEmpty() {
        QCOMPARE(nvudps_search(1, &ownerTag), 0);
        WAIT_SEARCH();
        QCOMPARE(nvudps_count(), 0);
        nvudps_module* r = nullptr;
        QCOMPARE(nvudps_record(&r), -1);
        // The log is polled even though the search counts as finished, since the callback may come
        // a moment later than the finish call's 0.
        QTRY_COMPARE(callbackLog.snapshot(), QStringList{"search done owner"});
        callbackLog.take();
        // The request went out to the device port from the first free port 9999 downwards.
        QCOMPARE(device->datagrams().size(), 1);
        QCOMPARE(device->datagrams()[0].size(), size_t(48));
        QVERIFY(device->senderPorts()[0] >= 9901 && device->senderPorts()[0] <= 9999);
    }

    // Seven datagrams go in and three records come out, for MACs 1, 3 and 6. Dropped are the
    // repeated MAC, the reply signed with another key, and the replies of 47 and 513 bytes, each
    // one byte outside the accepted range of 48 to 512.
    void searchKeepsGenuineDistinctReplies() {
        DeviceBlock first = deviceNumber(1, 5, 2000);
        DeviceBlock again = first;
        // Same MAC but another address, so the record's ip shows which of the two replies was
        // kept.
        again.ip[3] = 99;
        DeviceBlock foreign = deviceNumber(2, 5, 2000);
        DeviceBlock named = deviceNumber(3, 31, 3000);
        // An option is a tag, a length and its data: tag 2, four bytes, "Name". The 255 ends the
        // list.
        named.options = {2, 4, 'N', 'a', 'm', 'e', 255};
        Bytes shortReply = makeReply(deviceNumber(4, 5, 1), udps_default_key);
        shortReply.resize(47);
        Bytes longReply = makeReply(deviceNumber(5, 5, 1), udps_default_key);
        longReply.resize(513, 0xFF);
        Bytes longestReply = makeReply(deviceNumber(6, 5, 1), udps_default_key);
        longestReply.resize(512, 0xFF);
        // The oversized reply goes last, so no later datagram can replace the error it leaves
        // behind.
        device->setReplies({makeReply(first, udps_default_key), makeReply(again, udps_default_key),
                            makeReply(foreign, {9, 9, 9, 9, UDPS_TEA_DELTA}), shortReply,
                            makeReply(named, udps_default_key), longestReply, longReply});

        QCOMPARE(nvudps_search(0, &ownerTag), 0);
        WAIT_SEARCH();
        QCOMPARE(nvudps_count(), 3);
        // A datagram over 512 bytes is a failed read and the search goes on.
        nvudps_error_info e;
        nvudps_error(&e);
        QCOMPARE(QString(e.message), "Recv failed");
        QCOMPARE(e.code, EMSGSIZE);
        QCOMPARE(QString(e.system_text), QString(std::strerror(EMSGSIZE)));

        const QList<nvudps_module> records = takeRecords();
        QCOMPARE(records.size(), 3);
        QCOMPARE(QString(records[0].mac), "00:20:4A:00:00:01");
        QCOMPARE(QString(records[0].ip), "127.0.0.1"); // the first reply of a MAC wins
        QCOMPARE(QString(records[1].mac), "00:20:4A:00:00:03");
        QCOMPARE(QString(records[1].name), "Name");
        QCOMPARE(QString(records[2].mac), "00:20:4A:00:00:06");
        nvudps_module copy{};
        // takeRecords() has read to the end, so the copy fails here and succeeds after the rewind,
        // beginning with the first record again.
        QCOMPARE(nvudps_record_copy(&copy), -1);
        nvudps_rewind();
        QCOMPARE(nvudps_record_copy(&copy), 0);
        QCOMPARE(QString(copy.mac), "00:20:4A:00:00:01");
        QTRY_COMPARE(callbackLog.snapshot(), QStringList{"search done owner"});
        callbackLog.take();
    }

    void tableHoldsAtMostMaxModules() {
        std::vector<Bytes> replies;
        replies.reserve(1100);
        // 1100 different MACs are offered so that the table can reach MAX_MODULES; repeats of one
        // MAC would not add records.
        for (int i = 0; i < 1100; ++i)
            replies.push_back(makeReply(deviceNumber(i, 5, 1), udps_default_key));
        device->setReplies(replies);
        // A loaded machine drops datagrams the searcher has no room for: the device keeps
        // answering until the table is full, so the count never depends on anyone's pace.
        device->setRepeatReplies(true);
        QCOMPARE(nvudps_search(0, nullptr), 0);
        // Allows 120 seconds instead of the ten of WAIT_SEARCH, as the device may have to repeat
        // its answers several times.
        QTRY_VERIFY_WITH_TIMEOUT(nvudps_search_finish() == 0, 120000);
        device->setRepeatReplies(false);
        QCOMPARE(nvudps_count(), MAX_MODULES);
        // Reaching the limit leaves an error message, yet the records found so far stay readable.
        QCOMPARE(lastMessage(), "Count modules >= MAX_MODULES");
        QCOMPARE(takeRecords().size(), MAX_MODULES);
    }

    void refusedRequests() {
        // While the lock is held the worker cannot take up a posted request.
        nvudps_internal::lock();
        // The first search stays pending under the lock, which is why the second one is refused.
        QCOMPARE(nvudps_search(0, nullptr), 0);
        QCOMPARE(nvudps_search(0, nullptr), -1);
        QCOMPARE(lastMessage(), "Search already run");
        // Printed now, while the search error is still the last one; the refusals below replace
        // it.
        const QByteArray printed = captureStdout([] { nvudps_error_print(); });
        nvudps_module record{};
        // A pending search does not block a setup: each kind of request is refused only by one of
        // its own kind.
        QCOMPARE(nvudps_setup(&record, 0, nullptr), 0);
        QCOMPARE(nvudps_setup(&record, 0, nullptr), -1);
        QCOMPARE(lastMessage(), "Setup already run");
        QCOMPARE(nvudps_init(), -1);
        nvudps_error_info e;
        nvudps_error(&e);
        QCOMPARE(QString(e.message), "Init already run");
        QCOMPARE(e.code, 0);
        // With code 0 there is no system text, which is why the printed line ends in a colon, a
        // blank and the line break.
        QCOMPARE(QString(e.system_text), QString());
        nvudps_internal::unlock();
        QCOMPARE(printed, QByteArray("Search already run (0): \n"));

        // nvudps_init cleared the callbacks; the busy worker refuses new requests.
        bool busy = false; // each try asks once; the first refusals may still be "already run"
        // QTRY_VERIFY evaluates its expression once more after it first holds. The flag keeps that
        // from posting another search, which might be accepted if the worker had become free by
        // then.
        QTRY_VERIFY(busy || (busy = nvudps_search(0, nullptr) == -1 &&
                                    lastMessage() == "Action not success"));
        QCOMPARE(nvudps_setup(&record, 0, nullptr), -1);
        QCOMPARE(lastMessage(), "Action not success");
        WAIT_SEARCH();
        QTRY_COMPARE(nvudps_setup_finish(), 0);
        QCOMPARE(callbackLog.take(), QStringList());
    }

    // A search that fails to send reports its error and no "search done", and still counts as
    // finished. The second half shows that nothing of the failure blocks the next search.
    void failedSearchCanBeRepeated() {
        nvudps_internal::set_broadcast_target("127.0.0.1", 0); // sendto refuses port 0
        QCOMPARE(nvudps_search(0, &ownerTag), 0);
        WAIT_SEARCH();
        QTRY_COMPARE(callbackLog.snapshot(), QStringList{"search error owner: Sendto failed"});
        callbackLog.take();
        nvudps_internal::set_broadcast_target("127.0.0.1", device->udpPort());
        device->setReplies({makeReply(deviceNumber(1, 2, 1), udps_default_key)});
        QCOMPARE(nvudps_search(0, &ownerTag), 0);
        WAIT_SEARCH();
        QCOMPARE(nvudps_count(), 1);
        QTRY_COMPARE(callbackLog.snapshot(), QStringList{"search done owner"});
        callbackLog.take();
    }

    void searchAgainAfterUninit() {
        QCOMPARE(nvudps_uninit(), 0);
        QTRY_VERIFY(!nvudps_internal::worker_running());
        QCOMPARE(nvudps_init(), 0);
        device->setReplies({makeReply(deviceNumber(1, 2, 1), udps_default_key)});
        QCOMPARE(nvudps_search(0, nullptr), 0);
        WAIT_SEARCH();
        QCOMPARE(nvudps_count(), 1);
    }

    void requestsWithoutWorkerFail() {
        // Nothing would ever run a request posted while no worker runs: refused, and
        // nothing stays pending for a later worker.
        QCOMPARE(nvudps_uninit(), 0);
        QTRY_VERIFY(!nvudps_internal::worker_running());
        nvudps_module record{};
        QCOMPARE(nvudps_search(0, nullptr), -1);
        QCOMPARE(lastMessage(), "Semaphore post failed");
        // Finish gives 0 at once, which shows that the refused request was not left pending.
        QCOMPARE(nvudps_search_finish(), 0);
        QCOMPARE(nvudps_setup(&record, 0, nullptr), -1);
        QCOMPARE(lastMessage(), "Semaphore post failed");
        QCOMPARE(nvudps_setup_finish(), 0);
        QCOMPARE(nvudps_init(), 0);
        nvudps_callback(&kCallbacks);
        device->setReplies({makeReply(deviceNumber(1, 2, 1), udps_default_key)});
        QCOMPARE(nvudps_search(0, &ownerTag), 0);
        WAIT_SEARCH();
        QCOMPARE(nvudps_count(), 1);
        QTRY_COMPARE(callbackLog.snapshot(), QStringList{"search done owner"});
        callbackLog.take();
        // One datagram in all: the new worker ran the search posted to it and not the one refused
        // earlier.
        QCOMPARE(device->datagrams().size(), size_t(1));
    }

    void searchReadsNamesAndSetupWritesThem() {
        // The block carries the device's real TCP port, because the library reads and writes names
        // over HTTP there.
        DeviceBlock bench = deviceNumber(7, 2, device->tcpPort());
        bench.flags = 0x08;
        DeviceBlock unnamed = deviceNumber(8, 20, device->tcpPort()); // not name-capable
        device->setReplies(
            {makeReply(bench, udps_default_key), makeReply(unnamed, udps_default_key)});
        QCOMPARE(nvudps_search(1, &ownerTag), 0);
        WAIT_SEARCH();
        // Two devices answered but one request was made: type 20 is passed over, type 2 is asked.
        QCOMPARE(device->httpRequests(), std::vector<std::string>{udps_name_get});
        nvudps_module* r = nullptr;
        QCOMPARE(nvudps_record(&r), 0);
        QCOMPARE(QString(r->name), "Lab bench 7");
        QCOMPARE(QString(r->mac), "00:20:4A:00:00:07");

        // Edits a copy, so that a change seen later through r can have come only from the library.
        nvudps_module edited = *r;
        std::strcpy(edited.name, "Renamed");
        edited.tea_enable = 1;
        edited.dhcp_enable = 1;
        callbackLog.take();
        QCOMPARE(nvudps_setup(&edited, 1, &ownerTag), 0);
        QTRY_COMPARE(nvudps_setup_finish(), 0);
        QTRY_COMPARE(callbackLog.snapshot(), QStringList{"setup done owner"});
        callbackLog.take();

        const std::vector<Bytes> datagrams = device->datagrams();
        // The first datagram is the search, the second the setup.
        QCOMPARE(datagrams.size(), size_t(2));
        const Bytes& packet = datagrams[1];
        QCOMPARE(packet.size(), size_t(48));
        QVERIFY(std::equal(bench.mac, bench.mac + 6, packet.begin()));
        // The device reported 0x08; switching on tea_enable and dhcp_enable adds 0x11, which makes
        // 0x19. The bit that was already set has to survive.
        QCOMPARE(packet[28], uint8_t(0x19));
        // r still points at the library's own record, so this shows that a setup also updates the
        // flags there.
        QCOMPARE(r->raw_flags, uint8_t(0x19));
        QVERIFY(udps_mac_valid(packet.data(), udps_default_key));
        const std::vector<std::string> requests = device->httpRequests();
        QCOMPARE(requests.size(), size_t(2));
        QCOMPARE(requests[1], udps_name_post("Renamed"));
    }

    void setupUsesTheSetupKeyAndSkipsUnnamedTypes() {
        DeviceBlock keyed = deviceNumber(9, 31, device->tcpPort());
        // The type in the header is 31, but the option with tag 4 carries 2, and the record must
        // take the option's value.
        keyed.options = {1, 1, 0x01, 4, 1, 2, 255}; // setup key; type 2 by its option
        device->setReplies({makeReply(keyed, udps_default_key)});
        nvudps_set_setup_tea_keys(5, 6, 7, 8);
        QCOMPARE(nvudps_search(1, nullptr), 0);
        WAIT_SEARCH();
        nvudps_module record{};
        QCOMPARE(nvudps_record_copy(&record), 0);
        QCOMPARE(int(record.type), 2);
        QCOMPARE(record.use_setup_key, uint8_t(1));
        // Search and setup decide by the same field, the record's type.
        QCOMPARE(device->httpRequests().size(), size_t(1));
        QCOMPARE(nvudps_setup(&record, 1, nullptr), 0);
        QTRY_COMPARE(nvudps_setup_finish(), 0);
        const Bytes packet = device->datagrams().back();
        // The 48-byte block, three more bytes and the name: the same framing as an option with
        // tag, length, data and a closing 255.
        QCOMPARE(packet.size(), size_t(51 + std::strlen(record.name)));
        // The search reply was signed with the default key, while the setup packet must verify
        // with the key set above.
        QVERIFY(udps_mac_valid(packet.data(), {5, 6, 7, 8, UDPS_TEA_DELTA}));
        QCOMPARE(device->httpRequests().size(), size_t(2));
    }

    void nameReadFailuresKeepTheSearch_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << QByteArray("HTTP/1.0 200 OK\r\n\r\n<Root></Root>")
                                 << "DeviceName not found";
        QTest::newRow("empty") << QByteArray() << "XML file not found";
        // Exactly UDPS_XML_FILE_SIZE bytes is already too long, as the limit itself is excluded.
        QTest::newRow("too long") << QByteArray(UDPS_XML_FILE_SIZE, 'x')
                                  << "XML file size >= UDPS_XML_FILE_SIZE";
    }
    // A failed name read costs the device its name and nothing else: the record is kept with an
    // empty name, the search ends with "search done", and the reason can be read as the last
    // error.
    void nameReadFailuresKeepTheSearch() {
        QFETCH(QByteArray, reply);
        device->setHttpReply(reply.toStdString());
        device->setReplies({makeReply(deviceNumber(3, 4, device->tcpPort()), udps_default_key)});
        QCOMPARE(nvudps_search(1, &ownerTag), 0);
        WAIT_SEARCH();
        QCOMPARE(nvudps_count(), 1);
        QTEST(lastMessage(), "message");
        nvudps_module record{};
        QCOMPARE(nvudps_record_copy(&record), 0);
        QCOMPARE(QString(record.name), QString());
        QTRY_COMPARE(callbackLog.snapshot(), QStringList{"search done owner"});
    }

    void uninitLetsTheRunningSearchEnd() {
        device->setReplies({makeReply(deviceNumber(1, 5, 1), udps_default_key)});
        QCOMPARE(nvudps_search(0, &ownerTag), 0);
        // Stops the library right after the post, without waiting for the search. The worker must
        // still end, and the library must start again afterwards.
        QCOMPARE(nvudps_uninit(), 0);
        QTRY_VERIFY(!nvudps_internal::worker_running());
        QCOMPARE(nvudps_init(), 0);
        QCOMPARE(nvudps_init(), -1);
        QCOMPARE(lastMessage(), "Init already run");
    }

    // No search has run, so the table is empty and the MAC cannot be found. Unlike a failed
    // search, a failed setup reports both the error and "setup done", in that order, and sends
    // nothing.
    void setupOfUnknownDevice() {
        nvudps_module record{};
        std::strcpy(record.mac, "00:11:22:33:44:55");
        QCOMPARE(nvudps_setup(&record, 1, &ownerTag), 0);
        QTRY_COMPARE(nvudps_setup_finish(), 0);
        // The list stands in parentheses because the comma inside its braces would otherwise split
        // it into two macro arguments.
        QTRY_COMPARE(callbackLog.snapshot(),
                     (QStringList{"setup error owner: Module not exist", "setup done owner"}));
        callbackLog.take();
        QCOMPARE(device->datagrams().size(), size_t(0));
    }

    void requestRightAfterReinitIsTaken() {
        // An uninit can meet the worker as it wakes for a request, or end it before it has
        // started; the worker after the next nvudps_init must still take a request made at
        // once, before that worker has even started.
        nvudps_internal::set_waits(1, 1, 0);
        nvudps_module record{};
        std::strcpy(record.mac, "00:11:22:33:44:55");
        for (int round = 0; round < 400; ++round) {
            QCOMPARE(nvudps_search(0, nullptr), 0);
            // Callers differ in how soon they end: some uninit meets the worker's wake-up.
            spinFor(std::chrono::microseconds(round % 50));
            QCOMPARE(nvudps_uninit(), 0);
            QVERIFY(workerEnded());
            QCOMPARE(nvudps_init(), 0);
            // The setup is posted straight after nvudps_init(), without waiting for the worker. On
            // failure the message names the round, which also tells the delay used.
            QVERIFY2(nvudps_setup(&record, 0, &ownerTag) == 0,
                     qPrintable(QString("round %1: %2").arg(round).arg(lastMessage())));
            // A request that was accepted but then lost would stay pending and fail here after ten
            // seconds.
            QVERIFY(soon([] { return nvudps_setup_finish() == 0; }));
        }
    }

    void proxyMode() {
        // A second device on another loopback address, whose reply must not count because it does
        // not come from the proxy's address.
        SimDevice elsewhere("127.0.0.2");
        elsewhere.setReplies({makeReply(deviceNumber(20, 2, 1), udps_default_key)});
        device->setProxy(true);
        device->setAccomplice(&elsewhere);
        device->setReplies({makeReply(deviceNumber(10, 5, 1), udps_default_key)});
        nvudps_set_proxy("127.0.0.1", device->udpPort(), "Kestrum");

        QCOMPARE(nvudps_search(0, nullptr), 0);
        WAIT_SEARCH();
        QCOMPARE(nvudps_count(), 1); // the reply from 127.0.0.2 is dropped
        nvudps_module record{};
        QCOMPARE(nvudps_record_copy(&record), 0);
        QCOMPARE(QString(record.mac), "00:20:4A:00:00:0A");

        const Bytes request = device->datagrams()[0];
        // 67 bytes are 1 for the command, 16 for the text given to nvudps_set_proxy(), 2 for the
        // checksum and 48 for the packet itself.
        QCOMPARE(request.size(), size_t(67));
        QCOMPARE(request[0], uint8_t(1));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&request[1]), 16),
                 QByteArray("Kestrum").leftJustified(16, '\0'));
        // The checksum covers the 48 packet bytes from offset 19 and is stored low byte first at
        // 17 and 18; the header is not part of it.
        const uint16_t crc = udps_crc16(0, &request[19], 48);
        QCOMPARE(request[17] | request[18] << 8, int(crc));
        const uint16_t localPort = device->senderPorts()[0];
        // Through a proxy the sender's port lies outside the range 9901 to 9999 that a direct
        // search uses.
        QVERIFY(localPort < 9901 || localPort > 9999);

        QCOMPARE(nvudps_setup(&record, 0, nullptr), 0);
        QTRY_COMPARE(nvudps_setup_finish(), 0);
        const Bytes setup = device->datagrams().back();
        QCOMPARE(setup.size(), size_t(19 + 48));
        // Command 2 marks a setup where the search had 1; the rest of the frame is laid out alike.
        QCOMPARE(setup[0], uint8_t(2));
        QCOMPARE(setup[17] | setup[18] << 8, int(udps_crc16(0, &setup[19], 48)));
        // elsewhere is destroyed when this function returns, but device lives until cleanup(), so
        // it must not keep the pointer.
        device->setAccomplice(nullptr);
    }
};

WAYFOLD_TEST(DiscoveryEngineTest)
#include "tst_engine.moc"
