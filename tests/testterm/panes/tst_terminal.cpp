/*
 * Drives single terminal panes with bytes and checks the text, colours, Telnet callbacks, beeps
 * and log data that result. The large tables send chunks through ShowReceived and compare the
 * window with a tagged string, mostly on both the fake and the widget view, so the two have to
 * agree. Parser state lasts from one call to the next, which is why many rows repeat a case with
 * its bytes split. Other tests look at sent data, message lines, the byte classes behind the
 * parsing, and how many insertions reach the view.
 */
#include "tests/support/wayfold_test.h"
#include "tests/testterm/panes/pane_fixture.h"

#include <QBuffer>
#include <QSignalSpy>

#include <limits>

using namespace pane_test;
using kestrum::TTerminal;

namespace {

// Options of one display case, applied as the menu does.
struct Options {
    // Mode decides how control bytes look: acted on or hidden in text mode, shown as names, dots
    // or numbers in the others.
    int mode = TTerminal::kTextMode;
    // In text mode, true lets LF end the line and drops CR; false swaps the two roles.
    bool crlf = true;
    bool nvt = true;
    // Shows printable bytes as codes as well. Text mode overrules it and keeps it off.
    bool hex = false;
};

// The fields go first because the two calls derive the byte classes from them; changing a field
// afterwards would need another call.
void apply(TTerminal& t, const Options& o) {
    t.Mode = static_cast<std::uint8_t>(o.mode);
    t.CRLFEnable = o.crlf;
    t.NVTEnable = o.nvt;
    t.applyMode(o.hex);
    t.applyNvtEnable();
}

} // namespace

Q_DECLARE_METATYPE(Options)

