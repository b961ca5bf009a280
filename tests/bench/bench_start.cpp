// How long the editor, the configuration utility and the test terminal take to show their main
// window, against two baselines started in the same run: a minimal Qt window and a window holding
// one QScintilla editor. Every start is a fresh process of the real program, from its start until
// its main window has painted for the first time (a probe loaded into the program reports that
// moment), in private folders with a settings store of their own; starts of the four alternate, so
// that a busy machine slows them alike. Each is reported with min / median / max; the goal is held
// to the best and to the median.
//
//   -x11                     every start on a private X server with a window manager (Xvfb,
//                            openbox), as a user's desktop starts the programs: the figure
//                            runs until the window is mapped and painted. Without it the
//                            programs run where QT_QPA_PLATFORM says (offscreen where no
//                            display is at hand)
//   -runs N                  starts of each (5)
//   -cpu N                   every start runs on processor N alone: the scheduler then no
//                            longer moves the programs between processors, which on a
//                            shared or virtual machine spreads the times widely
//   -macro-megabytes N       also ZYSEdit started with a macro of N megabytes on its
//                            command line, word wrap on (as by default), against the same
//                            start with word wrap off (goal <= 2x, and <= 2 s), in place
//                            of Wayfoldc
// The test terminal starts as on every start after the first: with the settings store its
// first start left after its licence window was closed with "Don't show later" ticked (a
// start made once before the measured ones, answered by the probe), and its device search
// aimed at loopback.
//
//   -profile <name> <file>   one start of ZYSEdit, Wayfoldc, Kestrum, a baseline ("window",
//                            "editor") or, with -macro-megabytes, "macro" or
//                            "macro-unwrapped" under "perf record", nothing measured
#include "platform/registry.h"
#include "tests/bench/bench_support.h"
#include "tests/bench/private_display.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sched.h>

namespace {

struct Program {
    Program(const char* name, const char* what, QString path, QStringList arguments,
            const char* window)
        : name(name), what(what), path(std::move(path)), arguments(std::move(arguments)),
          window(window) {}
    const char* name; // as -profile names it
    const char* what; // as the report names it
    QString path;
    QStringList arguments;
    const char* window;      // object name of the main window
    QStringList environment; // NAME=value settings of this program's own
    std::vector<double> ms;  // wall-clock of each start
    double residentMb = 0;
    bool failed = false;
    QByteArray failure; // what came instead of the window
};

QString probePath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libbench_start_probe.so");
}

// The environment a program starts in: the probe loaded, told which window to watch for
// (none: it only says when the event loop runs), and the program's own settings.
QProcessEnvironment probeEnvironment(const Program& program) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WAYFOLD_BENCH_WINDOW"), QString::fromLatin1(program.window));
    // A sanitizer's run time need not be loaded first: the probe comes before it.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
    env.insert(QStringLiteral("LD_PRELOAD"), probePath());
    for (const QString& setting : program.environment)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    return env;
}

// One start: the wall-clock time until the probe reported the window painted, or a
// negative time when it never did (`failure` then says what came instead). A processor
// number (cpu >= 0) keeps the program on it.
double startOnce(Program& program, const QString& profile = {}, int cpu = -1) {
    QProcess child;
    if (cpu >= 0)
        child.setChildProcessModifier([cpu] {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(0, sizeof one, &one);
        });
    QProcessEnvironment env = probeEnvironment(program);
    QStringList command{program.path};
    command += program.arguments;
    if (!profile.isEmpty()) {
        // The probe goes into the program only, not into perf.
        env.remove(QStringLiteral("LD_PRELOAD"));
        command = QStringList{QStringLiteral("perf"),
                              QStringLiteral("record"),
                              QStringLiteral("--call-graph=dwarf"),
                              QStringLiteral("-o"),
                              profile,
                              QStringLiteral("--"),
                              QStringLiteral("env"),
                              QStringLiteral("LD_PRELOAD=") + probePath()} +
                  command;
    }
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    child.start(command.first(), command.mid(1));
    if (!child.waitForStarted(10000)) {
        program.failure = "it did not start: " + child.errorString().toLocal8Bit();
        return -1;
    }
    while (!child.canReadLine() && child.waitForReadyRead(60000)) {
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const QByteArray line = child.readLine().trimmed();
    if (!child.waitForFinished(30000))
        child.kill();
    const QList<QByteArray> words = line.split(' ');
    if (words.value(0) != "shown") {
        program.failure = line.startsWith("box ") ? "it showed the " + line
                          : line.isEmpty()        ? QByteArray("nothing was painted in 60 s")
                                                  : "the probe said " + line;
        return -1;
    }
    program.residentMb = words.value(1).toDouble();
    return ms;
}

double best(const Program& p) {
    return *std::min_element(p.ms.begin(), p.ms.end());
}

double median(Program p) {
    std::sort(p.ms.begin(), p.ms.end());
    return p.ms[p.ms.size() / 2];
}

double worst(const Program& p) {
    return *std::max_element(p.ms.begin(), p.ms.end());
}

} // namespace

