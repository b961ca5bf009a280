/*
 * Checks the discovery codec byte by byte, without any network traffic. Most cases build a device
 * reply with makeReply(), decode it into an nvudps_module through recordOf() and compare its
 * fields. The setup cases go the other way: they copy the decoded record, edit the copy and encode
 * both into a packet, so the packet can be checked against the block it came from. The rest cover
 * the search text, the proxy header, the cipher and MAC, and the HTTP texts that read and set a
 * name. Slots ending in _data supply the rows for the slot of the same name without that ending.
 */
#include "tests/support/wayfold_test.h"

#include "sim_device.h"
#include "testterm/discovery/tea.h"
#include "testterm/discovery/udps_codec.h"

#include <cstring>

namespace {

// A second key, for showing that a MAC made with one key fails under another. The fifth word is
// the TEA delta, which travels with the key.
const nvudps_tea_key kOtherKey = {1, 2, 3, 4, UDPS_TEA_DELTA};

// Signs the block with the default key and decodes it. The record starts zeroed, so a field the
// decoder leaves alone reads as zero. Callers that go on to build a setup packet pass rawMac to
// keep the address bytes; otherwise they land in a local array and are dropped.
nvudps_module recordOf(const DeviceBlock& block, uint8_t rawMac[6] = nullptr) {
    const Bytes reply = makeReply(block, udps_default_key);
    nvudps_module record{};
    uint8_t mac[6];
    udps_reply_to_record(reply.data(), reply.size(), record, rawMac ? rawMac : mac);
    return record;
}

QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace

class DiscoveryCodecTest : public QObject {
    Q_OBJECT
private slots:
    void searchRequestIsTheFixedText() {
        uint8_t request[48];
        udps_search_request(request);
        const QByteArray text = bytes(request, 48);
        QCOMPARE(text.left(6), QByteArray(6, '\xFF'));
        // The fixed part covers bytes 6 to 34. In the layout of makeReply() the runs of I, M, F
        // and W fall on the IP address, mask, filter and filter mask. The remaining 13 bytes only
        // have to be printable and not blank.
        QCOMPARE(text.mid(6, 29), QByteArray("IIIIMMMMFFFFWWWWUC12345678(c)"));
        QVERIFY(!text.contains('\0'));
        for (char c : text.mid(35))
            QVERIFY(c > 0x20 && c < 0x7F);
    }

    void proxyHeaderCarriesKindClientAndCrc() {
        const uint8_t check[] = "123456789";
        QCOMPARE(udps_crc16(0, check, 9), uint16_t(0x31C3)); // CRC-16/XMODEM check value

        uint8_t request[48], header[19];
        udps_search_request(request);
        // The header is 19 bytes: one for the kind, 16 for the client name padded with zeros, and
        // two for the CRC of the payload alone, low byte first.
        udps_proxy_header(UDPS_PROXY_SEARCH, "Kestrum", request, 48, header);
        QCOMPARE(header[0], uint8_t(1));
        QCOMPARE(bytes(header + 1, 16), QByteArray("Kestrum").leftJustified(16, '\0'));
        const uint16_t crc = udps_crc16(0, request, 48);
        QCOMPARE(header[17], uint8_t(crc & 0xFF));
        QCOMPARE(header[18], uint8_t(crc >> 8));

        // Only 15 characters of a longer name are kept, so the sixteenth byte stays zero.
        udps_proxy_header(UDPS_PROXY_SETUP, "A client name longer than fifteen", request, 48,
                          header);
        QCOMPARE(header[0], uint8_t(2));
        QCOMPARE(bytes(header + 1, 16), QByteArray("A client name l").leftJustified(16, '\0'));
    }