class TestTerminalPane : public QObject {
    Q_OBJECT
private slots:
    // Each chunk is one ShowReceived call. In the expected text a tag names the colour of a run:
    // sp for special characters, nvt for Telnet commands, err for errors; plain received text has
    // no tag. The commands column lists what the NVT callback is given.
    void receivedBytes_data() {
        QTest::addColumn<Options>("options");
        QTest::addColumn<QByteArrayList>("chunks");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QByteArrayList>("commands");
        QTest::addColumn<int>("beeps");
        const Options text;
        const Options crMode{TTerminal::kTextMode, false, true, false};
        const Options names{TTerminal::kAsciiNames};
        const Options hexCodes{TTerminal::kHexadecimal};
        const Options noNvt{TTerminal::kHexadecimal, true, false, false};
        const QByteArrayList none;
        auto row = [](const char* name, Options o, const QByteArrayList& chunks,
                      const QString& expected, const QByteArrayList& commands = {}, int beeps = 0) {
            QTest::newRow(name) << o << chunks << expected << commands << beeps;
        };

        // Line endings in each mode.
        row("text mode, LF ends the line", text, {"AB\r\n"}, "AB\n");
        // The CR vanishes without a trace, so a CR LF pair gives one line break and not two.
        row("text mode, lone CR dropped", text, {"A\rB"}, "AB");
        row("CR mode, CR ends the line", crMode, {"AB\r\n"}, "AB\n");
        row("CR mode, lone LF dropped", crMode, {"A\nB"}, "AB");
        // Outside text mode CR and LF are shown and do not break the line. Neighbouring special
        // characters form one coloured run.
        row("ascii names", names, {"AB\r\n"}, "AB[sp:#CR#LF]");
        row("dots", Options{TTerminal::kDots}, {"AB\r\n"}, "AB[sp:..]");
        row("hexadecimal", hexCodes, {"AB\r\n"}, "AB[sp:{0D}{0A}]");
        row("decimal", Options{TTerminal::kDecimal}, {"AB\r\n"}, "AB[sp:{13}{10}]");
        // The literal is split because "\x01B" would be read as one longer hex escape.
        row("text mode hides other controls", text,
            {"A\x1b\x01"
             "B"},
            "AB");
        // The length is given explicitly, since a plain string would end at the leading NUL.
        row("names of NUL, ESC and US", names, {QByteArray("\0\x1b\x1f", 3)}, "[sp:#NUL#ESC#US]");
        // Hex touches only the printable bytes: "A" becomes {41}, while byte 1 keeps the form
        // chosen by the mode.
        row("hex text", Options{TTerminal::kAsciiNames, true, true, true}, {"AB\x01"},
            "{41}{42}[sp:#SOH]");
        row("text mode forces hex off", Options{TTerminal::kTextMode, true, true, true}, {"AB"},
            "AB");
        // Four bytes give three characters: 0x80 is the euro sign, 0xE9 is é, and the doubled 0xFF
        // stands for a single ÿ.
        row("high bytes are Windows-1252", text, {"\x80\xe9\xff\xff"}, QString::fromUtf8("€éÿ"));

        // Telnet commands.
        row("negotiation on a line of its own", text, {"\xff\xfb\x01"}, "[nvt:NVT: FF FB 01]\n",
            {"\xff\xfb\x01"});
        // A command in the middle of a line is set off by a break on both sides. The next row has
        // a break there already and gets no second one.
        row("negotiation between text", text,
            {"ab\xff\xfd\x18"
             "cd"},
            "ab\n[nvt:NVT: FF FD 18]\ncd", {"\xff\xfd\x18"});
        row("negotiation after a line break", text, {"ab\n\xff\xfe\x03"},
            "ab\n[nvt:NVT: FF FE 03]\n", {"\xff\xfe\x03"});
        // Nothing is shown or reported until the third byte arrives, so the parser has to remember
        // the first two across calls.
        row("negotiation split over calls", text, {"\xff", "\xfc", "\x01"}, "[nvt:NVT: FF FC 01]\n",
            {"\xff\xfc\x01"});
        // The third byte of a negotiation is taken as it is; here 0xFF must not start a new
        // command.
        row("option byte may be anything", text, {QByteArray("\xff\xfb\xff", 3)},
            "[nvt:NVT: FF FB FF]\n", {QByteArray("\xff\xfb\xff", 3)});
        row("NVT off shows the bytes", noNvt, {"\xff\xfb\x01"}, QString::fromUtf8("ÿû[sp:{01}]"));
        row("IAC IAC is one 255", text, {"\xff\xff"}, QString::fromUtf8("ÿ"));
        row("IAC IAC split", text,
            {"a\xff", "\xff"
                      "b"},
            QString::fromUtf8("aÿb"));
        // When the byte after 0xFF makes no command, the 0xFF is shown as an error and the byte is
        // handled in the ordinary way.
        row("IAC then data", text,
            {"\xff"
             "A"},
            "[err:{FF}]A");
        row("IAC then unknown command", text, {"\xff\xf2"}, QString::fromUtf8("[err:{FF}]ò"));
        row("IAC then control", names, {"\xff\x01"}, "[err:{FF}][sp:#SOH]");
        row("IAC then new line", text, {"\xff\n"}, "[err:{FF}]\n");
        // The backspace after a stray 0xFF takes away neither the marker nor the "b" in front of
        // it.
        row("IAC then backspace drops it", text, {"ab\xff\x08"}, "ab[err:{FF}]");
        row("IAC then bell", text, {"\xff\x07"}, "[err:{FF}]", none, 1);
        // Two-byte commands are shown by name but do not reach the callback, so the commands
        // column stays empty.
        row("NOP", text,
            {"a\xff\xf1"
             "b"},
            "a\n[nvt:NVT: NOP]\nb");
        row("AYT", text, {"\xff\xf6"}, "[nvt:NVT: AYT]\n");
        row("SE outside subnegotiation", text, {"\xff\xf0"}, "[err:NVT: FF F0]\n");
        row("subnegotiation", text, {"\xff\xfa\x18\x01\xff\xf0"}, "[nvt:NVT: FF FA 18 01 FF F0]\n",
            {"\xff\xfa\x18\x01\xff\xf0"});
        // The second cut falls between the closing 0xFF and 0xF0, where the parser must wait for
        // the next call to see the end.
        row("subnegotiation split", text,
            {"\xff\xfa", "\x18\x01\xff",
             "\xf0"
             "x"},
            "[nvt:NVT: FF FA 18 01 FF F0]\nx", {"\xff\xfa\x18\x01\xff\xf0"});
        // The longest form that still completes: 2 opening bytes, 16 of data and 2 closing bytes
        // make 20.
        row("subnegotiation of 20 bytes completes", text,
            {"\xff\xfa" + QByteArray(16, 'x') + "\xff\xf0"},
            "[nvt:NVT: FF FA" + QString(" 78").repeated(16) + " FF F0]\n",
            {"\xff\xfa" + QByteArray(16, 'x') + "\xff\xf0"});
        // After 2 + 18 = 20 bytes without an end, the collected part is shown as an error, no
        // callback is made, and "Z" is ordinary text again.
        row("over-long subnegotiation", text, {"\xff\xfa" + QByteArray(18, 'x') + "Z"},
            "[err:NVT: FF FA" + QString(" 78").repeated(18) + "]\nZ");

        // Special characters in text mode.
        row("bell beeps", text,
            {"a\x07"
             "b"},
            "ab", none, 1);
        row("bell named outside text mode", names, {"\x07"}, "[sp:#BEL]");
        row("backspace takes pending text", text,
            {"ab\x08"
             "c"},
            "ac");
        // The erased character came with an earlier call, so it has to be removed from the window
        // itself.
        row("backspace takes shown text", text, {"ab", "\x08"}, "a");
        row("backspace takes a line break", text, {"a\n", "\x08"}, "a");
        row("backspace on empty window", text, {"\x08"}, "");
        // The first backspace removes the "A"; the second meets the error marker and leaves it
        // whole.
        row("backspace keeps an error marker", text,
            {"\xff"
             "A",
             "\x08", "\x08"},
            "[err:{FF}]");
        row("backspace named outside text mode", names, {"a\x08"}, "a[sp:#BS]");
    }

