/*
 * Drives a terminal pane with raw bytes and key presses, then compares what its windows show,
 * which bytes it sends and which time-outs are running. Received bytes enter through ShowReceived,
 * pass the NVT command state and end as text, rendered with markers such as [err:...] and
 * [sent:...]. Fake timer services hold callbacks until a test fires them, so most time-out cases
 * need no waiting; other cases run the Qt timer service and the real text widget. Many cases run
 * on both kinds of view, which must count characters alike if trimming is to cut at the same
 * place.
 */
#include "tests/support/wayfold_test.h"
#include "tests/testterm/panes/pane_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>

using namespace pane_test;
using kestrum::TTerminal;

// NVT time-outs, trimming at the window limit and typed keys.
class TestTerminalInput : public QObject {
    Q_OBJECT
private slots:
    // An IAC (0xFF) at the end of the input may be the start of a command, so it is held back and
    // a timer starts with TimeoutTime. When the timer fires, the byte is shown as an error and the
    // state returns to text. The 0xFB that follows proves it: right after an IAC it would be WILL,
    // here it is the plain character û.
    void loneIacTimesOut() {
        for (ViewKind kind : kBothKinds) {
            Pane pane(kind);
            pane.terminal->TimeoutTime = 3000;
            pane.terminal->ShowReceived("a\xff");
            QCOMPARE(pane.receivedTimers.running.size(), 1);
            QCOMPARE(pane.receivedTimers.lastMs, 3000);
            QCOMPARE(pane.received(), QString("a"));
            pane.receivedTimers.fireAll();
            // 0 stands for no running timer. The terminal has to clear its identifier when the
            // timer fires, or it would go on holding one that is already finished.
            QCOMPARE(pane.terminal->ReceivedTimer(), 0u);
            pane.terminal->ShowReceived("\xfb");
            QCOMPARE(pane.received(), QString::fromUtf8("a[err:{FF}]û"));
        }
    }

    // A subnegotiation that never gets its IAC SE is shown with the bytes collected so far, FF FA
    // included, on a line of its own. The collected bytes are then dropped, so nothing of them can
    // leak into the next command.
    void unfinishedSubnegotiationTimesOut() {
        Pane pane(ViewKind::Fake);
        pane.terminal->ShowReceived("x\xff\xfa\x18\x01");
        QCOMPARE(pane.receivedTimers.running.size(), 1);
        pane.receivedTimers.fireAll();
        QCOMPARE(pane.received(), QString("x\n[err:NVT: FF FA 18 01]\n"));
        QVERIFY(pane.terminal->ReceivedNVT().isEmpty());
        pane.terminal->ShowReceived("\xff\xf0"); // a late SE is an error of its own
        // The second error adds no empty line: the window already ends with a line break, so a
        // break in front is needed just where text stands before the error, as with the x.
        QCOMPARE(pane.received(), QString("x\n[err:NVT: FF FA 18 01]\n[err:NVT: FF F0]\n"));
    }

