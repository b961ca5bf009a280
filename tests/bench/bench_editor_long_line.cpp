// How long a key takes at the start of a macro whose one line is very long (1 MB by
// default), against the same keys in a three-line macro, measured in the same run in the
// editor's real main window: each window opens its file from the command line as ZYSEdit
// does, the caret stays at the start of the text, and every key is typed into the window
// as the window system delivers it, from its press until the caret panel shows the new
// column and the window has painted. Both with word wrap on and off.
// Run on a real X server (Xvfb with openbox, as the journeys use), or with
// QT_QPA_PLATFORM=offscreen where no display is at hand.
//
//   -megabytes N   length of the long line (1)
//   -keys N        keys typed into each macro (30; the median counts)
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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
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

// Opens `path` in a fresh main window with word wrap on or off and types `keys` letters
// at the start of its text; the keys' times go to `ms`.
bool typeInto(const QString& path, bool wordWrap, int keys, std::vector<double>& ms) {
    auto form = std::make_unique<zysedit::TfrmMain>();
    form->Start({path});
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
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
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
    double megabytes = 1;
    int keys = 30;
    for (int i = 1; i + 1 < argc; ++i) {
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
    // One line of words, strings and variables, as a macro joined into one line has it.
    QByteArray line;
    const qsizetype bytes = qsizetype(megabytes * 1024 * 1024);
    line.reserve(bytes + 64);
    while (line.size() < bytes)
        line += "sendln '$USER$' wait 'login:' ";
    const QString large = write(QStringLiteral("long-line.zys"), line + "\r\n");

    const QByteArray what = QByteArray::number(megabytes) + " MB line";
    for (const bool wordWrap : {false, true}) {
        std::vector<double> smallKeys, largeKeys;
        if (!typeInto(small, wordWrap, keys, smallKeys) ||
            !typeInto(large, wordWrap, keys, largeKeys)) {
            std::printf("a window did not open its macro or did not follow the keys\n");
            return 1;
        }
        const QByteArray mode = wordWrap ? ", word wrap on" : ", word wrap off";
        wayfold_bench::report((what + ", key at its start" + mode).constData(), median(largeKeys),
                              ("three-line macro, key" + mode).constData(), median(smallKeys), 3.0);
    }
    return 0;
}
