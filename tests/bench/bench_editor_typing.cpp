// How long a key takes in the macro editor's real main window with a large macro, against
// the same keys in a three-line macro, measured in the same run: each window opens its
// file from the command line as ZYSEdit does, the caret goes to the end (Ctrl+End), and
// every key is typed into the window as the window system delivers it, from its press
// until the caret panel shows the new column and the window has painted.
// Run with QT_QPA_PLATFORM=offscreen where no display is at hand.
//
//   -megabytes N   size of the large macro (5)
//   -keys N        keys typed into each macro (40; the median counts)
#include "editor/commands/editor_commands.h"
#include "editor/commands/status_panels.h"
#include "editor/core/document.h"
#include "editor/main_form.h"
#include "editor/run/macro_runner.h"
#include "tests/bench/bench_support.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Typing {
    std::vector<double> ms; // each key
    double openMs = 0;      // from the command line until the window has painted
    double median() const {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0 : sorted[sorted.size() / 2];
    }
};

bool waitUntil(const std::function<bool()>& done, int timeoutMs = 60000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Opens `path` in a fresh main window, with word wrap on or off, and types `keys` letters
// at the end of its text.
bool typeInto(const QString& path, bool wordWrap, int keys, Typing& out) {
    QElapsedTimer t;
    t.start();
    auto form = std::make_unique<zysedit::TfrmMain>();
    form->Start({path});
    if (!waitUntil([&] { return form->startupComplete(); }))
        return false;
    QCoreApplication::processEvents();
    out.openMs = double(t.nsecsElapsed()) / 1e6;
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
    QTest::keyClick(window, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    const zysedit::StatusPanels* status = form->dxSBar();
    for (int i = 0; i < keys; ++i) {
        const QString before = status->caretText();
        const char letter = char('a' + i % 26);
        t.restart();
        QTest::keyClick(window, letter);
        if (!waitUntil([&] { return status->caretText() != before; }, 10000))
            return false;
        QCoreApplication::processEvents(); // the paint of the change
        out.ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    form->document().UpdateTitle(false); // closed without the save question
    form->close();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    wayfold_bench::usePrivateFolders(dir);
    // The key words and templates beside the built programs.
    qputenv("WAYFOLD_PROGRAM_DIR", WAYFOLD_BINARY_DIR "/bin");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZYSEdit"));
    double megabytes = 5;
    int keys = 40;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "-megabytes") == 0)
            megabytes = QByteArray(argv[i + 1]).toDouble();
        if (qstrcmp(argv[i], "-keys") == 0)
            keys = QByteArray(argv[i + 1]).toInt();
    }
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    const QString small =
        write(QStringLiteral("small.zys"),
              "connect 'host.example:23'\r\nwait 'login:'\r\nsendln '$USER$'\r\n");
    const QString large = write(QStringLiteral("large.zys"),
                                wayfold_bench::largeMacro(qsizetype(megabytes * 1024 * 1024)));

    Typing smallWrapped, largeWrapped, largeUnwrapped;
    if (!typeInto(small, true, keys, smallWrapped) || !typeInto(large, true, keys, largeWrapped) ||
        !typeInto(large, false, keys, largeUnwrapped)) {
        std::printf("a window did not open its macro or did not follow the keys\n");
        return 1;
    }
    const QByteArray what = QByteArray::number(megabytes) + " MB macro";
    std::printf("three-line macro: opened in %.1f ms, key median %.1f ms\n", smallWrapped.openMs,
                smallWrapped.median());
    std::printf("%s: opened in %.1f ms, key median %.1f ms (word wrap off: %.1f ms)\n",
                what.constData(), largeWrapped.openMs, largeWrapped.median(),
                largeUnwrapped.median());
    wayfold_bench::report((what + ", key").constData(), largeWrapped.median(),
                          "three-line macro, key", smallWrapped.median(), 2.0);
    return 0;
}
