// The real pane window receiving text at link speed with trimming on (the default
// window limit): 4 KB arrive per event-loop round, as from a busy socket; the window shows
// them once per display frame and the last frame is counted too. Against
// QPlainTextEdit::appendPlainText of the same chunks. Prints the rate and the longest
// event-loop round. Run with QT_QPA_PLATFORM=offscreen where no display is at hand.
#include "tests/bench/bench_support.h"
#include "testterm/core/panes/terminal.h"
#include "testterm/panes/qt_terminal_view.h"

#include <QApplication>
#include <QPlainTextEdit>

namespace {

QByteArray sampleBytes(qsizetype size) {
    QByteArray out;
    out.reserve(size);
    for (int line = 0; out.size() < size; ++line)
        out += "Line " + QByteArray::number(line) +
               ": the quick brown fox jumps over the lazy dog 0123456789\r\n";
    out.truncate(size);
    return out;
}

struct Run {
    double ms = 0;
    double longestRoundMs = 0;
};

Run feed(const QByteArray& data, qsizetype chunk,
         const std::function<void(QByteArrayView)>& deliver,
         const std::function<void()>& finish = {}) {
    Run run;
    QElapsedTimer all;
    all.start();
    for (qsizetype at = 0; at < data.size(); at += chunk) {
        QElapsedTimer round;
        round.start();
        deliver(QByteArrayView(data.constData() + at, qMin(chunk, data.size() - at)));
        QApplication::processEvents();
        run.longestRoundMs = qMax(run.longestRoundMs, double(round.nsecsElapsed()) / 1e6);
    }
    // What is still waiting to be shown counts too.
    if (finish)
        finish();
    QApplication::processEvents();
    run.ms = double(all.nsecsElapsed()) / 1e6;
    return run;
}

double mbPerSecond(qsizetype bytes, double ms) {
    return ms > 0 ? bytes / 1e6 / (ms / 1000.0) : 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qsizetype total = 4 * 1024 * 1024;
    for (int i = 1; i + 1 < argc; i += 2)
        if (QByteArray(argv[i]) == "-megabytes")
            total = qsizetype(QByteArray(argv[i + 1]).toInt()) * 1024 * 1024;
    const qsizetype chunk = 4096;
    const QByteArray data = sampleBytes(total);

    QPlainTextEdit plain;
    plain.resize(640, 480);
    plain.show();
    const Run baseline = feed(data, chunk, [&](QByteArrayView bytes) {
        plain.appendPlainText(QString::fromLatin1(bytes.data(), bytes.size()));
    });

    QPlainTextEdit edit;
    edit.resize(640, 480);
    edit.show();
    kestrum::QtTerminalView view(&edit);
    kestrum::TTerminalConfig config;
    config.ReceivedWindow = &view;
    config.SentWindow = &view;
    kestrum::TTerminal pane(config);
    const Run measured = feed(
        data, chunk, [&](QByteArrayView bytes) { pane.ShowReceived(bytes); },
        [&] { view.flush(); });

    const double rate = mbPerSecond(total, measured.ms);
    std::printf("pane window, received text with trimming: %.1f MB/s (goal >= 12 MB/s: %s), "
                "longest round %.1f ms (goal <= 50 ms: %s); appendPlainText %.1f MB/s, longest "
                "round %.1f ms; ratio %.1fx\n",
                rate, rate >= 12 ? "met" : "NOT met", measured.longestRoundMs,
                measured.longestRoundMs <= 50 ? "met" : "NOT met", mbPerSecond(total, baseline.ms),
                baseline.longestRoundMs, baseline.ms > 0 ? baseline.ms / measured.ms : 0);
    return 0;
}
