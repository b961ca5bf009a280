// The launcher's reader: ReadConnectionArray of a large connection file, against
// reading the file's bytes into memory.
#include "organizer/launcher/connection_list.h"
#include "tests/bench/bench_support.h"

#include <QCoreApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const wayfold_bench::Options o = wayfold_bench::parseOptions(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.wfx"));
    const QByteArray bytes = wayfold_bench::connectionFileBytes(o.spec);
    if (!wayfold_bench::writeBytes(path, bytes))
        return 1;
    std::printf("file: %d records, %s, %.1f MB\n", o.spec.records,
                wayfold_bench::shapeName(o.spec.shape), bytes.size() / 1e6);

    const double raw = wayfold_bench::rawReadMs(path, o.runs);
    const QByteArray name = QFile::encodeName(path);
    launcher::LoadStatus status = launcher::LoadStatus::Loaded;
    const double read = wayfold_bench::bestMs(o.runs, [&] {
        launcher::VTDataArray nodes;
        status = launcher::ReadConnectionArray(name, nodes);
    });
    wayfold_bench::report("ReadConnectionArray", read, "raw read", raw, 10);
    return status == launcher::LoadStatus::Loaded ? 0 : 1;
}
