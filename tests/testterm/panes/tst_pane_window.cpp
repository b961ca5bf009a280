/*
 * Feeds the same repeatable byte streams to panes that differ in their view or in how the stream
 * is cut, and requires the same text, length and tail from them. The widget view holds appended
 * text back until a frame, a flush or a read shows it, while the fake view applies each insertion
 * and trim straight away and serves as the reference. Lengths are therefore compared while text is
 * still waiting as well as after it is shown. The remaining tests cover what happens to waiting
 * text when the window is cleared or written to directly.
 */
#include "tests/support/wayfold_test.h"
#include "tests/testterm/panes/pane_fixture.h"

#include "testterm/tabs/tcp_client_link.h"

#include <QRandomGenerator>
#include <QSignalSpy>

using namespace pane_test;
using kestrum::TTerminal;

namespace {

// A received stream of text, line breaks, control characters, backspaces and Telnet
// commands, the same for every run.
QByteArray mixedStream(int pieces) {
    static const QByteArrayList kinds = {"lorem ",
                                         "ipsum dolor ",
                                         "\r\n",
                                         "\n",
                                         "\x08",
                                         "\x07",
                                         "\x01",
                                         "\xff\xfb\x01",
                                         "\xff\xfa\x18\x01\xff\xf0",
                                         "\xff\x41", // 0xFF, then "A"
                                         "\xff\xf1",
                                         QByteArray(40, 'w'),
                                         "\x80\xe9"};
    // The fixed seed gives the same picks in every run, so a failing stream can be replayed.
    QRandomGenerator random(38);
    QByteArray out;
    for (int i = 0; i < pieces; ++i)
        out += kinds[random.bounded(int(kinds.size()))];
    return out;
}

// The stream cut into chunks of 1 to maxChunk bytes.
QByteArrayList chunked(const QByteArray& bytes, int maxChunk) {
    QRandomGenerator random(7);
    QByteArrayList out;
    for (qsizetype at = 0; at < bytes.size();) {
        // bounded(maxChunk) yields 0 to maxChunk - 1, and adding 1 keeps a chunk from being empty,
        // so the loop moves on. The last chunk is cut to what is left: with 2 bytes left and a
        // draw of 5, the size is 2. Cuts may fall inside a Telnet command or between CR and LF.
        const qsizetype size = std::min<qsizetype>(1 + random.bounded(maxChunk), bytes.size() - at);
        out << bytes.mid(at, size);
        at += size;
    }
    return out;
}

struct DisplayCase {
    int mode = TTerminal::kTextMode;
    bool hex = false;
};

// Mode has to be set before applyMode, which works out the byte classes from it and decides
// whether hex may stay on.
void apply(TTerminal& t, const DisplayCase& d) {
    t.Mode = static_cast<std::uint8_t>(d.mode);
    t.applyMode(d.hex);
}

} // namespace

// Lets the struct be a column of test data. The macro must stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(DisplayCase)

// The widget collects appended text and shows it once per display frame; what it shows
// must be exactly what a window that shows every append at once holds.
class PaneWindowTest : public QObject {
    Q_OBJECT
private slots:
    void manySmallAppendsShowLikeOne() {
        // 1500 pieces of at most 40 bytes make no more than 60000 bytes, far below the limit of
        // 1000 thousand characters.
        const QByteArray stream = mixedStream(1500);
        Pane whole(ViewKind::Widget);
        whole.terminal->WindowMaxLength = 1000; // no trimming here
        whole.terminal->ShowReceived(stream);
        Pane pieces(ViewKind::Widget);
        pieces.terminal->WindowMaxLength = 1000;
        for (const QByteArray& chunk : chunked(stream, 5))
            pieces.terminal->ShowReceived(chunk);
        // The length comes first, while the text may still be waiting; received() makes the widget
        // show it.
        QCOMPARE(pieces.receivedView().length(), whole.receivedView().length());
        QCOMPARE(pieces.received(), whole.received());
        // Guards against a comparison of two equally wrong texts: a negotiation command must have
        // been recognised although the cuts are at most 5 bytes apart.
        QVERIFY(pieces.received().contains("[nvt:NVT: FF FB 01]"));
    }

