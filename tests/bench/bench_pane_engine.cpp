// The pane engine turning received bytes into window text, in Text Mode and in hex
// display, on a window that only counts what it is given; against copying the same
// bytes with memcpy.
#include "tests/bench/bench_support.h"
#include "testterm/core/panes/terminal.h"

#include <QCoreApplication>

#include <cstring>

namespace {

// A window that keeps its length and its last few characters.
class CountingView final : public kestrum::TerminalView {
public:
    int length() const override { return length_; }
    QString lastChars(int n) const override { return tail_.right(n); }
    kestrum::TColor lastCharColor() const override { return color_; }
    void append(const QString& text, kestrum::TColor color) override {
        length_ += int(text.size());
        tail_ = (tail_ + text).right(8);
        color_ = color;
    }
    void removeLast(int n) override {
        length_ = qMax(0, length_ - n);
        tail_.chop(n);
    }
    void replaceStart(int n, const QString& text, kestrum::TColor) override {
        length_ = qMax(0, length_ - n) + int(text.size());
    }
    void moveCaretToEnd() override {}
    void setWordWrap(bool) override {}
    void beep() override {}
    void setKeyHandler(std::function<void(char32_t)>) override {}

private:
    int length_ = 0;
    QString tail_;
    kestrum::TColor color_ = 0;
};

// Lines of printable text with CR LF, now and then a Telnet negotiation.
QByteArray sampleBytes(qsizetype size) {
    QByteArray out;
    out.reserve(size);
    for (int line = 0; out.size() < size; ++line) {
        out += "Line " + QByteArray::number(line) +
               ": the quick brown fox jumps over the lazy dog 0123456789\r\n";
        if (line % 50 == 0)
            out += QByteArray("\xFF\xFB\x01", 3);
    }
    out.truncate(size);
    return out;
}

double mbPerSecond(qsizetype bytes, double ms) {
    return ms > 0 ? bytes / 1e6 / (ms / 1000.0) : 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const wayfold_bench::Options o = wayfold_bench::parseOptions(argc, argv);
    const qsizetype total = 16 * 1024 * 1024;
    const qsizetype chunk = 4096;
    const QByteArray data = sampleBytes(total);

    QByteArray copy(chunk, Qt::Uninitialized);
    const double memcpyMs = wayfold_bench::bestMs(o.runs, [&] {
        for (qsizetype at = 0; at < total; at += chunk)
            std::memcpy(copy.data(), data.constData() + at, size_t(qMin(chunk, total - at)));
    });

    for (const bool hex : {false, true}) {
        const qsizetype size = hex ? total / 8 : total;
        CountingView view;
        kestrum::TTerminalConfig config;
        config.ReceivedWindow = &view;
        config.SentWindow = &view;
        kestrum::TTerminal pane(config);
        pane.WindowMaxLength = 1000000; // no trimming: the engine alone
        if (hex) {
            pane.Mode = kestrum::TTerminal::kHexadecimal;
            pane.applyMode(true);
        }
        const double ms = wayfold_bench::bestMs(o.runs, [&] {
            for (qsizetype at = 0; at < size; at += chunk)
                pane.ShowReceived(QByteArrayView(data.constData() + at, qMin(chunk, size - at)));
        });
        const double rate = mbPerSecond(size, ms);
        const double goal = hex ? 30 : 100;
        std::printf("pane engine, %s: %.1f MB/s (goal >= %.0f MB/s: %s); memcpy %.0f MB/s\n",
                    hex ? "hex display" : "Text Mode", rate, goal, rate >= goal ? "met" : "NOT met",
                    mbPerSecond(total, memcpyMs));
    }
    return 0;
}