    void receivedBytes() {
        QFETCH(Options, options);
        QFETCH(QByteArrayList, chunks);
        QFETCH(QString, expected);
        QFETCH(QByteArrayList, commands);
        QFETCH(int, beeps);
        for (ViewKind kind : kBothKinds) {
            Pane pane(kind);
            apply(*pane.terminal, options);
            for (const QByteArray& chunk : chunks)
                pane.terminal->ShowReceived(chunk);
            // The message names the view, because the same row runs on both and a bare mismatch
            // would not tell which one failed.
            QVERIFY2(pane.received() == expected,
                     qPrintable(QString("%1: %2").arg(kindName(kind), pane.received())));
            QCOMPARE(pane.commands, commands);
            // Beeps are counted by the fake view, so the widget's are not checked.
            if (kind == ViewKind::Fake)
                QCOMPARE(pane.fakeReceived->beeps, beeps);
        }
    }

    void backspaceKeepsLineBreakWithoutDeleteEOL() {
        for (ViewKind kind : kBothKinds) {
            Pane pane(kind);
            pane.terminal->DeleteEOLEnable = false;
            pane.terminal->ShowReceived("a\n");
            pane.terminal->ShowReceived("\x08");
            QCOMPARE(pane.received(), QString("a\n"));
        }
    }

