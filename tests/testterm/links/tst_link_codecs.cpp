/*
 * Checks the byte formats and rules behind the links: test-pattern records, ICMP echo messages,
 * I/O pin frames, and the server's client counting, challenges, status lines and byte decoder. Qt
 * Test runs a slot once per row of the table filled by the slot of the same name with _data added,
 * so column names and types must match the QFETCH and QTEST lines. Helpers at the top of each part
 * build input with the code under test, and literal bytes and known check values anchor the
 * results. The classes carry Q_OBJECT inside a .cpp, so the .moc include at the end must stay.
 */
#include "tests/support/wayfold_test.h"

#include "testterm/core/links/icmp_echo.h"
#include "testterm/core/links/io_pins.h"
#include "testterm/core/links/server_rules.h"
#include "testterm/core/links/test_pattern.h"
#include "testterm/core/send/auth_code.h"

#include "platform/icmp_socket.h"

#include <QBuffer>

using namespace kestrum;

namespace {
// A record of "#", the 13 given bytes and their CRC.
QByteArray record(const QByteArray& thirteen) {
    // The lambda stands where makeTestRecord expects a source of numbers and hands out one given
    // byte per call. The index advances inside the call, so the argument must hold as many bytes
    // as are drawn. The uint8_t cast keeps a byte FF at 255; a signed char would widen to
    // 0xFFFFFFFF.
    int i = 0;
    return makeTestRecord([&] { return uint32_t(uint8_t(thirteen[i++])); });
}
// Applies the Telnet escape for data: FF is sent twice, because a single FF introduces a command.
// For example 04 FF 06 becomes 04 FF FF 06.
QByteArray doubledFF(const QByteArray& bytes) {
    QByteArray out;
    for (const char b : bytes) {
        out += b;
        if (uint8_t(b) == 0xFF)
            out += b;
    }
    return out;
}
const QByteArray kData13 = QByteArray::fromHex("0102030405060708090A0B0C0D");
// The FF is the fifth data byte, so behind the '#' it lands at index 5 of the record. The row that
// splits a doubled FF between two blocks relies on that position.
const QByteArray kData13WithFF = QByteArray::fromHex("01020304FF060708090A0B0C0D");
} // namespace

// Covers the record format and the checker that finds records in a stream. The checker is either
// searching for a '#' or collecting the bytes that follow it, and its public counters are what the
// slots compare.
class TestPatternTest : public QObject {
    Q_OBJECT
private slots:
    // 31C3 is the well-known check value of CRC-16/XMODEM for these nine digits, so a wrong
    // polynomial, start value or bit order shows here without any record code involved.
    void crcCheckValue() { QCOMPARE(crc16Xmodem("123456789"), uint16_t(0x31C3)); }

    void recordLayout() {
        const QByteArray r = record(kData13);
        QCOMPARE(r.size(), 16);
        QCOMPARE(r[0], '#');
        QCOMPARE(r.mid(1, 13), kData13);
        // The CRC covers the first 14 bytes, the '#' included, and follows them high byte first: 1
        // + 13 + 2 = 16 bytes.
        const uint16_t crc = crc16Xmodem(r.left(14));
        QCOMPARE(uint8_t(r[14]), uint8_t(crc >> 8));
        QCOMPARE(uint8_t(r[15]), uint8_t(crc & 0xFF));
    }

    void wholeFileChecksOut() {
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        QVERIFY(writeTestFile(file, 1234));
        // 268288 records of 16 bytes give 4292608 bytes, so the file has nothing before, between
        // or after its records.
        QCOMPARE(file.data().size(), qint64(4292608));
        TestPatternChecker checker;
        checker.reset();
        // NVT handling is disabled because the file holds raw bytes. With it on, two adjacent FF
        // bytes would count as one and shift the end of their record.
        QCOMPARE(checker.feed(file.data(), true), qint64(4292608));
        QCOMPARE(checker.patterns, quint32(268288));
        QCOMPARE(checker.failedCrcs + checker.searchErrors, quint32(0));

        // The number given to writeTestFile fixes the contents: 1234 twice must give identical
        // files, 1235 a different one.
        QBuffer same, other;
        same.open(QIODevice::WriteOnly);
        other.open(QIODevice::WriteOnly);
        writeTestFile(same, 1234);
        writeTestFile(other, 1235);
        QCOMPARE(same.data(), file.data());
        QVERIFY(other.data() != file.data());
    }

