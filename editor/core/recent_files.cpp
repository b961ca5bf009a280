/*
 * Keeps an ordered list of paths with pins and converts it to and from UTF-8 lines, trimming
 * whatever it reads back.
 */
#include "editor/core/recent_files.h"

#include <QFileInfo>

namespace zysedit {

namespace {
const QString kPinMarker = QStringLiteral("::");
}

QString RecentFile::displayText() const {
    return QFileInfo(text).fileName();
}

void RecentFiles::insertTop(const QString& path) {
    entries_.prepend(RecentFile{path, false});
}

void RecentFiles::trim() {
    for (int i = 0; i <= count() - 2; ++i) {
        // Runs backwards so that a removal does not shift the entries still to be compared. With
        // several duplicates the one nearest to i is handled last, and its pin stays.
        for (int j = count() - 1; j > i; --j) {
            if (entries_.at(j).text == entries_.at(i).text) {
                entries_[i].pin = entries_.at(j).pin;
                entries_.removeAt(j);
            }
        }
    }
    if (count() > kRecentFilesCap) {
        // Pinned entries count toward the cap but are never removed: ten pinned ones all stay.
        for (int i = count() - 1; i >= 0 && count() > kRecentFilesCap; --i) {
            if (!entries_.at(i).pin)
                entries_.removeAt(i);
        }
    }
}

QByteArray RecentFiles::toStored() const {
    QByteArray stored;
    for (const RecentFile& entry : entries_) {
        stored += entry.text.toUtf8();
        if (entry.pin)
            stored += kPinMarker.toUtf8();
        stored += "\r\n";
    }
    return stored;
}

RecentFiles RecentFiles::fromStored(const QByteArray& stored) {
    RecentFiles list;
    const QString text = QString::fromUtf8(stored);
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const bool pin = line.endsWith(kPinMarker);
        // The marker is cut before the emptiness test, so a line of "::" alone gives no entry.
        if (pin)
            line.chop(kPinMarker.size());
        if (!line.isEmpty())
            list.append(RecentFile{line, pin});
    }
    list.trim();
    return list;
}

} // namespace zysedit
