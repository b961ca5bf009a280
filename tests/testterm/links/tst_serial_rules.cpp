/*
 * Checks the rules behind a serial connection without opening a port: how list indexes become line
 * settings, how a typed name becomes a device path, what a mode preset changes, and how bytes and
 * commands queue on their way in and out. QTest runs the private slots in turn, and a slot ending
 * in _data fills the table whose rows the slot of the same stem fetches. Each test builds its own
 * objects, so none needs another to have run first. What reaches outside memory is the registry
 * key of port mappings, deleted before and after use, and the files the send reader is pointed at.
 */
#include "tests/support/wayfold_test.h"

#include "testterm/core/links/serial_commands.h"
#include "testterm/core/links/serial_line_settings.h"
#include "testterm/core/links/serial_mode_presets.h"
#include "testterm/core/links/serial_receive_ring.h"
#include "testterm/core/links/serial_transmit_buffer.h"
#include "testterm/core/transfer/send_file_reader.h"
#include "testterm/settings_store.h"

#include "platform/registry.h"

#include <QTemporaryFile>

#include <atomic>
#include <thread>

using namespace kestrum;

// QTest looks up the type of a data column in Qt's meta-type system, so both structs are declared
// there before addColumn() and QFETCH use them. The macro has to stand outside any namespace,
// hence the full names.
Q_DECLARE_METATYPE(kestrum::SerialLineIndexes)
Q_DECLARE_METATYPE(kestrum::SerialLineSettings)

class SerialRulesTest : public QObject {
    Q_OBJECT
private slots:
    // An index set lists baud rate, parity, handshake and data bits in that order: {0, 1, 1, 0} is
    // 600 baud, even parity, RTS/CTS and 7 data bits. The line settings list them in another
    // order, with data bits second and the handshake last, so a new row must not copy one order
    // into the other.
    void lineSettings_data() {
        QTest::addColumn<SerialLineIndexes>("indexes");
        QTest::addColumn<SerialLineSettings>("line");
        using P = QSerialPort;
        QTest::newRow("defaults") << SerialLineIndexes{}
                                  << SerialLineSettings{9600, P::Data8, P::NoParity, P::OneStop,
                                                        P::NoFlowControl};
        QTest::newRow("600 even rts/cts 7")
            << SerialLineIndexes{0, 1, 1, 0}
            << SerialLineSettings{600, P::Data7, P::EvenParity, P::OneStop, P::HardwareControl};
        QTest::newRow("14400 odd xon/xoff")
            << SerialLineIndexes{5, 2, 2, 1}
            << SerialLineSettings{14400, P::Data8, P::OddParity, P::OneStop, P::SoftwareControl};
        QTest::newRow("56000 mark")
            << SerialLineIndexes{8, 3, 0, 1}
            << SerialLineSettings{56000, P::Data8, P::MarkParity, P::OneStop, P::NoFlowControl};
        QTest::newRow("115200") << SerialLineIndexes{10, 0, 0, 1}
                                << SerialLineSettings{115200, P::Data8, P::NoParity, P::OneStop,
                                                      P::NoFlowControl};
        // Rate 11 is one past 115200 at index 10, and -1 is what a combo box reports with nothing
        // selected. Each bad index falls back by itself to 9600, no parity or no flow control;
        // none of them makes the conversion fail.
        QTest::newRow("unknown indexes take the defaults")
            << SerialLineIndexes{11, -1, 3, 1}
            << SerialLineSettings{9600, P::Data8, P::NoParity, P::OneStop, P::NoFlowControl};
    }
    void lineSettings() {
        QFETCH(SerialLineIndexes, indexes);
        QFETCH(SerialLineSettings, line);
        QVERIFY(lineSettingsFromIndexes(indexes) == line);
        // Index 1 is RTS/CTS, where the driver works the RTS line itself. XON/XOFF at index 2
        // leaves that line free, so it must not hide it.
        QCOMPARE(handshakeHidesRts(indexes.handshake), indexes.handshake == 1);
    }

