/*
 * Checks authorization codes from single Base64 characters up to the error boxes. A code is 12
 * characters for 9 bytes: 8 bytes of data and a last byte that brings the sum of all nine to 0
 * modulo 256. An answer comes from decoding a code, testing that sum, enciphering the data with
 * TEA under a key of four 32-bit words and packing the result the same way, so challenges and
 * answers share one format. The default key and the recorded boxes outlive a single test, so init
 * resets both.
 */
#include "tests/support/wayfold_test.h"

#include "platform/widgets/message_box.h"
#include "testterm/core/send/auth_code.h"
#include "testterm/widgets/error_boxes.h"

#include <set>

using namespace kestrum;

// Data columns and QFETCH need the type to be known to Qt's meta-type system. The macro
// specializes a Qt template and therefore stands outside any namespace.
Q_DECLARE_METATYPE(kestrum::AuthKey)

namespace {
// Adds modulo 256, so nine bytes with a matching checksum give 0. The bytes 1 to 8 add up to 36,
// and the ninth has to be 256 - 36 = 220, which is the 0xDC of the counting rows.
uint8_t byteSum(const QByteArray& bytes) {
    uint8_t sum = 0;
    for (const char b : bytes)
        sum = uint8_t(sum + uint8_t(b));
    return sum;
}
const AuthKey kZeroKey{};
// Four different words, so that a mixed-up word order would change the result.
const AuthKey kSequenceKey{{0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210}};
const AuthKey kOnesKey{{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}};
} // namespace

class TestAuthCode : public QObject {
    Q_OBJECT
private slots:
    // QTest calls init before each test function and each data row. Without it, the box counts in
    // answerWithBoxes and the first compare in defaultKeyComesFromSettings would depend on what
    // ran before.
    void init() {
        platform::box_test::clear();
        setDefaultAuthKey(std::nullopt);
    }

