// libFuzzer entry: one input is one connection file, read by the launcher's list reader.
#include "organizer/launcher/connection_list.h"
#include "tests/fuzz/fuzz_check.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static QTemporaryDir dir;
    FUZZ_CHECK(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("input.wfx"));
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char*>(bytes), qint64(size));
    }
    launcher::VTDataArray nodes;
    nodes.append(organizer::rVTNodeData()); // the list is emptied first
    const launcher::LoadStatus status =
        launcher::readConnectionArray(QFile::encodeName(path), nodes);
    if (status != launcher::LoadStatus::Loaded) {
        FUZZ_CHECK(nodes.isEmpty()); // a failed read leaves no records
        return 0;
    }
    // Records keep their file order; each holds its position in the file, hidden ones
    // counted, so the positions rise.
    FUZZ_CHECK(qint64(nodes.size()) * launcher::kMinRecordSize <= qint64(size));
    int previous = -1;
    for (const organizer::rVTNodeData& node : nodes) {
        FUZZ_CHECK(node.ImageIndex > previous);
        previous = node.ImageIndex;
        FUZZ_CHECK(!launcher::hidesSubtree(node));
    }
    return 0;
}