    void teaAndMacOfKnownData() {
        // The published TEA vector: zero key, zero block.
        const nvudps_tea_key zero = {0, 0, 0, 0, UDPS_TEA_DELTA};
        uint32_t y = 0, z = 0;
        udps_tea_encipher(y, z, zero);
        QCOMPARE(y, 0x41EA3A0Au);
        QCOMPARE(z, 0x94BAA940u);

        // Over 40 zero bytes the CBC chain is TEA applied five times to the zero block.
        uint8_t block[48] = {};
        udps_cbc_mac(block, zero, block + 40);
        uint32_t cy = 0, cz = 0;
        const uint32_t k[4] = {};
        // The 40 bytes form five groups of 8. XOR with a zero group leaves the chain value as it
        // was, so each step enciphers the previous result.
        for (int i = 0; i < 5; ++i)
            tea::encipher(cy, cz, k, UDPS_TEA_DELTA);
        // The MAC is stored as two big-endian words, y before z.
        QCOMPARE(tea::readBE32(block + 40), cy);
        QCOMPARE(tea::readBE32(block + 44), cz);
        QVERIFY(udps_mac_valid(block, zero));
        QVERIFY(!udps_mac_valid(block, kOtherKey));
        block[39] ^= 1; // the last group counts
        QVERIFY(!udps_mac_valid(block, zero));
    }

    // Byte 22 holds minor and patch in its high and low four bits; byte 23 holds the type in its
    // upper five bits and major in its lower three. So 0x2A with 0x13 gives minor 2, patch 10,
    // type 2 and major 3, shown as 3.2.10, and 0xD7 is type 26 with major 7.
    void firmwareAndType_data() {
        QTest::addColumn<int>("byte22");
        QTest::addColumn<int>("byte23");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typeName");
        QTest::newRow("type 2") << 0x2A << 0x13 << "3.2.10" << 2 << udps_type_name(2);
        QTest::newRow("unspecified") << 0x00 << 0x00 << "0.0.0" << 0 << "Unspecified device";
        QTest::newRow("development") << 0x10 << 0x08 << "0.1.0" << 1 << "Development version";
        QTest::newRow("type 26") << 0xFF << 0xD7 << "7.15.15" << 26 << udps_type_name(26);
        QTest::newRow("type 27") << 0x01 << 0xD9 << "1.0.1" << 27 << "Reserved for future devices";
        QTest::newRow("type 31") << 0x00 << 0xF8 << "0.0.0" << 31 << "Reserved for future devices";
    }
    void firmwareAndType() {
        QFETCH(int, byte22);
        QFETCH(int, byte23);
        DeviceBlock block;
        block.fw = uint8_t(byte22);
        block.typeAndMajor = uint8_t(byte23);
        const nvudps_module r = recordOf(block);
        QTEST(QString(r.firmware), "firmware");
        QTEST(int(r.type), "type");
        QTEST(QString(r.type_name), "typeName");
        QCOMPARE(r.raw_fw, uint8_t(byte22));
        QCOMPARE(r.raw_type, uint8_t(byte23));
    }

    void recordTakesTheBlockFields() {
        DeviceBlock block;
        // A last byte of 0xAB shows that the address is written in upper-case hexadecimal.
        block.mac[5] = 0xAB;
        block.ip[0] = 192, block.ip[1] = 168, block.ip[2] = 1, block.ip[3] = 200;
        block.filter[0] = 10;
        block.filterMask[0] = 255;
        block.flags = 0xFF;
        block.port = 0xABCD;
        uint8_t rawMac[6];
        const nvudps_module r = recordOf(block, rawMac);
        QCOMPARE(QString(r.mac), "00:20:4A:10:20:AB");
        QCOMPARE(bytes(rawMac, 6), bytes(block.mac, 6));
        QCOMPARE(QString(r.ip), "192.168.1.200");
        QCOMPARE(QString(r.mask), "255.0.0.0");
        QCOMPARE(QString(r.ip_filter), "10.0.0.0");
        QCOMPARE(QString(r.ip_filter_mask), "255.0.0.0");
        QCOMPARE(QString(r.gateway), "127.0.0.254");
        QCOMPARE(int(r.port), 0xABCD);
        QCOMPARE(r.raw_flags, uint8_t(0xFF));
        QCOMPARE(r.raw_29, uint8_t(0x5C));
        QCOMPARE(bytes(r.raw_kept, 8), bytes(block.kept, 8));
        // All flag bits are set in the block, so each of the six decoded flags must be exactly 1,
        // not the value of its masked bit.
        for (uint8_t f : {r.tea_enable, r.nvt_enable, r.setup_enable, r.dhcp_supported,
                          r.dhcp_enable, r.restore_defaults})
            QCOMPARE(f, uint8_t(1));
        // The block has no options, and the name comes from those.
        QCOMPARE(QString(r.name), QString());
    }

