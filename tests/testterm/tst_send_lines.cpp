/*
 * Drives the send lines of the main window through pressSend and checks three outcomes: the bytes
 * handed to the connection, the text in the page's sent window and the message boxes recorded. A
 * typical test builds its own form, replaces one page's connection with a recorder, fills a line
 * and presses Send. The recorder has to be in place before the press, because a page without an
 * open connection ignores it. Box records are shared by the whole run and are therefore cleared
 * before every test.
 */
#include "tests/support/wayfold_test.h"
#include "tests/testterm/controls.h"
#include "tests/testterm/started_window.h"

#include "testterm/main_form.h"
#include "testterm/panes/qt_terminal_view.h"
#include "testterm/send/send_lines.h"

#include "platform/widgets/message_box.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <memory>

using namespace kestrum;
using control_test::find;
using control_test::pageSheet;
using control_test::windowCommand;
namespace box_test = platform::box_test;

namespace {

// A shown main window whose modal windows never block and that writes no settings.
std::unique_ptr<TForm1> startedWindow() {
    auto form = std::make_unique<TForm1>();
    // Both overrides are set before the window is shown, so they already hold for whatever the
    // start itself does.
    form->runModal = [](QDialog&) { return 0; };
    form->SaveSettingsOnClose = false;
    control_test::showStarted(*form);
    return form;
}

// Connects `page`'s send lines to a recorder of what they transmit.
// (The serial tab's own connection counts as open only while its port is; the recorder
// stands in for an open connection.)
void record(TForm1& form, int page, QList<QByteArray>& wire) {
    // With no isOpen predicate, having a transmit function is enough for the connection to count
    // as open.
    form.tab(page).connection.isOpen = {};
    // The list is captured by reference, so it has to stay alive for as long as the form may still
    // transmit.
    form.tab(page).connection.transmit = [&wire](const QByteArray& bytes) { wire.append(bytes); };
}

void typeLine(TForm1& form, int page, int index, const QString& text, bool hex) {
    form.tab(page); // the page is built
    const control_test::SendLine line = control_test::sendLine(&form, page, index);
    // QVERIFY leaves the function with a plain return on failure, so this helper has to return
    // void.
    QVERIFY(line.edit && line.hex);
    line.edit->setText(text);
    line.hex->setChecked(hex);
}

// The window is flushed before it is read, so that output still waiting to be drawn is part of the
// result.
QString sentText(TForm1& form, int page) {
    QPlainTextEdit* window = control_test::paneWindow(&form, sendLinePane(page), true);
    flushTerminalWindow(window);
    return window->toPlainText();
}

} // namespace

class SendLinesTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before each test function and each data row, so the box checks below count
    // only the boxes of the current row.
    void init() { box_test::clear(); }

    void everySendEditIsLimitedAndHinted() {
        auto form = startedWindow();
        int edits = 0;
        for (int page = 0; page < PageCount; ++page) {
            // A negative pane number marks a page without send lines.
            if (sendLinePane(page) < 0)
                continue;
            form->tab(page); // the page is built
            for (int line = 0; line < 3; ++line) {
                QLineEdit* edit = control_test::sendLine(form.get(), page, line).edit;
                if (!edit)
                    continue;
                ++edits;
                QCOMPARE(edit->maxLength(), kSendEditMaxLength);
                QCOMPARE(edit->toolTip(), sendEditHint());
            }
        }
        // The exact total keeps the loop from passing when lookups find nothing. As 13 is not a
        // multiple of three, at least one page has fewer than three lines, which is why a missing
        // edit is skipped above.
        QCOMPARE(edits, 13);
    }

    void sendTransmitsAndShowsTheBytes_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        // #111 is the decimal code of "o", so "Y#111u" becomes "You".
        QTest::newRow("serial decimal code")
            << int(PageSerial) << 0 << "Hey Y#111u" << false << QByteArray("Hey You") << "Hey You";
        // Each doubled mark stands for one literal mark: ## gives #, $$ gives $ and << gives <.
        // The closing > needs no doubling.
        QTest::newRow("tcp client doubled marks")
            << int(PageTcpClient) << 1 << "T##B$$<<>" << false << QByteArray("T#B$<>") << "T#B$<>";
        // $6f is "o" in hex and <lf> is byte 10, which goes out on the wire but is left out of the
        // text looked for in the window.
        QTest::newRow("tcp server hex code and name")
            << int(PageTcpServer) << 0 << "Hey Y$6fu<lf>" << false << QByteArray("Hey You\n")
            << "Hey You";
        // Blanks are dropped before the digits are paired, so "7 9" still makes 79, the letter
        // "y".
        QTest::newRow("udp hex with blanks") << int(PageUdp) << 2 << "48 65 7 9 20 59 6F 75" << true
                                             << QByteArray("Hey You") << "Hey You";
        // The length 5 is given explicitly because the first byte is NUL, where a plain C string
        // would end.
        QTest::newRow("test control names") << int(PageTestMode) << 2 << "<NUL><Xon>ok<XOFF>"
                                            << false << QByteArray("\x00\x11ok\x13", 5) << "ok";
    }
    void sendTransmitsAndShowsTheBytes() {
        QFETCH(int, page);
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(bool, hex);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        auto form = startedWindow();
        QList<QByteArray> wire;
        record(*form, page, wire);
        typeLine(*form, page, index, text, hex);
        form->pressSend(page, index);
        // Comparing the whole list also proves that the line went out in a single transmit call
        // with nothing appended.
        QCOMPARE(wire, QList<QByteArray>{bytes});
        QVERIFY2(sentText(*form, page).contains(shown), qPrintable(sentText(*form, page)));
        QVERIFY(box_test::records().isEmpty());
        // The other lines of the page and the other pages' connections stay untouched (the
        // network tabs' own connections exist but stay closed).
        for (int other = 0; other < PageCount; ++other)
            QVERIFY(other == page || other == PageSerial || !form->tab(other).connection.open());
    }

    void sentDataIsShownWhateverTheLocalEcho() {
        auto form = startedWindow();
        QList<QByteArray> wire;
        record(*form, PageTcpClient, wire);
        form->panes[PaneTcpClient]->SetLocalEcho(false);
        typeLine(*form, PageTcpClient, 0, "ping", false);
        form->pressSend(PageTcpClient, 0);
        QCOMPARE(wire, QList<QByteArray>{"ping"});
        QVERIFY(sentText(*form, PageTcpClient).contains("ping"));
    }

    void badStringShowsTheBoxAndSendsNothing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("boxText");
        QTest::newRow("mark before a letter")
            << "T#B" << false << "Macro string format error" << sendStringUsageText();
        // A decimal code takes three digits, and here the text ends after two.
        QTest::newRow("unfinished code")
            << "A#06" << false << "Macro string format error" << sendStringUsageText();
        // Well formed with its three digits, but 300 does not fit in a byte, so it gets its own
        // message instead of the usage text.
        QTest::newRow("decimal too large") << "x#300" << false << "Send"
                                           << "Decimal number 300 not valid value ASCII char!";
        QTest::newRow("unknown name") << "<Sp>" << false << "Send"
                                      << "ASCII name <Sp> not exists!";
        // Three digits remain without the blank, so the 6 has no partner.
        QTest::newRow("odd hex digits")
            << "48 6" << true << "Hexadecimal data format error" << sendStringUsageText();
        // Empty input is an error only in hex mode; as plain text it is passed over silently, as
        // emptyPlainTextSendsNothingSilently checks.
        QTest::newRow("empty hex")
            << "" << true << "Hexadecimal data format error" << sendStringUsageText();
    }
    void badStringShowsTheBoxAndSendsNothing() {
        QFETCH(QString, text);
        QFETCH(bool, hex);
        QFETCH(QString, caption);
        QFETCH(QString, boxText);
        auto form = startedWindow();
        QList<QByteArray> wire;
        record(*form, PageUdp, wire);
        typeLine(*form, PageUdp, 1, text, hex);
        form->pressSend(PageUdp, 1);
        // Some rows begin with valid input, such as the "A" of "A#06", so this also shows that no
        // part of a bad line is sent.
        QVERIFY(wire.isEmpty());
        QVERIFY(sentText(*form, PageUdp).isEmpty());
        QCOMPARE(box_test::records().size(), 1);
        const platform::BoxRecord box = box_test::last();
        QCOMPARE(box.kind, platform::BoxKind::Error);
        QCOMPARE(box.caption, caption);
        QCOMPARE(box.text, boxText);
    }

    void emptyPlainTextSendsNothingSilently() {
        auto form = startedWindow();
        QList<QByteArray> wire;
        record(*form, PageSerial, wire);
        // The line is left as a new window has it. The recorder counts as open, so the silence
        // comes from the empty text and not from a closed connection.
        form->pressSend(PageSerial, 2);
        QVERIFY(wire.isEmpty());
        QVERIFY(box_test::records().isEmpty());
        QVERIFY(sentText(*form, PageSerial).isEmpty());
    }

    void closedConnectionDoesNothing() {
        auto form = startedWindow();
        // No connection at all: not even a bad string is looked at.
        typeLine(*form, PageTestMode, 0, "T#B", false);
        // "T#B" would raise the format error box if it were parsed, so an empty box list shows
        // that the connection is checked first.
        form->pressSend(PageTestMode, 0);
        QVERIFY(box_test::records().isEmpty());
        QVERIFY(sentText(*form, PageTestMode).isEmpty());
        // A connection that says it is closed gets nothing either.
        QList<QByteArray> wire;
        record(*form, PageTestMode, wire);
        bool open = false;
        // Has to follow record(), which clears isOpen. The lambda reads the flag by reference, so
        // changing it later takes effect at the next press.
        form->tab(PageTestMode).connection.isOpen = [&open] { return open; };
        typeLine(*form, PageTestMode, 0, "abc", false);
        form->pressSend(PageTestMode, 0);
        QVERIFY(wire.isEmpty());
        QVERIFY(sentText(*form, PageTestMode).isEmpty());
        open = true;
        form->pressSend(PageTestMode, 0);
        // One entry only: the press made while closed was dropped, not queued, and the text stayed
        // in the edit for this one.
        QCOMPARE(wire, QList<QByteArray>{"abc"});
    }

    void sendMovesTheFocusToTheSentWindow() {
        auto form = startedWindow();
        form->activateWindow();
        // Qt reports hasFocus() only in an active window, so the focus checks have to wait for
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        find<QTabWidget>(form.get(), "PageControl1")->setCurrentIndex(PageUdp);
        // Focus is first parked on another control, so that the later check proves a move.
        find<QLineEdit>(form->udpTab(), "UDPServerLocalPortEdit")->setFocus();
        QTRY_VERIFY(find<QLineEdit>(form->udpTab(), "UDPServerLocalPortEdit")->hasFocus());
        form->pressSend(PageUdp, 0); // closed: only the focus moves
        QTRY_VERIFY(find<QPlainTextEdit>(form->udpTab(), "UDPServerSentRichEdit")->hasFocus());
        // The TCP server hands the focus on to its received window once it has sent.
        QList<QByteArray> wire;
        record(*form, PageTcpServer, wire);
        find<QTabWidget>(form.get(), "PageControl1")->setCurrentIndex(PageTcpServer);
        find<QLineEdit>(form->tcpServerTab(), "TCPServerPortEdit")->setFocus();
        QTRY_VERIFY(find<QLineEdit>(form->tcpServerTab(), "TCPServerPortEdit")->hasFocus());
        typeLine(*form, PageTcpServer, 0, "x", false);
        form->pressSend(PageTcpServer, 0);
        QCOMPARE(wire.size(), 1);
        QTRY_VERIFY(
            find<QPlainTextEdit>(form->tcpServerTab(), "TCPServerRecievedRichEdit")->hasFocus());
    }

    void buttonClickAndKeysTakeTheSamePath() {
        auto form = startedWindow();
        QList<QByteArray> wire;
        record(*form, PageSerial, wire);
        // The codes become #041, #042 and #043, so the lines end in ")", "*" and "+" and each one
        // can be told apart on the wire.
        for (int index = 0; index < 3; ++index)
            typeLine(*form, PageSerial, index, QStringLiteral("line#04%1").arg(index + 1), false);
        // A real click on an enabled button.
        QPushButton* button = find<QPushButton>(form->serialTab(), "SerialSendButton2");
        // Qt ignores clicks on a disabled button, and installing the recorder does not by itself
        // promise an enabled one.
        button->setEnabled(true);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(wire, QList<QByteArray>{"line*"});
        // F1..F3 press Send 1..3 of the current page, also on disabled buttons.
        wire.clear();
        find<QTabWidget>(form.get(), "PageControl1")->setCurrentIndex(PageSerial);
        // Window commands 7 to 9 belong to F1 to F3, and they act on the page that is current,
        // hence the tab switch first.
        for (int fkey = 1; fkey <= 3; ++fkey)
            windowCommand(form.get(), 6 + fkey)->trigger();
        // The extra parentheses keep the preprocessor from splitting the braced list at its
        // commas.
        QCOMPARE(wire, (QList<QByteArray>{"line)", "line*", "line+"}));
        QVERIFY(sentText(*form, PageSerial).contains("line+"));
        // On another page the keys reach that page's lines only.
        wire.clear();
        find<QTabWidget>(form.get(), "PageControl1")->setCurrentIndex(PageTcpClient);
        // The recorder still sits on the serial page, so an empty list shows that F1 no longer
        // reaches it.
        windowCommand(form.get(), 7)->trigger();
        QVERIFY(wire.isEmpty());
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included after it.
WAYFOLD_TEST(SendLinesTest)
#include "tst_send_lines.moc"
