#include "organizer/core/tree/connection_file.h"

#include "organizer/core/common/service_routines.h"
#include "organizer/core/tree/node_rules.h"
#include "organizer/core/tree/record_source.h"
#include "organizer/core/tree/text_coding.h"
#include "platform/safe_file.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace organizer {

using platform::BoxKind;

namespace {

void appendInt32(QByteArray& out, qint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendString(QByteArray& out, const QByteArray& text) {
    appendInt32(out, static_cast<qint32>(text.size()));
    out.append(text);
}

QByteArray encodeRecord(const rVTNodeData& data, const QByteArray& name) {
    QByteArray out;
    appendInt32(out, data.Level);
    appendInt32(out, data.ImageIndex);
    out.append(static_cast<char>(data.Flags));
    for (const QByteArray* text :
         {&name, &data.Macro, &data.PopupText, &data.Schedule, &data.LastUpdated, &data.Colors})
        appendString(out, *text);
    return out;
}

bool writeAll(QIODevice& device, const QByteArray& bytes) {
    return device.write(bytes) == bytes.size();
}

// Reads exactly `size` bytes, in bounded blocks, so that a count in the data can
// never make us allocate more than the data really holds.
bool readExactly(QIODevice& device, qint64 size, QByteArray& out) {
    out.clear();
    if (size < 0)
        return false;
    if (!device.isSequential() && size > device.bytesAvailable())
        return false;
    constexpr qint64 kBlock = qint64(64) * 1024;
    while (out.size() < size) {
        const QByteArray chunk = device.read(qMin(kBlock, size - out.size()));
        if (chunk.isEmpty())
            return false;
        out.append(chunk);
    }
    return true;
}

bool readInt32(QIODevice& device, qint32& value) {
    char bytes[4];
    if (device.read(bytes, 4) != 4)
        return false;
    value = qFromLittleEndian<qint32>(bytes);
    return true;
}

// "Error writing file <name>.", followed on a line of its own by the system's reason
// ("No space left on device") where there is one.
QByteArray writeErrorText(const QByteArray& fileName, const QString& reason) {
    QByteArray text = "Error writing file " + FileDisplayName(fileName) + ".";
    if (!reason.isEmpty())
        text += "\r" + reason.toLocal8Bit() + ".";
    return text;
}

} // namespace

QByteArray changedOnDiskQuestion(const QByteArray& fileName) {
    return "The file " + FileDisplayName(fileName) +
           " was changed by another program since it was opened or saved here.\r\rOverwrite "
           "it with your version?";
}

ConnectionFileSaveSteps& connectionFileSaveSteps() {
    static ConnectionFileSaveSteps steps;
    return steps;
}

bool writeNodeRecord(QIODevice& device, const rVTNodeData& data) {
    return writeAll(device, encodeRecord(data, data.Name));
}

bool NodeRecordReader::readInt32(qint32& value) {
    if (remaining() < 4)
        return false;
    value = qFromLittleEndian<qint32>(data_.data() + pos_);
    pos_ += 4;
    return true;
}

bool NodeRecordReader::readString(QByteArray& out, int field) {
    qint32 size;
    if (!readInt32(size) || size < 0 || size > remaining())
        return false;
    const QByteArrayView text(data_.data() + pos_, size);
    if (field < kSharedFields) {
        out = text.toByteArray();
    } else {
        // Neighbouring nodes often carry the same schedule, stamp or colours: one copy
        // of the bytes serves them all (each node's text stays its own value).
        QByteArray& previous = previous_[field - kSharedFields];
        if (size > 0 && text == QByteArrayView(previous))
            out = previous;
        else
            previous = out = text.toByteArray();
    }
    pos_ += size;
    return true;
}

bool NodeRecordReader::readRecord(rVTNodeData& data) {
    if (!readInt32(data.Level) || !readInt32(data.ImageIndex) || remaining() < 1)
        return false;
    data.Flags = static_cast<quint8>(data_[pos_++]);
    return readString(data.Name, 0) && readString(data.Macro, 1) && readString(data.PopupText, 2) &&
           readString(data.Schedule, 3) && readString(data.LastUpdated, 4) &&
           readString(data.Colors, 5);
}

bool readNodeRecord(QIODevice& device, rVTNodeData& data) {
    char flags;
    if (!readInt32(device, data.Level) || !readInt32(device, data.ImageIndex) ||
        !device.getChar(&flags))
        return false;
    data.Flags = static_cast<quint8>(flags);
    for (QByteArray* text : {&data.Name, &data.Macro, &data.PopupText, &data.Schedule,
                             &data.LastUpdated, &data.Colors}) {
        qint32 size;
        if (!readInt32(device, size) || !readExactly(device, size, *text))
            return false;
    }
    return true;
}

namespace {

// Whether `text` at `at` begins with `upper` in any letter case.
bool startsNoCase(const char* at, const char* end, const char* upper) {
    for (; *upper; ++at, ++upper) {
        if (at == end)
            return false;
        const char c = *at >= 'a' && *at <= 'z' ? char(*at - 'a' + 'A') : *at;
        if (c != *upper)
            return false;
    }
    return true;
}

// Whether the encoded macro holds either marker: one pass over it, since every record
// of a file is asked and most macros hold none.
bool holdsLegacyMarker(const QByteArray& macro) {
    const char* text = macro.constData();
    const char* end = text + macro.size();
    for (const char* at = text; end - at >= 3; ++at)
        if (at[0] == '%' && at[1] == '2' && at[2] == '4' &&
            (startsNoCase(at + 3, end, "SNIPPET%24") || startsNoCase(at + 3, end, "LOGIT%24")))
            return true;
    return false;
}

} // namespace

void ConvertLegacyMarkers(rVTNodeData& record) {
    static const QByteArray snippetMarker("%24SNIPPET%24");
    static const QByteArray logMarker("%24LOGIT%24");
    if (holdsLegacyMarker(record.Macro)) {
        const QByteArray withoutSnippet = removeNoCase(record.Macro, snippetMarker);
        if (withoutSnippet.size() != record.Macro.size()) {
            record.Macro = withoutSnippet;
            record.Flags |= nfSnippet;
        }
        const QByteArray withoutLog = removeNoCase(record.Macro, logMarker);
        if (withoutLog.size() != record.Macro.size()) {
            record.Macro = withoutLog;
            record.Flags |= nfLogSession;
        }
    }
    if (record.Schedule.startsWith('=')) {
        record.Schedule.remove(0, 1);
        record.Flags |= nfScheduled;
    }
    if (record.Flags & nfSnippet)
        record.Flags &= ~(nfLogSession | nfScheduled);
}

bool WriteConnectionFile(ConnectionTree& tree, const QByteArray& fileName, bool wholeTree,
                         TreeWindowSeams& window) {
    window.showHourglass();
    tree.setSelected(tree.root(), false);

    // A save replaces the window's own file: when another program changed it since it
    // was read or written here, the user chooses which version stays.
    platform::KnownFile* onDisk = window.connectionFileOnDisk();
    if (wholeTree && onDisk && onDisk->changedOnDisk(nativePath(fileName))) {
        window.restoreCursor();
        if (window.ask(BoxKind::Warning, changedOnDiskQuestion(fileName),
                       platform::BoxButtons::YesNo) != platform::BoxResult::Yes)
            return false;
        window.showHourglass();
    }

    const QList<NodeId> nodes = wholeTree ? tree.preOrder().mid(1) : tree.selectedNodes();
    // Everything goes to a temporary file beside the old one; the old file is replaced
    // only when the whole new one is on disk. Where the folder takes no new file the
    // writer writes the whole content in place and puts the old one back on a failure;
    // only when that cannot be done either is the user asked for another name.
    platform::SafeFile file(nativePath(fileName));
    ConnectionFileSaveSteps& steps = connectionFileSaveSteps();
    // The writer keeps the reason of a failed step (errorString()) for the message.
    const bool opened = steps.open ? steps.open(file) : file.open().ok();
    if (!opened) {
        window.restoreCursor();
        const QFileInfo target(nativePath(fileName));
        if (target.exists() && target.isWritable()) {
            const platform::BoxResult answer =
                window.ask(BoxKind::Confirmation,
                           "The file " + FileDisplayName(fileName) +
                               " cannot be saved in its folder: no new file can be made "
                               "there.\r\rSave it under another name?",
                           platform::BoxButtons::YesNo);
            if (answer == platform::BoxResult::Yes)
                window.saveConnectionFileAs();
        } else {
            window.tell(BoxKind::Error, writeErrorText(fileName, file.errorString()));
        }
        return false;
    }
    const auto write = [&](const QByteArray& bytes) {
        return steps.write ? steps.write(file, bytes) : file.write(bytes).ok();
    };
    QByteArray buffer(kConnectionFileMagic);
    appendInt32(buffer, static_cast<qint32>(nodes.size()));
    bool ok = true;
    for (NodeId id : nodes) {
        const rVTNodeData& data = tree.data(id);
        buffer.append(encodeRecord(data, EscapeNodeName(data.Name)));
        if (buffer.size() >= qsizetype(256) * 1024) {
            ok = ok && write(buffer);
            buffer.clear();
        }
    }
    ok = ok && write(buffer) && file.commit().ok();
    if (!ok) {
        file.cancel();
        window.restoreCursor();
        window.tell(BoxKind::Error, writeErrorText(fileName, file.errorString()));
        return false;
    }
    if (wholeTree && onDisk)
        onDisk->rememberNow(nativePath(fileName));
    // Back to the normal cursor first: a failed settings write is told in a box.
    window.restoreCursor();
    window.storeSettingsAndNotifyLauncher();
    return true;
}

namespace {

// Parent of the next record, by the stored levels. `parentDepth` is the depth of the
// current parent (RootNode 0) and becomes that of the returned one.
NodeId parentForLevel(const ConnectionTree& tree, qint32 level, qint32 previousLevel,
                      NodeId previousNode, NodeId currentParent, int& parentDepth) {
    if (level == previousLevel)
        return currentParent;
    if (level == 1 || previousNode == kNoNode) {
        parentDepth = 0;
        return tree.root();
    }
    if (level > previousLevel) {
        ++parentDepth;
        return previousNode;
    }
    // Lower: previousLevel - level + 1 steps up from the previous node, not past RootNode.
    qint64 steps = qint64(previousLevel) - qint64(level) + 1;
    NodeId p = previousNode;
    int depth = parentDepth + 1;
    while (steps-- > 0 && p != tree.root()) {
        p = tree.parent(p);
        --depth;
    }
    parentDepth = depth;
    return p;
}

// The splash window and pending messages get a turn at most this often, in ms.
constexpr qint64 kProgressInterval = 50;

} // namespace

bool ReadConnectionFile(ConnectionTree& tree, const QByteArray& fileName, bool append,
                        TreeWindowSeams& window) {
    const QString path = nativePath(fileName);
    if (fileName.isEmpty() || !QFileInfo::exists(path)) {
        window.tell(BoxKind::Error, "The file '" + FileDisplayName(fileName) + "' does not exist.");
        return false;
    }
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        window.tell(BoxKind::Error, "Cannot read the file " + FileDisplayName(fileName));
        return false;
    }
    if (file.read(5) != QByteArray(kConnectionFileMagic)) {
        window.tell(BoxKind::Warning, "Cannot open file " + FileDisplayName(fileName) +
                                          ".\rThe file has invalid format.");
        return false;
    }

