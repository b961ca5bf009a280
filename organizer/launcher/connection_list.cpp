#include "organizer/launcher/connection_list.h"

#include "organizer/core/common/service_routines.h"
#include "organizer/core/tree/connection_file.h"
#include "organizer/core/tree/record_source.h"
#include "organizer/core/tree/text_coding.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <optional>

namespace launcher {

using organizer::rVTNodeData;

bool hidesSubtree(const rVTNodeData& record) {
    return organizer::containsNoCase(record.Macro, "$HIDE$") || record.hasFlag(organizer::nfHidden);
}

int MenuNesting::next(qint32 level) {
    if (first_ || level == 1)
        depth_ = 0;
    else if (level > previousLevel_)
        ++depth_; // a child of the record before, also across a jump of several levels
    else if (level < previousLevel_)
        depth_ = int(qMax<qint64>(0, depth_ - (previousLevel_ - level)));
    first_ = false;
    previousLevel_ = level;
    return depth_;
}

LoadStatus readConnectionArray(const QByteArray& path, VTDataArray& nodes) {
    nodes.clear();
    if (path.isEmpty())
        return LoadStatus::NoPath;
    const QString native = organizer::nativePath(path);
    if (!QFileInfo(native).isFile())
        return LoadStatus::NotFound;
    QFile file(native);
    if (!file.open(QIODevice::ReadOnly))
        return LoadStatus::CannotOpen;
    if (file.read(5) != QByteArray(organizer::kConnectionFileMagic))
        return LoadStatus::BadMagic;
    // The records are parsed block by block: a large file never sits in memory whole
    // beside the list made of it.
    organizer::RecordSource source(file);
    qint32 count = 0;
    if (!source.readCount(count))
        return LoadStatus::BadCount;
    if (count < 0 || count > source.recordsLeft())
        return LoadStatus::ReadError;

    nodes.reserve(count);
    // Level of the hidden node whose subtree is being left out; none while nothing is
    // hidden (any stored level, -1 included, can start a hidden subtree).
    std::optional<qint32> hideLevel;
    MenuNesting nesting;
    for (qint32 position = 0; position < count; ++position) {
        rVTNodeData record;
        if (!source.readRecord(record)) {
            nodes.clear();
            return LoadStatus::ReadError;
        }
        if (hideLevel && *hideLevel >= record.Level)
            hideLevel.reset(); // the hidden subtree has ended
        if (hideLevel)
            continue;
        // Each text was read into bytes of its own: decoded where it lies.
        organizer::urlDecodeInPlace(record.Macro);
        if (hidesSubtree(record)) {
            hideLevel = record.Level;
            continue;
        }
        if (nesting.next(record.Level) >= organizer::kMaxNestingDepth) {
            nodes.clear();
            return LoadStatus::ReadError;
        }
        record.ImageIndex = position;
        record.Name = organizer::UnescapeNodeName(record.Name);
        organizer::urlDecodeInPlace(record.PopupText);
        nodes.append(std::move(record));
    }
    nodes.squeeze();
    return LoadStatus::Loaded;
}

QByteArray loadFailureBoxText(LoadStatus status, const QByteArray& displayName) {
    switch (status) {
    case LoadStatus::NotFound:
        return "File " + displayName + " not found.";
    case LoadStatus::CannotOpen:
        return "Cannot open the file " + displayName + ".";
    case LoadStatus::BadMagic:
        return "Cannot open file " + displayName + ".\rThe file has invalid format.";
    case LoadStatus::BadCount:
        return "Cannot read the file " + displayName + ".\r";
    default:
        return {};
    }
}

} // namespace launcher