    // The counters follow different units: patterns and failed count whole records with a right or
    // wrong CRC, searchErrors counts single bytes outside a record, and total counts bytes after a
    // doubled FF has been reduced to one.
    void checker_data() {
        QTest::addColumn<QByteArrayList>("blocks");
        QTest::addColumn<bool>("nvtDisabled");
        QTest::addColumn<int>("patterns");
        QTest::addColumn<int>("failed");
        QTest::addColumn<int>("searchErrors");
        QTest::addColumn<int>("total");
        const QByteArray good = record(kData13);
        QByteArray bad = good;
        // Flipping one bit of the last CRC byte leaves the mark, the data and the length intact,
        // so the record is still collected in full and fails only in the CRC comparison.
        bad[15] = char(bad[15] ^ 1);
        QTest::newRow("record then a stray byte")
            << QByteArrayList{good + "x"} << false << 1 << 0 << 1 << 17;
        QTest::newRow("bad CRC") << QByteArrayList{bad} << false << 0 << 1 << 0 << 16;
        QTest::newRow("noise before the mark")
            << QByteArrayList{"abc" + good} << false << 1 << 0 << 3 << 19;
        QTest::newRow("split over blocks")
            << QByteArrayList{good.left(7), good.mid(7, 1), good.mid(8)} << false << 1 << 0 << 0
            << 16;
        // After the mark, further '#' bytes belong to the 13 data bytes. Restarting at each of
        // them would lose the record.
        QTest::newRow("# inside a record is data")
            << QByteArrayList{record("####AAAAAAAAA")} << false << 1 << 0 << 0 << 16;
        const QByteArray withFF = record(kData13WithFF);
        QTest::newRow("NVT: doubled FF counts once")
            << QByteArrayList{doubledFF(withFF)} << false << 1 << 0 << 0 << 16;
        // The first block is '#', 01 to 04 and the first FF; the second FF opens the next block.
        // The checker must remember the pending FF between feed calls, otherwise the pair would
        // count as two bytes and the total would be 17.
        QTest::newRow("NVT: doubled FF split between blocks")
            << QByteArrayList{doubledFF(withFF).left(6), doubledFF(withFF).mid(6)} << false << 1
            << 0 << 0 << 16;
        // The extra FF moves everything behind it by one. The record closes after 16 bytes with 0D
        // and the first CRC byte in the CRC places, which fails, and the last CRC byte is left
        // over as one search error: 16 + 1 = 17.
        QTest::newRow("NVT disabled: both FF are data")
            << QByteArrayList{doubledFF(withFF)} << true << 0 << 1 << 1 << 17;
        QTest::newRow("NVT disabled: single FF record")
            << QByteArrayList{withFF} << true << 1 << 0 << 0 << 16;
        // The lone FF must not swallow the '#' behind it, although NVT handling is on: one error,
        // then a full record, 1 + 16 = 17 bytes.
        QTest::newRow("FF while searching is a search error")
            << QByteArrayList{QByteArray("\xff") + good} << false << 1 << 0 << 1 << 17;
    }
    void checker() {
        QFETCH(QByteArrayList, blocks);
        QFETCH(bool, nvtDisabled);
        TestPatternChecker checker;
        checker.reset();
        // One checker takes all blocks of a row in order, so its state has to carry over from call
        // to call.
        for (const QByteArray& block : blocks)
            checker.feed(block, nvtDisabled);
        QTEST(int(checker.patterns), "patterns");
        QTEST(int(checker.failedCrcs), "failed");
        QTEST(int(checker.searchErrors), "searchErrors");
        QTEST(int(checker.totalBytes), "total");
    }