    // The version read now: what a later save compares the file on disk with.
    const platform::FileStamp readStamp = platform::fileStamp(file.handle());
    const auto rememberRead = [&] {
        if (platform::KnownFile* onDisk = window.connectionFileOnDisk())
            onDisk->remember(path, readStamp);
    };

    window.showHourglass();
    window.setTreeBusy(true);
    window.lockTree();

    RecordSource source(file);
    qint32 count = 0;
    bool ok = source.readCount(count) && count >= 0;
    if (ok) {
        window.setSplashMaximum(count);
        // Only a hint: never more than the file can hold, nor absurdly much.
        constexpr qint64 kMaxReserve = 1 << 22;
        tree.reserve(tree.nodeCount() +
                     int(qMin<qint64>(kMaxReserve, qMin<qint64>(count, source.recordsLeft()))));
    }

    NodeId parent = tree.root();
    int parentDepth = 0;
    qint32 previousLevel = 1;
    NodeId previous = kNoNode;
    NodeId toSelect = kNoNode;
    const int selectedIndex = window.selectedNodeIndex();
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    for (qint32 i = 1; ok && i <= count; ++i) {
        if (i == 1 || sinceProgress.elapsed() >= kProgressInterval) {
            window.setSplashProgress(i);
            window.processPendingMessages();
            sinceProgress.restart();
        }
        rVTNodeData record;
        if (!source.readRecord(record)) {
            ok = false;
            break;
        }
        ConvertLegacyMarkers(record);
        if (record.Name.isEmpty())
            continue;
        parent = parentForLevel(tree, record.Level, previousLevel, previous, parent, parentDepth);
        if (parentDepth >= kMaxNestingDepth) {
            ok = false;
            break;
        }
        previousLevel = record.Level;

        rVTNodeData data;
        data.Name = UnescapeNodeName(record.Name);
        if (!data.isSeparator())
            data.Schedule = record.Schedule;
        data.Macro = record.Macro;
        data.LastUpdated = record.LastUpdated;
        data.PopupText = record.PopupText;
        data.Colors = record.Colors;
        data.Flags = record.Flags;
        data.Level = record.Level;
        previous = tree.addChild(parent, data);

        // The new node is always the last one in pre-order.
        if (tree.nodeCount() - 1 == selectedIndex) {
            window.setTreeBusy(false);
            for (NodeId a = tree.parent(previous); a != kNoNode; a = tree.parent(a))
                if (tree.data(a).Level >= 1)
                    tree.setExpanded(a, true);
            window.nodeChanged(previous);
            window.setTreeBusy(true);
            toSelect = previous;
        }
    }

