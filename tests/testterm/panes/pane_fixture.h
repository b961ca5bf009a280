/*
 * Builds a kestrum::TTerminal on windows and timers that a test controls, and turns what it drew
 * into one comparable string. Pane owns the views, timers and buffers and hands the terminal raw
 * pointers to them, so they have to live as long as it does. The render overloads feed characters
 * or text fragments through Renderer, which hides how the text was cut up, so one expected string
 * can serve both kinds of window. FakeTimers runs a callback when the test calls fireAll, not when
 * time passes.
 */
#pragma once
// Pane test fixtures: an in-memory window that counts a line break as the pane does, a
// timer service fired by hand, and a pane built on either kind of window.
#include "testterm/core/panes/terminal.h"
#include "testterm/panes/qt_terminal_view.h"

#include <QByteArrayList>
#include <QMap>
#include <QPlainTextEdit>
#include <QString>
#include <QTextBlock>
#include <QVector>

#include <memory>

namespace pane_test {

using kestrum::TColor;

// Window text kept as the pane counts it, with a colour per character.
class FakeView final : public kestrum::TerminalView {
public:
    // A line break counts as two, as text keeps both its CR and its LF.
    int length() const override { return static_cast<int>(text.size()); }
    QString lastChars(int n) const override { return text.right(n); }
    // An empty window answers 0, which Renderer treats as black.
    TColor lastCharColor() const override { return colors.isEmpty() ? 0 : colors.last(); }
    void append(const QString& t, TColor color) override {
        ++appends;
        text += t;
        // One colour goes in per character, because render reads text and colors with the same
        // index.
        colors.insert(colors.size(), t.size(), color);
    }
    void removeLast(int n) override {
        // Asking for more than there is empties the window. A cut inside a break moves back so
        // that the whole break goes: "ab\r\n" less 1 would cut at 3, moves to 2 and leaves "ab".
        qsizetype cut = std::max<qsizetype>(0, text.size() - n);
        if (splitsBreak(cut))
            --cut;
        text.truncate(cut);
        colors.resize(cut);
    }
    void replaceStart(int n, const QString& t, TColor color) override {
        // Here the cut moves forward instead: replacing 1 character of "\r\nab" removes both CR
        // and LF, and t goes in front of "ab".
        qsizetype cut = std::min<qsizetype>(n, text.size());
        if (splitsBreak(cut))
            ++cut;
        text.remove(0, cut);
        colors.remove(0, cut);
        text.prepend(t);
        colors.insert(0, t.size(), color);
    }
    void moveCaretToEnd() override {}
    void setWordWrap(bool on) override { wordWrap = on; }
    void beep() override { ++beeps; }
    void setKeyHandler(std::function<void(char32_t)> handler) override {
        keyHandler = std::move(handler);
    }

    QString text;
    QVector<TColor> colors;
    bool wordWrap = false;
    int beeps = 0;
    int appends = 0;
    std::function<void(char32_t)> keyHandler;

private:
    // The two bounds come first, since they keep both index reads inside the text; a cut at either
    // end splits nothing.
    bool splitsBreak(qsizetype cut) const {
        return cut > 0 && cut < text.size() && text[cut - 1] == '\r' && text[cut] == '\n';
    }
};

class FakeTimers final : public kestrum::TimerService {
public:
    TimerId start(int ms, std::function<void()> fired) override {
        // The count rises before use, so the first id is 1 and 0 is not handed out.
        const TimerId id = ++next;
        running[id] = std::move(fired);
        lastMs = ms;
        return id;
    }
    void stop(TimerId id) override { running.remove(id); }
    // Fires the only running timer.
    void fireAll() {
        // The map is copied and cleared before the callbacks run: one that starts a timer again
        // would otherwise change the map being walked. The new timer waits for the next call.
        const auto timers = running;
        running.clear();
        for (const auto& fired : timers)
            fired();
    }
    QMap<TimerId, std::function<void()>> running;
    TimerId next = 0;
    int lastMs = 0;
};

inline QString colorName(TColor c) {
    using namespace kestrum::pane_colors;
    switch (c) {
    case kMagenta:
        return "sent";
    case kBlue:
        return "nvt";
    case kSkyBlue:
        return "snvt";
    case kSilver:
        return "sp";
    case kRed:
        return "err";
    case kGreen:
        return "msg";
    default:
        // An unlisted colour shows as its hex number, so a failed comparison tells which one it
        // was.
        return QString::number(c, 16);
    }
}

// Lines of coloured runs as one string: lines joined by "\n", a run in any colour but
// black written "[name:text]".
class Renderer {
public:
    void add(const QString& text, TColor color) {
        if (text.isEmpty())
            return;
        // Text in the colour of the open run joins it, so single characters from FakeView and
        // longer fragments from a widget give the same result.
        if (!runText_.isEmpty() && color == color_) {
            runText_ += text;
            return;
        }
        closeRun();
        runText_ = text;
        color_ = color;
    }
    // A run ends at the break even if its colour goes on: red "a" and "b" on two lines give
    // "[err:a]\n[err:b]".
    void lineBreak() {
        closeRun();
        out_ += '\n';
    }
    QString result() {
        // The last run is still held back at this point and would be missing without this.
        closeRun();
        return out_;
    }

private:
    void closeRun() {
        if (runText_.isEmpty())
            return;
        out_ += color_ == 0 ? runText_ : "[" + colorName(color_) + ":" + runText_ + "]";
        runText_.clear();
    }
    QString out_;
    QString runText_;
    TColor color_ = 0;
};

inline QString render(const FakeView& v) {
    Renderer r;
    for (qsizetype i = 0; i < v.text.size(); ++i) {
        // Only CR directly followed by LF is a break; either one alone is kept as an ordinary
        // character.
        if (v.text[i] == '\r' && i + 1 < v.text.size() && v.text[i + 1] == '\n') {
            r.lineBreak();
            ++i;
        } else {
            r.add(QString(v.text[i]), v.colors[i]);
        }
    }
    return r.result();
}

inline QString render(const QPlainTextEdit& edit) {
    Renderer r;
    // Breaks go between blocks, not after the last one, so an empty document, which has one empty
    // block, gives an empty string.
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        if (block != edit.document()->begin())
            r.lineBreak();
        for (auto it = block.begin(); !it.atEnd(); ++it)
            r.add(it.fragment().text(),
                  kestrum::fromQColor(it.fragment().charFormat().foreground().color()));
    }
    return r.result();
}

