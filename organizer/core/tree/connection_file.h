#pragma once
// The connection file (".WFX"): magic "WFX21", a signed 32-bit record count, then one
// node record per node in tree pre-order. All integers are little-endian.
//
// Node record: Level (int32), ImageIndex (int32), Flags (byte), then six strings, each
// an int32 byte count and the bytes: Name, Macro, PopupText, Schedule, LastUpdated,
// Colors. In the file the name is escaped (EscapeNodeName); in the tree's clipboard
// stream it is not.
#include "organizer/core/tree/connection_tree.h"
#include "organizer/core/tree/node_data.h"
#include "organizer/core/tree/tree_window_seams.h"
#include "platform/safe_file.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

class QIODevice;

namespace organizer {

inline constexpr char kConnectionFileMagic[] = "WFX21";

// The deepest nesting either reader accepts (a top-level node is 1). Real trees stay
// within a dozen levels; a deeper file is refused as inconsistent data, so that no
// program builds a tree or menu deep enough to exhaust the stack.
inline constexpr int kMaxNestingDepth = 10000;

// Reads node records from bytes in memory, such as a whole file read at once. Every
// count is checked against the bytes left, so nothing beyond the data is allocated.
class NodeRecordReader {
public:
    explicit NodeRecordReader(QByteArrayView data) : data_(data) {}
    bool readInt32(qint32& value);
    // As readNodeRecord below.
    bool readRecord(rVTNodeData& data);
    qsizetype remaining() const { return data_.size() - pos_; }
    qsizetype position() const { return pos_; }
    // Goes on in `data` from its start (the next part of a file read in blocks).
    void reset(QByteArrayView data) {
        data_ = data;
        pos_ = 0;
    }

private:
    // `field` numbers the record's six texts; from SharedFields on (schedule, stamp,
    // colours) a text equal to the same field of the record before shares its bytes.
    static constexpr int kSharedFields = 3;
    bool readString(QByteArray& out, int field);

    QByteArrayView data_;
    qsizetype pos_ = 0;
    QByteArray previous_[6 - kSharedFields];
};

// One record, name as given. False when the device refuses a write.
bool writeNodeRecord(QIODevice& device, const rVTNodeData& data);
// Reads one record. False, leaving `data` unspecified, for a negative count, a count
// beyond the data or data that ends early. Never allocates more than the data holds.
bool readNodeRecord(QIODevice& device, rVTNodeData& data);

// The tree's clipboard and drag stream: one record per node, name not escaped.
inline bool VTSaveNode(QIODevice& stream, const rVTNodeData& data) {
    return writeNodeRecord(stream, data);
}
inline bool VTLoadNode(QIODevice& stream, rVTNodeData& data) {
    return readNodeRecord(stream, data);
}

// Markers of files written by older versions: "$SNIPPET$" and "$LOGIT$" in the encoded
// macro become flags, a schedule beginning with "=" becomes nfScheduled.
void ConvertLegacyMarkers(rVTNodeData& record);

// The save's steps, replaceable by tests: opening the temporary file beside the target
// (false as in a folder that takes no new file) and each write (false as on a full
// disk). Empty steps do the real thing.
struct ConnectionFileSaveSteps {
    std::function<bool(platform::SafeFile&)> open;
    std::function<bool(platform::SafeFile&, const QByteArray&)> write;
};
ConnectionFileSaveSteps& connectionFileSaveSteps();

// The question before a save replaces a file that another program changed since the
// window read or wrote it (warning, Yes/No): Yes overwrites, No keeps the other version
// on disk and the tree unsaved.
QByteArray changedOnDiskQuestion(const QByteArray& fileName);

// Save (wholeTree: every node below RootNode) or Export (the selected nodes only).
// The file is replaced only when everything was written; it is never written in place.
// Where the folder takes no new file beside a writable file the user is offered Save
// As. Failures are reported to the user; returns true on success.
bool WriteConnectionFile(ConnectionTree& tree, const QByteArray& fileName, bool wholeTree,
                         TreeWindowSeams& window);

// Appends the file's nodes under RootNode. With append false (Open, start-up) the
// file becomes the window's current file. True when the file was read to its end;
// failures are reported to the user.
bool ReadConnectionFile(ConnectionTree& tree, const QByteArray& fileName, bool append,
                        TreeWindowSeams& window);

// The Import command: reads a ".WFX" file into the tree and renames duplicate siblings.
void ImportConnectionFile(ConnectionTree& tree, const QByteArray& fileName,
                          TreeWindowSeams& window);

} // namespace organizer