    // COM numbers count from 1 and the ttyS devices from 0, so com12 becomes /dev/ttyS11 once
    // blanks and case are out of the way. A name that is neither a COM number nor an absolute path
    // gets /dev/ put in front. COM0 goes that way too, since counting down from it would give -1.
    void portPaths_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("COM1 is the first serial device") << "COM1"
                                                         << "/dev/ttyS0";
        QTest::newRow("any case, blanks around") << " com12 "
                                                 << "/dev/ttyS11";
        // Counting alone would give /dev/ttyS2 here, so the row proves that the mapping is asked
        // before the number is used.
        QTest::newRow("mapped by the setting") << "COM3"
                                               << "/dev/ttyUSB9";
        QTest::newRow("absolute path as typed") << "/tmp/pty/a"
                                                << "/tmp/pty/a";
        QTest::newRow("a device name") << "ttyUSB0"
                                       << "/dev/ttyUSB0";
        QTest::newRow("COM0 is no number of a port") << "COM0"
                                                     << "/dev/COM0";
        QTest::newRow("empty") << ""
                               << "";
    }
    void portPaths() {
        QFETCH(QString, name);
        QFETCH(QString, path);
        // An empty string means that no mapping exists, and the name is then resolved by its own
        // form.
        const auto mapping = [](const QString& upper) {
            return upper == QLatin1String("COM3") ? QStringLiteral("/dev/ttyUSB9") : QString();
        };
        QCOMPARE(resolveSerialPortPath(name, mapping), path);
    }

    // Every entry of the Name box says which device it opens: a COM name the one it is
    // mapped to or counted as, a present device itself, with the description the system
    // gives where the device is present.
    void portEntries() {
        const auto mapping = [](const QString& upper) {
            return upper == QLatin1String("COM2") ? QStringLiteral("/dev/ttyUSB0") : QString();
        };
        // The list is out of order and names one device twice on purpose: the result has to hold
        // each present device once, with ttyS0 ahead of ttyUSB0.
        const QList<PresentSerialPort> present = {{"/dev/ttyUSB0", "USB serial adapter"},
                                                  {"/dev/ttyS0", ""},
                                                  {"/dev/ttyUSB0", "USB serial adapter"}};
        const QList<SerialPortEntry> entries = serialPortEntries(3, present, mapping);
        // The COM names come first, then the present devices. COM2 takes its description from the
        // device it is mapped to, while COM3 leads to /dev/ttyS2, which is not present and so has
        // none.
        const QList<SerialPortEntry> expected = {
            {"COM1", "/dev/ttyS0", ""},
            {"COM2", "/dev/ttyUSB0", "USB serial adapter"},
            {"COM3", "/dev/ttyS2", ""},
            {"/dev/ttyS0", "/dev/ttyS0", ""},
            {"/dev/ttyUSB0", "/dev/ttyUSB0", "USB serial adapter"},
        };
        // The sizes are compared first because a failed QCOMPARE leaves the test, which keeps the
        // loop from indexing past the end of the shorter list.
        QCOMPARE(entries.size(), expected.size());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            QCOMPARE(entries[i].name, expected[i].name);
            QCOMPARE(entries[i].device, expected[i].device);
            QCOMPARE(entries[i].description, expected[i].description);
        }
        // With no mapping function and no present devices the call still has to work, and the last
        // of 100 names, COM100, counts to ttyS99.
        QCOMPARE(serialPortEntries(100, {}, {}).last().device, QString("/dev/ttyS99"));
    }

    // The Name box's list reads the stored mapping once; the names resolve as one name's
    // lookup resolves them: mapped (in whatever case the name was stored), not mapped,
    // mapped to a value that is no text, and with no mapping stored at all.
    void storedMappingReadOnce() {
        // Removing the key first makes the opening comparison run with nothing stored. The result
        // is discarded because the key may not exist yet.
        const QString ports = QString::fromLatin1(kSettingsKeyPath) + QStringLiteral("\\Ports");
        (void)platform::RegistryKey::deleteKey(ports);
        const QStringList names = {"COM1", "COM3", "COM12", "TTYUSB0"};
        // Compares the mapping read in one go with a lookup per name. It reads the store afresh at
        // each call, so it can be used before and after the values are written.
        const auto sameAsOneByOne = [&] {
            const auto mappings = storedPortMappings();
            for (const QString& name : names)
                QCOMPARE(mappings(name), storedPortMapping(name));
        };
        sameAsOneByOne();
        {
            // The key object lives only in this block, so it is gone before the values are read
            // back.
            platform::RegistryKey key;
            QVERIFY(key.open(ports, true));
            QVERIFY(key.writeString(QStringLiteral("COM3"), "/dev/ttyUSB9"));
            QVERIFY(key.writeString(QStringLiteral("com12"), "/dev/ttyACM0"));
            // A number where text is expected: both lookups must treat it alike.
            QVERIFY(key.writeInteger(QStringLiteral("COM1"), 5));
        }
        sameAsOneByOne();
        // Agreement alone would also hold if both lookups found nothing, so two results are pinned
        // to their values. COM12 was stored as com12, which shows that case does not matter.
        QCOMPARE(storedPortMappings()(QStringLiteral("COM3")), QString("/dev/ttyUSB9"));
        QCOMPARE(storedPortMappings()(QStringLiteral("COM12")), QString("/dev/ttyACM0"));
        (void)platform::RegistryKey::deleteKey(ports);
    }

    // The modes are 0 free, 1 kelvane test, 2 data and 3 setup. Modes 1 and 3 bring a line of
    // their own; 0 and 2 work with the user's line.
    void modePresets_data() {
        QTest::addColumn<QList<int>>("modes");
        QTest::addColumn<SerialLineIndexes>("indexes");
        QTest::addColumn<int>("dtr"); // -1 untouched, 0 cleared, 1 ticked
        QTest::addColumn<bool>("dtrEnabled");
        QTest::addColumn<bool>("notice");
        const SerialLineIndexes user{2, 1, 2, 0};
        QTest::newRow("free keeps the user's line") << QList<int>{0} << user << -1 << true << false;
        QTest::newRow("kelvane test")
            << QList<int>{1} << SerialLineIndexes{10, 0, 1, 1} << 1 << false << false;
        QTest::newRow("setup") << QList<int>{3} << SerialLineIndexes{4, 0, 0, 1} << 0 << false
                               << true;
        QTest::newRow("data keeps the line") << QList<int>{2} << user << 1 << false << true;
        // The line goes from {2, 1, 2, 0} to {4, 0, 0, 1}, then {10, 0, 1, 1}, and back to {2, 1,
        // 2, 0}. Going from one preset straight to another must not save the first preset's line
        // as if it were the user's.
        QTest::newRow("setup, kelvane test, free: the user's line is back")
            << QList<int>{3, 1, 0} << user << -1 << true << false;
        QTest::newRow("setup then data: back too")
            << QList<int>{3, 2} << user << 1 << false << true;
    }
    void modePresets() {
        QFETCH(QList<int>, modes);
        QFETCH(SerialLineIndexes, indexes);
        QFETCH(int, dtr);
        QFETCH(bool, dtrEnabled);
        QFETCH(bool, notice);
        SerialModePresets presets;
        SerialLineIndexes current{2, 1, 2, 0};
        SerialModeOutcome outcome;
        // Each outcome is fed back as the current line, as a window showing it would do. Only the
        // last outcome is checked, so a row needs at least one mode.
        for (int mode : modes) {
            outcome = presets.choose(static_cast<SerialMode>(mode), current);
            current = outcome.indexes;
        }
        QVERIFY(outcome.indexes == indexes);
        // The optional is empty when the mode leaves DTR as it is, which the table writes as -1.
        QCOMPARE(outcome.dtr.has_value() ? int(*outcome.dtr) : -1, dtr);
        QCOMPARE(outcome.dtrEnabled, dtrEnabled);
        QCOMPARE(outcome.notice, notice);
    }

    // A full ring is taken whole; bytes beyond a full turn are counted, never lost
    // without a word.
    void receiveRingNeverLosesSilently() {
        SerialReceiveRing ring;
        ring.put(QByteArray(100, 'a'));
        QCOMPARE(ring.takeNew().size(), 100);
        QCOMPARE(ring.room(), SerialReceiveRing::kSize);
        const QByteArray turn(SerialReceiveRing::kSize, 'b');
        // Equal positions could mean empty or full, so the ring has to tell the two apart: here
        // room() is 0 and a whole turn waits.
        ring.put(turn); // the write position catches the read position
        QCOMPARE(ring.room(), 0);
        // Starts at a value no count can have, so the 0 below proves that takeNew() wrote it.
        qint64 dropped = -1;
        QCOMPARE(ring.takeNew(&dropped), turn);
        QCOMPARE(dropped, 0);
        // Three bytes past a full turn overwrite the three oldest, so the take yields kSize - 3
        // times 'c' followed by "xyz".
        ring.put(QByteArray(SerialReceiveRing::kSize, 'c'));
        ring.put(QByteArray("xyz"));
        const QByteArray taken = ring.takeNew(&dropped);
        QCOMPARE(dropped, 3);
        QCOMPARE(taken.size(), SerialReceiveRing::kSize);
        QVERIFY(taken.endsWith("xyz"));
        // The count covers the time since the last take and starts again at 0, so a loss is not
        // reported twice.
        QCOMPARE(ring.takeNew(&dropped), QByteArray());
        QCOMPARE(dropped, 0);
    }

    void wholeReadsWrapLikeSingleBytes_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("size");
        QTest::newRow("fits") << 10 << 100;
        QTest::newRow("wraps round the end") << SerialReceiveRing::kSize - 5 << 20;
        // 500 bytes are still unread when kSize - 10 more arrive, which makes kSize + 490 and so
        // overwrites 490.
        QTest::newRow("overwrites unread bytes") << 1000 << SerialReceiveRing::kSize - 10;
        // Longer than the ring itself, so a read put whole must count even those of its own bytes
        // that it overwrites.
        QTest::newRow("more than a turn") << 700 << 2 * SerialReceiveRing::kSize + 33;
    }
    // A read put whole leaves the ring as its bytes put one by one would: the same
    // positions, the same unread bytes, the same count of overwritten ones.
    void wholeReadsWrapLikeSingleBytes() {
        QFETCH(int, before);
        QFETCH(int, size);
        QByteArray read;
        for (int i = 0; i < size; ++i)
            read.append(char('a' + i % 26));
        SerialReceiveRing whole;
        SerialReceiveRing single;
        // Both rings get the same start: positions moved on by `before` with nothing unread, then
        // half as many bytes left waiting for the read to follow or overwrite.
        for (SerialReceiveRing* ring : {&whole, &single}) {
            ring->put(QByteArray(before, '-'));
            ring->takeNew();
            ring->put(QByteArray(before / 2, '='));
        }
        whole.put(read);
        for (const char byte : read)
            single.put(byte);
        QCOMPARE(whole.writePosition(), single.writePosition());
        QCOMPARE(whole.room(), single.room());
        // The two start values differ, so the comparison below fails if neither call sets its
        // count.
        qint64 wholeDropped = -1;
        qint64 singleDropped = -2;
        QCOMPARE(whole.takeNew(&wholeDropped), single.takeNew(&singleDropped));
        QCOMPARE(wholeDropped, singleDropped);
    }

    // The thread tells the window once of what waits, again only after the window took
    // it; a thread waiting for room wakes when the window takes.
    void noticeOnceAndWakeOnTake() {
        SerialReceiveRing ring;
        QVERIFY(!ring.takeNotice()); // nothing waits
        ring.put(QByteArray("ab"));
        QVERIFY(ring.takeNotice());
        ring.put(QByteArray("cd"));
        QVERIFY(!ring.takeNotice()); // already told
        QCOMPARE(ring.takeNew(), QByteArray("abcd"));
        QVERIFY(!ring.takeNotice());
        ring.put(QByteArray(SerialReceiveRing::kSize, 'x'));
        QVERIFY(ring.takeNotice());
        // A limit of 0 only asks: the ring is full, so the answer is no at once.
        QVERIFY(!ring.waitForRoom(0));
        std::atomic<bool> woke{false};
        // The take below may come before or after the thread starts to wait. Either order has to
        // end in true, since a waiter that finds room need not sleep.
        std::thread thread([&] { woke = ring.waitForRoom(60000); });
        QCOMPARE(ring.takeNew().size(), SerialReceiveRing::kSize);
        thread.join();
        QVERIFY(woke);
        QVERIFY(ring.waitForRoom(0));
    }

    void transmitBufferRefusesWhatDoesNotFit() {
        // The buffer holds 2048 bytes: 1029 and 1024 make 2053, so the second append is refused
        // and the length stays 1029. The 1019 bytes that fill it exactly are accepted, and then
        // not even one more fits.
        SerialTransmitBuffer buffer;
        QVERIFY(buffer.append(QByteArray(1029, 'u')));  // an upload block
        QVERIFY(!buffer.append(QByteArray(1024, 's'))); // and a send string: refused whole
        QCOMPARE(buffer.length(), 1029);
        QVERIFY(buffer.append(QByteArray(SerialTransmitBuffer::kSize - 1029, 's')));
        QVERIFY(!buffer.append("x"));
        QCOMPARE(buffer.takeAll().size(), SerialTransmitBuffer::kSize);
        QCOMPARE(buffer.length(), 0);
    }

    void commandsOneAtATimeInTheThreadRange() {
        // Numbers outside the range vanish at post() without an error, so 1034 and 1031 alone are
        // left. They come out in the order posted, not by number, one per call.
        SerialCommandQueue queue;
        queue.post(1000, 1); // outside the range: dropped
        queue.post(1034, 1);
        queue.post(1050, 2); // dropped
        queue.post(1031);
        auto first = queue.takeOne();
        QVERIFY(first);
        QCOMPARE(first->number, 1034);
        QCOMPARE(first->value, std::uintptr_t(1));
        auto second = queue.takeOne();
        QVERIFY(second);
        QCOMPARE(second->number, 1031);
        QVERIFY(!queue.takeOne());
        QVERIFY(queue.empty());
    }

    // A chunk holds at most 20 bytes and does not reach across the end of a block: 45 bytes go as
    // 20, 20 and 5, but with blocks of 8 the 26 letters go as 8, 8, 8 and 2.
    void filePumpChunks_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("doubleFF");
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<QList<int>>("chunks");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("45 bytes") << QByteArray(45, 'd') << false << 1024 << QList<int>{20, 20, 5}
                                  << QByteArray(45, 'd');
        QTest::newRow("blocks smaller than chunks")
            << QByteArray("abcdefghijklmnopqrstuvwxyz") << false << 8 << QList<int>{8, 8, 8, 2}
            << QByteArray("abcdefghijklmnopqrstuvwxyz");
        // Doubling comes before the cut into chunks, so 20 bytes of file fill two chunks of 20.
        QTest::newRow("20 bytes FF doubled to 40") << QByteArray(20, '\xFF') << true << 1024
                                                   << QList<int>{20, 20} << QByteArray(40, '\xFF');
        QTest::newRow("FF kept single")
            << QByteArray(3, '\xFF') << false << 1024 << QList<int>{3} << QByteArray(3, '\xFF');
        QTest::newRow("empty file")
            << QByteArray() << false << 1024 << QList<int>{} << QByteArray();
    }
    void filePumpChunks() {
        QFETCH(QByteArray, file);
        QFETCH(bool, doubleFF);
        QFETCH(int, blockSize);
        QFETCH(QList<int>, chunks);
        QFETCH(QByteArray, sent);
        QTemporaryFile data;
        QVERIFY(data.open());
        data.write(file);
        // The reader opens the file by name, so the bytes must have left this object's buffer
        // first.
        data.flush();
        auto reader = std::make_unique<SendFileReader>(doubleFF, blockSize);
        QVERIFY(reader->open(data.fileName()));
        QCOMPARE(reader->fileSize(), qint64(file.size()));
        // The first block is read before the reader is handed over, because the pump takes
        // ownership and `reader` is null afterwards.
        reader->readBlock();
        FileChunkPump pump(std::move(reader));
        QList<int> sizes;
        QByteArray out;
        // An empty chunk marks the end, so an empty file runs the loop not once.
        for (QByteArray chunk = pump.nextChunk(); !chunk.isEmpty(); chunk = pump.nextChunk()) {
            sizes.append(int(chunk.size()));
            out += chunk;
        }
        QCOMPARE(sizes, chunks);
        QCOMPARE(out, sent);
        // The total counts bytes sent, not bytes of the file: 40 for the 20 doubled ones, where
        // fileSize() said 20.
        QCOMPARE(pump.total(), qint64(sent.size()));
        QVERIFY(pump.nextChunk().isEmpty());
    }

    void missingFileDoesNotOpen() {
        SendFileReader reader(false, 1024);
        QVERIFY(!reader.open(QStringLiteral("/nonexistent/file.bin")));
        // Reading after a failed open gives 0 bytes.
        QCOMPARE(reader.readBlock(), 0);
    }
};

// The moc include has to follow the class, since a Q_OBJECT class defined in a .cpp file needs its
// generated code compiled where its definition is visible.
WAYFOLD_TEST(SerialRulesTest)
#include "tst_serial_rules.moc"
