// libFuzzer entry: one input is one connection file, read as Open would read it and
// as the tree's clipboard stream.
#include "organizer/core/common/service_routines.h"
#include "organizer/core/tree/connection_file.h"
#include "organizer/core/tree/connection_tree.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
struct Quiet : organizer::TreeWindowSeams {
    int selected = 3;
    int messages = 0;
    int selectedNodeIndex() override { return selected; }
    platform::BoxResult ask(platform::BoxKind, const QByteArray&,
                            platform::BoxButtons buttons) override {
        ++messages;
        return platform::closedBoxResult(buttons);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // Static, so one folder serves every input of the process; its input.wfx is overwritten each
    // time.
    static QTemporaryDir dir;
    static const bool ready = dir.isValid();
    if (!ready)
        std::abort();
    const QByteArray input(reinterpret_cast<const char*>(bytes), qsizetype(size));
    const QString path = dir.filePath(QStringLiteral("input.wfx"));
    {
        // The block ends the life of f, which flushes and closes it before the reader opens the
        // path.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(input);
    }
    organizer::ConnectionTree tree;
    Quiet window;
    organizer::ReadConnectionFile(tree, organizer::organizerPath(path), false, window);
    if (window.messages > 1)
        std::abort(); // one read, at most one message

    QBuffer buffer;
    buffer.setData(input);
    buffer.open(QIODevice::ReadOnly);
    organizer::rVTNodeData record;
    while (organizer::VTLoadNode(buffer, record)) {
    }
    return 0;
}
