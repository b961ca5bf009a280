// The launcher's reader: ReadConnectionArray of a large connection file, against
// reading the file's bytes into memory.
#include "organizer/launcher/connection_list.h"
#include "tests/bench/bench_support.h"

#include <QCoreApplication>

// Generates a connection file in a temporary folder, times reading its raw bytes and then parsing
// it, and reports both figures together. The exit code is 0 only if the file was generated and the
// last parse loaded it.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const wayfold_bench::Options o = wayfold_bench::parseOptions(argc, argv);
    QTemporaryDir dir;
    const QString path = wayfold_bench::generateFile(dir, o.input);
    if (path.isEmpty())
        return 1;

    const double raw = wayfold_bench::rawReadMs(path, o.runs);
    const QByteArray name = QFile::encodeName(path);
    launcher::LoadStatus status = launcher::LoadStatus::Loaded;
    const double read = wayfold_bench::bestMs(o.runs, [&] {
        // Declared inside the timed call, so each parse starts with an empty array.
        launcher::VTDataArray nodes;
        status = launcher::readConnectionArray(name, nodes);
    });
    wayfold_bench::report("ReadConnectionArray", read, "raw read", raw, 5);
    return status == launcher::LoadStatus::Loaded ? 0 : 1;
}