    // Against the in-memory window, which trims after every insertion.
    void framesShowWhatEveryAppendWouldShow_data() {
        QTest::addColumn<DisplayCase>("display");
        // The limit is in thousands of characters, as in WindowMaxLength.
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("maxChunk");
        QTest::addColumn<int>("framesEvery"); // chunks between two frames, 0: one at the end
        const DisplayCase text;
        const DisplayCase hex{TTerminal::kAsciiNames, true};
        const DisplayCase names{TTerminal::kAsciiNames, false};
        QTest::newRow("text, small chunks, one frame") << text << 5 << 7 << 0;
        QTest::newRow("text, small chunks, many frames") << text << 5 << 7 << 13;
        QTest::newRow("text, socket reads, a frame each") << text << 5 << 4096 << 1;
        QTest::newRow("text, limit 1") << text << 1 << 300 << 3;
        QTest::newRow("text, limit 20, one frame") << text << 20 << 4096 << 0;
        QTest::newRow("hex, small chunks") << hex << 5 << 9 << 17;
        QTest::newRow("hex, one frame") << hex << 2 << 4096 << 0;
        QTest::newRow("names, many frames") << names << 3 << 50 << 2;
    }

    void framesShowWhatEveryAppendWouldShow() {
        QFETCH(DisplayCase, display);
        QFETCH(int, limit);
        QFETCH(int, maxChunk);
        QFETCH(int, framesEvery);
        Pane fake(ViewKind::Fake);
        Pane widget(ViewKind::Widget);
        for (Pane* pane : {&fake, &widget}) {
            apply(*pane->terminal, display);
            pane->terminal->WindowMaxLength = limit;
        }
        const QByteArrayList chunks = chunked(mixedStream(3000), maxChunk);
        for (int i = 0; i < chunks.size(); ++i) {
            for (Pane* pane : {&fake, &widget}) {
                pane->terminal->ShowReceived(chunks[i]);
                // A message line goes in with chunks 0, 97, 194 and so on, so insertions that do
                // not come from the stream take part in the trimming too.
                if (i % 97 == 0)
                    pane->terminal->AddMessageLine("tick");
            }
            // Compared before the flush, so the widget's length has to allow for waiting text and
            // for trims it has not carried out yet.
            QCOMPARE(widget.receivedView().length(), fake.receivedView().length());
            if (framesEvery > 0 && i % framesEvery == 0)
                widget.qtReceived->flush();
        }
        // Proves that trimming took place; without it the row would compare two windows that never
        // reached their limit.
        QVERIFY(fake.received().startsWith("The oldest data was removed. Continue...\n"));
        QCOMPARE(widget.received(), fake.received());
        // Length and tail are checked once more now that received() has brought the document up to
        // date.
        QCOMPARE(widget.receivedView().length(), fake.receivedView().length());
        QCOMPARE(widget.receivedView().lastChars(300), fake.receivedView().lastChars(300));
    }

    // One batch many times the limit: the document only ever receives what trimming keeps.
    void batchBeyondTheLimitInsertsOnlyWhatStays() {
        QByteArray lines;
        for (int i = 0; lines.size() < 200000; ++i)
            lines += "line " + QByteArray::number(i) + " of the batch\r\n";
        Pane fake(ViewKind::Fake);
        Pane widget(ViewKind::Widget);
        widget.editReceived->setPlainText("earlier text"); // the document's own part goes too
        fake.fakeReceived->text = "earlier text";
        // The fake keeps one colour per character, so colors must be as long as the text set by
        // hand.
        fake.fakeReceived->colors.fill(0, fake.fakeReceived->text.size());
        qint64 added = 0;
        // Connected after the earlier text was set, so the sum covers only what the batch adds to
        // the document.
        QObject::connect(widget.editReceived->document(), &QTextDocument::contentsChange,
                         [&](int, int, int charsAdded) { added += charsAdded; });
        // A little over 200000 bytes in steps of 65536 makes four calls, with no frame in between.
        for (int at = 0; at < lines.size(); at += 65536)
            for (Pane* pane : {&fake, &widget})
                pane->terminal->ShowReceived(lines.mid(at, 65536));
        QCOMPARE(widget.received(), fake.received());
        // At most 5000 characters may be inserted for the whole batch. Inserting everything and
        // trimming afterwards would show the same text but add some 200000.
        QVERIFY2(added <= 5000, qPrintable(QString::number(added)));
        QVERIFY(widget.received().endsWith("of the batch\n"));
    }

