/*
 * Checks the byte-level text conversions used for tree data: name escaping, URL coding, search
 * that ignores case, hex parsing and a few small string helpers. Most slots are driven by tables,
 * where a _data function supplies rows and its partner runs once for each. Encoders are also
 * checked against their decoders, but the decoders accept more than the encoders produce, so extra
 * tables cover malformed, cut-short and lower-case input. UrlDecodeText is tied to HexToInt as
 * well, so a change to hex parsing can show up in the decoding slots.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/core/common/service_routines.h"
#include "organizer/core/tree/text_coding.h"

using namespace organizer;

class TestTextCoding : public QObject {
    Q_OBJECT
private slots:
    // Backslash and the two quote characters are escaped, while a percent sign is not. The way
    // back therefore restores the name just as long as it holds no text that already looks like an
    // escape; "50% off" is fine because "% o" is none.
    void nameEscaping_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("escaped");
        QTest::newRow("plain") << QByteArray("Servers") << QByteArray("Servers");
        QTest::newRow("backslash first") << QByteArray("a\\'b\"") << QByteArray("a%5C%27b%22");
        QTest::newRow("percent kept") << QByteArray("50% off") << QByteArray("50% off");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void nameEscaping() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, escaped);
        QCOMPARE(EscapeNodeName(name), escaped);
        QCOMPARE(UnescapeNodeName(escaped), name);
    }

    // These inputs show where unescaping is no exact inverse. A name containing the literal text
    // %27 is not protected by escaping, so it comes back with a quote instead.
    void nameUnescapingIsLossy_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("lower-case c") << QByteArray("a%5cb") << QByteArray("a\\b");
        QTest::newRow("text %27 becomes quote") << QByteArray("x%27y") << QByteArray("x'y");
        // %2f is not one of the three escapes and stays as it is, unlike in URL decoding.
        QTest::newRow("%27 and %22 exact only") << QByteArray("%2f%22") << QByteArray("%2f\"");
        // The backslash made from %5C is followed by plain "22", and the result is not read again
        // as another escape.
        QTest::newRow("backslash replaced first") << QByteArray("%5C22") << QByteArray("\\22");
        QTest::newRow("percent at end") << QByteArray("ab%5") << QByteArray("ab%5");
        QTest::newRow("all three, any order")
            << QByteArray("%22%5c%27%5C") << QByteArray("\"\\'\\");
        // The first percent sign starts no escape and is kept, yet the %27 right behind it is
        // still found.
        QTest::newRow("percent before an escape") << QByteArray("%%27%") << QByteArray("%'%");
    }
    void nameUnescapingIsLossy() {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, name);
        QCOMPARE(UnescapeNodeName(stored), name);
    }

    // Letters and digits pass unchanged; even "_", "-" and "." are encoded. The flag affects
    // blanks alone, and a real plus becomes %2B, so it cannot be confused with a blank when
    // decoded.
    void urlEncoding_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("blank as plus") << QByteArray("a b$") << true << QByteArray("a+b%24");
        QTest::newRow("blank as %20") << QByteArray("a b") << false << QByteArray("a%20b");
        QTest::newRow("CR LF") << QByteArray("\r\n") << true << QByteArray("%0D%0A");
        QTest::newRow("high byte") << QByteArray("\xe9") << true << QByteArray("%E9");
        // The explicit length is needed, as a QByteArray made from the bare literal would end at
        // the NUL and be empty.
        QTest::newRow("NUL") << QByteArray("\0", 1) << true << QByteArray("%00");
        QTest::newRow("punctuation")
            << QByteArray("+%_-.") << true << QByteArray("%2B%25%5F%2D%2E");
        QTest::newRow("letters digits") << QByteArray("AZaz09") << true << QByteArray("AZaz09");
    }
    void urlEncoding() {
        QFETCH(QByteArray, text);
        QFETCH(bool, plus);
        QFETCH(QByteArray, encoded);
        QCOMPARE(UrlEncodeText(text, plus), encoded);
        // The decoder takes no flag: it reads both "+" and "%20" as a blank.
        QCOMPARE(UrlDecodeText(encoded), text);
    }

    void urlDecoding_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("decoded");
        // Bad digits are not copied through: the three characters collapse into one zero byte.
        QTest::newRow("no hex digits give NUL") << QByteArray("%zz!") << QByteArray("\0!", 2);
        QTest::newRow("lower-case hex") << QByteArray("%e9") << QByteArray("\xe9");
        // The H counts as a hex suffix and is dropped, which leaves the single digit 1.
        QTest::newRow("trailing H dropped") << QByteArray("%1H") << QByteArray("\x01");
        // An escape needs two characters after the percent sign; with fewer left, the text is
        // copied unchanged.
        QTest::newRow("percent near end") << QByteArray("a%4") << QByteArray("a%4");
        QTest::newRow("percent last") << QByteArray("a%") << QByteArray("a%");
        // %2B yields a plus that is not turned into a blank afterwards, while the literal plus
        // behind it is.
        QTest::newRow("consumes three") << QByteArray("%2B+%") << QByteArray("+ %");
        QTest::newRow("plain copied") << QByteArray("a.b") << QByteArray("a.b");
    }
    void urlDecoding() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, decoded);
        QCOMPARE(UrlDecodeText(text), decoded);
    }

    void urlDecodingReadsEscapesAsHexToIntDoes() {
        // Every pair of characters after a "%" decodes to the byte HexToInt gives for the
        // pair, letter case, a trailing H and characters that are no digits included.
        const QByteArray chars("09afAFgGhH%+ z\xe9");
        for (char a : chars)
            for (char b : chars) {
                // Starting from a QByteArray makes this a concatenation; adding two char values
                // would give an integer sum.
                const QByteArray pair = QByteArray(1, a) + b;
                // The x and y around the escape show that exactly three characters are consumed,
                // even when the pair itself contains a percent sign or a plus.
                const QByteArray decoded = UrlDecodeText("x%" + pair + "y");
                QCOMPARE(decoded, "x" + QByteArray(1, char(HexToInt(pair))) + "y");
            }
    }

    void noCaseSearch_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<bool>("contains");
        QTest::addColumn<QByteArray>("removed");
        QTest::newRow("mixed case")
            << QByteArray("a$HiDe$b") << QByteArray("$hide$") << true << QByteArray("ab");
        QTest::newRow("absent") << QByteArray("a$HID$b") << QByteArray("$HIDE$") << false
                                << QByteArray("a$HID$b");
        QTest::newRow("at the end, cut short")
            << QByteArray("x$HID") << QByteArray("$HIDE$") << false << QByteArray("x$HID");
        QTest::newRow("adjacent") << QByteArray("%24LOGIT%24%24logit%24")
                                  << QByteArray("%24LOGIT%24") << true << QByteArray();
        // Removal goes on behind the match: the first two letters go, and the remaining "a" is not
        // joined with anything before it to form a new match.
        QTest::newRow("one pass from the left")
            << QByteArray("aaab") << QByteArray("AA") << true << QByteArray("ab");
        QTest::newRow("empty text") << QByteArray() << QByteArray("$X$") << false << QByteArray();
        // "%24USER" shares its first three bytes with the search text before differing, so a
        // failed attempt must not end the search or skip the real match further on.
        QTest::newRow("head found, rest differs, later match")
            << QByteArray("%24USER%24+%24logit%24.") << QByteArray("%24LOGIT%24") << true
            << QByteArray("%24USER%24+.");
        QTest::newRow("head at the end") << QByteArray("ab%24LOG") << QByteArray("%24LOGIT%24")
                                         << false << QByteArray("ab%24LOG");
        // The search text starts with a letter, so case has to be ignored for the first byte too.
        QTest::newRow("letter first")
            << QByteArray("xLogIt$y") << QByteArray("logit$") << true << QByteArray("xy");
        // Case folding covers ASCII letters: "t" and "T" would match here, but the bytes E9 and C9
        // stay different.
        QTest::newRow("bytes above 127 keep their case")
            << QByteArray("\xe9t\xe9") << QByteArray("\xc9T\xc9") << false
            << QByteArray("\xe9t\xe9");
    }
    void noCaseSearch() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, what);
        // QTEST compares with the current row's column of the given name, so these two columns
        // need no QFETCH.
        QTEST(containsNoCase(text, what), "contains");
        QTEST(removeNoCase(text, what), "removed");
    }

    void hexToInt_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("upper") << QByteArray("FF") << 255;
        QTest::newRow("lower") << QByteArray("1a") << 26;
        QTest::newRow("trailing H") << QByteArray("10h") << 16;
        // Dropping one H leaves "1H", whose H is no digit. One bad digit makes the whole result 0
        // rather than keeping the leading 1, so callers cannot tell bad input from a real zero.
        QTest::newRow("only one H dropped") << QByteArray("1HH") << 0;
        QTest::newRow("bad digit") << QByteArray("1G") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        // All 32 bits set read as -1 in a signed int, so large values come back negative instead
        // of being rejected.
        QTest::newRow("32 bits") << QByteArray("FFFFFFFF") << -1;
    }
    void hexToInt() {
        QFETCH(QByteArray, text);
        QFETCH(int, value);
        QCOMPARE(HexToInt(text), value);
    }

    void smallRoutines() {
        QCOMPARE(QuoteIfSpaced("C:/Program Files/x"), QByteArray("\"C:/Program Files/x\""));
        QCOMPARE(QuoteIfSpaced("/opt/x"), QByteArray("/opt/x"));
        QCOMPARE(QuoteIfSpaced(""), QByteArray(""));
        // Existing quotes are not looked at: the blank alone triggers quoting, and a second pair
        // is added.
        QCOMPARE(QuoteIfSpaced("\"a b\""), QByteArray("\"\"a b\"\""));

        const QList<QByteArray> list{"Alpha", "Beta", "beta"};
        // Positions count from 0 and case matters. A result of 0 can mean the first item or no
        // match, as the lookup of "BETA" shows, so it is no proof that the text was found.
        QCOMPARE(IndexOfOrZero(list, "beta"), 2);
        QCOMPARE(IndexOfOrZero(list, "BETA"), 0);
        QCOMPARE(IndexOfOrZero(list, "Beta"), 1);
        QCOMPARE(IndexOfOrZero({}, "x"), 0);

        QCOMPARE(ExpandCRTags("a<CR>b<CR>"), QByteArray("a\r\nb\r\n"));
        // The tag is matched in upper case only.
        QCOMPARE(ExpandCRTags("a<cr>b"), QByteArray("a<cr>b"));

        QCOMPARE(removeNoCase("x%24snippet%24y%24SNIPPET%24", "%24SNIPPET%24"), QByteArray("xy"));
        // The length of 9 takes in the leading NUL, which is trimmed along with the tab, blanks
        // and line break, while the inner blank stays.
        QCOMPARE(trimText(QByteArray("\0\t a b \r\n", 9)), QByteArray("a b"));
    }
};

WAYFOLD_TEST(TestTextCoding)
#include "tst_text_coding.moc"
