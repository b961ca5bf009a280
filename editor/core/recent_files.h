#pragma once
// The recent-files list of the application menu: most recent first, one entry per path
// (compared exactly, letter case counts), at most nine unpinned entries. Stored as one
// line per entry, each ending with CR LF, a pinned entry's line ending in "::".
#include <QByteArray>
#include <QList>
#include <QString>

namespace zysedit {

struct RecentFile {
    QString text; // the full path, also the entry's identity
    bool pin = false;
    // The file-name part of the path, shown in the pane.
    QString displayText() const;
    bool operator==(const RecentFile&) const = default;
};

inline constexpr int kRecentFilesCap = 9;

class RecentFiles {
public:
    const QList<RecentFile>& entries() const { return entries_; }
    int count() const { return int(entries_.size()); }
    bool isEmpty() const { return entries_.isEmpty(); }
    const RecentFile& at(int index) const { return entries_.at(index); }

    // Inserts a new unpinned entry at the top; trim() then folds it into an older entry
    // of the same path, which passes on its pin.
    void insertTop(const QString& path);
    void append(const RecentFile& entry) { entries_.append(entry); }
    void remove(int index) { entries_.removeAt(index); }
    void setPin(int index, bool pin) { entries_[index].pin = pin; }
    void clear() { entries_.clear(); }

    // Drops later duplicates (the earlier entry takes their pin), then unpinned entries
    // from the end while more than nine remain.
    void trim();

    // The stored form.
    QByteArray toStored() const;
    // The list of a stored form, trimmed. Only a trailing "::" marks a pin, so a path
    // holding "::" elsewhere keeps it. Empty lines are no entries.
    static RecentFiles fromStored(const QByteArray& stored);

private:
    QList<RecentFile> entries_;
};

} // namespace zysedit