    void resetInsideARecordSearchesAgain() {
        const QByteArray good = record(kData13);
        TestPatternChecker checker;
        checker.reset();
        // Nine bytes are the mark and data 01 to 08, which leaves the checker in the middle of a
        // record.
        checker.feed(good.left(9), false);
        QCOMPARE(checker.state(), TestPatternChecker::Collecting);
        checker.reset();
        QCOMPARE(checker.state(), TestPatternChecker::Searching);
        // After the reset, the 7 bytes left of the first record (09 to 0D and the CRC) belong to
        // no record and count as search errors. The complete record behind them is then found
        // normally.
        checker.feed(good.mid(9) + good, false);
        QCOMPARE(checker.patterns, quint32(1));
        QCOMPARE(checker.searchErrors, quint32(7));
    }
};
WAYFOLD_TEST(TestPatternTest)

namespace {
// The reply a host makes to `request`: type 0, checksum fixed, optionally behind an IPv4
// header of `ipWords` 32-bit words.
QByteArray replyTo(const QByteArray& request, int ipWords) {
    QByteArray reply = request;
    reply[0] = 0;
    // The checksum field lies inside the summed bytes, so it must be 0 while the new sum is taken.
    // The request's own checksum no longer fits once the type has changed from 8 to 0.
    reply[2] = reply[3] = 0;
    const uint16_t sum = internetChecksum(reply);
    reply[2] = char(sum >> 8);
    reply[3] = char(sum & 0xFF);
    if (ipWords == 0)
        return reply;
    QByteArray ip(ipWords * 4, '\0');
    // The high half of the first byte is IP version 4, the low half the header length in words: 5
    // gives 0x45 for 20 bytes, 6 gives 0x46 for 24. Byte 9 is the protocol, 1 for ICMP; the other
    // header bytes stay 0.
    ip[0] = char(0x40 | ipWords);
    ip[9] = 1;
    return ip + reply;
}
} // namespace

// Checks the checksum, the request layout and the matching of replies on prepared bytes, and ends
// with a real ping to the local host.
class IcmpEchoTest : public QObject {
    Q_OBJECT
private slots:
    void checksumOfTheRfcExample() {
        // The words 0001, F203, F4F5 and F6F7 add up to 2DDF0. Folding the carry back in gives
        // DDF2, and its complement is 220D.
        QCOMPARE(internetChecksum(QByteArray::fromHex("0001f203f4f5f6f7")), uint16_t(0x220d));
        // With an odd length the last byte counts as the high half of a word, here F600: the sum
        // 2DCF9 folds to DCFB, and the complement is 2304.
        QCOMPARE(internetChecksum(QByteArray::fromHex("0001f203f4f5f6")), uint16_t(0x2304));
    }

    void request() {
        QCOMPARE(pingGreeting().size(), 52);
        const QByteArray r = buildEchoRequest(0x1234, 0xBEEF, pingGreeting());
        // 8 header bytes and the 52 of the greeting. The same 60 is the message length that
        // reply() expects.
        QCOMPARE(r.size(), 60);
        QCOMPARE(r.left(2), QByteArray::fromHex("0800"));
        // The identifier comes first, then the sequence, both high byte first.
        QCOMPARE(r.mid(4, 4), QByteArray::fromHex("1234BEEF"));
        QCOMPARE(r.mid(8), pingGreeting());
        QCOMPARE(internetChecksum(r), uint16_t(0)); // a message with its checksum sums to 0
    }

