/*
 * Checks how text files become text and text becomes bytes again: detection from the first bytes,
 * encoding, decoding and the display names. The slots ending in _data fill tables, and Qt Test
 * runs the slot of the same name without the suffix once for each row. Detection is checked on
 * plain bytes and through a real file, and encoded text is fed back into the detection, so a
 * changed signature shows up in several slots. The slots share no state and can run in any order.
 */
#include "tests/support/wayfold_test.h"

#include "editor/core/encodings.h"

#include <QTemporaryDir>

using namespace zysedit;

// Table rows are stored by metatype, so addColumn and QFETCH need the enum declared to Qt. The
// macro has to stand at global scope, hence the full name in spite of the using directive.
Q_DECLARE_METATYPE(zysedit::Encoding)

class TestEncodings : public QObject {
    Q_OBJECT
private slots:
    void detection_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<Encoding>("expected");
        QTest::newRow("empty file") << QByteArray() << Encoding::Ansi;
        // A signature that is cut short counts as none: a lone FF falls back to Ansi, and so does
        // EF BB without its third byte.
        QTest::newRow("one byte") << QByteArray("\xFF") << Encoding::Ansi;
        QTest::newRow("FF FE") << QByteArray("\xFF\xFE") << Encoding::Ucs2LittleEndian;
        // These four bytes would also be a UTF-32 mark, but the first two decide. The length 4 is
        // given because the constructor would otherwise stop at the first zero byte.
        QTest::newRow("FF FE 00 00")
            << QByteArray("\xFF\xFE\x00\x00", 4) << Encoding::Ucs2LittleEndian;
        QTest::newRow("FE FF") << QByteArray("\xFE\xFF") << Encoding::Ucs2BigEndian;
        QTest::newRow("EF BB BF") << QByteArray("\xEF\xBB\xBFx") << Encoding::Utf8;
        QTest::newRow("exactly EF BB") << QByteArray("\xEF\xBB") << Encoding::Ansi;
        // "+/v8-" is U+FEFF written in UTF-7. The two characters "+/" alone are not enough to tell
        // it.
        QTest::newRow("+/v") << QByteArray("+/v8-") << Encoding::Utf7;
        QTest::newRow("+/ only") << QByteArray("+/") << Encoding::Ansi;
        QTest::newRow("plain text") << QByteArray("; macro") << Encoding::Ansi;
    }
    void detection() {
        QFETCH(QByteArray, head);
        QFETCH(Encoding, expected);
        QCOMPARE(detectEncodingOf(head), expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("f.zys");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(head);
        // DetectEncoding gets just the path, so bytes still in this QFile's buffer would be
        // missing from what it reads.
        file.close();
        const platform::Outcome<Encoding> detected = DetectEncoding(path);
        QVERIFY2(detected, qPrintable(detected.error()));
        QCOMPARE(*detected, expected);
    }

    void unreadableFileHasNoEncoding() {
        const platform::Outcome<Encoding> detected =
            DetectEncoding(QStringLiteral("/nonexistent/x.zys"));
        // A file that cannot be read must not look like an empty one, for which Ansi is the proper
        // answer.
        QVERIFY(!detected);
        QVERIFY(!detected.error().isEmpty());
        QCOMPARE(detected.subject(), QStringLiteral("/nonexistent/x.zys"));
    }

    void roundTrips_data() {
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<QString>("text");
        const QString ascii = QStringLiteral("connect 'host'\r\n; a + b - c\r\n");
        // Holds characters of two, three and four bytes in UTF-8, the last being a surrogate pair
        // in QString, and the plus sign that starts an escape in UTF-7.
        const QString wide = QString::fromUtf8("Grüße ✓ 日本 😀 +-\r\nline");
        // Counting through the enum needs its values to run from 0 to kEncodingCount - 1 without a
        // hole; a new encoding then gets its rows here by itself.
        for (int n = 0; n < kEncodingCount; ++n) {
            const auto e = Encoding(n);
            QTest::addRow("%s ascii", qPrintable(encodingName(e))) << e << ascii;
            QTest::addRow("%s empty", qPrintable(encodingName(e))) << e << QString();
            // Ansi gets no such row, as these characters would come back as question marks.
            if (e != Encoding::Ansi)
                QTest::addRow("%s unicode", qPrintable(encodingName(e))) << e << wide;
        }
    }
    void roundTrips() {
        QFETCH(Encoding, encoding);
        QFETCH(QString, text);
        const QByteArray bytes = encodeText(text, encoding);
        // An empty signature passes too, since every byte array starts with the empty one.
        QVERIFY(bytes.startsWith(signature(encoding)));
        QCOMPARE(decodeText(bytes, encoding), text);
        // What is written is detected again, except that UTF-7 has no signature.
        if (!text.isEmpty() || !signature(encoding).isEmpty())
            QCOMPARE(detectEncodingOf(bytes.left(4)),
                     encoding == Encoding::Utf7 ? Encoding::Ansi : encoding);
    }

    void signatures() {
        // The literal is split because a hex escape takes in all the hex digits after it: "\xBFa"
        // would be one escape instead of the byte BF and the letter a.
        QCOMPARE(encodeText(QStringLiteral("a"), Encoding::Utf8), QByteArray("\xEF\xBB\xBF"
                                                                             "a"));
        // The zero byte of the letter makes the explicit length necessary: FE FF 00 61 is four
        // bytes.
        QCOMPARE(encodeText(QStringLiteral("a"), Encoding::Ucs2BigEndian), QByteArray("\xFE\xFF\x00"
                                                                                      "a",
                                                                                      4));
        QCOMPARE(encodeText(QStringLiteral("a"), Encoding::Ucs2LittleEndian), QByteArray("\xFF\xFE"
                                                                                         "a\x00",
                                                                                         4));
        QCOMPARE(encodeText(QStringLiteral("a"), Encoding::Ansi), QByteArray("a"));
        // Reading skips the encoding's signature only.
        QCOMPARE(decodeText(QByteArray("\xEF\xBB\xBFx"), Encoding::Utf8), QStringLiteral("x"));
        QCOMPARE(decodeText(QByteArray("+/v8-x"), Encoding::Utf7), QStringLiteral("x"));
    }

    // Only the one leading signature of the file is skipped; a second one is the
    // character U+FEFF of the text.
    void onlyOneSignatureIsSkipped_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<QString>("text");
        // Made from a UTF-16 literal because QString::fromUtf8 drops a leading mark, the very
        // character the expected text must hold.
        const QString bomA = QStringView(u"\uFEFFA").toString();
        QTest::newRow("UTF-8 twice") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                   "A")
                                     << Encoding::Utf8 << bomA;
        QTest::newRow("UTF-8 three times")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF"
                          "A")
            << Encoding::Utf8 << QStringView(u"\uFEFF\uFEFFA").toString();
        // FF FE is the signature, the second FF FE is U+FEFF in the text, and 41 00 is the letter
        // A.
        QTest::newRow("UCS-2 LE twice")
            << QByteArray("\xFF\xFE\xFF\xFE\x41\x00", 6) << Encoding::Ucs2LittleEndian << bomA;
        QTest::newRow("UCS-2 BE twice")
            << QByteArray("\xFE\xFF\xFE\xFF\x00\x41", 6) << Encoding::Ucs2BigEndian << bomA;
        QTest::newRow("UTF-7 twice") << QByteArray("+/v8-+/v8-A") << Encoding::Utf7 << bomA;
        QTest::newRow("UTF-8 mark inside the text")
            << QByteArray("\xEF\xBB\xBF"
                          "A\xEF\xBB\xBF")
            << Encoding::Utf8 << QStringView(u"A\uFEFF").toString();
    }
    void onlyOneSignatureIsSkipped() {
        QFETCH(QByteArray, bytes);
        QFETCH(Encoding, encoding);
        QFETCH(QString, text);
        // Four bytes are enough even for UTF-7, whose five-character mark is recognised when cut
        // to "+/v8".
        QCOMPARE(detectEncodingOf(bytes.left(4)), encoding);
        QCOMPARE(decodeText(bytes, encoding), text);
        // Saved again, the text keeps its mark after the signature. UTF-7 writes none, so
        // its leading mark is read as the signature next time.
        if (encoding != Encoding::Utf7)
            QCOMPARE(decodeText(encodeText(text, encoding), encoding), text);
    }

    void ansiIsUsAscii() {
        // One question mark stands for a whole character: the emoji takes two UTF-16 units but
        // gives a single one.
        QCOMPARE(encodeText(QString::fromUtf8("é😀x"), Encoding::Ansi), QByteArray("??x"));
        // Bytes above 7F are not read as Latin-1; E9 becomes the replacement character and not an
        // e with an accent.
        QCOMPARE(decodeText(QByteArray("a\xE9"), Encoding::Ansi), QString::fromUtf8("a\uFFFD"));
        QVERIFY(encodingKeeps(QStringLiteral("plain"), Encoding::Ansi));
        QVERIFY(!encodingKeeps(QString::fromUtf8("é"), Encoding::Ansi));
        QVERIFY(encodingKeeps(QString::fromUtf8("é"), Encoding::Utf7));
    }

    void names() {
        QCOMPARE(encodingName(0), QStringLiteral("ANSI"));
        QCOMPARE(encodingName(4), QStringLiteral("UCS-2 Little Endian"));
        // Numbers just outside the range, 5 above and -1 below, give a name instead of reading
        // past a table.
        QCOMPARE(encodingName(5), QStringLiteral("Unknown"));
        QCOMPARE(encodingName(-1), QStringLiteral("Unknown"));
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it.
WAYFOLD_TEST(TestEncodings)
#include "tst_encodings.moc"
