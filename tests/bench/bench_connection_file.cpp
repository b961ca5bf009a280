// The configuration utility's reader: ReadConnectionFile of a large connection file
// into the tree, against reading the file's bytes into memory. The second figure lets
// pending events run where the reader asks for it, as the utility's window does.
#include "organizer/core/tree/connection_file.h"
#include "tests/bench/bench_support.h"

#include <QCoreApplication>

namespace {

class EventSeams : public organizer::TreeWindowSeams {
public:
    void processPendingMessages() override { QCoreApplication::processEvents(); }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const wayfold_bench::Options o = wayfold_bench::parseOptions(argc, argv);
    QTemporaryDir dir;
    const QString path = wayfold_bench::generateFile(dir, o.input);
    if (path.isEmpty())
        return 1;

    const double raw = wayfold_bench::rawReadMs(path, o.runs);
    const QByteArray name = QFile::encodeName(path);
    bool ok = true;
    const double read = wayfold_bench::bestMs(o.runs, [&] {
        organizer::ConnectionTree tree;
        organizer::TreeWindowSeams seams;
        ok = organizer::ReadConnectionFile(tree, name, false, seams) && ok;
    });
    wayfold_bench::report("ReadConnectionFile", read, "raw read", raw, 10);
    const double withEvents = wayfold_bench::bestMs(o.runs, [&] {
        organizer::ConnectionTree tree;
        EventSeams seams;
        ok = organizer::ReadConnectionFile(tree, name, false, seams) && ok;
    });
    wayfold_bench::report("ReadConnectionFile letting events run", withEvents, "raw read", raw, 10);
    return ok ? 0 : 1;
}