    // reply() asks for identifier 0x1234, sequence 7 and 60 bytes in each row, so a false row
    // departs from a good reply in one of these, in the type or in the packet's structure.
    void reply_data() {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<bool>("ipHeader");
        QTest::addColumn<bool>("isReply");
        const QByteArray request = buildEchoRequest(0x1234, 7, pingGreeting());
        QTest::newRow("raw reply") << replyTo(request, 5) << true << true;
        QTest::newRow("raw reply with IP options") << replyTo(request, 6) << true << true;
        QTest::newRow("datagram reply") << replyTo(request, 0) << false << true;
        // On loopback a raw socket can also receive the request itself. Its type is still 8, so
        // taking it for an answer would report a host that never replied.
        QTest::newRow("own request seen on loopback")
            << QByteArray(20, '\0').replace(0, 1, "\x45") + request << true << false;
        QTest::newRow("other sequence")
            << replyTo(buildEchoRequest(0x1234, 8, pingGreeting()), 5) << true << false;
        QTest::newRow("other identifier")
            << replyTo(buildEchoRequest(0x4321, 7, pingGreeting()), 5) << true << false;
        QTest::newRow("other length")
            << replyTo(buildEchoRequest(0x1234, 7, "short"), 5) << true << false;
        // 4F claims 15 words, or 60 bytes, but only 40 bytes are left, so the ICMP message would
        // start beyond the end of the packet.
        QTest::newRow("header claims more than the packet")
            << replyTo(request, 5).replace(0, 1, "\x4f").left(40) << true << false;
        // The length 3 is given explicitly because the literal holds zero bytes, at which a plain
        // conversion would stop.
        QTest::newRow("shorter than an IP header") << QByteArray("\x45\0\0", 3) << true << false;
        // 44 claims 4 words, or 16 bytes, less than the 20 bytes of the smallest IPv4 header.
        QTest::newRow("IP header length below 20")
            << replyTo(request, 5).replace(0, 1, "\x44") << true << false;
        QTest::newRow("empty") << QByteArray() << false << false;
        // Six of the eight header bytes: the identifier is there, but the sequence is cut off.
        QTest::newRow("ICMP header cut") << replyTo(request, 0).left(6) << false << false;
    }
    void reply() {
        QFETCH(QByteArray, packet);
        QFETCH(bool, ipHeader);
        QFETCH(bool, isReply);
        QCOMPARE(isEchoReplyTo(packet, ipHeader, 0x1234, 7, 60), isReply);
    }

    void pingLoopback() {
        // Opening a socket first separates a machine without the needed rights, which skips the
        // test, from a ping that really fails.
        if (!platform::IcmpSocket::open(kPingTimeToLive))
            QSKIP("this machine allows neither ping sockets nor raw sockets");
        CPing ping;
        QVERIFY(ping.run(0x7F000001));
        CPing next;
        // Each new CPing needs its own sequence, since that is what tells a late reply to an
        // earlier ping from the current one.
        QVERIFY(next.sequence() != ping.sequence());
    }
};
WAYFOLD_TEST(IcmpEchoTest)

class IoPinsTest : public QObject {
    Q_OBJECT
private slots:
    void frames_data() {
        QTest::addColumn<int>("pin");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("inverse");
        QTest::addColumn<QByteArray>("frame");
        // The frame is a Telnet subnegotiation: FF FA, the option 2C, the command 32, one value,
        // FF F0. The value has the level in its high half and the pin in its low half, so 23 is
        // level 2 for pin 3. Unchecking the box or setting inverse swaps level 2 and 1; doing both
        // gives 2 again.
        QTest::newRow("D3 checked") << 3 << true << false << QByteArray::fromHex("FFFA2C3223FFF0");
        QTest::newRow("D3 unchecked")
            << 3 << false << false << QByteArray::fromHex("FFFA2C3213FFF0");
        QTest::newRow("D3 checked, inverse")
            << 3 << true << true << QByteArray::fromHex("FFFA2C3213FFF0");
        QTest::newRow("D0 checked") << 0 << true << false << QByteArray::fromHex("FFFA2C3220FFF0");
        QTest::newRow("D7 unchecked, inverse")
            << 7 << false << true << QByteArray::fromHex("FFFA2C3227FFF0");
    }
    void frames() {
        QFETCH(int, pin);
        QFETCH(bool, checked);
        QFETCH(bool, inverse);
        QFETCH(QByteArray, frame);
        QCOMPARE(ioFrameBytes(kPinCommand, writePinValue(pin, checked, inverse)), frame);
    }

