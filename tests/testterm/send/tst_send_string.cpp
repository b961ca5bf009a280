/*
 * Checks how a typed send string becomes bytes, from the bare parser up to the full send step.
 * parseSendString yields either bytes or an error text with a caption, EncodeSendString turns such
 * an error into a message box, and sendLineString hands good bytes to a show and a send callback
 * and returns their count. The boolean argument picks the syntax: false reads text with escapes,
 * true reads pairs of hex digits. The record of message boxes is shared by the tests, so it is
 * cleared before each one.
 */
#include "tests/support/wayfold_test.h"

#include "platform/widgets/message_box.h"
#include "testterm/core/send/control_names.h"
#include "testterm/core/send/send_string.h"
#include "testterm/widgets/error_boxes.h"

using namespace kestrum;

namespace {
// The caption tells the kinds of failure apart. Broken escape syntax gets the macro caption with
// the usage text, while a well-formed escape with an impossible value or an unknown name gets the
// plain send caption with its own message.
const QString kMacroCaption = QStringLiteral("Macro string format error");
const QString kHexCaption = QStringLiteral("Hexadecimal data format error");
const QString kSendCaption = QStringLiteral("Send");
} // namespace

// Qt Test pairs each slot ending in _data with the slot of the same name and runs that slot once
// per row.
class TestSendString : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so the box counts checked below start
    // from zero.
    void init() { platform::box_test::clear(); }

    void textEncodes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("plain") << "Hello, world" << QByteArray("Hello, world");
        QTest::newRow("doubled hash") << "T##B" << QByteArray("T#B");
        QTest::newRow("doubled dollar") << "1$$2" << QByteArray("1$2");
        QTest::newRow("doubled less") << "<<" << QByteArray("<");
        QTest::newRow("greater alone") << "a>b>" << QByteArray("a>b>");
        // A hash takes exactly three decimal digits: 111 is the letter o, and the u after it is
        // plain text.
        QTest::newRow("decimal") << "Hey Y#111u" << QByteArray("Hey You");
        QTest::newRow("decimal A") << "#065" << QByteArray("A");
        // The explicit length is needed because a QByteArray built from a bare literal ends at the
        // first zero byte, which here would leave it empty.
        QTest::newRow("decimal 0 and 255") << "#000#255" << QByteArray("\x00\xff", 2);
        QTest::newRow("hex upper") << "Hey Y$6Fu" << QByteArray("Hey You");
        QTest::newRow("hex lower") << "Hey Y$6fu" << QByteArray("Hey You");
        QTest::newRow("hex letter first") << "$fF$0a" << QByteArray("\xff\x0a", 2);
        QTest::newRow("LF") << "<LF>" << QByteArray("\n");
        QTest::newRow("NUL") << "<NUL>" << QByteArray("\0", 1);
        QTest::newRow("Xon") << "<Xon>" << QByteArray("\x11");
        QTest::newRow("xoff") << "<xoff>" << QByteArray("\x13");
        QTest::newRow("XOFF") << "<XOFF>" << QByteArray("\x13");
        QTest::newRow("dc3 lower") << "<dc3>" << QByteArray("\x13");
        QTest::newRow("us last") << "<Us>" << QByteArray("\x1f");
        QTest::newRow("esc seq") << "<ESC>[2J<cr><lf>" << QByteArray("\x1b[2J\r\n");
        // Every name of the table, upper and lower case.
        for (size_t i = 0; i < kControlNames.size(); ++i) {
            // The length is passed explicitly, so the name need not end in a zero byte.
            const QString name =
                QString::fromLatin1(kControlNames[i].data(), qsizetype(kControlNames[i].size()));
            // The position in the table is the byte value, so inserting or reordering names
            // changes what they send. LF, for example, has to sit at index 10.
            const QByteArray byte(1, char(i));
            QTest::newRow(qPrintable("name " + name)) << "<" + name + ">" << byte;
            QTest::newRow(qPrintable("name " + name.toLower()))
                << "<" + name.toLower() + ">" << byte;
        }
        // One byte per character: the euro sign is 0x80 and the accented e is 0xE9 in this code
        // page.
        QTest::newRow("cp1252") << QString::fromUtf8("€ é") << QByteArray("\x80 \xe9");
        QTest::newRow("outside the code page")
            << QString::fromUtf8("a\u4e2db") << QByteArray("a?b");
        // QString holds this character as two UTF-16 units, yet it must give one question mark,
        // not two.
        QTest::newRow("beyond 16 bits is one character")
            << QString::fromUtf8("a\U0001F600b") << QByteArray("a?b");
    }
    void textEncodes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const SendStringResult result = parseSendString(text, false);
        QVERIFY2(result.ok(), qPrintable(result.subject()));
        QCOMPARE(result.valueOr({}), bytes);
        // The result never outgrows the input counted in UTF-16 units. An escape shrinks (#065 is
        // four units for one byte), and a UTF-8 encoding would break the rule, as the euro sign
        // takes three bytes there.
        QVERIFY(result.valueOr({}).size() <= text.size());
    }

    void textErrors_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QString>("caption");
        const QString usage = sendStringUsageText();
        QTest::newRow("hash letter") << "T#B" << usage << kMacroCaption;
        // A second hash stands for a literal one only directly after the first; after a digit it
        // breaks the number.
        QTest::newRow("hash hash after digit") << "#1#" << usage << kMacroCaption;
        QTest::newRow("two digits at end") << "ab#12" << usage << kMacroCaption;
        QTest::newRow("hash at end") << "ab#" << usage << kMacroCaption;
        QTest::newRow("dollar at end") << "$" << usage << kMacroCaption;
        QTest::newRow("one hex digit at end") << "$4" << usage << kMacroCaption;
        QTest::newRow("dollar non hex") << "$G1" << usage << kMacroCaption;
        QTest::newRow("dollar digit other") << "$4x" << usage << kMacroCaption;
        QTest::newRow("empty name") << "<>" << usage << kMacroCaption;
        QTest::newRow("less inside name") << "<L<F>" << usage << kMacroCaption;
        QTest::newRow("unfinished name") << "<LF" << usage << kMacroCaption;
        QTest::newRow("hash inside name") << "<L#>" << usage << kMacroCaption;
        QTest::newRow("decimal 300")
            << "#300"
            << "Decimal number 300 not valid value ASCII char!" << kSendCaption;
        // 256 is the first value that no longer fits a byte. The syntax is right, so the message
        // names the number instead of showing the usage text.
        QTest::newRow("decimal 256")
            << "x#256y"
            << "Decimal number 256 not valid value ASCII char!" << kSendCaption;
        QTest::newRow("name SP") << "<SP>"
                                 << "ASCII name <SP> not exists!" << kSendCaption;
        // Lookup ignores case, but the message repeats the name as it was typed.
        QTest::newRow("name as typed") << "a<Del>"
                                       << "ASCII name <Del> not exists!" << kSendCaption;
        // Digits are allowed in names, as DC3 needs them, so this fails at the lookup and not as a
        // syntax error.
        QTest::newRow("digit name") << "<1>"
                                    << "ASCII name <1> not exists!" << kSendCaption;
    }
    void textErrors() {
        QFETCH(QString, text);
        QFETCH(QString, boxText);
        QFETCH(QString, caption);
        const SendStringResult result = parseSendString(text, false);
        QVERIFY(!result.ok());
        // Bytes parsed before the error are not handed out: the a in front of <Del> is dropped
        // too.
        QVERIFY(result.valueOr({}).isEmpty());
        QCOMPARE(result.error(), boxText);
        QCOMPARE(result.subject(), caption);
    }

    void hexEncodes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("spaced") << "48 65 79 20 59 6F 75" << QByteArray("Hey You");
        QTest::newRow("packed") << "48657920596F75" << QByteArray("Hey You");
        QTest::newRow("lower") << "48657920596f75" << QByteArray("Hey You");
        // Blanks are skipped even between the two digits of a byte, so this pairs up as 48 65.
        QTest::newRow("blank inside a byte") << "4 8 6  5 " << QByteArray("He");
        QTest::newRow("leading blanks") << "   00ff" << QByteArray("\x00\xff", 2);
    }
    void hexEncodes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const SendStringResult result = parseSendString(text, true);
        QVERIFY(result.ok());
        QCOMPARE(result.valueOr({}), bytes);
    }

    void hexErrors_data() {
        QTest::addColumn<QString>("text");
        // Hex input without any digits is an error, whereas empty text in the other mode is valid
        // and gives no bytes.
        QTest::newRow("empty") << "";
        QTest::newRow("only blanks") << "    ";
        QTest::newRow("odd digits") << "486";
        QTest::newRow("single digit") << "4";
        QTest::newRow("non hex") << "48 6G";
        QTest::newRow("non hex first") << "zz4865";
        QTest::newRow("tab is no blank") << "48\t65";
        QTest::newRow("prefix") << "0x48";
        QTest::newRow("text escape") << "$41";
    }
    void hexErrors() {
        QFETCH(QString, text);
        const SendStringResult result = parseSendString(text, true);
        QVERIFY(!result.ok());
        QVERIFY(result.valueOr({}).isEmpty());
        QCOMPARE(result.subject(), kHexCaption);
        QCOMPARE(result.error(), sendStringUsageText());
    }

    // A full edit of hex digits is a valid 512-byte row, and the last pair counts.
    void hexFullEditLength() {
        QString text;
        QByteArray expected;
        for (int i = 0; i < kSendEditMaxLength / 2; ++i) {
            // Two digits padded with zero, so 10 becomes 0a; the mask restarts the values at 00
            // after ff.
            text += QStringLiteral("%1").arg(i & 0xFF, 2, 16, QLatin1Char('0'));
            expected.append(char(i & 0xFF));
        }
        QCOMPARE(text.size(), kSendEditMaxLength);
        const SendStringResult result = parseSendString(text, true);
        QVERIFY(result.ok());
        QCOMPARE(result.valueOr({}), expected);
        // The length stays even, so only the bad last digit can make this fail, which shows that
        // parsing reaches the end.
        text[kSendEditMaxLength - 1] = QLatin1Char('g');
        QVERIFY(!parseSendString(text, true).ok());
    }

    void boxShownOnError() {
        QVERIFY(EncodeSendString(nullptr, "#300", false).isEmpty());
        QCOMPARE(platform::box_test::records().size(), 1);
        const platform::BoxRecord box = platform::box_test::last();
        QCOMPARE(box.kind, platform::BoxKind::Error);
        QCOMPARE(box.buttons, platform::BoxButtons::Ok);
        QCOMPARE(box.caption, kSendCaption);
        QCOMPARE(box.text, QStringLiteral("Decimal number 300 not valid value ASCII char!"));

        QCOMPARE(EncodeSendString(nullptr, "A<CR>", false), QByteArray("A\r"));
        // The count is still one because a successful conversion adds no box.
        QCOMPARE(platform::box_test::records().size(), 1);
    }

    void sendLinePattern() {
        QList<QByteArray> shown, sent;
        const auto show = [&](const QByteArray& b) { shown.append(b); };
        const auto send = [&](const QByteArray& b) { sent.append(b); };

        QCOMPARE(sendLineString(nullptr, "AT<CR>", false, show, send), 3);
        QCOMPARE(shown, QList<QByteArray>{"AT\r"});
        QCOMPARE(sent, QList<QByteArray>{"AT\r"});

        // Errors and empty strings reach neither the pane nor the wire.
        QCOMPARE(sendLineString(nullptr, "4", true, show, send), 0);
        QCOMPARE(sendLineString(nullptr, "T#B", false, show, send), 0);
        QCOMPARE(sendLineString(nullptr, "", false, show, send), 0);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(sent.size(), 1);
        // Three calls returned 0 but only two left a box, since the empty text is no error.
        QCOMPARE(platform::box_test::records().size(), 2);
        QCOMPARE(platform::box_test::records()[0].caption, kHexCaption);
        QCOMPARE(platform::box_test::records()[1].caption, kMacroCaption);
    }
};

// The class is declared in a .cpp file, so the moc file included below must supply the meta-object
// code that Q_OBJECT requires.
WAYFOLD_TEST(TestSendString)
#include "tst_send_string.moc"
