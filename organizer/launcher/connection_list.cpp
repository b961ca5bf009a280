#include "organizer/launcher/connection_list.h"

#include "organizer/core/connection_file.h"
#include "organizer/core/service_routines.h"
#include "organizer/core/text_coding.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace launcher {

using organizer::rVTNodeData;

bool HidesSubtree(const rVTNodeData& record) {
    return organizer::ContainsNoCase(record.Macro, "$HIDE$") || record.hasFlag(organizer::nfHidden);
}

LoadStatus ReadConnectionArray(const QByteArray& path, VTDataArray& nodes) {
    nodes.clear();
    if (path.isEmpty())
        return LoadStatus::NoPath;
    const QString native = organizer::nativePath(path);
    if (!QFileInfo(native).isFile())
        return LoadStatus::NotFound;
    QFile file(native);
    if (!file.open(QIODevice::ReadOnly))
        return LoadStatus::CannotOpen;
    if (file.read(5) != QByteArray(organizer::ConnectionFileMagic))
        return LoadStatus::BadMagic;
    char countBytes[4];
    if (file.read(countBytes, 4) != 4)
        return LoadStatus::BadCount;
    const qint32 count = qFromLittleEndian<qint32>(countBytes);
    if (count < 0 || count > file.bytesAvailable() / MinRecordSize)
        return LoadStatus::ReadError;

    qint32 hideLevel = -1;
    qint32 position = 0;
    for (qint32 n = 0; n < count; ++n, ++position) {
        rVTNodeData record;
        if (!organizer::readNodeRecord(file, record)) {
            nodes.clear();
            return LoadStatus::ReadError;
        }
        if (hideLevel >= record.Level)
            hideLevel = -1; // the hidden subtree has ended
        record.ImageIndex = position;
        record.Name = organizer::UnescapeNodeName(record.Name);
        record.Macro = organizer::UrlDecodeText(record.Macro);
        record.PopupText = organizer::UrlDecodeText(record.PopupText);
        if (hideLevel == -1 && HidesSubtree(record))
            hideLevel = record.Level;
        if (hideLevel == -1)
            nodes.append(std::move(record));
    }
    return LoadStatus::Loaded;
}

QByteArray LoadFailureBoxText(LoadStatus status, const QByteArray& displayName) {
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