    void writeTogether() {
        PinStates boxes{};
        boxes[0] = boxes[7] = true;
        // Without inverse a checked box clears its bit, so boxes 0 and 7 give 0111 1110, or 7E.
        // With inverse the checked boxes are the set bits, 81.
        QCOMPARE(writeTogetherValue(boxes, false), uint8_t(0x7E));
        QCOMPARE(writeTogetherValue(boxes, true), uint8_t(0x81));
        QCOMPARE(ioFrameBytes(kWriteAllCommand, 0x7E), QByteArray::fromHex("FFFA2C337EFFF0"));
        // The first frame uses the single-pin command with value 0, which has neither level 1 nor
        // 2 in its high half.
        QCOMPARE(initialIoFrame(), QByteArray::fromHex("FFFA2C3200FFF0"));
        // FF F1 is Telnet's "no operation", which keeps traffic flowing without touching a pin.
        QCOMPARE(keepAliveBytes(), QByteArray::fromHex("FFF1"));
    }

    void replies_data() {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<int>("kind"); // -1 none, 0 inputs, 1 outputs
        QTest::addColumn<int>("value");
        // The command byte decides the kind: 96 and 34 (150 and 52) carry inputs, 97 (151) carries
        // outputs. The byte behind it is the value.
        QTest::newRow("inputs 150") << QByteArray::fromHex("FFFA2C96A5FFF0") << 0 << 0xA5;
        QTest::newRow("inputs 52") << QByteArray::fromHex("FFFA2C34A5FFF0") << 0 << 0xA5;
        QTest::newRow("outputs 151") << QByteArray::fromHex("FFFA2C9701FFF0") << 1 << 0x01;
        // Frames with the program's own commands 32 and 33 have the same shape as a reply and must
        // not be read as one.
        QTest::newRow("own pin command") << QByteArray::fromHex("FFFA2C3223FFF0") << -1 << 0;
        QTest::newRow("own write-all") << QByteArray::fromHex("FFFA2C337EFFF0") << -1 << 0;
        QTest::newRow("other option") << QByteArray::fromHex("FFFA1896A5FFF0") << -1 << 0;
        QTest::newRow("no SE") << QByteArray::fromHex("FFFA2C96A5FFF1") << -1 << 0;
        QTest::newRow("short") << QByteArray::fromHex("FFFA2C96A5FF") << -1 << 0;
        QTest::newRow("negotiation") << QByteArray::fromHex("FFFB01") << -1 << 0;
    }
    void replies() {
        QFETCH(QByteArray, command);
        QFETCH(int, kind);
        QFETCH(int, value);
        const auto reply = parseIoReply(command);
        QCOMPARE(reply ? int(reply->kind) : -1, kind);
        // The value column means nothing in rows of kind -1, so it is compared only when a reply
        // was parsed.
        if (reply)
            QCOMPARE(int(reply->value), value);
    }

    void ledsAndBoxes() {
        const auto bits = [](const PinStates& s) {
            QString out;
            for (bool b : s)
                out += b ? '1' : '0';
            return out;
        };
        // D0 first.
        QCOMPARE(bits(litLeds(0x01, false)), QString("01111111"));
        QCOMPARE(bits(litLeds(0x01, true)), QString("10000000"));
        QCOMPARE(bits(pinBoxStates(0x01, false)), QString("01111111"));
        QCOMPARE(bits(pinBoxStates(0x01, true)), QString("10000000"));
        // A box set from a reply to all-low outputs drives its pin low when clicked again
        // into the same state.
        for (int pin = 0; pin < 8; ++pin)
            for (bool inverse : {false, true}) {
                // With all outputs 0, the boxes are checked without inverse and unchecked with it.
                // Both combinations must lead writePinValue to the low level, so reading and
                // writing share one meaning of a box.
                const bool checked = pinBoxStates(0x00, inverse)[pin];
                QCOMPARE(writePinValue(pin, checked, inverse) & 0xF0, int(kPinLow));
            }
    }
};
WAYFOLD_TEST(IoPinsTest)