    void sentDataColours() {
        Pane one(ViewKind::Fake);
        one.terminal->ShowSent("hi\xff\xfd\x01");
        QCOMPARE(one.sentWindow(), QString("[sent:hi]\n[snvt:NVT: FF FD 01]\n"));
        // 0xFF is shown as ÿ here, where ShowSent would take it for the start of a command.
        one.terminal->appendPlainSent("\xff\r\nx"); // no NVT parsing, CR LF a line break
        QCOMPARE(one.sentWindow(),
                 QString::fromUtf8("[sent:hi]\n[snvt:NVT: FF FD 01]\n[sent:ÿ]\n[sent:x]"));

        // With these arguments sent text is black, as defaults() checks, so "hi" carries no tag.
        // Sent and received data still go to separate windows.
        Pane two(ViewKind::Fake, true, false);
        two.terminal->ShowSent("hi");
        two.terminal->ShowReceived("yo");
        QCOMPARE(two.sentWindow(), QString("hi"));
        QCOMPARE(two.received(), QString("yo"));
    }

    void messageAndErrorLines() {
        for (ViewKind kind : kBothKinds) {
            Pane pane(kind, true);
            pane.terminal->AddMessageLine("Connected");
            pane.terminal->ShowReceived("ab");
            pane.terminal->AddErrorLine("Lost");
            pane.terminal->AddMessageLine("Again");
            // Message and error lines stand on lines of their own: "ab" is closed with a break
            // before the error, while the first message in the empty window needs none. The sent
            // window gets none of them.
            QCOMPARE(pane.received(), QString("[msg:Connected]\nab\n[err:Lost]\n[msg:Again]\n"));
            QCOMPARE(pane.sentWindow(), QString());
        }
    }

    void hiddenReceivedDataIsStillLogged() {
        Pane pane(ViewKind::Fake);
        auto* log = new QBuffer;
        log->open(QIODevice::WriteOnly);
        pane.terminal->LogHandle.reset(log);
        pane.terminal->LogEnable = true;
        pane.terminal->HideReceived = true;
        // The chunk ends inside a command. Had the parser seen it, it would be waiting for the
        // option byte, and the state check below would tell.
        pane.terminal->ShowReceived(QByteArray("a\xff\xfb", 3));
        QCOMPARE(log->data(), QByteArray("a\xff\xfb", 3));
        QCOMPARE(pane.terminal->LogBytes, qint64(3));
        QVERIFY(pane.terminal->LogChanged);
        QCOMPARE(pane.received(), QString());
        QCOMPARE(pane.terminal->ReceivedState(),
                 TTerminal::WindowState::Text); // nothing was parsed
    }

    // The count of logged bytes goes on past 2 GiB.
    void logCountPassesTwoGigabytes() {
        Pane pane(ViewKind::Fake);
        auto* log = new QBuffer;
        log->open(QIODevice::WriteOnly);
        pane.terminal->LogHandle.reset(log);
        pane.terminal->LogEnable = true;
        // Starts at 2147483637, so 100 more bytes give 2147483737, which no signed 32-bit count
        // can hold.
        pane.terminal->LogBytes = std::numeric_limits<std::int32_t>::max() - 10;
        pane.terminal->ShowReceived(QByteArray(100, 'x'));
        // The conversion to 64 bits comes before the addition; otherwise the expected value itself
        // would overflow.
        QCOMPARE(pane.terminal->LogBytes, qint64(std::numeric_limits<std::int32_t>::max()) + 90);
    }

    // The TCP client answers a WILL ECHO from its NVT callback by sending and showing
    // DO ECHO on the same window.
    void nvtCallbackMayWriteToThePane() {
        Pane pane(ViewKind::Fake);
        kestrum::TTerminalConfig config = pane.terminal->config();
        TTerminal* self = nullptr;
        // The callback belongs to the configuration a terminal is built from, so the terminal has
        // to be replaced. It captures self by reference because the new terminal does not exist
        // yet; self must be set before any data arrives.
        config.OnNVTCommand = [&self](QByteArrayView bytes) {
            if (bytes == QByteArrayView("\xff\xfb\x01")) {
                self->SetLocalEcho(false);
                self->ShowSent("\xff\xfd\x01");
            }
        };
        // The old terminal goes first, so two terminals do not exist on the same windows at one
        // time.
        pane.terminal.reset();
        pane.terminal = std::make_unique<TTerminal>(config);
        self = pane.terminal.get();
        self->SetLocalEcho(true);
        self->ShowReceived("\xff\xfb\x01"
                           "ok");
        // The command is shown before the callback runs, the reply lands right after it, and "ok"
        // from the same chunk follows. The parser must therefore leave the window in order before
        // it calls out.
        QCOMPARE(pane.received(), QString("[nvt:NVT: FF FB 01]\n[snvt:NVT: FF FD 01]\nok"));
        QVERIFY(!self->LocalEchoEnable);
    }

