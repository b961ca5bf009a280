// How long a key takes at the start of a macro whose one line is very long (1 MB by
// default; a line of a few words again and again, and one of words that all differ),
// against the same keys in a three-line macro, measured in the same run in the
// editor's real main window: each window opens its file from the command line as ZYSEdit
// does, the caret stays at the start of the text, and every key is typed into the window
// as the window system delivers it, from its press until the caret panel shows the new
// column and the window has painted. Both with word wrap on and off.
// Each is reported with min / median / max; the goal is held to the medians. Beside the
// keys, the control laying the long line out once, as it does after a key, on its own.
//
//   -x11           a private X desktop (Xvfb, a session bus, the accessibility bus and
//                  openbox) with the accessibility bridge on, as the journeys' desktop
//                  starts the programs; without it the window runs where QT_QPA_PLATFORM
//                  says (offscreen where no display is at hand)
//   -no-accessibility  the bridge off on the private desktop
//   -megabytes N   length of the long line (1)
//   -keys N        keys typed into each macro (30)
//   -wrap on|off   only with word wrap on, or off (both)
//   -at end        the keys at the end of the long line (and of the three-line macro's
//                  first line) instead of at their start
#include "editor/commands/editor_commands.h"
#include "editor/commands/status_panels.h"
#include "editor/core/document.h"
#include "editor/main_form.h"
#include "editor/run/macro_runner.h"
#include "tests/bench/bench_support.h"
#include "tests/bench/private_display.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread spreadOf(std::vector<double> values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs = 120000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// What one macro's keys cost.
struct Typed {
    std::vector<double> keys;
    // The control laying out the macro's first line once, after one character of it
    // changed its style, as after each key: the part of a key no setting of the control
    // bounds in a long line.
    std::vector<double> layouts;
};

// The control lays out the first line again, `times` times, each after the first
// character's style changed (and back), as a key's restyling does.
void layOutFirstLine(QsciScintilla* memo, int times, std::vector<double>& ms) {
    using Sci = QsciScintillaBase;
    const int style = int(memo->SendScintilla(Sci::SCI_GETSTYLEAT, 0L));
    QElapsedTimer t;
    for (int i = 0; i < times; ++i) {
        memo->SendScintilla(Sci::SCI_STARTSTYLING, 0L);
        memo->SendScintilla(Sci::SCI_SETSTYLING, 1L, long(i % 2 ? style : style ^ 1));
        t.restart();
        memo->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, 1L);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    memo->SendScintilla(Sci::SCI_STARTSTYLING, 0L);
    memo->SendScintilla(Sci::SCI_SETSTYLING, 1L, long(style));
}

// Opens `path` in a fresh main window with word wrap on or off and types `keys` letters
// at the start of its text, or at the end of its first line.
bool typeInto(const QString& path, bool wordWrap, bool atEnd, int keys, Typed& typed) {
    auto form = std::make_unique<zysedit::TfrmMain>();
    form->start({path});
    if (!waitUntil([&] { return form->startupComplete(); }))
        return false;
    QCoreApplication::processEvents();
    form->runner().warningTimer().stop(); // no interpreter is installed here
    QAction* wrap = form->commands().action("dxWordWrap");
    if (wrap->isChecked() != wordWrap)
        wrap->trigger();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        return false;
    QsciScintilla* memo = form->Memo1();
    memo->setFocus();
    QWindow* window = form->windowHandle();
    QTest::keyClick(window, Qt::Key_Home, Qt::ControlModifier);
    if (atEnd)
        QTest::keyClick(window, Qt::Key_End);
    QCoreApplication::processEvents();
    const zysedit::StatusPanels* status = form->dxSBar();
    QElapsedTimer t;
    for (int i = 0; i < keys; ++i) {
        const QString before = status->caretText();
        const char letter = char('a' + i % 26);
        t.restart();
        QTest::keyClick(window, letter);
        if (!waitUntil([&] { return status->caretText() != before; }, 60000))
            return false;
        QCoreApplication::processEvents(); // the paint of the change
        typed.keys.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    layOutFirstLine(memo, 10, typed.layouts);
    form->document().UpdateTitle(false); // closed without the save question
    form->close();
    return true;
}

void printSpread(const QByteArray& what, const std::vector<double>& ms) {
    const Spread s = spreadOf(ms);
    std::printf("  %s: min / median / max %.1f / %.1f / %.1f ms\n", what.constData(), s.min,
                s.median, s.max);
}

} // namespace