class ServerRulesTest : public QObject {
    Q_OBJECT
private slots:
    // Each client may be taken off the count once, whichever of error, disconnect or closing comes
    // first. Later events for the same id, or for an unknown one, must leave the count alone and
    // not push it below 0. A new connect makes an id countable again.
    void counter_data() {
        QTest::addColumn<QString>(
            "events"); // c<id> connect, e<id> error, d<id> disconnect, x close all
        QTest::addColumn<QString>("counts"); // count after each event
        QTest::newRow("connect, disconnect") << "c1 d1"
                                             << "1 0";
        QTest::newRow("two clients") << "c1 c2 d2 d1"
                                     << "1 2 1 0";
        QTest::newRow("error counts off once") << "c1 e1 d1"
                                               << "1 0 0";
        QTest::newRow("two errors") << "c1 e1 e1"
                                    << "1 0 0";
        QTest::newRow("late disconnect after close") << "c1 c2 x d1 d2"
                                                     << "1 2 0 0 0";
        QTest::newRow("unknown client") << "d9 e9"
                                        << "0 0";
        QTest::newRow("reused id after disconnect") << "c1 d1 c1 d1"
                                                    << "1 0 1 0";
    }
    void counter() {
        QFETCH(QString, events);
        QFETCH(QString, counts);
        ClientCounter c;
        QStringList seen;
        for (const QString& e : events.split(' ')) {
            // For "x" the rest is empty and the id becomes 0, which closeAll does not use.
            const quintptr id = e.mid(1).toUInt();
            switch (e[0].toLatin1()) {
            case 'c':
                c.connected(id);
                break;
            case 'e':
                c.countOff(id);
                break;
            case 'd':
                c.disconnected(id);
                break;
            case 'x':
                c.closeAll();
                break;
            }
            seen << QString::number(c.count());
        }
        QCOMPARE(seen.join(' '), counts);
    }

    void challenge() {
        const AuthKey key{{0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210}};
        const Challenge a = issueChallenge(key);
        const Challenge b = issueChallenge(key);
        QCOMPARE(a.text.size(), 12);
        QVERIFY(a.text != b.text); // within the same second
        // The 12 characters decode to 9 bytes. The ninth balances the others so that all nine add
        // up to 0 modulo 256, and the first eight stay below 255.
        const QByteArray bytes = DecodeAuthCode(a.text);
        uint8_t sum = 0;
        for (int i = 0; i < 9; ++i) {
            sum = uint8_t(sum + uint8_t(bytes[i]));
            if (i < 8)
                QVERIFY(uint8_t(bytes[i]) <= 254);
        }
        QCOMPARE(sum, uint8_t(0));
        // If answerAuthCode fails, valueOr gives an empty answer, so the comparison also fails
        // unless the expected answer is empty too.
        QCOMPARE(a.expectedAnswer, answerAuthCode(QByteArrayView(a.text), key).valueOr({}));
    }

    void answer_data() {
        QTest::addColumn<QByteArrayList>("reads");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QByteArray>("answerBytes");
        QTest::addColumn<QByteArray>("data");
        const QByteArray right = "RIGHTANSWER1";
        QTest::newRow("right, one read")
            << QByteArrayList{right} << int(ChallengeAnswer::Verdict::Authorized) << right
            << QByteArray();
        QTest::newRow("right, split over two reads")
            << QByteArrayList{right.left(5), right.mid(5)}
            << int(ChallengeAnswer::Verdict::Authorized) << right << QByteArray();
        // The second read holds the end of the answer and the first data. The gate must cut at
        // byte 12, pass "hello" on as data and then let later reads through whole.
        QTest::newRow("right, data behind it")
            << QByteArrayList{right.left(3), right.mid(3) + "hello", "more"}
            << int(ChallengeAnswer::Verdict::Authorized) << right << QByteArray("hellomore");
        // After a refusal the bytes behind the answer are dropped: "tail" appears neither as
        // answer nor as data.
        QTest::newRow("wrong") << QByteArrayList{"WRONGANSWER1tail"}
                               << int(ChallengeAnswer::Verdict::Refused)
                               << QByteArray("WRONGANSWER1") << QByteArray();
        // Answer bytes are handed out as they arrive, even while the verdict is still pending
        // after 8 of 12.
        QTest::newRow("not yet 12")
            << QByteArrayList{"RIGHT", "ANS"} << int(ChallengeAnswer::Verdict::Pending)
            << QByteArray("RIGHTANS") << QByteArray();
    }
    void answer() {
        QFETCH(QByteArrayList, reads);
        ChallengeAnswer gate("RIGHTANSWER1");
        QByteArray answerBytes, data;
        for (const QByteArray& read : reads) {
            const auto outcome = gate.feed(read);
            answerBytes += outcome.answerPart;
            data += outcome.data;
        }
        QTEST(int(gate.verdict()), "verdict");
        QTEST(answerBytes, "answerBytes");
        QTEST(data, "data");
    }

