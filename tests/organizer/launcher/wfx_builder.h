/*
 * Builds connection files in memory and on disk for tests. Each Rec is turned into a node record
 * with its texts encoded, and fileBytes puts the signature and record count before them; writeFile
 * then stores the result in the sandbox.
 */
#pragma once
// Connection files for the launcher tests, written record by record.
#include "organizer/core/tree/connection_file.h"
#include "organizer/core/tree/text_coding.h"
#include "tests/support/wayfold_test.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <optional>

namespace wfx_test {

struct Rec {
    qint32 level = 1;
    QByteArray name = {};
    QByteArray macro = {}; // plain text; stored URL-encoded
    quint8 flags = 0;
    QByteArray popup = {}; // plain text
    QByteArray schedule = {};
    QByteArray colors = {};
};

// Lowest byte first on any machine: 258 gives 02 01 00 00.
inline QByteArray int32Bytes(qint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

// A given count replaces the real number of records in the header, so a test can make the two
// disagree.
inline QByteArray fileBytes(const QList<Rec>& recs, std::optional<qint32> count = std::nullopt) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    buffer.write("WFX21");
    buffer.write(int32Bytes(count.value_or(qint32(recs.size()))));
    for (const Rec& r : recs) {
        organizer::rVTNodeData d;
        d.Level = r.level;
        d.ImageIndex = 6;
        d.Flags = r.flags;
        d.Name = organizer::EscapeNodeName(r.name);
        d.Macro = organizer::UrlEncodeText(r.macro, true);
        d.PopupText = organizer::UrlEncodeText(r.popup, true);
        d.Schedule = r.schedule;
        d.Colors = r.colors;
        organizer::writeNodeRecord(buffer, d);
    }
    return buffer.data();
}

// Writes `bytes` to a file of the sandbox and returns its path.
inline QByteArray writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = wayfold_test::sandboxFolder() + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(bytes);
    return QFile::encodeName(path);
}

} // namespace wfx_test