    // Printable text goes into the window in one insertion per call, and the widget sees
    // one document change per display frame however many insertions it was given.
    void textIsInsertedAtOnce() {
        Pane fake(ViewKind::Fake);
        fake.terminal->ShowReceived(QByteArray(500, 'x'));
        QCOMPARE(fake.fakeReceived->appends, 1);

        Pane widget(ViewKind::Widget);
        QSignalSpy changes(widget.editReceived->document(), &QTextDocument::contentsChange);
        // The literal is split before "c", which is a hex digit and would otherwise join the
        // escape.
        widget.terminal->ShowReceived("a\nb\n\xff\xfb\x01"
                                      "c\x07\n");
        widget.terminal->ShowReceived("d");
        // No event loop has run, so no frame has come due and the document is untouched. The read
        // on the next line brings the text out as one change.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(widget.received(), QString("a\nb\n[nvt:NVT: FF FB 01]\nc\nd"));
        QCOMPARE(changes.count(), 1);
    }

    // A stream of lines reaches the window as one insertion, line breaks and all.
    void linesAreInsertedAtOnce() {
        Pane fake(ViewKind::Fake);
        // The dropped CRs must not cut the run either: three lines still make one insertion.
        fake.terminal->ShowReceived("line 1\r\nline 2\r\nline 3");
        QCOMPARE(fake.fakeReceived->appends, 1);
        QCOMPARE(fake.received(), QString("line 1\nline 2\nline 3"));
    }

    void oneReadShowsWhatSingleBytesShow_data() {
        QTest::addColumn<Options>("options");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("deleteEol");
        QTest::addColumn<bool>("textInNvtColour");
        const Options text;
        const Options crMode{TTerminal::kTextMode, false, true, false};
        const Options hexCodes{TTerminal::kHexadecimal, true, true, true};
        auto row = [](const char* name, Options o, const QByteArray& bytes, bool deleteEol = true,
                      bool textInNvtColour = false) {
            QTest::newRow(name) << o << bytes << deleteEol << textInNvtColour;
        };
        // The first backspace takes the line break and the second the "b", so "start ab" ends as
        // "start ac".
        row("backspace takes back a line break", text, "ab\r\n\x08\x08c");
        row("backspace keeps a line break without Delete EOL", text, "ab\r\n\x08c", false);
        // Five backspaces take c, a break, b, a break and a, leaving "start d".
        row("backspaces past several lines", text, "a\nb\nc\x08\x08\x08\x08\x08d");
        // The dropped CR leaves nothing to erase, so the third backspace reaches the space from
        // the earlier call and the result is "startx".
        row("backspace after a dropped CR", text, "ab\r\x08\x08\x08x");
        row("backspace on an empty window", text, "\x08\x08a\x08");
        row("a brace in the NVT colour stays", text, "a}\r\x08\x08b", true, true);
        row("a brace before a line break", text, "}\n\x08\x08x", true, true);
        row("CR mode lines", crMode, "one\rtwo\n\rthree\x08");
        row("NVT command between lines", text, "a\r\n\xff\xfb\x01b\r\n\x08\x08\x08");
        row("stray IAC before a line break", text, "a\xff\nb\x08\x08");
        row("bell between lines", text, "a\n\x07b\x08\x08");
        // Backspace is a control byte like others in this mode, so it is shown and erases nothing.
        row("hex codes", hexCodes, "ab\r\n\x08");
    }