    // The clear is made on the edit widget itself, not through the view, and the view still has to
    // forget its waiting text.
    void clearDropsWaitingText() {
        Pane pane(ViewKind::Widget);
        pane.terminal->ShowReceived("shown\r\n");
        pane.qtReceived->flush();
        pane.terminal->ShowReceived("waiting");
        pane.editReceived->clear();
        QCOMPARE(pane.receivedView().length(), 0);
        QCOMPARE(pane.received(), QString());

        // A trim still waiting goes with it.
        pane.terminal->WindowMaxLength = 1;
        // 3000 characters against a limit of one thousand leave a trim pending along with the
        // text.
        pane.terminal->ShowReceived(QByteArray(3000, 'x'));
        pane.editReceived->clear();
        QTest::qWait(50); // a frame passes: nothing comes back
        QCOMPARE(pane.editReceived->toPlainText(), QString());
        pane.terminal->ShowReceived("new");
        QCOMPARE(pane.received(), QString("new"));
        // The count starts again from zero after the clear; a leftover from the dropped text would
        // show here.
        QCOMPARE(pane.receivedView().length(), 3);
    }

    // Every character the document takes as a paragraph break counts as one line break
    // before the frame as after it.
    void waitingTextCountsBreaksAsTheDocumentDoes() {
        QPlainTextEdit edit;
        kestrum::QtTerminalView view(&edit);
        // CR LF inside one append is a single break, but a CR ending one append and an LF opening
        // the next are two. That gives six breaks and the seven blocks a, b, c, d, e, an empty one
        // and f.
        view.append(QString("a\rb\nc\r\nd") + QChar::ParagraphSeparator + "e\r", 1);
        view.append("\nf", 2);
        const int waiting = view.length();
        // Six letters and six breaks of two characters make 18, so asking for 20 returns the whole
        // text.
        const QString last = view.lastChars(20);
        view.flush();
        QCOMPARE(edit.blockCount(), 7);
        QCOMPARE(view.length(), waiting);
        QCOMPARE(view.lastChars(20), last);
        QCOMPARE(last, QString("a\r\nb\r\nc\r\nd\r\ne\r\n\r\nf"));
    }

    void frameShowsTextWithoutBeingAsked() {
        Pane pane(ViewKind::Widget);
        pane.terminal->ShowReceived("by itself");
        // Reads the document directly, since received() would itself bring the text out. The wait
        // runs the event loop, which lets the frame come due.
        QTRY_COMPARE(pane.editReceived->toPlainText(), QString("by itself"));
        QCOMPARE(pane.editReceived->textCursor().position(), 9);
    }

    // Code that writes to a pane window directly comes after the text given before it.
    void directWritesFollowWaitingText() {
        Pane pane(ViewKind::Widget);
        pane.terminal->ShowReceived("challenge");
        // The answer goes straight into the widget, so "challenge" has to be shown first or the
        // two would change places. Text received later follows the blank line that the answer
        // leaves.
        kestrum::addAnswerLines(pane.editReceived.get(), "answer");
        QCOMPARE(pane.editReceived->toPlainText(), QString("challenge\nanswer\n\n"));
        pane.terminal->ShowReceived("more");
        QCOMPARE(pane.received(), QString("challenge\nanswer\n\nmore"));
    }
};

WAYFOLD_TEST(PaneWindowTest)
#include "tst_pane_window.moc"
