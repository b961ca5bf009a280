/*
 * Checks the XMODEM checksum, the layout of a data block, the cancel sequence and the reading of
 * the upload command line. Each slot calls the function under test directly and compares its
 * result with fixed expected values. The table-driven slots take their rows from the slot of the
 * same name ending in _data, which Qt Test runs first.
 */
#include "tests/support/wayfold_test.h"

#include "testterm/core/transfer/command_line.h"
#include "testterm/core/transfer/xmodem.h"

using namespace kestrum;

class XmodemTest : public QObject {
    Q_OBJECT
private slots:
    void crcCheckValue() {
        // 0x31C3 is the well-known check value of CRC-16/XMODEM over these nine digits; the empty
        // input shows that the register starts at 0.
        QCOMPARE(xmodem::crc16("123456789"), std::uint16_t(0x31C3));
        QCOMPARE(xmodem::crc16(""), std::uint16_t(0));
    }

    void blocks_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("dataSize");
        QTest::newRow("first, full") << 1 << 1024;
        // 2500 - 2 * 1024 = 452, so the third block is the first one that needs padding.
        QTest::newRow("last of 2500 bytes") << 3 << 452;
        // 256 & 0xFF is 0, so the header carries 0 and its complement 255.
        QTest::newRow("number wraps") << 256 << 10;
        QTest::newRow("block 255") << 255 << 1024;
        // The last 476 of the 1500 bytes must not appear in the block.
        QTest::newRow("more than a block is cut") << 7 << 1500;
    }
    void blocks() {
        QFETCH(int, number);
        QFETCH(int, dataSize);
        QByteArray data;
        for (int i = 0; i < dataSize; ++i)
            data.append(char(i * 7));
        const QByteArray out = xmodem::block(number, data);
        QCOMPARE(out.size(), xmodem::kBlockSize);
        QCOMPARE(out[0], xmodem::kStx);
        QCOMPARE(quint8(out[1]), quint8(number & 0xFF));
        QCOMPARE(quint8(out[2]), quint8(255 - (number & 0xFF)));
        const QByteArray payload = out.mid(3, 1024);
        const int used = qMin(dataSize, 1024);
        QCOMPARE(payload.left(used), data.left(used));
        QCOMPARE(payload.mid(used), QByteArray(1024 - used, xmodem::kPadding));
        // The checksum covers the padding too, so it is taken over all 1024 payload bytes. Header
        // 3 + payload 1024 puts its high byte at 1027 and its low byte at 1028.
        const std::uint16_t crc = xmodem::crc16(payload);
        QCOMPARE(quint8(out[1027]), quint8(crc >> 8));
        QCOMPARE(quint8(out[1028]), quint8(crc & 0xFF));
    }

    void cancelIsEightCan() { QCOMPARE(xmodem::cancelSequence(), QByteArray(8, '\x18')); }

    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("quit");
        QTest::addColumn<bool>("starts");
        QTest::newRow("file, port and quit") << QStringList{"fw.nvk", "-cCOM3", "-q"} << "fw.nvk"
                                             << "COM3" << true << true;
        QTest::newRow("upper-case switches, port upper-cased")
            << QStringList{"-Ccom12", "-Q", "fw.nvk"} << "fw.nvk"
            << "COM12" << true << true;
        QTest::newRow("file alone") << QStringList{"fw.nvk"} << "fw.nvk"
                                    << "" << false << false;
        QTest::newRow("port alone") << QStringList{"-cCOM3"} << ""
                                    << "COM3" << false << false;
        QTest::newRow("no COM port") << QStringList{"fw.nvk", "-cLPT1"} << "fw.nvk"
                                     << "LPT1" << false << false;
        QTest::newRow("COM without number") << QStringList{"fw.nvk", "-cCOM"} << "fw.nvk"
                                            << "COM" << false << false;
        // An upload starts without "-q": a file and a numbered COM port are enough.
        QTest::newRow("later file wins, unknown switch ignored")
            << QStringList{"a.nvk", "-x", "b.nvk", "-cCOM1"} << "b.nvk"
            << "COM1" << false << true;
        QTest::newRow("nothing") << QStringList{} << ""
                                 << "" << false << false;
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(QString, port);
        QFETCH(bool, quit);
        QFETCH(bool, starts);
        const UploadCommandLine line = parseUploadCommandLine(arguments);
        QCOMPARE(line.firmwareFile, file);
        QCOMPARE(line.portName, port);
        QCOMPARE(line.quitAfterUpload, quit);
        QCOMPARE(line.startsUpload(), starts);
    }
};

// The .moc include has to follow the class, because Q_OBJECT is used in a .cpp file.
WAYFOLD_TEST(XmodemTest)
#include "tst_xmodem.moc"