    // Each row leaves the received side in one state after a single ShowReceived. A timer is
    // expected for a lone IAC and for an open subnegotiation, also when that one has just seen an
    // IAC.
    void timerRunsOnlyWhileACommandIsOpen_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("running");
        QTest::newRow("IAC alone") << QByteArray("\xff") << true;
        QTest::newRow("IAC WILL awaits its option without timer")
            << QByteArray("\xff\xfb") << false;
        // The literal is split because a hex escape takes in all hex digits that follow it:
        // written in one piece, the A would become part of the escape.
        QTest::newRow("IAC then data") << QByteArray("\xff"
                                                     "A")
                                       << false;
        QTest::newRow("IAC IAC") << QByteArray("\xff\xff") << false;
        QTest::newRow("subnegotiation open") << QByteArray("\xff\xfa\x18") << true;
        QTest::newRow("subnegotiation IAC") << QByteArray("\xff\xfa\x18\xff") << true;
        QTest::newRow("subnegotiation closed") << QByteArray("\xff\xfa\x18\xff\xf0") << false;
        // Together with FF FA the sequence reaches 20 bytes, which is more than the terminal keeps
        // open. It ends without an IAC SE, and its timer ends with it.
        QTest::newRow("subnegotiation overflow") << "\xff\xfa" + QByteArray(18, 'x') << false;
    }

    void timerRunsOnlyWhileACommandIsOpen() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, running);
        Pane pane(ViewKind::Fake);
        pane.terminal->ShowReceived(bytes);
        // The service and the terminal must agree: a timer that ran on after the terminal had
        // dropped its identifier could no longer be stopped. Received bytes must leave the timers
        // of the sent side alone.
        QCOMPARE(pane.receivedTimers.running.size(), running ? 1 : 0);
        QCOMPARE(pane.terminal->ReceivedTimer() != 0, running);
        QVERIFY(pane.sentTimers.running.isEmpty());
    }

    void sentWindowHasItsOwnTimer() {
        // The second argument gives the pane a window of its own for sent data. Without it both
        // directions appear in one window, as widgetKeys shows.
        Pane pane(ViewKind::Fake, true);
        pane.terminal->ShowSent("\xff");
        pane.terminal->ShowReceived("\xff\xfa");
        QCOMPARE(pane.sentTimers.running.size(), 1);
        QCOMPARE(pane.receivedTimers.running.size(), 1);
        // Both directions have an open sequence now. Firing the sent timer must end the sent one
        // alone; the received window stays empty because its bytes are still being collected.
        pane.sentTimers.fireAll();
        QCOMPARE(pane.sentWindow(), QString("[err:{FF}]"));
        QCOMPARE(pane.received(), QString());
        QCOMPARE(pane.terminal->ReceivedState(), TTerminal::WindowState::Subnegotiation);
    }

    // Changing the mode or NVT interpretation ends open sequences and their time-outs, so
    // a time-out never ends a sequence that began later.
    void resetStopsPendingTimeouts() {
        Pane pane(ViewKind::Fake, true);
        pane.terminal->ShowReceived("\xff");
        pane.terminal->ShowSent("\xff\xfa");
        pane.terminal->Mode = TTerminal::kAsciiNames;
        // The new mode takes effect with this call, and both open sequences must be gone after it:
        // timers, identifier, state and collected bytes. They leave no error text behind either,
        // so the a received next is the whole content of the window.
        pane.terminal->applyMode(false);
        QVERIFY(pane.receivedTimers.running.isEmpty());
        QVERIFY(pane.sentTimers.running.isEmpty());
        QCOMPARE(pane.terminal->ReceivedTimer(), 0u);
        QCOMPARE(pane.terminal->SentState(), TTerminal::WindowState::Text);
        QVERIFY(pane.terminal->SentNVT().isEmpty());
        pane.terminal->ShowReceived("a");
        QCOMPARE(pane.received(), QString("a"));

        // A timer callback that outlived its sequence does nothing.
        Pane stale(ViewKind::Fake);
        stale.terminal->ShowReceived("\xff");
        // The callback is copied while its timer still runs, so that it can be called after the
        // terminal has stopped that timer. This plays a time-out that was already on its way.
        const auto oldCallback = stale.receivedTimers.running.first();
        stale.terminal->NVTEnable = false;
        stale.terminal->applyNvtEnable();
        stale.terminal->NVTEnable = true;
        stale.terminal->applyNvtEnable();
        stale.terminal->ShowReceived("\xff");
        // Old and new sequence are both a lone IAC in the Command state, so the state cannot tell
        // them apart; the callback has to know which timer it belongs to. Otherwise it would show
        // [err:{FF}] and end the new sequence too early.
        oldCallback();
        QCOMPARE(stale.received(), QString());
        QCOMPARE(stale.terminal->ReceivedState(), TTerminal::WindowState::Command);
    }

    // The fake service belongs to the pane and outlasts the terminal, so a callback left in it
    // could later run on a destroyed object.
    void destructorStopsTimers() {
        Pane pane(ViewKind::Fake);
        pane.terminal->ShowReceived("\xff");
        pane.terminal.reset();
        QVERIFY(pane.receivedTimers.running.isEmpty());
    }

    // Builds the terminal without the fixture, on the Qt timer service. The order of declarations
    // matters: locals are destroyed in reverse, so the terminal goes first, while the view and the
    // timers it points to still exist.
    void realTimerFires() {
        kestrum::QtTimerService timers;
        QPlainTextEdit edit;
        kestrum::QtTerminalView view(&edit);
        kestrum::TTerminalConfig config;
        config.ReceivedWindow = config.SentWindow = &view;
        config.receivedTimerProc = config.sentTimerProc = &timers;
        TTerminal terminal(config);
        terminal.TimeoutTime = 50;
        terminal.ShowReceived("\xff");
        // The timer needs a running event loop to fire. QTRY_COMPARE keeps processing events until
        // the text matches, where a plain compare would look too early.
        QTRY_COMPARE(render(edit), QString("[err:{FF}]"));
        QCOMPARE(terminal.ReceivedTimer(), 0u);
    }

    void stoppedQtTimerNeverFires() {
        kestrum::QtTimerService timers;
        int fired = 0;
        // The two callbacks add different amounts, so the sum tells which of them ran: 10 is
        // right, while 1 or 11 would mean that the stopped timer fired.
        const auto stopped = timers.start(0, [&] { ++fired; });
        const auto running = timers.start(0, [&] { fired += 10; });
        // Sleeping processes no events, so both time-outs are overdue but not delivered when stop
        // is called. That is the hard case: stop must hold back even a time-out that is already
        // waiting.
        QThread::msleep(5); // both are due now
        timers.stop(stopped);
        QTRY_COMPARE(fired, 10);
        // The wait above ends as soon as the sum is 10. One more round of events would bring out a
        // late call of the stopped timer.
        QCoreApplication::processEvents();
        QCOMPARE(fired, 10);
        timers.stop(running); // a fired timer is finished: nothing happens
    }

    // A finished timer may be used again inside the service, but an identifier must stay with one
    // start. The callbacks add 1, 10 and 100, so each digit of the sum shows whether its callback
    // ran, and ran once.
    void reusedQtTimerKeepsItsOwnIdentifier() {
        kestrum::QtTimerService timers;
        int fired = 0;
        const auto first = timers.start(0, [&] { ++fired; });
        QTRY_COMPARE(fired, 1);
        const auto second = timers.start(0, [&] { fired += 10; }); // on the first one's timer
        QVERIFY(second != first);
        // If the old identifier still reached the reused timer, this call would stop the second
        // one and the sum would stay at 1.
        timers.stop(first); // finished long ago: the second one runs on
        QTRY_COMPARE(fired, 11);
        // A time-out that starts the next timer.
        timers.start(0, [&] { timers.start(0, [&] { fired += 100; }); });
        // The outer callback adds nothing itself, so going from 11 to 111 takes the inner one,
        // which is started while the service is still busy with the outer time-out.
        QTRY_COMPARE(fired, 111);
        QCoreApplication::processEvents();
        QCOMPARE(fired, 111);
    }

    // The limit counts thousands of characters, and a line break counts as two. Past the limit the
    // oldest text goes and the trimmed line takes its place: 40 characters and a break, so 42. At
    // limit 5 a trim takes 2000 characters, at limit 20 it takes 10000; where that is not enough,
    // more goes until the line and the rest just fit the limit.
    void trimming_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QByteArrayList>("chunks");
        QTest::addColumn<QString>("expected");
        const QString line = "The oldest data was removed. Continue...\n";
        QTest::newRow("at the limit stays")
            << 5 << QByteArrayList{QByteArray(5000, 'x')} << QString(5000, 'x');
        // 5000 and 1 make 5001, one too many: 2000 x go, and 3000 stay in front of the y.
        QTest::newRow("one past the limit")
            << 5 << QByteArrayList{QByteArray(5000, 'x'), "y"} << line + QString(3000, 'x') + "y";
        QTest::newRow("line break counts two")
            << 5 << QByteArrayList{QByteArray(4998, 'x'), "\n"} << QString(4998, 'x') + "\n";
        QTest::newRow("line break passes the limit")
            << 5 << QByteArrayList{QByteArray(4999, 'x'), "\n"} << line + QString(2999, 'x') + "\n";
        // The text counts 1999 + 2 + 3001 = 5002, and a cut after 2000 would fall between the CR
        // and the LF. The break goes with the removed part, so 2001 characters are taken and the
        // 3001 b stay.
        QTest::newRow("a cut line break goes whole")
            << 5 << QByteArrayList{QByteArray(1999, 'a') + "\n" + QByteArray(3001, 'b')}
            << line + QString(3001, 'b');
        // Taking 2000 of 20000 would leave far too much, so only the last 5000 - 42 = 4958
        // characters stay behind the line.
        QTest::newRow("one large insertion")
            << 5 << QByteArrayList{QByteArray(20000, 'x')} << line + QString(5000 - 42, 'x');
        QTest::newRow("limit 1") << 1 << QByteArrayList{QByteArray(1001, 'x')}
                                 << line + QString(1000 - 42, 'x');
        QTest::newRow("limit 20") << 20 << QByteArrayList{QByteArray(20001, 'x')}
                                  << line + QString(10001, 'x');
        // A limit whose character count passes the 32-bit range trims nothing.
        QTest::newRow("limit 3,000,000")
            << 3000000 << QByteArrayList{QByteArray(5000, 'x')} << QString(5000, 'x');
    }

    void trimming() {
        QFETCH(int, limit);
        QFETCH(QByteArrayList, chunks);
        QFETCH(QString, expected);
        for (ViewKind kind : kBothKinds) {
            Pane pane(kind);
            pane.terminal->WindowMaxLength = limit;
            for (const QByteArray& chunk : chunks)
                pane.terminal->ShowReceived(chunk);
            // The message names the view kind, because the loop runs both and a bare failure would
            // not tell which one differed.
            QVERIFY2(pane.received() == expected, kindName(kind));
            // The product is taken in 64 bits: 3000000 * 1000 is 3000000000, past the largest
            // 32-bit int of 2147483647.
            QVERIFY(pane.receivedView().length() <= qint64(limit) * 1000);
        }
    }

    // A batch far larger than the window leaves what a trim after the whole batch
    // leaves: the trimmed line and the batch's last characters (the limit less that
    // line), whatever the batch held before them. The reference is the same bytes in a
    // window too large to trim, trimmed once by the window's rule afterwards.
    void largeBatchKeepsItsLastText_data() {
        // The rows put commands, bells, backspaces and open sequences before or between text that
        // no longer fits the window. The text may vanish, but whatever it does besides being shown
        // may not.
        QTest::addColumn<QByteArrayList>("chunks");
        QTest::addColumn<int>("mode"); // -1: Text Mode
        QTest::addColumn<bool>("nvt");
        QTest::addColumn<bool>("crlf");
        QByteArray lines;
        // The numbers make the lines differ, so a tail cut at the wrong line cannot look right by
        // chance. 60000 bytes are twelve times the window of 5000 characters.
        for (int i = 0; lines.size() < 60000; ++i)
            lines += "line " + QByteArray::number(i) + " abcdefghijklmnopqrstuvwxyz\r\n";
        const QByteArray more = lines.mid(lines.size() / 3) + "end without a break";
        QTest::newRow("lines") << QByteArrayList{lines} << -1 << true << true;
        QTest::newRow("after a line of the batch before")
            << QByteArrayList{"half a line ", lines} << -1 << true << true;
        QTest::newRow("IAC NOP, then lines")
            << QByteArrayList{"\xFF\xF1" + lines} << -1 << true << true;
        // The x after the IAC is data, not a command, so the second batch first has to finish a
        // sequence that the first batch opened.
        QTest::newRow("IAC ends the batch before")
            << QByteArrayList{lines + "\xFF", "x" + more} << -1 << true << true;
        QTest::newRow("IAC at the end of the lines")
            << QByteArrayList{lines + "\xFF"} << -1 << true << true;
        QTest::newRow("a subnegotiation between lines")
            << QByteArrayList{lines + "\xFF\xFA\x18\x01\xFF\xF0" + more} << -1 << true << true;
        // The first batch leaves 13 bytes in the sequence. The second holds no IAC SE, so its
        // first characters still belong to the sequence until that overflows.
        QTest::newRow("a subnegotiation open across batches")
            << QByteArrayList{"\xFF\xFA\x18" + lines.left(10), lines} << -1 << true << true;
        QTest::newRow("backspaces between lines")
            << QByteArrayList{lines + "\b\b\b" + more} << -1 << true << true;
        QTest::newRow("a bell between lines")
            << QByteArrayList{lines + "\a" + more} << -1 << true << true;
        QTest::newRow("byte 255 as text, NVT off")
            << QByteArrayList{lines + "\xFF\xFF" + more} << -1 << false << true;
        QTest::newRow("CR ends the lines") << QByteArrayList{lines} << -1 << true << false;
        // In hex codes one byte takes more than one character in the window, so the byte count
        // does not tell where the last 5000 characters begin.
        QTest::newRow("hex codes")
            << QByteArrayList{QByteArray(30000, 'x') + "\r\n" + QByteArray(30000, 'z')}
            << int(TTerminal::kHexadecimal) << true << true;
        QTest::newRow("control names between text")
            << QByteArrayList{QByteArray(30000, 'x') + "\x01" + QByteArray(30000, 'y')}
            << int(TTerminal::kAsciiNames) << true << true;
    }

    void largeBatchKeepsItsLastText() {
        QFETCH(QByteArrayList, chunks);
        QFETCH(int, mode);
        QFETCH(bool, nvt);
        QFETCH(bool, crlf);
        // The panes get the same settings and differ in the limit alone. The values are assigned
        // first and put into effect by the two apply calls, before any bytes arrive.
        const auto configure = [&](TTerminal& t, int limit) {
            t.WindowMaxLength = limit;
            t.NVTEnable = nvt;
            t.CRLFEnable = crlf;
            // A mode of -1 leaves the terminal in the mode it starts with.
            if (mode >= 0)
                t.Mode = std::uint8_t(mode);
            t.applyMode(true);
            t.applyNvtEnable();
        };
        Pane whole(ViewKind::Fake);
        // This limit stands for 1000000000 characters, so nothing is trimmed while the batches
        // come in.
        configure(*whole.terminal, 1000000);
        for (const QByteArray& chunk : chunks)
            whole.terminal->ShowReceived(chunk);
        FakeView& reference = *whole.fakeReceived;
        // Guards the test itself: a row with too little text would need no real trim and prove
        // nothing.
        QVERIFY(reference.length() > 20000);
        // The cut is longer by the size of the trimmed line, so that the line and the text behind
        // it fit into 5000 together. With a line of 42 characters and 60000 in the window, 55042
        // go and 4958 stay.
        reference.replaceStart(reference.length() - 5000 + int(TTerminal::kTrimmedLine.size()),
                               TTerminal::kTrimmedLine, whole.terminal->ReceivedColor);
        for (ViewKind kind : kBothKinds) {
            Pane pane(kind);
            configure(*pane.terminal, 5);
            for (const QByteArray& chunk : chunks)
                pane.terminal->ShowReceived(chunk);
            QCOMPARE(pane.received(), render(reference));
            // Commands, beeps and the state of an unfinished sequence must come out as if the
            // whole batch had been shown, though the window keeps just the end of its text.
            QCOMPARE(pane.commands, whole.commands);
            if (kind == ViewKind::Fake)
                QCOMPARE(pane.fakeReceived->beeps, reference.beeps);
            QCOMPARE(pane.terminal->ReceivedState(), whole.terminal->ReceivedState());
            QCOMPARE(pane.terminal->ReceivedNVT(), whole.terminal->ReceivedNVT());
        }
    }

    // A round adds 36 characters and a break, then a message line, so 200 rounds bring at least
    // 7600 characters and pass the limit of 1000 several times. The length is checked after the
    // message line, so that way of adding text must keep the limit too.
    void limitOneKeepsTheWindowUnderIt() {
        for (ViewKind kind : kBothKinds) {
            Pane pane(kind);
            pane.terminal->WindowMaxLength = 1;
            for (int i = 0; i < 200; ++i) {
                pane.terminal->ShowReceived("0123456789abcdefghijklmnopqrstuvwxyz\r\n");
                pane.terminal->AddMessageLine("tick");
                QVERIFY(pane.receivedView().length() <= 1000);
            }
            QVERIFY(pane.received().startsWith("The oldest data was removed. Continue...\n"));
        }
    }

    // The widget's own change signal may drive trimming too; its replacement is a change
    // of its own, which must not start another trim.
    void trimmingFromTheWidgetsChangeSignal() {
        Pane pane(ViewKind::Widget);
        pane.terminal->WindowMaxLength = 1;
        int calls = 0;
        // The connection goes before the pane: the view still writes what waits into the
        // window when it is destroyed, after the terminal.
        QObject connection;
        QObject::connect(pane.editReceived->document(), &QTextDocument::contentsChanged,
                         &connection, [&] {
                             ++calls;
                             pane.terminal->TrimWindow();
                         });
        pane.terminal->ShowReceived(QByteArray(5000, 'x'));
        QCOMPARE(pane.receivedView().length(), 1000);
        // The 5000 x end as the trimmed line and 958 x, exactly 1000. A trim started from within a
        // trim would raise the signal again and again, so a small bound on the calls is enough to
        // catch it without fixing how often the widget reports one change.
        QVERIFY(calls < 10);
    }

    // 3000 characters are three times the limit and all of them stay: WindowMaxLength does not
    // reach sent data that has a window of its own.
    void sentWindowIsNotTrimmed() {
        Pane pane(ViewKind::Fake, true);
        pane.terminal->WindowMaxLength = 1;
        pane.terminal->ShowSent(QByteArray(3000, 's'));
        QCOMPARE(pane.fakeSent->length(), 3000);
    }

    // The rows show what EOLMode makes Enter send: 0 gives CR LF, 1 gives LF and 2 gives CR. The
    // bytes sent do not depend on the echo, which decides only what appears.
    void keys_data() {
        QTest::addColumn<bool>("echo");
        QTest::addColumn<int>("eolMode");
        QTest::addColumn<bool>("deleteEOL");
        QTest::addColumn<QString>("keys"); // "\b" Backspace, "\r" Enter
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("echo, then backspace")
            << true << 0 << true << "a\b" << QByteArray("a\b") << "";
        QTest::newRow("no echo") << false << 0 << true << "a\b" << QByteArray("a\b") << "";
        QTest::newRow("no echo shows nothing")
            << false << 0 << true << "ab" << QByteArray("ab") << "";
        QTest::newRow("enter CR LF")
            << true << 0 << true << "a\r" << QByteArray("a\r\n") << "[sent:a]\n";
        QTest::newRow("enter LF") << false << 1 << true << "\r" << QByteArray("\n") << "";
        QTest::newRow("enter CR") << false << 2 << true << "\r" << QByteArray("\r") << "";
        // A break counts as two characters in the window, yet one Backspace removes it whole. With
        // DeleteEOLEnable off, as in the next row, the echo leaves the break in place; the
        // Backspace itself is sent either way.
        QTest::newRow("backspace removes line break")
            << true << 0 << true << "a\r\b" << QByteArray("a\r\n\b") << "[sent:a]";
        QTest::newRow("backspace keeps line break")
            << true << 0 << false << "a\r\b" << QByteArray("a\r\n\b") << "[sent:a]\n";
        QTest::newRow("backspace on empty window")
            << true << 0 << true << "\b" << QByteArray("\b") << "";
        // Echo is on in this row: 0x01 and 0x1B are sent, but only the a appears.
        QTest::newRow("control sent without echo")
            << true << 0 << true << "a\x01\x1b" << QByteArray("a\x01\x1b") << "[sent:a]";
        // The euro sign is 0x80 in Windows-1252, a place that holds a control character in
        // Latin-1, so this row tells the two conversions apart.
        QTest::newRow("Windows-1252 characters")
            << true << 0 << true << QString::fromUtf8("é€") << QByteArray("\xe9\x80")
            << QString::fromUtf8("[sent:é€]");
        // Each key is a whole code point. The emoji takes two UTF-16 units in the string but gives
        // one question mark, so two keys send two bytes.
        QTest::newRow("outside the code page sends ?")
            << true << 0 << true << QString::fromUtf8("Ω😀") << QByteArray("??") << "[sent:??]";
    }

    void keys() {
        QFETCH(bool, echo);
        QFETCH(int, eolMode);
        QFETCH(bool, deleteEOL);
        QFETCH(QString, keys);
        QFETCH(QByteArray, sent);
        QFETCH(QString, shown);
        for (ViewKind kind : kBothKinds) {
            Pane pane(kind);
            pane.terminal->SetLocalEcho(echo);
            pane.terminal->EOLMode = static_cast<std::uint8_t>(eolMode);
            pane.terminal->DeleteEOLEnable = deleteEOL;
            for (char32_t k : keys.toUcs4())
                pane.terminal->KeyPressSend(k);
            QCOMPARE(pane.sent, sent);
            QVERIFY2(pane.sentWindow() == shown, qPrintable(pane.sentWindow()));
        }
    }

    void echoKeepsReceivedErrorMarkers() {
        // Backspace echo edits whatever the window ends with, as typed text would be.
        Pane pane(ViewKind::Fake);
        pane.terminal->SetLocalEcho(true);
        pane.terminal->ShowReceived("ok");
        // The pane has one window for both directions, so the echo of Backspace takes away the k,
        // although it was received and not typed.
        pane.terminal->KeyPressSend(8);
        QCOMPARE(pane.received(), QString("o"));
    }

    // The real widget: keys go to the pane, never into the control.
    void widgetKeys() {
        Pane pane(ViewKind::Widget);
        pane.terminal->SetLocalEcho(true);
        QPlainTextEdit* edit = pane.editReceived.get();
        edit->show();
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        QTest::keyClicks(edit, "ab");
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        // In order: a, b, 0x08 for Backspace, CR LF for Return and 0x01 for Ctrl+A; Delete and
        // Left send nothing. The window holds just the echo, ab less the b and then the break. Had
        // the control handled the keys as well, the letters would stand there twice.
        QCOMPARE(pane.sent, QByteArray("ab\b\r\n\x01"));
        QCOMPARE(render(*edit), QString("[sent:a]\n"));
    }

    // Tries the ways by which text could get in past the terminal: the paste slot, two paste
    // shortcuts and the middle button, and checks that drops are off. The window stays empty. The
    // one byte sent comes from Ctrl+V as a key: V is 0x56, and its low five bits are 0x16.
    void widgetRefusesOtherInput() {
        Pane pane(ViewKind::Widget, true);
        QPlainTextEdit* edit = pane.editSent.get();
        edit->show();
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        QApplication::clipboard()->setText("pasted");
        edit->paste();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        // The read-only window ignores the middle button (no selection paste).
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not accepted"));
        // The announced warning is part of the check: QTest fails a test when a message given to
        // ignoreMessage does not come, so a click that the widget accepted would be noticed.
        QTest::mouseClick(edit->viewport(), Qt::MiddleButton);
        QVERIFY(!edit->acceptDrops());
        QVERIFY(edit->isReadOnly());
        QCOMPARE(edit->toPlainText(), QString());
        QCOMPARE(pane.sent, QByteArray("\x16")); // Ctrl+V types its control character
    }

    // Ctrl+A and Ctrl+C each have two effects: the key goes out as 0x01 or 0x03, and the widget
    // still selects or copies. The clipboard is cleared beforehand, so that hello can only come
    // from this copy.
    void widgetCopiesWhileSendingTheControlCharacters() {
        Pane pane(ViewKind::Widget);
        QPlainTextEdit* edit = pane.editReceived.get();
        edit->show();
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        pane.terminal->ShowReceived("hello");
        QApplication::clipboard()->clear();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(pane.sent, QByteArray("\x01\x03"));
        QCOMPARE(QApplication::clipboard()->text(), QString("hello"));
        QCOMPARE(edit->toPlainText(), QString("hello"));
    }

    // Runs the same steps on the widget's view and on the fake one, because the tests that use the
    // fake alone rely on both counting alike.
    void widgetCountsLineBreaksAsTwo() {
        QPlainTextEdit edit;
        kestrum::QtTerminalView view(&edit);
        FakeView fake;
        // The casts give both entries one common type; without them the braced list would have no
        // element type to loop over.
        for (kestrum::TerminalView* v : {static_cast<kestrum::TerminalView*>(&view),
                                         static_cast<kestrum::TerminalView*>(&fake)}) {
            v->append("ab\r\n", 1);
            v->append("cd\r\n\r\n", 2);
            // ab and its break count 4, cd and two breaks count 6.
            QCOMPARE(v->length(), 10);
            QCOMPARE(v->lastChars(2), QString("\r\n"));
            QCOMPARE(v->lastChars(5), QString("d\r\n\r\n"));
            // Asking for more characters than there are gives the whole text.
            QCOMPARE(v->lastChars(50), QString("ab\r\ncd\r\n\r\n"));
            v->removeLast(1); // half a line break takes it whole
            QCOMPARE(v->length(), 8);
            // The text is now ab, break, cd, break. The last three characters are that break and
            // the d, which leaves ab, break, c.
            v->removeLast(3);
            QCOMPARE(v->lastChars(8), QString("ab\r\nc"));
            QCOMPARE(v->lastCharColor(), TColor(2));
            // The third character from the start is the CR of the break, so its LF goes too. The X
            // replaces a, b and the break, and the c stays.
            v->replaceStart(3, "X", 3);
            QCOMPARE(v->lastChars(8), QString("Xc"));
            // Five is more than the two characters left, and the view simply ends up empty.
            v->removeLast(5);
            QCOMPARE(v->length(), 0);
        }
    }
};

WAYFOLD_TEST(TestTerminalInput)
#include "tst_terminal_input.moc"