    void statusLines() {
        const QTime t(14, 5, 9);
        const QString time = longTimeText(t);
        // Only minutes and seconds are checked, so the hour may be written in a 12-hour or 24-hour
        // form.
        QVERIFY(time.contains("05") && time.contains("09"));
        QVERIFY(!time.contains("UTC"));
        QCOMPARE(serverStatusLine(t, "127.0.0.1", ServerEvent::ClientConnected),
                 time + ":  127.0.0.1 Client connected");
        QCOMPARE(serverStatusLine(t, "10.0.0.2", ServerEvent::ClientClosedConnection),
                 time + ":  10.0.0.2 Client closed connection");
        QCOMPARE(serverStatusLine(t, "10.0.0.2", ServerEvent::ClientError),
                 time + ":  10.0.0.2 Client error");
        // The closing line concerns all clients, so the address passed in must not appear in it.
        QCOMPARE(serverStatusLine(t, "ignored", ServerEvent::AllClosed),
                 time + ":  All connections closed");
        QCOMPARE(serverStatusColor(ServerEvent::ClientError), TColor(0x0000FF));
        QCOMPARE(serverStatusColor(ServerEvent::ClientConnected), TColor(0x008000));
        QCOMPARE(serverStatusColor(ServerEvent::AllClosed), TColor(0x008000));
    }

    // The caret counts QString characters, and the byte shown belongs to the character just before
    // it, in Windows-1252: the euro sign is 80, not its three UTF-8 bytes. A paragraph separator
    // counts as carriage return, 0D. Hex is padded to two digits, decimal is not.
    void decoder_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("hex"); // empty: nothing shown
        QTest::addColumn<QString>("decimal");
        QTest::newRow("e acute") << QString::fromUtf8("ab\xc3\xa9") << 3 << "E9"
                                 << "233";
        QTest::newRow("middle") << "abc" << 1 << "61"
                                << "97";
        QTest::newRow("euro sign") << QString::fromUtf8("\xe2\x82\xac") << 1 << "80"
                                   << "128";
        QTest::newRow("control character") << QString(QChar(1)) << 1 << "01"
                                           << "1";
        QTest::newRow("paragraph end") << QString("a") + QChar::ParagraphSeparator << 2 << "0D"
                                       << "13";
        QTest::newRow("caret at start") << "abc" << 0 << ""
                                        << "";
        QTest::newRow("caret past the end") << "abc" << 4 << ""
                                            << "";
    }
    void decoder() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, hex);
        QFETCH(QString, decimal);
        const auto byte = byteBeforeCaret(text, caret);
        // An empty hex column stands for no byte at all, which is required both at caret 0 and
        // beyond the end of the text.
        QCOMPARE(byte.has_value(), !hex.isEmpty());
        if (byte) {
            QCOMPARE(decoderHex(*byte), hex);
            QCOMPARE(decoderDecimal(*byte), decimal);
        }
    }
};
WAYFOLD_TEST(ServerRulesTest)

#include "tst_link_codecs.moc"
