// The launcher's memory while it loads a large connection file: the peak resident size
// while it reads the file and builds its menu, against the size it settles at once the
// menu is built (the baseline), in one fresh process. The file is written by this program
// and read by itself again as its own child, so that nothing of the writing counts. Run
// with QT_QPA_PLATFORM=offscreen where no display is at hand.
#include "organizer/launcher/connection_list.h"
#include "organizer/launcher/tray/tray_menu.h"
#include "tests/bench/bench_support.h"

#include <QApplication>
#include <QProcess>

#include <cstdlib>

namespace {

constexpr char kChildSwitch[] = "-child";
constexpr double kGoalRatio = 1.2;

// The child: what the launcher does between its start and showing its icon.
int runChild(int argc, char** argv, const QByteArray& file) {
    QApplication app(argc, argv);
    launcher::TrayMenu menu;
    launcher::VTDataArray nodes;
    if (launcher::readConnectionArray(file, nodes) != launcher::LoadStatus::Loaded)
        return 1;
    menu.rebuild(nodes, launcher::MenuOptions(), QApplication::font(), 0);
    QCoreApplication::processEvents();
    std::printf("settled %.1f\npeak %.1f\nnodes %lld\n", wayfold_bench::residentMb(),
                wayfold_bench::residentMb("VmHWM:"), static_cast<long long>(nodes.size()));
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 && qstrcmp(argv[1], kChildSwitch) == 0)
        return runChild(argc, argv, argv[2]);
    QCoreApplication app(argc, argv);
    wayfold_bench::Options o = wayfold_bench::parseOptions(argc, argv);
    QTemporaryDir dir;
    const QString path = wayfold_bench::generateFile(dir, o.input);
    if (path.isEmpty())
        return 1;

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildSwitch), path});
    if (!child.waitForFinished(1800000))
        child.kill();
    double settled = 0;
    double peak = 0;
    long long nodes = -1;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("settled "))
            settled = line.mid(8).toDouble();
        else if (line.startsWith("peak "))
            peak = line.mid(5).toDouble();
        else if (line.startsWith("nodes "))
            nodes = line.mid(6).toLongLong();
    }
    if (nodes != o.input.records) {
        std::printf("the launcher did not load the file (%lld nodes)\n", nodes);
        return 1;
    }
    wayfold_bench::report("launcher peak while loading", peak, "settled with its menu", settled,
                          kGoalRatio, "MB");
    return peak <= settled * kGoalRatio ? 0 : 2;
}
