// How long Print Preview takes to show the first page of a large macro (90,000 lines),
// against a 100-line macro, measured in the same run in the editor's real main window:
// from the command until the status bar shows "Page 1 of" and the window has painted;
// then until every page is counted, and the longest the window went without answering
// meanwhile.
// Without a print system the PDF printer is the editor's. Run on a real X server (Xvfb
// with openbox, as the journeys use), or with QT_QPA_PLATFORM=offscreen.
//
//   -lines N   lines of the large macro (90000)
#include "editor/commands/editor_commands.h"
#include "editor/commands/status_panels.h"
#include "editor/core/document.h"
#include "editor/main_form.h"
#include "editor/print/editor_printing.h"
#include "editor/print/paged_preview.h"
#include "editor/run/macro_runner.h"
#include "tests/bench/bench_support.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

bool waitUntil(const std::function<bool()>& done, int timeoutMs = 300000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct Preview {
    double firstMs = 0;   // until the first page is shown
    double allMs = 0;     // until every page is counted
    double longestMs = 0; // the longest the window did not answer meanwhile
    QString firstText, lastText;
};

// Opens `path`, runs Print Preview and measures it.
bool previewOf(const QString& path, Preview& out) {
    auto form = std::make_unique<zysedit::TfrmMain>();
    form->start({path});
    if (!waitUntil([&] { return form->startupComplete(); }))
        return false;
    QCoreApplication::processEvents();
    form->runner().warningTimer().stop(); // no interpreter is installed here
    QAction* preview = form->commands().action("dxPrintPreview");
    if (!waitUntil([&] { return preview->isEnabled(); }, 10000))
        return false;
    const zysedit::StatusPanels* status = form->dxSBar();
    QElapsedTimer t;
    t.start();
    preview->trigger();
    if (!waitUntil([&] { return status->caretText().contains(QLatin1String("Page 1 of")); }))
        return false;
    QCoreApplication::processEvents(); // the paint of the page
    out.firstMs = double(t.nsecsElapsed()) / 1e6;
    out.firstText = status->caretText().trimmed();
    // How long the window goes without answering while the rest is laid out: a timer
    // that should fire at once, again and again.
    zysedit::PagedPreview* pages = form->printing().preview();
    QElapsedTimer answer;
    answer.start();
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        out.longestMs = std::max(out.longestMs, double(answer.nsecsElapsed()) / 1e6);
        answer.restart();
    });
    tick.start();
    if (!waitUntil([&] { return !pages->layingOut(); }))
        return false;
    tick.stop();
    out.allMs = double(t.nsecsElapsed()) / 1e6;
    out.lastText = status->caretText().trimmed();
    form->commands().action("dxClosePreview")->trigger();
    form->document().UpdateTitle(false); // closed without the save question
    form->close();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    wayfold_bench::usePrivateFolders(dir);
    qputenv("WAYFOLD_PROGRAM_DIR", WAYFOLD_BINARY_DIR "/bin");
    // No print system: the PDF printer.
    qputenv("CUPS_SERVER", dir.filePath(QStringLiteral("no-print-system.sock")).toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZYSEdit"));
    int lines = 90000;
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "-lines") == 0)
            lines = QByteArray(argv[i + 1]).toInt();
    const auto write = [&](const QString& name, int count) {
        QByteArray text;
        for (int n = 0; n < count; ++n)
            text += "sendln 'line " + QByteArray::number(n) + "'  ; wait for the prompt\r\n";
        wayfold_bench::writeBytes(dir.filePath(name), text);
        return dir.filePath(name);
    };
    const QString small = write(QStringLiteral("small.zys"), 100);
    const QString large = write(QStringLiteral("large.zys"), lines);
    Preview smallRun, largeRun;
    if (!previewOf(small, smallRun) || !previewOf(large, largeRun)) {
        std::printf("a preview did not open or did not count its pages\n");
        return 1;
    }
    std::printf("100-line macro: first page in %.1f ms (%s), all in %.1f ms (%s)\n",
                smallRun.firstMs, qPrintable(smallRun.firstText), smallRun.allMs,
                qPrintable(smallRun.lastText));
    std::printf("%d-line macro: first page in %.1f ms (%s), all in %.1f ms (%s); the window "
                "answered within %.1f ms throughout\n",
                lines, largeRun.firstMs, qPrintable(largeRun.firstText), largeRun.allMs,
                qPrintable(largeRun.lastText), largeRun.longestMs);
    // The goal is absolute: the first page within 2 s, whatever the small macro takes.
    std::printf("%d-line macro, first preview page: %.1f ms; baseline (100-line macro): %.1f "
                "ms; goal <= 2000 ms: %s\n",
                lines, largeRun.firstMs, smallRun.firstMs,
                largeRun.firstMs <= 2000 ? "met" : "NOT met");
    return 0;
}