int main(int argc, char** argv) {
    wayfold_bench::PrivateDisplay display;
    const bool x11 = wayfold_bench::wantsPrivateDisplay(argc, argv);
    if (x11 && !display.start()) {
        std::printf("no private X desktop: %s\n", display.error().c_str());
        return 1;
    }
    QCoreApplication app(argc, argv);
    const wayfold_bench::Options o = wayfold_bench::parseOptions(argc, argv);
    const int runs = o.runs == 3 ? 5 : o.runs;
    int cpu = -1;
    double macroMegabytes = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "-cpu") == 0)
            cpu = QByteArray(argv[i + 1]).toInt();
        if (qstrcmp(argv[i], "-macro-megabytes") == 0)
            macroMegabytes = QByteArray(argv[i + 1]).toDouble();
    }
    QTemporaryDir dir;
    wayfold_bench::usePrivateFolders(dir);

    const QString here = QCoreApplication::applicationDirPath();
    const QString bin = QStringLiteral(WAYFOLD_BINARY_DIR "/bin/");
    std::vector<Program> programs{
        {"window",
         "minimal Qt window",
         here + QStringLiteral("/start_baseline_window"),
         {},
         "baseline"},
        {"editor",
         "window with one QScintilla editor",
         here + QStringLiteral("/start_baseline_editor"),
         {},
         "baseline"},
        {"ZYSEdit", "ZYSEdit", bin + QStringLiteral("ZYSEdit"), {}, "frmMain"},
        {"Wayfoldc",
         "Wayfoldc",
         bin + QStringLiteral("Wayfoldc"),
         {QStringLiteral("-open"), QStringLiteral("-new_file")},
         "MainForm"},
        {"Kestrum", "Kestrum", bin + QStringLiteral("Kestrum"), {}, "Form1"},
    };
    programs.back().environment << QStringLiteral("KESTRUM_SEARCH_TARGET=127.0.0.1:9");
    {
        // The terminal's first start, its licence window answered, leaves its store.
        Program first = programs.back();
        first.environment << QStringLiteral("WAYFOLD_BENCH_ANSWER=1");
        if (startOnce(first) < 0) {
            std::printf("Kestrum's first start did not show its window: %s\n",
                        first.failure.constData());
            return 1;
        }
    }

    if (macroMegabytes > 0) {
        const QString macro = dir.filePath(QStringLiteral("large.zys"));
        QFile file(macro);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(wayfold_bench::largeMacro(qsizetype(macroMegabytes * 1024 * 1024))) < 0) {
            std::printf("the macro could not be written\n");
            return 1;
        }
        file.close();
        // Word wrap off lives in a settings store of its own.
        const QString unwrapped = dir.filePath(QStringLiteral("unwrapped.db"));
        const QByteArray shared = qgetenv("WAYFOLD_REGISTRY_FILE");
        qputenv("WAYFOLD_REGISTRY_FILE", QFile::encodeName(unwrapped));
        platform::RegistryKey key;
        const bool stored = key.open(QStringLiteral("Software\\ZYSEdit"), true) &&
                            key.writeInteger(QStringLiteral("WordWrap"), 0);
        key.close();
        qputenv("WAYFOLD_REGISTRY_FILE", shared);
        if (!stored) {
            std::printf("the word-wrap setting could not be stored: %s\n",
                        qPrintable(key.lastError()));
            return 1;
        }
        // The utility's start is measured in the plain runs.
        programs.erase(programs.begin() + 3);
        programs.emplace_back("macro", "ZYSEdit with the macro", bin + QStringLiteral("ZYSEdit"),
                              QStringList{macro}, "frmMain");
        programs.emplace_back("macro-unwrapped", "ZYSEdit with the macro, word wrap off",
                              bin + QStringLiteral("ZYSEdit"), QStringList{macro}, "frmMain");
        programs.back().environment << QStringLiteral("WAYFOLD_REGISTRY_FILE=") + unwrapped;
    }

    // The utility runs beside the tray launcher, which a user has running when he opens
    // it: the build's launcher, with the store of this run (its update check, ten
    // minutes after its start, kept off), running before the utility's starts.
    QProcess launcher;
    const bool utilityMeasured =
        std::any_of(programs.begin(), programs.end(),
                    [](const Program& p) { return qstrcmp(p.name, "Wayfoldc") == 0; });
    if (utilityMeasured) {
        platform::RegistryKey key;
        if (!key.open(QStringLiteral("Software\\Wayfold"), true) ||
            !key.writeInteger(QStringLiteral("CheckUpdates"), 0)) {
            std::printf("the launcher's settings could not be stored: %s\n",
                        qPrintable(key.lastError()));
            return 1;
        }
        key.close();
        const Program tray{"Wayfold", "Wayfold", bin + QStringLiteral("Wayfold"), {}, ""};
        launcher.setProcessEnvironment(probeEnvironment(tray));
        launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        launcher.start(tray.path, tray.arguments);
        while (launcher.waitForStarted(10000) && !launcher.canReadLine() &&
               launcher.waitForReadyRead(60000)) {
        }
        const QByteArray said = launcher.readLine().trimmed();
        if (said != "running") {
            std::printf("the launcher Wayfold did not start: %s\n",
                        said.isEmpty() ? "it said nothing in 60 s" : said.constData());
            launcher.kill();
            launcher.waitForFinished(10000);
            return 1;
        }
    }
    const auto stop = [&] {
        launcher.kill();
        launcher.waitForFinished(10000);
    };

    for (int i = 1; i + 2 < argc; ++i)
        if (qstrcmp(argv[i], "-profile") == 0) {
            for (Program& p : programs)
                if (qstrcmp(p.name, argv[i + 1]) == 0) {
                    const double ms = startOnce(p, QString::fromLocal8Bit(argv[i + 2]));
                    std::printf("%s under perf: %.1f ms\n", p.what, ms);
                }
            stop();
            return 0;
        }

    // One start of each before the measured ones fills the file system's caches.
    // A program that does not show its window is left out of the rest of the run, so that
    // the others are still measured; the run then fails.
    bool allShown = true;
    for (int run = -1; run < runs; ++run)
        for (Program& p : programs) {
            if (p.failed)
                continue;
            const double ms = startOnce(p, {}, cpu);
            if (ms < 0) {
                std::printf("%s did not show its window: %s\n", p.what, p.failure.constData());
                p.failed = true;
                allShown = false;
                continue;
            }
            if (run >= 0)
                p.ms.push_back(ms);
        }
    stop();
    if (programs[0].failed || programs[1].failed)
        return 1;
    programs.erase(
        std::remove_if(programs.begin(), programs.end(), [](const Program& p) { return p.failed; }),
        programs.end());

    {
        QFile loadavg(QStringLiteral("/proc/loadavg"));
        const QByteArray load =
            loadavg.open(QIODevice::ReadOnly) ? loadavg.readAll().trimmed() : QByteArray("unknown");
        const QByteArray where =
            x11 ? QByteArray("a private X server ") + display.display().c_str()
                : qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("the default platform"))
                      .toLocal8Bit();
        std::printf("windows on %s; load average %s; %d starts of each\n", where.constData(),
                    load.constData(), runs);
    }
    if (cpu >= 0)
        std::printf("every start on processor %d alone\n", cpu);
    for (const Program& p : programs)
        std::printf("%s: min / median / max %.1f / %.1f / %.1f ms, resident %.1f MB\n", p.what,
                    best(p), median(p), worst(p), p.residentMb);
    const Program& window = programs[0];
    const Program& editor = programs[1];
    for (const Program& each : programs) {
        if (qstrcmp(each.name, "ZYSEdit") != 0 && qstrcmp(each.name, "Wayfoldc") != 0 &&
            qstrcmp(each.name, "Kestrum") != 0)
            continue;
        std::printf("%s against the minimal Qt window: %.1fx\n", each.what,
                    best(each) / best(window));
        wayfold_bench::report(each.what, best(each), editor.what, best(editor), 1.5);
        wayfold_bench::report((QByteArray(each.what) + ", median").constData(), median(each),
                              (QByteArray(editor.what) + ", median").constData(), median(editor),
                              1.5);
    }
    if (macroMegabytes > 0 && qstrcmp(programs.back().name, "macro-unwrapped") == 0 &&
        qstrcmp(programs[programs.size() - 2].name, "macro") == 0) {
        const Program& wrapped = programs[programs.size() - 2];
        const Program& unwrapped = programs.back();
        const QByteArray what =
            QByteArray(wrapped.what) + " (" + QByteArray::number(macroMegabytes) + " MB)";
        wayfold_bench::report(what.constData(), best(wrapped), unwrapped.what, best(unwrapped),
                              2.0);
        std::printf("%s: best %.1f ms; goal <= 2000 ms: %s\n", what.constData(), best(wrapped),
                    best(wrapped) <= 2000 ? "met" : "NOT met");
    }
    return allShown ? 0 : 1;
}