    // For these types the capabilities follow from the type number alone, as the blocks carry no
    // options. The legacy column stands for three fields that change together.
    void capabilitiesByType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("web");
        QTest::addColumn<bool>("restore");
        QTest::addColumn<bool>("legacy"); // nvt, tea and filter editable
        QTest::addColumn<bool>("named");
        QTest::newRow("0") << 0 << false << false << true << false;
        QTest::newRow("1") << 1 << false << false << false << false;
        QTest::newRow("2") << 2 << true << true << false << true;
        QTest::newRow("5") << 5 << true << false << false << false;
        QTest::newRow("7") << 7 << false << false << true << false;
        QTest::newRow("8") << 8 << true << false << false << false;
        QTest::newRow("13") << 13 << true << true << false << true;
        QTest::newRow("19") << 19 << false << false << true << false;
        QTest::newRow("20") << 20 << true << true << false << false;
        QTest::newRow("21") << 21 << true << false << false << true;
        QTest::newRow("26") << 26 << true << true << false << true;
        QTest::newRow("27") << 27 << false << false << false << false;
    }
    void capabilitiesByType() {
        QFETCH(int, type);
        QFETCH(bool, web);
        DeviceBlock block;
        // The shift puts the type into the upper five bits and leaves major at 0; type 27 becomes
        // 0xD8.
        block.typeAndMajor = uint8_t(type << 3);
        const nvudps_module r = recordOf(block);
        QCOMPARE(bool(r.web_server), web);
        // A type with a web server reports the block's own port, here 10001, as its web port; the
        // others report 0.
        QCOMPARE(int(r.web_port), web ? int(block.port) : 0);
        QTEST(bool(r.restore_supported), "restore");
        QTEST(bool(r.nvt_editable), "legacy");
        QTEST(bool(r.tea_editable), "legacy");
        QTEST(bool(r.filter_editable), "legacy");
        QTEST(bool(r.name_editable), "named");
        QTEST(udps_name_capable(type), "named");
        QCOMPARE(r.setup_editable, uint8_t(1));
        QCOMPARE(int(r.setup_port), 99);
        QCOMPARE(int(r.option7), 0);
        QCOMPARE(r.use_setup_key, uint8_t(0));
    }

