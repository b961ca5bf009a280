#pragma once
// The launcher's connection list VTData: the records of a connection file in file
// order, hidden subtrees left out, names unescaped and macro and pop-up texts decoded.
// ImageIndex holds each record's position in the file (hidden records counted), which
// plus one is the node's index in the configuration utility's tree.
#include "organizer/core/tree/node_data.h"
#include "organizer/core/tree/record_source.h"

#include <QByteArray>
#include <QList>

namespace launcher {

using VTDataArray = QList<organizer::rVTNodeData>;

enum class LoadStatus {
    Loaded,
    NoPath,     // no file is set
    NotFound,   // no file of that name
    CannotOpen, // the file cannot be opened for reading
    BadMagic,   // not "WFX21"
    BadCount,   // the record count cannot be read
    ReadError,  // a record cannot be read: short data, bad count or length
};

// The smallest record: level, image index, flags and six empty strings.
constexpr qint64 kMinRecordSize = organizer::kMinRecordBytes;

// Depth in the menu of each record of VTData in turn (0 for the top level), by the
// configuration utility's reading of the levels: a record deeper than the one before is
// its child, also across a jump of several levels; a shallower one climbs back by the
// difference, never above the top.
class MenuNesting {
public:
    int next(qint32 level);

private:
    bool first_ = true;
    qint64 previousLevel_ = 0;
    int depth_ = 0;
};

// Reads the file at `path` into `nodes` (emptied first). On any failure `nodes` is left
// empty. A count or length that the file's size cannot hold is a read error, so a file
// handed over by association never allocates beyond its own size; a file nesting
// deeper than MaxNestingDepth is a read error too.
LoadStatus readConnectionArray(const QByteArray& path, VTDataArray& nodes);

// The warning box text of a failure before the records (NotFound, CannotOpen, BadMagic,
// BadCount); empty for the others. `displayName` as FileDisplayName gives it.
QByteArray loadFailureBoxText(LoadStatus status, const QByteArray& displayName);

// The node is hidden from the menu: "$HIDE$" in any case in the decoded macro, or
// nfHidden.
bool hidesSubtree(const organizer::rVTNodeData& record);

} // namespace launcher
