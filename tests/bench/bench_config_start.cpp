// The configuration utility started with a large connection file: from the start of its
// process to its main window shown with the file loaded, against the same start with a
// connection file that holds no node. Each start is a fresh process (this program run
// again as its own child) in a private folder with its own settings store, so that
// nothing of the user's settings is read or written. Run with QT_QPA_PLATFORM=offscreen
// where no display is at hand.
#include "organizer/config/config_windows.h"
#include "organizer/config/main_form.h"
#include "organizer/core/common/messages.h"
#include "organizer/core/settings/settings_store.h"
#include "platform/message_bus.h"
#include "platform/widgets/message_box.h"
#include "tests/bench/bench_support.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTimer>

#include <cstdlib>

namespace {

constexpr char kChildSwitch[] = "-child";

// The child: the utility's windows as its program block creates them, the main window
// shown; prints "shown <resident MB> <nodes> <ms creating the windows>" after its first
// paint and ends at once.
class FirstPaint : public QObject {
public:
    FirstPaint(config::TMainForm& form, double createMs) : form_(form), createMs_(createMs) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &form_ && event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, this, [this] {
                std::printf("shown %.1f %d %.1f\n", wayfold_bench::residentMb(),
                            form_.tree().nodeCount(), createMs_);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    config::TMainForm& form_;
    double createMs_;
    bool seen_ = false;
};

int runChild(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // A box would wait for an answer that never comes: boxes are recorded instead.
    platform::box_test::enable();
    platform::SocketMessageBus bus;
    organizer::OrganizerMessages messages(bus, organizer::Program::ConfigUtility,
                                          QStringLiteral("bench"));
    config::MainFormServices services;
    services.launcherRunning = [] { return true; };
    QElapsedTimer creating;
    creating.start();
    std::unique_ptr<config::ConfigWindows> windows =
        config::createConfigWindows(messages, services);
    FirstPaint painted(*windows->MainForm, double(creating.nsecsElapsed()) / 1e6);
    windows->MainForm->installEventFilter(&painted);
    windows->MainForm->show();
    return QApplication::exec();
}

// One start of the child with `file` as the last connection file: the wall-clock time
// until it reported its window shown, its resident memory then and its node count.
struct Start {
    double ms = 0;
    double residentMb = 0;
    int nodes = -1;
    double createMs = 0; // of which the windows' creation (it reads the file)
};

// With a `profile` file name the child runs under "perf record" writing that file.
Start startOnce(const QString& file, const QString& profile = {}) {
    organizer::OrganizerSettings settings;
    organizer::SetOrganizerDefaults(settings);
    settings.LastWFXFile = QFile::encodeName(file);
    // Without the stored file the child has nothing to open: no figures (nodes -1).
    if (!organizer::WriteOrganizerSettings(settings).ok())
        return {};

    Start result;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    const QStringList self{QCoreApplication::applicationFilePath(),
                           QString::fromLatin1(kChildSwitch)};
    if (profile.isEmpty())
        child.start(self.first(), self.mid(1));
    else
        child.start(QStringLiteral("perf"),
                    QStringList{QStringLiteral("record"), QStringLiteral("--call-graph=dwarf"),
                                QStringLiteral("-o"), profile, QStringLiteral("--")} +
                        self);
    if (!child.waitForStarted(10000))
        return result;
    while (!child.canReadLine() && child.waitForReadyRead(120000)) {
    }
    result.ms = double(t.nsecsElapsed()) / 1e6;
    const QList<QByteArray> words = child.readLine().trimmed().split(' ');
    if (words.value(0) == "shown") {
        result.residentMb = words.value(1).toDouble();
        result.nodes = words.value(2).toInt();
        result.createMs = words.value(3).toDouble();
    }
    if (!child.waitForFinished(30000))
        child.kill();
    return result;
}

// The best start of each file; the files take turns, so that a machine busy for a
// while slows each of them alike.
QList<Start> bestOf(int runs, const QStringList& files) {
    QList<Start> best(files.size());
    for (int i = 0; i < runs; ++i)
        for (qsizetype f = 0; f < files.size(); ++f) {
            const Start s = startOnce(files.at(f));
            if (i == 0 || s.ms < best[f].ms)
                best[f] = s;
        }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], kChildSwitch) == 0)
        return runChild(argc, argv);

    QCoreApplication app(argc, argv);
    const wayfold_bench::Options o = wayfold_bench::parseOptions(argc, argv);
    QTemporaryDir dir;
    wayfold_bench::usePrivateFolders(dir, QStringLiteral(WAYFOLD_BINARY_DIR "/bin"));

    const QString path = wayfold_bench::generateFile(dir, o.input);
    wayfold_bench::GeneratedFile none = o.input;
    none.records = 0;
    const QString emptyPath = dir.filePath(QStringLiteral("empty.wfx"));
    if (path.isEmpty() ||
        !wayfold_bench::writeBytes(emptyPath, wayfold_bench::connectionFileBytes(none)))
        return 1;

    // -profile <file>: one start with the file under perf, nothing measured.
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "-profile") == 0) {
            startOnce(path, QString::fromLocal8Bit(argv[i + 1]));
            return 0;
        }
    // Any shape but a tree is compared with a tree of the same size too: one wide level
    // (or long chains) must not cost more than a tree does.
    const bool againstTree = o.input.shape != wayfold_bench::Shape::Tree;
    QString treePath;
    if (againstTree) {
        wayfold_bench::GeneratedFile treeShaped = o.input;
        treeShaped.shape = wayfold_bench::Shape::Tree;
        treeShaped.depth = 6;
        treePath = wayfold_bench::generateFile(dir, treeShaped, QStringLiteral("tree.wfx"));
        if (treePath.isEmpty())
            return 1;
    }
    const QList<Start> starts = bestOf(o.runs, againstTree ? QStringList{emptyPath, path, treePath}
                                                           : QStringList{emptyPath, path});
    const Start& empty = starts.at(0);
    const Start& full = starts.at(1);
    if (empty.nodes != 1 || full.nodes != o.input.records + 1) {
        std::printf("the utility did not show the file (nodes %d and %d)\n", empty.nodes,
                    full.nodes);
        return 1;
    }
    // A file of up to 100,000 records is shown within a second, a larger one within 5 s.
    const double goalMs = o.input.records <= 100000 ? 1000 : 5000;
    std::printf("Wayfoldc started with the file, main window shown: %.1f ms (creating the "
                "windows %.1f ms), resident %.1f MB; baseline (started with an empty file): "
                "%.1f ms (%.1f ms), %.1f MB; ratio %.1fx; goal < %.0f ms: %s\n",
                full.ms, full.createMs, full.residentMb, empty.ms, empty.createMs, empty.residentMb,
                empty.ms > 0 ? full.ms / empty.ms : 0, goalMs,
                full.ms < goalMs ? "met" : "NOT met");
    if (!againstTree)
        return 0;
    const Start& tree = starts.at(2);
    if (tree.nodes != o.input.records + 1) {
        std::printf("the utility did not show the tree-shaped file (nodes %d)\n", tree.nodes);
        return 1;
    }
    wayfold_bench::report("Wayfoldc started with the file, main window shown", full.ms,
                          "started with the tree-shaped file", tree.ms, 1.2);
    return 0;
}