    // Options are a tag byte, a length byte and that many value bytes, and tag 0xFF ends them. Tag
    // 1 carries the flags, 2 the name, 3 the type name, 4 the type, 5 the web port, 6 the setup
    // port and 7 the option7 value.
    void typeOptions_data() {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("webPort");
        QTest::addColumn<int>("setupPort");
        QTest::addColumn<int>("option7");
        QTest::addColumn<int>("flags"); // bits 0-6 as option 1, bit 7 name_editable
        const QString reserved = "Reserved for future devices";
        // The web server flag alone does not give a web port, which stays 0 until option 5
        // supplies one.
        QTest::newRow("web server only") << QByteArray("\x01\x01\x02\xFF", 4) << QByteArray()
                                         << reserved << 31 << 0 << 0 << 0 << 0x02;
        QTest::newRow("every flag") << QByteArray("\x01\x01\x7F\xFF", 4) << QByteArray() << reserved
                                    << 31 << 0 << 0 << 0 << 0x7F;
        QTest::newRow("none") << QByteArray() << QByteArray() << reserved << 31 << 0 << 0 << 0 << 0;
        // Numbers may be one or two bytes long, high byte first: 0x1F 0x90 is 8080 and 0x01 0x02
        // is 258.
        QTest::newRow("numbers") << QByteArray("\x04\x01\x0C\x05\x02\x1F\x90\x06\x01\x63"
                                               "\x07\x02\x01\x02\xFF",
                                               15)
                                 << QByteArray() << reserved << 12 << 8080 << 99 << 258 << 0;
        // A number of three bytes reads as 0, replacing the 31 from the block, rather than being
        // cut to some of its bytes.
        QTest::newRow("type of three bytes") << QByteArray("\x04\x03\x01\x02\x03\xFF", 6)
                                             << QByteArray() << reserved << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("name and type name")
            << QByteArray("\x02\x03Lab\x03\x05Model\xFF", 14) << QByteArray("Lab") << "Model" << 31
            << 0 << 0 << 0 << 0x80;
        // The literal is split because "\x01A" would be read as a single hexadecimal escape. There
        // is no end tag here: the end of the data also ends the walk.
        QTest::newRow("last repeat wins")
            << QByteArray("\x02\x01"
                          "A\x02\x01"
                          "B",
                          6)
            << QByteArray("B") << reserved << 31 << 0 << 0 << 0 << 0x80;
        // The length byte 0x96 announces 150 characters, of which 99 are kept.
        QTest::newRow("long name cut")
            << QByteArray("\x02\x96", 2) + QByteArray(150, 'n') << QByteArray(99, 'n') << reserved
            << 31 << 0 << 0 << 0 << 0x80;
        // The last option claims 10 bytes but only 5 follow. It is dropped, while the name and
        // port 80 read before it stay.
        QTest::newRow("overrun ends the walk")
            << QByteArray("\x02\x02OK\x05\x02\x00\x50\x03\x0Ashort", 15) << QByteArray("OK")
            << reserved << 31 << 80 << 0 << 0 << 0x80;
        // The length byte lets the walk step over tag 9 and still read the setup port, 0x17 or 23.
        QTest::newRow("unknown tag skipped") << QByteArray("\x09\x02zz\x06\x01\x17", 7)
                                             << QByteArray() << reserved << 31 << 0 << 23 << 0 << 0;
        // The data ends right after tag 7, so that option is ignored and web port 80 is kept.
        QTest::newRow("missing length byte") << QByteArray("\x05\x01\x50\x07", 4) << QByteArray()
                                             << reserved << 31 << 80 << 0 << 0 << 0;
    }
    void typeOptions() {
        QFETCH(QByteArray, options);
        DeviceBlock block;
        // 0xF8 is type 31 with major 0, the type whose capabilities come from its options.
        block.typeAndMajor = 0xF8;
        block.options.assign(options.begin(), options.end());
        const nvudps_module r = recordOf(block);
        QTEST(QByteArray(r.name), "name");
        QTEST(QString(r.type_name), "typeName");
        QTEST(int(r.type), "type");
        QTEST(int(r.web_port), "webPort");
        QTEST(int(r.setup_port), "setupPort");
        QTEST(int(r.option7), "option7");
        // Packs the fields in the bit order of option 1, so a row can state its flag byte
        // directly: 0x7F sets the lower seven. Bit 7 is not part of that option; it is set in the
        // rows that carry a name.
        const int flags = r.use_setup_key | r.web_server << 1 | r.restore_supported << 2 |
                          r.nvt_editable << 3 | r.tea_editable << 4 | r.setup_editable << 5 |
                          r.filter_editable << 6 | r.name_editable << 7;
        QTEST(flags, "flags");
        QCOMPARE(r.raw_type, uint8_t(0xF8)); // option 4 leaves the raw type alone
    }