    // Bytes read together show exactly as the same bytes read one at a time (where every
    // line break and every dropped CR reaches the window on its own).
    void oneReadShowsWhatSingleBytesShow() {
        QFETCH(Options, options);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, deleteEol);
        QFETCH(bool, textInNvtColour);
        for (ViewKind kind : kBothKinds) {
            Pane together(kind);
            Pane single(kind);
            for (Pane* pane : {&together, &single}) {
                apply(*pane->terminal, options);
                pane->terminal->DeleteEOLEnable = deleteEol;
                // Gives ordinary text the colour of Telnet commands, so a "}" that was simply
                // received looks the same as one in a command line.
                if (textInNvtColour)
                    pane->terminal->ReceivedColor = pane->terminal->ReceivedNVTColor;
                // Text from an earlier call is already in the window, so backspaces can reach past
                // the start of the bytes under test.
                pane->terminal->ShowReceived("start ");
            }
            together.terminal->ShowReceived(bytes);
            for (const char byte : bytes)
                single.terminal->ShowReceived(QByteArray(1, byte));
            // This compares the two ways of feeding with each other; what the text should be is
            // fixed in receivedBytes.
            QCOMPARE(together.received(), single.received());
        }
    }

    // The steps run on one terminal and build on each other, so their order matters.
    void modeSetsByteClasses() {
        Pane pane(ViewKind::Fake);
        TTerminal& t = *pane.terminal;
        QCOMPARE(t.classOf(10), TTerminal::kNewLine);
        QCOMPARE(t.classOf(13), TTerminal::kControl);
        t.Mode = TTerminal::kHexadecimal;
        t.applyMode(true);
        QVERIFY(t.HexEnable);
        // Bell, backspace, LF and CR lose their special roles here and are displayed like any
        // control byte.
        for (unsigned char b : {7, 8, 10, 13})
            QCOMPARE(t.classOf(b), TTerminal::kControl);
        t.CRLFEnable = false;
        t.applyCrlfEnable(); // CR and LF stay special characters outside Text Mode
        QCOMPARE(t.classOf(13), TTerminal::kControl);
        t.Mode = TTerminal::kTextMode;
        // CRLFEnable is still false from the step above and takes effect now: CR ends the line and
        // LF is dropped. Hex is asked for and refused.
        t.applyMode(true);
        QVERIFY(!t.HexEnable);
        QCOMPARE(t.classOf(13), TTerminal::kNewLine);
        QCOMPARE(t.classOf(10), TTerminal::kControl);
        QCOMPARE(t.classOf(8), TTerminal::kErase);
        QCOMPARE(t.classOf(7), TTerminal::kBell);
        t.NVTEnable = false;
        t.applyNvtEnable();
        QCOMPARE(t.classOf(255), TTerminal::kPrintable);
        // Byte 251 keeps its class, but that matters only after a 255 that opens a command; with
        // NVT off it is shown as û.
        QCOMPARE(t.classOf(251), TTerminal::kNegotiation);
    }

    // The two sets of arguments give opposite starts: local echo off with magenta sent text, or
    // local echo on with black. Word wrap is on in the windows checked.
    void defaults() {
        Pane serial(ViewKind::Fake, false, true);
        QVERIFY(!serial.terminal->LocalEchoEnable);
        QCOMPARE(serial.terminal->SentColor, kestrum::pane_colors::kMagenta);
        QVERIFY(serial.fakeReceived->wordWrap);
        Pane server(ViewKind::Fake, true, false);
        QVERIFY(server.terminal->LocalEchoEnable);
        QCOMPARE(server.terminal->SentColor, kestrum::pane_colors::kBlack);
        QVERIFY(server.fakeSent->wordWrap);
    }
};

WAYFOLD_TEST(TestTerminalPane)
#include "tst_terminal.moc"