    void base64Alphabet() {
        const QByteArray alphabet =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int v = 0; v < 64; ++v)
            QCOMPARE(Base64Char(uint8_t(v)), alphabet[v]);
        // Values from 64 on have no character of their own and give the padding sign instead of
        // wrapping round to A.
        QCOMPARE(Base64Char(64), '=');
        QCOMPARE(Base64Char(255), '=');
    }

    void encodeMatchesBase64_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("nine zeros") << QByteArray(9, '\0');
        QTest::newRow("nine 0xff") << QByteArray(9, '\xff');
        QTest::newRow("counting") << QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\xdc");
        // One byte makes two characters: 0xFB is 111110 and 11, the latter filled up with zero
        // bits, so 62 and 48 or "+w". The next row makes three, "++8". No padding signs are added
        // in either case.
        QTest::newRow("short group of one") << QByteArray("\xfb");
        QTest::newRow("short group of two") << QByteArray("\xfb\xef");
        // The loop runs from 0 to 254, which makes 255 bytes or 85 full groups of three, so this
        // row also takes the way back through DecodeAuthCode.
        QTest::newRow("all values") << [] {
            QByteArray all;
            for (int i = 0; i < 255; ++i)
                all.append(char(i));
            return all;
        }();
    }
    void encodeMatchesBase64() {
        QFETCH(QByteArray, bytes);
        const QByteArray text =
            EncodeAuthCode(reinterpret_cast<const uint8_t*>(bytes.constData()), int(bytes.size()));
        QCOMPARE(text, bytes.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals));
        // Decoding gives three bytes for four characters, so only input made of whole groups can
        // come back with its own length.
        if (bytes.size() % 3 == 0)
            QCOMPARE(DecodeAuthCode(text, int(text.size())), bytes);
    }

    void decode_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("twelve A") << QByteArray("AAAAAAAAAAAA") << QByteArray(9, '\0');
        QTest::newRow("full") << QByteArray("////////////") << QByteArray(9, '\xff');
        QTest::newRow("counting") << QByteArray("AQIDBAUGBwjc")
                                  << QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\xdc");
        // The ninth byte is written only with the fourth character of its group. The j already
        // holds the upper two bits of it, but with no valid character behind it the byte is 0 and
        // not 0xC0. The length is passed because the literal ends in a zero byte, where the text
        // would otherwise stop.
        QTest::newRow("11 and padding")
            << QByteArray("AQIDBAUGBwj=") << QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x00", 9);
        QTest::newRow("longer text")
            << QByteArray("AQIDBAUGBwjcZZZZ") << QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\xdc");
        QTest::newRow("short text")
            << QByteArray("AQID") << QByteArray("\x01\x02\x03\0\0\0\0\0\0", 9);
        QTest::newRow("empty") << QByteArray() << QByteArray(9, '\0');
        // A skipped character still takes its place in the count of 12.
        QTest::newRow("skipped shift")
            << QByteArray("AQ-IDBAUGBwjc") << QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x00", 9);
    }
    // No count is passed, so 12 characters are taken and 9 bytes come back, whatever the length of
    // the text. In the last row the hyphen uses up one of the 12 places: the c at the end is not
    // read, and the ninth byte stays 0.
    void decode() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(DecodeAuthCode(text), bytes);
    }

    void teaKnownVector() {
        // The classic test vector of TEA: zero key, zero block.
        uint32_t y = 0, z = 0;
        // The block is enciphered in place: y and z hold the input before the call and the result
        // after it.
        TeaEncipher(y, z, kZeroKey);
        QCOMPARE(y, 0x41EA3A0Au);
        QCOMPARE(z, 0x94BAA940u);
        uint8_t out[8];
        // y goes first, and the high byte of each word leads, so 0x41EA3A0A becomes 41 EA 3A 0A.
        // Another byte order would give other answers for the same key.
        StoreWordsBE(y, z, out);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(out), 8),
                 QByteArray("\x41\xea\x3a\x0a\x94\xba\xa9\x40"));
    }

    void answers_data() {
        QTest::addColumn<AuthKey>("key");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("answer");
        // Computed once from the algorithm; kept as fixed expectations.
        QTest::newRow("zero key, zero data")
            << kZeroKey << "AAAAAAAAAAAA" << QByteArray("Qeo6CpS6qUBa");
        QTest::newRow("zero key, counting")
            << kZeroKey << "AQIDBAUGBwjc" << QByteArray("ai+c8/zPPFV8");
        QTest::newRow("built-in key, zero data")
            << builtInAuthKey() << "AAAAAAAAAAAA" << QByteArray("gNMtFIj9voqf");
        QTest::newRow("built-in key, full data")
            << builtInAuthKey() << "//////////8I" << QByteArray("vdPw3Aiq79cs");
        QTest::newRow("sequence key, counting")
            << kSequenceKey << "AQIDBAUGBwjc" << QByteArray("LANyz3xg00mY");
        QTest::newRow("sequence key, mixed")
            << kSequenceKey << "EjRWeJq83vDI" << QByteArray("ao5Iz/kPeF8S");
        QTest::newRow("ones key, mixed")
            << kOnesKey << "EjRWeJq83vDI" << QByteArray("oMo0ntA04jml");
        QTest::newRow("only first 12 characters")
            << kOnesKey << "EjRWeJq83vDIxyz" << QByteArray("oMo0ntA04jml");
    }
    // The last two rows expect the same answer, as the xyz stands behind the 12 characters that
    // count.
    void answers() {
        QFETCH(AuthKey, key);
        QFETCH(QString, code);
        QFETCH(QByteArray, answer);
        const AuthAnswer result = answerAuthCode(code, key);
        QVERIFY(result.ok());
        QCOMPARE(result.value(), answer);
        // The answer carries a checksum of its own. For the block 41 EA 3A 0A 94 BA A9 40 the sum
        // is 934, or 166 modulo 256, so the ninth byte is 256 - 166 = 90.
        QCOMPARE(byteSum(DecodeAuthCode(result.value())), uint8_t(0));
    }

    // In each row the nine decoded bytes do not add up to 0. The d makes the last byte 0xDD in
    // place of 0xDC, so the sum is 1. With the padding sign or the foreign character the last byte
    // is 0 and the sum 36. The short code gives 1 to 6 and zeros, so 21.
    void checksumFailures_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("last byte changed") << "AQIDBAUGBwjd";
        QTest::newRow("padding in place of a character") << "AQIDBAUGBwj=";
        QTest::newRow("too short") << "AQIDBAUG";
        QTest::newRow("foreign character") << QString::fromUtf8("AQIDBAUGBwj\u00e9");
    }
    void checksumFailures() {
        QFETCH(QString, code);
        const AuthAnswer result = answerAuthCode(code, kZeroKey);
        QVERIFY(!result.ok());
        // The error becomes the text and the subject the caption of the box that answerWithBoxes
        // looks for.
        QCOMPARE(result.error(), QStringLiteral("Input string CRC error"));
        QCOMPARE(result.subject(), QStringLiteral("TEA authorization"));
    }

    // The edits hold bare hex digits in either case, and 0x is put in front before the value is
    // read. The error text quotes the joined string, which is why 0x12 is reported as 0x0x12. A
    // blank is not trimmed, and 123456789 has nine digits where 32 bits hold eight.
    void keyEdits_data() {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<AuthKey>("key");
        QTest::addColumn<QString>("error");
        QTest::newRow("sequence") << QStringList{"01234567", "89abcdef", "FEDCBA98", "76543210"}
                                  << true << kSequenceKey << QString();
        QTest::newRow("short values") << QStringList{"0", "1", "fF", "ffffffff"} << true
                                      << AuthKey{{0, 1, 0xFF, 0xFFFFFFFF}} << QString();
        QTest::newRow("empty edit") << QStringList{"1", "", "3", "4"} << false << AuthKey{}
                                    << "'0x' is not a valid integer value";
        QTest::newRow("not hex") << QStringList{"1", "2", "3", "12G4"} << false << AuthKey{}
                                 << "'0x12G4' is not a valid integer value";
        QTest::newRow("prefix twice") << QStringList{"0x12", "2", "3", "4"} << false << AuthKey{}
                                      << "'0x0x12' is not a valid integer value";
        QTest::newRow("blank") << QStringList{" 12", "2", "3", "4"} << false << AuthKey{}
                               << "'0x 12' is not a valid integer value";
        QTest::newRow("too large") << QStringList{"1", "123456789", "3", "4"} << false << AuthKey{}
                                   << "'0x123456789' is not a valid integer value";
    }
    void keyEdits() {
        QFETCH(QStringList, edits);
        QFETCH(bool, valid);
        QFETCH(AuthKey, key);
        QFETCH(QString, error);
        QString errorText;
        const auto parsed = parseAuthKey({edits[0], edits[1], edits[2], edits[3]}, &errorText);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, key);
        else
            QCOMPARE(errorText, error);
    }

    void answerWithBoxes() {
        const auto texts = authKeyTexts(kSequenceKey);
        QCOMPARE(texts[1], QStringLiteral("89ABCDEF"));
        QCOMPARE(answerAuthCodeWithBox(nullptr, texts, "AQIDBAUGBwjc"),
                 std::optional<QByteArray>("LANyz3xg00mY"));
        QVERIFY(platform::box_test::records().isEmpty());

        // One changed character breaks the checksum: no answer comes back, and the reason goes
        // into a box.
        QVERIFY(!answerAuthCodeWithBox(nullptr, texts, "AQIDBAUGBwjd"));
        QCOMPARE(platform::box_test::last().text, QStringLiteral("Input string CRC error"));
        QCOMPARE(platform::box_test::last().caption, QStringLiteral("TEA authorization"));
        QCOMPARE(platform::box_test::last().kind, platform::BoxKind::Error);

        // The code is valid this time, so the failure comes from the third key edit.
        QVERIFY(!answerAuthCodeWithBox(nullptr, {"1", "2", "x", "4"}, "AQIDBAUGBwjc"));
        QCOMPARE(platform::box_test::last().text,
                 QStringLiteral("'0xx' is not a valid integer value"));
        // One box for each of the two failures and none for the success before them.
        QCOMPARE(platform::box_test::records().size(), 2);
    }

    void defaultKeyComesFromSettings() {
        QCOMPARE(defaultAuthKey(), builtInAuthKey());
        for (const QString& text : authKeyTexts(builtInAuthKey()))
            QCOMPARE(text.size(), kAuthKeyEditLength);
        setDefaultAuthKey(kSequenceKey);
        QCOMPARE(defaultAuthKey(), kSequenceKey);
        // Passing no key removes the one that was set, and the built-in key applies again.
        setDefaultAuthKey(std::nullopt);
        QCOMPARE(defaultAuthKey(), builtInAuthKey());
    }

    // The second text is the code of the counting rows, so what makeChallenge writes is what
    // answerAuthCode accepts.
    void challenges() {
        QCOMPARE(makeChallenge({0, 0, 0, 0, 0, 0, 0, 0}), QByteArray("AAAAAAAAAAAA"));
        QCOMPARE(makeChallenge({1, 2, 3, 4, 5, 6, 7, 8}), QByteArray("AQIDBAUGBwjc"));

        // Fresh challenges differ from each other even when drawn at once, and every one
        // passes its own checksum.
        std::set<QByteArray> seen;
        for (int i = 0; i < 64; ++i) {
            const auto data = randomChallengeData();
            // Random data stays within 0 to 254; the value 255 must not occur.
            for (const uint8_t b : data)
                QVERIFY(b < 255);
            const QByteArray challenge = makeChallenge(data);
            QCOMPARE(challenge.size(), kAuthCodeLength);
            QVERIFY(answerAuthCode(QByteArrayView(challenge), builtInAuthKey()).ok());
            seen.insert(challenge);
        }
        // A set keeps equal entries once, so 64 entries mean that no challenge came up twice.
        QCOMPARE(seen.size(), size_t(64));
    }
};

WAYFOLD_TEST(TestAuthCode)
#include "tst_auth_code.moc"