    file.close();
    window.unlockTree();
    if (!ok) {
        if (!append) {
            window.setCurrentConnectionFile(fileName);
            rememberRead();
        }
        tree.setExpanded(tree.root(), true);
        window.setTreeBusy(false);
        window.restoreCursor();
        window.tell(BoxKind::Error, "Error reading the file. It contains inconsistent data.");
        return false;
    }
    window.setFileModified(false);
    window.setNodeModified(false);
    if (!append) {
        window.setCurrentConnectionFile(fileName);
        rememberRead();
    }
    tree.setExpanded(tree.root(), true);
    window.setTreeBusy(false);
    if (toSelect != kNoNode) {
        tree.clearSelection();
        tree.setFocusedNode(toSelect);
        tree.setSelected(toSelect, true);
    } else {
        window.setSelectedNodeIndex(0);
    }
    window.restoreCursor();
    window.setSplashProgressToMaximum();
    window.processPendingMessages();
    return true;
}

void ImportConnectionFile(ConnectionTree& tree, const QByteArray& fileName,
                          TreeWindowSeams& window) {
    if (QFileInfo(nativePath(fileName)).suffix().toUpper() != QLatin1String("WFX")) {
        window.tell(BoxKind::Error, "Cannot import the file. Unsupported file format.");
        return;
    }
    ReadConnectionFile(tree, fileName, true, window);
    window.setTreeRowHeight();
    const int renamed = RenameDuplicateSiblings(tree, tree.root());
    window.setFileModified(true);
    window.requestCommandUpdate();
    if (renamed == 1)
        window.tell(BoxKind::Warning,
                    "1 imported item was renamed to avoid duplicate names among siblings.");
    else if (renamed > 1)
        window.tell(BoxKind::Warning,
                    QByteArray::number(renamed) +
                        " imported items were renamed to avoid duplicate names among "
                        "siblings.");
}

} // namespace organizer
