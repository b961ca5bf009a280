#pragma once
// The search options a program keeps for its lifetime, and the rules of the find and
// replace histories: at most ten entries, most recent first, no two equal but for case.
#include <QString>
#include <QStringList>

namespace organizer {

struct SearchOptions {
    bool backward = false;
    bool matchCase = false;
    bool fromCaret = false;
    bool selectionOnly = false;
    bool wholeWord = false;
    bool regularExpression = false;
    QString findText;
    QString findHistory; // one entry per line, most recent first
    QString replaceText;
    QString replaceHistory;
};

namespace search_history {

constexpr int kMaxEntries = 10;

// `text` moved to the top of `items`: any entry equal to it but for letter case goes.
QStringList pushToTop(QStringList items, const QString& text);
// The first ten items joined by CR LF.
QString toText(const QStringList& items);
// The lines of a history text (CR, LF or CR LF; no empty entry after a final break).
QStringList fromText(const QString& text);

} // namespace search_history

} // namespace organizer