    // The table record holds what the device reported and the setup record what it should become.
    // The packet takes the edited addresses and port from setup, while the bytes with no editable
    // field must come through unchanged.
    void setupPacketFromRecords() {
        DeviceBlock block;
        block.flags = 0xC8; // DHCP supported and the two kept bits
        uint8_t rawMac[6];
        nvudps_module table = recordOf(block, rawMac);
        nvudps_module setup = table;
        std::strcpy(setup.ip, "10.0.0.9");
        std::strcpy(setup.mask, "255.255.255.0");
        // Text that is not an address, such as this, is sent as four 0xFF bytes.
        std::strcpy(setup.ip_filter, "abc");
        std::strcpy(setup.ip_filter_mask, "");
        std::strcpy(setup.gateway, "10.0.0.1");
        setup.port = 4001;
        std::memset(setup.mac, 0, sizeof setup.mac); // the table's raw MAC bytes are used
        uint8_t packet[UDPS_MAX_SETUP_SIZE];
        QCOMPARE(udps_build_setup(setup, table, rawMac, udps_default_key, packet), size_t(48));
        QCOMPARE(bytes(packet, 6), bytes(block.mac, 6));
        QCOMPARE(bytes(packet + 6, 4), QByteArray("\x0A\x00\x00\x09", 4));
        QCOMPARE(bytes(packet + 10, 4), QByteArray("\xFF\xFF\xFF\x00", 4));
        QCOMPARE(bytes(packet + 14, 4), QByteArray(4, '\xFF'));
        QCOMPARE(bytes(packet + 18, 4), QByteArray(4, '\xFF'));
        QCOMPARE(bytes(packet + 24, 4), QByteArray("\x0A\x00\x00\x01", 4));
        QCOMPARE(packet[22], block.fw);
        QCOMPARE(packet[23], block.typeAndMajor);
        QCOMPARE(packet[29], block.byte29);
        // Port 4001 is 0x0FA1, sent high byte first.
        QCOMPARE(bytes(packet + 30, 2), QByteArray("\x0F\xA1", 2));
        QCOMPARE(bytes(packet + 32, 8), bytes(block.kept, 8));
        QVERIFY(udps_mac_valid(packet, udps_default_key));

        // With use_setup_key set in the table, the key passed in signs the packet, and the default
        // key no longer verifies it.
        table.use_setup_key = 1;
        udps_build_setup(setup, table, rawMac, kOtherKey, packet);
        QVERIFY(udps_mac_valid(packet, kOtherKey));
        QVERIFY(!udps_mac_valid(packet, udps_default_key));
    }

    // The sent byte is the received one masked with 0xC8 plus the wanted one masked with 0x37:
    // bits 3, 6 and 7 belong to the device and the rest to the user. For 0x87 and 0x20 that is
    // 0x80 plus 0x20, or 0xA0.
    void setupFlagMerge_data() {
        QTest::addColumn<int>("received");
        QTest::addColumn<int>("wanted"); // tea, nvt, setup, -, dhcp, restore as flag bits
        QTest::addColumn<int>("sent");
        QTest::newRow("all off") << 0xFF << 0x00 << 0xC8;
        QTest::newRow("all on") << 0x00 << 0x3F << 0x37;
        QTest::newRow("tea and dhcp") << 0x48 << 0x11 << 0x59;
        QTest::newRow("restore request") << 0x87 << 0x20 << 0xA0;
    }
    void setupFlagMerge() {
        QFETCH(int, received);
        QFETCH(int, wanted);
        DeviceBlock block;
        block.flags = uint8_t(received);
        uint8_t rawMac[6];
        nvudps_module table = recordOf(block, rawMac);
        nvudps_module setup = table;
        setup.tea_enable = wanted & 1;
        setup.nvt_enable = (wanted >> 1) & 1;
        setup.setup_enable = (wanted >> 2) & 1;
        // Set from the row to show that it has no effect: in the row wanting 0x3F, bit 3 is still
        // missing from the sent 0x37.
        setup.dhcp_supported = (wanted >> 3) & 1;
        setup.dhcp_enable = (wanted >> 4) & 1;
        setup.restore_defaults = (wanted >> 5) & 1;
        uint8_t packet[UDPS_MAX_SETUP_SIZE];
        udps_build_setup(setup, table, rawMac, udps_default_key, packet);
        QTEST(int(packet[28]), "sent");
        // Building the packet also stores the sent flags in the table record, so a later setup
        // from the same table starts from them.
        QTEST(int(table.raw_flags), "sent");
    }

