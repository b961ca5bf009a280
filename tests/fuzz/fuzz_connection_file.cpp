// libFuzzer entry: one input is one connection file, read as Open would read it and
// as the tree's clipboard stream.
#include "organizer/core/common/service_routines.h"
#include "organizer/core/tree/connection_file.h"
#include "organizer/core/tree/connection_tree.h"

#include "platform/widgets/message_box.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
struct Quiet : organizer::TreeWindowSeams {
    int selected = 3;
    int selectedNodeIndex() override { return selected; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static QTemporaryDir dir;
    static const bool ready = [] {
        platform::box_test::enable();
        return dir.isValid();
    }();
    if (!ready)
        std::abort();
    const QByteArray input(reinterpret_cast<const char*>(bytes), qsizetype(size));
    const QString path = dir.filePath(QStringLiteral("input.wfx"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(input);
    }
    platform::box_test::clear();
    organizer::ConnectionTree tree;
    Quiet window;
    organizer::ReadConnectionFile(tree, organizer::organizerPath(path), false, window);
    if (platform::box_test::records().size() > 1)
        std::abort(); // one read, at most one message

    QBuffer buffer;
    buffer.setData(input);
    buffer.open(QIODevice::ReadOnly);
    organizer::rVTNodeData record;
    while (organizer::VTLoadNode(buffer, record)) {
    }
    return 0;
}