int main(int argc, char** argv) {
    wayfold_bench::PrivateDisplay display;
    const bool x11 = wayfold_bench::wantsPrivateDisplay(argc, argv);
    bool accessibility = x11;
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "-no-accessibility") == 0)
            accessibility = false;
    if (x11 && !display.start()) {
        std::printf("no private X desktop: %s\n", display.error().c_str());
        return 1;
    }
    // The journeys' desktop starts every program with the bridge to the accessibility bus.
    if (accessibility)
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QTemporaryDir dir;
    wayfold_bench::usePrivateFolders(dir);
    // The key words and templates beside the built programs.
    qputenv("WAYFOLD_PROGRAM_DIR", WAYFOLD_BINARY_DIR "/bin");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZYSEdit"));
    double megabytes = 1;
    int keys = 30;
    std::vector<bool> wrapModes{false, true};
    bool atEnd = false;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "-at") == 0)
            atEnd = qstrcmp(argv[i + 1], "end") == 0;
        if (qstrcmp(argv[i], "-wrap") == 0)
            wrapModes = {qstrcmp(argv[i + 1], "on") == 0};
        if (qstrcmp(argv[i], "-megabytes") == 0)
            megabytes = QByteArray(argv[i + 1]).toDouble();
        if (qstrcmp(argv[i], "-keys") == 0)
            keys = QByteArray(argv[i + 1]).toInt();
    }
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        wayfold_bench::writeBytes(dir.filePath(name), bytes);
        return dir.filePath(name);
    };
    const QString small =
        write(QStringLiteral("small.zys"),
              "connect 'host.example:23'\r\nwait 'login:'\r\nsendln '$USER$'\r\n");
    // One line of words, strings and variables, as a macro joined into one line has it:
    // the same few words again and again, and words that differ (a host name each), which
    // the control measures one by one.
    const qsizetype bytes = qsizetype(megabytes * 1024 * 1024);
    const auto longLine = [&](bool distinct) {
        QByteArray line;
        line.reserve(bytes + 64);
        for (int n = 0; line.size() < bytes; ++n)
            line += distinct ? "sendln 'host" + QByteArray::number(n) + "' wait 'login:' "
                             : QByteArray("sendln '$USER$' wait 'login:' ");
        return line + "\r\n";
    };
    const QByteArray size = QByteArray::number(megabytes) + " MB line";
    const std::vector<std::pair<QByteArray, QString>> large{
        {size + " of repeated words", write(QStringLiteral("repeated.zys"), longLine(false))},
        {size + " of distinct words", write(QStringLiteral("distinct.zys"), longLine(true))}};

    std::printf("window on %s, accessibility bridge %s, %d keys per macro\n",
                x11 ? ("a private X server " + display.display()).c_str()
                    : qPrintable(QGuiApplication::platformName()),
                accessibility ? "on" : "off", keys);
    for (const bool wordWrap : wrapModes) {
        const QByteArray mode = wordWrap ? "word wrap on" : "word wrap off";
        Typed baseline;
        if (!typeInto(small, wordWrap, atEnd, keys, baseline)) {
            std::printf("a window did not open its macro or did not follow the keys\n");
            return 1;
        }
        std::printf("%s:\n", mode.constData());
        printSpread("three-line macro, key", baseline.keys);
        for (const auto& [what, path] : large) {
            Typed typed;
            if (!typeInto(path, wordWrap, atEnd, keys, typed)) {
                std::printf("a window did not open its macro or did not follow the keys\n");
                return 1;
            }
            printSpread(what + (atEnd ? ", key at its end" : ", key at its start"), typed.keys);
            printSpread(what + ", the control laying the line out once", typed.layouts);
            wayfold_bench::report(
                ("  " + what + ", median key, " + mode).constData(), spreadOf(typed.keys).median,
                ("three-line macro, " + mode).constData(), spreadOf(baseline.keys).median, 3.0);
        }
    }
    return 0;
}