    void setupOfTypeThirtyOneCarriesTheName_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("name") << QByteArray("Dev");
        QTest::newRow("longest") << QByteArray(99, 'x');
    }
    void setupOfTypeThirtyOneCarriesTheName() {
        QFETCH(QByteArray, name);
        DeviceBlock block;
        // 0xF9 is type 31 with major 1. This raw byte, not the type 12 from the option, decides
        // that the packet carries a name.
        block.typeAndMajor = 0xF9;
        block.options = {4, 1, 12, 255}; // the option's type does not change the packet
        uint8_t rawMac[6];
        nvudps_module table = recordOf(block, rawMac);
        nvudps_module setup = table;
        // No terminator is copied. The record began zeroed and its options hold no name, so a zero
        // follows the copied bytes.
        std::memcpy(setup.name, name.constData(), size_t(name.size()));
        uint8_t packet[UDPS_MAX_SETUP_SIZE];
        const size_t length = udps_build_setup(setup, table, rawMac, udps_default_key, packet);
        // The 48-byte block is followed by tag 2, a length byte, the name and the end tag 255. An
        // empty name still sends the option, making 51 bytes, and the longest makes 150.
        QCOMPARE(length, size_t(51 + name.size()));
        QCOMPARE(packet[23], uint8_t(0xF9));
        QCOMPARE(packet[48], uint8_t(2));
        QCOMPARE(int(packet[49]), int(name.size()));
        QCOMPARE(bytes(packet + 50, size_t(name.size())), name);
        QCOMPARE(packet[length - 1], uint8_t(255));
    }

    void httpTexts() {
        QCOMPARE(QByteArray(udps_name_get), QByteArray("GET /values.xml HTTP/1.0\r\n\r\n"));
        QCOMPARE(std::strlen(udps_name_get), size_t(28));
        // The body is 88 bytes around the name, so "Lab" gives a Content-Length of 91.
        QCOMPARE(QByteArray::fromStdString(udps_name_post("Lab")),
                 QByteArray("POST /setup.xml HTTP 1.0\r\nContent-Type: text/xml\r\n"
                            "Content-Length: 91\r\n\r\n"
                            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n<Network>\n"
                            "<Name>Lab</Name>\n</Network>\n</Root>"));
        // UTF-8 names count in bytes.
        const std::string post = udps_name_post("Lab\xC3\xA9");
        QVERIFY(post.find("Content-Length: 93\r\n") != std::string::npos);
    }

    // The name is the text between the first opening tag and the closing tag after it, so a lone
    // tag or a reversed pair counts as not found. An empty name is still found.
    void nameFromXml_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("with headers")
            << QByteArray("HTTP/1.0 200 OK\r\n\r\n<Root><DeviceName>Bench \xC3\xA9</DeviceName>")
            << true << QByteArray("Bench \xC3\xA9");
        QTest::newRow("empty name")
            << QByteArray("<DeviceName></DeviceName>") << true << QByteArray();
        QTest::newRow("first tags count")
            << QByteArray("<DeviceName>a</DeviceName><DeviceName>b</DeviceName>") << true
            << QByteArray("a");
        QTest::newRow("long name cut") << "<DeviceName>" + QByteArray(150, 'q') + "</DeviceName>"
                                       << true << QByteArray(99, 'q');
        QTest::newRow("only closing") << QByteArray("x</DeviceName>") << false << QByteArray();
        QTest::newRow("only opening") << QByteArray("<DeviceName>x") << false << QByteArray();
        QTest::newRow("reversed") << QByteArray("</DeviceName>x<DeviceName>") << false
                                  << QByteArray();
    }
    void nameFromXml() {
        QFETCH(QByteArray, reply);
        char name[100];
        // Filled with letters so that the terminator must come from the function and not from
        // zeros already there.
        std::memset(name, 'z', sizeof name);
        const bool found = udps_xml_name(std::string_view(reply.constData(), reply.size()), name);
        // The buffer is compared only when a name was found; its content after a failure is left
        // open.
        QTEST(found, "found");
        if (found)
            QTEST(QByteArray(name), "name");
    }
};

// Registers the class with the folder's test executable. The .moc include that follows is needed
// because a Q_OBJECT class is defined in this .cpp file.
WAYFOLD_TEST(DiscoveryCodecTest)
#include "tst_codec.moc"
