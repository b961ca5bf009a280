// The configuration utility's Expand all and Collapse all on large files, by the CPU
// time the utility spends on each until the window shows the result (the view's
// layout and a paint included). Collapse all is to cost what Expand all costs, and both
// are to grow with the tree, not faster: each command is timed on a tree-shaped and a
// flat file of 100,000 and of 1,000,000 nodes (-records sets the smaller size, the
// larger is ten times that). Each file is opened by a fresh process (this program again
// as its own child) in private folders with its own settings store. Run with
// QT_QPA_PLATFORM=offscreen where no display is at hand.
#include "organizer/config/config_windows.h"
#include "organizer/config/main_form.h"
#include "organizer/config/tree/tree_commands.h"
#include "organizer/core/common/messages.h"
#include "organizer/core/settings/settings_store.h"
#include "platform/message_bus.h"
#include "platform/widgets/message_box.h"
#include "tests/bench/bench_support.h"

#include <QApplication>
#include <QProcess>
#include <QTreeView>

#include <cstdlib>
#include <ctime>

namespace {

using organizer::NodeId;

constexpr char kChildSwitch[] = "-child";
// Collapse all may cost this much more than Expand all on the same file.
constexpr double kGoalRatio = 1.5;
// Ten times the nodes may cost this many times the CPU time (linear, with room for the
// caches a larger tree misses).
constexpr double kGrowthLimit = 15;

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Figures {
    double expandMs = -1;
    double collapseMs = -1;
    int nodes = -1;
};

// The child: opens the file as the utility does at start, then runs Expand all and
// Collapse all `runs` times and prints the best CPU time of each.
int runChild(int argc, char** argv, int runs) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    platform::box_test::enable();
    platform::SocketMessageBus bus;
    organizer::OrganizerMessages messages(bus, organizer::Program::ConfigUtility,
                                          QStringLiteral("bench"));
    config::MainFormServices services;
    services.launcherRunning = [] { return true; };
    std::unique_ptr<config::ConfigWindows> windows =
        config::createConfigWindows(messages, services);
    config::TMainForm& form = *windows->MainForm;
    form.show();
    form.activateWindow();
    QElapsedTimer waiting;
    waiting.start();
    while (QApplication::activeWindow() != &form && waiting.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    organizer::ConnectionTree& tree = form.tree();
    QTreeView* view = form.treeView();
    const auto settle = [&] {
        form.CommandUpdate();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        view->viewport()->repaint();
    };
    const auto timed = [&](const std::function<void()>& work) {
        const double start = cpuMs();
        work();
        settle();
        return cpuMs() - start;
    };
    // Every node with children expanded, or every one but the root collapsed.
    const auto all = [&](bool expanded) {
        for (const NodeId node : tree.subtree(tree.root()))
            if (!tree.isRoot(node) && tree.childCount(node) > 0 &&
                tree.isExpanded(node) != expanded)
                return false;
        return true;
    };
    settle();
    Figures f;
    bool done = true;
    for (int i = 0; i < runs; ++i) {
        const double expand = timed([&] { form.treeCommands().expandAll(); });
        done = done && all(true);
        const double collapse = timed([&] { form.treeCommands().collapseAll(); });
        done = done && all(false) && tree.isExpanded(tree.root());
        f.expandMs = f.expandMs < 0 ? expand : qMin(f.expandMs, expand);
        f.collapseMs = f.collapseMs < 0 ? collapse : qMin(f.collapseMs, collapse);
    }
    std::printf("expand %.3f\ncollapse %.3f\nnodes %d\n", f.expandMs, f.collapseMs,
                done ? tree.nodeCount() : -1);
    std::fflush(stdout);
    std::_Exit(0);
}

Figures runOnce(const QString& file, int runs) {
    organizer::OrganizerSettings settings;
    organizer::SetOrganizerDefaults(settings);
    settings.LastWFXFile = QFile::encodeName(file);
    // Without the stored file the child has nothing to open: no figures (nodes -1).
    if (!organizer::WriteOrganizerSettings(settings).ok())
        return {};

    Figures f;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kChildSwitch), QString::number(runs)});
    if (!child.waitForFinished(3600000))
        child.kill();
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 2)
            continue;
        if (parts[0] == "expand")
            f.expandMs = parts[1].toDouble();
        else if (parts[0] == "collapse")
            f.collapseMs = parts[1].toDouble();
        else if (parts[0] == "nodes")
            f.nodes = parts[1].toInt();
    }
    return f;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 && qstrcmp(argv[1], kChildSwitch) == 0)
        return runChild(argc, argv, qMax(1, atoi(argv[2])));
    const wayfold_bench::Options o = wayfold_bench::parseOptions(argc, argv);

    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    wayfold_bench::usePrivateFolders(dir, QStringLiteral(WAYFOLD_BINARY_DIR "/bin"));
    bool allMet = true;
    for (const wayfold_bench::Shape shape :
         {wayfold_bench::Shape::Tree, wayfold_bench::Shape::Flat}) {
        Figures small;
        for (const int records : {o.input.records, o.input.records * 10}) {
            wayfold_bench::GeneratedFile input = o.input;
            input.shape = shape;
            input.records = records;
            input.depth = 6;
            // The macros play no part here; short ones keep a million nodes small.
            input.macroBytes = 20;
            const QString path = wayfold_bench::generateFile(
                dir, input, QStringLiteral("%1-%2.wfx").arg(shapeName(shape)).arg(records));
            if (path.isEmpty())
                return 1;
            const Figures f = runOnce(path, o.runs);
            QFile::remove(path);
            // The file's records and the tree's root.
            if (f.nodes != records + 1) {
                std::printf("the utility did not expand and collapse the %s file (nodes %d)\n",
                            shapeName(shape), f.nodes);
                return 1;
            }
            const bool met = f.collapseMs <= f.expandMs * kGoalRatio + 5;
            allMet = allMet && met;
            std::printf("%s file of %d nodes: Expand all %.1f ms, Collapse all %.1f ms of CPU "
                        "time (%.2fx); goal Collapse all <= %.1fx Expand all: %s\n",
                        shapeName(shape), records, f.expandMs, f.collapseMs,
                        f.collapseMs / qMax(0.001, f.expandMs), kGoalRatio,
                        met ? "met" : "NOT met");
            if (small.nodes < 0) {
                small = f;
                continue;
            }
            const double growth = f.collapseMs / qMax(0.001, small.collapseMs);
            const bool linear = growth <= kGrowthLimit;
            allMet = allMet && linear;
            std::printf("%s files: Collapse all grows %.1fx from %d to %d nodes; goal <= %.0fx: "
                        "%s\n",
                        shapeName(shape), growth, small.nodes - 1, records, kGrowthLimit,
                        linear ? "met" : "NOT met");
        }
    }
    return allMet ? 0 : 2;
}