enum class ViewKind { Fake, Widget };

// One pane with its windows of one kind. Two-window panes get a separate sent window.
struct Pane {
    explicit Pane(ViewKind kind, bool twoWindows = false, bool localEchoItem = true) : kind(kind) {
        kestrum::TTerminalConfig config;
        config.Prefix = "Serial";
        config.localEchoItem = localEchoItem;
        config.nvtEnableItem = true;
        if (kind == ViewKind::Fake) {
            fakeReceived = std::make_unique<FakeView>();
            fakeSent = twoWindows ? std::make_unique<FakeView>() : nullptr;
            config.ReceivedWindow = fakeReceived.get();
            // With one window both config entries name the same view, so sent and received text
            // mix in it.
            config.SentWindow = twoWindows ? fakeSent.get() : fakeReceived.get();
        } else {
            editReceived = std::make_unique<QPlainTextEdit>();
            qtReceived = std::make_unique<kestrum::QtTerminalView>(editReceived.get());
            if (twoWindows) {
                editSent = std::make_unique<QPlainTextEdit>();
                qtSent = std::make_unique<kestrum::QtTerminalView>(editSent.get());
            }
            config.ReceivedWindow = qtReceived.get();
            config.SentWindow = twoWindows ? qtSent.get() : qtReceived.get();
        }
        // These callbacks hold this, so a Pane must stay where it was built. sent runs the output
        // together, while commands keeps one entry per call.
        config.OnSend = [this](QByteArrayView b) { sent += b.toByteArray(); };
        config.OnNVTCommand = [this](QByteArrayView b) { commands << b.toByteArray(); };
        config.receivedTimerProc = &receivedTimers;
        config.sentTimerProc = &sentTimers;
        terminal = std::make_unique<kestrum::TTerminal>(config);
    }

    // The windows' text; a widget view first shows what waits.
    QString received() const {
        if (qtReceived)
            qtReceived->flush();
        return kind == ViewKind::Fake ? render(*fakeReceived) : render(*editReceived);
    }
    QString sentWindow() const {
        // Without a separate sent window this renders the shared one, received text included.
        if (kind == ViewKind::Fake)
            return render(fakeSent ? *fakeSent : *fakeReceived);
        (qtSent ? qtSent : qtReceived)->flush();
        return render(editSent ? *editSent : *editReceived);
    }
    kestrum::TerminalView& receivedView() const { return *terminal->ReceivedWindow(); }

    ViewKind kind;
    std::unique_ptr<FakeView> fakeReceived, fakeSent;
    std::unique_ptr<QPlainTextEdit> editReceived, editSent;
    std::unique_ptr<kestrum::QtTerminalView> qtReceived, qtSent;
    FakeTimers receivedTimers, sentTimers;
    QByteArray sent;
    QByteArrayList commands;
    // Declared last and so destroyed first, while the views, timers and buffers it points to still
    // exist. For the same reason the Qt views follow the edits they wrap.
    std::unique_ptr<kestrum::TTerminal> terminal;
};

inline const ViewKind kBothKinds[] = {ViewKind::Fake, ViewKind::Widget};

inline const char* kindName(ViewKind k) {
    return k == ViewKind::Fake ? "fake view" : "widget view";
}

} // namespace pane_test
