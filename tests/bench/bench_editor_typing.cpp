// How long a key takes in the macro editor's real main window with a large macro, against
// the same keys in a three-line macro, measured in the same run: each window opens its
// file from the command line as ZYSEdit does, the caret goes to the end (Ctrl+End), and
// every key is typed into the window as the window system delivers it, from its press
// until the caret panel shows the new column and the window has painted.
// Each is measured twice: as the editor is, and as it was before it kept its control's
// change reports to itself and its layout cache to the lines shown ("before": the
// control's own report after every change and its own accessible object, both of which
// count the characters from the text's start, and a kept layout of every line, each marked
// stale by every change, word wrap on).
// Run with QT_QPA_PLATFORM=offscreen where no display is at hand.
//
//   -megabytes N   size of the large macro (5)
//   -keys N        keys typed into each macro (40; the median counts)
#include "editor/commands/editor_commands.h"
#include "editor/commands/status_panels.h"
#include "editor/core/document.h"
#include "editor/document/memo_changes.h"
#include "editor/main_form.h"
#include "editor/run/macro_runner.h"
#include "tests/bench/bench_support.h"

#include <QAccessible>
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

// The editor control as it was before it kept its change reports to itself and its layout
// cache to the lines shown: the library's report after every change, its own accessible
// object, and the layout cache its wrap mode sets (every line's, word wrap on).
void useLibraryDefaults(QsciScintilla* memo, bool wordWrap) {
    using Sci = QsciScintillaBase;
    delete memo->findChild<zysedit::MemoChanges*>(QString(), Qt::FindDirectChildrenOnly);
    memo->SendScintilla(Sci::SCI_SETMODEVENTMASK, long(Sci::SC_MODEVENTMASKALL));
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(memo))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    QAccessible::queryAccessibleInterface(memo); // now the library's own
    memo->SendScintilla(Sci::SCI_SETLAYOUTCACHE,
                        long(wordWrap ? Sci::SC_CACHE_DOCUMENT : Sci::SC_CACHE_CARET));
}

enum class Reports { Kept, Library };

// Opens `path` in a fresh main window, with word wrap on or off, and types `keys` letters
// at the end of its text.
bool typeInto(const QString& path, bool wordWrap, Reports reports, int keys, Typing& out) {
    QElapsedTimer t;
    t.start();
    auto form = std::make_unique<zysedit::TfrmMain>();
    form->start({path});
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
    if (reports == Reports::Library)
        useLibraryDefaults(memo, wordWrap);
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

    struct Run {
        const QString& path;
        bool wordWrap;
        Reports reports;
        Typing typing;
    };
    Run runs[] = {
        {small, true, Reports::Kept, {}},     {large, true, Reports::Kept, {}},
        {small, false, Reports::Kept, {}},    {large, false, Reports::Kept, {}},
        {small, true, Reports::Library, {}},  {large, true, Reports::Library, {}},
        {small, false, Reports::Library, {}}, {large, false, Reports::Library, {}},
    };
    for (Run& run : runs) {
        if (!typeInto(run.path, run.wordWrap, run.reports, keys, run.typing)) {
            std::printf("a window did not open its macro or did not follow the keys\n");
            return 1;
        }
    }
    const auto& [smallWrapped, largeWrapped, smallUnwrapped, largeUnwrapped, smallWrappedBefore,
                 largeWrappedBefore, smallUnwrappedBefore, largeUnwrappedBefore] = runs;
    const QByteArray what = QByteArray::number(megabytes) + " MB macro";
    std::printf("three-line macro: opened in %.1f ms, key median %.1f ms (word wrap off: %.1f ms); "
                "before: %.1f ms (word wrap off: %.1f ms)\n",
                smallWrapped.typing.openMs, smallWrapped.typing.median(),
                smallUnwrapped.typing.median(), smallWrappedBefore.typing.median(),
                smallUnwrappedBefore.typing.median());
    std::printf("%s: opened in %.1f ms, key median %.1f ms (word wrap off: %.1f ms); "
                "before: %.1f ms (word wrap off: %.1f ms)\n",
                what.constData(), largeWrapped.typing.openMs, largeWrapped.typing.median(),
                largeUnwrapped.typing.median(), largeWrappedBefore.typing.median(),
                largeUnwrappedBefore.typing.median());
    wayfold_bench::report(
        (what + ", key, word wrap on, before").constData(), largeWrappedBefore.typing.median(),
        "three-line macro, key, word wrap on, before", smallWrappedBefore.typing.median(), 2.0);
    wayfold_bench::report(
        (what + ", key, word wrap off, before").constData(), largeUnwrappedBefore.typing.median(),
        "three-line macro, key, word wrap off, before", smallUnwrappedBefore.typing.median(), 2.0);
    wayfold_bench::report((what + ", key, word wrap on").constData(), largeWrapped.typing.median(),
                          "three-line macro, key, word wrap on", smallWrapped.typing.median(), 2.0);
    wayfold_bench::report((what + ", key, word wrap off").constData(),
                          largeUnwrapped.typing.median(), "three-line macro, key, word wrap off",
                          smallUnwrapped.typing.median(), 2.0);
    return 0;
}
